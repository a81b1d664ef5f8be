#include "core/QuorProcessor.h"

#include <cmath>

namespace
{
const juce::Identifier paramTag { "PARAM" };
const juce::Identifier valueProperty { "value" };

// A value that reads as NaN or infinity would reach the audio path through the parameter; such a child
// is treated like one without a value, which returns its parameter to the default.
void dropNonFiniteValues (juce::ValueTree& state)
{
    for (auto child : state)
    {
        if (child.hasType (paramTag) && child.hasProperty (valueProperty)
            && ! std::isfinite ((float) child.getProperty (valueProperty)))
            child.removeProperty (valueProperty, nullptr);
    }
}
} // namespace

void QuorProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    juce::ValueTree state;
    {
        const juce::ScopedLock lock (presetRecordLock);
        state = parameterStore.copyState();
    }

    if (const auto xml = state.createXml())
        copyXmlToBinary (*xml, destData);
}

void QuorProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    if (data == nullptr)
        return;

    const auto xml = getXmlFromBinary (data, sizeInBytes);

    if (xml == nullptr || ! xml->hasTagName (parameterStore.state.getType()))
        return;

    auto state = juce::ValueTree::fromXml (*xml);
    dropNonFiniteValues (state);

    const juce::ScopedLock lock (presetRecordLock);
    parameterStore.replaceState (state);
}
