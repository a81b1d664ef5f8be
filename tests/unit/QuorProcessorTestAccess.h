/*
 * Gives tests reference access to the processor's private members, plus thin calls into its
 * private render steps. A test can then set internals, or inspect what the audio thread computed,
 * without going through a host. Each accessor returns the member itself, so a test that assigns
 * through one changes the processor. The tone-corner test uses this to set the sample rate.
 */
#pragma once

#include "core/QuorProcessor.h"

#include <vector>

// Gives tests a view of the engine's private state, so a test can pin what the audio thread computed.
struct QuorProcessorTestAccess
{
    // auto& deduces a reference to the member, so reads see live state and writes go straight into
    // the processor; none of these accessors copies anything.
    static auto& lfoStates (QuorProcessor& p) { return p.lfoStates; }
    static auto& envelopeLevels (QuorProcessor& p) { return p.envelopeLevels; }
    static auto& modulationOffsets (QuorProcessor& p) { return p.modulationOffsets; }
    static auto& modulationActive (QuorProcessor& p) { return p.modulationActive; }
    static auto& bandInputPeaks (QuorProcessor& p) { return p.bandInputPeaks; }
    static auto& hostBpm (QuorProcessor& p) { return p.hostBpm; }
    static auto& hostPpqPosition (QuorProcessor& p) { return p.hostPpqPosition; }
    static auto& hostPlaying (QuorProcessor& p) { return p.hostPlaying; }
    static auto& subBlockStart (QuorProcessor& p) { return p.subBlockStart; }
    static auto& currentSampleRate (QuorProcessor& p) { return p.currentSampleRate; }
    static auto& maxBlockSize (QuorProcessor& p) { return p.maxBlockSize; }
    static auto& activeNumBands (QuorProcessor& p) { return p.activeNumBands; }
    static auto& activeOversamplingIndex (QuorProcessor& p) { return p.activeOversamplingIndex; }
    static auto& dcBlockerCoefficient (QuorProcessor& p) { return p.dcBlockerCoefficient; }
    static auto& snapRamps (QuorProcessor& p) { return p.snapRamps; }
    static auto& crossoverFilters (QuorProcessor& p) { return p.crossoverFilters; }
    static auto& bandAllpasses (QuorProcessor& p) { return p.bandAllpasses; }
    static auto& dryAllpasses (QuorProcessor& p) { return p.dryAllpasses; }
    static auto& bandOversamplers (QuorProcessor& p) { return p.bandOversamplers; }
    static auto& dryOversamplers (QuorProcessor& p) { return p.dryOversamplers; }
    static auto& bandBuffers (QuorProcessor& p) { return p.bandBuffers; }
    static auto& dryBuffer (QuorProcessor& p) { return p.dryBuffer; }
    static auto& bandStates (QuorProcessor& p) { return p.bandStates; }
    static auto& inputGain (QuorProcessor& p) { return p.inputGain; }
    static auto& outputGain (QuorProcessor& p) { return p.outputGain; }
    static auto& masterMix (QuorProcessor& p) { return p.masterMix; }
    static auto& modTargetParameters (QuorProcessor& p) { return p.modTargetParameters; }
    static auto& lfoRandom (QuorProcessor& p) { return p.lfoRandom; }

    // Every cached raw value, in the order of the parameter layout.
    static std::vector<std::atomic<float>*> cachedRawValues (const QuorProcessor& p)
    {
        // The global pointers come first, then the crossovers, then one group per band, LFO,
        // envelope and modulation slot, each group's fields in the order listed. A test that
        // compares this list with the layout must walk the layout in the same order.
        std::vector<std::atomic<float>*> values { p.numBandsParam, p.qualityParam, p.autoGainParam,
                                                  p.inGainParam,   p.outGainParam, p.mixParam };
        values.insert (values.end(), p.xoverParams.begin(), p.xoverParams.end());

        for (const auto& b : p.bandParams)
            values.insert (values.end(), { b.style, b.drive, b.tone, b.mix, b.level, b.solo, b.bypass });

        for (const auto& l : p.lfoParams)
            values.insert (values.end(), { l.shape, l.rate, l.sync, l.division });

        for (const auto& e : p.envParams)
            values.insert (values.end(), { e.source, e.attack, e.release, e.threshold });

        for (const auto& m : p.modSlotParams)
            values.insert (values.end(), { m.source, m.target, m.amount });

        return values;
    }

    // These forward to private engine steps, so a test can run one stage, such as the band split
    // or the band target update, on its own.
    static void resetDsp (QuorProcessor& p) { p.resetDsp(); }
    static void updateOversampling (QuorProcessor& p) { p.updateOversampling(); }
    // Returns an array of the same type that setBandTargets takes as its crossovers argument.
    static std::array<float, numCrossovers> setCrossoverCutoffs (QuorProcessor& p) { return p.setCrossoverCutoffs(); }

    static void renderDryPath (QuorProcessor& p, const juce::AudioBuffer<float>& buffer, int start, int length,
                               int channels)
    {
        p.renderDryPath (buffer, start, length, channels);
    }

    static void splitBands (QuorProcessor& p, const juce::AudioBuffer<float>& buffer, int start, int length, int channels)
    {
        p.splitBands (buffer, start, length, channels);
    }

    // The auto return keeps whatever settings type the private method returns; the render tests
    // read its style and toneCoefficient fields.
    static auto setBandTargets (QuorProcessor& p, int band, int numBands, bool anySolo, bool autoGainOn,
                                const std::array<float, numCrossovers>& crossovers)
    {
        return p.setBandTargets (band, numBands, anySolo, autoGainOn, crossovers);
    }

    static void renderSubBlock (QuorProcessor& p, juce::AudioBuffer<float>& buffer, int start, int length, int channels)
    {
        p.renderSubBlock (buffer, start, length, channels);
    }

    static void updateModulation (QuorProcessor& p, const juce::AudioBuffer<float>& buffer, int start, int length,
                                  int channels)
    {
        p.updateModulation (buffer, start, length, channels);
    }

    // Takes a target index and a plain value; because the processor is const here, this reads the
    // modulation state without changing it.
    static float applyModulation (const QuorProcessor& p, int target, float plainValue)
    {
        return p.applyModulation (target, plainValue);
    }
};
