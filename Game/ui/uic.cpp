// Interface controls: the button family with the sliders, the control-type
// table and the front end's colours.
#include "ui/uic.h"

#include "audio/soundevent.h"
#include "core/calllog.h"
#include "core/debug.h"
#include "core/kbd.h"
#include "ingame/tb.h"
#include "render/glcap.h"
#include "render/prim.h"
#include "ui/fe.h"
#include "ui/ferdeco.h"
#include "ui/mouse.h"

// The left button's key code.
static constexpr int UIC_KEY_LEFT_BUTTON = 1;

int32_t uicButtonActivating = 0;
// The sign here is mouse minus origin. The data word that uicDragHeld hands to the callback
// carries the same movement negated, so code that uses both has to allow for that.
int32_t uicDragDeltaX = 0;
int32_t uicDragDeltaY = 0;

uint32_t feColourListHighlight = 0;
uint32_t feColourListHighlightBorder = 0;
uint32_t feColourListStandard = 0;
uint32_t feColourListSelected = 0;
uint32_t feColourListInactive = 0;
uint32_t feColourListInvalid = 0;
uint32_t feColourBackground = 0;

// Each row ties a script key to the variable it fills and to the reader for its format; the
// highlight fill alone goes through tweakReadColorRGBA. The TB_ rows fill variables that belong to
// ingame/tb.h. The null row ends the table and has to stay last.
const TweakEntry uicColourTweakTable[] = {
    tweakEntry("FEC_ListItemTranslucent", tweakReadColorRGBA, feColourListHighlight),
    tweakEntry("FEC_ListItemTranslucentBorder", tweakReadColor, feColourListHighlightBorder),
    tweakEntry("FEC_ListItemStandard", tweakReadColor, feColourListStandard),
    tweakEntry("FEC_ListItemSelected", tweakReadColor, feColourListSelected),
    tweakEntry("FEC_ListItemInactive", tweakReadColor, feColourListInactive),
    tweakEntry("FEC_ListItemInvalid", tweakReadColor, feColourListInvalid),
    tweakEntry("FEC_Background", tweakReadColor, feColourBackground),
    tweakEntry("TB_SelectedColor", tweakReadColor, tbSelectedColor),
    tweakEntry("TB_HyperspaceColor", tweakReadColor, tbHyperspaceColor),
    tweakEntry("TB_CompleteColor", tweakReadColor, tbCompleteColor),
    tweakEntry("TB_IncompleteColor", tweakReadColor, tbIncompleteColor),
    {nullptr, nullptr, nullptr, 0},
};

// The row's position is the atom type, so rows must not be moved or dropped: type 12 is the radio
// button because twelve rows stand before it. Empty rows keep the numbering and leave process
// null, which is what uicButtonCreate tests for. The filters hold no key bits, so RPE_KEY_DOWN
// reaches these controls by a direct call and not through the region pass.
const UicTypeRow uicControlTypeTable[UIC_CONTROL_TYPES] = {
    {},
    {},
    {},
    {uicButtonProcess, uicButtonDraw, UIC_BUTTON_FILTER},
    {uicToggleProcess, uicCheckBoxDraw, UIC_BUTTON_FILTER},
    {uicToggleProcess, uicToggleDraw, UIC_BUTTON_FILTER},
    {},
    {},
    {},
    {},
    {},
    {},
    {uicRadioProcess, uicRadioDraw, UIC_BUTTON_FILTER},
    {},
    {},
    {},
    {},
    {uicToggleProcess, uicBitmapButtonDraw, UIC_BUTTON_FILTER},
    {uicSliderHProcess, uicSliderHDraw, UIC_BUTTON_FILTER},
    {uicSliderVProcess, uicSliderVDraw, UIC_BUTTON_FILTER},
    {uicDragButtonProcess, uicButtonDraw, UIC_DRAG_FILTER},
};

void uicInit()
{
    CALL_TRACE();
}

void uicExit()
{
    CALL_TRACE();
}

void uicPressSound()
{
    CALL_TRACE();
    soundEventPlaySound(nullptr, UIC_SOUND_PRESS, nullptr);
}

bool uicScreenOnTop(const FibScreen* screen)
{
    // This compares pointers only. When the top entry has no screen, just a null argument matches;
    // uicButtonDraw tests for that case itself.
    return screen == feScreenStack[feStackTop].screen;
}

