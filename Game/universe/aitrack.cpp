// Steering: one-tick controllers over force and torque.
#include "universe/aitrack.h"

#include <cmath>

#include "core/tweak.h"
#include "universe/phys.h"
#include "universe/statics.h"
#include "universe/univ.h"

// Turns a wanted heading, velocity or stop into forces and torques for a single tick. A controller
// takes the object's strengths as a Steering block, moves the goal into the object's own axes with
// aitrackLocal, where x is up, y is right and z is heading, and hands the error of each axis to a
// capped servo. No progress is stored here between ticks, so a caller repeats the call each tick
// until it returns 1. The bands below decide when a motion counts as finished; leftovers inside
// them remain unless a function also zeroes them.
float ErrorVelocitySquared = 0.05f;
// Compared per component and strictly, so a diagonal velocity just under 3 on all axes, a speed of
// about 5.2, still counts as still.
float StillVelocityLo = -3.0f;
float StillVelocityHi = 3.0f;
float StillRotLo = -0.3f;
float StillRotHi = 0.3f;
// Band for the world z of a unit axis: 0.1 is a tilt of about 5.7 degrees from horizontal.
float STABILIZE_Z_LO = -0.1f;
float STABILIZE_Z_HI = 0.1f;
// Compared with the world z of the up axis, so 0.985 allows a tilt of about 10 degrees.
float AITRACKRIGHT_UPACCURACY = 0.985f;

// The header declares this array without a size, so the null row marks its end; new rows go above
// it.
const TweakEntry aitrackTweakTable[] = {
    TWEAK_ROW(ErrorVelocitySquared, tweakReadReal),
    TWEAK_ROW(StillVelocityLo, tweakReadReal),
    TWEAK_ROW(StillVelocityHi, tweakReadReal),
    TWEAK_ROW(StillRotLo, tweakReadReal),
    TWEAK_ROW(StillRotHi, tweakReadReal),
    TWEAK_ROW(STABILIZE_Z_LO, tweakReadReal),
    TWEAK_ROW(STABILIZE_Z_HI, tweakReadReal),
    TWEAK_ROW(AITRACKRIGHT_UPACCURACY, tweakReadCosDeg),
    {nullptr, nullptr, nullptr, 0},
};

// The steering block of a ship or derelict.
struct Steering {
    // All three pointers refer to arrays inside the object, so the block must not outlive it.
    // Strengths come in pairs: entry 2 * axis raises the component, entry 2 * axis + 1 lowers it.
    const float* thrust;   // by TRANS_*
    const float* rotation; // by ROT_*
    // One entry per axis, not a pair: the same turn speed serves both directions.
    const float* turn;     // by TURN_*
};

// Stands in for all three arrays. A zero strength caps every servo output at zero, so an object of
// another kind gets no push.
static const float aitrackNoStrength[6] = {};

// The arrays belong to the derived types, so objtype must be tested before each cast.
static Steering aitrackSteering(const UnivObject* object)
{
    if (object->objtype == OBJ_ShipType) {
        const Ship* ship = static_cast<const Ship*>(object);
        return {ship->thrustStrength, ship->rotStrength, ship->turnSpeed};
    }
    if (object->objtype == OBJ_DerelictType) {
        const Derelict* derelict = static_cast<const Derelict*>(object);
        return {derelict->thrustStrength, derelict->rotStrength, derelict->turnSpeed};
    }
    if (object->objtype == OBJ_MissileType) {
        const Missile* missile = static_cast<const Missile*>(object);
        return {missile->thrustStrength, missile->rotStrength, missile->turnSpeed};
    }
    return {aitrackNoStrength, aitrackNoStrength, aitrackNoStrength};
}

// The four turning controllers ask this first and then report success without touching torque or
// spin. The damping and levelling functions do not ask it.
static bool aitrackTurnHeld(const UnivObject* object)
{
    return object->objtype == OBJ_ShipType && static_cast<const Ship*>(object)->turnHoldFlags != 0;
}

