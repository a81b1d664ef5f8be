/*
 * Drives a BandDisplay made at 1008 by 172 over a real QuorProcessor. It checks the frequency
 * axis, crossover handles, drags and gestures, hover, region colours, labels, the message fade and
 * the live spectra. The fixture sets parameters through the processor and calls the display's
 * mouse handlers directly with built events. It reads results back from the parameters and from
 * painted images compared pixel by pixel. BandDisplayTestAccess lets a test fix the output
 * spectrum or backdate the message clock instead of waiting for either.
 */
#include "BandDisplayTestAccess.h"
#include "EditorTestSupport.h"
#include "EngineTestSupport.h"
#include "MouseEvents.h"

#include "editor/BandDisplay.h"
#include "editor/Palette.h"

#include <cmath>
#include <string>
#include <vector>

namespace
{
// These are the crossover defaults: a fresh fixture holds them, and a double-click returns a
// handle to them.
constexpr std::array<float, 3> defaultCrossovers{120.0f, 1000.0f, 5000.0f};

using Events = std::vector<std::string>;

// The plain colour of a band's region: the band's colour at alpha 13 over the panel.
juce::Colour regionColour (juce::Colour band)
{
    // This is the pixel a region shows where neither spectrum fill nor label covers it.
    return Palette::panel.overlaidWith (band.withAlpha ((juce::uint8) 13));
}

// A saturation of 0.1 must match what the display paints exactly, since the region check compares
// whole colours.
juce::Colour desaturated (juce::Colour colour) { return colour.withSaturation (0.1f); }

struct BandDisplayTest : public ComponentFixture<BandDisplay>
{
    // The display is made at this size so that the plot area and axis positions in the geometry
    // test hold. Tests that resize it do so on this same display.
    BandDisplay& display = make (1008, 172, processor);

    BandDisplayTest() { display.updateSpectra(); }

    // The band-count choice is zero-based, so three bands is choice 2.
    void setBands (int numBands) { setPlain (ParamIDs::numBands, (float) (numBands - 1)); }

    void setCrossovers (const std::array<float, 3>& frequencies)
    {
        // Values are written with setRawValue so that tests can store crossed or out-of-order
        // frequencies, such as 15000 Hz below 1000 Hz, and check what the display makes of them.
        for (int i = 0; i < numCrossovers; ++i)
            setRawValue (processor, crossoverParamID (i), frequencies[(size_t) i]);
    }

    // Handles sit at the displayed crossovers, not at the raw parameter values, so a clamped or
    // modulated crossover is found where it is drawn.
    float handleX (int index) { return display.frequencyToX (display.getCrossoverFrequencies()[(size_t) index]); }
    // Presses land on the rounded pixel, and the hit test's nine-pixel reach covers the half-pixel
    // rounding.
    int handlePixel (int index) { return juce::roundToInt (handleX (index)); }

    // The pointer at a height inside the plot, at the given x.
    juce::MouseEvent mouseAt (float x, int clicks = 1) { return mouseEventAt (display, {x, 80.0f}, {}, clicks); }

    void showFlatOutput (float level) { BandDisplayTestAccess::outputSpectrum (display).fill (level); }

    // Plays noise with two tones through the engine, one editor tick of samples at a time, updating the spectra.
    void playProgramme (int ticks)
    {
        // A tick of 1200 samples at 48 kHz is 25 ms, the same span the editor uses between
        // refreshes.
        constexpr double sampleRate = 48000.0;
        constexpr int tickSamples = 1200;
        processor.setRateAndBufferSizeDetails (sampleRate, tickSamples);
        processor.prepareToPlay (sampleRate, tickSamples);
        juce::AudioBuffer<float> buffer (2, tickSamples);
        juce::MidiBuffer midi;
        // A fixed seed keeps the noise, and so the spectra, the same on every run.
        juce::Random random (5);

        for (int tick = 0; tick < ticks; ++tick)
        {
            for (int k = 0; k < tickSamples; ++k)
            {
                const auto t = (double) (tick * tickSamples + k) / sampleRate;
                const auto sample = 0.3f * (float) std::sin (juce::MathConstants<double>::twoPi * 110.0 * t) +
                                    0.1f * (float) std::sin (juce::MathConstants<double>::twoPi * 2500.0 * t) +
                                    0.05f * (random.nextFloat() * 2.0f - 1.0f);
                buffer.setSample (0, k, sample);
                buffer.setSample (1, k, sample);
            }

            processor.processBlock (buffer, midi);
            // The spectra are updated after each block, as the editor's refresh does after each 25
            // ms of audio.
            display.updateSpectra();
        }
    }
};
} // namespace

