// Game view: stand-in until the module is built, for what the program shell
// and the universe call.
#pragma once
#include <cstdint>

// Makes the tactical display follow the Caps Lock toggle when it is bound to it.
void mrTacticalDisplaySync(int capsLock);

// Nonzero while the game region's keys are suspended for a modal screen or
// a lock; set by their owners until the game view's suspension is built.
extern int32_t mrKeyInputSuspended;

// Nonzero while the game view is shown (not while a full-screen manager is).
extern int32_t mrGameViewShown;

struct Region;
// The game view's full-screen region at the root of the region tree, parent
// of every front-end screen; it exists from start-up to shutdown.  Until the
// game view is built it is a plain region that takes nothing and draws only
// the scene (which leaves the frame in 2-D drawing for the screens above it).
extern Region* mrGameRegion;
// The game region's draw function: the scene through the renderer's hook.
void mrGameRegionDraw(Region* region);
// Creates the game region at the display size.
void mrInit();
// Deletes the game region.
void mrExit();
// The hold handlers of the left and right buttons, called on every hold event
// of their button: mrIdleHold while nothing is under way, else the band box
// (left) or the camera drag (right).  Other modules test them to learn whether
// a gesture is in progress.
using MrHoldHandler = void (*)();
extern MrHoldHandler mrLeftHoldHandler;
extern MrHoldHandler mrRightHoldHandler;
void mrIdleHold();
// A modal screen over a game: the game view takes only mouse input until
// key input is resumed.
void mrKeyInputSuspend();
int32_t mrKeyInputResume();
// Ends any pending main-view mouse mode.
void mrModesReset();
// Sets one of the two banner lines (0 or 1) of the game view.
void mrBannerTextSet(const char* text, int line);

struct Ship;
// The focus cycling of the game view forgets a departing ship.
void mrFocusCycleForget(Ship* ship);

// Set while an in-game screen (the escape menu, the objectives) covers the
// game view: the renderer draws the plug image.
extern int32_t igScreenCovering;
