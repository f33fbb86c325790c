#include <gtest/gtest.h>

#include "core/main.h"

TEST(Main, EntryReturnsExitCode)
{
    char name[] = "ostravine";
    char* argv[] = {name, nullptr};
    EXPECT_EQ(0, mainEntry(1, argv));
}
