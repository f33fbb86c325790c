// Team event handlers on the test universe: the dispatcher's fixed order and
// one handler per dispatch, the numbers-low base, the watch interval, the
// enemy-near rule for light interceptors, the harass retreat's queue, and
// the saved form of the event block.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "../support/computer_player.h"
#include "ai/aihandlers.h"
#include "ai/aimove.h"
#include "ai/aimoveatk.h"
#include "ai/aimovectl.h"
#include "ai/aimovenav.h"
#include "ai/aiplayer.h"
#include "ai/aiteam.h"
#include "ai/aivar.h"
#include "core/lebytes.h"
#include "core/mem.h"
#include "orders/sellist.h"
#include "universe/coll.h"
#include "universe/univ.h"

namespace {

// Each test arms slots on one current move and then sends the team through aihCheckEvents.
// AIH_DELETE_TEAM serves as a probe, since its run leaves a mark on the team that dispatch() can
// read.
class AiHandlers : public ComputerPlayerFixture {
protected:
    AITeam* team = nullptr;
    AITeamMove* move = nullptr;
    void SetUp() override
    {
        ComputerPlayerFixture::SetUp();
        team = aitNewTeam(ATTACK_TEAM);
        move = aimAddIdleMove(team, 1, 0);
        move->moveType = MOVE_NOP; // the dispatcher skips idle moves
        team->curMove = move;
    }
    void TearDown() override
    {
        memRelease(computer->attackedShips);
        // Cleared before the base tear-down, so that no pointer to the released list is left
        // behind on the computer player.
        computer->attackedShips = nullptr;
        ComputerPlayerFixture::TearDown();
    }
    // Moving a ship by hand leaves its collision bounds at the old place, so they are updated too.
    // Blobs are not touched here: a caller that needs them must call collBlobsRebuild afterwards.
    static void place(Ship* s, const Vector3& position)
    {
        s->position = position;
        collUpdateWorldBounds(s);
    }
    // Dispatches once; true when a delete-team handler ran (the mark is
    // cleared again).
    bool dispatch()
    {
        aihCheckEvents(team);
        const bool ran = (team->teamStatus & AIT_STATUS_DELETE) != 0;
        // Clearing the mark keeps one run from being counted again at the next dispatch.
        team->teamStatus &= ~AIT_STATUS_DELETE;
        return ran;
    }
};

TEST_F(AiHandlers, OneHandlerPerDispatchInTheFixedOrder)
{
    // Both slots are armed from the start. With no ship in the team, just the team-empty handler
    // can have cause to run.
    aihSetTeamEmpty(move, AIH_DELETE_TEAM_WHEN_EMPTY);
    aihSetAttacked(move, true, AIH_HARASS_FIRING);
    EXPECT_TRUE(dispatch()) << "an empty team: team empty runs";
    EXPECT_EQ(0, move->handlers.attacked.fired);

    aitInsertShip(team, ship(12));
    ship(12)->recentAttacker = ship(3);
    // The base is given as 1. One ship against 200 percent of it is 100 x 1 < 1 x 200, so the slot
    // is due at full strength and waits just for its turn.
    aihSetNumbersLow(move, 200, 1, true, AIH_DELETE_TEAM);
    EXPECT_FALSE(dispatch()) << "attacked comes first and runs alone";
    EXPECT_EQ(1, move->handlers.attacked.fired);
    EXPECT_EQ(0, move->handlers.numbersLow.slot.fired);
    EXPECT_TRUE(dispatch()) << "the attacked slot fired once; numbers low is next";
    EXPECT_FALSE(dispatch()) << "both once slots have fired";
    ship(12)->recentAttacker = nullptr;
}

TEST_F(AiHandlers, NumbersLowTakesItsBaseAtTheFirstTest)
{
    for (int i = 0; i < 10; i++) {
        aitInsertShip(team, ship(i));
    }
    // A base of 0 means that it is taken from the team's size at the first test, here 10.
    aihSetNumbersLow(move, 50, 0, false, AIH_DELETE_TEAM);
    EXPECT_FALSE(dispatch());
    EXPECT_EQ(10, move->handlers.numbersLow.base);
    std::vector<int32_t> firedAt;
    for (int count = 9; count >= 3; count--) {
        // The index doubles as the strength: dropping ship 9 leaves nine ships, dropping ship 8
        // leaves eight. At five the test is 500 < 500 and fails; at four it is 400 < 500. The slot
        // is not a once slot, so it fires at three as well.
        aitDropShip(team, ship(count));
        if (dispatch()) {
            firedAt.push_back(count);
        }
    }
    EXPECT_EQ((std::vector<int32_t>{4, 3}), firedAt) << "100 x 4 < 10 x 50, not at 5";
}

TEST_F(AiHandlers, AWatchWithIntervalThreeRunsOnEveryFourthDispatch)
{
    aitInsertShip(team, ship(12));
    aihSetWatch(move, AIH_WATCH_ATTACKED_SHIPS, 3, false, AIH_DELETE_TEAM);
    EXPECT_FALSE(dispatch()) << "the watched list does not exist";
    // Counting starts with the list in place: three dispatches wait out the interval and the
    // fourth runs the handler, then the pattern repeats.
    computer->attackedShips = selListOfOne(ship(13));
    std::vector<int> ranAt;
    for (int n = 1; n <= 12; n++) {
        if (dispatch()) {
            ranAt.push_back(n);
        }
    }
    EXPECT_EQ((std::vector<int>{4, 8, 12}), ranAt);
}

TEST_F(AiHandlers, TwoLightInterceptorsAreNoEnemyNearButThreeAre)
{
    testUniverseSampleBlobsSet();
    aitInsertShip(team, ship(12));
    const Vector3 here = {90000.0f, 90000.0f, 90000.0f};
    place(ship(12), here);
    aihSetEnemyNear(move, 2000.0f, false, AIH_DELETE_TEAM);
    // The enemies stand 300 from the team's ship, well inside the 2000 asked for, so their number
    // alone separates the two results.
    place(ship(3), vecAdd(here, {300.0f, 0.0f, 0.0f}));
    place(ship(4), vecAdd(here, {0.0f, 300.0f, 0.0f}));
    collBlobsRebuild();
    EXPECT_FALSE(dispatch()) << "two light interceptors";
    place(ship(5), vecAdd(here, {0.0f, 0.0f, 300.0f}));
    // The handler looks the enemies up through the blobs, so the third one does not count until
    // they are rebuilt.
    collBlobsRebuild();
    EXPECT_TRUE(dispatch()) << "three";
}

TEST_F(AiHandlers, TheHarassRetreatFliesHomeAndAsksForShipsBeforeTheMove)
{
    aitInsertShip(team, ship(12));
    // One ship against a base of 4 gives 100 x 1 < 4 x 50, so the slot fires at the first
    // dispatch.
    aihSetNumbersLow(move, 50, 4, true, AIH_HARASS_RETREAT);
    // Marked as started so that the reset checked below shows: the interrupted move has to begin
    // again once the retreat is over.
    move->started = 1;
    aihCheckEvents(team);
    // The two new moves go in front of the interrupted one, which stays queued behind them.
    ASSERT_EQ(3u, team->moves.count);
    const auto* first = static_cast<const AITeamMove*>(team->moves.head->object);
    const auto* second = static_cast<const AITeamMove*>(team->moves.head->next->object);
    EXPECT_EQ(MOVE_MOVETO, first->moveType);
    EXPECT_EQ(first, team->curMove);
    EXPECT_EQ(AIM_EVASIVE_TACTICS, first->tactics);
    EXPECT_EQ(MOVE_GETSHIPS, second->moveType);
    EXPECT_EQ(16, second->data.getShips.count);
    EXPECT_EQ(2, second->data.getShips.alternatives.count);
    EXPECT_EQ(0, move->started);
    EXPECT_EQ(0, move->handlers.numbersLow.slot.fired) << "armed again";
}

TEST_F(AiHandlers, StrikeBackFiresAgainUntilTheTeamFightsWhereItsTargetIs)
{
    aitInsertShip(team, ship(12));
    ship(12)->recentAttacker = ship(3);
    aihSetAttacked(move, true, AIH_STRIKE_BACK);
    aihCheckEvents(team);
    EXPECT_EQ(0, move->handlers.attacked.fired) << "armed again for the next attacker";
    // Not outmatched (the statistics know no duel of the two): the team
    // strikes back at the attacker first.
    ASSERT_NE(move, team->curMove);
    EXPECT_EQ(MOVE_SIMPLEATTACK, team->curMove->moveType);
    ASSERT_NE(nullptr, team->curMove->targets);
    EXPECT_EQ(ship(3), team->curMove->targets->ship[0]);
    EXPECT_EQ(2u, team->moves.count);
    // Already fighting in the blob of its first target: the handler returns
    // at its first test and the once slot stays silent.
    AITeamMove* attack = aimCreateSimpleAttackMove(selListOfOne(ship(3)), AIM_SAME_FORMATION, 1, 1);
    aihSetAttacked(attack, true, AIH_STRIKE_BACK);
    // The new move becomes the current one, ahead of the strike-back move, so the next dispatch
    // reads this move's slots.
    aitInsertCurrentMove(team, attack, team->curMove);
    aihCheckEvents(team);
    EXPECT_EQ(1, attack->handlers.attacked.fired);
    // The once slot is spent by now, so a second dispatch must leave the current move and the
    // queue as they are.
    aihCheckEvents(team);
    EXPECT_EQ(attack, team->curMove);
    EXPECT_EQ(3u, team->moves.count);
    ship(12)->recentAttacker = nullptr;
}

TEST_F(AiHandlers, TheSavedBlockKeepsEverySlotAndRefusesWhatNoBlockHolds)
{
    // The slots get different handlers and numbers, so a value saved in or read from the wrong
    // slot shows up.
    aihSetAttacked(move, true, AIH_STRIKE_BACK);
    aihSetEnemyNear(move, 1500.5f, false, AIH_PATROL_ENGAGE);
    aihSetHealthLow(move, 45, true, false, AIH_KAMIKAZE);
    aihSetNumbersLow(move, 30, 7, false, AIH_FAST_DEFENSE_REGROUP);
    aihSetFuelLow(move, 12, true, true, AIH_DOCK_TO_REFUEL);
    aihSetTeamEmpty(move, AIH_FAST_ROVING_RESTART);
    aihSetWatch(move, AIH_WATCH_ATTACKED_SHIPS, 3, false, AIH_FAST_DEFENSE_RESPOND);
    // Progress is saved along with the settings: a once slot that has fired, and a watch partway
    // through its interval.
    move->handlers.attacked.fired = 1;
    move->handlers.watchCountdown = 2;
    uint8_t saved[AIH_BLOCK_BYTES];
    aihHandlersToIndices(saved, &move->handlers);
    EXPECT_EQ(uint32_t(AIH_STRIKE_BACK), lebytesU32(saved + 4));
    EXPECT_EQ(uint32_t(-1), lebytesU32(saved + 28)) << "an unarmed slot";
    EXPECT_EQ(1720u, lebytesU32(saved + 152)) << "the watched list's place in the saved record";
    AIHandlerBlock back{};
    ASSERT_TRUE(aihHandlersFromIndices(&back, saved));
    uint8_t again[AIH_BLOCK_BYTES];
    aihHandlersToIndices(again, &back);
    // Comparing two saved forms checks all the stored fields at once, without depending on padding
    // in the struct.
    EXPECT_EQ(0, std::memcmp(saved, again, AIH_BLOCK_BYTES));
    EXPECT_EQ(AIH_WATCH_ATTACKED_SHIPS, back.watched);
    EXPECT_EQ(2, back.watchCountdown);

    struct Case {
        const char* what;
        size_t offset;
        uint32_t value;
    };
    const Case cases[] = {
        {"a handler beyond the table", 4, AIH_HANDLER_COUNT},
        {"a handler below none", 56, uint32_t(-2)},
        {"a team-empty handler beyond the table", 136, 99},
        {"a watched word no record has", 152, 1724},
        {"an enemy-near size that is not finite", 8, 0x7fc00000u},
    };
    for (const Case& c : cases) {
        uint8_t damaged[AIH_BLOCK_BYTES];
        // Each row starts from a good copy, so a refusal comes from that one changed word.
        std::memcpy(damaged, saved, sizeof damaged);
        lebytesPutU32(damaged + c.offset, c.value);
        EXPECT_FALSE(aihHandlersFromIndices(&back, damaged)) << c.what;
    }
    uint8_t flag[AIH_BLOCK_BYTES];
    std::memcpy(flag, saved, sizeof flag);
    flag[0] = 2;
    EXPECT_FALSE(aihHandlersFromIndices(&back, flag)) << "a once flag of 2";
}

} // namespace
