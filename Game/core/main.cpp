// Program shell: entry, main window, window procedure and main loop.
#include "core/main.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "audio/sound.h"
#include "core/debug.h"
#include "core/file.h"
#include "core/kbd.h"
#include "core/lang.h"
#include "core/maincmdline.h"
#include "core/maindebug.h"
#include "core/mainoptions.h"
#include "core/mainrender.h"
#include "core/mainsystems.h"
#include "core/mem.h"
#include "core/task.h"
#include "ingame/mr.h"
#include "net/net.h"
#include "platform/instance.h"
#include "platform/keys.h"
#include "platform/message.h"
#include "platform/msgbox.h"
#include "platform/program.h"
#include "platform/time.h"
#include "platform/window.h"
#include "render/bink.h"
#include "render/dispmode.h"
#include "render/glc.h"
#include "render/glcap.h"
#include "render/rdev.h"
#include "ui/fe.h"
#include "ui/hr.h"
#include "ui/mouse.h"
#include "ui/op.h"
#include "ui/region.h"
#include "universe/demo.h"

// The shell's flat state, per program: set by mainProgramReset.
uint32_t mainIdleStepTicks;
// Performance counter counts in one tick. While it is 0, mainIdleTick hands out no ticks and
// mainIdleWait does not sleep.
int64_t mainCountsPerTick;
int32_t mainFullscreen;
int32_t mainBorderedWindow;
int32_t mainCursorConfineAtStart;
int32_t mainPlayIntros;
int32_t mainNoPause;
int32_t mainNoMinimize;
int32_t mainSoftwareDirectDraw;
int32_t mainScreenWidth;
int32_t mainScreenHeight;
int32_t mainScreenDepth;
int32_t mainRequestedWidth;
int32_t mainRequestedHeight;
int32_t mainRequestedDepth;
// When nonzero, mainStartup copies the three requested values over the screen size and depth.
int32_t mainResolutionRequested;
int32_t mainRenderEnabled;
int32_t mainAppActive;
// Chooses the intro variants of activation and deactivation in mainWindowProc.
int32_t mainIntroActivation;
int32_t mainCursorClipped;
// Last position reported by WM_MOVE. While the x value is -1, WM_GETMINMAXINFO is left to the
// default handling.
int32_t mainWindowX;
int32_t mainWindowY;
int32_t mainPatchLaunchRequest;
char mainPatchFileName[256];

// The shell's own state, for the whole run of the process.
static struct {
    PlatWindow* window = nullptr;
    bool windowUp = false;          // a main window exists (or stands in without a display)
    uint32_t closeMessage = 0;      // "CloseOstravine"
    uint32_t wheelMessage = 0;      // "MSWHEEL_ROLLMSG", 0 until the main loop starts
    bool windowCreated = false;     // during start-up: a failure must run mainSystemsAbort
    // Cleared for one destruction by mainWindowRecreate; the window procedure sets it again when
    // it handles that message.
    bool quitOnDestroy = true;
    bool shutDown = false;          // mainShutdown ran since the window was created
    bool introDisplayMode = false;
    // Counter value up to which time has been turned into ticks; it trails the present by the
    // unused part of a tick.
    int64_t timeBase = 0;
    bool demoReplayWasOn = false;   // the input-demo replay flag while inactive
    bool pauseStatesSaved = false;  // a deactivation saved the tasks' pause states
    unsigned lockKeys = 0;
    MainFatalExitHandler fatalHandler = nullptr;
} shell;

void mainProgramReset()
{
    mainIdleStepTicks = 0;
    mainCountsPerTick = 0;
    mainFullscreen = 1;
    mainBorderedWindow = 1;
    mainCursorConfineAtStart = 1;
    mainPlayIntros = 1;
    mainNoPause = 0;
    mainNoMinimize = 0;
    mainSoftwareDirectDraw = 1;
    mainScreenWidth = 640;
    mainScreenHeight = 480;
    mainScreenDepth = 16;
    mainRequestedWidth = 640;
    mainRequestedHeight = 480;
    mainRequestedDepth = 16;
    mainResolutionRequested = 0;
    mainRenderEnabled = 1;
    mainAppActive = 0;
    mainIntroActivation = 0;
    mainCursorClipped = 0;
    mainWindowX = -1;
    mainWindowY = -1;
    mainPatchLaunchRequest = 0;
    memStrCopyBounded(mainPatchFileName, "OstravinePatch.exe", sizeof mainPatchFileName);
    // Assigning an empty value brings back the member defaults, so quitOnDestroy becomes true
    // again rather than zero.
    shell = {};
    mainCommandLineReset();
    mainOptionsReset();
    mainSystemsReset();
}

