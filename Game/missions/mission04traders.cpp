// Mission 4's traders: the machine "Traders" on the trader fleet.  It leaves
// the map at the start, arrives when the briefings say so, flies its avenue
// while fleet intelligence points at it, plays its cinematic, opens the
// trader screen with one technology and leaves; 15 s after the departure it
// sends the raiders the signal to attack.  A player who attacks the traders
// stops them, is warned, and on a second attack meets their guns.
#include <initializer_list>

#include "missions/mission04.h"
#include "missions/missions.h"
#include "script/qiv.h"
#include "script/qivattrib.h"
#include "script/qivgame.h"
#include "script/qivpresent.h"
#include "script/qivquery.h"
#include "script/qivteam.h"
#include "script/qivtrade.h"
#include "script/qivtut.h"
#include "script/qivvars.h"

namespace {

// Moves the trader fleet through one visit as a chain of named states, where a watch waits for a
// timer, a variable or a ship count and then enters the next state. The normal path runs from the
// wait through arrival, avenue, cinematic, trade, tip and agents' speech to the departure and the
// raiders' signal. tradersWatch stands above that chain and can break into it with Attack1.
// TraderState records how far the visit got, so attack1Watch can pick it up again, and
// G_TradersRHere marks the time in which an attack counts. The init and watch functions open with
// their scope call before they touch a variable, a timer or a flag.
constexpr uint32_t SPEECH_ARRIVAL = 0x100011e1u;
constexpr uint32_t SPEECH_AGENTS_RACE0 = 0x100021ecu;
constexpr uint32_t SPEECH_AGENTS_RACE1 = 0x100021edu;
constexpr int32_t SOUND_TRADING = 267;
const char* const PING = "TraderPing";

// Where the visit stands, for the return after an interruption.
enum : int32_t { ARRIVING = 1, ON_PATH = 2, TRADING = 3, LEAVING = 4 };

// Declared ahead because the states name watches that are defined further down, and some of them
// lead back to earlier states.
void fleetIntelInWatch();
void feelieWatch();
void nisWatch();
void tradeWatch();
void tipWatch();
void agentsWatch();
void leaveWatch();
void doneWatch();
void waitWatch();
void attack1Watch();
void attack2Watch();

// The arrival happens once; a return after an interruption flies the
// avenue again.
void enterHyperspaceIn()
{
    // This state has no watch of its own: its init goes straight on to TraderFleetIntelIN, whose
    // watch carries the visit further. TraderState is ARRIVING first and becomes ON_PATH in the
    // inner state; attack1Watch treats both alike.
    qivEnterState(
        "TradersHyperspaceIn",
        [] {
            missionScopeState();
            if (missionOnce(2, [] { return true; })) {
                qivTeamHyperspaceIn(qivPointByName("TraderOriginPoint"));
            }
            qivVarDefineWith("TraderState", ARRIVING);
            qivTeamPatrolPath(qivPathByName("TraderAvenue"));
            qivEnterState(
                "TraderFleetIntelIN",
                [] {
                    missionScopeState();
                    qivVarDefineWith("TraderState", ON_PATH);
                },
                fleetIntelInWatch);
        },
        nullptr);
}

void waitWatch()
{
    missionScopeState();
    // The test removes the timer when it finds it done, so one expiry brings one arrival.
    if (missionOnce(1, [] { return qivTimerDoneRemove("G_TimerTradersVisit") != 0; })) {
        enterHyperspaceIn();
    }
}

// Fleet intelligence speaks once a city ship is in the volume it watches.
void fleetIntelInWatch()
{
    missionScopeState();
    if (missionOnce(3, [] {
            // The order matters: the first call fills IsInside, and the second looks for a
            // FloatingCity among those ships. Swapped, the type test would work on what IsInside
            // held before.
            return qivShipsInVolume(qivVolumeByName("PlayIntelHere"), qivSelectionByName("IsInside")) > 0 &&
                   qivSelectType(qivSelectionByName("IsTrader"), qivSelectionByName("IsInside"), "FloatingCity") > 0;
        })) {
        qivLetterboxIn(75);
        qivTimerAddAndRun("TraderTimer", 3);
    }
    if (missionOnce(4, [] { return qivTimerDoneRemove("TraderTimer") != 0; })) {
        // Building stays paused through the pointer and the cinematic; nisWatch resumes it once
        // G_Nis4Complete is set.
        qivBuildingPause();
        // From here until the departure tradersWatch accepts an attack as one on the visiting
        // traders.
        qivVarDefineWith("G_TradersRHere", 1);
        qivEnterState(
            "TraderFIOpenSensors",
            [] {
                missionScopeState();
                qivPingShips(missionOwnShips(), PING);
                qivSensorsOpen(1);
                qivSpeechEvent(SPEECH_ARRIVAL, 0);
                // Two more states follow from inside the inits: the pointer is set up, then
                // TradersFCFeelie is entered for its watch alone.
                qivEnterState(
                    "TraderFIpointer",
                    [] {
                        missionScopeState();
                        qivTutPointShip("TraderPOINTER", mission04FirstShipOf(qivCurrentTeam->teamName));
                        qivEnterState("TradersFCFeelie", nullptr, feelieWatch);
                    },
                    nullptr);
            },
            nullptr);
    }
}

void feelieWatch()
{
    missionScopeState();
    // The fleet leaves this state on the path's progress and not on a timer. The ping goes before
    // the cinematic starts; the pointers and the sensors view go in the next state's init.
    if (qivTeamPathProgress() == 0) {
        qivPingRemove(PING);
        qivShipsHide(missionOwnShips());
        qivEnterState(
            "TraderNIS",
            [] {
                missionScopeState();
                qivTutRemoveAllPointers();
                qivSensorsClose();
                qivTeamFlagsAssign(256);
                // The cinematic is asked for by its number 4, and nisWatch waits for the matching
                // answer in G_Nis4Complete.
                qivVarDefineWith("G_PlayNis", 4);
            },
            nisWatch);
    }
}

void enterTimeToTrade();

void nisWatch()
{
    missionScopeState();
    // With a condition that is true at once, the flag alone makes this a single step on the first
    // run.
    if (missionOnce(5, [] { return true; })) {
        qivSelectIndex(qivSelectionByName("Trader"), missionOwnShips(), 0);
        qivShipsVanish(qivSelectionByName("Trader"));
    }
    if (missionOnce(6, [] { return qivVarRead("G_Nis4Complete") != 0; })) {
        qivBuildingResume();
        // Trading opens 2 s after the cinematic reports its end. The timer is started under a
        // flag, so a variable that stays set does not start it again.
        qivTimerAddAndRun("NisTimer", 2);
    }
    if (qivTimerDoneRemove("NisTimer")) {
        enterTimeToTrade();
    }
}

// One technology, priced by what the player can pay when trading starts.
void timeToTradeInit()
{
    missionScopeState();
    // Marks the point of return: an interruption from here on comes back to trading and not to the
    // avenue.
    qivVarDefineWith("TraderState", TRADING);
    qivSoundEvent(SOUND_TRADING);
    qivTraderOpen();
    // Owning Chassis3 decides the offer: with it the player is offered IonWeapons, without it
    // PlasmaWeapons.
    const char* technology = qivTechOwned("Chassis3") != 0 ? "IonWeapons" : "PlasmaWeapons";
    const int32_t units = qivPlayerRUs(0);
    if (units < 500) {
        qivTechSetPrice(technology, 300);
    } else if (units > 500) {
        qivTechSetPrice(technology, 500);
    }
    qivTechOfferForSale(technology);
    for (int32_t line : {0, 1, 2, 4, 5}) {
        qivTraderDialogue(line, mission04TraderLine(line));
    }
    // The limit of 300 s lets the visit go on even if the player buys nothing.
    qivTimerAddAndRun("TradeWindowTimer", 300);
}

void enterTimeToTrade()
{
    qivEnterState("TimeToTrade", timeToTradeInit, tradeWatch);
}

void tradeWatch()
{
    missionScopeState();
    // Either technology counts, since which one was on offer depended on Chassis3 and is not
    // recorded.
    const bool bought = qivTechOwned("IonWeapons") != 0 || qivTechOwned("PlasmaWeapons") != 0;
    // Closing the screen is not enough without a technology: a player who shuts it empty-handed
    // keeps the traders until the 300 s are over. A purchase alone is not enough either while the
    // screen is still open.
    if ((qivTraderIsOpen() == 0 && bought) || qivTimerDoneRemove("TradeWindowTimer")) {
        qivEnterState(
            "TipClickToTrade",
            [] {
                missionScopeState();
                // The first of three delays after trading: 1 s here, 12 s for the speech and 15 s
                // after departure, so the raiders are called about 28 s after trading ends if
                // nothing interrupts.
                qivTimerAddAndRun("TipClickToTrade", 1);
            },
            tipWatch);
    }
}

void tipWatch()
{
    missionScopeState();
    if (qivTimerDoneRemove("TipClickToTrade")) {
        qivEnterState(
            "EnemyAgentsArrive",
            [] {
                missionScopeState();
                mission04RaceSpeech(SPEECH_AGENTS_RACE0, SPEECH_AGENTS_RACE1);
                qivTimerAddAndRun("GoneTimer", 12);
            },
            agentsWatch);
    }
}

// Reached from agentsWatch after the speech, from attack1Watch when the visit had already got to
// LEAVING, and from attack2Watch when no capital ship is left to fight.
void enterLeave()
{
    qivEnterState(
        "TradersLeave",
        [] {
            missionScopeState();
            qivVarDefineWith("TraderState", LEAVING);
            qivTraderBlock(1);
            qivTimerAddAndRun("AllHellLetsLoose", 15);
            // tradersWatch asks for the value 1, so with the variable gone an attack on the
            // departing fleet no longer starts Attack1.
            qivVarRemove("G_TradersRHere");
            qivTeamHyperspaceOut();
        },
        leaveWatch);
}

void agentsWatch()
{
    missionScopeState();
    if (qivTimerDoneRemove("GoneTimer")) {
        enterLeave();
    }
}

void leaveWatch()
{
    missionScopeState();
    // Passes on at its first run; the 15 s started in the departure are waited out in doneWatch.
    qivEnterState("Done", nullptr, doneWatch);
}

// The raiders' signal, 15 s after the traders left.
void doneWatch()
{
    missionScopeState();
    if (missionOnce(7, [] { return qivTimerDoneRemove("AllHellLetsLoose") != 0; })) {
        qivMessageToAll("AttackPlayerMothership");
        qivVarDefineWith("G_AssaultMsgSent", 1);
        qivMessageToAll("TradersGone");
    }
}

// After 16 s still under attack the traders fight back; otherwise the
// visit goes on where it stood.
void attack1Watch()
{
    missionScopeState();
    if (qivTimerDone("AttackTraders1Timer") == 0) {
        return;
    }
    // tradersWatch refills TraderAttackers whenever it runs, so this asks who is attacking now,
    // not who was 16 s ago.
    if (qivSelectionCount(qivSelectionByName("TraderAttackers")) > 0) {
        qivEnterState(
            "Attack2",
            [] {
                missionScopeState();
                qivVarDefineWith("G_PlayerHostile2", 1);
            },
            attack2Watch);
        // Leaves before G_PlayerHostile is cleared. It stays 1 through Attack2, which keeps
        // tradersWatch from pulling the traders back into Attack1.
        return;
    }
    // Makes tradersWatch attentive again. If the player stops at 10 s, the visit resumes at 16 s,
    // and a new attack at 30 s starts another 16 s count instead of leading straight to Attack2.
    qivVarDefineWith("G_PlayerHostile", 0);
    // Feelie and cinematic do not change TraderState, so an interruption there still reads ON_PATH
    // and flies the avenue again.
    switch (qivVarRead("TraderState")) {
    case ARRIVING:
    case ON_PATH:
        enterHyperspaceIn();
        break;
    case TRADING:
        enterTimeToTrade();
        break;
    case LEAVING:
        enterLeave();
        break;
    default:
        break;
    }
}

void attack2Watch()
{
    missionScopeState();
    // Both selections are rebuilt on each run: the enemies in the whole sphere first, then the
    // capital ships among them. The attack order therefore follows the ships that are left.
    SelectionBuffer* ships = qivSelectionByName("DeadPlayerShips");
    qivEnemiesInVolume(qivVolumeByName("WorldSphere"), ships);
    if (qivSelectCapital(qivSelectionByName("DeadPlayerCaps"), ships) > 0) {
        qivTeamAttack(qivSelectionByName("DeadPlayerCaps"));
    } else {
        // The one way out of Attack2; the traders do not go back to trading after it.
        enterLeave();
    }
}

void tradersInit()
{
    missionScopeTeam(QIV_SCOPE_MACHINE);
    qivVarDefineWith("G_PlayerHostile", 0);
    qivTraderBlock(0);
    qivTeamSpeedLimit(10000);
    qivTeamHyperspaceOut();
    // The fleet is sent off the map before Wait is entered, and waitWatch brings it back when the
    // visit timer ends.
    qivEnterState("Wait", nullptr, waitWatch);
}

// An attack is noticed only while the traders are here and trading.
void tradersWatch()
{
    missionScopeTeam(QIV_SCOPE_MACHINE);
    SelectionBuffer* attackers = qivSelectionByName("TraderAttackers");
    qivAttackersOfCurrentTeam(attackers);
    qivSelectCapital(qivSelectionByName("CapsTraderAttackers"), attackers);
    // G_PlayerHostile keeps one attack from restarting the state and its timer on every run;
    // attack1Watch sets it back to 0 when the attackers have gone.
    if (qivSelectionCount(attackers) > 0 && qivVarRead("G_PlayerHostile") == 0 && qivVarRead("G_TradersRHere") == 1) {
        qivVarDefineWith("G_PlayerHostile", 1);
        qivTimerAddAndRun("AttackTraders1Timer", 16);
        qivEnterState(
            "Attack1",
            [] {
                missionScopeState();
                qivTeamHalt();
            },
            attack1Watch);
    }
}

// Holds the machine's own watch and each watch that a state in this file names; a new state's
// watch belongs here too.
const AitWatchFn traderWatches[] = {
    tradersWatch, waitWatch, fleetIntelInWatch, feelieWatch, nisWatch,     tradeWatch,
    tipWatch,     agentsWatch, leaveWatch,      doneWatch,   attack1Watch, attack2Watch,
};

} // namespace

const Mission04Machine mission04TraderMachine = {"Traders", tradersInit, tradersWatch};

const AitWatchFn* mission04TraderWatches(int32_t* count)
{
    *count = int32_t(sizeof traderWatches / sizeof traderWatches[0]);
    return traderWatches;
}
