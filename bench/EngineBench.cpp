/*
 * Times the processor on 512-sample blocks at 48 kHz, and a stripped-down model of its filter work
 * for comparison. processAllSlotsActive registers itself through BENCHMARK and runs with every
 * modulation slot in use. main registers an engine and a floor benchmark for each EngineCase, both
 * fed the same input. engineBlock drives the real processor after setting band count, quality and
 * automatic gain, while floorBlock pushes the same audio through FilterFloor's splits, all-passes
 * and oversamplers only. RecordingReporter keeps each run's CPU time by name, and after all runs
 * main prints the engine-over-floor ratio for each case.
 */
#include "core/QuorProcessor.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>

// Converts a plain value through the parameter's own range to 0..1 before setting it; the ID must
// name an existing parameter, as the returned pointer is used directly.
static void setPlainValue (QuorProcessor& processor, const juce::String& id, float plainValue)
{
    auto* parameter = processor.parameterStore.getParameter (id);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
}

// All eight matrix slots in use, fed by both LFOs (one synced) and both envelope followers.
static void processAllSlotsActive (benchmark::State& state)
{
    QuorProcessor processor;
    processor.prepareToPlay (48000.0, 512);
    const auto set = [&processor] (const juce::String& id, float plainValue) { setPlainValue (processor, id, plainValue); };
    constexpr int targets[numModSlots] { ModTarget::band (0, ModTarget::drive), ModTarget::band (1, ModTarget::tone),
                                         ModTarget::band (2, ModTarget::mix),   ModTarget::band (3, ModTarget::level),
                                         ModTarget::crossover (0),              ModTarget::crossover (2),
                                         ModTarget::inputGain,                  ModTarget::masterMix };

    // lfoParamID counts from zero, so index 1 is the second LFO (lfo2_sync).
    set (lfoParamID (1, "sync"), 1.0f);

    for (int slot = 0; slot < numModSlots; ++slot)
    {
        // Slots 0 to 7 get sources 1, 2, 3, 4, 1, 2, 3, 4: each choice after Off in
        // modSourceNames, twice.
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
        // Processing is in place, so the tone is copied back before every block to keep each
        // iteration's input identical.
        for (int c = 0; c < 2; ++c)
            buffer.copyFrom (c, 0, input, c, 0, 512);

        processor.processBlock (buffer, midi);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }
}

BENCHMARK (processAllSlotsActive);

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr int subBlock = 64;
constexpr double secondsPerBlock = blockSize / sampleRate;

struct EngineCase
{
    const char* name;
    int numBands;
    // Index of the quality choice: 0 to 3 for Off, 2x, 4x and 8x in qualityNames.
    int quality;
};

// The defaults, every quality with four bands, and the heaviest: four bands at 8x with automatic gain (on by default).
constexpr EngineCase engineCases[] {
    { "defaults 3 bands 2x", 3, 1 },    { "4 bands off", 4, 0 }, { "4 bands 2x", 4, 1 },
    { "4 bands 4x", 4, 2 },             { "4 bands 8x auto gain (heaviest)", 4, 3 },
};

// Two channels of three summed sines; the slowest one is shifted by one radian on the second
// channel, so the channels differ.
juce::AudioBuffer<float> benchInput()
{
    juce::AudioBuffer<float> input (2, blockSize);

    for (int c = 0; c < 2; ++c)
        for (int k = 0; k < blockSize; ++k)
            input.setSample (c, k,
                             0.3f * std::sin (0.0157f * (float) k + (float) c)
                                 + 0.2f * std::sin (0.31f * (float) k) + 0.1f * std::sin (1.9f * (float) k));

    return input;
}

// CPU seconds spent per second of audio: below 1 is faster than real time.
void countRealTimeFactor (benchmark::State& state)
{
    // kIsRate divides the audio seconds by the run's CPU seconds and kInvert flips the result,
    // giving CPU seconds per audio second: 1000 blocks (10.67 s of audio) in 0.5 s of CPU give
    // 0.047.
    state.counters["cpu_s_per_audio_s"] = benchmark::Counter ((double) state.iterations() * secondsPerBlock,
                                                              benchmark::Counter::kIsRate
                                                                  | benchmark::Counter::kInvert);
}

