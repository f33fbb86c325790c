// Mission 10's station defence in depth.  Two route guards hold posts on
// the middle and the low route and go for the station's attackers while it
// calls for help ("G_ProtectMe"); two heavy groups take on whatever comes
// near them; forty-five fighter teams sit still by the station and fire at
// the intruders of its defence volume; five frigates hold posts of their
// own and strike first at whoever attacks the station.
#include "missions/mission10.h"
#include "missions/missions.h"
#include "script/qiv.h"
#include "script/qivattrib.h"
#include "script/qivquery.h"
#include "script/qivteam.h"
#include "script/qivvars.h"

namespace {

// Runs seven kinds of defence team as small state machines that poll through their watches. A
// machine's init enters the first state; from there the watches refill named selections, choose a
// target or change the state. The two heavy groups share one set of templates and the two route
// guards another, with their differences kept in tables indexed by the template argument. The
// station's watch serves the guards: it refills "PlayerAttacking" and sets "G_ProtectMe", which
// they read. Fighters and frigates wake on "StationDefTargets", which is only read here.
constexpr float HEAVY_NOTICE = 15000.0f;
constexpr float HEAVY_REACH = 20000.0f;
constexpr float GUARD_NOTICE = 12500.0f;
constexpr float GUARD_REACH = 10000.0f;
constexpr float STATION_ALARM = 15000.0f;
constexpr float FIGHTER_REACH = 6500.0f;
constexpr float FRIGATE_REACH = 7000.0f;
constexpr int32_t STATION_FRIGATES = 5;

// --- HeavyCorvettes and HeavyInterceptorTeam ------------------------------------

struct Heavy {
    // The strings are names of selections that the watches refill before reading them.
    const char* near;
    const char* attackers;
    // Picks the group's preferred class out of the ships near it; when it finds none, the group
    // takes any ship that is near.
    Mission10ClassFilter filter;
    const char* filtered;
    const char* damagedFiltered;
    const char* temp;
};

// Row 0 belongs to HeavyCorvettes, which prefer non-capital ships, and row 1 to
// HeavyInterceptorTeam, which prefers capital ones. The machines at the end choose the row through
// heavyInit<0> and heavyInit<1>, so swapping rows swaps the groups' behaviour.
const Heavy heavies[2] = {
    {"GettingHammered", "AttHCs", qivSelectNonCapital, "StrkGettingHammered", "DamagedStrkGettingHammered",
     "HCorvTemp"},
    {"GettingMined", "AttHIs", qivSelectCapital, "CapsGettingMined", "DamagedCapsGettingMined", "HInteceptTemp"},
};

// Waiting and Attack lead to each other, so both watches are declared before either is defined.
template <int32_t H>
void heavyWaitingWatch();
template <int32_t H>
void heavyAttackWatch();

// The group would fall back to the high zone when some of its ships were
// among "RDamaged"; the radiation pass only ever empties that selection.
template <int32_t H>
void heavyWaitingInit()
{
    missionScopeState();
    SelectionBuffer* temp = qivSelectionByName(heavies[H].temp);
    SelectionBuffer* struck = qivSelectionByName("RDamaged");
    qivSelectionAdd(temp, struck);
    // Membership is found by counting: the struck ships go into an empty temp, the team's own are
    // taken out, and a shortfall means that some were the team's. With five struck ships, two of
    // them in this team, three are left, and 3 < 5 sends the group off.
    qivSelectionRemove(temp, &qivCurrentTeam->shipList);
    if (qivSelectionCount(temp) < qivSelectionCount(struck)) {
        qivTeamGoToPoint(qivVolumeCentre("HighZone5"));
    }
}

template <int32_t H>
void enterHeavyWaiting()
{
    qivEnterState("Waiting", heavyWaitingInit<H>, heavyWaitingWatch<H>);
}

template <int32_t H>
void heavyWaitingWatch()
{
    missionScopeState();
    // The query fills the selection and also returns its count. Attack looks out to 20000 where
    // this looks to 15000, so an enemy that comes in to 14000 and draws back to 18000 remains a
    // target instead of ending the attack.
    if (qivEnemiesNearTeam(qivSelectionByName(heavies[H].near), HEAVY_NOTICE) >= 1) {
        qivEnterState("Attack", nullptr, heavyAttackWatch<H>);
    }
}

// The group's own class first, hurt before whole, then anything near or
// attacking it.
template <int32_t H>
void heavyAttackWatch()
{
    missionScopeState();
    const Heavy& heavy = heavies[H];
    SelectionBuffer* near = qivSelectionByName(heavy.near);
    SelectionBuffer* filtered = qivSelectionByName(heavy.filtered);
    qivEnemiesNearTeam(near, HEAVY_REACH);
    // The irradiated ships are taken out before the attackers are added. The other way round, an
    // irradiated ship firing at the group would be ignored; in this order it comes back in as an
    // attacker.
    qivSelectionRemove(near, qivSelectionByName("RDamaged"));
    qivAttackersOfCurrentTeam(qivSelectionByName(heavy.attackers));
    qivSelectionAdd(near, qivSelectionByName(heavy.attackers));
    heavy.filter(filtered, near);
    if (mission10Holds(filtered)) {
        SelectionBuffer* damaged = qivSelectionByName(heavy.damagedFiltered);
        qivSelectDamaged(damaged, filtered, MISSION10_DAMAGED_PERCENT);
        qivTeamAttack(mission10Holds(damaged) ? damaged : filtered);
    } else if (!mission10Holds(near)) {
        // Reached only when nothing is near and nothing attacks, since the attackers have been
        // merged into near by now.
        enterHeavyWaiting<H>();
    } else {
        qivTeamAttack(near);
    }
}

// Holds for both groups: the machine scope is set first, then the first state is entered.
template <int32_t H>
void heavyInit()
{
    missionScopeMachine();
    enterHeavyWaiting<H>();
}

// --- MiddleAmbushTeam and LowPathGuard ----------------------------------------------

struct RouteGuard {
    // The named point the guard returns to each time it enters Waitin.
    const char* post;
    const char* near;
    const char* injured;
};

const RouteGuard routeGuards[2] = {
    {"MidRouteGuard", "GoinMid", "InjuredGoinMid"},
    {"LowRouteGuard", "GoinLow", "InjuredGoinLow"},
};

template <int32_t G>
void guardWaitinWatch();
template <int32_t G>
void guardAttackWatch();
template <int32_t G>
void guardWorkWatch();

template <int32_t G>
void enterWaitin()
{
    qivEnterState(
        "Waitin",
        [] {
            // The lambda captures nothing, as G is a template argument; that lets it convert to
            // the plain function pointer qivEnterState is given.
            missionScopeState();
            qivTeamGoToPoint(qivPointByName(routeGuards[G].post));
        },
        guardWaitinWatch<G>);
}

template <int32_t G>
void guardWaitinWatch()
{
    missionScopeState();
    // The station's call is asked before the guard's own surroundings, so a guard with enemies
    // close by still goes to the station if the alarm is up.
    if (qivVarRead("G_ProtectMe") == 1) {
        qivEnterState(
            "GoingToWork",
            [] {
                missionScopeState();
                // The order is given once, on entry, against the selection the station's watch
                // keeps refilling. The state's watch gives no further orders and only waits for
                // the alarm to end.
                qivTeamAttack(qivSelectionByName("PlayerAttacking"));
            },
            guardWorkWatch<G>);
    } else if (qivEnemiesNearTeam(qivSelectionByName(routeGuards[G].near), GUARD_NOTICE) >= 1) {
        qivEnterState("Attack", nullptr, guardAttackWatch<G>);
    }
}

// This watch does not read the alarm. A guard already fighting answers the station only after its
// own targets are gone and it is back in Waitin.
template <int32_t G>
void guardAttackWatch()
{
    missionScopeState();
    SelectionBuffer* near = qivSelectionByName(routeGuards[G].near);
    qivEnemiesNearTeam(near, GUARD_REACH);
    qivSelectDamaged(qivSelectionByName(routeGuards[G].injured), near, MISSION10_DAMAGED_PERCENT);
    SelectionBuffer* const choices[] = {qivSelectionByName(routeGuards[G].injured), near};
    if (!missionAttackFirst(choices)) {
        enterWaitin<G>();
    }
}

// Going back through Waitin also sends the guard to its post again.
template <int32_t G>
void guardWorkWatch()
{
    missionScopeState();
    if (qivVarRead("G_ProtectMe") == 0) {
        enterWaitin<G>();
    }
}

template <int32_t G>
void routeGuardInit()
{
    missionScopeMachine();
    enterWaitin<G>();
}

// --- ResearchStation ---------------------------------------------------------------

// The alarm goes up while the player's ships are near the station and down
// once none is left.
void stationWatch()
{
    missionScopeState();
    SelectionBuffer* near = qivSelectionByName("PlayerAttacking");
    // The query stands in both tests because its count is needed whichever way the flag is; each
    // call also refreshes "PlayerAttacking" for the guards. The flag is written only when it
    // changes: with three ships near and the flag at 1, neither branch is taken.
    if (qivEnemiesNearTeam(near, STATION_ALARM) > 0 && qivVarRead("G_ProtectMe") == 0) {
        qivVarWrite("G_ProtectMe", 1);
    } else if (qivEnemiesNearTeam(near, STATION_ALARM) < 1 && qivVarRead("G_ProtectMe") == 1) {
        qivVarWrite("G_ProtectMe", 0);
    }
}

void stationInit()
{
    missionScopeMachine();
    // Defined before the state is entered, so the station's watch finds the value 0 on its first
    // run.
    qivVarDefineWith("G_ProtectMe", 0);
    qivEnterState("Nothing", nullptr, stationWatch);
}

// --- DefenseFighterTeam --------------------------------------------------------------

void fighterSittingWatch();
void fighterAttackingWatch();

void enterSitting()
{
    qivEnterState(
        "Sitting",
        [] {
            missionScopeState();
            // Halting on each entry also drops the attack order left from the Attacking state.
            qivTeamHalt();
        },
        fighterSittingWatch);
}

void fighterSittingWatch()
{
    missionScopeState();
    if (mission10Holds(qivSelectionByName("StationDefTargets"))) {
        qivEnterState("Attacking", nullptr, fighterAttackingWatch);
    }
}

void fighterAttackingWatch()
{
    missionScopeState();
    SelectionBuffer* near = qivSelectionByName("AttackingRS");
    // Being in "StationDefTargets" is enough to leave Sitting, but the reach is tested only here,
    // from the team's own centre. A team with no target within 6500 goes back to Sitting.
    // "AttackingRS" is refilled before use, since the frigates put other ships under that name.
    qivSelectNearPoint(near, qivSelectionByName("StationDefTargets"), qivCurrentTeamCentre(), FIGHTER_REACH);
    qivSelectDamaged(qivSelectionByName("InjuredAttackingRS"), near, MISSION10_DAMAGED_PERCENT);
    SelectionBuffer* const choices[] = {qivSelectionByName("InjuredAttackingRS"), near};
    if (!missionAttackFirst(choices)) {
        enterSitting();
    }
}

void fighterInit()
{
    missionScopeMachine();
    // Set once for the whole life of the machine: nothing here lifts the limit in Attacking, so
    // the team fires from where it stands.
    qivTeamSpeedLimit(0);
    enterSitting();
}

// A fighter team with no ship left rests for good.
void fighterWatch()
{
    missionScopeMachine();
    // Tested in the machine's watch, so it applies in Sitting and in Attacking alike. Dead has
    // neither init nor watch, and nothing leads out of it.
    if (qivTeamShipCount() < 1) {
        qivEnterState("Dead", nullptr, nullptr);
    }
}

// --- StationDefFrig ------------------------------------------------------------------

const char* const frigatePoints[STATION_FRIGATES] = {"FrigPoint1", "FrigPoint2", "FrigPoint3", "FrigPoint4",
                                                     "FrigPoint5"};

void frigateWaitingWatch();
void frigateAttackingWatch();

void frigateWaitingInit()
{
    missionScopeState();
    // All five frigate teams run this one machine, so the team's number in its name selects the
    // post: StationDefFrig3 gives 3 and takes frigatePoints[2], "FrigPoint3". Without a positive
    // number no order is given, which also keeps the index from going below 0.
    const int32_t n = missionTeamNumber("StationDefFrig%d", STATION_FRIGATES);
    if (n > 0) {
        qivTeamGoToPoint(qivPointByName(frigatePoints[n - 1]));
    }
}

void enterFrigateWaiting()
{
    qivEnterState("Waiting", frigateWaitingInit, frigateWaitingWatch);
}

void frigateWaitingWatch()
{
    missionScopeState();
    // Only an intruder in "StationDefTargets" wakes the frigate. Ships attacking the station from
    // elsewhere are considered once it is in Attacking.
    if (mission10Holds(qivSelectionByName("StationDefTargets"))) {
        qivEnterState("Attacking", nullptr, frigateAttackingWatch);
    }
}

// The station's attackers, however far, before the intruders near the
// frigate; the hurt before the whole.
void frigateAttackingWatch()
{
    missionScopeState();
    qivAttackersOfTeam(qivTeamByName("ResearchStation"), qivSelectionByName("AttackingRS"));
    qivSelectNearPoint(qivSelectionByName("NearFrigs"), qivSelectionByName("StationDefTargets"), qivCurrentTeamCentre(),
                       FRIGATE_REACH);
    qivSelectDamaged(qivSelectionByName("InjuredAttackingRS"), qivSelectionByName("AttackingRS"),
                     MISSION10_DAMAGED_PERCENT);
    qivSelectDamaged(qivSelectionByName("InjuredNearFrigs"), qivSelectionByName("NearFrigs"),
                     MISSION10_DAMAGED_PERCENT);
    // The order of the array is the order of preference. All four selections are refilled above on
    // each run, so no target is left from an earlier one; when none yields an attack, the frigate
    // returns to its post.
    SelectionBuffer* const choices[] = {qivSelectionByName("InjuredAttackingRS"), qivSelectionByName("AttackingRS"),
                                        qivSelectionByName("InjuredNearFrigs"), qivSelectionByName("NearFrigs")};
    if (!missionAttackFirst(choices)) {
        enterFrigateWaiting();
    }
}

void frigateInit()
{
    missionScopeMachine();
    enterFrigateWaiting();
}

// Lists each watch used by the machines and states above, with every template instance on its own
// line of entries because each is a separate function. The count is taken from the array itself,
// so an added entry is counted without another change.
const AitWatchFn defenceWatches[] = {
    heavyWaitingWatch<0>, heavyAttackWatch<0>,   heavyWaitingWatch<1>, heavyAttackWatch<1>,
    guardWaitinWatch<0>,  guardAttackWatch<0>,   guardWorkWatch<0>,    guardWaitinWatch<1>,
    guardAttackWatch<1>,  guardWorkWatch<1>,     stationWatch,         fighterWatch,
    fighterSittingWatch,  fighterAttackingWatch, frigateWaitingWatch,  frigateAttackingWatch,
};

} // namespace

const Mission10Machine mission10HeavyCorvettes = {"HeavyCorvettes", heavyInit<0>, nullptr};
const Mission10Machine mission10HeavyInterceptorTeam = {"HeavyInterceptorTeam", heavyInit<1>, nullptr};
const Mission10Machine mission10MiddleAmbushTeam = {"MiddleAmbushTeam", routeGuardInit<0>, nullptr};
const Mission10Machine mission10LowPathGuard = {"LowPathGuard", routeGuardInit<1>, nullptr};
const Mission10Machine mission10ResearchStation = {"ResearchStation", stationInit, nullptr};
const Mission10Machine mission10DefenseFighterTeam = {"DefenseFighterTeam", fighterInit, fighterWatch};
const Mission10Machine mission10StationDefFrig = {"StationDefFrig", frigateInit, nullptr};

const AitWatchFn* mission10DefenceWatches(int32_t* count)
{
    *count = int32_t(sizeof defenceWatches / sizeof defenceWatches[0]);
    // The array has static storage, so the pointer stays valid after the call.
    return defenceWatches;
}
