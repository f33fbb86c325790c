// Attack flight manoeuvres: stand-in until the shared attack routines are
// built.  Each call is only logged.
#pragma once
#include <cstdint>

struct Ship;
struct UnivObject;

// Fires at the target without turning and clears the ship's firing marker;
// the guns' result (the stand-in fires nothing: 0).
int32_t attackAimAndFire(Ship* ship, UnivObject* target);
