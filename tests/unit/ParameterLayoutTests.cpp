/*
 * Checks the processor's 77 parameters against the ExpectedLayout table, entry by entry: position,
 * ID, name, class, label, version hint, range, default value and flags. It also checks the cached
 * raw-value pointers, the ID builders, the modulation target names, the choice lists and the name
 * tables behind them, the helpers that read choices and switches, and how modulation targets map
 * to parameters. Each test builds its own QuorProcessor, and QuorProcessorTestAccess gives it the
 * processor's private state.
 */
#include "ExpectedLayout.h"
#include "QuorProcessorTestAccess.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

namespace
{
using ExpectedLayout::Kind;

// Maps each Kind to the JUCE class the parameter must have. Linear and logarithmic both need
// AudioParameterFloat, because they differ only in their range mapping, which the layout test
// checks on its own.
bool hasKind (const juce::AudioProcessorParameter& parameter, Kind kind)
{
    switch (kind)
    {
        case Kind::choice:
            return dynamic_cast<const juce::AudioParameterChoice*> (&parameter) != nullptr;
        case Kind::toggle:
            return dynamic_cast<const juce::AudioParameterBool*> (&parameter) != nullptr;
        case Kind::linear:
        case Kind::logarithmic:
            return dynamic_cast<const juce::AudioParameterFloat*> (&parameter) != nullptr;
    }

    // Reached only when kind holds a value that none of the cases lists.
    return false;
}

// A logarithmic range turns the default into a proportion and back in single precision, which can
// move it by a few units in the last place.
float defaultTolerance (const ExpectedLayout::Parameter& expected)
{
    // The tolerance scales with the default: a logarithmic default of 1000 may be off by 0.001.
    // Every other kind must match exactly.
    return expected.kind == Kind::logarithmic ? expected.defaultValue * 1.0e-6f : 0.0f;
}
} // namespace

TEST (ParameterLayout, EveryParameterMatchesTheTable)
{
    QuorProcessor processor;
    const auto& parameters = processor.getParameters();
    // Both counts are asserted first, so indexing parameters by table position below cannot run
    // past either list.
    ASSERT_EQ (parameters.size(), 77);
    ASSERT_EQ (ExpectedLayout::parameters.size(), 77u);
    // Without subgroups, every parameter sits directly in the tree's root.
    EXPECT_TRUE (processor.getParameterTree().getSubgroups (false).isEmpty());

    for (size_t i = 0; i < ExpectedLayout::parameters.size(); ++i)
    {
        const auto& expected = ExpectedLayout::parameters[i];
        SCOPED_TRACE (expected.id);
        // The table must be listed in parameter order, and each position is one-based.
        ASSERT_EQ (expected.position, (int) i + 1);

        auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (parameters[(int) i]);
        // ASSERT stops this case before a failed cast is dereferenced below.
        ASSERT_NE (parameter, nullptr);
        EXPECT_EQ (parameter->paramID, expected.id);
        EXPECT_EQ (parameter->getParameterIndex(), expected.position - 1);
        // Asking for up to 1024 characters gives the full name, so a long name is not shortened
        // before it is compared.
        EXPECT_EQ (parameter->getName (1024), expected.name);
        EXPECT_TRUE (hasKind (*parameter, expected.kind));
        EXPECT_EQ (parameter->getLabel(), expected.label);
        EXPECT_EQ (parameter->getVersionHint(), expected.versionHint);

        const auto& range = parameter->getNormalisableRange();
        EXPECT_EQ (range.start, expected.start);
        EXPECT_EQ (range.end, expected.end);
        EXPECT_FLOAT_EQ (range.interval, expected.interval);
        // With a skew of 1 on every range, a logarithmic mapping cannot come from the skew. It has
        // to come from the range's own conversion, which the midpoint check below exercises.
        EXPECT_EQ (range.skew, 1.0f);
        EXPECT_FALSE (range.symmetricSkew);

        // The middle of a logarithmic range is the geometric mean of its ends, of a linear one the mean.
        const auto middle = expected.kind == Kind::logarithmic ? std::sqrt (expected.start * expected.end)
                                                                : 0.5f * (expected.start + expected.end);
        // For a 20 to 20000 range, the logarithmic middle is sqrt(400000), about 632.5. The
        // tolerance is relative, so a linear range centred on zero must map 0.5 to exactly 0.
        EXPECT_NEAR (range.convertFrom0to1 (0.5f), middle, std::abs (middle) * 1.0e-5f);

        // getDefaultValue is normalised, so it is converted back to the plain value the table
        // holds.
        const auto defaultValue = parameter->convertFrom0to1 (parameter->getDefaultValue());
        EXPECT_NEAR (defaultValue, expected.defaultValue, defaultTolerance (expected));
        // A new processor still holds its defaults, so its current text must read as the default's
        // text.
        EXPECT_EQ (parameter->getCurrentValueAsText(), expected.defaultText);

        EXPECT_TRUE (parameter->isAutomatable());
        EXPECT_FALSE (parameter->isMetaParameter());
        EXPECT_FALSE (parameter->isOrientationInverted());
        EXPECT_EQ (parameter->getCategory(), juce::AudioProcessorParameter::genericParameter);
    }
}

