// Mission 4's script: the traders' visit and the raid that follows it.  The
// mission init starts the twelve machines, saves the game and shows the
// location card; the mission watch rebuilds the selections that the
// machines read, meets the carrier's objective, gives the hyperspace
// objective once every attacker is beaten and opens the technology chain.
#include <cstring>
#include <initializer_list>

#include "core/debug.h"
#include "missions/mission04.h"
#include "missions/missionladder.h"
#include "missions/missions.h"
#include "script/qiv.h"
#include "script/qivgame.h"
#include "script/qivpresent.h"
#include "script/qivquery.h"
#include "script/qivvars.h"

namespace {

// The watch passes this name to missionScopeMission on entry, as the init does, so both work under
// the same mission scope.
const char* const SCRIPT_NAME = "Mission04";

// The pair is spoken together with the hyperspace objective; mission04RaceSpeech picks one of them
// by the player's race.
constexpr uint32_t SPEECH_LEAVE_RACE0 = 0x100011f6u;
constexpr uint32_t SPEECH_LEAVE_RACE1 = 0x100011f7u;

// One row per objective: name is both the lookup key and the name the objective calls use, so
// changing it here alone makes the lookup miss.
struct ObjectiveText {
    const char* name;
    MissionText text;
    MissionText popup;
};

// The leading blanks in the "Hyperspace" texts are part of what is displayed and differ by
// language. That entry and "DestroyP1Ms" carry the same words in text and popup.
const ObjectiveText objectiveTexts[] = {
    {"CollectResources",
     {"Harvest the resources", "Recolter les ressources", "Rohstoffe abbauen", "Recolectar los recursos",
      "Raccogliere le risorse"},
     {"Our reserves are low: harvest", "Nos reserves sont basses : recoltez", "Unsere Vorraete sind knapp: abbauen",
      "Nuestras reservas son bajas: recolecte", "Le riserve sono scarse: raccogliete"}},
    {"BuildResourceController",
     {"Build a Resource Controller", "Construire un controleur de ressources", "Einen Rohstoffkontrolleur bauen",
      "Construir un controlador de recursos", "Costruire un controllore di risorse"},
     {"A controller by the veins speeds the harvest", "Un controleur pres des filons accelere la recolte",
      "Ein Kontrolleur an den Adern beschleunigt den Abbau", "Un controlador junto a las vetas acelera la recoleccion",
      "Un controllore presso le vene accelera la raccolta"}},
    {"ProtectTheFleet",
     {"Protect the fleet", "Proteger la flotte", "Die Flotte schuetzen", "Proteger la flota", "Proteggere la flotta"},
     {"Raiders are attacking the fleet", "Des pillards attaquent la flotte", "Pluenderer greifen die Flotte an",
      "Unos saqueadores atacan la flota", "I predoni attaccano la flotta"}},
    {"DestroyP1Ms",
     {"Destroy the raider carrier", "Detruire le porte-vaisseaux pillard", "Den Traeger der Pluenderer zerstoeren",
      "Destruir el portanaves saqueador", "Distruggere la portaerei dei predoni"},
     {"Destroy the raider carrier", "Detruire le porte-vaisseaux pillard", "Den Traeger der Pluenderer zerstoeren",
      "Destruir el portanaves saqueador", "Distruggere la portaerei dei predoni"}},
    {"Hyperspace",
     {"          Hyperspace", "         Hyperespace", "           Hyperraum", "         Hiperespacio",
      "           Iperspazio"},
     {"          Hyperspace", "         Hyperespace", "           Hyperraum", "         Hiperespacio",
      "           Iperspazio"}},
};

const MissionText traderWelcome = {"Greetings, travellers of the deep.", "Salutations, voyageurs des profondeurs.",
                                   "Gruesse, Reisende der Tiefe.", "Saludos, viajeros de las profundidades.",
                                   "Saluti, viaggiatori delle profondita."};
const MissionText traderOffer = {"We bring one marvel for those who can pay.",
                                 "Nous apportons une merveille a qui peut payer.",
                                 "Wir bringen ein Wunderwerk fuer den, der zahlen kann.",
                                 "Traemos una maravilla para quien pueda pagar.",
                                 "Portiamo una meraviglia per chi puo pagare."};
const MissionText traderWarning = {"Others follow us. Trade quickly.", "D'autres nous suivent. Echangez vite.",
                                   "Andere folgen uns. Handelt schnell.", "Otros nos siguen. Comercie deprisa.",
                                   "Altri ci seguono. Commerciate in fretta."};

const MissionText frigateLabel = {"Ion Array Frigate", "Fregate a canon ionique", "Ionenfregatte",
                                  "Fragata ionica", "Fregata a ioni"};
const MissionText carrierLabel = {"Raider Carrier", "Porte-vaisseaux pillard", "Pluenderer-Traeger",
                                  "Portanaves saqueador", "Portaerei dei predoni"};
const MissionText locationCard = {"The Merchant Lanes of Korvath", "Les routes marchandes de Korvath",
                                  "Die Handelsstrassen von Korvath", "Las rutas mercantes de Korvath",
                                  "Le rotte mercantili di Korvath"};
const MissionText autosaveTitle = {"Mission 4 - The Traders", "Mission 4 - Les marchands", "Mission 4 - Die Haendler",
                                   "Mision 4 - Los mercaderes", "Missione 4 - I mercanti"};

// A linear search with an exact, case-sensitive comparison. A name outside the table gives null,
// which both public text functions turn back into the name itself.
const ObjectiveText* objectiveEntry(const char* name)
{
    for (const ObjectiveText& entry : objectiveTexts) {
        if (std::strcmp(entry.name, name) == 0) {
            return &entry;
        }
    }
    return nullptr;
}

// The ten enemy teams whose ships "AllP1" gathers.
const char* const ENEMY_TEAMS[] = {"RaiderFighters", "RaiderHarrassFighters", "IonFrig1", "IonFrig2", "IonFrig3",
                                   "StdCorvette1",   "StdCorvette2",          "MissileCorvette1", "P1Mothership",
                                   "ProtectFrigs"};
// Together with CAPITAL_TEAMS this splits the ten ENEMY_TEAMS into two groups of five with no
// overlap. fightOver treats the groups differently, so a new enemy team needs a place in
// ENEMY_TEAMS and in one of the two groups.
const char* const RAIDER_TEAMS[] = {"RaiderFighters", "RaiderHarrassFighters", "StdCorvette1", "StdCorvette2",
                                    "MissileCorvette1"};
// These teams must be down to zero ships before the fight can count as over; the raider teams only
// have to be free of attackers.
const char* const CAPITAL_TEAMS[] = {"P1Mothership", "IonFrig1", "IonFrig2", "IonFrig3", "ProtectFrigs"};

// A row names the selection to fill and the class that fills it.
struct ClassSelection {
    const char* selection;
    const char* className;
};

const ClassSelection playerClasses[] = {
    {"PlayerFighters", "CLASS_Fighter"},     {"PlayerCorvettes", "CLASS_Corvette"},
    {"PlayerMothership", "CLASS_Mothership"}, {"PlayerFrigates", "CLASS_Frigate"},
    {"PlayerDestroyer", "CLASS_Destroyer"},  {"PlayerHeavyCruiser", "CLASS_HeavyCruiser"},
    {"PlayerCarrier", "CLASS_Carrier"},
};
const ClassSelection attackingClasses[] = {
    {"AttackingFighters", "CLASS_Fighter"},        {"AttackingCorvettes", "CLASS_Corvette"},
    {"AttackingFrigates", "CLASS_Frigate"},        {"AttackingDestroyer", "CLASS_Destroyer"},
    {"AttackingHeavyCruiser", "CLASS_HeavyCruiser"}, {"AttackingCarrier", "CLASS_Carrier"},
};

// Narrows one source selection into a named selection per row. The source has to be filled before
// the call, because the rows are picked from what it holds at that moment.
void selectClasses(const ClassSelection* rows, size_t count, SelectionBuffer* source)
{
    for (size_t i = 0; i < count; ++i) {
        qivSelectClass(qivSelectionByName(rows[i].selection), source, rows[i].className);
    }
}

// Order matters here: "PlayerShips" and "EnemyAttackers" are filled first, then the class
// selections are cut from them, and "AttackingCapitalShips" is put together last from four of
// those. Moving a derived selection above its source would leave it one pass behind.
void rebuildSelections()
{
    LevelVolume* world = qivVolumeByName("WorldSphere");
    SelectionBuffer* playerShips = qivSelectionByName("PlayerShips");
    qivEnemiesInVolume(world, playerShips);
    selectClasses(playerClasses, sizeof playerClasses / sizeof playerClasses[0], playerShips);
    qivSelectType(qivSelectionByName("PlayerResourcers"), playerShips, "ResourceCollector");
    qivSelectCapital(qivSelectionByName("PlayerCapitalShips"), playerShips);
    SelectionBuffer* attackers = qivSelectionByName("EnemyAttackers");
    // Only attackers of the carrier's team are gathered, so the Attacking... selections say
    // nothing about ships that fire on the other enemy teams.
    qivAttackersOfTeam(qivTeamByName("P1Mothership"), attackers);
    selectClasses(attackingClasses, sizeof attackingClasses / sizeof attackingClasses[0], attackers);
    SelectionBuffer* capitals = qivSelectionByName("AttackingCapitalShips");
    // The capitals are built by adding four selections one after another, so the buffer is emptied
    // first; otherwise ships from the previous pass would stay in it.
    qivSelectionClear(capitals);
    for (const char* name : {"AttackingFrigates", "AttackingDestroyer", "AttackingHeavyCruiser", "AttackingCarrier"}) {
        qivSelectionAdd(capitals, qivSelectionByName(name));
    }
    qivShipsInVolume(world, qivSelectionByName("AllShips"));
    for (const char* team : ENEMY_TEAMS) {
        qivSelectionAdd(qivSelectionByName("AllP1"), qivTeamShipsByName(team));
    }
}

// Every capital team gone, no raider team under attack and the oldest enemy
// ship left not on an attack order.
bool fightOver()
{
    // One surviving ship in any of these teams settles the answer at once, before the attack
    // queries below are made.
    for (const char* team : CAPITAL_TEAMS) {
        if (mission04TeamShips(team) != 0) {
            return false;
        }
    }
    for (const char* team : RAIDER_TEAMS) {
        // "Out" is a scratch selection overwritten for each team; only the returned count is used.
        if (qivAttackersOfTeam(qivTeamByName(team), qivSelectionByName("Out")) != 0) {
            return false;
        }
    }
    return qivShipsOrderKind(qivSelectionByName("AllP1")) != 2;
}

// The machines in the init's order, each with its script team.
const char* const MACHINES[][2] = {
    {"RaiderFighters", "RaiderFighters"},
    {"RaiderHarrassFighters", "RaiderHarrassFighters"},
    {"IonFrig1", "IonFrig1"},
    {"IonFrig2", "IonFrig2"},
    {"IonFrig3", "IonFrig3"},
    {"StdCorvette1", "StdCorvette1"},
    {"StdCorvette2", "StdCorvette2"},
    {"MissileCorvette1", "MissileCorvette1"},
    {"P1Mothership", "P1Mothership"},
    {"MissionBriefing", "TeamOfDummys"},
    {"Traders", "Traders"},
    {"ProtectFrigs", "ProtectFrigs"},
};

// Looks through the two single machines first and then through the raider and carrier arrays,
// whose lengths come from their own files. The pointer refers to a global constant, so the caller
// frees nothing; an unknown name gives null.
const Mission04Machine* machineNamed(const char* name)
{
    if (std::strcmp(name, mission04TraderMachine.name) == 0) {
        return &mission04TraderMachine;
    }
    if (std::strcmp(name, mission04BriefingMachine.name) == 0) {
        return &mission04BriefingMachine;
    }
    for (int32_t i = 0; i < mission04RaiderMachineCount; ++i) {
        if (std::strcmp(name, mission04RaiderMachines[i].name) == 0) {
            return &mission04RaiderMachines[i];
        }
    }
    for (int32_t i = 0; i < mission04CarrierMachineCount; ++i) {
        if (std::strcmp(name, mission04CarrierMachines[i].name) == 0) {
            return &mission04CarrierMachines[i];
        }
    }
    return nullptr;
}

} // namespace

