#include "core/QuorProcessor.h"

#include <benchmark/benchmark.h>

static void processDefaults (benchmark::State& state)
{
    QuorProcessor processor;
    processor.prepareToPlay (48000.0, 512);
    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;

    for (auto _ : state)
    {
        buffer.clear();
        processor.processBlock (buffer, midi);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }
}

BENCHMARK (processDefaults);

BENCHMARK_MAIN();
