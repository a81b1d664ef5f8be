#include "AllocationCounter.h"
#include "ModulationFixture.h"

#include <vector>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr int subBlock = 64;
constexpr float toneHz = 750.0f; // exactly one cycle per sub-block, so a steady tone has the same RMS in each

// A host transport that plays from the start at a fixed tempo; each block moves it on.
class PlayingHost : public juce::AudioPlayHead
{
public:
    explicit PlayingHost (double bpmToUse) : bpm (bpmToUse) {}

    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setBpm (bpm);
        info.setIsPlaying (true);
        info.setTimeInSamples (samplePosition);
        info.setPpqPosition ((double) samplePosition / sampleRate * bpm / 60.0);
        return info;
    }

    double bpm;
    int64_t samplePosition = 0;
};

// One band, no oversampling and no automatic gain, so the band's drive is heard as it is.
void prepareSingleBand (QuorProcessor& processor, PlayingHost& host)
{
    processor.setPlayHead (&host);
    processor.prepareToPlay (sampleRate, blockSize);
    setPlainValue (processor, ParamIDs::numBands, 0.0f);
    setPlainValue (processor, ParamIDs::quality, 0.0f);
    setPlainValue (processor, ParamIDs::autoGain, 0.0f);
}

// Plays blocks of the tone at the given amplitudes and gives the RMS of channel 0 in each sub-block.
std::vector<float> playTone (QuorProcessor& processor, PlayingHost& host, const std::vector<float>& amplitudes)
{
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    std::vector<float> levels;

    for (const auto amplitude : amplitudes)
    {
        fillSine (buffer, toneHz, sampleRate, amplitude, (int) host.samplePosition);
        processor.processBlock (buffer, midi);
        host.samplePosition += blockSize;

        for (int start = 0; start < blockSize; start += subBlock)
            levels.push_back (buffer.getRMSLevel (0, start, subBlock));
    }

    return levels;
}

std::vector<float> steady (int numBlocks, float amplitude)
{
    return std::vector<float> ((size_t) numBlocks, amplitude);
}

float largest (const std::vector<float>& values, size_t from, size_t to)
{
    return *std::max_element (values.begin() + (std::ptrdiff_t) from, values.begin() + (std::ptrdiff_t) to);
}
} // namespace

// A square LFO synced to the host moves band 1's drive; the output level repeats with the division's period at
// the host's tempo and differs half a period later.
TEST (ModulationRender, SyncedLfoOnDriveRepeatsWithItsDivision)
{
    struct Case
    {
        double bpm;
        int division;
        size_t periodInSubBlocks;
    };

    const Case cases[] { { 120.0, quarter, 375 }, { 150.0, quarter, 300 }, { 90.0, eighth, 250 },
                         { 120.0, half, 750 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::to_string (c.bpm) + " bpm, " + lfoDivisionNames[c.division]);
        QuorProcessor processor;
        PlayingHost host (c.bpm);
        prepareSingleBand (processor, host);
        setPlainValue (processor, bandParamID (0, "drive"), 12.0f);
        setPlainValue (processor, lfoParamID (0, "shape"), (float) lfoSquare);
        setPlainValue (processor, lfoParamID (0, "sync"), 1.0f);
        setPlainValue (processor, lfoParamID (0, "division"), (float) c.division);
        setModSlot (processor, 0, modSourceLfo1, ModTarget::band (0, ModTarget::drive), 30.0f);

        const auto period = c.periodInSubBlocks;
        const auto numBlocks = (int) (3 * period * subBlock / blockSize) + 1;
        const auto levels = playTone (processor, host, steady (numBlocks, 0.25f));
        const auto loudest = largest (levels, period, 2 * period);
        auto largestRepeatError = 0.0f;
        auto largestHalfPeriodChange = 0.0f;

        for (auto k = period; k < 2 * period; ++k)
        {
            largestRepeatError = std::max (largestRepeatError, std::abs (levels[k + period] - levels[k]));
            largestHalfPeriodChange = std::max (largestHalfPeriodChange, std::abs (levels[k + period / 2] - levels[k]));
        }

        EXPECT_LT (largestRepeatError, 1.0e-3f * loudest);
        EXPECT_GT (largestHalfPeriodChange, 0.1f * loudest);
    }
}

