// Team move types: control, named variables and ship supply.
#include "ai/aimovectl.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "ai/aifleetman.h"
#include "ai/aimovenav.h"
#include "ai/aiplayer.h"
#include "ai/aiteam.h"
#include "ai/aiutil.h"
#include "ai/aiutilfleet.h"
#include "ai/aivar.h"
#include "core/mem.h"
#include "core/rng.h"
#include "net/netcmd.h"
#include "orders/cmd.h"
#include "orders/cmdentry.h"
#include "orders/dock.h"
#include "orders/sel.h"
#include "orders/sellist.h"
#include "universe/shipstatics.h"
#include "universe/univ.h"

// Builds moves for a team's queue and runs them. The create functions fill in a move with its
// process and, where it needs them, its ship-died and close handlers, and the add functions append
// that move to a team. The process functions work on the team's current move and answer 0 while it
// has to go on and nonzero once it is done. Many use the move's started field to give their orders
// once and only test for the end on later calls, so resetting it to 0 makes a move begin again.
// Ship requests and the variable moves report through named AI variables.
float aimInterceptFinishDistSq = 4000000.0f;
// A percentage of the team's summed health. At or above it a dock move without a given host asks
// for fuel only, below it for fuel and repair.
int32_t aimDockRepairHealthTrigger = 80;
int32_t aimDockDefaultFormation = 5;

