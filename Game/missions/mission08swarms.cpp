// Mission 8's launched swarms: the machines a swarm or fuel-pod team
// switches to ten seconds after its launch.  The first wave flies to the
// player marked friendly to parley ("IntroAttack") and turns into an attack
// swarm when the parley ends or it is attacked.  An attack swarm
// ("GenericMothershipSwarm") picks its targets around the player's
// mothership, the resourcer swarms go for the player's resource ships or
// their guards, and a defence swarm ("DefendMothership") for whoever attacks
// its mothership; each hands the computer player its target list and its
// ships, and the three attack kinds report their losses to the mission.
#include <initializer_list>

#include "missions/mission08.h"
#include "missions/missions.h"
#include "script/qiv.h"
#include "script/qivattrib.h"
#include "script/qivquery.h"
#include "script/qivteam.h"
#include "script/qivvars.h"

namespace {

constexpr float MOTHERSHIP_SURROUNDINGS = 10000.0f;
constexpr float GUARDS_AROUND_RESOURCERS = 5000.0f;
constexpr float PARLEY_DISTANCE = 10000.0f;

// The loss bookkeeping of an attack swarm: the ships of every team that ran
// the machine are gathered in one selection; a team counts what the
// selection lost since it last looked, and reports once when more are lost
// than are left, and once when none are left.
struct LossBook {
    const char* selection;
    const char* lost;
    const char* last;
    const char* troubleMessage;
    const char* deadMessage;
    int32_t troubleFlag;
    int32_t deadFlag;
};

const LossBook mothershipBook = {"MothershipSwarm",    "DeadMoSwarmers",  "LastMoSwarmers", "MoSwarmersInTrouble",
                                 "MoSwarmersDead",     2,                 3};
const LossBook resourcerBook = {"ResourcerSwarm",      "DeadResSwarmers", "LastResSwarmers", "ResSwarmersInTrouble",
                                "ResSwarmersDead",     4,                 5};
const LossBook defenderBook = {"ResourceDefSwarm",   "DeadResDefSwarmers", "LastResDefSwarmers",
                               "ResDefSwarmersInTrouble", "ResDefSwarmersDead", 6, 7};

void lossBookStart(const LossBook& book)
{
    qivVarDefineWith(book.lost, 0);
    qivSelectionAdd(qivSelectionByName(book.selection), missionOwnShips());
    qivVarDefineWith(book.last, qivSelectionCount(qivSelectionByName(book.selection)));
}

void lossBookWatch(const LossBook& book)
{
    const int32_t left = qivSelectionCount(qivSelectionByName(book.selection));
    const int32_t last = qivVarRead(book.last);
    if (left < last) {
        qivVarDefineWith(book.lost, qivVarRead(book.lost) + last - left);
        qivVarDefineWith(book.last, left);
    }
    if (missionOnce(book.troubleFlag, [&] { return left < qivVarRead(book.lost); })) {
        qivMessageToTeam(qivTeamByName("Master"), book.troubleMessage);
        qivMessageToTeam(qivTeamByName("Events"), book.troubleMessage);
    }
    if (missionOnce(book.deadFlag, [&] { return left == 0; })) {
        qivMessageToTeam(qivTeamByName("Master"), book.deadMessage);
    }
}

// The ships handed over: the computer player's swarm logic flies them now.
void handOver()
{
    qivTeamGiveToComputer();
    qivEnterState("NullState", nullptr, nullptr);
}

// The first of the filters of the source's ships that finds any.
bool firstOfClasses(SelectionBuffer* targets, SelectionBuffer* source, std::initializer_list<const char*> classes)
{
    for (const char* shipClass : classes) {
        if (qivSelectClass(targets, source, shipClass) != 0) {
            return true;
        }
    }
    return false;
}

// --- GenericMothershipSwarm ----------------------------------------------------

void mothershipSwarmInit()
{
    missionScopeMachine();
    lossBookStart(mothershipBook);
    SelectionBuffer* around = qivSelectionByName("Temp");
    SelectionBuffer* targets = qivSelectionByName("Targets");
    qivFindEnemyShipsOfType(around, "Mothership");
    qivEnemiesNearSelection(around, MOTHERSHIP_SURROUNDINGS);
    qivSelectType(qivSelectionByName("Moship"), around, "Mothership");
    qivSelectionRemove(around, qivSelectionByName("Moship"));
    const bool found = firstOfClasses(targets, around, {"CLASS_Fighter", "CLASS_Corvette"}) ||
                       qivSelectCapital(targets, around) != 0 ||
                       firstOfClasses(targets, around, {"CLASS_Resource", "CLASS_NonCombat"});
    if (!found) {
        handOver();
        return;
    }
    // Defence field frigates are left alone.
    if (qivSelectType(qivSelectionByName("Field"), targets, "DFGFrigate") != 0) {
        qivSelectionRemove(targets, qivSelectionByName("Field"));
        if (qivSelectionCount(targets) == 0) {
            firstOfClasses(targets, around, {"CLASS_Resource", "CLASS_NonCombat"});
        }
    }
    // The worst damaged first.
    SelectionBuffer* damaged = qivSelectionByName("Damaged");
    if (qivSelectDamaged(damaged, targets, 50) != 0 || qivSelectDamaged(damaged, targets, 90) != 0) {
        qivSelectionClear(targets);
        qivSelectionAdd(targets, damaged);
    }
    qivSwarmSetTargets(targets);
    handOver();
}

void mothershipSwarmWatch()
{
    missionScopeMachine();
    lossBookWatch(mothershipBook);
}

// --- GenericResourcerSwarm -------------------------------------------------------

void resourcerMoveInit()
{
    missionScopeState();
    qivTeamSwarmMoveTo(qivSelectionByName("Coll"));
}

void resourcerMoveWatch()
{
    missionScopeState();
    if (qivTimerDoneRemove("ResSwarm") != 0) {
        if (qivVarRead("TakingResourcers") != 0) {
            qivMessageToAll("ImTakingTheResourcers");
        }
        qivTeamHalt();
        qivSwarmSetTargets(qivSelectionByName("Coll"));
        handOver();
    }
}

void resourcerSwarmInit()
{
    missionScopeMachine();
    lossBookStart(resourcerBook);
    if (qivFindEnemyShipsOfType(qivSelectionByName("Coll"), "ResourceCollector") != 0) {
        qivVarDefineWith("TakingResourcers", 1);
    } else {
        qivFindEnemyShipsOfType(qivSelectionByName("Coll"), "ResourceController");
    }
    qivTimerAddAndRun("ResSwarm", 40);
    qivEnterState("MoveToTarget", resourcerMoveInit, resourcerMoveWatch);
}

void resourcerSwarmWatch()
{
    missionScopeMachine();
    lossBookWatch(resourcerBook);
}

// --- ResourceDefenderSwarm -------------------------------------------------------

void defenderMoveInit()
{
    missionScopeState();
    qivTeamSwarmMoveTo(qivSelectionByName("Defenders"));
}

void defenderMoveWatch()
{
    missionScopeState();
    if (qivTimerDoneRemove("ResDefSwarm") != 0) {
        qivTeamHalt();
        qivSwarmSetTargets(qivSelectionByName("Defenders"));
        handOver();
    }
}

// "Resource" and "Defenders" gather over every start; "Temp2" is searched
// only without a controller, and "Temp" is what the last attack swarm saw.
void defenderSwarmInit()
{
    missionScopeMachine();
    lossBookStart(defenderBook);
    if (qivFindEnemyShipsOfType(qivSelectionByName("Temp1"), "ResourceController") != 0 ||
        qivFindEnemyShipsOfType(qivSelectionByName("Temp2"), "ResourceCollector") != 0) {
        qivSelectionAdd(qivSelectionByName("Resource"), qivSelectionByName("Temp1"));
        qivSelectionAdd(qivSelectionByName("Resource"), qivSelectionByName("Temp2"));
        qivSelectionAdd(qivSelectionByName("Defenders"), qivSelectionByName("Resource"));
        qivEnemiesNearSelection(qivSelectionByName("Defenders"), GUARDS_AROUND_RESOURCERS);
        qivSelectionRemove(qivSelectionByName("Defenders"), qivSelectionByName("Temp"));
    }
    qivTimerAddAndRun("ResDefSwarm", 20);
    qivEnterState("MoveToTarget", defenderMoveInit, defenderMoveWatch);
}

void defenderSwarmWatch()
{
    missionScopeMachine();
    lossBookWatch(defenderBook);
}

// --- DefendMothership ----------------------------------------------------------

void defendMothershipInit()
{
    missionScopeMachine();
    const char* const motherships[] = {"MSTeam1", "MSTeam2", "MSTeam3"};
    const int32_t attacked = qivVarRead("G_MothershipUnderAttack");
    if (attacked >= 1 && attacked <= 3) {
        qivAttackersOfTeam(qivTeamByName(motherships[attacked - 1]), qivSelectionByName("Attackers"));
    }
    qivSwarmSetTargets(qivSelectionByName("Attackers"));
    qivSelectionAdd(qivSelectionByName("DefendMothership"), missionOwnShips());
    handOver();
}

void defendMothershipWatch()
{
    missionScopeMachine();
    if (missionOnce(8, [] { return qivTeamShipCount() == 0; })) {
        qivEnterState("NullState", nullptr, nullptr);
    }
}

// --- IntroAttack -----------------------------------------------------------------

void startMothershipSwarm()
{
    qivStartTeamMachine("GenericMothershipSwarm", mothershipSwarmInit, mothershipSwarmWatch, qivCurrentTeam);
}

bool underAttack()
{
    return qivAttackersOfCurrentTeam(qivSelectionByName("PartyPoopers")) != 0;
}

void getStartedInit()
{
    missionScopeState();
    qivTeamAttackPlayerMothership();
}

void waitForAttackInit()
{
    missionScopeState();
    qivMessageToTeam(qivTeamByName("Events"), "Stopped");
    qivTeamHalt();
}

void waitForAttackWatch()
{
    missionScopeState();
    if (qivTeamGotMessage("Attack") != 0) {
        qivShipsUnmarkFriendly(missionOwnShips());
        startMothershipSwarm();
    }
    if (underAttack()) {
        qivShipsUnmarkFriendly(missionOwnShips());
        qivMessageToAll("Attack");
        qivMessageToTeam(qivTeamByName("Events"), "UnderAttack");
        startMothershipSwarm();
    }
}

// The swarm flies at the player's mothership until it is near the fleet's
// start, where it halts to parley.
void getStartedWatch()
{
    missionScopeState();
    if (qivTeamNearPoint(qivPointByName("StartPointPlayer"), PARLEY_DISTANCE) != 0) {
        qivEnterState("WaitForAttack", waitForAttackInit, waitForAttackWatch);
        return;
    }
    if (qivTeamGotMessage("Attack") != 0) {
        qivTeamHalt();
        qivShipsUnmarkFriendly(missionOwnShips());
        startMothershipSwarm();
    }
    if (underAttack()) {
        qivTeamHalt();
        qivShipsUnmarkFriendly(missionOwnShips());
        qivMessageToTeam(qivTeamByName("Events"), "UnderAttack");
        startMothershipSwarm();
    }
}

void introAttackInit()
{
    missionScopeMachine();
    qivShipsMarkFriendly(missionOwnShips());
    qivEnterState("GetStarted", getStartedInit, getStartedWatch);
}

void introAttackWatch()
{
    missionScopeMachine();
    if (missionOnce(9, [] { return qivTeamShipCount() == 0; })) {
        qivEnterState("NullState", nullptr, nullptr);
    }
}

const Mission08Machine orderMachines[M08_ORDERS] = {
    {"DefendMothership", defendMothershipInit, defendMothershipWatch},
    {"GenericMothershipSwarm", mothershipSwarmInit, mothershipSwarmWatch},
    {"GenericResourcerSwarm", resourcerSwarmInit, resourcerSwarmWatch},
    {"ResourceDefenderSwarm", defenderSwarmInit, defenderSwarmWatch},
    {"IntroAttack", introAttackInit, introAttackWatch},
};

const AitWatchFn swarmWatches[] = {
    mothershipSwarmWatch, resourcerSwarmWatch, resourcerMoveWatch, defenderSwarmWatch, defenderMoveWatch,
    defendMothershipWatch, introAttackWatch, getStartedWatch, waitForAttackWatch,
};

} // namespace

void mission08StartOrderMachine(int32_t order)
{
    if (order >= 0 && order < M08_ORDERS) {
        const Mission08Machine& machine = orderMachines[order];
        qivStartTeamMachine(machine.name, machine.init, machine.watch, qivCurrentTeam);
    }
}

const AitWatchFn* mission08SwarmWatches(int32_t* count)
{
    *count = int32_t(sizeof swarmWatches / sizeof swarmWatches[0]);
    return swarmWatches;
}
