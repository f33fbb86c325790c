// Team orders: orders that replace the team's moves, docking targets,
// reinforcement teams and path progress; orders that leave the moves alone:
// sides, the computer player's feature words, team composition, formations
// and engagement in range.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai/aimove.h"
#include "ai/aimovenav.h"
#include "ai/aiteam.h"
#include "ingame/cm.h"
#include "orders/cmd.h"
#include "orders/sel.h"
#include "qiv_fixture.h"
#include "script/qivquery.h"
#include "script/qivteam.h"
#include "script/sp.h"
#include "shiptypes/dddfrigate.h"
#include "shiptypes/salcap.h"
#include "universe/attach.h"
#include "universe/univnew.h"

namespace {

using TeamOrders = QivFixture;

TEST_F(TeamOrders, SwitchingSidesMovesEachShipToTheOtherSide)
{
    SelectionBuffer* both = named("Both", {3, 12});
    // Ship 3 is put in the player's current selection, which it has to leave once the player no
    // longer owns it.
    selCurrent->numShips = 1;
    selCurrent->ship[0] = ship(3);
    // Ship 12 starts with the marks that must go when it passes to player 0: the salvage flag and
    // the special bit.
    ship(12)->flags |= SOF_Salvaged;
    ship(12)->special = 0x100;
    // The side is chosen ship by ship from its present owner, so a mixed selection swaps both ways
    // in one call: ship 3 goes to player 1 and ship 12 to player 0.
    qivSelectionSwitchSides(both);
    EXPECT_EQ(&universe.players[1], ship(3)->owner);
    EXPECT_EQ(0x100, ship(3)->special);
    // A ship that goes to the computer player can no longer be selected; one that comes to player
    // 0 can.
    EXPECT_EQ(0u, ship(3)->flags & SOF_Selectable);
    EXPECT_EQ(0, selCurrent->numShips) << "it leaves the player's selection";
    EXPECT_EQ(&universe.players[0], ship(12)->owner);
    EXPECT_EQ(0, ship(12)->special);
    EXPECT_NE(0u, ship(12)->flags & SOF_Selectable);
    EXPECT_EQ(0u, ship(12)->flags & SOF_Salvaged);
    // The script may ask without a current team or with a null selection; both calls must return
    // without touching a ship.
    qivTeamSwitchSides(); // no current team: nothing
    qivShipsSwitchSides(nullptr);
}

TEST_F(TeamOrders, ADroneFrigateTakesItsDronesToTheOtherSide)
{
    const Vector3 at = {0.0f, -5000.0f, 0.0f};
    Ship* frigate = univNewShipLinked(DDDFrigate, R1, &at, 0, 2);
    // typeData is the storage that follows the ship's common part; here it is read as the drone
    // frigate's own record.
    const auto* data = static_cast<const DDDFrigateData*>(static_cast<void*>(frigate->typeData));
    SelectionBuffer* selection = qivSelectionByName("Frigate");
    selBufferAppend(selection, frigate);
    // The frigate starts with player 0, so the two rounds take it there and back, and the drones
    // must follow both times.
    for (int32_t side : {1, 0}) {
        qivSelectionSwitchSides(selection);
        ASSERT_EQ(&universe.players[side], frigate->owner);
        for (const Ship* drone : data->drones) {
            // The loop covers the whole drone array, so an empty slot would stop the test before
            // it is read.
            ASSERT_NE(nullptr, drone);
            EXPECT_EQ(&universe.players[side], drone->owner) << "side " << side;
        }
    }
}

TEST_F(TeamOrders, FeatureWordsFollowTheScriptsNumbering)
{
    AITeam* team = scriptTeam("Wing");
    qivCurrentTeam = team;
    qivComputerFeaturesClear();
    struct Case {
        int32_t word;
        uint32_t* field;
    };
    // The script's words 1 and 2 are crossed: they reach features[2] and features[1]. Word 3 is
    // not a feature word of the computer player but the current team's flags.
    const Case cases[] = {{0, &computer->features[0]}, {1, &computer->features[2]}, {2, &computer->features[1]},
                          {3, &team->teamFlags}};
    for (const Case& c : cases) {
        // The team's flags need not start at zero, so the expected values are built on what was
        // there. From 0, switching 0x30 on gives 0x30, and switching 0x10 off leaves 0x20.
        const uint32_t kept = *c.field;
        qivComputerFeatureOn(0x30, c.word);
        EXPECT_EQ(kept | 0x30u, *c.field) << c.word;
        qivComputerFeatureOff(0x10, c.word);
        EXPECT_EQ((kept & ~0x10u) | 0x20u, *c.field) << c.word;
    }
    // An unknown word must be ignored instead of indexing past the features.
    qivComputerFeatureOn(1, 4); // no such word
    qivComputerFeaturesAll();
    EXPECT_EQ(~0u, computer->features[1]);
}

TEST_F(TeamOrders, ShipsGoToTheComputerAndTeamsTakeShips)
{
    AITeam* team = scriptTeam("Wing");
    aitInsertShip(team, ship(9));
    aitInsertShip(team, ship(10));
    qivCurrentTeam = team;
    // The team is emptied. The mothership becomes the main builder, and the collector goes to the
    // pool from which the computer player draws.
    qivTeamGiveToComputer();
    EXPECT_EQ(0, team->shipList.list->numShips);
    EXPECT_EQ(computer->mainBuilder, ship(9)) << "a mothership becomes the main builder";
    EXPECT_TRUE(selListHasShip(computer->pool.list, ship(10)));

    AITeamMove* move = aimCreate(MOVE_NOP, nullptr, 1, 1, 8, 1);
    aimAppend(team, move);
    team->curMove = move;
    // Marks the move as under way, so that its restart can be seen when ships join.
    move->started = 1;
    qivTeamAddShips(team, named("New", {11, 12}));
    EXPECT_EQ(2, team->shipList.list->numShips);
    // A move that stayed started would not be begun again for the ships that came in later.
    EXPECT_EQ(0, move->started) << "the move starts again with the new ships";
    qivComputerSetBuilder(team);
    // The builder is the team's first ship, here ship 11, and is kept apart from the main builder
    // set above.
    EXPECT_EQ(ship(11), computer->scriptBuilder);
}

TEST_F(TeamOrders, FormationsAndTacticsSetTheTeamsFields)
{
    AITeam* team = scriptTeam("Wing");
    aitInsertShip(team, ship(12));
    aitInsertShip(team, ship(13));
    qivCurrentTeam = team;
    qivTeamFormClaw();
    EXPECT_EQ(CLAW_FORMATION, team->formation);
    qivTeamBeAggressive();
    // The two orders set opposite ends of the team's tactics field, 2 for aggressive and 0 for
    // evasive.
    EXPECT_EQ(2, team->tactics);
    qivTeamBeEvasive();
    EXPECT_EQ(0, team->tactics);
    singlePlayerGame = 1;
    qivComputerManagersEnable(0);
    EXPECT_EQ(0, qivComputerManagersOn);
    qivComputerManagersEnable(1);
    // The managers are on again and the campaign flag is cleared here, as both are globals that
    // later tests read.
    singlePlayerGame = 0;
}

TEST_F(TeamOrders, EngagementInRangePairsEachShipWithItsNearTargets)
{
    AITeam* team = scriptTeam("Wing");
    aitInsertShip(team, ship(12)); // at (5000, 900)
    qivCurrentTeam = team;
    // Both targets stand at x -5000, a little over 10000 from ship 12, so a range of 100 reaches
    // neither and 20000 reaches both.
    SelectionBuffer* targets = named("Targets", {0, 1});
    SelectionBuffer* engaged = named("Engaged", {5});
    SelectionBuffer* attackers = named("Attackers", {6});
    // The output selections are emptied even when nothing is in range: attackers loses ship 6,
    // which it held before.
    EXPECT_EQ(0, qivTeamEngageInRange(targets, engaged, attackers, 100));
    EXPECT_EQ(0, qivSelectionCount(attackers));
    // The result counts the targets and not the attackers: one ship engages two targets.
    EXPECT_EQ(2, qivTeamEngageInRange(targets, engaged, attackers, 20000));
    EXPECT_EQ(1, qivSelectionCount(attackers));
    EXPECT_EQ(ship(12), attackers->list->ship[0]);
}

} // namespace

