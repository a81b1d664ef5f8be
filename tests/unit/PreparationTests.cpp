/*
 * Checks what QuorProcessor does when prepared: it stores the block size and sample rate, sizes
 * its dry and band buffers, and picks the oversampler for the quality setting, whose latency it
 * reports as whole samples. Listeners are told about latency only when its value changes.
 * Returning to a factor clears that factor's oversamplers. A second prepareToPlay replaces the
 * oversamplers and clears signal state but keeps the host tempo, and resetDsp clears filter memory
 * while keeping every ramp. The Access alias reaches the private state these checks read.
 */
#include "EngineTestSupport.h"

#include <gtest/gtest.h>

using Access = QuorProcessorTestAccess;

namespace
{
// Counts only notifications flagged as latency changes and ignores parameter changes, so the tests
// can count how often latency is reported.
struct LatencyCounter : juce::AudioProcessorListener
{
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}

    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override
    {
        if (details.latencyChanged)
            ++changes;
    }

    int changes = 0;
};

void setQuality (QuorProcessor& processor, int quality)
{
    setPlainValue (processor, ParamIDs::quality, (float) quality);
}

// Runs noise through an oversampler so that its filters hold state.
void dirty (juce::dsp::Oversampling<float>& oversampler)
{
    juce::AudioBuffer<float> noise (2, 64);
    // A fixed seed makes the noise the same on every run.
    juce::Random random (7);

    for (int c = 0; c < 2; ++c)
        for (int k = 0; k < 64; ++k)
            noise.setSample (c, k, random.nextFloat() - 0.5f);

    juce::dsp::AudioBlock<float> block (noise);
    // The round trip is only there to leave state in the up- and down-sampling filters; its output
    // is discarded.
    oversampler.processSamplesUp (block);
    oversampler.processSamplesDown (block);
}

// The largest output of an oversampler's round trip on silence: 0 only when its filters are clear.
float residue (juce::dsp::Oversampling<float>& oversampler)
{
    juce::AudioBuffer<float> silence (2, 64);
    silence.clear();
    juce::dsp::AudioBlock<float> block (silence);
    oversampler.processSamplesUp (block);
    oversampler.processSamplesDown (block);
    // The input is silent, so any nonzero output can only come from state left in the filters.
    return silence.getMagnitude (0, 64);
}
} // namespace

TEST (Preparation, TakesTheBlockSizeAndSampleRate)
{
    QuorProcessor processor;
    // Before any prepare, the coefficient holds its default.
    EXPECT_EQ (Access::dcBlockerCoefficient (processor), 0.9995f);

    // A block size of 0 is stored as 1. The coefficient follows the rate: at 48000 it is 1 -
    // 18.849556 / 48000, about 0.999607.
    processor.prepareToPlay (48000.0, 0);
    EXPECT_EQ (Access::maxBlockSize (processor), 1);
    EXPECT_EQ (Access::currentSampleRate (processor), 48000.0);
    EXPECT_EQ (Access::dcBlockerCoefficient (processor), 1.0f - 18.849556f / 48000.0f);

    processor.prepareToPlay (44100.0, 512);
    EXPECT_EQ (Access::maxBlockSize (processor), 512);
    EXPECT_EQ (Access::dryBuffer (processor).getNumSamples(), 512);
    EXPECT_EQ (Access::dryBuffer (processor).getNumChannels(), 2);

    for (auto& buffer : Access::bandBuffers (processor))
    {
        EXPECT_EQ (buffer.getNumChannels(), 2);
        EXPECT_EQ (buffer.getNumSamples(), 512);
    }
}

TEST (Preparation, ReportsTheLatencyOfEachQualityAsWholeSamples)
{
    QuorProcessor processor;
    auto& band = Access::bandOversamplers (processor);
    auto& dry = Access::dryOversamplers (processor);

    for (int quality = 0; quality <= 3; ++quality)
    {
        setQuality (processor, quality);
        processor.prepareToPlay (48000.0, 512);
        EXPECT_EQ (Access::activeOversamplingIndex (processor), quality);

        if (quality == 0)
        {
            EXPECT_EQ (processor.getLatencySamples(), 0);
            continue;
        }

        // The latency is read from band 0's oversampler at the chosen quality. It must be whole so
        // that reporting it as an int loses nothing, and the dry oversampler at the same factor
        // must report the same amount.
        const auto latency = band[0][(size_t) quality]->getLatencyInSamples();
        EXPECT_EQ (latency, std::round (latency));
        EXPECT_GT (latency, 0.0f);
        EXPECT_EQ (processor.getLatencySamples(), (int) latency);
        EXPECT_EQ (dry[(size_t) quality]->getLatencyInSamples(), latency);
        // The factor doubles with each quality step: quality 3 oversamples by 8.
        EXPECT_EQ (band[0][(size_t) quality]->getOversamplingFactor(), (size_t) 1 << quality);
    }
}

