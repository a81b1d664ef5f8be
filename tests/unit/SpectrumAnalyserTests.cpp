/*
 * Tests the spectrum analyser in BandDisplay against a QuorProcessor. Samples reach it in one of
 * two ways: writeToRings writes them straight into the processor's input and output scope rings,
 * or processBlock plays them through the engine. Each updateSpectra call reads the rings and
 * refreshes the input and output levels at numPoints log-spaced frequencies. The tests cover the
 * frequency table, the -100 dB floor, the 2 dB fall per call when no new index is published, the
 * rise toward a steady tone, slow rates analysed as 8 kHz, the end points at 44.1 kHz, the Hann
 * window, the drawn path's scaling, and updateSpectra allocating nothing. BandDisplayTestAccess
 * exposes the band powers and window values.
 */
#include "AllocationCounter.h"
#include "BandDisplayTestAccess.h"
#include "EditorTestSupport.h"
#include "EngineTestSupport.h"

#include "editor/BandDisplay.h"

#include <cmath>
#include <functional>

namespace
{
constexpr int numPoints = BandDisplay::numPoints;
// Level a point reads when its band holds no power; the tests compare against it exactly.
constexpr float floorDecibels = -100.0f;

using SampleAt = std::function<float (int sampleCount)>;

// Writes samples into both scope rings as the engine does, then publishes them by moving the write index.
void writeToRings (QuorProcessor& processor, const SampleAt& sampleAt, int numSamples, bool publish = true)
{
    // Writing starts at the published index, so successive calls append, and sampleAt receives the
    // absolute sample count, which keeps a sine continuous across calls.
    const auto index = processor.scopeWriteIndex.load();

    for (int k = 0; k < numSamples; ++k)
    {
        // Masking by scopeSize - 1 wraps into the ring and relies on scopeSize being a power of
        // two; for example index + k = scopeSize + 3 lands in slot 3.
        const auto slot = (size_t) ((index + k) & (QuorProcessor::scopeSize - 1));
        processor.inputScope[slot].store (sampleAt (index + k), std::memory_order_relaxed);
        processor.outputScope[slot].store (sampleAt (index + k), std::memory_order_relaxed);
    }

    // The release store is meant to pair with an acquire load of the index, making the relaxed
    // sample stores visible first; with publish false the samples sit in the rings while the index
    // stays put.
    if (publish)
        processor.scopeWriteIndex.store ((index + numSamples) & 0x3FFFFFFF, std::memory_order_release);
}

// A sine whose frequency is the centre of a transform bin at any sample rate.
SampleAt binCentredSine (int bin, float amplitude)
{
    // Bin b of an fftSize-point transform is b / fftSize cycles per sample at any rate, so the
    // tone lands on a bin centre; bin 85 at 48 kHz is 85 x 48000 / 4096 = 996.1 Hz.
    return [bin, amplitude] (int n)
    { return amplitude * (float) std::sin (juce::MathConstants<double>::twoPi * bin * n / BandDisplay::fftSize); };
}

SampleAt whiteNoise (int seed)
{
    // The generator is shared among copies of the returned function, and one seed always gives one
    // sequence, so two displays can be fed identical noise spanning -0.25 to 0.25.
    auto random = std::make_shared<juce::Random> (seed);
    return [random] (int) { return random->nextFloat() * 0.5f - 0.25f; };
}

// The analyser's +3 dB per octave tilt about 1 kHz, as an amplitude factor.
double tilt (float frequency) { return std::pow (10.0, 0.05 * 3.0 * std::log2 ((double) frequency / 1000.0)); }

int loudestPoint (const std::array<float, numPoints>& spectrum)
{
    // max_element returns the first of equal maxima, so ties give the lowest index.
    return (int) std::distance (spectrum.begin(), std::max_element (spectrum.begin(), spectrum.end()));
}

int pointNearest (const std::array<float, numPoints>& frequencies, float frequency)
{
    // Distance is the absolute log of the ratio, so it is measured in octaves to match the log
    // spacing; ties keep the lower index.
    auto best = 0;

    for (int j = 1; j < numPoints; ++j)
        if (std::abs (std::log (frequencies[(size_t) j] / frequency)) <
            std::abs (std::log (frequencies[(size_t) best] / frequency)))
            best = j;

    return best;
}

struct SpectrumAnalyser : public EditorFixture
{
    // This size gives the plot rectangle (12, 10, 984, 138) that the path test expects.
    SpectrumAnalyser() { display.setSize (1008, 172); }

