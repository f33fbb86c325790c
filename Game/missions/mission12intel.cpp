// Mission 12's fleet intelligence: the machine "FleetIntel", whose "FIIdle"
// plays one event at a time in the order of its blocks (the arrival and the
// gravity field, the attack on the fleet, the two technologies, the
// defector's plea with the camera turned on it, the defector on board) and
// replays an event when its objective is clicked; and "TestTeam", the hidden
// team whose size sets the size of the strike groups.
#include "missions/mission12.h"
#include "missions/missions.h"
#include "script/qiv.h"
#include "script/qivattrib.h"
#include "script/qivgame.h"
#include "script/qivpresent.h"
#include "script/qivquery.h"
#include "script/qivtut.h"
#include "script/qivvars.h"

namespace {

constexpr uint32_t SPEECH_ARRIVAL = 0x10000A8Du;
constexpr uint32_t SPEECH_GRAVITY_FIELD = 0x1000128Eu;
// The RACE0 and RACE1 lines form pairs, and mission12RaceSpeech takes both in that order.
constexpr uint32_t SPEECH_UNDER_ATTACK_STRIKE_RACE0 = 0x10001292u;
constexpr uint32_t SPEECH_UNDER_ATTACK_STRIKE_RACE1 = 0x10001293u;
constexpr uint32_t SPEECH_UNDER_ATTACK_RACE0 = 0x100012F1u;
constexpr uint32_t SPEECH_UNDER_ATTACK_RACE1 = 0x100012F2u;
constexpr uint32_t SPEECH_MISSILE_TECH = 0x1000128Fu;
constexpr uint32_t SPEECH_FIGHTER_TECH_RACE0 = 0x10001290u;
constexpr uint32_t SPEECH_FIGHTER_TECH_RACE1 = 0x10001291u;
constexpr uint32_t SPEECH_DEFECTOR_PLEA_RACE0 = 0x10040294u;
constexpr uint32_t SPEECH_DEFECTOR_PLEA_RACE1 = 0x10040295u;
constexpr uint32_t SPEECH_PROTECT_DEFECTOR = 0x10001296u;
constexpr uint32_t SPEECH_DEFECTOR_ON_BOARD = 0x10001297u;
constexpr int32_t SOUND_CAMERA_CUT = 262;
constexpr int32_t MUSIC_WELLS = 15;
// The player taking the camera away during the plea.
const char* const CAMERA_TAKEN =
    "Game_BandBoxFocus,Game_ClickFocus,KB_FocusMothership,KB_CancelFocus,KB_Focus,KB_Sensors,TB_SensorsManager";

void idleWatch();
void introWatch();
void caughtInFieldWatch();
void underAttackWatch();
void missileTechWatch();
void fighterTechWatch();
void focusOnDefectorWatch();
void helpMeWatch();
void helpMe2Watch();
void helpDefectorWatch();
void onBoardWatch();

// With no init, coming back to idle starts nothing by itself; the next pass of idleWatch picks the
// next event.
void enterIdle()
{
    qivEnterState("FIIdle", nullptr, idleWatch);
}

void introInit()
{
    missionScopeState();
    qivSpeechEvent(SPEECH_ARRIVAL, 0);
    qivVarDefineWith("G_GoGravWells", 1);
}

// Reached from the intro and again from a click on the objective, so a replay starts the music
// again along with the speech.
void caughtInFieldInit()
{
    missionScopeState();
    qivSpeechEvent(SPEECH_GRAVITY_FIELD, 0);
    qivMusicPlay(MUSIC_WELLS);
}

// The player's fighters and corvettes near the mothership choose the line;
// the strike-craft list keeps every ship ever counted until it dies.
void underAttackInit()
{
    missionScopeState();
    SelectionBuffer* ships = qivSelectionByName("FIPlayerShips");
    SelectionBuffer* fighters = qivSelectionByName("FIPlayerFighters");
    SelectionBuffer* corvettes = qivSelectionByName("FIPlayerCorvettes");
    SelectionBuffer* strikeCraft = qivSelectionByName("FIPlayerStrikeCraft");
    qivEnemiesInVolume(qivVolumeByName("MothershipSphere"), ships);
    qivSelectClass(fighters, ships, "CLASS_Fighter");
    qivSelectClass(corvettes, ships, "CLASS_Corvette");
    // The list is added to and not replaced, so a replay may not match what is near at that
    // moment: three fighters counted earlier and still alive keep the strike-craft line even when
    // none is close.
    qivSelectionAdd(strikeCraft, fighters);
    qivSelectionAdd(strikeCraft, corvettes);
    if (qivSelectionCount(strikeCraft) >= 1) {
        mission12RaceSpeech(SPEECH_UNDER_ATTACK_STRIKE_RACE0, SPEECH_UNDER_ATTACK_STRIKE_RACE1);
    } else {
        mission12RaceSpeech(SPEECH_UNDER_ATTACK_RACE0, SPEECH_UNDER_ATTACK_RACE1);
    }
}

void missileTechInit()
{
    missionScopeState();
    qivSpeechEvent(SPEECH_MISSILE_TECH, 0);
}

void fighterTechInit()
{
    missionScopeState();
    mission12RaceSpeech(SPEECH_FIGHTER_TECH_RACE0, SPEECH_FIGHTER_TECH_RACE1);
}

void focusOnDefectorInit()
{
    missionScopeState();
    qivLetterboxIn(90);
    qivTimerAddAndRun("DefectorWideScreen", 4);
}

void helpMeInit()
{
    missionScopeState();
    mission12RaceSpeech(SPEECH_DEFECTOR_PLEA_RACE0, SPEECH_DEFECTOR_PLEA_RACE1);
    // Camera messages from before the plea are dropped here; otherwise helpMeWatch would take an
    // old click for the player turning away now.
    qivTutGameMessagesClear();
}

// The camera goes back after 1 second, the bars start out after 2, and the next speech waits until
// 4, which leaves the bars two seconds to go.
void helpMe2Init()
{
    missionScopeState();
    qivTimerAddAndRun("G_GoBackToPreviousFocus", 1);
    qivTimerAddAndRun("G_StartUnLetterbox", 2);
    qivTimerAddAndRun("G_WaitForLBXOutToFinish", 4);
}

void helpDefectorInit()
{
    missionScopeState();
    qivSpeechEvent(SPEECH_PROTECT_DEFECTOR, 0);
}

void onBoardInit()
{
    missionScopeState();
    qivSpeechEvent(SPEECH_DEFECTOR_ON_BOARD, 0);
}

void enterCaughtInField()
{
    qivEnterState("FICaughtInField", caughtInFieldInit, caughtInFieldWatch);
}

void enterUnderAttack()
{
    qivEnterState("FIUnderAttack", underAttackInit, underAttackWatch);
}

void enterHelpDefector()
{
    qivEnterState("FIHelpDefector", helpDefectorInit, helpDefectorWatch);
}

// The chain enters at most one event per pass. When G_UnderAttackTimer and G_PlayMissileTech are
// both done, the attack plays first; the missile test is not reached, so its timer stays in place
// until idle returns. Clicks are tested last and wait behind any scheduled event that is due.
void idleWatch()
{
    missionScopeState();
    if (missionOnce(5, [] { return qivTimerDoneRemove("G_FCHyperspaceSuccessful") != 0; })) {
        qivEnterState("FCIntro", introInit, introWatch);
    } else if (missionOnce(6, [] { return qivTimerDoneRemove("G_UnderAttackTimer") != 0; })) {
        enterUnderAttack();
    } else if (missionOnce(7, [] { return qivTimerDoneRemove("G_PlayMissileTech") != 0; })) {
        qivEnterState("FIMissileTechReady", missileTechInit, missileTechWatch);
    } else if (missionOnce(8, [] { return qivTimerDoneRemove("G_TechnologyTimer") != 0; })) {
        qivEnterState("FINewFighterTech", fighterTechInit, fighterTechWatch);
    } else if (missionOnce(9, [] { return qivTimerDone("G_FocusOnDefectorNow") != 0; })) {
        qivEnterState("FocusOnDefector", focusOnDefectorInit, focusOnDefectorWatch);
    } else if (missionOnce(10, [] { return qivTimerDone("G_AllObjectivesComplete") != 0; })) {
        qivEnterState("FIDefectorOnBoard", onBoardInit, onBoardWatch);
    } else if (qivVarRead("G_CLICK_DestroyField") != 0) {
        enterCaughtInField();
    } else if (qivVarRead("G_CLICK_ProtectFleet") != 0) {
        enterUnderAttack();
    } else if (qivVarRead("G_CLICK_ProtectDefector") != 0) {
        enterHelpDefector();
    }
}

// Goes straight on to the gravity field without passing through idle, so no other event can come
// between the two speeches.
void introWatch()
{
    missionScopeState();
    if (qivIntelEventEnded() != 0) {
        enterCaughtInField();
    }
}

void caughtInFieldWatch()
{
    missionScopeState();
    if (qivIntelEventEnded() != 0) {
        // Replays end here as well; the guard sets the played mark the first time, while the click
        // below is cleared on each run.
        if (missionOnce(1, [] { return true; })) {
            qivVarDefineWith("G_FleetIntelIntroHasPlayed", 1);
        }
        // Idle replays the event for as long as this variable is not zero, so it has to go before
        // idle returns. A second click made during the speech is cleared with the first.
        qivVarRemove("G_CLICK_DestroyField");
        enterIdle();
    }
}

void underAttackWatch()
{
    missionScopeState();
    if (qivIntelEventEnded() != 0) {
        if (missionOnce(2, [] { return true; })) {
            qivVarDefineWith("G_UnderAttackHasPlayed", 1);
        }
        qivVarRemove("G_CLICK_ProtectFleet");
        enterIdle();
    }
}

// Research opens when the speech is over, so the player hears of the technology before it can be
// chosen.
void missileTechWatch()
{
    missionScopeState();
    if (qivIntelEventEnded() != 0) {
        qivTechAllowResearch("MissileWeapons");
        enterIdle();
    }
}

void fighterTechWatch()
{
    missionScopeState();
    if (qivIntelEventEnded() != 0) {
        qivTechAllowResearch("CloakDefenseFighter");
        enterIdle();
    }
}

void focusOnDefectorWatch()
{
    missionScopeState();
    if (qivTimerDoneRemove("DefectorWideScreen") != 0) {
        SelectionBuffer* defector = mission12Ships("Defector");
        qivSoundEvent(SOUND_CAMERA_CUT);
        qivCameraFocus(defector);
        qivCameraFocus(defector);
        // defectorMachineWatch reads this and gives the team its ally flag; the ships themselves
        // are marked friendly right here.
        qivVarDefineWith("G_MakeDefectorAnAlly", 1);
        qivShipsMarkFriendly(defector);
        qivEnterState("DefectorHelpMe", helpMeInit, helpMeWatch);
    }
}

// The player's own move and the timer both end the bars through here, so the mark means that the
// bars have been sent out, whoever caused it. Both callers test it for 0 first, which keeps the
// bars from being sent out twice.
void barsOut()
{
    qivLetterboxOut(60);
    qivVarDefineWith("PlayerChangedFocus", 1);
}

// If the player takes the camera, the bars go at once but the plea plays on, and the state still
// changes only at its end.
void helpMeWatch()
{
    missionScopeState();
    if (qivIntelEventEnded() != 0) {
        qivEnterState("DefectorHelpMe2", helpMe2Init, helpMe2Watch);
    } else if (qivTutGameMessageSeen(CAMERA_TAKEN) != 0 && qivVarRead("PlayerChangedFocus") == 0) {
        barsOut();
    }
}

void helpMe2Watch()
{
    missionScopeState();
    // The timer is tested first so that it is removed even when the player has taken the camera.
    // In that case the view is left where the player put it, and no cut sound plays.
    if (qivTimerDoneRemove("G_GoBackToPreviousFocus") != 0 && qivVarRead("PlayerChangedFocus") == 0) {
        qivSoundEvent(SOUND_CAMERA_CUT);
        qivCameraFocusCancel();
    }
    // Has to stay below the camera step: barsOut sets PlayerChangedFocus, and with that set the
    // camera would not be handed back.
    if (qivTimerDoneRemove("G_StartUnLetterbox") != 0 && qivVarRead("PlayerChangedFocus") == 0) {
        barsOut();
    }
    if (qivTimerDoneRemove("G_WaitForLBXOutToFinish") != 0) {
        enterHelpDefector();
    }
}

void helpDefectorWatch()
{
    missionScopeState();
    if (qivIntelEventEnded() != 0) {
        // The ping is placed when the speech first ends; a replay from the objective just clears
        // the click.
        if (missionOnce(3, [] { return true; })) {
            qivVarDefineWith("G_ProtectDefectorHasPlayed", 1);
            qivPingShips(mission12Ships("Defector"), "DefectorPing");
        }
        qivVarRemove("G_CLICK_ProtectDefector");
        enterIdle();
    }
}

// There is no click to clear here, as idle has no replay for this event. The mark is set after the
// speech, so whatever waits for it also waits for the speech.
void onBoardWatch()
{
    missionScopeState();
    if (qivIntelEventEnded() != 0) {
        if (missionOnce(4, [] { return true; })) {
            qivVarDefineWith("G_DefectorIsOnBoard", 1);
        }
        enterIdle();
    }
}

void fleetIntelInit()
{
    missionScopeMachine();
    enterIdle();
}

void hideInit()
{
    missionScopeState();
    // The team is hidden and not removed, because buildCount in the strike groups works from its
    // number of ships.
    qivShipsHide(mission12Ships("TestTeam"));
}

void testTeamInit()
{
    missionScopeMachine();
    // Hiding is all this team does, so its state has no watch.
    qivEnterState("Hide", hideInit, nullptr);
}

// Holds the watches of all the states above; one written for a new event belongs in this list as
// well, and the count follows from the array's size.
const AitWatchFn intelWatches[] = {
    idleWatch,   introWatch,           caughtInFieldWatch, underAttackWatch, missileTechWatch,  fighterTechWatch,
    focusOnDefectorWatch, helpMeWatch, helpMe2Watch,       helpDefectorWatch, onBoardWatch,
};

} // namespace

const Mission12Machine mission12FleetIntel = {"FleetIntel", fleetIntelInit, nullptr};
const Mission12Machine mission12TestTeam = {"TestTeam", testTeamInit, nullptr};

const AitWatchFn* mission12IntelWatches(int32_t* count)
{
    *count = int32_t(sizeof intelWatches / sizeof intelWatches[0]);
    return intelWatches;
}
