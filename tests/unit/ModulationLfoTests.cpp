/*
 * Checks the LFOs: phase advance from a free rate or a tempo-synced division, the effect of a
 * playing host's position, wrapping the phase into [0, 1), the value of each shape, and the random
 * level drawn at each new cycle from a generator owned by each processor. The fixture cases set
 * tempo, transport state, position and sub-block start through Access, step one 64-sample
 * sub-block at 48 kHz, and then compare the internal LfoState with the published lfoPhases and
 * lfoValues. The free functions wrapLfoPhase, lfoPhaseAsFloat and lfoShapeValue are checked on
 * their own.
 */
#include "ModulationFixture.h"
#include "engine/Lfo.h"

#include <cmath>
#include <limits>
#include <utility>

namespace
{
// One sub-block lasts 64/48000 s, about 1.33 ms, so a free LFO at f Hz moves its phase by f *
// perSubBlock per update.
constexpr double perSubBlock = 64.0 / 48000.0;

// At 120 bpm a sub-block spans 2 * perSubBlock quarter notes, so a division of d quarter notes
// advances 2 * perSubBlock / d. With the host playing, the phase comes from the position at the
// sub-block's middle: ppq + (subBlockStart + 32) / 48000 * 2, divided by d and wrapped. For
// example, a start of 448 gives 480 samples, 0.02 quarter notes, and 0.005 of a one-bar cycle.
struct PhaseCase
{
    const char* name;
    bool sync;
    float division;
    float rateHz;
    bool hostPlaying;
    double ppq;
    int subBlockStart;
    double expectedPhase;
};

// One sub-block from a fresh LFO, so a free or stopped one starts from phase 0.
const PhaseCase phaseCases[] {
    { "free 1 Hz", false, quarter, 1.0f, false, 0.0, 0, perSubBlock },
    { "free 20 Hz", false, quarter, 20.0f, false, 0.0, 0, 20.0 * perSubBlock },
    { "1/4 at 120 bpm, host stopped", true, quarter, 1.0f, false, 0.0, 0, 2.0 * perSubBlock },
    { "1 Bar, host stopped ignores the position", true, oneBar, 1.0f, false, 3.5, 0, 0.5 * perSubBlock },
    { "1 Bar at 3.5 quarter notes", true, oneBar, 1.0f, true, 3.5, 0, (32.0 / 48000.0 * 2.0 + 3.5) / 4.0 },
    { "1 Bar, sub-block at sample 448", true, oneBar, 1.0f, true, 0.0, 448, (480.0 / 48000.0 * 2.0) / 4.0 },
    { "1/16 T wraps at 1.25 quarter notes", true, sixteenthTriplet, 1.0f, true, 1.25, 0,
      std::fmod ((32.0 / 48000.0 * 2.0 + 1.25) / (1.0 / 6.0), 1.0) },
    { "division 20 clamps to 1/32", true, 20.0f, 1.0f, false, 0.0, 0, 16.0 * perSubBlock },
    { "division -3 clamps to 4 Bars", true, -3.0f, 1.0f, false, 0.0, 0, 0.125 * perSubBlock },
};
} // namespace

using LfoPhase = ModulationFixture;

TEST_F (LfoPhase, FollowsRateOrDivisionAndHostPosition)
{
    for (int index = 0; index < numLfos; ++index)
    {
        for (const auto& c : phaseCases)
        {
            SCOPED_TRACE (std::string (c.name) + ", LFO " + std::to_string (index + 1));
            // The state is reset so each case starts from phase 0 rather than where the last case
            // left it.
            lfo (index) = {};
            setPlain (lfoParamID (index, "sync"), c.sync ? 1.0f : 0.0f);
            // Written raw so that division indices outside the choice list (20 and -3) reach the
            // processor and exercise its clamping.
            setRaw (lfoParamID (index, "division"), c.division);
            setPlain (lfoParamID (index, "rate"), c.rateHz);
            Access::hostBpm (processor) = 120.0;
            Access::hostPlaying (processor) = c.hostPlaying;
            Access::hostPpqPosition (processor) = c.ppq;
            Access::subBlockStart (processor) = c.subBlockStart;

            update();

            EXPECT_NEAR (lfo (index).phase, c.expectedPhase, 1e-12);
            // The published phase is the double phase converted to float, so the editor sees the
            // same position.
            EXPECT_EQ (processor.lfoPhases[(size_t) index].load(), (float) lfo (index).phase);
        }
    }
}

