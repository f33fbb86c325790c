// Formations: stand-in.
#include "orders/formation.h"

#include "core/calllog.h"
#include "core/debug.h"
#include "orders/cmd.h"
#include "orders/sellist.h"
#include "universe/univ.h"

int32_t formationShipRemove(GroupOrder* order, Ship* ship)
{
    SelectionList* ships = order->ships;
    for (int32_t i = 0; i < ships->numShips; i++) {
        if (ships->ship[i] == ship) {
            selListRemoveOrdered(ships, ship);
            return i;
        }
    }
    return -1;
}

void formationRecompute(GroupOrder*)
{
    callLogAdd("formationRecompute");
}

void formationSpeedUpdate(GroupOrder*)
{
    callLogAdd("formationSpeedUpdate");
}

void formationShips(LinkedList* orders, SelectionList* ships, int32_t type)
{
    callLogAdd("formationShips");
    // The type comes from commands, level files and scripts: a bad one is
    // refused here instead of ending the game on every machine.
    if (type < DELTA_FORMATION || type > CUSTOM_FORMATION) {
        debugPrintf("\nInvalid formation %d", type);
        return;
    }
    if (ships->numShips == 0) {
        return;
    }
    // An order of exactly these ships becomes the formation when it moves,
    // guards or attacks (or already is one); any other is left for a new one.
    GroupOrder* order = cmdOrderFindByShips(orders, ships);
    if (order != nullptr && (order->flags & (ORDERFLAG_FORMATION | ORDERFLAG_PROTECT)) == 0 &&
        order->type != ORDER_MOVE && order->type != ORDER_ATTACK) {
        order = nullptr;
    }
    if (order == nullptr) {
        cmdRemoveShipsFromOrders(orders, ships);
        order = cmdOrderNew(orders, ships, ORDER_NONE, 0);
    }
    order->flags |= ORDERFLAG_FORMATION;
    order->formationType = type;
    for (int32_t i = 0; i < order->ships->numShips; i++) {
        order->ships->ship[i]->formationOrder = order;
    }
    cmdShipsOrderSet(order, 1);
}

void formationHeadingLock(GroupOrder* order, int32_t)
{
    callLogAdd("formationHeadingLock");
    order->headingLocked = 1;
}

void formationMembersSnap(GroupOrder*)
{
    callLogAdd("formationMembersSnap");
}

void formationFlightUpdate(GroupOrder*, int32_t, int32_t)
{
    callLogAdd("formationFlightUpdate");
}
