// Mission 10's script: the research station in the radiation field.  The
// mission init starts the sixty-four machines and saves; the mission watch
// gathers the station's defenders, keeps the objectives, opens the
// technologies and, on every fourth run, strikes every ship outside the
// safe volumes with radiation.
#include <cstdio>
#include <initializer_list>

#include "missions/mission10.h"
#include "missions/missionladder.h"
#include "missions/missions.h"
#include "missions/missionwatch.h"
#include "script/po.h"
#include "script/qiv.h"
#include "script/qivattrib.h"
#include "script/qivgame.h"
#include "script/qivpresent.h"
#include "script/qivquery.h"
#include "script/qivteam.h"
#include "script/qivvars.h"

namespace {

const char* const SCRIPT_NAME = "Mission10";
constexpr uint32_t SPEECH_ALL_DONE = 0x10001272u;
constexpr float MUSIC_FADE_SECONDS = 15.0f;
// mission10Watch counts its runs in RadDam up to this value, so a smaller number makes radiation
// strike more often and a larger one less.
constexpr int32_t RADIATION_EVERY = 4;
// This count and STATION_FRIGATES are used twice: mission10Init starts machines on that many
// teams, and mission10Watch gathers the same teams into "DefendStation". Sharing the constants
// keeps the two in step.
constexpr int32_t DEFENCE_FIGHTER_TEAMS = 45;
constexpr int32_t STATION_FRIGATES = 5;

// The entries run English, French, German, Spanish, Italian; the other texts here keep the same
// order.
const MissionText saveTitle = {"10 - Sendar Station", "10 - Station Sendar", "10 - Station Sendar",
                               "10 - Estacion Sendar", "10 - Stazione Sendar"};
const MissionText locationCard = {"SENDAR RESEARCH STATION", "STATION DE RECHERCHE SENDAR", "FORSCHUNGSSTATION SENDAR",
                                  "ESTACION DE INVESTIGACION SENDAR", "STAZIONE DI RICERCA SENDAR"};
const MissionText hyperspaceText = {"          Hyperspace", "         Hyperespace", "           Hyperraum",
                                    "         Hiperespacio", "           Iperspazio"};

// The volumes where the radiation does not reach, in the order the pass
// takes them out.
struct SafeVolumes {
    // The name pattern is expanded for each number from first to last, both included. A name
    // without %d uses 0, 0: the loop runs once and snprintf ignores the unused number.
    const char* format;
    int32_t first, last;
};
// The rows come to 80 volumes, each looked up and queried on every radiation pass. "HighZone5a"
// breaks the plain numbering, so the HighZone rows are split around it.
const SafeVolumes safeVolumes[] = {
    {"Safe%d", 1, 9},        {"BottomSafe%d", 1, 17}, {"ResearchStationVolume", 0, 0},
    {"StationZone%d", 1, 7}, {"LowZone%d", 1, 23},    {"SideSafe%d", 1, 8},
    {"HighZone%d", 1, 5},    {"HighZone5a", 0, 0},    {"HighZone%d", 6, 13},
    {"AloneSafe1", 0, 0},
};

// Machine and team names are separate because they can differ: mission10MissionFlow runs on
// "DummyTeam". A machine's watch may be null, as with mission10CarrierTeam, whose work is done by
// the watches of its states.
void startOn(const Mission10Machine& machine, const char* teamName)
{
    qivStartTeamMachine(machine.name, machine.init, machine.watch, qivTeamByName(teamName));
}

// Numbers start at 1 and include count, so a count of 5 gives StationDefFrig1 to StationDefFrig5.
// Ships are added to what target already holds; nothing is cleared here.
void addTeamsTo(SelectionBuffer* target, const char* format, int32_t count)
{
    for (int32_t n = 1; n <= count; ++n) {
        char name[QIV_NAME_BYTES];
        std::snprintf(name, sizeof name, format, n);
        qivSelectionAdd(target, mission10Ships(name));
    }
}

void excludeSafe(SelectionBuffer* damaged)
{
    for (const SafeVolumes& volumes : safeVolumes) {
        for (int32_t n = volumes.first; n <= volumes.last; ++n) {
            char name[QIV_NAME_BYTES];
            std::snprintf(name, sizeof name, volumes.format, n);
            // "Exclude" is reused for every volume, so its ships are taken out of damaged before
            // the next query.
            qivShipsInVolume(qivVolumeByName(name), qivSelectionByName("Exclude"));
            qivSelectionRemove(damaged, qivSelectionByName("Exclude"));
        }
    }
}

// Capital ships and resource collectors take the heavy dose, the strike
// craft the light one; one draw per group.
void radiationPass()
{
    for (const char* name : {"CapsDamaged", "StrkDamaged", "Damaged", "RDamaged"}) {
        qivSelectionClear(qivSelectionByName(name));
    }
    SelectionBuffer* damaged = qivSelectionByName("Damaged");
    SelectionBuffer* capitals = qivSelectionByName("CapsDamaged");
    SelectionBuffer* strike = qivSelectionByName("StrkDamaged");
    qivShipsInVolume(qivVolumeByName("WorldVolume"), damaged);
    excludeSafe(damaged);
    // Collectors are picked out first, then taken from the strike group and added to the capitals.
    // Each one thus gets the heavy dose alone, even if qivSelectNonCapital has chosen it.
    qivSelectType(qivSelectionByName("ResourcersTemp"), damaged, "ResourceCollector");
    qivSelectCapital(capitals, damaged);
    qivSelectNonCapital(strike, damaged);
    qivSelectionRemove(strike, qivSelectionByName("ResourcersTemp"));
    qivSelectionAdd(capitals, qivSelectionByName("ResourcersTemp"));
    qivShipsCombatRepairRate(damaged, 1);
    qivShipsDamage(capitals, qivRandomRange(180, 220));
    qivShipsDamage(strike, qivRandomRange(50, 80));
    qivShipsPlayEffect(capitals, "damageRadiation.ebg", 4);
    qivShipsPlayEffect(strike, "damageRadiation.ebg", 4);
    qivSelectEnemies(qivSelectionByName("PlayerDamaged"), damaged);
}

// A team with no ships counts as gone, whatever the reason, so both callers also ask given()
// before they mark an objective.
bool teamGone(const char* team)
{
    return !mission10Holds(mission10Ships(team));
}

// The lookup yields null until the objective exists. Testing this first keeps qivObjectiveSetState
// from being called for an objective not yet added.
bool given(const char* objective)
{
    return poObjectiveLookup(objective) != nullptr;
}

// An objective is marked done once its target is gone and the objective has
// been given: a target destroyed before its briefing still counts when the
// briefing gives the objective.
void objectivesWatch()
{
    if (missionOnce(8, [] { return teamGone("ResearchStation") && given("DestroyResearchOutpost"); })) {
        qivObjectiveSetState("DestroyResearchOutpost", 1);
        qivMusicStop(MUSIC_FADE_SECONDS);
    }
    // "DefendStation" holds the ships of all fifty defending teams, 45 of fighters and 5 of
    // frigates, so one survivor in any of them keeps the objective open.
    if (missionOnce(
            9, [] { return !mission10Holds(qivSelectionByName("DefendStation")) && given("DestroyDefenceForces"); })) {
        qivObjectiveSetState("DestroyDefenceForces", 1);
    }
    if (missionOnce(10, [] { return teamGone("EliteCarrier") && given("DestroyEnemyCarrier"); })) {
        qivPingRemove("EscapingCarrier");
        qivObjectiveSetState("DestroyEnemyCarrier", 1);
    }
    // This test stands after the three that set the states, so the run that completes the last
    // objective can also add "Hyperspace".
    if (missionOnce(11, [] {
            return qivObjectiveState("DestroyResearchOutpost") == 1 && qivObjectiveState("DestroyDefenceForces") == 1 &&
                   qivObjectiveState("DestroyEnemyCarrier") == 1;
        })) {
        qivSpeechEvent(SPEECH_ALL_DONE, 0);
        qivObjectiveAddPrimary("Hyperspace", missionText(hyperspaceText), missionText(hyperspaceText));
    }
}

void technologyWatch()
{
    if (missionOnce(12, [] { return qivVarRead("G_MiningTheField") != 0; })) {
        qivTechAllowResearch("MineLayerTech");
    }
    if (missionOnce(13, [] { return qivVarRead("G_GotProx") != 0; })) {
        qivTechAllowResearch("ProximityDetector");
    }
    // Steps 8 to 13 are taken above and in objectivesWatch, and the ladder is given 14 and 15. A
    // new step in this scope needs a number of its own.
    missionHullLadder(14, 15);
}

} // namespace

