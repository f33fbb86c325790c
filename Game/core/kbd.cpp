// Keyboard state.
#include "core/kbd.h"

#include "platform/keys.h"

// Keeps two state bytes per key code and a first-in, first-out queue of typed keys. A press first
// passes the capture handler of the current mode, if there is one; when not taken, it enters the
// queue, updates the live byte and is copied to the latched byte. Repeats and releases update the
// same bytes, but while the registered demo hook reports a demo, none of these events touch the
// latched array. Consuming a press or popping a queued key changes both arrays, so the two stay in
// step.
uint8_t kbdLiveState[256];
uint8_t kbdLatchedState[256];
uint16_t kbdCaptureMode = 0;
int32_t kbdLanguage = 0;

// The handlers of the modules above, kept from their registration on.
static struct {
    KbdCaptureHandler captureHandlers[KBD_CAPTURE_MODES];
    KbdDemoHooks demoHooks;
} kbdHooks;

// Typed keys, oldest first; emptied by kbdInit and on every activation change.
static struct {
    uint8_t key[KBD_BUFFER_SIZE];
    uint8_t shift[KBD_BUFFER_SIZE];
    uint8_t count;
} kbdBuffer;

// The rows in which the French, German, Spanish and Italian tables differ
// from the code itself; targets above 0x7F are the Latin-1 codes of the
// characters on those keys.
static constexpr struct {
    uint8_t code;
    uint8_t target[4];
} kbdRemapRows[] = {
    {0xBA, {0xDD, 0xDB, 0xDB, 0xDB}}, {0xBB, {0xBB, 0xDD, 0xDD, 0xDD}}, {0xBC, {0x2C, 0xBC, 0xBC, 0xBC}},
    {0xBD, {0xBD, 0xC8, 0xC8, 0xC8}}, {0xBE, {0xBC, 0xBE, 0xBE, 0xBE}}, {0xBF, {0xBE, 0xDC, 0xDC, 0xDC}},
    {0xC0, {0xF9, 0xF6, 0xF1, 0xF1}}, {0xDB, {0xBD, 0xBD, 0xBD, 0xBD}}, {0xDC, {0xDC, 0xC0, 0xC0, 0xC0}},
    {0xDD, {0xDB, 0xBB, 0xBB, 0xBB}}, {0xDE, {0xC0, 0xE4, 0xB4, 0xDE}}, {0xDF, {0xA7, 0xDF, 0xDF, 0xDF}},
};

// One pass over the table, and the result is not looked up again: in French 0xBE gives 0xBC,
// although 0xBC itself has a row that gives 0x2C. Codes without a row come back unchanged.
int kbdRemap(int language, int key)
{
    if (language < 1 || language > 4) {
        return key;
    }
    if (key < 0 || key >= 256) {
        return 0;
    }
    for (const auto& row : kbdRemapRows) {
        if (row.code == key) {
            return row.target[language - 1];
        }
    }
    return key;
}

void kbdCaptureHandlerSet(uint16_t mode, KbdCaptureHandler handler)
{
    // Slot 0 stays null, so normal mode never finds a handler.
    if (mode > 0 && mode < KBD_CAPTURE_MODES) {
        kbdHooks.captureHandlers[mode] = handler;
    }
}

void kbdDemoHooksSet(const KbdDemoHooks& hooks)
{
    kbdHooks.demoHooks = hooks;
}

static int kbdDemoState()
{
    return kbdHooks.demoHooks.state ? kbdHooks.demoHooks.state() : KBD_DEMO_NONE;
}

static bool kbdDemoActive()
{
    return kbdDemoState() != KBD_DEMO_NONE;
}

static bool kbdShiftLatched()
{
    return (kbdLatchedState[VK_SHIFT] & KBD_DOWN) != 0;
}

static uint8_t kbdRepeatRaised(uint8_t state)
{
    // Only the top five bits count up; a carry out of them is masked off, so 0xFB becomes 0x03
    // with down and pressed intact.
    return uint8_t((state & ~KBD_REPEAT_MASK) | ((state + KBD_REPEAT_ONE) & KBD_REPEAT_MASK));
}

void kbdInit()
{
    kbdStateClearAll();
}

void kbdClose()
{
}

