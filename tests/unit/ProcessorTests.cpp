/*
 * Checks the processor's fixed answers to a host: its name and parameter count, the factory
 * function, the MIDI, tail, latency and editor flags, the single stereo input and output bus,
 * which layouts the bus rule accepts, and the one fixed program. It also checks the state right
 * after construction and after releaseResources. Private members are reached through
 * QuorProcessorTestAccess. That lets one test confirm that nothing is allocated before
 * prepareToPlay, and another that releasing frees nothing.
 */
#include "QuorProcessorTestAccess.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using Set = juce::AudioChannelSet;

// Builds a layout from bus lists in order; an empty list means that side has no bus at all, which
// is not the same as a single disabled bus.
juce::AudioProcessor::BusesLayout makeLayout (std::initializer_list<Set> inputs, std::initializer_list<Set> outputs)
{
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.addArray (inputs);
    layout.outputBuses.addArray (outputs);
    return layout;
}
} // namespace

TEST (Processor, ReportsItsNameAndHas77Parameters)
{
    QuorProcessor processor;
    EXPECT_EQ (processor.getName(), "Vorlane");
    EXPECT_EQ (processor.getParameters().size(), numParameters);
}

TEST (Processor, PluginFilterIsANewQuorProcessor)
{
    // Each call must return a new object the caller owns, so the two unique_ptrs hold and free
    // distinct instances.
    const std::unique_ptr<juce::AudioProcessor> first (createPluginFilter());
    const std::unique_ptr<juce::AudioProcessor> second (createPluginFilter());
    EXPECT_NE (dynamic_cast<QuorProcessor*> (first.get()), nullptr);
    EXPECT_NE (first.get(), second.get());
}

