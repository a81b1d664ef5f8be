#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

#if JUCE_LINUX
 #include <X11/Xlib.h>

namespace
{
// A DAW installs its own X error handler. Without a window manager (as under Xvfb) some window properties the
// framework asks for do not exist, and Xlib's default handler would end the process over that harmless error.
int ignoreXError (Display*, XErrorEvent*) { return 0; }
} // namespace
#endif

int main (int argc, char** argv)
{
#if JUCE_LINUX
    XSetErrorHandler (ignoreXError);
#endif

    const juce::ScopedJuceInitialiser_GUI juce;
    testing::InitGoogleTest (&argc, argv);
    return RUN_ALL_TESTS();
}
