// Keyboard focus and navigation of the top screen's controls.
#include "ui/uicfocus.h"

#include <cstring>

#include "core/debug.h"
#include "core/kbd.h"
#include "ui/fe.h"
#include "ui/uic.h"

// Moves the keyboard focus among the controls of the top screen and carries out the navigation
// keys. The focus is held twice: as RS_FOCUS on regions, and as this number, matched against an
// atom's focusOrder, which outlives the flag so that a key can resume from the last place. A move
// clears the old focus, changes the number, wraps it and focuses the region found for it. Text
// entries and keyboard lists also capture the keys while focused, which suspends the key catchers
// until uicFocusClear or the control itself ends it.
int32_t uicFocusNumber = 1;

static constexpr int UIC_KEY_SHIFT = 16;

static FibScreen* uicTopScreen()
{
    return feScreenStack[feStackTop].screen;
}

static FibAtom* uicAtomOf(const Region* control)
{
    return control->atom;
}

static bool uicIsRadio(const Region* control)
{
    return control->atom != nullptr && control->atom->type == FA_RADIO;
}

// Calls fn with every atom of the top screen in the control's radio group.
template <typename Fn> static void uicRadioGroupEach(const Region* control, Fn fn)
{
    FibScreen* screen = uicTopScreen();
    if (screen == nullptr || control->atom == nullptr || control->atom->name == nullptr) {
        return;
    }
    // The group is the radio atoms with an equal name; the search starts behind atoms[0].
    for (uint16_t i = 1; i < screen->nAtoms; ++i) {
        FibAtom& atom = screen->atoms[i];
        if (atom.type == FA_RADIO && atom.name != nullptr && std::strcmp(atom.name, control->atom->name) == 0) {
            fn(atom);
        }
    }
}

static void uicDirty(Region* region)
{
    region->status |= RS_DIRTY;
}

static bool uicTakesKeys(const Region* control)
{
    // A control is known by its process function, so an entry given another one would no longer
    // capture keys. The list cast below is valid just because the process test comes first.
    if (control->process == uicEditProcess) {
        return true;
    }
    return control->process == uicListProcess &&
           (reinterpret_cast<const UicListWindow*>(control)->flags & UIC_LIST_KEYBOARD) != 0;
}

static void uicKeyCaptureBegin(Region* control)
{
    control->status |= RS_KEY_CAPTURE;
    kbdBufferFlush();
    // One flag for the whole program, not a count: ending any capture resumes the catchers, so two
    // controls must not capture at once.
    regionKeyCatchersSuspended = 1;
}

static void uicKeyCaptureEnd(Region* control)
{
    control->status &= ~RS_KEY_CAPTURE;
    regionKeyCatchersSuspended = 0;
}

void uicFocusSet(Region* control)
{
    if (control == nullptr || (control->status & RS_NO_FOCUS)) {
        return;
    }
    // A control that already has the focus skips this part but still reaches the capture step
    // below, so typing can start again on it.
    if (!(control->status & RS_FOCUS)) {
        control->status |= RS_FOCUS;
        // A control without a focus number leaves the old one, and later moves go on from there.
        if (control->userData != 0) {
            uicFocusNumber = int32_t(control->userData);
        }
        uicDirty(control);
    }
    if (uicIsRadio(control)) {
        // A radio group takes the focus as one unit, so its members are all marked and redrawn.
        uicRadioGroupEach(control, [control](FibAtom& member) {
            if (member.region != nullptr) {
                member.region->status |= RS_FOCUS;
                uicDirty(member.region);
            }
            if (member.focusOrder != 0) {
                uicFocusNumber = int32_t(control->userData);
            }
        });
    }
    if (uicTakesKeys(control)) {
        uicKeyCaptureBegin(control);
    }
}

// Finds the focused control by its flag and ignores the argument. The flag is cleared before the
// callback runs, while the key capture ends after it; the control is still used then, so it must
// outlive its callback.
int32_t uicFocusClear(Region*)
{
    Region* control = uicTopScreenControlFind(RS_FOCUS, 1);
    if (control == nullptr) {
        return 0;
    }
    if (uicIsRadio(control)) {
        uicRadioGroupEach(control, [](FibAtom& member) {
            if (member.region != nullptr) {
                member.region->status &= ~RS_FOCUS;
                uicDirty(member.region);
            }
        });
    }
    control->status &= ~RS_FOCUS;
    uicDirty(control);
    FibAtom* atom = uicAtomOf(control);
    if (control->process == uicEditProcess) {
        reinterpret_cast<UicEdit*>(control)->lastEvent = 2;
        feCallbackRun(atom->name, atom, 0);
        uicKeyCaptureEnd(control);
    } else if (uicTakesKeys(control)) {
        auto* list = reinterpret_cast<UicListWindow*>(control);
        list->lastEvent = 2;
        feCallbackRun(atom->name, atom, 0);
        list->flags &= ~UIC_LIST_CAPTURE_KEY;
        uicKeyCaptureEnd(control);
    }
    // Tells uicTabKey whether the control had a place in the focus order to step from.
    return control->userData != 0 ? 1 : 0;
}

