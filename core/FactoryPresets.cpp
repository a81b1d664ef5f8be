/*
 * Holds the factory presets as data: each is a category, a name, a description and an ordered list
 * of parameter ID and plain value pairs. buildFactoryPresets adds them one after another, and each
 * preset is filled by chained builder calls that turn one-based band, LFO and slot numbers and
 * grouped settings into the IDs made by the ParameterIds helpers. Only what a preset names is
 * stored, so Init carries no values at all. getFactoryPresets builds the list once, in a
 * function-local static, and hands out a const reference to it.
 */
#include "core/FactoryPresets.h"
#include "core/ParameterIds.h"

#include <utility>

namespace
{
// Division argument of setLfo for an LFO that runs at its own rate instead of the host tempo.
constexpr int freeRunning = -1;
// The "4x" choice of the quality parameter.
constexpr float quality4x = 2.0f;

// Presets are added in the order written, grouped by category, and the vector keeps that order for
// callers.
std::vector<FactoryPreset> buildFactoryPresets()
{
    std::vector<FactoryPreset> presets;
    // The reference from emplace_back is only used by the chain that follows; the next add may
    // reallocate the vector and leave it dangling, so each preset's calls must finish before the
    // next add.
    const auto add = [&presets] (const char* category, const char* name, const char* description) -> FactoryPreset&
    { return presets.emplace_back (category, name, description); };

    add ("Start", "Init", "Default settings: three bands of gentle saturation.");
    // ModTarget::band counts bands from zero while setBand counts from one, so band (3, level) is
    // the band set by setBand (4, ...), the top one here.
    add ("Drums", "Snare - Tame Hat Bleed",
         "Thickens the snare body and adds crack, while the top band (above 6 kHz, where hi-hat bleed lives) sits "
         "12 dB lower between hits and opens up when the snare hits. Env 1 listens to the snare body in Band 2. If "
         "the hats still come through, raise Env 1 Threshold until the Env 1 bar only moves on snare hits.")
        .setSplit (4, 150.0f, 900.0f, 6000.0f)
        .setBand (1, tape, 0.0f, 0.0f, 0.0f, -6.0f)
        .setBand (2, softTube, 8.0f, 0.0f, 100.0f, 0.0f)
        .setBand (3, transistor, 6.0f, 0.0f, 80.0f, 0.0f)
        .setBand (4, tape, 0.0f, 0.0f, 0.0f, -12.0f)
        .setEnv (envFromBand2, 1.0f, 120.0f, -30.0f)
        .setMod (1, modSourceEnv1, ModTarget::band (3, ModTarget::level), 33.333332f);
    add ("Drums", "Snare - Fat & Cracking",
         "Rounder body, harder crack, slightly darker top. For snares that sound thin or papery.")
        .setSplit (3, 180.0f, 3500.0f, 5000.0f)
        .setBand (1, tape, 3.0f, 0.0f, 100.0f, -2.0f)
        .setBand (2, hotTube, 10.0f, 0.0f, 100.0f, 0.0f)
        .setBand (3, transistor, 8.0f, -15.0f, 70.0f, 0.0f);
    add ("Drums", "Kick - Thump & Click",
         "Saturates the low end so it reads on small speakers, pulls back boxiness, and sharpens the beater click.")
        .setSplit (3, 100.0f, 2500.0f, 5000.0f)
        .setBand (1, hotTube, 7.0f, 0.0f, 100.0f, 0.0f)
        .setBand (2, tape, 2.0f, 0.0f, 100.0f, -2.5f)
        .setBand (3, transistor, 9.0f, 10.0f, 100.0f, 1.0f);
    add ("Drums", "Toms - Bigger Not Boomier",
         "Adds weight in the 100-500 Hz body while keeping the low boom under control.")
        .setSplit (3, 90.0f, 500.0f, 5000.0f)
        .setBand (1, tape, 0.0f, 0.0f, 0.0f, -2.0f)
        .setBand (2, softTube, 9.0f, 0.0f, 100.0f, 0.0f)
        .setBand (3, tape, 4.0f, 0.0f, 100.0f, 0.0f);
    add ("Drums", "Overheads - Tame Cymbals",
         "Tape on the top band softens cymbal spikes and harshness; the mids get a little warmth.")
        .setSplit (3, 400.0f, 6000.0f, 5000.0f)
        .setBand (1, softTube, 3.0f, 0.0f, 100.0f, 0.0f)
        .setBand (2, tape, 3.0f, 0.0f, 100.0f, 0.0f)
        .setBand (3, tape, 7.0f, -30.0f, 100.0f, -1.0f);
    add ("Drums", "Drum Bus - Glue",
         "Gentle tape across the whole kit to pull it together. Parallel (70%) so transients survive.")
        .setSplit (3, 200.0f, 4000.0f, 5000.0f)
        .setBand (1, tape, 4.0f, 0.0f, 100.0f, 0.0f)
        .setBand (2, tape, 5.0f, 0.0f, 100.0f, 0.0f)
        .setBand (3, tape, 3.0f, -10.0f, 100.0f, 0.0f)
        .setGains (0.0f, 70.0f, 0.0f);
    add ("Drums", "Drum Bus - Smash",
         "Heavy saturation blended in parallel at 45%: big, aggressive and dense, with the original "
         "punch underneath.")
        .setSplit (3, 120.0f, 2500.0f, 5000.0f)
        .setBand (1, hotTube, 14.0f, 0.0f, 100.0f, 0.0f)
        .setBand (2, transistor, 18.0f, 0.0f, 100.0f, 0.0f)
        .setBand (3, diode, 10.0f, -20.0f, 100.0f, 0.0f)
        .set (ParamIDs::quality, quality4x)
        .setGains (0.0f, 45.0f, 0.0f);
    add ("Drums", "Drums - Hit Harder (dynamic)",
         "Drive rises only on the loud hits, so transients get bite while sustain and bleed stay clean.")
        .setSplit (3, 200.0f, 3000.0f, 5000.0f)
        .setBand (1, tape, 2.0f, 0.0f, 100.0f, 0.0f)
        .setBand (2, softTube, 3.0f, 0.0f, 100.0f, 0.0f)
        .setBand (3, transistor, 3.0f, 0.0f, 100.0f, 0.0f)
        .setEnv (envFromInput, 1.0f, 80.0f, -30.0f)
        .setMod (1, modSourceEnv1, ModTarget::band (1, ModTarget::drive), 33.333332f)
        .setMod (2, modSourceEnv1, ModTarget::band (2, ModTarget::drive), 27.777779f);
    add ("Drums", "Room Mics - Crush",
         "Squashed, trashy room sound blended in at 50%. Good on room or mono overhead tracks.")
        .setSplit (2, 300.0f, 1000.0f, 5000.0f)
        .setBand (1, tape, 6.0f, 0.0f, 100.0f, 0.0f)
        .setBand (2, fuzz, 20.0f, -40.0f, 70.0f, 0.0f)
        .setGains (0.0f, 50.0f, 0.0f);
    add ("Bass", "Bass - Warm DI",
         "Rounds out a clean DI bass and adds upper harmonics so it stays audible on small speakers.")
        .setSplit (2, 250.0f, 1000.0f, 5000.0f)
        .setBand (1, softTube, 4.0f, 0.0f, 100.0f, 0.0f)
        .setBand (2, transformer, 8.0f, 0.0f, 100.0f, 0.0f);
    add ("Bass", "Bass - Growl",
         "Keeps the low end solid and puts the dirt in the mids, where it cuts through a busy mix.")
        .setSplit (3, 120.0f, 1200.0f, 5000.0f)
        .setBand (1, tape, 2.0f, 0.0f, 100.0f, 0.0f)
        .setBand (2, hotTube, 16.0f, 0.0f, 100.0f, 0.0f)
        .setBand (3, fuzz, 12.0f, -20.0f, 40.0f, 0.0f);
    add ("Bass", "Sub Bass - Audible",
         "Generates harmonics from the sub so the sub can be heard on phones and laptops.")
        .setSplit (2, 120.0f, 1000.0f, 5000.0f)
        .setBand (1, softTube, 12.0f, 0.0f, 100.0f, 0.0f)
        .setBand (2, tape, 3.0f, 0.0f, 100.0f, 0.0f)
        .set (ParamIDs::quality, quality4x);
    add ("Vocals", "Vocal - Warm & Forward",
         "Tube warmth in the mids brings the vocal forward; tape on the top keeps the sibilance smooth.")
        .setSplit (3, 250.0f, 3000.0f, 5000.0f)
        .setBand (1, tape, 2.0f, 0.0f, 100.0f, -1.0f)
        .setBand (2, softTube, 6.0f, 0.0f, 100.0f, 0.0f)
        .setBand (3, tape, 4.0f, -15.0f, 100.0f, 0.0f);
    add ("Vocals", "Vocal - Gritty Edge",
         "Adds bite and attitude above 800 Hz, blended at 50% so the voice stays intelligible.")
        .setSplit (2, 800.0f, 1000.0f, 5000.0f)
        .setBand (1, softTube, 3.0f, 0.0f, 100.0f, 0.0f)
        .setBand (2, transistor, 14.0f, 0.0f, 50.0f, 0.0f);
    add ("Vocals", "Vocal - De-Harsh",
         "Soft tape on the 2-6 kHz and top bands to smooth harsh, peaky vocals without dulling them.")
        .setSplit (4, 200.0f, 2000.0f, 6000.0f)
        .setBand (1, tape, 0.0f, 0.0f, 0.0f, 0.0f)
        .setBand (2, tape, 3.0f, 0.0f, 100.0f, 0.0f)
        .setBand (3, tape, 6.0f, -20.0f, 100.0f, 0.0f)
        .setBand (4, tape, 4.0f, -25.0f, 100.0f, -1.0f);
    add ("Vocals", "Vocal - Lo-Fi Radio", "Telephone/radio effect: lows and highs pulled down, distorted midrange.")
        .setSplit (3, 400.0f, 3500.0f, 5000.0f)
        .setBand (1, tape, 0.0f, 0.0f, 0.0f, -18.0f)
        .setBand (2, diode, 18.0f, 20.0f, 100.0f, 0.0f)
        .setBand (3, tape, 0.0f, 0.0f, 0.0f, -18.0f);
    add ("Guitars & Keys", "Acoustic - Sheen", "Less boom, a little body and some airy sparkle on top.")
        .setSplit (3, 200.0f, 5000.0f, 5000.0f)
        .setBand (1, tape, 0.0f, 0.0f, 0.0f, -2.0f)
        .setBand (2, softTube, 3.0f, 0.0f, 100.0f, 0.0f)
        .setBand (3, tape, 8.0f, 20.0f, 100.0f, 1.0f);
    add ("Guitars & Keys", "Electric - Thicken",
         "Fattens the lows and low mids of a guitar, with a slightly softened top.")
        .setSplit (2, 500.0f, 1000.0f, 5000.0f)
        .setBand (1, hotTube, 8.0f, 0.0f, 100.0f, 0.0f)
        .setBand (2, transformer, 6.0f, -10.0f, 100.0f, 0.0f);
    // A single band: numBands gets 0, yet all three crossovers are still written.
    add ("Guitars & Keys", "Keys - Tape Warmth",
         "Single band of tape, slightly dark. For pianos, electric pianos and pads.")
        .setSplit (1, 120.0f, 1000.0f, 5000.0f)
        .setBand (1, tape, 7.0f, -15.0f, 100.0f, 0.0f);
    add ("Guitars & Keys", "Synth - Harmonic Lift",
         "Adds upper harmonics above 1.5 kHz so a synth part stands out without turning it up.")
        .setSplit (2, 1500.0f, 1000.0f, 5000.0f)
        .setBand (1, softTube, 4.0f, 0.0f, 100.0f, 0.0f)
        .setBand (2, hotTube, 10.0f, 0.0f, 60.0f, 0.0f);
    add ("Mix Bus & Mastering", "Master - Subtle Glue",
         "Light tape across the whole mix, partly blended. Barely audible on its own, missed when it's off.")
        .setSplit (3, 150.0f, 4000.0f, 5000.0f)
        .setBand (1, tape, 2.0f, 0.0f, 60.0f, 0.0f)
        .setBand (2, tape, 2.0f, 0.0f, 60.0f, 0.0f)
        .setBand (3, tape, 2.0f, 0.0f, 50.0f, 0.0f)
        .set (ParamIDs::quality, quality4x);
    add ("Mix Bus & Mastering", "Master - Analog Warmth",
         "Transformer weight in the lows, tube in the mids, soft tape on the top.")
        .setSplit (3, 200.0f, 5000.0f, 5000.0f)
        .setBand (1, transformer, 3.0f, 0.0f, 70.0f, 0.0f)
        .setBand (2, softTube, 3.0f, 0.0f, 70.0f, 0.0f)
        .setBand (3, tape, 2.0f, -10.0f, 70.0f, 0.0f)
        .set (ParamIDs::quality, quality4x);
    add ("Mix Bus & Mastering", "Master - Tight Low End",
         "Firms up and controls the bass below 100 Hz; the rest of the mix barely changes.")
        .setSplit (3, 100.0f, 3000.0f, 5000.0f)
        .setBand (1, transformer, 6.0f, 0.0f, 80.0f, 0.0f)
        .setBand (2, tape, 1.0f, 0.0f, 50.0f, 0.0f)
        .setBand (3, tape, 1.0f, 0.0f, 50.0f, 0.0f)
        .set (ParamIDs::quality, quality4x);
    add ("Mix Bus & Mastering", "Master - Air & Presence",
         "Adds presence and a gentle lift in the top end through harmonics instead of EQ boost.")
        .setSplit (4, 200.0f, 2500.0f, 9000.0f)
        .setBand (1, tape, 0.0f, 0.0f, 0.0f, 0.0f)
        .setBand (2, tape, 1.0f, 0.0f, 40.0f, 0.0f)
        .setBand (3, softTube, 3.0f, 0.0f, 50.0f, 0.0f)
        .setBand (4, tape, 6.0f, 25.0f, 60.0f, 0.0f)
        .set (ParamIDs::quality, quality4x);
    add ("Mix Bus & Mastering", "Master - Tame Harsh Top",
         "Tape on everything above 5 kHz rounds off harsh cymbals and vocals in a finished mix.")
        .setSplit (3, 250.0f, 5000.0f, 5000.0f)
        .setBand (1, tape, 0.0f, 0.0f, 0.0f, 0.0f)
        .setBand (2, tape, 1.0f, 0.0f, 40.0f, 0.0f)
        .setBand (3, tape, 8.0f, -30.0f, 70.0f, 0.0f)
        .set (ParamIDs::quality, quality4x);
    add ("Mix Bus & Mastering", "Mix Bus - Loud & Dense",
         "Noticeable saturation on every band for a thick, loud, forward mix.")
        .setSplit (4, 120.0f, 1000.0f, 6000.0f)
        .setBand (1, tape, 5.0f, 0.0f, 100.0f, 0.0f)
        .setBand (2, softTube, 6.0f, 0.0f, 100.0f, 0.0f)
        .setBand (3, transistor, 5.0f, 0.0f, 100.0f, 0.0f)
        .setBand (4, tape, 4.0f, -10.0f, 100.0f, 0.0f)
        .set (ParamIDs::quality, quality4x);
    add ("Mix Bus & Mastering", "Master - Kick-Aware Lows (dynamic)",
         "Saturates the low end, but backs the drive off when the kick hits so the low end doesn't flub.")
        .setSplit (3, 120.0f, 4000.0f, 5000.0f)
        .setBand (1, transformer, 8.0f, 0.0f, 80.0f, 0.0f)
        .setBand (2, tape, 2.0f, 0.0f, 50.0f, 0.0f)
        .setBand (3, tape, 2.0f, 0.0f, 50.0f, 0.0f)
        .setEnv (envFromBand1, 2.0f, 150.0f, -30.0f)
        .setMod (1, modSourceEnv1, ModTarget::band (0, ModTarget::drive), -16.666666f)
        .set (ParamIDs::quality, quality4x);
    add ("Creative", "Pumping Grit (tempo)",
         "Level and drive dip on each beat and swell back, locked to Ableton's tempo.")
        .setSplit (3, 120.0f, 1500.0f, 5000.0f)
        .setBand (1, hotTube, 8.0f, 0.0f, 100.0f, 0.0f)
        .setBand (2, transistor, 10.0f, 0.0f, 100.0f, 0.0f)
        .setBand (3, tape, 2.0f, 0.0f, 100.0f, 0.0f)
        .setLfo (1, lfoRampUp, 1.0f, quarter)
        .setMod (1, modSourceLfo1, ModTarget::outputGain, 8.333333f)
        .setMod (2, modSourceLfo1, ModTarget::band (1, ModTarget::drive), 16.666666f);
    add ("Creative", "Slow Motion Crossover",
         "A slow, random drift of the mid/high crossover with folded harmonics on top. Evolving texture for pads.")
        .setSplit (3, 150.0f, 1500.0f, 5000.0f)
        .setBand (1, tape, 2.0f, 0.0f, 100.0f, 0.0f)
        .setBand (2, softTube, 5.0f, 0.0f, 100.0f, 0.0f)
        .setBand (3, fold, 10.0f, 0.0f, 40.0f, 0.0f)
        .setLfo (2, lfoDrift, 0.15f, freeRunning)
        .setMod (1, modSourceLfo2, ModTarget::crossover (1), 15.0f);
    add ("Creative", "Fold Wobble (tempo)",
         "Wavefolding on the upper band, with the fold amount sweeping on 1/8 notes.")
        .setSplit (2, 600.0f, 1000.0f, 5000.0f)
        .setBand (1, softTube, 3.0f, 0.0f, 100.0f, 0.0f)
        .setBand (2, fold, 12.0f, 0.0f, 60.0f, 0.0f)
        .setLfo (1, lfoSine, 1.0f, eighth)
        .setMod (1, modSourceLfo1, ModTarget::band (1, ModTarget::drive), 25.0f);

    return presets;
}
} // namespace

