// Window messages: the game's main window receives its input and window events
// as messages with the ids and parameters of the classic desktop window
// protocol, so that the window procedure and the keyboard state keep their
// logic.  The operating system's events (SDL2) and injected events (tests) are
// translated into these messages and queued for the main thread.
#pragma once
#include <cstdint>

// Message ids.
constexpr uint32_t WM_DESTROY = 0x0002;
constexpr uint32_t WM_MOVE = 0x0003;
constexpr uint32_t WM_PAINT = 0x000F;
constexpr uint32_t WM_CLOSE = 0x0010;
constexpr uint32_t WM_QUIT = 0x0012;
constexpr uint32_t WM_ACTIVATEAPP = 0x001C;
constexpr uint32_t WM_GETMINMAXINFO = 0x0024;
constexpr uint32_t WM_INPUTLANGCHANGE = 0x0051;
constexpr uint32_t WM_KEYDOWN = 0x0100;
constexpr uint32_t WM_KEYUP = 0x0101;
constexpr uint32_t WM_CHAR = 0x0102;
constexpr uint32_t WM_DEADCHAR = 0x0103;
constexpr uint32_t WM_SYSKEYDOWN = 0x0104;
constexpr uint32_t WM_SYSKEYUP = 0x0105;
constexpr uint32_t WM_COMMAND = 0x0111;
constexpr uint32_t WM_SYSCOMMAND = 0x0112;
constexpr uint32_t WM_ENTERIDLE = 0x0121;
constexpr uint32_t WM_LBUTTONDOWN = 0x0201;
constexpr uint32_t WM_LBUTTONUP = 0x0202;
constexpr uint32_t WM_LBUTTONDBLCLK = 0x0203;
constexpr uint32_t WM_RBUTTONDOWN = 0x0204;
constexpr uint32_t WM_RBUTTONUP = 0x0205;
constexpr uint32_t WM_RBUTTONDBLCLK = 0x0206;
constexpr uint32_t WM_MBUTTONDOWN = 0x0207;
constexpr uint32_t WM_MBUTTONUP = 0x0208;
constexpr uint32_t WM_MBUTTONDBLCLK = 0x0209;
constexpr uint32_t WM_MOUSEWHEEL = 0x020A;
// Ids handed out by platMessageRegister lie in this range.
constexpr uint32_t PLAT_REGISTERED_FIRST = 0xC000;

// System command of WM_SYSCOMMAND that starts the screen saver.
constexpr uintptr_t SC_SCREENSAVE = 0xF140;

// Key-message lParam bits: bit 29 Alt held, bit 30 key was already down,
// bit 31 key is being released; the low word is the repeat count.
constexpr intptr_t PLAT_KEY_ALT = intptr_t(1) << 29;
constexpr intptr_t PLAT_KEY_WAS_DOWN = intptr_t(1) << 30;
constexpr intptr_t PLAT_KEY_RELEASED = intptr_t(1) << 31;

// One message: id and the two parameters.
struct PlatMessage {
    uint32_t message = 0;
    uintptr_t wParam = 0;
    intptr_t lParam = 0;
};

// The record that lParam of WM_GETMINMAXINFO points to.
struct PlatPoint {
    int32_t x = 0;
    int32_t y = 0;
};
struct PlatMinMaxInfo {
    PlatPoint reserved;
    PlatPoint maxSize;
    PlatPoint maxPosition;
    PlatPoint minTrackSize;
    PlatPoint maxTrackSize;
};

// Takes the oldest waiting message; with remove false it stays queued.  Pending
// operating-system events are translated first.  False when none waits.
bool platMessagePeek(PlatMessage* out, bool remove);
// Waits until a message may be waiting or the time has passed.
void platMessageWait(int timeoutMs);
// Queues a message at the end.
void platMessagePost(uint32_t message, uintptr_t wParam, intptr_t lParam);
// Queues WM_QUIT with the exit code as wParam.
void platMessagePostQuit(int exitCode);
// Discards every waiting message (and pending operating-system events).
void platMessageFlush();
// The id of a named message: the same name gives the same id for the whole
// run of the program, a new name a new id from PLAT_REGISTERED_FIRST on.
// 0 when no more ids are left.
uint32_t platMessageRegister(const char* name);
// The registered id of a name, 0 when the name was never registered.
uint32_t platMessageLookup(const char* name);

// Input and window events in a neutral form, as the operating-system layer
// delivers them; platInputInject turns one into its messages, exactly as for
// real events (tests use it without a display).
enum class PlatInputKind {
    KeyDown,        // key = virtual-key code, repeat = auto-repeat, alt = Alt held
    KeyUp,          // key, alt
    ButtonDown,     // button, clicks (2 for a double click), x, y
    ButtonUp,       // button, x, y
    Wheel,          // wheel: notches, positive away from the user
    FocusGained,
    FocusLost,
    CloseRequested, // the window's close box or the desktop's close keys
    Moved,          // x, y of the client area on the screen
    Exposed,
    Motion,         // x, y: the pointer's new position on the screen (no message)
};
enum class PlatButton { Left, Right, Middle };
struct PlatInputEvent {
    PlatInputKind kind = PlatInputKind::Exposed;
    int key = 0;
    bool repeat = false;
    bool alt = false;
    PlatButton button = PlatButton::Left;
    int clicks = 1;
    int x = 0;
    int y = 0;
    int wheel = 0;
};
void platInputInject(const PlatInputEvent& event);
// The pointer's position on the screen, as the last Motion event (or warp,
// platCursorWarp of platform/window.h) left it.
void platPointerPosition(int* x, int* y);
