#include "core/QuorProcessor.h"

void QuorProcessor::loadPreset (int) {}

int QuorProcessor::getCurrentPresetIndex() const
{
    const juce::ScopedLock lock (presetRecordLock);
    return (int) parameterStore.state.getProperty ("presetIndex", -1);
}
