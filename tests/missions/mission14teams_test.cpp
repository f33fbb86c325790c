// Mission 14's teams around the base: the base tells of its damage once and
// of its attackers on every tick; the inner defence picks its targets in its
// order and only its first destroyer defends the base; the escorts cloak
// while the player is near; the ion frigates engage their layer; the
// roaming guard docks only with a carrier and goes after the ion frigates'
// nearest attacker; and the hunters wait docked until the player's sensors
// come and then hunt them down.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "../support/mission_game.h"
#include "ai/aiteam.h"
#include "mission14_game.h"
#include "missions/mission14.h"
#include "orders/tactics.h"
#include "script/qiv.h"
#include "script/qivquery.h"
#include "script/qivvars.h"
#include "script/timer.h"
#include "universe/shipstatics.h"
#include "universe/univ.h"

namespace {

// The base at (80000, 0, 0); the inner layer reaches 8000 from it, the ion
// frigates' 12000, the roaming guard's 20000.
constexpr float BASE_X = 80000.0f;

class Mission14Teams : public Mission14Briefed {
protected:
    static int32_t messagesOf(const char* team, const char* message)
    {
        const AITeamMsgRing* ring = qivTeamByName(team)->msgRing;
        int32_t count = 0;
        for (int32_t i = 0; ring != nullptr && i < AIT_RING_SLOTS; ++i) {
            count += ring->texts[i] != nullptr && std::strcmp(ring->texts[i], message) == 0 ? 1 : 0;
        }
        return count;
    }
    static std::vector<int32_t> typesIn(const char* selection)
    {
        std::vector<int32_t> types;
        const SelectionBuffer* ships = qivSelectionByName(selection);
        for (int32_t i = 0; i < qivSelectionCount(ships); ++i) {
            types.push_back(ships->list->ship[i]->shipType);
        }
        return types;
    }
};

// Posted once, on the first tick below 35 percent; repaired and damaged
// again, the base says nothing more.
TEST_F(Mission14Teams, TheBaseTellsOfItsDamageOnce)
{
    scriptTick();
    EXPECT_EQ(0, messagesOf("FleetIntel", "MiningBaseDamaged"));
    mission14TeamHealth("MiningBase", 34.0f);
    scriptTick();
    EXPECT_EQ(1, messagesOf("FleetIntel", "MiningBaseDamaged"));
    EXPECT_EQ(1, messagesOf("MiningBase", "MiningBaseDamaged")) << "the sender hears it too";
    mission14TeamHealth("MiningBase", 100.0f);
    scriptTick();
    mission14TeamHealth("MiningBase", 20.0f);
    scriptTick();
    EXPECT_EQ(1, messagesOf("FleetIntel", "MiningBaseDamaged"));
}

// An attacker of the base is reported on every tick it attacks; of the
// inner defence only the first destroyer goes to the base's defence.
TEST_F(Mission14Teams, OnlyTheFirstDestroyerDefendsTheBase)
{
    Ship* frigate = mission14PlayerShip(StandardFrigate, BASE_X + 3000.0f, 0.0f, 3000.0f);
    mission14PlayerAttacks(frigate, "MiningBase");
    scriptTick();
    EXPECT_EQ(1, levelRead("G_MiningBaseUnderAttack"));
    EXPECT_EQ(1, missionCount("AttackingMiningBase"));
    ASSERT_TRUE(missionTickUntil([] { return teamIn("InnerDestroyer1", "ProtectMiningBase"); }, 4));
    EXPECT_EQ(std::vector<int32_t>{StandardFrigate}, typesIn("MiningBaseTargets"));
    EXPECT_TRUE(teamIn("InnerCruiser", "Attack"));
    EXPECT_TRUE(teamIn("InnerDestroyer2", "Attack"));
    runSeconds(3);
    EXPECT_FALSE(teamIn("InnerCruiser", "ProtectMiningBase"));
}

// The inner defence's targets: a salvage corvette before a heavy cruiser,
// capital ships in their order, and every intruder when none of the kinds
// is there; intruders gone, the teams patrol again.
TEST_F(Mission14Teams, TheInnerDefenceChoosesItsTargetsInItsOrder)
{
    const struct {
        const char* what;
        std::vector<int32_t> ships;
        std::vector<int32_t> targets;
    } rows[] = {
        {"salvage corvette first", {HeavyCruiser, SalCapCorvette}, {SalCapCorvette}},
        {"a frigate before a carrier", {Carrier, StandardFrigate}, {StandardFrigate}},
        {"only fighters: all", {LightInterceptor, LightInterceptor}, {LightInterceptor, LightInterceptor}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        restart();
        scriptTick();
        ASSERT_TRUE(teamIn("InnerCruiser", "Patrol"));
        float y = -2000.0f;
        for (int32_t type : row.ships) {
            mission14PlayerShip(type, BASE_X - 5000.0f, y, 0.0f);
            y += 1000.0f;
        }
        runSeconds(2);
        EXPECT_TRUE(teamIn("InnerCruiser", "Attack"));
        EXPECT_EQ(row.targets, typesIn("InnerDefenseTargets"));
        mission14DestroySelection("InnerDefenseFound");
        runSeconds(3);
        EXPECT_TRUE(teamIn("InnerCruiser", "Patrol"));
        EXPECT_TRUE(teamIn("InnerDestroyer2", "Patrol"));
    }
}

// The escorts cloak while a player ship is within 14000 of them and uncloak
// when it has gone; an escort left without ships rests.
TEST_F(Mission14Teams, TheEscortsCloakWhileThePlayerIsNear)
{
    scriptTick();
    EXPECT_TRUE(teamIn("CloakACruiser", "Guard"));
    mission14PlayerShip(LightInterceptor, BASE_X + 4000.0f, 12000.0f, 0.0f);
    scriptTick();
    EXPECT_TRUE(teamIn("CloakACruiser", "GuardCloakityOn"));
    EXPECT_EQ(1, missionCount("CloakCruiserFound"));
    mission14DestroySelection("CloakCruiserFound");
    scriptTick();
    EXPECT_TRUE(teamIn("CloakACruiser", "GuardCloakityOff"));
    missionTeamDestroy("CloakBCruiser");
    scriptTick();
    EXPECT_TRUE(teamIn("CloakBCruiser", "NullState"));
}

// The ion frigates start at twice their strength and engage what enters
// their layer; destroyed, they rest.
TEST_F(Mission14Teams, TheIonFrigatesEngageTheirLayer)
{
    const SelectionBuffer* ions = qivTeamShipsByName("IonSphere");
    ASSERT_EQ(2, qivSelectionCount(ions));
    const Ship* ion = ions->list->ship[0];
    EXPECT_FLOAT_EQ(2.0f * univShipStaticsOf(ion)->maxhealth, ion->health);
    scriptTick();
    EXPECT_TRUE(teamIn("IonSphere", "WatchForEnemies"));
    mission14PlayerShip(StandardFrigate, BASE_X, -10000.0f, 0.0f);
    scriptTick();
    EXPECT_TRUE(teamIn("IonSphere", "Loop"));
    EXPECT_EQ(1, missionCount("Penetrators"));
    missionTeamDestroy("IonSphere");
    scriptTick();
    EXPECT_TRUE(teamIn("IonSphere", "NullState"));
    EXPECT_EQ(0, levelRead("G_IonFrigatesUnderAttack"));
}

// Worn out, the roaming guard docks with the carrier; without one it keeps
// to its patrol and, once it has decided again, waits.
TEST_F(Mission14Teams, TheRoamingGuardDocksOnlyWithACarrier)
{
    for (const bool carrier : {true, false}) {
        SCOPED_TRACE(carrier ? "carrier" : "no carrier");
        restart();
        scriptTick();
        ASSERT_TRUE(teamIn("RoamingMG", "Patrol"));
        if (!carrier) {
            mission14DestroySelection("CPUCarrier");
        }
        mission14TeamHealth("RoamingMG", 35.0f);
        scriptTick();
        EXPECT_STREQ(carrier ? "Dock" : "Patrol", missionTeamState("RoamingMG"));
    }
    // Still worn out without a carrier: an intruder of the middle layer is
    // attacked, and once it is gone the guard waits in "Decide".
    mission14PlayerShip(LightInterceptor, BASE_X, 0.0f, 15000.0f);
    scriptTick();
    EXPECT_TRUE(teamIn("RoamingMG", "AttackLayer2Vol"));
    EXPECT_EQ(Evasive, qivShipsTactics(qivTeamShipsByName("RoamingMG")));
    mission14DestroySelection("MGTargets");
    runSeconds(4);
    EXPECT_TRUE(teamIn("RoamingMG", "Decide"));
}

// The ion frigates attacked, the guard measures their attackers one a tick
// and goes after the player's ships around the nearest: evasive against
// light ships (a salvage corvette first), neutral against heavier ones.
TEST_F(Mission14Teams, TheRoamingGuardGoesAfterTheIonFrigatesAttacker)
{
    const struct {
        const char* what;
        int32_t attacker;
        int32_t beside; // a ship near the attacker, -1 none
        std::vector<int32_t> targets;
        int32_t tactics;
    } rows[] = {
        {"a fighter", LightInterceptor, -1, {LightInterceptor}, Evasive},
        {"a frigate", StandardFrigate, -1, {StandardFrigate}, Neutral},
        {"a frigate beside a salvage corvette", StandardFrigate, SalCapCorvette, {SalCapCorvette}, Evasive},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        restart();
        scriptTick();
        Ship* attacker = mission14PlayerShip(row.attacker, BASE_X + 2000.0f, 9000.0f, 0.0f);
        if (row.beside >= 0) {
            mission14PlayerShip(row.beside, BASE_X + 2000.0f, 10000.0f, 0.0f);
        }
        mission14PlayerAttacks(attacker, "IonSphere");
        ASSERT_TRUE(missionTickUntil([] { return teamIn("RoamingMG", "ProtectIons"); }, 5));
        EXPECT_EQ(1, missionStored("RoamingMG.IonIndex"));
        EXPECT_LT(missionStored("RoamingMG.ShortestDistance"), 100000000);
        EXPECT_EQ(row.targets, typesIn("MGTargets"));
        EXPECT_EQ(row.tactics, qivShipsTactics(qivTeamShipsByName("RoamingMG")));
    }
}

// The hunters wait docked in the carrier; a sensor of the player's in the
// inner layer sends them out after it, the scouts evasive and the
// interceptors neutral; one team lost, the other rests as well.
TEST_F(Mission14Teams, TheHuntersLaunchAfterThePlayersSensors)
{
    scriptTick();
    EXPECT_TRUE(teamIn("ProxScout", "Dock"));
    ASSERT_TRUE(missionTickUntil(
        [] { return teamIn("ProxScout", "Decide") && teamIn("ProxInt", "Decide"); }, 120));
    mission14PlayerShip(ProximitySensor, BASE_X - 6000.0f, 0.0f, 0.0f);
    ASSERT_TRUE(missionTickUntil([] { return teamIn("ProxScout", "DIEProxDIE"); }, 60));
    EXPECT_EQ(std::vector<int32_t>{ProximitySensor}, typesIn("ProxTargets"));
    EXPECT_EQ(Evasive, qivShipsTactics(qivTeamShipsByName("ProxScout")));
    ASSERT_TRUE(missionTickUntil([] { return teamIn("ProxInt", "DIEProxDIE"); }, 10));
    EXPECT_EQ(Neutral, qivShipsTactics(qivTeamShipsByName("ProxInt")));
    missionTeamDestroy("ProxInt");
    scriptTick();
    EXPECT_TRUE(teamIn("ProxScout", "NullState"));
    EXPECT_TRUE(teamIn("ProxInt", "NullState"));
}

// Far from their targets the scouts burst their speed for 9 s; leaving the
// burst takes its timer with it.
TEST_F(Mission14Teams, TheScoutsBurstTheirSpeedWhileFarFromTheirTargets)
{
    ASSERT_TRUE(missionTickUntil([] { return teamIn("ProxScout", "Decide"); }, 120));
    mission14PlayerShip(ProximitySensor, BASE_X - 6000.0f, 0.0f, 0.0f);
    ASSERT_TRUE(missionTickUntil([] { return teamIn("ProxScout", "ScoutSpeedBurst"); }, 60));
    qivScope = QIV_SCOPE_LEVEL;
    const int32_t left = qivTimerSecondsLeft("ProxScout.SpeedBurstTimer");
    EXPECT_GE(left, 7);
    EXPECT_LE(left, 9);
    mission14DestroySelection("ProxTargets");
    ASSERT_TRUE(missionTickUntil([] { return !teamIn("ProxScout", "ScoutSpeedBurst"); }, 2));
    EXPECT_EQ(nullptr, timerLookup("ProxScout.SpeedBurstTimer")) << "removed on the way out";
}

// Launched with fuel below 25 percent the hunters dock again before any
// search; between 25 and 29 the entry still starts the search and the next
// watch sends them to dock.
TEST_F(Mission14Teams, TheHuntersSearchWithFuelDownTo25ButDockBelow30)
{
    const struct {
        float fuel;
        int32_t searched;
    } rows[] = {{20.0f, 0}, {27.0f, 1}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.fuel);
        restart();
        ASSERT_TRUE(missionTickUntil([] { return teamIn("ProxScout", "Decide"); }, 120));
        mission14PlayerShip(ProximitySensor, BASE_X - 6000.0f, 0.0f, 0.0f);
        ASSERT_TRUE(missionTickUntil([] { return teamIn("ProxScout", "Launch"); }, 10));
        ASSERT_TRUE(missionTickUntil(
            [&] {
                mission14TeamFuel("ProxScout", row.fuel);
                return !teamIn("ProxScout", "Launch");
            },
            30));
        ASSERT_TRUE(missionTickUntil([] { return teamIn("ProxScout", "Dock"); }, 2));
        EXPECT_EQ(row.searched, missionStored("ProxScout.ProxIndex"));
    }
}

} // namespace
