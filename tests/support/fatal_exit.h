// What a death test sees of a fatal error: the low 8 bits of the exit code.
#pragma once
#include <gtest/gtest.h>

#include "core/debug.h"

inline ::testing::ExitedWithCode testFatalExit()
{
    return ::testing::ExitedWithCode(DEBUG_FATAL_EXIT_CODE & 0xFF);
}
