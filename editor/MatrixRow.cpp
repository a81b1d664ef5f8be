#include "editor/MatrixRow.h"

#include "core/QuorProcessor.h"
#include "editor/EditorHelpers.h"
#include "editor/Palette.h"

namespace
{
constexpr int slotColumnWidth = 24;
constexpr int sourceWidth = 82;
constexpr int gapWidth = 6;
constexpr int amountWidth = 88;
constexpr float offAlpha = 0.45f;
} // namespace

MatrixRow::MatrixRow (QuorProcessor& processorToUse, int slotIndex) :
    processor (processorToUse), slot (slotIndex),
    amountGestureCloser (processor.parameterStore, modParamID (slot, "amount"), amountSlider)
{
    auto& store = processor.parameterStore;

    // The items go in before the attachments, which select the item of the current value.
    addChoiceItems (sourceBox, store, modParamID (slot, "source"));
    addChoiceItems (targetBox, store, modParamID (slot, "target"));
    sourceAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ComboBoxAttachment> (
        store, modParamID (slot, "source"), sourceBox);
    targetAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ComboBoxAttachment> (
        store, modParamID (slot, "target"), targetBox);

    amountSlider.setSliderStyle (juce::Slider::LinearHorizontal);
    amountSlider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    // A click must not jump the amount; a drag moves it from where it was.
    amountSlider.setSliderSnapsToMousePosition (false);
    amountSlider.setTooltip ("Drag to set how far this source moves the target. Double-click to reset.");
    amountAttachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (
        store, modParamID (slot, "amount"), amountSlider);
    amountSlider.setDoubleClickReturnValue (true, 0.0);

    addAndMakeVisible (sourceBox);
    addAndMakeVisible (targetBox);
    addAndMakeVisible (amountSlider);

    updateSourceColour();
}

MatrixRow::~MatrixRow() = default;

void MatrixRow::resized()
{
    auto area = getLocalBounds().reduced (0, 2);

    area.removeFromLeft (slotColumnWidth);
    sourceBox.setBounds (area.removeFromLeft (sourceWidth));
    area.removeFromLeft (gapWidth);
    targetBox.setBounds (area.removeFromLeft (juce::jmax (area.getWidth() - gapWidth - amountWidth, 0)));

    // The amount bar keeps its full width at the right edge even when the row is too narrow for all three.
    amountSlider.setBounds (area.withX (getWidth() - amountWidth).withWidth (amountWidth));
}

void MatrixRow::paint (juce::Graphics& g)
{
    g.setColour (currentColour);
    g.fillRoundedRectangle (0.0f, 5.0f, 3.0f, (float) juce::jmax (getHeight() - 10, 0), 1.5f);

    g.setColour (Palette::textDim);
    g.setFont (makeFont (11.0f, juce::Font::bold));
    g.drawText (juce::String (slot + 1), 6, 0, 14, getHeight(), juce::Justification::centred, true);
}

void MatrixRow::updateSourceColour()
{
    const auto source = choiceIndex (getRawValue (processor, modParamID (slot, "source")), numModSources - 1);
    const auto colour = sourceColour (source);

    // Off's colour differs from every source's, so the dimming below always follows a change of source.
    if (colour == currentColour)
        return;

    currentColour = colour;
    amountSlider.setColour (juce::Slider::trackColourId, colour);

    const auto alpha = source != modSourceOff ? 1.0f : offAlpha;
    targetBox.setAlpha (alpha);
    amountSlider.setAlpha (alpha);
    repaint();
}
