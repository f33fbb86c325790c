// Camera commands: the bounded focus stack, refocusing the same ships,
// stepping back over entries far from any friendly ship, the fit distance,
// clustering, ship removal, the glide's logarithm gap and its step cap, the
// collapse onto the fleet and the script's hold on the focus.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "core/main.h"
#include "core/mem.h"
#include "orders/sellist.h"
#include "render/camcmd.h"
#include "universe/shipstatics.h"
#include "universe/univ.h"

namespace {

// Drives the camera commands on one context, with the global universe emptied and given a single
// player before each test. Focus calls push entries holding ship lists onto the context's stack;
// stepping back and forward moves the current entry, and removals, updates and later focuses may
// free entries. The tests therefore read both the stack and the current entry after each call.
// Ships and lists are passed around as raw pointers, so the fixture owns them until the context is
// closed in TearDown.
class CameraCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        listSetEmpty(&universe.ships);
        listSetEmpty(&universe.drawList);
        universe.players[0] = PlayerRecord{};
        universe.curPlayer = &universe.players[0];
        universe.time = 0.0f;
        statics.collision.collspheresize = 50.0f;
        camCmdInit(&context);
    }
    void TearDown() override
    {
        camCmdClose(&context);
        camFocusShips = nullptr;
        // Ships carry their list node inside them, and the fixture frees the ships after TearDown.
        // The universe lists outlive both, so they must be emptied first or they would point at
        // freed nodes.
        listSetEmpty(&universe.ships);
        listSetEmpty(&universe.drawList);
        universe.curPlayer = nullptr;
        mainIdleStepTicks = 0;
    }
    // A ship of player 0 (or none) at a point, listed in the universe when asked.
    Ship* ship(Vector3 at, bool owned = true, bool listed = false)
    {
        // Each ship is allocated on its own, so its address stays the same while the vector grows;
        // focus lists and list nodes keep that address.
        ships.push_back(std::make_unique<Ship>());
        Ship* s = ships.back().get();
        s->objtype = OBJ_ShipType;
        s->statics = &statics;
        s->position = at;
        s->worldCollCentre = at;
        s->owner = owned ? &universe.players[0] : nullptr;
        if (listed) {
            listAppend(&universe.ships, &s->shipsNode, s);
        }
        return s;
    }
    SelectionList* listOf(std::initializer_list<Ship*> members)
    {
        // Growing the outer vector moves the inner vectors but not their heap blocks, so lists
        // returned earlier stay valid.
        lists.emplace_back(SEL_LIST_BYTES(int32_t(members.size())));
        auto* list = reinterpret_cast<SelectionList*>(lists.back().data());
        list->numShips = 0;
        for (Ship* s : members) {
            list->ship[list->numShips++] = s;
        }
        return list;
    }
    ShipStatics statics{};
    std::vector<std::unique_ptr<Ship>> ships;
    std::vector<std::vector<uint8_t>> lists;
    CameraCommand context{};
};

TEST_F(CameraCommands, TheTwentiethPushFreesTheOldest)
{
    std::vector<Ship*> focused;
    for (int i = 0; i < 20; ++i) {
        focused.push_back(ship({float(i) * 100.0f, 0.0f, 0.0f}));
        camCmdFocusNear(&context, listOf({focused.back()}));
    }
    // Twenty focuses leave 19 entries: the arrival of the 20th frees the one for focused[0], which
    // makes focused[1] the head.
    EXPECT_EQ(19u, context.stack.count) << "the default entry went with the first focus, the oldest with the 20th";
    const auto* oldest = static_cast<const CameraFocusEntry*>(context.stack.head->object);
    EXPECT_EQ(focused[1], oldest->focus->ship[0]);
    // firstEntry has to advance together with the head, or it would still point at the freed
    // entry.
    EXPECT_EQ(oldest, context.firstEntry);
    EXPECT_EQ(focused[19], context.currentEntry->focus->ship[0]);
}

TEST_F(CameraCommands, FocusingFromTheMiddleDropsTheEntriesAfterIt)
{
    // The ships are owned and listed because stepping back frees entries that are far from every
    // friendly ship; here each entry must survive the walk.
    Ship* a = ship({0, 0, 0}, true, true);
    Ship* b = ship({100, 0, 0}, true, true);
    Ship* c = ship({200, 0, 0}, true, true);
    camCmdFocusNear(&context, listOf({a}));
    camCmdFocusNear(&context, listOf({b}));
    camCmdFocusNear(&context, listOf({c}));
    ASSERT_EQ(3u, context.stack.count);
    camCmdFocusPrevious(&context);
    EXPECT_EQ(b, context.currentEntry->focus->ship[0]);
    EXPECT_EQ(CAMCMD_FOCUS_PREVIOUS, context.focusKind);
    camCmdFocusForward(&context);
    EXPECT_EQ(c, context.currentEntry->focus->ship[0]);
    camCmdFocusPrevious(&context);
    Ship* d = ship({300, 0, 0}, true, true);
    camCmdFocusNear(&context, listOf({d}));
    // The stack goes from a, b, c with b current to a, b, d, so the count stays 3 although an
    // entry was dropped.
    EXPECT_EQ(3u, context.stack.count) << "c's entry after the current one is gone";
    EXPECT_EQ(d, context.currentEntry->focus->ship[0]);
    EXPECT_EQ(nullptr, context.currentEntry->node.next);
}

