/*
 * Renders audio through the whole processor and checks the results against exact expectations.
 * Host blocks are cut into sub-blocks of at most 64 samples, control changes ramp across one
 * sub-block, and the transport is read within bounds. Oversized blocks, extra channels and mono
 * must match the normal path, and solo, bypass and automatic gain must combine correctly across
 * bands. A sample-by-sample model of one band's chain, the targets and tone corner that
 * setBandTargets computes, and recovery from non-finite parameters complete it. render() builds a
 * fresh processor for every configuration, so no state leaks from one render into another.
 */
#include "EngineTestSupport.h"
#include "engine/Saturation.h"

#include <gtest/gtest.h>

#include <functional>

using Access = QuorProcessorTestAccess;

namespace
{
// Every render is prepared at this rate, and testSignal's phase is computed against it.
constexpr double sampleRate = 48000.0;

using Configure = std::function<void (QuorProcessor&)>;

// Four partials, one in each default band, with the right channel a little later than the left.
juce::AudioBuffer<float> testSignal (int numChannels, int numSamples)
{
    juce::AudioBuffer<float> signal (numChannels, numSamples);

    for (int c = 0; c < numChannels; ++c)
        for (int k = 0; k < numSamples; ++k)
        {
            auto value = 0.0;

            for (const auto frequency : { 60.0, 400.0, 2500.0, 9000.0 })
                value += 0.2 * std::sin (juce::MathConstants<double>::twoPi * frequency * (k + 7 * c) / sampleRate);

            signal.setSample (c, k, (float) value);
        }

    return signal;
}

void processInBlocks (QuorProcessor& processor, juce::AudioBuffer<float>& buffer, int blockSize)
{
    juce::MidiBuffer midi;

    // The last block may be shorter; each block wraps the caller's memory, so processing writes
    // into buffer in place.
    for (int start = 0; start < buffer.getNumSamples(); start += blockSize)
    {
        juce::AudioBuffer<float> block (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), start,
                                        std::min (blockSize, buffer.getNumSamples() - start));
        processor.processBlock (block, midi);
    }
}

// setup runs before prepareToPlay, so the first block already starts at the configured values;
// output starts as a copy of input and is processed in place.
juce::AudioBuffer<float> render (const Configure& setup, const juce::AudioBuffer<float>& input, int blockSize = 512)
{
    QuorProcessor processor;
    setup (processor);
    processor.prepareToPlay (sampleRate, blockSize);
    auto output = input;
    processInBlocks (processor, output, blockSize);
    return output;
}

// Assumes b has at least a's channels and samples; it returns 0 only when the two buffers match
// exactly.
float largestDifference (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    auto difference = 0.0f;

    for (int c = 0; c < a.getNumChannels(); ++c)
        for (int k = 0; k < a.getNumSamples(); ++k)
            difference = std::max (difference, std::abs (a.getSample (c, k) - b.getSample (c, k)));

    return difference;
}

// For example, 6 dB gives 10^0.3 ≈ 1.995.
float decibelsToGain (float decibels) { return std::pow (10.0f, 0.05f * decibels); }

void setBandSwitch (QuorProcessor& processor, int band, const char* word, bool on)
{
    setPlainValue (processor, bandParamID (band, word), on ? 1.0f : 0.0f);
}

// Distinct settings for every band, so that a band that is heard changes the output.
void colourEveryBand (QuorProcessor& processor)
{
    for (int b = 0; b < numBandsMax; ++b)
    {
        // Styles 1, 3, 5 and 7; drive from 18 to 21 dB; tone 40, 20, 0 and -20; level 0, -3, -6
        // and -9 dB, so no two bands sound alike.
        setPlainValue (processor, bandParamID (b, "style"), (float) (b * 2 + 1));
        setPlainValue (processor, bandParamID (b, "drive"), 18.0f + (float) b);
        setPlainValue (processor, bandParamID (b, "tone"), 40.0f - 20.0f * (float) b);
        setPlainValue (processor, bandParamID (b, "level"), -3.0f * (float) b);
    }
}

// The plain route through the engine: one band, no oversampling, the dry path alone.
void dryOnly (QuorProcessor& processor)
{
    setPlainValue (processor, ParamIDs::numBands, 0.0f);
    setPlainValue (processor, ParamIDs::quality, 0.0f);
    setPlainValue (processor, ParamIDs::mix, 0.0f);
}

// channelValues needs one entry for every channel of buffer.
void fillConstant (juce::AudioBuffer<float>& buffer, const std::vector<float>& channelValues)
{
    for (int c = 0; c < buffer.getNumChannels(); ++c)
        juce::FloatVectorOperations::fill (buffer.getWritePointer (c), channelValues[(size_t) c],
                                           buffer.getNumSamples());
}

struct FixedPlayHead : juce::AudioPlayHead
{
    // Returns the stored position on every call, so a test can change it between blocks to play a
    // moving or stopping host.
    juce::Optional<PositionInfo> getPosition() const override { return position; }

