// Deaths and removal: logged dying passes; the release of a ship's data.
#include "universe/univdeath.h"

#include "core/calllog.h"
#include "core/mem.h"
#include "effects/dmg.h"
#include "render/trail.h"
#include "shiptypes/shiptypeops.h"
#include "universe/shipstatics.h"
#include "universe/univ.h"

void univQueueShipDeath(Ship* ship, int32_t)
{
    callLogAdd("univQueueShipDeath");
    ship->flags |= SOF_Dead;
}

void univQueueMissileDeath(Missile* missile, int32_t)
{
    callLogAdd("univQueueMissileDeath");
    missile->flags |= SOF_Dead;
}

void univDyingShipsPass()
{
    callLogAdd("univDyingShipsPass");
}

void univDyingResourcesPass()
{
    callLogAdd("univDyingResourcesPass");
}

void univDyingDerelictsPass()
{
    callLogAdd("univDyingDerelictsPass");
}

void univDyingMissilesPass()
{
    callLogAdd("univDyingMissilesPass");
}

static void univBlockFree(void** block)
{
    if (*block != nullptr) {
        memRelease(*block);
        *block = nullptr;
    }
}

void univFreeShipData(Ship* ship)
{
    const auto* statics = static_cast<const ShipStatics*>(ship->statics);
    if (statics->custshipheader.destroy) {
        statics->custshipheader.destroy(ship);
    }
    for (void*& trail : ship->engineTrails) {
        if (trail != nullptr) {
            trailShipFree(static_cast<ShipTrail*>(trail));
            trail = nullptr;
        }
    }
    dmgPointsFree(ship);
    univBlockFree(&ship->guns);
    univBlockFree(&ship->salvageStatus);
    univBlockFree(&ship->dockStatus);
    univBlockFree(&ship->navLightStatus);
    univBlockFree(&ship->shipsInside);
    univBlockFree(&ship->hyperspaceRecord);
    univBlockFree(&ship->attach);
}

void univFreeDerelictData(Derelict* derelict)
{
    univBlockFree(&derelict->navLightStatus);
    univBlockFree(&derelict->salvageStatus);
    univBlockFree(&derelict->attach);
}
