// Mission 5's script: the asteroid belt held by an enemy carrier group.  The
// mission init starts the twenty machines; the mission watch keeps the
// player's ships in the enemy's zones, counts the enemy's losses into the
// three acts, and keeps the objectives, the technology event and the
// research ladder.
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "core/debug.h"
#include "missions/mission05.h"
#include "missions/missionladder.h"
#include "missions/missions.h"
#include "script/qiv.h"
#include "script/qivgame.h"
#include "script/qivpresent.h"
#include "script/qivquery.h"
#include "script/qivvars.h"

namespace {

// Turns ship counts and story variables into the mission's progress. The init sets the counters
// and the starting strengths before it starts the team machines. After that each run of the watch
// refreshes the zone selections, compares team strengths with the last run, and uses numbered
// one-time checks to open acts, change objectives and start event timers. The team machines read
// the results: they leave their waiting states when SendProbe is fulfilled, choose targets from
// the zone selections and follow G_ACT3HasBegun.
const char* const SCRIPT_NAME = "Mission05";

// The name is both the key for the text lookup and the handle under which the objective is added
// and later changed.
struct ObjectiveText {
    const char* name;
    MissionText text;
};

// The texts run English, French, German, Spanish, Italian. A name must be spelled as in the calls
// of objectivePrimary, objectiveSecondary and qivObjectiveSetState.
const ObjectiveText objectiveTexts[] = {
    {"SendProbe",
     {"Investigate the asteroid belt", "Explorer la ceinture d'asteroides", "Den Asteroidenguertel erkunden",
      "Investigar el cinturon de asteroides", "Esplorare la fascia di asteroidi"}},
    {"EradicateEnemies",
     {"Destroy every enemy ship", "Detruire tous les vaisseaux ennemis", "Alle feindlichen Schiffe zerstoeren",
      "Destruir todas las naves enemigas", "Distruggere tutte le navi nemiche"}},
    {"DestroyResourcer",
     {"Destroy the enemy Resource Collectors", "Detruire les collecteurs ennemis", "Die feindlichen Sammler zerstoeren",
      "Destruir los recolectores enemigos", "Distruggere i collettori nemici"}},
    {"ResearchDefenders",
     {"Research the Defender subsystems", "Rechercher les systemes de defenseur", "Die Verteidiger-Systeme erforschen",
      "Investigar los subsistemas de defensor", "Ricercare i sottosistemi di difesa"}},
    {"Hyperspace",
     {"          Hyperspace", "         Hyperespace", "           Hyperraum", "         Hiperespacio",
      "\t\t\tIperspazio"}},
};

const MissionText saveTitle = {"05 - The Vessa Belt", "05 - La ceinture de Vessa", "05 - Der Vessa-Guertel",
                               "05 - El cinturon de Vessa", "05 - La fascia di Vessa"};
const MissionText locationCard = {"THE VESSA BELT", "LA CEINTURE DE VESSA", "DER VESSA-GUERTEL", "EL CINTURON DE VESSA",
                                  "LA FASCIA DI VESSA"};

// This list and the two below serve twice: for counting losses and for starting the machines. A
// team added here is therefore counted and also given its machine.
const char* const INTERCEPTOR_TEAMS[] = {"Interceptors1", "Interceptors2"};
const char* const FRIGATE_TEAMS[] = {"Frigates1", "Frigates2", "Frigates3"};
const char* const DESTROYER_TEAMS[] = {"Destroyers1", "Destroyers2"};
// The teams whose death ends the enemy; probes, defenders and kamikaze wings
// do not count.
const char* const FIGHTING_TEAMS[] = {"Collector",   "Collector2",     "Interceptors1", "Interceptors2",
                                      "Frigates1",   "Frigates2",      "Frigates3",     "Destroyers1",
                                      "Destroyers2", "SupportFrigate", "Carrier"};

// Taking the array by reference lets the compiler work out N, so the lists of two, three and
// eleven teams share one function and need no separate count.
template <size_t N>
int32_t shipsOf(const char* const (&teams)[N])
{
    int32_t sum = 0;
    for (const char* team : teams) {
        sum += missionTeamShips(team);
    }
    return sum;
}

const char* objectiveText(const char* name)
{
    for (const ObjectiveText& entry : objectiveTexts) {
        if (std::strcmp(entry.name, name) == 0) {
            return missionText(entry.text);
        }
    }
    // A name without an entry is shown as it is, so a missing text appears as the bare key on the
    // screen.
    return name;
}

void objectivePrimary(const char* name)
{
    const char* text = objectiveText(name);
    qivObjectiveAddPrimary(name, text, text);
}

void objectiveSecondary(const char* name)
{
    const char* text = objectiveText(name);
    qivObjectiveAddSecondary(name, text, text);
}

bool isOne(const char* variable)
{
    // Exactly 1 is asked for; any other value, non-zero ones included, counts as no.
    return qivVarRead(variable) == 1;
}

// The player's ships in a zone, and the fighters, corvettes and frigates
// among them.
void scanZone(const char* volume, const char* prefix)
{
    // One buffer serves all four names. Each selection is looked up before the buffer is
    // overwritten, and the total is kept as a pointer, so reuse does no harm. With the prefix
    // CarrierVol the first name becomes CarrierVolTOTAL, the selection from which the destroyers
    // choose their targets.
    char name[48];
    std::snprintf(name, sizeof name, "%sTOTAL", prefix);
    SelectionBuffer* total = qivSelectionByName(name);
    qivEnemiesInVolume(qivVolumeByName(volume), total);
    const struct {
        const char* suffix;
        const char* className;
    } classes[] = {{"Fighters", "CLASS_Fighter"}, {"Corvettes", "CLASS_Corvette"}, {"Frigates", "CLASS_Frigate"}};
    // The classes are filtered out of the total, so the total has to be filled first.
    for (const auto& entry : classes) {
        std::snprintf(name, sizeof name, "%s%s", prefix, entry.suffix);
        qivSelectClass(qivSelectionByName(name), total, entry.className);
    }
}

// One kind of loss: what the teams lost since the last tick is added to the
// kill count; reinforcements only move the last count up.
void countLosses(const char* current, const char* last, const char* killed, int32_t ships)
{
    qivVarDefineWith(current, ships);
    const int32_t before = qivVarRead(last);
    // With 10 ships last time and 8 now, 2 are added to the kills. If 4 then arrive, 12 is not
    // below 8, so the kills stay and the last count rises to 12, from which the next loss is
    // measured.
    if (ships < before) {
        qivVarDefineWith(killed, qivVarRead(killed) + before - ships);
    }
    qivVarDefineWith(last, ships);
}

// The losses are counted before the acts are tested, so a kill can open an act in the same run.
void watchActs()
{
    countLosses("G_CURRENTInterceptorsInLevel", "G_LASTInterceptorsInLevel", "G_TOTALInterceptorsKilled",
                shipsOf(INTERCEPTOR_TEAMS));
    countLosses("G_CURRENTFrigatesInLevel", "G_LASTFrigatesInLevel", "G_TOTALFrigatesKilled", shipsOf(FRIGATE_TEAMS));
    countLosses("G_CURRENTDestroyersInLevel", "G_LASTDestroyersInLevel", "G_TOTALDestroyersKilled",
                shipsOf(DESTROYER_TEAMS));
    // The division is in whole numbers: with 10 original interceptors, 9 kills give 0 and 10 give
    // 1. The share stays at 0 until as many have been killed as there were at first.
    const int32_t original = qivVarRead("G_TOTALOriginalInterceptors");
    // A level without interceptors has no interceptor share of the acts.
    qivVarDefineWith("G_InterceptorsKilledTOTAL",
                     original != 0 ? qivVarRead("G_TOTALInterceptorsKilled") / original : 0);
    // The weights make different losses comparable. Four frigates give 28 and two destroyers 34,
    // both enough; one destroyer and one frigate give 24 and fall short by one. The carrier's
    // machine can set the same variable earlier through its own damage.
    if (missionOnce(31, [] {
            return 5 * qivVarRead("G_InterceptorsKilledTOTAL") + 7 * qivVarRead("G_TOTALFrigatesKilled") +
                       17 * qivVarRead("G_TOTALDestroyersKilled") >=
                   25;
        })) {
        qivVarDefineWith("G_ACT2HasBegun", 1);
    }
    // Act three does not ask whether act two has begun. The death of the carrier, the second
    // destroyer or the ninth frigate is enough alone.
    if (missionOnce(32, [] {
            return missionTeamShips("Carrier") == 0 || qivVarRead("G_TOTALDestroyersKilled") > 1 ||
                   qivVarRead("G_TOTALFrigatesKilled") > 8;
        })) {
        qivVarDefineWith("G_ACT3HasBegun", 1);
    }
}

bool defenderWingSeen()
{
    // Three teams at five levels make at most 15 queries; the first hit ends the search.
    for (const char* team : {"Defenders1", "Defenders2", "Defenders3"}) {
        for (int32_t level = 4; level >= 0; --level) {
            if (qivShipsSeenBy(qivTeamShipsByName(team), level) != 0) {
                return true;
            }
        }
    }
    return false;
}

void watchObjectives()
{
    if (missionOnce(33, [] { return true; })) {
        qivTimerAddAndRun("G_FCHyperspaceSuccessful", 5);
    }
    if (missionOnce(34, [] {
            return isOne("G_FrigatesUnderAttack") || isOne("G_DestroyersUnderAttack") ||
                   isOne("G_CarrierUnderAttack") || isOne("G_SupportFrigateUnderAttack");
        })) {
        qivTimerAddAndRun("G_PlayTeachMoveWhileAttacking", 1);
    }
    // The wing test comes first because the timer test has a side effect. The other way round, a
    // timer that ran out before any wing was seen would be removed and the lesson would be lost.
    if (missionOnce(35, [] { return defenderWingSeen() && qivTimerDoneRemove("G_OrderToGuardHasBeenGiven") != 0; })) {
        qivTimerAddAndRun("G_PlayTeachDefenders", qivRandomRange(5, 10));
    }
    if (missionOnce(36, [] { return isOne("G_FleetIntelIntroHasPlayed"); })) {
        objectivePrimary("SendProbe");
    }
    // Only the count matters here; the selection is a throwaway one.
    if (missionOnce(37, [] {
            return qivEnemiesInVolume(qivVolumeByName("HidingVolume2"), qivSelectionByName("Null91919191")) != 0;
        })) {
        // This state does more than tick off an objective. The destroyers, the support frigate and
        // the carrier wait for the value 1 before they move, and mission05Watch starts the
        // resourcer event's delay from it.
        qivObjectiveSetState("SendProbe", 1);
        qivPingRemove("HidingPOINT");
    }
    if (missionOnce(38, [] { return isOne("G_EradicateEnemiesHasPlayed"); })) {
        objectivePrimary("EradicateEnemies");
    }
    if (missionOnce(39, [] { return isOne("G_DestroyResourcerHasPlayed"); })) {
        objectiveSecondary("DestroyResourcer");
    }
    // Both collector teams must be empty; the loss of one leaves the objective open.
    if (missionOnce(40, [] { return missionTeamShips("Collector") == 0 && missionTeamShips("Collector2") == 0; })) {
        qivObjectiveSetState("DestroyResourcer", 1);
    }
    if (missionOnce(41, [] { return isOne("G_TeachDefenderEventHasPlayed"); })) {
        objectiveSecondary("ResearchDefenders");
    }
    if (missionOnce(42, [] { return qivTechOwned("FireControl") != 0; })) {
        qivObjectiveSetState("ResearchDefenders", 1);
    }
    if (missionOnce(43, [] { return shipsOf(FIGHTING_TEAMS) == 0; })) {
        // mission05Watch tests this variable before it calls watchObjectives, so the delay for the
        // final event starts on the next run.
        qivVarDefineWith("G_ReadyToHYPERSPACE", 1);
        qivTimerAddAndRun("G_MissionCompleteTimer", 5);
        qivObjectiveSetState("EradicateEnemies", 1);
        qivMusicStop(4.0f);
    }
    // Needs no flag of its own: the timer is started under a one-time flag and removed when it is
    // found done, so the objective is added once.
    if (qivTimerDoneRemove("G_MissionCompleteTimer")) {
        objectivePrimary("Hyperspace");
    }
}

void playTechEvent(const char* event)
{
    if (qivVarRead(event) == 0) {
        qivVarDefineWith(event, 1);
        // The first variable asks for one particular event; this one closes the whole choice,
        // whichever event was taken.
        qivVarDefineWith("G_TechEventHasPlayed", 1);
    }
}

// The technology event once its timer has run out (the timer stays): plasma
// for a player who has ion weapons or may research them, ion for one with
// plasma weapons, plasma when neither may be researched.
void watchTechnology()
{
    if (missionOnce(44, [] { return true; })) {
        // The delay differs from game to game, within 195 to 250.
        qivTimerAddAndRun("G_PlayIonOrPlasmaEvent", qivRandomRange(195, 250));
    }
    // The order is the priority. A player who may research both weapons meets the first entry and
    // gets the plasma event. Entries 45, 47 and 49 together cover every case of what may be
    // researched, so one of them fits once the timer is done; 48 catches a player who owns plasma
    // weapons when neither may be researched, before 49 does.
    const struct {
        int32_t flag;
        bool (*condition)();
        const char* event;
    } choices[] = {
        {45, [] { return qivTechResearchAllowed("IonWeapons") != 0; }, "G_PlayPlasmaTechEvent"},
        {46, [] { return qivTechOwned("IonWeapons") != 0; }, "G_PlayPlasmaTechEvent"},
        {47, [] { return qivTechResearchAllowed("PlasmaWeapons") != 0; }, "G_PlayIonTechEvent"},
        {48, [] { return qivTechOwned("PlasmaWeapons") != 0; }, "G_PlayIonTechEvent"},
        {49, [] { return qivTechResearchAllowed("PlasmaWeapons") == 0 && qivTechResearchAllowed("IonWeapons") == 0; },
         "G_PlayPlasmaTechEvent"},
    };
    for (const auto& choice : choices) {
        // The variable is read again for each entry, so the first event taken shuts out the later
        // entries in the same run. The timer is only asked and not removed, because each entry has
        // to see it as done.
        if (qivVarRead("G_TechEventHasPlayed") == 0 && missionOnce(choice.flag, [&] {
                return qivTimerDone("G_PlayIonOrPlasmaEvent") != 0 && choice.condition();
            })) {
            playTechEvent(choice.event);
        }
    }
    // The variable that adds the ResearchDefenders objective also unlocks FireControl, the
    // technology that fulfils it.
    if (missionOnce(50, [] { return isOne("G_TeachDefenderEventHasPlayed"); })) {
        qivTechAllowResearch("FireControl");
    }
    // The ladder's numbers continue this file's flags, which run from 28 to 50; a new flag here
    // should take neither 51 nor 52.
    missionHullLadder(51, 52);
}

void startMachine(const Mission05Machine& machine, const char* team)
{
    AITeam* found = qivTeamByName(team);
    // A team that the level does not contain is passed over, and its machine is not started.
    if (found != nullptr) {
        qivStartTeamMachine(machine.name, machine.init, machine.watch, found);
    }
}

} // namespace

