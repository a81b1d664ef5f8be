/*
 * Checks the whole editor window on the prepared processor the fixture builds: its fixed size and
 * layout, switching between the band strips and the modulation page, the header boxes and buttons
 * bound to parameters, the meters and captions as painted pixels, the stacking order of children
 * and the shared look. The tests act as a host or user would: they set parameters, store peak
 * levels on the processor, call tick to run the editor's timer, click components, then paint the
 * window to an image and sample pixels. The meter cases store a peak and tick before painting.
 */
#include "EditorWindowFixture.h"
#include "editor/Palette.h"

namespace
{
// Pairs a readable name with measured bounds so that a failing layout row reports which component
// moved.
struct PlacedComponent
{
    const char* name;
    juce::Rectangle<int> bounds;
};

// The colour of an empty meter body, the same Palette::track the silent IN meter is checked
// against further down.
juce::Colour meterTrack() { return Palette::track; }
} // namespace

using EditorWindow = EditorWindowFixture;

// The layout table below is built on this size: a 16 px margin on every side puts the right edges
// at 1040 - 16 = 1024 and the lowest bottoms at 570 - 16 = 554.
TEST_F (EditorWindow, OpensAtItsFixedSizeAndCannotBeResized)
{
    EXPECT_EQ (editor->getWidth(), 1040);
    EXPECT_EQ (editor->getHeight(), 570);
    EXPECT_FALSE (editor->isResizable());
}

// Rows of the two arrays are matched by index, so both must keep the same order and length. The
// four strips are 204 wide with 10 px gaps (x 16, 230, 444, 658), ending at 862, exactly where the
// mod page (16 + 846) ends, so the page covers the strip area; the master area starts 12 px later
// at 874.
TEST_F (EditorWindow, LaysOutEveryComponentAtTheFixedSize)
{
    auto& e = *editor;
    const PlacedComponent table[]{
        {"BANDS", e.bandsPageButton.getBounds()},
        {"MOD", e.modPageButton.getBounds()},
        {"<", e.previousPresetButton.getBounds()},
        {"preset box", e.presetBox.getBounds()},
        {">", e.nextPresetButton.getBounds()},
        {"bands box", e.bandsBox.getBounds()},
        {"quality box", e.qualityBox.getBounds()},
        {"AUTO GAIN", e.autoGainButton.getBounds()},
        {"display", e.display.getBounds()},
        {"mod page", e.modView.getBounds()},
        {"strip 1", e.strips[0]->getBounds()},
        {"strip 2", e.strips[1]->getBounds()},
        {"strip 3", e.strips[2]->getBounds()},
        {"strip 4", e.strips[3]->getBounds()},
        {"master", e.getMasterArea()},
        {"input knob", e.inputKnob.getBounds()},
        {"mix knob", e.mixKnob.getBounds()},
        {"output knob", e.outputKnob.getBounds()},
        {"meters", e.getMeterArea()},
    };
    // Each rectangle is x, y, width, height; the whole header row sits at y 14 with height 30, and
    // the display spans 16 + 1008 = 1024.
    const juce::Rectangle<int> expected[]{
        {180, 14, 70, 30},   {256, 14, 58, 30},    {328, 14, 28, 30},    {360, 14, 222, 30},   {586, 14, 28, 30},
        {676, 14, 96, 30},   {840, 14, 72, 30},    {928, 14, 96, 30},    {16, 58, 1008, 172},  {16, 242, 846, 312},
        {16, 242, 204, 312}, {230, 242, 204, 312}, {444, 242, 204, 312}, {658, 242, 204, 312}, {874, 242, 150, 312},
        {884, 282, 96, 80},  {884, 372, 96, 80},   {884, 462, 96, 82},   {984, 288, 30, 256},
    };

    // Streaming the name lets a failure say which component is off, since the rectangles alone do
    // not.
    for (size_t i = 0; i < std::size (table); ++i)
        EXPECT_EQ (table[i].bounds, expected[i]) << table[i].name;
}

// A freshly opened window shows the strips, with the BANDS button on and the mod page hidden.
TEST_F (EditorWindow, OpensOnTheBandsPage)
{
    EXPECT_TRUE (editor->bandsPageButton.getToggleState());
    EXPECT_FALSE (editor->modPageButton.getToggleState());
    EXPECT_FALSE (editor->modView.isVisible());

    for (auto& strip : editor->strips)
        EXPECT_TRUE (strip->isVisible());
}

