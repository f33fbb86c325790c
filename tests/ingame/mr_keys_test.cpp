// The game view's key commands through its key catchers: a remapped action,
// the double press of a group digit at 0.5 s and 0.6 s of game time, the
// speech of Ctrl+digit, Tab three times (and backwards with Shift) with the
// formation applied a second after the last press, the Escape ladder (a
// campaign's message box first), Caps
// Lock while key input is suspended and the special key's release.
#include <algorithm>
#include <cstring>
#include <string>

#include "audio/speech.h"
#include "core/file.h"
#include "core/mainoptions.h"
#include "core/tweakfiles.h"
#include "gameview_fixture.h"
#include "ingame/mrlocal.h"
#include "net/net.h"
#include "orders/formation.h"
#include "script/qivpresent.h"
#include "script/sp.h"
#include "ui/fe.h"
#include "ui/fefib.h"
#include "ui/kb.h"
#include "universe/univtick.h"

namespace {

// The index of the move action in kbBindingTable, not a key code.
constexpr int32_t ACTION_MOVE = 9;

class GameViewKeys : public GameViewTest {
protected:
    // The hot keys are cleared before the bindings are set up, so no earlier choice of keys shows
    // through. The game time starts at a known 100 seconds, from which the tests step it by hand.
    void SetUp() override
    {
        GameViewTest::SetUp();
        std::fill(std::begin(mainHotKeys), std::end(mainHotKeys), 0);
        kbBindingsSetup();
        speechRequestsClear();
        universe.time = 100.0f;
    }
    // The binding table is global and a test here rewrites an entry, so the defaults are put back
    // for whatever runs next.
    void TearDown() override
    {
        kbBindingsDefault();
        GameViewTest::TearDown();
    }
    // The press and the release each get their own pass, so they are handled as two separate
    // events.
    static void press(int key)
    {
        UiInput::keyDown(key);
        UiInput::pass();
        UiInput::keyUp(key);
        UiInput::pass();
    }
    // The modifier goes down first and comes up last, so it is held for both the press and the
    // release of the key.
    static void pressWith(int modifier, int key)
    {
        UiInput::keyDown(modifier);
        press(key);
        UiInput::keyUp(modifier);
        UiInput::pass();
    }
    // Looks through the requests made since the last speechRequestsClear, whoever speaks. Clear
    // them before the step under test, or an earlier line will match.
    static bool spoke(uint32_t event)
    {
        for (size_t i = 0; i < speechRequestCount(); ++i) {
            const SpeechRequestRecord* record = speechRequestGet(i);
            if (record != nullptr && record->event == event) {
                return true;
            }
        }
        return false;
    }
    // Steps the game view's drawing as frames do, at a game time.
    static void frameAt(float time)
    {
        // The time is set before the draw, because a waiting formation is applied by the draw once
        // its second is over.
        universe.time = time;
        mrGameRegionDraw(mrGameRegion);
    }
};

TEST_F(GameViewKeys, ARemappedActionWorksOnlyUnderItsNewKey)
{
    kbBindingTable[ACTION_MOVE].boundKey = 'N';
    select({interceptor(0)});
    press('M');
    EXPECT_EQ(MV_OFF, mvMode) << "M is bound to nothing now";
    press('N');
    EXPECT_EQ(MV_PLANE, mvMode);
    press('N');
    EXPECT_EQ(MV_OFF, mvMode) << "the move key again leaves the mode";
}

TEST_F(GameViewKeys, ADigitPressedTwiceWithinTheDoublePressTimeFocusesTheGroup)
{
    for (float gap : {0.5f, 0.6f}) {
        SCOPED_TRACE(gap);
        select({interceptor(0), interceptor(1)});
        pressWith(17, '3');
        select({frigate()});
        // Without this step the first plain 3 would follow Ctrl+3 at the same game time and count
        // as the second half of a double press.
        universe.time += 1.0f; // the assignment was the last key too
        callLogClear();
        press('3');
        EXPECT_EQ(byId({interceptor(0), interceptor(1)}), byId(selected()));
        EXPECT_EQ(0u, callLogCountOf("camCmdFocusNear")) << "the first press only selects";
        universe.time += gap;
        press('3');
        // The expected count is worked out from mrNumberDoublePressTime, so changing that setting
        // changes which gap should focus.
        EXPECT_EQ(gap <= mrNumberDoublePressTime ? 1u : 0u, callLogCountOf("camCmdFocusNear"));
        // Keeps the last press of this round well away from the first digit of the next.
        universe.time += 10.0f;
    }
}

TEST_F(GameViewKeys, AssigningAGroupAgainSpeaksOfTheSameGroup)
{
    select({interceptor(0), interceptor(1)});
    pressWith(17, '3');
    EXPECT_TRUE(spoke(MR_SPEECH_GROUP_ASSIGNED));
    speechRequestsClear();
    pressWith(17, '3');
    EXPECT_TRUE(spoke(MR_SPEECH_GROUP_ASSIGNED_AGAIN)) << "the same ships";
    speechRequestsClear();
    select({frigate()});
    pressWith(17, '3');
    EXPECT_TRUE(spoke(MR_SPEECH_GROUP_ASSIGNED)) << "other ships";
    // Assigning again replaces the group's ships; the two interceptors are not kept beside the
    // frigate.
    EXPECT_EQ(std::vector<Ship*>{frigate()}, entriesOf(selHotkeyGroups[3]));
}

TEST_F(GameViewKeys, EnterFocusesTheLastSpeakerAShipAloneOrItsGroupSelected)
{
    speechLastSpeaker = nullptr;
    speechLastSpeakerGroup = -1;
    callLogClear();
    press(13);
    EXPECT_EQ(0u, callLogCountOf("camCmdFocusNear")) << "nobody spoke";

    select({frigate()});
    speechEventRequest(interceptor(2), SPEECH_HaltMove, 0, 0, 0, 0, 0.0f, 0);
    // Requesting a line does not yet make its ship the last speaker; the queue has to be serviced
    // first.
    speechQueueService(); // the line starts
    const int32_t focused = tutGameMessageCount("KB_FocusLast");
    press(13);
    EXPECT_EQ(1u, callLogCountOf("camCmdFocusNear"));
    EXPECT_EQ(focused + 1, tutGameMessageCount("KB_FocusLast"));
    EXPECT_EQ(std::vector<Ship*>{frigate()}, selected()) << "a ship is focused alone, the selection kept";

    speechCancelForShip(interceptor(2));
    callLogClear();
    press(13);
    EXPECT_EQ(0u, callLogCountOf("camCmdFocusNear")) << "a speaker that left play is forgotten";

    // Selecting a group speaks of the group, not of a ship.
    select({interceptor(0), interceptor(1)});
    pressWith(17, '4');
    select({frigate()});
    // Moves well past the double press time after Ctrl+4, so the plain 4 only selects the group.
    universe.time += 5.0f;
    press('4');
    speechQueueService();
    // The ship and the group replace each other as last speaker, which is how Enter knows whether
    // to focus a ship or select a group.
    EXPECT_EQ(nullptr, speechLastSpeaker);
    EXPECT_EQ(4, speechLastSpeakerGroup);
    // Another ship is selected, so finding the interceptors selected afterwards proves that Enter
    // did it.
    select({frigate()});
    callLogClear();
    press(13);
    EXPECT_EQ(byId({interceptor(0), interceptor(1)}), byId(selected())) << "the group is selected";
    EXPECT_EQ(1u, callLogCountOf("camCmdFocusNear"));
    speechLastSpeakerGroup = 5; // empty
    callLogClear();
    press(13);
    EXPECT_EQ(0u, callLogCountOf("camCmdFocusNear"));
    speechLastSpeakerGroup = -1;
}

TEST_F(GameViewKeys, TabCyclesTheFormationsAndTheLastIsAppliedASecondLater)
{
    select({interceptor(0), interceptor(1), interceptor(2)});
    mrFormationPending = nullptr;
    std::vector<std::string> names;
    for (int i = 0; i < 3; ++i) {
        press(9);
        names.push_back(mrFormationPending);
        // Each Tab starts the wait again. The presses come at 100.0, 100.5 and 101.0, and the last
        // of these frames at 101.5: over a second after the first press, but only half a second
        // after the third.
        frameAt(universe.time + 0.5f);
    }
    EXPECT_EQ((std::vector<std::string>{formationNiceName(0), formationNiceName(1), formationNiceName(2)}), names);
    EXPECT_EQ(nullptr, orderOf(interceptor(0))) << "not applied within the second";
    // Now 102.1, which is 1.1 seconds after the last Tab, so the third formation is ordered.
    frameAt(universe.time + 0.6f);
    const GroupOrder* order = orderOf(interceptor(0));
    ASSERT_NE(nullptr, order);
    EXPECT_EQ(2, order->formationType) << "X, the third";
    EXPECT_EQ(nullptr, mrFormationPending);
    // Backwards with Shift, wrapping from Delta to Sphere.
    mrFormationIndex = 0;
    UiInput::keyDown(16);
    press(9);
    UiInput::keyUp(16);
    UiInput::pass();
    // One step back from index 0 wraps to 5, the last formation.
    EXPECT_EQ(5, mrFormationIndex);
    EXPECT_STREQ(formationNiceName(5), mrFormationPending);
}

TEST_F(GameViewKeys, InACampaignEscapeFirstClosesTheMissionsMessageBox)
{
    const int32_t mode = mainGameMode;
    const struct {
        int32_t mode;
        bool boxCloses;
    } cases[] = {{MAIN_MODE_CAMPAIGN, true}, {MAIN_MODE_SKIRMISH, false}};
    for (const auto& c : cases) {
        mainGameMode = c.mode;
        select({interceptor(0)});
        ASSERT_EQ(1, mvModeToggle());
        qivPopupClear();
        qivPopupAddLine("Enemy frigates closing");
        press(27);
        // One Escape takes one step. In the campaign it empties the box and leaves the move mode
        // on; in the skirmish the line stays and the move mode ends.
        EXPECT_EQ(c.boxCloses ? 0 : 1, qivPopupLineCount()) << c.mode;
        EXPECT_EQ(c.boxCloses, mvMode != MV_OFF) << c.mode << ": the move mode is the next step";
        if (c.boxCloses) {
            press(27);
            EXPECT_EQ(MV_OFF, mvMode) << "the next press goes on down the steps";
        }
        // The skirmish case leaves its line in the box, so it is removed here.
        qivPopupClear();
    }
    mainGameMode = mode;
}

TEST_F(GameViewKeys, EscapeStepsDownOneLevelPerPress)
{
    select({interceptor(0)});
    ASSERT_EQ(1, mvModeToggle());
    UiInput::moveAndPass(100, 100);
    press(27);
    EXPECT_EQ(MV_OFF, mvMode) << "first the move mode";
    EXPECT_EQ(std::vector<Ship*>{interceptor(0)}, selected());
    UiInput::down(PlatButton::Left);
    UiInput::pass();
    UiInput::moveAndPass(200, 200);
    ASSERT_EQ(mrBandBoxUpdate, mrLeftHoldHandler);
    press(27);
    EXPECT_EQ(mrIdleHold, mrLeftHoldHandler) << "then the band box";
    // The button was still held when Escape cancelled the box. Its release must not act as a
    // click, which on empty space would empty the selection too early.
    UiInput::up(PlatButton::Left);
    UiInput::pass();
    EXPECT_EQ(std::vector<Ship*>{interceptor(0)}, selected());
    press(27);
    EXPECT_TRUE(selected().empty()) << "then the selection";
    EXPECT_EQ(0, univPaused);
    // The last step opens a real menu screen, so the data path, the front end and the menu file
    // must be ready before the key is pressed.
    ASSERT_TRUE(fileBasePathSet(OV_BINARY_DIR "/data/"));
    ASSERT_EQ(0, feInit());
    FibFile* menus = feFibLoad("FEMan\\In_game_ESC_menu.fib");
    callLogClear();
    press(27);
    EXPECT_EQ(1u, callLogCountOf("gpEscapeMenuOpen")) << "then the escape menu";
    ASSERT_GE(feStackTop, 1);
    EXPECT_STREQ(singlePlayerGame ? "In_game_esc_menu2" : "In_game_esc_menu", feScreenStack[feStackTop].screen->name);
    EXPECT_EQ(1, univPaused) << "which pauses a single-player game";
    // Taken down in reverse order: the screens go before the file that holds them, and the file
    // before the front end.
    feScreensDeleteAll();
    feFibUnload(menus);
    feExit();
    fileBasePathSet("");
}

TEST_F(GameViewKeys, CapsLockTogglesTheTacticalDisplayEvenWhileKeyInputIsSuspended)
{
    mrTacticalDisplay = 0;
    mrKeyInputSuspend();
    press(20);
    EXPECT_EQ(1, mrTacticalDisplay);
    // A ship is selected so that M would have something to move; the mode stays off only because
    // of the suspension.
    select({interceptor(0)});
    press('M');
    EXPECT_EQ(MV_OFF, mvMode) << "other keys do nothing while suspended";
    mrKeyInputResume();
    press(20);
    EXPECT_EQ(0, mrTacticalDisplay);
    // Bound to Caps Lock, the display follows its light every frame.
    mrTacticalDisplaySync(1);
    EXPECT_EQ(1, mrTacticalDisplay);
}

// Backslash toggles the playback's turbo outside a multiplayer game, and in
// one only while a recording plays back or the game is paused.
TEST_F(GameViewKeys, BackslashTogglesTheTurboOutsideALiveMultiplayerGame)
{
    struct Case {
        int32_t multiplayer, playback, paused;
        bool toggles;
    };
    // The second row is the only blocked one: multiplayer, no playback, not paused. Either of the
    // other two flags is enough to let the key work.
    const Case cases[] = {
        {0, 0, 0, true},
        {1, 0, 0, false},
        {1, 1, 0, true},
        {1, 0, 1, true},
    };
    const int32_t keptMultiplayer = netMultiplayerGame, keptPaused = univPaused;
    for (const Case& c : cases) {
        netMultiplayerGame = c.multiplayer;
        netPlayback = c.playback;
        univPaused = c.paused;
        netPlaybackTurbo = 0;
        press(220);
        EXPECT_EQ(c.toggles ? 1 : 0, netPlaybackTurbo) << c.multiplayer << c.playback << c.paused;
        // In the blocked row the turbo was never on, so this press must leave it at 0 as well.
        press(220);
        EXPECT_EQ(0, netPlaybackTurbo) << "a second press toggles it back";
    }
    netMultiplayerGame = keptMultiplayer;
    netPlayback = 0;
    univPaused = keptPaused;
}

// Gives the interceptor a special to use; it reports 1 and does nothing to the ship.
int32_t testSpecialActivate(Ship*)
{
    return 1;
}

int32_t testSpecialTargets(Ship*, SelectionList*)
{
    return 1;
}

TEST_F(GameViewKeys, ABandBoxSpecialPreventsTheUntargetedSpecialOnReleaseAndAClickSpecialDoesNot)
{
    // A reference into the statics shared by the ship type, so the change reaches all such
    // interceptors. The copy below puts the old functions back at the end.
    ShipTypeOps& ops = univShipStatics(LightInterceptor, R1)->custshipheader;
    const ShipTypeOps kept = ops;
    ops.specialActivate = testSpecialActivate;
    ops.specialTargets = testSpecialTargets;
    drawAt(enemy(0), 300, 300);
    for (bool box : {true, false}) {
        SCOPED_TRACE(box ? "band box" : "click");
        select({interceptor(0)});
        callLogClear();
        // Z stays down through the whole mouse gesture, because its release is what may send the
        // untargeted special.
        UiInput::keyDown('Z');
        UiInput::pass();
        if (box) {
            leftDrag(250, 250, 350, 350);
        } else {
            UiInput::click(300, 300);
        }
        EXPECT_EQ(1u, callLogCountOf("netcmdSpecialShips")) << "the targeted special";
        UiInput::keyUp('Z');
        UiInput::pass();
        // After a band box the count stays at 1, as the release adds nothing; after a click the
        // release sends a second command.
        EXPECT_EQ(box ? 1u : 2u, callLogCountOf("netcmdSpecialShips")) << "the untargeted one on release";
    }
    ops = kept;
}

} // namespace
