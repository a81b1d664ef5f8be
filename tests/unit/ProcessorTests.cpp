#include "QuorProcessorTestAccess.h"

#include <gtest/gtest.h>

TEST (Processor, ReportsItsNameAndHas77Parameters)
{
    QuorProcessor processor;
    EXPECT_EQ (processor.getName(), "Vorlane");
    EXPECT_EQ (processor.getParameters().size(), numParameters);
}
