// List windows: items, the view, the highlight, the keys and the mouse.
#include "ui/uiclist.h"

#include <algorithm>

#include "core/debug.h"
#include "core/mem.h"
#include "ui/fe.h"
#include "ui/ferdeco.h"
#include "ui/mouse.h"
#include "ui/uic.h"
#include "ui/uicfocus.h"

// Draws a list of items and turns keys, clicks and scrolling into moves of its view and highlight.
// Events enter at uicListProcess, which hands them to processEvent; that moves the highlight or
// the view and then runs the atom's callback with the reason in lastEvent. The view is the pair
// topItem and topIndex, and whatever changes one must change the other and then call
// uicListThumbSync. A list must be created, then configured, before it shows lines, because
// visibleLines stays 0 until the line height is known. Drawing and hit testing both walk from
// topItem, so their line geometry has to agree.
int32_t uicListInset = 6;

namespace {

// Double clicks and keys are absent here: uicListConfigure adds RPE_LEFT_DOUBLE for a configured
// list and RPE_KEY_DOWN for a keyboard list only.
constexpr uint32_t UIC_LIST_FILTER = RPE_ENTER | RPE_EXIT | RPE_ENTER_LEFT_HELD | RPE_EXIT_LEFT_HELD | RPE_WHEEL_UP |
                                     RPE_WHEEL_DOWN | RPE_LEFT_HELD | RPE_LEFT_DOWN | RPE_LEFT_UP;
// The keys a list takes.
constexpr uint32_t KEY_TAB = 9, KEY_RETURN = 13, KEY_ESCAPE = 27, KEY_SPACE = 32, KEY_PAGE_UP = 33,
                   KEY_PAGE_DOWN = 34, KEY_END = 35, KEY_HOME = 36, KEY_LEFT = 37, KEY_UP = 38, KEY_RIGHT = 39,
                   KEY_DOWN = 40;

// Null passes through, so walks with nextOf and prevOf end on null at either end of the list, and
// an empty list's head or tail gives null too.
UicListItem* itemOf(ListNode* node)
{
    return node != nullptr ? static_cast<UicListItem*>(node->object) : nullptr;
}

UicListItem* nextOf(const UicListItem* item)
{
    return itemOf(item->node.next);
}

UicListItem* prevOf(const UicListItem* item)
{
    return itemOf(item->node.prev);
}

UicListItem* lastOf(const UicListWindow* list)
{
    return itemOf(list->items.tail);
}

// Marks the list and also the screens above its own, for changes that come from outside the list's
// own events while another screen may cover it.
void listDirty(UicListWindow* list)
{
    regionTreeDirty(&list->region);
    regionScreensAboveDirty(&list->region);
}

// The highlight (flag and pointer) moves to the item, or away for null.
void highlightMove(UicListWindow* list, UicListItem* item)
{
    // The old flag goes off before the new one goes on. In the other order, moving the highlight
    // to the item that already has it would leave the pointer set but the flag cleared.
    if (list->highlighted != nullptr) {
        list->highlighted->flags &= ~UIC_ITEM_HIGHLIGHTED;
    }
    list->highlighted = item;
    if (item != nullptr) {
        item->flags |= UIC_ITEM_HIGHLIGHTED;
    }
}

// The view moves until the highlighted item is on a visible line: the first
// when it was above, the last when it was below.
void scrollIntoView(UicListWindow* list)
{
    if (list->highlighted == nullptr || list->topItem == nullptr) {
        return;
    }
    // The highlight's line relative to the view. With 5 visible lines and the top item numbered
    // 10, a highlight on 7 gives -3 and the view moves up three, to 7. A highlight on 17 gives 7
    // and the view moves down three, to 13, so that 17 is on the fifth line. Only differences of
    // item numbers count, so the numbering may start anywhere.
    int32_t n = list->highlighted->index - list->topItem->index;
    for (; n < 0 && prevOf(list->topItem) != nullptr; ++n) {
        list->topItem = prevOf(list->topItem);
        --list->topIndex;
    }
    for (; n >= list->visibleLines && nextOf(list->topItem) != nullptr; --n) {
        list->topItem = nextOf(list->topItem);
        ++list->topIndex;
    }
    uicListThumbSync(list);
}

// The highlight steps back to the nearest selectable item at or above it;
// none left: no highlight.
void backToSelectable(UicListWindow* list)
{
    UicListItem* item = list->highlighted;
    if (item == nullptr) {
        return;
    }
    // The search goes upward only. When it stops on the first item and that is not selectable
    // either, the highlight is removed, even if selectable items follow below.
    while (!(item->flags & UIC_ITEM_SELECTABLE) && prevOf(item) != nullptr) {
        item = prevOf(item);
    }
    highlightMove(list, (item->flags & UIC_ITEM_SELECTABLE) ? item : nullptr);
}

// Tests the item itself before stepping, so a caller that wants to leave the current item must
// pass its neighbour. The step function, nextOf or prevOf, sets the direction; null comes back
// when the end is reached or when item was null.
UicListItem* firstSelectableFrom(UicListItem* item, UicListItem* (*step)(const UicListItem*))
{
    while (item != nullptr && !(item->flags & UIC_ITEM_SELECTABLE)) {
        item = step(item);
    }
    return item;
}

// The item count places on from item (or the last one reached).
UicListItem* stepDown(UicListItem* item, int32_t count)
{
    for (; count > 0 && nextOf(item) != nullptr; --count) {
        item = nextOf(item);
    }
    return item;
}

// Numbers the item and its followers consecutively; a null item, as after removing the last one,
// changes nothing.
void renumberFrom(UicListItem* item, int32_t number)
{
    for (; item != nullptr; item = nextOf(item)) {
        item->index = number++;
    }
}

// The reason is stored before the call because the callback is found by the atom's name and gets
// only the atom; it reads lastEvent from the list. The list must have its atom set.
void callbackRun(UicListWindow* list, int32_t why)
{
    list->lastEvent = why;
    FibAtom* atom = list->region.atom;
    feCallbackRun(atom->name, atom, 0);
}

// The catcher of a key handler among the list's siblings gets the key.
void siblingKeyRun(UicListWindow* list, RegionProcessFn handler)
{
    // The handler is called with the catcher's own id, since that holds the screen's count of
    // focusable controls, which the key functions need. Without such a catcher the key is dropped.
    Region* catcher = regionChildFindByProcess(&list->region, handler);
    if (catcher != nullptr) {
        handler(catcher, catcher->id, RPE_KEY_DOWN, 0);
    }
}

// Tab, Return, Space and Escape return at once, while the moving keys break out to the common end,
// where the highlight is reported. Tab has to be passed on by hand because the catchers are
// suspended while a keyboard list holds the keys.
uint32_t keyProcess(UicListWindow* list, uint32_t key)
{
    switch (key) {
    case KEY_TAB: siblingKeyRun(list, uicTabKey); return REGION_RESULT_DIRTY;
    case KEY_RETURN:
    case KEY_SPACE: callbackRun(list, UIC_LIST_EVENT_ENTER); return REGION_RESULT_DIRTY;
    case KEY_ESCAPE: uicEscapeKey(&list->region, 0, RPE_KEY_DOWN, 0); return REGION_RESULT_DIRTY;
    case KEY_PAGE_UP: uicListPagePrev(list); break;
    case KEY_PAGE_DOWN: uicListPageNext(list); break;
    case KEY_END: uicListEnd(list); break;
    case KEY_HOME: uicListHome(list); break;
    case KEY_LEFT:
    case KEY_UP: uicListLinePrev(list); break;
    case KEY_RIGHT:
    case KEY_DOWN: uicListLineNext(list); break;
    default: return REGION_RESULT_DIRTY;
    }
    // Runs after any moving key, even one that could not move, such as Up on the first item, so
    // the callback must accept the same highlight twice. A list with no highlight only scrolls,
    // without sound or callback.
    if (list->highlighted != nullptr) {
        list->highlighted->flags |= UIC_ITEM_HIGHLIGHTED;
        uicPressSound();
        callbackRun(list, UIC_LIST_EVENT_HIGHLIGHT);
    }
    return REGION_RESULT_DIRTY;
}

// A click or a double click on a line: the hit item becomes highlighted.
uint32_t lineClick(UicListWindow* list, int32_t why)
{
    // Returning 0 keeps uicListProcess from marking an empty list for redraw.
    if (list->itemCount == 0) {
        return 0;
    }
    UicListItem* hit = uicListItemAtY(list, mouseCursorY);
    // A click on an item that is not selectable, or below the last one, gives null and leaves the
    // highlight where it was, with no callback.
    if (hit != nullptr) {
        highlightMove(list, hit);
        if (why == UIC_LIST_EVENT_HIGHLIGHT) {
            uicPressSound();
        }
        callbackRun(list, why);
    }
    return REGION_RESULT_DIRTY;
}

// The result decides the redraw: uicListProcess marks the region dirty for anything but 0.
uint32_t processEvent(UicListWindow* list, uintptr_t id, uint32_t event, uint32_t data)
{
    switch (event) {
    case RPE_KEY_DOWN:
        // Capture comes before the normal keys, so even Tab or Escape goes to the callback. The
        // key is stored first for the callback to read, and the flag is taken off after it
        // returns, so one request captures one key.
        if (list->flags & UIC_LIST_CAPTURE_KEY) {
            list->key = int32_t(data);
            callbackRun(list, UIC_LIST_EVENT_KEY_CAPTURED);
            list->flags &= ~UIC_LIST_CAPTURE_KEY;
            return 0;
        }
        return keyProcess(list, data);
    case RPE_LEFT_DOUBLE: debugPrint("\nDouble click"); return lineClick(list, UIC_LIST_EVENT_DOUBLE_CLICK);
    case RPE_LEFT_UP:
        // A release above the items belongs to the title and never reaches the lines, whether or
        // not the title takes clicks. The flag alone guards the call, so whoever passes
        // UIC_LIST_TITLE_CLICK must also give the function.
        if (mouseCursorY < list->region.y0 + list->titleHeight) {
            if (list->flags & UIC_LIST_TITLE_CLICK) {
                list->titleClickFn(&list->region, mouseCursorX);
            }
            return REGION_RESULT_DIRTY;
        }
        return lineClick(list, UIC_LIST_EVENT_HIGHLIGHT);
    case RPE_WHEEL_UP:
    case RPE_WHEEL_DOWN:
        // The wheel does not move the view here; the owner's callback decides what it does.
        if (list->scrollCallback != nullptr) {
            list->scrollCallback(&list->region, id, event, data);
        }
        return REGION_RESULT_DIRTY;
    case RPE_LEFT_DOWN:
        // The old holder gives up the focus before the list takes it, which keeps one focused
        // control at most. A list that already has the focus skips this, so its key buffer is not
        // emptied by every press.
        if (!(list->region.status & RS_FOCUS) && (list->flags & UIC_LIST_KEYBOARD)) {
            uicFocusClear(nullptr);
            uicFocusSet(&list->region);
            return REGION_RESULT_DIRTY;
        }
        return 0;
    default: return 0;
    }
}

void uicListHighlightDraw(const PrimRect* line)
{
    // The frame reaches 2 pixels left and 1 pixel right of the line, and stops one row short of
    // y1, where the next line starts: a line from 100 to 120 gives a box from 100 to 119.
    const PrimRect rect{line->x0 - 2, line->y0, line->x1 + 1, line->y1 - 1};
    primRectFillTranslucent2D(&rect, feColourListHighlight);
    primRectFrame2D(&rect, 1, feColourListHighlightBorder);
}

} // namespace

