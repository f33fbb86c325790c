// What every test program does around its tests, so that a test finds the
// program as a process of its own would, whether the program runs one test,
// all of them or all of them shuffled and repeated:
// - before the tests and again before each one, what the program does first
//   (mainProgramStart): every lifetime's state at its start and the hooks of
//   the modules above the runtime, whatever the tests before it set (a death
//   test's child, which hears no test events, has it from the environment);
// - death tests in the "threadsafe" style: the child is this program started
//   again for that one test, not a fork of a process whose threads (the GL
//   library's, audio, network) the child would otherwise wait for at its
//   exit, for ever.
#include <gtest/gtest.h>

#include "core/mainsystems.h"

namespace {

class TestProgramEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        mainProgramStart();
    }
};

class TestProgramListener : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo&) override { mainProgramStart(); }
};

bool testProgramListen()
{
    ::testing::UnitTest::GetInstance()->listeners().Append(new TestProgramListener);
    return true;
}

} // namespace

[[maybe_unused]] static ::testing::Environment* const testProgramEnvironment =
    ::testing::AddGlobalTestEnvironment(new TestProgramEnvironment);
[[maybe_unused]] static const bool testProgramListening = testProgramListen();
