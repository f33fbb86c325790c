// Mission 11's script: a trader ship crippled by an enemy fleet.  The
// mission init starts fleet intelligence and saves; the mission watch shows
// the location, calls the cinematic of the traders' plight, starts the
// traders and the enemy fleet after it, keeps the objectives, fails the
// mission when the traders are lost, and offers the repair research.
#include <initializer_list>

#include "missions/mission11.h"
#include "missions/missionladder.h"
#include "missions/missions.h"
#include "missions/missionwatch.h"
#include "script/qiv.h"
#include "script/qivattrib.h"
#include "script/qivgame.h"
#include "script/qivpresent.h"
#include "script/qivquery.h"
#include "script/qivvars.h"

namespace {

// Steers the mission through variables, timers and events that happen once, polled in one watch.
// The watch runs its parts in a fixed order: the location card, the cinematics and the teams they
// release, the objectives, then the selections and the technology. A step usually starts a timer
// or sets a variable that a later run picks up, so the order of the blocks in the source is not
// the order of events. The numbers given to missionOnce run from 17 to 29 here and must stay
// distinct.
const char* const SCRIPT_NAME = "Mission11";
// Must agree with the "G_Nis7Complete" variable that marks its end.
constexpr int32_t PLIGHT_CINEMATIC = 7;
constexpr int32_t BATTLE_MUSIC = 15;

const MissionText saveTitle = {"11 - The Tolven Lanes", "11 - Les Voies de Tolven", "11 - Die Tolven-Bahnen",
                               "11 - Las Rutas de Tolven", "11 - Le Rotte di Tolven"};
const MissionText locationCard = {"THE TOLVEN LANES", "LES VOIES DE TOLVEN", "DIE TOLVEN-BAHNEN", "LAS RUTAS DE TOLVEN",
                                  "LE ROTTE DI TOLVEN"};
// The fleet the player fights, named by the player's race.
const MissionText destroyFleetText[2] = {
    {"Destroy the Raider Fleet", "Detruire la flotte des pillards", "Die Pluendererflotte zerstoeren",
     "Destruir la flota de los saqueadores", "Distruggere la flotta dei predoni"},
    {"Destroy the Home Fleet", "Detruire la flotte d'origine", "Die Heimatflotte zerstoeren",
     "Destruir la flota de origen", "Distruggere la flotta d'origine"},
};
const MissionText hyperspaceText = {"          Hyperspace", "         Hyperespace", "           Hyperraum",
                                    "         Hiperespacio", "           Iperspazio"};

bool isOne(const char* name)
{
    return qivVarRead(name) == 1;
}

// True for a team that has no ships yet as well as for one that has lost them, so callers must
// know that the ships have arrived.
bool noShips(const char* team)
{
    return qivSelectionCount(qivTeamShipsByName(team)) == 0;
}

void startOn(const char* machine, const char* teamName, QivFn init, QivFn watch)
{
    AITeam* team = qivTeamByName(teamName);
    // A team that is not found is passed over, and the others still get their machines.
    if (team != nullptr) {
        qivStartTeamMachine(machine, init, watch, team);
    }
}

// The cinematic of the traders' plight, the teams after it and the second
// cinematic's end.
void watchCinematics()
{
    // The sequence begins further down: "G_FCDoneRasping" starts a four-second wait and the
    // letterbox, the end of the wait calls the cinematic, and its completion is handled here. One
    // second later the teams are started.
    if (missionOnce(19, [] { return isOne("G_Nis7Complete"); })) {
        qivVarWrite("G_N07IsPlaying", 0);
        qivMusicPlay(BATTLE_MUSIC);
        qivTimerAddAndRun("CreateNISTeamsTimer", 1);
        qivTimerAddAndRun("G_FIDefendTraders", 4);
    }
    if (missionOnce(20, [] { return isOne("G_Nis8Complete"); })) {
        qivVarWrite("G_N08IsPlaying", 0);
        qivShipsUnhide(qivTeamShipsByName("Traders"));
        qivTimerAddAndRun("G_TradersTalk", 6);
    }
    if (missionOnce(21, [] { return qivTimerDoneRemove("CreateNISTeamsTimer") != 0; })) {
        startOn("Traders", "Traders", mission11TradersInit, mission11TradersWatch);
        // The three enemy teams run the same machine, each with its own instance under the name
        // "Cruiser".
        for (const char* team : {"Cruiser", "Destroyers", "IonCannonFrigates"}) {
            startOn("Cruiser", team, mission11CruiserInit, mission11CruiserWatch);
        }
    }
    if (missionOnce(22, [] { return isOne("G_FCDoneRasping"); })) {
        qivTimerAddAndRun("WideScreenInBeforeNIS", 4);
        qivLetterboxIn(90);
    }
    if (qivTimerDoneRemove("WideScreenInBeforeNIS") != 0) {
        qivVarDefineWith("G_PlayNis", PLIGHT_CINEMATIC);
        qivVarDefineWith("G_N07IsPlaying", 1);
    }
}

// The objectives, and the failure once the traders are lost.
void watchObjectives()
{
    if (missionOnce(23, [] { return isOne("G_CreateObjectiveNow"); })) {
        const int32_t race = qivPlayerRace();
        // The test also guards the index: the table has two rows, for races 0 and 1.
        if (race == 0 || race == 1) {
            const MissionText& text = destroyFleetText[race];
            qivObjectiveAddPrimary("DestroyFleet", missionText(text), missionText(text));
        }
    }
    // Before the cinematic is over the teams may still be empty, and noShips would take that for a
    // victory or a loss. Since this stands to the left of missionOnce, numbers 24 and 25 are not
    // spent too early.
    const bool afterPlight = isOne("G_Nis7Complete");
    if (afterPlight &&
        missionOnce(24, [] { return noShips("Cruiser") && noShips("Destroyers") && noShips("IonCannonFrigates"); })) {
        qivObjectiveSetState("DestroyFleet", 1);
        qivMusicStop(4.0f);
    }
    if (isOne("G_MissionComplete")) {
        qivObjectiveAddPrimary("Hyperspace", missionText(hyperspaceText), missionText(hyperspaceText));
    }
    if (afterPlight && missionOnce(25, [] { return noShips("Traders"); })) {
        qivMissionFailed();
    }
}

void watchTechnology()
{
    if (missionOnce(26, [] { return true; })) {
        qivTimerAddAndRun("G_PlayTechEvent", qivRandomRange(95, 105));
    }
    // The ownership test comes first, so the timer is not asked, or removed, while the player
    // already owns the technology. In that case the research is not offered and
    // "G_GivePlayerSuperHeavy" is not defined.
    if (missionOnce(27, [] { return qivTechOwned("RepairTech") == 0 && qivTimerDoneRemove("G_PlayTechEvent") != 0; })) {
        qivTechAllowResearch("RepairTech");
        qivVarDefineWith("G_GivePlayerSuperHeavy", 1);
    }
    // Takes the next two numbers after the 27 used above.
    missionHullLadder(28, 29);
}

} // namespace