    juce::Optional<PositionInfo> position;
};

// An empty Optional plays a host that does not report that field.
juce::AudioPlayHead::PositionInfo positionWith (juce::Optional<double> bpm, juce::Optional<double> ppq, bool playing)
{
    juce::AudioPlayHead::PositionInfo info;
    info.setBpm (bpm);
    info.setPpqPosition (ppq);
    info.setIsPlaying (playing);
    return info;
}
} // namespace

TEST (Render, CutsHostBlocksIntoSubBlocksOfAtMost64)
{
    struct CuttingCase
    {
        int maxBlockSize, numSamples, lastStart, subBlockLength;
    };

    // With 100 samples and a 32-sample maximum, sub-blocks start at 0, 32, 64 and 96, each 32
    // long. With 512 samples the length is the 64-sample cap and the last start is 448, and 1000
    // samples end on a start of 960.
    const CuttingCase cases[] { { 512, 512, 448, 64 }, { 32, 100, 96, 32 }, { 512, 1000, 960, 64 } };

    for (const auto& cut : cases)
    {
        QuorProcessor processor;
        prepareAndPlaySine (processor, sampleRate, cut.maxBlockSize);
        const auto firstIndex = processor.scopeWriteIndex.load();

        // An input gain step ramps across exactly the first sub-block, which the input ring shows.
        setPlainValue (processor, ParamIDs::inGain, 6.0f);
        // The gain is worked out from the stored plain value, so the expectation uses the same
        // value the engine reads.
        const auto gain = std::pow (10.0f, 0.05f * plainValue (processor, ParamIDs::inGain));
        juce::AudioBuffer<float> ones (2, cut.numSamples);
        fillConstant (ones, { 1.0f, 1.0f });
        juce::MidiBuffer midi;
        processor.processBlock (ones, midi);

        EXPECT_EQ (Access::subBlockStart (processor), cut.lastStart);
        // The input ring advances by exactly one position per sample, whatever the sub-block cut.
        EXPECT_EQ (processor.scopeWriteIndex.load(), firstIndex + cut.numSamples);

        // Within the first sub-block of length L the gain ramps linearly from 1, reaching 1 +
        // (L-1)/L of the step on its last sample; every later sample sits at the gain.
        for (int k = 0; k < std::min (cut.numSamples, 128); ++k)
        {
            const auto expected = k < cut.subBlockLength
                                      ? 1.0f + (float) k * ((gain - 1.0f) / (float) cut.subBlockLength)
                                      : gain;
            // Masking with 4095 wraps the index the way the ring does.
            EXPECT_FLOAT_EQ (processor.inputScope[(size_t) ((firstIndex + k) & 4095)].load(), expected)
                << cut.numSamples << " samples, sample " << k;
        }
    }
}

TEST (Render, AnInputGainStepRampsAcrossOneSubBlockInEveryChannel)
{
    QuorProcessor processor;
    // The first block is processed before the change, so the ramp under test starts from unity
    // gain rather than from the values set at preparation.
    dryOnly (processor);
    processor.prepareToPlay (sampleRate, 64);
    juce::AudioBuffer<float> block (2, 64);
    juce::MidiBuffer midi;
    fillConstant (block, { 1.0f, -0.5f });
    processor.processBlock (block, midi);

    setPlainValue (processor, ParamIDs::inGain, 6.0f);
    const auto gain = std::pow (10.0f, 0.05f * plainValue (processor, ParamIDs::inGain));

    // Pass 0 holds the ramp and pass 1 the settled gain; the right channel at -0.5 shows that the
    // same factor applies to every channel.
    for (int pass = 0; pass < 2; ++pass)
    {
        fillConstant (block, { 1.0f, -0.5f });
        processor.processBlock (block, midi);

        for (int k = 0; k < 64; ++k)
        {
            const auto factor = pass == 0 ? 1.0f + (float) k * ((gain - 1.0f) / 64.0f) : gain;
            EXPECT_FLOAT_EQ (block.getSample (0, k), factor) << "pass " << pass << ", sample " << k;
            EXPECT_FLOAT_EQ (block.getSample (1, k), -0.5f * factor) << "pass " << pass << ", sample " << k;
        }
    }
}

TEST (Render, TheFirstSubBlockAfterPreparingStartsAtEveryTarget)
{
    QuorProcessor processor;
    dryOnly (processor);
    // Both gains are set before prepareToPlay, so no ramp is expected: every sample of the first
    // block is already at its target.
    setPlainValue (processor, ParamIDs::inGain, 6.0f);
    setPlainValue (processor, ParamIDs::outGain, -12.0f);
    processor.prepareToPlay (sampleRate, 64);

    const auto inGain = std::pow (10.0f, 0.05f * plainValue (processor, ParamIDs::inGain));
    const auto outGain = std::pow (10.0f, 0.05f * plainValue (processor, ParamIDs::outGain));
    juce::AudioBuffer<float> block (2, 64);
    fillConstant (block, { 1.0f, 1.0f });
    juce::MidiBuffer midi;
    processor.processBlock (block, midi);

    for (int k = 0; k < 64; ++k)
    {
        // Exact equality: the input ring must hold the input gain itself, not a value still on its
        // way to it.
        EXPECT_EQ (processor.inputScope[(size_t) k].load(), inGain);
        EXPECT_FLOAT_EQ (block.getSample (0, k), inGain * outGain);
    }
}

