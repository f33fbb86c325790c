// Mission 2's script: the fleet at the edge of the home system after its
// first jump.  The mission init starts the seven machines, creates the enemy
// teams' reinforcement counters and saves the game; the mission watch keeps
// the level's clock, the cinematic's trigger, the objectives of the three
// acts, the third act's kill count and the technologies.
#include <algorithm>
#include <cstring>
#include <initializer_list>

#include "core/debug.h"
#include "missions/mission02.h"
#include "missions/missionladder.h"
#include "missions/missions.h"
#include "script/qiv.h"
#include "script/qivattrib.h"
#include "script/qivgame.h"
#include "script/qivpresent.h"
#include "script/qivquery.h"
#include "script/qivtut.h"
#include "script/qivvars.h"

namespace {

// Init and watch must name the same script so that both work in the same mission scope.
const char* const SCRIPT_NAME = "Mission02";

struct ObjectiveText {
    // Key shared with the calls that create, complete and test the objective; it is not shown
    // while the table has a text for it.
    const char* name;
    // Texts in the order English, French, German, Spanish, Italian; the title and location card
    // below keep the same order.
    MissionText text;
};

const ObjectiveText objectiveTexts[] = {
    {"SendProbe",
     {"Send a Probe to the derelict", "Envoyer une sonde vers l'epave", "Eine Sonde zum Wrack schicken",
      "Enviar una sonda al pecio", "Inviare una sonda al relitto"}},
    {"ProtectMothership",
     {"Protect the Mothership", "Proteger le vaisseau-mere", "Das Mutterschiff schuetzen",
      "Proteger la nave nodriza", "Proteggere la nave madre"}},
    {"SalvageVessel",
     {"Recover the derelict's data recorders with a Salvage Corvette",
      "Recuperer les enregistreurs de l'epave avec une corvette de recuperation",
      "Die Datenschreiber des Wracks mit einer Bergungskorvette bergen",
      "Recuperar los registros del pecio con una corbeta de rescate",
      "Recuperare i registratori del relitto con una corvetta di recupero"}},
    {"DefendSalvageTeam",
     {"Defend the salvage team", "Defendre l'equipe de recuperation", "Das Bergungsteam verteidigen",
      "Defender al equipo de rescate", "Difendere la squadra di recupero"}},
    {"DefendMothership",
     {"Defend the Mothership", "Defendre le vaisseau-mere", "Das Mutterschiff verteidigen",
      "Defender la nave nodriza", "Difendere la nave madre"}},
    {"InvestigateP1Mothership",
     {"Investigate the unidentified contact", "Examiner le contact non identifie",
      "Den unbekannten Kontakt untersuchen", "Investigar el contacto no identificado",
      "Indagare sul contatto non identificato"}},
    {"DestroyAllP1",
     {"Destroy the attacking force", "Detruire la force d'attaque", "Die Angriffsstreitmacht vernichten",
      "Destruir la fuerza atacante", "Distruggere la forza d'attacco"}},
    {"Hyperspace",
     {"          Hyperspace", "         Hyperespace", "           Hyperraum", "         Hiperespacio",
      "           Iperspazio"}},
};

const MissionText autosaveTitle = {"2 - Outer Reach", "2 - Confins exterieurs", "2 - Aeussere Grenze",
                                   "2 - Confines exteriores", "2 - Confini esterni"};
const MissionText locationCard = {"OUTER REACH", "CONFINS EXTERIEURS", "AEUSSERE GRENZE", "CONFINES EXTERIORES",
                                  "CONFINI ESTERNI"};

// The enemy teams' reinforcement counters, created in this order.
const char* const counters[] = {
    "G_TOTALDoggedFightersKilled", "G_TOTALOriginalDoggedFighters", "G_TOTALSCFightersKilled",
    "G_TOTALOriginalSCFighters",   "G_TOTALACT3FightersKilled",     "G_TOTALOriginalACT3Fighters",
    "G_TOTALACT3Corvettes1Killed", "G_TOTALOriginalACT3Corvettes1", "G_TOTALACT3Corvettes2Killed",
    "G_TOTALOriginalACT3Corvettes2",
};

// Linear search by key. A name without an entry is returned itself, so the caller gets a usable
// text in every case.
const char* objectiveText(const char* name)
{
    for (const ObjectiveText& entry : objectiveTexts) {
        if (std::strcmp(entry.name, name) == 0) {
            return missionText(entry.text);
        }
    }
    return name;
}

bool is1(const char* name)
{
    return qivVarRead(name) == 1;
}

// Accepts any value but 0, where is1 insists on exactly 1; G_Nis2Complete is tested this way
// throughout.
bool set(const char* name)
{
    return qivVarRead(name) != 0;
}

bool objectiveDone(const char* name)
{
    return qivObjectiveState(name) == 1;
}

// True before a team has received ships as well as after its loss, so callers that mean a loss
// need a further condition.
bool teamHasNoShips(const char* team)
{
    return qivSelectionCount(qivTeamShipsByName(team)) == 0;
}

// Seen at any of the levels of detail 0 to 3, tested in that order.
template <typename Seen>
bool seenAtLevels(Seen seen)
{
    for (int32_t level = 0; level <= 3; ++level) {
        if (seen(level)) {
            return true;
        }
    }
    return false;
}

// The first act: the card, the cinematic's trigger and its end.
void watchFirstAct()
{
    // A condition that is always true makes the block run on the first step of the mission and not
    // again.
    if (missionOnce(38, [] { return true; })) {
        qivTimerAddAndRun("LocationCardTimer", 1);
    }
    if (qivTimerDoneRemove("LocationCardTimer")) {
        qivShowLocationCard(5000, missionText(locationCard));
    }
    // Four once-blocks wait for G_Nis2Complete. They have separate numbers and run in the order
    // written within the same step.
    if (missionOnce(39, [] { return set("G_Nis2Complete"); })) {
        qivSelectionClear(qivSelectionByName("NisTriggerShips"));
        qivVarWrite("G_NISISPlaying", 0);
    }
    // Probes are slowed near the derelict until the cinematic is set off.
    if (qivVarRead("G_PlayedNis") == 0 &&
        qivEnemiesInVolume(qivVolumeByName("nisVolume2"), qivSelectionByName("nisVolume2FOUND")) > 0) {
        // Repeated on each step while enemies are in the outer volume, so probes arriving later
        // are slowed as well. Setting G_PlayedNis below ends it.
        SelectionBuffer* probes = qivSelectionByName("PlayerProbes");
        qivSelectType(probes, qivSelectionByName("nisVolume2FOUND"), "Probe");
        if (qivSelectionCount(probes) > 0) {
            qivShipsSpeedLimit(probes, 1000);
        }
    }
    if (qivVarRead("G_PlayedNis") == 0 &&
        qivEnemiesInVolume(qivVolumeByName("nisVolume"), qivSelectionByName("nisVolumeFOUND")) > 0) {
        // The letterbox gets time to close in before the cinematic itself is set off by this
        // timer.
        qivTimerAddAndRun("WideScreenInBeforeNIS", 4);
        qivLetterboxIn(90);
        qivVarDefineWith("G_NISISPlaying", 1);
        // Closes both volume tests above. It also keeps nisVolumeFOUND as it was at the trigger,
        // since the next block still needs that selection when the timer is done.
        qivVarDefineWith("G_PlayedNis", 1);
    }
    // The cinematic centres on the ships that set it off and may name the
    // player's mothership and fleet.
    if (qivTimerDoneRemove("WideScreenInBeforeNIS")) {
        qivSelectEnemies(qivSelectionByName("NisTriggerShips"), qivSelectionByName("nisVolumeFOUND"));
        // The fleet must be collected first, because the mothership is picked out of it on the
        // next line.
        qivEnemiesInVolume(qivVolumeByName("MothershipSphere"), qivSelectionByName("EntireFleet"));
        qivSelectClass(qivSelectionByName("PlayerMothership"), qivSelectionByName("EntireFleet"), "CLASS_Mothership");
        qivVarDefineWith("G_PlayNis", 2);
        qivPingRemove("ServiceVesselPING");
        qivTimerAddAndRun("CreateNISTeamsTimer", 3);
    }
    if (missionOnce(41, [] { return set("G_Nis2Complete"); })) {
        // These machines are left out of mission02Init and begin only when the cinematic is over.
        for (const Mission02Machine& machine : mission02NisTeamMachines) {
            mission02StartMachine(machine);
        }
    }
    if (missionOnce(42, [] { return set("G_Nis2Complete"); })) {
        qivLetterboxOut(90);
        qivTimerAddAndRun("G_PostNISEventTimer", 4);
    }
    if (missionOnce(43, [] { return set("G_Nis2Complete"); })) {
        // Sightings made up to the end of the cinematic are wiped, so the wreck has to be seen
        // anew; the variable set next opens that test in watchSightings.
        qivDerelictSeenClear("Shipwreck");
        qivVarDefineWith("G_RenderedFlagsReset", 1);
    }
}

// Sightings, the salvage story's timers and the lost-data line.
void watchSightings()
{
    if (missionOnce(44, [] {
            // The reset flag comes first: without it a sighting left over from the cinematic would
            // count as the player's own.
            return is1("G_RenderedFlagsReset") &&
                   seenAtLevels([](int32_t level) { return qivDerelictSeenBy("Shipwreck", level) != 0; });
        })) {
        qivVarDefineWith("G_ShipwreckHasBeenSeen", 1);
    }
    if (missionOnce(45, [] {
            // Finishing the first act serves in place of a sighting, so the line is not lost when
            // the player never looks at the wreck.
            return is1("G_FIProtectMothershipHasPlayed") &&
                   (is1("G_ShipwreckHasBeenSeen") || is1("G_PlayerHasFinishedACT1"));
        })) {
        qivVarDefineWith("G_PlayWreckDestroyed", 1);
    }
    if (missionOnce(46, [] { return true; })) {
        qivTimerAddAndRun("G_FCHyperspaceSuccessful", 5);
    }
    // Armed at most once per loss: fleet intelligence disarms it when it
    // plays the line.
    if (qivVarRead("G_TechRemoved") == 100 && qivVarRead("PlaySCDeadEventOnce") == 0) {
        // Closes the test above, which would otherwise arm the timer again on every step while
        // G_TechRemoved stays at 100.
        qivVarDefineWith("PlaySCDeadEventOnce", 1);
        qivTimerAddAndRun("G_PlaySCDiedStillNeedDataEvent", 4);
    }
    // The team's ships are looked up afresh at each level and step, so ships that join later are
    // seen too.
    if (missionOnce(47, [] {
            return seenAtLevels(
                [](int32_t level) { return qivShipsSeenBy(qivTeamShipsByName("P1Mothership"), level) != 0; });
        })) {
        qivVarDefineWith("G_PlayerHasSeenP1Mothership", 1);
    }
    if (missionOnce(48, [] { return is1("G_ReadyToHYPERSPACE"); })) {
        qivTimerAddAndRun("G_WaitToPlayFinalEvent", 10);
    }
}

// The objectives of the first two acts.
void watchObjectives()
{
    if (missionOnce(49, [] { return is1("G_FleetIntelIntroHasPlayed"); })) {
        mission02ObjectivePrimary("SendProbe");
        // Decides in watchThirdAct whether SendProbe is among the objectives needed for
        // hyperspace.
        qivVarDefineWith("G_SendProbeObjectiveCreated", 1);
    }
    // Needs the introduction as well as the cinematic, so the objective exists before it is
    // completed. If both become true in one step, the block above has just created it.
    if (missionOnce(50, [] { return set("G_Nis2Complete") && is1("G_FleetIntelIntroHasPlayed"); })) {
        qivObjectiveSetState("SendProbe", 1);
    }
    if (missionOnce(51, [] { return is1("G_FIReactionToN02HasPlayed"); })) {
        mission02ObjectivePrimary("SalvageVessel");
    }
    if (missionOnce(52, [] { return is1("G_FIProtectMothershipHasPlayed"); })) {
        mission02ObjectivePrimary("ProtectMothership");
    }
    if (missionOnce(53, [] {
            // The cinematic flag is needed because both teams also count as empty before they have
            // any ships.
            return set("G_Nis2Complete") && teamHasNoShips("NISTeamFighter") && teamHasNoShips("NISTeamCorvette");
        })) {
        qivMusicStop(4);
        qivObjectiveSetState("ProtectMothership", 1);
        qivVarDefineWith("G_NISTeamKilled", 1);
    }
    if (missionOnce(54, [] { return qivTimerDoneRemove("G_DoggedFighterOnItsWay") != 0; })) {
        mission02ObjectivePrimary("DefendSalvageTeam");
        qivVarDefineWith("G_DefendSalvageTeamCreated", 1);
    }
    // The first test of the game messages this step sees the data's return.
    if (missionOnce(55, [] { return qivTutGameMessageSeen("Game_TechnologyReturned") != 0; })) {
        // Ends the loss that watchSightings tests for; with 0 in place of 100 it no longer arms
        // the reminder.
        qivVarWrite("G_TechRemoved", 0);
        qivObjectiveSetState("DefendSalvageTeam", 1);
        // The data's return completes the salvage and its defence together.
        qivObjectiveSetState("SalvageVessel", 1);
        qivPingRemove("ServiceVesselPING");
        qivVarDefineWith("G_SCDockedWithInfo", 1);
    }
}

// Stops at the first objective that is not done. An empty list would give true, so a caller has to
// name at least one.
bool allDone(std::initializer_list<const char*> names)
{
    for (const char* name : names) {
        if (!objectiveDone(name)) {
            return false;
        }
    }
    return true;
}

// The third act's objectives, its kill count and the way to hyperspace.
void watchThirdAct()
{
    if (missionOnce(56, [] { return is1("G_EnemyUnitsAdvancing"); })) {
        mission02ObjectivePrimary("DefendMothership");
    }
    // A secondary objective: it is in none of the lists tested below, so the player can leave it
    // open and still reach hyperspace.
    if (missionOnce(57, [] { return is1("G_InvestigateP1Mothership"); })) {
        mission02ObjectiveSecondary("InvestigateP1Mothership");
    }
    if (missionOnce(58, [] { return is1("G_PlayerHasSeenP1Mothership"); })) {
        qivObjectiveSetState("InvestigateP1Mothership", 1);
    }
    // Reads the total stored on the step before, as the new sum is made further down. 10 is not
    // enough and 11 is: 5 fighters and 2 corvettes give 5 + 3 * 2 = 11.
    if (missionOnce(59, [] { return qivVarRead("G_TotalP1KilledInACT3") > 10; })) {
        qivVarDefineWith("G_PlayerHasKilledEnoughP1", 1);
    }
    if (missionOnce(60, [] { return is1("G_PlayerHasKilledEnoughP1"); })) {
        qivObjectiveSetState("DefendMothership", 1);
        // The second half of the act opens in the step in which the first is completed; the kill
        // count runs on and is not reset.
        mission02ObjectivePrimary("DestroyAllP1");
    }
    if (missionOnce(61, [] { return true; })) {
        qivVarDefineWith("G_TotalP1KilledInACT3", 0);
    }
    // Corvettes count three.
    qivVarDefineWith("G_TotalP1KilledInACT3", qivVarRead("G_TOTALACT3FightersKilled") +
                                                  3 * qivVarRead("G_TOTALACT3Corvettes1Killed") +
                                                  3 * qivVarRead("G_TOTALACT3Corvettes2Killed"));
    // This test comes after the sum and sees the current step's kills. 11 fighters and 10
    // corvettes give 11 + 30 = 41, the first total that passes.
    if (missionOnce(62, [] { return qivVarRead("G_TotalP1KilledInACT3") > 40; })) {
        qivObjectiveSetState("DestroyAllP1", 1);
    }
    // With the enemy mothership fled, the first two acts end the mission.
    if (missionOnce(63, [] {
            return is1("G_P1MothershipHasRetreated") && allDone({"SalvageVessel", "ProtectMothership"}) &&
                   qivVarRead("G_ReadyToHYPERSPACE") == 0;
        })) {
        // Just a timer is armed on this path; G_ReadyToHYPERSPACE is not set here.
        qivTimerAddAndRun("G_PlayNormalObjectivesComplete", 10);
    }
    // The full list counts only while the enemy mothership has not retreated; after that the
    // shorter condition above applies.
    if (qivVarRead("G_P1MothershipHasRetreated") == 0) {
        // SendProbe is demanded only if it was created. Otherwise it could never be done and the
        // player would be held back for good.
        if (is1("G_SendProbeObjectiveCreated")) {
            if (missionOnce(64, [] {
                    return allDone(
                        {"SendProbe", "ProtectMothership", "SalvageVessel", "DefendSalvageTeam", "DestroyAllP1"});
                })) {
                // watchSightings has already run in this step, so it arms the final event's timer
                // on the next one.
                qivVarDefineWith("G_ReadyToHYPERSPACE", 1);
            }
        } else if (missionOnce(65, [] {
                       return allDone({"ProtectMothership", "SalvageVessel", "DefendSalvageTeam", "DestroyAllP1"});
                   })) {
            qivVarDefineWith("G_ReadyToHYPERSPACE", 1);
        }
    }
}

void watchTechnologies()
{
    // The two numbers continue the once-numbers used above; do not give them to another
    // once-block.
    missionHullLadder(66, 67);
}

} // namespace

