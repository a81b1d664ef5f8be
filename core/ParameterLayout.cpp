/*
 * Builds the plug-in's parameter layout. createParameterLayout fills one Layout through a
 * LayoutBuilder, adding the groups in a fixed order: globals, crossovers, bands, LFOs, envelope
 * followers and modulation slots. That order is the order of the processor's parameter list. Each
 * group passes a version hint, 1 for the first three groups and 2 for the modulation section. One
 * FloatAttributeSets supplies the unit labels and text functions and is shared by reference with
 * every add function. Choice lists come from the name tables through choicesFromTable, except the
 * target list, which is built from modTargetName.
 */
#include "core/QuorProcessor.h"
#include "core/ValueText.h"

namespace
{
using Layout = juce::AudioProcessorValueTreeState::ParameterLayout;
using FloatAttributes = juce::AudioParameterFloatAttributes;
using TextFunction = juce::String (*) (float, int);

// Passed as the ParameterID version hint of every parameter in its group, so all globals,
// crossovers and band controls carry 1.
constexpr int globalVersion = 1;  // globals, crossovers, bands
constexpr int modulationVersion = 2; // LFOs, envelope followers, modulation slots

// The label is the unit text, and toText formats a value with the value and a maximum length as
// its arguments.
FloatAttributes textAttributes (const juce::String& label, TextFunction toText)
{
    return FloatAttributes().withLabel (label).withStringFromValueFunction (toText);
}

// The step makes the parameter snap to a grid: -24 to 24 dB with step 0.01 gives 4800 steps, so
// 4801 legal values.
juce::NormalisableRange<float> linearRange (float start, float end, float step)
{
    return { start, end, step };
}

// Constructed once per layout and passed by const reference, so every parameter of a kind gets the
// same label and text function.
struct FloatAttributeSets
{
    FloatAttributes signedDecibels = textAttributes ("dB", signedDecibelsToText);
    FloatAttributes percent = textAttributes ("%", percentToText);
    // Frequency is the only set given a text-to-value function, so typed text is parsed by
    // textToFrequency; the other sets keep the attributes' default parsing.
    FloatAttributes frequency = textAttributes ("Hz", frequencyToText)
                                    .withValueFromStringFunction ([] (const juce::String& text)
                                                                  { return textToFrequency (text); });
    FloatAttributes tone = textAttributes ({}, toneToText);
    FloatAttributes rate = textAttributes ("Hz", rateToText);
    FloatAttributes milliseconds = textAttributes ("ms", millisecondsToText);
    FloatAttributes decibels = textAttributes ("dB", decibelsToText);
    FloatAttributes signedPercent = textAttributes ({}, signedPercentToText);
};

// Holds a reference to the layout, so it must not outlive it; createParameterLayout keeps both on
// its own stack.
class LayoutBuilder
{
public:
    explicit LayoutBuilder (Layout& layoutToFill) : layout (layoutToFill) {}

    void addFloat (int version, const juce::String& id, const juce::String& name,
                   juce::NormalisableRange<float> range, float defaultValue, const FloatAttributes& attributes)
    {
        // The unique_ptr hands ownership of the new parameter to the layout, and later to the
        // value tree state built from it.
        layout.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { id, version }, name, range,
                                                                 defaultValue, attributes));
    }

    void addChoice (int version, const juce::String& id, const juce::String& name,
                    const juce::StringArray& choices, int defaultIndex)
    {
        layout.add (std::make_unique<juce::AudioParameterChoice> (juce::ParameterID { id, version }, name, choices,
                                                                  defaultIndex));
    }

    void addSwitch (int version, const juce::String& id, const juce::String& name, bool defaultValue)
    {
        layout.add (std::make_unique<juce::AudioParameterBool> (juce::ParameterID { id, version }, name, defaultValue));
    }

private:
    Layout& layout;
};

void addGlobals (LayoutBuilder& builder, const FloatAttributeSets& attributes)
{
    // Default choices are table indices: 2 selects the third entry of bandCountNames, and 1
    // selects the second entry of qualityNames.
    builder.addChoice (globalVersion, ParamIDs::numBands, "Bands", choicesFromTable (bandCountNames, 4), 2);
    builder.addChoice (globalVersion, ParamIDs::quality, "Quality", choicesFromTable (qualityNames, 4), 1);
    builder.addSwitch (globalVersion, ParamIDs::autoGain, "Auto Gain", true);
    builder.addFloat (globalVersion, ParamIDs::inGain, "Input", linearRange (-24.0f, 24.0f, 0.01f), 0.0f,
                      attributes.signedDecibels);
    builder.addFloat (globalVersion, ParamIDs::outGain, "Output", linearRange (-24.0f, 24.0f, 0.01f), 0.0f,
                      attributes.signedDecibels);
    builder.addFloat (globalVersion, ParamIDs::mix, "Mix", linearRange (0.0f, 100.0f, 0.01f), 100.0f,
                      attributes.percent);
}

void addCrossovers (LayoutBuilder& builder, const FloatAttributeSets& attributes)
{
    // Default cutoffs rise from 120 Hz to 1 kHz to 5 kHz, so the default split points start in
    // ascending order.
    constexpr float defaults[numCrossovers] { 120.0f, 1000.0f, 5000.0f };

    for (int i = 0; i < numCrossovers; ++i)
        builder.addFloat (globalVersion, crossoverParamID (i), "Crossover " + juce::String (i + 1), crossoverRange(),
                          defaults[i], attributes.frequency);
}

