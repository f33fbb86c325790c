// Interface controls: stand-in until the module is built; the creators make
// plain controls that activate on a click or a hot key, and the focus keys do
// only what the front end needs (Return presses the default button, Escape
// the cancel button).
#pragma once
#include <cstdint>

#include "render/prim.h"
#include "ui/fib.h"
#include "ui/region.h"

// (control, atom, event, data): UIC_ACTIVATE with data 0 when activated.
using UicButtonCallbackFn = uint32_t (*)(Region* control, FibAtom* atom, uint32_t event, uint32_t data);
constexpr uint32_t UIC_ACTIVATE = 0x100;

// A button-family control: check boxes, toggles, radios, bitmap buttons,
// sliders and drag buttons included.
struct UicButton {
    Region region;
    UicButtonCallbackFn callback;
    uint32_t borderColour;
    uint32_t contentColour;
    FibScreen* screen;
    int32_t word1, word2, word3;
};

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

struct UicListWindow {
    Region region;
    RegionProcessFn scrollCallback;
    FibScreen* screen;
    FibAtom scrollAtom; // the atom of the scroll bar beside the list
    UicScrollBar* scrollBar;
};

struct UicEdit {
    Region region;
    FibScreen* screen;
};

// The focus order of the control that has or is to get the keyboard focus.
extern int32_t uicFocusNumber;

void uicInit();
void uicExit();
UicButton* uicButtonCreate(Region* parent, FibAtom* atom, int32_t x, int32_t y, int32_t width, int32_t height,
                           UicButtonCallbackFn callback, uint8_t type);
UicScrollBar* uicScrollBarCreate(Region* parent, FibAtom* atom, int32_t x, int32_t y, int32_t width, int32_t height,
                                 RegionProcessFn callback);
UicListWindow* uicListCreate(Region* parent, FibAtom* atom, int32_t x, int32_t y, int32_t width, int32_t height,
                             RegionProcessFn scrollCallback);
UicEdit* uicEditCreate(Region* parent, FibAtom* atom, int32_t x, int32_t y, int32_t width, int32_t height);
void uicListClear(UicListWindow* list);
void uicEditBufferFree(UicEdit* entry);
// Gives the control the keyboard focus.
void uicFocusSet(Region* control);

// The navigation key handlers the front end puts under every screen with
// focusable atoms.
uint32_t uicTabKey(Region* region, uintptr_t id, uint32_t event, uint32_t data);
uint32_t uicRightKey(Region* region, uintptr_t id, uint32_t event, uint32_t data);
uint32_t uicLeftKey(Region* region, uintptr_t id, uint32_t event, uint32_t data);
uint32_t uicUpKey(Region* region, uintptr_t id, uint32_t event, uint32_t data);
uint32_t uicDownKey(Region* region, uintptr_t id, uint32_t event, uint32_t data);
uint32_t uicSpaceKey(Region* region, uintptr_t id, uint32_t event, uint32_t data);
uint32_t uicReturnKey(Region* region, uintptr_t id, uint32_t event, uint32_t data);
uint32_t uicEscapeKey(Region* region, uintptr_t id, uint32_t event, uint32_t data);
uint32_t uicHomeKey(Region* region, uintptr_t id, uint32_t event, uint32_t data);
uint32_t uicEndKey(Region* region, uintptr_t id, uint32_t event, uint32_t data);