void engineBlock (benchmark::State& state, EngineCase engineCase)
{
    QuorProcessor processor;
    // The band-count choice starts at one band, so four bands are stored as 3.
    setPlainValue (processor, ParamIDs::numBands, (float) (engineCase.numBands - 1));
    setPlainValue (processor, ParamIDs::quality, (float) engineCase.quality);
    setPlainValue (processor, ParamIDs::autoGain, 1.0f);
    processor.prepareToPlay (sampleRate, blockSize);

    const auto input = benchInput();
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;

    for (auto _ : state)
    {
        for (int c = 0; c < 2; ++c)
            buffer.copyFrom (c, 0, input, c, 0, blockSize);

        processor.processBlock (buffer, midi);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }

    countRealTimeFactor (state);
}

// The work no engine of this design can avoid: the same Linkwitz-Riley splits and all-passes and the same
// oversampler round trips on the same audio, with no shaping, ramps, tone, gains or display data.
class FilterFloor
{
public:
    FilterFloor (int bandCount, int qualityIndex) : numBands (bandCount), quality (qualityIndex)
    {
        const juce::dsp::ProcessSpec spec { sampleRate, (juce::uint32) subBlock, 2 };
        constexpr float cutoffs[] { 120.0f, 1000.0f, 5000.0f };

        // All three crossover stages are prepared whatever the band count; process only uses the
        // splits and all-passes that numBands needs.
        for (size_t i = 0; i < 3; ++i)
        {
            for (auto* filter : { &splits[i], &bandAllpasses[i], &dryAllpasses[i] })
            {
                filter->prepare (spec);
                filter->setType (filter == &splits[i] ? juce::dsp::LinkwitzRileyFilterType::lowpass
                                                      : juce::dsp::LinkwitzRileyFilterType::allpass);
            }

            splits[i].setCutoffFrequency (cutoffs[i]);
            dryAllpasses[i].setCutoffFrequency (cutoffs[i]);
            // Band all-pass 0 sits at the second crossover and all-passes 1 and 2 at the third, so
            // a band can be aligned with splits it did not pass through.
            bandAllpasses[i].setCutoffFrequency (cutoffs[i == 0 ? 1 : 2]);
        }

        for (auto& band : bandBuffers)
            band.setSize (2, subBlock);

        dry.setSize (2, subBlock);

        // One oversampler for the dry path plus one per band, none when quality is 0; the factor
        // argument is a power of two, so quality 3 means 8x, and four bands at 8x make five
        // oversamplers.
        for (int i = 0; i < numBands + 1 && quality > 0; ++i)
        {
            oversamplers.push_back (std::make_unique<juce::dsp::Oversampling<float>> (
                2, (size_t) quality, juce::dsp::Oversampling<float>::filterHalfBandFIREquiripple, true, true));
            oversamplers.back()->initProcessing (subBlock);
        }
    }

