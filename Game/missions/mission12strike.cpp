// Mission 12's strike groups: the dispatcher "StrikeTeamDispatch", which
// from act two sends the five groups out in a ring, each as soon as both of
// its teams are ready; and what the groups' machines share outside their
// target choice: waiting for the launch order, the build that the carrier
// pays for, docking and launching, guarding the carrier between searches,
// and the escort teams that guard their lead with a gravity or cloak field.
#include <cstring>
#include <initializer_list>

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

constexpr int32_t LOW_FUEL_PERCENT = 25;
// Used by the health-or-fuel policy alone: a mean of 39 turns the team back, 40 does not.
constexpr int32_t LOW_HEALTH_PERCENT = 40;
constexpr int32_t COMPUTER_PLAYER = 1;
constexpr float GRAVITY_REACH = 10000.0f;
constexpr float CLOAK_ON_REACH = 14000.0f;
// Being smaller than CLOAK_ON_REACH, this leaves a band in which the cloak keeps its state. With
// the player at 12000 a running cloak stays on, while one that has gone off waits until somebody
// is within 10000, so ships moving about near one distance do not flip it back and forth.
constexpr float CLOAK_AGAIN_REACH = 10000.0f;

void tacticsUnlimit()
{
    qivTeamSpeedUnlimit();
}

// Bundles two orders in one function because a row of the strike table holds plain function
// pointers, with room for one function in each place.
void tacticsUnlimitNeutral()
{
    qivTeamSpeedUnlimit();
    qivTeamBeNeutral();
}

void tacticsUnlimitEvasive()
{
    qivTeamSpeedUnlimit();
    qivTeamBeEvasive();
}

void formClawEvasive()
{
    qivTeamFormClaw();
    qivTeamBeEvasive();
}

