// Mission 12's strike groups on its level: the dispatcher's ring from act
// two, the builds the carrier pays for and their size by the hidden team,
// the strength a group needs to go for the player's ships around the
// mothership, the search through the level with nothing near, the cloak
// escort's field, and the interceptors turning together when attacked.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "missions/missions.h"
#include "script/qiv.h"
#include "script/qivgame.h"
#include "orders/sellist.h"
#include "script/qivquery.h"
#include "script/qivteam.h"
#include "script/qivvars.h"
#include "tests/missions/mission12_game.h"
#include "universe/univ.h"
#include "universe/univnew.h"

namespace {

using Mission12Strike = Mission12Game;

struct Group {
    const char* machine;
    const char* leadArrived;
    const char* leadAsked;
    const char* secondArrived;
    const char* secondAsked;
};

// The group launched, and the ships its build asked for come (the teams hold
// the ships the test gave them).
void groupBuilt(const Group& group)
{
    missionLevelWrite((std::string("G_") + group.machine + "LAUNCH").c_str(), 1);
    missionTickSeconds(2);
    missionLevelWrite(group.leadArrived, missionLevelRead(group.leadAsked));
    missionLevelWrite(group.secondArrived, missionLevelRead(group.secondAsked));
    missionTickSeconds(1);
}

// An interceptor in each team, far from the player, and the group built.
void interceptorsBuilt()
{
    mission12TeamShip("STRIntScout", LightInterceptor, 30000.0f, 1000.0f);
    mission12TeamShip("STRIntInt", HeavyInterceptor, 30000.0f, -1000.0f);
    groupBuilt({"STRInterceptors", "G_STRIntScoutNewships", "G_STRIntScoutsToRequest", "G_STRIntIntNewships",
                "G_STRIntIntsToRequest"});
}

// Every state the dispatcher enters over the seconds, in order.
std::vector<std::string> dispatcherStates(int seconds)
{
    std::vector<std::string> states = {missionTeamState("StrikeTeamDispatch")};
    for (int second = 0; second < seconds; ++second) {
        missionTickSeconds(1);
        if (states.back() != missionTeamState("StrikeTeamDispatch")) {
            states.push_back(missionTeamState("StrikeTeamDispatch"));
        }
    }
    return states;
}

// From act two the groups go out every 5 s in their ring; a group whose
// teams are not both ready holds the ring until they are.
TEST_F(Mission12Strike, TheRingSendsEveryGroupInTurnAndWaitsForAGroupNotReady)
{
    levelWrite("G_ACT2HasBegun", 1);
    EXPECT_EQ((std::vector<std::string>{"WaitForACT2", "BeginSTRInterceptors", "BeginSTRBombers", "BeginSTRMGs",
                                        "BeginSTRGWs", "BeginSTRCGs"}),
              dispatcherStates(30))
        << "the interceptors are not ready again";
    EXPECT_TRUE(teamIn("STRMGSF", "Build"));

    restart();
    qivScope = QIV_SCOPE_LEVEL;
    qivVarRemove("G_STRMGSFREADY");
    levelWrite("G_ACT2HasBegun", 1);
    EXPECT_EQ((std::vector<std::string>{"WaitForACT2", "BeginSTRInterceptors", "BeginSTRBombers"}), dispatcherStates(20));
    levelWrite("G_STRMGSFREADY", 1);
    EXPECT_EQ((std::vector<std::string>{"BeginSTRBombers", "BeginSTRMGs"}), dispatcherStates(2));
}

// A build asks for T x n / 100 + m ships by the size T of the hidden team,
// and pays their cost to the computer player at the request; with the
// carrier dead it asks for and pays nothing, and the group waits.
TEST_F(Mission12Strike, ABuildIsSizedByTheHiddenTeamAndPaidWhileTheCarrierLives)
{
    const struct {
        const char* machine;
        const char* leadAsk;
        const char* secondAsk;
        int32_t lead0, second0, lead100, second100;
        int32_t cost0; // the computer player's resource units for T = 0
    } rows[] = {
        {"STRInterceptors", "G_STRIntScoutsToRequest", "G_STRIntIntsToRequest", 5, 5, 15, 15, 5 * 35 + 5 * 55},
        {"STRBombers", "G_STRBombersToRequest", "G_STRCorvsToRequest", 5, 2, 15, 6, 5 * 85 + 2 * 260},
        {"STRMG", "G_STRMGsToRequest", "G_STRSFsToRequest", 5, 1, 15, 2, 5 * 225 + 1 * 425},
        {"STRGW", "G_STRGWIonsToRequest", "G_STRGWGWsToRequest", 1, 1, 2, 1, 650 + 600},
        {"STRCG", "G_STRCGIonsToRequest", "G_STRCGCGsToRequest", 1, 1, 3, 1, 650 + 500},
    };
    for (const auto& row : rows) {
        for (int hiddenShips : {0, 100}) {
            SCOPED_TRACE(std::string(row.machine) + " with " + std::to_string(hiddenShips));
            restart();
            for (int i = 0; i < hiddenShips; ++i) {
                mission12TeamShip("TestTeam", Probe, 80000.0f, float(i) * 100.0f);
            }
            const int32_t rus = qivPlayerRUs(1);
            levelWrite((std::string("G_") + row.machine + "LAUNCH").c_str(), 1);
            // The computer player spends the payment on the ships asked for.
            int32_t most = rus;
            missionTickUntil(
                [&] {
                    most = std::max(most, qivPlayerRUs(1));
                    return false;
                },
                2);
            EXPECT_EQ(hiddenShips == 0 ? row.lead0 : row.lead100, levelRead(row.leadAsk));
            EXPECT_EQ(hiddenShips == 0 ? row.second0 : row.second100, levelRead(row.secondAsk));
            if (hiddenShips == 0) {
                EXPECT_EQ(rus + row.cost0, most);
            }
            EXPECT_EQ(0, levelRead((std::string("G_") + row.machine + "LAUNCH").c_str())) << "the order is taken";
        }
    }
    restart();
    missionTeamDestroy("Carrier");
    const int32_t rus = qivPlayerRUs(1);
    levelWrite("G_STRBombersLAUNCH", 1);
    runSeconds(3);
    EXPECT_EQ(rus, qivPlayerRUs(1));
    EXPECT_EQ(0, mission12RequestsOf("STRBomberAT"));
    EXPECT_TRUE(teamIn("STRBomberAT", "Build"));
}

// The interceptors, built, choose: four player fighters around the
// mothership are not enough (248), five are (310), one frigate is; with
// nothing near them the search ends in the same tick and they guard the
// carrier.
TEST_F(Mission12Strike, TheInterceptorsGoForTheMothershipZoneOnlyWhenItIsStrongEnough)
{
    const struct {
        int fighters, frigates;
        const char* state;
    } rows[] = {
        {4, 0, "GuardCarrier"},
        {5, 0, "AttackFleetAtMothership"},
        {0, 1, "AttackFleetAtMothership"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.fighters) + " fighters, " + std::to_string(row.frigates) + " frigates");
        restart();
        for (int i = 0; i < row.fighters; ++i) {
            missionPlayerShip(LightInterceptor, 2000.0f, float(i) * 300.0f);
        }
        for (int i = 0; i < row.frigates; ++i) {
            missionPlayerShip(StandardFrigate, -2000.0f, float(i) * 600.0f);
        }
        interceptorsBuilt();
        EXPECT_STREQ(row.state, missionTeamState("STRIntScout"));
        EXPECT_STREQ(row.state, missionTeamState("STRIntInt"));
        EXPECT_EQ(0, levelRead("G_STRIntFighterIndex")) << "the search is reset";
        EXPECT_EQ(0, levelRead("G_STRIntFightSelectionExhausted"));
    }
}

