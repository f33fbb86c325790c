// Selections, in part a stand-in until the module is built: the player's
// selection state in the game view (the current selection, the band-box pick
// list and the ten hot-key groups).  Until the picking is built only these
// lists and the removal of a departing ship exist; the start-up and shutdown
// calls are only logged.  Main thread only.
#pragma once
#include <cstdint>

struct Ship;
struct SelectionList;

constexpr int32_t SEL_HOTKEY_GROUPS = 10;

// The lists, each with room for SEL_FIXED_CAPACITY ships; emptied by selReset
// (per game).
extern SelectionList* const selSelected;  // the current selection
extern SelectionList* const selSelecting; // the band-box pick list
extern SelectionList* const selHotkeyGroup[SEL_HOTKEY_GROUPS];
// Universe time at which each hot-key group last became empty.
extern float selHotkeyGroupEmptiedTime[SEL_HOTKEY_GROUPS];

void selStartup();
void selShutdown();
// Empties the current selection, the band-box pick list and the groups.
void selReset();
// Removes the ship from the list, keeping the order of the others; nothing
// when it is not there.
void selShipRemove(SelectionList* list, Ship* ship);
