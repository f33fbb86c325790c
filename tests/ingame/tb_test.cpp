// The task bar on the sample screen through injected mouse moves and clicks
// on the test universe: the bottom edge raising it and leaving lowering it,
// move mode, gestures and the holders' bits keeping it down, the order and
// tactics counts with their 0.5 s refresh, the tactics toggles, the health
// bar's colours.
#include <vector>

#include "../support/fake_gl.h"
#include "../support/sample_fonts.h"
#include "core/file.h"
#include "core/mainmenu.h"
#include "core/mem.h"
#include "core/task.h"
#include "gameview_fixture.h"
#include "ingame/tb.h"
#include "render/prim.h"
#include "ui/fe.h"
#include "ui/fib.h"

namespace {

class TaskBar : public GameViewTest {
protected:
    void SetUp() override
    {
        GameViewTest::SetUp();
        ASSERT_TRUE(fileBasePathSet(OV_BINARY_DIR "/data/"));
        ASSERT_EQ(0, feInit());
        mainScreensLoad();
        taskTimedCallsStart();
        tbLockFlags = 0;
        tbInit();
        ASSERT_NE(nullptr, tbTriggerRegion);
        UiInput::moveAndPass(W / 2, H / 2);
    }
    void TearDown() override
    {
        for (auto& [ship, order] : orders) {
            ship->order = order;
        }
        tbExit();
        EXPECT_EQ(nullptr, tbTriggerRegion);
        tbLockFlags = 0;
        tutorialGame = 0;
        taskTimedCallsStop();
        feScreensDeleteAll();
        mainScreensUnload();
        feExit();
        fileBasePathSet("");
        GameViewTest::TearDown();
        EXPECT_EQ(nullptr, memHeapCheck());
    }
    static void toBottom() { UiInput::moveAndPass(W / 2, H - 1); }
    static void away() { UiInput::moveAndPass(W / 2, H / 2); }
    static FibScreen* bar() { return feScreenFind("Task_Bar"); }
    static const Region* base() { return bar()->atoms[0].region; }
    static bool checked(const char* name) { return (feAtomFind(bar(), name)->status & FAS_CHECKED) != 0; }
    // The ship carries the order for the test (restored after it).
    void give(Ship* ship, GroupOrder* order)
    {
        orders.emplace_back(ship, ship->order);
        ship->order = order;
    }
    std::vector<std::pair<Ship*, GroupOrder*>> orders;
    SampleFonts fonts;
};

TEST_F(TaskBar, TheBottomEdgeRaisesTheBarAndLeavingItLowersIt)
{
    EXPECT_EQ(32, tbBarHeight);
    EXPECT_EQ(nullptr, base()->parent) << "detached while down";
    EXPECT_EQ(H - 2, tbTriggerRegion->y0);
    EXPECT_EQ(H - 2, base()->y0) << "the bar's top meets the strip";
    const int32_t ons = tutGameMessageCount("Game_TaskbarOn");
    const int32_t offs = tutGameMessageCount("Game_TaskbarOff");
    toBottom();
    ASSERT_EQ(1, tbShown);
    EXPECT_EQ(tbTriggerRegion, base()->parent);
    EXPECT_EQ(H - 2 - tbBarHeight, base()->y0);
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
    ASSERT_NE(MV_OFF, mvMode);
    toBottom();
    EXPECT_EQ(0, tbShown) << "move mode";
    tbShowForce(1);
    EXPECT_EQ(0, tbShown) << "forcing does not pass move mode";
    mvModeToggle();
    away();

    mrLeftHoldHandler = mrBandBoxUpdate;
    toBottom();
    EXPECT_EQ(0, tbShown) << "a band box under way";
    tbShowForce(1);
    EXPECT_EQ(1, tbShown) << "forcing passes a gesture";
    mrLeftHoldHandler = mrIdleHold;
    tbShowForce(0);
    EXPECT_EQ(0, tbShown);
}

TEST_F(TaskBar, EachHolderKeepsTheBarDownUntilItsOwnRelease)
{
    toBottom();
    ASSERT_EQ(1, tbShown);
    tbLockSet(TB_LOCK_CONSTRUCTION);
    tbLockSet(TB_LOCK_SENSORS);
    UiInput::moveAndPass(W / 2, H - 20);
    away();
    EXPECT_EQ(0, tbShown) << "an event while held lowers the bar";
    toBottom();
    EXPECT_EQ(0, tbShown);
    away();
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

TEST_F(TaskBar, OrdersAndTacticsAreCountedAndRefreshedEveryHalfSecond)
{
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
        interceptor(i)->tactics = i < 3 ? 0 : 2;
    }
    ship(1)->tactics = 0;
    ship(2)->tactics = 0;
    frigate()->tactics = 0;
    select({interceptor(0), interceptor(1), interceptor(2), interceptor(3), interceptor(4), ship(1), ship(2),
            frigate()});
    toBottom();
    ASSERT_EQ(1, tbShown);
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

    select({frigate()});
    taskRunPending(60);
    EXPECT_EQ(2, tbCounts.moving) << "not yet refreshed at a quarter second";
    taskRunPending(80);
    EXPECT_EQ(0, tbCounts.moving);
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
    const Row rows[] = {
        {0.1f, 0xFF0000FFu},  {0.2499f, 0xFF0000FFu}, {0.25f, 0xFF00FFFFu},
        {0.5f, 0xFF00FFFFu},  {0.5001f, 0xFF00FF00u}, {1.0f, 0xFF00FF00u},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(row.colour, tbHealthColour(row.fraction)) << row.fraction;
    }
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
    gl.clear();
    tbHealthBarDraw(&region, 0.257f);
    EXPECT_EQ(fakeGLCall("glVertex2f", primScreenToGLX(125.0f), primScreenToGLY(20.0f)), filledEdge())
        << "the filled width is truncated";
    EXPECT_EQ(fakeGLCall("glColor4ub", 255, 255, 0, 255), gl.only({"glColor4ub"}).at(1));
    gl.clear();
    tbHealthBarDraw(&region, 0.0f);
    EXPECT_EQ(1u, gl.only({"glBegin"}).size()) << "only the background without health";

    universe.curPlayer->mothership->health = univShipStaticsOf(universe.curPlayer->mothership)->maxhealth / 4;
    EXPECT_FLOAT_EQ(0.25f, tbMothershipHealth());
}

} // namespace
