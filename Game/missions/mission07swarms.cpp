// Mission 7's fuel-pod and swarmer teams.  Each waits out of play for one
// order from the enemy mothership, comes back into play and switches to the
// machine of its order: swarms at the ships around the player's mothership,
// at the resource collectors or at their guards, a defence of the enemy
// mothership, or a feint.  The swarm machines hand their ships to the
// computer player and keep account of their losses.
#include "missions/mission07.h"
#include "missions/missions.h"
#include "script/qiv.h"
#include "script/qivattrib.h"
#include "script/qivgame.h"
#include "script/qivquery.h"
#include "script/qivteam.h"
#include "script/qivvars.h"

namespace {

void tell(const char* team, const char* message)
{
    qivMessageToTeam(qivTeamByName(team), message);
}

// A state without init or watch: from here on only the machine's own watch, if it has one, still
// works for the team.
void enterNull()
{
    qivEnterState("NullState", nullptr, nullptr);
}

// --- waiting for the order -------------------------------------------------

// The orders in the order they are tested; each sets its variable, and the
// first set names the machine the team switches to.
struct Order {
    const char* name;
    const Mission07Machine* machine;
};
// If several variables are set the earlier row wins, so defending the mothership comes before
// every attack. The names serve both as messages and as variables.
const Order orders[] = {
    {"DefendMothership", &mission07DefendMothership}, {"MothershipSwarm", &mission07MothershipSwarm},
    {"ResourceSwarm", &mission07ResourcerSwarm},      {"ResourceDefenderSwarm", &mission07ResourceDefenderSwarm},
    {"IntroAttack", &mission07IntroAttack},
};

// Pods leave by hyperspace to wait, swarmers wait docked in the mothership.
enum : int32_t { POD, SWARM };

template <int32_t K>
void dockInit();
template <int32_t K>
void dockWatch();
template <int32_t K>
void waitToLaunchInit();
template <int32_t K>
void waitToLaunchWatch();
template <int32_t K>
void launchInit();
template <int32_t K>
void launchWatch();
void nullPodWatch();
void dockAgainInit();

void getOrdersInit()
{
    // dockWatch set the variable two states earlier. The return keeps a second variable from
    // starting another machine on the same team; with none set the team stays here, as GetOrders
    // has no watch.
    missionScopeState();
    for (const Order& order : orders) {
        if (qivVarRead(order.name) != 0) {
            mission07StartOnCurrent(*order.machine);
            return;
        }
    }
}

template <int32_t K>
void enterNullWaiting()
{
    qivEnterState("NullState", nullptr, K == POD ? nullPodWatch : nullptr);
}

template <int32_t K>
void dockInit()
{
    missionScopeState();
    if constexpr (K == POD) {
        qivTeamHyperspaceOut();
    } else {
        qivTeamDockInstantly(qivTeamByName("P2Mothership"));
    }
}

template <int32_t K>
void dockWatch()
{
    // Takes the first order in table order whose message has come. It is stored before the state
    // changes, because getOrdersInit goes by the variable and not by the message.
    missionScopeState();
    for (const Order& order : orders) {
        if (qivTeamGotMessage(order.name) != 0) {
            qivVarDefineWith(order.name, 1);
            qivEnterState("WaitToLaunch", waitToLaunchInit<K>, waitToLaunchWatch<K>);
            return;
        }
    }
    // Pods need no test here: preAttackPodWatch listens for "DockNow" in whatever state of the
    // machine they are.
    if constexpr (K == SWARM) {
        if (qivTeamGotMessage("DockNow") != 0) {
            enterNullWaiting<K>();
        }
    }
}

// Five seconds here and ten in Launch: a team reaches GetOrders about 15 s after its order.
template <int32_t K>
void waitToLaunchInit()
{
    missionScopeState();
    qivTimerAddAndRun("WaitToLaunch", 5);
}

template <int32_t K>
void waitToLaunchWatch()
{
    missionScopeState();
    if (qivTimerDoneRemove("WaitToLaunch")) {
        qivEnterState("Launch", launchInit<K>, launchWatch<K>);
    }
}

// A pod comes back near the team whose message it took last.
template <int32_t K>
void launchInit()
{
    missionScopeState();
    if constexpr (K == POD) {
        qivTeamHyperspaceInNear(qivTeamCentre("MsgSender"), 1000);
    } else {
        qivTeamLaunch();
    }
    qivTimerAddAndRun("GiveToAI", 10);
}

template <int32_t K>
void launchWatch()
{
    missionScopeState();
    if constexpr (K == SWARM) {
        // Tested before the timer and left with a return, so a recall that comes just as the ten
        // seconds end still wins and no order is started.
        if (qivTeamGotMessage("DockNow") != 0) {
            qivEnterState("DockAgain", dockAgainInit, nullptr);
            return;
        }
    }
    if (qivTimerDoneRemove("GiveToAI")) {
        qivEnterState("GetOrders", getOrdersInit, nullptr);
    }
}

void dockAgainInit()
{
    missionScopeState();
    qivTeamDockAndStay(qivTeamByName("P2Mothership"));
}

// Parked pods leave with the mothership, every time it says so.
void nullPodWatch()
{
    missionScopeState();
    if (qivTeamShipCount() != 0 && qivTeamGotMessage("P2MothershipBlowin") != 0) {
        qivTeamHyperspaceOut();
    }
}

template <int32_t K>
void preAttackInit()
{
    missionScopeMachine();
    qivEnterState("Dock", dockInit<K>, dockWatch<K>);
}

// As the machine's watch it works beside the state watches, so a pod can be parked from Dock,
// WaitToLaunch or Launch alike.
void preAttackPodWatch()
{
    missionScopeMachine();
    if (qivTeamGotMessage("DockNow") != 0) {
        enterNullWaiting<POD>();
    }
}

// --- the swarms' loss bookkeeping ----------------------------------------

struct Account {
    const char* selection;
    const char* dead;
    const char* last;
    // Key of the once-only test. The keys in this file, 2 to 9, are all different, so that one
    // event does not use up another's single chance.
    int32_t troubleOnce;
    const char* trouble;
    int32_t deadOnce;
    const char* deadMessage;
};

// Indexes into accounts and approaches: the rows of both tables must keep this order.
enum : int32_t { MOTHERSHIP_SWARM, RESOURCER_SWARM, RESOURCE_DEFENDER_SWARM };

const Account accounts[] = {
    {"MothershipSwarm", "DeadMoSwarmers", "LastMoSwarmers", 2, "MoSwarmersInTrouble", 3, "MoSwarmersDead"},
    {"ResourcerSwarm", "DeadResSwarmers", "LastResSwarmers", 4, "ResSwarmersInTrouble", 5, "ResSwarmersDead"},
    {"ResourceDefSwarm", "DeadResDefSwarmers", "LastResDefSwarmers", 6, "ResDefSwarmersInTrouble", 7,
     "ResDefSwarmersDead"},
};

// The selection is shared by every team on the machine: its counts hold
// the other teams' ships too.
template <int32_t A>
void accountOpen()
{
    const Account& account = accounts[A];
    qivVarDefineWith(account.dead, 0);
    // The ships go in before the count is taken, so the opening count includes them. If 6 ships
    // are already in and this team brings 5, "last" starts at 11.
    qivSelectionAdd(qivSelectionByName(account.selection), missionOwnShips());
    qivVarDefineWith(account.last, qivSelectionCount(qivSelectionByName(account.selection)));
}

// Books every drop in the selection's count as losses. With last at 10 and 7 ships left, dead
// rises by 3 and last becomes 7. A count that has grown changes neither, so a team that joins
// later does not upset the sum.
template <int32_t A>
void swarmWatch()
{
    missionScopeMachine();
    const Account& account = accounts[A];
    const int32_t count = qivSelectionCount(qivSelectionByName(account.selection));
    const int32_t last = qivVarRead(account.last);
    if (count < last) {
        qivVarDefineWith(account.dead, qivVarRead(account.dead) + last - count);
        qivVarDefineWith(account.last, count);
    }
    // Trouble means fewer ships left than lost: of 10 ships, 5 dead and 5 left is not yet trouble,
    // 6 dead and 4 left is. The test follows the bookkeeping so that it sees the losses of this
    // pass.
    if (missionOnce(account.troubleOnce, [&] {
            return qivSelectionCount(qivSelectionByName(account.selection)) < qivVarRead(account.dead);
        })) {
        tell("P2Mothership", account.trouble);
        tell("Dummy1", account.trouble);
    }
    // A swarm wiped out at one blow passes the trouble test too, so it sends both kinds of message
    // in one pass, trouble first.
    if (missionOnce(account.deadOnce, [&] { return qivSelectionCount(qivSelectionByName(account.selection)) == 0; })) {
        tell("P2Mothership", account.deadMessage);
    }
}

// --- the swarm machines ----------------------------------------------------

void handOver(const SelectionBuffer* targets)
{
    // The targets are set before the team is given away. NullState does not stop the loss count,
    // as swarmWatch belongs to the machine and not to the state.
    qivSwarmSetTargets(targets);
    qivTeamGiveToComputer();
    enterNull();
}

// The first kind of ship near the player's mothership that it has, the
// dual-field frigates left out, damaged ships first.
void mothershipSwarmInit()
{
    missionScopeMachine();
    // Opened before anything else, because each way out of this init, even the one without
    // targets, leaves swarmWatch reading the account.
    accountOpen<MOTHERSHIP_SWARM>();
    SelectionBuffer* near = qivSelectionByName("Temp");
    SelectionBuffer* targets = qivSelectionByName("Targets");
    // "Temp" first holds the enemy motherships, then the enemies within 10000 of them. The
    // motherships are taken out again so that they cannot become targets.
    qivFindEnemyShipsOfType(near, "Mothership");
    qivEnemiesNearSelection(near, 10000.0f);
    qivSelectType(qivSelectionByName("Moship"), near, "Mothership");
    qivSelectionRemove(near, qivSelectionByName("Moship"));
    // The || stops at the first search that finds anything: with 2 corvettes and 3 resource ships
    // near, only the corvettes are chosen.
    const bool found = qivSelectClass(targets, near, "CLASS_Fighter") != 0 ||
                       qivSelectClass(targets, near, "CLASS_Corvette") != 0 || qivSelectCapital(targets, near) != 0 ||
                       qivSelectClass(targets, near, "CLASS_Resource") != 0 ||
                       qivSelectClass(targets, near, "CLASS_NonCombat") != 0;
    if (!found) {
        qivTeamGiveToComputer();
        enterNull();
        return;
    }
    SelectionBuffer* field = qivSelectionByName("Field");
    if (qivSelectType(field, targets, "DFGFrigate") != 0) {
        qivSelectionRemove(targets, field);
        // If those frigates were all there was, the search goes on with the classes after the
        // capital ships. It can pick from near again, because the frigates were removed from
        // targets only.
        if (qivSelectionCount(targets) == 0 && qivSelectClass(targets, near, "CLASS_Resource") == 0) {
            qivSelectClass(targets, near, "CLASS_NonCombat");
        }
    }
    SelectionBuffer* damaged = qivSelectionByName("Damaged");
    if (qivSelectDamaged(damaged, targets, 50) != 0 || qivSelectDamaged(damaged, targets, 90) != 0) {
        // Cleared first, because just adding the damaged ships would leave the sound ones among
        // the targets.
        qivSelectionClear(targets);
        qivSelectionAdd(targets, damaged);
    }
    handOver(targets);
}

template <int32_t A>
void moveToTargetInit();
template <int32_t A>
void moveToTargetWatch();

template <int32_t A>
void enterMoveToTarget()
{
    qivEnterState("MoveToTarget", moveToTargetInit<A>, moveToTargetWatch<A>);
}

// The collectors, else the controllers, attacked after 40 s.
void resourcerSwarmInit()
{
    missionScopeMachine();
    accountOpen<RESOURCER_SWARM>();
    if (qivFindEnemyShipsOfType(qivSelectionByName("Coll"), "ResourceCollector") != 0) {
        // Set for collectors only: moveToTargetWatch reads it to decide whether to announce the
        // attack, so going for controllers stays unannounced.
        qivVarDefineWith("TakingResourcers", 1);
    } else {
        qivFindEnemyShipsOfType(qivSelectionByName("Coll"), "ResourceController");
    }
    qivTimerAddAndRun("ResSwarm", 40);
    enterMoveToTarget<RESOURCER_SWARM>();
}

// The player's ships around the resource ships, attacked after 20 s.
void resourceDefenderSwarmInit()
{
    missionScopeMachine();
    accountOpen<RESOURCE_DEFENDER_SWARM>();
    SelectionBuffer* controllers = qivSelectionByName("Temp1");
    SelectionBuffer* collectors = qivSelectionByName("Temp2");
    if (qivFindEnemyShipsOfType(controllers, "ResourceController") != 0 ||
        qivFindEnemyShipsOfType(collectors, "ResourceCollector") != 0) {
        SelectionBuffer* resource = qivSelectionByName("Resource");
        SelectionBuffer* defenders = qivSelectionByName("Defenders");
        qivSelectionAdd(resource, controllers);
        qivSelectionAdd(resource, collectors);
        // The search works on the selection it is given, so "Defenders" is loaded with the
        // resource ships as centres and then holds the enemies within 5000 of them.
        qivSelectionAdd(defenders, resource);
        qivEnemiesNearSelection(defenders, 5000.0f);
        qivSelectionRemove(defenders, qivSelectionByName("Temp"));
    }
    qivTimerAddAndRun("ResDefSwarm", 20);
    enterMoveToTarget<RESOURCE_DEFENDER_SWARM>();
}

struct Approach {
    const char* targets;
    const char* timer;
};
// The first row is empty because the mothership swarm hands over at once; the MoveToTarget
// functions must not be used with it.
const Approach approaches[] = {{nullptr, nullptr}, {"Coll", "ResSwarm"}, {"Defenders", "ResDefSwarm"}};

template <int32_t A>
void moveToTargetInit()
{
    missionScopeState();
    qivTeamSwarmMoveTo(qivSelectionByName(approaches[A].targets));
}

template <int32_t A>
void moveToTargetWatch()
{
    missionScopeState();
    // The timer alone ends the approach, however near the swarm has come. Its name must match the
    // one started in the machine's init.
    if (qivTimerDoneRemove(approaches[A].timer)) {
        if (A == RESOURCER_SWARM && qivVarRead("TakingResourcers") != 0) {
            qivMessageToAll("ImTakingTheResourcers");
        }
        qivTeamHalt();
        handOver(qivSelectionByName(approaches[A].targets));
    }
}

void defendMothershipInit()
{
    missionScopeMachine();
    SelectionBuffer* attackers = qivSelectionByName("Attackers");
    // The attackers are listed once, when the machine starts; ships that open fire on the
    // mothership later are not added here.
    qivAttackersOfTeam(qivTeamByName("P2Mothership"), attackers);
    qivSwarmSetTargets(attackers);
    qivSelectionAdd(qivSelectionByName("DefendMothership"), missionOwnShips());
    qivTeamGiveToComputer();
    enterNull();
}

void defendMothershipWatch()
{
    missionScopeMachine();
    if (missionOnce(8, [] { return qivTeamShipCount() == 0; })) {
        enterNull();
    }
}

// --- the feint ---------------------------------------------------------

void getStartedInit();
void getStartedWatch();
void waitForAttackInit();
void waitForAttackWatch();

// The feint turns into a real swarm at the player's mothership.
void turnOnMothership()
{
    // Undoes the mark made in introAttackInit. Each turn of a feint, called or provoked, goes
    // through here, so none reaches the swarm machine still marked.
    qivShipsUnmarkFriendly(missionOwnShips());
    mission07StartOnCurrent(mission07MothershipSwarm);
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
        enterNull();
    }
}

