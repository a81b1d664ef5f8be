/*
 * Checks that the allocation counter sees each allocator it replaces, then uses it to show that
 * QuorProcessor::processBlock allocates nothing. Each block runs under its own fresh counter.
 * Filling the signal and changing parameters between blocks are therefore not counted; only the
 * processBlock call is. The real-time tests sweep channel count, band count and quality. They also
 * change parameters on every block and feed a block longer than the prepared size.
 */
#include "AllocationCounter.h"
#include "EngineTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
void* volatile keepAlive = nullptr; // stops the compiler from leaving out an allocation that is never used

// Being over-aligned, this type is allocated through the align_val_t forms of operator new, so the
// aligned path is exercised.
struct alignas (64) AlignedBlock
{
    float samples[16];
};

// Makes the allocations before, under and after an armed counter; only those under it may count.
long allocationsCountedWhileArmed (const std::function<void()>& allocate)
{
    // The calls before and after the counter's life must not reach its result. Getting exactly the
    // expected number shows that counting is off outside the counter's lifetime.
    allocate();
    long counted = 0;

    {
        const AllocationCounter counter;
        allocate();
        counted = counter.allocations();
    }

    allocate();
    return counted;
}

// Processes host blocks of a sine under an armed counter and returns the allocations they made.
long allocationsWhileProcessing (QuorProcessor& processor, juce::AudioBuffer<float>& buffer, int numBlocks,
                                 const std::function<void (int block)>& betweenBlocks = {})
{
    juce::MidiBuffer midi;
    long allocations = 0;

    for (int block = 0; block < numBlocks; ++block)
    {
        if (betweenBlocks)
            betweenBlocks (block);

        // The last argument advances by one block length per block: 0, then 512, then 1024 for
        // 512-sample blocks.
        fillSine (buffer, 300.0f, 48000.0, 0.8f, block * buffer.getNumSamples());
        // The counter is made after the buffer is filled, so its count covers processBlock alone.
        const AllocationCounter counter;
        processor.processBlock (buffer, midi);
        allocations += counter.allocations();
    }

    return allocations;
}
} // namespace

// Every allocator must count: the operator new behind standard containers and the malloc, calloc and realloc
// behind JUCE's buffers, with or without a sanitizer owning them.
TEST (AllocationCounter, CountsOperatorNewOnlyWhileArmed)
{
    const auto counted = allocationsCountedWhileArmed (
        []
        {
            std::vector<int> numbers (16);
            keepAlive = numbers.data();
            const auto aligned = std::make_unique<AlignedBlock>();
            keepAlive = aligned.get();
        });
    // The count is two: the vector's storage through plain operator new, and the over-aligned
    // block through the aligned form.
    EXPECT_EQ (counted, 2);

    const AllocationCounter idle;
    EXPECT_EQ (idle.allocations(), 0);
}

TEST (AllocationCounter, CountsMallocCallocAndReallocOnlyWhileArmed)
{
    if (! AllocationCounter::countsMalloc())
        GTEST_SKIP() << "This C runtime's malloc cannot be replaced, so the allocations of JUCE's HeapBlock are not "
                        "counted here: on this platform the real-time tests prove only that processing calls no "
                        "operator new. The Linux run proves that it calls no malloc, calloc or realloc either.";

    const auto counted = allocationsCountedWhileArmed (
        []
        {
            juce::HeapBlock<float> block (32);
            keepAlive = block.get();
            juce::HeapBlock<float> cleared (32, true);
            keepAlive = cleared.get();
            cleared.realloc (4096);
            keepAlive = cleared.get();
        });
    // The count is three: malloc for the first HeapBlock, calloc for the zero-filled one, and
    // realloc for the resize.
    EXPECT_EQ (counted, 3);
}

TEST (RealTimeSafety, ProcessBlockAllocatesNothingForAnyBandCountQualityOrLayout)
{
    juce::AudioProcessor::BusesLayout mono;
    mono.inputBuses.add (juce::AudioChannelSet::mono());
    mono.outputBuses.add (juce::AudioChannelSet::mono());

    for (const auto numChannels : { 1, 2 })
    {
        for (int numBands = 1; numBands <= numBandsMax; ++numBands)
        {
            for (int quality = 0; quality <= 3; ++quality)
            {
                QuorProcessor processor;

                if (numChannels == 1)
                {
                    // Only the one-channel runs set a layout; the two-channel runs keep the
                    // processor's default.
                    ASSERT_TRUE (processor.setBusesLayout (mono));
                }

                // The band-count parameter is a zero-based choice, so one band is choice 0.
                setPlainValue (processor, ParamIDs::numBands, (float) (numBands - 1));
                setPlainValue (processor, ParamIDs::quality, (float) quality);
                // Quality 2 also solos band 2, so the solo path is covered within the sweep.
                setPlainValue (processor, bandParamID (1, "solo"), quality == 2 ? 1.0f : 0.0f);
                // Parameters are set before prepareToPlay, so the prepared state already matches
                // them. The next test changes them during play.
                processor.prepareToPlay (48000.0, 512);

                juce::AudioBuffer<float> buffer (numChannels, 512);
                EXPECT_EQ (allocationsWhileProcessing (processor, buffer, 4), 0)
                    << numChannels << " channels, " << numBands << " bands, quality " << quality;
            }
        }
    }
}

TEST (RealTimeSafety, ChangesWhilePlayingAllocateNothing)
{
    QuorProcessor processor;
    processor.prepareToPlay (48000.0, 256);
    juce::AudioBuffer<float> buffer (2, 256);

    // Every block moves quality, band count and automatic gain, reporting a new latency each time quality moves.
    const auto changes = [&processor] (int block)
    {
        // On each block, quality cycles through 0 to 3 and auto gain toggles. The band-count
        // choice steps every four blocks and input gain walks from -3 to 3. Each band's bypass
        // flips every two blocks.
        setPlainValue (processor, ParamIDs::quality, (float) (block % 4));
        setPlainValue (processor, ParamIDs::numBands, (float) ((block / 4) % 4));
        setPlainValue (processor, ParamIDs::autoGain, (float) (block % 2));
        setPlainValue (processor, ParamIDs::inGain, (float) (block % 7) - 3.0f);
        setPlainValue (processor, bandParamID (block % 4, "bypass"), (float) ((block / 2) % 2));
    };

    // Over 32 blocks, every band-count choice meets all four qualities twice: blocks 0 to 15 cover
    // the 16 pairs, and blocks 16 to 31 repeat them.
    EXPECT_EQ (allocationsWhileProcessing (processor, buffer, 32, changes), 0);

    // 1000 samples is more than the 256 the processor was prepared for.
    juce::AudioBuffer<float> larger (2, 1000);
    EXPECT_EQ (allocationsWhileProcessing (processor, larger, 2), 0) << "a block above the prepared size";
}
