// The resource and defence managers of the advanced computer player on the
// test universe: the economic and target rules of the collector requests,
// collector teams of three, the rover thresholds, the sphere of influence on
// its second boundaries, and the mothership defence that a single enemy
// fighter dissolves with one discarded draw.
#include <gtest/gtest.h>

#include "../support/computer_player.h"
#include "ai/aidefenseman.h"
#include "ai/aifleetman.h"
#include "ai/aimovenav.h"
#include "ai/aiplayer.h"
#include "ai/airesourceman.h"
#include "ai/aiteam.h"
#include "core/rng.h"
#include "net/netglue.h"
#include "orders/sellist.h"
#include "universe/univ.h"
#include "universe/univnew.h"

namespace {

// The tests set fields of the computer player directly, run a single manager step such as airStep
// or aidStep, and read the requests and teams it leaves. SetUp turns harvesting on, empties the
// pool so that it holds just what a test returns to it, and makes player 0 the enemy. Changes to
// the game flags and the clock are undone before the base fixture's TearDown.
class AiManagers : public ComputerPlayerFixture {
protected:
    uint16_t savedFlags = 0;
    void SetUp() override
    {
        ComputerPlayerFixture::SetUp();
        // Saved after the base SetUp, so TearDown gives the base fixture back the flag it left.
        savedFlags = gameDescription.flag;
        gameDescription.flag = uint16_t(gameDescription.flag | GAME_HARVESTING_ENABLED);
        selBufferClear(&computer->pool);
        computer->enemy = &universe.players[0];
    }
    void TearDown() override
    {
        gameDescription.flag = savedFlags;
        universe.time = 0.0f;
        ComputerPlayerFixture::TearDown();
    }
    // Creates a ship at the position of ship(9). It goes to the end of contents.ships, so the
    // indices the tests pass to ship() keep their meaning.
    Ship* newShip(int32_t type)
    {
        const Vector3 at = ship(9)->position;
        Ship* made = univNewShipLinked(type, R2, &at, 1, 2);
        contents.ships.push_back(made);
        return made;
    }
    // A defence team that is busy (not idle) with a move to a point.
    AITeam* busyDefenseTeam()
    {
        AITeam* team = aitNewTeam(DEFENSE_TEAM);
        const Vector3 point = {1000.0f, 0.0f, 0.0f};
        // The move is made current by hand, so the team counts as busy without having been
        // stepped.
        team->curMove = aimAddMoveToMove(team, &point, 0, 1, 0);
        computer->defenseTeams[computer->numDefenseTeams++] = team;
        return team;
    }
    // Folds the five words of the stream's state into one number, with a different multiplier for
    // each word so that swapped words do not cancel out. Two different results prove that the
    // stream moved; equal ones would not strictly prove that it stood still.
    static uint32_t drawsState()
    {
        uint32_t x, y, z, borrow, lcg;
        rngStateGet(RNG_COMPUTER_PLAYER_STREAM, &x, &y, &z, &borrow, &lcg);
        return x ^ (y * 3u) ^ (z * 7u) ^ (borrow * 11u) ^ (lcg * 13u);
    }
};

TEST_F(AiManagers, TheEconomicRuleAsksForCollectorsByResourcesAndCash)
{
    struct Case {
        int32_t collectors, universeRUs, cash, dock;
        int32_t count, flags; // the slot after the step; count 0: no request
    };
    const Case cases[] = {
        {2, 3500, 500, 1, 0, 0},          // 3 x 1000 < 3500, but cash must exceed 600
        {2, 3500, 601, 1, 1, 0},          //
        {2, 2900, 5000, 1, 0, 0},         // the universe holds too little for a third
        {0, 401, 0, 1, 1, AIF_URGENT},    // the first collector, urgently
        {0, 400, 5000, 1, 0, 0},          // not worth it
        {0, 5000, 5000, 0, 0, 0},         // no dock capacity
        {5, 90000, 90000, 9, 0, 0},       // at the most to build
    };
    // The first collector has its own rule: 401 resource units are enough and 400 are not, and
    // cash does not matter. Later ones need more than 1000 units per collector, counting the new
    // one, and more than 600 in cash.
    for (const Case& c : cases) {
        computer->numCollectors = c.collectors;
        computer->buildingCollectors = 0;
        computer->universeRUs = c.universeRUs;
        computer->stepCount = 1; // no recount
        computer->dockCapacity = c.dock;
        // Cleared for each case, or a request left by the case before could be taken for this
        // one's answer.
        computer->resourceRequest.count = 0;
        computer->resourceRequest.flags = 0;
        universe.players[1].resourceUnits = c.cash;
        airStep();
        EXPECT_EQ(c.count, computer->resourceRequest.count) << c.collectors << " " << c.universeRUs << " " << c.cash;
        if (c.count > 0) {
            EXPECT_EQ(ResourceCollector, computer->resourceRequest.shipType);
            EXPECT_EQ(c.flags, computer->resourceRequest.flags);
        }
    }
}

TEST_F(AiManagers, TheTargetRuleDrawsOnTheFirstStepAndAsksOnTheNext)
{
    // Bit 0x200 selects the economic rule. The advanced feature word 0x1F1F has it and the
    // intermediate word 0x1C04 does not, so clearing it leaves the target rule.
    computer->features[0] &= ~0x200u;
    computer->level = AI_INT;
    computer->universeRUs = 50000;
    computer->stepCount = 1;
    const uint32_t before = drawsState();
    airStep();
    EXPECT_NE(before, drawsState());
    EXPECT_GE(computer->collectorTarget, 3);
    EXPECT_LE(computer->collectorTarget, 5);
    // The first step does no more than choose the target; the request follows on the next step.
    EXPECT_EQ(0, computer->resourceRequest.count);
    computer->numCollectors = 1;
    airStep();
    // The request covers the whole gap at once: a target of 4 with one collector asks for 3.
    EXPECT_EQ(computer->collectorTarget - 1, computer->resourceRequest.count);
    EXPECT_EQ(AIF_URGENT, computer->resourceRequest.flags);
}

TEST_F(AiManagers, ThreeCollectorsShareATeamAndTheFourthStartsAnother)
{
    Ship* collectors[4] = {ship(10), ship(11), newShip(ResourceCollector), newShip(ResourceCollector)};
    for (Ship* collector : collectors) {
        airShipArrived(collector);
    }
    EXPECT_EQ(4, computer->numCollectors);
    ASSERT_EQ(2, computer->numResourceTeams);
    // A team takes three collectors before a new one is started, so four arrivals split into 3 and
    // 1.
    EXPECT_EQ(3, computer->resourceTeams[0]->shipList.list->numShips);
    EXPECT_EQ(1, computer->resourceTeams[1]->shipList.list->numShips);
    EXPECT_NE(0u, computer->resourceTeams[1]->teamStatus & AIR_COLLECTOR_TEAM);
    EXPECT_TRUE(airShipDied(computer, collectors[3]));
    EXPECT_EQ(3, computer->numCollectors);
    // The second report of the same ship returns false and must not lower the count again.
    EXPECT_FALSE(airShipDied(computer, collectors[3]));
    aitDeleteTeam(computer, computer->resourceTeams[0], true);
    ASSERT_EQ(1, computer->numResourceTeams) << "the last slot moves into the gap";
}

TEST_F(AiManagers, ARoverIsMadeBelowTheThresholds)
{
    struct Case {
        int32_t teams, collectors, frigates; // defendable value: collectors + 2 x support frigates
        bool rover;
    };
    // The division drops the remainder. With 12 collectors and 2 frigates the value is 16, 16 div
    // 4 is 4, and 3 < 4 makes a rover; with 11 the value is 15, 15 div 4 is 3, and 3 < 3 does not.
    const Case cases[] = {
        {2, 2, 2, true},   // 2 < 6 div 2
        {2, 1, 2, false},  // 2 < 5 div 2 fails
        {3, 12, 2, true},  // 3 < 16 div 4
        {3, 11, 2, false}, // 3 < 15 div 4 fails
        {0, 2, 0, true},   // the first, fast
    };
    for (const Case& c : cases) {
        // Also removes a rover made in the previous case. The loop ends because each deletion
        // lowers the count and refills slot 0 from the end.
        while (computer->numDefenseTeams > 0) {
            aitDeleteTeam(computer, computer->defenseTeams[0], true);
        }
        selBufferClear(&computer->resourceShips);
        for (int32_t i = 0; i < c.teams; i++) {
            busyDefenseTeam();
        }
        for (int32_t i = 0; i < c.collectors; i++) {
            // The same ship is added repeatedly, since only the number of entries and their type
            // count; the assertion on aidDefendableValue below confirms it.
            selBufferAppend(&computer->resourceShips, ship(10));
        }
        for (int32_t i = 0; i < c.frigates; i++) {
            selBufferAppend(&computer->resourceShips, newShip(AdvanceSupportFrigate));
        }
        computer->features[2] = 0x3;
        ASSERT_EQ(c.collectors + 2 * c.frigates, aidDefendableValue());
        aidStep();
        EXPECT_EQ(c.teams + (c.rover ? 1 : 0), computer->numDefenseTeams) << c.teams << " " << c.collectors;
        if (c.rover) {
            // An even number of teams gives a fast rover and an odd number a slow one. The new
            // team takes the next free slot, whose index equals the old count.
            const uint32_t kind = c.teams % 2 == 0 ? AID_FAST_ROVER : AID_SLOW_ROVER;
            EXPECT_NE(0u, computer->defenseTeams[c.teams]->teamStatus & kind);
        }
    }
}

TEST_F(AiManagers, TheSphereIsRecomputedOnSixteenSecondBoundaries)
{
    computer->features[2] = 0;
    // The expected radius is half the distance between ship 0 and ship 9, kept squared: ships 100
    // apart give a radius of 50, and 2500 is 0.25 x 10000.
    const float half = 0.25f * ((ship(0)->position.x - ship(9)->position.x) * (ship(0)->position.x - ship(9)->position.x) +
                                (ship(0)->position.y - ship(9)->position.y) * (ship(0)->position.y - ship(9)->position.y) +
                                (ship(0)->position.z - ship(9)->position.z) * (ship(0)->position.z - ship(9)->position.z));
    struct Case {
        float time;
        bool recomputed;
    };
    // Whole seconds count: 16.5 falls in second 16, a multiple of 16, while 31.9 is still second
    // 31.
    for (const Case& c : {Case{16.5f, true}, Case{17.0f, false}, Case{31.9f, false}, Case{32.0f, true}}) {
        // The marker must not be 0, because a radius of 0 forces a new computation at any time.
        computer->sphereRadiusSq = 1.0f;
        universe.time = c.time;
        aidStep();
        EXPECT_EQ(c.recomputed ? half : 1.0f, computer->sphereRadiusSq) << c.time;
    }
    computer->sphereRadiusSq = 0.0f;
    // Second 17 is no boundary, so just the radius of 0 can cause this computation.
    universe.time = 17.0f;
    aidStep();
    EXPECT_EQ(half, computer->sphereRadiusSq) << "at once after it was 0";
}

TEST_F(AiManagers, ASingleEnemyFighterDissolvesTheMothershipDefence)
{
    computer->features[2] = 0x10;
    // Made first, so that this team sits in slot 0, the one mothershipDefenseSlot names below.
    AITeam* defenders = busyDefenseTeam();
    aitInsertShip(defenders, ship(17));
    AITeam* other = busyDefenseTeam();
    computer->mothershipDefenseSlot = 0;
    Ship* fighter = ship(3);
    fighter->position = {ship(9)->position.x + 50000.0f, ship(9)->position.y, ship(9)->position.z};
    ship(9)->recentAttacker = fighter;
    const uint32_t before = drawsState();
    aidMothershipDefense();
    ship(9)->recentAttacker = nullptr;
    EXPECT_NE(before, drawsState()) << "one draw discarded";
    EXPECT_EQ(-1, computer->mothershipDefenseSlot);
    // The defenders' team is deleted and the other team moves down into slot 0, which is why the
    // remembered slot has to become -1 and not stay at 0.
    ASSERT_EQ(1, computer->numDefenseTeams);
    EXPECT_EQ(other, computer->defenseTeams[0]);
    ASSERT_NE(nullptr, computer->pool.list);
    // The pool was emptied in SetUp, so finding ship 17 at its end shows that the dissolved team
    // gave it back.
    EXPECT_EQ(ship(17), computer->pool.list->ship[computer->pool.list->numShips - 1]) << "its ships back to the pool";
    EXPECT_EQ(nullptr, computer->mothershipAttackers);
}

} // namespace
