/*
 * Drives the editor through its refresh cycle with a fixture that sets parameters, processes audio
 * and calls tick. It covers the band strips' active state and range text, peak meters that hold
 * and decay, and modulation rings coloured by the lowest slot feeding a knob. It also covers the
 * preset box following a restored index, spectra that decay without audio, and the areas a tick
 * repaints. Each test changes processor state first, then checks what the editor shows after one
 * or more ticks.
 */
#include "EditorWindowFixture.h"
#include "RepaintRecorder.h"
#include "core/FactoryPresets.h"
#include "editor/KnobProperties.h"
#include "editor/Palette.h"

using RefreshCycle = EditorWindowFixture;

TEST_F (RefreshCycle, OneBandShowsTheWholeRangeOnStripOneAndTurnsTheOthersOff)
{
    // numBands stores one less than the band count, so 3 means four bands and 0 means one band.
    setPlain (ParamIDs::numBands, 3.0f);
    tick();
    // The text strip 4 shows at four bands, kept to prove that switching the strip off does not
    // rewrite it.
    const auto rangeOfStrip4 = editor->strips[3]->getRangeText();

    setPlain (ParamIDs::numBands, 0.0f);
    tick();

    EXPECT_TRUE (editor->strips[0]->isActive());
    EXPECT_EQ (editor->strips[0]->getRangeText(), "20 Hz  -  20.0 kHz");

    for (int i = 1; i < 4; ++i)
    {
        EXPECT_FALSE (editor->strips[(size_t) i]->isActive());
        EXPECT_FALSE (editor->strips[(size_t) i]->isEnabled());
        EXPECT_NEAR (editor->strips[(size_t) i]->getAlpha(), 0.35f, 0.5f / 255.0f); // stored in eight bits
    }

    // An inactive strip keeps the range it last showed.
    EXPECT_EQ (editor->strips[3]->getRangeText(), rangeOfStrip4);
}

// Three crossover frequencies and the range text each of the four strips should show for them.
struct RangeCase
{
    float x1, x2, x3;
    const char* texts[4];
};

TEST_F (RefreshCycle, FourBandsJoinTheDisplayedCrossovers)
{
    // The third case worked through: crossovers all at 20 Hz become 20, then 20 × 1.25 = 25, then
    // 25 × 1.25 = 31.25, shown as 31 Hz, while the top strip still ends at 20.0 kHz.
    const RangeCase cases[]{
        {120.0f,
         1000.0f,
         5000.0f,
         {"20 Hz  -  120 Hz", "120 Hz  -  1.00 kHz", "1.00 kHz  -  5.00 kHz", "5.00 kHz  -  20.0 kHz"}},
        // Hertz is chosen before rounding, and two decimals may round up to 10.00.
        {999.6f,
         9999.0f,
         12800.0f,
         {"20 Hz  -  1000 Hz", "1000 Hz  -  10.00 kHz", "10.00 kHz  -  12.8 kHz", "12.8 kHz  -  20.0 kHz"}},
        // The display's own limits: at least 20 Hz, then 1.25 times the crossover below.
        {20.0f, 20.0f, 20.0f, {"20 Hz  -  20 Hz", "20 Hz  -  25 Hz", "25 Hz  -  31 Hz", "31 Hz  -  20.0 kHz"}},
    };

    setPlain (ParamIDs::numBands, 3.0f);

    for (const auto& rangeCase : cases)
    {
        SCOPED_TRACE (rangeCase.texts[0]);
        setPlain (crossoverParamID (0), rangeCase.x1);
        setPlain (crossoverParamID (1), rangeCase.x2);
        setPlain (crossoverParamID (2), rangeCase.x3);
        tick();

        for (int i = 0; i < 4; ++i)
        {
            EXPECT_TRUE (editor->strips[(size_t) i]->isActive());
            EXPECT_EQ (editor->strips[(size_t) i]->getRangeText(), rangeCase.texts[i]);
        }
    }
}

