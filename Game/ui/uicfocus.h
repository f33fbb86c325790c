// Keyboard focus and navigation: at most one control of the top screen has
// the focus (RS_FOCUS); the screen's controls are ordered by their atoms'
// focus orders (1, 2, 3 ...; 0 never takes the focus by navigation), which
// the front end copies into each control's userData.  A screen with
// focusable controls gets ten key catchers whose handlers are the key
// functions below; the catchers' id is the screen's count of focusable
// controls (a radio group counts once).  Main thread only, in the region pass.
#pragma once
#include <cstdint>

#include "ui/fib.h"
#include "ui/region.h"

// The focus order of the control that has or is to get the focus (starts at 1).
extern int32_t uicFocusNumber;

// Gives the control the focus (nothing for null or RS_NO_FOCUS); a radio
// button's whole group shows it; a text entry or keyboard list window
// captures the keys (the key buffer emptied, the catchers suspended).
void uicFocusSet(Region* control);
// Takes the focus from the focused control of the top screen; 1 when that
// control has a nonzero focus order.
int32_t uicFocusClear(Region* ignored);
// The focus moves from whatever holds it to the control.
void uicFocusTake(Region* control);
// The control of the top screen whose focus order is uicFocusNumber (for a
// radio button the checked member of its group, null when none is checked).
Region* uicFocusNumberRegion();
// The atom type of that control (0 when there is none).
uint8_t uicFocusedAtomType();
// In the top screen from atom 1 on: the first atom whose flags share bits
// (mode 0) or whose region's status shares bits (mode 1), or its region.
FibAtom* uicTopScreenAtomFind(uint32_t bits, uint16_t mode);
Region* uicTopScreenControlFind(uint32_t bits, uint16_t mode);
// Past count the focus number wraps to 1, below 1 to count.
void uicFocusWrap(int32_t count);

// The key catchers' handlers (id: the screen's count); each returns 0.
uint32_t uicTabKey(Region* region, uintptr_t id, uint32_t event, uint32_t data);
uint32_t uicRightKey(Region* region, uintptr_t id, uint32_t event, uint32_t data);
uint32_t uicLeftKey(Region* region, uintptr_t id, uint32_t event, uint32_t data);
uint32_t uicUpKey(Region* region, uintptr_t id, uint32_t event, uint32_t data);
uint32_t uicDownKey(Region* region, uintptr_t id, uint32_t event, uint32_t data);
uint32_t uicSpaceKey(Region* region, uintptr_t id, uint32_t event, uint32_t data);
uint32_t uicReturnProcess(Region* region, uintptr_t id, uint32_t event, uint32_t data);
uint32_t uicEscapeKey(Region* region, uintptr_t id, uint32_t event, uint32_t data);
uint32_t uicHomeKey(Region* region, uintptr_t id, uint32_t event, uint32_t data);
uint32_t uicEndKey(Region* region, uintptr_t id, uint32_t event, uint32_t data);
