#include "core/QuorProcessor.h"

#include <cmath>
#include <cstring>
#include <set>

namespace
{
const juce::Identifier paramTag { "PARAM" };
const juce::Identifier idProperty { "id" };
const juce::Identifier valueProperty { "value" };

constexpr int blockHeaderSize = 8; // the magic and the text length
constexpr int lengthFieldOffset = 4;

// The state tree is two levels deep; anything nested far deeper is not a state of ours, and the
// framework's XML reader recurses once per level, so a corrupt block must not reach it.
constexpr int maxNesting = 32;

bool textStartsWith (const char* text, const char* end, const char* prefix)
{
    for (; *prefix != 0; ++text, ++prefix)
        if (text >= end || *text != *prefix)
            return false;

    return true;
}

// The last character of the first terminator found from text on, or the last character of the text.
const char* skipPast (const char* text, const char* end, const char* terminator)
{
    for (; text < end; ++text)
        if (textStartsWith (text, end, terminator))
            return text + std::strlen (terminator) - 1;

    return end - 1;
}

// The '>' that ends the tag opened at text, looking past quoted attribute values, or the last character.
const char* endOfTag (const char* text, const char* end)
{
    char quote = 0;

    for (++text; text < end; ++text)
    {
        if (quote != 0)
        {
            if (*text == quote)
                quote = 0;
        }
        else if (*text == '"' || *text == '\'')
        {
            quote = *text;
        }
        else if (*text == '>')
        {
            return text;
        }
    }

    return end - 1;
}

bool nestsTooDeeply (const char* text, const char* end)
{
    int depth = 0;

    for (auto* c = text; c < end; ++c)
    {
        if (*c != '<')
            continue;

        if (textStartsWith (c, end, "<!--"))
            c = skipPast (c + 4, end, "-->");
        else if (textStartsWith (c, end, "<![CDATA["))
            c = skipPast (c + 9, end, "]]>");
        else if (textStartsWith (c, end, "<?"))
            c = skipPast (c + 2, end, "?>");
        else if (textStartsWith (c, end, "</"))
            depth = juce::jmax (0, depth - 1);
        else
        {
            c = endOfTag (c, end);
            const auto closesItself = *c == '>' && c[-1] == '/';

            if (! closesItself && ++depth > maxNesting)
                return true;
        }
    }

    return false;
}

// The framework's UTF-8 reader can step over the end of a cut multi-byte sequence, and its XML reader
// recurses per nesting level: text that is not valid UTF-8 or is nested too deeply is refused before it
// is parsed. Only the bytes the framework would read count: up to the length field, the data, or a 0 byte.
bool textIsSafeToParse (const void* data, int sizeInBytes)
{
    if (sizeInBytes <= blockHeaderSize)
        return true;

    const auto length = (int) juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, lengthFieldOffset));
    const auto numBytes = juce::jmin (sizeInBytes - blockHeaderSize, length);

    if (numBytes <= 0)
        return true;

    const auto* text = static_cast<const char*> (data) + blockHeaderSize;
    const auto* end = text;

    while (end < text + numBytes && *end != 0)
        ++end;

    return juce::CharPointer_UTF8::isValidString (text, (int) (end - text)) && ! nestsTooDeeply (text, end);
}

// A value that reads as NaN or infinity would reach the audio path through the parameter; such a child
// is treated like one without a value, which returns its parameter to the default. The store binds a
// parameter to any child that carries its id, whatever the child's type, so every child is checked.
void dropNonFiniteValues (juce::ValueTree& state)
{
    for (auto child : state)
    {
        if (child.hasProperty (valueProperty) && ! std::isfinite ((float) child.getProperty (valueProperty)))
            child.removeProperty (valueProperty, nullptr);
    }
}

// The store would append a child for a parameter that the block leaves out and return that parameter to
// its default; appending the child here with the current value keeps the value instead.
void appendMissingParameters (juce::ValueTree& state, juce::AudioProcessorValueTreeState& store,
                              const juce::Array<juce::AudioProcessorParameter*>& parameters)
{
    std::set<juce::String> namedIDs;

    for (const auto& child : state)
        namedIDs.insert (child.getProperty (idProperty).toString());

    for (auto* parameter : parameters)
    {
        const auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);

        if (ranged == nullptr || namedIDs.count (ranged->paramID) > 0)
            continue;

        juce::ValueTree child (paramTag);
        child.setProperty (idProperty, ranged->paramID, nullptr);
        child.setProperty (valueProperty, store.getRawParameterValue (ranged->paramID)->load(), nullptr);
        state.appendChild (child, nullptr);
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
    if (data == nullptr || ! textIsSafeToParse (data, sizeInBytes))
        return;

    const auto xml = getXmlFromBinary (data, sizeInBytes);

    if (xml == nullptr || ! xml->hasTagName (parameterStore.state.getType()))
        return;

    auto state = juce::ValueTree::fromXml (*xml);
    dropNonFiniteValues (state);

    const juce::ScopedLock lock (presetRecordLock);
    appendMissingParameters (state, parameterStore, getParameters());
    parameterStore.replaceState (state);
}
