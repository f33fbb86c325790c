// Mission 13's script: the ship graveyard with its communications relay.
// The mission init starts the hundred and two machines, starts the timer of
// the heavy-guns research and saves; the mission watch reports the snatched
// ships found again, fails the mission when the relay falls before the link
// or the defector is lost, lets the two gun families take turns, and opens
// the technologies one after the other.
#include "missions/mission13.h"
#include "missions/missionladder.h"
#include "missions/missions.h"
#include "missions/missionwatch.h"
#include "script/qiv.h"
#include "script/qivgame.h"
#include "script/qivpresent.h"
#include "script/qivquery.h"
#include "script/qivvars.h"

namespace {

const char* const SCRIPT_NAME = "Mission13";
constexpr int32_t LARGE_GUNS = 32;
constexpr int32_t SMALL_GUNS = 65;
constexpr int32_t SEEN_LEVEL = 3;

const MissionText saveTitle = {"13 - The Boneyard", "13 - Le Cimetiere", "13 - Der Schiffsfriedhof",
                               "13 - El Cementerio", "13 - Il Cimitero"};
const MissionText locationCard = {"THE BONEYARD - ORVEN EXPANSE", "LE CIMETIERE - ETENDUE D'ORVEN",
                                  "DER SCHIFFSFRIEDHOF - ORVEN-WEITEN", "EL CEMENTERIO - EXTENSION DE ORVEN",
                                  "IL CIMITERO - DISTESA DI ORVEN"};

void startOn(const Mission13Machine& machine, const char* teamName)
{
    qivStartTeamMachine(machine.name, machine.init, machine.watch, qivTeamByName(teamName));
}

bool teamGone(const char* team)
{
    return !mission13Holds(mission13Ships(team));
}

void technologyWatch()
{
    if (missionOnce(23, [] { return qivTimerDoneRemove("BigGunTimer") != 0; })) {
        qivTechAllowResearch("HeavyGuns");
        qivMessageToAll("BigGuns");
        qivTimerAddAndRun("CloakingTimer", qivRandomRange(90, 240));
    }
    if (missionOnce(24, [] { return qivTimerDoneRemove("CloakingTimer") != 0; })) {
        qivTechAllowResearch("CloakGeneratorTech");
        qivMessageToAll("CloakingTech");
    }
    missionHullLadder(25, 26);
}

} // namespace

SelectionBuffer* mission13Ships(const char* team)
{
    return qivTeamShipsByName(team);
}

bool mission13Holds(const SelectionBuffer* ships)
{
    return qivSelectionCount(ships) > 0;
}

void mission13Init()
{
    missionScopeMission(SCRIPT_NAME);
    startOn(mission13Defector, "Defector");
    startOn(mission13JYDTeam, "JYDTeam");
    startOn(mission13JydHq, "JunkyardHQ");
    missionStartOnTeams(mission13LGuns.name, mission13LGuns.init, mission13LGuns.watch, "LGun%d", 1, LARGE_GUNS);
    missionStartOnTeams(mission13SGuns.name, mission13SGuns.init, mission13SGuns.watch, "SGun%d", 1, SMALL_GUNS);
    startOn(mission13Prox, "Prox1");
    startOn(mission13MissionFlow, "DummyTeam");
    qivVarDefineWith("G_GunTimer", 0);
    qivTimerAddAndRun("BigGunTimer", qivRandomRange(30, 90));
    qivAutosave(13, missionText(saveTitle));
    qivShowLocationCard(10000, missionText(locationCard));
}

void mission13Watch()
{
    missionScopeMission(SCRIPT_NAME);
    if (missionOnce(20, [] { return qivShipsSeenBy(qivSelectionByName("GoneShips"), SEEN_LEVEL) != 0; })) {
        qivMessageToAll("FoundShip");
    }
    // Once the link is made the relay may fall.
    if (missionOnce(21,
                    [] { return teamGone("JunkyardHQ") && qivObjectiveState("EstablishCommunicationsLink") == 0; })) {
        qivMissionFailed();
    }
    if (missionOnce(22, [] { return teamGone("Defector"); })) {
        qivMissionFailed();
    }
    qivVarWrite("G_GunTimer", qivVarRead("G_GunTimer") != 0 ? 0 : 1);
    technologyWatch();
}

const AitWatchFn* mission13WatchTable(int32_t* count)
{
    static AitWatchFn table[96];
    static int32_t tableCount = 0;
    const MissionWatchPart parts[] = {mission13FlowWatches, mission13SalvageWatches, mission13GunWatches};
    return missionWatchTableJoin(table, int32_t(sizeof table / sizeof table[0]), &tableCount, parts,
                                 int32_t(sizeof parts / sizeof parts[0]), count);
}
