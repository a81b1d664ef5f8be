#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// Loads the built bundle the way a DAW does: scan the file, then instantiate the description found.
struct LoadedPlugin
{
    juce::PluginDescription description;
    std::unique_ptr<juce::AudioPluginInstance> instance;
};

inline LoadedPlugin loadVorlane (double sampleRate = 48000.0, int blockSize = 512)
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile (found, VORLANE_BUNDLE_PATH);

    LoadedPlugin loaded;

    if (found.isEmpty())
        return loaded;

    loaded.description = *found[0];
    juce::String error;
    loaded.instance = format.createInstanceFromDescription (loaded.description, sampleRate, blockSize, error);
    return loaded;
}

// The module file inside the bundle: JUCE's Windows hosting is given that file itself, so the path names it there.
inline juce::File vorlaneModuleFile()
{
#if JUCE_WINDOWS
    return juce::File (VORLANE_BUNDLE_PATH);
#else
    return juce::File (VORLANE_BUNDLE_PATH).getChildFile ("Contents/x86_64-linux/Vorlane.so");
#endif
}

// Calls the module's entry point as a host on this platform does; false when the module lacks it or it refuses.
inline bool enterModule (juce::DynamicLibrary& module)
{
#if JUCE_WINDOWS
    const auto initDll = reinterpret_cast<bool (*)()> (module.getFunction ("InitDll"));
    return initDll != nullptr && initDll();
#else
    const auto moduleEntry = reinterpret_cast<bool (*) (void*)> (module.getFunction ("ModuleEntry"));
    return moduleEntry != nullptr && moduleEntry (module.getNativeHandle());
#endif
}

// Calls the module's exit point as a host on this platform does before unloading it.
inline bool exitModule (juce::DynamicLibrary& module)
{
#if JUCE_WINDOWS
    const auto exitPoint = reinterpret_cast<bool (*)()> (module.getFunction ("ExitDll"));
#else
    const auto exitPoint = reinterpret_cast<bool (*)()> (module.getFunction ("ModuleExit"));
#endif
    return exitPoint != nullptr && exitPoint();
}

// The hosted parameter with the given display name, or nullptr.
inline juce::AudioProcessorParameter* findParameter (juce::AudioPluginInstance& instance, const juce::String& name)
{
    for (auto* parameter : instance.getParameters())
        if (parameter->getName (1024) == name)
            return parameter;

    return nullptr;
}

inline juce::AudioProcessor::BusesLayout makeLayout (const juce::AudioChannelSet& input,
                                                     const juce::AudioChannelSet& output)
{
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (input);
    layout.outputBuses.add (output);
    return layout;
}

// The component state a VST3 host keeps for the plug-in, taken out of the JUCE host's own wrapper around it.
inline juce::MemoryBlock componentStateOf (const juce::MemoryBlock& hostState)
{
    juce::MemoryBlock component;

    if (const auto xml = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize()))
        if (const auto* element = xml->getChildByName ("IComponent"))
            component.fromBase64Encoding (element->getAllSubText());

    return component;
}
