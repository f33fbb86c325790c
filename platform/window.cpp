// The window over SDL2; SDL events become the neutral input events of
// message.h and so window messages.
#include "platform/window.h"
#include "platform/textwindow.h"

#include <SDL.h>

#include <cstring>

#include "platform/gl/glwindow.h"
#include "platform/keys.h"
#include "platform/pump.h"
#include "platform/windowsdl.h"

// Receives the messages sent to the windows; while null, platDefWindowProc answers them.
static PlatWindowProc windowProcedure = nullptr;
static bool headlessAllowed = false;
// Set by the first attempt to open the display, so that a failure is remembered and not tried
// again until platDisplayClose.
static bool displayTried = false;
static bool displayOpen = false;
// The window most recently created: the one a raise request brings forward.
static PlatWindow* frontWindow = nullptr;

void platWindowProcSet(PlatWindowProc procedure)
{
    windowProcedure = procedure;
}

// Calls the procedure directly and returns its answer; nothing is queued. The window may be null
// and is passed on as it is.
intptr_t platWindowSend(PlatWindow* window, uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    if (!windowProcedure) {
        return platDefWindowProc(window, message, wParam, lParam);
    }
    return windowProcedure(window, message, wParam, lParam);
}

void platWindowDispatch(PlatWindow* window, const PlatMessage& message)
{
    platWindowSend(window, message.message, message.wParam, message.lParam);
}

intptr_t platDefWindowProc(PlatWindow* window, uint32_t message, uintptr_t, intptr_t)
{
    // The default answer to a close request destroys the window, which in turn sends WM_DESTROY.
    // The caller's pointer is no longer valid afterwards.
    if (message == WM_CLOSE) {
        platWindowDestroy(window);
    }
    return 0;
}

// Both kinds of window open the display through here, so whichever comes first starts SDL's video
// and the other finds it running.
bool platDisplayOpen()
{
    if (!displayTried) {
        displayTried = true;
        // Termination signals are the program's own business (platProgramSignalsCatch).
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        displayOpen = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    }
    return displayOpen;
}

// Only tells the state; unlike platDisplayOpen it never starts SDL.
bool platDisplayIsOpen()
{
    return displayOpen;
}

void platDisplayClose()
{
    if (displayOpen) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        // Ends all of SDL, not just video, so anything else that uses SDL has to be finished by
        // now.
        SDL_Quit();
        displayOpen = false;
    }
    // Cleared even when the display never opened, so a later platDisplayOpen makes a new attempt.
    displayTried = false;
}

void platWindowHeadlessAllow(bool allow)
{
    headlessAllowed = allow;
}

// The SDL window behind a window, null for none or a window without a display.
static SDL_Window* windowSdl(PlatWindow* window)
{
    return window ? window->sdl : nullptr;
}

PlatWindow* platFrontWindow()
{
    return frontWindow;
}

bool platWindowIsFullscreen(const PlatWindow* window)
{
    return window != nullptr && window->fullscreen;
}

