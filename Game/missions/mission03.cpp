// Mission 3's script: the cryo trays under attack.  The mission init spins
// the wreckage, starts the five machines and saves the game; the mission
// watch keeps the player's trays, frigates and salvage corvettes listed,
// counts the salvage corvettes lost and opens the technology chain.
#include <cstring>
#include <initializer_list>

#include "core/debug.h"
#include "missions/mission03.h"
#include "missions/missions.h"
#include "script/qiv.h"
#include "script/qivattrib.h"
#include "script/qivgame.h"
#include "script/qivquery.h"
#include "script/qivvars.h"

namespace {

// Sets the mission up once in mission03Init and then keeps its shared facts current in
// mission03Watch. The init must run first, because the watch compares the salvage corvettes with a
// count the init stored. Results are left in named variables and selections rather than returned.
// The remaining functions hand out texts in the current language, a one-ship selection, and one
// table joined from the watches of the story and the frigate machines.
const char* const SCRIPT_NAME = "Mission03";

struct ObjectiveText {
    const char* name;
    MissionText text;
};

// The name is the key that mission03ObjectiveText compares exactly, so it must not be translated.
// Leading spaces are part of the text handed out.
const ObjectiveText objectiveTexts[] = {
    {"DefendCryos",
     {"Defend the Cryo Trays", "Defendre les plateaux cryogeniques", "Die Kryoschalen verteidigen",
      "Defender las bandejas criogenicas", "Difendere i vassoi criogenici"}},
    {"CaptureOne",
     {"Capture an enemy Frigate", "Capturer une fregate ennemie", "Eine feindliche Fregatte kapern",
      "Capturar una fragata enemiga", "Catturare una fregata nemica"}},
    {"GoForCryos",
     {"Bring the Cryo Trays aboard", "Ramener les plateaux cryogeniques a bord", "Die Kryoschalen an Bord holen",
      "Subir a bordo las bandejas criogenicas", "Portare a bordo i vassoi criogenici"}},
    {"Hyperspace",
     {"          Hyperspace", "         Hyperespace", "           Hyperraum", "         Hiperespacio",
      "           Iperspazio"}},
};

const MissionText hyperspacePopup = {"The hyperspace module is ready", "Le module d'hyperespace est pret",
                                     "Das Hyperraummodul ist bereit", "El modulo de hiperespacio esta listo",
                                     "Il modulo iperspaziale e pronto"};

const MissionText locationCard = {"The Scaffolds of Tessaly", "Les echafaudages de Tessaly",
                                  "Die Geruestwerften von Tessaly", "Los andamios de Tessaly",
                                  "Le impalcature di Tessaly"};

const MissionText autosaveTitle = {"Mission 3 - The Cryo Trays", "Mission 3 - Les plateaux cryogeniques",
                                   "Mission 3 - Die Kryoschalen", "Mision 3 - Las bandejas criogenicas",
                                   "Missione 3 - I vassoi criogenici"};

// Derelict spins in thousandths: x, y, z and the random spread.
struct Spin {
    const char* derelict;
    int32_t x, y, z, spread;
};

// A value of 20 means 0.020. The scaffold and its finger A have equal values and no spread, so
// they turn alike; the junk has zero on each axis and gets its spin from the spread alone.
const Spin spins[] = {
    {"Scaffold_scarred", -7, 20, 0, 0},      {"ScaffoldFingerA_scarred", -7, 20, 0, 0},
    {"ScaffoldFingerB_scarred", 28, -15, 0, 5}, {"Junk1_strut", 0, 0, 0, 180},
    {"Junk0_sensors", 0, 0, 0, 100},         {"Junk1_partA", 0, 0, 0, 230},
    {"Junk1_partB", 0, 0, 0, 300},
};

// "DamagedCryo" on the tenth tray team: three quarters of its health.
void damagedCryoInit()
{
    missionScopeTeam(QIV_SCOPE_MACHINE);
    qivTeamSetHealthPercent(75);
}

// A team that is not found is skipped without a message, so nothing its machine's init would set
// up gets done.
void startMachine(const char* machine, QivFn init, QivFn watch, const char* team)
{
    AITeam* scriptTeam = qivTeamByName(team);
    if (scriptTeam != nullptr) {
        qivStartTeamMachine(machine, init, watch, scriptTeam);
    }
}

// One loss a step in which the count fell, however many were lost.
void countSalvageLosses()
{
    const int32_t count = qivFindEnemyShipsOfType(qivSelectionByName("Sal"), "SalCapCorvette");
    qivVarDefineWith("SalcapCurCount", count);
    const int32_t last = qivVarRead("SalcapLastCount");
    if (count < last) {
        qivVarIncrement("G_SalcapKilled");
    }
    // Rises must be stored too. If the count goes from 3 to 5 and then to 4, the last step is a
    // loss only because 5 was remembered; against 3 it would be missed.
    if (count != last) {
        qivVarWrite("SalcapLastCount", count);
    }
}

} // namespace

