// Mission 5's interceptor wings: the machine "Interceptors" on the two wings.
// They wait docked in the carrier, patrol once the enemy is found, attack
// what comes near or into the enemy's zones, refuel, raid the player's
// collectors in the second act, are reinforced after losses, and in the
// third act guard the capital ships and then attack around the mothership.
#include <initializer_list>

#include "missions/mission05.h"
#include "missions/missions.h"
#include "script/qiv.h"
#include "script/qivpresent.h"
#include "script/qivquery.h"
#include "script/qivteam.h"
#include "script/qivtut.h"
#include "script/qivvars.h"

namespace {

constexpr float NEARBY = 10000.0f;
// Compared with the mean fuel of the whole team, so single ships may be lower before the wing
// turns back.
constexpr int32_t LOW_FUEL = 20;
constexpr int32_t ORDER_ATTACK = 2;
constexpr int32_t RAID_SECONDS = 600;
constexpr int32_t RAID_LOSSES = 10;
constexpr int32_t REQUEST_DELAY = 30;

void enterPatrol();
void enterAttackNearby();
void enterAttackCarrierVol();
void enterAttackFrigateVol();
void enterGuardCollector();
void enterDock();
void enterAct3Guard();
void enterAct3AttackWorld();

bool isOne(const char* variable)
{
    return qivVarRead(variable) == 1;
}

// Looks both wings up by name, so either machine gets the same answer. One wing that is docking or
// patrolling is enough to make it false, which also ends the other wing's attack through
// attackOver.
bool bothWingsAttacking()
{
    return qivShipsOrderKind(qivTeamShipsByName("Interceptors1")) == ORDER_ATTACK &&
           qivShipsOrderKind(qivTeamShipsByName("Interceptors2")) == ORDER_ATTACK;
}

// Once dockInit has found no host this stays false. Otherwise a wing low on fuel would swing
// between Patrol and the docking state without end.
bool needsFuel()
{
    return qivTeamMeanFuel() < LOW_FUEL && qivVarRead("G_NobodyLeftToDockWith") == 0;
}

// Both reports come from the collector machine. An attack on healthy collectors, or damage with no
// attacker left, does not draw the wing away.
bool collectorsNeedGuard()
{
    return isOne("G_CollectorIsHurtin") && isOne("G_CollectorUnderAttack");
}

// The selections of one attack: its fighters, corvettes, frigates and the
// whole.
struct AttackZone {
    // The nearby selections are filled by nearbyInit. The carrier and frigate states do not fill
    // theirs, but work with what those selections already hold when the state begins.
    const char* fighters;
    const char* corvettes;
    const char* frigates;
    const char* whole;
};
const AttackZone NEARBY_ZONE = {"NearbyFighters", "NearbyCorvettes", "NearbyFrigates", "InterceptorNearby"};
const AttackZone CARRIER_ZONE = {"CarrierVolFighters", "CarrierVolCorvettes", "CarrierVolFrigates", "CarrierVolTOTAL"};
const AttackZone FRIGATE_ZONE = {"FrigateVolFighters", "FrigateVolCorvettes", "FrigateVolFrigates", "FrigateVolTOTAL"};

// Frigates first in three of four draws, corvettes first otherwise.
void attackPick(const AttackZone& zone)
{
    struct Kind {
        const char* selection;
        const char* flag;
    };
    const Kind frigates = {zone.frigates, "AttackingFrigate"};
    const Kind fighters = {zone.fighters, "AttackingFighter"};
    const Kind corvettes = {zone.corvettes, "AttackingCorvette"};
    // A draw of 749 gives the order frigates, fighters, corvettes; a draw of 750 gives corvettes,
    // frigates, fighters. The draw sets only the order, so a kind with no ships is passed over for
    // the next.
    const bool frigatesFirst = qivRandomRange(1, 1000) < 750;
    const Kind order[3] = {frigatesFirst ? frigates : corvettes, frigatesFirst ? fighters : frigates,
                           frigatesFirst ? corvettes : fighters};
    for (const auto& kind : order) {
        if (missionCount(kind.selection) > 0) {
            qivTeamAttack(qivSelectionByName(kind.selection));
            // Records which kind was chosen, so that attackOver watches that selection. If
            // fighters were picked, the attack goes on even when the frigates are gone.
            qivVarDefineWith(kind.flag, 1);
            return;
        }
    }
    // Catches ships that belong to none of the three classes. If this is empty as well, no order
    // is given and no flag is raised, and attackOver falls back on the wings' orders.
    if (missionCount(zone.whole) > 0) {
        qivTeamAttack(qivSelectionByName(zone.whole));
        qivVarDefineWith("AttackingRemaining", 1);
    }
}

// True when the attack is over: its kind of target is gone, or the wings
// are not both attacking.
bool attackOver(const AttackZone& zone)
{
    const struct {
        const char* flag;
        const char* selection;
    } kinds[] = {{"AttackingFrigate", zone.frigates},
                 {"AttackingCorvette", zone.corvettes},
                 {"AttackingFighter", zone.fighters},
                 {"AttackingRemaining", zone.whole}};
    for (const auto& kind : kinds) {
        if (isOne(kind.flag)) {
            if (missionCount(kind.selection) == 0) {
                // Lowered when its targets are gone, so that the next attack is not judged by a
                // kind it did not choose.
                qivVarRemove(kind.flag);
                return true;
            }
            break;
        }
    }
    return !bothWingsAttacking();
}

void attackInit(const AttackZone& zone)
{
    qivTeamBeNeutral();
    // The size at the start of this attack, not of the mission, is what attackWatch measures
    // losses against, so a wing already reduced gets a new baseline with each attack.
    qivVarDefineWith("GoingInWithThisMany", missionOwnCount());
    attackPick(zone);
}

// The checks of an attack state; the zone steps name which zones draw the
// wing away from its present attack.
void attackWatch(const AttackZone& zone, bool carrierStep, bool frigateStep)
{
    // The order is the priority: fuel, then the collectors, then a more important zone, then heavy
    // losses, and last the end of the attack. At most one state change is made in a tick.
    if (needsFuel()) {
        enterDock();
    } else if (collectorsNeedGuard()) {
        enterGuardCollector();
    } else if (carrierStep && missionCount("CarrierVolTOTAL") > 0) {
        enterAttackCarrierVol();
    } else if (frigateStep && missionCount("FrigateVolTOTAL") > 0) {
        // The loss test multiplies before it divides, in whole numbers. A wing that went in with 7
        // ships has a limit of 35 / 10 = 3 and withdraws at 2. One that went in with a single ship
        // has a limit of 0, so this test does not withdraw it.
        enterAttackFrigateVol();
    } else if (missionOwnCount() < qivVarRead("GoingInWithThisMany") * 5 / 10 &&
               qivVarRead("G_NobodyLeftToDockWith") == 0) {
        enterDock();
    } else if (attackOver(zone)) {
        enterPatrol();
    }
}

void nearbyInit()
{
    missionScopeState();
    // Holds the result of patrolWatch's scan, which is split by class here without a new search.
    // It has to be filled before this state is entered.
    SelectionBuffer* nearby = qivSelectionByName("InterceptorNearby");
    qivSelectClass(qivSelectionByName("NearbyFighters"), nearby, "CLASS_Fighter");
    qivSelectClass(qivSelectionByName("NearbyCorvettes"), nearby, "CLASS_Corvette");
    qivSelectClass(qivSelectionByName("NearbyFrigates"), nearby, "CLASS_Frigate");
    qivSelectClass(qivSelectionByName("InterceptorMothership"), nearby, "CLASS_Mothership");
    // The whole selection is the last choice of attackPick, so a mothership left in it could
    // become the target once the smaller ships are gone.
    qivSelectionRemove(nearby, qivSelectionByName("InterceptorMothership"));
    attackInit(NEARBY_ZONE);
}

void nearbyWatch()
{
    missionScopeState();
    // The carrier zone outranks the frigate zone, and both outrank nearby ships. A zone does not
    // name itself as a step, since that would restart its own state on every tick with enemies
    // inside.
    attackWatch(NEARBY_ZONE, true, true);
}

void carrierVolInit()
{
    missionScopeState();
    attackInit(CARRIER_ZONE);
}

void carrierVolWatch()
{
    missionScopeState();
    attackWatch(CARRIER_ZONE, false, false);
}

void frigateVolInit()
{
    missionScopeState();
    attackInit(FRIGATE_ZONE);
}

void frigateVolWatch()
{
    missionScopeState();
    attackWatch(FRIGATE_ZONE, true, false);
}

void enterAttackNearby()
{
    // GoingInWithThisMany is counted after the patrol's nearby scan.
    qivEnterState("AttackNearby", nearbyInit, nearbyWatch);
}

void enterAttackCarrierVol()
{
    qivEnterState("AttackCarrierVol", carrierVolInit, carrierVolWatch);
}

void enterAttackFrigateVol()
{
    qivEnterState("AttackFrigateVol", frigateVolInit, frigateVolWatch);
}

void patrolInit()
{
    missionScopeState();
    // The condition is always true, so the step number alone limits this to the first patrol;
    // later returns to Patrol leave the formation as it is.
    if (missionOnce(17, [] { return true; })) {
        qivTeamFormDelta3D();
    }
    qivTeamBeNeutral();
    qivTeamPatrolPath(qivPathByName(missionIsTeam("Interceptors1") ? "InterceptorPath" : "InterceptorPath2"));
}

void patrolWatch()
{
    missionScopeState();
    // Tested first because wingWatch enters the act 3 guard only once. A wing that comes back to
    // Patrol later in act 3, for example after being rebuilt from nothing, is sent on from here.
    if (isOne("G_ACT3HasBegun")) {
        enterAct3Guard();
    } else if (needsFuel()) {
        enterDock();
    } else if (missionCount("CarrierVolTOTAL") > 0) {
        // A patrolling wing puts the carrier before the collectors, while a wing already attacking
        // takes the collectors first in attackWatch.
        enterAttackCarrierVol();
    } else if (collectorsNeedGuard()) {
        enterGuardCollector();
    } else if (missionCount("FrigateVolTOTAL") > 0) {
        enterAttackFrigateVol();
    } else if (SelectionBuffer* nearby = qivSelectionByName("InterceptorNearby");
               qivEnemiesNearTeam(nearby, NEARBY) != 0) {
        SelectionBuffer* mothership = qivSelectionByName("InterceptorMothership");
        // The scan also picks up motherships. They are taken out before the count, so a mothership
        // alone within 10000 does not start an attack, and nearbyInit receives the reduced
        // selection.
        qivSelectClass(mothership, nearby, "CLASS_Mothership");
        qivSelectionRemove(nearby, mothership);
        if (qivSelectionCount(nearby) > 0) {
            enterAttackNearby();
        }
    }
}

void enterPatrol()
{
    qivEnterState("Patrol", patrolInit, patrolWatch);
}

// The first collector team with ships is taken, even if the other one is under attack. With both
// gone the init itself changes the state back to Patrol.
void guardCollectorInit()
{
    missionScopeState();
    if (missionTeamShips("Collector") > 0) {
        qivTeamGuardShips(qivTeamShipsByName("Collector"));
    } else if (missionTeamShips("Collector2") > 0) {
        qivTeamGuardShips(qivTeamShipsByName("Collector2"));
    } else {
        enterPatrol();
    }
}

void guardCollectorWatch()
{
    missionScopeState();
    if (needsFuel()) {
        // Only the attack report is looked at here, so the guard goes on after the collectors'
        // health recovers, as long as enemies are near. The scan refills InterceptorNearby
        // unfiltered, and patrolWatch scans again before using it.
        enterDock();
    } else if (qivVarRead("G_CollectorUnderAttack") == 0 ||
               qivEnemiesNearTeam(qivSelectionByName("InterceptorNearby"), NEARBY) == 0) {
        enterPatrol();
    }
}

void enterGuardCollector()
{
    qivEnterState("GuardCollector", guardCollectorInit, guardCollectorWatch);
}

void dockInit()
{
    missionScopeState();
    // The support frigate comes first and the carrier is used only when it has no ships left.
    for (const char* host : {"SupportFrigate", "Carrier"}) {
        if (missionTeamShips(host) > 0) {
            qivTeamBeEvasive();
            qivTeamDockWithTeam(qivTeamByName(host));
            return;
        }
    }
    // Has to be raised before the return to Patrol, because needsFuel and the loss test in
    // attackWatch both read it to stop sending the wing here.
    qivVarDefineWith("G_NobodyLeftToDockWith", 1);
    enterPatrol();
}

void dockWatch()
{
    missionScopeState();
    if (qivTeamIsDocking() == 0 || isOne("G_NobodyLeftToDockWith")) {
        enterPatrol();
    }
}

void enterDock()
{
    qivEnterState("DockWithSupportFrigate", dockInit, dockWatch);
}

void raidInit()
{
    missionScopeState();
    SelectionBuffer* world = qivSelectionByName("EntireWorld");
    qivEnemiesInVolume(qivVolumeByName("EntireWorld"), world);
    SelectionBuffer* collectors = qivSelectionByName("Collectors");
    qivSelectType(collectors, world, "ResourceCollector");
    // With no collector in the world there is nothing to raid, and the baselines and the timer
    // below are left unset.
    if (qivSelectionCount(collectors) == 0) {
        enterPatrol();
        return;
    }
    qivTeamAttack(collectors);
    qivVarDefineWith("CollectorsOriginal", qivSelectionCount(collectors));
    // SHIPSKilled is a running total for the wing, so the raid keeps its starting value and counts
    // from there. With 6 at the start, a total of 16 means 10 losses, which ends the raid.
    qivVarDefineWith("KilledAtStartOfCollectorAttack", qivVarRead("SHIPSKilled"));
    qivVarDefineWith("KilledWhileAttackingCollector", 0);
    qivTimerAddAndRun("AttackingCollector", RAID_SECONDS);
}

void raidWatch()
{
    missionScopeState();
    qivVarDefineWith("KilledWhileAttackingCollector",
                     qivVarRead("SHIPSKilled") - qivVarRead("KilledAtStartOfCollectorAttack"));
    // Losing one collector is enough: a raid that began with 4 in the selection ends when it holds
    // 3. The timer ends it after 600 seconds at the latest.
    if (missionCount("Collectors") < qivVarRead("CollectorsOriginal") || qivTimerDoneRemove("AttackingCollector") ||
        qivVarRead("KilledWhileAttackingCollector") >= RAID_LOSSES ||
        qivTutGameMessageSeen("Game_PlayerHarvesterDone") || !bothWingsAttacking()) {
        enterPatrol();
    }
}

// The team to guard is chosen once, on entry, and the state has no watch. If none of the six teams
// has ships, the wing goes straight over to the attack.
void act3GuardInit()
{
    missionScopeState();
    for (const char* team : {"Carrier", "Destroyers1", "Destroyers2", "Frigates1", "Frigates2", "Frigates3"}) {
        if (missionTeamShips(team) > 0) {
            qivTeamGuardShips(qivTeamShipsByName(team));
            return;
        }
    }
    enterAct3AttackWorld();
}

void enterAct3Guard()
{
    qivEnterState("ACT3Guard", act3GuardInit, nullptr);
}

void act3AttackWorldInit()
{
    missionScopeState();
    SelectionBuffer* found = qivSelectionByName("ACT3IntFound");
    SelectionBuffer* targets = qivSelectionByName("ACT3IntTargets");
    qivEnemiesInVolume(qivVolumeByName("MothershipVolume"), found);
    bool chosen = false;
    // Fixed order without a draw: fighters, then frigates, then corvettes. The first class with a
    // ship in the volume is attacked alone.
    for (const char* className : {"CLASS_Fighter", "CLASS_Frigate", "CLASS_Corvette"}) {
        qivSelectClass(targets, found, className);
        if (qivSelectionCount(targets) > 0) {
            chosen = true;
            break;
        }
    }
    // The target selection is empty here, since the last class tried gave no ships, so adding
    // everything found makes it equal to the volume's content before the spared kinds are removed.
    if (!chosen) {
        // Whatever is left but the ships that do not fight back.
        qivSelectionAdd(targets, found);
        const struct {
            const char* selection;
            bool byType;
            const char* name;
        } spared[] = {{"Mothership", false, "CLASS_Mothership"},
                      {"Resource", false, "CLASS_Resource"},
                      {"NonCombat", false, "CLASS_NonCombat"},
                      {"ResourceControllers", true, "ResourceController"}};
        // Each kind is selected from the full find, which stays unchanged, and removed from the
        // targets afterwards. This loop also refreshes the Mothership selection that the ramming
        // order below uses.
        for (const auto& entry : spared) {
            SelectionBuffer* selection = qivSelectionByName(entry.selection);
            if (entry.byType) {
                qivSelectType(selection, found, entry.name);
            } else {
                qivSelectClass(selection, found, entry.name);
            }
        }
        for (const auto& entry : spared) {
            qivSelectionRemove(targets, qivSelectionByName(entry.selection));
        }
    }
    if (qivSelectionCount(targets) > 0) {
        qivTeamAttack(targets);
    } else {
        qivTeamKamikaze(qivSelectionByName("Mothership"));
    }
}

void act3AttackWorldWatch()
{
    missionScopeState();
    // Entering the same state again runs its init, which searches the volume afresh and picks new
    // targets.
    if (!bothWingsAttacking()) {
        enterAct3AttackWorld();
    }
}

void enterAct3AttackWorld()
{
    qivEnterState("ACT3AttackWorld", act3AttackWorldInit, act3AttackWorldWatch);
}

void dockInstantInit()
{
    missionScopeState();
    qivTeamDockInstantly(qivTeamByName("Carrier"));
}

void launchWatch();

void waitingToPatrolWatch()
{
    missionScopeState();
    if (qivObjectiveState("SendProbe") == 1) {
        qivEnterState(
            "Launch",
            [] {
                missionScopeState();
                qivTeamLaunch();
            },
            launchWatch);
    }
}

void dockInstantWatch()
{
    missionScopeState();
    if (qivTeamAllDocked() != 0) {
        qivEnterState("WaitingToPatrol", nullptr, waitingToPatrolWatch);
    }
}

void launchWatch()
{
    missionScopeState();
    if (qivTeamAllLaunched() != 0) {
        enterPatrol();
    }
}

void allDeadWatch()
{
    missionScopeState();
    if (mission05ShipsArrived()) {
        enterPatrol();
    }
}

// Losses are gathered for 30 s and asked for as heavy interceptors in one
// request, until the wings have lost twice what they started with.
void reinforce()
{
    if (missionOnce(13, [] {
            return qivVarRead("G_TOTALInterceptorsKilled") == 2 * qivVarRead("G_TOTALOriginalInterceptors");
        })) {
        qivVarDefineWith("G_DontRequestAnymore", 1);
    }
    // Ships on order count as present, so a loss is booked once. With 5 original ships, 3 alive
    // and none requested, 2 are needed; requested becomes 2, and on the next tick 3 + 2 = 5 asks
    // for nothing more.
    const int32_t ships = missionOwnCount();
    const int32_t requested = qivVarRead("SHIPSRequested");
    if (ships + requested < qivVarRead("SHIPSOriginal") && qivVarRead("G_DontRequestAnymore") == 0) {
        const int32_t needed = qivVarRead("SHIPSOriginal") - ships - requested;
        qivVarDefineWith("SHIPSNeeded", needed);
        for (const char* grown : {"DelaySHIPSNeeded", "SHIPSKilled", "SHIPSRequested"}) {
            qivVarDefineWith(grown, qivVarRead(grown) + needed);
        }
    }
    qivVarDefineWith("SHIPSNewships", qivTeamNewShipsTaken());
    // Arrivals move from requested to present: when 2 of 2 requested ships come, requested falls
    // to 0 while the team's own count rises by 2, and the sum stays the same.
    if (qivVarRead("SHIPSNewships") != 0) {
        qivVarDefineWith("SHIPSRequested", qivVarRead("SHIPSRequested") - qivVarRead("SHIPSNewships"));
    }
    // Sends everything gathered while the timer ran and sets the amount to zero, so the start
    // below is not taken in the same tick and the timer rests until the next loss.
    if (qivVarRead("DelaySHIPSNeeded") > 0 && qivTimerDoneRemove("DelaySHIPSRequest")) {
        qivTeamRequestShips("HeavyInterceptor", qivVarRead("DelaySHIPSNeeded"));
        qivVarDefineWith("DelaySHIPSNeeded", 0);
    }
    if (qivVarRead("DelaySHIPSNeeded") > 0 && qivTimerSecondsLeft("DelaySHIPSRequest") == 0) {
        qivTimerAddAndRun("DelaySHIPSRequest", REQUEST_DELAY);
    }
}

void wingInit()
{
    missionScopeMachine();
    const int32_t ships = missionOwnCount();
    qivVarDefineWith("SHIPSOriginal", ships);
    for (const char* name : {"SHIPSRequested", "SHIPSNeeded", "SHIPSNewships", "SHIPSKilled", "DelaySHIPSNeeded"}) {
        qivVarDefineWith(name, 0);
    }
    // Adds to the shared total instead of setting it, because each wing runs this init. Two wings
    // of 5 ships make 10.
    qivVarDefineWith("G_TOTALOriginalInterceptors", qivVarRead("G_TOTALOriginalInterceptors") + ships);
    // The ships the team starts with are no reinforcements that arrived.
    qivTeamNewShipsTaken();
    qivEnterState("DockInstant", dockInstantInit, dockInstantWatch);
}

void wingWatch()
{
    missionScopeMachine();
    // Ends only the tick on which the wing is found empty. On later ticks the waiting flag lets
    // the code run on to reinforce, which is what brings the replacements.
    if (mission05WaitWhenEmpty(allDeadWatch)) {
        return;
    }
    reinforce();
    if (missionOnce(14,
                    [] { return isOne("G_ACT2HasBegun") && qivTutGameMessageSeen("Game_PlayerHarvesterDone") == 0; })) {
        // The raid follows the start of act 2 after a random delay between 15 and 35 seconds.
        qivTimerAddAndRun("StartAttackOnCollector", qivRandomRange(15, 35));
    }
    if (missionOnce(15, [] { return qivTimerDoneRemove("StartAttackOnCollector") != 0; })) {
        // Each wing makes this comparison itself, and on the same counts only one of them passes.
        // With 5 ships each, Interceptors1 goes.
        const bool firstLarger = missionTeamShips("Interceptors1") >= missionTeamShips("Interceptors2");
        if (missionIsTeam(firstLarger ? "Interceptors1" : "Interceptors2")) {
            qivEnterState("AttackCollector", raidInit, raidWatch);
            // Leaves the act 3 step untested for this tick, so the raid just entered is not
            // replaced at once; the step can still fire on the next tick.
            return;
        }
    }
    if (missionOnce(16, [] { return isOne("G_ACT3HasBegun"); })) {
        enterAct3Guard();
    }
}

// Holds every watch of this machine, including allDeadWatch, which is entered through
// mission05WaitWhenEmpty. ACT3Guard has no entry because it has no watch.
const AitWatchFn wingWatches[] = {
    wingWatch,   dockInstantWatch, waitingToPatrolWatch, launchWatch,     allDeadWatch,
    patrolWatch, nearbyWatch,      carrierVolWatch,      frigateVolWatch, guardCollectorWatch,
    dockWatch,   raidWatch,        act3AttackWorldWatch,
};

} // namespace

const Mission05Machine mission05WingMachine = {"Interceptors", wingInit, wingWatch};

const AitWatchFn* mission05WingWatches(int32_t* count)
{
    *count = int32_t(sizeof wingWatches / sizeof wingWatches[0]);
    // The table lives as long as the program, so the caller may keep the pointer. The count
    // pointer must not be null.
    return wingWatches;
}
