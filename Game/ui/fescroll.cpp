// Standard list scrolling: scroll-bar reports into moves of a list's view.
#include "ui/fescroll.h"

#include <algorithm>

#include "core/debug.h"
#include "ui/fe.h"
#include "ui/mouse.h"
#include "ui/uic.h"

namespace {

UicListItem* itemOf(ListNode* node)
{
    return node != nullptr ? static_cast<UicListItem*>(node->object) : nullptr;
}

// The view moves to top (as far as the items go).
void feListTopSet(UicListWindow* list, int32_t top)
{
    // topItem and topIndex stand for the same row, so they step together, one node at a time; with
    // no top item the index falls back to 0.
    if (list->topItem == nullptr) {
        list->topIndex = 0;
        return;
    }
    for (; list->topIndex < top && list->topItem->node.next != nullptr; ++list->topIndex) {
        list->topItem = itemOf(list->topItem->node.next);
    }
    for (; list->topIndex > top && list->topItem->node.prev != nullptr; --list->topIndex) {
        list->topItem = itemOf(list->topItem->node.prev);
    }
}

bool feListFollows(const UicListWindow* list)
{
    return (list->flags & UIC_LIST_FOLLOW_END) != 0;
}

// Scrolled away from the end of a follow-end list, or back at its end.
void feListAwayMark(UicListWindow* list)
{
    if (list->itemCount > list->visibleLines && feListFollows(list)) {
        list->flags |= UIC_LIST_SCROLLED_AWAY;
    }
}

void feListEndMark(UicListWindow* list)
{
    // With 20 items and 8 visible lines, top index 12 leaves 8 rows and clears the mark, while 11
    // leaves 9 and keeps it.
    if (list->itemCount - list->topIndex <= list->visibleLines && feListFollows(list)) {
        list->flags &= ~UIC_LIST_SCROLLED_AWAY;
    }
}

void feListDrag(UicListWindow* list, UicScrollBar* bar)
{
    // Everything visible: the thumb fills the track and there is nothing to scroll.
    const int32_t lines = bar->pixelsPerLine > 0.0f ? int32_t(float(bar->thumbMoved) / bar->pixelsPerLine) : 0;
    // The upper limit goes first and 0 last, so a list shorter than its window (5 items, 8 lines,
    // limit -3) still ends at 0. The line count truncates: 25 pixels at 10 per line move 2 lines.
    const int32_t top = std::max(std::min(list->topIndex + lines, list->itemCount - list->visibleLines), 0);
    feListTopSet(list, top);
    uicListThumbSync(list);
    // Cleared once used, or the next page or line event would be taken for a drag.
    bar->thumbMoved = 0;
    // The away mark is set first and then taken back if the drag ended on the last page; the other
    // order would leave it set there.
    feListAwayMark(list);
    feListEndMark(list);
}

void feListPage(UicListWindow* list, const UicScrollBar* bar)
{
    // A press above the thumb pages up, any other pages down.
    if (mouseCursorY < bar->thumb.y0) {
        feListTopSet(list, std::max(list->topIndex - list->visibleLines, 0));
        feListAwayMark(list);
    } else {
        feListTopSet(list,
                     std::max(std::min(list->topIndex + list->visibleLines, list->itemCount - list->visibleLines), 0));
        feListEndMark(list);
    }
}

} // namespace

void feListLinesUp(UicListWindow* list)
{
    feListTopSet(list, std::max(list->topIndex - FE_LIST_LINE_STEP, 0));
    feListAwayMark(list);
}

void feListLinesDown(UicListWindow* list)
{
    feListTopSet(list, std::max(std::min(list->topIndex + FE_LIST_LINE_STEP, list->itemCount - list->visibleLines), 0));
    feListEndMark(list);
}

void feStandardScrollBarFunction(const char*, FibAtom* atom)
{
    auto* bar = static_cast<UicScrollBar*>(atom->control);
    UicListWindow* list = bar->list;
    if (list == nullptr) {
        return;
    }
    // A drag is handled before the switch because eventData then holds the packed mouse position,
    // not a scroll code.
    if (bar->thumbMoved != 0) {
        feListDrag(list, bar);
        regionTreeDirty(&list->region);
        return;
    }
    switch (bar->eventData) {
    case UIC_SCROLL_PAGE: feListPage(list, bar); break;
    case UIC_SCROLL_LINE_UP: feListLinesUp(list); break;
    case UIC_SCROLL_LINE_DOWN: feListLinesDown(list); break;
    default: debugPrintf("\nunhandled List Window scroll event %d", int32_t(bar->eventData)); break;
    }
    regionTreeDirty(&list->region);
    uicListThumbSync(list);
}

uint32_t feScrollBarProcess(Region* region, uintptr_t id, uint32_t event, uint32_t data)
{
    // The id tells whether the region is the bar's own or that of an arrow, which leads to the bar
    // through its owner. Both casts rely on the region lying at the start of its control.
    UicScrollBar* bar = id == UIC_SCROLL_TRACK_ID ? reinterpret_cast<UicScrollBar*>(region)
                                                  : reinterpret_cast<UicScrollArrow*>(region)->owner;
    FibAtom* atom = bar->region.atom;
    if (event == UIC_ACTIVATE && (atom->flags & FAF_CALLBACK)) {
        if (atom->name == nullptr) {
            debugPrint("\natom has no name in feScrollBarProcess");
            return 0;
        }
        bar->eventData = data;
        feCallbackRun(atom->name, atom, 0);
    } else if (event == RPE_LEFT_HELD) {
        const uint16_t along = bar->vertical ? uint16_t(data & 0xFFFF) : uint16_t(data >> 16);
        // The data word packs x in the high half and y in the low. The narrowing to int16_t
        // restores the sign: position 90 with grab point 100 gives -10, a move up or left.
        bar->thumbMoved = int16_t(along - (bar->vertical ? bar->grabY : bar->grabX));
        bar->eventData = data;
        feCallbackRun(atom->name, atom, 0);
    }
    return 0;
}

uint32_t feListWheelScroll(Region* region, uintptr_t, uint32_t event, uint32_t)
{
    auto* list = reinterpret_cast<UicListWindow*>(region);
    // The line functions move the view but not the thumb, so each branch syncs it afterwards.
    if (event == RPE_WHEEL_UP) {
        feListLinesUp(list);
        uicListThumbSync(list);
    } else if (event == RPE_WHEEL_DOWN) {
        feListLinesDown(list);
        uicListThumbSync(list);
    }
    return 0;
}
