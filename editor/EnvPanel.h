#pragma once

#include "editor/Knob.h"

#include <memory>

class QuorProcessor;

// One envelope follower: source, Attack, Release and Thresh, with a small bar of the follower's output.
class EnvPanel : public juce::Component
{
public:
    EnvPanel (QuorProcessor& processor, int index);
    ~EnvPanel() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    juce::Rectangle<int> getMeterArea() const noexcept { return meterArea; }

private:
    QuorProcessor& processor;
    const int index;

public:
    juce::ComboBox sourceBox;
    Knob attackKnob;
    Knob releaseKnob;
    Knob thresholdKnob;

private:
    std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment> sourceAttachment;
    juce::Rectangle<int> meterArea;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EnvPanel)
};
