/*
 * Checks the functions that turn plain values into display text, how the processor's parameters
 * use them and read typed text, and the logarithmic ranges behind them. Table-driven cases call
 * each text function directly. Real parameters of a QuorProcessor then show that the same texts
 * come out at any requested length, that typed frequencies take a kilo suffix and are clamped, and
 * that plain and normalised values map through a logarithm. A last test builds choice lists from a
 * string table.
 */
#include "core/QuorProcessor.h"
#include "core/ValueText.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using TextFunction = juce::String (*) (float, int);

// One call with its expected text; functionName labels a failure.
struct TextCase
{
    TextFunction function;
    const char* functionName;
    float value;
    const char* expected;
};

// #function turns the function's name into its label, so a case never repeats the name.
#define TEXT_CASE(function, value, expected) TextCase { function, #function, value, expected }

// Log-range positions are single-precision logarithms and powers: a few units in the last place.
constexpr float relativeTolerance = 2.0e-6f;
} // namespace

TEST (ValueText, EveryFunctionGivesTheExpectedText)
{
    // Signed decibels show one decimal and a sign, but a value that rounds to 0.0 gets no sign.
    // Percentages round to whole numbers, halves to the even neighbour. Frequencies show whole
    // hertz below 1000, two kHz decimals below 10000 and one from there up. The unit is chosen
    // before rounding, so 999.5 gives 1000 Hz.
    const TextCase cases[] {
        // Tone shows Flat when the magnitude rounds to 0, otherwise Bright or Dark with the
        // rounded magnitude. Rates drop from two decimals to one at 10, and milliseconds from one
        // to none, again judged before rounding. decibelsToText keeps the minus on -0.0. Signed
        // percentages get a sign only when the rounded value is not 0.
        TEXT_CASE (signedDecibelsToText, 3.0f, "+3.0 dB"),
        TEXT_CASE (signedDecibelsToText, -6.0f, "-6.0 dB"),
        TEXT_CASE (signedDecibelsToText, 0.0f, "0.0 dB"),
        TEXT_CASE (signedDecibelsToText, -0.0f, "0.0 dB"),
        TEXT_CASE (signedDecibelsToText, 0.04f, "0.0 dB"),
        TEXT_CASE (signedDecibelsToText, -0.04f, "0.0 dB"),
        TEXT_CASE (signedDecibelsToText, 0.049f, "0.0 dB"),
        TEXT_CASE (signedDecibelsToText, 0.05f, "+0.1 dB"),
        TEXT_CASE (signedDecibelsToText, -0.06f, "-0.1 dB"),
        TEXT_CASE (signedDecibelsToText, 24.0f, "+24.0 dB"),
        TEXT_CASE (signedDecibelsToText, -24.0f, "-24.0 dB"),
        TEXT_CASE (signedDecibelsToText, 12.5f, "+12.5 dB"),

        TEXT_CASE (percentToText, 100.0f, "100%"),
        TEXT_CASE (percentToText, 0.0f, "0%"),
        TEXT_CASE (percentToText, 37.5f, "38%"), // halfway values go to the even neighbour
        TEXT_CASE (percentToText, 36.5f, "36%"),
        TEXT_CASE (percentToText, 0.5f, "0%"),
        TEXT_CASE (percentToText, 1.5f, "2%"),
        TEXT_CASE (percentToText, 99.99f, "100%"),

        TEXT_CASE (frequencyToText, 20.0f, "20 Hz"),
        TEXT_CASE (frequencyToText, 120.0f, "120 Hz"),
        TEXT_CASE (frequencyToText, 120.5f, "120 Hz"),
        TEXT_CASE (frequencyToText, 121.5f, "122 Hz"),
        TEXT_CASE (frequencyToText, 999.4f, "999 Hz"),
        TEXT_CASE (frequencyToText, 999.5f, "1000 Hz"), // rounds up but stays below the kHz switch
        TEXT_CASE (frequencyToText, 999.7f, "1000 Hz"),
        TEXT_CASE (frequencyToText, 1000.0f, "1.00 kHz"),
        TEXT_CASE (frequencyToText, 1500.0f, "1.50 kHz"),
        TEXT_CASE (frequencyToText, 1004.0f, "1.00 kHz"),
        TEXT_CASE (frequencyToText, 9994.0f, "9.99 kHz"),
        TEXT_CASE (frequencyToText, 9996.0f, "10.00 kHz"), // two places below 10 kHz even when it rounds up
        TEXT_CASE (frequencyToText, 9999.0f, "10.00 kHz"),
        TEXT_CASE (frequencyToText, 10000.0f, "10.0 kHz"),
        TEXT_CASE (frequencyToText, 12000.0f, "12.0 kHz"),
        TEXT_CASE (frequencyToText, 20000.0f, "20.0 kHz"),

        TEXT_CASE (toneToText, 0.0f, "Flat"),
        TEXT_CASE (toneToText, 25.0f, "Bright 25"),
        TEXT_CASE (toneToText, -40.0f, "Dark 40"),
        TEXT_CASE (toneToText, 0.4f, "Flat"),
        TEXT_CASE (toneToText, 0.5f, "Flat"),
        TEXT_CASE (toneToText, -0.5f, "Flat"),
        TEXT_CASE (toneToText, -0.51f, "Dark 1"),
        TEXT_CASE (toneToText, 2.5f, "Bright 2"),
        TEXT_CASE (toneToText, 3.5f, "Bright 4"),
        TEXT_CASE (toneToText, -1.5f, "Dark 2"),
        TEXT_CASE (toneToText, 100.0f, "Bright 100"),
        TEXT_CASE (toneToText, -100.0f, "Dark 100"),

        TEXT_CASE (rateToText, 0.02f, "0.02 Hz"),
        TEXT_CASE (rateToText, 0.25f, "0.25 Hz"),
        TEXT_CASE (rateToText, 1.0f, "1.00 Hz"),
        TEXT_CASE (rateToText, 9.994f, "9.99 Hz"),
        TEXT_CASE (rateToText, 9.996f, "10.00 Hz"),
        TEXT_CASE (rateToText, 10.0f, "10.0 Hz"),
        TEXT_CASE (rateToText, 12.34f, "12.3 Hz"),
        TEXT_CASE (rateToText, 20.0f, "20.0 Hz"),

        TEXT_CASE (millisecondsToText, 0.1f, "0.1 ms"),
        TEXT_CASE (millisecondsToText, 9.94f, "9.9 ms"),
        TEXT_CASE (millisecondsToText, 9.96f, "10.0 ms"),
        TEXT_CASE (millisecondsToText, 10.0f, "10 ms"),
        TEXT_CASE (millisecondsToText, 10.5f, "10 ms"),
        TEXT_CASE (millisecondsToText, 11.5f, "12 ms"),
        TEXT_CASE (millisecondsToText, 150.0f, "150 ms"),
        TEXT_CASE (millisecondsToText, 3000.0f, "3000 ms"),

        TEXT_CASE (decibelsToText, -30.0f, "-30.0 dB"),
        TEXT_CASE (decibelsToText, 0.0f, "0.0 dB"),
        TEXT_CASE (decibelsToText, -60.0f, "-60.0 dB"),
        TEXT_CASE (decibelsToText, -12.34f, "-12.3 dB"),
        TEXT_CASE (decibelsToText, 3.0f, "3.0 dB"),
        TEXT_CASE (decibelsToText, -0.04f, "-0.0 dB"), // no dead zone here

        TEXT_CASE (signedPercentToText, 0.0f, "0%"),
        TEXT_CASE (signedPercentToText, 33.333332f, "+33%"),
        TEXT_CASE (signedPercentToText, -16.666666f, "-17%"),
        TEXT_CASE (signedPercentToText, 0.4f, "0%"),
        TEXT_CASE (signedPercentToText, -0.4f, "0%"),
        TEXT_CASE (signedPercentToText, 0.5f, "0%"),
        TEXT_CASE (signedPercentToText, 1.5f, "+2%"),
        TEXT_CASE (signedPercentToText, -2.5f, "-2%"),
        TEXT_CASE (signedPercentToText, 100.0f, "+100%"),
        TEXT_CASE (signedPercentToText, -100.0f, "-100%"),
    };

    // Each function gets a maximum length of 1024, far above any expected text.
    for (const auto& c : cases)
        EXPECT_EQ (c.function (c.value, 1024), c.expected) << c.functionName << " (" << c.value << ")";
}

