// Screen-file fixtures of the interface tests, written with the screen-file writer.
#pragma once
#include <cstdint>

#include "fibwrite/fibwrite.h"

// An atom of a type with its name, edges and flags.
inline fibwrite::Atom fibAtom(uint8_t type, const char* name, int16_t x, int16_t y, int16_t right, int16_t bottom,
                              uint32_t flags = 0)
{
    fibwrite::Atom a;
    a.type = type;
    a.name = name;
    a.x = x;
    a.y = y;
    a.right = right;
    a.bottom = bottom;
    a.flags = flags;
    return a;
}