TEST (ParameterLayout, CachedRawValuesAreTheStoresOwnAndReadTheDefaults)
{
    QuorProcessor processor;
    // The pointers come back in parameter order, one for each table entry.
    const auto cached = QuorProcessorTestAccess::cachedRawValues (processor);
    ASSERT_EQ (cached.size(), ExpectedLayout::parameters.size());

    for (size_t i = 0; i < cached.size(); ++i)
    {
        const auto& expected = ExpectedLayout::parameters[i];
        SCOPED_TRACE (expected.id);
        // The pointer must be the store's own atomic, not a copy. The null check comes before
        // load() dereferences it.
        EXPECT_EQ (cached[i], processor.parameterStore.getRawParameterValue (expected.id));
        ASSERT_NE (cached[i], nullptr);
        EXPECT_NEAR (cached[i]->load(), expected.defaultValue, defaultTolerance (expected));
    }
}

TEST (ParameterLayout, AValueSetLikeAHostDoesIsSeenThroughTheCachedPointer)
{
    struct Case
    {
        const char* id;
        float normalised;
        float plain;
    };

    // Each case pairs a normalised value, as a host would send it, with the plain value the cached
    // pointer must then show.
    const Case cases[] {
        { "inGain", 0.75f, 12.0f },      { "numBands", 0.0f, 0.0f },        { "b3_solo", 1.0f, 1.0f },
        { "xover2", 1.0f, 20000.0f },    { "lfo2_division", 1.0f, 12.0f },  { "mod8_amount", 0.25f, -50.0f },
        { "env2_threshold", 0.5f, -30.0f },
    };

    QuorProcessor processor;
    const auto cached = QuorProcessorTestAccess::cachedRawValues (processor);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        // setValueNotifyingHost takes the normalised value, while the store's raw atomic holds the
        // plain one. The test therefore covers the conversion as well as the pointer.
        processor.parameterStore.getParameter (c.id)->setValueNotifyingHost (c.normalised);

        // The index comes from the parameter itself, so the lookup in cached does not depend on
        // the table's order.
        const auto index = processor.parameterStore.getParameter (c.id)->getParameterIndex();
        EXPECT_NEAR (cached[(size_t) index]->load(), c.plain, 1.0e-3f);
    }
}

TEST (ParameterLayout, IdBuildersWriteTheIndexOneBased)
{
    // Builders take a zero-based index and write it one-based: bandParamID (0, "drive") gives
    // "b1_drive". The entry for index 4 shows that no bounds are checked.
    const std::pair<juce::String, const char*> cases[] {
        { ParamIDs::numBands, "numBands" },
        { ParamIDs::quality, "quality" },
        { ParamIDs::autoGain, "autoGain" },
        { ParamIDs::inGain, "inGain" },
        { ParamIDs::outGain, "outGain" },
        { ParamIDs::mix, "mix" },
        { crossoverParamID (0), "xover1" },
        { crossoverParamID (2), "xover3" },
        { bandParamID (0, "drive"), "b1_drive" },
        { bandParamID (3, "bypass"), "b4_bypass" },
        { bandParamID (4, "drive"), "b5_drive" }, // indices are not checked: this names no parameter
        { lfoParamID (1, "division"), "lfo2_division" },
        { envParamID (0, "threshold"), "env1_threshold" },
        { modParamID (7, "amount"), "mod8_amount" },
        { modParamID (9, "source"), "mod10_source" },
    };

    for (const auto& [built, expected] : cases)
        EXPECT_EQ (built, expected);

    QuorProcessor processor;
    // The built ID for a fifth band finds no parameter in the store.
    EXPECT_EQ (processor.parameterStore.getParameter (bandParamID (4, "drive")), nullptr);
}

