// The editor's cost on the message thread: one refresh tick with new audio, and one full paint of the window with
// the software renderer, on each page. Each is printed in microseconds and as a share of the 25 ms refresh period.

#include "core/QuorProcessor.h"
#include "editor/QuorEditor.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>

namespace
{
constexpr double sampleRate = 48000.0;
// At 48 kHz, 1200 samples are 1200 / 48000 = 0.025 s, so each measured tick consumes exactly one
// refresh period of audio, matching tickPeriodMicroseconds.
constexpr int samplesPerTick = 1200;
constexpr double tickPeriodMicroseconds = 25000.0;

// Owns a prepared processor and its editor; the editor is declared after the processor it refers
// to, so it is built after it and destroyed before it.
struct LiveEditor
{
    explicit LiveEditor (bool modPage)
    {
        processor.setRateAndBufferSizeDetails (sampleRate, samplesPerTick);
        processor.prepareToPlay (sampleRate, samplesPerTick);

        for (int c = 0; c < 2; ++c)
            for (int k = 0; k < samplesPerTick; ++k)
                audio.setSample (c, k, 0.4f * std::sin (0.07f * (float) k) + 0.1f * std::sin (0.9f * (float) k));

        editor.showModPage (modPage);
        // One block and one tick run before any timing, so the editor has already seen audio when
        // measuring starts.
        processNextBlock();
        editor.timerCallback();
    }

    void processNextBlock()
    {
        // processBlock works in place, so the untouched test signal is copied back into the buffer
        // before each block.
        buffer.makeCopyOf (audio, true);
        processor.processBlock (buffer, midi);
    }

    QuorProcessor processor;
    QuorEditor editor{processor};
    juce::AudioBuffer<float> audio{2, samplesPerTick};
    juce::AudioBuffer<float> buffer{2, samplesPerTick};
    juce::MidiBuffer midi;
};

void refreshTick (benchmark::State& state, bool modPage)
{
    LiveEditor live (modPage);

    for (auto _ : state)
    {
        // Only timerCallback is timed; producing the new block is excluded.
        state.PauseTiming();
        live.processNextBlock();
        state.ResumeTiming();
        live.editor.timerCallback();
    }
}

void fullPaint (benchmark::State& state, bool modPage)
{
    LiveEditor live (modPage);
    // A cleared ARGB image the size of the editor, of the software image type, so painting goes
    // through the software renderer.
    juce::Image image (juce::Image::ARGB, live.editor.getWidth(), live.editor.getHeight(), true,
                       juce::SoftwareImageType());

    for (auto _ : state)
    {
        juce::Graphics g (image);
        live.editor.paintEntireComponent (g, true);
    }
}

class ShareOfTickReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns (const std::vector<Run>& reports) override
    {
        ConsoleReporter::ReportRuns (reports);

        for (const auto& run : reports)
            if (run.run_type == Run::RT_Iteration)
                lines.push_back (run.benchmark_name() + ": " + std::to_string (run.GetAdjustedRealTime()) + " us, " +
                                 std::to_string (100.0 * run.GetAdjustedRealTime() / tickPeriodMicroseconds) +
                                 " % of the 25 ms period");
    }

    std::vector<std::string> lines;
};
} // namespace

int main (int argc, char** argv)
{
    const juce::ScopedJuceInitialiser_GUI juce;

    for (const auto modPage : {false, true})
    {
        const std::string page = modPage ? "mod" : "bands";
        // Each page gets a tick and a paint benchmark, named for example tick/bands and paint/mod,
        // reported in microseconds.
        benchmark::RegisterBenchmark (("tick/" + page).c_str(), refreshTick, modPage)->Unit (benchmark::kMicrosecond);
        benchmark::RegisterBenchmark (("paint/" + page).c_str(), fullPaint, modPage)->Unit (benchmark::kMicrosecond);
    }

    benchmark::Initialize (&argc, argv);

    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;

    ShareOfTickReporter reporter;
    benchmark::RunSpecifiedBenchmarks (&reporter);

    std::printf ("\n");

    for (const auto& line : reporter.lines)
        std::printf ("%s\n", line.c_str());

    benchmark::Shutdown();
    return 0;
}
