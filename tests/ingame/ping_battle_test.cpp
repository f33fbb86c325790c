// Battle pings on the test universe: which ships take part in a fight, one
// ping per fight at a time with both sides counted and the targets of
// attack orders joining, the single evaluation, and ships of the record
// leaving one by one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "../support/flying_scene.h"
#include "../support/test_universe.h"
#include "audio/chatter.h"
#include "core/mem.h"
#include "ingame/ping.h"
#include "ingame/pinglocal.h"
#include "orders/cmd.h"
#include "orders/sellist.h"
#include "universe/bob.h"
#include "universe/univ.h"

namespace {

// The tests change ships first, rebuild the blobs next and scan last, because a moved ship or a
// new fight is meant to be seen through freshly built blobs.
class BattlePings : public TestUniverseFixture {
protected:
    void SetUp() override
    {
        TestUniverseFixture::SetUp();
        sceneBlobSettings();
        universe.curPlayer = &universe.players[0];
        // These settings are global and outlive the test, so the old value is set aside here and
        // put back in TearDown.
        keptSettings = pingBobProperties;
        pingBobProperties = univBobProperties;
        // Both radii are widened to 2000, so ships that the tests place 400 apart lie well inside
        // one starting sphere.
        pingBobProperties.startSphereSize = 2000.0f;
        pingBobProperties.smallestRadius = 2000.0f;
        universe.time = 10.0f;
    }
    void TearDown() override
    {
        pingAllRemove();
        // An order set by a test lives on that test's stack and is gone by now. The ships'
        // pointers are cleared before the base fixture handles them again.
        for (Ship* ship : contents.ships) {
            ship->order = nullptr;
        }
        if (targets != nullptr) {
            memRelease(targets);
        }
        pingBobProperties = keptSettings;
        TestUniverseFixture::TearDown();
    }
    Ship* own(int32_t index) const { return contents.ships[size_t(index)]; }
    // The ship array holds player 0's fleet first, so enemy(3) is entry TEST_SHIPS_PER_PLAYER + 3
    // and stands opposite own(3).
    Ship* enemy(int32_t index) const { return contents.ships[size_t(TEST_SHIPS_PER_PLAYER + index)]; }
    // Player 1's interceptors fly in beside player 0's and both sides fire.
    void skirmish()
    {
        // Indices 3 to 7 are five ships on each side, which gives the ten ships that the totals
        // are checked against.
        for (int32_t i = 3; i <= 7; ++i) {
            enemy(i)->position = {own(i)->position.x + 400.0f, own(i)->position.y, 0.0f};
            own(i)->firing = 1;
            enemy(i)->firing = 1;
        }
        blobsRebuild();
    }
    void blobsRebuild() { bobBuild(&univBobProperties, &universe.blobs); }
    static int32_t battlePings()
    {
        int32_t n = 0;
        for (Ping* ping = pingFirst(); ping != nullptr; ping = pingNext(ping)) {
            n += ping->kind == PING_BATTLE ? 1 : 0;
        }
        return n;
    }
    // The battle record is the ping's user data and lies directly behind the Ping itself, hence
    // ping + 1. The cast holds only for a ping that carries such a record.
    static PingBattle* record(Ping* ping) { return reinterpret_cast<PingBattle*>(ping + 1); }