static bool aitrackLocked(const UnivObject* object)
{
    return (object->flags & SOF_Disabled) != 0;
}

static Vector3 aitrackUp(const UnivObject* o)
{
    return {o->rotation.m11, o->rotation.m21, o->rotation.m31};
}

static Vector3 aitrackRight(const UnivObject* o)
{
    return {o->rotation.m12, o->rotation.m22, o->rotation.m32};
}

static Vector3 aitrackHeading(const UnivObject* o)
{
    return {o->rotation.m13, o->rotation.m23, o->rotation.m33};
}

// The axes are the columns of the rotation matrix, so multiplying by its transpose takes the dot
// product with each of them. A vector along the object's right axis becomes (0, 1, 0).
static Vector3 aitrackLocal(const UnivObject* object, const Vector3& v)
{
    Vector3 local;
    mat3TransposeTransformVec(&local, &v, &object->rotation);
    return local;
}

static float aitrackDt()
{
    return universe.step;
}

// Both ends are excluded: with a band of -3 to 3, a value of exactly 3 is outside.
static bool aitrackBand(float value, float lo, float hi)
{
    return value > lo && value < hi;
}

static bool aitrackLevelZ(float z)
{
    return aitrackBand(z, STABILIZE_Z_LO, STABILIZE_Z_HI);
}

// The inertia of a turn axis (yaw, pitch, roll).
static float aitrackInertia(const UnivObject* object, int32_t axis)
{
    // Yaw uses the X moment because local x is the up axis, about which yaw turns; pitch turns
    // about right (y) and roll about heading (z).
    const ObjStatics* s = object->statics;
    return axis == TURN_YAW ? s->momentOfInertiaX : axis == TURN_PITCH ? s->momentOfInertiaY : s->momentOfInertiaZ;
}

static float aitrackRate(const UnivObject* object, int32_t axis)
{
    const Vector3& r = object->rotationSpeed;
    return axis == TURN_YAW ? r.x : axis == TURN_PITCH ? r.y : r.z;
}

// Torque on the axis that would take its rate to target in one tick, capped
// by the strength of that rotation direction.  Inlined, so that the axis of a
// call picks its rate and inertia without a branch.
[[gnu::always_inline]] static inline void aitrackRateServo(UnivObject* object, const Steering& steering, int32_t axis, float target)
{
    const float rate = aitrackRate(object, axis);
    const float inertia = aitrackInertia(object, axis);
    const float dt = aitrackDt();
    // Rate change times inertia over dt is the torque that closes the gap in one tick. From 0.1 to
    // 0.5 with inertia 100 and dt 0.0625 it is 640; a strength of 500 caps it, and the rest is
    // left for later ticks. The minimum also prevents overshoot.
    if (rate < target) {
        const int32_t direction = 2 * axis;
        physAddAxisTorque(object, mathMin((target - rate) * inertia / dt, steering.rotation[direction]), direction);
    } else {
        const int32_t direction = 2 * axis + 1;
        physAddAxisTorque(object, mathMin((rate - target) * inertia / dt, steering.rotation[direction]), direction);
    }
}

// Thrust on a local axis (0 up, 1 right, 2 heading) from speed towards
// target; mass and dt are the object's and the tick's, read once per call of
// the controller.
[[gnu::always_inline]] static inline void aitrackSpeedServo(UnivObject* object, const float* thrust, float mass, float dt,
                                                            int32_t axis, float speed, float target)
{
    // Equal speeds add no force. A gap of 2 with mass 100 and dt 0.0625 asks for 3200; a thrust of
    // 1000 caps that, gaining 0.625 of speed this tick.
    if (speed < target) {
        const int32_t direction = 2 * axis;
        physAddAxisForce(object, mathMin((target - speed) * mass / dt, thrust[direction]), direction);
    } else if (speed > target) {
        const int32_t direction = 2 * axis + 1;
        physAddAxisForce(object, mathMin((speed - target) * mass / dt, thrust[direction]), direction);
    }
}