    // Built on the fixture's processor, so samples written there reach this display.
    BandDisplay display{processor};
};
} // namespace

TEST_F (SpectrumAnalyser, FirstCallFillsTheLogFrequencyTableAndAnalysesFromTheFloor)
{
    // Before any call the frequency table is still zero.
    EXPECT_EQ (display.getFrequencies()[0], 0.0f);

    // Samples in the rings with the index still at 0: the first call analyses anyway.
    writeToRings (processor, binCentredSine (85, 0.5f), QuorProcessor::scopeSize, false);
    display.updateSpectra();

    const auto& f = display.getFrequencies();
    EXPECT_NEAR (f.front(), 20.0f, 1.0e-5f);
    EXPECT_NEAR (f.back(), 20000.0f, 0.05f);
    // 20 Hz to 20 kHz is a factor of 1000 over 279 steps, so adjacent points differ by
    // 1000^(1/279), about 1.025.
    const auto ratio = std::pow (1000.0, 1.0 / 279.0);

    for (int j = 1; j < numPoints; ++j)
        ASSERT_NEAR (f[(size_t) j] / f[(size_t) j - 1], ratio, 1.0e-5) << "point " << j;

    // Unprepared, the analyser works at 8 kHz, where bin 85 is 166 Hz.
    const auto& input = display.getInputSpectrum();
    const auto peak = loudestPoint (input);
    // 85 x 8000 / 4096 = 166.0 Hz; the loudest point must be the one nearest it.
    EXPECT_EQ (peak, pointNearest (f, 85.0f * 8000.0f / 4096.0f));
    EXPECT_GT (input[(size_t) peak], -60.0f);
    // 20 kHz is above the 4 kHz Nyquist limit of an 8 kHz rate, so the top point stays at the
    // floor.
    EXPECT_EQ (input.back(), floorDecibels);
    // Both rings got the same samples, so the output level at the peak must equal the input level.
    EXPECT_EQ (display.getOutputSpectrum()[(size_t) peak], input[(size_t) peak]);
}

TEST_F (SpectrumAnalyser, EmptyRingsReadTheFloorEverywhere)
{
    // Nothing written and nothing published, so every band has zero power and clamps to the floor.
    display.updateSpectra();

    for (int j = 0; j < numPoints; ++j)
    {
        ASSERT_EQ (display.getInputSpectrum()[(size_t) j], floorDecibels);
        ASSERT_EQ (display.getOutputSpectrum()[(size_t) j], floorDecibels);
    }
}

TEST_F (SpectrumAnalyser, UnchangedIndexLetsEveryPointFallTwoDecibelsPerCallDownToTheFloor)
{
    // Only sets the rate the display analyses at; samples go straight into the rings.
    processor.setRateAndBufferSizeDetails (48000.0, 512);
    const auto noise = whiteNoise (3);

    for (int tick = 0; tick < 10; ++tick)
    {
        // Each tick publishes 1024 new samples, so every call sees a moved index and fresh noise.
        writeToRings (processor, noise, 1024);
        display.updateSpectra();
    }

    // Every point must start above -80 dB, so the decay below is checked on real levels and not on
    // points already at the floor.
    ASSERT_GT (*std::min_element (display.getInputSpectrum().begin(), display.getInputSpectrum().end()), -80.0f);

    for (int tick = 0; tick < 40; ++tick)
    {
        // Copies of the arrays, so the levels from before the call survive it.
        const auto input = display.getInputSpectrum();
        const auto output = display.getOutputSpectrum();
        display.updateSpectra();

        for (int j = 0; j < numPoints; ++j)
        {
            // With no new samples each point drops exactly 2 dB and clamps at the floor, for
            // example -95 to -97, then -99, then -100.
            ASSERT_EQ (display.getInputSpectrum()[(size_t) j], std::max (input[(size_t) j] - 2.0f, floorDecibels));
            ASSERT_EQ (display.getOutputSpectrum()[(size_t) j], std::max (output[(size_t) j] - 2.0f, floorDecibels));
        }
    }

    for (const auto level : display.getInputSpectrum())
        ASSERT_EQ (level, floorDecibels);
}