    BobProperties keptSettings = {};
    // Null except in the test of attack orders. Held by the fixture so that TearDown releases it
    // even when an assertion ends that test early.
    SelectionList* targets = nullptr;
};

TEST_F(BattlePings, AShipTakesPartWhenFiringOrAttackedByAnotherPlayer)
{
    Ship* ship = own(3);
    struct Row {
        const char* what;
        int32_t type;
        uint8_t firing, attackedTicks;
        Ship* attacker;
        uint32_t flags;
        int32_t takesPart;
    };
    // The last four rows keep firing at 1, so their 0 comes from the flag or the type alone. The
    // worn-off row keeps its enemy attacker but has no ticks left, which shows that the ticks
    // decide.
    const Row rows[] = {
        {"firing", LightInterceptor, 1, 0, nullptr, 0, 1},
        {"quiet", LightInterceptor, 0, 0, nullptr, 0, 0},
        {"attacked by the other player", LightInterceptor, 0, 5, enemy(3), 0, 1},
        {"attacked by the local player", LightInterceptor, 0, 5, own(4), 0, 0},
        {"the attack mark worn off", LightInterceptor, 0, 0, enemy(3), 0, 0},
        {"dying", LightInterceptor, 1, 0, nullptr, SOF_Dead, 0},
        {"being salvaged", LightInterceptor, 1, 0, nullptr, SOF_Salvaged, 0},
        {"a mothership", Mothership, 1, 0, nullptr, 0, 0},
        {"a probe", Probe, 1, 0, nullptr, 0, 0},
    };
    // Row flags are added to this saved value, so the dead mark of one row does not carry over
    // into the next.
    const uint32_t keptFlags = ship->flags;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ship->shipType = row.type;
        ship->firing = row.firing;
        ship->recentAttackerTicks = row.attackedTicks;
        ship->recentAttacker = row.attacker;
        ship->flags = keptFlags | row.flags;
        EXPECT_EQ(row.takesPart, pingBattleShipFilter(nullptr, ship));
    }
    ship->shipType = LightInterceptor;
    ship->firing = 0;
    ship->recentAttackerTicks = 0;
    ship->recentAttacker = nullptr;
    ship->flags = keptFlags;
    EXPECT_EQ(0, pingBattleShipFilter(nullptr, contents.asteroids[0])) << "not a ship";
}

// The blobs may split the fight into several groups, so the test adds up the counts of the pings
// instead of expecting one ping: 5 enemies and 5 friends make 10 ships.
TEST_F(BattlePings, AFightsGroupsGetPingsWithBothSidesAndNoOtherFightWhileTheyLast)
{
    skirmish();
    pingBattleScan();
    const int32_t groups = battlePings();
    ASSERT_GE(groups, 1);
    int32_t enemies = 0, friends = 0, ships = 0;
    // Nothing but the scan adds pings in this test, so reading a battle record behind each one is
    // valid.
    for (Ping* ping = pingFirst(); ping != nullptr; ping = pingNext(ping)) {
        const PingBattle* battle = record(ping);
        enemies += battle->enemyShips;
        friends += battle->friendlyShips;
        ships += battle->shipCount;
        EXPECT_EQ(pingTweaks.battle.colour, ping->colour);
        EXPECT_EQ(battle->radius, ping->size);
        EXPECT_EQ(pingTweaks.battle.period, ping->evaluatePeriod);
        EXPECT_EQ(nullptr, ping->owner);
    }
    EXPECT_EQ(5, enemies);
    EXPECT_EQ(5, friends);
    EXPECT_EQ(10, ships) << "the quiet collectors, mothership and frigate take no part";

    // A second fight at the other fleet: nothing while the first ping lives.
    enemy(8)->firing = 1;
    // Without the rebuild the scan could miss the new fight for want of fresh blobs, and the
    // unchanged count would prove nothing.
    blobsRebuild();
    pingBattleScan();
    EXPECT_EQ(groups, battlePings());

    // One evaluation period later the ping has had its say and is gone.
    universe.time += pingTweaks.battle.period;
    // Time has moved by exactly one period, which is enough to make the ping due.
    pingsEvaluate();
    EXPECT_EQ(0, battlePings());
    pingBattleScan();
    EXPECT_GE(battlePings(), 1) << "the next scan finds the fights again";
}

