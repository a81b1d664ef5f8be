/*
 * Tests the Knob editor component: how setModulation writes the modulation position and colour as
 * slider properties and repaints only on a visible change, how the upper-cased label and the
 * rotary slider are styled, how the layout splits the knob at several sizes, what the value text
 * box shows, and which clicks reset the parameter. The KnobTest fixture builds one 96 x 80
 * input-gain Knob from the fixture's processor, and its helpers read slider properties and find
 * the text box among the slider's children. Each test then drives the knob through its public
 * members and checks the parameter store or the knob's own state.
 */
#include "EditorTestSupport.h"
#include "MouseEvents.h"
#include "RepaintRecorder.h"

#include "core/ParameterIds.h"
#include "editor/Knob.h"
#include "editor/KnobProperties.h"
#include "editor/Palette.h"

#include <vector>

namespace
{
struct KnobTest : public ComponentFixture<Knob>
{
    // Built as a member initialiser after the base fixture, so processor already exists and every
    // test starts from the same 96 x 80 input-gain knob.
    Knob& knob = make (96, 80, processor.parameterStore, ParamIDs::inGain, "Input", Palette::textBright);

    // Returns null while the property has never been set, which is how the modulation test tells
    // "absent" from "stored".
    const juce::var* property (const juce::Identifier& name) const
    {
        return knob.slider.getProperties().getVarPointer (name);
    }

    // The value text box is found as the first Label child of the slider; null means the slider
    // made none.
    juce::Label* valueTextBox() const
    {
        for (auto* child : knob.slider.getChildren())
            if (auto* label = dynamic_cast<juce::Label*> (child))
                return label;

        return nullptr;
    }
};

TEST_F (KnobTest, SetModulationWritesThePropertiesAndRepaintsTheSliderOnlyOnAVisibleChange)
{
    struct Step
    {
        const char* what;
        float position;
        int source;
        bool repaints;
        bool propertiesPresent;
        // Position and source compared against the slider properties only once propertiesPresent
        // is true.
        double storedPosition; // once present
        int storedSource;
    };

    // The table spells out the rules: a negative position before any modulation writes nothing; a
    // same-colour move under 0.0005 keeps the old value and does not repaint (0.4 stays at
    // 0.4004), while 0.0006 stores and repaints; a new colour always stores and repaints, even
    // within 0.0005; the first negative after modulation stores -1 whatever its value, and later
    // negatives, even with another colour, change nothing.
    const std::vector<Step> steps{
        {"never modulated, -1", -1.0f, 1, false, false, 0.0, 0},
        {"never modulated, another negative", -0.5f, 2, false, false, 0.0, 0},
        {"first modulation", 0.4f, 1, true, true, 0.4f, 1},
        {"repeat", 0.4f, 1, false, true, 0.4f, 1},
        {"moves by 0.0004", 0.4004f, 1, false, true, 0.4f, 1},
        {"moves by 0.0006 upwards", 0.4006f, 1, true, true, 0.4006f, 1},
        {"moves by 0.0004 downwards", 0.4002f, 1, false, true, 0.4006f, 1},
        {"moves by 0.0006 downwards", 0.4f, 1, true, true, 0.4f, 1},
        {"another source at the same position", 0.4f, 3, true, true, 0.4f, 3},
        {"another source within 0.0005", 0.4003f, 4, true, true, 0.4003f, 4},
        {"modulation stops", -1.0f, 4, true, true, -1.0, 4},
        {"still stopped", -1.0f, 4, false, true, -1.0, 4},
        {"stopped, other negative and colour", -0.3f, 2, false, true, -1.0, 4},
        {"modulated again from 0", 0.0f, 2, true, true, 0.0, 2},
    };

    RepaintRecorder sliderRepaints (knob.slider);

    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.what);
        // Cleared each step so the counts below belong to this one setModulation call.
        sliderRepaints.clear();
        knob.setModulation (step.position, sourceColour (step.source));

        EXPECT_EQ (sliderRepaints.numWholeRepaints(), step.repaints ? 1 : 0);
        // Equal counts mean every repaint covered the whole slider, with no partial ones.
        EXPECT_EQ (sliderRepaints.numRepaints(), sliderRepaints.numWholeRepaints());

