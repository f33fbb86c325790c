// Mission 1's script: the training mission in the home system.  The mission
// init starts the nine machines and sets the first technologies; the mission
// watch keeps the level's clock, objectives and trial bookkeeping.
#include <cstring>

#include "core/debug.h"
#include "missions/mission01.h"
#include "missions/missions.h"
#include "script/qiv.h"
#include "script/qivgame.h"
#include "script/qivpresent.h"
#include "script/qivquery.h"
#include "script/qivtut.h"
#include "script/qivvars.h"

namespace {

// Drives the mission's level-wide progress as a chain of one-shot triggers that talk to the other
// machines through named script variables, timers, teams and objective states. Init starts the
// machines and opens the first research; from then on each pass of the watch runs the opening,
// scout and later-trial triggers in that order. A trigger usually waits for a variable set
// elsewhere, then adds or completes an objective, or starts the timer that leads to the next
// stage. Objective names double as keys into the text table, and the watch table joins the lists
// of the three machine files.
const char* const SCRIPT_NAME = "Mission01";

struct ObjectiveText {
    const char* name;
    MissionText text;
};

// Names are matched by exact, case-sensitive comparison, so they must equal the strings used when
// an objective is added, completed or queried. The five texts stand in the order English, French,
// German, Spanish, Italian, the same in each row. The leading spaces of the "Hyperspace" texts are
// part of the string handed on.
const ObjectiveText objectiveTexts[] = {
    {"ResearchShip",
     {"Build a Research Ship", "Construire un vaisseau de recherche", "Ein Forschungsschiff bauen",
      "Construir una nave de investigacion", "Costruire una nave di ricerca"}},
    {"Harvest",
     {"Harvest the asteroids", "Recolter les asteroides", "Asteroiden abbauen", "Recolectar los asteroides",
      "Raccogliere gli asteroidi"}},
    {"StartResearch",
     {"Research the Fighter Chassis", "Rechercher le chassis de chasseur", "Das Jaegerchassis erforschen",
      "Investigar el chasis de caza", "Ricercare il telaio da caccia"}},
    {"ScoutTrialFormations",
     {"Destroy the Target Drones using a formation", "Detruire les drones cibles en formation",
      "Die Zieldrohnen in Formation zerstoeren", "Destruir los drones objetivo en formacion",
      "Distruggere i droni bersaglio in formazione"}},
    {"ScoutTrialTactics",
     {"Destroy the Target Drones using tactics", "Detruire les drones cibles avec une tactique",
      "Die Zieldrohnen mit einer Taktik zerstoeren", "Destruir los drones objetivo con tacticas",
      "Distruggere i droni bersaglio con una tattica"}},
    {"SalvageTrial",
     {"Capture the Target Drone with a Salvage Corvette", "Capturer le drone cible avec une corvette de recuperation",
      "Die Zieldrohne mit einer Bergungskorvette kapern", "Capturar el dron objetivo con una corbeta de rescate",
      "Catturare il drone bersaglio con una corvetta di recupero"}},
    {"InterceptorTrial",
     {"Destroy the Advanced Target Drones with Interceptors", "Detruire les drones avances avec des intercepteurs",
      "Die verbesserten Zieldrohnen mit Abfangjaegern zerstoeren", "Destruir los drones avanzados con interceptores",
      "Distruggere i droni avanzati con gli intercettori"}},
    {"Hyperspace",
     {"          Hyperspace", "         Hyperespace", "           Hyperraum", "         Hiperespacio",
      "           Iperspazio"}},
};

const MissionText locationCard = {"The Ostravine System", "Le systeme d'Ostravine", "Das Ostravine-System",
                                  "El sistema Ostravine", "Il sistema di Ostravine"};

// A linear search by name. A name with no row comes back as its own text, so the objective then
// shows its key; that pointer is the caller's own string, not a copy.
const char* objectiveText(const char* name)
{
    for (const ObjectiveText& entry : objectiveTexts) {
        if (std::strcmp(entry.name, name) == 0) {
            return missionText(entry.text);
        }
    }
    return name;
}

// Counts what the team holds now, so a team that has not yet received ships also passes. The trial
// triggers therefore pair it with a second condition.
bool teamHasNoShips(const char* team)
{
    return qivSelectionCount(qivTeamShipsByName(team)) == 0;
}

// Only state 1 counts, the value the triggers here write on completion.
bool objectiveDone(const char* name)
{
    return qivObjectiveState(name) == 1;
}

// Level-wide triggers up to the formation trial.
void watchOpening()
{
    // Three triggers wait on G_Nis1Complete, each with its own number: this one leads to the
    // location card, 16 starts the fleet-intelligence timer and 27 the delay before the scout
    // trials.
    if (missionOnce(15, [] { return qivVarRead("G_Nis1Complete") != 0; })) {
        qivTimerAddAndRun("LocationCardTimer", 1);
    }
    if (qivTimerDoneRemove("LocationCardTimer")) {
        qivShowLocationCard(5000, missionText(locationCard));
    }
    if (missionOnce(16, [] { return qivVarRead("G_Nis1Complete") != 0; })) {
        qivTimerAddAndRun("G_FleetIntelTimer", 7);
    }
    // Trigger 23 below marks this objective done, so the popup timer starts on the pass after that
    // one.
    if (missionOnce(19, [] { return objectiveDone("ResearchShip"); })) {
        qivTimerAddAndRun("G_ResearchPopup", 5);
    }
    // The test is "more than 499": 499 harvested still waits, 500 completes the objective.
    if (missionOnce(22, [] { return qivPlayerRUsHarvested() > 499; })) {
        qivObjectiveSetState("Harvest", 1);
    }
    if (missionOnce(23, [] { return qivFindEnemyShipsOfType(qivSelectionByName("Temp"), "ResearchShip") > 0; })) {
        qivObjectiveSetState("ResearchShip", 1);
    }
    // Stands before trigger 25 so that the variable defined here can add the research objective in
    // the same pass.
    if (missionOnce(24, [] { return qivVarRead("G_OnlyCreateResearchObjOnce") == 1; })) {
        qivVarDefineWith("G_CreateResearchObj", 1);
    }
    if (missionOnce(25, [] { return qivVarRead("G_CreateResearchObj") == 1; })) {
        mission01ObjectiveSecondary("StartResearch");
    }
    if (missionOnce(26, [] { return qivTechOwned("Chassis1") != 0; })) {
        qivObjectiveSetState("StartResearch", 1);
    }
    // The delay is drawn once, because the trigger fires once; the scout trials thus start at a
    // varying moment after the opening.
    if (missionOnce(27, [] { return qivVarRead("G_Nis1Complete") != 0; })) {
        qivTimerAddAndRun("G_BeginScoutTrials", qivRandomRange(35, 55));
    }
}

// Tries formation numbers 0 to 5 and stops at the first the ships are in; which one it was is not
// kept.
bool formationUsed()
{
    SelectionBuffer* attackers = qivSelectionByName("FormTrialTDUnderAttack");
    for (int32_t formation = 0; formation <= 5; ++formation) {
        if (qivShipsInFormation(attackers, formation) != 0) {
            return true;
        }
    }
    return false;
}

// The formation and tactics trials.
void watchScoutTrials()
{
    if (missionOnce(28, [] { return qivVarRead("G_BeginScoutTrialFormations") == 1; })) {
        mission01ObjectivePrimary("ScoutTrialFormations");
    }
    // The variable latches the result: one sighting is enough, even if the ships break formation
    // before the last drone dies. Reading it first also spares the six formation queries on later
    // passes.
    if (qivVarRead("G_PlayerHasUsedFormation") == 0 && formationUsed()) {
        qivVarDefineWith("G_PlayerHasUsedFormation", 1);
    }
    // Needs both the empty team and the latched formation. Drones destroyed without one leave the
    // trial open.
    if (missionOnce(29,
                    [] { return teamHasNoShips("TDFormationTrial") && qivVarRead("G_PlayerHasUsedFormation") == 1; })) {
        qivObjectiveSetState("ScoutTrialFormations", 1);
        qivPingRemove("FormationTrialPING");
        qivTutRemoveAllPointers();
        qivTimerAddAndRun("G_BeginTacticsTrialNow", 7);
        qivVarDefineWith("G_BeginTacticsTrial", 1);
    }
    if (missionOnce(30, [] { return qivVarRead("G_BeginScoutTrialTactics") == 1; })) {
        mission01ObjectivePrimary("ScoutTrialTactics");
    }
    // Results 0 and 2 count as using tactics, 1 does not. The result counts only once
    // G_BeginScoutTrialTactics is 1, which the end of the tactics briefing sets, so tactics seen
    // earlier do not pass the trial.
    if (qivVarRead("G_PlayerHasUsedTactics") == 0) {
        const int32_t tactics = qivShipsTactics(qivSelectionByName("TacticsTrialTDUnderAttack"));
        if ((tactics == 0 || tactics == 2) && qivVarRead("G_BeginScoutTrialTactics") == 1) {
            qivVarDefineWith("G_PlayerHasUsedTactics", 1);
        }
    }
    if (missionOnce(31, [] { return teamHasNoShips("TDTacticsTrial") && qivVarRead("G_PlayerHasUsedTactics") == 1; })) {
        qivObjectiveSetState("ScoutTrialTactics", 1);
        qivPingRemove("TacticsTrialPING");
        qivTimerAddAndRun("G_BeginSalvageTrialNow", 10);
        qivVarDefineWith("G_BeginSalvageTrial", 1);
    }
}

// The interceptor and salvage trials, the way to hyperspace.
void watchLaterTrials()
{
    // Added as a secondary objective and absent from the hyperspace test in trigger 39, so the
    // mission can go on without it.
    if (missionOnce(33, [] { return qivVarRead("G_BeginInterceptorTrialNOW") == 1; })) {
        mission01ObjectiveSecondary("InterceptorTrial");
        qivVarRemove("G_InterceptorTrialRepopulation");
    }
    if (missionOnce(34, [] {
            return qivVarRead("G_PlayerHasUsedInterceptors") == 1 && teamHasNoShips("TDInterceptorTrial");
        })) {
        qivObjectiveSetState("InterceptorTrial", 1);
        qivPingRemove("InterceptorTrialPING");
    }
    if (missionOnce(35, [] { return qivVarRead("G_CreateSalvageObjective") == 1; })) {
        mission01ObjectivePrimary("SalvageTrial");
    }
    // No one-shot guard here: the ping is removed on each pass while the variable is non-zero.
    if (qivVarRead("G_SalvageTD") != 0) {
        qivPingRemove("SalvageTrialPING");
    }
    // A capture made before the briefing does not count.
    if (missionOnce(36, [] { return qivVarRead("G_SalvageTrialHasBegun") == 1; })) {
        qivVarWrite("G_SalvageTS", 0);
    }
    // Must follow trigger 36. If G_SalvageTS is already 1 when the trial begins, 36 writes 0 first
    // and this test then reads 0 and keeps waiting; in the opposite order the early capture would
    // be accepted.
    if (missionOnce(37, [] { return qivVarRead("G_SalvageTrialHasBegun") == 1 && qivVarRead("G_SalvageTS") != 0; })) {
        qivVarDefineWith("G_PlayerHasSalvaged", 1);
    }
    if (missionOnce(38, [] { return qivVarRead("G_PlayerHasSalvaged") == 1; })) {
        qivObjectiveSetState("SalvageTrial", 1);
        qivPingRemove("SalvageTrialPING");
    }
    // Five objectives are required. "StartResearch" and "InterceptorTrial" are left out, being
    // secondary. This only defines the ready variable; the "Hyperspace" objective waits for
    // G_MissionCompleteTimer below.
    if (missionOnce(39, [] {
            return objectiveDone("Harvest") && objectiveDone("ResearchShip") && objectiveDone("ScoutTrialFormations") &&
                   objectiveDone("ScoutTrialTactics") && objectiveDone("SalvageTrial");
        })) {
        qivVarDefineWith("G_ReadyToHYPERSPACE", 1);
    }
    if (qivTimerDoneRemove("G_MissionCompleteTimer")) {
        mission01ObjectivePrimary("Hyperspace");
    }
    // Same condition as trigger 26, under its own number: one completes the objective, the other
    // opens the next technology.
    if (missionOnce(41, [] { return qivTechOwned("Chassis1") != 0; })) {
        qivTechAllowResearch("MassDrive10Kt");
    }
}

// A machine on the script team of its name; a level without the team runs
// the mission without that machine.
void startMachine(const Mission01Machine& machine)
{
    AITeam* team = qivTeamByName(machine.name);
    if (team != nullptr) {
        qivStartTeamMachine(machine.name, machine.init, machine.watch, team);
    }
}

} // namespace

