// Heartbeats, the drop screen's questions and the drop command.
#include "net_fixture.h"

#include "fake_clock.h"

namespace {

// The players the drop screen was asked about, in order and with repeats, so a test can also see
// that a question was not asked twice.
std::vector<int32_t> asked;

void askRecorded(int32_t player)
{
    asked.push_back(player);
}

class NetDrop : public NetTest {
protected:
    FakeClock clock;
    void SetUp() override
    {
        NetTest::SetUp();
        asked.clear();
        netcmdDropScreenHookSet(askRecorded);
    }
    static void heartbeatFrom(int32_t player)
    {
        receive(netcmdTestPacket(NETCMD_PKT_HEARTBEAT, uint16_t(player), uint32_t(player), 24), player);
    }
    // The drop command the captain queued for itself, as {mask, check}.
    static std::vector<uint32_t> queuedDrops()
    {
        std::vector<uint32_t> drops;
        msgQueueLock(&netcmdCommandQueue);
        // This empties the queue: other commands are taken out too and skipped, so a second call
        // finds just what was queued since.
        while (netcmdCommandQueue.recordCount > 0) {
            const uint8_t* data;
            const uint32_t size = msgQueueGet(&netcmdCommandQueue, &data);
            // 34 bytes are a 24-byte header, 2 for the command word, 4 for the mask and 4 for the
            // check word.
            if (size == 34 && (netcmdRead16(data + 24) & 0xFF) == NETCMD_DROPPLAYERS) {
                drops.push_back(netcmdRead32(data + 26));
                drops.push_back(netcmdRead32(data + 30));
            }
        }
        msgQueueUnlock(&netcmdCommandQueue);
        return drops;
    }
};

} // namespace

TEST_F(NetDrop, ASilentPlayerIsAskedAboutOnceAndKeepingItWaitsAFullTimeOut)
{
    networkGame(0, 0, 3);
    netcmdDropCheck();
    clock.advance(20);
    heartbeatFrom(2);
    clock.advance(6);
    // Player 1 has been silent for 26 s, over the limit, and player 2 for 6 s.
    netcmdDropCheck();
    // A second check while the question is open must not ask again.
    netcmdDropCheck();
    EXPECT_EQ(std::vector<int32_t>{1}, asked);
    EXPECT_EQ(NETCMD_DROP_ASKING, netcmdDropStates[1]);
    EXPECT_EQ(NETCMD_DROP_ALIVE, netcmdDropStates[2]);
    netcmdHeartbeatReceived(1); // keep waiting
    heartbeatFrom(2);
    // 24 s after the answer is still within the limit, though player 1 itself has sent nothing for
    // 50 s: the wait counts from the answer. Two more seconds bring the next question.
    clock.advance(24);
    netcmdDropCheck();
    EXPECT_EQ(1u, asked.size());
    heartbeatFrom(2);
    clock.advance(2);
    netcmdDropCheck();
    EXPECT_EQ((std::vector<int32_t>{1, 1}), asked);
}

TEST_F(NetDrop, TwoPlayersTimingOutTogetherAreAskedAboutInTurn)
{
    networkGame(0, 0, 3);
    netcmdDropCheck();
    clock.advance(26);
    netcmdDropCheck();
    // Both have been silent for 26 s, but one question is open at a time; player 2 waits as timed
    // out until player 1 is settled.
    EXPECT_EQ(std::vector<int32_t>{1}, asked);
    EXPECT_EQ(NETCMD_DROP_TIMED_OUT, netcmdDropStates[2]);
    netcmdPlayerDropped(1);
    EXPECT_EQ(1, netcmdDroppedCount);
    netcmdDropCheck();
    EXPECT_EQ((std::vector<int32_t>{1, 2}), asked);
    EXPECT_EQ(NETCMD_PLAYER_DROPPED, netcmdPlayerState[1]);
    const std::vector<uint32_t> drops = queuedDrops();
    ASSERT_EQ(2u, drops.size()) << "one drop command";
    // Bit n of the mask stands for player n, so 0b10 is player 1 alone.
    EXPECT_EQ(0b10u, drops[0]);
    EXPECT_EQ(netcmdDropCheckWord(0b10), drops[1]);
}

TEST_F(NetDrop, ADroppedHumansComputerPlayersLeaveInTheSameCommand)
{
    networkGame(0, 0, 2);
    universe.numPlayers = 4;
    for (int32_t player = 0; player < 4; player++) {
        universe.players[player].state = 0;
    }
    // Player 1 hosts computer player 2, and player 0 hosts computer player 3, so dropping player 1
    // takes 2 along and leaves 3.
    netcmdComputerHost[2] = 1;
    netcmdComputerHost[3] = 0;
    netcmdPlayerDropped(1);
    netcmdDropCheck();
    netcmdCaptainStep();
    // Discards what was sent so far, so the later take sees the second step alone.
    layer->take();
    EXPECT_EQ(1, executeAll());
    EXPECT_EQ(0, universe.players[0].state);
    EXPECT_EQ(1, universe.players[1].state);
    EXPECT_EQ(1, universe.players[2].state);
    EXPECT_EQ(0, universe.players[3].state);
    netcmdDropCheck();
    netcmdCaptainStep();
    const std::vector<NetcmdSentPacket> sent = layer->take();
    ASSERT_EQ(1u, sent.size());
    // 24 bytes are the bare header, with no command behind it.
    EXPECT_EQ(24u, sent[0].bytes.size()) << "the drop command is issued once";
}

TEST_F(NetDrop, ADropCommandWithAWrongCheckWordIsIgnored)
{
    universe.players[1].state = 0;
    // One flipped bit in the check word is enough for the command to have no effect.
    netcmdDropCommandValid(0b10, netcmdDropCheckWord(0b10) ^ 1);
    EXPECT_EQ(0, universe.players[1].state);
    netcmdDropCommandValid(0b10, netcmdDropCheckWord(0b10));
    EXPECT_EQ(1, universe.players[1].state);
}

TEST_F(NetDrop, APlayerTheCaptainReportsDroppedChangesStateAtTheNextCheck)
{
    networkGame(1, 0, 3);
    std::vector<uint8_t> states = netcmdTestPacket(NETCMD_PKT_DROP_STATES, 0, 0, 32);
    // One state byte per player follows the 24-byte header, so player 2's is byte 26.
    states[24 + 2] = NETCMD_DROP_DROPPED;
    receive(states, 0);
    // Receiving the packet leaves the player's state as it was; netcmdDropCheck makes the change.
    EXPECT_EQ(NETCMD_PLAYER_LOADING, netcmdPlayerState[2]);
    netcmdDropCheck();
    EXPECT_EQ(NETCMD_PLAYER_DROPPED, netcmdPlayerState[2]);
    EXPECT_EQ(NETCMD_PLAYER_READY, netcmdPlayerState[0]);
    // A non-captain sends a heartbeat every 10 s.
    layer->take();
    clock.advance(10.1);
    netcmdDropCheck();
    const std::vector<NetcmdSentPacket> sent = layer->take();
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ(0, sent[0].player);
    EXPECT_EQ(NETCMD_PKT_HEARTBEAT, netcmdTestWord(sent[0].bytes, 0));
}
