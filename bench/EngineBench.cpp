#include "core/QuorProcessor.h"

#include <benchmark/benchmark.h>

#include <cmath>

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

// All eight matrix slots in use, fed by both LFOs (one synced) and both envelope followers.
static void processAllSlotsActive (benchmark::State& state)
{
    QuorProcessor processor;
    processor.prepareToPlay (48000.0, 512);
    const auto set = [&processor] (const juce::String& id, float plainValue)
    {
        auto* parameter = processor.parameterStore.getParameter (id);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
    };
    constexpr int targets[numModSlots] { ModTarget::band (0, ModTarget::drive), ModTarget::band (1, ModTarget::tone),
                                         ModTarget::band (2, ModTarget::mix),   ModTarget::band (3, ModTarget::level),
                                         ModTarget::crossover (0),              ModTarget::crossover (2),
                                         ModTarget::inputGain,                  ModTarget::masterMix };

    set (lfoParamID (1, "sync"), 1.0f);

    for (int slot = 0; slot < numModSlots; ++slot)
    {
        set (modParamID (slot, "source"), (float) (1 + slot % 4));
        set (modParamID (slot, "target"), (float) targets[slot]);
        set (modParamID (slot, "amount"), 40.0f);
    }

    juce::AudioBuffer<float> input (2, 512), buffer (2, 512);
    juce::MidiBuffer midi;

    // A tone, so that the envelope followers move.
    for (int c = 0; c < 2; ++c)
        for (int k = 0; k < 512; ++k)
            input.setSample (c, k, 0.5f * std::sin (0.0654f * (float) k));

    for (auto _ : state)
    {
        for (int c = 0; c < 2; ++c)
            buffer.copyFrom (c, 0, input, c, 0, 512);

        processor.processBlock (buffer, midi);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }
}

BENCHMARK (processAllSlotsActive);

BENCHMARK_MAIN();
