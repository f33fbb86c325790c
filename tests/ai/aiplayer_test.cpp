// Computer players: feature words, the frame table, cinematics, targets at
// game start and after an elimination, the stream's stir.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <vector>

#include "../support/stream_draws.h"
#include "../support/test_universe.h"
#include "ai/aiplayer.h"
#include "ai/aiplayersave.h"
#include "ai/aiteam.h"
#include "core/lebytes.h"
#include "ai/aivar.h"
#include "core/calllog.h"
#include "core/maingame.h"
#include "core/rng.h"
#include "net/net.h"
#include "net/netglue.h"
#include "script/nis.h"
#include "script/sp.h"
#include "universe/univ.h"

namespace {

// Computer players are built on the shared test universe and driven through the global state the
// game itself uses: the frame number, the game flags, aiTargets and the computer player's random
// stream. A test calls computer() for each player it needs, sets the flags, runs a step or a game
// start, and reads the records back. TearDown detaches and deletes those players first, then
// resets the flags, then lets the base fixture take the universe down.
class AiPlayers : public TestUniverseFixture {
protected:
    // Filled by computer() alone. Records that come from aiplayerBeginGame or aiplayerChunkDecode
    // are not listed here, so a test has to end that game or delete that record itself.
    std::vector<AIPlayer*> made;
    // Copied while the fixture object is constructed, before SetUp clears the flag, so TearDown
    // restores the description as it stood before the test.
    GameDescription savedDescription = gameDescription;
    void SetUp() override
    {
        TestUniverseFixture::SetUp();
        gameDescription.flag = 0; // no hyperspace in this skirmish
        aiCurrentPlayer = nullptr;
        // A bigotry of 0 can never be greater than a draw modulo 101, so by default no computer
        // player sides against the humans.
        for (uint32_t& bigotry : aiplayerBigotry) {
            bigotry = 0;
        }
    }
    void TearDown() override
    {
        for (AIPlayer* aiPlayer : made) {
            // The player record drops its pointer before the computer player is deleted; otherwise
            // universe.players would still hold the old address when aiplayerEndGame runs below.
            aiPlayer->player->aiPlayer = nullptr;
            aiplayerDelete(aiPlayer);
        }
        mainGameRunning = 0;
        nisIsPlaying = 0;
        singlePlayerGame = 0;
        netMultiplayerGame = 0;
        aiplayerEndGame();
        gameDescription = savedDescription;
        TestUniverseFixture::TearDown();
    }
    // Makes a computer player of the given level for one player slot and keeps ownership in the
    // fixture. The index must lie within universe.players. The player count grows to index + 1
    // when needed, so computer(3, level) in a game of two raises it to 4 and brings slot 2 into
    // the count as well.
    AIPlayer* computer(int32_t index, int32_t level)
    {
        if (universe.numPlayers <= index) {
            universe.numPlayers = uint16_t(index + 1);
        }
        PlayerRecord* player = &universe.players[index];
        player->index = uint16_t(index);
        // State 0 means in the game; the stepping test sets 1 to take a player out.
        player->state = 0;
        auto* aiPlayer = static_cast<AIPlayer*>(aiplayerNew(player, level));
        // aiplayerNew has already filled the link from computer player to player, which TearDown
        // relies on; this sets the link in the other direction.
        player->aiPlayer = aiPlayer;
        made.push_back(aiPlayer);
        return aiPlayer;
    }
};

TEST_F(AiPlayers, FeatureWordsFollowTheLevel)
{
    struct Case {
        int32_t level;
        uint32_t word0;
        uint32_t word2;
    };
    int32_t index = 1;
    // The index advances with each case, so the three levels occupy players 1 to 3 and slot 4
    // stays free for the single-player check.
    for (const Case c : {Case{AI_BEG, 0x4, 0x0}, Case{AI_INT, 0x1C04, 0x131}, Case{AI_ADV, 0x1F1F, 0x377}}) {
        const AIPlayer* aiPlayer = computer(index++, c.level);
        EXPECT_EQ(c.word0, aiPlayer->features[0]) << c.level;
        EXPECT_EQ(c.word2, aiPlayer->features[2]) << c.level;
        // The update rate table is indexed by the level itself.
        EXPECT_EQ(aiplayerUpdateRate[c.level], aiPlayer->updateMask);
        EXPECT_EQ(1, aiPlayer->firstStep);
        EXPECT_EQ(universe.players[aiPlayer->player->index].mothership, aiPlayer->mainBuilder);
    }
    // Set before the player is made, because the feature word is fixed at creation. The beginner's
    // word changes from 0x4 to 0x1000004, which is the one added bit 0x1000000.
    singlePlayerGame = 1;
    EXPECT_EQ(0x1000004u, computer(4, AI_BEG)->features[0]) << "a single-player game saves a share of its income";
}

TEST_F(AiPlayers, PlayersStepOnTheFramesOfTheirMaskAndIndex)
{
    AIPlayer* beginner = computer(1, AI_BEG);
    AIPlayer* advanced = computer(3, AI_ADV);
    mainGameRunning = 1;
    std::vector<uint32_t> beginnerFrames, advancedFrames;
    // A beginner steps once in 64 frames and an advanced player once in 16, each on the frame
    // whose remainder equals its player index. 140 frames are enough for the beginner's turns at
    // 1, 65 and 129; its next would be 193.
    for (uint32_t frame = 0; frame < 140; frame++) {
        universe.frame = frame;
        // Both counts are sampled before the call, so a difference afterwards means that the
        // player stepped on this very frame.
        const int32_t b = beginner->stepCount, a = advanced->stepCount;
        aiplayerStepAll();
        if (beginner->stepCount != b) {
            beginnerFrames.push_back(frame);
        }
        if (advanced->stepCount != a) {
            advancedFrames.push_back(frame);
        }
    }
    EXPECT_EQ((std::vector<uint32_t>{1, 65, 129}), beginnerFrames);
    // Guards the begin() + 3 below, which would run past the end of a shorter vector.
    ASSERT_GE(advancedFrames.size(), 3u);
    EXPECT_EQ((std::vector<uint32_t>{3, 19, 35}), std::vector<uint32_t>(advancedFrames.begin(), advancedFrames.begin() + 3));
    EXPECT_EQ(0, beginner->firstStep);
    EXPECT_EQ(nullptr, aiCurrentPlayer) << "cleared after a skirmish step";

    // A player out of the game is not stepped.
    universe.players[3].state = 1;
    // Frame 51 is 3 + 3 x 16, a turn of player 3, so an unchanged count can only come from its
    // state.
    universe.frame = 51;
    const int32_t steps = advanced->stepCount;
    aiplayerStepAll();
    EXPECT_EQ(steps, advanced->stepCount);
}

TEST_F(AiPlayers, DuringACinematicTheManagersRestWhileTheScriptTickRuns)
{
    AIPlayer* scripted = computer(1, AI_ADV);
    mainGameRunning = 1;
    singlePlayerGame = 1;
    nisIsPlaying = 1;
    callLogClear();
    // Frame 1 is a turn of player 1. That stepCount stays 0 and firstStep stays 1 shows that the
    // cinematic holds the step back without using up the first one.
    universe.frame = 1;
    aiplayerStepAll();
    EXPECT_EQ(0, scripted->stepCount);
    EXPECT_EQ(1, scripted->firstStep);
    universe.frame = 16;
    aiplayerStepAll();
    // A search result below the number of entries means the call was logged; the log was cleared
    // above, so the entry comes from these steps.
    EXPECT_LT(callLogFind("qivTick"), callLogCount()) << "the script tick ran on its frame";
    EXPECT_EQ(scripted, aiCurrentPlayer) << "single player keeps player 1's computer player";
    nisIsPlaying = 0;
    // Frame 17 is 1 + 16, the next turn of player 1. The count becomes 1, so the turn passed over
    // during the cinematic is not made up.
    universe.frame = 17;
    aiplayerStepAll();
    EXPECT_EQ(1, scripted->stepCount);
}

TEST_F(AiPlayers, TargetsAtGameStart)
{
    // No computer players: only players 0 and 1 face each other.
    for (int8_t& target : aiTargets) {
        // 5 is a marker no result here produces, so slots that the game start writes can be told
        // from those it leaves alone.
        target = 5;
    }
    // The arguments are the number of players, of humans and of computer players.
    aiplayerBeginGame(2, 2, 0);
    EXPECT_EQ(1, aiTargets[0]);
    EXPECT_EQ(0, aiTargets[1]);
    EXPECT_EQ(5, aiTargets[2]) << "left as it was";
    aiplayerEndGame();

    // One human and one computer player: the human, whatever the bigotry.
    for (uint32_t bigotry : {0u, 10u, 100u}) {
        // Bigotry is indexed by computer player and not by player: with one human, player 1 uses
        // slot 0.
        aiplayerBigotry[0] = bigotry;
        aiplayerBeginGame(2, 1, 1);
        EXPECT_EQ(0, aiTargets[1]) << bigotry;
        EXPECT_EQ(-1, aiTargets[0]) << "humans keep none";
        aiplayerEndGame();
    }

    // Free players target distinct players, never themselves; those that
    // side against the humans target a human.
    for (int round = 0; round < 30; round++) {
        // Resetting the stream and discarding as many draws as the round number gives each round
        // its own starting point, yet the same one on each run.
        rngStreamReset(RNG_COMPUTER_PLAYER_STREAM);
        for (int i = 0; i < round; i++) {
            rngNext(RNG_COMPUTER_PLAYER_STREAM);
        }
        aiplayerFixedSeedUse = 0;
        for (uint32_t& bigotry : aiplayerBigotry) {
            // Even rounds have no siding at all. In odd rounds a player sides when its draw modulo
            // 101 is 0 to 59.
            bigotry = round % 2 == 0 ? 0 : 60;
        }
        // Taken once the stream is in position and before the targets are drawn, so that peek
        // shows the values aiplayerTargetsInit is about to use.
        StreamDraws draws(RNG_COMPUTER_PLAYER_STREAM);
        universe.numPlayers = 6;
        aiplayerTargetsInit(6, 2, 4);
        std::set<int> freeTargets;
        for (int k = 2; k < 6; k++) {
            const int target = aiTargets[k];
            ASSERT_GE(target, 0) << "round " << round;
            EXPECT_NE(k, target);
            // The first draws, one per computer player in player order, decide the siding. With
            // bigotry 60 a draw of 160 leaves 59 and the player sides; a draw of 161 leaves 60 and
            // it stays free.
            const bool sided = aiplayerBigotry[k - 2] > draws.peek(k - 2) % 101;
            if (sided) {
                EXPECT_LT(target, 2) << "a human";
            } else {
                // insert reports false for a value already in the set, so two free players with
                // the same target fail here. Sided players are kept out of the set because several
                // may hunt the same human.
                EXPECT_TRUE(freeTargets.insert(target).second) << "round " << round;
            }
        }
    }
}

TEST_F(AiPlayers, AfterAnEliminationNobodyLosesItsTarget)
{
    // Player 0 is human; 1 hunts 0, 2 hunts 3, 3 hunts 2: when 0 is out,
    // every other player already has a hunter.
    AIPlayer* one = computer(1, AI_ADV);
    AIPlayer* two = computer(2, AI_ADV);
    AIPlayer* three = computer(3, AI_ADV);
    // The position is the hunter and the value is the hunted player; -1 means no target.
    const int8_t targets[8] = {-1, 0, 3, 2, -1, -1, -1, -1};
    for (int32_t seed = 0; seed < 20; seed++) {
        // The previous pass rewrote the targets and the enemy pointer, so the starting position is
        // set up again for each seed.
        std::copy(targets, targets + 8, aiTargets);
        universe.players[0].state = 1;
        one->enemy = &universe.players[0];
        rngStreamReset(RNG_COMPUTER_PLAYER_STREAM);
        for (int32_t i = 0; i < seed; i++) {
            rngNext(RNG_COMPUTER_PLAYER_STREAM);
        }
        aiplayerPlayerEliminated(&universe.players[0]);
        for (int k = 1; k <= 3; k++) {
            const int target = aiTargets[k];
            // Demanding at least 1 rules out both -1 and the eliminated player 0. Player 1 cannot
            // take itself, the one player nobody hunts, so it has to share 2 or 3 with that
            // player's present hunter.
            ASSERT_GE(target, 1) << "seed " << seed << " player " << k;
            EXPECT_NE(k, target);
            // The target is held twice, as an index in aiTargets and as the enemy pointer, and the
            // two must agree.
            EXPECT_EQ(&universe.players[target], aiplayerFromIndex(k)->enemy);
            EXPECT_EQ(1, aiplayerFromIndex(k)->reconsiderAlliances);
        }
        EXPECT_NE(&universe.players[0], one->enemy) << "a new enemy at once";
    }
    (void)two;
    (void)three;
}

TEST_F(AiPlayers, TheStreamIsStirredByTheGameInANetworkGameAndByTheClockAlone)
{
    netMultiplayerGame = 1;
    // The stream is reset before each of the two starts, so any difference between the states
    // could come only from what aiplayerBeginGame stirs in.
    rngStreamReset(RNG_COMPUTER_PLAYER_STREAM);
    aiplayerBeginGame(2, 1, 1);
    RandomStream first{}, second{};
    rngStateGet(RNG_COMPUTER_PLAYER_STREAM, &first.x, &first.y, &first.z, &first.borrow, &first.lcg);
    aiplayerEndGame();
    rngStreamReset(RNG_COMPUTER_PLAYER_STREAM);
    aiplayerBeginGame(2, 1, 1);
    rngStateGet(RNG_COMPUTER_PLAYER_STREAM, &second.x, &second.y, &second.z, &second.borrow, &second.lcg);
    EXPECT_EQ(first.x, second.x) << "the same game gives every machine the same stream";
    EXPECT_EQ(first.lcg, second.lcg);
    aiplayerEndGame();
    aiplayerFixedSeedUse = 1;
    // One draw moves the stream away from its start; without a reset inside aiplayerBeginGame the
    // states compared below would differ.
    rngNext(RNG_COMPUTER_PLAYER_STREAM);
    aiplayerBeginGame(2, 1, 1);
    RandomStream fixed{};
    rngStateGet(RNG_COMPUTER_PLAYER_STREAM, &fixed.x, &fixed.y, &fixed.z, &fixed.borrow, &fixed.lcg);
    // Rebuilds the expected state by hand: a reset stream followed by the two draws that a start
    // with one computer player makes.
    rngStreamReset(RNG_COMPUTER_PLAYER_STREAM);
    rngNext(RNG_COMPUTER_PLAYER_STREAM); // the computer player is free
    rngNext(RNG_COMPUTER_PLAYER_STREAM); // and draws its target
    RandomStream expected{};
    rngStateGet(RNG_COMPUTER_PLAYER_STREAM, &expected.x, &expected.y, &expected.z, &expected.borrow, &expected.lcg);
    EXPECT_EQ(expected.x, fixed.x) << "the fixed seed resets the stream";
    // Cleared here because this fixture's TearDown does not touch it, and the setting would carry
    // over into later tests.
    aiplayerFixedSeedUse = 0;
    EXPECT_NE(nullptr, aivarRenderMainScreen());
}

} // namespace