// Both teams of a group find the same row, and the variables named in it are how they talk to each
// other and to the dispatcher. The rows must keep the order of launchers, since one index reaches
// both tables. The first row has no leadBuilt name, and that null is what interceptors() tests
// for. Row 0 is also what mission12Strike gives a team it does not find.
const Mission12Strike strikes[] = {
    {"STRInterceptors", "STRIntScout", "STRIntInt", {"LightInterceptor", 10, 5, 35}, {"HeavyInterceptor", 10, 5, 55},
     "G_STRIntScoutREADY", "G_STRIntIntREADY", "G_STRInterceptorsLAUNCH", "G_STRIntScoutBuilding",
     "G_STRIntIntBuilding", "G_STRIntScoutNewships", "G_STRIntIntNewships", "G_STRIntScoutsToRequest",
     "G_STRIntIntsToRequest", nullptr, "G_STRIntFighterIndex", "G_STRIntFrigateIndex",
     "G_STRIntFightSelectionExhausted", "G_STRIntFrigSelectionExhausted", 15, 16, nullptr, "CLASS_Fighter",
     "CLASS_Frigate", {"STRIntFighters", "STRIntFrigates"}, {"STRIntWorldFighters", "STRIntWorldFrigates"},
     {"STRIntSingleFighter", "STRIntSingleFrigate"}, {"STRIntWorldNearbyFighters", "STRIntWorldNearbyFrigates"},
     {"STRIntFleetFighters", "STRIntFleetFrigates"}, {"STRIntNearbyFighters", "STRIntNearbyFrigates"},
     "STRIntFleetATTACK", "STRIntNearbyATTACK", "STRIntWorldATTACK", nullptr, qivTeamFormDelta3D, 62, 0, 300, true,
     true, nullptr, nullptr, 800, M12_RETREAT_FUEL, false},
    {"STRBombers", "STRBomberAT", "STRBomberHC", {"AttackBomber", 10, 5, 85}, {"HeavyCorvette", 4, 2, 260},
     "G_STRBomberATREADY", "G_STRBomberHCREADY", "G_STRBombersLAUNCH", "G_STRBomberATBuilding",
     "G_STRBomberHCBuilding", "G_STRBomberATNewships", "G_STRBomberHCNewships", "G_STRBombersToRequest",
     "G_STRCorvsToRequest", "G_STRBomberTeamIsBuilt", "G_STRBomFrigateIndex", "G_STRBomDestroyerIndex",
     "G_STRBomFrigSelectionExhausted", "G_STRBomDesSelectionExhausted", 17, 18, "G_STRBomberHCKamikazeNow",
     "CLASS_Frigate", "CLASS_Destroyer", {"STRBomberFrigates", "STRBomberDestroyer"},
     {"STRBomWorldFrigates", "STRBomWorldDestroyers"}, {"STRBomSingleFrigate", "STRBomSingleDestroyer"},
     {"STRBomWorldNearbyFrigates", "STRBomWorldNearbyDes"}, {"STRBomFleetFrigates", "STRBomFleetDestroyers"},
     {"STRBomNearbyFrigates", "STRBomNearbyDestroyers"}, "STRBomFleetATTACK", "STRBomNearbyATTACK",
     "STRBomWorldATTACK", "AttackingSTRBombers", qivTeamFormClaw, 612, 1425, 500, false, true, tacticsUnlimitNeutral,
     tacticsUnlimit, 520, M12_RETREAT_FUEL, false},
    {"STRMG", "STRMGMG", "STRMGSF", {"MultiGunCorvette", 10, 5, 225}, {"AdvanceSupportFrigate", 1, 1, 425},
     "G_STRMGMGREADY", "G_STRMGSFREADY", "G_STRMGLAUNCH", "G_STRMGMGBuilding", "G_STRMGSFBuilding",
     "G_STRMGMGNewships", "G_STRMGSFNewships", "G_STRMGsToRequest", "G_STRSFsToRequest", "G_STRMGMGTeamIsBuilt",
     "G_STRMGFighterIndex", "G_STRMGCorvetteIndex", "G_STRMGFightSelectionExhausted", "G_STRMGCorvSelectionExhausted",
     19, 20, "G_STRMGSFKamikazeNow", "CLASS_Fighter", "CLASS_Corvette", {"STRMGFighters", "STRMGCorvettes"},
     {"STRMGWorldFighters", "STRMGWorldCorvettes"}, {"STRMGSingleFighter", "STRMGSingleCorvette"},
     {"STRMGWorldNearbyFighters", "STRMGWorldNearbyCorv"}, {"STRMGFleetFighters", "STRMGFleetCorvettes"},
     {"STRMGNearbyFighters", "STRMGNearbyCorvettes"}, "STRMGFleetATTACK", "STRMGNearbyATTACK", "STRMGWorldATTACK",
     "AttackingSTRMGs", formClawEvasive, 62, 222, 300, false, true, tacticsUnlimitEvasive, tacticsUnlimit, 450,
     M12_RETREAT_HEALTH_OR_FUEL, false},
    {"STRGW", "STRGWIon", "STRGWGrav", {"IonCannonFrigate", 1, 1, 650}, {"GravWellGenerator", 0, 1, 600},
     "G_STRGWIonREADY", "G_STRGWGravREADY", "G_STRGWLAUNCH", "G_STRGWIonBuilding", "G_STRGWGravBuilding",
     "G_STRGWIonNewships", "G_STRGWGravNewships", "G_STRGWIonsToRequest", "G_STRGWGWsToRequest",
     "G_STRGWIonTeamIsBuilt", "G_STRGWFighterIndex", "G_STRGWCorvetteIndex", "G_STRGWFightSelectionExhausted",
     "G_STRGWCorvSelectionExhausted", 21, 22, "G_STRGWSFKamikazeNow", "CLASS_Fighter", "CLASS_Corvette",
     {"STRGWFighters", "STRGWCorvettes"}, {"STRGWWorldFighters", "STRGWWorldCorvettes"},
     {"STRGWSingleFighter", "STRGWSingleCorvette"}, {"STRGWWorldNearbyFighters", "STRGWWorldNearbyCorv"},
     {"STRGWFleetFighters", "STRGWFleetCorvettes"}, {"STRGWNearbyFighters", "STRGWNearbyCorvettes"},
     "STRGWFleetATTACK", "STRGWNearbyATTACK", "STRGWWorldATTACK", "AttackingSTRGWs", qivTeamFormBroad, 62, 222, 300,
     false, false, tacticsUnlimit, tacticsUnlimit, 0, M12_RETREAT_NONE, false},
    {"STRCG", "STRCGIon", "STRCGCloak", {"IonCannonFrigate", 2, 1, 650}, {"CloakGenerator", 0, 1, 500},
     "G_STRCGIonREADY", "G_STRCGCloakREADY", "G_STRCGLAUNCH", "G_STRCGIonBuilding", "G_STRCGCloakBuilding",
     "G_STRCGIonNewships", "G_STRCGCloakNewships", "G_STRCGIonsToRequest", "G_STRCGCGsToRequest",
     "G_STRCGIonTeamIsBuilt", "G_STRCGFrigateIndex", "G_STRCGDestroyerIndex", "G_STRCGFrigSelectionExhausted",
     "G_STRCGDesSelectionExhausted", 23, 24, "G_STRCGCGKamikazeNow", "CLASS_Frigate", "CLASS_Destroyer",
     {"STRCGFrigates", "STRCGDestroyers"}, {"STRCGWorldFrigates", "STRCGWorldDestroyers"},
     {"STRCGSingleFrigate", "STRCGSingleDestroyer"}, {"STRCGWorldNearbyFrigates", "STRCGWorldNearbyDes"},
     {"STRCGFleetFrigates", "STRCGFleetDestroyers"}, {"STRCGNearbyFrigates", "STRCGNearbyDestroyers"},
     "STRCGFleetATTACK", "STRCGNearbyATTACK", "STRCGWorldATTACK", "AttackingSTRCGs", qivTeamFormBroad, 612, 1425, 500,
     false, false, tacticsUnlimit, tacticsUnlimit, 0, M12_RETREAT_NONE, true},
};
// Sizes launchers as well. A further group needs a row in both tables, and its launcherWatch has
// to be added to strikeWatches by hand.
constexpr int32_t STRIKE_GROUPS = int32_t(sizeof strikes / sizeof strikes[0]);

