/*
 * Sets up the processor with stereo main buses and a parameter store built from
 * createParameterLayout. It then caches a pointer to each parameter's atomic raw value, so later
 * code reads values without looking up ids. The constructor also fills modTargetParameters,
 * mapping each modulation target number to its parameter object. The remaining overrides answer
 * the framework's fixed queries: no MIDI, no tail, one program, and mono or stereo layouts with
 * input matching output.
 */
#include "core/QuorProcessor.h"

#include "editor/QuorEditor.h"

QuorProcessor::QuorProcessor() :
    AudioProcessor (BusesProperties()
                        .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                        .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
    parameterStore (*this, nullptr, "QuorState", createParameterLayout())
{
    // Runs in the constructor body, after every member is initialised, so the store it queries
    // already holds the full layout.
    cacheParameterPointers();

    // Every published position starts at -1 until the audio thread writes one.
    for (auto& position : modulatedPositions)
        position.store (-1.0f);
}

QuorProcessor::~QuorProcessor() = default;

QuorProcessor::RawValue QuorProcessor::rawValue (const juce::String& parameterID) const
{
    // The pointer refers into the store and lives as long as it does. An unknown id yields null,
    // which the assertion catches only in debug builds.
    auto* value = parameterStore.getRawParameterValue (parameterID);
    jassert (value != nullptr);
    return value;
}

void QuorProcessor::cacheParameterPointers()
{
    numBandsParam = rawValue (ParamIDs::numBands);
    qualityParam = rawValue (ParamIDs::quality);
    autoGainParam = rawValue (ParamIDs::autoGain);
    inGainParam = rawValue (ParamIDs::inGain);
    outGainParam = rawValue (ParamIDs::outGain);
    mixParam = rawValue (ParamIDs::mix);

    for (int i = 0; i < numCrossovers; ++i)
        xoverParams[(size_t) i] = rawValue (crossoverParamID (i));

    for (int b = 0; b < numBandsMax; ++b)
    {
        // The lambda fixes the band index, so the seven ids differ only by word. The brace order
        // must match BandParams: style, drive, tone, mix, level, solo, bypass.
        const auto id = [b] (const char* word) { return bandParamID (b, word); };
        bandParams[(size_t) b] = {rawValue (id ("style")), rawValue (id ("drive")), rawValue (id ("tone")),
                                  rawValue (id ("mix")),   rawValue (id ("level")), rawValue (id ("solo")),
                                  rawValue (id ("bypass"))};
    }

    for (int i = 0; i < numLfos; ++i)
    {
        const auto id = [i] (const char* word) { return lfoParamID (i, word); };
        lfoParams[(size_t) i] = {rawValue (id ("shape")), rawValue (id ("rate")), rawValue (id ("sync")),
                                 rawValue (id ("division"))};
    }

    for (int i = 0; i < numEnvelopes; ++i)
    {
        const auto id = [i] (const char* word) { return envParamID (i, word); };
        envParams[(size_t) i] = {rawValue (id ("source")), rawValue (id ("attack")), rawValue (id ("release")),
                                 rawValue (id ("threshold"))};
    }

    for (int i = 0; i < numModSlots; ++i)
    {
        const auto id = [i] (const char* word) { return modParamID (i, word); };
        modSlotParams[(size_t) i] = {rawValue (id ("source")), rawValue (id ("target")), rawValue (id ("amount"))};
    }

    // Fills targets 1 to 16 from modBandParamSuffixes, whose order must match BandWord: band (2,
    // level) = 1 + 8 + 3 = 12. Entry 0, none, stays null.
    for (int b = 0; b < numBandsMax; ++b)
        for (int k = 0; k < 4; ++k)
            modTargetParameters[(size_t) ModTarget::band (b, k)] =
                parameterStore.getParameter (bandParamID (b, modBandParamSuffixes[k]));

    for (int i = 0; i < numCrossovers; ++i)
        modTargetParameters[(size_t) ModTarget::crossover (i)] = parameterStore.getParameter (crossoverParamID (i));

    // These are targets 20, 21 and 22, so every entry except none is filled.
    modTargetParameters[ModTarget::inputGain] = parameterStore.getParameter (ParamIDs::inGain);
    modTargetParameters[ModTarget::outputGain] = parameterStore.getParameter (ParamIDs::outGain);
    modTargetParameters[ModTarget::masterMix] = parameterStore.getParameter (ParamIDs::mix);
}

const juce::String QuorProcessor::getName() const { return "Vorlane"; }

void QuorProcessor::releaseResources() {}

double QuorProcessor::getTailLengthSeconds() const { return 0.0; }

bool QuorProcessor::acceptsMidi() const { return false; }

bool QuorProcessor::producesMidi() const { return false; }

juce::AudioProcessorEditor* QuorProcessor::createEditor() { return new QuorEditor (*this); }

bool QuorProcessor::hasEditor() const { return true; }

// One program, because the framework requires one; the factory presets are chosen in the editor instead.
// It is named "Default" so that VST3 hosts see a valid one-entry program list rather than a nameless program.
int QuorProcessor::getNumPrograms() { return 1; }

// Always 0, and setCurrentProgram ignores its argument, so the single program can never change.
int QuorProcessor::getCurrentProgram() { return 0; }

void QuorProcessor::setCurrentProgram (int) {}

const juce::String QuorProcessor::getProgramName (int index) { return index == 0 ? "Default" : ""; }

void QuorProcessor::changeProgramName (int, const juce::String&) {}

bool QuorProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto output = layouts.getMainOutputChannelSet();

    // Only mono or stereo outputs are accepted, and the input must match, so a stereo-in, mono-out
    // layout is rejected.
    if (output != juce::AudioChannelSet::mono() && output != juce::AudioChannelSet::stereo())
        return false;

    return layouts.getMainInputChannelSet() == output;
}

// The framework calls this to create each instance and owns the returned object.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter() { return new QuorProcessor(); }