UicListWindow* uicListCreate(Region* parent, FibAtom* atom, int32_t x, int32_t y, int32_t width, int32_t height,
                             RegionProcessFn scrollCallback)
{
    // The region is allocated with room for the rest of the list behind it, so region must stay
    // the first member of UicListWindow; the casts here, in uicListProcess and in uicListDraw
    // depend on it. The atom's address serves as the region's id.
    auto* list = reinterpret_cast<UicListWindow*>(regionChildCreate(parent, reinterpret_cast<uintptr_t>(atom), x, y,
                                                                    width, height,
                                                                    sizeof(UicListWindow) - sizeof(Region),
                                                                    UIC_LIST_FILTER));
    if (atom->flags & FAF_DISABLED) {
        list->region.status |= RS_DISABLED;
    }
    regionProcessFnSet(&list->region, uicListProcess);
    if (!(atom->flags & FAF_HIDDEN)) {
        regionDrawFnSet(&list->region, uicListDraw);
    }
    list->region.atom = atom;
    list->scrollCallback = scrollCallback;
    list->screen = nullptr;
    list->flags = 0;
    list->titleHeight = 0;
    list->titleClickFn = nullptr;
    list->titleDrawFn = nullptr;
    list->sortColumn = -1;
    list->sortOrder = 1;
    // With the line height and the visible lines at 0, nothing is drawn or hit until
    // uicListConfigure has run.
    list->lineHeight = 0;
    listSetEmpty(&list->items);
    list->itemDrawFn = nullptr;
    list->topItem = nullptr;
    list->scrollBar = nullptr;
    list->scrollBarAtom = FibAtom{};
    list->itemCount = 0;
    list->topIndex = 0;
    list->visibleLines = 0;
    list->highlighted = nullptr;
    list->lastEvent = 0;
    list->key = 0;
    atom->control = list;
    return list;
}

