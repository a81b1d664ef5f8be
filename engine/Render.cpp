#include "core/QuorProcessor.h"

void QuorProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;

    for (auto c = getTotalNumInputChannels(); c < getTotalNumOutputChannels(); ++c)
        buffer.clear (c, 0, buffer.getNumSamples());
}

void QuorProcessor::renderSubBlock (juce::AudioBuffer<float>&, int, int, int) noexcept {}