static constexpr const char* MAIN_CLASS_NAME = "Ostravine";
static constexpr const char* MAIN_LOCK_NAME = "QXMap";
static constexpr const char* MAIN_CLOSE_MESSAGE = "CloseOstravine";
static constexpr const char* MAIN_DEBUG_LOG = "debugMessages.txt";

// Time that passed before this call is dropped and never becomes ticks.
void mainTickBaseReset()
{
    shell.timeBase = platCounterRead();
}

// Turns the time since the base into whole ticks and runs the tasks for them. With 1000 counts per
// tick and 2500 elapsed, 2 ticks run and the base is set 500 counts back, so the part tick counts
// next time.
void mainIdleTick()
{
    const int64_t now = platCounterRead();
    const int64_t elapsed = now - shell.timeBase;
    int64_t ticks = 0;
    int64_t remainder = elapsed;
    // Without a tick length the whole elapsed time is the remainder, so the base ends up where it
    // was and no time is lost.
    if (mainCountsPerTick > 0) {
        ticks = elapsed / mainCountsPerTick;
        remainder = elapsed % mainCountsPerTick;
    }
    mainIdleStepTicks = uint32_t(ticks);
    taskRunPending(int32_t(mainIdleStepTicks));
    // Uses the reading taken before the tasks ran, so the time they took counts towards the next
    // tick.
    shell.timeBase = now - remainder;
}

// Sleeps for the rest of the current tick unless the idle step itself took a
// tick or more (then the frame pace is set by the work, such as a frame
// presented with vertical sync), or a message comes first.
static void mainIdleWait(int64_t stepStart)
{
    if (mainCountsPerTick <= 0) {
        return;
    }
    const int64_t now = platCounterRead();
    if (now - stepStart >= mainCountsPerTick) {
        return;
    }
    // Measured from the tick base, not from the start of the step: with 1000 counts per tick and
    // 300 since the base, 700 are left.
    const int64_t left = mainCountsPerTick - (now - shell.timeBase);
    if (left <= 0) {
        return;
    }
    const int64_t frequency = platCounterFrequency();
    // Rounded up to whole milliseconds so that the wait does not end just short of the tick. At
    // 1000000 counts per second, 2500 counts left give 3 ms.
    platMessageWait(int((left * 1000 + frequency - 1) / frequency));
}

int mainKeyRemap(int virtualKey)
{
    return kbdRemap(kbdLanguage, virtualKey);
}

PlatWindow* mainWindowGet()
{
    return shell.window;
}

// Right and bottom are the last pixels inside: an origin of 100 and a width of 640 give 100 to
// 739. The size comes from the screen settings, not from the window.
void mainWindowRectGet(MainRect* rectangle)
{
    int x = 0;
    int y = 0;
    platWindowClientOrigin(shell.window, &x, &y);
    rectangle->left = x;
    rectangle->top = y;
    rectangle->right = x + mainScreenWidth - 1;
    rectangle->bottom = y + mainScreenHeight - 1;
}

void mainWindowTopmostSet(int topmost)
{
    platWindowTopmostSet(shell.window, topmost != 0);
}

// Does nothing if the state is already the wanted one. The rectangle is therefore measured at a
// change of state, and a repeated call does not refresh it.
void mainCursorClipSet(int clip)
{
    const int32_t on = clip ? 1 : 0;
    if (on == mainCursorClipped) {
        return;
    }
    MainRect rect;
    mainWindowRectGet(&rect);
    platCursorConfine(shell.window, on != 0, rect.left, rect.top, rect.right, rect.bottom);
    mainCursorClipped = on;
}

// Brings the button keys in line with what is physically held, including releases that no message
// reported. Keys 1, 2 and 4 are the ones mainMouseMessage uses for left, right and middle.
void mainMouseButtonsSync()
{
    mousePositionPoll();
    const unsigned held = platMouseButtons();
    static constexpr struct {
        unsigned bit;
        int key;
    } buttons[] = {{1u, 1}, {2u, 2}, {4u, 4}};
    for (const auto& button : buttons) {
        if (held & button.bit) {
            kbdKeyDown(button.key);
        } else {
            kbdKeyUp(button.key);
        }
    }
}

