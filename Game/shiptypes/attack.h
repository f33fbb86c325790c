// Attack flight manoeuvres: stand-in until the shared attack routines are
// built.  Each call is logged.
#pragma once
#include <cstdint>

struct Ship;
struct UnivObject;

// Fires every gun of the ship that can at the target without turning the
// ship (gunFireAllAtTarget, with the distance to the target's surface) and
// clears the ship's firing marker; 1 when a gun fired.
int32_t attackAimAndFire(Ship* ship, UnivObject* target);
