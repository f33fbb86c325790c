// The game view's input: the click threshold on each axis, the right drag and
// right click, a right press cancelling a band box, the move confirmation,
// Alt band boxes in move mode, the suspension of key input; and the mouse
// grammar of clicks and band boxes by modifiers, target and selection, with
// blocked commands still changing the selection.
#include <cmath>
#include <string>

#include "gameview_fixture.h"
#include "orders/cmd.h"
#include "orders/sellist.h"
#include "universe/univtick.h"

namespace {

// Adds nothing to GameViewTest; the name only groups the tests. They send presses, moves and
// releases through UiInput, then check the hold handlers, the selection and the orders.
class GameViewInput : public GameViewTest {};

// Alt held over empty space: a click empties the selection, a band box
// (a focus box over nothing) leaves it as it was.
TEST_F(GameViewInput, ASixPixelMoveOnEitherAxisMakesABandBox)
{
    struct Row {
        int32_t dx, dy;
        bool click;
    };
    // The threshold counts each axis alone: {5, 5} travels ten pixels in all and is still a click,
    // while {6, 0} is a band box. The negative rows show that the direction does not matter.
    const Row rows[] = {{0, 0, true}, {5, 5, true}, {-5, 5, true}, {6, 0, false}, {0, 6, false}, {-6, -2, false}};
    hold(18);
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.dx) + "," + std::to_string(row.dy));
        // Selected anew for each row, because a click row leaves the selection empty and the next
        // row needs a ship to lose or keep.
        select({frigate()});
        leftDrag(300, 300, 300 + row.dx, 300 + row.dy);
        // The size of the selection tells the two gestures apart: (5, 5) ends with 0 ships, (6, 0)
        // with the frigate still selected.
        EXPECT_EQ(row.click ? 0u : 1u, selected().size());
        EXPECT_EQ(mrIdleHold, mrLeftHoldHandler);
        EXPECT_EQ(0, mrBandRect.x1);
    }
    release(18);
}

TEST_F(GameViewInput, ARightDragOfTwelvePixelsIsARightClickAndThirteenOnlyTurnsTheCamera)
{
    // The drag has two legs, distance - 5 pixels across and 5 down, so 12 is 7 + 5 and 13 is 8 +
    // 5. Neither leg passes 12 alone; only their sum decides.
    for (int32_t distance : {12, 13}) {
        SCOPED_TRACE(distance);
        callLogClear();
        UiInput::moveAndPass(100, 120);
        UiInput::down(PlatButton::Right);
        UiInput::pass();
        EXPECT_EQ(mrCameraDrag, mrRightHoldHandler);
        EXPECT_EQ(W / 2, mouseCursorX) << "the cursor waits at the centre";
        UiInput::moveAndPass(W / 2 + distance - 5, H / 2);
        // The delta has the opposite sign to the mouse: 7 pixels to the right give -7.
        EXPECT_EQ(-(distance - 5), camMouseDeltaX);
        // The move starts from the centre again. Were it measured from the end of the first leg, x
        // would add another 7 pixels and the total for 12 would come to 19.
        UiInput::moveAndPass(W / 2, H / 2 + 5);
        EXPECT_EQ(-5, camMouseDeltaY);
        UiInput::up(PlatButton::Right);
        UiInput::pass();
        EXPECT_EQ(distance, mrCameraDragDistance);
        EXPECT_EQ(distance <= 12 ? 1u : 0u, callLogCountOf("mrRightClickMenuOpen"));
        EXPECT_EQ(100, mouseCursorX) << "back at the press point";
        EXPECT_EQ(120, mouseCursorY);
        EXPECT_EQ(mrIdleHold, mrRightHoldHandler);
        EXPECT_EQ(1, mouseCursorVisible);
    }
}

