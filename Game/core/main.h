// Program shell: entry, main window and its window procedure, the main loop
// that turns elapsed real time into scheduler ticks, activation and
// deactivation, window utilities, and the report outputs of the debug module.
//
// Everything here runs on the main thread.  All game work happens in the
// cooperative tasks (core/task.h), which the main loop drives whenever no
// window message waits; the window procedure only records input in the
// keyboard module and reacts to window-level events.
#pragma once
#include <cstdint>

struct PlatWindow;

// Exit code of a failed start-up (and of a fatal error).
constexpr int MAIN_STARTUP_FAILED_EXIT = 65237;
// Private commands of WM_COMMAND: fatal error and normal close.
constexpr int MAIN_COMMAND_FATAL = 100;
constexpr int MAIN_COMMAND_CLOSE = 101;
// Slots of the tasks that deactivation pauses alone in a multiplayer game or with "/noPause".
constexpr int MAIN_REGION_TASK_SLOT = 0;
constexpr int MAIN_RENDER_TASK_SLOT = 1;
// Scheduler ticks per second.
constexpr int MAIN_TICKS_PER_SECOND = 240;

// The shell's state per program back to the values the program starts
// with: the option words, resolutions, window and activation state here, the
// command-line settings, the options and settings-store values and the
// start-up state. The first step of mainEntry; tests run it to undo what a
// case changed.
void mainProgramReset();

// Runs the whole program with its command line; returns the exit code: 0 when
// another instance runs, 65237 when start-up failed, otherwise the code of the
// quit message (0 on a normal close).
int mainEntry(int argc, char** argv);
// One pass of the main loop: takes and dispatches one message, or runs one idle
// step when none waits.  False once the quit message was taken (its code in exitCode).
bool mainLoopPass(int* exitCode);

// The window procedure of the main window.
intptr_t mainWindowProc(PlatWindow* window, uint32_t message, uintptr_t wParam, intptr_t lParam);
// Handles the private commands 100 (fatal) and 101 (close).
void mainWindowCommand(PlatWindow* window, int command, intptr_t lParam);

// One idle step: the whole ticks elapsed since the time base go to the
// scheduler (also when there are none); the fraction of a tick is carried.
void mainIdleTick();
// Takes and dispatches one waiting message; false when none waits (the intro
// movies of start-up run between messages). A quit message is queued again
// for the main loop.
bool mainMessageDispatchOne();
// Leaves the 640x480 mode of the intro movies: back to the desktop mode,
// then, unless an in-house renderer sets its own, the game's mode.
void mainIntroModeLeave();
// Sets the time base to now, so that time that passed before is not counted.
void mainTickBaseReset();
// Whole ticks found by the latest idle step.
extern uint32_t mainIdleStepTicks;
// Performance-counter counts per tick (frequency / 240), set by start-up.
extern int64_t mainCountsPerTick;

// The key code for the keyboard module: the keyboard-language remap of a virtual key.
int mainKeyRemap(int virtualKey);

// Creates the main window at the resolution in use; null on failure.
PlatWindow* mainWindowCreate();
// Destroys and re-creates the window (a renderer change) without quitting.
void mainWindowRecreate();
// Once the renderer has started: the root region takes the new size; 1, or
// 0 before.
int mainRootRegionResize(int width, int height);
// The main window, null while there is none.
PlatWindow* mainWindowGet();
// Full shutdown: the systems, then the display mode and the device list.
void mainShutdown();

// Screen rectangle of the client area, corners inclusive.
struct MainRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};
void mainWindowRectGet(MainRect* rectangle);
void mainWindowTopmostSet(int topmost);
// Confines the cursor to the client area (1) or frees it (0).
void mainCursorClipSet(int clip);
// Sends key down or up of codes 1, 2 and 4 to match the real mouse buttons.
void mainMouseButtonsSync();
// Length of one full on and off cycle of the text caret, in seconds.
float mainCaretBlinkSeconds();
// 1 while Caps Lock is toggled on.
int mainCapsLockState();
// Records the lock keys' toggle states, and sets them back.
void mainLockKeysSave();
void mainLockKeysRestore();
// The patch download finished: the game goes to the background and tells
// the player where the downloaded program is.  It never runs it.
void mainPatchLaunch();

// Option words (command line and options file).
extern int32_t mainFullscreen;          // default 1
extern int32_t mainBorderedWindow;      // default 1, forced to 0 when fullscreen
extern int32_t mainCursorConfineAtStart; // default 1 ("/freemouse" clears it)
extern int32_t mainPlayIntros;          // default 1
extern int32_t mainNoPause;             // do not pause on deactivation
extern int32_t mainNoMinimize;          // do not minimise on deactivation
extern int32_t mainSoftwareDirectDraw;  // default 1, forced to 0 in a window
// Resolution in use (defaults 640, 480, 16) and the one asked for on the command line.
extern int32_t mainScreenWidth;
extern int32_t mainScreenHeight;
extern int32_t mainScreenDepth;
extern int32_t mainRequestedWidth;
extern int32_t mainRequestedHeight;
extern int32_t mainRequestedDepth;
extern int32_t mainResolutionRequested;

// Shell state other modules read.
// Rendering enabled: cleared while a movie plays (the render task then clears nothing).
extern int32_t mainRenderEnabled;
extern int32_t mainAppActive;        // 1 after the activation steps, 0 after deactivation
extern int32_t mainIntroActivation;  // 1 while the intro movies play inside start-up
extern int32_t mainCursorClipped;
extern int32_t mainWindowX;          // client position of the last WM_MOVE; -1 before
extern int32_t mainWindowY;
// Set by the patch download when the downloaded program is ready, with its file name.
extern int32_t mainPatchLaunchRequest;
extern char mainPatchFileName[256];

// Ends the program in order (shutdown through the window) with the exit code.
// Inside a task it first leaves for the main stack.  Does not return.
[[noreturn]] void mainFatalExit(int code);
// Replaces the fatal exit (tests); the handler must not return.  Null restores it.
using MainFatalExitHandler = void (*)(int code);
void mainFatalExitHandlerSet(MainFatalExitHandler handler);

// Shows the last error text in the non-fatal box; true when the user chose Cancel.
bool mainNonFatalBox();
// Developer output: standard error, and "debugMessages.txt" when debug-to-file is on.
void mainDebugMessageOut(int pane, const char* text);
// Asks the main window to close (private command 101); the game then shuts down normally. Returns 0.
int mainCloseRequest();
