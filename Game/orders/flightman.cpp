// Flight manoeuvres: the table of operations, the flight manager, picks and
// tests, the keyword parsers, the rotation helpers and the manoeuvres.
//
// State blocks, all 32-bit fields (accumulated angles in radians, times in
// universe seconds), each opening with its own size in bytes:
//   flip turn 20 {size, pitch, roll, time, side}; hard and soft bank 16
//   {size, pitch, roll, side}; Immelman 20 {size, pitch, roll, bit 0, bit 1};
//   split-S 16 {size, pitch, roll, u16 bit 0, u16 bit 1}; spin roll 28
//   {size, yaw, roll, roll cap, 0.5, 0, bit 0}; flat spin 20 {size, yaw,
//   angle, yaw cap, side}; barrel, double and half roll 12 {size, roll,
//   side}; half roll up and loop 12 {size, angle, 0}; whip strafe 8 {size,
//   time}; roll away 16 {size, roll, time, side}; evasive split-S 16 {size,
//   pitch, roll, side}; yo-yos 12 {size, pitch, time}; side step 28 {size,
//   roll, pitch, yaw, time, bit 0, bit 1}; slalom 192 {size, count, 15
//   waypoints, time}; sandwich 20 {size, waypoint, time}.
#include "orders/flightman.h"

#include <cstdio>
#include <cstring>

#include "core/debug.h"
#include "core/mem.h"
#include "core/rng.h"
#include "core/vecmath.h"
#include "orders/tactics.h"
#include "universe/aiship.h"
#include "universe/aitrack.h"
#include "universe/phys.h"
#include "universe/shipstatics.h"
#include "universe/type.h"
#include "universe/univ.h"

constexpr float FLIGHTMAN_PI = 3.14159265f;
constexpr float FLIGHTMAN_DEG_TO_RAD = 0.017453292f;
// The array in SlalomBlock is sized by this, and the block is held at 192 bytes: 4 for the size, 4
// for the count, 15 times 12 for the points and 4 for the time. Raising it breaks the
// static_assert below as well as the layout.
constexpr int32_t SLALOM_MAX_WAYPOINTS = 15;

// ---- tunables of "Flightman.script" -----------------------------------------

static float FLIPTURN_MAXROTSPEEDFLIP = 1.0f;
// Times among these tunables are compared with differences of universe.time, so they are in
// universe seconds. The rotation caps are rates in radians per second, and the thrust and
// acceleration modifiers are fractions of the ship's own strengths.
static float FLIPTURN_PAUSEAFTERFLIPTIME = 1.0f;
static float FLIPTURN_FLIPACCELMODIFIER = 0.25f;
static float FLIPTURN_AFTERFLIPTHRUSTMOD = 1.0f;
static float FLIPTURN_ROLLTHRUSTMOD = 0.5f;
static float FLIPTURN_ROLLACCELMODIFIER = 0.5f;
static float FLIPTURN_MAXROLLSPEED = 1.0f;
static float IMMELMAN_THRUSTMOD = 1.0f;
static float IMMELMAN_ACCELMODIFIERFLIP = 0.25f;
static float IMMELMAN_MAXROTSPEEDFLIP = 1.0f;
static float IMMELMAN_ROLLACCELMODIFIER = 0.25f;
static float IMMELMAN_MAXROLLSPEED = 1.0f;
static float IMMELMAN_ROLLTHRUSTMOD = 0.5f;
static float SPLIT_S_THRUSTMOD = 1.0f;
static float SPLIT_S_ACCELMODIFIERFLIP = 0.25f;
static float SPLIT_S_MAXROTSPEEDPITCH = 1.0f;
static float SPLIT_S_ACCELMODIFIERROLL = 0.25f;
static float SPLIT_S_MAXROTSPEEDROLL = 1.0f;
static float HARDBANK_THRUSTMOD = 1.0f;
static float HARDBANK_ACCELMODIFIERFLIP = 0.25f;
static float HARDBANK_MAXROTSPEEDPITCH = 1.0f;
static float HARDBANK_ACCELMODIFIERROLL = 0.25f;
static float HARDBANK_MAXROTSPEEDROLL = 1.0f;
static float SOFTBANK_THRUSTMOD = 1.0f;
static float SOFTBANK_ACCELMODIFIERFLIP = 0.25f;
static float SOFTBANK_MAXROTSPEEDPITCH = 1.0f;
static float SOFTBANK_ACCELMODIFIERROLL = 0.25f;
static float SOFTBANK_MAXROTSPEEDROLL = 1.0f;
// Read, used by no manoeuvre.
static float VREVERSE_ACCELMODIFIERYAW = 0.25f;
static float VREVERSE_MAXROTSPEEDYAW = 1.0f;
static float VREVERSE_THRUSTMOD = 1.0f;
static float VREVERSE_ACCELMODIFIERPITCH = 0.25f;
static float VREVERSE_MAXROTSPEEDPITCH = 1.0f;
static float BARREL_ROLL_ACCELMODIFIERROLL = 0.25f;
static float BARREL_ROLL_MAXROTSPEEDROLL = 1.0f;
// The whip strafe's approach and fly-by are the fighter attack's; its
// escape distance is read and not used.
static float WHIPSTRAFE_ESCAPEDIST_Z = 500.0f;
float WHIPSTRAFE_BULLETRANGEOPTIMUM = 0.3f;
float WHIPSTRAFE_MAXANGCOMPAREFACTOR = 0.25f;
float WHIPSTRAFE_FLYBYOVERSHOOT = 1.3f;
float WHIPSTRAFE_MINVELOCITY = -200.0f;
float WHIPSTRAFE_REACHDESTINATIONRANGE = 110.0f;
// Passed as both accuracies of the turn to the vertical. The value is a cosine, as its table row
// reads it through the cosine-of-degrees parser: 0.98 is a cone of roughly 11.5 degrees. A value
// nearer to 1 demands a finer aim before the whip starts.
static float WHIPSTRAFE_FACEDOWNUP_ACCURACY = 0.98f;
static float WHIPSTRAFE_WHIPTHRUSTMOD = 1.0f;
static float WHIPSTRAFE_WHIPTIME = 3.0f;
static float ROLLAWAY_THRUSTMOD = 1.0f;
static float ROLLAWAY_ACCELMODIFIERROLL = 1.0f;
static float ROLLAWAY_MAXROTSPEEDROLL = 1.0f;
static float ROLLAWAY_THRUSTDOWNTIME = 0.5f;
static float SPLITSEVASIVE_ACCELMODIFIERPITCH = 0.5f;
static float SPLITSEVASIVE_MAXROTSPEEDPITCH = 1.0f;
static float SPLITSEVASIVE_THRUSTMOD = 1.0f;
static float SPLITSEVASIVE_ACCELMODIFIERROLL = 0.5f;
static float SPLITSEVASIVE_MAXROTSPEEDROLL = 1.0f;
// The digit at the end is the yo-yo state in which the fraction applies: 0 first quarter pitch, 1
// first run, 2 half pitch back, 3 second run, 4 closing quarter. With these defaults the ship has
// full thrust on the second run and half thrust elsewhere.
static float LOYOYO_THRUSTMOD0 = 0.5f;
static float LOYOYO_THRUSTMOD1 = 0.5f;
static float LOYOYO_THRUSTMOD2 = 0.5f;
static float LOYOYO_THRUSTMOD3 = 1.0f;
static float LOYOYO_THRUSTMOD4 = 0.5f;
static float LOYOYO_ACCELMODIFIERPITCH = 0.5f;
static float LOYOYO_MAXROTSPEEDPITCH = 1.0f;
static float LOYOYO_GOUP_TIME = 2.0f;
static float LOYOYO_GODOWN_TIME = 0.5f;
static float HIYOYO_THRUSTMOD0 = 0.5f;
static float HIYOYO_THRUSTMOD1 = 0.5f;
static float HIYOYO_THRUSTMOD2 = 0.5f;
static float HIYOYO_THRUSTMOD3 = 1.0f;
static float HIYOYO_THRUSTMOD4 = 0.5f;
static float HIYOYO_ACCELMODIFIERPITCH = 0.5f;
static float HIYOYO_MAXROTSPEEDPITCH = 1.0f;
static float HIYOYO_GOUP_TIME = 0.5f;
static float HIYOYO_GODOWN_TIME = 2.0f;
static float SIDESTEP_THRUSTMOD = 1.0f;
static float SIDESTEP_THRUSTMODTURN = 0.2f;
static float SIDESTEP_ACCELMODIFIERYAW = 0.5f;
static float SIDESTEP_MAXROTSPEEDYAW = 1.0f;
static float SIDESTEP_ACCELMODIFIERPITCH = 0.25f;
static float SIDESTEP_MAXROTSPEEDPITCH = 0.5f;
static float SIDESTEP_ACCELMODIFIERROLL = 0.5f;
static float SIDESTEP_MAXROTSPEEDROLL = 1.0f;
static float SIDESTEP_PAUSETIME = 0.5f;
static float SIDESTEP_BOOTITTIME = 2.0f;
// Compared directly with an accumulated angle, so it is kept in radians: 1.7453 is 100 degrees.
// The script row converts from degrees, which means a default typed here has to be converted by
// hand.
static float SIDESTEP_ROLLROTATE = 1.7453f;
static float SIDESTEP_PITCHROTATE = 1.7453f;
static float SLALOM_MINVELOCITY = -300.0f;
static float SLALOM_REACHDESTINATIONRANGE = 160.0f;
static float SLALOM_MAXWAYPOINTTIME = 10.0f;
static float SLALOM_RUN_LENGTH = 1000.0f;
// A bit mask laid over the argument's bits, not an upper limit. With 3 the extra legs are 0, 1, 2
// or 3; a value of 4 would give either 0 or 4 and nothing between.
static int32_t SLALOM_RANDOMITERATIONS = 3;
static int32_t SLALOM_BASEITERATIONS = 2;
static float SANDWICH_ANGLE = 0.7854f;
static float SANDWICH_MAXTIME = 10.0f;
static float SANDWICH_REACHDESTINATIONRANGE = 160.0f;
static float SANDWICH_MINVELOCITY = -300.0f;
static float SANDWICH_PINCHER_SCALE = 0.5f;
// From here to the end of the tunables the variables are not static, so code elsewhere can link to
// them. The arrays of three are indexed by tactics, in the order used by the rows that
// FLIGHTMAN_BY_TACTICS makes.
int32_t FLIGHTMAN_TOKEN_EVASIVEPURE_CHECKRATE = 63;
int32_t FLIGHTMAN_TOKEN_EVASIVEPURE_CHECKFRAME = 47;
int32_t FLIGHTMAN_TOKEN_EVASIVEPURE_PROB = 50;
int32_t FLIGHTMAN_EVASIVEPURE_PROB[3] = {50, 50, 50};
int32_t FLIGHTMAN_SPLIT_PROB[3] = {255, 255, 255};
int32_t FLIGHTMAN_SANDWICH_PROB[3] = {255, 255, 255};
// The elements are 16 bits wide and their rows use the ushort parser. Parsers receive a plain void
// pointer, so the compiler cannot catch a mismatch: the int parser on this array would write over
// the neighbouring element.
uint16_t FLIGHTMAN_NUM_EVASIVEPURE_MANEUVERS[3] = {2, 2, 2};

