/*
 * The plugin's main editor. The constructor builds the display, the hidden modulation page, four
 * band strips, the header controls and three master knobs. It binds the header boxes and Auto Gain
 * button to parameters, sets up the preset selector, sizes the editor, runs timerCallback once and
 * starts the timer. The two page buttons form a radio group, and showModPage swaps the modulation
 * page with the strips, which share one area. paint draws the title, captions, master panel and
 * the input and output meters from inputLevel and outputLevel.
 */
#include "editor/QuorEditor.h"

#include "core/QuorProcessor.h"
#include "editor/EditorHelpers.h"
#include "editor/Palette.h"

namespace
{
const juce::Colour meterHotColour{0xFFFF5A5A};
constexpr int meterWidth = 9;

// Slices a rectangle from the right of a row, leaving the gap after it.
juce::Rectangle<int> takeRight (juce::Rectangle<int>& row, int width, int gapAfter)
{
    const auto slice = row.removeFromRight (width);
    row.removeFromRight (gapAfter);
    return slice;
}

juce::Rectangle<int> takeLeft (juce::Rectangle<int>& row, int width, int gapAfter)
{
    const auto slice = row.removeFromLeft (width);
    row.removeFromLeft (gapAfter);
    return slice;
}
} // namespace

QuorEditor::QuorEditor (QuorProcessor& processorToEdit) :
    AudioProcessorEditor (processorToEdit), processorRef (processorToEdit), display (processorToEdit),
    modView (processorToEdit),
    inputKnob (processorToEdit.parameterStore, ParamIDs::inGain, "Input", Palette::textBright),
    mixKnob (processorToEdit.parameterStore, ParamIDs::mix, "Mix", Palette::textBright),
    outputKnob (processorToEdit.parameterStore, ParamIDs::outGain, "Output", Palette::textBright)
{
    // The editor's look-and-feel applies to every child component that has none of its own. The
    // destructor clears it again.
    setLookAndFeel (&look);
    addAndMakeVisible (display);

    for (int band = 0; band < (int) strips.size(); ++band)
    {
        strips[(size_t) band] = std::make_unique<BandStrip> (processorToEdit, band);
        addAndMakeVisible (*strips[(size_t) band]);
    }

    // The modulation page is added hidden, matching the Bands button being toggled on below.
    addChildComponent (modView);

    setUpPageButton (bandsPageButton);
    setUpPageButton (modPageButton);
    bandsPageButton.setToggleState (true, juce::dontSendNotification);

    auto& store = processorToEdit.parameterStore;
    // The boxes are filled before their attachments are made, so each attachment can select the
    // item of its parameter's current value.
    addChoiceItems (bandsBox, store, ParamIDs::numBands);
    addChoiceItems (qualityBox, store, ParamIDs::quality);
    bandsAttachment =
        std::make_unique<juce::AudioProcessorValueTreeState::ComboBoxAttachment> (store, ParamIDs::numBands, bandsBox);
    qualityAttachment =
        std::make_unique<juce::AudioProcessorValueTreeState::ComboBoxAttachment> (store, ParamIDs::quality, qualityBox);
    qualityBox.setTooltip ("Oversampling: higher reduces aliasing but uses more CPU and adds latency");
    addAndMakeVisible (bandsBox);
    addAndMakeVisible (qualityBox);

    autoGainButton.setClickingTogglesState (true);
    autoGainButton.setColour (juce::TextButton::buttonOnColourId, Palette::textBright);
    autoGainButton.setTooltip ("Keep loudness roughly constant as you change Drive");
    autoGainAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (
        store, ParamIDs::autoGain, autoGainButton);
    addAndMakeVisible (autoGainButton);

    addAndMakeVisible (inputKnob);
    addAndMakeVisible (mixKnob);
    addAndMakeVisible (outputKnob);

    setUpPresetSelector();

    setSize (editorWidth, editorHeight);
    // One call before the timer starts, so the editor is current from its first paint rather than
    // after the first interval.
    timerCallback();
    startTimer (refreshIntervalMs);
}

QuorEditor::~QuorEditor()
{
    // The timer is stopped first, so no callback can run while the editor is being torn down.
    stopTimer();
    setLookAndFeel (nullptr);
}

void QuorEditor::setUpPageButton (juce::TextButton& button)
{
    button.setClickingTogglesState (true);
    // The radio group keeps exactly one page button on after a click.
    button.setRadioGroupId (pageRadioGroup);
    button.setColour (juce::TextButton::buttonOnColourId, Palette::textBright);
    button.onClick = [this] { onPageButtonClick(); };
    addAndMakeVisible (button);
}

// The toggle state has already changed when onClick runs. Clicking Bands turns the Mod button off,
// so the bands page is shown.
void QuorEditor::onPageButtonClick() { showModPage (modPageButton.getToggleState()); }

void QuorEditor::showModPage (bool mod)
{
    // Setting both states without notification lets this run on its own, outside a click, without
    // firing onClick again.
    modPageButton.setToggleState (mod, juce::dontSendNotification);
    bandsPageButton.setToggleState (!mod, juce::dontSendNotification);
    modView.setVisible (mod);

    for (auto& strip : strips)
        strip->setVisible (!mod);

    // The page is refreshed at once so it does not show stale state until the next tick.
    if (mod)
        modView.refresh();
}

