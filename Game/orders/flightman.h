// Flight manoeuvres: the aerobatics strike craft fly when they break off,
// turn round for another pass, evade a threat or close in on a target from
// two sides.  The attack steps and the fighter behaviours decide when one is
// flown: they begin it and then execute it once per universe tick until it
// reports that it is over.  While it runs the manoeuvre alone steers the
// ship, through torques and forces and, for the ones that fly to points, the
// flight to a point; it keeps its phase in the ship (flightmanState) and its
// own fields in a self-sized state block (flightmanData, its first s32 its
// size in bytes).  A manoeuvre never reads the ship's order.
//
// Manoeuvres are picked by weight from per-ship-type probability lists
// (FlightmanProbs, filled by the five keyword lines of the strike-craft
// statics).  Main thread only, inside universe ticks; every random number is
// drawn from stream 10 where the manoeuvre says: one for a negative argument,
// one more for the flat spin, one per pick or test of a non-empty list.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/tweak.h"

struct Ship;
struct UnivObject;

// Manoeuvre numbers (Ship::flightmanNumber); 0 is none.  Numbers 0, 8, 22,
// 24 and 25 have no operations: begun, they finish at their first step.
enum : int32_t {
    FLIGHTMAN_NOTHING = 1,
    FLIGHTMAN_FLIPTURN = 2,
    FLIGHTMAN_HARDBANK = 3,
    FLIGHTMAN_IMMELMAN = 4,
    FLIGHTMAN_SPLITS = 5,
    FLIGHTMAN_SPINROLL = 6,
    FLIGHTMAN_FLATSPIN = 7,
    FLIGHTMAN_BARRELROLL = 9,
    FLIGHTMAN_WHIPSTRAFE = 10,
    FLIGHTMAN_LOOP = 11,
    FLIGHTMAN_HALFROLLUP = 12,
    FLIGHTMAN_DOUBLEROLL = 13,
    FLIGHTMAN_HALFROLL = 14,
    FLIGHTMAN_ROLLAWAY = 15,
    FLIGHTMAN_SOFTBANK = 16,
    FLIGHTMAN_SPLITSEVASIVE = 17,
    FLIGHTMAN_SLALOM = 18,
    FLIGHTMAN_SIDESTEP = 19,
    FLIGHTMAN_LOYOYO = 20,
    FLIGHTMAN_HIYOYO = 21,
    FLIGHTMAN_SANDWICH = 23,
};
constexpr int32_t FLIGHTMAN_TABLE_ROWS = 26;

// Situations of a pick: the list of a probability record it draws from.
enum : int32_t {
    FLIGHTMAN_EVASIVE_FRONT = 1,
    FLIGHTMAN_EVASIVE_BEHIND = 2,
    FLIGHTMAN_EVASIVE_PURE = 3,
    FLIGHTMAN_TURNAROUND = 4,
    FLIGHTMAN_AIP = 5,
};

// One list: seven weights (relative chances), their running sums and the
// total.  Entry j stands for manoeuvre 1 + j (turnaround), 8 + j (AIP) or
// 15 + j (the evasive lists).
constexpr int32_t FLIGHTMAN_LIST_ENTRIES = 7;
struct FlightmanList {
    int32_t probability[FLIGHTMAN_LIST_ENTRIES];
    int32_t cumulative[FLIGHTMAN_LIST_ENTRIES];
    int32_t total;
};
// The five lists of one tactics against one target class, in keyword order.
struct FlightmanProbs {
    FlightmanList turnaround;
    FlightmanList aip;
    FlightmanList evasiveBehind;
    FlightmanList evasiveFront;
    FlightmanList evasivePure;
};
static_assert(sizeof(FlightmanProbs) == 5 * 15 * 4, "five lists of fifteen words");
// The records of a strike-craft type: [tactics][target class 0-8, or 9 for
// "Default"].
constexpr int32_t FLIGHTMAN_PROB_COLUMNS = 10;
constexpr int32_t FLIGHTMAN_DEFAULT_COLUMN = 9;
using FlightmanProbTable = FlightmanProbs[3][FLIGHTMAN_PROB_COLUMNS];

