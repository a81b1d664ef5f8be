/*
 * Declares the processor that the host and the editor talk to. It owns the parameter store and
 * publishes display data through atomics: the audio thread writes them once per sub-block and the
 * editor polls them. Private code reads parameters through RawValue pointers cached once and
 * grouped per band, LFO, envelope and modulation slot. It reaches modulation targets through
 * modTargetParameters, indexed by ModTarget numbers. The private methods are listed in render
 * order, and they share the transport, filter, oversampler, ramp and modulation state declared
 * below them.
 */
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>

#include "core/ParameterIds.h"
#include "engine/EngineTypes.h"

#include <array>
#include <atomic>
#include <memory>

class QuorProcessor : public juce::AudioProcessor
{
public:
    // Length of both inputScope and outputScope.
    static constexpr int scopeSize = 4096;
    // Upper bound on the samples in one sub-block, the unit at which modulation sources and
    // display data are updated.
    static constexpr int maxSubBlockSize = 64;
    // Quality slots index bandOversamplers and dryOversamplers, so slot 0 holds a null pointer.
    static constexpr int numQualitySlots = 4; // slot 0 (no oversampling) stays empty

    QuorProcessor();
    ~QuorProcessor() override;

    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages) override;
    using AudioProcessor::processBlock; // single precision only: the double overload stays the framework's
    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;
    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    // Static, so it can run during construction, before the processor can be used.
    static juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

    // Factory presets, message thread only.
    void loadPreset (int index);
    int getCurrentPresetIndex() const;

    // The plain value the engine last used for a modulation target; message thread.
    float getModulatedValue (int target, const juce::String& parameterID) const;

    // Public so the editor can attach controls. Besides the parameters, its root tree carries the
    // presetIndex and presetName properties that loadPreset writes under presetRecordLock.
    juce::AudioProcessorValueTreeState parameterStore;

    // Display data: written by the audio thread once per sub-block, polled by the editor.
    std::atomic<float> inputPeak { 0.0f };
    std::atomic<float> outputPeak { 0.0f };
    // One entry per ModTarget number, 23 in all. The constructor sets each one to -1.
    std::array<std::atomic<float>, ModTarget::count> modulatedPositions {};
    std::array<std::atomic<float>, numLfos> lfoValues {};
    std::array<std::atomic<float>, numLfos> lfoPhases {};
    std::array<std::atomic<float>, numEnvelopes> envelopeValues {};
    std::array<std::atomic<float>, scopeSize> inputScope {};
    std::array<std::atomic<float>, scopeSize> outputScope {};
    std::atomic<int> scopeWriteIndex { 0 };