TEST (Render, EmptyBlocksChangeNothing)
{
    QuorProcessor processor;
    FixedPlayHead head;
    // The first block reads 100 BPM at beat 4; the position changed afterwards must not be read by
    // the empty blocks.
    head.position = positionWith (100.0, 4.0, true);
    processor.setPlayHead (&head);
    prepareAndPlaySine (processor);

    const auto index = processor.scopeWriteIndex.load();
    const auto band = Access::bandStates (processor)[0];
    const auto start = Access::subBlockStart (processor);
    head.position = positionWith (90.0, 8.0, false);
    juce::MidiBuffer midi;

    // A block with no samples and a block with no channels must both leave the transport, the
    // ring, the sub-block start and the band state untouched.
    juce::AudioBuffer<float> noSamples (2, 0);
    processor.processBlock (noSamples, midi);
    juce::AudioBuffer<float> noChannels (0, 64);
    processor.processBlock (noChannels, midi);

    EXPECT_EQ (Access::hostBpm (processor), 100.0);
    EXPECT_EQ (Access::hostPpqPosition (processor), 4.0);
    EXPECT_TRUE (Access::hostPlaying (processor));
    EXPECT_EQ (processor.scopeWriteIndex.load(), index);
    EXPECT_EQ (Access::subBlockStart (processor), start);
    EXPECT_EQ (Access::bandStates (processor)[0].dcBlocked[0], band.dcBlocked[0]);
    EXPECT_EQ (Access::bandStates (processor)[0].drive.current, band.drive.current);
}

TEST (Render, ReadsTheTransportWithinItsLimits)
{
    struct TransportCase
    {
        juce::Optional<double> bpm, ppq;
        bool playing;
        double expectedBpm, expectedPpq;
        bool expectedPlaying;
    };

    const auto nan = std::numeric_limits<double>::quiet_NaN();
    // 10 BPM is raised to 20 and 1500 lowered to 999. A missing or NaN tempo keeps the last one,
    // 135, and a missing or NaN position keeps 7 and turns playing off. A stopped host is reported
    // as not playing.
    const TransportCase cases[] {
        { 10.0, 1.0, true, 20.0, 1.0, true },
        { 1500.0, 2.0, true, 999.0, 2.0, true },
        { {}, 3.0, true, 135.0, 3.0, true },
        { 80.0, {}, true, 80.0, 7.0, false },
        { 80.0, 3.0, false, 80.0, 3.0, false },
        { nan, nan, true, 135.0, 7.0, false },
    };

    for (const auto& transport : cases)
    {
        QuorProcessor processor;
        FixedPlayHead head;
        // The first block reads 135 BPM at beat 7, so every case starts from the same remembered
        // transport.
        head.position = positionWith (135.0, 7.0, true);
        processor.setPlayHead (&head);
        prepareAndPlaySine (processor, sampleRate, 64);

        head.position = positionWith (transport.bpm, transport.ppq, transport.playing);
        juce::AudioBuffer<float> block (2, 64);
        block.clear();
        juce::MidiBuffer midi;
        processor.processBlock (block, midi);

        EXPECT_EQ (Access::hostBpm (processor), transport.expectedBpm);
        EXPECT_EQ (Access::hostPpqPosition (processor), transport.expectedPpq);
        EXPECT_EQ (Access::hostPlaying (processor), transport.expectedPlaying);
    }
}

// A host that stops reporting a position, or takes its play head away, is no longer playing: the synced LFOs run on
// at the last tempo instead of following a position that no longer moves.
TEST (Render, WithoutAPositionTheHostIsNotPlaying)
{
    QuorProcessor processor;
    FixedPlayHead head;
    head.position = positionWith (135.0, 7.0, true);
    processor.setPlayHead (&head);
    prepareAndPlaySine (processor, sampleRate, 64);

    for (const auto hasPlayHead : { true, false })
    {
        head.position = positionWith (135.0, 7.0, true);
        juce::AudioBuffer<float> block (2, 64);
        block.clear();
        juce::MidiBuffer midi;
        processor.processBlock (block, midi);
        ASSERT_TRUE (Access::hostPlaying (processor));

        // First an empty position, then on the second pass no play head at all; either way the
        // tempo and position stay as last read.
        head.position = {};
        processor.setPlayHead (hasPlayHead ? &head : nullptr);
        processor.processBlock (block, midi);

        EXPECT_FALSE (Access::hostPlaying (processor)) << (hasPlayHead ? "no position" : "no play head");
        EXPECT_EQ (Access::hostBpm (processor), 135.0);
        EXPECT_EQ (Access::hostPpqPosition (processor), 7.0);
        // The play head is put back, so the next pass starts from a known transport.
        processor.setPlayHead (&head);
    }
}

