#pragma once

#include "core/QuorProcessor.h"
#include "editor/QuorLook.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

// Paints a component with the software renderer, as a host's window would show it, into a new image.
inline juce::Image paintComponent (juce::Component& component, float scale = 1.0f)
{
    const auto width = juce::roundToInt ((float) component.getWidth() * scale);
    const auto height = juce::roundToInt ((float) component.getHeight() * scale);
    juce::Image image (juce::Image::ARGB, juce::jmax (width, 1), juce::jmax (height, 1), true,
                       juce::SoftwareImageType());
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (scale));
    component.paintEntireComponent (g, true);
    return image;
}

// Writes a painted image to the build's test-images folder, so a person can look at what a test checked.
inline void saveTestImage (const juce::Image& image, const juce::String& name)
{
    const juce::File folder (VORLANE_TEST_IMAGE_DIR);
    folder.createDirectory();
    const auto file = folder.getChildFile (name + ".png");
    file.deleteFile();

    if (auto stream = file.createOutputStream())
        juce::PNGImageFormat().writeImageToStream (image, *stream);
}

// Colours equal within a small tolerance per channel, for pixels under anti-aliased or blended drawing.
inline bool coloursClose (juce::Colour a, juce::Colour b, int tolerance = 3)
{
    return std::abs (a.getRed() - b.getRed()) <= tolerance && std::abs (a.getGreen() - b.getGreen()) <= tolerance &&
           std::abs (a.getBlue() - b.getBlue()) <= tolerance && std::abs (a.getAlpha() - b.getAlpha()) <= tolerance;
}

inline ::testing::AssertionResult pixelIs (const juce::Image& image, int x, int y, juce::Colour expected,
                                           int tolerance = 3)
{
    const auto actual = image.getPixelAt (x, y);

    if (coloursClose (actual, expected, tolerance))
        return ::testing::AssertionSuccess();

    return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << actual.toDisplayString (true)
                                         << ", expected " << expected.toDisplayString (true);
}

// A mouse event on a component, as the main mouse would deliver it.
inline juce::MouseEvent mouseEventAt (juce::Component& component, juce::Point<float> position,
                                      juce::Point<float> downAt, juce::ModifierKeys mods, int clicks, bool dragged)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position, mods,
                             juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                             juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                             juce::MouseInputSource::defaultTiltY, &component, &component, now, downAt, now, clicks,
                             dragged);
}

// A full click of the left button in the middle of a button, delivered at once as the mouse would deliver it.
inline void clickButton (juce::Button& button)
{
    const auto centre = button.getLocalBounds().getCentre().toFloat();
    const auto event = mouseEventAt (button, centre, centre, juce::ModifierKeys::leftButtonModifier, 1, false);
    auto& component = static_cast<juce::Component&> (button);
    component.mouseDown (event);
    component.mouseUp (event.withNewPosition (centre));
}

// A component on its own, with the real processor and the editor's look, as a window would hold it.
struct EditorFixture : public ::testing::Test
{
    QuorProcessor processor;
    QuorLook look;

    juce::RangedAudioParameter& parameter (const juce::String& id)
    {
        return *processor.parameterStore.getParameter (id);
    }

    // Sets a parameter's plain value as a host would: normalised, notifying listeners.
    void setPlain (const juce::String& id, float plainValue)
    {
        auto& p = parameter (id);
        p.setValueNotifyingHost (p.convertTo0to1 (plainValue));
    }

    float plain (const juce::String& id) { return processor.parameterStore.getRawParameterValue (id)->load(); }
};
