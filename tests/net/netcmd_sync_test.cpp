// Sync packets: the captain's merge, the intake in number order with its
// resend protocol, the executor, the resend store and the sync check.
#include "net_fixture.h"

#include "core/maingame.h"
#include "net/alliance.h"
#include "orders/cmd.h"

namespace {

// Builds packets and commands byte by byte, so that the tests can send what the regular order
// functions would not produce: wrong counts, cut lists, unknown codes and values out of range.
class NetSync : public NetTest {
protected:
    // Sync packets of player 0 numbered first to last into this machine's sync queue.
    static void syncPackets(uint32_t first, uint32_t last)
    {
        for (uint32_t number = first; number <= last; number++) {
            receive(netcmdTestSyncPacket(number, 0), 0);
        }
    }
    // A command word and its payload.
    static std::vector<uint8_t> command(uint8_t player, uint8_t code, std::vector<uint8_t> payload = {})
    {
        std::vector<uint8_t> bytes(2);
        netcmdWrite16(bytes.data(), uint16_t(player << 8 | code));
        bytes.insert(bytes.end(), payload.begin(), payload.end());
        return bytes;
    }
    // Low byte first, as packets store their words.
    static void add16(std::vector<uint8_t>* bytes, uint16_t value)
    {
        bytes->push_back(uint8_t(value));
        bytes->push_back(uint8_t(value >> 8));
    }
    // Low half first, so 3 becomes the bytes 3, 0, 0, 0.
    static void add32(std::vector<uint8_t>* bytes, uint32_t value)
    {
        add16(bytes, uint16_t(value));
        add16(bytes, uint16_t(value >> 16));
    }
    // A count word followed by one id word per ship, so two ships take 6 bytes.
    std::vector<uint8_t> shipsOf(std::initializer_list<Ship*> ships)
    {
        std::vector<uint8_t> bytes;
        add16(&bytes, uint16_t(ships.size()));
        for (Ship* ship : ships) {
            add16(&bytes, ship->shipId);
        }
        return bytes;
    }
    // The pieces are the command word (2 bytes), a parameter (4), the MISCCMD_HALT word (2), the
    // ship list and a padding word (2). That makes 14 bytes for one ship and 16 for two, the sizes
    // the merge test counts on.
    std::vector<uint8_t> haltOf(uint8_t player, std::initializer_list<Ship*> ships)
    {
        std::vector<uint8_t> payload;
        add32(&payload, 0);
        add16(&payload, MISCCMD_HALT);
        const std::vector<uint8_t> list = shipsOf(ships);
        payload.insert(payload.end(), list.begin(), list.end());
        add16(&payload, 0);
        return command(player, NETCMD_MISC, payload);
    }
};

} // namespace

TEST_F(NetSync, ADuplicateIsDiscardedAndABacklogRunsWithoutWaiting)
{
    networkGame(1, 0);
    syncPackets(0, 0);
    syncPackets(0, 0);
    // Both copies of packet 0 are taken from the queue, but one of them is executed.
    EXPECT_EQ(1, executeAll());
    EXPECT_EQ(1u, netcmdNextSyncExpected);
    EXPECT_EQ(0u, netcmdSyncQueue.recordCount) << "the second copy is gone";
    syncPackets(1, 12);
    // The result 2 tells the caller to go on at once because too many packets are waiting, and 1
    // means the normal pace. The change lies between 11 and 10 queued packets, counted before the
    // call takes one.
    EXPECT_EQ(2, netcmdReceiveSyncPacket(&universe.orders)) << "12 queued";
    EXPECT_EQ(2, netcmdReceiveSyncPacket(&universe.orders)) << "11 queued";
    EXPECT_EQ(1, netcmdReceiveSyncPacket(&universe.orders)) << "10 queued";
    EXPECT_EQ(0, netcmdPacketOrderErrors);
}