// Counts just the value 1 as set; any other number reads as not set.
bool isSet(const char* variable)
{
    return qivVarRead(variable) == 1;
}

// --- StrikeTeamDispatch -----------------------------------------------------------

// The ring's states: each gives its group the launch order and waits until
// the next group's teams are both ready.
struct Launcher {
    const char* state;
    // Taken off the waiting time by the launcher before this one, so that the wait allows for this
    // group's building.
    const char* productionTime; // of this group, a variable of the dispatcher
};
// Index for index the same groups as strikes: launcherInit takes the launch variable from one
// table and the time from the other.
const Launcher launchers[STRIKE_GROUPS] = {
    {"BeginSTRInterceptors", "INTERCEPTORProductionTime"},
    {"BeginSTRBombers", "BOMBERProductionTime"},
    {"BeginSTRMGs", "MGProductionTime"},
    {"BeginSTRGWs", "GWProductionTime"},
    {"BeginSTRCGs", "CGProductionTime"},
};

// Each team marks itself ready on entering WaitForLaunchOrder, so a group is ready when both of
// its teams are waiting there for a build.
bool groupReady(int32_t group)
{
    return isSet(strikes[group].leadReady) && isSet(strikes[group].secondReady);
}

// Declared ahead because the functions form a loop: enterLauncher names this watch, and the watch
// enters the next launcher.
template <int32_t Group>
void launcherWatch();

// Gives this group its order, then sets the wait for the next one: 205 between launches less 200
// for the next group's production leaves 5. The group after number 4 is (4 + 1) % 5 = 0, which
// closes the ring.
template <int32_t Group>
void launcherInit()
{
    missionScopeState();
    constexpr int32_t next = (Group + 1) % STRIKE_GROUPS;
    qivVarDefineWith(strikes[Group].launch, 1);
    qivTimerAddAndRun("LaunchNextTeam", qivVarRead("TimeBetweenLaunches") - qivVarRead(launchers[next].productionTime));
}

template <int32_t Group>
void enterLauncher()
{
    qivEnterState(launchers[Group].state, launcherInit<Group>, launcherWatch<Group>);
}

