/*
 * Unit tests for the processor's crossover network, reached through QuorProcessorTestAccess. They
 * check how crossover frequencies are clamped for each sample rate, that the split bands sum back
 * to the dry path, that each band carries only its own frequency range, that a half mix of
 * bypassed bands keeps the dry magnitude, that the dry impulse peaks at the reported latency, and
 * that changing the band count clears filter state. Each test builds a fresh processor and sets
 * parameters with the helpers. It then either renders whole blocks through processBlock, or calls
 * setCrossoverCutoffs, renderDryPath and splitBands one sub-block at a time.
 */
#include "EngineTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

using Access = QuorProcessorTestAccess;

namespace
{
// One row of the clamp table: the crossover values set at a sample rate, and the cutoffs expected
// after clamping.
struct ClampCase
{
    double sampleRate;
    float in[numCrossovers];
    float out[numCrossovers];
};

// Writes all crossover parameters as raw values, so no normalisation is applied to them.
void setCrossovers (QuorProcessor& processor, const float (&frequencies)[numCrossovers])
{
    for (int i = 0; i < numCrossovers; ++i)
        setRawValue (processor, crossoverParamID (i), frequencies[i]);
}

// Bypasses every band slot up to numBandsMax, including slots beyond the active band count.
void bypassEveryBand (QuorProcessor& processor)
{
    for (int b = 0; b < numBandsMax; ++b)
        setPlainValue (processor, bandParamID (b, "bypass"), 1.0f);
}

// Fills every channel with uniform noise in [-0.5, 0.5); a fixed seed makes each run repeat the
// same signal.
void fillNoise (juce::AudioBuffer<float>& buffer, int seed)
{
    juce::Random random (seed);

    for (int c = 0; c < buffer.getNumChannels(); ++c)
        for (int k = 0; k < buffer.getNumSamples(); ++k)
            buffer.setSample (c, k, random.nextFloat() - 0.5f);
}

// Channel 0 of the processor's response to a unit impulse on both channels, rendered in host blocks of 512.
std::vector<float> impulseResponse (QuorProcessor& processor, int length)
{
    // Re-preparing here fixes the rate at 48 kHz, so the bin arithmetic of the magnitude test
    // holds.
    processor.prepareToPlay (48000.0, 512);
    juce::AudioBuffer<float> buffer (2, length);
    buffer.clear();
    buffer.setSample (0, 0, 1.0f);
    buffer.setSample (1, 0, 1.0f);
    juce::MidiBuffer midi;

    // Each pass renders exactly 512 samples from start; the lengths used here (16384 and 1024) are
    // multiples of 512.
    for (int start = 0; start < length; start += 512)
    {
        // This block refers to the buffer's own memory at offset start, so processBlock writes the
        // response in place.
        juce::AudioBuffer<float> block (buffer.getArrayOfWritePointers(), 2, start, 512);
        processor.processBlock (block, midi);
    }

    return { buffer.getReadPointer (0), buffer.getReadPointer (0) + length };
}

// Magnitudes in decibels of the first half of the response's spectrum.
std::vector<float> magnitudeSpectrum (const std::vector<float>& response, int fftOrder)
{
    // performFrequencyOnlyForwardTransform needs twice the FFT size in working space; the response
    // is copied in and the rest stays zero.
    juce::dsp::FFT fft (fftOrder);
    std::vector<float> data ((size_t) fft.getSize() * 2, 0.0f);
    std::copy (response.begin(), response.end(), data.begin());
    fft.performFrequencyOnlyForwardTransform (data.data());
    // Keeps bins 0 to N/2 - 1, e.g. 8192 bins for order 14, each 48000 / 16384 ≈ 2.93 Hz wide.
    data.resize ((size_t) fft.getSize() / 2);

    // The -300 dB floor keeps a zero magnitude finite, so the two spectra can still be subtracted.
    for (auto& magnitude : data)
        magnitude = juce::Decibels::gainToDecibels (magnitude, -300.0f);

    return data;
}
} // namespace

