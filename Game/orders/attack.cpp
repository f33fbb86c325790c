// Attack steps: stand-in until the module is built.
#include "orders/attack.h"

#include "core/calllog.h"
#include "core/tweakfiles.h"
#include "orders/cmd.h"
#include "orders/sellist.h"
#include "orders/tactics.h"
#include "universe/aitrack.h"
#include "universe/coll.h"
#include "universe/shipstatics.h"
#include "universe/univ.h"

void cmdShipAttackStateClear(Ship* ship)
{
    STANDIN(CALL_LOG_QUIET);
    ship->target = nullptr;
    ship->manoeuvreRuns = 0;
    ship->manoeuvreKind = 0;
    ship->attackEvents = 0;
}

void cmdAttackOrderCleanup(GroupOrder* order)
{
    STANDIN();
    order->flags &= static_cast<uint16_t>(~ORDERFLAG_MOVEATTACK);
    for (int32_t i = 0; i < order->ships->numShips; i++) {
        cmdShipAttackStateClear(order->ships->ship[i]);
    }
}

void cmdShipsTargetForget(GroupOrder* order, UnivObject* target)
{
    STANDIN(CALL_LOG_QUIET);
    for (int32_t i = 0; i < order->ships->numShips; i++) {
        Ship* ship = order->ships->ship[i];
        if (ship->target == target) {
            ship->target = nullptr;
            ship->attackEvents |= 0x1;
        }
    }
}

void cmdAttackTargetsAssign(SelectionList* attackers, SelectionList* targets, int32_t)
{
    STANDIN();
    for (int32_t i = 0; i < attackers->numShips; i++) {
        attackers->ship[i]->target = targets->numShips > 0 ? targets->ship[0] : nullptr;
    }
}

// The targets-gone rule shared by both attack steps.
static int32_t attackTargetsGone(GroupOrder* order)
{
    if (order->targets != nullptr && order->targets->numShips > 0) {
        return 0;
    }
    SelectionList* ships = order->ships;
    for (int32_t i = 0; i < ships->numShips; i++) {
        ships->ship[i]->flyOnStart = ships->ship[i]->position;
    }
    if (ships->numShips > 0 && cmdListAllStrikeCraft(ships) && !cmdListHasSwarmers(ships)) {
        const Ship* first = ships->ship[0];
        order->flyOnTurns = 0;
        order->flyOnTime = universe.time;
        order->flyOnOffset = {first->rotation.m13 * TW_HOLDING_PATTERN_PATH_DISTANCE,
                              first->rotation.m23 * TW_HOLDING_PATTERN_PATH_DISTANCE,
                              first->rotation.m33 * TW_HOLDING_PATTERN_PATH_DISTANCE};
        order->flags |= ORDERFLAG_FLYON;
        return 1;
    }
    if (order->flags != 0) {
        return 1;
    }
    int32_t halted = 1;
    for (int32_t i = 0; i < ships->numShips; i++) {
        halted = aitrackHaltAll(ships->ship[i]) != 0 ? halted : 0;
    }
    return halted;
}

int32_t cmdAttackStep(GroupOrder* order)
{
    STANDIN();
    return attackTargetsGone(order);
}

int32_t cmdAttackStepGroup(GroupOrder* order)
{
    STANDIN();
    return attackTargetsGone(order);
}

int32_t cmdPassiveAttackStep(GroupOrder* order)
{
    STANDIN();
    return order->targets == nullptr || order->targets->numShips == 0 ? 1 : 0;
}

int32_t cmdTargetInReach(const Ship* ship, const UnivObject* target)
{
    STANDIN(CALL_LOG_QUIET);
    Vector3 toTarget = vecSub(target->position, ship->position);
    const float surface = collSurfaceDistVec(ship, target, &toTarget);
    const int32_t tactics = ship->tactics >= Evasive && ship->tactics <= Aggressive ? ship->tactics : Neutral;
    const float range = univShipStaticsOf(ship)->bulletRange[tactics];
    return surface < 10000.0f || surface < range ? 1 : 0;
}
