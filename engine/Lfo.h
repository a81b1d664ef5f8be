#pragma once

#include "core/ParameterIds.h"
#include "engine/EngineTypes.h"

#include <array>

// The length of one LFO cycle in quarter notes for each division; a bar is always four quarter notes.
constexpr std::array<double, numLfoDivisions> divisionBeats {
    16.0, 8.0, 4.0,            // 4 Bars, 2 Bars, 1 Bar
    2.0, 1.0, 1.5, 2.0 / 3.0,  // 1/2, 1/4, 1/4 D, 1/4 T
    0.5, 0.75, 1.0 / 3.0,      // 1/8, 1/8 D, 1/8 T
    0.25, 1.0 / 6.0, 0.125     // 1/16, 1/16 T, 1/32
};

// The unwrapped phase of an LFO that runs on from its phase at a steady rate over numSamples samples.
double advancedLfoPhase (double phase, double cyclesPerSecond, int numSamples, double sampleRate) noexcept;

// The rate of a synced LFO in cycles per second at a tempo.
double syncedCyclesPerSecond (double bpm, double beatsPerCycle) noexcept;

// The unwrapped phase of a synced LFO at the middle of a sub-block, from the host's musical position.
double hostLfoPhase (int subBlockStart, int numSamples, double sampleRate, double bpm, double ppqPosition,
                     double beatsPerCycle) noexcept;

// Wraps an unwrapped phase into 0 <= phase < 1; a non-finite one leaves the LFO at its previous phase.
double wrapLfoPhase (double unwrapped, double previousPhase) noexcept;

// The phase in single precision, kept below 1 where rounding to float would reach it.
float lfoPhaseAsFloat (double phase) noexcept;

// The LFO's output for a shape index already clamped to 0..6, at float phase 0 <= phase < 1.
float lfoShapeValue (int shape, float phase, const LfoState& state) noexcept;

// Holds the previous cycle's random level and draws the new one in -1 <= value < 1 from a 0..1 draw.
void startLfoRandomCycle (LfoState& state, float uniformDraw) noexcept;
