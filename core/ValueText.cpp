/*
 * Turns float parameter values into display text and back, and builds logarithmic ranges for
 * NormalisableRange. The three free log functions are the range's mapping and snapping callbacks,
 * and JUCE calls each of them with the range's start and end. The text functions round through two
 * local helpers, switch precision at fixed thresholds, and ignore the length argument.
 */
#include "core/ValueText.h"

#include <cmath>

// Raises the ratio of the ends to the proportion, so 20 to 20000 at 0.5 gives 1000^0.5 × 20, about
// 632.5. Start and end must both be positive.
float logFrom0To1 (float start, float end, float proportion)
{
    return std::pow (end / start, proportion) * start;
}

// This inverts logFrom0To1: 632.5 in 20 to 20000 gives log(31.62) / log(1000) = 0.5. The value
// must be positive.
float logTo0To1 (float start, float end, float value)
{
    return std::log (value / start) / std::log (end / start);
}

float clampToRange (float start, float end, float value)
{
    // This only clamps and does not snap to an interval, so a value below start becomes start.
    return value < start ? start : juce::jmin (value, end);
}

juce::NormalisableRange<float> logRange (float start, float end)
{
    return { start, end, logFrom0To1, logTo0To1, clampToRange };
}

juce::NormalisableRange<float> crossoverRange()
{
    return logRange (20.0f, 20000.0f);
}

namespace
{
// juce::roundToInt sends an exact half to the even neighbour under the default rounding mode.
juce::String nearest (float value)
{
    return juce::String (juce::roundToInt (value));
}

juce::String fixed (float value, int decimals)
{
    return juce::String ((double) value, decimals);
}
} // namespace

juce::String signedDecibelsToText (float value, int)
{
    // Anything within ±0.05 is shown as an unsigned zero, so a value that rounds to zero never
    // prints a sign.
    if (std::abs (value) < 0.05f)
        return "0.0 dB";

    // Only positives get an added plus; a negative such as -6 keeps its own minus, giving "-6.0
    // dB".
    return (value > 0.0f ? "+" : "") + fixed (value, 1) + " dB";
}

juce::String percentToText (float value, int)
{
    return nearest (value) + "%";
}

juce::String frequencyToText (float value, int)
{
    if (value < 1000.0f)
        return nearest (value) + " Hz";

    // Precision drops as the number grows: 2500 gives "2.50 kHz" and 12000 gives "12.0 kHz".
    return fixed (value / 1000.0f, value < 10000.0f ? 2 : 1) + " kHz";
}

juce::String toneToText (float value, int)
{
    const auto rounded = juce::roundToInt (value);

    if (rounded == 0)
        return "Flat";

    // The sign picks the word and the size is shown without a sign, so -3 gives "Dark 3".
    return rounded > 0 ? "Bright " + juce::String (rounded) : "Dark " + juce::String (-rounded);
}

juce::String rateToText (float value, int)
{
    // For example, 2.5 gives "2.50 Hz" and 12 gives "12.0 Hz".
    return fixed (value, value < 10.0f ? 2 : 1) + " Hz";
}

juce::String millisecondsToText (float value, int)
{
    return (value < 10.0f ? fixed (value, 1) : nearest (value)) + " ms";
}

juce::String decibelsToText (float value, int)
{
    return fixed (value, 1) + " dB";
}

juce::String signedPercentToText (float value, int)
{
    const auto rounded = juce::roundToInt (value);
    // Zero gets no sign, giving "0%", and negatives carry their own minus.
    return (rounded > 0 ? "+" : "") + juce::String (rounded) + "%";
}

float textToFrequency (const juce::String& text)
{
    // The leading number is read, and a k anywhere in the text multiplies it, so "2.5k" and "2.5
    // kHz" both give 2500.
    const auto number = (float) text.getDoubleValue();
    return text.containsAnyOf ("kK") ? number * 1000.0f : number;
}

juce::StringArray choicesFromTable (const char* const* table, int count)
{
    // The table must hold at least count strings.
    juce::StringArray choices;

    for (int i = 0; i < count; ++i)
        choices.add (juce::String (table[i]));

    return choices;
}
