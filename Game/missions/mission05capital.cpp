// Mission 5's capital ships: the machines "Destroyers" on two teams,
// "SupportFrigate" and "Carrier".  The destroyers patrol and strike into the
// carrier's zone, the support frigate guards the carrier, the carrier patrols
// and fights back and opens the second act when badly hurt; in the third act
// they advance on the player's mothership, and the carrier near it sends the
// kamikaze wings.
#include <cstdio>
#include <initializer_list>

#include "missions/mission05.h"
#include "missions/missions.h"
#include "script/qiv.h"
#include "script/qivattrib.h"
#include "script/qivpresent.h"
#include "script/qivquery.h"
#include "script/qivteam.h"
#include "script/qivvars.h"

namespace {

// Runs three machines of similar build: each waits until the SendProbe objective reads 1, does its
// normal duty, and in act three switches between advancing on the mothership and defending itself.
// The state watches handle the steps within a duty, while the machine watches report attacks and
// force the change to act three from whatever state is current. Targets come from named
// selections, some filled by the mission's watch and some by these machines, so a name must be
// spelled alike where it is filled and where it is read. Entering a state again from its own watch
// is the way to choose a new target.
constexpr float KAMIKAZE_DISTANCE = 14000.0f;

// "Des1FoundSomeSCs", "AttackingDes2": a name with the destroyer team's number.
const char* destroyerName(const char* format)
{
    // Two buffers take turns, so two results can be used in one call. A third call overwrites the
    // first result, which is why callers copy the names they need for longer.
    static char names[2][48];
    static int32_t next = 0;
    char* name = names[next];
    next = 1 - next;
    std::snprintf(name, 48, format, int(qivVarRead("ThisDestroyerNum")));
    return name;
}

const char* destroyerTeam()
{
    // Matches the real team because the mission init starts Destroyers1 before Destroyers2, the
    // order in which the numbers are given out.
    return destroyerName("Destroyers%d");
}

bool destroyerSalvageSearch()
{
    char look[48];
    // The name is spelled with zeros in L00king; another spelling would mean another selection.
    // The copy keeps it independent of the two shared buffers.
    std::snprintf(look, sizeof look, "%s", destroyerName("Des%dL00kingForSCs"));
    return mission05SalvageSearch(look, destroyerName("Des%dFoundSomeSCs"));
}

void enterDestroyerPatrol();
void enterDestroyerStrike();
void enterDestroyerAct3Attack();
void enterDestroyerAct3Defend();

void destroyerPatrolInit()
{
    missionScopeState();
    qivTeamPatrolPath(qivPathByName(destroyerName("Destroyer%dPath")));
}

void destroyerPatrolWatch()
{
    missionScopeState();
    // One ship of the player in the carrier's zone is enough. The selection is kept up to date by
    // the mission's watch, not by this machine.
    if (missionCount("CarrierVolTOTAL") > 0) {
        enterDestroyerStrike();
    }
}

void enterDestroyerPatrol()
{
    qivEnterState("Patrol", destroyerPatrolInit, destroyerPatrolWatch);
}

void destroyerStrikeInit()
{
    missionScopeState();
    char found[48];
    char targets[48];
    // The filters below hold a pointer to this name, so it needs storage that later calls of
    // destroyerName cannot overwrite.
    std::snprintf(found, sizeof found, "%s", destroyerName("Des%dFoundSomeSCs"));
    std::snprintf(targets, sizeof targets, "%s", destroyerName("Destroyer%dTargets"));
    // The first filter that yields a ship wins, so the order is the priority: salvage corvettes in
    // the zone, then those found near the team, then frigates, corvettes and fighters. With a
    // frigate and a fighter in the zone, the frigate is chosen and the fighter waits for a later
    // choice.
    const Mission05Filter filters[] = {{true, "SalCapCorvette", "CarrierVolTOTAL"},
                                       {true, "SalCapCorvette", found},
                                       {false, "CLASS_Frigate", "CarrierVolTOTAL"},
                                       {false, "CLASS_Corvette", "CarrierVolTOTAL"},
                                       {false, "CLASS_Fighter", "CarrierVolTOTAL"}};
    // An empty zone ends the strike at once, and the patrol takes over until a ship comes in
    // again.
    if (!mission05TargetChoice(targets, filters, "CarrierVolTOTAL")) {
        enterDestroyerPatrol();
    }
}

void destroyerStrikeWatch()
{
    missionScopeState();
    char targets[48];
    std::snprintf(targets, sizeof targets, "%s", destroyerName("Destroyer%dTargets"));
    // A finished attack or a salvage corvette nearby makes the state start over, which runs the
    // filters again. The corvette search is made only while the attack still runs, because the
    // first test already decides otherwise.
    if (!mission05AttackRunning(targets, destroyerTeam()) || destroyerSalvageSearch()) {
        enterDestroyerStrike();
    }
}

void enterDestroyerStrike()
{
    qivEnterState("AttackCarrierVol", destroyerStrikeInit, destroyerStrikeWatch);
}

void destroyerAct3AttackInit()
{
    missionScopeState();
    mission05Act3Advance("ACT3DesFound");
}

void destroyerAct3AttackWatch()
{
    missionScopeState();
    // The attackers found here stay in the numbered selection, and the defence reads them from it
    // under the same name. The player's motherships do not count as attackers, or the target of
    // the advance would itself break it off.
    if (mission05AttackedByMoreThanMotherships(destroyerName("AttackingDes%d")) || destroyerSalvageSearch()) {
        enterDestroyerAct3Defend();
    }
}

void enterDestroyerAct3Attack()
{
    qivEnterState("ACT3AttackMothership", destroyerAct3AttackInit, destroyerAct3AttackWatch);
}

void destroyerAct3DefendInit()
{
    missionScopeState();
    char attackers[48];
    char found[48];
    std::snprintf(attackers, sizeof attackers, "%s", destroyerName("AttackingDes%d"));
    std::snprintf(found, sizeof found, "%s", destroyerName("Des%dFoundSomeSCs"));
    // The same classes as in the strike, but taken from the ships attacking this team instead of
    // the carrier's zone, and with a salvage corvette among the attackers ahead of one merely
    // found nearby.
    const Mission05Filter filters[] = {{true, "SalCapCorvette", attackers},
                                       {true, "SalCapCorvette", found},
                                       {false, "CLASS_Frigate", attackers},
                                       {false, "CLASS_Corvette", attackers},
                                       {false, "CLASS_Fighter", attackers}};
    // This name can stay in the shared buffer, since the other two were copied. It differs from
    // the Destroyer%dTargets of the strike; the defence watch must ask for this one.
    if (!mission05TargetChoice(destroyerName("Des%dTargets"), filters, attackers)) {
        // Without a target the team goes back to the advance, so defence is a detour and not an
        // end.
        enterDestroyerAct3Attack();
    }
}

void destroyerAct3DefendWatch()
{
    missionScopeState();
    char targets[48];
    std::snprintf(targets, sizeof targets, "%s", destroyerName("Des%dTargets"));
    if (!mission05AttackRunning(targets, destroyerTeam()) || destroyerSalvageSearch()) {
        enterDestroyerAct3Defend();
    }
}

void enterDestroyerAct3Defend()
{
    qivEnterState("ACT3DefendYourself", destroyerAct3DefendInit, destroyerAct3DefendWatch);
}

void destroyerWaitWatch()
{
    missionScopeState();
    // Repeated on each run, so damage or repair during the wait does not last: the team enters its
    // patrol from 60 percent. The setting ends with this state.
    qivTeamSetHealthPercent(60);
    if (qivObjectiveState("SendProbe") == 1) {
        enterDestroyerPatrol();
    }
}

void destroyerInit()
{
    missionScopeMachine();
    qivTeamBeEvasive();
    qivTeamSetHealthPercent(60);
    qivVarIncrement("G_NumDestroyerTeams");
    // Taken right after the increment, so the first team gets 1 and the second 2. Names such as
    // Destroyer2Path and Des2Targets are built from it and depend on the counter starting at 0.
    qivVarDefineWith("ThisDestroyerNum", qivVarRead("G_NumDestroyerTeams"));
    qivEnterState("WaitingToPatrol", nullptr, destroyerWaitWatch);
}

void destroyerWatch()
{
    missionScopeMachine();
    // The team's number goes along because both destroyer teams share one report; a team clears
    // only the report that it made.
    mission05ReportFrigateAttack("DestroyersUnderAttack", "DestroyersVsFrigates", "Null022092",
                                 "G_DestroyersUnderAttack", qivVarRead("ThisDestroyerNum"));
    // Breaks into whatever state the team is in, patrol and strike included.
    if (missionOnce(19, [] { return qivVarRead("G_ACT3HasBegun") == 1; })) {
        enterDestroyerAct3Attack();
    }
}

// --- the support frigate ----------------------------------------------------------

void enterSupportAct3Attack();
void enterSupportAct3Defend();

bool supportSalvageSearch()
{
    // Fixed names are enough here and for the carrier, since one team runs the machine; the
    // destroyers need numbered ones.
    return mission05SalvageSearch("SupportL00kingForSCs", "SupportFoundSomeSCs");
}

void supportAct3AttackInit()
{
    missionScopeState();
    mission05Act3Advance("ACT3SupFound");
}

void supportAct3AttackWatch()
{
    missionScopeState();
    if (mission05AttackedByMoreThanMotherships("AttackingSup1") || supportSalvageSearch()) {
        enterSupportAct3Defend();
    }
}

void enterSupportAct3Attack()
{
    qivEnterState("ACT3AttackMothership", supportAct3AttackInit, supportAct3AttackWatch);
}

void supportAct3DefendInit()
{
    missionScopeState();
    // Corvettes and fighters come before frigates here, the reverse of the destroyers, which take
    // frigates first.
    const Mission05Filter filters[] = {{true, "SalCapCorvette", "SupportFoundSomeSCs"},
                                       {true, "SalCapCorvette", "AttackingSup1"},
                                       {false, "CLASS_Corvette", "AttackingSup1"},
                                       {false, "CLASS_Fighter", "AttackingSup1"},
                                       {false, "CLASS_Frigate", "AttackingSup1"}};
    // Once no target is left, the advance on the mothership is taken up again.
    if (!mission05TargetChoice("Sup1Targets", filters, "AttackingSup1")) {
        enterSupportAct3Attack();
    }
}

void supportAct3DefendWatch()
{
    missionScopeState();
    if (!mission05AttackRunning("Sup1Targets", "SupportFrigate") || supportSalvageSearch()) {
        enterSupportAct3Defend();
    }
}

void enterSupportAct3Defend()
{
    qivEnterState("ACT3DefendYourself", supportAct3DefendInit, supportAct3DefendWatch);
}

void supportWaitWatch()
{
    missionScopeState();
    qivTeamSetHealthPercent(60);
    if (qivObjectiveState("SendProbe") == 1) {
        // Guarding has no watch of its own; supportWatch ends it, either at the team's death or
        // with the start of its act-three advance.
        qivEnterState(
            "GuardCarrier",
            [] {
                missionScopeState();
                qivTeamGuardShips(qivTeamShipsByName("Carrier"));
            },
            nullptr);
    }
}

void supportInit()
{
    missionScopeMachine();
    qivTeamSetHealthPercent(60);
    qivEnterState("Wait", nullptr, supportWaitWatch);
}

void supportWatch()
{
    missionScopeMachine();
    if (missionOnce(20, [] { return missionTeamShips("SupportFrigate") == 0; })) {
        qivTeamHalt();
        // A state without init or watch: nothing more is done from the state itself, and the
        // return skips the checks below for this run.
        qivEnterState("NullState", nullptr, nullptr);
        return;
    }
    SelectionBuffer* attackedBy = qivSelectionByName("SupportFrigateUnderAttack");
    if (qivAttackersOfCurrentTeam(attackedBy) != 0) {
        SelectionBuffer* frigates = qivSelectionByName("SupportFrigateVsFrigates");
        qivSelectClass(frigates, attackedBy, "CLASS_Frigate");
        // There are three cases. A frigate among the attackers sets the report, no attackers at
        // all clear it, and attackers without a frigate leave it as it was: after a frigate
        // withdraws, two remaining fighters keep a report of 1 standing.
        if (qivSelectionCount(frigates) > 0) {
            qivVarDefineWith("G_SupportFrigateUnderAttack", 1);
        }
    } else {
        qivVarDefineWith("G_SupportFrigateUnderAttack", 0);
    }
    // Unlike the destroyers and the carrier, the support frigate does not advance as soon as act
    // three begins: it stays on guard until the carrier team is empty.
    if (missionOnce(21, [] { return qivVarRead("G_ACT3HasBegun") == 1 && missionTeamShips("Carrier") == 0; })) {
        enterSupportAct3Attack();
    }
}

// --- the carrier ------------------------------------------------------------------

void enterCarrierPatrol();
void enterCarrierUnderAttack();
void enterCarrierAct3Attack();
void enterCarrierAct3Defend();

bool carrierSalvageSearch()
{
    return mission05SalvageSearch("CarrierL00kingForSCs", "CarrierFoundSomeSCs");
}

bool nearMothership()
{
    // Measures against the Mothership selection that mission05Act3Advance fills, so it is meant
    // for the act-three states, which are entered through that advance.
    return qivTeamNearPoint(qivSelectionCentre("Mothership"), KAMIKAZE_DISTANCE) != 0;
}

void carrierPatrolInit()
{
    missionScopeState();
    // Lets carrierWatch react to the next attack, since it enters UnderAttack only while this
    // reads 0.
    qivVarDefineWith("CarrierIsInUnderAttackState", 0);
    qivTeamBeNeutral();
    qivTeamPatrolPath(qivPathByName("CarrierPath"));
}

void carrierPatrolWatch()
{
    missionScopeState();
    // The patrol looks for salvage corvettes itself; other attackers are noticed by carrierWatch.
    if (carrierSalvageSearch()) {
        enterCarrierUnderAttack();
    }
}

void enterCarrierPatrol()
{
    qivEnterState("Patrol", carrierPatrolInit, carrierPatrolWatch);
}

// Salvage corvettes first: an attack on them lasts while any is found.
void carrierUnderAttackInit()
{
    missionScopeState();
    // Tells carrierWatch that the answer to the attack is under way. Otherwise it would enter the
    // state again on each run and choose the targets anew each time.
    qivVarDefineWith("CarrierIsInUnderAttackState", 1);
    SelectionBuffer* targets = qivSelectionByName("CarrierTargets");
    // Corvettes found nearby come before those among the attackers. The first source that yields
    // one ends the init, so the class filters below are not reached.
    for (const char* source : {"CarrierFoundSomeSCs", "CarrierUnderAttack"}) {
        qivSelectType(targets, qivSelectionByName(source), "SalCapCorvette");
        if (qivSelectionCount(targets) > 0) {
            // Keeps the carrier in this state even when nobody fires at it, as a salvage corvette
            // can come near without shooting.
            qivVarDefineWith("CarrierAttackingSC", 1);
            qivTeamAttack(targets);
            return;
        }
    }
    const Mission05Filter filters[] = {{false, "CLASS_Corvette", "CarrierUnderAttack"},
                                       {false, "CLASS_Fighter", "CarrierUnderAttack"},
                                       {false, "CLASS_Frigate", "CarrierUnderAttack"}};
    if (!mission05TargetChoice("CarrierTargets", filters, "CarrierUnderAttack")) {
        qivVarRemove("CarrierAttackingSC");
        enterCarrierPatrol();
    }
}

void carrierUnderAttackWatch()
{
    missionScopeState();
    // Both must hold before the carrier returns to its patrol: no attackers, and no hunt for
    // salvage corvettes. The selection is a scratch one; only the returned count is used.
    if (qivAttackersOfCurrentTeam(qivSelectionByName("Null8239823")) == 0 && qivVarRead("CarrierAttackingSC") == 0) {
        qivVarRemove("CarrierAttackingSC");
        enterCarrierPatrol();
    } else if (carrierSalvageSearch()) {
        enterCarrierUnderAttack();
    }
}

void enterCarrierUnderAttack()
{
    qivEnterState("UnderAttack", carrierUnderAttackInit, carrierUnderAttackWatch);
}

void carrierAct3AttackInit()
{
    missionScopeState();
    mission05Act3Advance("ACT3CarFound");
}

void carrierAct3AttackWatch()
{
    missionScopeState();
    // Any attacker counts here, a mothership included, while the destroyers and the support
    // frigate leave motherships out. The return skips the distance check, which the defence makes
    // for itself.
    if (qivAttackersOfCurrentTeam(qivSelectionByName("AttackingCar1")) != 0) {
        enterCarrierAct3Defend();
        return;
    }
    // The same signal is given from both act-three states, each with its own flag, so the kamikaze
    // wings are sent whether the carrier comes within 14000 while advancing or while defending
    // itself.
    if (missionOnce(24, nearMothership)) {
        qivVarDefineWith("G_BeginKamikaze", 1);
    }
    if (carrierSalvageSearch()) {
        enterCarrierAct3Defend();
    }
}

void enterCarrierAct3Attack()
{
    qivEnterState("ACT3AttackMothership", carrierAct3AttackInit, carrierAct3AttackWatch);
}

void carrierAct3DefendInit()
{
    missionScopeState();
    // The carrier prefers a salvage corvette that attacks it to one merely found nearby; frigates
    // come last.
    const Mission05Filter filters[] = {{true, "SalCapCorvette", "AttackingCar1"},
                                       {true, "SalCapCorvette", "CarrierFoundSomeSCs"},
                                       {false, "CLASS_Corvette", "AttackingCar1"},
                                       {false, "CLASS_Fighter", "AttackingCar1"},
                                       {false, "CLASS_Frigate", "AttackingCar1"}};
    if (!mission05TargetChoice("Car1Targets", filters, "AttackingCar1")) {
        enterCarrierAct3Attack();
    }
}

void carrierAct3DefendWatch()
{
    missionScopeState();
    // A finished attack calls for a new choice at once, and the distance check waits for a later
    // run.
    if (!mission05AttackRunning("Car1Targets", "Carrier")) {
        enterCarrierAct3Defend();
        return;
    }
    if (missionOnce(25, nearMothership)) {
        qivVarDefineWith("G_BeginKamikaze", 1);
    }
    if (carrierSalvageSearch()) {
        enterCarrierAct3Defend();
    }
}

void enterCarrierAct3Defend()
{
    qivEnterState("ACT3DefendYourself", carrierAct3DefendInit, carrierAct3DefendWatch);
}

void carrierWaitInit()
{
    missionScopeState();
    qivVarDefineWith("CarrierIsInUnderAttackState", 0);
}

void carrierWaitWatch()
{
    missionScopeState();
    // Held at 65 percent through the wait, so the fall below 40 that opens act two is measured
    // from the same start in each game.
    qivTeamSetHealthPercent(65);
    if (qivObjectiveState("SendProbe") == 1) {
        enterCarrierPatrol();
    }
}

void carrierInit()
{
    missionScopeMachine();
    qivTeamSetHealthPercent(65);
    qivVarDefineWith("CarrierIsInUnderAttackState", 0);
    qivEnterState("Wait", carrierWaitInit, carrierWaitWatch);
}

void carrierWatch()
{
    missionScopeMachine();
    SelectionBuffer* attackedBy = qivSelectionByName("CarrierUnderAttack");
    if (qivAttackersOfCurrentTeam(attackedBy) != 0 && qivVarRead("G_ACT3HasBegun") == 0) {
        // An attack that is already being answered leaves everything as it is: the report keeps
        // its value and the state is not entered again.
        if (qivSelectionCount(attackedBy) > 0 && qivVarRead("CarrierIsInUnderAttackState") == 0) {
            qivVarDefineWith("G_CarrierUnderAttack", 1);
            enterCarrierUnderAttack();
            // The act checks below are put off by one run. By then CarrierIsInUnderAttackState is
            // 1, so an attack that goes on no longer stops them.
            return;
        }
    } else {
        // Reached when nobody attacks and also once act three has begun, so the report is 0
        // throughout act three even under fire.
        qivVarDefineWith("G_CarrierUnderAttack", 0);
    }
    // A second way into act two beside the mission's loss count. A mean of exactly 40 does not
    // open it yet.
    if (missionOnce(22, [] { return qivTeamMeanHealth() < 40; })) {
        qivVarDefineWith("G_ACT2HasBegun", 1);
    }
    // Ends patrol or defence for good: from here the carrier moves between the two act-three
    // states.
    if (missionOnce(23, [] { return qivVarRead("G_ACT3HasBegun") == 1; })) {
        enterCarrierAct3Attack();
    }
}

// Lists the three machine watches and the thirteen state watches named above; a state added to
// this file needs its watch entered here as well.
const AitWatchFn capitalWatches[] = {
    destroyerWatch,           destroyerWaitWatch,       destroyerPatrolWatch,   destroyerStrikeWatch,
    destroyerAct3AttackWatch, destroyerAct3DefendWatch, supportWatch,           supportWaitWatch,
    supportAct3AttackWatch,   supportAct3DefendWatch,   carrierWatch,           carrierWaitWatch,
    carrierPatrolWatch,       carrierUnderAttackWatch,  carrierAct3AttackWatch, carrierAct3DefendWatch,
};

} // namespace

const Mission05Machine mission05DestroyerMachine = {"Destroyers", destroyerInit, destroyerWatch};
const Mission05Machine mission05SupportMachine = {"SupportFrigate", supportInit, supportWatch};
const Mission05Machine mission05CarrierMachine = {"Carrier", carrierInit, carrierWatch};

const AitWatchFn* mission05CapitalWatches(int32_t* count)
{
    *count = int32_t(sizeof capitalWatches / sizeof capitalWatches[0]);
    return capitalWatches;
}
