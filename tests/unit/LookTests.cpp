/*
 * Tests QuorLook, the editor's look-and-feel: its table of framework colours, the band and source
 * colour lookups with their clamping, the font for each kind of text, and the painted pixels of
 * rotary knobs, horizontal bar sliders, combo boxes and pill-shaped text buttons. The drawing
 * tests paint a component at paintScale and probe single pixels against palette colours, often
 * with overlaidWith to predict a translucent layer. KnobGeometry derives the knob's centre, arc
 * radius and line thickness from the slider layout the look reports, so the probes follow the
 * layout rather than fixed coordinates. The painted images are also saved through saveTestImage.
 */
#include "EditorTestSupport.h"

#include "core/ParameterIds.h"
#include "editor/EditorHelpers.h"
#include "editor/Knob.h"
#include "editor/KnobProperties.h"
#include "editor/Palette.h"

#include <cmath>
#include <limits>
#include <vector>

namespace
{
// The expected colour of any pixel nothing was painted on.
const juce::Colour transparent{0x00000000};
// Fill colour given to every painted knob, so arc pixels can be predicted from it.
const juce::Colour knobColour{0xFF5B8CFF};
// Components are painted at twice their size; KnobGeometry::pixel and the bar tests scale
// coordinates by this.
constexpr float paintScale = 2.0f;

TEST (QuorLookColours, ConstructorReplacesTheFrameworkColoursWithThePalette)
{
    struct ColourCase
    {
        int colourId;
        juce::uint32 argb;
    };

    const std::vector<ColourCase> cases{
        {juce::ResizableWindow::backgroundColourId, 0xFF0F1318},
        {juce::Slider::textBoxTextColourId, 0xFFD9E0E8},
        {juce::Slider::textBoxOutlineColourId, 0x00000000},
        {juce::Slider::textBoxBackgroundColourId, 0x00000000},
        {juce::Slider::textBoxHighlightColourId, 0x4CE8EEF5},
        {juce::Slider::rotarySliderOutlineColourId, 0xFF2A333E},
        {juce::Label::textColourId, 0xFFD9E0E8},
        {juce::ComboBox::backgroundColourId, 0xFF232B35},
        {juce::ComboBox::textColourId, 0xFFD9E0E8},
        {juce::ComboBox::outlineColourId, 0x00000000},
        {juce::ComboBox::arrowColourId, 0xFF7D8896},
        {juce::PopupMenu::backgroundColourId, 0xFF171D24},
        {juce::PopupMenu::textColourId, 0xFFD9E0E8},
        {juce::PopupMenu::highlightedBackgroundColourId, 0xFF2A333E},
        {juce::PopupMenu::highlightedTextColourId, 0xFFE8EEF5},
        {juce::TextButton::buttonColourId, 0xFF232B35},
        {juce::TextButton::textColourOffId, 0xFF7D8896},
        {juce::TextButton::textColourOnId, 0xFF0F1318},
        {juce::TextEditor::backgroundColourId, 0xFF171D24},
        {juce::TextEditor::textColourId, 0xFFD9E0E8},
        {juce::TextEditor::highlightColourId, 0x4CE8EEF5},
        {juce::CaretComponent::caretColourId, 0xFFE8EEF5},
    };

    QuorLook look;

    // On failure the colour id is printed in hex alongside the mismatch.
    for (const auto& c : cases)
        EXPECT_EQ (look.findColour (c.colourId).getARGB(), c.argb)
            << "colour id 0x" << juce::String::toHexString (c.colourId);
}

TEST (QuorLookColours, BandAndSourceColoursClampAndFallBackToDim)
{
    // Bands below 0, int's minimum included, take band 0's colour and bands above 3, int's maximum
    // included, take band 3's, so no index overflows the table.
    const std::vector<std::pair<int, juce::uint32>> bands{{-1, 0xFF36C9B0},
                                                          {0, 0xFF36C9B0},
                                                          {1, 0xFF5B8CFF},
                                                          {2, 0xFFB07CFF},
                                                          {3, 0xFFFF6B8B},
                                                          {4, 0xFFFF6B8B},
                                                          {7, 0xFFFF6B8B},
                                                          {std::numeric_limits<int>::min(), 0xFF36C9B0},
                                                          {std::numeric_limits<int>::max(), 0xFFFF6B8B}};

    for (const auto& [band, argb] : bands)
        EXPECT_EQ (getBandColour (band).getARGB(), argb) << "band " << band;

    // Sources 1 to 4 have their own colours; 0 and every value outside 1..4 share one fallback
    // colour.
    const std::vector<std::pair<int, juce::uint32>> sources{{0, 0xFF7D8896}, {1, 0xFFFF9F43}, {2, 0xFFFFD166},
                                                            {3, 0xFFA3E635}, {4, 0xFF7DD3FC}, {5, 0xFF7D8896},
                                                            {9, 0xFF7D8896}, {-1, 0xFF7D8896}};

    for (const auto& [source, argb] : sources)
        EXPECT_EQ (sourceColour (source).getARGB(), argb) << "source " << source;
}

TEST (QuorLookFonts, EachTextHasItsHeightAndStyle)
{
    QuorLook look;
    juce::TextButton button ("Pill");
    juce::ComboBox box;
    juce::Slider slider;
    // The caller owns the label createSliderTextBox returns, so it is held in a unique_ptr.
    const std::unique_ptr<juce::Label> textBox (look.createSliderTextBox (slider));

    struct FontCase
    {
        const char* name;
        juce::Font font;
        float height;
        bool bold;
    };

    const std::vector<FontCase> cases{
        {"text button (tall)", look.getTextButtonFont (button, 60), 11.5f, true},
        {"text button (short)", look.getTextButtonFont (button, 12), 11.5f, true},
        {"popup menu", look.getPopupMenuFont(), 14.0f, false},
        {"combo box", look.getComboBoxFont (box), 13.0f, false},
        {"slider text box", textBox->getFont(), 12.0f, false},
    };

    for (const auto& c : cases)
    {
        EXPECT_FLOAT_EQ (c.font.getHeight(), c.height) << c.name;
        EXPECT_EQ (c.font.isBold(), c.bold) << c.name;
        EXPECT_FALSE (c.font.isItalic()) << c.name;
    }
}

// The knob drawing in the knob's own coordinates: centre, arc radius and line thickness, from the rotary area the
// slider hands to the look.
struct KnobGeometry
{
    // Knob coordinates in component pixels, before paintScale is applied; angles in radians.
    float cx = 0.0f, cy = 0.0f, radius = 0.0f, thickness = 0.0f, startAngle = 0.0f, endAngle = 0.0f;

