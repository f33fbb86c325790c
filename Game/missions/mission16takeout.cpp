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
    mission16StateScope();
    qivTeamDockInstantly(qivTeamByName("ImperialFlagship"));
}

void enterChooseType()
{
    qivEnterState("ChooseType", chooseTypeInit, nullptr);
}

void dockWatch()
{
    mission16StateScope();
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

void waitWatch()
{
    mission16StateScope();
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

SelectionBuffer* suicideTargets()
{
    return mission16Selection("SuicideTargets");
}

void chooseTypeInit()
{
    mission16StateScope();
    if ((qivSelectionCount(mission16Selection("AntiFighterTarget")) > 0 && mission16Is("AntiFighterMC1")) ||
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

void interceptInit()
{
    mission16StateScope();
    if (mission16Is("AntiFighterMC1") || mission16Is("AntiFighterMC2")) {
        qivTeamGuardShips(mission16ShipsOf("AntiFighter1GW"));
    } else if (mission16Is("AntiFighter1GW")) {
        qivTeamIntercept(mission16Selection("AntiFighterTarget"));
        qivEnterState("GravWellDistCheck", nullptr, gravWellWatch);
    }
}

void interceptWatch()
{
    mission16StateScope();
    if (qivTeamGotMessage("Yummies") != 0) {
        qivEnterState("AttackYummies", attackYummiesInit, attackYummiesWatch);
    } else if (qivTeamGotMessage("InTheNameOfTheEmperor!") != 0) {
        enterKillSelf();
    }
}

// The gravity well goes on or off only when "GravWellOn" changes.
void gravWellOff()
{
    if (qivVarRead("GravWellOn") != 0) {
        qivVarDefineWith("GravWellOn", 0);
        qivTeamSpecialToggle();
    }
}

void returnInit()
{
    mission16StateScope();
    SelectionBuffer* mothership = mission16Selection("MyMothership");
    qivFindOwnShipsOfType(mothership, "Mothership");
    qivTeamGoToPoint(qivSelectionCentre("MyMothership"));
}

void gravWellWatch()
{
    mission16StateScope();
    SelectionBuffer* caught = mission16Selection("GravWellYummies");
    if (qivEnemiesNearTeam(caught, GRAVITY_WELL_REACH) > 0) {
        SelectionBuffer* fighters = mission16Selection("YummyFighters");
        SelectionBuffer* corvettes = mission16Selection("YummyCorvettes");
        if (qivSelectClass(fighters, caught, "CLASS_Fighter") > 0 ||
            qivSelectClass(corvettes, caught, "CLASS_Corvette") > 0) {
            qivSelectionClear(caught);
            qivSelectionAdd(caught, fighters);
            qivSelectionAdd(caught, corvettes);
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
    if (qivSelectionCount(mission16Selection("AntiFighterTarget")) > 0 &&
        qivShipsOrderKind(mission16OwnShips()) == ORDER_MOVE) {
        return;
    }
    if (qivVarRead("GravWellOn") != 0) {
        qivVarRemove("GravWellOn");
        qivTeamSpecialToggle();
    }
    qivEnterState("ReturnToMothership", returnInit, returnWatch);
}

void returnWatch()
{
    mission16StateScope();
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
    mission16StateScope();
    qivTeamAttack(mission16Selection("Yummies"));
}

void attackYummiesWatch()
{
    mission16StateScope();
    if (!mission16AttackEnded()) {
        return;
    }
    if (qivSelectionCount(mission16Selection("Yummies")) > 0) {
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

void killSelfInit()
{
    mission16StateScope();
    SelectionBuffer* attackers = suicideTargets();
    if (qivAttackersOfTeam(qivTeamByName("ImperialFlagship"), attackers) == 0) {
        return;
    }
    SelectionBuffer* yummies = mission16Selection("Yummies");
    qivTeamKamikaze(mission16Chain(yummies, attackers, suicideChain) > 0 ? yummies : attackers);
}

void takeoutInit()
{
    mission16MachineScope();
    if (qivSelectClass(mission16Selection("Fighters"), mission16OwnShips(), "CLASS_Fighter") > 0 ||
        qivSelectClass(mission16Selection("Corvette"), mission16OwnShips(), "CLASS_Corvette") > 0) {
        qivEnterState("Dock", dockInit, dockWatch);
    } else {
        enterWait();
    }
}

void takeoutWatch()
{
    mission16MachineScope();
    mission16StopWhenGone<12>();
}

// --- ProximityRoving ---------------------------------------------------------------

void startRovingWatch();
void roamWatch();
void shadowInit();
void shadowWatch();

const char* const sensorTeams[] = {"Ps1t", "Ps2t", "Ps3t", "Ps4t", "Ps5t", "Ps6t", "Ps7t", "Ps8t"};

void roamInit()
{
    mission16StateScope();
    qivTeamPatrolPath(qivPathByName("ProximityPath"));
}

void enterRoam()
{
    qivEnterState("Roam", roamInit, roamWatch);
}

void startRovingInit()
{
    mission16StateScope();
    const int32_t turn = qivVarRead("ProximityNum");
    for (int32_t n = 1; n <= 8; ++n) {
        if (mission16Is(sensorTeams[n - 1]) && n == turn) {
            enterRoam();
            return;
        }
    }
    qivTimerAddAndRun("ProximityDelay", ROAMING_DELAY);
}

void startRovingWatch()
{
    mission16StateScope();
    if (qivTimerDoneRemove("ProximityDelay") != 0) {
        qivVarIncrement("ProximityNum");
        qivEnterState("StartRoving", startRovingInit, startRovingWatch);
    }
}

// Enough of the player's ships to shadow: a capital ship, or more corvettes
// or fighters than a small random number.
bool worthShadowing(SelectionBuffer* intruders)
{
    return qivSelectCapital(mission16Selection("Capital"), intruders) > 0 ||
           qivSelectClass(mission16Selection("Corvettes"), intruders, "CLASS_Corvette") > qivRandomRange(1, 3) ||
           qivSelectClass(mission16Selection("Fighters"), intruders, "CLASS_Fighter") > qivRandomRange(2, 4);
}

void roamWatch()
{
    mission16StateScope();
    if (qivTeamPathProgress() == 0) {
        enterRoam();
        return;
    }
    SelectionBuffer* intruders = mission16Selection("Intruders");
    if (qivEnemiesNearTeam(intruders, INTRUDERS_NEAR) > 0 && worthShadowing(intruders)) {
        qivEnterState("ShadowIntruder", shadowInit, shadowWatch);
    }
}

const float* intrudersCentre()
{
    return qivSelectionCentre("Intruders");
}

void shadowInit()
{
    mission16StateScope();
    if (qivVarRead("Waiting") != 0) {
        qivVarDefineWith("Waiting", 0);
    }
    qivTeamBeEvasive();
    qivTeamGoToPoint(intrudersCentre());
    qivTimerAddAndRun("ShadowTimer", SHADOW_SECONDS);
}

void shadowWatch()
{
    mission16StateScope();
    if (qivVarRead("Waiting") == 0 && qivTeamNearPoint(intrudersCentre(), SHADOW_HALT) != 0) {
        qivTeamHalt();
        qivVarDefineWith("Waiting", 1);
        qivTimerSetSeconds("ShadowTimer", SHADOW_SECONDS);
    }
    if (qivTimerDoneRemove("ShadowTimer") != 0 ||
        (qivVarRead("Waiting") != 0 && qivTeamNearPoint(intrudersCentre(), SHADOW_LOST) == 0)) {
        qivEnterState("ShadowIntruder", shadowInit, shadowWatch);
    }
}

void roamingInit()
{
    mission16MachineScope();
    qivVarDefineWith("ProximityNum", 1);
    qivVarDefineWith("Waiting", 0);
    qivEnterState("StartRoving", startRovingInit, startRovingWatch);
}

void roamingWatch()
{
    mission16MachineScope();
    mission16StopWhenGone<11>();
}

const AitWatchFn takeoutWatches[] = {
    takeoutWatch,       dockWatch,    waitWatch,        interceptWatch, gravWellWatch, returnWatch,
    attackYummiesWatch, roamingWatch, startRovingWatch, roamWatch,      shadowWatch,
};

} // namespace

const Mission16Machine mission16TakeoutTarget = {"TakeoutTarget", takeoutInit, takeoutWatch};
const Mission16Machine mission16ProximityRoving = {"ProximityRoving", roamingInit, roamingWatch};

const AitWatchFn* mission16TakeoutWatches(int32_t* count)
{
    *count = int32_t(sizeof takeoutWatches / sizeof takeoutWatches[0]);
    return takeoutWatches;
}
