// Attack flight manoeuvres: the attacks most ship types share.  Their attack
// and attack-in-place operations hand the ship, the target and one or two
// ranges to one of these routines, which run once per universe tick for the
// attacking ship: two fly (fly and fire for the big ships, circling for the
// corvettes), three only aim and fire.  Ranges are measured from the target's
// surface.  Random numbers come from stream 10: one per strafing run begun.
// Main thread only, inside universe ticks.
#pragma once
#include <cstdint>

struct Ship;
struct TweakStructEntry;
struct UnivObject;

// The circling attack's state: two words at the start of the per-ship record
// of every type that circles.
struct AttackCircleState {
    float stateStartTime; // universe time at which the current strafing run began
    int32_t sideAxis;     // thrust direction of the strafing run: TRANS_UP, _DOWN, _RIGHT or _LEFT
};

// The circling attack's tunables: the first fields of the statics record of
// every circling type ("repositionTime", "circleRange", "fullMovementFreedom").
struct AttackCircleStatics {
    float repositionTime;        // seconds of one strafing run
    float circleRange;           // distance from the target's surface inside which the ship holds
    int32_t fullMovementFreedom; // strafing runs may go in all four side directions
};

// The struct-table rows of the circling keys, for an AttackCircleStatics record.
extern const TweakStructEntry attackCircleKeys[];

// States of the circling attack (Ship::attackPhase).
enum : uint8_t { ATTACK_CIRCLE_APPROACH, ATTACK_CIRCLE_HOLD, ATTACK_CIRCLE_STRAFE, ATTACK_CIRCLE_STRAFE_IN };

// Flies at the target and fires inside far, holds still and fires inside
// near; a big ship against a fast target at another height flies level with
// it instead ("lie-flat" flight).
void attackFlyAndFire(Ship* ship, UnivObject* target, float far, float near);
// Approaches, holds inside the circle range and strafes sideways after each
// shot: approach -> strafe -> hold -> strafe -> hold ..., back to approach
// whenever the target is farther than the circle range.
void attackCircleAndFire(Ship* ship, UnivObject* target, AttackCircleState* state, const AttackCircleStatics* statics);
// Turns towards the target (level for carriers, missile destroyers and
// capital ships against fast targets) and fires; nonzero when a gun fired.
// A hyperspacing ship does nothing and answers its flags.
int32_t attackTurnAndFire(Ship* ship, UnivObject* target);
// Fires without turning (the per-gun targets when the ship has any).
int32_t attackFireNoTurn(Ship* ship, UnivObject* target);
// Fires every gun that bears at the target without turning and clears the
// ship's firing marker; nonzero when a gun fired.
int32_t attackAimAndFire(Ship* ship, UnivObject* target);
// The lie-flat test: always for carriers, missile destroyers and the first
// other race's mothership; else only against a target faster than the squared
// speed tolerance whose height differs by more than the height tolerance.
int32_t attackTargetHoldable(const Ship* ship, const UnivObject* target, float heightTolerance,
                             float speedSqTolerance);
void attackCircleStateClear(AttackCircleState* state);