namespace {

// Upper limit for the count of a get-ships move. Its need is counted in tenths, so it starts at
// 1270 at most.
constexpr int32_t AIM_COUNT_MAX = 127;
constexpr float AIM_REINFORCE_REAIM_SECONDS = 5.0f;
constexpr uint32_t AIM_STATUS_DOCKING = 0x4000;

// A ship the docking list no longer waits for: out in space with no host,
// or latched to its host when told to stay.
bool aimDockingOver(const Ship* ship)
{
    // Having no host is not enough, since a hidden ship is not yet out in space. A ship told to
    // stay docked keeps its host, so for it being latched is the end.
    return (ship->dockHost == nullptr && (ship->flags & SOF_Hidden) == 0) ||
           ((ship->flags2 & SHIP2_StayDocked) != 0 && dockShipLatched(ship) != 0);
}

// Sums health and maximum before dividing, so a big ship weighs more than a small one: 100 of 100
// and 300 of 900 give 0.4, not the mean of the two ratios.
float aimHealthRatio(const AITeam* team)
{
    float health = 0.0f, maximum = 0.0f;
    for (int32_t i = 0; i < aimShipCount(team); i++) {
        const Ship* ship = team->shipList.list->ship[i];
        health += ship->health;
        maximum += univShipStaticsOf(ship)->maxhealth;
    }
    // An empty team, or one whose maxima sum to 0, counts as fully healthy, which avoids a
    // division by zero.
    return maximum > 0.0f ? health / maximum : 1.0f;
}

// For moves without targets that leave formation and tactics as they are; the caller fills in the
// data member that belongs to the type.
AITeamMove* aimCreateWithProcess(int32_t moveType, AimProcessFn process, int32_t wait, int32_t remove)
{
    AITeamMove* move = aimCreate(moveType, nullptr, wait, remove, AIM_SAME_FORMATION, AIM_NEUTRAL_TACTICS);
    move->processFn = process;
    return move;
}

// ---- get-ships ---------------------------------------------------------------

bool aimScriptTeam(const AITeam* team)
{
    return team->teamType == SCRIPT_TEAM;
}

// Moves pool ships of the type into the team while need (in tenths of a
// main-type ship) is above 0, each lowering it by worth.
void aimTakeFromPool(AITeam* team, int32_t shipType, int32_t worth, int32_t* need)
{
    // The index stays put after a removal, because the next ship moves into the freed slot. The
    // last ship may push need below 0: with need 20 and worth 15 two ships are taken and need ends
    // at -10, so callers test for less than 1, not for 0.
    SelectionBuffer* pool = &aiCurrentPlayer->pool;
    for (int32_t i = 0; pool->list != nullptr && i < pool->list->numShips && *need > 0;) {
        Ship* ship = pool->list->ship[i];
        if (ship == nullptr || ship->shipType != shipType) {
            i++;
            continue;
        }
        selBufferRemoveAt(pool, i);
        aitInsertShip(team, ship);
        *need -= worth;
    }
}

// What one first step passes between its helpers. The need is in tenths of a main-type ship, so
// alternatives worth more or less than one can be counted in whole numbers.
struct GetShipsStep {
    AITeam* team;
    AITeamMove* move;
    int32_t need;
};

// The request carries the variable's name, not a pointer to it, and the move then watches that
// variable for its answer. The variable must therefore exist before the first request.
void aimRequest(const GetShipsStep& step, int32_t shipType, int32_t count)
{
    const AimGetShips& g = step.move->data.getShips;
    aifRequestShipsForTeam(shipType, count, step.team, aivarNameOf(g.variable), g.requestFlags);
}

// Asks for alternative i: true when it settles the request; lowers need by
// a partial one of more than share x wanted.
bool aimAskAlternative(GetShipsStep* step, int32_t i, float share)
{
    const AimAlternatives& alt = step->move->data.getShips.alternatives;
    const int32_t type = alt.types[i];
    const int32_t ratio = alt.ratios[i];
    // A ratio of 0 or less marks an alternative that can't be used; the test also protects the
    // division below.
    if (ratio <= 0 || !aifShipTypeAvailable(type, aimScriptTeam(step->team))) {
        return false;
    }
    // The division rounds down, so the floor of 1 still asks for one ship when need is smaller
    // than the ratio. For example need 40 at ratio 5 wants 8 ships, and need 15 at ratio 20 wants
    // 1.
    const int32_t wanted = std::max(1, step->need / ratio);
    const int32_t buildable = aiuBuildableCount(aiCurrentPlayer, type, wanted);
    if (buildable == wanted) {
        aimRequest(*step, type, wanted);
        return true;
    }
    // A partial request does not settle the matter: the rest stays in need for the next
    // alternative. With 8 wanted at ratio 5, share 0.75 and 7 buildable, 7 are asked for and need
    // becomes 5. With 6 buildable nothing is asked for, as 6 is not more than 6.
    if (float(buildable) > share * float(wanted)) {
        aimRequest(*step, type, buildable);
        step->need = (wanted - buildable) * ratio;
    }
    return false;
}

// The answer of a first step that could not ask for the main type.
int32_t aimGetShipsFallback(const AITeam* team, const AITeamMove* move)
{
    const AimGetShips& g = move->data.getShips;
    const Ship* first = aimFirstShip(team);
    if (first == nullptr) {
        return 0;
    }
    const int32_t count = aimShipCount(team);
    if (first->shipType == g.shipType) {
        return count >= g.count ? 1 : 0;
    }
    for (int32_t i = 0; i < g.alternatives.count; i++) {
        const int32_t ratio = g.alternatives.ratios[i];
        if (g.alternatives.types[i] == first->shipType && ratio > 0) {
            // Converts the wanted count into ships of the alternative type: 4 main-type ships at
            // ratio 5 need 4 * 10 / 5 = 8 ships.
            return count >= g.count * 10 / ratio ? 1 : 0;
        }
    }
    return 0;
}

// Tries the cheapest source first: pool ships of the main type, then pool ships of the
// alternatives, and only then requests for what is still needed. The order of the tests decides
// whether the main type or an alternative is asked for.
int32_t aimGetShipsFirstStep(AITeam* team, AITeamMove* move)
{
    AimGetShips& g = move->data.getShips;
    const AimAlternatives& alt = g.alternatives;
    char name[AIVAR_NAME_BYTES];
    g.variable = aivarNew(aivarMakeUniqueName(name));
    GetShipsStep step = {team, move, g.count * 10};
    aimTakeFromPool(team, g.shipType, 10, &step.need);
    for (int32_t i = 0; i < alt.count && step.need > 0; i++) {
        if (alt.ratios[i] > 0) {
            aimTakeFromPool(team, alt.types[i], alt.ratios[i], &step.need);
        }
    }
    // The pool covered everything, so no request goes out. The variable is written here because
    // nothing else would report the ships as delivered.
    if (step.need < 1) {
        aivarWrite(g.variable, 1);
        return aivarRead(g.variable);
    }
    bool settled = false;
    if ((alt.flags & AIM_ALT_RANDOM) != 0 && alt.count > 0) {
        // One roll from 0 to count. A 0 leaves the turn to the main type; any other value names
        // the alternative to try first, and the loop wraps round the rest. With 3 alternatives and
        // r = 3 the order is 2, 0, 1. The low share of 0.25 lets a small partial order through
        // here.
        const int32_t r = int32_t(rngNext(RNG_COMPUTER_PLAYER_STREAM) % uint32_t(alt.count + 1));
        for (int32_t k = 0; r != 0 && k < alt.count && !settled; k++) {
            settled = aimAskAlternative(&step, (r - 1 + k) % alt.count, 0.25f);
        }
    }
    // Alternatives get their second chance only when the main type can't be had at all, and now in
    // list order with the stricter share of 0.75.
    if (!settled && !aifShipTypeAvailable(g.shipType, aimScriptTeam(team))) {
        for (int32_t i = 0; i < alt.count && !settled; i++) {
            settled = aimAskAlternative(&step, i, 0.75f);
        }
        // Neither the main type nor an alternative can fill the team, so the team is marked for
        // deletion and the move answers done instead of waiting for ships.
        if (!settled) {
            aivarDelete(g.variable);
            g.variable = nullptr;
            team->teamStatus |= AIT_STATUS_DELETE;
            return 1;
        }
    } else if (!settled) {
        // Back from tenths to whole ships, rounded down but at least 1: need 25 wants 2. More than
        // three quarters must be buildable, so of 5 wanted 4 will do and 3 will not.
        const int32_t wanted = std::max(1, step.need / 10);
        const int32_t buildable = aiuBuildableCount(aiCurrentPlayer, g.shipType, wanted);
        if (buildable == wanted || float(buildable) > 0.75f * float(wanted)) {
            aimRequest(step, g.shipType, buildable);
        } else {
            // The variable goes before the fallback answers, and started stays 0. If the answer is
            // 0, the next call therefore runs the whole first step again with a new variable.
            aivarDelete(g.variable);
            g.variable = nullptr;
            return aimGetShipsFallback(team, move);
        }
    }
    // From here on the process only reads the variable, so the request is not repeated.
    move->started = 1;
    return aivarRead(g.variable);
}

// ---- variables -----------------------------------------------------------------

AIVar* aimVariable(const AITeam* team)
{
    // Looked up by name on each call, not kept as a pointer, so a variable that another team
    // creates or destroys in the meantime is noticed.
    return aivarLookup(team->curMove->data.variable.name);
}

AITeamMove* aimAddVar(AITeam* team, int32_t moveType, const char* name, int32_t value, int32_t wait,
                      int32_t remove)
{
    return aimAppend(team, aimCreateVarMove(moveType, name, value, wait, remove));
}

} // namespace

