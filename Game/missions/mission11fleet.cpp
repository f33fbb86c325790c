// Mission 11's enemy fleet: the machine "Cruiser" on the teams "Cruiser",
// "Destroyers" and "IonCannonFrigates" presses the attack on the traders,
// turns on whoever attacks it (the player's mothership aside) and on the
// player's salvage corvettes at work near it, and goes for the player's
// mothership when nothing else is left to fight.
#include "missions/mission11.h"
#include "missions/missions.h"
#include "script/qiv.h"
#include "script/qivpresent.h"
#include "script/qivquery.h"
#include "script/qivteam.h"
#include "script/qivvars.h"

namespace {

constexpr int32_t ORDER_ATTACK = 2;
constexpr int32_t ORDER_SPECIAL = 7;
constexpr float SALVAGE_WATCH = 15000.0f;

// Each team's own selections.
struct FleetTeam {
    const char* team;
    const char* attackers;
    const char* near;
    const char* salvagers;
    const char* targets;
};

const FleetTeam fleetTeams[] = {
    {"Cruiser", "CruiserUnderAttack", "CruiserL00kingForSCs", "CruiserFoundSomeSCs", "CruiserNearbyTargets"},
    {"Destroyers", "DestroyersUnderAttack", "DestroyersL00kingForSCs", "DestroyersFoundSomeSCs",
     "DestroyersNearbyTargets"},
    {"IonCannonFrigates", "IonFrigUnderAttack", "IonFrigL00kingForSCs", "IonFrigFoundSomeSCs", "IonFrigNearbyTargets"},
};

// The current team's row; null for a team that is none of them.
const FleetTeam* currentRow()
{
    for (const FleetTeam& row : fleetTeams) {
        if (qivIsCurrentTeam(qivTeamByName(row.team)) != 0) {
            return &row;
        }
    }
    return nullptr;
}

void attackTradersWatch();
void defendInit();
void defendWatch();
void attackMothershipInit();
void attackMothershipWatch();

void enterDefend()
{
    qivEnterState("DefendYourself", defendInit, defendWatch);
}

// Attacked by anything but the player's mothership.
bool attackedByFleet(const FleetTeam& row)
{
    SelectionBuffer* attackers = qivSelectionByName(row.attackers);
    if (qivAttackersOfCurrentTeam(attackers) == 0) {
        return false;
    }
    SelectionBuffer* mothership = qivSelectionByName("Mothership");
    qivSelectClass(mothership, attackers, "CLASS_Mothership");
    qivSelectionRemove(attackers, mothership);
    return qivSelectionCount(attackers) > 0;
}

// A salvage corvette near the team at work on a capture.
bool salvageThreat(const FleetTeam& row)
{
    SelectionBuffer* near = qivSelectionByName(row.near);
    if (qivEnemiesNearTeam(near, SALVAGE_WATCH) == 0) {
        return false;
    }
    SelectionBuffer* salvagers = qivSelectionByName(row.salvagers);
    qivSelectType(salvagers, near, "SalCapCorvette");
    return qivSelectionCount(salvagers) >= 1 && qivShipsOrderKind(salvagers) == ORDER_SPECIAL;
}

// The watch of the states that fight something else until threatened.
void threatWatch()
{
    missionScopeState();
    const FleetTeam* row = currentRow();
    if (row != nullptr && (attackedByFleet(*row) || salvageThreat(*row))) {
        enterDefend();
    }
}

void attackTradersInit()
{
    missionScopeState();
    if (currentRow() != nullptr) {
        qivTeamMoveAttack(qivTeamShipsByName("Traders"));
    }
}

void attackTradersWatch()
{
    threatWatch();
}

// The targets by kind: salvage corvettes among the attackers, then those
// last found near, then corvettes, frigates and fighters among the
// attackers, then any attacker.
void defendInit()
{
    missionScopeState();
    const FleetTeam* row = currentRow();
    if (row == nullptr) {
        return;
    }
    SelectionBuffer* targets = qivSelectionByName(row->targets);
    SelectionBuffer* attackers = qivSelectionByName(row->attackers);
    const bool found = qivSelectType(targets, attackers, "SalCapCorvette") != 0 ||
                       qivSelectType(targets, qivSelectionByName(row->salvagers), "SalCapCorvette") != 0 ||
                       qivSelectClass(targets, attackers, "CLASS_Corvette") != 0 ||
                       qivSelectClass(targets, attackers, "CLASS_Frigate") != 0 ||
                       qivSelectClass(targets, attackers, "CLASS_Fighter") != 0;
    if (!found) {
        qivSelectionAdd(targets, attackers);
    }
    if (qivSelectionCount(targets) >= 1) {
        qivTeamAttack(targets);
    } else {
        qivEnterState("AttackPlayerMothership", attackMothershipInit, attackMothershipWatch);
    }
}

void defendWatch()
{
    missionScopeState();
    const FleetTeam* row = currentRow();
    if (row == nullptr) {
        return;
    }
    const bool fighting = qivSelectionCount(qivSelectionByName(row->targets)) > 0 &&
                          qivShipsOrderKind(&qivCurrentTeam->shipList) == ORDER_ATTACK;
    if (!fighting || salvageThreat(*row)) {
        enterDefend(); // the targets chosen anew
    }
}

void attackMothershipInit()
{
    missionScopeState();
    if (currentRow() != nullptr) {
        qivTeamMoveAttack(qivSelectionByName("PlayerMothership"));
    }
}

void attackMothershipWatch()
{
    threatWatch();
}

const AitWatchFn fleetWatches[] = {
    mission11CruiserWatch,
    attackTradersWatch,
    defendWatch,
    attackMothershipWatch,
};

} // namespace

void mission11CruiserInit()
{
    missionScopeMachine();
    qivEnterState("AttackTraders", attackTradersInit, attackTradersWatch);
}

// The fleet's part ends with the objective.
void mission11CruiserWatch()
{
    missionScopeMachine();
    if (missionOnce(16, [] { return qivObjectiveState("DestroyFleet") == 1; })) {
        qivEnterState("NullState", nullptr, nullptr);
    }
}

const AitWatchFn* mission11FleetWatches(int32_t* count)
{
    *count = int32_t(sizeof fleetWatches / sizeof fleetWatches[0]);
    return fleetWatches;
}
