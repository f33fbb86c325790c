// The captaincy protocol on a fake clock.
#include "net_fixture.h"

#include <cstring>

#include "fake_clock.h"
#include "net/captain.h"

namespace {

// Runs the captaincy protocol of a single machine. start opens a game with player 0 as captain,
// after moves the fake clock and runs one step, and the tests play the other machines by passing
// captaincy packets to receive and then calling captainPacketsProcess. What this machine sends is
// read from layer, and take empties that list, so the order of the takes decides which packets a
// check sees.
class Captaincy : public NetTest {
protected:
    FakeClock clock;
    void start(int32_t me, int32_t players)
    {
        networkGame(me, 0, players);
        captainGameStart();
        // Drops anything sent during the start, so that later checks count only the protocol's own
        // packets.
        layer->take();
    }
    // Runs the protocol's step after the given seconds.
    void after(double seconds)
    {
        // The clock has to move first, since the step judges its timeouts by the time it finds.
        clock.advance(seconds);
        captainPacketsProcess();
    }
    // Builds a packet with the kind at byte 24 and, if given, eight statuses of four bytes from
    // byte 28, which makes 28 + 32 = 60 bytes. The tests use kind 0 for a captain that leaves, 1
    // for a proposal, 2 for a pause, 3 for its acknowledgement, 4 for handing over the role and 5
    // for the new captain's announcement.
    static std::vector<uint8_t> captaincy(uint16_t sender, int32_t kind, uint32_t value, const int32_t* statuses = nullptr)
    {
        std::vector<uint8_t> packet = netcmdTestPacket(NETCMD_PKT_CAPTAINCY, sender, value, statuses ? 60 : 28);
        // The bit 0x80 says that statuses follow, so kind 4 with statuses is written as 0x84.
        netcmdWrite16(packet.data() + 24, uint16_t(kind | (statuses ? 0x80 : 0)));
        for (int32_t i = 0; statuses != nullptr && i < 8; i++) {
            netcmdWrite32(packet.data() + 28 + 4 * i, uint32_t(statuses[i]));
        }
        return packet;
    }
    // The kinds of the captaincy packets sent since the last take.
    std::vector<int32_t> kindsSent()
    {
        std::vector<int32_t> kinds;
        for (const NetcmdSentPacket& sent : layer->take()) {
            if (netcmdTestWord(sent.bytes, 0) == NETCMD_PKT_CAPTAINCY) {
                // Masks off the status bit so that a kind reads the same with or without statuses.
                // Packets of other types are dropped, although take has removed them too.
                kinds.push_back(netcmdTestWord(sent.bytes, 24) & 0x7F);
            }
        }
        return kinds;
    }
};

} // namespace

TEST_F(Captaincy, AGameStartsExecutingTheSyncPacketsOfTheCaptainTheLobbyNamed)
{
    // The lobby names the captain; the sync source is still the one the
    // last game end cleared.
    networkGame(1, 0, 2);
    // Set between the two calls, which is why this test does not use start: only captainGameStart
    // can then make player 0 the sync source again.
    netcmdSyncSource = -1;
    captainGameStart();
    receive(netcmdTestSyncPacket(0, 0), 0);
    EXPECT_EQ(1, executeAll());
}

TEST_F(Captaincy, InATwoPlayerGamePlayerOneTakesOverWithoutAnAcknowledgement)
{
    start(1, 2);
    // The next number this machine expects is also the first one it issues as captain, so the
    // numbering goes on at 7 with no gap or repeat.
    netcmdNextSyncExpected = 7;
    // 14.9 and then 15.1 seconds lie on either side of the 15-second limit.
    after(14.9);
    EXPECT_EQ(CAPTAIN_NORMAL, captainState);
    after(0.2);
    EXPECT_EQ(CAPTAIN_WAIT_FOR_PAUSE_ACKS, captainState) << "it proposed itself and heard it";
    EXPECT_EQ(-1, netcmdSyncSource) << "no sync packet runs during the pause";
    EXPECT_EQ((std::vector<int32_t>{1, 2}), kindsSent());
    // The only other player is the lost captain, so nobody is left to acknowledge and a single
    // period of 5 seconds ends the wait.
    after(5.1);
    EXPECT_EQ(CAPTAIN_NORMAL, captainState);
    EXPECT_EQ(1, netCaptainIndex);
    EXPECT_EQ(1, netcmdSyncSource);
    EXPECT_EQ(7u, netcmdNextSyncToIssue);
    EXPECT_EQ(std::vector<int32_t>{5}, kindsSent());
}