// ---- create and add ---------------------------------------------------------------

AITeamMove* aimCreateIdleMove(int32_t wait, int32_t remove)
{
    return aimCreateWithProcess(MOVE_IDLE, aimProcessIdle, wait, remove);
}

AITeamMove* aimAddIdleMove(AITeam* team, int32_t wait, int32_t remove)
{
    return aimAppend(team, aimCreateIdleMove(wait, remove));
}

AITeamMove* aimCreateNopMove(int32_t wait, int32_t remove)
{
    return aimCreateWithProcess(MOVE_NOP, aimProcessNop, wait, remove);
}

AITeamMove* aimAddNopMove(AITeam* team, int32_t wait, int32_t remove)
{
    return aimAppend(team, aimCreateNopMove(wait, remove));
}

AITeamMove* aimCreateFormationMove(int32_t formation, int32_t wait, int32_t remove)
{
    AITeamMove* move = aimCreateWithProcess(MOVE_FORMATION, aimProcessFormation, wait, remove);
    move->data.formation = formation;
    return move;
}

AITeamMove* aimAddFormationMove(AITeam* team, int32_t formation, int32_t wait, int32_t remove)
{
    return aimAppend(team, aimCreateFormationMove(formation, wait, remove));
}

// The alternatives are copied into the move, so the caller's struct need not outlive the call. The
// close handler is needed because the first step creates a variable that belongs to this move.
AITeamMove* aimCreateGetShipsMove(int32_t shipType, int32_t count, const AimAlternatives* alternatives,
                                  int32_t requestFlags, int32_t wait, int32_t remove)
{
    AITeamMove* move = aimCreateWithProcess(MOVE_GETSHIPS, aimProcessGetShips, wait, remove);
    move->closeFn = aimCloseGetShips;
    AimGetShips& g = move->data.getShips;
    g.shipType = shipType;
    g.count = std::min(count, AIM_COUNT_MAX);
    g.requestFlags = requestFlags;
    if (alternatives != nullptr) {
        g.alternatives = *alternatives;
        // The loops and the random choice index the arrays by this count, so it is forced into
        // range once here.
        g.alternatives.count = std::clamp(g.alternatives.count, 0, AIM_ALTERNATIVES);
    }
    return move;
}

