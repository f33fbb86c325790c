// Strike craft (the fighter types): stand-in until the type module is built.
// The type statics hold the flight-manoeuvre probabilities of the five
// keyword lines.
#pragma once
#include <cstdint>

#include "orders/flightman.h"

struct Ship;
struct ShipStatics;
struct UnivObject;

// The type's own statics record (custstatinfo of its ship statics): the
// least time between two shots (its first field, read by the firepower
// estimate) and one probability record per tactics and target class.
struct FighterStatics {
    float gunsFireTime;
    FlightmanProbTable manoeuvreProbs;
};

// Reads the type's keys from its statics file into the record of its type
// and race; classes the file leaves unset take the "Default" column.
void fighterStaticLoad(const char* directory, const char* fileName, ShipStatics* statics);
// The probability record for the ship's tactics and the target's class (the
// "Default" column for a target that is no ship); null for a type without one.
const FlightmanProbs* fighterFlightmanProbsGet(const Ship* ship, const UnivObject* target);