TEST_F (BandDisplayTest, GeometryAt1008By172)
{
    // The plot is inset 12 px on the left and right, 10 px at the top and 24 px at the bottom:
    // 1008 - 24 = 984 px wide and 172 - 34 = 138 px tall.
    EXPECT_EQ (display.getPlotArea(), juce::Rectangle<float> (12.0f, 10.0f, 984.0f, 138.0f));

    struct Case
    {
        float frequency;
        float x;
    };

    // The axis is logarithmic from 20 Hz to 20 kHz over 984 px, or three decades of 328 px each.
    // So 200 Hz sits at 12 + 328 = 340 and 2 kHz at 12 + 656 = 668. The geometric middle, the
    // square root of 20 × 20000 = 632.46 Hz, sits at 12 + 492 = 504.
    const Case axis[] = {
        {20.0f, 12.0f}, {20000.0f, 996.0f}, {632.455532f, 504.0f}, {2000.0f, 668.0f}, {200.0f, 340.0f},
    };

    for (const auto& c : axis)
    {
        EXPECT_NEAR (display.frequencyToX (c.frequency), c.x, 1.0e-3f) << c.frequency << " Hz";
        EXPECT_NEAR (display.xToFrequency (c.x), c.frequency, c.frequency * 1.0e-5f) << "x " << c.x;
    }

    // Positions outside the plot clamp to the axis ends rather than extrapolating.
    EXPECT_EQ (display.xToFrequency (-40.0f), 20.0f);
    EXPECT_EQ (display.xToFrequency (1008.0f), 20000.0f);
}

TEST_F (BandDisplayTest, SmallSizesShrinkThePlotToNothingWithoutNegativeSizes)
{
    struct Case
    {
        int width, height;
        juce::Rectangle<float> plot;
    };

    // The plot keeps its origin at 12, 10 and loses the insets: 100 - 24 = 76 px wide and 40 - 34
    // = 6 px tall. Any size at or below 24 by 34 gives zero, never a negative size.
    const Case cases[] = {
        {100, 40, {12.0f, 10.0f, 76.0f, 6.0f}},
        {24, 34, {12.0f, 10.0f, 0.0f, 0.0f}},
        {10, 10, {12.0f, 10.0f, 0.0f, 0.0f}},
        {0, 0, {12.0f, 10.0f, 0.0f, 0.0f}},
    };

    for (const auto& c : cases)
    {
        display.setSize (c.width, c.height);
        EXPECT_EQ (display.getPlotArea(), c.plot) << c.width << " x " << c.height;
        // Even with no width left, the plot's left edge still maps to 20 Hz.
        EXPECT_EQ (display.xToFrequency (12.0f), 20.0f) << c.width << " x " << c.height;
        saveTestImage (paintComponent (display), "band-display-small-" + juce::String (c.width));
    }
}

TEST_F (BandDisplayTest, ActiveBandsFollowTheBandCountChoice)
{
    for (int choice = 0; choice < numBandsMax; ++choice)
    {
        setPlain (ParamIDs::numBands, (float) choice);
        EXPECT_EQ (display.getNumActiveBands(), choice + 1);
    }
}

