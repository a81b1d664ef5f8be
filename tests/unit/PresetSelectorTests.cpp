/*
 * Drives the editor's preset box, previous and next buttons, and message display through
 * EditorWindowFixture, which supplies editor, processor and helpers for restoring state, ticking
 * and clicking. Box item IDs are the preset index plus one, and a selected ID of 0 means nothing
 * is selected. The tests check the menu layout, that picking an item loads the preset and shows
 * its description, that stepping wraps around the list, and that syncing the box from a restored
 * index never loads a preset.
 */
#include "EditorWindowFixture.h"
#include "core/FactoryPresets.h"

using PresetSelector = EditorWindowFixture;

TEST_F (PresetSelector, ListsThePresetsUnderTheirCategoryHeadings)
{
    ASSERT_EQ (editor->presetBox.getNumItems(), 31);

    const auto& presets = getFactoryPresets();

    for (int i = 0; i < 31; ++i)
    {
        EXPECT_EQ (editor->presetBox.getItemId (i), i + 1);
        EXPECT_EQ (editor->presetBox.getItemText (i), presets[(size_t) i].name);
    }

    juce::StringArray headings;
    juce::StringArray itemsUnderStart;

    for (juce::PopupMenu::MenuItemIterator it (*editor->presetBox.getRootMenu()); it.next();)
    {
        const auto& item = it.getItem();

        if (item.isSectionHeader)
            headings.add (item.text);
        else if (headings.size() == 1)
            itemsUnderStart.add (item.text);
    }

    EXPECT_EQ (headings, juce::StringArray ({"Start", "Drums", "Bass", "Vocals", "Guitars & Keys",
                                             "Mix Bus & Mastering", "Creative"}));
    EXPECT_EQ (itemsUnderStart, juce::StringArray ({"Init"}));
}

TEST_F (PresetSelector, ShowsItsPromptWhileNoPresetIsCurrent)
{
    EXPECT_EQ (editor->presetBox.getSelectedId(), 0);
    EXPECT_EQ (editor->presetBox.getTextWhenNothingSelected(), "Choose a preset");
    EXPECT_EQ (editor->previousPresetButton.getTooltip(), "Previous preset");
    EXPECT_EQ (editor->nextPresetButton.getTooltip(), "Next preset");
}

TEST_F (PresetSelector, PickingAPresetLoadsItAndShowsItsMessage)
{
    const auto& glue = getFactoryPresets()[6];
    ASSERT_EQ (glue.name, "Drum Bus - Glue");

    // Item 7 is index 6. The message is the name, a colon and two spaces, then the description.
    editor->presetBox.setSelectedId (7, juce::sendNotificationSync);

    EXPECT_EQ (processor.getCurrentPresetIndex(), 6);
    EXPECT_EQ (editor->presetBox.getSelectedId(), 7);
    EXPECT_EQ (editor->presetBox.getTooltip(), glue.description);
    EXPECT_EQ (editor->display.getMessage(), glue.name + ":  " + glue.description);

    for (const auto& setting : glue.values)
    {
        auto& p = parameter (setting.paramID);
        // Compares with the stored value round-tripped through the parameter's normalised range,
        // so any snapping a load applies is allowed for.
        EXPECT_NEAR (plain (setting.paramID), p.convertFrom0to1 (p.convertTo0to1 (setting.value)), 1.0e-3f)
            << setting.paramID;
    }
}

TEST_F (PresetSelector, PickingTheCurrentPresetDoesNothing)
{
    // A host restores preset 6 as current; before the next tick the box still shows nothing.
    restoreWithPresetIndex ("6");
    setPlain (bandParamID (0, "drive"), 33.0f);

    // The restored index is already 6, so selecting item 7 must not reload: drive keeps 33 and no
    // message is shown.
    editor->presetBox.setSelectedId (7, juce::sendNotificationSync);

    EXPECT_FLOAT_EQ (plain (bandParamID (0, "drive")), 33.0f);
    EXPECT_TRUE (editor->display.getMessage().isEmpty());
}

