// Popup menus: stand-in until the module is built; no menu ever opens.
#pragma once
#include "ui/fib.h"

// The callback "Disappear": closes the top menu level.
void Disappear(const char* name, FibAtom* atom);
// Closes every open menu level.
void feMenusCloseAll();