TEST_F (BandDisplayTest, DisplayedCrossoversKeepTheirCeilingsAndRatiosWithTheLowerBoundWinning)
{
    struct Case
    {
        std::array<float, 3> set;
        std::array<float, 3> displayed;
    };

    // Each displayed crossover stays at least a ratio of 1.25 above the one below it, under
    // ceilings of 10240, 12800 and 16000 Hz, which is 16000 divided by 1.25 twice, and over a 20
    // Hz floor. For example, 1000, 1100 and 1200 are shown as 1000, 1250 and 1562.5. The set 10,
    // 5000, 5000 is shown as 20, 5000, 6250.
    const Case cases[] = {
        {{120.0f, 1000.0f, 5000.0f}, {120.0f, 1000.0f, 5000.0f}},
        {{15000.0f, 1000.0f, 5000.0f}, {10240.0f, 12800.0f, 16000.0f}},
        {{20000.0f, 20000.0f, 20000.0f}, {10240.0f, 12800.0f, 16000.0f}},
        {{100.0f, 13000.0f, 19000.0f}, {100.0f, 12800.0f, 16000.0f}},
        {{1000.0f, 1100.0f, 1200.0f}, {1000.0f, 1250.0f, 1562.5f}},
        {{20.0f, 20.0f, 20.0f}, {20.0f, 25.0f, 31.25f}},
        {{10.0f, 5000.0f, 5000.0f}, {20.0f, 5000.0f, 6250.0f}},
    };

    for (const auto& c : cases)
    {
        setCrossovers (c.set);
        const auto displayed = display.getCrossoverFrequencies();

        for (size_t i = 0; i < 3; ++i)
            EXPECT_FLOAT_EQ (displayed[i], c.displayed[i]) << "crossover " << i + 1 << " set to " << c.set[i];
    }
}

TEST_F (BandDisplayTest, ModulatedCrossoverMovesItsHandle)
{
    setBands (3);
    // Half-way along the modulated range moves crossover 1 to the axis middle, 632.455 Hz at x =
    // 504, where the hit test now finds it. Its unmodulated place at 120 Hz no longer holds a
    // handle.
    processor.modulatedPositions[(size_t) ModTarget::crossover (0)].store (0.5f);

    EXPECT_NEAR (display.getCrossoverFrequencies()[0], 632.455f, 0.01f);
    EXPECT_EQ (display.hitTestCrossover (504.0f), 0);
    EXPECT_EQ (display.hitTestCrossover (display.frequencyToX (120.0f)), -1);

    showFlatOutput (-30.0f);
    saveTestImage (paintComponent (display), "band-display-modulated-crossover");
}

TEST_F (BandDisplayTest, HitTestTakesHandlesStrictlyWithinNinePixelsOfTheBandsInUse)
{
    setBands (3);

    struct Case
    {
        int handle;
        float offset;
        int expected;
    };

    // Each handle and its neighbours lie in one binade of float, so the offsets are exact.
    const Case cases[] = {
        {0, 0.0f, 0}, {0, 8.5f, 0}, {0, -8.5f, 0}, {0, 9.0f, -1},  {0, -9.0f, -1},
        {1, 0.0f, 1}, {1, 8.9f, 1}, {1, 9.0f, -1}, {1, -9.0f, -1},
    };

    // The nine-pixel reach is exclusive: offsets of 8.5 and 8.9 still hit, and 9.0 misses on
    // either side.
    for (const auto& c : cases)
        EXPECT_EQ (display.hitTestCrossover (handleX (c.handle) + c.offset), c.expected)
            << "handle " << c.handle << " offset " << c.offset;

    // The third crossover has a handle only when four bands are in use.
    const auto thirdHandle = handleX (2);
    // Three bands use only two crossovers, so the hit test ignores the third handle until a fourth
    // band is in use.
    EXPECT_EQ (display.hitTestCrossover (thirdHandle), -1);
    setBands (4);
    EXPECT_EQ (display.hitTestCrossover (thirdHandle), 2);
}

TEST_F (BandDisplayTest, OneBandHasNoHandleAnywhere)
{
    setBands (1);

    // The sweep runs across every pixel of the 1008 px width and past both ends.
    for (int x = -10; x <= 1020; ++x)
        ASSERT_EQ (display.hitTestCrossover ((float) x), -1) << "x " << x;
}

TEST_F (BandDisplayTest, HandlesAtEqualDistanceGiveTheLowerIndex)
{
    // Only a narrow display brings two handles within 18 px of each other: 20 Hz and 25 Hz here, about 10 px apart.
    setBands (3);
    // Two equal values of 20 Hz are displayed as 20 and 25 Hz, because of the 1.25 spacing.
    setCrossovers ({20.0f, 20.0f, 5000.0f});
    auto foundTie = false;

    // The loop searches the widths for one whose midpoint is exactly equidistant in float
    // arithmetic, since rounding usually leaves one side nearer.
    for (int width = 320; width < 360 && !foundTie; ++width)
    {
        display.setSize (width, 172);
        const auto low = handleX (0);
        const auto high = handleX (1);
        const auto middle = (low + high) * 0.5f;

        if (middle - low != high - middle)
            continue;

        foundTie = true;
        ASSERT_LT (middle - low, 9.0f);
        // At the exact midpoint the lower index wins; one float step towards the higher handle,
        // the higher index wins.
        EXPECT_EQ (display.hitTestCrossover (middle), 0) << "width " << width;
        EXPECT_EQ (display.hitTestCrossover (std::nextafter (middle, high)), 1) << "width " << width;
    }

    EXPECT_TRUE (foundTie);
}

