/*
 * Loads the built VST3 module through the shared loading helpers and checks what a host sees. That
 * covers the description, the factory's class entries read straight from the module, and every
 * parameter against the ExpectedLayout table with bypass last. It also covers texts for
 * host-chosen values, accepted bus layouts, the single program list, a state round trip with its
 * byte layout, and processing in mono and stereo. normalisedDefault turns table defaults into 0..1
 * values, componentOf and fromString128 reach raw VST3 interfaces, and processSine checks every
 * output sample.
 */
#include "../unit/ExpectedLayout.h"
#include "HostSupport.h"

// Must come before the include it configures; the header then supplies the SDK interface types
// used below.
#define JUCE_VST3HEADERS_INCLUDE_HEADERS_ONLY 1
#include <juce_audio_processors/format_types/juce_VST3Headers.h>

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using ExpectedLayout::Kind;
using Set = juce::AudioChannelSet;

// Where the host's 0..1 scale puts a parameter's default, worked out from the table's plain values.
double normalisedDefault (const ExpectedLayout::Parameter& expected)
{
    // Needs start ≠ end, and a positive start in the logarithmic case. Linear example: -24 to 24
    // with default 0 gives 0.5. Logarithmic example: 20 to 20000 with default 632 gives log 31.6 /
    // log 1000 ≈ 0.5.
    const double start = expected.start, end = expected.end, value = expected.defaultValue;

    if (expected.kind == Kind::logarithmic)
        return std::log (value / start) / std::log (end / start);

    return (value - start) / (end - start);
}

Steinberg::Vst::IComponent* componentOf (const juce::AudioPluginInstance& instance)
{
    struct ComponentFinder : juce::ExtensionsVisitor
    {
        // Called only for an instance hosted as VST3; for any other format component stays nullptr
        // and the caller's assertion fails.
        void visitVST3Client (const VST3Client& client) override { component = client.getIComponentPtr(); }
        Steinberg::Vst::IComponent* component = nullptr;
    };

    ComponentFinder finder;
    instance.getExtensions (finder);
    return finder.component;
}

juce::String fromString128 (const Steinberg::Vst::String128 text)
{
    // The parameter decays to a pointer to 128 UTF-16 units; the text is read up to its
    // terminating zero.
    return juce::String (juce::CharPointer_UTF16 (reinterpret_cast<const juce::CharPointer_UTF16::CharType*> (text)));
}

// Feeds a few blocks of a sine through the instance and returns the largest output magnitude.
float processSine (juce::AudioPluginInstance& instance, int numChannels, int blockSize)
{
    juce::AudioBuffer<float> buffer (numChannels, blockSize);
    juce::MidiBuffer midi;
    auto peak = 0.0f;

    // Eight blocks of a 0.5-amplitude sine, each channel offset by c radians so the channels
    // differ; the phase continues across blocks.
    for (int block = 0; block < 8; ++block)
    {
        for (int c = 0; c < numChannels; ++c)
            for (int i = 0; i < blockSize; ++i)
                buffer.setSample (c, i, 0.5f * std::sin (0.03f * (float) (block * blockSize + i) + (float) c));

        instance.processBlock (buffer, midi);

        EXPECT_EQ (buffer.getNumChannels(), numChannels);
        EXPECT_EQ (buffer.getNumSamples(), blockSize);

        for (int c = 0; c < numChannels; ++c)
            for (int i = 0; i < blockSize; ++i)
            {
                const auto sample = buffer.getSample (c, i);

                // Stops at the first non-finite sample and returns 0, so a caller expecting a
                // positive peak also fails.
                if (! std::isfinite (sample))
                {
                    ADD_FAILURE() << "sample " << i << " of channel " << c << " in block " << block << " is " << sample;
                    return 0.0f;
                }

                peak = std::max (peak, std::abs (sample));
            }
    }

    return peak;
}
} // namespace

TEST (HostIdentity, TheBundleLoadsAsVorlaneByTessarwickAudio)
{
    const auto loaded = loadVorlane();
    ASSERT_NE (loaded.instance, nullptr);

    const auto& description = loaded.description;
    EXPECT_EQ (description.name, "Vorlane");
    EXPECT_EQ (description.descriptiveName, "Vorlane");
    EXPECT_EQ (description.manufacturerName, "Tessarwick Audio");
    EXPECT_EQ (description.version, "1.0.0");
    EXPECT_EQ (description.pluginFormatName, "VST3");
    EXPECT_FALSE (description.isInstrument);
    EXPECT_TRUE (description.category.contains ("Fx"));
    EXPECT_TRUE (description.category.contains ("Distortion"));
    EXPECT_EQ (description.numInputChannels, 2);
    EXPECT_EQ (description.numOutputChannels, 2);

    EXPECT_EQ (loaded.instance->getName(), "Vorlane");
    EXPECT_FALSE (loaded.instance->acceptsMidi());
    EXPECT_FALSE (loaded.instance->producesMidi());
    EXPECT_EQ (loaded.instance->getTailLengthSeconds(), 0.0);
}

