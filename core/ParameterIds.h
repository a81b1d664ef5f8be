#pragma once

#include <juce_core/juce_core.h>

// The vocabulary every part of the plug-in uses to name a parameter, a choice or a modulation target.

namespace ParamIDs
{
extern const juce::String numBands;
extern const juce::String quality;
extern const juce::String autoGain;
extern const juce::String inGain;
extern const juce::String outGain;
extern const juce::String mix;
} // namespace ParamIDs

constexpr int numBandsMax = 4;
constexpr int numCrossovers = 3;
constexpr int numLfos = 2;
constexpr int numEnvelopes = 2;
constexpr int numModSlots = 8;
constexpr int numParameters = 77;

// Indices are zero-based and written one-based: bandParamID (0, "drive") is "b1_drive".
juce::String crossoverParamID (int index);
juce::String bandParamID (int index, const char* word);
juce::String lfoParamID (int index, const char* word);
juce::String envParamID (int index, const char* word);
juce::String modParamID (int index, const char* word);

extern const char* const styleNames[8];
extern const char* const lfoShapeNames[7];
extern const char* const lfoDivisionNames[13];
extern const char* const envSourceNames[5];
extern const char* const modSourceNames[5];
extern const char* const bandCountNames[4];
extern const char* const qualityNames[4];
extern const char* const modTargetParamNames[4];
extern const char* const modBandParamSuffixes[4];

enum SaturationStyle
{
    softTube,
    hotTube,
    tape,
    transformer,
    transistor,
    diode,
    fuzz,
    fold,
    numSaturationStyles
};

enum LfoShape
{
    lfoSine,
    lfoTriangle,
    lfoRampUp,
    lfoRampDown,
    lfoSquare,
    lfoRandom,
    lfoDrift,
    numLfoShapes
};

enum LfoDivision
{
    fourBars,
    twoBars,
    oneBar,
    half,
    quarter,
    quarterDotted,
    quarterTriplet,
    eighth,
    eighthDotted,
    eighthTriplet,
    sixteenth,
    sixteenthTriplet,
    thirtySecond,
    numLfoDivisions
};

enum EnvSource
{
    envFromInput,
    envFromBand1,
    envFromBand2,
    envFromBand3,
    envFromBand4
};

enum ModSource
{
    modSourceOff,
    modSourceLfo1,
    modSourceLfo2,
    modSourceEnv1,
    modSourceEnv2,
    numModSources
};

// 0 none; 1 + 4 b + k for band b (zero-based) and k = drive, tone, mix, level; then the crossovers,
// input gain, output gain and master mix.
namespace ModTarget
{
constexpr int none = 0;
constexpr int firstBand = 1;
constexpr int firstCrossover = 17;
constexpr int inputGain = 20;
constexpr int outputGain = 21;
constexpr int masterMix = 22;
constexpr int count = 23;

constexpr int band (int bandIndex, int word) noexcept { return firstBand + 4 * bandIndex + word; }
constexpr int crossover (int index) noexcept { return firstCrossover + index; }

enum BandWord
{
    drive,
    tone,
    mix,
    level
};
} // namespace ModTarget

juce::String modTargetName (int target);

// Choice readers: a raw value is truncated toward zero and clamped into the table.
inline int choiceIndex (float rawValue, int lastIndex) noexcept
{
    if (! (rawValue > 0.0f)) // also catches NaN
        return 0;

    return rawValue >= (float) lastIndex ? lastIndex : (int) rawValue;
}

inline bool switchIsOn (float rawValue) noexcept { return rawValue > 0.5f; }