// The three strings are moved in; values starts empty.
FactoryPreset::FactoryPreset (juce::String presetCategory, juce::String presetName, juce::String presetDescription) :
    category (std::move (presetCategory)), name (std::move (presetName)), description (std::move (presetDescription))
{
}

// Appends without looking for an earlier entry with the same ID, so setting one ID twice keeps
// both entries in call order.
FactoryPreset& FactoryPreset::set (const juce::String& paramID, float value)
{
    values.push_back ({ paramID, value });
    return *this;
}

// For example setSplit (4, 150, 900, 6000) stores numBands 3 and xover1 to xover3 as 150, 900 and
// 6000.
FactoryPreset& FactoryPreset::setSplit (int bandCount, float x1, float x2, float x3)
{
    // The band-count choice starts at "1 Band"; all three crossovers are written whatever the count.
    set (ParamIDs::numBands, (float) (bandCount - 1));
    set (crossoverParamID (0), x1);
    set (crossoverParamID (1), x2);
    // Returns the result of the last set, which is this preset, so the chain goes on.
    return set (crossoverParamID (2), x3);
}

// Turns the one-based band into the zero-based index the ID helpers expect: band 2 gives b2_style,
// b2_drive and so on, five entries in all, with style stored as its choice index.
FactoryPreset& FactoryPreset::setBand (int band, int style, float drive, float tone, float mix, float level)
{
    const auto index = band - 1;
    set (bandParamID (index, "style"), (float) style);
    set (bandParamID (index, "drive"), drive);
    set (bandParamID (index, "tone"), tone);
    set (bandParamID (index, "mix"), mix);
    return set (bandParamID (index, "level"), level);
}

