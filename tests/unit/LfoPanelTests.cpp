/*
 * Tests LfoPanel, the editor panel for one LFO: its layout at three widths, controls bound only to
 * its own LFO's parameters, the sync toggle swapping the rate knob and division box only when
 * updateSync runs, the areas it repaints, the preview path for each shape, clamping of
 * out-of-range shape values and the playhead dot drawn from the processor's lfoPhases and
 * lfoValues. The inner-area constants describe the preview at the default 172 x 151 panel so that
 * path points and pixels can be predicted: point k of 96 lies at innerX + innerWidth * k / 96, and
 * a level in -1..1 at midY - innerHeight * level / 2.
 */
#include "EditorTestSupport.h"
#include "RepaintRecorder.h"

#include "editor/LfoPanel.h"
#include "editor/Palette.h"

#include <vector>

namespace
{
// Expected colour of the first panel's controls and playhead dot.
const juce::Colour lfo1Colour{0xFFFF9F43};
// Expected colour of the second panel's controls and playhead dot.
const juce::Colour lfo2Colour{0xFFFFD166};

// At the page's panel size the preview's inner area is (16, 72, 68, 63).
constexpr float innerX = 16.0f;
constexpr float innerWidth = 68.0f;
constexpr float innerTop = 72.0f;
constexpr float innerHeight = 63.0f;
// 72 + 63 / 2 = 103.5, the row for level 0; level 1 maps to row 72 and level -1 to row 135.
constexpr float midY = innerTop + innerHeight / 2.0f;

// The points of a path built from straight lines, in order.
std::vector<juce::Point<float>> pathPoints (const juce::Path& path)
{
    // Only sub-path starts and line ends are collected; curve and close elements are skipped, so
    // this fits paths made of straight lines.
    std::vector<juce::Point<float>> points;
    juce::Path::Iterator it (path);

    while (it.next())
        if (it.elementType == juce::Path::Iterator::startNewSubPath || it.elementType == juce::Path::Iterator::lineTo)
            points.emplace_back (it.x1, it.y1);

    return points;
}

struct LfoPanelTest : public ComponentFixture<LfoPanel>
{
    // Defaults give the first LFO at 172 x 151, the size the inner-area constants assume.
    LfoPanel& makePanel (int index = 0, int width = 172, int height = 151)
    {
        return make (width, height, processor, index);
    }
};

struct PanelLayout
{
    int width;
    juce::Rectangle<int> sync, shape, rate, division, preview;
};

TEST_F (LfoPanelTest, LaysOutItsControlsAndPreviewAtEachWidth)
{
    // At 172 wide with 10 px margins the 66 px rate column starts at 172 - 10 - 66 = 96, and the
    // preview gets 96 - 6 - 10 = 80.
    const PanelLayout layouts[] = {
        {172, {110, 9, 52, 18}, {10, 34, 152, 24}, {96, 64, 66, 79}, {96, 97, 66, 24}, {10, 64, 80, 79}},
        // The rate column takes its 66 px first; the preview gets what is left after the 6 px gap.
        {100, {38, 9, 52, 18}, {10, 34, 80, 24}, {24, 64, 66, 79}, {24, 97, 66, 24}, {10, 64, 8, 79}},
        // Narrower than the column: every slice shrinks to what is left and the preview is empty, not negative.
        {60, {10, 9, 40, 18}, {10, 34, 40, 24}, {10, 64, 40, 79}, {10, 97, 40, 24}, {10, 64, 0, 79}},
    };

    for (const auto& expected : layouts)
    {
        auto& lfo = makePanel (0, expected.width, 151);
        SCOPED_TRACE (expected.width);
        EXPECT_EQ (lfo.syncButton.getBounds(), expected.sync);
        EXPECT_EQ (lfo.shapeBox.getBounds(), expected.shape);
        EXPECT_EQ (lfo.rateKnob.getBounds(), expected.rate);
        EXPECT_EQ (lfo.divisionBox.getBounds(), expected.division);
        EXPECT_EQ (lfo.getPreviewArea(), expected.preview);
    }
}

TEST_F (LfoPanelTest, BuildsItsControlsForItsOwnLfo)
{
    // Index 1 is the second LFO, so every check below expects LFO 2's colour, parameters and
    // defaults.
    auto& lfo = makePanel (1);

    EXPECT_EQ (lfo.syncButton.getButtonText(), "SYNC");
    EXPECT_TRUE (lfo.syncButton.getClickingTogglesState());
    EXPECT_EQ (lfo.syncButton.findColour (juce::TextButton::buttonOnColourId), lfo2Colour);
    EXPECT_EQ (lfo.syncButton.getTooltip(), "Lock the LFO to the song tempo");
    EXPECT_EQ (lfo.rateKnob.slider.findColour (juce::Slider::rotarySliderFillColourId), lfo2Colour);
    EXPECT_EQ (lfo.rateKnob.label.getText(), "RATE");
    // Seven shapes with Drift last, at index 6.
    ASSERT_EQ (lfo.shapeBox.getNumItems(), 7);
    EXPECT_EQ (lfo.shapeBox.getItemText (6), "Drift");
    EXPECT_EQ (lfo.divisionBox.getNumItems(), 13);

    // The second panel's rate knob starts at LFO 2's own default.
    EXPECT_NEAR (lfo.rateKnob.slider.getValue(), plain ("lfo2_rate"), 1.0e-4);

    // The panel's children must have been added in exactly this order.
    expectChildrenInOrder (lfo, {&lfo.shapeBox, &lfo.divisionBox, &lfo.syncButton, &lfo.rateKnob});
}

TEST_F (LfoPanelTest, ControlsMoveTheirParametersAndFollowTheHost)
{
    auto& lfo = makePanel (1);

    // Each box is checked against its lfo2 parameter with two sample values.
    expectBoxFollowsParameter (lfo.shapeBox, "lfo2_shape", lfoSquare, lfoDrift);
    expectBoxFollowsParameter (lfo.divisionBox, "lfo2_division", eighthDotted, fourBars);

    // Synchronous notification so the button's change reaches the parameter before the check.
    lfo.syncButton.setToggleState (true, juce::sendNotificationSync);
    EXPECT_EQ (plain ("lfo2_sync"), 1.0f);
    // A change from the parameter side must be reflected back on the button.
    setPlain ("lfo2_sync", 0.0f);
    EXPECT_FALSE (lfo.syncButton.getToggleState());

    expectSliderFollowsParameter (lfo.rateKnob.slider, "lfo2_rate", 4.0f, 0.5f, 1.0e-3f);

    // LFO 1 is left alone.
    EXPECT_EQ (plain ("lfo1_shape"), (float) lfoSine);
    EXPECT_EQ (plain ("lfo1_sync"), 0.0f);
}

TEST_F (LfoPanelTest, SyncOnAtConstructionShowsTheDivisionBoxWithItsHeading)
{
    // Sync is set before the panel exists, so the constructor alone must pick the division box.
    setPlain ("lfo1_sync", 1.0f);
    auto& lfo = makePanel();

    EXPECT_TRUE (lfo.divisionBox.isVisible());
    EXPECT_FALSE (lfo.rateKnob.isVisible());

    const auto image = paintOwnDrawing (lfo);
    saveTestImage (paintComponent (lfo), "lfo-panel-synced");
    // The region below the rate column where the division heading goes must hold something other
    // than the panel colour.
    EXPECT_TRUE (somethingDrawnIn (image, {96, 81, 66, 14}, Palette::panel)) << "DIVISION heading";
}

TEST_F (LfoPanelTest, SyncSwapsTheRateKnobAndDivisionBoxOnlyWhenUpdated)
{
    auto& lfo = makePanel();
    const juce::Rectangle<int> headingArea (96, 81, 66, 14);
    EXPECT_TRUE (lfo.rateKnob.isVisible());
    EXPECT_FALSE (lfo.divisionBox.isVisible());
    EXPECT_FALSE (somethingDrawnIn (paintOwnDrawing (lfo), headingArea, Palette::panel));

    setPlain ("lfo1_sync", 1.0f);
    // Changing the parameter alone does not swap the controls; only updateSync does.
    EXPECT_TRUE (lfo.rateKnob.isVisible()) << "the swap waits for the next refresh";

    lfo.updateSync();
    EXPECT_FALSE (lfo.rateKnob.isVisible());
    EXPECT_TRUE (lfo.divisionBox.isVisible());
    EXPECT_TRUE (somethingDrawnIn (paintOwnDrawing (lfo), headingArea, Palette::panel));

    setPlain ("lfo1_sync", 0.0f);
    lfo.updateSync();
    EXPECT_TRUE (lfo.rateKnob.isVisible());
    EXPECT_FALSE (lfo.divisionBox.isVisible());
    EXPECT_FALSE (somethingDrawnIn (paintOwnDrawing (lfo), headingArea, Palette::panel));
    saveTestImage (paintComponent (lfo), "lfo-panel-free");
}

TEST_F (LfoPanelTest, UpdateRepaintsThePreviewEveryTimeAndTheWholePanelOnlyOnASwap)
{
    auto& lfo = makePanel();
    const juce::Rectangle<int> whole (0, 0, 172, 151);
    // The preview area (10, 64, 80, 79) grown by 4 px on each side gives (6, 60, 88, 87).
    const juce::Rectangle<int> previewAndMargin (6, 60, 88, 87);

    {
        RepaintRecorder log (lfo);
        lfo.updateSync();
        // With sync unchanged, one call repaints exactly the preview and its margin, nothing else.
        EXPECT_EQ (log.areas(), std::vector<juce::Rectangle<int>>{previewAndMargin});
    }

    setPlain ("lfo1_sync", 1.0f);
    {
        RepaintRecorder log (lfo);
        lfo.updateSync();
        // A change of sync state swaps the controls, so the whole panel is repainted as well as
        // the preview.
        EXPECT_TRUE (log.contains (whole));
        EXPECT_TRUE (log.contains (previewAndMargin));
    }

    {
        RepaintRecorder log (lfo);
        lfo.updateSync();
        EXPECT_FALSE (log.contains (whole)) << "still synced: nothing to swap";
        EXPECT_TRUE (log.contains (previewAndMargin));
    }
}

// One expected point of a preview path: its index 0..96 and its level in -1..1.
struct PreviewPoint
{
    int shape;
    int point;
    float level;
    const char* what;
};

TEST_F (LfoPanelTest, PreviewDrawsTwoCyclesOfEachShape)
{
    auto& lfo = makePanel();

    // 97 points cover two cycles, so one cycle spans 48 points and a quarter cycle 12. A ramp
    // reaches phase 47 / 48 = 94 / 96 at point 47, giving level 2 * 94 / 96 - 1. Random holds
    // -0.7, 0.9 and -0.2 for whole cycles, and drift goes in straight lines through 0.3, -0.7 and
    // 0.9, so the halfway levels are -0.2 and 0.1.
    const PreviewPoint cases[] = {
        {lfoSine, 0, 0.0f, "sine starts at the centre"},
        {lfoSine, 12, 1.0f, "sine peaks a quarter into the first cycle"},
        {lfoSine, 36, -1.0f, "sine troughs three quarters in"},
        {lfoSine, 60, 1.0f, "sine peaks again in the second cycle"},
        {lfoTriangle, 12, 1.0f, "triangle peak"},
        {lfoTriangle, 24, 0.0f, "triangle crosses halfway"},
        {lfoTriangle, 36, -1.0f, "triangle trough"},
        {lfoRampUp, 0, -1.0f, "ramp up starts at the bottom"},
        {lfoRampUp, 47, 2.0f * (94.0f / 96.0f) - 1.0f, "ramp up just before the end of a cycle"},
        {lfoRampUp, 48, -1.0f, "ramp up drops at the second cycle"},
        {lfoRampUp, 95, 2.0f * (94.0f / 96.0f) - 1.0f, "ramp up rises to just under 1"},
        {lfoRampUp, 96, -1.0f, "ramp up's final drop at the right edge"},
        {lfoRampDown, 0, 1.0f, "ramp down starts at the top"},
        {lfoRampDown, 96, 1.0f, "ramp down's final jump"},
        {lfoSquare, 0, 1.0f, "square is high for the first half"},
        {lfoSquare, 23, 1.0f, "square still high"},
        {lfoSquare, 24, -1.0f, "square low for the second half"},
        {lfoSquare, 72, -1.0f, "square low in the second cycle"},
        {lfoSquare, 96, 1.0f, "square's last point is high"},
        {lfoRandom, 0, -0.7f, "random holds its first level"},
        {lfoRandom, 47, -0.7f, "random holds it for the whole cycle"},
        {lfoRandom, 48, 0.9f, "random's second level"},
        {lfoRandom, 96, -0.2f, "random's third level at the last point"},
        {lfoDrift, 0, 0.3f, "drift starts at the first level"},
        {lfoDrift, 24, -0.2f, "drift is halfway to the second level half a cycle in"},
        {lfoDrift, 48, -0.7f, "drift reaches the second level"},
        {lfoDrift, 72, 0.1f, "drift halfway to the third"},
        {lfoDrift, 96, 0.9f, "drift ends at the third level"},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto points = pathPoints (lfo.buildPreviewPath (c.shape));
        // Every shape must give 97 line points, one per 96th of the width plus the closing point.
        ASSERT_EQ (points.size(), 97u);
        const auto& point = points[(size_t) c.point];
        EXPECT_NEAR (point.x, innerX + innerWidth * (float) c.point / 96.0f, 1.0e-3f);
        // The looser y tolerance allows for the float rounding of levels such as 94 / 96.
        EXPECT_NEAR (point.y, midY - innerHeight * c.level / 2.0f, 2.0e-3f);
    }
}

TEST_F (LfoPanelTest, ShapeValuesOutsideTheTableTakeTheNearestShape)
{
    auto& lfo = makePanel();
    // Shape numbers past either end of the table draw the nearest shape: 9 as Drift, -2 as Sine.
    EXPECT_EQ (pathPoints (lfo.buildPreviewPath (9)), pathPoints (lfo.buildPreviewPath (lfoDrift)));
    EXPECT_EQ (pathPoints (lfo.buildPreviewPath (-2)), pathPoints (lfo.buildPreviewPath (lfoSine)));

    // The painted shape comes from the raw value, truncated and clamped.
    auto& raw = *processor.parameterStore.getRawParameterValue ("lfo1_shape");
    // Writes the raw atomic value directly, so values no parameter range allows still reach the
    // painting.
    const auto paintedWithRaw = [&] (float value)
    {
        raw.store (value);
        return paintOwnDrawing (lfo);
    };

    const auto drift = paintedWithRaw (6.0f);
    // 6.7 truncates to 6 and 40 clamps to 6, so both paint exactly like Drift; -3 clamps to 0.
    EXPECT_TRUE (sameImages (paintedWithRaw (6.7f), drift));
    EXPECT_TRUE (sameImages (paintedWithRaw (40.0f), drift));
    EXPECT_TRUE (sameImages (paintedWithRaw (-3.0f), paintedWithRaw (0.0f)));
    // Shows the image comparison can tell two shapes apart, so the equal results above mean
    // something.
    EXPECT_FALSE (sameImages (paintedWithRaw (0.0f), drift));
}

TEST_F (LfoPanelTest, PaintsTheChosenShapeInThePreview)
{
    auto& lfo = makePanel();
    setPlain ("lfo1_shape", (float) lfoSquare);
    const auto image = paintOwnDrawing (lfo);

    // An eighth of the way in, the square sits on the top edge of the inner area, not on the bottom.
    EXPECT_TRUE (somethingDrawnIn (image, {24, 71, 2, 2}, Palette::background));
    EXPECT_FALSE (somethingDrawnIn (image, {24, 133, 2, 3}, Palette::background));
    // Outside the preview well the panel colour is untouched.
    EXPECT_TRUE (pixelIs (image, 50, 148, Palette::panel));
    // Still inside the preview well (10, 64, ...) but outside its inner area, so the well's own
    // colour shows there.
    EXPECT_TRUE (pixelIs (image, 12, 66, Palette::background));
}

struct PlayheadCase
{
    int index;
    float phase, value;
};

TEST_F (LfoPanelTest, PlayheadFollowsItsLfosPhaseAndValueAlongTheFirstCycle)
{
    // Each case sets one LFO's phase and value; index 1 checks that the second panel reads the
    // second slot.
    const PlayheadCase cases[] = {
        {0, 0.5f, 1.0f}, {0, 0.5f, -1.0f}, {0, 0.0f, 0.0f}, {0, 0.99f, 0.3f}, {1, 0.25f, -0.5f},
    };

    for (const auto& c : cases)
    {
        auto& lfo = makePanel (c.index);
        const auto colour = c.index == 0 ? lfo1Colour : lfo2Colour;
        processor.lfoPhases[(size_t) c.index] = c.phase;
        processor.lfoValues[(size_t) c.index] = c.value;
        // The other LFO's dot must not show up in this panel.
        processor.lfoPhases[(size_t) (1 - c.index)] = 0.8f;
        processor.lfoValues[(size_t) (1 - c.index)] = -0.8f;

        const auto image = paintOwnDrawing (lfo);
        // The preview shows two cycles, so the dot sits at half the phase: phase 0.5 and value 1
        // give x = 16 + 17 = 33 and y = 103.5 - 31.5 = 72.
        const auto x = innerX + innerWidth * c.phase / 2.0f;
        const auto y = midY - innerHeight * c.value / 2.0f;
        SCOPED_TRACE (juce::String (c.phase) + ", " + juce::String (c.value));
        EXPECT_TRUE (pixelIs (image, juce::roundToInt (x) - 1, juce::roundToInt (y) - 1, colour, 0));
        // The other LFO's phase 0.8 and value -0.8 would put a dot near (43.2, 128.7); that spot
        // must not carry this panel's colour.
        EXPECT_FALSE (pixelIs (image, juce::roundToInt (innerX + innerWidth * 0.4f) - 1,
                               juce::roundToInt (midY + innerHeight * 0.4f) - 1, colour, 40));
    }
}

TEST_F (LfoPanelTest, SavesEachShapesPreview)
{
    auto& lfo = makePanel();
    processor.lfoPhases[0] = 0.3f;
    processor.lfoValues[0] = 0.5f;

    for (int shape = 0; shape < numLfoShapes; ++shape)
    {
        setPlain ("lfo1_shape", (float) shape);
        // Painted at scale 3, so the inner-area check below multiplies every coordinate by 3.
        const auto image = paintComponent (lfo, 3.0f);
        saveTestImage (image, "lfo-preview-" + juce::String (lfoShapeNames[shape]).removeCharacters (" "));
        // Each shape draws its line somewhere inside the well.
        EXPECT_TRUE (somethingDrawnIn (image, {3 * 16, 3 * 72, 3 * 68, 3 * 63}, Palette::background));
    }
}
} // namespace
