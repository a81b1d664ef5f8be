#pragma once

#include <juce_core/juce_core.h>

#include <vector>

// One setting of a preset: a plain value in the parameter's own units, a choice as its index.
struct PresetValue
{
    juce::String paramID;
    float value = 0.0f;
};

// A factory preset and the builder operations that fill its settings; each returns the preset so calls chain.
// Band, LFO and slot numbers are one-based, as the user sees them.
struct FactoryPreset
{
    FactoryPreset (juce::String presetCategory, juce::String presetName, juce::String presetDescription);

    FactoryPreset& set (const juce::String& paramID, float value);
    FactoryPreset& setSplit (int bandCount, float x1, float x2, float x3);
    FactoryPreset& setBand (int band, int style, float drive, float tone, float mix, float level);
    FactoryPreset& setGains (float input, float mix, float output);
    FactoryPreset& setLfo (int lfo, int shape, float rate, int division);
    FactoryPreset& setEnv (int source, float attack, float release, float threshold);
    FactoryPreset& setMod (int slot, int source, int target, float amount);

    juce::String category;
    juce::String name;
    juce::String description;
    std::vector<PresetValue> values;
};

// The 31 factory presets, built on the first call and shared by every instance; safe to call from any thread.
const std::vector<FactoryPreset>& getFactoryPresets();
