// The game view: one full-screen region at the root of the region tree, the
// parent of every screen opened during a game.  Its process function turns
// every mouse event on the view and every key of its key catchers into the
// player's grammar: clicks, band boxes, camera drags, right clicks, move
// confirmations and key commands (mr.cpp, mrclick.cpp, mrkeys.cpp); its draw
// function draws the scene and what lies over it.  Main thread only.
#pragma once
#include <cstdint>

#include "core/vecmath.h"

struct Region;
struct Ship;
struct UnivObject;
struct SelRect;
struct FibAtom;

// The game view's region; it exists from start-up to shutdown.
extern Region* mrGameRegion;
// Its event filter: the buttons, their holds and releases, the wheel and the
// double clicks.
constexpr uint32_t MR_GAME_REGION_FILTER = 0x02836F6C;
// The filter while key input is suspended: mouse events only.
constexpr uint32_t MR_SUSPENDED_FILTER = 0x7FFFF;
// Key catchers of the game view, one per key.
constexpr int32_t MR_KEY_CATCHERS = 90;

// Nonzero while key input is suspended for a modal screen or lock.
extern int32_t mrKeyInputSuspended;
// Nonzero while the game view is shown (not while a full-screen manager is).
extern int32_t mrSceneShown;
// Set while an in-game screen (the escape menu, the objectives) covers the
// game view: the renderer draws the plug image.
extern int32_t igScreenCovering;

// The hold handlers of the left and right buttons, called on every hold event
// of their button: mrIdleHold while nothing is under way, else the band box
// (left) or the camera drag (right).  Other modules test them to learn whether
// a gesture is in progress.
using MrHoldHandler = void (*)();
extern MrHoldHandler mrLeftHoldHandler;
extern MrHoldHandler mrRightHoldHandler;
void mrIdleHold();
void mrBandBoxUpdate();
void mrCameraDrag();

// Where the current band box or camera drag began, the band rectangle (all
// zero while none is shown) and the summed steps of the current camera drag.
extern int32_t mrPressX, mrPressY;
extern SelRect mrBandRect;
extern int32_t mrCameraDragDistance;
// The tactical display's flag.
extern int32_t mrTacticalDisplay;
// The translated code of the last key command and the universe time of its
// handling.
extern int32_t mrLastKey;
extern float mrLastKeyTime;
// Set by a special band box that found targets; cleared when the special key
// goes down.
extern int32_t mrSpecialKeyUsed;

// Start-up and shutdown: the region, its key catchers and the fonts.
void mrInit();
void mrExit();
// The process function of the region and of its key catchers (id: the key).
uint32_t mrGameRegionProcess(Region* region, uintptr_t id, uint32_t event, uint32_t data);
// The draw function: the scene and what lies over it.
void mrGameRegionDraw(Region* region);
// The camera of the frame drawn.
struct Camera;
extern Camera* mrViewCamera;
// The network message list: drawn newest first, the expired ones dropped.
void mrNetMessagesDraw();
// The dropped-player notices of a network game: their number, forgotten all
// together 15 s after the last drop; and their lines in the banner font,
// centred on the screen, the player's name and whether it quit or dropped.
int32_t mrDroppedNoticesCount();
void mrDroppedNoticesDraw(int32_t notices);
// The hyperspace flash's colour at a progress, in its opaque or blended form.
uint32_t mrFlashColour(float progress, bool opaque);

// The move-to marks (per program, shared by every mark of a frame): the
// pulse's phase along its line (0 to 1), the universe time of its last
// advance and whether the last line drawn restarted it; the sweep's offset
// down its sphere, the pause left before the next sweep and its last time.
struct MrPulseState {
    float phase;
    float lastTime;
    int32_t restarted;
};
struct MrSweepState {
    float offset;
    float pauseLeft;
    float lastTime;
};
extern MrPulseState mrPulse;
extern MrSweepState mrSweep;
// The marks of a ship with a destination (none for corvettes and fighters):
// the pulsing line and the destination's circle (not for a formation's
// followers), the ship's circle, flashing with its formation's pulse.
void mrMoveToMarksDraw(Ship* ship);
void mrMoveLineDraw(Ship* ship, uint32_t lineColour, uint32_t pulseColour);
// The line from a to b with the pulse of the given size on it; 1 when the
// pulse is at the line's end.
int32_t mrPulseLineDraw(const Vector3* a, const Vector3* b, float size, uint32_t lineColour, uint32_t pulseColour);
void mrMoveEndCircleDraw(Ship* ship, int32_t flash, uint32_t lineColour, uint32_t pulseColour);
void mrShipCircleDraw(Ship* ship, uint32_t lineColour, uint32_t pulseColour);
// Three great circles of the sphere round the object; a horizontal circle
// sweeping down through it, 7500 units a second, pausing 0.5 s between sweeps.
void mrSphereDraw(const UnivObject* object, float radius, uint32_t colour);
// The selection is one probe that has not been sent out yet.
bool mrProbeMoveCheck();
// Its move: the sensors manager opens when it is not open, and unless it is
// in a transition or the campaign locks the game input, the move mode starts.
void mrProbeMoveStart();
void mrSphereSweepDraw(const UnivObject* object, float radius, uint32_t colour);

