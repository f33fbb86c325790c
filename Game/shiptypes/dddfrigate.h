// Drone frigates: only the type's statics record exists so far.
#pragma once

// The type's own statics record (custstatinfo of its ship statics).
struct DDDFrigateStatics {
    float droneDeploymentRange; // how far from the frigate its drones fly
};