FactoryPreset& FactoryPreset::setGains (float input, float mix, float output)
{
    set (ParamIDs::inGain, input);
    set (ParamIDs::mix, mix);
    return set (ParamIDs::outGain, output);
}

// An LFO counts as synced when division is 0 or more; shape, rate and sync are always written,
// division only when synced, so setLfo (2, shape, 0.15, -1) stores lfo2_shape, lfo2_rate and
// lfo2_sync 0.
FactoryPreset& FactoryPreset::setLfo (int lfo, int shape, float rate, int division)
{
    const auto index = lfo - 1;
    const auto synced = division >= 0;
    set (lfoParamID (index, "shape"), (float) shape);
    set (lfoParamID (index, "rate"), rate);
    set (lfoParamID (index, "sync"), synced ? 1.0f : 0.0f);

    if (synced)
        set (lfoParamID (index, "division"), (float) division);

    return *this;
}

// Writes env1_source, env1_attack, env1_release and env1_threshold, with source stored as a choice
// index.
FactoryPreset& FactoryPreset::setEnv (int source, float attack, float release, float threshold)
{
    // Presets only ever drive the first envelope follower.
    constexpr int follower = 0;
    set (envParamID (follower, "source"), (float) source);
    set (envParamID (follower, "attack"), attack);
    set (envParamID (follower, "release"), release);
    return set (envParamID (follower, "threshold"), threshold);
}

// The one-based slot becomes the zero-based index, so slot 1 writes mod1_source, mod1_target and
// mod1_amount; the target number is stored as a float.
FactoryPreset& FactoryPreset::setMod (int slot, int source, int target, float amount)
{
    const auto index = slot - 1;
    set (modParamID (index, "source"), (float) source);
    set (modParamID (index, "target"), (float) target);
    return set (modParamID (index, "amount"), amount);
}

const std::vector<FactoryPreset>& getFactoryPresets()
{
    // Built on first use so that loading the module and creating instances never pay for it; concurrent first
    // callers wait for the one thread-safe initialisation.
    static const auto presets = buildFactoryPresets();
    // The reference stays valid for the rest of the program, as the static is never rebuilt.
    return presets;
}