template <int32_t Group>
void launcherWatch()
{
    missionScopeState();
    constexpr int32_t next = (Group + 1) % STRIKE_GROUPS;
    // The timer is looked at without being removed, because the next group may become ready long
    // after it runs out. Removing it at the first look would lose that fact and stop the ring.
    if (qivTimerDone("LaunchNextTeam") != 0 && groupReady(next)) {
        qivTimerRemove("LaunchNextTeam");
        enterLauncher<next>();
    }
}

// The first launch has no timer; it needs act two and both interceptor teams waiting.
void waitForAct2Watch()
{
    missionScopeState();
    if (isSet("G_ACT2HasBegun") && groupReady(0)) {
        enterLauncher<0>();
    }
}

// Act three stops the ring whichever launcher it stands at, so no further launch orders go out.
// Groups already ordered carry on under their own machines.
void dispatchMachineWatch()
{
    missionScopeMachine();
    if (missionOnce(30, [] { return isSet("G_ACT3HasBegun"); })) {
        mission12EnterNullState();
    }
}

void dispatchInit()
{
    missionScopeMachine();
    // These have to be defined before the first launcher is entered, as launcherInit reckons its
    // timer from them.
    qivVarDefineWith("TimeBetweenLaunches", 205);
    for (const Launcher& launcher : launchers) {
        qivVarDefineWith(launcher.productionTime, 200);
    }
    qivEnterState("WaitForACT2", nullptr, waitForAct2Watch);
}

// --- waiting and building ------------------------------------------------------------

bool interceptors()
{
    // The group without a leadBuilt variable has no escort: both of its teams choose targets for
    // themselves.
    return mission12Strike().leadBuilt == nullptr;
}

void buildWatch();
void guardWatch();

// A team comes back here when its ships are gone, so the ready mark also asks for the next build.
void waitForLaunchOrderInit()
{
    missionScopeState();
    const Mission12Strike& strike = mission12Strike();
    qivVarDefineWith(mission12StrikeLead() ? strike.leadReady : strike.secondReady, 1);
}

// Multiplies before dividing so that small shares survive. With 40 ships in TestTeam, 10 per
// hundred and 5 on top, the result is 400 / 100 + 5 = 9; 45 ships also give 9, as the division
// drops the rest. An empty TestTeam leaves just the fixed part.
int32_t buildCount(const Mission12Build& build)
{
    return qivSelectionCount(mission12Ships("TestTeam")) * build.per100 / 100 + build.plus;
}

// The build is asked of the carrier, and paid to the computer player, only
// while the carrier lives.
void buildInit()
{
    missionScopeState();
    const Mission12Strike& strike = mission12Strike();
    const bool lead = mission12StrikeLead();
    // Tells the partner that this team has seen the launch order; buildWatch waits for both marks
    // before it clears the order.
    qivVarDefineWith(lead ? strike.leadBuilding : strike.secondBuilding, 1);
    qivVarDefineWith(strike.leadNewships, 0);
    qivVarDefineWith(strike.secondNewships, 0);
    qivVarDefineWith(strike.leadToRequest, 0);
    qivVarDefineWith(strike.secondToRequest, 0);
    // Either team writes the amounts for both, because buildWatch compares the totals of the whole
    // group and not just its own.
    qivVarDefineWith(strike.leadToRequest, buildCount(strike.leadBuild));
    qivVarDefineWith(strike.secondToRequest, buildCount(strike.secondBuild));
    if (mission12CarrierLives()) {
        const Mission12Build& build = lead ? strike.leadBuild : strike.secondBuild;
        const int32_t count = qivVarRead(lead ? strike.leadToRequest : strike.secondToRequest);
        // The money is added before the request, and by exactly the price of the order: 9 ships at
        // 35 add 315 to what the player already has.
        qivPlayerSetRUs(COMPUTER_PLAYER, qivPlayerRUs(COMPUTER_PLAYER) + count * build.cost);
        qivTeamRequestShips(build.shipType, count);
    }
    // A mark left from the last build would make escortHead take the lead for lost while its new
    // ships are still on their way.
    if (strike.leadBuilt != nullptr) {
        qivVarRemove(strike.leadBuilt);
    }
}