// The expected values fit a top cutoff at 20 kHz or 0.45 × rate, whichever is smaller, with each
// crossover at least 1.25 × the one below. At 48 kHz that gives 20000 / 1.25 = 16000, then 12800
// and 10240. At 8 kHz it gives 3600 / 1.25 = 2880. The row 1000, 1100, 1200 is pushed up to 1000,
// 1250, 1562.5.
TEST (CrossoverNetwork, ClampsTheFrequenciesForTheSampleRate)
{
    // 0.45 × 44100 = 19845, which is below 20 kHz, so the 44.1 kHz row divides down from it by
    // 1.25, 1.25² and 1.25³.
    const auto top44 = 0.45f * 44100.0f;
    const ClampCase cases[] {
        { 44100.0, { 120.0f, 1000.0f, 5000.0f }, { 120.0f, 1000.0f, 5000.0f } },
        { 44100.0, { 20000.0f, 20000.0f, 20000.0f }, { top44 / 1.953125f, top44 / 1.5625f, top44 / 1.25f } },
        { 48000.0, { 15000.0f, 20.0f, 20000.0f }, { 10240.0f, 12800.0f, 16000.0f } },
        { 96000.0, { 20000.0f, 20000.0f, 20000.0f }, { 10240.0f, 12800.0f, 16000.0f } },
        { 8000.0, { 120.0f, 1000.0f, 20000.0f }, { 120.0f, 1000.0f, 2880.0f } },
        { 48000.0, { 1000.0f, 1100.0f, 1200.0f }, { 1000.0f, 1250.0f, 1.25f * 1250.0f } },
        { 48000.0, { 20.0f, 20.0f, 20.0f }, { 20.0f, 25.0f, 31.25f } },
    };

    for (const auto& clampCase : cases)
    {
        QuorProcessor processor;
        processor.prepareToPlay (clampCase.sampleRate, 64);
        setCrossovers (processor, clampCase.in);

        // Returns the clamped cutoffs and also applies them to every filter that is checked below.
        const auto result = Access::setCrossoverCutoffs (processor);

        for (int i = 0; i < numCrossovers; ++i)
        {
            EXPECT_EQ (result[(size_t) i], clampCase.out[i]) << clampCase.sampleRate << " Hz, crossover " << i + 1;
            EXPECT_EQ (Access::crossoverFilters (processor)[(size_t) i].getCutoffFrequency(), clampCase.out[i]);
            EXPECT_EQ (Access::dryAllpasses (processor)[(size_t) i].getCutoffFrequency(), clampCase.out[i]);
        }

        const auto& allpasses = Access::bandAllpasses (processor);
        // Band all-pass 0 follows crossover 2, while all-passes 1 and 2 both follow crossover 3.
        EXPECT_EQ (allpasses[0].getCutoffFrequency(), clampCase.out[1]);
        EXPECT_EQ (allpasses[1].getCutoffFrequency(), clampCase.out[2]);
        EXPECT_EQ (allpasses[2].getCutoffFrequency(), clampCase.out[2]);
    }
}

