// Attack steps: stand-in.
#include "orders/attack.h"

#include "core/calllog.h"
#include "orders/cmd.h"
#include "orders/sellist.h"
#include "universe/univ.h"

void cmdShipAttackStateClear(Ship* ship)
{
    ship->target = nullptr;
    ship->manoeuvreRuns = 0;
    ship->manoeuvreKind = 0;
    ship->attackEvents = 0;
}

void cmdAttackOrderCleanup(GroupOrder* order)
{
    callLogAdd("cmdAttackOrderCleanup");
    order->flags &= static_cast<uint16_t>(~ORDERFLAG_MOVEATTACK);
    for (int32_t i = 0; i < order->ships->numShips; i++) {
        cmdShipAttackStateClear(order->ships->ship[i]);
    }
}

void cmdShipsTargetForget(GroupOrder* order, UnivObject* target)
{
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
    callLogAdd("cmdAttackTargetsAssign");
    for (int32_t i = 0; i < attackers->numShips; i++) {
        attackers->ship[i]->target = targets->numShips > 0 ? targets->ship[0] : nullptr;
    }
}