void mission05Init()
{
    missionScopeMission(SCRIPT_NAME);
    // The counters must be 0 before the machines start. destroyerInit, for one, raises
    // G_NumDestroyerTeams and takes the result as its own number, which has to be 1 for the first
    // team.
    for (const char* name :
         {"G_TOTALInterceptorsKilled", "G_TOTALOriginalInterceptors", "G_InterceptorsKilledTOTAL",
          "G_TOTALFrigatesKilled", "G_NumFrigateTeams", "G_TOTALDestroyersKilled", "G_NumDestroyerTeams",
          "G_FrigatesUnderAttack", "G_DestroyersUnderAttack", "G_CarrierUnderAttack", "G_SupportFrigateUnderAttack"}) {
        qivVarDefineWith(name, 0);
    }
    // Starting from the real strengths means that a ship lost before the first run of the watch is
    // still counted as a kill.
    qivVarDefineWith("G_LASTInterceptorsInLevel", shipsOf(INTERCEPTOR_TEAMS));
    qivVarDefineWith("G_LASTFrigatesInLevel", shipsOf(FRIGATE_TEAMS));
    qivVarDefineWith("G_LASTDestroyersInLevel", shipsOf(DESTROYER_TEAMS));
    qivVarDefineWith("G_CURRENTInterceptorsInLevel", 0);
    qivVarDefineWith("G_CURRENTFrigatesInLevel", 0);
    qivVarDefineWith("G_CURRENTDestroyersInLevel", 0);
    startMachine(mission05IntelMachine, "FleetIntel");
    startMachine(mission05CollectorMachine, "Collector");
    startMachine(mission05CollectorMachine, "Collector2");
    for (const char* team : INTERCEPTOR_TEAMS) {
        startMachine(mission05WingMachine, team);
    }
    for (const char* team : FRIGATE_TEAMS) {
        startMachine(mission05FrigateMachine, team);
    }
    // The start order gives the teams their numbers: Destroyers1 comes first and becomes 1,
    // Destroyers2 becomes 2, and the machine builds its team, path and selection names from that
    // number.
    for (const char* team : DESTROYER_TEAMS) {
        startMachine(mission05DestroyerMachine, team);
    }
    startMachine(mission05SupportMachine, "SupportFrigate");
    for (const char* team : {"Probes1", "Probes2", "Probes3"}) {
        startMachine(mission05ProbeMachine, team);
    }
    for (const char* team : {"Defenders1", "Defenders2", "Defenders3"}) {
        startMachine(mission05DefenderMachine, team);
    }
    startMachine(mission05CarrierMachine, "Carrier");
    startMachine(mission05KamikazeMachines[0], "Kamikaze");
    startMachine(mission05KamikazeMachines[1], "Kamikaze2");
    // Comes last, after the variables are set and the machines are started.
    qivAutosave(5, missionText(saveTitle));
}

