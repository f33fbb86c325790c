// Drone frigates: stand-in until the module is built; the type's statics
// record and the drone launch of a guarding frigate, which is only logged.
#pragma once
#include <cstdint>

struct Ship;

// The type's own statics record (custstatinfo of its ship statics).
struct DDDFrigateStatics {
    float droneDeploymentRange; // how far from the frigate its drones fly
};

// The frigate's drone state; DDDF_DRONES_OUT while its drones are out.
// Until the type is built the drones are never out.
constexpr int32_t DDDF_DRONES_OUT = 3;
int32_t dddFrigateState(const Ship* frigate);

// Launches the frigate's drones when they are inside, else nothing.
void dddFrigateDronesLaunchIfIn(Ship* frigate);
// Recalls the frigate's drones when they are out, else nothing.
void dddFrigateDronesRecallIfOut(Ship* frigate);
