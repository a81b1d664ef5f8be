/*
 * Splits the signal into frequency bands and builds a matching dry path. setCrossoverCutoffs reads
 * three modulated crossover frequencies, clamps and spaces them, and tunes the crossover filters,
 * dry all-passes and band all-passes. splitBands runs each channel through the crossover filters
 * into the active band buffers, adding all-passes to the lower bands. renderDryPath passes the
 * input through one all-pass per active crossover, plus an oversampler round trip when
 * oversampling is on, so the dry signal matches the summed bands in phase and delay.
 * snapFiltersToZero calls snapToZero on every filter in all three sets.
 */
#include "core/QuorProcessor.h"

namespace
{
constexpr float lowestCrossover = 20.0f;
constexpr float highestCrossover = 20000.0f;
constexpr float topFractionOfSampleRate = 0.45f;
// Each crossover lies at least this factor above the one below it; the ceilings leave room for that spacing.
constexpr float crossoverSpacing = 1.25f;
constexpr float firstCeilingDivisor = 1.953125f; // spacing cubed
constexpr float secondCeilingDivisor = 1.5625f;  // spacing squared
} // namespace

std::array<float, numCrossovers> QuorProcessor::setCrossoverCutoffs() noexcept
{
    auto x3 = readModulated (ModTarget::crossover (2), xoverParams[2]);
    auto x2 = readModulated (ModTarget::crossover (1), xoverParams[1]);
    auto x1 = readModulated (ModTarget::crossover (0), xoverParams[0]);

    // The ceiling is 45 % of the sample rate or 20 kHz, whichever is lower. At 44.1 kHz this gives
    // 19845 Hz.
    const auto top = std::min (topFractionOfSampleRate * (float) currentSampleRate, highestCrossover);
    // x1 ends up between 20 Hz and top / 1.953125. x2 is at least 1.25 x1 and at most top /
    // 1.5625, and x3 is at least 1.25 x2 and at most top / 1.25. At 44.1 kHz the ceilings are
    // about 10161, 12701 and 15876 Hz, so the raised lower bounds never pass them. For example, x1
    // = 1000 and x2 = 1100 move x2 up to 1250.
    x1 = x1 < lowestCrossover ? lowestCrossover : std::min (x1, top / firstCeilingDivisor);
    x2 = crossoverSpacing * x1 > x2 ? crossoverSpacing * x1 : std::min (x2, top / secondCeilingDivisor);
    x3 = crossoverSpacing * x2 > x3 ? crossoverSpacing * x2 : std::min (x3, top / crossoverSpacing);

    crossoverFilters[0].setCutoffFrequency (x1);
    dryAllpasses[0].setCutoffFrequency (x1);
    crossoverFilters[1].setCutoffFrequency (x2);
    dryAllpasses[1].setCutoffFrequency (x2);
    crossoverFilters[2].setCutoffFrequency (x3);
    dryAllpasses[2].setCutoffFrequency (x3);
    // The band all-passes reproduce, on the lower bands, the phase of the splits above them. The
    // first runs at x2 and the next two at x3.
    bandAllpasses[0].setCutoffFrequency (x2);
    bandAllpasses[1].setCutoffFrequency (x3);
    bandAllpasses[2].setCutoffFrequency (x3);

    return { x1, x2, x3 };
}

void QuorProcessor::renderDryPath (const juce::AudioBuffer<float>& buffer, int startSample, int numSamples,
                                   int numChannels) noexcept
{
    // There is one dry all-pass per active crossover, so a single band passes through unchanged.
    const auto numAllpasses = (size_t) activeNumBands - 1;

    for (int c = 0; c < numChannels; ++c)
    {
        const auto* input = buffer.getReadPointer (c, startSample);
        auto* dry = dryBuffer.getWritePointer (c);

        for (int k = 0; k < numSamples; ++k)
        {
            auto d = input[k];

            for (size_t i = 0; i < numAllpasses; ++i)
                d = dryAllpasses[i].processSample (c, d);

            dry[k] = d;
        }
    }

    // Oversampling index 0 means no oversampling, so the round trip is skipped.
    if (activeOversamplingIndex >= 1)
    {
        // Nothing happens at the high rate: the round trip only gives the dry signal each band's latency and filtering.
        juce::dsp::AudioBlock<float> block (dryBuffer.getArrayOfWritePointers(), (size_t) numChannels, 0,
                                            (size_t) numSamples);
        auto& oversampler = *dryOversamplers[(size_t) activeOversamplingIndex];
        oversampler.processSamplesUp (block);
        oversampler.processSamplesDown (block);
    }
}

void QuorProcessor::splitBands (const juce::AudioBuffer<float>& buffer, int startSample, int numSamples,
                                int numChannels) noexcept
{
    for (int c = 0; c < numChannels; ++c)
    {
        const auto* input = buffer.getReadPointer (c, startSample);
        std::array<float*, numBandsMax> bands {};

        for (int b = 0; b < activeNumBands; ++b)
            bands[(size_t) b] = bandBuffers[(size_t) b].getWritePointer (c);

        // These hold each split's low and high outputs for the current sample.
        auto low1 = 0.0f, high1 = 0.0f, low2 = 0.0f, high2 = 0.0f, low3 = 0.0f, high3 = 0.0f;

        // The lower bands take the all-passes of every split above them, so that the bands sum to the dry path.
        switch (activeNumBands)
        {
            case 1:
                std::copy (input, input + numSamples, bands[0]);
                break;

            case 2:
                // With two bands a single split is enough, and neither band needs an all-pass.
                for (int k = 0; k < numSamples; ++k)
                    crossoverFilters[0].processSample (c, input[k], bands[0][k], bands[1][k]);

                break;

            case 3:
                for (int k = 0; k < numSamples; ++k)
                {
                    // With three bands, band 0 passes through an all-pass at x2 to match the
                    // second split, which only the upper path goes through.
                    crossoverFilters[0].processSample (c, input[k], low1, high1);
                    crossoverFilters[1].processSample (c, high1, bands[1][k], bands[2][k]);
                    bands[0][k] = bandAllpasses[0].processSample (c, low1);
                }
                break;

            default:
                for (int k = 0; k < numSamples; ++k)
                {
                    crossoverFilters[0].processSample (c, input[k], low1, high1);
                    crossoverFilters[1].processSample (c, high1, low2, high2);
                    crossoverFilters[2].processSample (c, high2, low3, high3);
                    // Band 0 passes through all-passes at x2 and x3, band 1 through one at x3, and
                    // bands 2 and 3 come straight from the last split.
                    bands[0][k] = bandAllpasses[1].processSample (c, bandAllpasses[0].processSample (c, low1));
                    bands[1][k] = bandAllpasses[2].processSample (c, low2);
                    bands[2][k] = low3;
                    bands[3][k] = high3;
                }
                break;
        }
    }
}

void QuorProcessor::snapFiltersToZero() noexcept
{
    for (auto& filter : crossoverFilters)
        filter.snapToZero();

    for (auto& filter : dryAllpasses)
        filter.snapToZero();

    for (auto& filter : bandAllpasses)
        filter.snapToZero();
}