void mission11Init()
{
    missionScopeMission(SCRIPT_NAME);
    startOn("FleetIntel", "FleetIntel", mission11FleetIntelInit, nullptr);
    qivAutosave(11, missionText(saveTitle));
}

void mission11Watch()
{
    missionScopeMission(SCRIPT_NAME);
    if (missionOnce(17, [] { return true; })) {
        // The card is shown by a later run, when this timer is done; removing the timer then keeps
        // the card from being shown again.
        qivTimerAddAndRun("LocationCardTimer", 1);
    }
    if (qivTimerDoneRemove("LocationCardTimer") != 0) {
        qivShowLocationCard(5000, missionText(locationCard));
    }
    if (missionOnce(18, [] { return true; })) {
        qivTimerAddAndRun("G_FCHyperspaceSuccessful", 5);
    }
    watchCinematics();
    watchObjectives();
    // "Everyone" has to be refilled before the mothership is picked out of it; both selections are
    // renewed on every run.
    qivEnemiesInVolume(qivVolumeByName("WorldSphere"), qivSelectionByName("Everyone"));
    qivSelectClass(qivSelectionByName("PlayerMothership"), qivSelectionByName("Everyone"), "CLASS_Mothership");
    watchTechnology();
}

const AitWatchFn* mission11WatchTable(int32_t* count)
{
    // Table and count are static, so they outlast the call and the result can be kept. The watches
    // of all three parts together have to fit into the 48 places.
    static AitWatchFn table[48];
    static int32_t tableCount = 0;
    const MissionWatchPart parts[] = {mission11IntelWatches, mission11TraderWatches, mission11FleetWatches};
    return missionWatchTableJoin(table, int32_t(sizeof table / sizeof table[0]), &tableCount, parts,
                                 int32_t(sizeof parts / sizeof parts[0]), count);
}