void addBands (LayoutBuilder& builder, const FloatAttributeSets& attributes)
{
    // SaturationStyle values serve directly as indices into styleNames, which has
    // numSaturationStyles entries.
    constexpr int defaultStyles[numBandsMax] { tape, softTube, transformer, tape };
    const auto styles = choicesFromTable (styleNames, numSaturationStyles);

    // All four bands are always registered, seven parameters each and 28 in all, so the parameter
    // list does not change with the Bands choice.
    for (int b = 0; b < numBandsMax; ++b)
    {
        const auto name = "Band " + juce::String (b + 1) + " ";
        builder.addChoice (globalVersion, bandParamID (b, "style"), name + "Style", styles, defaultStyles[b]);
        builder.addFloat (globalVersion, bandParamID (b, "drive"), name + "Drive", linearRange (0.0f, 36.0f, 0.01f),
                          3.0f, attributes.signedDecibels);
        builder.addFloat (globalVersion, bandParamID (b, "tone"), name + "Tone", linearRange (-100.0f, 100.0f, 0.1f),
                          0.0f, attributes.tone);
        builder.addFloat (globalVersion, bandParamID (b, "mix"), name + "Mix", linearRange (0.0f, 100.0f, 0.01f),
                          100.0f, attributes.percent);
        builder.addFloat (globalVersion, bandParamID (b, "level"), name + "Level", linearRange (-24.0f, 12.0f, 0.01f),
                          0.0f, attributes.signedDecibels);
        builder.addSwitch (globalVersion, bandParamID (b, "solo"), name + "Solo", false);
        builder.addSwitch (globalVersion, bandParamID (b, "bypass"), name + "Bypass", false);
    }
}

void addLfos (LayoutBuilder& builder, const FloatAttributeSets& attributes)
{
    constexpr float defaultRates[numLfos] { 1.0f, 0.25f };
    const auto shapes = choicesFromTable (lfoShapeNames, numLfoShapes);
    const auto divisions = choicesFromTable (lfoDivisionNames, numLfoDivisions);

    for (int i = 0; i < numLfos; ++i)
    {
        const auto name = "LFO " + juce::String (i + 1) + " ";
        builder.addChoice (modulationVersion, lfoParamID (i, "shape"), name + "Shape", shapes, lfoSine);
        // The rate spans 0.02 to 20 Hz, a factor of 1000. The two LFOs start at different rates, 1
        // Hz and 0.25 Hz.
        builder.addFloat (modulationVersion, lfoParamID (i, "rate"), name + "Rate", logRange (0.02f, 20.0f),
                          defaultRates[i], attributes.rate);
        builder.addSwitch (modulationVersion, lfoParamID (i, "sync"), name + "Sync", false);
        builder.addChoice (modulationVersion, lfoParamID (i, "division"), name + "Division", divisions, quarter);
    }
}

void addEnvelopes (LayoutBuilder& builder, const FloatAttributeSets& attributes)
{
    // 5 is the length of envSourceNames and the number of EnvSource values, so envFromInput, 0, is
    // a valid default index.
    const auto sources = choicesFromTable (envSourceNames, 5);

    for (int i = 0; i < numEnvelopes; ++i)
    {
        const auto name = "Env " + juce::String (i + 1) + " ";
        builder.addChoice (modulationVersion, envParamID (i, "source"), name + "Source", sources, envFromInput);
        builder.addFloat (modulationVersion, envParamID (i, "attack"), name + "Attack", logRange (0.1f, 500.0f), 10.0f,
                          attributes.milliseconds);
        builder.addFloat (modulationVersion, envParamID (i, "release"), name + "Release", logRange (5.0f, 3000.0f),
                          150.0f, attributes.milliseconds);
        builder.addFloat (modulationVersion, envParamID (i, "threshold"), name + "Threshold",
                          linearRange (-60.0f, 0.0f, 0.1f), -30.0f, attributes.decibels);
    }
}

void addModSlots (LayoutBuilder& builder, const FloatAttributeSets& attributes)
{
    const auto sources = choicesFromTable (modSourceNames, numModSources);
    juce::StringArray targets;

    // The list has ModTarget::count, 23, entries, one per target number, so a choice index equals
    // its target: index 6 is band (1, tone) = 1 + 4 × 1 + 1.
    for (int t = 0; t < ModTarget::count; ++t)
        targets.add (modTargetName (t));

    for (int i = 0; i < numModSlots; ++i)
    {
        const auto name = "Mod " + juce::String (i + 1) + " ";
        // A fresh slot reads source Off, target none and amount 0.
        builder.addChoice (modulationVersion, modParamID (i, "source"), name + "Source", sources, modSourceOff);
        builder.addChoice (modulationVersion, modParamID (i, "target"), name + "Target", targets, ModTarget::none);
        builder.addFloat (modulationVersion, modParamID (i, "amount"), name + "Amount",
                          linearRange (-100.0f, 100.0f, 0.1f), 0.0f, attributes.signedPercent);
    }
}
} // namespace

// Static, so the constructor can call it while it initialises parameterStore. It adds 6 + 3 + 28 +
// 8 + 8 + 24 = 77 parameters, which matches numParameters.
juce::AudioProcessorValueTreeState::ParameterLayout QuorProcessor::createParameterLayout()
{
    const FloatAttributeSets attributes;
    Layout layout;
    LayoutBuilder builder (layout);

    addGlobals (builder, attributes);
    addCrossovers (builder, attributes);
    addBands (builder, attributes);
    addLfos (builder, attributes);
    addEnvelopes (builder, attributes);
    addModSlots (builder, attributes);

    return layout;
}
