/*
 * Draws the band panel and turns mouse work on crossover handles into host-notified parameter
 * changes. getCrossoverFrequencies reads each modulated crossover and pushes it above the one
 * before by a fixed ratio, and painting and hit tests both use these displayed values. Frequency
 * maps to x on a log scale between lowestFrequency and highestFrequency inside getPlotArea. A drag
 * runs as one host gesture: mouseDown opens it for the handle hit, mouseDrag sets values, and
 * endDrag closes it; dragIndex is -1 whenever no gesture is open.
 */
#include "editor/BandDisplay.h"

#include "core/QuorProcessor.h"
#include "core/ValueText.h"
#include "editor/EditorHelpers.h"
#include "editor/Palette.h"

#include <cmath>

namespace
{
// Plot geometry: margins around the plot, the strip of frequency labels under it.
constexpr float plotLeft = 12.0f;
// The plot is the component width minus horizontalMargins, starting plotLeft in and plotTop down.
constexpr float plotTop = 10.0f;
constexpr float horizontalMargins = 24.0f;
constexpr float bottomMargin = 20.0f;
constexpr float labelStripHeight = 14.0f;

// Highest displayed crossovers and the smallest ratio between neighbours. The display keeps its own limits, apart
// from the engine's, so the regions always read left to right.
constexpr std::array<float, numCrossovers> displayedCrossoverCeilings{10240.0f, 12800.0f, 16000.0f};
// The ceilings are one ratio apart (10240 × 1.25 = 12800, 12800 × 1.25 = 16000), so the floor a
// crossover passes on never exceeds the next one's ceiling.
constexpr float displayedCrossoverRatio = 1.25f;

// Dragging keeps a handle a little further from its neighbours than the display's own limit.
constexpr float dragRatio = 1.26f;
// A pointer must come within this many pixels, strictly less, of a handle to grab or hover it.
constexpr float hitDistance = 9.0f;

struct GridLine
{
    float frequency;
    const char* label;
};

constexpr std::array<GridLine, 8> gridLines{{{50.0f, "50"},
                                             {100.0f, "100"},
                                             {200.0f, "200"},
                                             {500.0f, "500"},
                                             {1000.0f, "1k"},
                                             {2000.0f, "2k"},
                                             {5000.0f, "5k"},
                                             {10000.0f, "10k"}}};

// Alphas as bytes, 0..255.
constexpr juce::uint8 regionAlpha = 13;
constexpr juce::uint8 spectrumFillTopAlpha = 128;
constexpr juce::uint8 spectrumFillBottomAlpha = 10;
constexpr juce::uint8 spectrumLineAlpha = 242;
constexpr juce::uint8 inputLineAlpha = 102;
constexpr juce::uint8 legendInputAlpha = 128;
constexpr juce::uint8 hotHandleAlpha = 242;
constexpr juce::uint8 handleAlpha = 102;
constexpr juce::uint8 handleRingAlpha = 178;
constexpr juce::uint8 pillAlpha = 230;

// Bypassed bands, and bands muted by another band's solo, keep their hue with the saturation set
// to this.
constexpr float mutedSaturation = 0.1f;
constexpr float minimumLabelledWidth = 70.0f;
// How long a shown message stays before paintMessage drops it.
constexpr double messageSeconds = 10.0;
constexpr float messageBoxAlpha = 0.92f;

// The message age is measured on the high-resolution millisecond counter, converted here to
// seconds.
double nowInSeconds() { return juce::Time::getMillisecondCounterHiRes() * 0.001; }
} // namespace

// The crossover parameters are looked up once by ID and kept, so each crossover ID must exist in
// the store.
BandDisplay::BandDisplay (QuorProcessor& processorToShow) :
    fftData ((size_t) (2 * fftSize), 0.0f), processor (processorToShow)
{
    for (int i = 0; i < numCrossovers; ++i)
        crossoverParams[(size_t) i] = processor.parameterStore.getParameter (crossoverParamID (i));
}

// A host can close the editor while a handle is held; no release comes then, and the host would keep the
// crossover touched.
BandDisplay::~BandDisplay() { endDrag(); }

void BandDisplay::showMessage (const juce::String& text)
{
    // Restamping the time means a repeated message starts its ten seconds over again.
    message = text;
    messageTime = nowInSeconds();
    repaint();
}

