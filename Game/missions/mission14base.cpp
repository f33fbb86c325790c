// Mission 14's heart of the enemy position: the mining base, which tells
// the others when it is attacked or badly hurt; the carrier and collector
// that go to the computer player, the carrier kept as the guards' dock; and
// the ion frigates around the base, tougher than their kind, that engage
// whatever enters their layer.
#include "missions/mission14.h"
#include "missions/missions.h"
#include "script/qiv.h"
#include "script/qivattrib.h"
#include "script/qivquery.h"
#include "script/qivteam.h"
#include "script/qivvars.h"

namespace {

constexpr int32_t BASE_HURT_PERCENT = 35;
constexpr int32_t ION_TOUGHNESS_PERCENT = 200;
constexpr int32_t ION_ENGAGE_RANGE = 55000;
constexpr int32_t ORDER_ATTACK = 2;

// Whether anything attacks the current team, written on every tick.
void reportAttackers(const char* attackers, const char* report)
{
    qivVarWrite(report, qivAttackersOfCurrentTeam(qivSelectionByName(attackers)) != 0 ? 1 : 0);
}

void miningBaseInit()
{
    missionScopeMachine();
    qivVarDefineWith("G_MiningBaseUnderAttack", 0);
    qivEnterState("Rotate", nullptr, nullptr);
}

void miningBaseWatch()
{
    missionScopeMachine();
    if (qivTeamMeanHealth() < BASE_HURT_PERCENT && qivVarRead("G_MiningBaseHurt") == 0) {
        qivVarDefineWith("G_MiningBaseHurt", 1);
        qivMessageToAll("MiningBaseDamaged");
    }
    reportAttackers("AttackingMiningBase", "G_MiningBaseUnderAttack");
}

// The team's ships go into the selection of its name and to the computer.
void giveToAiInit()
{
    missionScopeState();
    static const struct {
        const char* team;
        const char* count;
    } kept[] = {{"CPUCarrier", "G_SHIPSCPUCarrier"}, {"CPUCollector", "G_SHIPSCPUCollector"}};
    for (const auto& team : kept) {
        if (missionIsTeam(team.team)) {
            SelectionBuffer* ships = qivSelectionByName(team.team);
            qivSelectionAdd(ships, missionOwnShips());
            qivVarDefineWith(team.count, qivSelectionCount(ships));
            break;
        }
    }
    qivTeamGiveToComputer();
}

void aiShipsInit()
{
    missionScopeMachine();
    qivEnterState("GiveToAI", giveToAiInit, nullptr);
}

void loopInit();
void loopWatch();

void enterLoop()
{
    qivEnterState("Loop", loopInit, loopWatch);
}

// The intruders are engaged by the ships in range; the first kind of them
// found would be attacked by the ships of "ShipTest".
void loopInit()
{
    missionScopeState();
    qivTeamEngageInRange(qivSelectionByName("Penetrators"), qivSelectionByName("VolumeShips"),
                         qivSelectionByName("Attackers"), ION_ENGAGE_RANGE);
    static const Mission14Filter priority[] = {
        {true, "SalCapCorvette"},
        {false, "CLASS_Destroyer"},
        {false, "CLASS_Frigate"},
        {false, "CLASS_Corvette"},
    };
    if (mission14ChooseFirst("IHateYou", "Penetrators", priority)) {
        qivShipsAttack(qivSelectionByName("IHateYou"), qivSelectionByName("ShipTest"));
    }
}

bool intruders()
{
    return qivEnemiesInVolume(qivVolumeByName("Layer3Vol"), qivSelectionByName("Penetrators")) != 0;
}

void loopWatch()
{
    missionScopeState();
    if (intruders()) {
        SelectionBuffer* penetrators = qivSelectionByName("Penetrators");
        qivSelectionRemove(penetrators, qivSelectionByName("VolumeShips"));
        if (qivSelectionCount(penetrators) > 0) {
            enterLoop();
            return;
        }
    }
    if (qivShipsOrderKind(qivSelectionByName("Attackers")) != ORDER_ATTACK) {
        enterLoop();
    }
}

void watchForEnemiesWatch()
{
    missionScopeState();
    if (intruders()) {
        enterLoop();
    }
}

void ionSphereInit()
{
    missionScopeMachine();
    qivTeamSetHealthPercent(ION_TOUGHNESS_PERCENT);
    qivShipsDamagePercent(missionOwnShips(), ION_TOUGHNESS_PERCENT);
    qivTeamBeAggressive();
    qivVarDefineWith("INDEX", 0);
    qivVarDefineWith("G_IonFrigatesUnderAttack", 0);
    qivEnterState("WatchForEnemies", nullptr, watchForEnemiesWatch);
}

void ionSphereWatch()
{
    missionScopeMachine();
    reportAttackers("AttackingIonFrigates", "G_IonFrigatesUnderAttack");
    if (missionOnce(5, [] { return missionOwnCount() == 0; })) {
        mission14NullEnter();
    }
}

const AitWatchFn baseWatches[] = {
    miningBaseWatch,
    ionSphereWatch,
    watchForEnemiesWatch,
    loopWatch,
};

} // namespace

const Mission14Machine mission14MiningBaseMachine = {"MiningBase", miningBaseInit, miningBaseWatch};
const Mission14Machine mission14AIShipsMachine = {"AIShips", aiShipsInit, nullptr};
const Mission14Machine mission14IonSphereMachine = {"IonSphere", ionSphereInit, ionSphereWatch};

const AitWatchFn* mission14BaseWatches(int32_t* count)
{
    *count = int32_t(sizeof baseWatches / sizeof baseWatches[0]);
    return baseWatches;
}