TEST (ParameterLayout, ModTargetNames)
{
    // Target 0 is None. Targets 1 to 16 run four to a band in the order Drive, Tone, Mix, Level,
    // 17 to 19 are the crossovers, and 20 to 22 are Input, Output and Master Mix. Target 10 is
    // band (10 - 1) / 4 + 1 = 3, slot (10 - 1) % 4 = 1, so Band 3 Tone. Negative values, 23 and
    // the int extremes all give None.
    const std::pair<int, const char*> cases[] {
        { INT_MIN, "None" },         { -1, "None" },           { 0, "None" },
        { 1, "Band 1 Drive" },       { 2, "Band 1 Tone" },     { 3, "Band 1 Mix" },
        { 4, "Band 1 Level" },       { 5, "Band 2 Drive" },    { 10, "Band 3 Tone" },
        { 15, "Band 4 Mix" },        { 16, "Band 4 Level" },   { 17, "Crossover 1" },
        { 18, "Crossover 2" },       { 19, "Crossover 3" },    { 20, "Input" },
        { 21, "Output" },            { 22, "Master Mix" },     { 23, "None" },
        { INT_MAX, "None" },
    };

    for (const auto& [target, name] : cases)
        EXPECT_EQ (modTargetName (target), name) << "target " << target;
}

TEST (ParameterLayout, ChoiceListsHoldTheirTablesInOrder)
{
    // Each list must match in content and order, since a choice's index is its stored value. The
    // mod target list repeats the 23 target names above.
    const std::pair<const char*, juce::StringArray> cases[] {
        { "numBands", { "1 Band", "2 Bands", "3 Bands", "4 Bands" } },
        { "quality", { "Off", "2x", "4x", "8x" } },
        { "b2_style", { "Soft Tube", "Hot Tube", "Tape", "Transformer", "Transistor", "Diode", "Fuzz", "Fold" } },
        { "lfo1_shape", { "Sine", "Triangle", "Ramp Up", "Ramp Down", "Square", "Random", "Drift" } },
        { "lfo2_division",
          { "4 Bars", "2 Bars", "1 Bar", "1/2", "1/4", "1/4 D", "1/4 T", "1/8", "1/8 D", "1/8 T", "1/16", "1/16 T",
            "1/32" } },
        { "env2_source", { "Input", "Band 1", "Band 2", "Band 3", "Band 4" } },
        { "mod3_source", { "Off", "LFO 1", "LFO 2", "Env 1", "Env 2" } },
        { "mod8_target",
          { "None",         "Band 1 Drive", "Band 1 Tone", "Band 1 Mix",   "Band 1 Level", "Band 2 Drive",
            "Band 2 Tone",  "Band 2 Mix",   "Band 2 Level", "Band 3 Drive", "Band 3 Tone",  "Band 3 Mix",
            "Band 3 Level", "Band 4 Drive", "Band 4 Tone", "Band 4 Mix",   "Band 4 Level", "Crossover 1",
            "Crossover 2",  "Crossover 3",  "Input",       "Output",       "Master Mix" } },
    };

    QuorProcessor processor;

    for (const auto& [id, expected] : cases)
    {
        SCOPED_TRACE (id);
        const auto* choice = dynamic_cast<juce::AudioParameterChoice*> (processor.parameterStore.getParameter (id));
        ASSERT_NE (choice, nullptr);
        EXPECT_EQ (choice->choices, expected);
    }
}

