/*
 * Builds one band's column of controls, binds each to that band's parameter through JUCE
 * attachments, lays them out top to bottom, and paints the title and range line. The range text
 * and active state are pushed in from outside; setActive dims the whole strip and disables it.
 */
#include "editor/BandStrip.h"

#include "core/ParameterIds.h"
#include "core/QuorProcessor.h"
#include "editor/EditorHelpers.h"
#include "editor/Palette.h"

namespace
{
const juce::Colour soloOnColour{0xFFF2C14E};
// An inactive strip is drawn at this opacity.
constexpr float inactiveAlpha = 0.35f;

std::unique_ptr<juce::ButtonParameterAttachment>
attachButton (juce::Button& button, juce::AudioProcessorValueTreeState& store, const juce::String& parameterID)
{
    // The parameter is dereferenced at once, so the ID must exist in the store.
    return std::make_unique<juce::ButtonParameterAttachment> (*store.getParameter (parameterID), button);
}

void setUpToggle (juce::TextButton& button, juce::Colour onColour, const juce::String& tooltip)
{
    // Clicking toggles the state, so the button holds an on/off value that the attachment mirrors.
    button.setClickingTogglesState (true);
    button.setColour (juce::TextButton::buttonOnColourId, onColour);
    button.setTooltip (tooltip);
}
} // namespace

// Members are built in declaration order: colour is built before the knobs that take it, and knobs
// after the four knobs whose addresses it stores.
BandStrip::BandStrip (QuorProcessor& processor, int bandIndex) :
    band (bandIndex), colour (getBandColour (bandIndex)),
    driveKnob (processor.parameterStore, bandParamID (bandIndex, "drive"), "Drive", colour),
    toneKnob (processor.parameterStore, bandParamID (bandIndex, "tone"), "Tone", colour),
    mixKnob (processor.parameterStore, bandParamID (bandIndex, "mix"), "Mix", colour),
    levelKnob (processor.parameterStore, bandParamID (bandIndex, "level"), "Level", colour), knobs{&driveKnob,
                                                                                                   &toneKnob, &mixKnob,
                                                                                                   &levelKnob},
    soloButton ("S"), bypassButton ("BYP")
{
    auto& store = processor.parameterStore;
    const auto styleID = bandParamID (band, "style");

    // The items must exist before the attachment selects one.
    addChoiceItems (styleBox, store, styleID);
    styleAttachment = std::make_unique<juce::ComboBoxParameterAttachment> (*store.getParameter (styleID), styleBox);

    addAndMakeVisible (styleBox);

    for (auto* knob : knobs)
        addAndMakeVisible (*knob);

    setUpToggle (soloButton, soloOnColour, "Solo this band");
    setUpToggle (bypassButton, Palette::textDim, "Bypass saturation on this band");
    addAndMakeVisible (soloButton);
    addAndMakeVisible (bypassButton);

    // The attachments are made after the toggles are set up, so they take the parameter's current
    // state.
    soloAttachment = attachButton (soloButton, store, bandParamID (band, "solo"));
    bypassAttachment = attachButton (bypassButton, store, bandParamID (band, "bypass"));
}

BandStrip::~BandStrip() = default;

void BandStrip::paint (juce::Graphics& g)
{
    const auto width = (float) getWidth();
    const auto height = (float) getHeight();

    g.setColour (Palette::panel);
    g.fillRoundedRectangle (0.0f, 0.0f, width, height, 10.0f);

    g.setColour (colour);
    // A 3 px bar in the band's colour runs along the top edge.
    g.fillRoundedRectangle (12.0f, 0.0f, width - 24.0f, 3.0f, 1.5f);

    g.setColour (Palette::text);
    g.setFont (makeFont (13.0f, juce::Font::bold));
    g.drawText ("BAND " + juce::String (band + 1), juce::Rectangle<float> (12.0f, 10.0f, 80.0f, 20.0f),
                juce::Justification::centredLeft, true);

    g.setColour (Palette::textDim);
    g.setFont (makeFont (11.0f));
    // An inactive strip shows "Off" instead of its range.
    g.drawText (active ? rangeText : juce::String ("Off"), juce::Rectangle<float> (12.0f, 30.0f, width - 24.0f, 14.0f),
                juce::Justification::centredLeft, true);
}

void BandStrip::resized()
{
    // For example, a strip 300 px high has 218 px left after the buttons row, a gap and the style
    // box; Drive gets min(218 − 90, 122) = 122, leaving 96 for the gap and the 86 px row.
    auto r = getLocalBounds().reduced (10, 0);
    r.removeFromTop (10);

    auto top = r.removeFromTop (20);
    bypassButton.setBounds (top.removeFromRight (38).reduced (0, 1));
    top.removeFromRight (4);
    soloButton.setBounds (top.removeFromRight (24).reduced (0, 1));

    r.removeFromTop (20);
    styleBox.setBounds (r.removeFromTop (26));
    r.removeFromTop (6);

    // The 90 px kept back are the row of small knobs; a strip too short for them gets no Drive knob rather than a
    // negative slice that would pull the row up over the style box.
    driveKnob.setBounds (r.removeFromTop (juce::jlimit (0, 122, r.getHeight() - 90)).reduced (8, 0));

    r.removeFromTop (4);
    auto row = r.removeFromTop (86);
    // Integer thirds go to Tone and Mix, and Level takes the remainder: a 181 px row gives 60, 60
    // and 61.
    const auto third = row.getWidth() / 3;
    toneKnob.setBounds (row.removeFromLeft (third));
    mixKnob.setBounds (row.removeFromLeft (third));
    levelKnob.setBounds (row);
}

void BandStrip::setRangeText (const juce::String& text)
{
    // An unchanged text skips the repaint.
    if (text == rangeText)
        return;

    rangeText = text;
    repaint();
}

void BandStrip::setActive (bool isActive)
{
    if (isActive == active)
        return;

    active = isActive;
    // Disabling the strip also stops input to every child control.
    setEnabled (active);
    setAlpha (active ? 1.0f : inactiveAlpha);
    repaint();
}