void uicListConfigure(UicListWindow* list, UicListTitleDrawFn titleDraw, UicListTitleClickFn titleClick,
                      int32_t titleHeight, UicListItemDrawFn itemDraw, int32_t lineHeight, uint32_t flags)
{
    // The height is a divisor below, so zero must stop here. The atom and its name are checked for
    // null only to keep the message itself from failing.
    if (lineHeight <= 0) {
        const char* name = list->region.atom != nullptr ? list->region.atom->name : nullptr;
        debugFatalExitf(__FILE__, __LINE__, "uicListConfigure: list window '%s' given a line height of %d",
                        name != nullptr ? name : "", lineHeight);
    }
    // Replaces all earlier flags, including a pending key capture or UIC_LIST_SCROLLED_AWAY, so
    // such flags must be set after configuring.
    list->flags = flags;
    if (flags & UIC_LIST_KEYBOARD) {
        list->region.filter |= RPE_KEY_DOWN;
    }
    if (titleDraw != nullptr) {
        list->flags |= UIC_LIST_TITLE;
    }
    if (titleClick != nullptr) {
        list->flags |= UIC_LIST_TITLE_CLICK;
    }
    list->region.filter |= RPE_LEFT_DOUBLE;
    list->titleDrawFn = titleDraw;
    list->titleClickFn = titleClick;
    list->titleHeight = titleHeight;
    list->itemDrawFn = itemDraw;
    list->lineHeight = lineHeight;
    // The inset counts at top and bottom. A list 200 high with a title of 20 and an inset of 6 has
    // 200 - 20 - 12 = 168 rows; at 16 a line that is 10 lines, the 8 rows left over staying blank.
    // A list too small for its title gives 0, not a negative count.
    const int32_t room = list->region.y1 - list->region.y0 - titleHeight - 2 * uicListInset;
    list->visibleLines = std::max(0, room / lineHeight);
    uicListThumbSync(list);
    // The first control of a screen has the focus before its create callback
    // configures it: a keyboard list then takes the keys at once.
    if ((flags & UIC_LIST_KEYBOARD) && (list->region.status & RS_FOCUS)) {
        uicFocusSet(&list->region);
    }
}

