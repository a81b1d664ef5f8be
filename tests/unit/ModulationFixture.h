#pragma once

#include "EngineTestSupport.h"

#include <gtest/gtest.h>

inline void setModSlot (QuorProcessor& processor, int slot, int source, int target, float amountPercent)
{
    setPlainValue (processor, modParamID (slot, "source"), (float) source);
    setPlainValue (processor, modParamID (slot, "target"), (float) target);
    setPlainValue (processor, modParamID (slot, "amount"), amountPercent);
}

// A prepared processor whose modulation is stepped one sub-block at a time, as the render steps it.
class ModulationFixture : public ::testing::Test
{
protected:
    using Access = QuorProcessorTestAccess;

    static constexpr double sampleRate = 48000.0;
    static constexpr int subBlock = 64;

    void SetUp() override
    {
        processor.prepareToPlay (sampleRate, 512);
        input.clear();
    }

    // Moves a parameter the way a host or the editor does, through its normalised value.
    void setPlain (const juce::String& id, float plainValue) { setPlainValue (processor, id, plainValue); }

    void setNormalised (const juce::String& id, float normalisedValue)
    {
        setNormalisedValue (processor, id, normalisedValue);
    }

    // Values no host can send (a choice index beyond its table, an amount off the parameter's step).
    void setRaw (const juce::String& id, float rawValue)
    {
        processor.parameterStore.getRawParameterValue (id)->store (rawValue);
    }

    void setSlot (int slot, int source, int target, float amountPercent)
    {
        setModSlot (processor, slot, source, target, amountPercent);
    }

    void setInputLevel (float level)
    {
        for (int c = 0; c < input.getNumChannels(); ++c)
            juce::FloatVectorOperations::fill (input.getWritePointer (c), level, input.getNumSamples());
    }

    void update (int times = 1)
    {
        for (int i = 0; i < times; ++i)
            Access::updateModulation (processor, input, 0, subBlock, input.getNumChannels());
    }

    float applied (int target, float plainValue) const
    {
        return Access::applyModulation (processor, target, plainValue);
    }

    LfoState& lfo (int index) { return Access::lfoStates (processor)[(size_t) index]; }

    QuorProcessor processor;
    juce::AudioBuffer<float> input { 2, subBlock };
};