UicButton* uicButtonCreate(Region* parent, FibAtom* atom, int32_t x, int32_t y, int32_t width, int32_t height,
                           UicButtonCallbackFn callback, uint8_t type)
{
    // The range test has to come first, since it guards the table lookup. Type 21 fails on the
    // range, type 6 on its empty row.
    if (type >= UIC_CONTROL_TYPES || uicControlTypeTable[type].process == nullptr) {
        debugFatalExitf(__FILE__, __LINE__, "uicButtonCreate: atom type %d is no button", int(type));
    }
    const UicTypeRow& row = uicControlTypeTable[type];
    // The region code allocates one block for the Region and the extra bytes. The cast holds only
    // while region is the first member of UicButton. The atom pointer travels as the region's id
    // and comes back to the process functions as their id argument.
    auto* button = reinterpret_cast<UicButton*>(regionChildCreate(parent, reinterpret_cast<uintptr_t>(atom), x, y,
                                                                  width, height, sizeof(UicButton) - sizeof(Region),
                                                                  row.filter));
    if (atom->flags & FAF_DISABLED) {
        button->region.status |= RS_DISABLED;
    }
    regionProcessFnSet(&button->region, row.process);
    // A hidden atom gets regionNoDraw through the null argument but keeps its process function and
    // filter, so hiding alone does not stop its input.
    regionDrawFnSet(&button->region, (atom->flags & FAF_HIDDEN) ? nullptr : row.draw);
    button->callback = callback;
    // These starting values are the same for every type. A slider reads word2 as its value and
    // word3 as its maximum, so its creator has to set both afterwards; while word3 is 0,
    // uicSliderValue yields 0 at every position.
    button->word1 = mouseCursorX;
    button->word2 = mouseCursorY;
    button->word3 = 0;
    return button;
}

static FibAtom* uicAtomOf(uintptr_t id)
{
    return reinterpret_cast<FibAtom*>(id);
}

static void uicActivate(UicButton* button, FibAtom* atom)
{
    // The callback is not tested for null here, so every control that can be activated needs one;
    // only the sliders may go without. UIC_ACTIVATE has the same value as RPE_WHEEL_UP (0x100),
    // which stays unambiguous because no control here passes a wheel event on to its callback.
    button->callback(&button->region, atom, UIC_ACTIVATE, 0);
}

// The events every control of the button family but the drag button treats
// alike: a press takes the focus with the press sound; entering and leaving
// only redraw.  The action of a click or a key, and whether the key's press
// sound comes first, is the control's own.  Returns the process result.
template <typename Act> static uint32_t uicPressable(Region* region, uint32_t event, bool soundFirst, Act act)
{
    switch (event) {
    case RPE_LEFT_DOWN:
        uicFocusTake(region);
        uicPressSound();
        break;
    case RPE_ENTER:
    case RPE_EXIT:
    case RPE_EXIT_LEFT_HELD: break;
    // A click acts on the release, not on the press, and makes no second sound because the press
    // has already played it.
    case RPE_LEFT_UP: act(); break;
    case RPE_KEY_DOWN:
        if (soundFirst) {
            uicPressSound();
        }
        // The action runs the callback, which may change screens or delete controls. Nothing after
        // this call reads the region, and that should stay so.
        act();
        if (!soundFirst) {
            uicPressSound();
        }
        break;
    default: return 0;
    }
    return REGION_RESULT_DIRTY;
}

uint32_t uicButtonProcess(Region* region, uintptr_t id, uint32_t event, uint32_t)
{
    auto* button = reinterpret_cast<UicButton*>(region);
    return uicPressable(region, event, true, [button, id] {
        // This is a plain flag, not a counter: a push button activated from inside the callback
        // leaves it 0 for the rest of the outer callback.
        uicButtonActivating = 1;
        uicActivate(button, uicAtomOf(id));
        uicButtonActivating = 0;
    });
}

uint32_t uicToggleProcess(Region* region, uintptr_t id, uint32_t event, uint32_t)
{
    auto* button = reinterpret_cast<UicButton*>(region);
    FibAtom* atom = uicAtomOf(id);
    return uicPressable(region, event, true, [button, atom] {
        // The mark flips before the callback runs, so the callback reads the new state. The radio
        // button does it the other way round.
        atom->status ^= FAS_CHECKED;
        uicActivate(button, atom);
    });
}

