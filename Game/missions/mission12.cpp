// Mission 12's script: the fleet caught in the fields of three gravity
// wells.  The mission init starts every team's machine, hands the computer
// player its managers with a few features off, and saves; the mission watch
// marks the acts (the wells' guards or the carrier broken open act two, the
// cruiser destroyed act three), keeps the objectives, fails the mission when
// the defector is lost and opens the technologies one after the other.
#include <initializer_list>

#include "missions/mission12.h"
#include "missions/missionladder.h"
#include "missions/missions.h"
#include "missions/missionwatch.h"
#include "script/qiv.h"
#include "script/qivgame.h"
#include "script/qivpresent.h"
#include "script/qivquery.h"
#include "script/qivteam.h"
#include "script/qivvars.h"

namespace {

// Sets up the mission once and then steers it on each watch pass. The init gives each team in the
// starts table its machine, and the watch then checks story variables, timers and team losses to
// move the acts and objectives on. State passes through named "G_" variables and timers, so a name
// must be spelled the same wherever it is set and read. The one-time steps take numbers from 31 to
// 50, each used at one place here. The small mission12 helpers at the end wrap team and selection
// queries, and the last function joins the watch functions of six parts into one table.
const char* const SCRIPT_NAME = "Mission12";

// The five strings stand in a fixed order, English, French, German, Spanish and Italian, the same
// in each text below. They are spelled without accents or umlauts.
const MissionText saveTitle = {"12 - The Well Field", "12 - Le Champ des Puits", "12 - Das Brunnenfeld",
                               "12 - El Campo de Pozos", "12 - Il Campo dei Pozzi"};
const MissionText locationText = {"THE WELL FIELD", "LE CHAMP DES PUITS", "DAS BRUNNENFELD",
                                  "EL CAMPO DE POZOS", "IL CAMPO DEI POZZI"};
const MissionText destroyFieldText = {"Destroy the source of the gravity field",
                                      "Detruire la source du champ de gravite",
                                      "Die Quelle des Schwerefelds zerstoeren",
                                      "Destruir la fuente del campo gravitatorio",
                                      "Distruggere la fonte del campo gravitazionale"};
const MissionText protectFleetText = {"Protect the fleet", "Proteger la flotte", "Die Flotte schuetzen",
                                      "Proteger la flota", "Proteggere la flotta"};
const MissionText protectDefectorText = {"Protect the defector", "Proteger le transfuge", "Den Ueberlaeufer schuetzen",
                                         "Proteger al desertor", "Proteggere il disertore"};
const MissionText hyperspaceText = {"    Hyperspace", "    Hyperespace", "    Hyperraum", "    Hiperespacio",
                                    "\t\tIperspazio"};

// The computer player's features this mission switches off (word 1).
const uint32_t featuresOff[] = {1, 2, 10, 20, 40, 100, 200};

// What the carrier's attackers weigh by class.
struct ClassWeight {
    // Each class has a selection of its own, so that the ships picked for one class do not mix
    // with those of another.
    const char* selection;
    const char* className;
    int32_t weight;
};
// Worked against the limit of 1000: one destroyer (1425) or two frigates (1224) are enough, while
// sixteen fighters (992) are not and seventeen (1054) are.
const ClassWeight carrierAttackerWeights[] = {
    {"CarrierFightersACT1", "CLASS_Fighter", 62},       {"CarrierCorvettesACT1", "CLASS_Corvette", 222},
    {"CarrierFrigatesACT1", "CLASS_Frigate", 612},      {"CarrierDestroyersACT1", "CLASS_Destroyer", 1425},
    {"CarrierCarriersACT1", "CLASS_Carrier", 2000},
};
// The total must be greater than this; exactly 1000 does not open act two.
constexpr int32_t ACT2_ATTACK_STRENGTH = 1000;

// One machine may serve several teams, so its functions have to ask which team is current, as
// mission12IsTeam does, rather than assume one.
struct Start {
    const Mission12Machine* machine;
    const char* team;
};
const Start starts[] = {
    {&mission12FleetIntel, "FleetIntel"},
    {&mission12TestTeam, "TestTeam"},
    {&mission12StrikeTeamDispatch, "StrikeTeamDispatch"},
    {&mission12GravWells, "GravwellTeam1"},
    {&mission12GravWells, "GravwellTeam2"},
    {&mission12GravWells, "GravwellTeam3"},
    {&mission12GuardGravWells, "GuardGWTeam1"},
    {&mission12GuardGravWells, "GuardGWTeam2"},
    {&mission12GuardGravWells, "GuardGWTeam3"},
    {&mission12GravWellSupport, "GW1Support"},
    {&mission12GravWellSupport, "GW2Support"},
    {&mission12GravWellSupport, "GW3Support"},
    {&mission12AIShips, "AICarrier"},
    {&mission12AIShips, "AICollector"},
    {&mission12AIShips, "AIController"},
    {&mission12Carrier, "Carrier"},
    {&mission12GuardCarrier, "GuardCarrierIon"},
    {&mission12GuardCarrier, "GuardCarrierCorv"},
    {&mission12GuardCarrier, "GuardCarrierDef"},
    {&mission12Cruiser, "Cruiser"},
    {&mission12GuardCruiser, "GuardCruiserDef"},
    {&mission12GuardCruiser, "GuardCruiserCorv"},
    {&mission12GuardCruiser, "GuardCruiserIon"},
    {&mission12StrikeMachines[0], "STRIntScout"},
    {&mission12StrikeMachines[0], "STRIntInt"},
    {&mission12StrikeMachines[1], "STRBomberAT"},
    {&mission12StrikeMachines[1], "STRBomberHC"},
    {&mission12StrikeMachines[2], "STRMGMG"},
    {&mission12StrikeMachines[2], "STRMGSF"},
    {&mission12StrikeMachines[3], "STRGWIon"},
    {&mission12StrikeMachines[3], "STRGWGrav"},
    {&mission12StrikeMachines[4], "STRCGIon"},
    {&mission12StrikeMachines[4], "STRCGCloak"},
    {&mission12Defector, "Defector"},
    {&mission12ChaseDefector, "ChaseDestroyer"},
    {&mission12ChaseDefector, "ChaseFrigate"},
    {&mission12ChaseDefector, "ChaseSupport"},
    {&mission12ChaseDefector, "ChaseInt"},
};

// True only when none of the teams has a ship left; a single survivor in one team is enough to
// make it false. An empty list gives true.
bool allGone(std::initializer_list<const char*> teams)
{
    for (const char* team : teams) {
        if (mission12TeamHasShips(team)) {
            return false;
        }
    }
    return true;
}

void objectiveAdd(const char* name, const MissionText& text)
{
    // The same text is passed for both of the objective's text arguments.
    qivObjectiveAddPrimary(name, missionText(text), missionText(text));
}

void carrierAttackersWeigh()
{
    // Summed afresh on each pass, so the total falls again when attackers leave the selection. One
    // frigate, one corvette and three fighters give 612 + 222 + 186 = 1020.
    int32_t total = 0;
    for (const ClassWeight& weight : carrierAttackerWeights) {
        SelectionBuffer* ofClass = qivSelectionByName(weight.selection);
        qivSelectClass(ofClass, qivSelectionByName("CarrierAttackedACT1"), weight.className);
        total += weight.weight * qivSelectionCount(ofClass);
    }
    qivVarDefineWith("G_TOTALCarrierAttackersACT1", total);
}

void actsWatch()
{
    // Losing either of these two guard teams is enough. The first well's guards are not tested, so
    // their loss alone does not open act two.
    if (missionOnce(32, [] { return !mission12TeamHasShips("GuardGWTeam2") || !mission12TeamHasShips("GuardGWTeam3"); })) {
        qivVarDefineWith("G_ACT2HasBegun", 1);
    }
    if (missionOnce(33, [] { return true; })) {
        qivVarDefineWith("G_TOTALCarrierAttackersACT1", 0);
    }
    // Must run before the next check, which reads the total written here in the same pass.
    carrierAttackersWeigh();
    if (missionOnce(34, [] {
            return qivVarRead("G_TOTALCarrierAttackersACT1") > ACT2_ATTACK_STRENGTH && qivVarRead("G_ACT2HasBegun") == 0;
        })) {
        qivVarDefineWith("G_ACT2HasBegun", 1);
    }
    // The second test leaves act two alone if the guards or the attackers' weight have already
    // opened it, even earlier in this same pass.
    if (missionOnce(35, [] { return qivVarRead("G_CarrierLowOnHealth") == 1 && qivVarRead("G_ACT2HasBegun") == 0; })) {
        qivVarDefineWith("G_ACT2HasBegun", 1);
    }
    if (missionOnce(36, [] { return !mission12TeamHasShips("Cruiser"); })) {
        qivVarDefineWith("G_ACT3HasBegun", 1);
    }
}

void eventTimersWatch()
{
    if (missionOnce(37, [] { return true; })) {
        qivTimerAddAndRun("G_FCHyperspaceSuccessful", 5);
    }
    if (missionOnce(38, [] { return true; })) {
        qivTimerAddAndRun("G_UnderAttackTimer", 30);
    }
    // Waits for the attack line to have played, and starts the timer only while the player neither
    // owns the technology nor may research it.
    if (missionOnce(39, [] {
            return qivVarRead("G_UnderAttackHasPlayed") == 1 && qivTechOwned("MissileWeapons") == 0 &&
                   qivTechResearchAllowed("MissileWeapons") == 0;
        })) {
        qivTimerAddAndRun("G_PlayMissileTech", 10);
    }
    if (missionOnce(40, [] { return true; })) {
        // The delay is drawn once, when the timer starts, somewhere from 180 to 250 seconds.
        qivTimerAddAndRun("G_TechnologyTimer", qivRandomRange(180, 250));
    }
}

void objectivesWatch()
{
    if (missionOnce(41, [] { return qivVarRead("G_FleetIntelIntroHasPlayed") == 1; })) {
        objectiveAdd("DestroyField", destroyFieldText);
    }
    // State 1 marks an objective as done, and it is the value the final check below compares with.
    if (missionOnce(42, [] { return allGone({"GravwellTeam1", "GravwellTeam2", "GravwellTeam3"}); })) {
        qivObjectiveSetState("DestroyField", 1);
    }
    if (missionOnce(43, [] { return qivVarRead("G_UnderAttackHasPlayed") == 1; })) {
        objectiveAdd("ProtectFleet", protectFleetText);
    }
    // Protecting the fleet counts as done at the moment the defector's objective takes its place.
    if (missionOnce(44, [] { return qivVarRead("G_ProtectDefectorHasPlayed") == 1; })) {
        qivObjectiveSetState("ProtectFleet", 1);
        objectiveAdd("ProtectDefector", protectDefectorText);
    }
    // The timer is only read, not removed, so the test still holds on later passes and catches a
    // defector lost long after it ran out. Before it runs out, the loss of the defector does not
    // fail the mission here.
    if (missionOnce(45, [] { return qivTimerDone("G_FocusOnDefectorNow") != 0 && !mission12TeamHasShips("Defector"); })) {
        qivMissionFailed();
    }
    // The chasers' interceptors are not counted.
    if (missionOnce(46, [] { return allGone({"ChaseDestroyer", "ChaseFrigate", "ChaseSupport"}); })) {
        qivObjectiveSetState("ProtectDefector", 1);
        qivMusicStop(4);
        qivPingRemove("DefectorPing");
    }
    // Stands after the steps that set these states, so the last objective met can start the timer
    // in the same pass. The hyperspace objective is not among the conditions, since it is added
    // only once the defector is on board.
    if (missionOnce(47, [] {
            return qivObjectiveState("DestroyField") == 1 && qivObjectiveState("ProtectFleet") == 1 &&
                   qivObjectiveState("ProtectDefector") == 1 && qivVarRead("G_DefectorIsReadyToLeave") == 1;
        })) {
        qivTimerAddAndRun("G_AllObjectivesComplete", 4);
    }
    if (missionOnce(48, [] { return qivVarRead("G_DefectorIsOnBoard") == 1; })) {
        objectiveAdd("Hyperspace", hyperspaceText);
    }
}

void technologyWatch()
{
    // These two numbers follow on from the 48 used above and are taken by the ladder; a new
    // one-time step needs another number.
    missionHullLadder(49, 50);
}

} // namespace