void mission02ObjectivePrimary(const char* name)
{
    const char* text = objectiveText(name);
    // The same text is passed for both text arguments, since the table has one text per objective.
    qivObjectiveAddPrimary(name, text, text);
}

void mission02ObjectiveSecondary(const char* name)
{
    const char* text = objectiveText(name);
    qivObjectiveAddSecondary(name, text, text);
}

// A machine whose team does not exist is passed over without a message, so a misspelt name shows
// itself only by a team that does nothing.
void mission02StartMachine(const Mission02Machine& machine)
{
    AITeam* team = qivTeamByName(machine.name);
    if (team != nullptr) {
        qivStartTeamMachine(machine.name, machine.init, machine.watch, team);
    }
}

bool mission02NotAttacking()
{
    return qivShipsOrderKind(missionOwnShips()) != 2;
}

int32_t mission02Count(const char* name)
{
    return qivSelectionCount(qivSelectionByName(name));
}

// Takes a one-time signal: true for the value 1, which is then removed so that the next call gives
// false. Other values are left in place.
bool mission02Taken(const char* name)
{
    if (qivVarRead(name) != 1) {
        return false;
    }
    qivVarRemove(name);
    return true;
}

void mission02Init()
{
    missionScopeMission(SCRIPT_NAME);
    // Fleet intelligence has no machine watch; its work is done in the states its init enters.
    mission02StartMachine({"FleetIntel", mission02FleetIntelInit, nullptr});
    mission02StartMachine(mission02MothershipMachine);
    for (const Mission02Machine& machine : mission02FighterMachines) {
        mission02StartMachine(machine);
    }
    for (const Mission02Machine& machine : mission02Act3Machines) {
        mission02StartMachine(machine);
    }
    // Created at 0 where the machines have not counted their strength yet:
    // the starting strengths they added stay.
    for (const char* counter : counters) {
        qivVarDefine(counter);
    }
    // Saved last, so that the machines and counters already exist when the game is written.
    qivAutosave(2, missionText(autosaveTitle));
}