TEST_F (LfoPhase, FreeAndStoppedLfosRunOnFromTheStoredPhase)
{
    setPlain (lfoParamID (0, "rate"), 1.0f);
    setPlain (lfoParamID (1, "sync"), 1.0f);
    setPlain (lfoParamID (1, "division"), (float) quarter);
    Access::hostBpm (processor) = 90.0;

    // At 90 bpm a quarter note lasts 2/3 s, so the synced LFO runs at 1.5 Hz. With the host
    // stopped, both LFOs accumulate ten sub-blocks from their stored phase.
    update (10);

    EXPECT_NEAR (lfo (0).phase, 10.0 * perSubBlock, 1e-12);
    EXPECT_NEAR (lfo (1).phase, 10.0 * 1.5 * perSubBlock, 1e-12);
}

// With the host stopped a synced LFO advances by the tempo over its division's length in quarter notes.
TEST_F (LfoPhase, EachDivisionLastsItsNumberOfQuarterNotes)
{
    // Each division paired with its length in quarter notes. Dotted values are 1.5 times the plain
    // note and triplets 2/3 of it.
    const std::pair<LfoDivision, double> divisions[] {
        { fourBars, 16.0 },             { twoBars, 8.0 },
        { oneBar, 4.0 },                { half, 2.0 },
        { quarter, 1.0 },               { quarterDotted, 1.5 },
        { quarterTriplet, 2.0 / 3.0 },  { eighth, 0.5 },
        { eighthDotted, 0.75 },         { eighthTriplet, 1.0 / 3.0 },
        { sixteenth, 0.25 },            { sixteenthTriplet, 1.0 / 6.0 },
        { thirtySecond, 0.125 },
    };

    setPlain (lfoParamID (0, "sync"), 1.0f);
    Access::hostBpm (processor) = 120.0;

    for (const auto& [division, quarterNotes] : divisions)
    {
        lfo (0) = {};
        setPlain (lfoParamID (0, "division"), (float) division);
        update();
        // At 120 bpm the phase after one sub-block is 2 * perSubBlock / quarterNotes. For example,
        // four bars give 0.00267 / 16, about 0.000167.
        EXPECT_NEAR (lfo (0).phase, 2.0 * perSubBlock / quarterNotes, 1e-12) << lfoDivisionNames[division];
    }
}

// Host positions that are negative, huge, non-finite or jumping, and a NaN rate or tempo: the phase stays in
// 0 <= phase < 1 and the output stays finite.
TEST_F (LfoPhase, StaysInsideTheCycleForAnyHostPosition)
{
    // Half a sub-block in quarter notes at 120 bpm. Subtracting it from the first position puts
    // the sub-block's middle just below 0, so the unwrapped phase is a tiny negative number that
    // must still wrap to below 1.
    const auto halfSubBlockBeats = 32.0 / 48000.0 * 2.0;
    const double positions[] { -1.0e-17 - halfSubBlockBeats, // unwraps to a tiny negative phase
                             -0.25,
                             -1.0e9,
                             1.0e15,
                             1.0e300,
                             std::numeric_limits<double>::max(),
                             std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity(),
                             std::numeric_limits<double>::quiet_NaN(),
                             3.0,
                             0.5 };

    setPlain (lfoParamID (0, "sync"), 1.0f);
    setPlain (lfoParamID (0, "division"), (float) oneBar);
    setPlain (lfoParamID (0, "shape"), (float) lfoDrift);
    Access::hostBpm (processor) = 120.0;
    Access::hostPlaying (processor) = true;

    for (const auto ppq : positions)
    {
        SCOPED_TRACE (ppq);
        Access::hostPpqPosition (processor) = ppq;
        update();

        EXPECT_GE (lfo (0).phase, 0.0);
        EXPECT_LT (lfo (0).phase, 1.0);
        EXPECT_GE (processor.lfoPhases[0].load(), 0.0f);
        EXPECT_LT (processor.lfoPhases[0].load(), 1.0f);
        EXPECT_TRUE (std::isfinite (processor.lfoValues[0].load()));
    }
}

