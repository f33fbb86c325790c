// Scroll bars: stand-in until the module is built; the creator makes a plain
// track region that takes no part in scrolling yet.
#pragma once
#include <cstdint>

#include "render/prim.h"
#include "ui/fib.h"
#include "ui/region.h"

struct UicScrollBar {
    Region region;
    RegionProcessFn callback;
    uint32_t borderColour;
    uint32_t contentColour;
    FibScreen* screen;
    Region* owner;
    PrimRect track; // the area the thumb moves in
    PrimRect thumb;
    uint8_t vertical;
};

UicScrollBar* uicScrollBarCreate(Region* parent, FibAtom* atom, int32_t x, int32_t y, int32_t width, int32_t height,
                                 RegionProcessFn callback);
