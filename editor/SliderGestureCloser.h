#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// Ends the change gesture a slider's attachment began if the slider goes away in the middle of a drag. The attachment
// begins a gesture when a drag starts and ends it on the release; an editor that the host closes while the mouse is
// held never gets the release, and a host in touch-automation mode would keep the parameter touched for good.
// Declare it after the slider, so that it stops listening before the slider goes.
class SliderGestureCloser : private juce::Slider::Listener
{
public:
    SliderGestureCloser (juce::AudioProcessorValueTreeState& store, const juce::String& parameterID,
                         juce::Slider& slider);
    ~SliderGestureCloser() override;

private:
    void sliderValueChanged (juce::Slider*) override {}
    void sliderDragStarted (juce::Slider*) override { dragging = true; }
    void sliderDragEnded (juce::Slider*) override { dragging = false; }

    juce::Slider& slider;
    juce::RangedAudioParameter& parameter;
    bool dragging = false;

    JUCE_DECLARE_NON_COPYABLE (SliderGestureCloser)
};
