#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// Counts the repaint requests that reach one visible component, without a window: the framework hands every repaint
// of a component to its cached image first. Painting still goes through the component itself.
class RepaintCounter
{
public:
    explicit RepaintCounter (juce::Component& componentToWatch) : component (&componentToWatch)
    {
        componentToWatch.setCachedComponentImage (new CountingImage (componentToWatch, counts));
        reset();
    }

    ~RepaintCounter()
    {
        if (component != nullptr)
            component->setCachedComponentImage (nullptr);
    }

    int wholeRepaints() const noexcept { return counts->whole; }
    int anyRepaints() const noexcept { return counts->whole + counts->partial; }
    void reset() noexcept { *counts = {}; }

private:
    struct Counts
    {
        int whole = 0;
        int partial = 0;
    };

    // Owned by the component once attached.
    class CountingImage : public juce::CachedComponentImage
    {
    public:
        CountingImage (juce::Component& owner, std::shared_ptr<Counts> sharedCounts) :
            component (owner), counts (std::move (sharedCounts))
        {
        }

        void paint (juce::Graphics& g) override { component.paintEntireComponent (g, false); }

        bool invalidateAll() override
        {
            ++counts->whole;
            return true;
        }

        bool invalidate (const juce::Rectangle<int>&) override
        {
            ++counts->partial;
            return true;
        }

        void releaseResources() override {}

    private:
        juce::Component& component;
        std::shared_ptr<Counts> counts;
    };

    juce::Component::SafePointer<juce::Component> component;
    std::shared_ptr<Counts> counts = std::make_shared<Counts>();
};
