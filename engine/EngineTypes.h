#pragma once

// Control-rate state of the engine. Every smoothed quantity moves linearly from current to target across
// one sub-block; the target is first used in full by the next one.
struct RampedValue
{
    float current = 0.0f;
    float target = 0.0f;

    float step (int numSamples) const noexcept { return (target - current) / (float) numSamples; }
    float valueAt (int sampleIndex, float stepSize) const noexcept { return current + (float) sampleIndex * stepSize; }
    void finish() noexcept { current = target; }
};

struct BandState
{
    RampedValue drive;
    RampedValue autoGain;
    RampedValue mix;
    RampedValue toneLow;
    RampedValue toneHigh;
    RampedValue level;
    float previousInput[2] {};
    float dcBlocked[2] {};
    float toneLowpass[2] {};
};

struct LfoState
{
    double phase = 0.0;
    float lastPhase = 0.0f;
    float randomValue = 0.0f;
    float previousRandom = 0.0f;
};