void waitForLaunchOrderWatch()
{
    missionScopeState();
    const Mission12Strike& strike = mission12Strike();
    if (isSet(strike.launch)) {
        // Both ready marks go, whichever team gets here first, so the dispatcher cannot count the
        // group as ready during its build. The launch order itself stays, because the partner may
        // not have read it yet.
        qivVarRemove(strike.leadReady);
        qivVarRemove(strike.secondReady);
        qivEnterState("Build", buildInit, buildWatch);
    }
}

void enterGuard();

void buildWatch()
{
    missionScopeState();
    const Mission12Strike& strike = mission12Strike();
    const bool lead = mission12StrikeLead();
    // Once both teams have entered Build, the order has been read on both sides and can be cleared
    // together with the two marks.
    if (isSet(strike.leadBuilding) && isSet(strike.secondBuilding)) {
        qivVarRemove(strike.launch);
        qivVarRemove(strike.leadBuilding);
        qivVarRemove(strike.secondBuilding);
    }
    const char* arrived = lead ? strike.leadNewships : strike.secondNewships;
    // Each team adds its own arrivals to its own counter; the partner reads that counter in the
    // comparison below.
    qivVarDefineWith(arrived, qivVarRead(arrived) + qivTeamNewShipsTaken());
    // The group moves off together: a lead with all 9 of its ships still waits here while its
    // escort is one short.
    const bool allArrived = qivVarRead(strike.leadNewships) == qivVarRead(strike.leadToRequest) &&
                            qivVarRead(strike.secondNewships) == qivVarRead(strike.secondToRequest);
    // With the carrier gone the missing ships can no longer be counted on, so one team with ships
    // is enough to end the wait.
    const bool fightWithWhatCame =
        !mission12CarrierLives() && (mission12TeamHasShips(strike.lead) || mission12TeamHasShips(strike.second));
    if (!allArrived && !fightWithWhatCame) {
        return;
    }
    if (interceptors()) {
        mission12EnterDecide();
    } else if (lead) {
        // Set as the lead leaves Build; from then on escortHead may read an empty lead team as a
        // lost one.
        qivVarDefineWith(strike.leadBuilt, 1);
        mission12EnterDecide();
    } else {
        enterGuard();
    }
}

// --- guarding the carrier, docking and launching -----------------------------------------

void guardCarrierWatch();
void dockWatch();
void launchWatch();

void guardCarrierInit()
{
    missionScopeState();
    qivTeamGuardShips(mission12Ships("Carrier"));
    // Thirty seconds of guarding lie between one search for targets and the next.
    qivTimerAddAndRun("GoDecideAgain", 30);
}

// An empty team comes first. After that, groups that hunt by proximity look for something close by
// and skip the retreat test, while the others may go and dock. Only when neither applies does the
// timer send the team to choose again.
void guardCarrierWatch()
{
    missionScopeState();
    const Mission12Strike& strike = mission12Strike();
    if (qivTeamShipCount() == 0) {
        mission12EnterWaitForLaunchOrder();
    } else if (!strike.proximityHunt && mission12StrikeRetreat()) {
        mission12EnterDock();
    } else if (strike.proximityHunt && mission12ProximitySensorsFound()) {
        mission12EnterAttackNearby();
    } else if (qivTimerDoneRemove("GoDecideAgain") != 0) {
        mission12EnterDecide();
    }
}

bool gunships()
{
    return mission12StrikeIs("STRMG");
}

// The gunships prefer their own support frigate and use the carrier when it is gone. The mark
// records which one was chosen, since gunshipsLostTheirDock later has to ask after that ship and
// no other.
void dockInit()
{
    missionScopeState();
    if (!gunships()) {
        qivTeamDockAndStay(qivTeamByName("Carrier"));
    } else if (mission12TeamHasShips("STRMGSF")) {
        qivTeamDockAndStay(qivTeamByName("STRMGSF"));
        qivVarDefineWith("DockingWithSupportFrigate", 1);
    } else if (mission12CarrierLives()) {
        qivTeamDockAndStay(qivTeamByName("Carrier"));
        qivVarDefineWith("DockingWithCarrier", 1);
    }
}

void launchInit()
{
    missionScopeState();
    qivTeamLaunch();
}

// Clears both marks without asking which was set. An old support frigate mark would be tested
// first at the next docking and hide a mark for the carrier.
void dockingForget()
{
    qivVarRemove("DockingWithSupportFrigate");
    qivVarRemove("DockingWithCarrier");
}

