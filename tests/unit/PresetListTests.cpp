/*
 * Checks the factory preset list from getFactoryPresets against fixed tables. It covers the list's
 * identity and size, each row's category, name and setting count, the grouping of categories, the
 * description text, and whether every parameter ID and value is valid in a QuorProcessor's
 * parameter store. It also checks the exact order and values of settings in chosen rows. Rows and
 * settings are addressed by index, so reordering the list, or the settings within a preset, breaks
 * these tests even when the contents stay the same.
 */
#include "core/FactoryPresets.h"
#include "core/QuorProcessor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

namespace
{
// One expected row; settings is compared with the size of the preset's values vector.
struct PresetRow
{
    const char* category;
    const char* name;
    size_t settings;
};

// Category, name and number of settings of every preset, in list order.
const PresetRow presetRows[] {
    { "Start", "Init", 0 },
    { "Drums", "Snare - Tame Hat Bleed", 31 },
    { "Drums", "Snare - Fat & Cracking", 19 },
    { "Drums", "Kick - Thump & Click", 19 },
    { "Drums", "Toms - Bigger Not Boomier", 19 },
    { "Drums", "Overheads - Tame Cymbals", 19 },
    { "Drums", "Drum Bus - Glue", 22 },
    { "Drums", "Drum Bus - Smash", 23 },
    { "Drums", "Drums - Hit Harder (dynamic)", 29 },
    { "Drums", "Room Mics - Crush", 17 },
    { "Bass", "Bass - Warm DI", 14 },
    { "Bass", "Bass - Growl", 19 },
    { "Bass", "Sub Bass - Audible", 15 },
    { "Vocals", "Vocal - Warm & Forward", 19 },
    { "Vocals", "Vocal - Gritty Edge", 14 },
    { "Vocals", "Vocal - De-Harsh", 24 },
    { "Vocals", "Vocal - Lo-Fi Radio", 19 },
    { "Guitars & Keys", "Acoustic - Sheen", 19 },
    { "Guitars & Keys", "Electric - Thicken", 14 },
    { "Guitars & Keys", "Keys - Tape Warmth", 9 },
    { "Guitars & Keys", "Synth - Harmonic Lift", 14 },
    { "Mix Bus & Mastering", "Master - Subtle Glue", 20 },
    { "Mix Bus & Mastering", "Master - Analog Warmth", 20 },
    { "Mix Bus & Mastering", "Master - Tight Low End", 20 },
    { "Mix Bus & Mastering", "Master - Air & Presence", 25 },
    { "Mix Bus & Mastering", "Master - Tame Harsh Top", 20 },
    { "Mix Bus & Mastering", "Mix Bus - Loud & Dense", 25 },
    { "Mix Bus & Mastering", "Master - Kick-Aware Lows (dynamic)", 27 },
    { "Creative", "Pumping Grit (tempo)", 29 },
    { "Creative", "Slow Motion Crossover", 25 },
    { "Creative", "Fold Wobble (tempo)", 21 },
};

// The parameter ID and plain value expected at one position in a preset's values.
struct ExpectedSetting
{
    const char* paramID;
    float value;
};

// Compares expected.size() consecutive settings of actual, starting at index first, by ID and by
// exact float equality. Expected values must therefore be written as the same float the list
// stores, for example 33.333332f rather than 33.3.
void expectSettings (const std::vector<PresetValue>& actual, size_t first, const std::vector<ExpectedSetting>& expected)
{
    // Stops before any out-of-range read, for example when first is values.size() from a failed
    // findSetting. An ASSERT in a void helper returns only from the helper, so the calling test
    // still runs on.
    ASSERT_LE (first + expected.size(), actual.size());

    for (size_t i = 0; i < expected.size(); ++i)
    {
        // Labels any failure in this iteration with the ID being compared.
        SCOPED_TRACE (expected[i].paramID);
        EXPECT_EQ (actual[first + i].paramID, expected[i].paramID);
        EXPECT_EQ (actual[first + i].value, expected[i].value);
    }
}

// Returns the index of the first setting with this ID, or values.size() when there is none. That
// value then fails expectSettings' size assertion instead of matching anything.
size_t findSetting (const std::vector<PresetValue>& values, const juce::String& paramID)
{
    const auto it = std::find_if (values.begin(), values.end(), [&] (const auto& v) { return v.paramID == paramID; });
    return (size_t) std::distance (values.begin(), it);
}

// Substring match, so a fragment such as "env2_" matches every ID that contains it anywhere.
bool namesAny (const FactoryPreset& preset, const juce::String& fragment)
{
    return std::any_of (preset.values.begin(), preset.values.end(),
                        [&] (const auto& v) { return v.paramID.contains (fragment); });
}
} // namespace

