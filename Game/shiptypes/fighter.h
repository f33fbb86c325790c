// Strike craft (the fighter types): stand-in until the type module is built.
// The type statics hold the flight-manoeuvre probabilities of the five
// keyword lines; the attack flies at the target and fires through the shared
// attack routine, without the fighter's passes and break-offs.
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
// Flies at the target until within half the range, then holds and faces it,
// firing every gun that bears.
void fighterAttack(Ship* ship, UnivObject* target, float maxRange);
// Fires every gun that bears, turning to the target when mayTurn.
int32_t fighterAttackInPlace(Ship* ship, UnivObject* target, int32_t mayTurn);
// Flies into the target at full speed, firing every gun that bears.
void kamikazeAttack(Ship* ship, UnivObject* target);
// The probability record for the ship's tactics and the target's class (the
// "Default" column for a target that is no ship); null for a type without one.
const FlightmanProbs* fighterFlightmanProbsGet(const Ship* ship, const UnivObject* target);
