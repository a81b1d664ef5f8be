#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The two properties on a knob's slider through which the editor shows live modulation. modPos is the modulated
// normalised position as a double (negative or absent: not modulated); modColour the source's ARGB value as a
// 64-bit integer of the unsigned 32-bit number.
namespace KnobProperties
{
const juce::Identifier modPos{"modPos"};
const juce::Identifier modColour{"modColour"};
} // namespace KnobProperties

inline float readModPos (const juce::Component& slider)
{
    const auto* value = slider.getProperties().getVarPointer (KnobProperties::modPos);
    return value != nullptr ? (float) (double) *value : -1.0f;
}

inline juce::Colour readModColour (const juce::Component& slider)
{
    const auto* value = slider.getProperties().getVarPointer (KnobProperties::modColour);
    return juce::Colour ((juce::uint32) (value != nullptr ? (juce::int64) *value : 0));
}

inline juce::int64 colourToProperty (juce::Colour colour) { return (juce::int64) colour.getARGB(); }