TEST_F(CameraCommands, RefocusingTheSameShipsPushesNothing)
{
    Ship* a = ship({0, 0, 0});
    Ship* b = ship({10, 0, 0});
    camCmdFocusNear(&context, listOf({a, b}));
    // Cleared by hand, so that the 1 checked below can only come from the second focus. The two
    // lists differ in order, which must not make them different focuses.
    context.fitPending = 0;
    camCmdFocusNear(&context, listOf({b, a}));
    EXPECT_EQ(1u, context.stack.count);
    EXPECT_EQ(1, context.fitPending);
}

TEST_F(CameraCommands, SteppingBackFreesFarEntriesButKeepsTheFirst)
{
    // Entries far from every friendly ship: their ships belong to nobody.
    Ship* lonely0 = ship({0, 0, 0}, false);
    Ship* lonely1 = ship({50000, 0, 0}, false);
    Ship* lonely2 = ship({100000, 0, 0}, false);
    Ship* lonely3 = ship({150000, 0, 0}, false);
    // The last focus makes lonely3 current. Stepping back then passes lonely2 and lonely1, freeing
    // both, and reaches lonely0, which is kept as the first: 4 - 2 = 2 entries.
    for (Ship* s : {lonely0, lonely1, lonely2, lonely3}) {
        camCmdFocusNear(&context, listOf({s}));
    }
    ASSERT_EQ(4u, context.stack.count);
    camCmdFocusPrevious(&context);
    EXPECT_EQ(2u, context.stack.count) << "the two in between are freed";
    EXPECT_EQ(lonely0, context.firstEntry->focus->ship[0]) << "the first entry stays";
    EXPECT_EQ(lonely3, context.currentEntry->focus->ship[0]) << "stopping at the first moves nothing";
}

TEST_F(CameraCommands, TheFitTakesTheShipsAcrossTheView)
{
    Ship* a = ship({0, -300, 0});
    Ship* b = ship({0, 300, 0});
    camCmdFocusNear(&context, listOf({a, b}));
    CameraFocusEntry* entry = context.currentEntry;
    // The fit depends on the direction of view. With the eye on the x axis and the ships at y =
    // -300 and 300, the whole offset from their middle lies across the view and none along it.
    entry->camera.eyeposition = {1000, 0, 0};
    float fit = 0.0f;
    EXPECT_EQ(0, camCmdEntryCompute(entry, &fit));
    EXPECT_FLOAT_EQ(0.0f, entry->camera.lookatpoint.y);
    EXPECT_NEAR((300.0f + 50.0f) * 1.303225f, fit, 1e-2f) << "across 300, radius 50, along 0";
    statics.minimumZoomDistance = 200.0f;
    camCmdEntryCompute(entry, &fit);
    // The zoom distance now gives the margin in place of the radius of 50: 0.7673 * 200 = 153.5,
    // so the fit is 453.5 * 1.303225, about 591, against about 456 before.
    EXPECT_NEAR((300.0f + 0.767327207f * 200.0f) * 1.303225f, fit, 1e-2f);
    statics.minimumZoomDistance = 0.0f;
    CameraFocusEntry* empty = context.firstEntry;
    (void)empty;
    camCmdFocusNear(&context, listOf({}));
    EXPECT_EQ(1u, context.stack.count) << "an empty list does nothing";
}

TEST_F(CameraCommands, ClustersKeepTheShipsNearTheMeanOrTheLargestGroup)
{
    Ship* a = ship({0, 0, 0});
    Ship* b = ship({10, 0, 0});
    Ship* far = ship({1e6f, 0, 0});
    // The distant ship sits between the other two, so dropping it has to close the gap in the
    // list, which is edited in place, and keep a before b.
    SelectionList* list = listOf({a, far, b});
    // The limit is a squared distance: 1e8 stands for 10,000 units. Were it a plain distance, all
    // three ships would lie near the mean and stay.
    camCmdShipsCluster(list, 1e8f);
    ASSERT_EQ(2, list->numShips) << "the mean lies 333,336 away from a and b: none near it";
    EXPECT_EQ(a, list->ship[0]);
    EXPECT_EQ(b, list->ship[1]);
    SelectionList* near = listOf({a, b});
    // The mean is at x = 5, 5 units from either ship, so both are kept without any search for a
    // group.
    camCmdShipsCluster(near, 1e8f);
    EXPECT_EQ(2, near->numShips);
}

