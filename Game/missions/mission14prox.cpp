// Mission 14's hunters of proximity sensors: two teams that wait docked with
// the enemy carrier until the player's sensors turn up in the inner layers,
// then launch, find the sensor nearest to them and destroy it, the scouts
// bursting their speed while they are far from their targets.
#include "missions/mission14.h"
#include "missions/missions.h"
#include "script/qiv.h"
#include "script/qivquery.h"
#include "script/qivteam.h"
#include "script/qivvars.h"

namespace {

// Lower than the limit of 30 in mission14WornOut. With a worst fuel of 27 decideInit does not dock
// for fuel, but the watches do through mustDock, provided the carrier is there.
constexpr int32_t DOCK_FUEL = 25;
// Beyond this distance from the centre of the targets the scouts burst; within it they return to
// the plain attack.
constexpr float NEAR_TARGETS = 14000.0f;
constexpr int32_t SPEED_BURST_SECONDS = 9;

// The 7 is the number handed to missionOnce, and mission14roaming.cpp uses 6 for its own search.
// The names that follow are the index variable, the list, the one ship under test and the nearest
// so far.
const Mission14Search sensorSearch = {7, "ProxIndex", "ProximityFound", "ProxTest", "ProxClosest"};

// The pair stands or falls together: the watches retire a team as soon as either of the two has no
// ships left.
bool bothAlive()
{
    return missionTeamShips("ProxScout") > 0 && missionTeamShips("ProxInt") > 0;
}

bool eitherAlive()
{
    return missionTeamShips("ProxScout") > 0 || missionTeamShips("ProxInt") > 0;
}

// The player's sensors in the first layer, or else in the second.
bool findSensors()
{
    // Reads what the scans left, so scan must have run first. The second layer is looked at when
    // the first gives no sensor, which keeps the inner layer's sensors first.
    SelectionBuffer* found = qivSelectionByName("ProximityFound");
    return qivSelectType(found, qivSelectionByName("ProxLayer1VolFound"), "ProximitySensor") > 0 ||
           qivSelectType(found, qivSelectionByName("ProxLayer2VolFound"), "ProximitySensor") > 0;
}

int32_t scan(const char* volume, const char* selection)
{
    return qivEnemiesInVolume(qivVolumeByName(volume), qivSelectionByName(selection));
}

bool nearTargets()
{
    return qivTeamNearPoint(qivSelectionCentre("ProxTargets"), NEAR_TARGETS) != 0;
}

// True when the targets are destroyed, and also when the team has lost its attack order for some
// other reason.
bool retarget()
{
    return missionCount("ProxTargets") == 0 || !mission14Attacking();
}

void decideInit();
void decideWatch();
void dockInit();
void dockWatch();
void searchInit();
void searchWatch();
void killInit();
void killWatch();
void burstInit();
void burstWatch();

void enterDecide()
{
    qivEnterState("Decide", decideInit, decideWatch);
}

void enterDock()
{
    qivEnterState("Dock", dockInit, dockWatch);
}

void enterSearch()
{
    qivEnterState("CheckProx", searchInit, searchWatch);
}

void enterKill()
{
    qivEnterState("DIEProxDIE", killInit, killWatch);
}

void enterBurst()
{
    qivEnterState("ScoutSpeedBurst", burstInit, burstWatch);
}

// Being worn out is not enough: without a carrier there is nowhere to dock, and the team carries
// on.
bool mustDock()
{
    return mission14WornOut() && mission14CarrierPresent();
}

// The checks every watch begins with; true when they moved the team.
bool commonChecks()
{
    // A true result means another state has been entered, so the caller must return at once; going
    // on could enter a second state on top of it.
    if (!bothAlive()) {
        mission14NullEnter();
        return true;
    }
    if (mustDock()) {
        enterDock();
        return true;
    }
    return false;
}

void decideInit()
{
    missionScopeState();
    // Both layers are scanned before findSensors, which reads these two selections.
    scan("Layer1Vol", "ProxLayer1VolFound");
    scan("Layer2Vol", "ProxLayer2VolFound");
    qivTeamBeNeutral();
    // Low on fuel and without a carrier, the team stays in "Decide" and does not go hunting.
    if (qivTeamWorstFuel() < DOCK_FUEL) {
        if (mission14CarrierPresent()) {
            enterDock();
        }
    } else if (findSensors()) {
        enterSearch();
    } else if (mission14CarrierPresent() && qivTeamAllDocked() == 0) {
        // With no sensors about, a team in space goes home. A docked one gets no order and waits
        // here for decideWatch to see something.
        enterDock();
    }
}

void decideWatch()
{
    missionScopeState();
    if (commonChecks()) {
        return;
    }
    if (scan("Layer1Vol", "ProxLayer1VolFound") != 0 || scan("Layer2Vol", "ProxLayer2VolFound") != 0) {
        qivVarDefineWith("SHIPSProxLayer1VolFound", missionCount("ProxLayer1VolFound"));
        qivVarDefineWith("SHIPSProxLayer2VolFound", missionCount("ProxLayer2VolFound"));
        if (findSensors()) {
            qivVarDefineWith("SHIPSProximityFound", missionCount("ProximityFound"));
            // Entering "Decide" again makes decideInit scan both layers afresh and check the fuel
            // before the search begins.
            enterDecide();
        }
    }
}

// Either team's entry sends both teams to the carrier.
void dockInit()
{
    missionScopeState();
    qivTeamBeNeutral();
    SelectionBuffer* carrier = qivSelectionByName("CPUCarrier");
    qivShipsDockAndStay(qivTeamShipsByName("ProxScout"), carrier);
    qivShipsDockAndStay(qivTeamShipsByName("ProxInt"), carrier);
}

// commonChecks is left out on purpose of the docking: a team that came here worn out would still
// be worn out, and mustDock would restart the docking on each tick.
void dockWatch()
{
    missionScopeState();
    if (!bothAlive()) {
        mission14NullEnter();
    } else if (qivTeamAllDocked() != 0) {
        enterDecide();
    }
}

void launchInit()
{
    missionScopeState();
    qivTeamLaunch();
}

void launchWatch()
{
    missionScopeState();
    if (!bothAlive()) {
        mission14NullEnter();
    } else if (qivTeamAllLaunched() != 0) {
        // The formation is given once all are out, and the way on is "Decide", which leads back to
        // the search if sensors are still found.
        qivTeamFormDelta3D();
        enterDecide();
    }
}

void searchInit()
{
    missionScopeState();
    // A docked team has to launch before it measures distances. The search then starts on a later
    // entry, when this test no longer holds.
    if (qivTeamAllDocked() != 0) {
        qivEnterState("Launch", launchInit, launchWatch);
        return;
    }
    mission14SearchDefine(sensorSearch);
    if (eitherAlive()) {
        // One sensor is measured per entry, and searchWatch enters the state again until the list
        // is used up. With three sensors, entries at index 0, 1 and 2 do the work and the index
        // then stands at 3.
        mission14SearchStep(sensorSearch);
    }
}

void searchWatch()
{
    missionScopeState();
    if (commonChecks()) {
        return;
    }
    if (!mission14SearchDone(sensorSearch)) {
        enterSearch();
    } else {
        enterKill();
    }
}

// The nearest sensor joins the targets, which both teams attack.
void killInit()
{
    missionScopeState();
    SelectionBuffer* targets = qivSelectionByName("ProxTargets");
    if (eitherAlive()) {
        qivSelectionAdd(targets, qivSelectionByName("ProxClosest"));
    }
    // The count is taken after the nearest sensor was added. An empty selection ends in "Decide"
    // before a stance or an attack is ordered.
    qivVarDefineWith("G_SHIPSProxTargets", qivSelectionCount(targets));
    if (qivSelectionCount(targets) == 0) {
        enterDecide();
        return;
    }
    if (missionIsTeam("ProxScout")) {
        qivTeamBeEvasive();
    }
    if (missionIsTeam("ProxInt")) {
        qivTeamBeNeutral();
    }
    qivTeamAttack(targets);
}

void killWatch()
{
    missionScopeState();
    if (commonChecks()) {
        return;
    }
    // An empty target list is dealt with first, so the distance test below has targets to take a
    // centre of.
    if (retarget()) {
        enterKill();
    } else if (missionIsTeam("ProxScout") && !nearTargets()) {
        enterBurst();
    }
}

// The toggle and the timer belong together: when the timer runs out burstWatch enters this state
// again, which toggles once more.
void burstInit()
{
    missionScopeState();
    qivTeamSpecialToggle();
    qivTimerAddAndRun("SpeedBurstTimer", SPEED_BURST_SECONDS);
}

// Each way out takes the burst's timer with it.
void burstWatch()
{
    missionScopeState();
    // The way out is kept in a pointer so that the timer can be removed in one place, before the
    // next state's init runs.
    void (*next)() = nullptr;
    if (!bothAlive()) {
        next = mission14NullEnter;
    } else if (mustDock()) {
        next = enterDock;
    } else if (nearTargets() || retarget()) {
        next = enterKill;
    } else if (qivTimerDoneRemove("SpeedBurstTimer")) {
        // No removal is needed here, as the test has already taken the timer away; burstInit adds
        // it anew.
        enterBurst();
        return;
    }
    if (next != nullptr) {
        qivTimerRemove("SpeedBurstTimer");
        next();
    }
}

void proxInit()
{
    missionScopeMachine();
    qivTeamFormDelta3D();
    enterDecide();
}

// The watches of all six states; the length reported below is worked out from this array.
const AitWatchFn proxWatches[] = {
    decideWatch, dockWatch, launchWatch, searchWatch, killWatch, burstWatch,
};

} // namespace

const Mission14Machine mission14ProxMachine = {"ProxDeath", proxInit, nullptr};

const AitWatchFn* mission14ProxWatches(int32_t* count)
{
    *count = int32_t(sizeof proxWatches / sizeof proxWatches[0]);
    return proxWatches;
}
