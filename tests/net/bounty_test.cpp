// Bounties: the players' levels from their shares of fleet value and
// resources, and the payments for kills.
#include <gtest/gtest.h>

#include "../support/test_universe.h"
#include "core/maingame.h"
#include "net/bounty.h"
#include "net/net.h"
#include "net/netglue.h"
#include "script/sp.h"
#include "universe/shipstatics.h"
#include "universe/univ.h"

namespace {

// Each test starts from the same tunables: sizes 50, 100 and 200, a fleet weight of 1 and a
// resource weight of 0.5, with 1000 resource units for player 0 against 3000 for player 1. The
// level tests call bountyFleetValues and compare its results with expectedLevel, which works the
// rule out again from bountyFleetValue and bountyCompute. The tunables are globals, so TearDown
// has to put them back for the tests that run afterwards.
class Bounty : public TestUniverseFixture {
protected:
    // These initialisers run when the fixture object is constructed, before SetUp writes over the
    // globals, so they hold the values from outside the test.
    const int32_t savedSizes[3] = {TW_BountySizes[0], TW_BountySizes[1], TW_BountySizes[2]};
    const float savedWorth = TW_Bounty_CurrentShipWorth, savedResources = TW_Bounty_ResourcesInPossesion;
    const uint8_t savedOption = gameDescription.bountySize;
    void SetUp() override
    {
        TestUniverseFixture::SetUp();
        TW_BountySizes[0] = 50;
        TW_BountySizes[1] = 100;
        TW_BountySizes[2] = 200;
        TW_Bounty_CurrentShipWorth = 1.0f;
        TW_Bounty_ResourcesInPossesion = 0.5f;
        gameDescription.bountySize = 1;
        universe.numPlayers = 2;
        universe.players[0].resourceUnits = 1000;
        universe.players[1].resourceUnits = 3000;
        // Has to come after the sizes are assigned: option 1 takes TW_BountySizes[1], so the pot
        // is built on 100.
        bountySetSize(1);
        // A network game of two human players.
        netMultiplayerGame = 1;
        netPlayerCount = 2;
    }
    void TearDown() override
    {
        for (int i = 0; i < 3; i++) {
            TW_BountySizes[i] = savedSizes[i];
        }
        TW_Bounty_CurrentShipWorth = savedWorth;
        TW_Bounty_ResourcesInPossesion = savedResources;
        gameDescription.bountySize = savedOption;
        singlePlayerGame = 0;
        netGameReset();
        TestUniverseFixture::TearDown();
    }
    static int32_t cost(const Ship* ship) { return static_cast<const ShipStatics*>(ship->statics)->buildCost; }
    // The levels as the rule gives them, from the module's own fleet values.
    // A computer player counts the human players' average resources.
    static int32_t expectedLevel(int32_t player, bool computerOne = false)
    {
        const int32_t f0 = bountyFleetValue(&universe.players[0]), f1 = bountyFleetValue(&universe.players[1]);
        const int32_t r0 = universe.players[0].resourceUnits;
        // With one human player the average is that player's own amount, so player 1 counts 1000
        // units here and its 3000 are ignored.
        const int32_t r1 = computerOne ? r0 : universe.players[1].resourceUnits;
        const float s0 = bountyCompute(f0, r0, f0 + f1, r0 + r1), s1 = bountyCompute(f1, r1, f0 + f1, r0 + r1);
        // The factor of two gives two equal players the bounty size each. With equal fleet values
        // the shares are 0.5 + 0.125 = 0.625 and 0.5 + 0.375 = 0.875, so a size of 100 gives 200 *
        // 0.625 / 1.5 = 83 and 200 * 0.875 / 1.5 = 116 after truncation. The sum of the shares
        // must not be zero.
        const float level = 2.0f * float(universe.bountySize) * (player == 0 ? s0 : s1) / (s0 + s1);
        return level >= 250.0f ? 250 : int32_t(level);
    }
    Ship* ship(int i) { return contents.ships[size_t(i)]; }
};

TEST_F(Bounty, TheSizeAndStartingLevelComeFromTheOption)
{
    struct Case {
        int32_t option, size;
        uint8_t start;
    };
    // A size above 255 shows the difference in width: the universe keeps 300, while the starting
    // level is one byte and keeps 300 - 256 = 44.
    TW_BountySizes[2] = 300;
    const Case cases[] = {{0, 50, 50}, {1, 100, 100}, {2, 300, 44}, {3, 0, 0}};
    for (const Case& c : cases) {
        bountySetSize(c.option);
        EXPECT_EQ(c.size, universe.bountySize) << c.option;
        EXPECT_EQ(c.start, bountyStartLevel(c.option)) << c.option;
    }
}

TEST_F(Bounty, ASharesWeighFleetValueAndResourcesAndAZeroTotalCountsNothing)
{
    // 0.75 from the fleet and 0.1 from the resources make 0.85. In the next checks a total of zero
    // drops its own term instead of dividing by it, and the other term still counts.
    EXPECT_FLOAT_EQ(1.0f * 30 / 40 + 0.5f / 100 * 20, bountyCompute(30, 20, 40, 100));
    EXPECT_FLOAT_EQ(0.5f / 100 * 20, bountyCompute(30, 20, 0, 100));
    EXPECT_FLOAT_EQ(1.0f * 30 / 40, bountyCompute(30, 20, 40, 0));
    EXPECT_FLOAT_EQ(0.0f, bountyCompute(0, 0, 0, 0));
}

TEST_F(Bounty, LevelsFollowTheSharesOfThePot)
{
    // Taken while the whole fleet is alive, because the last check subtracts the two lost ships
    // from it.
    const int32_t before = bountyFleetValue(&universe.players[0]);
    EXPECT_GT(before, 0);
    bountyFleetValues();
    EXPECT_EQ(expectedLevel(0), universe.players[0].bountyLevel);
    EXPECT_EQ(expectedLevel(1), universe.players[1].bountyLevel);
    EXPECT_GT(universe.players[1].bountyLevel, universe.players[0].bountyLevel) << "the richer player";

    // In a skirmish player 1 is a computer player: it counts player 0's units.
    netGameReset();
    bountyFleetValues();
    EXPECT_EQ(expectedLevel(0, true), universe.players[0].bountyLevel);
    EXPECT_EQ(expectedLevel(1, true), universe.players[1].bountyLevel);

    // Dying and salvaged ships are not worth anything.
    ship(3)->flags |= SOF_Dead;
    ship(4)->flags |= SOF_Salvaged;
    EXPECT_EQ(before - cost(ship(3)) - cost(ship(4)), bountyFleetValue(&universe.players[0]));
}

TEST_F(Bounty, AFleetOfDronesIsWorthNothingAndALevelStopsAt250)
{
    // The second block of the ship list belongs to player 1.
    for (int i = TEST_SHIPS_PER_PLAYER; i < 2 * TEST_SHIPS_PER_PLAYER; i++) {
        ship(i)->shipType = Drone;
    }
    EXPECT_EQ(0, bountyFleetValue(&universe.players[1]));
    bountyFleetValues();
    // With no fleet, only the resource share is left: 0.5 * 3000 / 4000 = 0.375 against 1.125 for
    // player 0, which gives 200 * 0.375 / 1.5 = 50.
    EXPECT_EQ(expectedLevel(1), universe.players[1].bountyLevel);
    EXPECT_GT(universe.players[1].bountyLevel, 0) << "from its resources alone";

    // All the fleet and all the resources: a level of 400 is kept at 250.
    universe.players[1].resourceUnits = 0;
    // Option 2 makes the size 200. Player 0 then holds the full share of 1.5 and player 1 holds 0,
    // so the uncapped level is 2 * 200 * 1.5 / 1.5 = 400.
    bountySetSize(2);
    bountyFleetValues();
    EXPECT_EQ(250, universe.players[0].bountyLevel);
    EXPECT_EQ(0, universe.players[1].bountyLevel);

    // Nothing anywhere: every level 0.
    TW_Bounty_CurrentShipWorth = 0.0f;
    TW_Bounty_ResourcesInPossesion = 0.0f;
    bountyFleetValues();
    EXPECT_EQ(0, universe.players[0].bountyLevel);
    EXPECT_EQ(0, universe.players[1].bountyLevel);
}

TEST_F(Bounty, AKillByAnotherPlayerPaysTheOwnersLevelOfTheShipsCost)
{
    universe.players[1].bountyLevel = 60;
    // The victim belongs to player 1, which makes killer 1 the owner itself and killer 0 the
    // opponent.
    Ship* victim = ship(TEST_SHIPS_PER_PLAYER + 3);
    struct Case {
        const char* what;
        int32_t cause, killer, option, campaign;
        bool pays;
    };
    const Case cases[] = {
        {"shot by player 0", DEATH_WeaponHit, 0, 1, 0, true},
        {"a blast", DEATH_Blast, 0, 1, 0, true},
        {"a kamikaze", DEATH_Kamikaze, 0, 1, 0, true},
        {"its own player", DEATH_WeaponHit, 1, 1, 0, false},
        {"a collision", DEATH_Collision, 0, 1, 0, false},
        {"no killer", DEATH_WeaponHit, 99, 1, 0, false},
        {"bounties off", DEATH_WeaponHit, 0, BOUNTY_OPTION_OFF, 0, false},
        {"the campaign", DEATH_WeaponHit, 0, 1, 1, false},
    };
    for (const Case& c : cases) {
        // Both accounts start afresh for each case, so a payment in one case cannot hide a missing
        // one in the next.
        for (int p = 0; p < 2; p++) {
            universe.players[p].resourceUnits = 1000;
            universe.stats[p].ruByBounties = 0;
            universe.stats[p].totalGained = 0;
        }
        gameDescription.bountySize = uint8_t(c.option);
        singlePlayerGame = c.campaign;
        victim->deathCause = c.cause;
        victim->killerPlayer = c.killer;
        bountyShipKilled(victim);
        // Whole-number arithmetic that multiplies first: a cost of 85 would pay 5100 / 100 = 51,
        // while 60 / 100 first would give 0.
        const int32_t paid = c.pays ? cost(victim) * 60 / 100 : 0;
        // Killer 99 is not a player index, so that case looks at player 0's account, which must
        // stay at 1000.
        const int32_t killer = c.killer == 1 ? 1 : 0;
        EXPECT_EQ(1000 + paid, universe.players[killer].resourceUnits) << c.what;
        EXPECT_EQ(paid, universe.stats[killer].ruByBounties) << c.what;
        EXPECT_EQ(paid, universe.stats[killer].totalGained) << c.what;
    }
    // With bounties off the levels are still computed.
    gameDescription.bountySize = BOUNTY_OPTION_OFF;
    singlePlayerGame = 0;
    // Cleared so that a level above zero can only come from the call below.
    universe.players[0].bountyLevel = 0;
    bountyFleetValues();
    EXPECT_EQ(expectedLevel(0), universe.players[0].bountyLevel);
    EXPECT_GT(universe.players[0].bountyLevel, 0);
}

} // namespace
