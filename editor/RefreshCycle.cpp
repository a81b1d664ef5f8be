/*
 * Runs one refresh tick of the editor. Each band strip is marked active or inactive and given its
 * frequency range from the display's crossovers. The meter levels take in new peaks or decay, and
 * every knob is coloured by the modulation slot that feeds it. The mod page, preset box and
 * spectra are then refreshed and repainted. Data flows only from the processor to the editor:
 * peaks, modulated positions and parameter values are read from it.
 */
#include "core/QuorProcessor.h"
#include "core/ValueText.h"
#include "editor/EditorHelpers.h"
#include "editor/Palette.h"
#include "editor/QuorEditor.h"

namespace
{
// At 25 ms per tick the level falls to about half in four ticks, since 0.85^4 is roughly 0.52, or
// about 0.1 s.
constexpr float meterDecayPerTick = 0.85f;

juce::String rangeText (float low, float high)
{
    return frequencyToText (low, 0) + "  -  " + frequencyToText (high, 0);
}
} // namespace

void QuorEditor::timerCallback()
{
    // The strips and levels are updated before the repaints below, so painting sees this tick's
    // values.
    updateStrips();
    updateMeters();
    updateModIndicators();

    if (modView.isVisible())
        modView.refresh();

    syncPresetBox();
    display.updateSpectra();
    display.repaint();
    // Only the meters plus an 8 px margin are repainted, not the whole editor.
    repaint (meterArea.expanded (8));
}

void QuorEditor::updateStrips()
{
    const auto numBands = display.getNumActiveBands();
    const auto crossovers = display.getCrossoverFrequencies();

    for (int i = 0; i < (int) strips.size(); ++i)
    {
        auto& strip = *strips[(size_t) i];
        strip.setActive (i < numBands);

        // An inactive strip shows "Off" and keeps its last range for when it comes back.
        if (i < numBands)
        {
            // The outer edges are fixed at 20 Hz and 20 kHz, and the inner edges are the
            // crossovers. For example, three bands with crossovers at 200 and 2000 read 20-200,
            // 200-2000 and 2000-20000.
            const auto low = i == 0 ? 20.0f : crossovers[(size_t) i - 1];
            const auto high = i == numBands - 1 ? 20000.0f : crossovers[(size_t) i];
            strip.setRangeText (rangeText (low, high));
        }
    }
}

void QuorEditor::updateMeters()
{
    // A new peak shows at once; otherwise the level falls by a fixed factor per tick.
    inputLevel = juce::jmax (inputLevel * meterDecayPerTick, processorRef.inputPeak.exchange (0.0f));
    // exchange (0.0f) takes the peak and resets it in the same step, so each tick sees only the
    // peaks since the previous tick.
    outputLevel = juce::jmax (outputLevel * meterDecayPerTick, processorRef.outputPeak.exchange (0.0f));
}

void QuorEditor::updateModIndicators()
{
    // Slots are visited from the last down, so the lowest slot feeding a target decides its colour.
    std::array<juce::uint32, ModTarget::count> targetColours{};

    for (int slot = numModSlots - 1; slot >= 0; --slot)
    {
        // An index of 0 for either the source or the target marks an unused slot. A target no slot
        // feeds keeps ARGB 0, which is a fully transparent colour.
        const auto source = choiceIndex (getRawValue (processorRef, modParamID (slot, "source")), numModSources - 1);
        const auto target = choiceIndex (getRawValue (processorRef, modParamID (slot, "target")), ModTarget::count - 1);

        if (source > 0 && target > 0)
            targetColours[(size_t) target] = sourceColour (source).getARGB();
    }

    for (int band = 0; band < (int) strips.size(); ++band)
        for (int word = 0; word < 4; ++word)
            updateKnobModulation (*strips[(size_t) band]->knobs[(size_t) word], ModTarget::band (band, word),
                                  targetColours);

    updateKnobModulation (inputKnob, ModTarget::inputGain, targetColours);
    updateKnobModulation (outputKnob, ModTarget::outputGain, targetColours);
    updateKnobModulation (mixKnob, ModTarget::masterMix, targetColours);
}

void QuorEditor::updateKnobModulation (Knob& knob, int target,
                                       const std::array<juce::uint32, ModTarget::count>& targetColours)
{
    // The knob receives the processor's current modulated position for its target together with
    // the colour chosen for that target.
    knob.setModulation (processorRef.modulatedPositions[(size_t) target].load(),
                        juce::Colour (targetColours[(size_t) target]));
}
