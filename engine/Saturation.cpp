/*
 * Eight memoryless transfer curves, each a small function object, are chosen by style through
 * withCurve, which hands the chosen curve to a generic lambda. saturate applies that choice to one
 * value. shapeBandBlock runs it over a block while drive, automatic gain and mix ramp linearly per
 * sample. measureAutoGain passes a fixed 32-point sine, built once at static initialisation and
 * only read afterwards, through the curve to find the gain that matches levels.
 */
#include "engine/Saturation.h"

#include "core/ParameterIds.h"

#include <cmath>

namespace
{
// Shifting the tanh input makes the curve asymmetric about zero, so positive and negative swings
// are shaped differently.
constexpr float softTubeBias = 0.15f;
// tanh (0.15) as the nearest float, so that the biased curve still maps 0 to 0.
constexpr float softTubeOffset = 0.148885027f;
// Both branches have slope 1 at zero; the positive side approaches 1, the negative side approaches
// -1 / 1.6 = -0.625.
constexpr float hotTubeNegativeSlope = 1.6f;
// One float step below pi / 2, and the float nearest 2 / pi.
constexpr float tapeInputScale = 1.5707963f;
constexpr float tapeOutputScale = 0.63661975f;
// c is clamped to ±1, where c - c³/3 peaks at 2/3; times 1.5 that is exactly 1, so inputs beyond
// ±1.5 give a flat ±1.
constexpr float transformerKnee = 1.5f;
constexpr float diodeNegativeScale = 0.6f;
// The tanh(|2u|) term is even and adds an offset; the odd term clips at |u| ≥ 1 / 1.4 ≈ 0.714.
// Large positive u gives 1.05, large negative u gives -0.55.
constexpr float fuzzEvenWeight = 0.25f;
constexpr float fuzzOddGain = 1.4f;
constexpr float fuzzOddWeight = 0.8f;

// A NaN fails both comparisons and is returned unchanged.
float limitToUnit (float v) noexcept { return v < -1.0f ? -1.0f : (v > 1.0f ? 1.0f : v); }

struct SoftTubeCurve
{
    float operator() (float u) const noexcept { return std::tanh (u + softTubeBias) - softTubeOffset; }
};

struct HotTubeCurve
{
    float operator() (float u) const noexcept
    {
        if (u >= 0.0f)
            return 1.0f - std::exp (-u);

        return (std::exp (hotTubeNegativeSlope * u) - 1.0f) / hotTubeNegativeSlope;
    }
};

struct TapeCurve
{
    float operator() (float u) const noexcept { return std::atan (tapeInputScale * u) * tapeOutputScale; }
};

struct TransformerCurve
{
    float operator() (float u) const noexcept
    {
        const auto c = limitToUnit (u / transformerKnee);
        return (c - c * c * c / 3.0f) * transformerKnee;
    }
};

struct TransistorCurve
{
    // u / (u⁴ + 1)^¼ has slope 1 at zero, gives 1 / 2^¼ ≈ 0.84 at u = 1, and approaches ±1.
    float operator() (float u) const noexcept { return u / std::sqrt (std::sqrt ((u * u) * (u * u) + 1.0f)); }
};

struct DiodeCurve
{
    float operator() (float u) const noexcept
    {
        if (u >= 0.0f)
            return std::tanh (u);

        return std::tanh (u / diodeNegativeScale) * diodeNegativeScale;
    }
};

struct FuzzCurve
{
    float operator() (float u) const noexcept
    {
        return std::tanh (std::abs (u + u)) * fuzzEvenWeight + limitToUnit (fuzzOddGain * u) * fuzzOddWeight;
    }
};

struct FoldCurve
{
    float operator() (float u) const noexcept { return std::sin (u); }
};

struct IdentityCurve
{
    float operator() (float u) const noexcept { return u; }
};

// Picks the curve once, so the callers' sample loops are compiled per curve without a branch on the style.
template <typename Function>
auto withCurve (int style, Function&& function) noexcept
{
    // Because the return type is deduced, the callable must return the same type for every curve
    // type.
    switch (style)
    {
        case softTube:    return function (SoftTubeCurve {});
        case hotTube:     return function (HotTubeCurve {});
        case tape:        return function (TapeCurve {});
        case transformer: return function (TransformerCurve {});
        case transistor:  return function (TransistorCurve {});
        case diode:       return function (DiodeCurve {});
        case fuzz:        return function (FuzzCurve {});
        case fold:        return function (FoldCurve {});
        default:          return function (IdentityCurve {});
    }
}

constexpr int testSineLength = 32;
constexpr float testSineAmplitude = 0.25f;
constexpr float twoPi = 6.2831855f;
constexpr float inverseTestSineLength = 0.03125f;
// Keeps the divisor above zero when the curve output is constant, as with a drive of 0: 0.177 /
// 1e-6 then clamps to 4.
constexpr float minimumVariance = 1e-12f;
constexpr float minimumAutoGain = 0.05f;
constexpr float maximumAutoGain = 4.0f;

// One cycle sampled at the half-sample phases; the products are taken in this order, in single precision.
std::array<float, testSineLength> makeTestSine() noexcept
{
    std::array<float, testSineLength> sine {};

    for (int j = 0; j < testSineLength; ++j)
        sine[(size_t) j] = std::sin ((((float) j + 0.5f) * twoPi) * inverseTestSineLength) * testSineAmplitude;

    return sine;
}

const std::array<float, testSineLength> testSine = makeTestSine();
} // namespace