TEST_F (BandDisplayTest, DraggingHoldsTheLimitsOfTheNeighboursAndTheAxisEnds)
{
    struct Case
    {
        const char* name;
        int numBands;
        std::array<float, 3> crossovers;
        int handle;
        float pointerX;
        float expected;
    };

    // While dragging, the limits come from the neighbours by a ratio of 1.26, so crossover 2
    // between 120 and 5000 Hz stops at 120 × 1.26 and at 5000 / 1.26. The highest crossover in use
    // may go up to 20 kHz, because no crossover in use sits above it. Around 800 and 1250 Hz, the
    // lower limit (1008 Hz) wins over the upper one (992 Hz) on both sides.
    const Case cases[] = {
        {"crossover 2 of 4 far left", 4, defaultCrossovers, 1, -50.0f, 120.0f * 1.26f},
        {"crossover 2 of 4 far right", 4, defaultCrossovers, 1, 1100.0f, 5000.0f / 1.26f},
        {"crossover 2, the highest of 3 bands, far right", 3, defaultCrossovers, 1, 1100.0f, 20000.0f},
        {"crossover 3 far right", 4, defaultCrossovers, 2, 1100.0f, 20000.0f},
        {"crossover 1 of 2 bands far right", 2, defaultCrossovers, 0, 1100.0f, 20000.0f},
        {"crossover 1 beyond the left end", 3, defaultCrossovers, 0, -50.0f, 20.0f},
        {"crossover 1 of 3 far right", 3, defaultCrossovers, 0, 1100.0f, 1000.0f / 1.26f},
        {"crossover 1 to the middle of the plot", 3, defaultCrossovers, 0, 504.0f, 632.4555f},
        {"crossed limits, far right", 4, {800.0f, 1000.0f, 1250.0f}, 1, 1100.0f, 800.0f * 1.26f},
        {"crossed limits, far left", 4, {800.0f, 1000.0f, 1250.0f}, 1, -50.0f, 800.0f * 1.26f},
    };

    for (const auto& c : cases)
    {
        setBands (c.numBands);
        setCrossovers (c.crossovers);

        // Pressing on the rounded handle pixel must pick that handle before the drag counts.
        display.mouseDown (mouseAt ((float) handlePixel (c.handle)));
        ASSERT_EQ (display.getDragIndex(), c.handle) << c.name;
        display.mouseDrag (mouseAt (c.pointerX));
        display.mouseUp (mouseAt (c.pointerX));

        // The tolerance is relative because the expected values range from 20 Hz to 20 kHz.
        EXPECT_NEAR (plain (crossoverParamID (c.handle)), c.expected, c.expected * 1.0e-4f) << c.name;
    }
}

TEST_F (BandDisplayTest, DragMovesTheCrossoverInsideOneChangeGesture)
{
    setBands (3);
    GestureRecorder recorder (parameter (crossoverParamID (0)));

    // Moving off every handle first shows that the press alone picks the handle, not the hover.
    display.mouseMove (mouseAt (100.0f));
    display.mouseDown (mouseAt ((float) handlePixel (0)));
    // The press opens the gesture without sending a value, so the crossover is still at 120 Hz.
    EXPECT_EQ (recorder.events, (Events{"begin"}));
    EXPECT_FLOAT_EQ (plain (crossoverParamID (0)), 120.0f);
    EXPECT_EQ (display.getDragIndex(), 0);

    display.mouseDrag (mouseAt (300.0f));
    display.mouseDrag (mouseAt (340.0f));
    // x = 340 is 200 Hz on the axis, so the crossover follows the pointer directly; each of the
    // two drags sends one value.
    EXPECT_NEAR (plain (crossoverParamID (0)), 200.0f, 0.05f);
    display.mouseUp (mouseAt (340.0f));

    EXPECT_EQ (recorder.events, (Events{"begin", "value", "value", "end"}));
    EXPECT_EQ (display.getDragIndex(), -1);
    // The pointer rests on the handle now, but hovering changes only with a move.
    EXPECT_EQ (display.getHoverIndex(), -1);
}

