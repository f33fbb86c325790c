// Standard list scrolling: stand-in until the module is built; scroll bars
// and lists take their events without scrolling.
#pragma once
#include <cstdint>

#include "ui/fib.h"

struct Region;

// The callback "feStandardScrollBarFunction" of list windows' scroll bars.
void feStandardScrollBarFunction(const char* name, FibAtom* atom);
// The user callback of every front-end scroll bar.
uint32_t feScrollBarProcess(Region* region, uintptr_t id, uint32_t event, uint32_t data);
// The wheel callback of every front-end list window.
uint32_t feListWheelScroll(Region* region, uintptr_t id, uint32_t event, uint32_t data);
