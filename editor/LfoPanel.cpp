/*
 * Controls and previews one LFO. The constructor binds the shape and division boxes, the sync
 * button and the rate knob to that LFO's parameters, then calls updateSync so the visible rate
 * control matches the sync switch before the first paint. paint draws a two-cycle waveform of the
 * selected shape, rebuilt each time by buildPreviewPath from previewLevel. It then places a dot
 * from the processor's published phase and value. Random and Drift read a fixed five-level table,
 * so their preview looks the same on every repaint. ModView::refresh calls updateSync on every
 * tick.
 */
#include "editor/LfoPanel.h"

#include "core/QuorProcessor.h"
#include "editor/EditorHelpers.h"
#include "editor/Palette.h"

#include <array>
#include <cmath>

namespace
{
// Random and Drift have no fixed waveform, so the preview draws these levels in their place.
constexpr std::array<float, 5> previewRandomValues{0.3f, -0.7f, 0.9f, -0.2f, 0.6f};

// 96 segments over 2 cycles gives 48 straight segments per drawn cycle.
constexpr int previewSegments = 96;
constexpr float previewCycles = 2.0f;
constexpr float previewStroke = 1.5f;
constexpr juce::uint8 previewAlpha = 0x8C;
constexpr float playheadSize = 7.0f;
constexpr int rateColumnWidth = 66;
constexpr int controlHeight = 24;

juce::Colour lfoColour (int index) { return sourceColour (index + 1); }

// Cycles wrap over the five levels. For example, cycle 6 reads index 1, which is -0.7.
float randomLevel (int cycle) { return previewRandomValues[(size_t) (cycle % (int) previewRandomValues.size())]; }

// The shape's level (-1..1) at fraction f (0..1) of the given cycle.
float previewLevel (int shape, int cycle, float f)
{
    switch (shape)
    {
        case lfoSine:
            // 6.2831855 is 2π, so each cycle holds one full sine starting at 0.
            return std::sin (6.2831855f * f);
        case lfoTriangle:
            // The triangle starts at 0, peaks at 1 when f is 0.25, reaches -1 at 0.75 and returns
            // to 0 at 1. For example, f = 0.5 gives 2 - 2 = 0.
            return f < 0.25f ? 4.0f * f : (f < 0.75f ? 2.0f - 4.0f * f : 4.0f * f - 4.0f);
        case lfoRampUp:
            return 2.0f * f - 1.0f;
        case lfoRampDown:
            return 1.0f - 2.0f * f;
        case lfoSquare:
            return f < 0.5f ? 1.0f : -1.0f;
        case lfoRandom:
            // Random holds one level for the whole cycle: the same level the Drift curve reaches
            // at the end of that cycle.
            return randomLevel (cycle + 1);
        default:
        {
            const auto from = randomLevel (cycle);
            const auto to = randomLevel (cycle + 1);
            // Drift and any other shape glide from this cycle's level to the next. The eased
            // factor 0.5 - 0.5cos(πf) rises from 0 to 1 with zero slope at both ends, so adjoining
            // cycles meet smoothly. At f = 0.5 the curve is halfway.
            return from + (0.5f - 0.5f * std::cos (3.1415927f * f)) * (to - from);
        }
    }
}
} // namespace

LfoPanel::LfoPanel (QuorProcessor& processorToUse, int lfoIndex) :
    processor (processorToUse), index (lfoIndex),
    rateKnob (processor.parameterStore, lfoParamID (index, "rate"), "Rate", lfoColour (index))
{
    auto& store = processor.parameterStore;

    // The items go in before the attachments, which select the item of the current value.
    addChoiceItems (shapeBox, store, lfoParamID (index, "shape"));
    addChoiceItems (divisionBox, store, lfoParamID (index, "division"));
    shapeAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ComboBoxAttachment> (
        store, lfoParamID (index, "shape"), shapeBox);
    divisionAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ComboBoxAttachment> (
        store, lfoParamID (index, "division"), divisionBox);

    // The button toggles on click, and the ButtonAttachment writes that state to the sync
    // parameter.
    syncButton.setClickingTogglesState (true);
    syncButton.setColour (juce::TextButton::buttonOnColourId, lfoColour (index));
    syncButton.setTooltip ("Lock the LFO to the song tempo");
    syncAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (
        store, lfoParamID (index, "sync"), syncButton);

    addAndMakeVisible (shapeBox);
    addAndMakeVisible (divisionBox);
    addAndMakeVisible (syncButton);
    addAndMakeVisible (rateKnob);

    updateSync();
}

LfoPanel::~LfoPanel() = default;