TEST (Render, BlocksLargerThanThePreparedMaximumRenderLikeSmallOnes)
{
    const auto input = testSignal (2, 1000);
    // A 1000-sample block against a 32-sample preparation must give, bit for bit, the same samples
    // as 32-sample blocks.
    const Configure eightTimes = [] (QuorProcessor& p) { setPlainValue (p, ParamIDs::quality, 3.0f); };

    QuorProcessor processor;
    eightTimes (processor);
    processor.prepareToPlay (sampleRate, 32);
    auto whole = input;
    juce::MidiBuffer midi;
    processor.processBlock (whole, midi);

    EXPECT_TRUE (allFinite (whole));
    EXPECT_EQ (largestDifference (whole, render (eightTimes, input, 32)), 0.0f);
}

TEST (Render, ChannelsFromTheThirdOnAreLeftAlone)
{
    QuorProcessor processor;
    processor.prepareToPlay (sampleRate, 512);
    // Four channels go to a processor with the default stereo buses; the first two are processed,
    // and the other two must be left untouched.
    auto buffer = testSignal (4, 512);
    const auto input = buffer;
    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi);

    // This proves the first two channels were really processed, so the untouched check that
    // follows means something.
    EXPECT_GT (largestDifference (buffer, input), 0.01f);

    for (int c = 2; c < 4; ++c)
        for (int k = 0; k < 512; ++k)
            ASSERT_EQ (buffer.getSample (c, k), input.getSample (c, k));
}

TEST (Render, MonoRendersLikeTheLeftChannelOfStereo)
{
    juce::AudioProcessor::BusesLayout mono;
    mono.inputBuses.add (juce::AudioChannelSet::mono());
    mono.outputBuses.add (juce::AudioChannelSet::mono());

    for (int quality = 0; quality <= 3; ++quality)
    {
        const Configure setup = [quality] (QuorProcessor& p)
        {
            setPlainValue (p, ParamIDs::quality, (float) quality);
            setPlainValue (p, ParamIDs::numBands, 3.0f);
            setPlainValue (p, ParamIDs::mix, 70.0f);
        };

        // The mono signal copied into both channels, so the stereo render's left output is the
        // reference for mono.
        auto stereo = testSignal (1, 2048);
        stereo.setSize (2, 2048, true);
        stereo.copyFrom (1, 0, stereo, 0, 0, 2048);
        const auto stereoOutput = render (setup, stereo);

        QuorProcessor processor;
        ASSERT_TRUE (processor.setBusesLayout (mono));
        setup (processor);
        processor.prepareToPlay (sampleRate, 512);
        auto monoOutput = testSignal (1, 2048);
        processInBlocks (processor, monoOutput, 512);

        // Exact equality at every quality setting: mono must take the same arithmetic as the left
        // channel of stereo.
        for (int k = 0; k < 2048; ++k)
            ASSERT_EQ (monoOutput.getSample (0, k), stereoOutput.getSample (0, k)) << "quality " << quality;

        // Only the last ring positions hold the final block; a mono ring holds the channel itself.
        EXPECT_EQ (processor.outputScope[2047].load(), monoOutput.getSample (0, 2047));
    }
}

TEST (Render, SoloingABandSilencesTheOthersAndIgnoresTheMix)
{
    const auto input = testSignal (2, 4096);
    // The master mix and the drive of the first and third bands vary between renders; while the
    // second band is soloed, none of them may change a sample.
    const auto soloSecond = [] (QuorProcessor& p, float mix, float otherDrive)
    {
        colourEveryBand (p);
        setPlainValue (p, ParamIDs::numBands, 2.0f);
        setBandSwitch (p, 1, "solo", true);
        setPlainValue (p, ParamIDs::mix, mix);
        setPlainValue (p, bandParamID (0, "drive"), otherDrive);
        setPlainValue (p, bandParamID (2, "drive"), otherDrive);
    };

    const auto soloed = render ([&] (QuorProcessor& p) { soloSecond (p, 0.0f, 0.0f); }, input);
    const auto otherwise = render ([&] (QuorProcessor& p) { soloSecond (p, 100.0f, 30.0f); }, input);
    const auto dry = render ([] (QuorProcessor& p) { setPlainValue (p, ParamIDs::mix, 0.0f); }, input);

    EXPECT_EQ (largestDifference (soloed, otherwise), 0.0f);
    // The soloed render must differ from a fully dry one, so solo does more than pass the input
    // through.
    EXPECT_GT (largestDifference (soloed, dry), 0.1f);
}

