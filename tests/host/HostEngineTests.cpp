#include "HostSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

// Sets a choice parameter of n entries to an index, as a host does through the normalised value.
void setChoice (juce::AudioPluginInstance& instance, const juce::String& name, int index, int numChoices)
{
    auto* parameter = findParameter (instance, name);
    ASSERT_NE (parameter, nullptr) << name;
    parameter->setValueNotifyingHost ((float) index / (float) (numChoices - 1));
}

// Lets the message thread deliver what the plug-in announced asynchronously, such as a latency change.
void deliverMessages() { juce::MessageManager::getInstance()->runDispatchLoopUntil (200); }

// The magnitude of one DFT bin of the signal; with a whole number of cycles in the signal nothing leaks.
double binMagnitude (const float* samples, int numSamples, int cycles)
{
    double re = 0.0, im = 0.0;

    for (int k = 0; k < numSamples; ++k)
    {
        const auto phase = juce::MathConstants<double>::twoPi * cycles * k / numSamples;
        re += samples[k] * std::cos (phase);
        im += samples[k] * std::sin (phase);
    }

    return 2.0 * std::sqrt (re * re + im * im) / numSamples;
}

// Plays the instance for numBlocks host blocks; the input is a sine of the given cycles per analysis window, or
// a unit impulse at sample 0 when cycles is 0. Returns channel 0 of everything that came out.
std::vector<float> play (juce::AudioPluginInstance& instance, int numBlocks, int windowLength, int cycles)
{
    std::vector<float> output;
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;

    for (int block = 0; block < numBlocks; ++block)
    {
        for (int c = 0; c < 2; ++c)
            for (int k = 0; k < blockSize; ++k)
            {
                const auto n = block * blockSize + k;
                const auto value = cycles == 0 ? (n == 0 ? 1.0 : 0.0)
                                               : 0.5 * std::sin (juce::MathConstants<double>::twoPi * cycles * n
                                                                 / windowLength);
                buffer.setSample (c, k, (float) value);
            }

        instance.processBlock (buffer, midi);
        output.insert (output.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + blockSize);
    }

    return output;
}

int peakPosition (const std::vector<float>& signal)
{
    const auto peak = std::max_element (signal.begin(), signal.end(),
                                        [] (float a, float b) { return std::abs (a) < std::abs (b); });
    return (int) (peak - signal.begin());
}
} // namespace

TEST (HostEngine, TurnsASineIntoASaturatedSignalWithHarmonics)
{
    auto loaded = loadVorlane (sampleRate, blockSize);
    ASSERT_NE (loaded.instance, nullptr);
    auto& instance = *loaded.instance;
    instance.prepareToPlay (sampleRate, blockSize);

    // 64 cycles in 8192 samples: 375 Hz, inside the default second band.
    constexpr int window = 8192;
    constexpr int cycles = 64;
    const auto output = play (instance, 4 * window / blockSize, window, cycles);
    const auto* analysed = output.data() + output.size() - window;

    for (const auto sample : output)
        ASSERT_TRUE (std::isfinite (sample));

    const auto fundamental = binMagnitude (analysed, window, cycles);
    EXPECT_GT (fundamental, 0.1);
    EXPECT_LT (fundamental, 2.0);

    const auto harmonics = binMagnitude (analysed, window, 2 * cycles) + binMagnitude (analysed, window, 3 * cycles);
    EXPECT_GT (harmonics / fundamental, 0.01) << "a clean sine would show no harmonics at all";

    instance.releaseResources();
}

TEST (HostEngine, ReportsTheLatencyOfEachQualityWhereTheDryImpulseComesOut)
{
    auto loaded = loadVorlane (sampleRate, blockSize);
    ASSERT_NE (loaded.instance, nullptr);
    auto& instance = *loaded.instance;

    // One band and no wet signal: what comes out is the dry path, delayed exactly as the oversamplers delay the bands.
    setChoice (instance, "Bands", 0, 4);
    auto* mix = findParameter (instance, "Mix");
    ASSERT_NE (mix, nullptr);
    mix->setValueNotifyingHost (0.0f);

    std::vector<int> latencies;

    for (int quality = 0; quality <= 3; ++quality)
    {
        setChoice (instance, "Quality", quality, 4);
        instance.prepareToPlay (sampleRate, blockSize);
        deliverMessages();

        const auto reported = instance.getLatencySamples();
        EXPECT_EQ (peakPosition (play (instance, 2, blockSize, 0)), reported) << "quality " << quality;
        latencies.push_back (reported);
        instance.releaseResources();
    }

    EXPECT_EQ (latencies[0], 0);
    EXPECT_TRUE (latencies[0] < latencies[1] && latencies[1] < latencies[2] && latencies[2] < latencies[3]);

    // A change while playing is reported from the audio thread and reaches the host.
    instance.prepareToPlay (sampleRate, blockSize);
    setChoice (instance, "Quality", 1, 4);
    play (instance, 1, blockSize, 0);
    deliverMessages();
    EXPECT_EQ (instance.getLatencySamples(), latencies[1]);
    instance.releaseResources();
}
