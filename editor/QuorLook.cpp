/*
 * A LookAndFeel_V4 subclass that gives the editor's controls their colours, fonts and shapes. The
 * constructor maps the standard JUCE colour IDs onto Palette entries, and the overrides draw
 * pill-shaped buttons, rounded combo boxes with a stroked chevron, horizontal sliders filled from
 * zero, and rotary knobs. The rotary drawing also shows a modulation arc and dot, using the
 * position and colour it reads from the slider through readModPos and readModColour; a negative
 * position hides both. All text fonts come from makeFont.
 */
#include "editor/QuorLook.h"

#include "editor/EditorHelpers.h"
#include "editor/KnobProperties.h"
#include "editor/Palette.h"

namespace
{
const juce::Colour transparent{0x00000000};
// Bright text at alpha 0x4C, shared as the selection highlight of slider text boxes and text
// editors.
const juce::Colour selection = Palette::textBright.withAlpha ((juce::uint8) 0x4C);

// Angles follow addCentredArc: zero points up and larger angles turn clockwise. The rounded caps
// give the value and modulation arcs round ends.
void strokeArc (juce::Graphics& g, float cx, float cy, float radius, float fromAngle, float toAngle, float thickness)
{
    juce::Path arc;
    arc.addCentredArc (cx, cy, radius, radius, 0.0f, fromAngle, toAngle, true);
    g.strokePath (arc, juce::PathStrokeType (thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

// Uses the same angle convention as addCentredArc. For example, an angle of pi/2 gives (cx +
// radius, cy), which is straight to the right.
juce::Point<float> pointOnCircle (float cx, float cy, float radius, float angle)
{
    return {cx + radius * std::sin (angle), cy - radius * std::cos (angle)};
}

// True only when the range strictly straddles zero. A range of -12..12 qualifies, but 0..1 and
// -1..0 do not, so those fill from the start of the arc.
bool isBipolar (const juce::Slider& slider) { return slider.getMinimum() < 0.0 && slider.getMaximum() > 0.0; }
} // namespace

QuorLook::QuorLook()
{
    setColour (juce::ResizableWindow::backgroundColourId, Palette::background);
    setColour (juce::Slider::textBoxTextColourId, Palette::text);
    setColour (juce::Slider::textBoxOutlineColourId, transparent);
    setColour (juce::Slider::textBoxBackgroundColourId, transparent);
    setColour (juce::Slider::textBoxHighlightColourId, selection);
    setColour (juce::Slider::rotarySliderOutlineColourId, Palette::track);
    setColour (juce::Label::textColourId, Palette::text);
    setColour (juce::ComboBox::backgroundColourId, Palette::control);
    setColour (juce::ComboBox::textColourId, Palette::text);
    setColour (juce::ComboBox::outlineColourId, transparent);
    setColour (juce::ComboBox::arrowColourId, Palette::textDim);
    setColour (juce::PopupMenu::backgroundColourId, Palette::panel);
    setColour (juce::PopupMenu::textColourId, Palette::text);
    setColour (juce::PopupMenu::highlightedBackgroundColourId, Palette::track);
    setColour (juce::PopupMenu::highlightedTextColourId, Palette::textBright);
    setColour (juce::TextButton::buttonColourId, Palette::control);
    setColour (juce::TextButton::textColourOffId, Palette::textDim);
    setColour (juce::TextButton::textColourOnId, Palette::background);
    setColour (juce::TextEditor::backgroundColourId, Palette::panel);
    setColour (juce::TextEditor::textColourId, Palette::text);
    setColour (juce::TextEditor::highlightColourId, selection);
    setColour (juce::CaretComponent::caretColourId, Palette::textBright);
}

// The colour the caller passes is ignored. A toggled button takes buttonOnColourId, hover or press
// brightens it by 12 %, and a disabled button is drawn at half alpha.
void QuorLook::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                     bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    auto colour = button.findColour (button.getToggleState() ? juce::TextButton::buttonOnColourId
                                                             : juce::TextButton::buttonColourId);

    if (shouldDrawButtonAsHighlighted || shouldDrawButtonAsDown)
        colour = colour.brighter (0.12f);

    colour = colour.withMultipliedAlpha (button.isEnabled() ? 1.0f : 0.5f);

    // The half-pixel inset keeps the edge crisp. A corner radius of half the height turns the ends
    // into full semicircles, and jmax keeps a zero-sized button from producing negative sizes.
    const auto height = juce::jmax ((float) button.getHeight() - 1.0f, 0.0f);
    g.setColour (colour);
    g.fillRoundedRectangle (0.5f, 0.5f, juce::jmax ((float) button.getWidth() - 1.0f, 0.0f), height, height / 2.0f);
}

juce::Font QuorLook::getTextButtonFont (juce::TextButton&, int) { return makeFont (11.5f, juce::Font::bold); }

juce::Font QuorLook::getPopupMenuFont() { return makeFont (14.0f); }

// The chevron is centred 14 px from the right edge and spans 8 px. It therefore sits inside the
// strip that positionComboBoxText leaves free of text.
void QuorLook::drawComboBox (juce::Graphics& g, int width, int height, bool, int, int, int, int, juce::ComboBox& box)
{
    g.setColour (
        box.findColour (juce::ComboBox::backgroundColourId).withMultipliedAlpha (box.isEnabled() ? 1.0f : 0.5f));
    g.fillRoundedRectangle (0.5f, 0.5f, (float) juce::jmax (width - 1, 0), (float) juce::jmax (height - 1, 0), 5.0f);

    const auto ax = (float) width - 14.0f;
    const auto ay = (float) height / 2.0f;
    juce::Path arrow;
    arrow.startNewSubPath (ax - 4.0f, ay - 2.0f);
    arrow.lineTo (ax, ay + 2.5f);
    arrow.lineTo (ax + 4.0f, ay - 2.0f);
    g.setColour (box.findColour (juce::ComboBox::arrowColourId));
    g.strokePath (arrow, juce::PathStrokeType (1.6f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

juce::Font QuorLook::getComboBoxFont (juce::ComboBox&) { return makeFont (13.0f); }

void QuorLook::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    // The label starts 8 px in and ends 18 px short of the right edge. This keeps the text clear
    // of the chevron, which reaches from width - 18 to width - 10.
    label.setBounds (8, 1, box.getWidth() - 26, box.getHeight() - 2);
    label.setFont (getComboBoxFont (box));
}

void QuorLook::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                 float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle style,
                                 juce::Slider& slider)
{
    // Only horizontal linear sliders are custom-drawn; every other style falls back to the V4
    // drawing.
    if (style != juce::Slider::LinearHorizontal)
    {
        LookAndFeel_V4::drawLinearSlider (g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos, style, slider);
        return;
    }

    const juce::Rectangle<float> track ((float) x, (float) y + 2.0f, (float) juce::jmax (width, 0),
                                        (float) juce::jmax (height - 4, 0));
    g.setColour (Palette::track);
    g.fillRoundedRectangle (track, 5.0f);

    const auto enabled = slider.isEnabled();
    // This is the x position of the value 0. The fill runs between it and the thumb position, so
    // -6 on a -12..12 slider fills from the middle leftwards, while a 0..1 slider fills from the
    // left edge.
    const auto zeroX = (float) x + (float) width * (float) slider.valueToProportionOfLength (0.0);
    const auto lo = juce::jmin (sliderPos, zeroX);
    const auto hi = juce::jmax (sliderPos, zeroX);

    // Skips the fill when the value sits within half a pixel of zero, so no sliver is drawn.
    if (hi - lo > 0.5f)
    {
        g.setColour (slider.findColour (juce::Slider::trackColourId).withMultipliedAlpha (enabled ? 0.85f : 0.3f));
        g.fillRoundedRectangle (lo, track.getY(), hi - lo, track.getHeight(), 4.0f);
    }

    g.setColour (Palette::textDim.withAlpha ((juce::uint8) 0x99));
    // A thin dim marker shows where zero lies on the track.
    g.fillRect (zeroX - 0.5f, (float) y + 5.0f, 1.0f, track.getHeight() - 6.0f);

    g.setColour (enabled ? Palette::text : Palette::textDim);
    g.setFont (makeFont (11.5f, juce::Font::bold));
    // The value text is drawn centred on the track itself. It uses the slider's getTextFromValue,
    // so the slider's own formatting applies.
    g.drawText (slider.getTextFromValue (slider.getValue()), track, juce::Justification::centred, true);
}

void QuorLook::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPosProportional,
                                 float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider)
{
    // The knob is laid out with a 4 px margin, and the ring is 12 % of the outer radius thick but
    // never under 2.5 px. For an 80 x 80 knob: inner size 72, outer radius 36, thickness 4.32,
    // ring radius 34.16.
    const auto span = rotaryEndAngle - rotaryStartAngle;
    const auto innerW = (float) juce::jmax (width - 8, 0);
    const auto innerH = (float) juce::jmax (height - 8, 0);
    const auto cx = (float) x + 4.0f + innerW / 2.0f;
    const auto cy = (float) y + 4.0f + innerH / 2.0f;
    const auto outer = juce::jmin (innerW, innerH) / 2.0f;
    const auto thickness = juce::jmax (0.12f * outer, 2.5f);
    const auto radius = outer - thickness / 2.0f;
    const auto enabled = slider.isEnabled();

    g.setColour (Palette::track);
    strokeArc (g, cx, cy, radius, rotaryStartAngle, rotaryEndAngle, thickness);

    // A unipolar knob fills from the start angle. A bipolar one fills from the angle of zero, so
    // its fill can grow either way.
    const auto zeroPos = isBipolar (slider) ? (float) slider.valueToProportionOfLength (0.0) : 0.0f;
    const auto zeroAngle = rotaryStartAngle + span * zeroPos;
    const auto valueAngle = rotaryStartAngle + span * sliderPosProportional;

    // The 0.001 rad threshold skips a zero-length arc.
    if (std::abs (valueAngle - zeroAngle) > 0.001f)
    {
        g.setColour (
            slider.findColour (juce::Slider::rotarySliderFillColourId).withMultipliedAlpha (enabled ? 1.0f : 0.35f));
        strokeArc (g, cx, cy, radius, juce::jmin (zeroAngle, valueAngle), juce::jmax (zeroAngle, valueAngle),
                   thickness);
    }

    // The modulation marks are drawn only when a non-negative position is stored and the knob is
    // enabled.
    const auto modPos = readModPos (slider);

    if (modPos >= 0.0f && enabled)
    {
        const auto modColour = readModColour (slider);
        const auto modAngle = rotaryStartAngle + span * modPos;

        if (std::abs (modAngle - valueAngle) > 0.001f)
        {
            g.setColour (modColour.withAlpha ((juce::uint8) 0xD9));
            // The thin arc sits just outside the ring, between the set value and the modulated
            // value. The dot sits on the ring itself, at the modulated angle.
            strokeArc (g, cx, cy, radius + 0.95f * thickness, juce::jmin (modAngle, valueAngle),
                       juce::jmax (modAngle, valueAngle), 1.6f);
        }

        const auto dot = 0.6f * thickness;
        g.setColour (modColour);
        g.fillEllipse (
            juce::Rectangle<float> (2.0f * dot, 2.0f * dot).withCentre (pointOnCircle (cx, cy, radius, modAngle)));
    }

    // The body's edge lies 0.8 thickness inside the ring's inner edge (radius - 0.5 thickness),
    // leaving a visible gap. The pointer runs from 25 % to 78 % of the body radius.
    const auto bodyRadius = radius - 1.3f * thickness;
    g.setColour (Palette::control);
    g.fillEllipse (cx - bodyRadius, cy - bodyRadius, 2.0f * bodyRadius, 2.0f * bodyRadius);

    g.setColour (enabled ? Palette::text : Palette::textDim);
    g.drawLine (juce::Line<float> (pointOnCircle (cx, cy, 0.25f * bodyRadius, valueAngle),
                                   pointOnCircle (cx, cy, 0.78f * bodyRadius, valueAngle)),
                juce::jmax (0.55f * thickness, 2.0f));
}

// Keeps the V4 text box and changes only its font.
juce::Label* QuorLook::createSliderTextBox (juce::Slider& slider)
{
    auto* label = LookAndFeel_V4::createSliderTextBox (slider);
    label->setFont (makeFont (12.0f));
    return label;
}
