/*
 * Builds one envelope-follower panel from a follower index: a source box and three knobs bound to
 * that follower's parameters, plus a small level bar of the follower's output. The constructor
 * binds each control through an ID made from the index. resized lays out a 20-pixel header slice
 * holding the bar, then the source box, then three knob columns. paint reads the processor's
 * published envelope value afresh each time, so the bar moves only when something repaints the
 * meter area, which ModView::refresh does on each tick.
 */
#include "editor/EnvPanel.h"

#include "core/QuorProcessor.h"
#include "editor/EditorHelpers.h"
#include "editor/Palette.h"

namespace
{
constexpr int meterWidth = 64;
constexpr int meterHeight = 6;

// Sources 1 and 2 are the LFOs, so follower 0 takes source colour 3 and follower 1 takes colour 4.
juce::Colour envelopeColour (int index) { return sourceColour (index + 3); }
} // namespace

EnvPanel::EnvPanel (QuorProcessor& processorToUse, int followerIndex) :
    processor (processorToUse), index (followerIndex),
    attackKnob (processor.parameterStore, envParamID (index, "attack"), "Attack", envelopeColour (index)),
    releaseKnob (processor.parameterStore, envParamID (index, "release"), "Release", envelopeColour (index)),
    thresholdKnob (processor.parameterStore, envParamID (index, "threshold"), "Thresh", envelopeColour (index))
{
    auto& store = processor.parameterStore;
    // The box is filled before the attachment is made, so the attachment can select the item of
    // the parameter's current value.
    addChoiceItems (sourceBox, store, envParamID (index, "source"));
    sourceAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ComboBoxAttachment> (
        store, envParamID (index, "source"), sourceBox);
    sourceBox.setTooltip ("What the follower listens to: the whole input or one band");

    addAndMakeVisible (sourceBox);
    addAndMakeVisible (attackKnob);
    addAndMakeVisible (releaseKnob);
    addAndMakeVisible (thresholdKnob);
}

EnvPanel::~EnvPanel() = default;

void EnvPanel::resized()
{
    auto content = getLocalBounds().reduced (10, 8);

    // The bar keeps its size and centres in its slice, however narrow the panel gets.
    const auto meterSlice = content.removeFromTop (20).removeFromRight (meterWidth);
    // The header slice is 20 high, so the bar sits 7 pixels down. If the panel leaves only 50
    // pixels for the slice, x becomes sliceX + (50 - 64) / 2 = sliceX - 7, and the 64-pixel bar
    // overhangs both sides equally.
    meterArea = {meterSlice.getX() + (meterSlice.getWidth() - meterWidth) / 2,
                 meterSlice.getY() + (meterSlice.getHeight() - meterHeight) / 2, meterWidth, meterHeight};

    content.removeFromTop (6);
    sourceBox.setBounds (content.removeFromTop (24));

    content.removeFromTop (4);
    // The third knob takes the remainder. For example, a width of 152 splits into 50, 50 and 52.
    const auto knobWidth = content.getWidth() / 3;
    attackKnob.setBounds (content.removeFromLeft (knobWidth));
    releaseKnob.setBounds (content.removeFromLeft (knobWidth));
    thresholdKnob.setBounds (content);
}

void EnvPanel::paint (juce::Graphics& g)
{
    const auto colour = envelopeColour (index);
    drawPanelBackground (g, getLocalBounds().toFloat());

    drawPanelTitle (g, "ENV " + juce::String (index + 1), colour);

    const auto meter = meterArea.toFloat();
    const auto corner = meter.getHeight() / 2.0f;
    g.setColour (Palette::track);
    g.fillRoundedRectangle (meter, corner);

    // The value is clamped to 0..1 before it sets the bar's width, so out-of-range output draws as
    // empty or full.
    const auto value = processor.envelopeValues[(size_t) index].load();
    const auto level = value < 0.0f ? 0.0f : juce::jmin (value, 1.0f);

    // Never narrower than high, so the smallest output still shows as a round dot.
    if (level > 0.0f)
    {
        g.setColour (colour);
        // For a 64 x 6 bar, a level of 0.05 gives 3.2 pixels, which is widened to 6.
        g.fillRoundedRectangle (meter.withWidth (juce::jmax (meter.getWidth() * level, meter.getHeight())), corner);
    }
}
