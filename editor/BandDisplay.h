#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <atomic>
#include <vector>

class QuorProcessor;

// The wide panel over the bands: input and output spectra on a log axis from 20 Hz to 20 kHz, one region per band
// with its style and drive, a draggable handle per crossover, and a message that fades after ten seconds.
class BandDisplay : public juce::Component
{
public:
    static constexpr int numPoints = 280;
    static constexpr int fftOrder = 12;
    static constexpr int fftSize = 1 << fftOrder;

    // The frequency axis of the plot and of the analysis points.
    static constexpr float lowestFrequency = 20.0f;
    static constexpr float highestFrequency = 20000.0f;

    explicit BandDisplay (QuorProcessor& processor);
    ~BandDisplay() override;

    // The refresh cycle's entry, once per tick: analyses both scope rings, or lets both spectra fall 2 dB.
    void updateSpectra();

    void showMessage (const juce::String& text);

    int getNumActiveBands() const;
    std::array<float, 3> getCrossoverFrequencies() const;
    int hitTestCrossover (float x) const;

    juce::Rectangle<float> getPlotArea() const;
    float frequencyToX (float frequency) const;
    float xToFrequency (float x) const;

    juce::Path buildSpectrumPath (const float* spectrum, bool closed) const;

    const std::array<float, numPoints>& getInputSpectrum() const noexcept { return inputSpectrum; }
    const std::array<float, numPoints>& getOutputSpectrum() const noexcept { return outputSpectrum; }
    const std::array<float, numPoints>& getFrequencies() const noexcept { return frequencies; }
    const juce::String& getMessage() const noexcept { return message; }
    int getHoverIndex() const noexcept { return hoverIndex; }
    int getDragIndex() const noexcept { return dragIndex; }

    void mouseMove (const juce::MouseEvent& event) override;
    void mouseExit (const juce::MouseEvent& event) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void mouseDoubleClick (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;

private:
    friend struct BandDisplayTestAccess;

    using ScopeRing = std::array<std::atomic<float>, fftSize>;
    using Spectrum = std::array<float, numPoints>;

    // Analyser steps, in the order one tick runs them.
    void fillFrequencyTable();
    void analyseSpectrum (const ScopeRing& ring, Spectrum& spectrum, bool newData);
    void copyRingOldestFirst (const ScopeRing& ring);
    void measureBandPower (float sampleRate);
    float pointMagnitude (int point, float binHz) const;
    void smoothIntoSpectrum (Spectrum& spectrum) const;

    // Painting steps, in the order paint runs them.
    bool isBandSwitchOn (int band, const char* word) const;
    bool anyBandSoloed (int numBands) const;
    void paintGrid (juce::Graphics& g) const;
    void paintBandRegion (juce::Graphics& g, int band, int numBands, bool anySolo,
                          const std::array<float, 3>& crossovers) const;
    void paintBandLabels (juce::Graphics& g, int band, float left, float width, bool bypassed) const;
    void paintInputSpectrum (juce::Graphics& g) const;
    void paintLegend (juce::Graphics& g) const;
    void paintCrossoverHandle (juce::Graphics& g, int index, float frequency) const;
    void paintMessage (juce::Graphics& g) const;

    juce::RangedAudioParameter& crossoverParameter (int index) const;
    // Ends the gesture of the handle being dragged, if any.
    void endDrag();

    juce::dsp::FFT fft{fftOrder};
    juce::dsp::WindowingFunction<float> window{(size_t) fftSize, juce::dsp::WindowingFunction<float>::hann, false};
    std::vector<float> fftData;
    std::array<float, numPoints> frequencies{};
    std::array<float, numPoints> inputSpectrum{};
    std::array<float, numPoints> outputSpectrum{};
    std::array<float, numPoints> bandPower{};
    int lastWriteIndex = -1;

    // Fixed by the frequency table, so worked out with it rather than on every tick.
    std::array<float, numPoints> tiltWeights{};
    std::array<float, numPoints> lowEdges{};
    std::array<float, numPoints> highEdges{};

    juce::String message;
    double messageTime = 0.0;
    QuorProcessor& processor;
    std::array<juce::RangedAudioParameter*, 3> crossoverParams{};
    int hoverIndex = -1;
    int dragIndex = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BandDisplay)
};
