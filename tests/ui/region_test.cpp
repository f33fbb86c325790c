/*
 * Builds small trees of regions, injects mouse and key input, runs the pass and compares the
 * events and draws that result with exact lists. The shared process and draw functions append to
 * two global lists, which the fixture empties before each test, and eventsOf picks one region's
 * events out by id. Injected input reaches the regions when a pass runs; the pass also queues
 * regions for drawing, and regionRenderListDraw then calls their draw functions. A new region goes
 * behind its siblings, so a test that wants a later one in front has to raise it.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/kbd.h"
#include "core/mem.h"
#include "tests/support/fatal_exit.h"
#include "ui/fe.h"
#include "ui/region.h"
#include "../support/ui_input.h"

namespace {

// One call of the process function. The defaulted comparison lets a test match whole lists of
// calls, data included, where eventsOf compares the event alone.
struct Call {
    uintptr_t id;
    uint32_t event;
    uint32_t data;
    bool operator==(const Call&) const = default;
};

// Globals, because regions take plain function pointers that cannot carry a pointer to the
// fixture.
std::vector<Call> calls;
std::vector<uintptr_t> draws;
// What the recording process function does beside recording.
uint32_t (*processHook)(Region*, uint32_t event) = nullptr;

// The hook's result becomes the region's answer to the event; without a hook the answer is 0.
uint32_t recordProcess(Region* region, uintptr_t id, uint32_t event, uint32_t data)
{
    // Recorded before the hook runs, so an event is listed even when the hook deletes the region
    // that got it.
    calls.push_back({id, event, data});
    return processHook ? processHook(region, event) : 0;
}

void recordDraw(Region* region)
{
    draws.push_back(region->id);
}

// A tree of regions at the root, each recording its calls by id; the pass
// runs as the game runs it, after injected events.
class RegionPass : public ::testing::Test {
protected:
    void SetUp() override
    {
        calls.clear();
        draws.clear();
        processHook = nullptr;
        regionInit();
    }
    // The heap is checked after regionExit, so that it is examined with the region tree already
    // taken down.
    void TearDown() override
    {
        regionExit();
        processHook = nullptr;
        EXPECT_EQ(nullptr, memHeapCheck());
    }
    // x and y are root coordinates for children too: ModalMasking makes a child at 120,120 under a
    // parent at 100,100, and the mouse enters that child at 130,130.
    static Region* make(Region* parent, uintptr_t id, int x, int y, int w, int h, uint32_t filter)
    {
        Region* r = regionChildCreate(parent, id, x, y, w, h, 0, filter);
        regionProcessFnSet(r, recordProcess);
        regionDrawFnSet(r, recordDraw);
        return r;
    }
    // Keeps the order of one region's events but loses how they interleave with those of other
    // regions; compare calls itself where that order matters.
    static std::vector<uint32_t> eventsOf(uintptr_t id)
    {
        std::vector<uint32_t> events;
        for (const Call& c : calls) {
            if (c.id == id) {
                events.push_back(c.event);
            }
        }
        return events;
    }
    // Constructed before SetUp and destroyed after TearDown, so it outlives the regions of a test.
    UiInput input;
};

constexpr uint32_t ALL_MOUSE = RPE_MOUSE_BITS | RPE_LEFT_DOUBLE | RPE_RIGHT_DOUBLE | RPE_MIDDLE_DOUBLE;

} // namespace

// The edge cases of the pass, each a short script of input and the calls the
// regions got: A at (0,0)-(100,100) in front of B at (0,0)-(200,200).
TEST_F(RegionPass, EdgeCases)
{
    // x and y are read for Move alone; the other kinds act wherever the mouse was last put.
    struct Step {
        enum Kind { Move, LeftDown, LeftUp, RightDown, RightUp, LeftDouble, Wheel } kind;
        int x = 0, y = 0;
    };
    // Both lists are complete, so an extra event fails a case just as a missing one does.
    struct Case {
        const char* name;
        uint32_t filterA;
        std::vector<Step> steps;
        std::vector<uint32_t> expectA;
        std::vector<uint32_t> expectB;
    };
    using S = Step;
    // B's list is mostly one enter: the enter at 50,50 reaches both regions, but A takes the left
    // press and keeps B from later events. The right button differs, as B gets a right down and up
    // of its own while A still remembers its press. In the held case the passes of the press and
    // of the release give down and up, and the two moves between them give one held event each. In
    // the last case the release after the double click gives no left up.
    const Case cases[] = {
        {"press inside, release outside: no left up, no events behind",
         ALL_MOUSE,
         {{S::Move, 50, 50}, {S::LeftDown}, {S::Move, 150, 150}, {S::LeftUp}, {S::Move, 160, 160}},
         {RPE_ENTER, RPE_LEFT_DOWN, RPE_EXIT_LEFT_HELD, RPE_EXIT},
         {RPE_ENTER}},
        {"press, leave, come back, release: one left up",
         ALL_MOUSE,
         {{S::Move, 50, 50}, {S::LeftDown}, {S::Move, 150, 150}, {S::Move, 60, 60}, {S::LeftUp}},
         {RPE_ENTER, RPE_LEFT_DOWN, RPE_EXIT_LEFT_HELD, RPE_EXIT, RPE_ENTER_LEFT_HELD, RPE_ENTER, RPE_LEFT_UP},
         {RPE_ENTER}},
        {"right press released outside comes back as held, then up",
         ALL_MOUSE,
         {{S::Move, 50, 50}, {S::RightDown}, {S::Move, 150, 150}, {S::RightUp}, {S::Move, 60, 60}, {S::Move, 61, 61}},
         {RPE_ENTER, RPE_RIGHT_DOWN, RPE_EXIT_RIGHT_HELD, RPE_EXIT, RPE_ENTER_RIGHT_HELD, RPE_ENTER, RPE_RIGHT_UP},
         {RPE_ENTER, RPE_RIGHT_DOWN, RPE_RIGHT_UP}},
        {"a wheel turn over a region without wheel events is lost",
         RPE_ENTER,
         {{S::Move, 50, 50}, {S::Wheel}},
         {RPE_ENTER},
         {RPE_ENTER}},
        {"a wheel turn goes to the front region that takes it",
         ALL_MOUSE,
         {{S::Move, 50, 50}, {S::Wheel}},
         {RPE_ENTER, RPE_WHEEL_UP},
         {RPE_ENTER}},
        {"a region that takes no mouse event lets the press through",
         RPE_KEY_DOWN,
         {{S::Move, 50, 50}, {S::LeftDown}, {S::LeftUp}},
         {},
         {RPE_ENTER, RPE_LEFT_DOWN, RPE_LEFT_UP}},
        {"held: every pass while the press lasts inside",
         ALL_MOUSE,
         {{S::Move, 50, 50}, {S::LeftDown}, {S::Move, 51, 51}, {S::Move, 52, 52}, {S::LeftUp}},
         {RPE_ENTER, RPE_LEFT_DOWN, RPE_LEFT_HELD, RPE_LEFT_HELD, RPE_LEFT_UP},
         {RPE_ENTER}},
        {"a double click where the press was",
         ALL_MOUSE,
         {{S::Move, 50, 50}, {S::LeftDown}, {S::LeftUp}, {S::LeftDouble}, {S::LeftUp}},
         {RPE_ENTER, RPE_LEFT_DOWN, RPE_LEFT_UP, RPE_LEFT_DOUBLE},
         {RPE_ENTER}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        calls.clear();
        // Key and button state is global, so a case would otherwise start with what the one before
        // it left.
        kbdInit();
        Region* b = make(nullptr, 2, 0, 0, 200, 200, ALL_MOUSE);
        Region* a = make(nullptr, 1, 0, 0, 100, 100, c.filterA);
        // A was made second and so lies behind B until it is raised.
        regionRaise(a);
        // Starts outside both regions, so that the enter events come from the script's own moves
        // and not from where the last case left the mouse.
        UiInput::moveAndPass(300, 300);
        for (const Step& s : c.steps) {
            switch (s.kind) {
            case S::Move: UiInput::move(s.x, s.y); break;
            case S::LeftDown: UiInput::down(PlatButton::Left); break;
            case S::LeftUp: UiInput::up(PlatButton::Left); break;
            case S::RightDown: UiInput::down(PlatButton::Right); break;
            case S::RightUp: UiInput::up(PlatButton::Right); break;
            // The second argument is the click count: the second press of a double click arrives
            // as a double click and not as another left down.
            case S::LeftDouble: UiInput::down(PlatButton::Left, 2); break;
            case S::Wheel: UiInput::wheel(1); break;
            }
            // One pass for each step, so that no two inputs of a script are merged into one pass.
            UiInput::pass();
        }
        EXPECT_EQ(c.expectA, eventsOf(1));
        EXPECT_EQ(c.expectB, eventsOf(2));
        // Holds for the lost wheel turn too: if the turn stayed latched, a later pass could hand
        // it to a region that the mouse reaches afterwards.
        EXPECT_EQ(0, kbdLatchedState[3] & KBD_DOWN) << "the wheel key is consumed";
        EXPECT_EQ(nullptr, regionCaptured);
        // The cases share one root, and leftover regions with ids 1 and 2 would record into the
        // next case's lists.
        regionDelete(a);
        regionDelete(b);
    }
}

// The release at 150,150 lies outside the region, which ends at 100,100. It still has to end the
// capture and clear the pressed bit, or the region would go on holding the mouse.
TEST_F(RegionPass, CaptureLastsWhileTheButtonIsHeldOutside)
{
    Region* a = make(nullptr, 1, 0, 0, 100, 100, ALL_MOUSE);
    UiInput::moveAndPass(50, 50);
    UiInput::down(PlatButton::Left);
    UiInput::pass();
    EXPECT_EQ(a, regionCaptured);
    UiInput::moveAndPass(150, 150);
    EXPECT_EQ(a, regionCaptured) << "the capture lasts while the button is held";
    UiInput::up(PlatButton::Left);
    UiInput::pass();
    EXPECT_EQ(nullptr, regionCaptured);
    EXPECT_EQ(0, a->status & RS_LEFT_PRESSED);
}

// While a region holds the left press no other region gets mouse events, but
// key catchers still fire.
TEST_F(RegionPass, CaptureShieldsMouseButNotKeys)
{
    make(nullptr, 1, 0, 0, 100, 100, ALL_MOUSE);
    // Covers x from 100 to 200, so 150,50 lies in this region and not in the first.
    make(nullptr, 2, 100, 0, 100, 100, ALL_MOUSE);
    const uint8_t keyQ = 'Q';
    Region* catcher = regionKeyCatcherCreate(nullptr, 3, RPE_KEY_DOWN, recordProcess, 1, &keyQ);
    UiInput::moveAndPass(50, 50);
    UiInput::down(PlatButton::Left);
    UiInput::pass();
    UiInput::moveAndPass(150, 50);
    // The key goes down while the first region still holds the left press, so one pass shows both
    // halves of the rule.
    UiInput::keyDown('Q');
    UiInput::pass();
    EXPECT_EQ(std::vector<uint32_t>{}, eventsOf(2));
    EXPECT_EQ(std::vector<uint32_t>{RPE_KEY_DOWN}, eventsOf(3));
    UiInput::up(PlatButton::Left);
    UiInput::pass();
    // The release gets a pass and one more follows, so the enter is expected by then and not
    // necessarily in the pass of the release itself.
    UiInput::pass();
    EXPECT_EQ(std::vector<uint32_t>{RPE_ENTER}, eventsOf(2)) << "the mouse reaches it after the release";
    // A key catcher has no width: it is chosen by its keys and not by the mouse position.
    EXPECT_EQ(0, catcher->x1 - catcher->x0);
}

// A modal region shields what is processed after it (what lies behind it and
// its ancestors), mouse and keys alike; its own children still get events.
TEST_F(RegionPass, ModalMasking)
{
    // Covers the whole screen, so both mouse positions below would give it events if the modal
    // region did not shield it.
    Region* behind = make(nullptr, 1, 0, 0, 640, 480, ALL_MOUSE);
    const uint8_t keyQ = 'Q';
    regionKeyCatcherCreate(behind, 4, RPE_KEY_DOWN, recordProcess, 1, &keyQ);
    // The modal flag travels in the filter argument together with the event bits.
    Region* modal = make(nullptr, 2, 100, 100, 200, 200, ALL_MOUSE | RPF_MODAL);
    regionRaise(modal);
    make(modal, 3, 120, 120, 50, 50, ALL_MOUSE);
    const uint8_t keyW = 'W';
    regionKeyCatcherCreate(modal, 5, RPE_KEY_DOWN, recordProcess, 1, &keyW);

    // 130,130 lies in the child, which spans 120 to 170, and also in the modal region, which is
    // still expected to get nothing. 10,10 is outside both, hence the child's exit.
    UiInput::moveAndPass(130, 130);
    UiInput::moveAndPass(10, 10);
    UiInput::down(PlatButton::Left);
    // Both keys go down before the same pass, so the two catchers differ just in where they sit:
    // Q's behind the modal region, W's inside it.
    UiInput::keyDown('Q');
    UiInput::keyDown('W');
    UiInput::pass();
    EXPECT_EQ(std::vector<uint32_t>{}, eventsOf(1)) << "behind the modal screen";
    EXPECT_EQ(std::vector<uint32_t>{}, eventsOf(4)) << "a key catcher behind it";
    EXPECT_EQ(std::vector<uint32_t>{}, eventsOf(2)) << "the modal region itself";
    EXPECT_EQ((std::vector<uint32_t>{RPE_ENTER, RPE_EXIT}), eventsOf(3));
    EXPECT_EQ(std::vector<uint32_t>{RPE_KEY_DOWN}, eventsOf(5));
}

TEST_F(RegionPass, DoubleClickInAnotherRegionIsNotDeliveredButConsumed)
{
    make(nullptr, 1, 0, 0, 100, 100, ALL_MOUSE);
    make(nullptr, 2, 100, 0, 100, 100, ALL_MOUSE);
    UiInput::click(50, 50);
    UiInput::moveAndPass(150, 50);
    // Drops the first click and the enter of region 2, leaving the double click alone to be
    // judged.
    calls.clear();
    UiInput::down(PlatButton::Left, 2);
    UiInput::pass();
    EXPECT_EQ(std::vector<uint32_t>{}, eventsOf(2)) << "the button transition is a double click only";
    // The latched and the live state are both checked, since a press left in either could be taken
    // up by a later pass.
    EXPECT_EQ(0, kbdLatchedState[6] & KBD_PRESSED_MASK);
    EXPECT_EQ(0, kbdLiveState[6] & KBD_PRESSED_MASK);
}

// The three x values lie left of, on and right of the corner at 10,10. With x0 equal to x1 not
// even the corner itself counts as inside.
TEST_F(RegionPass, EmptyRectangleNeverGetsMouseEvents)
{
    make(nullptr, 1, 10, 10, 0, 0, ALL_MOUSE);
    for (int x : {9, 10, 11}) {
        UiInput::moveAndPass(x, 10);
        UiInput::down(PlatButton::Left);
        UiInput::pass();
        UiInput::up(PlatButton::Left);
        UiInput::pass();
    }
    EXPECT_EQ(std::vector<uint32_t>{}, eventsOf(1));
}

TEST_F(RegionPass, TwoKeyCatcher)
{
    const uint8_t keys[] = {'A', 'S'};
    Region* c = regionKeyCatcherCreate(nullptr, 1, RPE_KEY_DOWN | RPE_KEY_UP, recordProcess, 2, keys);
    UiInput::keyDown('S');
    UiInput::pass();
    EXPECT_EQ(std::vector<uint32_t>{}, eventsOf(1)) << "one key alone";
    UiInput::keyUp('S');
    // No pass runs between this release and the next presses, so the release of S is cleared by
    // hand and cannot count against the new combination.
    kbdReleasedClear();
    UiInput::keyDown('A');
    UiInput::keyDown('S');
    UiInput::pass();
    // The keys stay down through a second pass, and the list still has one key down: a combination
    // that is held does not fire again.
    UiInput::pass();
    EXPECT_EQ(std::vector<uint32_t>{RPE_KEY_DOWN}, eventsOf(1));
    EXPECT_NE(0, c->status & RS_KEYS_DOWN);
    // Letting go of one key is enough to end the combination; S is still down here.
    UiInput::keyUp('A');
    UiInput::pass();
    EXPECT_EQ((std::vector<uint32_t>{RPE_KEY_DOWN, RPE_KEY_UP}), eventsOf(1));
    EXPECT_EQ(0, c->status & RS_KEYS_DOWN);
}

// The first catcher of a key that takes it consumes the press; held and
// repress events follow while the key stays down.
TEST_F(RegionPass, KeyCatchersShareAPress)
{
    const uint8_t key = 'K';
    // Made first and so in front of the other catcher, which is why it takes the press. The second
    // pass then gives it the held event its filter asks for.
    regionKeyCatcherCreate(nullptr, 1, RPE_KEY_DOWN | RPE_KEY_HELD, recordProcess, 1, &key);
    regionKeyCatcherCreate(nullptr, 2, RPE_KEY_DOWN, recordProcess, 1, &key);
    UiInput::keyDown('K');
    UiInput::pass();
    UiInput::pass();
    EXPECT_EQ((std::vector<uint32_t>{RPE_KEY_DOWN, RPE_KEY_HELD}), eventsOf(1));
    EXPECT_EQ(std::vector<uint32_t>{}, eventsOf(2));
    // A global that outlasts the regions, so the test sets it back to 0 at its end.
    regionKeyCatchersSuspended = 1;
    UiInput::keyUp('K');
    UiInput::keyDown('K');
    UiInput::pass();
    EXPECT_EQ((std::vector<uint32_t>{RPE_KEY_DOWN, RPE_KEY_HELD}), eventsOf(1)) << "suspended";
    regionKeyCatchersSuspended = 0;
}

TEST_F(RegionPass, KeyCaptureTakesEveryTypedKey)
{
    Region* entry = make(nullptr, 1, 0, 0, 10, 10, RPE_KEY_DOWN);
    entry->status |= RS_KEY_CAPTURE;
    // All four inputs come before one pass. A is reported although it is already up again, B
    // carries the shift bit because key 16 went down before it, and the shift key gives no event
    // of its own.
    UiInput::keyDown('A');
    UiInput::keyUp('A');
    UiInput::keyDown(16);
    UiInput::keyDown('B');
    UiInput::pass();
    EXPECT_EQ((std::vector<Call>{{1, RPE_KEY_DOWN, 'A'}, {1, RPE_KEY_DOWN, 'B' | REGION_KEY_SHIFT}}), calls);
}

TEST_F(RegionPass, SelfDeleteInsideItsCallback)
{
    Region* a = make(nullptr, 1, 0, 0, 100, 100, ALL_MOUSE);
    make(a, 2, 60, 60, 20, 20, ALL_MOUSE);
    Region* behind = make(nullptr, 3, 0, 0, 200, 200, ALL_MOUSE);
    UiInput::moveAndPass(10, 10);
    // Works off what the first pass queued; clearing calls then drops the enter events, so that
    // what follows shows the press alone.
    regionRenderListDraw();
    calls.clear();
    processHook = [](Region* r, uint32_t event) -> uint32_t {
        if (r->id == 1 && event == RPE_LEFT_DOWN) {
            // Deletion inside the region's own callback is put off, which is why its status and
            // child can still be read on the next lines. Once the pass has ended, the pointer must
            // not be used.
            regionDelete(r);
            EXPECT_NE(0, r->status & RS_DELETE_PENDING);
            EXPECT_EQ(0u, r->child->filter & RPE_MASKABLE_BITS) << "the subtree's filters are cleared";
        }
        return 0;
    };
    UiInput::down(PlatButton::Left);
    UiInput::pass();
    EXPECT_EQ((std::vector<Call>{{1, RPE_LEFT_DOWN, 0}}), calls) << "nothing behind it takes the press";
    ASSERT_EQ(behind, regionRoot.child) << "freed after its own processing";
    // Without this the list would still hold the draws of the first pass, region 1 among them.
    draws.clear();
    regionRenderListDraw();
    EXPECT_EQ(std::vector<uintptr_t>{3}, draws) << "its entries queued earlier in the pass draw nothing";
    EXPECT_EQ(nullptr, regionCaptured);
    EXPECT_EQ(nullptr, memHeapCheck());
}

TEST_F(RegionPass, DisabledRegionGetsNothingButStillConsumesTheTransition)
{
    Region* a = make(nullptr, 1, 0, 0, 100, 100, ALL_MOUSE);
    make(nullptr, 2, 0, 0, 200, 200, ALL_MOUSE);
    a->status |= RS_DISABLED;
    UiInput::moveAndPass(50, 50);
    UiInput::down(PlatButton::Left);
    UiInput::pass();
    EXPECT_EQ(std::vector<uint32_t>{}, eventsOf(1));
    // Both regions contain 50,50. The enter passes on to the region behind, but the press does
    // not: a left down would show in this list.
    EXPECT_EQ(std::vector<uint32_t>{RPE_ENTER}, eventsOf(2));
}

TEST_F(RegionPass, DrawingOrderAndFrames)
{
    Region* back = make(nullptr, 1, 0, 0, 640, 480, 0);
    make(back, 2, 0, 0, 10, 10, 0);
    make(back, 3, 0, 0, 10, 10, 0);
    const uint8_t key = 'Z';
    for (int i = 0; i < 90; ++i) {
        regionKeyCatcherCreate(back, 100 + i, RPE_KEY_DOWN, recordProcess, 1, &key);
    }
    UiInput::pass();
    // The 90 key catchers are children of the same region, so the count is the parent and its two
    // drawn children.
    EXPECT_EQ(3, regionRenderCount) << "regions that draw nothing are not queued";
    regionRenderListDraw();
    // Region 2 was made before 3, so it is in front of it and is drawn after it.
    EXPECT_EQ((std::vector<uintptr_t>{1, 3, 2}), draws) << "parent first, the front-most child last";
    // A full redraw, asked for as the front end does: whether the frame would
    // be one anyway depends on the renderer and layer an earlier test left.
    feFullRedrawRequest = 1;
    UiInput::pass();
    feFullRedrawRequest = 0;
    regionRenderListDraw();
    // draws is not cleared between the frames: three entries from the first and three from this
    // one.
    EXPECT_EQ(6u, draws.size()) << "full redraw queues every region every frame";
    std::printf("render list high-water mark: %d of %d\n", regionRenderHighWater, REGION_RENDER_LIST_SIZE);
}

TEST_F(RegionPass, RegionsMadeBeforeTheFirstFrameAreDrawnInIt)
{
    // Set before the region is made, since the test is about a region that already exists when the
    // first frame runs.
    regionFrameCounter = 1;
    make(nullptr, 1, 0, 0, 10, 10, 0);
    UiInput::pass();
    regionRenderListDraw();
    EXPECT_EQ(std::vector<uintptr_t>{1}, draws);
}

TEST_F(RegionPass, FullRenderListIsFatal)
{
    // Fills the list exactly: this many regions must still fit, and one more must not.
    for (int i = 0; i < REGION_RENDER_LIST_SIZE; ++i) {
        make(nullptr, 1, 0, 0, 1, 1, 0);
    }
    UiInput::pass();
    EXPECT_EQ(REGION_RENDER_LIST_SIZE, regionRenderCount);
    make(nullptr, 1, 0, 0, 1, 1, 0);
    regionRenderListDraw();
    // The statement runs in a child process, so the fatal exit leaves this process and its region
    // tree as they were for TearDown.
    EXPECT_EXIT(UiInput::pass(), testFatalExit(), "Tried to add render function .* All 512 in use");
}

TEST_F(RegionPass, MoreThanFourKeysIsFatal)
{
    const uint8_t keys[] = {1, 2, 3, 4, 5};
    // The count is refused when the catcher is created; no pass is needed.
    EXPECT_EXIT(regionKeyCatcherCreate(nullptr, 1, RPE_KEY_DOWN, recordProcess, 5, keys), testFatalExit(),
                "5 keys .* at most 4");
}

// regionRaise returns the region that held the place until then: second itself, already the first
// one below top; then second again as third goes in front of it; then top, when fourth takes the
// very front.
TEST_F(RegionPass, RaiseKeepsKeepOnTopSiblingsInFront)
{
    Region* top = make(nullptr, 1, 0, 0, 1, 1, 0);
    top->status |= RS_KEEP_ON_TOP;
    Region* second = make(nullptr, 2, 0, 0, 1, 1, 0);
    EXPECT_EQ(second, regionRaise(second));
    EXPECT_EQ(top, regionRoot.child);
    Region* third = make(nullptr, 3, 0, 0, 1, 1, 0);
    EXPECT_EQ(second, regionRaise(third));
    EXPECT_EQ(top, regionRoot.child);
    EXPECT_EQ(third, top->next);
    EXPECT_EQ(second, third->next);
    // Marked after it was placed, so fourth then has two keep-on-top siblings to pass.
    third->status |= RS_KEEP_ON_TOP;
    Region* fourth = make(nullptr, 4, 0, 0, 1, 1, 0);
    fourth->status |= RS_KEEP_ON_TOP;
    EXPECT_EQ(top, regionRaise(fourth)) << "a keep-on-top region goes to the very front";
    EXPECT_EQ(fourth, regionRoot.child);
}

TEST_F(RegionPass, ReparentToNullLeavesTheRegionDetached)
{
    Region* a = make(nullptr, 1, 0, 0, 1, 1, 0);
    Region* b = make(nullptr, 2, 0, 0, 1, 1, 0);
    regionReparent(b, a);
    EXPECT_EQ(b, a->child);
    // A null parent does not mean the root: b ends up in no list at all, as the empty next of a
    // shows.
    regionReparent(b, nullptr);
    EXPECT_EQ(nullptr, b->parent);
    EXPECT_EQ(nullptr, a->child);
    EXPECT_EQ(a, regionRoot.child);
    EXPECT_EQ(nullptr, a->next);
    // Nothing in the tree leads to b now, so it is deleted here and not left to regionExit.
    regionDelete(b);
}

TEST_F(RegionPass, MoveAndDirtyWalks)
{
    Region* a = make(nullptr, 1, 0, 0, 10, 10, 0);
    Region* b = make(a, 2, 2, 2, 4, 4, 0);
    Region* behind = make(nullptr, 3, 0, 0, 10, 10, 0);
    UiInput::pass();
    // The child keeps its offset and size: 2,2 becomes 7,9, and 4 by 4 puts its far corner at
    // 11,13.
    regionMove(a, 5, 7);
    EXPECT_EQ((std::vector<int32_t>{7, 9, 11, 13}), (std::vector<int32_t>{b->x0, b->y0, b->x1, b->y1}));
    EXPECT_NE(0, b->status & RS_DIRTY);
    // Cleared by hand, so that the bits checked below can come from regionChildrenDirty alone.
    // Called on b, it has to reach b's parent and also the parent's sibling behind.
    a->status &= ~RS_DIRTY;
    behind->status &= ~RS_DIRTY;
    regionChildrenDirty(b);
    EXPECT_NE(0, a->status & RS_DIRTY);
    EXPECT_NE(0, behind->status & RS_DIRTY);
}
