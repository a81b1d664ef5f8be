#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

class QuorProcessor;

// Fills a box with a choice parameter's texts, item id = choice index + 1; leaves it empty for any other ID.
void addChoiceItems (juce::ComboBox& box, juce::AudioProcessorValueTreeState& store, const juce::String& parameterID);

// The rounded panel every section of the editor sits on.
void drawPanelBackground (juce::Graphics& g, juce::Rectangle<float> area);

// The heading in the top-left corner of a modulation panel ("LFO 1", "ENV 2"), in the panel's source colour.
void drawPanelTitle (juce::Graphics& g, const juce::String& title, juce::Colour colour);

// A font of the default typeface with the given height and style flags (juce::Font::plain, bold, ...).
juce::Font makeFont (float height, int styleFlags = juce::Font::plain);

// The parameter's current plain value; the ID must name a parameter.
float getRawValue (const QuorProcessor& processor, const juce::String& parameterID);
