/*
 * Renders each host block in sub-blocks. For each one it updates the modulation, sets the ramp
 * targets for the global and per-band values, applies the input gain, runs the dry path, splits
 * the signal into bands and shapes each band, oversampled or not. The bands are then summed
 * through DC blocker, tone tilt and level and blended with the dry path under the output gain.
 * Each RampedValue gets its target before the sub-block and is finished after its last use, so
 * every ramp moves from current to target across exactly one sub-block. Peaks and scope rings are
 * published through atomics.
 */
#include "core/QuorProcessor.h"
#include "engine/DisplayData.h"
#include "engine/ParameterReading.h"
#include "engine/Saturation.h"

#include <cmath>

namespace
{
// Reported tempi are clamped to 20..999 bpm; for example, 10 becomes 20 and 1200 becomes 999.
constexpr double lowestTempo = 20.0;
constexpr double highestTempo = 999.0;
constexpr int scopeIndexMask = 0x3FFFFFFF; // a multiple of the ring size, so ring positions run on across the wrap
constexpr float percent = 0.01f;
constexpr float toneTiltDecibels = 6.0f;
constexpr float lowestToneEdge = 20.0f;
constexpr float highestToneEdge = 20000.0f;
constexpr float highestToneCornerFraction = 0.4f;
constexpr float twoPi = 6.2831855f;

// For example, -6 dB gives about 0.501.
float decibelsToGain (float decibels) noexcept { return std::pow (10.0f, 0.05f * decibels); }

// Multiplies the sub-block by the ramp and returns the largest magnitude of the result.
float applyGainRamp (juce::AudioBuffer<float>& buffer, int startSample, int numSamples, int numChannels,
                     const RampedValue& gain) noexcept
{
    // For a ramp from 1 to 2 over 4 samples the step is 0.25, giving gains of 1, 1.25, 1.5 and
    // 1.75. The caller's finish() then sets current to 2.
    const auto step = gain.step (numSamples);
    auto peak = 0.0f;

    for (int c = 0; c < numChannels; ++c)
    {
        auto* samples = buffer.getWritePointer (c, startSample);

        for (int k = 0; k < numSamples; ++k)
        {
            samples[k] *= gain.valueAt (k, step);
            peak = std::max (peak, std::abs (samples[k]));
        }
    }

    return peak;
}

// The ring takes the channel mean of each sample, so a mono signal goes in unchanged.
void writeScope (std::array<std::atomic<float>, QuorProcessor::scopeSize>& ring, int writeIndex,
                 const juce::AudioBuffer<float>& buffer, int startSample, int numSamples, int numChannels) noexcept
{
    // numChannels is at least 1 here, since processBlock returns early otherwise.
    const auto channelWeight = 1.0f / (float) numChannels;

    for (int k = 0; k < numSamples; ++k)
    {
        auto sum = 0.0f;

        for (int c = 0; c < numChannels; ++c)
            sum += buffer.getSample (c, startSample + k);

        // Masking with scopeSize - 1 wraps the index into the ring, which needs scopeSize to be a
        // power of two.
        ring[(size_t) ((writeIndex + k) & (QuorProcessor::scopeSize - 1))].store (sum * channelWeight,
                                                                                 std::memory_order_relaxed);
    }
}

// DC blocker, tone tilt around the band's corner and level, added into the sub-block at the base rate.
void addBandOutput (BandState& band, const juce::AudioBuffer<float>& bandBuffer, juce::AudioBuffer<float>& output,
                    int startSample, int numSamples, int numChannels, float blockerPole, float toneCoefficient) noexcept
{
    // Each channel rereads the same ramps from sample 0, so every channel gets the same gain
    // curve.
    const auto lowStep = band.toneLow.step (numSamples);
    const auto highStep = band.toneHigh.step (numSamples);
    const auto levelStep = band.level.step (numSamples);

    for (int c = 0; c < numChannels; ++c)
    {
        const auto* input = bandBuffer.getReadPointer (c);
        auto* out = output.getWritePointer (c, startSample);
        auto previous = band.previousInput[c];
        auto blocked = band.dcBlocked[c];
        auto lowpass = band.toneLowpass[c];

        for (int k = 0; k < numSamples; ++k)
        {
            const auto x = input[k];
            // A one-pole DC blocker: y = pole * y + x - previous x.
            blocked = blockerPole * blocked + (x - previous);
            previous = x;
            // A one-pole lowpass on the blocked signal. The high part is blocked minus lowpass, so
            // with both tone gains at 1 the band passes unchanged apart from its DC.
            lowpass = lowpass + toneCoefficient * (blocked - lowpass);
            const auto y = band.level.valueAt (k, levelStep)
                           * (band.toneLow.valueAt (k, lowStep) * lowpass
                              + band.toneHigh.valueAt (k, highStep) * (blocked - lowpass));
            out[k] = out[k] + y;
        }

        // The filter state is kept per channel for the next sub-block.
        band.previousInput[c] = previous;
        band.dcBlocked[c] = blocked;
        band.toneLowpass[c] = lowpass;
    }
}

bool isFinite (const juce::AudioBuffer<float>& buffer, int startSample, int numSamples, int numChannels) noexcept
{
    for (int c = 0; c < numChannels; ++c)
    {
        const auto* samples = buffer.getReadPointer (c, startSample);

        for (int k = 0; k < numSamples; ++k)
            if (! std::isfinite (samples[k]))
                return false;
    }

    return true;
}

// Blends the summed bands with the dry path, applies the output gain and returns the largest output magnitude.
float mixWithDryPath (juce::AudioBuffer<float>& buffer, const juce::AudioBuffer<float>& dry, int startSample,
                      int numSamples, int numChannels, const RampedValue& mix, const RampedValue& gain) noexcept
{
    const auto mixStep = mix.step (numSamples);
    const auto gainStep = gain.step (numSamples);
    auto peak = 0.0f;

    for (int c = 0; c < numChannels; ++c)
    {
        auto* samples = buffer.getWritePointer (c, startSample);
        const auto* drySamples = dry.getReadPointer (c);

        for (int k = 0; k < numSamples; ++k)
        {
            const auto m = mix.valueAt (k, mixStep);
            // m = 1 is fully processed and m = 0 is fully dry; the output gain then scales the
            // blend.
            samples[k] = gain.valueAt (k, gainStep) * (m * samples[k] + (1.0f - m) * drySamples[k]);
            peak = std::max (peak, std::abs (samples[k]));
        }
    }

    return peak;
}
} // namespace