// Links and numbers the item first, then settles the view and the highlight, and syncs the thumb
// last so that it sees the final counts.
UicListItem* uicListItemInsert(UicListWindow* list, uintptr_t userData, uint32_t itemFlags, int32_t where)
{
    auto* item = static_cast<UicListItem*>(memAlloc(sizeof(UicListItem), 8));
    item->flags = itemFlags;
    item->userData = userData;
    UicListItem* first = itemOf(list->items.head);
    if (first == nullptr) {
        list->topItem = item;
        list->topIndex = 0;
        listAppend(&list->items, &item->node, item);
        item->index = 0;
    } else if (where == UIC_LIST_AT_HEAD) {
        // The view jumps to the new head. The numbers run on from the old first one and need not
        // start at 0, which is enough because other code compares numbers only with each other.
        listPrepend(&list->items, &item->node, item);
        list->topItem = item;
        list->topIndex = 0;
        renumberFrom(item, first->index + 1);
    } else {
        // Read before appending; afterwards lastOf would return the new item, whose number is not
        // set yet.
        const int32_t number = lastOf(list)->index + 1;
        listAppend(&list->items, &item->node, item);
        item->index = number;
    }
    ++list->itemCount;
    listDirty(list);
    // A follow-end list shows its last full page. With 12 items and 5 lines the count starts at
    // index 11 and goes back four items, so topIndex is 7. Nothing moves while all items fit or
    // while the user has scrolled away.
    if (list->itemCount > list->visibleLines && (list->flags & UIC_LIST_FOLLOW_END) &&
        !(list->flags & UIC_LIST_SCROLLED_AWAY)) {
        UicListItem* top = lastOf(list);
        list->topIndex = list->itemCount - 1;
        for (int32_t covered = 1; prevOf(top) != nullptr && covered < list->visibleLines; ++covered) {
            top = prevOf(top);
            --list->topIndex;
        }
        list->topItem = top;
    }
    // The highlight has to go through highlightMove, which takes the flag from its earlier holder;
    // setting it on the item alone would leave two items carrying it.
    if (itemFlags & UIC_ITEM_HIGHLIGHTED) {
        item->flags &= ~UIC_ITEM_HIGHLIGHTED;
        highlightMove(list, item);
        scrollIntoView(list);
    }
    uicListThumbSync(list);
    return item;
}