// The order of the parts matters: flags set by an earlier part, such as G_RenderedFlagsReset, are
// seen by a later one in the same step, while the other way round it takes one more step.
void mission02Watch()
{
    missionScopeMission(SCRIPT_NAME);
    watchFirstAct();
    watchSightings();
    watchObjectives();
    watchThirdAct();
    watchTechnologies();
}

// Joins the six parts' tables into one on the first call; later calls return the same table and
// count.
const AitWatchFn* mission02WatchTable(int32_t* count)
{
    // Static, so the returned pointer stays valid between calls. The size is a fixed limit,
    // checked below.
    static AitWatchFn joined[192];
    static int32_t joinedCount = 0;
    using Part = const AitWatchFn* (*)(int32_t*);
    static const Part parts[] = {mission02IntelWatches,   mission02BriefWatches,   mission02MothershipWatches,
                                 mission02NisTeamWatches, mission02FighterWatches, mission02Act3Watches};
    static bool joinedOnce = false;
    for (size_t part = 0; !joinedOnce && part < sizeof parts / sizeof parts[0]; ++part) {
        int32_t partCount = 0;
        const AitWatchFn* first = parts[part](&partCount);
        // Compares with the room left before anything is copied. With 180 entries joined there is
        // room for 12, so a part with 13 stops the program here and does not write past the end.
        if (partCount > int32_t(sizeof joined / sizeof joined[0]) - joinedCount) {
            debugFatalExitf(__FILE__, __LINE__, "\nMission02: more watches than its table holds");
        }
        std::copy(first, first + partCount, joined + joinedCount);
        joinedCount += partCount;
    }
    // The loop tests this flag in its condition, so later calls copy nothing and joinedCount does
    // not grow again.
    joinedOnce = true;
    *count = joinedCount;
    return joined;
}