SelectionBuffer* mission10Ships(const char* team)
{
    return qivTeamShipsByName(team);
}

bool mission10Holds(const SelectionBuffer* ships)
{
    return qivSelectionCount(ships) > 0;
}

void mission10Init()
{
    missionScopeMission(SCRIPT_NAME);
    startOn(mission10EliteCarrier, "EliteCarrier");
    startOn(mission10AttackBomberTeam, "AttackBomberTeam");
    startOn(mission10MultigunCorvetteTeam, "MultigunCorvetteTeam");
    startOn(mission10CarrierTeam, "CarrierTeam");
    startOn(mission10CarrierGuardTeam, "CarrierGuardTeam");
    startOn(mission10MiddleAmbushTeam, "MiddleAmbushTeam");
    startOn(mission10HeavyInterceptorTeam, "HeavyInterceptorTeam");
    // The array counts from 0 but the team names from 1, so entry 0 belongs to "MineLayingTeam1".
    startOn(mission10MineLayingTeam[0], "MineLayingTeam1");
    startOn(mission10MineLayingTeam[1], "MineLayingTeam2");
    startOn(mission10MineLayingTeam[2], "MineLayingTeam3");
    startOn(mission10HeavyCorvettes, "HeavyCorvettes");
    missionStartOnTeams(mission10DefenseFighterTeam.name, mission10DefenseFighterTeam.init,
                        mission10DefenseFighterTeam.watch, "DefenseFighterTeam%d", 1, DEFENCE_FIGHTER_TEAMS);
    startOn(mission10ResearchStation, "ResearchStation");
    missionStartOnTeams(mission10StationDefFrig.name, mission10StationDefFrig.init, mission10StationDefFrig.watch,
                        "StationDefFrig%d", 1, STATION_FRIGATES);
    startOn(mission10LowPathGuard, "LowPathGuard");
    startOn(mission10MissionFlow, "DummyTeam");
    // The counter must start at 0 for the first strike to fall on the fourth run of the watch.
    qivVarDefineWith("RadDam", 0);
    qivAutosave(10, missionText(saveTitle));
    qivShowLocationCard(10000, missionText(locationCard));
}