    KnobGeometry (QuorLook& look, Knob& knob)
    {
        // sliderBounds is in the slider's coordinates; adding the slider's position moves it into
        // the knob's.
        const auto area = look.getSliderLayout (knob.slider).sliderBounds + knob.slider.getPosition();
        const auto innerW = (float) area.getWidth() - 8.0f;
        const auto innerH = (float) area.getHeight() - 8.0f;
        cx = (float) area.getX() + 4.0f + innerW / 2.0f;
        cy = (float) area.getY() + 4.0f + innerH / 2.0f;
        // Half the smaller side after a 4 px inset on every side; an inner area of 100 x 80 would
        // give outer 40, thickness max(4.8, 2.5) = 4.8 and radius 40 - 2.4 = 37.6.
        const auto outer = juce::jmin (innerW, innerH) / 2.0f;
        thickness = juce::jmax (0.12f * outer, 2.5f);
        radius = outer - thickness / 2.0f;
        const auto rotary = knob.slider.getRotaryParameters();
        startAngle = rotary.startAngleRadians;
        endAngle = rotary.endAngleRadians;
    }

    // 0 gives the start angle and 1 the end angle, linearly in between.
    float angleAt (float sweepFraction) const { return startAngle + (endAngle - startAngle) * sweepFraction; }
    // Radius the tests probe for the knob body, 1.3 line thicknesses inside the arc's centre line.
    float bodyRadius() const { return radius - 1.3f * thickness; }
    // Radius the tests probe for the modulation ring, 0.95 thicknesses outside the arc's centre
    // line.
    float ringRadius() const { return radius + 0.95f * thickness; }

    // Angle 0 points straight up and grows clockwise (x uses sin, y uses minus cos with y pointing
    // down); the result is floored after scaling into the painted image.
    juce::Point<int> pixel (float distance, float angle) const
    {
        return {(int) std::floor ((cx + distance * std::sin (angle)) * paintScale),
                (int) std::floor ((cy - distance * std::cos (angle)) * paintScale)};
    }
};

struct PaintedKnob : public ComponentFixture<Knob>
{
    Knob& makeKnob (const juce::String& id, float plainValue, bool enabled = true)
    {
        // Each call builds a 168 x 122 knob on the given parameter, then sets the value and
        // enabled state.
        auto& knob = make (168, 122, processor.parameterStore, id, "Knob", knobColour);
        setPlain (id, plainValue);
        knob.setEnabled (enabled);
        return knob;
    }

