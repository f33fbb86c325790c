// Popup menus: context menus are screens of the screen files whose atoms are
// menu items, dividers, static texts and plain buttons.  A menu opens at a
// point kept on the display, stacks one level per submenu on the screen
// stack, opens a submenu when the mouse rests on its item, runs an item's
// callback on release and then closes every level.  A region covering the
// display under each menu closes the top level on a click outside its frame.
// Main thread only.
#pragma once
#include <cstdint>

#include "ui/fib.h"

struct Region;

// What the game view's right-click menus keep while they are open: the
// record of their owner with the two blocks it holds, freed with them when
// the last level closes.  The owner allocates all three with memAlloc.
struct FeMenuContext {
    void* blocks[2];
};

// Number of open menu levels.
extern int32_t feMenuLevels;
extern FeMenuContext* feMenuContext;
// Set by a menu callback to keep the menus open after it returns; the next
// callback item clears it.
extern int32_t feMenuKeepOpen;

// Opens one menu level of the screen at (x, y) under parent (the top
// screen's base for a popup); its base region.
Region* feMenuOpen(Region* parent, FibScreen* menu, int32_t x, int32_t y);
// The callback "Disappear": closes the top menu level (also called with
// nulls).
void Disappear(const char* name, FibAtom* atom);
// Closes every open menu level.
void feMenusCloseAll();

// The process and draw functions of menu items, and the divider's draw.
uint32_t feMenuItemProcess(Region* region, uintptr_t id, uint32_t event, uint32_t data);
void feMenuItemDraw(Region* region);
void feMenuDividerDraw(Region* region);