AITeamMove* aimAddGetShipsMove(AITeam* team, int32_t shipType, int32_t count, int32_t requestFlags, int32_t wait,
                               int32_t remove)
{
    return aimAppend(team, aimCreateGetShipsMove(shipType, count, nullptr, requestFlags, wait, remove));
}

AITeamMove* aimAddGetShipsAltMove(AITeam* team, int32_t shipType, int32_t count,
                                  const AimAlternatives* alternatives, int32_t requestFlags, int32_t wait,
                                  int32_t remove)
{
    return aimAppend(team, aimCreateGetShipsMove(shipType, count, alternatives, requestFlags, wait, remove));
}

// The other team is only pointed at, not owned. When it goes away aimForgetTeam has to clear the
// pointer, or the process would move ships into a dead team.
AITeamMove* aimCreateReinforceMove(AITeam* reinforce, int32_t formation, int32_t tactics, int32_t wait,
                                   int32_t remove)
{
    AITeamMove* move = aimCreate(MOVE_REINFORCE, nullptr, wait, remove, formation, tactics);
    move->processFn = aimProcessReinforce;
    move->data.reinforce = reinforce;
    return move;
}

AITeamMove* aimAddReinforceMove(AITeam* team, AITeam* reinforce, int32_t formation, int32_t tactics, int32_t wait,
                                int32_t remove)
{
    return aimAppend(team, aimCreateReinforceMove(reinforce, formation, tactics, wait, remove));
}

// The target is the host to dock with and matters as such only when mode has AIM_DOCK_WITH_TARGET.
// The move does not own it and forgets it when it dies.
AITeamMove* aimCreateDockMove(int32_t mode, Ship* target, int32_t wait, int32_t remove)
{
    AITeamMove* move = aimCreate(MOVE_DOCK, nullptr, wait, remove, aimDockDefaultFormation, AIM_NEUTRAL_TACTICS);
    move->processFn = aimProcessDock;
    move->shipDiedFn = aimShipDiedDock;
    move->closeFn = aimCloseDock;
    move->data.dock.mode = mode;
    move->data.dock.target = target;
    return move;
}

