/*
 * Checks how the processor's saved state carries the chosen factory preset. A save holds
 * presetIndex and presetName only after a preset was loaded, and a restore brings back the index
 * and the preset's parameter values. A save taken while another thread keeps loading presets must
 * see both attributes from one preset, or neither. The helpers round-trip state through the
 * framework's binary XML form, so a test can read or edit the stored attributes directly.
 */
#include "core/FactoryPresets.h"
#include "core/QuorProcessor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{
// Returns the bytes getStateInformation writes, the same form a host would store and hand back.
juce::MemoryBlock saveState (QuorProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return block;
}

void restoreState (QuorProcessor& processor, const juce::MemoryBlock& block)
{
    processor.setStateInformation (block.getData(), (int) block.getSize());
}

// Gives null when the bytes are not valid binary XML; callers that dereference it without a check
// rely on the save having succeeded.
std::unique_ptr<juce::XmlElement> readState (const juce::MemoryBlock& block)
{
    return juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
}

// Replaces presetIndex with arbitrary text and re-encodes the block, so a restore has to parse
// whatever that text holds.
juce::MemoryBlock withPresetIndexText (const juce::MemoryBlock& block, const juce::String& indexText)
{
    auto xml = readState (block);
    xml->setAttribute ("presetIndex", indexText);
    juce::MemoryBlock edited;
    juce::AudioProcessor::copyXmlToBinary (*xml, edited);
    return edited;
}
} // namespace

TEST (PresetState, SavedPresetComesBackInAFreshInstance)
{
    QuorProcessor original;
    original.loadPreset (12);
    const auto block = saveState (original);

    const auto xml = readState (block);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getIntAttribute ("presetIndex", -1), 12);
    EXPECT_EQ (xml->getStringAttribute ("presetName"), "Sub Bass - Audible");

    QuorProcessor restored;
    restoreState (restored, block);
    EXPECT_EQ (restored.getCurrentPresetIndex(), 12);

    // Only the parameters preset 12 sets are compared; the two literal checks after the loop pin
    // values the restore must reproduce.
    for (const auto& setting : getFactoryPresets()[12].values)
        EXPECT_EQ (restored.parameterStore.getRawParameterValue (setting.paramID)->load(),
                   original.parameterStore.getRawParameterValue (setting.paramID)->load())
            << setting.paramID;

    EXPECT_EQ (restored.parameterStore.getRawParameterValue ("quality")->load(), 2.0f);
    EXPECT_EQ (restored.parameterStore.getRawParameterValue ("b1_drive")->load(), 12.0f);
}

TEST (PresetState, StateSavedBeforeAnyLoadRestoresNoPreset)
{
    QuorProcessor fresh;
    const auto block = saveState (fresh);
    EXPECT_FALSE (readState (block)->hasAttribute ("presetIndex"));

    // Loading preset 4 first gives the restore a record to clear: a state without presetIndex must
    // reset the index to -1 and drop presetName.
    QuorProcessor processor;
    processor.loadPreset (4);
    restoreState (processor, block);

    EXPECT_EQ (processor.getCurrentPresetIndex(), -1);
    EXPECT_FALSE (processor.parameterStore.state.hasProperty ("presetName"));
}

TEST (PresetState, RestoredIndexIsReadAsAnIntegerWithoutARangeCheck)
{
    QuorProcessor source;
    source.loadPreset (2);
    const auto block = saveState (source);

    struct IndexCase
    {
        const char* text;
        int index;
    };

    // Out-of-range indices come back as they were saved; the preset selector bounds them.
    for (const auto& c : { IndexCase { "45", 45 }, IndexCase { "-3", -3 }, IndexCase { "no number", 0 } })
    {
        SCOPED_TRACE (c.text);
        QuorProcessor processor;
        restoreState (processor, withPresetIndexText (block, c.text));
        EXPECT_EQ (processor.getCurrentPresetIndex(), c.index);
    }
}

TEST (PresetState, ConcurrentSaveSeesBothPresetPropertiesOrNeither)
{
    QuorProcessor processor;
    const auto& presets = getFactoryPresets();
    std::atomic<bool> saving { true };

    std::thread loader (
        [&]
        {
            // Cycles through every preset index without pause until the main thread stops it, so
            // saves overlap loads as often as possible.
            for (int i = 0; saving.load(); ++i)
                processor.loadPreset (i % (int) presets.size());
        });

    constexpr int numSaves = 2000;
    int withRecord = 0;
    int torn = 0;

    for (int i = 0; i < numSaves; ++i)
    {
        const auto xml = readState (saveState (processor));

        // A save that fails to decode, or holds one attribute without the other, counts as torn.
        if (xml == nullptr || xml->hasAttribute ("presetIndex") != xml->hasAttribute ("presetName"))
        {
            ++torn;
            continue;
        }

        if (xml->hasAttribute ("presetIndex"))
        {
            ++withRecord;
            const auto index = xml->getIntAttribute ("presetIndex");
            // An index and a name that both exist but belong to different presets also count as
            // torn.
            const auto matches = index >= 0 && index < (int) presets.size() &&
                                 xml->getStringAttribute ("presetName") == presets[(size_t) index].name;
            torn += matches ? 0 : 1;
        }
    }

    saving = false;
    loader.join();

    EXPECT_EQ (torn, 0);
    // At least one save must catch a preset record, or the test would pass without having raced
    // anything.
    EXPECT_GT (withRecord, 0);
}
