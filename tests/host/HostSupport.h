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
