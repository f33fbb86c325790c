// Command packets, the single-player path, the receive dispatcher and chat.
#include "net_fixture.h"

#include <cstring>
#include <functional>

#include "core/maingame.h"
#include "orders/cmd.h"
#include "orders/dock.h"
#include "universe/univtick.h"

namespace {

class Netcmd : public NetTest {
protected:
    // The one packet sent to the captain since the last take.
    std::vector<uint8_t> sentToCaptain()
    {
        std::vector<NetcmdSentPacket> sent = layer->take();
        EXPECT_EQ(1u, sent.size());
        // EXPECT_EQ does not end the function, so an empty list has to be caught before its first
        // element is used.
        if (sent.empty()) {
            return {};
        }
        EXPECT_EQ(netCaptainIndex, sent[0].player);
        return sent[0].bytes;
    }
};

} // namespace

TEST_F(Netcmd, CommandPacketsHaveTheSizesAndFieldsOfTheirCode)
{
    // This machine is player 1 and player 0 is the captain, so commands are sent out instead of
    // queued. The ships that the fixture calls enemy are this player's own here.
    networkGame(1, 0);
    NetShipList targets = {};
    struct Case {
        const char* what;
        std::function<void(SelectionList*)> issue;
        uint8_t code;
        size_t size;
    };
    // Header (24), command word (2), count (2) and three ids (6) make 34 bytes. A move adds 24 for
    // its vectors, a halt 8 for parameter, kind and padding, an attack 2 for the target count, and
    // a dock 4 for the target and the dock kind.
    const Case cases[] = {
        {"a move of three ships", [](SelectionList* s) { netcmdMoveShips(&universe.orders, s, {}, {1, 2, 3}); },
         NETCMD_MOVE, 58},
        {"a halt of three ships, with its padding", [](SelectionList* s) { netcmdHaltShips(&universe.orders, s); },
         NETCMD_MISC, 42},
        {"an attack without targets",
         [&](SelectionList* s) { netcmdAttackShips(&universe.orders, s, targets); }, NETCMD_ATTACK, 36},
        {"a dock without a target ship",
         [](SelectionList* s) { netcmdDockShips(&universe.orders, s, DOCK_FOR_FUEL, nullptr); }, NETCMD_DOCK, 38},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NetShipList ships = {enemy(0), enemy(1), enemy(2)};
        c.issue(ships);
        const std::vector<uint8_t> packet = sentToCaptain();
        ASSERT_EQ(c.size, packet.size());
        EXPECT_EQ(NETCMD_PKT_COMMAND, netcmdTestWord(packet, 0));
        EXPECT_EQ(1, netcmdTestWord(packet, 2));
        EXPECT_EQ(0u, netcmdTestLong(packet, 4));
        EXPECT_EQ(1, netcmdTestWord(packet, 20));
        EXPECT_EQ(1 << 8 | c.code, netcmdTestWord(packet, 24));
        // The ship list begins after the fields of each command: at 26 + 24 for a move, 26 + 6 for
        // a halt, 26 + 4 for a dock and 26 + 2 for an attack.
        const size_t shipsAt = c.code == NETCMD_MOVE ? 50 : c.code == NETCMD_MISC ? 32 : c.code == NETCMD_DOCK ? 30 : 28;
        EXPECT_EQ(3, netcmdTestWord(packet, shipsAt));
        EXPECT_EQ(enemy(0)->shipId, netcmdTestWord(packet, shipsAt + 2));
        if (c.code == NETCMD_MISC) {
            EXPECT_EQ(0, netcmdTestWord(packet, 40)) << "the padding";
        }
        if (c.code == NETCMD_ATTACK) {
            EXPECT_EQ(0, netcmdTestWord(packet, 26)) << "the target count";
        }
        if (c.code == NETCMD_DOCK) {
            // No target ship is written as 0xFFFF, not as 0, which leaves 0 usable as an id.
            EXPECT_EQ(0xFFFF, netcmdTestWord(packet, 26));
            EXPECT_EQ(DOCK_FOR_FUEL, netcmdTestWord(packet, 28));
        }
    }
    EXPECT_EQ(nullptr, enemy(0)->order) << "nothing runs before the sync packet comes back";
}

