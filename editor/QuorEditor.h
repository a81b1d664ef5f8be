#pragma once

#include "core/ParameterIds.h"
#include "editor/BandDisplay.h"
#include "editor/BandStrip.h"
#include "editor/Knob.h"
#include "editor/ModView.h"
#include "editor/QuorLook.h"

#include <array>
#include <memory>

class QuorProcessor;

// The plug-in's window: a header (pages, presets, band count, quality, automatic gain), the band display, the band
// strips or the modulation page, and the master column with its knobs and meters. It polls the processor every
// 25 ms; nothing in the processor ever calls it.
class QuorEditor : public juce::AudioProcessorEditor, private juce::Timer
{
public:
    static constexpr int editorWidth = 1040;
    static constexpr int editorHeight = 570;
    static constexpr int refreshIntervalMs = 25;
    static constexpr int pageRadioGroup = 1001;

    explicit QuorEditor (QuorProcessor& processorToEdit);
    ~QuorEditor() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    // One refresh tick; the timer runs it every 25 ms.
    void timerCallback() override;

    void showModPage (bool mod);

    // Loads the factory preset at index wrapped into the list, shows it in the box and as a message.
    void applyPreset (int index);
    void syncPresetBox();

    juce::Rectangle<int> getMasterArea() const noexcept { return masterArea; }
    juce::Rectangle<int> getMeterArea() const noexcept { return meterArea; }
    float getInputLevel() const noexcept { return inputLevel; }
    float getOutputLevel() const noexcept { return outputLevel; }

private:
    QuorProcessor& processorRef;
    QuorLook look;
    juce::TooltipWindow tooltipWindow{this, 700};

public:
    BandDisplay display;
    std::array<std::unique_ptr<BandStrip>, 4> strips;
    ModView modView;
    juce::TextButton bandsPageButton{"BANDS"};
    juce::TextButton modPageButton{"MOD"};
    juce::ComboBox presetBox;
    juce::TextButton previousPresetButton{"<"};
    juce::TextButton nextPresetButton{">"};
    juce::ComboBox bandsBox;
    juce::ComboBox qualityBox;

private:
    std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment> bandsAttachment;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment> qualityAttachment;

public:
    juce::TextButton autoGainButton{"AUTO GAIN"};

private:
    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> autoGainAttachment;

public:
    Knob inputKnob;
    Knob mixKnob;
    Knob outputKnob;

private:
    void setUpPageButton (juce::TextButton& button);
    void setUpPresetSelector();
    void onPageButtonClick();
    void onPresetBoxChange();
    void onPreviousPresetClick();
    void onNextPresetClick();
    void stepPreset (int step);

    // The steps of one refresh tick.
    void updateStrips();
    void updateMeters();
    void updateModIndicators();
    void updateKnobModulation (Knob& knob, int target, const std::array<juce::uint32, ModTarget::count>& targetColours);

    void drawMeter (juce::Graphics& g, juce::Rectangle<float> r, float level, const juce::String& label) const;

    juce::Rectangle<int> masterArea;
    juce::Rectangle<int> meterArea;
    float inputLevel = 0.0f;
    float outputLevel = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QuorEditor)
};
