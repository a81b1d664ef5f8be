#include "EngineTestSupport.h"
#include "engine/DisplayData.h"

#include <gtest/gtest.h>

#include <set>
#include <thread>
#include <vector>

namespace
{
constexpr int ringSize = QuorProcessor::scopeSize;

// Plays a block whose sample n (counted from firstSample) is marker (n); input gain 0 dB keeps it in the input ring.
void playMarkedBlock (QuorProcessor& processor, int numChannels, int numSamples, int firstSample)
{
    juce::AudioBuffer<float> block (numChannels, numSamples);

    for (int c = 0; c < numChannels; ++c)
        for (int k = 0; k < numSamples; ++k)
            block.setSample (c, k, (float) (firstSample + k + 1) * 1e-4f);

    juce::MidiBuffer midi;
    processor.processBlock (block, midi);
}

float marker (int sampleNumber) { return (float) (sampleNumber + 1) * 1e-4f; }

void playConstant (QuorProcessor& processor, float left, float right, int numSamples = 64)
{
    juce::AudioBuffer<float> block (2, numSamples);
    juce::FloatVectorOperations::fill (block.getWritePointer (0), left, numSamples);
    juce::FloatVectorOperations::fill (block.getWritePointer (1), right, numSamples);
    juce::MidiBuffer midi;
    processor.processBlock (block, midi);
}
} // namespace

TEST (DisplayData, ANewProcessorPublishesZerosAndNoModulation)
{
    QuorProcessor processor;
    EXPECT_EQ (processor.inputPeak.load(), 0.0f);
    EXPECT_EQ (processor.outputPeak.load(), 0.0f);
    EXPECT_EQ (processor.scopeWriteIndex.load(), 0);

    for (int i = 0; i < 2; ++i)
    {
        EXPECT_EQ (processor.lfoValues[(size_t) i].load(), 0.0f);
        EXPECT_EQ (processor.lfoPhases[(size_t) i].load(), 0.0f);
        EXPECT_EQ (processor.envelopeValues[(size_t) i].load(), 0.0f);
    }

    for (const auto& position : processor.modulatedPositions)
        EXPECT_EQ (position.load(), -1.0f);

    for (int j = 0; j < ringSize; ++j)
        ASSERT_TRUE (processor.inputScope[(size_t) j].load() == 0.0f && processor.outputScope[(size_t) j].load() == 0.0f);
}

TEST (DisplayData, OneSubBlockFillsTheFirst64RingSlots)
{
    QuorProcessor processor;
    processor.prepareToPlay (48000.0, 64);
    playMarkedBlock (processor, 2, 64, 0);

    EXPECT_EQ (processor.scopeWriteIndex.load(), 64);

    for (int j = 0; j < ringSize; ++j)
    {
        ASSERT_EQ (processor.inputScope[(size_t) j].load(), j < 64 ? marker (j) : 0.0f) << j;
        ASSERT_EQ (processor.outputScope[(size_t) j].load() != 0.0f, j < 64) << j;
    }
}

TEST (DisplayData, TheIndexPointsAtTheOldestOfTheLast4096Samples)
{
    QuorProcessor processor;
    processor.prepareToPlay (48000.0, 512);

    for (int start = 0; start < ringSize + 10; start += 512)
        playMarkedBlock (processor, 1, std::min (512, ringSize + 10 - start), start);

    const auto index = processor.scopeWriteIndex.load();
    EXPECT_EQ (index, 4106);
    EXPECT_EQ (processor.inputScope[(size_t) (index & (ringSize - 1))].load(), marker (10));

    // Read oldest first from the index, the copy is the last 4096 samples in order.
    for (int j = 0; j < ringSize; ++j)
        ASSERT_EQ (processor.inputScope[(size_t) ((index + j) & (ringSize - 1))].load(), marker (10 + j)) << j;
}

