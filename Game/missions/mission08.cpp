// Mission 8's script: the fleet held in a nebula by three motherships.  The
// mission init spins the wreckage, starts the machines in the order that
// docks every swarm in the mothership that sends it, and saves; the mission
// watch keeps the sensors' static in step with the nebula's resources and
// opens the technologies one after the other.

#include "missions/mission08.h"
#include "missions/missionladder.h"
#include "missions/missions.h"
#include "missions/missionwatch.h"
#include "script/qiv.h"
#include "script/qivattrib.h"
#include "script/qivgame.h"
#include "script/qivquery.h"
#include "script/qivvars.h"

namespace {

const char* const SCRIPT_NAME = "Mission08";
constexpr int32_t FULL_STATIC = 350;

const MissionText saveTitle = {"08 - The Nave", "08 - La Nef", "08 - Das Kirchenschiff", "08 - La Nave",
                               "08 - La Navata"};

struct Spin {
    const char* derelict;
    int32_t x, y, z, spread;
};

const Spin spins[] = {
    {"Junk0_antenna", 0, 0, 0, 180}, {"Junk2_panelC", 0, 0, 0, 180},    {"FragmentStrut", 0, 0, 0, 180},
    {"Junk3_BoilerCasing", 0, 0, 0, 180}, {"FragmentPanel0c", 0, 0, 0, 70}, {"Junk1_shell", 0, 0, 0, 180},
    {"Carrier", 0, 0, 0, 60},        {"Junk0_antenna", 0, 0, 0, 180},   {"PrisonShipOld", 20, 20, 0, 0},
};

void startOn(const Mission08Machine& machine, const char* teamName)
{
    AITeam* team = qivTeamByName(teamName);
    if (team != nullptr) {
        qivStartTeamMachine(machine.name, machine.init, machine.watch, team);
    }
}

// The machine on the teams the format names with first to last.
void startOnRange(const Mission08Machine& machine, const char* format, int32_t first, int32_t last)
{
    missionStartOnTeams(machine.name, machine.init, machine.watch, format, first, last);
}

} // namespace

void mission08TurnAdvance()
{
    qivVarIncrement("G_MothershipCount");
    if (qivVarRead("G_MothershipCount") > 3) {
        qivVarDefineWith("G_MothershipCount", 1);
    }
}

void mission08Init()
{
    missionScopeMission(SCRIPT_NAME);
    for (const Spin& spin : spins) {
        qivDerelictSpin(spin.derelict, spin.x, spin.y, spin.z, spin.spread);
    }
    qivVarDefineWith("G_MothershipCount", 1);
    qivVarDefineWith("G_MothershipsDead", 0);
    // The flight rules count hurt and attacking motherships up from here; a
    // counter that did not exist would not count at all.
    qivVarDefineWith("G_MothershipsHurt", 0);
    qivVarDefineWith("G_MothershipsAttacking", 0);
    startOn(mission08Events, "Events");
    startOn(mission08Master, "Master");
    startOnRange(mission08MBTeam, "MB%dTeam", 1, 4);
    startOnRange(mission08Mothership, "MSTeam%d", 1, 3);
    startOnRange(mission08PreAttackSwarm, "Swarmer%dTeam", 1, 6);
    startOnRange(mission08PreAttackSwarm, "Swarmer%dTeamLeader", 1, 12);
    startOnRange(mission08PreAttackPod, "FuelPod%dTeam", 1, 6);
    startOnRange(mission08PreAttackSwarm, "Swarmer%dTeam", 7, 12);
    startOnRange(mission08PreAttackPod, "FuelPod%dTeam", 7, 12);
    startOnRange(mission08HonourGuardSwarm, "HighGuardSwarmers%d", 1, 2);
    startOn(mission08HonourGuardMB, "HighGuardBlade");
    qivTechAllowResearch("PlasmaWeapons");
    qivSensorsStatic(FULL_STATIC);
    qivVarDefineWith("WorldStartRUs", qivUniverseRUsLeft());
    qivAutosave(8, missionText(saveTitle));
}

void mission08Watch()
{
    missionScopeMission(SCRIPT_NAME);
    // A nebula that held no resources at the start has no static to fade.
    const int32_t startRUs = qivVarRead("WorldStartRUs");
    qivSensorsStatic(startRUs != 0 ? int32_t(int64_t(qivUniverseRUsLeft()) * FULL_STATIC / startRUs) : 0);
    missionHullLadder(21, 22);
}

const AitWatchFn* mission08WatchTable(int32_t* count)
{
    static AitWatchFn table[96];
    static int32_t tableCount = 0;
    const MissionWatchPart parts[] = {mission08EventsWatches, mission08CarrierWatches, mission08SwarmWatches,
                                      mission08GuardWatches};
    return missionWatchTableJoin(table, int32_t(sizeof table / sizeof table[0]), &tableCount, parts,
                                 int32_t(sizeof parts / sizeof parts[0]), count);
}
