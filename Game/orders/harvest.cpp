// Resource collection: collect orders, the harvesting procedures and their
// beam, shrinking and fading, weapon damage to resources and asteroid
// fragments.
#include "orders/harvest.h"

#include <bit>
#include <cmath>

#include "audio/soundevent.h"
#include "audio/speech.h"
#include "core/calllog.h"
#include "core/debug.h"
#include "core/mem.h"
#include "core/rng.h"
#include "core/tweakfiles.h"
#include "effects/cloud.h"
#include "effects/etg.h"
#include "effects/neb.h"
#include "orders/cmd.h"
#include "orders/dock.h"
#include "orders/sellist.h"
#include "script/sp.h"
#include "script/tut.h"
#include "universe/aiship.h"
#include "universe/aitrack.h"
#include "universe/coll.h"
#include "universe/level.h"
#include "universe/otherstatics.h"
#include "universe/phys.h"
#include "universe/shipstatics.h"
#include "universe/univ.h"
#include "universe/univdamage.h"
#include "universe/univdeath.h"
#include "universe/univdraw.h"
#include "universe/univnew.h"
#include "universe/univpass.h"

// Gives collecting ships their orders and runs them tick by tick, along with what mining and
// weapon fire do to resources. Each ship gets a collect order of its own, and harvestOrderStep
// drives it: it keeps or drops the target, runs the ship's harvesting procedure, searches for the
// next resource and finally turns the order into a docking order, which harvestOrderResume can
// turn back. Progress lives in the ship (harvestState, beamEffect, beamSound) and the order
// (target, searchRadius, searchSpot), so harvestShipBegin has to reset the ship before a new
// target is worked. The last part handles damage to resources and breaks asteroids into fragments.
float COLLECTRESOURCE_DIST = 400.0f;
float MAX_RESOURCE_VELOCITY_TO_CHASE = 50.0f;
float MAX_RESOURCE_VELOCITY_TO_CHASE_LEVEL6 = 50.0f;
float ASTEROID_MAXHARVEST_RANGE = 600.0f;
// Compared with an asteroid's resourceType: with 2, types 0 and 1 are mined standing still and
// types from 2 up are circled. Other kinds of resource are circled whatever this says.
uint32_t CIRCLE_HARVEST_ASTEROIDS_BIGGEREQUAL_THAN = 2;
float CIRCLE_RIGHT_VELOCITY = 20.0f;
float CIRCLE_RIGHT_THRUST = 0.1f;
// Resource units lost per point of weapon damage, indexed by asteroid type: at 0.5 a hit of 10
// takes 5 units.
float ASTEROID_RU_DAMAGE_RATIO[5] = {0.5f, 0.5f, 0.5f, 0.5f, 0.5f};
float DUSTCLOUD_RU_DAMAGE_RATIO = 0.0f;
float ASTEROIDBREAK_LO_VELOCITY = -200.0f;
float ASTEROIDBREAK_HI_VELOCITY = 200.0f;
float ASTEROIDBREAK_LO_ROTATE = -1.0f;
float ASTEROIDBREAK_HI_ROTATE = 1.0f;
float ASTEROIDBREAK_RADIUS_SCALE = 0.7f;
// Compared by <= with a random value of 0 to 255, so 150 means 151 chances in 256, about 59
// percent, and 255 or more means certainty.
uint32_t ASTEROID_ROTATE_PROB = 150;
float COLLECTRESOURCE_ZONE = 2000.0f;
// Used as a bit mask on the frame number, so it has to be a power of two minus one. With 127 a
// resource is tested once in 128 frames, and its ID picks the frame: resource 5 is tested when the
// low seven bits of the frame equal 5, which spreads the work.
uint32_t CHECK_HARV_OUTOFWORLD_RESOURCE_RATE = 127;

