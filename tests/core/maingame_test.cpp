// Game begin and end on the sample skirmish level: a skirmish begun from the
// front end loads exactly the level's statics, creates its objects, gives the
// starting resources and technologies and draws one sync number; ships
// destroyed through the damage path take player 1 out, the winner banner and
// the game's end follow on the tick, every heap block of the game is freed,
// and a second game begins clean and reaches the same digest.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "ai/aiplayer.h"
#include "core/calllog.h"
#include "ingame/rm.h"
#include "core/debug.h"
#include "core/file.h"
#include "core/lang.h"
#include "core/maingame.h"
#include "core/mainoptions.h"
#include "core/mem.h"
#include "core/tweakfiles.h"
#include "net/net.h"
#include "net/netglue.h"
#include "tests/support/game_start.h"
#include "tests/support/universe_digest.h"
#include "orders/cmdentry.h"
#include "orders/sellist.h"
#include "universe/otherstatics.h"
#include "universe/savegame.h"
#include "universe/shipstatics.h"
#include "universe/univ.h"
#include "universe/univdamage.h"
#include "universe/univelim.h"
#include "universe/univtick.h"

namespace {

std::string debugText;

int heapBlocksInUse()
{
    MemHeapReport heap{};
    memHeapReportGet(0, &heap);
    int used = heap.usedBlocks;
    MemPoolReport pool{};
    for (int i = 0; memPoolReportGet(i, &pool); ++i) {
        used += pool.used;
    }
    return used;
}

class GameBegin : public ::testing::Test {
protected:
    void SetUp() override
    {
        DebugOutputs outputs;
        outputs.messageOut = [](int, const char* text) {
            debugText += text;
            std::fputs(text, stderr);
        };
        debugOutputsSet(outputs);
        debugText.clear();
        PlayerRace = 0;
    }
    void TearDown() override
    {
        debugOutputsSet(DebugOutputs{});
    }
    static int32_t shipsOf(int32_t player)
    {
        int32_t count = 0;
        for (ListNode* node = universe.ships.head; node != nullptr; node = node->next) {
            count += static_cast<Ship*>(node->object)->owner == &universe.players[player] ? 1 : 0;
        }
        return count;
    }
    GameStartEnvironment environment;
    OneComputerSkirmish settings;
};

size_t occurrences(const std::string& text, const std::string& what)
{
    size_t count = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
        ++count;
    }
    return count;
}

} // namespace

TEST_F(GameBegin, ASkirmishBeginsFromTheSampleLevel)
{
    callLogClear();
    StartNewGame(nullptr, nullptr);
    ASSERT_EQ(1, mainGameRunning);
    EXPECT_EQ(2, universe.numPlayers);
    EXPECT_EQ(1, mainComputerPlayers[1]);
    EXPECT_NE(0, univShipStatics(Mothership, R2)->loadFlags & STATICS_LOADED);
    EXPECT_EQ(0, univShipStatics(Probe, R1)->loadFlags & STATICS_NEEDED) << "exactly the level's statics";
    EXPECT_EQ(0, derelictStatics[2].loadFlags & STATICS_NEEDED) << "no crates without their option";
    EXPECT_EQ(12, shipsOf(0));
    EXPECT_EQ(12, shipsOf(1));
    EXPECT_EQ(1u, universe.derelicts.count);
    for (int32_t player = 0; player < 2; ++player) {
        EXPECT_EQ(resourceStartMedium, universe.players[player].resourceUnits);
    }
    EXPECT_EQ(resourceStartMedium, universe.startingResources);
    for (int32_t player = 0; player < 2; ++player) {
        EXPECT_EQ(RM_ALL_TECHNOLOGIES, universe.players[player].research.researched)
            << "research off: every player is granted everything";
    }
    EXPECT_EQ(0u, uint32_t(rmDepTables[RM_MPR1][ResourceCollector]) & RM_FORBIDDEN) << "collectors allowed";
    EXPECT_EQ(1u, occurrences(debugText, "\nSYNC NUMBER: "));
}

// The game start marks the game started (which the lobby's launch, the game
// view's input and the player menus read) from its start to its end, and an
// aborted load ends it unmarked too.
TEST_F(GameBegin, AGameIsMarkedStartedFromItsStartToItsEnd)
{
    ASSERT_EQ(0, netGameStarted);
    StartNewGame(nullptr, nullptr);
    ASSERT_EQ(1, mainGameRunning);
    EXPECT_EQ(1, netGameStarted);
    mainGameEnd();
    EXPECT_EQ(0, netGameStarted) << "the next game the lobby launches must start";

    mainLoadAborted = 1;
    StartNewGame(nullptr, nullptr);
    EXPECT_EQ(0, mainLoadAborted);
    EXPECT_EQ(0, netGameStarted) << "after the aborted load";
}

