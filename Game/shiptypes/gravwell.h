// Gravity well generators: stand-in until the module is built, for the
// generator's field state that the cursor choice reads.
#pragma once
#include <cstdint>

struct Ship;

// The generator's state; GRAVWELL_ON while its field is on.  Until the type
// is built the field is never on.
constexpr int32_t GRAVWELL_ON = 1;
int32_t gravWellGeneratorState(const Ship* generator);