TEST_F (BandDisplayTest, ASecondPressEndsTheGestureOfTheDragItInterrupts)
{
    // Two touches: the second lands on another handle before the first lets go, and only one release follows.
    setBands (3);
    GestureRecorder first (parameter (crossoverParamID (0)));
    GestureRecorder second (parameter (crossoverParamID (1)));

    display.mouseDown (mouseAt ((float) handlePixel (0)));
    display.mouseDrag (mouseAt (300.0f));
    // The new press ends the first gesture before starting its own, so two gestures never overlap.
    // The final release then ends only the second one.
    display.mouseDown (mouseAt ((float) handlePixel (1)));
    EXPECT_EQ (first.events, (Events{"begin", "value", "end"}));
    EXPECT_EQ (second.events, (Events{"begin"}));
    EXPECT_EQ (display.getDragIndex(), 1);

    display.mouseUp (mouseAt ((float) handlePixel (1)));
    EXPECT_EQ (second.events, (Events{"begin", "end"}));
    EXPECT_EQ (first.events.size(), 3u);
}

TEST_F (BandDisplayTest, PressAwayFromHandlesStartsNoDragAndClearsTheMessage)
{
    setBands (4);
    GestureRecorder recorder (parameter (crossoverParamID (1)));
    display.showMessage ("Preset loaded");

    // x = 100 is about 37 Hz, well away from the first handle near x = 267 at 120 Hz.
    display.mouseDown (mouseAt (100.0f));
    EXPECT_TRUE (display.getMessage().isEmpty());
    EXPECT_EQ (display.getDragIndex(), -1);
    display.mouseDrag (mouseAt (500.0f));
    display.mouseUp (mouseAt (500.0f));

    // A drag that starts away from the handles changes no parameter and opens no gesture.
    EXPECT_TRUE (recorder.events.empty());

    for (int i = 0; i < numCrossovers; ++i)
        EXPECT_FLOAT_EQ (plain (crossoverParamID (i)), defaultCrossovers[(size_t) i]);
}

TEST_F (BandDisplayTest, DoubleClickReturnsAHandleToItsDefaultInsideAGesture)
{
    setBands (4);

    for (int i = 0; i < numCrossovers; ++i)
    {
        // Each round starts from moved values, so the return to the default shows; the single
        // change is wrapped in its own gesture.
        setCrossovers ({200.0f, 2000.0f, 8000.0f});
        GestureRecorder recorder (parameter (crossoverParamID (i)));
        display.mouseDoubleClick (mouseAt ((float) handlePixel (i), 2));

        EXPECT_NEAR (plain (crossoverParamID (i)), defaultCrossovers[(size_t) i], 0.01f) << "crossover " << i + 1;
        EXPECT_EQ (recorder.events, (Events{"begin", "value", "end"})) << "crossover " << i + 1;
    }

    GestureRecorder recorder (parameter (crossoverParamID (0)));
    // x = 60 is about 28 Hz, near no handle, so the double-click does nothing.
    display.mouseDoubleClick (mouseAt (60.0f, 2));
    EXPECT_TRUE (recorder.events.empty());
}

TEST_F (BandDisplayTest, HoverSetsTheResizeCursorOverAHandleAndLeavingClearsIt)
{
    setBands (3);

    display.mouseMove (mouseAt ((float) handlePixel (1)));
    EXPECT_EQ (display.getHoverIndex(), 1);
    EXPECT_TRUE (display.getMouseCursor() == juce::MouseCursor::LeftRightResizeCursor);

    display.mouseMove (mouseAt (100.0f));
    EXPECT_EQ (display.getHoverIndex(), -1);
    EXPECT_TRUE (display.getMouseCursor() == juce::MouseCursor::NormalCursor);

    display.mouseMove (mouseAt ((float) handlePixel (0)));
    EXPECT_EQ (display.getHoverIndex(), 0);
    // Leaving the component clears the hover, even though the last move was over a handle.
    display.mouseExit (mouseAt (1100.0f));
    EXPECT_EQ (display.getHoverIndex(), -1);
}

