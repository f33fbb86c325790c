// The service library writes its exceptions to an event log; test programs
// keep it off unless a test points it at a folder of its own.
#include <gtest/gtest.h>

#include "lib/common/EventLog.h"

namespace {

struct EventLogOff : ::testing::Environment {
    void SetUp() override { QORCommon::EventLogSetFile(""); }
};

[[maybe_unused]] ::testing::Environment* const kEventLogOff = ::testing::AddGlobalTestEnvironment(new EventLogOff);

} // namespace