TEST (DisplayData, TheIndexWrapsAt30BitsWithTheRingRunningOn)
{
    QuorProcessor processor;
    processor.prepareToPlay (48000.0, 64);
    constexpr int nearWrap = 0x3FFFFFF0;
    processor.scopeWriteIndex = nearWrap;
    playMarkedBlock (processor, 2, 64, 0);

    EXPECT_EQ (processor.scopeWriteIndex.load(), 0x30);

    for (int k = 0; k < 64; ++k)
        EXPECT_EQ (processor.inputScope[(size_t) ((nearWrap + k) & (ringSize - 1))].load(), marker (k)) << k;
}

TEST (DisplayData, RingsHoldTheChannelMeanWhilePeaksHoldTheLevel)
{
    QuorProcessor processor;
    setPlainValue (processor, ParamIDs::mix, 0.0f);
    setPlainValue (processor, ParamIDs::numBands, 0.0f);
    processor.prepareToPlay (48000.0, 64);
    playConstant (processor, 0.5f, -0.5f);

    for (int k = 0; k < 64; ++k)
    {
        ASSERT_EQ (processor.inputScope[(size_t) k].load(), 0.0f);
        ASSERT_EQ (processor.outputScope[(size_t) k].load(), 0.0f);
    }

    EXPECT_EQ (processor.inputPeak.exchange (0.0f), 0.5f);
    EXPECT_GT (processor.outputPeak.exchange (0.0f), 0.0f);
}

TEST (DisplayData, PeaksAreTakenOnceAndNeverLost)
{
    QuorProcessor processor;
    processor.prepareToPlay (48000.0, 64);

    playConstant (processor, 2.0f, 0.0f);
    EXPECT_EQ (processor.inputPeak.exchange (0.0f), 2.0f);
    playConstant (processor, 0.0f, 0.0f);
    EXPECT_EQ (processor.inputPeak.exchange (0.0f), 0.0f);

    // Two sub-blocks before a tick keep the larger; the next tick gets only what came after.
    playConstant (processor, 0.3f, 0.0f);
    playConstant (processor, 0.5f, 0.0f);
    EXPECT_EQ (processor.inputPeak.exchange (0.0f), 0.5f);
    playConstant (processor, 0.3f, 0.0f);
    EXPECT_EQ (processor.inputPeak.exchange (0.0f), 0.3f);
}

// One thread raises a sequence of distinct peaks, rising and falling, while another keeps taking them. A raise
// that undid a take would hand the same peak out twice; the largest peak must come out exactly once.
TEST (DisplayData, ConcurrentTakesNeitherLoseNorRepeatAPeak)
{
    constexpr int maxRaises = 4000000; // every value stays an exact float
    constexpr int wantedTakes = 2000;
    std::atomic<float> peak { 0.0f };
    std::atomic<int> numTaken { 0 };
    std::atomic<bool> done { false };
    std::vector<float> taken;
    taken.reserve (maxRaises);

    std::thread editor (
        [&]
        {
            while (! done.load())
            {
                if (const auto value = peak.exchange (0.0f); value > 0.0f)
                {
                    taken.push_back (value);
                    ++numTaken;
                    // Hands the processor back, so on a single free core the writer need not wait out a time slice.
                    std::this_thread::yield();
                }
            }
        });

    // A round of raises starts only once the editor has taken a peak since the last round began, so takes come
    // between the raises however a busy machine schedules the two threads. Rounds end before the values run out.
    constexpr int raisesPerRound = 1024;
    static_assert (wantedTakes * raisesPerRound < maxRaises);

    for (int i = 1; numTaken.load() < wantedTakes;)
    {
        const auto takenBefore = numTaken.load();

        for (const auto roundEnd = i + raisesPerRound; i < roundEnd; ++i)
            raisePeak (peak, (float) (i % 2 == 0 ? i : 2 * maxRaises - i));

        while (numTaken.load() == takenBefore)
            std::this_thread::yield();
    }

    done = true;
    editor.join();

    if (const auto value = peak.exchange (0.0f); value > 0.0f)
        taken.push_back (value);

    const std::set<float> unique (taken.begin(), taken.end());
    EXPECT_EQ (unique.size(), taken.size());
    EXPECT_EQ (*unique.rbegin(), (float) (2 * maxRaises - 1));
    EXPECT_GT (taken.size(), 1u);
}
