// Alliances: requests, the lockstep command that forms them, breaking, and
// the friendliness tests.
#include "net_fixture.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "core/lang.h"
#include "core/maingame.h"
#include "core/tweakfiles.h"
#include "ingame/chat.h"
#include "ingame/chatlocal.h"
#include "net/alliance.h"
#include "orders/cmd.h"
#include "orders/cmdentry.h"

namespace {

// The newest notice waiting for the chat's next flush.
std::string lastNotice()
{
    // The text is copied into the returned string while the lock is held, so later changes to the
    // queue cannot touch it. With nothing pending the result is an empty string.
    std::lock_guard<std::mutex> lock(chatMutex);
    return chatPendingCount > 0 ? chatPending[chatPendingCount - 1].text : "";
}

// Plays player 0 on this machine against a player 1 who exists only as hand-built packets. A test
// hands message() or allianceCommandOf1() to receive(), which may queue a lockstep command, and
// period() then carries the queue out. The outcome is read from the allies and allianceRequest
// masks of the shared universe and from the pending chat notices, so SetUp clears all of these
// first.
class Alliance : public NetTest {
protected:
    void SetUp() override
    {
        NetTest::SetUp();
        // Notices left by an earlier test would otherwise be counted, or be returned by
        // lastNotice().
        chatPendingFlush();
        for (int32_t player = 0; player < 2; player++) {
            universe.players[player].allies = 0;
            universe.players[player].allianceRequest = 0;
            universe.players[player].state = 0;
        }
        univCurPlayerSet(0);
    }
    // An alliance message of player sender for this machine.
    static std::vector<uint8_t> message(uint32_t sender)
    {
        std::vector<uint8_t> packet = netcmdTestPacket(NETCMD_PKT_CHAT, uint16_t(sender), sender,
                                                       NETCMD_ALLIANCE_MESSAGE_SIZE);
        // The kind at byte 26 is what makes this chat packet an alliance message.
        netcmdWrite16(packet.data() + 26, NETCMD_CHAT_KIND_ALLIANCE);
        netcmdWrite16(packet.data() + 28, 1);
        return packet;
    }
    // A command packet of player 1 asking for the alliance command.
    static std::vector<uint8_t> allianceCommandOf1(int32_t type, uint16_t first, uint16_t second)
    {
        std::vector<uint8_t> packet = netcmdTestPacket(NETCMD_PKT_COMMAND, 1, 0, 34);
        netcmdWrite16(packet.data() + 20, 1);
        // The shift binds before the or, so the word is 0x100 | NETCMD_ALLIANCE. The type follows
        // as 32 bits at 26 and the two players as 16 bits each at 30 and 32, which fills the 34
        // bytes.
        netcmdWrite16(packet.data() + 24, 1 << 8 | NETCMD_ALLIANCE);
        netcmdWrite32(packet.data() + 26, uint32_t(type));
        netcmdWrite16(packet.data() + 30, first);
        netcmdWrite16(packet.data() + 32, second);
        return packet;
    }
    // Runs one lockstep period: the captain's step comes first, then the commands are executed.
    // The packets sent meanwhile are dropped, so a later take() does not return them.
    void period()
    {
        netcmdCaptainStep();
        executeAll();
        layer->take();
    }
};

} // namespace

// Both sides ask before either hears the other. Player 1's message answers our open request and
// queues our own form command, and player 1's command adds a second one, hence two records.
// Executing both must still leave one plain alliance.
TEST_F(Alliance, CrossedRequestsFormTheAllianceOnceForBoth)
{
    networkGame(0, 0);
    netcmdPlayerState[1] = NETCMD_PLAYER_READY;
    allianceRequest(1);
    const std::vector<NetcmdSentPacket> sent = layer->take();
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ(1, sent[0].player);
    EXPECT_EQ(NETCMD_ALLIANCE_MESSAGE_SIZE, sent[0].bytes.size());
    // The masks hold one bit per player number: player 1 is bit 1, so 0b10, and player 0 is bit 0,
    // so 0b01.
    EXPECT_EQ(0b10, universe.players[0].allianceRequest);
    EXPECT_EQ(universe.frame + ALLIANCE_REQUEST_FRAMES, universe.players[0].allianceRequestFrame);
    // Player 1 asked at the same time: its message and its form command cross ours.
    receive(message(1), 1);
    receive(allianceCommandOf1(ALLIANCE_FORM, 1, 0), 1);
    EXPECT_EQ(0, universe.players[0].allianceRequest) << "our request was answered";
    EXPECT_EQ(2u, netcmdCommandQueue.recordCount);
    period();
    EXPECT_EQ(0b10, universe.players[0].allies);
    EXPECT_EQ(0b01, universe.players[1].allies);
    EXPECT_TRUE(allianceArePlayersAllied(0, 1));
    EXPECT_EQ(1, allianceChanged);
}

