/*
 * Checks the envelope followers end to end: the per-sub-block smoothing coefficient, the mapping
 * of a level in dB above a threshold to a 0..1 output, and then, through the fixture's processor,
 * attack and release, which samples and sources a follower measures, and recovery from NaN. The
 * free functions are checked directly against closed-form values. The fixture cases step
 * updateModulation one 64-sample sub-block at a time at 48 kHz. They read the private smoothed
 * level through Access and the published 0..1 output through the envelopeValues atomics.
 */
#include "ModulationFixture.h"
#include "engine/EnvelopeFollower.h"

#include <cmath>
#include <limits>

namespace
{
constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();

// Converts decibels to a linear amplitude as 10^(dB/20), so -6 dB gives about 0.501 and -30 dB
// about 0.0316.
float dbfs (float decibels) { return std::pow (10.0f, 0.05f * decibels); }
} // namespace

TEST (FollowerCoefficient, IsTheDecayOfAOnePoleOverTheSubBlock)
{
    struct Case
    {
        float timeMs;
        int numSamples;
        double sampleRate;
        float expected;
    };

    // Each expected value is exp(-numSamples / (timeMs * sampleRate / 1000)). For example, 10 ms
    // at 48 kHz spans 480 samples, so 64 samples give exp(-64/480), about 0.875, and 150 ms at
    // 44.1 kHz spans 6615 samples. A coefficient of 0 means the level jumps straight to its
    // target.
    const Case cases[] {
        { 10.0f, 64, 48000.0, std::exp (-64.0f / 480.0f) },
        { 150.0f, 64, 48000.0, std::exp (-64.0f / 7200.0f) },
        { 150.0f, 4, 44100.0, std::exp (-4.0f / 6615.0f) },
        { notANumber, 64, 48000.0, 0.0f }, // a NaN time follows at once instead of sticking at NaN
        { 10.0f, 64, 0.0, 0.0f }, // as does a sample rate of 0 ...
        { 10.0f, 64, -48000.0, 0.0f } // ... or below, which would make the level grow without end
    };

    for (const auto& c : cases)
        EXPECT_FLOAT_EQ (followerCoefficient (c.timeMs, c.numSamples, c.sampleRate), c.expected)
            << c.timeMs << " ms, " << c.numSamples << " samples at " << c.sampleRate;
}

TEST (FollowerOutput, RisesOver24DecibelsAboveTheThreshold)
{
    struct Case
    {
        float level, threshold, expected;
    };

    // The expected output is (level in dB - threshold) / 24, clamped to 0..1. For example, -18
    // dBFS against -30 dB is 12 dB above and gives 0.5, and -6 dBFS is 24 dB above and gives 1.
    // Levels at or below the threshold, zero, negative levels and a NaN threshold all give 0.
    const Case cases[] { { dbfs (-30.0f), -30.0f, 0.0f }, { dbfs (-18.0f), -30.0f, 0.5f }, { dbfs (-6.0f), -30.0f, 1.0f },
                       { 1.0f, -30.0f, 1.0f }, { dbfs (-42.0f), -30.0f, 0.0f }, { 0.0f, -60.0f, 0.0f },
                       { -0.5f, -60.0f, 0.0f }, { dbfs (-110.0f), -100.0f, 0.0f }, { dbfs (-48.0f), -60.0f, 0.5f },
                       { 0.5f, notANumber, 0.0f } };

    for (const auto& c : cases)
        EXPECT_NEAR (followerOutput (c.level, c.threshold), c.expected, 1.0e-5f)
            << c.level << " against " << c.threshold << " dB";
}

using EnvelopeFollower = ModulationFixture;

TEST_F (EnvelopeFollower, SteadyInputGivesItsLevelAboveTheThreshold)
{
    struct Case
    {
        float inputDb, expected;
    };

    const Case cases[] { { -30.0f, 0.0f }, { -18.0f, 0.5f }, { -6.0f, 1.0f }, { 0.0f, 1.0f } };

    for (const auto& c : cases)
    {
        // The levels are zeroed so each case rises from silence and does not start from the
        // previous case's level.
        Access::envelopeLevels (processor) = {};
        setInputLevel (dbfs (c.inputDb));
        // 400 sub-blocks are 25600 samples, about 0.53 s, so the level has settled at the input's
        // amplitude.
        update (400);

        EXPECT_NEAR (Access::envelopeLevels (processor)[0], dbfs (c.inputDb), 1.0e-6f) << c.inputDb;
        // The expected outputs are followerOutput against -30 dB, so both followers behave as if
        // their default threshold is -30 dB.
        EXPECT_NEAR (processor.envelopeValues[0].load(), c.expected, 1.0e-4f) << c.inputDb;
        EXPECT_NEAR (processor.envelopeValues[1].load(), c.expected, 1.0e-4f) << c.inputDb;
    }
}

