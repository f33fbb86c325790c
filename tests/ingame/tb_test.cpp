// The task bar on the sample screen through injected mouse moves and clicks
// on the test universe: the bottom edge raising it and leaving lowering it,
// move mode, gestures, the holders' bits and the script's input lock keeping
// it down, the order and tactics counts with their 0.5 s refresh, the
// tactics toggles, the health bar's colours; the objectives list (wrapping, the secondary heading, the
// click highlight, removal) and the hyperspace button in its place.
#include <string>
#include <vector>

#include "../support/fake_gl.h"
#include "../support/font_record.h"
#include "../support/sample_fonts.h"
#include "../support/temp_folder.h"
#include "ai/aivar.h"
#include "core/calllog.h"
#include "core/lang.h"
#include "core/file.h"
#include "core/mainmenu.h"
#include "core/mem.h"
#include "core/sgchunk.h"
#include "core/task.h"
#include "gameview_fixture.h"
#include "ingame/tb.h"
#include "render/glfont.h"
#include "render/prim.h"
#include "script/po.h"
#include "script/sp.h"
#include "ui/fe.h"
#include "ui/fib.h"
#include "ui/mouse.h"
#include "ui/uiclist.h"
#include "universe/univtick.h"

namespace {

// Raises and lowers the in-game task bar by moving the pointer between the screen's last row and
// its middle, then reads the bar's globals and screen regions to see what happened. Two things
// decide whether the bar rises: where the pointer goes and the bits in tbLockFlags, which outlive
// a test and so are zeroed at both ends. Counts refresh through timed calls that a test advances
// by hand with taskRunPending. A derived fixture adds the mission objectives and script variables,
// and reads the objectives list back as a short string of letters and digits.
class TaskBar : public GameScreensTest {
protected:
    void SetUp() override
    {
        GameScreensTest::SetUp();
        taskTimedCallsStart();
        // A bit left set by an earlier test would hold the bar down from the start, so the flags
        // are zeroed before the bar is built.
        tbLockFlags = 0;
        tbInit();
        // A fatal failure here skips the test body, yet TearDown still runs.
        ASSERT_NE(nullptr, tbTriggerRegion);
        // The pointer starts mid-screen so that the first toBottom() is a real move onto the
        // trigger strip.
        UiInput::moveAndPass(W / 2, H / 2);
    }
    void TearDown() override
    {
        // The borrowed orders are locals of the test body and are gone by now. The ships get their
        // own pointers back before further teardown code can follow a dangling one.
        for (auto& [ship, order] : orders) {
            ship->order = order;
        }
        tbExit();
        EXPECT_EQ(nullptr, tbTriggerRegion);
        tbLockFlags = 0;
        tutorialGame = 0;
        taskTimedCallsStop();
        GameScreensTest::TearDown();
        // Checked last, after the base teardown, so that damage done while tearing down shows up
        // too.
        EXPECT_EQ(nullptr, memHeapCheck());
    }
    // H - 1 is the last pixel row. The trigger strip starts at H - 2 while the bar is down, so
    // this point lies on it.
    static void toBottom() { UiInput::moveAndPass(W / 2, H - 1); }
    static void away() { UiInput::moveAndPass(W / 2, H / 2); }
    static FibScreen* bar() { return feScreenFind("Task_Bar"); }
    static const Region* base() { return bar()->atoms[0].region; }
    // The name must exist on the bar's screen, because the found atom is read without a null test.
    static bool checked(const char* name) { return (feAtomFind(bar(), name)->status & FAS_CHECKED) != 0; }
    // The ship carries the order for the test (restored after it).
    void give(Ship* ship, GroupOrder* order)
    {
        // The old order is saved before it is overwritten. Give a ship one order per test: the
        // restore runs front to back, so a second entry for the same ship would put the first
        // borrowed order back.
        orders.emplace_back(ship, ship->order);
        ship->order = order;
    }
    // Each pair holds a ship and the order it had before give() replaced it, which may be null.
    std::vector<std::pair<Ship*, GroupOrder*>> orders;
    SampleFonts fonts;
};

TEST_F(TaskBar, TheBottomEdgeRaisesTheBarAndLeavingItLowersIt)
{
    EXPECT_EQ(88, tbBarHeight);
    EXPECT_EQ(nullptr, base()->parent) << "detached while down";
    EXPECT_EQ(H - 2, tbTriggerRegion->y0);
    EXPECT_EQ(H - 2, base()->y0) << "the bar's top meets the strip";
    // The message counts are taken as a baseline and compared by difference, so messages sent
    // before this point do not matter.
    const int32_t ons = tutGameMessageCount("Game_TaskbarOn");
    const int32_t offs = tutGameMessageCount("Game_TaskbarOff");
    toBottom();
    ASSERT_EQ(1, tbShown);
    EXPECT_EQ(tbTriggerRegion, base()->parent);
    EXPECT_EQ(H - 2 - tbBarHeight, base()->y0);
    // The strip rises together with the bar. With a height of 88 both tops stand at H - 90, so the
    // pointer at H - 20 is still inside and only a move above H - 90 counts as leaving.
    EXPECT_EQ(H - 2 - tbBarHeight, tbTriggerRegion->y0);
    EXPECT_EQ(ons + 1, tutGameMessageCount("Game_TaskbarOn"));
    UiInput::moveAndPass(W / 2, H - 20);
    EXPECT_EQ(1, tbShown) << "still on the bar";
    away();
    EXPECT_EQ(0, tbShown);
    EXPECT_EQ(nullptr, base()->parent);
    EXPECT_EQ(H - 2, base()->y0);
    EXPECT_EQ(offs + 1, tutGameMessageCount("Game_TaskbarOff"));
}

TEST_F(TaskBar, MoveModeAndAGestureKeepTheBarDown)
{
    select({frigate()});
    mvModeToggle();
    // Without this check the zero after toBottom() could not be put down to move mode.
    ASSERT_NE(MV_OFF, mvMode);
    toBottom();
    EXPECT_EQ(0, tbShown) << "move mode";
    tbShowForce(1);
    EXPECT_EQ(0, tbShown) << "forcing does not pass move mode";
    // Move mode ends and the pointer goes back to the middle, so the next toBottom() enters the
    // strip afresh with the gesture as the one thing in the way.
    mvModeToggle();
    away();

    // Installing the band box's hold handler directly stands for a drag in progress, with no
    // button press to inject.
    mrLeftHoldHandler = mrBandBoxUpdate;
    toBottom();
    EXPECT_EQ(0, tbShown) << "a band box under way";
    tbShowForce(1);
    EXPECT_EQ(1, tbShown) << "forcing passes a gesture";
    mrLeftHoldHandler = mrIdleHold;
    // The pointer is still on the bottom row here, so this shows that forcing lowers the bar
    // without the pointer leaving it.
    tbShowForce(0);
    EXPECT_EQ(0, tbShown);
}

TEST_F(TaskBar, EachHolderKeepsTheBarDownUntilItsOwnRelease)
{
    toBottom();
    ASSERT_EQ(1, tbShown);
    // Both bits are set while the bar is up. Setting them is not what the test relies on to lower
    // it: pointer events follow before the bar is expected down.
    tbLockSet(TB_LOCK_CONSTRUCTION);
    tbLockSet(TB_LOCK_SENSORS);
    UiInput::moveAndPass(W / 2, H - 20);
    away();
    EXPECT_EQ(0, tbShown) << "an event while held lowers the bar";
    toBottom();
    EXPECT_EQ(0, tbShown);
    away();
    // Two holders are needed to see that clearing works bit by bit. If the call zeroed the whole
    // word, the bar would rise while the sensors manager is still open.
    tbLockClear(TB_LOCK_CONSTRUCTION);
    EXPECT_EQ(uint32_t(TB_LOCK_SENSORS), tbLockFlags) << "one closing leaves the other's bit";
    toBottom();
    EXPECT_EQ(0, tbShown) << "the sensors manager still holds it";
    away();
    tbLockSet(TB_LOCK_SCRIPT_INPUT);
    tbLockClear(TB_LOCK_SCRIPT_INPUT);
    EXPECT_EQ(uint32_t(TB_LOCK_SENSORS), tbLockFlags) << "the script's unlock clears only its bit";
    tbLockClear(TB_LOCK_SENSORS);
    toBottom();
    EXPECT_EQ(1, tbShown);
}

TEST_F(TaskBar, TheScriptsInputLockHoldsTheBarDownAndItsUnlockUndoesEveryFlagOnce)
{
    select({frigate(), interceptor(0)});
    // Selecting the two ships may itself be logged, so the log is emptied here and the count below
    // covers the lock alone.
    callLogClear();
    spGameInputLock(SP_LOCK_SELECTION | SP_LOCK_INTERFACE);
    EXPECT_EQ(0, selCurrent->numShips);
    // The emptied selection is reported once, not once for each of the two ships.
    EXPECT_EQ(1u, callLogCountOf("ioSelectionUpdate"));
    EXPECT_EQ(1, spGameInputLocked);
    EXPECT_EQ(1, mrKeyInputSuspended);
    // The cursor flag was not among those passed, so the mouse stays enabled until the second lock
    // asks for it.
    EXPECT_EQ(0, mouseInputDisabled);
    EXPECT_EQ(uint32_t(TB_LOCK_SCRIPT_INPUT), tbLockFlags);
    toBottom();
    EXPECT_EQ(0, tbShown);
    away();

    // A second lock adds its flags; the unlock undoes them all but leaves
    // another holder's bit.
    spGameInputLock(SP_LOCK_CURSOR);
    EXPECT_EQ(1, mouseInputDisabled);
    // Still 1 after two locks: the cursor lock adds no suspension of its own, which lets a single
    // unlock bring the value back to 0.
    EXPECT_EQ(1, mrKeyInputSuspended);
    tbLockSet(TB_LOCK_CONSTRUCTION);
    spGameInputUnlock();
    EXPECT_EQ(0, spGameInputLocked);
    EXPECT_EQ(0, mrKeyInputSuspended);
    EXPECT_EQ(0, mouseInputDisabled);
    EXPECT_EQ(uint32_t(TB_LOCK_CONSTRUCTION), tbLockFlags);
    tbLockClear(TB_LOCK_CONSTRUCTION);

    // Unlocking again does nothing more: a suspension of someone else's stays.
    mrKeyInputSuspend();
    // No lock is held any more, so this unlock must not take away the suspension made just above
    // by another caller.
    spGameInputUnlock();
    EXPECT_EQ(1, mrKeyInputSuspended);
    mrKeyInputResume();
    toBottom();
    EXPECT_EQ(1, tbShown);
}

TEST_F(TaskBar, OrdersAndTacticsAreCountedAndRefreshedEveryHalfSecond)
{
    // The braces zero the flags as well, so only the orders given ORDERFLAG_PROTECT below carry
    // it. The ships point at these locals until TearDown restores them.
    GroupOrder move{}, guardedMove{}, guard{}, idle{}, attack{}, dock{}, collect{};
    move.type = ORDER_MOVE;
    guardedMove.type = ORDER_MOVE;
    guardedMove.flags = ORDERFLAG_PROTECT;
    guard.type = ORDER_NONE;
    guard.flags = ORDERFLAG_PROTECT;
    idle.type = ORDER_HALT;
    attack.type = ORDER_ATTACK;
    dock.type = ORDER_DOCK;
    collect.type = ORDER_COLLECT;
    give(interceptor(0), &move);
    give(interceptor(1), &guardedMove);
    give(interceptor(2), &guard);
    give(interceptor(3), &idle);
    give(interceptor(4), &attack);
    give(ship(1), &dock);
    give(ship(2), &collect);
    give(frigate(), nullptr);
    for (int i = 0; i < 5; i++) {
        // Interceptors 0 to 2 get tactics 0 and interceptors 3 and 4 get 2. With the two other
        // ships and the frigate at 0, that makes 3 + 3 = 6 evasive and 2 aggressive.
        interceptor(i)->tactics = i < 3 ? 0 : 2;
    }
    ship(1)->tactics = 0;
    ship(2)->tactics = 0;
    frigate()->tactics = 0;
    select({interceptor(0), interceptor(1), interceptor(2), interceptor(3), interceptor(4), ship(1), ship(2),
            frigate()});
    toBottom();
    ASSERT_EQ(1, tbShown);
    // Of the eight ships six are counted by order: two moving and one each guarding, attacking,
    // docking and other. The halted interceptor and the frigate with a null order fall in no
    // group.
    EXPECT_EQ(2, tbCounts.moving) << "a move with PROTECT counts as moving";
    EXPECT_EQ(1, tbCounts.guarding) << "a halt without PROTECT counts nowhere";
    EXPECT_EQ(1, tbCounts.attacking);
    EXPECT_EQ(1, tbCounts.docking);
    EXPECT_EQ(1, tbCounts.other);
    EXPECT_EQ(6, tbCounts.evasive);
    EXPECT_EQ(0, tbCounts.neutral);
    EXPECT_EQ(2, tbCounts.aggressive);
    EXPECT_TRUE(checked("TB_Tactics_E"));
    EXPECT_FALSE(checked("TB_Tactics_N"));
    EXPECT_TRUE(checked("TB_Tactics_A")) << "several tactics, several checks";

    // The selection changes while the bar stays up, so the old counts must stand until the timed
    // refresh comes round.
    select({frigate()});
    taskRunPending(60);
    EXPECT_EQ(2, tbCounts.moving) << "not yet refreshed at a quarter second";
    // The calls add up. If 60 ticks are a quarter of a second, the refresh is due at 120, and 60 +
    // 80 = 140 is past it.
    taskRunPending(80);
    EXPECT_EQ(0, tbCounts.moving);
    // The frigate alone is left: it has no order, so nothing moves, and its tactics 0 count as one
    // evasive ship.
    EXPECT_EQ(1, tbCounts.evasive);
}

TEST_F(TaskBar, ATacticsToggleGivesTheSelectionItsTacticsAndChecksItAlone)
{
    interceptor(0)->tactics = 0;
    interceptor(1)->tactics = 1;
    select({interceptor(0), interceptor(1)});
    toBottom();
    ASSERT_TRUE(checked("TB_Tactics_E"));
    ASSERT_TRUE(checked("TB_Tactics_N"));
    // The region is read after the bar has risen, because raising the bar moves its regions.
    // Coordinates taken earlier would put the click below the toggle.
    const Region* toggle = feAtomFind(bar(), "TB_Tactics_A")->region;
    ASSERT_NE(nullptr, toggle);
    UiInput::click((toggle->x0 + toggle->x1) / 2, (toggle->y0 + toggle->y1) / 2);
    EXPECT_EQ(2, interceptor(0)->tactics);
    EXPECT_EQ(2, interceptor(1)->tactics);
    EXPECT_FALSE(checked("TB_Tactics_E"));
    EXPECT_FALSE(checked("TB_Tactics_N"));
    EXPECT_TRUE(checked("TB_Tactics_A"));
    EXPECT_EQ(1, tbShown);
}

TEST_F(TaskBar, TheHealthBarTurnsYellowAtAQuarterAndGreenAboveHalf)
{
    struct Row {
        float fraction;
        uint32_t colour;
    };
    // The rows sit on both sides of the two limits. A quarter and a half both belong to yellow, so
    // red needs less than 0.25 and green more than 0.5. The lowest byte is red: 0xFF00FFFF is
    // drawn as 255, 255, 0.
    const Row rows[] = {
        {0.1f, 0xFF0000FFu},  {0.2499f, 0xFF0000FFu}, {0.25f, 0xFF00FFFFu},
        {0.5f, 0xFF00FFFFu},  {0.5001f, 0xFF00FF00u}, {1.0f, 0xFF00FF00u},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(row.colour, tbHealthColour(row.fraction)) << row.fraction;
    }
    // The region is 100 pixels wide, so a fraction reads directly as a pixel offset from x = 100.
    const Region region = [] {
        Region r{};
        r.x0 = 100;
        r.y0 = 10;
        r.x1 = 200;
        r.y1 = 20;
        return r;
    }();
    FakeGL gl;
    // The filled part's right edge: the third vertex of the second quad.
    const auto filledEdge = [&gl] { return gl.only({"glVertex2f"}).at(6); };
    tbHealthBarDraw(&region, 1.7f);
    EXPECT_EQ(fakeGLCall("glVertex2f", primScreenToGLX(200.0f), primScreenToGLY(20.0f)), filledEdge())
        << "above full health the bar is full";
    // Indexes count from the start of the record, so the previous drawing has to be dropped first.
    gl.clear();
    tbHealthBarDraw(&region, 0.257f);
    // 0.257 of 100 pixels is 25.7, cut to 25, which puts the edge at 125. Rounding would give 126.
    EXPECT_EQ(fakeGLCall("glVertex2f", primScreenToGLX(125.0f), primScreenToGLY(20.0f)), filledEdge())
        << "the filled width is truncated";
    EXPECT_EQ(fakeGLCall("glColor4ub", 255, 255, 0, 255), gl.only({"glColor4ub"}).at(1));
    gl.clear();
    tbHealthBarDraw(&region, 0.0f);
    EXPECT_EQ(1u, gl.only({"glBegin"}).size()) << "only the background without health";

    universe.curPlayer->mothership->health = univShipStaticsOf(universe.curPlayer->mothership)->maxhealth / 4;
    EXPECT_FLOAT_EQ(0.25f, tbMothershipHealth());
}

// Adds mission objectives to the bar fixture. The script variables and the objective records are
// set up on top of a finished bar and taken down before it, in reverse order.
class TaskBarObjectives : public TaskBar {
protected:
    void SetUp() override
    {
        TaskBar::SetUp();
        aivarInitAll();
        poLevelInit();
        spHyperspaceObjective = 0;
        singlePlayerGame = 0;
        ASSERT_NE(nullptr, tbObjectivesList);
    }
    void TearDown() override
    {
        // A test that stops early with the objectives window open leaves the universe paused by
        // the script, so the window is closed before the level's data goes.
        if (univPausedByScript != 0) {
            PO_CloseObjectiveWindow("", nullptr);
        }
        // Ending the level also empties the bar's list, so it runs before TaskBar::TearDown calls
        // tbExit.
        poLevelEnd();
        aivarFreeAll();
        spHyperspaceObjective = 0;
        singlePlayerGame = 0;
        universe.time = 0.0f;
        TaskBar::TearDown();
    }
    static std::vector<UicListItem*> items()
    {
        // A snapshot of the list's item pointers from the head down. Take a new one after
        // objectives change, since the list may have been filled again.
        std::vector<UicListItem*> out;
        for (ListNode* node = tbObjectivesList->items.head; node != nullptr; node = node->next) {
            out.push_back(static_cast<UicListItem*>(node->object));
        }
        return out;
    }
    static const ObjectiveLine* line(const UicListItem* item)
    {
        // Only items of the objectives list may be passed in, as their user data is read as an
        // ObjectiveLine.
        return reinterpret_cast<const ObjectiveLine*>(item->userData);
    }
    // The kinds of the list's lines with the first letter of their
    // objective's name ('-' for the heading).
    static std::string layout()
    {
        std::string out;
        for (const UicListItem* item : items()) {
            // An objective "Alpha" with two lines comes out as "A0A1": kind 0 is a primary's first
            // line and 1 a further one, 2 is the heading and 3 a secondary. A name must not be
            // empty, and names in one test should differ in their first letter.
            out += line(item)->objective != nullptr ? line(item)->objective->name[0] : '-';
            out += char('0' + line(item)->kind);
        }
        return out;
    }
    // Clicks the list's k-th line.
    static void clickLine(int32_t k)
    {
        const Region& list = tbObjectivesList->region;
        // k counts from 0 and the click lands in the middle of the line. No scroll offset enters
        // the sum, so the list must be at its top, and the bar must be up for the point to lie on
        // it.
        UiInput::click((list.x0 + list.x1) / 2,
                       list.y0 + uicListInset + tbObjectivesList->lineHeight * k + tbObjectivesList->lineHeight / 2);
    }
    static const Region* atomRegion(const char* name) { return feAtomFind(bar(), name)->region; }
};

TEST_F(TaskBarObjectives, PrimariesStandAtTheHeadSecondariesUnderOneHeadingAndARemovalTakesEveryLine)
{
    // The mark #n breaks the text, giving six lines here. The last argument makes an objective
    // primary (1) or secondary (0).
    poObjectiveAdd("Alpha", "one#ntwo#nthree#nfour#nfive#nsix", nullptr, 0, 1);
    poObjectiveAdd("Sec", "guard the convoy", nullptr, 0, 0);
    poObjectiveAdd("Beta", "destroy the carrier", nullptr, 0, 1);
    poObjectiveAdd("Tert", "collect", nullptr, 0, 0);
    // Beta was added after Alpha yet stands before it: a new primary goes to the head, while
    // secondaries keep their order under the heading.
    EXPECT_EQ("B0A0A1A1A1A1A1-2S3T3", layout());
    for (const UicListItem* item : items()) {
        EXPECT_EQ(line(item)->kind == TB_OBJ_HEADING ? 0u : UIC_ITEM_SELECTABLE, item->flags & UIC_ITEM_SELECTABLE);
    }
    // Beta is item 0 and Alpha's six lines are items 1 to 6, which puts the heading at 7.
    EXPECT_STREQ("six", line(items()[6])->text);
    EXPECT_STREQ(langStrings[strobjSecondary] != nullptr ? langStrings[strobjSecondary] : "",
                 line(items()[7])->text);

    poObjectiveRemove("Alpha");
    EXPECT_EQ("B0-2S3T3", layout()) << "all six lines go";
    poRemoveAll();
    EXPECT_EQ(0, tbObjectivesList->itemCount);
}

TEST_F(TaskBarObjectives, ALongObjectiveWrapsToTheListLessTheMarker)
{
    std::string text;
    for (int i = 0; i < 40; ++i) {
        text += (i > 0 ? " word" : "word") + std::to_string(i);
    }
    poObjectiveAdd("Long", text.c_str(), nullptr, 0, 1);
    const std::vector<UicListItem*> lines = items();
    // More than two lines make sure that the text really wraps and that a middle line is measured
    // too.
    ASSERT_GT(lines.size(), 2u);
    const Region& list = tbObjectivesList->region;
    const int32_t width = list.x1 - list.x0 - tbMarkerIndent - 12;
    EXPECT_GT(tbMarkerIndent, 0);
    // Widths are measured in the selected font, so the list's font is selected for the loop and
    // the former one put back afterwards.
    const FontHandle kept = glfontSelect(fontRegAcquire("OV_Eurosecond_11.kff"));
    std::string joined;
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(i == 0 ? TB_OBJ_PRIMARY_FIRST : TB_OBJ_PRIMARY_MORE, line(lines[i])->kind);
        EXPECT_LE(glfontWidth(line(lines[i])->text), width);
        joined += (i > 0 ? " " : "") + std::string(line(lines[i])->text);
    }
    glfontSelect(kept);
    // Joining the lines with single spaces gives the text back exactly, so wrapping neither drops,
    // repeats nor splits a word.
    EXPECT_EQ(text, joined);
}

