#include "core/FactoryPresets.h"
#include "core/QuorProcessor.h"
#include "editor/QuorEditor.h"

namespace
{
// The non-negative residue of index modulo the list's size, so that stepping past either end wraps around. It is
// worked out in 64 bits: a restored state may carry any int, and a step from either end of int must not overflow.
int wrapPresetIndex (juce::int64 index)
{
    const auto count = (juce::int64) getFactoryPresets().size();
    return (int) ((count + index % count) % count);
}
} // namespace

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

// Neither step looks at the range of the current index: whatever it is, the step is wrapped into the list.
void QuorEditor::onPreviousPresetClick() { stepPreset (-1); }

void QuorEditor::onNextPresetClick() { stepPreset (1); }

void QuorEditor::stepPreset (int step)
{
    applyPreset (wrapPresetIndex ((juce::int64) processorRef.getCurrentPresetIndex() + step));
}

void QuorEditor::applyPreset (int index)
{
    const auto position = wrapPresetIndex (index);
    processorRef.loadPreset (position);
    syncPresetBox();

    const auto& preset = getFactoryPresets()[(size_t) position];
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