// A tone on the centre of bin 85 (996.1 Hz at 48 kHz) has magnitude A x 1024 in bin 85, half that in bins 84 and 86
// and nothing elsewhere. Point 158 (999.9 Hz) spans bins 85..86 and point 157 (975.4 Hz) bins 83..84, so after the
// tilt point 158 holds (A w158)^2, point 157 (A w157 / 2)^2, and the 1-2-3-2-1 average at point 158 is
// (3 p158 + 2 p157) / 9.
TEST_F (SpectrumAnalyser, SteadySineThroughTheEngineRisesSeventyPercentPerCallAtItsPointAndFallsTwoDecibels)
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;
    constexpr float amplitude = 0.5f;
    // 85 x 48000 / 4096 = 996.1 Hz, a bin centre.
    const auto toneFrequency = 85.0f * (float) sampleRate / 4096.0f;

    processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
    // Prepared so that processBlock runs the engine, which fills the scope rings.
    processor.prepareToPlay (sampleRate, blockSize);
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    int samplesPlayed = 0;

    const auto playBlock = [&] (float blockAmplitude)
    {
        fillSine (buffer, toneFrequency, sampleRate, blockAmplitude, samplesPlayed);
        processor.processBlock (buffer, midi);
        samplesPlayed += blockSize;
    };

    // Fills the whole ring first so the first analysis sees a full block of tone.
    while (samplesPlayed < QuorProcessor::scopeSize)
        playBlock (amplitude);

    std::vector<float> levels;

    // Each level is read before the next block, so levels[n] follows n + 1 calls, each of which
    // sees 512 new samples.
    for (int tick = 0; tick < 40; ++tick)
    {
        display.updateSpectra();
        levels.push_back (display.getInputSpectrum()[158]);
        playBlock (amplitude);
    }

    const auto& f = display.getFrequencies();
    ASSERT_EQ (pointNearest (f, toneFrequency), 158);
    EXPECT_EQ (loudestPoint (display.getInputSpectrum()), 158);

    const auto p158 = std::pow (amplitude * tilt (f[158]), 2.0);
    const auto p157 = std::pow (amplitude * tilt (f[157]) / 2.0, 2.0);
    // With A = 0.5 the tilts are about 1.0 and 0.988, so p158 is about 0.25 and p157 about 0.061,
    // giving 10 log10(0.872 / 9), about -10.1 dB.
    const auto steadyLevel = 10.0 * std::log10 ((3.0 * p158 + 2.0 * p157) / 9.0);
    EXPECT_NEAR (levels.back(), steadyLevel, 0.02);

    for (size_t n = 0; n < 8; ++n)
    {
        // From the floor, each call closes 70% of the remaining gap, leaving 0.3^(n+1) of it; the
        // first call gives -10.1 + (-89.9 x 0.3), about -37.1 dB.
        const auto expected = steadyLevel + (floorDecibels - steadyLevel) * std::pow (0.3, (double) n + 1.0);
        EXPECT_NEAR (levels[n], expected, 0.02) << "call " << n;
    }

    // Silence: the level drops at once, but the display falls by 2 dB per call at most.
    auto previous = display.getInputSpectrum()[158];

    for (int tick = 0; tick < 60; ++tick)
    {
        playBlock (0.0f);
        display.updateSpectra();
        const auto level = display.getInputSpectrum()[158];
        // The small tolerance absorbs float rounding in the 2 dB step.
        ASSERT_LE (previous - level, 2.0f + 1.0e-4f) << "call " << tick;
        ASSERT_LE (level, previous);
        previous = level;
    }

    // At most 2 dB per call, 60 calls cover the roughly 90 dB from the steady level down to the
    // floor.
    EXPECT_EQ (previous, floorDecibels);
}