TEST_F (RefreshCycle, MeterHoldsANewPeakThenFallsByAFixedFactorPerTick)
{
    // Peaks are stored straight into the processor's atomics, as the audio thread would, so the
    // meter logic is tested without any audio.
    processor.inputPeak.store (0.5f);
    processor.outputPeak.store (0.25f);
    tick();
    EXPECT_FLOAT_EQ (editor->getInputLevel(), 0.5f);
    EXPECT_FLOAT_EQ (editor->getOutputLevel(), 0.25f);

    // The peak was taken: nothing new arrives, so the level decays.
    EXPECT_EQ (processor.inputPeak.load(), 0.0f);
    tick();
    // 0.85 is the fall per tick, so after two ticks the level is 0.5 × 0.85² ≈ 0.361.
    EXPECT_FLOAT_EQ (editor->getInputLevel(), 0.5f * 0.85f);
    tick();
    EXPECT_FLOAT_EQ (editor->getInputLevel(), 0.5f * 0.85f * 0.85f);

    // A larger peak replaces the level at once; a smaller one does not.
    processor.inputPeak.store (0.9f);
    tick();
    EXPECT_FLOAT_EQ (editor->getInputLevel(), 0.9f);
    // 0.1 is below the level of 0.9, so the level keeps falling, to 0.765, instead of dropping to
    // the new peak.
    processor.inputPeak.store (0.1f);
    tick();
    EXPECT_FLOAT_EQ (editor->getInputLevel(), 0.9f * 0.85f);
}

TEST_F (RefreshCycle, MetersFollowTheProcessedAudio)
{
    processSine (0.5f);
    tick();
    // A 0.5-amplitude sine gives an input peak near 0.5; the output only has to show some level.
    EXPECT_NEAR (editor->getInputLevel(), 0.5f, 0.01f);
    EXPECT_GT (editor->getOutputLevel(), 0.0f);
}

TEST_F (RefreshCycle, TheLowestSlotFeedingATargetColoursItsKnob)
{
    // Slots 1 and 4 both feed band one's mix, from different sources; the knob must take slot 1's
    // colour because it is the lower slot.
    const auto bandOneMix = ModTarget::band (0, ModTarget::mix);
    setPlain (modParamID (1, "source"), (float) modSourceLfo1);
    setPlain (modParamID (1, "target"), (float) bandOneMix);
    setPlain (modParamID (1, "amount"), 50.0f);
    setPlain (modParamID (4, "source"), (float) modSourceEnv2);
    setPlain (modParamID (4, "target"), (float) bandOneMix);
    setPlain (modParamID (4, "amount"), 50.0f);

    processSine (0.5f);
    tick();

    const auto& slider = editor->strips[0]->mixKnob.slider;
    ASSERT_GE (readModPos (slider), 0.0f);
    // The knob shows exactly the position the processor published for that target, not a value of
    // its own.
    EXPECT_EQ (readModPos (slider), processor.modulatedPositions[(size_t) bandOneMix].load());
    EXPECT_EQ (readModColour (slider), sourceColour (modSourceLfo1));

    // Knobs of targets nothing feeds stay unmodulated.
    EXPECT_LT (readModPos (editor->strips[0]->driveKnob.slider), 0.0f);
    EXPECT_LT (readModPos (editor->inputKnob.slider), 0.0f);
}

