// List windows: stand-in until the module is built; the creator makes a
// plain region without items.
#pragma once
#include <cstdint>

#include "ui/fib.h"
#include "ui/region.h"
#include "ui/uicscroll.h"

// List flags the focus reads: the list takes the focus and keys, and the
// next key is handed to the atom's callback.
constexpr uint32_t UIC_LIST_KEYBOARD = 0x20;
constexpr uint32_t UIC_LIST_CAPTURE_KEY = 0x80;

struct UicListWindow {
    Region region;
    RegionProcessFn scrollCallback;
    FibScreen* screen;
    uint32_t flags;
    int32_t lastEvent; // why the atom's callback was last called
    FibAtom scrollAtom; // the atom of the scroll bar beside the list
    UicScrollBar* scrollBar;
};

UicListWindow* uicListCreate(Region* parent, FibAtom* atom, int32_t x, int32_t y, int32_t width, int32_t height,
                             RegionProcessFn scrollCallback);
// Frees the list's items.
void uicListClear(UicListWindow* list);
// The list's process function, by which the focus tells a list window.
uint32_t uicListProcess(Region* region, uintptr_t id, uint32_t event, uint32_t data);