// Breaks the tie when the goal lies exactly opposite: its sideways component is then zero, and the
// servos would have no side to turn to.
static void aitrackFullYawRight(UnivObject* object)
{
    physAddAxisTorque(object, aitrackSteering(object).rotation[ROT_YAWRIGHT], ROT_YAWRIGHT);
}

// Target yaw rate towards a goal with local right component ly and heading component lz.
static float aitrackYawTarget(float ly, float lz, float turnSpeed)
{
    // Ahead, the rate shrinks with the error so the turn eases in: ly 0.5 at turn speed 2 gives
    // -1. Behind, ly shrinks again towards the opposite direction, so the full rate is used and
    // only its sign comes from ly.
    if (lz >= 0.0f) {
        return -ly * turnSpeed;
    }
    return ly < 0.0f ? turnSpeed : -turnSpeed;
}

int32_t aitrackTurnToHeading(UnivObject* object, Vector3* h, float accuracy, float upAccuracy, float bank,
                             uint32_t flags)
{
    if (aitrackTurnHeld(object)) {
        return 1;
    }
    const Steering steering = aitrackSteering(object);
    // Without pitch strength a climbing goal could not be reached, so only its bearing is kept.
    // This changes the caller's vector.
    if (steering.rotation[ROT_PITCHUP] == 0.0f) {
        h->z = 0.0f;
        vecUnitize(h);
    }
    const Vector3 heading = aitrackHeading(object);
    const float d = vecDot(&heading, h);
    if (d <= -1.0f) {
        aitrackFullYawRight(object);
        return 0;
    }
    // rotation.m31 is the world z of the up axis, 1 when perfectly upright. Either of the two
    // flags drops that condition.
    if (d >= accuracy && ((flags & (AITRACK_NO_UPRIGHT | AITRACK_NO_ROLL)) != 0 || object->rotation.m31 >= upAccuracy)) {
        if ((flags & AITRACK_KEEP_SPIN) == 0) {
            object->rotationSpeed = {0.0f, 0.0f, 0.0f};
        }
        return 1;
    }
    const Vector3 local = aitrackLocal(object, *h);
    // World z of the right axis: zero when the wings are level, negative when the right side is
    // low.
    const float worldUpRight = object->rotation.m32;
    float rollOffset = 0.0f;
    if (local.y != 0.0f) {
        if (bank != 0.0f) {
            // The wanted height of the right side. A goal at local.y 0.5 with bank 0.4 gives -0.2,
            // dipping the right side into a right turn; for a goal behind, the full bank is used.
            rollOffset = local.z >= 0.0f ? -local.y * bank : (local.y < 0.0f ? bank : -bank);
        }
        aitrackRateServo(object, steering, TURN_YAW, aitrackYawTarget(local.y, local.z, steering.turn[TURN_YAW]));
    }
    if (local.x != 0.0f) {
        // A unit goal keeps local.x within -1 to 1, so the wanted pitch rate stays within the turn
        // speed.
        aitrackRateServo(object, steering, TURN_PITCH, local.x * steering.turn[TURN_PITCH]);
    }
    if ((flags & AITRACK_NO_ROLL) != 0) {
        return 0;
    }
    // With level wings and an offset of -0.2 the target is 0.2 times the roll speed; a positive
    // roll rate lowers the right side until both values match. With no sideways error the offset
    // is zero, which levels the wings.
    if (worldUpRight != rollOffset) {
        aitrackRateServo(object, steering, TURN_ROLL, (worldUpRight - rollOffset) * steering.turn[TURN_ROLL]);
    }
    return 0;
}

