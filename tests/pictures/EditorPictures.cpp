// Renders the editor as a host shows it, after a few seconds of a test signal so that the spectra and meters are
// alive: the BANDS page and the MOD page with two slots in use. Writes editor-bands.png and editor-mod.png into
// the folder given as the first argument.

#include "core/ParameterIds.h"
#include "core/QuorProcessor.h"
#include "editor/QuorEditor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>
#include <iostream>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int samplesPerTick = 1200; // 25 ms at 48 kHz, one editor refresh

void setPlain (QuorProcessor& processor, const juce::String& id, float plainValue)
{
    auto* parameter = processor.parameterStore.getParameter (id);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
}

// A bass note, a mid tone and a little noise, pulsing four times a second like a simple groove.
class TestSignal
{
public:
    void fill (juce::AudioBuffer<float>& buffer)
    {
        for (int k = 0; k < buffer.getNumSamples(); ++k, ++sampleIndex)
        {
            const auto t = (double) sampleIndex / sampleRate;
            const auto pulse = std::exp (-8.0 * std::fmod (t, 0.25));
            const auto value = 0.45 * pulse * std::sin (juce::MathConstants<double>::twoPi * 55.0 * t) +
                               0.2 * std::sin (juce::MathConstants<double>::twoPi * 660.0 * t) +
                               0.05 * (random.nextDouble() * 2.0 - 1.0);

            for (int c = 0; c < buffer.getNumChannels(); ++c)
                buffer.setSample (c, k, (float) value);
        }
    }

private:
    juce::int64 sampleIndex = 0;
    juce::Random random{7};
};

// Plays the processor for the given time, running the editor's refresh after every 25 ms of audio.
void play (QuorProcessor& processor, QuorEditor& editor, TestSignal& signal, double seconds)
{
    juce::AudioBuffer<float> buffer (2, samplesPerTick);
    juce::MidiBuffer midi;

    for (int tick = 0; tick < (int) (seconds * sampleRate / samplesPerTick); ++tick)
    {
        signal.fill (buffer);
        processor.processBlock (buffer, midi);
        editor.timerCallback();
    }
}

bool save (QuorEditor& editor, const juce::File& file)
{
    juce::Image image (juce::Image::ARGB, editor.getWidth(), editor.getHeight(), true, juce::SoftwareImageType());
    {
        juce::Graphics g (image);
        editor.paintEntireComponent (g, true);
    }

    file.deleteFile();
    auto stream = file.createOutputStream();
    return stream != nullptr && juce::PNGImageFormat().writeImageToStream (image, *stream);
}
} // namespace

int main (int argc, char** argv)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile (argc > 1 ? argv[1] : ".");
    folder.createDirectory();

    QuorProcessor processor;
    processor.setRateAndBufferSizeDetails (sampleRate, samplesPerTick);
    processor.prepareToPlay (sampleRate, samplesPerTick);
    QuorEditor editor (processor);
    TestSignal signal;

    setPlain (processor, bandParamID (1, "drive"), 14.0f);
    setPlain (processor, bandParamID (2, "style"), (float) tape);
    play (processor, editor, signal, 3.0);

    if (!save (editor, folder.getChildFile ("editor-bands.png")))
        return 1;

    setPlain (processor, modParamID (0, "source"), (float) modSourceLfo1);
    setPlain (processor, modParamID (0, "target"), (float) ModTarget::band (1, ModTarget::drive));
    setPlain (processor, modParamID (0, "amount"), 45.0f);
    setPlain (processor, modParamID (1, "source"), (float) modSourceEnv1);
    setPlain (processor, modParamID (1, "target"), (float) ModTarget::band (0, ModTarget::mix));
    setPlain (processor, modParamID (1, "amount"), -30.0f);
    editor.showModPage (true);
    play (processor, editor, signal, 1.3);

    if (!save (editor, folder.getChildFile ("editor-mod.png")))
        return 1;

    std::cout << "Wrote " << folder.getFullPathName() << "/editor-bands.png and editor-mod.png\n";
    return 0;
}