float mainCaretBlinkSeconds()
{
    // Dividing milliseconds by 500 gives twice the time in seconds, that is one blink on and one
    // off: 530 ms becomes 1.06.
    return float(platCaretBlinkMs()) / 500.0f;
}

int mainCapsLockState()
{
    return (platLockKeys() & 1u) ? 1 : 0;
}

// There is one saved set, so a second save replaces the first.
void mainLockKeysSave()
{
    shell.lockKeys = platLockKeys();
}

void mainLockKeysRestore()
{
    platLockKeysSet(shell.lockKeys);
}

// Has a side effect: fullscreen clears mainBorderedWindow for good, so a later switch to a window
// stays borderless unless the setting is made again.
static uint32_t mainWindowStyle()
{
    if (mainFullscreen) {
        mainBorderedWindow = 0;
    }
    return (mainBorderedWindow ? PLAT_WINDOW_BORDERED : 0) | (mainFullscreen ? PLAT_WINDOW_FULLSCREEN : 0);
}

PlatWindow* mainWindowCreate()
{
    // Set before the window is created, so that the procedure is in place for messages sent during
    // creation.
    platWindowProcSet(mainWindowProc);
    const uint32_t style = mainWindowStyle();
    PlatWindow* window = platWindowCreate(MAIN_CLASS_NAME, mainScreenWidth, mainScreenHeight, style);
    if (!window) {
        return nullptr;
    }
    mainDevStatsInit();
    rdevEnumerate();
    // The window is entered in shell only after a renderer has been found for it; on failure it is
    // destroyed here and the caller gets null.
    if (!mainRendererChoose(window)) {
        platWindowDestroy(window);
        return nullptr;
    }
    platWindowShow(window, PlatShow::Show);
    shell.window = window;
    shell.windowUp = true;
    // The shell's life begins with its window: an earlier shutdown holds no more.
    shell.shutDown = false;
    mainWindowTopmostSet(mainFullscreen);
    return window;
}

// Replaces the window after a change of size or style, without ending the program. The new window
// is left hidden, and the debug window is closed and reopened around the change.
void mainWindowRecreate()
{
    // Must come before the destruction, or WM_DESTROY would run mainShutdown and post the quit
    // message.
    shell.quitOnDestroy = false;
    platWindowDestroy(shell.window);
    shell.window = nullptr;
    if (mainDebugWindowEnabled) {
        mainDebugWindowClose();
    }
    PlatWindow* window = platWindowCreate(MAIN_CLASS_NAME, mainScreenWidth, mainScreenHeight, mainWindowStyle());
    if (!window) {
        // Tells mainFatalExit that there is no window left to send its command to.
        shell.windowUp = false;
        return;
    }
    platWindowShow(window, PlatShow::Hide);
    shell.window = window;
    mainWindowTopmostSet(mainFullscreen);
    if (mainDebugWindowEnabled) {
        mainDebugWindowCreate();
    }
}

void mainShutdown()
{
    if (shell.shutDown) {
        return;
    }
    // Set before the work starts, so that a second call, even one made from within the shutdown,
    // returns at once.
    shell.shutDown = true;
    // Read before the systems stop, so that the choice below does not depend on what stopping them
    // leaves in glCapMrx.
    const bool inHouse = glCapMrx.inHouse != 0;
    mainDevStatsFree();
    mainSystemsStop();
    if (!inHouse) {
        dispModeRestore();
    }
    rdevListFree();
}

// Returns 0 and changes nothing until the renderer has started. The far edges are origin plus
// size, so 640 wide from 0 gives 640, not 639 as in mainWindowRectGet.
int mainRootRegionResize(int width, int height)
{
    if (!mainStartedFlags[MAIN_FLAG_RENDERER]) {
        return 0;
    }
    regionRoot.x1 = regionRoot.x0 + width;
    regionRoot.y1 = regionRoot.y0 + height;
    return 1;
}

static void mainDeactivate();

