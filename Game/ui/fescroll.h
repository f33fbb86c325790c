// Standard list scrolling: the glue between the front end's scroll bars and
// its list windows.  feScrollBarProcess is every front-end scroll bar's
// callback and runs the callback its atom names; for list windows that is
// "feStandardScrollBarFunction", which moves the list's view by a drag of
// the thumb, a page or three lines.  feListWheelScroll is the list windows'
// wheel callback.  Main thread only.
#pragma once
#include <cstdint>

#include "ui/fib.h"
#include "ui/uiclist.h"

// Lines a line step and a wheel notch move.
constexpr int32_t FE_LIST_LINE_STEP = 3;

// The callback "feStandardScrollBarFunction": the atom is the scroll bar's,
// its data word the scroll bar, whose list scrolls.
void feStandardScrollBarFunction(const char* name, FibAtom* atom);
// The user callback of every front-end scroll bar; 0.
uint32_t feScrollBarProcess(Region* region, uintptr_t id, uint32_t event, uint32_t data);
// The wheel callback of every front-end list window; 0.
uint32_t feListWheelScroll(Region* region, uintptr_t id, uint32_t event, uint32_t data);
// Three lines up or down, as far as the list goes.
void feListLinesUp(UicListWindow* list);
void feListLinesDown(UicListWindow* list);
