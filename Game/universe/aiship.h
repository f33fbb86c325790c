// Flying to a point: the one routine through which a ship flies anywhere.
// Called once per universe tick with a destination, it turns the offset into
// a desired velocity, limits its speed, adds repulsion from nearby obstacles
// of the ship's collision blob, asks friendly ships in the path of a ship
// with right of way to move aside, detects arrival, steers the heading and
// thrusts towards the result.  Ships whose statics give a descend pitch fly
// like aircraft (bearing plus a pitch profile).
//
// Moving aside: a ship asked to make way flies to an aside point, waits there
// until the passer has gone by and flies back; while it does, the hold bit of
// its thrust hold keeps everyone else from thrusting it.
//
// Main thread only, inside universe ticks.  The tunables come from
// "AIShip.script".
#pragma once
#include <cstdint>

#include "core/vecmath.h"

struct UnivObject;
struct Ship;
struct ShipStatics;
struct TweakEntry;

// Navigation flags.
enum : uint32_t {
    NAV_TURN_FIRST = 0x01,               // face the destination before flying (braking meanwhile)
    NAV_TRACK_HEADING = 0x02,            // turn the heading along the flight velocity
    NAV_RAW_VELOCITY = 0x04,             // the offset itself is the desired velocity
    NAV_CAR_TURN = 0x08,                 // turn first with a little forward thrust
    NAV_CHECK_OBSCURED = 0x10,           // report a covered destination; enables the arrival test
    NAV_RETURN_AT_ONCE = 0x20,           // when covered or arrived, return at once without thrust
    NAV_OBSCURE_IGNORE_FORMATION = 0x40, // ships of the same formation never cover the destination
    NAV_OBSCURE_IGNORE_DOCKHOST = 0x80,  // the dock host never covers the destination
    NAV_ARRIVE_TEST = 0x100,             // the arrival test alone
};

// Result bit: arrived, or the destination is covered by an obstacle.
constexpr uint32_t AISHIP_ARRIVED = 0x1;

// flags3 bit of a ship that avoids enemy ships in its path.
constexpr uint32_t SHIP3_AvoidEnemies = 0x20;
// Bit of the thrust hold (enginesOff) that a move-aside sets after flying the ship.
constexpr uint8_t AISHIP_HOLD_MOVE_ASIDE = 2;

// Move-aside states.
enum : uint8_t { AISHIP_ASIDE_GOING, AISHIP_ASIDE_WAITING, AISHIP_ASIDE_RETURNING };

// Tunables of "AIShip.script", with their compiled defaults as stored.
extern float VELOCITY_SCALE_FACTOR;                    // 0.1
extern float MISSILE_USE_VELOCITYPRED_DISTANCE;        // squared, 62500
extern float AVOID_OBJ_SCALE_FACTOR;                   // 0.0001
extern float COMBAT_AVOID_OBJ_SCALE_FACTOR;            // 0.00001
extern float PROBE_AVOID_OBJ_SCALE_FACTOR;             // 0.00001
extern float AVOID_OBJ_FORMATION_PADDING_SCALE;        // 2.55
extern float AVOID_OBJ_MSHIP_MILPARADE_PADDING_SCALE;  // 1.55
extern float AVOID_OBJ_R2MSHIP_MILPARADE_PADDING_SCALE; // 0.75
extern float AVOID_OBJ_OBSCUREDPOINT_SCALE;            // 1.55
extern float AVOID_OBJ_ROW_PADDING_SCALE;              // 3.0
extern float AVOID_SPREAD_OUT_DIST;                    // 100
extern float CAR_TURN_POWER;                           // 0.1
extern float FLYSHIP_HEADINGACCURACY;                  // cosine, 0.999
extern float FLYSHIP_ATTACKACCURACY;                   // cosine, 0.999
extern float CORVETTE_BANK, FRIGATE_BANK, DESTROYER_BANK, MASSIVESHIP_BANK, NOSHIP_BANK; // sines
extern float FRIGATE_TURNPITCH, DESTROYER_TURNPITCH, MASSIVESHIP_TURNPITCH, NOSHIP_TURNPITCH; // radians
extern float FRIGATE_DESCENDPITCH, DESTROYER_DESCENDPITCH, MASSIVESHIP_DESCENDPITCH, NOSHIP_DESCENDPITCH;
extern float DESCEND_PITCH4_DIST, DESCEND_PITCH3_DIST, DESCEND_PITCH2_DIST; // 0.25, 0.5, 0.75
extern float MIN_DIST_FOR_FANCY_DESCEND;               // 100
extern float MIN_ANGLE_FOR_FANCY_DESCEND;              // tangent, 0.577
extern float MIN_DIST_TO_TRACK_HEADING;                // 20
extern float MAX_ANGLE_FOR_TRACK_HEADING;              // tangent, 2.747
extern float INTERCEPTORBREAK_TOLERANCE;               // 110
extern float INTERCEPTORBREAK_MINVELOCITY;             // -200
extern float ROW_GOING_MOSTLY_UPDOWN_ANGLE;            // cosine, 0.707
extern float AVOID_ROW_SHIP_BY_SCALE;                  // 4
extern float AVOID_ROW_SHIP_BY_ADD;                    // 200
extern float AVOID_ROW_R1MOTHERSHIP_BY;                // 1000
extern float ROW_GO_DOWN_INSTEAD_OF_UP_RATIO;          // 0.3
extern float PASS_RIGHT_FACTOR;                        // 1.0
extern float USE_PASS_RIGHT_ANGLE;                     // squared cosine, 0.97
extern float AVOID_MIN_VEL;                            // 1.0
extern float DONTUSEVELOCITYPRED_IFBELOW;              // 1000
extern const TweakEntry aishipTweakTable[];

