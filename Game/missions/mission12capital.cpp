// Mission 12's carrier and cruiser groups.  The carrier ("Carrier")
// patrols, notes who attacks it and reports its health falling; its three
// escorts ("GuardCarrier") are replenished from it while it lives.  The
// cruiser ("Cruiser") and its escorts ("GuardCruiser") wait hidden until act
// two has run long enough or the carrier is gone; the cruiser then walks its
// path, fights what it meets and ends at the player's mothership.  Escorts
// refuel by docking with the carrier and, with neither capital ship left,
// ram the player's mothership or leave by hyperspace.
#include <initializer_list>

#include "missions/mission12.h"
#include "missions/missions.h"
#include "script/qiv.h"
#include "script/qivattrib.h"
#include "script/qivgame.h"
#include "script/qivquery.h"
#include "script/qivteam.h"
#include "script/qivvars.h"

namespace {

// Compared with a strict less-than against the worst fuel in the team, so one ship at 24 is enough
// to send the team to dock, while a worst value of exactly 25 is not.
constexpr int32_t LOW_FUEL_PERCENT = 25;
constexpr int32_t LOW_HEALTH_PERCENT = 75;
constexpr float CRUISER_REACH = 16000.0f;

// Asked fresh on each call, so a guard state sees the loss of the cruiser on its next tick.
bool cruiserLives()
{
    return mission12TeamHasShips("Cruiser");
}

// --- Carrier ----------------------------------------------------------------------

void patrolInit()
{
    missionScopeState();
    qivTeamPatrolPath(qivPathByName("CarrierPath"));
}

void patrolWatch()
{
    missionScopeState();
    // The carrier's machine has no watch of its own, so the empty team has to be caught here,
    // before the attackers and the health are read.
    if (qivTeamShipCount() == 0) {
        mission12EnterNullState();
        return;
    }
    // Refreshes the attacker list on each tick the carrier still has ships; the return value is
    // not needed because the list itself is the result.
    qivAttackersOfCurrentTeam(qivSelectionByName("CarrierAttackedACT1"));
    // The numbers 11 to 14 given to missionOnce in this file are all different; a further one-time
    // check needs its own number. A mean health of 75 does not raise the flag, 74 does.
    if (missionOnce(11, [] { return qivTeamMeanHealth() < LOW_HEALTH_PERCENT; })) {
        qivVarDefineWith("G_CarrierLowOnHealth", 1);
    }
}

void carrierInit()
{
    missionScopeMachine();
    qivEnterState("ACT1Patrol", patrolInit, patrolWatch);
}

// --- escorts of both groups ------------------------------------------------------------

// An escort team's own ways: its formation, the ship that replaces its
// losses (carrier escorts only), whether it refuels by docking, and whether
// it rams the player's mothership at the end (else it leaves by hyperspace).
struct Escort {
    // Matched against the current team to find its row, so the names here have to equal the
    // script's team names.
    const char* team;
    void (*form)();
    // Ship type asked of the carrier for losses. It is null for the cruiser's escorts, whose
    // machine watch never requests ships.
    const char* replacement;
    // When false, needsFuel() never holds, so the team never enters its Dock state whatever its
    // fuel.
    bool docks;
    bool rams;
};
// The first row doubles as the fallback of escort(), so reordering the rows changes what an
// unlisted team gets.
const Escort escorts[] = {
    {"GuardCarrierIon", qivTeamFormWall, "IonCannonFrigate", false, false},
    {"GuardCarrierCorv", qivTeamFormDelta, "HeavyCorvette", true, true},
    {"GuardCarrierDef", qivTeamFormSphere, "HeavyDefender", true, true},
    {"GuardCruiserDef", qivTeamFormSphere, nullptr, true, true},
    {"GuardCruiserCorv", qivTeamFormDelta, nullptr, true, true},
    {"GuardCruiserIon", qivTeamFormWall, nullptr, false, false},
};

// Looks the row up by the current team on every call. The helpers below can therefore be shared by
// both escort groups without a parameter, but they only give the right answer while the intended
// team is current.
const Escort& escort()
{
    for (const Escort& row : escorts) {
        if (mission12IsTeam(row.team)) {
            return row;
        }
    }
    // A team that is not in the table behaves like the ion escorts of the carrier: wall formation,
    // no docking, and hyperspace at the end.
    return escorts[0];
}

// A docking escort low on fuel, with the carrier there to take it.
bool needsFuel()
{
    // The carrier is the only place to refuel, also for the cruiser's escorts. Once it is dead
    // this is false at any fuel level, and the guard watches move on to their next choice instead
    // of docking.
    return escort().docks && qivTeamWorstFuel() < LOW_FUEL_PERCENT && mission12CarrierLives();
}

// The order is given once and the machine goes straight on to the null state, which is why
// escortEnds() enters this state with a null watch.
void kamikazeInit()
{
    missionScopeState();
    SelectionBuffer* fleet = qivSelectionByName("FleetNearMothership");
    SelectionBuffer* mothership = qivSelectionByName("PlayerMothership");
    qivEnemiesInVolume(qivVolumeByName("MothershipSphere"), fleet);
    // The mothership is picked out of the ships found in the sphere, so the volume has to be
    // searched first.
    qivSelectClass(mothership, fleet, "CLASS_Mothership");
    qivTeamKamikaze(mothership);
    mission12EnterNullState();
}

// Neither capital ship left: ram the mothership or leave.
void escortEnds()
{
    if (escort().rams) {
        qivEnterState("Kamikaze", kamikazeInit, nullptr);
    } else {
        qivTeamHyperspaceOut();
        mission12EnterNullState();
    }
}

// Sets the formation from the current team's row, then orders the guard; the team passed in is the
// one to be guarded, not the one acting.
void guardShipsOf(const char* team)
{
    escort().form();
    qivTeamGuardShips(mission12Ships(team));
}

// Shared by the Dock states of both groups; each passes its own watch, which decides when the
// ships launch again.
void dockInit()
{
    missionScopeState();
    qivTeamDockAndStay(qivTeamByName("Carrier"));
}

void launchInit()
{
    missionScopeState();
    qivTeamLaunch();
}

// --- GuardCarrier -----------------------------------------------------------------------

void carrierGuardWatch();
void carrierGuardCruiserWatch();
void carrierAllDeadWatch();
void carrierDockWatch();
void carrierLaunchWatch();

void carrierGuardInit()
{
    missionScopeState();
    guardShipsOf("Carrier");
}

void enterCarrierGuard()
{
    qivEnterState("Guard", carrierGuardInit, carrierGuardWatch);
}

void enterCarrierDock()
{
    qivEnterState("Dock", dockInit, carrierDockWatch);
}

void carrierGuardCruiserInit()
{
    missionScopeState();
    guardShipsOf("Cruiser");
}

// Low fuel comes first, so a guard leaves even a living carrier to refuel at it. After that the
// order is carrier, cruiser, end: the cruiser is only considered once the carrier is gone.
void carrierGuardWatch()
{
    missionScopeState();
    if (needsFuel()) {
        enterCarrierDock();
    } else if (mission12CarrierLives()) {
        return;
    } else if (cruiserLives()) {
        qivEnterState("GuardCruiser", carrierGuardCruiserInit, carrierGuardCruiserWatch);
    } else {
        escortEnds();
    }
}

void carrierGuardCruiserWatch()
{
    missionScopeState();
    if (needsFuel()) {
        enterCarrierDock();
    } else if (!cruiserLives()) {
        escortEnds();
    }
}

void allDeadInit()
{
    missionScopeState();
    // The machine watch enters this state only while the variable reads 0, so setting it keeps an
    // empty team from entering the state again each tick.
    qivVarDefineWith("WaitingForShips", 1);
}

void carrierAllDeadWatch()
{
    missionScopeState();
    if (qivTeamShipCount() >= 1) {
        // Removed before guarding resumes, so that a second complete loss can lead back into the
        // waiting state.
        qivVarRemove("WaitingForShips");
        enterCarrierGuard();
    } else if (!mission12CarrierLives()) {
        mission12EnterNullState();
    }
}

// If the carrier dies before all ships are docked, the team returns to Guard, whose watch then
// picks the cruiser or the end. Without that exit it would wait for a docking that cannot finish.
void carrierDockWatch()
{
    missionScopeState();
    if (qivTeamAllDocked() != 0) {
        qivEnterState("Launch", launchInit, carrierLaunchWatch);
    } else if (!mission12CarrierLives()) {
        enterCarrierGuard();
    }
}

void carrierLaunchWatch()
{
    missionScopeState();
    if (qivTeamAllLaunched() != 0 || !mission12CarrierLives()) {
        enterCarrierGuard();
    }
}

// Replenishment: losses are asked of the carrier while it lives; a loss
// found while it is dead counts as asked for, so it is never asked later.
void guardCarrierMachineWatch()
{
    missionScopeMachine();
    const int32_t ships = qivTeamShipCount();
    // On the tick the team is first found empty only the state changes. With the flag set, later
    // ticks pass this test and the losses are requested below.
    if (ships == 0 && qivVarRead("WaitingForShips") == 0) {
        qivEnterState("AllDeadWaitForShips", allDeadInit, carrierAllDeadWatch);
        return;
    }
    // Ships present plus ships on order should equal the original size. With 5 original, 3 left
    // and 0 on order, 2 are needed and the order count becomes 2; the next tick sees 3 + 2 = 5 and
    // asks for nothing.
    const int32_t requested = qivVarRead("SHIPSRequested");
    if (ships + requested < qivVarRead("SHIPSOriginal")) {
        const int32_t needed = qivVarRead("SHIPSOriginal") - (ships + requested);
        qivVarDefineWith("SHIPSNeeded", needed);
        if (mission12CarrierLives()) {
            qivTeamRequestShips(escort().replacement, needed);
        }
        qivVarDefineWith("SHIPSKilled", qivVarRead("SHIPSKilled") + needed);
        qivVarDefineWith("SHIPSRequested", requested + needed);
    }
    // Arrivals leave the order count as they join the team. If 1 of 2 ordered ships arrives, 4
    // present plus 1 on order is still 5; without the subtraction a later loss would be hidden by
    // ships already delivered.
    qivVarDefineWith("SHIPSNewships", qivTeamNewShipsTaken());
    if (qivVarRead("SHIPSNewships") != 0) {
        qivVarDefineWith("SHIPSRequested", qivVarRead("SHIPSRequested") - qivVarRead("SHIPSNewships"));
    }
}

void guardCarrierInit()
{
    missionScopeMachine();
    // The strength at this moment is the size the team is refilled to, so the team must have its
    // ships before the machine starts.
    qivVarDefineWith("SHIPSOriginal", qivTeamShipCount());
    qivVarDefineWith("SHIPSRequested", 0);
    qivVarDefineWith("SHIPSNeeded", 0);
    qivVarDefineWith("SHIPSNewships", 0);
    qivVarDefineWith("SHIPSKilled", 0);
    enterCarrierGuard();
}

// --- Cruiser --------------------------------------------------------------------------------

void cruiserHideWatch();
void comeOnInWatch();
void attackNearbyWatch();
void cruiserAttackFleetWatch();
void cruiserAttackMothershipWatch();

void cruiserHideInit()
{
    missionScopeState();
    qivShipsHide(mission12Ships("Cruiser"));
}

void comeOnInInit()
{
    missionScopeState();
    qivTeamPatrolPath(qivPathByName("CruiserPath"));
}

void enterComeOnIn()
{
    qivEnterState("ComeOnIn", comeOnInInit, comeOnInWatch);
}

void cruiserHideWatch()
{
    missionScopeState();
    // With the carrier dead the timer is not even asked, so the cruiser appears at once whether or
    // not act two has begun.
    if (!mission12CarrierLives() || qivTimerDoneRemove("BringInTheBruiser") != 0) {
        qivShipsUnhide(mission12Ships("Cruiser"));
        enterComeOnIn();
    }
}

// The first class list that holds a ship is attacked.
bool attackFirst(std::initializer_list<const char*> lists)
{
    // The order of the arguments is the priority: empty lists are skipped and later ones ignored
    // after the first hit. When all are empty no order is given and the caller must choose a
    // fallback.
    for (const char* list : lists) {
        SelectionBuffer* targets = qivSelectionByName(list);
        if (qivSelectionCount(targets) >= 1) {
            qivTeamAttack(targets);
            return true;
        }
    }
    return false;
}

bool holds(const char* list)
{
    return qivSelectionCount(qivSelectionByName(list)) >= 1;
}

// Works on the "CruiserFound" list that comeOnInWatch() filled and cleared of motherships; it does
// not search again. If only other classes were found, the whole list is attacked.
void attackNearbyInit()
{
    missionScopeState();
    SelectionBuffer* found = qivSelectionByName("CruiserFound");
    qivSelectClass(qivSelectionByName("NearbyDestroyers"), found, "CLASS_Destroyer");
    qivSelectClass(qivSelectionByName("NearbyFrigates"), found, "CLASS_Frigate");
    qivSelectClass(qivSelectionByName("NearbyCorvettes"), found, "CLASS_Corvette");
    if (!attackFirst({"NearbyDestroyers", "NearbyFrigates", "NearbyCorvettes"})) {
        qivTeamAttack(found);
    }
}

void enterAttackNearby()
{
    qivEnterState("AttackNearby", attackNearbyInit, attackNearbyWatch);
}

// The player's destroyers and frigates around the mothership.
void fleetNearMothershipFill()
{
    SelectionBuffer* fleet = qivSelectionByName("FleetNearMothership");
    qivEnemiesInVolume(qivVolumeByName("MothershipSphere"), fleet);
    mission12DropMotherships(fleet);
    qivSelectClass(qivSelectionByName("FleetDestroyers"), fleet, "CLASS_Destroyer");
    qivSelectClass(qivSelectionByName("FleetFrigates"), fleet, "CLASS_Frigate");
}

// Searches the sphere again because fleetNearMothershipFill() drops the motherships from the same
// list.
void cruiserAttackMothershipInit()
{
    missionScopeState();
    SelectionBuffer* fleet = qivSelectionByName("FleetNearMothership");
    SelectionBuffer* mothership = qivSelectionByName("PlayerMothership");
    qivEnemiesInVolume(qivVolumeByName("MothershipSphere"), fleet);
    qivSelectClass(mothership, fleet, "CLASS_Mothership");
    qivTeamMoveAttack(mothership);
}

void cruiserAttackFleetInit()
{
    missionScopeState();
    fleetNearMothershipFill();
    // With no destroyer or frigate in the sphere the init itself moves on to the mothership, so
    // the fleet watch is not needed for that case.
    if (!attackFirst({"FleetDestroyers", "FleetFrigates"})) {
        qivEnterState("AttackMothership", cruiserAttackMothershipInit, cruiserAttackMothershipWatch);
    }
}

void enterCruiserAttackFleet()
{
    qivEnterState("AttackFleet", cruiserAttackFleetInit, cruiserAttackFleetWatch);
}

void comeOnInWatch()
{
    missionScopeState();
    SelectionBuffer* found = qivSelectionByName("CruiserFound");
    // A contact consisting only of motherships does not stop the cruiser; it falls through to the
    // path check and keeps moving.
    if (qivEnemiesNearTeam(found, CRUISER_REACH) != 0) {
        mission12DropMotherships(found);
        if (qivSelectionCount(found) >= 1) {
            qivTeamHalt();
            enterAttackNearby();
            return;
        }
    }
    // A progress of 0 is taken as the end of the path. After a fight on the way, ComeOnIn gives
    // the path order anew through its init.
    if (qivTeamPathProgress() == 0) {
        enterCruiserAttackFleet();
    }
}

// The class lists lose ships only as they die; while some but not all of
// them hold ships the attack is renewed on the best class every tick.
void attackNearbyWatch()
{
    missionScopeState();
    const bool destroyers = holds("NearbyDestroyers");
    const bool frigates = holds("NearbyFrigates");
    const bool corvettes = holds("NearbyCorvettes");
    // True when one or two of the three lists hold ships. With all three filled the attack on the
    // destroyers stands; with all three empty the next branch waits until the remaining found
    // ships are gone too.
    if ((!destroyers && (frigates || corvettes)) || (!frigates && (destroyers || corvettes)) ||
        (!corvettes && (frigates || destroyers))) {
        enterAttackNearby();
    } else if (!holds("CruiserFound")) {
        enterComeOnIn();
    }
}

void cruiserAttackFleetWatch()
{
    missionScopeState();
    const bool destroyers = holds("FleetDestroyers");
    const bool frigates = holds("FleetFrigates");
    // Exactly one class left renews the attack, with a new search of the sphere. Both left keeps
    // the current order on the destroyers, and neither left moves on to the mothership.
    if (destroyers != frigates) {
        enterCruiserAttackFleet();
    } else if (!destroyers) {
        qivEnterState("AttackMothership", cruiserAttackMothershipInit, cruiserAttackMothershipWatch);
    }
}

void cruiserAttackMothershipWatch()
{
    missionScopeState();
    // Searched every tick here, unlike in AttackFleet, so destroyers or frigates that come to the
    // mothership's side draw the cruiser back to them.
    fleetNearMothershipFill();
    if (holds("FleetDestroyers") || holds("FleetFrigates")) {
        enterCruiserAttackFleet();
    }
}

void cruiserMachineWatch()
{
    missionScopeMachine();
    if (missionOnce(12, [] { return qivVarRead("G_ACT2HasBegun") == 1; })) {
        qivTimerAddAndRun("BringInTheBruiser", 250);
    }
    // The cruiser's state watches do not check for an empty team themselves; this machine check
    // ends all of them.
    if (missionOnce(13, [] { return qivTeamShipCount() == 0; })) {
        mission12EnterNullState();
    }
}

void cruiserInit()
{
    missionScopeMachine();
    qivEnterState("Hide", cruiserHideInit, cruiserHideWatch);
}

// --- GuardCruiser ----------------------------------------------------------------------------

const char* const cruiserEscorts[] = {"GuardCruiserDef", "GuardCruiserCorv", "GuardCruiserIon"};

void cruiserGuardWatch();
void cruiserGuardCarrierWatch();
void cruiserDockWatch();
void cruiserLaunchWatch();

void escortsHideInit()
{
    missionScopeState();
    // Covers all three escort teams, whichever of them is current; escortsHideWatch() unhides the
    // same set.
    for (const char* team : cruiserEscorts) {
        qivShipsHide(mission12Ships(team));
    }
}

void cruiserGuardInit()
{
    missionScopeState();
    qivTeamGuardShips(mission12Ships("Cruiser"));
}

void enterCruiserGuard()
{
    qivEnterState("Guard", cruiserGuardInit, cruiserGuardWatch);
}

void escortsHideWatch()
{
    missionScopeState();
    // The same test as for the cruiser, but the escorts' timer is set to 150 against the cruiser's
    // 250, so with both started at the same time the escorts appear first.
    if (!mission12CarrierLives() || qivTimerDoneRemove("BringInTheBruiser") != 0) {
        for (const char* team : cruiserEscorts) {
            qivShipsUnhide(mission12Ships(team));
        }
        enterCruiserGuard();
    }
}

void enterCruiserDock()
{
    qivEnterState("Dock", dockInit, cruiserDockWatch);
}

void cruiserGuardCarrierInit()
{
    missionScopeState();
    guardShipsOf("Carrier");
}

// The reverse preference of the carrier's escorts: cruiser first, then carrier, then the end. The
// empty team is checked first because this group's machine watch only starts the timer.
void cruiserGuardWatch()
{
    missionScopeState();
    if (qivTeamShipCount() == 0) {
        mission12EnterNullState();
    } else if (needsFuel()) {
        enterCruiserDock();
    } else if (cruiserLives()) {
        return;
    } else if (mission12CarrierLives()) {
        qivEnterState("GuardCarrier", cruiserGuardCarrierInit, cruiserGuardCarrierWatch);
    } else {
        escortEnds();
    }
}

void cruiserGuardCarrierWatch()
{
    missionScopeState();
    if (qivTeamShipCount() == 0) {
        mission12EnterNullState();
    } else if (needsFuel()) {
        enterCruiserDock();
    } else if (!mission12CarrierLives()) {
        escortEnds();
    }
}

void cruiserDockWatch()
{
    missionScopeState();
    if (qivTeamShipCount() == 0) {
        mission12EnterNullState();
    } else if (qivTeamAllDocked() != 0) {
        qivEnterState("Launch", launchInit, cruiserLaunchWatch);
    } else if (!mission12CarrierLives()) {
        // Guard is entered even if the cruiser is dead too; its watch sorts that out on a
        // following tick.
        enterCruiserGuard();
    }
}

void cruiserLaunchWatch()
{
    missionScopeState();
    if (qivTeamShipCount() == 0) {
        // Checked before the launch result, so a team lost while launching ends here instead of
        // going back to guard.
        mission12EnterNullState();
    } else if (qivTeamAllLaunched() != 0 || !mission12CarrierLives()) {
        enterCruiserGuard();
    }
}

void guardCruiserMachineWatch()
{
    missionScopeMachine();
    if (missionOnce(14, [] { return qivVarRead("G_ACT2HasBegun") == 1; })) {
        qivTimerAddAndRun("BringInTheBruiser", 150);
    }
}

void guardCruiserInit()
{
    missionScopeMachine();
    qivEnterState("Hide", escortsHideInit, escortsHideWatch);
}

// Holds each watch that the states and machines of this file use; a watch added above needs an
// entry here to reach the mission's watch table.
const AitWatchFn capitalWatches[] = {
    patrolWatch,          guardCarrierMachineWatch, carrierGuardWatch,  carrierGuardCruiserWatch,
    carrierAllDeadWatch,  carrierDockWatch,         carrierLaunchWatch, cruiserMachineWatch,
    cruiserHideWatch,     comeOnInWatch,            attackNearbyWatch,  cruiserAttackFleetWatch,
    cruiserAttackMothershipWatch, guardCruiserMachineWatch, escortsHideWatch, cruiserGuardWatch,
    cruiserGuardCarrierWatch, cruiserDockWatch,     cruiserLaunchWatch,
};

} // namespace

// No machine watch: the patrol state does all of the carrier's checks.
const Mission12Machine mission12Carrier = {"Carrier", carrierInit, nullptr};
const Mission12Machine mission12GuardCarrier = {"GuardCarrier", guardCarrierInit, guardCarrierMachineWatch};
const Mission12Machine mission12Cruiser = {"Cruiser", cruiserInit, cruiserMachineWatch};
const Mission12Machine mission12GuardCruiser = {"GuardCruiser", guardCruiserInit, guardCruiserMachineWatch};

const AitWatchFn* mission12CapitalWatches(int32_t* count)
{
    *count = int32_t(sizeof capitalWatches / sizeof capitalWatches[0]);
    return capitalWatches;
}