// Compares the stored values themselves, so with duplicates the one nearest the head is found.
UicListItem* uicListItemFind(const UicListWindow* list, uintptr_t value)
{
    for (UicListItem* item = itemOf(list->items.head); item != nullptr; item = nextOf(item)) {
        if (item->userData == value) {
            return item;
        }
    }
    return nullptr;
}

int32_t uicListItemRemove(UicListWindow* list, UicListItem* item)
{
    // Looks the pointer up by walking the list before anything in it is read, so an item of
    // another list or an already removed one changes nothing.
    UicListItem* it = itemOf(list->items.head);
    while (it != nullptr && it != item) {
        it = nextOf(it);
    }
    if (it == nullptr) {
        return 0;
    }
    // The follower and the number are taken before the item is freed; the items behind it then
    // close the gap, the follower taking over the number.
    UicListItem* following = nextOf(item);
    const int32_t number = item->index;
    if (list->highlighted == item) {
        list->highlighted = nullptr;
    }
    const bool wasTop = item == list->topItem;
    listNodeUnlink(&item->node);
    memRelease(item);
    --list->itemCount;
    renumberFrom(following, number);
    if (wasTop) {
        // Removing the top item sends the view back to the start, and gives null when it was the
        // last item left. In the other case the top item still exists, so its distance from the
        // head gives the new topIndex.
        list->topItem = itemOf(list->items.head);
        list->topIndex = 0;
    } else {
        list->topIndex = list->topItem->index - itemOf(list->items.head)->index;
    }
    uicListThumbSync(list);
    listDirty(list);
    return 1;
}

UicListItem* uicListFirstItem(const UicListWindow* list)
{
    return itemOf(list->items.head);
}

void uicListRemoveAll(UicListWindow* list)
{
    while (list->items.head != nullptr) {
        uicListItemRemove(list, itemOf(list->items.head));
    }
}

void uicListClear(UicListWindow* list)
{
    // The items are freed together, so both pointers into them must be nulled below.
    listFreeAllObjects(&list->items);
    list->topIndex = 0;
    list->itemCount = 0;
    list->topItem = nullptr;
    list->highlighted = nullptr;
}

void uicListItemsSort(UicListWindow* list, UicListCompareFn compare)
{
    if (list->items.head == nullptr) {
        return;
    }
    listSortMerge(&list->items, compare);
    renumberFrom(itemOf(list->items.head), 0);
    // The view returns to the start, but the highlight is neither changed nor scrolled to and may
    // end up outside the view.
    list->topItem = itemOf(list->items.head);
    list->topIndex = 0;
    uicListThumbSync(list);
}

void uicListItemSelect(UicListWindow* list, UicListItem* item)
{
    highlightMove(list, item);
    scrollIntoView(list);
}