void mainPatchLaunch()
{
    // Downloaded programs are never started: the player installs it by hand.
    char text[512];
    std::snprintf(text, sizeof text,
                  "A new version has been downloaded to:\n%s\n\nClose the game and install it from there.",
                  mainPatchFileName);
    // Puts the game in its inactive state before the box blocks this thread. mainAppActive is then
    // 0, so the next activation notice runs the full activation.
    if (mainAppActive) {
        mainDeactivate();
    }
    platMessageBox(MAIN_CLASS_NAME, text, PlatBoxButtons::Ok, PlatBoxIcon::Information);
}

// Silences the sound, gives up the display and the cursor, and suspends the tasks. mainActivate
// undoes these steps, so a change here usually needs its counterpart there.
static void mainDeactivate()
{
    soundinactiveset(1);
    if (glCapMrx.inHouse) {
        glCapMrx.mrxFeature(MRX_DEACTIVATED);
    } else {
        dispModeActivate(0);
    }
    if (!mainNoMinimize && mainStartedFlags[MAIN_FLAG_STARTED]) {
        platWindowShow(shell.window, PlatShow::MinimizeNoActivate);
    }
    // Remembered before it is cleared, so that activation can resume the replay.
    shell.demoReplayWasOn = demoPlayback != 0;
    demoPlayback = 0;
    mainCursorClipSet(0);
    mainTickBaseReset();
    shell.pauseStatesSaved = true;
    // A network game, or one set not to pause, goes on in the background: only the render and
    // region tasks are suspended, after the pause states have been saved.
    if (netMultiplayerGame || mainNoPause) {
        taskPauseStateSave();
        taskSuspend(MAIN_RENDER_TASK_SLOT);
        taskSuspend(MAIN_REGION_TASK_SLOT);
    } else {
        taskAllSuspend();
    }
    // Releases that happen while another program has the focus are not reported here, so a held
    // key would otherwise seem stuck on return.
    kbdStateClearAll();
    kbdBufferFlush();
    mainAppActive = 0;
    if (binkPlaying) {
        binkPause(1);
    }
}

// The last activation steps, shared by the intro variant.
static void mainActivationFinish()
{
    mainAppActive = 1;
    platWindowShow(shell.window, PlatShow::Restore);
    mainWindowTopmostSet(mainFullscreen);
    platCursorShow(false);
    mainMouseButtonsSync();
    kbdStateClearAll();
    kbdBufferFlush();
    // The picture reload is skipped during the intros.
    if (!mainIntroActivation) {
        hrPictureReloadRequest();
    }
    // Caps Lock may have been switched while another program was active, so its present state is
    // passed on.
    mrTacticalDisplaySync(mainCapsLockState());
    if (binkPlaying) {
        binkPause(0);
    }
}

static void mainActivate()
{
    soundinactiveset(0);
    if (!mainNoMinimize && mainStartedFlags[MAIN_FLAG_STARTED]) {
        platWindowShow(shell.window, PlatShow::Restore);
    }
    demoPlayback = shell.demoReplayWasOn ? 1 : 0;
    if (glCapMrx.inHouse) {
        glCapMrx.mrxFeature(MRX_ACTIVATED);
        mainRenderSwapSkip = 2;
    } else {
        dispModeActivate(1);
    }
    if (glcIsOn()) {
        glcRedrawAllTwice();
    } else {
        feFullRedrawRequest = 1;
    }
    if (mainSystemsReady) {
        // Goes back to the configured setting, so a confinement toggled by key before the
        // deactivation is not remembered.
        mainCursorClipSet(mainCursorConfineAtStart);
        // Only states that a deactivation saved: the first activation after
        // start-up must not wake the tasks that start paused.
        if (shell.pauseStatesSaved) {
            taskPauseStateRestore();
            shell.pauseStatesSaved = false;
        }
    }
    mainActivationFinish();
}

// While the intro movies play, before the tasks exist.
static void mainIntroDeactivate()
{
    soundinactiveset(1);
    if (binkPlaying) {
        binkPause(1);
        dispModeChange(0, 0, 0);
    }
    if (!mainNoMinimize && mainStartedFlags[MAIN_FLAG_STARTED]) {
        platWindowShow(shell.window, PlatShow::MinimizeNoActivate);
    }
    shell.demoReplayWasOn = demoPlayback != 0;
    // The cursor is left alone until the systems are ready; mainIntroActivate makes the same test.
    if (mainSystemsReady) {
        mainCursorClipSet(0);
    }
    mainTickBaseReset();
    kbdStateClearAll();
    kbdBufferFlush();
    mainAppActive = 0;
}