TEST (ParameterLayout, TablesAgreeWithTheEnumerationsThatIndexThem)
{
    // Spot-checks each name table at its first entry, its last entry and some middle ones, through
    // the enumerators that index it.
    const std::pair<const char*, const char*> cases[] {
        { styleNames[softTube], "Soft Tube" },       { styleNames[transformer], "Transformer" },
        { styleNames[fold], "Fold" },                { lfoShapeNames[lfoSine], "Sine" },
        { lfoShapeNames[lfoSquare], "Square" },      { lfoShapeNames[lfoDrift], "Drift" },
        { lfoDivisionNames[fourBars], "4 Bars" },    { lfoDivisionNames[quarterDotted], "1/4 D" },
        { lfoDivisionNames[eighthTriplet], "1/8 T" }, { lfoDivisionNames[sixteenthTriplet], "1/16 T" },
        { lfoDivisionNames[thirtySecond], "1/32" },  { envSourceNames[envFromInput], "Input" },
        { envSourceNames[envFromBand4], "Band 4" },  { modSourceNames[modSourceOff], "Off" },
        { modSourceNames[modSourceLfo2], "LFO 2" },  { modSourceNames[modSourceEnv1], "Env 1" },
        { modTargetParamNames[ModTarget::drive], "Drive" }, { modTargetParamNames[ModTarget::level], "Level" },
        { modBandParamSuffixes[ModTarget::tone], "tone" },  { modBandParamSuffixes[ModTarget::mix], "mix" },
    };

    for (const auto& [entry, expected] : cases)
        EXPECT_STREQ (entry, expected);
}

TEST (ParameterLayout, ChoiceReadersTruncateAndClamp)
{
    // Each case is (raw value, last index, expected index). choiceIndex truncates toward zero and
    // clamps to 0..last: 2.99 gives 2, 7.5 with last 7 gives 7, -0.5 gives 0. NaN gives 0 and
    // +infinity gives last.
    const std::tuple<float, int, int> choiceCases[] {
        { 0.0f, 7, 0 },  { 2.0f, 7, 2 },   { 2.99f, 7, 2 },  { 7.0f, 7, 7 },
        { 7.5f, 7, 7 },  { 99.0f, 4, 4 },  { -0.5f, 7, 0 },  { -3.0f, 4, 0 },
        { std::nanf (""), 12, 0 },         { INFINITY, 12, 12 }, { -INFINITY, 12, 0 },
    };

    for (const auto& [raw, last, expected] : choiceCases)
        EXPECT_EQ (choiceIndex (raw, last), expected) << "raw " << raw << " last " << last;

    // A switch is on only strictly above 0.5, so 0.5 itself is off, and so is NaN.
    const std::pair<float, bool> switchCases[] {
        { 0.0f, false }, { 0.5f, false }, { 0.51f, true }, { 1.0f, true }, { std::nanf (""), false },
    };

    for (const auto& [raw, expected] : switchCases)
        EXPECT_EQ (switchIsOn (raw), expected) << "raw " << raw;
}

TEST (ParameterLayout, ModTargetParametersFollowTheTargetNumbering)
{
    // Indexed by target number. Entry 0 is null, because None has no parameter.
    const char* const expectedIDs[ModTarget::count] {
        nullptr,    "b1_drive", "b1_tone", "b1_mix",  "b1_level", "b2_drive", "b2_tone", "b2_mix",
        "b2_level", "b3_drive", "b3_tone", "b3_mix",  "b3_level", "b4_drive", "b4_tone", "b4_mix",
        "b4_level", "xover1",   "xover2",  "xover3",  "inGain",   "outGain",  "mix",
    };

    QuorProcessor processor;
    const auto& targets = QuorProcessorTestAccess::modTargetParameters (processor);

    EXPECT_EQ (targets[0], nullptr);

    for (int t = 1; t < ModTarget::count; ++t)
    {
        SCOPED_TRACE (t);
        ASSERT_NE (targets[(size_t) t], nullptr);
        EXPECT_EQ (targets[(size_t) t]->paramID, expectedIDs[t]);
        // The target's entry must be the very parameter the store holds under that ID, not just
        // one with an equal ID.
        EXPECT_EQ (targets[(size_t) t], processor.parameterStore.getParameter (expectedIDs[t]));
    }
}
