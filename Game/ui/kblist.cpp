// The key-binding lists of the options screens.
#include "ui/kblist.h"

#include "core/lang.h"
#include "core/maingame.h"
#include "render/fontreg.h"
#include "render/glfont.h"
#include "ui/fe.h"
#include "ui/kb.h"
#include "ui/uic.h"

namespace {

// Connects the rows of kbBindingTable to a list control and fills a second list with the keys that
// may be bound. A binding item carries the address of its table row, so drawing and key assignment
// work on the table itself, and the table has to exist before the list is created. List events
// drive the capture: Return or a double click marks the row as waiting, the captured key goes to
// kbKeyAssign, and a moved highlight or lost focus ends the wait. The draw routines select the
// list font and put the previous font back.
constexpr const char* KB_LIST_FONT = "ov_eurosecond_11.kff";
constexpr uint32_t KB_TITLE_COLOUR = 0xFFFFFFFFu;
constexpr uint32_t KB_TITLE_FILL = 0x3F64A000u;

// The binding list whose callback ran last (a key is assigned from its
// callback), null once it is deleted.
UicListWindow* kbList = nullptr;

// The control is cast without a check, so these callbacks may only be attached to list atoms.
UicListWindow* kbListOf(FibAtom* atom)
{
    return static_cast<UicListWindow*>(atom->control);
}

// Rows one and a half lines of the list font high.
int32_t kbRowHeight()
{
    const int32_t previous = glfontSelect(fontRegAcquire(KB_LIST_FONT));
    // Integer arithmetic rounds down: a font 11 high gives 33 / 2 = 16.
    const int32_t height = glfontHeight() * 3 / 2;
    glfontSelect(previous);
    // A font that reports no height still gives rows of one pixel, never zero.
    return height > 0 ? height : 1;
}

// Valid for items of the binding list only; pool items keep packed key codes in userData, not an
// address.
KeyBindingRow* kbRowOf(const UicListItem* item)
{
    return reinterpret_cast<KeyBindingRow*>(item->userData);
}

// Every row's state from its binding.
void kbStatesSettle()
{
    for (int32_t i = 0; i < KB_ACTIONS; ++i) {
        kbBindingTable[i].state = kbBindingTable[i].boundKey != 0 ? KB_BOUND : KB_UNBOUND;
    }
}

// Clearing the flag alone would leave the row in KB_WAITING, so the states are derived again from
// the bound keys.
void kbCaptureEnd(UicListWindow* list)
{
    list->flags &= ~UIC_LIST_CAPTURE_KEY;
    kbStatesSettle();
}

const char* kbKeyName(uint32_t key)
{
    // The range test comes before the lookup because the name table has 256 entries; a key without
    // a name shows as an empty text.
    const int32_t string = key < 256 ? kbKeyNameString[key] : -1;
    return string >= 0 ? langStrings[string] : "";
}

// Unbound and waiting colours win over the highlight, so a selected row still shows its state.
uint32_t kbRowColour(const UicListItem* item, uint32_t state)
{
    if (state == KB_UNBOUND) {
        return KB_COLOUR_UNBOUND;
    }
    if (state == KB_WAITING) {
        return KB_COLOUR_WAITING;
    }
    return (item->flags & UIC_ITEM_HIGHLIGHTED) ? feColourListSelected : feColourListStandard;
}

} // namespace

void kbKeyAssign(uint32_t key)
{
    key &= 0xFF;
    if (kbList == nullptr || kbList->highlighted == nullptr) {
        return;
    }
    KeyBindingRow* edited = kbRowOf(kbList->highlighted);
    if (!kbKeyBindable[key]) {
        // The row stops waiting and its earlier key, if it had one, stays in force.
        edited->state = edited->boundKey != 0 ? KB_BOUND : KB_UNBOUND;
        feScreenOpen(feScreenStack[feStackTop].base, mainGameRunning ? "In_Game_Invalid_Key" : "Invalid_Key");
        return;
    }
    // The edited row is searched too: pressing its own key again clears it here and sets it again
    // below. If row 3 holds key 65 and row 5 captures 65, row 3 ends unbound and row 5 holds 65.
    for (int32_t i = 0; i < KB_ACTIONS; ++i) {
        if (kbBindingTable[i].boundKey == key) {
            kbBindingTable[i].boundKey = 0;
            kbBindingTable[i].state = KB_UNBOUND;
        }
    }
    edited->boundKey = key;
    edited->state = KB_BOUND;
    // The whole list is redrawn, since a row other than the edited one may have lost its key.
    regionTreeDirty(&kbList->region);
}

