/*
 * Small drawing and parameter helpers shared by the editor panels, covering combo items, panel
 * fill and title, fonts, and raw parameter reads.
 */
#include "editor/EditorHelpers.h"

#include "core/QuorProcessor.h"
#include "editor/Palette.h"

void addChoiceItems (juce::ComboBox& box, juce::AudioProcessorValueTreeState& store, const juce::String& parameterID)
{
    // Only choice parameters add items; item IDs start at 1 because ComboBox keeps 0 to mean no
    // selection.
    if (auto* choice = dynamic_cast<juce::AudioParameterChoice*> (store.getParameter (parameterID)))
        box.addItemList (choice->choices, 1);
}

void drawPanelBackground (juce::Graphics& g, juce::Rectangle<float> area)
{
    g.setColour (Palette::panel);
    g.fillRoundedRectangle (area, 10.0f);
}

void drawPanelTitle (juce::Graphics& g, const juce::String& title, juce::Colour colour)
{
    g.setColour (colour);
    g.setFont (makeFont (13.0f, juce::Font::bold));
    g.drawText (title, juce::Rectangle<int> (10, 8, 80, 20), juce::Justification::centredLeft, true);
}

juce::Font makeFont (float height, int styleFlags) { return juce::Font (height, styleFlags); }

float getRawValue (const QuorProcessor& processor, const juce::String& parameterID)
{
    // The assertion fires only in debug builds; the value is read atomically from the store.
    auto* value = processor.parameterStore.getRawParameterValue (parameterID);
    jassert (value != nullptr);
    return value->load();
}