PlatWindow* platWindowCreate(const char* title, int width, int height, uint32_t style)
{
    if (!platDisplayOpen()) {
        // A headless window has no SDL window behind it and does not become the front window.
        // Calls that need one go through windowSdl, get null and do nothing.
        return headlessAllowed ? new PlatWindow{nullptr, (style & PLAT_WINDOW_FULLSCREEN) != 0} : nullptr;
    }
    // Created hidden; it appears only through platWindowShow or platWindowRaise.
    Uint32 flags = SDL_WINDOW_HIDDEN;
    if (!(style & PLAT_WINDOW_BORDERED)) {
        flags |= SDL_WINDOW_BORDERLESS;
    }
    if (style & PLAT_WINDOW_FULLSCREEN) {
        // The desktop kind of full screen covers the desktop at its present resolution and does
        // not switch the display mode to width x height.
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    // Every window can take a rendering context: its visual follows the GL
    // attributes of the last pixel format set.  A display without GL still
    // gets a window, only no context.
    platGLWindowAttributesApply();
    // The attributes must be set before this call, because SDL picks the visual while creating the
    // window. If it fails, the window is made again without the OpenGL flag.
    SDL_Window* sdl = SDL_CreateWindow(title, 0, 0, width, height, flags | SDL_WINDOW_OPENGL);
    if (sdl) {
        platGLDriversKeep();
    } else {
        sdl = SDL_CreateWindow(title, 0, 0, width, height, flags);
    }
    if (!sdl) {
        return nullptr;
    }
    auto* window = new PlatWindow;
    window->sdl = sdl;
    window->fullscreen = (style & PLAT_WINDOW_FULLSCREEN) != 0;
    frontWindow = window;
    return window;
}

void platWindowDestroy(PlatWindow* window)
{
    // Sent while the window still exists, so the procedure can use it one last time. A null window
    // gets the message too, and only then does the function return.
    platWindowSend(window, WM_DESTROY, 0, 0);
    if (!window) {
        return;
    }
    // Otherwise platWindowRaiseFront would use a freed window. No older window takes its place;
    // there is none in front until the next creation.
    if (frontWindow == window) {
        frontWindow = nullptr;
    }
    if (window->sdl) {
        SDL_DestroyWindow(window->sdl);
    }
    delete window;
}

void platWindowSizeSet(PlatWindow* window, int width, int height)
{
    if (SDL_Window* sdl = windowSdl(window)) {
        SDL_SetWindowSize(sdl, width, height);
    }
}

void platWindowShow(PlatWindow* window, PlatShow how)
{
    SDL_Window* sdl = windowSdl(window);
    if (!sdl) {
        return;
    }
    switch (how) {
    case PlatShow::Hide:
        SDL_HideWindow(sdl);
        break;
    case PlatShow::Show:
        SDL_ShowWindow(sdl);
        break;
    // Showing comes first, so that a hidden window and a minimized one both end up visible.
    case PlatShow::Restore:
        SDL_ShowWindow(sdl);
        SDL_RestoreWindow(sdl);
        break;
    case PlatShow::MinimizeNoActivate:
        SDL_MinimizeWindow(sdl);
        break;
    }
}

void platWindowTopmostSet(PlatWindow* window, bool topmost)
{
    if (SDL_Window* sdl = windowSdl(window)) {
        SDL_SetWindowAlwaysOnTop(sdl, topmost ? SDL_TRUE : SDL_FALSE);
    }
}

// Brings a hidden or minimized window back before raising it, as SDL does not raise a window that
// is not shown.
void platWindowRaise(PlatWindow* window)
{
    if (SDL_Window* sdl = windowSdl(window)) {
        SDL_ShowWindow(sdl);
        SDL_RestoreWindow(sdl);
        SDL_RaiseWindow(sdl);
    }
}

void platWindowPicturePut(PlatWindow* window, const void* pixels, int width, int height, int pitch, int bits, int x,
                          int y)
{
    SDL_Window* sdl = windowSdl(window);
    // Asked for on each call, because SDL drops the old surface when the window changes size.
    SDL_Surface* target = sdl ? SDL_GetWindowSurface(sdl) : nullptr;
    if (!target || !pixels || width <= 0 || height <= 0) {
        return;
    }
    // 16 bits means five bits for each colour; any other depth is read as four bytes a pixel, with
    // red in the lowest bits.
    const Uint32 format = bits == 16 ? SDL_PIXELFORMAT_RGB555 : SDL_PIXELFORMAT_ABGR8888;
    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, width, height, bits == 16 ? 16 : 32, format);
    if (!picture) {
        return;
    }
    // Only the pixels of a row are copied, while the steps between rows follow each side's own
    // pitch, which may include padding.
    const size_t rowBytes = size_t(width) * size_t(bits == 16 ? 2 : 4);
    const auto* rows = static_cast<const uint8_t*>(pixels);
    // The source holds its bottom row first, so rows are turned over: with a height of 3, picture
    // row 0 takes source row 2.
    for (int row = 0; row < height; ++row) {
        std::memcpy(static_cast<uint8_t*>(picture->pixels) + size_t(row) * size_t(picture->pitch),
                    rows + size_t(height - 1 - row) * size_t(pitch), rowBytes);
    }
    SDL_Rect place = {x, y, width, height};
    // The blit converts to the window's pixel format and cuts off what lies outside the window.
    SDL_BlitSurface(picture, nullptr, target, &place);
    SDL_FreeSurface(picture);
    SDL_UpdateWindowSurface(sdl);
}

// Returns false and leaves both outputs untouched without an SDL window; platCursorWarp relies on
// that and starts them at zero.
bool platWindowClientOrigin(PlatWindow* window, int* x, int* y)
{
    SDL_Window* sdl = windowSdl(window);
    if (!sdl) {
        return false;
    }
    SDL_GetWindowPosition(sdl, x, y);
    return true;
}