TEST_F (SpectrumAnalyser, SampleRateBelowEightKilohertzAnalysesAsEightKilohertz)
{
    struct Case
    {
        double sampleRate;
        bool prepared;
    };

    // The reference runs at exactly 8 kHz; the slow cases must match it value for value.
    QuorProcessor reference;
    reference.setRateAndBufferSizeDetails (8000.0, 512);
    BandDisplay referenceDisplay (reference);
    referenceDisplay.setSize (1008, 172);
    writeToRings (reference, whiteNoise (11), QuorProcessor::scopeSize);
    referenceDisplay.updateSpectra();

    // An unprepared processor reports rate 0, and 4 kHz is prepared below 8 kHz; both are expected
    // to analyse as 8 kHz.
    for (const auto& c : {Case{0.0, false}, Case{4000.0, true}})
    {
        QuorProcessor slow;

        if (c.prepared)
            slow.setRateAndBufferSizeDetails (c.sampleRate, 512);

        // Confirms the slow rate is really reported, so a match below comes from the display and
        // not from the processor.
        ASSERT_EQ (slow.getSampleRate(), c.sampleRate);
        BandDisplay slowDisplay (slow);
        // Same seed as the reference, so the samples are identical.
        writeToRings (slow, whiteNoise (11), QuorProcessor::scopeSize);
        slowDisplay.updateSpectra();

        EXPECT_EQ (slowDisplay.getInputSpectrum(), referenceDisplay.getInputSpectrum()) << c.sampleRate;
        EXPECT_EQ (slowDisplay.getOutputSpectrum(), referenceDisplay.getOutputSpectrum()) << c.sampleRate;
    }

    const auto& f = referenceDisplay.getFrequencies();
    const auto& power = BandDisplayTestAccess::bandPower (referenceDisplay);

    for (int j = 0; j < numPoints; ++j)
    {
        // At 8 kHz the Nyquist limit is 4 kHz, so bands above it hold no power and bands below it
        // do.
        if (f[(size_t) j] > 4000.0f)
            EXPECT_EQ (power[(size_t) j], 0.0f) << f[(size_t) j] << " Hz";
        else
            EXPECT_GT (power[(size_t) j], 0.0f) << f[(size_t) j] << " Hz";

        // The 1-2-3-2-1 average spans two points on each side, so only a point two or more above
        // the last powered one is sure to read the floor.
        if (j >= 2 && f[(size_t) j - 2] > 4000.0f)
        {
            EXPECT_EQ (referenceDisplay.getInputSpectrum()[(size_t) j], floorDecibels) << f[(size_t) j] << " Hz";
        }
    }

    // The silence above 4 kHz comes from the rate, not from the noise.
    QuorProcessor fast;
    fast.setRateAndBufferSizeDetails (44100.0, 512);
    BandDisplay fastDisplay (fast);
    writeToRings (fast, whiteNoise (11), QuorProcessor::scopeSize);
    fastDisplay.updateSpectra();
    // At 44.1 kHz the top point lies below the Nyquist limit and picks up power from the same
    // noise.
    EXPECT_GT (BandDisplayTestAccess::bandPower (fastDisplay)[numPoints - 1], 0.0f);
}

// At 44.1 kHz the 20 Hz point lies between bins 1 and 2 and is read between them; the 20 kHz point takes the
// largest bin between its lower edge (19.75 kHz, bin 1834.8) and 20 kHz (bin 1857.6).
TEST_F (SpectrumAnalyser, EndPointsAt44100InterpolateBelowABinAndTakeTheLargestBinAtTheTop)
{
    struct Case
    {
        int toneBin;
        int point;
        std::function<double (double binPosition)> magnitudeOverAmplitude;
    };

    constexpr double sampleRate = 44100.0;
    constexpr float amplitude = 0.5f;
    // 44100 / 4096, about 10.77 Hz per bin.
    const auto binHz = sampleRate / BandDisplay::fftSize;

    // 20 Hz sits at bin position 1.86, so the first case expects 0.14 x A/2 + 0.86 x A, about 0.93
    // A; bins 1850 and 1836 both lie inside the top point's span of 1834.8 to 1857.6, so it takes
    // their full magnitude A.
    const Case cases[] = {
        // Bin 2 holds A and bin 1 A / 2, weighted by where 20 Hz falls between them.
        {2, 0, [] (double position) { return (2.0 - position) * 0.5 + (position - 1.0) * 1.0; }},
        {1850, numPoints - 1, [] (double) { return 1.0; }},
        {1836, numPoints - 1, [] (double) { return 1.0; }},
    };

    for (const auto& c : cases)
    {
        QuorProcessor tonal;
        tonal.setRateAndBufferSizeDetails (sampleRate, 512);
        BandDisplay tonalDisplay (tonal);
        writeToRings (tonal, binCentredSine (c.toneBin, amplitude), QuorProcessor::scopeSize);
        tonalDisplay.updateSpectra();

        const auto frequency = tonalDisplay.getFrequencies()[(size_t) c.point];
        // frequency / binHz is the point's bin position, which only the interpolating case uses.
        const auto magnitude = amplitude * c.magnitudeOverAmplitude (frequency / binHz);
        const auto expectedPower = std::pow (magnitude * tilt (frequency), 2.0);
        // Tolerance of 0.2% of the expected power.
        EXPECT_NEAR (BandDisplayTestAccess::bandPower (tonalDisplay)[(size_t) c.point], expectedPower,
                     2.0e-3 * expectedPower)
            << "tone in bin " << c.toneBin;
    }
}