TEST_F (BandDisplayTest, RegionsTakeTheirBandColourDesaturatedWhenBypassedOrSoloedAway)
{
    struct Case
    {
        const char* name;
        int numBands;
        int soloBand;
        int bypassBand;
        std::array<bool, 4> desaturatedBands;
    };

    // A solo desaturates every other band in use, and a bypass desaturates only the bypassed band.
    // A solo on band 4 changes nothing while only three bands are in use.
    const Case cases[] = {
        {"three bands", 3, -1, -1, {false, false, false, false}},
        {"band 2 of 3 soloed", 3, 1, -1, {true, false, true, false}},
        {"band 4 soloed with 3 in use", 3, 3, -1, {false, false, false, false}},
        {"band 1 bypassed", 3, -1, 0, {true, false, false, false}},
        {"band 1 of 4 soloed", 4, 0, -1, {false, true, true, true}},
    };

    // A flat output at -12 dB fills every region from y = 21 down; above y = 51 the fill is at its top alpha.
    showFlatOutput (-12.0f);
    // Region left edges are the plot start and then each handle. Each band is sampled 15 px to the
    // right of its edge.
    const std::array<float, 4> leftEdges{12.0f, handleX (0), handleX (1), handleX (2)};

    for (const auto& c : cases)
    {
        setBands (c.numBands);

        for (int band = 0; band < numBandsMax; ++band)
        {
            setPlain (bandParamID (band, "solo"), band == c.soloBand ? 1.0f : 0.0f);
            setPlain (bandParamID (band, "bypass"), band == c.bypassBand ? 1.0f : 0.0f);
        }

        const auto image = paintComponent (display);
        saveTestImage (image, juce::String ("band-display-regions-") + c.name);

        for (int band = 0; band < c.numBands; ++band)
        {
            auto colour = getBandColour (band);

            if (c.desaturatedBands[(size_t) band])
                colour = desaturated (colour);

            // y = 40 lies in the part of the fill at its top alpha, so the expected pixel is the
            // band colour at alpha 128 over the region colour.
            const auto expected = regionColour (colour).overlaidWith (colour.withAlpha ((juce::uint8) 128));
            EXPECT_TRUE (pixelIs (image, juce::roundToInt (leftEdges[(size_t) band]) + 15, 40, expected))
                << c.name << ", band " << band + 1;
        }
    }
}

TEST_F (BandDisplayTest, LabelsShowStyleOrBypassedAndOnlyInWideRegions)
{
    enum class Label
    {
        styleAndDrive,
        bypassed,
        none
    };

    struct Case
    {
        const char* name;
        std::array<float, 3> crossovers;
        int soloBand;
        int bypassBand;
        Label expected;
    };

    // A band muted by another band's solo keeps its full label, while a bypassed band has both
    // lines dim. In the narrow case the crossovers are displayed at 1000 and 1250 Hz, which leaves
    // band 2 too narrow for any label.
    const Case cases[] = {
        {"plain", defaultCrossovers, -1, -1, Label::styleAndDrive},
        {"muted by another band's solo", defaultCrossovers, 0, -1, Label::styleAndDrive},
        {"bypassed", defaultCrossovers, -1, 1, Label::bypassed},
        {"narrow", {1000.0f, 1000.0f, 5000.0f}, -1, -1, Label::none},
    };

    setBands (3);

    for (const auto& c : cases)
    {
        setCrossovers (c.crossovers);
        setPlain (bandParamID (0, "solo"), c.soloBand == 0 ? 1.0f : 0.0f);
        setPlain (bandParamID (1, "bypass"), c.bypassBand == 1 ? 1.0f : 0.0f);
        const auto image = paintComponent (display);
        saveTestImage (image, juce::String ("band-display-labels-") + c.name);

        // Band 2's two label lines, without the handle lines at the region's edges.
        const auto left = juce::roundToInt (handleX (0)) + 4;
        const auto right = juce::roundToInt (handleX (1)) - 4;
        const juce::Rectangle<int> styleLine{left, 16, right - left, 17};
        const juce::Rectangle<int> driveLine{left, 33, right - left, 17};

        switch (c.expected)
        {
            case Label::styleAndDrive:
                // The dim check on the drive line uses its brightest pixel, which must stay within
                // 30 of textDim, so the drive line cannot be painted in the brighter text colour.
                EXPECT_TRUE (somePixelNear (image, styleLine, Palette::text, 40)) << c.name;
                EXPECT_TRUE (somePixelNear (image, driveLine, Palette::textDim, 25)) << c.name;
                EXPECT_LT (brightness (brightestPixel (image, driveLine)), brightness (Palette::textDim) + 30)
                    << c.name;
                break;
            case Label::bypassed:
                EXPECT_TRUE (somePixelNear (image, styleLine, Palette::textDim, 25)) << c.name;
                EXPECT_LT (brightness (brightestPixel (image, styleLine)), brightness (Palette::textDim) + 30)
                    << c.name;
                EXPECT_TRUE (somePixelNear (image, driveLine, Palette::textDim, 25)) << c.name;
                break;
            case Label::none:
                // Every pixel on both lines must be the plain region colour, so not even part of a
                // label may be drawn.
                for (int y = 16; y < 50; ++y)
                    for (int x = left; x < right; ++x)
                        ASSERT_TRUE (pixelIs (image, x, y, regionColour (getBandColour (1)))) << c.name;
                break;
        }
    }
}

