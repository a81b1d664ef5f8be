/*
 * Checks one row of the modulation matrix: where its source box, target box and amount slider sit
 * at each width, how each control is tied to its slot's parameters, and how the row's colour and
 * dimming follow the source parameter. Setting the source parameter alone leaves the row's colour
 * as it was; the colour tests therefore set the parameter, call updateSourceColour, and watch the
 * repaints through RepaintRecorder. Painting is checked at fixed pixel coordinates, so a layout
 * change moves those expectations too.
 */
#include "EditorTestSupport.h"
#include "MouseEvents.h"
#include "RepaintRecorder.h"

#include "editor/MatrixRow.h"
#include "editor/Palette.h"

namespace
{
// Components keep their alpha in eight bits.
constexpr float dimTolerance = 1.0f / 255.0f;

struct MatrixRowTest : public ComponentFixture<MatrixRow>
{
    // The slot index counts from zero and the parameter IDs from one: the default slot 2 drives
    // the mod3_* parameters, and slot 4 drives mod5_*.
    MatrixRow& makeRow (int slot = 2, int width = 462, int height = 31)
    {
        return make (width, height, processor, slot);
    }
};

struct RowLayout
{
    int width;
    juce::Rectangle<int> source, target, amount;
};

TEST_F (MatrixRowTest, LaysOutSourceTargetAndAmountAtEachWidth)
{
    // At 462 px the controls leave 24 px on the left for the slot number and colour bar, with 6 px
    // gaps: source 24..106, target 112..368, amount 374..462. At 206 px the target gets 206 - 24 -
    // 82 - 6 - 6 - 88 = 0. Each control is inset 2 px top and bottom, so a 31 px row gives it 27.
    const RowLayout layouts[] = {
        {462, {24, 2, 82, 27}, {112, 2, 256, 27}, {374, 2, 88, 27}},
        {206, {24, 2, 82, 27}, {112, 2, 0, 27}, {118, 2, 88, 27}},
        // Too narrow for all three: the target box closes and the amount bar keeps the right 88 px.
        {150, {24, 2, 82, 27}, {112, 2, 0, 27}, {62, 2, 88, 27}},
    };

    for (const auto& expected : layouts)
    {
        auto& r = makeRow (2, expected.width);
        SCOPED_TRACE (expected.width);
        EXPECT_EQ (r.sourceBox.getBounds(), expected.source);
        EXPECT_EQ (r.targetBox.getBounds(), expected.target);
        EXPECT_EQ (r.amountSlider.getBounds(), expected.amount);
    }

    // A 3 px row leaves 3 - 4 = -1 for the controls, which is clamped to 0.
    auto& flat = makeRow (2, 462, 3);
    EXPECT_EQ (flat.amountSlider.getBounds(), juce::Rectangle<int> (374, 2, 88, 0)) << "heights never go negative";
}

TEST_F (MatrixRowTest, BuildsItsControlsForItsSlot)
{
    auto& r = makeRow (7);

    // The source box holds five entries, and the target box holds one entry for each ModTarget,
    // with None first.
    ASSERT_EQ (r.sourceBox.getNumItems(), 5);
    EXPECT_EQ (r.sourceBox.getItemText (1), "LFO 1");
    ASSERT_EQ (r.targetBox.getNumItems(), ModTarget::count);
    EXPECT_EQ (r.targetBox.getItemText (0), "None");
    EXPECT_EQ (r.amountSlider.getSliderStyle(), juce::Slider::LinearHorizontal);
    EXPECT_EQ (r.amountSlider.getTextBoxPosition(), juce::Slider::NoTextBox);
    // Snapping is off, so a plain click does not move the amount; the click-and-drag test below
    // depends on this.
    EXPECT_FALSE (r.amountSlider.getSliderSnapsToMousePosition());
    EXPECT_EQ (r.amountSlider.getMinimum(), -100.0);
    EXPECT_EQ (r.amountSlider.getMaximum(), 100.0);
    EXPECT_EQ (r.amountSlider.getTooltip(), "Drag to set how far this source moves the target. Double-click to reset.");

    expectChildrenInOrder (r, {&r.sourceBox, &r.targetBox, &r.amountSlider});
}

TEST_F (MatrixRowTest, ControlsMoveTheirParametersAndFollowTheHost)
{
    auto& r = makeRow (4);

    // Each control must write its own parameter and also take up a value that is set from outside.
    expectBoxFollowsParameter (r.sourceBox, "mod5_source", modSourceEnv2, modSourceLfo1);
    expectBoxFollowsParameter (r.targetBox, "mod5_target", ModTarget::crossover (1), ModTarget::masterMix);
    expectSliderFollowsParameter (r.amountSlider, "mod5_amount", -42.5f, 33.0f, 1.0e-3f);
    // The amount text carries an explicit sign and a percent sign.
    EXPECT_EQ (r.amountSlider.getTextFromValue (r.amountSlider.getValue()), "+33%");

    // An untouched slot's source reads as off, which is why a new row starts dimmed.
    EXPECT_EQ (plain ("mod1_source"), (float) modSourceOff);
}

TEST_F (MatrixRowTest, NewRowIsDimmedWithTheOffColour)
{
    auto& r = makeRow();

    EXPECT_EQ (r.getCurrentColour(), Palette::textDim);
    EXPECT_EQ (r.amountSlider.findColour (juce::Slider::trackColourId), Palette::textDim);
    // Only the target box and the amount slider fade to 0.45; the source box stays fully opaque.
    EXPECT_NEAR (r.targetBox.getAlpha(), 0.45f, dimTolerance);
    EXPECT_NEAR (r.amountSlider.getAlpha(), 0.45f, dimTolerance);
    EXPECT_FLOAT_EQ (r.sourceBox.getAlpha(), 1.0f);
    EXPECT_TRUE (r.targetBox.isEnabled() && r.amountSlider.isEnabled()) << "dimmed controls still work";
}

struct SourceCase
{
    ModSource source;
    juce::uint32 colour;
    float alpha;
};

TEST_F (MatrixRowTest, SourceColoursTheRowAndOffDimsIt)
{
    auto& r = makeRow();
    // Each case has a different colour from the one before it, and the list returns to off twice,
    // so the not-yet-updated check below always has a change to catch.
    const SourceCase cases[] = {
        {modSourceLfo1, 0xFFFF9F43, 1.0f}, {modSourceOff, 0xFF7D8896, 0.45f}, {modSourceLfo2, 0xFFFFD166, 1.0f},
        {modSourceEnv1, 0xFFA3E635, 1.0f}, {modSourceEnv2, 0xFF7DD3FC, 1.0f}, {modSourceOff, 0xFF7D8896, 0.45f},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (modSourceNames[c.source]);
        setPlain ("mod3_source", (float) c.source);
        const auto before = r.getCurrentColour();
        // The parameter has changed, but the row has not recoloured yet; only updateSourceColour
        // does that.
        EXPECT_NE (before, juce::Colour (c.colour)) << "the row waits for its update";

        RepaintRecorder log (r);
        r.updateSourceColour();
        EXPECT_EQ (r.getCurrentColour(), juce::Colour (c.colour));
        EXPECT_EQ (r.amountSlider.findColour (juce::Slider::trackColourId), juce::Colour (c.colour));
        EXPECT_NEAR (r.targetBox.getAlpha(), c.alpha, dimTolerance);
        EXPECT_NEAR (r.amountSlider.getAlpha(), c.alpha, dimTolerance);
        EXPECT_FLOAT_EQ (r.sourceBox.getAlpha(), 1.0f);
        // A colour change repaints the whole row, not just the bar.
        EXPECT_TRUE (log.contains (r.getLocalBounds()));

        // The row is painted without its children, so the pixel at x 1, y 15 belongs to the row's
        // own colour bar.
        const auto image = paintOwnDrawing (r);
        EXPECT_TRUE (pixelIs (image, 1, 15, juce::Colour (c.colour))) << "the colour bar";
    }
}

TEST_F (MatrixRowTest, UnchangedSourceRepaintsNothing)
{
    auto& r = makeRow();
    setPlain ("mod3_source", (float) modSourceEnv1);
    r.updateSourceColour();

    // An update with an unchanged source must request no repaint.
    RepaintRecorder log (r);
    r.updateSourceColour();
    setPlain ("mod3_amount", 50.0f); // the slider repaints itself; the row does not
    // Clearing drops whatever the amount change logged, so only the third update is judged.
    log.clear();
    r.updateSourceColour();
    EXPECT_TRUE (log.areas().empty());
}

TEST_F (MatrixRowTest, ReadsTheSourceParameterNotTheBox)
{
    auto& r = makeRow();
    // Combo box IDs start at 1, so LFO 2's ID is its source index plus one. No notification is
    // sent, so mod3_source stays at off.
    r.sourceBox.setSelectedId (modSourceLfo2 + 1, juce::dontSendNotification);
    r.updateSourceColour();
    EXPECT_EQ (r.getCurrentColour(), Palette::textDim);
}

TEST_F (MatrixRowTest, DoubleClickOrAltClickResetsTheAmount)
{
    auto& r = makeRow();
    auto& slider = r.amountSlider;
    // Roughly the centre of the 88 x 27 slider.
    const juce::Point<float> middle (44.0f, 13.0f);

    setPlain ("mod3_amount", 60.0f);
    // A double-click (click count 2) resets a positive amount to 0, and an alt-click below resets
    // a negative one.
    slider.mouseDoubleClick (mouseEventAt (slider, middle, {}, 2));
    EXPECT_EQ (plain ("mod3_amount"), 0.0f);

    setPlain ("mod3_amount", -75.0f);
    clickAt (slider, middle, juce::ModifierKeys::altModifier);
    EXPECT_EQ (plain ("mod3_amount"), 0.0f);
}

TEST_F (MatrixRowTest, ClickLeavesTheAmountAndDragMovesItFromWhereItWas)
{
    auto& r = makeRow();
    auto& slider = r.amountSlider;
    setPlain ("mod3_amount", -50.0f);

    // A click near the right end does not jump the amount there.
    clickAt (slider, {84.0f, 13.0f});
    EXPECT_EQ (plain ("mod3_amount"), -50.0f);

    // 25 px of a 250 px drag extent is a tenth of the range.
    drag (slider, {10.0f, 13.0f}, {35.0f, 13.0f});
    // A tenth of the 200-wide range -100..100 is 20, so -50 becomes -30; the tolerance allows for
    // rounding in the drag.
    EXPECT_NEAR (plain ("mod3_amount"), -30.0f, 0.11f);
}

struct AmountFill
{
    float amount;
    bool leftOfCentre, rightOfCentre;
};

TEST_F (MatrixRowTest, PaintsTheSlotNumberAndTheAmountFromTheCentre)
{
    auto& r = makeRow();
    setPlain ("mod3_source", (float) modSourceLfo1);
    setPlain ("mod3_target", (float) ModTarget::band (0, ModTarget::drive));
    r.updateSourceColour();

    // The framework insets the bar's travel by 12 px at each end, so its centre is x 44 of the slider (418 in the
    // row). Row 6 lies above the value text.
    const auto fill = Palette::track.overlaidWith (juce::Colour (0xFFFF9F43).withMultipliedAlpha (0.85f));
    // With 32 px of travel on each side of x 44, +40 fills 12.8 px, to about x 56.8, and so covers
    // x 50 (424 in the row). -100 fills left to x 12 and covers x 20 (394). 0 fills neither side.
    const AmountFill cases[] = {
        {40.0f, false, true}, {0.0f, false, false}, {-100.0f, true, false}, {100.0f, false, true}};

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.amount);
        setPlain ("mod3_amount", c.amount);
        const auto image = paintComponent (r);
        // The slot number must leave some pixel in x 6..20, y 8..23 that is not transparent.
        EXPECT_TRUE (somethingDrawnIn (image, {6, 8, 14, 15}, juce::Colours::transparentBlack)) << "slot number";
        EXPECT_TRUE (pixelIs (image, 374 + 20, 6, c.leftOfCentre ? fill : Palette::track));
        EXPECT_TRUE (pixelIs (image, 374 + 50, 6, c.rightOfCentre ? fill : Palette::track));
    }

    setPlain ("mod3_amount", 40.0f);
    // Saved at twice the scale for inspection, with a +40 amount showing.
    saveTestImage (paintComponent (r, 2.0f), "matrix-row-lfo1");
}
} // namespace