void kbdKeyDown(int key)
{
    key &= 0xFF;
    const uint8_t remembered = kbdLiveState[key];
    const KbdCaptureHandler handler =
        kbdCaptureMode < KBD_CAPTURE_MODES ? kbdHooks.captureHandlers[kbdCaptureMode] : nullptr;
    if (kbdCaptureMode == KBD_CAPTURE_BINDING) {
        if (handler) {
            handler(key, kbdShiftLatched() ? 1 : 0);
        }
        return;
    }
    // Shift skips the handler so that its state byte is still updated; the shift argument of later
    // keys is read from there.
    if (kbdCaptureMode == KBD_CAPTURE_CONSTRUCTION && key != VK_SHIFT && handler &&
        handler(key, kbdShiftLatched() ? 1 : 0)) {
        return;
    }
    kbdBufferPush(key, kbdShiftLatched() ? 1 : 0);
    // The pressed field is set to one, not added to, so unconsumed presses don't pile up. A fresh
    // key goes from 0x00 to 0x03 here and to 0x0B once the repeat count is raised.
    uint8_t state = uint8_t((kbdLiveState[key] & ~KBD_PRESSED_MASK) | KBD_DOWN | KBD_PRESSED_ONE);
    kbdLiveState[key] = kbdRepeatRaised(state);
    const int demoState = kbdDemoState();
    if (demoState == KBD_DEMO_NONE) {
        kbdLatchedState[key] = kbdLiveState[key];
    } else if (demoState == KBD_DEMO_PLAYBACK && key == VK_ESCAPE) {
        kbdLiveState[key] = remembered;
        if (kbdHooks.demoHooks.playbackEnd) {
            kbdHooks.demoHooks.playbackEnd();
        }
    }
}

void kbdKeyRepeat(int key)
{
    key &= 0xFF;
    kbdBufferPush(key, kbdShiftLatched() ? 1 : 0);
    kbdLiveState[key] = kbdRepeatRaised(kbdLiveState[key]);
    if (!kbdDemoActive()) {
        kbdLatchedState[key] = kbdLiveState[key];
    }
}

void kbdKeyUp(int key)
{
    key &= 0xFF;
    // Keeps the pressed field, so a tap that ends before the game polls is still seen: 0x0B
    // becomes 0x02.
    kbdLiveState[key] &= KBD_PRESSED_MASK;
    if (!kbdDemoActive()) {
        kbdLatchedState[key] = kbdLiveState[key];
    }
}

static uint8_t kbdPressTaken(uint8_t state)
{
    // Without this test the subtraction would borrow: 0x01 would turn into 0x07, a press that
    // never happened.
    if ((state & KBD_PRESSED_MASK) == 0) {
        return state;
    }
    return uint8_t((state - KBD_PRESSED_ONE) & ~KBD_REPEAT_MASK);
}

void kbdPressConsume(int key)
{
    key &= 0xFF;
    // Both arrays must give up the press; otherwise the next copy of the live byte would bring it
    // back.
    kbdLiveState[key] = kbdPressTaken(kbdLiveState[key]);
    kbdLatchedState[key] = kbdPressTaken(kbdLatchedState[key]);
}

void kbdStateClearAll()
{
    for (int i = 0; i < 256; ++i) {
        kbdLiveState[i] = 0;
        kbdLatchedState[i] = 0;
    }
    kbdBuffer.count = 0;
}

void kbdReleasedClear()
{
    for (auto& state : kbdLatchedState) {
        if ((state & KBD_PRESSED_MASK) && !(state & KBD_DOWN)) {
            state &= uint8_t(~KBD_PRESSED_MASK);
        }
    }
}

void kbdBufferPush(int key, int shift)
{
    // Keeping 0 out lets kbdBufferPop return 0 for an empty buffer without ambiguity.
    switch (key) {
    case 0: case 0x01: case 0x02: case 0x03: case 0x04: case 0x05: case 0x06: case 0x07: case 0xF8: case VK_SHIFT:
        return;
    default:
        break;
    }
    if (kbdBuffer.count >= KBD_BUFFER_SIZE) {
        return;
    }
    kbdBuffer.key[kbdBuffer.count] = uint8_t(key);
    kbdBuffer.shift[kbdBuffer.count] = uint8_t(shift);
    ++kbdBuffer.count;
}

int kbdBufferPop(int* shift)
{
    if (kbdBuffer.count == 0) {
        return 0;
    }
    const int key = kbdBuffer.key[0];
    if (shift) {
        *shift = kbdBuffer.shift[0];
    }
    // A key read from the buffer is no longer down, but for Control: the
    // keys typed while it is held (a text entry's word moves) read it.
    if (key != VK_CONTROL) {
        kbdLiveState[key] = 0;
        kbdLatchedState[key] = 0;
    }
    for (int i = 1; i < kbdBuffer.count; ++i) {
        kbdBuffer.key[i - 1] = kbdBuffer.key[i];
        kbdBuffer.shift[i - 1] = kbdBuffer.shift[i];
    }
    --kbdBuffer.count;
    return key;
}

void kbdBufferFlush()
{
    kbdBuffer.count = 0;
}

int kbdBufferCount()
{
    return kbdBuffer.count;
}