    // Writes the two properties directly, without Knob::setModulation, so every case gets exactly
    // the values it asks for.
    void setModulation (float position, juce::Colour colour)
    {
        component->slider.getProperties().set (KnobProperties::modPos, (double) position);
        component->slider.getProperties().set (KnobProperties::modColour, (juce::int64) colour.getARGB());
    }

    juce::Image paint (const juce::String& imageName)
    {
        // The returned image keeps its transparent background for pixel checks; only the saved
        // copy is put on a background.
        auto image = paintComponent (*component, paintScale);
        saveTestImage (onBackground (image), imageName);
        return image;
    }
};

using RotaryKnobDrawing = PaintedKnob;

// Where the value arc lies along the sweep, checked every few degrees away from its two ends.
TEST_F (RotaryKnobDrawing, ValueArcRunsFromTheZeroPointForBipolarRangesAndFromTheStartOtherwise)
{
    struct ArcCase
    {
        const char* imageName;
        juce::String id;
        float plainValue;
        float arcFrom; // sweep fraction where the arc starts (the value 0, or the start)
        bool enabled;
    };

    const auto drive = bandParamID (0, "drive");
    const auto level = bandParamID (0, "level");
    const auto threshold = envParamID (0, "threshold");

    // Input gain has its zero at half the sweep and band level at two thirds; drive and threshold
    // arcs start at the sweep's start, threshold even at a negative value.
    const std::vector<ArcCase> cases{
        {"knob-input-0dB", ParamIDs::inGain, 0.0f, 0.5f, true},
        {"knob-input-plus12dB", ParamIDs::inGain, 12.0f, 0.5f, true},
        {"knob-input-minus12dB", ParamIDs::inGain, -12.0f, 0.5f, true},
        {"knob-drive-min", drive, 0.0f, 0.0f, true},
        {"knob-drive-18dB", drive, 18.0f, 0.0f, true},
        {"knob-drive-36dB", drive, 36.0f, 0.0f, true},
        {"knob-threshold-minus30dB", threshold, -30.0f, 0.0f, true},
        {"knob-level-0dB", level, 0.0f, 2.0f / 3.0f, true},
        {"knob-level-plus6dB", level, 6.0f, 2.0f / 3.0f, true},
        {"knob-level-minus12dB", level, -12.0f, 2.0f / 3.0f, true},
        {"knob-drive-18dB-disabled", drive, 18.0f, 0.0f, false},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.imageName);
        auto& knob = makeKnob (c.id, c.plainValue, c.enabled);
        const auto image = paint (c.imageName);
        const KnobGeometry geometry (look, knob);

        // The value's fraction of the sweep, from the parameter's own normalisation.
        const auto valueAt = parameter (c.id).convertTo0to1 (c.plainValue);
        const auto lo = juce::jmin (c.arcFrom, valueAt);
        const auto hi = juce::jmax (c.arcFrom, valueAt);
        // Disabled knobs draw the arc at 0.35 of the colour's alpha.
        const auto fill = knobColour.withMultipliedAlpha (c.enabled ? 1.0f : 0.35f);

        // Samples every 0.02 of the sweep from 0.01, skipping fractions within 0.03 of either arc
        // end, where anti-aliasing blends the colours.
        for (auto fraction = 0.01f; fraction < 1.0f; fraction += 0.02f)
        {
            if (std::abs (fraction - lo) < 0.03f || std::abs (fraction - hi) < 0.03f)
                continue;

            const auto onArc = fraction > lo && fraction < hi;
            const auto p = geometry.pixel (geometry.radius, geometry.angleAt (fraction));
            EXPECT_TRUE (pixelIs (image, p.x, p.y, onArc ? Palette::track.overlaidWith (fill) : Palette::track))
                << "at " << fraction << " of the sweep";
        }

        const auto centre = geometry.pixel (0.0f, 0.0f);
        // Distance 0 is the knob's centre, which must be the body colour.
        EXPECT_TRUE (pixelIs (image, centre.x, centre.y, Palette::control));

        // Halfway along the body radius at the value's angle lies the pointer, dimmed when
        // disabled.
        const auto pointer = geometry.pixel (0.5f * geometry.bodyRadius(), geometry.angleAt (valueAt));
        EXPECT_TRUE (pixelIs (image, pointer.x, pointer.y, c.enabled ? Palette::text : Palette::textDim));

        // Between the body and the track nothing is drawn.
        const auto gap = geometry.pixel (geometry.radius - 0.9f * geometry.thickness, geometry.angleAt (valueAt));
        EXPECT_TRUE (pixelIs (image, gap.x, gap.y, transparent));
    }
}

