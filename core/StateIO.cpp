#include "core/QuorProcessor.h"
#include "core/StateTextCheck.h"

#include <cmath>
#include <map>

namespace
{
const juce::Identifier paramTag { "PARAM" };
const juce::Identifier idProperty { "id" };
const juce::Identifier valueProperty { "value" };

// A value that reads as NaN or infinity would reach the audio path through the parameter; such a child
// is treated like one without a value, which returns its parameter to the default. The store binds a
// parameter to any child that carries its id, whatever the child's type, so every such child is checked;
// a child that names no parameter is kept as the block wrote it.
void dropNonFiniteValues (juce::ValueTree& state, const juce::AudioProcessorValueTreeState& store)
{
    for (auto child : state)
    {
        if (store.getParameter (child.getProperty (idProperty).toString()) != nullptr
            && child.hasProperty (valueProperty) && ! std::isfinite ((float) child.getProperty (valueProperty)))
            child.removeProperty (valueProperty, nullptr);
    }
}

// The store binds each parameter to the last child that names it. It would append a child for a parameter
// the block leaves out and return that parameter to its default; appending the child here with the current
// value keeps the value instead. A bound child without a value returns its parameter to the default; it is
// given that value, so that the next save writes a value for every parameter.
void completeParameterValues (juce::ValueTree& state, juce::AudioProcessorValueTreeState& store,
                              const juce::Array<juce::AudioProcessorParameter*>& parameters)
{
    std::map<juce::String, juce::ValueTree> boundChildren;

    for (const auto& child : state)
        boundChildren[child.getProperty (idProperty).toString()] = child;

    for (auto* parameter : parameters)
    {
        const auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);

        if (ranged == nullptr)
            continue;

        const auto bound = boundChildren.find (ranged->paramID);

        if (bound == boundChildren.end())
        {
            juce::ValueTree child (paramTag);
            child.setProperty (idProperty, ranged->paramID, nullptr);
            child.setProperty (valueProperty, store.getRawParameterValue (ranged->paramID)->load(), nullptr);
            state.appendChild (child, nullptr);
        }
        else if (! bound->second.hasProperty (valueProperty))
        {
            bound->second.setProperty (valueProperty, ranged->convertFrom0to1 (ranged->getDefaultValue()), nullptr);
        }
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
    if (data == nullptr || ! isStateTextSafeToParse (data, sizeInBytes))
        return;

    const auto xml = getXmlFromBinary (data, sizeInBytes);

    if (xml == nullptr || ! xml->hasTagName (parameterStore.state.getType()))
        return;

    auto state = juce::ValueTree::fromXml (*xml);
    dropNonFiniteValues (state, parameterStore);

    const juce::ScopedLock lock (presetRecordLock);
    completeParameterValues (state, parameterStore, getParameters());
    parameterStore.replaceState (state);
}