// One use yields three table rows, one per tactics value, all with the same parser. The parser has
// to suit the element type of the array given.
#define FLIGHTMAN_BY_TACTICS(parser, table)                                                                       \
    TWEAK_ROW(table[Evasive], parser), TWEAK_ROW(table[Neutral], parser), TWEAK_ROW(table[Aggressive], parser)

// Pairs a script name with a variable and the parser that fills it. Some parsers convert while
// reading (degrees to radians, degrees to cosine, squaring), so the variable and its default above
// hold the converted value and not the number seen in the script. The row of nulls ends the table;
// new rows go before it.
const TweakEntry flightmanTweakTable[] = {
    TWEAK_ROW(FLIPTURN_MAXROTSPEEDFLIP, tweakReadReal),
    TWEAK_ROW(FLIPTURN_PAUSEAFTERFLIPTIME, tweakReadReal),
    TWEAK_ROW(FLIPTURN_FLIPACCELMODIFIER, tweakReadReal),
    TWEAK_ROW(FLIPTURN_AFTERFLIPTHRUSTMOD, tweakReadReal),
    TWEAK_ROW(FLIPTURN_ROLLTHRUSTMOD, tweakReadReal),
    TWEAK_ROW(FLIPTURN_ROLLACCELMODIFIER, tweakReadReal),
    TWEAK_ROW(FLIPTURN_MAXROLLSPEED, tweakReadReal),
    TWEAK_ROW(IMMELMAN_THRUSTMOD, tweakReadReal),
    TWEAK_ROW(IMMELMAN_ACCELMODIFIERFLIP, tweakReadReal),
    TWEAK_ROW(IMMELMAN_MAXROTSPEEDFLIP, tweakReadReal),
    TWEAK_ROW(IMMELMAN_ROLLACCELMODIFIER, tweakReadReal),
    TWEAK_ROW(IMMELMAN_MAXROLLSPEED, tweakReadReal),
    TWEAK_ROW(IMMELMAN_ROLLTHRUSTMOD, tweakReadReal),
    TWEAK_ROW(SPLIT_S_THRUSTMOD, tweakReadReal),
    TWEAK_ROW(SPLIT_S_ACCELMODIFIERFLIP, tweakReadReal),
    TWEAK_ROW(SPLIT_S_MAXROTSPEEDPITCH, tweakReadReal),
    TWEAK_ROW(SPLIT_S_ACCELMODIFIERROLL, tweakReadReal),
    TWEAK_ROW(SPLIT_S_MAXROTSPEEDROLL, tweakReadReal),
    TWEAK_ROW(HARDBANK_THRUSTMOD, tweakReadReal),
    TWEAK_ROW(HARDBANK_ACCELMODIFIERFLIP, tweakReadReal),
    TWEAK_ROW(HARDBANK_MAXROTSPEEDPITCH, tweakReadReal),
    TWEAK_ROW(HARDBANK_ACCELMODIFIERROLL, tweakReadReal),
    TWEAK_ROW(HARDBANK_MAXROTSPEEDROLL, tweakReadReal),
    TWEAK_ROW(SOFTBANK_THRUSTMOD, tweakReadReal),
    TWEAK_ROW(SOFTBANK_ACCELMODIFIERFLIP, tweakReadReal),
    TWEAK_ROW(SOFTBANK_MAXROTSPEEDPITCH, tweakReadReal),
    TWEAK_ROW(SOFTBANK_ACCELMODIFIERROLL, tweakReadReal),
    TWEAK_ROW(SOFTBANK_MAXROTSPEEDROLL, tweakReadReal),
    TWEAK_ROW(VREVERSE_ACCELMODIFIERYAW, tweakReadReal),
    TWEAK_ROW(VREVERSE_MAXROTSPEEDYAW, tweakReadReal),
    TWEAK_ROW(VREVERSE_THRUSTMOD, tweakReadReal),
    TWEAK_ROW(VREVERSE_ACCELMODIFIERPITCH, tweakReadReal),
    TWEAK_ROW(VREVERSE_MAXROTSPEEDPITCH, tweakReadReal),
    TWEAK_ROW(BARREL_ROLL_ACCELMODIFIERROLL, tweakReadReal),
    TWEAK_ROW(BARREL_ROLL_MAXROTSPEEDROLL, tweakReadReal),
    TWEAK_ROW(WHIPSTRAFE_ESCAPEDIST_Z, tweakReadReal),
    TWEAK_ROW(WHIPSTRAFE_BULLETRANGEOPTIMUM, tweakReadReal),
    TWEAK_ROW(WHIPSTRAFE_MAXANGCOMPAREFACTOR, tweakReadRealSquared),
    TWEAK_ROW(WHIPSTRAFE_FLYBYOVERSHOOT, tweakReadReal),
    TWEAK_ROW(WHIPSTRAFE_MINVELOCITY, tweakReadReal),
    TWEAK_ROW(WHIPSTRAFE_REACHDESTINATIONRANGE, tweakReadReal),
    TWEAK_ROW(WHIPSTRAFE_FACEDOWNUP_ACCURACY, tweakReadCosDeg),
    TWEAK_ROW(WHIPSTRAFE_WHIPTHRUSTMOD, tweakReadReal),
    TWEAK_ROW(WHIPSTRAFE_WHIPTIME, tweakReadReal),
    TWEAK_ROW(ROLLAWAY_THRUSTMOD, tweakReadReal),
    TWEAK_ROW(ROLLAWAY_ACCELMODIFIERROLL, tweakReadReal),
    TWEAK_ROW(ROLLAWAY_MAXROTSPEEDROLL, tweakReadReal),
    TWEAK_ROW(ROLLAWAY_THRUSTDOWNTIME, tweakReadReal),
    TWEAK_ROW(SPLITSEVASIVE_ACCELMODIFIERPITCH, tweakReadReal),
    TWEAK_ROW(SPLITSEVASIVE_MAXROTSPEEDPITCH, tweakReadReal),
    TWEAK_ROW(SPLITSEVASIVE_THRUSTMOD, tweakReadReal),
    TWEAK_ROW(SPLITSEVASIVE_ACCELMODIFIERROLL, tweakReadReal),
    TWEAK_ROW(SPLITSEVASIVE_MAXROTSPEEDROLL, tweakReadReal),
    TWEAK_ROW(LOYOYO_THRUSTMOD0, tweakReadReal),
    TWEAK_ROW(LOYOYO_THRUSTMOD1, tweakReadReal),
    TWEAK_ROW(LOYOYO_THRUSTMOD2, tweakReadReal),
    TWEAK_ROW(LOYOYO_THRUSTMOD3, tweakReadReal),
    TWEAK_ROW(LOYOYO_THRUSTMOD4, tweakReadReal),
    TWEAK_ROW(LOYOYO_ACCELMODIFIERPITCH, tweakReadReal),
    TWEAK_ROW(LOYOYO_MAXROTSPEEDPITCH, tweakReadReal),
    TWEAK_ROW(LOYOYO_GOUP_TIME, tweakReadReal),
    TWEAK_ROW(LOYOYO_GODOWN_TIME, tweakReadReal),
    TWEAK_ROW(HIYOYO_THRUSTMOD0, tweakReadReal),
    TWEAK_ROW(HIYOYO_THRUSTMOD1, tweakReadReal),
    TWEAK_ROW(HIYOYO_THRUSTMOD2, tweakReadReal),
    TWEAK_ROW(HIYOYO_THRUSTMOD3, tweakReadReal),
    TWEAK_ROW(HIYOYO_THRUSTMOD4, tweakReadReal),
    TWEAK_ROW(HIYOYO_ACCELMODIFIERPITCH, tweakReadReal),
    TWEAK_ROW(HIYOYO_MAXROTSPEEDPITCH, tweakReadReal),
    TWEAK_ROW(HIYOYO_GOUP_TIME, tweakReadReal),
    TWEAK_ROW(HIYOYO_GODOWN_TIME, tweakReadReal),
    TWEAK_ROW(SIDESTEP_THRUSTMOD, tweakReadReal),
    TWEAK_ROW(SIDESTEP_THRUSTMODTURN, tweakReadReal),
    TWEAK_ROW(SIDESTEP_ACCELMODIFIERYAW, tweakReadReal),
    TWEAK_ROW(SIDESTEP_MAXROTSPEEDYAW, tweakReadReal),
    TWEAK_ROW(SIDESTEP_ACCELMODIFIERPITCH, tweakReadReal),
    TWEAK_ROW(SIDESTEP_MAXROTSPEEDPITCH, tweakReadReal),
    TWEAK_ROW(SIDESTEP_ACCELMODIFIERROLL, tweakReadReal),
    TWEAK_ROW(SIDESTEP_MAXROTSPEEDROLL, tweakReadReal),
    TWEAK_ROW(SIDESTEP_PAUSETIME, tweakReadReal),
    TWEAK_ROW(SIDESTEP_BOOTITTIME, tweakReadReal),
    TWEAK_ROW(SIDESTEP_ROLLROTATE, tweakReadDegToRad),
    TWEAK_ROW(SIDESTEP_PITCHROTATE, tweakReadDegToRad),
    TWEAK_ROW(SLALOM_MINVELOCITY, tweakReadReal),
    TWEAK_ROW(SLALOM_REACHDESTINATIONRANGE, tweakReadReal),
    TWEAK_ROW(SLALOM_MAXWAYPOINTTIME, tweakReadReal),
    TWEAK_ROW(SLALOM_RUN_LENGTH, tweakReadReal),
    TWEAK_ROW(SLALOM_RANDOMITERATIONS, tweakReadInt),
    TWEAK_ROW(SLALOM_BASEITERATIONS, tweakReadInt),
    TWEAK_ROW(SANDWICH_ANGLE, tweakReadDegToRad),
    TWEAK_ROW(SANDWICH_MAXTIME, tweakReadReal),
    TWEAK_ROW(SANDWICH_REACHDESTINATIONRANGE, tweakReadReal),
    TWEAK_ROW(SANDWICH_MINVELOCITY, tweakReadReal),
    TWEAK_ROW(SANDWICH_PINCHER_SCALE, tweakReadReal),
    TWEAK_ROW(FLIGHTMAN_TOKEN_EVASIVEPURE_CHECKRATE, tweakReadInt),
    TWEAK_ROW(FLIGHTMAN_TOKEN_EVASIVEPURE_CHECKFRAME, tweakReadInt),
    TWEAK_ROW(FLIGHTMAN_TOKEN_EVASIVEPURE_PROB, tweakReadInt),
    FLIGHTMAN_BY_TACTICS(tweakReadInt, FLIGHTMAN_EVASIVEPURE_PROB),
    FLIGHTMAN_BY_TACTICS(tweakReadInt, FLIGHTMAN_SPLIT_PROB),
    FLIGHTMAN_BY_TACTICS(tweakReadInt, FLIGHTMAN_SANDWICH_PROB),
    FLIGHTMAN_BY_TACTICS(tweakReadUshort, FLIGHTMAN_NUM_EVASIVEPURE_MANEUVERS),
    {nullptr, nullptr, nullptr, 0},
};

