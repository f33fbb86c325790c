// Mission 2's fighter teams of the second act, "DoggedFighter" and
// "SCFighters": docked in the enemy mothership until the data is taken off
// the derelict, they hunt the player's salvage corvettes (above all those
// carrying the data home), defend themselves, attack player fighters inside
// the cinematic's volume, dock again when there is nothing to do and launch
// again when salvage corvettes come back.  They stop for good when the data
// is home or the mothership calls them off, and leave with the mothership.
#include "missions/mission02.h"
#include "missions/missions.h"
#include "script/qiv.h"
#include "script/qivattrib.h"
#include "script/qivpresent.h"
#include "script/qivquery.h"
#include "script/qivteam.h"
#include "script/qivvars.h"

namespace {

// Both the index into fighterTeams and mission02FighterMachines and the template argument T of the
// state functions, so the order here has to match the rows of both tables.
enum : int32_t { DOGGED, SC };

// What differs between the two teams only by a name or a number is kept here and looked up with
// fighterTeams[T]. What differs in behaviour is decided by if constexpr on T in the functions
// below.
struct FighterTeam {
    const char* underAttack;
    const char* fighters;
    const char* looking;
    // The two scratch selections let defendWatch count present attackers without overwriting
    // underAttack, which holds the targets of the running defence.
    const char* defendScratch;
    const char* defend2Scratch;
    const char* launch2Timer;
    // Each number marks one block of teamWatch as done through missionOnce. The two teams use 25
    // to 30 with no number shared, and a new block needs a number of its own.
    int32_t onceSalvaged; // the flags of the machine watch's blocks
    int32_t onceCalledOff;
    int32_t onceFlight;
    Mission02Reinforcements reinforcements;
};

// The first row has no defend2Scratch because that name is read only when Second is true, and the
// first team enters its defence only with Second false.
const FighterTeam fighterTeams[2] = {
    {"DoggedFighterUnderAttack",
     "DoggedFighterFighters",
     "DoggedFighterLooking",
     "Null960006544",
     nullptr,
     "LaunchDoggedFighter2",
     25,
     26,
     27,
     {"P1Fighter", "G_TOTALOriginalDoggedFighters", "G_TOTALDoggedFightersKilled", false}},
    {"SCFightersUnderAttack",
     "SCFightersFighters",
     "SCFightersLooking",
     "Null92399766544",
     "Null906544",
     "LaunchSCFighters2",
     28,
     29,
     30,
     {"P1Fighter", "G_TOTALOriginalSCFighters", "G_TOTALSCFightersKilled", false}},
};

const AITeam* enemyMothership()
{
    return qivTeamByName("P1Mothership");
}

bool noShips()
{
    return qivTeamShipCount() == 0;
}

// Player salvage corvettes near the derelict.
bool salvageCorvettesNear()
{
    // The test also fills "SalvageCorvettes", which attackSCInit then attacks, so callers can
    // enter AttackSC straight after it. When the volume holds no enemy the second half is skipped
    // and "SalvageCorvettes" keeps what it held before.
    return qivEnemiesInVolume(qivVolumeByName("SCVolume"), qivSelectionByName("NearDerelict")) > 0 &&
           qivSelectType(qivSelectionByName("SalvageCorvettes"), qivSelectionByName("NearDerelict"),
                         "SalCapCorvette") >= 1;
}

// Attackers that are not motherships: true when at least one is left.
bool attackersBesidesMotherships(const char* underAttack)
{
    // Leaves its result in the underAttack selection as well, where defendInit picks up its
    // targets. With a mothership and two fighters attacking, two ships stay in the selection and
    // the answer is true; with the mothership alone it ends up empty and the answer is false.
    if (qivAttackersOfCurrentTeam(qivSelectionByName(underAttack)) == 0) {
        return false;
    }
    qivSelectClass(qivSelectionByName("Mothership"), qivSelectionByName(underAttack), "CLASS_Mothership");
    return qivSelectionRemove(qivSelectionByName(underAttack), qivSelectionByName("Mothership")) >= 1;
}

// Attacks the fighters of the selection when it has any, else all of it.
void attackFightersFirst(const char* fighters, const char* all)
{
    qivSelectClass(qivSelectionByName(fighters), qivSelectionByName(all), "CLASS_Fighter");
    // With three fighters and two corvettes in the selection only the three fighters are attacked;
    // with the corvettes alone the whole selection is.
    qivTeamAttack(qivSelectionByName(mission02Count(fighters) > 0 ? fighters : all));
}

// The states form cycles: the enter functions below name the init and watch functions, and those
// call the enter functions again. Hence the declarations ahead of both.
template <int32_t T>
void launchInit();
template <int32_t T>
void launchWatch();
template <int32_t T>
void attackSCInit();
template <int32_t T>
void attackSCWatch();
template <int32_t T>
void returningInit();
template <int32_t T>
void returningWatch();
template <int32_t T>
void noTargetWatch();
template <int32_t T, bool Second>
void defendInit();
template <int32_t T, bool Second>
void defendWatch();
template <int32_t T>
void nisVolumeInit();
template <int32_t T>
void nisVolumeWatch();
template <int32_t T>
void dockWithInit();
template <int32_t T>
void dockWithWatch();
template <int32_t T>
void dockedWatch();
template <int32_t T>
void launch2Init();
template <int32_t T>
void launch2Watch();
template <int32_t T>
void watching2Watch();
template <int32_t T>
void allDeadWatch();
void dockForGoodInit();
void dockForGoodWatch();
void bugginOutInit();
void bugginOutWatch();
void bugginOutForGoodInit();
void bugginOutForGoodWatch();
template <int32_t T>
void watchingWatch();

template <int32_t T>
void enterAttackSC()
{
    // The attack order is given in the init, so entering this state again from its own watch is
    // how the order is renewed.
    qivEnterState("AttackSC", attackSCInit<T>, attackSCWatch<T>);
}

template <int32_t T>
void enterReturning()
{
    qivEnterState("AttackSCsReturning", returningInit<T>, returningWatch<T>);
}

template <int32_t T>
void enterNoTarget()
{
    qivEnterState("IHaveNoTarget", nullptr, noTargetWatch<T>);
}

template <int32_t T, bool Second>
void enterDefend()
{
    qivEnterState(Second ? "Defend2" : "Defend", defendInit<T, Second>, defendWatch<T, Second>);
}

template <int32_t T>
void enterNisVolume()
{
    qivEnterState("AttacknisVolume", nisVolumeInit<T>, nisVolumeWatch<T>);
}

template <int32_t T>
void enterWatching2()
{
    qivEnterState("WatchingForSC2", nullptr, watching2Watch<T>);
}

void enterNull()
{
    // The state has no watch, so only the machine's own watch, teamWatch, can move the team on
    // from here.
    qivEnterState("NullState", nullptr, nullptr);
}

void enterBugginOutForGood()
{
    qivEnterState("BugginOutForGood", bugginOutForGoodInit, bugginOutForGoodWatch);
}

template <int32_t T>
void dockInstantInit()
{
    missionScopeState();
    qivTeamDockInstantly(enemyMothership());
    // The first team passes straight on to WatchingForSC. The second stays in DockInstant, where
    // scDockInstantWatch holds it until launchInit of the first team has set
    // G_DoggedFighterHasLaunched.
    if constexpr (T == DOGGED) {
        qivEnterState("WatchingForSC", nullptr, watchingWatch<T>);
    }
}

// The second team leaves 12 s after the first has launched.
void scDockInstantWatch()
{
    missionScopeState();
    if (mission02Taken("G_DoggedFighterHasLaunched")) {
        // watchingWatch of the second team waits for this timer and nothing else, so it has to be
        // started before that state is entered.
        qivTimerAddAndRun("LaunchSCFighters", 12);
        qivEnterState("WatchingForSC", nullptr, watchingWatch<SC>);
    }
}

template <int32_t T>
void watchingWatch()
{
    missionScopeState();
    if constexpr (T == DOGGED) {
        // Keeps "SalvageCorvettes" up to date while the team is still docked, so that attackSCInit
        // has targets after the launch. The selection does not decide the launch itself.
        if (qivEnemiesInVolume(qivVolumeByName("SCVolume"), qivSelectionByName("NearDerelict")) > 0) {
            qivSelectType(qivSelectionByName("SalvageCorvettes"), qivSelectionByName("NearDerelict"), "SalCapCorvette");
        }
        // The launch needs more than 15: a value of 15 still waits, 16 launches.
        if (qivVarRead("G_TechRemoved") > 15) {
            qivEnterState("Launch", launchInit<T>, launchWatch<T>);
        }
    } else if (qivTimerDoneRemove("LaunchSCFighters")) {
        qivEnterState("Launch", launchInit<T>, launchWatch<T>);
    }
}

// The first team launches only once the mothership has been in place 24 s.
template <int32_t T>
void launchInit()
{
    missionScopeState();
    if constexpr (T == DOGGED) {
        // Docking is tested first because reading the timer also removes it; a team that is not
        // fully docked leaves the timer untouched.
        if (qivTeamAllDocked() != 0 && qivTimerDoneRemove("G_P1MothershipHasHyperspacedIn") != 0) {
            qivTeamLaunch();
            qivVarDefineWith("G_DoggedFighterHasLaunched", 1);
            // This timer is what launchWatch waits for, giving the ships 5 s to get clear before
            // the first attack order.
            qivTimerAddAndRun("LaunchDoggedFighter", 5);
        }
    } else if (qivTeamAllDocked() != 0) {
        qivTeamLaunch();
        qivTimerAddAndRun("SCFightersHaveLaunched", 5);
    }
}

template <int32_t T>
void launchWatch()
{
    missionScopeState();
    if constexpr (T == DOGGED) {
        if (qivTimerDoneRemove("LaunchDoggedFighter")) {
            // Started when the 5 s of the launch are over, so it runs out about 13 s after the
            // launch order.
            qivTimerAddAndRun("G_DoggedFighterOnItsWay", 8);
            enterAttackSC<T>();
        }
    } else if (qivTimerDoneRemove("SCFightersHaveLaunched")) {
        enterAttackSC<T>();
    }
}

template <int32_t T>
void attackSCInit()
{
    missionScopeState();
    qivTeamBeAggressive();
    // Relies on "SalvageCorvettes" having been filled beforehand, by watchingWatch or
    // salvageCorvettesNear; nothing is selected here.
    qivTeamAttack(qivSelectionByName("SalvageCorvettes"));
}

// The second team turns on its attackers first.
template <int32_t T>
bool scDefends()
{
    // For the first team this is constantly false, so that team reaches its defence only through
    // IHaveNoTarget. A true result means the state has already been changed, and the calling watch
    // must return at once or it would enter another state on top.
    if constexpr (T == SC) {
        if (attackersBesidesMotherships(fighterTeams[T].underAttack)) {
            enterDefend<T, false>();
            return true;
        }
    }
    return false;
}

template <int32_t T>
void attackSCWatch()
{
    missionScopeState();
    if (scDefends<T>()) {
        return;
    }
    // Corvettes carrying something home come before the others. "SCsReturning" is refreshed by
    // teamWatch, not here.
    if (mission02Count("SCsReturning") > 0) {
        enterReturning<T>();
    } else if (mission02Count("SalvageCorvettes") > 0) {
        // The order is renewed only once the team has stopped attacking; otherwise it would be
        // given afresh at every step.
        if (mission02NotAttacking()) {
            enterAttackSC<T>();
        }
    } else {
        enterNoTarget<T>();
    }
}

template <int32_t T>
void returningInit()
{
    missionScopeState();
    // The first team gets here only from AttackSC, whose init has already made it aggressive. The
    // second can also arrive from its defence.
    if constexpr (T == SC) {
        qivTeamBeAggressive();
    }
    qivTeamAttack(qivSelectionByName("SCsReturning"));
}

template <int32_t T>
void returningWatch()
{
    missionScopeState();
    if (scDefends<T>()) {
        return;
    }
    if (mission02Count("SCsReturning") > 0) {
        if (mission02NotAttacking()) {
            // The first team renews its attack by way of AttackSC, whose watch sends it back here
            // while "SCsReturning" still holds ships. The second re-enters this state directly.
            if constexpr (T == DOGGED) {
                enterAttackSC<T>();
            } else {
                enterReturning<T>();
            }
        }
    } else {
        enterNoTarget<T>();
    }
}

template <int32_t T>
void noTargetWatch()
{
    missionScopeState();
    const FighterTeam& row = fighterTeams[T];
    // The order sets the priorities: own defence, then enemies in the cinematic's volume, then
    // docking. When motherships are the only attackers, neither a defence nor any later branch is
    // entered and the team stays in this state for the step.
    if (qivAttackersOfCurrentTeam(qivSelectionByName(row.underAttack)) > 0) {
        if (attackersBesidesMotherships(row.underAttack)) {
            // The second team takes its second defence from here, while scDefends gives it the
            // first one.
            enterDefend<T, T == SC>();
        }
    } else if (qivEnemiesInVolume(qivVolumeByName("nisVolume"), qivSelectionByName(row.looking)) > 0) {
        enterNisVolume<T>();
    } else if (!noShips()) {
        qivEnterState("DockWithMothership", dockWithInit<T>, dockWithWatch<T>);
    } else {
        enterWatching2<T>();
    }
}

template <int32_t T, bool Second>
void defendInit()
{
    missionScopeState();
    const FighterTeam& row = fighterTeams[T];
    if (T == SC && !Second) {
        qivTeamBeAggressive();
    }
    // The targets are those left in underAttack by attackersBesidesMotherships, called just before
    // a defence is entered. When defendWatch renews the first team's defence, that same list is
    // used again without being refilled.
    attackFightersFirst(row.fighters, row.underAttack);
}

// The first team's defence (and the second team's second one) also watches
// for salvage corvettes; the second team's first one falls back on the ships
// carrying the data.
template <int32_t T, bool Second>
void defendWatch()
{
    missionScopeState();
    const FighterTeam& row = fighterTeams[T];
    // True for the variants that also handle a team without ships and salvage corvettes coming
    // near.
    const bool full = T == DOGGED || Second;
    if (full && noShips()) {
        enterWatching2<T>();
    } else if (qivAttackersOfCurrentTeam(qivSelectionByName(Second ? row.defend2Scratch : row.defendScratch)) == 0 ||
               mission02Count(row.underAttack) == 0 || (full && salvageCorvettesNear())) {
        enterAttackSC<T>();
    } else if (mission02NotAttacking()) {
        if constexpr (T == DOGGED) {
            enterDefend<T, false>();
        } else if constexpr (Second) {
            enterNoTarget<T>();
        } else {
            enterReturning<T>();
        }
    }
}

template <int32_t T>
void nisVolumeInit()
{
    missionScopeState();
    // The targets come from the looking selection, which noTargetWatch filled when it found
    // enemies in the volume.
    attackFightersFirst("nisVolumeFighters", fighterTeams[T].looking);
}

template <int32_t T>
void nisVolumeWatch()
{
    missionScopeState();
    if (noShips()) {
        enterWatching2<T>();
    } else if (mission02Count(fighterTeams[T].looking) == 0) {
        enterNoTarget<T>();
    } else if (salvageCorvettesNear()) {
        enterAttackSC<T>();
    } else if (mission02NotAttacking()) {
        // The first team attacks the same list again. The second goes back to IHaveNoTarget, which
        // looks for attackers first and fills the list anew.
        if constexpr (T == DOGGED) {
            enterNisVolume<T>();
        } else {
            enterNoTarget<T>();
        }
    }
}

template <int32_t T>
void dockWithInit()
{
    missionScopeState();
    qivTeamDockAndStay(enemyMothership());
}

template <int32_t T>
void dockWithWatch()
{
    missionScopeState();
    if (noShips()) {
        enterWatching2<T>();
    } else if (qivTeamAllDocked() != 0) {
        qivEnterState("Docked", nullptr, dockedWatch<T>);
    } else if (salvageCorvettesNear()) {
        enterAttackSC<T>();
    }
}

template <int32_t T>
void dockedWatch()
{
    missionScopeState();
    // The test also refreshes "SalvageCorvettes", which is attacked once Launch2 has run its 5 s.
    if (salvageCorvettesNear()) {
        qivEnterState("Launch2", launch2Init<T>, launch2Watch<T>);
    }
}

template <int32_t T>
void launch2Init()
{
    missionScopeState();
    if (qivTeamAllDocked() != 0) {
        qivTeamLaunch();
        // launch2Watch leaves for AttackSC on this timer. Its name differs per team, and it is not
        // the one used for the first launch.
        qivTimerAddAndRun(fighterTeams[T].launch2Timer, 5);
    }
}

template <int32_t T>
void launch2Watch()
{
    missionScopeState();
    if (noShips()) {
        enterWatching2<T>();
    } else if (qivTimerDoneRemove(fighterTeams[T].launch2Timer)) {
        enterAttackSC<T>();
    }
}

template <int32_t T>
void watching2Watch()
{
    missionScopeState();
    // The state is entered only when the team has no ships left, which is why no docking or launch
    // is handled here.
    if (salvageCorvettesNear()) {
        enterAttackSC<T>();
    }
}

template <int32_t T>
void allDeadWatch()
{
    missionScopeState();
    // Not tied to a state by any enter function here: teamWatch hands this watch to
    // mission02ReinforceStep. It brings the team back into the hunt.
    if (mission02AllDeadShipsBack()) {
        enterAttackSC<T>();
    }
}

void dockForGoodInit()
{
    missionScopeState();
    qivTeamDockAndStay(enemyMothership());
}

void dockForGoodWatch()
{
    missionScopeState();
    // A docked team is not released here; it stays with the mothership until the retreat flag
    // reads 1 or no ships are left.
    if (qivVarRead("G_P1MothershipHasRetreated") == 1) {
        enterBugginOutForGood();
    } else if (noShips()) {
        enterNull();
    }
}

void bugginOutInit()
{
    missionScopeState();
    // Drops the running attack before the docking order is given.
    qivTeamHalt();
    qivTeamDockAndStay(enemyMothership());
}

void bugginOutWatch()
{
    missionScopeState();
    if (qivTeamAllDocked() != 0) {
        enterNull();
    } else if (!noShips() && qivVarRead("G_P1MothershipHasRetreated") == 1) {
        // A team without ships must not be sent to the point outside the world, so it falls
        // through to the branch below and ends in NullState.
        enterBugginOutForGood();
    } else if (noShips()) {
        enterNull();
    }
}

void bugginOutForGoodInit()
{
    missionScopeState();
    qivTeamHalt();
    qivTeamGoToPoint(qivPointByName("OutsideOfWorld"));
}

// Out of the player's sight, the team is hidden.
void bugginOutForGoodWatch()
{
    missionScopeState();
    // Judged by the centre of the team, so single ships may still be outside the volume when all
    // are hidden.
    if (qivPointInVolume(qivVolumeByName("BugginOutVolume"), qivCurrentTeamCentre()) != 0) {
        qivShipsHide(missionOwnShips());
        enterNull();
    }
}

template <int32_t T>
void teamInit()
{
    missionScopeMachine();
    mission02ReinforceStart(fighterTeams[T].reinforcements);
    // The first team needs no watch here because dockInstantInit leaves the state at once.
    qivEnterState("DockInstant", dockInstantInit<T>, T == SC ? scDockInstantWatch : nullptr);
}

template <int32_t T>
void teamWatch()
{
    missionScopeMachine();
    const FighterTeam& row = fighterTeams[T];
    // While the reinforcement step reports true, the rest is skipped: "SCsReturning" is not
    // refreshed and the story flags are not looked at.
    if (mission02ReinforceStep(row.reinforcements, allDeadWatch<T>)) {
        return;
    }
    if (qivShipsInVolume(qivVolumeByName("EntireWorldVolume"), qivSelectionByName("EntireWorld")) > 0) {
        // Salvage corvettes holding a ship or the data, anywhere.
        qivSelectSpecialKind(qivSelectionByName("SCsReturning"), qivSelectionByName("EntireWorld"), 1);
    }
    // A finished objective is tested first, and the message is read only if that block did not
    // fire in this step. The mothership's flight comes last, so breaking off wins when both hold
    // at once.
    if (missionOnce(row.onceSalvaged, [] { return qivObjectiveState("SalvageVessel") == 1; }) ||
        missionOnce(row.onceCalledOff, [] { return qivTeamGotMessage("DontHassleSCAnymore") != 0; })) {
        qivEnterState("BugginOut", bugginOutInit, bugginOutWatch);
    } else if (missionOnce(row.onceFlight, [] { return qivVarRead("G_P1MothershipGettinOut") == 1; })) {
        qivEnterState("DockForGood", dockForGoodInit, dockForGoodWatch);
    }
}

// The 13 watches that exist for both teams. A watch added for a new state has to be added here, or
// below if only one team uses it, to keep the table complete.
#define MISSION02_FIGHTER_WATCHES(T) \
    teamWatch<T>, watchingWatch<T>, launchWatch<T>, attackSCWatch<T>, returningWatch<T>, noTargetWatch<T>, \
        defendWatch<T, false>, nisVolumeWatch<T>, dockWithWatch<T>, dockedWatch<T>, launch2Watch<T>, \
        watching2Watch<T>, allDeadWatch<T>

const AitWatchFn fighterWatches[] = {
    MISSION02_FIGHTER_WATCHES(DOGGED),
    MISSION02_FIGHTER_WATCHES(SC),
    scDockInstantWatch,
    defendWatch<SC, true>,
    dockForGoodWatch,
    bugginOutWatch,
    bugginOutForGoodWatch,
};

} // namespace

const Mission02Machine mission02FighterMachines[2] = {
    {"DoggedFighter", teamInit<DOGGED>, teamWatch<DOGGED>},
    {"SCFighters", teamInit<SC>, teamWatch<SC>},
};

const AitWatchFn* mission02FighterWatches(int32_t* count)
{
    *count = int32_t(sizeof fighterWatches / sizeof fighterWatches[0]);
    return fighterWatches;
}
