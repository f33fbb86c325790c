// The game's window on the desktop (SDL2 underneath) and the window procedure
// that receives its messages.
//
// Without a display (SDL cannot open the video) no window can be created,
// unless headless windows are allowed (tests): such a window has no pixels
// and takes every window operation as done, and its messages flow as usual.
// The procedure is also reached with a null window, which stands for the
// main window of a program without a display.
#pragma once
#include <cstdint>

#include "platform/message.h"

struct PlatWindow;

using PlatWindowProc = intptr_t (*)(PlatWindow* window, uint32_t message, uintptr_t wParam, intptr_t lParam);

// The window procedure of every window of the program.
void platWindowProcSet(PlatWindowProc procedure);
// Calls the procedure with a message at once and returns its result.
intptr_t platWindowSend(PlatWindow* window, uint32_t message, uintptr_t wParam, intptr_t lParam);
// Hands a message taken from the queue to the procedure.
void platWindowDispatch(PlatWindow* window, const PlatMessage& message);
// What happens to a message the procedure does not handle: WM_CLOSE destroys
// the window, everything else is dropped.  Returns 0.
intptr_t platDefWindowProc(PlatWindow* window, uint32_t message, uintptr_t wParam, intptr_t lParam);

// Opens the video system, tried once until it is closed; false when there
// is no display.
bool platDisplayOpen();
// True when the video system is open.
bool platDisplayIsOpen();
// Closes the video system (at the end of the program); the next open tries
// again, on the display the environment then names.
void platDisplayClose();

// Window styles.
constexpr uint32_t PLAT_WINDOW_BORDERED = 0x1;   // caption and frame
constexpr uint32_t PLAT_WINDOW_FULLSCREEN = 0x2; // covers the whole screen

// Without a display, platWindowCreate gives headless windows (tests).
void platWindowHeadlessAllow(bool allow);
// Creates a hidden window of that client size at the top-left corner of the
// screen; null without a display (unless headless windows are allowed) or on failure.
PlatWindow* platWindowCreate(const char* title, int width, int height, uint32_t style);
// True for a window made with PLAT_WINDOW_FULLSCREEN.
bool platWindowIsFullscreen(const PlatWindow* window);
// Sends WM_DESTROY through the procedure, then destroys the window.
void platWindowDestroy(PlatWindow* window);

enum class PlatShow { Hide, Show, Restore, MinimizeNoActivate };
void platWindowShow(PlatWindow* window, PlatShow how);
// Gives the window a new client size (nothing without a window on the screen).
void platWindowSizeSet(PlatWindow* window, int width, int height);
// Keeps the window above all others, or not.
void platWindowTopmostSet(PlatWindow* window, bool topmost);
// Brings the window to the front and gives it the focus.
void platWindowRaise(PlatWindow* window);
// Shows a picture in the client area with its top-left corner at (x, y), as
// a device-independent bitmap copied into the window: rows bottom first,
// pitch bytes a row, 16 bits a pixel (5-5-5, red highest) or 32 (R, G, B, A
// bytes).  Nothing without a window on the screen.
void platWindowPicturePut(PlatWindow* window, const void* pixels, int width, int height, int pitch, int bits, int x,
                          int y);
// Screen position of the client area's top-left corner; false without a window.
bool platWindowClientOrigin(PlatWindow* window, int* x, int* y);
// Confines the cursor to the screen rectangle (inclusive corners), or frees it.
void platCursorConfine(PlatWindow* window, bool confine, int left, int top, int right, int bottom);
// Shows or hides the system cursor over the window.
void platCursorShow(bool show);
// Moves the system cursor to a point of the window's client area (the
// pointer position follows at once).  The motion a warp makes is the
// pointer's new place, never a movement of the user's: what a program
// measures from the point it warped to starts from there.
void platCursorWarp(PlatWindow* window, int x, int y);
// The time within which a second click makes a double click, in seconds.
double platDoubleClickSeconds();
// Buttons held now: bit 0 left, bit 1 right, bit 2 middle.
unsigned platMouseButtons();
// Toggle states of the lock keys: bit 0 Caps Lock, bit 1 Num Lock, bit 2 Scroll Lock.
unsigned platLockKeys();
// Records the toggle states that the program is to see for the lock keys.
void platLockKeysSet(unsigned bits);
// Milliseconds the text caret stays on (and off) in one blink.
int platCaretBlinkMs();

// The virtual-key code of a key by its position: the USB keyboard usage id
// (SDL's scancode) as on a US keyboard; 0 for keys the game has no code for.
int platVirtualKeyFromScancode(int scancode);
