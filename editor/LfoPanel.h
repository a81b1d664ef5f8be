#pragma once

#include "editor/Knob.h"

#include <memory>

class QuorProcessor;

// One LFO: shape, SYNC, and the rate knob or the division box in one place, over a two-cycle preview of the shape
// with a dot that follows the running LFO.
class LfoPanel : public juce::Component
{
public:
    LfoPanel (QuorProcessor& processor, int index);
    ~LfoPanel() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    // Shows the rate knob or the division box as the sync switch says, and moves the playhead.
    void updateSync();

    // The preview's waveform for a shape, in the preview's inner area.
    juce::Path buildPreviewPath (int shape) const;

    juce::Rectangle<int> getPreviewArea() const noexcept { return previewArea; }

private:
    QuorProcessor& processor;
    const int index;

public:
    juce::ComboBox shapeBox;
    juce::ComboBox divisionBox;
    juce::TextButton syncButton{"SYNC"};
    Knob rateKnob;

private:
    // The preview area less its margins: the box the waveform and the playhead span.
    juce::Rectangle<float> getPreviewInner() const;

    std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment> shapeAttachment;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment> divisionAttachment;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> syncAttachment;
    juce::Rectangle<int> previewArea;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LfoPanel)
};