// Follower 1 on the input raises the output gain by up to 12 dB above a -20 dB threshold; a second processor
// without the slot is the reference.
TEST (ModulationRender, FollowerRaisesItsTargetOnlyAboveTheThreshold)
{
    PlayingHost host (120.0), referenceHost (120.0);
    QuorProcessor modulated, reference;
    prepareSingleBand (modulated, host);
    prepareSingleBand (reference, referenceHost);
    setPlainValue (modulated, envParamID (0, "threshold"), -20.0f);
    setModSlot (modulated, 0, modSourceEnv1, ModTarget::outputGain, 25.0f);

    constexpr int quiet = 94, loud = 94; // about a second each
    std::vector<float> amplitudes = steady (quiet, 0.05f); // -26 dBFS
    const auto loudPart = steady (loud, 0.5f);              // -6 dBFS
    amplitudes.insert (amplitudes.end(), loudPart.begin(), loudPart.end());
    const auto quietAgain = steady (quiet, 0.05f);
    amplitudes.insert (amplitudes.end(), quietAgain.begin(), quietAgain.end());

    const auto levels = playTone (modulated, host, amplitudes);
    const auto referenceLevels = playTone (reference, referenceHost, amplitudes);
    const auto perBlock = (size_t) (blockSize / subBlock);
    const auto ratio = [&] (size_t k) { return levels[k] / referenceLevels[k]; };

    for (size_t k = 8; k < quiet * perBlock; ++k)
        ASSERT_NEAR (ratio (k), 1.0f, 1.0e-3f) << "quiet sub-block " << k;

    // -6 dBFS is 14 dB above the threshold: output gain up by 14 / 24 x 12 dB.
    const auto raised = std::pow (10.0f, 0.05f * 14.0f / 24.0f * 12.0f);

    for (auto k = (quiet + 20) * perBlock; k < (quiet + loud) * perBlock; ++k)
        ASSERT_NEAR (ratio (k), raised, 0.02f * raised) << "loud sub-block " << k;

    for (auto k = (quiet + loud + 40) * perBlock; k < levels.size(); ++k)
        ASSERT_NEAR (ratio (k), 1.0f, 1.0e-3f) << "quiet again, sub-block " << k;
}

// Two bands split at 1 kHz; a 700 Hz tone lies in band 1 until an LFO holding at +1 moves crossover 1 down to
// about 178 Hz, which puts the tone in band 2. Each band is heard alone through its solo switch, unshaped.
TEST (ModulationRender, ModulatingCrossover1MovesEnergyBetweenBands)
{
    const auto bandLevel = [] (int soloBand, float amountPercent)
    {
        QuorProcessor processor;
        PlayingHost host (120.0);
        prepareSingleBand (processor, host);
        setPlainValue (processor, ParamIDs::numBands, 1.0f);
        setPlainValue (processor, crossoverParamID (0), 1000.0f);

        for (int b = 0; b < 2; ++b)
            setPlainValue (processor, bandParamID (b, "mix"), 0.0f);

        setPlainValue (processor, bandParamID (soloBand, "solo"), 1.0f);
        setPlainValue (processor, lfoParamID (0, "shape"), (float) lfoSquare);
        setPlainValue (processor, lfoParamID (0, "rate"), 0.02f);
        setModSlot (processor, 0, modSourceLfo1, ModTarget::crossover (0), amountPercent);

        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        auto level = 0.0f;

        for (int i = 0; i < 40; ++i)
        {
            fillSine (buffer, 700.0f, sampleRate, 0.5f, i * blockSize);
            processor.processBlock (buffer, midi);
            level = buffer.getRMSLevel (0, 0, blockSize);
        }

        return level;
    };

    const auto toneRms = 0.5f / std::sqrt (2.0f);

    EXPECT_GT (bandLevel (0, 0.0f), 0.7f * toneRms);
    EXPECT_LT (bandLevel (1, 0.0f), 0.3f * toneRms);
    EXPECT_LT (bandLevel (0, -25.0f), 0.05f * toneRms);
    EXPECT_GT (bandLevel (1, -25.0f), 0.9f * toneRms);
}

