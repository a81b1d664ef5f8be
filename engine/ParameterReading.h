#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <cmath>

// A host can set any normalised value, NaN included, and a float parameter stores it unchanged; one NaN gain or
// cutoff would stay in the filter states for good. The engine reads every float parameter through here, and a
// non-finite value reads as the parameter's default.
inline float finiteParameterValue (const std::atomic<float>& rawValue,
                                   const juce::RangedAudioParameter& parameter) noexcept
{
    const auto value = rawValue.load();

    if (std::isfinite (value))
        return value;

    return parameter.convertFrom0to1 (parameter.getDefaultValue());
}