// The reader in each row must fit the variable's type, tweakReadUint for the uint32_t ones and
// tweakReadReal for the floats. Array elements need a row each because a row holds one address,
// and the row of nulls ends the table.
const TweakEntry harvestTweakTable[] = {
    TWEAK_ROW(COLLECTRESOURCE_DIST, tweakReadReal),
    TWEAK_ROW(MAX_RESOURCE_VELOCITY_TO_CHASE, tweakReadReal),
    TWEAK_ROW(MAX_RESOURCE_VELOCITY_TO_CHASE_LEVEL6, tweakReadReal),
    TWEAK_ROW(ASTEROID_HARVEST_RANGE, tweakReadReal),
    TWEAK_ROW(ASTEROID_MAXHARVEST_RANGE, tweakReadReal),
    TWEAK_ROW(CIRCLE_HARVEST_ASTEROIDS_BIGGEREQUAL_THAN, tweakReadUint),
    TWEAK_ROW(CIRCLE_RIGHT_VELOCITY, tweakReadReal),
    TWEAK_ROW(CIRCLE_RIGHT_THRUST, tweakReadReal),
    tweakEntry("ASTEROID_RU_DAMAGE_RATIO[Asteroid0]", tweakReadReal, ASTEROID_RU_DAMAGE_RATIO[0]),
    tweakEntry("ASTEROID_RU_DAMAGE_RATIO[Asteroid1]", tweakReadReal, ASTEROID_RU_DAMAGE_RATIO[1]),
    tweakEntry("ASTEROID_RU_DAMAGE_RATIO[Asteroid2]", tweakReadReal, ASTEROID_RU_DAMAGE_RATIO[2]),
    tweakEntry("ASTEROID_RU_DAMAGE_RATIO[Asteroid3]", tweakReadReal, ASTEROID_RU_DAMAGE_RATIO[3]),
    tweakEntry("ASTEROID_RU_DAMAGE_RATIO[Asteroid4]", tweakReadReal, ASTEROID_RU_DAMAGE_RATIO[4]),
    TWEAK_ROW(DUSTCLOUD_RU_DAMAGE_RATIO, tweakReadReal),
    TWEAK_ROW(ASTEROIDBREAK_LO_VELOCITY, tweakReadReal),
    TWEAK_ROW(ASTEROIDBREAK_HI_VELOCITY, tweakReadReal),
    TWEAK_ROW(ASTEROIDBREAK_LO_ROTATE, tweakReadReal),
    TWEAK_ROW(ASTEROIDBREAK_HI_ROTATE, tweakReadReal),
    TWEAK_ROW(ASTEROIDBREAK_RADIUS_SCALE, tweakReadReal),
    TWEAK_ROW(ASTEROID_ROTATE_PROB, tweakReadUint),
    TWEAK_ROW(COLLECTRESOURCE_ZONE, tweakReadReal),
    TWEAK_ROW(CHECK_HARV_OUTOFWORLD_RESOURCE_RATE, tweakReadUint),
    TWEAK_ROW(DUSTCLOUD_RCOLLECTOR_BLOWUP_SCALE, tweakReadReal),
    tweakEntry("ASTEROID_LO_ROTATE[Asteroid0]", tweakReadReal, ASTEROID_LO_ROTATE[0]),
    tweakEntry("ASTEROID_LO_ROTATE[Asteroid1]", tweakReadReal, ASTEROID_LO_ROTATE[1]),
    tweakEntry("ASTEROID_LO_ROTATE[Asteroid2]", tweakReadReal, ASTEROID_LO_ROTATE[2]),
    tweakEntry("ASTEROID_LO_ROTATE[Asteroid3]", tweakReadReal, ASTEROID_LO_ROTATE[3]),
    tweakEntry("ASTEROID_LO_ROTATE[Asteroid4]", tweakReadReal, ASTEROID_LO_ROTATE[4]),
    tweakEntry("ASTEROID_HI_ROTATE[Asteroid0]", tweakReadReal, ASTEROID_HI_ROTATE[0]),
    tweakEntry("ASTEROID_HI_ROTATE[Asteroid1]", tweakReadReal, ASTEROID_HI_ROTATE[1]),
    tweakEntry("ASTEROID_HI_ROTATE[Asteroid2]", tweakReadReal, ASTEROID_HI_ROTATE[2]),
    tweakEntry("ASTEROID_HI_ROTATE[Asteroid3]", tweakReadReal, ASTEROID_HI_ROTATE[3]),
    tweakEntry("ASTEROID_HI_ROTATE[Asteroid4]", tweakReadReal, ASTEROID_HI_ROTATE[4]),
    {nullptr, nullptr, nullptr, 0},
};

// Sounds of the beam on an asteroid and on any other resource.
constexpr uint32_t HARVEST_SOUND_ASTEROID = 0x801;
constexpr uint32_t HARVEST_SOUND_OTHER = 0x802;
// Effect flags of a started beam and the stop of its sound.
constexpr uint32_t HARVEST_BEAM_FLAGS = 0x60;

static const ShipStatics* staticsOf(const Ship* ship)
{
    return univShipStaticsOf(ship);
}

static const ResourceStatics* resourceStaticsOf(const ResourceObject* resource)
{
    return static_cast<const ResourceStatics*>(resource->statics);
}

// harvestShips makes orders of a single ship, so the first ship stands for the whole order. An
// empty or absent list gives null, which harvestOrderStep takes as the end of the order.
static Ship* collectorOf(const GroupOrder* order)
{
    return order->ships != nullptr && order->ships->numShips > 0 ? order->ships->ship[0] : nullptr;
}

// ---- the order -----------------------------------------------------------------

void harvestShipBegin(Ship* collector)
{
    cmdShipMoveStateReset(collector, 1);
    // Any restart selects the circling procedure, replacing one restored by harvestProcLoad, and
    // state 0 makes it begin with the approach again.
    collector->harvestProc = HARVEST_PROC_CIRCLE;
    collector->harvestState = 0;
    collector->harvestAiState = 0;
}