// Compares addresses, so every call must return the same object, with one entry per row of
// presetRows.
TEST (FactoryPresetList, IsOneSharedListOf31)
{
    const auto& presets = getFactoryPresets();
    EXPECT_EQ (&presets, &getFactoryPresets());
    EXPECT_EQ (presets.size(), std::size (presetRows));
}

TEST (FactoryPresetList, EveryRowHasItsCategoryNameAndNumberOfSettings)
{
    const auto& presets = getFactoryPresets();
    // ASSERT rather than EXPECT because the loop indexes both arrays with the same i.
    ASSERT_EQ (presets.size(), std::size (presetRows));

    for (size_t i = 0; i < presets.size(); ++i)
    {
        SCOPED_TRACE ("preset " + std::to_string (i));
        EXPECT_EQ (presets[i].category, presetRows[i].category);
        EXPECT_EQ (presets[i].name, presetRows[i].name);
        EXPECT_EQ (presets[i].values.size(), presetRows[i].settings);
    }
}

// For each category, every index must carry that category exactly when it lies inside the
// inclusive range. A category split into two runs, or one leaking over a boundary, therefore
// fails: index 10 must be Bass and must not be Drums.
TEST (FactoryPresetList, CategoriesStandTogetherWithTheirBoundaries)
{
    struct CategoryRange
    {
        const char* category;
        size_t first, last;
    };

    const CategoryRange ranges[] { { "Start", 0, 0 },
                                   { "Drums", 1, 9 },
                                   { "Bass", 10, 12 },
                                   { "Vocals", 13, 16 },
                                   { "Guitars & Keys", 17, 20 },
                                   { "Mix Bus & Mastering", 21, 27 },
                                   { "Creative", 28, 30 } };
    const auto& presets = getFactoryPresets();
    // Fixed at 31 because the last range ends at index 30.
    ASSERT_EQ (presets.size(), 31u);

    for (const auto& range : ranges)
        for (size_t i = 0; i < presets.size(); ++i)
            EXPECT_EQ (presets[i].category == range.category, i >= range.first && i <= range.last)
                << range.category << " at " << i;
}

// Every description must end in a full stop, and no two may be equal; set::insert returns false in
// second for a duplicate. Rows 0, 27 and 1 are then checked word for word.
TEST (FactoryPresetList, DescriptionsAreDistinctSentences)
{
    std::set<juce::String> seen;

    for (const auto& preset : getFactoryPresets())
    {
        EXPECT_TRUE (preset.description.endsWithChar ('.')) << preset.name;
        EXPECT_TRUE (seen.insert (preset.description).second) << preset.name;
    }

    const auto& presets = getFactoryPresets();
    EXPECT_EQ (presets[0].description, "Default settings: three bands of gentle saturation.");
    EXPECT_EQ (presets[27].description,
               "Saturates the low end, but backs the drive off when the kick hits so the low end doesn't flub.");
    EXPECT_EQ (presets[1].description,
               "Thickens the snare body and adds crack, while the top band (above 6 kHz, where hi-hat bleed lives) "
               "sits 12 dB lower between hits and opens up when the snare hits. Env 1 listens to the snare body in "
               "Band 2. If the hats still come through, raise Env 1 Threshold until the Env 1 bar only moves on snare "
               "hits.");
}