int BandDisplay::getNumActiveBands() const
{
    // The band-count choice is zero-based, so index 2 gives 3 bands.
    return choiceIndex (getRawValue (processor, ParamIDs::numBands), numBandsMax - 1) + 1;
}

std::array<float, 3> BandDisplay::getCrossoverFrequencies() const
{
    std::array<float, numCrossovers> displayed{};
    // The first crossover is held at or above 20 Hz.
    auto lowest = lowestFrequency;

    for (int i = 0; i < numCrossovers; ++i)
    {
        const auto value = processor.getModulatedValue (ModTarget::crossover (i), crossoverParamID (i));
        // For example, modulated values of 100, 110 and 20000 give 100; then 110 is raised to 125;
        // then 20000 is capped at 16000, which is above 156.25.
        displayed[(size_t) i] = value < lowest ? lowest : juce::jmin (value, displayedCrossoverCeilings[(size_t) i]);
        lowest = displayed[(size_t) i] * displayedCrossoverRatio;
    }

    return displayed;
}

int BandDisplay::hitTestCrossover (float x) const
{
    const auto crossovers = getCrossoverFrequencies();
    // Starting at hitDistance keeps only handles within reach; the nearest wins, and on a tie the
    // strict less-than keeps the lower index.
    auto bestDistance = hitDistance;
    // Only handles between active bands count, so two bands give one handle.
    const auto numHandles = getNumActiveBands() - 1;
    auto result = -1;

    for (int j = 0; j < numHandles; ++j)
    {
        const auto distance = std::abs (frequencyToX (crossovers[(size_t) j]) - x);

        if (distance < bestDistance)
        {
            bestDistance = distance;
            result = j;
        }
    }

    return result;
}

juce::Rectangle<float> BandDisplay::getPlotArea() const
{
    // Clamping to zero gives an empty plot, not a negative size, on a tiny component; the height
    // also loses the label strip.
    const auto width = juce::jmax (0.0f, (float) getWidth() - horizontalMargins);
    const auto height = juce::jmax (0.0f, juce::jmax (0.0f, (float) getHeight() - bottomMargin) - labelStripHeight);
    return {plotLeft, plotTop, width, height};
}

float BandDisplay::frequencyToX (float frequency) const
{
    // For example, with a width of 776, 632.5 Hz is half-way in log terms and lands at 12 + 388 =
    // 400.
    return plotLeft + getPlotArea().getWidth() * std::log (frequency / lowestFrequency) /
                          std::log (highestFrequency / lowestFrequency);
}

float BandDisplay::xToFrequency (float x) const
{
    auto proportion = (x - plotLeft) / getPlotArea().getWidth();
    // An x left of the plot gives 20 Hz and one right of it gives 20 kHz.
    proportion = proportion > 0.0f ? juce::jmin (proportion, 1.0f) : 0.0f; // a plot of no width gives NaN here

    return lowestFrequency * std::pow (highestFrequency / lowestFrequency, proportion);
}

juce::RangedAudioParameter& BandDisplay::crossoverParameter (int index) const
{
    // The index must be 0 to 2.
    return *crossoverParams[(size_t) index];
}

void BandDisplay::mouseMove (const juce::MouseEvent& event)
{
    const auto hit = hitTestCrossover ((float) event.getPosition().x);

    // The cursor is changed and the panel repainted only when the hovered handle actually changes.
    if (hit == hoverIndex)
        return;

    hoverIndex = hit;
    setMouseCursor (hit >= 0 ? juce::MouseCursor::LeftRightResizeCursor : juce::MouseCursor::NormalCursor);
    repaint();
}

void BandDisplay::mouseExit (const juce::MouseEvent&)
{
    // Leaving clears the hover but leaves any open drag as it is.
    hoverIndex = -1;
    repaint();
}

void BandDisplay::mouseDown (const juce::MouseEvent& event)
{
    // Any press dismisses the message.
    if (message.isNotEmpty())
    {
        message.clear();
        repaint();
    }

    // A second pointer (touch) can press before the first lets go; its drag ends here, as it would on a release.
    endDrag();
    // A press that misses every handle leaves dragIndex at -1, so mouseDrag ignores the gesture.
    dragIndex = hitTestCrossover ((float) event.getPosition().x);

    if (dragIndex >= 0)
        crossoverParameter (dragIndex).beginChangeGesture();
}

