// Text entries: stand-in until the module is built; the creator makes a
// plain region that takes no text.
#pragma once
#include <cstdint>

#include "ui/fib.h"
#include "ui/region.h"

struct UicEdit {
    Region region;
    FibScreen* screen;
    int32_t lastEvent; // why the atom's callback was last called
};

UicEdit* uicEditCreate(Region* parent, FibAtom* atom, int32_t x, int32_t y, int32_t width, int32_t height);
// Frees the entry's text.
void uicEditBufferFree(UicEdit* entry);
// The entry's process function, by which the focus tells a text entry.
uint32_t uicEditProcess(Region* region, uintptr_t id, uint32_t event, uint32_t data);
