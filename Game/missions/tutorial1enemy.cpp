// The tutorial's enemy teams: the machine "HideUnhide" keeps each team hidden
// until it is called; the first group then sits still and reports its
// losses, the first wave waits for the player's frigate and the scouts going
// home, and every wave that dies sets its death variable and calls the next
// team of its kind.
#include <cstdio>
#include <cstring>

#include "missions/missions.h"
#include "missions/tutorial1.h"
#include "script/qiv.h"
#include "script/qivattrib.h"
#include "script/qivquery.h"
#include "script/qivteam.h"
#include "script/qivvars.h"

namespace {

struct EnemyTeam {
    const char* name;
    const char* deathVariable;
    const char* successor;  // unhidden when this team dies; null for none
    const char* targetType; // the player's ships it attacks; null: it never attacks
    int32_t waitSeconds;    // in "Idle" after the frigate and the scouts' way home; 0: no wait
};

const EnemyTeam enemyTeams[] = {
    {"HelplessFighters", "G_HelplessDead", nullptr, nullptr, 0},
    {"ActiveFighters", "G_ActiveDead", "ActiveFighters2", "StandardFrigate", 30},
    {"WimpyCorvettes", "G_WimpyDead", "WimpyCorvettes2", "LightInterceptor", 20},
    {"ActiveFighters2", "G_ActiveDead2", "ActiveFighters3", "StandardFrigate", 0},
    {"WimpyCorvettes2", "G_WimpyDead2", "WimpyCorvettes3", "LightInterceptor", 0},
    {"ActiveFighters3", "G_ActiveDead3", nullptr, "StandardFrigate", 0},
    {"WimpyCorvettes3", "G_WimpyDead3", nullptr, "LightInterceptor", 0},
};

const EnemyTeam& currentEnemy()
{
    for (const EnemyTeam& team : enemyTeams) {
        if (qivIsCurrentTeam(qivTeamByName(team.name)) != 0) {
            return team;
        }
    }
    return enemyTeams[0];
}

bool isHelpless(const EnemyTeam& team)
{
    return team.targetType == nullptr;
}

SelectionBuffer* targets()
{
    return qivSelectionByName("Targets");
}

} // namespace

static void hiddenInit();
static void sitAroundInit();
static void idleInit();
static void attackEnemyInit();
static void waitForMoreInit();
static void nullStateInit();

static void hideUnhideInit()
{
    tutorialInTeam(QIV_SCOPE_MACHINE);
    if (isHelpless(currentEnemy())) {
        qivTeamBeEvasive();
        qivTeamSetFuelPercent(0);
    }
    qivShipsHide(missionOwnShips());
    qivEnterState("Hidden", hiddenInit, tutorialHiddenWatch);
}

// Once the team is gone: its death is known and the next team comes out.
void tutorialHideUnhideWatch()
{
    tutorialInTeam(QIV_SCOPE_MACHINE);
    if (!tutorialOnce("_VIFONCE012", [] { return qivTeamShipCount() == 0; })) {
        return;
    }
    const EnemyTeam& team = currentEnemy();
    qivVarDefineWith(team.deathVariable, 1);
    if (team.successor != nullptr) {
        qivMessageToTeam(qivTeamByName(team.successor), "UnhideBuddy");
    }
    qivEnterState("NullState", nullStateInit, tutorialNullStateWatch);
}

static void hiddenInit()
{
    tutorialInTeam(QIV_SCOPE_STATE);
}

void tutorialHiddenWatch()
{
    tutorialInTeam(QIV_SCOPE_STATE);
    if (qivTeamGotMessage("UnhideBuddy") == 0) {
        return;
    }
    qivShipsUnhide(missionOwnShips());
    const EnemyTeam& team = currentEnemy();
    if (isHelpless(team)) {
        qivEnterState("SitAroundAndTakeIt", sitAroundInit, tutorialSitAroundWatch);
    } else if (team.waitSeconds != 0) {
        qivEnterState("Idle", idleInit, tutorialIdleWatch);
    } else {
        qivEnterState("AttackEnemy", attackEnemyInit, tutorialAttackEnemyWatch);
    }
}

static void sitAroundInit()
{
    tutorialInTeam(QIV_SCOPE_STATE);
    qivVarDefineWith("CurrentCount", qivTeamShipCount());
}

// One report a tick in which ships were lost, however many.
void tutorialSitAroundWatch()
{
    tutorialInTeam(QIV_SCOPE_STATE);
    const int32_t count = qivTeamShipCount();
    if (qivVarRead("CurrentCount") - count > 0) {
        qivMessageToTeam(qivTeamByName("Dummy"), "HelplessKilled");
        qivVarWrite("CurrentCount", count);
    }
}

static void idleInit()
{
    tutorialInTeam(QIV_SCOPE_STATE);
}

// The scouts' way home is taken from the team's messages only on a tick on
// which the player has a frigate.
void tutorialIdleWatch()
{
    tutorialInTeam(QIV_SCOPE_STATE);
    if (tutorialOnce("_VIFONCE013", [] {
            return qivFindEnemyShipsOfType(qivSelectionByName("Attackers"), "StandardFrigate") != 0 &&
                   qivTeamGotMessage("OnTheWayHome") != 0;
        })) {
        qivTimerAddAndRun("Waitorama", currentEnemy().waitSeconds);
    }
    if (qivTimerDoneRemove("Waitorama") != 0) {
        qivMessageToAll("AttackingBaddies");
        qivEnterState("AttackEnemy", attackEnemyInit, tutorialAttackEnemyWatch);
    }
}

static void attackEnemyInit()
{
    tutorialInTeam(QIV_SCOPE_STATE);
    qivFindEnemyShipsOfType(targets(), currentEnemy().targetType);
    qivTeamAttack(targets());
    qivTimerAddAndRun("AttackTimer", 30);
}

// Every 30 seconds the team chooses its own kind of target again; the shared
// target list running empty sends it looking for any.
void tutorialAttackEnemyWatch()
{
    tutorialInTeam(QIV_SCOPE_STATE);
    if (qivTimerDoneRemove("AttackTimer") != 0) {
        qivEnterState("AttackEnemy", attackEnemyInit, tutorialAttackEnemyWatch);
    } else if (qivSelectionCount(targets()) == 0) {
        qivEnterState("WaitForMore", waitForMoreInit, tutorialWaitForMoreWatch);
    }
}

static void waitForMoreInit()
{
    tutorialInTeam(QIV_SCOPE_STATE);
    if (qivFindEnemyShipsOfClass(targets(), "CLASS_Frigate") != 0 ||
        qivFindEnemyShipsOfClass(targets(), "CLASS_Fighter") != 0) {
        qivTeamAttack(targets());
    }
}

void tutorialWaitForMoreWatch()
{
    tutorialInTeam(QIV_SCOPE_STATE);
    if (qivSelectionCount(targets()) == 0) {
        qivEnterState("WaitForMore", waitForMoreInit, tutorialWaitForMoreWatch);
    }
}

static void nullStateInit()
{
    tutorialInTeam(QIV_SCOPE_STATE);
}

void tutorialNullStateWatch()
{
    tutorialInTeam(QIV_SCOPE_STATE);
}

void tutorialHideUnhideStart()
{
    for (const EnemyTeam& team : enemyTeams) {
        if (AITeam* enemy = qivTeamByName(team.name)) {
            qivStartTeamMachine("HideUnhide", hideUnhideInit, tutorialHideUnhideWatch, enemy);
        }
    }
}
