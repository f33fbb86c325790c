/*
 * Collects everything the main loop has to react to in one first-in, first-out queue. Peeking or
 * waiting first pumps window events, program signals and the instance port, then looks at the
 * queue. Neutral input events pass through platInputInject, which packs them into ids and
 * parameters and posts them; pointer motion only updates a stored position. Named messages get ids
 * from their place in a list that only grows. Nothing here takes a mutex, so posting from another
 * thread would race with the queue.
 */
#include "platform/message.h"

#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "platform/keys.h"
#include "platform/pump.h"
#include "platform/time.h"

// Queue and registered names: main thread only, for the whole run.
static std::deque<PlatMessage> messageQueue;
// The index is the id's offset, so entries must never be removed or reordered. The third name
// registered has id 0xC002.
static std::vector<std::string> registeredNames;

static void messagePumpSources()
{
    platWindowEventsPump();
    platProgramSignalsPump();
    platPortPump();
}

bool platMessagePeek(PlatMessage* out, bool remove)
{
    messagePumpSources();
    // On an empty queue *out keeps its old content, so the caller must test the result first.
    if (messageQueue.empty()) {
        return false;
    }
    *out = messageQueue.front();
    if (remove) {
        messageQueue.pop_front();
    }
    return true;
}

void platMessageWait(int timeoutMs)
{
    // Pumping before the wait matters: a message that is already available must not be held back
    // for the whole timeout.
    messagePumpSources();
    if (!messageQueue.empty() || timeoutMs <= 0) {
        return;
    }
    // The sleep gives a caller's loop a pause even when the window layer returns false.
    if (!platWindowEventsWait(timeoutMs)) {
        platSleepMs(timeoutMs);
    }
}

void platMessagePost(uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    messageQueue.push_back(PlatMessage{message, wParam, lParam});
}

void platMessagePostQuit(int exitCode)
{
    // The quit message takes its turn behind those already queued. A negative code is widened, so
    // -1 fills wParam with ones and a cast back to int restores it.
    platMessagePost(WM_QUIT, uintptr_t(exitCode), 0);
}

void platMessageFlush()
{
    // Window events go first, so that anything this step might queue is cleared as well.
    platWindowEventsFlush();
    messageQueue.clear();
}

uint32_t platMessageLookup(const char* name)
{
    for (size_t i = 0; i < registeredNames.size(); ++i) {
        if (registeredNames[i] == name) {
            return PLAT_REGISTERED_FIRST + uint32_t(i);
        }
    }
    return 0;
}

uint32_t platMessageRegister(const char* name)
{
    if (uint32_t id = platMessageLookup(name)) {
        return id;
    }
    // 0x4000 names fill the ids 0xC000 to 0xFFFF; a further one would leave that range.
    if (registeredNames.size() >= 0x4000) {
        return 0;
    }
    registeredNames.emplace_back(name);
    return PLAT_REGISTERED_FIRST + uint32_t(registeredNames.size() - 1);
}

// Puts y in the high and x in the low 16 bits. The uint16_t casts stop a negative x from spilling
// into y: x -1 and y 2 give 0x0002FFFF.
static intptr_t messagePointParam(int x, int y)
{
    return intptr_t((uint32_t(uint16_t(y)) << 16) | uint16_t(x));
}

static void messageButton(const PlatInputEvent& event, bool down)
{
    static constexpr uint32_t downIds[] = {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN};
    const uint32_t base = downIds[int(event.button)];
    // Relies on each button's ids being consecutive as down, up, double click: 0x0204, 0x0205,
    // 0x0206 for the right one. The order of downIds must match PlatButton.
    uint32_t id = base + 1;
    if (down) {
        // Every second click of a series arrives as a double click.
        id = (event.clicks >= 2 && event.clicks % 2 == 0) ? base + 2 : base;
    }
    platMessagePost(id, 0, messagePointParam(event.x, event.y));
}

// Per program: where the pointer is on the screen.
static int pointerX = 0;
static int pointerY = 0;

void platPointerPosition(int* x, int* y)
{
    *x = pointerX;
    *y = pointerY;
}

void platInputInject(const PlatInputEvent& event)
{
    switch (event.kind) {
    case PlatInputKind::KeyDown: {
        // Alt and F10 go to the system-key messages, as do keys pressed with Alt.
        const bool system = event.alt || event.key == VK_MENU || event.key == VK_F10;
        // The low 1 is the repeat count. A key repeating with Alt held gives 0x60000001.
        intptr_t lParam = 1 | (event.alt ? PLAT_KEY_ALT : 0) | (event.repeat ? PLAT_KEY_WAS_DOWN : 0);
        platMessagePost(system ? WM_SYSKEYDOWN : WM_KEYDOWN, uintptr_t(event.key), lParam);
        break;
    }
    case PlatInputKind::KeyUp: {
        const bool system = event.alt || event.key == VK_MENU || event.key == VK_F10;
        // A release always reports the key as previously down, so without Alt the low 32 bits are
        // 0xC0000001.
        intptr_t lParam = 1 | (event.alt ? PLAT_KEY_ALT : 0) | PLAT_KEY_WAS_DOWN | PLAT_KEY_RELEASED;
        platMessagePost(system ? WM_SYSKEYUP : WM_KEYUP, uintptr_t(event.key), lParam);
        break;
    }
    case PlatInputKind::ButtonDown:
        messageButton(event, true);
        break;
    case PlatInputKind::ButtonUp:
        messageButton(event, false);
        break;
    case PlatInputKind::Wheel: {
        // One notch is 120 units in the high word of wParam.
        const auto delta = uint16_t(int16_t(event.wheel * 120));
        // One notch towards the user is -120, which becomes 0xFF88 and a wParam of 0xFF880000. The
        // reader has to take the high word as signed.
        platMessagePost(WM_MOUSEWHEEL, uintptr_t(delta) << 16, 0);
        break;
    }
    case PlatInputKind::FocusGained:
        platMessagePost(WM_ACTIVATEAPP, 1, 0);
        break;
    case PlatInputKind::FocusLost:
        platMessagePost(WM_ACTIVATEAPP, 0, 0);
        break;
    case PlatInputKind::CloseRequested:
        platMessagePost(WM_CLOSE, 0, 0);
        break;
    case PlatInputKind::Moved:
        platMessagePost(WM_MOVE, 0, messagePointParam(event.x, event.y));
        break;
    case PlatInputKind::Exposed:
        platMessagePost(WM_PAINT, 0, 0);
        break;
    case PlatInputKind::Motion:
        pointerX = event.x;
        pointerY = event.y;
        break;
    }
}
