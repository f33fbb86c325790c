// Controls on real screens driven by injected events: push buttons, check
// boxes, radio buttons, drag buttons and sliders, and the keyboard focus with
// its navigation keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/kbd.h"
#include "core/lang.h"
#include "core/file.h"
#include "core/main.h"
#include "core/mainmenu.h"
#include "core/mem.h"
#include "fib_fixture.h"
#include "fibwrite/fibwrite.h"
#include "ingame/mr.h"
#include "ui/fe.h"
#include "ui/fefib.h"
#include "ui/mouse.h"
#include "ui/uic.h"
#include "../support/ui_input.h"

namespace {

using fibwrite::Atom;
using fibwrite::Screen;

// Virtual-key codes; a letter's code is its capital character, so tests inject 'Q' directly.
constexpr int TAB = 9, RIGHT = 39, LEFT = 37, SPACE = 32, RETURN = 13, ESCAPE = 27, SHIFT = 16, HOME = 36, END = 35;

// Callbacks as they ran: the atom's name, its checked bit then, and whether
// a push button's activation was flagged.
struct CallbackRun {
    std::string atom;
    // Which state this shows depends on the control: a check box has flipped before its callback
    // runs, while a radio button still has its old state.
    bool checked;
    // Copied during the callback, because the flag is back at 0 once the click is over.
    int32_t activating;
    bool operator==(const CallbackRun&) const = default;
};
std::vector<CallbackRun> runs;

// Reads the atom's state at the moment of the call; looking it up after the pass would hide
// whether the change came before or after the callback.
void record(const char*, FibAtom* atom)
{
    runs.push_back({atom->name, (atom->status & FAS_CHECKED) != 0, uicButtonActivating});
}

Atom control(uint8_t type, const char* name, int16_t x, int16_t y, int16_t right, int16_t bottom,
             uint16_t focusOrder, uint32_t flags = FAF_CALLBACK)
{
    Atom a = fibAtom(type, name, x, y, right, bottom, flags);
    a.focusOrder = focusOrder;
    return a;
}

// The members of the group share one name and one focus order and differ in value, which is how
// atom() and focused() tell them apart.
Atom radio(int16_t y, int32_t value, uint16_t focusOrder)
{
    Atom a = control(FA_RADIO, "Pick", 300, y, 320, y + 20, focusOrder);
    a.value = value;
    return a;
}

// The tests click at fixed points inside these rectangles, so moving a control means changing them
// too. Controls has a default button, Popup has a cancel button and Plain has neither, which the
// Return and Escape checks rely on. In Plain the check box comes first in the focus order although
// it lies below the push button, so going by position would give another order.
std::vector<Screen> screens()
{
    Screen controls{"Controls"};
    controls.atoms.push_back(fibAtom(FA_FRAME_7, "", 0, 0, 640, 480));
    controls.atoms.push_back(control(FA_BUTTON, "Push", 100, 100, 200, 130, 1, FAF_CALLBACK | FAF_DEFAULT));
    controls.atoms.push_back(control(FA_CHECK_BOX, "Check", 100, 150, 120, 170, 2));
    controls.atoms.push_back(radio(100, 0, 3));
    controls.atoms.push_back(radio(130, 1, 3));
    controls.atoms.push_back(radio(160, 2, 3));
    controls.atoms.push_back(control(FA_DRAG_BUTTON, "Drag", 400, 300, 450, 330, 0));
    controls.atoms.push_back(control(FA_SLIDER_H, "Slide", 100, 300, 200, 310, 0));
    controls.atoms.push_back(control(FA_BITMAP_BUTTON, "Hidden", 500, 400, 520, 420, 0, FAF_CALLBACK | FAF_HIDDEN));

    Screen plain{"Plain"};
    plain.atoms.push_back(fibAtom(FA_FRAME_7, "", 0, 0, 640, 480));
    plain.atoms.push_back(control(FA_CHECK_BOX, "Check", 100, 150, 120, 170, 1));
    plain.atoms.push_back(control(FA_BUTTON, "Push", 100, 100, 200, 130, 2));
    plain.atoms.push_back(control(FA_TOGGLE, "Toggle", 100, 200, 200, 230, 3));

    Screen popup{"Popup"};
    popup.atoms.push_back(fibAtom(FA_FRAME_7, "", 200, 200, 400, 300, FAF_POPUP | FAF_MODAL));
    popup.atoms.push_back(control(FA_BUTTON, "Close", 220, 250, 300, 280, 1, FAF_CALLBACK | FAF_CANCEL));
    return {controls, plain, popup};
}

class Controls : public FeScreensFixture {
protected:
    void SetUp() override
    {
        runs.clear();
        openScreens(screens(), "controls.fib");
        // One function serves all the names; the atom it is handed tells which control ran.
        for (const char* name : {"Push", "Check", "Pick", "Drag", "Slide", "Hidden", "Toggle", "Close"}) {
            feCallbackRegister(name, record);
        }
        // Parks the mouse clear of the controls, so that a test starts with none of them hovered.
        UiInput::moveAndPass(620, 460);
    }
    void TearDown() override
    {
        // A failed assertion can end a test while a control still confines the mouse, which would
        // spoil the positions of later tests.
        mouseClipRectSet(nullptr);
        FeScreensFixture::TearDown();
    }
    // Looks on the top screen alone, so a screen must be open. nth counts from 0 among atoms of
    // the same name: atom("Pick", 2) is the radio button with value 2.
    static FibAtom* atom(const char* name, int nth = 0)
    {
        FibAtom* a = feAtomFind(feScreenStack[feStackTop].screen, name);
        while (nth-- > 0) {
            a = feAtomFindNext(feScreenStack[feStackTop].screen, a, name);
        }
        return a;
    }
    // Gives an empty string when nothing has the focus. A radio button gets its value appended,
    // such as Pick1, since the name alone does not tell the members apart.
    static std::string focused()
    {
        const Region* r = uicTopScreenControlFind(RS_FOCUS, 1);
        if (r == nullptr) {
            return "";
        }
        return std::string(r->atom->name) + (r->atom->type == FA_RADIO ? std::to_string(r->atom->value) : "");
    }
    static void key(int code) { UiInput::key(code); }
    // The move has a pass of its own, so the control has seen the mouse enter before the button
    // goes down. The button stays down until release() is called.
    static void press(int x, int y)
    {
        UiInput::moveAndPass(x, y);
        UiInput::down(PlatButton::Left);
        UiInput::pass();
    }
    static void release()
    {
        UiInput::up(PlatButton::Left);
        UiInput::pass();
    }
    UiInput input;
};

TEST_F(Controls, APushButtonActivatesOnAReleaseInsideIt)
{
    feScreenOpen(mrGameRegion, "Controls");
    press(150, 115);
    UiInput::moveAndPass(300, 400);
    release();
    EXPECT_EQ(std::vector<CallbackRun>{}, runs) << "released outside";
    // The same way out as before, but back inside at 160,120 before the release: leaving does not
    // cancel the press, it just has to end inside.
    press(150, 115);
    UiInput::moveAndPass(300, 400);
    UiInput::moveAndPass(160, 120);
    release();
    EXPECT_EQ((std::vector<CallbackRun>{{"Push", false, 1}}), runs) << "left and re-entered";
    EXPECT_EQ(0, uicButtonActivating);
}

// Both radio clicks hit the member with value 1. The first reports false because the callback runs
// before the change, the second true because the button was already checked.
TEST_F(Controls, CheckBoxesSeeTheNewStateRadiosTheOld)
{
    feScreenOpen(mrGameRegion, "Controls");
    UiInput::click(110, 160);
    UiInput::click(310, 140);
    UiInput::click(310, 140);
    EXPECT_EQ((std::vector<CallbackRun>{{"Check", true, 0}, {"Pick", false, 0}, {"Pick", true, 0}}), runs);
    EXPECT_NE(0u, atom("Pick", 1)->status & FAS_CHECKED) << "a checked radio clicked again stays checked";
    EXPECT_EQ(0u, atom("Pick", 0)->status & FAS_CHECKED);
}

// Drag data: the two signed halves of origin minus mouse.
std::vector<std::pair<uint32_t, uint32_t>> dragEvents;
uint32_t dragRecord(Region*, FibAtom*, uint32_t event, uint32_t data)
{
    dragEvents.push_back({event, data});
    return 0;
}

TEST_F(Controls, ADragButtonTellsClicksFromDrags)
{
    feScreenOpen(mrGameRegion, "Controls");
    // The atom's region is the start of a larger control, so the cast gives access to its
    // callback. Replacing it sends this control's events to dragEvents and not to runs.
    reinterpret_cast<UicButton*>(atom("Drag")->region)->callback = dragRecord;
    dragEvents.clear();
    press(420, 310);
    EXPECT_EQ(0, mouseCursorVisible) << "the cursor hides while the button is held";
    // 3 across and 2 down stay under the 4 pixels that start a drag, so the release counts as a
    // click and no movement is stored.
    UiInput::moveAndPass(423, 312);
    release();
    EXPECT_EQ((std::vector<std::pair<uint32_t, uint32_t>>{{UIC_ACTIVATE, 0}}), dragEvents) << "3 pixels: a click";
    EXPECT_EQ(0, uicDragDeltaX);
    EXPECT_EQ(1, mouseCursorVisible);

    dragEvents.clear();
    press(420, 310);
    // The move that starts the drag is reported with data 0; its 4 pixels show in uicDragDeltaX
    // instead.
    UiInput::moveAndPass(424, 310);
    ASSERT_EQ(1u, dragEvents.size()) << "4 pixels: a drag";
    EXPECT_EQ(uint32_t(RPE_LEFT_HELD), dragEvents[0].first);
    EXPECT_EQ(0u, dragEvents[0].second);
    EXPECT_EQ(4, uicDragDeltaX);
    EXPECT_EQ(420, mouseCursorX) << "the mouse is put back on the origin";
    // Measured from the origin at 420,310, to which the mouse was put back: 420 - 427 is -7 in the
    // low half and 310 - 308 is 2 in the high half, together 0x0002FFF9. Adding -7 without masking
    // it to 16 bits would turn the high half into 1.
    UiInput::moveAndPass(427, 308);
    ASSERT_EQ(2u, dragEvents.size());
    EXPECT_EQ(int16_t(-7), int16_t(dragEvents[1].second & 0xFFFF));
    EXPECT_EQ(int16_t(2), int16_t(dragEvents[1].second >> 16)) << "a negative x borrows nothing from y";
    UiInput::moveAndPass(420, 310);
    EXPECT_EQ(2u, dragEvents.size()) << "nothing while the mouse stands on the origin";
    // The mouse is back on the origin, but the drag has already begun, so this release must not
    // turn into a click.
    release();
    EXPECT_EQ(2u, dragEvents.size()) << "a drag ends without a click";
}

TEST_F(Controls, SlidersReadZeroToMaximumMinusOne)
{
    feScreenOpen(mrGameRegion, "Controls");
    auto* slider = reinterpret_cast<UicButton*>(atom("Slide")->region);
    // word3 is the maximum and word2 the reading. The slider is 100 pixels wide, from 100 to 199,
    // so with a maximum of 100 its last pixel reads 99.
    slider->word3 = 100;
    press(100, 305);
    EXPECT_EQ(0, slider->word2);
    release();
    press(199, 305);
    EXPECT_EQ(99, slider->word2);
    UiInput::moveAndPass(300, 400);
    // The far edges, 200 and 310, are exclusive, so the mouse stops one pixel short of each.
    EXPECT_EQ(199, mouseCursorX) << "confined to the slider while held";
    EXPECT_EQ(309, mouseCursorY);
    release();
    UiInput::moveAndPass(300, 400);
    EXPECT_EQ(300, mouseCursorX) << "released";

    const int32_t right = slider->region.x1;
    // The process function is called directly because the mouse cannot press a region without
    // width. The 7 put in word2 makes sure that the 0 was written by the call.
    slider->region.x1 = slider->region.x0;
    slider->word2 = 7;
    uicSliderHProcess(&slider->region, slider->region.id, RPE_LEFT_DOWN, 0);
    slider->region.x1 = right;
    EXPECT_EQ(0, slider->word2) << "a slider without width reads 0";
    // The direct press above has no release after it, so the mouse is freed by hand.
    mouseClipRectSet(nullptr);
}

TEST_F(Controls, AHiddenControlStillTakesInput)
{
    feScreenOpen(mrGameRegion, "Controls");
    EXPECT_EQ(RegionDrawFn(regionNoDraw), atom("Hidden")->region->draw) << "nothing drawn";
    // The callback sees the checked bit set and no activation flagged, as with a check box and
    // unlike the push button.
    UiInput::click(510, 410);
    EXPECT_EQ((std::vector<CallbackRun>{{"Hidden", true, 0}}), runs);
}

// Each step starts from the focus the one before it left, so the order of the table matters. Tab
// after Toggle wraps to Check and Shift+Tab after Check wraps to Toggle; Right and Left wrap in
// the same way.
TEST_F(Controls, TabAndShiftTabWrap)
{
    feScreenOpen(mrGameRegion, "Plain");
    EXPECT_EQ("Check", focused()) << "focus order 1 takes the focus as the screen opens";
    const struct {
        std::vector<int> held;
        int key;
        const char* focus;
    } steps[] = {
        {{}, TAB, "Push"},   {{}, TAB, "Toggle"}, {{}, TAB, "Check"},       {{SHIFT}, TAB, "Toggle"},
        {{}, HOME, "Check"}, {{}, END, "Toggle"}, {{}, RIGHT, "Check"},     {{}, LEFT, "Toggle"},
    };
    for (const auto& step : steps) {
        for (int k : step.held) {
            UiInput::keyDown(k);
        }
        key(step.key);
        for (int k : step.held) {
            UiInput::keyUp(k);
        }
        EXPECT_EQ(step.focus, focused()) << "key " << step.key;
    }
    uicFocusClear(nullptr);
    // With the number at 2, Tab lands on the control with order 2 itself and does not step on to
    // 3.
    uicFocusNumber = 2;
    key(TAB);
    EXPECT_EQ("Push", focused()) << "without a focused control Tab focuses the current number";
}

TEST_F(Controls, RadiosFollowTheArrowsAndSpaceCycles)
{
    feScreenOpen(mrGameRegion, "Controls");
    feRadioStateSet("Pick", 2);
    // The screen opens with the focus already on a control, so that is cleared before the radio
    // button gets it.
    uicFocusClear(nullptr);
    uicFocusSet(atom("Pick", 2)->region);
    // Drops what ran while the state was being set up, leaving just the callbacks of the keys
    // below.
    runs.clear();
    key(RIGHT);
    EXPECT_EQ(std::vector<CallbackRun>{}, runs) << "no member above the highest value";
    key(SPACE);
    EXPECT_NE(0u, atom("Pick", 0)->status & FAS_CHECKED) << "Space cycles to value 0";
    key(LEFT);
    EXPECT_NE(0u, atom("Pick", 0)->status & FAS_CHECKED) << "no member below 0";
    key(RIGHT);
    EXPECT_NE(0u, atom("Pick", 1)->status & FAS_CHECKED);
    // Four keys, two changes: Space from 2 to 0 and Right from 0 to 1. Both report false, since a
    // radio's callback sees the state before the change.
    EXPECT_EQ((std::vector<CallbackRun>{{"Pick", false, 0}, {"Pick", false, 0}}), runs);
    EXPECT_NE(0u, atom("Pick", 2)->region->status & RS_FOCUS) << "the whole group shows the focus";
}

TEST_F(Controls, ReturnAndSpace)
{
    feScreenOpen(mrGameRegion, "Controls");
    uicFocusClear(nullptr);
    uicFocusSet(atom("Check")->region);
    key(RETURN);
    // The default button run by Return does not flag an activation, where a mouse click on it
    // gives 1.
    EXPECT_EQ((std::vector<CallbackRun>{{"Push", false, 0}}), runs) << "the default button, whatever has the focus";
    // Takes the first screen away with its default button, so that Return has to fall back on the
    // focused control.
    feScreensDeleteAll();
    feScreenOpen(mrGameRegion, "Plain");
    runs.clear();
    key(RETURN);
    EXPECT_EQ((std::vector<CallbackRun>{{"Check", false, 0}}), runs) << "the focused check box, unflipped";
    key(SPACE);
    EXPECT_EQ((std::vector<CallbackRun>{{"Check", false, 0}, {"Check", true, 0}}), runs) << "Space flips it";
    runs.clear();
    key(ESCAPE);
    EXPECT_EQ(std::vector<CallbackRun>{}, runs) << "no cancel button";
    // Opened over Plain, so the cancel button is now on the top screen and the same key finds it.
    feScreenOpen(mrGameRegion, "Popup");
    key(ESCAPE);
    EXPECT_EQ((std::vector<CallbackRun>{{"Close", false, 0}}), runs);
}

TEST_F(Controls, ARegionWithoutFocusNeverTakesIt)
{
    feScreenOpen(mrGameRegion, "Plain");
    Region* push = atom("Push")->region;
    // Set after the screen opened, when the focus had already gone to Check; a refused request has
    // to leave it there.
    push->status |= RS_NO_FOCUS;
    uicFocusSet(push);
    EXPECT_EQ("Check", focused());
    UiInput::click(150, 115);
    EXPECT_EQ(0u, push->status & RS_FOCUS) << "not by a press either";
}

// The sample main menu by mouse and keys: Quit opens the quit dialog, its
// cancel returns to the menu and its confirm asks the program to close.
class SampleMenu : public ::testing::Test {
protected:
    // Later steps need the earlier ones: the base path comes before the screens are loaded from
    // it, and the regions before the screen that is opened on mrGameRegion. The size is fixed at
    // 640 by 480 because the test clicks at fixed points.
    void SetUp() override
    {
        mainScreenWidth = 640;
        mainScreenHeight = 480;
        ASSERT_TRUE(fileBasePathSet(OV_BINARY_DIR "/data/"));
        regionInit();
        mrInit();
        ASSERT_EQ(0, feInit());
        mainScreensLoad();
        feScreenOpen(mrGameRegion, "Main_game_screen");
        UiInput::moveAndPass(600, 450);
    }
    // Undoes SetUp in reverse order, with the open screens going before the data they were loaded
    // from.
    void TearDown() override
    {
        feScreensDeleteAll();
        mainScreensUnload();
        feExit();
        mrExit();
        regionExit();
        // The close command may still be in the queue, where a later test would find it.
        platMessageFlush();
        fileBasePathSet("");
    }
    static std::string top() { return feScreenStack[feStackTop].screen->name; }
    // Takes messages off the queue as it looks. A false result therefore leaves the queue empty,
    // while a true one stops at the close command and leaves what came after it.
    static bool closeAsked()
    {
        PlatMessage message;
        while (platMessagePeek(&message, true)) {
            if (message.message == WM_COMMAND && message.wParam == MAIN_COMMAND_CLOSE) {
                return true;
            }
        }
        return false;
    }
    UiInput input;
};

TEST_F(SampleMenu, QuitAsksFirst)
{
    UiInput::click(320, 315);
    EXPECT_EQ("Quit_game", top());
    UiInput::click(375, 265);
    EXPECT_EQ("Main_game_screen", top()) << "No returns to the menu";
    // Also empties the queue, so that the check at the end can be met only by a message sent after
    // this point.
    EXPECT_FALSE(closeAsked());

    UiInput::keyDown('Q');
    UiInput::pass();
    UiInput::keyUp('Q');
    UiInput::pass();
    ASSERT_EQ("Quit_game", top()) << "the hot key";
    UiInput::keyDown(ESCAPE);
    UiInput::pass();
    // Checked before the key is let go, so it is the press of Escape that cancels and not its
    // release.
    EXPECT_EQ("Main_game_screen", top()) << "Escape cancels";
    UiInput::keyUp(ESCAPE);
    UiInput::pass();

    UiInput::click(320, 315);
    UiInput::click(265, 265);
    EXPECT_TRUE(closeAsked()) << "Yes asks the program to close";
}

} // namespace