void uicFocusTake(Region* control)
{
    uicFocusClear(control);
    uicFocusSet(control);
}

Region* uicFocusNumberRegion()
{
    FibScreen* screen = uicTopScreen();
    if (screen == nullptr) {
        return nullptr;
    }
    for (uint16_t i = 0; i < screen->nAtoms; ++i) {
        FibAtom& atom = screen->atoms[i];
        if (atom.focusOrder != 0 && int32_t(atom.focusOrder) == uicFocusNumber && atom.region != nullptr) {
            // A radio group is entered at its checked member. With none checked the result may be
            // null, which uicFocusSet ignores.
            return atom.type == FA_RADIO ? feRadioRegionFind(atom.region, 1) : atom.region;
        }
    }
    return nullptr;
}

uint8_t uicFocusedAtomType()
{
    const Region* control = uicFocusNumberRegion();
    return (control != nullptr && control->atom != nullptr) ? control->atom->type : 0;
}

FibAtom* uicTopScreenAtomFind(uint32_t bits, uint16_t mode)
{
    FibScreen* screen = uicTopScreen();
    if (screen == nullptr) {
        return nullptr;
    }
    for (uint16_t i = 1; i < screen->nAtoms; ++i) {
        FibAtom& atom = screen->atoms[i];
        // Mode 0 tests the atom's FAF_ flags and can return an atom without a region; other modes
        // test the region's RS_ status. The two sets of bits must not be mixed.
        const bool found = mode == 0 ? (atom.flags & bits) != 0
                                     : (atom.region != nullptr && (atom.region->status & bits) != 0);
        if (found) {
            return &atom;
        }
    }
    return nullptr;
}

Region* uicTopScreenControlFind(uint32_t bits, uint16_t mode)
{
    FibAtom* atom = uicTopScreenAtomFind(bits, mode);
    return atom != nullptr ? atom->region : nullptr;
}

void uicFocusWrap(int32_t count)
{
    // With a count of 5, 6 becomes 1 and 0 becomes 5. The unsigned compare also sends a negative
    // number to 1.
    if (uint32_t(uicFocusNumber) > uint32_t(count)) {
        uicFocusNumber = 1;
    }
    if (uicFocusNumber == 0) {
        uicFocusNumber = count;
    }
}

static void uicFocusStep(int32_t step, int32_t count)
{
    uicFocusClear(nullptr);
    uicFocusNumber += step;
    uicFocusWrap(count);
    // If no region has the new number, nothing is focused, but the number has moved on and the
    // next key continues from it.
    uicFocusSet(uicFocusNumberRegion());
}

static int32_t uicCountOf(uintptr_t id)
{
    // The navigation catchers carry the number of focus stops as their region id.
    return int32_t(id);
}

uint32_t uicTabKey(Region*, uintptr_t id, uint32_t, uint32_t)
{
    // Steps when a numbered control had the focus. Otherwise Tab first returns to the remembered
    // number, without moving past it.
    if (uicFocusClear(nullptr)) {
        uicFocusNumber += (kbdLatchedState[UIC_KEY_SHIFT] & KBD_DOWN) ? -1 : 1;
        uicFocusWrap(uicCountOf(id));
    }
    uicFocusSet(uicFocusNumberRegion());
    return 0;
}

uint32_t uicDownKey(Region*, uintptr_t id, uint32_t, uint32_t)
{
    uicFocusStep(1, uicCountOf(id));
    return 0;
}

uint32_t uicUpKey(Region*, uintptr_t id, uint32_t, uint32_t)
{
    uicFocusStep(-1, uicCountOf(id));
    return 0;
}

// The member of the focused control's radio group whose value is the checked
// member's plus step; null when none is checked or there is no such member.
static Region* uicRadioNeighbour(const Region* focused, int32_t step)
{
    const Region* checked = feRadioRegionFind(const_cast<Region*>(focused), 1);
    if (checked == nullptr) {
        return nullptr;
    }
    const int32_t wanted = checked->atom->value + step;
    Region* found = nullptr;
    uicRadioGroupEach(focused, [&found, wanted](FibAtom& member) {
        // The first member with the wanted value wins if several share it.
        if (found == nullptr && member.value == wanted) {
            found = member.region;
        }
    });
    return found;
}

static void uicRadioPress(Region* member)
{
    // The focus moves before the press, so the group is marked for the new member when
    // uicRadioProcess runs.
    uicFocusClear(nullptr);
    uicFocusSet(member);
    uicRadioProcess(member, member->id, RPE_KEY_DOWN, 0);
}