TEST_F (RotaryKnobDrawing, ModulationRingSpansFromTheValueToTheModulatedPositionWithADotThere)
{
    struct ModulationCase
    {
        const char* imageName;
        float drive;  // dB, on 0..36
        float modPos; // negative: no properties at all
        int source;   // colour of the modulating source
        bool enabled;
        bool ringAndDot;
    };

    // A modPos of -2 writes no properties, -1 writes the stopped value; a disabled knob draws
    // neither ring nor dot even with modulation set.
    const std::vector<ModulationCase> cases{
        {"knob-mod-absent", 12.0f, -2.0f, 1, true, false},       {"knob-mod-minus1", 12.0f, -1.0f, 1, true, false},
        {"knob-mod-up-lfo1", 9.0f, 0.8f, 1, true, true},         {"knob-mod-down-lfo2", 27.0f, 0.3f, 2, true, true},
        {"knob-mod-full-sweep-env1", 0.0f, 1.0f, 3, true, true}, {"knob-mod-disabled", 9.0f, 0.8f, 1, false, false},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.imageName);
        const auto drive = bandParamID (0, "drive");
        auto& knob = makeKnob (drive, c.drive, c.enabled);
        const auto source = sourceColour (c.source);

        // Only values above -1.5 are written, which separates the absent case (-2) from the
        // stopped one (-1).
        if (c.modPos > -1.5f)
            setModulation (c.modPos, source);

        const auto image = paint (c.imageName);
        const KnobGeometry geometry (look, knob);
        const auto valueAt = parameter (drive).convertTo0to1 (c.drive);
        const auto lo = juce::jmin (c.modPos, valueAt);
        const auto hi = juce::jmax (c.modPos, valueAt);

        for (auto fraction = 0.01f; fraction < 1.0f; fraction += 0.02f)
        {
            if (std::abs (fraction - lo) < 0.03f || std::abs (fraction - hi) < 0.03f)
                continue;

            const auto onRing = c.ringAndDot && fraction > lo && fraction < hi;
            const auto p = geometry.pixel (geometry.ringRadius(), geometry.angleAt (fraction));
            // The ring is drawn at alpha 0xD9 of the source colour, checked within a tolerance of
            // 6.
            EXPECT_TRUE (pixelIs (image, p.x, p.y, onRing ? source.withAlpha ((juce::uint8) 0xD9) : transparent, 6))
                << "ring at " << fraction << " of the sweep";
        }

        if (c.modPos >= 0.0f)
        {
            const auto dot = geometry.pixel (geometry.radius, geometry.angleAt (c.modPos));
            // With no ring and dot, the pixel shows the value arc if the modulated position lies
            // within 0.01 of the value, else the bare track.
            const auto withoutDot = std::abs (c.modPos - valueAt) < 0.01f ? knobColour : Palette::track;
            EXPECT_TRUE (pixelIs (image, dot.x, dot.y, c.ringAndDot ? source : withoutDot)) << "dot";
        }
    }
}

TEST_F (RotaryKnobDrawing, ModulationOnTheValueItselfDrawsTheDotButNoRing)
{
    const auto drive = bandParamID (0, "drive");
    auto& knob = makeKnob (drive, 18.0f);
    const auto valueAt = parameter (drive).convertTo0to1 (18.0f);
    // A modulated position equal to the value gives a ring of zero length.
    setModulation (valueAt, sourceColour (2));
    const auto image = paint ("knob-mod-dot-only");
    const KnobGeometry geometry (look, knob);

    const auto ringAtValue = geometry.pixel (geometry.ringRadius(), geometry.angleAt (valueAt));
    EXPECT_TRUE (pixelIs (image, ringAtValue.x, ringAtValue.y, transparent));

    const auto dot = geometry.pixel (geometry.radius, geometry.angleAt (valueAt));
    EXPECT_TRUE (pixelIs (image, dot.x, dot.y, sourceColour (2)));
}

struct BarSliderDrawing : public ComponentFixture<juce::Slider>
{
    // A 300 x 40 horizontal slider with no text box, so the look draws the value text itself.
    juce::Slider& slider = make (300, 40, juce::Slider::LinearHorizontal, juce::Slider::NoTextBox);
    const juce::Colour trackColour{0xFFFF9F43};

