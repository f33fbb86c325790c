// Mission 8's motherships and the teams they carry.  The three motherships
// ("Mothership" on MSTeam1 to MSTeam3) take turns: the one whose number is
// "G_MothershipCount" sends its next wave and passes the turn on.  Mothership
// K's wave w is the swarm, leader and fuel-pod teams numbered K + 3 (w - 1);
// the first wave goes to parley, the other three attack, or defend when the
// mothership itself is attacked or hurt.  After four waves a mothership
// attacks the player's; when the others are lost or hurt it flees to a
// retreat point instead and stands off there.  The swarm teams
// ("PreAttackSwarm") wait docked, the fuel pods ("PreAttackPod") outside the
// map; both launch on their order and ten seconds later switch to the
// machine it names.
#include <cstdio>
#include <initializer_list>

#include "missions/mission08.h"
#include "missions/missions.h"
#include "script/qiv.h"
#include "script/qivattrib.h"
#include "script/qivgame.h"
#include "script/qivquery.h"
#include "script/qivteam.h"
#include "script/qivvars.h"

namespace {

constexpr int32_t WAVES = 4;
// WaveNum is the number of the wave to send next, so 5 means that all four are spent.
constexpr int32_t ALL_WAVES_GONE = WAVES + 1;
constexpr int32_t HURT_PERCENT = 30;
constexpr int32_t FLEEING_LOW_PERCENT = 10;
constexpr int32_t FLEEING_HEALED_PERCENT = 15;
constexpr int32_t FLEEING_SPEED = 450;
constexpr float RETREAT_REACHED = 5000.0f;
constexpr float NEARBY = 10000.0f;
constexpr int32_t POD_ARRIVAL_SPREAD = 1000;

// The number K of the current mothership.
int32_t mothershipNumber()
{
    return missionTeamNumber("MSTeam%d", 3);
}

bool myTurn()
{
    return qivVarRead("G_MothershipCount") == mothershipNumber();
}

// The order to the three teams of the mothership's next wave.
void sendWave(const char* order)
{
    // Mothership 2 at wave 3 gets 2 + 3 * 2 = 8: "Swarmer8Team", "Swarmer8TeamLeader" and
    // "FuelPod8Team". WaveNum must be 1 to 4, which the callers check; wave 5 would give numbers
    // past 12, where no teams are started.
    const int32_t n = mothershipNumber() + 3 * (qivVarRead("WaveNum") - 1);
    const char* const formats[] = {"Swarmer%dTeam", "Swarmer%dTeamLeader", "FuelPod%dTeam"};
    for (const char* format : formats) {
        char name[QIV_NAME_BYTES];
        std::snprintf(name, sizeof name, format, n);
        qivMessageToTeam(qivTeamByName(name), order);
    }
}

bool laterWave()
{
    const int32_t wave = qivVarRead("WaveNum");
    return wave >= 2 && wave <= WAVES;
}

void gotSwarmersWatch();
void turnTakenWatch();
void standoffWatch();
void outtaHereWatch();
void fendOffBaddiesWatch();
void nullWatch();

void enterGotSwarmers()
{
    qivEnterState("GotSwarmers", nullptr, gotSwarmersWatch);
}

void standoffInit()
{
    missionScopeState();
    qivTimerAddAndRun("StandoffDelay", qivRandomRange(10, 20));
    qivVarDefineWith("ImStandingOff", 1);
}

void enterStandoff()
{
    qivEnterState("Standoff", standoffInit, standoffWatch);
}

void outtaHereInit()
{
    missionScopeState();
    qivMessageToTeam(qivTeamByName("Events"), "ImOuttaHere");
    qivTeamSpeedLimit(FLEEING_SPEED);
    qivTeamGoToPoint(qivPointByName("FuckOffToHere"));
}

void attackMothershipInit()
{
    missionScopeState();
    // Counted on entry; the other motherships read it in mothershipWatch when they decide whether
    // to flee.
    qivVarIncrement("G_MothershipsAttacking");
    qivTeamAttackPlayerMothership();
}

// Where a mothership goes after each turn.
void returnToStateInit()
{
    missionScopeState();
    // The order matters: a mothership that fled and reached its retreat has both flags set, and
    // with the second test first it would set out again after each defence. Nothing in this file
    // clears "ImStandingOff".
    if (qivVarRead("ImStandingOff") != 0) {
        enterStandoff();
    } else if (qivVarRead("GettingOutOfHere") != 0) {
        qivEnterState("OuttaHere", outtaHereInit, outtaHereWatch);
    } else if (qivVarRead("WaveNum") == ALL_WAVES_GONE) {
        qivEnterState("AttackMothership", attackMothershipInit, nullptr);
    } else {
        enterGotSwarmers();
    }
}

void enterReturnToState()
{
    qivEnterState("ReturnToState", returnToStateInit, nullptr);
}

const char* const SEND_SWARM[3] = {"SendSwarm1", "SendSwarm2", "SendSwarm3"};
const char* const DEFEND_SELF[3] = {"DefendSelf1", "DefendSelf2", "DefendSelf3"};

void sendSwarmInit()
{
    missionScopeState();
    const int32_t wave = qivVarRead("WaveNum");
    if (wave == 1) {
        sendWave("IntroAttack");
    } else if (laterWave()) {
        sendWave("MothershipSwarm");
    }
}

void defendSelfKInit()
{
    missionScopeState();
    // With WaveNum at 1 no order goes out, yet turnTakenWatch still moves it to 2, so the first
    // wave's teams stay waiting.
    if (laterWave()) {
        sendWave("DefendMothership");
    }
}

// A wave sent or spent on defence: the turn passes and the next wave is due.
void turnTakenWatch()
{
    missionScopeState();
    // Done in the watch, after the init has sent its orders, because sendWave works out the team
    // numbers from the old WaveNum. Leaving the state at once keeps it to one step per wave.
    mission08TurnAdvance();
    qivVarIncrement("WaveNum");
    enterReturnToState();
}

void gotSwarmersWatch()
{
    missionScopeState();
    if (qivTeamGotMessage("WaveAll") != 0) {
        // "WaveAll" is held in a variable until this mothership's turn comes and cleared when its
        // wave goes out. A plain "Wave" is acted on in the pass that finds it and not kept.
        qivVarDefineWith("WaveAll", 1);
    } else if (qivTeamGotMessage("Wave") != 0 || qivVarRead("WaveAll") != 0) {
        if (myTurn()) {
            qivVarDefineWith("WaveAll", 0);
            qivEnterState(SEND_SWARM[mothershipNumber() - 1], sendSwarmInit, turnTakenWatch);
        } else {
            // Even out of turn the team passes through ReturnToState, which sends a mothership
            // with "GettingOutOfHere" set on its way; otherwise it comes back to wait.
            enterReturnToState();
        }
    }
}

void defendSelfInit()
{
    missionScopeState();
    const int32_t k = mothershipNumber();
    qivVarDefineWith("G_MothershipUnderAttack", k);
    qivEnterState(DEFEND_SELF[k - 1], defendSelfKInit, turnTakenWatch);
}

void enterDefendSelf()
{
    qivEnterState("DefendSelf", defendSelfInit, nullptr);
}

void outtaHereWatch()
{
    missionScopeState();
    // Keeps a fleeing mothership going: at 9 percent health it is put back to 15, which is still
    // below HURT_PERCENT.
    if (qivTeamWorstHealth() < FLEEING_LOW_PERCENT) {
        qivTeamSetHealthPercent(FLEEING_HEALED_PERCENT);
    }
    if (qivTeamNearPoint(qivPointByName("FuckOffToHere"), RETREAT_REACHED) != 0) {
        enterStandoff();
    }
}

void fendOffBaddiesInit()
{
    missionScopeState();
    SelectionBuffer* targets = qivSelectionByName("MTargets");
    SelectionBuffer* nearby = qivSelectionByName("Nearby");
    bool found = false;
    // The first type found is the target, heavy cruisers before all others. "Nearby" was filled by
    // standoffWatch and is not refreshed when fendOffBaddiesWatch comes back here, so the choice
    // runs through the same ships until none of these kinds is left.
    for (const char* type : {"HeavyCruiser", "Carrier", "StandardDestroyer", "MissileDestroyer"}) {
        if (qivSelectType(targets, nearby, type) != 0) {
            found = true;
            break;
        }
    }
    // found is tested first so that the frigate search does not touch targets already chosen.
    found = found || qivSelectClass(targets, nearby, "CLASS_Frigate") != 0;
    if (found) {
        qivTeamAttack(targets);
    } else {
        enterStandoff();
    }
}

void enterFendOffBaddies()
{
    qivEnterState("FendOffBaddies", fendOffBaddiesInit, fendOffBaddiesWatch);
}

void standoffWatch()
{
    missionScopeState();
    // An attack is answered with a wave while there are waves left; after that the mothership
    // picks targets itself once its delay is over.
    if (qivAttackersOfCurrentTeam(qivSelectionByName("Poopyheads")) != 0 &&
        qivVarRead("WaveNum") < ALL_WAVES_GONE) {
        enterDefendSelf();
    } else if (qivTimerDone("StandoffDelay") != 0 && qivEnemiesNearTeam(qivSelectionByName("Nearby"), NEARBY) != 0) {
        enterFendOffBaddies();
    }
}

void fendOffBaddiesWatch()
{
    missionScopeState();
    if (qivShipsOrderKind(missionOwnShips()) != 2) {
        enterFendOffBaddies();
    }
}

void nullInit()
{
    missionScopeState();
    qivVarDefineWith("ImDead", 0);
    // The mothership moves from the hurt to the dead, so that the flight test does not count it
    // under both.
    qivVarDecrement("G_MothershipsHurt");
    qivVarIncrement("G_MothershipsDead");
}

// A destroyed mothership passes its turn on.
void nullWatch()
{
    missionScopeState();
    // Tested in every pass, because the turn comes round to the dead number again and the living
    // would wait for it.
    if (myTurn()) {
        mission08TurnAdvance();
    }
}

void mothershipInit()
{
    missionScopeMachine();
    qivVarDefineWith("WaveNum", 1);
    enterGotSwarmers();
}

void mothershipWatch()
{
    missionScopeMachine();
    // Loss is tested first, then attack, damage and flight. Each branch that enters a state
    // returns, so one pass enters no more than one.
    if (missionOnce(17, [] { return qivTeamShipCount() == 0; })) {
        qivVarDefineWith("ImDead", 1);
        qivEnterState("NullState", nullInit, nullWatch);
        return;
    }
    if (qivVarRead("ImDead") != 0) {
        return;
    }
    if (missionOnce(18, [] { return qivAttackersOfCurrentTeam(qivSelectionByName("Poopyheads")) != 0; })) {
        enterDefendSelf();
        return;
    }
    if (missionOnce(19, [] { return qivTeamWorstHealth() < HURT_PERCENT; })) {
        qivVarDefineWith("ImHurt", 1);
        qivVarIncrement("G_MothershipsHurt");
        enterDefendSelf();
        return;
    }
    qivVarDefineWith("DeadOrAttacking", qivVarRead("G_MothershipsAttacking") + qivVarRead("G_MothershipsDead"));
    // Flight is due when two motherships are dead or attacking, when two are hurt, or when one is
    // lost and one hurt while this one is not. If the only hurt ship is this one, the third is
    // still sound and it stays.
    if (missionOnce(20, [] {
            const int32_t lost = qivVarRead("DeadOrAttacking");
            const int32_t hurt = qivVarRead("G_MothershipsHurt");
            return lost == 2 || (qivVarRead("ImHurt") == 0 && lost == 1 && hurt == 1) || hurt == 2;
        })) {
        qivVarDefineWith("GettingOutOfHere", 1);
        // The message to itself makes gotSwarmersWatch leave its state. If it is this mothership's
        // turn a wave goes out first; ReturnToState then starts the flight.
        qivMessageToTeam(qivCurrentTeam, "Wave");
    }
}

// --- the swarm and fuel-pod teams --------------------------------------------------

// The order a waiting team holds, first in test order; M08_ORDERS for none.
// The order taken is remembered in the variable of its name.
int32_t orderTaken()
{
    // Stops at the first message found, so one pass takes one order; getOrdersInit later reads the
    // variable set here.
    for (int32_t order = 0; order < M08_ORDERS; ++order) {
        if (qivTeamGotMessage(mission08OrderNames[order]) != 0) {
            qivVarDefineWith(mission08OrderNames[order], 1);
            return order;
        }
    }
    return M08_ORDERS;
}

void getOrdersInit()
{
    missionScopeState();
    for (int32_t order = 0; order < M08_ORDERS; ++order) {
        if (qivVarRead(mission08OrderNames[order]) != 0) {
            mission08StartOrderMachine(order);
            return;
        }
    }
}

void enterGetOrders()
{
    qivEnterState("GetOrders", getOrdersInit, nullptr);
}

template <bool Pod>
void launchInit();
template <bool Pod>
void launchWatch();

void waitToLaunchInit()
{
    missionScopeState();
    qivTimerAddAndRun("WaitToLaunch", 5);
}

template <bool Pod>
void waitToLaunchWatch()
{
    missionScopeState();
    // A swarm removes the finished timer, a pod leaves it in place.
    if (Pod ? qivTimerDone("WaitToLaunch") != 0 : qivTimerDoneRemove("WaitToLaunch") != 0) {
        qivEnterState("Launch", launchInit<Pod>, launchWatch<Pod>);
    }
}

template <bool Pod>
void enterWaitToLaunch()
{
    qivEnterState("WaitToLaunch", waitToLaunchInit, waitToLaunchWatch<Pod>);
}

// Swarms launch from their mothership's hangar, pods jump in beside the
// mothership that sent the order.
template <bool Pod>
void launchInit()
{
    missionScopeState();
    if constexpr (Pod) {
        qivTeamHyperspaceInNear(qivTeamCentre("MsgSender"), POD_ARRIVAL_SPREAD);
    } else {
        qivTeamLaunch();
    }
    qivTimerAddAndRun("GiveToAI", 10);
}

void dockAgainInit()
{
    missionScopeState();
    qivTeamDockAndStay(qivTeamByName("MsgSender"));
}

template <bool Pod>
void launchWatch()
{
    missionScopeState();
    if constexpr (Pod) {
        if (qivTimerDone("GiveToAI") != 0) {
            enterGetOrders();
        }
    } else {
        // The recall is tested before the timer and wins when both fall in one pass. Pods have no
        // such test, as preAttackPodWatch hears "DockNow" in all states of their machine.
        if (qivTeamGotMessage("DockNow") != 0) {
            qivEnterState("DockAgain", dockAgainInit, nullptr);
        } else if (qivTimerDoneRemove("GiveToAI") != 0) {
            enterGetOrders();
        }
    }
}

void swarmDockInit()
{
    missionScopeState();
    // At the start the turn counter deals out the swarms. mission08Init starts them in runs of 6,
    // 12 and 6, all multiples of 3, so team n docks with mothership (n - 1) % 3 + 1, the one that
    // sendWave calls it from: team 8 goes to 2. After these 24 teams the counter is at 1 again.
    // Another start order would break the match.
    const int32_t turn = qivVarRead("G_MothershipCount");
    qivTeamDockInstantly(qivTeamByName(turn == 1 ? "MSTeam1" : turn == 2 ? "MSTeam2" : "MSTeam3"));
    mission08TurnAdvance();
}

void swarmDockWatch()
{
    missionScopeState();
    if (orderTaken() != M08_ORDERS) {
        enterWaitToLaunch<false>();
    } else if (qivTeamGotMessage("DockNow") != 0) {
        qivEnterState("NullState", nullptr, nullptr);
    }
}

void preAttackSwarmInit()
{
    missionScopeMachine();
    qivEnterState("Dock", swarmDockInit, swarmDockWatch);
}

void podDockInit()
{
    missionScopeState();
    qivTeamHyperspaceOut();
}

void podDockWatch()
{
    missionScopeState();
    if (orderTaken() != M08_ORDERS) {
        enterWaitToLaunch<true>();
    }
}

void podNullWatch()
{
    missionScopeState();
    // The ship count comes first, so an empty team does not even look for the message.
    if (qivSelectionCount(missionOwnShips()) != 0 && qivTeamGotMessage("P2MothershipBlowin") != 0) {
        qivTeamHyperspaceOut();
    }
}

void preAttackPodInit()
{
    missionScopeMachine();
    qivEnterState("Dock", podDockInit, podDockWatch);
}

void preAttackPodWatch()
{
    missionScopeMachine();
    if (qivTeamGotMessage("DockNow") != 0) {
        qivEnterState("NullState", nullptr, podNullWatch);
    }
}

// mission08WatchTable joins this list with the others; each watch used in this file needs its
// entry, template instances one by one.
const AitWatchFn carrierWatches[] = {
    mothershipWatch,        gotSwarmersWatch,         turnTakenWatch,       standoffWatch,
    outtaHereWatch,         fendOffBaddiesWatch,      nullWatch,            swarmDockWatch,
    waitToLaunchWatch<false>, waitToLaunchWatch<true>, launchWatch<false>,  launchWatch<true>,
    podDockWatch,           podNullWatch,             preAttackPodWatch,
};

} // namespace

// Message and variable names at once; their order must match the M08 enum, whose values index
// them.
const char* const mission08OrderNames[M08_ORDERS] = {"DefendMothership", "MothershipSwarm", "ResourceSwarm",
                                                     "ResourceDefenderSwarm", "IntroAttack"};

const Mission08Machine mission08Mothership = {"Mothership", mothershipInit, mothershipWatch};
// No machine watch: the watches of Dock and Launch hear the recall, and WaitToLaunch does not.
const Mission08Machine mission08PreAttackSwarm = {"PreAttackSwarm", preAttackSwarmInit, nullptr};
const Mission08Machine mission08PreAttackPod = {"PreAttackPod", preAttackPodInit, preAttackPodWatch};

const AitWatchFn* mission08CarrierWatches(int32_t* count)
{
    *count = int32_t(sizeof carrierWatches / sizeof carrierWatches[0]);
    return carrierWatches;
}
