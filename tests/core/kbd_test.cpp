/*
 * Feeds key presses, repeats and releases to the keyboard module and checks the three places they
 * can end up: the live state, the latched state and the key buffer. Demo playback and key capture
 * can take a key before it gets there, and fakes stand in for both, steered and observed through
 * file-level variables. Those variables and the keyboard's own tables are global, so the fixture
 * resets them around every test.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/kbd.h"
#include "core/mainsystems.h"
#include "platform/keys.h"

namespace {

// The modules above the keyboard, as fakes.
int demoState = KBD_DEMO_NONE;
int playbackEnds = 0;
std::vector<int> offered;
// What the fake capture handler answers: true means it has used up the key.
bool take = false;

int fakeDemoState()
{
    return demoState;
}

void fakePlaybackEnd()
{
    ++playbackEnds;
    // A playback that has ended must no longer be reported, or the next Escape would end it again.
    demoState = KBD_DEMO_NONE;
}

int fakeCapture(int key, int shift)
{
    // Packs both arguments into one number, with Shift in bit 8: 'B' (0x42) with Shift becomes
    // 0x142.
    offered.push_back(key | shift << 8);
    return take ? 1 : 0;
}

class Kbd : public ::testing::Test {
protected:
    void SetUp() override
    {
        kbdInit();
        kbdCaptureMode = 0;
        demoState = KBD_DEMO_NONE;
        playbackEnds = 0;
        offered.clear();
        take = false;
        kbdDemoHooksSet({fakeDemoState, fakePlaybackEnd});
    }
    void TearDown() override
    {
        kbdCaptureMode = 0;
        // Handlers stay registered beyond the fixture, so the fakes are taken out here.
        kbdCaptureHandlerSet(KBD_CAPTURE_BINDING, nullptr);
        kbdCaptureHandlerSet(KBD_CAPTURE_CONSTRUCTION, nullptr);
        mainProgramStart();
    }
};

TEST_F(Kbd, RepeatCountWrapsAtThirtyTwoWhileTheKeyStaysDown)
{
    kbdKeyDown('A');
    EXPECT_EQ(KBD_DOWN | KBD_PRESSED_ONE | KBD_REPEAT_ONE, kbdLatchedState['A']);
    for (int i = 0; i < 30; ++i) {
        kbdKeyRepeat('A');
    }
    // The repeat count sits above the three lowest bits. The press itself counts as 1, so 30
    // repeats make 31, the highest value five bits hold.
    EXPECT_EQ(31, kbdLatchedState['A'] >> 3);
    kbdKeyRepeat('A');
    EXPECT_EQ(0, kbdLatchedState['A'] >> 3);
    // The wrap to 0 leaves the down and pressed bits untouched.
    EXPECT_EQ(KBD_DOWN | KBD_PRESSED_ONE, kbdLatchedState['A']);
}

TEST_F(Kbd, ReleasedKeyReadsPressedUntilClearedOrTakenFromTheBuffer)
{
    kbdKeyDown('B');
    kbdKeyUp('B');
    // Release removes the down bit and the repeat count but keeps the pressed bit, so a short tap
    // can still be noticed later.
    EXPECT_EQ(KBD_PRESSED_ONE, kbdLatchedState['B']);
    kbdKeyDown('C');
    // Clears only keys that are up: 'B' goes to 0, while 'C', still held, keeps its full state.
    kbdReleasedClear();
    EXPECT_EQ(0, kbdLatchedState['B']);
    EXPECT_EQ(KBD_DOWN | KBD_PRESSED_ONE | KBD_REPEAT_ONE, kbdLatchedState['C']);

    // Also empties the buffer, where 'B' and 'C' are still waiting; otherwise the pop below would
    // return 'B'.
    kbdInit();
    kbdKeyDown('D');
    kbdKeyUp('D');
    // Starts at -1 so that the 0 written by the pop can be told from an untouched variable.
    int shift = -1;
    EXPECT_EQ('D', kbdBufferPop(&shift));
    EXPECT_EQ(0, shift);
    EXPECT_EQ(0, kbdLatchedState['D']);
    EXPECT_EQ(0, kbdLiveState['D']);
    EXPECT_EQ(0, kbdBufferPop(&shift));
}

TEST_F(Kbd, ControlReadFromTheBufferStaysDownWhileHeld)
{
    kbdKeyDown(VK_CONTROL);
    kbdKeyDown(VK_LEFT);
    int shift = 0;
    EXPECT_EQ(VK_CONTROL, kbdBufferPop(&shift));
    EXPECT_EQ(VK_LEFT, kbdBufferPop(&shift));
    EXPECT_TRUE(kbdLatchedState[VK_CONTROL] & KBD_DOWN) << "Control+Left reads it";
    // Popping a key clears its latched state even while it is held, as with Left here; Control is
    // spared so that combinations keep working.
    EXPECT_EQ(0, kbdLatchedState[VK_LEFT]);
    kbdKeyUp(VK_CONTROL);
    EXPECT_FALSE(kbdLatchedState[VK_CONTROL] & KBD_DOWN);
}

TEST_F(Kbd, BufferKeepsFifteenKeysInOrderAndDropsTheSixteenth)
{
    // Presses 'A' to 'P'. 'A' to 'O' come out in order and then 0 for empty, so a full buffer
    // drops the new key and not the oldest.
    for (int i = 0; i < 16; ++i) {
        kbdKeyDown('A' + i);
    }
    EXPECT_EQ(KBD_BUFFER_SIZE, kbdBufferCount());
    int shift = 0;
    for (int i = 0; i < 15; ++i) {
        EXPECT_EQ('A' + i, kbdBufferPop(&shift));
    }
    EXPECT_EQ(0, kbdBufferPop(&shift));
}

TEST_F(Kbd, ShiftAndMouseCodesNeverEnterTheBufferButShiftIsRecorded)
{
    for (int code : {0, 1, 2, 3, 4, 5, 6, 7, 0xF8, VK_SHIFT}) {
        kbdKeyDown(code);
    }
    EXPECT_EQ(0, kbdBufferCount());
    kbdKeyDown('X');
    int shift = 0;
    EXPECT_EQ('X', kbdBufferPop(&shift));
    EXPECT_EQ(1, shift);
    // A mouse code is kept out of the buffer but still sets its latched state.
    EXPECT_TRUE(kbdLatchedState[1] & KBD_DOWN);
}

TEST_F(Kbd, CaptureModeOneTakesPressesButRepeatsStillEnterTheBuffer)
{
    kbdCaptureMode = KBD_CAPTURE_BINDING;
    kbdKeyDown('J');
    EXPECT_EQ(0, kbdBufferCount()) << "taken with no handler registered";
    kbdCaptureHandlerSet(KBD_CAPTURE_BINDING, fakeCapture);
    kbdKeyDown(VK_SHIFT);
    kbdKeyDown('K');
    // 'K' is offered with shift 0 although Shift was pressed just before it.
    EXPECT_EQ((std::vector<int>{VK_SHIFT, 'K'}), offered) << "Shift too";
    // The fake answers 0, yet the key is swallowed: in this mode the handler's answer does not let
    // a press through.
    EXPECT_EQ(0, kbdLatchedState['K']);
    EXPECT_EQ(0, kbdLiveState['K']);
    EXPECT_EQ(0, kbdBufferCount());
    kbdKeyRepeat('K');
    EXPECT_EQ(1, kbdBufferCount());
}

TEST_F(Kbd, CaptureModeTwoOffersEveryPressButShiftAndKeepsWhatIsNotTaken)
{
    kbdCaptureMode = KBD_CAPTURE_CONSTRUCTION;
    kbdKeyDown('A');
    EXPECT_EQ(1, kbdBufferCount()) << "no handler: the key goes on";
    kbdCaptureHandlerSet(KBD_CAPTURE_CONSTRUCTION, fakeCapture);
    kbdKeyDown(VK_SHIFT);
    kbdKeyDown('B');
    // Shift itself is not offered, but it is latched and goes along with the next key.
    EXPECT_EQ((std::vector<int>{'B' | 1 << 8}), offered) << "with the Shift latched";
    EXPECT_TRUE(kbdLatchedState['B'] & KBD_DOWN);
    EXPECT_EQ(2, kbdBufferCount());
    take = true;
    kbdKeyDown('C');
    EXPECT_EQ(0, kbdLatchedState['C']);
    // Still 'A' and 'B' only; a taken key reaches neither the state nor the buffer.
    EXPECT_EQ(2, kbdBufferCount());
}

TEST_F(Kbd, DemoPlaybackEndsOnEscapeAndLeavesTheLiveStateAsItWas)
{
    kbdKeyDown(VK_ESCAPE);
    kbdKeyUp(VK_ESCAPE);
    // Taken after a full tap, so the later comparison covers a latched state that still has its
    // pressed bit set.
    const uint8_t before = kbdLiveState[VK_ESCAPE];
    const uint8_t latched = kbdLatchedState[VK_ESCAPE];
    demoState = KBD_DEMO_PLAYBACK;
    kbdKeyDown('P');
    EXPECT_EQ(0, playbackEnds);
    // The Escape that ends the playback is used up by it and changes neither table.
    kbdKeyDown(VK_ESCAPE);
    EXPECT_EQ(1, playbackEnds);
    EXPECT_EQ(before, kbdLiveState[VK_ESCAPE]);
    EXPECT_EQ(latched, kbdLatchedState[VK_ESCAPE]);
}

TEST_F(Kbd, RecordingLeavesTheLatchedStateToTheDemo)
{
    demoState = KBD_DEMO_RECORDING;
    kbdKeyDown(VK_ESCAPE);
    EXPECT_EQ(0, playbackEnds) << "Escape ends only a playback";
    kbdKeyDown('R');
    kbdKeyUp('Q');
    EXPECT_TRUE(kbdLiveState['R'] & KBD_DOWN);
    // While recording, the live state follows the keys but the latched state is not written by the
    // key press.
    EXPECT_EQ(0, kbdLatchedState['R']);
    EXPECT_TRUE(kbdLiveState[VK_ESCAPE] & KBD_DOWN);
}

TEST_F(Kbd, RemapTablesPerLanguage)
{
    struct Case {
        int language;
        int key;
        int code;
    };
    // Codes without an entry come back unchanged, as does everything for language 0 and for the
    // unknown language 7. A key of 300 lies beyond the byte range: it gives 0 under language 2 but
    // passes through under language 0.
    const Case cases[] = {
        {0, 0xBA, 0xBA}, {1, 0xBA, 0xDD}, {2, 0xBA, 0xDB}, {3, 0xC0, 0xF1}, {4, 0xDE, 0xDE},
        {1, 0xDF, 0xA7}, {2, 0xDE, 0xE4}, {3, 0xDE, 0xB4}, {1, 'A', 'A'},   {2, 300, 0},
        {0, 300, 300},   {7, 0xBA, 0xBA},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.code, kbdRemap(c.language, c.key)) << "language " << c.language << " key " << c.key;
    }
}

} // namespace
