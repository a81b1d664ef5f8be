#include "EngineTestSupport.h"

#include <gtest/gtest.h>

#include <limits>
#include <random>

namespace
{
// A play head that reports whatever the test last gave it, including values no sane host sends.
class ErraticPlayHead : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override { return position; }

    juce::Optional<PositionInfo> position;
};

class HostChaos
{
public:
    explicit HostChaos (unsigned int seed) : random (seed) {}

    float anyNormalisedValue()
    {
        constexpr float extremes[] { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                                     -std::numeric_limits<float>::infinity(), -1.0f, 2.0f, 1.0e-40f, 0.0f, 1.0f };
        return pick (2) == 0 ? extremes[pick ((int) std::size (extremes))] : uniform (random);
    }

    double anyTransportValue()
    {
        constexpr double extremes[] { std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                                      -1.0e300, 1.0e300, -4.0, 0.0, 1.0e-300 };
        return pick (2) == 0 ? extremes[pick ((int) std::size (extremes))] : uniform (random) * 400.0;
    }

    juce::Optional<juce::AudioPlayHead::PositionInfo> anyPosition()
    {
        if (pick (4) == 0)
            return {};

        juce::AudioPlayHead::PositionInfo info;

        if (pick (3) != 0)
            info.setBpm (anyTransportValue());

        if (pick (3) != 0)
            info.setPpqPosition (anyTransportValue());

        info.setIsPlaying (pick (2) == 0);
        return info;
    }

    // Noise, now and then with a NaN or an infinity in a channel the plug-in processes, as a broken plug-in
    // upstream would send.
    void fillNoise (juce::AudioBuffer<float>& buffer)
    {
        for (int c = 0; c < buffer.getNumChannels(); ++c)
            for (int k = 0; k < buffer.getNumSamples(); ++k)
                buffer.setSample (c, k, 2.0f * uniform (random) - 1.0f);

        if (buffer.getNumChannels() > 0 && buffer.getNumSamples() > 0 && pick (20) == 0)
            buffer.setSample (pick (juce::jmin (buffer.getNumChannels(), 2)), pick (buffer.getNumSamples()),
                              pick (2) == 0 ? std::numeric_limits<float>::quiet_NaN()
                                            : std::numeric_limits<float>::infinity());
    }

    int pick (int count) { return std::uniform_int_distribution<int> (0, count - 1) (random); }

private:
    std::mt19937 random;
    std::uniform_real_distribution<float> uniform { 0.0f, 1.0f };
};

void returnEveryParameterToDefault (QuorProcessor& processor)
{
    for (auto* parameter : processor.getParameters())
        parameter->setValueNotifyingHost (parameter->getDefaultValue());
}

void processSilence (QuorProcessor& processor, int blockSize, int numSamples)
{
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;

    for (int done = 0; done < numSamples; done += blockSize)
    {
        buffer.clear();
        processor.processBlock (buffer, midi);
    }
}
// Once every parameter is back at its default and a second of silence has passed, the processor must sound
// exactly like a new one prepared the same way: no filter, oversampler or modulation state was poisoned.
void expectToSoundLikeANewProcessor (QuorProcessor& processor, double sampleRate, int maxBlock)
{
    returnEveryParameterToDefault (processor);
    const auto blockSize = juce::jmax (1, juce::jmin (maxBlock, 256));
    processSilence (processor, blockSize, (int) sampleRate);

    QuorProcessor fresh;
    fresh.prepareToPlay (sampleRate, juce::jmax (1, maxBlock));
    processSilence (fresh, blockSize, (int) sampleRate);

    juce::AudioBuffer<float> played (2, blockSize), expected (2, blockSize);
    juce::MidiBuffer midi;

    for (int block = 0; block < 8; ++block)
    {
        fillSine (played, 440.0f, sampleRate, 0.5f, block * blockSize);
        expected.makeCopyOf (played);
        processor.processBlock (played, midi);
        fresh.processBlock (expected, midi);

        for (int c = 0; c < 2; ++c)
            for (int k = 0; k < blockSize; ++k)
                ASSERT_NEAR (played.getSample (c, k), expected.getSample (c, k), 1.0e-4f)
                    << "block " << block << " channel " << c << " sample " << k;
    }
}
} // namespace

// Whatever a host throws at the processor (odd block and channel counts, blocks larger than announced, any
// normalised value, any transport), the output stays finite, and once the settings are sane again the engine
// sounds exactly like a new one.
TEST (HostChaos, AnyBlockValueOrTransportKeepsTheOutputFiniteAndTheEngineRecovers)
{
    constexpr double sampleRates[] { 22050.0, 44100.0, 48000.0, 96000.0, 192000.0 };
    HostChaos chaos (20261217);
    QuorProcessor processor;
    ErraticPlayHead playHead;
    processor.setPlayHead (&playHead);
    const auto& parameters = processor.getParameters();
    juce::MidiBuffer midi;

    auto sampleRate = 48000.0;
    auto maxBlock = 512;
    processor.prepareToPlay (sampleRate, maxBlock);

    for (int iteration = 0; iteration < 400; ++iteration)
    {
        SCOPED_TRACE (iteration);

        if (chaos.pick (10) == 0)
        {
            sampleRate = sampleRates[chaos.pick ((int) std::size (sampleRates))];
            maxBlock = chaos.pick (1025);
            processor.prepareToPlay (sampleRate, maxBlock);
        }

        for (int changes = chaos.pick (8); changes > 0; --changes)
            parameters[chaos.pick (parameters.size())]->setValueNotifyingHost (chaos.anyNormalisedValue());

        playHead.position = chaos.anyPosition();

        juce::AudioBuffer<float> buffer (chaos.pick (5), chaos.pick (2 * maxBlock + 64));
        chaos.fillNoise (buffer);
        processor.processBlock (buffer, midi);

        ASSERT_TRUE (allFinite (buffer));
    }

    processor.setPlayHead (nullptr);
    expectToSoundLikeANewProcessor (processor, sampleRate, maxBlock);
}

// One NaN or infinite sample from upstream must cost at most the sub-block it arrives in, never the whole session.
TEST (HostChaos, ANonFiniteInputSampleMutesOnlyItsOwnSubBlock)
{
    for (const auto badSample : { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity() })
    {
        for (const auto quality : { 0.0f, 3.0f })
        {
            QuorProcessor processor;
            setPlainValue (processor, ParamIDs::quality, quality);
            setPlainValue (processor, ParamIDs::mix, 50.0f);
            processor.prepareToPlay (48000.0, 512);

            juce::AudioBuffer<float> buffer (2, 512);
            juce::MidiBuffer midi;
            fillSine (buffer, 440.0f, 48000.0, 0.5f);
            buffer.setSample (1, 100, badSample);
            processor.processBlock (buffer, midi);

            ASSERT_TRUE (allFinite (buffer));

            for (int k = 0; k < 512; ++k)
            {
                // Only the sub-block holding the bad sample is muted, on every channel.
                if (k >= 64 && k < 128)
                    ASSERT_EQ (buffer.getSample (0, k), 0.0f) << k;
                else
                    ASSERT_NE (buffer.getSample (0, k), 0.0f) << k;
            }

            expectToSoundLikeANewProcessor (processor, 48000.0, 512);
        }
    }
}
