// Mission 14's script: the fleet comes upon an enemy mining base behind its
// layered defences and three hyperspace gates that send waves.  The mission
// init starts every team's machine and sets up the computer player; the
// mission watch shows the location card, plays the cinematic of the base,
// keeps the objectives and grants the technologies.
#include "missions/mission14.h"
#include "missions/missionladder.h"
#include "missions/missions.h"
#include "missions/missionwatches.h"
#include "script/qiv.h"
#include "script/qivattrib.h"
#include "script/qivgame.h"
#include "script/qivpresent.h"
#include "script/qivquery.h"
#include "script/qivteam.h"
#include "script/qivvars.h"

namespace {

// Init and watch pass this same name to missionScopeMission, so that both work in one scope.
const char* const SCRIPT_NAME = "Mission14";
// The number goes out in G_PlayNis and its end is awaited as G_Nis10Complete, so a change here has
// to change that name as well.
constexpr int32_t BASE_CINEMATIC = 10;

// The texts are filled by position, in the order English, French, German, Spanish, Italian; an
// entry out of order would show in the wrong language.
const MissionText locationCard = {"THE TORVALD QUARRY", "LA CARRIERE DE TORVALD", "DER TORVALD-STEINBRUCH",
                                  "LA CANTERA DE TORVALD", "LA CAVA DI TORVALD"};
const MissionText saveTitle = {"14 - The Torvald Quarry", "14 - La carriere de Torvald",
                               "14 - Der Torvald-Steinbruch", "14 - La cantera de Torvald", "14 - La cava di Torvald"};
const MissionText destroyGennyText = {"Destroy the Field Generator", "Detruire le generateur de champ",
                                      "Den Feldgenerator zerstoeren", "Destruir el generador de campo",
                                      "Distruggere il generatore di campo"};
const MissionText destroyGatesText = {"Destroy the Hyperspace Gates", "Detruire les portails hyperespace",
                                      "Die Hyperraumtore zerstoeren", "Destruir los portales hiperespaciales",
                                      "Distruggere i portali iperspaziali"};
const MissionText hyperspaceText = {"          Hyperspace", "         Hyperespace", "           Hyperraum",
                                    "         Hiperespacio", "\t\t\tIperspazio"};

// The machines in the order the init starts them, with their teams.
struct Start {
    const Mission14Machine* machine;
    const char* team;
};
const Start starts[] = {
    {&mission14IntelMachine, "FleetIntel"},
    {&mission14MiningBaseMachine, "MiningBase"},
    {&mission14AIShipsMachine, "CPUCarrier"},
    {&mission14AIShipsMachine, "CPUCollector"},
    {&mission14IonSphereMachine, "IonSphere"},
    {&mission14RoamingMachine, "RoamingMG"},
    {&mission14ProxMachine, "ProxScout"},
    {&mission14ProxMachine, "ProxInt"},
    {&mission14InnerDefenseMachine, "InnerCruiser"},
    {&mission14InnerDefenseMachine, "InnerDestroyer1"},
    {&mission14InnerDefenseMachine, "InnerDestroyer2"},
    {&mission14CloakingMachine, "CloakACruiser"},
    {&mission14CloakingMachine, "CloakBCruiser"},
    {&mission14CloakingMachine, "CloakADestroyer1"},
    {&mission14CloakingMachine, "CloakBDestroyer1"},
    {&mission14CloakingMachine, "CloakADestroyer2"},
    {&mission14CloakingMachine, "CloakBDestroyer2"},
};

// Looks the team up by name and passes over one that is not found, so a table entry without its
// team starts nothing and holds up nothing. A null watch, as the gate machine has, is handed on
// unchanged.
void startMachine(const Mission14Machine& machine, const char* team)
{
    AITeam* found = qivTeamByName(team);
    if (found != nullptr) {
        qivStartTeamMachine(machine.name, machine.init, machine.watch, found);
    }
}

bool isSet(const char* name)
{
    return qivVarRead(name) != 0;
}

bool isOne(const char* name)
{
    return qivVarRead(name) == 1;
}

bool teamEmpty(const char* team)
{
    return qivSelectionCount(qivTeamShipsByName(team)) == 0;
}

// The cinematic of the base, once the player's ships have come near it.
void watchCinematic()
{
    // G_PlayedNis is tested first and set below, so the lead-in starts once and the volume is not
    // searched again after that.
    if (qivVarRead("G_PlayedNis") == 0 &&
        qivEnemiesInVolume(qivVolumeByName("NISVolume"), qivSelectionByName("nisVolumeFOUND")) != 0) {
        qivTimerAddAndRun("WideScreenInBeforeNIS", 5);
        qivLetterboxIn(90);
        qivVarDefineWith("G_PlayedNis", 1);
    }
    // The timer is removed as it is found done, so this step runs once. The base is hidden and
    // G_PlayNis written before the universe stops; the pause then lasts until the block below ends
    // it.
    if (qivTimerDoneRemove("WideScreenInBeforeNIS")) {
        qivSelectionAdd(qivSelectionByName("NisCentreShip"), qivTeamShipsByName("DummyController"));
        qivShipsHide(qivTeamShipsByName("DummyController"));
        qivShipsHide(qivTeamShipsByName("MiningBase"));
        qivVarDefineWith("G_PlayNis", BASE_CINEMATIC);
        qivVarDefineWith("G_NISPlayingNow", 1);
        qivUniversePause();
    }
    // Brings back the base but leaves the DummyController ships hidden. The flag keeps a
    // G_Nis10Complete that stays set from resuming the universe on every tick.
    if (missionOnce(39, [] { return isSet("G_Nis10Complete"); })) {
        qivVarRemove("G_NISPlayingNow");
        qivShipsUnhide(qivTeamShipsByName("MiningBase"));
        qivUniverseResume();
    }
}

bool gateDestroyed(const char* variable)
{
    // Only a negative value counts as destroyed. A variable that reads 0 does not, so it cannot
    // close the gates objective.
    return qivVarRead(variable) < 0;
}

void watchObjectives()
{
    if (missionOnce(42, [] { return isOne("G_FleetIntelIntroHasPlayed"); })) {
        qivObjectiveAddPrimary("DestroyGenny", missionText(destroyGennyText), missionText(destroyGennyText));
    }
    if (missionOnce(43, [] { return teamEmpty("MiningBase"); })) {
        qivObjectiveSetState("DestroyGenny", 1);
        qivPingRemove("MiningBasePING");
    }
    if (missionOnce(44, [] { return isOne("G_FIDestroyGatesHasPlayed"); })) {
        qivObjectiveAddSecondary("DestroyGates", missionText(destroyGatesText), missionText(destroyGatesText));
    }
    if (missionOnce(45, [] {
            return gateDestroyed("G_GATE1") && gateDestroyed("G_GATE2") && gateDestroyed("G_GATE3");
        })) {
        qivObjectiveSetState("DestroyGates", 1);
        qivPingRemove("GATE1PING");
        qivPingRemove("GATE2PING");
        qivPingRemove("GATE3PING");
    }
    // Reads the state that flag 43 writes above, so the loss of the base starts the closing timer
    // in the same tick. The gates are a secondary objective and have no part in it.
    if (missionOnce(46, [] { return qivObjectiveState("DestroyGenny") == 1; })) {
        qivTimerAddAndRun("G_AllObjectivesComplete", 4);
    }
    if (missionOnce(47, [] { return isOne("G_TakeUsHomeEventHasPlayed"); })) {
        qivObjectiveAddPrimary("Hyperspace", missionText(hyperspaceText), missionText(hyperspaceText));
    }
}

void watchTechnology()
{
    if (missionOnce(48, [] { return isOne("G_SensorTechEventHasPlayed"); })) {
        qivTechAllowResearch("SensorsArrayTech");
    }
    // The ladder gets the two flag numbers that follow 48. A new condition needs a number of its
    // own, as a shared one would let the first to fire silence the other.
    missionHullLadder(49, 50);
}

} // namespace