TEST_F(Captaincy, WithThreePlayersAndNoAcknowledgementTheOrganiserWaitsThreePeriods)
{
    start(1, 3);
    after(15.1);
    ASSERT_EQ(CAPTAIN_WAIT_FOR_PAUSE_ACKS, captainState);
    // Player 2 could still answer here, so the first two periods that run out only lead to
    // retries; the third makes player 1 captain.
    after(5.1);
    after(5.1);
    EXPECT_EQ(0, netCaptainIndex) << "two retries first";
    after(5.1);
    EXPECT_EQ(1, netCaptainIndex);
    EXPECT_EQ(CAPTAIN_NORMAL, captainState);
}

TEST_F(Captaincy, TheNewCaptainCatchesUpOnlyPlayersBehindItThatAnswered)
{
    start(1, 4);
    // Fills the resend store with sync packets 0 to 9. The store is given a heap copy because the
    // vector is destroyed at the end of each pass.
    for (uint32_t number = 0; number < 10; number++) {
        const std::vector<uint8_t> packet = netcmdTestSyncPacket(number, 0);
        uint8_t* copy = static_cast<uint8_t*>(memAlloc(packet.size(), 0));
        std::memcpy(copy, packet.data(), packet.size());
        netcmdResendStorePut(number, copy, uint32_t(packet.size()));
    }
    netcmdNextSyncExpected = 10;
    after(15.1);
    layer->take();
    // An acknowledgement carries the next sync number its sender expects. Player 2 lacks 7, 8 and
    // 9, player 3 is level with this machine at 10, and player 0 never answers, so only player 2
    // may be sent anything.
    receive(captaincy(2, 3, 7), 2);
    receive(captaincy(3, 3, 10), 3);
    captainPacketsProcess();
    after(5.1);
    EXPECT_EQ(1, netCaptainIndex);
    std::vector<uint32_t> caughtUp;
    for (const NetcmdSentPacket& sent : layer->take()) {
        if (netcmdTestWord(sent.bytes, 0) == NETCMD_PKT_SYNC) {
            EXPECT_EQ(2, sent.player);
            EXPECT_TRUE(sent.any);
            EXPECT_EQ(1, netcmdTestWord(sent.bytes, 2)) << "sent by the new captain";
            caughtUp.push_back(netcmdTestLong(sent.bytes, 4));
        }
    }
    EXPECT_EQ((std::vector<uint32_t>{7, 8, 9}), caughtUp);
}

TEST_F(Captaincy, TheOrganiserHandsTheRoleToTheMostAdvancedPlayer)
{
    start(1, 3);
    netcmdNextSyncExpected = 5;
    after(15.1);
    layer->take();
    // Player 2 expects 9 and this machine only 5, so player 2 has executed more and is the one to
    // be chosen.
    receive(captaincy(2, 3, 9), 2);
    captainPacketsProcess();
    after(5.1);
    const std::vector<NetcmdSentPacket> sent = layer->take();
    // Exactly one packet, to the chosen player: the organiser hands over the role and does not
    // announce itself.
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ(2, sent[0].player);
    EXPECT_EQ(60u, sent[0].bytes.size());
    EXPECT_EQ(0x80 | 4, netcmdTestWord(sent[0].bytes, 24));
    EXPECT_EQ(CAPTAIN_PAUSED, captainState);
    // The chosen player announces itself; only then does it count.
    receive(captaincy(0, 5, 2), 0);
    captainPacketsProcess();
    EXPECT_EQ(0, netCaptainIndex) << "a new-captain packet from another player than the one it names";
    receive(captaincy(2, 5, 2), 2);
    captainPacketsProcess();
    EXPECT_EQ(2, netCaptainIndex);
    EXPECT_EQ(2, netcmdSyncSource);
    EXPECT_EQ(CAPTAIN_NORMAL, captainState);
}

