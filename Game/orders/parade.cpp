// Parades: stand-in until the module is built.
#include "orders/parade.h"

#include "core/calllog.h"
#include "core/mem.h"
#include "core/tweak.h"
#include "orders/cmd.h"
#include "orders/cmdentry.h"
#include "orders/sellist.h"

// No keys are read yet; the scripts must still be there.
static const TweakEntry paradeNoKeys[] = {
    {nullptr, nullptr, nullptr, 0},
};

void paradeScriptsLoad()
{
    STANDIN();
    tweakFileLoad(nullptr, "Parade_R1Mothership.script", paradeNoKeys);
    tweakFileLoad(nullptr, "Parade_R2Mothership.script", paradeNoKeys);
    tweakFileLoad(nullptr, "Parade_Carrier.script", paradeNoKeys);
    tweakFileLoad(nullptr, "Parade_R2Carrier.script", paradeNoKeys);
    tweakFileLoad(nullptr, "Parade_P1Mothership.script", paradeNoKeys);
    tweakFileLoad(nullptr, "Parade_P2Mothership.script", paradeNoKeys);
}

GroupOrder* paradeOrderNew(LinkedList* orders, Ship* ship, Ship* host)
{
    STANDIN();
    SelectionList* one = selListOfOne(ship);
    GroupOrder* order = cmdOrderNew(orders, one, ORDER_PARADE, 0);
    memRelease(one);
    auto* parade = static_cast<ParadeData*>(memAlloc(sizeof(ParadeData), 0));
    parade->host = host;
    order->parade = parade;
    cmdShipsOrderSet(order, 1);
    return order;
}

void paradeJoinExisting(Ship* ship, GroupOrder* order)
{
    STANDIN();
    cmdFormationShipAppend(ship, order);
}

void paradeShipRemove(Ship*, ParadeData*)
{
    STANDIN();
}

void paradeDataFree(ParadeData*)
{
    STANDIN();
}

void paradeMembersSnap(GroupOrder*)
{
    STANDIN();
}

void paradeFlightUpdate(GroupOrder*, int32_t)
{
    STANDIN();
}
