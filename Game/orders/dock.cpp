// Docking: stand-in that logs its calls.
#include "orders/dock.h"

#include "core/calllog.h"
#include "universe/univ.h"

void dockShipStop(Ship* ship)
{
    callLogAdd("dockShipStop");
    ship->dockHostRef = nullptr;
    ship->dockHost = nullptr;
    ship->dockBusyHost = nullptr;
}

void dockShipLaunchBegin(Ship* ship, Ship* host)
{
    callLogAdd("dockShipLaunchBegin");
    ship->dockHostRef = host;
}

void dockLaunchStateClear(Ship*)
{
    callLogAdd("dockLaunchStateClear");
}

void dockShipLaunchEnd(Ship* ship)
{
    callLogAdd("dockShipLaunchEnd");
    ship->dockHostRef = nullptr;
}

void dockOrderCleanup(GroupOrder*)
{
    callLogAdd("dockOrderCleanup");
}

void dockLaunchOrderCleanup(GroupOrder*)
{
    callLogAdd("dockLaunchOrderCleanup");
}

void dockShipPutInside(Ship*, Ship*)
{
    callLogAdd("dockShipPutInside");
}