// The callback first sees the group's previous state; the key's press sound
// comes after the group is set.
uint32_t uicRadioProcess(Region* region, uintptr_t id, uint32_t event, uint32_t)
{
    auto* button = reinterpret_cast<UicButton*>(region);
    FibAtom* atom = uicAtomOf(id);
    return uicPressable(region, event, false, [button, atom] {
        uicActivate(button, atom);
        feRadioStateSet(atom->name, atom->value);
    });
}

// Two signed 16-bit halves: the x offset in the low one, the y offset in the high one.
static uint32_t uicDragData(int32_t dx, int32_t dy)
{
    // The casts to uint16_t keep the sign bits of a negative x out of the y half. For dx = -3 and
    // dy = 5 the halves are 0xFFFD and 0x0005, giving 0x0005FFFD.
    return uint32_t(uint16_t(int16_t(dx))) | uint32_t(uint16_t(int16_t(dy))) << 16;
}

// Held movement of a drag button: reports the movement from the origin and
// puts the mouse back on it.
static void uicDragHeld(UicButton* button, FibAtom* atom)
{
    const int32_t dx = mouseCursorX - button->word1;
    const int32_t dy = mouseCursorY - button->word2;
    // Once a drag runs, the threshold no longer applies and a movement of a single pixel is
    // reported.
    if (button->word3) {
        if (dx == 0 && dy == 0) {
            return;
        }
        uicDragDeltaX = dx;
        uicDragDeltaY = dy;
        // With the mouse 5 pixels right of the origin, uicDragDeltaX is 5 while the low half of
        // the data is 0xFFFB, that is -5.
        button->callback(&button->region, atom, RPE_LEFT_HELD, uicDragData(-dx, -dy));
    } else {
        // Movements of up to 3 pixels on both axes return without moving the mouse back, so slow
        // movement adds up over several events: offsets of 1, 2 and 3 do nothing and 4 starts the
        // drag.
        if (dx > -UIC_DRAG_THRESHOLD && dx < UIC_DRAG_THRESHOLD && dy > -UIC_DRAG_THRESHOLD &&
            dy < UIC_DRAG_THRESHOLD) {
            return;
        }
        button->word3 = 1;
        uicDragDeltaX = dx;
        uicDragDeltaY = dy;
        // The report that starts the drag carries data 0; the distance covered so far is found
        // only in uicDragDeltaX and uicDragDeltaY.
        button->callback(&button->region, atom, RPE_LEFT_HELD, 0);
    }
    // Putting the mouse back makes the next offset the movement since this report. Without it each
    // report would count the earlier movement again, and the screen edge would end a long drag.
    mouseCursorMoveTo(button->word1, button->word2);
}

uint32_t uicDragButtonProcess(Region* region, uintptr_t id, uint32_t event, uint32_t)
{
    auto* button = reinterpret_cast<UicButton*>(region);
    FibAtom* atom = uicAtomOf(id);
    switch (event) {
    case RPE_LEFT_DOWN:
        uicFocusTake(region);
        uicPressSound();
        // The press fixes the origin for the whole drag, and clearing word3 makes this press count
        // as a click until the threshold is passed.
        button->word1 = mouseCursorX;
        button->word2 = mouseCursorY;
        mouseCursorOff();
        button->word3 = 0;
        return REGION_RESULT_DIRTY;
    case RPE_ENTER:
    case RPE_EXIT:
        // The cursor was hidden by the press and must stay hidden while the button is down, so
        // crossing the edge shows it again only once the button is up.
        if (!(kbdLatchedState[UIC_KEY_LEFT_BUTTON] & KBD_DOWN)) {
            mouseCursorOn();
        }
        return REGION_RESULT_DIRTY;
    case RPE_EXIT_LEFT_HELD:
        // A fast movement can leave the rectangle before the mouse is put back. Setting both bits
        // again keeps the button marked as pressed with the mouse inside, which uicButtonDraw
        // shows as state 5.
        region->status |= RS_MOUSE_INSIDE | RS_LEFT_PRESSED;
        uicDragHeld(button, atom);
        return 0;
    case RPE_ENTER_LEFT_HELD:
    case RPE_LEFT_HELD:
        uicDragHeld(button, atom);
        return 0;
    case RPE_LEFT_UP:
        mouseCursorOn();
        // A release that ends a drag is not a click and runs no activation. For a click the deltas
        // are cleared first, so that the callback does not see the movement of an earlier drag.
        if (!button->word3) {
            uicDragDeltaX = 0;
            uicDragDeltaY = 0;
            uicActivate(button, atom);
        }
        return 0;
    case RPE_KEY_DOWN:
        uicPressSound();
        uicActivate(button, atom);
        button->word3 = 0;
        return 0;
    default:
        return 0;
    }
}

