// Mission 15's script: an object on its way to the fleet, guarded by seven
// escort teams, that the player must destroy before a countdown runs out.
// The mission init sets the countdown, starts the machines and saves; the
// mission watch opens the hull technologies.  Finished teams are switched
// to "Dead", which hands their ships to the computer player.
#include <initializer_list>

#include "missions/mission15.h"
#include "missions/missionladder.h"
#include "missions/missions.h"
#include "missions/missionwatch.h"
#include "script/qiv.h"
#include "script/qivgame.h"
#include "script/qivquery.h"
#include "script/qivteam.h"
#include "script/qivvars.h"

namespace {

// Sets up what the machines share and hands each team its first machine; from then on the teams
// move on by messages. The variables and the selection "EnemyMShip" made in the init are read
// later by the countdown, the object and the escorts. "Dead" is the common last stop of their
// machines.
const char* const SCRIPT_NAME = "Mission15";
// Both the "EndofLevel" timer and the object's speed are made from this. It must not be 0, since
// movingInit divides by it: at 40500 from the mothership, (40500 - 1500) / 390 gives 100.
constexpr int32_t COUNTDOWN_SECONDS = 390;

const MissionText saveTitle = {"15 - The Hurled Stone", "15 - La Pierre lancee", "15 - Der geschleuderte Stein",
                               "15 - La Piedra lanzada", "15 - La Pietra scagliata"};

void startOn(const char* machine, const char* teamName, QivFn init, QivFn watch)
{
    AITeam* team = qivTeamByName(teamName);
    if (team != nullptr) {
        qivStartTeamMachine(machine, init, watch, team);
    }
}

void deadInit()
{
    missionScopeMachine();
    if (qivSelectionCount(missionOwnShips()) > 0) {
        qivComputerFeaturesAll();
        qivTeamGiveToComputer();
    }
}

} // namespace

const MissionText mission15ObjectText = {"Destroy the Object", "Detruire l'objet", "Das Objekt zerstoeren",
                                         "Destruir el objeto", "Distruggere l'oggetto"};
const MissionText mission15HyperspaceText = {"          Hyperspace", "         Hyperespace", "           Hyperraum",
                                             "         Hiperespacio", "           Iperspazio"};
const MissionText mission15LocationCard = {"The Stone Road", "La Route de pierre", "Die Steinstrasse",
                                           "El Camino de piedra", "La Via di pietra"};

void mission15StartDead()
{
    // The team is taken from qivCurrentTeam, so this belongs in a team's own machine or state.
    // Without a watch, "Dead" has no step of its own that leads out again.
    qivStartTeamMachine("Dead", deadInit, nullptr, qivCurrentTeam);
}

void mission15Init()
{
    missionScopeMission(SCRIPT_NAME);
    qivVarDefineWith("G_HeadshotDestroyed", 0);
    qivVarDefineWith("G_CountdownTime", COUNTDOWN_SECONDS);
    qivVarDefineWith("G_Dist2MShip", 0);
    startOn("Events", "Events", mission15EventsInit, mission15EventsWatch);
    startOn("HeadShot", "HeadShot", nullptr, mission15HeadShotWatch);
    // mission15WaitWatch picks the work by team name, so a name changed or added here must be
    // matched there, or that team stays idle when the countdown starts.
    for (const char* team : {"Destroyers", "FrigatesGuard", "DefendersGuard", "FrgHarrass", "InterceptorsHarrass",
                             "CorvetteGuard", "CorvetteHarass"}) {
        startOn("WaitForCountDown", team, nullptr, mission15WaitWatch);
    }
    // The events and the last attack read an empty "EnemyMShip" as the mothership lost, so it has
    // to be filled here.
    SelectionBuffer* mothership = qivSelectionByName("EnemyMShip");
    qivSelectionClear(mothership);
    qivFindEnemyShipsOfType(mothership, "Mothership");
    qivAutosave(15, missionText(saveTitle));
}

void mission15Watch()
{
    missionScopeMission(SCRIPT_NAME);
    missionHullLadder(20, 21);
}

const AitWatchFn* mission15WatchTable(int32_t* count)
{
    static AitWatchFn table[48];
    static int32_t tableCount = 0;
    // These give 9, 2 and 8 watches, 19 in a table of 48. A new state's watch goes into its own
    // file's array.
    const MissionWatchPart parts[] = {mission15EventsWatches, mission15ObjectWatches, mission15EscortWatches};
    return missionWatchTableJoin(table, int32_t(sizeof table / sizeof table[0]), &tableCount, parts,
                                 int32_t(sizeof parts / sizeof parts[0]), count);
}