AITeamMove* aimAddDockMove(AITeam* team, int32_t mode, Ship* target, int32_t wait, int32_t remove)
{
    return aimAppend(team, aimCreateDockMove(mode, target, wait, remove));
}

AITeamMove* aimAddLaunchMove(AITeam* team, int32_t wait, int32_t remove)
{
    return aimAppend(team, aimCreateWithProcess(MOVE_LAUNCH, aimProcessLaunch, wait, remove));
}

AITeamMove* aimCreateVarMove(int32_t moveType, const char* name, int32_t value, int32_t wait, int32_t remove)
{
    // Any type not named in the switch is processed as a set.
    AimProcessFn process = aimProcessVarSet;
    switch (moveType) {
    case MOVE_VARINC: process = aimProcessVarInc; break;
    case MOVE_VARDEC: process = aimProcessVarDec; break;
    case MOVE_VARWAIT: process = aimProcessVarWait; break;
    case MOVE_VARDESTROY: process = aimProcessVarDestroy; break;
    default: break;
    }
    AITeamMove* move = aimCreateWithProcess(moveType, process, wait, remove);
    AimVariable& v = move->data.variable;
    std::strncpy(v.name, name, AIVAR_NAME_KEPT);
    // strncpy writes no terminator when the name fills the whole length, so it is set by hand.
    // Longer names are cut, and two that differ only past the cut mean the same variable.
    v.name[AIVAR_NAME_KEPT] = '\0';
    v.value = value;
    return move;
}

AITeamMove* aimAddVarSetMove(AITeam* team, const char* name, int32_t value, int32_t wait, int32_t remove)
{
    return aimAddVar(team, MOVE_VARSET, name, value, wait, remove);
}

AITeamMove* aimAddVarIncMove(AITeam* team, const char* name, int32_t wait, int32_t remove)
{
    return aimAddVar(team, MOVE_VARINC, name, 0, wait, remove);
}

AITeamMove* aimAddVarDecMove(AITeam* team, const char* name, int32_t wait, int32_t remove)
{
    return aimAddVar(team, MOVE_VARDEC, name, 0, wait, remove);
}

AITeamMove* aimAddVarWaitMove(AITeam* team, const char* name, int32_t value, int32_t wait, int32_t remove)
{
    return aimAddVar(team, MOVE_VARWAIT, name, value, wait, remove);
}

AITeamMove* aimAddVarDestroyMove(AITeam* team, const char* name, int32_t wait, int32_t remove)
{
    return aimAddVar(team, MOVE_VARDESTROY, name, 0, wait, remove);
}

AITeamMove* aimAddDeleteTeamMove(AITeam* team)
{
    AITeamMove* move = aimCreate(MOVE_DELETETEAM, nullptr, 1, 1, AIM_SAME_FORMATION, AIM_NEUTRAL_TACTICS);
    move->shipDiedFn = nullptr;
    move->closeFn = nullptr;
    return aimAppend(team, move);
}

// ---- processes -------------------------------------------------------------------

int32_t aimProcessIdle(AITeam*)
{
    return 0;
}

int32_t aimProcessNop(AITeam*)
{
    return 1;
}

int32_t aimProcessFormation(AITeam* team)
{
    AITeamMove* move = team->curMove;
    // An empty team or a refused formation answers 0, so the order is tried again on the next
    // call.
    if (aimShipCount(team) == 0 || aiuIssueTeamFormation(team->shipList.list, move->data.formation) == 0) {
        return 0;
    }
    move->started = 1;
    return 1;
}

int32_t aimProcessGetShips(AITeam* team)
{
    AITeamMove* move = team->curMove;
    if (move->started == 0) {
        return aimGetShipsFirstStep(team, move);
    }
    return aivarRead(move->data.getShips.variable);
}

