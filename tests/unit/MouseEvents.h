#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A left-button mouse event at a point of a component, pressed at its centre, as the framework would deliver it.
inline juce::MouseEvent mouseEventAt (juce::Component& component, juce::Point<float> position,
                                      juce::ModifierKeys modifiers = {}, int numberOfClicks = 1)
{
    const auto centre = component.getLocalBounds().getCentre().toFloat();
    const auto now = juce::Time::getCurrentTime();
    return {juce::Desktop::getInstance().getMainMouseSource(),
            position,
            modifiers.withFlags (juce::ModifierKeys::leftButtonModifier),
            0.0f,
            0.0f,
            0.0f,
            0.0f,
            0.0f,
            &component,
            &component,
            now,
            centre,
            now,
            numberOfClicks,
            position != centre};
}

// A left-button mouse event at the centre of a component, as the framework would deliver it to that component.
inline juce::MouseEvent mouseEventAtCentre (juce::Component& component, juce::ModifierKeys modifiers = {},
                                            int numberOfClicks = 1)
{
    return mouseEventAt (component, component.getLocalBounds().getCentre().toFloat(), modifiers, numberOfClicks);
}

// A press and release at the centre of a component.
inline void clickAtCentre (juce::Component& component, juce::ModifierKeys modifiers = {})
{
    const auto event = mouseEventAtCentre (component, modifiers);
    component.mouseDown (event);
    component.mouseUp (event);
}

// Presses at the centre, drags the mouse up by the given distance (down when negative) and lets go there.
inline void dragUpwards (juce::Component& component, float distance)
{
    const auto centre = component.getLocalBounds().getCentre().toFloat();
    const auto end = mouseEventAt (component, centre.translated (0.0f, -distance));
    component.mouseDown (mouseEventAtCentre (component));
    component.mouseDrag (end);
    component.mouseUp (end);
}
