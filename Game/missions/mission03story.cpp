// Mission 3's story: the machine "ImNotHere" on a team that takes no
// orders.  Its watch follows the captures, the frigates' defeat, the trays
// brought aboard, the ways to lose and the objective clicks in every state;
// its states tell the opening, brief the three objectives, show the captured
// frigate's cinematic and answer each salvaged tray.
#include "missions/mission03.h"
#include "missions/missions.h"
#include "script/qiv.h"
#include "script/qivgame.h"
#include "script/qivpresent.h"
#include "script/qivquery.h"
#include "script/qivtut.h"
#include "script/qivvars.h"

namespace {

constexpr uint32_t SPEECH_KILLED_THEM = 0x100009adu;
constexpr uint32_t SPEECH_SCOUNDRELS = 0x100011aeu;
constexpr uint32_t SPEECH_TRAYS_SURVIVED = 0x100009afu;
constexpr uint32_t SPEECH_DEFEND_CRYOS = 0x100012f7u;
constexpr uint32_t SPEECH_ATTACKING_CRYOS = 0x100011b1u;
constexpr uint32_t SPEECH_KILL_RAIDERS = 0x100011b2u;
constexpr uint32_t SPEECH_GO_FOR_CRYOS = 0x100012f8u;
constexpr uint32_t SPEECH_SAVE_CRYOS = 0x100009b3u;
constexpr uint32_t SPEECH_CULPRIT = 0x100011b4u;
constexpr uint32_t SPEECH_GONNA_GET_IT = 0x100011ceu;
constexpr uint32_t SPEECH_STOLE_TECHNOLOGY = 0x100011cfu;
constexpr uint32_t SPEECH_WITHDRAW = 0x100011d5u;
constexpr uint32_t SPEECH_DONE = 0x100011d6u;
constexpr uint32_t SPEECH_FIRST_TRAY = 0x100009d0u; // to the fifth, 0x100009d4
constexpr int32_t SOUND_NEW_INTEL = 262;
constexpr int32_t MUSIC_TRACK = 11;
constexpr int32_t LETTERBOX_FRAMES = 90;
constexpr int32_t SENSORS_ZOOM = 27000;

// Both arrays share one index, which frigateGone uses, so a team and its escape variable must
// stand at the same place.
const char* const FRIGATE_TEAMS[] = {"EnemyFrig01", "EnemyFrig02", "ImNotDeadYet"};
const char* const ESCAPED[] = {"G_EnemyFrig01Escaped", "G_EnemyFrig02Escaped", "G_ImNotDeadYetEscaped"};

// Any nonzero ending counts here; the two briefing watches read the event themselves because they
// treat 1 and 2 differently.
bool intelWait()
{
    return qivIntelEventEnded() != 0;
}

bool objectiveMet(const char* name)
{
    return qivObjectiveState(name) == 1;
}

int32_t teamShips(const char* team)
{
    return qivSelectionCount(qivTeamShipsByName(team));
}

void objectivePrimary(const char* name, const char* popup)
{
    qivObjectiveAddPrimary(name, mission03ObjectiveText(name), popup);
}

// Reads a variable that the game or a click sets, and removes it when set.
bool taken(const char* name)
{
    // Removing the variable makes one click start one replay; left set, it would restart the state
    // on every pass.
    if (qivVarRead(name) == 0) {
        return false;
    }
    qivVarRemove(name);
    return true;
}

// The rest state. With no init and no watch of its own, the story waits here until
// mission03StoryWatch, which runs in every state, enters the next one.
void enterNull()
{
    qivEnterState("NullState", nullptr, nullptr);
}

// --- the opening ------------------------------------------------------------------

void enterGotTheCulprit();
void enterCryoObjective();
void lineThenRest();
void enterKillThoseRaiders();
void enterFrigatesOut();
void killedThemWatch();
void scoundrelsWatch();
void traysSurvivedWatch();
void wait1Watch();

void locationCardInit()
{
    missionScopeState();
    qivTimerAddAndRun("LocationCardTimer", 2);
}

// A heavy cruiser already in the fleet goes straight to the capture's story.
void locationCardWatch()
{
    missionScopeState();
    if (qivTimerDoneRemove("LocationCardTimer")) {
        qivShowLocationCard(5000, mission03LocationCard());
        if (qivFindEnemyShipsOfType(qivSelectionByName("Stuff"), "HeavyCruiser") > 0) {
            enterGotTheCulprit();
        } else {
            qivEnterState(
                "Wait1",
                [] {
                    missionScopeState();
                    qivTimerAddAndRun("LetItSinkIn", 8);
                },
                wait1Watch);
        }
    }
}

void wait1Watch()
{
    missionScopeState();
    // The timer starts at 8, so the music begins 2 seconds into the wait and the first line comes
    // 6 seconds after it.
    if (qivTimerSecondsLeft("LetItSinkIn") == 6) {
        qivMusicPlay(MUSIC_TRACK);
    }
    if (qivTimerDone("LetItSinkIn")) {
        qivEnterState(
            "OhNoTheyveKilledThem",
            [] {
                missionScopeState();
                qivSpeechEvent(SPEECH_KILLED_THEM, 0);
            },
            killedThemWatch);
    }
}

void killedThemWatch()
{
    missionScopeState();
    if (intelWait()) {
        qivEnterState(
            "YouScoundrels",
            [] {
                missionScopeState();
                qivSpeechEvent(SPEECH_SCOUNDRELS, 0);
                // All three timers count from the start of the line: the letterbox comes after 1
                // second, the camera turns after 4 and lets go after 18.
                qivTimerAddAndRun("LBX", 1);
                qivTimerAddAndRun("FocusScaffold", 4);
                qivTimerAddAndRun("FocusCancel", 18);
            },
            scoundrelsWatch);
    }
}

// The camera shows the wreckage until the player takes it or 18 s pass.
void scoundrelsWatch()
{
    missionScopeState();
    // Once the player has taken the camera, "FocusCancel" must go, or the cancel below would
    // disturb the player's own view when the 18 seconds end.
    if (qivTutGameMessageSeen(
            "Game_BandBoxFocus,Game_ClickFocus,KB_CancelFocus,KB_Focus,KB_Sensors,TB_SensorsManager,KB_FocusMothership")) {
        qivLetterboxOut(LETTERBOX_FRAMES);
        qivTimerRemove("FocusCancel");
    }
    if (qivTimerDoneRemove("LBX")) {
        qivLetterboxIn(LETTERBOX_FRAMES);
    }
    if (qivTimerDoneRemove("FocusScaffold")) {
        qivCameraFocusDerelict("Scaffold_scarred");
        qivCameraFocusDerelict("Scaffold_scarred");
        // Forgets input made before the camera moved, so that from here on only new input counts
        // as taking the camera.
        qivTutGameMessagesClear();
    }
    if (qivTimerDoneRemove("FocusCancel")) {
        qivLetterboxOut(LETTERBOX_FRAMES);
        qivCameraFocusCancel();
        qivCameraFocusCancel();
    }
    if (intelWait()) {
        qivEnterState(
            "CryoTraysSurvived",
            [] {
                missionScopeState();
                qivIntelSkipClear();
                qivSpeechEvent(SPEECH_TRAYS_SURVIVED, 0);
                qivTimerAddAndRun("LBX", 9);
            },
            traysSurvivedWatch);
    }
}

void traysSurvivedWatch()
{
    missionScopeState();
    if (qivTimerDoneRemove("LBX")) {
        qivLetterboxIn(LETTERBOX_FRAMES);
    }
    if (intelWait()) {
        enterCryoObjective();
    }
}

// --- the three objectives ----------------------------------------------------------

void watchForFrigatesWatch();
void lbxIn2Watch();
void attackingCryosWatch();

// Runs for the first briefing and again for a replay. ObjectiveCreated lets watchObjectives begin
// to look for the finished set of objectives.
void cryoObjectiveInit()
{
    missionScopeState();
    qivSensorsOpen(SENSORS_ZOOM);
    objectivePrimary("DefendCryos", "fleet intel 3.2");
    qivSpeechEvent(SPEECH_DEFEND_CRYOS, 0);
    qivTutPointShip("PunyCryoTrays", mission03FirstShipOf("CryoTray10"));
    qivVarDefineWith("ObjectiveCreated", 1);
}

// The skip button ends the briefing at once; the end of the line 1 s later;
// a replay ends with the line and goes back to rest.
void cryoObjectiveWatch()
{
    missionScopeState();
    // One reading serves all the tests of the pass. When the line ends normally, intel is 1 and
    // "SinkIn" starts; a second later "SinkIn" is done and the first branch closes the briefing. A
    // skip gives 2 and closes it in the same pass.
    qivVarDefineWith("Intel", qivIntelEventEnded());
    const int32_t intel = qivVarRead("Intel");
    if (qivTimerDoneRemove("SinkIn") || intel == 2 || (intel != 0 && qivVarRead("Replay") != 0)) {
        qivVarDefineWith("Intel", 0);
        qivTutRemoveAllPointers();
        qivSensorsClose();
        qivLetterboxOut(LETTERBOX_FRAMES);
        if (taken("Replay")) {
            enterNull();
        } else {
            qivEnterState("WatchForFrigates", nullptr, watchForFrigatesWatch);
        }
    } else if (intel == 1) {
        qivTimerAddAndRun("SinkIn", 1);
        qivVarDefineWith("Intel", 0);
    }
}

void enterCryoObjective()
{
    qivEnterState("CryoObjective", cryoObjectiveInit, cryoObjectiveWatch);
}

// Waits without a time limit until one of the three teams is seen. The return after the first hit
// keeps a second team, seen in the same pass, from entering the state again.
void watchForFrigatesWatch()
{
    missionScopeState();
    for (const char* team : FRIGATE_TEAMS) {
        if (qivShipsSeenBy(qivTeamShipsByName(team), 4)) {
            qivEnterState(
                "LBXIn2",
                [] {
                    missionScopeState();
                    qivLetterboxIn(LETTERBOX_FRAMES);
                    qivTimerAddAndRun("LBXTimer", 3);
                },
                lbxIn2Watch);
            return;
        }
    }
}

void lbxIn2Watch()
{
    missionScopeState();
    if (qivTimerDoneRemove("LBXTimer")) {
        qivEnterState(
            "AckTheyreAttackingCryos",
            [] {
                missionScopeState();
                qivSoundEvent(SOUND_NEW_INTEL);
                qivSpeechEvent(SPEECH_ATTACKING_CRYOS, 0);
                qivCameraFocus(qivTeamShipsByName("EnemyFrig01"));
                qivTutGameMessagesClear();
            },
            attackingCryosWatch);
    }
}

// A player who takes the camera keeps it when the line ends.
void attackingCryosWatch()
{
    // Input is counted from the camera's focus on, since the init cleared the older messages.
    // "Skip" remembers it until the line ends; then the camera is not cancelled, and the
    // letterbox, already out, is not sent out again.
    missionScopeState();
    if (qivTutGameMessageSeen("Game_BandBoxFocus,Game_ClickFocus,KB_CancelFocus,KB_Focus,KB_Sensors,TB_SensorsManager")) {
        qivVarDefineWith("Skip", 1);
        qivLetterboxOut(LETTERBOX_FRAMES);
    }
    if (!intelWait()) {
        return;
    }
    if (!taken("Skip")) {
        qivCameraFocusCancel();
        qivLetterboxOut(LETTERBOX_FRAMES);
    }
    enterKillThoseRaiders();
}

void killThoseRaidersInit()
{
    missionScopeState();
    qivSpeechEvent(SPEECH_KILL_RAIDERS, 0);
    qivTimerAddAndRun("Pointers", 6);
    objectivePrimary("CaptureOne", "fleet command 3.3");
    qivVarDefineWith("ObjectiveCreated", 1);
}

// However the line ends, this state goes to rest. That is why a click on "CaptureOne" can replay
// it without setting the Replay flag.
void killThoseRaidersWatch()
{
    missionScopeState();
    if (qivTimerDoneRemove("Pointers")) {
        qivSoundEvent(SOUND_NEW_INTEL);
        qivTutPointShip("Attackers", mission03FirstShipOf("EnemyFrig01"));
    }
    if (intelWait()) {
        qivTutRemoveAllPointers();
        enterNull();
    }
}

void enterKillThoseRaiders()
{
    qivEnterState("KillThoseRaiders", killThoseRaidersInit, killThoseRaidersWatch);
}

void lbxIn3Watch()
{
    missionScopeState();
    if (qivTimerDone("LBXTimer")) {
        qivSensorsOpen(SENSORS_ZOOM);
        enterFrigatesOut();
    }
}

void frigatesOutInit()
{
    missionScopeState();
    // The universe stays paused until frigatesOutWatch closes the briefing, so each way out of
    // that watch must pass its resume call.
    qivUniversePause();
    qivSpeechEvent(SPEECH_GO_FOR_CRYOS, 0);
    qivTimerAddAndRun("Pointers", 2);
    objectivePrimary("GoForCryos", "fleet command 3.3");
}

void frigatesOutWatch()
{
    missionScopeState();
    if (qivTimerDoneRemove("Pointers")) {
        qivTutPointShip("Cryos", "CryoTrays");
    }
    // Unlike the first briefing, a normal end waits 2 seconds here, in a replay too. Setting Intel
    // back to 0 makes the test below wait for "SinkIn"; a skip leaves 2 in it and closes the
    // briefing at once.
    qivVarDefineWith("Intel", qivIntelEventEnded());
    if (qivVarRead("Intel") == 1) {
        qivTimerAddAndRun("SinkIn", 2);
        qivVarDefineWith("Intel", 0);
    }
    if (qivTimerDoneRemove("SinkIn") || qivVarRead("Intel") == 2) {
        qivVarDefineWith("Intel", 0);
        qivSensorsClose();
        qivTutRemoveAllPointers();
        qivLetterboxOut(LETTERBOX_FRAMES);
        qivUniverseResume();
        if (taken("Replay")) {
            enterNull();
        } else {
            qivEnterState(
                "SaveThoseCryos",
                [] {
                    missionScopeState();
                    qivSpeechEvent(SPEECH_SAVE_CRYOS, 0);
                },
                lineThenRest);
        }
    }
}

void enterFrigatesOut()
{
    qivEnterState("FrigatesOutOfThePicture", frigatesOutInit, frigatesOutWatch);
}

// --- the captured frigate ----------------------------------------------------------

void culpritWatch();
void checkThisOutWatch();
void gonnaGetItWatch();

// Shared by three states that just speak a line: after the hand-off briefing, after the stolen
// technology and after the last tray.
void lineThenRest()
{
    missionScopeState();
    if (intelWait()) {
        enterNull();
    }
}

// Entered from the location card if the cruiser is there at the start, or by watchFrigates 8
// seconds after a capture.
void enterGotTheCulprit()
{
    qivEnterState(
        "GotTheCulprit",
        [] {
            missionScopeState();
            qivIntelSkipClear();
            qivSpeechEvent(SPEECH_CULPRIT, 0);
            qivTimerAddAndRun("LBX", 10);
        },
        culpritWatch);
}

void culpritWatch()
{
    missionScopeState();
    if (qivTimerDoneRemove("LBX")) {
        qivLetterboxIn(LETTERBOX_FRAMES);
    }
    if (intelWait()) {
        qivEnterState(
            "HeyCheckThisOut",
            [] {
                missionScopeState();
                // The pause lasts until G_Nis3Complete reports that the cinematic asked for with
                // PlayNis is over.
                qivUniversePause();
                qivVarDefineWith("PlayNis", 3);
            },
            checkThisOutWatch);
    }
}

void checkThisOutWatch()
{
    missionScopeState();
    if (qivVarRead("G_Nis3Complete") != 0) {
        // Cleared so that the end of the cinematic is handled once; left set, every pass would add
        // the 5 second timer again.
        qivVarWrite("G_Nis3Complete", 0);
        qivUniverseResume();
        qivTimerAddAndRun("AnalysePause", 5);
    }
    if (qivTimerDoneRemove("AnalysePause")) {
        qivEnterState(
            "ThoseGuysAreGonnaGetIt",
            [] {
                missionScopeState();
                qivSpeechEvent(SPEECH_GONNA_GET_IT, 0);
            },
            gonnaGetItWatch);
    }
}

void gonnaGetItWatch()
{
    missionScopeState();
    if (intelWait()) {
        qivTimerAddAndRun("StealingTechnology", 10);
    }
    if (qivTimerDoneRemove("StealingTechnology")) {
        qivEnterState(
            "WeStoleTheirTechnology",
            [] {
                missionScopeState();
                qivSoundEvent(SOUND_NEW_INTEL);
                qivSpeechEvent(SPEECH_STOLE_TECHNOLOGY, 0);
            },
            lineThenRest);
    }
}

// --- the trays brought aboard and the ends -------------------------------------------

void failedWatch()
{
    // Reports the failure on the first pass and goes to rest, so that it is reported once. Both
    // ways to lose end in this watch.
    missionScopeState();
    qivMissionFailed();
    enterNull();
}

void withdrawWatch()
{
    // Leaves on the first pass without testing whether the line has ended, unlike the other
    // speaking states.
    missionScopeState();
    enterNull();
}

void traySalvagedInit()
{
    missionScopeState();
    qivSoundEvent(SOUND_NEW_INTEL);
    const int32_t salvaged = qivVarRead("CryosSalvaged");
    // The third tray gives 0x100009d0 + 2 = 0x100009d2. From the sixth on, this init plays the
    // sound alone. The lower bound keeps salvaged - 1 from wrapping around in the cast to
    // unsigned.
    if (salvaged >= 1 && salvaged <= 5) {
        qivSpeechEvent(SPEECH_FIRST_TRAY + uint32_t(salvaged - 1), 0);
    }
}

void traySalvagedWatch()
{
    missionScopeState();
    if (!intelWait()) {
        return;
    }
    // With no tray left to fetch the story closes, and "GoForCryos" is set as met, which the
    // hyperspace objective needs.
    if (qivSelectionCount(qivSelectionByName("CryoTrays")) > 0) {
        enterNull();
    } else {
        qivEnterState(
            "YayWereDone",
            [] {
                missionScopeState();
                qivSpeechEvent(SPEECH_DONE, 0);
                qivObjectiveSetState("GoForCryos", 1);
            },
            lineThenRest);
    }
}

// Every frigate team gone, escaped or seized (or, for the loss test, only
// gone or escaped).
bool frigateGone(int32_t index)
{
    // A fled team counts even while its ships still exist; a seized one that still has ships does
    // not, so holding a frigate averts the loss.
    return teamShips(FRIGATE_TEAMS[index]) == 0 || qivVarRead(ESCAPED[index]) != 0;
}

bool frigatesOut()
{
    for (int32_t i = 0; i < 3; ++i) {
        // One seized ship is enough to count its team as out: with the first team destroyed, the
        // second fled and one ship of the third seized, the result is true.
        if (!frigateGone(i) &&
            qivSelectSpecialKind(qivSelectionByName("CapturedFrig"), qivTeamShipsByName(FRIGATE_TEAMS[i]), 2) == 0) {
            return false;
        }
    }
    return true;
}

bool frigatesUnderAttack()
{
    for (const char* team : FRIGATE_TEAMS) {
        if (qivAttackersOfTeam(qivTeamByName(team), qivSelectionByName("NULL")) != 0) {
            return true;
        }
    }
    return false;
}

// The captures and the frigates' retreat; true when a state was entered.
bool watchFrigates()
{
    // The report is cleared and the objective met at once; the story follows 8 seconds later, when
    // "Searching" runs out and the technology is granted.
    if (missionOnce(1, [] { return qivVarRead("G_SalvageFrigate") != 0; })) {
        qivVarWrite("G_SalvageFrigate", 0);
        qivObjectiveSetState("CaptureOne", 1);
        qivTimerAddAndRun("Searching", 8);
    }
    if (qivTimerDoneRemove("Searching")) {
        qivTechGrant("MassDrive100Kt");
        qivTechAllowResearch("Chassis3");
        enterGotTheCulprit();
        return true;
    }
    // Exactly one ship left over the three teams, say 0 + 1 + 0, with no capture yet, starts the
    // delay.
    if (missionOnce(2, [] {
            return !objectiveMet("CaptureOne") &&
                   teamShips("EnemyFrig01") + teamShips("EnemyFrig02") + teamShips("ImNotDeadYet") == 1;
        })) {
        qivTimerAddAndRun("WithdrawDelay", 5);
    }
    // The order of the two tests matters: qivTimerDoneRemove removes the finished timer, so asking
    // it first would lose the warning if no frigate were under attack in that pass.
    if (missionOnce(3, [] { return frigatesUnderAttack() && qivTimerDoneRemove("WithdrawDelay"); })) {
        qivEnterState(
            "WithdrawToSalvage",
            [] {
                missionScopeState();
                qivSoundEvent(SOUND_NEW_INTEL);
                qivSpeechEvent(SPEECH_WITHDRAW, 0);
            },
            withdrawWatch);
        return true;
    }
    if (missionOnce(4, [] {
            return !objectiveMet("DefendCryos") && !objectiveMet("CaptureOne") && frigateGone(0) && frigateGone(1) &&
                   frigateGone(2);
        })) {
        // GameOver is set before the state is entered, so that watchTrays no longer counts the
        // frigates as beaten.
        qivVarDefineWith("GameOver", 1);
        qivEnterState("FrigatesDiedEscaped", nullptr, failedWatch);
        return true;
    }
    return false;
}

// The trays: the frigates beaten and the hand-off done, each tray aboard,
// every tray lost; true when a state was entered.
bool watchTrays()
{
    if (missionOnce(5, [] { return qivVarRead("GameOver") == 0 && frigatesOut(); })) {
        qivVarDefineWith("FrigatesOutOfThePicture", 1);
    }
    // Setting the frigates' shared flag stops their machines from starting new sightings of
    // salvage corvettes.
    if (missionOnce(6, [] { return qivVarRead("G_SalvageHandOff") != 0; })) {
        qivVarDefineWith("G_SalCapNearby", 1);
    }
    // The two events may come in either order; the block waits for both. Removing both flags makes
    // it run once. If no tray is left in "CryoTrays", the objective is still met but no state is
    // entered.
    if (qivVarRead("FrigatesOutOfThePicture") != 0 && qivVarRead("G_SalvageHandOff") != 0) {
        qivVarRemove("FrigatesOutOfThePicture");
        qivVarRemove("G_SalvageHandOff");
        qivObjectiveSetState("DefendCryos", 1);
        if (qivSelectionCount(qivSelectionByName("CryoTrays")) > 0) {
            qivEnterState(
                "LBXIn3",
                [] {
                    missionScopeState();
                    qivLetterboxIn(LETTERBOX_FRAMES);
                    qivTimerAddAndRun("LBXTimer", 3);
                },
                lbxIn3Watch);
            return true;
        }
    }
    // Not wrapped in missionOnce, since it must answer each tray. The counter goes up before the
    // state is entered because traySalvagedInit picks its line by it.
    if (qivVarRead("G_SalvageCryoTray") != 0) {
        qivVarWrite("G_SalvageCryoTray", 0);
        qivVarIncrement("CryosSalvaged");
        qivEnterState("YayCryoSalvaged", traySalvagedInit, traySalvagedWatch);
        return true;
    }
    // Comes after the salvage report, whose block raises the count before an empty selection is
    // judged. With one tray aboard and the rest destroyed, the mission goes on.
    if (missionOnce(7, [] { return qivSelectionCount(qivSelectionByName("CryoTrays")) == 0; }) &&
        qivVarRead("CryosSalvaged") == 0) {
        qivVarDefineWith("GameOver", 1);
        qivEnterState("CryosDead", nullptr, failedWatch);
        return true;
    }
    return false;
}

// The hyperspace objective and the replays of clicked objectives.
void watchObjectives()
{
    if (missionOnce(8, [] {
            return qivVarRead("ObjectiveCreated") != 0 && objectiveMet("DefendCryos") && objectiveMet("CaptureOne") &&
                   objectiveMet("GoForCryos");
        })) {
        qivObjectiveAddPrimary("Hyperspace", mission03ObjectiveText("Hyperspace"), mission03HyperspacePopup());
    }
    // One click is handled in a pass; after a hit the remaining variables are not read, so they
    // stay set for a later pass.
    if (taken("G_CLICK_GoForCryos")) {
        qivVarDefineWith("Replay", 1);
        enterFrigatesOut();
    } else if (taken("G_CLICK_CaptureOne")) {
        enterKillThoseRaiders();
    } else if (taken("G_CLICK_DefendCryos")) {
        qivVarDefineWith("Replay", 1);
        enterCryoObjective();
    }
}

const AitWatchFn storyWatches[] = {
    mission03StoryWatch, locationCardWatch,     wait1Watch,    killedThemWatch,     scoundrelsWatch,
    traysSurvivedWatch,  cryoObjectiveWatch,    watchForFrigatesWatch, lbxIn2Watch, attackingCryosWatch,
    killThoseRaidersWatch, lbxIn3Watch,         frigatesOutWatch, lineThenRest,     culpritWatch,
    checkThisOutWatch,   gonnaGetItWatch,       failedWatch,   withdrawWatch,       traySalvagedWatch,
};

} // namespace

void mission03StoryInit()
{
    missionScopeTeam(QIV_SCOPE_MACHINE);
    qivIntelSkipClear();
    qivVarDefineWith("CryosSalvaged", 0);
    qivVarDefineWith("Intel", 0);
    qivEnterState("LocationCard", locationCardInit, locationCardWatch);
}

void mission03StoryWatch()
{
    missionScopeTeam(QIV_SCOPE_MACHINE);
    // The short circuit lets at most one of the two enter a state in a pass. Clicks are then left
    // for a later pass, so a story event goes before a replay.
    if (watchFrigates() || watchTrays()) {
        return;
    }
    watchObjectives();
}

const AitWatchFn* mission03StoryWatches(int32_t* count)
{
    *count = int32_t(sizeof storyWatches / sizeof storyWatches[0]);
    return storyWatches;
}
