#include "EngineTestSupport.h"
#include "StateBlocks.h"
#include "core/FactoryPresets.h"
#include "editor/QuorEditor.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

// The host's two threads at work on one processor at once, as in a session: the audio thread renders while the
// message thread moves parameters, loads presets, saves and restores the state and polls the display data. Under
// ThreadSanitizer every shared access between the two is checked; in any build the results are.

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 256;

// A host's audio thread: renders blocks of a sine under the framework's callback lock until it is stopped.
class AudioThread
{
public:
    explicit AudioThread (QuorProcessor& processorToPlay) : processor (processorToPlay), thread ([this] { run(); }) {}

    ~AudioThread() { stop(); }

    void stop()
    {
        running.store (false, std::memory_order_relaxed);

        if (thread.joinable())
            thread.join();
    }

    // Waits until the audio thread has rendered more blocks, so that what the caller did meanwhile overlapped them.
    bool waitForBlocks (long count) const
    {
        const auto target = blocksRendered.load (std::memory_order_relaxed) + count;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (30);

        while (blocksRendered.load (std::memory_order_relaxed) < target)
        {
            if (std::chrono::steady_clock::now() > deadline)
                return false;

            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        }

        return true;
    }

    bool outputStayedFinite() const { return outputFinite.load (std::memory_order_relaxed); }

private:
    void run()
    {
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;

        for (int block = 0; running.load (std::memory_order_relaxed); ++block)
        {
            fillSine (buffer, 220.0f, sampleRate, 0.8f, block * blockSize);

            {
                const juce::ScopedLock lock (processor.getCallbackLock());
                processor.processBlock (buffer, midi);
            }

            if (! allFinite (buffer))
                outputFinite.store (false, std::memory_order_relaxed);

            blocksRendered.fetch_add (1, std::memory_order_relaxed);
        }
    }

    // The test's own flags are relaxed: ordering through them would hide from ThreadSanitizer a race between the
    // processor's two sides. Joining the thread orders everything before the final checks.
    QuorProcessor& processor;
    std::atomic<bool> running { true };
    std::atomic<bool> outputFinite { true };
    std::atomic<long> blocksRendered { 0 };
    std::thread thread; // last, so it starts once everything it uses exists

    JUCE_DECLARE_NON_COPYABLE (AudioThread)
};

// Moves every parameter through its parameter object inside a gesture, as a control or a host's automation does.
void moveEveryParameterInGestures (QuorProcessor& processor, int round)
{
    for (auto* parameter : processor.getParameters())
    {
        const auto normalised =
            std::fmod (0.13f * (float) round + 0.29f * (float) parameter->getParameterIndex(), 1.0f);
        parameter->beginChangeGesture();
        parameter->setValueNotifyingHost (normalised);
        parameter->endChangeGesture();
    }
}

void expectInRange (float value, float low, float high, const char* what)
{
    EXPECT_TRUE (value >= low && value <= high) << what << " = " << value;
}

// Reads the display data the way the editor's refresh does: peaks taken by exchange, the rings copied oldest first
// from the index read with acquire order, the modulated positions and values, the LFO and envelope values.
void readDisplayDataAsTheEditorDoes (QuorProcessor& processor)
{
    EXPECT_TRUE (std::isfinite (processor.inputPeak.exchange (0.0f)));
    EXPECT_TRUE (std::isfinite (processor.outputPeak.exchange (0.0f)));

    const auto index = processor.scopeWriteIndex.load (std::memory_order_acquire);
    float ringSum = 0.0f;

    for (int j = 0; j < QuorProcessor::scopeSize; ++j)
    {
        const auto slot = (size_t) ((index + j) & (QuorProcessor::scopeSize - 1));
        ringSum += std::abs (processor.inputScope[slot].load (std::memory_order_relaxed)) +
                   std::abs (processor.outputScope[slot].load (std::memory_order_relaxed));
    }

    EXPECT_TRUE (std::isfinite (ringSum));

    const auto& targetParameters = QuorProcessorTestAccess::modTargetParameters (processor);

    for (int target = ModTarget::firstBand; target < ModTarget::count; ++target)
    {
        const auto position = processor.modulatedPositions[(size_t) target].load();
        EXPECT_TRUE (position == -1.0f || (position >= 0.0f && position <= 1.0f)) << target << ": " << position;

        const auto* parameter = targetParameters[(size_t) target];
        const auto& range = parameter->getNormalisableRange();
        expectInRange (processor.getModulatedValue (target, parameter->paramID), range.start, range.end, "value");
    }

    for (int i = 0; i < numLfos; ++i)
    {
        expectInRange (processor.lfoValues[(size_t) i].load(), -1.0f, 1.0f, "LFO value");
        expectInRange (processor.lfoPhases[(size_t) i].load(), 0.0f, 1.0f, "LFO phase");
    }

    for (int i = 0; i < numEnvelopes; ++i)
        expectInRange (processor.envelopeValues[(size_t) i].load(), 0.0f, 1.0f, "envelope value");
}

// A block that differs from every factory preset: preset 17 recorded, then every parameter moved.
std::vector<uint8_t> makeFinalBlock()
{
    QuorProcessor source;
    source.loadPreset (17);
    StateBlocks::changeEveryParameter (source, 0.61f);
    return StateBlocks::save (source);
}
} // namespace

TEST (Concurrency, TheMessageThreadWorksOnTheProcessorWhileTheAudioThreadRenders)
{
    QuorProcessor processor;
    processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor.prepareToPlay (sampleRate, blockSize);
    const std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());
    auto* window = dynamic_cast<QuorEditor*> (editor.get());
    ASSERT_NE (window, nullptr);

    const auto contrastingBlock = StateBlocks::save (processor);
    const auto finalBlock = makeFinalBlock();
    const auto numPresets = (int) getFactoryPresets().size();

    AudioThread audio (processor);

    for (int round = 0; round < numPresets; ++round)
    {
        ASSERT_TRUE (audio.waitForBlocks (1)) << "the audio thread stalled";

        moveEveryParameterInGestures (processor, round);
        processor.loadPreset (round);
        readDisplayDataAsTheEditorDoes (processor);

        const auto saved = StateBlocks::save (processor);
        StateBlocks::restore (processor, contrastingBlock);
        StateBlocks::restore (processor, saved);
        EXPECT_EQ (processor.getCurrentPresetIndex(), round);

        window->timerCallback(); // the editor's refresh tick, as its timer runs it
        readDisplayDataAsTheEditorDoes (processor);
    }

    StateBlocks::restore (processor, finalBlock);
    ASSERT_TRUE (audio.waitForBlocks (4));
    window->timerCallback(); // the editor's refresh tick, as its timer runs it
    readDisplayDataAsTheEditorDoes (processor);
    audio.stop();

    EXPECT_TRUE (audio.outputStayedFinite());

    QuorProcessor reference;
    StateBlocks::restore (reference, finalBlock);
    EXPECT_EQ (StateBlocks::plainValues (processor), StateBlocks::plainValues (reference));
    EXPECT_EQ (processor.getCurrentPresetIndex(), 17);
    EXPECT_EQ (StateBlocks::treeText (processor), StateBlocks::treeText (reference));
}
