// Mission 2's fleet intelligence: the machine "FleetIntel", its dispatcher
// "FIIdle" that starts one sequence at a time from the mission's timers,
// story flags and objective clicks, and the story lines of the three acts
// with the final lines and the "Hyperspace" objective.
#include "missions/mission02.h"
#include "missions/missionbriefing.h"
#include "missions/missions.h"
#include "script/qiv.h"
#include "script/qivgame.h"
#include "script/qivpresent.h"
#include "script/qivquery.h"
#include "script/qivvars.h"

namespace {

// These are compile-time constants because most of them are handed to missionLineInit and
// introLineInit as template arguments.
constexpr uint32_t SPEECH_FC_INTRO = 0x10000991u;
constexpr uint32_t SPEECH_FI_INTRO = 0x10001192u;
constexpr uint32_t SPEECH_FC_SIGNALLING = 0x10000993u;
constexpr uint32_t SPEECH_FC_UNDER_ATTACK = 0x10000997u;
constexpr uint32_t SPEECH_PROTECT_MOTHERSHIP = 0x10001198u;
constexpr uint32_t SPEECH_SC_DIED_NEED_DATA = 0x1000119Du;
constexpr uint32_t SPEECH_KILLED_NIS_TEAM = 0x10001199u;
constexpr uint32_t SPEECH_MOTHERSHIP_OK = 0x1000099Au;
constexpr uint32_t SPEECH_DEFEND_SALVAGE_TEAM = 0x1000119Bu;
constexpr uint32_t SPEECH_DEFEND_SALVAGE_TEAM2 = 0x1000119Cu;
constexpr uint32_t SPEECH_SC_DOCKED_SAFELY = 0x1000119Eu;
constexpr uint32_t SPEECH_INVESTIGATE = 0x100011A1u;
constexpr uint32_t SPEECH_SEEN_P1_MOTHERSHIP = 0x100011A2u;
constexpr uint32_t SPEECH_DESTROY_ALL = 0x100012F4u;
constexpr uint32_t SPEECH_DESTROY_ALL2 = 0x100012F5u;
constexpr uint32_t SPEECH_OBJECTIVES_COMPLETE = 0x100011A5u;
constexpr uint32_t SPEECH_OBJECTIVES_COMPLETE2 = 0x100012EFu;

bool lineEnded()
{
    return missionBriefingIntelEvent() != 0;
}

bool nisPlaying()
{
    return qivVarRead("G_NISISPlaying") == 1;
}

// The derelict's position is pinged at most once.
void serviceVesselPingOnce()
{
    // Both introLineInit and introLineWatch can come here when the cinematic cuts in; the variable
    // keeps a second call from pinging again.
    if (qivVarRead("NeverCreateSendProbePingAgain") == 0) {
        qivPingPoint(qivPointByName("ServiceVesselPING"), "ServiceVesselPING");
        qivVarDefineWith("NeverCreateSendProbePingAgain", 1);
    }
}

// The dispatcher and the enter functions name these as template or function arguments before their
// bodies appear.
void introInit();
void introWatch();
void signallingWatch();
void salvageVesselWatch();
void mothershipOkWatch();
void defendSalvageTeamWatch();
void defendSalvageTeam2Watch();
void investigateInit();
void investigateWatch();
void seenInit();
void destroyAll2Watch();
void objectivesCompleteWatch();
void objectivesComplete2Watch();
void enterFCSignalling();
void enterSalvageVessel();
void enterMothershipOk();
void enterDefendSalvageTeam2();
void enterDestroyAll2();

void enterIntro()
{
    qivEnterState("FIIntro", introInit, introWatch);
}

void enterSalvageVessel()
{
    // Entered from two sides: by the story after the line FCUnderAttack, and by the dispatcher
    // when the objective is clicked. salvageVesselWatch therefore has to cope with being run more
    // than once.
    qivEnterState("FISalvageVessel", missionLineInit<SPEECH_PROTECT_MOTHERSHIP>, salvageVesselWatch);
}

void enterDefendSalvageTeam2()
{
    qivEnterState("FIDefendSalvageTeam2", missionLineInit<SPEECH_DEFEND_SALVAGE_TEAM2>, defendSalvageTeam2Watch);
}

void enterInvestigate()
{
    qivEnterState("FIInvestigateP1Mothership", investigateInit, investigateWatch);
}

void enterDestroyAll2()
{
    qivEnterState("FIDestroyAllP12", missionLineInit<SPEECH_DESTROY_ALL2>, destroyAll2Watch);
}

// The mission-level variable that arms the lost-data line, removed from the
// team's scope.
void lostDataLineDisarm()
{
    // qivScope is global state. It has to be put back after the removal, or the caller's next
    // variable accesses would go to the level scope.
    const int32_t scope = qivScope;
    qivScope = QIV_SCOPE_LEVEL;
    qivVarRemove("PlaySCDeadEventOnce");
    qivScope = scope;
}

// The story branches of the dispatcher; false when none holds.
bool idleStory()
{
    // The order of the branches is their priority, and at most one fires per call. Reading a timer
    // with qivTimerDoneRemove uses it up, so within a branch it stands last, after the conditions
    // that may still hold the line back.
    if (qivTimerDoneRemove("G_FCHyperspaceSuccessful")) {
        qivEnterState("FCIntro", missionLineInit<SPEECH_FC_INTRO>, missionLineWatch<enterIntro>);
    } else if (!nisPlaying() && qivTimerDoneRemove("BeginFISendProbe")) {
        mission02EnterSendProbe();
    } else if (qivVarRead("G_Nis2Complete") != 0 && qivTimerDoneRemove("G_PostNISEventTimer")) {
        qivMusicPlay(13);
        qivEnterState("FCUnderAttack", missionLineInit<SPEECH_FC_UNDER_ATTACK>, missionLineWatch<enterSalvageVessel>);
    } else if (missionOnce(15, [] { return qivVarRead("G_PlayWreckDestroyed") == 1; })) {
        mission02EnterSalvageWreck();
    } else if (qivVarRead("G_TechRemoved") == 100 && mission02Count("SCsReturning") == 0 &&
               qivTimerDoneRemove("G_PlaySCDiedStillNeedDataEvent")) {
        // The line waits, run out, until no salvage corvette carries the data.
        qivVarWrite("G_TechRemoved", 0);
        lostDataLineDisarm();
        qivEnterState("FISCDiedStillNeedData", missionLineInit<SPEECH_SC_DIED_NEED_DATA>, missionLineWatch<mission02EnterIdle>);
    } else if (missionOnce(16, [] { return qivVarRead("G_NISTeamKilled") == 1; })) {
        qivEnterState("FIKilledNISTeam", missionLineInit<SPEECH_KILLED_NIS_TEAM>, missionLineWatch<enterMothershipOk>);
    } else if (missionOnce(17, [] {
                   // Once the mothership has retreated, this line is no longer started, even if
                   // the team was created before.
                   return qivVarRead("G_DefendSalvageTeamCreated") == 1 && qivVarRead("G_P1MothershipHasRetreated") == 0;
               })) {
        qivEnterState("FIDefendSalvageTeam", missionLineInit<SPEECH_DEFEND_SALVAGE_TEAM>, defendSalvageTeamWatch);
    } else if (missionOnce(18, [] { return qivVarRead("G_SCDockedWithInfo") == 1; })) {
        qivEnterState("FISCDockedSafely", missionLineInit<SPEECH_SC_DOCKED_SAFELY>, missionLineWatch<mission02EnterFocusOnWreck>);
    } else if (missionOnce(19, [] { return qivTimerDoneRemove("PlayEnemyUnitsAdvancing") != 0; })) {
        mission02EnterDefendMothership();
    } else if (missionOnce(20, [] {
                   // If the player has already seen the mothership, the timer is left alone and
                   // the line is dropped in favour of the next branch.
                   return qivVarRead("G_PlayerHasSeenP1Mothership") == 0 &&
                          qivTimerDoneRemove("G_PlayDetectedPowerSignature") != 0;
               })) {
        enterInvestigate();
    } else if (missionOnce(21, [] { return qivVarRead("G_PlayerHasSeenP1Mothership") == 1; })) {
        qivEnterState("FISeenP1Mothership", seenInit, missionLineWatch<mission02EnterIdle>);
    } else if (missionOnce(22, [] { return qivVarRead("G_PlayerHasKilledEnoughP1") == 1; })) {
        // Two lines in a row: the first one's watch enters FIDestroyAllP12, the same state that a
        // click on the objective replays.
        qivEnterState("FIDestroyAllP1", missionLineInit<SPEECH_DESTROY_ALL>, missionLineWatch<enterDestroyAll2>);
    } else if (missionOnce(23, [] { return qivTimerDoneRemove("G_WaitToPlayFinalEvent") != 0; })) {
        qivEnterState("FIObjectivesComplete", missionLineInit<SPEECH_OBJECTIVES_COMPLETE>, objectivesCompleteWatch);
    } else if (missionOnce(24, [] { return qivTimerDoneRemove("G_PlayNormalObjectivesComplete") != 0; })) {
        qivEnterState("FIObjectivesComplete2", missionLineInit<SPEECH_OBJECTIVES_COMPLETE2>, objectivesComplete2Watch);
    } else {
        return false;
    }
    return true;
}

// The dispatcher: the first branch that holds, one per step; the objective
// clicks replay their briefings.
void idleWatch()
{
    missionScopeState();
    // Story lines go before clicks. A click variable is not cleared here but by the watch of its
    // line, so a click made during another line is still served when the dispatcher runs again.
    // With two clicks waiting, the earlier test wins and the other follows later.
    if (idleStory()) {
        return;
    }
    if (qivVarRead("G_CLICK_SendProbe") != 0) {
        mission02EnterSendProbeReplay();
    } else if (qivVarRead("G_CLICK_SalvageVessel") != 0) {
        mission02EnterSalvageWreckReplay();
    } else if (qivVarRead("G_CLICK_ProtectMothership") != 0) {
        enterSalvageVessel();
    } else if (qivVarRead("G_CLICK_DefendSalvageTeam") != 0) {
        enterDefendSalvageTeam2();
    } else if (qivVarRead("G_CLICK_DefendMothership") != 0) {
        mission02EnterDefendMothershipReplay();
    } else if (qivVarRead("G_CLICK_InvestigateP1Mothership") != 0) {
        enterInvestigate();
    } else if (qivVarRead("G_CLICK_DestroyAllP1") != 0) {
        enterDestroyAll2();
    }
}

// The introduction gives up at once while the cinematic is set off.
template <uint32_t Event>
void introLineInit()
{
    missionScopeState();
    // Tested before the speech starts, so no line is begun over the cinematic. The ping is set
    // here because the rest of the introduction is given up.
    if (nisPlaying()) {
        serviceVesselPingOnce();
        mission02EnterIdle();
    } else {
        qivSpeechEvent(Event, 0);
    }
}

template <void (*Next)()>
void introLineWatch()
{
    missionScopeState();
    // The end of the line is tested first. If the cinematic starts in the same step, the following
    // introduction line still notices it in its own introLineInit.
    if (lineEnded()) {
        Next();
    } else if (nisPlaying()) {
        serviceVesselPingOnce();
        mission02EnterIdle();
    }
}

void introInit()
{
    // A plain function around the template, so that enterIntro can name it further up, before the
    // template is defined.
    introLineInit<SPEECH_FI_INTRO>();
}

void introWatch()
{
    introLineWatch<enterFCSignalling>();
}

void probeBriefingLater()
{
    // The briefing is not entered directly: the timer sends it through the dispatcher, which holds
    // it back while the cinematic plays. An introduction cut short goes to the dispatcher without
    // starting this timer.
    qivTimerAddAndRun("BeginFISendProbe", 1);
    mission02EnterIdle();
}

void enterFCSignalling()
{
    qivEnterState("FCSignalling", introLineInit<SPEECH_FC_SIGNALLING>, signallingWatch);
}

void signallingWatch()
{
    introLineWatch<probeBriefingLater>();
}

void salvageVesselWatch()
{
    missionScopeState();
    if (lineEnded()) {
        // The line can be replayed by a click, but the variable is defined only the first time it
        // ends.
        if (missionOnce(3, [] { return true; })) {
            qivVarDefineWith("G_FIProtectMothershipHasPlayed", 1);
        }
        // Removed on the story's path too, where it also uses up a click made while the line was
        // playing.
        qivVarRemove("G_CLICK_ProtectMothership");
        mission02EnterIdle();
    }
}

void enterMothershipOk()
{
    qivEnterState("FCMothershipIsOK", missionLineInit<SPEECH_MOTHERSHIP_OK>, mothershipOkWatch);
}

void mothershipOkWatch()
{
    missionScopeState();
    // Set at the first step of this watch, while the line may still be playing; the other lines
    // here wait for the end before they set anything.
    if (missionOnce(5, [] { return true; })) {
        qivVarDefineWith("G_PlayerHasFinishedACT1", 1);
    }
    if (lineEnded()) {
        mission02EnterIdle();
    }
}

void defendSalvageTeamWatch()
{
    missionScopeState();
    if (lineEnded()) {
        if (missionOnce(6, [] { return true; })) {
            qivMusicPlay(13);
        }
        // The second line follows at once, and its watch leads back to the dispatcher. A click on
        // the objective replays only that second line.
        enterDefendSalvageTeam2();
    }
}

// A replayed line that ends by removing its objective click.
template <const char* const* Click>
void clickLineWatch()
{
    missionScopeState();
    if (lineEnded()) {
        // The parameter is a pointer to a named constant because a string literal cannot be a
        // template argument. It is removed only when the line has ended; removed earlier, a click
        // during the line would start a replay.
        qivVarRemove(*Click);
        mission02EnterIdle();
    }
}

// These need static storage, since their addresses serve as the template arguments of
// clickLineWatch.
const char* const CLICK_DEFEND_SALVAGE_TEAM = "G_CLICK_DefendSalvageTeam";
const char* const CLICK_INVESTIGATE = "G_CLICK_InvestigateP1Mothership";
const char* const CLICK_DESTROY_ALL = "G_CLICK_DestroyAllP1";

void defendSalvageTeam2Watch()
{
    clickLineWatch<&CLICK_DEFEND_SALVAGE_TEAM>();
}

void investigateInit()
{
    missionScopeState();
    qivSpeechEvent(SPEECH_INVESTIGATE, 0);
    // A replay by click only speaks the line again. The pings and the variable belong to the first
    // time, or the mothership would be pinged anew with each click.
    if (missionOnce(10, [] { return true; })) {
        qivPingRemove("ACT3FightersPING");
        qivPingRemove("ACT3Corvettes1PING");
        qivPingShips(qivTeamShipsByName("P1Mothership"), "P1MothershipPING");
        qivVarDefineWith("G_InvestigateP1Mothership", 1);
    }
}

void investigateWatch()
{
    clickLineWatch<&CLICK_INVESTIGATE>();
}

void seenInit()
{
    missionScopeState();
    qivSpeechEvent(SPEECH_SEEN_P1_MOTHERSHIP, 0);
    if (missionOnce(11, [] { return true; })) {
        // Takes away the ping that investigateInit may have set, now that the mothership has been
        // found.
        qivPingRemove("P1MothershipPING");
    }
}

void destroyAll2Watch()
{
    clickLineWatch<&CLICK_DESTROY_ALL>();
}

// The last line makes the "Hyperspace" objective; nothing is dispatched
// after it.
template <int32_t Once>
void finalLineWatch()
{
    missionScopeState();
    if (lineEnded()) {
        // The two final lines pass different numbers, 13 and 14. Whichever ends first makes the
        // objective and leaves for FIDone, where idleWatch no longer runs and so cannot start the
        // other.
        if (missionOnce(Once, [] { return true; })) {
            mission02ObjectivePrimary("Hyperspace");
        }
        qivEnterState("FIDone", nullptr, nullptr);
    }
}

void objectivesCompleteWatch()
{
    finalLineWatch<13>();
}

void objectivesComplete2Watch()
{
    finalLineWatch<14>();
}

// One entry per function, not per state: FISCDiedStillNeedData and FISeenP1Mothership share
// missionLineWatch<mission02EnterIdle>, which is listed once. A state with a new watch needs a new
// entry.
const AitWatchFn intelWatches[] = {
    idleWatch,
    missionLineWatch<enterIntro>,
    introWatch,
    signallingWatch,
    missionLineWatch<enterSalvageVessel>,
    salvageVesselWatch,
    missionLineWatch<mission02EnterIdle>,
    missionLineWatch<enterMothershipOk>,
    mothershipOkWatch,
    defendSalvageTeamWatch,
    defendSalvageTeam2Watch,
    missionLineWatch<mission02EnterFocusOnWreck>,
    investigateWatch,
    missionLineWatch<enterDestroyAll2>,
    destroyAll2Watch,
    objectivesCompleteWatch,
    objectivesComplete2Watch,
};

} // namespace

void mission02FleetIntelInit()
{
    // The machine scope is set before the first state is entered.
    missionScopeMachine();
    mission02EnterIdle();
}

void mission02EnterIdle()
{
    // Lines come back here when they end, and the state has no init, so entering it speaks nothing
    // and changes no variable.
    qivEnterState("FIIdle", nullptr, idleWatch);
}

const AitWatchFn* mission02IntelWatches(int32_t* count)
{
    *count = int32_t(sizeof intelWatches / sizeof intelWatches[0]);
    // The caller gets the static array itself and a count of 17, computed from its size; count
    // must point to valid storage.
    return intelWatches;
}