static void mainIntroActivate()
{
    soundinactiveset(0);
    dispModeChange(-1, -1, -1);
    if (!mainNoMinimize && mainStartedFlags[MAIN_FLAG_STARTED]) {
        platWindowShow(shell.window, PlatShow::Restore);
    }
    demoPlayback = shell.demoReplayWasOn ? 1 : 0;
    if (mainSystemsReady) {
        mainCursorClipSet(mainCursorConfineAtStart);
    }
    mainActivationFinish();
}

void mainWindowCommand(PlatWindow* window, int command, intptr_t)
{
    if (command == MAIN_COMMAND_FATAL) {
        // Hidden first, so that a fullscreen or topmost window cannot cover the message box.
        platWindowShow(window, PlatShow::Hide);
        platMessageBox("Fatal Error", debugLastError(), PlatBoxButtons::Ok, PlatBoxIcon::Stop);
        // The command travels as wParam, because the WM_CLOSE case ignores a close request that
        // does not carry one of the two private commands.
        platMessagePost(WM_CLOSE, MAIN_COMMAND_FATAL, 0);
    } else if (command == MAIN_COMMAND_CLOSE) {
        platMessagePost(WM_CLOSE, MAIN_COMMAND_CLOSE, 0);
    }
}

static void mainKeyUp(uintptr_t wParam)
{
    const int key = int(wParam);
    const bool ctrl = (kbdLiveState[VK_CONTROL] & KBD_DOWN) != 0;
    if (key == VK_F12) {
        // Needs Ctrl and Shift in the latched state, whereas the Ctrl test above reads the live
        // one. F12 then goes on to the ordinary release at the end.
        mainRendererSwitchKey((kbdLatchedState[VK_CONTROL] & KBD_DOWN) != 0 &&
                              (kbdLatchedState[VK_SHIFT] & KBD_DOWN) != 0);
    }
    if (key == VK_ESCAPE || key == VK_F11) {
        if (key == VK_ESCAPE) {
            // Escape that stops a movie is the movie's: the game never sees its release.
            if (binkPlaying) {
                binkStop();
                return;
            }
            kbdKeyUp(VK_ESCAPE);
        }
        // Ctrl with Escape or F11 toggles the confinement of the cursor to the window.
        if (ctrl) {
            mainCursorClipSet(mainCursorClipped ? 0 : 1);
        } else {
            kbdKeyUp(key);
        }
        return;
    }
    kbdKeyUp(mainKeyRemap(key));
}

// The second press of a double click arrives as its own message instead of a button-down, and has
// its own key: 6, 7 or 248. Button-up releases both keys, since it does not tell which press it
// ends.
static void mainMouseMessage(uint32_t message)
{
    switch (message) {
    case WM_LBUTTONDOWN: mouseLeftDownRecord(); kbdKeyDown(1); break;
    case WM_LBUTTONUP: kbdKeyUp(1); kbdKeyUp(6); break;
    case WM_LBUTTONDBLCLK: kbdKeyDown(6); break;
    case WM_RBUTTONDOWN: kbdKeyDown(2); break;
    case WM_RBUTTONUP: kbdKeyUp(2); kbdKeyUp(7); break;
    case WM_RBUTTONDBLCLK: kbdKeyDown(7); break;
    case WM_MBUTTONDOWN: kbdKeyDown(4); break;
    case WM_MBUTTONUP: kbdKeyUp(4); kbdKeyUp(248); break;
    case WM_MBUTTONDBLCLK: kbdKeyDown(248); break;
    default: break;
    }
}

static void mainMinMaxFix(intptr_t lParam)
{
    auto* info = reinterpret_cast<PlatMinMaxInfo*>(lParam);
    const PlatPoint size{mainScreenWidth, mainScreenHeight};
    info->maxSize = size;
    // Equal smallest and largest sizes keep the window from being resized.
    info->minTrackSize = size;
    info->maxTrackSize = size;
    info->maxPosition = PlatPoint{mainWindowX, mainWindowY};
}