TEST_F (BandDisplayTest, HotHandleWidensItsLineAndShowsItsFrequencyPill)
{
    setBands (3);
    // A half-pixel position gives each nearby column a fixed share of the line, which the pixel
    // checks below rely on.
    setRawValue (processor, crossoverParamID (0), display.xToFrequency (300.5f));
    ASSERT_NEAR (handleX (0), 300.5f, 1.0e-3f);

    const auto idle = paintComponent (display);
    display.mouseMove (mouseAt (300.0f));
    ASSERT_EQ (display.getHoverIndex(), 0);
    const auto hot = paintComponent (display);
    saveTestImage (hot, "band-display-hover");

    // Column 300 lies under both lines; column 299 only under the wide one; column 297 under neither.
    const auto between = regionColour (getBandColour (0)).interpolatedWith (regionColour (getBandColour (1)), 0.5f);
    // Column 300 is split between bands 1 and 2, hence the even mix of their region colours. The
    // line is at alpha 102 when idle and 242 when hot.
    EXPECT_TRUE (pixelIs (idle, 300, 80, between.overlaidWith (Palette::textBright.withAlpha ((juce::uint8) 102)), 5));
    EXPECT_TRUE (pixelIs (hot, 300, 80, between.overlaidWith (Palette::textBright.withAlpha ((juce::uint8) 242)), 5));
    EXPECT_TRUE (pixelIs (idle, 299, 80, regionColour (getBandColour (0)), 2));
    EXPECT_GT (brightness (hot.getPixelAt (299, 80)), brightness (idle.getPixelAt (299, 80)) + 100);
    // At y = 80, neither the wider line nor the pill reaches column 297.
    EXPECT_EQ (hot.getPixelAt (297, 80), idle.getPixelAt (297, 80));

    // The knob covers its line.
    EXPECT_TRUE (pixelIs (idle, 300, 132, Palette::panel));
    EXPECT_TRUE (pixelIs (hot, 300, 132, Palette::panel));

    // The pill (268.5, 98, 64, 18), left of its text.
    const auto pill = Palette::background.withAlpha ((juce::uint8) 230);
    // The pixel in the pill's left padding shows exactly the pill colour over the idle pixel only
    // when the handle is hot.
    EXPECT_TRUE (pixelIs (hot, 272, 107, idle.getPixelAt (272, 107).overlaidWith (pill)));
    EXPECT_FALSE (pixelIs (idle, 272, 107, idle.getPixelAt (272, 107).overlaidWith (pill)));
}

TEST_F (BandDisplayTest, PillStaysInsideThePlotAtTheLeftEnd)
{
    setBands (3);
    // At 20 Hz the handle sits on the plot's left edge at x = 12, so a pill centred on it would
    // stick out of the plot.
    setRawValue (processor, crossoverParamID (0), 20.0f);
    const auto idle = paintComponent (display);

    display.mouseMove (mouseAt (12.0f));
    ASSERT_EQ (display.getHoverIndex(), 0);
    const auto hot = paintComponent (display);
    saveTestImage (hot, "band-display-hover-left-end");

    // Raised to x = 12, the pill reaches x = 76; where the handle would have put it, it ended at x = 44.
    const auto pill = Palette::background.withAlpha ((juce::uint8) 230);
    EXPECT_TRUE (pixelIs (hot, 70, 107, idle.getPixelAt (70, 107).overlaidWith (pill)));
}