int32_t aitrackTurnToHeadingAndUp(UnivObject* object, const Vector3* h, const Vector3* u, float accuracy)
{
    if (aitrackTurnHeld(object)) {
        return 1;
    }
    const Steering steering = aitrackSteering(object);
    const Vector3 heading = aitrackHeading(object);
    const Vector3 up = aitrackUp(object);
    const float d = vecDot(&heading, h);
    if (d <= -1.0f) {
        aitrackFullYawRight(object);
        return 0;
    }
    const float e = vecDot(&up, u);
    // Exactly upside down relative to u, b.y would be zero and give no roll, so a full roll left
    // starts the turn. Yaw and pitch wait for a later tick.
    if (e <= -1.0f) {
        physAddAxisTorque(object, steering.rotation[ROT_ROLLLEFT], ROT_ROLLLEFT);
        return 0;
    }
    // One accuracy applies to both axes, as the cosine of the allowed angle.
    if (d >= accuracy && e >= accuracy) {
        object->rotationSpeed = {0.0f, 0.0f, 0.0f};
        return 1;
    }
    const Vector3 a = aitrackLocal(object, *h);
    const Vector3 b = aitrackLocal(object, *u);
    if (a.y != 0.0f) {
        aitrackRateServo(object, steering, TURN_YAW, aitrackYawTarget(a.y, a.z, steering.turn[TURN_YAW]));
    }
    if (a.x != 0.0f) {
        aitrackRateServo(object, steering, TURN_PITCH, a.x * steering.turn[TURN_PITCH]);
    }
    // b.y is the sideways part of the wanted up axis; rolling towards it brings it to zero.
    if (b.y != 0.0f) {
        aitrackRateServo(object, steering, TURN_ROLL, b.y * steering.turn[TURN_ROLL]);
    }
    return 0;
}

// The unit horizontal part of v, or (1, 0) when it has none.
static void aitrackHorizontal(const Vector3& v, float* x, float* y)
{
    const float lengthSquared = v.x * v.x + v.y * v.y;
    // A vertical vector has no bearing; the fixed world x direction avoids dividing by zero.
    if (lengthSquared == 0.0f) {
        *x = 1.0f;
        *y = 0.0f;
        return;
    }
    const float length = float(mathFastSqrt(double(lengthSquared)));
    *x = v.x / length;
    *y = v.y / length;
}

int32_t aitrackTurnToHeadingWithPitch(UnivObject* object, const Vector3* direction, float accuracy, float bank,
                                      float pitchAngle, float turnPitch, uint32_t flags)
{
    if (aitrackTurnHeld(object)) {
        return 1;
    }
    const Vector3 heading = aitrackHeading(object);
    float hx, hy, dx, dy;
    aitrackHorizontal(heading, &hx, &hy);
    aitrackHorizontal(*direction, &dx, &dy);
    // Cosine of the bearing error alone, since both vectors were flattened and normalised.
    const float c = hx * dx + hy * dy;
    // A non-zero pitchAngle can never finish here; it finishes through the result of
    // aitrackTurnToHeading below.
    if (c >= accuracy && pitchAngle == 0.0f && aitrackLevelZ(heading.z) &&
        ((flags & AITRACK_NO_UPRIGHT) != 0 || object->rotation.m31 >= accuracy)) {
        object->rotationSpeed = {0.0f, 0.0f, 0.0f};
        return 1;
    }
    // The added pitch is largest at a bearing error of 90 degrees and fades to zero at 0 and 180.
    const float p = (1.0f - std::fabs(c)) * turnPitch;
    // pitchAngle gives the sign and the least size. With c 0.5 and turnPitch 0.6, p is 0.3: a
    // pitchAngle of 0.1 yields 0.3, and -0.1 yields -0.3.
    const float pitch = pitchAngle >= 0.0f ? mathMax(p, pitchAngle) : mathMin(-p, pitchAngle);
    // Over a horizontal part of length 1, the tangent is the height that gives this pitch. The
    // pitch must stay inside a quarter turn either way, as the tangent changes sign beyond it.
    // Being a local copy, the goal may be flattened without altering the caller's direction.
    Vector3 goal = {dx, dy, mathTan(pitch)};
    vecUnitize(&goal);
    return aitrackTurnToHeading(object, &goal, accuracy, accuracy, bank, flags);
}

