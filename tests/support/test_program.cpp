// A global test environment that does for every test program what the
// program does first (mainProgramStart): every lifetime's state at its start
// and the hooks of the modules above the runtime.
#include <gtest/gtest.h>

#include "core/mainsystems.h"

namespace {

class TestProgramEnvironment : public ::testing::Environment {
public:
    void SetUp() override { mainProgramStart(); }
};

} // namespace

[[maybe_unused]] static ::testing::Environment* const testProgramEnvironment =
    ::testing::AddGlobalTestEnvironment(new TestProgramEnvironment);
