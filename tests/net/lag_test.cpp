// Lag indicators: the round-trip probe between a player and the captain and
// the slow-internet threshold.
#include <gtest/gtest.h>

#include <cstring>

#include "../support/netcmd_layer.h"
#include "core/maingame.h"
#include "core/task.h"
#include "net/lag.h"
#include "net/net.h"
#include "net/netcmd.h"

namespace {

// Every test starts as a running three-player game with player 0 as captain. A test picks which
// machine it plays by setting netMyPlayerIndex, so one process can act as both ends of the
// exchange.
class Lag : public ::testing::Test {
protected:
    NetcmdTestLayer layer;
    // Read when the fixture is constructed, before SetUp or a test body can change the clock, so
    // TearDown puts back the value from outside the test.
    float savedTime = taskGameTime;
    void SetUp() override
    {
        netMultiplayerGame = 1;
        netPlayerCount = 3;
        netCaptainIndex = 0;
        mainGameRunning = 1;
        lagReset();
    }
    void TearDown() override
    {
        taskGameTime = savedTime;
        lagReset();
        mainGameRunning = 0;
        netGameReset();
    }
    // The probe carries its send time as the raw bits of a float right behind the header. Copying
    // the bits gives back the exact value, where a cast from uint32_t would convert the number
    // instead.
    static float stamp(const std::vector<uint8_t>& packet)
    {
        const uint32_t bits = netcmdTestLong(packet, NETCMD_HEADER_SIZE);
        float time;
        std::memcpy(&time, &bits, 4);
        return time;
    }
};

TEST_F(Lag, AProbeGoesToTheCaptainWhichEchoesItAndThePlayerKeepsTheRoundTrip)
{
    // Player 2 sends a probe stamped with its game time.
    netMyPlayerIndex = 2;
    taskGameTime = 100.0f;
    lagProbeSend();
    std::vector<NetcmdSentPacket> sent = layer.take();
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ(0, sent[0].player);
    ASSERT_EQ(NETCMD_LAG_PROBE_SIZE, sent[0].bytes.size());
    EXPECT_EQ(NETCMD_PKT_LAG_PROBE, netcmdTestWord(sent[0].bytes, 0));
    EXPECT_EQ(2, netcmdTestWord(sent[0].bytes, 2));
    EXPECT_EQ(100.0f, stamp(sent[0].bytes));
    const std::vector<uint8_t> probe = sent[0].bytes;

    // The captain sends it back unchanged and measures nothing itself.
    netMyPlayerIndex = 0;
    netcmdPacketReceived(probe.data(), uint32_t(probe.size()), 2);
    sent = layer.take();
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ(2, sent[0].player);
    EXPECT_EQ(probe, sent[0].bytes);
    // Still the zero left by lagReset: echoing must not count as a measurement on the captain's
    // side.
    EXPECT_EQ(0.0f, lagRoundTrip());
    lagProbeSend();
    EXPECT_TRUE(layer.take().empty()) << "the captain never probes";

    // Back at player 2, 7.5 s later: a slow connection.
    netMyPlayerIndex = 2;
    taskGameTime = 107.5f;
    netcmdPacketReceived(sent[0].bytes.data(), uint32_t(sent[0].bytes.size()), 0);
    EXPECT_EQ(7.5f, lagRoundTrip());
    EXPECT_TRUE(lagSlowInternet());
    // Another player's probe, or one not from the captain, measures nothing.
    taskGameTime = 200.0f;
    // Same packet, wrong sender: it comes from player 1, while the captain is 0. Had it counted,
    // the round trip would be 200 - 100 = 100 s.
    netcmdPacketReceived(sent[0].bytes.data(), uint32_t(sent[0].bytes.size()), 1);
    // Now the sender is the captain, but the probe names player 2 and this machine is player 1.
    netMyPlayerIndex = 1;
    netcmdPacketReceived(sent[0].bytes.data(), uint32_t(sent[0].bytes.size()), 0);
    EXPECT_EQ(7.5f, lagRoundTrip());
}

TEST_F(Lag, ARoundTripOfExactlyFiveSecondsShowsNoIcon)
{
    netMyPlayerIndex = 1;
    struct Case {
        float roundTrip;
        bool slow;
    };
    // The sums 20.5, 25 and 25.25 are exact in a float, so the middle case really tests the
    // threshold itself: 5 s is not yet slow.
    const Case cases[] = {{0.5f, false}, {5.0f, false}, {5.25f, true}};
    for (const Case& c : cases) {
        std::vector<uint8_t> probe = netcmdTestPacket(NETCMD_PKT_LAG_PROBE, 1, 0, NETCMD_LAG_PROBE_SIZE);
        const float sentAt = 20.0f;
        uint32_t bits;
        std::memcpy(&bits, &sentAt, 4);
        netcmdWrite32(probe.data() + NETCMD_HEADER_SIZE, bits);
        taskGameTime = sentAt + c.roundTrip;
        lagProbeReceived(probe.data(), uint32_t(probe.size()), 0);
        EXPECT_EQ(c.slow, lagSlowInternet()) << c.roundTrip;
    }
    // A probe cut short is ignored.
    const std::vector<uint8_t> shortProbe = netcmdTestPacket(NETCMD_PKT_LAG_PROBE, 0, 0, NETCMD_HEADER_SIZE + 2);
    lagProbeReceived(shortProbe.data(), uint32_t(shortProbe.size()), 0);
    // The packet holds only two of the stamp's four bytes. The slow state left by the 5.25 s case
    // must survive it.
    EXPECT_TRUE(lagSlowInternet());
}

} // namespace
