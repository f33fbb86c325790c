// The fleets of a computer player's step, the tests built on them and the
// order wrappers, on the test universe with the network command layer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "../net/net_fixture.h"
#include "ai/aiplayer.h"
#include "ai/aiutil.h"
#include "ai/aiutilfleet.h"
#include "core/rng.h"
#include "net/netcmd.h"
#include "orders/cmd.h"
#include "universe/coll.h"
#include "universe/shipstatics.h"

namespace {

// Player 1 is the computer player; its fleet is moved far from player 0's.
class AiuFleets : public NetTest {
protected:
    // The tests set its fields directly; SetUp links it to player 1 and TearDown unlinks it again.
    AIPlayer computer{};
    void SetUp() override
    {
        NetTest::SetUp();
        testUniverseSampleBlobsSet();
        computer.player = &universe.players[1];
        computer.enemy = &universe.players[0];
        // Both sets of buffers must be initialised before a test sorts or appends ships into them.
        // TearDown frees the same two sets, so a further set needs a loop in each place.
        for (SelectionBuffer& buffer : computer.enemyShips) {
            selBufferInit(&buffer);
        }
        for (SelectionBuffer& buffer : computer.primaryEnemyShips) {
            selBufferInit(&buffer);
        }
        // The player and the global both point into this fixture object, so TearDown has to clear
        // both before the object goes away.
        universe.players[1].aiPlayer = &computer;
        aiCurrentPlayer = &computer;
        // Ships 9 to 17 stand in a row at x = 60000, 300 apart: ship 9 at y = 2700, ship 11 at
        // 3300, ship 17 at 5100. The tests choose their "near" positions from these numbers.
        for (int i = 9; i < 18; i++) {
            place(ship(i), {60000.0f, float(i) * 300.0f, 0.0f});
        }
    }
    void TearDown() override
    {
        // The fleets are ended while the ships and players they refer to still exist; the base
        // fixture is torn down last.
        aiuFleetsEnd();
        for (SelectionBuffer& buffer : computer.enemyShips) {
            selBufferFree(&buffer);
        }
        for (SelectionBuffer& buffer : computer.primaryEnemyShips) {
            selBufferFree(&buffer);
        }
        universe.players[1].aiPlayer = nullptr;
        aiCurrentPlayer = nullptr;
        NetTest::TearDown();
    }
    // Setting the position alone would leave the collision bounds at the old place. Blobs are not
    // updated here, so a test calls rebuild() after its last place().
    static void place(Ship* ship, const Vector3& position)
    {
        ship->position = position;
        collUpdateWorldBounds(ship);
    }
    // The old fleets end before the blobs change, and the new ones are begun from the rebuilt
    // blobs. Fleet pointers taken earlier must be looked up again afterwards.
    void rebuild()
    {
        aiuFleetsEnd();
        collBlobsRebuild();
        aiuFleetsBegin(computer.player);
    }
    // Scans every fleet's ship list, which makes it an independent check on aiuFleetOfShip. Null
    // means that no fleet in the list holds the ship.
    static const AIFleet* holding(const AIFleetList& fleets, const Ship* ship)
    {
        for (int32_t f = 0; f < fleets.count; f++) {
            if (selListHasShip(fleets.fleets[f]->ships, ship)) {
                return fleets.fleets[f];
            }
        }
        return nullptr;
    }
};

TEST_F(AiuFleets, AnUnseenCloakedEnemyIsDroppedAndAnEnemyOnlyBlobIsNotSeen)
{
    // Ship 3 lands 300 in y and 200 in z from ship 9, about 361 away, which is close enough for
    // one blob. Ship 8 goes to the opposite side, with no ship of player 1 near it.
    place(ship(3), {60000.0f, 3000.0f, 200.0f});
    ship(3)->flags |= SOF_Cloaked;
    place(ship(8), {-60000.0f, 0.0f, 0.0f});
    rebuild();

    const AIFleet* own = holding(aiuOwnFleets, ship(9));
    ASSERT_NE(nullptr, own);
    EXPECT_EQ(ship(3)->blob, ship(9)->blob) << "the fighter shares the blob";
    EXPECT_FALSE(selListHasShip(own->ships, ship(3))) << "but not the fleet";
    EXPECT_EQ(nullptr, holding(aiuEnemyFleets, ship(3)));
    EXPECT_EQ(nullptr, holding(aiuEnemyFleets, ship(9))) << "the blob is no enemy fleet";
    EXPECT_EQ(1, own->seen);
    EXPECT_EQ(1, own->hasMothership);
    ASSERT_NE(nullptr, aiuMothershipFleet);
    EXPECT_TRUE(selListHasShip(aiuMothershipFleet->ships, ship(9)));
    EXPECT_EQ(0, aiuMothershipFleet->ownValue) << "its sums stay 0";

    const AIFleet* lone = holding(aiuEnemyFleets, ship(8));
    // An enemy blob without a ship of player 1 still makes a fleet, but with seen at 0, and its
    // ships cannot be targeted.
    ASSERT_NE(nullptr, lone);
    EXPECT_EQ(0, lone->seen);
    EXPECT_FALSE(aiuShipTargetable(ship(8)));
    const AIFleet* home = holding(aiuEnemyFleets, ship(0));
    ASSERT_NE(nullptr, home);
    EXPECT_EQ(1, home->hasMothership);
    EXPECT_GE(home->enemyValue, 8250);
    EXPECT_EQ(0, home->otherValue);
    // The mothership's blob is taken as it is: the cloaked fighter is there.
    SelectionList* atMothership = aiuEnemiesAtMothership();
    ASSERT_NE(nullptr, atMothership);
    ASSERT_EQ(1, atMothership->numShips);
    EXPECT_EQ(ship(3), atMothership->ship[0]);
    // The caller owns the list that aiuEnemiesAtMothership returns and must release it.
    memRelease(atMothership);
}

TEST_F(AiuFleets, AVisibleIntruderIsSeenSortedAndTargetable)
{
    // This is exactly the place of ship 11 (11 * 300), inside the mothership's blob. Without the
    // cloak, the one blob now gives both an own fleet and an enemy fleet.
    place(ship(4), {60000.0f, 3300.0f, 0.0f});
    rebuild();
    const AIFleet* shared = holding(aiuEnemyFleets, ship(4));
    ASSERT_NE(nullptr, shared);
    EXPECT_EQ(1, shared->seen);
    // The lookup depends on the owner: ship 4 leads to the enemy fleet and ship 9 to the own
    // fleet, although both are in the same blob.
    EXPECT_EQ(shared, aiuFleetOfShip(ship(4)));
    EXPECT_EQ(holding(aiuOwnFleets, ship(9)), aiuFleetOfShip(ship(9)));
    EXPECT_TRUE(aiuShipTargetable(ship(4)));
    // A shared blob's enemy fleet carries sums for both sides: ownValue counts player 1's ships
    // there, enemyValue only ship 4.
    EXPECT_GT(shared->ownValue, 0);
    EXPECT_EQ(univShipStaticsOf(ship(4))->buildCost, shared->enemyValue);

    // The second call meets ship 4 already sorted and must not add it again. It goes to the
    // primary buffers because its owner is computer.enemy.
    aiuSortKnownEnemies(&computer);
    aiuSortKnownEnemies(&computer);
    ASSERT_EQ(1, computer.primaryEnemyShips[LightInterceptor].list->numShips) << "appended once";
    EXPECT_EQ(0, computer.enemyShips[LightInterceptor].list->numShips);
    SelectionList* intruders = aiuEnemiesAtMothership();
    ASSERT_NE(nullptr, intruders);
    EXPECT_EQ(1, intruders->numShips);
    memRelease(intruders);

    // A change of enemy moves the new enemy's known ships into the primary buffers.
    selBufferAppend(&computer.enemyShips[LightInterceptor], ship(5));
    computer.enemy = &universe.players[0];
    // The primary buffer still held ship 4. Afterwards it holds ship 5 alone, so the move replaces
    // the old contents instead of adding to them, and it empties the source buffer.
    aiuMovePrimaryEnemyShips(&computer);
    EXPECT_EQ(1, computer.primaryEnemyShips[LightInterceptor].list->numShips);
    EXPECT_EQ(ship(5), computer.primaryEnemyShips[LightInterceptor].list->ship[0]);
    EXPECT_EQ(0, computer.enemyShips[LightInterceptor].list->numShips);
}

TEST_F(AiuFleets, TheCollectorCentreWeighsCollectorsAndFallsBackToTheMothership)
{
    rebuild();
    Vector3 centre;
    aiuCollectorCentre(&centre);
    EXPECT_EQ(ship(9)->position.x, centre.x) << "collectors only beside the mothership";
    EXPECT_EQ(ship(9)->position.y, centre.y);
    // The two collectors move some 87000 away from the mothership and form a fleet of their own,
    // whose centre becomes the exact answer.
    place(ship(10), {0.0f, 90000.0f, 0.0f});
    place(ship(11), {0.0f, 90100.0f, 0.0f});
    rebuild();
    aiuCollectorCentre(&centre);
    const AIFleet* collectors = holding(aiuOwnFleets, ship(10));
    ASSERT_NE(nullptr, collectors);
    EXPECT_EQ(collectors->centre.y, centre.y);
    // Both sources have to go: ending the fleets removes the collectors' fleet, and the null
    // mothership removes the fallback.
    aiuFleetsEnd();
    universe.players[1].mothership = nullptr;
    aiuCollectorCentre(&centre);
    EXPECT_EQ(0.0f, centre.x) << "no collectors and no mothership: the origin";
    EXPECT_EQ(0.0f, centre.y);
}

TEST_F(AiuFleets, FleetAndNearbySearchesAgreeWithABruteForceScan)
{
    rngStreamReset(RNG_UNIVERSE_STREAM);
    for (int round = 0; round < 4; round++) {
        for (size_t i = 0; i < contents.ships.size(); i++) {
            // Coordinates run from -20000 to 19999. With z at 0 for all ships, only x and y decide
            // who is near.
            const float x = float(rngNext(RNG_UNIVERSE_STREAM) % 40000) - 20000.0f;
            const float y = float(rngNext(RNG_UNIVERSE_STREAM) % 40000) - 20000.0f;
            contents.ships[i]->position = {x, y, 0.0f};
            collUpdateWorldBounds(contents.ships[i]);
        }
        rebuild();
        for (Ship* probe : contents.ships) {
            const AIFleetList& fleets = probe->owner == computer.player ? aiuOwnFleets : aiuEnemyFleets;
            EXPECT_EQ(holding(fleets, probe), aiuFleetOfShip(probe));
            SelectionList* near = aiuEnemiesNearShip(probe, 6000.0f);
            std::vector<Ship*> expected;
            for (Ship* other : contents.ships) {
                const Vector3 d = vecSub(other->position, probe->position);
                // The range is a box and not a sphere: a ship 5900 off in both x and y counts,
                // though it is about 8344 away. The limit itself is outside.
                if (other != probe && other->owner != computer.player && std::fabs(d.x) < 6000.0f &&
                    std::fabs(d.y) < 6000.0f && std::fabs(d.z) < 6000.0f) {
                    expected.push_back(other);
                }
            }
            // The list is read without a null test, so a search without hits must give an empty
            // list. Sorting by address makes the order of the hits irrelevant.
            std::vector<Ship*> found(near->ship, near->ship + near->numShips);
            std::sort(found.begin(), found.end());
            std::sort(expected.begin(), expected.end());
            EXPECT_EQ(expected, found);
            memRelease(near);
        }
    }
}

TEST_F(AiuFleets, TheWrappersGiveTheirOrdersThroughTheCommandLayer)
{
    NetShipList ships = {ship(12), ship(13), ship(14)};
    // The first ship leaves by hyperspace: it names the group's position but
    // is not ordered.
    ship(12)->flags |= SOF_Hyperspace;
    ship(12)->position = {0.0f, 0.0f, 0.0f};
    const Vector3 to = {0.0f, 1000.0f, 0.0f};
    EXPECT_EQ(1, aiuIssueMove(ships, &to));
    EXPECT_EQ(nullptr, ship(12)->order);
    ASSERT_NE(nullptr, ship(13)->order);
    EXPECT_EQ(ORDER_MOVE, ship(13)->order->type);
    // From ship 12 at the origin the direction is (0, 1, 0). Measured from ship 13 at (60000,
    // 3900, 0), y would be about -0.05, so the value shows which ship was used.
    EXPECT_NEAR(1.0f, ship(13)->order->heading.y, 1e-5f) << "from the first ship of the given list";
    ship(12)->flags &= ~uint32_t(SOF_Hyperspace);

    NetShipList targets = {ship(3), ship(4)};
    // One hidden target is enough to refuse the whole attack, although ship 3 is still a valid
    // target.
    ship(4)->flags |= SOF_Hidden;
    EXPECT_EQ(0, aiuIssueAttack(ships, targets)) << "a docked target";
    EXPECT_EQ(ORDER_MOVE, ship(13)->order->type) << "nothing was issued";
    ship(4)->flags &= ~uint32_t(SOF_Hidden);
    // With both flags cleared the same lists are accepted, and ship 12, left out of the move, is
    // now ordered too.
    EXPECT_EQ(1, aiuAttackDirect(ships, targets));
    ASSERT_NE(nullptr, ship(12)->order);
    EXPECT_EQ(ORDER_ATTACK, ship(12)->order->type);
    EXPECT_EQ(2, ship(12)->order->targets->numShips);

    EXPECT_EQ(1, aiuIssueTactics(ships, 2));
    EXPECT_EQ(2, ship(14)->tactics);
    NetShipList none = {};
    EXPECT_EQ(0, aiuIssueHalt(none));
    NetShipList disabled = {ship(15)};
    // The disabled ship is the only entry in its list, so it leaves nobody to order in the
    // kamikaze and formation calls and nobody to protect in the guard call.
    ship(15)->flags |= SOF_Disabled;
    EXPECT_EQ(0, aiuIssueKamikaze(disabled));
    EXPECT_EQ(0, aiuIssueGuard(ships, disabled)) << "nothing usable to guard";
    EXPECT_EQ(0, aiuIssueFormation(disabled, 1));
    ship(9)->flags |= SOF_Hidden;
    EXPECT_EQ(0, aiuIssueDock(ships, 0, ship(9))) << "a host that cannot take ships";
    EXPECT_TRUE(layer->take().empty()) << "a single-player game sends nothing";
}

TEST_F(AiuFleets, InANetworkGameTheWrappersSendCommandsAndStampNoOrderTime)
{
    networkGame(0, 1);
    netcmdComputerHost[1] = 0;
    NetShipList ships = {ship(12), ship(13)};
    // The value -1 differs from the universe time of 30 set next, so a stamped order time would
    // show.
    ship(12)->orderTime = -1.0f;
    universe.time = 30.0f;
    // The global is raised only around the call and lowered at once, so that it does not stay set
    // for later tests.
    aiIssuingCommands = 1;
    const Vector3 to = {0.0f, 1000.0f, 0.0f};
    EXPECT_EQ(1, aiuIssueMove(ships, &to));
    aiIssuingCommands = 0;
    EXPECT_EQ(nullptr, ship(12)->order) << "the order waits for the lockstep";
    EXPECT_EQ(-1.0f, ship(12)->orderTime);
    EXPECT_EQ(1u, layer->take().size()) << "sent to the captain";
}

TEST_F(AiuFleets, StrengthAndHomeTests)
{
    NetShipList fighters = {ship(3), ship(4)};
    NetShipList frigate = {ship(8)};
    NetShipList empty = {};
    EXPECT_FALSE(aiuShipsOutmatched(frigate, empty, 0.0f)) << "a standard frigate has no heavy guns";
    EXPECT_TRUE(aiuShipsOutmatched(empty, fighters, 1.2f)) << "no ships: heavy guns only, vacuously";
    // The radius is kept squared: 1e6 stands for 1000. The near point is 500 from ship 9, and
    // 250000 is below 1e6; the far point is some 60000 away.
    computer.sphereRadiusSq = 1e6f;
    const Vector3 near = {60500.0f, 2700.0f, 0.0f};
    const Vector3 far = {0.0f, 0.0f, 0.0f};
    EXPECT_TRUE(aiuNearHome(&near));
    EXPECT_FALSE(aiuNearHome(&far));
    EXPECT_FALSE(aiuNoEnemyCarrierNear(&ship(0)->position, 100.0f)) << "player 0's mothership";
    EXPECT_TRUE(aiuNoEnemyCarrierNear(&ship(9)->position, 100.0f)) << "its own is no enemy";

    rebuild();
    computer.managerFlags = 0x2;
    EXPECT_EQ(0, aiuCloakWatch(true)) << "already alerted";
    computer.managerFlags = 0;
    EXPECT_EQ(0, aiuCloakWatch(true));
    // The ship is put straight into the CloakedFighter buffer without a sort. The watch then
    // returns 1 and sets bit 0x1, and with that bit set the next call returns 0.
    selBufferAppend(&computer.enemyShips[CloakedFighter], ship(3));
    EXPECT_EQ(1, aiuCloakWatch(false));
    EXPECT_EQ(0x1u, computer.managerFlags);
    EXPECT_EQ(0, aiuCloakWatch(false)) << "raised once";
}

} // namespace
