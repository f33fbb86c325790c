// A global test environment that does for every test program what the
// program does first: register the hooks of the modules above the runtime.
#include <gtest/gtest.h>

#include "core/mainsystems.h"

namespace {

class TestProgramEnvironment : public ::testing::Environment {
public:
    void SetUp() override { mainHooksRegister(); }
};

} // namespace

[[maybe_unused]] static ::testing::Environment* const testProgramEnvironment =
    ::testing::AddGlobalTestEnvironment(new TestProgramEnvironment);
