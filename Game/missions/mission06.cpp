// Mission 6's script: the fleet waits out the asteroid field around its
// mothership, then a trader ship arrives, offers its technology and leaves.
// The mission init starts fleet intelligence and the mission's clocks; the
// mission watch times the events, the objectives, the traders' arrival
// cinematic and the technologies.
#include "missions/mission06.h"
#include "missions/missionladder.h"
#include "missions/missions.h"
#include "missions/missionwatches.h"
#include "script/qiv.h"
#include "script/qivgame.h"
#include "script/qivpresent.h"
#include "script/qivquery.h"
#include "script/qivvars.h"

namespace {

// Steps the mission along by script variables and named timers: a step on one run of the watch
// sets a variable or timer that a later step, fleet intelligence or the traders' machine waits
// for. Clearing the field leads to fleet intelligence's arrival line, then the letterbox and
// cinematic, then the traders' machine and the talk. The steps under missionOnce have their own
// numbers, 12 to 28 here, following on from 1 to 11 in fleet intelligence, so a new step needs an
// unused one. The init has to run first, because the field and technology clocks start there.
const char* const SCRIPT_NAME = "Mission06";
constexpr int32_t FIELD_SECONDS = 840;
constexpr int32_t TRADER_CINEMATIC = 60;

const MissionText locationCard = {"The Velka Drift", "La derive de Velka", "Die Velka-Drift", "La deriva de Velka",
                                  "La deriva di Velka"};
const MissionText saveTitle = {"06 - The Velka Drift", "06 - La derive de Velka", "06 - Die Velka-Drift",
                               "06 - La deriva de Velka", "06 - La deriva di Velka"};
const MissionText protectText = {"Protect the Mothership", "Proteger le vaisseau-mere", "Das Mutterschiff schuetzen",
                                 "Proteger la nave nodriza", "Proteggere la nave madre"};
const MissionText hyperspaceText = {"          Hyperspace", "         Hyperespace", "           Hyperraum",
                                    "         Hiperespacio", "           Iperspazio"};
const MissionText greetingText = {"Greetings, travellers. We trade in knowledge. Look over what we offer.",
                                  "Salutations, voyageurs. Nous vendons du savoir. Voyez notre offre.",
                                  "Seid gegruesst, Reisende. Wir handeln mit Wissen. Seht euch unser Angebot an.",
                                  "Saludos, viajeros. Comerciamos con conocimiento. Mirad lo que ofrecemos.",
                                  "Salute, viaggiatori. Commerciamo in conoscenza. Guardate la nostra offerta."};
const MissionText thanksText = {"Your trade honours us. Travel well.", "Votre commerce nous honore. Bon voyage.",
                                "Euer Handel ehrt uns. Gute Reise.", "Vuestro trato nos honra. Buen viaje.",
                                "Il vostro scambio ci onora. Buon viaggio."};

// Accepts any nonzero value, where isOne insists on exactly 1: a variable holding 2 passes here
// and fails there.
bool isSet(const char* name)
{
    return qivVarRead(name) != 0;
}

bool isOne(const char* name)
{
    return qivVarRead(name) == 1;
}

// The one text, in the current language, serves for both text arguments. The name is the key by
// which qivObjectiveSetState finds the objective later, so both places must spell it alike.
void objectivePrimary(const char* name, const MissionText& text)
{
    qivObjectiveAddPrimary(name, missionText(text), missionText(text));
}

// The short cinematic of the traders' arrival and what follows it.
void watchTraderArrival()
{
    if (missionOnce(13, [] { return isSet("G_Nislet60Complete"); })) {
        qivLetterboxOut(60);
        AITeam* traders = qivTeamByName("Traders");
        // If the team is missing, only its machine is left out; the two timers below still start,
        // so fleet intelligence can go on with the greeting.
        if (traders != nullptr) {
            qivStartTeamMachine("Traders", mission06TradersInit, mission06TradersWatch, traders);
        }
        // Fleet intelligence speaks the traders' hello when the 5 has run out. The 90 is the
        // longest wait for a purchase before the talk moves on.
        qivTimerAddAndRun("G_TradersAreInPlace", 5);
        qivTimerAddAndRun("G_TradersWaitingToTrade", 90);
    }
    // Holds on the first run of the watch, so the arrival line is due 5 after the mission begins.
    if (missionOnce(14, [] { return true; })) {
        qivTimerAddAndRun("G_FCHyperspaceSuccessful", 5);
    }
    // Buying the technology or letting the wait run out both lead to the closing talk. With the
    // technology owned, the || never reaches the timer test, and the once-number keeps the
    // leftover timer from starting the talk again.
    if (missionOnce(
            15, [] { return qivTechOwned("DDDFDFGFTech") != 0 || qivTimerDoneRemove("G_TradersWaitingToTrade"); })) {
        qivTimerAddAndRun("G_PlayFCTalkToTraders", 5);
    }
}

// The asteroid field, the objectives and the lead-in to the cinematic.
void watchField()
{
    // This test stands above the line that defines the variable, so it first sees it on the next
    // run, while the trader arrival step further down sees it on the same run. The delays of 5 and
    // 15 put the cleared-field line ahead of the traders' arrival line.
    if (missionOnce(16, [] { return isSet("G_PlayerHasClearedField"); })) {
        qivTimerAddAndRun("G_PlayFIClearedField", 5);
    }
    if (missionOnce(17, [] { return isOne("G_ProtectMothershipHasPlayed"); })) {
        objectivePrimary("ProtectMothership", protectText);
    }
    if (qivTimerDoneRemove("G_AsteroidTimer")) {
        qivVarDefineWith("G_PlayerHasClearedField", 1);
    }
    // Waits for fleet intelligence to finish its cleared-field line, not merely for the field
    // clock, so the objective changes after the player has been told.
    if (missionOnce(18, [] { return isOne("G_FISaidClearedField"); })) {
        qivObjectiveSetState("ProtectMothership", 1);
    }
    // The variable is set when the module line ends, and that line waits for the traders to have
    // left, so this objective comes last in the chain.
    if (missionOnce(19, [] { return isOne("G_ModuleIsCharged"); })) {
        objectivePrimary("Hyperspace", hyperspaceText);
    }
    if (missionOnce(20, [] { return isOne("G_PlayerHasClearedField"); })) {
        qivTimerAddAndRun("G_PlayTraderArrival", 15);
    }
    // Set at the end of the arrival line. The timer of 4 leaves the letterbox time to come in
    // before the next step sets up the cinematic.
    if (missionOnce(21, [] { return isOne("G_PlayTraderNISLet"); })) {
        qivTimerAddAndRun("WideScreenInBeforeNISLet", 4);
        qivLetterboxIn(90);
    }
    // NisCentreShip is given the mothership before G_PlayNislet is written, so the ship to centre
    // on is in place when the cinematic is called for. The 60 written there is also the number in
    // G_Nislet60Complete, which the arrival step waits for.
    if (missionOnce(22, [] { return qivTimerDoneRemove("WideScreenInBeforeNISLet") != 0; })) {
        SelectionBuffer* fleet = qivSelectionByName("EntireFleet");
        SelectionBuffer* mothership = qivSelectionByName("PlayerMothership");
        qivEnemiesInVolume(qivVolumeByName("MothershipSphere"), fleet);
        qivSelectClass(mothership, fleet, "CLASS_Mothership");
        qivSelectionAdd(qivSelectionByName("NisCentreShip"), mothership);
        qivVarDefineWith("G_PlayNislet", TRADER_CINEMATIC);
    }
}

bool ionNeitherHadNorResearchable()
{
    return qivTechOwned("IonWeapons") == 0 && qivTechResearchAllowed("IonWeapons") == 0;
}

// The second variable is shared by all four choices: once it is 1, none of the others can fire.
// Fleet intelligence waits on the event variable to speak the matching line.
void techEvent(const char* research, const char* event)
{
    qivTechAllowResearch(research);
    qivVarDefineWith(event, 1);
    qivVarDefineWith("G_TechEventHasPlayed", 1);
}

// The technology event: the larger hull drive when ion weapons are had or
// researchable, otherwise ion weapons after plasma weapons.
void watchTechnology()
{
    struct Choice {
        int32_t once;
        bool (*holds)();
        const char* research;
        const char* event;
    };
    // The first two rows cover ion weapons had or researchable, the last two plasma weapons with
    // ion weapons neither. Each row has its own once-number, but G_TechEventHasPlayed lets just
    // one of them act.
    static const Choice choices[] = {
        {23, [] { return qivTechOwned("IonWeapons") != 0; }, "MassDrive1Mt", "G_PlaySuperCapTechEvent"},
        {24, [] { return qivTechResearchAllowed("IonWeapons") != 0; }, "MassDrive1Mt", "G_PlaySuperCapTechEvent"},
        {25, [] { return qivTechOwned("PlasmaWeapons") != 0 && ionNeitherHadNorResearchable(); }, "IonWeapons",
         "G_PlayIonTechEvent"},
        {26, [] { return qivTechResearchAllowed("PlasmaWeapons") != 0 && ionNeitherHadNorResearchable(); },
         "IonWeapons", "G_PlayIonTechEvent"},
    };
    for (const Choice& choice : choices) {
        // The timer is tested without being removed, so a choice that holds only later can still
        // fire. The played flag matters after row 25: it makes IonWeapons researchable, and
        // without the flag row 24 could then hold on the next run and open MassDrive1Mt as well.
        if (missionOnce(choice.once, [&] {
                return qivVarRead("G_TechEventHasPlayed") == 0 && qivTimerDone("G_GiveTechnology") != 0 &&
                       choice.holds();
            })) {
            techEvent(choice.research, choice.event);
        }
    }
    missionHullLadder(27, 28);
}

} // namespace