int32_t aitrackTurnRightAxisTo(UnivObject* object, const Vector3* direction, float accuracy)
{
    if (aitrackTurnHeld(object)) {
        return 1;
    }
    const Steering steering = aitrackSteering(object);
    const Vector3 right = aitrackRight(object);
    const float r = vecDot(&right, direction);
    if (r <= -1.0f) {
        aitrackFullYawRight(object);
        return 0;
    }
    if (r >= accuracy && object->rotation.m31 >= AITRACKRIGHT_UPACCURACY) {
        object->rotationSpeed = {0.0f, 0.0f, 0.0f};
        return 1;
    }
    const Vector3 l = aitrackLocal(object, *direction);
    const Vector3 worldUp = {0.0f, 0.0f, 1.0f};
    // World up in local axes: w.x tells whether the object is upright and w.z how far the heading
    // climbs.
    const Vector3 w = aitrackLocal(object, worldUp);
    const float yaw = steering.turn[TURN_YAW];
    const float pitch = steering.turn[TURN_PITCH];
    const float roll = steering.turn[TURN_ROLL];
    if (l.z != 0.0f) {
        // The goal is l = (0, 1, 0). A direction ahead of the right axis (l.z positive) needs a
        // positive yaw rate; when it lies on the left side (l.y negative) the full rate is used.
        aitrackRateServo(object, steering, TURN_YAW, l.y < 0.0f ? (l.z > 0.0f ? yaw : -yaw) : l.z * yaw);
    }
    if (w.z != 0.0f) {
        // Pitch ignores the direction and only levels the heading: nose up gives a negative rate,
        // at full speed while upside down.
        aitrackRateServo(object, steering, TURN_PITCH, w.x < 0.0f ? (w.z < 0.0f ? pitch : -pitch) : -w.z * pitch);
    }
    if (l.x != 0.0f) {
        aitrackRateServo(object, steering, TURN_ROLL, l.y < 0.0f ? (l.x < 0.0f ? roll : -roll) : -l.x * roll);
    }
    return 0;
}

int32_t aitrackRotationIsStill(const UnivObject* object)
{
    const Vector3& r = object->rotationSpeed;
    return aitrackBand(r.x, StillRotLo, StillRotHi) && aitrackBand(r.y, StillRotLo, StillRotHi) &&
                   aitrackBand(r.z, StillRotLo, StillRotHi)
               ? 1
               : 0;
}

int32_t aitrackVelocityIsStill(const UnivObject* object)
{
    const Vector3& v = object->velocity;
    return aitrackBand(v.x, StillVelocityLo, StillVelocityHi) && aitrackBand(v.y, StillVelocityLo, StillVelocityHi) &&
                   aitrackBand(v.z, StillVelocityLo, StillVelocityHi)
               ? 1
               : 0;
}

int32_t aitrackIsStill(const UnivObject* object)
{
    return aitrackRotationIsStill(object) != 0 && aitrackVelocityIsStill(object) != 0 ? 1 : 0;
}

// The up test excludes an object lying on its back, whose heading and right axes are horizontal
// too. Pitch and roll rates are not looked at.
int32_t aitrackIsLevel(const UnivObject* object)
{
    return aitrackLevelZ(object->rotation.m33) && aitrackLevelZ(object->rotation.m32) &&
                   aitrackBand(object->rotationSpeed.x, StillRotLo, StillRotHi) && object->rotation.m31 > 0.0f
               ? 1
               : 0;
}

int32_t aitrackIsStillAndLevel(const UnivObject* object)
{
    return aitrackIsLevel(object) != 0 && aitrackVelocityIsStill(object) != 0 ? 1 : 0;
}

int32_t aitrackDampRotation(UnivObject* object)
{
    // Returns 1 with the small remaining spin still in place; aitrackHaltAllNoLevel clears it
    // afterwards.
    if (aitrackRotationIsStill(object) != 0) {
        return 1;
    }
    const Steering steering = aitrackSteering(object);
    aitrackRateServo(object, steering, TURN_YAW, 0.0f);
    aitrackRateServo(object, steering, TURN_PITCH, 0.0f);
    aitrackRateServo(object, steering, TURN_ROLL, 0.0f);
    return 0;
}