TEST (Processor, HostFacingAnswers)
{
    QuorProcessor processor;

    EXPECT_EQ (processor.getTailLengthSeconds(), 0.0);
    EXPECT_FALSE (processor.acceptsMidi());
    EXPECT_FALSE (processor.producesMidi());
    EXPECT_FALSE (processor.isMidiEffect());
    EXPECT_TRUE (processor.hasEditor());
    EXPECT_FALSE (processor.supportsDoublePrecisionProcessing());
    EXPECT_EQ (processor.getBypassParameter(), nullptr);
    EXPECT_EQ (processor.getLatencySamples(), 0);

    ASSERT_EQ (processor.getBusCount (true), 1);
    ASSERT_EQ (processor.getBusCount (false), 1);
    EXPECT_EQ (processor.getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (processor.getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (processor.getBus (true, 0)->getCurrentLayout(), Set::stereo());
    EXPECT_EQ (processor.getBus (false, 0)->getCurrentLayout(), Set::stereo());
    EXPECT_TRUE (processor.getBus (true, 0)->isEnabledByDefault());
    EXPECT_TRUE (processor.getBus (false, 0)->isEnabledByDefault());
}

TEST (Processor, BusRuleAcceptsEqualMonoOrStereoOnly)
{
    // A one-channel set that is not mono: it has mono's channel count but a different layout, so
    // it shows the rule compares layouts and not just counts.
    const auto leftOnly = Set::channelSetWithChannels ({ Set::left });

    struct Case
    {
        const char* name;
        juce::AudioProcessor::BusesLayout layout;
        bool supported;
    };

    // Only stereo to stereo and mono to mono pass; the last case passes because
    // isBusesLayoutSupported looks at the first bus on each side and ignores any further buses.
    const Case cases[] {
        { "stereo in, stereo out", makeLayout ({ Set::stereo() }, { Set::stereo() }), true },
        { "mono in, mono out", makeLayout ({ Set::mono() }, { Set::mono() }), true },
        { "mono in, stereo out", makeLayout ({ Set::mono() }, { Set::stereo() }), false },
        { "stereo in, mono out", makeLayout ({ Set::stereo() }, { Set::mono() }), false },
        { "left only in and out", makeLayout ({ leftOnly }, { leftOnly }), false },
        { "mono in, left only out", makeLayout ({ Set::mono() }, { leftOnly }), false },
        { "one discrete channel", makeLayout ({ Set::discreteChannels (1) }, { Set::discreteChannels (1) }), false },
        { "LCR", makeLayout ({ Set::createLCR() }, { Set::createLCR() }), false },
        { "quadraphonic", makeLayout ({ Set::quadraphonic() }, { Set::quadraphonic() }), false },
        { "5.1", makeLayout ({ Set::create5point1() }, { Set::create5point1() }), false },
        { "eight discrete", makeLayout ({ Set::discreteChannels (8) }, { Set::discreteChannels (8) }), false },
        { "no input bus", makeLayout ({}, { Set::stereo() }), false },
        { "disabled input bus", makeLayout ({ Set::disabled() }, { Set::stereo() }), false },
        { "disabled input, mono out", makeLayout ({ Set::disabled() }, { Set::mono() }), false },
        { "no output bus", makeLayout ({ Set::stereo() }, {}), false },
        { "disabled output bus", makeLayout ({ Set::stereo() }, { Set::disabled() }), false },
        { "both disabled", makeLayout ({ Set::disabled() }, { Set::disabled() }), false },
        { "no buses at all", makeLayout ({}, {}), false },
        { "only the first buses count", makeLayout ({ Set::mono(), Set::quadraphonic() }, { Set::mono(), Set::stereo() }),
          true },
    };

    QuorProcessor processor;

    for (const auto& c : cases)
    {
        EXPECT_EQ (processor.isBusesLayoutSupported (c.layout), c.supported) << c.name;

        // The framework asks the rule only for layouts with as many buses as the processor has.
        if (c.layout.inputBuses.size() == 1 && c.layout.outputBuses.size() == 1)
        {
            EXPECT_EQ (processor.checkBusesLayoutSupported (c.layout), c.supported) << c.name;
        }
    }
}

TEST (Processor, ARefusedLayoutKeepsTheCurrentOne)
{
    QuorProcessor processor;

    // Mono on both sides is accepted, and the channel totals follow at once.
    EXPECT_TRUE (processor.setBusesLayout (makeLayout ({ Set::mono() }, { Set::mono() })));
    EXPECT_EQ (processor.getTotalNumInputChannels(), 1);
    EXPECT_EQ (processor.getTotalNumOutputChannels(), 1);

    // A refused layout returns false and leaves the output bus mono, with nothing half-applied.
    EXPECT_FALSE (processor.setBusesLayout (makeLayout ({ Set::mono() }, { Set::stereo() })));
    EXPECT_EQ (processor.getBus (false, 0)->getCurrentLayout(), Set::mono());

    // Going back to stereo afterwards shows that a refusal leaves nothing stuck.
    EXPECT_TRUE (processor.setBusesLayout (makeLayout ({ Set::stereo() }, { Set::stereo() })));
    EXPECT_EQ (processor.getTotalNumOutputChannels(), 2);
}

TEST (Processor, OneProgramNamedDefaultThatCannotBeChangedOrRenamed)
{
    QuorProcessor processor;

    EXPECT_EQ (processor.getNumPrograms(), 1);
    EXPECT_EQ (processor.getCurrentProgram(), 0);

    // Only index 0 has a name; every other index, whether negative or past the single program,
    // gives an empty string.
    const std::pair<int, const char*> names[] { { 0, "Default" }, { 7, "" }, { 1, "" }, { -1, "" } };

    for (const auto& [index, name] : names)
        EXPECT_EQ (processor.getProgramName (index), name) << "index " << index;

    // Whatever index is selected, including negatives and indices far out of range, the current
    // program stays 0.
    for (auto index : { 3, 0, -2, 1000 })
    {
        processor.setCurrentProgram (index);
        EXPECT_EQ (processor.getCurrentProgram(), 0) << "after selecting " << index;
    }

    // Renaming is ignored both for the real program and for an index that does not exist.
    processor.changeProgramName (0, "Renamed");
    processor.changeProgramName (5, "Other");
    EXPECT_EQ (processor.getProgramName (0), "Default");
    EXPECT_EQ (processor.getProgramName (5), "");
}

TEST (Processor, ConstructionPublishesNoModulationAndPreparesNothing)
{
    QuorProcessor processor;

    // -1 marks a target that is not being modulated; every slot starts there, and the editor tests
    // read a negative position as no ring.
    for (size_t t = 0; t < processor.modulatedPositions.size(); ++t)
        EXPECT_EQ (processor.modulatedPositions[t].load(), -1.0f) << "target " << t;

    EXPECT_EQ (processor.modulatedPositions.size(), (size_t) ModTarget::count);
    EXPECT_EQ (processor.inputPeak.load(), 0.0f);
    EXPECT_EQ (processor.outputPeak.load(), 0.0f);
    EXPECT_EQ (processor.scopeWriteIndex.load(), 0);

    for (size_t i = 0; i < processor.lfoValues.size(); ++i)
    {
        EXPECT_EQ (processor.lfoValues[i].load(), 0.0f);
        EXPECT_EQ (processor.lfoPhases[i].load(), 0.0f);
        EXPECT_EQ (processor.envelopeValues[i].load(), 0.0f);
    }

    for (size_t i = 0; i < processor.inputScope.size(); ++i)
        ASSERT_TRUE (processor.inputScope[i].load() == 0.0f && processor.outputScope[i].load() == 0.0f) << i;

    // Before prepareToPlay the engine holds 120 BPM, 44.1 kHz and 512-sample blocks, and -1 for
    // both the active band count and the oversampling index, meaning neither has been set up yet.
    EXPECT_EQ (QuorProcessorTestAccess::hostBpm (processor), 120.0);
    EXPECT_EQ (QuorProcessorTestAccess::currentSampleRate (processor), 44100.0);
    EXPECT_EQ (QuorProcessorTestAccess::maxBlockSize (processor), 512);
    EXPECT_EQ (QuorProcessorTestAccess::activeNumBands (processor), -1);
    EXPECT_EQ (QuorProcessorTestAccess::activeOversamplingIndex (processor), -1);
    EXPECT_TRUE (QuorProcessorTestAccess::snapRamps (processor));

    // No band buffer, dry buffer or oversampler exists before preparation; each is checked empty
    // or null.
    for (const auto& buffer : QuorProcessorTestAccess::bandBuffers (processor))
        EXPECT_EQ (buffer.getNumChannels() * buffer.getNumSamples(), 0);

    EXPECT_EQ (QuorProcessorTestAccess::dryBuffer (processor).getNumChannels(), 0);

    for (const auto& slots : QuorProcessorTestAccess::bandOversamplers (processor))
        for (const auto& oversampler : slots)
            EXPECT_EQ (oversampler, nullptr);

    for (const auto& oversampler : QuorProcessorTestAccess::dryOversamplers (processor))
        EXPECT_EQ (oversampler, nullptr);
}

TEST (Processor, EveryInstanceDrawsItsOwnRandomSequence)
{
    QuorProcessor first;
    QuorProcessor second;

    // Two instances must not share a random sequence, so their first draws must differ.
    const auto a = QuorProcessorTestAccess::lfoRandom (first).nextInt64();
    const auto b = QuorProcessorTestAccess::lfoRandom (second).nextInt64();
    EXPECT_NE (a, b);
}

TEST (Processor, ReleaseResourcesKeepsEverythingPrepared)
{
    constexpr int blockSize = 256;
    QuorProcessor processor;
    processor.prepareToPlay (48000.0, blockSize);

    // Records rates, sizes, latency and the address of every oversampler; a pointer cast to a
    // number is enough to see whether any object was replaced or freed.
    const auto snapshot = [&processor]
    {
        std::vector<double> values { QuorProcessorTestAccess::currentSampleRate (processor),
                                     (double) QuorProcessorTestAccess::maxBlockSize (processor),
                                     (double) processor.getLatencySamples(),
                                     (double) QuorProcessorTestAccess::dryBuffer (processor).getNumChannels(),
                                     (double) QuorProcessorTestAccess::dryBuffer (processor).getNumSamples() };

        for (const auto& buffer : QuorProcessorTestAccess::bandBuffers (processor))
            values.insert (values.end(), { (double) buffer.getNumChannels(), (double) buffer.getNumSamples() });

        for (const auto& slots : QuorProcessorTestAccess::bandOversamplers (processor))
            for (const auto& oversampler : slots)
                values.push_back ((double) reinterpret_cast<std::uintptr_t> (oversampler.get()));

        for (const auto& oversampler : QuorProcessorTestAccess::dryOversamplers (processor))
            values.push_back ((double) reinterpret_cast<std::uintptr_t> (oversampler.get()));

        return values;
    };

    const auto before = snapshot();
    processor.releaseResources();
    // releaseResources must leave every recorded value as it was, oversampler addresses included.
    EXPECT_EQ (snapshot(), before);

    // Processing right after a release needs no new preparation.
    juce::AudioBuffer<float> buffer (2, blockSize);

    // A small sine with a 7-sample offset per channel gives the two channels different samples.
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < blockSize; ++i)
            buffer.setSample (c, i, 0.5f * std::sin (0.05f * (float) (i + 7 * c)));

    juce::MidiBuffer midi;
    // Processed with no new prepareToPlay; every output sample must still be finite.
    processor.processBlock (buffer, midi);

    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < blockSize; ++i)
            ASSERT_TRUE (std::isfinite (buffer.getSample (c, i))) << c << ", " << i;
}
