// Move types on the test universe with the real order layer: paths, intercepts,
// timed halts, ship supply, variables, the hand-over of ships, and the
// functions of the move-type table.
#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

#include "../support/computer_player.h"
#include "ai/aimove.h"
#include "ai/aimoveatk.h"
#include "ai/aimovectl.h"
#include "ai/aimovenav.h"
#include "ai/aimovesave.h"
#include "ai/aiplayer.h"
#include "ai/aiteam.h"
#include "ai/aiutil.h"
#include "ai/aivar.h"
#include "core/mem.h"
#include "orders/cmd.h"
#include "orders/sellist.h"
#include "universe/univ.h"

namespace {

// Tests queue moves on a team and drive them with aitStepAll. That gives orders but does not fly
// ships, so a test that needs an arrival, a docking or the passing of time sets positions, flags
// or the clock itself.
class AiMoves : public ComputerPlayerFixture {
protected:
    AITeam* team = nullptr;
    void SetUp() override
    {
        ComputerPlayerFixture::SetUp();
        team = newTeam();
    }
    static AITeam* newTeam()
    {
        AITeam* t = aitNewTeam(SCRIPT_TEAM);
        t->skill = AIT_SKILLS - 1; // no delay between moves
        return t;
    }
    // Both ends are included: join(team, 12, 13) adds two ships.
    void join(AITeam* t, int first, int last)
    {
        for (int i = first; i <= last; i++) {
            aitInsertShip(t, ship(i));
        }
    }
    // Puts the team's ships on the point with no destination left, as an
    // arrival leaves them.
    void arrive(const AITeam* t, const Vector3& point)
    {
        for (int32_t i = 0; i < t->shipList.list->numShips; i++) {
            t->shipList.list->ship[i]->position = point;
            t->shipList.list->ship[i]->ownDestination = {0.0f, 0.0f, 0.0f};
        }
    }
    // The points of the path moves the team flies during steps team steps,
    // each arriving once its order went out.
    std::vector<int32_t> flown(int steps)
    {
        std::vector<int32_t> points;
        const AITeamMove* last = nullptr;
        for (int step = 0; step < steps; step++) {
            aitStepAll();
            const AITeamMove* current = team->curMove;
            if (current == nullptr || current->moveType != MOVE_PATHPOINT) {
                continue;
            }
            // A point counts when its move becomes current, not on each step spent there. Moves
            // are told apart by address, so a loop coming round to a point again counts it again,
            // because other moves lay in between.
            if (current != last) {
                points.push_back(current->data.point.pointIndex);
                last = current;
            }
            // Before the move has started no order is out, so putting the ships there early would
            // test something else than an arrival.
            if (current->started != 0) {
                arrive(team, current->data.point.destination);
            }
        }
        return points;
    }
    static AIPath* square(int32_t closed)
    {
        AIPath* path = aiuPathNew(4, closed);
        for (int32_t i = 0; i < 4; i++) {
            aiuPathSetPoint(float(i) * 5000.0f, 1000.0f, -2000.0f, i, path);
        }
        return path;
    }
};

TEST_F(AiMoves, AClosedPathLoopsFromItsStartPointAndAnOpenOneEnds)
{
    join(team, 12, 13);
    aimAddPathMove(team, square(1), 2, AIM_SAME_FORMATION, AIM_NEUTRAL_TACTICS, 1, 1);
    // The path begins at point 2, not 0, and wraps from 3 to 0. Thirty steps bring up 14 points,
    // so a point takes about two.
    EXPECT_EQ((std::vector<int32_t>{2, 3, 0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3}), flown(30));
    EXPECT_EQ(5u, team->moves.count) << "the point moves of a loop stay queued";

    // flown() reads the fixture's team, so the member is switched to the second team along with
    // the local name. The first team goes on looping beside it with ships of its own.
    AITeam* once = team = newTeam();
    join(once, 14, 15);
    aimAddPathMove(once, square(0), 2, AIM_SAME_FORMATION, AIM_NEUTRAL_TACTICS, 1, 1);
    aimAddIdleMove(once, 1, 0);
    // Starting at 2, an open path flies 2 and 3 and ends; points 0 and 1 are not made up for.
    EXPECT_EQ((std::vector<int32_t>{2, 3}), flown(12));
    ASSERT_NE(nullptr, once->curMove);
    EXPECT_EQ(MOVE_IDLE, once->curMove->moveType) << "the open path is done";
    EXPECT_EQ(1u, once->moves.count);
}

TEST_F(AiMoves, AnInterceptIsDoneOnTheStepAfterItsTargetDies)
{
    join(team, 12, 13);
    // The intercept does not steer from afar. On its first step it puts a plain move to the
    // target's position in front of itself and takes over when that is done.
    aimAddInterceptMove(team, ship(3), 5.0f, AIM_SAME_FORMATION, AIM_NEUTRAL_TACTICS, 1, 1);
    aimAddIdleMove(team, 1, 0);
    aitStepAll();
    ASSERT_EQ(MOVE_MOVETO, team->curMove->moveType) << "it flies to the target first";
    EXPECT_EQ(ship(3)->position.x, team->curMove->data.point.destination.x);
    aitStepAll(); // the fly-to is given and done (it does not wait)
    ASSERT_EQ(MOVE_INTERCEPT, team->curMove->moveType);
    aitStepAll();
    ASSERT_EQ(MOVE_INTERCEPT, team->curMove->moveType) << "still far from the target";
    // Nothing is destroyed here: the call makes the computer player drop its references to the
    // ship. The target goes null at once, but the move is still current until the next step
    // notices.
    aiplayerForgetDeadShip(ship(3));
    EXPECT_EQ(nullptr, team->curMove->data.intercept.target);
    aitStepAll();
    EXPECT_EQ(MOVE_IDLE, team->curMove->moveType);
}

TEST_F(AiMoves, AMoveThenHaltHaltsFiveSecondsAfterItsOrder)
{
    join(team, 12, 13);
    // The point is far away and the ships stay where they are, so the time limit is what ends the
    // move.
    const Vector3 far = {40000.0f, 0.0f, 0.0f};
    aimAddMoveToHaltMove(team, &far, 5.0f, AIM_LIMIT_TIME, AIM_SAME_FORMATION, AIM_NEUTRAL_TACTICS, 1, 1);
    aimAddIdleMove(team, 1, 0);
    const float start = universe.time;
    aitStepAll();
    const GroupOrder* order = cmdShipOrderGet(&universe.orders, ship(12));
    ASSERT_NE(nullptr, order);
    EXPECT_EQ(ORDER_MOVE, order->type);
    // The clock is set by hand to just before and just after the five seconds. At 4.9 the move
    // must still be running.
    universe.time = start + 4.9f;
    aitStepAll();
    EXPECT_EQ(MOVE_MOVETOHALT, team->curMove->moveType);
    universe.time = start + 5.1f;
    aitStepAll();
    EXPECT_EQ(MOVE_IDLE, team->curMove->moveType);
    // The order is looked up again, since halting may have removed the one found earlier.
    order = cmdShipOrderGet(&universe.orders, ship(12));
    EXPECT_TRUE(order == nullptr || order->type != ORDER_MOVE) << "halted";
}

TEST_F(AiMoves, GetShipsTakesThePoolFirstCountingAlternativesInTenths)
{
    struct Case {
        const char* what;
        int32_t shipType;
        int32_t count;
        int32_t ratio; // of LightInterceptor as an alternative; 0 none
        int32_t taken;
    };
    // Counting goes in tenths of the main type. Six frigates are 60 tenths and an interceptor here
    // counts 15, so four of them make 60 while three reach just 45. The fifth stays in the pool.
    const Case cases[] = {
        {"three of the main type, three in the pool", LightInterceptor, 3, 0, 3},
        {"an alternative counting 15 tenths, for 6", StandardFrigate, 6, 15, 4},
    };
    for (const Case& c : cases) {
        AITeam* t = newTeam();
        for (int i = 12; i <= 16; i++) {
            selBufferAppend(&computer->pool, ship(i));
        }
        AimAlternatives alternatives{};
        // With a ratio of 0 the list of alternatives stays empty, and just the main type can be
        // taken.
        if (c.ratio != 0) {
            alternatives.count = 1;
            alternatives.types[0] = LightInterceptor;
            alternatives.ratios[0] = int8_t(c.ratio);
        }
        aimAddGetShipsAltMove(t, c.shipType, c.count, &alternatives, 0, 1, 1);
        aitStepAll();
        EXPECT_EQ(c.taken, t->shipList.list->numShips) << c.what;
        EXPECT_EQ(5 - c.taken, computer->pool.list->numShips) << c.what;
        EXPECT_EQ(0u, t->moves.count) << c.what << ": done on its first step";
        // The same five ships serve the next row, so the team gives them up and the pool is
        // emptied. Otherwise they would be in the pool twice.
        aitDeleteTeam(computer, t, false);
        selBufferClear(&computer->pool);
    }
}

TEST_F(AiMoves, GetShipsWithNothingBuildableDeletesTheTeam)
{
    // The move makes a variable of its own when it is added, so the count is taken before that and
    // must be the same again afterwards.
    const int32_t variables = aivarSavedHead().count;
    Ship* mothership = universe.players[1].mothership;
    universe.players[1].mothership = nullptr; // nothing can be built
    AimAlternatives alternatives{};
    alternatives.count = 1;
    alternatives.types[0] = HeavyCorvette;
    alternatives.ratios[0] = 20;
    aimAddGetShipsAltMove(team, StandardFrigate, 2, &alternatives, 0, 1, 1);
    // One team must be there before the step, or finding none after it would prove nothing.
    ASSERT_EQ(1, computer->numTeams);
    aitStepAll();
    // Put back before the checks, so that a failing one cannot leave the player without its
    // mothership.
    universe.players[1].mothership = mothership;
    EXPECT_EQ(0, computer->numTeams);
    EXPECT_EQ(variables, aivarSavedHead().count) << "its variable went with it";
    // The step has deleted this team, so the fixture's pointer no longer leads anywhere.
    team = nullptr;
}

TEST_F(AiMoves, GetShipsCountsAreKeptAsSignedBytes)
{
    // 300 does not fit a signed byte. It is held at the largest value, 127, where plain truncation
    // would give 300 - 256 = 44.
    AITeamMove* move = aimAddGetShipsMove(team, LightInterceptor, 300, 0, 1, 1);
    EXPECT_EQ(127, move->data.getShips.count);
}

TEST_F(AiMoves, VariableMovesReadAndWriteByName)
{
    AIVar* wave = aivarNew("Wave");
    aivarWrite(wave, 1);
    // The value runs 7, 8, 7, 6. The increment of an unknown name changes nothing and does not
    // hold up the queue, and the wait for 6 is met when its turn comes.
    aimAddVarSetMove(team, "Wave", 7, 1, 1);
    aimAddVarIncMove(team, "Wave", 1, 1);
    aimAddVarDecMove(team, "Wave", 1, 1);
    aimAddVarDecMove(team, "Wave", 1, 1);
    aimAddVarIncMove(team, "Missing", 1, 1);
    aimAddVarWaitMove(team, "Wave", 6, 1, 1);
    aimAddVarWaitMove(team, "Wave", 99, 0, 1);
    AITeamMove* waiting = aimAddVarWaitMove(team, "Wave", 5, 1, 1);
    // Ten steps are more than the seven moves ahead of the last wait, so the team has time to
    // reach it and then stays there.
    for (int step = 0; step < 10; step++) {
        aitStepAll();
    }
    EXPECT_EQ(6, aivarRead(wave));
    EXPECT_EQ(waiting, team->curMove) << "a wait with wait 0 is done at once; one with wait 1 waits";
    // Writing 5 satisfies the wait that held the team. The destroy move is queued behind it, and
    // two steps finish both.
    aivarWrite(wave, 5);
    aimAddVarDestroyMove(team, "Wave", 1, 1);
    aitStepAll();
    aitStepAll();
    EXPECT_EQ(nullptr, aivarLookup("Wave"));
    EXPECT_EQ(0u, team->moves.count);
}

TEST_F(AiMoves, AFarReinforcementInterceptsFirstThenHandsItsShipsOver)
{
    AITeam* other = newTeam();
    join(team, 12, 13);
    join(other, 14, 14);
    ship(14)->position = {30000.0f, 0.0f, 0.0f};
    aimAddIdleMove(other, 1, 0);
    aimAddReinforceMove(team, other, AIM_SAME_FORMATION, AIM_NEUTRAL_TACTICS, 1, 1);
    // The ships are too far from the other team to join it. An intercept of one of its ships goes
    // in front of the reinforce move, which keeps its place in the queue.
    aitStepAll();
    ASSERT_EQ(MOVE_INTERCEPT, team->curMove->moveType);
    EXPECT_EQ(ship(14), team->curMove->data.intercept.target);
    // The flight is cut short: the intercept is taken out by hand and the ships are set down 500
    // from ship 14, near enough to join.
    aitRemoveCurrentMove(team);
    arrive(team, {29500.0f, 0.0f, 0.0f});
    aitStepAll();
    EXPECT_EQ(0, team->shipList.list->numShips);
    EXPECT_EQ(3, other->shipList.list->numShips);
    // Ships leave from the end of the list, so ship 13 goes before ship 12, and the other team's
    // order becomes 14, 13, 12.
    EXPECT_EQ(ship(13), other->shipList.list->ship[1]) << "handed over last first";
    // A team deleted under a reinforce move leaves it with nobody to join.
    AITeam* third = newTeam();
    join(third, 15, 15);
    AITeamMove* late = aimAddReinforceMove(third, other, AIM_SAME_FORMATION, AIM_NEUTRAL_TACTICS, 1, 1);
    aitDeleteTeam(computer, other, true);
    // The pointer to the deleted team is cleared in a move that belongs to another team, so that
    // it cannot be followed later.
    EXPECT_EQ(nullptr, late->data.reinforce);
}

TEST_F(AiMoves, AnAttackIsGivenAgainWhenATargetDiesAndIsDoneWithTheLast)
{
    join(team, 12, 14);
    // The managed-attack flag is what yields a MOVE_ATTACK. A team without it gets a
    // MOVE_SIMPLEATTACK, as the next test shows.
    team->teamFlags |= AIM_FLAG_MANAGED_ATTACK;
    team->teamType = ATTACK_TEAM;
    SelectionList* targets = selListAlloc(2);
    targets->ship[targets->numShips++] = ship(3);
    targets->ship[targets->numShips++] = ship(4);
    AITeamMove* attack = aimAddAttackMove(team, targets, AIM_SAME_FORMATION, AIM_AGGRESSIVE_TACTICS, 1, 1);
    aimAddIdleMove(team, 1, 0);
    ASSERT_EQ(MOVE_ATTACK, attack->moveType);
    aitStepAll();
    EXPECT_EQ(1, attack->started);
    const GroupOrder* order = cmdShipOrderGet(&universe.orders, ship(12));
    ASSERT_NE(nullptr, order);
    EXPECT_EQ(ORDER_ATTACK, order->type);
    aiplayerForgetDeadShip(ship(3));
    // Clearing started is how the attack is repeated: the next step finds an unstarted move and
    // orders it against the target that is left.
    EXPECT_EQ(0, attack->started) << "one of two targets died: the attack is given again";
    aitStepAll();
    EXPECT_EQ(1, attack->started);
    EXPECT_EQ(MOVE_ATTACK, team->curMove->moveType);
    aiplayerForgetDeadShip(ship(4));
    // With no target left the move has nothing to order again, so it ends and the idle move takes
    // over.
    aitStepAll();
    EXPECT_EQ(MOVE_IDLE, team->curMove->moveType) << "done with the last target";
}

TEST_F(AiMoves, ASkillZeroTeamGetsASimpleAttack)
{
    // The flags decide here: with none set, the request for an attack falls back to the simple
    // kind, together with its own process function.
    team->teamFlags = 0;
    AITeamMove* attack = aimAddAttackMove(team, selListOfOne(ship(3)), AIM_SAME_FORMATION, 2, 1, 1);
    EXPECT_EQ(MOVE_SIMPLEATTACK, attack->moveType);
    EXPECT_EQ(aimProcessSimpleAttack, attack->processFn);
}

TEST_F(AiMoves, ATemporaryGuardEndsWhenTheWaveVariableDropsBelowZero)
{
    join(team, 12, 13);
    // The guard finds its variable through this name, so it has to match the one created below.
    std::strcpy(computer->waveVarName, "wave");
    AIVar* wave = aivarNew("wave");
    Ship* mothership = universe.players[1].mothership;
    universe.players[1].mothership = nullptr; // no flight out first
    aimAddTempGuardMove(team, AIM_SAME_FORMATION, AIM_NEUTRAL_TACTICS, 1, 1);
    aimAddIdleMove(team, 1, 0);
    aitStepAll();
    // Two steps pass without ending the guard, so it is the write of -1 that ends it.
    aitStepAll();
    EXPECT_EQ(MOVE_TEMPGUARD, team->curMove->moveType);
    EXPECT_NE(0u, team->teamStatus & 0x40000u);
    aivarWrite(wave, -1);
    aitStepAll();
    universe.players[1].mothership = mothership;
    EXPECT_EQ(MOVE_IDLE, team->curMove->moveType);
    // The status bit lives as long as the guard: it is set while the move runs and must be gone
    // once the team moves on.
    EXPECT_EQ(0u, team->teamStatus & 0x40000u);
}

TEST_F(AiMoves, ADockMoveWaitsWhileItsShipsStayInside)
{
    join(team, 12, 13);
    aimAddDockMove(team, 0, nullptr, 1, 1);
    aimAddIdleMove(team, 1, 0);
    aitStepAll();
    const GroupOrder* order = cmdShipOrderGet(&universe.orders, ship(12));
    ASSERT_NE(nullptr, order);
    EXPECT_EQ(ORDER_DOCK, order->type);
    EXPECT_NE(0u, team->teamStatus & 0x4000u);
    Ship* host = universe.players[1].mothership;
    for (int i = 12; i <= 13; i++) {
        // Docking is imitated by hand: a ship counts as inside while it has a host and is hidden,
        // so both are set here and both are undone below.
        ship(i)->dockHost = host;
        ship(i)->flags |= SOF_Hidden;
    }
    for (int step = 0; step < 20; step++) {
        aitStepAll();
    }
    EXPECT_EQ(MOVE_DOCK, team->curMove->moveType) << "inside their host, never done";
    ship(12)->dockHost = nullptr;
    // The cast makes the mask unsigned before it is inverted, so that the hidden bit is cleared
    // and the others stay.
    ship(12)->flags &= ~uint32_t(SOF_Hidden);
    aitStepAll();
    // The move ends with the last ship to leave, not the first.
    EXPECT_EQ(MOVE_DOCK, team->curMove->moveType) << "one ship is still inside";
    ship(13)->dockHost = nullptr;
    ship(13)->flags &= ~uint32_t(SOF_Hidden);
    aitStepAll();
    EXPECT_EQ(MOVE_IDLE, team->curMove->moveType);
    EXPECT_EQ(0u, team->teamStatus & 0x4000u);
}

TEST_F(AiMoves, LayingMinesFliesTwoCirclesOfOnePointPerShipThenDrops)
{
    join(team, 12, 15);
    AimVolume sphere{};
    sphere.centre = {1000.0f, 2000.0f, 3000.0f};
    sphere.radius = 4000.0f;
    aimAppend(team, aimCreateLayMinesMove(&sphere, 1, 1));
    aimAddIdleMove(team, 1, 0);
    aitStepAll();
    // The lay-mines move puts three moves in front of itself. With itself and the idle move behind
    // them that makes five.
    ASSERT_EQ(5u, team->moves.count);
    const auto* outer = static_cast<const AITeamMove*>(team->moves.head->object);
    const auto* inner = static_cast<const AITeamMove*>(team->moves.head->next->object);
    const auto* drop = static_cast<const AITeamMove*>(team->moves.head->next->next->object);
    EXPECT_EQ(outer, team->curMove);
    ASSERT_EQ(MOVE_MOVEEACH, outer->moveType);
    ASSERT_EQ(MOVE_MOVEEACH, inner->moveType);
    EXPECT_EQ(MOVE_SPECIAL, drop->moveType);
    EXPECT_EQ(nullptr, drop->targets);
    // The outer circle lies 500 outside the sphere's radius of 4000, and the inner one on it. The
    // outer is flown first.
    for (const auto& [leg, radius] : {std::pair{outer, 4500.0f}, std::pair{inner, 4000.0f}}) {
        ASSERT_EQ(4, leg->data.points->count);
        EXPECT_EQ(4, leg->targets->numShips);
        for (int32_t i = 0; i < 4; i++) {
            const Vector3& p = leg->data.points->points[i];
            // Squared distances are compared, which saves a root. The tolerance grows with the
            // circle: for 4500 it is 20250000 x 1e-5, or about 202.
            EXPECT_NEAR(radius * radius, vecDistanceSquared(p, sphere.centre), radius * radius * 1e-5f);
        }
    }
}

TEST_F(AiMoves, EveryCreatedMoveHasTheFunctionsOfItsTableRow)
{
    const Vector3 point = {1.0f, 2.0f, 3.0f};
    AimAlternatives none{};
    // Null teams, targets and paths will do, since these moves are built but not stepped. The
    // create functions return a loose move, while the add functions also queue it on the team.
    std::vector<AITeamMove*> moves = {
        aimCreateIdleMove(1, 1),
        aimCreateNopMove(1, 1),
        aimCreateFormationMove(2, 1, 1),
        aimCreateGetShipsMove(LightInterceptor, 2, &none, 0, 1, 1),
        aimCreateReinforceMove(nullptr, AIM_SAME_FORMATION, 1, 1, 1),
        aimCreateVarMove(MOVE_VARSET, "v", 1, 1, 1),
        aimCreateVarMove(MOVE_VARINC, "v", 0, 1, 1),
        aimCreateVarMove(MOVE_VARDEC, "v", 0, 1, 1),
        aimCreateVarMove(MOVE_VARWAIT, "v", 1, 1, 1),
        aimCreateVarMove(MOVE_VARDESTROY, "v", 0, 1, 1),
        aimCreateMoveToMove(&point, AIM_SAME_FORMATION, 1, 1, 1),
        aimCreatePathPointMove(&point, 0, AIM_SAME_FORMATION, 1, 1, 1),
        aimCreateInterceptMove(ship(3), 5.0f, AIM_SAME_FORMATION, 1, 1, 1),
        aimCreateMoveToHaltMove(&point, 5.0f, AIM_LIMIT_TIME, AIM_SAME_FORMATION, 1, 1, 1),
        aimCreatePathMove(nullptr, 0, AIM_SAME_FORMATION, 1, 1, 1),
        aimCreateGuardSupportMove(1, 1),
        aimAddMoveEachMove(team, nullptr, nullptr, 1, 1, 1),
        aimAddActivePatrolMove(team, 1, 1, 1),
        aimAddShipReconMove(team, nullptr, AIM_SAME_FORMATION, 1, 1, 1),
        aimAddGuardShipsMove(team, nullptr, 1, 1),
        aimAddStayNearMove(team, nullptr, 1, 1),
        aimAddFindSupportMove(team, 1, 1),
        aimAddRepositionMove(team, 1, 1),
        aimAddGuardMothershipMove(team, 1, 1),
        aimAddTempGuardMove(team, AIM_SAME_FORMATION, 1, 1, 1),
        aimAddActiveReconMove(team, 0, AIM_SAME_FORMATION, 1, 1, 1),
        aimAddSupportMove(team, nullptr, AIM_SAME_FORMATION, 1, 1, 1),
        aimCreateSpecialMove(nullptr, AIM_SAME_FORMATION, 1, 1, 1),
        aimCreateSimpleAttackMove(nullptr, AIM_SAME_FORMATION, 1, 1),
        aimAddMoveAttackMove(team, nullptr, 0, AIM_SAME_FORMATION, 1, 1, 1),
        aimAddKamikazeMove(team, nullptr, AIM_SAME_FORMATION, 1, 1),
        aimAddShipMarkMove(team, ship(3), 1, 1),
        aimCreateDockMove(AIM_DOCK_WITH_TARGET, ship(9), 1, 1),
        aimAddHarassMove(team, 1, 1),
        aimAddCaptureMove(team, 1, 1),
        aimAddMineAreaMove(team, 1, 1),
        aimAddLaunchMove(team, 1, 1),
        aimAddDeleteTeamMove(team),
    };
    // Set before the two attack moves below are made: without the managed flag the first would
    // come out as a simple attack and leave the MOVE_ATTACK row untested.
    team->teamFlags |= AIM_FLAG_MANAGED_ATTACK | AIM_FLAG_FLANK_ATTACK;
    moves.push_back(aimCreateAttackMove(team, nullptr, AIM_SAME_FORMATION, 1, 1, 1));
    moves.push_back(aimAddFlankAttackMove(team, nullptr, 0, 1, 1));
    for (AITeamMove* move : moves) {
        // The row is picked by the type the move carries, so the three functions are checked
        // against the move's own idea of what it is.
        const AimMoveType& row = aimMoveTypes[move->moveType];
        EXPECT_EQ(row.process, move->processFn) << row.name;
        EXPECT_EQ(row.shipDied, move->shipDiedFn) << row.name;
        EXPECT_EQ(row.close, move->closeFn) << row.name;
        // A move that is in no list has no owner to release it. The queued ones belong to their
        // team, and freeing them here would leave its list pointing at released memory.
        if (move->node.list == nullptr) {
            aimFree(move);
        }
    }
}

} // namespace
