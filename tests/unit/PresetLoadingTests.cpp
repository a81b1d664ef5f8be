/*
 * Checks QuorProcessor::loadPreset as a host would observe it through parameter listeners.
 * ParameterEventLog attaches to every parameter on construction and records value reports and
 * gesture edges in the order they arrive, so it must exist before the load it watches. The tests
 * check the gesture pattern of a load (each parameter reset to its default, then one gesture per
 * setting) and that an out-of-range index changes nothing. They also check that loaded values land
 * within a step of the stored ones, and that the current index and the state's "presetName"
 * property name the last preset loaded.
 */
#include "core/FactoryPresets.h"
#include "core/QuorProcessor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace
{
// Records every value report and gesture edge, as a host sees them.
class ParameterEventLog : public juce::AudioProcessorParameter::Listener
{
public:
    // Which listener callback produced an event; begin and end come from gesture edges.
    enum class Kind
    {
        begin,
        value,
        end
    };

    // One callback; value is 0 for gesture edges.
    struct Event
    {
        int parameterIndex;
        Kind kind;
        float value;
    };

    // Registers with every parameter in the processor's list. parameterIndex in each event is that
    // parameter's position in the list.
    explicit ParameterEventLog (juce::AudioProcessor& processorToWatch) : processor (processorToWatch)
    {
        for (auto* parameter : processor.getParameters())
            parameter->addListener (this);
    }

    // Detaches from every parameter, so none keeps a pointer to a log that has gone out of scope.
    ~ParameterEventLog() override
    {
        for (auto* parameter : processor.getParameters())
            parameter->removeListener (this);
    }

    void parameterValueChanged (int parameterIndex, float newValue) override
    {
        events.push_back ({ parameterIndex, Kind::value, newValue });
    }

    void parameterGestureChanged (int parameterIndex, bool gestureIsStarting) override
    {
        events.push_back ({ parameterIndex, gestureIsStarting ? Kind::begin : Kind::end, 0.0f });
    }

    std::vector<Event> events;

private:
    juce::AudioProcessor& processor;
};

// The parameter at position index, as a RangedAudioParameter for access to its default and range.
juce::RangedAudioParameter& parameterAt (QuorProcessor& processor, int index)
{
    return *dynamic_cast<juce::RangedAudioParameter*> (processor.getParameters()[index]);
}

// Moves every parameter away from its default, so a load has to bring each one back.
void moveEveryParameterOffDefault (QuorProcessor& processor)
{
    // A default below 0.5 goes to 1 and any other to 0, so every parameter moves by at least 0.5
    // in normalised terms; a default of exactly 0.5 goes to 0.
    for (auto* parameter : processor.getParameters())
        parameter->setValueNotifyingHost (parameter->getDefaultValue() < 0.5f ? 1.0f : 0.0f);
}

// Normalised values in list order, for comparing whole states.
std::vector<float> normalisedValues (QuorProcessor& processor)
{
    std::vector<float> values;

    for (auto* parameter : processor.getParameters())
        values.push_back (parameter->getValue());

    return values;
}

// Reads the plain value, in the parameter's own units, from the store's atomic.
float plainValue (QuorProcessor& processor, const juce::String& paramID)
{
    return processor.parameterStore.getRawParameterValue (paramID)->load();
}

// Each test gets a freshly constructed processor.
class PresetLoading : public testing::Test
{
protected:
    QuorProcessor processor;
};
} // namespace

// A load must produce a begin, value, end triple for every parameter in list order, carrying its
// default, then one triple per preset setting in the preset's order. With row 1's 31 settings and
// 77 parameters that makes 108 gestures and 324 events.
TEST_F (PresetLoading, ResetsEveryParameterThenAppliesEachSettingInItsOwnGesture)
{
    const auto& presets = getFactoryPresets();
    const auto numParams = processor.getParameters().size();
    ASSERT_EQ (numParams, numParameters);

    for (const int index : { 1, 29, 1 }) // the repeat proves nothing is skipped for an unchanged value
    {
        SCOPED_TRACE ("preset " + std::to_string (index));
        const auto& preset = presets[(size_t) index];
        ParameterEventLog log (processor);
        processor.loadPreset (index);

        const auto numGestures = (size_t) numParams + preset.values.size();
        ASSERT_EQ (log.events.size(), 3 * numGestures);

        for (size_t g = 0; g < numGestures; ++g)
        {
            const auto& begin = log.events[3 * g];
            const auto& value = log.events[3 * g + 1];
            const auto& end = log.events[3 * g + 2];
            const auto isReset = g < (size_t) numParams;
            // For a setting, g minus numParams is its position within the preset, and the expected
            // index comes from looking up its ID.
            const auto expectedIndex =
                isReset ? (int) g
                        : processor.parameterStore.getParameter (preset.values[g - (size_t) numParams].paramID)
                              ->getParameterIndex();

            EXPECT_EQ (begin.kind, ParameterEventLog::Kind::begin) << g;
            EXPECT_EQ (value.kind, ParameterEventLog::Kind::value) << g;
            EXPECT_EQ (end.kind, ParameterEventLog::Kind::end) << g;
            EXPECT_EQ (begin.parameterIndex, expectedIndex) << g;
            EXPECT_EQ (value.parameterIndex, expectedIndex) << g;
            EXPECT_EQ (end.parameterIndex, expectedIndex) << g;

            if (isReset)
            {
                // Only the reset values are compared exactly; values from settings are checked
                // after snapping in other tests.
                EXPECT_EQ (value.value, parameterAt (processor, (int) g).getDefaultValue()) << g;
            }
        }
    }
}

