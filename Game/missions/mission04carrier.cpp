// Mission 4's heavy attackers: the raider carrier "P1Mothership", which
// comes with the assault, flies its flanking path, waits for the ion
// frigates and then rams the player's mothership, and retreats at half
// health (its escape loses the mission); the ion frigates "IonFrig1" to
// "IonFrig3", which arrive 200 s after the raiders' first strike; and the
// carrier's guards "ProtectFrigs".  All five leave the map at the start.
#include <initializer_list>

#include "missions/mission04.h"
#include "missions/missions.h"
#include "script/qiv.h"
#include "script/qivattrib.h"
#include "script/qivgame.h"
#include "script/qivpresent.h"
#include "script/qivquery.h"
#include "script/qivteam.h"
#include "script/qivvars.h"

namespace {

// Runs five scripted AI teams as state machines. Each init sends its team off the map and enters a
// waiting state; a state's entry action gives the orders and its watch tests for the next change.
// The carrier and the frigates also have a machine watch, which can break into the current state
// when they are attacked. Teams influence each other through named variables and ship counts: the
// first strike starts the frigates' delay, and the carrier holds back while a frigate team has
// ships. The tables at the end hand machines and watches to the caller.
constexpr auto holdsShips = mission04Holds;

// The current team's attackers into one selection, their capital ships
// into another; the count of capital attackers.
int32_t capitalAttackers(const char* attackers, const char* capitals)
{
    qivAttackersOfCurrentTeam(qivSelectionByName(attackers));
    return qivSelectCapital(qivSelectionByName(capitals), qivSelectionByName(attackers));
}

void departInit()
{
    missionScopeMachine();
    qivTeamHyperspaceOut();
}

// --- the carrier ------------------------------------------------------------------------

void carrierAssaultTimerWatch();
void carrierPathWatch();
void spewDeathWatch();
void kamikazeWatch();
void retreatWatch();

void enterAssaultTimer()
{
    qivEnterState(
        "AssaultTimer",
        [] {
            missionScopeState();
            // lovingMeWatch can enter this state again after a fight; flag 28 keeps such a return
            // from starting the 80-second delay afresh.
            if (missionOnce(28, [] { return true; })) {
                qivTimerAddAndRun("DoggieTimer", 80);
            }
        },
        carrierAssaultTimerWatch);
}

void carrierWaitingWatch()
{
    missionScopeState();
    if (mission04ArriveOnMessage("AttackPlayerMothership", "P1MsPoint")) {
        enterAssaultTimer();
    }
}

void carrierAssaultTimerWatch()
{
    missionScopeState();
    if (qivTimerDone("DoggieTimer")) {
        qivEnterState(
            "AssaultMothership",
            [] {
                missionScopeState();
                // The limit is meant for the flanking run. carrierPathWatch lifts it at the end,
                // and enterRetreat lifts it too, because a retreat can cut the run short.
                qivTeamSpeedLimit(170);
                qivTeamPatrolPath(qivPathByName("PathMotherShipFlank"));
                qivVarDefineWith("StillOnPath", 1);
            },
            carrierPathWatch);
    }
}

void enterSpewDeath()
{
    qivEnterState(
        "SpewDeath",
        [] {
            missionScopeState();
            // Records that the flanking run is over, so that lovingMeWatch resumes here after a
            // fight and does not send the carrier back to the path.
            qivVarDefineWith("G_ReadyToSpew", 1);
        },
        spewDeathWatch);
}

void carrierPathWatch()
{
    missionScopeState();
    // A progress of 0 is taken as the end of the path. The carrier then gets a fixed point to go
    // to, so it has an order while it waits in SpewDeath.
    if (qivTeamPathProgress() == 0) {
        qivTeamGoToPoint(qivPointByName("PointMotherShipFlank"));
        qivVarRemove("StillOnPath");
        qivTeamSpeedUnlimit();
        enterSpewDeath();
    }
}

void enterKamikaze()
{
    qivEnterState(
        "Kamikaze",
        [] {
            missionScopeState();
            qivTeamMoveAttack(qivSelectionByName("PlayerMothership"));
        },
        kamikazeWatch);
}

// Once the ion frigates are all gone the carrier goes for the mothership.
void spewDeathWatch()
{
    missionScopeState();
    for (const char* team : {"IonFrig1", "IonFrig2", "IonFrig3"}) {
        if (mission04TeamShips(team) != 0) {
            return;
        }
    }
    // The state changes right after the ping, so waiting passes do not repeat it; a carrier that
    // comes back through SpewDeath after a fight does ping again.
    qivPingShips(missionOwnShips(), mission04CarrierPingLabel());
    enterKamikaze();
}

// Capital ships on its back make it stop and fight; once nobody attacks
// any more it rams on.
void kamikazeWatch()
{
    missionScopeState();
    qivAttackersOfCurrentTeam(qivSelectionByName("EnemyOfMS"));
    const bool attacked = holdsShips("EnemyOfMS");
    // Capital ships are picked only when there are attackers at all, since && stops at the first
    // false test. Attackers without a capital ship match neither branch, so no new order is given
    // and IWasAttacked keeps its value.
    if (attacked &&
        qivSelectCapital(qivSelectionByName("PCapShipsAttackCarrier"), qivSelectionByName("EnemyOfMS")) > 0) {
        qivVarDefineWith("IWasAttacked", 1);
        qivTeamAttack(qivSelectionByName("PlayerMothership"));
    } else if (qivVarRead("IWasAttacked") == 1 && !attacked) {
        qivVarRemove("IWasAttacked");
        qivSelectionClear(qivSelectionByName("EnemyOfMS"));
        enterKamikaze();
    }
}

void enterRetreat()
{
    qivEnterState(
        "RetreatMothership",
        [] {
            missionScopeState();
            qivTeamSpeedUnlimit();
            qivTeamGoToPoint(qivPointByName("RaiderRetreatPoint"));
        },
        retreatWatch);
}

// Near its retreat point the briefings learn of it; at it, it leaves and
// the mission is lost.
void retreatWatch()
{
    missionScopeState();
    // Two radii around one point, the wide one first: at a distance of 30000 only the variable is
    // set, at 900 the escape follows. Separate flags let the two steps fall on different passes.
    if (missionOnce(29, [] { return qivTeamNearPoint(qivPointByName("RaiderRetreatPoint"), 40000.0f) != 0; })) {
        qivVarDefineWith("G_IcantLetYouGo", 1);
    }
    if (missionOnce(30, [] { return qivTeamNearPoint(qivPointByName("RaiderRetreatPoint"), 1000.0f) != 0; })) {
        qivTeamHyperspaceOut();
        qivMissionFailed();
    }
}

void lovingMeWatch()
{
    missionScopeState();
    if (capitalAttackers("EnemyOfMS", "PCapShipsAttackCarrier") > 0) {
        qivTeamAttack(qivSelectionByName("PCapShipsAttackCarrier"));
        return;
    }
    qivSelectionClear(qivSelectionByName("EnemyOfMS"));
    // The order of the tests picks where to resume: the retreat wins over waiting for the
    // frigates, and that over the approach. On the retreat branch G_SaveAiMothership stays 1, so
    // carrierWatch does not pull the carrier out of its escape again; the other two branches
    // remove it so that a later attack can.
    if (qivVarRead("Leaving") == 1) {
        enterRetreat();
    } else if (qivVarRead("G_ReadyToSpew") == 1) {
        qivVarRemove("G_SaveAiMothership");
        enterSpewDeath();
    } else {
        qivVarRemove("G_SaveAiMothership");
        enterAssaultTimer();
    }
}

void carrierInit()
{
    departInit();
    qivEnterState("Waiting", nullptr, carrierWaitingWatch);
}

void carrierWatch()
{
    missionScopeMachine();
    // Tested first and left with a return, so a capital attack seen in the same pass cannot
    // replace the retreat with LovingMe. Mean health of 50 changes nothing, 49 starts the escape.
    // Leaving lets lovingMeWatch send the carrier back to its retreat after a fight.
    if (missionOnce(26, [] { return qivTeamMeanHealth() <= 49; })) {
        qivVarDefineWith("Leaving", 1);
        enterRetreat();
        return;
    }
    if (missionOnce(27, [] { return qivTeamShipCount() == 0; })) {
        qivEnterState("Dead", nullptr, nullptr);
        return;
    }
    // G_SaveAiMothership keeps a continuing fight from entering LovingMe again on each pass. The
    // attackers must be selected first, because the capital ships are picked from that selection.
    if (qivAttackersOfCurrentTeam(qivSelectionByName("EnemyOfMS")) > 0 && qivVarRead("G_SaveAiMothership") != 1 &&
        qivSelectCapital(qivSelectionByName("PCapShipsAttackCarrier"), qivSelectionByName("EnemyOfMS")) > 0) {
        qivVarDefineWith("G_SaveAiMothership", 1);
        qivEnterState("LovingMe", nullptr, lovingMeWatch);
    }
}

// --- the ion frigates ---------------------------------------------------------------------

struct IonFrigate {
    const char* attackers;
    const char* capitals;
    const char* timer;
    const char* point;
    const char* near;
    const char* salvageCorvettes;
    // Passed to missionOnce. The flags used by the carrier and raider teams run from 15 to 31 with
    // one use each, so a new step needs a number outside that range.
    int32_t arrivalFlag;
};

// The template argument F, 0 to 2, picks the row, and row 0 belongs to IonFrig1. Watches take no
// arguments, so the row number has to be built into the function.
const IonFrigate FRIGATES[3] = {
    {"AttackFrig1", "PCapShipsAttackFrig1", "FrigTimer1", "IonFrig1Point", "NearFrig1", "NastyCaps1", 20},
    {"AttackFrig2", "PCapShipsAttackFrig2", "FrigTimer2", "IonFrig2Point", "NearFrig2", "NastyCaps2", 21},
    {"AttackFrig3", "PCapShipsAttackFrig3", "FrigTimer3", "IonFrig3Point", "NearFrig3", "NastyCaps3", 22},
};

template <int32_t F>
void circleWatch();
template <int32_t F>
void timerToLeaveWatch();

template <int32_t F>
void enterCircle()
{
    qivEnterState(
        "CircleAttackMothership",
        [] {
            missionScopeState();
            qivTeamMoveAttack(qivSelectionByName("PlayerMothership"));
        },
        circleWatch<F>);
}

// The first frigate leaves on the first strike; the others only once.
template <int32_t F>
void frigateWaitingWatch()
{
    missionScopeState();
    // The raider teams set this variable, either in strikeMark or when the harassers find a target
    // or are attacked.
    if (qivVarRead("G_ResourcersAttacked") != 1) {
        return;
    }
    if (F != 0) {
        if (qivVarRead("KillMyLandLord") == 1) {
            return;
        }
        qivVarDefineWith("KillMyLandLord", 1);
    }
    qivEnterState(
        "TimerToLeave",
        [] {
            missionScopeState();
            qivTimerAddAndRun(FRIGATES[F].timer, 200);
        },
        timerToLeaveWatch<F>);
}

template <int32_t F>
void timerToLeaveWatch()
{
    missionScopeState();
    // Despite the state's name this is the arrival. The three teams write the same value to
    // G_IonFrigsHere, so it does not matter which of them comes first.
    if (missionOnce(FRIGATES[F].arrivalFlag, [] { return qivTimerDone(FRIGATES[F].timer) != 0; })) {
        qivTeamHyperspaceIn(qivPointByName(FRIGATES[F].point));
        qivVarDefineWith("G_IonFrigsHere", 1);
        enterCircle<F>();
    }
}

template <int32_t F>
void frigateAssaultWatch()
{
    missionScopeState();
    // A pass-through state: its first pass after a fight goes straight on to the move against the
    // player's mothership.
    enterCircle<F>();
}

// Capital attackers get one move-and-attack; the frigate rests here until
// they are gone.
template <int32_t F>
void frigateLovingMeWatch()
{
    missionScopeState();
    const bool capitals = holdsShips(FRIGATES[F].capitals);
    if (capitals && qivVarRead("NothingForYou") != 1) {
        qivVarDefineWith("NothingForYou", 1);
        qivTeamMoveAttack(qivSelectionByName(FRIGATES[F].capitals));
    }
    if (!capitals && qivVarRead("NothingForYou") == 1) {
        qivVarRemove("NothingForYou");
        qivEnterState("AssaultMothership", nullptr, frigateAssaultWatch<F>);
    }
}

template <int32_t F>
void circleWatch()
{
    missionScopeState();
    qivEnemiesNearTeam(qivSelectionByName(FRIGATES[F].near), 8000.0f);
    const int32_t corvettes = qivSelectType(qivSelectionByName(FRIGATES[F].salvageCorvettes),
                                            qivSelectionByName(FRIGATES[F].near), "SalCapCorvette");
    // WasSalCaps limits the orders to changes. With corvette counts of 0, 2, 2 and 0 over four
    // passes, the second pass attacks, the third does nothing and the fourth returns to the
    // mothership through enterCircle.
    if (corvettes > 0 && qivVarRead("WasSalCaps") != 1) {
        qivVarDefineWith("WasSalCaps", 1);
        qivTeamAttack(qivSelectionByName(FRIGATES[F].salvageCorvettes));
    } else if (corvettes == 0 && qivVarRead("WasSalCaps") == 1) {
        qivVarRemove("WasSalCaps");
        enterCircle<F>();
    }
}

template <int32_t F>
void frigateInit()
{
    departInit();
    qivEnterState("Waiting", nullptr, frigateWaitingWatch<F>);
}

template <int32_t F>
void frigateWatch()
{
    missionScopeMachine();
    // One attacker of whatever class leads to LovingMe. The capital selection is filled before the
    // state change because frigateLovingMeWatch only reads it.
    if (qivAttackersOfCurrentTeam(qivSelectionByName(FRIGATES[F].attackers)) > 0) {
        qivSelectCapital(qivSelectionByName(FRIGATES[F].capitals), qivSelectionByName(FRIGATES[F].attackers));
        qivEnterState("LovingMe", nullptr, frigateLovingMeWatch<F>);
    }
}

// --- the guards ------------------------------------------------------------------------

void guardWatch();
void guardAttackWatch();

void enterGuard()
{
    qivEnterState(
        "Guard",
        [] {
            missionScopeState();
            qivTeamGuardShips(qivTeamShipsByName("P1Mothership"));
        },
        guardWatch);
}

void guardWaitWatch()
{
    missionScopeState();
    if (missionOnce(31, [] { return mission04ArriveOnMessage("AttackPlayerMothership", "P1MsGuardPoint"); })) {
        enterGuard();
    }
}

void guardWatch()
{
    missionScopeState();
    // When the first test is true the second is not run and NearFrig1 is not refreshed;
    // guardAttackWatch therefore fills both selections again itself.
    if (qivAttackersOfTeam(qivTeamByName("P1Mothership"), qivSelectionByName("VictemFrig1")) > 0 ||
        qivEnemiesNearTeam(qivSelectionByName("NearFrig1"), 5000.0f) > 0) {
        qivEnterState("Attack", nullptr, guardAttackWatch);
    }
}

// The guards' targets in order: salvage corvettes near them, the first
// capital ship attacking the carrier, the first capital ship near them,
// any ship near them.
void guardAttackWatch()
{
    missionScopeState();
    qivAttackersOfTeam(qivTeamByName("P1Mothership"), qivSelectionByName("VictemFrig1"));
    // Wider than the 5000 that starts a fight, so the guards do not drop out at its edge: an enemy
    // at 7000 does not draw them out of Guard, but still counts once they are in Attack.
    qivEnemiesNearTeam(qivSelectionByName("NearFrig1"), 10000.0f);
    qivSelectType(qivSelectionByName("NastyCaps1"), qivSelectionByName("NearFrig1"), "SalCapCorvette");
    qivSelectCapital(qivSelectionByName("CapsVictemFrig1"), qivSelectionByName("VictemFrig1"));
    qivSelectCapital(qivSelectionByName("CapsNearFrig1"), qivSelectionByName("NearFrig1"));
    // Capital ships are narrowed to the first one so that the guards concentrate on a single ship;
    // corvettes and other ships are attacked as whole selections.
    qivSelectIndex(qivSelectionByName("IndxCapsVictemFrig1"), qivSelectionByName("CapsVictemFrig1"), 0);
    qivSelectIndex(qivSelectionByName("IndxCapsNearFrig1"), qivSelectionByName("CapsNearFrig1"), 0);
    if (holdsShips("NastyCaps1")) {
        qivTeamAttack(qivSelectionByName("NastyCaps1"));
    } else if (holdsShips("CapsVictemFrig1")) {
        qivTeamAttack(qivSelectionByName("IndxCapsVictemFrig1"));
    } else if (holdsShips("CapsNearFrig1")) {
        qivTeamAttack(qivSelectionByName("IndxCapsNearFrig1"));
    } else if (holdsShips("NearFrig1")) {
        qivTeamAttack(qivSelectionByName("NearFrig1"));
    } else if (mission04TeamShips("P1Mothership") > 0) {
        // Guarding needs a carrier. If it has no ships left and no target is found, no branch
        // applies and the guards stay in Attack, looking again on each pass.
        enterGuard();
    }
}

void guardsInit()
{
    departInit();
    qivEnterState("Wait", nullptr, guardWaitWatch);
}

// Holds each watch installed by a state or machine above, with one entry per template instance. A
// new state or a fourth frigate row needs its entries here too.
const AitWatchFn carrierWatches[] = {
    carrierWatch,
    carrierWaitingWatch,
    carrierAssaultTimerWatch,
    carrierPathWatch,
    spewDeathWatch,
    kamikazeWatch,
    retreatWatch,
    lovingMeWatch,
    frigateWatch<0>,
    frigateWatch<1>,
    frigateWatch<2>,
    frigateWaitingWatch<0>,
    frigateWaitingWatch<1>,
    frigateWaitingWatch<2>,
    timerToLeaveWatch<0>,
    timerToLeaveWatch<1>,
    timerToLeaveWatch<2>,
    frigateLovingMeWatch<0>,
    frigateLovingMeWatch<1>,
    frigateLovingMeWatch<2>,
    frigateAssaultWatch<0>,
    frigateAssaultWatch<1>,
    frigateAssaultWatch<2>,
    circleWatch<0>,
    circleWatch<1>,
    circleWatch<2>,
    guardWaitWatch,
    guardWatch,
    guardAttackWatch,
};

} // namespace

// spewDeathWatch counts the ion frigates by these names and the guards look up P1Mothership by
// name, so a renamed row must be changed there as well. The guards need no machine watch because
// their state watches do the testing.
const Mission04Machine mission04CarrierMachines[] = {
    {"IonFrig1", frigateInit<0>, frigateWatch<0>},
    {"IonFrig2", frigateInit<1>, frigateWatch<1>},
    {"IonFrig3", frigateInit<2>, frigateWatch<2>},
    {"P1Mothership", carrierInit, carrierWatch},
    {"ProtectFrigs", guardsInit, nullptr},
};
const int32_t mission04CarrierMachineCount =
    int32_t(sizeof mission04CarrierMachines / sizeof mission04CarrierMachines[0]);

// The returned array is static and must not be freed by the caller. count is written without a
// test, so it must not be null.
const AitWatchFn* mission04CarrierWatches(int32_t* count)
{
    *count = int32_t(sizeof carrierWatches / sizeof carrierWatches[0]);
    return carrierWatches;
}