void BandDisplay::mouseDrag (const juce::MouseEvent& event)
{
    if (dragIndex < 0)
        return;

    const auto crossovers = getCrossoverFrequencies();
    // This is the index of the top active handle: with 3 bands the handles are 0 and 1, so handle
    // 1 may go up to 20 kHz even though crossover 2 exists.
    const auto highestInUse = getNumActiveBands() - 2;
    // Each neighbour is kept dragRatio away: with a lower neighbour at 1000 Hz, the floor is 1260
    // Hz.
    const auto lower = dragIndex == 0 ? lowestFrequency : crossovers[(size_t) dragIndex - 1] * dragRatio;
    const auto upper = dragIndex == highestInUse || dragIndex == numCrossovers - 1
                           ? highestFrequency
                           : crossovers[(size_t) dragIndex + 1] / dragRatio;
    const auto frequency = xToFrequency ((float) event.getPosition().x);
    // Near crowded neighbours the two limits can cross; the lower one wins wherever the pointer is.
    const auto value = juce::jmax (lower, juce::jmin (frequency, upper));

    auto& parameter = crossoverParameter (dragIndex);
    const auto& range = parameter.getNormalisableRange();
    // The value is snapped in plain units and then normalised, since setValueNotifyingHost takes a
    // 0..1 value.
    parameter.setValueNotifyingHost (range.convertTo0to1 (range.snapToLegalValue (value)));
    repaint();
}

void BandDisplay::mouseUp (const juce::MouseEvent&) { endDrag(); }

void BandDisplay::endDrag()
{
    if (dragIndex >= 0)
        crossoverParameter (dragIndex).endChangeGesture();

    // Resetting to -1 means a second call, such as the destructor's after mouseUp, sends no second
    // end.
    dragIndex = -1;
}

void BandDisplay::mouseDoubleClick (const juce::MouseEvent& event)
{
    const auto hit = hitTestCrossover ((float) event.getPosition().x);

    if (hit < 0)
        return;

    auto& parameter = crossoverParameter (hit);
    // The reset to default is wrapped in a gesture of its own, so the host records it as one
    // change.
    parameter.beginChangeGesture();
    parameter.setValueNotifyingHost (parameter.getDefaultValue());
    parameter.endChangeGesture();
}

void BandDisplay::paint (juce::Graphics& g)
{
    // The paint order sets the stacking: grid, band regions, input line, legend, handles, and the
    // message on top.
    drawPanelBackground (g, getLocalBounds().toFloat());

    const auto numBands = getNumActiveBands();
    const auto crossovers = getCrossoverFrequencies();
    // Solo state is read once and passed in, so each region knows whether another band's solo
    // mutes it.
    const auto anySolo = anyBandSoloed (numBands);

    paintGrid (g);

    for (int band = 0; band < numBands; ++band)
        paintBandRegion (g, band, numBands, anySolo, crossovers);

    paintInputSpectrum (g);
    paintLegend (g);

    for (int j = 0; j < numBands - 1; ++j)
        paintCrossoverHandle (g, j, crossovers[(size_t) j]);

    paintMessage (g);
}

bool BandDisplay::isBandSwitchOn (int band, const char* word) const
{
    return switchIsOn (getRawValue (processor, bandParamID (band, word)));
}

bool BandDisplay::anyBandSoloed (int numBands) const
{
    // Only active bands count, so a soloed band beyond numBands mutes nothing.
    for (int band = 0; band < numBands; ++band)
        if (isBandSwitchOn (band, "solo"))
            return true;

    return false;
}

void BandDisplay::paintGrid (juce::Graphics& g) const
{
    const auto plot = getPlotArea();
    g.setFont (makeFont (10.0f));

    for (const auto& line : gridLines)
    {
        const auto x = frequencyToX (line.frequency);

        // A plot with no height skips the line but still draws the label.
        if (plot.getBottom() > plot.getY())
        {
            g.setColour (Palette::control);
            g.drawVerticalLine (juce::roundToInt (x), plot.getY(), plot.getBottom());
        }

        g.setColour (Palette::textDim);
        // Each label is 40 px wide, centred on its line, in the strip under the plot.
        g.drawText (line.label, juce::Rectangle<float> (x - 20.0f, plot.getBottom() + 1.0f, 40.0f, 13.0f),
                    juce::Justification::centred, true);
    }
}