// Looks up each setting's ID in a fresh processor's parameter store and checks the value against
// the plain range ends. Any parameter that isn't an AudioParameterFloat must get a whole number,
// since it holds an index.
TEST (FactoryPresetList, EverySettingNamesALayoutParameterAndFitsItsRange)
{
    QuorProcessor processor;

    for (const auto& preset : getFactoryPresets())
    {
        for (const auto& setting : preset.values)
        {
            SCOPED_TRACE ((preset.name + ": " + setting.paramID).toStdString());
            const auto* parameter = processor.parameterStore.getParameter (setting.paramID);
            // ASSERT because the next line dereferences the parameter.
            ASSERT_NE (parameter, nullptr);

            const auto& range = parameter->getNormalisableRange();
            EXPECT_GE (setting.value, range.start);
            EXPECT_LE (setting.value, range.end);

            if (dynamic_cast<const juce::AudioParameterFloat*> (parameter) == nullptr)
            {
                EXPECT_EQ (setting.value, std::round (setting.value)) << "a choice or switch takes a whole index";
            }
        }
    }
}

// All 31 settings of row 1 in order: band count, three crossovers, style, drive, tone, mix and
// level for each of four bands, then envelope follower 1 and modulation slot 1. Order matters
// because loading applies the settings one at a time, in list order.
TEST (FactoryPresetList, RowOneAppendsItsSettingsInOrder)
{
    expectSettings (getFactoryPresets()[1].values, 0,
                    { { "numBands", 3 },
                      { "xover1", 150 },
                      { "xover2", 900 },
                      { "xover3", 6000 },
                      { "b1_style", 2 },
                      { "b1_drive", 0 },
                      { "b1_tone", 0 },
                      { "b1_mix", 0 },
                      { "b1_level", -6 },
                      { "b2_style", 0 },
                      { "b2_drive", 8 },
                      { "b2_tone", 0 },
                      { "b2_mix", 100 },
                      { "b2_level", 0 },
                      { "b3_style", 4 },
                      { "b3_drive", 6 },
                      { "b3_tone", 0 },
                      { "b3_mix", 80 },
                      { "b3_level", 0 },
                      { "b4_style", 2 },
                      { "b4_drive", 0 },
                      { "b4_tone", 0 },
                      { "b4_mix", 0 },
                      { "b4_level", -12 },
                      { "env1_source", 2 },
                      { "env1_attack", 1 },
                      { "env1_release", 120 },
                      { "env1_threshold", -30 },
                      { "mod1_source", 3 },
                      { "mod1_target", 16 },
                      { "mod1_amount", 33.333332f } });
}

// Each listed row starts with the band count and all three crossovers, whatever the band count,
// and the crossover values are stored exactly as given.
TEST (FactoryPresetList, SplitKeepsAllThreeCrossoversAsWritten)
{
    struct SplitCase
    {
        size_t row;
        float numBands, x1, x2, x3;
    };

    // One band still writes every crossover; out-of-order and equal crossovers are kept as they are.
    const SplitCase cases[] { { 19, 0, 120, 1000, 5000 }, { 20, 1, 1500, 1000, 5000 }, { 5, 2, 400, 6000, 5000 },
                              { 17, 2, 200, 5000, 5000 }, { 22, 2, 200, 5000, 5000 },  { 25, 2, 250, 5000, 5000 } };

    // Every case compares positions 0 to 3 of its row.
    for (const auto& c : cases)
    {
        SCOPED_TRACE ("preset " + std::to_string (c.row));
        expectSettings (getFactoryPresets()[c.row].values, 0,
                        { { "numBands", c.numBands }, { "xover1", c.x1 }, { "xover2", c.x2 }, { "xover3", c.x3 } });
    }
}