void mission05Watch()
{
    missionScopeMission(SCRIPT_NAME);
    if (missionOnce(28, [] { return true; })) {
        qivTimerAddAndRun("LocationCardTimer", 1);
    }
    if (qivTimerDoneRemove("LocationCardTimer")) {
        qivShowLocationCard(5000, missionText(locationCard));
    }
    if (missionOnce(29, [] { return isOne("G_ReadyToHYPERSPACE"); })) {
        qivTimerAddAndRun("G_WaitToPlayFinalEvent", 5);
    }
    // Any state other than 0 starts the delay of 105 to 165 before the resourcer event.
    if (missionOnce(30, [] { return qivObjectiveState("SendProbe") != 0; })) {
        qivTimerAddAndRun("G_WaitToPlayResourcerEvent", qivRandomRange(105, 165));
    }
    // These selections are refreshed on each run and shared by name: the destroyers leave their
    // patrol when CarrierVolTOTAL holds a ship.
    scanZone("FrigateVolume", "FrigateVol");
    scanZone("CarrierVolume", "CarrierVol");
    watchActs();
    // Done without scanZone because this zone needs motherships and not the three smaller classes.
    SelectionBuffer* nearMothership = qivSelectionByName("MothershipVolTOTAL");
    qivEnemiesInVolume(qivVolumeByName("MothershipVolume"), nearMothership);
    qivSelectClass(qivSelectionByName("PlayerMothership"), nearMothership, "CLASS_Mothership");
    watchObjectives();
    watchTechnology();
}

const AitWatchFn* mission05WatchTable(int32_t* count)
{
    // The table is built at the first call and kept; later calls return the same array. The count
    // doubles as the mark that it is built, so the parts are not appended a second time.
    static AitWatchFn table[160];
    static int32_t tableCount = 0;
    if (tableCount == 0) {
        using Part = const AitWatchFn* (*)(int32_t*);
        // The order of the parts, and the order within each part, fixes the index of each watch in
        // the table.
        const Part parts[] = {mission05IntelWatches, mission05WingWatches, mission05FrigateWatches,
                              mission05CapitalWatches, mission05SmallWatches};
        for (Part part : parts) {
            int32_t partCount = 0;
            const AitWatchFn* watches = part(&partCount);
            // Tested before the part is copied, so the array is not written past its end. With 148
            // entries held, a part of 16 would make 164 and end the program with the message.
            if (tableCount + partCount > int32_t(sizeof table / sizeof table[0])) {
                debugFatalExitf(__FILE__, __LINE__, "\nMission05: more watches than its table holds");
            }
            for (int32_t i = 0; i < partCount; ++i) {
                table[tableCount++] = watches[i];
            }
        }
    }
    *count = tableCount;
    return table;
}
