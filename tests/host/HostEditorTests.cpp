#include "HostSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#if JUCE_LINUX
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#endif

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 256;

// Processes blocks of a quiet tone on its own thread, as a host's audio thread does while the user works.
class AudioThread
{
public:
    explicit AudioThread (juce::AudioPluginInstance& instanceToRun) : instance (instanceToRun)
    {
        thread = std::thread ([this] { run(); });
    }

    ~AudioThread()
    {
        stop = true;
        thread.join();
    }

    int blocksProcessed() const { return blocks.load(); }

private:
    void run()
    {
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        double phase = 0.0;

        while (!stop)
        {
            for (int k = 0; k < blockSize; ++k, phase += 0.05)
                for (int c = 0; c < 2; ++c)
                    buffer.setSample (c, k, 0.3f * (float) std::sin (phase));

            instance.processBlock (buffer, midi);
            ++blocks;
            std::this_thread::sleep_for (std::chrono::milliseconds (2));
        }
    }

    juce::AudioPluginInstance& instance;
    std::atomic<bool> stop{false};
    std::atomic<int> blocks{0};
    std::thread thread;
};

void deliverMessages (int milliseconds) { juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds); }

// The plug-in's view placed in a window on the desktop, the way a host shows it.
struct OpenEditor
{
    explicit OpenEditor (juce::AudioPluginInstance& instance, juce::Point<int> topLeft = {}) :
        editor (instance.createEditorIfNeeded())
    {
        if (editor != nullptr)
        {
            editor->setTopLeftPosition (topLeft);
            editor->addToDesktop (0);
            editor->setVisible (true);
        }
    }

    ~OpenEditor() { delete editor; }

    juce::AudioProcessorEditor* editor;
};

#if JUCE_LINUX
long residentKilobytes()
{
    const auto statm = juce::File ("/proc/self/statm").loadFileAsString();
    return juce::StringArray::fromTokens (statm, false)[1].getLargeIntValue() * (long) getpagesize() / 1024;
}

// Reads a pixel of the screen, where the plug-in's own window draws itself.
juce::Colour screenPixel (int x, int y)
{
    auto* display = XOpenDisplay (nullptr);

    if (display == nullptr)
        return {};

    juce::Colour colour;

    if (auto* image = XGetImage (display, DefaultRootWindow (display), x, y, 1, 1, AllPlanes, ZPixmap))
    {
        const auto pixel = XGetPixel (image, 0, 0);
        colour = juce::Colour ((juce::uint8) ((pixel >> 16) & 0xFF), (juce::uint8) ((pixel >> 8) & 0xFF),
                               (juce::uint8) (pixel & 0xFF));
        XDestroyImage (image);
    }

    XCloseDisplay (display);
    return colour;
}

// Equal within the little that anti-aliasing at the arc's edge may move a channel.
::testing::AssertionResult closeTo (juce::Colour actual, juce::Colour expected)
{
    const auto near = [] (juce::uint8 a, juce::uint8 b) { return std::abs ((int) a - (int) b) <= 8; };

    if (near (actual.getRed(), expected.getRed()) && near (actual.getGreen(), expected.getGreen()) &&
        near (actual.getBlue(), expected.getBlue()))
        return ::testing::AssertionSuccess();

    return ::testing::AssertionFailure() << actual.toString() << " is not " << expected.toString();
}
#endif
} // namespace

TEST (HostEditor, OpensAtTheEditorsFixedSize)
{
    auto loaded = loadVorlane (sampleRate, blockSize);
    ASSERT_NE (loaded.instance, nullptr);
    ASSERT_TRUE (loaded.instance->hasEditor());

    OpenEditor open (*loaded.instance);
    ASSERT_NE (open.editor, nullptr);
    deliverMessages (100);

    EXPECT_EQ (open.editor->getWidth(), 1040);
    EXPECT_EQ (open.editor->getHeight(), 570);
}

TEST (HostEditor, OpensAndClosesFiftyTimesWhileAudioRuns)
{
    auto loaded = loadVorlane (sampleRate, blockSize);
    ASSERT_NE (loaded.instance, nullptr);
    auto& instance = *loaded.instance;
    instance.prepareToPlay (sampleRate, blockSize);

    AudioThread audio (instance);
    long residentAfterWarmUp = 0;

    for (int i = 0; i < 50; ++i)
    {
        {
            OpenEditor open (instance);
            ASSERT_NE (open.editor, nullptr);
            deliverMessages (30);
        }

        deliverMessages (5);

#if JUCE_LINUX
        if (i == 9)
            residentAfterWarmUp = residentKilobytes();
#endif
    }

    EXPECT_GT (audio.blocksProcessed(), 50);

#if JUCE_LINUX
    // Caches settle during the first openings; after them an opening must leave nothing behind.
    EXPECT_LT (residentKilobytes() - residentAfterWarmUp, 4 * 1024);
#endif
}

#if JUCE_LINUX
TEST (HostEditor, AParameterTheHostChangesReachesItsKnobWithinOneTick)
{
    auto loaded = loadVorlane (sampleRate, blockSize);
    ASSERT_NE (loaded.instance, nullptr);
    auto* inputGain = findParameter (*loaded.instance, "Input");
    ASSERT_NE (inputGain, nullptr);
    inputGain->setValueNotifyingHost (0.5f); // 0 dB: no value arc

    // Placed where the windows of the other editor tests, which may run at the same time, never cover the point read.
    OpenEditor open (*loaded.instance, {230, 440});
    ASSERT_NE (open.editor, nullptr);
    deliverMessages (300);

    // The Input knob's track at three o'clock, where the arc of a raised input gain passes.
    const auto arcPoint = open.editor->getScreenPosition() + juce::Point<int> (952, 321);
    const auto before = screenPixel (arcPoint.x, arcPoint.y);

    inputGain->setValueNotifyingHost (1.0f); // +24 dB
    deliverMessages (25);
    const auto after = screenPixel (arcPoint.x, arcPoint.y);

    EXPECT_TRUE (closeTo (before, juce::Colour (0xFF2A333E))) << "the knob's track before the change";
    EXPECT_TRUE (closeTo (after, juce::Colour (0xFFE8EEF5))) << "the knob's value arc after the change";
}
#endif
