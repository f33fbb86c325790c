// The test universe with the network command layer up: player 0 is this
// machine, both players are human, and what the layer sends is kept.
#pragma once
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "../support/netcmd_layer.h"
#include "../support/test_universe.h"
#include "core/maingame.h"
#include "core/mem.h"
#include "net/net.h"
#include "net/netcmd.h"
#include "net/netglue.h"
#include "orders/sellist.h"
#include "universe/univ.h"

// A heap list owned by the test.
struct NetShipList {
    NetShipList(std::initializer_list<Ship*> ships) : list(selListAlloc(int32_t(ships.size()) + 4))
    {
        list->numShips = 0;
        for (Ship* ship : ships) {
            list->ship[list->numShips++] = ship;
        }
    }
    ~NetShipList() { memRelease(list); }
    NetShipList(const NetShipList&) = delete;
    NetShipList& operator=(const NetShipList&) = delete;
    operator SelectionList*() const { return list; }
    SelectionList* list;
};

class NetTest : public TestUniverseFixture {
protected:
    GameDescription savedDescription = gameDescription;
    NetcmdTestLayer* layer = nullptr;

    void SetUp() override
    {
        TestUniverseFixture::SetUp();
        layer = new NetcmdTestLayer();
        gameDescription.numPlayers = 2;
    }
    void TearDown() override
    {
        delete layer;
        mainGameReset();
        gameDescription = savedDescription;
        TestUniverseFixture::TearDown();
    }
    Ship* ship(int index) { return contents.ships[size_t(index)]; }
    // Player 0's interceptors 3-7, player 1's from 12.
    Ship* own(int i) { return ship(3 + i); }
    Ship* enemy(int i) { return ship(12 + i); }
    // A network game of players players in which this machine is player me.
    void networkGame(int32_t me, int32_t captain, int32_t players = 2)
    {
        netMultiplayerGame = 1;
        netMyPlayerIndex = me;
        netCaptainIndex = captain;
        netPlayerCount = players;
        netcmdSyncSource = captain;
        mainGameRunning = 1;
    }
    // Hands a packet to the layer as if it came on player's connection.
    static void receive(const std::vector<uint8_t>& packet, int32_t player)
    {
        netcmdPacketReceived(packet.data(), uint32_t(packet.size()), player);
    }
    // Executes every queued sync packet; the number executed.
    static int32_t executeAll()
    {
        int32_t count = 0;
        while (netcmdReceiveSyncPacket(&universe.orders) != 0) {
            count++;
        }
        return count;
    }
};