TEST_F(TaskBarObjectives, AClickHighlightsTheObjectiveForHalfASecondAndTellsTheScripts)
{
    poObjectiveAdd("Alpha", "one#ntwo", nullptr, 0, 1);
    poObjectiveAdd("Beta", "destroy", nullptr, 0, 1);
    toBottom();
    ASSERT_EQ(1, tbShown);
    // Set before the click, because the highlight's end is the universe time plus half a second:
    // 10.0 + 0.5 = 10.5.
    universe.time = 10.0f;
    clickLine(2); // Alpha's second line
    std::string lit;
    for (const UicListItem* item : items()) {
        lit += (item->flags & UIC_ITEM_HIGHLIGHTED) ? '*' : '.';
    }
    EXPECT_EQ(".**", lit) << "every line of the clicked objective";
    EXPECT_FLOAT_EQ(10.5f, tbHighlightEnd);
    ASSERT_NE(nullptr, aivarLookup("CLICK_Alpha"));
    EXPECT_EQ(1, aivarRead(aivarLookup("CLICK_Alpha")));

    FakeGL gl;
    FontPrintRecord printed;
    UicListWindow* list = tbObjectivesList;
    uicListDraw(&list->region);
    // The prints come in list order: 0 and 1 are Beta's marker and text, 2 is Alpha's marker, 3
    // and 4 its two lines. The checks below use these indexes.
    ASSERT_EQ(5u, printed.texts.size()) << "Beta's marker and text, Alpha's marker and two lines";
    EXPECT_EQ(tbIncompleteColor, printed.texts[0].colour);
    EXPECT_EQ(tbSelectedColor, printed.texts[2].colour);
    EXPECT_EQ(printed.texts[2].x + tbMarkerIndent, printed.texts[3].x);
    EXPECT_EQ(printed.texts[3].x, printed.texts[4].x) << "further lines at the indent";

    // The time is moved past 10.5 by hand. Nothing but the drawing runs after it, so the drawing
    // is what ends the highlight.
    universe.time = 10.6f;
    printed.clear();
    uicListDraw(&list->region);
    for (const UicListItem* item : items()) {
        EXPECT_EQ(0u, item->flags & UIC_ITEM_HIGHLIGHTED);
    }
    EXPECT_EQ(nullptr, list->highlighted);
    EXPECT_EQ(tbIncompleteColor, printed.texts.at(2).colour);

    // A completed objective loses its click.
    poObjectiveSetState("Beta", 1);
    printed.clear();
    uicListDraw(&list->region);
    EXPECT_EQ(tbCompleteColor, printed.texts.at(0).colour);
    EXPECT_EQ(0u, items()[0]->flags & UIC_ITEM_SELECTABLE);
    clickLine(0);
    // The variable comes into being with the first accepted click, so a failed lookup proves that
    // this one was ignored.
    EXPECT_EQ(nullptr, aivarLookup("CLICK_Beta"));
    EXPECT_EQ(0u, items()[0]->flags & UIC_ITEM_HIGHLIGHTED);
}