// Clicking the button of the page already shown must leave it on, as a radio button does, rather
// than toggling back to the other page.
TEST_F (EditorWindow, PageButtonsSwitchBetweenStripsAndModulationPage)
{
    struct Step
    {
        const char* click;
        bool modShown;
    };

    // Each repeated click checks that clicking the active page button changes nothing.
    const Step steps[]{{"MOD", true}, {"MOD", true}, {"BANDS", false}, {"BANDS", false}, {"MOD", true}};

    for (const auto& step : steps)
    {
        // The step's text picks which button to click; any text other than "MOD" clicks BANDS.
        clickAtCentre (juce::String (step.click) == "MOD" ? editor->modPageButton : editor->bandsPageButton);

        SCOPED_TRACE (step.click);
        EXPECT_EQ (editor->modPageButton.getToggleState(), step.modShown);
        EXPECT_EQ (editor->bandsPageButton.getToggleState(), !step.modShown);
        EXPECT_EQ (editor->modView.isVisible(), step.modShown);

        for (auto& strip : editor->strips)
            EXPECT_EQ (strip->isVisible(), !step.modShown);
    }
}

// The mod page ignores ticks while hidden but is brought up to date by the click that shows it,
// with no tick in between.
TEST_F (EditorWindow, ShowingTheModulationPageRefreshesItAtOnce)
{
    // Row 2 is the one the test binds to modParamID (2, ...).
    auto& row = *editor->modView.rows[2];
    const auto colourBefore = row.getCurrentColour();

    // While the page is hidden a tick leaves the row as it was.
    setPlain (modParamID (2, "source"), 1.0f);
    // The parameter has changed, yet a tick on the hidden page must not repaint the row.
    tick();
    EXPECT_EQ (row.getCurrentColour(), colourBefore);

    clickAtCentre (editor->modPageButton);
    // The click alone has applied source 1's colour.
    EXPECT_EQ (row.getCurrentColour(), sourceColour (1));

    // While it is shown every tick follows the parameters.
    setPlain (modParamID (2, "source"), 0.0f);
    tick();
    // Once shown, a tick follows source 0, which the row draws in the dim text colour.
    EXPECT_EQ (row.getCurrentColour(), Palette::textDim);
}

// Box item IDs run one above the parameter's choice index: value 3 selects ID 4 ("4 Bands"), value
// 0 selects ID 1 ("Off"), and choosing ID 4 writes value 3.
TEST_F (EditorWindow, HeaderBoxesListTheirChoicesAndFollowTheirParameters)
{
    ASSERT_EQ (editor->bandsBox.getNumItems(), 4);
    EXPECT_EQ (editor->bandsBox.getItemText (0), "1 Band");
    EXPECT_EQ (editor->bandsBox.getItemText (3), "4 Bands");
    ASSERT_EQ (editor->qualityBox.getNumItems(), 4);
    EXPECT_EQ (editor->qualityBox.getItemText (0), "Off");
    EXPECT_EQ (editor->qualityBox.getItemText (3), "8x");

    setPlain (ParamIDs::numBands, 3.0f);
    setPlain (ParamIDs::quality, 0.0f);
    EXPECT_EQ (editor->bandsBox.getSelectedId(), 4);
    EXPECT_EQ (editor->qualityBox.getSelectedId(), 1);

    // A synchronous notification makes the parameter change before the next line reads it.
    editor->qualityBox.setSelectedId (4, juce::sendNotificationSync);
    EXPECT_EQ (plain (ParamIDs::quality), 3.0f);
}

TEST_F (EditorWindow, AutoGainButtonTogglesItsSwitch)
{
    // The check compares against the state before the click, so it holds whatever the switch's
    // default is.
    const auto before = plain (ParamIDs::autoGain) > 0.5f;
    clickAtCentre (editor->autoGainButton);
    EXPECT_EQ (plain (ParamIDs::autoGain) > 0.5f, !before);
    EXPECT_EQ (editor->autoGainButton.getToggleState(), !before);
}

// Meter pixels: the IN meter spans x 984..992, its body y 288..527, the 0 dB tick at y 310.
struct MeterCase
{
    float level;
    int y;
    juce::Colour expected;
};

