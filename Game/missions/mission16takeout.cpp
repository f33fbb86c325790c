// Mission 16's small teams around the Emperor's flagship.  "TakeoutTarget"
// runs on the three anti-fighter teams and the four suicide squadrons, all
// docked in the flagship at the start: launched against a swarm of the
// player's strike craft, the team with the gravity-well generator catches
// them and calls the two others to destroy them; launched as the flagship is
// hurt, a suicide squadron rams the player's ships that attack it, the
// heaviest first.  "ProximityRoving" sends the eight proximity sensors round
// their path a minute apart; they shadow the player's ships they meet.
#include <initializer_list>

#include "missions/mission16.h"
#include "missions/missions.h"
#include "orders/cmd.h"
#include "script/qiv.h"
#include "script/qivquery.h"
#include "script/qivteam.h"
#include "script/qivvars.h"

namespace {

constexpr float GRAVITY_WELL_REACH = 10000.0f;
constexpr int32_t BACK_AT_MOTHERSHIP = 20000;
constexpr float INTRUDERS_NEAR = 20000.0f;
constexpr float SHADOW_HALT = 10000.0f;
constexpr float SHADOW_LOST = 15000.0f;
constexpr int32_t SHADOW_SECONDS = 20;
constexpr int32_t ROAMING_DELAY = 60;

// --- TakeoutTarget -----------------------------------------------------------------

void dockWatch();
void waitWatch();
// The takeout states lead into one another in circles, so their functions are declared before the
// first of them is defined.
void chooseTypeInit();
void interceptInit();
void interceptWatch();
void gravWellWatch();
void returnWatch();
void attackYummiesInit();
void attackYummiesWatch();
void killSelfInit();

void dockInit()
{
    missionScopeState();
    qivTeamDockInstantly(qivTeamByName("ImperialFlagship"));
}

void enterChooseType()
{
    qivEnterState("ChooseType", chooseTypeInit, nullptr);
}

// "Takeout" starts the launch, but the ships need time to get out. "Launching" carries the order
// over to later passes, until all are out and the team can choose its task.
void dockWatch()
{
    missionScopeState();
    if (qivTeamGotMessage("Takeout") != 0) {
        qivVarDefineWith("Launching", 1);
        qivTeamLaunch();
    }
    if (qivVarRead("Launching") != 0 && qivTeamAllLaunched() != 0) {
        qivVarRemove("Launching");
        enterChooseType();
    }
}

void enterWait()
{
    qivEnterState("Wait", nullptr, waitWatch);
}

// A team in this state is already outside, so a new "Takeout" leads straight to the choice with no
// launch.
void waitWatch()
{
    missionScopeState();
    if (qivTeamGotMessage("Takeout") != 0) {
        enterChooseType();
    }
}

void enterIntercept()
{
    qivEnterState("InterceptTarget", interceptInit, interceptWatch);
}

void enterKillSelf()
{
    qivEnterState("KillSelf", killSelfInit, nullptr);
}

// chooseTypeInit and killSelfInit both fill this one selection from the flagship's current
// attackers, so nothing should rely on it keeping older contents.
SelectionBuffer* suicideTargets()
{
    return qivSelectionByName("SuicideTargets");
}

void chooseTypeInit()
{
    missionScopeState();
    if ((qivSelectionCount(qivSelectionByName("AntiFighterTarget")) > 0 && mission16Is("AntiFighterMC1")) ||
        mission16Is("AntiFighterMC2") || mission16Is("AntiFighter1GW")) {
        enterIntercept();
        return;
    }
    const bool attacked = qivAttackersOfTeam(qivTeamByName("ImperialFlagship"), suicideTargets()) > 0;
    if ((attacked && mission16Is("SuicideFighters1")) || mission16Is("SuicideFighters2") ||
        mission16Is("SuicideFighters3") || mission16Is("SuicideFighters4")) {
        enterKillSelf();
    }
}

// The two AntiFighterMC teams stay at the side of AntiFighter1GW and wait for its call in
// interceptWatch. AntiFighter1GW itself flies at the target and moves on to GravWellDistCheck at
// once, so interceptWatch is not its watch.
void interceptInit()
{
    missionScopeState();
    if (mission16Is("AntiFighterMC1") || mission16Is("AntiFighterMC2")) {
        qivTeamGuardShips(mission16ShipsOf("AntiFighter1GW"));
    } else if (mission16Is("AntiFighter1GW")) {
        qivTeamIntercept(qivSelectionByName("AntiFighterTarget"));
        qivEnterState("GravWellDistCheck", nullptr, gravWellWatch);
    }
}

void interceptWatch()
{
    missionScopeState();
    // gravWellWatch sends this when it switches the well on, which is the moment the escorts leave
    // their guard and attack.
    if (qivTeamGotMessage("Yummies") != 0) {
        qivEnterState("AttackYummies", attackYummiesInit, attackYummiesWatch);
    } else if (qivTeamGotMessage("InTheNameOfTheEmperor!") != 0) {
        enterKillSelf();
    }
}

// The gravity well goes on or off only when "GravWellOn" changes.
void gravWellOff()
{
    // qivTeamSpecialToggle only flips the well, so "GravWellOn" must record its state. A toggle
    // while the well is already off would switch it on.
    if (qivVarRead("GravWellOn") != 0) {
        qivVarDefineWith("GravWellOn", 0);
        qivTeamSpecialToggle();
    }
}

void returnInit()
{
    missionScopeState();
    SelectionBuffer* mothership = qivSelectionByName("MyMothership");
    // returnWatch measures its distance to this selection, so it must be filled before the state's
    // watch runs.
    qivFindOwnShipsOfType(mothership, "Mothership");
    qivTeamGoToPoint(qivSelectionCentre("MyMothership"));
}

// Each pass first settles the well and then decides whether to stay. The well is wanted while
// fighters or corvettes are within 10000; larger ships alone do not keep it on.
void gravWellWatch()
{
    missionScopeState();
    SelectionBuffer* caught = qivSelectionByName("GravWellYummies");
    if (qivEnemiesNearTeam(caught, GRAVITY_WELL_REACH) > 0) {
        SelectionBuffer* fighters = qivSelectionByName("YummyFighters");
        SelectionBuffer* corvettes = qivSelectionByName("YummyCorvettes");
        if (qivSelectClass(fighters, caught, "CLASS_Fighter") > 0 ||
            qivSelectClass(corvettes, caught, "CLASS_Corvette") > 0) {
            qivSelectionClear(caught);
            qivSelectionAdd(caught, fighters);
            qivSelectionAdd(caught, corvettes);
            // The call to the teams and the toggle happen once, when the well goes on. Further
            // passes with prey in reach change nothing.
            if (qivVarRead("GravWellOn") == 0) {
                qivVarDefineWith("GravWellOn", 1);
                for (const char* team : {"AntiFighterMC1", "AntiFighterMC2", "AntiFighter1GW"}) {
                    mission16Send(team, "Yummies");
                }
                qivTeamSpecialToggle();
            }
        } else {
            gravWellOff();
        }
    } else {
        gravWellOff();
    }
    // The team stays as long as there is a target and its ships are still under a move order. When
    // either ends, it goes home.
    if (qivSelectionCount(qivSelectionByName("AntiFighterTarget")) > 0 &&
        qivShipsOrderKind(missionOwnShips()) == ORDER_MOVE) {
        return;
    }
    // The well has to be off before the team leaves, because returnWatch does not look at
    // "GravWellOn". If gravWellOff has just run, the variable reads 0 and there is no second
    // toggle.
    if (qivVarRead("GravWellOn") != 0) {
        qivVarRemove("GravWellOn");
        qivTeamSpecialToggle();
    }
    qivEnterState("ReturnToMothership", returnInit, returnWatch);
}

// Within 20000 of the mothership the team halts and waits there for the next "Takeout".
void returnWatch()
{
    missionScopeState();
    if (qivPointsDistance(qivSelectionCentre("MyMothership"), qivCurrentTeamCentre()) < BACK_AT_MOTHERSHIP) {
        if (qivVarRead("CloakOn") != 0) {
            qivVarRemove("CloakOn");
            qivTeamSpecialToggle();
        }
        qivTeamHalt();
        enterWait();
    }
}

void attackYummiesInit()
{
    missionScopeState();
    qivTeamAttack(qivSelectionByName("Yummies"));
}

// While any of the prey is left the attack is ordered again; after that the team returns to
// InterceptTarget, where interceptInit gives it its guard order anew.
void attackYummiesWatch()
{
    missionScopeState();
    if (!mission16AttackEnded()) {
        return;
    }
    if (qivSelectionCount(qivSelectionByName("Yummies")) > 0) {
        qivEnterState("AttackYummies", attackYummiesInit, attackYummiesWatch);
    } else {
        enterIntercept();
    }
}

// The heaviest of the flagship's attackers, or all of them.
const Mission16Filter suicideChain[] = {
    {"HeavyCruiser", false, 0},
    {"CLASS_Destroyer", true, 0},
    {"CLASS_Frigate", true, 0},
    {"CLASS_Corvette", true, 0},
};

// Looks up the attackers afresh, since the ones found when the task was chosen may be gone, and
// interceptWatch comes here without that choice. With no attackers no order is given.
void killSelfInit()
{
    missionScopeState();
    SelectionBuffer* attackers = suicideTargets();
    if (qivAttackersOfTeam(qivTeamByName("ImperialFlagship"), attackers) == 0) {
        return;
    }
    SelectionBuffer* yummies = qivSelectionByName("Yummies");
    // Two frigates and five corvettes among the attackers send the squadron at the frigates. If
    // the attackers are all fighters, the chain finds nothing and the whole list is rammed.
    qivTeamKamikaze(mission16Chain(yummies, attackers, suicideChain) > 0 ? yummies : attackers);
}

// Teams with fighters or corvettes start docked in the flagship; a team with neither waits where
// it is.
void takeoutInit()
{
    missionScopeMachine();
    if (qivSelectClass(qivSelectionByName("Fighters"), missionOwnShips(), "CLASS_Fighter") > 0 ||
        qivSelectClass(qivSelectionByName("Corvette"), missionOwnShips(), "CLASS_Corvette") > 0) {
        qivEnterState("Dock", dockInit, dockWatch);
    } else {
        enterWait();
    }
}

void takeoutWatch()
{
    missionScopeMachine();
    mission16StopWhenGone<12>();
}

// --- ProximityRoving ---------------------------------------------------------------

void startRovingWatch();
void roamWatch();
void shadowInit();
void shadowWatch();

// The order is the order of departure: a team's place in this table, counted from 1, is its turn.
const char* const sensorTeams[] = {"Ps1t", "Ps2t", "Ps3t", "Ps4t", "Ps5t", "Ps6t", "Ps7t", "Ps8t"};

void roamInit()
{
    missionScopeState();
    qivTeamPatrolPath(qivPathByName("ProximityPath"));
}

void enterRoam()
{
    qivEnterState("Roam", roamInit, roamWatch);
}

// A team leaves when "ProximityNum" equals its own place. The number starts at 1, so Ps1t goes at
// once, while Ps3t has to wait until it has risen to 3.
void startRovingInit()
{
    missionScopeState();
    const int32_t turn = qivVarRead("ProximityNum");
    for (int32_t n = 1; n <= 8; ++n) {
        if (mission16Is(sensorTeams[n - 1]) && n == turn) {
            enterRoam();
            return;
        }
    }
    qivTimerAddAndRun("ProximityDelay", ROAMING_DELAY);
}

// After 60 seconds the turn moves on by one and the state is entered again, which repeats the
// check and, if it is still not this team's turn, starts a new delay.
void startRovingWatch()
{
    missionScopeState();
    if (qivTimerDoneRemove("ProximityDelay") != 0) {
        qivVarIncrement("ProximityNum");
        qivEnterState("StartRoving", startRovingInit, startRovingWatch);
    }
}

// Enough of the player's ships to shadow: a capital ship, or more corvettes
// or fighters than a small random number.
bool worthShadowing(SelectionBuffer* intruders)
{
    // The limits are drawn anew at each call. Four corvettes or five fighters always pass, one
    // corvette or two fighters never do; three corvettes pass on a draw of 1 or 2 but not on 3.
    return qivSelectCapital(qivSelectionByName("Capital"), intruders) > 0 ||
           qivSelectClass(qivSelectionByName("Corvettes"), intruders, "CLASS_Corvette") > qivRandomRange(1, 3) ||
           qivSelectClass(qivSelectionByName("Fighters"), intruders, "CLASS_Fighter") > qivRandomRange(2, 4);
}

void roamWatch()
{
    missionScopeState();
    // A progress of 0 enters the state again, so that roamInit gives the patrol order once more.
    if (qivTeamPathProgress() == 0) {
        enterRoam();
        return;
    }
    SelectionBuffer* intruders = qivSelectionByName("Intruders");
    if (qivEnemiesNearTeam(intruders, INTRUDERS_NEAR) > 0 && worthShadowing(intruders)) {
        qivEnterState("ShadowIntruder", shadowInit, shadowWatch);
    }
}

const float* intrudersCentre()
{
    return qivSelectionCentre("Intruders");
}

// Entered again each time the team has to catch up. "Waiting" goes back to 0 so that shadowWatch
// looks out for the next halt.
void shadowInit()
{
    missionScopeState();
    if (qivVarRead("Waiting") != 0) {
        qivVarDefineWith("Waiting", 0);
    }
    qivTeamBeEvasive();
    qivTeamGoToPoint(intrudersCentre());
    qivTimerAddAndRun("ShadowTimer", SHADOW_SECONDS);
}

// Follows in steps: fly to the intruders, halt within 10000 and wait, then set off again when 20
// seconds are over or they are more than 15000 away. The gap between the two distances keeps the
// team from starting and stopping; at 12000 a halted team stays put.
void shadowWatch()
{
    missionScopeState();
    if (qivVarRead("Waiting") == 0 && qivTeamNearPoint(intrudersCentre(), SHADOW_HALT) != 0) {
        qivTeamHalt();
        qivVarDefineWith("Waiting", 1);
        // The timer from shadowInit is still running, so it is set back to the full 20 seconds and
        // the wait is counted from the halt.
        qivTimerSetSeconds("ShadowTimer", SHADOW_SECONDS);
    }
    if (qivTimerDoneRemove("ShadowTimer") != 0 ||
        (qivVarRead("Waiting") != 0 && qivTeamNearPoint(intrudersCentre(), SHADOW_LOST) == 0)) {
        qivEnterState("ShadowIntruder", shadowInit, shadowWatch);
    }
}

// Both variables must be set before StartRoving is entered, since startRovingInit reads the turn
// at once.
void roamingInit()
{
    missionScopeMachine();
    qivVarDefineWith("ProximityNum", 1);
    qivVarDefineWith("Waiting", 0);
    qivEnterState("StartRoving", startRovingInit, startRovingWatch);
}

void roamingWatch()
{
    missionScopeMachine();
    mission16StopWhenGone<11>();
}

// Covers both machines, TakeoutTarget and ProximityRoving. A new watch function needs its entry
// here as well.
const AitWatchFn takeoutWatches[] = {
    takeoutWatch,       dockWatch,    waitWatch,        interceptWatch, gravWellWatch, returnWatch,
    attackYummiesWatch, roamingWatch, startRovingWatch, roamWatch,      shadowWatch,
};

} // namespace

const Mission16Machine mission16TakeoutTarget = {"TakeoutTarget", takeoutInit, takeoutWatch};
const Mission16Machine mission16ProximityRoving = {"ProximityRoving", roamingInit, roamingWatch};

// The size is worked out from the table, so added entries are counted without a change here. The
// caller must pass a valid count.
const AitWatchFn* mission16TakeoutWatches(int32_t* count)
{
    *count = int32_t(sizeof takeoutWatches / sizeof takeoutWatches[0]);
    return takeoutWatches;
}
