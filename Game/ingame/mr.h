// Game view: what the program shell and the universe call.
#pragma once
#include <cstdint>

// Makes the tactical display follow the Caps Lock toggle when it is bound to it.
void mrTacticalDisplaySync(int capsLock);

// The game view's root region, parent of every front-end screen.
extern void* mrGameRegion;
void mrInit();
void mrExit();
// Ends any pending main-view mouse mode.
void mrModesReset();
// Sets one of the two banner lines (0 or 1) of the game view.
void mrBannerTextSet(const char* text, int line);

struct Ship;
// The focus cycling of the game view forgets a departing ship.
void mrFocusCycleForget(Ship* ship);