// The gunships' docking ship is gone: that mark goes, and they choose again.
bool gunshipsLostTheirDock()
{
    if (qivVarRead("DockingWithSupportFrigate") == 1) {
        if (!mission12TeamHasShips("STRMGSF")) {
            // The mark is removed along with the report, so one loss is reported once.
            qivVarRemove("DockingWithSupportFrigate");
            return true;
        }
    } else if (qivVarRead("DockingWithCarrier") == 1 && !mission12CarrierLives()) {
        qivVarRemove("DockingWithCarrier");
        return true;
    }
    return false;
}

// After docking: the bombers' escort guards again, every other team chooses.
void backToFighting()
{
    // Interceptors are tested first because their second team is a fighting team too and must not
    // end up guarding.
    if (!interceptors() && !mission12StrikeLead()) {
        enterGuard();
    } else {
        mission12EnterDecide();
    }
}

// The gunships ask first whether their dock is lost, as they may have chosen either of two ships.
// The other teams dock at the carrier alone, and for them a finished docking counts before its
// loss.
void dockWatch()
{
    missionScopeState();
    if (qivTeamShipCount() == 0) {
        if (gunships()) {
            dockingForget();
        }
        mission12EnterWaitForLaunchOrder();
    } else if (!gunships()) {
        if (qivTeamAllDocked() != 0) {
            qivEnterState("Launch", launchInit, launchWatch);
        } else if (!mission12CarrierLives()) {
            backToFighting();
        }
    } else if (gunshipsLostTheirDock()) {
        mission12EnterDecide();
    } else if (qivTeamAllDocked() != 0) {
        qivEnterState("Launch", launchInit, launchWatch);
    }
}

// Leaves for the fight when all are out, and also when the ship they were docked with is lost in
// the meantime. The gunships drop their docking marks on the way out, so none is left for the next
// visit.
void launchWatch()
{
    missionScopeState();
    if (qivTeamShipCount() == 0) {
        if (gunships()) {
            dockingForget();
        }
        mission12EnterWaitForLaunchOrder();
    } else if (qivTeamAllLaunched() != 0) {
        if (gunships()) {
            dockingForget();
        }
        backToFighting();
    } else if (!gunships() ? !mission12CarrierLives() : gunshipsLostTheirDock()) {
        backToFighting();
    }
}

// --- escorts ---------------------------------------------------------------------------

void gravityOnWatch();
void gravityOffWatch();
void cloakOnWatch();
void cloakOffWatch();

// What every escort state tests first; true when it left the state.
bool escortHead()
{
    const Mission12Strike& strike = mission12Strike();
    const bool bombers = mission12StrikeIs("STRBombers");
    // An escort without ships goes back to wait for an order, which marks it ready to be built
    // again.
    if (qivTeamShipCount() == 0) {
        mission12EnterWaitForLaunchOrder();
    } else if (bombers && qivTeamWorstFuel() < LOW_FUEL_PERCENT && mission12CarrierLives()) {
        mission12EnterDock();
    } else if (isSet(strike.leaveFlag)) {
        // The flag is removed as it is obeyed. The bombers' escort rams the player's mothership,
        // the other escorts jump out, and either way the team then rests for good in the null
        // state.
        qivVarRemove(strike.leaveFlag);
        if (bombers) {
            qivTeamKamikaze(qivSelectionByName("PlayerMothership"));
        } else {
            qivTeamHyperspaceOut();
        }
        mission12EnterNullState();
    } else if (isSet(strike.leadBuilt) && !mission12TeamHasShips(strike.lead)) {
        qivTeamGiveToComputer();
        mission12EnterWaitForLaunchOrder();
    } else {
        return false;
    }
    // Tells the caller that another state has been entered; it must then do nothing more in this
    // pass.
    return true;
}