void LfoPanel::resized()
{
    auto content = getLocalBounds().reduced (10, 8);

    auto header = content.removeFromTop (20);
    // The 20-pixel header keeps the title on the left; the 52-pixel SYNC button is trimmed by 1
    // pixel top and bottom.
    syncButton.setBounds (header.removeFromRight (52).reduced (0, 1));

    content.removeFromTop (6);
    shapeBox.setBounds (content.removeFromTop (controlHeight));

    content.removeFromTop (6);
    // The rate knob and the division box share this column; updateSync keeps exactly one of them
    // visible.
    const auto column = content.removeFromRight (rateColumnWidth);
    rateKnob.setBounds (column);
    // The box sits a little below the column's centre, leaving room for its heading.
    divisionBox.setBounds (column.getX(), column.getY() + 6 + (column.getHeight() - controlHeight) / 2,
                           column.getWidth(), controlHeight);

    content.removeFromRight (6);
    // The preview takes everything left of the column after the 6-pixel gap.
    previewArea = content;
}

void LfoPanel::paint (juce::Graphics& g)
{
    const auto colour = lfoColour (index);
    drawPanelBackground (g, getLocalBounds().toFloat());

    drawPanelTitle (g, "LFO " + juce::String (index + 1), colour);

    // The heading is drawn 16 pixels above the box, so it only appears while the box shows.
    if (divisionBox.isVisible())
    {
        const auto box = divisionBox.getBounds();
        g.setColour (Palette::textDim);
        g.setFont (makeFont (10.5f, juce::Font::bold));
        g.drawText ("DIVISION", box.getX(), box.getY() - 16, box.getWidth(), 14, juce::Justification::centred, true);
    }

    g.setColour (Palette::background);
    g.fillRoundedRectangle (previewArea.toFloat(), 6.0f);

    // The shape comes from the parameter's plain value, not from the box, so paint draws the same
    // shape as the stored value.
    const auto shape = choiceIndex (getRawValue (processor, lfoParamID (index, "shape")), numLfoShapes - 1);
    g.setColour (colour.withAlpha (previewAlpha));
    g.strokePath (buildPreviewPath (shape), juce::PathStrokeType (previewStroke));

    const auto inner = getPreviewInner();
    const auto phase = processor.lfoPhases[(size_t) index].load();
    const auto value = processor.lfoValues[(size_t) index].load();
    // The dot runs along the first of the two drawn cycles.
    const juce::Point<float> playhead (inner.getX() + inner.getWidth() * phase / previewCycles,
                                       inner.getCentreY() - inner.getHeight() * value / 2.0f);
    g.setColour (colour);
    g.fillEllipse (juce::Rectangle<float> (playheadSize, playheadSize).withCentre (playhead));
}

void LfoPanel::updateSync()
{
    const auto synced = switchIsOn (getRawValue (processor, lfoParamID (index, "sync")));
    // The flag is set when either control's visibility does not yet match the sync state. This
    // avoids a full repaint on ticks where nothing swaps.
    const auto changed = rateKnob.isVisible() == synced || divisionBox.isVisible() != synced;

    rateKnob.setVisible (!synced);
    divisionBox.setVisible (synced);

    // A swap adds or removes the DIVISION heading; otherwise only the playhead moves.
    if (changed)
        repaint();

    // The playhead may have moved on any call, so the preview plus a 4-pixel margin is repainted
    // every time.
    repaint (previewArea.expanded (4));
}

juce::Path LfoPanel::buildPreviewPath (int shape) const
{
    // An out-of-range shape is clamped, so it draws the nearest valid waveform.
    const auto clampedShape = juce::jlimit (0, numLfoShapes - 1, shape);
    const auto inner = getPreviewInner();
    juce::Path path;

    for (int i = 0; i <= previewSegments; ++i)
    {
        const auto p = (float) i / (float) previewSegments;
        const auto u = previewCycles * p;
        const auto cycle = (int) u;
        // At i = 48, u is 1, so the point starts cycle 1 with f 0. At i = 96, u is 2, so the last
        // point is cycle 2 at f 0; for Ramp Up that final segment falls from about 0.96 to -1.
        const auto f = juce::jmin (u - (float) cycle, 0.9999f);
        const juce::Point<float> point (inner.getX() + inner.getWidth() * p,
                                        inner.getCentreY() -
                                            inner.getHeight() * previewLevel (clampedShape, cycle, f) / 2.0f);

        if (i == 0)
            path.startNewSubPath (point);
        else
            path.lineTo (point);
    }

    return path;
}

juce::Rectangle<float> LfoPanel::getPreviewInner() const
{
    // The margins are 6 pixels at the sides and 8 at top and bottom. The size is clamped at zero
    // for a tiny preview area.
    return {(float) previewArea.getX() + 6.0f, (float) previewArea.getY() + 8.0f,
            (float) juce::jmax (previewArea.getWidth() - 12, 0), (float) juce::jmax (previewArea.getHeight() - 16, 0)};
}
