/*
 * Builds and lays out the modulation page. The constructor creates two LFO panels, two envelope
 * panels and eight matrix rows from the processor. resized puts the panels in a 2 x 2 grid in a
 * 354-pixel left column and spreads the rows down the remaining matrix area. paint draws the
 * matrix panel and places its column headings from row 0's bounds. refresh pushes processor state
 * into every child and is cheap when nothing has changed.
 */
#include "editor/ModView.h"

#include "core/QuorProcessor.h"
#include "editor/EditorHelpers.h"
#include "editor/Palette.h"

namespace
{
constexpr int leftColumnWidth = 354;
constexpr int panelWidth = 172;
constexpr int gap = 10;
constexpr int rowsTop = 50;
constexpr int rowsBottomMargin = 8;
constexpr int rowsSideMargin = 10;
constexpr int maxRowHeight = 32;
} // namespace

ModView::ModView (QuorProcessor& processor)
{
    for (int i = 0; i < numLfos; ++i)
    {
        lfoPanels[(size_t) i] = std::make_unique<LfoPanel> (processor, i);
        addAndMakeVisible (*lfoPanels[(size_t) i]);
    }

    for (int i = 0; i < numEnvelopes; ++i)
    {
        envPanels[(size_t) i] = std::make_unique<EnvPanel> (processor, i);
        addAndMakeVisible (*envPanels[(size_t) i]);
    }

    for (int k = 0; k < numModSlots; ++k)
    {
        rows[(size_t) k] = std::make_unique<MatrixRow> (processor, k);
        addAndMakeVisible (*rows[(size_t) k]);
    }
}

// Members go in reverse: the rows, then the envelope panels, then the LFO panels, each array from its last element.
ModView::~ModView() = default;

void ModView::resized()
{
    auto page = getLocalBounds();
    auto left = page.removeFromLeft (leftColumnWidth);
    page.removeFromLeft (gap);
    matrixArea = page;

    // The column is split into two halves around a 10-pixel gap. For example, a height of 410
    // gives 200, 10 and 200.
    auto top = left.removeFromTop (juce::jmax (0, (getHeight() - gap) / 2));
    left.removeFromTop (gap);
    auto bottom = left;

    // In each row the first panel is 172 wide and, after the gap, the second takes the rest: 354 -
    // 172 - 10 = 172.
    lfoPanels[0]->setBounds (top.removeFromLeft (panelWidth));
    envPanels[0]->setBounds (bottom.removeFromLeft (panelWidth));
    top.removeFromLeft (gap);
    bottom.removeFromLeft (gap);
    lfoPanels[1]->setBounds (top);
    envPanels[1]->setBounds (bottom);

    // Rows keep their place below the headings even when the panel is too short or narrow to show them.
    const auto rowsHeight = juce::jmax (matrixArea.getHeight() - rowsTop - rowsBottomMargin, 0);
    // For example, a matrix area 300 high leaves 242 for the rows, giving 30 pixels each. At 400
    // high it would give 42, so it is capped at 32.
    const auto rowHeight = juce::jmin (maxRowHeight, rowsHeight / numModSlots);
    const auto rowWidth = juce::jmax (matrixArea.getWidth() - 2 * rowsSideMargin, 0);

    for (int k = 0; k < numModSlots; ++k)
        rows[(size_t) k]->setBounds (matrixArea.getX() + rowsSideMargin, matrixArea.getY() + rowsTop + k * rowHeight,
                                     rowWidth, rowHeight);
}

void ModView::paint (juce::Graphics& g)
{
    drawPanelBackground (g, matrixArea.toFloat());

    g.setColour (Palette::text);
    g.setFont (makeFont (13.0f, juce::Font::bold));
    g.drawText ("MATRIX", matrixArea.getX() + 12, matrixArea.getY(), juce::jmax (matrixArea.getWidth() - 24, 0), 36,
                juce::Justification::centredLeft, true);

    // Measured from row 0, so the headings stay over the row's controls at any width.
    const auto firstRow = rows[0]->getBounds();
    // The offsets match MatrixRow's layout: a 24-pixel slot column, then the 82-pixel source box
    // plus a 6-pixel gap (112), and an 88-pixel amount bar at the right edge.
    const auto y = firstRow.getY() - 16;
    g.setColour (Palette::textDim);
    g.setFont (makeFont (10.0f, juce::Font::bold));
    g.drawText ("SOURCE", firstRow.getX() + 24, y, 82, 14, juce::Justification::centredLeft, true);
    g.drawText ("TARGET", firstRow.getX() + 112, y, 100, 14, juce::Justification::centredLeft, true);
    g.drawText ("AMOUNT", firstRow.getRight() - 88, y, 88, 14, juce::Justification::centred, true);
}

void ModView::refresh()
{
    // updateSync also repaints each LFO's playhead. Envelope meters read their value during paint,
    // so only their bars are repainted. Rows recolour only when their source has changed.
    for (auto& panel : lfoPanels)
        panel->updateSync();

    for (auto& panel : envPanels)
        panel->repaint (panel->getMeterArea());

    for (auto& row : rows)
        row->updateSourceColour();
}