int32_t aitrackDampAndLevel(UnivObject* object)
{
    const Steering steering = aitrackSteering(object);
    const float headingZ = object->rotation.m33;
    const float rightZ = object->rotation.m32;
    const bool level = aitrackLevelZ(headingZ);
    if (level) {
        // Stops the pitch at once, so that the heading does not swing through the level band while
        // roll is being corrected.
        object->rotationSpeed.y = 0.0f;
    }
    if (aitrackBand(object->rotationSpeed.x, StillRotLo, StillRotHi) && level && aitrackLevelZ(rightZ) &&
        object->rotation.m31 > 0.0f) {
        return 1;
    }
    aitrackRateServo(object, steering, TURN_YAW, 0.0f);
    if (level) {
        const float roll = object->rotationSpeed.z;
        // A roll faster than 1 is braked first; below that the torque follows the tilt, so rightZ
        // 0.5 applies half the roll right strength. Pitch below works the same way.
        if (roll > 1.0f || roll < -1.0f) {
            aitrackRateServo(object, steering, TURN_ROLL, 0.0f);
        } else if (rightZ > 0.0f) {
            physAddAxisTorque(object, rightZ * steering.rotation[ROT_ROLLRIGHT], ROT_ROLLRIGHT);
        } else {
            physAddAxisTorque(object, -rightZ * steering.rotation[ROT_ROLLLEFT], ROT_ROLLLEFT);
        }
        return 0;
    }
    // While the heading is still off level, roll is only damped; levelling the wings waits for the
    // branch above.
    aitrackRateServo(object, steering, TURN_ROLL, 0.0f);
    const float pitch = object->rotationSpeed.y;
    if (pitch > 1.0f || pitch < -1.0f) {
        aitrackRateServo(object, steering, TURN_PITCH, 0.0f);
    } else if (headingZ < 0.0f) {
        physAddAxisTorque(object, -headingZ * steering.rotation[ROT_PITCHUP], ROT_PITCHUP);
    } else {
        physAddAxisTorque(object, headingZ * steering.rotation[ROT_PITCHDOWN], ROT_PITCHDOWN);
    }
    return 0;
}

void aitrackVelocity(UnivObject* object, const Vector3* velocity)
{
    const Vector3 error = {velocity->x - object->velocity.x, velocity->y - object->velocity.y,
                           velocity->z - object->velocity.z};
    // Compares squares to avoid a root: 0.05 ignores a velocity error below about 0.22.
    if (vecDot(&error, &error) < ErrorVelocitySquared) {
        return;
    }
    // Thrust strengths belong to the object's axes, so both velocities are converted before they
    // are compared.
    const Vector3 want = aitrackLocal(object, *velocity);
    const Vector3 have = aitrackLocal(object, object->velocity);
    const float* thrust = aitrackSteering(object).thrust;
    const float mass = object->statics->mass;
    const float dt = aitrackDt();
    aitrackSpeedServo(object, thrust, mass, dt, 0, have.x, want.x);
    aitrackSpeedServo(object, thrust, mass, dt, 1, have.y, want.y);
    aitrackSpeedServo(object, thrust, mass, dt, 2, have.z, want.z);
}

// Thrust against one local velocity component c.
static void aitrackBrake(UnivObject* object, const Steering& steering, int32_t axis, float c)
{
    const float mass = object->statics->mass;
    const float dt = aitrackDt();
    // Pushes opposite to c, with just enough force to reach zero in one tick if the strength
    // allows, so braking does not reverse the motion.
    if (c < 0.0f) {
        physAddAxisForce(object, mathMin(-c * mass / dt, steering.thrust[2 * axis]), 2 * axis);
    } else {
        physAddAxisForce(object, mathMin(c * mass / dt, steering.thrust[2 * axis + 1]), 2 * axis + 1);
    }
}

