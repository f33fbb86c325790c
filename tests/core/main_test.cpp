/*
 * Drives the main window procedure, the main loop and the fatal-error path without a display. The
 * fixture sets up a headless window, the keyboard and the task scheduler; each test then injects
 * platform events, which become queued messages and are dispatched to the window procedure.
 * Results are read back from globals such as the latched key states, the tasks' pause flags and
 * the tick totals. Because that state outlives a test, set-up and tear-down reset it in a fixed
 * order. Timing tests replace the platform counter with a variable they advance by hand, and the
 * fatal-error test runs in a process of its own.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "audio/sound.h"
#include "core/debug.h"
#include "core/kbd.h"
#include "core/main.h"
#include "core/mainsystems.h"
#include "core/task.h"
#include "fibwrite/fibwrite.h"
#include "ingame/mr.h"
#include "net/net.h"
#include "platform/keys.h"
#include "platform/message.h"
#include "platform/msgbox.h"
#include "platform/time.h"
#include "platform/window.h"
#include "render/bink.h"
#include "render/nopal.h"
#include "tests/support/fatal_exit.h"
#include "tests/support/null_renderer.h"
#include "tests/support/sample_fonts.h"
#include "tests/support/temp_folder.h"
#include "ui/fe.h"
#include "ui/fefib.h"
#include "ui/hr.h"
#include "ui/mouse.h"
#include "ui/op.h"
#include "ui/region.h"

namespace {

// The time fakeCounter reports. It moves only when a test adds to it, so the number of elapsed
// ticks is exact.
int64_t fakeNow = 0;

int64_t fakeCounter()
{
    return fakeNow;
}

int everyCallRuns = 0;

// The yield comes before the count, so the run up to the first yield adds nothing and each later
// resumption adds exactly one.
void everyCallTask()
{
    for (;;) {
        taskYield();
        ++everyCallRuns;
    }
}

void idleTask()
{
    for (;;) {
        taskYield();
    }
}

// The window procedure without a display: events are injected through the
// platform layer, translated into messages and dispatched as the main loop does.
// Each test has a main window of its own (one without a display), so that a
// shutdown in one test leaves the next a shell that is up.
class Shell : public ::testing::Test {
protected:
    void SetUp() override
    {
        mainProgramReset();
        netGameReset();
        // Has to come before the window is created, which would otherwise need a display.
        platWindowHeadlessAllow(true);
        testNullRendererSelect();
        // A display an earlier test left open (the debug window's, on the
        // test's X server) would give the window its server's focus messages.
        platDisplayClose();
        ASSERT_NE(nullptr, mainWindowCreate());
        // Drops whatever creating the window queued, so that a test sees only the messages of its
        // own events.
        platMessageFlush();
        kbdInit();
        taskSystemOpen(240.0f);
        // The fixture opens the keyboard and the tasks itself instead of calling mainSystemsStart,
        // so the ready flag is raised by hand.
        mainSystemsReady = 1;
        mouseInputDisabled = 0;
        binkPlaying = 0;
        everyCallRuns = 0;
    }
    void TearDown() override
    {
        taskSystemClose();
        // Without this the next test would go on reading fakeNow as its clock.
        platCounterOverride(nullptr);
        platMessageBoxHandlerSet(nullptr);
        // Tests that quit or destroy the window may have left none.
        if (mainWindowGet()) {
            platWindowDestroy(mainWindowGet());
        }
        // Destroying the window posts WM_QUIT. The flush must follow it, or the quit would still
        // be queued for the next test and fail its pump().
        platMessageFlush();
        platWindowHeadlessAllow(false);
        mainProgramReset();
        netGameReset();
        trNoPalClose(); // a renderer change brings it up on the test's heap
        testRendererUnload();
    }

    // Dispatches until the queue is empty. A WM_QUIT here is a failure, so tests that expect one
    // read the queue themselves. The assertion leaves only pump(), not the test that called it.
    static void pump()
    {
        PlatMessage message;
        while (platMessagePeek(&message, true)) {
            ASSERT_NE(WM_QUIT, message.message);
            platWindowDispatch(nullptr, message);
        }
    }
    // Injects one event and dispatches it before returning, so the caller can check the resulting
    // state on the next line.
    static void inject(PlatInputKind kind, int key = 0, bool repeat = false)
    {
        PlatInputEvent event;
        event.kind = kind;
        event.key = key;
        event.repeat = repeat;
        platInputInject(event);
        pump();
    }
    // The click count travels with the event: 2 marks the second press of a double click, and the
    // window procedure picks the key code from it.
    static void button(PlatInputKind kind, PlatButton which, int clicks = 1)
    {
        PlatInputEvent event;
        event.kind = kind;
        event.button = which;
        event.clicks = clicks;
        platInputInject(event);
        pump();
    }
    // Positive notches arrive as key code 3, negative ones as key code 5.
    static void wheel(int notches)
    {
        PlatInputEvent event;
        event.kind = PlatInputKind::Wheel;
        event.wheel = notches;
        platInputInject(event);
        pump();
    }
    static bool down(int key) { return (kbdLatchedState[key] & KBD_DOWN) != 0; }
};

TEST_F(Shell, KeyMessagesUseBitThirtyForRepeats)
{
    inject(PlatInputKind::KeyDown, 'A');
    inject(PlatInputKind::KeyDown, 'A', true);
    inject(PlatInputKind::KeyDown, 'A', true);
    // Three key-down messages make one press but three repeats, as the first one counts as a
    // repeat too. The release then clears the down bit and the repeats and leaves the press count.
    EXPECT_EQ(KBD_DOWN | KBD_PRESSED_ONE | 3 * KBD_REPEAT_ONE, kbdLatchedState['A']);
    EXPECT_EQ(3, kbdBufferCount());
    inject(PlatInputKind::KeyUp, 'A');
    EXPECT_EQ(KBD_PRESSED_ONE, kbdLatchedState['A']);

    // Injected directly rather than through inject(), whose pump would consume the message before
    // its type and flags could be checked.
    PlatInputEvent alt;
    alt.kind = PlatInputKind::KeyDown;
    alt.key = 'X';
    alt.alt = true;
    platInputInject(alt);
    PlatMessage message;
    // Peeks without removing, so the same message is still there for pump() to dispatch.
    ASSERT_TRUE(platMessagePeek(&message, false));
    EXPECT_EQ(WM_SYSKEYDOWN, message.message);
    EXPECT_TRUE(message.lParam & PLAT_KEY_ALT);
    pump();
    EXPECT_TRUE(down('X'));
}

TEST_F(Shell, MouseButtonsWheelAndDoubleClicksBecomeKeyCodes)
{
    struct Case {
        PlatButton button;
        int single;
        int dbl;
    };
    // Each row gives the code of a single press and that of a double click: the left button is 1,
    // then 6. The two codes are separate keys, so the double click must leave the single one up.
    for (const Case& c : {Case{PlatButton::Left, 1, 6}, Case{PlatButton::Right, 2, 7}, Case{PlatButton::Middle, 4, 248}}) {
        button(PlatInputKind::ButtonDown, c.button);
        EXPECT_TRUE(down(c.single)) << c.single;
        button(PlatInputKind::ButtonUp, c.button);
        button(PlatInputKind::ButtonDown, c.button, 2);
        EXPECT_TRUE(down(c.dbl)) << c.dbl;
        EXPECT_FALSE(down(c.single)) << c.single;
        button(PlatInputKind::ButtonUp, c.button);
        EXPECT_FALSE(down(c.dbl)) << c.dbl;
        // A third click starts a new series: a plain press again.
        button(PlatInputKind::ButtonDown, c.button, 3);
        EXPECT_TRUE(down(c.single)) << c.single;
        EXPECT_FALSE(down(c.dbl)) << c.dbl;
    }
    wheel(1);
    EXPECT_TRUE(down(3));
    EXPECT_FALSE(down(5));
    wheel(-2);
    EXPECT_TRUE(down(5));
}

TEST_F(Shell, MouseMessagesChangeNoKeyWhileMouseInputIsOff)
{
    mouseInputDisabled = 1;
    button(PlatInputKind::ButtonDown, PlatButton::Left);
    button(PlatInputKind::ButtonDown, PlatButton::Right, 2);
    wheel(1);
    // Codes 1, 7 and 3 are what the three events above would have set; 2 and 6 are the other codes
    // of the same two buttons.
    for (int key : {1, 2, 3, 6, 7}) {
        EXPECT_FALSE(down(key)) << key;
    }
}

TEST_F(Shell, EscapeThatStopsAMovieIsNotSeenAsARelease)
{
    inject(PlatInputKind::KeyDown, VK_ESCAPE);
    binkPlaying = 1;
    // While a movie plays the release is swallowed and the key stays latched as down. Only the
    // release after the movie clears it, and the press is still counted once.
    inject(PlatInputKind::KeyUp, VK_ESCAPE);
    EXPECT_TRUE(down(VK_ESCAPE));
    binkPlaying = 0;
    inject(PlatInputKind::KeyUp, VK_ESCAPE);
    EXPECT_FALSE(down(VK_ESCAPE));
    EXPECT_EQ(KBD_PRESSED_ONE, kbdLatchedState[VK_ESCAPE]);
}

TEST_F(Shell, CtrlF11TogglesCursorConfinementAndKeepsTheRelease)
{
    const int32_t clipped = mainCursorClipped;
    inject(PlatInputKind::KeyDown, VK_CONTROL);
    inject(PlatInputKind::KeyDown, VK_F11);
    // With Ctrl held, this release does not reach the key state, so F11 still reads as down. The
    // second release, after Ctrl is up, clears it.
    inject(PlatInputKind::KeyUp, VK_F11);
    EXPECT_NE(clipped, mainCursorClipped);
    EXPECT_TRUE(down(VK_F11));
    inject(PlatInputKind::KeyUp, VK_CONTROL);
    inject(PlatInputKind::KeyUp, VK_F11);
    EXPECT_FALSE(down(VK_F11));
    // Puts the confinement back as it was, since the setting is a global that other tests share.
    mainCursorClipSet(clipped);
}

TEST_F(Shell, DeactivationPausesTasksAndActivationRestoresTheirStates)
{
    struct Case {
        int32_t multiplayer;
        int32_t noPause;
        bool simulationPaused;
    };
    // Only a single-player game without the no-pause option stops the simulation. Either setting
    // alone keeps it running while the window is inactive.
    for (const Case& c : {Case{0, 0, true}, Case{1, 0, false}, Case{0, 1, false}}) {
        taskSystemClose();
        taskSystemOpen(240.0f);
        for (int i = 0; i < 4; ++i) {
            taskLaunch(idleTask, 1.0f, TASK_EVERY_CALL);
        }
        // Slot 3 is paused before the focus changes, to show that activation restores the earlier
        // states instead of resuming everything.
        taskSuspend(3);
        netMultiplayerGame = c.multiplayer;
        mainNoPause = c.noPause;
        inject(PlatInputKind::FocusGained);
        ASSERT_EQ(1, mainAppActive);
        kbdKeyDown('Q');
        inject(PlatInputKind::FocusLost);
        EXPECT_EQ(0, mainAppActive);
        EXPECT_FALSE(down('Q'));
        EXPECT_EQ(0, kbdBufferCount());
        for (int slot = 0; slot < 4; ++slot) {
            // Slots 0 and 1 pause in every case and slot 3 was paused already, so slot 2 alone
            // depends on the case. With multiplayer 1 it stays unpaused, with both settings 0 it
            // is paused.
            const bool expected = slot < 2 || slot == 3 || c.simulationPaused;
            EXPECT_EQ(expected, (taskRecordGet(slot)->flags & TASK_PAUSED) != 0)
                << "slot " << slot << " multiplayer " << c.multiplayer << " noPause " << c.noPause;
        }
        inject(PlatInputKind::FocusGained);
        EXPECT_EQ(1, mainAppActive);
        for (int slot = 0; slot < 4; ++slot) {
            EXPECT_EQ(slot == 3, (taskRecordGet(slot)->flags & TASK_PAUSED) != 0) << "slot " << slot;
        }
    }
}

TEST_F(Shell, IntroVariantsLeaveThePauseStatesAlone)
{
    taskLaunch(idleTask, 1.0f, TASK_EVERY_CALL);
    // With this flag set, losing the focus still clears the keys and the active flag but does not
    // touch the tasks.
    mainIntroActivation = 1;
    inject(PlatInputKind::FocusGained);
    EXPECT_EQ(1, mainAppActive);
    kbdKeyDown('Q');
    inject(PlatInputKind::FocusLost);
    EXPECT_EQ(0, mainAppActive);
    EXPECT_FALSE(down('Q'));
    EXPECT_FALSE(taskRecordGet(0)->flags & TASK_PAUSED);
    mainIntroActivation = 0;
}

TEST_F(Shell, ActivationAsksTheLoadingScreenForANewBackground)
{
    hrPictureReloadRequested = 0;
    mainIntroActivation = 1;
    inject(PlatInputKind::FocusGained);
    EXPECT_EQ(0, hrPictureReloadRequested) << "not while the intro movies play";
    inject(PlatInputKind::FocusLost);
    mainIntroActivation = 0;
    inject(PlatInputKind::FocusGained);
    EXPECT_EQ(1, hrPictureReloadRequested);
    hrPictureReloadRequested = 0;
}

TEST_F(Shell, ARepeatedActivationNoticeDoesNotPauseTheGameOrSilenceIt)
{
    soundStarted = 1;
    taskLaunch(idleTask, 1.0f, TASK_EVERY_CALL);
    inject(PlatInputKind::FocusGained);
    // The second notice arrives while the shell is already active. Treating it as a toggle would
    // pause the task and mark the sound inactive.
    inject(PlatInputKind::FocusGained);
    EXPECT_EQ(1, mainAppActive);
    EXPECT_EQ(0, soundInactive.load());
    EXPECT_FALSE(taskRecordGet(0)->flags & TASK_PAUSED);
    inject(PlatInputKind::FocusLost);
    EXPECT_EQ(1, soundInactive.load());
    inject(PlatInputKind::FocusLost);
    EXPECT_EQ(0, mainAppActive);
    inject(PlatInputKind::FocusGained);
    EXPECT_EQ(0, soundInactive.load());
    soundStarted = 0;
}

TEST_F(Shell, CloseBoxIsIgnoredAndTheCloseRequestQuitsWithZero)
{
    // inject() pumps, so a quit posted by the close box would already fail there.
    inject(PlatInputKind::CloseRequested);
    mainCloseRequest();
    PlatMessage message;
    // Starts at -1 to tell a quit with code 0 from no quit at all.
    int quitCode = -1;
    while (platMessagePeek(&message, true)) {
        if (message.message == WM_QUIT) {
            quitCode = int(message.wParam);
            break;
        }
        platWindowDispatch(nullptr, message);
    }
    EXPECT_EQ(0, quitCode);
    // Focus changes that arrive before the quit message reach no closed module.
    const int32_t active = mainAppActive;
    inject(PlatInputKind::FocusGained);
    inject(PlatInputKind::FocusLost);
    EXPECT_EQ(active, mainAppActive);
}

TEST_F(Shell, DestructionDuringRecreationDoesNotQuitButTheNextOneDoes)
{
    mainWindowRecreate();
    ASSERT_NE(nullptr, mainWindowGet());
    PlatMessage message;
    EXPECT_FALSE(platMessagePeek(&message, false)) << "the re-creation posted a quit";
    // Outside a re-creation the destruction posts WM_QUIT and clears the window pointer, which
    // TearDown checks before it destroys anything.
    platWindowDestroy(mainWindowGet());
    ASSERT_TRUE(platMessagePeek(&message, true));
    EXPECT_EQ(WM_QUIT, message.message);
    EXPECT_EQ(nullptr, mainWindowGet());
}

TEST_F(Shell, MinMaxInfoIsFixedOnlyOnceThePositionIsKnown)
{
    // An x of -1 stands for a position not known yet. The procedure then leaves the structure as
    // it came, with zeros.
    mainWindowX = -1;
    PlatMinMaxInfo info;
    platWindowSend(nullptr, WM_GETMINMAXINFO, 0, reinterpret_cast<intptr_t>(&info));
    EXPECT_EQ(0, info.maxSize.x);
    PlatInputEvent moved;
    moved.kind = PlatInputKind::Moved;
    moved.x = 100;
    // A negative coordinate is a valid position and must come through unchanged.
    moved.y = -20;
    platInputInject(moved);
    pump();
    platWindowSend(nullptr, WM_GETMINMAXINFO, 0, reinterpret_cast<intptr_t>(&info));
    EXPECT_EQ(mainScreenWidth, info.maxTrackSize.x);
    EXPECT_EQ(mainScreenHeight, info.minTrackSize.y);
    EXPECT_EQ(100, info.maxPosition.x);
    EXPECT_EQ(-20, info.maxPosition.y);
}

TEST_F(Shell, IdleStepsHandWholeTicksToTheSchedulerAndCarryTheFraction)
{
    // Integer division gives 4166666 counts per tick. The number is even, so two halves make
    // exactly one tick.
    constexpr int64_t perTick = 1000000000 / 240;
    mainCountsPerTick = perTick;
    platCounterOverride(fakeCounter);
    fakeNow = 5000;
    mainTickBaseReset();
    taskLaunch(everyCallTask, 1.0f, TASK_EVERY_CALL);
    struct Step {
        int64_t advance;
        uint32_t ticks;
    };
    // One count short of a tick yields 0 and the next count completes it. Two halves less one
    // count again yield 0, then 1. The last advance yields 10 ticks and carries 3 counts, which
    // are too few for another. The total is 12 ticks.
    const Step steps[] = {
        {perTick - 1, 0}, {1, 1}, {perTick / 2, 0}, {perTick / 2 - 1, 0}, {1, 1}, {10 * perTick + 3, 10}, {0, 0},
    };
    int step = 0;
    for (const Step& s : steps) {
        fakeNow += s.advance;
        mainIdleTick();
        ++step;
        EXPECT_EQ(s.ticks, mainIdleStepTicks) << "step " << step;
        // The task runs once in every pass, even in one that hands over no ticks.
        EXPECT_EQ(step, everyCallRuns);
    }
    // Nothing lost, nothing counted twice.
    EXPECT_EQ(uint64_t((fakeNow - 5000) / perTick), taskGameTicks);
}

TEST_F(Shell, VideoModeCountdownEndsByItselfAfterTwentyTwoSeconds)
{
    // The countdown's end reopens the main menu over the game region.
    SampleFonts fonts;
    regionInit();
    mrInit();
    ASSERT_EQ(0, feInit());
    fibwrite::Screen menu{"Main_game_screen"};
    fibwrite::Atom frame;
    frame.type = FA_FRAME_7;
    frame.right = 640;
    frame.bottom = 480;
    menu.atoms.push_back(frame);
    const std::vector<uint8_t> bytes = fibwrite::write({menu});
    FibFile* file = feFibFromBytes(bytes.data(), bytes.size(), "menu.fib");
    constexpr int64_t perTick = 1000000000 / 240;
    mainCountsPerTick = perTick;
    platCounterOverride(fakeCounter);
    fakeNow = 0;
    mainTickBaseReset();
    opCountdownActive = 1;
    opCountdownStart = taskGameTime;
    int exitCode = 0;
    // 21 seconds are 5040 ticks, so the countdown must still be running after this pass.
    fakeNow += 21 * 240 * perTick;
    ASSERT_TRUE(mainLoopPass(&exitCode));
    EXPECT_EQ(1, opCountdownActive);
    // Another 241 ticks make 5281, one more than the 5280 of 22 seconds.
    fakeNow += 240 * perTick + perTick;
    ASSERT_TRUE(mainLoopPass(&exitCode));
    EXPECT_EQ(0, opCountdownActive);
    EXPECT_STREQ("Main_game_screen", feScreenStack[feStackTop].screen->name);
    // Taken down in the reverse of the set-up: the screens go before the file that holds them, and
    // the modules last.
    feScreensDeleteAll();
    feFibUnload(file);
    feExit();
    mrExit();
    regionExit();
}

std::string boxText;

// Answers at once, so the loop pass does not wait for a user, and keeps the text for the test.
int recordBox(const char*, const char* text, PlatBoxButtons)
{
    boxText = text;
    return PLAT_BOX_OK;
}

TEST_F(Shell, PatchLaunchTellsWhereTheDownloadIsAndStartsNothing)
{
    platMessageBoxHandlerSet(recordBox);
    std::snprintf(mainPatchFileName, sizeof mainPatchFileName, "%s", "/tmp/downloads/OstravinePatch.exe");
    mainPatchLaunchRequest = 1;
    int exitCode = 0;
    ASSERT_TRUE(mainLoopPass(&exitCode));
    // The request is cleared by the pass that serves it, so the box does not come back on the next
    // one.
    EXPECT_EQ(0, mainPatchLaunchRequest);
    EXPECT_NE(std::string::npos, boxText.find("/tmp/downloads/OstravinePatch.exe"));
}

TEST(ShellKeys, KeyRemapFollowsTheKeyboardLanguage)
{
    // The same code gives 0xE4 under language 2 and stays 0xDE under language 0. A code outside
    // the table gives 0. Language 0 comes last and is what later tests find.
    kbdLanguage = 2;
    EXPECT_EQ(0xE4, mainKeyRemap(0xDE));
    EXPECT_EQ(0, mainKeyRemap(0x1234));
    kbdLanguage = 0;
    EXPECT_EQ(0xDE, mainKeyRemap(0xDE));
}

int reportFatalBox(const char* caption, const char* text, PlatBoxButtons)
{
    std::fprintf(stderr, "box <%s> <%s>\n", caption, text);
    return PLAT_BOX_OK;
}

// Runs as an exit handler and prints what the shutdown left behind. The parent process can only
// match this output, not read the globals.
void reportAtExit()
{
    std::fprintf(stderr, "tasks closed %d, queued key seen %d\n", mainStartedFlags[MAIN_FLAG_TASKS] == 0,
                 (kbdLatchedState['A'] & KBD_DOWN) != 0);
}

// Queues a key press right before the fatal error. If the error path dispatched queued input, the
// exit report would show the key as down.
void fatalTask()
{
    taskYield();
    PlatInputEvent key;
    key.kind = PlatInputKind::KeyDown;
    key.key = 'A';
    platInputInject(key);
    debugFatalExit("univ.cpp", 5, "ship lost");
}

TEST(ShellFatal, FatalErrorInATaskDropsQueuedInputShowsTheBoxAndShutsDownFromTheMainStack)
{
    // The death test's fresh process: other tests of this program leave the
    // shell shut down.
    TempFolder state;
    EXPECT_EXIT(
        {
            platWindowHeadlessAllow(true);
            platMessageBoxHandlerSet(reportFatalBox);
            setenv("OV_Data", OV_BINARY_DIR "/data", 1);
            setenv("XDG_STATE_HOME", state.path().c_str(), 1);
            mainPlayIntros = 0;
            testNullRendererSelect();
            if (mainSystemsPrepare() || !mainWindowCreate() || mainSystemsStart()) {
                // _Exit runs no exit handlers, so the report is missing and the match fails. Code
                // 1 means that the set-up failed; code 2 below means that the fatal error came
                // back to the caller.
                std::_Exit(1);
            }
            std::atexit(reportAtExit);
            taskLaunch(fatalTask, 1.0f, TASK_EVERY_CALL);
            taskRunPending(0);
            std::_Exit(2);
        },
        testFatalExit(), "box <Fatal Error> <\nuniv.cpp \\(5\\): Fatal error - ship lost>\ntasks closed 1, queued key seen 0");
}

} // namespace
