#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

// The editor's colours. Every component takes its colours from here, never from a literal of its own.
namespace Palette
{
const juce::Colour background{0xFF0F1318};
const juce::Colour panel{0xFF171D24};
const juce::Colour control{0xFF232B35};
const juce::Colour track{0xFF2A333E};
const juce::Colour text{0xFFD9E0E8};
const juce::Colour textBright{0xFFE8EEF5};
const juce::Colour textDim{0xFF7D8896};
} // namespace Palette

// One colour per band, indexed by zero-based band.
const std::array<juce::Colour, 4> bandColours{juce::Colour (0xFF36C9B0), juce::Colour (0xFF5B8CFF),
                                              juce::Colour (0xFFB07CFF), juce::Colour (0xFFFF6B8B)};

// A band's colour; an index outside 0..3 takes the nearest band's.
juce::Colour getBandColour (int band);

// The colour of a modulation source (1, 2 the LFOs, 3, 4 the envelope followers); Off and any other value are dim.
juce::Colour sourceColour (int source);
