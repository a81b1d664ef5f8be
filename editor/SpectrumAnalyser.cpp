/*
 * Turns the processor's input and output scope rings into smoothed, log-spaced spectra for the
 * band display. Each tick, updateSpectra checks whether the ring's write index has moved. If it
 * has, each ring is copied oldest first, windowed and transformed, then reduced to one power per
 * display point, smoothed across neighbours and blended in with rise and fall ballistics. If it
 * has not, the spectra just fall. buildSpectrumPath maps the decibel levels to an outline or
 * filled shape over the plot.
 */
#include "editor/BandDisplay.h"

#include "core/QuorProcessor.h"

#include <cmath>

static_assert (BandDisplay::fftSize == QuorProcessor::scopeSize, "one transform covers one whole scope ring");

namespace
{
constexpr double sampleRateFloor = 8000.0;
constexpr float magnitudeScale = 1.0f / 1024.0f;
constexpr float tiltDecibelsPerOctave = 3.0f;
constexpr float tiltCentre = 1000.0f;
constexpr float floorDecibels = -100.0f;
constexpr float riseCoefficient = 0.7f;
constexpr float fallDecibelsPerTick = 2.0f;
// Interpolation reads a bin and the next one, so it stops one bin below the last bin read, which
// is the bin just under Nyquist.
constexpr int lastInterpolatedBin = BandDisplay::fftSize / 2 - 2;
constexpr int lastUsedBin = BandDisplay::fftSize / 2 - 1;
constexpr std::array<float, 5> smoothingWeights{1.0f, 2.0f, 3.0f, 2.0f, 1.0f};
constexpr int smoothingReach = 2;

// Levels shown over the plot: the bottom line and the top of the scale, which sits at 92 % of the height.
constexpr float pathBottomDecibels = -84.0f;
constexpr float pathRangeDecibels = 72.0f;
constexpr float pathTopProportion = 0.92f;

// Tilts the spectrum by +3 dB per octave about 1 kHz, so pink noise reads flat.
float tiltWeight (float frequency)
{
    return juce::Decibels::decibelsToGain (tiltDecibelsPerOctave * std::log2 (frequency / tiltCentre));
}

// Rises 70 % of the way towards a louder level per tick, falls at most 2 dB per tick towards a quieter one.
float applyBallistics (float oldLevel, float newLevel)
{
    if (newLevel > oldLevel)
        return oldLevel + riseCoefficient * (newLevel - oldLevel);

    return juce::jmax (oldLevel - fallDecibelsPerTick, newLevel);
}
} // namespace

void BandDisplay::updateSpectra()
{
    // The table is filled on the first call. Before that the first frequency is zero, and the
    // negated test also catches NaN.
    if (!(frequencies[0] > 0.0f))
        fillFrequencyTable();

    const auto index = processor.scopeWriteIndex.load (std::memory_order_acquire);
    // An unchanged index means no new samples have arrived, so the spectra decay instead of
    // analysing the same data again.
    const auto newData = index != lastWriteIndex;
    lastWriteIndex = index;

    analyseSpectrum (processor.inputScope, inputSpectrum, newData);
    analyseSpectrum (processor.outputScope, outputSpectrum, newData);
}

void BandDisplay::fillFrequencyTable()
{
    for (int j = 0; j < numPoints; ++j)
        frequencies[(size_t) j] =
            std::pow (highestFrequency / lowestFrequency, (float) j / (float) (numPoints - 1)) * lowestFrequency;

    // Both spectra start at the -100 dB floor, so the first real levels rise from there.
    inputSpectrum.fill (floorDecibels);
    outputSpectrum.fill (floorDecibels);
}

void BandDisplay::analyseSpectrum (const ScopeRing& ring, Spectrum& spectrum, bool newData)
{
    if (!newData)
    {
        for (auto& level : spectrum)
            level = juce::jmax (level - fallDecibelsPerTick, floorDecibels);

        return;
    }

    copyRingOldestFirst (ring);
    // Only the first fftSize values hold samples; copyRingOldestFirst zero-filled the rest of the
    // buffer, which is the workspace the frequency-only transform uses.
    window.multiplyWithWindowingTable (fftData.data(), (size_t) fftSize);
    fft.performFrequencyOnlyForwardTransform (fftData.data(), true);
    // getSampleRate gives 0 before playback is prepared. The 8 kHz floor keeps the bin width
    // positive until then.
    measureBandPower ((float) juce::jmax (sampleRateFloor, processor.getSampleRate()));
    smoothIntoSpectrum (spectrum);
}