TEST_F(TaskBarObjectives, TheHyperspaceButtonTakesTheListsPlaceWhileTheCampaignOffersTheJump)
{
    poObjectiveAdd("Alpha", "one#ntwo", nullptr, 0, 1);
    const Region* button = atomRegion("CSM_Hyperspace");
    const Region* list = &tbObjectivesList->region;
    // Both positions are read before the bar first rises. Raising it then moves the list up by 88,
    // and the button by the same 88 and down by 800.
    const int32_t buttonY = button->y0;
    const int32_t listY = list->y0;
    toBottom();
    ASSERT_EQ(1, tbShown);
    EXPECT_EQ(1, tbSwapState);
    EXPECT_EQ(buttonY - tbBarHeight + 800, button->y0) << "the button out of sight";
    EXPECT_EQ(listY - tbBarHeight, list->y0);
    away();

    singlePlayerGame = 1;
    // In a single player game the objective with this name switches the places at once, while the
    // bar is down, so the positions are compared without the bar's height.
    poObjectiveAdd("hyperspace", "jump", nullptr, 0, 1);
    EXPECT_EQ(2, tbSwapState);
    EXPECT_EQ(buttonY, button->y0) << "the button in place";
    EXPECT_EQ(listY + 800, list->y0);
    EXPECT_EQ("A0A1", layout()) << "the list filled again, without the jump";

    spHyperspaceObjective = 0;
    // The refresh looks at the cleared flag and swaps back: the list returns to its place and the
    // button goes 800 down again.
    tbObjectivesRefresh();
    EXPECT_EQ(1, tbSwapState);
    EXPECT_EQ(buttonY + 800, button->y0);
    EXPECT_EQ(listY, list->y0);
    EXPECT_EQ(0, tbObjectivesList->itemCount);
}

