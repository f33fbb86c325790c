// Steering: the lowest layer of ship and missile control.  Each primitive is
// a one-tick controller: it looks at the object's state, adds at most one
// force or torque per local axis (through physAddAxisForce and
// physAddAxisTorque) and returns 1 when its goal is already met, else 0.
// Only the clear operations, aitrackSetOrientation and the pitch-rate reset of
// aitrackDampAndLevel set a velocity or orientation directly.
//
// The primitives read the object's steering block (thrust strengths by
// TRANS_*, rotation strengths by ROT_*, turn speeds by TURN_*), its statics'
// mass and moments of inertia, and the tick length.  While a ship's
// turnHoldFlags is non-zero every turning primitive reports aligned at once.
// Physics-locked objects (SOF_Disabled) are never cleared.  Ships, derelicts
// and missiles only (they carry the steering block).  Main thread only.
#pragma once
#include <cstdint>

#include "core/vecmath.h"

struct UnivObject;

// Tunables of "AITrack.script", with their compiled defaults.
extern float ErrorVelocitySquared;    // 0.05
extern float StillVelocityLo;         // -3.0
extern float StillVelocityHi;         // 3.0
extern float StillRotLo;              // -0.3
extern float StillRotHi;              // 0.3
extern float STABILIZE_Z_LO;          // -0.1
extern float STABILIZE_Z_HI;          // 0.1
extern float AITRACKRIGHT_UPACCURACY; // cosine, 0.985
struct TweakEntry;
extern const TweakEntry aitrackTweakTable[];

// Flags of aitrackTurnToHeading.
enum : uint32_t {
    AITRACK_NO_UPRIGHT = 0x1, // the done test does not ask for the up axis to point up
    AITRACK_NO_ROLL = 0x2,    // the same, and roll is not controlled
    AITRACK_KEEP_SPIN = 0x4,  // rotation speed is kept when done
};

// Turns the heading onto h (a unit vector; its z is removed and h normalised
// in place when the object cannot pitch).  Done when heading . h >= accuracy
// and (unless flagged) up.z >= upAccuracy; bank lowers the inner side in a turn.
int32_t aitrackTurnToHeading(UnivObject* object, Vector3* h, float accuracy, float upAccuracy, float bank,
                             uint32_t flags);
// Turns so that heading and up match both vectors.
int32_t aitrackTurnToHeadingAndUp(UnivObject* object, const Vector3* h, const Vector3* u, float accuracy);
// Steers to the compass bearing of the direction with a pitch of its own
// choice, like an aircraft (pitchAngle in radians; turnPitch the pitch per
// unit of bearing error).
int32_t aitrackTurnToHeadingWithPitch(UnivObject* object, const Vector3* direction, float accuracy, float bank,
                                      float pitchAngle, float turnPitch, uint32_t flags);
// Turns the right axis along the direction while levelling the heading.
int32_t aitrackTurnRightAxisTo(UnivObject* object, const Vector3* direction, float accuracy);
// Torques against all three rotation rates; 1 once they are still.
int32_t aitrackDampRotation(UnivObject* object);
// Stops yaw and brings the object level: pitch first, roll once the heading is horizontal.
int32_t aitrackDampAndLevel(UnivObject* object);
// Thrusts towards the world velocity.
void aitrackVelocity(UnivObject* object, const Vector3* velocity);
// Thrusts against the velocity on all three local axes; 1 once still.
int32_t aitrackHaltMotion(UnivObject* object);
// aitrackHaltMotion; once still, the velocity becomes exactly zero.
int32_t aitrackHaltMotionAndZero(UnivObject* object);
// Thrusts forward or back until the speed along the heading is still.
int32_t aitrackHaltForwardMotion(UnivObject* object);
// Levels (or only damps rotation) and brakes on the same tick; when both are
// done, velocity and rotation speed become exactly zero and 1 is returned.
int32_t aitrackHaltAll(UnivObject* object);
int32_t aitrackHaltAllNoLevel(UnivObject* object);
// Still tests: every component strictly inside its band.
int32_t aitrackRotationIsStill(const UnivObject* object);
int32_t aitrackVelocityIsStill(const UnivObject* object);
int32_t aitrackIsStill(const UnivObject* object);
// Heading and right horizontal, yaw rate still and up pointing up.
int32_t aitrackIsLevel(const UnivObject* object);
int32_t aitrackIsStillAndLevel(const UnivObject* object);
// Exact zeroing of velocity and/or rotation speed (not for a locked object).
void aitrackClearVelAndSpin(UnivObject* object);
void aitrackClearSpin(UnivObject* object);
void aitrackClearVelocity(UnivObject* object);
// Up := up, heading := heading, right := heading x up (not for a locked object).
void aitrackSetOrientation(UnivObject* object, const Vector3* heading, const Vector3* up);
// 1 when the position differs from the point by strictly less than size on each axis.
int32_t aitrackWithinCubeOfPoint(const UnivObject* object, const Vector3* point, float size);
// The largest absolute coordinate difference between position and point.
float aitrackCubeDistanceTo(const UnivObject* object, const Vector3* point);
// The target's world collision centre minus the object's position.
void aitrackVecToTargetCentre(const UnivObject* object, const UnivObject* target, Vector3* out);