        const auto* modPos = property (KnobProperties::modPos);
        const auto* modColour = property (KnobProperties::modColour);
        // Position and colour appear together or not at all.
        ASSERT_EQ (modPos != nullptr, step.propertiesPresent);
        ASSERT_EQ (modColour != nullptr, step.propertiesPresent);

        if (!step.propertiesPresent)
            continue;

        EXPECT_TRUE (modPos->isDouble());
        EXPECT_DOUBLE_EQ ((double) *modPos, step.storedPosition);
        EXPECT_TRUE (modColour->isInt64());
        EXPECT_EQ ((juce::int64) *modColour, (juce::int64) sourceColour (step.storedSource).getARGB());
    }
}

TEST_F (KnobTest, ColourIsStoredAsTheUnsignedArgbNumber)
{
    knob.setModulation (0.5f, juce::Colour (0xFFFF9F43));
    // 0xFFFF9F43 has its top bit set, so a signed 32-bit read would be negative; the test requires
    // the positive 64-bit value 4294942531.
    EXPECT_EQ ((juce::int64) *property (KnobProperties::modColour), 4294942531LL);
}

TEST_F (KnobTest, LabelShowsTheNameInUpperCaseAboveTheSlider)
{
    for (const auto& [given, shown] : std::vector<std::pair<juce::String, juce::String>>{
             {"Input", "INPUT"}, {"Thresh", "THRESH"}, {"Drive", "DRIVE"}})
    {
        // A separate knob on another parameter shows the label text comes from the given name
        // alone.
        const Knob named (processor.parameterStore, ParamIDs::mix, given, Palette::textBright);
        EXPECT_EQ (named.label.getText(), shown);
    }

    EXPECT_EQ (knob.label.getJustificationType(), juce::Justification::centred);
    EXPECT_FLOAT_EQ (knob.label.getFont().getHeight(), 10.5f);
    EXPECT_TRUE (knob.label.getFont().isBold());
    EXPECT_EQ (knob.label.findColour (juce::Label::textColourId), Palette::textDim);

    bool interceptsSelf = true, interceptsChildren = true;
    // Neither flag is set, so mouse clicks over the label are not taken by it or its children.
    knob.label.getInterceptsMouseClicks (interceptsSelf, interceptsChildren);
    EXPECT_FALSE (interceptsSelf);
    EXPECT_FALSE (interceptsChildren);
}

TEST_F (KnobTest, SliderIsARotaryOverThreeQuartersOfATurnWithTheColourAsItsFill)
{
    EXPECT_EQ (knob.slider.getSliderStyle(), juce::Slider::RotaryHorizontalVerticalDrag);
    const auto rotary = knob.slider.getRotaryParameters();
    // From 1.25 pi to 2.75 pi is a sweep of 1.5 pi, three quarters of a full turn.
    EXPECT_FLOAT_EQ (rotary.startAngleRadians, 1.25f * juce::MathConstants<float>::pi);
    EXPECT_FLOAT_EQ (rotary.endAngleRadians, 2.75f * juce::MathConstants<float>::pi);
    EXPECT_TRUE (rotary.stopAtEnd);
    EXPECT_EQ (knob.slider.findColour (juce::Slider::rotarySliderFillColourId), Palette::textBright);
}

TEST_F (KnobTest, LayoutGivesTheLabelAtMost14PixelsAndTheTextBoxTheKnobsWidth)
{
    struct SizeCase
    {
        int width, height, labelHeight;
    };

    // The label takes min(14, height) rows (13 at height 13, 0 at height 0) and the slider takes
    // the rest; the last case restores 96 x 80 for the text box check below.
    for (const auto& size : std::vector<SizeCase>{
             {96, 80, 14}, {168, 122, 14}, {61, 86, 14}, {40, 14, 14}, {50, 13, 13}, {30, 0, 0}, {96, 80, 14}})
    {
        SCOPED_TRACE (juce::String (size.width) + " x " + juce::String (size.height));
        knob.setSize (size.width, size.height);

        EXPECT_EQ (knob.label.getBounds(), juce::Rectangle<int> (0, 0, size.width, size.labelHeight));
        EXPECT_EQ (knob.slider.getBounds(),
                   juce::Rectangle<int> (0, size.labelHeight, size.width, size.height - size.labelHeight));
        EXPECT_EQ (knob.slider.getTextBoxWidth(), size.width);
        EXPECT_EQ (knob.slider.getTextBoxHeight(), 16);
        EXPECT_EQ (knob.slider.getTextBoxPosition(), juce::Slider::TextBoxBelow);
        EXPECT_TRUE (knob.slider.isTextBoxEditable());
    }

    ASSERT_NE (valueTextBox(), nullptr);
    // In slider coordinates: the slider is 80 - 14 = 66 tall, so a 16-pixel box at its bottom
    // starts at 66 - 16 = 50.
    EXPECT_EQ (valueTextBox()->getBounds(), juce::Rectangle<int> (0, 50, 96, 16));
}