// The split bands, each taken through its own oversampler as the render does, add up to the dry path.
TEST (CrossoverNetwork, SplitBandsSumToTheDryPathForEveryBandCountAndQuality)
{
    // 24 sub-blocks of 64 samples make 1536 samples of noise per combination.
    constexpr int subBlock = 64;
    constexpr int numSubBlocks = 24;

    for (int numBands = 1; numBands <= numBandsMax; ++numBands)
    {
        for (int quality = 0; quality <= 3; ++quality)
        {
            QuorProcessor processor;
            // Quality and crossovers are set before prepareToPlay, so preparation sees them.
            setPlainValue (processor, ParamIDs::quality, (float) quality);
            setCrossovers (processor, { 200.0f, 1500.0f, 7000.0f });
            processor.prepareToPlay (48000.0, subBlock);
            // Writes the active band count directly, without going through the band-count
            // parameter.
            Access::activeNumBands (processor) = numBands;

            juce::AudioBuffer<float> input (2, subBlock * numSubBlocks);
            // Gives each band count and quality pair its own seed.
            fillNoise (input, numBands * 10 + quality);
            auto largestError = 0.0f;

            for (int s = 0; s < input.getNumSamples(); s += subBlock)
            {
                // Cutoffs are applied before each sub-block, the dry path is rendered, and then
                // the input is split into the band buffers.
                Access::setCrossoverCutoffs (processor);
                Access::renderDryPath (processor, input, s, subBlock, 2);
                Access::splitBands (processor, input, s, subBlock, 2);

                // Quality 0 skips the oversamplers; otherwise the band's oversampler is chosen by
                // the quality index and run up and back down in place.
                for (int b = 0; b < numBands && quality > 0; ++b)
                {
                    juce::dsp::AudioBlock<float> block (Access::bandBuffers (processor)[(size_t) b]);
                    auto& oversampler = *Access::bandOversamplers (processor)[(size_t) b][(size_t) quality];
                    oversampler.processSamplesUp (block);
                    oversampler.processSamplesDown (block);
                }

                for (int c = 0; c < 2; ++c)
                {
                    for (int k = 0; k < subBlock; ++k)
                    {
                        auto sum = 0.0f;

                        for (int b = 0; b < numBands; ++b)
                            sum += Access::bandBuffers (processor)[(size_t) b].getSample (c, k);

                        largestError = std::max (largestError,
                                                 std::abs (sum - Access::dryBuffer (processor).getSample (c, k)));
                    }
                }
            }

            // 1e-5 is the largest difference allowed between the band sum and the dry sample on
            // either channel.
            EXPECT_LT (largestError, 1e-5f) << numBands << " bands, quality " << quality;
        }
    }
}

// With crossovers at 120, 1000 and 5000 Hz, the tones 40, 350, 2200 and 14000 Hz each fall inside
// one of the four bands.
TEST (CrossoverNetwork, EachBandHoldsItsOwnFrequencyRange)
{
    QuorProcessor processor;
    setCrossovers (processor, { 120.0f, 1000.0f, 5000.0f });
    processor.prepareToPlay (48000.0, 64);
    Access::activeNumBands (processor) = 4;
    const float frequencies[] { 40.0f, 350.0f, 2200.0f, 14000.0f };

    for (int b = 0; b < numBandsMax; ++b)
    {
        // State is cleared before each tone, so the previous tone's ringing cannot add to this
        // band's level.
        Access::resetDsp (processor);
        juce::AudioBuffer<float> input (1, 64);
        std::array<float, numBandsMax> level {};

        for (int block = 0; block < 64; ++block)
        {
            // The block's starting sample, block × 64, is passed as the last argument.
            fillSine (input, frequencies[b], 48000.0, 1.0f, block * 64);
            Access::setCrossoverCutoffs (processor);
            Access::splitBands (processor, input, 0, 64, 1);

            for (size_t i = 0; i < numBandsMax; ++i)
                if (block >= 48)
                    level[i] = std::max (level[i], Access::bandBuffers (processor)[i].getMagnitude (0, 0, 64));
        }

        for (int i = 0; i < numBandsMax; ++i)
        {
            if (i == b)
                EXPECT_GT (level[(size_t) i], 0.9f) << frequencies[b] << " Hz in band " << i + 1;
            else
                EXPECT_LT (level[(size_t) i], 0.1f) << frequencies[b] << " Hz in band " << i + 1;
        }
    }
}

