// Mission 14's gate waves fighting: each arrived team assesses the player's
// ships in its gate's box and around the gate, attacks them in the order
// that suits its role, patrols when nothing is near, and docks with its
// gate's support frigates to refuel and repair.
#include <initializer_list>

#include "missions/mission14.h"
#include "missions/missions.h"
#include "script/qiv.h"
#include "script/qivquery.h"
#include "script/qivteam.h"
#include "script/qivvars.h"

namespace {

constexpr int32_t BOX_THREAT = 2800;
// IF ONCE flags of the assessments: five for each gate in table order, one
// for each team the assessment is made on behalf of.
constexpr int32_t ASSESS_FLAGS = 23;

// Each role's targets: a ship type first, then classes.
struct TargetOrder {
    Mission14Filter filters[4];
};
const TargetOrder TARGET_ORDERS[6] = {
    {{{true, "SalCapCorvette"}, {false, "CLASS_Fighter"}, {false, "CLASS_Corvette"}, {false, "CLASS_Frigate"}}},
    {{{true, "SalCapCorvette"}, {false, "CLASS_Fighter"}, {false, "CLASS_Frigate"}, {false, "CLASS_Destroyer"}}},
    {{{true, "SalCapCorvette"},
      {false, "CLASS_Frigate"},
      {false, "CLASS_Destroyer"},
      {false, "CLASS_HeavyCruiser"}}},
    {},
    {{{true, "SalCapCorvette"},
      {false, "CLASS_HeavyCruiser"},
      {false, "CLASS_Destroyer"},
      {false, "CLASS_Frigate"}}},
    {{{true, "SalCapCorvette"}, {false, "CLASS_Fighter"}, {false, "CLASS_Corvette"}, {false, "CLASS_Frigate"}}},
};

// The IF ONCE slot of a team the assessment is made for (HC 0 ... MDes 4).
int32_t assessSlot(int32_t role)
{
    return role > MISSION14_SF ? role - 1 : role;
}

void assess(int32_t g, int32_t wave, int32_t behalf)
{
    const Mission14Gate& gate = mission14Gates[g];
    const Mission14Wave& names = gate.waves[wave];
    if (missionOnce(ASSESS_FLAGS + 5 * g + assessSlot(behalf), [] { return true; })) {
        qivVarDefineWith(names.boxAttack, 1);
        qivVarDefineWith(names.nearbyAttack, 1);
    }
    qivSelectionClear(qivSelectionByName(names.boxSelection));
    for (const char* kind : names.classSelections) {
        qivSelectionClear(qivSelectionByName(kind));
    }
    mission14MeasureGate(gate, wave);
    qivVarWrite(names.boxAttack, qivVarRead(names.threat) > BOX_THREAT ? 1 : 0);
    SelectionBuffer* nearby = qivSelectionByName(names.nearbySelection);
    qivSelectionClear(nearby);
    const int32_t found = qivEnemiesInVolume(qivVolumeByName(gate.nearby), nearby);
    qivVarDefineWith(names.nearbyCount, found);
    qivVarWrite(names.nearbyAttack, found >= 1 ? 1 : 0);
}

// Assesses the wave on behalf of the first of its teams that has ships.
void assessFirstAlive(int32_t g, int32_t wave, std::initializer_list<int32_t> roles)
{
    for (int32_t role : roles) {
        if (missionTeamShips(mission14Gates[g].teams[role]) > 0) {
            assess(g, wave, role);
            return;
        }
    }
}

struct Place {
    const Mission14Gate* gate;
    int32_t role;
};

Place ownPlace()
{
    for (const Mission14Gate& gate : mission14Gates) {
        const int32_t role = mission14GateRole(gate);
        if (role >= 0) {
            return {&gate, role};
        }
    }
    return {nullptr, -1};
}

void patrolInit();
void patrolWatch();
void attackBoxInit();
void attackSphereInit();
void attackWatch();
void dockInit();
void decideWatch();

void enterPatrol()
{
    qivEnterState("Patrol", patrolInit, patrolWatch);
}

void enterAttackBox()
{
    qivEnterState("AttackBox", attackBoxInit, attackWatch);
}

void enterAttackSphere()
{
    qivEnterState("AttackSphere", attackSphereInit, attackWatch);
}

// A worn-out team of wave 1 docks with its gate's support frigates while
// they live; true when it went.
bool dockCheck(const Mission14Gate& gate)
{
    const int32_t role = mission14GateRole(gate);
    if (role >= MISSION14_HC && role <= MISSION14_BOMBER && mission14WornOut() &&
        missionTeamShips(gate.teams[MISSION14_SF]) > 0) {
        qivEnterState("Dock", dockInit, mission14DockWatch<mission14GateDecideEnter>);
        return true;
    }
    return false;
}

bool dockChecks()
{
    for (const Mission14Gate& gate : mission14Gates) {
        if (dockCheck(gate)) {
            return true;
        }
    }
    return false;
}

void decideInit()
{
    missionScopeState();
    for (const Mission14Gate& gate : mission14Gates) {
        if (missionIsTeam(gate.teams[MISSION14_SF])) {
            enterPatrol();
            return;
        }
    }
    for (int32_t g = 0; g < MISSION14_GATES; ++g) {
        assessFirstAlive(g, 0, {MISSION14_HC, MISSION14_INT, MISSION14_BOMBER});
        assessFirstAlive(g, 1, {MISSION14_DES, MISSION14_MDES});
        const Mission14Gate& gate = mission14Gates[g];
        const int32_t role = mission14GateRole(gate);
        if (role < 0) {
            continue;
        }
        const Mission14Wave& wave = gate.waves[mission14RoleWave(role)];
        const bool box = qivVarRead(wave.boxAttack) == 1;
        const bool nearby = qivVarRead(wave.nearbyAttack) == 1;
        // Wave 1 minds the gate's surroundings first, wave 2 the box.
        if (mission14RoleWave(role) == 0 ? nearby : !box && nearby) {
            enterAttackSphere();
        } else if (box) {
            enterAttackBox();
        } else {
            enterPatrol();
        }
        return;
    }
}

void decideWatch()
{
    missionScopeState();
    if (missionOwnCount() == 0) {
        mission14NullEnter();
    } else {
        dockChecks();
    }
}

void patrolInit()
{
    missionScopeState();
    const Place place = ownPlace();
    if (place.gate == nullptr) {
        return;
    }
    qivTeamPatrolPath(qivPathByName(place.gate->paths[place.role]));
    if (place.role == MISSION14_SF) {
        mission14NullEnter();
    }
}

bool playerAt(const Mission14Gate& gate, int32_t wave)
{
    const Mission14Wave& names = gate.waves[wave];
    return qivEnemiesInVolume(qivVolumeByName(gate.box), qivSelectionByName(names.boxSelection)) != 0 ||
           qivEnemiesInVolume(qivVolumeByName(gate.nearby), qivSelectionByName(names.nearbySelection)) != 0;
}

// For each gate in turn: back to "Decide" when the team's own test holds
// there, else the gate's dock check.
void leaveOrDock(bool (*leave)(const Mission14Gate& gate, int32_t role))
{
    if (missionOwnCount() == 0) {
        mission14NullEnter();
        return;
    }
    for (const Mission14Gate& gate : mission14Gates) {
        const int32_t role = mission14GateRole(gate);
        if (role >= 0 && leave(gate, role)) {
            mission14GateDecideEnter();
            return;
        }
        if (dockCheck(gate)) {
            return;
        }
    }
}

void patrolWatch()
{
    missionScopeState();
    leaveOrDock([](const Mission14Gate& gate, int32_t role) { return playerAt(gate, mission14RoleWave(role)); });
}

// The first kind of the role's order found in the source, or all of it.
void chooseTargets(const char* source)
{
    const Place place = ownPlace();
    if (place.gate == nullptr || place.role == MISSION14_SF) {
        return;
    }
    const char* target = place.gate->targets[place.role];
    if (!mission14ChooseFirst(target, source, TARGET_ORDERS[place.role].filters)) {
        qivSelectionAdd(qivSelectionByName(target), qivSelectionByName(source));
    }
    SelectionBuffer* targets = qivSelectionByName(target);
    if (qivSelectionCount(targets) > 0) {
        qivTeamHalt();
        qivTeamAttack(targets);
    } else {
        mission14GateDecideEnter();
    }
}

const Mission14Wave* ownWave()
{
    const Place place = ownPlace();
    return place.gate == nullptr ? nullptr : &place.gate->waves[mission14RoleWave(place.role)];
}

void attackBoxInit()
{
    missionScopeState();
    const Mission14Wave* wave = ownWave();
    if (wave != nullptr) {
        qivVarDefineWith(wave->boxCount, missionCount(wave->boxSelection));
        chooseTargets(wave->boxSelection);
    }
}

void attackSphereInit()
{
    missionScopeState();
    const Mission14Wave* wave = ownWave();
    if (wave != nullptr) {
        chooseTargets(wave->nearbySelection);
    }
}

// The attack is over when the targets are gone or the order has changed.
void attackWatch()
{
    missionScopeState();
    leaveOrDock([](const Mission14Gate& gate, int32_t role) {
        return role != MISSION14_SF && (missionCount(gate.targets[role]) == 0 || !mission14Attacking());
    });
}

void dockInit()
{
    missionScopeState();
    const Place place = ownPlace();
    if (place.gate != nullptr && place.role <= MISSION14_BOMBER) {
        qivTeamHalt();
        qivTeamDockAndStay(qivTeamByName(place.gate->teams[MISSION14_SF]));
    }
}

const AitWatchFn fightWatches[] = {decideWatch, patrolWatch, attackWatch, mission14DockWatch<mission14GateDecideEnter>,
                                   mission14LaunchWatch<mission14GateDecideEnter>};

} // namespace

void mission14GateDecideEnter()
{
    qivEnterState("Decide", decideInit, decideWatch);
}

const AitWatchFn* mission14GateFightWatches(int32_t* count)
{
    *count = int32_t(sizeof fightWatches / sizeof fightWatches[0]);
    return fightWatches;
}
