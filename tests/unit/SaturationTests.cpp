/*
 * Checks the saturation engine at three levels: the per-style curves from saturate, the block
 * shaper shapeBandBlock that drives, shapes, gains and blends a multichannel block, and
 * measureAutoGain. The curve tests compare against a shared table of inputs and expected outputs.
 * The shaper tests build a BandState with steadyBand, whose drive, automatic gain and mix each
 * hold equal current and target values so nothing ramps, then change one target where a ramp is
 * wanted. Style indices outside the defined range are used on purpose as pass-through curves, so
 * the shaper's arithmetic can be checked on its own.
 */
#include "core/ParameterIds.h"
#include "engine/Saturation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
// Each CurveCase's expected array has one entry per input here, in the same order, so adding an
// input means adding a value to every case.
constexpr float curveInputs[] { -2.0f, -1.0f, -0.5f, 0.25f, 1.0f, 3.0f };

struct CurveCase
{
    int style;
    float expected[std::size (curveInputs)];
};

// Worked out independently in double precision from the curves' definitions.
const CurveCase curveCases[] {
    { softTube, { -1.10063099f, -0.83995450f, -0.48526058f, 0.23106393f, 0.66886904f, 0.84744909f } },
    { hotTube, { -0.59952362f, -0.49881468f, -0.34416940f, 0.22119922f, 0.63212056f, 0.95021293f } },
    { tape, { -0.80381347f, -0.63909291f, -0.42384472f, 0.23822100f, 0.63909291f, 0.86687984f } },
    { transformer, { -1.00000000f, -0.85185185f, -0.48148148f, 0.24768519f, 0.85185185f, 1.00000000f } },
    { transistor, { -0.98495812f, -0.84089642f, -0.49247906f, 0.24975645f, 0.84089642f, 0.99693718f } },
    { diode, { -0.59847478f, -0.55866577f, -0.40935707f, 0.24491866f, 0.76159416f, 0.99505475f } },
    { fuzz, { -0.55016768f, -0.55899310f, -0.36960146f, 0.39552929f, 1.04100690f, 1.04999693f } },
    { fold, { -0.90929743f, -0.84147098f, -0.47942554f, 0.24740396f, 0.84147098f, 0.14112001f } },
};

// Converts decibels to linear gain: 36 dB gives 10^1.8, about 63.1, and 24 dB about 15.85.
float dbToGain (float decibels) { return std::pow (10.0f, 0.05f * decibels); }

// Each pair is {current, target}; giving both the same value keeps the shaper from ramping within
// a block.
BandState steadyBand (float drive, float autoGain, float mix)
{
    BandState band;
    band.drive = { drive, drive };
    band.autoGain = { autoGain, autoGain };
    band.mix = { mix, mix };
    return band;
}
} // namespace

TEST (SaturationCurves, MatchTheirFormulasAcrossTheInputRange)
{
    // The message names the style and input, so a failure points at one cell of the table.
    for (const auto& curveCase : curveCases)
        for (size_t i = 0; i < std::size (curveInputs); ++i)
            EXPECT_NEAR (saturate (curveCase.style, curveInputs[i]), curveCase.expected[i], 2e-6f)
                << styleNames[curveCase.style] << " at " << curveInputs[i];
}

TEST (SaturationCurves, MapZeroToZeroAndPassUnknownStylesThrough)
{
    // Soft Tube's offset is the float nearest tanh (0.15), one float step from tanhf (0.15f): a DC of -157 dB.
    for (int style = 0; style < numSaturationStyles; ++style)
        EXPECT_NEAR (saturate (style, 0.0f), 0.0f, style == softTube ? 1.5e-8f : 0.0f) << styleNames[style];

    // Indices below zero, at the style count or far beyond it must return the input bit for bit.
    for (const auto style : { -1, 8, 1000 })
        for (const auto u : curveInputs)
            EXPECT_EQ (saturate (style, u), u);
}

