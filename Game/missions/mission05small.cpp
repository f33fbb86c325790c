// Mission 5's smaller teams: the machine "Collector" on the two collector
// teams, "Probes" on three probe teams, "Defenders" on three defender wings
// and the two kamikaze machines.  The collectors harvest at three points in
// turn, the probes go out in the second act, the defender wings guard the
// fighting teams along their preference lists, and the kamikaze wings ram
// the player's mothership once the carrier has come near it.
#include <initializer_list>

#include "missions/mission05.h"
#include "missions/missions.h"
#include "script/qiv.h"
#include "script/qivgame.h"
#include "script/qivpresent.h"
#include "script/qivquery.h"
#include "script/qivteam.h"
#include "script/qivtut.h"
#include "script/qivvars.h"

namespace {

constexpr float HARVEST_POINT_NEAR = 4000.0f;
constexpr int32_t ORDER_DOCK = 3;
constexpr int32_t HURT_BELOW = 85;
constexpr int32_t COMPUTER_PLAYER = 1;

// --- collectors ----------------------------------------------------------------

const char* const HARVEST_POINTS[3] = {"HarvestPoint1", "HarvestPoint2", "HarvestPoint3"};
// Same order as HARVEST_POINTS. The variable of the point being approached is 1, so
// moveToHarvestWatch measures the distance to that point and not to the others.
const char* const MOVING_TO[3] = {"MovingToHarvestPoint1", "MovingToHarvestPoint2", "MovingToHarvestPoint3"};

void enterMoveToHarvest();

void waitingToCollectWatch()
{
    missionScopeState();
    if (qivObjectiveState("SendProbe") == 1) {
        enterMoveToHarvest();
    }
}

void enterWaitingToCollect()
{
    qivEnterState("WaitingToCollect", nullptr, waitingToCollectWatch);
}

// Docking lasts as long as the ships hold the dock order. When the order becomes another kind, the
// next destination follows from the visit count that harvestWatch has already raised.
void dockingWatch()
{
    missionScopeState();
    if (qivShipsOrderKind(missionOwnShips()) != ORDER_DOCK) {
        enterMoveToHarvest();
    }
}

void harvestWatch()
{
    missionScopeState();
    if (qivShipsOrderKind(missionOwnShips()) == ORDER_DOCK) {
        // Counted on the change into Docking. From then on dockingWatch runs in place of this
        // watch, so one stay in the dock counts once however many ticks it takes.
        qivVarIncrement("VisitedCollectionPoint");
        qivEnterState("Docking", nullptr, dockingWatch);
    }
}

void enterHarvest()
{
    qivEnterState(
        "Harvest",
        [] {
            missionScopeState();
            qivTeamBeAggressive();
            qivTeamHarvest();
        },
        harvestWatch);
}

// The first point twice, then the second and the third, then anywhere.
void moveToHarvestInit()
{
    missionScopeState();
    qivTeamBeAggressive();
    const int32_t visited = qivVarRead("VisitedCollectionPoint");
    // Visit counts 0 and 1 give place 0, count 2 gives place 1 and count 3 gives place 2. Count 4
    // gives place 3, which lies past the table, so the team harvests where it is.
    const int32_t point = visited <= 1 ? 0 : visited - 1;
    if (visited < 0 || point > 2) {
        enterHarvest();
        return;
    }
    qivTeamGoToPoint(qivPointByName(HARVEST_POINTS[point]));
    qivVarDefineWith(MOVING_TO[point], 1);
}

void moveToHarvestWatch()
{
    missionScopeState();
    for (int32_t point = 0; point < 3; ++point) {
        if (qivVarRead(MOVING_TO[point]) == 1 &&
            qivTeamNearPoint(qivPointByName(HARVEST_POINTS[point]), HARVEST_POINT_NEAR) != 0) {
            // Cleared on arrival. Left at 1, it would let a later trip to another point end early
            // as soon as the team passed near this one.
            qivVarRemove(MOVING_TO[point]);
            enterHarvest();
            return;
        }
    }
}

void enterMoveToHarvest()
{
    qivEnterState("MoveToHarvestArea", moveToHarvestInit, moveToHarvestWatch);
}

// Where the team goes depends on the carrier at the moment of entry: with no carrier ship left
// there is nothing to dock with, and the collectors are spent on the player's mothership.
void dockForGoodInit()
{
    missionScopeState();
    if (missionTeamShips("Carrier") > 0) {
        qivTeamDockAndStay(qivTeamByName("Carrier"));
    } else {
        qivTeamKamikaze(qivSelectionByName("PlayerMothership"));
    }
}

void dockForGoodWatch()
{
    missionScopeState();
    if (qivTeamAllDocked() != 0) {
        enterWaitingToCollect();
    }
}

void collectorInit()
{
    missionScopeMachine();
    // The variables get their start values before the first state is entered, because
    // moveToHarvestInit reads the visit count and the interceptor wings read the two reports.
    qivVarDefineWith("G_CollectorUnderAttack", 0);
    qivVarDefineWith("G_CollectorIsHurtin", 0);
    qivVarDefineWith("VisitedCollectionPoint", 0);
    enterWaitingToCollect();
}

// Each collector team writes the two reports on every tick, so the team
// that runs later in the tick decides them.
void collectorWatch()
{
    missionScopeMachine();
    if (missionIsTeam("Collector") || missionIsTeam("Collector2")) {
        // The interceptors leave to guard a collector only while both reports are 1, so damage
        // without an attacker, or an attack on a team whose mean health is 85 or more, does not
        // call them.
        qivVarDefineWith("G_CollectorUnderAttack",
                         qivAttackersOfCurrentTeam(qivSelectionByName("AttackingCollector")) != 0 ? 1 : 0);
        qivVarDefineWith("G_CollectorIsHurtin", qivTeamMeanHealth() < HURT_BELOW ? 1 : 0);
    }
    if (missionOnce(11, [] { return missionOwnCount() == 0; })) {
        qivTeamHalt();
        qivEnterState("NullState", nullptr, nullptr);
        // Ends the tick, so that an empty team cannot be moved from NullState into DockForGood by
        // the next step.
        return;
    }
    if (missionOnce(12, [] { return qivTutGameMessageSeen("Game_NonPlayerHarvesterDone") != 0; })) {
        qivEnterState("DockForGood", dockForGoodInit, dockForGoodWatch);
    }
}

// --- probes --------------------------------------------------------------------

const char* probePoint()
{
    if (missionIsTeam("Probes2")) {
        return "Probe2POINT";
    }
    // Probes2 and Probes3 are told apart by name, and any other team gets the first point.
    return missionIsTeam("Probes3") ? "Probe3POINT" : "Probe1POINT";
}

void probeRequestWatch()
{
    missionScopeState();
    // Taking the new ships also uses up their count, so the result is kept in a variable and
    // tested from there instead of being asked for twice.
    qivVarDefineWith("SHIPSNewships", qivTeamNewShipsTaken());
    if (qivVarRead("SHIPSNewships") != 0) {
        qivEnterState(
            "Move",
            [] {
                missionScopeState();
                qivTeamGoToPoint(qivPointByName(probePoint()));
            },
            nullptr);
    }
}

void probeWaitWatch()
{
    missionScopeState();
    if (qivVarRead("G_ACT2HasBegun") != 0) {
        qivEnterState(
            "RequestShips",
            [] {
                missionScopeState();
                qivTeamRequestShips("Probe", 1);
            },
            probeRequestWatch);
    }
}

// The machine has no watch of its own, so the states carry it: Wait until act 2, RequestShips
// until the probe arrives, then Move. Move has no watch either and is therefore the last state.
void probeInit()
{
    missionScopeMachine();
    qivVarDefineWith("SHIPSNewships", 0);
    qivEnterState("Wait", nullptr, probeWaitWatch);
}

// --- defenders -----------------------------------------------------------------

// The teams a wing may guard, with their guarding variables.
const char* const GUARDED[7] = {"Frigates1",   "Frigates2", "Frigates3",     "Destroyers1",
                                "Destroyers2", "Carrier",   "SupportFrigate"};
// Matched to GUARDED by place: the two tables and the preference lists must keep the same order
// and length. A value of 1 marks the team that the wing is guarding now.
const char* const GUARDING[7] = {"GuardingFrigate1",      "GuardingFrigate2",   "GuardingFrigate3",
                                 "GuardingDestroyer1",    "GuardingDestroyer2", "GuardingCarrier",
                                 "GuardingSupportFrigate"};

struct DefenderWing {
    const char* name;
    int32_t preference[7]; // places in GUARDED
};
// Each wing starts with the frigate team of its own number, then takes the other frigates, and
// shares the rest of the order. Defenders2, for example, tries Frigates2, Frigates1, Frigates3,
// then the destroyers, the carrier and the support frigate.
const DefenderWing defenderWings[3] = {
    {"Defenders1", {0, 1, 2, 3, 4, 5, 6}},
    {"Defenders2", {1, 0, 2, 3, 4, 5, 6}},
    {"Defenders3", {2, 0, 1, 3, 4, 5, 6}},
};

void guardWatch();

// The first team of the wing's list with ships is guarded; with none left
// the wing rams the player's mothership.
void guardInit()
{
    missionScopeState();
    qivTeamFormSphere();
    // The first wing's list is the fallback when the team's name matches no entry, so the pointer
    // is valid in every case.
    const DefenderWing* wing = &defenderWings[0];
    for (const DefenderWing& candidate : defenderWings) {
        if (missionIsTeam(candidate.name)) {
            wing = &candidate;
        }
    }
    for (int32_t place : wing->preference) {
        if (missionTeamShips(GUARDED[place]) > 0) {
            qivTeamGuardShips(qivTeamShipsByName(GUARDED[place]));
            qivVarDefineWith(GUARDING[place], 1);
            return;
        }
    }
    // No guarding variable is raised on this path, so it is not guardWatch that takes the wing off
    // its ramming order.
    qivTeamKamikaze(qivSelectionByName("PlayerMothership"));
}

void enterGuard()
{
    qivEnterState("Guard", guardInit, guardWatch);
}

void guardWatch()
{
    missionScopeState();
    for (int32_t place = 0; place < 7; ++place) {
        if (qivVarRead(GUARDING[place]) == 1) {
            if (missionTeamShips(GUARDED[place]) == 0) {
                // Must be cleared before the state is entered again. If Frigates1 were gone and
                // its variable still 1, the loop would stop at place 0 on every tick and restart
                // the state, whichever team was really being guarded.
                qivVarRemove(GUARDING[place]);
                enterGuard();
            }
            // At most one team is guarded at a time, so the first raised variable settles the
            // tick, even when that team still has ships.
            return;
        }
    }
}

void defenderLaunchWatch()
{
    missionScopeState();
    if (qivTeamAllLaunched() != 0) {
        enterGuard();
    }
}

void defenderWaitWatch()
{
    missionScopeState();
    if (qivVarRead("G_ACT2HasBegun") != 0) {
        qivTimerAddAndRun("G_OrderToGuardHasBeenGiven", 90);
        qivEnterState(
            "Launch",
            [] {
                missionScopeState();
                qivTeamLaunch();
            },
            defenderLaunchWatch);
    }
}

// Serves the kamikaze machines as well as the defenders; both start the mission inside the
// carrier.
void dockInCarrierInit()
{
    missionScopeState();
    qivTeamDockInstantly(qivTeamByName("Carrier"));
}

void defenderDockWatch()
{
    missionScopeState();
    if (qivTeamAllDocked() != 0) {
        qivEnterState("Wait", nullptr, defenderWaitWatch);
    }
}

void defenderInit()
{
    missionScopeMachine();
    qivEnterState("DockInstant", dockInCarrierInit, defenderDockWatch);
}

void defenderWatch()
{
    missionScopeMachine();
    // Tested on every tick without a one-time flag. NullState has neither an init nor a watch, so
    // entering it again runs no step.
    if (missionOwnCount() == 0) {
        qivEnterState("NullState", nullptr, nullptr);
    }
}

// --- kamikaze wings ------------------------------------------------------------

struct KamikazeWing {
    // Number of the one-time step in kamikazeWatch. The two wings have separate numbers, 26 and
    // 27.
    int32_t endFlag;
    int32_t resourceUnits;
    const char* replacement;
};
const KamikazeWing kamikazeWings[2] = {{26, 35, "LightInterceptor"}, {27, 55, "HeavyInterceptor"}};

// The state functions take no arguments, so the wing's place in kamikazeWings is built into the
// function as K, and each wing has its own set of watches.
template <int32_t K>
void ramWatch()
{
    missionScopeState();
    // The flag limits an empty wing to one request until ships arrive. Wing 0 adds 35 to the
    // computer player's resource units and then asks for one LightInterceptor; wing 1 adds 55 and
    // asks for a HeavyInterceptor.
    if (missionOwnCount() == 0 && qivVarRead("WaitingForShips") == 0) {
        qivPlayerSetRUs(COMPUTER_PLAYER, qivPlayerRUs(COMPUTER_PLAYER) + kamikazeWings[K].resourceUnits);
        qivTeamRequestShips(kamikazeWings[K].replacement, 1);
        qivVarDefineWith("WaitingForShips", 1);
    }
    // Ships that have just arrived have no target yet, so the order is given on each tick with
    // ships present. Resetting the flag allows the next replacement.
    if (missionOwnCount() > 0) {
        qivTeamKamikaze(qivSelectionByName("Mothership"));
        qivVarDefineWith("WaitingForShips", 0);
    }
}

template <int32_t K>
void kamikazeLaunchWatch()
{
    missionScopeState();
    if (qivTeamAllLaunched() != 0) {
        qivEnterState(
            "Kamikaze",
            [] {
                missionScopeState();
                qivTeamKamikaze(qivSelectionByName("Mothership"));
            },
            ramWatch<K>);
    }
}

template <int32_t K>
void kamikazeDockWatch()
{
    missionScopeState();
    if (qivVarRead("G_BeginKamikaze") == 1) {
        qivEnterState(
            "Launch",
            [] {
                missionScopeState();
                qivTeamLaunch();
            },
            kamikazeLaunchWatch<K>);
    }
}

template <int32_t K>
void kamikazeInit()
{
    missionScopeMachine();
    qivEnterState("Dock", dockInCarrierInit, kamikazeDockWatch<K>);
}

template <int32_t K>
void kamikazeWatch()
{
    missionScopeMachine();
    // An empty wing alone does not end the machine, because ramWatch is still asking for
    // replacements. It ends when the carrier is gone too.
    if (missionOnce(kamikazeWings[K].endFlag,
                    [] { return missionOwnCount() == 0 && missionTeamShips("Carrier") == 0; })) {
        qivEnterState("NullState", nullptr, nullptr);
    }
}

// Holds every watch function of these machines, those of the teams as well as those of the states,
// and both versions of each template. The init functions are not listed.
const AitWatchFn smallWatches[] = {
    collectorWatch, waitingToCollectWatch, moveToHarvestWatch,   harvestWatch,
    dockingWatch,   dockForGoodWatch,      probeWaitWatch,       probeRequestWatch,
    defenderWatch,  defenderDockWatch,     defenderWaitWatch,    defenderLaunchWatch,
    guardWatch,     kamikazeWatch<0>,      kamikazeDockWatch<0>, kamikazeLaunchWatch<0>,
    ramWatch<0>,    kamikazeWatch<1>,      kamikazeDockWatch<1>, kamikazeLaunchWatch<1>,
    ramWatch<1>,
};

} // namespace

const Mission05Machine mission05CollectorMachine = {"Collector", collectorInit, collectorWatch};
const Mission05Machine mission05ProbeMachine = {"Probes", probeInit, nullptr};
const Mission05Machine mission05DefenderMachine = {"Defenders", defenderInit, defenderWatch};
const Mission05Machine mission05KamikazeMachines[2] = {{"Kamikaze", kamikazeInit<0>, kamikazeWatch<0>},
                                                       {"Kamikaze2", kamikazeInit<1>, kamikazeWatch<1>}};

const AitWatchFn* mission05SmallWatches(int32_t* count)
{
    *count = int32_t(sizeof smallWatches / sizeof smallWatches[0]);
    // The array has static storage, so the pointer stays valid. The count is written without a
    // test and must point to a real integer.
    return smallWatches;
}