// An unknown objective name comes back unchanged, so the caller has something to show and never
// gets null for a name it passed in. The returned pointer is then the caller's own string.
const char* mission04ObjectiveText(const char* name)
{
    const ObjectiveText* entry = objectiveEntry(name);
    return entry != nullptr ? missionText(entry->text) : name;
}

const char* mission04ObjectivePopup(const char* name)
{
    const ObjectiveText* entry = objectiveEntry(name);
    return entry != nullptr ? missionText(entry->popup) : name;
}

const char* mission04TraderLine(int32_t line)
{
    switch (line) {
    case 0:
    case 1:
        return missionText(traderWelcome);
    case 2:
        return missionText(traderOffer);
    case 4:
    case 5:
        return missionText(traderWarning);
    default:
        return nullptr;
    }
}

const char* mission04FrigatePingLabel()
{
    return missionText(frigateLabel);
}

const char* mission04CarrierPingLabel()
{
    return missionText(carrierLabel);
}

// Index 0 of the team's ships is copied into the shared selection, and the result is its name, not
// a ship. The next call for another team overwrites it, so use the name before calling again.
const char* mission04FirstShipOf(const char* team)
{
    const char* const scratch = "FirstShip";
    qivSelectIndex(qivSelectionByName(scratch), qivTeamShipsByName(team), 0);
    return scratch;
}