intptr_t mainWindowProc(PlatWindow* window, uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    // Registered message numbers are known only at run time and cannot be case labels. The test
    // for nonzero keeps message 0 from matching while nothing is registered.
    if (message == WM_DESTROY || (shell.closeMessage && message == shell.closeMessage)) {
        // Another window's destruction must not clear the pointer to the current one.
        if (message == WM_DESTROY && window == shell.window) {
            shell.window = nullptr;
        }
        if (shell.quitOnDestroy) {
            mainShutdown();
            platMessagePostQuit(0);
        } else {
            shell.quitOnDestroy = true;
        }
        return 0;
    }
    if (shell.wheelMessage && message == shell.wheelMessage) {
        // Here the whole wParam is the signed wheel movement; in WM_MOUSEWHEEL it is the upper
        // half of the low 32 bits. Negative gives key 5, otherwise key 3.
        kbdKeyDown(intptr_t(wParam) < 0 ? 5 : 3);
        return platDefWindowProc(window, message, wParam, lParam);
    }
    switch (message) {
    case WM_MOVE:
        // The halves are signed 16-bit values: 0xFFF6 must become -10, not 65526, for a window
        // left of or above the main screen.
        mainWindowX = int16_t(lParam & 0xFFFF);
        mainWindowY = int16_t((lParam >> 16) & 0xFFFF);
        return 0;
    case WM_PAINT:
        return 0;
    case WM_CLOSE:
        // Only the private close commands close the window; the close box and
        // the desktop's close keys are ignored.
        if (wParam == MAIN_COMMAND_FATAL || wParam == MAIN_COMMAND_CLOSE) {
            return platDefWindowProc(window, message, wParam, lParam);
        }
        return 0;
    case WM_ACTIVATEAPP:
        // After the shutdown the window only waits for the quit message: the
        // modules that activation calls are closed.  A repeated activation
        // notice changes nothing.
        if (shell.shutDown) {
            return platDefWindowProc(window, message, wParam, lParam);
        }
        if (wParam) {
            if (!mainAppActive) {
                mainIntroActivation ? mainIntroActivate() : mainActivate();
            }
            return 0;
        }
        if (mainAppActive) {
            mainIntroActivation ? mainIntroDeactivate() : mainDeactivate();
            return 0;
        }
        return platDefWindowProc(window, message, wParam, lParam);
    case WM_GETMINMAXINFO:
        if (mainWindowX != -1) {
            mainMinMaxFix(lParam);
            return 0;
        }
        return platDefWindowProc(window, message, wParam, lParam);
    case WM_INPUTLANGCHANGE:
        langKeyboardDetect();
        return 0;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        // The flag marks automatic repeats of a held key, which must not count as new presses.
        if (lParam & PLAT_KEY_WAS_DOWN) {
            kbdKeyRepeat(mainKeyRemap(int(wParam)));
        } else {
            kbdKeyDown(mainKeyRemap(int(wParam)));
        }
        return 0;
    case WM_KEYUP:
        mainKeyUp(wParam);
        return 0;
    case WM_DEADCHAR:
        return 0;
    case WM_SYSKEYUP:
        kbdKeyUp(mainKeyRemap(int(wParam)));
        return 0;
    case WM_COMMAND:
        mainWindowCommand(window, int(wParam & 0xFFFF), lParam);
        return 0;
    case WM_SYSCOMMAND:
        // The low four bits of a system command are used by the system itself and have to be
        // masked off before the comparison. Returning 0 keeps the screen saver from starting.
        if ((wParam & 0xFFF0) == SC_SCREENSAVE) {
            return 0;
        }
        return platDefWindowProc(window, message, wParam, lParam);
    case WM_ENTERIDLE:
        // A dialog or menu is taking the input now, so key releases may not arrive here.
        kbdStateClearAll();
        return platDefWindowProc(window, message, wParam, lParam);
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MBUTTONDBLCLK:
        if (!mouseInputDisabled) {
            mainMouseMessage(message);
        }
        return platDefWindowProc(window, message, wParam, lParam);
    case WM_MOUSEWHEEL:
        if (!mouseInputDisabled) {
            // For example, a wParam of 0xFF880000 has 0xFF88 in its upper half, which is -120 as a
            // signed value and gives key 5.
            kbdKeyDown(int16_t((wParam >> 16) & 0xFFFF) < 0 ? 5 : 3);
        }
        return platDefWindowProc(window, message, wParam, lParam);
    default:
        return platDefWindowProc(window, message, wParam, lParam);
    }
}