TEST_F(GameViewInput, ARightPressCancelsTheBandBoxAndTheLaterReleaseDoesNothing)
{
    drawAt(interceptor(0), 300, 300);
    // The frigate lies outside the box, so it shows what happened: a box that still took effect
    // would leave the interceptor selected instead.
    select({frigate()});
    UiInput::moveAndPass(250, 250);
    UiInput::down(PlatButton::Left);
    UiInput::pass();
    UiInput::moveAndPass(350, 350);
    EXPECT_EQ(mrBandBoxUpdate, mrLeftHoldHandler);
    EXPECT_EQ(1, selBandBoxList->numShips) << "the preview picks the interceptor";
    // The right button goes down while the left is still held. Both releases come afterwards, and
    // neither may finish the cancelled box.
    UiInput::down(PlatButton::Right);
    UiInput::pass();
    EXPECT_EQ(mrIdleHold, mrLeftHoldHandler);
    EXPECT_EQ(0, selBandBoxList->numShips);
    EXPECT_EQ(0, mrBandRect.x1);
    UiInput::up(PlatButton::Right);
    UiInput::pass();
    // With the idle handler back in place this release must not count as a click either, since a
    // plain click on empty space would empty the selection.
    UiInput::up(PlatButton::Left);
    UiInput::pass();
    EXPECT_EQ(std::vector<Ship*>{frigate()}, selected());
}

TEST_F(GameViewInput, AClickInMoveModeOrdersTheMoveAndANaNDestinationOnlyEndsTheMode)
{
    // Only x and y of plane are used; the height comes from the centre of the selection plus the
    // row's height.
    struct Row {
        Vector3 plane;
        float height;
        bool ordered;
    };
    const float nan = std::nanf("");
    const Row rows[] = {{{1000.0f, 2000.0f, 0.0f}, 0.0f, true},
                        {{1000.0f, 2000.0f, 0.0f}, 300.0f, true},
                        {{nan, 2000.0f, 0.0f}, 0.0f, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.height);
        select({interceptor(0), interceptor(1)});
        ASSERT_EQ(1, mvModeToggle());
        // Brings selCentre up to date for the two interceptors; the copy below is what the
        // expected heights are measured from.
        selCurrentCentreCompute();
        const Vector3 centre = selCentre;
        // The move state is written by hand instead of by moving the mouse over a drawn view, so
        // the NaN row can be made at all. In the second row the destination lies 300 above the
        // centre.
        mvPlanePoint = {row.plane.x, row.plane.y, centre.z};
        mvHeightOffset = row.height;
        mvDestination = {row.plane.x, row.plane.y, centre.z + row.height};
        UiInput::moveAndPass(400, 400);
        UiInput::down(PlatButton::Left);
        UiInput::pass();
        EXPECT_EQ(mrIdleHold, mrLeftHoldHandler) << "a plain press in move mode opens no band box";
        UiInput::up(PlatButton::Left);
        UiInput::pass();
        // The mode ends in all three rows, whether or not an order was given.
        EXPECT_EQ(MV_OFF, mvMode);
        const GroupOrder* order = orderOf(interceptor(0));
        if (row.ordered) {
            ASSERT_NE(nullptr, order);
            EXPECT_EQ(ORDER_MOVE, order->type);
            EXPECT_EQ(row.plane.x, order->destination.x);
            EXPECT_EQ(centre.z + row.height, order->destination.z) << "the plane point when the height is 0";
        } else {
            // The earlier rows ordered the same interceptor to move, so an order with a finite
            // destination may still be there. Only a NaN destination fails.
            EXPECT_TRUE(order == nullptr || !std::isnan(order->destination.x)) << "no order to a NaN point";
        }
    }
}

TEST_F(GameViewInput, AnAltBandBoxInMoveModeFocusesAndNeverSelects)
{
    drawAt(enemy(0), 300, 300);
    select({interceptor(0)});
    ASSERT_EQ(1, mvModeToggle());
    // Counted before the gesture and compared as a difference, so messages sent earlier do not
    // matter.
    const int32_t focuses = tutGameMessageCount("Game_BandBoxFocus");
    // With this key down, a press in move mode starts a band box instead of waiting to confirm the
    // move.
    hold(18);
    UiInput::moveAndPass(250, 250);
    UiInput::down(PlatButton::Left);
    UiInput::pass();
    // The press alone suspends the mode, before the mouse has moved. Suspended is not off: the
    // release brings back MV_PLANE.
    EXPECT_EQ(MV_SUSPENDED, mvMode);
    UiInput::moveAndPass(350, 350);
    UiInput::up(PlatButton::Left);
    UiInput::pass();
    release(18);
    EXPECT_EQ(MV_PLANE, mvMode) << "restored after the box";
    EXPECT_EQ(focuses + 1, tutGameMessageCount("Game_BandBoxFocus"));
    EXPECT_EQ(std::vector<Ship*>{interceptor(0)}, selected());
    EXPECT_EQ(nullptr, orderOf(interceptor(0))) << "no move was confirmed";
}

