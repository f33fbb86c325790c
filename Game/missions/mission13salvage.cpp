// Mission 13's salvage team "JYDTeam".  It patrols its guard area; when the
// player's bigger ships (or, failing those, resource collectors) come into
// it, the team flies through the nearest hyperspace gate, comes out at the
// gate exit nearest its victim, seizes it, carries it back through a gate,
// jumps to a gate chosen at random, lets it go at one of the four dump
// points beside that gate and patrols again.  Every ship it dumps joins
// "GoneShips", unseen until the player finds it again.
#include <string>

#include "missions/mission13.h"
#include "missions/missions.h"
#include "script/qiv.h"
#include "script/qivattrib.h"
#include "script/qivgame.h"
#include "script/qivquery.h"
#include "script/qivteam.h"
#include "script/qivvars.h"

namespace {

constexpr int32_t GATES = 8;
constexpr int32_t DUMP_POINTS = 4;
constexpr int32_t GATE_SECONDS = 12;
constexpr int32_t HYPERSPACE_SECONDS = 8;
constexpr float AT_EXIT = 500.0f;
constexpr float AT_DUMP = 1200.0f;
constexpr uint32_t CAPTURED_FLAG = 4096;
constexpr int32_t NO_ORDER = 0;

const char* const victimClasses[] = {"CLASS_HeavyCruiser", "CLASS_Carrier", "CLASS_Destroyer", "CLASS_Frigate"};

std::string numbered(const char* stem, int32_t k)
{
    return stem + std::to_string(k);
}

// The gate exit of number 0 to 8.
const float* exitPoint(int32_t k)
{
    return qivPointByName(numbered("GATETeleportOutPoint", k).c_str());
}

std::string dumpPoint(int32_t gate, int32_t which)
{
    return numbered("DumpPoint", gate) + char('a' + which - 1);
}

// The victim gone or the team standing without an order: the tour is given
// up.
bool tourLost()
{
    return !mission13Holds(qivSelectionByName("SnatchVictem")) || qivShipsOrderKind(missionOwnShips()) == NO_ORDER;
}

// The gate exit nearest the victim, ties to the lower number; an empty
// victim stands at the origin.
void salvageWatch()
{
    missionScopeMachine();
    const float* victim = qivSelectionCentre("SnatchVictem");
    for (int32_t k = 1; k <= GATES; ++k) {
        qivVarDefineWith(numbered("DistTo", k).c_str(), qivPointsDistance(exitPoint(k), victim));
    }
    qivVarDefineWith("MinDist", qivVarRead("DistTo1"));
    qivVarDefineWith("Nearest2Enemy", 1);
    for (int32_t k = 2; k <= GATES; ++k) {
        const int32_t distance = qivVarRead(numbered("DistTo", k).c_str());
        if (distance < qivVarRead("MinDist")) {
            qivVarDefineWith("MinDist", distance);
            qivVarDefineWith("Nearest2Enemy", k);
        }
    }
}

void waitingWatch();
void wantsWatch();
void chooseWhoWatch();
template <int32_t K>
void useGateWatch();
void snatchingWatch();
void snatchedWatch();
void hyperspaceDelayWatch();
void chooseDumpWatch();
template <int32_t K>
void dumpGateWatch();

void waitingInit()
{
    missionScopeState();
    if (!mission13Holds(qivSelectionByName("SnatchVictem"))) {
        qivTeamPatrolPath(qivPathByName("DawgPatrol"));
    }
    for (const char* name : {"DawgSeesYou", "CapsInYard", "SnatchVictem"}) {
        qivSelectionClear(qivSelectionByName(name));
    }
}

void enterWaiting()
{
    qivEnterState("Waiting", waitingInit, waitingWatch);
}

// The player's biggest ships in the area first, the collectors after them.
void waitingWatch()
{
    missionScopeState();
    SelectionBuffer* seen = qivSelectionByName("DawgSeesYou");
    SelectionBuffer* capitals = qivSelectionByName("CapsInYard");
    SelectionBuffer* potential = qivSelectionByName("PotSnatchVictem");
    SelectionBuffer* victim = qivSelectionByName("SnatchVictem");
    qivEnemiesInVolume(qivVolumeByName("DawgGuardArea"), seen);
    qivSelectType(qivSelectionByName("ResourcingVictems"), seen, "ResourceCollector");
    qivSelectCapital(capitals, seen);
    bool found = false;
    for (const char* shipClass : victimClasses) {
        if (qivSelectClass(potential, capitals, shipClass) >= 1) {
            found = true;
            break;
        }
    }
    if (!found) {
        qivSelectionAdd(potential, qivSelectionByName("ResourcingVictems"));
    }
    qivSelectIndex(victim, potential, 0);
    if (mission13Holds(victim)) {
        qivEnterState(
            "Wants2Snatch",
            [] {
                missionScopeState();
                qivTeamGoToNearestGate();
            },
            wantsWatch);
    }
}

void wantsWatch()
{
    missionScopeState();
    if (qivShipsGateOutIfNear(missionOwnShips()) == 1) {
        qivTimerAddAndRun("GateTimer", GATE_SECONDS);
        qivEnterState("ChooseWho", nullptr, chooseWhoWatch);
    }
}

const char* const useGateStates[] = {"UseGate0", "UseGate1", "UseGate2", "UseGate3", "UseGate4",
                                     "UseGate5", "UseGate6", "UseGate7", "UseGate8"};

template <int32_t K>
void enterUseGate()
{
    qivEnterState(
        useGateStates[K],
        [] {
            missionScopeState();
            qivShipsGateOut(missionOwnShips(), exitPoint(K));
        },
        useGateWatch<K>);
}

using EnterFn = void (*)();
const EnterFn useGates[] = {enterUseGate<0>, enterUseGate<1>, enterUseGate<2>, enterUseGate<3>, enterUseGate<4>,
                            enterUseGate<5>, enterUseGate<6>, enterUseGate<7>, enterUseGate<8>};

void chooseWhoWatch()
{
    missionScopeState();
    if (qivTimerDoneRemove("GateTimer") != 0) {
        const int32_t k = qivVarRead("Nearest2Enemy");
        useGates[k >= 1 && k <= GATES ? k : 0]();
    }
}

void snatchingInit()
{
    missionScopeState();
    SelectionBuffer* target = qivSelectionByName("DawgTarget");
    qivSelectionClear(target);
    qivSelectIndex(target, qivSelectionByName("SnatchVictem"), 0);
    qivTeamSpecialTarget(target);
    if (missionOnce(14, [] { return true; })) {
        qivMessageToAll("CominForYou");
    }
}

template <int32_t K>
void useGateWatch()
{
    missionScopeState();
    if (qivTeamNearPoint(exitPoint(K), AT_EXIT) != 0) {
        qivEnterState("Snatching", snatchingInit, snatchingWatch);
    }
}

// The capture behaviour says when the prize is held.
void snatchingWatch()
{
    missionScopeState();
    if (qivVarRead("G_DawgHasBone") != 0 || qivVarRead("DawgHasBone") != 0) {
        if (missionOnce(15, [] { return true; })) {
            qivMessageToAll("StoleMyFirstShip");
        }
        qivVarRemove("G_DawgHasBone");
        qivShipsFlagsOn(qivSelectionByName("DawgTarget"), CAPTURED_FLAG);
        qivEnterState(
            "Snatched",
            [] {
                missionScopeState();
                qivTeamGoToNearestGate();
            },
            snatchedWatch);
    } else if (tourLost()) {
        enterWaiting();
    }
}

void snatchedWatch()
{
    missionScopeState();
    if (qivShipsGateOutIfNear(missionOwnShips()) == 1) {
        qivEnterState(
            "HyperspaceDelay",
            [] {
                missionScopeState();
                qivTimerAddAndRun("HyperspaceTimer", HYPERSPACE_SECONDS);
            },
            hyperspaceDelayWatch);
    } else if (tourLost()) {
        enterWaiting();
    }
}

void hyperspaceDelayWatch()
{
    missionScopeState();
    if (qivTimerDoneRemove("HyperspaceTimer") != 0) {
        qivEnterState(
            "ChooseDump",
            [] {
                missionScopeState();
                qivVarRemove("WhereDump");
                qivVarDefineWith("WhereDump", qivRandomRange(1, GATES));
            },
            chooseDumpWatch);
    }
}

const char* const dumpGateStates[] = {"DumpGate1", "DumpGate2", "DumpGate3", "DumpGate4",
                                      "DumpGate5", "DumpGate6", "DumpGate7", "DumpGate8"};

// The team and its prize come out at the gate; the team makes for one of
// the gate's four dump points.
template <int32_t K>
void dumpGateInit()
{
    missionScopeState();
    qivShipsGateOut(missionOwnShips(), exitPoint(K));
    qivShipsGateOut(qivSelectionByName("DawgTarget"), exitPoint(K));
    qivVarDefineWith("WhatDumpPoint", qivRandomRange(1, DUMP_POINTS));
    const int32_t which = qivVarRead("WhatDumpPoint");
    qivTeamGoToPoint(qivPointByName(dumpPoint(K, which >= 1 && which <= DUMP_POINTS ? which : 1).c_str()));
}

template <int32_t K>
void enterDumpGate()
{
    qivEnterState(dumpGateStates[K - 1], dumpGateInit<K>, dumpGateWatch<K>);
}

const EnterFn dumpGates[] = {enterDumpGate<1>, enterDumpGate<2>, enterDumpGate<3>, enterDumpGate<4>,
                             enterDumpGate<5>, enterDumpGate<6>, enterDumpGate<7>, enterDumpGate<8>};

void chooseDumpWatch()
{
    missionScopeState();
    const int32_t k = qivVarRead("WhereDump");
    if (k >= 1 && k <= GATES) {
        dumpGates[k - 1]();
    }
}

bool nearDumpPoint(int32_t gate)
{
    for (int32_t which = 1; which <= DUMP_POINTS; ++which) {
        if (qivTeamNearPoint(qivPointByName(dumpPoint(gate, which).c_str()), AT_DUMP) != 0) {
            return true;
        }
    }
    return false;
}

// Near any of the gate's dump points the prize is let go and joins the
// snatched ships, which the player must find again.
template <int32_t K>
void dumpGateWatch()
{
    missionScopeState();
    if (nearDumpPoint(K)) {
        SelectionBuffer* gone = qivSelectionByName("GoneShips");
        qivTeamDumpCaptured();
        qivSelectionAdd(gone, qivSelectionByName("SnatchVictem"));
        qivShipsSeenClear(gone);
        qivSelectionClear(qivSelectionByName("SnatchVictem"));
        enterWaiting();
    }
}

void salvageInit()
{
    missionScopeMachine();
    qivVarDefine("Nearest2Enemy");
    enterWaiting();
}

const AitWatchFn salvageWatches[] = {
    salvageWatch,         waitingWatch,     wantsWatch,       chooseWhoWatch,   useGateWatch<0>,
    useGateWatch<1>,      useGateWatch<2>,  useGateWatch<3>,  useGateWatch<4>,  useGateWatch<5>,
    useGateWatch<6>,      useGateWatch<7>,  useGateWatch<8>,  snatchingWatch,   snatchedWatch,
    hyperspaceDelayWatch, chooseDumpWatch,  dumpGateWatch<1>, dumpGateWatch<2>, dumpGateWatch<3>,
    dumpGateWatch<4>,     dumpGateWatch<5>, dumpGateWatch<6>, dumpGateWatch<7>, dumpGateWatch<8>,
};

} // namespace

const Mission13Machine mission13JYDTeam = {"JYDTeam", salvageInit, salvageWatch};

const AitWatchFn* mission13SalvageWatches(int32_t* count)
{
    *count = int32_t(sizeof salvageWatches / sizeof salvageWatches[0]);
    return salvageWatches;
}
