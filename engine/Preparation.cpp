/*
 * Prepares the engine for a sample rate and maximum block size: it sets up the crossover and
 * allpass filters, two-channel band and dry buffers, and one band and one dry oversampler for each
 * quality slot above 0, then clears the signal and modulation state. updateOversampling switches
 * the active quality, resets that slot's oversamplers and reports its latency to the host.
 * resetDsp clears every filter, oversampler and band state without reallocating anything.
 */
#include "core/QuorProcessor.h"

#include <cmath>

namespace
{
constexpr int numPreparedChannels = 2; // also for a mono layout: the engine never renders more than two
// The quality choice is clamped to 0..3.
constexpr int lastQualityIndex = 3;
// 6 pi: puts the DC blocker's corner near 3 Hz.
constexpr float dcBlockerCornerFactor = 18.849556f;

std::unique_ptr<juce::dsp::Oversampling<float>> makeOversampler (int factorExponent, int maximumBlockSize)
{
    // Band and dry oversamplers are built identically, so the dry path gets exactly each band's latency and filtering.
    auto oversampler = std::make_unique<juce::dsp::Oversampling<float>> (
        (size_t) numPreparedChannels, (size_t) factorExponent,
        juce::dsp::Oversampling<float>::filterHalfBandFIREquiripple, true, true);
    oversampler->initProcessing ((size_t) maximumBlockSize);
    return oversampler;
}

void prepareFilters (std::array<juce::dsp::LinkwitzRileyFilter<float>, numCrossovers>& filters,
                     const juce::dsp::ProcessSpec& spec, juce::dsp::LinkwitzRileyFilterType type)
{
    for (auto& filter : filters)
    {
        filter.prepare (spec);
        filter.setType (type);
    }
}
} // namespace

void QuorProcessor::prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock)
{
    currentSampleRate = sampleRate;
    // At least 1, so the buffers and oversamplers are never sized to zero.
    maxBlockSize = juce::jmax (1, maximumExpectedSamplesPerBlock);

    const juce::dsp::ProcessSpec spec { sampleRate, (juce::uint32) maxBlockSize, (juce::uint32) numPreparedChannels };
    prepareFilters (crossoverFilters, spec, juce::dsp::LinkwitzRileyFilterType::lowpass);
    prepareFilters (bandAllpasses, spec, juce::dsp::LinkwitzRileyFilterType::allpass);
    prepareFilters (dryAllpasses, spec, juce::dsp::LinkwitzRileyFilterType::allpass);

    for (int b = 0; b < numBandsMax; ++b)
    {
        bandBuffers[(size_t) b].setSize (numPreparedChannels, maxBlockSize, false, true, true);

        // Slot 0 means no oversampling and gets no oversampler. Slot j oversamples by 2 to the
        // power j, so slot 2 runs at four times the rate.
        for (int j = 1; j < numQualitySlots; ++j)
            bandOversamplers[(size_t) b][(size_t) j] = makeOversampler (j, maxBlockSize);
    }

    for (int j = 1; j < numQualitySlots; ++j)
        dryOversamplers[(size_t) j] = makeOversampler (j, maxBlockSize);

    dryBuffer.setSize (numPreparedChannels, maxBlockSize, false, true, true);

    // At 48000 Hz this is 1 - 18.85 / 48000, about 0.99961.
    dcBlockerCoefficient = 1.0f - dcBlockerCornerFactor / (float) sampleRate;
    // -1 never equals a real choice, so the first sub-block resets the DSP for its band count, and
    // the updateOversampling call below always takes effect.
    activeNumBands = -1;
    activeOversamplingIndex = -1;
    lfoStates = {};
    envelopeLevels = {};
    bandInputPeaks = {};

    resetDsp();
    updateOversampling();
    // The first sub-block after preparation jumps its ramps straight to their targets instead of
    // gliding from stale values.
    snapRamps = true;
}

void QuorProcessor::resetDsp() noexcept
{
    for (auto& filter : crossoverFilters)
        filter.reset();

    for (auto& filter : dryAllpasses)
        filter.reset();

    for (auto& filter : bandAllpasses)
        filter.reset();

    for (auto& slots : bandOversamplers)
        for (auto& oversampler : slots)
            if (oversampler != nullptr)
                oversampler->reset();

    for (auto& oversampler : dryOversamplers)
        if (oversampler != nullptr)
            oversampler->reset();

    for (auto& band : bandStates)
    {
        std::fill (std::begin (band.previousInput), std::end (band.previousInput), 0.0f);
        std::fill (std::begin (band.dcBlocked), std::end (band.dcBlocked), 0.0f);
        std::fill (std::begin (band.toneLowpass), std::end (band.toneLowpass), 0.0f);
    }
}

void QuorProcessor::updateOversampling() noexcept
{
    const auto quality = choiceIndex (qualityParam->load(), lastQualityIndex);

    // An unchanged quality returns at once, so calling this every sub-block neither resets the
    // oversamplers nor touches the latency.
    if (quality == activeOversamplingIndex)
        return;

    activeOversamplingIndex = quality;
    auto latency = 0;

    if (quality > 0)
    {
        for (auto& slots : bandOversamplers)
            slots[(size_t) quality]->reset();

        dryOversamplers[(size_t) quality]->reset();
        // Taken from band 0 alone; every band and dry oversampler of a slot is built the same way.
        latency = (int) std::lround (bandOversamplers[0][(size_t) quality]->getLatencyInSamples());
    }

    if (latency != getLatencySamples())
        setLatencySamples (latency);
}