// ---- state blocks --------------------------------------------------------------

struct FlipTurnBlock {
    // Filled in by blockNew. It stays the first field in each of these blocks, followed by the
    // manoeuvre's progress, which starts at zero.
    int32_t size;
    float pitch;
    float roll;
    float time;
    int32_t side;
};
// Shared by the hard bank, the soft bank and the evasive split-S. Roll and pitch have separate
// accumulators because these manoeuvres go from one axis to the other and count both turns.
struct BankBlock {
    int32_t size;
    float pitch;
    float roll;
    int32_t side;
};
struct ImmelmanBlock {
    int32_t size;
    float pitch;
    float roll;
    int32_t pitchDown;
    int32_t rollLeft;
};
// The two flags are 16 bits wide here, which keeps the block at 16 bytes, where ImmelmanBlock with
// its 32-bit flags takes 20.
struct SplitsBlock {
    int32_t size;
    float pitch;
    float roll;
    uint16_t rollLeft;
    uint16_t pitchDown;
};
struct SpinRollBlock {
    int32_t size;
    float yaw;
    float roll;
    float rollCap;
    float unused[2];
    int32_t side;
};
struct FlatSpinBlock {
    int32_t size;
    float yaw;
    float angle;
    float yawCap;
    int32_t side;
};
// Also serves the loop and the half roll up, which leave the side at zero; for the loop the angle
// counts pitch instead of roll.
struct RollBlock {
    int32_t size;
    float angle;
    int32_t side;
};
struct WhipStrafeBlock {
    int32_t size;
    float time;
};
struct RollAwayBlock {
    int32_t size;
    float roll;
    float time;
    int32_t side;
};
struct YoyoBlock {
    int32_t size;
    float pitch;
    float time;
};
// The one time field is reused by the later states: it is stamped when the opening turn ends and
// again when the yaw ends. The three angles are separate, so none needs a reset on the way.
struct SideStepBlock {
    int32_t size;
    float roll;
    float pitch;
    float yaw;
    float time;
    int32_t rollLeft;
    int32_t yawLeft;
};
// The waypoints are absolute world positions worked out once at the start. The index of the
// current one is not stored here, as ship->flightmanState serves for it. The time is the moment
// the current leg began.
struct SlalomBlock {
    int32_t size;
    int32_t count;
    Vector3 waypoints[SLALOM_MAX_WAYPOINTS];
    float time;
};
struct SandwichBlock {
    int32_t size;
    Vector3 waypoint;
    float time;
};
// These sizes are fixed on purpose: a field added to a block, or a change in Vector3, stops the
// build here instead of silently altering the layout.
static_assert(sizeof(FlipTurnBlock) == 20 && sizeof(BankBlock) == 16 && sizeof(ImmelmanBlock) == 20);
static_assert(sizeof(SplitsBlock) == 16 && sizeof(SpinRollBlock) == 28 && sizeof(FlatSpinBlock) == 20);
static_assert(sizeof(RollBlock) == 12 && sizeof(WhipStrafeBlock) == 8 && sizeof(RollAwayBlock) == 16);
static_assert(sizeof(YoyoBlock) == 12 && sizeof(SideStepBlock) == 28 && sizeof(SlalomBlock) == 192);
static_assert(sizeof(SandwichBlock) == 20);

// A new zero-filled block of the ship's manoeuvre, its size written first.
template <typename Block> static Block* blockNew(Ship* ship)
{
    // The pointer on the ship is overwritten without releasing a former block, so a running
    // manoeuvre has to be ended first. flightmanBegin does that before it calls an init.
    auto* block = static_cast<Block*>(memAlloc(sizeof(Block), MEM_POOLED));
    // Steps rely on this clearing: accumulated angles start at zero without the init functions
    // setting them. Times start at zero too, which is why a state that waits needs its time
    // stamped when it is entered.
    std::memset(static_cast<void*>(block), 0, sizeof(Block));
    block->size = static_cast<int32_t>(sizeof(Block));
    ship->flightmanData = block;
    return block;
}

// An unchecked cast. It holds because each row of the table pairs an init and a step that use the
// same block type; pairing them differently would make a step read fields that are not there.
template <typename Block> static Block* blockOf(Ship* ship)
{
    return static_cast<Block*>(ship->flightmanData);
}

// The argument's bits: a negative argument is replaced by a stream-10 draw.
static int32_t argumentBits(int32_t argument)
{
    // The draw advances the shared universe stream, and an argument of zero or more leaves it
    // alone. Callers pick out single bits, so a given argument selects fixed sides: 0 clears the
    // flags, 1 sets the first.
    return argument < 0 ? static_cast<int32_t>(rngNext(RNG_UNIVERSE_STREAM)) : argument;
}

// ---- rotation helpers and thrust --------------------------------------------------

static float axisRate(const Ship* ship, int32_t axis)
{
    // The components of rotationSpeed are ordered yaw, pitch, roll in x, y, z. Anything that is
    // neither yaw nor pitch is taken as roll.
    return axis == TURN_YAW ? ship->rotationSpeed.x : axis == TURN_PITCH ? ship->rotationSpeed.y : ship->rotationSpeed.z;
}

