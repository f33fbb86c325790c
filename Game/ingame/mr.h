// Game view: what the program shell calls.
#pragma once
#include <cstdint>

// Makes the tactical display follow the Caps Lock toggle when it is bound to it.
void mrTacticalDisplaySync(int capsLock);

// The game view's root region, parent of every front-end screen.
extern void* mrGameRegion;
void mrInit();
void mrExit();