void BandDisplay::paintBandRegion (juce::Graphics& g, int band, int numBands, bool anySolo,
                                   const std::array<float, 3>& crossovers) const
{
    const auto plot = getPlotArea();
    // The first band starts at the plot's left edge and the last ends at its right edge; the
    // others are bounded by displayed crossovers.
    const auto left = band == 0 ? plot.getX() : frequencyToX (crossovers[(size_t) band - 1]);
    const auto right = band == numBands - 1 ? plot.getRight() : frequencyToX (crossovers[(size_t) band]);
    const juce::Rectangle<float> region{left, plot.getY(), right - left, plot.getHeight()};

    const auto bypassed = isBandSwitchOn (band, "bypass");
    // A band is muted when some band is soloed and this one is not.
    const auto muted = anySolo && !isBandSwitchOn (band, "solo");
    auto colour = getBandColour (band);

    if (bypassed || muted)
        colour = colour.withSaturation (mutedSaturation);

    g.setColour (colour.withAlpha (regionAlpha));
    g.fillRect (region);

    {
        // The whole output spectrum is clipped to this region, so each band's slice takes that
        // band's colour; the saved state drops the clip and gradient afterwards.
        const juce::Graphics::ScopedSaveState saved (g);
        g.reduceClipRegion (region.toNearestInt());
        // The fill fades from 30% of the way down the plot to its bottom.
        g.setGradientFill (
            juce::ColourGradient (colour.withAlpha (spectrumFillTopAlpha), left, plot.getY() + 0.3f * plot.getHeight(),
                                  colour.withAlpha (spectrumFillBottomAlpha), left, plot.getBottom(), false));
        g.fillPath (buildSpectrumPath (outputSpectrum.data(), true));
        g.setColour (colour.withAlpha (spectrumLineAlpha));
        g.strokePath (buildSpectrumPath (outputSpectrum.data(), false), juce::PathStrokeType (1.6f));
    }

    // Regions 70 px wide or less get no labels.
    if (region.getWidth() > minimumLabelledWidth)
        paintBandLabels (g, band, left, region.getWidth(), bypassed);
}

void BandDisplay::paintBandLabels (juce::Graphics& g, int band, float left, float width, bool bypassed) const
{
    const auto plot = getPlotArea();
    // The labels sit at a fixed 16 px from the top and are at most 34 px tall.
    auto area = juce::Rectangle<float> (left + 6.0f, 16.0f, juce::jmax (0.0f, width - 12.0f),
                                        juce::jmin (34.0f, juce::jmax (0.0f, plot.getHeight() - 12.0f)));
    const auto styleLine = area.removeFromTop (17.0f);
    const auto style = choiceIndex (getRawValue (processor, bandParamID (band, "style")), numSaturationStyles - 1);

    g.setFont (makeFont (13.0f, juce::Font::bold));
    g.setColour (bypassed ? Palette::textDim : Palette::text);
    g.drawText (bypassed ? juce::String ("Bypassed") : juce::String (styleNames[style]), styleLine,
                juce::Justification::centred, true);

    // Drive is always shown with a plus, so 6 dB reads "+6.0 dB".
    const auto drive =
        processor.getModulatedValue (ModTarget::band (band, ModTarget::drive), bandParamID (band, "drive"));
    g.setFont (makeFont (11.0f));
    g.setColour (Palette::textDim);
    g.drawText ("+" + juce::String ((double) drive, 1) + " dB", area, juce::Justification::centred, true);
}

void BandDisplay::paintInputSpectrum (juce::Graphics& g) const
{
    g.setColour (Palette::text.withAlpha (inputLineAlpha));
    g.strokePath (buildSpectrumPath (inputSpectrum.data(), false), juce::PathStrokeType (1.0f));
}

