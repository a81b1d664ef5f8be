/*
 * Defines the fixed parameter ID strings, the display names of the choice parameters, and helpers
 * that build indexed IDs from a zero-based index as prefix, index plus one, underscore and word,
 * so bandParamID (0, "drive") gives b1_drive, while crossoverParamID (2) gives xover3 with no
 * underscore. modTargetName turns a modulation target number into a label.
 */
#include "core/ParameterIds.h"

namespace ParamIDs
{
const juce::String numBands { "numBands" };
const juce::String quality { "quality" };
const juce::String autoGain { "autoGain" };
const juce::String inGain { "inGain" };
const juce::String outGain { "outGain" };
const juce::String mix { "mix" };
} // namespace ParamIDs

const char* const styleNames[8] { "Soft Tube", "Hot Tube", "Tape", "Transformer", "Transistor", "Diode", "Fuzz", "Fold" };
const char* const lfoShapeNames[7] { "Sine", "Triangle", "Ramp Up", "Ramp Down", "Square", "Random", "Drift" };
const char* const lfoDivisionNames[13] { "4 Bars", "2 Bars", "1 Bar", "1/2", "1/4", "1/4 D", "1/4 T",
                                         "1/8", "1/8 D", "1/8 T", "1/16", "1/16 T", "1/32" };
const char* const envSourceNames[5] { "Input", "Band 1", "Band 2", "Band 3", "Band 4" };
const char* const modSourceNames[5] { "Off", "LFO 1", "LFO 2", "Env 1", "Env 2" };
const char* const bandCountNames[4] { "1 Band", "2 Bands", "3 Bands", "4 Bands" };
const char* const qualityNames[4] { "Off", "2x", "4x", "8x" };
const char* const modTargetParamNames[4] { "Drive", "Tone", "Mix", "Level" };
const char* const modBandParamSuffixes[4] { "drive", "tone", "mix", "level" };

namespace
{
juce::String familyID (const char* prefix, int index, const char* word)
{
    return juce::String (prefix) + juce::String (index + 1) + "_" + word;
}
} // namespace

juce::String crossoverParamID (int index) { return "xover" + juce::String (index + 1); }
juce::String bandParamID (int index, const char* word) { return familyID ("b", index, word); }
juce::String lfoParamID (int index, const char* word) { return familyID ("lfo", index, word); }
juce::String envParamID (int index, const char* word) { return familyID ("env", index, word); }
juce::String modParamID (int index, const char* word) { return familyID ("mod", index, word); }

juce::String modTargetName (int target)
{
    // 0 and anything from ModTarget::count up read None.
    if (target < 1 || target >= ModTarget::count)
        return "None";

    if (target < ModTarget::firstCrossover)
    {
        // Band targets come in groups of four, one per entry of modTargetParamNames: offset 5
        // gives Band 2 Tone.
        const auto offset = target - ModTarget::firstBand;
        return "Band " + juce::String (offset / 4 + 1) + " " + modTargetParamNames[offset % 4];
    }

    if (target < ModTarget::inputGain)
        return "Crossover " + juce::String (target - ModTarget::firstCrossover + 1);

    if (target == ModTarget::inputGain)
        return "Input";

    // Past the input gain only outputGain is named Output; every other remaining target below
    // count reads Master Mix.
    return target == ModTarget::outputGain ? "Output" : "Master Mix";
}