// All ships are sent to the same resource at first. Those beyond its allowance lose it in their
// first steps through harvestTargetTaken and search for another: with an allowance of 2 and three
// ships, the first order stepped sees two others and lets go, after which the remaining two each
// see one and stay.
void harvestShips(LinkedList* orders, SelectionList* ships, ResourceObject* resource)
{
    if (ships->numShips == 0) {
        debugPrint("\nNo ships to get resources");
        return;
    }
    cmdRemoveShipsFromOrders(orders, ships);
    for (int32_t i = 0; i < ships->numShips; i++) {
        Ship* collector = ships->ship[i];
        harvestShipBegin(collector);
        SelectionList* one = selListOfOne(collector);
        GroupOrder* order = cmdOrderNew(orders, one, ORDER_COLLECT, 0);
        memRelease(one);
        cmdOrderResourceTargetSet(order, resource);
        // The zone is centred on where the resource is now, so the ship goes on working in this
        // neighbourhood after the first resource is used up. Without a resource the radius is 0,
        // and harvestTargetFind skips its zone search.
        order->searchRadius = resource != nullptr ? COLLECTRESOURCE_ZONE : 0.0f;
        order->searchSpot = resource != nullptr ? resource->position : Vector3{0.0f, 0.0f, 0.0f};
        cmdShipOrderSet(collector, order, 1);
    }
}

// The limit applies to each axis separately, not to the total speed: (49, 49, 49) passes at a
// limit of 50 although its length is about 85, while (51, 0, 0) is too fast. A component exactly
// at the limit still passes.
int32_t harvestTargetTooFast(const ResourceObject* resource)
{
    const float limit = singlePlayerGame && singlePlayerMission == 6 ? MAX_RESOURCE_VELOCITY_TO_CHASE_LEVEL6
                                                                     : MAX_RESOURCE_VELOCITY_TO_CHASE;
    const Vector3& v = resource->velocity;
    return std::fabs(v.x) > limit || std::fabs(v.y) > limit || std::fabs(v.z) > limit ? 1 : 0;
}

// The resources keep the count of the list's live collect orders aiming at them.
int32_t harvestTargetTaken(const LinkedList*, const GroupOrder* ownOrder, const ResourceObject* resource)
{
    // An allowance of 0 acts like 1: a single other order is enough to make the resource taken.
    const uint32_t allowed = resourceStaticsOf(resource)->harvestableByMultipleShips;
    uint32_t others = resource->collectOrders;
    // The resource's count includes the asking order when that order aims at it. Without this
    // subtraction a lone collector would find its own target taken and drop it at once.
    if (ownOrder != nullptr && cmdOrderCollectAim(ownOrder) == resource) {
        --others;
    }
    return allowed == 0 ? (others > 0 ? 1 : 0) : (others >= allowed ? 1 : 0);
}

// Has a side effect on the order: when the zone yields nothing, searchRadius becomes 0 for good,
// so later searches by this order no longer try the zone first. The search spot stays in use
// either way.
ResourceObject* harvestTargetFind(Ship* collector, GroupOrder* order)
{
    if (order->searchRadius != 0.0f) {
        if (ResourceObject* near = univNearestResource(collector, order->searchRadius, &order->searchSpot)) {
            return near;
        }
        order->searchRadius = 0.0f;
    }
    return univNearestResource(collector, 0.0f, &order->searchSpot);
}

// The target is dropped: the beam stops and the order forgets it.
static void harvestTargetDrop(GroupOrder* order, Ship* collector)
{
    harvestBeamStop(collector);
    cmdOrderResourceTargetSet(order, nullptr);
}

// Asked in each step and not only when the target is chosen, since a resource can speed up, be
// claimed by other orders or drift out of the world while the ship is on its way.
static bool harvestTargetLost(const GroupOrder* order, const ResourceObject* resource)
{
    const uint32_t mask = CHECK_HARV_OUTOFWORLD_RESOURCE_RATE;
    return harvestTargetTooFast(resource) || harvestTargetTaken(&universe.orders, order, resource) ||
           ((universe.frame & mask) == (uint32_t(resource->resourceId) & mask) && univOutsideWorld(resource));
}

static void harvestProcRun(Ship* collector, ResourceObject* resource);

