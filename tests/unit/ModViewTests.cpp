/*
 * Checks the modulation page: two LFO panels above two envelope panels in a two-by-two left
 * column, and to their right a matrix panel holding eight rows. The layout table shows every area
 * shrinking to zero width or height, never a negative one, as the page gets small. refresh is
 * checked through RepaintRecorder for the order in which it reaches the panels and rows. It is
 * also checked for repainting only the previews and envelope bars when no parameter has changed.
 * Pixel positions are derived from the 846 x 312 default page.
 */
#include "EditorTestSupport.h"
#include "RepaintRecorder.h"

#include "editor/ModView.h"
#include "editor/Palette.h"

namespace
{
// Components keep their alpha in eight bits.
constexpr float dimTolerance = 1.0f / 255.0f;

struct ModViewTest : public ComponentFixture<ModView>
{
    ModView& makeView (int width = 846, int height = 312) { return make (width, height, processor); }
};

struct PageLayout
{
    int width, height;
    juce::Rectangle<int> lfo1, lfo2, env1, env2, matrix, firstRow, lastRow;
};

TEST_F (ModViewTest, LaysOutPanelsAndRowsAtEachPageSize)
{
    // At 846 x 312, two 172 px columns with a 10 px gap put the matrix at x 364 with 846 - 364 =
    // 482 px. The panels are (312 - 10) / 2 = 151 high. Rows sit 10 px inside the matrix (x 374,
    // width 482 - 20 = 462) from y 50, 31 high, so the last row starts at 50 + 7 * 31 = 267.
    const PageLayout layouts[] = {
        {846,
         312,
         {0, 0, 172, 151},
         {182, 0, 172, 151},
         {0, 161, 172, 151},
         {182, 161, 172, 151},
         {364, 0, 482, 312},
         {374, 50, 462, 31},
         {374, 267, 462, 31}},
        // Narrower than the left column: the matrix panel closes, its rows keep their place with no width.
        {300,
         312,
         {0, 0, 172, 151},
         {182, 0, 118, 151},
         {0, 161, 172, 151},
         {182, 161, 118, 151},
         {300, 0, 0, 312},
         {310, 50, 0, 31},
         {310, 267, 0, 31}},
        {120,
         312,
         {0, 0, 120, 151},
         {120, 0, 0, 151},
         {0, 161, 120, 151},
         {120, 161, 0, 151},
         {120, 0, 0, 312},
         {130, 50, 0, 31},
         {130, 267, 0, 31}},
        // Tall pages keep 32 px rows and leave the rest of the panel empty.
        {846,
         400,
         {0, 0, 172, 195},
         {182, 0, 172, 195},
         {0, 205, 172, 195},
         {182, 205, 172, 195},
         {364, 0, 482, 400},
         {374, 50, 462, 32},
         {374, 274, 462, 32}},
        // Short pages: no room for rows below the headings.
        {846,
         58,
         {0, 0, 172, 24},
         {182, 0, 172, 24},
         {0, 34, 172, 24},
         {182, 34, 172, 24},
         {364, 0, 482, 58},
         {374, 50, 462, 0},
         {374, 50, 462, 0}},
        {846,
         5,
         {0, 0, 172, 0},
         {182, 0, 172, 0},
         {0, 5, 172, 0},
         {182, 5, 172, 0},
         {364, 0, 482, 5},
         {374, 50, 462, 0},
         {374, 50, 462, 0}},
    };

    // At 300 px wide, the right-hand panels get 300 - 182 = 118 px; at 120 px, the left panels
    // take all 120 and the right ones none. At 400 px high, the panels are (400 - 10) / 2 = 195
    // and the rows stop growing at 32, the last at 50 + 7 * 32 = 274. At 58 px high, the panels
    // are 24 and the rows have no height.
    for (const auto& expected : layouts)
    {
        auto& page = makeView (expected.width, expected.height);
        SCOPED_TRACE (juce::String (expected.width) + " x " + juce::String (expected.height));
        EXPECT_EQ (page.lfoPanels[0]->getBounds(), expected.lfo1);
        EXPECT_EQ (page.lfoPanels[1]->getBounds(), expected.lfo2);
        EXPECT_EQ (page.envPanels[0]->getBounds(), expected.env1);
        EXPECT_EQ (page.envPanels[1]->getBounds(), expected.env2);
        // The matrix panel is painted by the page itself rather than by a child, so its area is
        // read through getMatrixArea.
        EXPECT_EQ (page.getMatrixArea(), expected.matrix);
        EXPECT_EQ (page.rows[0]->getBounds(), expected.firstRow);
        // rows[7] is the last of the eight rows; the child count below is four panels plus eight
        // rows.
        EXPECT_EQ (page.rows[7]->getBounds(), expected.lastRow);
    }
}

TEST_F (ModViewTest, RowsStackDownTheMatrixWithoutGaps)
{
    auto& page = makeView();

    for (int k = 0; k < numModSlots; ++k)
        EXPECT_EQ (page.rows[(size_t) k]->getBounds(), juce::Rectangle<int> (374, 50 + 31 * k, 462, 31)) << k;

    // The last row ends at 50 + 8 * 31 = 298, which leaves 14 px of panel below the rows on a 312
    // px page; the panel check at y 305 relies on this.
    EXPECT_EQ (page.rows[7]->getBottom(), 298);
}

TEST_F (ModViewTest, MatrixAreaIsEmptyUntilTheFirstLayout)
{
    // The page is built without bounds, so no layout has run yet.
    ModView page (processor);
    EXPECT_TRUE (page.getMatrixArea().isEmpty());
}

TEST_F (ModViewTest, HoldsItsChildrenInPageOrder)
{
    auto& page = makeView();
    std::vector<const juce::Component*> order{page.lfoPanels[0].get(), page.lfoPanels[1].get(), page.envPanels[0].get(),
                                              page.envPanels[1].get()};

    for (const auto& row : page.rows)
        order.push_back (row.get());

    ASSERT_EQ (order.size(), 12u);
    // The panels come first, then the rows in slot order.
    expectChildrenInOrder (page, order);

    for (auto* child : page.getChildren())
        EXPECT_TRUE (child->isVisible());
}

TEST_F (ModViewTest, NewPageShowsEverySlotOff)
{
    auto& page = makeView();
    const auto image = paintComponent (page);

    for (const auto& row : page.rows)
    {
        EXPECT_EQ (row->getCurrentColour(), Palette::textDim);
        EXPECT_NEAR (row->targetBox.getAlpha(), 0.45f, dimTolerance);
        EXPECT_NEAR (row->amountSlider.getAlpha(), 0.45f, dimTolerance);
        // The colour bar sits at x + 1, y + 15 of each row. An off row's bar is the dim colour
        // drawn over the panel, so the expected pixel is that blend.
        EXPECT_TRUE (pixelIs (image, row->getX() + 1, row->getY() + 15, Palette::panel.overlaidWith (Palette::textDim)))
            << "colour bar of slot " << row->getBounds().toString();
    }
}

TEST_F (ModViewTest, RefreshUpdatesLfosThenEnvelopeBarsThenRows)
{
    auto& page = makeView();
    // Turning on lfo2_sync makes LFO 2 show its division box, which repaints the whole LFO 2
    // panel. Slots 3 and 6 get sources so that their rows change colour.
    setPlain ("lfo2_sync", 1.0f);
    setPlain ("mod3_source", (float) modSourceLfo1);
    setPlain ("mod6_source", (float) modSourceEnv2);

    RepaintRecorder log (page);
    page.refresh();

    // The playheads sit 6 px in and 60 px down each LFO panel (at 6 and 182 + 6). The envelope
    // bars sit at 98 and 182 + 98, 15 px into the lower panels (161 + 15). Slot 3 is rows[2] at 50
    // + 2 * 31 = 112, and slot 6 is rows[5] at 50 + 5 * 31 = 205.
    const int order[] = {
        log.indexOf ({6, 60, 88, 87}),     // LFO 1's playhead
        log.indexOf ({182, 0, 172, 151}),  // LFO 2 swaps to its division box
        log.indexOf ({188, 60, 88, 87}),   // LFO 2's playhead
        log.indexOf ({98, 176, 64, 6}),    // envelope 1's bar
        log.indexOf ({280, 176, 64, 6}),   // envelope 2's bar
        log.indexOf ({374, 112, 462, 31}), // slot 3 takes LFO 1's colour
        log.indexOf ({374, 205, 462, 31}), // slot 6 takes envelope 2's colour
    };

    for (size_t i = 0; i < std::size (order); ++i)
    {
        // Every area must have been requested, each after the one listed before it: LFO panels in
        // turn, then envelope bars, then rows.
        EXPECT_GE (order[i], 0) << i;

        if (i > 0)
        {
            EXPECT_LT (order[i - 1], order[i]) << i;
        }
    }

    EXPECT_FALSE (log.contains ({0, 0, 172, 151})) << "LFO 1 did not change its sync";
    EXPECT_FALSE (log.contains ({374, 50, 462, 31})) << "slot 1 did not change its source";
    EXPECT_TRUE (page.lfoPanels[1]->divisionBox.isVisible());
    EXPECT_EQ (page.rows[2]->getCurrentColour(), juce::Colour (0xFFFF9F43));
    EXPECT_EQ (page.rows[5]->getCurrentColour(), juce::Colour (0xFF7DD3FC));
}

TEST_F (ModViewTest, QuietRefreshRepaintsOnlyPreviewsAndBars)
{
    auto& page = makeView();
    // The first refresh settles the page, so the second finds no parameter changes.
    page.refresh();

    RepaintRecorder log (page);
    page.refresh();

    const std::vector<juce::Rectangle<int>> expected{
        {6, 60, 88, 87}, {188, 60, 88, 87}, {98, 176, 64, 6}, {280, 176, 64, 6}};
    // Exact equality: the two playheads and the two envelope bars, in that order, and no other
    // area.
    EXPECT_EQ (log.areas(), expected);
}

TEST_F (ModViewTest, PaintsTheMatrixPanelWithItsHeadings)
{
    auto& page = makeView();
    // Only the page's own drawing is painted, so the panels and rows, which are children, cannot
    // cover what is checked.
    const auto image = paintOwnDrawing (page);

    EXPECT_TRUE (somethingDrawnIn (image, {376, 0, 100, 36}, Palette::panel)) << "MATRIX";
    // The headings line up with each row's controls: 398 = 374 + 24 for the source, 486 = 374 +
    // 112 for the target, and 748 = 374 + 374 for the amount.
    EXPECT_TRUE (somethingDrawnIn (image, {398, 34, 82, 14}, Palette::panel)) << "SOURCE";
    EXPECT_TRUE (somethingDrawnIn (image, {486, 34, 100, 14}, Palette::panel)) << "TARGET";
    EXPECT_TRUE (somethingDrawnIn (image, {748, 34, 88, 14}, Palette::panel)) << "AMOUNT";
    EXPECT_TRUE (pixelIs (image, 600, 305, Palette::panel)) << "matrix panel below the rows";
    // x 358 lies in the 10 px gap between the left column, which ends at 182 + 172 = 354, and the
    // matrix at 364.
    EXPECT_TRUE (pixelIs (image, 358, 150, juce::Colours::transparentBlack)) << "the page draws nothing between";
    EXPECT_TRUE (pixelIs (image, 100, 100, juce::Colours::transparentBlack)) << "nor behind the panels";
}

TEST_F (ModViewTest, SavesThePageWithTwoSlotsInUseAndLiveSources)
{
    setPlain ("lfo1_shape", (float) lfoTriangle);
    setPlain ("lfo2_shape", (float) lfoDrift);
    setPlain ("lfo2_sync", 1.0f);
    setPlain ("env2_source", (float) envFromBand2);
    setPlain ("mod1_source", (float) modSourceLfo1);
    setPlain ("mod1_target", (float) ModTarget::band (0, ModTarget::drive));
    setPlain ("mod1_amount", 45.0f);
    setPlain ("mod2_source", (float) modSourceEnv1);
    setPlain ("mod2_target", (float) ModTarget::crossover (1));
    setPlain ("mod2_amount", -30.0f);
    // The processor's live LFO and envelope values are set directly, so the previews and bars draw
    // from fixed numbers.
    processor.lfoPhases[0] = 0.3f;
    processor.lfoValues[0] = 0.2f;
    processor.lfoPhases[1] = 0.7f;
    processor.lfoValues[1] = -0.4f;
    processor.envelopeValues[0] = 0.65f;
    processor.envelopeValues[1] = 0.2f;

    // The view is made after every parameter is set, and refresh then picks up the LFO 2 sync and
    // the slot colours.
    auto& page = makeView();
    page.refresh();

    // The window shows the page on its own background.
    const auto image = onBackground (paintComponent (page));
    saveTestImage (image, "mod-page");
    saveTestImage (paintComponent (page, 2.0f), "mod-page-2x");

    // Each bar pixel is at row x + 1 and y + 15: slot 1 at 50 + 15 = 65 takes LFO 1's colour, slot
    // 2 at 81 + 15 = 96 takes envelope 1's, and slot 3 at 112 + 15 = 127 is off.
    EXPECT_TRUE (pixelIs (image, 375, 65, juce::Colour (0xFFFF9F43))) << "slot 1 bar";
    EXPECT_TRUE (pixelIs (image, 375, 96, juce::Colour (0xFFA3E635))) << "slot 2 bar";
    EXPECT_TRUE (pixelIs (image, 375, 127, Palette::panel.overlaidWith (Palette::textDim))) << "slot 3 bar, off";
    // Envelope 1's bar spans x 98..162 and y 176..182 and is drawn in envelope 1's source colour,
    // the same as slot 2's bar.
    EXPECT_TRUE (pixelIs (image, 100, 178, juce::Colour (0xFFA3E635))) << "envelope 1's bar";
}
} // namespace
