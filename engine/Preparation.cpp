#include "core/QuorProcessor.h"

void QuorProcessor::prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock)
{
    currentSampleRate = sampleRate;
    maxBlockSize = juce::jmax (1, maximumExpectedSamplesPerBlock);
}

void QuorProcessor::resetDsp() noexcept {}

void QuorProcessor::updateOversampling() noexcept {}
