// List windows: a scrollable list of items, one a line, below an optional
// title line, with a vertical scroll bar at its right.  The owning screen
// adds, removes, sorts and draws the items through callbacks; the list keeps
// the view (top item), the highlighted item, clicks, double clicks, the wheel
// and, when asked, the keyboard, and tells the screen through the callback
// bound to its atom's name (lastEvent says why).  Main thread only.
//
// Invariants: itemCount is the number of items; topIndex is topItem's place
// (0 the first); item numbers run consecutively in list order; highlighted
// is null or the one item carrying UIC_ITEM_HIGHLIGHTED.
#pragma once
#include <cstdint>

#include "core/list.h"
#include "render/prim.h"
#include "ui/fib.h"
#include "ui/region.h"
#include "ui/uicscroll.h"

// Item flags.
constexpr uint32_t UIC_ITEM_SELECTABLE = 0x01;
constexpr uint32_t UIC_ITEM_HIGHLIGHTED = 0x02;

// List flags.
constexpr uint32_t UIC_LIST_TITLE = 0x01;         // a title line drawn by titleDrawFn
constexpr uint32_t UIC_LIST_SELECTABLE = 0x02;    // keys and pages carry the highlight, else only scroll
constexpr uint32_t UIC_LIST_TITLE_CLICK = 0x04;   // clicks on the title call titleClickFn
constexpr uint32_t UIC_LIST_FOLLOW_END = 0x10;    // new items keep the last ones in view
constexpr uint32_t UIC_LIST_KEYBOARD = 0x20;      // takes the focus on a press and the keys with it
constexpr uint32_t UIC_LIST_SCROLLED_AWAY = 0x40; // the user scrolled off the end of a follow-end list
constexpr uint32_t UIC_LIST_CAPTURE_KEY = 0x80;   // the next key typed goes to the callback

// lastEvent: why the atom's callback runs.
constexpr int32_t UIC_LIST_EVENT_FOCUS_LOST = 2;
constexpr int32_t UIC_LIST_EVENT_ENTER = 3; // Return or Space
constexpr int32_t UIC_LIST_EVENT_HIGHLIGHT = 6;
constexpr int32_t UIC_LIST_EVENT_DOUBLE_CLICK = 8;
constexpr int32_t UIC_LIST_EVENT_KEY_CAPTURED = 9; // the key is in key

// uicListItemInsert's place: at the head, anything else at the end.
constexpr int32_t UIC_LIST_AT_HEAD = 1;

struct UicListItem {
    ListNode node; // in the list's items; its object is the item
    uint32_t flags;
    int32_t index;      // the line number
    uintptr_t userData; // the owner's (the list never frees it)
};

using UicListTitleClickFn = void (*)(Region* list, int32_t mouseX);
using UicListTitleDrawFn = void (*)(PrimRect* rect);
using UicListItemDrawFn = void (*)(PrimRect* rect, UicListItem* item);
// Nonzero when a must come after b.
using UicListCompareFn = int (*)(void* a, void* b);

struct UicListWindow {
    Region region;
    RegionProcessFn scrollCallback; // gets the wheel events
    FibScreen* screen;
    uint32_t flags;
    int32_t titleHeight;
    UicListTitleClickFn titleClickFn;
    UicListTitleDrawFn titleDrawFn;
    int32_t sortColumn; // kept for the owner: -1
    int32_t sortOrder;  // kept for the owner: 1
    int32_t lineHeight;
    LinkedList items;
    UicListItemDrawFn itemDrawFn;
    UicListItem* topItem; // on the first visible line, null when empty
    UicScrollBar* scrollBar;
    FibAtom scrollBarAtom; // the atom the front end built for the scroll bar
    int32_t itemCount;
    int32_t topIndex;
    int32_t visibleLines;
    UicListItem* highlighted;
    int32_t lastEvent;
    int32_t key; // the key captured with UIC_LIST_CAPTURE_KEY
};

// The inset of the content from the list's rectangle, in pixels.
extern int32_t uicListInset;

// A list for the atom (its data word then holds the list), empty, disabled
// when the atom starts so, drawn unless the atom is hidden.
UicListWindow* uicListCreate(Region* parent, FibAtom* atom, int32_t x, int32_t y, int32_t width, int32_t height,
                             RegionProcessFn scrollCallback);
// The screen's settings: flags (UIC_LIST_TITLE and UIC_LIST_TITLE_CLICK are
// added for the functions given), the functions and heights; the number of
// visible lines follows.  A line height of 0 is a fatal error.
void uicListConfigure(UicListWindow* list, UicListTitleDrawFn titleDraw, UicListTitleClickFn titleClick,
                      int32_t titleHeight, UicListItemDrawFn itemDraw, int32_t lineHeight, uint32_t flags);
// A new item at the head or the end; a highlighted one becomes the
// highlight and is scrolled into view.
UicListItem* uicListItemInsert(UicListWindow* list, uintptr_t userData, uint32_t itemFlags, int32_t where);
// The first item holding the value, or null.
UicListItem* uicListItemFind(const UicListWindow* list, uintptr_t value);
// Frees the item; 0 when it is not in the list.
int32_t uicListItemRemove(UicListWindow* list, UicListItem* item);
UicListItem* uicListFirstItem(const UicListWindow* list);
// Removes the items one by one; uicListClear frees them at once.
void uicListRemoveAll(UicListWindow* list);
void uicListClear(UicListWindow* list);
// Stable sort, renumbered from 0, the view back at the first item.
void uicListItemsSort(UicListWindow* list, UicListCompareFn compare);
// The highlight moves to the item (none for null), scrolled into view.
void uicListItemSelect(UicListWindow* list, UicListItem* item);
// The keys' moves, also for screens (the page keys of chat entries).
void uicListLinePrev(UicListWindow* list);
void uicListLineNext(UicListWindow* list);
void uicListHome(UicListWindow* list);
void uicListEnd(UicListWindow* list);
void uicListPagePrev(UicListWindow* list);
void uicListPageNext(UicListWindow* list);
// The selectable item on the line at screen row y, or null.
UicListItem* uicListItemAtY(const UicListWindow* list, int32_t y);
// The scroll bar's thumb for the view.
void uicListThumbSync(UicListWindow* list);

// The list's process function (by which the focus tells a list) and draw.
uint32_t uicListProcess(Region* region, uintptr_t id, uint32_t event, uint32_t data);
void uicListDraw(Region* region);