// The player's strike craft near the gravity escort, kept until they die.
SelectionBuffer* gravityScan()
{
    SelectionBuffer* everyone = qivSelectionByName("STRGWEVERYONE");
    SelectionBuffer* strikeCraft = qivSelectionByName("STRGWStrikeCraft");
    qivEnemiesNearTeam(everyone, GRAVITY_REACH);
    mission12DropMotherships(everyone);
    qivSelectClass(qivSelectionByName("STRGWRaidFighters"), everyone, "CLASS_Fighter");
    qivSelectClass(qivSelectionByName("STRGWRaidCorvettes"), everyone, "CLASS_Corvette");
    // Added to and never cleared here, so a fighter seen once at 9000 still counts after flying
    // off to 20000, and the gravity field stays on until it is dead.
    qivSelectionAdd(strikeCraft, qivSelectionByName("STRGWRaidFighters"));
    qivSelectionAdd(strikeCraft, qivSelectionByName("STRGWRaidCorvettes"));
    return strikeCraft;
}

// Unlike gravityScan this has no memory: it asks who is in reach now, motherships included.
bool playerNearCloak(float reach)
{
    return qivEnemiesNearTeam(qivSelectionByName("STRCGEVERYONE"), reach) != 0;
}

void guardInit()
{
    missionScopeState();
    if (mission12StrikeIs("STRBombers")) {
        qivTeamFormBroad();
    }
    qivTeamGuardShips(mission12Ships(mission12Strike().lead));
}

// A field escort's state: guards its lead and flips the field.
void fieldToggleInit()
{
    missionScopeState();
    qivTeamGuardShips(mission12Ships(mission12Strike().lead));
    // This flips the field and does not set it, so the on and off states have to alternate.
    // Entering the same one twice running would leave the field the opposite of the state's name.
    qivTeamSpecialToggle();
}

void enterGravityOn()
{
    qivEnterState("GuardGravityOn", fieldToggleInit, gravityOnWatch);
}

void enterCloakOn()
{
    qivEnterState("GuardCloakityOn", fieldToggleInit, cloakOnWatch);
}

// The field counts as off in this state. The escorts of STRBombers and STRMG have no field to
// work, so for them escortHead is the whole watch.
void guardWatch()
{
    missionScopeState();
    if (escortHead()) {
        return;
    }
    if (mission12StrikeIs("STRGW")) {
        if (qivSelectionCount(gravityScan()) >= 1) {
            enterGravityOn();
        }
    } else if (mission12StrikeIs("STRCG") && playerNearCloak(CLOAK_ON_REACH)) {
        enterCloakOn();
    }
}

void gravityOnWatch()
{
    missionScopeState();
    // escortHead goes first and cuts the test short; without that, a team that has just left for
    // the dock or the null state could be pulled back into guarding.
    if (!escortHead() && qivSelectionCount(gravityScan()) == 0) {
        qivEnterState("GuardGravityOff", fieldToggleInit, gravityOffWatch);
    }
}

void gravityOffWatch()
{
    missionScopeState();
    if (!escortHead() && qivSelectionCount(gravityScan()) >= 1) {
        enterGravityOn();
    }
}

// Switches off when nobody is within 14000, the same reach that first switched it on.
void cloakOnWatch()
{
    missionScopeState();
    if (!escortHead() && !playerNearCloak(CLOAK_ON_REACH)) {
        qivEnterState("GuardCloakityOff", fieldToggleInit, cloakOffWatch);
    }
}

void cloakOffWatch()
{
    missionScopeState();
    // Uses the shorter reach, so after going off the cloak waits for somebody to come nearer than
    // was needed the first time.
    if (!escortHead() && playerNearCloak(CLOAK_AGAIN_REACH)) {
        enterCloakOn();
    }
}

void enterGuard()
{
    qivEnterState("Guard", guardInit, guardWatch);
}

// --- the machine ---------------------------------------------------------------------------

// A team whose ships are gone once act three has begun rests.
void strikeMachineWatch()
{
    missionScopeMachine();
    const Mission12Strike& strike = mission12Strike();
    // Each team has its own number from the table, so one team's rest does not use up its
    // partner's.
    const int32_t flag = mission12StrikeLead() ? strike.leadOnce : strike.secondOnce;
    // Before act three an empty team goes to wait for another build; from then on this takes it
    // out instead.
    if (missionOnce(flag, [] { return qivTeamShipCount() == 0 && isSet("G_ACT3HasBegun"); })) {
        mission12EnterNullState();
    }
}