// Returns 1 when the order is finished and 0 while it goes on. A step either works the present
// target or, having none, searches, delivers or ends; dropping a target uses up the step, so the
// search for a new one waits for the next.
int32_t harvestOrderStep(GroupOrder* order)
{
    Ship* collector = collectorOf(order);
    if (collector == nullptr) {
        return 1;
    }
    const ShipStatics* statics = staticsOf(collector);
    auto* target = static_cast<ResourceObject*>(order->resourceTarget);
    if (collector->carriedResources < statics->maxresources) {
        if (target != nullptr) {
            if (harvestTargetLost(order, target)) {
                harvestTargetDrop(order, collector);
                return 0;
            }
            harvestProcRun(collector, target);
            // harvestProcCircle sets the hold when navigation reports arrival but the surface is
            // still out of range. Letting go here keeps the ship from trying forever.
            if (target->harvestHold != 0) {
                harvestTargetDrop(order, collector);
            }
            return 0;
        }
        // A second, separate threshold: a ship without a target looks for more only below
        // resourcesAtOneTime. With a hold of 600 and a threshold of 300, a ship that empties a
        // resource at 350 units goes to deliver, while one at 250 seeks another resource.
        if (collector->carriedResources < statics->resourcesAtOneTime) {
            if (ResourceObject* found = harvestTargetFind(collector, order)) {
                harvestShipBegin(collector);
                cmdOrderResourceTargetSet(order, found);
                return 0;
            }
        }
    } else {
        harvestTargetDrop(order, collector);
    }
    // With cargo but no host to dock with, control falls through to the end, and the order
    // finishes with the units still aboard.
    if (collector->carriedResources > 0) {
        if (Ship* host = dockHostNearestFind(collector, DOCK_TO_DELIVER)) {
            // The same order record becomes the docking order, so its collecting data is cleaned
            // up before dockOrderFromCollect fills it in.
            cmdOrderDataCleanup(order);
            dockOrderFromCollect(order, collector, host, 1, DOCK_TO_DELIVER);
            return 0;
        }
    }
    const bool player = collector->owner != nullptr && collector->owner->index == 0;
    tutGameMessage(player ? "Game_PlayerHarvesterDone" : "Game_NonPlayerHarvesterDone");
    speechEventRequest(collector, SPEECH_HarvesterDone, 0, 0, collector->owner != nullptr ? collector->owner->index : 0,
                       0, 0.0f, 0);
    return 1;
}

// Turns the order record back into a collect order. The search uses the radius and spot the order
// still holds, so a ship returns to its old zone unless that was found empty before. Finding
// nothing is no failure: the order is left without a target, and harvestOrderStep searches again.
void harvestOrderResume(GroupOrder* order)
{
    Ship* collector = collectorOf(order);
    ResourceObject* target = collector != nullptr ? harvestTargetFind(collector, order) : nullptr;
    if (collector != nullptr) {
        harvestShipBegin(collector);
    }
    order->flags = 0;
    cmdOrderResourceTargetSet(order, target);
    cmdOrderTypeSet(order, ORDER_COLLECT);
    order->resumeCollect = 0;
    if (collector != nullptr) {
        cmdShipOrderSet(collector, order, 1);
    }
}

// ---- taking units ----------------------------------------------------------------

static void harvestResourceShrink(ResourceObject* resource)
{
    switch (resource->objtype) {
    case OBJ_AsteroidType:
        harvestAsteroidShrink(resource);
        break;
    case OBJ_DustType:
        harvestDustCloudShrink(resource);
        break;
    case OBJ_GasType:
        harvestGasCloudShrink(resource);
        break;
    case OBJ_NebulaType:
        harvestNebulaFade(resource);
        break;
    default:
        break;
    }
}

// Returns 0 only when the ship cannot hold anything more; frames that bring no units because of
// the rate still return 1.
int32_t harvestTakeUnits(Ship* collector, ResourceObject* resource)
{
    const ShipStatics* statics = staticsOf(collector);
    if (statics->maxresources == 0 || collector->carriedResources >= statics->maxresources) {
        return 0;
    }
    // harvestRate is a mask on the frame number: with 15 and a harvestAmount of 5, frames 0, 16,
    // 32 and so on bring 5 units each, and a rate of 0 takes units in every frame.
    if ((universe.frame & uint32_t(statics->harvestRate)) == 0) {
        int32_t take = statics->harvestAmount < resource->resourceValue ? statics->harvestAmount
                                                                          : resource->resourceValue;
        // Always positive, because a full hold has returned above. With 4 units of room and 10 on
        // offer, 4 are taken and 6 stay behind; the hold-full speech comes only when something is
        // left over, not on an exact fit.
        const int32_t room = statics->maxresources - collector->carriedResources;
        if (take > room) {
            // What the hold cannot take stays in the resource.
            take = room;
            speechEventRequest(collector, SPEECH_HoldFull, 0, 0,
                               collector->owner != nullptr ? collector->owner->index : 0, 0, 0.0f, 0);
        }
        collector->carriedResources += take;
        resource->resourceValue -= take;
    }
    // Checked in every call, not just after units were taken, so a resource emptied by another
    // ship or by weapon fire is noticed too. The dead flag keeps it from being queued again, and
    // only the ship that queues it gets its search flags changed.
    if (resource->resourceValue < 1) {
        if ((resource->flags & SOF_Dead) == 0) {
            univQueueResourceDeath(resource);
            collector->flags2 = (collector->flags2 | SHIP2_HarvestedOut) & ~uint32_t(SHIP2_HarvestSearching);
        }
    } else {
        harvestResourceShrink(resource);
    }
    return 1;
}

// ---- the procedures ----------------------------------------------------------------