TEST_F (PresetSelector, InitShowsItsDescriptionAsTheMessage)
{
    editor->applyPreset (0);
    EXPECT_EQ (editor->display.getMessage(), "Init:  Default settings: three bands of gentle saturation.");
}

// Expected current indexes after clicking previous or next from the restored record.
struct StepCase
{
    const char* current; // the preset record a restore leaves, "" for none
    int previous;
    int next;
};

// Each case steps by one from the current index and wraps modulo 31. From none, counted as -1,
// previous gives -2, which wraps to 29, and next gives 0. From 45, 44 wraps to 13 and 46 to 15.
TEST_F (PresetSelector, PreviousAndNextWrapAroundTheList)
{
    const StepCase cases[]{
        {"", 29, 0}, // no current preset counts as -1
        {"0", 30, 1},
        {"30", 29, 0},
        {"45", 13, 15}, // an index past the list steps from itself, wrapped
        // The ends of int step without overflowing: 2147483646 and 2147483648, -2147483649 and -2147483647, wrapped.
        {"2147483647", 0, 2},
        {"-2147483648", 28, 30},
    };

    for (const auto& stepCase : cases)
    {
        for (const auto forward : {false, true})
        {
            SCOPED_TRACE (juce::String (stepCase.current) + (forward ? " >" : " <"));

            // A fresh processor's saved state carries no preset record, which gives the
            // no-current-preset case.
            if (juce::String (stepCase.current).isEmpty())
            {
                QuorProcessor fresh;
                juce::MemoryBlock block;
                fresh.getStateInformation (block);
                processor.setStateInformation (block.getData(), (int) block.getSize());
            }
            else
            {
                restoreWithPresetIndex (stepCase.current);
            }

            clickAtCentre (forward ? editor->nextPresetButton : editor->previousPresetButton);

            const auto expected = forward ? stepCase.next : stepCase.previous;
            EXPECT_EQ (processor.getCurrentPresetIndex(), expected);
            EXPECT_EQ (editor->presetBox.getSelectedId(), expected + 1);
            EXPECT_TRUE (editor->display.getMessage().startsWith (getFactoryPresets()[(size_t) expected].name + ":  "));
        }
    }
}

// Restored indexes outside 0 to 30 must leave nothing selected while the tooltip of preset 3
// stays.
TEST_F (PresetSelector, AnIndexOutsideTheListClearsTheSelectionAndKeepsTheTooltip)
{
    editor->applyPreset (3);
    const auto tooltip = editor->presetBox.getTooltip();

    for (const auto* index : {"31", "45", "-3"})
    {
        SCOPED_TRACE (index);
        // Reapplied each time so the box starts with a selection to clear.
        editor->applyPreset (3);
        restoreWithPresetIndex (index);
        tick();
        EXPECT_EQ (editor->presetBox.getSelectedId(), 0);
        EXPECT_EQ (editor->presetBox.getTooltip(), tooltip);
    }
}

TEST_F (PresetSelector, SyncingTheBoxNeverLoadsAPreset)
{
    int loads = 0;
    // Replaces the box's handler, so any change notification during syncing would be counted as a
    // load.
    editor->presetBox.onChange = [&loads] { ++loads; };

    restoreWithPresetIndex ("12");
    tick();
    restoreWithPresetIndex ("-1");
    tick();

    EXPECT_EQ (loads, 0);
}

// Changing a parameter after a load keeps item 7, index 6, selected after a tick.
TEST_F (PresetSelector, MovingAParameterAfterALoadKeepsThePresetShown)
{
    editor->applyPreset (6);
    setPlain (bandParamID (1, "drive"), 3.0f);
    tick();
    EXPECT_EQ (editor->presetBox.getSelectedId(), 7);
}

// A new editor reads the current index when it is built, so index 20 shows as ID 21 at once,
// without a tick.
TEST_F (PresetSelector, AReopenedEditorShowsTheCurrentPreset)
{
    editor->applyPreset (20);
    editor.reset();
    editor = std::make_unique<QuorEditor> (processor);
    EXPECT_EQ (editor->presetBox.getSelectedId(), 21);
}