// A modal screen over a game: the view takes only mouse input until key
// input is resumed.  Twice is once.
void mrKeyInputSuspend();
int32_t mrKeyInputResume();
// Ends any pending gesture and the move mode, shows the cursor.
void mrModesReset();
// Around an in-engine cinematic: gestures ended, the tactical display off
// and back.
void mrNisBegin();
void mrNisEnd();
// Makes the tactical display follow Caps Lock when it is bound to it.
void mrTacticalDisplaySync(int capsLock);
// The rectangle from (x, y) to the cursor, right and bottom one past.
void mrBandRectSet(SelRect* rect, int32_t x, int32_t y);
// Ends a band box: left hold idle, pick list emptied, rectangle zeroed.
void mrBandBoxCancel();
// The focus cycling of the game view forgets a departing ship.
void mrFocusCycleForget(Ship* ship);
// The two banner lines of the game view: set one (0 or 1; the text is cut
// to 99 characters), clear both, the text shown (null when none), draw.
void mrBannerTextSet(const char* text, int line);
void mrBannersClear();
const char* mrBannerText(int line);
void mrBannersDraw();

// Clicks and band boxes.
// Commands are blocked while a packet recording plays back, the game is
// paused or key input is suspended.
bool mrCommandsBlocked();
// A click (press and release within 6 pixels) on the object under the
// cursor, or on empty space.
void mrClick();
// A band box released over the band rectangle.
void mrBandBoxRelease();
// The click on an object.
void mrObjectClick(UnivObject* object);
// The right click: the command menu of the own ship under the cursor, or
// the player menu of the legend row under it.
void mrRightClickMenuOpen();

// Sees every interface sound of the game view before it plays (tests set it).
extern void (*mrSoundObserver)(uint32_t event);

// Right-click menus.
// Opens at the cursor a copy of "RightClickMenu" without the items whose
// bits are not in mask (closed up), with the formation (7: none) and each
// tactics of tacticsBits (bit 1 << tactics) checked in the submenus; the
// popup-menu code frees the copy with the last level.
void mrContextMenuShow(uint32_t mask, int32_t formation, uint32_t tacticsBits);
// Menu order of atoms: top edge first, the wider of equal tops first.
bool mrMenuAtomCompare(const FibAtom& a, const FibAtom& b);
// Removes the atom at index and every atom lying inside its rectangle,
// keeping the order of the rest; the smallest index removed.
struct FibScreen;
int32_t mrMenuAtomRemove(FibScreen* screen, int32_t index);
// The union of the menu masks of the ships' types, and the bits of their
// tactics.
struct SelectionList;
uint32_t mrMenuMask(const SelectionList* ships, uint32_t* tacticsBits);
// The player of the legend row last right-clicked, or -1.
extern int32_t mrPlayerMenuTarget;
// The universe time of the last scuttle request (0 after a confirmation).
extern float mrScuttleRequestTime;
// The callbacks of the command and player menus, for the main callback table.
struct FeCallbackRow;
extern const FeCallbackRow mrMenuCallbacks[];
// The command workers, which keys call too (name and atom may be null).
void CSM_Dock(const char* name, FibAtom* atom);
void CSM_Harvest(const char* name, FibAtom* atom);
void CSM_Build(const char* name, FibAtom* atom);
void CSM_Move(const char* name, FibAtom* atom);
void CSM_Scuttle(const char* name, FibAtom* atom);
void CSM_Retire(const char* name, FibAtom* atom);
void CSM_Launch(const char* name, FibAtom* atom);
void CSM_Research(const char* name, FibAtom* atom);

// Key commands: a key press and the releases of Shift, the special key and
// the zoom keys.
void mrKeyCommand(int32_t key);
void mrKeyRelease(int32_t key);
// Applies a formation at once (the formation keys, the right-click menu).
void mrFormationSet(int32_t formation);
// Whether the camera's current focus is exactly that one ship.
int32_t mrFocusIsShip(const Ship* ship);
// The next capital ship of the local player for the focus cycle after the
// ship (from the mothership when none), or null.
Ship* mrFocusCycleNext(Ship* ship);
