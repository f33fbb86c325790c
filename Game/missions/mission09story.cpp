// Mission 9's story sequences, each started by the hub "Done" and ending
// there: the two camera sequences that show the alien vessel and the
// player's missile destroyer, the failing field and the salvage, the
// gravity-well technology and the traders' cinematic, and fleet
// intelligence's words about the traders.
#include "missions/mission09.h"
#include "missions/missions.h"
#include "script/qiv.h"
#include "script/qivgame.h"
#include "script/qivpresent.h"
#include "script/qivquery.h"
#include "script/qivtut.h"
#include "script/qivvars.h"

namespace {

// Plays the sequences the hub calls for, as states whose init speaks or starts timers and whose
// watch decides when to move on. The two camera sequences share one set of templates driven by the
// focuses table. The released field leads through the ships won back to the salvage, and the
// returned technology through the gravity-well line to a timer on which the hub starts the
// cinematic. Progress is kept in script variables, so later states and other machines can read it.
constexpr int32_t SOUND_FOCUS = 262;
constexpr int32_t TRADER_CINEMATIC = 60;
constexpr uint32_t SPEECH_CONTROL_FIELD = 0x1000124Fu;
constexpr uint32_t SPEECH_FLUCTUATIONS = 0x10001251u;
constexpr uint32_t SPEECH_FLUCTUATIONS2 = 0x10001252u;
constexpr uint32_t SPEECH_FIELD_RELEASED = 0x10001254u;
constexpr uint32_t SPEECH_FIELD_RELEASED_NONE = 0x10001309u;
constexpr uint32_t SPEECH_WE_GET_SHIPS = 0x10001307u;
constexpr uint32_t SPEECH_SEND_A_CREW = 0x10001308u;
constexpr uint32_t SPEECH_ITS_OLD = 0x1000130Au;
constexpr uint32_t SPEECH_WARP_GRAV = 0x10001256u;
constexpr uint32_t SPEECH_FIRST_WARNING = 0x100021EEu;
constexpr uint32_t SPEECH_RU_CRAZY = 0x100011EFu;
constexpr uint32_t SPEECH_YOURE_MEAT = 0x100021F0u;
constexpr uint32_t SPEECH_ITS_OVER = 0x1000125Eu;

// One comma-separated list in two joined literals; the comma ending the first piece keeps
// KB_Sensors and TB_SensorsManager apart.
const char* const FOCUS_MESSAGES = "Game_BandBoxFocus,Game_ClickFocus,KB_CancelFocus,KB_Focus,KB_Sensors,"
                                   "TB_SensorsManager";

void speakInit(uint32_t event)
{
    missionScopeState();
    qivSpeechEvent(event, 0);
}

// --- the camera sequences ----------------------------------------------------
//
// The bars come in, the camera goes to the ship while fleet intelligence
// speaks, then gives the view back; a player who moves the camera himself
// keeps his view and the bars go at once.

struct Focus {
    const char* states[3];
    const char* wideScreenTimer;
    // A function rather than a stored selection, so the ships are looked up when the camera goes
    // to them and not when this table is built.
    SelectionBuffer* (*target)();
    uint32_t speech;
    void (*objectives)();
    // Script variable that turns 1 once the bars have been sent out, whether by the player's own
    // camera move or by the closing timer. It is removed at the end, so that a replay starts
    // afresh.
    const char* flag;
};

void dangerObjectives()
{
    // A click on the objective plays the sequence again, and only the first run may add the
    // objective.
    if (missionOnce(3, [] { return true; })) {
        mission09Objective("DestroyUnknownVessel", mission09DestroyText, mission09DestroyText);
        qivObjectiveSetState("InvestigateAnomoly", 1);
    }
}

// The row number is the template argument F: 0 is the alien vessel, 1 the missile destroyer, whose
// selection the hub fills just before it starts the sequence.
const Focus focuses[] = {
    {{"FIDangerClose", "FIDangerClose2", "FIDangerClose3"},
     "AlienVesselWideScreen",
     [] { return qivTeamShipsByName("GhostShip"); },
     0x1000124Eu,
     dangerObjectives,
     "PlayerChangedFocus"},
    {{"BuildMissileDestroyer", "BuildMissileDestroyer2", "BuildMissileDestroyer3"},
     "MissileDestroyerWideScreen",
     [] { return qivSelectionByName("PlayerMslDestroyer"); },
     0x10001253u,
     nullptr,
     "PlayerChangedFocus2"},
};

template <int32_t F>
void focus2Init();
template <int32_t F>
void focus2Watch();
template <int32_t F>
void focus3Init();
template <int32_t F>
void focus3Watch();

template <int32_t F>
void focus1Init()
{
    missionScopeState();
    qivLetterboxIn(90);
    qivTimerAddAndRun(focuses[F].wideScreenTimer, 4);
}

template <int32_t F>
void focus1Watch()
{
    missionScopeState();
    if (qivTimerDone(focuses[F].wideScreenTimer) != 0) {
        qivSoundEvent(SOUND_FOCUS);
        qivCameraFocus(focuses[F].target());
        qivCameraFocus(focuses[F].target());
        qivEnterState(focuses[F].states[1], focus2Init<F>, focus2Watch<F>);
    }
}

template <int32_t F>
void focus2Init()
{
    speakInit(focuses[F].speech);
    if (focuses[F].objectives != nullptr) {
        focuses[F].objectives();
    }
    // Wipes camera messages from before this point, which focus2Watch would otherwise take for the
    // player moving the camera now.
    qivTutGameMessagesClear();
}

template <int32_t F>
void focus2Watch()
{
    missionScopeState();
    if (mission09LineEnded()) {
        qivEnterState(focuses[F].states[2], focus3Init<F>, focus3Watch<F>);
    } else if (qivTutGameMessageSeen(FOCUS_MESSAGES) != 0 && qivVarRead(focuses[F].flag) == 0) {
        // The state itself stays until the line has ended; the flag keeps a further camera message
        // from sending the bars out again.
        qivLetterboxOut(60);
        qivVarDefineWith(focuses[F].flag, 1);
    }
}

template <int32_t F>
void focus3Init()
{
    missionScopeState();
    // Counted in seconds from the end of the line: camera back at 1, bars out at 2, hub at 4,
    // which leaves the bars two seconds to go.
    qivTimerAddAndRun("G_GoBackToPreviousFocus", 1);
    qivTimerAddAndRun("G_StartUnLetterbox", 2);
    qivTimerAddAndRun("G_WaitForLBXOutToFinish", 4);
}

template <int32_t F>
void focus3Watch()
{
    missionScopeState();
    const char* flag = focuses[F].flag;
    // With the flag at 0 the camera goes back after one second. If the player has taken the view
    // the flag is already 1, so this step and the next do nothing and only the return at four
    // seconds is left.
    if (qivTimerDoneRemove("G_GoBackToPreviousFocus") != 0 && qivVarRead(flag) == 0) {
        qivSoundEvent(SOUND_FOCUS);
        qivCameraFocusCancel();
    }
    // This timer is read but not removed, so it is the flag that lets the step happen only once.
    if (qivTimerDone("G_StartUnLetterbox") != 0 && qivVarRead(flag) == 0) {
        qivLetterboxOut(60);
        qivVarDefineWith(flag, 1);
    }
    if (qivTimerDone("G_WaitForLBXOutToFinish") != 0) {
        qivVarRemove(flag);
        mission09EnterDone();
    }
}

template <int32_t F>
void enterFocus()
{
    qivEnterState(focuses[F].states[0], focus1Init<F>, focus1Watch<F>);
}

// --- the field and the salvage -----------------------------------------------

// A state that speaks its line and goes back to the hub once it has ended.
template <uint32_t Event>
void lineInit()
{
    // The event is a template argument because a state's init takes no parameters.
    speakInit(Event);
}

template <void (*Next)()>
void lineWatch()
{
    missionScopeState();
    if (mission09LineEnded()) {
        Next();
    }
}

void fluctuationsWatch()
{
    missionScopeState();
    // Number 4 keeps the end of the second line from starting that line anew. The hub follows four
    // seconds after the second line begins, whether or not it has ended.
    if (missionOnce(4, [] { return mission09LineEnded(); })) {
        qivSpeechEvent(SPEECH_FLUCTUATIONS2, 0);
        qivTimerAddAndRun("DirectTimer", 4);
    }
    if (qivTimerDone("DirectTimer") != 0) {
        mission09EnterDone();
    }
}

void weGetShipsInit();

void enterWeGetShips()
{
    qivEnterState("FIWeGetShips", weGetShipsInit, lineWatch<mission09EnterSendACrew>);
}

void fieldReleasedInit()
{
    // Chosen by the seizures made during play: 0 gives the second line, 1 or more the first.
    speakInit(qivVarRead("G_NumberOfUsurpedShips") >= 1 ? SPEECH_FIELD_RELEASED : SPEECH_FIELD_RELEASED_NONE);
    qivObjectiveSetState("DestroyUnknownVessel", 1);
    qivPingRemove("Ghostship");
}

// Fleet intelligence speaks of the ships won back only when there were any.
void weGetShipsInit()
{
    missionScopeState();
    // Set to 1 by the seized teams' machine when one of the four Captured teams still has ships at
    // the release; UsurpTeam is not asked.
    if (qivVarRead("G_FuckVariable") == 1) {
        qivSpeechEvent(SPEECH_WE_GET_SHIPS, 0);
    } else {
        // Moving on from the init leaves this state's watch behind, so nothing waits for a line
        // that was not spoken.
        mission09EnterSendACrew();
    }
}

void sendACrewInit()
{
    speakInit(SPEECH_SEND_A_CREW);
    mission09Objective("SalvageUnknownVessel", mission09SalvageText, mission09SalvageText);
    qivTimerAddAndRun("FuckTimer", 4);
}

// The crew's timer is used up here: the hub's wait for the cinematic is the
// gravity-well line's.
void sendACrewWatch()
{
    missionScopeState();
    if (qivTimerDoneRemove("FuckTimer") != 0) {
        mission09EnterDone();
    }
}

void warpGravInit();

void enterWarpGrav()
{
    qivEnterState("WarpGrav", warpGravInit, lineWatch<mission09EnterDone>);
}

void itsOldInit()
{
    speakInit(SPEECH_ITS_OLD);
    qivObjectiveSetState("SalvageUnknownVessel", 1);
}

// The hub waits for the six-second timer before the cinematic.
void warpGravInit()
{
    speakInit(SPEECH_WARP_GRAV);
    // mission09Watch reads this and then allows the gravity-well research.
    qivVarDefineWith("G_LetmGrav", 1);
    // The timer runs on across the return to the hub: a line of four seconds leaves two seconds of
    // waiting there, one longer than six leaves none.
    qivTimerAddAndRun("FuckTimer", 6);
}

void nisLet2Init();
void nisLet2Watch();

void nisLetInit()
{
    missionScopeState();
    qivTimerAddAndRun("WideScreenInBeforeNISLet", 4);
    qivLetterboxIn(90);
}

void nisLetWatch()
{
    missionScopeState();
    if (missionOnce(5, [] { return qivTimerDone("WideScreenInBeforeNISLet") != 0; })) {
        qivEnterState("NISletIng2", nisLet2Init, nisLet2Watch);
    }
}

void nisLet2Init()
{
    missionScopeState();
    // nisLet2Watch waits for G_Nislet60Complete, so the number here and the one in that name must
    // change together.
    qivVarDefineWith("G_PlayNislet", TRADER_CINEMATIC);
}

void nisLet2Watch()
{
    missionScopeState();
    if (missionOnce(6, [] { return qivVarRead("G_Nislet60Complete") == 1; })) {
        // The traders' machine is started only after the cinematic. If the team is not found the
        // hub is still entered, so the story does not stall.
        AITeam* traders = qivTeamByName("Traders");
        if (traders != nullptr) {
            qivStartTeamMachine("Traders", mission09TradersInit, mission09TradersWatch, traders);
        }
        mission09EnterDone();
    }
}

// --- fleet intelligence on the traders ---------------------------------------

void enterRuCrazy()
{
    qivEnterState("RUCrazy", lineInit<SPEECH_RU_CRAZY>, lineWatch<mission09EnterDone>);
}

// The hyperspace objective comes once the closing line has ended.
void itsOverWatch()
{
    missionScopeState();
    // No further state is entered from this watch, so the closing sequence does not lead back to
    // the hub.
    if (qivIntelEventEnded() == 1) {
        mission09Objective("Hyperspace", mission09HyperspaceText, mission09HyperspaceText);
    }
}

// One row per function, not per state: the lineWatch that leads to mission09EnterDone serves
// FIControlField, WarpGrav, RUCrazy and YoureMeat. A third row in focuses would need its three
// watches added here.
const AitWatchFn storyWatches[] = {
    focus1Watch<0>,
    focus2Watch<0>,
    focus3Watch<0>,
    focus1Watch<1>,
    focus2Watch<1>,
    focus3Watch<1>,
    lineWatch<mission09EnterDone>,
    fluctuationsWatch,
    lineWatch<enterWeGetShips>,
    lineWatch<mission09EnterSendACrew>,
    sendACrewWatch,
    lineWatch<enterWarpGrav>,
    nisLetWatch,
    nisLet2Watch,
    lineWatch<enterRuCrazy>,
    itsOverWatch,
};

} // namespace