float QuorProcessor::readModulated (int target, RawValue raw) const noexcept
{
    return applyModulation (target, finiteParameterValue (*raw, *modTargetParameters[(size_t) target]));
}

void QuorProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    // Keeps denormal filter tails from slowing the loops.
    juce::ScopedNoDenormals noDenormals;

    const auto numSamples = buffer.getNumSamples();

    // Output channels with no matching input are cleared.
    for (auto c = getTotalNumInputChannels(); c < juce::jmin (getTotalNumOutputChannels(), buffer.getNumChannels()); ++c)
        buffer.clear (c, 0, numSamples);

    // Only the first two channels are rendered; any further channels are left as they are.
    const auto numChannels = juce::jmin (buffer.getNumChannels(), 2);

    // Nothing to render, or a host that processes before preparing: the buffer passes untouched.
    if (numSamples <= 0 || numChannels <= 0 || dryOversamplers[1] == nullptr)
        return;

    readTransport();

    // Sub-blocks are never longer than maxSubBlockSize, so modulation and ramps update at least
    // that often.
    const auto subBlockLength = juce::jmin (maxBlockSize, maxSubBlockSize);

    for (int start = 0; start < numSamples; start += subBlockLength)
    {
        // hostLfoPhase reads this offset to place a sub-block inside the host block.
        subBlockStart = start;
        renderSubBlock (buffer, start, juce::jmin (subBlockLength, numSamples - start), numChannels);
    }
}

void QuorProcessor::readTransport() noexcept
{
    // Stays false unless a position with a finite quarter-note position is reported. Tempo and
    // position keep their last values when none is reported.
    hostPlaying = false;

    const auto* host = getPlayHead();

    if (host == nullptr)
        return;

    const auto position = host->getPosition();

    if (! position.hasValue())
        return;

    // A non-finite tempo or position counts as not reported: either would stop the synced LFOs for good.
    if (const auto bpm = position->getBpm(); bpm.hasValue() && std::isfinite (*bpm))
        hostBpm = *bpm < lowestTempo ? lowestTempo : std::min (*bpm, highestTempo);

    const auto ppq = position->getPpqPosition();
    const auto hasPpq = ppq.hasValue() && std::isfinite (*ppq);

    if (hasPpq)
        hostPpqPosition = *ppq;

    hostPlaying = position->getIsPlaying() && hasPpq;
}