bool mission04Holds(const char* selection)
{
    return qivSelectionCount(qivSelectionByName(selection)) > 0;
}

bool mission04ArriveOnMessage(const char* message, const char* point)
{
    if (qivTeamGotMessage(message) == 0) {
        return false;
    }
    qivTeamHyperspaceIn(qivPointByName(point));
    return true;
}

bool mission04IntelWait()
{
    return qivIntelEventEnded() != 0;
}

int32_t mission04TeamShips(const char* team)
{
    return qivSelectionCount(qivTeamShipsByName(team));
}

void mission04RaceSpeech(uint32_t race0, uint32_t race1)
{
    const int32_t race = qivPlayerRace();
    // For another race nothing is spoken, but the caller goes on, so objectives that follow the
    // speech are still given.
    if (race == 0 || race == 1) {
        qivSpeechEvent(race == 0 ? race0 : race1, 0);
    }
}

// The machines are started in the order of MACHINES, then the game is saved and the location card
// shown.
void mission04Init()
{
    missionScopeMission(SCRIPT_NAME);
    for (const auto& row : MACHINES) {
        const Mission04Machine* machine = machineNamed(row[0]);
        AITeam* team = qivTeamByName(row[1]);
        // A row whose machine or script team cannot be found is passed over without a message, and
        // the remaining rows still start.
        if (machine != nullptr && team != nullptr) {
            qivStartTeamMachine(machine->name, machine->init, machine->watch, team);
        }
    }
    qivAutosave(4, missionText(autosaveTitle));
    qivShowLocationCard(10000, missionText(locationCard));
    // Zero stands for no striker yet. The protection report reads this variable and points at a
    // raider team only for values 1 to 5.
    qivVarDefineWith("G_FirstStriker", 0);
}