void mission14Init()
{
    missionScopeMission(SCRIPT_NAME);
    for (const Start& start : starts) {
        startMachine(*start.machine, start.team);
    }
    // Three gates of six teams give eighteen starts of one machine, which tells its gate and role
    // from the name of the team it runs for.
    for (const Mission14Gate& gate : mission14Gates) {
        for (const char* team : gate.teams) {
            startMachine(mission14GateMachine, team);
        }
    }
    startMachine(mission14DummyControllerMachine, "DummyController");
    startMachine(mission14HiddenDummyMachine, "HiddenDummy");
    qivComputerManagersEnable(1);
    // Cleared first, then built up by the two loops; a clear after them would undo what they
    // switch on. 4, 10 and 200 stand in both lists, with a different second argument.
    qivComputerFeaturesClear();
    for (uint32_t value : {4u, 10u, 200u, 800u, 1000u}) {
        qivComputerFeatureOn(value, 0);
    }
    for (uint32_t value : {1u, 2u, 4u, 10u, 20u, 40u, 100u, 200u}) {
        qivComputerFeatureOn(value, 1);
    }
    qivAutosave(14, missionText(saveTitle));
}

void mission14Watch()
{
    missionScopeMission(SCRIPT_NAME);
    // With a condition that is true at once, the flag alone decides: the block runs on the first
    // tick and not again.
    if (missionOnce(38, [] { return true; })) {
        qivTimerAddAndRun("LocationCardTimer", 1);
    }
    if (qivTimerDoneRemove("LocationCardTimer")) {
        qivShowLocationCard(5000, missionText(locationCard));
    }
    watchCinematic();
    if (missionOnce(40, [] { return true; })) {
        qivTimerAddAndRun("G_FCHyperspaceSuccessful", 5);
    }
    // The flag also fixes the random span. Without it, each tick would draw a new one and start
    // the timer over.
    if (missionOnce(41, [] { return true; })) {
        qivTimerAddAndRun("G_PlaySensorArrayTechEvent", qivRandomRange(180, 250));
    }
    watchObjectives();
    watchTechnology();
}

const AitWatchFn* mission14WatchTable(int32_t* count)
{
    // Joined on the first call and kept for the rest of the program, so the returned pointer stays
    // valid and later calls give the same table. A new file of team machines has to add its
    // watches here, or the saved game's table lacks them.
    static const std::vector<AitWatchFn> table =
        missionWatchesJoined({mission14IntelWatches, mission14BaseWatches, mission14InnerWatches,
                              mission14RoamingWatches, mission14ProxWatches, mission14GateWatches,
                              mission14GateFightWatches});
    *count = int32_t(table.size());
    return table.data();
}