void platCursorConfine(PlatWindow* window, bool confine, int left, int top, int right, int bottom)
{
    SDL_Window* sdl = windowSdl(window);
    if (!sdl) {
        return;
    }
    if (!confine) {
        // A null rectangle lifts the confinement.
        SDL_SetWindowMouseRect(sdl, nullptr);
        return;
    }
    int originX = 0;
    int originY = 0;
    SDL_GetWindowPosition(sdl, &originX, &originY);
    // The edges come in screen coordinates with right and bottom included, while SDL wants a
    // rectangle relative to the window. With the window at x 100, left 100 and right 739 become x
    // 0 and width 640.
    const SDL_Rect rect{left - originX, top - originY, right - left + 1, bottom - top + 1};
    SDL_SetWindowMouseRect(sdl, &rect);
}

void platCursorShow(bool show)
{
    if (displayOpen) {
        SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
    }
}

// Takes a point relative to the window but reports it in screen coordinates, as windowMotionEvent
// does: (20, 10) in a window at (100, 50) is injected as (120, 60). The event is sent without a
// display too, so the input still learns the new place.
void platCursorWarp(PlatWindow* window, int x, int y)
{
    int originX = 0;
    int originY = 0;
    platWindowClientOrigin(window, &originX, &originY);
    if (SDL_Window* sdl = windowSdl(window)) {
        SDL_WarpMouseInWindow(sdl, x, y);
    }
    PlatInputEvent event;
    event.kind = PlatInputKind::Motion;
    event.x = originX + x;
    event.y = originY + y;
    platInputInject(event);
}

double platDoubleClickSeconds()
{
    return 0.5;
}

unsigned platMouseButtons()
{
    if (!displayOpen) {
        return 0;
    }
    const Uint32 state = SDL_GetMouseState(nullptr, nullptr);
    // The bits are put in another order: SDL has the middle button as 2 and the right one as 4,
    // here right is 2 and middle is 4. The state is that of the last events SDL has processed.
    return ((state & SDL_BUTTON_LMASK) ? 1u : 0u) | ((state & SDL_BUTTON_RMASK) ? 2u : 0u) |
           ((state & SDL_BUTTON_MMASK) ? 4u : 0u);
}

unsigned platLockKeys()
{
    const SDL_Keymod mod = SDL_GetModState();
    // Caps Lock is 1, Num Lock 2 and Scroll Lock 4, the same bits that platLockKeysSet takes.
    return ((mod & KMOD_CAPS) ? 1u : 0u) | ((mod & KMOD_NUM) ? 2u : 0u) | ((mod & KMOD_SCROLL) ? 4u : 0u);
}

void platLockKeysSet(unsigned bits)
{
    // Only the three lock bits are replaced; Shift, Ctrl and Alt stay as they are. SDL changes
    // just the state it reports, not the keyboard itself.
    int mod = SDL_GetModState() & ~(KMOD_CAPS | KMOD_NUM | KMOD_SCROLL);
    mod |= (bits & 1u) ? KMOD_CAPS : 0;
    mod |= (bits & 2u) ? KMOD_NUM : 0;
    mod |= (bits & 4u) ? KMOD_SCROLL : 0;
    SDL_SetModState(SDL_Keymod(mod));
}

int platCaretBlinkMs()
{
    return 530;
}

