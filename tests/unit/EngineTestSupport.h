#pragma once

#include "QuorProcessorTestAccess.h"

#include <cmath>

// Helpers shared by the engine tests: parameters set as a host would, and signals to feed the engine.

inline void setPlainValue (QuorProcessor& processor, const juce::String& parameterID, float plainValue)
{
    auto* parameter = processor.parameterStore.getParameter (parameterID);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
}

inline void setNormalisedValue (QuorProcessor& processor, const juce::String& parameterID, float normalisedValue)
{
    processor.parameterStore.getParameter (parameterID)->setValueNotifyingHost (normalisedValue);
}

// Stores a plain value exactly, as the normalised round trip of a host cannot always do.
inline void setRawValue (QuorProcessor& processor, const juce::String& parameterID, float plainValue)
{
    processor.parameterStore.getRawParameterValue (parameterID)->store (plainValue);
}

inline float plainValue (QuorProcessor& processor, const juce::String& parameterID)
{
    return processor.parameterStore.getRawParameterValue (parameterID)->load();
}

inline void fillSine (juce::AudioBuffer<float>& buffer, float frequency, double sampleRate, float amplitude,
                      int firstSample = 0)
{
    for (int c = 0; c < buffer.getNumChannels(); ++c)
        for (int k = 0; k < buffer.getNumSamples(); ++k)
            buffer.setSample (c, k,
                              amplitude
                                  * (float) std::sin (juce::MathConstants<double>::twoPi * frequency
                                                      * (double) (firstSample + k) / sampleRate));
}

inline bool allFinite (const juce::AudioBuffer<float>& buffer)
{
    for (int c = 0; c < buffer.getNumChannels(); ++c)
        for (int k = 0; k < buffer.getNumSamples(); ++k)
            if (! std::isfinite (buffer.getSample (c, k)))
                return false;

    return true;
}

// Prepares the processor and renders one block of a 440 Hz sine through it, so that its filters hold state.
inline void prepareAndPlaySine (QuorProcessor& processor, double sampleRate = 48000.0, int blockSize = 512)
{
    processor.prepareToPlay (sampleRate, blockSize);
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    fillSine (buffer, 440.0f, sampleRate, 0.5f);
    processor.processBlock (buffer, midi);
}
