// Mission 14's roaming guard: it patrols, goes after the player's ships
// around the nearest attacker of the ion frigates, attacks what enters the
// middle layer, and docks with the enemy carrier when worn out.
#include "missions/mission14.h"
#include "missions/missions.h"
#include "script/qiv.h"
#include "script/qivquery.h"
#include "script/qivteam.h"
#include "script/qivvars.h"

namespace {

// How far around the nearest attacker protectInit gathers the player's ships.
constexpr float ATTACKER_SURROUNDINGS = 15000.0f;

// The 6 must differ from the 7 of the sensor search, since it is the number given to missionOnce.
// The list searched is "AttackingIonFrigates", and the result ends up in "Closest".
const Mission14Search ionSearch = {6, "IonIndex", "AttackingIonFrigates", "IonTest", "Closest"};

bool ionsAttacked()
{
    return qivVarRead("G_IonFrigatesUnderAttack") == 1;
}

// The test also fills "MGLayer2VolFound", which layer2Init reads. A caller that enters
// "AttackLayer2Vol" needs this scan to have run.
bool layer2Intruders()
{
    return qivEnemiesInVolume(qivVolumeByName("Layer2Vol"), qivSelectionByName("MGLayer2VolFound")) != 0;
}

// The light ships of the source into "MGTargets"; false when it has none.
bool chooseLight(const char* source)
{
    // Earlier entries win: if bombers and other fighters come together, the bombers alone are
    // chosen. The exact types stand before the broad classes, which would otherwise take them in
    // with the rest.
    static const Mission14Filter light[] = {
        {true, "SalCapCorvette"},  {true, "AttackBomber"},    {true, "Interceptor"},
        {false, "CLASS_Fighter"}, {false, "CLASS_Corvette"},
    };
    return mission14ChooseFirst("MGTargets", source, light);
}

void decideInit();
void decideWatch();
void patrolInit();
void patrolWatch();
void dockInit();
void searchInit();
void searchWatch();
void protectInit();
void protectWatch();
void layer2Init();
void layer2Watch();

void enterDecide()
{
    qivEnterState("Decide", decideInit, decideWatch);
}

// The shared dock watch gets enterDecide as its template argument, so the guard weighs up its next
// move there after docking.
void enterDock()
{
    qivEnterState("Dock", dockInit, mission14DockWatch<enterDecide>);
}

void enterProtect()
{
    qivEnterState("ProtectIons", protectInit, protectWatch);
}

void enterLayer2()
{
    qivEnterState("AttackLayer2Vol", layer2Init, layer2Watch);
}

void enterSearch()
{
    qivEnterState("CheckIonAttackers", searchInit, searchWatch);
}

// The checks every watch but the dock's and the launch's begins with; true
// when they moved the team.
bool commonChecks()
{
    // The loss of the team is tested before its wear, so fuel and health are asked of a team that
    // has ships.
    if (missionTeamShips("RoamingMG") == 0) {
        mission14NullEnter();
        return true;
    }
    if (mission14WornOut() && mission14CarrierPresent()) {
        enterDock();
        return true;
    }
    return false;
}

void decideInit()
{
    missionScopeState();
    qivTeamBeNeutral();
    // Worn out with no carrier, the guard stays in "Decide" and takes no new fight.
    if (mission14WornOut()) {
        if (mission14CarrierPresent()) {
            enterDock();
        }
    } else if (ionsAttacked()) {
        enterSearch();
    } else if (layer2Intruders()) {
        enterLayer2();
    } else {
        qivEnterState("Patrol", patrolInit, patrolWatch);
    }
}

// The result can be ignored because nothing follows. The guard leaves this state through these
// checks: by dying, or by docking once it is worn out and a carrier is present.
void decideWatch()
{
    missionScopeState();
    commonChecks();
}

void patrolInit()
{
    missionScopeState();
    // Sets stance and formation again, since an attack may have left the team evasive.
    qivTeamBeNeutral();
    qivTeamFormDelta3D();
    qivTeamPatrolPath(qivPathByName("RoamingMGPath"));
}

void patrolWatch()
{
    missionScopeState();
    if (commonChecks()) {
        return;
    }
    // Goes straight to "ProtectIons" without a search, using what "Closest" holds at that moment.
    // If that gives no target, protectInit falls back to "Decide", which starts the search while
    // the frigates are still under attack.
    if (ionsAttacked()) {
        enterProtect();
    } else if (layer2Intruders()) {
        enterLayer2();
    }
}

void dockInit()
{
    missionScopeState();
    qivTeamBeNeutral();
    // Halts first so that the patrol or attack does not compete with the docking order. Unlike the
    // sensor hunters, this team sends just its own ships.
    qivTeamHalt();
    qivShipsDockAndStay(missionOwnShips(), qivSelectionByName("CPUCarrier"));
}

void searchInit()
{
    missionScopeState();
    // Defining takes effect once, so running both calls on each entry moves the search forward by
    // one attacker.
    mission14SearchDefine(ionSearch);
    mission14SearchStep(ionSearch);
}

void searchWatch()
{
    missionScopeState();
    if (commonChecks()) {
        return;
    }
    // Entering the same state again is the loop of the search: each pass is one tick and one
    // attacker, until the index reaches the length of the list.
    if (!mission14SearchDone(ionSearch)) {
        enterSearch();
    } else {
        enterProtect();
    }
}

// The player's ships around the nearest attacker: light ones are fought
// evasively, heavier ones neutrally.
void protectInit()
{
    missionScopeState();
    SelectionBuffer* closest = qivSelectionByName("Closest");
    // Must come before chooseLight, which picks from "Closest" and so from the ships gathered
    // here.
    qivEnemiesNearSelection(closest, ATTACKER_SURROUNDINGS);
    if (chooseLight("Closest")) {
        qivTeamBeEvasive();
    } else {
        // No light ship was found, so everything in "Closest" becomes a target.
        qivSelectionAdd(qivSelectionByName("MGTargets"), closest);
        qivTeamBeNeutral();
    }
    SelectionBuffer* targets = qivSelectionByName("MGTargets");
    if (qivSelectionCount(targets) > 0) {
        qivTeamAttack(targets);
    } else {
        enterDecide();
    }
}

// Both halves are needed: targets may be left while the team has lost its order, and an order may
// outlast its targets.
bool stillAttacking()
{
    return missionCount("MGTargets") > 0 && mission14Attacking();
}

void protectWatch()
{
    missionScopeState();
    // commonChecks stands first and ends the condition when it has moved the team, so
    // "ProtectIons" is not entered over the new state.
    if (!commonChecks() && !stillAttacking()) {
        enterProtect();
    }
}

void layer2Init()
{
    missionScopeState();
    SelectionBuffer* targets = qivSelectionByName("MGTargets");
    // The fallback below adds to the selection, so targets of an earlier fight have to be cleared
    // out first.
    qivSelectionClear(targets);
    if (!chooseLight("MGLayer2VolFound")) {
        qivSelectionAdd(targets, qivSelectionByName("MGLayer2VolFound"));
    }
    if (qivSelectionCount(targets) > 0) {
        qivTeamBeEvasive();
        qivTeamAttack(targets);
    } else {
        enterDecide();
    }
}

void layer2Watch()
{
    missionScopeState();
    if (commonChecks()) {
        return;
    }
    // The frigates outrank the middle layer: an attack on them breaks this fight off, and
    // decideInit tests for them before it scans the layer. protectWatch has no such test in the
    // other direction.
    if (ionsAttacked()) {
        enterDecide();
    } else if (!stillAttacking()) {
        enterLayer2();
    }
}

void roamingInit()
{
    missionScopeMachine();
    enterDecide();
}

// The dock and launch watches are templates, and the entries must carry the same enterDecide
// argument as the states that use them, or they would be different functions.
const AitWatchFn roamingWatches[] = {
    decideWatch,  patrolWatch,  mission14DockWatch<enterDecide>, mission14LaunchWatch<enterDecide>,
    searchWatch,  protectWatch, layer2Watch,
};

} // namespace

const Mission14Machine mission14RoamingMachine = {"RoamingMG", roamingInit, nullptr};

// Writes the length through the pointer, which must be valid, and hands out the array without
// giving up ownership.
const AitWatchFn* mission14RoamingWatches(int32_t* count)
{
    *count = int32_t(sizeof roamingWatches / sizeof roamingWatches[0]);
    return roamingWatches;
}
