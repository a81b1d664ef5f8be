#pragma once

#include "editor/Knob.h"

#include <array>
#include <memory>

class QuorProcessor;

// The control strip of one band: style, Drive, Tone, Mix, Level, solo and bypass, with the band's title and range.
class BandStrip : public juce::Component
{
public:
    BandStrip (QuorProcessor& processor, int bandIndex);
    ~BandStrip() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    // Both change nothing, and repaint nothing, when the value is the one already shown.
    void setRangeText (const juce::String& text);
    void setActive (bool isActive);

    bool isActive() const noexcept { return active; }
    const juce::String& getRangeText() const noexcept { return rangeText; }

private:
    const int band;
    const juce::Colour colour;
    juce::String rangeText;
    bool active = true;

public:
    juce::ComboBox styleBox;

private:
    std::unique_ptr<juce::ComboBoxParameterAttachment> styleAttachment;

public:
    Knob driveKnob;
    Knob toneKnob;
    Knob mixKnob;
    Knob levelKnob;

    // Drive, Tone, Mix, Level: the order of the band's modulation targets.
    const std::array<Knob*, 4> knobs;

    juce::TextButton soloButton;
    juce::TextButton bypassButton;

private:
    std::unique_ptr<juce::ButtonParameterAttachment> soloAttachment;
    std::unique_ptr<juce::ButtonParameterAttachment> bypassAttachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BandStrip)
};
