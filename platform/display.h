// The display's modes: what the primary display can show, and the game
// window's display put in one of them (full screen) or back to the
// desktop's mode.  Without a display there are no modes; a headless window
// (tests) takes every change as done.
#pragma once

struct PlatDisplayMode {
    int width;
    int height;
    int bitsPerPixel;
};

// The mode at the index (from 0) of the primary display's list: its sizes
// and the game's standard sizes it can hold (640 x 480 to 1600 x 1200), by
// width then height, each at 16 and at 32 bits; false past its end or
// without a display.
bool platDisplayModeGet(int index, PlatDisplayMode* mode);
// The game window's display shows the mode (null: the desktop's).  The
// display itself keeps the desktop's mode: a full-screen window (made so)
// covers it and the game draws its own size into the window, at any depth,
// so every mode counts as taken.  False only when there is no window.
bool platDisplayModeChange(const PlatDisplayMode* mode);
