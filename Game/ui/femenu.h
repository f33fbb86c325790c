// Popup menus: stand-in until the module is built; menus only count their
// levels.
#pragma once
#include <cstdint>

#include "ui/fib.h"

struct Region;

// Number of open menu levels.
extern int32_t feMenuLevels;
// Opens one menu level of the screen at (x, y) under parent; its base region.
Region* feMenuOpen(Region* parent, FibScreen* menu, int32_t x, int32_t y);
// The callback "Disappear": closes the top menu level.
void Disappear(const char* name, FibAtom* atom);
// Closes every open menu level.
void feMenusCloseAll();