namespace {

// The current team's queue as move types, first to last.
std::vector<int32_t> queuedTypes(const AITeam* team)
{
    std::vector<int32_t> types;
    // The queue is a linked list whose nodes carry the moves as untyped objects, so each one is
    // cast back before its type is read.
    for (const ListNode* node = team->moves.head; node != nullptr; node = node->next) {
        types.push_back(static_cast<const AITeamMove*>(node->object)->moveType);
    }
    return types;
}

TEST_F(TeamOrders, AnEmptyTargetSelectionKeepsTheOldMoves)
{
    AITeam* team = scriptTeam("Wing");
    aitInsertShip(team, ship(12));
    qivCurrentTeam = team;
    // Gives the team a move that a refused order would wrongly clear.
    ASSERT_NE(nullptr, qivTeamGoToPoint(qivRegisterPoint("There", 100.0f, 0.0f, 0.0f, 0.0f)));
    const std::vector<int32_t> before = {MOVE_MOVETO};
    ASSERT_EQ(before, queuedTypes(team));
    // Asking for an unknown name creates an empty selection, so this is a valid selection without
    // ships and not a null pointer.
    SelectionBuffer* nobody = qivSelectionByName("Nobody");
    qivTeamAttack(nobody);
    qivTeamFlankAttack(nobody);
    qivTeamGuardShips(nobody);
    qivTeamIntercept(nobody);
    EXPECT_EQ(nullptr, qivTeamKamikaze(nobody));
    EXPECT_EQ(nullptr, qivTeamMoveAttack(nobody));
    // None of the six orders may clear the queue before it has found a target; otherwise the team
    // would be left with nothing to do.
    EXPECT_EQ(before, queuedTypes(team));

    qivTeamAttack(named("Foes", {0, 1}));
    const std::vector<int32_t> attack = {MOVE_ATTACK};
    // With targets present the move to the point is gone and the attack stands alone.
    ASSERT_EQ(attack, queuedTypes(team));
    const auto* move = static_cast<const AITeamMove*>(team->moves.head->object);
    ASSERT_NE(nullptr, move->targets);
    EXPECT_EQ(2, move->targets->numShips) << "the move owns a copy";
    EXPECT_EQ(1, move->wait);
    EXPECT_EQ(1, move->removeWhenDone);
}

TEST_F(TeamOrders, OrdersWithoutTargetsReplaceTheMovesWithOneMove)
{
    AITeam* team = scriptTeam("Wing");
    aitInsertShip(team, ship(12));
    const float* there = qivRegisterPoint("There", 100.0f, 0.0f, 0.0f, 0.0f);
    // The orders share one signature, so the table holds them as function pointers and one loop
    // checks them alike.
    struct Case {
        const char* order;
        AITeamMove* (*issue)();
        int32_t type;
        int32_t wait;
    };
    const Case cases[] = {
        {"harass", qivTeamHarass, MOVE_HARASS, 0},
        {"guard the mothership", qivTeamGuardMothership, MOVE_DEFMOTHERSHIP, 0},
        {"active patrol", qivTeamActivePatrol, MOVE_ACTIVEPATROL, 0},
        {"dock anywhere", qivTeamDockAnywhere, MOVE_DOCK, 0},
    };
    for (const Case& c : cases) {
        // Tried without a team first: the order returns null instead of creating a move that no
        // team owns.
        qivCurrentTeam = nullptr;
        EXPECT_EQ(nullptr, c.issue()) << c.order << " without a current team";
        qivCurrentTeam = team;
        // Queues a move to the point, so a queue holding just the order's type shows that it
        // replaced the old move and was not added behind it.
        ASSERT_NE(nullptr, qivTeamGoToPoint(there));
        const AITeamMove* move = c.issue();
        ASSERT_NE(nullptr, move) << c.order;
        EXPECT_EQ(std::vector<int32_t>{c.type}, queuedTypes(team)) << c.order;
        EXPECT_EQ(c.wait, move->wait) << c.order;
        EXPECT_EQ(1, move->removeWhenDone) << c.order;
    }
}

TEST_F(TeamOrders, DockingWithATeamTakesItsFirstShipOnlyWhenItCanHost)
{
    AITeam* team = scriptTeam("Wing");
    aitInsertShip(team, ship(12));
    AITeam* host = scriptTeam("Host");
    aitInsertShip(host, ship(9));
    qivCurrentTeam = team;
    struct Case {
        uint32_t hostFlags;
        int32_t asked;
        int32_t mode;
        bool target;
    };
    // The target is used while the host's first ship is fit. If it is hidden, disabled or
    // salvaged, the move is still made with the asked bits, but without QIV_DOCK_TARGET and with a
    // null target.
    const Case cases[] = {
        {0, QIV_DOCK_STAY, QIV_DOCK_STAY | QIV_DOCK_TARGET, true},
        {0, 0, QIV_DOCK_TARGET, true},
        {SOF_Hidden, 0, 0, false},
        {SOF_Disabled, QIV_DOCK_STAY, QIV_DOCK_STAY, false},
        {SOF_Salvaged, 0, 0, false},
    };
    const uint32_t kept = ship(9)->flags;
    for (const Case& c : cases) {
        // The flags are built from the kept value, so one case does not carry into the next.
        ship(9)->flags = kept | c.hostFlags;
        const AITeamMove* move = qivTeamDockWithMode(host, c.asked);
        ASSERT_NE(nullptr, move);
        EXPECT_EQ(c.mode, move->data.dock.mode) << c.hostFlags;
        EXPECT_EQ(c.target ? ship(9) : nullptr, move->data.dock.target) << c.hostFlags;
        EXPECT_EQ(1u, team->moves.count) << "the order replaces the moves";
    }
    ship(9)->flags = kept;
    // Docking instantly combines staying and docking at once; the target bit is added because the
    // host is fit again.
    EXPECT_EQ(QIV_DOCK_STAY | QIV_DOCK_AT_ONCE | QIV_DOCK_TARGET, qivTeamDockInstantly(host)->data.dock.mode);
    EXPECT_EQ(nullptr, qivTeamDockAnywhere()->data.dock.target);
}

TEST_F(TeamOrders, ReinforcementTeamsAreNamedAfterTheTeamAndCountItsShips)
{
    struct Case {
        int32_t original;
        int32_t percent;
        int32_t count;
    };
    // The count is a share of the original size: 50 percent of 5 is 2.5 and becomes 3. It is at
    // least 1, as for 0 ships or 5 percent of 10, and at most 127, as for 200 ships.
    const Case cases[] = {{5, 50, 3}, {0, 50, 1}, {4, 100, 4}, {10, 5, 1}, {200, 100, 127}};
    // 47 characters plus the terminator fill a name of 48 bytes. The "R" in front then pushes out
    // the last character, which leaves 46 of the original.
    const std::string longName(47, 'L');
    AITeam* team = scriptTeam(longName.c_str());
    aitInsertShip(team, ship(12));
    team->scriptShipType = LightInterceptor;
    qivCurrentTeam = team;
    for (const Case& c : cases) {
        team->origShipCount = c.original;
        // New teams go to the end of the list, so the count before the order is the index of the
        // new team.
        const int32_t before = computer->numTeams;
        ASSERT_NE(nullptr, qivTeamReplenish(c.percent));
        ASSERT_EQ(before + 1, computer->numTeams);
        const AITeam* reinforcement = computer->teams[before];
        EXPECT_EQ("R" + longName.substr(0, 46), std::string(reinforcement->teamName));
        EXPECT_EQ(SCRIPT_TEAM, reinforcement->teamType);
        // The order of the moves matters: the helper team first obtains its ships, then hands them
        // over, and deletes itself last.
        const std::vector<int32_t> moves = {MOVE_GETSHIPS, MOVE_REINFORCE, MOVE_DELETETEAM};
        ASSERT_EQ(moves, queuedTypes(reinforcement));
        const auto* getShips = static_cast<const AITeamMove*>(reinforcement->moves.head->object);
        EXPECT_EQ(c.count, getShips->data.getShips.count) << c.original << " at " << c.percent << "%";
        EXPECT_EQ(LightInterceptor, getShips->data.getShips.shipType);
    }
    const int32_t before = computer->numTeams;
    EXPECT_EQ(nullptr, qivTeamRequestShips("NoSuchShip", 2));
    // An unknown type name must be found before the team is created, or an idle team would stay
    // behind.
    EXPECT_EQ(before, computer->numTeams);
    ASSERT_NE(nullptr, qivTeamRequestShips("StandardFrigate", 2));
    const auto* getShips = static_cast<const AITeamMove*>(computer->teams[before]->moves.head->object);
    EXPECT_EQ(StandardFrigate, getShips->data.getShips.shipType);
    EXPECT_EQ(2, getShips->data.getShips.count);
}

TEST_F(TeamOrders, EveryTeamWithShipsGoesKamikazeTheComputersOwnToo)
{
    AITeam* script = scriptTeam("Wing");
    aitInsertShip(script, ship(12));
    AITeam* empty = scriptTeam("Empty");
    // A team made by the computer player itself and not by the script; the order has to reach it
    // too.
    AITeam* own = aitNewTeam(ATTACK_TEAM);
    aitInsertShip(own, ship(13));
    qivCurrentTeam = script;
    // With no targets neither kind of team may lose or gain a move.
    qivAllTeamsKamikaze(qivSelectionByName("Nobody"));
    EXPECT_EQ(0u, script->moves.count) << "nothing for an empty selection";
    qivAllTeamsKamikaze(named("Foes", {0}));
    const std::vector<int32_t> kamikaze = {MOVE_KAMIKAZE};
    EXPECT_EQ(kamikaze, queuedTypes(script));
    EXPECT_EQ(kamikaze, queuedTypes(own));
    // A team without ships is passed over and gets no move.
    EXPECT_EQ(0u, empty->moves.count);
}

TEST_F(TeamOrders, PathProgressFollowsThePathMoves)
{
    AITeam* team = scriptTeam("Wing");
    qivCurrentTeam = team;
    EXPECT_EQ(-1, qivTeamPathProgress()) << "an empty team";
    aitInsertShip(team, ship(12));
    EXPECT_EQ(-1, qivTeamPathProgress()) << "an empty queue";
    AIPath* path = qivRegisterPath("Loop", 2, 1);
    AITeamMove* patrol = qivTeamPatrolPath(path);
    ASSERT_NE(nullptr, patrol);
    // The same move reports 1 before it starts and 0 once it has: an unstarted move counts one
    // ahead.
    EXPECT_EQ(1, qivTeamPathProgress()) << "not started";
    patrol->started = 1;
    EXPECT_EQ(0, qivTeamPathProgress());
    // The patrol has to go first, since the progress is read from the queue and it would otherwise
    // still be there.
    aitClearMoves(team);
    const Vector3 at = {1.0f, 2.0f, 3.0f};
    aimAddPathPointMove(team, &at, 4, AIM_SAME_FORMATION, 1, 0, 1);
    // The move carries point 4 and has not started, so the answer is 4 + 1 = 5.
    EXPECT_EQ(5, qivTeamPathProgress());
    qivTeamActivePatrol();
    // A patrol without a path has no progress, so the answer is -1 again, as for an empty queue.
    EXPECT_EQ(-1, qivTeamPathProgress());
}

TEST_F(TeamOrders, DumpingCapturedShipsFreesEachPrizeAndHaltsOnlyTheSalvagers)
{
    Ship* prize = ship(3);
    const Vector3 at = {prize->position.x - 80.0f, prize->position.y, prize->position.z};
    Ship* corvette = univNewShipLinked(SalCapCorvette, R1, &at, 1, 0);
    // The accessor gives a const record; the cast lets the test set up a capture by hand without
    // flying one.
    auto* data = const_cast<SalCapData*>(salCapDataGet(corvette));
    ASSERT_NE(nullptr, data);
    // A capture is recorded in several places: the corvette's prize and state, the prize's
    // salvager count and attachment, and flags on both ships. They are set together, because the
    // order has to undo the capture on both sides.
    data->prize = prize;
    data->salCapState = SALCAP_CAPTURE;
    prize->salvagerCount[0] = 1;
    attachShipTo(prize, corvette);
    prize->flags = (prize->flags & ~SOF_Selectable) | SOF_Salvaged;
    corvette->flags2 |= SHIP2_Towing;
    // A ship in the same team without a prize, used to show that the halt does not reach it.
    Ship* escort = ship(TEST_SHIPS_PER_PLAYER + 2);
    // The order is compared by pointer, so replacing it with an equal one would also be noticed.
    const auto* escortOrder = escort->order;

    qivTeamDumpCaptured(); // no current team: nothing
    ASSERT_EQ(prize, salCapTargetGet(corvette));

    AITeam* team = scriptTeam("Dawgs");
    aitInsertShip(team, corvette);
    aitInsertShip(team, escort);
    qivCurrentTeam = team;
    qivTeamDumpCaptured();
    EXPECT_EQ(nullptr, salCapTargetGet(corvette));
    EXPECT_EQ(nullptr, attachRecord(prize)) << "the prize is let go";
    EXPECT_EQ(0u, prize->flags & SOF_Salvaged);
    // The prize belongs to player 0, who can select it again once it is free.
    EXPECT_NE(0u, prize->flags & SOF_Selectable);
    EXPECT_EQ(0u, corvette->flags2 & SHIP2_Towing);
    ASSERT_NE(nullptr, corvette->order);
    EXPECT_EQ(ORDER_HALT, corvette->order->type);
    EXPECT_EQ(escortOrder, escort->order) << "a ship without salvage keeps its order";
    // Letting the prize go does not take the corvette or the escort out of the team.
    EXPECT_EQ(2, team->shipList.list->numShips);
}

} // namespace