// Rotation direction d turns about axis d / 2; even directions are positive.
static int32_t rotateBy(Ship* ship, float* accumulator, float angle, float cap, float fraction, int32_t direction)
{
    // Angle and cap are given as positive numbers for both directions; for an odd direction the
    // comparisons below are mirrored, so there the accumulator runs down to minus the angle.
    const bool positive = (direction & 1) == 0;
    // The turn is measured by adding up rate times step, not by comparing orientations. At 1
    // radian per second and a step of 0.0625 each call adds 0.0625, so a half turn is reported on
    // the 51st call, at 3.1875. The overshoot of up to one step's turn stays in the accumulator.
    const float rate = axisRate(ship, direction / 2);
    *accumulator += universe.step * rate;
    // Tested before any torque is added, so the call that finishes the turn adds none. The ship
    // still has its rate at that moment, and the next state has to brake it with one of the stop
    // functions if it should end.
    if (positive ? *accumulator >= angle : *accumulator <= -angle) {
        return 1;
    }
    // The cap only withholds further torque; a ship already turning faster is not slowed down
    // here. A ship turning the wrong way is below the cap and therefore gets torque, while its
    // accumulator moves away from the goal.
    if (positive ? rate < cap : rate > -cap) {
        physAddAxisTorque(ship, fraction * ship->rotStrength[direction], direction);
    }
    return 0;
}

// Returns 1 once the angle has been turned, otherwise 0, and is meant to be called once per tick.
// The caller owns the accumulator and starts it at zero. Left yaw, upward pitch and right roll
// count upwards, their opposites downwards, so an accumulator needs a reset before it is used for
// the other direction.
int32_t flightmanYawLeft(Ship* ship, float* accumulator, float angle, float cap, float fraction)
{
    return rotateBy(ship, accumulator, angle, cap, fraction, ROT_YAWLEFT);
}

int32_t flightmanYawRight(Ship* ship, float* accumulator, float angle, float cap, float fraction)
{
    return rotateBy(ship, accumulator, angle, cap, fraction, ROT_YAWRIGHT);
}

int32_t flightmanPitchUp(Ship* ship, float* accumulator, float angle, float cap, float fraction)
{
    return rotateBy(ship, accumulator, angle, cap, fraction, ROT_PITCHUP);
}

int32_t flightmanPitchDown(Ship* ship, float* accumulator, float angle, float cap, float fraction)
{
    return rotateBy(ship, accumulator, angle, cap, fraction, ROT_PITCHDOWN);
}

int32_t flightmanRollRight(Ship* ship, float* accumulator, float angle, float cap, float fraction)
{
    return rotateBy(ship, accumulator, angle, cap, fraction, ROT_ROLLRIGHT);
}

int32_t flightmanRollLeft(Ship* ship, float* accumulator, float angle, float cap, float fraction)
{
    return rotateBy(ship, accumulator, angle, cap, fraction, ROT_ROLLLEFT);
}

// Brakes the rate on the axis whose positive direction is given.
static int32_t stopAxis(Ship* ship, int32_t positive, float moment)
{
    const float rate = axisRate(ship, positive / 2);
    // Rates inside this narrow band count as stopped. Without it the brake would go on correcting
    // tiny remainders from tick to tick.
    if (rate >= StillRotLo && rate <= StillRotHi) {
        return 1;
    }
    const float dt = universe.step;
    if (rate < StillRotLo) {
        // The torque that would cancel the whole rate within one step, limited to what the ship
        // can produce. With a rate of 0.5, a moment of 10 and a step of 0.1, 50 is wanted; a
        // strength of 20 gives 20, and the braking goes on in later ticks. The limit against
        // overshoot is what lets steps call this without checking the rate.
        const float wanted = -rate * moment / dt;
        const float strength = ship->rotStrength[positive];
        physAddAxisTorque(ship, wanted < strength ? wanted : strength, positive);
    } else {
        const float wanted = rate * moment / dt;
        // The opposite direction has the next number after the positive one, and the torque for it
        // is likewise given as a positive amount.
        const float strength = ship->rotStrength[positive + 1];
        physAddAxisTorque(ship, wanted < strength ? wanted : strength, positive + 1);
    }
    return 0;
}

// Returns 1 when the yaw has stopped and 0 while braking. The manoeuvres ignore the result of the
// stop functions and call them alongside thrust or a turn on another axis. The rotation during
// braking is added to no accumulator.
int32_t flightmanStopYaw(Ship* ship)
{
    return stopAxis(ship, ROT_YAWLEFT, ship->statics->momentOfInertiaX);
}

int32_t flightmanStopPitch(Ship* ship)
{
    return stopAxis(ship, ROT_PITCHUP, ship->statics->momentOfInertiaY);
}

int32_t flightmanStopRoll(Ship* ship)
{
    return stopAxis(ship, ROT_ROLLRIGHT, ship->statics->momentOfInertiaZ);
}

// Adds forward force for the current tick, as a fraction of the ship's forward strength. A state
// that wants steady thrust has to call it again on each tick.
static void thrust(Ship* ship, float fraction)
{
    physAddAxisForce(ship, fraction * ship->thrustStrength[TRANS_FORWARD], TRANS_FORWARD);
}

// The side comes before the cap here, unlike in the public functions it forwards to, where it is
// part of the name. Nonzero means left, which is the downward-counting direction for roll.
static int32_t roll(Ship* ship, float* accumulator, float angle, int32_t left, float cap, float fraction)
{
    return left != 0 ? flightmanRollLeft(ship, accumulator, angle, cap, fraction)
                     : flightmanRollRight(ship, accumulator, angle, cap, fraction);
}

static int32_t pitch(Ship* ship, float* accumulator, float angle, int32_t down, float cap, float fraction)
{
    return down != 0 ? flightmanPitchDown(ship, accumulator, angle, cap, fraction)
                     : flightmanPitchUp(ship, accumulator, angle, cap, fraction);
}

// Nonzero means left as with roll, but for yaw left is the upward-counting direction.
static int32_t yaw(Ship* ship, float* accumulator, float angle, int32_t left, float cap, float fraction)
{
    return left != 0 ? flightmanYawLeft(ship, accumulator, angle, cap, fraction)
                     : flightmanYawRight(ship, accumulator, angle, cap, fraction);
}

// Strictly longer than the duration, measured in universe time. With a duration of 1 and a start
// at 20, the tick at exactly 21 still waits.
static bool waited(float since, float duration)
{
    return universe.time - since > duration;
}

// ---- the manoeuvres ---------------------------------------------------------------

static int32_t nothingStep(Ship*)
{
    // Over on its first execution, and as its row has no init, no block is allocated for it.
    return 1;
}

// Bit 0 picks the side of the closing roll, 1 being left. The pitch has no choice and goes down.
static void flipTurnInit(Ship* ship, int32_t argument, UnivObject*)
{
    blockNew<FlipTurnBlock>(ship)->side = argumentBits(argument) & 1;
}

static int32_t flipTurnStep(Ship* ship)
{
    auto* b = blockOf<FlipTurnBlock>(ship);
    switch (ship->flightmanState) {
    case 0:
        // No thrust is given while the ship flips, so it keeps drifting while its nose comes
        // round. The time is stamped on the tick the half turn is complete, and the pause is
        // counted from there.
        if (flightmanPitchDown(ship, &b->pitch, FLIGHTMAN_PI, FLIPTURN_MAXROTSPEEDFLIP, FLIPTURN_FLIPACCELMODIFIER)) {
            ship->flightmanState = 1;
            b->time = universe.time;
        }
        return 0;
    case 1:
        // The pitch rate left over from the flip is braked during the pause, while the ship
        // already thrusts along its new heading. The closing roll has its own accumulator, still
        // at zero, so no reset is needed between the states.
        flightmanStopPitch(ship);
        thrust(ship, FLIPTURN_AFTERFLIPTHRUSTMOD);
        if (waited(b->time, FLIPTURN_PAUSEAFTERFLIPTIME)) {
            ship->flightmanState = 2;
        }
        return 0;
    default:
        thrust(ship, FLIPTURN_ROLLTHRUSTMOD);
        return roll(ship, &b->roll, FLIGHTMAN_PI, b->side, FLIPTURN_MAXROLLSPEED, FLIPTURN_ROLLACCELMODIFIER);
    }
}

static void bankInit(Ship* ship, int32_t argument, UnivObject*)
{
    blockNew<BankBlock>(ship)->side = argumentBits(argument) & 1;
}

// A quarter roll, then a pitch up by the angle, thrusting while it pitches.
static int32_t bankStep(Ship* ship, float pitchAngle, float thrustMod, float flipMod, float pitchCap, float rollMod,
                        float rollCap)
{
    auto* b = blockOf<BankBlock>(ship);
    if (ship->flightmanState == 0) {
        if (roll(ship, &b->roll, FLIGHTMAN_PI * 0.5f, b->side, rollCap, rollMod)) {
            ship->flightmanState = 1;
        }
        return 0;
    }
    // Runs on each tick of the pitch, since the roll usually still has speed when the quarter is
    // reached. The pitch then turns the ship sideways because its up axis has been rolled over. On
    // the finishing tick the step returns before it thrusts.
    flightmanStopRoll(ship);
    if (flightmanPitchUp(ship, &b->pitch, pitchAngle, pitchCap, flipMod)) {
        return 1;
    }
    thrust(ship, thrustMod);
    return 0;
}

// The pitch covers a half turn, so the ship comes out heading roughly back the way it came. The
// soft bank differs in its quarter pitch and in its tunables.
static int32_t hardBankStep(Ship* ship)
{
    return bankStep(ship, FLIGHTMAN_PI, HARDBANK_THRUSTMOD, HARDBANK_ACCELMODIFIERFLIP, HARDBANK_MAXROTSPEEDPITCH,
                    HARDBANK_ACCELMODIFIERROLL, HARDBANK_MAXROTSPEEDROLL);
}

