#include "core/StateTextCheck.h"

#include <juce_core/juce_core.h>

#include <cstring>

namespace
{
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

} // namespace

bool isStateTextSafeToParse (const void* data, int sizeInBytes)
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
