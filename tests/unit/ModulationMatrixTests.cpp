/*
 * Checks the modulation matrix: when a slot counts as active, how the amounts of all slots on one
 * target add into an offset on the target's normalised 0..1 position, clamping to the range,
 * snapping to legal values, crossovers moving by frequency ratio, the -1 published for idle
 * targets, the editor's getModulatedValue, and NaN handling. A square LFO 1 at a very slow rate is
 * held at +1 or -1 by setting its phase, so each slot contributes amount / 100 times that sign.
 * The slot amounts are in percent, and the modulated value is read back through applyModulation.
 */
#include "ModulationFixture.h"

#include <cmath>
#include <limits>

namespace
{
constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();
// Target indices used throughout: band 1 mix and level, band 4 level and the first crossover.
constexpr int band1Mix = ModTarget::band (0, ModTarget::mix);
constexpr int band1Level = ModTarget::band (0, ModTarget::level);
constexpr int band4Level = ModTarget::band (3, ModTarget::level);
constexpr int crossover1 = ModTarget::crossover (0);
} // namespace

class ModulationMatrix : public ModulationFixture
{
protected:
    void SetUp() override
    {
        ModulationFixture::SetUp();
        setPlain (lfoParamID (0, "shape"), (float) lfoSquare);
        // At 0.02 Hz one sub-block moves the phase by about 2.7e-5, so a held phase stays in its
        // half of the cycle across the few updates each case makes.
        setPlain (lfoParamID (0, "rate"), 0.02f);
    }

    // A square LFO 1 sits at +1 in the first half of its cycle and at -1 in the second.
    void holdLfo1At (float value)
    {
        // Phase 0 lies in the square's +1 half and 0.6 in its -1 half. lastPhase is kept equal to
        // the phase.
        lfo (0).phase = value > 0.0f ? 0.0 : 0.6;
        lfo (0).lastPhase = (float) lfo (0).phase;
    }

    void clearSlots()
    {
        for (int slot = 0; slot < numModSlots; ++slot)
            setSlot (slot, modSourceOff, ModTarget::none, 0.0f);
    }

    void expectOnlyActive (int target)
    {
        for (int t = 0; t < ModTarget::count; ++t)
        {
            const auto active = t == target && target != ModTarget::none;
            // Only the expected target may be flagged active. ModTarget::none as the target means
            // none at all.
            EXPECT_EQ (Access::modulationActive (processor)[(size_t) t], active) << "target " << t;

            if (! active)
            {
                // An inactive target publishes -1 so the editor can tell it apart from any real
                // position in 0..1.
                EXPECT_EQ (processor.modulatedPositions[(size_t) t].load(), -1.0f) << "target " << t;
            }
        }
    }

    const juce::NormalisableRange<float>& rangeOf (int target)
    {
        return Access::modTargetParameters (processor)[(size_t) target]->getNormalisableRange();
    }
};

TEST_F (ModulationMatrix, SlotsThatAreOffDoNothing)
{
    struct Case
    {
        const char* name;
        int source, target;
        float rawAmount;
        int expectedActive;
    };

    // Amounts of magnitude up to 0.009 %, and NaN, leave the slot off, while 0.011 % already makes
    // it active.
    const Case cases[] {
        { "source Off", modSourceOff, band1Level, 50.0f, ModTarget::none },
        { "target None", modSourceLfo1, ModTarget::none, 50.0f, ModTarget::none },
        { "amount 0", modSourceLfo1, band1Level, 0.0f, ModTarget::none },
        { "amount 0.009 %", modSourceLfo1, band1Level, 0.009f, ModTarget::none },
        { "amount -0.009 %", modSourceLfo1, band1Level, -0.009f, ModTarget::none },
        { "amount NaN", modSourceLfo1, band1Level, notANumber, ModTarget::none },
        { "amount 0.011 %", modSourceLfo1, band1Level, 0.011f, band1Level },
        { "amount -50 %", modSourceEnv2, band1Level, -50.0f, band1Level },
    };

    for (int slot = 0; slot < numModSlots; ++slot)
    {
        for (const auto& c : cases)
        {
            SCOPED_TRACE (std::string (c.name) + " in slot " + std::to_string (slot + 1));
            clearSlots();
            setSlot (slot, c.source, c.target, 0.0f);
            // The amount is written raw after setSlot so values off the parameter's step reach the
            // matrix unchanged.
            setRaw (modParamID (slot, "amount"), c.rawAmount);
            holdLfo1At (1.0f);

            update();

            expectOnlyActive (c.expectedActive);
            EXPECT_EQ (processor.modulatedPositions[0].load(), -1.0f);

            if (c.expectedActive == ModTarget::none)
            {
                // For an inactive target the plain value passes through unchanged.
                EXPECT_EQ (applied (band1Level, -3.0f), -3.0f);
            }
        }
    }
}

