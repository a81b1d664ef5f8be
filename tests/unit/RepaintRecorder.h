#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

// Records every area a visible component is asked to repaint, in its own coordinates (a child's repaint arrives in
// the parent's), without a window: the framework hands each repaint of a component to its cached image first, so the
// recorder stands in for that image for as long as it lives. Painting still goes through the component itself.
class RepaintRecorder
{
public:
    explicit RepaintRecorder (juce::Component& componentToWatch) : component (&componentToWatch)
    {
        componentToWatch.setCachedComponentImage (new RecordingImage (componentToWatch, *this));
        clear(); // taking the component's image over repaints it once
    }

    ~RepaintRecorder()
    {
        if (component != nullptr)
            component->setCachedComponentImage (nullptr);
    }

    const std::vector<juce::Rectangle<int>>& areas() const noexcept { return recorded; }
    void clear() noexcept { recorded.clear(); }

    bool contains (juce::Rectangle<int> area) const { return indexOf (area) >= 0; }

    // Position of the first request for exactly this area, or -1.
    int indexOf (juce::Rectangle<int> area) const
    {
        const auto found = std::find (recorded.begin(), recorded.end(), area);
        return found == recorded.end() ? -1 : (int) std::distance (recorded.begin(), found);
    }

    int numRepaints() const noexcept { return (int) recorded.size(); }

    int numWholeRepaints() const
    {
        return component == nullptr ? 0
                                    : (int) std::count (recorded.begin(), recorded.end(), component->getLocalBounds());
    }

private:
    // Owned by the component once attached.
    class RecordingImage : public juce::CachedComponentImage
    {
    public:
        RecordingImage (juce::Component& owner, RepaintRecorder& recorderToFill) :
            component (owner), recorder (recorderToFill)
        {
        }

        void paint (juce::Graphics& g) override { component.paintEntireComponent (g, false); }

        bool invalidateAll() override
        {
            recorder.recorded.push_back (component.getLocalBounds());
            return true;
        }

        bool invalidate (const juce::Rectangle<int>& area) override
        {
            recorder.recorded.push_back (area);
            return true;
        }

        void releaseResources() override {}

    private:
        juce::Component& component;
        RepaintRecorder& recorder;
    };

    juce::Component::SafePointer<juce::Component> component;
    std::vector<juce::Rectangle<int>> recorded;

    JUCE_DECLARE_NON_COPYABLE (RepaintRecorder)
};