TEST_F (SpectrumAnalyser, HannWindowIsSymmetricOverTheWholeBlockAndNotNormalised)
{
    const auto window = BandDisplayTestAccess::windowValues (display);
    double sum = 0.0;

    for (size_t i = 0; i < window.size(); ++i)
    {
        // Dividing by 4095 = fftSize - 1 gives a symmetric window that is zero at both ends.
        const auto expected = 0.5 - 0.5 * std::cos (juce::MathConstants<double>::twoPi * (double) i / 4095.0);
        ASSERT_NEAR (window[i], expected, 1.0e-6) << "value " << i;
        sum += window[i];
    }

    EXPECT_EQ (window.front(), 0.0f);
    // The sum of a symmetric Hann window over N values is N/2 - 0.5, here 2047.5, so the window is
    // not scaled.
    EXPECT_NEAR (sum, 2047.5, 1.0e-3);
}

TEST_F (SpectrumAnalyser, PathMapsMinus84DecibelsToTheBottomAndMinus12DecibelsTo92PercentOfTheHeight)
{
    struct Case
    {
        float level;
        float expectedY; // plot (12, 10, 984, 138), bottom 148
    };

    // Levels map linearly from -84 dB at the bottom (148) up to -12 dB at 92% of the 138 height;
    // -48 dB lands halfway at 46%, and the -100 and +6 cases show that levels outside the range
    // are clamped.
    const Case cases[] = {
        {-100.0f, 148.0f},
        {-84.0f, 148.0f},
        {-48.0f, 148.0f - 0.46f * 138.0f},
        {-12.0f, 148.0f - 0.92f * 138.0f},
        {6.0f, 148.0f - 0.92f * 138.0f},
    };

    // Fills the frequency table, which the first test shows is empty before any call.
    display.updateSpectra();

    for (const auto& c : cases)
    {
        std::array<float, numPoints> spectrum;
        spectrum.fill (c.level);

        for (const auto closed : {false, true})
        {
            std::vector<juce::Point<float>> points;
            bool sawClose = false;

            const auto path = display.buildSpectrumPath (spectrum.data(), closed);

            for (juce::Path::Iterator it (path); it.next();)
            {
                if (it.elementType == juce::Path::Iterator::closePath)
                    sawClose = true;
                else
                    points.emplace_back (it.x1, it.y1);
            }

            // A closed path adds one point on the bottom edge before the spectrum and one after
            // it, then closes, so the spectrum points start at index 1.
            const auto firstSpectrumPoint = closed ? 1u : 0u;
            ASSERT_EQ (points.size(), (size_t) numPoints + (closed ? 2u : 0u)) << c.level;
            EXPECT_EQ (sawClose, closed);
            EXPECT_NEAR (points[firstSpectrumPoint].x, 12.0f, 1.0e-4f);
            EXPECT_NEAR (points[firstSpectrumPoint + numPoints - 1].x, 996.0f, 1.0e-3f);

            for (size_t j = 0; j < (size_t) numPoints; ++j)
                ASSERT_NEAR (points[firstSpectrumPoint + j].y, c.expectedY, 1.0e-4f) << c.level << " dB, point " << j;

            if (closed)
            {
                EXPECT_EQ (points.front(), juce::Point<float> (points[1].x, 148.0f));
                EXPECT_EQ (points.back(), juce::Point<float> (996.0f, 148.0f));
            }
        }
    }
}

TEST_F (SpectrumAnalyser, TicksAllocateNothingWithOrWithoutNewSamples)
{
    processor.setRateAndBufferSizeDetails (48000.0, 512);
    processor.prepareToPlay (48000.0, 512);
    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    long allocations = 0;

    for (int tick = 0; tick < 12; ++tick)
    {
        // Every third tick plays nothing, so updates both with and without a moved index are
        // measured.
        if (tick % 3 != 2)
        {
            fillSine (buffer, 440.0f, 48000.0, 0.5f, tick * 512);
            processor.processBlock (buffer, midi);
        }

        // The counter lives only around updateSpectra, so processBlock's allocations are not
        // counted.
        const AllocationCounter counter;
        display.updateSpectra();
        allocations += counter.allocations();
    }

    // Shows the analysis really tracked the 440 Hz tone, so zero allocations does not come from
    // doing nothing.
    EXPECT_GT (display.getInputSpectrum()[(size_t) pointNearest (display.getFrequencies(), 440.0f)], -40.0f);
    EXPECT_EQ (allocations, 0);
}