// A selectable list moves its highlight and drags the view along; any other list scrolls by one
// line. Without a highlight the first press only sets one, on the first selectable item.
void uicListLinePrev(UicListWindow* list)
{
    if (list->flags & UIC_LIST_SELECTABLE) {
        if (list->highlighted == nullptr) {
            highlightMove(list, firstSelectableFrom(itemOf(list->items.head), nextOf));
            return;
        }
        UicListItem* above = prevOf(list->highlighted);
        // Unselectable items are skipped; when none above can be selected the highlight stays put.
        if (above != nullptr && (above = firstSelectableFrom(above, prevOf)) != nullptr) {
            highlightMove(list, above);
            scrollIntoView(list);
        }
        return;
    }
    if (list->topItem != nullptr && prevOf(list->topItem) != nullptr) {
        list->topItem = prevOf(list->topItem);
        --list->topIndex;
        uicListThumbSync(list);
    }
}

void uicListLineNext(UicListWindow* list)
{
    if (list->flags & UIC_LIST_SELECTABLE) {
        if (list->highlighted == nullptr) {
            highlightMove(list, firstSelectableFrom(itemOf(list->items.head), nextOf));
            return;
        }
        UicListItem* below = nextOf(list->highlighted);
        if (below != nullptr && (below = firstSelectableFrom(below, nextOf)) != nullptr) {
            highlightMove(list, below);
            scrollIntoView(list);
        }
        return;
    }
    // Scrolling stops when the last item reaches the last line: with 12 items and 5 lines topIndex
    // goes no higher than 7.
    if (list->topItem != nullptr && list->topIndex < list->itemCount - list->visibleLines &&
        nextOf(list->topItem) != nullptr) {
        list->topItem = nextOf(list->topItem);
        ++list->topIndex;
        uicListThumbSync(list);
    }
}

void uicListHome(UicListWindow* list)
{
    UicListItem* first = itemOf(list->items.head);
    if (first == nullptr) {
        return;
    }
    list->topItem = first;
    list->topIndex = 0;
    if (list->flags & UIC_LIST_SELECTABLE) {
        highlightMove(list, first);
    }
    uicListThumbSync(list);
}

void uicListEnd(UicListWindow* list)
{
    UicListItem* last = lastOf(list);
    if (last == nullptr) {
        return;
    }
    if (list->itemCount > list->visibleLines) {
        // Without a visible line the view stands on the last item.
        UicListItem* top = last;
        int32_t back = 0;
        for (; back < list->visibleLines - 1 && prevOf(top) != nullptr; ++back) {
            top = prevOf(top);
        }
        list->topItem = top;
        list->topIndex = list->itemCount - 1 - back;
    }
    if (list->flags & UIC_LIST_SELECTABLE) {
        // The highlight goes to the last selectable item, which can lie above the view when many
        // unselectable ones end the list.
        UicListItem* target = firstSelectableFrom(last, prevOf);
        if (target != nullptr) {
            highlightMove(list, target);
        }
        // Matters only when no target was found: the old highlight then finds nothing selectable
        // above it and goes out.
        backToSelectable(list);
    }
    uicListThumbSync(list);
}

// Moves the view up by a page or as far as it goes, then puts the highlight on the second visible
// line. With 5 lines and topIndex 7 the view goes to 2 and the highlight to 3. When the view was
// already at the start, the highlight goes to the first item.
void uicListPagePrev(UicListWindow* list)
{
    int32_t steps = 0;
    if (list->topItem != nullptr && list->topIndex > 0 && list->visibleLines > 0) {
        for (; steps < list->visibleLines && prevOf(list->topItem) != nullptr; ++steps) {
            list->topItem = prevOf(list->topItem);
            --list->topIndex;
        }
    }
    if ((list->flags & UIC_LIST_SELECTABLE) && list->highlighted != nullptr && list->topItem != nullptr &&
        (list->topItem->flags & UIC_ITEM_SELECTABLE)) {
        highlightMove(list, list->topItem);
        if (steps > 0) {
            highlightMove(list, stepDown(list->topItem, 1));
        } else {
            highlightMove(list, itemOf(list->items.head));
        }
    }
    uicListThumbSync(list);
}