const char* mission06TraderGreeting()
{
    return missionText(greetingText);
}

const char* mission06TraderThanks()
{
    return missionText(thanksText);
}

void mission06Init()
{
    missionScopeMission(SCRIPT_NAME);
    AITeam* intel = qivTeamByName("FleetIntel");
    if (intel != nullptr) {
        qivStartTeamMachine("FleetIntel", mission06FleetIntelInit, mission06FleetIntelWatch, intel);
    }
    qivTimerAddAndRun("G_AsteroidTimer", FIELD_SECONDS);
    // A random delay between 35 and 55, after which watchTechnology may choose its event.
    qivTimerAddAndRun("G_GiveTechnology", qivRandomRange(35, 55));
    qivAutosave(6, missionText(saveTitle));
}

void mission06Watch()
{
    missionScopeMission(SCRIPT_NAME);
    // The card is shown through a timer of 1 started on the first run, and removing the timer as
    // it is tested keeps the card from being shown again.
    if (missionOnce(12, [] { return true; })) {
        qivTimerAddAndRun("LocationCardTimer", 1);
    }
    if (qivTimerDoneRemove("LocationCardTimer")) {
        qivShowLocationCard(5000, missionText(locationCard));
    }
    watchTraderArrival();
    watchField();
    watchTechnology();
}

const AitWatchFn* mission06WatchTable(int32_t* count)
{
    // Built on the first call and kept for the life of the program, so the returned pointer stays
    // good after the function returns.
    static const std::vector<AitWatchFn> table = missionWatchesJoined({mission06IntelWatches, mission06TraderWatches});
    *count = int32_t(table.size());
    return table.data();
}