namespace {

// The test's object table: ship i of the universe's list is index i.
int32_t shipIndexOf(const Ship* ship)
{
    int32_t index = 0;
    for (ListNode* node = universe.ships.head; node != nullptr; node = node->next, index++) {
        if (node->object == ship) {
            return index;
        }
    }
    // A ship outside the list is encoded as -1, which shipOfIndex accepts as "no ship".
    return -1;
}

// Inverse of shipIndexOf, used as the decoder's lookup. An index of -1 succeeds with a null ship;
// any other index outside the list returns false, also with a null ship, so the caller can tell
// "none" from "invalid".
bool shipOfIndex(int32_t index, Ship** ship)
{
    *ship = nullptr;
    if (index == -1) {
        return true;
    }
    int32_t at = 0;
    for (ListNode* node = universe.ships.head; node != nullptr; node = node->next, at++) {
        if (at == index) {
            *ship = static_cast<Ship*>(node->object);
            return true;
        }
    }
    return false;
}

TEST_F(AiPlayers, TheRecordChunkKeepsItsLayoutAndRefusesWhatCannotBe)
{
    AIPlayer* aiPlayer = computer(1, AI_INT);
    aiPlayer->enemy = &universe.players[0];
    // The builder is contents.ships[9] and its field is expected to read 9, so that vector and the
    // universe's ship list must have the same order.
    aiPlayer->resourceRequest = {{}, ResourceCollector, 2, 1, contents.ships[9]};
    aiPlayer->ruSavingRate = 0.08f;
    aiPlayer->scriptPending[LightInterceptor] = 3;
    AITeam* team = aitNewTeam(ATTACK_TEAM);
    AITeam* other = aitNewTeam(DEFENSE_TEAM);
    aiPlayer->attackTeams[0] = team;
    aiPlayer->numAttackTeams = 1;
    aiPlayer->defenseTeams[0] = other;
    aiPlayer->numDefenseTeams = 1;
    uint8_t chunk[AIPLAYER_CHUNK_BYTES];
    aiplayerChunkEncode(aiPlayer, shipIndexOf, chunk);
    struct Field {
        size_t offset;
        uint32_t value;
    };
    // Offsets are byte positions in the chunk, so a field that moves breaks this table. Teams are
    // stored as positions in the player's team list: the attack team is 0 at offset 1460, and the
    // unused slot after it at 1464 holds -1, read here as 0xFFFFFFFF.
    for (const Field f : {Field{0, 1}, Field{4, AI_INT}, Field{8, 0x1C04}, Field{16, 0x131}, Field{20, 31},
                          Field{32, 0}, Field{1008, 9}, Field{1012, 9}, Field{1048, ResourceCollector}, Field{1052, 2},
                          Field{1060, 9}, Field{1324, 1}, Field{1328, 1}, Field{1460, 0}, Field{1464, 0xFFFFFFFF},
                          Field{1556, 1}, Field{1744, 1}, Field{1740, 1}, Field{1796, 64}, Field{1800, 2}}) {
        EXPECT_EQ(f.value, lebytesU32(chunk + f.offset)) << "offset " << f.offset;
    }
    // Pending counts take one byte per ship type, with the type as the index.
    EXPECT_EQ(3, chunk[1254 + LightInterceptor]);
    EXPECT_FLOAT_EQ(0.08f, lebytesF32(chunk + 1336));

    // Decoding cannot produce team pointers because the teams are not part of this chunk. It
    // leaves their positions here, and aiplayerChunkTeamsFix turns them into pointers once the
    // record has its team list.
    AiplayerChunkTeams places{};
    AIPlayer* back = aiplayerChunkDecode(chunk, sizeof chunk, shipOfIndex, &places);
    ASSERT_NE(nullptr, back);
    EXPECT_EQ(&universe.players[1], back->player);
    EXPECT_EQ(&universe.players[0], back->enemy);
    EXPECT_EQ(contents.ships[9], back->resourceRequest.builder) << "the request keeps a valid builder";
    EXPECT_EQ(2, places.count);
    EXPECT_EQ(1, places.defense[0]);
    // The list is borrowed from the original player just for the fix-up.
    back->teams = aiPlayer->teams;
    back->numTeams = aiPlayer->numTeams;
    EXPECT_TRUE(aiplayerChunkTeamsFix(back, places));
    EXPECT_EQ(other, back->defenseTeams[0]);
    // With two teams the valid positions are 0 and 1, so 2 is the first one outside.
    places.attack[3] = 2;
    EXPECT_FALSE(aiplayerChunkTeamsFix(back, places)) << "a team outside the list";
    // The borrowed list is let go before the delete, so that deleting this record cannot touch
    // teams that still belong to aiPlayer.
    back->teams = nullptr;
    back->numTeams = 0;
    aiplayerDelete(back);
    aiCurrentPlayer = aiPlayer;

    struct Bad {
        const char* what;
        size_t offset;
        uint32_t value;
    };
    // Several values sit just past a limit, such as level 3 or 65 teams where the chunk has room
    // for 64. The builder 999 makes shipOfIndex return false, which the decoder has to turn into a
    // null result.
    for (const Bad bad : {Bad{"a player not in the game", 0, 9}, Bad{"an unknown enemy", 32, 7},
                          Bad{"a level above advanced", 4, 3}, Bad{"a builder the table lacks", 1060, 999},
                          Bad{"too many attack teams", 1556, 25}, Bad{"more teams than room", 1800, 65}}) {
        // Each case starts from a fresh copy, so one damaged word at a time is tested.
        uint8_t broken[AIPLAYER_CHUNK_BYTES];
        std::memcpy(broken, chunk, sizeof broken);
        lebytesPutU32(broken + bad.offset, bad.value);
        EXPECT_EQ(nullptr, aiplayerChunkDecode(broken, sizeof broken, shipOfIndex, &places)) << bad.what;
    }
    // The contents are intact here; the size alone, four bytes short, must be enough for a
    // refusal.
    EXPECT_EQ(nullptr, aiplayerChunkDecode(chunk, sizeof chunk - 4, shipOfIndex, &places));
}

} // namespace