TEST (Render, SoloedAndBypassedBandsAddUpToTheBypassedSum)
{
    const auto input = testSignal (2, 4096);

    for (int numBands = 2; numBands <= numBandsMax; ++numBands)
    {
        const auto common = [numBands] (QuorProcessor& p)
        {
            colourEveryBand (p);
            // numBands stores the band count minus one.
            setPlainValue (p, ParamIDs::numBands, (float) (numBands - 1));
            setPlainValue (p, ParamIDs::quality, 2.0f);

            // Every band is bypassed, so the renders with one band soloed must add back up to the
            // render with none soloed.
            for (int b = 0; b < numBandsMax; ++b)
                setBandSwitch (p, b, "bypass", true);
        };

        const auto everyBand = render ([&] (QuorProcessor& p) { common (p); }, input);
        juce::AudioBuffer<float> sum (2, input.getNumSamples());
        sum.clear();

        for (int b = 0; b < numBands; ++b)
        {
            const auto single = render (
                [&] (QuorProcessor& p)
                {
                    common (p);
                    setBandSwitch (p, b, "solo", true);
                },
                input);

            for (int c = 0; c < 2; ++c)
                sum.addFrom (c, 0, single, c, 0, single.getNumSamples());
        }

        // A tolerance of 1e-5 allows for float rounding while summing up to four renders.
        EXPECT_LT (largestDifference (sum, everyBand), 1e-5f) << numBands << " bands";
    }
}

TEST (Render, TheSoloOfABandNotInUseHasNoEffect)
{
    const auto input = testSignal (2, 2048);
    const auto threeBands = [] (QuorProcessor& p)
    {
        colourEveryBand (p);
        setPlainValue (p, ParamIDs::numBands, 2.0f);
    };

    // numBands 2 means three bands in use, so band index 3 lies outside them.
    const auto plain = render (threeBands, input);
    const auto withSolo = render (
        [&] (QuorProcessor& p)
        {
            threeBands (p);
            setBandSwitch (p, 3, "solo", true);
        },
        input);

    EXPECT_EQ (largestDifference (plain, withSolo), 0.0f);
}

TEST (Render, BypassedBandsIgnoreTheirSettingsAndOnlyTheOutputGainScalesThem)
{
    const auto input = testSignal (2, 4096);
    // Bypassed bands must sound the same with or without colourEveryBand, and a 6 dB output gain
    // must scale the whole output by 10^0.3 ≈ 1.995.
    const auto bypassed = [] (QuorProcessor& p, bool coloured, float outGain)
    {
        if (coloured)
            colourEveryBand (p);

        setPlainValue (p, ParamIDs::numBands, 3.0f);
        setPlainValue (p, ParamIDs::outGain, outGain);

        for (int b = 0; b < numBandsMax; ++b)
            setBandSwitch (p, b, "bypass", true);
    };

    const auto plain = render ([&] (QuorProcessor& p) { bypassed (p, false, 0.0f); }, input);
    const auto coloured = render ([&] (QuorProcessor& p) { bypassed (p, true, 0.0f); }, input);
    const auto louder = render ([&] (QuorProcessor& p) { bypassed (p, false, 6.0f); }, input);

    EXPECT_EQ (largestDifference (plain, coloured), 0.0f);

    const auto gain = std::pow (10.0f, 0.3f);

    for (int c = 0; c < 2; ++c)
        for (int k = 0; k < input.getNumSamples(); ++k)
            ASSERT_NEAR (louder.getSample (c, k), gain * plain.getSample (c, k), 1e-5f);
}

TEST (Render, AutomaticGainIsExactlyOneWhileSwitchedOff)
{
    for (const auto on : { false, true })
    {
        QuorProcessor processor;
        // Four bands: with automatic gain off, every band's current and target must be exactly
        // 1.0; with it on, neither may be.
        setPlainValue (processor, ParamIDs::numBands, 3.0f);
        setPlainValue (processor, ParamIDs::autoGain, on ? 1.0f : 0.0f);
        prepareAndPlaySine (processor);

        for (const auto& band : Access::bandStates (processor))
        {
            EXPECT_EQ (band.autoGain.current == 1.0f, ! on);
            EXPECT_EQ (band.autoGain.target == 1.0f, ! on);
        }
    }
}

