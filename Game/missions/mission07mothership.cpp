// Mission 7's enemy mothership: the machine "P2Mothership".  It takes its
// swarmers aboard and leaves, comes back when called, hides during the
// cinematic, then flies its route while it sends out its fuel-pod and
// swarmer teams in waves, defends itself, dodges by hyperspace when hurt,
// and at last recalls its teams and escapes.  When its last ship is gone
// every computer team rams the player's mothership.
#include "missions/mission07.h"
#include "missions/missions.h"
#include "script/qiv.h"
#include "script/qivattrib.h"
#include "script/qivgame.h"
#include "script/qivpresent.h"
#include "script/qivquery.h"
#include "script/qivteam.h"
#include "script/qivvars.h"

namespace {

// Two layers steer the ship. mothershipWatch follows the route, the health and the loss of the
// team whatever state is active, while the states handle waiting, arrival, waves, defence and
// dodging, with "MidBattle" as the hub they return to. WaveNum is shared by both: it starts at 0,
// becomes 1 with the first attack, names the next wave to send, and at 6 all the numbered waves
// are spent. DodgingOrOuttaHere keeps the health check from interrupting a dodge or an escape, and
// the Moving variables remember the leg to resume afterwards.
constexpr float WAYPOINT_REACHED = 2000.0f;
constexpr int32_t DODGE_HEALTH = 45;
// Must stay one above the number of rows in waves: WaveNum 1 to 5 picks a row, and 6 means none is
// left. lastWave is sent by endBattleInit without regard to this number.
constexpr int32_t LAST_WAVE = 6;
constexpr int32_t ORDER_ATTACK = 2;
constexpr int32_t ARMED = 3;

bool isSet(const char* name)
{
    return qivVarRead(name) != 0;
}

SelectionBuffer* ownShips()
{
    return qivTeamShipsByName("P2Mothership");
}

bool nearPoint(const char* point, float distance)
{
    return qivTeamNearPoint(qivPointByName(point), distance) != 0;
}

void order(const char* team, const char* message)
{
    qivMessageToTeam(qivTeamByName(team), message);
}

void enterMidBattle();
void enterNull();
void enterGetOuttaHere();
void enterHyperDodge();

// --- the waves -------------------------------------------------------------

// The teams of each wave, by the wave's number (1 to 5).
struct Wave {
    // Unused places are null and skipped by sendWave.
    const char* teams[3];
};
// Indexed by the wave's number less one: wave 2 is waves[1], whose teams are FuelPod1WAVE2,
// Swarmer1WAVE2A and Swarmer1WAVE2B.
const Wave waves[] = {
    {{"FuelPod1WAVE1", "Swarmer1WAVE1", nullptr}}, {{"FuelPod1WAVE2", "Swarmer1WAVE2A", "Swarmer1WAVE2B"}},
    {{"FuelPod2WAVE1", "Swarmer2WAVE1", nullptr}}, {{"FuelPod2WAVE2", "Swarmer2WAVE2A", "Swarmer2WAVE2B"}},
    {{"FuelPod3WAVE1", "Swarmer3WAVE1", nullptr}},
};
const Wave lastWave = {{"FuelPod3WAVE2", "Swarmer3WAVE2A", "Swarmer3WAVE2B"}};

void sendWave(const Wave& wave, const char* message)
{
    for (const char* team : wave.teams) {
        // waveMessage may find no order and return null; the teams of that wave then hear nothing.
        if (team != nullptr && message != nullptr) {
            order(team, message);
        }
    }
}

// The wave's order: the first kind set, in the row's order.
const char* waveMessage(int32_t wave)
{
    struct Kind {
        const char* variable;
        const char* message;
    };
    // The order of rows decides when several kinds are set. With ResSwarmers and ResDefSwarmers
    // both set, wave 1 gets "ResourceSwarm", but wave 3 gets "ResourceDefenderSwarm".
    static const Kind firstWave[] = {{"ResSwarmers", "ResourceSwarm"},
                                     {"ResDefSwarmers", "ResourceDefenderSwarm"},
                                     {"MoSwarmers", "MothershipSwarm"}};
    static const Kind laterWaves[] = {{"MoSwarmers", "MothershipSwarm"},
                                      {"ResDefSwarmers", "ResourceDefenderSwarm"},
                                      {"ResSwarmers", "ResourceSwarm"}};
    // Wave 2 goes for the resources whatever kind is set.
    if (wave == 2) {
        return "ResourceSwarm";
    }
    for (const Kind& kind : wave == 1 ? firstWave : laterWaves) {
        if (isSet(kind.variable)) {
            return kind.message;
        }
    }
    if (wave == 1) {
        qivShowMessage("No One To Send To");
    }
    return nullptr;
}

void secondAttackInit()
{
    missionScopeState();
    const int32_t wave = qivVarRead("WaveNum");
    // Guards the index into waves. At 0 or 6 nothing is sent, yet the timer below still runs, so
    // the state ends in the usual way.
    if (wave >= 1 && wave < LAST_WAVE) {
        sendWave(waves[wave - 1], waveMessage(wave));
        // Counted up even if waveMessage gave no order, so a wave that was not told anything is
        // used up all the same.
        qivVarIncrement("WaveNum");
    }
    qivTimerAddAndRun("AttackTimer", qivRandomRange(50, 90));
}

void attackTimerWatch()
{
    missionScopeState();
    if (qivTimerDoneRemove("AttackTimer")) {
        enterMidBattle();
    }
}

// Attacked: counter-attack the capital ships among the attackers, and call
// the current wave to defend; the first wave is called without using it up.
void defendSelfInit()
{
    missionScopeState();
    SelectionBuffer* attacking = qivSelectionByName("Attacking");
    SelectionBuffer* capital = qivSelectionByName("Capital");
    qivAttackersOfCurrentTeam(attacking);
    if (qivSelectCapital(capital, attacking) != 0) {
        // Tells defendSelfWatch to keep the attack going. With no capital ship among the attackers
        // it is not set here, and the mothership flies on.
        qivVarDefineWith("CounterAttack", 1);
        qivTeamAttack(capital);
    }
    const int32_t wave = qivVarRead("WaveNum");
    if (wave >= 1 && wave < LAST_WAVE) {
        sendWave(waves[wave - 1], "DefendMothership");
        // Defence uses up waves too: at WaveNum 3 the teams FuelPod2WAVE1 and Swarmer2WAVE1 are
        // called and the number becomes 4. At 1 it stays, so the first wave can still be sent out
        // to attack.
        if (wave > 1) {
            qivVarIncrement("WaveNum");
        }
    }
    qivTimerAddAndRun("DefenseTimer", qivRandomRange(40, 100));
}

void defendSelfWatch()
{
    missionScopeState();
    SelectionBuffer* attacking = qivSelectionByName("Attacking");
    if (qivTimerDoneRemove("DefenseTimer")) {
        if (qivAttackersOfCurrentTeam(attacking) != 0) {
            qivSwarmSetTargets(attacking);
        }
        // After a counter-attack the ship may have no move order left; midBattleWatch notices that
        // and has the current leg flown again.
        enterMidBattle();
    } else if (isSet("CounterAttack") && qivShipsOrderKind(ownShips()) != ORDER_ATTACK) {
        // Reached when the attack order is no longer in force. Another capital ship among the
        // present attackers becomes the target; if there is none, CounterAttack is dropped and
        // this search stops.
        SelectionBuffer* capital = qivSelectionByName("Capital");
        if (qivAttackersOfCurrentTeam(attacking) != 0 && qivSelectCapital(capital, attacking) != 0) {
            qivTeamAttack(capital);
        } else {
            qivVarRemove("CounterAttack");
        }
    }
}

void endBattleInit()
{
    missionScopeState();
    sendWave(lastWave, "MothershipSwarm");
    qivTimerAddAndRun("AttackTimer", qivRandomRange(30, 60));
    // One of two conditions for leaving; the other is WaveNum 6. The last wave does not raise
    // WaveNum, so with numbered waves left the battle goes back to "MidBattle" to spend them.
    qivVarDefineWith("FinalAssaultGone", 1);
}

// After the last wave with every wave gone the mothership stays here.
void endBattleWatch()
{
    missionScopeState();
    if (qivVarRead("WaveNum") < LAST_WAVE && qivTimerDoneRemove("AttackTimer")) {
        enterMidBattle();
    }
}

void endBattleDelayInit()
{
    missionScopeState();
    qivTimerAddAndRun("AttackTimer", qivRandomRange(5, 20));
}

void endBattleDelayWatch()
{
    missionScopeState();
    if (qivTimerDoneRemove("AttackTimer")) {
        qivEnterState("EndBattle", endBattleInit, endBattleWatch);
    }
}

// --- the battle ------------------------------------------------------------

void goToCurrentLeg();

void reissueMoveInit()
{
    missionScopeState();
    // Restores the move from the Moving variables, or the attack on the player's mothership once
    // the route is flown. The state needs no watch because it returns to "MidBattle" at once.
    goToCurrentLeg();
    enterMidBattle();
}

void midBattleInit()
{
    missionScopeState();
    qivVarDefine("NumSwarmers");
    qivVarDefine("NumPods");
    qivTimerAddAndRun("DownTime", qivRandomRange(80, 100));
}

void enterSecondAttack(const char* kind)
{
    // Set before the state is entered, since secondAttackInit already reads it through
    // waveMessage.
    qivVarDefineWith(kind, 1);
    qivEnterState("SecondAttack", secondAttackInit, attackTimerWatch);
}

// At the end of a down time: a wave for the swarms in trouble, or when the
// computer is short of pods or swarmers; else perhaps one for the swarms
// around the player's mothership.
void midBattleWaveChoice()
{
    if (qivTeamGotMessage("ResSwarmersInTrouble") != 0) {
        enterSecondAttack("ResSwarmers");
        return;
    }
    if (qivTeamGotMessage("ResDefSwarmersInTrouble") != 0) {
        enterSecondAttack("ResDefSwarmers");
        return;
    }
    qivVarDefineWith("NumSwarmers", qivFindOwnShipsOfType(qivSelectionByName("Swarmers"), "P2Swarmer"));
    qivVarDefineWith("NumPods", qivFindOwnShipsOfType(qivSelectionByName("Pods"), "P2FuelPod"));
    // Either shortage is enough: 2 pods with 10 swarmers pass, but 1 pod or 9 swarmers call for a
    // wave.
    if (qivVarRead("NumPods") < 2 || qivVarRead("NumSwarmers") < 10) {
        enterSecondAttack("ResSwarmers");
        return;
    }
    const int32_t wave = qivVarRead("WaveNum");
    // If this fails too, no state is entered. DownTime stays ended, so the choice is made again on
    // the following steps until something calls for a wave.
    if (wave != 2 && wave != 4 && qivTeamGotMessage("MoSwarmersInTrouble") != 0) {
        enterSecondAttack("MoSwarmers");
    }
}

void midBattleWatch()
{
    missionScopeState();
    // Comes first, so the player's readiness to jump outranks defence and movement. The flag makes
    // the final assault start once.
    if (missionOnce(30, [] { return qivTeamGotMessage("PlayerPoweredUp") != 0; })) {
        qivEnterState("EndBattleDelay", endBattleDelayInit, endBattleDelayWatch);
        return;
    }
    // The limit is drawn anew at each test made under attack. With 3 or fewer ships in the
    // selection the mothership calls for defence, with 8 or more it does not, and in between
    // chance decides.
    if (qivAttackersOfCurrentTeam(qivSelectionByName("Attacking")) != 0 &&
        qivSelectionCount(qivSelectionByName("DefendMothership")) < qivRandomRange(4, 8)) {
        qivEnterState("DefendSelf", defendSelfInit, defendSelfWatch);
        return;
    }
    // No ship moving means that the order was lost or carried out, for instance after a
    // counter-attack.
    if (qivSelectMoving(qivSelectionByName("Move"), ownShips()) == 0) {
        qivEnterState("ReissueMove", reissueMoveInit, nullptr);
        return;
    }
    // With no fuel pod left the down time is cut short after 8 s.
    if (qivTimerDoneRemove("PodTest")) {
        qivTimerSetSeconds("DownTime", 0);
    }
    // The test of PodTest's seconds keeps a count that is already running from being started over
    // on each step.
    if (qivTimerDone("DownTime") == 0 && qivFindOwnShipsOfType(qivSelectionByName("Pods"), "P2FuelPod") == 0 &&
        qivTimerSecondsLeft("PodTest") == 0) {
        qivTimerAddAndRun("PodTest", 8);
    }
    // DownTime is tested here without being removed, because the pod check above reads it in the
    // same step and midBattleWaveChoice may need several tries.
    if (qivTimerDone("DownTime") == 0) {
        return;
    }
    midBattleWaveChoice();
}

void enterMidBattle()
{
    qivEnterState("MidBattle", midBattleInit, midBattleWatch);
}

// --- arrival and the first attack -----------------------------------------

void initialAttackInit()
{
    missionScopeState();
    // Raises WaveNum from 0 to 1. Until then neither secondAttackInit nor defendSelfInit would
    // find a wave to send.
    qivVarIncrement("WaveNum");
    mission07StartOn("NISTeam1", mission07MothershipSwarm);
    SelectionBuffer* test = qivSelectionByName("Test");
    qivFindEnemyShipsOfType(test, "ResourceCollector");
    qivEnemiesNearSelection(test, 6000.0f);
    // Few armed ships near the player's collectors: go for the collectors.
    if (qivSelectSpecialKind(qivSelectionByName("Armed"), test, ARMED) < 6) {
        // Both jobs get done, the branch only sets the order. With 5 armed ships NISTeam2 goes for
        // the collectors now and NISTeam3 for their defenders 50 to 70 s later; with 6 it is the
        // other way round.
        mission07StartOn("NISTeam2", mission07ResourcerSwarm);
        qivTimerAddAndRun("ResourceDefenderSwarm", qivRandomRange(50, 70));
    } else {
        mission07StartOn("NISTeam2", mission07ResourceDefenderSwarm);
        qivTimerAddAndRun("ResourcerSwarm", qivRandomRange(50, 70));
    }
}

void initialAttackWatch()
{
    missionScopeState();
    // initialAttackInit arms just one of the two timers, and its name says which job is left for
    // NISTeam3. Waves and self-defence begin after this, in "MidBattle".
    if (qivTimerDoneRemove("ResourcerSwarm")) {
        mission07StartOn("NISTeam3", mission07ResourcerSwarm);
        enterMidBattle();
    } else if (qivTimerDoneRemove("ResourceDefenderSwarm")) {
        mission07StartOn("NISTeam3", mission07ResourceDefenderSwarm);
        enterMidBattle();
    }
}

void reappearInit()
{
    missionScopeState();
    qivTeamHyperspaceIn(qivPointByName("MothershipIn"));
}

void reappearWatch()
{
    missionScopeState();
    // Having arrived, the ship heads for the player's mothership until the cinematic halts it.
    if (missionOnce(28, [] { return nearPoint("MothershipIn", WAYPOINT_REACHED); })) {
        qivTeamAttackPlayerMothership();
    }
    if (missionOnce(29, [] { return isSet("G_PlayingNIS"); })) {
        qivTeamHalt();
        qivShipsHide(ownShips());
    }
    if (isSet("G_Nis5Complete")) {
        qivShipsUnhide(ownShips());
        qivTeamGoToPoint(qivPointByName("Vol2"));
        // Records the first leg before the battle starts, because the dodge and the reissued move
        // both read it back.
        qivVarDefineWith("MovingToVol2", 1);
        qivEnterState("InitialAttack", initialAttackInit, initialAttackWatch);
    }
}

void waitInit()
{
    missionScopeState();
    qivTimerAddAndRun("WaitForDocking", 2);
}

void waitWatch()
{
    missionScopeState();
    if (qivTimerDoneRemove("WaitForDocking")) {
        qivTeamHyperspaceOut();
    }
    // Tested apart from the docking timer, so the call is not held up by it.
    if (qivTeamGotMessage("MothershipComeOnIn") != 0) {
        qivEnterState("Reappear", reappearInit, reappearWatch);
    }
}

// --- the route, the dodge and the escape -----------------------------------

// The waypoint of the leg being flown.
const char* currentLeg(const char* none)
{
    if (isSet("MovingToVol2")) {
        return "Vol2";
    }
    if (isSet("MovingToVol1")) {
        return "Vol1";
    }
    if (isSet("MovingToVol3")) {
        return "Vol3";
    }
    return none;
}

void goToCurrentLeg()
{
    const char* leg = currentLeg(nullptr);
    if (leg != nullptr) {
        qivTeamGoToPoint(qivPointByName(leg));
    } else if (isSet("AttackingMothership")) {
        qivTeamAttackPlayerMothership();
    }
}

void hypeDodgeInInit()
{
    missionScopeState();
    // Must be done before DodgingOrOuttaHere is removed: with health still at 45 or less,
    // watchRoute would send the ship into another dodge at once.
    qivTeamSetHealthPercent(100);
    // "Vol2" stands in when no leg is set, so a point's name is passed in either case.
    qivTeamHyperspaceIn(qivPointByName(currentLeg("Vol2")));
}

void hypeDodgeInWatch()
{
    missionScopeState();
    if (qivTeamNearPoint(qivCurrentTeamCentre(), 10000.0f) != 0) {
        qivVarRemove("DodgingOrOuttaHere");
        enterMidBattle();
    }
}

void hyperDodgeInit()
{
    missionScopeState();
    // mothershipWatch goes on checking the health during the dodge. Without this variable it would
    // enter "HyperDodge" again on each step and the 15 s would not run out.
    qivVarDefineWith("DodgingOrOuttaHere", 1);
    qivTeamHyperspaceOut();
    qivTimerAddAndRun("HyperspaceTimer", 15);
}

void hyperDodgeWatch()
{
    missionScopeState();
    if (qivTimerDoneRemove("HyperspaceTimer")) {
        qivEnterState("HypeDodgeIn", hypeDodgeInInit, hypeDodgeInWatch);
    }
}

void enterHyperDodge()
{
    qivEnterState("HyperDodge", hyperDodgeInit, hyperDodgeWatch);
}

void getOuttaHereInit()
{
    missionScopeState();
    // Not removed again after this, so a damaged ship neither dodges nor restarts the escape and
    // its 50 s.
    qivVarDefineWith("DodgingOrOuttaHere", 1);
    qivMessageToAll("DockNow");
    qivTimerAddAndRun("BootIt", 50);
}

// Kept alive while the swarmers come home, for at most 50 s.
void getOuttaHereWatch()
{
    missionScopeState();
    if (qivTeamWorstHealth() < 10) {
        // A worst health of 9 is lifted to 15, while 10 is left alone.
        qivTeamSetHealthPercent(15);
    }
    qivVarDefineWith("NumSwarmers", qivFindOwnShipsOfType(qivSelectionByName("Swarmers"), "P2Swarmer"));
    qivVarDefineWith("NumAdv", qivFindOwnShipsOfType(qivSelectionByName("AdvSwarmers"), "P2AdvanceSwarmer"));
    const bool swarmersOut = qivVarRead("NumSwarmers") != 0 || qivVarRead("NumAdv") != 0;
    if (swarmersOut && qivTeamWorstHealth() > 8 && qivTimerDoneRemove("BootIt") == 0) {
        return;
    }
    // Sent before the jump: the story machine answers it by focusing the camera on these ships and
    // starting its escape ending.
    qivMessageToAll("P2MothershipBlowin");
    qivTeamHyperspaceOut();
    enterNull();
}

void enterGetOuttaHere()
{
    qivEnterState("GetOuttaHere", getOuttaHereInit, getOuttaHereWatch);
}

void enterNull()
{
    qivEnterState("NullState", nullptr, nullptr);
}

// The route's waypoints, each reached once, and the leaving; true when the
// watch changed the state.
bool watchRoute()
{
    // Flags 22 to 24 advance the route once per waypoint: Vol2, Vol1, Vol3, then the player's
    // mothership. The variables change together with the order given, so goToCurrentLeg can repeat
    // that order later.
    if (missionOnce(22, [] { return nearPoint("Vol2", WAYPOINT_REACHED); })) {
        qivVarDefineWith("MovingToVol2", 0);
        qivVarDefineWith("MovingToVol1", 1);
        qivTeamGoToPoint(qivPointByName("Vol1"));
    }
    if (missionOnce(23, [] { return nearPoint("Vol1", WAYPOINT_REACHED); })) {
        qivVarDefineWith("MovingToVol1", 0);
        qivVarDefineWith("MovingToVol3", 1);
        qivTeamGoToPoint(qivPointByName("Vol3"));
    }
    if (missionOnce(24, [] { return nearPoint("Vol3", WAYPOINT_REACHED); })) {
        qivVarDefineWith("MovingToVol3", 0);
        qivVarDefineWith("AttackingMothership", 1);
        qivTeamAttackPlayerMothership();
    }
    // Both are needed because the last wave can leave while numbered waves remain. The ship then
    // stays another 60 to 90 s before it departs.
    if (missionOnce(25, [] { return qivVarRead("WaveNum") == LAST_WAVE && isSet("FinalAssaultGone"); })) {
        qivTimerAddAndRun("ImDryImOuttaHere", qivRandomRange(60, 90));
    }
    if (missionOnce(26, [] { return qivTimerDoneRemove("ImDryImOuttaHere") != 0; })) {
        enterGetOuttaHere();
        return true;
    }
    // At 45 percent or less the ship dodges while the route is unfinished, and escapes for good
    // once it is attacking the player's mothership.
    if (!isSet("DodgingOrOuttaHere") && qivTeamWorstHealth() <= DODGE_HEALTH) {
        if (isSet("AttackingMothership")) {
            enterGetOuttaHere();
        } else {
            enterHyperDodge();
        }
        return true;
    }
    return false;
}

void mothershipInit()
{
    missionScopeTeam(QIV_SCOPE_MACHINE);
    qivVarDefineWith("WaveNum", 0);
    qivEnterState("Wait", waitInit, waitWatch);
}

void mothershipWatch()
{
    missionScopeTeam(QIV_SCOPE_MACHINE);
    // After the loss the route is not watched any more. When watchRoute has changed the state, the
    // step ends here and the ship count waits for the next one.
    if (qivVarRead("G_MothershipDead") == 0 && watchRoute()) {
        return;
    }
    if (missionOnce(27, [] { return qivTeamShipCount() == 0; })) {
        SelectionBuffer* target = qivSelectionByName("YourDeadNow");
        qivFindEnemyShipsOfType(target, "Mothership");
        qivAllTeamsKamikaze(target);
        // A G_ variable like those shared with the story machine; it also ends the route checks
        // above.
        qivVarDefineWith("G_MothershipDead", 1);
        enterNull();
    }
}

// Holds the machine's watch and each state watch passed to qivEnterState in this file; a new one
// belongs here as well.
const AitWatchFn mothershipWatches[] = {
    mothershipWatch, waitWatch,           reappearWatch,  initialAttackWatch, midBattleWatch,   attackTimerWatch,
    defendSelfWatch, endBattleDelayWatch, endBattleWatch, hyperDodgeWatch,    hypeDodgeInWatch, getOuttaHereWatch,
};

} // namespace

const Mission07Machine mission07Mothership = {"P2Mothership", mothershipInit, mothershipWatch};

const AitWatchFn* mission07MothershipWatches(int32_t* count)
{
    *count = int32_t(sizeof mothershipWatches / sizeof mothershipWatches[0]);
    return mothershipWatches;
}