int32_t aitrackHaltMotion(UnivObject* object)
{
    if (aitrackVelocityIsStill(object) != 0) {
        return 1;
    }
    const Vector3 local = aitrackLocal(object, object->velocity);
    const Steering steering = aitrackSteering(object);
    aitrackBrake(object, steering, 0, local.x);
    aitrackBrake(object, steering, 1, local.y);
    aitrackBrake(object, steering, 2, local.z);
    return 0;
}

// For a locked object the velocity is kept, yet 1 is still returned.
int32_t aitrackHaltMotionAndZero(UnivObject* object)
{
    if (aitrackHaltMotion(object) == 0) {
        return 0;
    }
    if (!aitrackLocked(object)) {
        object->velocity = {0.0f, 0.0f, 0.0f};
    }
    return 1;
}

int32_t aitrackHaltForwardMotion(UnivObject* object)
{
    const Vector3 heading = aitrackHeading(object);
    // Only the speed along the heading is measured and braked; sideways drift remains.
    const float f = vecDot(&object->velocity, &heading);
    if (aitrackBand(f, StillVelocityLo, StillVelocityHi)) {
        return 1;
    }
    aitrackBrake(object, aitrackSteering(object), 2, f);
    return 0;
}

int32_t aitrackHaltAll(UnivObject* object)
{
    // Both calls run before either result is tested, so braking goes on while the object is still
    // levelling; joining them with && would delay it.
    const int32_t levelled = aitrackDampAndLevel(object);
    const int32_t halted = aitrackHaltMotion(object);
    if (levelled == 0 || halted == 0) {
        return 0;
    }
    aitrackClearVelAndSpin(object);
    return 1;
}

int32_t aitrackHaltAllNoLevel(UnivObject* object)
{
    const int32_t damped = aitrackDampRotation(object);
    const int32_t halted = aitrackHaltMotion(object);
    if (damped == 0 || halted == 0) {
        return 0;
    }
    // Removes the remainders that the still bands let through.
    aitrackClearVelAndSpin(object);
    return 1;
}

void aitrackClearVelAndSpin(UnivObject* object)
{
    if (!aitrackLocked(object)) {
        object->velocity = {0.0f, 0.0f, 0.0f};
        object->rotationSpeed = {0.0f, 0.0f, 0.0f};
    }
}

void aitrackClearSpin(UnivObject* object)
{
    if (!aitrackLocked(object)) {
        object->rotationSpeed = {0.0f, 0.0f, 0.0f};
    }
}

void aitrackClearVelocity(UnivObject* object)
{
    if (!aitrackLocked(object)) {
        object->velocity = {0.0f, 0.0f, 0.0f};
    }
}

void aitrackSetOrientation(UnivObject* object, const Vector3* heading, const Vector3* up)
{
    if (aitrackLocked(object)) {
        return;
    }
    // The inputs are not normalised, so they must be perpendicular unit vectors or the matrix is
    // no longer a pure rotation. Heading (1, 0, 0) and up (0, 0, 1) give right (0, -1, 0).
    Vector3 right;
    vecCross(&right, heading, up);
    mat3FromColumns(&object->rotation, up, &right, heading);
}

float aitrackCubeDistanceTo(const UnivObject* object, const Vector3* point)
{
    return mathAbsMax3(object->position.x - point->x, object->position.y - point->y, object->position.z - point->z);
}

// A cube reaches further at its corners than a sphere: an offset of (9, 9, 9) is inside size 10
// although it is about 15.6 away.
int32_t aitrackWithinCubeOfPoint(const UnivObject* object, const Vector3* point, float size)
{
    return std::fabs(object->position.x - point->x) < size && std::fabs(object->position.y - point->y) < size &&
                   std::fabs(object->position.z - point->z) < size
               ? 1
               : 0;
}

void aitrackVecToTargetCentre(const UnivObject* object, const UnivObject* target, Vector3* out)
{
    *out = vecSub(target->worldCollCentre, object->position);
}