    BarSliderDrawing()
    {
        slider.setRange (-100.0, 100.0, 1.0);
        // Values are shown as whole percentages such as "-50%".
        slider.textFromValueFunction = [] (double value) { return juce::String (juce::roundToInt (value)) + "%"; };
        slider.setColour (juce::Slider::trackColourId, trackColour);
    }

    // The bar's area as the look lays it out inside the slider.
    juce::Rectangle<int> area() { return look.getSliderLayout (slider).sliderBounds; }
};

TEST_F (BarSliderDrawing, FillsFromTheCentreToTheValueAndMarksTheCentre)
{
    struct BarCase
    {
        const char* imageName;
        double value;
        bool enabled;
    };

    const std::vector<BarCase> cases{
        {"bar-0", 0.0, true},
        {"bar-minus50", -50.0, true},
        {"bar-plus80", 80.0, true},
        {"bar-minus50-disabled", -50.0, false},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.imageName);
        slider.setValue (c.value, juce::dontSendNotification);
        slider.setEnabled (c.enabled);
        const auto image = paintComponent (slider, paintScale);
        saveTestImage (onBackground (image), c.imageName);

        const auto bar = area().toFloat();
        const auto zeroX = bar.getX() + bar.getWidth() * 0.5f;
        const auto valueX = (float) slider.getPositionOfValue (c.value);
        // The fill lies over the track at 0.85 of the colour's alpha when enabled, 0.3 when
        // disabled.
        const auto fill = Palette::track.overlaidWith (trackColour.withMultipliedAlpha (c.enabled ? 0.85f : 0.3f));
        // 4 px below the bar's top, above where the value text is drawn.
        const auto sampleY = (int) ((bar.getY() + 4.0f) * paintScale);

        // Near the top of the track, where the value text never reaches.
        for (auto fraction = 0.02f; fraction < 1.0f; fraction += 0.04f)
        {
            const auto x = bar.getX() + bar.getWidth() * fraction;

            // Skips samples within 3 px of the centre or the value, where the fill's edge is
            // anti-aliased.
            if (std::abs (x - zeroX) < 3.0f || std::abs (x - valueX) < 3.0f)
                continue;

            const auto filled = x > juce::jmin (zeroX, valueX) && x < juce::jmax (zeroX, valueX);
            EXPECT_TRUE (pixelIs (image, (int) (x * paintScale), sampleY, filled ? fill : Palette::track))
                << "at x " << x;
        }

        // The 1 px marker straddles the centre: its left half lies on a fill that ends there from below, its
        // right half on one that starts there upwards.
        const auto markerOver = [&] (bool filledBelow) {
            return (filledBelow ? fill : Palette::track).overlaidWith (Palette::textDim.withAlpha ((juce::uint8) 0x99));
        };
        const auto markerY = (int) ((bar.getY() + 8.0f) * paintScale);
        // At scale 2 the marker covers image columns 2 * zeroX - 1 and 2 * zeroX; at -50 the fill
        // ends at the centre, so only the left column lies on fill.
        EXPECT_TRUE (pixelIs (image, (int) (zeroX * paintScale) - 1, markerY, markerOver (c.value < 0.0))) << "marker";
        EXPECT_TRUE (pixelIs (image, (int) (zeroX * paintScale), markerY, markerOver (c.value > 0.0))) << "marker";

        // A 50 px wide box centred on the bar, 12 px in from its top and bottom, where the
        // brightest pixel must be the value text's colour within 12.
        const auto textRegion =
            juce::Rectangle<float> (zeroX - 25.0f, bar.getY() + 12.0f, 50.0f, bar.getHeight() - 24.0f);
        EXPECT_TRUE (coloursClose (brightestPixel (image, (textRegion * paintScale).toNearestInt()),
                                   c.enabled ? Palette::text : Palette::textDim, 12))
            << "value text";
    }
}

TEST_F (BarSliderDrawing, OtherStylesAreTheFrameworksDrawing)
{
    slider.setSliderStyle (juce::Slider::LinearVertical);
    slider.setBounds (0, 0, 40, 300);
    slider.setValue (0.0, juce::dontSendNotification);
    const auto image = paintComponent (slider);

    // The bar look would cover the whole width with the track colour; the framework's vertical slider leaves the
    // sides of its thin track empty.
    EXPECT_TRUE (pixelIs (image, 2, 100, transparent));
}

struct ComboBoxDrawing : public ComponentFixture<juce::ComboBox>
{
    juce::ComboBox& box = make (96, 30);