TEST_F(NetSync, AGapIsAskedForOnceAndThePacketsAfterItWait)
{
    networkGame(1, 0);
    syncPackets(0, 3);
    EXPECT_EQ(4, executeAll());
    // Empties the list of sent packets, so that the count below covers nothing but the request.
    layer->take();
    // Packets 0 to 3 have run, so 4 is expected next and is the one that is missing.
    syncPackets(5, 6);
    EXPECT_EQ(0, netcmdReceiveSyncPacket(&universe.orders));
    // The second call finds the same gap and must not send another request.
    EXPECT_EQ(0, netcmdReceiveSyncPacket(&universe.orders));
    std::vector<NetcmdSentPacket> sent = layer->take();
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ(0, sent[0].player);
    EXPECT_EQ(NETCMD_PKT_RESEND_REQUEST, netcmdTestWord(sent[0].bytes, 0));
    // The request names a range, its first number at offset 4 and its last at offset 24. Here both
    // are 4.
    EXPECT_EQ(4u, netcmdTestLong(sent[0].bytes, 4));
    EXPECT_EQ(4u, netcmdTestLong(sent[0].bytes, 24));
    EXPECT_EQ(2u, netcmdSyncQueue.recordCount);
    std::vector<uint8_t> resent = netcmdTestSyncPacket(4, 0);
    // A resent packet differs from the original in its type word alone.
    netcmdWrite16(resent.data(), NETCMD_PKT_RESENT_SYNC);
    receive(resent, 0);
    // Packet 4 closes the gap, and 5 and 6, which stayed queued meanwhile, run right after it.
    EXPECT_EQ(3, executeAll());
    EXPECT_EQ(7u, netcmdNextSyncExpected);
    EXPECT_EQ(0, netcmdPacketOrderErrors);
}

TEST_F(NetSync, AResendAnswerOfMinusOneEndsTheWaitWithoutExecuting)
{
    networkGame(1, 0);
    syncPackets(0, 3);
    executeAll();
    syncPackets(5, 5);
    EXPECT_EQ(0, netcmdReceiveSyncPacket(&universe.orders));
    ASSERT_EQ(1, netcmdResendWaiting);
    // 0xFFFFFFFF is -1 in 32 bits, the captain's answer when it no longer holds the packet.
    receive(netcmdTestPacket(NETCMD_PKT_RESENT_SYNC, 0, 0xFFFFFFFFu, 24), 0);
    EXPECT_EQ(0, netcmdReceiveSyncPacket(&universe.orders));
    EXPECT_EQ(0, netcmdResendWaiting);
    // The answer uses up no number: 4 is still the one expected, although nobody will deliver it.
    EXPECT_EQ(4u, netcmdNextSyncExpected);
    // The queue goes on with what it holds: a packet-order error.
    EXPECT_EQ(1, netcmdReceiveSyncPacket(&universe.orders));
    EXPECT_EQ(1, netcmdPacketOrderErrors);
    EXPECT_EQ(1, netcmdSyncErrors.packetErrors);
}

TEST_F(NetSync, TheCaptainMergesCommandPacketsInArrivalOrder)
{
    networkGame(0, 0);
    // As long as a player is not ready the step produces nothing and uses up no number; the first
    // merged packet below still has number 0.
    netcmdCaptainStep();
    EXPECT_TRUE(layer->take().empty()) << "player 1 is not ready yet";
    netcmdPlayerState[1] = NETCMD_PLAYER_READY;
    std::vector<uint8_t> fromPlayer1 = netcmdTestPacket(NETCMD_PKT_COMMAND, 1, 0, 24);
    const std::vector<uint8_t> halt1 = haltOf(1, {enemy(0)});
    fromPlayer1.insert(fromPlayer1.end(), halt1.begin(), halt1.end());
    // The word at offset 20 is the number of commands in the packet.
    netcmdWrite16(fromPlayer1.data() + 20, 1);
    // Player 1's packet is received before the captain gives its own order, and the merged packet
    // has to keep that order.
    receive(fromPlayer1, 1);
    NetShipList ships = {own(0), own(1)};
    netcmdHaltShips(&universe.orders, ships);
    netcmdCaptainStep();
    std::vector<NetcmdSentPacket> sent = layer->take();
    ASSERT_EQ(1u, sent.size());
    const std::vector<uint8_t>& sync = sent[0].bytes;
    EXPECT_EQ(-1, sent[0].player);
    // The header, player 1's halt of one ship and the captain's halt of two.
    ASSERT_EQ(24u + 14 + 16, sync.size());
    EXPECT_EQ(2, netcmdTestWord(sync, 20));
    EXPECT_EQ(0u, netcmdTestLong(sync, 4));
    EXPECT_EQ(1 << 8 | NETCMD_MISC, netcmdTestWord(sync, 24)) << "player 1's command came first";
    // The second command starts right behind the first, at 24 + 14 = 38.
    EXPECT_EQ(0 << 8 | NETCMD_MISC, netcmdTestWord(sync, 38));
    // An empty period still gives a packet, numbered on.
    netcmdCaptainStep();
    sent = layer->take();
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ(24u, sent[0].bytes.size());
    EXPECT_EQ(1u, netcmdTestLong(sent[0].bytes, 4));
    // Neither of the two merged packets has been executed here, so both still wait in the
    // captain's own queue.
    EXPECT_EQ(2u, netcmdSyncQueue.recordCount) << "the captain keeps its own";
}