TEST (SaturationCurves, HaveTheirSymmetryAtPlusAndMinusOne)
{
    // These curves are exactly odd at plus and minus one. The others lean: Soft Tube gives more on
    // the negative side, while Hot Tube, Diode and Fuzz give less.
    for (const auto odd : { tape, transformer, transistor, fold })
        EXPECT_EQ (saturate (odd, -1.0f), -saturate (odd, 1.0f)) << styleNames[odd];

    EXPECT_GT (std::abs (saturate (softTube, -1.0f)), std::abs (saturate (softTube, 1.0f)));

    for (const auto style : { hotTube, diode, fuzz })
        EXPECT_LT (std::abs (saturate (style, -1.0f)), std::abs (saturate (style, 1.0f))) << styleNames[style];

    // Only Fuzz rises past one at an input of one; its table value there is about 1.041.
    for (int style = 0; style < numSaturationStyles; ++style)
        EXPECT_EQ (saturate (style, 1.0f) > 1.0f, style == fuzz) << styleNames[style];
}

TEST (SaturationCurves, TransformerStaysAtItsLimitBeyondOnePointFive)
{
    // Probes both just past the limit and far beyond it, on both sides.
    for (const auto u : { 1.5f, 1.7f, 4.0f, 1000.0f })
    {
        EXPECT_NEAR (saturate (transformer, u), 1.0f, 1e-6f);
        EXPECT_NEAR (saturate (transformer, -u), -1.0f, 1e-6f);
    }
}

TEST (BandShaper, MixZeroLeavesTheBlockUnchanged)
{
    // Neither a drive of about 63 nor an automatic gain of 3 may reach the output once mix is
    // zero; the loop also covers the pass-through indices at both ends.
    const auto band = steadyBand (dbToGain (36.0f), 3.0f, 0.0f);

    for (int style = -1; style <= numSaturationStyles; ++style)
    {
        float left[] { 0.3f, -0.7f, 1.2f };
        float right[] { -0.1f, 0.9f, 0.0f };
        float* channels[] { left, right };
        shapeBandBlock (band, style, juce::dsp::AudioBlock<float> (channels, 2, 3));

        EXPECT_EQ (left[0], 0.3f);
        EXPECT_EQ (left[1], -0.7f);
        EXPECT_EQ (left[2], 1.2f);
        EXPECT_EQ (right[1], 0.9f);
    }
}

TEST (BandShaper, FullMixAtUnityGainsGivesTheCurveItself)
{
    // With unity drive and gain and full mix, each sample becomes (y - x) times 1 plus x.
    const auto band = steadyBand (1.0f, 1.0f, 1.0f);

    for (int style = -1; style <= numSaturationStyles; ++style)
    {
        float samples[std::size (curveInputs)];
        std::copy (std::begin (curveInputs), std::end (curveInputs), samples);
        float* channels[] { samples };
        shapeBandBlock (band, style, juce::dsp::AudioBlock<float> (channels, 1, std::size (samples)));

        // The shaper forms (y - x) + x, which rounds away from y by at most an ulp of the input.
        for (size_t i = 0; i < std::size (curveInputs); ++i)
            EXPECT_NEAR (samples[i], saturate (style, curveInputs[i]), 3e-7f) << "style " << style;
    }
}

// (y a - x) w + x equals w a y + (1 - w) x only on paper; the shaper keeps the first form, rounding and all.
TEST (BandShaper, BlendsTheCurveIntoTheInputInItsOwnOrder)
{
    const auto band = steadyBand (2.5f, 1.3f, 0.35f);
    constexpr float inputs[] { 0.1f, -0.37f, 0.61f, 0.93f, -1.7f, 0.013f };

    for (int style = 0; style < numSaturationStyles; ++style)
    {
        float samples[std::size (inputs)];
        std::copy (std::begin (inputs), std::end (inputs), samples);
        float* channels[] { samples };
        shapeBandBlock (band, style, juce::dsp::AudioBlock<float> (channels, 1, std::size (samples)));

        for (size_t i = 0; i < std::size (inputs); ++i)
        {
            const auto x = inputs[i];
            // Repeats the shaper's own order of operations so exact equality can be demanded:
            // drive 2.5 scales the input before the curve, automatic gain 1.3 scales the result
            // after it.
            EXPECT_EQ (samples[i], (saturate (style, x * 2.5f) * 1.3f - x) * 0.35f + x)
                << styleNames[style] << " at " << x;
        }
    }
}