TEST_F(GameViewInput, SuspendingTwiceAndResumingOnceRestoresTheFilter)
{
    mrKeyInputSuspend();
    EXPECT_EQ(MR_SUSPENDED_FILTER, mrGameRegion->filter);
    // Suspensions are not counted. Two calls followed by one resume give back the normal filter,
    // so nested suspenders cannot rely on each other.
    mrKeyInputSuspend();
    EXPECT_EQ(0, mrKeyInputResume());
    EXPECT_EQ(MR_GAME_REGION_FILTER, mrGameRegion->filter);
    EXPECT_EQ(0, mrKeyInputSuspended);
    // While suspended a right click opens no menu and a click selects nothing,
    // but a click on empty space still empties the selection.
    drawAt(interceptor(0), 300, 300);
    mrKeyInputSuspend();
    UiInput::click(300, 300);
    EXPECT_TRUE(selected().empty());
    // A ship is selected directly, so that the empty result below comes from the click and not
    // from the start.
    select({frigate()});
    UiInput::click(600, 600);
    EXPECT_TRUE(selected().empty());
    UiInput::down(PlatButton::Right);
    UiInput::pass();
    UiInput::up(PlatButton::Right);
    UiInput::pass();
    EXPECT_EQ(0u, callLogCountOf("mrRightClickMenuOpen"));
}