void BandDisplay::copyRingOldestFirst (const ScopeRing& ring)
{
    // The write index is the slot the next sample goes to, which holds the oldest sample.
    for (int i = 0; i < fftSize; ++i)
        fftData[(size_t) i] = ring[(size_t) ((i + lastWriteIndex) & (fftSize - 1))].load (std::memory_order_relaxed);

    std::fill (fftData.begin() + fftSize, fftData.end(), 0.0f);
}

void BandDisplay::measureBandPower (float sampleRate)
{
    const auto binHz = sampleRate / (float) fftSize;
    const auto nyquist = sampleRate / 2.0f;

    for (int j = 0; j < numPoints; ++j)
    {
        const auto frequency = frequencies[(size_t) j];
        const auto amplitude = pointMagnitude (j, binHz) * magnitudeScale * tiltWeight (frequency);
        // Points above Nyquist are given zero power, so they sit at the floor.
        bandPower[(size_t) j] = frequency > nyquist ? 0.0f : amplitude * amplitude;
    }
}

float BandDisplay::pointMagnitude (int point, float binHz) const
{
    const auto frequency = frequencies[(size_t) point];
    // Each point's edges are the geometric midpoints to its neighbours. The first and last points
    // use their own frequency as their outer edge.
    const auto lowEdge = point == 0 ? frequencies.front() : std::sqrt (frequencies[(size_t) point - 1] * frequency);
    const auto highEdge =
        point == numPoints - 1 ? frequencies.back() : std::sqrt (frequency * frequencies[(size_t) point + 1]);
    const auto firstBin = (int) std::ceil (lowEdge / binHz);
    const auto lastBin = (int) std::floor (highEdge / binHz);

    // Low points are narrower than a bin: read between the two bins around the point's frequency.
    if (lastBin < firstBin)
    {
        // For example, with 10 Hz bins a 25 Hz point reads position 2.5, giving half of bin 2 plus
        // half of bin 3. The clamp to 1 keeps the DC bin out.
        auto position = frequency / binHz;
        position = position < 1.0f ? 1.0f : juce::jmin (position, (float) lastInterpolatedBin);
        const auto bin = (int) position;
        const auto fraction = position - (float) bin;
        return (1.0f - fraction) * fftData[(size_t) bin] + fraction * fftData[(size_t) bin + 1];
    }

    auto magnitude = 0.0f;

    // A point at least one bin wide takes the largest bin inside its edges. The range skips DC and
    // stops below Nyquist.
    for (int bin = juce::jmax (firstBin, 1); bin <= juce::jmin (lastBin, lastUsedBin); ++bin)
        magnitude = juce::jmax (magnitude, fftData[(size_t) bin]);

    return magnitude;
}

void BandDisplay::smoothIntoSpectrum (Spectrum& spectrum) const
{
    for (int j = 0; j < numPoints; ++j)
    {
        auto weightedPower = 0.0f;
        auto weightSum = 0.0f;

        for (int offset = -smoothingReach; offset <= smoothingReach; ++offset)
        {
            const auto i = j + offset;

            if (i < 0 || i >= numPoints)
                continue;

            const auto weight = smoothingWeights[(size_t) (offset + smoothingReach)];
            weightedPower += bandPower[(size_t) i] * weight;
            weightSum += weight;
        }

        // Powers are averaged, then the square root turns the result back to an amplitude. A zero
        // average maps to the -100 dB floor.
        const auto level = juce::Decibels::gainToDecibels (std::sqrt (weightedPower / weightSum), floorDecibels);
        spectrum[(size_t) j] = applyBallistics (spectrum[(size_t) j], level);
    }
}

juce::Path BandDisplay::buildSpectrumPath (const float* spectrum, bool closed) const
{
    const auto plot = getPlotArea();
    juce::Path path;

    for (int j = 0; j < numPoints; ++j)
    {
        const auto proportion =
            juce::jlimit (0.0f, 1.0f, (spectrum[j] - pathBottomDecibels) / pathRangeDecibels) * pathTopProportion;
        const juce::Point<float> point{frequencyToX (frequencies[(size_t) j]),
                                       plot.getBottom() - plot.getHeight() * proportion};

        if (j > 0)
            path.lineTo (point);
        else if (closed)
        {
            // A closed path starts on the bottom edge below the first point and ends at the bottom
            // right, so it encloses an area that can be filled.
            path.startNewSubPath (point.x, plot.getBottom());
            path.lineTo (point);
        }
        else
            path.startNewSubPath (point);
    }

    if (closed)
    {
        path.lineTo (plot.getRight(), plot.getBottom());
        path.closeSubPath();
    }

    return path;
}
