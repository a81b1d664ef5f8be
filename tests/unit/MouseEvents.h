#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Mouse events built as the main mouse would deliver them to a component, with the left button held, and the gestures
// the editor's tests make from them. The component is called directly, so no window is needed.

// An event at a point of a component, for a mouse that was pressed at another point (the same point unless dragged).
inline juce::MouseEvent mouseEvent (juce::Component& component, juce::Point<float> position,
                                    juce::Point<float> pressedAt, juce::ModifierKeys modifiers, int numberOfClicks)
{
    const auto now = juce::Time::getCurrentTime();
    return {juce::Desktop::getInstance().getMainMouseSource(),
            position,
            modifiers.withFlags (juce::ModifierKeys::leftButtonModifier),
            juce::MouseInputSource::defaultPressure,
            juce::MouseInputSource::defaultOrientation,
            juce::MouseInputSource::defaultRotation,
            juce::MouseInputSource::defaultTiltX,
            juce::MouseInputSource::defaultTiltY,
            &component,
            &component,
            now,
            pressedAt,
            now,
            numberOfClicks,
            position != pressedAt};
}

// An event at a point of a component, pressed there.
inline juce::MouseEvent mouseEventAt (juce::Component& component, juce::Point<float> position,
                                      juce::ModifierKeys modifiers = {}, int numberOfClicks = 1)
{
    return mouseEvent (component, position, position, modifiers, numberOfClicks);
}

// An event at the end of a drag that was pressed at one point and has moved to another.
inline juce::MouseEvent dragEvent (juce::Component& component, juce::Point<float> from, juce::Point<float> to,
                                   juce::ModifierKeys modifiers = {})
{
    return mouseEvent (component, to, from, modifiers, 1);
}

inline juce::MouseEvent mouseEventAtCentre (juce::Component& component, juce::ModifierKeys modifiers = {},
                                            int numberOfClicks = 1)
{
    return mouseEventAt (component, component.getLocalBounds().getCentre().toFloat(), modifiers, numberOfClicks);
}

// A press and release at one point of a component.
inline void clickAt (juce::Component& component, juce::Point<float> position, juce::ModifierKeys modifiers = {})
{
    const auto event = mouseEventAt (component, position, modifiers);
    component.mouseDown (event);
    component.mouseUp (event);
}

inline void clickAtCentre (juce::Component& component, juce::ModifierKeys modifiers = {})
{
    clickAt (component, component.getLocalBounds().getCentre().toFloat(), modifiers);
}

// Presses at one point, drags to another and lets go there.
inline void drag (juce::Component& component, juce::Point<float> from, juce::Point<float> to)
{
    const auto end = dragEvent (component, from, to);
    component.mouseDown (mouseEventAt (component, from));
    component.mouseDrag (end);
    component.mouseUp (end);
}

// Presses at the centre, drags the mouse up by the given distance (down when negative) and lets go there.
inline void dragUpwards (juce::Component& component, float distance)
{
    const auto centre = component.getLocalBounds().getCentre().toFloat();
    drag (component, centre, centre.translated (0.0f, -distance));
}