// On while the formation flight steps the members of a sphere formation led
// by a drone: they fly without avoiding obstacles.
extern int32_t aishipDroneSphereSwitch;

// The right-of-way rank (0: none, larger wins) and the move-aside distance
// (0: from the passer's size) of each ship type.  The rank is copied into
// the ship statics before the statics file's own keys are read.
extern uint8_t aishipRightOfWay[59];
extern float aishipMoveAsideDistance[59];

// Flies the ship one tick towards dest (null: brake, match the extra
// velocity and keep avoiding).  speed > 0 caps the desired speed, speed < 0
// asks at least -speed (capped at the ship's top speed), 0 is normal.  extra
// (null: none) is added to the desired velocity before the cap.  Returns
// AISHIP_ARRIVED or 0.  Nothing happens (0) while the ship's thrust is held
// or its statics are immobile.
uint32_t aishipNavigateToPoint(Ship* ship, const Vector3* dest, uint32_t flags, float speed, const Vector3* extra);
// The aim from the shooter's position at the target's collision centre; for
// shots faster than DONTUSEVELOCITYPRED_IFBELOW led by the target's velocity
// times the time a shot takes to cover today's distance.
void aishipLeadTargetVector(const Ship* shooter, const UnivObject* target, float shotSpeed, Vector3* out);
// Sets sinbank, pitchturn and pitchdescend of the statics by class and type.
void aishipStaticFlightSet(ShipStatics* statics);
// The descend profile: the pitch (radians) at fraction a of the starting
// height still to go (positive when the destination is above).
float aishipDescendPitch(float a, float pitchdescend);
// Half the thickness of the object's collision box along the unit direction n.
float aishipBoxHalfExtent(const UnivObject* object, const Vector3* n);
// The direction the ship travels: its own destination less the start of its
// move, or its velocity when it has no destination of its own.
void aishipTravelDirection(const Ship* ship, Vector3* out);

// 1 ask the ship to move aside for the passer, 0 leave it alone (the passer
// neither avoids it nor asks), -1 avoid it normally.
int32_t aishipMayAskToMoveAside(const Ship* ship, const Ship* passer);
// Begins a move-aside; offset runs from the passer's centre to the ship's,
// travel is the passer's travel direction.
void aishipMoveAsideStart(Ship* ship, Ship* passer, const Vector3* offset, const Vector3* travel);
// The same for the first ship of the ship's formation order (the formation
// follows its leader); nothing when that ship is already moving aside.
void aishipFormationMoveAside(Ship* ship, Ship* passer, const Vector3* offset, const Vector3* travel);
// One tick of a move-aside; the pass calls it for every ship moving aside.
void aishipMoveAsideStep(Ship* ship);
// 1 when the move-aside may end.
int32_t aishipPasserHasGone(const Ship* ship);
// Ends a move-aside (nothing when the ship is not moving aside).
void aishipCancelRowAside(Ship* ship);