TEST_F (ModulationMatrix, SlotsOnOneTargetAddInSlotOrder)
{
    setSlot (1, modSourceLfo1, band1Level, 10.0f);
    setSlot (4, modSourceLfo1, band1Level, 15.0f);
    setSlot (6, modSourceEnv1, band1Level, 80.0f); // silent input: follower 1 gives 0
    holdLfo1At (1.0f);

    update();

    expectOnlyActive (band1Level);
    // 10 % + 15 % with LFO 1 at +1 sum to an offset of 0.25. Slot 6 adds 0 because its follower is
    // 0.
    EXPECT_NEAR (Access::modulationOffsets (processor)[band1Level], 0.25f, 1.0e-6f);
    // Band 1 level at its 0 dB default sits 24/36 of the way up its 36 dB range. The offset adds
    // 0.25 of the range, 9 dB, to that position.
    EXPECT_NEAR (processor.modulatedPositions[band1Level].load(), 24.0f / 36.0f + 0.25f, 1.0e-6f);
    EXPECT_NEAR (applied (band1Level, 0.0f), 9.0f, 1.0e-4f);

    holdLfo1At (-1.0f);
    update();
    // With the LFO at -1 the same slots move the level down by 9 dB.
    EXPECT_NEAR (applied (band1Level, 0.0f), -9.0f, 1.0e-4f);
}

TEST_F (ModulationMatrix, PositionsStayInsideTheRange)
{
    setSlot (0, modSourceLfo1, band1Mix, 50.0f);
    setSlot (1, modSourceLfo1, band1Mix, 50.0f);
    setSlot (2, modSourceLfo1, ModTarget::inputGain, -100.0f);
    setPlain (bandParamID (0, "mix"), 100.0f);
    holdLfo1At (1.0f);

    update();

    // Two 50 % slots give an offset of 1. Mix is already at its top, so the position clamps to 1
    // and the value stays 100.
    EXPECT_NEAR (Access::modulationOffsets (processor)[band1Mix], 1.0f, 1.0e-6f);
    EXPECT_EQ (processor.modulatedPositions[band1Mix].load(), 1.0f);
    EXPECT_EQ (applied (band1Mix, 100.0f), 100.0f);
    EXPECT_EQ (processor.modulatedPositions[ModTarget::inputGain].load(), 0.0f);
    // -100 % at LFO +1 pulls input gain to position 0, which by the expected value is -24 dB
    // whatever the plain value.
    EXPECT_EQ (applied (ModTarget::inputGain, 12.0f), -24.0f);
}

// Band 4 level at -12 dB over its 36 dB range: a third of the range up is about 0 dB.
TEST_F (ModulationMatrix, FollowerMovesBand4Level)
{
    setPlain (bandParamID (3, "level"), -12.0f);
    setSlot (3, modSourceEnv1, band4Level, 0.0f);
    // A third of band 4 level's 36 dB range is 12 dB, so full follower output lifts -12 dB to
    // about 0 dB.
    setRaw (modParamID (3, "amount"), 33.333332f);

    update();
    EXPECT_EQ (processor.envelopeValues[0].load(), 0.0f);
    EXPECT_NEAR (applied (band4Level, -12.0f), -12.0f, 1.0e-4f);

    setInputLevel (1.0f);
    // 20 sub-blocks of full input bring follower 1's output to exactly 1, as asserted next.
    update (20);
    ASSERT_EQ (processor.envelopeValues[0].load(), 1.0f);
    // The 0.011 dB tolerance allows for the amount being slightly less than one third.
    EXPECT_NEAR (applied (band4Level, -12.0f), 0.0f, 0.011f);
}

TEST_F (ModulationMatrix, CrossoversMoveByFrequencyRatio)
{
    setPlain (crossoverParamID (0), 120.0f);
    setSlot (0, modSourceLfo1, crossover1, 10.0f);

    for (const auto sign : { 1.0f, -1.0f })
    {
        holdLfo1At (sign);
        update();
        // By the expected values, the crossover range spans a 1000:1 frequency ratio on a log
        // scale. So 10 % at +1 multiplies by 1000^0.1, about 1.995, and takes 120 Hz to about 239
        // Hz, and at -1 to about 60 Hz.
        const auto expected = 120.0f * std::pow (1000.0f, 0.1f * sign);
        EXPECT_NEAR (applied (crossover1, 120.0f), expected, expected * 1.0e-4f);
    }
}

