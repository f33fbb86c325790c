// Drones.
#include "shiptypes/drone.h"

#include "shiptypes/genericship.h"
#include "universe/shipstatics.h"
#include "universe/univ.h"

namespace {

// One record per race group (R1, the others), per program run.
DroneStatics droneStaticsRecords[2];

} // namespace

DroneData* droneDataOf(const Ship* ship)
{
    // The size test keeps a record shorter than DroneData from being read past its end.
    if (ship->shipType != Drone || ship->typeData == nullptr || ship->typeDataSize < int32_t(sizeof(DroneData))) {
        return nullptr;
    }
    return reinterpret_cast<DroneData*>(ship->typeData);
}

void droneStaticLoad(const char*, const char*, ShipStatics* statics)
{
    // Neither name is used and nothing is read; the statics only get the address of their race
    // group's record.
    statics->typeStaticData = &droneStaticsRecords[statics->shiprace == R1 ? 0 : 1];
}

int32_t droneAttackInPlace(Ship* ship, UnivObject* target, int32_t mayRotate)
{
    const DroneData* data = droneDataOf(ship);
    // A ship that is no drone and a drone that is inside, launching or docking give the same 0.
    if (data == nullptr || data->droneDockState != DRONE_OUT) {
        return 0;
    }
    return genericShipAttackInPlace(ship, target, mayRotate);
}
