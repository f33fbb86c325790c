// Orders that leave the team moves alone: sides, the computer player's
// feature words, team composition, formations and engagement in range.
#include <gtest/gtest.h>

#include "ai/aimove.h"
#include "orders/cmd.h"
#include "orders/sel.h"
#include "qiv_fixture.h"
#include "script/qivquery.h"
#include "script/qivteam.h"
#include "script/sp.h"

namespace {

using TeamOrders = QivFixture;

TEST_F(TeamOrders, SwitchingSidesMovesEachShipToTheOtherSide)
{
    SelectionBuffer* both = named("Both", {3, 12});
    selCurrent->numShips = 1;
    selCurrent->ship[0] = ship(3);
    ship(12)->flags |= SOF_Salvaged;
    ship(12)->special = 0x100;
    qivSelectionSwitchSides(both);
    EXPECT_EQ(&universe.players[1], ship(3)->owner);
    EXPECT_EQ(0x100, ship(3)->special);
    EXPECT_EQ(0u, ship(3)->flags & SOF_Selectable);
    EXPECT_EQ(0, selCurrent->numShips) << "it leaves the player's selection";
    EXPECT_EQ(&universe.players[0], ship(12)->owner);
    EXPECT_EQ(0, ship(12)->special);
    EXPECT_NE(0u, ship(12)->flags & SOF_Selectable);
    EXPECT_EQ(0u, ship(12)->flags & SOF_Salvaged);
    qivTeamSwitchSides(); // no current team: nothing
    qivShipsSwitchSides(nullptr);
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
    const Case cases[] = {{0, &computer->features[0]}, {1, &computer->features[2]}, {2, &computer->features[1]},
                          {3, &team->teamFlags}};
    for (const Case& c : cases) {
        const uint32_t kept = *c.field;
        qivComputerFeatureOn(0x30, c.word);
        EXPECT_EQ(kept | 0x30u, *c.field) << c.word;
        qivComputerFeatureOff(0x10, c.word);
        EXPECT_EQ((kept & ~0x10u) | 0x20u, *c.field) << c.word;
    }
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
    qivTeamGiveToComputer();
    EXPECT_EQ(0, team->shipList.list->numShips);
    EXPECT_EQ(computer->mainBuilder, ship(9)) << "a mothership becomes the main builder";
    EXPECT_TRUE(selListHasShip(computer->pool.list, ship(10)));

    AITeamMove* move = aimCreate(MOVE_NOP, nullptr, 1, 1, 8, 1);
    aimAppend(team, move);
    team->curMove = move;
    move->started = 1;
    qivTeamAddShips(team, named("New", {11, 12}));
    EXPECT_EQ(2, team->shipList.list->numShips);
    EXPECT_EQ(0, move->started) << "the move starts again with the new ships";
    qivComputerSetBuilder(team);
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
    EXPECT_EQ(2, team->tactics);
    qivTeamBeEvasive();
    EXPECT_EQ(0, team->tactics);
    singlePlayerGame = 1;
    qivComputerManagersEnable(0);
    EXPECT_EQ(0, qivComputerManagersOn);
    qivComputerManagersEnable(1);
    singlePlayerGame = 0;
}

TEST_F(TeamOrders, EngagementInRangePairsEachShipWithItsNearTargets)
{
    AITeam* team = scriptTeam("Wing");
    aitInsertShip(team, ship(12)); // at (5000, 900)
    qivCurrentTeam = team;
    SelectionBuffer* targets = named("Targets", {0, 1});
    SelectionBuffer* engaged = named("Engaged", {5});
    SelectionBuffer* attackers = named("Attackers", {6});
    EXPECT_EQ(0, qivTeamEngageInRange(targets, engaged, attackers, 100));
    EXPECT_EQ(0, qivSelectionCount(attackers));
    EXPECT_EQ(2, qivTeamEngageInRange(targets, engaged, attackers, 20000));
    EXPECT_EQ(1, qivSelectionCount(attackers));
    EXPECT_EQ(ship(12), attackers->list->ship[0]);
}

} // namespace