// Scancodes name places on the keyboard, so the result does not depend on the user's layout.
// Returns 0 for a key without a counterpart.
int platVirtualKeyFromScancode(int scancode)
{
    // Letters are consecutive in both sets and their virtual keys are the capital letters: the
    // third scancode from SDL_SCANCODE_A gives 'A' + 2, 'C'.
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) {
        return 'A' + (scancode - SDL_SCANCODE_A);
    }
    // SDL puts 0 after 9, so the zero is left to the switch below; the keypad's zero likewise.
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9) {
        return '1' + (scancode - SDL_SCANCODE_1);
    }
    if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12) {
        return VK_F1 + (scancode - SDL_SCANCODE_F1);
    }
    if (scancode >= SDL_SCANCODE_KP_1 && scancode <= SDL_SCANCODE_KP_9) {
        // The keypad gives the number keys whatever the state of Num Lock.
        return VK_NUMPAD0 + 1 + (scancode - SDL_SCANCODE_KP_1);
    }
    switch (scancode) {
    case SDL_SCANCODE_0: return '0';
    case SDL_SCANCODE_KP_0: return VK_NUMPAD0;
    case SDL_SCANCODE_RETURN: return VK_RETURN;
    case SDL_SCANCODE_KP_ENTER: return VK_RETURN;
    case SDL_SCANCODE_ESCAPE: return VK_ESCAPE;
    case SDL_SCANCODE_BACKSPACE: return VK_BACK;
    case SDL_SCANCODE_TAB: return VK_TAB;
    case SDL_SCANCODE_SPACE: return VK_SPACE;
    case SDL_SCANCODE_MINUS: return VK_OEM_MINUS;
    case SDL_SCANCODE_EQUALS: return VK_OEM_PLUS;
    case SDL_SCANCODE_LEFTBRACKET: return VK_OEM_4;
    case SDL_SCANCODE_RIGHTBRACKET: return VK_OEM_6;
    case SDL_SCANCODE_BACKSLASH: return VK_OEM_5;
    case SDL_SCANCODE_NONUSBACKSLASH: return VK_OEM_5;
    case SDL_SCANCODE_SEMICOLON: return VK_OEM_1;
    case SDL_SCANCODE_APOSTROPHE: return VK_OEM_7;
    case SDL_SCANCODE_GRAVE: return VK_OEM_3;
    case SDL_SCANCODE_COMMA: return VK_OEM_COMMA;
    case SDL_SCANCODE_PERIOD: return VK_OEM_PERIOD;
    case SDL_SCANCODE_SLASH: return VK_OEM_2;
    case SDL_SCANCODE_CAPSLOCK: return VK_CAPITAL;
    case SDL_SCANCODE_PRINTSCREEN: return VK_SNAPSHOT;
    case SDL_SCANCODE_SCROLLLOCK: return VK_SCROLL;
    case SDL_SCANCODE_PAUSE: return VK_PAUSE;
    case SDL_SCANCODE_INSERT: return VK_INSERT;
    case SDL_SCANCODE_HOME: return VK_HOME;
    case SDL_SCANCODE_PAGEUP: return VK_PRIOR;
    case SDL_SCANCODE_DELETE: return VK_DELETE;
    case SDL_SCANCODE_END: return VK_END;
    case SDL_SCANCODE_PAGEDOWN: return VK_NEXT;
    case SDL_SCANCODE_RIGHT: return VK_RIGHT;
    case SDL_SCANCODE_LEFT: return VK_LEFT;
    case SDL_SCANCODE_DOWN: return VK_DOWN;
    case SDL_SCANCODE_UP: return VK_UP;
    case SDL_SCANCODE_NUMLOCKCLEAR: return VK_NUMLOCK;
    case SDL_SCANCODE_KP_DIVIDE: return VK_DIVIDE;
    case SDL_SCANCODE_KP_MULTIPLY: return VK_MULTIPLY;
    case SDL_SCANCODE_KP_MINUS: return VK_SUBTRACT;
    case SDL_SCANCODE_KP_PLUS: return VK_ADD;
    case SDL_SCANCODE_KP_PERIOD: return VK_DECIMAL;
    // Left and right modifiers share one code, so the receiver cannot tell the sides apart.
    case SDL_SCANCODE_LSHIFT: return VK_SHIFT;
    case SDL_SCANCODE_RSHIFT: return VK_SHIFT;
    case SDL_SCANCODE_LCTRL: return VK_CONTROL;
    case SDL_SCANCODE_RCTRL: return VK_CONTROL;
    case SDL_SCANCODE_LALT: return VK_MENU;
    case SDL_SCANCODE_RALT: return VK_MENU;
    default: return 0;
    }
}

static void windowKeyEvent(const SDL_KeyboardEvent& key, bool down)
{
    PlatInputEvent event;
    event.key = platVirtualKeyFromScancode(key.keysym.scancode);
    // A key without a virtual key is dropped here, both its press and its release.
    if (event.key == 0) {
        return;
    }
    event.kind = down ? PlatInputKind::KeyDown : PlatInputKind::KeyUp;
    event.repeat = key.repeat != 0;
    // The Alt key's own events do not count as pressed together with Alt.
    event.alt = (key.keysym.mod & KMOD_ALT) != 0 && event.key != VK_MENU;
    platInputInject(event);
}