TEST_F (KnobTest, ValueTextIsTheParametersTextInTheLooksTextBox)
{
    setPlain (ParamIDs::inGain, 6.5f);
    auto* box = valueTextBox();
    ASSERT_NE (box, nullptr);

    auto& inGain = parameter (ParamIDs::inGain);
    // The box must show exactly the parameter's own text for its current normalised value.
    EXPECT_EQ (box->getText(), inGain.getText (inGain.getValue(), 0));
    EXPECT_FLOAT_EQ (box->getFont().getHeight(), 12.0f);
    EXPECT_EQ (box->findColour (juce::Label::textColourId), Palette::text);
    EXPECT_EQ (box->findColour (juce::Label::backgroundColourId).getAlpha(), 0);
    EXPECT_EQ (box->findColour (juce::Label::outlineColourId).getAlpha(), 0);
}

// Two clicks send a double-click event straight to mouseDoubleClick; any other count sends one
// click at the slider's centre.
void click (juce::Slider& slider, juce::ModifierKeys modifiers, int clicks)
{
    if (clicks == 2)
        slider.mouseDoubleClick (mouseEventAtCentre (slider, modifiers, 2));
    else
        clickAtCentre (slider, modifiers);
}

TEST_F (KnobTest, DoubleClickAndAltClickReturnTheParameterToItsDefault)
{
    struct ClickCase
    {
        const char* what;
        juce::ModifierKeys modifiers;
        int clicks;
    };

    const std::vector<ClickCase> resets{{"double-click", {}, 2}, {"alt-click", juce::ModifierKeys::altModifier, 1}};

    // Parameters from the global, band, LFO and envelope groups, so the reset is not tied to one
    // parameter.
    for (const auto& id : {juce::String (ParamIDs::inGain), bandParamID (1, "drive"), bandParamID (2, "level"),
                           lfoParamID (0, "rate"), envParamID (1, "attack")})
    {
        for (const auto& c : resets)
        {
            SCOPED_TRACE (id + " " + c.what);
            Knob other (processor.parameterStore, id, "Other", Palette::textBright);
            other.setBounds (0, 0, 96, 80);
            auto& p = parameter (id);
            const auto defaultPlain = p.convertFrom0to1 (p.getDefaultValue());
            setPlain (id, p.convertFrom0to1 (0.9f));
            // Moving to 0.9 normalised must leave the default, or the reset below would prove
            // nothing.
            ASSERT_NE (plain (id), defaultPlain);

            click (other.slider, c.modifiers, c.clicks);
            EXPECT_FLOAT_EQ (plain (id), defaultPlain);
            // Both the stored parameter and the slider's shown value must be back at the default.
            EXPECT_FLOAT_EQ ((float) other.slider.getValue(), defaultPlain);
        }
    }

    // The Input knob's default is 0 dB; a plain click leaves the value alone.
    setPlain (ParamIDs::inGain, 9.5f);
    click (knob.slider, juce::ModifierKeys::altModifier, 1);
    EXPECT_FLOAT_EQ (plain (ParamIDs::inGain), 0.0f);

    setPlain (ParamIDs::inGain, 9.5f);
    click (knob.slider, {}, 1);
    // A click without alt or a second click leaves the value where it was.
    EXPECT_FLOAT_EQ (plain (ParamIDs::inGain), 9.5f);
}
} // namespace