TEST_F (EnvelopeFollower, AttacksAndReleasesAtTheirTimeConstants)
{
    setPlain (envParamID (0, "attack"), 10.0f);
    setPlain (envParamID (0, "release"), 150.0f);
    auto& level = Access::envelopeLevels (processor)[0];

    setInputLevel (1.0f);
    update();
    // Starting from 0 with a 10 ms attack (480 samples), one sub-block closes 1 - exp(-64/480) of
    // the gap, about 0.125.
    EXPECT_NEAR (level, 1.0f - std::exp (-64.0f / 480.0f), 1.0e-6f);

    update (200);
    const auto loud = level;
    input.clear();
    update();
    // With the input silent, the 150 ms release scales the level by exp(-64/7200), about 0.991,
    // per sub-block.
    EXPECT_NEAR (level, loud * std::exp (-64.0f / 7200.0f), 1.0e-6f);

    update (600);
    // 600 more sub-blocks multiply the level by about exp(-5.33), near -46 dB. That is below -40
    // dB and under the threshold, so the published output is exactly 0.
    EXPECT_LT (level, dbfs (-40.0f));
    EXPECT_EQ (processor.envelopeValues[0].load(), 0.0f);
}

// The input source measures the sub-block's own samples on the channels being processed, before any gain.
TEST_F (EnvelopeFollower, InputSourceMeasuresOnlyTheSubBlock)
{
    setPlain (envParamID (0, "attack"), 0.1f);
    setPlain (envParamID (0, "release"), 5.0f);
    juce::AudioBuffer<float> block (2, 128);
    block.clear();
    juce::FloatVectorOperations::fill (block.getWritePointer (0), 0.9f, 64);
    juce::FloatVectorOperations::fill (block.getWritePointer (1, 64), -0.5f, 64);

    // The arguments are the start sample (64), the length (64) and the channel count (2). Channel
    // 0 is silent over samples 64..127 and channel 1 holds -0.5 there, so with a 0.1 ms attack the
    // level settles on the absolute peak, 0.5.
    Access::updateModulation (processor, block, 64, 64, 2);
    EXPECT_NEAR (Access::envelopeLevels (processor)[0], 0.5f, 1.0e-4f);

    Access::envelopeLevels (processor) = {};
    // With one channel only channel 0 is read, and it is silent from sample 64 on, so the level
    // stays 0.
    Access::updateModulation (processor, block, 64, 64, 1);
    EXPECT_EQ (Access::envelopeLevels (processor)[0], 0.0f);

    // The first 64 samples of channel 0 hold 0.9, and nothing else is read.
    Access::updateModulation (processor, block, 0, 64, 1);
    EXPECT_NEAR (Access::envelopeLevels (processor)[0], 0.9f, 1.0e-4f);
}

TEST_F (EnvelopeFollower, BandSourcesReadTheBandPeaksOfBandsInUse)
{
    setPlain (ParamIDs::numBands, 2.0f); // three bands
    setPlain (envParamID (0, "source"), (float) envFromBand2);
    setPlain (envParamID (1, "source"), (float) envFromBand4);
    setPlain (envParamID (0, "attack"), 0.1f);
    auto& peaks = Access::bandInputPeaks (processor);
    // Band peaks for four bands. Band 2 reads 0.5; band 4 reads 1 but lies beyond the three bands
    // in use.
    peaks = { 0.0f, 0.5f, 0.0f, 1.0f };
    // Follower 2 starts at full level so its fall can be measured.
    Access::envelopeLevels (processor)[1] = 1.0f;
    setInputLevel (1.0f);

    update();
    EXPECT_NEAR (Access::envelopeLevels (processor)[0], 0.5f, 1.0e-4f);
    // The expected value is one 150 ms release step from 1, so the unused band is read as silence
    // and the default release acts as 150 ms.
    EXPECT_FLOAT_EQ (Access::envelopeLevels (processor)[1], std::exp (-64.0f / 7200.0f));

    // Band 4 is not in use: its follower falls at the release time until its output reaches 0.
    auto previous = processor.envelopeValues[1].load();

    // 500 sub-blocks are 32000 samples, about 0.67 s, enough for the output to reach 0 without
    // ever rising on the way.
    for (int i = 0; i < 500; ++i)
    {
        update();
        EXPECT_LE (processor.envelopeValues[1].load(), previous);
        previous = processor.envelopeValues[1].load();
    }

    EXPECT_EQ (previous, 0.0f);
}

TEST_F (EnvelopeFollower, NaNSettingsOrSamplesNeverStickInTheLevel)
{
    setNormalised (envParamID (0, "attack"), notANumber);
    setNormalised (envParamID (0, "release"), notANumber);
    setNormalised (envParamID (1, "threshold"), notANumber);
    // An infinite sample on channel 0 and a NaN sample on channel 1 both sit inside the first
    // sub-block.
    input.setSample (0, 3, std::numeric_limits<float>::infinity());
    input.setSample (1, 5, notANumber);

    update (3);

    for (size_t i = 0; i < numEnvelopes; ++i)
    {
        EXPECT_TRUE (std::isfinite (Access::envelopeLevels (processor)[i])) << i;
        EXPECT_GE (processor.envelopeValues[i].load(), 0.0f) << i;
        EXPECT_LE (processor.envelopeValues[i].load(), 1.0f) << i;
    }

    // The release stays NaN. Only a finite attack and a steady 0.5 input are given, and the level
    // must still settle at 0.5, so no NaN was left stored in it.
    setPlain (envParamID (0, "attack"), 10.0f);
    setInputLevel (0.5f);
    update (200);
    EXPECT_NEAR (Access::envelopeLevels (processor)[0], 0.5f, 1.0e-4f);
}
