// List windows with their scroll bars on a real screen driven by injected
// events: lines, numbering, follow-end, removals, the keys, clicks and
// double clicks, the thumb's geometry and scrolling by thumb, arrows, track
// and wheel.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/calllog.h"
#include "core/main.h"
#include "core/mem.h"
#include "fib_fixture.h"
#include "fibwrite/fibwrite.h"
#include "ingame/mr.h"
#include "tests/support/fatal_exit.h"
#include "ui/fe.h"
#include "ui/fefib.h"
#include "ui/fescroll.h"
#include "ui/mouse.h"
#include "ui/uic.h"
#include "../support/ui_input.h"

namespace {

using fibwrite::Atom;
using fibwrite::Screen;

constexpr int PAGE_DOWN = 34, HOME = 36, UP = 38, DOWN = 40, SHIFT = 16;

// The list atom's callback runs: the list's lastEvent each time.
std::vector<int32_t> events;
void record(const char*, FibAtom* atom)
{
    events.push_back(static_cast<UicListWindow*>(atom->control)->lastEvent);
}

// The list lies at (100, 100)-(300, 248), its bar at x 302 to 318: arrows
// 100-120 and 228-248, the track region 120-228, the track 124-224 (100
// pixels).  Lines of 13 pixels from y 106: ten of them.
constexpr int LIST_X = 100, LIST_Y = 100, LINE = 13, FIRST_LINE = LIST_Y + 6, BAR_X = 310;

std::vector<Screen> screens()
{
    Screen lists{"Lists"};
    lists.atoms.push_back(fibAtom(FA_FRAME_7, "", 0, 0, 640, 480));
    Atom list = fibAtom(FA_LIST_WINDOW, "Names", LIST_X, LIST_Y, 318, 248, FAF_CALLBACK);
    list.focusOrder = 1;
    lists.atoms.push_back(list);
    return {lists};
}

class Lists : public FeScreensFixture {
protected:
    void SetUp() override
    {
        events.clear();
        openScreens(screens(), "lists.fib");
        feCallbackRegister("Names", record);
        UiInput::moveAndPass(620, 460);
        feScreenOpen(mrGameRegion, "Lists");
        list = static_cast<UicListWindow*>(feAtomFind(feScreenStack[feStackTop].screen, "Names")->control);
        bar = list->scrollBar;
    }
    // Items 0 to count - 1 (their userData), selectable unless listed.
    void fill(int count, uint32_t flags = UIC_LIST_SELECTABLE | UIC_LIST_KEYBOARD,
              std::vector<int> unselectable = {})
    {
        // Screens configure their lists as the screen is made, before the
        // focus falls on them: here the screen is open already.
        uicFocusClear(nullptr);
        uicListConfigure(list, nullptr, nullptr, 0, nullptr, LINE, flags);
        for (int i = 0; i < count; ++i) {
            const bool plain = std::find(unselectable.begin(), unselectable.end(), i) != unselectable.end();
            uicListItemInsert(list, uintptr_t(i), plain ? 0 : UIC_ITEM_SELECTABLE, 0);
        }
        events.clear();
    }
    // The userData of the top item and of the highlighted one (-1 none).
    int top() const { return list->topItem != nullptr ? int(list->topItem->userData) : -1; }
    int lit() const { return list->highlighted != nullptr ? int(list->highlighted->userData) : -1; }
    std::vector<int> numbers() const
    {
        std::vector<int> out;
        for (UicListItem* item = uicListFirstItem(list); item != nullptr;
             item = item->node.next != nullptr ? static_cast<UicListItem*>(item->node.next->object) : nullptr) {
            out.push_back(item->index);
        }
        return out;
    }
    int highlightedFlags() const
    {
        int n = 0;
        for (UicListItem* item = uicListFirstItem(list); item != nullptr;
             item = item->node.next != nullptr ? static_cast<UicListItem*>(item->node.next->object) : nullptr) {
            n += (item->flags & UIC_ITEM_HIGHLIGHTED) ? 1 : 0;
        }
        return n;
    }
    void viewAt(int topIndex)
    {
        list->topItem = uicListFirstItem(list);
        list->topIndex = 0;
        for (int i = 0; i < topIndex; ++i) {
            list->topItem = static_cast<UicListItem*>(list->topItem->node.next->object);
            ++list->topIndex;
        }
        uicListThumbSync(list);
    }
    static void key(int code) { UiInput::key(code); }
    static int lineY(int line) { return FIRST_LINE + line * LINE + LINE / 2; }
    static size_t pressSounds() { return callLogCountOf("uicPressSound"); }
    UiInput input;
    UicListWindow* list = nullptr;
    UicScrollBar* bar = nullptr;
};

TEST_F(Lists, TheFrontEndGivesTheListItsBar)
{
    ASSERT_NE(nullptr, bar);
    EXPECT_EQ(list, bar->list);
    EXPECT_EQ(200, list->region.x1 - list->region.x0);
    EXPECT_EQ(1, bar->vertical);
    EXPECT_EQ(302, bar->track.x0);
    EXPECT_EQ(124, bar->track.y0);
    EXPECT_EQ(318, bar->track.x1);
    EXPECT_EQ(224, bar->track.y1);
    EXPECT_EQ(120, bar->region.y0);
    EXPECT_EQ(228, bar->region.y1);
    EXPECT_EQ(100, bar->upArrow->y0);
    EXPECT_EQ(248, bar->downArrow->y1);
}

TEST_F(Lists, VisibleLinesFollowTheHeights)
{
    const struct {
        int titleHeight, lineHeight, visible;
    } cases[] = {{0, LINE, 10}, {20, 16, 7}, {140, 16, 0}, {300, 16, 0}};
    for (const auto& c : cases) {
        uicListConfigure(list, nullptr, nullptr, c.titleHeight, nullptr, c.lineHeight, 0);
        EXPECT_EQ(c.visible, list->visibleLines) << c.titleHeight << " / " << c.lineHeight;
    }
    EXPECT_EXIT(uicListConfigure(list, nullptr, nullptr, 0, nullptr, 0, 0), testFatalExit(),
                "list window 'Names' given a line height of 0");
}

TEST_F(Lists, AFocusedListTakesTheKeysOnceConfiguredForThem)
{
    ASSERT_NE(0u, list->region.status & RS_FOCUS) << "the screen's first control";
    EXPECT_EQ(0u, list->region.status & RS_KEY_CAPTURE);
    uicListConfigure(list, nullptr, nullptr, 0, nullptr, LINE, UIC_LIST_SELECTABLE | UIC_LIST_KEYBOARD);
    EXPECT_NE(0u, list->region.status & RS_KEY_CAPTURE);
    uicListItemInsert(list, 0, UIC_ITEM_SELECTABLE, 0);
    uicListItemInsert(list, 1, UIC_ITEM_SELECTABLE, 0);
    key(DOWN);
    EXPECT_EQ(0, lit()) << "the first key highlights the first item";
    key(DOWN);
    EXPECT_EQ(1, lit());
}

TEST_F(Lists, TheThumbMeasuresTheView)
{
    const struct {
        uint16_t top, visible, total;
        int offset, length;
        float perLine;
    } cases[] = {
        {12, 10, 40, 30, 25, 2.5f},   // the track of 100 pixels
        {0, 10, 8, 0, 100, 0.0f},     // everything visible: the whole track
        {0, 1000, 2000, 0, 50, 0.05f}, // the length's product needs 32 bits
    };
    for (const auto& c : cases) {
        scThumbUpdate(bar, c.top, c.visible, c.total);
        EXPECT_EQ(c.offset, bar->thumb.y0 - bar->track.y0) << c.top << " " << c.visible << " " << c.total;
        EXPECT_EQ(c.length, bar->thumb.y1 - bar->thumb.y0) << c.top << " " << c.visible << " " << c.total;
        EXPECT_FLOAT_EQ(c.perLine, bar->pixelsPerLine);
    }
}

TEST_F(Lists, ItemsKeepConsecutiveNumbers)
{
    fill(3);
    UicListItem* head = uicListItemInsert(list, 9, UIC_ITEM_SELECTABLE, UIC_LIST_AT_HEAD);
    EXPECT_EQ((std::vector<int>{1, 2, 3, 4}), numbers());
    EXPECT_EQ(head, list->topItem);
    EXPECT_EQ(4, list->itemCount);
    EXPECT_EQ(head, uicListItemFind(list, 9));
    EXPECT_EQ(nullptr, uicListItemFind(list, 77));

    // Removing the highlighted item leaves none; removing the top item
    // brings the view back to the first.
    UicListItem* second = uicListItemFind(list, 1);
    uicListItemSelect(list, second);
    ASSERT_EQ(1, uicListItemRemove(list, second));
    EXPECT_EQ(nullptr, list->highlighted);
    EXPECT_EQ(0, highlightedFlags());
    EXPECT_EQ((std::vector<int>{1, 2, 3}), numbers());
    viewAt(2);
    uicListItemRemove(list, uicListFirstItem(list));
    EXPECT_EQ(1, list->topIndex) << "the top item moved up a place";
    EXPECT_EQ(2, top());
    uicListItemRemove(list, list->topItem);
    EXPECT_EQ(0, list->topIndex);
    EXPECT_EQ(0, top());
    EXPECT_EQ(0, uicListItemRemove(list, second)) << "no longer in the list";
    uicListRemoveAll(list);
    EXPECT_EQ(0, list->itemCount);
    EXPECT_EQ(nullptr, list->topItem);
}

TEST_F(Lists, AFollowEndListShowsItsLastItemsUntilTheUserScrollsAway)
{
    fill(10, UIC_LIST_FOLLOW_END);
    EXPECT_EQ(0, top());
    uicListItemInsert(list, 10, UIC_ITEM_SELECTABLE, 0);
    EXPECT_EQ(1, top()) << "scrolled by a line to show the new item";
    EXPECT_EQ(1, list->topIndex);
    UiInput::moveAndPass(BAR_X, 110);
    UiInput::click(BAR_X, 110); // the up arrow
    EXPECT_EQ(0, list->topIndex);
    EXPECT_NE(0u, list->flags & UIC_LIST_SCROLLED_AWAY);
    uicListItemInsert(list, 11, UIC_ITEM_SELECTABLE, 0);
    EXPECT_EQ(0, list->topIndex) << "scrolled away: the view stays";
    UiInput::click(BAR_X, 238); // the down arrow: back at the end
    EXPECT_EQ(2, list->topIndex);
    EXPECT_EQ(0u, list->flags & UIC_LIST_SCROLLED_AWAY);
    uicListItemInsert(list, 12, UIC_ITEM_SELECTABLE, 0);
    EXPECT_EQ(3, list->topIndex);
}

TEST_F(Lists, ClicksHighlightSelectableLines)
{
    fill(5, UIC_LIST_SELECTABLE, {3});
    callLogClear();
    UiInput::click(200, lineY(2));
    EXPECT_EQ(2, lit());
    EXPECT_EQ((std::vector<int32_t>{UIC_LIST_EVENT_HIGHLIGHT}), events);
    EXPECT_EQ(1u, pressSounds());
    UiInput::click(200, lineY(3));
    EXPECT_EQ(2, lit()) << "a line of an item that is not selectable";
    UiInput::click(200, lineY(6));
    EXPECT_EQ(2, lit()) << "below the last item";
    EXPECT_EQ(1u, events.size());

    // A double click: the debug message, also when it hits nothing; event 8
    // when it hits an item.
    auto doubleClick = [](int y) {
        UiInput::moveAndPass(200, y);
        ::testing::internal::CaptureStderr();
        UiInput::down(PlatButton::Left, 2);
        UiInput::pass();
        const std::string said = ::testing::internal::GetCapturedStderr();
        UiInput::up(PlatButton::Left);
        UiInput::pass();
        return said.find("Double click") != std::string::npos;
    };
    EXPECT_TRUE(doubleClick(lineY(7)));
    EXPECT_EQ(std::count(events.begin(), events.end(), UIC_LIST_EVENT_DOUBLE_CLICK), 0);
    EXPECT_TRUE(doubleClick(lineY(1)));
    EXPECT_EQ(1, lit());
    EXPECT_EQ(std::count(events.begin(), events.end(), UIC_LIST_EVENT_DOUBLE_CLICK), 1);
    EXPECT_EQ(1, highlightedFlags());
}

TEST_F(Lists, KeysMoveTheHighlightAndTheView)
{
    fill(25);
    UiInput::click(200, lineY(0)); // the focus and item 0
    ASSERT_NE(0u, list->region.status & RS_FOCUS);
    key(PAGE_DOWN);
    EXPECT_EQ(10, list->topIndex);
    EXPECT_EQ(11, lit()) << "a full page: one below the new top";
    key(UP);
    EXPECT_EQ(10, lit());
    EXPECT_EQ(UIC_LIST_EVENT_HIGHLIGHT, events.back());
    // On the last page page down goes to the last selectable item.
    viewAt(15);
    uicListItemSelect(list, uicListItemFind(list, 16));
    key(PAGE_DOWN);
    EXPECT_EQ(24, lit());
    EXPECT_EQ(15, list->topIndex);
    key(HOME);
    EXPECT_EQ(0, top());
    EXPECT_EQ(0, lit());
    // Keys typed with Shift do nothing but redraw.
    const size_t before = events.size();
    UiInput::keyDown(SHIFT);
    key(DOWN);
    UiInput::keyUp(SHIFT);
    UiInput::pass();
    EXPECT_EQ(0, lit());
    EXPECT_EQ(before, events.size());
    EXPECT_EQ(1, highlightedFlags());
}

TEST_F(Lists, PageAndHomeRules)
{
    // Last page, a highlighted item and a top line that is not selectable:
    // nothing changes.
    fill(25, UIC_LIST_SELECTABLE, {15});
    viewAt(15);
    uicListItemSelect(list, uicListItemFind(list, 17));
    uicListPageNext(list);
    EXPECT_EQ(17, lit());
    // Home without a highlighted item highlights the first.
    uicListItemSelect(list, nullptr);
    uicListHome(list);
    EXPECT_EQ(0, lit());
    EXPECT_EQ(0, list->topIndex);
    // End in a list ending on items that are not selectable.
    uicListClear(list);
    fill(12, UIC_LIST_SELECTABLE, {10, 11});
    uicListEnd(list);
    EXPECT_EQ(9, lit());
    EXPECT_EQ(2, list->topIndex);
}

TEST_F(Lists, TheTrackPagesTheThumbDrags)
{
    fill(25, 0);
    viewAt(12);
    // A press on the track below the thumb: the press sound, a page on release.
    callLogClear();
    const int below = bar->thumb.y1 + 2;
    UiInput::click(BAR_X, below);
    EXPECT_EQ(1u, pressSounds());
    EXPECT_EQ(UIC_SCROLL_PAGE, bar->eventData);
    EXPECT_EQ(15, list->topIndex) << "a page down from 12 stops at 25 - 10";
    // A drag of the thumb by 2.9 lines' worth of pixels scrolls 2 lines.
    viewAt(5);
    callLogClear();
    const int grab = bar->thumb.y0 + 2;
    UiInput::moveAndPass(BAR_X, grab);
    UiInput::down(PlatButton::Left);
    UiInput::pass();
    EXPECT_EQ(0u, pressSounds()) << "the thumb makes no sound";
    UiInput::moveAndPass(BAR_X, grab + int(2.9f * bar->pixelsPerLine));
    EXPECT_EQ(7, list->topIndex);
    UiInput::up(PlatButton::Left);
    UiInput::pass();
    EXPECT_EQ(UIC_SCROLL_DRAG_END, bar->eventData);
    EXPECT_EQ(7, list->topIndex);
    EXPECT_EQ(list->topIndex, int((bar->thumb.y0 - bar->track.y0) / bar->pixelsPerLine + 0.5f));
}

TEST_F(Lists, LineStepsAndTheWheel)
{
    fill(25, 0);
    viewAt(1);
    UiInput::click(BAR_X, 110);
    EXPECT_EQ(0, list->topIndex) << "up from 1 stops at the head";
    EXPECT_EQ(0, top());
    UiInput::moveAndPass(BAR_X, 238);
    UiInput::wheel(-1);
    UiInput::pass();
    EXPECT_EQ(3, list->topIndex) << "the wheel over an arrow scrolls like over the track";
    UiInput::moveAndPass(200, lineY(2));
    UiInput::wheel(-1);
    UiInput::pass();
    EXPECT_EQ(6, list->topIndex) << "and over the list";
    UiInput::wheel(1);
    UiInput::pass();
    EXPECT_EQ(3, list->topIndex);

    // A list shorter than its window never scrolls.
    uicListClear(list);
    fill(4, 0);
    for (int y : {110, 238, 150, 200}) {
        UiInput::click(BAR_X, y);
        EXPECT_EQ(0, list->topIndex) << y;
    }
    uicListPageNext(list);
    uicListLineNext(list);
    EXPECT_EQ(0, list->topIndex);
}

} // namespace