TEST (HostIdentity, TheFactoryDescribesTheComponentAndTheController)
{
    juce::DynamicLibrary module;
    // The module is opened directly to reach its exported factory. enterModule must succeed before
    // the factory is used, and exitModule comes only after both factory references are released.
    ASSERT_TRUE (module.open (vorlaneModuleFile().getFullPathName()));

    using GetFactory = Steinberg::IPluginFactory* (PLUGIN_API*) ();
    const auto getFactory = reinterpret_cast<GetFactory> (module.getFunction ("GetPluginFactory"));
    ASSERT_NE (getFactory, nullptr);
    ASSERT_TRUE (enterModule (module));

    auto* factory = getFactory();
    ASSERT_NE (factory, nullptr);

    Steinberg::PFactoryInfo factoryInfo {};
    ASSERT_EQ (factory->getFactoryInfo (&factoryInfo), Steinberg::kResultOk);
    EXPECT_STREQ (factoryInfo.vendor, "Tessarwick Audio");
    EXPECT_STREQ (factoryInfo.url, "");
    EXPECT_STREQ (factoryInfo.email, "");

    Steinberg::IPluginFactory2* factory2 = nullptr;
    // queryInterface adds a reference on success, so factory2 needs its own release at the end.
    ASSERT_EQ (factory->queryInterface (Steinberg::IPluginFactory2_iid, reinterpret_cast<void**> (&factory2)),
               Steinberg::kResultOk);
    ASSERT_EQ (factory2->countClasses(), 2);

    // Index 0 must be the audio processor class and index 1 the controller; the order is part of
    // what is checked.
    const char* const categories[] { "Audio Module Class", "Component Controller Class" };

    for (Steinberg::int32 i = 0; i < 2; ++i)
    {
        SCOPED_TRACE (categories[i]);
        Steinberg::PClassInfo2 info {};
        ASSERT_EQ (factory2->getClassInfo2 (i, &info), Steinberg::kResultOk);
        EXPECT_STREQ (info.category, categories[i]);
        EXPECT_STREQ (info.name, "Vorlane");
        EXPECT_STREQ (info.subCategories, "Fx|Distortion");
        EXPECT_STREQ (info.vendor, "Tessarwick Audio");
        EXPECT_STREQ (info.version, "1.0.0");
        EXPECT_STREQ (info.sdkVersion, "VST 3.7.2"); // the SDK that the packaged JUCE 7.0.5 carries
        EXPECT_EQ (info.cardinality, Steinberg::PClassInfo::kManyInstances);

        // The framework forms both class IDs from the manufacturer and plug-in codes.
        EXPECT_EQ (std::string (info.cid + 8, info.cid + 16), "TsawQuor");
    }

    // One release for each reference obtained, both before exitModule.
    factory2->release();
    factory->release();
    EXPECT_TRUE (exitModule (module));
}

TEST (HostIdentity, TheHostSeesThe77ParametersInLayoutOrderThenBypass)
{
    const auto loaded = loadVorlane();
    ASSERT_NE (loaded.instance, nullptr);

    const auto& parameters = loaded.instance->getParameters();
    // 78 is the 77 table entries plus the bypass parameter at the end.
    ASSERT_EQ (parameters.size(), 78);

    for (size_t i = 0; i < ExpectedLayout::parameters.size(); ++i)
    {
        const auto& expected = ExpectedLayout::parameters[i];
        SCOPED_TRACE (expected.id);
        auto* parameter = parameters[(int) i];

        EXPECT_EQ (parameter->getName (1024), expected.name);
        EXPECT_EQ (parameter->getLabel(), expected.label);
        EXPECT_TRUE (parameter->isAutomatable());
        // A freshly loaded instance must have both its default and its current value at the
        // table's default, within 1e-6 of the normalised form.
        EXPECT_NEAR (parameter->getDefaultValue(), normalisedDefault (expected), 1.0e-6);
        EXPECT_NEAR (parameter->getValue(), normalisedDefault (expected), 1.0e-6);
        EXPECT_EQ (parameter->getCurrentValueAsText(), expected.defaultText);
    }

    // Index 77 is the last; 0 means not bypassed, and it must be the same object the instance
    // reports as its bypass parameter.
    auto* bypass = parameters[77];
    EXPECT_EQ (bypass->getName (1024), "Bypass");
    EXPECT_EQ (bypass->getValue(), 0.0f);
    EXPECT_EQ (loaded.instance->getBypassParameter(), bypass);
}