void QuorEditor::resized()
{
    auto area = getLocalBounds();
    area.removeFromLeft (16);
    area.removeFromRight (16);

    // The header is 58 high; trimming 14 from top and bottom leaves controls 30 pixels tall.
    auto row = area.removeFromTop (58).reduced (0, 14);
    autoGainButton.setBounds (takeRight (row, 96, 16));
    qualityBox.setBounds (takeRight (row, 72, 68)); // the gap holds the QUALITY caption
    bandsBox.setBounds (takeRight (row, 96, 62));   // and this one the BANDS caption

    takeLeft (row, 152, 12); // the title
    bandsPageButton.setBounds (takeLeft (row, 70, 6));
    modPageButton.setBounds (takeLeft (row, 58, 14));
    previousPresetButton.setBounds (takeLeft (row, 28, 4));
    nextPresetButton.setBounds (takeRight (row, 28, 4));
    // The right-hand controls and the left-hand slices are cut first, so the preset box takes
    // whatever width is left between the two arrows.
    presetBox.setBounds (row);

    display.setBounds (area.removeFromTop (172));
    area.removeFromTop (12);
    area.removeFromBottom (16);

    // The 150-pixel master column is cut first. The modulation page and the strips then share the
    // same remaining area.
    masterArea = takeRight (area, 150, 12);
    modView.setBounds (area);

    // Three 10-pixel gaps separate four strips. For example, a width of 800 gives (800 - 30) / 4 =
    // 192 each.
    const auto stripWidth = (area.getWidth() - 30) / 4;

    for (auto& strip : strips)
        strip->setBounds (takeLeft (area, stripWidth, 10));

    auto inner = masterArea.reduced (10);
    inner.removeFromTop (30); // the MASTER caption
    // The meters take a 30-pixel column at the inner right, trimmed 6 at the top; the knobs stack
    // in what is left.
    meterArea = takeRight (inner, 30, 4).withTrimmedTop (6);

    // Two 10-pixel gaps separate three knobs, and the output knob takes any remainder.
    const auto knobHeight = (inner.getHeight() - 20) / 3;
    inputKnob.setBounds (inner.removeFromTop (knobHeight));
    inner.removeFromTop (10);
    mixKnob.setBounds (inner.removeFromTop (knobHeight));
    inner.removeFromTop (10);
    outputKnob.setBounds (inner);
}

void QuorEditor::paint (juce::Graphics& g)
{
    g.fillAll (Palette::background);

    g.setColour (Palette::text);
    g.setFont (makeFont (26.0f, juce::Font::bold).withExtraKerningFactor (0.18f));
    g.drawText ("VORLANE", juce::Rectangle<float> (20.0f, 12.0f, 190.0f, 32.0f), juce::Justification::centredLeft,
                true);

    g.setColour (Palette::textDim);
    g.setFont (makeFont (10.5f, juce::Font::bold));
    // Each caption ends 6 pixels before its box: BANDS spans x - 56 to x - 6 and fits the 62-pixel
    // gap left for it in resized.
    g.drawText ("BANDS", bandsBox.getBounds().withX (bandsBox.getX() - 56).withWidth (50).toFloat(),
                juce::Justification::centredRight, true);
    g.drawText ("QUALITY", qualityBox.getBounds().withX (qualityBox.getX() - 62).withWidth (56).toFloat(),
                juce::Justification::centredRight, true);

    drawPanelBackground (g, masterArea.toFloat());
    g.setColour (Palette::text);
    g.setFont (makeFont (13.0f, juce::Font::bold));
    g.drawText ("MASTER",
                juce::Rectangle<float> ((float) masterArea.getX() + 12.0f, (float) masterArea.getY(),
                                        (float) juce::jmax (0, masterArea.getWidth() - 24), 40.0f),
                juce::Justification::centredLeft, true);

    const auto meters = meterArea.toFloat();
    // The two 9-pixel meters sit at the left and right edges of the 30-pixel meter column.
    drawMeter (g, meters.withWidth ((float) meterWidth), inputLevel, "IN");
    drawMeter (g, meters.withTrimmedLeft (meters.getWidth() - (float) meterWidth), outputLevel, "OUT");
}

void QuorEditor::drawMeter (juce::Graphics& g, juce::Rectangle<float> r, float level, const juce::String& label) const
{
    // The bottom 16 pixels are kept for the label under the bar.
    const auto body = juce::jmax (0.0f, r.getHeight() - 16.0f);
    g.setColour (Palette::track);
    g.fillRoundedRectangle (r.withHeight (body), 3.0f);

    // The scale runs from -60 to +6 dB. A level of 0.5 is about -6.02 dB, giving a fraction of
    // 53.98 / 66, or about 0.82. A level of zero or less reads -60 dB, an empty bar.
    const auto decibels = level > 0.0f ? juce::jmax (20.0f * std::log10 (level), -60.0f) : -60.0f;
    const auto fraction = juce::jlimit (0.0f, 1.0f, (decibels + 60.0f) / 66.0f);
    const auto bottom = r.getY() + body;
    const auto top = bottom - body * fraction;
    // A level of 1.0 is 0 dB, which is above -0.1, so the bar turns hot.
    g.setColour (decibels > -0.1f ? meterHotColour : getBandColour (0));
    g.fillRoundedRectangle (r.getX(), top, r.getWidth(), juce::jmax (0.0f, bottom - top), 3.0f);

    // 0 dB sits at 60 of the scale's 66 dB.
    g.setColour (Palette::textDim.withAlpha (0.6f));
    g.drawHorizontalLine (juce::roundToInt (bottom - body * (60.0f / 66.0f)), r.getX() - 2.0f, r.getRight() + 2.0f);

    g.setColour (Palette::textDim);
    g.setFont (makeFont (9.5f, juce::Font::bold));
    // The label is 12 pixels wider than the bar and centred under it, so short names like OUT fit.
    g.drawText (label, juce::Rectangle<float> (r.getX() - 6.0f, r.getBottom() - 14.0f, r.getWidth() + 12.0f, 14.0f),
                juce::Justification::centred, true);
}
