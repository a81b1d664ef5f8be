#pragma once

#include "engine/EngineTypes.h"

#include <juce_dsp/juce_dsp.h>

// The band shaper's pure DSP: the eight saturation curves, the ramped shaper and the automatic gain measurement.
// All single precision; none of them keeps state.

// The curve of a SaturationStyle; any other style passes u through unchanged.
float saturate (int style, float u) noexcept;

// Shapes every sample of every channel in place. Drive, automatic gain and mix each move from current towards
// target across the block; every channel starts again from current, and the band itself is not changed.
void shapeBandBlock (const BandState& band, int style, const juce::dsp::AudioBlock<float>& block) noexcept;

// The gain (0.05 to 4) that brings a test sine, driven by driveGain through the style's curve, back to its own
// RMS level, measured from the standard deviation so that the DC of the asymmetric curves does not count.
float measureAutoGain (int style, float driveGain) noexcept;
