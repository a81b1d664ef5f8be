#include "core/QuorProcessor.h"

void QuorProcessor::updateModulation (const juce::AudioBuffer<float>&, int, int, int) noexcept {}

float QuorProcessor::applyModulation (int, float plainValue) const noexcept
{
    return plainValue;
}

float QuorProcessor::getModulatedValue (int, const juce::String& parameterID) const
{
    if (const auto* value = parameterStore.getRawParameterValue (parameterID))
        return value->load();

    return 0.0f;
}