// Puts the target search at its start and goes to wait, which marks the team ready before the
// dispatcher looks for it in act two.
void strikeInit()
{
    missionScopeMachine();
    const Mission12Strike& strike = mission12Strike();
    for (const char* variable : {strike.firstIndex, strike.secondIndex, strike.firstExhausted, strike.secondExhausted}) {
        qivVarDefineWith(variable, 0);
    }
    mission12EnterWaitForLaunchOrder();
}

// Lists the watches of the dispatcher and of the strike machines. The launcher template appears
// once for each of the five groups, as every instance is a function of its own.
const AitWatchFn strikeWatches[] = {
    dispatchMachineWatch, waitForAct2Watch,  launcherWatch<0>,  launcherWatch<1>,      launcherWatch<2>,
    launcherWatch<3>,     launcherWatch<4>,  strikeMachineWatch, waitForLaunchOrderWatch, buildWatch,
    guardCarrierWatch,    dockWatch,         launchWatch,       guardWatch,            gravityOnWatch,
    gravityOffWatch,      cloakOnWatch,      cloakOffWatch,
};

} // namespace

// Looks the row up afresh on each call from the running team, so the answer holds for that team
// alone and should not be kept for another. The fallback row keeps the reference valid in any
// case.
const Mission12Strike& mission12Strike()
{
    for (const Mission12Strike& strike : strikes) {
        if (mission12IsTeam(strike.lead) || mission12IsTeam(strike.second)) {
            return strike;
        }
    }
    return strikes[0];
}

bool mission12StrikeLead()
{
    return mission12IsTeam(mission12Strike().lead);
}

bool mission12StrikeIs(const char* machine)
{
    // Compares the text and not the pointers, since the caller's literal need not be the one in
    // the table.
    return std::strcmp(mission12Strike().machine, machine) == 0;
}

// Says yes only when there is somewhere to go. A gunship team at 39 percent health with full fuel
// retreats if its support frigate or the carrier lives, and fights on if both are gone.
bool mission12StrikeRetreat()
{
    switch (mission12Strike().retreat) {
    case M12_RETREAT_FUEL:
        return qivTeamWorstFuel() < LOW_FUEL_PERCENT && mission12CarrierLives();
    case M12_RETREAT_HEALTH_OR_FUEL:
        return (qivTeamMeanHealth() < LOW_HEALTH_PERCENT || qivTeamWorstFuel() < LOW_FUEL_PERCENT) &&
               (mission12TeamHasShips("STRMGSF") || mission12CarrierLives());
    case M12_RETREAT_NONE:
        break;
    }
    return false;
}

// Zeroes the same four variables as strikeInit, so a search begins again from the first target of
// both classes.
void mission12SearchReset()
{
    const Mission12Strike& strike = mission12Strike();
    for (const char* variable : {strike.firstIndex, strike.secondIndex, strike.firstExhausted, strike.secondExhausted}) {
        qivVarDefineWith(variable, 0);
    }
}

void mission12EnterWaitForLaunchOrder()
{
    qivEnterState("WaitForLaunchOrder", waitForLaunchOrderInit, waitForLaunchOrderWatch);
}

void mission12EnterDock()
{
    qivEnterState("Dock", dockInit, dockWatch);
}

void mission12EnterGuardCarrier()
{
    qivEnterState("GuardCarrier", guardCarrierInit, guardCarrierWatch);
}

const Mission12Machine mission12StrikeTeamDispatch = {"StrikeTeamDispatch", dispatchInit, dispatchMachineWatch};

// The five machines share one init and one watch; what sets them apart comes from the row that
// mission12Strike finds for the running team.
const Mission12Machine mission12StrikeMachines[5] = {
    {"STRInterceptors", strikeInit, strikeMachineWatch}, {"STRBombers", strikeInit, strikeMachineWatch},
    {"STRMG", strikeInit, strikeMachineWatch},           {"STRGW", strikeInit, strikeMachineWatch},
    {"STRCG", strikeInit, strikeMachineWatch},
};

// Writes the count without testing the pointer, so the caller has to pass a real one.
const AitWatchFn* mission12StrikeWatches(int32_t* count)
{
    *count = int32_t(sizeof strikeWatches / sizeof strikeWatches[0]);
    return strikeWatches;
}
