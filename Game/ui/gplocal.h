// Shared inside the saved games' screens (gp, gpescape).
#pragma once
#include "ui/fib.h"

// The callback "IG_StartEscapeMenu": closes the current screen and opens the
// escape menu chosen last, or the game-over screen of a lost campaign mission.
void IG_StartEscapeMenu(const char* name, FibAtom* atom);
