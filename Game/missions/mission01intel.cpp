// Mission 1's fleet intelligence: the machine "FleetIntel", its dispatcher
// "FIIdle" that starts one speech sequence at a time, and the story states
// of the introduction, the research prompt and the way to hyperspace.
#include "missions/mission01.h"
#include "missions/missionbriefing.h"
#include "missions/missions.h"
#include "script/qiv.h"
#include "script/qivgame.h"
#include "script/qivpresent.h"
#include "script/qivtut.h"
#include "script/qivvars.h"

namespace {

// Speech event numbers, given to qivSpeechEvent directly or as template arguments of
// missionLineInit.
constexpr uint32_t SPEECH_INTRO = 0x10001178u;
constexpr uint32_t SPEECH_RESEARCH_SHIP = 0x10001179u;
constexpr uint32_t SPEECH_HARVEST = 0x1000117Au;
constexpr uint32_t SPEECH_HYPERSPACE_JUICE = 0x10000987u;
constexpr uint32_t SPEECH_START_RESEARCHING = 0x100012DEu;
constexpr uint32_t SPEECH_HYPERSPACE = 0x100012F3u;
constexpr uint32_t SPEECH_MODULE_READY = 0x10000989u;
constexpr uint32_t SPEECH_TRIGGER_HYPERSPACE = 0x1000118Au;
constexpr int32_t SOUND_POINTER = 267;

void nothing()
{
    missionScopeState();
}

// Polled by the states that have something to do at the end of a line; those that just move on use
// missionLineWatch.
bool lineEnded()
{
    return missionBriefingIntelEvent() != 0;
}

void intro2Init();
void intro2Watch();
void intro3Init();
void intro3Watch();
void juiceInit();
void startResearchingWatch();
void alreadyResearchingWatch();
void triggerHyperspaceWatch();
void idleWatch();
void enterIntro2();
void enterModuleReady();
void enterTriggerHyperspace();

// A plain function without arguments, so that it can also serve as the template argument of
// missionLineWatch.
void enterIntro2()
{
    qivEnterState("FIIntro2", intro2Init, intro2Watch);
}

void enterIntro3()
{
    qivEnterState("FIIntro3", intro3Init, intro3Watch);
}

// Shared by the research popup and by the player's click on the objective.
void enterStartResearching()
{
    qivEnterState("FIStartResearching", missionLineInit<SPEECH_START_RESEARCHING>, startResearchingWatch);
}

// The dispatcher: the first branch that holds, one per step.
void idleWatch()
{
    missionScopeState();
    // Testing a finished timer also removes it, so each one fires a single time. Requests behind
    // later branches stay set while a sequence plays and are taken when the machine is idle again.
    if (qivTimerDoneRemove("G_FleetIntelTimer")) {
        qivEnterState("FIIntro", missionLineInit<SPEECH_INTRO>, missionLineWatch<enterIntro2>);
    } else if (missionOnce(9, [] {
                   return qivTimerDoneRemove("G_BeginScoutTrials") || qivVarRead("G_PlayFIFormationImmediately") == 1;
               })) {
        // Either trigger may have started the briefing, so both are cleared; otherwise the timer
        // could still be running after an early loss.
        qivVarRemove("G_PlayFIFormationImmediately");
        qivTimerRemove("G_BeginScoutTrials");
        // Tells scoutAttackersWatch that lost drones need no longer start this briefing.
        qivVarDefineWith("G_FIFormationTrialHasPlayed", 1);
        mission01EnterTrialFirstRun(M01_FORMATION);
    } else if (qivVarRead("G_ReadyToHYPERSPACE") == 0 && qivTimerDoneRemove("G_ResearchPopup")) {
        // The popup timer is tested after G_ReadyToHYPERSPACE, so once hyperspace is ready it is
        // not even taken and no prompt appears.
        if (qivPlayerResearching() != 0) {
            qivEnterState("FIAlreadyResearching", nothing, alreadyResearchingWatch);
        } else {
            enterStartResearching();
        }
    } else if (missionOnce(10, [] { return qivTimerDoneRemove("G_BeginTacticsTrialNow") != 0; })) {
        mission01EnterTrialFirstRun(M01_TACTICS);
    } else if (missionOnce(11, [] { return qivTimerDoneRemove("G_BeginSalvageTrialNow") != 0; })) {
        mission01EnterTrialFirstRun(M01_SALVAGE);
    } else if (qivVarRead("G_FormationTrialRepopulation") == 1 && qivVarRead("G_BeginScoutTrialFormations") == 1) {
        // The request is removed but the begin variable stays, so a later loss can ask for the
        // briefing again. A request made before the trial has begun simply waits.
        qivVarRemove("G_FormationTrialRepopulation");
        mission01EnterTrialRepopulation(M01_FORMATION);
    } else if (qivVarRead("G_TacticsTrialRepopulation") == 1 && qivVarRead("G_BeginScoutTrialTactics") == 1) {
        qivVarRemove("G_TacticsTrialRepopulation");
        mission01EnterTrialRepopulation(M01_TACTICS);
    } else if (qivVarRead("G_InterceptorTrialRepopulation") == 1 && qivVarRead("G_BeginInterceptorTrialNOW") == 1) {
        qivVarRemove("G_InterceptorTrialRepopulation");
        mission01EnterTrialRepopulation(M01_INTERCEPTOR);
    } else if (qivVarRead("G_SalvageTrialRepopulation") == 1 && qivVarRead("G_BeginSalvageTrial") == 1) {
        qivVarRemove("G_SalvageTrialRepopulation");
        mission01EnterTrialRepopulation(M01_SALVAGE);
    } else if (missionOnce(12, [] { return qivVarRead("G_ReadyToHYPERSPACE") == 1; })) {
        // Starts a chain of three lines: FIHyperspace, FCHyperspaceModuleReady and
        // FITriggerHyperspace, the last of which arms the mission's end.
        qivEnterState("FIHyperspace", missionLineInit<SPEECH_HYPERSPACE>, missionLineWatch<enterModuleReady>);
    } else if (qivVarRead("G_CLICK_ResearchShip") != 0) {
        // The clicks come last, so story events go first. The click variable is still set here;
        // the sequence removes it at its end.
        enterIntro2();
    } else if (qivVarRead("G_CLICK_Harvest") != 0) {
        enterIntro3();
    } else if (qivVarRead("G_CLICK_ScoutTrialFormations") != 0) {
        mission01EnterTrialReplay(M01_FORMATION);
    } else if (qivVarRead("G_CLICK_StartResearch") != 0) {
        enterStartResearching();
    } else if (qivVarRead("G_CLICK_ScoutTrialTactics") != 0) {
        mission01EnterTrialReplay(M01_TACTICS);
    } else if (qivVarRead("G_CLICK_SalvageTrial") != 0) {
        mission01EnterTrialReplay(M01_SALVAGE);
    } else if (qivVarRead("G_CLICK_InterceptorTrial") != 0) {
        mission01EnterTrialReplay(M01_INTERCEPTOR);
    }
}

void intro2Init()
{
    missionScopeState();
    qivSpeechEvent(SPEECH_RESEARCH_SHIP, 0);
    qivTaskbarPop();
    qivTaskbarPop();
    qivSoundEvent(SOUND_POINTER);
    // Delays the pointer; intro2Watch shows it when this timer is done.
    qivTimerAddAndRun("FlashTaskbar", 1);
    mission01ObjectivePrimary("ResearchShip");
}

void intro2Watch()
{
    missionScopeState();
    if (qivTimerDoneRemove("FlashTaskbar")) {
        qivTutPointRegion("TaskbarPointer", "TB_ObjectivesWindowInit");
        // Lets mission01FleetIntelWatch know that there is a pointer to take down.
        qivVarDefineWith("ObjectivesBoxIsFlashing", 1);
    }
    if (lineEnded()) {
        // Without this a replay would start over as soon as the dispatcher ran again.
        qivVarRemove("G_CLICK_ResearchShip");
        enterIntro3();
    }
}

void intro3Init()
{
    missionScopeState();
    qivSpeechEvent(SPEECH_HARVEST, 0);
    qivSoundEvent(SOUND_POINTER);
    mission01ObjectivePrimary("Harvest");
}

void intro3Watch()
{
    missionScopeState();
    if (lineEnded()) {
        qivVarRemove("G_CLICK_Harvest");
        // The introduction goes on to fleet command once; a replay ends here.
        if (missionOnce(3, [] { return true; })) {
            // The first pass must go this way, because juiceInit is what calls the formation
            // drones in.
            qivEnterState("FCHyperspaceJuice", juiceInit, missionLineWatch<mission01EnterIdle>);
        } else {
            mission01EnterIdle();
        }
    }
}

void juiceInit()
{
    missionScopeState();
    qivSpeechEvent(SPEECH_HYPERSPACE_JUICE, 0);
    // Set as the line begins and not when it ends, so the drones jump in while it is being spoken.
    qivVarDefineWith("G_FormationDronesHyperspaceIn", 1);
}

void startResearchingWatch()
{
    missionScopeState();
    if (lineEnded()) {
        qivVarDefineWith("G_OnlyCreateResearchObjOnce", 1);
        // Removed at the end of the line for the same reason as the other clicks: the dispatcher
        // would otherwise repeat it.
        qivVarRemove("G_CLICK_StartResearch");
        mission01EnterIdle();
    }
}

// Lasts a single step: the player is already researching, so no line is spoken and the timer is
// simply used up.
void alreadyResearchingWatch()
{
    missionScopeState();
    mission01EnterIdle();
}

void enterModuleReady()
{
    qivEnterState("FCHyperspaceModuleReady", missionLineInit<SPEECH_MODULE_READY>, missionLineWatch<enterTriggerHyperspace>);
}

void enterTriggerHyperspace()
{
    qivEnterState("FITriggerHyperspace", missionLineInit<SPEECH_TRIGGER_HYPERSPACE>, triggerHyperspaceWatch);
}

void triggerHyperspaceWatch()
{
    missionScopeState();
    if (lineEnded()) {
        // Armed only after the last line has ended, so the mission's end does not cut it off.
        qivTimerAddAndRun("G_MissionCompleteTimer", 1);
        mission01EnterIdle();
    }
}

// Holds the machine's own watch and the watch of each state above; each missionLineWatch instance
// is listed by the function it leads to.
const AitWatchFn intelWatches[] = {
    mission01FleetIntelWatch,
    idleWatch,
    missionLineWatch<enterIntro2>,
    intro2Watch,
    intro3Watch,
    missionLineWatch<mission01EnterIdle>,
    startResearchingWatch,
    alreadyResearchingWatch,
    missionLineWatch<enterModuleReady>,
    missionLineWatch<enterTriggerHyperspace>,
    triggerHyperspaceWatch,
};

} // namespace

