// Interface controls: the button family (push buttons, check boxes, toggles,
// radio buttons, bitmap buttons, drag buttons and the two sliders), the
// control-type table that gives each atom type its functions, and the front
// end's colours.  Scroll bars (ui/uicscroll.h), list windows (ui/uiclist.h)
// and text entries (ui/uicedit.h) have creators of their own; the keyboard
// focus is ui/uicfocus.h.
//
// The front end creates one control per atom of a control type (ui/fe.h);
// each is a region whose record begins with its Region.  Controls take their
// input as region events, draw their state from the standard images
// (ui/ferdeco.h), and report activation to their callback, which the front
// end sets to feButtonCallback.  A control draws its live states only while
// its screen is the top screen.  Main thread only: process functions run in
// the region pass, draw functions in the render task.
#pragma once
#include <cstdint>

#include "core/tweak.h"
#include "ui/fib.h"
#include "ui/region.h"
#include "ui/uicedit.h"
#include "ui/uicfocus.h"
#include "ui/uiclist.h"
#include "ui/uicscroll.h"

// (control, atom, event, data).  Activation by a click or a key is
// UIC_ACTIVATE with data 0; sliders and drag buttons also report
// RPE_LEFT_DOWN and RPE_LEFT_HELD.
using UicButtonCallbackFn = uint32_t (*)(Region* control, FibAtom* atom, uint32_t event, uint32_t data);
constexpr uint32_t UIC_ACTIVATE = 0x100;
// The front end's button sound event.
constexpr uint32_t UIC_SOUND_PRESS = 264;
// Event filters of the button family; drag buttons also take RPE_LEFT_HELD.
constexpr uint32_t UIC_BUTTON_FILTER =
    RPE_ENTER | RPE_EXIT | RPE_ENTER_LEFT_HELD | RPE_EXIT_LEFT_HELD | RPE_LEFT_DOWN | RPE_LEFT_UP;
constexpr uint32_t UIC_DRAG_FILTER = UIC_BUTTON_FILTER | RPE_LEFT_HELD;
// A drag starts once the mouse is this far from its origin on either axis.
constexpr int32_t UIC_DRAG_THRESHOLD = 4;

// A control of the button family.  A slider keeps its value in word2 and its
// maximum (unsigned) in word3; a drag button its origin in word1 and word2
// and whether it drags in word3.
struct UicButton {
    Region region;
    UicButtonCallbackFn callback;
    uint32_t borderColour;  // the atom's second colour
    uint32_t contentColour; // the atom's first colour
    FibScreen* screen;
    int32_t word1, word2, word3;
};

// A row of the control-type table, by atom type (empty rows are never used).
struct UicTypeRow {
    RegionProcessFn process;
    RegionDrawFn draw;
    uint32_t filter;
};
constexpr int UIC_CONTROL_TYPES = 21;
extern const UicTypeRow uicControlTypeTable[UIC_CONTROL_TYPES];

// 1 while a push button's callback runs for a click or a key; the last
// movement of a running drag (mouse minus origin), both 0 after a click.
extern int32_t uicButtonActivating;
extern int32_t uicDragDeltaX;
extern int32_t uicDragDeltaY;

// The front end's colours from "FEColour.script" (transparent black until
// read): the highlighted list line's fill and frame, the item text colours of
// the screens' line draws, and the background of buttons, toggles and lists.
extern uint32_t feColourListHighlight;
extern uint32_t feColourListHighlightBorder;
extern uint32_t feColourListStandard;
extern uint32_t feColourListSelected;
extern uint32_t feColourListInactive;
extern uint32_t feColourListInvalid;
extern uint32_t feColourBackground;
// The keys of "FEColour.script".
extern const TweakEntry uicColourTweakTable[];

// Start-up and shutdown; nothing to do.
void uicInit();
void uicExit();

// A control of the button family for an atom of type 3, 4, 5, 12 or 17 to 20
// (any other type is a fatal error): the row's functions and filter, disabled
// when the atom starts so, drawn unless the atom lies off the layout; the
// mouse position in word1 and word2.
UicButton* uicButtonCreate(Region* parent, FibAtom* atom, int32_t x, int32_t y, int32_t width, int32_t height,
                           UicButtonCallbackFn callback, uint8_t type);

// Process functions of the table; the keyboard presses a control by calling
// them with RPE_KEY_DOWN.
uint32_t uicButtonProcess(Region* region, uintptr_t id, uint32_t event, uint32_t data);
uint32_t uicToggleProcess(Region* region, uintptr_t id, uint32_t event, uint32_t data);
uint32_t uicRadioProcess(Region* region, uintptr_t id, uint32_t event, uint32_t data);
uint32_t uicDragButtonProcess(Region* region, uintptr_t id, uint32_t event, uint32_t data);
// Sliders: the value from the mouse along the axis, 0 to maximum - 1 over
// the slider's extent (0 for an empty extent).
uint32_t uicSliderHProcess(Region* region, uintptr_t id, uint32_t event, uint32_t data);
uint32_t uicSliderVProcess(Region* region, uintptr_t id, uint32_t event, uint32_t data);
// Draw functions of the table.
void uicButtonDraw(Region* region);
void uicToggleDraw(Region* region);
void uicCheckBoxDraw(Region* region);
void uicRadioDraw(Region* region);
void uicBitmapButtonDraw(Region* region);
void uicSliderHDraw(Region* region);
void uicSliderVDraw(Region* region);

// Plays the press sound.
void uicPressSound();
// True when the screen is the screen of the top entry of the screen stack.
bool uicScreenOnTop(const FibScreen* screen);