// The same message has two meanings. Without an open request to its sender it only raises a notice
// and queues nothing; with one it counts as the answer and forms the alliance in the next period.
TEST_F(Alliance, ALateAnswerFormsAtOnceAndAnUnaskedOneIsOnlyShown)
{
    networkGame(0, 0);
    netcmdPlayerState[1] = NETCMD_PLAYER_READY;
    std::snprintf(playerNameTable[1], MAIN_PLAYER_NAME_BYTES, "Vega");
    receive(message(1), 1);
    EXPECT_EQ(0u, netcmdCommandQueue.recordCount);
    EXPECT_EQ(std::string("Vega ") + langStrings[strAsksToFormAlliance], lastNotice())
        << "the notice names the sender from the player name table";
    allianceRequest(1);
    // Five periods without an answer must leave the request bit set, or the message below would
    // again be taken as an unasked request.
    for (int i = 0; i < 5; i++) {
        period();
    }
    EXPECT_EQ(0b10, universe.players[0].allianceRequest) << "an unanswered request stays";
    receive(message(1), 1);
    period();
    EXPECT_TRUE(allianceArePlayersAllied(0, 1));
    EXPECT_TRUE(allianceArePlayersAllied(1, 0));
    EXPECT_EQ(std::string(langStrings[strAllianceFormed]) + " Vega", lastNotice());
    // The name table is global and SetUp does not reset it, so the name is cleared here to keep it
    // out of later tests.
    playerNameTable[1][0] = '\0';
}

TEST_F(Alliance, EveryNoticeIsShownInTheAlliesColour)
{
    networkGame(0, 0);
    netcmdPlayerState[1] = NETCMD_PLAYER_READY;
    receive(message(1), 1);     // asked by player 1
    allianceRequest(1);         // asking player 1
    allianceFormed(ALLIANCE_FORM, 0, 1);
    allianceFormed(ALLIANCE_BREAK, 0, 1);
    // Held to the end of the test, because the loop reads the pending notices in place. The four
    // calls above give one notice each: asked, asking, formed and broken.
    std::lock_guard<std::mutex> lock(chatMutex);
    ASSERT_EQ(4, chatPendingCount);
    for (int32_t i = 0; i < chatPendingCount; i++) {
        EXPECT_EQ(CHAT_NOTICE, chatPending[i].kind) << chatPending[i].text;
        EXPECT_EQ(alliescolor, chatPending[i].colour) << chatPending[i].text;
        // The top byte of the colour must not be zero: 0x00FFFFFF, for example, would give 0 here
        // and fail.
        EXPECT_NE(0u, chatPending[i].colour >> 24) << "visible: " << chatPending[i].text;
    }
}

TEST_F(Alliance, BreakingNeedsAnAllianceAndNoConsent)
{
    networkGame(0, 0);
    netcmdPlayerState[1] = NETCMD_PLAYER_READY;
    allianceBreak(1);
    EXPECT_EQ(0u, netcmdCommandQueue.recordCount) << "not allied: nothing to break";
    // Forms the alliance directly, without a command, so that the break is the only thing the
    // following period has to carry out.
    allianceFormed(ALLIANCE_FORM, 0, 1);
    allianceBreakAll();
    period();
    EXPECT_EQ(0, universe.players[0].allies);
    EXPECT_EQ(0, universe.players[1].allies);
    // A command of player 1 for an alliance of others is skipped.
    universe.numPlayers = 3;
    universe.players[2].state = 0;
    // Player 1 sends the command, but it names players 0 and 2. A sender has to be one of the two
    // players, so nothing is formed.
    receive(allianceCommandOf1(ALLIANCE_FORM, 0, 2), 1);
    period();
    EXPECT_FALSE(allianceArePlayersAllied(0, 2));
}

TEST_F(Alliance, FormingMakesTheAttackOrdersOfBothForgetEachOther)
{
    NetShipList attackers = {own(0)};
    NetShipList targets = {enemy(0), enemy(1)};
    cmdAttackShips(&universe.orders, attackers, targets);
    ASSERT_NE(nullptr, own(0)->order);
    // Checks that both enemies really are targets first; otherwise the loop below could pass
    // without anything having been removed.
    ASSERT_EQ(2, own(0)->order->targets->numShips);
    // Takes effect at once, with no queue and no period() in between.
    cmdAllianceRequest(ALLIANCE_FORM, 0, 1);
    EXPECT_TRUE(allianceArePlayersAllied(0, 1));
    for (ListNode* node = universe.orders.head; node != nullptr; node = node->next) {
        const GroupOrder* order = static_cast<GroupOrder*>(node->object);
        // An order may have no target list at all, and one whose list has been emptied passes as
        // well.
        for (int32_t i = 0; order->targets != nullptr && i < order->targets->numShips; i++) {
            EXPECT_NE(enemy(0), order->targets->ship[i]);
            EXPECT_NE(enemy(1), order->targets->ship[i]);
        }
    }
}

TEST_F(Alliance, ShipsFriendlyToAllAndAlliedOwnersAreFriendly)
{
    EXPECT_EQ(0, allianceShipIsFriendly(enemy(0), &universe.players[0]));
    // This bit makes a single ship friendly whoever owns it. It is set on enemy(0) only, so
    // enemy(1) still shows the unallied case and turns friendly just through its owner's alliance.
    enemy(0)->special |= 0x100;
    EXPECT_EQ(1, allianceShipIsFriendly(enemy(0), &universe.players[0]));
    EXPECT_EQ(0, allianceShipIsFriendly(enemy(1), &universe.players[0]));
    allianceFormed(ALLIANCE_FORM, 0, 1);
    EXPECT_EQ(1, allianceShipIsFriendly(enemy(1), &universe.players[0]));
    // A player counts as allied with itself.
    EXPECT_TRUE(allianceArePlayersAllied(1, 1));
    // 3 is neither ALLIANCE_FORM nor ALLIANCE_BREAK, so the alliance formed above has to survive
    // it.
    allianceFormed(3, 0, 1);
    EXPECT_TRUE(allianceArePlayersAllied(0, 1)) << "other types do nothing";
}