// Handles one message or, if none waits, one idle step, so tasks advance only when the queue is
// empty. Returns false on WM_QUIT, with the exit code filled in.
bool mainLoopPass(int* exitCode)
{
    PlatMessage message;
    if (platMessagePeek(&message, true)) {
        if (message.message == WM_QUIT) {
            *exitCode = int(message.wParam);
            return false;
        }
        platWindowDispatch(shell.window, message);
    } else {
        const int64_t stepStart = platCounterRead();
        mainIdleTick();
        mainIdleWait(stepStart);
    }
    if (opCountdownActive && taskGameTime > opCountdownStart + OP_COUNTDOWN_SECONDS) {
        opMainScreenReopen();
    }
    if (mainPatchLaunchRequest) {
        mainPatchLaunch();
        // Cleared after the box has been closed, so one request shows it once.
        mainPatchLaunchRequest = 0;
    }
    return true;
}

bool mainMessageDispatchOne()
{
    PlatMessage message;
    if (!platMessagePeek(&message, true)) {
        return false;
    }
    if (message.message == WM_QUIT) {
        // The quit message has already been taken from the queue, so it is posted again for
        // mainLoopPass to end the program with the same code.
        platMessagePostQuit(int(message.wParam));
        return false;
    }
    platWindowDispatch(shell.window, message);
    return true;
}

// Gives up the intro display mode once, if it was entered. The game's own mode is then set whether
// or not intros ran, except for the software and D3D renderers.
void mainIntroModeLeave()
{
    if (shell.introDisplayMode) {
        shell.introDisplayMode = false;
        dispModeChange(0, 0, 0);
    }
    if (glCapRenderer.type != GLCAP_RENDERER_SOFTWARE && glCapRenderer.type != GLCAP_RENDERER_D3D) {
        dispModeSet(shell.window, mainScreenWidth, mainScreenHeight, mainScreenDepth);
    }
}

// Single instance: a second copy brings the first one's window forward and ends.
static bool mainAnotherInstanceRuns()
{
    switch (platInstanceLock(MAIN_LOCK_NAME)) {
    case PlatInstanceLock::Acquired:
        return false;
    case PlatInstanceLock::HeldElsewhere:
        // The notice is printed only if the running copy was reached; this copy ends either way.
        if (platPortSend(MAIN_CLASS_NAME, PLAT_PORT_RAISE)) {
            std::fputs("\r\nProgram already running.\r\n", stderr);
        }
        return true;
    case PlatInstanceLock::Unavailable:
        break;
    }
    debugWarningPrint(__FILE__, __LINE__, "The single-instance lock cannot be taken; going on without it.");
    return false;
}

// Start-up up to the main loop; null on success, else the error text.
static const char* mainStartup()
{
    if (!mainFullscreen) {
        mainSoftwareDirectDraw = 0;
    }
    // Must precede the preparation and the window creation, which work with the final size.
    if (mainResolutionRequested) {
        mainScreenWidth = mainRequestedWidth;
        mainScreenHeight = mainRequestedHeight;
        mainScreenDepth = mainRequestedDepth;
    }
    shell.windowCreated = false;
    const char* error = mainSystemsPrepare();
    if (error) {
        return error;
    }
    if (mainDebugWindowEnabled) {
        mainDebugWindowClose();
    }
    // Set before the attempt, so that a failure inside mainWindowCreate also leads to
    // mainSystemsAbort, while a failed preparation above does not.
    shell.windowCreated = true;
    if (!mainWindowCreate()) {
        return "Error creating window";
    }
    if (mainDebugWindowEnabled) {
        mainDebugWindowCreate();
        mainStartedFlags[MAIN_FLAG_DEBUG_WINDOW] = 1;
    }
    if (mainPlayIntros && mainFullscreen) {
        shell.introDisplayMode = true;
        // Tries 32 bits per pixel first and falls back to 16.
        if (!dispModeChange(640, 480, 32)) {
            dispModeChange(640, 480, 16);
        }
        mainWindowTopmostSet(1);
    } else {
        shell.introDisplayMode = false;
        dispModeSet(shell.window, mainScreenWidth, mainScreenHeight, mainScreenDepth);
        mainWindowTopmostSet(mainFullscreen);
    }
    return mainSystemsStart();
}