// The steps numbered 32 to 34 each act once, when their condition first holds. The briefing
// machine uses 8 to 14 for its own steps.
void mission04Watch()
{
    missionScopeMission(SCRIPT_NAME);
    // Done before the checks because fightOver reads "AllP1", which this call fills.
    rebuildSelections();
    // The carrier's objective depends on its own team alone: it is met as soon as that team has no
    // ships, even while frigates or raiders fight on.
    if (missionOnce(32, [] { return mission04TeamShips("P1Mothership") == 0; })) {
        qivObjectiveSetState("DestroyP1Ms", 1);
        qivMusicStop(12.0f);
    }
    // Steps 33 and 34 form a chain: the end of the fight starts a 5 second timer, and the timer's
    // end gives the hyperspace objective. If the fight ends at second 100, the objective comes at
    // about second 105.
    if (missionOnce(33, fightOver)) {
        qivTimerAddAndRun("EndOfTheWorldAsWeKnowIt", 5);
    }
    if (missionOnce(34, [] { return qivTimerDoneRemove("EndOfTheWorldAsWeKnowIt") != 0; })) {
        mission04RaceSpeech(SPEECH_LEAVE_RACE0, SPEECH_LEAVE_RACE1);
        const char* text = mission04ObjectiveText("Hyperspace");
        // One string serves as both text and popup, which loses nothing since the table holds the
        // same words for both.
        qivObjectiveAddPrimary("Hyperspace", text, text);
        // Fleet protection is met only here, after the delay, and not when the carrier falls.
        qivObjectiveSetState("ProtectTheFleet", 1);
    }
    // These two numbers follow on from the steps above and belong to the hull ladder, so a new
    // step in this watch needs another number.
    missionHullLadder(35, 36);
}

// Joins the watches of the four machine files into one static array. The first call fills it and
// later calls return the same pointer and count. Parts are appended in the listed order, so one
// more briefing watch moves the raider and carrier watches up by one place.
const AitWatchFn* mission04WatchTable(int32_t* count)
{
    static AitWatchFn table[160];
    static int32_t filled = 0;
    // The filled count doubles as the mark that the table is built.
    if (filled == 0) {
        for (const AitWatchFn* (*part)(int32_t*) :
             {mission04TraderWatches, mission04BriefWatches, mission04RaiderWatches, mission04CarrierWatches}) {
            int32_t partCount = 0;
            const AitWatchFn* watches = part(&partCount);
            // Checked before the copy so that the array is never overrun. Exactly 160 fits: with
            // 150 filled, a part of 10 is copied and a part of 11 ends in the fatal exit.
            if (filled + partCount > int32_t(sizeof table / sizeof table[0])) {
                debugFatalExitf(__FILE__, __LINE__, "\nMission04: its watches overflow the table");
            }
            std::memcpy(&table[filled], watches, size_t(partCount) * sizeof(AitWatchFn));
            filled += partCount;
        }
    }
    *count = filled;
    return table;
}