TEST_F (RefreshCycle, EveryModulatableKnobFollowsItsOwnTarget)
{
    // Each band strip's four knobs map to ModTarget::band (band, word), and the input, output and
    // master mix knobs are added, 19 knobs in all.
    std::vector<std::pair<Knob*, int>> knobs;

    for (int band = 0; band < 4; ++band)
        for (int word = 0; word < 4; ++word)
            knobs.emplace_back (editor->strips[(size_t) band]->knobs[(size_t) word], ModTarget::band (band, word));

    knobs.emplace_back (&editor->inputKnob, ModTarget::inputGain);
    knobs.emplace_back (&editor->outputKnob, ModTarget::outputGain);
    knobs.emplace_back (&editor->mixKnob, ModTarget::masterMix);

    for (const auto& [knob, target] : knobs)
    {
        SCOPED_TRACE (target);
        // Slot 0 is retargeted on every pass, so each knob is checked while only it is fed.
        setPlain (modParamID (0, "source"), (float) modSourceLfo2);
        setPlain (modParamID (0, "target"), (float) target);
        setPlain (modParamID (0, "amount"), 80.0f);
        processSine (0.5f);
        tick();

        EXPECT_GE (readModPos (knob->slider), 0.0f);
        EXPECT_EQ (readModColour (knob->slider), sourceColour (modSourceLfo2));

        // Turning the slot off takes the ring away on the next tick.
        setPlain (modParamID (0, "source"), (float) modSourceOff);
        processSine (0.5f);
        tick();
        EXPECT_LT (readModPos (knob->slider), 0.0f);
    }
}

TEST_F (RefreshCycle, ATargetFedOnlyByANegligibleAmountShowsNoRing)
{
    const auto bandTwoDrive = ModTarget::band (1, ModTarget::drive);
    setPlain (modParamID (0, "source"), (float) modSourceLfo1);
    setPlain (modParamID (0, "target"), (float) bandTwoDrive);
    // An amount of 0 leaves the target unpublished, and the slider then carries no modPos property
    // at all, not merely a negative one.
    setPlain (modParamID (0, "amount"), 0.0f);

    processSine (0.5f);
    tick();

    EXPECT_LT (processor.modulatedPositions[(size_t) bandTwoDrive].load(), 0.0f);
    EXPECT_FALSE (editor->strips[1]->driveKnob.slider.getProperties().contains (KnobProperties::modPos));
}

TEST_F (RefreshCycle, ARestoredPresetShowsInTheBoxWithinOneTickWithoutLoadingIt)
{
    // The restored state names preset 12; the box uses item IDs one above the index, so it must
    // select ID 13.
    restoreWithPresetIndex ("12");
    const auto driveBefore = plain (bandParamID (0, "drive"));

    tick();

    EXPECT_EQ (editor->presetBox.getSelectedId(), 13);
    EXPECT_EQ (editor->presetBox.getText(), "Sub Bass - Audible");
    EXPECT_EQ (editor->presetBox.getTooltip(), getFactoryPresets()[12].description);
    EXPECT_TRUE (editor->display.getMessage().isEmpty());
    // The preset is shown but not loaded: the parameter values stay as the restore left them, and
    // the display shows no message.
    EXPECT_EQ (plain (bandParamID (0, "drive")), driveBefore);
}

TEST_F (RefreshCycle, SpectraRiseWithAudioAndFallWithout)
{
    for (int i = 0; i < 8; ++i)
        processSine (0.5f, 2048);

    tick();
    const auto& output = editor->display.getOutputSpectrum();
    const auto peak = *std::max_element (output.begin(), output.end());
    EXPECT_GT (peak, -100.0f);

    // No new audio: both spectra fall by 2 dB a tick.
    tick();
    // output is a reference, so the second maximum reads the decayed spectrum; exactly 2 dB lower
    // pins the fall per tick.
    EXPECT_FLOAT_EQ (*std::max_element (output.begin(), output.end()), peak - 2.0f);
}

TEST_F (RefreshCycle, ATickRepaintsTheBandDisplayAndTheMetersEvenWhenNothingChanged)
{
    editor->setVisible (true);
    RepaintRecorder repaints (*editor);

    // The first tick takes up the initial values; clearing after it leaves only what an unchanged
    // tick repaints.
    tick();
    repaints.clear();
    tick();

    // The display first, then both meters with their labels and 0 dB ticks.
    const std::vector<juce::Rectangle<int>> expected{editor->display.getBounds(), {976, 280, 46, 272}};
    EXPECT_EQ (repaints.areas(), expected);
}
