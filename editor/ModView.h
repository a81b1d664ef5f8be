#pragma once

#include "editor/EnvPanel.h"
#include "editor/LfoPanel.h"
#include "editor/MatrixRow.h"

#include <array>
#include <memory>

class QuorProcessor;

// The modulation page: the LFO and envelope panels in a 2 x 2 grid beside the eight-slot matrix.
class ModView : public juce::Component
{
public:
    explicit ModView (QuorProcessor& processor);
    ~ModView() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    // Brings the panels and rows up to date; run on every editor tick while the page is shown.
    void refresh();

    juce::Rectangle<int> getMatrixArea() const noexcept { return matrixArea; }

    std::array<std::unique_ptr<LfoPanel>, 2> lfoPanels;
    std::array<std::unique_ptr<EnvPanel>, 2> envPanels;
    std::array<std::unique_ptr<MatrixRow>, 8> rows;

private:
    juce::Rectangle<int> matrixArea;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModView)
};