void BandDisplay::paintLegend (juce::Graphics& g) const
{
    const auto plot = getPlotArea();
    // The legend is 132 px wide, pinned to the plot's bottom-right corner.
    const auto x = plot.getRight() - 132.0f;
    const auto y = plot.getBottom() - 15.0f;

    g.setFont (makeFont (9.5f, juce::Font::bold));
    g.setColour (Palette::text.withAlpha (legendInputAlpha));
    g.fillRect (x, y + 6.0f, 12.0f, 1.0f);
    g.setColour (Palette::textDim);
    g.drawText ("INPUT", juce::Rectangle<float> (x + 16.0f, y, 44.0f, 13.0f), juce::Justification::centredLeft, true);

    // The output swatch uses the second band's colour.
    g.setColour (getBandColour (1));
    g.fillRect (x + 62.0f, y + 5.0f, 12.0f, 3.0f);
    g.setColour (Palette::textDim);
    g.drawText ("OUTPUT", juce::Rectangle<float> (x + 78.0f, y, 54.0f, 13.0f), juce::Justification::centredLeft, true);
}

void BandDisplay::paintCrossoverHandle (juce::Graphics& g, int index, float frequency) const
{
    const auto plot = getPlotArea();
    const auto x = frequencyToX (frequency);
    const auto hot = index == hoverIndex || index == dragIndex;

    g.setColour (Palette::textBright.withAlpha (hot ? hotHandleAlpha : handleAlpha));
    // A hovered or dragged handle is drawn 2 px wide; otherwise it is 1 px.
    g.fillRect (hot ? juce::Rectangle<float> (x - 1.0f, plot.getY(), 2.0f, plot.getHeight())
                    : juce::Rectangle<float> (x - 0.5f, plot.getY(), 1.0f, plot.getHeight()));

    const auto knobY = plot.getBottom() - 16.0f;
    g.setColour (Palette::panel);
    g.fillEllipse (x - 7.0f, knobY - 7.0f, 14.0f, 14.0f);
    g.setColour (hot ? Palette::textBright : Palette::textBright.withAlpha (handleRingAlpha));
    g.drawEllipse (x - 6.0f, knobY - 6.0f, 12.0f, 12.0f, 1.6f);

    if (!hot)
        return;

    auto pillX = x - 32.0f;
    // The 64 px readout is kept inside the plot's edges: a handle at x = 20 gives -12, which moves
    // to the plot's left edge.
    pillX = pillX < plot.getX() ? plot.getX() : juce::jmin (pillX, plot.getRight() - 64.0f);
    const juce::Rectangle<float> pill{pillX, knobY - 34.0f, 64.0f, 18.0f};

    g.setColour (Palette::background.withAlpha (pillAlpha));
    g.fillRoundedRectangle (pill, 9.0f);
    g.setColour (Palette::textBright);
    g.setFont (makeFont (11.0f, juce::Font::bold));
    // The readout shows the displayed frequency, after ordering and capping, not the raw parameter
    // value.
    g.drawText (frequencyToText (frequency, 0), pill, juce::Justification::centred, true);
}

void BandDisplay::paintMessage (juce::Graphics& g) const
{
    if (message.isEmpty())
        return;

    const auto age = nowInSeconds() - messageTime;

    // The negated test hides the message for any age not below ten seconds, including NaN.
    if (!(age < messageSeconds))
        return;

    // Full strength for nine seconds, then a fade over the last one.
    const auto alpha = (float) juce::jlimit (0.0, 1.0, messageSeconds - age);
    const auto plot = getPlotArea();
    const auto width = juce::jmax (0.0f, plot.getWidth() - 120.0f);
    const auto height = juce::jmin (plot.getHeight(), 58.0f);
    // The box starts 72 px in, is 120 px narrower than the plot and sits 24 px above its bottom.
    const juce::Rectangle<float> box{72.0f, plot.getBottom() - height - 24.0f, width, height};

    g.setColour (Palette::background.withAlpha (alpha * messageBoxAlpha));
    g.fillRoundedRectangle (box, 8.0f);

    const juce::Rectangle<float> textArea{box.getX() + 12.0f, box.getY() + 6.0f, juce::jmax (0.0f, width - 24.0f),
                                          juce::jmax (0.0f, height - 12.0f)};
    g.setColour (Palette::text.withAlpha (alpha));
    g.setFont (makeFont (11.5f));
    // Long text is fitted into at most three lines.
    g.drawFittedText (message, textArea.toNearestInt(), juce::Justification::centredLeft, 3, 1.0f);
}
