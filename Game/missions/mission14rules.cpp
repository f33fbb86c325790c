// Mission 14's rules that its team machines share: the worn-out and carrier
// tests, the target choice by a list of filters, the step-by-step search for
// the nearest ship of a list and the fleet-intelligence wait.
#include "missions/mission14.h"
#include "missions/missions.h"
#include "script/qiv.h"
#include "script/qivpresent.h"
#include "script/qivquery.h"
#include "script/qivteam.h"
#include "script/qivvars.h"

namespace {

// Both limits are exclusive: a fuel of 30 with a health of 40 does not count as worn out.
constexpr int32_t WORN_FUEL = 30;
constexpr int32_t WORN_HEALTH = 40;
constexpr int32_t ORDER_ATTACK = 2;
// Larger than any distance a search is expected to meet, so the first ship measured becomes the
// nearest; it still fits in 32 signed bits.
constexpr int32_t SEARCH_START_DISTANCE = 100000000;

} // namespace

bool mission14WornOut()
{
    // One ship short of fuel is enough, while damage is averaged: healths of 20 and 90 give 55,
    // and the team fights on.
    return qivTeamWorstFuel() < WORN_FUEL || qivTeamMeanHealth() < WORN_HEALTH;
}

bool mission14CarrierPresent()
{
    return missionCount("CPUCarrier") > 0;
}

bool mission14Attacking()
{
    return qivShipsOrderKind(missionOwnShips()) == ORDER_ATTACK;
}

bool mission14ChooseFirst(const char* target, const char* source, const Mission14Filter* filters, int32_t count)
{
    SelectionBuffer* targets = qivSelectionByName(target);
    SelectionBuffer* from = qivSelectionByName(source);
    // Stops at the first filter that finds something, so later kinds are not mixed in. False, also
    // for a count of 0, leaves the fallback to the caller.
    for (int32_t i = 0; i < count; ++i) {
        const int32_t found = filters[i].byType ? qivSelectType(targets, from, filters[i].name)
                                                : qivSelectClass(targets, from, filters[i].name);
        if (found > 0) {
            return true;
        }
    }
    return false;
}

void mission14SearchDefine(const Mission14Search& search)
{
    // The search states call this on each entry. Without the guard the index would go back to 0
    // each time, and a list of two or more would not come to an end.
    if (missionOnce(search.once, [] { return true; })) {
        qivVarDefineWith(search.index, 0);
        qivVarDefineWith("ShortestDistance", SEARCH_START_DISTANCE);
        qivVarDefineWith("TempDist", 0);
    }
}

void mission14SearchStep(const Mission14Search& search)
{
    SelectionBuffer* test = qivSelectionByName(search.test);
    qivSelectIndex(test, qivSelectionByName(search.list), qivVarRead(search.index));
    qivVarWrite("TempDist", qivPointsDistance(qivSelectionCentre(search.test), qivCurrentTeamCentre()));
    // With distances of 9000, 7000 and 7000 the first ship beats the starting value, the second
    // replaces it and the third does not, as an equal distance keeps the earlier ship.
    if (qivVarRead("TempDist") < qivVarRead("ShortestDistance")) {
        SelectionBuffer* closest = qivSelectionByName(search.closest);
        qivSelectionClear(closest);
        qivSelectionAdd(closest, test);
        qivVarWrite("ShortestDistance", qivVarRead("TempDist"));
    }
    // Moves on whether or not the ship was nearer; otherwise the search would measure the same one
    // again.
    qivVarIncrement(search.index);
}

bool mission14SearchDone(const Mission14Search& search)
{
    // At or past the end counts as done, so an empty list or one that shrank during the search
    // also finishes.
    return qivVarRead(search.index) >= missionCount(search.list);
}

void mission14NullEnter()
{
    // A state without init and watch: nothing in it leads the team out again.
    qivEnterState("NullState", nullptr, nullptr);
}

void mission14LaunchInit()
{
    missionScopeState();
    qivTeamLaunch();
}