void mission10Watch()
{
    missionScopeMission(SCRIPT_NAME);
    // The defenders are gathered before objectivesWatch, which takes an empty "DefendStation" to
    // mean that they are destroyed.
    addTeamsTo(qivSelectionByName("DefendStation"), "DefenseFighterTeam%d", DEFENCE_FIGHTER_TEAMS);
    addTeamsTo(qivSelectionByName("DefendStation"), "StationDefFrig%d", STATION_FRIGATES);
    qivEnemiesInVolume(qivVolumeByName("ResearchStationDefense"), qivSelectionByName("StationDefTargets"));
    objectivesWatch();
    qivVarIncrement("RadDam");
    // From 0, four runs raise RadDam to 1, 2, 3 and 4; the fourth strikes and resets it, so
    // strikes fall on runs 4, 8, 12 and so on. The test is for equality, so without the reset the
    // count would pass 4 and radiation would stop.
    if (qivVarRead("RadDam") == RADIATION_EVERY) {
        radiationPass();
        qivVarDefineWith("RadDam", 0);
    }
    technologyWatch();
}

const AitWatchFn* mission10WatchTable(int32_t* count)
{
    // Table and count are static, so the returned pointer stays valid after the call and the count
    // carries over to the next one. The 96 places must hold the watches of all four parts
    // together; mission10CarrierWatches alone brings ten.
    static AitWatchFn table[96];
    static int32_t tableCount = 0;
    const MissionWatchPart parts[] = {mission10FlowWatches, mission10CarrierWatches, mission10DefenceWatches,
                                      mission10MineWatches};
    return missionWatchTableJoin(table, int32_t(sizeof table / sizeof table[0]), &tableCount, parts,
                                 int32_t(sizeof parts / sizeof parts[0]), count);
}