    ComboBoxDrawing()
    {
        // Two items with ids 1 and 2, the first selected without notifying, so the label has text
        // to lay out.
        box.addItemList ({"Soft Tube", "Hot Tube"}, 1);
        box.setSelectedId (1, juce::dontSendNotification);
    }
};

TEST_F (ComboBoxDrawing, TextLabelSitsLeftOfTheArrowInTheBoxFont)
{
    auto* label = dynamic_cast<juce::Label*> (box.getChildComponent (0));
    ASSERT_NE (label, nullptr);
    // 8 px from the left, 1 px from top and bottom, ending at x 78 where the arrow begins.
    EXPECT_EQ (label->getBounds(), juce::Rectangle<int> (8, 1, 70, 28));
    EXPECT_FLOAT_EQ (label->getFont().getHeight(), 13.0f);
    EXPECT_FALSE (label->getFont().isBold());
}

TEST_F (ComboBoxDrawing, BodyDimsWhenDisabledButTheArrowDoesNot)
{
    for (const auto enabled : {true, false})
    {
        box.setEnabled (enabled);
        const auto image = paintComponent (box, paintScale);
        saveTestImage (onBackground (image), enabled ? "combo-enabled" : "combo-disabled");
        SCOPED_TRACE (enabled ? "enabled" : "disabled");

        // A disabled box draws its body at half alpha.
        const auto body = Palette::control.withMultipliedAlpha (enabled ? 1.0f : 0.5f);
        EXPECT_TRUE (pixelIs (image, 120, 6, body)) << "body right of the text";
        EXPECT_TRUE (pixelIs (image, 150, 56, body)) << "body below the arrow";

        // On the chevron's left stroke, halfway from (78, 13) down to its point (82, 17.5).
        EXPECT_TRUE (pixelIs (image, 159, 30, body.overlaidWith (Palette::textDim), 6)) << "arrow";
        // Inside the chevron's opening, above the point.
        EXPECT_TRUE (pixelIs (image, 164, 24, body)) << "above the arrow's point";
    }
}

TEST (TextButtonDrawing, PillTakesTheOnOrOffColourBrightenedWhenHoveredAndHalvedWhenDisabled)
{
    const juce::Colour offColour = Palette::control;
    const juce::Colour onColour{0xFFF2C14E};

    // Brightening by 0.12: each channel moves towards white by 1 - 1 / 1.12.
    const auto brightened = [] (juce::Colour c)
    {
        const auto channel = [] (juce::uint8 v) { return (juce::uint8) (255.0f - (float) (255 - v) / 1.12f); };
        return juce::Colour (channel (c.getRed()), channel (c.getGreen()), channel (c.getBlue()), c.getAlpha());
    };

    struct ButtonCase
    {
        const char* imageName;
        bool on;
        juce::Button::ButtonState state;
        bool enabled;
        juce::Colour expected;
    };

    const std::vector<ButtonCase> cases{
        {"pill-off", false, juce::Button::buttonNormal, true, offColour},
        {"pill-on", true, juce::Button::buttonNormal, true, onColour},
        {"pill-on-hover", true, juce::Button::buttonOver, true, brightened (onColour)},
        {"pill-off-down", false, juce::Button::buttonDown, true, brightened (offColour)},
        {"pill-on-disabled", true, juce::Button::buttonNormal, false, onColour.withAlpha ((juce::uint8) 0x80)},
        {"pill-off-disabled", false, juce::Button::buttonNormal, false, offColour.withAlpha ((juce::uint8) 0x80)},
    };

    QuorLook look;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.imageName);
        juce::TextButton button ("BYP");
        button.setLookAndFeel (&look);
        button.setColour (juce::TextButton::buttonOnColourId, onColour);
        button.setClickingTogglesState (true);
        button.setToggleState (c.on, juce::dontSendNotification);
        button.setBounds (0, 0, 60, 24);
        button.setEnabled (c.enabled);
        button.setState (c.state);

        const auto image = paintComponent (button, paintScale);
        saveTestImage (onBackground (image), c.imageName);
        button.setLookAndFeel (nullptr);

        // Inside the left cap and the right cap, clear of the centred text.
        EXPECT_TRUE (pixelIs (image, 12, 24, c.expected));
        EXPECT_TRUE (pixelIs (image, 108, 24, c.expected));
        // The pill's round ends leave the corners empty.
        EXPECT_TRUE (pixelIs (image, 2, 2, transparent));
        EXPECT_TRUE (pixelIs (image, 117, 45, transparent));
    }
}
} // namespace
