// Player elimination: who is out when a ship dies, what elimination does to
// the fleet, the game-over test and the winner banner.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "ai/stat.h"
#include "core/lang.h"
#include "core/maingame.h"
#include "core/tweakfiles.h"
#include "net/netglue.h"
#include "script/sp.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_universe.h"
#include "universe/univ.h"
#include "universe/univelim.h"

namespace {

// Adds what elimination reads to the base fixture's universe: language strings, player names and
// counted ships. The base is set up first and torn down last, so the universe exists throughout
// this class's own steps.
class Elimination : public TestUniverseFixture {
protected:
    void SetUp() override
    {
        TestUniverseFixture::SetUp();
        ASSERT_EQ(1, langStringsLoad(0));
        // Tests overwrite this global option word, so it is saved here and put back in TearDown.
        keptFlag = gameDescription.flag;
        for (int index = 0; index < 2; ++index) {
            // A nonzero count keeps a skirmish player in the game after losing the mothership;
            // tests that want the player out set it to 0.
            universe.players[index].capTotal = 9;
            std::snprintf(playerNameTable[index], MAIN_PLAYER_NAME_BYTES, "%s", index == 0 ? "Ana" : "Bo");
        }
        // The third player gets only a name here; tests that need three players raise numPlayers
        // themselves and lower it again.
        std::snprintf(playerNameTable[2], MAIN_PLAYER_NAME_BYTES, "Cy");
        // Zero stands for a game that is not over, which several tests compare against.
        universe.gameOverAnnounceTime = universe.gameOverTime = 0.0f;
    }
    void TearDown() override
    {
        gameDescription.flag = keptFlag;
        singlePlayerGame = 0;
        std::memset(playerNameTable, 0, sizeof playerNameTable);
        langStringsFree();
        TestUniverseFixture::TearDown();
    }
    uint16_t keptFlag = 0;
    // Must be declared before the environment override, whose initialiser reads its path. Members
    // are destroyed in reverse order, so the folder also outlasts the override.
    TempFolder folder;
    ScopedEnv state{"XDG_STATE_HOME", folder.path()};
};

} // namespace

TEST_F(Elimination, InSinglePlayerOnlyPlayerZerosMothershipEndsTheGame)
{
    singlePlayerGame = 1;
    // Losing this mothership clears the player's pointer but neither eliminates the player nor
    // starts the end-of-game timers.
    univMothershipLost(contents.motherships[1]);
    EXPECT_EQ(0, universe.players[1].state);
    EXPECT_EQ(nullptr, universe.players[1].mothership);
    EXPECT_EQ(0.0f, universe.gameOverTime);
    univMothershipLost(contents.motherships[0]);
    EXPECT_EQ(1, universe.players[0].state);
    EXPECT_EQ(universe.time + WAIT_TIME_TO_QUIT, universe.gameOverTime);
    EXPECT_EQ(universe.time + WAIT_TIME_TO_WIN, universe.gameOverAnnounceTime);
}

TEST_F(Elimination, ASkirmishPlayerWithoutAMothershipPlaysOnUnlessTheOptionSaysOtherwise)
{
    struct Case {
        const char* name;
        uint16_t flag;
        int32_t capTotal;
        int32_t out;
    };
    const Case cases[] = {
        {"counted ships left", 0, 9, 0},
        {"no counted ship left", 0, 0, 1},
        {"last-mothership option", 0x2, 9, 1},
    };
    // A call clears the mothership and may set the state, so each round restores both before
    // applying its own count and option.
    for (const Case& c : cases) {
        universe.players[0].state = 0;
        universe.players[0].mothership = contents.motherships[0];
        universe.players[0].capTotal = c.capTotal;
        gameDescription.flag = c.flag;
        univMothershipLost(contents.motherships[0]);
        EXPECT_EQ(c.out, universe.players[0].state) << c.name;
        EXPECT_EQ(nullptr, universe.players[0].mothership) << c.name;
    }
    // Another ship's death takes out a player without counted ships only.
    universe.players[1].capTotal = 0;
    // Ships are stored player by player, so this offset reaches into player 1's fleet.
    univMothershipLost(contents.ships[TEST_SHIPS_PER_PLAYER + 3]);
    EXPECT_EQ(1, universe.players[1].state);
}