// Interceptors 3 and 4 share an order with two targets. The frigate fires and joins, the quiet
// interceptor does not, so the record holds 3 + 1 = 4 ships although the frigate is named by two
// attackers.
TEST_F(BattlePings, TheTargetsOfAttackOrdersJoinTheRecordOnce)
{
    // Player 0's interceptors fire on player 1's frigate across the map; it
    // fires back from its own blob.
    for (int32_t i = 3; i <= 5; ++i) {
        own(i)->firing = 1;
    }
    enemy(8)->firing = 1;
    targets = static_cast<SelectionList*>(memAlloc(SEL_LIST_BYTES(2), 0));
    targets->numShips = 2;
    targets->ship[0] = enemy(8);
    targets->ship[1] = enemy(7); // quiet: not in the fight
    // The order must outlive the scan, which reaches the targets through the ships' order
    // pointers.
    GroupOrder attack{};
    attack.type = ORDER_ATTACK;
    attack.targets = targets;
    own(3)->order = &attack;
    own(4)->order = &attack;
    blobsRebuild();
    pingBattleScan();
    // The frigate's own blob may also yield a ping, so the record is picked by its holding own(3)
    // and not by its place in the list.
    const PingBattle* ours = nullptr;
    for (Ping* ping = pingFirst(); ping != nullptr; ping = pingNext(ping)) {
        const PingBattle* battle = record(ping);
        if (std::find(battle->ships, battle->ships + battle->shipCount, own(3)) != battle->ships + battle->shipCount) {
            ours = battle;
        }
    }
    ASSERT_NE(nullptr, ours);
    EXPECT_EQ(4, ours->shipCount) << "three interceptors and the frigate, once";
    // The joined target is appended behind the blob's three ships, at index 3.
    EXPECT_EQ(enemy(8), ours->ships[3]);
    EXPECT_EQ(3, ours->friendlyShips);
    EXPECT_EQ(1, ours->enemyShips);
}

TEST_F(BattlePings, ShipsLeavingTheRecordCountForTheirSideAndTheLastEndsThePing)
{
    for (int32_t i = 3; i <= 4; ++i) {
        own(i)->firing = 1;
        enemy(i)->position = {own(i)->position.x + 400.0f, own(i)->position.y, 0.0f};
        enemy(i)->firing = 1;
    }
    blobsRebuild();
    pingBattleScan();
    Ping* ping = pingFindByCallback(pingBattleEvaluate);
    ASSERT_NE(nullptr, ping);
    // The pointer reaches into the ping's own memory, so it is not read again once the last ship
    // has left and the ping is gone.
    PingBattle* battle = record(ping);
    ASSERT_EQ(4, battle->shipCount);
    pingOwnerDied(contents.asteroids[0]);
    EXPECT_EQ(4, battle->shipCount) << "not a ship";
    pingOwnerDied(own(5));
    EXPECT_EQ(4, battle->shipCount) << "not in the record";
    pingOwnerDied(enemy(3));
    EXPECT_EQ(3, battle->shipCount);
    EXPECT_EQ(1, battle->enemyShips);
    EXPECT_EQ(2, battle->friendlyShips);
    // The search covers the three entries still in use, and a result equal to their end means that
    // enemy(3) is no longer among them.
    EXPECT_EQ(battle->ships + 3, std::find(battle->ships, battle->ships + 3, enemy(3))) << "the last took its place";
    pingOwnerDied(own(3));
    pingOwnerDied(own(4));
    // One enemy ship is left of the four. The ping lives on although player 0's side is empty,
    // since the departure of the last ship is what ends it.
    EXPECT_EQ(ping, pingFindByCallback(pingBattleEvaluate));
    pingOwnerDied(enemy(4));
    EXPECT_EQ(nullptr, pingFindByCallback(pingBattleEvaluate)) << "ended with its last ship";
}

TEST_F(BattlePings, ABattleWithNobodyLeftOnEitherSideEndsSilently)
{
    skirmish();
    pingBattleScan();
    Ping* ping = pingFindByCallback(pingBattleEvaluate);
    ASSERT_NE(nullptr, ping);
    PingBattle* battle = record(ping);
    // The counts are zeroed by hand while shipCount stays, so the result depends on the two sides'
    // counts. The callback is called directly with event 0, the periodic one, and its 1 asks for
    // the ping to be removed.
    battle->enemyShips = 0;
    battle->friendlyShips = 0;
    EXPECT_EQ(1, pingBattleEvaluate(ping, nullptr, battle, 0));
}

} // namespace