// One band at the base rate, worked out sample by sample: input gain; the curve with drive, automatic gain and
// band mix; the DC blocker; the tone tilt around the band's corner; the level; the blend with the dry path and the
// output gain. The middle sub-block ramps every control from the first settings to the second.
TEST (Render, OneBandFollowsTheChainSampleBySample)
{
    struct Settings
    {
        float inGain, outGain, mix, drive, tone, bandMix, level;
    };

    // The last two rows are equal, so the third block checks that the ramps have settled after the
    // second block's ramp.
    const Settings settings[] { { -3.0f, 2.0f, 80.0f, 12.0f, 40.0f, 60.0f, -4.0f },
                                { 1.0f, -2.0f, 50.0f, 20.0f, -30.0f, 90.0f, 2.0f },
                                { 1.0f, -2.0f, 50.0f, 20.0f, -30.0f, 90.0f, 2.0f } };
    constexpr int n = 64;

    QuorProcessor processor;
    setPlainValue (processor, ParamIDs::numBands, 0.0f);
    setPlainValue (processor, ParamIDs::quality, 0.0f);
    setPlainValue (processor, ParamIDs::autoGain, 1.0f);
    setPlainValue (processor, bandParamID (0, "style"), (float) tape);
    processor.prepareToPlay (sampleRate, n);

    // Three blocks of 64 samples, one for each row of settings.
    auto input = testSignal (2, n * (int) std::size (settings));

    for (int k = 0; k < input.getNumSamples(); ++k)
        input.setSample (0, k, input.getSample (0, k) + 0.1f); // a DC for the blocker to take out

    // The band spans 20 Hz to 20 kHz, so its tone corner lies at their geometric mean.
    const auto fs = (float) sampleRate;
    // At 48 kHz the pole is 1 - 18.849556/48000 ≈ 0.999607.
    const auto pole = 1.0f - 18.849556f / fs;
    // The corner is sqrt(20 × 20000) ≈ 632.5 Hz, giving a one-pole coefficient of 1 -
    // e^(-2π·632.5/48000) ≈ 0.0795.
    const auto toneCoefficient = 1.0f - std::exp (-6.2831855f * std::sqrt (20.0f * 20000.0f) / fs);

    // One ramp per control, each moving linearly from current to target across the block, as the
    // engine's ramps do.
    enum { inGain, outGain, masterMix, drive, autoGain, bandMix, toneLow, toneHigh, level, numRamps };
    std::array<float, numRamps> current {}, target {};
    // Filter memories per channel, carried across blocks just as the engine keeps its own.
    float previous[2] {}, blocked[2] {}, lowpass[2] {};
    auto largestError = 0.0f;

    for (size_t block = 0; block < std::size (settings); ++block)
    {
        const auto& s = settings[block];
        const std::pair<const char*, float> bandValues[] { { "drive", s.drive }, { "tone", s.tone },
                                                           { "mix", s.bandMix }, { "level", s.level } };
        setPlainValue (processor, ParamIDs::inGain, s.inGain);
        setPlainValue (processor, ParamIDs::outGain, s.outGain);
        setPlainValue (processor, ParamIDs::mix, s.mix);

        for (const auto& [word, value] : bandValues)
            setPlainValue (processor, bandParamID (0, word), value);

        const auto band = [&processor] (const char* word) { return plainValue (processor, bandParamID (0, word)); };
        const auto tilt = 0.01f * band ("tone");
        target = { decibelsToGain (plainValue (processor, ParamIDs::inGain)),
                   decibelsToGain (plainValue (processor, ParamIDs::outGain)),
                   0.01f * plainValue (processor, ParamIDs::mix),
                   decibelsToGain (band ("drive")),
                   measureAutoGain (tape, decibelsToGain (band ("drive"))),
                   0.01f * band ("mix"),
                   decibelsToGain (-6.0f * tilt),
                   decibelsToGain (6.0f * tilt),
                   decibelsToGain (band ("level")) };

        // The first block after prepareToPlay starts at its targets with no ramp, so the model
        // does the same.
        if (block == 0)
            current = target;

        // Wraps the input's own memory, so processing overwrites the input for this block;
        // blockInput keeps a copy first.
        juce::AudioBuffer<float> output (input.getArrayOfWritePointers(), 2, (int) block * n, n);
        juce::AudioBuffer<float> blockInput;
        blockInput.makeCopyOf (output);
        juce::MidiBuffer midi;
        processor.processBlock (output, midi);

        for (int c = 0; c < 2; ++c)
        {
            for (int k = 0; k < n; ++k)
            {
                std::array<float, numRamps> r {};

                for (size_t i = 0; i < numRamps; ++i)
                    r[i] = current[i] + (float) k * ((target[i] - current[i]) / (float) n);

                const auto x = blockInput.getSample (c, k) * r[inGain];
                // Drive feeds the curve, automatic gain scales the shaped signal, and the band mix
                // blends it with x, the signal after input gain only.
                const auto shaped = saturate (tape, x * r[drive]) * r[autoGain] * r[bandMix] + (1.0f - r[bandMix]) * x;
                // The DC blocker: a difference of successive samples fed into a leaky integrator
                // with the pole above.
                blocked[c] = pole * blocked[c] + (shaped - previous[c]);
                previous[c] = shaped;
                lowpass[c] += toneCoefficient * (blocked[c] - lowpass[c]);
                // The tone tilt: the lowpass part scaled by toneLow, the rest scaled by toneHigh,
                // then the band level.
                const auto wet = r[level] * (r[toneLow] * lowpass[c] + r[toneHigh] * (blocked[c] - lowpass[c]));
                // The master mix blends the wet band with x, and the output gain then scales the
                // blend.
                const auto expected = r[outGain] * (r[masterMix] * wet + (1.0f - r[masterMix]) * x);
                largestError = std::max (largestError, std::abs (output.getSample (c, k) - expected));
            }
        }

        // The next block ramps from where this one ended.
        current = target;
    }

    EXPECT_LT (largestError, 1e-5f);
}

