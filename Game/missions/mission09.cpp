// Mission 9's script: a silent alien vessel among drifting ships it has
// taken over.  The mission init starts the vessel, fleet intelligence and
// the seized teams, saves and shows where the fleet is; the mission watch
// opens the technologies the salvage and the research lead to.
#include <initializer_list>

#include "missions/mission09.h"
#include "missions/missionladder.h"
#include "missions/missions.h"
#include "missions/missionwatch.h"
#include "script/qiv.h"
#include "script/qivgame.h"
#include "script/qivpresent.h"
#include "script/qivquery.h"
#include "script/qivvars.h"

namespace {

// Sets the mission going, then polls script variables for what it has earned. mission09Init starts
// the machines on their teams, and from then on these talk through variables and messages rather
// than calls. mission09Watch picks up G_LetmGrav, set by the story's gravity-well state, and
// G_GiveMissileTech, set by the seized teams' machine. The texts and two small helpers serve the
// mission's other files, and mission09WatchTable joins those files' watches into one table.
const char* const SCRIPT_NAME = "Mission09";

// The strings stand in the order English, French, German, Spanish, Italian, as in the texts below,
// and in plain ASCII: accents are dropped and umlauts spelled out, as in zerstoeren.
const MissionText saveTitle = {"09 - The Silent Reach", "09 - Le Confin silencieux", "09 - Die stille Weite",
                               "09 - El Confin silencioso", "09 - La Distesa silenziosa"};
const MissionText locationCard = {"Deep Space - The Silent Reach", "Espace profond - Le Confin silencieux",
                                  "Tiefer Raum - Die stille Weite", "Espacio profundo - El Confin silencioso",
                                  "Spazio profondo - La Distesa silenziosa"};

// A team that is not found is passed over silently, so the caller cannot tell that its machine was
// not started.
void startOn(const char* machine, const char* teamName, QivFn init, QivFn watch)
{
    AITeam* team = qivTeamByName(teamName);
    if (team != nullptr) {
        qivStartTeamMachine(machine, init, watch, team);
    }
}

} // namespace

const MissionText mission09InvestigateText = {"Investigate the Anomaly", "Examiner l'anomalie",
                                              "Die Anomalie untersuchen", "Investigar la anomalia",
                                              "Indagare sull'anomalia"};
const MissionText mission09InvestigatePopup = {
    "Sensors show a ship unlike any we know. Send a team to examine it.",
    "Les capteurs montrent un vaisseau different de tous ceux que nous connaissons. Envoyez une equipe l'examiner.",
    "Die Sensoren zeigen ein Schiff, das keinem bekannten gleicht. Schickt eine Gruppe, um es zu untersuchen.",
    "Los sensores muestran una nave distinta a todas las conocidas. Enviad un equipo a examinarla.",
    "I sensori mostrano una nave diversa da ogni altra conosciuta. Inviate una squadra a esaminarla."};
const MissionText mission09DestroyText = {"Destroy the Alien Vessel", "Detruire le vaisseau extraterrestre",
                                          "Das fremde Schiff zerstoeren", "Destruir la nave alienigena",
                                          "Distruggere la nave aliena"};
const MissionText mission09SalvageText = {
    "Board and Salvage the Unknown Vessel", "Aborder et recuperer le vaisseau inconnu",
    "Das unbekannte Schiff entern und bergen", "Abordar y recuperar la nave desconocida",
    "Abbordare e recuperare la nave sconosciuta"};
const MissionText mission09HyperspaceText = {"          Hyperspace", "         Hyperespace", "           Hyperraum",
                                             "         Hiperespacio", "           Iperspazio"};
const MissionText mission09TraderGreeting = {
    "Welcome, travellers. We have something that may interest you.",
    "Bienvenue, voyageurs. Nous avons quelque chose qui pourrait vous interesser.",
    "Willkommen, Reisende. Wir haben etwas, das euch gefallen koennte.",
    "Bienvenidos, viajeros. Tenemos algo que puede interesaros.",
    "Benvenuti, viaggiatori. Abbiamo qualcosa che potrebbe interessarvi."};
const MissionText mission09TraderThanks = {"Thank you. Enjoy your purchase.", "Merci. Profitez de votre achat.",
                                           "Danke. Viel Freude mit eurem Kauf.", "Gracias. Disfrutad de la compra.",
                                           "Grazie. Godetevi l'acquisto."};

bool mission09LineEnded()
{
    return qivIntelEventEnded() != 0;
}

// The name is the key by which mission09story later changes the objective's state, so it must be
// spelled alike in both places.
void mission09Objective(const char* name, const MissionText& text, const MissionText& popup)
{
    qivObjectiveAddPrimary(name, missionText(text), missionText(popup));
}

void mission09Init()
{
    missionScopeMission(SCRIPT_NAME);
    startOn("GhostShip", "GhostShip", mission09GhostInit, mission09GhostWatch);
    startOn("MissionFlow", "DummyTeam", mission09FlowInit, mission09FlowWatch);
    // Five teams run the same pair of functions, one machine each; UsurpTeam is the one that takes
    // in ships seized during play.
    for (const char* team :
         {"CapturedFrigates", "CapturedIonArray", "CapturedMissileDestroyer", "CapturedMultiBeam", "UsurpTeam"}) {
        startOn("UsurpedShips", team, mission09UsurpedInit, mission09UsurpedWatch);
    }
    qivAutosave(9, missionText(saveTitle));
    qivShowLocationCard(5000, missionText(locationCard));
}

void mission09Watch()
{
    missionScopeMission(SCRIPT_NAME);
    // The numbers given to missionOnce are not shared between files: 3 to 6 belong to the story, 7
    // to 16 to the flow, 17 to 22 to the vessel and its ships.
    if (missionOnce(23, [] { return qivVarRead("G_LetmGrav") == 1; })) {
        qivMessageToAll("WeWarpGrav");
        qivTechAllowResearch("GravityWellGeneratorTech");
    }
    // There is no missionOnce here: the grant is repeated on each tick while the variable reads 1.
    if (qivVarRead("G_GiveMissileTech") == 1) {
        qivTechGrant("MissileWeapons");
    }
    missionHullLadder(24, 25);
}

const AitWatchFn* mission09WatchTable(int32_t* count)
{
    // Static, so that table and count outlast the call. The flow, story and vessel parts bring 15,
    // 16 and 7 watches, 38 together, which leaves 26 of the 64 slots for the traders' part.
    static AitWatchFn table[64];
    static int32_t tableCount = 0;
    const MissionWatchPart parts[] = {mission09FlowWatches, mission09StoryWatches, mission09GhostWatches,
                                      mission09TraderWatches};
    return missionWatchTableJoin(table, int32_t(sizeof table / sizeof table[0]), &tableCount, parts,
                                 int32_t(sizeof parts / sizeof parts[0]), count);
}
