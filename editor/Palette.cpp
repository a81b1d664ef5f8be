/*
 * Maps band indices and modulation-source numbers to colours: bands are clamped into the
 * four-colour table, sources 1 to 4 get fixed colours, and all else is dim text.
 */
#include "editor/Palette.h"

juce::Colour getBandColour (int band) { return bandColours[(size_t) juce::jlimit (0, 3, band)]; }

juce::Colour sourceColour (int source)
{
    switch (source)
    {
        case 1:
            return juce::Colour (0xFFFF9F43);
        case 2:
            return juce::Colour (0xFFFFD166);
        case 3:
            return juce::Colour (0xFFA3E635);
        case 4:
            return juce::Colour (0xFF7DD3FC);
        default:
            return Palette::textDim;
    }
}