static int32_t softBankStep(Ship* ship)
{
    return bankStep(ship, FLIGHTMAN_PI * 0.5f, SOFTBANK_THRUSTMOD, SOFTBANK_ACCELMODIFIERFLIP,
                    SOFTBANK_MAXROTSPEEDPITCH, SOFTBANK_ACCELMODIFIERROLL, SOFTBANK_MAXROTSPEEDROLL);
}

static void immelmanInit(Ship* ship, int32_t argument, UnivObject*)
{
    const int32_t bits = argumentBits(argument);
    auto* b = blockNew<ImmelmanBlock>(ship);
    // Bit 0 is the pitch and bit 1 the roll, the reverse of the split-S. Argument 2 gives an
    // upward pitch and a left roll here, but a right roll and a downward pitch there.
    b->pitchDown = bits & 1;
    b->rollLeft = (bits >> 1) & 1;
}

static int32_t immelmanStep(Ship* ship)
{
    auto* b = blockOf<ImmelmanBlock>(ship);
    // A half pitch under thrust that reverses the heading, followed by a half roll with reduced
    // thrust. The tick that completes the pitch adds no thrust; the roll state begins on the next
    // one.
    if (ship->flightmanState == 0) {
        if (pitch(ship, &b->pitch, FLIGHTMAN_PI, b->pitchDown, IMMELMAN_MAXROTSPEEDFLIP, IMMELMAN_ACCELMODIFIERFLIP)) {
            ship->flightmanState = 1;
        } else {
            thrust(ship, IMMELMAN_THRUSTMOD);
        }
        return 0;
    }
    flightmanStopPitch(ship);
    thrust(ship, IMMELMAN_ROLLTHRUSTMOD);
    return roll(ship, &b->roll, FLIGHTMAN_PI, b->rollLeft, IMMELMAN_MAXROLLSPEED, IMMELMAN_ROLLACCELMODIFIER);
}

static void splitsInit(Ship* ship, int32_t argument, UnivObject*)
{
    const int32_t bits = argumentBits(argument);
    auto* b = blockNew<SplitsBlock>(ship);
    b->rollLeft = static_cast<uint16_t>(bits & 1);
    b->pitchDown = static_cast<uint16_t>((bits >> 1) & 1);
}

static int32_t splitsStep(Ship* ship)
{
    auto* b = blockOf<SplitsBlock>(ship);
    // The Immelman's two parts in the other order: first a half roll without thrust, then a half
    // pitch with it.
    if (ship->flightmanState == 0) {
        if (roll(ship, &b->roll, FLIGHTMAN_PI, b->rollLeft, SPLIT_S_MAXROTSPEEDROLL, SPLIT_S_ACCELMODIFIERROLL)) {
            ship->flightmanState = 1;
        }
        return 0;
    }
    flightmanStopRoll(ship);
    if (pitch(ship, &b->pitch, FLIGHTMAN_PI, b->pitchDown, SPLIT_S_MAXROTSPEEDPITCH, SPLIT_S_ACCELMODIFIERFLIP)) {
        return 1;
    }
    thrust(ship, SPLIT_S_THRUSTMOD);
    return 0;
}

static void spinRollInit(Ship* ship, int32_t argument, UnivObject*)
{
    const int32_t bits = argumentBits(argument);
    auto* b = blockNew<SpinRollBlock>(ship);
    // The step takes 0.05 off before using the cap, so 3.95 is the first value applied and 2.0 is
    // reached after 40 steps.
    b->rollCap = 4.0f;
    b->unused[0] = 0.5f;
    b->side = bits & 1;
}

static int32_t spinRollStep(Ship* ship)
{
    auto* b = blockOf<SpinRollBlock>(ship);
    // The result is ignored: the manoeuvre ends when the roll has made one full turn, however far
    // the yaw has come. Should the yaw reach its two turns earlier, it gets no more torque.
    flightmanYawLeft(ship, &b->yaw, 4.0f * FLIGHTMAN_PI, 2.0f, 0.25f);
    // Lowered by a fixed amount per call and not per second, so the decline follows the number of
    // ticks. Once the cap falls below the roll rate, no further torque is added and the roll
    // coasts on the speed it has.
    b->rollCap -= 0.05f;
    return flightmanRollRight(ship, &b->roll, 2.0f * FLIGHTMAN_PI, b->rollCap, 0.25f);
}

static void flatSpinInit(Ship* ship, int32_t argument, UnivObject*)
{
    // Taken before the draw for the angle. With a negative argument two numbers leave the stream,
    // the first for the side; swapping the lines would change the result for the same stream.
    const int32_t bits = argumentBits(argument);
    const uint32_t k = rngNext(RNG_UNIVERSE_STREAM) & 3u;
    auto* b = blockNew<FlatSpinBlock>(ship);
    // The four draws give 450, 510, 570 and 630 degrees: 540 plus 60 times -1.5, -0.5, 0.5 or 1.5.
    // They are converted because the accumulator is in radians.
    b->angle = (540.0f + 60.0f * (static_cast<float>(k) - 1.5f)) * FLIGHTMAN_DEG_TO_RAD;
    b->yawCap = 8.0f;
    b->side = bits & 1;
}

static int32_t flatSpinStep(Ship* ship)
{
    auto* b = blockOf<FlatSpinBlock>(ship);
    // From 8 the cap sinks by 0.2 per call, reaching zero after about 40. The spin therefore
    // builds up early and gets no more torque in its later part.
    b->yawCap -= 0.2f;
    return yaw(ship, &b->yaw, b->angle, b->side, b->yawCap, 0.25f);
}

static void rollInit(Ship* ship, int32_t argument, UnivObject*)
{
    blockNew<RollBlock>(ship)->side = argumentBits(argument) & 1;
}

static int32_t barrelRollStep(Ship* ship)
{
    auto* b = blockOf<RollBlock>(ship);
    return roll(ship, &b->angle, 2.0f * FLIGHTMAN_PI, b->side, BARREL_ROLL_MAXROTSPEEDROLL,
                BARREL_ROLL_ACCELMODIFIERROLL);
}

static int32_t doubleRollStep(Ship* ship)
{
    auto* b = blockOf<RollBlock>(ship);
    return roll(ship, &b->angle, 4.0f * FLIGHTMAN_PI, b->side, 2.0f, 0.25f);
}

static int32_t halfRollStep(Ship* ship)
{
    auto* b = blockOf<RollBlock>(ship);
    return roll(ship, &b->angle, FLIGHTMAN_PI, b->side, 2.0f, 0.25f);
}

// The loop and the half roll up take no side.
static void angleInit(Ship* ship, int32_t, UnivObject*)
{
    // The argument is ignored, so no number is drawn from the universe stream even when it is
    // negative.
    blockNew<RollBlock>(ship);
}

static int32_t halfRollUpStep(Ship* ship)
{
    physAddAxisForce(ship, 0.5f * ship->thrustStrength[TRANS_FORWARD], TRANS_UP);
    return flightmanRollLeft(ship, &blockOf<RollBlock>(ship)->angle, FLIGHTMAN_PI, 1.7f, 0.25f);
}

// One full pitch upwards in a single state. It leaves the pitch rate in place at the end and gives
// no thrust, so the path depends on the speed the ship brings along.
static int32_t loopStep(Ship* ship)
{
    return flightmanPitchUp(ship, &blockOf<RollBlock>(ship)->angle, 2.0f * FLIGHTMAN_PI, 1.5f, 0.25f);
}

static void whipStrafeInit(Ship* ship, int32_t, UnivObject*)
{
    blockNew<WhipStrafeBlock>(ship);
}

static int32_t whipStrafeStep(Ship* ship)
{
    auto* b = blockOf<WhipStrafeBlock>(ship);
    switch (ship->flightmanState) {
    case 0: {
        // Straight up or down along the world's z axis, whatever the ship's own orientation: an
        // odd manoeuvreSide goes down, an even one up. It is read on each tick, so a change of
        // side during the turn changes the goal.
        Vector3 heading = {0.0f, 0.0f, (ship->manoeuvreSide & 1) != 0 ? -1.0f : 1.0f};
        const auto* statics = univShipStaticsOf(ship);
        if (aitrackTurnToHeading(ship, &heading, WHIPSTRAFE_FACEDOWNUP_ACCURACY, WHIPSTRAFE_FACEDOWNUP_ACCURACY,
                                 statics->sinbank, AITRACK_NO_UPRIGHT)) {
            ship->flightmanState = 1;
            b->time = universe.time;
        }
        return 0;
    }
    case 1:
        // The time was stamped when the turn succeeded, so the run lasts WHIPTIME from then,
        // however long the turn took. The following tick finds state 2 and reports the end.
        thrust(ship, WHIPSTRAFE_WHIPTHRUSTMOD);
        if (waited(b->time, WHIPSTRAFE_WHIPTIME)) {
            ship->flightmanState = 2;
        }
        return 0;
    default:
        return 1;
    }
}

static void rollAwayInit(Ship* ship, int32_t argument, UnivObject*)
{
    blockNew<RollAwayBlock>(ship)->side = argumentBits(argument) & 1;
}