// The program's arguments as one command-line text, blank-separated.
static std::string mainCommandLineText(int argc, char** argv)
{
    std::string text;
    // Starts after the program name. Quoting is not restored, so an argument that contains a blank
    // reads as two words to the parser.
    for (int i = 1; i < argc; i++) {
        if (i > 1) {
            text += ' ';
        }
        text += argv[i];
    }
    return text;
}

int mainEntry(int argc, char** argv)
{
    mainProgramStart();
    // Termination signals close the program in order from the very start,
    // whatever becomes of the lock and the port.
    shell.closeMessage = platMessageRegister(MAIN_CLOSE_MESSAGE);
    platProgramSignalsCatch(shell.closeMessage);
    if (mainAnotherInstanceRuns()) {
        return 0;
    }
    if (!platPortOpen(MAIN_CLASS_NAME, shell.closeMessage)) {
        debugWarningPrint(__FILE__, __LINE__, "The program's port cannot be opened; other programs cannot close it.");
    }
    mainDeviceName[0] = '\0';
    mainOptionsLoad();
    opKeymapParse();
    // A nonzero result ends the program with exit code 0 before any window exists; only the port
    // and the display need closing.
    if (mainCommandLineParse(mainCommandLineText(argc, argv).c_str()) != 0) {
        platPortClose();
        platDisplayClose();
        return 0;
    }
    if (const char* error = mainStartup()) {
        if (shell.windowCreated) {
            mainSystemsAbort();
        }
        platMessageBox(MAIN_CLASS_NAME, error, PlatBoxButtons::Ok, PlatBoxIcon::None);
        platPortClose();
        platDisplayClose();
        return MAIN_STARTUP_FAILED_EXIT;
    }
    shell.windowCreated = false;
    shell.wheelMessage = platMessageRegister("MSWHEEL_ROLLMSG");
    int exitCode = 0;
    while (mainLoopPass(&exitCode)) {
    }
    platPortClose();
    platDisplayClose();
    return exitCode;
}

// The fatal exit proper, always on the main thread's own stack.
[[noreturn]] static void mainFatalExitMain(int code)
{
    std::fputs(debugLastError(), stderr);
    std::fputs("\n", stderr);
    if (shell.windowUp && !shell.shutDown) {
        // Clears out waiting messages so that the fatal command and the close it posts are not
        // held up behind them.
        platMessageFlush();
        // Sent rather than posted: the box is shown before this returns, and WM_CLOSE is then
        // waiting in the queue. The loop below delivers it, which leads to the window's
        // destruction and mainShutdown.
        platWindowSend(shell.window, WM_COMMAND, MAIN_COMMAND_FATAL, 0);
        PlatMessage message;
        while (platMessagePeek(&message, true)) {
            // A quit message must not cut the loop short; the process ends below with the caller's
            // code.
            if (message.message != WM_QUIT) {
                platWindowDispatch(shell.window, message);
            }
        }
    }
    platPortClose();
    platDisplayClose();
    std::exit(code);
}

void mainFatalExit(int code)
{
    // The handler runs first and may end the program itself; if it returns, the normal fatal exit
    // follows.
    if (shell.fatalHandler) {
        shell.fatalHandler(code);
    }
    taskLeaveToMain(mainFatalExitMain, code);
}

void mainFatalExitHandlerSet(MainFatalExitHandler handler)
{
    shell.fatalHandler = handler;
}

// True when the user pressed Cancel, which the box's title offers as the way to debug.
bool mainNonFatalBox()
{
    // The box also writes the text to standard error.
    return platMessageBox("Non-Fatal Error (cancel to debug)", debugLastError(), PlatBoxButtons::OkCancel,
                          PlatBoxIcon::Stop) == PLAT_BOX_CANCEL;
}

void mainDebugMessageOut(int pane, const char* text)
{
    if (debugToFileEnabled()) {
        fileLogAppend(MAIN_DEBUG_LOG, text);
    }
    std::fputs(text, stderr);
    mainDebugPaneWrite(pane, text);
}

// Only posts the request and returns at once. The window procedure later passes it to
// mainWindowCommand, which posts the WM_CLOSE that is let through.
int mainCloseRequest()
{
    platMessagePost(WM_COMMAND, MAIN_COMMAND_CLOSE, 0);
    return 0;
}
