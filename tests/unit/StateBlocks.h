#pragma once

#include "core/QuorProcessor.h"

#include <cstdint>
#include <string>
#include <vector>

// Helpers for writing state blocks by hand and for seeing what a restore changed.
namespace StateBlocks
{
constexpr size_t headerSize = 8;

// The magic "VC2!", a little-endian length field (the text's length unless given), the text and a 0 byte.
inline std::vector<uint8_t> makeBlock (const std::string& text, uint32_t lengthField)
{
    std::vector<uint8_t> block { 'V', 'C', '2', '!' };

    for (int shift = 0; shift < 32; shift += 8)
        block.push_back ((uint8_t) (lengthField >> shift));

    block.insert (block.end(), text.begin(), text.end());
    block.push_back (0);
    return block;
}

inline std::vector<uint8_t> makeBlock (const std::string& text)
{
    return makeBlock (text, (uint32_t) text.size());
}

inline std::vector<uint8_t> save (QuorProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    const auto* bytes = static_cast<const uint8_t*> (block.getData());
    return { bytes, bytes + block.getSize() };
}

inline void restore (QuorProcessor& processor, const std::vector<uint8_t>& block)
{
    processor.setStateInformation (block.data(), (int) block.size());
}

// The XML text of a block written by the plug-in: everything between the header and the final 0 byte.
inline std::string textOf (const std::vector<uint8_t>& block)
{
    return { block.begin() + (long) headerSize, block.end() - 1 };
}

// Every parameter's plain value, in layout order.
inline std::vector<float> plainValues (QuorProcessor& processor)
{
    std::vector<float> values;

    for (auto* parameter : processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            values.push_back (processor.parameterStore.getRawParameterValue (ranged->paramID)->load());

    return values;
}

// Moves every parameter away from its default, each to its own place, as a session would.
inline void changeEveryParameter (QuorProcessor& processor, float seed)
{
    for (auto* parameter : processor.getParameters())
    {
        const auto normalised = std::fmod (seed + 0.37f * (float) parameter->getParameterIndex(), 1.0f);
        parameter->setValueNotifyingHost (normalised);
    }
}

// The whole state tree as text, values brought up to date first.
inline juce::String treeText (QuorProcessor& processor)
{
    return processor.parameterStore.copyState().toXmlString();
}
} // namespace StateBlocks