TEST (ValueText, ParametersGiveTheWholeTextWhateverLengthIsAskedFor)
{
    struct Case
    {
        const char* id;
        float plainValue;
        int maximumLength;
        const char* expected;
    };

    // Lengths of 1 to 4 are shorter than the texts, yet each comes back whole. The cases also tie
    // parameters to text functions, e.g. b1_level shares the signed-decibel dead zone and
    // env1_threshold the plain decibel text.
    const Case cases[] {
        { "inGain", 12.5f, 4, "+12.5 dB" },    { "b1_level", -0.04f, 4, "0.0 dB" },
        { "b1_level", -0.06f, 4, "-0.1 dB" },  { "mod1_amount", -0.4f, 2, "0%" },
        { "mod2_amount", 33.3f, 1, "+33%" },   { "xover1", 999.7f, 4, "1000 Hz" },
        { "xover3", 9999.0f, 3, "10.00 kHz" }, { "env1_attack", 9.96f, 4, "10.0 ms" },
        { "env2_release", 3000.0f, 2, "3000 ms" }, { "lfo1_rate", 0.02f, 4, "0.02 Hz" },
        { "b4_tone", -100.0f, 4, "Dark 100" }, { "env1_threshold", -60.0f, 4, "-60.0 dB" },
        { "mix", 36.5f, 2, "36%" },
    };

    QuorProcessor processor;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        auto* parameter = processor.parameterStore.getParameter (c.id);
        ASSERT_NE (parameter, nullptr);
        // The plain value goes through the parameter's own range to a normalised value, which is
        // what getText takes.
        EXPECT_EQ (parameter->getText (parameter->convertTo0to1 (c.plainValue), c.maximumLength), c.expected);
    }
}

