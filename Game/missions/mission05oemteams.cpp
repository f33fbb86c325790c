// The alternative mission 5's raider groups.  Protection groups wait docked
// in their carrier, launch during the carriers' scene, guard the carrier,
// attack its attackers and ask for replacements while it lives.  Attack
// groups launch at the start of that scene and attack the player's ships
// anywhere.  The hunter group comes once the player has harvested more than
// 300 units and goes for the resource ships.  The defence guns fire on the
// player's ships inside the base's defence range.  Each prefers damaged
// ships, and "damaged" is 99 per cent health or less.
#include <cstdio>
#include <initializer_list>

#include "missions/mission05oem.h"
#include "missions/missions.h"
#include "script/qiv.h"
#include "script/qivattrib.h"
#include "script/qivgame.h"
#include "script/qivquery.h"
#include "script/qivteam.h"
#include "script/qivvars.h"

namespace {

// Runs the fighting teams as state machines whose attack watches refill their target selections on
// each pass and attack the first one that holds ships. Protection groups go from Wait through
// Launching to Guard and Attack and can return to Guard; attack groups go from Launching straight
// to Attack. The hunter goes from Wait to Attack, and the guns switch between these two. Plan
// tables indexed by the template argument supply carriers, selection names and once-flags. Machine
// watches work beside the states: they order replacements for protection groups and end attack
// groups and the hunter when no ship is left.
constexpr int32_t DAMAGED_PERCENT = 99;
constexpr float GUARD_ALERT = 15000.0f;
constexpr float NEAR_RANGE = 10000.0f;
// Compared with >=, so a harvest of 300 does not bring the hunter in and 301 does.
constexpr int32_t HUNTER_HARVEST = 301;

// Joins the two parts into one selection name, for example Near and AMC1 into NearAMC1. The result
// must fit QIV_NAME_BYTES, because snprintf cuts a longer name and the lookup would then use the
// shortened one.
SelectionBuffer* named(const char* prefix, const char* suffix)
{
    char name[QIV_NAME_BYTES];
    std::snprintf(name, sizeof name, "%s%s", prefix, suffix);
    return qivSelectionByName(name);
}

// The first of the selections that holds ships, or null.
SelectionBuffer* firstHolding(std::initializer_list<SelectionBuffer*> selections)
{
    // The order of the list is the order of preference: a later selection counts only if all those
    // before it are empty.
    for (SelectionBuffer* selection : selections) {
        if (qivSelectionCount(selection) != 0) {
            return selection;
        }
    }
    return nullptr;
}

// Null means that nothing was found. No order is given then, and the group is not sent to another
// state.
void attackIfAny(SelectionBuffer* target)
{
    if (target != nullptr) {
        qivTeamAttack(target);
    }
}

// A state without init and watch ends the decisions of a machine; it is used for Done.
void enterEmpty(const char* state)
{
    qivEnterState(state, nullptr, nullptr);
}

// --- protection groups -------------------------------------------------------------

struct ProtectionPlan {
    const char* carrier;
    const char* selections; // the X of its selections
    bool corvettes;
    // Each plan row has its own numbers. Protection groups use 16 to 27, attack groups 28 to 39,
    // the hunter 40 to 42 and the guns 43 and 44, with no number used twice.
    int32_t waitFlag, attackFlag;
};

// Row T belongs to entry T of mission05OemProtection, so the two tables must keep the same order.
// The selection stem need not equal the team name: row 4 uses ProtCorvC1 for the team
// ProtCorvettesC1.
const ProtectionPlan protectionPlans[6] = {
    {"SkelvarCarrier1", "ProtFightersC1a", false, 16, 17}, {"SkelvarCarrier1", "ProtFightersC1b", false, 18, 19},
    {"SkelvarCarrier2", "ProtFightersC2a", false, 20, 21}, {"SkelvarCarrier2", "ProtFightersC2b", false, 22, 23},
    {"SkelvarCarrier1", "ProtCorvC1", true, 24, 25},       {"SkelvarCarrier2", "ProtCorvC2", true, 26, 27},
};

template <int T>
SelectionBuffer* protSel(const char* prefix)
{
    return named(prefix, protectionPlans[T].selections);
}

template <int T>
void protGuardWatch();
template <int T>
void protAttackWatch();
template <int T>
void protLaunchingWatch();

// These lists must name each selection that protAttackWatch fills for the same kind of group,
// since protGuardInit clears exactly these. A prefix added there and not here would keep its ships
// after the attack.
const char* const fighterSelections[] = {"Victem", "Near", "DamVictem", "DamNear"};
const char* const corvetteSelections[] = {"Victem", "Near", "StrkVictem", "StrkNear", "DamStrkVictem", "DamStrkNear"};

// Clearing on entry means that Guard starts without the targets of the last attack.
template <int T>
void protGuardInit()
{
    missionScopeState();
    if (protectionPlans[T].corvettes) {
        for (const char* prefix : corvetteSelections) {
            qivSelectionClear(protSel<T>(prefix));
        }
    } else {
        for (const char* prefix : fighterSelections) {
            qivSelectionClear(protSel<T>(prefix));
        }
    }
    qivTeamGuardShips(qivTeamShipsByName(protectionPlans[T].carrier));
}

template <int T>
void enterProtGuard()
{
    qivEnterState("Guard", protGuardInit<T>, protGuardWatch<T>);
}

template <int T>
void protWaitWatch()
{
    missionScopeState();
    if (missionOnce(protectionPlans[T].waitFlag, [] { return qivTeamGotMessage("LaunchMoreFighters") != 0; })) {
        qivTeamLaunch();
        qivEnterState("Launching", nullptr, protLaunchingWatch<T>);
    }
}

template <int T>
void protLaunchingWatch()
{
    missionScopeState();
    // The group guards only once all its ships are out; until then this watch does nothing and the
    // state stays Launching.
    if (qivTeamAllLaunched() == 1) {
        enterProtGuard<T>();
    }
}

// Runs again at each return from Guard to Attack and passes the same flag each time, so the flag
// stands for the group and not for a single fight.
template <int T>
void protAttackInit()
{
    missionScopeState();
    mission05OemBattleBegun(protectionPlans[T].attackFlag);
}

template <int T>
void protGuardWatch()
{
    missionScopeState();
    if (qivAttackersOfTeam(qivTeamByName(protectionPlans[T].carrier), protSel<T>("Victem")) >= 1 ||
        qivEnemiesNearTeam(protSel<T>("Near"), GUARD_ALERT) >= 1) {
        qivEnterState("Attack", protAttackInit<T>, protAttackWatch<T>);
    }
}

template <int T>
void protAttackWatch()
{
    missionScopeState();
    SelectionBuffer* victims = protSel<T>("Victem");
    SelectionBuffer* near = protSel<T>("Near");
    // The carrier's attackers and the ships near the group are refilled before the damaged and
    // non-capital selections, which are derived from them.
    qivAttackersOfTeam(qivTeamByName(protectionPlans[T].carrier), victims);
    qivEnemiesNearTeam(near, NEAR_RANGE);
    SelectionBuffer* target = nullptr;
    if (protectionPlans[T].corvettes) {
        SelectionBuffer* strikeVictims = protSel<T>("StrkVictem");
        SelectionBuffer* strikeNear = protSel<T>("StrkNear");
        qivSelectNonCapital(strikeVictims, victims);
        qivSelectNonCapital(strikeNear, near);
        qivSelectDamaged(protSel<T>("DamStrkVictem"), strikeVictims, DAMAGED_PERCENT);
        qivSelectDamaged(protSel<T>("DamStrkNear"), strikeNear, DAMAGED_PERCENT);
        // Corvettes put small ships first, and damage counts for more than the threat to the
        // carrier: a damaged small ship near the group is taken before an intact one attacking the
        // carrier. Capital ships are reached only through the last two lists.
        target = firstHolding(
            {protSel<T>("DamStrkVictem"), protSel<T>("DamStrkNear"), strikeVictims, strikeNear, victims, near});
    } else {
        qivSelectDamaged(protSel<T>("DamVictem"), victims, DAMAGED_PERCENT);
        qivSelectDamaged(protSel<T>("DamNear"), near, DAMAGED_PERCENT);
        // For fighters the carrier comes first: an intact attacker of the carrier is taken before
        // a damaged ship that is merely near.
        target = firstHolding({protSel<T>("DamVictem"), victims, protSel<T>("DamNear"), near});
    }
    if (target == nullptr) {
        // With all lists empty the group returns to Guard, and the return below keeps a null
        // target from reaching qivTeamAttack.
        enterProtGuard<T>();
        return;
    }
    qivTeamAttack(target);
}

template <int T>
void protInit()
{
    missionScopeMachine();
    qivTeamDockInstantly(qivTeamByName(protectionPlans[T].carrier));
    // requested counts ships ordered and not yet arrived, and protWatch reads it before writing
    // it, so it must exist from the start. needed and newships are working values of a single
    // pass.
    qivVarDefineWith("requested", 0);
    qivVarDefineWith("needed", 0);
    qivVarDefineWith("newships", 0);
    // The ships the group starts with are no arrivals: only replacements
    // count off what is on the way.
    qivTeamNewShipsTaken();
    qivEnterState("Wait", nullptr, protWaitWatch<T>);
}

// The percentage of the starting count that asks for that many ships.
int32_t replenishPercent(int32_t ships, int32_t original)
{
    return original > 0 ? (200 * ships + original) / (2 * original) : 0;
}

// Losses are asked for again while the carrier lives; arrivals are counted
// off what is still on the way.
template <int T>
void protWatch()
{
    missionScopeMachine();
    // Once the carrier has no ships left, neither new orders nor arrivals are counted any more.
    if (qivSelectionCount(qivTeamShipsByName(protectionPlans[T].carrier)) == 0) {
        return;
    }
    const int32_t original = qivTeamOriginalCount();
    // Ships on order count as present, or the same loss would be ordered again on each pass. With
    // 5 ships at the start and 3 left, needed is 2, 40 per cent is asked for and requested becomes
    // 2; the next pass sees 3 + 2 and orders nothing. If another ship falls first, 2 + 2 is below
    // 5, and one more is ordered.
    if (qivTeamShipCount() + qivVarRead("requested") < original) {
        qivVarDefineWith("needed", original - qivTeamShipCount() - qivVarRead("requested"));
        qivTeamReplenish(replenishPercent(qivVarRead("needed"), original));
        qivVarDefineWith("requested", qivVarRead("requested") + qivVarRead("needed"));
    }
    // The arrivals are kept in a variable because the count is needed twice, for the test and for
    // the subtraction, while qivTeamNewShipsTaken is called once per pass. When the 2 ordered
    // ships arrive, requested drops from 2 to 0.
    qivVarDefineWith("newships", qivTeamNewShipsTaken());
    if (qivVarRead("newships") != 0) {
        qivVarDefineWith("requested", qivVarRead("requested") - qivVarRead("newships"));
    }
}

// --- attack groups -------------------------------------------------------------------

struct AttackPlan {
    const char* carrier;
    const char* suffix;     // of its selections: "AF1", "Mc1"
    // Kept apart from suffix because the names differ for corvettes: row 2 uses VictemsMc1 but
    // NearAMC1. For fighters both suffixes are the same.
    const char* nearSuffix; // of its near selection: "AF1", "AMC1"
    bool corvettes;
    int32_t machineFlag, waitFlag, attackFlag;
};

// Row T belongs to entry T of mission05OemAttackers, fighters first and then corvettes.
const AttackPlan attackPlans[4] = {
    {"SkelvarCarrier1", "AF1", "AF1", false, 28, 29, 30},
    {"SkelvarCarrier2", "AF2", "AF2", false, 31, 32, 33},
    {"SkelvarCarrier1", "Mc1", "AMC1", true, 34, 35, 36},
    {"SkelvarCarrier2", "Mc2", "AMC2", true, 37, 38, 39},
};

template <int T>
SelectionBuffer* attackSel(const char* prefix)
{
    return named(prefix, attackPlans[T].suffix);
}

template <int T>
void attackLaunchingWatch();
template <int T>
void attackAttackWatch();

template <int T>
void attackWaitWatch()
{
    missionScopeState();
    if (missionOnce(attackPlans[T].waitFlag, [] { return qivTeamGotMessage("LaunchYourFighters") != 0; })) {
        qivTeamLaunch();
        qivEnterState("Launching", nullptr, attackLaunchingWatch<T>);
    }
}

template <int T>
void attackAttackInit()
{
    missionScopeState();
    mission05OemBattleBegun(attackPlans[T].attackFlag);
}

// Unlike the protection groups, these skip Guard and go straight to Attack, a state that no state
// watch here leaves.
template <int T>
void attackLaunchingWatch()
{
    missionScopeState();
    if (qivTeamAllLaunched() == 1) {
        qivEnterState("Attack", attackAttackInit<T>, attackAttackWatch<T>);
    }
}

// Without a victim anywhere the group keeps its last order.
template <int T>
void attackAttackWatch()
{
    missionScopeState();
    SelectionBuffer* victims = attackSel<T>("Victems");
    SelectionBuffer* near = named("Near", attackPlans[T].nearSuffix);
    SelectionBuffer* first = attackSel<T>("IndxVictems");
    SelectionBuffer* damaged = attackSel<T>("DamVictems");
    // The victims come from the whole WorldSphere volume, so distance does not limit the choice.
    // The index, damage and non-capital selections are drawn from this list and have to follow it.
    qivEnemiesInVolume(qivVolumeByName("WorldSphere"), victims);
    qivEnemiesNearTeam(near, NEAR_RANGE);
    qivSelectIndex(first, victims, 0);
    qivSelectDamaged(damaged, victims, DAMAGED_PERCENT);
    if (attackPlans[T].corvettes) {
        SelectionBuffer* strike = attackSel<T>("StrkVictems");
        qivSelectNonCapital(strike, victims);
        qivSelectDamaged(attackSel<T>("DamStrkVictems"), strike, DAMAGED_PERCENT);
        // Ships near the group come before all others, damaged or not. After them corvettes look
        // for small ships, damaged ones first, and then for a damaged ship of any size.
        attackIfAny(firstHolding({near, attackSel<T>("DamStrkVictems"), strike, damaged, first, victims}));
    } else {
        attackIfAny(firstHolding({near, damaged, first, victims}));
    }
}

template <int T>
void attackInit()
{
    missionScopeMachine();
    qivTeamDockInstantly(qivTeamByName(attackPlans[T].carrier));
    qivEnterState("Wait", nullptr, attackWaitWatch<T>);
}

template <int T>
void attackWatch()
{
    missionScopeMachine();
    // These groups order no replacements, so a count of zero ends the machine for good.
    if (missionOnce(attackPlans[T].machineFlag, [] { return qivTeamShipCount() == 0; })) {
        enterEmpty("Done");
    }
}

// --- the hunter ----------------------------------------------------------------------

void hunterAttackWatch();

void hunterAttackInit()
{
    missionScopeState();
    mission05OemBattleBegun(42);
}

void hunterWaitWatch()
{
    missionScopeState();
    // The flags 40 to 42 are written out in the hunter's functions because there is one such group
    // and no plan table. Its selections have fixed names for the same reason.
    if (missionOnce(41, [] { return qivPlayerRUsHarvested() >= HUNTER_HARVEST; })) {
        qivTeamHyperspaceIn(qivPointByName("HaterPoint"));
        qivEnterState("Attack", hunterAttackInit, hunterAttackWatch);
    }
}

void hunterAttackWatch()
{
    missionScopeState();
    SelectionBuffer* victims = qivSelectionByName("VictemsHaters");
    qivEnemiesInVolume(qivVolumeByName("WorldSphere"), victims);
    qivSelectType(qivSelectionByName("HatedResourcers"), victims, "ResourceCollector");
    qivSelectType(qivSelectionByName("HatedController"), victims, "ResourceController");
    qivSelectNonCapital(qivSelectionByName("HatedStrk"), victims);
    // Collectors come before controllers, then other non-capital ships, then whatever is left.
    // With no victim at all, the last order stands.
    attackIfAny(firstHolding({qivSelectionByName("HatedResourcers"), qivSelectionByName("HatedController"),
                              qivSelectionByName("HatedStrk"), victims}));
}

void hunterInit()
{
    missionScopeMachine();
    qivTeamHyperspaceOut();
    qivEnterState("Wait", nullptr, hunterWaitWatch);
}

void hunterWatch()
{
    missionScopeMachine();
    if (missionOnce(40, [] { return qivTeamShipCount() == 0; })) {
        enterEmpty("Done");
    }
}

// --- the defence guns ----------------------------------------------------------------

struct DefencePlan {
    const char* series; // "S" or "L", in the shared selections' names
    int32_t attackFlag;
};

const DefencePlan defencePlans[2] = {{"S", 43}, {"L", 44}};

// The prefix goes before the series letter, so Dam gives DamSYerDead for the small guns and
// DamLYerDead for the large ones. An empty prefix names the list of all ships in range, SYerDead
// or LYerDead.
template <int D>
SelectionBuffer* defenceSel(const char* prefix)
{
    char name[QIV_NAME_BYTES];
    std::snprintf(name, sizeof name, "%s%sYerDead", prefix, defencePlans[D].series);
    return qivSelectionByName(name);
}

template <int D>
void defenceWaitWatch();
template <int D>
void defenceAttackWatch();

template <int D>
void defenceAttackInit()
{
    missionScopeState();
    mission05OemBattleBegun(defencePlans[D].attackFlag);
}

template <int D>
void defenceWaitWatch()
{
    missionScopeState();
    // Fills the same list that defenceAttackWatch uses, but the attack watch fills it again, so
    // ships that have left the volume since then are dropped.
    if (qivEnemiesInVolume(qivVolumeByName("DefenceRange"), defenceSel<D>("")) >= 1) {
        qivEnterState("Attack", defenceAttackInit<D>, defenceAttackWatch<D>);
    }
}

template <int D>
void defenceAttackWatch()
{
    missionScopeState();
    SelectionBuffer* inRange = defenceSel<D>("");
    qivEnemiesInVolume(qivVolumeByName("DefenceRange"), inRange);
    qivSelectDamaged(defenceSel<D>("Dam"), inRange, DAMAGED_PERCENT);
    qivSelectNonCapital(defenceSel<D>("Strk"), inRange);
    qivSelectIndex(defenceSel<D>("Indx"), inRange, 0);
    // Any damaged ship comes first, then the small ships, and then the first ship in range, which
    // leaves intact capital ships for last.
    SelectionBuffer* target = firstHolding({defenceSel<D>("Dam"), defenceSel<D>("Strk"), defenceSel<D>("Indx")});
    if (target == nullptr) {
        // The guns return to Wait when no target is found, and the next ship inside DefenceRange
        // brings them back to Attack.
        qivEnterState("Wait", nullptr, defenceWaitWatch<D>);
        return;
    }
    qivTeamAttack(target);
}

template <int D>
void defenceInit()
{
    missionScopeMachine();
    qivTeamFlagsOn(4096);
    qivEnterState("Wait", nullptr, defenceWaitWatch<D>);
}

// Holds each watch instance used by the machines and states of this file. A new plan row needs its
// own instances here, one for the machine watch and one for each state watch.
const AitWatchFn teamWatches[] = {
    protWatch<0>, protWatch<1>, protWatch<2>, protWatch<3>, protWatch<4>, protWatch<5>,
    protWaitWatch<0>, protWaitWatch<1>, protWaitWatch<2>, protWaitWatch<3>, protWaitWatch<4>, protWaitWatch<5>,
    protLaunchingWatch<0>, protLaunchingWatch<1>, protLaunchingWatch<2>, protLaunchingWatch<3>,
    protLaunchingWatch<4>, protLaunchingWatch<5>,
    protGuardWatch<0>, protGuardWatch<1>, protGuardWatch<2>, protGuardWatch<3>, protGuardWatch<4>, protGuardWatch<5>,
    protAttackWatch<0>, protAttackWatch<1>, protAttackWatch<2>, protAttackWatch<3>, protAttackWatch<4>,
    protAttackWatch<5>,
    attackWatch<0>, attackWatch<1>, attackWatch<2>, attackWatch<3>,
    attackWaitWatch<0>, attackWaitWatch<1>, attackWaitWatch<2>, attackWaitWatch<3>,
    attackLaunchingWatch<0>, attackLaunchingWatch<1>, attackLaunchingWatch<2>, attackLaunchingWatch<3>,
    attackAttackWatch<0>, attackAttackWatch<1>, attackAttackWatch<2>, attackAttackWatch<3>,
    hunterWatch, hunterWaitWatch, hunterAttackWatch,
    defenceWaitWatch<0>, defenceWaitWatch<1>, defenceAttackWatch<0>, defenceAttackWatch<1>,
};

} // namespace

