// Hyperspace gates of the campaign: fixed gates made from the level's points
// whose names begin with "GATE", each a HyperspaceGate derelict with a
// rectangle drawn in it and its health mirrored in a named variable of the
// gate's name; saved first in the script runtime's section.  The gates live
// from the mission's begin to the end of the game or the next level.  Main
// thread only.
#pragma once
#include <cstdint>

#include "core/vecmath.h"

struct Derelict;

// Bytes of a gate's name (the point's first 14 characters and the end) and
// of its saved record.
constexpr int32_t HYPERSPACE_GATE_NAME_BYTES = 16;
constexpr int32_t HYPERSPACE_GATE_NAME_KEPT = 14;
constexpr int32_t HYPERSPACE_GATE_RECORD_BYTES = 48;
// Most gates a saved game may hold.
constexpr int32_t HYPERSPACE_GATES_SAVED_MAX = 65536;

enum : int32_t { HYPERSPACE_GATE_STANDING = 1, HYPERSPACE_GATE_DESTROYED = 2 };

// A gate (its derelict's type is HyperspaceGate).
struct HyperspaceGateRecord {
    int32_t active;   // 1; 0 once destroyed (no longer drawn)
    Vector3 position; // the point's
    float angle;      // the point's fourth value: the gate's turn
    int32_t state;    // HYPERSPACE_GATE_STANDING or _DESTROYED
    int32_t zero;
    Derelict* derelict; // null once it died
    char name[HYPERSPACE_GATE_NAME_BYTES]; // also the name of its variable
};

// Lets the ships' hyperspace windows be drawn (1 at program start); saved with
// the gates.
extern int32_t hyperspaceWindowsDrawn;

// "SinglePlayer.script": the distance in front of a gate at which a team
// going to it lines up (800).
extern float HYPERSPACEGATE_WAYPOINTDIST;

// Creates the gates of the first pointCount level points whose names are
// gate names, in point order, each with its derelict and its variable set
// to the derelict's health (the gates of before are freed first).
void hyperspaceGatesCreate(int32_t pointCount);
// Frees the gate list (the derelicts stay in the universe).
void hyperspaceGatesFree();
int32_t hyperspaceGateCount();
const HyperspaceGateRecord* hyperspaceGateAt(int32_t index); // null outside the list

// 1 when the label's first four characters are "gate" in any case.
int32_t hyperspaceIsGateName(const char* label);
// Every gate standing exactly at the point (x, y, z) is marked destroyed.
void hyperspaceGateDestroyAt(const float* point);
// The derelict of the first gate standing exactly at the point (x, y, z);
// null when there is none or its derelict died.
Derelict* hyperspaceGateShipAt(const float* point);

// The derelict took damage: its gate's variable becomes its health.
void hyperspaceGateDamaged(Derelict* gate);
// The derelict died: its gate's variable becomes -1 and the gate forgets it.
void hyperspaceGateShipDied(Derelict* gate);

// At the end of the scene: the rectangle of every active gate whose
// derelict is drawn, in the derelict's frame.
void hyperspaceGatesRender();

// Saved form: the drawn flag, the byte size of the gate block (48 bytes a
// gate, the derelict as its object index) and the block when not empty.
// The reader refuses a size that is no whole number of gates or above the
// most, a name without its end, an index that is no derelict, and a state
// or active word out of range.
void hyperspaceGatesSave();
bool hyperspaceGatesLoad();