TEST (ValueText, TypedFrequenciesReadKiloAnywhereAndTheCrossoverClampsThem)
{
    struct Case
    {
        const char* text;
        float frequency; // textToFrequency
        float crossover; // the plain value a crossover takes from the text
    };

    // A k in either case after the number multiplies by 1000, and reading stops there, so 2k5
    // gives 2000. Leading blanks, a minus sign and an exponent are read, and text with no number
    // reads as 0.
    const Case cases[] {
        { "1.5k", 1500.0f, 1500.0f },    { "1.5 kHz", 1500.0f, 1500.0f }, { "1.5K", 1500.0f, 1500.0f },
        { "250", 250.0f, 250.0f },       { "250 Hz", 250.0f, 250.0f },    { "  3k", 3000.0f, 3000.0f },
        { "2k5", 2000.0f, 2000.0f },     { "abc", 0.0f, 20.0f },          { "k", 0.0f, 20.0f },
        { "", 0.0f, 20.0f },             { "-5", -5.0f, 20.0f },          { "30k", 30000.0f, 20000.0f },
        { "1e3", 1000.0f, 1000.0f },
    };

    QuorProcessor processor;
    // xover2 is a crossover, whose range runs from 20 Hz to 20 kHz, as the clamped cases show.
    auto* crossover = processor.parameterStore.getParameter ("xover2");

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        EXPECT_EQ (textToFrequency (c.text), c.frequency);
        // getValueForText gives a normalised value, turned back into hertz so that clamping shows:
        // 0 and -5 become 20, 30k becomes 20000.
        const auto plain = crossover->convertFrom0to1 (crossover->getValueForText (c.text));
        EXPECT_NEAR (plain, c.crossover, c.crossover * relativeTolerance);
    }

    // Other float parameters read typed text with the framework's own number reading.
    auto* gain = processor.parameterStore.getParameter ("inGain");
    EXPECT_FLOAT_EQ (gain->convertFrom0to1 (gain->getValueForText ("-6 dB")), -6.0f);
    // On a gain parameter the k is not read, so 1k gives 1.
    EXPECT_FLOAT_EQ (gain->convertFrom0to1 (gain->getValueForText ("1k")), 1.0f); // no kilo here
}