// Samples the IN meter at x 988, inside its body. A level of 0.5 reaches y 340 but not 322, below
// the 0 dB tick at 310; 1.0 reaches 320 but not 300; 2.0 reaches 292 near the body's top at 288;
// 4.0 still shows the hot colour there. Below the cutoff the bar takes band 1's colour, at or
// above it the hot colour.
TEST_F (EditorWindow, MetersDrawTheirLevelAgainstTheScale)
{
    const auto band1 = getBandColour (0);
    // The same literal is the colour the OUT meter is expected to show at 0 dB in the painting
    // test.
    const auto hot = juce::Colour (0xFFFF5A5A);
    const MeterCase cases[]{
        {0.0f, 520, meterTrack()},                            // no bar at all
        {0.5f, 520, band1},                                   // about -6 dB: the bar in band 1's colour ...
        {0.5f, 340, band1},        {0.5f, 322, meterTrack()}, // ... whose top lies below the 0 dB tick
        {1.0f, 520, hot},                                     // 0 dB is above -0.1 dB
        {1.0f, 320, hot},          {1.0f, 300, meterTrack()}, {2.0f, 292, hot}, // +6 dB fills the whole body
        {4.0f, 292, hot},
    };

    // Levels rise from case to case, so each tick's new peak replaces the decayed level exactly.
    for (const auto& meterCase : cases)
    {
        SCOPED_TRACE (meterCase.level);
        // The peak goes in through the processor's atomic, the way the audio side reports it.
        processor.inputPeak.store (meterCase.level);
        tick();
        // The whole editor is painted for each case so that the pixel reflects the level the
        // preceding tick picked up.
        const auto image = paintComponent (*editor);
        EXPECT_TRUE (pixelIs (image, 988, meterCase.y, meterCase.expected));
    }

    const auto image = paintComponent (*editor);
    saveTestImage (image, "editor-meters-full");
    // The scale tick just left of the IN body (x 983) is textDim at 60 % alpha blended over the
    // background, allowed a tolerance of 6.
    EXPECT_TRUE (pixelIs (image, 983, 310, Palette::background.overlaidWith (Palette::textDim.withAlpha (0.6f)), 6));
}

// Expected stacking: the display, then the strips, then the mod page, header controls, master
// knobs and preset controls, in that order.
TEST_F (EditorWindow, ChildrenStackInTheOrderTheyWereAdded)
{
    auto& e = *editor;
    std::vector<juce::Component*> expected{&e.display};

    for (auto& strip : e.strips)
        expected.push_back (strip.get());

    for (juce::Component* c : std::initializer_list<juce::Component*>{
             &e.modView, &e.bandsPageButton, &e.modPageButton, &e.bandsBox, &e.qualityBox, &e.autoGainButton,
             &e.inputKnob, &e.mixKnob, &e.outputKnob, &e.presetBox, &e.previousPresetButton, &e.nextPresetButton})
        expected.push_back (c);

    // The tooltip window adds itself first, hidden, but as an always-on-top child the framework keeps it above the
    // children added after it.
    ASSERT_EQ (e.getNumChildComponents(), (int) expected.size() + 1);
    // The tooltip window is the one extra child and sits last, above all the others.
    auto* tooltips = dynamic_cast<juce::TooltipWindow*> (e.getChildComponent ((int) expected.size()));
    ASSERT_NE (tooltips, nullptr);
    EXPECT_FALSE (tooltips->isVisible());

    // Every child below the tooltip window must sit at its own index.
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ (e.getChildComponent ((int) i), expected[i]) << "child " << i;
}

namespace
{
// True when every pixel of the rectangle is the background with some coverage of the ink colour over it, and some
// pixel is mostly ink: text in that colour is drawn there, whatever the glyphs look like.
::testing::AssertionResult inkedWith (const juce::Image& image, juce::Rectangle<int> area, juce::Colour background,
                                      juce::Colour ink)
{
    // The highest ink coverage seen anywhere in the rectangle, tested once the scan ends.
    auto strongest = 0.0f;

    for (int y = area.getY(); y < area.getBottom(); ++y)
    {
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto pixel = image.getPixelAt (x, y);
            // Coverage is measured on the red channel alone: a pixel whose red lies halfway
            // between background and ink counts as 0.5 ink.
            const auto span = (float) (ink.getRed() - background.getRed());
            // Clamping keeps coverage in 0..1; the full colour comparison on the next line then
            // catches pixels whose other channels do not fit that blend.
            const auto coverage = juce::jlimit (0.0f, 1.0f, (float) (pixel.getRed() - background.getRed()) / span);

            // A tolerance of 4 per channel absorbs antialiasing rounding.
            if (!coloursClose (pixel, background.interpolatedWith (ink, coverage), 4))
                return ::testing::AssertionFailure()
                       << "pixel (" << x << ", " << y << ") is " << pixel.toDisplayString (true)
                       << ", not a blend towards " << ink.toDisplayString (true);

            strongest = juce::jmax (strongest, coverage);
        }
    }

    // Antialiased edges alone are not enough: some pixel must be at least 60 % ink for text to
    // count as drawn.
    if (strongest < 0.6f)
        return ::testing::AssertionFailure() << "no text drawn in " << area.toString().toStdString();

    return ::testing::AssertionSuccess();
}
} // namespace