TEST (HostIdentity, TheHostShowsOurTextsForValuesItChooses)
{
    struct Case
    {
        const char* name;
        float normalised;
        const char* text;
    };

    // Each normalised value is one a host might pick, paired with the text the plug-in must show.
    // Crossover 3's 632 Hz at 0.5 is what a logarithmic 20 Hz to 20 kHz range gives: sqrt(20 ×
    // 20000) ≈ 632.
    const Case cases[] {
        { "Input", 0.75f, "+12.0 dB" },         { "Output", 0.0f, "-24.0 dB" },
        { "Mix", 0.375f, "38%" },               { "Crossover 1", 0.0f, "20 Hz" },
        { "Crossover 2", 1.0f, "20.0 kHz" },    { "Crossover 3", 0.5f, "632 Hz" },
        { "Bands", 1.0f, "4 Bands" },           { "Quality", 0.0f, "Off" },
        { "Band 1 Style", 1.0f, "Fold" },       { "Band 2 Tone", 0.25f, "Dark 50" },
        { "Band 3 Level", 1.0f, "+12.0 dB" },   { "Band 4 Solo", 1.0f, "On" },
        { "LFO 1 Rate", 0.5f, "0.63 Hz" },      { "LFO 2 Division", 0.0f, "4 Bars" },
        { "Env 1 Attack", 0.0f, "0.1 ms" },     { "Env 2 Release", 1.0f, "3000 ms" },
        { "Env 2 Threshold", 1.0f, "0.0 dB" },  { "Mod 1 Target", 1.0f, "Master Mix" },
        { "Mod 8 Source", 0.5f, "LFO 2" },      { "Mod 8 Amount", 0.25f, "-50%" },
    };

    const auto loaded = loadVorlane();
    ASSERT_NE (loaded.instance, nullptr);

    for (const auto& c : cases)
    {
        auto* parameter = findParameter (*loaded.instance, c.name);
        ASSERT_NE (parameter, nullptr) << c.name;
        // getText formats the given normalised value without setting the parameter, so the cases
        // do not affect one another.
        EXPECT_EQ (parameter->getText (c.normalised, 1024), c.text) << c.name;
    }
}

TEST (HostIdentity, MonoAndStereoAreAcceptedAndOtherLayoutsRefused)
{
    struct Case
    {
        const char* name;
        Set input;
        Set output;
        bool accepted;
    };

    // Only matching mono-to-mono and stereo-to-stereo pairs are accepted; mixed widths, a lone
    // left channel and wider sets are refused.
    const Case cases[] {
        { "mono", Set::mono(), Set::mono(), true },
        { "stereo in, mono out", Set::stereo(), Set::mono(), false },
        { "stereo", Set::stereo(), Set::stereo(), true },
        { "mono in, stereo out", Set::mono(), Set::stereo(), false },
        { "left only", Set::channelSetWithChannels ({ Set::left }), Set::channelSetWithChannels ({ Set::left }), false },
        { "LCR", Set::createLCR(), Set::createLCR(), false },
        { "quadraphonic", Set::quadraphonic(), Set::quadraphonic(), false },
        { "5.1", Set::create5point1(), Set::create5point1(), false },
        { "7.1", Set::create7point1(), Set::create7point1(), false },
    };

    const auto loaded = loadVorlane();
    ASSERT_NE (loaded.instance, nullptr);
    auto& instance = *loaded.instance;

    for (const auto& c : cases)
    {
        const auto layout = makeLayout (c.input, c.output);
        const auto before = instance.getBusesLayout();

        EXPECT_EQ (instance.checkBusesLayoutSupported (layout), c.accepted) << c.name;
        EXPECT_EQ (instance.setBusesLayout (layout), c.accepted) << c.name;
        // A refused layout must leave the buses exactly as they were, and an accepted one becomes
        // the next case's starting point.
        EXPECT_TRUE (instance.getBusesLayout() == (c.accepted ? layout : before)) << c.name;
    }
}

