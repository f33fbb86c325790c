/*
 * Checks the message queue and the input translation that feeds it. Tests post messages or inject
 * input events, then peek to see what arrives and in which order; pointer motion is read back as a
 * position instead. The queue outlasts a single test, so those that count on its contents flush it
 * first. The last test maps keyboard scancodes to virtual keys without using the queue.
 */
#include <gtest/gtest.h>

#include "platform/keys.h"
#include "platform/message.h"
#include "platform/window.h"

namespace {

TEST(Messages, RegisteredNamesKeepTheirIds)
{
    const uint32_t first = platMessageRegister("CloseOstravine");
    EXPECT_GE(first, PLAT_REGISTERED_FIRST);
    EXPECT_EQ(first, platMessageRegister("CloseOstravine"));
    EXPECT_NE(first, platMessageRegister("MSWHEEL_ROLLMSG"));
    EXPECT_EQ(first, platMessageLookup("CloseOstravine"));
    // A look-up of an unknown name gives 0 and is not an error.
    EXPECT_EQ(0u, platMessageLookup("never registered"));
}

TEST(Messages, QueueIsFirstInFirstOutAndPeekCanLeaveTheMessage)
{
    platMessageFlush();
    platMessagePost(WM_PAINT, 1, 2);
    platMessagePostQuit(7);
    PlatMessage message;
    // With false the message stays queued, so the next peek must return the same WM_PAINT before
    // the quit message is reached.
    ASSERT_TRUE(platMessagePeek(&message, false));
    EXPECT_EQ(WM_PAINT, message.message);
    ASSERT_TRUE(platMessagePeek(&message, true));
    EXPECT_EQ(2, message.lParam);
    ASSERT_TRUE(platMessagePeek(&message, true));
    EXPECT_EQ(WM_QUIT, message.message);
    EXPECT_EQ(7u, message.wParam);
    EXPECT_FALSE(platMessagePeek(&message, true));
    platMessagePost(WM_PAINT, 0, 0);
    platMessageFlush();
    EXPECT_FALSE(platMessagePeek(&message, false));
}

TEST(Messages, InjectedEventsBecomeTheirMessages)
{
    struct Case {
        PlatInputEvent event;
        uint32_t message;
        uintptr_t wParam;
        intptr_t lParam;
    };
    auto key = [](PlatInputKind kind, int code, bool repeat, bool alt) {
        PlatInputEvent e;
        e.kind = kind;
        e.key = code;
        e.repeat = repeat;
        e.alt = alt;
        return e;
    };
    auto mouse = [](PlatInputKind kind, PlatButton button, int clicks, int x, int y) {
        PlatInputEvent e;
        e.kind = kind;
        e.button = button;
        e.clicks = clicks;
        e.x = x;
        e.y = y;
        return e;
    };
    // One notch down is -1 and becomes -120 in the high word of wParam: as 16 bits that is 0xFF88,
    // so the whole value is 0xFF880000.
    PlatInputEvent wheelDown;
    wheelDown.kind = PlatInputKind::Wheel;
    wheelDown.wheel = -1;
    PlatInputEvent focus;
    focus.kind = PlatInputKind::FocusGained;
    PlatInputEvent close;
    close.kind = PlatInputKind::CloseRequested;
    // Mouse messages carry y in the high 16 bits of lParam and x in the low ones: (10, 20) gives
    // 20 * 65536 + 10 = 1310730. Key messages start from a count of 1 and add flag bits, and a
    // release also counts as having been down. Alt and F10 give the SYS messages even with the alt
    // flag clear, while other keys need it set. A button press with two clicks becomes the
    // double-click message.
    const Case cases[] = {
        {key(PlatInputKind::KeyDown, 'A', false, false), WM_KEYDOWN, 'A', 1},
        {key(PlatInputKind::KeyDown, 'A', true, false), WM_KEYDOWN, 'A', 1 | PLAT_KEY_WAS_DOWN},
        {key(PlatInputKind::KeyUp, 'A', false, false), WM_KEYUP, 'A', 1 | PLAT_KEY_WAS_DOWN | PLAT_KEY_RELEASED},
        {key(PlatInputKind::KeyDown, VK_MENU, false, false), WM_SYSKEYDOWN, VK_MENU, 1},
        {key(PlatInputKind::KeyDown, VK_F10, false, false), WM_SYSKEYDOWN, VK_F10, 1},
        {key(PlatInputKind::KeyUp, 'Q', false, true), WM_SYSKEYUP, 'Q',
         1 | PLAT_KEY_ALT | PLAT_KEY_WAS_DOWN | PLAT_KEY_RELEASED},
        {mouse(PlatInputKind::ButtonDown, PlatButton::Left, 1, 10, 20), WM_LBUTTONDOWN, 0, (20 << 16) | 10},
        {mouse(PlatInputKind::ButtonDown, PlatButton::Right, 2, 0, 0), WM_RBUTTONDBLCLK, 0, 0},
        {mouse(PlatInputKind::ButtonUp, PlatButton::Middle, 1, 3, 4), WM_MBUTTONUP, 0, (4 << 16) | 3},
        {wheelDown, WM_MOUSEWHEEL, uintptr_t(uint16_t(-120)) << 16, 0},
        {focus, WM_ACTIVATEAPP, 1, 0},
        {close, WM_CLOSE, 0, 0},
    };
    platMessageFlush();
    for (const Case& c : cases) {
        platInputInject(c.event);
        PlatMessage message;
        // Peeking with true empties the queue for the next case; an event that posted two messages
        // would make the following case read the wrong one.
        ASSERT_TRUE(platMessagePeek(&message, true));
        EXPECT_EQ(c.message, message.message);
        EXPECT_EQ(c.wParam, message.wParam) << std::hex << c.message;
        EXPECT_EQ(c.lParam, message.lParam) << std::hex << c.message;
    }
}

// Pointer motion posts no message; it is the position the next poll reads.
// A warp puts the pointer at its point at once, so that whatever measures
// movement from the warped-to point sees none.
TEST(Messages, MotionAndWarpsMoveThePointer)
{
    platMessageFlush();
    PlatInputEvent motion;
    motion.kind = PlatInputKind::Motion;
    motion.x = 300;
    motion.y = 140;
    platInputInject(motion);
    PlatMessage message;
    EXPECT_FALSE(platMessagePeek(&message, false));
    int x = 0, y = 0;
    platPointerPosition(&x, &y);
    EXPECT_EQ(300, x);
    EXPECT_EQ(140, y);
    // With a null window the point is expected back unchanged.
    platCursorWarp(nullptr, 12, 34);
    platPointerPosition(&x, &y);
    EXPECT_EQ(12, x);
    EXPECT_EQ(34, y);
    EXPECT_FALSE(platMessagePeek(&message, false));
    EXPECT_DOUBLE_EQ(0.5, platDoubleClickSeconds());
}

TEST(Keys, ScancodesBecomeVirtualKeysByPosition)
{
    struct Case {
        int scancode; // USB keyboard usage id
        int virtualKey;
    };
    // Usage ids run in order for letters, so A is 4 and Z is 4 + 25 = 29. Digits start at 1 and
    // end with 0, so '1' is 30 and '0' is 39. The keypad does the same, 89 for 1 and 98 for 0,
    // while virtual keys count up from VK_NUMPAD0. Left control (224) and right shift (229) both
    // map to codes that name no side. A key without a mapping, such as 227, gives 0.
    const Case cases[] = {
        {4, 'A'},          {29, 'Z'},        {30, '1'},           {39, '0'},           {40, VK_RETURN},
        {41, VK_ESCAPE},   {44, VK_SPACE},   {51, VK_OEM_1},      {52, VK_OEM_7},      {53, VK_OEM_3},
        {58, VK_F1},       {68, VK_F11},     {69, VK_F12},        {79, VK_RIGHT},      {98, VK_NUMPAD0},
        {89, VK_NUMPAD0 + 1}, {224, VK_CONTROL}, {229, VK_SHIFT},  {226, VK_MENU},      {57, VK_CAPITAL},
        {227, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.virtualKey, platVirtualKeyFromScancode(c.scancode)) << "scancode " << c.scancode;
    }
}

} // namespace