// On their way to the mothership zone, an attack on the second interceptor
// team turns both teams on the attackers.
TEST_F(Mission12Strike, AnAttackOnEitherInterceptorTeamTurnsBoth)
{
    for (int i = 0; i < 5; ++i) {
        missionPlayerShip(LightInterceptor, 2000.0f, float(i) * 300.0f);
    }
    interceptorsBuilt();
    std::vector<std::string> states;
    for (int second = 0; second < 4; ++second) {
        states.push_back(std::string(missionTeamState("STRIntScout")) + "/" + missionTeamState("STRIntInt"));
        scriptTick();
    }
    ASSERT_TRUE(teamIn("STRIntInt", "OnTheMoveToMothership")) << ::testing::PrintToString(states);
    Ship* raider = missionPlayerShip(LightInterceptor, 30000.0f, -3000.0f);
    SelectionBuffer* raiders = qivSelectionByName("TestRaiders");
    selBufferAppend(raiders, raider);
    qivShipsAttack(qivTeamShipsByName("STRIntInt"), raiders);
    runSeconds(2);
    EXPECT_TRUE(teamIn("STRIntInt", "AttackNearby")) << missionTeamState("STRIntInt");
    EXPECT_TRUE(teamIn("STRIntScout", "AttackNearby")) << missionTeamState("STRIntScout");
}

// A search through a few hundred of the player's ships far from the group
// ends within the tick it starts.
TEST_F(Mission12Strike, ASearchThroughManyShipsEndsWithinOneTick)
{
    for (int i = 0; i < 300; ++i) {
        missionPlayerShip(LightInterceptor, -60000.0f + float(i % 30) * 400.0f, 60000.0f + float(i / 30) * 400.0f);
    }
    interceptorsBuilt();
    EXPECT_TRUE(teamIn("STRIntScout", "GuardCarrier"));
    EXPECT_TRUE(teamIn("STRIntInt", "GuardCarrier"));
}