TEST_F(TaskBarObjectives, TheObjectivesWindowHoldsTheBarDown)
{
    poShowPopup("Read this", 1);
    EXPECT_EQ(uint32_t(TB_LOCK_OBJECTIVES), tbLockFlags);
    toBottom();
    EXPECT_EQ(0, tbShown);
    // The pointer leaves the strip before the window closes, so the last toBottom() is a new
    // entry.
    away();
    PO_CloseObjectiveWindow("", nullptr);
    EXPECT_EQ(0u, tbLockFlags);
    toBottom();
    EXPECT_EQ(1, tbShown);
}

TEST_F(TaskBarObjectives, ALoadedGameFillsTheListWithTheLoadedObjectives)
{
    poObjectiveAdd("Alpha", "one#ntwo", nullptr, 0, 1);
    poObjectiveAdd("Sec", "guard the convoy", nullptr, 0, 0);
    poObjectiveAdd("Beta", "destroy the carrier", nullptr, 0, 1);
    const std::string before = layout();
    TempFolder folder;
    const std::string path = folder.path() + "/objectives.sav";
    ASSERT_TRUE(sgWriteFile(path.c_str(), poSaveState));
    const std::string bytes = readWholeFile(path);
    // The list is emptied first, so lines found after loading can only come from the file.
    poLevelEnd();
    EXPECT_EQ(0, tbObjectivesList->itemCount);
    // The reader is given a pointer into bytes, which therefore stays alive until sgReadEnd.
    ASSERT_EQ(0, sgReadBegin(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    EXPECT_TRUE(poLoadState());
    sgReadEnd();
    EXPECT_EQ(before, layout());
    for (const UicListItem* item : items()) {
        const MissionObjective* objective = line(item)->objective;
        if (objective != nullptr) {
            // Comparing addresses, not names, shows that the lines point at the loaded records and
            // not at those released with the old level. The heading has no objective and is
            // skipped.
            EXPECT_EQ(poObjectiveLookup(objective->name), objective) << "a line of the loaded record";
        }
    }
}

} // namespace
