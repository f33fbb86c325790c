// Mission 16's scenes and the end of the campaign, on the team "Events".
// The opening loses fleet command and points out the Emperor's flagship;
// each battle group that arrives is shown while the universe waits; the
// defectors are called in and two of their groups handed over; the flagship
// is revealed once the assault group has been lost twice and the battle
// groups are gone; and when the flagship has no ships left, fleet command
// comes back, the Council arrives and the campaign ends.  The machine watch
// cuts any scene short for a newer one, or replays a scene when its
// objective is clicked.
#include <initializer_list>

#include "missions/mission16.h"
#include "missions/missionbriefing.h"
#include "missions/missions.h"
#include "script/qiv.h"
#include "script/qivattrib.h"
#include "script/qivgame.h"
#include "script/qivpresent.h"
#include "script/qivquery.h"
#include "script/qivtut.h"
#include "script/qivvars.h"
#include "script/tutpointer.h"

namespace {

// Speech events that byRace() shifts need the next number free as well: 0x100012D0 also takes
// 0x100012D1, and 0x100402D7 also takes 0x100402D8. The remaining events are played exactly as
// written.
constexpr uint32_t SPEECH_MIND_CONTROLLED = 0x100012CFu;
constexpr uint32_t SPEECH_HERE_WE_GO = 0x100012D0u;
constexpr uint32_t SPEECH_EMPERORS_SHIP = 0x100012D2u;
constexpr uint32_t SPEECH_REINFORCEMENTS = 0x100012D4u;
constexpr uint32_t SPEECH_OVERWHELMED = 0x100012D5u;
constexpr uint32_t SPEECH_HERE_BUT_HURT = 0x100402D6u;
constexpr uint32_t SPEECH_HERES_THE_EMPEROR = 0x100402D7u;
constexpr uint32_t SPEECH_HERE_IS_MOTHERSHIP = 0x100012D9u;
constexpr uint32_t SPEECH_HOME = 0x10000ADAu;
constexpr uint32_t SPEECH_COUNCIL_HERE = 0x100022DBu;
constexpr int32_t MUSIC_ASSAULT_SEEN = 15;
constexpr int32_t MUSIC_DEFECTORS = 11;
constexpr float MUSIC_FADE = 4.0f;
constexpr int32_t SOUND_DEFECTORS = 262;
// Fleet command's own lines, silent while she is lost.
constexpr uint32_t SOUND_MASK_FLEET_COMMAND = 2048;
// The first zoom serves the opening and the flagship scene, which open the sensors manager on a
// paused universe. The second is used just for arriving battle groups.
constexpr int32_t SENSORS_ZOOM = 100000;
constexpr int32_t SENSORS_ZOOM_REINFORCEMENTS = 120000;
constexpr int32_t LETTERBOX_IN = 90;
constexpr int32_t LETTERBOX_OUT = 30;
// Milliseconds, while the script timers count in seconds. The card goes up as the 8 second
// "Launching" timer starts, so its 5 seconds are over about 3 seconds before the first speech.
constexpr int32_t LOCATION_CARD_MS = 5000;
// The seconds left of the lead-ins' timer at which the letterbox comes in.
constexpr int32_t LEAD_IN_LETTERBOX = 3;

// The five strings are in the order English, French, German, Spanish, Italian, as the texts below
// show. The place name is the same in each, yet every slot is filled.
const MissionText locationCard = {"V E L D A N E", "V E L D A N E", "V E L D A N E", "V E L D A N E", "V E L D A N E"};
const MissionText eradicateText = {"Eliminate the enemy forces", "Eliminer les forces ennemies",
                                   "Die feindlichen Streitkraefte vernichten", "Eliminar las fuerzas enemigas",
                                   "Eliminare le forze nemiche"};
// Adjacent literals join into one string, and only a comma starts the next language. A comma lost
// or added while rewrapping would shift the languages after it.
const MissionText eradicatePopup = {
    "Fleet Command and her commander are lost. Emergency teams are fighting for her life. Eliminate the enemy "
    "forces.",
    "Le commandement de la flotte et son commandant sont perdus. Les equipes d'urgence luttent pour sa vie. "
    "Eliminez les forces ennemies.",
    "Die Flottenfuehrung und ihre Kommandantin sind verloren. Rettungsteams kaempfen um ihr Leben. Vernichten "
    "Sie die feindlichen Streitkraefte.",
    "El mando de la flota y su comandante estan perdidos. Los equipos de emergencia luchan por su vida. Elimine "
    "las fuerzas enemigas.",
    ("Il comando della flotta e il suo comandante sono perduti. Le squadre di emergenza lottano per la sua vita. "
     "Eliminate le forze nemiche.")};
const MissionText flagshipText = {"Destroy the Emperor's flagship", "Detruire le vaisseau amiral de l'Empereur",
                                  "Das Flaggschiff des Imperators zerstoeren",
                                  "Destruir la nave insignia del Emperador",
                                  "Distruggere l'ammiraglia dell'Imperatore"};
const MissionText flagshipPopup = {"Here is the Emperor's flagship. It must be destroyed.",
                                   "Voici le vaisseau amiral de l'Empereur. Il doit etre detruit.",
                                   "Dort ist das Flaggschiff des Imperators. Es muss zerstoert werden.",
                                   "Esta es la nave insignia del Emperador. Debe ser destruida.",
                                   "Ecco l'ammiraglia dell'Imperatore. Deve essere distrutta."};

SelectionBuffer* flagshipShips()
{
    return mission16ShipsOf("ImperialFlagShip");
}

// A pointer at the first of the ships.
void pointAtFirst(const char* name, const SelectionBuffer* ships)
{
    // An empty selection has no ship[0] to read, so with no ships there is simply no pointer.
    if (qivSelectionCount(ships) > 0) {
        tutPointShip(name, ships->list->ship[0]);
    }
}

// True for any nonzero answer. hereWeGoWatch() and reinforcementsWatch() read the raw value
// instead, because they treat 2 differently from 1.
bool lineEnded()
{
    return qivIntelEventEnded() != 0;
}

// Any nonzero race takes the event one higher, so there are two variants at most: race 0 hears
// 0x100012D0 and race 1 hears 0x100012D1.
uint32_t byRace(uint32_t event)
{
    return event + (qivPlayerRace() != 0 ? 1u : 0u);
}

// A scene ends: a replayed one leaves the letterbox where it is.
void letterboxOutUnlessReplay(int32_t frames)
{
    // replayOnClick() sets "Replay" and does not bring the letterbox in, so there is nothing to
    // take out. Removing the variable here keeps the next ordinary scene from being taken for a
    // replay.
    if (qivVarRead("Replay") != 0) {
        qivVarRemove("Replay");
    } else {
        qivLetterboxOut(frames);
    }
}

void enterNull()
{
    mission16EnterNull();
}

// Declared ahead because the enter helpers name watches that are defined further down, and the
// watches in turn name the init functions.
void locationCardWatch();
void wait1Watch();
void mindControlledWatch();
void hereWeGoWatch();
void emperorsShipWatch();
void lbxIn3Watch();
void reinforcementsWatch();
void overwhelmedWatch();
void hereButHurtWatch();
void heresTheEmperorWatch();
void lbxIn4Watch();
void hereIsMothershipWatch();
void lbxIn2Watch();
void homeWatch();
void councilHereWatch();

// Named arrays, since a string literal cannot be a template argument and missionTimerInit takes
// the timer's name as one. The watches use the same constants, so the timer started and the timer
// tested cannot drift apart.
constexpr char LOCATION_CARD_TIMER[] = "LocationCardTimer";
constexpr char LAUNCHING[] = "Launching";
constexpr char LBX_TIMER[] = "LBXTimer";

void mindControlledInit()
{
    missionScopeState();
    qivSpeechEvent(SPEECH_MIND_CONTROLLED, 0);
    // Added here and not in hereWeGoInit(), because a click on the objective replays from
    // hereWeGoInit() and so does not add it a second time.
    qivObjectiveAddPrimary("Eradicate", missionText(eradicateText), missionText(eradicatePopup));
}

void hereWeGoInit()
{
    missionScopeState();
    qivSpeechEvent(byRace(SPEECH_HERE_WE_GO), 0);
}

void enterHereWeGo()
{
    qivEnterState("OhBoyHereWeGo", hereWeGoInit, hereWeGoWatch);
}

void emperorsShipInit()
{
    missionScopeState();
    qivSpeechEvent(SPEECH_EMPERORS_SHIP, 0);
    pointAtFirst("Flag", flagshipShips());
}

void lbxIn3Init()
{
    missionScopeState();
    qivLetterboxIn(LETTERBOX_IN);
    qivTimerAddAndRun(LBX_TIMER, 3);
}

void reinforcementsInit()
{
    missionScopeState();
    qivSpeechEvent(SPEECH_REINFORCEMENTS, 0);
    // "Reinforcements" is the selection the "Master" machine fills when it releases a battle
    // group: the heavy cruiser of the first group, then, after a clear, the ion frigates of the
    // second. The 3 second lead-in puts this well after that release.
    qivTutPointShip("Reinforcements", "Reinforcements");
}

void hereButHurtInit()
{
    missionScopeState();
    qivIntelSkipClear();
    qivSoundEvent(SOUND_DEFECTORS);
    qivSpeechEvent(SPEECH_HERE_BUT_HURT, 0);
}

void heresTheEmperorInit()
{
    missionScopeState();
    qivSpeechEvent(byRace(SPEECH_HERES_THE_EMPEROR), 0);
    // Cues within the speech, in seconds from its start: letterbox at 3, camera at 7, frigates
    // pointed out at 8, missile destroyers at 9. heresTheEmperorWatch() collects each one.
    qivTimerAddAndRun("LBX", 3);
    qivTimerAddAndRun("Focus", 7);
    qivTimerAddAndRun("Wix", 8);
    qivTimerAddAndRun("Orvik", 9);
}

void hereIsMothershipInit()
{
    missionScopeState();
    qivSpeechEvent(SPEECH_HERE_IS_MOTHERSHIP, 0);
    qivObjectiveAddPrimary("Flagship", missionText(flagshipText), missionText(flagshipPopup));
    pointAtFirst("Flag", flagshipShips());
    qivPingShips(flagshipShips(), "Moship");
}

void enterHereIsMothership()
{
    qivEnterState("HereIsMothership", hereIsMothershipInit, hereIsMothershipWatch);
}

void homeInit()
{
    missionScopeState();
    // Undoes the mask of 0 that eventsWatch() sets at the start.
    qivSoundEventMask(SOUND_MASK_FLEET_COMMAND, 1);
    qivSpeechEvent(SPEECH_HOME, 0);
    qivPingRemove("Moship");
}

void locationCardWatch()
{
    missionScopeState();
    if (qivTimerDoneRemove(LOCATION_CARD_TIMER) != 0) {
        qivShowLocationCard(LOCATION_CARD_MS, missionText(locationCard));
        qivEnterState("Wait1", missionTimerInit<LAUNCHING, 8>, wait1Watch);
    }
}

void wait1Watch()
{
    missionScopeState();
    if (qivTimerDoneRemove(LAUNCHING) != 0) {
        qivEnterState("SovethMindControlled", mindControlledInit, mindControlledWatch);
    }
}

// The sensors manager opens on a paused universe for the scene's speech.
void pauseInSensors()
{
    qivSensorsOpen(SENSORS_ZOOM);
    qivUniversePause();
}

void mindControlledWatch()
{
    missionScopeState();
    // The end of the line only starts the letterbox and a 3 second timer. The state stays until
    // that timer is done, and only then does the universe pause.
    if (lineEnded()) {
        qivLetterboxIn(LETTERBOX_IN);
        qivTimerAddAndRun("LBX", 3);
    }
    if (qivTimerDoneRemove("LBX") != 0) {
        pauseInSensors();
        enterHereWeGo();
    }
}

void hereWeGoWatch()
{
    missionScopeState();
    // Read once into a variable so that both tests below judge the same answer.
    qivVarDefineWith("IntelEvent", qivIntelEventEnded());
    const int32_t ended = qivVarRead("IntelEvent");
    // An answer of 2 ends the whole scene here, undoing the pause, letterbox and sensors manager.
    // Any other nonzero answer leaves all of them as they are, and "Replay" still set, for
    // emperorsShipWatch() to undo after its own line.
    if (ended == 2) {
        qivUniverseResume();
        letterboxOutUnlessReplay(LETTERBOX_OUT);
        qivSensorsClose();
        enterNull();
    } else if (ended != 0) {
        qivEnterState("EmperorsShip", emperorsShipInit, emperorsShipWatch);
    }
}

void emperorsShipWatch()
{
    missionScopeState();
    if (lineEnded()) {
        qivTutRemoveAllPointers();
        qivUniverseResume();
        letterboxOutUnlessReplay(LETTERBOX_OUT);
        qivSensorsClose();
        enterNull();
    }
}

void lbxIn3Watch()
{
    missionScopeState();
    if (qivTimerSecondsLeft(LBX_TIMER) == 0) {
        qivSensorsOpen(SENSORS_ZOOM_REINFORCEMENTS);
        qivUniversePause();
        qivEnterState("Reinforcements", reinforcementsInit, reinforcementsWatch);
    }
}

void reinforcementsWatch()
{
    missionScopeState();
    qivVarDefineWith("Intel", qivIntelEventEnded());
    const int32_t intel = qivVarRead("Intel");
    // An answer of 1 holds the picture for 3 more seconds through "Sinkin"; an answer of 2 skips
    // that wait and closes at once.
    if (intel == 1) {
        qivTimerAddAndRun("Sinkin", 3);
        return;
    }
    if (qivTimerDoneRemove("Sinkin") != 0 || intel == 2) {
        qivSensorsClose();
        qivUniverseResume();
        qivLetterboxOut(LETTERBOX_OUT);
        qivTutRemoveAllPointers();
        qivVarRemove("Intel");
        enterNull();
    }
}

void overwhelmedWatch()
{
    missionScopeState();
    if (lineEnded()) {
        qivEnterState("YayImHereButHurt", hereButHurtInit, hereButHurtWatch);
    }
}

void hereButHurtWatch()
{
    missionScopeState();
    if (lineEnded()) {
        qivEnterState("HeresTheEmperor", heresTheEmperorInit, heresTheEmperorWatch);
    }
}

// Leaves a variable that is already nonzero untouched.
void defineUnlessSet(const char* name)
{
    if (qivVarRead(name) == 0) {
        qivVarDefineWith(name, 1);
    }
}

void heresTheEmperorWatch()
{
    missionScopeState();
    if (qivTimerDoneRemove("LBX") != 0) {
        qivLetterboxIn(LETTERBOX_IN);
    }
    if (qivTimerDoneRemove("Focus") != 0) {
        // Both groups go into one selection so that the camera takes in the two together.
        SelectionBuffer* focus = qivSelectionByName("Focus");
        qivSelectionAdd(focus, mission16ShipsOf("DefectorFrigates"));
        qivSelectionAdd(focus, mission16ShipsOf("DefectorMissileDestroyers"));
        qivCameraFocus(focus);
    }
    if (qivTimerDoneRemove("Wix") != 0) {
        pointAtFirst("Wix", mission16ShipsOf("DefectorFrigates"));
        qivVarDefineWith("G_GiveOverFrigates", 1);
    }
    if (qivTimerDoneRemove("Orvik") != 0) {
        pointAtFirst("Orvik", mission16ShipsOf("DefectorMissileDestroyers"));
        qivVarDefineWith("G_GiveOverMissile", 1);
    }
    // The speech can end before the cues at 8 and 9 seconds. If it ends at 6, neither handover
    // variable has been set yet, so both are set here and the groups still change hands.
    if (lineEnded()) {
        defineUnlessSet("G_GiveOverFrigates");
        defineUnlessSet("G_GiveOverMissile");
        qivCameraFocusCancel();
        // Takes 90 frames where the other scenes take 30. No check for a replay is needed, as no
        // objective click leads to this scene.
        qivLetterboxOut(LETTERBOX_IN);
        qivTutRemoveAllPointers();
        enterNull();
    }
}

// The lead-ins of the flagship's and the homecoming's scenes: the letterbox
// comes in while three seconds are left; true when none are.
bool leadInOver()
{
    // Shared by two 12 second timers, so the letterbox comes in after about 9 seconds. The test is
    // for equality: a timer started below 3 would never bring it in.
    const int32_t left = qivTimerSecondsLeft(LBX_TIMER);
    if (left == LEAD_IN_LETTERBOX) {
        qivLetterboxIn(LETTERBOX_IN);
    }
    return left == 0;
}

void lbxIn4Watch()
{
    missionScopeState();
    if (leadInOver()) {
        qivUniversePause();
        qivSensorsOpen(SENSORS_ZOOM);
        enterHereIsMothership();
    }
}

void hereIsMothershipWatch()
{
    missionScopeState();
    if (lineEnded()) {
        qivSensorsClose();
        qivUniverseResume();
        letterboxOutUnlessReplay(LETTERBOX_OUT);
        qivTutRemoveAllPointers();
        enterNull();
    }
}

void lbxIn2Watch()
{
    missionScopeState();
    // Unlike the flagship's lead-in, this one leaves the universe running, which the Council's
    // arrival needs.
    if (leadInOver()) {
        qivEnterState("HoneyImHome", homeInit, homeWatch);
    }
}

void homeWatch()
{
    missionScopeState();
    if (lineEnded()) {
        // The message releases the Council teams, whose own delays fit the camera cues: Council3
        // waits 1 second and is shown at 5, Council9 waits 13 and is shown at 16, the others wait
        // 16 to 19 and all are shown at 20. Change either side together with the other.
        qivMessageToAll("CouncilComeOnIn");
        qivTimerAddAndRun("CouncilFocusTimer1", 5);
        qivTimerAddAndRun("CouncilFocusTimer2", 16);
        qivTimerAddAndRun("CouncilSpeak", 10);
        qivTimerAddAndRun("CouncilTimer", 20);
    }
    if (qivTimerDoneRemove("CouncilFocusTimer1") != 0) {
        qivCameraFocusFar(mission16ShipsOf("Council3"));
        qivGameInputLock(1);
    }
    if (qivTimerDoneRemove("CouncilSpeak") != 0) {
        qivEnterState("CouncilHere", missionLineInit<SPEECH_COUNCIL_HERE>, councilHereWatch);
    }
}

void councilHereWatch()
{
    missionScopeState();
    // Started by homeWatch() but collected here, since "CouncilSpeak" has changed the state at 10
    // seconds, before the cues at 16 and 20.
    if (qivTimerDoneRemove("CouncilFocusTimer2") != 0) {
        SelectionBuffer* focus = qivSelectionByName("CouncilFocus");
        qivSelectionAdd(focus, mission16ShipsOf("Council3"));
        qivSelectionAdd(focus, mission16ShipsOf("Council9"));
        qivCameraFocusFar(focus);
    }
    if (qivTimerDoneRemove("CouncilTimer") != 0) {
        SelectionBuffer* council = qivSelectionByName("Council");
        for (const char* team : {"Council1", "Council2", "Council3", "Council4", "Council5", "Council6", "Council7",
                                 "Council8", "Council9"}) {
            qivSelectionAdd(council, mission16ShipsOf(team));
        }
        qivCameraFocusFar(council);
    }
    if (lineEnded()) {
        // The fade starts 9 seconds after the line and the mission completes at 14, which leaves 5
        // seconds for the fade.
        qivTimerAddAndRun("MissionCompleteTimer", 14);
        qivTimerAddAndRun("FadeOut", 9);
    }
    if (qivTimerDoneRemove("FadeOut") != 0) {
        qivFadeOut();
    }
    if (qivTimerDoneRemove("MissionCompleteTimer") != 0) {
        // Releases the arrival hold set by the later Council ships, and the next call the input
        // lock set in homeWatch(), before the mission is completed.
        qivHyperspaceArrivalHold(0);
        qivGameInputLock(0);
        qivMissionComplete();
        enterNull();
    }
}

// A single ship in any team of either group makes this false.
bool noBattleGroupShips()
{
    for (const Mission16Group* teams : {&mission16BattleGroup1, &mission16BattleGroup2}) {
        for (int32_t i = 0; i < teams->count; ++i) {
            if (mission16HasShips(teams->teams[i])) {
                return false;
            }
        }
    }
    return true;
}

// An objective click replays its scene on a paused universe.
bool replayOnClick(const char* click, void (*enter)())
{
    if (qivVarRead(click) == 0) {
        return false;
    }
    // Removed before the scene is entered; left set, it would restart the scene on every tick.
    qivVarRemove(click);
    qivVarDefineWith("Replay", 1);
    // The scene's ending resumes the universe and closes the sensors manager, so a replay has to
    // set up the same state that the ordinary lead-in does.
    pauseInSensors();
    enter();
    return true;
}

void eventsInit()
{
    missionScopeMachine();
    qivVarDefineWith("AssaultDead", 0);
    qivIntelSkipClear();
    qivEnterState("LocationCard", missionTimerInit<LOCATION_CARD_TIMER, 2>, locationCardWatch);
}

void eventsWatch()
{
    missionScopeMachine();
    if (missionOnce(1, [] { return true; })) {
        qivSoundEventMask(SOUND_MASK_FLEET_COMMAND, 0);
    }
    if (missionOnce(2, [] { return qivShipsSeenBy(mission16ShipsOf("AssaultCruiser1"), 3) != 0; })) {
        qivMusicPlay(MUSIC_ASSAULT_SEEN);
    }
    // Either trigger will do, and the single flag means that only one "Defector" timer is started
    // even if both come true.
    if (missionOnce(3, [] { return qivVarRead("G_Assaults") == 2 || qivTeamGotMessage("BG2Attacking") != 0; })) {
        qivTimerAddAndRun("Defector", qivRandomRange(30, 60));
    }
    // Each branch that enters a scene returns at once, so a later branch cannot replace that scene
    // in the same tick. The order of the branches is therefore their priority.
    if (qivTimerDoneRemove("Defector") != 0) {
        qivMessageToAll("InComesDefector");
        qivMusicPlay(MUSIC_DEFECTORS);
        qivEnterState("Overwhelmed", missionLineInit<SPEECH_OVERWHELMED>, overwhelmedWatch);
        return;
    }
    // "Master" sends this for each battle group, after 500 to 600 and 900 to 1000 seconds, so the
    // scene can play twice.
    if (qivTeamGotMessage("BigWave") != 0) {
        qivEnterState("LBXIn3", lbxIn3Init, lbxIn3Watch);
        return;
    }
    if (qivTeamGotMessage("EmperorDead") != 0) {
        qivEnterState("LBXIn2", missionTimerInit<LBX_TIMER, 12>, lbxIn2Watch);
        return;
    }
    // Counts losses of the whole group, not of teams: "Master" adds up seven team deaths, sends
    // one message and starts again from 0. Fourteen deaths thus make 2 here.
    if (qivTeamGotMessage("AllAssaultDied") != 0) {
        qivVarIncrement("AssaultDead");
    }
    if (missionOnce(4, [] { return qivVarRead("AssaultDead") == 1; })) {
        qivMusicStop(MUSIC_FADE);
    }
    if (missionOnce(5, [] { return qivVarRead("AssaultDead") == 2 && noBattleGroupShips(); })) {
        qivMusicStop(MUSIC_FADE);
        qivEnterState("LBXIn4", missionTimerInit<LBX_TIMER, 12>, lbxIn4Watch);
        return;
    }
    // With the flagship gone the closing scenes are due, and a click on an objective must not cut
    // into them.
    if (!mission16HasShips("ImperialFlagship")) {
        return;
    }
    // When both objectives have been clicked, the first replay is entered and the flagship's click
    // is not read, so it stays set for a later tick.
    if (!replayOnClick("G_CLICK_Eradicate", enterHereWeGo)) {
        replayOnClick("G_CLICK_Flagship", enterHereIsMothership);
    }
}

// Holds the machine watch and every state watch that this machine enters. A new state's watch
// belongs here too.
const AitWatchFn eventsWatches[] = {
    eventsWatch,           locationCardWatch,    wait1Watch,
    mindControlledWatch,   hereWeGoWatch,        emperorsShipWatch,
    lbxIn3Watch,           reinforcementsWatch,  overwhelmedWatch,
    hereButHurtWatch,      heresTheEmperorWatch, lbxIn4Watch,
    hereIsMothershipWatch, lbxIn2Watch,          homeWatch,
    councilHereWatch,
};

} // namespace

const Mission16Machine mission16Events = {"Events", eventsInit, eventsWatch};

// The count follows the array's size, so a new entry needs no other change. The array is static,
// and the caller must not free it.
const AitWatchFn* mission16EventsWatches(int32_t* count)
{
    *count = int32_t(sizeof eventsWatches / sizeof eventsWatches[0]);
    return eventsWatches;
}
