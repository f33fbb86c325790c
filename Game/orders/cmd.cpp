// Command layer: stand-in that logs its calls.
#include "orders/cmd.h"

#include "core/calllog.h"
#include "core/list.h"

void cmdOrderListInit(LinkedList* orders)
{
    callLogAdd("cmdOrderListInit");
    listSetEmpty(orders);
}

void cmdOrderListFree(LinkedList* orders)
{
    callLogAdd("cmdOrderListFree");
    listFreeAllObjects(orders);
}

void cmdOrderListClose(LinkedList* orders)
{
    callLogAdd("cmdOrderListClose");
    listFreeAllObjects(orders);
}

void cmdOrdersExecute(LinkedList*)
{
    callLogAdd("cmdOrdersExecute");
}

void cmdProtectRetaliate()
{
    callLogAdd("cmdProtectRetaliate");
}