TEST_F (LfoPhase, NonFinitePhaseHoldsTheLfoWhereItWas)
{
    setPlain (lfoParamID (0, "rate"), 1.0f);
    update (3);
    const auto heldPhase = lfo (0).phase;

    // A NaN normalised value is stored as NaN, as the assertion checks. The update must then leave
    // the phase exactly where it was instead of storing NaN.
    setNormalised (lfoParamID (0, "rate"), std::numeric_limits<float>::quiet_NaN());
    ASSERT_TRUE (std::isnan (processor.parameterStore.getRawParameterValue (lfoParamID (0, "rate"))->load()));
    update();
    EXPECT_EQ (lfo (0).phase, heldPhase);

    setPlain (lfoParamID (0, "sync"), 1.0f);
    // A NaN tempo on a synced LFO must likewise hold the phase and keep the output finite.
    Access::hostBpm (processor) = std::numeric_limits<double>::quiet_NaN();
    update();
    EXPECT_EQ (lfo (0).phase, heldPhase);
    EXPECT_TRUE (std::isfinite (processor.lfoValues[0].load()));
}

TEST (LfoPhaseWrap, KeepsEveryPhaseBelowOne)
{
    struct Case
    {
        double unwrapped, expected;
    };

    // The largest double below 1, which is the highest phase allowed.
    const double belowOne = std::nextafter (1.0, 0.0);
    // Wrapping keeps the fractional part counted up from below, so -0.25 gives 0.75 and -3.75
    // gives 0.25. -1e-20 + 1 rounds to exactly 1.0 in double, so it must come out as belowOne, not
    // 1. At 1e300 there is no fractional part left, so the result is 0.
    const Case cases[] { { 0.25, 0.25 },         { 2.5, 0.5 },     { -0.25, 0.75 }, { -3.75, 0.25 },
                         { -1.0e-20, belowOne }, { 1.0e300, 0.0 }, { 7.0, 0.0 },    { -2.0, 0.0 } };

    for (const auto& c : cases)
        EXPECT_EQ (wrapLfoPhase (c.unwrapped, 0.3), c.expected) << c.unwrapped;

    // A non-finite phase returns the second argument, here 0.3, which lets a caller keep its
    // previous phase.
    EXPECT_EQ (wrapLfoPhase (std::numeric_limits<double>::quiet_NaN(), 0.3), 0.3);
    EXPECT_EQ (wrapLfoPhase (std::numeric_limits<double>::infinity(), 0.3), 0.3);
    // Plain conversion of belowOne to float rounds up to 1.0f, so lfoPhaseAsFloat must keep the
    // result under 1.
    EXPECT_LT (lfoPhaseAsFloat (belowOne), 1.0f);
    EXPECT_EQ (lfoPhaseAsFloat (0.5), 0.5f);
}

