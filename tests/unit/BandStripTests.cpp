/*
 * Tests the band strip, one band's panel of controls, by building it through the fixture and
 * hanging it in a window that paints the editor background. Painted images therefore show the
 * strip composited over its parent at the strip's alpha. The seven controls are driven through a
 * shared table of move and read functions, which check gestures, following the host, and that
 * other bands stay untouched. Other tests pin down the strip's texts, colours, layout and painting
 * at 1x and 2x, and when setActive and setRangeText repaint.
 */
#include "EditorTestSupport.h"
#include "MouseEvents.h"
#include "RepaintRecorder.h"

#include "core/ParameterIds.h"
#include "editor/BandStrip.h"
#include "editor/Palette.h"

#include <functional>
#include <vector>

namespace
{
// The layout test's expected bounds are worked out for exactly this size.
constexpr int stripWidth = 204;
constexpr int stripHeight = 312;

// The editor's background behind a strip, painted through the parent so that the strip's own alpha shows.
struct Window : public juce::Component
{
    void paint (juce::Graphics& g) override { g.fillAll (Palette::background); }
};

// A strip's colour as it shows on the window at the strip's alpha.
juce::Colour shown (juce::Colour colour, float alpha)
{
    // An inactive strip is painted at alpha 0.35, so a colour shows as 35 percent of itself over
    // the background rather than at full strength.
    return Palette::background.overlaidWith (colour.withMultipliedAlpha (alpha));
}

// makeStrip has to run before paint, because paint renders the window and the strip is only in it
// once makeStrip has added it.
struct BandStripTest : public ComponentFixture<BandStrip>
{
    Window window;

    BandStrip& makeStrip (int band)
    {
        auto& strip = make (stripWidth, stripHeight, processor, band);
        window.setSize (stripWidth, stripHeight);
        window.addAndMakeVisible (strip);
        return strip;
    }

