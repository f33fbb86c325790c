// Mission 16's strike craft and the two elite squadrons.  The elite guard's
// carrier watches over the computer's collectors and launches its strike
// teams when a threat large enough comes near; the elite harassment carrier
// flies at the player's mothership, lets its ion frigates break the gravity
// wells first, launches its bombers and corvettes, and once they are back
// sends them to the dust clouds where the player's ships gather.  Every
// launched strike team fights under "StrikeCraftAssault": a pattern by its
// ship types, back to its carrier when its fuel runs low or the pattern
// ends, out again on the carrier's order.
#include <initializer_list>

#include "missions/mission16.h"
#include "missions/missions.h"
#include "orders/cmd.h"
#include "script/qiv.h"
#include "script/qivquery.h"
#include "script/qivteam.h"
#include "script/qivvars.h"

namespace {

// The int32_t limits are compared with what qivPointsDistance returns, while the float ones are
// radii handed to the queries that look for ships or points nearby.
constexpr int32_t CLOSE_TO_MOTHERSHIP = 15000;
constexpr int32_t HARASS_HALT = 20000;
constexpr float HARASS_REACH = 18000.0f;
constexpr float GUARD_REACH = 13000.0f;
constexpr float DUST_CLOUD_REACHED = 5000.0f;

bool coinFlip()
{
    return qivRandomRange(0, 1) != 0;
}

// The formation a team takes on launch, drawn at random.
void randomFormation()
{
    // Each branch tosses a new coin, so the four formations are not equally likely: with a fair
    // coin claw comes up in 1/2 of the launches, wall in 1/4, delta and broad in 1/8 each.
    if (coinFlip()) {
        qivTeamFormClaw();
    } else if (coinFlip()) {
        qivTeamFormWall();
    } else if (coinFlip()) {
        qivTeamFormDelta3D();
    } else {
        qivTeamFormBroad();
    }
}

// Both squadrons read "Launch" in waitWatch. The target list must already be filled when this is
// called, because strikeWatch copies it without a further message. waitForReturnWatch counts two
// answers, one for each squadron launched here.
void sendLaunchToHarassment()
{
    mission16Send("EliteHarrassBombers", "Launch");
    mission16Send("EliteHarrassCorvettes", "Launch");
}

// --- StrikeCraftAssault ------------------------------------------------------------

void moveToTargetWatch();
void prioritizeInit();
void surgicalInit();
void surgicalWatch();
void annihilationInit();
void annihilationWatch();
void antiFighterInit();
void antiFighterWatch();
void fighterStrikeInit();
void fighterStrikeWatch();
void attackGeneralInit();
void attackGeneralWatch();
void dockInit();
void dockWatch();
void waitWatch();
void launchInit();
void launchWatch();

// PrioritizeAttack has no watch because prioritizeInit leaves it at once, whichever branch it
// takes.
void enterPrioritize()
{
    qivEnterState("PrioritizeAttack", prioritizeInit, nullptr);
}

void enterAttackGeneral()
{
    qivEnterState("AttackGeneral", attackGeneralInit, attackGeneralWatch);
}

void enterDock()
{
    qivEnterState("Dock", dockInit, dockWatch);
}

// For a team that leaves a fight. It stays evasive until prioritizeInit makes it aggressive again
// after the next launch.
void dockEvasive()
{
    qivTeamBeEvasive();
    enterDock();
}

// Holds an assault group team on its way until somebody sends "Engage" or it comes within 15000 of
// the mothership.
void moveToTargetWatch()
{
    // Functions of a state open with missionScopeState and those of a whole machine with
    // missionScopeMachine, before they touch any variable or selection. Keep that order in new
    // ones.
    missionScopeState();
    if (qivTeamGotMessage("Engage") != 0) {
        enterPrioritize();
    } else if (qivPointsDistance(qivCurrentTeamCentre(), qivSelectionCentre("Mothership")) < CLOSE_TO_MOTHERSHIP) {
        // With this variable set, enemyList gives "MothershipSurrounding" instead of
        // "AssaultBaddies". The team then messages itself, so the branch above makes the move to
        // PrioritizeAttack on a later pass. An "Engage" from elsewhere leaves the variable alone,
        // and the team keeps its assault list.
        qivVarDefineWith("CloseToMothership", 1);
        qivMessageToTeam(qivCurrentTeam, "Engage");
    }
}

// Picks the attack pattern from the ships the team still has, so it gives a new answer when losses
// or reinforcements have changed the team. The first type found decides: a team with one bomber
// and five heavy corvettes flies a bomber pattern.
void prioritizeInit()
{
    missionScopeState();
    qivTeamBeAggressive();
    const auto holds = [](const char* type) { return qivShipsCountOfType(missionOwnShips(), type) > 0; };
    if (holds("AttackBomber")) {
        // Bombers of the elite harassment make one surgical run and go home; bombers of other
        // teams repeat FighterStrike.
        if (mission16Is("EliteHarrassBombers")) {
            qivEnterState("SurgicalAssault", surgicalInit, surgicalWatch);
        } else {
            qivEnterState("FighterStrike", fighterStrikeInit, fighterStrikeWatch);
        }
    } else if (holds("HeavyCorvette")) {
        qivEnterState("FighterAnnihilation", annihilationInit, annihilationWatch);
    } else if (holds("LightCorvette") || holds("MultigunCorvette")) {
        qivEnterState("AntiFighterSupport", antiFighterInit, antiFighterWatch);
    } else if (holds("HeavyInterceptor")) {
        qivEnterState("FighterStrike", fighterStrikeInit, fighterStrikeWatch);
    } else {
        enterAttackGeneral();
    }
}

// The entries stand in order of preference. In these tables the second field is true just where
// the name is a CLASS_ and not a single ship type.
const Mission16Filter surgicalChain[] = {
    {"SensorArray", false, 0},       {"CloakGenerator", false, 0},  {"ResourceController", false, 0},
    {"IonCannonFrigate", false, 0},  {"StandardFrigate", false, 0}, {"MinelayerCorvette", false, 0},
    {"ResourceCollector", false, 0}, {"Carrier", false, 0},         {"StandardDestroyer", false, 0},
};

// If none of the listed types is among the team's enemies, the whole enemy list is attacked
// instead, and the formation from the launch is kept.
void surgicalInit()
{
    missionScopeState();
    if (mission16EnemyChain(mission16Targets(), surgicalChain) == 0) {
        enterAttackGeneral();
        return;
    }
    if (coinFlip()) {
        qivTeamFormWall();
    } else {
        qivTeamFormDelta3D();
    }
    qivTeamBeAggressive();
    qivTeamAttack(mission16Targets());
}

// One run per launch: when the attack has ended the team docks, without looking for a second
// target.
void surgicalWatch()
{
    missionScopeState();
    if (mission16AttackEnded()) {
        dockEvasive();
    }
}

// Enemies that stand still come first, then those on the move.
const Mission16Filter stationaryChain[] = {
    {"AttackBomber", false, 0, "NotMoving"},
    {"HeavyDefender", false, 0, "NotMoving"},
    {"HeavyInterceptor", false, 0, "NotMoving"},
    {"CLASS_Fighter", true, 0, "NotMoving"},
    {"HeavyDefender", false, 0},
};
// "Moving" and "NotMoving" are selections that annihilationInit must fill before either table is
// used. Heavy defenders are missing here because the last entry of stationaryChain takes them
// whether they move or not.
const Mission16Filter movingChain[] = {
    {"AttackBomber", false, 0, "Moving"}, {"HeavyInterceptor", false, 0, "Moving"},
    {"CLASS_Fighter", true, 0, "Moving"}, {"CLASS_Corvette", true, 0},
    {"CLASS_Resource", true, 0},
};

void enterAnnihilation()
{
    qivEnterState("FighterAnnihilation", annihilationInit, annihilationWatch);
}

// Sets up one target, or one group of targets, and is entered again by annihilationWatch for the
// next. Still ships get a special attack on a single one; moving ships are attacked as a group.
// With neither, the team goes home.
void annihilationInit()
{
    missionScopeState();
    // Drawn only when the count is 0, so re-entering the state for the next target keeps the
    // number still to do.
    if (qivVarRead("NumTargets") == 0) {
        qivVarDefineWith("NumTargets", qivRandomRange(4, 10));
    }
    SelectionBuffer* moving = qivSelectionByName("Moving");
    SelectionBuffer* notMoving = qivSelectionByName("NotMoving");
    // The moving enemies are picked out first, and the still ones are then what remains of the
    // full list once those are removed.
    qivSelectMoving(moving, mission16AssaultEnemy());
    qivSelectionAdd(notMoving, mission16AssaultEnemy());
    qivSelectionRemove(notMoving, moving);
    SelectionBuffer* single = qivSelectionByName("SingleTarget");
    if (mission16EnemyChain(mission16Targets(), stationaryChain) > 0) {
        if (coinFlip()) {
            qivTeamFormBroad();
        } else {
            qivTeamFormWall();
        }
        // Takes the one in the middle of the list. Five targets give index 2 and one gives index
        // 0; as the chain found at least one, half the count stays below the count.
        qivSelectIndex(single, mission16Targets(), qivSelectionCount(mission16Targets()) / 2);
        qivTeamSpecialTarget(single);
    } else if (mission16EnemyChain(mission16Targets(), movingChain) > 0) {
        if (coinFlip()) {
            qivTeamFormDelta3D();
        } else {
            qivTeamFormClaw();
        }
        qivSelectionAdd(single, mission16Targets());
        qivTeamAttack(single);
    } else {
        dockEvasive();
    }
}

// "SingleTarget" running empty means the target is gone. After a moving group was chosen it holds
// the whole group, so all of it must go before the count drops.
void annihilationWatch()
{
    missionScopeState();
    if (qivSelectionCount(qivSelectionByName("SingleTarget")) != 0) {
        return;
    }
    // With a draw of 4, the first three kills leave 3, 2 and 1 and lead to a new target; the
    // fourth leaves 0 and sends the team home. The next sortie then finds 0 and draws again.
    qivVarDecrement("NumTargets");
    if (qivVarRead("NumTargets") != 0) {
        enterAnnihilation();
    } else {
        dockEvasive();
    }
}

// Strike craft come first and large ships last. Frigates have no entry, so a team facing nothing
// else gets the fallback in antiFighterInit.
const Mission16Filter antiFighterChain[] = {
    {"AttackBomber", false, 0},   {"HeavyInterceptor", false, 0}, {"HeavyDefender", false, 0},
    {"CLASS_Fighter", true, 0},   {"CLASS_Corvette", true, 0},    {"CLASS_Resource", true, 0},
    {"CLASS_Destroyer", true, 0}, {"Carrier", false, 0},
};

// With nothing on the list left to hunt, the elite harassment goes home to its carrier, while
// other teams turn on whatever enemies remain.
void antiFighterInit()
{
    missionScopeState();
    if (mission16EnemyChain(mission16Targets(), antiFighterChain) > 0) {
        qivTeamAttack(mission16Targets());
    } else if (mission16InGroup(mission16EliteHarrass)) {
        enterDock();
    } else {
        enterAttackGeneral();
    }
}

// Re-entering the state runs the chain again on the current enemy list, so the team moves from one
// kind of prey to the next.
void antiFighterWatch()
{
    missionScopeState();
    if (mission16AttackEnded()) {
        qivEnterState("AntiFighterSupport", antiFighterInit, antiFighterWatch);
    }
}

const Mission16Filter fighterStrikeRest[] = {
    {"StandardDestroyer", false, 0}, {"SensorArray", false, 0},
    {"ProximitySensor", false, 0},   {"ResourceController", false, 0},
    {"MinelayerCorvette", false, 0}, {"ResourceCollector", false, 0},
    {"Carrier", false, 0},
};

// A type tried only when a draw of 0 or 1 gives 1.
bool onHeads(const char* type)
{
    // The draw comes first, so on a 0 no selection is made and the target list is left as it was.
    return qivRandomRange(0, 1) == 1 && qivSelectType(mission16Targets(), mission16AssaultEnemy(), type) > 0;
}

void fighterStrikeInit()
{
    missionScopeState();
    // The || chain stops at the first type found, so the target list holds that type alone. If
    // heavy defenders are the only enemies and the draw is 0, nothing is found and AttackGeneral
    // takes them on after all.
    const bool found = onHeads("HeavyDefender") ||
                       qivSelectType(mission16Targets(), mission16AssaultEnemy(), "IonCannonFrigate") > 0 ||
                       qivSelectType(mission16Targets(), mission16AssaultEnemy(), "StandardFrigate") > 0 ||
                       onHeads("CloakGenerator") || mission16EnemyChain(mission16Targets(), fighterStrikeRest) > 0;
    if (found) {
        qivTeamAttack(mission16Targets());
    } else {
        enterAttackGeneral();
    }
}

// This pattern has no ending of its own that leads home; the fuel test in strikeWatch breaks the
// loop.
void fighterStrikeWatch()
{
    missionScopeState();
    if (mission16AttackEnded()) {
        qivEnterState("FighterStrike", fighterStrikeInit, fighterStrikeWatch);
    }
}

void attackGeneralInit()
{
    missionScopeState();
    qivTeamAttack(mission16AssaultEnemy());
}

// Goes back through the choice of pattern, since the enemies or the team's own ships may have
// changed during the general attack.
void attackGeneralWatch()
{
    missionScopeState();
    if (mission16AttackEnded()) {
        enterPrioritize();
    }
}

// The harassment teams below half strength take over their reinforcements'
// ships while they dock.
void takeOver(const char* team)
{
    SelectionBuffer* ships = mission16ShipsOf(team);
    qivTeamAddShips(qivCurrentTeam, ships);
    // The ships now belong to the current team. Without the clear they would stay listed under the
    // reinforcement team as well and could be taken over again.
    qivSelectionClear(ships);
}

// Fills up weakened harassment teams first, then picks the dock. A team returns to its own elite
// carrier only while that carrier has ships; teams outside the elite groups, or whose carrier is
// lost, dock wherever they can.
void dockInit()
{
    missionScopeState();
    // The half is rounded down and must be undercut: of 10 ships, 5 left is still enough and 4 is
    // not; of 7, it takes 2.
    if (qivTeamShipCount() < qivTeamOriginalCount() / 2) {
        if (mission16Is("EliteHarrassBombers")) {
            // One reinforcement team is used per docking, so the second is kept for a later
            // return.
            if (mission16HasShips("ABReinforce1")) {
                takeOver("ABReinforce1");
            } else if (mission16HasShips("ABReinforce2")) {
                takeOver("ABReinforce2");
            }
        } else if (mission16Is("EliteHarrassCorvettes") && mission16HasShips("HCReinforce1")) {
            takeOver("HCReinforce1");
        }
    }
    if (mission16HasShips("EliteHarrassCarrier") && mission16InGroup(mission16EliteHarrass)) {
        qivTeamDockAndStay(qivTeamByName("EliteHarrassCarrier"));
    } else if (mission16HasShips("EliteGuardCarrier") && mission16InGroup(mission16EliteGuard)) {
        qivTeamDockAndStay(qivTeamByName("EliteGuardCarrier"));
    } else {
        qivTeamDockAnywhere();
    }
}

void waitInit()
{
    missionScopeState();
    // waitForReturnWatch counts this report. The carrier goes on to patrol once both squadrons
    // have sent "Docked" or "Dead".
    if (mission16InGroup(mission16EliteHarrass)) {
        mission16Send("EliteHarrassCarrier", "Docked");
    }
}

void dockWatch()
{
    missionScopeState();
    if (qivTeamAllDocked() != 0) {
        // Switches the fuel test in strikeWatch on again for the next sortie.
        qivVarRemove("Docking");
        qivEnterState("Wait", waitInit, waitWatch);
    }
}

// A docked team stays here until its carrier sends "Launch"; it never leaves by itself.
void waitWatch()
{
    missionScopeState();
    if (qivTeamGotMessage("Launch") != 0) {
        qivEnterState("Launch", launchInit, launchWatch);
    }
}

void launchInit()
{
    missionScopeState();
    qivTeamLaunch();
}

// Shared by guardLaunchWatch for the first launch and launchWatch for the later ones, so
// sendMinionsWatch gets the same message either way.
void reportLaunched()
{
    mission16Send("EliteGuardCarrier", "EliteGuardLaunched");
}

void launchWatch()
{
    missionScopeState();
    if (qivTeamAllLaunched() != 0) {
        if (mission16InGroup(mission16EliteGuard)) {
            reportLaunched();
        }
        randomFormation();
        enterPrioritize();
    }
}

// The end state of a team without ships. "Dead" counts for the harassment carrier just like
// "Docked", so a destroyed squadron does not keep it waiting.
void strikeNullInit()
{
    missionScopeState();
    qivVarDefineWith("InNullState", 1);
    qivVarRemove("MovingToMothership");
    qivVarRemove("CloseToMothership");
    if (mission16InGroup(mission16EliteHarrass)) {
        mission16Send("EliteHarrassCarrier", "Dead");
    } else if (mission16InGroup(mission16AssaultGroup)) {
        mission16Send("ImperialFlagship", "AssaultDead");
    }
}

// The enemy list has to be filled before a pattern is chosen, since the patterns take their
// targets from it. Assault group teams first travel to the target and leave early; the others
// choose a pattern straight away.
void strikeInit()
{
    missionScopeMachine();
    qivTeamBeAggressive();
    SelectionBuffer* list = mission16AssaultEnemy();
    qivSelectionClear(list);
    if (mission16InGroup(mission16EliteHarrass)) {
        qivSelectionAdd(list, qivSelectionByName("EliteHarrassBaddies"));
    } else if (mission16InGroup(mission16AssaultGroup)) {
        qivSelectionAdd(list, qivSelectionByName("AssaultBaddies"));
        qivEnterState("MoveToTarget", nullptr, moveToTargetWatch);
        return;
    } else if (mission16InGroup(mission16EliteGuard)) {
        qivSelectionAdd(list, qivSelectionByName("EliteGuardBaddies"));
    }
    qivVarDefineWith("LowFuel", qivRandomRange(20, 30));
    enterPrioritize();
}

// The strike team's own enemy list.
const char* enemyList()
{
    // Comes before the group tests, so a team that has reached the mothership fights what
    // surrounds it, whatever its group.
    if (qivVarRead("CloseToMothership") != 0) {
        return "MothershipSurrounding";
    }
    if (mission16InGroup(mission16EliteHarrass)) {
        return "EliteHarrassBaddies";
    }
    if (mission16InGroup(mission16AssaultGroup)) {
        return "AssaultBaddies";
    }
    if (mission16InGroup(mission16BattleGroup2)) {
        return "BG2Baddies";
    }
    if (mission16InGroup(mission16EliteGuard)) {
        return "EliteGuardBaddies";
    }
    return nullptr;
}

// Runs beside whichever state is active. It rebuilds the enemy list from the group's selection on
// every pass, so changes a carrier makes to that selection reach the team in flight. A team with
// no matching group gets an empty list.
void strikeWatch()
{
    missionScopeMachine();
    SelectionBuffer* list = mission16AssaultEnemy();
    qivSelectionClear(list);
    if (const char* name = enemyList()) {
        qivSelectionAdd(list, qivSelectionByName(name));
    }
    // "Docking" keeps this from entering Dock again on every pass while the fuel is still low on
    // the way home. Until it is first set, the test relies on an absent variable reading as 0.
    if (qivVarRead("Docking") == 0 && qivTeamWorstFuel() < qivVarRead("LowFuel")) {
        qivVarDefineWith("Docking", 1);
        // A new limit for the next sortie, so the team does not turn back at the same fuel level
        // each time.
        qivVarDefineWith("LowFuel", qivRandomRange(20, 30));
        enterDock();
        return;
    }
    // The ship count stays at 0 from here on, so without the variable the state would be entered
    // and its message sent again on each pass.
    if (qivVarRead("InNullState") == 0 && qivTeamShipCount() == 0) {
        qivEnterState("NullState", strikeNullInit, nullptr);
    }
}

// --- EliteGuard --------------------------------------------------------------------

void initialDockWatch();
void guardLaunchWatch();

void initialDockInit()
{
    missionScopeState();
    qivTeamDockInstantly(qivTeamByName("EliteGuardCarrier"));
}

void initialDockWatch()
{
    missionScopeState();
    if (qivTeamGotMessage("Launch") != 0) {
        qivEnterState("Launch", launchInit, guardLaunchWatch);
    }
}

// Handles the first launch only. Starting StrikeCraftAssault replaces this machine's part, and
// from then on launches go through launchWatch.
void guardLaunchWatch()
{
    missionScopeState();
    if (qivTeamAllLaunched() != 0) {
        reportLaunched();
        randomFormation();
        mission16StartOnCurrent(mission16StrikeCraftAssault);
    }
}

void eliteGuardInit()
{
    missionScopeMachine();
    mission16DoubleStrength();
    qivEnterState("InitialDock", initialDockInit, initialDockWatch);
}

void eliteGuardWatch()
{
    missionScopeMachine();
    mission16StopWhenGone<19>();
}

// --- EliteGuardCarrier -------------------------------------------------------------

void guardResourcersWatch();
void sendMinionsWatch();

void guardResourcersInit()
{
    missionScopeState();
    SelectionBuffer* resourcers = qivSelectionByName("MyResourcers");
    qivFindOwnShipsOfType(resourcers, "ResourceCollector");
    qivTeamGuardShips(resourcers);
}

// Who threatens the collectors or the carrier, into "EliteGuardBaddies".
bool threatFound(SelectionBuffer* baddies)
{
    // The first query that finds anything ends the search, so attackers of the collectors are
    // looked for before ships that are merely near, and attackers of the carrier come last.
    return qivAttackersOfTeam(qivTeamByName("ImperialResourcers1"), baddies) > 0 ||
           qivAttackersOfTeam(qivTeamByName("ImperialResourcers2"), baddies) > 0 ||
           qivEnemiesNearTeam(baddies, GUARD_REACH) > 0 || qivAttackersOfCurrentTeam(baddies) > 0;
}

// Six fighters, four corvettes or a single capital ship are enough. The classes are not added up:
// five fighters with three corvettes do not count as large.
bool threatLarge(SelectionBuffer* baddies)
{
    SelectionBuffer* test = qivSelectionByName("Test");
    return qivSelectClass(test, baddies, "CLASS_Fighter") > 5 || qivSelectClass(test, baddies, "CLASS_Corvette") > 3 ||
           qivSelectCapital(test, baddies) > 0;
}

void sendMinionsInit()
{
    missionScopeState();
    for (const char* team : {"EliteGuardCarrier", "EliteGuardMGC", "EliteGuardAB"}) {
        mission16Send(team, "Launch");
    }
    qivVarDefineWith("MinionCount", 0);
}

void guardResourcersWatch()
{
    missionScopeState();
    SelectionBuffer* baddies = qivSelectionByName("EliteGuardBaddies");
    if (threatFound(baddies) && threatLarge(baddies)) {
        qivEnterState("SendMinions", sendMinionsInit, sendMinionsWatch);
    }
}

// The carrier does not look for threats in this state. "EliteGuardBaddies" therefore keeps the
// ships that set off the launch until the third report takes the carrier back to GuardResourcers.
void sendMinionsWatch()
{
    missionScopeState();
    if (qivTeamGotMessage("EliteGuardLaunched") == 0) {
        return;
    }
    qivMessageToTeam(qivTeamByName("MsgSender"), "Engage");
    qivVarIncrement("MinionCount");
    if (qivVarRead("MinionCount") == 3) {
        qivVarRemove("MinionCount");
        qivEnterState("GuardResourcers", guardResourcersInit, guardResourcersWatch);
    }
}

// With the carrier gone, its strike teams take on the flagship's rear.
void guardCarrierNullWatch()
{
    missionScopeState();
    // Guard teams copy "EliteGuardBaddies" in strikeWatch on each pass, so adding to it is enough
    // to give them these enemies; no message is needed.
    qivSelectionAdd(qivSelectionByName("EliteGuardBaddies"), qivSelectionByName("RearBaddies"));
}

void guardCarrierInit()
{
    missionScopeMachine();
    qivEnterState("GuardResourcers", guardResourcersInit, guardResourcersWatch);
}

void guardCarrierWatch()
{
    missionScopeMachine();
    // The ship count stays 0 after the loss, so the state must be entered just once and not on
    // every later pass.
    if (missionOnce(20, [] { return qivTeamShipCount() == 0; })) {
        qivEnterState("NullState", nullptr, guardCarrierNullWatch);
    }
}

// --- EliteHarrassCarrier -----------------------------------------------------------

void approachWatch();
void initialAttackWatch();
void waitForReturnWatch();
void patrolWatch();

void approachInit()
{
    missionScopeState();
    qivTeamGoToPoint(qivSelectionCentre("Mothership"));
}

// The carrier stops about 20000 from the mothership and gives the ion frigates up to 30 seconds
// before initialAttackWatch launches the squadrons.
void initialAttackInit()
{
    missionScopeState();
    mission16Send("EliteHarrassIonFrigs", "Engage");
    qivTeamHalt();
    qivTimerAddAndRun("EliteAttack", 30);
}

void approachWatch()
{
    missionScopeState();
    if (qivPointsDistance(qivCurrentTeamCentre(), qivSelectionCentre("Mothership")) < HARASS_HALT) {
        qivEnterState("InitialAttack", initialAttackInit, initialAttackWatch);
    }
}

void enterWaitForReturn()
{
    qivEnterState("WaitForReturn", nullptr, waitForReturnWatch);
}

void initialAttackWatch()
{
    missionScopeState();
    if (qivTeamGotMessage("NoGravWells") != 0 || qivTimerDoneRemove("EliteAttack") != 0) {
        SelectionBuffer* baddies = qivSelectionByName("EliteHarrassBaddies");
        // The mothership goes in first because the search below takes this same list as its centre
        // and looks for enemies within 18000 of it.
        qivSelectionAdd(baddies, qivSelectionByName("Mothership"));
        qivEnemiesNearSelection(baddies, HARASS_REACH);
        sendLaunchToHarassment();
        // When "NoGravWells" came first the timer is still running, so it has to be removed here.
        qivTimerRemove("EliteAttack");
        enterWaitForReturn();
    }
}

void patrolInit()
{
    missionScopeState();
    // A carrier already under way keeps its move order.
    if (qivShipsOrderKind(missionOwnShips()) == ORDER_MOVE) {
        return;
    }
    if (qivSelectionCount(qivSelectionByName("SBDustBaddies")) > 0) {
        qivTeamGoToPoint(qivPointByName("SBPoint"));
    } else if (qivSelectionCount(qivSelectionByName("PortDustBaddies")) > 0) {
        qivTeamGoToPoint(qivPointByName("PortPoint"));
    } else {
        qivTeamPatrolPath(qivPathByName("SBPath"));
    }
}

// Example: the bombers report "Docked" and the count is 1; the corvettes report "Dead" and it is
// 2, so it goes back to 0 and the patrol begins. The reset matters because the same count serves
// the next launch.
void waitForReturnWatch()
{
    missionScopeState();
    if (qivTeamGotMessage("Docked") != 0 || qivTeamGotMessage("Dead") != 0) {
        qivVarIncrement("DockedOrDead");
        if (qivVarRead("DockedOrDead") == 2) {
            qivVarDefineWith("DockedOrDead", 0);
            qivEnterState("Patrol", patrolInit, patrolWatch);
        }
    }
}

// The strike craft sent against the player's ships at a dust cloud the
// carrier has reached.
bool launchAtDustCloud(const char* point, const char* baddies)
{
    SelectionBuffer* cloud = qivSelectionByName(baddies);
    // Both are needed: the carrier within 5000 of the point, and enemies in the cloud.
    if (qivTeamNearPoint(qivPointByName(point), DUST_CLOUD_REACHED) == 0 || qivSelectionCount(cloud) == 0) {
        return false;
    }
    SelectionBuffer* harassed = qivSelectionByName("EliteHarrassBaddies");
    // Drops the targets of the last attack, so the squadrons go for the ships in this cloud alone.
    qivSelectionClear(harassed);
    qivSelectionAdd(harassed, cloud);
    sendLaunchToHarassment();
    enterWaitForReturn();
    return true;
}

void patrolWatch()
{
    missionScopeState();
    // The second cloud is tried only if the first gave no launch; otherwise the squadrons would
    // get a second order and the first target list would be overwritten.
    if (!launchAtDustCloud("SBPoint", "SBDustBaddies")) {
        launchAtDustCloud("PortPoint", "PortDustBaddies");
    }
}

void harassCarrierInit()
{
    missionScopeMachine();
    qivVarDefineWith("DockedOrDead", 0);
    mission16DoubleStrength();
    qivEnterState("Approach", approachInit, approachWatch);
}

void harassCarrierWatch()
{
    missionScopeMachine();
    mission16StopWhenGone<21>();
}

// Holds each watch function of the machines above. A state added with a new watch needs an entry
// here to be handed out with the rest.
const AitWatchFn strikeWatches[] = {
    strikeWatch,        moveToTargetWatch,     surgicalWatch,      annihilationWatch, antiFighterWatch,
    fighterStrikeWatch, attackGeneralWatch,    dockWatch,          waitWatch,         launchWatch,
    eliteGuardWatch,    initialDockWatch,      guardLaunchWatch,   guardCarrierWatch, guardResourcersWatch,
    sendMinionsWatch,   guardCarrierNullWatch, harassCarrierWatch, approachWatch,     initialAttackWatch,
    waitForReturnWatch, patrolWatch,
};

} // namespace

const Mission16Machine mission16StrikeCraftAssault = {"StrikeCraftAssault", strikeInit, strikeWatch};
const Mission16Machine mission16EliteGuardMachine = {"EliteGuard", eliteGuardInit, eliteGuardWatch};
const Mission16Machine mission16EliteGuardCarrier = {"EliteGuardCarrier", guardCarrierInit, guardCarrierWatch};
const Mission16Machine mission16EliteHarrassCarrier = {"EliteHarrassCarrier", harassCarrierInit, harassCarrierWatch};

// Writes the number of entries through count, which must not be null. The table is static, so the
// caller does not free it.
const AitWatchFn* mission16StrikeWatches(int32_t* count)
{
    *count = int32_t(sizeof strikeWatches / sizeof strikeWatches[0]);
    return strikeWatches;
}
