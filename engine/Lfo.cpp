/*
 * Turns a free-running rate or the host's tempo and position into an unwrapped LFO phase, wraps it
 * into 0 <= phase < 1, and maps the float phase to one of seven shapes. The random and drift
 * shapes read the levels held in LfoState, which startLfoRandomCycle replaces at each new cycle. A
 * caller computes the unwrapped phase, wraps it, converts it with lfoPhaseAsFloat and only then
 * reads a shape.
 */
#include "engine/Lfo.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float twoPi = 6.2831855f;
constexpr float pi = 3.1415927f;
constexpr double secondsPerMinute = 60.0;
// The largest double below 1, used as a ceiling so that a wrapped phase never reaches 1.
const double largestPhase = std::nextafter (1.0, 0.0);
const float largestFloatPhase = std::nextafter (1.0f, 0.0f);

// Rises from 0 at p = 0 to 1 at 0.25, falls to -1 at 0.75 and returns to 0 at p = 1; p = 0.5 gives
// 2 - 2 = 0.
float triangle (float p) noexcept
{
    if (p < 0.25f)
        return 4.0f * p;

    if (p < 0.75f)
        return 2.0f - 4.0f * p;

    return 4.0f * p - 4.0f;
}

// A raised-cosine glide from the previous cycle's random level to the current one.
float drift (float p, const LfoState& state) noexcept
{
    return state.previousRandom + (0.5f - std::cos (p * pi) * 0.5f) * (state.randomValue - state.previousRandom);
}
} // namespace

double advancedLfoPhase (double phase, double cyclesPerSecond, int numSamples, double sampleRate) noexcept
{
    // For example, 480 samples at 2 Hz and 48000 Hz add 0.02 cycles to the phase.
    return numSamples * cyclesPerSecond / sampleRate + phase;
}

double syncedCyclesPerSecond (double bpm, double beatsPerCycle) noexcept
{
    return bpm / secondsPerMinute / beatsPerCycle;
}

double hostLfoPhase (int subBlockStart, int numSamples, double sampleRate, double bpm, double ppqPosition,
                     double beatsPerCycle) noexcept
{
    // The middle sample of the sub-block, in seconds, times beats per second, added to the host's
    // quarter-note position.
    return ((subBlockStart + numSamples * 0.5) / sampleRate * bpm / secondsPerMinute + ppqPosition) / beatsPerCycle;
}

double wrapLfoPhase (double unwrapped, double previousPhase) noexcept
{
    if (! std::isfinite (unwrapped))
        return previousPhase;

    // A tiny negative phase wraps to 1 - tiny, which rounds to 1 in double precision.
    return std::min (unwrapped - std::floor (unwrapped), largestPhase);
}

float lfoPhaseAsFloat (double phase) noexcept { return std::min ((float) phase, largestFloatPhase); }

float lfoShapeValue (int shape, float p, const LfoState& state) noexcept
{
    switch (shape)
    {
        case lfoSine:
            return std::sin (p * twoPi);
        case lfoTriangle:
            return triangle (p);
        case lfoRampUp:
            // Maps phase 0..1 linearly to -1..1.
            return (p + p) - 1.0f;
        case lfoRampDown:
            return 1.0f - (p + p);
        case lfoSquare:
            return p < 0.5f ? 1.0f : -1.0f;
        case lfoRandom:
            return state.randomValue;
        default:
            return drift (p, state);
    }
}

void startLfoRandomCycle (LfoState& state, float uniformDraw) noexcept
{
    state.previousRandom = state.randomValue;
    state.randomValue = 2.0f * uniformDraw - 1.0f;
}