static int32_t rollAwayStep(Ship* ship)
{
    auto* b = blockOf<RollAwayBlock>(ship);
    // Pushes along the ship's own up axis in all three states. As the ship is rolled over in
    // between, the same push first carries it one way and then, upside down, the other.
    const auto lift = [ship] {
        physAddAxisForce(ship, ROLLAWAY_THRUSTMOD * ship->thrustStrength[TRANS_UP], TRANS_UP);
    };
    switch (ship->flightmanState) {
    case 0: {
        const int32_t rolled =
            roll(ship, &b->roll, FLIGHTMAN_PI, b->side, ROLLAWAY_MAXROTSPEEDROLL, ROLLAWAY_ACCELMODIFIERROLL);
        lift();
        if (rolled) {
            ship->flightmanState = 1;
            b->time = universe.time;
        }
        return 0;
    }
    case 1:
        // The half roll is braked while the push continues upside down. This braking turn is not
        // counted in b->roll.
        flightmanStopRoll(ship);
        lift();
        if (waited(b->time, ROLLAWAY_THRUSTDOWNTIME)) {
            ship->flightmanState = 2;
        }
        return 0;
    default: {
        // The angle is a full turn because the accumulator still holds the first half. Starting
        // from about 3.14 it needs another 3.14 to reach 6.28, which sets the ship upright again
        // apart from the uncounted braking turn.
        const int32_t rolled =
            roll(ship, &b->roll, 2.0f * FLIGHTMAN_PI, b->side, ROLLAWAY_MAXROTSPEEDROLL, ROLLAWAY_ACCELMODIFIERROLL);
        lift();
        return rolled;
    }
    }
}

static void splitsEvasiveInit(Ship* ship, int32_t argument, UnivObject*)
{
    blockNew<BankBlock>(ship)->side = argumentBits(argument) & 1;
}

static int32_t splitsEvasiveStep(Ship* ship)
{
    auto* b = blockOf<BankBlock>(ship);
    // Outside the switch, so forward thrust runs through all four states, including the finishing
    // tick.
    thrust(ship, SPLITSEVASIVE_THRUSTMOD);
    const auto rollTo = [ship, b](float angle) {
        return roll(ship, &b->roll, angle, b->side, SPLITSEVASIVE_MAXROTSPEEDROLL, SPLITSEVASIVE_ACCELMODIFIERROLL);
    };
    const auto pitchTo = [ship, b](float angle) {
        return flightmanPitchUp(ship, &b->pitch, angle, SPLITSEVASIVE_MAXROTSPEEDPITCH,
                                SPLITSEVASIVE_ACCELMODIFIERPITCH);
    };
    switch (ship->flightmanState) {
    case 0:
        if (rollTo(FLIGHTMAN_PI * 0.5f)) {
            ship->flightmanState = 1;
        }
        return 0;
    case 1:
        flightmanStopRoll(ship);
        if (pitchTo(FLIGHTMAN_PI * 0.5f)) {
            ship->flightmanState = 2;
        }
        return 0;
    case 2:
        flightmanStopPitch(ship);
        // Another quarter and not a half: b->roll was left at about 1.57 by state 0 and now runs
        // on to 3.14.
        if (rollTo(FLIGHTMAN_PI)) {
            ship->flightmanState = 3;
            // Pitch is cleared, unlike roll, so that the last state turns a whole half circle.
            // With the 1.57 from state 1 still in it, the ship would pitch only a further quarter.
            b->pitch = 0.0f;
        }
        return 0;
    default:
        flightmanStopRoll(ship);
        return pitchTo(FLIGHTMAN_PI);
    }
}

static void yoyoInit(Ship* ship, int32_t, UnivObject*)
{
    blockNew<YoyoBlock>(ship);
}

// A yo-yo: a quarter pitch one way, a run, a half pitch back, a run, a
// quarter pitch the first way; down first for the low yo-yo.
struct YoyoKeys {
    // One fraction per state, held as pointers to the tunables. The keys are rebuilt on each step,
    // so values loaded during a manoeuvre count from the next tick.
    const float* thrust[5];
    float accel;
    float cap;
    float firstWait;
    float secondWait;
    bool downFirst;
};

static int32_t yoyoStep(Ship* ship, const YoyoKeys& k)
{
    auto* b = blockOf<YoyoBlock>(ship);
    const int32_t state = ship->flightmanState;
    // The index is limited to 4 because the switch treats higher states as the last one, while the
    // array has five entries.
    thrust(ship, *k.thrust[state < 5 ? state : 4]);
    switch (state) {
    case 0:
        if (pitch(ship, &b->pitch, FLIGHTMAN_PI * 0.5f, k.downFirst ? 1 : 0, k.cap, k.accel)) {
            ship->flightmanState = 1;
            b->time = universe.time;
        }
        return 0;
    case 1:
        flightmanStopPitch(ship);
        if (waited(b->time, k.firstWait)) {
            ship->flightmanState = 2;
            // The next pitch goes the other way and counts with the opposite sign, hence the
            // reset. A low yo-yo leaves about -1.57 here; without clearing it, the climb to 3.14
            // would turn 4.71, three quarters instead of a half.
            b->pitch = 0.0f;
        }
        return 0;
    case 2:
        if (pitch(ship, &b->pitch, FLIGHTMAN_PI, k.downFirst ? 0 : 1, k.cap, k.accel)) {
            ship->flightmanState = 3;
            b->time = universe.time;
        }
        return 0;
    case 3:
        flightmanStopPitch(ship);
        if (waited(b->time, k.secondWait)) {
            ship->flightmanState = 4;
            // Cleared again for the closing quarter, which returns to the first direction. A
            // quarter, a half back and a quarter again add up to the original pitch, apart from
            // overshoot and the turn made while braking.
            b->pitch = 0.0f;
        }
        return 0;
    default:
        return pitch(ship, &b->pitch, FLIGHTMAN_PI * 0.5f, k.downFirst ? 1 : 0, k.cap, k.accel);
    }
}

static int32_t loYoyoStep(Ship* ship)
{
    // Down first, so the first wait is the short run downwards (0.5 by default) and the second the
    // longer one upwards (2.0). The high yo-yo swaps both the direction and the two times.
    const YoyoKeys keys = {{&LOYOYO_THRUSTMOD0, &LOYOYO_THRUSTMOD1, &LOYOYO_THRUSTMOD2, &LOYOYO_THRUSTMOD3,
                            &LOYOYO_THRUSTMOD4},
                           LOYOYO_ACCELMODIFIERPITCH,
                           LOYOYO_MAXROTSPEEDPITCH,
                           LOYOYO_GODOWN_TIME,
                           LOYOYO_GOUP_TIME,
                           true};
    return yoyoStep(ship, keys);
}

static int32_t hiYoyoStep(Ship* ship)
{
    const YoyoKeys keys = {{&HIYOYO_THRUSTMOD0, &HIYOYO_THRUSTMOD1, &HIYOYO_THRUSTMOD2, &HIYOYO_THRUSTMOD3,
                            &HIYOYO_THRUSTMOD4},
                           HIYOYO_ACCELMODIFIERPITCH,
                           HIYOYO_MAXROTSPEEDPITCH,
                           HIYOYO_GOUP_TIME,
                           HIYOYO_GODOWN_TIME,
                           false};
    return yoyoStep(ship, keys);
}

static void sideStepInit(Ship* ship, int32_t argument, UnivObject*)
{
    const int32_t bits = argumentBits(argument);
    auto* b = blockNew<SideStepBlock>(ship);
    b->rollLeft = bits & 1;
    b->yawLeft = (bits >> 1) & 1;
}

static int32_t sideStepStep(Ship* ship)
{
    auto* b = blockOf<SideStepBlock>(ship);
    switch (ship->flightmanState) {
    case 0: {
        // Roll and pitch run together. Whichever finishes first is still called on later ticks and
        // goes on reporting 1 while its accumulator stays past the angle, so the state changes on
        // a tick where both are done.
        const int32_t rolled =
            roll(ship, &b->roll, SIDESTEP_ROLLROTATE, b->rollLeft, SIDESTEP_MAXROTSPEEDROLL, SIDESTEP_ACCELMODIFIERROLL);
        if (rolled) {
            // Brakes the roll while the pitch may still be under way. From state 2 on only the
            // pitch, and later the yaw, are braked.
            flightmanStopRoll(ship);
        }
        const int32_t pitched = flightmanPitchUp(ship, &b->pitch, SIDESTEP_PITCHROTATE, SIDESTEP_MAXROTSPEEDPITCH,
                                                 SIDESTEP_ACCELMODIFIERPITCH);
        thrust(ship, SIDESTEP_THRUSTMODTURN);
        if (rolled && pitched) {
            // The states run 0, 2, 3, 4; number 1 is not used. A ship set to state 1 would land in
            // the default branch and do the closing run.
            ship->flightmanState = 2;
            b->time = universe.time;
        }
        return 0;
    }
    case 2:
        flightmanStopPitch(ship);
        thrust(ship, SIDESTEP_THRUSTMOD);
        if (waited(b->time, SIDESTEP_PAUSETIME)) {
            ship->flightmanState = 3;
        }
        return 0;
    case 3:
        // A half turn without thrust, so the ship drifts on while it swings round. The closing run
        // then starts from the time stamped here and brakes the yaw as it thrusts.
        if (yaw(ship, &b->yaw, FLIGHTMAN_PI, b->yawLeft, SIDESTEP_MAXROTSPEEDYAW, SIDESTEP_ACCELMODIFIERYAW)) {
            ship->flightmanState = 4;
            b->time = universe.time;
        }
        return 0;
    default:
        flightmanStopYaw(ship);
        thrust(ship, SIDESTEP_THRUSTMOD);
        return waited(b->time, SIDESTEP_BOOTITTIME) ? 1 : 0;
    }
}