// Surface distance from the collector to the resource, and the vector to its
// collision centre.
static float harvestSurfaceDistance(const Ship* collector, const ResourceObject* resource, Vector3* toCentre)
{
    *toCentre = vecSub(resource->worldCollCentre, collector->position);
    return collSurfaceDistVec(collector, resource, toCentre);
}

static void harvestTurnTo(Ship* collector, const Vector3& toCentre)
{
    // A ship exactly at the collision centre has no direction to turn to, and returning early
    // avoids the division by zero.
    const float length = float(mathFastSqrt(double(vecLengthSquared(toCentre))));
    if (length <= 0.0f) {
        return;
    }
    Vector3 heading = vecScaled(toCentre, 1.0f / length);
    aitrackTurnToHeading(collector, &heading, FLYSHIP_HEADINGACCURACY, FLYSHIP_HEADINGACCURACY,
                         staticsOf(collector)->sinbank, 0);
}

// Circles the resource: a small asteroid is harvested standing still.
static void harvestCircle(Ship* collector, ResourceObject* resource, float surface)
{
    if (resource->objtype == OBJ_AsteroidType &&
        uint32_t(resource->resourceType) < CIRCLE_HARVEST_ASTEROIDS_BIGGEREQUAL_THAN) {
        aitrackHaltMotion(collector);
        return;
    }
    // The second column of the rotation is the ship's right axis. Pushing along it while
    // harvestTurnTo keeps the nose on the resource is what bends the path into a circle. No push
    // is given once the sideways speed reaches the limit; a drift to the left counts as negative
    // and is countered.
    const Matrix3& r = collector->rotation;
    const Vector3 right = {r.m12, r.m22, r.m32};
    if (vecDot(&collector->velocity, &right) < CIRCLE_RIGHT_VELOCITY) {
        physAddAxisForce(collector, CIRCLE_RIGHT_THRUST * collector->thrustStrength[TRANS_RIGHT], TRANS_RIGHT);
    }
    // In range only the forward motion is stopped, so the sideways drift survives. Between the two
    // harvest ranges the ship closes in again while the beam keeps working.
    if (surface <= ASTEROID_HARVEST_RANGE) {
        aitrackHaltForwardMotion(collector);
    } else {
        aishipNavigateToPoint(collector, &resource->position, 0, 0.0f, &resource->velocity);
    }
}

// States: 0 new, 1 approaching, 2 starting the beam, 3 harvesting. The cases fall through, so a
// ship already in range starts harvesting in the same tick. Harvesting begins within
// ASTEROID_HARVEST_RANGE but stops only beyond ASTEROID_MAXHARVEST_RANGE; the gap between them
// keeps the beam from switching on and off as the ship drifts around one limit.
static void harvestProcCircle(Ship* collector, ResourceObject* resource)
{
    Vector3 toCentre;
    float surface = harvestSurfaceDistance(collector, resource, &toCentre);
    switch (collector->harvestState) {
    case 0:
        collector->harvestState = 1;
        [[fallthrough]];
    case 1:
        if (surface > ASTEROID_HARVEST_RANGE) {
            const uint32_t arrived =
                aishipNavigateToPoint(collector, &resource->position, 23, 0.0f, &resource->velocity) & AISHIP_ARRIVED;
            // Navigation aims at a point and can report arrival while the surface is still too far
            // away. The distance is measured afresh, and the hold then tells harvestOrderStep to
            // give the resource up.
            if (arrived && harvestSurfaceDistance(collector, resource, &toCentre) > ASTEROID_HARVEST_RANGE) {
                resource->harvestHold = HARVEST_UNREACHABLE_HOLD;
            }
            return;
        }
        collector->harvestState = 2;
        [[fallthrough]];
    case 2:
        harvestBeamStart(collector, resource);
        collector->harvestState = 3;
        [[fallthrough]];
    case 3:
        // harvestBeamStart may decline, for instance at the effect rate limit, so it is tried
        // again each tick. The units below are taken whether or not a beam is visible.
        if (collector->beamEffect == nullptr) {
            harvestBeamStart(collector, resource);
        }
        if (surface > ASTEROID_MAXHARVEST_RANGE) {
            harvestBeamStop(collector);
            collector->harvestState = 1;
            return;
        }
        harvestBeamUpdate(collector, resource);
        harvestTakeUnits(collector, resource);
        harvestTurnTo(collector, toCentre);
        harvestCircle(collector, resource, surface);
        return;
    default:
        return;
    }
}

static void harvestProcApproach(Ship* collector, ResourceObject* resource)
{
    // Keeps no state and shows no beam: the test is a cube around the resource's position, and a
    // ship that leaves it simply navigates back.
    if (!aitrackWithinCubeOfPoint(collector, &resource->position, COLLECTRESOURCE_DIST)) {
        aishipNavigateToPoint(collector, &resource->position, 7, 0.0f, &resource->velocity);
        return;
    }
    aitrackHaltMotion(collector);
    harvestTakeUnits(collector, resource);
}

