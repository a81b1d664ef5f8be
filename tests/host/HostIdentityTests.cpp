#include "HostSupport.h"

#include <gtest/gtest.h>

TEST (HostIdentity, TheBundleLoadsAsVorlaneByTessarwickAudio)
{
    const auto loaded = loadVorlane();
    ASSERT_NE (loaded.instance, nullptr);
    EXPECT_EQ (loaded.description.name, "Vorlane");
    EXPECT_EQ (loaded.description.manufacturerName, "Tessarwick Audio");
    EXPECT_EQ (loaded.description.version, "1.0.0");
}