static void slalomInit(Ship* ship, int32_t argument, UnivObject*)
{
    const int32_t bits = argumentBits(argument);
    auto* b = blockNew<SlalomBlock>(ship);
    // With the defaults this is 2 plus the two lowest bits, so 2 to 5 waypoints. Argument 1 gives
    // 3.
    int32_t count = SLALOM_BASEITERATIONS + (bits & SLALOM_RANDOMITERATIONS);
    // The block holds 15 waypoints, whatever the script asks.
    count = count < 0 ? 0 : count > SLALOM_MAX_WAYPOINTS ? SLALOM_MAX_WAYPOINTS : count;
    b->count = count;
    const Matrix3& m = ship->rotation;
    // The third column of the rotation is used as the heading and the second as the sideways axis,
    // both in world coordinates. They are read once, so the course stays fixed in space however
    // the ship turns later.
    const Vector3 h = {m.m13, m.m23, m.m33};
    const Vector3 r = {m.m12, m.m22, m.m32};
    const float l = SLALOM_RUN_LENGTH;
    // Each leg goes as far sideways as it goes ahead, 1000 each by default, which makes it about
    // 1414 long. Right then left ends 2000 straight ahead of the start, so the zigzag returns to
    // the centre line at every second point.
    const Vector3 left = {l * (h.x - r.x), l * (h.y - r.y), l * (h.z - r.z)};
    const Vector3 right = {l * (h.x + r.x), l * (h.y + r.y), l * (h.z + r.z)};
    // Bit 8 is used so that the first side does not depend on the low bits that choose the count
    // under the default mask. A small argument such as 3 therefore starts to the left.
    bool toRight = (bits & 0x100) != 0;
    Vector3 at = ship->position;
    for (int32_t i = 0; i < count; i++) {
        const Vector3& leg = toRight ? right : left;
        at = {at.x + leg.x, at.y + leg.y, at.z + leg.z};
        b->waypoints[i] = at;
        toRight = !toRight;
    }
    b->time = universe.time;
}

static int32_t slalomStep(Ship* ship)
{
    auto* b = blockOf<SlalomBlock>(ship);
    int32_t index = ship->flightmanState;
    // Covers a count of zero, where there is no waypoint to read and the manoeuvre is over on its
    // first step.
    if (index >= b->count) {
        return 1;
    }
    // A waypoint is given up after its time limit as well as when reached, so a ship that cannot
    // get there does not hang on it. The limit applies to each leg: with 5 waypoints and the
    // default 10 seconds the slalom may take about 50.
    if (!waited(b->time, SLALOM_MAXWAYPOINTTIME) &&
        aitrackWithinCubeOfPoint(ship, &b->waypoints[index], SLALOM_REACHDESTINATIONRANGE) == 0) {
        aishipNavigateToPoint(ship, &b->waypoints[index], NAV_TRACK_HEADING | NAV_RAW_VELOCITY, SLALOM_MINVELOCITY,
                              nullptr);
        return 0;
    }
    index++;
    // The state is a byte, which is enough because the count is limited to 15.
    ship->flightmanState = static_cast<uint8_t>(index);
    if (index >= b->count) {
        return 1;
    }
    b->time = universe.time;
    return 0;
}

static void sandwichInit(Ship* ship, int32_t, UnivObject* target)
{
    auto* b = blockNew<SandwichBlock>(ship);
    // Without a target the offset becomes zero and the waypoint is the ship's own position, so the
    // first step normally finds it reached and ends the manoeuvre.
    const Vector3 to = target != nullptr ? target->position : ship->position;
    const Vector3 d = {SANDWICH_PINCHER_SCALE * (to.x - ship->position.x),
                       SANDWICH_PINCHER_SCALE * (to.y - ship->position.y),
                       SANDWICH_PINCHER_SCALE * (to.z - ship->position.z)};
    // Ships with different sides swing their waypoints to opposite sides of the line to the
    // target. Side 1 takes the negative angle and other values the positive one.
    const float angle = ship->manoeuvreSide == 1 ? -SANDWICH_ANGLE : SANDWICH_ANGLE;
    Matrix3 turn;
    // The turn is about the world's z axis, so the height difference is scaled but not swung. For
    // a target 1000 away along x, the offset is 500 at first and then about 354 along x and 354 to
    // one side at 45 degrees.
    mat3RotZ(&turn, mathCos(angle), mathSin(angle));
    Vector3 swung;
    mat3TransformVec(&swung, &turn, &d);
    b->waypoint = {ship->position.x + swung.x, ship->position.y + swung.y, ship->position.z + swung.z};
    b->time = universe.time;
}

static int32_t sandwichStep(Ship* ship)
{
    auto* b = blockOf<SandwichBlock>(ship);
    // Over after the time limit or on arrival. The target is not followed: the waypoint was fixed
    // at the start from where the target was then.
    if (waited(b->time, SANDWICH_MAXTIME) ||
        aitrackWithinCubeOfPoint(ship, &b->waypoint, SANDWICH_REACHDESTINATIONRANGE) != 0) {
        return 1;
    }
    aishipNavigateToPoint(ship, &b->waypoint, NAV_TRACK_HEADING | NAV_RAW_VELOCITY, SANDWICH_MINVELOCITY, nullptr);
    return 0;
}

// ---- the table and the flight manager ------------------------------------------------

struct FlightmanOps {
    // Either pointer may be null. The init allocates the block and picks the variant; the step
    // runs once per execution, keeps its place in ship->flightmanState and returns nonzero when
    // the manoeuvre is over. Neither releases the block, which is left to flightmanEnd.
    void (*init)(Ship* ship, int32_t argument, UnivObject* target);
    int32_t (*step)(Ship* ship);
};

// Indexed by the manoeuvre's number. The weight lists map their entries to consecutive rows from a
// fixed start, so inserting or moving a row changes what existing scripts select. Empty rows keep
// their place for the same reason.
static const FlightmanOps flightmanTable[FLIGHTMAN_TABLE_ROWS] = {
    {nullptr, nullptr},                    // 0
    {nullptr, nothingStep},                // 1 nothing
    {flipTurnInit, flipTurnStep},          // 2
    {bankInit, hardBankStep},              // 3
    {immelmanInit, immelmanStep},          // 4
    {splitsInit, splitsStep},              // 5
    {spinRollInit, spinRollStep},          // 6
    {flatSpinInit, flatSpinStep},          // 7
    {nullptr, nullptr},                    // 8
    {rollInit, barrelRollStep},            // 9
    {whipStrafeInit, whipStrafeStep},      // 10
    {angleInit, loopStep},                 // 11
    {angleInit, halfRollUpStep},           // 12
    {rollInit, doubleRollStep},            // 13
    {rollInit, halfRollStep},              // 14
    {rollAwayInit, rollAwayStep},          // 15
    {bankInit, softBankStep},              // 16
    {splitsEvasiveInit, splitsEvasiveStep}, // 17
    {slalomInit, slalomStep},              // 18
    {sideStepInit, sideStepStep},          // 19
    {yoyoInit, loYoyoStep},                // 20
    {yoyoInit, hiYoyoStep},                // 21
    {nullptr, nullptr},                    // 22
    {sandwichInit, sandwichStep},          // 23
    {nullptr, nullptr},                    // 24
    {nullptr, nullptr},                    // 25
};

static const FlightmanOps* flightmanOps(int32_t number)
{
    // Numbers outside the table give null, which flightmanBegin and flightmanExecute treat like an
    // empty row.
    return number >= 0 && number < FLIGHTMAN_TABLE_ROWS ? &flightmanTable[number] : nullptr;
}

// Releases the block and marks the ship as flying no manoeuvre. It may be called on a ship without
// one, or twice, since the pointer is cleared after the release. The state is left as it is and
// gets its zero in flightmanBegin.
void flightmanEnd(Ship* ship)
{
    if (ship->flightmanData != nullptr) {
        memRelease(ship->flightmanData);
        ship->flightmanData = nullptr;
    }
    ship->flightmanFlags = 0;
    ship->flightmanCopying = 0;
    ship->flightmanNumber = 0;
}

void flightmanBegin(Ship* ship, int32_t number, int32_t argument, UnivObject* target)
{
    if (ship->flightmanNumber != 0) {
        // flightmanEnd clears the flags, but flags set before a switch from one manoeuvre to
        // another have to carry over, so they are put back. With no manoeuvre running they are not
        // touched at all.
        const int32_t flags = ship->flightmanFlags;
        flightmanEnd(ship);
        ship->flightmanFlags = flags;
    }
    // Set before the init runs, because the init functions do not set it and the steps take 0 as
    // their first state.
    ship->flightmanState = 0;
    ship->flightmanNumber = number;
    const FlightmanOps* ops = flightmanOps(number);
    if (ops != nullptr && ops->init != nullptr) {
        ops->init(ship, argument, target);
    }
    // Starting a manoeuvre also raises firing from 0 to 1, for the wingman too. Other values are
    // kept, so a ship already in another firing mode is not set back.
    if (ship->firing == 0) {
        ship->firing = 1;
    }
    if (ship->wingman != nullptr && ship->wingman->firing == 0) {
        ship->wingman->firing = 1;
    }
}

