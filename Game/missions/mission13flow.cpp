// Mission 13's fleet intelligence on "DummyTeam": the opening and the
// communications briefing that points out the relay, then the hub "Done",
// from which the gates, the lost ship, a snatched ship found again, the
// heavy guns, the cloaking research and the guns' fire are told once each as
// they arise; a ship docked with the relay brings the defector's farewell,
// the link's objective done and the way to hyperspace.  A click on the
// communications objective replays its briefing.
#include <string>

#include "missions/mission13.h"
#include "missions/missionbriefing.h"
#include "missions/missions.h"
#include "script/qiv.h"
#include "script/qivgame.h"
#include "script/qivpresent.h"
#include "script/qivquery.h"
#include "script/qivtut.h"
#include "script/qivvars.h"

namespace {

constexpr uint32_t SPEECH_OPENING = 0x10000AA2u;
constexpr uint32_t SPEECH_COMMUNICATIONS = 0x100012A3u;
constexpr uint32_t SPEECH_LOST_SHIP = 0x100012A4u;
constexpr uint32_t SPEECH_GATES = 0x100012A5u;
constexpr uint32_t SPEECH_MISSING_FOUND = 0x100012A6u;
constexpr uint32_t SPEECH_GUNS = 0x100012A7u;
constexpr uint32_t SPEECH_HEAVY_GUNS = 0x100012B3u;
constexpr uint32_t SPEECH_CLOAKING = 0x1000130Cu;
constexpr uint32_t SPEECH_FAREWELL_RACE0 = 0x100402A9u;
constexpr uint32_t SPEECH_FAREWELL_RACE1 = 0x100402AAu;
constexpr uint32_t SPEECH_FAREWELL_END = 0x100402ABu;
constexpr uint32_t SPEECH_DEPARTURE = 0x100012ACu;
constexpr uint32_t SPEECH_DOCKED = 0x100006A8u;
constexpr int32_t SOUND_CUT = 262;
constexpr int32_t SEEN_LEVEL = 3;
constexpr float DOCKER_NEAR = 3000.0f;
constexpr int32_t GATES = 8;

// Nonzero while a replay of the briefing is asked for. doneWatch tests it to start the replay,
// comTransInInit and comPointerWatch read it to shorten the sequence, and doneInit removes it, so
// it has to stay set from the hub until the hub is entered again.
const char* const CLICK = "G_CLICK_EstablishCommunicationsLink";

const MissionText linkText = {"Dock a Strike Craft or Corvette with the Communications Relay",
                              "Arrimer un chasseur ou une corvette au relais de communication",
                              "Einen Jaeger oder eine Korvette an das Kommunikationsrelais andocken",
                              "Acoplar un caza o una corbeta al repetidor de comunicaciones",
                              "Agganciare un caccia o una corvetta al ripetitore di comunicazione"};
const MissionText hyperspaceText = {"          Hyperspace", "         Hyperespace", "           Hyperraum",
                                    "         Hiperespacio", "           Iperspazio"};

bool lineEnded()
{
    return qivIntelEventEnded() != 0;
}

bool done(const char* timer)
{
    return qivTimerDoneRemove(timer) != 0;
}

// Makes two focus calls, and cutBack makes two cancels to match. Change the number in one and the
// other has to follow.
void focusTwice(const SelectionBuffer* ships)
{
    qivSoundEvent(SOUND_CUT);
    qivCameraFocus(ships);
    qivCameraFocus(ships);
}

void cutBack()
{
    qivSoundEvent(SOUND_CUT);
    qivCameraFocusCancel();
    qivCameraFocusCancel();
}

void doneInit();
void doneWatch();
// The hub's init and watch are template arguments, so they are declared above although their
// bodies come near the end of the file.
constexpr QivFn enterDone = missionBriefingHub<doneInit, doneWatch>;
// The sequences that open the sensors manager and pause the universe (communications, lost ship,
// gates) return to the hub through this one. Those that stay in the normal view, and the single
// lines, use enterDone. A new sequence should choose by the same rule.
constexpr QivFn enterAlmostDone = missionBriefingHubBack<doneInit, doneWatch>;

// The sensors manager opens and the universe pauses once the timer is done;
// then the briefing's line.
template <void (*EnterLine)()>
void openSensorsWatch()
{
    missionScopeState();
    if (qivTimerDoneRemove("FIOpenSensorsTimer") != 0) {
        qivSensorsOpen(1);
        qivUniversePause();
        EnterLine();
    }
}

// A state that speaks one line on entry and returns to the hub after it.
template <uint32_t Event>
void lineInit()
{
    missionScopeState();
    qivSpeechEvent(Event, 0);
}

// Shared by the three hub states that only speak a line. It does not depend on the event number,
// so a single entry in flowWatches serves them all.
void lineWatch()
{
    missionScopeState();
    if (lineEnded()) {
        enterDone();
    }
}

// --- the communications briefing ----------------------------------------------------

void enterCom();
void comWatch();
void comPingWatch();
void comPointerWatch();
void transOutWatch();

void comTransInInit()
{
    missionScopeState();
    // A replay brings the bars in with 30 instead of 90. The init then enters the next state
    // itself, which is why enterComTransIn passes no watch.
    qivLetterboxIn(qivVarRead(CLICK) != 0 ? 30 : 90);
    qivEnterState(
        "ComOpenSensors",
        [] {
            missionScopeState();
            qivTimerAddAndRun("FIOpenSensorsTimer", 4);
        },
        openSensorsWatch<enterCom>);
}

void enterComTransIn()
{
    qivEnterState("ComTransIn", comTransInInit, nullptr);
}

void comInit()
{
    missionScopeState();
    qivSpeechEvent(SPEECH_COMMUNICATIONS, 0);
    qivObjectiveAddPrimary("EstablishCommunicationsLink", missionText(linkText), missionText(linkText));
    // Starts beside the speech, and comWatch waits for this timer alone, so the relay is pinged
    // while the line may still be running. The later states of the briefing also watch for the
    // line's end.
    qivTimerAddAndRun("FISeTimer", 1);
}

void enterCom()
{
    qivEnterState("FICom", comInit, comWatch);
}

void comWatch()
{
    missionScopeState();
    if (done("FISeTimer")) {
        qivEnterState(
            "FIComPING",
            [] {
                missionScopeState();
                qivPingShips(mission13Ships("JunkyardHQ"), "JunkyardHQ");
                qivTimerAddAndRun("FIComPINGTimer", 1);
            },
            comPingWatch);
    }
}

void comPingWatch()
{
    missionScopeState();
    // Whichever comes first moves on, so a line that is cut short or already over does not hold
    // the briefing back. The same timer name is started again with 3 for the pointer state.
    if (lineEnded() || done("FIComPINGTimer")) {
        qivEnterState(
            "FIComPointer",
            [] {
                missionScopeState();
                missionPointAtTeam("JunkyardHQPOINTER", "JunkyardHQ");
                qivTimerAddAndRun("FIComPINGTimer", 3);
            },
            comPointerWatch);
    }
}

void comTransOutInit()
{
    missionScopeState();
    cutBack();
    qivLetterboxOut(60);
    qivTimerAddAndRun("TimerTransOut", 1);
}

// A replay asked for by a click ends with the line, without the pointer's
// wait.
void comPointerWatch()
{
    missionScopeState();
    // In a replay the pointer's timer is not looked at: the bars go out with 30 and the hub
    // follows directly, skipping "ComTransOut". The first telling goes on when either the line or
    // the timer ends, and leaves through "ComTransOut" with 60.
    if (qivVarRead(CLICK) != 0) {
        if (lineEnded()) {
            qivLetterboxOut(30);
            enterAlmostDone();
        }
    } else if (lineEnded() || done("FIComPINGTimer")) {
        qivEnterState("ComTransOut", comTransOutInit, transOutWatch);
    }
}

// The common end of the communications, lost ship and gates sequences. Each of their closing inits
// must start "TimerTransOut", since nothing else leads out of this watch.
void transOutWatch()
{
    missionScopeState();
    if (done("TimerTransOut")) {
        enterAlmostDone();
    }
}

// --- the lost ship and the gates ------------------------------------------------------

void transOutInit()
{
    missionScopeState();
    qivLetterboxOut(60);
    qivTimerAddAndRun("TimerTransOut", 1);
}

// Used by both the lost ship and the gates sequence, with a delay of 1 where the communications
// briefing takes 4. The timer name must match the one openSensorsWatch waits for.
void openSensorsInit()
{
    missionScopeState();
    qivTimerAddAndRun("FIOpenSensorsTimer", 1);
}

void lostWatch();
void lostPointerWatch();

void lostInit()
{
    missionScopeState();
    qivSpeechEvent(SPEECH_LOST_SHIP, 0);
    qivTimerAddAndRun("FISeTimer", 1);
}

void enterLost()
{
    qivEnterState("FILost", lostInit, lostWatch);
}

void lostWatch()
{
    missionScopeState();
    if (lineEnded() || done("FISeTimer")) {
        qivEnterState(
            "FILostPointer",
            [] {
                missionScopeState();
                missionPointAtTeam("LastHerePOINTER", "JYDTeam");
                qivTimerAddAndRun("FILostPINGTimer", 6);
            },
            lostPointerWatch);
    }
}

void lostPointerWatch()
{
    missionScopeState();
    // Only the timer counts here, unlike in teleporterPointerWatch: the pointer at the team keeps
    // its full 6 even if the line ends earlier.
    if (done("FILostPINGTimer")) {
        qivEnterState("LostTransOut", transOutInit, transOutWatch);
    }
}

void teleporterWatch();
void teleporterPointerWatch();

void teleporterInit()
{
    missionScopeState();
    qivSpeechEvent(SPEECH_GATES, 0);
    qivTimerAddAndRun("FISeTimer", 1);
}

void enterTeleporter()
{
    qivEnterState("FITeleporter", teleporterInit, teleporterWatch);
}

void teleporterPointerInit()
{
    missionScopeState();
    // Gates are numbered from 1, so the first pass puts "TeleporterPOINTER1" on "TeleportTrigger1"
    // and the last puts "TeleporterPOINTER8" on "TeleportTrigger8". Each pointer needs its own
    // name because all eight are shown together.
    for (int32_t k = 1; k <= GATES; ++k) {
        const std::string pointer = "TeleporterPOINTER" + std::to_string(k);
        const std::string volume = "TeleportTrigger" + std::to_string(k);
        qivTutPointVolume(pointer.c_str(), volume.c_str());
    }
    qivTimerAddAndRun("FITeleporterPINGTimer", 6);
}

void teleporterWatch()
{
    missionScopeState();
    if (lineEnded() || done("FISeTimer")) {
        qivEnterState("FITeleporterPointer", teleporterPointerInit, teleporterPointerWatch);
    }
}

void teleporterPointerWatch()
{
    missionScopeState();
    if (lineEnded() || done("FITeleporterPINGTimer")) {
        qivEnterState("TeleporterTransOut", transOutInit, transOutWatch);
    }
}

// A sequence that opens with the bars and the sensors manager.
void lostTransInInit()
{
    missionScopeState();
    qivLetterboxIn(90);
    qivEnterState("LostOpenSensors", openSensorsInit, openSensorsWatch<enterLost>);
}

void teleporterTransInInit()
{
    missionScopeState();
    qivLetterboxIn(90);
    qivEnterState("TeleporterOpenSensors", openSensorsInit, openSensorsWatch<enterTeleporter>);
}

// --- a snatched ship found again ----------------------------------------------------

void missingTransInWatch();
void missingWatch();

// The snatched ships in the order they were taken, from the one "Missing"
// counts on: the first the player has seen is shown; with none seen the hub
// is reached again without a line.
void findMissingInit()
{
    missionScopeState();
    SelectionBuffer* lead = qivSelectionByName("LeadGone");
    // "Missing" is an index into "GoneShips", which the salvage team extends at each dump. With
    // three ships of which only the third has been seen, it goes 0, 1, 2 and the loop stops with
    // that ship in "LeadGone". An index past the end selects nothing and ends the loop.
    while (qivSelectIndex(lead, qivSelectionByName("GoneShips"), qivVarRead("Missing")) != 0) {
        if (qivShipsSeenBy(lead, SEEN_LEVEL) != 0) {
            qivEnterState(
                "MissingTransIn",
                [] {
                    missionScopeState();
                    qivLetterboxIn(90);
                    qivTimerAddAndRun("TimerTransOut", 4);
                },
                missingTransInWatch);
            // Leaves with "LeadGone" still holding the seen ship, because missingTransInWatch
            // points the camera at that selection. Without the return, the loop would go on and
            // replace it.
            return;
        }
        qivVarIncrement("Missing");
    }
    enterDone();
}

void missingTransInWatch()
{
    missionScopeState();
    // The timer name is borrowed from the closing states, but here it times the bars coming in.
    // The camera moves only afterwards, and the line starts once the ship is in view.
    if (done("TimerTransOut")) {
        focusTwice(qivSelectionByName("LeadGone"));
        qivEnterState("FIMissing", lineInit<SPEECH_MISSING_FOUND>, missingWatch);
    }
}

void missingWatch()
{
    missionScopeState();
    if (lineEnded()) {
        cutBack();
        qivLetterboxOut(30);
        enterDone();
    }
}

// --- the link, the farewell and the departure -----------------------------------------

void imInTransInWatch();
void imInWatch();
void farewellWatch();
void timeToGoWatch();

void imInTransInInit()
{
    missionScopeState();
    qivLetterboxIn(90);
    qivTimerAddAndRun("TimerTransOut", 6);
}

// The ship that docked speaks.
void imInInit()
{
    missionScopeState();
    SelectionBuffer* near = qivSelectionByName("Temp");
    // The docked ship is not handed over by "G_DockedWJydHQ", so it is looked for: the ships
    // within 3000 of the relay's centre are gathered in "Temp" and then filtered into "Docker",
    // which does the speaking.
    qivEnemiesNearPoint(near, qivTeamCentre("JunkyardHQ"), DOCKER_NEAR);
    qivSelectEnemies(qivSelectionByName("Docker"), near);
    qivShipSpeechEvent(qivSelectionByName("Docker"), SPEECH_DOCKED, 0);
    qivTimerAddAndRun("OldInAndOut", 5);
}

void imInTransInWatch()
{
    missionScopeState();
    if (done("TimerTransOut")) {
        focusTwice(mission13Ships("JunkyardHQ"));
        qivEnterState("ImIn", imInInit, imInWatch);
    }
}

void farewellInit()
{
    missionScopeState();
    focusTwice(mission13Ships("Defector"));
    // Only races 0 and 1 have a farewell of their own; for any other value no line is started
    // here.
    if (qivPlayerRace() == 0) {
        qivSpeechEvent(SPEECH_FAREWELL_RACE0, 0);
    } else if (qivPlayerRace() == 1) {
        qivSpeechEvent(SPEECH_FAREWELL_RACE1, 0);
    }
}

void imInWatch()
{
    missionScopeState();
    if (missionOnce(2, [] { return done("OldInAndOut"); })) {
        qivEnterState("Farewell", farewellInit, farewellWatch);
    }
}

void farewellWatch()
{
    missionScopeState();
    // Two lines are told in this one state. The end of the first starts the second together with a
    // timer, and the once-flag keeps the end of the second from starting it all over. The state is
    // then left on the timer, not on the speech.
    if (missionOnce(3, [] { return lineEnded(); })) {
        qivSpeechEvent(SPEECH_FAREWELL_END, 0);
        qivTimerAddAndRun("FISeTimer", 6);
    }
    if (done("FISeTimer")) {
        // defectorWaitingWatch in the guns file waits for this message and sends the defector out
        // by hyperspace. It goes out after the farewell, so the defector is still there while the
        // camera is on it.
        qivMessageToAll("GetGoneYou");
        qivEnterState(
            "TimeToGo",
            [] {
                missionScopeState();
                qivSpeechEvent(SPEECH_DEPARTURE, 0);
                qivTimerAddAndRun("FISeTimer", 4);
            },
            timeToGoWatch);
    }
}

void timeToGoWatch()
{
    missionScopeState();
    if (done("FISeTimer")) {
        // The objective is closed here and not at the moment of docking, so it stays open through
        // the farewell, and the hyperspace objective appears in the same step.
        qivObjectiveSetState("EstablishCommunicationsLink", 1);
        qivObjectiveAddPrimary("Hyperspace", missionText(hyperspaceText), missionText(hyperspaceText));
        qivLetterboxOut(60);
        enterDone();
    }
}

// --- the hub ---------------------------------------------------------------------------

void doneInit()
{
    missionScopeState();
    // Clearing the request on entry to the hub keeps doneWatch from starting the same replay again
    // on its next pass.
    qivVarRemove(CLICK);
}

bool got(const char* message)
{
    return qivTeamGotMessage(message) != 0;
}

// Messages and timers that came while a sequence ran are taken here, in
// this order; the first block that enters a state ends the watch.
void doneWatch()
{
    missionScopeState();
    // snatchingInit in the salvage file sends this on the team's first attempt. Starting the timer
    // does not leave the hub, so the checks below still run in the same pass. The once-numbers are
    // not repeated in the guns and salvage files, which use 13 to 19; a new one must be unused in
    // all three.
    if (missionOnce(4, [] { return got("CominForYou"); })) {
        qivTimerAddAndRun("CominForYouTimer", 2);
    }
    if (missionOnce(5, [] { return done("CominForYouTimer"); })) {
        qivEnterState("TeleporterTransIn", teleporterTransInInit, nullptr);
        // Without this return, a later block could enter a second state in the same pass. If the
        // lost ship's timer is done too, it is not tested now and is taken when the hub is next
        // reached.
        return;
    }
    if (missionOnce(6, [] { return got("StoleMyFirstShip"); })) {
        qivTimerAddAndRun("StoleMyFirstShipTimer", 5);
    }
    if (missionOnce(7, [] { return done("StoleMyFirstShipTimer"); })) {
        // From here on the blocks form one else-if chain, so at most one state is entered.
        // Conditions after the match are not evaluated, which leaves their once-flags unspent for
        // a later pass.
        qivEnterState("LostTransIn", lostTransInInit, nullptr);
    } else if (missionOnce(8, [] { return got("FoundShip"); })) {
        qivVarDefineWith("Missing", 0);
        qivEnterState("FindMissing", findMissingInit, nullptr);
    } else if (missionOnce(9, [] { return got("BigGuns"); })) {
        qivEnterState("BigGuns", lineInit<SPEECH_HEAVY_GUNS>, lineWatch);
    } else if (missionOnce(10, [] { return got("CloakingTech"); })) {
        qivEnterState("CloakingTech", lineInit<SPEECH_CLOAKING>, lineWatch);
    } else if (missionOnce(11, [] { return qivVarRead("G_AutoGuns") == 1; })) {
        // Raised by gunAttackWatch in the guns file, by whichever gun family attacks first.
        qivEnterState("Autoguns", lineInit<SPEECH_GUNS>, lineWatch);
    } else if (missionOnce(12, [] { return qivVarRead("G_DockedWJydHQ") == 1; })) {
        // Tests a variable, not a message, so a docking during another sequence is still found
        // here afterwards as long as the value stays 1.
        qivEnterState("ImInTransIn", imInTransInInit, imInTransInWatch);
    } else if (qivVarRead(CLICK) != 0) {
        enterComTransIn();
    }
}

// --- the machine -------------------------------------------------------------------------

void introWatch()
{
    missionScopeState();
    if (done("FIGetOnWithItTimer")) {
        enterComTransIn();
    }
}

void flowInit()
{
    missionScopeMachine();
    qivTimerAddAndRun("FuckTimer", 1);
}

void flowWatch()
{
    missionScopeMachine();
    // Runs in the machine's scope, as flowInit does when it starts this timer, while the states
    // use their own scope. The once-flag lets the opening be entered a single time.
    if (missionOnce(1, [] { return done("FuckTimer"); })) {
        qivEnterState(
            "Intro",
            [] {
                missionScopeState();
                qivSpeechEvent(SPEECH_OPENING, 0);
                qivTimerAddAndRun("FIGetOnWithItTimer", 8);
            },
            introWatch);
    }
}

// Holds every watch that this file gives to a state, and the machine's own. A new watch belongs
// here too, and each instance of openSensorsWatch is a separate function that needs its own entry.
const AitWatchFn flowWatches[] = {
    flowWatch,
    introWatch,
    openSensorsWatch<enterCom>,
    comWatch,
    comPingWatch,
    comPointerWatch,
    transOutWatch,
    openSensorsWatch<enterLost>,
    lostWatch,
    lostPointerWatch,
    openSensorsWatch<enterTeleporter>,
    teleporterWatch,
    teleporterPointerWatch,
    missingTransInWatch,
    missingWatch,
    imInTransInWatch,
    imInWatch,
    farewellWatch,
    timeToGoWatch,
    lineWatch,
    doneWatch,
};

} // namespace

// A const at namespace scope is normally private to its file; the extern declaration in
// mission13.h is what makes this one visible to the mission init, so that header must stay
// included.
const Mission13Machine mission13MissionFlow = {"MissionFlow", flowInit, flowWatch};

// The count comes from the array's size and follows the table when entries are added. The table is
// static, so the returned pointer stays valid for the whole run.
const AitWatchFn* mission13FlowWatches(int32_t* count)
{
    *count = int32_t(sizeof flowWatches / sizeof flowWatches[0]);
    return flowWatches;
}
