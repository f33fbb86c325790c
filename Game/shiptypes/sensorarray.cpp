// Sensor arrays.
#include "shiptypes/sensorarray.h"

#include "core/list.h"
#include "universe/shipstatics.h"
#include "universe/univ.h"

namespace {

// One record per race group (R1, the others), per program run.
SensorArrayStatics sensorArrayStaticsRecords[2];

} // namespace

void sensorArrayStaticLoad(const char*, const char*, ShipStatics* statics)
{
    // Ships of race R1 get record 0 and ships of any other race share record 1, so the pointer
    // stays valid for the whole run.
    statics->typeStaticData = &sensorArrayStaticsRecords[statics->shiprace == R1 ? 0 : 1];
}

void sensorArrayCreate(Ship* ship)
{
    if (ship->owner != nullptr) {
        ship->owner->outMark = SENSOR_LEVEL_FULL;
    }
}

void sensorArrayDied(Ship* ship)
{
    if (ship->owner == nullptr) {
        return;
    }
    for (const ListNode* node = universe.ships.head; node != nullptr; node = node->next) {
        const auto* other = static_cast<const Ship*>(node->object);
        // The dying ship is skipped explicitly, so the result is the same whether or not it has
        // already left the list.
        if (other != ship && other->shipType == SensorArray && other->owner == ship->owner) {
            return;
        }
    }
    ship->owner->outMark = 0;
}
