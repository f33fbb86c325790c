// Resource collection: in part a stand-in until the module is built; the
// too-fast and taken tests of a resource are real.
#include "orders/harvest.h"

#include <cmath>

#include "core/calllog.h"
#include "orders/cmd.h"
#include "script/sp.h"
#include "universe/otherstatics.h"
#include "universe/univ.h"

int32_t harvestOrderStepResult = 0;
float MAX_RESOURCE_VELOCITY_TO_CHASE = 50.0f;
float MAX_RESOURCE_VELOCITY_TO_CHASE_LEVEL6 = 50.0f;

int32_t harvestOrderStep(GroupOrder*)
{
    STANDIN();
    return harvestOrderStepResult;
}

void harvestOrderResume(GroupOrder* order)
{
    STANDIN();
    order->type = ORDER_COLLECT;
    order->resumeCollect = 0;
}

int32_t harvestTargetTooFast(const ResourceObject* resource)
{
    const float limit = singlePlayerGame && singlePlayerMission == 6 ? MAX_RESOURCE_VELOCITY_TO_CHASE_LEVEL6
                                                                     : MAX_RESOURCE_VELOCITY_TO_CHASE;
    const Vector3& v = resource->velocity;
    return std::fabs(v.x) > limit || std::fabs(v.y) > limit || std::fabs(v.z) > limit ? 1 : 0;
}

int32_t harvestTargetTaken(const LinkedList* orders, const GroupOrder* ownOrder, const ResourceObject* resource)
{
    const uint32_t allowed = static_cast<const ResourceStatics*>(resource->statics)->harvestableByMultipleShips;
    uint32_t others = 0;
    for (const GroupOrder* order = cmdOrderFirst(orders); order != nullptr; order = cmdOrderNext(order)) {
        if (order != ownOrder && order->type == ORDER_COLLECT && order->resourceTarget == resource) {
            ++others;
        }
    }
    return allowed == 0 ? (others > 0 ? 1 : 0) : (others >= allowed ? 1 : 0);
}

int32_t harvestAsteroidDamage(ResourceObject* asteroid, float, int32_t apply)
{
    STANDIN();
    if (apply == 0) {
        return 0;
    }
    return asteroid->resourceValue > 0 && asteroid->health > 0.0f ? 0 : 1;
}

void harvestNebulaDamage(ResourceObject*, float, int32_t)
{
    STANDIN();
}

void harvestBeamStop(Ship*)
{
    STANDIN();
}

void harvestAsteroidBreak(ResourceObject*)
{
    STANDIN();
}

void harvestDustCloudShrink(ResourceObject*)
{
    STANDIN();
}