static const UicButton* uicButtonOf(const Region* region)
{
    return reinterpret_cast<const UicButton*>(region);
}

// Push buttons, drag buttons and toggles fill their rectangle, a pixel
// taller, where the front end redraws only what changed.
static void uicBackgroundFill(const Region* region)
{
    if (!glCapSupported(GLCAP_FAST_FRONT_END)) {
        return;
    }
    const PrimRect rect{region->x0, region->y0, region->x1, region->y1 + 1};
    primRectFill2D(&rect, (region->atom->flags & FAF_STRETCH) ? feColourBackground : 0xFF000000u);
}

void uicButtonDraw(Region* region)
{
    const FibScreen* top = feScreenStack[feStackTop].screen;
    const uint16_t s = region->status;
    int32_t state = 0;
    // An empty top entry also counts as live here, unlike in the other draw functions. On a
    // covered screen the background is not filled and state 0 is drawn, whatever the status bits
    // say.
    if (top == nullptr || uicButtonOf(region)->screen == top) {
        uicBackgroundFill(region);
        const bool inside = (s & RS_MOUSE_INSIDE) != 0;
        // The order of the tests is the priority: disabled, pressed, focus, mouse. A button held
        // with the mouse outside shows 2, the same image as a focused one under the mouse.
        if (s & RS_DISABLED) {
            state = 4;
        } else if (s & RS_LEFT_PRESSED) {
            state = inside ? 5 : 2;
        } else if (s & RS_FOCUS) {
            state = inside ? 2 : 1;
        } else if (inside) {
            state = 3;
        }
    }
    ferButtonImagesDraw(region->x0, region->y0, region->x1, region->y1, state);
}

static bool uicChecked(const Region* region)
{
    return (region->atom->status & FAS_CHECKED) != 0;
}

void uicToggleDraw(Region* region)
{
    int32_t state = 37;
    if (uicScreenOnTop(uicButtonOf(region)->screen)) {
        uicBackgroundFill(region);
        const uint16_t s = region->status;
        const bool checked = uicChecked(region);
        const bool inside = (s & RS_MOUSE_INSIDE) != 0;
        // Pressed and focused share one look. The checked images run from 32 to 36 (plain, lit,
        // mouse, lit with mouse, disabled) and the unchecked ones follow in the same order, five
        // higher.
        const bool lit = (s & (RS_LEFT_PRESSED | RS_FOCUS)) != 0;
        if (s & RS_DISABLED) {
            state = checked ? 36 : 41;
        } else if (checked) {
            state = lit ? (inside ? 35 : 33) : (inside ? 34 : 32);
        } else {
            state = lit ? (inside ? 40 : 38) : (inside ? 39 : 37);
        }
    }
    ferButtonImagesDraw(region->x0, region->y0, region->x1, region->y1, state);
}

// The state of a check box (first 22) or radio (first 12): on, on focus, on
// mouse, on focus mouse, disabled on, then the same five off.
static int32_t uicMarkState(const Region* region, int32_t first, bool live)
{
    const bool checked = uicChecked(region);
    const int32_t disabled = checked ? first + 4 : first + 9;
    // On a covered screen a check box takes its disabled image (26 on, 31 off), while a radio
    // button keeps its plain one (12 on, 17 off).
    if (!live) {
        return first == 22 ? disabled : (checked ? first : first + 5);
    }
    const uint16_t s = region->status;
    if (s & RS_DISABLED) {
        return disabled;
    }
    const bool lit = (s & (RS_LEFT_PRESSED | RS_FOCUS)) != 0;
    int32_t state = checked ? (lit ? first + 1 : first) : (lit ? first + 6 : first + 5);
    if (s & RS_MOUSE_INSIDE) {
        // The two mouse images follow the two without the mouse in the same order, so one offset
        // serves both. A focused, checked radio button under the mouse gives 12 + 1 + 2 = 15; an
        // unfocused, unchecked check box under it gives 22 + 5 + 2 = 29.
        state += 2;
    }
    return state;
}

void uicCheckBoxDraw(Region* region)
{
    ferCheckBoxImageDraw(region->x0, region->y0, region->x1, region->y1,
                         uicMarkState(region, 22, uicScreenOnTop(uicButtonOf(region)->screen)));
}

