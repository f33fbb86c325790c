// Mission 12's strike groups choosing and attacking their targets.  "Decide"
// weighs the player's ships of the group's two target classes around the
// player's mothership, then probes the player's ships across the level one
// by one for a strong enough party near the group; failing both the group
// guards the carrier for a while, or with the carrier gone gives up.  On the
// way to its targets the lead team keeps its speed down, turns on whoever
// attacks it, and chooses again whenever its attack order lapses.
#include "missions/mission12.h"
#include "missions/mission12strike.h"
#include "missions/missions.h"
#include "script/qiv.h"
#include "script/qivattrib.h"
#include "script/qivgame.h"
#include "script/qivquery.h"
#include "script/qivteam.h"
#include "script/qivvars.h"

namespace {

constexpr float PROBE_REACH = 10000.0f;
constexpr float TARGET_REACH = 14000.0f;
constexpr float SENSOR_REACH = 16000.0f;
constexpr int32_t ORDER_ATTACK = 2;

SelectionBuffer* sel(const char* name)
{
    return qivSelectionByName(name);
}

bool holds(const char* list)
{
    return qivSelectionCount(sel(list)) >= 1;
}

bool interceptors()
{
    return mission12StrikeIs("STRInterceptors");
}

bool cloakGroup()
{
    return mission12StrikeIs("STRCG");
}

// The interceptors' tactics by team and by the class they go for.
void interceptorTactics(bool fighters)
{
    qivTeamSpeedUnlimit();
    if (mission12StrikeLead()) {
        qivTeamBeEvasive();
    } else if (fighters) {
        qivTeamBeAggressive();
    } else {
        qivTeamBeNeutral();
    }
}

bool strong(const char* const lists[2])
{
    const Mission12Strike& strike = mission12Strike();
    const int32_t first = qivSelectionCount(sel(lists[0]));
    const int32_t second = qivSelectionCount(sel(lists[1]));
    return first * strike.firstWeight + second * strike.secondWeight > strike.strengthAbove ||
           (strike.secondAloneStrong && second >= 1);
}

bool orderLapsed()
{
    return qivShipsOrderKind(missionOwnShips()) != ORDER_ATTACK;
}

// The player's ships in the volume, without the mothership, by the two
// target classes.
void classesIn(const char* volume, const char* all, const char* const lists[2])
{
    const Mission12Strike& strike = mission12Strike();
    SelectionBuffer* ships = sel(all);
    qivEnemiesInVolume(qivVolumeByName(volume), ships);
    mission12DropMotherships(ships);
    qivSelectClass(sel(lists[0]), ships, strike.firstClass);
    qivSelectClass(sel(lists[1]), ships, strike.secondClass);
}

// One step of the search through the player's ships of a class: the
// player's ships near the team while the index still picks a ship.
void probe(int32_t which)
{
    const Mission12Strike& strike = mission12Strike();
    const char* index = which == 0 ? strike.firstIndex : strike.secondIndex;
    SelectionBuffer* single = sel(strike.probe[which]);
    if (qivSelectIndex(single, sel(strike.world[which]), qivVarRead(index)) != 0) {
        qivEnemiesNearTeam(single, PROBE_REACH);
        mission12DropMotherships(single);
        qivSelectClass(sel(strike.nearTeam[which]), single, which == 0 ? strike.firstClass : strike.secondClass);
        qivVarIncrement(index);
    } else {
        qivVarDefineWith(which == 0 ? strike.firstExhausted : strike.secondExhausted, 1);
    }
}

void giveUp()
{
    const Mission12Strike& strike = mission12Strike();
    if (strike.rams) {
        SelectionBuffer* fleet = sel("FleetAtMothership");
        qivEnemiesInVolume(qivVolumeByName("MothershipSphere"), fleet);
        qivSelectClass(sel("PlayerMothership"), fleet, "CLASS_Mothership");
    }
    if (strike.leaveFlag != nullptr) {
        qivVarDefineWith(strike.leaveFlag, 1);
    }
    if (strike.rams) {
        qivTeamKamikaze(sel("PlayerMothership"));
    } else {
        qivTeamHyperspaceOut();
    }
}

void attackFleetWatch();
void moveToFleetWatch();
void attackWorldWatch();
void moveToWorldWatch();
void attackNearbyWatch();

void attackFleetInit();
void attackWorldInit();

void enterAttackFleet()
{
    qivEnterState("AttackFleetAtMothership", attackFleetInit, attackFleetWatch);
}

void enterAttackWorld()
{
    qivEnterState("AttackRestOfWorld", attackWorldInit, attackWorldWatch);
}

// A pass that finds nothing strong enough and has ships left to probe goes
// round again at once, one index further; the search ends within the tick.
void decideInit()
{
    missionScopeState();
    const Mission12Strike& strike = mission12Strike();
    for (;;) {
        strike.decideFormation();
        const bool search =
            !interceptors() || mission12TeamHasShips(strike.lead) || mission12TeamHasShips(strike.second);
        if (search) {
            classesIn("MothershipSphere", "FleetAtMothership", strike.zone);
            classesIn("WorldVolume", "AllShipsInWorld", strike.world);
            probe(0);
            probe(1);
        }
        if (strong(strike.zone)) {
            mission12SearchReset();
            enterAttackFleet();
            return;
        }
        if (qivVarRead(strike.firstExhausted) == 0 || qivVarRead(strike.secondExhausted) == 0) {
            if (strong(strike.nearTeam)) {
                mission12SearchReset();
                enterAttackWorld();
                return;
            }
            if (!search) {
                return; // nothing to search with: the state's watch takes over
            }
            continue;
        }
        mission12SearchReset();
        if (mission12TeamHasShips("Carrier")) {
            mission12EnterGuardCarrier();
        } else {
            giveUp();
            mission12EnterNullState();
        }
        return;
    }
}

void decideWatch()
{
    missionScopeState();
    if (qivTeamShipCount() == 0) {
        mission12SearchReset();
        mission12EnterWaitForLaunchOrder();
    } else if (mission12StrikeRetreat()) {
        mission12SearchReset();
        mission12EnterDock();
    }
}

// Adds the first of the lists that holds a ship to the attack list; -1
// when none does.
int32_t addFirstHeld(const char* attack, const char* const lists[2])
{
    for (int32_t i = 0; i < 2; ++i) {
        if (holds(lists[i])) {
            qivSelectionAdd(sel(attack), sel(lists[i]));
            return i;
        }
    }
    return -1;
}

// Attacks the first of the two lists that holds a ship, through the attack
// list; with neither the team chooses again.
void attackFirstHeld(const char* attack, const char* const lists[2], void (*tactics)())
{
    const int32_t taken = addFirstHeld(attack, lists);
    if (taken < 0) {
        qivSelectionClear(sel(attack));
        mission12EnterDecide();
        return;
    }
    if (interceptors()) {
        interceptorTactics(taken == 0);
    } else {
        tactics();
    }
    qivTeamAttack(sel(attack));
}

void attackFleetInit()
{
    missionScopeState();
    const Mission12Strike& strike = mission12Strike();
    classesIn("MothershipSphere", "PlayerFleet", strike.fleet);
    attackFirstHeld(strike.fleetAttack, strike.fleet, strike.fleetTactics);
}

void attackWorldInit()
{
    missionScopeState();
    const Mission12Strike& strike = mission12Strike();
    attackFirstHeld(strike.worldAttack, strike.nearTeam, strike.worldTactics);
}

void moveToInit()
{
    missionScopeState();
    const Mission12Strike& strike = mission12Strike();
    if (strike.speedLimit != 0 && mission12StrikeLead()) {
        qivTeamSpeedLimit(strike.speedLimit);
    }
    qivTeamBeNeutral();
}

// The checks that end every attack state, emptying its attack list; true
// when the team left the state.
bool attackEnds(const char* attack)
{
    if (qivTeamShipCount() == 0) {
        qivSelectionClear(sel(attack));
        mission12EnterWaitForLaunchOrder();
    } else if (mission12StrikeRetreat()) {
        qivSelectionClear(sel(attack));
        mission12EnterDock();
    } else {
        return false;
    }
    return true;
}

bool targetsNear(const char* attack)
{
    return qivTeamNearPoint(qivSelectionCentre(attack), TARGET_REACH) != 0;
}

// At the targets: back to choosing when they are gone or the order lapsed,
// on the move again when they are out of reach.
void attackWatch(const char* attack, const char* moveState, AitWatchFn moveWatch)
{
    if (attackEnds(attack)) {
        return;
    }
    if (!holds(attack)) {
        qivSelectionClear(sel(attack));
        mission12EnterDecide();
    } else if (orderLapsed()) {
        mission12EnterDecide();
    } else if (cloakGroup() && mission12ProximitySensorsFound()) {
        mission12EnterAttackNearby();
    } else if (!targetsNear(attack)) {
        qivEnterState(moveState, moveToInit, moveWatch);
    }
}

// Attacked on the way by more than the mothership; an attack on either
// interceptor team turns both.
bool attackedOnTheWay()
{
    SelectionBuffer* attackers = mission12StrikeAttackers();
    bool attacked = false;
    if (qivAttackersOfCurrentTeam(attackers) != 0) {
        mission12DropMotherships(attackers);
        attacked = qivSelectionCount(attackers) >= 1;
    }
    if (!interceptors()) {
        return attacked;
    }
    if (attacked) {
        qivMessageToAll("STRIntIsUnderAttack");
    }
    return qivTeamGotMessage("STRIntIsUnderAttack") != 0;
}

void moveToWatch(const char* attack, bool emptyBeforeSensors, void (*arrive)())
{
    if (attackEnds(attack)) {
        return;
    }
    if (orderLapsed()) {
        mission12EnterDecide();
    } else if (attackedOnTheWay()) {
        qivSelectionClear(sel(attack));
        mission12EnterAttackNearby();
    } else if (emptyBeforeSensors && !holds(attack)) {
        qivSelectionClear(sel(attack));
        mission12EnterDecide();
    } else if (cloakGroup() && mission12ProximitySensorsFound()) {
        mission12EnterAttackNearby();
    } else if (!holds(attack)) {
        qivSelectionClear(sel(attack));
        mission12EnterDecide();
    } else if (targetsNear(attack)) {
        arrive();
    }
}

void attackFleetWatch()
{
    missionScopeState();
    attackWatch(mission12Strike().fleetAttack, "OnTheMoveToMothership", moveToFleetWatch);
}

void moveToFleetWatch()
{
    missionScopeState();
    moveToWatch(mission12Strike().fleetAttack, false, enterAttackFleet);
}

void attackWorldWatch()
{
    missionScopeState();
    attackWatch(mission12Strike().worldAttack, "OnTheMoveToRestOfWorld", moveToWorldWatch);
}

void moveToWorldWatch()
{
    missionScopeState();
    moveToWatch(mission12Strike().worldAttack, cloakGroup(), enterAttackWorld);
}

void proximityFlagDrop()
{
    if (cloakGroup()) {
        qivVarRemove("G_AttackingProximitySensors");
    }
}

// Turning on the attackers: the first nearby class that holds a ship, else
// every attacker; the cloak group goes for the player's proximity sensors
// first while its cloak escort lives.
void attackNearbyInit()
{
    missionScopeState();
    const Mission12Strike& strike = mission12Strike();
    SelectionBuffer* nearbyAttack = sel(strike.nearbyAttack);
    SelectionBuffer* attackers = mission12StrikeAttackers();
    if (interceptors()) {
        attackers = holds("AttackingSTRIntScout") ? sel("AttackingSTRIntScout")
                    : holds("AttackingSTRIntInt") ? sel("AttackingSTRIntInt")
                                                  : nullptr;
        if (attackers == nullptr) {
            qivSelectionClear(nearbyAttack);
            mission12EnterDecide();
            return;
        }
    }
    bool sensors = false;
    if (cloakGroup()) {
        SelectionBuffer* looking = sel("STRCGLookinForProx");
        qivEnemiesNearTeam(looking, SENSOR_REACH);
        mission12DropMotherships(looking);
        qivSelectType(sel("STRCGFleetProxSensors"), looking, "ProximitySensor");
        sensors = holds("STRCGFleetProxSensors") && mission12TeamHasShips("STRCGCloak");
    }
    qivSelectClass(sel(strike.nearby[0]), attackers, strike.firstClass);
    qivSelectClass(sel(strike.nearby[1]), attackers, strike.secondClass);
    if (sensors) {
        qivVarDefineWith("G_AttackingProximitySensors", 1);
        qivSelectionAdd(nearbyAttack, sel("STRCGFleetProxSensors"));
        qivTeamSpeedUnlimit();
        qivTeamBeNeutral();
    } else {
        const int32_t taken = addFirstHeld(strike.nearbyAttack, strike.nearby);
        if (taken < 0 && qivSelectionCount(attackers) >= 1) {
            qivSelectionAdd(nearbyAttack, attackers);
        } else if (taken < 0) {
            qivSelectionClear(nearbyAttack);
            proximityFlagDrop();
            mission12EnterDecide();
            return;
        }
        if (interceptors() && taken >= 0) {
            interceptorTactics(taken == 0);
        } else {
            qivTeamSpeedUnlimit();
            qivTeamBeNeutral();
        }
    }
    qivTeamAttack(nearbyAttack);
}

// The interceptors are through with their attackers once both teams are.
bool interceptorsFree()
{
    if (qivAttackersOfCurrentTeam(mission12StrikeAttackers()) == 0) {
        qivVarDefineWith(mission12StrikeLead() ? "G_IntScoutsAreFree" : "G_IntIntsAreFree", 1);
    }
    if (qivVarRead("G_IntScoutsAreFree") == 1 && qivVarRead("G_IntIntsAreFree") == 1) {
        qivVarRemove("G_IntScoutsAreFree");
        qivVarRemove("G_IntIntsAreFree");
        return true;
    }
    return false;
}

bool attackersGone()
{
    if (interceptors()) {
        return interceptorsFree();
    }
    return qivAttackersOfCurrentTeam(mission12StrikeAttackers()) == 0 &&
           (!cloakGroup() || qivVarRead("G_AttackingProximitySensors") == 0);
}

void attackNearbyWatch()
{
    missionScopeState();
    const char* attack = mission12Strike().nearbyAttack;
    if (qivTeamShipCount() == 0) {
        qivSelectionClear(sel(attack));
        proximityFlagDrop();
        mission12EnterWaitForLaunchOrder();
    } else if (mission12StrikeRetreat()) {
        qivSelectionClear(sel(attack));
        mission12EnterDock();
    } else if (!holds(attack)) {
        qivSelectionClear(sel(attack));
        proximityFlagDrop();
        mission12EnterDecide();
    } else if (orderLapsed()) {
        mission12EnterDecide();
    } else if (attackersGone()) {
        qivSelectionClear(sel(attack));
        proximityFlagDrop();
        mission12EnterDecide();
    }
}

const AitWatchFn attackWatches[] = {
    decideWatch, attackFleetWatch, moveToFleetWatch, attackWorldWatch, moveToWorldWatch, attackNearbyWatch,
};

} // namespace

SelectionBuffer* mission12StrikeAttackers()
{
    if (interceptors()) {
        return sel(mission12StrikeLead() ? "AttackingSTRIntScout" : "AttackingSTRIntInt");
    }
    return sel(mission12Strike().attackers);
}

bool mission12ProximitySensorsFound()
{
    SelectionBuffer* looking = sel("STRCGLookinForProx");
    qivEnemiesNearTeam(looking, SENSOR_REACH);
    return qivSelectType(sel("STRCGFleetProxSensors"), looking, "ProximitySensor") != 0 &&
           mission12TeamHasShips("STRCGCloak");
}

void mission12EnterDecide()
{
    qivEnterState("Decide", decideInit, decideWatch);
}

void mission12EnterAttackNearby()
{
    qivEnterState("AttackNearby", attackNearbyInit, attackNearbyWatch);
}

const AitWatchFn* mission12AttackWatches(int32_t* count)
{
    *count = int32_t(sizeof attackWatches / sizeof attackWatches[0]);
    return attackWatches;
}
