// Defenders (HeavyDefender, LightDefender): they hold at range from their
// target and circle sideways to the right while firing.  Main thread only,
// inside universe ticks.
#pragma once
#include <cstdint>

struct Ship;
struct ShipStatics;
struct UnivObject;

// Per race group: the two range triples of the ship statics (by tactics),
// then the sideways circling.
struct DefenderStatics {
    float attackRange[3];    // the statics' bullet ranges
    float approachRange[3];  // 0.9 x the least bullet ranges
    float CIRCLE_RIGHT_VELOCITY; // 20
    float CIRCLE_RIGHT_THRUST;   // share of the right thrust, 0.1
};

// Attack states of a defender (Ship::attackPhase).
enum : uint8_t { DEFENDER_START, DEFENDER_APPROACH, DEFENDER_ENGAGE };

void defenderStaticLoad(const char* directory, const char* fileName, ShipStatics* statics);
// Flies to within the hold range (the attack range, less as the order's
// range grows beyond it) and engages: faces the target, circles right,
// stops inside the approach range and fires.
void defenderAttack(Ship* ship, UnivObject* target, float maxDist);
// The shared attack in place.
int32_t defenderAttackInPlace(Ship* ship, UnivObject* target, int32_t mayRotate);
