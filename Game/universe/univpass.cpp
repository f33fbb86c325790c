// Per-tick object passes and the ship housekeeping around physics.
#include "universe/univpass.h"

#include <cstddef>

#include "core/calllog.h"
#include "core/mem.h"
#include "core/tweakfiles.h"
#include "ingame/sm.h"
#include "orders/cmd.h"
#include "script/sp.h"
#include "shiptypes/shiptypeops.h"
#include "universe/aiship.h"
#include "universe/aitrack.h"
#include "universe/attach.h"
#include "universe/phys.h"
#include "universe/shipstatics.h"
#include "universe/univ.h"
#include "universe/univdeath.h"

int32_t Asteroid0sCanMove = 0;

// A list of ships on the game heap that lives only during one ship pass,
// opened with room for every ship of the universe.
struct ShipBuffer {
    Ship** ships;
    size_t count;
    size_t capacity;
};

// The frame-update ships and the attached riders of the running pass.
static ShipBuffer passFrameUpdate;
static ShipBuffer passAttached;

static void passBufferOpen(ShipBuffer* buffer)
{
    const size_t slots = universe.ships.count > 0 ? universe.ships.count : 1;
    buffer->ships = static_cast<Ship**>(memAlloc(slots * sizeof(Ship*), MEM_POOLED));
    buffer->count = 0;
    buffer->capacity = slots;
}

static void passBufferClose(ShipBuffer* buffer)
{
    memRelease(buffer->ships);
    buffer->ships = nullptr;
    buffer->count = 0;
    buffer->capacity = 0;
}

static void passBufferAdd(ShipBuffer* buffer, Ship* ship)
{
    if (buffer->ships == nullptr) {
        return;
    }
    if (buffer->count == buffer->capacity) {
        buffer->capacity *= 2;
        buffer->ships = static_cast<Ship**>(memResize(buffer->ships, buffer->capacity * sizeof(Ship*), MEM_POOLED));
    }
    buffer->ships[buffer->count++] = ship;
}

static Ship* passShipOf(ListNode* node)
{
    return static_cast<Ship*>(node->object);
}

static const ShipStatics* passStatics(const Ship* ship)
{
    return static_cast<const ShipStatics*>(ship->statics);
}

void univPassMinorAsteroids()
{
    if (!singlePlayerGame || !Asteroid0sCanMove) {
        return;
    }
    for (ListNode* node = universe.minorObjects.head; node != nullptr;) {
        auto* object = static_cast<UnivObject*>(node->object);
        node = node->next;
        if (object->objtype == OBJ_AsteroidType && static_cast<ResourceObject*>(object)->resourceType == 0) {
            physIntegrateResource(static_cast<ResourceObject*>(object), universe.step);
        }
    }
}

void univPassBullets()
{
    callLogAdd("univPassBullets");
}

void univPassMissiles()
{
    callLogAdd("univPassMissiles");
}

void univPassEffects()
{
    callLogAdd("univPassEffects");
}

void univRegrowResources()
{
    callLogAdd("univRegrowResources");
}

void univPassDerelicts()
{
    for (ListNode* node = universe.derelicts.head; node != nullptr;) {
        auto* derelict = static_cast<Derelict*>(node->object);
        node = node->next;
        if ((derelict->flags & (SOF_DontApplyPhysics | SOF_Hide)) == 0) {
            physIntegrateDerelict(derelict, universe.step);
        }
    }
}

void univPassResources()
{
    for (ListNode* node = universe.resources.head; node != nullptr;) {
        auto* resource = static_cast<ResourceObject*>(node->object);
        node = node->next;
        if ((resource->flags & (SOF_DontApplyPhysics | SOF_Hide)) == 0) {
            physIntegrateResource(resource, universe.step);
        }
        if (resource->harvestHold > 0) {
            --resource->harvestHold;
        }
    }
}

// Object flags under which a ship never stabilises itself.
static constexpr uint32_t PASS_NO_STABILISE = SOF_Hide | SOF_Hidden | SOF_Disabled | SOF_Salvaged | SOF_Hyperspace;

// Automatic stabilising: a ship left in motion by nothing that steers it
// brakes all motion once AUTOSTABILIZE_FRAME_KICK_IN ticks have passed.
static void passStabilise(Ship* ship)
{
    if (!ship->stabiliseAllowed || (ship->flags & PASS_NO_STABILISE) != 0 || (ship->special & 0x8) != 0 ||
        ship->shipType == Drone) {
        return;
    }
    const bool miningBase = ship->shipType == MiningBase;
    const bool still = aitrackVelocityIsStill(ship) != 0 &&
                       (miningBase ? aitrackRotationIsStill(ship) != 0 : aitrackIsLevel(ship) != 0);
    if (still) {
        aitrackClearVelAndSpin(ship);
        ship->stabiliseState = 0;
        return;
    }
    switch (ship->stabiliseState) {
    case 0:
        ship->stabiliseCountdown = AUTOSTABILIZE_FRAME_KICK_IN;
        ship->stabiliseState = 1;
        break;
    case 1:
        if (ship->stabiliseCountdown > 0) {
            --ship->stabiliseCountdown;
        }
        if (ship->stabiliseCountdown == 0) {
            ship->stabiliseState = 2;
        }
        break;
    default:
        if (miningBase) {
            aitrackHaltAllNoLevel(ship);
        } else {
            aitrackHaltAll(ship);
        }
        break;
    }
}