// Unlike aimProcessGetShips this neither takes ships from the pool itself nor looks at
// alternatives; it makes at most one request.
int32_t aimProcessGetShipsVar(AITeam* team)
{
    AITeamMove* move = team->curMove;
    AimGetShips& g = move->data.getShips;
    if (move->started == 0) {
        char name[AIVAR_NAME_BYTES];
        g.variable = aivarNew(aivarMakeUniqueName(name));
        int32_t count = g.count;
        // With enough ships in the pool the full count is asked for. Otherwise only what can be
        // built counts, and only if the type is available and it is more than three quarters: of 8
        // wanted 7 are requested, while 6 gives no request at all.
        if (!aiuPoolHasShipsOfType(g.shipType, g.count)) {
            count = aiuBuildableCount(aiCurrentPlayer, g.shipType, g.count);
            const bool available = aifShipTypeAvailable(g.shipType, aimScriptTeam(team));
            count = available && float(count) > 0.75f * float(g.count) ? count : 0;
        }
        if (count > 0) {
            aifRequestShipsForTeam(g.shipType, count, team, aivarNameOf(g.variable), g.requestFlags);
        }
        move->started = 1;
    }
    return aivarRead(g.variable);
}

// Also valid after the first step has deleted the variable, since it leaves the pointer null there
// just as here.
void aimCloseGetShips(AITeam*, AITeamMove* move)
{
    aivarDelete(move->data.getShips.variable);
    move->data.getShips.variable = nullptr;
}

// Hands all ships of this team to the other one, after flying close to it. A null other team means
// it has been forgotten, and the move is then done with the ships left where they are.
int32_t aimProcessReinforce(AITeam* team)
{
    AITeamMove* move = team->curMove;
    AITeam* other = move->data.reinforce;
    if (aimShipCount(team) == 0 || other == nullptr) {
        return 1;
    }
    Ship* otherFirst = aimFirstShip(other);
    // Compares squared distances to save a square root, and only between the first ships: 4000000
    // stands for 2000 units. When farther apart an intercept is put in and 0 answered, so the
    // distance is measured afresh when this move runs again. An empty other team has no position
    // to fly to and gets the ships at once.
    if (otherFirst != nullptr &&
        vecDistanceSquared(otherFirst->position, aimFirstShip(team)->position) > aimInterceptFinishDistSq) {
        aimInsertWithHandlers(team, aimCreateInterceptMove(otherFirst, AIM_REINFORCE_REAIM_SECONDS, 0,
                                                           AIM_EVASIVE_TACTICS, 1, 1));
        return 0;
    }
    // Runs from the end because each drop shortens the list being walked; going forward would skip
    // ships.
    for (int32_t i = aimShipCount(team) - 1; i >= 0; i--) {
        Ship* ship = team->shipList.list->ship[i];
        aitInsertShip(other, ship);
        aitDropShip(team, ship);
    }
    AITeamMove* current = other->curMove;
    if (current != nullptr) {
        // Makes the other team's current move start over, so that its orders also reach the ships
        // that have just joined.
        current->started = 0;
    }
    if (aimShipCount(other) > 1) {
        // The current move's formation comes first, the team's own is the substitute. Neither
        // marker value is a real formation, so if the substitute is one of them too no order is
        // given.
        int32_t formation = current != nullptr ? current->formation : AIM_NO_FORMATION;
        if (formation == AIM_NO_FORMATION || formation == AIM_SAME_FORMATION) {
            formation = other->formation;
        }
        if (formation != AIM_NO_FORMATION && formation != AIM_SAME_FORMATION) {
            aiuIssueTeamFormation(other->shipList.list, formation);
        }
    }
    return 1;
}

