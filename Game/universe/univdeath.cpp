// Deaths and removal: logged dying passes; the release of a ship's data.
#include "universe/univdeath.h"

#include "core/calllog.h"
#include "core/mem.h"
#include "effects/dmg.h"
#include "orders/dock.h"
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

void univMarkObjectDying(UnivObject* object, int32_t weaponKind)
{
    callLogAdd("univMarkObjectDying");
    if (object->objtype == OBJ_ShipType) {
        univQueueShipDeath(static_cast<Ship*>(object), weaponKind);
    } else if (object->objtype == OBJ_MissileType) {
        univQueueMissileDeath(static_cast<Missile*>(object), weaponKind);
    } else if (object->objtype != OBJ_BulletType && object->objtype != OBJ_EffectType) {
        object->flags |= SOF_Dead;
    }
}

// A group member not yet dying goes to the ship queue.
static void univGroupMemberDying(Ship* member, int32_t weaponKind)
{
    if (auto* link = static_cast<ResearchLink*>(member->researchLink)) {
        link->linkFlags |= RESEARCH_LINK_GROUP_DYING;
    }
    if ((member->flags & SOF_Dead) == 0) {
        univQueueShipDeath(member, weaponKind);
    }
}

void univMarkGroupDying(Ship* ship, int32_t weaponKind)
{
    callLogAdd("univMarkGroupDying");
    const auto* link = static_cast<const ResearchLink*>(ship->researchLink);
    Ship* master = link != nullptr && link->master != nullptr ? link->master : ship;
    univGroupMemberDying(master, weaponKind);
    if (const auto* masterLink = static_cast<const ResearchLink*>(master->researchLink)) {
        for (ListNode* node = masterLink->slaves.head; node != nullptr; node = node->next) {
            univGroupMemberDying(static_cast<Ship*>(node->object), weaponKind);
        }
    }
    if (ship != master) {
        univGroupMemberDying(ship, weaponKind);
    }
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