// The click rules: modifiers held, what is clicked, the selection before,
// whether commands are blocked, and the order or selection that results.
TEST_F(GameViewInput, ClicksByModifiersTargetAndSelection)
{
    // The order matters: each value is the index of its pixel in the table at below, so ENEMY, 3,
    // is clicked at (300, 500).
    enum Target { EMPTY, OWN_INTERCEPTOR, OWN_FRIGATE, ENEMY, ASTEROID };
    // SELECTION stands for no order given: the row then checks the ships selected after the click
    // and that those selected before it have no order.
    enum Result { SELECTION, ATTACK, GUARD, COLLECT };
    struct Row {
        const char* name;
        std::vector<int> keys;
        Target target;
        std::vector<int> selection; // ship indices
        bool paused;
        Result result;
        std::vector<int> expected; // the selection after, for SELECTION
    };
    // The numbers in the selections are indices for ship(), and their order counts: a ship toggled
    // in goes to the end, so {8} becomes {8, 3}.
    const Row rows[] = {
        {"plain on own ship", {}, OWN_INTERCEPTOR, {}, false, SELECTION, {3}},
        {"shift on empty keeps", {16}, EMPTY, {8}, false, SELECTION, {8}},
        {"plain on empty empties", {}, EMPTY, {8}, false, SELECTION, {}},
        {"shift toggles in", {16}, OWN_INTERCEPTOR, {8}, false, SELECTION, {8, 3}},
        {"shift toggles out", {16}, OWN_INTERCEPTOR, {8, 3}, false, SELECTION, {8}},
        {"plain on enemy attacks", {}, ENEMY, {4}, false, ATTACK, {}},
        {"ctrl+shift on enemy attacks", {17, 16}, ENEMY, {4}, false, ATTACK, {}},
        {"guard on enemy does nothing", {71}, ENEMY, {4}, false, SELECTION, {4}},
        {"guard on own frigate", {71}, OWN_FRIGATE, {4}, false, GUARD, {}},
        {"ctrl+alt guards too", {17, 18}, OWN_FRIGATE, {4}, false, GUARD, {}},
        {"collectors harvest", {}, ASTEROID, {1, 4}, false, COLLECT, {}},
        {"paused: no attack", {}, ENEMY, {4}, true, SELECTION, {4}},
        {"paused: still selects", {}, OWN_INTERCEPTOR, {8}, true, SELECTION, {3}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row gets a new game. Otherwise an attack order from one row would still be on ship
        // 4 when a later row expects none. The framework's own SetUp and TearDown pair with these
        // two calls.
        TearDown();
        SetUp();
        drawAt(interceptor(0), 300, 300);
        drawAt(frigate(), 500, 300);
        drawAt(enemy(0), 300, 500);
        drawAt(contents.asteroids[0], 700, 500);
        const int32_t at[][2] = {{800, 100}, {300, 300}, {500, 300}, {300, 500}, {700, 500}};
        selCurrent->numShips = 0;
        for (int index : row.selection) {
            selCurrent->ship[selCurrent->numShips++] = ship(index);
        }
        univPaused = row.paused ? 1 : 0;
        for (int key : row.keys) {
            hold(key);
        }
        UiInput::click(at[row.target][0], at[row.target][1]);
        for (int key : row.keys) {
            release(key);
        }
        // Cleared before the checks, because a failing ASSERT leaves the test at once and would
        // leave the game paused.
        univPaused = 0;
        switch (row.result) {
        case SELECTION: {
            std::vector<Ship*> expected;
            for (int index : row.expected) {
                expected.push_back(ship(index));
            }
            EXPECT_EQ(expected, selected());
            for (int index : row.selection) {
                EXPECT_EQ(nullptr, orderOf(ship(index))) << "no order";
            }
            break;
        }
        case ATTACK: {
            const GroupOrder* order = orderOf(ship(row.selection[0]));
            ASSERT_NE(nullptr, order);
            EXPECT_EQ(ORDER_ATTACK, order->type);
            EXPECT_EQ(enemy(0), order->targets->ship[0]);
            break;
        }
        case GUARD: {
            const GroupOrder* order = orderOf(ship(row.selection[0]));
            ASSERT_NE(nullptr, order);
            // Guarding is recognised by its flag, not by the order's type as the attack and the
            // harvest are.
            EXPECT_NE(0, order->flags & ORDERFLAG_PROTECT);
            break;
        }
        case COLLECT: {
            const GroupOrder* order = orderOf(ship(row.selection[0]));
            ASSERT_NE(nullptr, order);
            EXPECT_EQ(ORDER_COLLECT, order->type);
            // The selection is {1, 4}: ship 1 takes the harvest order and ship 4 gets none, so the
            // collector has to come first in the row.
            EXPECT_EQ(nullptr, orderOf(ship(row.selection[1]))) << "only the collectors harvest";
            break;
        }
        }
    }
}

TEST_F(GameViewInput, BandBoxesSelectOwnShipsAttackWithCtrlAndSelectEvenWhilePaused)
{
    drawAt(interceptor(0), 300, 300);
    drawAt(interceptor(1), 320, 310);
    drawAt(enemy(0), 600, 300);
    leftDrag(250, 250, 400, 400);
    // Both sides go through byId, so the order in which the box lists the ships does not matter.
    EXPECT_EQ(byId({interceptor(0), interceptor(1)}), byId(selected()));
    // The attackers are the two interceptors taken by the first box; the Ctrl box goes round the
    // enemy and gives them the order.
    hold(17);
    leftDrag(550, 250, 650, 350);
    release(17);
    const GroupOrder* order = orderOf(interceptor(0));
    ASSERT_NE(nullptr, order);
    EXPECT_EQ(ORDER_ATTACK, order->type);
    EXPECT_EQ(enemy(0), order->targets->ship[0]);
    univPaused = 1;
    select({frigate()});
    // The box ends at x 310, short of interceptor 1 drawn at x 320, so only interceptor 0 replaces
    // the frigate.
    leftDrag(250, 250, 310, 310);
    EXPECT_EQ(std::vector<Ship*>{interceptor(0)}, selected()) << "the selection box works while paused";
    univPaused = 0;
}

} // namespace