// The first call gives the dock order and notes which ships to wait for; later calls strike off
// the ships that have finished, until none is left.
int32_t aimProcessDock(AITeam* team)
{
    AITeamMove* move = team->curMove;
    AimDock& d = move->data.dock;
    if (aimShipCount(team) == 0) {
        return 1;
    }
    if (move->started == 0) {
        uint32_t flags = DOCK_FOR_FUEL_AND_REPAIR;
        if ((d.mode & AIM_DOCK_WITH_TARGET) != 0 && d.target != nullptr) {
            // Works in percent: ships at 300 of 500 and 450 of 500 give 75, below the trigger of
            // 80, so the repair flag from above stays. At 80 or more fuel alone is asked for.
            flags = DOCK_WITH_GIVEN_HOST;
        } else if (100.0f * aimHealthRatio(team) >= float(aimDockRepairHealthTrigger)) {
            flags = DOCK_FOR_FUEL;
        }
        flags |= (d.mode & AIM_DOCK_STAY) != 0 ? uint32_t(DOCK_STAY_DOCKED) : 0u;
        flags |= (d.mode & AIM_DOCK_INSTANTLY) != 0 ? uint32_t(DOCK_INSTANTLY) : 0u;
        aiuIssueDock(team->shipList.list, flags, d.target);
        // A move that was started again, as aimProcessReinforce can cause, still holds the list of
        // its earlier run, which would otherwise leak.
        memRelease(move->targets);
        // The list must be a copy, because ships are removed from it as they finish while they
        // stay in the team. Ships that join the team later are not on it and are not waited for.
        move->targets = selListDuplicate(team->shipList.list, "dockl", 0);
        move->started = 1;
        team->teamStatus |= AIM_STATUS_DOCKING;
        return 0;
    }
    SelectionList* docking = move->targets;
    for (int32_t i = 0; docking != nullptr && i < aimShipCount(team); i++) {
        Ship* ship = team->shipList.list->ship[i];
        if (aimDockingOver(ship)) {
            selListRemove(docking, ship);
        }
    }
    if (docking != nullptr && docking->numShips > 0) {
        return 0;
    }
    team->teamStatus &= ~AIM_STATUS_DOCKING;
    return 1;
}

void aimShipDiedDock(AITeam* team, AITeamMove* move, Ship* ship)
{
    aimCommonShipDied(team, move, ship);
    // The host may die while ships are on their way to it; without this a restarted move would
    // dock with a ship that is gone.
    if (move->data.dock.target == ship) {
        move->data.dock.target = nullptr;
    }
}

void aimCloseDock(AITeam* team, AITeamMove* move)
{
    aimCommonClose(team, move);
    move->data.dock.target = nullptr;
}

// The first ship decides for the whole team: whether there is a host to launch from, and which
// one.
int32_t aimProcessLaunch(AITeam* team)
{
    Ship* first = aimFirstShip(team);
    if (first == nullptr) {
        return 0;
    }
    Ship* host = univShipHoldingShip(first);
    if (host != nullptr) {
        AiuFixedList inside;
        for (int32_t i = 0; i < aimShipCount(team); i++) {
            Ship* ship = team->shipList.list->ship[i];
            // One launch order names one host, so ships held elsewhere are left out of it.
            if (univShipHoldingShip(ship) == host) {
                inside.list()->ship[inside.list()->numShips++] = ship;
            }
        }
        netcmdLaunchShips(&universe.orders, inside.list(), host);
        return 1;
    }
    // Latched to a host without being held inside it: there is nothing to launch, and dropping the
    // stay flag on all ships of the team is what releases them.
    if ((first->flags2 & SHIP2_StayDocked) != 0 && dockShipLatched(first) != 0) {
        for (int32_t i = 0; i < aimShipCount(team); i++) {
            team->shipList.list->ship[i]->flags2 &= ~uint32_t(SHIP2_StayDocked);
        }
        return 1;
    }
    return 0;
}

AITeamMove* aimCreateHyperspaceMove(const Vector3* destination, int32_t formation, int32_t wait, int32_t remove)
{
    AITeamMove* move = aimCreate(MOVE_HYPERSPACE, nullptr, wait, remove, formation, AIM_NEUTRAL_TACTICS);
    move->processFn = aimProcessHyperspace;
    move->data.point.destination = *destination;
    return move;
}