TEST_F(Captaincy, OnlyTheOrganiserCanMakeAPausedPlayerCaptain)
{
    start(2, 3);
    // Sender and value are both 1: an organiser names itself in its pause packet. The pause test
    // in the next case list breaks that rule.
    receive(captaincy(1, 2, 1), 1);
    captainPacketsProcess();
    ASSERT_EQ(CAPTAIN_PAUSED, captainState);
    const std::vector<NetcmdSentPacket> acks = layer->take();
    ASSERT_EQ(1u, acks.size());
    EXPECT_EQ(1, acks[0].player) << "the acknowledgement goes to the organiser";
    // There are eight slots whatever the number of players, because the packet has a fixed length.
    const int32_t statuses[8] = {0, 3, 4, 0, 0, 0, 0, 0};
    // The same statuses come first from player 0 and then from player 1. Only the second counts,
    // since player 1 is the one that called the pause.
    receive(captaincy(0, 4, 0, statuses), 0);
    captainPacketsProcess();
    EXPECT_EQ(0, netCaptainIndex);
    receive(captaincy(1, 4, 1, statuses), 1);
    captainPacketsProcess();
    EXPECT_EQ(2, netCaptainIndex);
}

TEST_F(Captaincy, NormalStateIgnoresOthersProposalsAndBadPackets)
{
    start(1, 3);
    const struct {
        const char* what;
        std::vector<uint8_t> packet;
        int32_t connection;
    } cases[] = {
        {"a proposal for another player", captaincy(2, 1, 2), 2},
        {"a kind outside 0-5", captaincy(2, 9, 0), 2},
        {"a captain-leaves naming the captain from another player", captaincy(2, 0, 0), 2},
        {"a pause naming another organiser", captaincy(2, 2, 0), 2},
    };
    // All the cases run in one game, so each packet must leave the state, the captain and the list
    // of sent packets untouched for the next one to be a fair test.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        receive(c.packet, c.connection);
        captainPacketsProcess();
        EXPECT_EQ(CAPTAIN_NORMAL, captainState);
        EXPECT_EQ(0, netCaptainIndex);
        EXPECT_TRUE(kindsSent().empty());
    }
    // The same kind as in the third case, but this time the sender is the captain it names, so it
    // is accepted.
    receive(captaincy(0, 0, 0), 0);
    captainPacketsProcess();
    EXPECT_EQ(-1, netCaptainIndex) << "the captain itself says it leaves";
    EXPECT_EQ(CAPTAIN_WAIT_FOR_PAUSE_ACKS, captainState) << "candidate 1 proposed itself and heard it";
}

TEST_F(Captaincy, AnExecutedPacketWhileWaitingForProposalsMeansTheCaptainWasOnlySlow)
{
    start(2, 3);
    after(15.1);
    ASSERT_EQ(CAPTAIN_WAIT_FOR_PROPOSALS, captainState) << "candidate 1 is not this machine";
    EXPECT_EQ(1, captainTransferInProgress);
    // Called here for a packet that was executed during the wait. It drops the transfer and goes
    // back to normal play with the old captain.
    captainNetworkTrouble();
    EXPECT_EQ(CAPTAIN_NORMAL, captainState);
    EXPECT_EQ(0, captainTransferInProgress);
    // The proposal order is the same everywhere: 1, then 2.
    after(15.1);
    EXPECT_EQ(CAPTAIN_WAIT_FOR_PAUSE_ACKS, captainState) << "candidate 2 heard itself";
}