// Every target, moved a long way up or down, lands inside its range on one of its legal values.
TEST_F (ModulationMatrix, ModulatedValuesAreLegalValuesOfTheirParameter)
{
    for (int t = ModTarget::firstBand; t < ModTarget::count; ++t)
    {
        for (const auto sign : { 1.0f, -1.0f })
        {
            SCOPED_TRACE (modTargetName (t) + (sign > 0.0f ? " up" : " down"));
            setSlot (0, modSourceLfo1, t, 37.3f);
            holdLfo1At (sign);
            update();

            const auto& range = rangeOf (t);
            // The start value is 0.61 of the range. The expected position snaps it first, then
            // adds 0.373 times the sign and clamps.
            const auto plain = range.convertFrom0to1 (0.61f);
            const auto value = applied (t, plain);
            const auto expectedPosition =
                juce::jlimit (0.0f, 1.0f, range.convertTo0to1 (range.snapToLegalValue (plain)) + 0.373f * sign);

            EXPECT_GE (value, range.start);
            EXPECT_LE (value, range.end);
            // The modulated value must already sit on the parameter's step.
            EXPECT_EQ (range.snapToLegalValue (value), value);
            EXPECT_NEAR (range.convertTo0to1 (value), expectedPosition, 1.0e-3f);
            expectOnlyActive (t);
        }
    }
}

TEST_F (ModulationMatrix, TargetsPublishMinusOneOnceNoSlotFeedsThem)
{
    setSlot (2, modSourceLfo2, ModTarget::outputGain, 20.0f);
    update();
    EXPECT_GE (processor.modulatedPositions[ModTarget::outputGain].load(), 0.0f);

    // Switching the source off must return the target to -1 on the next update and let the value
    // pass through.
    setPlain (modParamID (2, "source"), (float) modSourceOff);
    update();
    expectOnlyActive (ModTarget::none);
    EXPECT_EQ (applied (ModTarget::outputGain, 6.0f), 6.0f);
}

TEST_F (ModulationMatrix, ModulatedValueForTheEditorFollowsThePublishedPosition)
{
    const auto id = crossoverParamID (0);
    setPlain (id, 120.0f);
    const auto plain = processor.parameterStore.getRawParameterValue (id)->load();

    update();
    // With no slot on the crossover, the editor is given the stored plain value.
    EXPECT_EQ (processor.getModulatedValue (crossover1, id), plain);

    setSlot (0, modSourceLfo1, crossover1, 25.0f);
    holdLfo1At (1.0f);
    update();
    EXPECT_NEAR (processor.getModulatedValue (crossover1, id), applied (crossover1, plain), 0.01f);
    // 25 % of a 1000:1 range multiplies the frequency by 1000^0.25, about 5.6, so the result is
    // well over double.
    EXPECT_GT (processor.getModulatedValue (crossover1, id), 2.0f * plain);

    // Target indices outside 0..count-1 return the plain value, and an unknown parameter ID
    // returns 0.
    EXPECT_EQ (processor.getModulatedValue (ModTarget::count + 5, id), plain);
    EXPECT_EQ (processor.getModulatedValue (-1, id), plain);
    EXPECT_EQ (processor.getModulatedValue (crossover1, "noSuchParameter"), 0.0f);
}

// A host may send NaN for any normalised value: no NaN may reach an offset, a position or the engine.
TEST_F (ModulationMatrix, NaNValuesNeverReachTheEngine)
{
    setSlot (0, modSourceLfo1, band1Level, 10.0f);
    setSlot (1, modSourceEnv1, band1Mix, 10.0f);
    setNormalised (bandParamID (0, "level"), notANumber);
    setNormalised (envParamID (0, "threshold"), notANumber);
    setNormalised (modParamID (2, "source"), notANumber);
    setNormalised (modParamID (2, "target"), notANumber);
    // Slot 3 gets a valid source and target but a NaN amount, so it must stay off and output gain
    // stay inactive.
    setNormalised (modParamID (3, "amount"), notANumber);
    setPlain (modParamID (3, "source"), (float) modSourceLfo1);
    setPlain (modParamID (3, "target"), (float) ModTarget::outputGain);
    holdLfo1At (1.0f);
    ASSERT_TRUE (std::isnan (processor.parameterStore.getRawParameterValue (bandParamID (0, "level"))->load()));

    update();

    for (size_t t = 0; t < ModTarget::count; ++t)
    {
        EXPECT_TRUE (std::isfinite (Access::modulationOffsets (processor)[t])) << t;
        const auto position = processor.modulatedPositions[t].load();
        EXPECT_TRUE (position == -1.0f || (position >= 0.0f && position <= 1.0f)) << t << ": " << position;
    }

    EXPECT_FALSE (Access::modulationActive (processor)[ModTarget::outputGain]);
    // Like the engine, the modulation starts from the default (0 dB) of a parameter holding NaN.
    EXPECT_NEAR (processor.modulatedPositions[band1Level].load(), 24.0f / 36.0f + 0.1f, 1.0e-6f);
    // Starting from the 0 dB default, 10 % of the 36 dB range adds 3.6 dB.
    EXPECT_NEAR (applied (band1Level, notANumber), 3.6f, 1.0e-4f);
    EXPECT_NEAR (processor.getModulatedValue (band1Level, bandParamID (0, "level")), 3.6f, 1.0e-4f);
}