TEST (HostIdentity, OneProgramListWithOneProgramNamedDefaultAndNoProgramParameter)
{
    const auto loaded = loadVorlane();
    ASSERT_NE (loaded.instance, nullptr);

    for (auto* parameter : loaded.instance->getParameters())
        EXPECT_FALSE (parameter->getName (1024).containsIgnoreCase ("program")) << parameter->getName (1024);

    // Without a program-change parameter the JUCE host lists no programs itself; the list is read directly.
    EXPECT_EQ (loaded.instance->getNumPrograms(), 0);

    auto* component = componentOf (*loaded.instance);
    ASSERT_NE (component, nullptr);

    Steinberg::Vst::IUnitInfo* units = nullptr;
    // The unit information is asked of the component itself; the reference returned here is
    // released at the end.
    ASSERT_EQ (component->queryInterface (Steinberg::Vst::IUnitInfo_iid, reinterpret_cast<void**> (&units)),
               Steinberg::kResultOk);
    ASSERT_NE (units, nullptr);

    EXPECT_EQ (units->getProgramListCount(), 1);

    Steinberg::Vst::ProgramListInfo list {};
    // kResultTrue and kResultOk have the same value in the SDK, so either one checks success.
    ASSERT_EQ (units->getProgramListInfo (0, list), Steinberg::kResultTrue);
    EXPECT_EQ (list.programCount, 1);

    Steinberg::Vst::String128 name {};
    // The list is named by its own id, not by index 0, and program index 0 is the single program.
    ASSERT_EQ (units->getProgramName (list.id, 0, name), Steinberg::kResultTrue);
    EXPECT_EQ (fromString128 (name), "Default");

    Steinberg::Vst::UnitInfo root {};
    // Unit 0 is the root unit and must point to that program list; there is no other unit.
    ASSERT_EQ (units->getUnitInfo (0, root), Steinberg::kResultTrue);
    EXPECT_EQ (root.programListId, list.id);
    EXPECT_EQ (units->getUnitCount(), 1);

    units->release();
}

TEST (HostIdentity, AStateSavedThroughTheHostRestoresIntoASecondInstance)
{
    // Choice values sit on exact steps: 5/7 picks index 5 of 8 entries and 17/22 picks index 17 of
    // 23, so a round trip reproduces them within 1e-6.
    const std::pair<const char*, float> changes[] {
        { "Input", 0.8f },        { "Crossover 2", 0.3f },   { "Band 3 Style", 5.0f / 7.0f },
        { "Band 2 Solo", 1.0f },  { "LFO 2 Rate", 0.9f },    { "Mod 4 Target", 17.0f / 22.0f },
        { "Env 1 Threshold", 0.1f }, { "Bands", 0.0f },
    };

    const auto first = loadVorlane();
    const auto second = loadVorlane();
    ASSERT_NE (first.instance, nullptr);
    ASSERT_NE (second.instance, nullptr);

    for (const auto& [name, value] : changes)
        findParameter (*first.instance, name)->setValueNotifyingHost (value);

    juce::MemoryBlock state;
    first.instance->getStateInformation (state);
    // The second instance only ever receives the saved bytes, so matching values show that the
    // state alone carries them.
    second.instance->setStateInformation (state.getData(), (int) state.getSize());

    for (const auto& [name, value] : changes)
    {
        auto* restored = findParameter (*second.instance, name);
        EXPECT_NEAR (restored->getValue(), value, 1.0e-6f) << name;
        EXPECT_EQ (restored->getCurrentValueAsText(), findParameter (*first.instance, name)->getCurrentValueAsText())
            << name;
    }

    // The component state is the plug-in's own block with the wrapper's trailer behind it.
    const auto component = componentStateOf (state);
    // More than 9 bytes: a 4-byte tag, a 4-byte length, the text and its terminating zero byte.
    ASSERT_GT (component.getSize(), 9u);
    const auto* bytes = static_cast<const char*> (component.getData());
    EXPECT_EQ (std::string (bytes, 4), "VC2!");

    // The length is little-endian in bytes 4 to 7. The XML fills bytes 8 to 8 + length - 1 and is
    // followed by one zero byte, and the trailer starts at 9 + length.
    const auto length = (size_t) juce::ByteOrder::littleEndianInt (bytes + 4);
    ASSERT_LT (length + 9, component.getSize());
    EXPECT_EQ (bytes[8 + length], 0);

    const std::string text (bytes + 8, length);
    // rfind from position 0 is a starts-with test covering the declaration, the root element and
    // the first PARAM child.
    EXPECT_EQ (text.rfind ("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <QuorState><PARAM ", 0), 0u);
    EXPECT_EQ (text.find ("byps"), std::string::npos);

    const std::string trailer (bytes + 9 + length, component.getSize() - 9 - length);
    // The trailer must end with the 15 characters of the wrapper's private-data marker.
    EXPECT_EQ (trailer.substr (trailer.size() - 15), "JUCEPrivateData");
}

TEST (HostIdentity, BlocksProcessInMonoAndInStereo)
{
    constexpr int blockSize = 512;
    const auto loaded = loadVorlane (48000.0, blockSize);
    ASSERT_NE (loaded.instance, nullptr);
    auto& instance = *loaded.instance;

    for (const auto& set : { Set::mono(), Set::stereo() })
    {
        SCOPED_TRACE (set.getDescription());
        // The layout is set before prepareToPlay and resources are released after each run, so
        // each width is prepared from scratch.
        ASSERT_TRUE (instance.setBusesLayout (makeLayout (set, set)));

        instance.prepareToPlay (48000.0, blockSize);
        // A positive peak shows the output is not silent; processSine has already checked that
        // every sample is finite.
        EXPECT_GT (processSine (instance, set.size(), blockSize), 0.0f);
        instance.releaseResources();
    }
}