TEST_F(NetSync, UnknownCodesSkipTheirWordAndACountPastTheEndStops)
{
    networkGame(1, 0);
    // The payload of a move is 24 bytes for two vectors, followed by the ship list.
    std::vector<uint8_t> move = command(0, NETCMD_MOVE, std::vector<uint8_t>(24, 0));
    const std::vector<uint8_t> list = shipsOf({own(0)});
    move.insert(move.end(), list.begin(), list.end());
    // Codes 0 and 20 are unknown, so their lengths are unknown too and just the command word is
    // passed over. The move behind them is found because these two have no payload.
    std::vector<uint8_t> packet = netcmdTestSyncPacket(0, 0, {command(0, 0), command(0, 20), move});
    receive(packet, 0);
    EXPECT_EQ(1, executeAll());
    ASSERT_NE(nullptr, own(0)->order);
    EXPECT_EQ(ORDER_MOVE, own(0)->order->type);

    std::vector<uint8_t> halt = netcmdTestSyncPacket(1, 0, {haltOf(0, {own(1)})});
    // The header now claims five commands where there is one. Reading has to stop at the end of
    // the packet, not at the count.
    netcmdWrite16(halt.data() + 20, 5);
    receive(halt, 0);
    std::vector<uint8_t> cut = netcmdTestSyncPacket(2, 0, {haltOf(0, {own(2), own(3)})});
    // Three bytes less removes the padding word and the high byte of the second ship id. The
    // command is then dropped as a whole, which is why own(2) gets no order either although its id
    // is complete.
    cut.resize(cut.size() - 3);
    receive(cut, 0);
    EXPECT_EQ(2, executeAll());
    ASSERT_NE(nullptr, own(1)->order) << "the command inside the packet ran";
    EXPECT_EQ(ORDER_HALT, own(1)->order->type);
    EXPECT_EQ(nullptr, own(2)->order) << "a command past the end does not";
    // The packets with a wrong count and a cut command still use up their numbers; otherwise the
    // machine would wait for them for good.
    EXPECT_EQ(3u, netcmdNextSyncExpected);
}