void QuorProcessor::renderSubBlock (juce::AudioBuffer<float>& buffer, int startSample, int numSamples,
                                    int numChannels) noexcept
{
    updateOversampling();
    const auto quality = activeOversamplingIndex;

    const auto numBands = choiceIndex (numBandsParam->load(), numBandsMax - 1) + 1;

    // A change in the band count clears all DSP state, so bands that come into use do not start
    // from stale filter states.
    if (numBands != activeNumBands)
    {
        resetDsp();
        activeNumBands = numBands;
    }

    // Runs before any readModulated call, so every target reads this sub-block's offsets.
    updateModulation (buffer, startSample, numSamples, numChannels);

    const auto crossovers = setCrossoverCutoffs();
    const auto anySolo = anyBandSoloed (numBands);
    const auto autoGainOn = switchIsOn (autoGainParam->load());

    inputGain.target = decibelsToGain (readModulated (ModTarget::inputGain, inGainParam));
    outputGain.target = decibelsToGain (readModulated (ModTarget::outputGain, outGainParam));
    // Under solo the mix is fully processed, so the dry path cannot bring back the muted bands.
    masterMix.target = anySolo ? 1.0f : percent * readModulated (ModTarget::masterMix, mixParam);

    std::array<BandSettings, numBandsMax> bandSettings {};

    for (int b = 0; b < numBands; ++b)
        bandSettings[(size_t) b] = setBandTargets (b, numBands, anySolo, autoGainOn, crossovers);

    // The snap comes after every target has been set, so the first sub-block after preparation
    // starts at its targets.
    if (snapRamps)
    {
        snapAllRamps();
        snapRamps = false;
    }

    // Read once, so the input and output scopes write the same ring positions.
    const auto writeIndex = scopeWriteIndex.load (std::memory_order_relaxed);

    raisePeak (inputPeak, applyGainRamp (buffer, startSample, numSamples, numChannels, inputGain));
    inputGain.finish();
    writeScope (inputScope, writeIndex, buffer, startSample, numSamples, numChannels);

    // The dry path and the band split both take the signal after input gain. The band peaks
    // measured here drive the envelope followers in the next sub-block.
    renderDryPath (buffer, startSample, numSamples, numChannels);
    splitBands (buffer, startSample, numSamples, numChannels);
    measureBandInputPeaks (numBands, numSamples, numChannels);

    // Cleared so that each band adds its output into silence.
    for (int c = 0; c < numChannels; ++c)
        buffer.clear (c, startSample, numSamples);

    for (int b = 0; b < numBands; ++b)
        renderBand (b, quality, bandSettings[(size_t) b], buffer, startSample, numSamples, numChannels);

    auto outputLevel =
        mixWithDryPath (buffer, dryBuffer, startSample, numSamples, numChannels, masterMix, outputGain);
    masterMix.finish();
    outputGain.finish();

    // A NaN or infinite input sample would stay in the filter and oversampler states and silence the plug-in for
    // good: the sub-block is muted and the signal state cleared, so the next sub-block starts clean.
    if (! isFinite (buffer, startSample, numSamples, numChannels))
    {
        for (int c = 0; c < numChannels; ++c)
            buffer.clear (c, startSample, numSamples);

        outputLevel = 0.0f;
        resetDsp();
    }

    raisePeak (outputPeak, outputLevel);
    writeScope (outputScope, writeIndex, buffer, startSample, numSamples, numChannels);
    // Release after both rings are written, so a reader that acquires the new index also sees
    // their samples.
    scopeWriteIndex.store ((writeIndex + numSamples) & scopeIndexMask, std::memory_order_release);

    snapFiltersToZero();
}

bool QuorProcessor::anyBandSoloed (int numBands) const noexcept
{
    // Solo switches of bands not in use are ignored.
    for (int b = 0; b < numBands; ++b)
        if (switchIsOn (bandParams[(size_t) b].solo->load()))
            return true;

    return false;
}