void getStartedInit()
{
    missionScopeState();
    qivTeamAttackPlayerMothership();
}

void getStartedWatch()
{
    missionScopeState();
    // Arrival is tested first: a team already there goes to WaitForAttack even while it is shot
    // at, and that state's watch answers the attack.
    if (qivTeamNearPoint(qivPointByName("StartPointPlayer"), 10000.0f) != 0) {
        qivEnterState("WaitForAttack", waitForAttackInit, waitForAttackWatch);
    } else if (qivTeamGotMessage("Attack") != 0) {
        qivTeamHalt();
        turnOnMothership();
    } else if (qivAttackersOfCurrentTeam(qivSelectionByName("PartyPoopers")) != 0) {
        // The team still flies its attack order here, so it is halted before it turns; in
        // WaitForAttack the init has already done that.
        qivTeamHalt();
        tell("Dummy1", "UnderAttack");
        turnOnMothership();
    }
}

void waitForAttackInit()
{
    missionScopeState();
    tell("Dummy1", "Stopped");
    qivTeamHalt();
}

void waitForAttackWatch()
{
    missionScopeState();
    if (qivTeamGotMessage("Attack") != 0) {
        turnOnMothership();
    } else if (qivAttackersOfCurrentTeam(qivSelectionByName("PartyPoopers")) != 0) {
        // A waiting team that is fired on calls "Attack" to all, so other feints listening for it
        // turn too; one hit on the way tells only "Dummy1".
        qivMessageToAll("Attack");
        tell("Dummy1", "UnderAttack");
        turnOnMothership();
    }
}

