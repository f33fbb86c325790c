// Move types that harvest, swarm, jump and join the armada, on the test
// universe with the real order layer: a harvest gives collect orders and
// ends when a collector dies; "DockNow" clears a swarm team's queue; tired
// swarmers go to the refuellers and rested ones come back; the fuel pods
// leave when the mothership is blown; a fancy attack waits for the armada's
// targets and flank-attacks them by hyperspace when the team may; a jump is
// paid and done once every ship has arrived.
#include <gtest/gtest.h>

#include "../support/computer_player.h"
#include "../support/stream_draws.h"
#include "ai/aimove.h"
#include "ai/aimoveatk.h"
#include "ai/aimovectl.h"
#include "ai/aimoveharvest.h"
#include "ai/aimoveswarm.h"
#include "ai/aiplayer.h"
#include "ai/aiteam.h"
#include "core/mem.h"
#include "core/rng.h"
#include "core/tweakfiles.h"
#include "orders/cmd.h"
#include "orders/sellist.h"
#include "script/sp.h"
#include "universe/bob.h"
#include "universe/coll.h"
#include "universe/univ.h"
#include "universe/univnew.h"

namespace {

// Fixture for moves run through the real order layer. A test makes a team, joins ships of the test
// universe to it, appends moves with the aimAdd calls and lets aitStepAll run them, then reads the
// outcome from the team's curMove. An idle move queued last shows that the move before it has
// ended, since the team then stands on MOVE_IDLE.
class AiWork : public ComputerPlayerFixture {
protected:
    // The cost table is global and outlives the test, so SetUp keeps the frigate's entry here and
    // TearDown writes it back before the base fixture is torn down.
    TweakShipTypeQuad savedCost{};
    // Blobs form, and the standard frigate may jump (the test universe reads
    // no hyperspace costs).
    void SetUp() override
    {
        ComputerPlayerFixture::SetUp();
        testUniverseSampleBlobsSet();
        collBlobsRebuild();
        savedCost = tweakHyperspaceCosts[StandardFrigate];
        // AFancyAttackWaitsForTheArmadaAndFlankJumpsWhenItMay depends on these costs: a reserve of
        // 500 must allow the jump and a reserve of 0 must not.
        tweakHyperspaceCosts[StandardFrigate].set = 1;
        tweakHyperspaceCosts[StandardFrigate].values[0] = 100.0f;
        tweakHyperspaceCosts[StandardFrigate].values[1] = 0.01f;
        tweakHyperspaceCosts[StandardFrigate].values[2] = 0.0f;
        tweakHyperspaceCosts[StandardFrigate].values[3] = 1000.0f;
    }
    void TearDown() override
    {
        tweakHyperspaceCosts[StandardFrigate] = savedCost;
        ComputerPlayerFixture::TearDown();
    }
    static AITeam* newTeam()
    {
        AITeam* t = aitNewTeam(ATTACK_TEAM);
        t->skill = AIT_SKILLS - 1; // no delay between moves
        return t;
    }
    void join(AITeam* t, int first, int last)
    {
        // Both ends are included: join(team, 10, 11) adds two ships, join(team, 17, 17) just one.
        for (int i = first; i <= last; i++) {
            aitInsertShip(t, ship(i));
        }
    }
    static const GroupOrder* orderOf(const Ship* s) { return cmdShipOrderGet(&universe.orders, s); }
};

TEST_F(AiWork, AHarvestCollectsTheVolumeAndEndsWhenACollectorDies)
{
    AITeam* team = newTeam();
    join(team, 10, 11);
    for (int i = 10; i <= 11; i++) {
        // At y 3000 the collectors are 1000 from the volume's centre at y 4000, so they lie within
        // its radius of 1500. The position is written directly, so the collision bounds have to be
        // refreshed by hand, and the blobs rebuilt once both ships have moved.
        ship(i)->position = {800.0f, 3000.0f, 0.0f};
        collUpdateWorldBounds(ship(i));
    }
    collBlobsRebuild();
    // The three big asteroids lie at y 4000; the small ones and the cloud outside.
    AimVolume volume{};
    volume.centre = {800.0f, 4000.0f, 0.0f};
    volume.radius = 1500.0f;
    AITeamMove* harvest = aimAddHarvestMove(team, &volume, 0, 1, 1);
    aimAddIdleMove(team, 1, 0);
    aitStepAll();
    ASSERT_EQ(harvest, team->curMove);
    ASSERT_NE(nullptr, harvest->data.harvest.remaining);
    // Three asteroids lie in the volume and each of the two collectors takes one: 3 - 2 leaves one
    // remaining and two assigned.
    EXPECT_EQ(1, harvest->data.harvest.remaining->numShips);
    EXPECT_EQ(2, harvest->data.harvest.assigned->numShips);
    for (int i = 10; i <= 11; i++) {
        const GroupOrder* order = orderOf(ship(i));
        ASSERT_NE(nullptr, order) << "collector " << i;
        EXPECT_EQ(ORDER_COLLECT, order->type);
        EXPECT_NE(0u, ship(i)->flags2 & 0x8000u) << "collecting for the team";
    }
    aitStepAll();
    EXPECT_EQ(harvest, team->curMove) << "busy collectors get nothing new";
    // The death is only reported, the ship itself is not destroyed. The report drops the remaining
    // list at once, but the move itself ends only in the next step.
    aiplayerForgetDeadShip(ship(11));
    EXPECT_EQ(nullptr, harvest->data.harvest.remaining);
    aitStepAll();
    ASSERT_NE(nullptr, team->curMove);
    EXPECT_EQ(MOVE_IDLE, team->curMove->moveType) << "done on the step after the collector died";
}

TEST_F(AiWork, HarvestNearestHarvestsTheBlobWithResourcesNearestTheTeam)
{
    AITeam* team = newTeam();
    join(team, 10, 10);
    ship(10)->position = {800.0f, 3000.0f, 0.0f};
    collUpdateWorldBounds(ship(10));
    collBlobsRebuild();
    AITeamMove* nearest = aimAddHarvestNearestMove(team, 1, 0);
    aitStepAll();
    ASSERT_NE(nullptr, team->curMove);
    ASSERT_EQ(MOVE_HARVEST, team->curMove->moveType);
    // The chosen harvest takes its volume from the blob holding asteroid 1, so centre and radius
    // must match exactly, without a tolerance.
    const Blob* blob = contents.asteroids[1]->blob;
    ASSERT_NE(nullptr, blob);
    EXPECT_EQ(blob->centre.y, team->curMove->data.harvest.volume.centre.y);
    EXPECT_EQ(blob->radius, team->curMove->data.harvest.volume.radius);
    // The harvest goes in front of the move that found it. That move stays queued as the next one
    // and is not used up by the search.
    EXPECT_EQ(nearest, static_cast<AITeamMove*>(team->curMove->node.next->object));
}

TEST_F(AiWork, DockNowClearsTheSwarmQueueAndDocksWithTheSender)
{
    AITeam* sender = newTeam();
    join(sender, 17, 17);
    // Kind 0 is the swarm attack, kind 1 the swarm defence; both must answer the message in the
    // same way.
    for (int kind = 0; kind < 2; kind++) {
        AITeam* team = newTeam();
        join(team, 12, 13);
        if (kind == 0) {
            aimAddSwarmAttackMove(team, 1, 0);
        } else {
            aimAddSwarmDefendMove(team, nullptr, 1, 0);
        }
        aimAddIdleMove(team, 0, 0);
        // The message is posted before the first step, so a single step both delivers it and puts
        // the dock move in place.
        aitPostMessage(sender, team, "DockNow");
        aitStepAll();
        // The swarm move and the idle move behind it are both gone; the dock move is the whole
        // queue.
        ASSERT_EQ(1u, team->moves.count) << "kind " << kind;
        ASSERT_NE(nullptr, team->curMove);
        EXPECT_EQ(MOVE_DOCK, team->curMove->moveType);
        EXPECT_EQ(ship(17), team->curMove->data.dock.target);
        EXPECT_EQ(AIM_DOCK_WITH_TARGET | AIM_DOCK_STAY, team->curMove->data.dock.mode);
        // The next kind joins ships 12 and 13 again, so this team has to go first.
        aitDeleteTeam(computer, team, false);
    }
}

TEST_F(AiWork, TiredSwarmersRefuelAndRestedOnesReturn)
{
    AITeam* attackers = newTeam();
    AITeam* refuellers = newTeam();
    join(attackers, 12, 14);
    // Each team finds the other through supportTeam, so the link is needed both ways: tired ships
    // go over it and rested ones come back.
    attackers->supportTeam = refuellers;
    refuellers->supportTeam = attackers;
    AITeamMove* attack = aimAddSwarmAttackMove(attackers, 1, 0);
    AITeamMove* defend = aimAddSwarmDefendMove(refuellers, selListOfOne(ship(17)), 1, 0);
    // Only ship 13 is drained, so it alone should fall below its threshold while 12 and 14 stay.
    ship(13)->fuel = 0.0f;
    // The process functions are called directly instead of through aitStepAll, so the current
    // moves are set by hand.
    refuellers->curMove = defend;
    attackers->curMove = attack;
    StreamDraws draws(RNG_COMPUTER_PLAYER_STREAM);
    aimProcessSwarmAttack(attackers);
    EXPECT_EQ(3, draws.count()) << "one threshold drawn per ship";
    EXPECT_FALSE(selListHasShip(attackers->shipList.list, ship(13)));
    EXPECT_TRUE(selListHasShip(refuellers->shipList.list, ship(13)));
    EXPECT_TRUE(selListHasShip(defend->data.swarmDefend.refuel.list, ship(13)));
    // Refuelled, the ship is ready: it guards the pods, and as the refuel
    // list is not empty it goes back into the attackers' returning ships.
    ship(13)->fuel = 1e9f;
    // Starts the count afresh, so the three draws of the attack step are not counted again below.
    draws.mark();
    aimProcessSwarmDefend(refuellers);
    EXPECT_EQ(1, draws.count()) << "one threshold for the one ship not docking";
    EXPECT_TRUE(selListHasShip(attackers->shipList.list, ship(13)));
    EXPECT_FALSE(selListHasShip(refuellers->shipList.list, ship(13)));
    EXPECT_TRUE(selListHasShip(attack->data.swarmAttack.returning.list, ship(13)));
    // Once the ship has gone back, the list is empty but still allocated, so its count can be
    // read.
    EXPECT_EQ(0, defend->data.swarmDefend.refuel.list->numShips);
    EXPECT_EQ(0, defend->data.swarmDefend.ready->numShips);
}

TEST_F(AiWork, TheFuelPodsLeaveByHyperspaceWhenTheMothershipIsBlown)
{
    AITeam* attackers = newTeam();
    AITeam* pods = newTeam();
    join(attackers, 12, 13);
    join(pods, 17, 17);
    pods->supportTeam = attackers;
    aimAddSwarmAttackMove(attackers, 1, 0);
    aimAddSwarmPodMove(pods, 1, 1);
    aimAddIdleMove(pods, 0, 0);
    aitStepAll();
    ASSERT_NE(nullptr, pods->curMove);
    EXPECT_EQ(MOVE_SWARMPOD, pods->curMove->moveType) << "never done by itself";
    // Any value other than zero would do: it lets the check at the end tell a reset from a delay
    // that was never set.
    spHyperspaceInDelay = 2.5f;
    aitPostMessage(attackers, pods, "P2MothershipBlowin");
    aitStepAll();
    ASSERT_NE(nullptr, pods->curMove);
    EXPECT_EQ(MOVE_IDLE, pods->curMove->moveType);
    EXPECT_EQ(0.0f, spHyperspaceInDelay);
}

TEST_F(AiWork, AFancyAttackWaitsForTheArmadaAndFlankJumpsWhenItMay)
{
    struct Case {
        uint32_t status;
        int32_t reserve;
        bool jumps;
    };
    // The jump needs both the status bit and a reserve: the second case lacks the money, the third
    // the bit, and both fly there instead.
    for (const Case c : {Case{0x20000, 500, true}, Case{0x20000, 0, false}, Case{0, 500, false}}) {
        AITeam* team = newTeam();
        team->teamFlags |= AIM_FLAG_FLANK_ATTACK | AIM_FLAG_MANAGED_ATTACK;
        team->teamStatus |= c.status;
        computer->ruReserve = c.reserve;
        join(team, 17, 17);
        AITeamMove* fancy = aimAddFancyAttackMove(team, 4, AIM_AGGRESSIVE_TACTICS, 1, 0);
        aitStepAll();
        EXPECT_NE(0u, team->teamStatus & 0x10000u) << "in the armada";
        EXPECT_EQ(fancy, team->curMove) << "no armada targets yet";
        // The test owns this list. The flank attack must hold its own copy, because the list is
        // released below while the team still exists.
        computer->armadaTargets = selListOfOne(ship(8));
        aitStepAll();
        ASSERT_NE(fancy, team->curMove);
        ASSERT_EQ(MOVE_FLANKATTACK, team->curMove->moveType);
        EXPECT_EQ(c.jumps ? 1 : 0, team->curMove->data.attack.useHyperspace) << c.status << " " << c.reserve;
        EXPECT_NE(computer->armadaTargets, team->curMove->targets) << "a copy";
        // The flank attack puts its approach in front of itself, so one step later the team is on
        // a hyperspace or a moveto move.
        aitStepAll();
        ASSERT_NE(nullptr, team->curMove);
        EXPECT_EQ(c.jumps ? MOVE_HYPERSPACE : MOVE_MOVETO, team->curMove->moveType);
        memRelease(computer->armadaTargets);
        // Cleared so that the next case again starts without targets; its first step expects the
        // fancy attack to wait.
        computer->armadaTargets = nullptr;
        aitDeleteTeam(computer, team, false);
    }
}

TEST_F(AiWork, AJumpIsPaidAndDoneOnceEveryShipHasArrived)
{
    AITeam* team = newTeam();
    join(team, 17, 17);
    computer->ruReserve = 100000;
    const Vector3 to = {-40000.0f, 0.0f, 0.0f};
    aimAddHyperspaceMove(team, &to, AIM_NO_FORMATION, 1, 1);
    aimAddIdleMove(team, 0, 0);
    aitStepAll();
    EXPECT_LT(computer->ruReserve, 100000) << "the jump is paid";
    ASSERT_NE(nullptr, team->curMove);
    ASSERT_EQ(MOVE_HYPERSPACE, team->curMove->moveType);
    // A ship in the jump cannot be selected, and the move takes the flag's return as arrival. The
    // test sets the flag itself below, without running the flight.
    EXPECT_EQ(0u, ship(17)->flags & SOF_Selectable);
    aitStepAll();
    EXPECT_EQ(MOVE_HYPERSPACE, team->curMove->moveType) << "not arrived";
    ship(17)->flags |= SOF_Selectable;
    aitStepAll();
    ASSERT_NE(nullptr, team->curMove);
    EXPECT_EQ(MOVE_IDLE, team->curMove->moveType);
}

} // namespace
