// Display modes: stand-in until the module is built, for what the program
// shell calls.  The game runs in the desktop's mode, so every change succeeds
// at once.
#pragma once

struct PlatWindow;

// 1 re-applies the game's mode on activation, 0 restores the desktop's.
void dispModeActivate(int active);
// Changes the display mode (0, 0, 0: the desktop's); nonzero on success.
int dispModeChange(int width, int height, int depth);
// Sets the full-screen mode for the window; nonzero on success.
int dispModeSet(PlatWindow* window, int width, int height, int depth);
// Returns to the desktop's mode.
void dispModeRestore();