// Preset 3 is loaded first so there is a known index and name to keep. Indexes -1, 31 and 1000
// must then produce no events and leave values, index and name unchanged.
TEST_F (PresetLoading, IndexOutsideTheListChangesNothing)
{
    processor.loadPreset (3);
    moveEveryParameterOffDefault (processor);
    const auto before = normalisedValues (processor);

    for (const int index : { -1, 31, 1000 })
    {
        SCOPED_TRACE (index);
        ParameterEventLog log (processor);
        processor.loadPreset (index);

        EXPECT_TRUE (log.events.empty());
        EXPECT_EQ (normalisedValues (processor), before);
        EXPECT_EQ (processor.getCurrentPresetIndex(), 3);
        EXPECT_EQ (processor.parameterStore.state.getProperty ("presetName").toString(), "Kick - Thump & Click");
    }
}

// Init has no settings, so only the reset can bring each moved parameter back to its default.
TEST_F (PresetLoading, InitLeavesEveryParameterAtItsDefault)
{
    moveEveryParameterOffDefault (processor);
    processor.loadPreset (0);

    for (auto* parameter : processor.getParameters())
        EXPECT_NEAR (parameter->getValue(), parameter->getDefaultValue(), 1.0e-6f) << parameter->getName (32);

    EXPECT_EQ (processor.getCurrentPresetIndex(), 0);
    EXPECT_EQ (processor.parameterStore.state.getProperty ("presetName").toString(), "Init");
}

TEST_F (PresetLoading, EveryPresetSetsWhatItNamesAndDefaultsTheRest)
{
    const auto& presets = getFactoryPresets();

    for (int index = 0; index < (int) presets.size(); ++index)
    {
        const auto& preset = presets[(size_t) index];
        SCOPED_TRACE (preset.name);
        moveEveryParameterOffDefault (processor);
        processor.loadPreset (index);

        std::set<juce::String> named;

        for (const auto& setting : preset.values)
        {
            named.insert (setting.paramID);
            const auto& range = processor.parameterStore.getParameter (setting.paramID)->getNormalisableRange();
            // Lands within half a step of the stored value (log ranges have no step).
            const auto tolerance = 0.5f * range.interval + 1.0e-4f * std::abs (setting.value) + 1.0e-6f;
            // For a 0.1 step and 33.333332, the tolerance is 0.05 + 0.0033 + 0.000001, about
            // 0.053, which admits the snapped 33.3.
            EXPECT_NEAR (plainValue (processor, setting.paramID), setting.value, tolerance) << setting.paramID;
        }

        // Every parameter the preset doesn't name must be back at its default, which shows the
        // reset happened after moveEveryParameterOffDefault.
        for (auto* parameter : processor.getParameters())
        {
            const auto& ranged = *dynamic_cast<juce::RangedAudioParameter*> (parameter);

            if (named.count (ranged.getParameterID()) == 0)
            {
                EXPECT_NEAR (ranged.getValue(), ranged.getDefaultValue(), 1.0e-6f) << ranged.getParameterID();
            }
        }

        EXPECT_EQ (processor.getCurrentPresetIndex(), index);
        EXPECT_EQ (processor.parameterStore.state.getProperty ("presetName").toString(), preset.name);
    }
}

// Rounding to the 0.1 step gives 33.333332 to 33.3 and 27.777779 to 27.8.
TEST_F (PresetLoading, ValueBetweenStepsSnapsToTheParameterStep)
{
    processor.loadPreset (1); // modulation amount 33.333332 on a 0.1 step
    EXPECT_NEAR (plainValue (processor, "mod1_amount"), 33.3f, 1.0e-4f);

    processor.loadPreset (8);
    EXPECT_NEAR (plainValue (processor, "mod1_amount"), 33.3f, 1.0e-4f);
    EXPECT_NEAR (plainValue (processor, "mod2_amount"), 27.8f, 1.0e-4f);
}

// Before any load the index is -1 and the property is absent. Moving parameters after a load
// leaves both naming that load.
TEST_F (PresetLoading, RecordNamesThePresetLoadedLastNotTheCurrentValues)
{
    EXPECT_EQ (processor.getCurrentPresetIndex(), -1);
    EXPECT_FALSE (processor.parameterStore.state.hasProperty ("presetName"));

    processor.loadPreset (7);
    parameterAt (processor, 0).setValueNotifyingHost (0.0f);
    processor.parameterStore.getParameter ("b1_drive")->setValueNotifyingHost (1.0f);

    EXPECT_EQ (processor.getCurrentPresetIndex(), 7);
    EXPECT_EQ (processor.parameterStore.state.getProperty ("presetName").toString(), "Drum Bus - Smash");
}

TEST_F (PresetLoading, TouchesNoParameterOutsideTheProcessorsOwnList)
{
    // The host's bypass switch lives in the plug-in wrapper, outside this list; a load reports only these 77.
    EXPECT_EQ (processor.getBypassParameter(), nullptr);

    // The log must attach before the load to see its events.
    ParameterEventLog log (processor);
    processor.loadPreset (15);

    ASSERT_FALSE (log.events.empty());

    for (const auto& event : log.events)
    {
        // Every event's index must fall inside 0 to numParameters - 1.
        EXPECT_GE (event.parameterIndex, 0);
        EXPECT_LT (event.parameterIndex, numParameters);
    }
}
