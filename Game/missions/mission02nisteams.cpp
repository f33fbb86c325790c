// Mission 2's teams that attack right after the cinematic, "NISTeamFighter"
// and "NISTeamCorvette": they survey the player's ships near the player's
// mothership on every step and choose whom to attack by a fixed priority
// and thresholds, dropping a target group when it shrinks, stops fighting
// back or (for the resource and research ships) has been hurt enough.
#include "missions/mission02.h"
#include "missions/missions.h"
#include "script/qiv.h"
#include "script/qivquery.h"
#include "script/qivteam.h"
#include "script/qivvars.h"

namespace {

enum : int32_t { FIGHTER_TEAM, CORVETTE_TEAM };

// The target groups a team chooses from, and the variable of each.
enum : int32_t { FIGHTERS, CORVETTES, RESOURCE, RESEARCH, MOTHERSHIP };
const char* const attackingVariables[] = {"AttackingFighter", "AttackingCorvette", "AttackingResource",
                                          "AttackingResearch", "AttackingMothership"};

struct NisTeam {
    const char* team;
    const char* entireFleet;
    const char* groups[5]; // by the group enum
    const char* salCaps;
    const char* resourceDamaged;
    const char* researchDamaged;
    const char* nullCorvette;
    const char* nullFighter;
    const char* nullMothership;
    int32_t researchDamagedPercent;
    int32_t fighterChoice;   // more fighters than this are attacked
    int32_t fighterRecheck;  // more of the fighter team's fighters than this: choose again
};

const NisTeam nisTeams[2] = {
    {"NISTeamFighter", "EntireFleet", {"Fighter", "Corvette", "Resource", "Research", "Mothership"}, "PlayerSalCaps",
     "ResourceDamaged", "ResearchDamaged", "Null746", "Null749", "Null750", 70, 2, 2},
    {"NISTeamCorvette", "EntireFleet2", {"Fighter2", "Corvette2", "Resource2", "Research2", "Mothership2"},
     "PlayerSalCaps2", "ResourceDamaged2", "ResearchDamaged2", "Null7462", "Null7492", "Null7502", 55, 3, 3},
};

// The fighter team's own survey, which the corvette team's checks read too.
bool fighterTeamHas(int32_t group, int32_t more)
{
    return mission02Count(nisTeams[FIGHTER_TEAM].groups[group]) > more;
}

// The player's ships near the player's mothership, by kind; the corvettes
// without the salvage corvettes, unless the init refills.
template <int32_t T>
void survey(bool withoutSalCaps)
{
    const NisTeam& row = nisTeams[T];
    SelectionBuffer* fleet = qivSelectionByName(row.entireFleet);
    if (qivEnemiesInVolume(qivVolumeByName("MothershipSphere"), fleet) == 0) {
        return;
    }
    qivSelectType(qivSelectionByName(row.groups[RESEARCH]), fleet, "ResearchShip");
    qivSelectClass(qivSelectionByName(row.groups[RESOURCE]), fleet, "CLASS_Resource");
    qivSelectClass(qivSelectionByName(row.groups[FIGHTERS]), fleet, "CLASS_Fighter");
    qivSelectClass(qivSelectionByName(row.groups[CORVETTES]), fleet, "CLASS_Corvette");
    if (withoutSalCaps) {
        qivSelectType(qivSelectionByName(row.salCaps), fleet, "SalCapCorvette");
        qivSelectionRemove(qivSelectionByName(row.groups[CORVETTES]), qivSelectionByName(row.salCaps));
    }
    qivSelectClass(qivSelectionByName(row.groups[MOTHERSHIP]), fleet, "CLASS_Mothership");
}

template <int32_t T>
void attackInit();
template <int32_t T>
void watchAttackWatch();

template <int32_t T>
void enterAttack()
{
    qivEnterState("Attack", attackInit<T>, nullptr);
}

template <int32_t T>
void nullStateInit()
{
    missionScopeState();
    qivVarDefineWith("NowInNullState", 1);
}

template <int32_t T>
void enterNullState()
{
    qivEnterState("NullState", nullStateInit<T>, nullptr);
}

template <int32_t T>
void teamWatch()
{
    missionScopeMachine();
    survey<T>(true);
    if (qivVarRead("NowInNullState") == 0 && qivTeamShipCount() == 0) {
        enterNullState<T>();
    }
}

// Attacks the group when it holds enough ships: true when it did.
template <int32_t T>
bool attackGroup(int32_t group, bool enough)
{
    if (!enough) {
        return false;
    }
    qivTeamAttack(qivSelectionByName(nisTeams[T].groups[group]));
    qivVarDefineWith(attackingVariables[group], 1);
    qivEnterState("WatchAttack", nullptr, watchAttackWatch<T>);
    return true;
}

template <int32_t T>
bool groupAtLeastOne(int32_t group, const char* never)
{
    return mission02Count(nisTeams[T].groups[group]) >= 1 && (never == nullptr || qivVarRead(never) == 0);
}

// The first group that holds enough ships, by the team's priority; none
// leaves the team in this state.
template <int32_t T>
void attackInit()
{
    missionScopeState();
    const NisTeam& row = nisTeams[T];
    const bool fighters = mission02Count(row.groups[FIGHTERS]) > row.fighterChoice;
    const bool corvettes = mission02Count(row.groups[CORVETTES]) > 1;
    if constexpr (T == FIGHTER_TEAM) {
        qivTeamBeAggressive();
        (void)(attackGroup<T>(FIGHTERS, fighters) || attackGroup<T>(CORVETTES, corvettes) ||
               attackGroup<T>(RESOURCE, groupAtLeastOne<T>(RESOURCE, "NeverAttackResourceAgain")) ||
               attackGroup<T>(RESEARCH, groupAtLeastOne<T>(RESEARCH, "NeverAttackResearchAgain")) ||
               attackGroup<T>(MOTHERSHIP, groupAtLeastOne<T>(MOTHERSHIP, nullptr)));
    } else {
        (void)(attackGroup<T>(RESEARCH, groupAtLeastOne<T>(RESEARCH, "NeverAttackResearchAgain")) ||
               attackGroup<T>(RESOURCE, groupAtLeastOne<T>(RESOURCE, "NeverAttackResourceAgain")) ||
               attackGroup<T>(FIGHTERS, fighters) || attackGroup<T>(CORVETTES, corvettes) ||
               attackGroup<T>(MOTHERSHIP, groupAtLeastOne<T>(MOTHERSHIP, nullptr)));
    }
}

template <int32_t T>
void chooseAgain(int32_t group)
{
    qivVarRemove(attackingVariables[group]);
    enterAttack<T>();
}

// Stronger player groups near the mothership draw the team away.
bool biggerGroupsThere(int32_t fighterRecheck, bool corvettesToo)
{
    return fighterTeamHas(FIGHTERS, fighterRecheck) || (corvettesToo && fighterTeamHas(CORVETTES, 1));
}

template <int32_t T>
bool noAttackers(const char* scratch)
{
    return qivAttackersOfCurrentTeam(qivSelectionByName(scratch)) == 0;
}

// A resource or research group is dropped for good once empty or once one
// of its ships has been hurt enough.
template <int32_t T>
bool hurtGroupDropped(int32_t group, const char* damaged, int32_t percent, const char* never)
{
    const NisTeam& row = nisTeams[T];
    qivSelectDamaged(qivSelectionByName(damaged), qivSelectionByName(row.groups[group]), percent);
    if (mission02Count(row.groups[group]) == 0 || mission02Count(damaged) > 0) {
        qivVarDefineWith(never, 1);
        return true;
    }
    return biggerGroupsThere(row.fighterRecheck, true);
}

// The current target group tested; true when the team chooses again.
template <int32_t T>
bool groupGivenUp(int32_t* group)
{
    const NisTeam& row = nisTeams[T];
    if (qivVarRead("AttackingCorvette") == 1) {
        *group = CORVETTES;
        return mission02Count(row.groups[CORVETTES]) < 2 || noAttackers<T>(row.nullCorvette) ||
               biggerGroupsThere(row.fighterRecheck, false);
    }
    if (qivVarRead("AttackingResource") == 1) {
        *group = RESOURCE;
        return hurtGroupDropped<T>(RESOURCE, row.resourceDamaged, 70, "NeverAttackResourceAgain");
    }
    if (qivVarRead("AttackingResearch") == 1) {
        *group = RESEARCH;
        return hurtGroupDropped<T>(RESEARCH, row.researchDamaged, row.researchDamagedPercent,
                                   "NeverAttackResearchAgain");
    }
    if (qivVarRead("AttackingFighter") == 1) {
        *group = FIGHTERS;
        return mission02Count(row.groups[FIGHTERS]) < 4 || noAttackers<T>(row.nullFighter);
    }
    if (qivVarRead("AttackingMothership") == 1) {
        *group = MOTHERSHIP;
        return mission02Count(row.groups[MOTHERSHIP]) == 0 || noAttackers<T>(row.nullMothership) ||
               biggerGroupsThere(row.fighterRecheck, true);
    }
    return false;
}

template <int32_t T>
void watchAttackWatch()
{
    missionScopeState();
    int32_t group = FIGHTERS;
    if (groupGivenUp<T>(&group)) {
        chooseAgain<T>(group);
    } else if (qivShipsOrderKind(qivTeamShipsByName(nisTeams[T].team)) != 2) {
        enterAttack<T>();
    }
}

void attackMothershipInit()
{
    missionScopeState();
    qivTeamAttackPlayerMothership();
    if (qivVarRead("G_Nis2Complete") != 0) {
        qivTimerAddAndRun("AttackingMothershipTimer", 25);
    }
}

void attackMothershipWatch()
{
    missionScopeState();
    if (qivTimerDoneRemove("AttackingMothershipTimer")) {
        enterAttack<FIGHTER_TEAM>();
    }
}

void fighterTeamInit()
{
    missionScopeMachine();
    qivEnterState("AttackMothership", attackMothershipInit, attackMothershipWatch);
}

void corvetteTeamInit()
{
    missionScopeMachine();
    survey<CORVETTE_TEAM>(false);
    if (qivVarRead("NowInNullState") != 0 || qivTeamShipCount() > 0) {
        enterAttack<CORVETTE_TEAM>();
    } else {
        enterNullState<CORVETTE_TEAM>();
    }
}

const AitWatchFn nisTeamWatches[] = {
    teamWatch<FIGHTER_TEAM>,        teamWatch<CORVETTE_TEAM>, attackMothershipWatch,
    watchAttackWatch<FIGHTER_TEAM>, watchAttackWatch<CORVETTE_TEAM>,
};

} // namespace

const Mission02Machine mission02NisTeamMachines[2] = {
    {"NISTeamFighter", fighterTeamInit, teamWatch<FIGHTER_TEAM>},
    {"NISTeamCorvette", corvetteTeamInit, teamWatch<CORVETTE_TEAM>},
};

const AitWatchFn* mission02NisTeamWatches(int32_t* count)
{
    *count = int32_t(sizeof nisTeamWatches / sizeof nisTeamWatches[0]);
    return nisTeamWatches;
}
