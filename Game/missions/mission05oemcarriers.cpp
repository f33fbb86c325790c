// The alternative mission 5's raider carriers and their frigates.  Each
// carrier leaves by hyperspace two seconds into the mission, comes back on
// "ComeOnDown", flies to its first waypoint under a speed limit, draws one
// of six paths (the second carrier never the first one's), follows it and
// heads for the goal point, where it reports that it made it.  Each frigate
// group comes in with its carrier, guards it, attacks its attackers by a
// fixed preference and joins the other group once its carrier is lost.
#include <cstdio>

#include "missions/mission05oem.h"
#include "missions/missions.h"
#include "script/qiv.h"
#include "script/qivattrib.h"
#include "script/qivgame.h"
#include "script/qivquery.h"
#include "script/qivteam.h"
#include "script/qivvars.h"

namespace {

// Runs four teams as state machines in which a watch tests a condition and then enters the next
// state. A carrier goes through Wait, HeadForTheHills, Choose and MovinRightAlong and stays in the
// last. A frigate group leaves Wait for Guard, then moves back and forth between Guard and Attack,
// until its machine watch puts it in Done. The message ComeOnDown releases both kinds from Wait.
// Points, names and once-flags come from two plan tables indexed by the template argument, and the
// carriers share G_MyPath, which the first writes and the second reads.
constexpr int32_t PATHS = 6;
constexpr float GOAL_REACHED = 1200.0f;
// Decides when an attack starts, while FRIGATE_RANGE decides what an attack goes on with. An enemy
// at 7000 does not bring a guarding group into Attack, yet it keeps a group already there from
// returning to Guard.
constexpr float FRIGATE_ALERT = 5000.0f;
constexpr float FRIGATE_RANGE = 10000.0f;

// --- the carriers ------------------------------------------------------------------

struct CarrierPlan {
    const char* arrival;
    int32_t speedLimit;
    const char* waypoint;
    float waypointRadius;
    // One number for each missionOnce step. The carriers use 45 to 52 and the frigates 10 to 15,
    // and the numbers between belong to the teams in mission05oemteams, so a new step needs a
    // number outside all of these.
    int32_t waitFlag, waypointFlag, turnFlag, goalFlag;
};

const CarrierPlan carrierPlans[2] = {
    {"Carrier1In", 185, "PathPoint1", 500.0f, 45, 46, 47, 48},
    {"Carrier2In", 180, "PathPoint2", 1000.0f, 49, 50, 51, 52},
};

template <int K>
void headForTheHillsWatch();
template <int K>
void chooseWatch();
template <int K>
void movinRightAlongWatch();

// carrierWaitWatch consumes this timer by the same name, so both strings must change together.
void waitForDockingInit()
{
    missionScopeState();
    qivTimerAddAndRun("WaitForDocking", 2);
}

template <int K>
void headForTheHillsInit()
{
    missionScopeState();
    // The limit is set before the order to move, and no later state here sets another.
    qivTeamSpeedLimit(carrierPlans[K].speedLimit);
    qivTeamGoToPoint(qivPointByName(carrierPlans[K].waypoint));
}

// Out of play once its groups are aboard, until the opening calls it in.
template <int K>
void carrierWaitWatch()
{
    missionScopeState();
    // Leaving does not end the state: after the hyperspace order the carrier stays in Wait until
    // the message below arrives.
    if (qivTimerDoneRemove("WaitForDocking") != 0) {
        qivTeamHyperspaceOut();
    }
    if (missionOnce(carrierPlans[K].waitFlag, [] { return qivTeamGotMessage("ComeOnDown") != 0; })) {
        qivTeamHyperspaceIn(qivPointByName(carrierPlans[K].arrival));
        qivEnterState("HeadForTheHills", headForTheHillsInit<K>, headForTheHillsWatch<K>);
    }
}

// The draw happens on entry, so entering Choose again is what redraws a path. The old WhichPath is
// removed before the new value is defined.
void chooseInit()
{
    missionScopeState();
    qivVarRemove("WhichPath");
    qivVarDefineWith("WhichPath", qivRandomRange(1, PATHS));
}

template <int K>
void enterChoose()
{
    qivEnterState("Choose", chooseInit, chooseWatch<K>);
}

template <int K>
void headForTheHillsWatch()
{
    missionScopeState();
    if (missionOnce(carrierPlans[K].waypointFlag, [] {
            return qivTeamNearPoint(qivPointByName(carrierPlans[K].waypoint), carrierPlans[K].waypointRadius) != 0;
        })) {
        qivMessageToAll("PlayFakeNIS");
        enterChoose<K>();
    }
}

// The first carrier's path is kept; the second draws again on it.
template <int K>
void chooseWatch()
{
    missionScopeState();
    const int32_t path = qivVarRead("WhichPath");
    if constexpr (K == 0) {
        qivVarDefineWith("G_MyPath", path);
    } else {
        // A clash starts the state over. If the first carrier holds 4 and this one draws 4, Choose
        // is entered again, and a new draw of 2 leads on to the path SkelvarCarrier2. The return
        // keeps the rejected path from being followed.
        if (qivVarRead("G_MyPath") == path) {
            enterChoose<K>();
            return;
        }
    }
    char name[QIV_NAME_BYTES];
    // The number is the drawn path, not the carrier: the second carrier may well fly
    // SkelvarCarrier5. The carrier teams use the same stem, but they are looked up as teams, not
    // as paths.
    std::snprintf(name, sizeof name, "SkelvarCarrier%d", path);
    qivTeamPatrolPath(qivPathByName(name));
    qivEnterState("MovinRightAlong", nullptr, movinRightAlongWatch<K>);
}

template <int K>
void movinRightAlongWatch()
{
    missionScopeState();
    // Path progress of zero is the cue to leave the path for LoosePoint. The arrival test below
    // has its own flag and does not depend on this step.
    if (missionOnce(carrierPlans[K].turnFlag, [] { return qivTeamPathProgress() == 0; })) {
        qivTeamGoToPoint(qivPointByName("LoosePoint"));
    }
    if (missionOnce(carrierPlans[K].goalFlag,
                    [] { return qivTeamNearPoint(qivPointByName("LoosePoint"), GOAL_REACHED) != 0; })) {
        qivMessageToAll("WeMadeItHere");
    }
}

template <int K>
void carrierInit()
{
    missionScopeMachine();
    qivEnterState("Wait", waitForDockingInit, carrierWaitWatch<K>);
}

// --- the frigates ------------------------------------------------------------------

struct FrigatePlan {
    const char* carrier;
    const char* arrival;
    const char* mergeInto;
    const char* suffix; // of the group's selections
    int32_t machineFlag, waitFlag, attackFlag;
};

// mergeInto crosses over, each row naming the other row's team. Row K must stay in step with entry
// K of mission05OemFrigates, which binds the team name to these values.
const FrigatePlan frigatePlans[2] = {
    {"SkelvarCarrier1", "Frig1In", "SkelvarFrigs2", "1", 10, 11, 12},
    {"SkelvarCarrier2", "Frig2In", "SkelvarFrigs1", "2", 13, 14, 15},
};

// Turns NearFrig into NearFrig1 or NearFrig2, so the two groups do not overwrite each other's
// lists.
template <int K>
SelectionBuffer* frigSel(const char* name)
{
    char full[QIV_NAME_BYTES];
    std::snprintf(full, sizeof full, "%s%s", name, frigatePlans[K].suffix);
    return qivSelectionByName(full);
}

// Guard and Attack enter each other, so their watches must be declared before either body.
template <int K>
void guardWatch();
template <int K>
void frigateAttackWatch();

template <int K>
void guardInit()
{
    missionScopeState();
    qivTeamGuardShips(qivTeamShipsByName(frigatePlans[K].carrier));
}

template <int K>
void enterGuard()
{
    qivEnterState("Guard", guardInit<K>, guardWatch<K>);
}

template <int K>
void frigateWaitWatch()
{
    missionScopeState();
    if (missionOnce(frigatePlans[K].waitFlag, [] { return qivTeamGotMessage("ComeOnDown") != 0; })) {
        qivTeamHyperspaceIn(qivPointByName(frigatePlans[K].arrival));
        enterGuard<K>();
    }
}

template <int K>
void frigateAttackInit()
{
    missionScopeState();
    mission05OemBattleBegun(frigatePlans[K].attackFlag);
}

template <int K>
void guardWatch()
{
    missionScopeState();
    // If the first test finds attackers, the second is not run and NearFrig keeps its old content.
    // frigateAttackWatch fills both lists itself and does not rely on what is left here.
    if (qivAttackersOfTeam(qivTeamByName(frigatePlans[K].carrier), frigSel<K>("VictemFrig")) >= 1 ||
        qivEnemiesNearTeam(frigSel<K>("NearFrig"), FRIGATE_ALERT) >= 1) {
        qivEnterState("Attack", frigateAttackInit<K>, frigateAttackWatch<K>);
    }
}

// Salvage corvettes near the group first, then the first capital ship among
// the carrier's attackers, then the first one near the group (both in a
// sphere), then anything near.
template <int K>
void frigateAttackWatch()
{
    missionScopeState();
    SelectionBuffer* victims = frigSel<K>("VictemFrig");
    SelectionBuffer* near = frigSel<K>("NearFrig");
    SelectionBuffer* nasty = frigSel<K>("NastyCaps");
    SelectionBuffer* capsVictims = frigSel<K>("CapsVictemFrig");
    SelectionBuffer* capsNear = frigSel<K>("CapsNearFrig");
    SelectionBuffer* firstCapVictim = frigSel<K>("IndxCapsVictemFrig");
    SelectionBuffer* firstCapNear = frigSel<K>("IndxCapsNearFrig");
    // These two lists are the source of all the selections below, so they must be filled first.
    // Otherwise the choice would rest on the ships of an earlier pass.
    qivAttackersOfTeam(qivTeamByName(frigatePlans[K].carrier), victims);
    qivEnemiesNearTeam(near, FRIGATE_RANGE);
    qivSelectType(nasty, near, "SalCapCorvette");
    qivSelectCapital(capsVictims, victims);
    qivSelectCapital(capsNear, near);
    qivSelectIndex(firstCapVictim, capsVictims, 0);
    qivSelectIndex(firstCapNear, capsNear, 0);
    // The fallback when no preferred kind is found, which is why the last branch only has to catch
    // an empty near list and return to Guard.
    SelectionBuffer* target = near;
    if (qivSelectionCount(nasty) != 0) {
        target = nasty;
    } else if (qivSelectionCount(capsVictims) != 0) {
        qivTeamFormSphere();
        target = firstCapVictim;
    } else if (qivSelectionCount(capsNear) != 0) {
        qivTeamFormSphere();
        target = firstCapNear;
    } else if (qivSelectionCount(near) == 0) {
        enterGuard<K>();
        return;
    }
    qivTeamAttack(target);
}

template <int K>
void frigateDoneInit()
{
    missionScopeState();
    qivTeamMergeInto(qivTeamByName(frigatePlans[K].mergeInto));
}

template <int K>
void frigateInit()
{
    missionScopeMachine();
    qivTeamHyperspaceOut();
    qivEnterState("Wait", nullptr, frigateWaitWatch<K>);
}

template <int K>
void frigateWatch()
{
    missionScopeMachine();
    // No state watch looks for the loss of the carrier, so this test alone leads to Done. That
    // state has no watch, and after the merge nothing more is decided there.
    if (missionOnce(frigatePlans[K].machineFlag,
                    [] { return qivSelectionCount(qivTeamShipsByName(frigatePlans[K].carrier)) < 1; })) {
        qivEnterState("Done", frigateDoneInit<K>, nullptr);
    }
}

// Holds both instances of each watch that this file passes to qivEnterState or names in a machine.
// The watch of a new state has to be added here for both values of K.
const AitWatchFn carrierWatches[] = {
    carrierWaitWatch<0>,   carrierWaitWatch<1>,   headForTheHillsWatch<0>, headForTheHillsWatch<1>,
    chooseWatch<0>,        chooseWatch<1>,        movinRightAlongWatch<0>, movinRightAlongWatch<1>,
    frigateWatch<0>,       frigateWatch<1>,       frigateWaitWatch<0>,     frigateWaitWatch<1>,
    guardWatch<0>,         guardWatch<1>,         frigateAttackWatch<0>,   frigateAttackWatch<1>,
};

} // namespace

const Mission05OemMachine mission05OemCarriers[2] = {
    {"SkelvarCarrier1", carrierInit<0>, nullptr},
    {"SkelvarCarrier2", carrierInit<1>, nullptr},
};
const Mission05OemMachine mission05OemFrigates[2] = {
    {"SkelvarFrigs1", frigateInit<0>, frigateWatch<0>},
    {"SkelvarFrigs2", frigateInit<1>, frigateWatch<1>},
};

const AitWatchFn* mission05OemCarrierWatches(int32_t* count)
{
    *count = int32_t(sizeof carrierWatches / sizeof carrierWatches[0]);
    return carrierWatches;
}