// Tunables read by the attack steps (chances are out of 256).
extern int32_t FLIGHTMAN_TOKEN_EVASIVEPURE_CHECKRATE;
extern int32_t FLIGHTMAN_TOKEN_EVASIVEPURE_CHECKFRAME;
extern int32_t FLIGHTMAN_TOKEN_EVASIVEPURE_PROB;
extern int32_t FLIGHTMAN_EVASIVEPURE_PROB[3];
extern int32_t FLIGHTMAN_SPLIT_PROB[3];
extern int32_t FLIGHTMAN_SANDWICH_PROB[3];
extern uint16_t FLIGHTMAN_NUM_EVASIVEPURE_MANEUVERS[3];
// The whip strafe's approach and fly-by, which the fighter attack flies:
// the share of the bullet range to pass at, the squared slope limit, the
// overshoot, the least speed and the arrival range.
extern float WHIPSTRAFE_BULLETRANGEOPTIMUM;
extern float WHIPSTRAFE_MAXANGCOMPAREFACTOR;
extern float WHIPSTRAFE_FLYBYOVERSHOOT;
extern float WHIPSTRAFE_MINVELOCITY;
extern float WHIPSTRAFE_REACHDESTINATIONRANGE;
// The keys of "Flightman.script".
extern const TweakEntry flightmanTweakTable[];

// Starts the manoeuvre on the ship, ending a running one first (the flags
// word is kept, the copying word lost); argument is the side word (a
// negative one is replaced by a stream-10 draw), target the object of a
// sandwich.  Marks the ship and its wingman as firing.
void flightmanBegin(Ship* ship, int32_t number, int32_t argument, UnivObject* target = nullptr);
// One step of the running manoeuvre; 1 when it is over (or none ran: then a
// warning goes to the developer output), else 0.
int32_t flightmanExecute(Ship* ship);
// Ends the running manoeuvre at once: its block is freed, the number and
// both flag words cleared.
void flightmanEnd(Ship* ship);
// A weighted random manoeuvre of the situation's list; FLIGHTMAN_NOTHING
// without a draw for an unknown situation, a missing record or a list whose
// total is 0.
int32_t flightmanPick(const FlightmanProbs* probabilities, int32_t kind);
// 1 with the chance weight / total of the manoeuvre in the situation's list;
// 0 without a draw for an unknown situation or an empty list.
int32_t flightmanProbTest(const FlightmanProbs* probabilities, int32_t kind, int32_t number);

// Keyword parsers of the strike-craft statics: "<tactics> <class or Default>
// <w1,w2,...,w7>" into the [3][10] table at destination.  A line with an
// unknown name or a text too long is ignored.
void flightmanTurnaround(const char* directory, char* value, void* destination, size_t size);
void flightmanAIP(const char* directory, char* value, void* destination, size_t size);
void flightmanEvasiveBehind(const char* directory, char* value, void* destination, size_t size);
void flightmanEvasiveFront(const char* directory, char* value, void* destination, size_t size);
void flightmanEvasivePure(const char* directory, char* value, void* destination, size_t size);
// Reads up to count weights of a comma list (commas and question marks become
// blanks and zeros), keeps those not given, and recomputes the sums.
void flightmanProbListParse(char* text, int32_t* probabilities, int32_t* cumulative, int32_t* total, int32_t count);
// The start of the next blank-separated token, or null at a line feed or the
// end of the text.
char* flightmanTokenNext(char* text);

// The rotation helpers every rotating step is built from: accumulate the
// turned angle from the rate on the axis, then torque towards the rate cap
// until the angle is reached (1).  Yaw, pitch and roll as in physics (yaw
// left, pitch up and roll right positive).
int32_t flightmanYawLeft(Ship* ship, float* accumulator, float angle, float cap, float fraction);
int32_t flightmanYawRight(Ship* ship, float* accumulator, float angle, float cap, float fraction);
int32_t flightmanPitchUp(Ship* ship, float* accumulator, float angle, float cap, float fraction);
int32_t flightmanPitchDown(Ship* ship, float* accumulator, float angle, float cap, float fraction);
int32_t flightmanRollRight(Ship* ship, float* accumulator, float angle, float cap, float fraction);
int32_t flightmanRollLeft(Ship* ship, float* accumulator, float angle, float cap, float fraction);
// Brakes the rotation on one axis; 1 once its rate lies within the still band.
int32_t flightmanStopYaw(Ship* ship);
int32_t flightmanStopPitch(Ship* ship);
int32_t flightmanStopRoll(Ship* ship);
