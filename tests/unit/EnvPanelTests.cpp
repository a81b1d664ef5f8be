/*
 * Checks EnvPanel, the panel for one envelope follower chosen by index: its layout at three
 * widths, the empty level bar before any layout, its controls and their bindings to that
 * follower's parameters, and the painted level bar. The level bar is driven by the processor's
 * envelopeValues entry for the panel's index, and the tests paint the panel's own drawing to
 * sample pixels. Panel 0 draws in env1Colour and panel 1 in env2Colour.
 */
#include "EditorTestSupport.h"

#include "editor/EnvPanel.h"
#include "editor/Palette.h"

namespace
{
// The colours the tests expect from panels 0 and 1, in both knob fills and level bar pixels.
const juce::Colour env1Colour{0xFFA3E635};
const juce::Colour env2Colour{0xFF7DD3FC};

// Builds panels through the component fixture, passing the processor and the follower index to the
// panel.
struct EnvPanelTest : public ComponentFixture<EnvPanel>
{
    // The default 172 x 151 is the size the pixel tests assume, which puts the level bar at (98,
    // 15, 64, 6).
    EnvPanel& makePanel (int index = 0, int width = 172, int height = 151)
    {
        return make (width, height, processor, index);
    }
};

// One width with the expected bounds of the bar and the four controls at that width.
struct PanelLayout
{
    int width;
    juce::Rectangle<int> meter, source, attack, release, threshold;
};

// The controls fill the width minus 10 px margins; the three knobs split it, the last taking the
// remainder: 152 / 3 gives 50, 50, 52; 80 / 3 gives 26, 26, 28; 30 / 3 gives 10 each. At 172 and
// 100 the bar's right edge sits 10 px in (98 + 64 = 162, 26 + 64 = 90).
TEST_F (EnvPanelTest, LaysOutItsControlsAndLevelBarAtEachWidth)
{
    const PanelLayout layouts[] = {
        {172, {98, 15, 64, 6}, {10, 34, 152, 24}, {10, 62, 50, 81}, {60, 62, 50, 81}, {110, 62, 52, 81}},
        {100, {26, 15, 64, 6}, {10, 34, 80, 24}, {10, 62, 26, 81}, {36, 62, 26, 81}, {62, 62, 28, 81}},
        // Narrower than the bar: the bar keeps its size and centres on its slice, reaching past the left.
        {50, {-7, 15, 64, 6}, {10, 34, 30, 24}, {10, 62, 10, 81}, {20, 62, 10, 81}, {30, 62, 10, 81}},
    };

    for (const auto& expected : layouts)
    {
        auto& env = makePanel (0, expected.width, 151);
        SCOPED_TRACE (expected.width);
        EXPECT_EQ (env.getMeterArea(), expected.meter);
        EXPECT_EQ (env.sourceBox.getBounds(), expected.source);
        EXPECT_EQ (env.attackKnob.getBounds(), expected.attack);
        EXPECT_EQ (env.releaseKnob.getBounds(), expected.release);
        EXPECT_EQ (env.thresholdKnob.getBounds(), expected.threshold);
    }
}

// Built without make, so no resize has run and the bar has no area yet.
TEST_F (EnvPanelTest, LevelBarIsEmptyUntilTheFirstLayout)
{
    EnvPanel env (processor, 0);
    EXPECT_TRUE (env.getMeterArea().isEmpty());
}

// Index 1 gives follower 2's colour; the five source items match the 0..4 choice range of the env
// sources.
TEST_F (EnvPanelTest, BuildsItsControlsForItsOwnFollower)
{
    auto& env = makePanel (1);

    EXPECT_EQ (env.sourceBox.getNumItems(), 5);
    EXPECT_EQ (env.sourceBox.getTooltip(), "What the follower listens to: the whole input or one band");
    EXPECT_EQ (env.attackKnob.label.getText(), "ATTACK");
    EXPECT_EQ (env.releaseKnob.label.getText(), "RELEASE");
    EXPECT_EQ (env.thresholdKnob.label.getText(), "THRESH");

    for (auto* knob : {&env.attackKnob, &env.releaseKnob, &env.thresholdKnob})
        EXPECT_EQ (knob->slider.findColour (juce::Slider::rotarySliderFillColourId), env2Colour);

    // The four controls must be the panel's children in exactly this order.
    expectChildrenInOrder (env, {&env.sourceBox, &env.attackKnob, &env.releaseKnob, &env.thresholdKnob});
}

// A pointer to member lets one loop reach each knob of the panel under test.
struct KnobBinding
{
    const char* parameterID;
    Knob EnvPanel::*knob;
    float fromControl;
    float fromHost;
};

TEST_F (EnvPanelTest, ControlsMoveTheirParametersAndFollowTheHost)
{
    auto& env = makePanel (1);

    expectBoxFollowsParameter (env.sourceBox, "env2_source", envFromBand3, envFromBand1);

    const KnobBinding knobs[] = {
        {"env2_attack", &EnvPanel::attackKnob, 50.0f, 2.0f},
        {"env2_release", &EnvPanel::releaseKnob, 800.0f, 20.0f},
        {"env2_threshold", &EnvPanel::thresholdKnob, -12.0f, -48.0f},
    };

    // A tolerance of 0.05 absorbs the rounding of the slider's normalised round trip.
    for (const auto& binding : knobs)
        expectSliderFollowsParameter ((env.*binding.knob).slider, binding.parameterID, binding.fromControl,
                                      binding.fromHost, 0.05f);

    // Working panel 1's controls must leave follower 1's source at its input default.
    EXPECT_EQ (plain ("env1_source"), (float) envFromInput);
}

// One follower index and output value, with which of three sample points along the bar should be
// filled.
struct LevelCase
{
    int index;
    float value;
    bool dotAtLeft, filledMiddle, filledRightEnd;
};

// Covers zero, negative, tiny, half, full and beyond-full outputs: zero and -0.5 leave the bar
// empty, 0.01 is only a dot, and 3.0 fills no more than 1.0 shows.
TEST_F (EnvPanelTest, LevelBarShowsTheFollowersOutput)
{
    // The bar spans (98, 15, 64, 6); its pixel rows 17 and 18 lie on the middle of its height.
    const LevelCase cases[] = {
        {0, 0.0f, false, false, false}, {0, -0.5f, false, false, false}, {0, 0.01f, true, false, false},
        {0, 0.5f, true, true, false},   {0, 1.0f, true, true, true},     {0, 3.0f, true, true, true},
        {1, 0.01f, true, false, false}, {1, 1.0f, true, true, true},
    };

    for (const auto& c : cases)
    {
        auto& env = makePanel (c.index);
        const auto colour = c.index == 0 ? env1Colour : env2Colour;
        processor.envelopeValues[(size_t) c.index] = c.value;
        // The other follower gets the opposite value, so a panel that drew the wrong follower's
        // output would fail.
        processor.envelopeValues[(size_t) (1 - c.index)] = 1.0f - c.value;
        const auto image = paintOwnDrawing (env);
        SCOPED_TRACE (juce::String (c.index) + ": " + juce::String (c.value));

        // x 100 is 2 px into the bar.
        EXPECT_TRUE (pixelIs (image, 100, 17, c.dotAtLeft ? colour : Palette::track));
        if (!c.filledMiddle)
        {
            EXPECT_TRUE (pixelIs (image, 106, 17, Palette::track)) << "a small output is only a dot";
        }
        // x 125 lies just left of the bar's midpoint (98 + 32 = 130).
        EXPECT_TRUE (pixelIs (image, 125, 18, c.filledMiddle ? colour : Palette::track));
        // x 160 is 2 px from the bar's right end at 162.
        EXPECT_TRUE (pixelIs (image, 160, 17, c.filledRightEnd ? colour : Palette::track));
        // Outside the bar the panel is untouched.
        EXPECT_TRUE (pixelIs (image, 130, 24, Palette::panel));
    }
}

// The bar is 6 px high, so the dot runs from 98 to 104 and x 105 stays in the track colour.
TEST_F (EnvPanelTest, SmallestOutputIsARoundDotAsWideAsTheBarIsHigh)
{
    auto& env = makePanel();
    processor.envelopeValues[0] = 0.01f;
    const auto image = paintOwnDrawing (env);
    // The 4x image is only saved for viewing; the checks use the 1x drawing.
    saveTestImage (paintComponent (env, 4.0f), "env-panel-dot");

    EXPECT_TRUE (pixelIs (image, 100, 17, env1Colour));
    EXPECT_TRUE (pixelIs (image, 102, 18, env1Colour));
    EXPECT_TRUE (pixelIs (image, 105, 17, Palette::track)) << "the dot ends 6 px from the bar's left";
}

// Paints each follower's panel at 2x with a different output, saves it, and requires some drawing
// in the title area.
TEST_F (EnvPanelTest, SavesBothPanels)
{
    for (int index = 0; index < numEnvelopes; ++index)
    {
        auto& env = makePanel (index);
        processor.envelopeValues[(size_t) index] = index == 0 ? 0.7f : 0.25f;
        const auto image = paintComponent (env, 2.0f);
        saveTestImage (image, "env-panel-" + juce::String (index + 1));
        EXPECT_TRUE (somethingDrawnIn (image, {20, 16, 120, 40}, Palette::panel)) << "the title";
    }
}
} // namespace
