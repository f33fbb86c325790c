// Mission 5's rules that every team machine shares: the target choice by a
// list of filters, the search for the player's salvage corvettes, the test
// of a running attack and the act-3 advance on the player's mothership.
#include "missions/mission05.h"
#include "missions/missions.h"
#include "script/qiv.h"
#include "script/qivpresent.h"
#include "script/qivquery.h"
#include "script/qivteam.h"
#include "script/qivvars.h"

namespace {

constexpr float SALVAGE_SEARCH_DISTANCE = 15000.0f;
constexpr int32_t ORDER_ATTACK = 2;

} // namespace

// Tries the filters in order and stops at the first that finds a ship: if filter 0 gives none and
// filter 1 gives four, filter 2 is not run. The result is false when no attack order was given.
bool mission05TargetChoice(const char* target, const Mission05Filter* filters, int32_t count, const char* last)
{
    SelectionBuffer* targets = qivSelectionByName(target);
    bool found = false;
    for (int32_t i = 0; i < count && !found; ++i) {
        SelectionBuffer* source = qivSelectionByName(filters[i].source);
        if (filters[i].byType) {
            qivSelectType(targets, source, filters[i].name);
        } else {
            qivSelectClass(targets, source, filters[i].name);
        }
        found = qivSelectionCount(targets) > 0;
    }
    // After a run of filters the target selection is empty here. With a count of zero no filter
    // has run, so the fallback ships join whatever the target selection already held.
    if (!found) {
        qivSelectionAdd(targets, qivSelectionByName(last));
    }
    if (qivSelectionCount(targets) == 0) {
        return false;
    }
    qivTeamAttack(targets);
    return true;
}

// An early false leaves the found selection as it was, so its content belongs to this search only
// after a true result.
bool mission05SalvageSearch(const char* look, const char* found)
{
    SelectionBuffer* near = qivSelectionByName(look);
    if (qivEnemiesNearTeam(near, SALVAGE_SEARCH_DISTANCE) == 0) {
        return false;
    }
    SelectionBuffer* salvage = qivSelectionByName(found);
    qivSelectType(salvage, near, "SalCapCorvette");
    return qivSelectionCount(salvage) > 0;
}

bool mission05AttackRunning(const char* targets, const char* team)
{
    return missionCount(targets) > 0 && qivShipsOrderKind(qivTeamShipsByName(team)) == ORDER_ATTACK;
}

void mission05Act3Advance(const char* found)
{
    SelectionBuffer* near = qivSelectionByName(found);
    qivEnemiesInVolume(qivVolumeByName("MothershipVolume"), near);
    SelectionBuffer* mothership = qivSelectionByName("Mothership");
    qivSelectClass(mothership, near, "CLASS_Mothership");
    qivTeamMoveAttack(mothership);
}

// Narrows the caller's attackers selection in place, leaving no motherships in it. One mothership
// and two frigates give true, the mothership alone gives false.
bool mission05AttackedByMoreThanMotherships(const char* attackers)
{
    SelectionBuffer* ships = qivSelectionByName(attackers);
    if (qivAttackersOfCurrentTeam(ships) == 0) {
        return false;
    }
    SelectionBuffer* mothership = qivSelectionByName("Mothership");
    qivSelectClass(mothership, ships, "CLASS_Mothership");
    qivSelectionRemove(ships, mothership);
    return qivSelectionCount(ships) > 0;
}

// The report variable works as a latch. With number 2 it goes from 0 to 2 once a frigate is among
// the attackers, stays 2 while anyone still attacks the team, and drops to 0 when nobody does.
void mission05ReportFrigateAttack(const char* attackers, const char* frigates, const char* scratch, const char* report,
                                  int32_t number)
{
    SelectionBuffer* attackedBy = qivSelectionByName(attackers);
    if (qivAttackersOfCurrentTeam(attackedBy) != 0 && qivVarRead(report) == 0) {
        SelectionBuffer* vsFrigates = qivSelectionByName(frigates);
        qivSelectClass(vsFrigates, attackedBy, "CLASS_Frigate");
        if (qivSelectionCount(vsFrigates) > 0) {
            qivVarDefineWith(report, number);
        }
    } else if (qivAttackersOfCurrentTeam(qivSelectionByName(scratch)) == 0 && qivVarRead(report) == number) {
        qivVarDefineWith(report, 0);
    }
}

// True tells the caller to end its tick, because the state has just changed. The flag raised by
// the new state keeps later ticks from entering it again while the team is still empty.
bool mission05WaitWhenEmpty(QivFn watch)
{
    if (missionOwnCount() != 0 || qivVarRead("WaitingForShips") != 0) {
        return false;
    }
    qivEnterState(
        "AllDeadWaitForShips",
        [] {
            missionScopeState();
            qivVarDefineWith("WaitingForShips", 1);
        },
        watch);
    return true;
}

// Clears the flag, so that mission05WaitWhenEmpty can act again if the team is lost a second time.
bool mission05ShipsArrived()
{
    if (missionOwnCount() == 0) {
        return false;
    }
    qivVarRemove("WaitingForShips");
    return true;
}
