/*
 * Lists by hand every parameter the plug-in exposes, in the order a host sees them, for tests to
 * compare the real parameter layout with. Each row gives the position, ID, display name, kind,
 * plain range, step, default, unit label, version hint and the text shown at the default.
 * Positions 1 to 37 carry version hint 1 and cover the global controls, three crossovers and four
 * bands of seven parameters each; positions 38 to 77 carry hint 2 and cover two LFOs, two envelope
 * followers and eight modulation slots of source, target and amount.
 */
#pragma once

#include <vector>

// The plug-in's 77 parameters as a host sees them, written out by hand so that the layout code is
// checked against the table rather than against itself.
namespace ExpectedLayout
{
// In the table choices and toggles always step by 1, linear parameters step by 0.01 or 0.1, and
// each logarithmic parameter has interval 0 and a range spanning decades, such as 20 to 20000 Hz
// or 0.1 to 500 ms.
enum class Kind
{
    choice,
    toggle,
    linear,
    logarithmic
};

// One host-visible parameter with every property a test checks.
struct Parameter
{
    // Runs from 1 to 77 and equals each row's place in the vector plus one.
    int position;
    // The ID the tests also use to look the parameter up, e.g. "env2_attack".
    const char* id;
    const char* name;
    Kind kind;
    // Start and end are plain values; for a choice they are indices, so it has end + 1 options:
    // numBands 0..3 gives the four items of the bands box, and a mod target 0..22 gives 23.
    float start;
    float end;
    // Zero marks a continuous parameter; every logarithmic row here uses it.
    float interval;
    // A plain value, not normalised: numBands 2 shows "3 Bands", quality 1 shows "2x", and band
    // 2's style 0 shows "Soft Tube" while bands 1 and 4 start on 2 ("Tape") and band 3 on 3
    // ("Transformer").
    float defaultValue;
    // The unit suffix, empty for choices, toggles, tone and mod amount.
    const char* label;
    // Splits the table into two groups: 1 for positions 1..37 and 2 for 38..77.
    int versionHint;
    // The text the parameter displays at its default, e.g. "1.00 kHz" for a 1000 Hz crossover or
    // "Flat" for a tone of 0.
    const char* defaultText;
};

// Choices run over their indices with interval 1, switches over 0 and 1.
inline const std::vector<Parameter> parameters {
    { 1, "numBands", "Bands", Kind::choice, 0.0f, 3.0f, 1.0f, 2.0f, "", 1, "3 Bands" },
    { 2, "quality", "Quality", Kind::choice, 0.0f, 3.0f, 1.0f, 1.0f, "", 1, "2x" },
    { 3, "autoGain", "Auto Gain", Kind::toggle, 0.0f, 1.0f, 1.0f, 1.0f, "", 1, "On" },
    { 4, "inGain", "Input", Kind::linear, -24.0f, 24.0f, 0.01f, 0.0f, "dB", 1, "0.0 dB" },
    { 5, "outGain", "Output", Kind::linear, -24.0f, 24.0f, 0.01f, 0.0f, "dB", 1, "0.0 dB" },
    { 6, "mix", "Mix", Kind::linear, 0.0f, 100.0f, 0.01f, 100.0f, "%", 1, "100%" },
    { 7, "xover1", "Crossover 1", Kind::logarithmic, 20.0f, 20000.0f, 0.0f, 120.0f, "Hz", 1, "120 Hz" },
    { 8, "xover2", "Crossover 2", Kind::logarithmic, 20.0f, 20000.0f, 0.0f, 1000.0f, "Hz", 1, "1.00 kHz" },
    { 9, "xover3", "Crossover 3", Kind::logarithmic, 20.0f, 20000.0f, 0.0f, 5000.0f, "Hz", 1, "5.00 kHz" },
    { 10, "b1_style", "Band 1 Style", Kind::choice, 0.0f, 7.0f, 1.0f, 2.0f, "", 1, "Tape" },
    { 11, "b1_drive", "Band 1 Drive", Kind::linear, 0.0f, 36.0f, 0.01f, 3.0f, "dB", 1, "+3.0 dB" },
    { 12, "b1_tone", "Band 1 Tone", Kind::linear, -100.0f, 100.0f, 0.1f, 0.0f, "", 1, "Flat" },
    { 13, "b1_mix", "Band 1 Mix", Kind::linear, 0.0f, 100.0f, 0.01f, 100.0f, "%", 1, "100%" },
    { 14, "b1_level", "Band 1 Level", Kind::linear, -24.0f, 12.0f, 0.01f, 0.0f, "dB", 1, "0.0 dB" },
    { 15, "b1_solo", "Band 1 Solo", Kind::toggle, 0.0f, 1.0f, 1.0f, 0.0f, "", 1, "Off" },
    { 16, "b1_bypass", "Band 1 Bypass", Kind::toggle, 0.0f, 1.0f, 1.0f, 0.0f, "", 1, "Off" },
    { 17, "b2_style", "Band 2 Style", Kind::choice, 0.0f, 7.0f, 1.0f, 0.0f, "", 1, "Soft Tube" },
    { 18, "b2_drive", "Band 2 Drive", Kind::linear, 0.0f, 36.0f, 0.01f, 3.0f, "dB", 1, "+3.0 dB" },
    { 19, "b2_tone", "Band 2 Tone", Kind::linear, -100.0f, 100.0f, 0.1f, 0.0f, "", 1, "Flat" },
    { 20, "b2_mix", "Band 2 Mix", Kind::linear, 0.0f, 100.0f, 0.01f, 100.0f, "%", 1, "100%" },
    { 21, "b2_level", "Band 2 Level", Kind::linear, -24.0f, 12.0f, 0.01f, 0.0f, "dB", 1, "0.0 dB" },
    { 22, "b2_solo", "Band 2 Solo", Kind::toggle, 0.0f, 1.0f, 1.0f, 0.0f, "", 1, "Off" },
    { 23, "b2_bypass", "Band 2 Bypass", Kind::toggle, 0.0f, 1.0f, 1.0f, 0.0f, "", 1, "Off" },
    { 24, "b3_style", "Band 3 Style", Kind::choice, 0.0f, 7.0f, 1.0f, 3.0f, "", 1, "Transformer" },
    { 25, "b3_drive", "Band 3 Drive", Kind::linear, 0.0f, 36.0f, 0.01f, 3.0f, "dB", 1, "+3.0 dB" },
    { 26, "b3_tone", "Band 3 Tone", Kind::linear, -100.0f, 100.0f, 0.1f, 0.0f, "", 1, "Flat" },
    { 27, "b3_mix", "Band 3 Mix", Kind::linear, 0.0f, 100.0f, 0.01f, 100.0f, "%", 1, "100%" },
    { 28, "b3_level", "Band 3 Level", Kind::linear, -24.0f, 12.0f, 0.01f, 0.0f, "dB", 1, "0.0 dB" },
    { 29, "b3_solo", "Band 3 Solo", Kind::toggle, 0.0f, 1.0f, 1.0f, 0.0f, "", 1, "Off" },
    { 30, "b3_bypass", "Band 3 Bypass", Kind::toggle, 0.0f, 1.0f, 1.0f, 0.0f, "", 1, "Off" },
    { 31, "b4_style", "Band 4 Style", Kind::choice, 0.0f, 7.0f, 1.0f, 2.0f, "", 1, "Tape" },
    { 32, "b4_drive", "Band 4 Drive", Kind::linear, 0.0f, 36.0f, 0.01f, 3.0f, "dB", 1, "+3.0 dB" },
    { 33, "b4_tone", "Band 4 Tone", Kind::linear, -100.0f, 100.0f, 0.1f, 0.0f, "", 1, "Flat" },
    { 34, "b4_mix", "Band 4 Mix", Kind::linear, 0.0f, 100.0f, 0.01f, 100.0f, "%", 1, "100%" },
    { 35, "b4_level", "Band 4 Level", Kind::linear, -24.0f, 12.0f, 0.01f, 0.0f, "dB", 1, "0.0 dB" },
    { 36, "b4_solo", "Band 4 Solo", Kind::toggle, 0.0f, 1.0f, 1.0f, 0.0f, "", 1, "Off" },
    { 37, "b4_bypass", "Band 4 Bypass", Kind::toggle, 0.0f, 1.0f, 1.0f, 0.0f, "", 1, "Off" },
    { 38, "lfo1_shape", "LFO 1 Shape", Kind::choice, 0.0f, 6.0f, 1.0f, 0.0f, "", 2, "Sine" },
    { 39, "lfo1_rate", "LFO 1 Rate", Kind::logarithmic, 0.02f, 20.0f, 0.0f, 1.0f, "Hz", 2, "1.00 Hz" },
    { 40, "lfo1_sync", "LFO 1 Sync", Kind::toggle, 0.0f, 1.0f, 1.0f, 0.0f, "", 2, "Off" },
    { 41, "lfo1_division", "LFO 1 Division", Kind::choice, 0.0f, 12.0f, 1.0f, 4.0f, "", 2, "1/4" },
    { 42, "lfo2_shape", "LFO 2 Shape", Kind::choice, 0.0f, 6.0f, 1.0f, 0.0f, "", 2, "Sine" },
    { 43, "lfo2_rate", "LFO 2 Rate", Kind::logarithmic, 0.02f, 20.0f, 0.0f, 0.25f, "Hz", 2, "0.25 Hz" },
    { 44, "lfo2_sync", "LFO 2 Sync", Kind::toggle, 0.0f, 1.0f, 1.0f, 0.0f, "", 2, "Off" },
    { 45, "lfo2_division", "LFO 2 Division", Kind::choice, 0.0f, 12.0f, 1.0f, 4.0f, "", 2, "1/4" },
    { 46, "env1_source", "Env 1 Source", Kind::choice, 0.0f, 4.0f, 1.0f, 0.0f, "", 2, "Input" },
    { 47, "env1_attack", "Env 1 Attack", Kind::logarithmic, 0.1f, 500.0f, 0.0f, 10.0f, "ms", 2, "10 ms" },
    { 48, "env1_release", "Env 1 Release", Kind::logarithmic, 5.0f, 3000.0f, 0.0f, 150.0f, "ms", 2, "150 ms" },
    { 49, "env1_threshold", "Env 1 Threshold", Kind::linear, -60.0f, 0.0f, 0.1f, -30.0f, "dB", 2, "-30.0 dB" },
    { 50, "env2_source", "Env 2 Source", Kind::choice, 0.0f, 4.0f, 1.0f, 0.0f, "", 2, "Input" },
    { 51, "env2_attack", "Env 2 Attack", Kind::logarithmic, 0.1f, 500.0f, 0.0f, 10.0f, "ms", 2, "10 ms" },
    { 52, "env2_release", "Env 2 Release", Kind::logarithmic, 5.0f, 3000.0f, 0.0f, 150.0f, "ms", 2, "150 ms" },
    { 53, "env2_threshold", "Env 2 Threshold", Kind::linear, -60.0f, 0.0f, 0.1f, -30.0f, "dB", 2, "-30.0 dB" },
    { 54, "mod1_source", "Mod 1 Source", Kind::choice, 0.0f, 4.0f, 1.0f, 0.0f, "", 2, "Off" },
    { 55, "mod1_target", "Mod 1 Target", Kind::choice, 0.0f, 22.0f, 1.0f, 0.0f, "", 2, "None" },
    { 56, "mod1_amount", "Mod 1 Amount", Kind::linear, -100.0f, 100.0f, 0.1f, 0.0f, "", 2, "0%" },
    { 57, "mod2_source", "Mod 2 Source", Kind::choice, 0.0f, 4.0f, 1.0f, 0.0f, "", 2, "Off" },
    { 58, "mod2_target", "Mod 2 Target", Kind::choice, 0.0f, 22.0f, 1.0f, 0.0f, "", 2, "None" },
    { 59, "mod2_amount", "Mod 2 Amount", Kind::linear, -100.0f, 100.0f, 0.1f, 0.0f, "", 2, "0%" },
    { 60, "mod3_source", "Mod 3 Source", Kind::choice, 0.0f, 4.0f, 1.0f, 0.0f, "", 2, "Off" },
    { 61, "mod3_target", "Mod 3 Target", Kind::choice, 0.0f, 22.0f, 1.0f, 0.0f, "", 2, "None" },
    { 62, "mod3_amount", "Mod 3 Amount", Kind::linear, -100.0f, 100.0f, 0.1f, 0.0f, "", 2, "0%" },
    { 63, "mod4_source", "Mod 4 Source", Kind::choice, 0.0f, 4.0f, 1.0f, 0.0f, "", 2, "Off" },
    { 64, "mod4_target", "Mod 4 Target", Kind::choice, 0.0f, 22.0f, 1.0f, 0.0f, "", 2, "None" },
    { 65, "mod4_amount", "Mod 4 Amount", Kind::linear, -100.0f, 100.0f, 0.1f, 0.0f, "", 2, "0%" },
    { 66, "mod5_source", "Mod 5 Source", Kind::choice, 0.0f, 4.0f, 1.0f, 0.0f, "", 2, "Off" },
    { 67, "mod5_target", "Mod 5 Target", Kind::choice, 0.0f, 22.0f, 1.0f, 0.0f, "", 2, "None" },
    { 68, "mod5_amount", "Mod 5 Amount", Kind::linear, -100.0f, 100.0f, 0.1f, 0.0f, "", 2, "0%" },
    { 69, "mod6_source", "Mod 6 Source", Kind::choice, 0.0f, 4.0f, 1.0f, 0.0f, "", 2, "Off" },
    { 70, "mod6_target", "Mod 6 Target", Kind::choice, 0.0f, 22.0f, 1.0f, 0.0f, "", 2, "None" },
    { 71, "mod6_amount", "Mod 6 Amount", Kind::linear, -100.0f, 100.0f, 0.1f, 0.0f, "", 2, "0%" },
    { 72, "mod7_source", "Mod 7 Source", Kind::choice, 0.0f, 4.0f, 1.0f, 0.0f, "", 2, "Off" },
    { 73, "mod7_target", "Mod 7 Target", Kind::choice, 0.0f, 22.0f, 1.0f, 0.0f, "", 2, "None" },
    { 74, "mod7_amount", "Mod 7 Amount", Kind::linear, -100.0f, 100.0f, 0.1f, 0.0f, "", 2, "0%" },
    { 75, "mod8_source", "Mod 8 Source", Kind::choice, 0.0f, 4.0f, 1.0f, 0.0f, "", 2, "Off" },
    { 76, "mod8_target", "Mod 8 Target", Kind::choice, 0.0f, 22.0f, 1.0f, 0.0f, "", 2, "None" },
    { 77, "mod8_amount", "Mod 8 Amount", Kind::linear, -100.0f, 100.0f, 0.1f, 0.0f, "", 2, "0%" },
};
} // namespace ExpectedLayout