// The name stays the key for later state changes whatever language the text is in.
void mission01ObjectivePrimary(const char* name)
{
    const char* text = objectiveText(name);
    qivObjectiveAddPrimary(name, text, text);
}

void mission01ObjectiveSecondary(const char* name)
{
    const char* text = objectiveText(name);
    qivObjectiveAddSecondary(name, text, text);
}

// The scope is named before any machine starts. "Chassis1" may be researched from the outset,
// although its objective is added later.
void mission01Init()
{
    missionScopeMission(SCRIPT_NAME);
    startMachine({"FleetIntel", mission01FleetIntelInit, mission01FleetIntelWatch});
    for (int32_t i = 0; i < mission01DroneMachineCount; ++i) {
        startMachine(mission01DroneMachines[i]);
    }
    qivTechGrant("MassDrive1Kt");
    qivTechAllowResearch("Chassis1");
}

// The scope is set again on each pass before any trigger runs. The order of the three parts
// matters too: a variable defined in an earlier part can be read by a later one in the same pass.
void mission01Watch()
{
    missionScopeMission(SCRIPT_NAME);
    watchOpening();
    watchScoutTrials();
    watchLaterTrials();
}

// Builds the table on the first call and returns the same static array afterwards, so the caller
// must not free it. The position of a watch follows from the order of the parts and of their own
// lists.
const AitWatchFn* mission01WatchTable(int32_t* count)
{
    static AitWatchFn table[128];
    static int32_t tableCount = 0;
    if (tableCount == 0) {
        using Part = const AitWatchFn* (*)(int32_t*);
        const Part parts[] = {mission01IntelWatches, mission01BriefWatches, mission01DroneWatches};
        for (Part part : parts) {
            int32_t partCount = 0;
            const AitWatchFn* watches = part(&partCount);
            // Checked before the part is copied. Exactly 128 watches fit: 100 already stored plus
            // 28 passes, plus 29 does not.
            if (tableCount + partCount > int32_t(sizeof table / sizeof table[0])) {
                debugFatalExitf(__FILE__, __LINE__, "\nMission01: more watches than its table holds");
            }
            for (int32_t i = 0; i < partCount; ++i) {
                table[tableCount++] = watches[i];
            }
        }
    }
    *count = tableCount;
    return table;
}