// Paints with the IN meter silent and the OUT meter at 0 dB, so one image shows an empty body next
// to a full bar.
TEST_F (EditorWindow, PaintsTitleCaptionsMasterPanelAndBothMeters)
{
    processor.inputPeak.store (0.0f);
    processor.outputPeak.store (1.0f);
    tick();
    const auto image = paintComponent (*editor);
    saveTestImage (image, "editor-window-header-master");

    // The title stops short of the BANDS button, which starts at x 180.
    EXPECT_TRUE (inkedWith (image, {20, 12, 156, 32}, Palette::background, Palette::text));
    // The caption left of the bands box, ending at 670, 6 px before the box at 676.
    EXPECT_TRUE (inkedWith (image, {620, 14, 50, 30}, Palette::background, Palette::textDim));
    // The caption left of the quality box, ending at 834, 6 px before the box at 840.
    EXPECT_TRUE (inkedWith (image, {778, 14, 56, 30}, Palette::background, Palette::textDim));
    // The master panel's title band, from y 242 down to 282, where the input knob starts.
    EXPECT_TRUE (inkedWith (image, {886, 242, 126, 40}, Palette::panel, Palette::text));

    // Single pixels, each named so a failure says where; all are compared with a tolerance of 6.
    const struct
    {
        const char* where;
        int x, y;
        juce::Colour expected;
    } pixels[]{
        {"window margin", 6, 400, Palette::background},
        {"master panel left of the knobs", 879, 400, Palette::panel},
        {"master panel between the meters", 999, 400, Palette::panel},
        {"master panel right of the meters", 1019, 400, Palette::panel},
        {"IN meter body, silent", 988, 400, Palette::track},
        {"OUT meter bar at 0 dB", 1009, 400, juce::Colour (0xFFFF5A5A)},
        {"OUT meter 0 dB tick beside the bar", 1003, 310,
         Palette::panel.overlaidWith (Palette::textDim.withAlpha (0.6f))},
    };

    for (const auto& p : pixels)
        EXPECT_TRUE (pixelIs (image, p.x, p.y, p.expected, 6)) << p.where;

    // The meters' labels sit in the 16 px under their bodies; the Output knob ends at x 980.
    EXPECT_TRUE (inkedWith (image, {981, 530, 18, 14}, Palette::panel, Palette::textDim));
    // The OUT label takes the strip from the meter gap at 999 to 1020.
    EXPECT_TRUE (inkedWith (image, {999, 530, 21, 14}, Palette::panel, Palette::textDim));
}

// The two page buttons share one radio group and carry no tooltip; AUTO GAIN belongs to no group
// (0) and has a tooltip.
TEST_F (EditorWindow, HeaderButtonsToggleInTheirColourWithTheirTooltips)
{
    const struct
    {
        const char* name;
        juce::TextButton& button;
        int radioGroup;
        const char* tooltip;
    } buttons[]{
        {"BANDS", editor->bandsPageButton, QuorEditor::pageRadioGroup, ""},
        {"MOD", editor->modPageButton, QuorEditor::pageRadioGroup, ""},
        {"AUTO GAIN", editor->autoGainButton, 0, "Keep loudness roughly constant as you change Drive"},
    };

    // Pins the group ID itself, not just that both page buttons share it.
    EXPECT_EQ (QuorEditor::pageRadioGroup, 1001);

    for (const auto& b : buttons)
    {
        SCOPED_TRACE (b.name);
        EXPECT_EQ (b.button.getButtonText(), b.name);
        EXPECT_TRUE (b.button.getClickingTogglesState());
        EXPECT_EQ (b.button.getRadioGroupId(), b.radioGroup);
        // Every toggle button takes the same textBright fill when on.
        EXPECT_EQ (b.button.findColour (juce::TextButton::buttonOnColourId), Palette::textBright);
        EXPECT_EQ (b.button.getTooltip(), b.tooltip);
    }

    EXPECT_EQ (editor->qualityBox.getTooltip(),
               "Oversampling: higher reduces aliasing but uses more CPU and adds latency");
}

// The editor's look is a QuorLook, and each direct child and nested component must resolve to that
// same object rather than a copy.
TEST_F (EditorWindow, EveryChildDrawsWithTheEditorsLook)
{
    auto* editorLook = dynamic_cast<QuorLook*> (&editor->getLookAndFeel());
    ASSERT_NE (editorLook, nullptr);

    for (auto* child : editor->getChildren())
        EXPECT_EQ (&child->getLookAndFeel(), editorLook) << child->getName();

    // Sliders deep inside a strip and a mod row are checked too, so the look must reach nested
    // components and not just direct children.
    EXPECT_EQ (&editor->strips[2]->driveKnob.slider.getLookAndFeel(), editorLook);
    EXPECT_EQ (&editor->modView.rows[7]->amountSlider.getLookAndFeel(), editorLook);
}
