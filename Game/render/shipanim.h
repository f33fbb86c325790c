// Ship mesh animations: the per-ship state machine that turns requests (open
// the guns, the dock doors, the mothership's doors, the special-case group)
// into the type's animations and their sounds, queues a request that comes
// while the opposite transition runs, and holds a closed group at the first
// frame of its opening animation.
#pragma once
#include <cstdint>

struct Matrix3;
struct SelectionList;
struct Ship;
struct ShipStatics;
struct Vector3;

// The words of a ship's animation state (Ship::animState).
enum : int32_t {
    SHIPANIM_FLAGS,       // SHIPANIM_RUNNING, SHIPANIM_START_PENDING
    SHIPANIM_GUN_STATE,   // 0 not set, then SHIPANIM_GUNS_*
    SHIPANIM_DOCK_STATE,  // 0 not set, then SHIPANIM_DOCK_*
    SHIPANIM_DOOR_STATE,  // SHIPANIM_DOOR_*, closed at creation
    SHIPANIM_SPECIAL_STATE, // 0 not set, then SHIPANIM_SPECIAL_*
    SHIPANIM_TO_START,    // the animation a pending start starts
    SHIPANIM_TRANSITION,  // SHIPANIM_T_*: the transition running
    SHIPANIM_QUEUED,      // SHIPANIM_T_*: the transition requested after it
    SHIPANIM_SOUND,       // the sound event of the pending start
    SHIPANIM_WORDS
};
constexpr uint32_t SHIPANIM_RUNNING = 0x1;
constexpr uint32_t SHIPANIM_START_PENDING = 0x2;

// The states of the four groups: open, closed, opening, closing.
enum : int32_t { SHIPANIM_GUNS_OPEN = 1, SHIPANIM_GUNS_CLOSED = 2, SHIPANIM_GUNS_OPENING = 3, SHIPANIM_GUNS_CLOSING = 4 };
enum : int32_t { SHIPANIM_DOCK_OPEN = 5, SHIPANIM_DOCK_CLOSED = 6, SHIPANIM_DOCK_OPENING = 7, SHIPANIM_DOCK_CLOSING = 8 };
constexpr uint32_t SHIPANIM_DOOR_OPEN = 9;
constexpr uint32_t SHIPANIM_DOOR_CLOSED = 10;
constexpr uint32_t SHIPANIM_DOOR_OPENING = 11;
constexpr uint32_t SHIPANIM_DOOR_CLOSING = 12;
enum : int32_t {
    SHIPANIM_SPECIAL_OPEN = 13,
    SHIPANIM_SPECIAL_CLOSED = 14,
    SHIPANIM_SPECIAL_OPENING = 15,
    SHIPANIM_SPECIAL_CLOSING = 16
};
// Transitions: 0 none, then open and close of guns, dock doors, mothership
// doors and the special-case group.
enum : int32_t {
    SHIPANIM_T_NONE,
    SHIPANIM_T_GUNS_OPEN,
    SHIPANIM_T_GUNS_CLOSE,
    SHIPANIM_T_DOCK_OPEN,
    SHIPANIM_T_DOCK_CLOSE,
    SHIPANIM_T_DOOR_OPEN,
    SHIPANIM_T_DOOR_CLOSE,
    SHIPANIM_T_SPECIAL_OPEN,
    SHIPANIM_T_SPECIAL_CLOSE
};
// Sound events of the transitions.
constexpr uint32_t SHIPANIM_SOUND_OPEN = 0x406;
constexpr uint32_t SHIPANIM_SOUND_CLOSE = 0x407;
constexpr uint32_t SHIPANIM_SOUND_OPEN_DAMAGED = 0x408;
constexpr uint32_t SHIPANIM_SOUND_CLOSE_DAMAGED = 0x409;
constexpr uint32_t SHIPANIM_SOUND_DOOR_SHUT = 0x80c;

// The new ship's animation state: nothing running, the mothership doors
// closed.
void shipAnimStateInit(Ship* ship);
// The start-up animation of a ship created in mode 0 or 1.
void shipAnimStartCreate0(Ship* ship);
void shipAnimStartCreate1(Ship* ship);

// One universe tick of a ship with an animation block: a pending start, or
// the running animation's advance and the end of its transition.
void shipAnimUpdate(Ship* ship);

// Whether the type's animations include gun openings.
bool shipAnimHasGunOpening(const ShipStatics* statics);
// The ship's gun animation state (SHIPANIM_GUNS_*, 0 not set).
int32_t shipAnimGunState(const Ship* ship);
// The state word of the mothership doors (SHIPANIM_DOOR_*).
int32_t shipAnimDoorState(const Ship* ship);
// The mothership doors back to their closed start at once: a running
// animation stops (unpaused first, as before any start), its time goes back
// to 0 and nothing stays queued.
void shipAnimDoorRestClosed(Ship* mothership);

// Requests; a ship without an animation block or lists ignores them.  An
// open during closing is queued, an open during opening does nothing (and
// the same for the closes).
void shipAnimGunsOpen(Ship* ship);
void shipAnimGunsClose(Ship* ship);
void shipAnimDockOpen(Ship* ship);
void shipAnimDockClose(Ship* ship);
void shipAnimMothershipOpen(Ship* mothership);
void shipAnimMothershipClose(Ship* mothership);
void shipAnimSpecialOpen(Ship* host);
void shipAnimSpecialClose(Ship* host);
// The requests for every ship of a list.
void shipAnimGunsOpenAll(const SelectionList* ships);
void shipAnimGunsCloseAll(const SelectionList* ships);
void shipAnimDockOpenAll(const SelectionList* ships);
void shipAnimDockCloseAll(const SelectionList* ships);

// The world rotation and position of the ship's "Hangardoor" node: 1, or 0
// with nothing written when the mesh or the animation file has none.
int32_t shipAnimHangarDoorSet(Ship* ship, Matrix3* rotation, Vector3* position);