// Modulation runs before the input stage: the input follower hears the sub-block before the input gain, and the
// sub-block's own targets already carry the offsets it produced.
TEST (ModulationRender, ASubBlockIsModulatedByItsOwnInputBeforeTheInputGain)
{
    QuorProcessor processor;
    PlayingHost host (120.0);
    prepareSingleBand (processor, host);
    setPlainValue (processor, ParamIDs::inGain, 12.0f);
    setPlainValue (processor, envParamID (0, "attack"), 0.1f);
    setPlainValue (processor, envParamID (0, "threshold"), -30.0f);
    setModSlot (processor, 0, modSourceEnv1, ModTarget::outputGain, 25.0f);

    constexpr float inputLevel = 0.0625f; // -24 dBFS before the gain, -12 dBFS after it
    juce::AudioBuffer<float> buffer (2, subBlock);

    for (int c = 0; c < 2; ++c)
        juce::FloatVectorOperations::fill (buffer.getWritePointer (c), inputLevel, subBlock);

    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi);

    EXPECT_NEAR (QuorProcessorTestAccess::envelopeLevels (processor)[0], inputLevel, 1.0e-5f);
    EXPECT_NEAR (processor.envelopeValues[0].load(), (20.0f * std::log10 (inputLevel) + 30.0f) / 24.0f, 1.0e-4f);

    const auto modulatedDb = processor.getModulatedValue (ModTarget::outputGain, ParamIDs::outGain);
    EXPECT_GT (modulatedDb, 2.0f);
    EXPECT_NEAR (QuorProcessorTestAccess::outputGain (processor).current, std::pow (10.0f, 0.05f * modulatedDb),
                 1.0e-4f);
}

// Every slot in use, every source moving (random draws, a synced LFO on a playing host, a band follower) and
// targets in the bands, the crossovers and the master section: the audio thread still allocates nothing.
TEST (ModulationRender, AllEightSlotsActiveAllocateNothing)
{
    constexpr int targets[numModSlots] { ModTarget::band (0, ModTarget::drive), ModTarget::band (1, ModTarget::tone),
                                         ModTarget::band (2, ModTarget::mix),   ModTarget::band (3, ModTarget::level),
                                         ModTarget::crossover (0),              ModTarget::crossover (1),
                                         ModTarget::crossover (2),              ModTarget::outputGain };

    for (int quality = 0; quality <= 3; ++quality)
    {
        SCOPED_TRACE ("quality " + std::to_string (quality));
        QuorProcessor processor;
        PlayingHost host (132.0);
        processor.setPlayHead (&host);
        processor.prepareToPlay (sampleRate, blockSize);
        setPlainValue (processor, ParamIDs::numBands, 3.0f);
        setPlainValue (processor, ParamIDs::quality, (float) quality);
        setPlainValue (processor, lfoParamID (0, "shape"), (float) lfoRandom);
        setPlainValue (processor, lfoParamID (0, "rate"), 20.0f);
        setPlainValue (processor, lfoParamID (1, "shape"), (float) lfoDrift);
        setPlainValue (processor, lfoParamID (1, "sync"), 1.0f);
        setPlainValue (processor, lfoParamID (1, "division"), (float) sixteenth);
        setPlainValue (processor, envParamID (1, "source"), (float) envFromBand3);

        for (int slot = 0; slot < numModSlots; ++slot)
            setModSlot (processor, slot, modSourceLfo1 + slot % 4, targets[slot], slot % 2 == 0 ? 40.0f : -40.0f);

        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        long allocations = 0;

        for (int block = 0; block < 24; ++block) // a quarter of a second: five cycles of each LFO
        {
            fillSine (buffer, 300.0f, sampleRate, 0.8f, block * blockSize);
            const AllocationCounter counter;
            processor.processBlock (buffer, midi);
            allocations += counter.allocations();
            host.samplePosition += blockSize;
        }

        EXPECT_EQ (allocations, 0);

        for (const auto target : targets)
            EXPECT_GE (processor.modulatedPositions[(size_t) target].load(), 0.0f) << modTargetName (target);
    }
}
