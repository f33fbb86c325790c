// Mission 14's inner ring around the mining base: three capital-ship teams
// that patrol and attack what enters the innermost layer, one of them also
// answering attacks on the base, and six escorts that guard them (the base
// once their ward is gone) and cloak while the player's ships are near.
#include "missions/mission14.h"
#include "missions/missions.h"
#include "script/qiv.h"
#include "script/qivquery.h"
#include "script/qivteam.h"
#include "script/qivvars.h"

namespace {

// Both cloak watches measure with this one distance, so a player ship crossing it flips the
// escorts' cloak in either direction.
constexpr float ESCORT_PROXIMITY = 14000.0f;
// The value qivShipsOrderKind gives for a team that is attacking. mission14rules.cpp keeps a
// constant of the same name and value for mission14Attacking, so the two must change together.
constexpr int32_t ORDER_ATTACK = 2;

const char* const DEFENCE_TEAMS[] = {"InnerCruiser", "InnerDestroyer1", "InnerDestroyer2"};

void decideInit();
void decideWatch();
void patrolInit();
void patrolWatch();
void attackInit();
void attackWatch();
void protectInit();
void protectWatch();

void enterDecide()
{
    qivEnterState("Decide", decideInit, decideWatch);
}

// The first kind of intruder in the order below, or every intruder, go into
// the target selection, which the order is given on; an empty one sends
// the team back to "Decide".
void chooseTargets(const char* source, const char* target, void (*order)(SelectionBuffer* targets))
{
    // The order is the priority: with a heavy cruiser and two frigates in the source, the cruiser
    // alone becomes the target. True matches the name as a ship type, false as a ship class.
    static const Mission14Filter kinds[] = {
        {true, "SalCapCorvette"}, {true, "HeavyCruiser"},   {false, "CLASS_Destroyer"},
        {false, "CLASS_Frigate"}, {false, "CLASS_Carrier"},
    };
    if (!mission14ChooseFirst(target, source, kinds)) {
        qivSelectionAdd(qivSelectionByName(target), qivSelectionByName(source));
    }
    // The count is taken after both ways of filling, so no order is given on an empty selection.
    // Leaving for "Decide" happens inside the init of the calling state, so callers do nothing
    // after this method.
    SelectionBuffer* targets = qivSelectionByName(target);
    if (qivSelectionCount(targets) > 0) {
        order(targets);
    } else {
        enterDecide();
    }
}

// The team test comes first, so for the other two teams this is false and they stay with patrol
// and attack.
bool baseUnderAttack()
{
    return missionIsTeam("InnerDestroyer1") && qivVarRead("G_MiningBaseUnderAttack") == 1;
}

// Also used by attackWatch while already in "Attack": entering again runs attackInit, which picks
// targets and gives the order anew.
void enterAttack()
{
    qivEnterState("Attack", attackInit, attackWatch);
}

void enterProtect()
{
    qivEnterState("ProtectMiningBase", protectInit, protectWatch);
}

// The loop asks whether a defence team still has ships; which one it finds makes no difference,
// and the first hit settles the state. With all three gone no state is entered, and decideWatch
// retires the team.
void decideInit()
{
    missionScopeState();
    for (const char* team : DEFENCE_TEAMS) {
        if (missionTeamShips(team) > 0) {
            // The scan does two jobs: its result chooses the state, and "InnerDefenseFound" is the
            // source attackInit picks from. It must therefore run before enterAttack.
            if (qivEnemiesInVolume(qivVolumeByName("Layer1Vol"), qivSelectionByName("InnerDefenseFound")) != 0) {
                enterAttack();
            } else {
                qivEnterState("Patrol", patrolInit, patrolWatch);
            }
            return;
        }
    }
}

void decideWatch()
{
    missionScopeState();
    if (missionOwnCount() == 0) {
        mission14NullEnter();
    } else if (baseUnderAttack()) {
        enterProtect();
    }
}

void patrolInit()
{
    missionScopeState();
    // Earlier orders are dropped before the new path is given.
    qivTeamHalt();
    if (missionIsTeam("InnerCruiser")) {
        qivTeamPatrolPath(qivPathByName("InnerCruiserPath"));
    } else if (missionIsTeam("InnerDestroyer1")) {
        qivTeamPatrolPath(qivPathByName("InnerDestroyer1Path"));
    } else if (missionIsTeam("InnerDestroyer2")) {
        qivTeamFormBroad();
        qivTeamPatrolPath(qivPathByName("InnerDestroyer2Path"));
    }
}

// This scan fills "NewGuysFound" and serves as an alarm. The team goes through "Decide", not
// straight to "Attack", because decideInit fills the selection the attack reads.
void patrolWatch()
{
    missionScopeState();
    if (missionOwnCount() == 0) {
        mission14NullEnter();
    } else if (qivEnemiesInVolume(qivVolumeByName("Layer1Vol"), qivSelectionByName("NewGuysFound")) != 0) {
        enterDecide();
    }
}

// There is no scan here. On a repeated entry the targets come again from what decideInit last put
// into "InnerDefenseFound".
void attackInit()
{
    missionScopeState();
    if (missionIsTeam("InnerDestroyer2")) {
        qivTeamFormBroad();
    }
    chooseTargets("InnerDefenseFound", "InnerDefenseTargets", qivTeamAttack);
}

void attackWatch()
{
    missionScopeState();
    if (missionOwnCount() == 0) {
        mission14NullEnter();
    } else if (missionCount("InnerDefenseTargets") == 0 || !mission14Attacking()) {
        enterAttack();
    } else if (baseUnderAttack()) {
        enterProtect();
    }
}

void protectInit()
{
    missionScopeState();
    // The lambda fits qivTeamMoveAttack to the one-parameter pointer that chooseTargets takes.
    chooseTargets("AttackingMiningBase", "MiningBaseTargets", [](SelectionBuffer* targets) { qivTeamMoveAttack(targets); });
}

// Naming InnerDestroyer1 is enough, since baseUnderAttack lets no other team in. Once the targets
// are gone the way back is "Attack", and from there "Decide" if nothing is left to choose.
void protectWatch()
{
    missionScopeState();
    if (missionOwnCount() == 0) {
        mission14NullEnter();
    } else if (missionCount("MiningBaseTargets") == 0 ||
               qivShipsOrderKind(qivTeamShipsByName("InnerDestroyer1")) != ORDER_ATTACK) {
        enterAttack();
    }
}

void defenceInit()
{
    missionScopeMachine();
    if (missionIsTeam("InnerDestroyer2")) {
        qivTeamFormBroad();
    }
    enterDecide();
}

// The escorts: each guards its ward and names the selection of the player's
// ships near it.
struct Escort {
    // Two teams share a ward. Each team name stands in one row, so the first match in ownEscort is
    // the sole one.
    const char* teams[2];
    const char* ward;
    const char* near;
};
const Escort ESCORTS[] = {
    {{"CloakACruiser", "CloakBCruiser"}, "InnerCruiser", "CloakCruiserFound"},
    {{"CloakADestroyer1", "CloakBDestroyer1"}, "InnerDestroyer1", "CloakDestroyer1Found"},
    {{"CloakADestroyer2", "CloakBDestroyer2"}, "InnerDestroyer2", "CloakDestroyer2Found"},
};

// Returns a pointer into the constant table, which the caller must not free, or null for a team
// that is not listed; both callers test for that.
const Escort* ownEscort()
{
    for (const Escort& escort : ESCORTS) {
        if (missionIsTeam(escort.teams[0]) || missionIsTeam(escort.teams[1])) {
            return &escort;
        }
    }
    return nullptr;
}

bool playerNear()
{
    const Escort* escort = ownEscort();
    return escort != nullptr && qivEnemiesNearTeam(qivSelectionByName(escort->near), ESCORT_PROXIMITY) != 0;
}

// The ward is judged when a state is entered. If InnerCruiser dies while CloakACruiser is in
// "Guard", the next change of cloak state runs this again and gives "MiningBase".
void guardWard()
{
    const Escort* escort = ownEscort();
    if (escort == nullptr) {
        return;
    }
    const char* guarded = missionTeamShips(escort->ward) > 0 ? escort->ward : "MiningBase";
    qivTeamGuardShips(qivTeamShipsByName(guarded));
}

void cloakOnWatch();
void cloakOffWatch();

void guardInit()
{
    missionScopeState();
    guardWard();
}

// One init serves both directions because the special is toggled, not set. It must run once per
// change: the two watches send the team to each other's state, which keeps toggles and state names
// in step.
void cloakToggleInit()
{
    missionScopeState();
    guardWard();
    qivTeamSpecialToggle();
}

// Serves "Guard" and "GuardCloakityOff" alike, since both wait for the player to come near.
void cloakOffWatch()
{
    missionScopeState();
    if (missionOwnCount() == 0) {
        mission14NullEnter();
    } else if (playerNear()) {
        qivEnterState("GuardCloakityOn", cloakToggleInit, cloakOnWatch);
    }
}

void cloakOnWatch()
{
    missionScopeState();
    if (missionOwnCount() == 0) {
        mission14NullEnter();
    } else if (!playerNear()) {
        qivEnterState("GuardCloakityOff", cloakToggleInit, cloakOffWatch);
    }
}

void cloakingInit()
{
    missionScopeMachine();
    qivEnterState("Guard", guardInit, cloakOffWatch);
}

// Lists the watches that the states above are entered with. A new state's watch belongs here too;
// the count follows from the array's size.
const AitWatchFn innerWatches[] = {
    decideWatch, patrolWatch, attackWatch, protectWatch, cloakOffWatch, cloakOnWatch,
};

} // namespace

const Mission14Machine mission14InnerDefenseMachine = {"InnerDefenseTeam", defenceInit, nullptr};
const Mission14Machine mission14CloakingMachine = {"InnerCloakingTeam", cloakingInit, nullptr};

// The count is written without a test, so the pointer must be valid. The array has static storage
// and stays the property of this file.
const AitWatchFn* mission14InnerWatches(int32_t* count)
{
    *count = int32_t(sizeof innerWatches / sizeof innerWatches[0]);
    return innerWatches;
}