AITeamMove* aimAddHyperspaceMove(AITeam* team, const Vector3* destination, int32_t formation, int32_t wait,
                                 int32_t remove)
{
    return aimAppend(team, aimCreateHyperspaceMove(destination, formation, wait, remove));
}

// The first call orders the jump, the later ones wait for the team to be out again. An empty team
// is done at once.
int32_t aimProcessHyperspace(AITeam* team)
{
    AITeamMove* move = team->curMove;
    const int32_t count = aimShipCount(team);
    if (count == 0) {
        return 1;
    }
    if (move->started == 0) {
        AiuFixedList jumpers;
        SelectionList* jump = jumpers.list();
        // Works on a copy, so that dropping the ships that can't jump does not take them out of
        // the team.
        aiuCopyUsableShips(team->shipList.list, jump);
        selListDropNoHyperspace(jump);
        if (jump->numShips > 0) {
            Vector3 centre;
            float radius = 0.0f;
            // The centre is that of the jumping ships alone, and it serves both the price and the
            // order, so the two agree on the distance.
            selCentreCompute(&centre, jump, &radius);
            const Vector3 to = move->data.point.destination;
            const float distance = std::sqrt(vecDistanceSquared(centre, to));
            aiCurrentPlayer->ruReserve -= cmdHyperspaceCostGet(distance, jump);
            netcmdHyperspaceShips(&universe.orders, jump, centre, to);
        }
        move->started = 1;
        return 0;
    }
    // Looks at the whole team, not just the jumpers: a single ship that can't be selected keeps
    // the move going.
    for (int32_t i = 0; i < count; i++) {
        if ((team->shipList.list->ship[i]->flags & SOF_Selectable) == 0) {
            return 0;
        }
    }
    return 1;
}

int32_t aimProcessVarSet(AITeam* team)
{
    aivarWrite(aimVariable(team), team->curMove->data.variable.value);
    return 1;
}

int32_t aimProcessVarInc(AITeam* team)
{
    AIVar* variable = aimVariable(team);
    // Counts once even if the process is called again, since started is set below. A missing
    // variable is not created, and the move is done all the same.
    if (team->curMove->started == 0 && variable != nullptr) {
        aivarWrite(variable, aivarRead(variable) + 1);
    }
    team->curMove->started = 1;
    return 1;
}

int32_t aimProcessVarDec(AITeam* team)
{
    AIVar* variable = aimVariable(team);
    if (team->curMove->started == 0 && variable != nullptr) {
        aivarWrite(variable, aivarRead(variable) - 1);
    }
    team->curMove->started = 1;
    return 1;
}

int32_t aimProcessVarWait(AITeam* team)
{
    AITeamMove* move = team->curMove;
    const AIVar* variable = aimVariable(team);
    move->started = 1;
    if (variable != nullptr && aivarRead(variable) == move->data.variable.value) {
        return 1;
    }
    // Without the wait flag the move is a single look at the variable and finishes whatever it
    // finds. With it the move holds until the values are equal; a larger value does not count, and
    // a missing variable keeps it waiting.
    return move->wait == 0 ? 1 : 0;
}

int32_t aimProcessVarDestroy(AITeam* team)
{
    aivarDelete(aimVariable(team));
    return 1;
}

// Searches the queued moves of all the player's teams, not just the current ones, because a
// reinforce move may lie far back in a queue. Those it clears answer done when their turn comes.
void aimForgetTeam(const AIPlayer* aiPlayer, const AITeam* gone)
{
    for (int32_t t = 0; t < aiPlayer->numTeams; t++) {
        for (ListNode* node = aiPlayer->teams[t]->moves.head; node != nullptr; node = node->next) {
            auto* move = static_cast<AITeamMove*>(node->object);
            if (move->moveType == MOVE_REINFORCE && move->data.reinforce == gone) {
                move->data.reinforce = nullptr;
            }
        }
    }
}