void univShipBeforePhysics(Ship* ship)
{
    if (ship->deathTime != 0.0f && (ship->flags & SOF_Dead) == 0 && universe.time >= ship->deathTime &&
        (ship->flags & SOF_Salvaged) == 0) {
        ship->health = 0.0f;
        univQueueShipDeath(ship, -1);
    }
    if ((ship->flags & SOF_Dead) != 0) {
        return;
    }
    if ((ship->flags2 & SHIP2_MovingAside) != 0) {
        aishipMoveAsideStep(ship);
    }
    passStabilise(ship);
}

// Self-repair: the peace-time or combat interval and amount of the statics.
static void passSelfRepair(Ship* ship)
{
    const ShipStatics* statics = passStatics(ship);
    if ((ship->flags & SOF_Salvaged) != 0 || statics->repairDamage == 0.0f) {
        return;
    }
    if (ship->health >= statics->maxhealth) {
        ship->lastRepairTime = universe.time;
        return;
    }
    const bool combat = ship->recentAttackerTicks != 0 || ship->firing != 0 || (ship->flags2 & 0x4000000) != 0;
    const float interval = combat ? statics->repairCombatTime : statics->repairTime;
    const float amount = combat ? statics->repairCombatDamage : statics->repairDamage;
    if (universe.time - ship->lastRepairTime >= interval) {
        ship->lastRepairTime = universe.time;
        ship->health += amount;
        if (ship->health > statics->maxhealth) {
            ship->health = statics->maxhealth;
        }
    }
}

void univShipEndOfTick(Ship* ship)
{
    ship->attackerThisTick = nullptr;
    if ((ship->flags & SOF_Dead) != 0) {
        return;
    }
    if ((universe.frame & uint32_t(TW_ProximitySensorSearchRate)) == uint32_t(TW_ProximitySensorSearchFrame)) {
        ship->seenLastTick = ship->seenByPlayers;
        ship->seenByPlayers = 0;
    }
    ship->passiveCheck = 1;
    ship->stabiliseAllowed = 1;
    ship->flags3 &= ~uint32_t(0x1);
    if (ship->recentAttackerTicks != 0) {
        if (ship->recentAttacker == nullptr) {
            ship->recentAttackerTicks = 0;
        } else if (--ship->recentAttackerTicks == 0) {
            ship->recentAttacker = nullptr;
        }
    }
    if (ship->recentObjectTicks != 0) {
        if (ship->recentObject == nullptr) {
            ship->recentObjectTicks = 0;
        } else if (--ship->recentObjectTicks == 0) {
            ship->recentObject = nullptr;
        }
    }
    ship->flags &= ~uint32_t(SOF_Crazy);
    passSelfRepair(ship);
    if (passStatics(ship)->custshipheader.frameUpdate != nullptr) {
        passBufferAdd(&passFrameUpdate, ship);
    }
}

void univShipEndOfTickDying(Ship* ship)
{
    ship->attackerThisTick = nullptr;
}

// Runs the frame-update operations of the buffered ships and closes the buffer.
static void passFrameUpdatesRun()
{
    for (size_t index = 0; index < passFrameUpdate.count; ++index) {
        Ship* ship = passFrameUpdate.ships[index];
        passStatics(ship)->custshipheader.frameUpdate(ship);
    }
    passBufferClose(&passFrameUpdate);
}

void univShipsFirstTick()
{
    passBufferOpen(&passFrameUpdate);
    for (ListNode* node = universe.ships.head; node != nullptr; node = node->next) {
        univShipEndOfTick(passShipOf(node));
    }
    passFrameUpdatesRun();
}

void univPassShipsPaused()
{
    for (ListNode* node = universe.ships.head; node != nullptr;) {
        Ship* ship = passShipOf(node);
        node = node->next;
        univShipEndOfTickDying(ship);
    }
}

void univPassShips()
{
    passBufferOpen(&passFrameUpdate);
    passBufferOpen(&passAttached);
    for (ListNode* node = universe.ships.head; node != nullptr;) {
        Ship* ship = passShipOf(node);
        node = node->next;
        if ((ship->flags & SOF_Dead) != 0) {
            univShipEndOfTickDying(ship);
            continue;
        }
        if ((ship->flags & SOF_Hide) != 0) {
            continue;
        }
        univShipBeforePhysics(ship);
        if ((ship->flags & SOF_Grouped) == 0) {
            if (ship->attach != nullptr) {
                passBufferAdd(&passAttached, ship);
            } else {
                physIntegrateShip(ship, universe.step);
            }
        }
        univShipEndOfTick(ship);
    }
    for (size_t index = 0; index < passAttached.count; ++index) {
        Ship* rider = passAttached.ships[index];
        if (rider->attach != nullptr) {
            attachShipFollow(rider);
        }
    }
    passBufferClose(&passAttached);
    passFrameUpdatesRun();
}

int32_t univOutsideWorld(const UnivObject* object)
{
    const float x = object->position.x / smUniverseSizeX;
    const float y = object->position.y / smUniverseSizeY;
    const float z = object->position.z;
    return x * x + y * y > 1.0f || z > smUniverseSizeZ || z < -smUniverseSizeZ;
}