// Runs one tick of the manoeuvre and returns 1 when it is over, 0 while it goes on. On the end the
// block is already released and the number is 0, so the caller must not look at either afterwards;
// calling again without a new flightmanBegin gives the warning and another 1.
int32_t flightmanExecute(Ship* ship)
{
    if (ship->flightmanNumber == 0) {
        debugPrint("\nWarning: tried to execute NULL flightman");
        return 1;
    }
    // A number without a step (0, 8, 22, 24, 25, or none of the table) is over at once.
    const FlightmanOps* ops = flightmanOps(ship->flightmanNumber);
    if (ops == nullptr || ops->step == nullptr || ops->step(ship) != 0) {
        flightmanEnd(ship);
        return 1;
    }
    return 0;
}

// ---- picks and tests -----------------------------------------------------------------

// The list of a situation and the number of its first entry; null when unknown.
static const FlightmanList* situationList(const FlightmanProbs* probabilities, int32_t kind, int32_t* first)
{
    // Together with an unknown kind this is the case where first is left unset by this function;
    // callers start it at 0 and check for null before using it.
    if (probabilities == nullptr) {
        return nullptr;
    }
    switch (kind) {
    case FLIGHTMAN_EVASIVE_FRONT:
        *first = FLIGHTMAN_ROLLAWAY;
        return &probabilities->evasiveFront;
    case FLIGHTMAN_EVASIVE_BEHIND:
        *first = FLIGHTMAN_ROLLAWAY;
        return &probabilities->evasiveBehind;
    case FLIGHTMAN_EVASIVE_PURE:
        *first = FLIGHTMAN_ROLLAWAY;
        return &probabilities->evasivePure;
    case FLIGHTMAN_TURNAROUND:
        *first = FLIGHTMAN_NOTHING;
        return &probabilities->turnaround;
    case FLIGHTMAN_AIP:
        *first = 8;
        return &probabilities->aip;
    default:
        return nullptr;
    }
}

int32_t flightmanPick(const FlightmanProbs* probabilities, int32_t kind)
{
    int32_t first = 0;
    const FlightmanList* list = situationList(probabilities, kind, &first);
    // Returns before drawing, so an empty list does not advance the universe stream. The check
    // also keeps the modulo below from dividing by zero.
    if (list == nullptr || list->total == 0) {
        return FLIGHTMAN_NOTHING;
    }
    const uint32_t r = rngNext(RNG_UNIVERSE_STREAM) % static_cast<uint32_t>(list->total);
    for (int32_t j = 0; j < FLIGHTMAN_LIST_ENTRIES; j++) {
        // Takes the first entry whose running sum exceeds the draw. With weights 10, 20, 0 the
        // sums are 10, 30, 30: draws 0 to 9 give entry 0 and 10 to 29 entry 1, while entry 2 is
        // not reached because its sum equals the one before. Both sides are widened so that a
        // negative sum is not read as a huge unsigned number.
        if (static_cast<int64_t>(list->cumulative[j]) > static_cast<int64_t>(r)) {
            return first + j;
        }
    }
    // Only a list with negative weights gets here.
    return FLIGHTMAN_NOTHING;
}

// Answers whether one given manoeuvre comes up, with the chance of its weight over the total:
// weight 20 out of 80 succeeds for draws 0 to 19, one time in four. Separate tests draw
// separately, so several manoeuvres may pass or none.
int32_t flightmanProbTest(const FlightmanProbs* probabilities, int32_t kind, int32_t number)
{
    int32_t first = 0;
    const FlightmanList* list = situationList(probabilities, kind, &first);
    if (list == nullptr || list->total == 0) {
        return 0;
    }
    // Drawn before the entry is checked, so the stream advances by one even when the number does
    // not belong to the list.
    const uint32_t r = rngNext(RNG_UNIVERSE_STREAM) % static_cast<uint32_t>(list->total);
    const int32_t entry = number - first;
    if (entry < 0 || entry >= FLIGHTMAN_LIST_ENTRIES) {
        return 0;
    }
    return static_cast<int64_t>(r) < static_cast<int64_t>(list->probability[entry]) ? 1 : 0;
}

// ---- keyword parsers --------------------------------------------------------------------

char* flightmanTokenNext(char* text)
{
    // Skips the rest of the current token and the blanks after it. Returns the start of the next
    // token, or null at the end of the line or text; a newline counts as the end even when more
    // text follows.
    while (*text != '\0' && *text != ' ' && *text != '\t') {
        if (*text == '\n') {
            return nullptr;
        }
        text++;
    }
    while (*text == ' ' || *text == '\t') {
        text++;
    }
    return *text == '\0' || *text == '\n' ? nullptr : text;
}

void flightmanProbListParse(char* text, int32_t* probabilities, int32_t* cumulative, int32_t* total, int32_t count)
{
    // Changes the caller's text in place, so that "10,20,30" can be read as blank-separated
    // numbers.
    tweakCommasToSpaces(text);
    char* at = text;
    for (int32_t i = 0; i < count && at != nullptr; i++) {
        int value = 0;
        // Stops at the first token that is no number. Entries not reached keep the weights they
        // had, so a short list changes only its beginning.
        if (std::sscanf(at, "%d", &value) != 1) {
            break;
        }
        probabilities[i] = value;
        at = flightmanTokenNext(at);
    }
    // Sums wrap as 32-bit words: weights from a script cannot overflow them.
    uint32_t sum = 0;
    // Sums over the whole list and not just the values read, since kept entries still count. With
    // 10, 20, 30 read into a zeroed list of four, the sums are 10, 30, 60, 60 and the total is 60.
    for (int32_t i = 0; i < count; i++) {
        sum += static_cast<uint32_t>(probabilities[i]);
        cumulative[i] = static_cast<int32_t>(sum);
    }
    *total = static_cast<int32_t>(sum);
}

// Copies the next blank-free token of text into out (room for capacity
// characters and the terminator); false when there is none or it is longer.
static bool tokenTake(const char** text, char* out, size_t capacity)
{
    // Works on a copy and moves the caller's pointer only on success. A newline is not skipped as
    // a blank, so at the end of a line the token is empty and the call fails.
    const char* at = *text;
    while (*at == ' ' || *at == '\t') {
        at++;
    }
    size_t length = 0;
    while (at[length] != '\0' && at[length] != ' ' && at[length] != '\t' && at[length] != '\n') {
        length++;
    }
    if (length == 0 || length > capacity) {
        return false;
    }
    std::memcpy(out, at, length);
    out[length] = '\0';
    *text = at + length;
    return true;
}

// "<tactics> <class or Default> <weights>" into one list of the table.
static void keywordParse(char* value, void* destination, size_t size, FlightmanList FlightmanProbs::*list)
{
    char tacticsName[32];
    char className[64];
    char weights[32];
    const char* at = value;
    // The capacities are one less than the buffers, leaving room for the terminator. The size test
    // comes first because the destination is cast to the whole table later. If a token is missing
    // or too long, the line is dropped without a message and the table stays unchanged.
    if (size < sizeof(FlightmanProbTable) || !tokenTake(&at, tacticsName, 31) || !tokenTake(&at, className, 63) ||
        !tokenTake(&at, weights, 31)) {
        return;
    }
    const int tactics = typeTacticsFromName(tacticsName);
    // "Default" is matched exactly, case included, and has a column of its own. Other words are
    // looked up as class names.
    const int column = std::strcmp(className, "Default") == 0 ? FLIGHTMAN_DEFAULT_COLUMN : typeClassFromName(className);
    if (tactics < 0 || tactics > 2 || column < 0 || column >= FLIGHTMAN_PROB_COLUMNS) {
        return;
    }
    auto& table = *static_cast<FlightmanProbTable*>(destination);
    // The member pointer chooses which of the five lists is filled, which lets the five keyword
    // functions below share this parser and differ in that one argument.
    FlightmanList& entries = table[tactics][column].*list;
    // The weights were taken as a single token, so they have to be joined by commas without blanks
    // and fit in 31 characters; numbers after a blank are not seen.
    flightmanProbListParse(weights, entries.probability, entries.cumulative, &entries.total, FLIGHTMAN_LIST_ENTRIES);
}

void flightmanTurnaround(const char*, char* value, void* destination, size_t size)
{
    keywordParse(value, destination, size, &FlightmanProbs::turnaround);
}

void flightmanAIP(const char*, char* value, void* destination, size_t size)
{
    keywordParse(value, destination, size, &FlightmanProbs::aip);
}

void flightmanEvasiveBehind(const char*, char* value, void* destination, size_t size)
{
    keywordParse(value, destination, size, &FlightmanProbs::evasiveBehind);
}

void flightmanEvasiveFront(const char*, char* value, void* destination, size_t size)
{
    keywordParse(value, destination, size, &FlightmanProbs::evasiveFront);
}

void flightmanEvasivePure(const char*, char* value, void* destination, size_t size)
{
    keywordParse(value, destination, size, &FlightmanProbs::evasivePure);
}