private:
    friend struct QuorProcessorTestAccess;

    using RawValue = std::atomic<float>*;

    // Field order must match the brace initialiser in cacheParameterPointers, because the fields
    // are assigned by position.
    struct BandParams
    {
        RawValue style, drive, tone, mix, level, solo, bypass;
    };

    struct LfoParams
    {
        RawValue shape, rate, sync, division;
    };

    struct EnvParams
    {
        RawValue source, attack, release, threshold;
    };

    struct ModSlotParams
    {
        RawValue source, target, amount;
    };

    using LinkwitzRiley = juce::dsp::LinkwitzRileyFilter<float>;
    using Oversampler = juce::dsp::Oversampling<float>;

    void cacheParameterPointers();
    RawValue rawValue (const juce::String& parameterID) const;

    // Engine set-up, called at preparation and at sub-block boundaries.
    void resetDsp() noexcept;
    void updateOversampling() noexcept;

    // The steps of one host block and of one sub-block, in render order.
    void readTransport() noexcept;
    // Takes both the target number and the raw pointer, so any parameter listed as a ModTarget can
    // be read with its modulation applied.
    float readModulated (int target, RawValue raw) const noexcept;
    std::array<float, numCrossovers> setCrossoverCutoffs() noexcept;
    void renderDryPath (const juce::AudioBuffer<float>& buffer, int startSample, int numSamples, int numChannels) noexcept;
    void splitBands (const juce::AudioBuffer<float>& buffer, int startSample, int numSamples, int numChannels) noexcept;
    void snapFiltersToZero() noexcept;

    // What the render keeps of one band between setting its targets and rendering it.
    struct BandSettings
    {
        int style = 0;
        float toneCoefficient = 0.0f; // of the tone filter's one-pole low-pass
    };

    bool anyBandSoloed (int numBands) const noexcept;
    BandSettings setBandTargets (int band, int numBands, bool anySolo, bool autoGainOn,
                                 const std::array<float, numCrossovers>& crossovers) noexcept;
    void snapAllRamps() noexcept;
    void measureBandInputPeaks (int numBands, int numSamples, int numChannels) noexcept;
    void renderBand (int band, int quality, const BandSettings& settings, juce::AudioBuffer<float>& buffer,
                     int startSample, int numSamples, int numChannels) noexcept;
    void renderSubBlock (juce::AudioBuffer<float>& buffer, int startSample, int numSamples, int numChannels) noexcept;

    // Modulation sources and matrix, once per sub-block.
    void updateModulation (const juce::AudioBuffer<float>& buffer, int startSample, int numSamples,
                           int numChannels) noexcept;
    float applyModulation (int target, float plainValue) const noexcept;
    float advanceLfo (int index, int numSamples) noexcept;
    float runEnvelopeFollower (int index, float inputLevel, int numBands, int numSamples) noexcept;
    void sumMatrix (const std::array<float, numModSources>& sourceValues) noexcept;
    void publishModulatedPositions() noexcept;

    // Cached raw parameter values, taken once in the constructor.
    RawValue numBandsParam = nullptr;
    RawValue qualityParam = nullptr;
    RawValue autoGainParam = nullptr;
    RawValue inGainParam = nullptr;
    RawValue outGainParam = nullptr;
    RawValue mixParam = nullptr;
    std::array<RawValue, numCrossovers> xoverParams {};
    std::array<BandParams, numBandsMax> bandParams {};
    std::array<LfoParams, numLfos> lfoParams {};
    std::array<EnvParams, numEnvelopes> envParams {};
    std::array<ModSlotParams, numModSlots> modSlotParams {};

    // Indexed by ModTarget number. Entry none stays null, and every other entry points at a
    // parameter in parameterStore.
    std::array<juce::RangedAudioParameter*, ModTarget::count> modTargetParameters {};

    // Modulation working state.
    std::array<LfoState, numLfos> lfoStates {};
    std::array<float, numEnvelopes> envelopeLevels {};
    // Both arrays are indexed by ModTarget number, with one offset and one active flag per target.
    std::array<float, ModTarget::count> modulationOffsets {};
    std::array<bool, ModTarget::count> modulationActive {};
    std::array<float, numBandsMax> bandInputPeaks {};
    juce::Random lfoRandom;

    // Transport and engine settings.
    double hostBpm = 120.0;
    double hostPpqPosition = 0.0;
    bool hostPlaying = false;
    int subBlockStart = 0;
    double currentSampleRate = 44100.0;
    int maxBlockSize = 512;
    int activeNumBands = -1;
    int activeOversamplingIndex = -1;
    float dcBlockerCoefficient = 0.9995f;
    bool snapRamps = true;

    // One filter per crossover in each of the three arrays: the band split, allpasses on the band
    // path, and allpasses on the dry path.
    std::array<LinkwitzRiley, numCrossovers> crossoverFilters;
    std::array<LinkwitzRiley, numCrossovers> bandAllpasses;
    std::array<LinkwitzRiley, numCrossovers> dryAllpasses;

    // Indexed first by band, then by quality slot, so four bands with four slots each.
    std::array<std::array<std::unique_ptr<Oversampler>, numQualitySlots>, numBandsMax> bandOversamplers;
    std::array<juce::AudioBuffer<float>, numBandsMax> bandBuffers;
    juce::AudioBuffer<float> dryBuffer;
    // The dry path has its own oversamplers per quality slot, separate from the band oversamplers.
    std::array<std::unique_ptr<Oversampler>, numQualitySlots> dryOversamplers;

    std::array<BandState, numBandsMax> bandStates {};

    RampedValue inputGain;
    RampedValue outputGain;
    RampedValue masterMix;

    // Keeps state save and restore apart from the preset record, which is written as two root properties.
    juce::CriticalSection presetRecordLock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QuorProcessor)
};