TEST_F(NetSync, CommandsWithValuesOutOfRangeAreSkipped)
{
    networkGame(1, 0);
    universe.players[0].allies = 0;
    // Kept for comparison, since a skipped command is recognised by the universe being unchanged.
    const int32_t tactics = own(0)->tactics;
    std::vector<uint8_t> formation;
    // Formation 7, tactics 3, research with a 9 and ship type 200 are the values to be refused
    // here, along with an alliance command from player 0 that names player 1 twice.
    add16(&formation, 7);
    const std::vector<uint8_t> list = shipsOf({own(0)});
    formation.insert(formation.end(), list.begin(), list.end());
    std::vector<uint8_t> misc;
    add32(&misc, 3);
    add16(&misc, MISCCMD_TACTICS);
    misc.insert(misc.end(), list.begin(), list.end());
    add16(&misc, 0);
    std::vector<uint8_t> alliance;
    add32(&alliance, ALLIANCE_FORM);
    add16(&alliance, 1);
    add16(&alliance, 1);
    std::vector<uint8_t> research = {0, 0, 9, 0};
    std::vector<uint8_t> build;
    add16(&build, 200);
    add16(&build, 0);
    add16(&build, 0);
    add16(&build, own(0)->shipId);
    receive(netcmdTestSyncPacket(0, 0,
                                 {command(0, NETCMD_FORMATION, formation), command(0, NETCMD_MISC, misc),
                                  command(0, NETCMD_ALLIANCE, alliance), command(0, NETCMD_RESEARCH, research),
                                  command(0, NETCMD_BUILDSHIP, build)}),
            0);
    const uint32_t ships = universe.ships.count;
    // The packet itself counts as executed even though none of its commands had an effect.
    EXPECT_EQ(1, executeAll());
    EXPECT_EQ(nullptr, own(0)->order);
    EXPECT_EQ(tactics, own(0)->tactics);
    EXPECT_EQ(0, universe.players[1].allies);
    EXPECT_EQ(ships, universe.ships.count);
}

TEST_F(NetSync, TheCaptainAnswersResendsFromItsStoreWithinItsSize)
{
    networkGame(0, 0);
    for (uint32_t number = 0; number < 4; number++) {
        const std::vector<uint8_t> packet = netcmdTestSyncPacket(number, 0);
        // The packets pass through the queue and the executor like the captain's own; the test
        // puts nothing into the resend store directly.
        netcmdSyncQueuePut(packet.data(), uint32_t(packet.size()));
    }
    EXPECT_EQ(4, executeAll());
    layer->take();
    std::vector<uint8_t> request = netcmdTestPacket(NETCMD_PKT_RESEND_REQUEST, 1, 2, 28);
    // Asks for packets 2 to 5 while 0 to 3 exist. The answers are 2, 3 and a single -1 for the
    // rest, not one for each missing number.
    netcmdWrite32(request.data() + 24, 5);
    receive(request, 1);
    std::vector<NetcmdSentPacket> sent = layer->take();
    ASSERT_EQ(3u, sent.size());
    for (size_t i = 0; i < 3; i++) {
        EXPECT_EQ(1, sent[i].player);
        EXPECT_EQ(NETCMD_PKT_RESENT_SYNC, netcmdTestWord(sent[i].bytes, 0));
        EXPECT_EQ(0, netcmdTestWord(sent[i].bytes, 2));
    }
    EXPECT_EQ(2u, netcmdTestLong(sent[0].bytes, 4));
    EXPECT_EQ(3u, netcmdTestLong(sent[1].bytes, 4));
    EXPECT_EQ(0xFFFFFFFFu, netcmdTestLong(sent[2].bytes, 4)) << "none held for the last";
    // A range longer than the store is cut to its last 1,024 numbers.
    netcmdWrite32(request.data() + 4, 0);
    // The range 0 to 100000 shrinks to 98977 to 100000. None of these is held, so one -1 is the
    // whole answer; without the cut, packets 0 to 3 would be sent again.
    netcmdWrite32(request.data() + 24, 100000);
    receive(request, 1);
    sent = layer->take();
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ(0xFFFFFFFFu, netcmdTestLong(sent[0].bytes, 4));
}

TEST_F(NetSync, TheResendStoreKeepsTheLast1024Packets)
{
    for (uint32_t number = 0; number < 1030; number++) {
        const std::vector<uint8_t> packet = netcmdTestSyncPacket(number, 0);
        uint8_t* copy = static_cast<uint8_t*>(memAlloc(packet.size(), 0));
        std::memcpy(copy, packet.data(), packet.size());
        // The store takes over the allocated copy, which the test therefore does not release.
        netcmdResendStorePut(number, copy, uint32_t(packet.size()));
    }
    uint32_t size = 0;
    // The newest number is 1029, so the oldest one kept is 1029 - 1023 = 6, and 5 has just been
    // displaced.
    EXPECT_EQ(nullptr, netcmdResendStoreGet(5, &size));
    ASSERT_NE(nullptr, netcmdResendStoreGet(6, &size));
    EXPECT_EQ(24u, size);
    EXPECT_NE(nullptr, netcmdResendStoreGet(1029, &size));
}

