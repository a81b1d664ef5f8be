#pragma once

#include "EditorTestSupport.h"
#include "MouseEvents.h"

#include "editor/QuorEditor.h"

#include <memory>

// The whole window on a real processor, prepared for 48 kHz stereo, as a host opens it.
struct EditorWindowFixture : public EditorFixture
{
    std::unique_ptr<QuorEditor> editor;

    void SetUp() override
    {
        // A host sets the rate before it prepares; the analyser reads it back.
        processor.setRateAndBufferSizeDetails (48000.0, 512);
        processor.prepareToPlay (48000.0, 512);
        editor = std::make_unique<QuorEditor> (processor);
    }

    void TearDown() override { editor.reset(); }

    void tick (int count = 1)
    {
        for (int i = 0; i < count; ++i)
            editor->timerCallback();
    }

    // Processes one block of a stereo sine at the given amplitude.
    void processSine (float amplitude, int numSamples = 512, float frequency = 440.0f)
    {
        juce::AudioBuffer<float> buffer (2, numSamples);
        juce::MidiBuffer midi;
        fillSine (buffer, frequency, 48000.0, amplitude);
        processor.processBlock (buffer, midi);
    }

    // Restores a state block whose preset record names the given index, as a host restoring a project does.
    void restoreWithPresetIndex (const juce::String& indexText)
    {
        juce::MemoryBlock block;
        processor.getStateInformation (block);
        auto xml = juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
        xml->setAttribute ("presetIndex", indexText);
        juce::MemoryBlock edited;
        juce::AudioProcessor::copyXmlToBinary (*xml, edited);
        processor.setStateInformation (edited.getData(), (int) edited.getSize());
    }
};