void mission09EnterDangerClose()
{
    enterFocus<0>();
}

void mission09EnterMissileDestroyer()
{
    enterFocus<1>();
}

void mission09EnterControlField()
{
    qivEnterState("FIControlField", lineInit<SPEECH_CONTROL_FIELD>, lineWatch<mission09EnterDone>);
}

void mission09EnterMajorFluctuations()
{
    qivEnterState("FIMajorFluctuations", lineInit<SPEECH_FLUCTUATIONS>, fluctuationsWatch);
}

void mission09EnterFieldReleased()
{
    qivEnterState("FIFieldReleased", fieldReleasedInit, lineWatch<enterWeGetShips>);
}

// Reached in three ways: after the line about the ships won back, straight from weGetShipsInit
// when that line is left out, and by a click on the salvage objective.
void mission09EnterSendACrew()
{
    qivEnterState("FISendACrew", sendACrewInit, sendACrewWatch);
}

void mission09EnterItsOld()
{
    qivEnterState("FIitsOld", itsOldInit, lineWatch<enterWarpGrav>);
}

void mission09EnterNisLet()
{
    qivEnterState("NISletIng", nisLetInit, nisLetWatch);
}

void mission09EnterFirstWarning()
{
    qivEnterState("FirstWarning", lineInit<SPEECH_FIRST_WARNING>, lineWatch<enterRuCrazy>);
}

void mission09EnterYoureMeat()
{
    qivEnterState("YoureMeat", lineInit<SPEECH_YOURE_MEAT>, lineWatch<mission09EnterDone>);
}

void mission09EnterItsOver()
{
    qivEnterState("ItsOver", lineInit<SPEECH_ITS_OVER>, itsOverWatch);
}

const AitWatchFn* mission09StoryWatches(int32_t* count)
{
    *count = int32_t(sizeof storyWatches / sizeof storyWatches[0]);
    return storyWatches;
}