void mission01FleetIntelInit()
{
    missionScopeTeam(QIV_SCOPE_MACHINE);
    mission01EnterIdle();
}

// Runs beside whichever speech state is active, so the pointer can be dismissed in the middle of a
// line.
void mission01FleetIntelWatch()
{
    missionScopeTeam(QIV_SCOPE_MACHINE);
    // Reading the game messages empties their queue on every step.
    const int32_t seen =
        qivTutGameMessageSeen("Game_TaskbarOff,Start_BuildManager,Start_ResearchManager,Start_LaunchManager,KB_Sensors,"
                              "TB_SensorsManager,SP_EscMenu");
    // The messages are read before the variable is tested. One that came before the pointer was
    // shown is thus used up and cannot take the pointer down at once.
    if (seen != 0 && qivVarRead("ObjectivesBoxIsFlashing") == 1) {
        qivTutRemoveAllPointers();
        qivVarRemove("ObjectivesBoxIsFlashing");
    }
}

// The common way back for every sequence. It has no init, so entering it starts nothing until
// idleWatch finds a request.
void mission01EnterIdle()
{
    qivEnterState("FIIdle", nullptr, idleWatch);
}

const AitWatchFn* mission01IntelWatches(int32_t* count)
{
    *count = int32_t(sizeof intelWatches / sizeof intelWatches[0]);
    return intelWatches;
}