SelectionBuffer* mission12Ships(const char* team)
{
    return qivTeamShipsByName(team);
}

bool mission12TeamHasShips(const char* team)
{
    return qivSelectionCount(qivTeamShipsByName(team)) > 0;
}

bool mission12CarrierLives()
{
    return mission12TeamHasShips("Carrier");
}

void mission12EnterNullState()
{
    qivEnterState("NullState", nullptr, nullptr);
}

bool mission12IsTeam(const char* team)
{
    return qivIsCurrentTeam(qivTeamByName(team)) != 0;
}

// Changes the caller's selection in place. The motherships are first gathered in the shared
// selection "Mothership", whose earlier contents should not be relied on afterwards.
void mission12DropMotherships(SelectionBuffer* ships)
{
    SelectionBuffer* motherships = qivSelectionByName("Mothership");
    qivSelectClass(motherships, ships, "CLASS_Mothership");
    qivSelectionRemove(ships, motherships);
}

// A race other than 0 or 1 gets no speech at all.
void mission12RaceSpeech(uint32_t race0, uint32_t race1)
{
    const int32_t race = qivPlayerRace();
    if (race == 0) {
        qivSpeechEvent(race0, 0);
    } else if (race == 1) {
        qivSpeechEvent(race1, 0);
    }
}