const char* mission03ObjectiveText(const char* name)
{
    for (const ObjectiveText& entry : objectiveTexts) {
        if (std::strcmp(entry.name, name) == 0) {
            return missionText(entry.text);
        }
    }
    // An unknown name is returned as its own text, so the caller does not get null.
    return name;
}

const char* mission03LocationCard()
{
    return missionText(locationCard);
}

const char* mission03HyperspacePopup()
{
    return missionText(hyperspacePopup);
}

// Returns the name of a selection, not the ship. Every call refills the same selection "Stuff", so
// use one result before asking for another team's ship.
const char* mission03FirstShipOf(const char* team)
{
    const char* const scratch = "Stuff";
    qivSelectIndex(qivSelectionByName(scratch), qivTeamShipsByName(team), 0);
    return scratch;
}

void mission03Init()
{
    missionScopeMission(SCRIPT_NAME);
    for (const Spin& spin : spins) {
        qivDerelictSpin(spin.derelict, spin.x, spin.y, spin.z, spin.spread);
    }
    startMachine("ImNotHere", mission03StoryInit, mission03StoryWatch, "ImNotHere");
    for (int32_t i = 0; i < mission03FrigateMachineCount; ++i) {
        const Mission03Machine& machine = mission03FrigateMachines[i];
        startMachine(machine.name, machine.init, machine.watch, machine.name);
    }
    startMachine("DamagedCryo", damagedCryoInit, nullptr, "CryoTray10");
    qivVarDefineWith("G_SalcapKilled", 0);
    // The starting corvettes are the baseline. With 4 at the start, a loss before the first watch
    // step gives 3 against 4 and is counted; a baseline of 0 would hide it.
    qivVarDefineWith("SalcapLastCount", qivFindEnemyShipsOfType(qivSelectionByName("Sal"), "SalCapCorvette"));
    qivVarDefineWith("G_SalCapNearby", 0);
    // Comes last, so that the spins, machines and counters are already set up when the save is
    // asked for.
    qivAutosave(3, missionText(autosaveTitle));
}

void mission03Watch()
{
    missionScopeMission(SCRIPT_NAME);
    qivFindEnemyShipsOfType(qivSelectionByName("CryoTrays"), "CryoTray");
    qivFindEnemyShipsOfType(qivSelectionByName("EnemyFrigs"), "StandardFrigate");
    countSalvageLosses();
    // The flag is lowered when its timer has run out; removing the timer in the same call keeps a
    // finished one from lowering it again later.
    if (qivTimerDoneRemove("G_SalCapNearbyRepeat")) {
        qivVarDefineWith("G_SalCapNearby", 0);
    }
    // Each technology owned opens research of the next. The three tests are separate rather than
    // else branches, so a player who already owns several can have more than one opened in the
    // same step.
    if (missionOnce(17, [] { return qivTechOwned("Chassis1") != 0; })) {
        qivTechAllowResearch("MassDrive10Kt");
    }
    if (missionOnce(18, [] { return qivTechOwned("MassDrive10Kt") != 0; })) {
        qivTechAllowResearch("Chassis2");
    }
    if (missionOnce(19, [] { return qivTechOwned("Chassis2") != 0; })) {
        qivTechAllowResearch("MediumGuns");
    }
}

// The table is static and is filled on the first call; later calls return the same array, which
// the caller must not free.
const AitWatchFn* mission03WatchTable(int32_t* count)
{
    static AitWatchFn table[96];
    static int32_t filled = 0;
    if (filled == 0) {
        for (const AitWatchFn* (*part)(int32_t*) : {mission03StoryWatches, mission03FrigateWatches}) {
            int32_t partCount = 0;
            const AitWatchFn* watches = part(&partCount);
            // Tested before the copy, so an oversized part is not written past the end. Parts of
            // 60 and 36 fill the 96 entries exactly and pass; 60 and 37 do not.
            if (filled + partCount > int32_t(sizeof table / sizeof table[0])) {
                debugFatalExitf(__FILE__, __LINE__, "\nMission03: its watches overflow the table");
            }
            std::memcpy(&table[filled], watches, size_t(partCount) * sizeof(AitWatchFn));
            filled += partCount;
        }
    }
    *count = filled;
    return table;
}
