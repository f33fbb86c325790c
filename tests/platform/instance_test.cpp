/*
 * Checks the single-instance lock, the named port and the termination signals, which meet in the
 * message queue: a port send or a caught signal is expected to appear there as a registered
 * message. The fixture closes the port and drops the lock after each test, as both would otherwise
 * last into the next test of the same process. The runtime folder refusal runs in a child process.
 */
#include <gtest/gtest.h>

#include <signal.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/instance.h"
#include "platform/message.h"
#include "platform/program.h"
#include "tests/support/runtime_folder.h"
#include "tests/support/temp_folder.h"

namespace {

class Instance : public ::testing::Test {
protected:
    void TearDown() override
    {
        platPortClose();
        platInstanceUnlock();
    }
};

TEST_F(Instance, LockIsExclusiveAndLivesInThePrivateRuntimeFolder)
{
    EXPECT_EQ(testRuntimeFolder() + "/ostravine", platRuntimeFolder());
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
    // True means that the port was reached, not that a message was posted: unknown names succeed
    // too, and only the port "Nobody", which was not opened, gives false.
    EXPECT_TRUE(platPortSend("Ostravine", "SomethingElse"));
    EXPECT_TRUE(platPortSend("Ostravine", "no such message"));
    EXPECT_TRUE(platPortSend("Ostravine", PLAT_PORT_RAISE));
    EXPECT_TRUE(platPortSend("Ostravine", "CloseOstravine"));
    // Four sends leave one message, so the first peek takes it and the second finds the queue
    // empty.
    PlatMessage message;
    ASSERT_TRUE(platMessagePeek(&message, true));
    EXPECT_EQ(close, message.message);
    EXPECT_NE(other, message.message);
    EXPECT_FALSE(platMessagePeek(&message, true));
    EXPECT_FALSE(platPortSend("Nobody", "CloseOstravine"));
}

// The signals are caught whether or not a port could be opened.
TEST_F(Instance, TerminationSignalsPostTheMessageWithoutAPort)
{
    const uint32_t close = platMessageRegister("CloseOstravine");
    platProgramSignalsCatch(close);
    // raise returns only after the handler has run, so the peek below needs no wait. Uncaught, the
    // signal would end the test program.
    raise(SIGTERM);
    PlatMessage message;
    ASSERT_TRUE(platMessagePeek(&message, true));
    EXPECT_EQ(close, message.message);
    raise(SIGINT);
    ASSERT_TRUE(platMessagePeek(&message, true));
    EXPECT_EQ(close, message.message);
    EXPECT_FALSE(platMessagePeek(&message, true));
    platProgramSignalsCatch(0);
}

// A first look-up of the runtime folder, so in a fresh process (the test
// program's own runtime folder is found already).
TEST_F(Instance, RuntimeFolderOpenToOthersIsRefused)
{
    TempFolder open;
    const std::string shared = open.path() + "/ostravine";
    ASSERT_EQ(0, mkdir(shared.c_str(), 0777));
    // mkdir's mode is reduced by the umask, for example 0777 to 0755 under 022, so the full bits
    // are set again here.
    ASSERT_EQ(0, chmod(shared.c_str(), 0777));
    // The environment change stays in the child. The empty brackets in the expected output stand
    // for the refused folder, and the lock, which lives there, is then unavailable.
    EXPECT_EXIT(
        {
            setenv("XDG_RUNTIME_DIR", open.path().c_str(), 1);
            std::fprintf(stderr, "folder <%s>\n", platRuntimeFolder());
            std::fprintf(stderr, "lock unavailable %d\n", platInstanceLock("QXMap") == PlatInstanceLock::Unavailable);
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "folder <>\nlock unavailable 1");
}

} // namespace