void mission12Init()
{
    missionScopeMission(SCRIPT_NAME);
    for (const Start& start : starts) {
        qivStartTeamMachine(start.machine->name, start.machine->init, start.machine->watch, qivTeamByName(start.team));
    }
    qivComputerManagersEnable(1);
    // The full set comes before the exceptions, so that the features switched off below stay off.
    qivComputerFeaturesAll();
    for (uint32_t feature : featuresOff) {
        qivComputerFeatureOff(feature, 1);
    }
    qivAutosave(12, missionText(saveTitle));
}

void mission12Watch()
{
    missionScopeMission(SCRIPT_NAME);
    if (missionOnce(31, [] { return true; })) {
        qivTimerAddAndRun("LocationCardTimer", 1);
    }
    // Removing the timer as it is read keeps the card from being shown again on the next pass.
    if (qivTimerDoneRemove("LocationCardTimer") != 0) {
        qivShowLocationCard(5000, missionText(locationText));
    }
    actsWatch();
    eventTimersWatch();
    objectivesWatch();
    technologyWatch();
}

const AitWatchFn* mission12WatchTable(int32_t* count)
{
    // Static, because the caller receives the table by pointer and uses it after this function has
    // returned. The entries of all six parts together must fit in the 160 places, so check the
    // size when adding watches.
    static AitWatchFn table[160];
    static int32_t tableCount = 0;
    const MissionWatchPart parts[] = {mission12IntelWatches, mission12WellWatches, mission12CapitalWatches,
                                      mission12DefectorWatches, mission12StrikeWatches, mission12AttackWatches};
    return missionWatchTableJoin(table, int32_t(sizeof table / sizeof table[0]), &tableCount, parts,
                                 int32_t(sizeof parts / sizeof parts[0]), count);
}