TEST_F(CameraCommands, ARemovedShipLeavesEveryEntry)
{
    Ship* a = ship({0, 0, 0});
    Ship* b = ship({10, 0, 0});
    camCmdFocusNear(&context, listOf({a}));
    camCmdFocusNear(&context, listOf({a, b}));
    context.fitPending = 1;
    // Ship a is in both entries. The older one becomes empty and is freed, while the current one
    // keeps b and is marked as just switched.
    camCmdShipRemove(&context, a);
    EXPECT_EQ(1u, context.stack.count) << "a's own entry, now empty, is freed";
    EXPECT_EQ(1, context.currentEntry->focus->numShips);
    EXPECT_EQ(1, context.justSwitched);
    camCmdShipRemove(&context, b);
    // The current entry is exempt from being freed when empty, so currentEntry stays usable; with
    // no ship left to fit, the pending fit is dropped.
    EXPECT_EQ(1u, context.stack.count) << "the current entry stays, empty";
    EXPECT_EQ(0, context.fitPending);
}

TEST_F(CameraCommands, AGlideAtItsThresholdKeepsAFiniteLogarithm)
{
    float x = 10.0f + CAM_TRACK_THRESHOLD;
    float v = 0.0f;
    // Position and velocity are both updated through the pointers, so an infinity from the
    // logarithm of a zero gap would be carried into every following step.
    camCmdExpStep(&x, &v, 10.0f, CAM_TRACK_THRESHOLD, CAM_TRACK_POS, CAM_EXP_POS);
    EXPECT_TRUE(std::isfinite(x));
    EXPECT_TRUE(std::isfinite(v));
    EXPECT_NEAR(10.0f + CAM_TRACK_THRESHOLD, x, 1e-3f);
    float far = 1000.0f;
    v = 0.0f;
    camCmdExpStep(&far, &v, 0.0f, CAM_TRACK_THRESHOLD, CAM_TRACK_POS, CAM_EXP_POS);
    // One step from far away must approach the target at 0 without passing it.
    EXPECT_LT(far, 1000.0f);
    EXPECT_GT(far, 0.0f);
}

TEST_F(CameraCommands, AFocusFarFromFriendsCollapsesOntoTheFleetUnlessAScriptHoldsIt)
{
    Ship* lonely = ship({0, 0, 0}, false);
    Ship* fleet = ship({1000000, 0, 0}, true, true);
    // The ship's own node is already linked into universe.ships, so the draw list needs a node of
    // its own.
    ListNode drawn{};
    listAppend(&universe.drawList, &drawn, fleet);
    camCmdFocusNear(&context, listOf({lonely}));
    context.flags |= CAMCMD_NO_USER_CONTROL;
    universe.time = 100.0f;
    // The collapse is tested every eighth frame.
    auto frames = [&] {
        // Any eight frames in a row include one that makes the test, whatever the frame counter
        // holds at the start.
        for (int i = 0; i < 8; ++i) {
            camCmdUpdate(&context);
        }
    };
    // The held case runs first on the same setup, so the change after the release shows that this
    // flag alone kept the focus on the lonely ship.
    camCmdScriptFocus = 1;
    frames();
    EXPECT_EQ(lonely, context.currentEntry->focus->ship[0]);
    camCmdScriptFocus = 0;
    frames();
    EXPECT_EQ(fleet, context.currentEntry->focus->ship[0]);
}

TEST_F(CameraCommands, AFrameRunsAtMost64TrackingSteps)
{
    Ship* a = ship({5000, 3000, 0});
    auto glide = [&](uint32_t ticks) {
        // Each run starts again from a reset context, which is what makes the exact float
        // comparison below valid: equal step counts from equal states give equal positions.
        camCmdReset(&context);
        camCmdFocusNear(&context, listOf({a}));
        mainIdleStepTicks = ticks;
        camCmdUpdate(&context);
        return context.actualCamera.lookatpoint;
    };
    const Vector3 at64 = glide(64);
    const Vector3 at100 = glide(100);
    const Vector3 at10 = glide(10);
    EXPECT_EQ(at64.x, at100.x);
    EXPECT_EQ(at64.y, at100.y);
    // Guards against a hollow pass: if the camera jumped straight to its target, 64 and 100 ticks
    // would agree without any cap.
    EXPECT_NE(at64.x, at10.x);
}

} // namespace
