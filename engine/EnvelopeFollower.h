#pragma once

// A one-pole follower stepped once per sub-block: the decay over numSamples of a sample-rate one-pole with
// time constant timeMs.
float followerCoefficient (float timeMs, int numSamples, double sampleRate) noexcept;

// The follower's next level, moving from level towards target by the coefficient.
float followerLevel (float level, float target, float coefficient) noexcept;

// The follower's output: 0 at or below the threshold, rising linearly in decibels to 1 at 24 dB above it.
float followerOutput (float level, float thresholdDb) noexcept;
