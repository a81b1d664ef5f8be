/*
 * Keeps the slider listener that tracks whether a drag is in progress; its destructor ends the
 * parameter's change gesture if one is open.
 */
#include "editor/SliderGestureCloser.h"

SliderGestureCloser::SliderGestureCloser (juce::AudioProcessorValueTreeState& store, const juce::String& parameterID,
                                          juce::Slider& sliderToWatch) :
    slider (sliderToWatch),
    parameter (*store.getParameter (parameterID))
{
    slider.addListener (this);
}

SliderGestureCloser::~SliderGestureCloser()
{
    slider.removeListener (this);

    if (dragging)
        parameter.endChangeGesture();
}