void OP_KeyBindingsList(const char*, FibAtom* atom)
{
    UicListWindow* list = kbListOf(atom);
    // Set before the events are looked at, because kbKeyAssign finds the edited row through it.
    kbList = list;
    if (atom->status & FAS_CREATING) {
        const int32_t height = kbRowHeight();
        uicListConfigure(list, kbListTitleDraw, nullptr, height, kbListRowDraw, height,
                         UIC_LIST_SELECTABLE | UIC_LIST_KEYBOARD);
        for (int32_t i = 0; i < KB_ACTIONS; ++i) {
            uicListItemInsert(list, reinterpret_cast<uintptr_t>(&kbBindingTable[i]), UIC_ITEM_SELECTABLE,
                              UIC_LIST_AT_HEAD);
        }
        return;
    }
    if (atom->status & FAS_DELETING) {
        // The table outlives the list, so no row may be left waiting in it.
        kbCaptureEnd(list);
        kbList = nullptr;
        return;
    }
    switch (list->lastEvent) {
    case UIC_LIST_EVENT_HIGHLIGHT:
    case UIC_LIST_EVENT_FOCUS_LOST: kbCaptureEnd(list); break;
    case UIC_LIST_EVENT_ENTER:
    case UIC_LIST_EVENT_DOUBLE_CLICK:
        if (list->highlighted != nullptr) {
            // The flag makes the list capture the next key; the row state only changes what
            // kbListRowDraw shows.
            list->flags |= UIC_LIST_CAPTURE_KEY;
            kbRowOf(list->highlighted)->state = KB_WAITING;
            regionTreeDirty(&list->region);
        }
        break;
    case UIC_LIST_EVENT_KEY_CAPTURED: kbKeyAssign(uint32_t(list->key)); break;
    default: break;
    }
}

void OP_KeyBindingsPoolList(const char*, FibAtom* atom)
{
    if (!(atom->status & FAS_CREATING)) {
        return;
    }
    UicListWindow* list = kbListOf(atom);
    uicListConfigure(list, nullptr, nullptr, 0, kbPoolRowDraw, kbRowHeight(),
                     UIC_LIST_SELECTABLE | UIC_LIST_KEYBOARD);
    // A row shows two keys, the first in the low byte and the second in the next. Bindable keys
    // 65, 66 and 67 give one item of 65 + 66 * 256 = 16961 and a last item of 67. Zero can mean
    // "no key yet" because the loop starts at 1.
    uint32_t pending = 0;
    for (uint32_t key = 1; key < 256; ++key) {
        if (!kbKeyBindable[key]) {
            continue;
        }
        if (pending == 0) {
            pending = key;
        } else {
            uicListItemInsert(list, pending | key << 8, UIC_ITEM_SELECTABLE, 0);
            pending = 0;
        }
    }
    if (pending != 0) {
        uicListItemInsert(list, pending, UIC_ITEM_SELECTABLE, 0);
    }
}

void OP_KeyResetToDefault(const char*, FibAtom*)
{
    kbBindingsDefault();
    // The binding list of the screen the button is on, when it shows one.
    FibScreen* top = feScreenStack[feStackTop].screen;
    FibAtom* listAtom = top != nullptr ? feAtomFind(top, "OP_KeyBindingsList") : nullptr;
    // Without a region there is nothing on screen to redraw.
    if (listAtom != nullptr && listAtom->region != nullptr) {
        regionTreeDirty(listAtom->region);
    }
}

void kbListTitleDraw(PrimRect* rect)
{
    const int32_t previous = glfontSelect(fontRegAcquire(KB_LIST_FONT));
    const int32_t width = rect->x1 - rect->x0;
    glfontPrint(rect->x0 + 6, rect->y0, KB_TITLE_COLOUR, langStrings[strCommandToBind]);
    // The key column starts at three fifths of the width, as in kbListRowDraw; the two must change
    // together.
    glfontPrint(rect->x0 + width * 3 / 5, rect->y0, KB_TITLE_COLOUR, langStrings[strKeyBound]);
    const PrimRect fill{rect->x0 - 2, rect->y0, rect->x1 + 1, rect->y1 - 1};
    primRectFillTranslucent2D(&fill, KB_TITLE_FILL);
    glfontSelect(previous);
}

void kbListRowDraw(PrimRect* rect, UicListItem* item)
{
    const KeyBindingRow* row = kbRowOf(item);
    const uint32_t colour = kbRowColour(item, row->state);
    const int32_t previous = glfontSelect(fontRegAcquire(KB_LIST_FONT));
    const int32_t width = rect->x1 - rect->x0;
    // The action names lie one after another in the language strings, so the action number is the
    // offset.
    glfontPrint(rect->x0 + 6, rect->y0, colour, langStrings[strkbNEXT_FORMATION + int32_t(row->action)]);
    // Waiting is tested first, because the row still holds its old key during the capture.
    const char* key = row->state == KB_WAITING ? "??????"
                      : row->boundKey != 0     ? kbKeyName(row->boundKey)
                                               : langStrings[strNoKeyBound];
    glfontPrint(rect->x0 + width * 3 / 5, rect->y0, colour, key);
    glfontSelect(previous);
}

void kbPoolRowDraw(PrimRect* rect, UicListItem* item)
{
    const uint32_t colour = (item->flags & UIC_ITEM_HIGHLIGHTED) ? feColourListSelected : feColourListStandard;
    const int32_t previous = glfontSelect(fontRegAcquire(KB_LIST_FONT));
    const auto first = uint32_t(item->userData & 0xFF);
    const auto second = uint32_t((item->userData >> 8) & 0xFF);
    glfontPrint(rect->x0 + 6, rect->y0, colour, kbKeyName(first));
    // A zero second byte marks the odd last key, which stands alone in its row.
    if (second != 0) {
        glfontPrint(rect->x0 + (rect->x1 - rect->x0) / 2, rect->y0, colour, kbKeyName(second));
    }
    glfontSelect(previous);
}
