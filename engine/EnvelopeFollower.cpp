#include "engine/EnvelopeFollower.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float secondsPerMillisecond = 0.001f;
constexpr float floorDb = -100.0f;
constexpr float outputSpanDb = 24.0f;
} // namespace

float followerCoefficient (float timeMs, int numSamples, double sampleRate) noexcept
{
    const auto coefficient = std::exp (-(float) numSamples / (timeMs * secondsPerMillisecond * (float) sampleRate));

    // A NaN time, or a sample rate of 0 or below, would otherwise leave the level stuck or growing.
    return coefficient >= 0.0f && coefficient <= 1.0f ? coefficient : 0.0f;
}

float followerLevel (float level, float target, float coefficient) noexcept
{
    const auto next = coefficient * (level - target) + target;

    // Bad input samples (infinite or NaN) must not hold the follower for ever after they are gone.
    return std::isfinite (next) ? next : 0.0f;
}

float followerOutput (float level, float thresholdDb) noexcept
{
    const auto db = level > 0.0f ? std::max (20.0f * std::log10 (level), floorDb) : floorDb;
    const auto out = (db - thresholdDb) / outputSpanDb;

    if (! (out > 0.0f)) // also a NaN threshold
        return 0.0f;

    return std::min (out, 1.0f);
}