// Finds where each LFO block starts, then checks the run from there. Rows 28 and 30, with sync 1,
// write shape, rate, sync and division. Row 29, with sync 0, writes only shape, rate and sync.
TEST (FactoryPresetList, FreeLfoWritesThreeSettingsAndSyncedLfoFour)
{
    const auto& presets = getFactoryPresets();

    const auto& pumping = presets[28].values;
    expectSettings (pumping, findSetting (pumping, "lfo1_shape"),
                    { { "lfo1_shape", 2 },
                      { "lfo1_rate", 1 },
                      { "lfo1_sync", 1 },
                      { "lfo1_division", 4 },
                      { "mod1_source", 1 },
                      { "mod1_target", 21 },
                      { "mod1_amount", 8.333333f },
                      { "mod2_source", 1 },
                      { "mod2_target", 5 },
                      { "mod2_amount", 16.666666f } });

    const auto& drift = presets[29].values;
    expectSettings (drift, findSetting (drift, "lfo2_shape"),
                    { { "lfo2_shape", 6 },
                      { "lfo2_rate", 0.15f },
                      { "lfo2_sync", 0 },
                      { "mod1_source", 2 },
                      { "mod1_target", 18 },
                      { "mod1_amount", 15 } });
    // With sync off, no ID containing "division" appears anywhere in row 29.
    EXPECT_FALSE (namesAny (presets[29], "division"));

    const auto& wobble = presets[30].values;
    expectSettings (wobble, findSetting (wobble, "lfo1_shape"),
                    { { "lfo1_shape", 0 },
                      { "lfo1_rate", 1 },
                      { "lfo1_sync", 1 },
                      { "lfo1_division", 7 },
                      { "mod1_source", 1 },
                      { "mod1_target", 5 },
                      { "mod1_amount", 25 } });
}

// Checks the settings from index 19 onward. Row 7 has 23 settings, so 19 to 22 are its last four;
// row 27 has 27, eight from 19; row 8 has 29, ten from 19.
TEST (FactoryPresetList, FurtherOperationsKeepTheirRowOrder)
{
    const auto& presets = getFactoryPresets();

    // Row 7 sets the quality before its gains.
    expectSettings (presets[7].values, 19, { { "quality", 2 }, { "inGain", 0 }, { "mix", 45 }, { "outGain", 0 } });

    // Row 27 sets the quality last, after its envelope and modulation slot.
    expectSettings (presets[27].values, 19,
                    { { "env1_source", 1 },
                      { "env1_attack", 2 },
                      { "env1_release", 150 },
                      { "env1_threshold", -30 },
                      { "mod1_source", 3 },
                      { "mod1_target", 1 },
                      { "mod1_amount", -16.666666f },
                      { "quality", 2 } });

    // Row 8 uses two modulation slots, both with source 3, the same source row 1 gives its slot.
    expectSettings (presets[8].values, 19,
                    { { "env1_source", 0 },
                      { "env1_attack", 1 },
                      { "env1_release", 80 },
                      { "env1_threshold", -30 },
                      { "mod1_source", 3 },
                      { "mod1_target", 5 },
                      { "mod1_amount", 33.333332f },
                      { "mod2_source", 3 },
                      { "mod2_target", 9 },
                      { "mod2_amount", 27.777779f } });
}

// No preset names any ID containing these fragments, so a load leaves those parameters at the
// defaults the reset gives them.
TEST (FactoryPresetList, NoPresetSetsTheSecondFollowerAutoGainSoloOrBypass)
{
    for (const auto& preset : getFactoryPresets())
    {
        SCOPED_TRACE (preset.name);
        EXPECT_FALSE (namesAny (preset, "env2_"));
        EXPECT_FALSE (namesAny (preset, "autoGain"));
        EXPECT_FALSE (namesAny (preset, "_solo"));
        EXPECT_FALSE (namesAny (preset, "_bypass"));
    }
}
