/*
 * Runs the LFOs and envelope followers once per sub-block and sums their values through the
 * modulation slots into normalised offsets for each target. updateModulation is the entry point
 * and must run before applyModulation in the same sub-block, because applyModulation reads the
 * offsets and active flags that sumMatrix writes. For an editor, lfoValues, lfoPhases,
 * envelopeValues and modulatedPositions are stored in atomics, and a position of -1 marks a target
 * without modulation.
 */
#include "core/QuorProcessor.h"
#include "engine/EnvelopeFollower.h"
#include "engine/Lfo.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float percent = 0.01f;
constexpr float smallestAmount = 0.0001f;
// A negative published position tells getModulatedValue to read the raw parameter value instead.
constexpr float notModulated = -1.0f;

// Keeps a position inside the range; anything not above 0, NaN included, reads as the start.
float limitTo0To1 (float position) noexcept
{
    if (! (position > 0.0f))
        return 0.0f;

    return std::min (position, 1.0f);
}

// A host can store NaN in any parameter; the engine then reads the default, and the modulation starts from it.
float basePosition (const juce::RangedAudioParameter& parameter, float normalisedValue) noexcept
{
    return std::isnan (normalisedValue) ? parameter.getDefaultValue() : normalisedValue;
}

// Channels beyond those the buffer has are skipped, and a sub-block with no channels gives 0.
float peakOf (const juce::AudioBuffer<float>& buffer, int startSample, int numSamples, int numChannels) noexcept
{
    auto peak = 0.0f;

    for (int c = 0; c < std::min (numChannels, buffer.getNumChannels()); ++c)
        peak = std::max (peak, buffer.getMagnitude (c, startSample, numSamples));

    return peak;
}
} // namespace

void QuorProcessor::updateModulation (const juce::AudioBuffer<float>& buffer, int startSample, int numSamples,
                                      int numChannels) noexcept
{
    // Any source slot not written below, such as the off source, keeps the value 0.
    std::array<float, numModSources> sourceValues {};

    for (int i = 0; i < numLfos; ++i)
        sourceValues[(size_t) (modSourceLfo1 + i)] = advanceLfo (i, numSamples);

    const auto inputLevel = peakOf (buffer, startSample, numSamples, numChannels);
    // The choice index plus one, so the count is always between 1 and numBandsMax.
    const auto numBands = choiceIndex (numBandsParam->load(), numBandsMax - 1) + 1;

    for (int i = 0; i < numEnvelopes; ++i)
        sourceValues[(size_t) (modSourceEnv1 + i)] = runEnvelopeFollower (i, inputLevel, numBands, numSamples);

    sumMatrix (sourceValues);
    publishModulatedPositions();
}

float QuorProcessor::advanceLfo (int index, int numSamples) noexcept
{
    const auto& params = lfoParams[(size_t) index];
    auto& state = lfoStates[(size_t) index];
    double unwrapped = 0.0;

    if (switchIsOn (params.sync->load()))
    {
        const auto beats = divisionBeats[(size_t) choiceIndex (params.division->load(), numLfoDivisions - 1)];

        // While the host plays the phase follows its position; stopped, it runs on at the last tempo.
        unwrapped =
            hostPlaying
                ? hostLfoPhase (subBlockStart, numSamples, currentSampleRate, hostBpm, hostPpqPosition, beats)
                : advancedLfoPhase (state.phase, syncedCyclesPerSecond (hostBpm, beats), numSamples, currentSampleRate);
    }
    else
    {
        unwrapped = advancedLfoPhase (state.phase, params.rate->load(), numSamples, currentSampleRate);
    }

    // A non-finite unwrapped phase keeps the previous phase.
    state.phase = wrapLfoPhase (unwrapped, state.phase);
    const auto phase = lfoPhaseAsFloat (state.phase);

    // A new cycle, or the host jumping back, draws the next random level.
    if (state.lastPhase > phase)
        startLfoRandomCycle (state, lfoRandom.nextFloat());

    state.lastPhase = phase;

    const auto value = lfoShapeValue (choiceIndex (params.shape->load(), numLfoShapes - 1), phase, state);
    lfoValues[(size_t) index].store (value);
    lfoPhases[(size_t) index].store (phase);
    return value;
}