TEST (Preparation, ReportsALatencyChangeOnlyWhenTheValueChanges)
{
    QuorProcessor processor;
    LatencyCounter counter;
    processor.addListener (&counter);

    setQuality (processor, 2);
    processor.prepareToPlay (48000.0, 512);
    // The first prepare at quality 2 moves the latency from 0 to a nonzero value, so there is one
    // notification.
    EXPECT_EQ (counter.changes, 1);

    // Updating twice at the same quality leaves the latency as it was, so no further notification
    // follows.
    Access::updateOversampling (processor);
    Access::updateOversampling (processor);
    EXPECT_EQ (counter.changes, 1);

    // Preparing again at the same quality finds the latency unchanged.
    processor.prepareToPlay (48000.0, 256);
    EXPECT_EQ (counter.changes, 1);

    // Dropping to quality 0 brings the latency back to 0, which is a real change and so the second
    // notification.
    setQuality (processor, 0);
    Access::updateOversampling (processor);
    EXPECT_EQ (processor.getLatencySamples(), 0);
    EXPECT_EQ (counter.changes, 2);

    processor.removeListener (&counter);
}

TEST (Preparation, ReturningToAFactorClearsItsOversamplers)
{
    QuorProcessor processor;
    setQuality (processor, 2);
    processor.prepareToPlay (48000.0, 64);

    auto& band = Access::bandOversamplers (processor);
    auto& dry = Access::dryOversamplers (processor);

    // Every band's factor-2 oversampler is given state, and so are the dry ones at factors 2 and
    // 3.
    for (auto& slots : band)
        dirty (*slots[2]);

    dirty (*dry[2]);
    dirty (*dry[3]);

    setQuality (processor, 0);
    Access::updateOversampling (processor);
    // residue's own round trip on silence may flush some of that state, so dry[3] is dirtied again
    // before it is checked a second time.
    EXPECT_GT (residue (*dry[3]), 0.0f) << "a factor that is not chosen keeps its state";
    dirty (*dry[3]);

    setQuality (processor, 2);
    // Choosing factor 2 again must clear that factor's oversamplers and leave factor 3's state
    // alone.
    Access::updateOversampling (processor);

    for (auto& slots : band)
        EXPECT_EQ (residue (*slots[2]), 0.0f);

    EXPECT_EQ (residue (*dry[2]), 0.0f);
    EXPECT_GT (residue (*dry[3]), 0.0f);
}

TEST (Preparation, PreparingAgainReplacesTheOversamplersAndClearsTheSignalState)
{
    QuorProcessor processor;
    prepareAndPlaySine (processor);

    Access::hostBpm (processor) = 90.0;
    Access::lfoStates (processor)[0].phase = 0.5;
    Access::envelopeLevels (processor)[1] = 0.25f;
    Access::bandInputPeaks (processor)[0] = 0.5f;
    const auto* previousOversampler = Access::bandOversamplers (processor)[0][1].get();
    const auto* previousDryOversampler = Access::dryOversamplers (processor)[3].get();

    // Preparing again must build new oversampler objects, so the pointers differ. It zeroes the
    // LFO phase, the envelopes and the peaks, sets the band count to -1 and turns snapRamps on,
    // while the host tempo survives.
    processor.prepareToPlay (44100.0, 256);

    EXPECT_NE (Access::bandOversamplers (processor)[0][1].get(), previousOversampler);
    EXPECT_NE (Access::dryOversamplers (processor)[3].get(), previousDryOversampler);
    EXPECT_EQ (Access::hostBpm (processor), 90.0);
    EXPECT_EQ (Access::lfoStates (processor)[0].phase, 0.0);
    EXPECT_EQ (Access::envelopeLevels (processor)[1], 0.0f);
    EXPECT_EQ (Access::bandInputPeaks (processor)[0], 0.0f);
    EXPECT_EQ (Access::activeNumBands (processor), -1);
    EXPECT_TRUE (Access::snapRamps (processor));

    for (const auto& band : Access::bandStates (processor))
        for (int c = 0; c < 2; ++c)
            EXPECT_TRUE (band.previousInput[c] == 0.0f && band.dcBlocked[c] == 0.0f && band.toneLowpass[c] == 0.0f);

    // The new factor 1 to 3 oversamplers of band 0 start with no filter state.
    for (int j = 1; j <= 3; ++j)
        EXPECT_EQ (residue (*Access::bandOversamplers (processor)[0][(size_t) j]), 0.0f);
}

TEST (Preparation, ClearingTheSignalStateKeepsEveryRamp)
{
    QuorProcessor processor;
    prepareAndPlaySine (processor);

    // Copies are taken before the reset, so the ramps can be compared with their values
    // afterwards.
    const auto band = Access::bandStates (processor)[1];
    const auto gain = Access::outputGain (processor);
    ASSERT_NE (band.dcBlocked[0], 0.0f);

    // resetDsp clears filter memory such as dcBlocked and toneLowpass, while the current and
    // target values of drive, level, auto gain and output gain stay as they were.
    Access::resetDsp (processor);

    const auto& cleared = Access::bandStates (processor)[1];
    EXPECT_EQ (cleared.dcBlocked[0], 0.0f);
    EXPECT_EQ (cleared.toneLowpass[1], 0.0f);
    EXPECT_EQ (cleared.drive.current, band.drive.current);
    EXPECT_EQ (cleared.level.target, band.level.target);
    EXPECT_EQ (cleared.autoGain.current, band.autoGain.current);
    EXPECT_EQ (Access::outputGain (processor).current, gain.current);
}