// Right and Left: along a radio group by value (no wrap), else a focus step.
static void uicSideKey(int32_t step, uintptr_t id)
{
    Region* focused = uicTopScreenControlFind(RS_FOCUS, 1);
    if (focused != nullptr && uicIsRadio(focused)) {
        if (Region* member = uicRadioNeighbour(focused, step)) {
            uicRadioPress(member);
        }
        // At either end of a group the key does nothing and the focus stays; Tab, Up and Down
        // still leave the group.
        return;
    }
    uicFocusStep(step, uicCountOf(id));
}

uint32_t uicRightKey(Region*, uintptr_t id, uint32_t, uint32_t)
{
    uicSideKey(1, id);
    return 0;
}

uint32_t uicLeftKey(Region*, uintptr_t id, uint32_t, uint32_t)
{
    uicSideKey(-1, id);
    return 0;
}

uint32_t uicHomeKey(Region*, uintptr_t, uint32_t, uint32_t)
{
    uicFocusClear(nullptr);
    uicFocusNumber = 1;
    uicFocusSet(uicFocusNumberRegion());
    return 0;
}

uint32_t uicEndKey(Region*, uintptr_t id, uint32_t, uint32_t)
{
    uicFocusClear(nullptr);
    uicFocusNumber = uicCountOf(id);
    uicFocusSet(uicFocusNumberRegion());
    return 0;
}

static void uicResultApply(Region* control, uint32_t result)
{
    // The callers run a process function or callback directly, so its request for a redraw has to
    // be applied by hand.
    if (result & REGION_RESULT_DIRTY) {
        uicDirty(control);
    }
}

uint32_t uicSpaceKey(Region*, uintptr_t, uint32_t, uint32_t)
{
    Region* focused = uicTopScreenControlFind(RS_FOCUS, 1);
    if (focused == nullptr || focused->atom == nullptr) {
        return 0;
    }
    switch (focused->atom->type) {
    case FA_BUTTON: uicResultApply(focused, focused->process(focused, focused->id, RPE_KEY_DOWN, 0)); break;
    case FA_CHECK_BOX:
    case FA_TOGGLE: uicResultApply(focused, uicToggleProcess(focused, focused->id, RPE_KEY_DOWN, 0)); break;
    case FA_RADIO: {
        // Without this test an unchecked group would look the same as the end of the group below,
        // and Space would press the member with value 0.
        if (feRadioRegionFind(focused, 1) == nullptr) {
            break;
        }
        Region* next = uicRadioNeighbour(focused, 1);
        // Space wraps, unlike Left and Right: with values 0, 1 and 2 and 2 checked, no member has
        // 3, so the one with 0 is pressed.
        if (next == nullptr) {
            uicRadioGroupEach(focused, [&next](FibAtom& member) {
                if (next == nullptr && member.value == 0) {
                    next = member.region;
                }
            });
        }
        if (next != nullptr) {
            uicRadioPress(next);
        }
        break;
    }
    default: break;
    }
    return 0;
}

uint32_t uicReturnProcess(Region*, uintptr_t, uint32_t, uint32_t)
{
    // A default control takes Return whatever has the focus. The fallback goes by the focus
    // number, so it also works when no control carries RS_FOCUS.
    Region* control = uicTopScreenControlFind(FAF_DEFAULT, 0);
    if (control == nullptr) {
        control = uicFocusNumberRegion();
    }
    if (control == nullptr || control->atom == nullptr) {
        return 0;
    }
    FibAtom* atom = control->atom;
    switch (atom->type) {
    case FA_BUTTON:
    case FA_CHECK_BOX:
    case FA_TOGGLE: {
        auto* button = reinterpret_cast<UicButton*>(control);
        uicResultApply(control, button->callback(control, atom, UIC_ACTIVATE, 0));
        break;
    }
    case FA_TEXT_ENTRY:
        // Set before the callback, which reads it. The capture begins first too, so the next
        // Return goes to the entry itself and not to this function.
        reinterpret_cast<UicEdit*>(control)->lastEvent = 1;
        uicKeyCaptureBegin(control);
        feCallbackRun(atom->name, atom, 0);
        break;
    default:
        debugPrintf("\nuicReturnProcess: don't know how to handle return for atom of type 0x%x", unsigned(atom->type));
        break;
    }
    return 0;
}

uint32_t uicEscapeKey(Region*, uintptr_t, uint32_t, uint32_t)
{
    // The arguments are ignored, which lets a text entry call this with its own region. The
    // control is used as a UicButton, so the cancel flag belongs on button atoms.
    Region* control = uicTopScreenControlFind(FAF_CANCEL, 0);
    if (control != nullptr) {
        auto* button = reinterpret_cast<UicButton*>(control);
        button->callback(control, control->atom, UIC_ACTIVATE, 0);
        uicPressSound();
    }
    return 0;
}
