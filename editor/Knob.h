#pragma once

#include "editor/SliderGestureCloser.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

// A labelled rotary control bound to one parameter: the name above, the value text below, double-click or
// Alt-click back to the parameter's default, and a ring that shows the parameter's live modulation.
class Knob : public juce::Component
{
public:
    Knob (juce::AudioProcessorValueTreeState& store, const juce::String& parameterID, const juce::String& labelText,
          juce::Colour colour);

    void resized() override;

    // Publishes the modulated position (negative: not modulated) and the source's colour; repaints only on a
    // visible change.
    void setModulation (float position, juce::Colour colour);

    juce::Slider slider;
    juce::Label label;

private:
    SliderGestureCloser gestureCloser;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> attachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Knob)
};