float saturate (int style, float u) noexcept
{
    return withCurve (style, [u] (auto curve) { return curve (u); });
}

void shapeBandBlock (const BandState& band, int style, const juce::dsp::AudioBlock<float>& block) noexcept
{
    const auto numChannels = block.getNumChannels();

    if (numChannels == 0)
        return;

    const auto numSamples = (int) block.getNumSamples();
    const auto inverse = 1.0f / (float) numSamples;
    // Sample k uses current + k × step, so the last sample stops one step short of target. For
    // example, drive 1 to 2 over 4 samples uses 1, 1.25, 1.5, 1.75.
    const auto stepDrive = (band.drive.target - band.drive.current) * inverse;
    const auto stepAuto = (band.autoGain.target - band.autoGain.current) * inverse;
    const auto stepMix = (band.mix.target - band.mix.current) * inverse;

    withCurve (style,
               [&] (auto curve)
               {
                   for (size_t c = 0; c < numChannels; ++c)
                   {
                       auto* samples = block.getChannelPointer (c);
                       // Local copies: each channel replays the same ramp from the band's current
                       // values.
                       auto drive = band.drive.current;
                       auto autoGain = band.autoGain.current;
                       auto mix = band.mix.current;

                       for (int k = 0; k < numSamples; ++k)
                       {
                           const auto x = samples[k];
                           const auto y = curve (x * drive);
                           // Equals mix × (y × autoGain) + (1 - mix) × x, with x the undriven
                           // input. Mix 0 returns x exactly; mix 1 returns the gained wet sample.
                           samples[k] = (y * autoGain - x) * mix + x;
                           drive += stepDrive;
                           autoGain += stepAuto;
                           mix += stepMix;
                       }
                   }
               });
}

float measureAutoGain (int style, float driveGain) noexcept
{
    return withCurve (style,
                      [driveGain] (auto curve)
                      {
                          auto sumY = 0.0f;
                          auto sumSineSquares = 0.0f;
                          auto sumYSquares = 0.0f;

                          for (const auto s : testSine)
                          {
                              const auto y = curve (s * driveGain);
                              sumY += y;
                              sumSineSquares += s * s;
                              sumYSquares += y * y;
                          }

                          const auto rms = std::sqrt (sumSineSquares * inverseTestSineLength);
                          const auto mean = sumY * inverseTestSineLength;
                          // Population variance E[y²] - mean²; rounding can make it slightly
                          // negative, which the max with minimumVariance absorbs.
                          const auto variance = sumYSquares * inverseTestSineLength - mean * mean;
                          // For example, the identity curve with driveGain 2 doubles the sine, so
                          // the deviation is 0.354 and the gain is 0.177 / 0.354 = 0.5.
                          const auto gain = rms / std::sqrt (std::max (variance, minimumVariance));

                          // A NaN gain fails both tests and is returned as NaN.
                          if (gain < minimumAutoGain)
                              return minimumAutoGain;

                          return gain > maximumAutoGain ? maximumAutoGain : gain;
                      });
}
