// Front end: screens of the screen files opened as live region subtrees, and
// the callbacks their atoms run, bound by name.
//
// Modules register callbacks and draw callbacks under the names the screen
// files use (exact, case-sensitive; a later registration of a name replaces
// the earlier one).  Opening a screen pushes it on the screen stack, builds one
// region or control per atom (the last atom front-most) and runs the atoms'
// create callbacks; closing it runs their delete callbacks and deletes its
// regions.  Stack entry 0 is the game region with no screen.  Main thread only.
#pragma once
#include <cstdint>

#include "ui/fib.h"

struct Region;

// (the registered name, the atom that triggered it).  The atom's status has
// FAS_CREATING during a call made because its screen opens, FAS_DELETING
// during one made because it closes.
using FeCallbackFn = void (*)(const char* name, FibAtom* atom);

struct FeCallbackRow {
    FeCallbackFn function; // null ends a table
    const char* name;
};
struct FeDrawCallbackRow {
    FeDrawCallbackFn function; // null ends a table
    const char* name;
};

struct FeStackEntry {
    FibScreen* screen;
    Region* base;
    Region* parent;
};

constexpr int FE_CALLBACKS_MAX = 400;
constexpr int FE_DRAW_CALLBACKS_MAX = 150;
constexpr int FE_SCREENS_MAX = 150;
constexpr int FE_STACK_SIZE = 32;

// Per program: the screen stack; feStackTop 0 means no screen is open.
extern FeStackEntry feScreenStack[FE_STACK_SIZE];
extern int32_t feStackTop;
// Set when a screen closes: the next frame clears and redraws everything.
extern int32_t feFullRedrawRequest;
// Set when the last screen closes: the render task skips its next swap and clears it.
extern int32_t feStackEmptied;
// Nonzero from a feInit that succeeded to feExit.
extern int32_t feStarted;
// Nonzero makes feInit fail (start-up failure tests).
extern int32_t feStartFails;

// Allocates the tables, sets stack entry 0 and registers the front end's own
// callbacks; 0 on success.
int feInit();
void feExit();
// Re-reads the dirty-redraw capability after a renderer change.
void feRenderCapsRefresh();

// Each returns the number of rows registered.  More rows than the tables hold
// are a fatal error.
int feCallbackRegister(const char* name, FeCallbackFn function);
int feCallbackTableRegister(const FeCallbackRow* rows);
int feDrawCallbackRegister(const char* name, FeDrawCallbackFn function);
int feDrawCallbackTableRegister(const FeDrawCallbackRow* rows);
FeDrawCallbackFn feDrawCallbackFind(const char* name);
// Runs the callback registered under name, if any; with onCreate the atom's
// status has FAS_CREATING for the call.
void feCallbackRun(const char* name, FibAtom* atom, int32_t onCreate);

// The screen table, filled by feFibLoad.  A full table is a fatal error.
void feScreenRegister(FibScreen* screen);
void feScreenUnregister(FibScreen* screen);
// The registered screen of that name; an unknown name is a fatal error.
FibScreen* feScreenFind(const char* name);
// The registered screen of that name, or null.
FibScreen* feScreenLookup(const char* name);

// Opens a screen under parent (a popup over the top screen instead); returns
// its base region.  A screen that is already on top is left as it is.
Region* feScreenOpen(Region* parent, const char* screenName);
// Runs the create callbacks of a screen's atoms that ask for one, from the
// last atom down to atom 1 (a screen shows changed settings again).
void feCreateCallbacksRun(FibScreen* screen);
// Builds a screen's regions under parent without touching the stack.
Region* feScreenRegionsBuild(Region* parent, FibScreen* screen, int32_t keepOnTop);
// Closes the top screen.
void feCurrentScreenDelete();
// Closes the screen with that base region wherever it is on the stack; with no
// such screen the region is deleted, unless flags has FE_DELETE_IF_SCREEN.
constexpr uint32_t FE_DELETE_IF_SCREEN = 0x1;
void feScreenDelete(Region* base, uint32_t flags);
// Closes screens until the stack is empty.
void feScreensDeleteAll();
// The callback "SCREEN_Disappear": closes the top screen.
void SCREEN_Disappear(const char* name, FibAtom* atom);
// Re-places every loaded screen for a new display size, closes every screen
// and, outside a game, opens "Main_game_screen" again.  Returns 1.
int feScreensRecentre();

FibLink* feLinkFind(FibScreen* screen, const char* name);
// The first atom with the name (of any registered screen when screen is null).
FibAtom* feAtomFind(FibScreen* screen, const char* name);
FibAtom* feAtomFindNext(FibScreen* screen, FibAtom* after, const char* name);
// Radio group of that name on the top-most screen that has it: checks the
// members of that value, clears the others.
void feRadioStateSet(const char* name, int32_t value);
// Sets or clears the checked bit of the first atom of that name, top screen first.
void feToggleStateSet(const char* name, int32_t on);
// Sets or clears the atom's checked state and marks its region for redraw.
void feAtomCheckedSet(FibAtom* atom, int32_t on);
// In the top screen, the region of the first member of the member's radio
// group whose checked bit equals checked.
Region* feRadioRegionFind(Region* member, int32_t checked);
// The region below the top screen's base whose atom has that name.
Region* feTopScreenRegionFind(const char* name);
// Marks dirty the screens stacked above the one whose base is the region's parent.
void regionScreensAboveDirty(Region* region);
// Re-applies the hot keys of a screen's atoms for the current language.
void feScreenHotKeysSet(FibScreen* screen);

// For the front end's own files (the popup menus): a new empty entry on top
// of the screen stack (a full stack is a fatal error); the atom's hot keys
// on its region; a plain region of an atom at (x, y), drawn by draw unless
// the atom is hidden, with the atom's border words.
void feStackPush();
void feHotKeysApply(Region* region, const FibAtom* atom);
Region* fePlainRegionAt(Region* base, FibAtom* atom, uintptr_t id, int32_t x, int32_t y, void (*draw)(Region*));

// The button callback of every front-end control: opens the link of the
// atom's name, or runs its callback.
uint32_t feButtonCallback(Region* control, FibAtom* atom, uint32_t event, uint32_t data);

// Standard draw functions; they take the atom from the region's atom.
void feAtomFrameDraw(Region* region);
void feScreenBaseDraw(Region* region);
void feUserRegionDraw(Region* region);
void feStaticTextDraw(Region* region);

// True when the front end redraws only dirty regions this frame.
int32_t feRedrawDirtyOnly();