TEST (LfoShape, GivesEachShapeAtItsKeyPhases)
{
    struct Case
    {
        int shape;
        float phase, expected;
    };

    LfoState state;
    // Random returns randomValue (0.25) at any phase. Drift moves from previousRandom (-0.5) at
    // phase 0 toward randomValue near phase 1, and at phase 0.5 it gives -0.125, halfway between.
    state.previousRandom = -0.5f;
    state.randomValue = 0.25f;

    const Case cases[] {
        { lfoSine, 0.0f, 0.0f }, { lfoSine, 0.25f, 1.0f }, { lfoSine, 0.5f, 0.0f },
        { lfoSine, 0.75f, -1.0f }, { lfoTriangle, 0.0f, 0.0f }, { lfoTriangle, 0.125f, 0.5f },
        { lfoTriangle, 0.25f, 1.0f }, { lfoTriangle, 0.5f, 0.0f }, { lfoTriangle, 0.75f, -1.0f },
        { lfoTriangle, 0.875f, -0.5f }, { lfoRampUp, 0.0f, -1.0f }, { lfoRampUp, 0.5f, 0.0f },
        { lfoRampUp, 0.75f, 0.5f }, { lfoRampDown, 0.0f, 1.0f }, { lfoRampDown, 0.75f, -0.5f },
        { lfoSquare, 0.0f, 1.0f }, { lfoSquare, 0.49f, 1.0f }, { lfoSquare, 0.5f, -1.0f },
        { lfoSquare, 0.99f, -1.0f }, { lfoRandom, 0.1f, 0.25f }, { lfoRandom, 0.9f, 0.25f },
        { lfoDrift, 0.0f, -0.5f }, { lfoDrift, 0.5f, -0.125f }, { lfoDrift, 0.9999f, 0.25f },
    };

    for (const auto& c : cases)
        EXPECT_NEAR (lfoShapeValue (c.shape, c.phase, state), c.expected, 1.0e-5f)
            << lfoShapeNames[c.shape] << " at " << c.phase;
}

using LfoOutput = ModulationFixture;

// Raw shape values beyond the table: 9 behaves as "Drift", -1 as "Sine".
TEST_F (LfoOutput, ClampsTheShapeIndex)
{
    struct Case
    {
        float rawShape, expected;
    };

    const Case cases[] { { 9.0f, 0.4f }, { (float) lfoDrift, 0.4f }, { -1.0f, 0.0f }, { (float) lfoSine, 0.0f } };

    for (const auto& c : cases)
    {
        setRaw (lfoParamID (0, "shape"), c.rawShape);
        setPlain (lfoParamID (0, "rate"), 1.0f);
        // One update moves the phase by exactly perSubBlock at 1 Hz, so it lands on 0.5. There
        // Drift gives 0.4, halfway from 0.2 to 0.6, and Sine gives 0.
        lfo (0).phase = 0.5 - perSubBlock;
        // lastPhase is below the new phase, so this step is not read as a new cycle and the random
        // values stay as set.
        lfo (0).lastPhase = 0.0f;
        lfo (0).previousRandom = 0.2f;
        lfo (0).randomValue = 0.6f;

        update();

        EXPECT_NEAR (processor.lfoValues[0].load(), c.expected, 1.0e-5f) << c.rawShape;
    }
}

TEST_F (LfoOutput, RandomAndDriftStayAtZeroUntilTheFirstNewCycle)
{
    // A fresh state holds 0 for both random values, so Random and Drift output 0 until a wrap
    // draws a level.
    setPlain (lfoParamID (0, "shape"), (float) lfoRandom);
    setPlain (lfoParamID (1, "shape"), (float) lfoDrift);
    setPlain (lfoParamID (0, "rate"), 5.0f);
    setPlain (lfoParamID (1, "rate"), 5.0f);

    for (int i = 0; i < 100; ++i) // 100 sub-blocks of 64 samples are 0.67 of a cycle at 5 Hz
    {
        update();
        ASSERT_EQ (processor.lfoValues[0].load(), 0.0f);
        ASSERT_EQ (processor.lfoValues[1].load(), 0.0f);
    }
}

