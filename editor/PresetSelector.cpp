#include "core/FactoryPresets.h"
#include "core/QuorProcessor.h"
#include "editor/QuorEditor.h"

void QuorEditor::setUpPresetSelector()
{
    const auto& presets = getFactoryPresets();
    juce::String lastCategory;

    for (size_t i = 0; i < presets.size(); ++i)
    {
        if (presets[i].category != lastCategory)
        {
            lastCategory = presets[i].category;

            if (lastCategory.isNotEmpty())
                presetBox.addSectionHeading (lastCategory);
        }

        presetBox.addItem (presets[i].name, (int) i + 1);
    }

    presetBox.setTextWhenNothingSelected ("Choose a preset");
    presetBox.onChange = [this] { onPresetBoxChange(); };
    addAndMakeVisible (presetBox);

    previousPresetButton.setTooltip ("Previous preset");
    nextPresetButton.setTooltip ("Next preset");
    previousPresetButton.onClick = [this] { onPreviousPresetClick(); };
    nextPresetButton.onClick = [this] { onNextPresetClick(); };
    addAndMakeVisible (previousPresetButton);
    addAndMakeVisible (nextPresetButton);

    syncPresetBox();
}

void QuorEditor::onPresetBoxChange()
{
    const auto index = presetBox.getSelectedId() - 1;

    if (index >= 0 && index != processorRef.getCurrentPresetIndex())
        applyPreset (index);
}

// Neither step looks at the range of the current index: applyPreset wraps whatever it gets.
void QuorEditor::onPreviousPresetClick() { applyPreset (processorRef.getCurrentPresetIndex() - 1); }

void QuorEditor::onNextPresetClick() { applyPreset (processorRef.getCurrentPresetIndex() + 1); }

void QuorEditor::applyPreset (int index)
{
    const auto& presets = getFactoryPresets();
    const auto count = (int) presets.size();
    const auto position = (count + index % count) % count; // stepping past either end wraps around

    processorRef.loadPreset (position);
    syncPresetBox();

    const auto& preset = presets[(size_t) position];
    display.showMessage (preset.name + ":  " + preset.description);
}

void QuorEditor::syncPresetBox()
{
    const auto& presets = getFactoryPresets();
    const auto index = processorRef.getCurrentPresetIndex();

    if (index >= 0 && index < (int) presets.size())
    {
        if (presetBox.getSelectedId() != index + 1)
            presetBox.setSelectedId (index + 1, juce::dontSendNotification);

        presetBox.setTooltip (presets[(size_t) index].description);
    }
    else if (presetBox.getSelectedId() != 0)
    {
        presetBox.setSelectedId (0, juce::dontSendNotification);
    }
}