QuorProcessor::BandSettings QuorProcessor::setBandTargets (int b, int numBands, bool anySolo, bool autoGainOn,
                                                           const std::array<float, numCrossovers>& crossovers) noexcept
{
    const auto& params = bandParams[(size_t) b];
    auto& band = bandStates[(size_t) b];
    const auto style = choiceIndex (params.style->load(), numSaturationStyles - 1);
    const auto bypassed = switchIsOn (params.bypass->load());
    // Every band except the soloed ones is muted while any band is soloed.
    const auto soloMuted = anySolo && ! switchIsOn (params.solo->load());

    // Drive and automatic gain follow the settings while bypassed too, so leaving bypass does not jump.
    band.drive.target = decibelsToGain (readModulated (ModTarget::band (b, ModTarget::drive), params.drive));
    // A bypassed band has a tilt of 0, so both tone gains become 1.
    const auto tilt = bypassed ? 0.0f : percent * readModulated (ModTarget::band (b, ModTarget::tone), params.tone);
    band.autoGain.target = autoGainOn ? measureAutoGain (style, band.drive.target) : 1.0f;
    band.mix.target = bypassed ? 0.0f : percent * readModulated (ModTarget::band (b, ModTarget::mix), params.mix);
    // A tilt of +1 lowers the lows by 6 dB and raises the highs by 6 dB; -1 does the reverse.
    band.toneLow.target = decibelsToGain (-toneTiltDecibels * tilt);
    band.toneHigh.target = decibelsToGain (toneTiltDecibels * tilt);

    if (soloMuted)
        band.level.target = 0.0f;
    else
        band.level.target =
            bypassed ? 1.0f : decibelsToGain (readModulated (ModTarget::band (b, ModTarget::level), params.level));

    // The tilt pivots at the geometric centre of the band.
    const auto sampleRate = (float) currentSampleRate;
    const auto lowEdge = b == 0 ? lowestToneEdge : crossovers[(size_t) b - 1];
    const auto highEdge = b == numBands - 1 ? highestToneEdge : crossovers[(size_t) b];
    // Between crossovers at 200 and 2000 Hz the corner is sqrt(400000), about 632 Hz. The corner
    // is capped at 0.4 times the sample rate.
    const auto corner = std::min (highestToneCornerFraction * sampleRate, std::sqrt (lowEdge * highEdge));

    // At 632 Hz and 48000 Hz this gives 1 - exp(-0.0827), about 0.079.
    return { style, 1.0f - std::exp (-twoPi * corner / sampleRate) };
}

void QuorProcessor::snapAllRamps() noexcept
{
    for (auto* ramp : { &inputGain, &outputGain, &masterMix })
        ramp->finish();

    // Bands not in use too, so that a band coming into use later ramps from settled values.
    for (auto& band : bandStates)
        for (auto* ramp : { &band.drive, &band.autoGain, &band.mix, &band.toneLow, &band.toneHigh, &band.level })
            ramp->finish();
}

void QuorProcessor::measureBandInputPeaks (int numBands, int numSamples, int numChannels) noexcept
{
    // Cleared first, so bands not in use read a peak of 0.
    bandInputPeaks = {};

    for (int b = 0; b < numBands; ++b)
        for (int c = 0; c < numChannels; ++c)
            bandInputPeaks[(size_t) b] =
                std::max (bandInputPeaks[(size_t) b], bandBuffers[(size_t) b].getMagnitude (c, 0, numSamples));
}

void QuorProcessor::renderBand (int b, int quality, const BandSettings& settings, juce::AudioBuffer<float>& buffer,
                                int startSample, int numSamples, int numChannels) noexcept
{
    auto& band = bandStates[(size_t) b];
    // The band buffers hold only the current sub-block, starting at their sample 0.
    juce::dsp::AudioBlock<float> block (bandBuffers[(size_t) b].getArrayOfWritePointers(), (size_t) numChannels, 0,
                                        (size_t) numSamples);

    if (quality == 0)
    {
        shapeBandBlock (band, settings.style, block);
    }
    else
    {
        auto& oversampler = *bandOversamplers[(size_t) b][(size_t) quality];
        // The block is shaped at the oversampled rate and then downsampled back into the same band
        // buffer.
        shapeBandBlock (band, settings.style, oversampler.processSamplesUp (block));
        oversampler.processSamplesDown (block);
    }

    // The shaping ramps finish once the block has been shaped; tone and level finish only after
    // addBandOutput has read them.
    band.drive.finish();
    band.autoGain.finish();
    band.mix.finish();

    addBandOutput (band, bandBuffers[(size_t) b], buffer, startSample, numSamples, numChannels, dcBlockerCoefficient,
                   settings.toneCoefficient);

    band.toneLow.finish();
    band.toneHigh.finish();
    band.level.finish();
}
