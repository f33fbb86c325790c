#include <gtest/gtest.h>

#include <signal.h>

#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "platform/instance.h"
#include "platform/message.h"
#include "tests/support/temp_folder.h"

namespace {

// Each test runs in a process of its own; the runtime folder is read once,
// so every test points it at a private folder before its first use.
class Instance : public ::testing::Test {
protected:
    void SetUp() override { setenv("XDG_RUNTIME_DIR", folder.path().c_str(), 1); }
    void TearDown() override
    {
        platPortClose();
        platInstanceUnlock();
    }
    TempFolder folder;
};

TEST_F(Instance, LockIsExclusiveAndLivesInThePrivateRuntimeFolder)
{
    EXPECT_EQ(folder.path() + "/ostravine", platRuntimeFolder());
    EXPECT_EQ(PlatInstanceLock::Acquired, platInstanceLock("QXMap"));
    // Another open of the lock file stands for another process.
    EXPECT_EQ(PlatInstanceLock::HeldElsewhere, platInstanceLock("QXMap"));
    platInstanceUnlock();
    EXPECT_EQ(PlatInstanceLock::Acquired, platInstanceLock("QXMap"));
}

TEST_F(Instance, PortPostsOnlyItsSignalMessage)
{
    const uint32_t close = platMessageRegister("CloseOstravine");
    const uint32_t other = platMessageRegister("SomethingElse");
    ASSERT_TRUE(platPortOpen("Ostravine", close));
    EXPECT_TRUE(platPortSend("Ostravine", "SomethingElse"));
    EXPECT_TRUE(platPortSend("Ostravine", "no such message"));
    EXPECT_TRUE(platPortSend("Ostravine", PLAT_PORT_RAISE));
    EXPECT_TRUE(platPortSend("Ostravine", "CloseOstravine"));
    PlatMessage message;
    ASSERT_TRUE(platMessagePeek(&message, true));
    EXPECT_EQ(close, message.message);
    EXPECT_NE(other, message.message);
    EXPECT_FALSE(platMessagePeek(&message, true));
    EXPECT_FALSE(platPortSend("Nobody", "CloseOstravine"));
}

TEST_F(Instance, TerminationSignalPostsTheSignalMessage)
{
    const uint32_t close = platMessageRegister("CloseOstravine");
    ASSERT_TRUE(platPortOpen("Ostravine", close));
    raise(SIGTERM);
    PlatMessage message;
    ASSERT_TRUE(platMessagePeek(&message, true));
    EXPECT_EQ(close, message.message);
    raise(SIGINT);
    ASSERT_TRUE(platMessagePeek(&message, true));
    EXPECT_EQ(close, message.message);
}

TEST_F(Instance, RuntimeFolderOpenToOthersIsRefused)
{
    const std::string shared = folder.path() + "/ostravine";
    ASSERT_EQ(0, mkdir(shared.c_str(), 0777));
    ASSERT_EQ(0, chmod(shared.c_str(), 0777));
    EXPECT_STREQ("", platRuntimeFolder());
    EXPECT_EQ(PlatInstanceLock::Unavailable, platInstanceLock("QXMap"));
}

} // namespace
