#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// Logarithmic ranges: equal proportions are equal ratios, so the middle is the geometric mean of the ends.
juce::NormalisableRange<float> crossoverRange();
juce::NormalisableRange<float> logRange (float start, float end);

float logFrom0To1 (float start, float end, float proportion);
float logTo0To1 (float start, float end, float value);
float clampToRange (float start, float end, float value);

// Value-to-text functions of the float parameters; the length limit is ignored so a host always gets the whole text.
juce::String signedDecibelsToText (float value, int maximumStringLength);
juce::String percentToText (float value, int maximumStringLength);
juce::String frequencyToText (float value, int maximumStringLength);
juce::String toneToText (float value, int maximumStringLength);
juce::String rateToText (float value, int maximumStringLength);
juce::String millisecondsToText (float value, int maximumStringLength);
juce::String decibelsToText (float value, int maximumStringLength);
juce::String signedPercentToText (float value, int maximumStringLength);

float textToFrequency (const juce::String& text);

juce::StringArray choicesFromTable (const char* const* table, int count);