// The cloak escort switches its field on when a player ship comes within
// 14000, off when none is within 14000, and on again only within 10000.
TEST_F(Mission12Strike, TheCloakEscortsFieldFollowsThePlayersShipsWithTwoReaches)
{
    mission12TeamShip("STRCGIon", IonCannonFrigate, 30000.0f, 40000.0f);
    mission12TeamShip("STRCGCloak", CloakGenerator, 30000.0f, 40000.0f);
    groupBuilt({"STRCG", "G_STRCGIonNewships", "G_STRCGIonsToRequest", "G_STRCGCloakNewships", "G_STRCGCGsToRequest"});
    ASSERT_TRUE(teamIn("STRCGCloak", "Guard"));
    EXPECT_TRUE(teamIn("STRCGIon", "GuardCarrier"));
    Ship* scout = missionPlayerShip(LightInterceptor, 30000.0f, 40000.0f + 12000.0f);
    const struct {
        float distance;
        const char* state;
    } steps[] = {
        {12000.0f, "GuardCloakityOn"},
        {15000.0f, "GuardCloakityOff"},
        {12000.0f, "GuardCloakityOff"},
        {9000.0f, "GuardCloakityOn"},
    };
    for (const auto& step : steps) {
        const Vector3 at = {30000.0f, 40000.0f + step.distance, 0.0f};
        univObjPlace(scout, &at, false);
        scriptTick();
        EXPECT_TRUE(teamIn("STRCGCloak", step.state)) << step.distance << ": " << missionTeamState("STRCGCloak");
    }
    EXPECT_EQ(std::vector<std::string>(), missionUnsavableTeams(mission12WatchTable));
}

// The gunships, hurt, dock with their support frigate while it lives and
// choose again when it dies, then dock with the carrier; the gravity group
// never docks, whatever its fuel.
TEST_F(Mission12Strike, TheGunshipsDockWithTheirFrigateThenTheCarrierAndTheGravityGroupNever)
{
    mission12TeamShip("STRMGMG", MultiGunCorvette, 30000.0f, 3000.0f);
    mission12TeamShip("STRMGSF", AdvanceSupportFrigate, 30000.0f, 4000.0f);
    groupBuilt({"STRMG", "G_STRMGMGNewships", "G_STRMGsToRequest", "G_STRMGSFNewships", "G_STRSFsToRequest"});
    ASSERT_TRUE(teamIn("STRMGMG", "GuardCarrier"));
    EXPECT_TRUE(teamIn("STRMGSF", "Guard"));
    mission12HealthSet("STRMGMG", 0.3f);
    scriptTick();
    EXPECT_TRUE(teamIn("STRMGMG", "Dock"));
    EXPECT_EQ(1, missionStored("STRMGMG.DockingWithSupportFrigate"));
    missionTeamDestroy("STRMGSF");
    runSeconds(2);
    EXPECT_TRUE(teamIn("STRMGMG", "Dock"));
    EXPECT_EQ(0, missionStored("STRMGMG.DockingWithSupportFrigate"));
    EXPECT_EQ(1, missionStored("STRMGMG.DockingWithCarrier"));
    EXPECT_EQ(std::vector<std::string>(), missionUnsavableTeams(mission12WatchTable));

    restart();
    mission12TeamShip("STRGWIon", IonCannonFrigate, 30000.0f, 3000.0f);
    mission12TeamShip("STRGWGrav", GravWellGenerator, 30000.0f, 4000.0f);
    groupBuilt({"STRGW", "G_STRGWIonNewships", "G_STRGWIonsToRequest", "G_STRGWGravNewships", "G_STRGWGWsToRequest"});
    ASSERT_TRUE(teamIn("STRGWIon", "GuardCarrier"));
    for (const char* team : {"STRGWIon", "STRGWGrav"}) {
        qivTeamShipsByName(team)->list->ship[0]->fuel = 0.0f;
    }
    runSeconds(2);
    EXPECT_TRUE(teamIn("STRGWIon", "GuardCarrier"));
    EXPECT_TRUE(teamIn("STRGWGrav", "Guard"));
}

// Built after the carrier's death with nothing to find, the gravity group's
// lead gives up and leaves by hyperspace, and its escort, told by the
// group's leave flag, leaves with it.
TEST_F(Mission12Strike, AGroupThatGivesUpTakesItsEscortAlong)
{
    missionTeamDestroy("Carrier");
    mission12TeamShip("STRGWIon", IonCannonFrigate, 30000.0f, 3000.0f);
    mission12TeamShip("STRGWGrav", GravWellGenerator, 30000.0f, 4000.0f);
    levelWrite("G_STRGWLAUNCH", 1);
    runSeconds(3);
    EXPECT_TRUE(teamIn("STRGWIon", "NullState"));
    EXPECT_TRUE(teamIn("STRGWGrav", "NullState"));
    EXPECT_EQ(0, levelRead("G_STRGWSFKamikazeNow")) << "the escort took the flag";
    EXPECT_EQ(0, mission12RequestsOf("STRGWIon"));
}

} // namespace