TEST_F(GameBegin, WithoutTheCollectorFlagCollectorsAreNotBuildable)
{
    callLogClear();
    StartNewGame(nullptr, nullptr);
    ASSERT_EQ(1, mainGameRunning);
    mainGameEnd();
    gameDescription.flag = 0;
    callLogClear();
    StartNewGame(nullptr, nullptr);
    ASSERT_EQ(1, mainGameRunning);
    EXPECT_EQ(10, shipsOf(0));
    for (int32_t table : {RM_MPR1, RM_MPR2}) {
        EXPECT_NE(0u, uint32_t(rmDepTables[table][ResourceCollector]) & RM_FORBIDDEN) << "collectors of R1 and R2";
    }
}

TEST_F(GameBegin, PlayerOneDestroyedEndsTheGameAndASecondGameStartsClean)
{
    // A first game loads the level's statics, which stay loaded for the next.
    StartNewGame(nullptr, nullptr);
    mainGameEnd();
    const int baseline = heapBlocksInUse();
    StartNewGame(nullptr, nullptr);
    ASSERT_EQ(1, mainGameRunning);
    for (int tick = 0; tick < 32; ++tick) {
        univTickUpdate(universe.step);
    }
    const std::string early = universeDigest();
    // Every ship of player 1 dies of a weapon of player 0.
    for (ListNode* node = universe.ships.head; node != nullptr; node = node->next) {
        auto* ship = static_cast<Ship*>(node->object);
        if (ship->owner == &universe.players[1]) {
            univInflictDamage(ship, ship->health + 1.0f, 0, DEATH_WeaponHit, 0);
        }
    }
    univGameOverText[0] = '\0';
    for (int tick = 0; tick < 16 * 60 && univGameOverText[0] == '\0'; ++tick) {
        univTickUpdate(universe.step);
    }
    EXPECT_EQ(1, universe.players[1].state);
    EXPECT_EQ(0, universe.players[0].state);
    EXPECT_GE(universe.stats[0].kills, 1);
    EXPECT_NE(std::string::npos, std::string(univGameOverText).find(langStrings[strPlayerHasVaz]));
    EXPECT_FLOAT_EQ(WAIT_TIME_TO_QUIT - WAIT_TIME_TO_WIN, universe.gameOverTime - universe.time);
    // The tick ends the game back to the menus at that time; without the front
    // end's screens loaded the main menu's screen is reported missing.
    for (int tick = 0; tick < 16 * 60 && mainGameRunning; ++tick) {
        univTickUpdate(universe.step);
    }
    EXPECT_EQ(0, mainGameRunning);
    EXPECT_NE(nullptr, std::strstr(debugLastError(), "\"Main_game_screen\" is not loaded")) << debugLastError();
    EXPECT_EQ(baseline, heapBlocksInUse()) << "every heap block of the game is freed";

    StartNewGame(nullptr, nullptr);
    ASSERT_EQ(1, mainGameRunning);
    for (int again = 0; again < 32; ++again) {
        univTickUpdate(universe.step);
    }
    const std::string again = universeDigest();
    EXPECT_TRUE(early == again) << universeDigestDifference(early, again);
}

TEST_F(GameBegin, ASavedSkirmishStartsAgainAndPlaysOnAsTheGameThatSavedIt)
{
    StartNewGame(nullptr, nullptr);
    ASSERT_EQ(1, mainGameRunning);
    ASSERT_NE(nullptr, universe.players[1].aiPlayer) << "player 1 is the computer's and plays on through the load";
    // The players' fleets fight: each ship of player 0 attacks player 1's
    // mothership, and the other way round.
    for (int32_t player = 0; player < 2; ++player) {
        SelectionList* own = selListAlloc(64);
        SelectionList* target = selListAlloc(1);
        for (ListNode* node = universe.ships.head; node != nullptr; node = node->next) {
            auto* ship = static_cast<Ship*>(node->object);
            if (ship->owner == &universe.players[player] && ship->shipType != Mothership && own->numShips < 64) {
                own->ship[own->numShips++] = ship;
            }
        }
        target->ship[target->numShips++] = universe.players[1 - player].mothership;
        cmdAttackShips(&universe.orders, own, target);
        memRelease(own);
        memRelease(target);
    }
    for (int tick = 0; tick < 200; ++tick) {
        univTickUpdate(universe.step);
    }
    while (universe.dyingShips.count + universe.dyingMissiles.count + universe.dyingResources.count +
               universe.dyingDerelicts.count != 0) {
        univTickUpdate(universe.step);
    }
    mkdir(OV_BINARY_DIR "/data/SavedGames", 0755);
    const std::string name = "SavedGames\\skirmish-" + std::to_string(getpid());
    ASSERT_EQ(1, sgWriteGameFile(name.c_str()));
    const std::string saved = universeDigest();
    std::vector<uint64_t> straight;
    for (int tick = 0; tick < 120; ++tick) {
        univTickUpdate(universe.step);
        straight.push_back(universeDigestHash());
    }
    mainGameEnd();
    mainSavedGameStart(name.c_str());
    fileRemove(name.c_str());
    ASSERT_EQ(1, mainGameRunning);
    EXPECT_EQ("", universeDigestDifference(saved, universeDigest()));
    for (int tick = 0; tick < 120; ++tick) {
        univTickUpdate(universe.step);
        ASSERT_EQ(straight[size_t(tick)], universeDigestHash()) << "tick " << tick + 1 << " after the load";
    }
    mainGameEnd();
}
