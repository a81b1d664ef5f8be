#pragma once

#include "editor/SliderGestureCloser.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

class QuorProcessor;

// One modulation slot: source, target and amount, with the source's colour on a bar at the left and in the amount
// bar; target and amount are dimmed while the source is Off.
class MatrixRow : public juce::Component
{
public:
    MatrixRow (QuorProcessor& processor, int slot);
    ~MatrixRow() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    // Applies the colour and dimming of the slot's current source; does nothing while the source is unchanged.
    void updateSourceColour();

    juce::Colour getCurrentColour() const noexcept { return currentColour; }

private:
    QuorProcessor& processor;
    const int slot;

public:
    juce::ComboBox sourceBox;
    juce::ComboBox targetBox;
    juce::Slider amountSlider;

private:
    std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment> sourceAttachment;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment> targetAttachment;
    SliderGestureCloser amountGestureCloser;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> amountAttachment;
    juce::Colour currentColour{0x00000000};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MatrixRow)
};