// With 12 items and 5 lines, from the start: the first press takes five steps, so the view is at 5
// and the highlight on 6. The second can take only two, to the limit of 7, and the highlight goes
// two below the top, to 9. The third takes none and highlights the last selectable item.
void uicListPageNext(UicListWindow* list)
{
    int32_t steps = 0;
    if (list->topItem != nullptr && list->topIndex < list->itemCount - list->visibleLines) {
        for (; steps < list->visibleLines && list->topIndex < list->itemCount - list->visibleLines &&
               nextOf(list->topItem) != nullptr;
             ++steps) {
            list->topItem = nextOf(list->topItem);
            ++list->topIndex;
        }
        if (list->flags & UIC_LIST_SELECTABLE) {
            backToSelectable(list);
        }
    }
    if ((list->flags & UIC_LIST_SELECTABLE) && list->highlighted != nullptr && list->topItem != nullptr &&
        (list->topItem->flags & UIC_ITEM_SELECTABLE)) {
        highlightMove(list, list->topItem);
        if (steps == 0) {
            UicListItem* last = firstSelectableFrom(lastOf(list), prevOf);
            if (last != nullptr) {
                highlightMove(list, last);
            }
        } else {
            highlightMove(list, stepDown(list->topItem, steps < list->visibleLines ? steps : 1));
        }
        // The line reached by counting may not be selectable, so the highlight steps up from it.
        backToSelectable(list);
    }
    uicListThumbSync(list);
}

// Finds the first line whose lower edge is below y. With lines starting at 126 and 16 high, y 150
// is past the first edge, 142, but before the second, 158, so it hits the second line. A row above
// the first line also counts as the first; one below the last line or item gives null.
UicListItem* uicListItemAtY(const UicListWindow* list, int32_t y)
{
    const int32_t first = list->region.y0 + list->titleHeight + uicListInset;
    UicListItem* item = list->topItem;
    for (int32_t line = 0; line < list->visibleLines && item != nullptr; ++line, item = nextOf(item)) {
        if (y < first + (line + 1) * list->lineHeight) {
            return (item->flags & UIC_ITEM_SELECTABLE) ? item : nullptr;
        }
    }
    return nullptr;
}

void uicListThumbSync(UicListWindow* list)
{
    // A list may have no scroll bar. The counts are cut to 16 bits, so the thumb is right for up
    // to 65535 items.
    if (list->scrollBar != nullptr) {
        scThumbUpdate(list->scrollBar, uint16_t(list->topIndex), uint16_t(list->visibleLines),
                      uint16_t(list->itemCount));
    }
}

uint32_t uicListProcess(Region* region, uintptr_t id, uint32_t event, uint32_t data)
{
    auto* list = reinterpret_cast<UicListWindow*>(region);
    const uint32_t result = processEvent(list, id, event, data);
    if (result != 0) {
        regionTreeDirty(region);
    }
    return result;
}

void uicListDraw(Region* region)
{
    auto* list = reinterpret_cast<UicListWindow*>(region);
    const int32_t inset = uicListInset;
    const PrimRect outer{region->x0, region->y0, region->x1, region->y1};
    primRectFill2D(&outer, feColourBackground);
    ferInfoBoxDraw(&outer, (region->status & RS_FOCUS) ? 1 : 0);
    const PrimRect inner{region->x0 + inset, region->y0 + inset, region->x1 - inset, region->y1 - inset};
    primRectFill2D(&inner, feColourBackground);
    if ((list->flags & UIC_LIST_TITLE) && list->titleDrawFn != nullptr) {
        PrimRect title{inner.x0, inner.y0, inner.x1, inner.y0 + list->titleHeight};
        list->titleDrawFn(&title);
    }
    // Starts at the same row as uicListItemAtY; change both together, or clicks will hit other
    // lines than those shown.
    PrimRect line{inner.x0, region->y0 + list->titleHeight + inset, inner.x1,
                  region->y0 + list->titleHeight + inset + list->lineHeight};
    UicListItem* item = list->topItem;
    for (int32_t n = 0; n < list->visibleLines && item != nullptr; ++n, item = nextOf(item)) {
        if (list->itemDrawFn != nullptr) {
            // The item's draw function gets a copy, so it may alter its rectangle without shifting
            // the highlight or the lines that follow.
            PrimRect rect = line;
            list->itemDrawFn(&rect, item);
        }
        // Drawn after the item because the translucent fill has to lie over its content.
        if (item->flags & UIC_ITEM_HIGHLIGHTED) {
            uicListHighlightDraw(&line);
        }
        line.y0 += list->lineHeight;
        line.y1 += list->lineHeight;
    }
}