// Each new cycle draws the next value of the processor's own generator; the previous one is kept for "Drift".
TEST_F (LfoOutput, DrawsANewRandomLevelAtEachNewCycle)
{
    setPlain (lfoParamID (0, "shape"), (float) lfoRandom);
    setPlain (lfoParamID (0, "rate"), 20.0f);
    // A copy of the processor's generator, advanced once per observed wrap, predicts each value
    // the processor draws.
    auto generator = Access::lfoRandom (processor);
    int cycles = 0;

    for (int i = 0; i < 200; ++i) // 200 sub-blocks at 20 Hz are 5.3 cycles
    {
        const auto before = lfo (0);
        update();
        const auto& after = lfo (0);

        // A phase lower than before means the cycle wrapped during this sub-block.
        if (after.phase < before.phase)
        {
            ++cycles;
            EXPECT_EQ (after.previousRandom, before.randomValue);
            // The draw maps nextFloat's [0, 1) onto [-1, 1), which is why the upper bound checked
            // below is strict.
            EXPECT_EQ (after.randomValue, 2.0f * generator.nextFloat() - 1.0f);
        }
        else
        {
            EXPECT_EQ (after.randomValue, before.randomValue);
        }

        EXPECT_GE (after.randomValue, -1.0f);
        EXPECT_LT (after.randomValue, 1.0f);
        EXPECT_EQ (processor.lfoValues[0].load(), after.randomValue);
    }

    // 200 sub-blocks are about 0.267 s, or 5.33 cycles at 20 Hz, so exactly five wraps.
    EXPECT_EQ (cycles, 5);
}

TEST_F (LfoOutput, HostJumpingBackDrawsANewRandomLevel)
{
    setPlain (lfoParamID (0, "sync"), 1.0f);
    setPlain (lfoParamID (0, "division"), (float) oneBar);
    Access::hostPlaying (processor) = true;

    // At 2 quarter notes into a four-quarter-note bar the phase is near 0.5. The first update
    // draws from the initial state, so first holds whatever that step produced.
    Access::hostPpqPosition (processor) = 2.0;
    update();
    const auto first = lfo (0).randomValue;

    Access::hostPpqPosition (processor) = 3.0; // forward inside the bar: same cycle
    update();
    EXPECT_EQ (lfo (0).randomValue, first);

    update(); // a playing host that reports the same position again has not started a new cycle
    EXPECT_EQ (lfo (0).randomValue, first);

    // Jumping back to 1.0 lowers the phase, which counts as a new cycle, so a fresh level is drawn
    // and the old one moves to previousRandom.
    Access::hostPpqPosition (processor) = 1.0; // back inside the bar
    update();
    EXPECT_NE (lfo (0).randomValue, first);
    EXPECT_EQ (lfo (0).previousRandom, first);
}

TEST (LfoRandom, EachProcessorDrawsItsOwnSequence)
{
    QuorProcessor first, second;
    auto& a = QuorProcessorTestAccess::lfoRandom (first);
    auto& b = QuorProcessorTestAccess::lfoRandom (second);

    EXPECT_NE (a.getSeed(), b.getSeed());

    int same = 0;

    for (int i = 0; i < 8; ++i)
        same += a.nextInt() == b.nextInt() ? 1 : 0;

    // Different seeds are required, and the two sequences may agree on some draws but not on all
    // eight.
    EXPECT_LT (same, 8);
}

// Preparing again restarts the LFOs but keeps the generator where it was.
TEST (LfoRandom, PreparingAgainDoesNotReseed)
{
    QuorProcessor processor;
    auto& generator = QuorProcessorTestAccess::lfoRandom (processor);
    processor.prepareToPlay (48000.0, 512);
    setPlainValue (processor, lfoParamID (0, "rate"), 20.0f);
    juce::AudioBuffer<float> silence (2, 64);
    silence.clear();

    for (int i = 0; i < 100; ++i) // two new cycles, two draws
        QuorProcessorTestAccess::updateModulation (processor, silence, 0, 64, 2);

    const auto seed = generator.getSeed();
    ASSERT_NE (QuorProcessorTestAccess::lfoStates (processor)[0].randomValue, 0.0f);

    // Preparing again at a different rate and block size resets phase and randomValue to 0 but
    // leaves the generator's seed untouched.
    processor.prepareToPlay (44100.0, 256);

    EXPECT_EQ (generator.getSeed(), seed);
    EXPECT_EQ (QuorProcessorTestAccess::lfoStates (processor)[0].phase, 0.0);
    EXPECT_EQ (QuorProcessorTestAccess::lfoStates (processor)[0].randomValue, 0.0f);
}