TEST_F(NetSync, SyncDataAreComparedOnceAndOnlyWithinTheHistory)
{
    networkGame(1, 0);
    syncPackets(0, 129);
    EXPECT_EQ(130, executeAll());
    // Copied by value, because the latest entry changes with the packets executed further down.
    // The name hides the fixture's own() for the rest of the test.
    const NetcmdSyncEntry own = *netcmdSyncLatest();
    EXPECT_EQ(129, own.number);
    // The number is the packet's own, while "of" is the earlier packet that the sync data
    // describe.
    auto withData = [](uint32_t number, uint16_t of, uint16_t random, float checksum, int32_t players) {
        std::vector<uint8_t> packet = netcmdTestSyncPacket(number, 0);
        NetPacketHeader header;
        netcmdHeaderRead(packet.data(), &header);
        header.syncPacket = of;
        header.syncRandom = random;
        header.syncChecksum = checksum;
        header.syncPlayers = players;
        netcmdHeaderWrite(packet.data(), header);
        return packet;
    };
    // Flipping one bit makes sure that the value differs, whatever the random number was.
    const uint16_t wrong = uint16_t(own.random ^ 0x0100);
    receive(withData(130, 129, wrong, own.checksum + 1.0f, own.players), 0);
    // A second packet with the same wrong data about packet 129; it must not raise the counters
    // again.
    receive(withData(131, 129, wrong, own.checksum + 1.0f, own.players), 0);
    // These data would disagree with packet 1, but its place in the history has been taken over
    // since, so there is nothing to compare them with.
    receive(withData(132, 1, 5, 0.0f, 0), 0);
    EXPECT_EQ(3, executeAll());
    EXPECT_EQ(1, netcmdSyncErrors.randomErrors) << "compared once";
    EXPECT_EQ(1, netcmdSyncErrors.universeErrors);
    EXPECT_EQ(0, netcmdSyncErrors.playerErrors) << "slot 1 holds packet 129: no comparison";
    // Random number and checksum are the right ones for packet 132, so the player value is the
    // single difference and no other counter can rise.
    receive(withData(133, 132, netcmdSyncLatest()->random, netcmdSyncLatest()->checksum, own.players + 1), 0);
    // Removes the reports of the earlier errors, leaving just the one this packet causes.
    layer->take();
    EXPECT_EQ(1, executeAll());
    EXPECT_EQ(1, netcmdSyncErrors.playerErrors);
    const std::vector<NetcmdSentPacket> sent = layer->take();
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ(NETCMD_PKT_SYNC_ERROR, netcmdTestWord(sent[0].bytes, 0));
}

TEST_F(NetSync, ACaptainsOwnPacketThatDoesNotFitSetsTheOverrun)
{
    networkGame(0, 0);
    netcmdPlayerState[1] = NETCMD_PLAYER_READY;
    const std::vector<uint8_t> filler(1000, 0);
    // Large records fill the queue until one no longer fits. That can leave a gap of almost 1000
    // bytes, which the smaller records of the next loop then close.
    while (netcmdSyncQueue.overflowCount == 0) {
        netcmdSyncQueuePut(filler.data(), uint32_t(filler.size()));
    }
    const std::vector<uint8_t> small(24, 0);
    // Goes on until a record of 24 bytes is refused as well. This is the size of an empty sync
    // packet, so the captain's next one cannot fit either.
    while (netcmdSyncQueue.overflowCount == 1) {
        netcmdSyncQueuePut(small.data(), uint32_t(small.size()));
    }
    EXPECT_EQ(0, netSyncOverrun);
    netcmdCaptainStep();
    EXPECT_EQ(1, netSyncOverrun);
}