static void harvestProcRun(Ship* collector, ResourceObject* resource)
{
    if (collector->harvestProc == HARVEST_PROC_CIRCLE) {
        harvestProcCircle(collector, resource);
    } else if (collector->harvestProc == HARVEST_PROC_APPROACH) {
        harvestProcApproach(collector, resource);
    }
}

int32_t harvestProcSave(const Ship* collector)
{
    return collector->harvestProc;
}

void harvestProcLoad(Ship* collector, int32_t number)
{
    // Any unknown number becomes HARVEST_PROC_NONE, for which harvestProcRun does nothing; the
    // ship then idles on its target until harvestShipBegin selects a procedure.
    collector->harvestProc =
        number == HARVEST_PROC_APPROACH || number == HARVEST_PROC_CIRCLE ? int8_t(number) : int8_t(HARVEST_PROC_NONE);
}

// Uses the same harvestState numbers as harvestProcCircle, where 3 means the beam is on, but
// inflicts damage instead of loading units, so the hold does not matter. The target must be a
// resource, as the cast is not checked. Any state other than 0, 1 and 3 goes back to the approach.
void harvestAttackResource(Ship* collector, UnivObject* target, float)
{
    auto* resource = static_cast<ResourceObject*>(target);
    Vector3 toCentre;
    const float surface = harvestSurfaceDistance(collector, resource, &toCentre);
    switch (collector->harvestState) {
    case 0:
        collector->harvestState = 1;
        [[fallthrough]];
    case 1:
        if (surface > ASTEROID_HARVEST_RANGE) {
            aishipNavigateToPoint(collector, &resource->position, 7, 0.0f, &resource->velocity);
            return;
        }
        debugPrint("\nShip Changing to Harvest/attack mode.");
        harvestBeamStart(collector, resource);
        collector->harvestState = 3;
        return;
    case 3:
        if (surface > ASTEROID_MAXHARVEST_RANGE) {
            harvestBeamStop(collector);
            collector->harvestState = 1;
            return;
        }
        harvestBeamUpdate(collector, resource);
        // Scaled by the length of the tick, so the damage per second does not depend on the tick
        // rate: at a step of 1/16 second, sixteen calls add up to one second's worth.
        univInflictDamage(resource, TW_HARVESTER_DAMAGE_PER_SECOND * universe.step, -1, 666,
                          collector->owner != nullptr ? collector->owner->index : 0);
        harvestTurnTo(collector, toCentre);
        harvestCircle(collector, resource, surface);
        return;
    default:
        collector->harvestState = 1;
        return;
    }
}

// ---- the beam -----------------------------------------------------------------------

// The nozzle's world position and the beam's direction and length.
static void harvestBeamGeometry(const Ship* collector, const ResourceObject* resource, Vector3* nozzle,
                                Matrix3* orientation, float* length)
{
    // A ship without a nozzle in its statics sends the beam from its own position.
    Vector3 local = {0.0f, 0.0f, 0.0f};
    if (const NozzleStatic* statics = staticsOf(collector)->resNozzleStatic) {
        local = statics->position;
    }
    Vector3 turned;
    mat3TransformVec(&turned, &collector->rotation, &local);
    *nozzle = vecAdd(collector->position, turned);
    Vector3 direction = vecSub(resource->worldCollCentre, *nozzle);
    *length = float(mathFastSqrt(double(vecLengthSquared(direction))));
    // With the nozzle exactly on the centre there is no direction, and a fixed unit vector keeps
    // mat3FromHeading from getting a zero heading.
    direction = *length > 0.0f ? vecScaled(direction, 1.0f / *length) : Vector3{0.0f, 0.0f, 1.0f};
    mat3FromHeading(orientation, &direction);
}

void harvestBeamStart(Ship* collector, ResourceObject* resource)
{
    const bool asteroid = resource->objtype == OBJ_AsteroidType;
    // A race outside the table borrows the effects of race 0, which keeps the index in bounds.
    const int32_t race = collector->race >= 0 && collector->race < ETG_RACES ? collector->race : 0;
    const EtgEventList* list = etgHarvestEffects[race][asteroid ? 0 : 1];
    // Cleared before the checks so that an early return leaves null, which harvestProcCircle reads
    // as a beam still to be started. The sound comes after the checks, so a declined beam is
    // silent as well.
    collector->beamEffect = nullptr;
    if (list == nullptr || collector->lod >= list->count || list->effects[collector->lod] == nullptr ||
        etgRateLimitHit(list->effects[collector->lod])) {
        return;
    }
    Vector3 nozzle;
    Matrix3 orientation;
    float length = 0.0f;
    harvestBeamGeometry(collector, resource, &nozzle, &orientation, &length);
    collector->beamSound = soundEventPlaySound(collector, asteroid ? HARVEST_SOUND_ASTEROID : HARVEST_SOUND_OTHER,
                                               nullptr);
    const float size = resourceStaticsOf(resource)->collision.collspheresize;
    // The effect takes its parameters as 32-bit words, so the bits of the floats are passed
    // unchanged; an ordinary conversion would turn 250.5 into 250.
    const uint32_t parameters[2] = {std::bit_cast<uint32_t>(length), std::bit_cast<uint32_t>(size)};
    collector->beamEffect = etgStartEffect(list->effects[collector->lod], collector, &nozzle, &collector->velocity,
                                           &orientation, 1.0f, HARVEST_BEAM_FLAGS, 2, parameters);
}