    // At scale 2 the image has twice the pixels each way, so pixel checks on it double their
    // coordinates.
    juce::Image paint (const juce::String& imageName, float scale = 1.0f)
    {
        auto image = paintComponent (window, scale);
        saveTestImage (image, imageName);
        return image;
    }
};

// One of a strip's seven controls: how a user moves it to one end of its range (normalised 0 or 1), and what it
// shows.
struct StripControl
{
    // Joined with a band number by bandParamID to name the parameter the control drives.
    const char* word;
    std::function<void (BandStrip&, juce::RangedAudioParameter&, float normalised)> move;
    std::function<float (BandStrip&, juce::RangedAudioParameter&)> shown; // as a normalised value
};

// The drag of 1000 pixels up or down overshoots any knob's travel, so the slider pins at its top
// or bottom. The read side maps the slider's plain value back to 0..1 through the parameter's
// range.
StripControl knobControl (const char* word, Knob BandStrip::*knob)
{
    return {word,
            [knob] (BandStrip& strip, juce::RangedAudioParameter&, float normalised)
            { dragUpwards ((strip.*knob).slider, normalised > 0.5f ? 1000.0f : -1000.0f); },
            [knob] (BandStrip& strip, juce::RangedAudioParameter& p)
            { return p.convertTo0to1 ((float) (strip.*knob).slider.getValue()); }};
}

StripControl buttonControl (const char* word, juce::TextButton BandStrip::*button)
{
    return {word,
            [button] (BandStrip& strip, juce::RangedAudioParameter&, float normalised)
            {
                // Clicks only when the state differs, because a click toggles; an unconditional
                // click would flip a button that already matches back to the wrong end.
                if ((strip.*button).getToggleState() != (normalised > 0.5f))
                    clickAtCentre (strip.*button);
            },
            [button] (BandStrip& strip, juce::RangedAudioParameter&)
            { return (strip.*button).getToggleState() ? 1.0f : 0.0f; }};
}

const std::vector<StripControl>& stripControls()
{
    static const std::vector<StripControl> controls{
        {"style",
         [] (BandStrip& strip, juce::RangedAudioParameter& p, float normalised) {
             // Combo box item IDs start at 1 while the parameter's plain value starts at 0, hence
             // the +1. The synchronous notification lets the parameter change before the call
             // returns.
             strip.styleBox.setSelectedId (juce::roundToInt (p.convertFrom0to1 (normalised)) + 1,
                                           juce::sendNotificationSync);
         },
         [] (BandStrip& strip, juce::RangedAudioParameter& p)
         { return p.convertTo0to1 ((float) strip.styleBox.getSelectedId() - 1.0f); }},
        knobControl ("drive", &BandStrip::driveKnob),
        knobControl ("tone", &BandStrip::toneKnob),
        knobControl ("mix", &BandStrip::mixKnob),
        knobControl ("level", &BandStrip::levelKnob),
        buttonControl ("solo", &BandStrip::soloButton),
        buttonControl ("bypass", &BandStrip::bypassButton),
    };
    return controls;
}

// Builds a strip for each of the four bands. Each control is moved to a range end, then the host's
// value must show on it, and the band's parameters are reset before the next band.
TEST_F (BandStripTest, EveryControlOfEveryStripMovesItsOwnParameterInsideAGestureAndFollowsTheHost)
{
    for (auto band = 0; band < 4; ++band)
    {
        auto& strip = makeStrip (band);

        for (const auto& control : stripControls())
        {
            const auto id = bandParamID (band, control.word);
            SCOPED_TRACE (id);
            auto& p = parameter (id);
            // The end of the range farther from the default, so that the move is a change.
            const auto target = p.convertTo0to1 (p.convertFrom0to1 (p.getDefaultValue() > 0.5f ? 0.0f : 1.0f));

            GestureRecorder recorder (p);
            control.move (strip, p, target);
            EXPECT_NEAR (p.getValue(), target, 1.0e-4f);
            // On failure, prints the recorded begin, change and end events.
            EXPECT_TRUE (recorder.allChangesInsideGestures()) << ::testing::PrintToString (recorder.events);

            // Snapped the same way so that a stepped control can show it exactly.
            const auto hostValue = p.convertTo0to1 (p.convertFrom0to1 (0.5f));
            p.setValueNotifyingHost (hostValue);
            EXPECT_NEAR (control.shown (strip, p), hostValue, 1.0e-4f);
        }

        // The strip moved only its own band's parameters.
        for (auto other = 0; other < 4; ++other)
        {
            // Only the other bands are checked; this band's parameters have just been moved on
            // purpose.
            if (other == band)
                continue;

            for (const auto& control : stripControls())
            {
                auto& untouched = parameter (bandParamID (other, control.word));
                EXPECT_EQ (untouched.getValue(), untouched.getDefaultValue()) << untouched.paramID;
            }
        }

        // Resetting is needed so the next band's check finds every parameter at its default.
        // Without it, band 1's run would see band 0's moved values as stray changes.
        for (const auto& control : stripControls())
            parameter (bandParamID (band, control.word))
                .setValueNotifyingHost (parameter (bandParamID (band, control.word)).getDefaultValue());
    }
}

TEST_F (BandStripTest, StyleBoxListsTheSaturationStylesAndKnobsFollowTheModulationTargetOrder)
{
    auto& strip = makeStrip (2);
    // Eight styles with item IDs 1 to 8, matching the +1 offset used by the style control above.
    ASSERT_EQ (strip.styleBox.getNumItems(), 8);

    for (auto i = 0; i < 8; ++i)
    {
        EXPECT_EQ (strip.styleBox.getItemId (i), i + 1);
        EXPECT_EQ (strip.styleBox.getItemText (i), juce::String (styleNames[i]));
    }

    const std::array<Knob*, 4> expected{&strip.driveKnob, &strip.toneKnob, &strip.mixKnob, &strip.levelKnob};
    // The strip's knobs array must list drive, tone, mix, level in this order.
    EXPECT_EQ (strip.knobs, expected);

    const std::vector<std::pair<Knob*, juce::String>> labels{
        {&strip.driveKnob, "DRIVE"}, {&strip.toneKnob, "TONE"}, {&strip.mixKnob, "MIX"}, {&strip.levelKnob, "LEVEL"}};

    for (const auto& [knob, text] : labels)
    {
        EXPECT_EQ (knob->label.getText(), text);
        // Every knob's arc takes the colour of the strip's band, here band 2.
        EXPECT_EQ (knob->slider.findColour (juce::Slider::rotarySliderFillColourId), getBandColour (2));
    }
}

TEST_F (BandStripTest, ToggleButtonsCarryTheirTextsTooltipsAndOnColours)
{
    auto& strip = makeStrip (0);

    struct ButtonCase
    {
        juce::TextButton& button;
        const char* text;
        const char* tooltip;
        juce::uint32 onColour;
    };

    for (const auto& c : {ButtonCase{strip.soloButton, "S", "Solo this band", 0xFFF2C14E},
                          ButtonCase{strip.bypassButton, "BYP", "Bypass saturation on this band", 0xFF7D8896}})
    {
        SCOPED_TRACE (c.text);
        EXPECT_EQ (c.button.getButtonText(), c.text);
        EXPECT_EQ (c.button.getTooltip(), c.tooltip);
        EXPECT_TRUE (c.button.getClickingTogglesState());
        // The on colour is compared as a raw ARGB value.
        EXPECT_EQ (c.button.findColour (juce::TextButton::buttonOnColourId).getARGB(), c.onColour);
    }
}

// In this layout the row of three small knobs spans x 10 to 194 as 61 + 61 + 62 = 184 pixels. The
// style box ends at y 76.
TEST_F (BandStripTest, LayoutAt204By312)
{
    auto& strip = makeStrip (0);

    const std::vector<std::pair<juce::Component*, juce::Rectangle<int>>> layout{
        {&strip.bypassButton, {156, 11, 38, 18}}, {&strip.soloButton, {128, 11, 24, 18}},
        {&strip.styleBox, {10, 50, 184, 26}},     {&strip.driveKnob, {18, 82, 168, 122}},
        {&strip.toneKnob, {10, 208, 61, 86}},     {&strip.mixKnob, {71, 208, 61, 86}},
        {&strip.levelKnob, {132, 208, 62, 86}},
    };

    // The component name is printed so a failure says which control is misplaced.
    for (const auto& [control, bounds] : layout)
        EXPECT_EQ (control->getBounds(), bounds) << control->getName();

    // Children in the order they were added.
    expectChildrenInOrder (strip, {&strip.styleBox, &strip.driveKnob, &strip.toneKnob, &strip.mixKnob, &strip.levelKnob,
                                   &strip.soloButton, &strip.bypassButton});
}

TEST_F (BandStripTest, ASmallStripNeverGivesTheDriveKnobANegativeHeight)
{
    auto& strip = makeStrip (0);
    // At 120 pixels high there is less room than the rows below the style box need, so the drive
    // knob is clamped to zero height.
    strip.setSize (204, 120);
    EXPECT_EQ (strip.driveKnob.getHeight(), 0);
    // The rows below keep their places instead of sliding up over the style box.
    EXPECT_EQ (strip.toneKnob.getY(), strip.styleBox.getBottom() + 10);
}

TEST_F (BandStripTest, PaintsThePanelTheBandBarTheTitleAndTheRangeOrOff)
{
    for (auto band = 0; band < 4; ++band)
    {
        SCOPED_TRACE (band);
        auto& strip = makeStrip (band);
        strip.setRangeText ("120 Hz - 1.20 kHz");

        for (const auto active : {true, false})
        {
            strip.setActive (active);
            const auto name = "strip-band" + juce::String (band + 1) + (active ? "-active" : "-inactive");
            const auto image = paint (name);
            paint (name + "-2x", 2.0f);

            // 0.35 is the alpha an inactive strip is painted at.
            const auto alpha = active ? 1.0f : 0.35f;
            const auto panel = shown (Palette::panel, alpha);
            EXPECT_TRUE (pixelIs (image, 100, 303, panel)) << "empty bottom of the panel";
            EXPECT_TRUE (pixelIs (image, 110, 25, panel)) << "between the title and the solo button";
            // The corners are rounded, so the window's background shows through at both extreme
            // pixels.
            EXPECT_TRUE (pixelIs (image, 0, 0, Palette::background)) << "rounded corner";
            EXPECT_TRUE (pixelIs (image, 203, 311, Palette::background)) << "rounded corner";
            // The band bar is a thin line along the top: it covers x 14 and 100 at y 1, but not x
            // 8 or y 4.
            EXPECT_TRUE (pixelIs (image, 100, 1, shown (getBandColour (band), alpha))) << "band bar";
            EXPECT_TRUE (pixelIs (image, 14, 1, shown (getBandColour (band), alpha))) << "band bar";
            EXPECT_TRUE (pixelIs (image, 8, 1, panel)) << "left of the band bar";
            EXPECT_TRUE (pixelIs (image, 100, 4, panel)) << "below the band bar";

            // somethingDrawnIn looks for any pixel in the rectangle that differs from the given
            // colour.
            EXPECT_TRUE (somethingDrawnIn (image, {12, 10, 80, 20}, panel)) << "title";
            EXPECT_TRUE (somethingDrawnIn (image, {12, 30, 30, 14}, panel)) << "range line";
            // The range text runs far to the right; "Off" stays short.
            EXPECT_EQ (somethingDrawnIn (image, {60, 30, 130, 14}, panel), active) << "long range text";
        }
    }
}

TEST_F (BandStripTest, EmptyRangeTextDrawsNothingUnderTheTitle)
{
    makeStrip (1);
    const auto image = paint ("strip-band2-no-range");
    // A new strip has no range text, so the line under the title stays bare panel.
    EXPECT_FALSE (somethingDrawnIn (image, {12, 30, 180, 14}, Palette::panel));
    EXPECT_TRUE (somethingDrawnIn (image, {12, 10, 80, 20}, Palette::panel));
}

TEST_F (BandStripTest, SoloAndBypassShowTheirOnColours)
{
    auto& strip = makeStrip (0);
    clickAtCentre (strip.soloButton);
    clickAtCentre (strip.bypassButton);
    ASSERT_TRUE (parameter (bandParamID (0, "solo")).getValue() > 0.5f);
    ASSERT_TRUE (parameter (bandParamID (0, "bypass")).getValue() > 0.5f);

    // At scale 2, the logical point (131, 20) is read at pixel (262, 40).
    const auto image = paint ("strip-band1-solo-bypass", 2.0f);
    // Inside the left caps of the pills, clear of their texts.
    EXPECT_TRUE (pixelIs (image, 2 * 131, 2 * 20, juce::Colour (0xFFF2C14E))) << "solo";
    // With bypass on, the left cap of its pill shows Palette::textDim at this point.
    EXPECT_TRUE (pixelIs (image, 2 * 158, 2 * 20, Palette::textDim)) << "bypass";
}

TEST_F (BandStripTest, SetActiveChangesAlphaEnablementAndRepaintsOnlyOnAChange)
{
    auto& strip = makeStrip (3);
    strip.setRangeText ("5.00 kHz - 20.0 kHz");
    RepaintRecorder repaints (strip);

    struct Step
    {
        const char* what;
        bool setTo;
        bool repaints;
    };

    // The steps run in order, starting from a strip that is already active, so the first step is
    // no change.
    for (const auto& step : std::vector<Step>{{"still active", true, false},
                                              {"band falls out of use", false, true},
                                              {"still inactive", false, false},
                                              {"band in use again", true, true},
                                              {"active once more", true, false}})
    {
        SCOPED_TRACE (step.what);
        repaints.clear();
        strip.setActive (step.setTo);

        EXPECT_EQ (strip.isActive(), step.setTo);
        // The tolerance is one 8-bit step, the precision the component's alpha is kept to.
        EXPECT_NEAR (strip.getAlpha(), step.setTo ? 1.0f : 0.35f, 1.0f / 255.0f);
        EXPECT_EQ (strip.isEnabled(), step.setTo);
        EXPECT_EQ (strip.driveKnob.slider.isEnabled(), step.setTo);
        EXPECT_EQ (strip.styleBox.isEnabled(), step.setTo);

        // A change needs at least one whole-strip repaint; a repeat must cause none at all.
        if (step.repaints)
            EXPECT_GE (repaints.numWholeRepaints(), 1);
        else
            EXPECT_EQ (repaints.numRepaints(), 0);
    }

    // Toggling active must leave the range text alone.
    EXPECT_EQ (strip.getRangeText(), "5.00 kHz - 20.0 kHz");
}

TEST_F (BandStripTest, SetActiveLeavesAlphaAndEnablementAloneWhenNothingChanges)
{
    auto& strip = makeStrip (0);
    // Someone else dimmed the strip; a repeated "active" must not undo it.
    strip.setAlpha (0.5f);
    strip.setEnabled (false);
    // The strip is already active, so this call is a no-op and leaves the outside changes in
    // place.
    strip.setActive (true);
    EXPECT_NEAR (strip.getAlpha(), 0.5f, 1.0f / 255.0f);
    EXPECT_FALSE (strip.isEnabled());
}

TEST_F (BandStripTest, SetRangeTextRepaintsOnlyForANewText)
{
    auto& strip = makeStrip (1);
    RepaintRecorder repaints (strip);

    struct Step
    {
        juce::String text;
        bool repaints;
    };

    // The first empty text equals the strip's starting text, so it must not repaint. Each later
    // step repaints only when the text differs from the one before.
    for (const auto& step : std::vector<Step>{{"", false},
                                              {"120 Hz - 1.20 kHz", true},
                                              {"120 Hz - 1.20 kHz", false},
                                              {"121 Hz - 1.20 kHz", true},
                                              {"", true},
                                              {"", false}})
    {
        SCOPED_TRACE (step.text);
        repaints.clear();
        strip.setRangeText (step.text);
        EXPECT_EQ (strip.getRangeText(), step.text);
        EXPECT_EQ (repaints.numWholeRepaints(), step.repaints ? 1 : 0);
        // Any repaint must cover the whole strip, never a part of it.
        EXPECT_EQ (repaints.numRepaints(), repaints.numWholeRepaints());
    }
}

TEST_F (BandStripTest, InactiveStripShowsTheLastRangeTextAgainWhenActive)
{
    auto& strip = makeStrip (2);
    strip.setRangeText ("1.00 kHz - 5.00 kHz");
    strip.setActive (false);
    // The text set while inactive is kept and drawn once the strip is active again.
    strip.setRangeText ("2.00 kHz - 5.00 kHz");
    strip.setActive (true);

    const auto image = paint ("strip-band3-reactivated");
    EXPECT_TRUE (somethingDrawnIn (image, {60, 30, 130, 14}, Palette::panel));
    EXPECT_EQ (strip.getRangeText(), "2.00 kHz - 5.00 kHz");
}
} // namespace
