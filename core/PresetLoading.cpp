#include "core/FactoryPresets.h"
#include "core/QuorProcessor.h"

namespace
{
const juce::Identifier presetIndexProperty { "presetIndex" };
const juce::Identifier presetNameProperty { "presetName" };
constexpr int noPreset = -1;

// Every edit is its own host gesture, the same sequence a control on the editor produces.
void setInGesture (juce::RangedAudioParameter& parameter, float normalisedValue)
{
    parameter.beginChangeGesture();
    parameter.setValueNotifyingHost (normalisedValue);
    parameter.endChangeGesture();
}
} // namespace

void QuorProcessor::loadPreset (int index)
{
    const auto& presets = getFactoryPresets();

    if (index < 0 || index >= (int) presets.size())
        return;

    // Every parameter is reported, even one already at its default, so the host records a complete preset.
    for (auto* parameter : getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            setInGesture (*ranged, ranged->getDefaultValue());

    const auto& preset = presets[(size_t) index];

    for (const auto& setting : preset.values)
    {
        if (auto* parameter = parameterStore.getParameter (setting.paramID))
        {
            const auto& range = parameter->getNormalisableRange();
            setInGesture (*parameter, range.convertTo0to1 (range.snapToLegalValue (setting.value)));
        }
    }

    // Both properties change under the lock a state save copies under, so a saved block has both or neither.
    const juce::ScopedLock lock (presetRecordLock);
    parameterStore.state.setProperty (presetIndexProperty, index, nullptr);
    parameterStore.state.setProperty (presetNameProperty, preset.name, nullptr);
}

int QuorProcessor::getCurrentPresetIndex() const
{
    const juce::ScopedLock lock (presetRecordLock);
    return (int) parameterStore.state.getProperty (presetIndexProperty, noPreset);
}
