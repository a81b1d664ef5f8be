#pragma once

#include "EditorTestSupport.h"

#include <ostream>
#include <vector>

namespace juce
{
// Readable rectangles and points in test failures.
inline void PrintTo (const Rectangle<int>& r, std::ostream* os) { *os << r.toString(); }
inline void PrintTo (const Point<float>& p, std::ostream* os) { *os << p.toString(); }
inline void PrintTo (const Colour& c, std::ostream* os) { *os << c.toDisplayString (true); }
} // namespace juce

// A component of the modulation page built on the real processor with the editor's look, shown at a given size;
// the look is cleared before the component goes, as the window does.
template <typename ComponentType>
struct ModPageFixture : public EditorFixture
{
    ~ModPageFixture() override
    {
        if (component != nullptr)
            component->setLookAndFeel (nullptr);
    }

    template <typename... Args>
    ComponentType& make (int width, int height, Args... args)
    {
        component = std::make_unique<ComponentType> (processor, args...);
        component->setLookAndFeel (&look);
        component->setBounds (0, 0, width, height);
        component->setVisible (true);
        return *component;
    }

    std::unique_ptr<ComponentType> component;
};

// Records every area a component is asked to repaint, in its own coordinates (a child's repaint arrives in the
// parent's), by standing in for the component's cached image for as long as the log lives.
class RepaintLog
{
public:
    explicit RepaintLog (juce::Component& componentToWatch) : component (componentToWatch)
    {
        component.setCachedComponentImage (new Recorder (*this));
        areas.clear(); // taking the component's image over repaints it once
    }

    ~RepaintLog() { component.setCachedComponentImage (nullptr); }

    bool contains (juce::Rectangle<int> area) const { return indexOf (area) >= 0; }

    // Position of the first request for exactly this area, or -1.
    int indexOf (juce::Rectangle<int> area) const
    {
        for (size_t i = 0; i < areas.size(); ++i)
            if (areas[i] == area)
                return (int) i;

        return -1;
    }

    std::vector<juce::Rectangle<int>> areas;

private:
    struct Recorder : public juce::CachedComponentImage
    {
        explicit Recorder (RepaintLog& logToFill) : log (logToFill) {}

        void paint (juce::Graphics&) override {}

        bool invalidateAll() override
        {
            log.areas.push_back (log.component.getLocalBounds());
            return true;
        }

        bool invalidate (const juce::Rectangle<int>& area) override
        {
            log.areas.push_back (area);
            return true;
        }

        void releaseResources() override {}

        RepaintLog& log;
    };

    juce::Component& component;
};

// Paints only the component's own drawing, without its children, so that a control lying over a drawn label
// cannot hide whether the label is there.
inline juce::Image paintOwnDrawing (juce::Component& component)
{
    juce::Image image (juce::Image::ARGB, juce::jmax (component.getWidth(), 1), juce::jmax (component.getHeight(), 1),
                       true, juce::SoftwareImageType());
    juce::Graphics g (image);
    component.paint (g);
    return image;
}

// True when some pixel inside the area is not the given colour: something (text, for instance) is drawn there.
inline bool somethingDrawnIn (const juce::Image& image, juce::Rectangle<int> area, juce::Colour background)
{
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (!coloursClose (image.getPixelAt (x, y), background, 8))
                return true;

    return false;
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

// The points of a path built from straight lines, in order.
inline std::vector<juce::Point<float>> pathPoints (const juce::Path& path)
{
    std::vector<juce::Point<float>> points;
    juce::Path::Iterator it (path);

    while (it.next())
        if (it.elementType == juce::Path::Iterator::startNewSubPath || it.elementType == juce::Path::Iterator::lineTo)
            points.emplace_back (it.x1, it.y1);

    return points;
}