// Bypass empties the band mix and flattens the tone but keeps drive and automatic gain moving; solo-muting wins
// over everything but leaves the other targets alone; a band both soloed and bypassed plays at unity.
TEST (Render, BandTargetsFollowBypassAndSolo)
{
    const auto mix = 0.01f * 70.0f;
    const auto tilt = 0.01f * 50.0f;
    // A tilt of 0.5 gives toneLow at -3 dB ≈ 0.708 and toneHigh at +3 dB ≈ 1.413; the level of -6
    // dB ≈ 0.501.
    const auto low = decibelsToGain (-6.0f * tilt), high = decibelsToGain (6.0f * tilt), level = decibelsToGain (-6.0f);

    struct TargetCase
    {
        bool bypassed, soloed, anySolo;
        float mix, toneLow, toneHigh, level;
    };

    // A band neither bypassed nor soloed plays as set. Bypass zeroes the mix and sets tone and
    // level to 1. Another band's solo mutes the level to 0 either way, and a band both soloed and
    // bypassed keeps its level at 1.
    const TargetCase cases[] {
        { false, false, false, mix, low, high, level }, { true, false, false, 0.0f, 1.0f, 1.0f, 1.0f },
        { false, false, true, mix, low, high, 0.0f },   { true, false, true, 0.0f, 1.0f, 1.0f, 0.0f },
        { false, true, true, mix, low, high, level },   { true, true, true, 0.0f, 1.0f, 1.0f, 1.0f },
    };

    for (const auto& targetCase : cases)
    {
        QuorProcessor processor;
        // Only the second band's raw values are set; setBandTargets is then called on its own for
        // that band, out of three.
        setRawValue (processor, bandParamID (1, "style"), (float) diode);
        setRawValue (processor, bandParamID (1, "drive"), 12.0f);
        setRawValue (processor, bandParamID (1, "tone"), 50.0f);
        setRawValue (processor, bandParamID (1, "mix"), 70.0f);
        setRawValue (processor, bandParamID (1, "level"), -6.0f);
        setRawValue (processor, bandParamID (1, "bypass"), targetCase.bypassed ? 1.0f : 0.0f);
        setRawValue (processor, bandParamID (1, "solo"), targetCase.soloed ? 1.0f : 0.0f);

        // Automatic gain is on, so its target must be the value measured for the diode style at 12
        // dB of drive, even while the band is bypassed.
        const auto settings = Access::setBandTargets (processor, 1, 3, targetCase.anySolo, true,
                                                      { 200.0f, 2000.0f, 8000.0f });
        const auto& band = Access::bandStates (processor)[1];
        const auto where = testing::Message() << "bypassed " << targetCase.bypassed << ", soloed "
                                              << targetCase.soloed << ", any solo " << targetCase.anySolo;

        EXPECT_EQ (settings.style, diode) << where;
        EXPECT_EQ (band.drive.target, decibelsToGain (12.0f)) << where;
        EXPECT_EQ (band.autoGain.target, measureAutoGain (diode, decibelsToGain (12.0f))) << where;
        EXPECT_EQ (band.mix.target, targetCase.mix) << where;
        EXPECT_EQ (band.toneLow.target, targetCase.toneLow) << where;
        EXPECT_EQ (band.toneHigh.target, targetCase.toneHigh) << where;
        EXPECT_EQ (band.level.target, targetCase.level) << where;
    }
}

