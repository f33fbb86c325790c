// Mission 2's attack teams of the third act, "ACT3Fighters",
// "ACT3Corvettes1" (missile corvettes) and "ACT3Corvettes2" (standard
// corvettes): docked in the enemy mothership until the act begins, they then
// loop through a master state that surveys the player's ships near the
// player's mothership and in the whole level and chooses where and whom to
// attack, by priorities and thresholds of each team.  They defend themselves
// against larger attacks, help the enemy mothership when it is attacked (all
// but the standard corvettes), replace their losses, and dock and leave when
// the mothership flees.
#include "missions/mission02.h"
#include "missions/missions.h"
#include "script/qiv.h"
#include "script/qivattrib.h"
#include "script/qivquery.h"
#include "script/qivteam.h"
#include "script/qivvars.h"

namespace {

// The values index act3Teams and serve as the template argument T of each state function, so they
// must keep the order of the table's rows.
enum : int32_t { FIGHTERS_TEAM, CORVETTES1_TEAM, CORVETTES2_TEAM, TEAMS };

// The survey's selections: the whole, then one per target group.
enum : int32_t { ENTIRE, FIGHTER, CORVETTE, RESOURCE, RESEARCH, NONCOMBAT, MOTHERSHIP, SURVEY, NO_GROUP = -1 };
// attackStateInit sets the variable of the group it attacks to 1, and groupGivenUp reads the same
// names as literals, so a name changed here must be changed there too. ENTIRE is never a target
// and has none.
const char* const attackingVariables[SURVEY] = {nullptr,
                                                "AttackingFighter",
                                                "AttackingCorvette",
                                                "AttackingResource",
                                                "AttackingResearch",
                                                "AttackingNonCombat",
                                                "AttackingMothership"};
// Research ships have no class here because surveyFill picks them by the type "ResearchShip".
// ENTIRE needs none, as it is the source the groups are picked from.
const char* const surveyClasses[SURVEY] = {nullptr,           "CLASS_Fighter",   "CLASS_Corvette",
                                           "CLASS_Resource",  nullptr,           "CLASS_NonCombat",
                                           "CLASS_Mothership"};

// Whatever differs between the three teams stands in one row, and the state templates read it
// through act3Teams[T]. The rows share no selection, timer or docked flag name.
struct Act3Team {
    const char* underAttack;
    const char* mothership;
    const char* fighterLook;
    const char* corvetteLook;
    const char* fighters;
    const char* launchTimer;
    const char* dockedFlag;
    // The number under which dockForGoodWatch calls missionOnce; it differs in each row so that
    // one team's docking does not use up another's.
    int32_t dockOnce;
    const char* nearGroups[SURVEY];
    const char* nearResearchDamaged;
    // The last entry is null: surveyFill skips it, and groupTargeted answers false for it.
    const char* worldGroups[SURVEY]; // no mothership group
    const char* worldResearchDamaged;
    // Tried from left to right by attackStateInit. A shorter order is filled up with NO_GROUP.
    int32_t choice[6]; // the group order of the attack states
    // The number of fighters among the attackers from which defendInit goes for the fighters alone
    // and leaves the rest.
    int32_t defendFightersAtLeast;
    bool helpsMothership;
    Mission02Reinforcements reinforcements;
};

// The orders differ by team: the fighters begin with fighters, "ACT3Corvettes1" with corvettes and
// then resource ships, and "ACT3Corvettes2" leaves resource ships out. Rows are found by the team
// enum.
const Act3Team act3Teams[TEAMS] = {
    {"ACT3FightersUnderAttack",
     "ACT3FightersMothership",
     "ACT3FightersFighterLOOK",
     "ACT3FightersCorvetteLOOK",
     "ACT3FightersFighters",
     "ACT3FightersHaveLaunched",
     "G_ACT3FightersHaveDocked",
     31,
     {"ACT3EntireFleet1", "ACT3Fighter1", "ACT3Corvette1", "ACT3Resource1", "ACT3Research1", "ACT3NonCombat1",
      "ACT3Mothership1"},
     "ACT3ResearchDamaged1",
     {"ACT3WORLDEntireWorld1", "ACT3WORLDFighter1", "ACT3WORLDCorvette1", "ACT3WORLDResource1",
      "ACT3WORLDResearch1", "ACT3WORLDNonCombat1", nullptr},
     "ACT3WORLDResearchDamaged1",
     {FIGHTER, CORVETTE, RESOURCE, RESEARCH, NONCOMBAT, MOTHERSHIP},
     1,
     true,
     {"P1Fighter", "G_TOTALOriginalACT3Fighters", "G_TOTALACT3FightersKilled", true}},
    {"ACT3Corvettes1UnderAttack",
     "ACT3Corvettes1Mothership",
     "ACT3Corvettes1FighterLOOK",
     "ACT3Corvettes1CorvetteLOOK",
     "ACT3Corvettes1Fighters",
     "ACT3Corvettes1HaveLaunched",
     "G_ACT3Corvettes1HaveDocked",
     32,
     {"ACT3EntireFleet2", "ACT3Fighter2", "ACT3Corvette2", "ACT3Resource2", "ACT3Research2", "ACT3NonCombat2",
      "ACT3Mothership2"},
     "ACT3ResearchDamaged2",
     {"ACT3WORLDEntireWorld2", "ACT3WORLDFighter2", "ACT3WORLDCorvette2", "ACT3WORLDResource2",
      "ACT3WORLDResearch2", "ACT3WORLDNonCombat2", nullptr},
     "ACT3WORLDResearchDamaged2",
     {CORVETTE, RESOURCE, FIGHTER, RESEARCH, NONCOMBAT, MOTHERSHIP},
     4,
     true,
     {"P1MissileCorvette", "G_TOTALOriginalACT3Corvettes1", "G_TOTALACT3Corvettes1Killed", true}},
    {"ACT3Corvettes2UnderAttack",
     "ACT3Corvettes2Mothership",
     "ACT3Corvettes2FighterLOOK",
     "ACT3Corvettes2CorvetteLOOK",
     "ACT3Corvettes2Fighters",
     "ACT3Corvettes2HaveLaunched",
     "G_ACT3Corvettes2HaveDocked",
     33,
     {"ACT3EntireFleet3", "ACT3Fighter3", "ACT3Corvette3", "ACT3Resource3", "ACT3Research3", "ACT3NonCombat3",
      "ACT3Mothership3"},
     "ACT3ResearchDamaged3",
     {"ACT3WORLDEntireWorld3", "ACT3WORLDFighter3", "ACT3WORLDCorvette3", "ACT3WORLDResource3",
      "ACT3WORLDResearch3", "ACT3WORLDNonCombat3", nullptr},
     "ACT3WORLDResearchDamaged3",
     {FIGHTER, CORVETTE, RESEARCH, NONCOMBAT, MOTHERSHIP, NO_GROUP},
     4,
     false,
     {"P1StandardCorvette", "G_TOTALOriginalACT3Corvettes2", "G_TOTALACT3Corvettes2Killed", true}},
};

// More ships in the group than this make it a target (at least one for the
// groups of ships that cannot fight).
int32_t groupThreshold(int32_t group)
{
    // The test is "more than", so 4 fighters, 3 corvettes or 1 ship of another group are enough.
    // groupGivenUp ends an attack below the same numbers (under 4, under 3, none), so the two must
    // be changed together.
    return group == FIGHTER ? 3 : group == CORVETTE ? 2 : 0;
}

bool groupTargeted(const char* selection, int32_t group)
{
    // The null test must come first, for the world survey has no mothership selection to count.
    return selection != nullptr && mission02Count(selection) > groupThreshold(group);
}

// The states enter one another in circles, master to attack and back for one, so their functions
// are declared before the helpers that name them.
template <int32_t T, bool World>
void attackStateInit();
template <int32_t T, bool World>
void attackStateWatch();
template <int32_t T>
void launchInit();
template <int32_t T>
void launchWatch();
template <int32_t T>
void masterWatch();
template <int32_t T>
void attackMothershipInit();
template <int32_t T>
void attackMothershipWatch();
template <int32_t T>
void defendInit();
template <int32_t T>
void defendWatch();
template <int32_t T>
void helpInit();
template <int32_t T>
void helpWatch();
template <int32_t T>
void allDeadWatch();
template <int32_t T>
void dockForGoodInit();
template <int32_t T>
void dockForGoodWatch();
void bugginOutInit();
void bugginOutWatch();

// No init is needed, since masterWatch makes a new survey at each of its steps and depends on
// nothing prepared on entry.
template <int32_t T>
void enterMaster()
{
    qivEnterState("MASTERLooking", nullptr, masterWatch<T>);
}

template <int32_t T>
void enterDockForGood()
{
    qivEnterState("DockForGood", dockForGoodInit<T>, dockForGoodWatch<T>);
}

template <int32_t T>
void enterDefend()
{
    qivEnterState("Defend", defendInit<T>, defendWatch<T>);
}

template <int32_t T>
void enterHelp()
{
    qivEnterState("GoHelpP1Mothership", helpInit<T>, helpWatch<T>);
}

// Attacked by more than 3 fighters or else more than 2 corvettes, the
// motherships among the attackers not counted: true when the team defends.
template <int32_t T>
bool defendsItself()
{
    const Act3Team& row = act3Teams[T];
    SelectionBuffer* attackers = qivSelectionByName(row.underAttack);
    if (qivAttackersOfCurrentTeam(attackers) == 0) {
        return false;
    }
    // The motherships are taken out before the classes are counted, and the reduced selection
    // stays behind in underAttack. defendInit picks its targets from it, so the team does not turn
    // on a mothership that fires at it.
    qivSelectClass(qivSelectionByName(row.mothership), attackers, "CLASS_Mothership");
    qivSelectionRemove(attackers, qivSelectionByName(row.mothership));
    qivSelectClass(qivSelectionByName(row.fighterLook), attackers, "CLASS_Fighter");
    qivSelectClass(qivSelectionByName(row.corvetteLook), attackers, "CLASS_Corvette");
    // Either class alone must pass its limit: 3 fighters with 2 corvettes leave the team at its
    // task, while 4 fighters, or 3 corvettes, make it defend.
    if (mission02Count(row.fighterLook) > 3 || mission02Count(row.corvetteLook) > 2) {
        enterDefend<T>();
        return true;
    }
    return false;
}

template <int32_t T>
bool helpsMothership()
{
    // The row's flag is tested first, so for "ACT3Corvettes2" this is false whatever the variable
    // holds.
    if (act3Teams[T].helpsMothership && qivVarRead("G_P1MothershipUnderAttack") == 1) {
        enterHelp<T>();
        return true;
    }
    return false;
}

template <int32_t T>
bool docksForGood()
{
    if (qivVarRead("G_P1MothershipGettinOut") == 1) {
        enterDockForGood<T>();
        return true;
    }
    return false;
}

// The checks of every attack state: true when one changed the state.
template <int32_t T>
bool commonChecks()
{
    // The order is the priority, and || stops at the first check that changed the state, so one
    // step enters at most one new state. A caller that gets true must return at once and leave the
    // new state alone. If the mothership is both attacked and leaving, a helping team enters the
    // help state first, and helpWatch then sends it to dock.
    return helpsMothership<T>() || docksForGood<T>() || defendsItself<T>();
}

// All three teams share this init, as the order names only the mothership; the watch is a template
// because the launch state it enters belongs to the team.
void dockInstantInit()
{
    missionScopeState();
    qivTeamDockInstantly(qivTeamByName("P1Mothership"));
}

template <int32_t T>
void dockInstantWatch()
{
    missionScopeState();
    // Until this variable is 1 the team does nothing else: the common checks are not made here, so
    // an attack on the mothership does not bring it out early.
    if (qivVarRead("G_BeginACT3Now") == 1) {
        qivEnterState("Launch", launchInit<T>, launchWatch<T>);
    }
}

template <int32_t T>
void launchInit()
{
    missionScopeState();
    // The launch order and its 12-second timer go together, and both are given only to a team that
    // is wholly docked.
    if (qivTeamAllDocked() != 0) {
        qivTeamLaunch();
        qivTimerAddAndRun(act3Teams[T].launchTimer, 12);
    }
}

template <int32_t T>
void launchWatch()
{
    missionScopeState();
    // The common checks come before the timer, so a team can be called to help, dock or defend
    // during the 12 seconds after its launch. The timer is not asked in a step that changed the
    // state.
    if (!commonChecks<T>() && qivTimerDoneRemove(act3Teams[T].launchTimer)) {
        enterMaster<T>();
    }
}

// One survey's selections refilled from the ships in the volume.
void surveyFill(const char* volume, const char* const groups[SURVEY])
{
    SelectionBuffer* entire = qivSelectionByName(groups[ENTIRE]);
    // The whole selection must be filled first, because each group below is picked out of it and
    // not out of the volume.
    qivEnemiesInVolume(qivVolumeByName(volume), entire);
    for (int32_t group = FIGHTER; group < SURVEY; ++group) {
        if (groups[group] == nullptr) {
            continue;
        }
        // A research ship is found by its type, and surveyClasses has a null in this place that
        // must not reach qivSelectClass.
        if (group == RESEARCH) {
            qivSelectType(qivSelectionByName(groups[group]), entire, "ResearchShip");
        } else {
            qivSelectClass(qivSelectionByName(groups[group]), entire, surveyClasses[group]);
        }
    }
}

// Enough fighters or corvettes, or any ship that cannot fight back.
bool surveyWorthAttacking(const char* const groups[SURVEY])
{
    // The loop stops before MOTHERSHIP on purpose: a mothership alone must not start a group
    // attack, since masterWatch keeps it as the last choice with a state of its own.
    for (int32_t group = FIGHTER; group <= NONCOMBAT; ++group) {
        if (groupTargeted(groups[group], group)) {
            return true;
        }
    }
    return false;
}

template <int32_t T>
void masterWatch()
{
    missionScopeState();
    if (commonChecks<T>()) {
        return;
    }
    const Act3Team& row = act3Teams[T];
    // Only this watch refills the survey selections. The attack states read them as they were left
    // here, so both surveys are made before a state is chosen.
    surveyFill("MothershipSphere", row.nearGroups);
    surveyFill("EntireWorldVolume", row.worldGroups);
    // Ships near the mothership come before ships elsewhere, and the mothership comes last. With 3
    // fighters near it and 4 in the whole level, the near survey falls short of its threshold and
    // the world attack is chosen. When nothing qualifies the team stays here and surveys again at
    // the next step.
    if (surveyWorthAttacking(row.nearGroups)) {
        qivEnterState("AttackMothershipSphere", attackStateInit<T, false>, attackStateWatch<T, false>);
    } else if (surveyWorthAttacking(row.worldGroups)) {
        qivEnterState("AttackEntireWorld", attackStateInit<T, true>, attackStateWatch<T, true>);
    } else if (mission02Count(row.nearGroups[MOTHERSHIP]) > 0) {
        qivEnterState("AttackMothership", attackMothershipInit<T>, attackMothershipWatch<T>);
    }
}

// Picks the survey that belongs to the state, so that the init and the watch of one attack state
// work on the same selections.
template <int32_t T, bool World>
const char* const* surveyGroups()
{
    return World ? act3Teams[T].worldGroups : act3Teams[T].nearGroups;
}

// The first group of the team's order that is a target; none gives no order.
template <int32_t T, bool World>
void attackStateInit()
{
    missionScopeState();
    const char* const* groups = surveyGroups<T, World>();
    // With 5 fighters and 3 corvettes in the survey, "ACT3Corvettes1" attacks the corvettes, as
    // they stand first in its order. With only 2 corvettes and 1 resource ship it passes over the
    // corvettes and takes the resource ship.
    for (const int32_t group : act3Teams[T].choice) {
        // NO_GROUP is -1 and must be tested before it is used as an index into groups.
        if (group == NO_GROUP || !groupTargeted(groups[group], group) ||
            (group == RESEARCH && qivVarRead("NeverAttackResearchAgain") != 0)) {
            continue;
        }
        qivTeamAttack(qivSelectionByName(groups[group]));
        // The variable tells groupGivenUp which group is under attack. The return keeps it to one
        // order and one variable for each entry.
        qivVarDefineWith(attackingVariables[group], 1);
        return;
    }
}

// The research group is given up for good once a research ship is at or
// below half health.
template <int32_t T, bool World>
bool researchGivenUp(const char* const* groups)
{
    // An empty group ends this attack without setting the variable, so later research ships may
    // still be attacked.
    if (mission02Count(groups[RESEARCH]) == 0) {
        return true;
    }
    const Act3Team& row = act3Teams[T];
    const char* damaged = World ? row.worldResearchDamaged : row.nearResearchDamaged;
    // One research ship at 50 percent or less is enough to end the attack, even when the others
    // are whole.
    if (qivSelectDamaged(qivSelectionByName(damaged), qivSelectionByName(groups[RESEARCH]), 50) == 0) {
        return false;
    }
    qivVarDefineWith("NeverAttackResearchAgain", 1);
    return true;
}

// The current target group that has shrunk away; NO_GROUP while it holds.
template <int32_t T, bool World>
int32_t groupGivenUp()
{
    const char* const* groups = surveyGroups<T, World>();
    // The world survey has no mothership selection, so both attack states count the near one.
    const char* const mothershipGroup = act3Teams[T].nearGroups[MOTHERSHIP];
    // The standard corvettes have no RESOURCE in their order, so its variable is not asked for
    // them.
    const bool resourceGroup = T != CORVETTES2_TEAM;
    if (qivVarRead("AttackingCorvette") == 1 && mission02Count(groups[CORVETTE]) < 3) {
        return CORVETTE;
    }
    if (resourceGroup && qivVarRead("AttackingResource") == 1 && mission02Count(groups[RESOURCE]) == 0) {
        return RESOURCE;
    }
    if (qivVarRead("AttackingResearch") == 1 && researchGivenUp<T, World>(groups)) {
        return RESEARCH;
    }
    // This branch decides alone: an attack on fighters that goes on returns NO_GROUP here, and the
    // checks below are not reached. An attack begun on 4 fighters goes on at 4 and ends at 3.
    if (qivVarRead("AttackingFighter") == 1) {
        return mission02Count(groups[FIGHTER]) < 4 ? FIGHTER : NO_GROUP;
    }
    if (qivVarRead("AttackingNonCombat") == 1 && mission02Count(groups[NONCOMBAT]) == 0) {
        return NONCOMBAT;
    }
    if (qivVarRead("AttackingMothership") == 1 && mission02Count(mothershipGroup) == 0) {
        return MOTHERSHIP;
    }
    return NO_GROUP;
}

template <int32_t T, bool World>
void attackStateWatch()
{
    missionScopeState();
    if (commonChecks<T>()) {
        return;
    }
    // There are two ways back to the master state: the group has shrunk below its number, or the
    // team's order is no longer an attack. The group is asked first so that its variable is
    // removed on the way.
    const int32_t group = groupGivenUp<T, World>();
    if (group != NO_GROUP) {
        qivVarRemove(attackingVariables[group]);
        enterMaster<T>();
    } else if (mission02NotAttacking()) {
        enterMaster<T>();
    }
}

template <int32_t T>
void attackMothershipInit()
{
    missionScopeState();
    qivTeamAttackPlayerMothership();
    // The timer forces a return to the master state after 30 seconds even if the attack still
    // runs. This state makes no survey, so without it the team would not notice better targets
    // that arrive meanwhile.
    qivTimerAddAndRun("GoBackToMASTERLooking", 30);
}

template <int32_t T>
void attackMothershipWatch()
{
    missionScopeState();
    if (commonChecks<T>()) {
        return;
    }
    if (mission02NotAttacking() || qivTimerDoneRemove("GoBackToMASTERLooking") != 0) {
        enterMaster<T>();
    }
}

template <int32_t T>
void defendInit()
{
    missionScopeState();
    const Act3Team& row = act3Teams[T];
    // The selection is used as defendsItself left it, with the motherships already removed, so
    // this state is to be entered only through that check.
    qivSelectClass(qivSelectionByName(row.fighters), qivSelectionByName(row.underAttack), "CLASS_Fighter");
    // Against 3 fighters and 3 corvettes the fighter team, whose limit is 1, attacks the 3
    // fighters. The corvette teams, whose limit is 4, attack all 6.
    const bool fighters = mission02Count(row.fighters) >= row.defendFightersAtLeast;
    qivTeamAttack(qivSelectionByName(fighters ? row.fighters : row.underAttack));
}

template <int32_t T>
void defendWatch()
{
    missionScopeState();
    // defendsItself is left out of these checks, as it would enter this same state again and give
    // the attack order anew.
    if (helpsMothership<T>() || docksForGood<T>()) {
        return;
    }
    // The new attackers go into a selection of their own, so that asking for them does not refill
    // underAttack, the team's present target.
    if (qivAttackersOfCurrentTeam(qivSelectionByName("Null91244")) == 0 ||
        mission02Count(act3Teams[T].underAttack) < 4 || mission02NotAttacking()) {
        enterMaster<T>();
    }
}

template <int32_t T>
void helpInit()
{
    missionScopeState();
    // The target is the selection as it stands at this moment; the state does not refill it.
    qivTeamAttack(qivSelectionByName("AttackingP1Mothership"));
}

template <int32_t T>
void helpWatch()
{
    missionScopeState();
    // The help check is missing because the team is already helping. Docking is asked first, so a
    // mothership about to leave outweighs an attack on the team.
    if (docksForGood<T>() || defendsItself<T>()) {
        return;
    }
    // The master state makes the help check first, so while the mothership is still marked as
    // attacked the team comes straight back with a fresh order.
    if (mission02NotAttacking()) {
        enterMaster<T>();
    }
}

// mission02ReinforceStep gets this watch as the one for a team whose ships all died.
template <int32_t T>
void allDeadWatch()
{
    missionScopeState();
    if (!mission02AllDeadShipsBack()) {
        return;
    }
    // Only the fighters go straight to the dock here. The corvette teams enter the master state,
    // whose common checks find the same variable.
    if (T == FIGHTERS_TEAM && qivVarRead("G_P1MothershipGettinOut") == 1) {
        enterDockForGood<T>();
    } else {
        enterMaster<T>();
    }
}

template <int32_t T>
void dockForGoodInit()
{
    missionScopeState();
    qivTeamDockAndStay(qivTeamByName("P1Mothership"));
}

// The docked flag is set only when the whole team is docked; the corvette
// teams also set it when none of them is left.
template <int32_t T>
void dockForGoodWatch()
{
    missionScopeState();
    const Act3Team& row = act3Teams[T];
    if (missionOnce(row.dockOnce, [] { return qivTeamAllDocked() != 0; })) {
        qivVarDefineWith(row.dockedFlag, 1);
    }
    // The retreat is tested before the ship count and does not wait for docking, so ships still
    // outside when the mothership is gone fly off by themselves.
    if (qivVarRead("G_P1MothershipHasRetreated") == 1) {
        qivEnterState("BugginOut", bugginOutInit, bugginOutWatch);
    } else if (qivTeamShipCount() == 0) {
        if (T != FIGHTERS_TEAM) {
            qivVarDefineWith(row.dockedFlag, 1);
        }
        // The state has neither init nor watch, so the team does nothing more of its own.
        qivEnterState("NullState", nullptr, nullptr);
    }
}

void bugginOutInit()
{
    missionScopeState();
    // The halt comes before the new order, since the team may still be under the order to dock.
    qivTeamHalt();
    qivTeamGoToPoint(qivPointByName("OutsideOfWorld"));
}

void bugginOutWatch()
{
    missionScopeState();
    // The centre of the team decides, not each ship, so the ships need not all have reached the
    // volume.
    if (qivPointInVolume(qivVolumeByName("BugginOutVolume"), qivCurrentTeamCentre()) != 0) {
        qivShipsHide(missionOwnShips());
        qivEnterState("NullState", nullptr, nullptr);
    }
}

template <int32_t T>
void teamInit()
{
    missionScopeMachine();
    // The bookkeeping starts before the first state, because teamWatch makes its step from then
    // on.
    mission02ReinforceStart(act3Teams[T].reinforcements);
    qivEnterState("DockInstant", dockInstantInit, dockInstantWatch<T>);
}

template <int32_t T>
void teamWatch()
{
    missionScopeMachine();
    // The result can be ignored: it tells a watch to end for this step, and nothing follows here.
    mission02ReinforceStep(act3Teams[T].reinforcements, allDeadWatch<T>);
}

// Lists every watch that exists once per team. A new state with a watch of its own needs an entry
// here.
#define MISSION02_ACT3_WATCHES(T) \
    teamWatch<T>, dockInstantWatch<T>, launchWatch<T>, masterWatch<T>, attackStateWatch<T, false>, \
        attackStateWatch<T, true>, attackMothershipWatch<T>, defendWatch<T>, helpWatch<T>, allDeadWatch<T>, \
        dockForGoodWatch<T>

// bugginOutWatch stands outside the macro because it is no template and all three teams share it.
const AitWatchFn act3Watches[] = {
    MISSION02_ACT3_WATCHES(FIGHTERS_TEAM),
    MISSION02_ACT3_WATCHES(CORVETTES1_TEAM),
    MISSION02_ACT3_WATCHES(CORVETTES2_TEAM),
    bugginOutWatch,
};

} // namespace

// The extern declaration in the header gives this const array its external linkage; without it the
// name would be local to this source.
const Mission02Machine mission02Act3Machines[3] = {
    {"ACT3Fighters", teamInit<FIGHTERS_TEAM>, teamWatch<FIGHTERS_TEAM>},
    {"ACT3Corvettes1", teamInit<CORVETTES1_TEAM>, teamWatch<CORVETTES1_TEAM>},
    {"ACT3Corvettes2", teamInit<CORVETTES2_TEAM>, teamWatch<CORVETTES2_TEAM>},
};

const AitWatchFn* mission02Act3Watches(int32_t* count)
{
    *count = int32_t(sizeof act3Watches / sizeof act3Watches[0]);
    // The array is static, so the pointer stays valid and the caller must not free it.
    return act3Watches;
}