TEST (BandShaper, RampsDriveAcrossTheBlockInEveryChannelAndLeavesTheBandAlone)
{
    auto band = steadyBand (1.0f, 1.0f, 1.0f);
    band.drive.target = 2.0f;
    // The pass-through index turns each output into drive times input, which shows the ramp
    // directly.
    constexpr int identityStyle = numSaturationStyles;

    float left[] { 1.0f, 1.0f, 1.0f, 1.0f };
    float right[] { -1.0f, -1.0f, -1.0f, -1.0f };
    float* channels[] { left, right };
    shapeBandBlock (band, identityStyle, juce::dsp::AudioBlock<float> (channels, 2, 4));

    // Drive starts at its current 1 and steps by (2 - 1) / 4 = 0.25 per sample, so it never
    // reaches the target within this block.
    const float expected[] { 1.0f, 1.25f, 1.5f, 1.75f };

    for (size_t k = 0; k < 4; ++k)
    {
        EXPECT_EQ (left[k], expected[k]);
        EXPECT_EQ (right[k], -expected[k]);
    }

    // The shaper must not advance the stored ramp itself.
    EXPECT_EQ (band.drive.current, 1.0f);
    EXPECT_EQ (band.drive.target, 2.0f);
}

TEST (BandShaper, RampsAutomaticGainAndMixFromCurrentTowardsTarget)
{
    BandState band;
    band.drive = { 1.0f, 1.0f };
    band.autoGain = { 1.0f, 3.0f };
    band.mix = { 0.0f, 1.0f };
    constexpr int identityStyle = numSaturationStyles;

    float samples[] { 1.0f, 1.0f };
    float* channels[] { samples };
    // Automatic gain steps by (3 - 1) / 2 = 1 and mix by (1 - 0) / 2 = 0.5; sample 0 uses the
    // current values, mix 0, and so stays 1.
    shapeBandBlock (band, identityStyle, juce::dsp::AudioBlock<float> (channels, 1, 2));

    // Sample 1 uses automatic gain 2 and mix 0.5: (1 x 2 - 1) x 0.5 + 1.
    EXPECT_EQ (samples[0], 1.0f);
    EXPECT_EQ (samples[1], 1.5f);
}

TEST (AutomaticGain, IsNearUnityAtZeroDecibelsWithTheStylesInOrder)
{
    std::vector<float> gains;

    for (int style = 0; style < numSaturationStyles; ++style)
    {
        gains.push_back (measureAutoGain (style, 1.0f));
        EXPECT_NEAR (gains.back(), 1.0f, 0.15f) << styleNames[style];
        // Only Fuzz needs a gain below one, matching its curve rising past one at input one.
        EXPECT_EQ (gains.back() < 1.0f, style == fuzz) << styleNames[style];
    }

    // Hot Tube needs the largest gain of all styles at unity drive.
    EXPECT_EQ (std::max_element (gains.begin(), gains.end()) - gains.begin(), hotTube);
}

TEST (AutomaticGain, FallsAsTheDriveRises)
{
    for (const auto decibels : { 12.0f, 36.0f })
    {
        // 12 dB and 36 dB are about 3.98 and 63.1 as linear drive.
        const auto gain = measureAutoGain (softTube, dbToGain (decibels));
        EXPECT_GT (gain, 0.1f) << decibels;
        EXPECT_LT (gain, 0.4f) << decibels;
    }

    for (int style = 0; style < numSaturationStyles; ++style)
        EXPECT_LT (measureAutoGain (style, dbToGain (24.0f)), measureAutoGain (style, 1.0f)) << styleNames[style];
}

TEST (AutomaticGain, StaysWithinItsLimits)
{
    for (int style = -1; style <= numSaturationStyles; ++style)
    {
        // Covers zero, tiny and huge drives, and the pass-through indices, all of which must be
        // held between 0.05 and 4.
        for (const auto drive : { 0.0f, 1e-6f, 0.1f, 1.0f, 63.0f, 1e6f })
        {
            const auto gain = measureAutoGain (style, drive);
            EXPECT_GE (gain, 0.05f) << style << " " << drive;
            EXPECT_LE (gain, 4.0f) << style << " " << drive;
        }
    }

    // A test signal shaped into silence cannot divide by zero: it gives the upper limit.
    EXPECT_EQ (measureAutoGain (softTube, 0.0f), 4.0f);
}