float QuorProcessor::runEnvelopeFollower (int index, float inputLevel, int numBands, int numSamples) noexcept
{
    const auto& params = envParams[(size_t) index];
    // The source choice is clamped to the last band source, envFromBand4.
    const auto source = choiceIndex (params.source->load(), envFromBand4);
    auto target = inputLevel;

    // Band peaks are those of the previous sub-block; a band not in use gives silence.
    if (source != envFromInput)
        target = source - envFromBand1 < numBands ? bandInputPeaks[(size_t) (source - envFromBand1)] : 0.0f;

    auto& level = envelopeLevels[(size_t) index];
    // Attack applies while the target is above the level, and release applies otherwise, including
    // when the two are equal.
    const auto time = target > level ? params.attack->load() : params.release->load();
    level = followerLevel (level, target, followerCoefficient (time, numSamples, currentSampleRate));

    const auto output = followerOutput (level, params.threshold->load());
    envelopeValues[(size_t) index].store (output);
    return output;
}

void QuorProcessor::sumMatrix (const std::array<float, numModSources>& sourceValues) noexcept
{
    // The offsets are cleared every sub-block, so a slot that has been switched off no longer
    // leaves its offset behind.
    modulationOffsets.fill (0.0f);
    modulationActive.fill (false);

    for (const auto& slot : modSlotParams)
    {
        const auto source = choiceIndex (slot.source->load(), numModSources - 1);
        const auto target = (size_t) choiceIndex (slot.target->load(), ModTarget::count - 1);

        if (source == modSourceOff || target == ModTarget::none)
            continue;

        // The amount is in percent: 50 becomes 0.5.
        const auto amount = slot.amount->load() * percent;

        if (! (std::abs (amount) >= smallestAmount)) // also a NaN amount
            continue;

        // Slots that share a target add up. For example, a source at 1 with 50% and a source at
        // 0.5 with -20% give 0.5 - 0.1 = 0.4.
        modulationOffsets[target] = sourceValues[(size_t) source] * amount + modulationOffsets[target];
        modulationActive[target] = true;
    }
}

void QuorProcessor::publishModulatedPositions() noexcept
{
    for (size_t t = ModTarget::firstBand; t < ModTarget::count; ++t)
    {
        auto position = notModulated;

        if (modulationActive[t])
        {
            const auto& parameter = *modTargetParameters[t];
            // The normalised base plus the offset, clamped to the range; a base of 0.7 with an
            // offset of 0.5 publishes 1.
            position = limitTo0To1 (basePosition (parameter, parameter.getValue()) + modulationOffsets[t]);
        }

        modulatedPositions[t].store (position);
    }
}

float QuorProcessor::applyModulation (int target, float plainValue) const noexcept
{
    // An out-of-range target, or one that no slot modulates in this sub-block, passes its value
    // through unchanged.
    if (target <= ModTarget::none || target >= ModTarget::count || ! modulationActive[(size_t) target])
        return plainValue;

    const auto& parameter = *modTargetParameters[(size_t) target];
    const auto& range = parameter.getNormalisableRange();
    // The plain value is snapped to a legal value before normalising; a NaN value starts from the
    // default position.
    const auto base = std::isnan (plainValue) ? parameter.getDefaultValue()
                                              : range.convertTo0to1 (range.snapToLegalValue (plainValue));
    const auto position = limitTo0To1 (base + modulationOffsets[(size_t) target]);
    return range.snapToLegalValue (range.convertFrom0to1 (position));
}

float QuorProcessor::getModulatedValue (int target, const juce::String& parameterID) const
{
    const auto* parameter = parameterStore.getParameter (parameterID);

    if (parameter == nullptr)
        return 0.0f;

    const auto position = target > ModTarget::none && target < ModTarget::count
                              ? modulatedPositions[(size_t) target].load()
                              : notModulated;

    // The published -1 for an unmodulated target lands here, so the editor shows the parameter's
    // own value.
    if (position < 0.0f)
        return parameterStore.getRawParameterValue (parameterID)->load();

    const auto& range = parameter->getNormalisableRange();
    return range.snapToLegalValue (range.convertFrom0to1 (limitTo0To1 (position)));
}