TEST_F (BandDisplayTest, MessageShowsAtFullStrengthForNineSecondsThenFadesAndGoes)
{
    setBands (3);
    const auto plain = paintComponent (display);
    display.showMessage ("Warm Bus: a gentle tube glow across the whole mix, with the lows held tight.");

    struct Case
    {
        const char* name;
        double age;
        float boxAlpha; // 0: no box
    };

    const Case cases[] = {
        {"new", 0.0, 0.92f}, {"9 s", 9.0, 0.92f}, {"9.5 s", 9.5, 0.46f}, {"10 s", 10.0, 0.0f}, {"a minute", 60.0, 0.0f},
    };

    for (const auto& c : cases)
    {
        // The message clock is backdated by each case's age instead of waiting. Between 9 and 10
        // seconds the box alpha falls from 0.92 to zero, and at 9.5 seconds it is half of 0.92.
        BandDisplayTestAccess::messageTime (display) = juce::Time::getMillisecondCounterHiRes() * 0.001 - c.age;
        const auto image = paintComponent (display);
        saveTestImage (image, juce::String ("band-display-message-") + c.name);

        // The box is (72, 66, 864, 58); the text starts at its left, so its right end holds only the box.
        const auto expected = plain.getPixelAt (900, 80).overlaidWith (Palette::background.withAlpha (c.boxAlpha));
        EXPECT_TRUE (pixelIs (image, 900, 80, expected, 4)) << c.name;
        // Text near its full colour appears only while the box is at full strength.
        EXPECT_EQ (somePixelNear (image, {84, 72, 300, 46}, Palette::text, 30), c.boxAlpha > 0.9f) << c.name;
    }

    BandDisplayTestAccess::messageTime (display) = juce::Time::getMillisecondCounterHiRes() * 0.001;
    // A click clears even a fresh message, and the pixel returns to its value in the plain image.
    display.mouseDown (mouseAt (100.0f));
    display.mouseUp (mouseAt (100.0f));
    EXPECT_TRUE (display.getMessage().isEmpty());
    EXPECT_EQ (paintComponent (display).getPixelAt (900, 80), plain.getPixelAt (900, 80));
}

TEST_F (BandDisplayTest, LiveSpectrumOfAProcessedSignal)
{
    setBands (3);
    const std::array<int, 3> styles{tape, fuzz, fold};
    const std::array<float, 3> drives{12.0f, 18.0f, 6.0f};

    for (int band = 0; band < 3; ++band)
    {
        setPlain (bandParamID (band, "style"), (float) styles[(size_t) band]);
        setPlain (bandParamID (band, "drive"), drives[(size_t) band]);
    }

    // 40 ticks of 25 ms make one second of audio.
    playProgramme (40);

    const auto& f = display.getFrequencies();
    const auto& output = display.getOutputSpectrum();
    const auto& input = display.getInputSpectrum();
    // This gives the index of the first analyser frequency at or above the one given; lower_bound
    // needs getFrequencies to be sorted in ascending order.
    const auto at = [&f] (float frequency)
    { return (size_t) std::distance (f.begin(), std::lower_bound (f.begin(), f.end(), frequency)); };

    // Each tone must stand more than 10 above a bin below it, so the input analyser must resolve
    // both tones.
    EXPECT_GT (input[at (110.0f)], input[at (60.0f)] + 10.0f);
    EXPECT_GT (input[at (2500.0f)], input[at (1800.0f)] + 10.0f);
    // Saturating the 110 Hz tone fills its harmonics in the output.
    EXPECT_GT (output[at (330.0f)], input[at (330.0f)] + 6.0f);

    saveTestImage (paintComponent (display), "band-display-live");
    display.mouseMove (mouseAt ((float) handlePixel (1)));
    saveTestImage (paintComponent (display), "band-display-live-hover");
    display.showMessage ("Fuzz Bass: a hard-clipped low end with a folded top for bite.");
    saveTestImage (paintComponent (display), "band-display-live-message");
    // From here the test only saves images: a hover, a message, a click that clears it, and then a
    // solo on band 2.
    display.mouseExit (mouseAt (1100.0f));
    display.mouseDown (mouseAt (100.0f));
    display.mouseUp (mouseAt (100.0f));
    setPlain (bandParamID (1, "solo"), 1.0f);
    saveTestImage (paintComponent (display), "band-display-live-solo");
}