TEST_F(Elimination, TheFleetIsLockedAndDiesFiveToTenSecondsLater)
{
    univEliminatePlayer(1, ELIM_DEFEATED);
    EXPECT_EQ(1, universe.players[1].state);
    EXPECT_EQ(2, universe.players[1].outMark);
    EXPECT_EQ(universe.time, universe.stats[1].timeEliminated);
    // Walks both fleets in step: the same index gives player 1's doomed ship and player 0's
    // untouched one. Death times fall in a half-open range, so with time at 20 they would lie from
    // 25 up to, but not including, 30.
    for (int index = 0; index < TEST_SHIPS_PER_PLAYER; ++index) {
        const Ship* ship = contents.ships[TEST_SHIPS_PER_PLAYER + index];
        EXPECT_NE(0u, ship->flags & SOF_Disabled) << index;
        EXPECT_EQ(0u, ship->flags & SOF_Selectable) << index;
        EXPECT_GE(ship->deathTime, universe.time + 5.0f) << index;
        EXPECT_LT(ship->deathTime, universe.time + 10.0f) << index;
        const Ship* own = contents.ships[index];
        EXPECT_EQ(0u, own->flags & SOF_Disabled) << index;
    }
    EXPECT_NE(0.0f, contents.ships[TEST_SHIPS_PER_PLAYER + 3]->rotationSpeed.x) << "crazy spin";
    // Elimination also writes a statistics report named after the player, and the redirected state
    // folder keeps it inside the temporary directory. The check does not abort on failure, hence
    // the null test before closing.
    std::FILE* report = std::fopen((folder.path() + "/ostravine/Bo_Stats.txt").c_str(), "r");
    EXPECT_NE(nullptr, report);
    if (report != nullptr) {
        std::fclose(report);
    }
}

TEST_F(Elimination, EliminatingTwiceOrTheSparePlayerDoesNothing)
{
    univEliminatePlayer(1, ELIM_DEFEATED);
    const float first = contents.ships[TEST_SHIPS_PER_PLAYER + 1]->deathTime;
    // A second elimination that ran would set new death times and replace the recorded cause; both
    // must keep their first values.
    univEliminatePlayer(1, ELIM_CAPTURED);
    EXPECT_EQ(first, contents.ships[TEST_SHIPS_PER_PLAYER + 1]->deathTime);
    EXPECT_EQ(ELIM_DEFEATED, universe.stats[1].eliminationCause);
    // Set to 0 beforehand so that a state still at 0 afterwards shows the call was ignored.
    universe.players[8].state = 0;
    univEliminatePlayer(8, ELIM_DEFEATED);
    EXPECT_EQ(0, universe.players[8].state);
    statsGathering = 1;
    univEliminatePlayer(0, ELIM_DEFEATED);
    EXPECT_EQ(0, universe.players[0].state) << "nobody is out while fight statistics are gathered";
    // TearDown does not reset this global, so the test has to do it.
    statsGathering = 0;
}

TEST_F(Elimination, AlliedVictoryLooksOnlyAtTheFirstPlayersAllies)
{
    universe.numPlayers = 3;
    universe.players[2].state = 0;
    gameDescription.flag = 0x800;
    // Player 0 allies 1 and 2; those two are not allied with each other.
    universe.players[0].allies = 0x6;
    // allies is a bit mask with one bit per player number: 0x6 names players 1 and 2, and 0x1
    // names player 0.
    universe.players[1].allies = 0x1;
    universe.players[2].allies = 0x1;
    univTestForWinner();
    EXPECT_NE(0.0f, universe.gameOverTime) << "counted as all allied";
    universe.gameOverTime = 0.0f;
    // Player 2 is still in the game but no longer in player 0's mask, so the same test must leave
    // the timer at zero.
    universe.players[0].allies = 0x2;
    univTestForWinner();
    EXPECT_EQ(0.0f, universe.gameOverTime);
    universe.numPlayers = 2;
}

TEST_F(Elimination, TheBannerNamesTheWinners)
{
    universe.numPlayers = 3;
    struct Case {
        const char* name;
        int32_t states[3];
        int32_t causes[3];
        const char* text;
    };
    // State 0 marks a winner and cause -1 a player who dropped out. The drop-out text needs every
    // loser to have dropped; in the last case one was beaten, so the winner is named instead. The
    // odd spacing in the texts is compared exactly.
    const Case cases[] = {
        {"one winner", {0, 1, 1}, {0, 0, 0}, "Ana  is victorious"},
        {"two winners", {0, 1, 0}, {0, 0, 0}, "Ana and Cy  are victorious"},
        {"three winners", {0, 0, 0}, {0, 0, 0}, "Ana , Bo and Cy  are victorious"},
        {"all dead", {1, 1, 1}, {0, 0, 0}, "Every player has been eliminated"},
        {"all others dropped", {0, 1, 1}, {0, -1, -1}, "Every other player has dropped out"},
        {"one dropped, one beaten", {0, 1, 1}, {0, -1, 0}, "Ana  is victorious"},
    };
    for (const Case& c : cases) {
        for (int index = 0; index < 3; ++index) {
            universe.players[index].state = c.states[index];
            universe.stats[index].eliminationCause = c.causes[index];
        }
        univGameOverBanner();
        EXPECT_STREQ(c.text, univGameOverText) << c.name;
    }
    universe.numPlayers = 2;
}