static void windowButtonEvent(const SDL_MouseButtonEvent& button, bool down)
{
    PlatInputEvent event;
    switch (button.button) {
    case SDL_BUTTON_LEFT: event.button = PlatButton::Left; break;
    case SDL_BUTTON_RIGHT: event.button = PlatButton::Right; break;
    case SDL_BUTTON_MIDDLE: event.button = PlatButton::Middle; break;
    // Further buttons, such as the side buttons of a mouse, produce no event.
    default: return;
    }
    event.kind = down ? PlatInputKind::ButtonDown : PlatInputKind::ButtonUp;
    event.clicks = button.clicks;
    event.x = button.x;
    event.y = button.y;
    platInputInject(event);
}

static void windowMotionEvent(const SDL_MouseMotionEvent& motion)
{
    PlatInputEvent event;
    event.kind = PlatInputKind::Motion;
    int originX = 0;
    int originY = 0;
    // SDL reports motion relative to the window, so its origin is added to get screen coordinates.
    // If the window is already gone, the origin stays at zero.
    if (SDL_Window* sdl = SDL_GetWindowFromID(motion.windowID)) {
        SDL_GetWindowPosition(sdl, &originX, &originY);
    }
    event.x = originX + motion.x;
    event.y = originY + motion.y;
    platInputInject(event);
}

static void windowWindowEvent(const SDL_WindowEvent& window)
{
    // Text windows come first: otherwise closing one of them would be passed on as a close request
    // for the main window.
    if (platTextWindowEventTake(window.windowID, window.event)) {
        return;
    }
    PlatInputEvent event;
    switch (window.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED: event.kind = PlatInputKind::FocusGained; break;
    case SDL_WINDOWEVENT_FOCUS_LOST: event.kind = PlatInputKind::FocusLost; break;
    case SDL_WINDOWEVENT_CLOSE: event.kind = PlatInputKind::CloseRequested; break;
    case SDL_WINDOWEVENT_EXPOSED: event.kind = PlatInputKind::Exposed; break;
    case SDL_WINDOWEVENT_MOVED:
        event.kind = PlatInputKind::Moved;
        event.x = window.data1;
        event.y = window.data2;
        break;
    // Other window events, such as resizing, have no neutral counterpart and end here.
    default: return;
    }
    platInputInject(event);
}

static void windowEventTranslate(const SDL_Event& sdl)
{
    switch (sdl.type) {
    case SDL_KEYDOWN: windowKeyEvent(sdl.key, true); break;
    case SDL_KEYUP: windowKeyEvent(sdl.key, false); break;
    case SDL_MOUSEMOTION: windowMotionEvent(sdl.motion); break;
    case SDL_MOUSEBUTTONDOWN: windowButtonEvent(sdl.button, true); break;
    case SDL_MOUSEBUTTONUP: windowButtonEvent(sdl.button, false); break;
    case SDL_MOUSEWHEEL: {
        PlatInputEvent event;
        event.kind = PlatInputKind::Wheel;
        // A flipped wheel reports the opposite sign, and negating it gives one direction for all
        // settings. Purely sideways scrolling has y 0 and is not passed on.
        event.wheel = sdl.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -sdl.wheel.y : sdl.wheel.y;
        if (event.wheel != 0) {
            platInputInject(event);
        }
        break;
    }
    case SDL_WINDOWEVENT: windowWindowEvent(sdl.window); break;
    default: break;
    }
}

void platWindowEventsPump()
{
    if (!displayOpen) {
        return;
    }
    SDL_Event sdl;
    // Runs until SDL's queue is empty; each event is translated and injected at once, in the order
    // of arrival.
    while (SDL_PollEvent(&sdl)) {
        windowEventTranslate(sdl);
    }
}

// Waits for at most one event and translates it; any further ones stay queued for
// platWindowEventsPump. True only says that there was a display to wait on, so it is also returned
// after a timeout; on false no time has passed.
bool platWindowEventsWait(int timeoutMs)
{
    if (!displayOpen) {
        return false;
    }
    SDL_Event sdl;
    if (SDL_WaitEventTimeout(&sdl, timeoutMs)) {
        windowEventTranslate(sdl);
    }
    return true;
}

void platWindowEventsFlush()
{
    if (displayOpen) {
        // Pumping first collects what the system still holds, so that the flush discards those
        // events as well and they do not turn up afterwards.
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
}

void platWindowRaiseFront()
{
    // Without a front window this passes null, which platWindowRaise ignores.
    platWindowRaise(frontWindow);
}
