/*
 * Scans the built bundle with JUCE's VST3 format and instantiates the first description found, at
 * 48 kHz with 512-sample blocks. The test then checks the scanned name and manufacturer. main
 * keeps JUCE's GUI state alive around the whole GoogleTest run.
 */
#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

namespace
{
std::unique_ptr<juce::AudioPluginInstance> loadBundle (juce::PluginDescription& description)
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile (found, VORLANE_BUNDLE_PATH);

    // An empty scan returns a null instance and leaves the description as it was, so the test's
    // ASSERT_NE stops before any name is compared.
    if (found.isEmpty())
        return {};

    description = *found[0];
    juce::String error;
    return format.createInstanceFromDescription (description, 48000.0, 512, error);
}
} // namespace

TEST (HostLoad, TheBundleLoadsAsVorlane)
{
    juce::PluginDescription description;
    auto instance = loadBundle (description);
    ASSERT_NE (instance, nullptr);
    EXPECT_EQ (description.name, "Vorlane");
    EXPECT_EQ (description.manufacturerName, "Tessarwick Audio");
}

int main (int argc, char** argv)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    testing::InitGoogleTest (&argc, argv);
    return RUN_ALL_TESTS();
}
