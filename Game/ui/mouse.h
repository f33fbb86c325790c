// Mouse: the pointer polled into client pixels once per region pass, kept in
// a clip rectangle while a slider or drag button is held, the system cursor
// hidden over the window and the game's own cursor drawn every frame.  In the
// game view the cursor mode follows the modifier keys, the selection and the
// object under the mouse; the hint line names the hovered object; a left
// press in docking, support and special modes is remembered for a second
// click, and a double click on a ship switches its special operation.  Mode
// names double as tutorial events.  Main thread only.
#pragma once
#include <cstdint>

#include "render/prim.h"

struct Ship;
struct UnivObject;
struct SelectionList;
struct LifHeader;

// The cursor modes.
enum MouseCursorMode : int32_t {
    MOUSE_NORMAL = 0,
    MOUSE_ROTATE_CAMERA = 1,
    MOUSE_ZOOM_CAMERA = 2,
    MOUSE_ADD_SHIPS = 3,
    MOUSE_FOCUS_NO_SELECT = 4,
    MOUSE_MOVEMENT = 5,
    MOUSE_BAND_BOX_ATTACK = 6,
    MOUSE_FORCE_ATTACK = 7,
    MOUSE_GUARD = 8,
    MOUSE_SPECIAL_ATTACK = 9,
    MOUSE_SPECIAL_OP_ACTIVATE = 10,
    MOUSE_SPECIAL_OP_DEACTIVATE = 11,
    MOUSE_GUI = 12,
    MOUSE_RESOURCE = 13,
    MOUSE_DERELICT = 14,
    MOUSE_DOCKING = 15,
    MOUSE_SMALL_DOCKING = 16,
    MOUSE_RESEARCH = 17,
    MOUSE_SENSORS = 18,
    MOUSE_BUILD = 19,
    MOUSE_SALVAGE = 20,
    MOUSE_SUPPORT = 21,
    MOUSE_TRADERS = 22,
    MOUSE_ENEMY_SHIP = 23,
    MOUSE_ALLIED_SHIP = 24,
    MOUSE_MODE_COUNT = 25,
};
// Suggested mode "none", and the suggestion for a ship of the selection's
// own player, which has no cursor of its own.
constexpr int32_t MOUSE_SUGGEST_NONE = -3;
constexpr int32_t MOUSE_SUGGEST_OWN_SHIP = 25;

// Hover kinds beside a ship type of the player's.
constexpr int32_t MOUSE_HOVER_DERELICT = -5;
constexpr int32_t MOUSE_HOVER_ALLIED = -4;
constexpr int32_t MOUSE_HOVER_NOTHING = -3;
constexpr int32_t MOUSE_HOVER_RESOURCE = -2;
constexpr int32_t MOUSE_HOVER_ENEMY = -1;
constexpr int32_t MOUSE_HOVER_TRADER_CITY = 48;

// Marker bits of the object head: a resource with any of these bits of its
// special word is a target (the enemy cursor); an enemy ship with none of
// these bits of its seen bits is not identified (its hint names no type).
constexpr uint16_t MOUSE_RESOURCE_TARGET_BITS = 0x10 | 0x400;
constexpr uint8_t MOUSE_ENEMY_IDENTIFIED_BITS = 0x3;

// Mode flags.
enum : uint32_t {
    MOUSE_MOVE_MODE = 0x1,
    MOUSE_DOCK_PENDING = 0x10,
    MOUSE_HOVERED = 0x40,
};

// Cursor pictures: slots, their folder, and the most pixels one may hold.
constexpr int MOUSE_CURSOR_SLOTS = 18;
constexpr int32_t MOUSE_CURSOR_PIXELS_MAX = 1024;
#define MOUSE_CURSOR_FOLDER "CursorBitmaps//"

// Nonzero while the mouse module ignores the buttons (movies, credits); the
// window procedure then passes mouse messages on unhandled, and the cursor is
// neither polled nor drawn.
extern int32_t mouseInputDisabled;
// The cursor position in client pixels.
extern int32_t mouseCursorX;
extern int32_t mouseCursorY;
// A word kept for input demos: recorded with each input pass and restored by playback.
extern uint16_t mouseDemoWord;
extern int32_t mouseCurrentMode;
extern uint32_t mouseModeFlags;
extern int32_t mouseCursorVisible;
// The system's double-click time in seconds.
extern float mouseDoubleClickTime;

// Hover information: written each frame by the picking of the game view and
// reset after the cursor is drawn.
extern int32_t mouseHoverKind;
extern int32_t mouseHoverShipType;
extern UnivObject* mouseHoverObject;
extern float mouseHoverDistance;
// What the game view's picking (selHoverTrack) also records of a hovered
// ship: its per-player seen bits, the universe time from which its hint may
// show, and its owner's index (-1 none).
extern uint8_t mouseHoverSeenBits;
extern float mouseHoverTextTime;
extern int32_t mouseHoverPlayerIndex;
// Back to nothing hovered (kind -3, ship type -1, no object, distance 1e21,
// flag 0x40 clear).
void mouseHoverReset();
extern UnivObject* mouseLastHoverObject;
extern float mouseLastHoverTime;
extern int32_t mouseLastHoverX, mouseLastHoverY;

