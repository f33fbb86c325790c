// Display modes: the game runs full screen in its own screen size and depth,
// changing the display's mode to it; the desktop's mode comes back when the
// game is deactivated or shuts down, and the game's again on activation.  In
// a window nothing changes.  A change tries every mode of the display that
// matches the request exactly, then the first matching mode that refused,
// given the request's size and depth at once, then its depth alone and its
// size after.  Main thread only.
#pragma once
#include <cstdint>

struct PlatWindow;
struct PlatDisplayMode;

// Sets the full-screen mode for the window (in a window: nothing, depth 0);
// nonzero on success.
int dispModeSet(PlatWindow* window, int width, int height, int depth);
// Returns to the desktop's mode; 1 when nothing was set.
int dispModeRestore();
// 1 takes the game's mode again, 0 gives the desktop's back; nothing while
// the video options apply a change.
void dispModeActivate(int active);
// Changes the display mode: width -1 the last mode, 0 the desktop's.
// Nonzero on success; a failure leaves the desktop's mode and depth 0.
int dispModeChange(int width, int height, int depth);
// The depth of the last mode set, 0 for the desktop's.
int dispDepthGet();
// Set by the video options while they apply a change of mode.
extern int32_t dispModeChanging;

// The display underneath (the platform's; tests put in one of their own).
struct DispBackend {
    bool (*modeGet)(int index, PlatDisplayMode* mode);
    bool (*modeChange)(const PlatDisplayMode* mode); // null: the desktop's
};
// Null puts the platform's back.
void dispBackendSet(const DispBackend* backend);
// The display's mode at the index (from 0); false past the end of its list.
bool dispModeAt(int index, PlatDisplayMode* mode);
