// The tutorial's pointers: up to sixteen named, pulsing lines from the text
// box to a screen point, a ship, a group of ships, a ship's health bar or
// hot-key number, a screen rectangle or a level volume.  Drawn once a frame
// from the text box (or from subtitle region 1 when there is no box).  Main
// thread only.
#pragma once
#include <cstdint>

#include "script/tut.h"

struct LevelVolume;
struct SelectionBuffer;
struct Ship;

constexpr int32_t TUT_POINTERS = 16;
constexpr int32_t TUT_POINTER_NAME_BYTES = 60;
enum : int32_t {
    TUT_POINTER_FREE = 0,
    TUT_POINTER_SCREEN = 1,
    TUT_POINTER_SHIP = 2,
    TUT_POINTER_SHIPS = 3,
    TUT_POINTER_HEALTH_BAR = 4,
    TUT_POINTER_HOTKEY = 5,
    TUT_POINTER_RECT = 6,
    TUT_POINTER_VOLUME = 7,
};

struct TutorialPointer {
    char name[TUT_POINTER_NAME_BYTES]; // kept when the slot is freed
    int32_t kind;
    int32_t x, y; // screen point
    Ship* ship;
    int32_t x0, y0, x1, y1; // rectangle
    const LevelVolume* volume;
    const SelectionBuffer* ships;
};
extern TutorialPointer tutPointers[TUT_POINTERS];

// The pointed ship (script/tut.h) and its rectangles forgotten.
void tutPointedShipForget();

// The pulse of the pointers' brightness and its step.
extern int32_t tutPulse;
extern int32_t tutPulseStep;
void tutPulseAdvance();

// The named slot, else the highest free one, emptied and given the kind;
// null when all are in use under other names.
TutorialPointer* tutPointerNew(const char* name, int32_t kind);
// Screen points: as given; x from the right edge; from the bottom-right
// corner; x placed as the front end's layout and y from the bottom; both
// placed as the front end's layout.
TutorialPointer* tutPointScreen(const char* name, int32_t x, int32_t y);
TutorialPointer* tutPointScreenRight(const char* name, int32_t x, int32_t y);
TutorialPointer* tutPointScreenBottomRight(const char* name, int32_t x, int32_t y);
TutorialPointer* tutPointTaskbar(const char* name, int32_t x, int32_t y);
TutorialPointer* tutPointFrontEnd(const char* name, int32_t x, int32_t y);
TutorialPointer* tutPointShip(const char* name, Ship* ship);
TutorialPointer* tutPointShips(const char* name, const SelectionBuffer* ships);
TutorialPointer* tutPointHealthBar(const char* name, Ship* ship);
TutorialPointer* tutPointHotkeyNumber(const char* name, Ship* ship);
// Round the front-end region carrying that atom name; null when none does.
TutorialPointer* tutPointRegion(const char* name, const char* atomName);
TutorialPointer* tutPointRect(const char* name, int32_t x0, int32_t y0, int32_t x1, int32_t y1);
// Nothing without a volume.
void tutPointVolume(const char* name, const LevelVolume* volume);

void tutRemovePointerByName(const char* name);
void tutRemoveAllPointers();

// Draws every pointer from the rectangle's centre, then advances the pulse.
void tutPointersDraw(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
// Set when the pointers were drawn in this frame; the render task clears it.
extern int32_t tutPointersDrawn;

// A pointer line from (sx, sy) towards (ex, ey) begins where it leaves the
// text box's outline: the start moves to the crossings of the outline's
// top, bottom, left and right edges in turn.
void tutPointerLineClip(int32_t* sx, int32_t* sy, int32_t ex, int32_t ey);