void uicRadioDraw(Region* region)
{
    ferRadioImageDraw(region->x0, region->y0, region->x1, region->y1,
                      uicMarkState(region, 12, uicScreenOnTop(uicButtonOf(region)->screen)));
}

void uicBitmapButtonDraw(Region* region)
{
    const bool checked = uicChecked(region);
    // The state is built from two parts, 2 for checked and 1 for the mouse, which gives 0 to 3.
    // Focus, press and the disabled bit do not change it.
    int32_t state = checked ? 2 : 0;
    if (uicScreenOnTop(uicButtonOf(region)->screen) && (region->status & RS_MOUSE_INSIDE)) {
        state += 1;
    }
    ferBitmapButtonImageDraw(region, state);
}

// The slider's value for the mouse at m over the extent [lo, hi): 0 up to
// maximum - 1, and 0 for an empty extent.
static int32_t uicSliderValue(const UicButton* slider, int32_t m, int32_t lo, int32_t hi)
{
    if (hi <= lo) {
        return 0;
    }
    // The cast back to an integer drops the fraction. For an extent of 100 to 300 and a maximum of
    // 10, m = 250 gives 7.5 and so 7, and m = 299 gives 9.95 and so 9. Nothing clamps m, so the
    // range holds only while the mouse lies within the extent.
    const float value = float(m - lo) * float(uint32_t(slider->word3)) / float(hi - lo);
    return int32_t(value);
}

static uint32_t uicSliderProcess(Region* region, uintptr_t id, uint32_t event, bool vertical)
{
    auto* slider = reinterpret_cast<UicButton*>(region);
    FibAtom* atom = uicAtomOf(id);
    const int32_t m = vertical ? mouseCursorY : mouseCursorX;
    const int32_t lo = vertical ? region->y0 : region->x0;
    const int32_t hi = vertical ? region->y1 : region->x1;
    switch (event) {
    case RPE_LEFT_DOWN: {
        // Confining the mouse to the slider keeps m within the extent while the button is held.
        // The fall through lets the press set the value at once, without waiting for a movement.
        const PrimRect clip{region->x0, region->y0, region->x1, region->y1};
        mouseClipRectSet(&clip);
        [[fallthrough]];
    }
    case RPE_LEFT_HELD:
        // The value is stored before the callback runs, because the callback gets data 0 and has
        // to read the value from word2.
        slider->word2 = uicSliderValue(slider, m, lo, hi);
        if (slider->callback != nullptr) {
            slider->callback(region, atom, event, 0);
        }
        break;
    case RPE_ENTER:
    case RPE_EXIT:
    case RPE_ENTER_LEFT_HELD:
    case RPE_EXIT_LEFT_HELD: break;
    // The release lifts the confinement set by the press; no other event handled here does so.
    case RPE_LEFT_UP: mouseClipRectSet(nullptr); break;
    case RPE_WHEEL_UP:
    case RPE_WHEEL_DOWN:
        if (!vertical) {
            return 0;
        }
        break;
    default: return 0;
    }
    // The dirty result marks only the slider itself; this call also redraws any regions below it.
    regionTreeDirty(region);
    return REGION_RESULT_DIRTY;
}

uint32_t uicSliderHProcess(Region* region, uintptr_t id, uint32_t event, uint32_t)
{
    return uicSliderProcess(region, id, event, false);
}

uint32_t uicSliderVProcess(Region* region, uintptr_t id, uint32_t event, uint32_t)
{
    return uicSliderProcess(region, id, event, true);
}

static uint16_t uicSliderState(const Region* region)
{
    const uint16_t s = region->status;
    // A slider held with the mouse outside falls back to state 0, and focus is not shown at all.
    if (s & RS_MOUSE_INSIDE) {
        return (s & RS_LEFT_PRESSED) ? 2 : 1;
    }
    return 0;
}

void uicSliderHDraw(Region* region)
{
    // Disabled takes priority over the mouse and press states and is passed as a state of its own,
    // 3.
    ferSliderHDraw(reinterpret_cast<UicButton*>(region),
                   (region->status & RS_DISABLED) ? uint16_t(3) : uicSliderState(region));
}

void uicSliderVDraw(Region* region)
{
    ferSliderVDraw(reinterpret_cast<UicButton*>(region), uicSliderState(region));
}