// The template argument in each entry picks the plan row, so init and watch of one entry must
// carry the same number.
const Mission05OemMachine mission05OemProtection[6] = {
    {"ProtFightersC1a", protInit<0>, protWatch<0>}, {"ProtFightersC1b", protInit<1>, protWatch<1>},
    {"ProtFightersC2a", protInit<2>, protWatch<2>}, {"ProtFightersC2b", protInit<3>, protWatch<3>},
    {"ProtCorvettesC1", protInit<4>, protWatch<4>}, {"ProtCorvettesC2", protInit<5>, protWatch<5>},
};
const Mission05OemMachine mission05OemAttackers[4] = {
    {"AttackFighters1", attackInit<0>, attackWatch<0>},
    {"AttackFighters2", attackInit<1>, attackWatch<1>},
    {"AttackMslCorvettes1", attackInit<2>, attackWatch<2>},
    {"AttackMslCorvettes2", attackInit<3>, attackWatch<3>},
};
const Mission05OemMachine mission05OemHunter = {"ResourceHaters", hunterInit, hunterWatch};
// The guns have no machine watch, so unlike the attack groups and the hunter they do not enter
// Done when their ships are gone.
const Mission05OemMachine mission05OemDefenceSmall = {"PDefenseS", defenceInit<0>, nullptr};
const Mission05OemMachine mission05OemDefenceLarge = {"PDefenseL", defenceInit<1>, nullptr};

// The count is taken from the size of the array and follows its entries. The returned pointer
// refers to a static table, which the caller must not free.
const AitWatchFn* mission05OemTeamWatches(int32_t* count)
{
    *count = int32_t(sizeof teamWatches / sizeof teamWatches[0]);
    return teamWatches;
}