// A 50 % blend of the processed bands (all bypassed) with the dry path may not comb-filter.
TEST (CrossoverNetwork, HalfMixOfBypassedBandsKeepsTheDryPathsMagnitude)
{
    // Order 14 gives 16384 samples. binOf maps 30 Hz to bin 10 and 16000 Hz to bin 5461.
    constexpr int fftOrder = 14;
    constexpr int length = 1 << fftOrder;
    const auto binOf = [] (float frequency) { return (int) (frequency * (float) length / 48000.0f); };

    for (int numBands = 1; numBands <= numBandsMax; ++numBands)
    {
        for (int quality = 0; quality <= 3; ++quality)
        {
            std::vector<float> spectra[2];

            // The 50 % mix result goes into spectra[0] and the 0 % result, the dry path alone,
            // into spectra[1].
            for (const auto mix : { 50.0f, 0.0f })
            {
                QuorProcessor processor;
                // The band-count parameter holds the count minus one.
                setPlainValue (processor, ParamIDs::numBands, (float) (numBands - 1));
                setPlainValue (processor, ParamIDs::quality, (float) quality);
                setPlainValue (processor, ParamIDs::mix, mix);
                bypassEveryBand (processor);
                spectra[mix > 0.0f ? 0 : 1] = magnitudeSpectrum (impulseResponse (processor, length), fftOrder);
            }

            auto largestDeviation = 0.0f;

            for (int bin = binOf (30.0f); bin <= binOf (16000.0f); ++bin)
                largestDeviation = std::max (largestDeviation,
                                             std::abs (spectra[0][(size_t) bin] - spectra[1][(size_t) bin]));

            // 0.1 dB is the deviation allowed between the two spectra anywhere from 30 Hz to 16
            // kHz.
            EXPECT_LT (largestDeviation, 0.1f) << numBands << " bands, quality " << quality;
        }
    }
}

TEST (CrossoverNetwork, DryImpulsePeaksAtTheReportedLatency)
{
    for (int quality = 0; quality <= 3; ++quality)
    {
        QuorProcessor processor;
        // Band count 0 means one band, and mix 0 leaves only the dry path at the output.
        setPlainValue (processor, ParamIDs::numBands, 0.0f);
        setPlainValue (processor, ParamIDs::quality, (float) quality);
        setPlainValue (processor, ParamIDs::mix, 0.0f);

        const auto response = impulseResponse (processor, 1024);
        // The peak is found by absolute value, so a negative impulse still counts.
        const auto peak = std::max_element (response.begin(), response.end(),
                                            [] (float a, float b) { return std::abs (a) < std::abs (b); });

        EXPECT_EQ (peak - response.begin(), processor.getLatencySamples()) << "quality " << quality;
        // Zero latency is expected only at quality 0.
        EXPECT_EQ (processor.getLatencySamples() == 0, quality == 0);
    }
}

TEST (CrossoverNetwork, ChangingTheBandCountClearsTheFiltersBeforeTheNextSplit)
{
    QuorProcessor processor;
    // Plain value 3 selects four bands. The sine fills the band input peaks, and the assert
    // confirms that band 1 received signal.
    setPlainValue (processor, ParamIDs::numBands, 3.0f);
    setPlainValue (processor, ParamIDs::mix, 50.0f);
    prepareAndPlaySine (processor, 48000.0, 64);
    ASSERT_GT (Access::bandInputPeaks (processor)[0], 0.0f);

    // Drops to three bands. A single silent block after this must already find every band input
    // peak at zero.
    setPlainValue (processor, ParamIDs::numBands, 2.0f);
    juce::AudioBuffer<float> silence (2, 64);
    silence.clear();
    juce::MidiBuffer midi;
    processor.processBlock (silence, midi);

    for (const auto peak : Access::bandInputPeaks (processor))
        EXPECT_EQ (peak, 0.0f);

    // The dry all-passes, the oversamplers and the bands' output stages were cleared too: nothing rings on.
    EXPECT_LT (silence.getMagnitude (0, 64), 1e-6f);
}
