#pragma once

#include "EngineTestSupport.h"

#include "core/QuorProcessor.h"
#include "editor/Palette.h"
#include "editor/QuorLook.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace juce
{
// Readable rectangles, points and colours in test failures.
inline void PrintTo (const Rectangle<int>& r, std::ostream* os) { *os << r.toString(); }
inline void PrintTo (const Point<float>& p, std::ostream* os) { *os << p.toString(); }
inline void PrintTo (const Colour& c, std::ostream* os) { *os << c.toDisplayString (true); }
} // namespace juce

inline juce::Image blankImage (int width, int height)
{
    return {juce::Image::ARGB, juce::jmax (width, 1), juce::jmax (height, 1), true, juce::SoftwareImageType()};
}

// Paints a component with the software renderer, as a host's window would show it, into a new image.
inline juce::Image paintComponent (juce::Component& component, float scale = 1.0f)
{
    auto image = blankImage (juce::roundToInt ((float) component.getWidth() * scale),
                             juce::roundToInt ((float) component.getHeight() * scale));
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (scale));
    component.paintEntireComponent (g, true);
    return image;
}

// Paints only the component's own drawing, without its children, so that a control lying over a drawn label
// cannot hide whether the label is there.
inline juce::Image paintOwnDrawing (juce::Component& component)
{
    auto image = blankImage (component.getWidth(), component.getHeight());
    juce::Graphics g (image);
    component.paint (g);
    return image;
}

// A painted image as it shows on the editor's background.
inline juce::Image onBackground (const juce::Image& image)
{
    auto shown = blankImage (image.getWidth(), image.getHeight());
    juce::Graphics g (shown);
    g.fillAll (Palette::background);
    g.drawImageAt (image, 0, 0);
    return shown;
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

template <typename PixelTest>
bool anyPixelIn (const juce::Image& image, juce::Rectangle<int> area, PixelTest&& test)
{
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (test (image.getPixelAt (x, y)))
                return true;

    return false;
}

// True when some pixel inside the area is not the given colour: something (text, for instance) is drawn there.
inline bool somethingDrawnIn (const juce::Image& image, juce::Rectangle<int> area, juce::Colour background)
{
    return anyPixelIn (image, area, [background] (juce::Colour pixel) { return !coloursClose (pixel, background, 8); });
}

// True when some pixel inside the area is within the tolerance of the colour: text of that colour is drawn there.
inline bool somePixelNear (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour, int tolerance)
{
    return anyPixelIn (image, area,
                       [colour, tolerance] (juce::Colour pixel) { return coloursClose (pixel, colour, tolerance); });
}

inline int brightness (juce::Colour colour) { return colour.getRed() + colour.getGreen() + colour.getBlue(); }

// The brightest pixel of an area, where a text's strokes cover whole pixels.
inline juce::Colour brightestPixel (const juce::Image& image, juce::Rectangle<int> area)
{
    auto result = juce::Colours::black;

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (brightness (image.getPixelAt (x, y)) > brightness (result))
                result = image.getPixelAt (x, y);

    return result;
}

inline bool sameImages (const juce::Image& a, const juce::Image& b)
{
    if (a.getBounds() != b.getBounds())
        return false;

    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;

    return true;
}

// The component's children are exactly these, in the order they were added.
inline void expectChildrenInOrder (const juce::Component& parent, const std::vector<const juce::Component*>& expected)
{
    ASSERT_EQ (parent.getNumChildComponents(), (int) expected.size());

    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ (parent.getChildComponent ((int) i), expected[i]) << "child " << i;
}

// Records what one parameter tells its listeners, in order: "begin", "value", "end".
class GestureRecorder : private juce::AudioProcessorParameter::Listener
{
public:
    explicit GestureRecorder (juce::AudioProcessorParameter& p) : parameter (p) { parameter.addListener (this); }
    ~GestureRecorder() override { parameter.removeListener (this); }

    // The value changed, each time inside a begin ... end gesture.
    bool allChangesInsideGestures() const
    {
        auto open = false;
        auto changes = 0;

        for (const auto& event : events)
        {
            if (event == "begin")
                open = true;
            else if (event == "end")
                open = false;
            else if (!open)
                return false;
            else
                ++changes;
        }

        return changes > 0 && !open;
    }

    std::vector<std::string> events;

private:
    void parameterValueChanged (int, float) override { events.push_back ("value"); }
    void parameterGestureChanged (int, bool starting) override { events.push_back (starting ? "begin" : "end"); }

    juce::AudioProcessorParameter& parameter;

    JUCE_DECLARE_NON_COPYABLE (GestureRecorder)
};

// The real processor and the editor's look, as a window would hold them.
struct EditorFixture : public ::testing::Test
{
    QuorProcessor processor;
    QuorLook look;

    juce::RangedAudioParameter& parameter (const juce::String& id)
    {
        return *processor.parameterStore.getParameter (id);
    }

    // Sets a parameter's plain value as a host would: normalised, notifying listeners.
    void setPlain (const juce::String& id, float value) { setPlainValue (processor, id, value); }

    float plain (const juce::String& id) { return plainValue (processor, id); }

    // A choice box (item id = choice + 1) moves its parameter, and follows the value a host sets.
    void expectBoxFollowsParameter (juce::ComboBox& box, const juce::String& id, int fromBox, int fromHost)
    {
        SCOPED_TRACE (id);
        box.setSelectedId (fromBox + 1, juce::sendNotificationSync);
        EXPECT_EQ (plain (id), (float) fromBox);
        setPlain (id, (float) fromHost);
        EXPECT_EQ (box.getSelectedId(), fromHost + 1);
    }

    // A slider moves its parameter, and follows the value a host sets, within the tolerance.
    void expectSliderFollowsParameter (juce::Slider& slider, const juce::String& id, float fromSlider, float fromHost,
                                       float tolerance)
    {
        SCOPED_TRACE (id);
        slider.setValue (fromSlider, juce::sendNotificationSync);
        EXPECT_NEAR (plain (id), fromSlider, tolerance);
        setPlain (id, fromHost);
        EXPECT_NEAR (slider.getValue(), (double) fromHost, (double) tolerance);
    }
};

// One component of the editor on its own, with the editor's look, shown at a given size; the look is cleared before
// the component goes, as the window does.
template <typename ComponentType>
struct ComponentFixture : public EditorFixture
{
    ~ComponentFixture() override { forget(); }

    // Builds a new component from the arguments, in place of the one before.
    template <typename... Args>
    ComponentType& make (int width, int height, Args&&... args)
    {
        forget();
        component = std::make_unique<ComponentType> (std::forward<Args> (args)...);
        component->setLookAndFeel (&look);
        component->setBounds (0, 0, width, height);
        component->setVisible (true);
        return *component;
    }

    std::unique_ptr<ComponentType> component;

private:
    void forget()
    {
        if (component != nullptr)
            component->setLookAndFeel (nullptr);

        component.reset();
    }
};