void harvestBeamUpdate(Ship* collector, ResourceObject* resource)
{
    Effect* beam = collector->beamEffect;
    if (beam == nullptr) {
        return;
    }
    float length = 0.0f;
    // Writes position and orientation straight into the running effect, so the beam follows ship
    // and resource without being restarted.
    harvestBeamGeometry(collector, resource, &beam->position, &beam->rotation, &length);
    etgEffectLengthSet(beam, length);
}

void harvestBeamStop(Ship* collector)
{
    CALL_TRACE();
    if (Effect* beam = collector->beamEffect) {
        etgEffectEnd(beam);
    }
    // Handle 0 is a valid sound and -1 means none. Resetting both fields makes a second call do
    // nothing.
    if (collector->beamSound >= 0) {
        soundEventHandleStop(collector->beamSound, -1);
        collector->beamSound = -1;
    }
    collector->beamEffect = nullptr;
}

void harvestOrderBeamStop(GroupOrder* order)
{
    for (int32_t i = 0; order->ships != nullptr && i < order->ships->numShips; i++) {
        harvestShipStop(order->ships->ship[i]);
    }
}

void harvestShipStop(Ship* collector)
{
    if (collector->beamEffect != nullptr || collector->beamSound >= 0) {
        harvestBeamStop(collector);
    }
}

// ---- shrinking and fading -------------------------------------------------------------

// The scale of the units left, raised to the minimum (and capped at 1).
static float harvestScaleOf(const ResourceObject* resource, const ResourceStatics* statics, bool capped)
{
    // With 300 of 1000 units left the scale is 0.3, raised to 0.4 if that is the minimum.
    // Uncapped, a resource holding more units than its statics say grows beyond 1. Statics without
    // a value give 1, avoiding a division by zero.
    float scale = statics->resourcevalue != 0 ? float(resource->resourceValue) / float(statics->resourcevalue) : 1.0f;
    if (scale < statics->minShrink) {
        scale = statics->minShrink;
    }
    if (capped && scale > 1.0f) {
        scale = 1.0f;
    }
    return scale;
}

// Rescales a resource that lost units when its statics let it shrink; true
// when its scale changed.
static bool harvestShrink(ResourceObject* resource, const ResourceStatics* statics, bool capped,
                          void (*rescale)(ResourceObject*))
{
    if (!statics->canShrink) {
        return false;
    }
    const float scale = harvestScaleOf(resource, statics, capped);
    // The exact comparison works because the same number of units gives the same quotient. It
    // skips the rescaling in the many frames that bring no units, as harvestTakeUnits asks for a
    // shrink each time.
    if (scale == resource->scale) {
        return false;
    }
    // The callback is handed only the resource, so the new scale has to be stored before it runs.
    resource->scale = scale;
    rescale(resource);
    return true;
}

void harvestAsteroidShrink(ResourceObject* asteroid)
{
    harvestShrink(asteroid, &asteroidStatics[asteroid->resourceType], false, univAsteroidRescale);
}

void harvestGasCloudShrink(ResourceObject* cloud)
{
    harvestShrink(cloud, &gascloudStatics[cloud->resourceType], false, univGasCloudRescale);
}

void harvestDustCloudShrink(ResourceObject* cloud)
{
    CALL_TRACE();
    // A dust cloud's look is a separate object and has to be told the new scale, but only when the
    // scale did change and a look exists.
    if (harvestShrink(cloud, &dustcloudStatics[cloud->resourceType], true, univDustCloudRescale) &&
        cloud->kindData != nullptr) {
        cloudLookScaleSet(cloud->kindData, cloud->scale);
    }
}

void harvestNebulaFade(ResourceObject* chunk)
{
    // A nebula chunk keeps its size; its tendrils fade with the share of units left, 250 of 1000
    // giving 0.25.
    const int32_t full = resourceStaticsOf(chunk)->resourcevalue;
    nebFadeAttachedTendrils(chunk, full != 0 ? float(chunk->resourceValue) / float(full) : 0.0f);
}

// ---- weapon damage ----------------------------------------------------------------------