// The tilt pivots at the geometric mean of the band's edges: 20 Hz below the lowest band, 20 kHz above the highest
// band in use, the crossovers elsewhere; never above 0.4 of the sample rate.
TEST (Render, ToneCornerSitsInTheMiddleOfEachBand)
{
    struct CornerCase
    {
        double sampleRate;
        int numBands, band;
        float corner;
    };

    // With three bands over crossovers of 100, 1600 and 2880 Hz, band 2 spans 100 to 1600 Hz,
    // giving sqrt(160000) = 400 Hz. At 8 kHz the cap of 0.4 × 8000 = 3200 Hz replaces band 4's
    // mean of about 7590 Hz.
    const CornerCase cases[] {
        { 48000.0, 1, 0, std::sqrt (20.0f * 20000.0f) }, { 48000.0, 3, 0, std::sqrt (20.0f * 100.0f) },
        { 48000.0, 3, 1, 400.0f },                       { 48000.0, 3, 2, std::sqrt (1600.0f * 20000.0f) },
        { 48000.0, 4, 2, std::sqrt (1600.0f * 2880.0f) }, { 48000.0, 4, 3, std::sqrt (2880.0f * 20000.0f) },
        { 8000.0, 4, 3, 3200.0f },                       { 8000.0, 2, 1, std::sqrt (100.0f * 20000.0f) },
    };

    for (const auto& cornerCase : cases)
    {
        QuorProcessor processor;
        // Writes the sample rate through the accessor's reference; no prepareToPlay is needed to
        // compute the targets.
        Access::currentSampleRate (processor) = cornerCase.sampleRate;
        const auto settings = Access::setBandTargets (processor, cornerCase.band, cornerCase.numBands, false, false,
                                                      { 100.0f, 1600.0f, 2880.0f });

        EXPECT_NEAR (settings.toneCoefficient,
                     1.0 - std::exp (-juce::MathConstants<double>::twoPi * cornerCase.corner / cornerCase.sampleRate),
                     1e-6)
            << cornerCase.sampleRate << " Hz, band " << cornerCase.band + 1 << " of " << cornerCase.numBands;
    }
}

TEST (Render, ABandComingIntoUseRampsUpFromItsKeptValues)
{
    QuorProcessor processor;
    setPlainValue (processor, ParamIDs::numBands, 2.0f);
    setPlainValue (processor, ParamIDs::quality, 0.0f);
    processor.prepareToPlay (sampleRate, 64);

    juce::AudioBuffer<float> block (2, 64);
    juce::MidiBuffer midi;

    for (int b = 0; b < 8; ++b)
    {
        // Eight blocks with three bands leave the fourth band's level at 0, its value while it is
        // out of use.
        fillSine (block, 14000.0f, sampleRate, 0.5f, b * 64);
        processor.processBlock (block, midi);
    }

    EXPECT_EQ (Access::bandStates (processor)[3].level.current, 0.0f);

    // Four bands now: the first four samples staying below 0.1 and the last 16 rising above 0.2
    // show the output following the fourth band's level ramp instead of jumping in.
    setPlainValue (processor, ParamIDs::numBands, 3.0f);
    fillSine (block, 14000.0f, sampleRate, 0.5f, 8 * 64);
    processor.processBlock (block, midi);

    EXPECT_EQ (Access::activeNumBands (processor), 4);
    EXPECT_LT (block.getMagnitude (0, 0, 4), 0.1f);
    EXPECT_GT (block.getMagnitude (0, 48, 16), 0.2f);
}

TEST (Render, NonFiniteParameterValuesLeaveTheOutputFiniteAndTheEngineRecovers)
{
    QuorProcessor processor;
    processor.prepareToPlay (sampleRate, 512);
    juce::MidiBuffer midi;

    // NaN, +inf and -inf are each pushed into the normalised value of every listed float and
    // choice parameter.
    const auto nan = std::numeric_limits<float>::quiet_NaN();
    const auto inf = std::numeric_limits<float>::infinity();
    const juce::String floatIDs[] { ParamIDs::inGain,         ParamIDs::outGain,        ParamIDs::mix,
                                    crossoverParamID (0),     crossoverParamID (1),     crossoverParamID (2),
                                    bandParamID (0, "drive"), bandParamID (1, "tone"),  bandParamID (2, "mix"),
                                    bandParamID (3, "level"), bandParamID (1, "drive"), bandParamID (0, "level") };
    const juce::String choiceIDs[] { ParamIDs::numBands, ParamIDs::quality, bandParamID (0, "style") };

    for (const auto value : { nan, inf, -inf })
    {
        for (const auto& id : floatIDs)
            setNormalisedValue (processor, id, value);

        for (const auto& id : choiceIDs)
            setNormalisedValue (processor, id, value);

        // A NaN arrives as it is; the framework limits infinities to the ends of the range.
        ASSERT_EQ (std::isnan (plainValue (processor, ParamIDs::inGain)), std::isnan (value));

        auto buffer = testSignal (2, 2048);
        processInBlocks (processor, buffer, 512);
        EXPECT_TRUE (allFinite (buffer)) << value;
    }

    // Only the float parameters go back to their defaults; numBands is set explicitly below, and
    // the other choices keep what the bad values left them.
    for (const auto& id : floatIDs)
    {
        auto* parameter = processor.parameterStore.getParameter (id);
        parameter->setValueNotifyingHost (parameter->getDefaultValue());
    }

    setPlainValue (processor, ParamIDs::numBands, 3.0f);
    auto buffer = testSignal (2, 2048);
    processInBlocks (processor, buffer, 512);
    EXPECT_TRUE (allFinite (buffer));
    // A real signal in the second half shows the engine recovered, since silent output would also
    // be finite.
    EXPECT_GT (buffer.getMagnitude (0, 1024, 1024), 0.1f);
}