TEST (ValueText, LogRangesMapEqualStepsToEqualRatios)
{
    struct Case
    {
        const char* name;
        juce::NormalisableRange<float> range;
        float proportion;
        float value;
    };

    // Natural logarithm computed in double and rounded to float, for building expected
    // proportions.
    const auto ln = [] (double x) { return (float) std::log (x); };

    // A log range gives start × (end / start)^proportion. The crossover's ratio is 1000, so its
    // middle is about 632 Hz, and 1000 Hz sits at ln 50 / ln 1000, about 0.566, since 1000 / 20 =
    // 50. The attack's ratio is 5000, so 10 ms is at ln 100 / ln 5000.
    const Case cases[] {
        { "crossover start", crossoverRange(), 0.0f, 20.0f },
        { "crossover end", crossoverRange(), 1.0f, 20000.0f },
        { "crossover middle", crossoverRange(), 0.5f, std::sqrt (20.0f * 20000.0f) },
        { "crossover quarter", crossoverRange(), 0.25f, 20.0f * std::pow (1000.0f, 0.25f) },
        { "crossover three quarters", crossoverRange(), 0.75f, 20.0f * std::pow (1000.0f, 0.75f) },
        { "crossover 1 kHz", crossoverRange(), ln (50.0) / ln (1000.0), 1000.0f },
        { "rate middle", logRange (0.02f, 20.0f), 0.5f, std::sqrt (0.4f) },
        { "rate 1 Hz", logRange (0.02f, 20.0f), ln (50.0) / ln (1000.0), 1.0f },
        { "attack 10 ms", logRange (0.1f, 500.0f), ln (100.0) / ln (5000.0), 10.0f },
        { "release 150 ms", logRange (5.0f, 3000.0f), ln (30.0) / ln (600.0), 150.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Both directions are checked; the inverse uses an absolute tolerance, since proportions
        // lie between 0 and 1.
        EXPECT_NEAR (c.range.convertFrom0to1 (c.proportion), c.value, c.value * relativeTolerance);
        EXPECT_NEAR (c.range.convertTo0to1 (c.value), c.proportion, relativeTolerance);
    }

    const auto range = crossoverRange();

    // Each quarter step multiplies the crossover by the same factor, 1000^0.25, about 5.62; the
    // tolerance is ten times looser because two converted values are divided.
    for (auto quarter : { 0.0f, 0.25f, 0.5f })
        EXPECT_NEAR (range.convertFrom0to1 (quarter + 0.25f) / range.convertFrom0to1 (quarter),
                     std::pow (1000.0f, 0.25f), relativeTolerance * 10.0f);
}

TEST (ValueText, LogRangesClampWhatLiesOutside)
{
    const auto range = crossoverRange();

    // snapToLegalValue clamps to 20 and 20000, and leaves a value inside untouched because the
    // range has no interval.
    EXPECT_EQ (range.snapToLegalValue (10.0f), 20.0f);
    EXPECT_EQ (range.snapToLegalValue (30000.0f), 20000.0f);
    EXPECT_EQ (range.snapToLegalValue (-1.0f), 20.0f);
    EXPECT_EQ (range.snapToLegalValue (437.3f), 437.3f); // no steps inside the range
    // The conversions clamp too: above the end gives 1, and below 0 gives the start.
    EXPECT_EQ (range.convertTo0to1 (30000.0f), 1.0f);
    EXPECT_EQ (range.convertFrom0to1 (-0.5f), 20.0f);
    EXPECT_NEAR (range.convertFrom0to1 (1.5f), 20000.0f, 20000.0f * relativeTolerance);

    // Below the start the logarithm is negative, or undefined at 0 and below: a parameter snaps first.
    QuorProcessor processor;
    auto* crossover = processor.parameterStore.getParameter ("xover1");
    auto* attack = processor.parameterStore.getParameter ("env1_attack");
    // Values below the start, 0 and negatives included, all give 0, and for the attack a billion
    // milliseconds gives 1.
    EXPECT_EQ (crossover->convertTo0to1 (10.0f), 0.0f);
    EXPECT_EQ (crossover->convertTo0to1 (0.0f), 0.0f);
    EXPECT_EQ (crossover->convertTo0to1 (-100.0f), 0.0f);
    EXPECT_EQ (attack->convertTo0to1 (0.01f), 0.0f);
    EXPECT_EQ (attack->convertTo0to1 (1.0e9f), 1.0f);
}

TEST (ValueText, ChoicesFromTableKeepTheTableOrder)
{
    const char* const table[] { "Off", "2x", "4x", "8x" };

    // Takes the first count entries in table order; a count of 0 gives an empty list.
    EXPECT_EQ (choicesFromTable (table, 4), juce::StringArray ({ "Off", "2x", "4x", "8x" }));
    EXPECT_EQ (choicesFromTable (table, 2), juce::StringArray ({ "Off", "2x" }));
    EXPECT_TRUE (choicesFromTable (table, 0).isEmpty());
}