// Context of the frame: bits (below), counts and the suggested mode.
extern uint32_t mouseContextFlags;
extern int32_t mouseSelectedCount;
extern int32_t mouseSelectedCollectors;
extern int32_t mouseContextCursor;
enum : uint32_t {
    MOUSE_CONTEXT_SWITCHABLE = 0x1,
    MOUSE_CONTEXT_SWITCHED_ON = 0x2,
    MOUSE_CONTEXT_DOCKS_BIG = 0x4,
    MOUSE_CONTEXT_DOCKS_SMALL = 0x8,
    MOUSE_CONTEXT_HOVER_GUI = 0x10,
    MOUSE_CONTEXT_NONCOMBAT = 0x20,
    MOUSE_CONTEXT_HOVER_SUPPORT = 0x40,
    MOUSE_CONTEXT_SINGLE_CLICK = 0x80,
    MOUSE_CONTEXT_PICKING = 0x1000,
    MOUSE_CONTEXT_HOVER_BUILDER = 0x2000,
    MOUSE_CONTEXT_HOVER_SENSORS = 0x4000,
    MOUSE_CONTEXT_HOVER_RESEARCH = 0x8000,
    MOUSE_CONTEXT_SPECIAL_ATTACKER = 0x10000,
    MOUSE_CONTEXT_CARRIER = 0x20000,
    MOUSE_CONTEXT_SUPPORTER = 0x40000,
    MOUSE_CONTEXT_ALL_SALVAGERS = 0x80000,
    MOUSE_CONTEXT_SALVAGER = 0x100000,
};

// The click remembered for a second click, and when it lapses (game time; 0 none).
extern SelectionList* const mousePendingSelection;
extern float mousePendingDeadline;

// Loads the 18 pictures (each turned upside down once; one of more than
// MOUSE_CURSOR_PIXELS_MAX pixels is a fatal error, a missing one draws the
// fallback arrow), reads the cursor position and the double-click time,
// registers the hint font; 0.
int mouseInit();
// Frees the textures and pictures.
void mouseExit();
// Deletes the cursor textures (renderer change, shutdown); made again on use.
void mouseCursorTexturesFree();

// Reads the system cursor into client pixels, clamped into the clip
// rectangle, and hides the system cursor while it lies over the window.
void mousePositionPoll();
// Moves the cursor (clamped to the client area) and the system cursor there.
void mouseCursorMoveTo(int32_t x, int32_t y);
// While set, the cursor is kept inside x0..x1 - 1, y0..y1 - 1; null releases it.
void mouseClipRectSet(const PrimRect* rect);
void mouseCursorOn();
void mouseCursorOff();
// The cursor is switched on after n + 1 drawn frames.
void mouseCursorOnDelay(int16_t n);
void mouseInputDisable();
void mouseInputEnable();
// Stores the mode, posting its name to the tutorial when it changes there.
void mouseCursorModeSet(int32_t mode);
void mouseModeFlagsSet(uint32_t bits);
void mouseModeFlagsClear(uint32_t bits);
// The tutorial event name of a mode.
const char* mouseCursorModeName(int32_t mode);

// Per frame, from the render task: the context, the mode, the save-under
// (dirty-only redraw), the cursor.
void mouseContextAnalyse();
void mouseCursorModeChoose();
void mouseCursorDraw();
// The save-under, while the front end redraws only its dirty regions: the
// cursor stays in the frame buffer from frame to frame, and the pixels under
// it are read back and put back only when it changes.  Before the frame's
// draws, the restore puts them back when the cursor moved or a region queued
// for this frame meets them; after the draws, the save keeps a cursor of the
// same mode at the same place (its draw is then skipped), else puts the old
// pixels back and reads those under the new cursor.  A frame that clears the
// buffer forgets the cursor in it.
void mouseCursorUnderRestore();
void mouseCursorUnderSave();
void mouseCursorUnderForget();
// The picture of a mode, or null (none, or drawn as the fallback arrow).
const LifHeader* mouseCursorImage(int32_t mode);
// Turns a picture upside down: the cursor files keep their rows from the
// top, the cursor draws them from the bottom up.
void mouseImageFlip(LifHeader* image);
// The arrow drawn for modes without a picture of their own, or when a
// picture is missing: its tip at (x, y).
void mouseVectorArrowDraw(int32_t x, int32_t y);
// The hint line naming the hovered object (from the game view's drawing).
void mouseHintTextDraw();

// The window procedure's hook on every left press.
void mouseLeftDownRecord();
// A left double click over a ship in the game view: 1 when it gave an order.
int32_t mouseDoubleClickHandle();
// Forgets a ship that leaves the game (pending click, hovered objects).
void mouseShipRemoved(Ship* ship);