// Each watch this file hands to a state or machine is listed, one entry for each template instance
// in use; a new watch belongs here too.
const AitWatchFn swarmWatches[] = {
    preAttackPodWatch,
    dockWatch<POD>,
    dockWatch<SWARM>,
    waitToLaunchWatch<POD>,
    waitToLaunchWatch<SWARM>,
    launchWatch<POD>,
    launchWatch<SWARM>,
    nullPodWatch,
    swarmWatch<MOTHERSHIP_SWARM>,
    swarmWatch<RESOURCER_SWARM>,
    swarmWatch<RESOURCE_DEFENDER_SWARM>,
    moveToTargetWatch<RESOURCER_SWARM>,
    moveToTargetWatch<RESOURCE_DEFENDER_SWARM>,
    defendMothershipWatch,
    introAttackWatch,
    getStartedWatch,
    waitForAttackWatch,
};

} // namespace

const Mission07Machine mission07PreAttackPod = {"PreAttackPod", preAttackInit<POD>, preAttackPodWatch};
// No machine watch: a swarm hears "DockNow" through the state watches of Dock and Launch, but not
// during the five seconds between them.
const Mission07Machine mission07PreAttackSwarm = {"PreAttackSwarm", preAttackInit<SWARM>, nullptr};
const Mission07Machine mission07MothershipSwarm = {"GenericMothershipSwarm", mothershipSwarmInit,
                                                   swarmWatch<MOTHERSHIP_SWARM>};
const Mission07Machine mission07ResourcerSwarm = {"GenericResourcerSwarm", resourcerSwarmInit,
                                                  swarmWatch<RESOURCER_SWARM>};
const Mission07Machine mission07ResourceDefenderSwarm = {"ResourceDefenderSwarm", resourceDefenderSwarmInit,
                                                         swarmWatch<RESOURCE_DEFENDER_SWARM>};
const Mission07Machine mission07DefendMothership = {"DefendMothership", defendMothershipInit, defendMothershipWatch};
const Mission07Machine mission07IntroAttack = {"IntroAttack", introAttackInit, introAttackWatch};

const AitWatchFn* mission07SwarmWatches(int32_t* count)
{
    *count = int32_t(sizeof swarmWatches / sizeof swarmWatches[0]);
    return swarmWatches;
}
