// Teams and their queues of moves: the team step, move delays, queue
// restarts, deletion marks, messages, formation changes, saved chunks.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "../support/test_universe.h"
#include "ai/aimove.h"
#include "ai/aimovenav.h"
#include "ai/aimovesave.h"
#include "ai/aiplayer.h"
#include "ai/aiteam.h"
#include "core/lebytes.h"
#include "core/mem.h"
#include "orders/sellist.h"
#include "universe/univ.h"

namespace {

// Which moves ran, in order, by a mark kept in the move's data.
std::vector<int32_t> ran;
// Handed back by recordingProcess. With 1 a move counts as done, so the queue goes on after a
// single run; SetUp puts it back to 1 for each test.
int32_t answer = 1;

// Reads the mark through team->curMove, so the team step must still point at the running move when
// it calls this. The mark sits in data.formation, which is separate from the move's own formation
// field.
int32_t recordingProcess(AITeam* team)
{
    ran.push_back(team->curMove->data.formation);
    return answer;
}

// Ship-to-index callback for the move encoder; it answers 0 whatever the ship, so no universe
// index is needed.
int32_t shipMark(const Ship*)
{
    return 0;
}

// Index-to-ship callback for the move decoder. Only -1, the index for no ship, succeeds; another
// index returns false, and the ship is set to null either way.
bool noShip(int32_t index, Ship** ship)
{
    *ship = nullptr;
    return index == -1;
}

class AiTeams : public TestUniverseFixture {
protected:
    AIPlayer* computer = nullptr;
    // The base set-up comes first because it fills universe.players. Calls without a player
    // argument, such as aitNewTeam and aitStepAll, work on aiCurrentPlayer, so it must point at
    // computer before a test makes teams.
    void SetUp() override
    {
        TestUniverseFixture::SetUp();
        ran.clear();
        answer = 1;
        aiCurrentPlayer = nullptr;
        computer = static_cast<AIPlayer*>(aiplayerNew(&universe.players[1], AI_ADV));
        universe.players[1].aiPlayer = computer;
        aiCurrentPlayer = computer;
    }
    // The computer player is deleted while the universe still stands, and its pointer in the
    // player is cleared before the base class takes the rest down.
    void TearDown() override
    {
        aiplayerDelete(computer);
        universe.players[1].aiPlayer = nullptr;
        TestUniverseFixture::TearDown();
    }
    // Ships 12 and 13 are interceptors of player 1 and 17 is its frigate; ship 3 belongs to the
    // enemy, player 0.
    Ship* ship(int index) { return contents.ships[size_t(index)]; }
    // Makes a move that records its mark instead of acting. With a team it is appended to that
    // queue; with null it stays loose, for the tests that insert it themselves.
    static AITeamMove* move(AITeam* team, int32_t mark, int32_t removeWhenDone = 0, int32_t formation = 8)
    {
        AITeamMove* m = aimCreate(MOVE_NOP, nullptr, 1, removeWhenDone, formation, 1);
        m->data.formation = mark;
        m->processFn = recordingProcess;
        if (team != nullptr) {
            aimAppend(team, m);
        }
        return m;
    }
};

// Skill 0 runs a move on every third step, skill 2 on every second and skill 4 on each one. The
// first move waits as well: at skill 0 mark 1 runs on step 3, not on step 1.
TEST_F(AiTeams, TheMoveDelayFollowsTheSkillAndAlsoHoldsTheFirstMove)
{
    struct Case {
        int32_t level;
        int32_t skill;
        std::vector<int32_t> steps; // marks run on steps 1 to 6
    };
    const Case cases[] = {
        {AI_BEG, 0, {0, 0, 1, 0, 0, 2}},
        {AI_INT, 2, {0, 1, 0, 2, 0, 3}},
        {AI_ADV, 4, {1, 2, 3, 1, 2, 3}},
    };
    for (const Case& c : cases) {
        // The level has to be set before the team is made, since the team gets its skill from it
        // at creation.
        computer->level = c.level;
        AITeam* team = aitNewTeam(ATTACK_TEAM);
        ASSERT_EQ(c.skill, team->skill);
        move(team, 1);
        move(team, 2);
        move(team, 3);
        for (size_t step = 0; step < c.steps.size(); step++) {
            ran.clear();
            aitStepAll();
            // Marks start at 1, so 0 is free to mean that no move ran on this step.
            const int32_t mark = ran.empty() ? 0 : ran[0];
            EXPECT_EQ(c.steps[step], mark) << "level " << c.level << " step " << step + 1;
        }
        // aitStepAll steps every team, so a team left over from one case would add its marks to
        // the next.
        aitDeleteTeam(computer, team, false);
    }
}

TEST_F(AiTeams, AQueueOfKeptMovesStartsAgainAtItsHead)
{
    AITeam* team = aitNewTeam(ATTACK_TEAM);
    move(team, 1);
    move(team, 2);
    move(team, 3);
    for (int step = 0; step < 3; step++) {
        aitStepAll();
    }
    EXPECT_EQ(nullptr, team->curMove) << "after the last move";
    EXPECT_EQ(3u, team->moves.count);
    // The fourth step both returns to the head and runs it, so restarting costs no extra step.
    aitStepAll();
    EXPECT_EQ((std::vector<int32_t>{1, 2, 3, 1}), ran);

    // Moves removed when done leave the queue empty.
    AITeam* once = aitNewTeam(ATTACK_TEAM);
    move(once, 7, 1);
    ran.clear();
    // The first team is stepped here too and adds its own mark, which is why only the state of the
    // second queue is checked.
    aitStepAll();
    EXPECT_EQ(0u, once->moves.count);
    EXPECT_EQ(nullptr, once->curMove);
}

TEST_F(AiTeams, AMarkedTeamGoesBeforeItsMoveAndTheTeamInItsSlotStillSteps)
{
    AITeam* marked = aitNewTeam(ATTACK_TEAM);
    AITeam* second = aitNewTeam(ATTACK_TEAM);
    AITeam* last = aitNewTeam(ATTACK_TEAM);
    move(marked, 1);
    move(second, 2);
    move(last, 3);
    aitInsertShip(marked, ship(12));
    // The mark alone removes nothing; the next aitStepAll does. The slots then go from marked,
    // second, last to last, second. Slot 0 must be looked at again after the removal, or mark 3
    // would be missing; mark 1 never runs.
    marked->teamStatus |= AIT_STATUS_DELETE;
    aitStepAll();
    EXPECT_EQ((std::vector<int32_t>{3, 2}), ran) << "the last team took slot 0 and stepped first";
    EXPECT_EQ(2, computer->numTeams);
    EXPECT_TRUE(selListHasShip(computer->pool.list, ship(12))) << "its ships went back to the pool";
    (void)second;
    (void)last;
}

TEST_F(AiTeams, FormationsAreInheritedAlsoByInsertedMoves)
{
    AITeam* team = aitNewTeam(ATTACK_TEAM);
    aitInsertShip(team, ship(12));
    aitInsertShip(team, ship(13));
    move(team, 1, 0, 3);
    AITeamMove* same = move(team, 2, 0, AIM_SAME_FORMATION);
    // Move 1 finishes in this step and the next becomes current, which is when its placeholder
    // formation is replaced by the 3 of the move before it.
    aitStepAll();
    EXPECT_EQ(same, team->curMove);
    EXPECT_EQ(3, same->formation) << "taken from the move done";
    AITeamMove* inserted = move(nullptr, 5, 1, AIM_SAME_FORMATION);
    inserted->tactics = 2;
    // The new move goes in front of same and becomes current at once, so its formation and tactics
    // have to be settled here and not at a later step.
    aitInsertCurrentMove(team, inserted, same);
    EXPECT_EQ(inserted, team->curMove);
    EXPECT_EQ(3, inserted->formation);
    EXPECT_EQ(2, ship(12)->tactics) << "the new tactics were ordered";
    EXPECT_EQ(&inserted->node, same->node.prev);

    // An interrupted move starts over, unless it is getting ships.
    same->started = 1;
    AITeamMove* urgent = move(nullptr, 6, 1);
    // The insertion above made another move current, so same is put back by hand to be the one
    // interrupted.
    team->curMove = same;
    aimInterruptWithMove(team, urgent);
    EXPECT_EQ(0, same->started);
    EXPECT_EQ(urgent, team->curMove);
}

TEST_F(AiTeams, TheRingKeepsThirtyTwoMessagesAndOverwritesTheOldest)
{
    AITeam* sender = aitNewTeam(SCRIPT_TEAM);
    AITeam* receiver = aitNewTeam(SCRIPT_TEAM);
    aitPostMessage(sender, receiver, "");
    aitPostMessage(sender, receiver, nullptr);
    EXPECT_EQ(nullptr, receiver->msgRing) << "an empty text makes no ring";
    for (int i = 0; i < 33; i++) {
        char text[16];
        std::snprintf(text, sizeof text, "m%d", i);
        // Messages m0 to m31 fill the 32 slots. The 33rd, m32, wraps to slot 0 over m0 and leaves
        // nextSlot at 1. It is sent by the receiver itself, so the sender checks below can tell it
        // from the others.
        aitPostMessage(i == 32 ? receiver : sender, receiver, text);
    }
    EXPECT_EQ(0, aitTakeMessage(receiver, "m0")) << "overwritten by the 33rd";
    EXPECT_EQ(1, aitTakeMessage(receiver, "m32"));
    EXPECT_EQ(receiver, receiver->msgSender);
    EXPECT_EQ(1, receiver->msgRing->nextSlot) << "taking leaves the position";
    // Messages are found by text and not by age, so m5 can be taken after the newer m32. Taking
    // uses it up, and a second try answers 0.
    EXPECT_EQ(1, aitTakeMessage(receiver, "m5"));
    EXPECT_EQ(sender, receiver->msgSender);
    EXPECT_EQ(0, aitTakeMessage(receiver, "m5"));
    // Deleting a sender takes its messages out of the other rings, and a
    // team that took one of them no longer names it as the sender.
    aitDeleteTeam(computer, sender, true);
    EXPECT_EQ(nullptr, receiver->msgSender);
    EXPECT_EQ(0, aitTakeMessage(receiver, "m6"));
}

TEST_F(AiTeams, ShipsTypesStrengthAndQueries)
{
    AITeam* team = aitNewTeam(DEFENSE_TEAM);
    aitInsertShip(team, ship(12));
    EXPECT_TRUE(aitTeamSingleType(team));
    // An interceptor and a frigate together make the team mixed.
    aitInsertShip(team, ship(17));
    EXPECT_FALSE(aitTeamSingleType(team));
    EXPECT_EQ(2, team->newShips);
    EXPECT_GT(team->buildValue, 0);
    const int32_t before = team->buildValue;
    AITeamMove* attack = aimCreate(MOVE_ATTACK, selListOfOne(ship(3)), 1, 1, 8, 1);
    aimAppend(team, attack);
    // No step has run, so the attack is made current by hand for the queries on the running move.
    team->curMove = attack;
    EXPECT_TRUE(aitTeamAttacking(team));
    EXPECT_TRUE(aitShipTargeted(computer, ship(3)));
    attack->started = 1;
    // A dead target is taken out of the move's target list, and started is cleared so that the
    // attack order is issued afresh.
    aiplayerForgetDeadShip(ship(3));
    EXPECT_EQ(0, attack->targets->numShips);
    EXPECT_EQ(0, attack->started) << "the attack is given again";
    aiplayerForgetDeadShip(ship(17));
    EXPECT_LT(team->buildValue, before);
    EXPECT_FALSE(selListHasShip(team->shipList.list, ship(17)));
    // With a single team, ranks 0 and 1 both give it and rank 2 gives null.
    EXPECT_EQ(team, aitNthStrongestTeam(0));
    EXPECT_EQ(team, aitNthStrongestTeam(1));
    EXPECT_EQ(nullptr, aitNthStrongestTeam(2));
    // The queue holds only the attack, so the search for a guard move runs off its end.
    aitSkipToMove(team, MOVE_GUARDSHIPS);
    EXPECT_EQ(nullptr, team->curMove) << "none found: the last move stays queued";
    EXPECT_EQ(1u, team->moves.count);
}

TEST_F(AiTeams, ARemovedShipLeavesTeamsPoolsAndAnotherPlayersKnownEnemies)
{
    AIPlayer* other = static_cast<AIPlayer*>(aiplayerNew(&universe.players[0], AI_INT));
    universe.players[0].aiPlayer = other;
    AITeam* team = aitNewTeam(ATTACK_TEAM);
    aitInsertShip(team, ship(12));
    selBufferAppend(&computer->pool, ship(12));
    selBufferAppend(&other->enemyShips[LightInterceptor], ship(12));
    selBufferAppend(&other->primaryEnemyShips[LightInterceptor], ship(12));
    // One call has to clean up for both players: the team and pool of the ship's owner, and the
    // enemy lists of player 0. The ship was put in team and pool at once so that both removals
    // show.
    aiplayerForgetDeadShip(ship(12));
    EXPECT_FALSE(selListHasShip(team->shipList.list, ship(12)));
    EXPECT_FALSE(selListHasShip(computer->pool.list, ship(12)));
    EXPECT_EQ(0, other->enemyShips[LightInterceptor].list->numShips);
    EXPECT_EQ(0, other->primaryEnemyShips[LightInterceptor].list->numShips);
    EXPECT_EQ(computer, aiCurrentPlayer) << "the current player is kept";
    // The fixture deletes only player 1's computer player, so this one is unhooked and deleted
    // here.
    universe.players[0].aiPlayer = nullptr;
    aiplayerDelete(other);
    aiCurrentPlayer = computer;
}

TEST_F(AiTeams, TeamAndMoveChunksKeepTheirLayoutAndRefuseWhatCannotBe)
{
    AITeam* team = aitNewTeam(SCRIPT_TEAM);
    std::strcpy(team->teamName, "Raiders");
    team->tactics = 2;
    team->formation = 4;
    team->supportLostCB = aitDropSupportTeam;
    uint8_t chunk[AIT_CHUNK_BYTES];
    aitTeamChunkEncode(team, 1, 0, -1, -1, chunk);
    // The offsets are checked as literal numbers because a round trip alone would still pass if
    // encoder and decoder moved a field together.
    EXPECT_EQ(3u, lebytesU32(chunk));
    EXPECT_EQ(1u, lebytesU32(chunk + 20));
    EXPECT_EQ(4, chunk[40]);
    EXPECT_EQ(2u, lebytesU32(chunk + 72));
    EXPECT_EQ(0xFFFFFFFFu, lebytesU32(chunk + 68));
    EXPECT_STREQ("Raiders", reinterpret_cast<const char*>(chunk + 84));
    EXPECT_EQ(0xFFFFFFFFu, lebytesU32(chunk + 228)) << "no watch";
    EXPECT_EQ(2u, lebytesU32(chunk + 244));
    EXPECT_EQ(4u, lebytesU32(chunk + 248));
    AitTeamChunkIndices indices{};
    AITeam* back = aitTeamChunkDecode(chunk, sizeof chunk, &indices);
    ASSERT_NE(nullptr, back);
    EXPECT_STREQ("Raiders", back->teamName);
    EXPECT_EQ(aitDropSupportTeam, back->supportLostCB);
    EXPECT_EQ(1, indices.owner);
    // The decoded team is released by hand, its ship list before the struct that holds it.
    selBufferFree(&back->shipList);
    memRelease(back);
    struct Bad {
        const char* what;
        size_t offset;
        uint32_t value;
    };
    // Each case changes one field of a chunk that decodes, so a refusal can only come from that
    // field. Type, skill and callback are each one past the value stored above: 4 after 3, 5 after
    // 4, 3 after 2.
    for (const Bad& bad : {Bad{"team type", 0, 4}, Bad{"skill", 40, 5}, Bad{"support callback", 72, 3},
                           Bad{"watch", 228, 7}}) {
        uint8_t broken[AIT_CHUNK_BYTES];
        std::memcpy(broken, chunk, sizeof broken);
        // The skill is a single byte; a 32-bit write would also change the three bytes after it.
        if (bad.offset == 40) {
            broken[40] = uint8_t(bad.value);
        } else {
            lebytesPutU32(broken + bad.offset, bad.value);
        }
        EXPECT_EQ(nullptr, aitTeamChunkDecode(broken, sizeof broken, &indices)) << bad.what;
    }
    EXPECT_EQ(nullptr, aitTeamChunkDecode(chunk, sizeof chunk - 1, &indices));

    AITeam* guard = aitNewTeam(DEFENSE_TEAM);
    AITeamMove* m = aimAddGuardShipsMove(guard, selListOfOne(ship(3)), 1, 0);
    m->formation = 2;
    m->tactics = 0;
    m->started = 1;
    uint8_t moveChunk[AIM_CHUNK_BYTES];
    aimMoveChunkEncode(guard, m, shipMark, moveChunk);
    EXPECT_EQ(1u, lebytesU32(moveChunk + 16));
    EXPECT_EQ(1u, lebytesU32(moveChunk + 20)) << "a target list follows";
    EXPECT_EQ(1, moveChunk[248]);
    EXPECT_EQ(1, moveChunk[249]);
    EXPECT_EQ(0, moveChunk[250]);
    EXPECT_EQ(2u, lebytesU32(moveChunk + 252));
    AimMoveFollows follows{};
    AITeamMove* loaded = aimMoveChunkDecode(moveChunk, sizeof moveChunk, noShip, &follows);
    ASSERT_NE(nullptr, loaded);
    EXPECT_TRUE(follows.targets);
    EXPECT_EQ(1, loaded->started);
    // Function addresses mean nothing in a saved chunk, so the decoder has to supply the process
    // and close functions again.
    EXPECT_EQ(aimProcessGuardShips, loaded->processFn);
    EXPECT_EQ(aimCommonClose, loaded->closeFn);
    aimFree(loaded);
    // The same chunk has just decoded, so the changed type is the sole reason for the refusal.
    lebytesPutU32(moveChunk + 16, AIM_MOVE_TYPES);
    EXPECT_EQ(nullptr, aimMoveChunkDecode(moveChunk, sizeof moveChunk, noShip, &follows)) << "unknown move type";
}

} // namespace