int32_t harvestAsteroidDamage(ResourceObject* asteroid, float damage, int32_t apply)
{
    CALL_TRACE();
    if (apply == 0) {
        return 0;
    }
    const int32_t type = asteroid->resourceType >= 0 && asteroid->resourceType < 5 ? asteroid->resourceType : 0;
    // Rounded to whole units, halves away from zero: 3 damage at a ratio of 0.5 is 1.5 and takes 2
    // units. The last hit may push the value below zero, which counts as used up just the same.
    // The result 1 reports an asteroid out of units or health.
    asteroid->resourceValue -= int32_t(std::lround(damage * ASTEROID_RU_DAMAGE_RATIO[type]));
    if (asteroid->resourceValue > 0 && asteroid->health > 0.0f) {
        harvestAsteroidShrink(asteroid);
        return 0;
    }
    return 1;
}

void harvestNebulaDamage(ResourceObject* resource, float damage, int32_t apply)
{
    CALL_TRACE();
    // Dust clouds build up charge from a hit instead of losing units.
    if (apply != 0 && resource->objtype == OBJ_DustType && resource->kindData != nullptr) {
        cloudLookCharge(static_cast<CloudLook*>(resource->kindData), damage);
        return;
    }
    auto* chunk = static_cast<NebChunk*>(resource->kindData);
    if (apply == 0 || resource->objtype != OBJ_NebulaType || chunk == nullptr || chunk->fullValue <= 0.0f) {
        // A chunk without a full value has nothing to thin out.
        return;
    }
    // Half the damage counts, as a share of the full value: 100 damage on a chunk of 1000 adds
    // 0.05, so it takes more than 2000 to pass 1 and mark the chunk dead.
    chunk->harvested += damage / chunk->fullValue * 0.5f;
    if (chunk->harvested > 1.0f) {
        chunk->harvested = 1.0f;
        chunk->flags |= NEB_CHUNK_DEAD;
    }
}

// A value in [lo, hi] from random stream 10.
static float harvestRandomIn(float lo, float hi)
{
    // Each call draws one number from the shared stream, so adding, dropping or reordering calls
    // changes what later users of the stream receive. The middle draw of 2147483648 between -200
    // and 200 gives 0.
    const uint32_t r = rngNext(RNG_UNIVERSE_STREAM);
    return lo + float(double(r) * double(hi - lo) * (1.0 / 4294967296.0));
}

// Only creates the fragments; the broken asteroid itself is not removed here.
void harvestAsteroidBreak(ResourceObject* asteroid)
{
    CALL_TRACE();
    const auto* statics = &asteroidStatics[asteroid->resourceType];
    if (!statics->asteroidCanBreak) {
        return;
    }
    // The offset is drawn per axis, so fragments fill a cube: a collision size of 100 at scale 0.7
    // gives up to 70 either way on each axis.
    const float spread = ASTEROIDBREAK_RADIUS_SCALE * statics->collision.collspheresize;
    for (int32_t type = 0; type < UNIV_ASTEROID_TYPES; type++) {
        for (uint32_t n = 0; n < statics->breakinto[type]; n++) {
            Vector3 at = asteroid->worldCollCentre;
            at.x += harvestRandomIn(-spread, spread);
            at.y += harvestRandomIn(-spread, spread);
            at.z += harvestRandomIn(-spread, spread);
            Vector3 velocity = asteroid->velocity;
            velocity.x += harvestRandomIn(ASTEROIDBREAK_LO_VELOCITY, ASTEROIDBREAK_HI_VELOCITY);
            velocity.y += harvestRandomIn(ASTEROIDBREAK_LO_VELOCITY, ASTEROIDBREAK_HI_VELOCITY);
            velocity.z += harvestRandomIn(ASTEROIDBREAK_LO_VELOCITY, ASTEROIDBREAK_HI_VELOCITY);
            Vector3 spin = {0.0f, 0.0f, 0.0f};
            // Tests the type of the broken asteroid, not the fragment's. For types 0 and 1 the &&
            // stops before the draw, so swapping the two tests would shift the random stream.
            const bool rotates = asteroid->resourceType > 1 && (rngNext(RNG_UNIVERSE_STREAM) & 0xFF) <= ASTEROID_ROTATE_PROB;
            if (rotates) {
                spin.x = harvestRandomIn(ASTEROIDBREAK_LO_ROTATE, ASTEROIDBREAK_HI_ROTATE);
                spin.y = harvestRandomIn(ASTEROIDBREAK_LO_ROTATE, ASTEROIDBREAK_HI_ROTATE);
                spin.z = harvestRandomIn(ASTEROIDBREAK_LO_ROTATE, ASTEROIDBREAK_HI_ROTATE);
            }
            // All random values are drawn before this, so a fragment that cannot be created uses
            // up as many as one that can, and the following ones come out the same.
            ResourceObject* fragment = univNewAsteroid(type, &at);
            if (fragment == nullptr) {
                continue;
            }
            fragment->velocity = velocity;
            fragment->rotationSpeed = spin;
            fragment->special = uint16_t(asteroid->special & ~0x410u);
            // Fragments of type 0 are not inserted here; larger types join the draw list only when
            // the broken asteroid is on it.
            if (type != 0 && univIsDrawListMember(asteroid)) {
                univDrawListInsertBeside(fragment, asteroid);
            }
        }
    }
}