TEST_F(Netcmd, TheCaptainsCommandsGoToItsOwnQueueAndPlaybackSendsNothing)
{
    networkGame(0, 0);
    NetShipList ships = {own(0)};
    netcmdHaltShips(&universe.orders, ships);
    EXPECT_TRUE(layer->take().empty());
    // The captain does not send its command to itself; it waits in the queue for the next merge.
    EXPECT_EQ(1u, netcmdCommandQueue.recordCount);
    netPlayback = 1;
    netcmdHaltShips(&universe.orders, ships);
    // Still the one record from before: during playback the orders come from the recording, so new
    // ones are dropped.
    EXPECT_EQ(1u, netcmdCommandQueue.recordCount);
}

TEST_F(Netcmd, TheResourceTransferCarriesItsValuesPermuted)
{
    universe.players[0].resourceUnits = 1000;
    universe.players[1].resourceUnits = 0;
    // Single player: (a, b, c, d, e) runs as the transfer (a, c, b, d, e):
    // from b to c, d units.
    netcmdResourcesTransfer(7, 0, 1, 100, 0);
    // With b = 0, c = 1 and d = 100, player 0 pays 100 of its 1000 units to player 1. The 7 passed
    // as a names no player.
    EXPECT_EQ(900, universe.players[0].resourceUnits);
    EXPECT_EQ(100, universe.players[1].resourceUnits);

    networkGame(0, 0);
    netcmdResourcesTransfer(7, 0, 1, 250, 0);
    ASSERT_EQ(1u, netcmdCommandQueue.recordCount);
    // The captain's step sends nothing until the other player is ready.
    netcmdPlayerState[1] = NETCMD_PLAYER_READY;
    netcmdCaptainStep();
    const std::vector<NetcmdSentPacket> sent = layer->take();
    ASSERT_EQ(1u, sent.size());
    const std::vector<uint8_t>& sync = sent[0].bytes;
    // The header of 24 bytes and a command of 10: its word, the single bytes for c, b and e from
    // offset 26, and the four bytes of d at offset 30.
    ASSERT_EQ(34u, sync.size());
    EXPECT_EQ(NETCMD_PKT_SYNC, netcmdTestWord(sync, 0));
    EXPECT_EQ(1, sync[26]) << "c";
    EXPECT_EQ(0, sync[27]) << "b";
    EXPECT_EQ(0, sync[28]) << "e";
    EXPECT_EQ(250u, netcmdTestLong(sync, 30)) << "d";
    EXPECT_EQ(1, executeAll());
    // Taken from the 900 and 100 left by the first transfer: 250 units move once, when the sync
    // packet is executed, and not already when the command is given.
    EXPECT_EQ(650, universe.players[0].resourceUnits);
    EXPECT_EQ(350, universe.players[1].resourceUnits);
}

TEST_F(Netcmd, ACommandNamingShipsOfAnotherHumanRunsForTheRestOnly)
{
    networkGame(1, 0);
    const std::vector<uint8_t> body = [&] {
        // Command word, 24 bytes of vectors, ship count and two ids, 32 bytes in all. The vectors
        // stay zero because the test looks only at who receives an order.
        std::vector<uint8_t> b(2 + 24 + 2 + 4);
        netcmdWrite16(b.data(), uint16_t(0 << 8 | NETCMD_MOVE));
        netcmdWrite16(b.data() + 26, 2);
        netcmdWrite16(b.data() + 28, own(0)->shipId);
        netcmdWrite16(b.data() + 30, enemy(0)->shipId);
        return b;
    }();
    const std::vector<uint8_t> sync = netcmdTestSyncPacket(0, 0, {body});
    receive(sync, 0);
    EXPECT_EQ(1, executeAll());
    EXPECT_NE(nullptr, own(0)->order);
    // The command comes from player 0, so the ship of player 1 is left out without spoiling the
    // order for the other one.
    EXPECT_EQ(nullptr, enemy(0)->order);
}