    // Works in 64-sample steps, so the buffer length must be a multiple of subBlock (512 is eight
    // steps) and the buffer needs two channels.
    void process (juce::AudioBuffer<float>& buffer) noexcept
    {
        for (int start = 0; start < buffer.getNumSamples(); start += subBlock)
        {
            for (int c = 0; c < 2; ++c)
            {
                const auto* input = buffer.getReadPointer (c, start);

                for (int k = 0; k < subBlock; ++k)
                {
                    auto d = input[k];

                    // The dry copy goes through one all-pass per crossover in use, so it carries
                    // the same phase shift as the split bands.
                    for (int i = 0; i < numBands - 1; ++i)
                        d = dryAllpasses[(size_t) i].processSample (c, d);

                    dry.setSample (c, k, d);
                    auto rest = input[k];

                    for (int i = 0; i < numBands - 1; ++i)
                    {
                        auto low = 0.0f;
                        // Each split writes its low output into band i and passes its high output
                        // on as the rest for the next split.
                        splits[(size_t) i].processSample (c, rest, low, rest);
                        bandBuffers[(size_t) i].setSample (c, k, low);
                    }

                    // What is left above the last crossover becomes the top band; with one band no
                    // split runs and the whole input lands here.
                    bandBuffers[(size_t) numBands - 1].setSample (c, k, rest);

                    // Three bands align band 1 once; four bands align band 1 twice and band 2 once.
                    for (int i = 0; i < (numBands == 4 ? 3 : numBands - 2); ++i)
                    {
                        auto& band = bandBuffers[(size_t) (i == 2 ? 1 : 0)];
                        band.setSample (c, k, bandAllpasses[(size_t) i].processSample (c, band.getSample (c, k)));
                    }
                }
            }

            for (size_t i = 0; i < oversamplers.size(); ++i)
            {
                // Oversampler 0 serves the dry buffer and oversampler i the band buffer i - 1;
                // each block is taken up and straight back down with nothing done in between.
                juce::dsp::AudioBlock<float> block (i == 0 ? dry : bandBuffers[i - 1]);
                oversamplers[i]->processSamplesUp (block);
                oversamplers[i]->processSamplesDown (block);
            }

            for (int c = 0; c < 2; ++c)
            {
                auto* output = buffer.getWritePointer (c, start);
                // Each sub-block's output is the dry copy plus every band buffer in use.
                juce::FloatVectorOperations::copy (output, dry.getReadPointer (c), subBlock);

                for (int b = 0; b < numBands; ++b)
                    juce::FloatVectorOperations::add (output, bandBuffers[(size_t) b].getReadPointer (c), subBlock);
            }
        }
    }

private:
    int numBands, quality;
    std::array<juce::dsp::LinkwitzRileyFilter<float>, 3> splits, bandAllpasses, dryAllpasses;
    // Sized for four bands of 64 samples; only the first numBands are filled and summed.
    std::array<juce::AudioBuffer<float>, 4> bandBuffers;
    juce::AudioBuffer<float> dry;
    std::vector<std::unique_ptr<juce::dsp::Oversampling<float>>> oversamplers;
};

void floorBlock (benchmark::State& state, EngineCase engineCase)
{
    FilterFloor floor (engineCase.numBands, engineCase.quality);
    const auto input = benchInput();
    juce::AudioBuffer<float> buffer (2, blockSize);

    for (auto _ : state)
    {
        for (int c = 0; c < 2; ++c)
            buffer.copyFrom (c, 0, input, c, 0, blockSize);

        floor.process (buffer);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }

    countRealTimeFactor (state);
}

// Shows every run as usual and keeps the CPU time of each, so that engine and floor can be compared at the end.
class RecordingReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns (const std::vector<Run>& reports) override
    {
        for (const auto& run : reports)
            if (run.run_type == Run::RT_Iteration)
                cpuTimes[run.benchmark_name()] = run.GetAdjustedCPUTime();

        ConsoleReporter::ReportRuns (reports);
    }

    std::map<std::string, double> cpuTimes;
};

// These names are used both to register runs and to look them up, so the two must stay identical.
std::string engineName (const EngineCase& engineCase) { return std::string ("engine/") + engineCase.name; }
std::string floorName (const EngineCase& engineCase) { return std::string ("floor/") + engineCase.name; }
} // namespace

int main (int argc, char** argv)
{
    for (const auto& engineCase : engineCases)
    {
        benchmark::RegisterBenchmark (engineName (engineCase).c_str(), engineBlock, engineCase);
        benchmark::RegisterBenchmark (floorName (engineCase).c_str(), floorBlock, engineCase);
    }

    benchmark::Initialize (&argc, argv);

    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;

    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks (&reporter);

    std::printf ("\nengine / floor (CPU time of the whole engine over the filters and oversamplers alone)\n");

    for (const auto& engineCase : engineCases)
    {
        const auto engine = reporter.cpuTimes.find (engineName (engineCase));
        const auto floor = reporter.cpuTimes.find (floorName (engineCase));

        // A case is skipped when either run is absent, for example when a filter argument excluded
        // it, or when the floor time is zero; engine 30 over floor 10 would print 3.00.
        if (engine != reporter.cpuTimes.end() && floor != reporter.cpuTimes.end() && floor->second > 0.0)
            std::printf ("  %-34s %6.2f\n", engineCase.name, engine->second / floor->second);
    }

    benchmark::Shutdown();
    return 0;
}

