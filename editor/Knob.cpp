/*
 * Builds the labelled rotary knob. The constructor first builds the SliderGestureCloser from the
 * same store, ID and slider, then styles the slider and label, binds the slider with a
 * SliderAttachment and sets its double-click value to the parameter's default. resized stacks the
 * label over the slider. setModulation writes the modulated position and colour into the slider's
 * KnobProperties for whatever paints the slider to read.
 */
#include "editor/Knob.h"

#include "editor/EditorHelpers.h"
#include "editor/KnobProperties.h"
#include "editor/Palette.h"

namespace
{
constexpr int textBoxHeight = 16;
constexpr int labelHeight = 14;
} // namespace

Knob::Knob (juce::AudioProcessorValueTreeState& store, const juce::String& parameterID, const juce::String& labelText,
            juce::Colour colour) :
    gestureCloser (store, parameterID, slider)
{
    slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    // The sweep runs from 1.25π to 2.75π clockwise from twelve o'clock, which is 270 degrees with
    // the gap at the bottom; true stops the drag at either end.
    slider.setRotaryParameters (juce::MathConstants<float>::pi * 1.25f, juce::MathConstants<float>::pi * 2.75f, true);
    slider.setColour (juce::Slider::rotarySliderFillColourId, colour);
    // The width of 80 holds only until resized, which widens the text box to the knob's full
    // width.
    slider.setTextBoxStyle (juce::Slider::TextBoxBelow, false, 80, textBoxHeight);
    addAndMakeVisible (slider);

    label.setText (labelText.toUpperCase(), juce::dontSendNotification);
    label.setJustificationType (juce::Justification::centred);
    label.setFont (makeFont (10.5f, juce::Font::bold));
    label.setColour (juce::Label::textColourId, Palette::textDim);
    label.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (label);

    attachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (store, parameterID, slider);

    // The default is normalised, so it is clamped to 0..1 and converted to the plain value the
    // slider works in. An unknown ID leaves the double-click reset off.
    if (auto* parameter = store.getParameter (parameterID))
        slider.setDoubleClickReturnValue (
            true, parameter->convertFrom0to1 (juce::jlimit (0.0f, 1.0f, parameter->getDefaultValue())));
}

void Knob::resized()
{
    // The label takes 14 pixels, or the whole height when the knob is shorter, so the slider's
    // height never goes negative.
    const auto top = juce::jmin (getHeight(), labelHeight);
    label.setBounds (0, 0, getWidth(), top);
    slider.setTextBoxStyle (juce::Slider::TextBoxBelow, false, getWidth(), textBoxHeight);
    slider.setBounds (0, top, getWidth(), getHeight() - top);
}

void Knob::setModulation (float position, juce::Colour colour)
{
    auto& modulation = slider.getProperties();
    const auto old = readModPos (slider);
    const auto* storedColour = modulation.getVarPointer (KnobProperties::modColour);
    const auto sameColour = storedColour != nullptr && (juce::int64) *storedColour == colourToProperty (colour);

    // Both positions negative means the knob stays unmodulated, so the colour does not matter and
    // nothing is written.
    if (old < 0.0f && position < 0.0f)
        return;

    // The tolerance is in normalised units. For example, a move from 0.5 to 0.5003 with the same
    // colour neither writes nor repaints.
    if (std::abs (old - position) < 0.0005f && sameColour)
        return;

    modulation.set (KnobProperties::modPos, (double) position);
    modulation.set (KnobProperties::modColour, colourToProperty (colour));
    slider.repaint();
}