TEST_F(Netcmd, TheDispatcherRefusesWhatTheConnectionDoesNotAllow)
{
    // A packet is judged by three things together: who this machine is, who the captain is and
    // which connection it came in on. The last two fields tell whether it is refused and how many
    // commands then wait in the queue.
    struct Case {
        const char* what;
        int32_t me, captain;
        std::vector<uint8_t> packet;
        int32_t connection;
        bool refused;
        uint32_t commandsQueued;
    };
    // One command in a packet of 30 bytes. Sender and command word are set separately, so that
    // they can contradict each other.
    auto command = [](uint16_t sender, uint16_t word) {
        std::vector<uint8_t> p = netcmdTestPacket(NETCMD_PKT_COMMAND, sender, 0, 30);
        netcmdWrite16(p.data() + 20, 1);
        netcmdWrite16(p.data() + 24, word);
        return p;
    };
    // The same loading-progress packet about player 2 appears twice: it is accepted from the
    // captain's connection, which may pass it on, and refused from player 1, who can speak only
    // for itself.
    const Case cases[] = {
        {"a command of the connection's player", 0, 0, command(1, 1 << 8 | NETCMD_MISC), 1, false, 1},
        {"a header sender other than the connection", 0, 0, command(2, 2 << 8 | NETCMD_MISC), 1, true, 0},
        {"a command word of another player", 0, 0, command(1, 0 << 8 | NETCMD_MISC), 1, true, 0},
        {"a drop command from a player", 0, 0, command(1, 1 << 8 | NETCMD_DROPPLAYERS), 1, true, 0},
        {"a heartbeat shorter than its header", 0, 0, netcmdTestPacket(NETCMD_PKT_HEARTBEAT, 1, 1, 20), 1, true, 0},
        {"a resend request shorter than 28", 0, 0, netcmdTestPacket(NETCMD_PKT_RESEND_REQUEST, 1, 1, 24), 1, true, 0},
        {"drop states from a player that is not the captain", 1, 0,
         netcmdTestPacket(NETCMD_PKT_DROP_STATES, 2, 0, 32), 2, true, 0},
        {"a player-left naming another player", 0, 0, netcmdTestPacket(NETCMD_PKT_PLAYER_LEFT, 1, 2, 24), 1, true, 0},
        {"another player's loading progress passed on by the captain", 1, 0,
         netcmdTestPacket(NETCMD_PKT_HORSE_RACE, 2, 0, NETCMD_HORSE_RACE_SIZE), 0, false, 0},
        {"loading progress naming another player than its connection", 0, 0,
         netcmdTestPacket(NETCMD_PKT_HORSE_RACE, 2, 0, NETCMD_HORSE_RACE_SIZE), 1, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        networkGame(c.me, c.captain, 3);
        // Read after the game is set up, so that the check sees the change made by this one
        // packet.
        const int32_t refusedBefore = netcmdRefusedPackets;
        // The accepted command of the first case would otherwise still be counted in the cases
        // after it.
        msgQueueReset(&netcmdCommandQueue);
        receive(c.packet, c.connection);
        EXPECT_EQ(c.refused ? refusedBefore + 1 : refusedBefore, netcmdRefusedPackets);
        EXPECT_EQ(c.commandsQueued, netcmdCommandQueue.recordCount);
        // No case may change the state of player 2, not even the accepted progress packet.
        EXPECT_EQ(NETCMD_PLAYER_LOADING, netcmdPlayerState[2]);
    }
}

TEST_F(Netcmd, BeforeTheGameRunsSyncPacketsAreCountedAndDropped)
{
    networkGame(1, 0);
    // While the game is not running, the ready packet is dropped like the sync packet, so player 0
    // stays in the loading state.
    mainGameRunning = 0;
    receive(netcmdTestSyncPacket(0, 0), 0);
    receive(netcmdTestPacket(NETCMD_PKT_PLAYER_READY, 0, 0, 24), 0);
    EXPECT_EQ(2, netcmdPacketsBeforeStart);
    EXPECT_EQ(1, netcmdSyncPacketsBeforeStart);
    EXPECT_EQ(0u, netcmdSyncQueue.recordCount);
    EXPECT_EQ(NETCMD_PLAYER_LOADING, netcmdPlayerState[0]);
    mainGameRunning = 1;
    // With the game running, a packet of unknown type has a counter of its own.
    receive(netcmdTestPacket(0x1234, 0, 0, 24), 0);
    EXPECT_EQ(1, netcmdUnknownPackets);
}

namespace {

// The words from offset 24 are the relayed flag, the kind and the recipients, a mask with one bit
// per player: 0b100 means player 2. The sender is written twice, as the header's sender and in its
// number field.
std::vector<uint8_t> chatPacket(uint32_t sender, uint16_t recipients, uint16_t relayed)
{
    std::vector<uint8_t> packet = netcmdTestPacket(NETCMD_PKT_CHAT, uint16_t(sender), sender, 48);
    netcmdWrite16(packet.data() + 24, relayed);
    netcmdWrite16(packet.data() + 26, NETCMD_CHAT_KIND_TEXT);
    netcmdWrite16(packet.data() + 28, recipients);
    return packet;
}

} // namespace

TEST_F(Netcmd, ChatReachesEachRecipientOnceAndNeverLoopsBack)
{
    networkGame(0, 0, 3);
    // The captain's own chat goes straight to its recipients.
    std::vector<uint8_t> own = chatPacket(0, 0b111, 1);
    EXPECT_EQ(1, netcmdSendChatPacket(own.data(), uint32_t(own.size())));
    std::vector<NetcmdSentPacket> sent = layer->take();
    // The mask 0b111 includes the captain itself, but packets go to players 1 and 2 alone.
    ASSERT_EQ(2u, sent.size());
    EXPECT_EQ(1, sent[0].player);
    EXPECT_EQ(2, sent[1].player);
    EXPECT_EQ(0, netcmdTestWord(sent[0].bytes, 24)) << "the relayed flag is cleared";
    // Player 1's chat for player 2 is relayed once, flagged.
    receive(chatPacket(1, 0b100, 0), 1);
    // The captain is not among the recipients and only passes the chat on. The flag is now 1,
    // marking it as already relayed.
    sent = layer->take();
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ(2, sent[0].player);
    EXPECT_EQ(1, netcmdTestWord(sent[0].bytes, 24));
    // A chat that claims another sender than its connection is refused.
    receive(chatPacket(2, 0b010, 0), 1);
    EXPECT_TRUE(layer->take().empty());
    EXPECT_EQ(1, netcmdRefusedPackets);
    // Outside a network game nothing is sent.
    netMultiplayerGame = 0;
    EXPECT_EQ(0, netcmdSendChatPacket(own.data(), uint32_t(own.size())));
}

TEST_F(Netcmd, TheSinglePlayerPathRunsTheOrderAtOnce)
{
    universe.time = 12.5f;
    NetShipList ships = {own(0), own(1)};
    netcmdMoveShips(&universe.orders, ships, {}, {100, 0, 0});
    ASSERT_NE(nullptr, own(0)->order);
    EXPECT_EQ(ORDER_MOVE, own(0)->order->type);
    // The order carries the universe's current time, so it was given during the call and not in a
    // later tick.
    EXPECT_EQ(12.5f, own(0)->orderTime);
    EXPECT_TRUE(layer->take().empty());
    // Pausing blocks the order altogether; it is not kept for later.
    univPaused = 1;
    NetShipList others = {own(2)};
    netcmdMoveShips(&universe.orders, others, {}, {100, 0, 0});
    EXPECT_EQ(nullptr, own(2)->order) << "a paused game takes no orders";
}

TEST_F(Netcmd, TheMessageListFillsFiveSlotsThenReplacesTheSixth)
{
    for (int i = 0; i < 7; i++) {
        char text[16];
        std::snprintf(text, sizeof text, "line %d", i);
        netcmdShowMessage(text);
    }
    EXPECT_STREQ("line 0", netcmdMessages[0].text);
    EXPECT_STREQ("line 4", netcmdMessages[4].text);
    EXPECT_STREQ("line 6", netcmdMessages[5].text);
    const std::string longText(150, 'x');
    // An empty text marks a slot as free, so the next message goes into slot 1 although later
    // slots are in use.
    netcmdMessages[1].text[0] = '\0';
    netcmdShowMessage(longText.c_str());
    // The 150 characters are cut to 99, followed by the terminating zero.
    EXPECT_EQ(99u, std::strlen(netcmdMessages[1].text));
}
