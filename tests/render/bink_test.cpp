// The movie player on small movies made here: the frames decoded and shown
// against a clock the test drives, pausing, Esc and WM_QUIT, the frame
// buffer's pixel formats.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/main.h"
#include "platform/message.h"
#include "platform/time.h"
#include "platform/window.h"
#include "render/bink.h"
#include "tests/support/fatal_exit.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_folder.h"

namespace {

constexpr int FRAME_RATE = 25;

// A YUV4MPEG2 movie of frames 64 x 16 that carry their number (from 1) in
// eight blocks of 8 columns, bit 0 leftmost: white for a 1, black for a 0.
std::string movieBytes(int frames)
{
    std::string bytes = "YUV4MPEG2 W64 H16 F25:1 Ip A1:1 C420jpeg\n";
    for (int n = 1; n <= frames; ++n) {
        bytes += "FRAME\n";
        for (int row = 0; row < 16; ++row) {
            for (int column = 0; column < 64; ++column) {
                bytes += char((n >> (column / 8)) & 1 ? 235 : 16);
            }
        }
        bytes += std::string(2 * 32 * 8, char(128));
    }
    return bytes;
}

// The clock: every read moves it on by autoStep; tests jump it by hand.
int64_t now = 0;
int64_t autoStep = 0;
int64_t clockRead()
{
    now += autoStep;
    return now;
}
int64_t period()
{
    return platCounterFrequency() / FRAME_RATE;
}

// What the display procedure saw: the frame shown (from its grey level) and
// the decoded count then.
std::vector<int> shown;
std::vector<int> decodedWhenShown;
int decodedCount = 0;
void (*onDisplay)(size_t) = nullptr;

void recordFrames(int32_t frames)
{
    decodedCount = frames;
}

// The number a frame carries, read from the frame buffer's RGBA pixels.
int frameNumberRead(const uint8_t* rgba)
{
    int n = 0;
    for (int bit = 0; bit < 8; ++bit) {
        n |= rgba[(240 * 640 + 40 + 80 * bit) * 4] > 128 ? 1 << bit : 0;
    }
    return n;
}

void recordDisplay(BinkCopyFn copy)
{
    copy(nullptr, 640 * 4, 0, 0);
    shown.push_back(frameNumberRead(binkBufferGet()));
    decodedWhenShown.push_back(decodedCount);
    if (onDisplay != nullptr) {
        onDisplay(shown.size());
    }
}

class Bink : public ::testing::Test {
protected:
    void SetUp() override
    {
        data.write("Movies/Short.bik", movieBytes(100));
        now = 0;
        autoStep = period() / 2;
        platCounterOverride(clockRead);
        shown.clear();
        decodedWhenShown.clear();
        decodedCount = 0;
        onDisplay = nullptr;
        mainAppActive = 1;
        platMessageFlush();
        binkInit(2);
    }
    void TearDown() override
    {
        binkClose();
        platCounterOverride(nullptr);
        mainAppActive = 0;
        platMessageFlush();
    }
    int play() { return binkPlay("Movies\\short.bik", recordDisplay, recordFrames, 0, 0, -1); }

    TempFolder data;
    ScopedEnv dataPath{"OV_Data", data.path()};
};

TEST_F(Bink, AHundredFramesDecodeUpToFrameNinetyNineThenEnd)
{
    EXPECT_EQ(1, play());
    EXPECT_EQ(99, decodedCount);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(1, shown.front());
    EXPECT_EQ(98, shown.back()) << "the decode that ends the movie is not shown";
    EXPECT_EQ(0, binkPlaying);
}

TEST_F(Bink, FramesBehindAreDecodedInOneStepAndOnlyTheLastShown)
{
    autoStep = 0;
    onDisplay = [](size_t) { now += 5 * period(); };
    EXPECT_EQ(1, play());
    ASSERT_GE(shown.size(), 4u);
    for (size_t i = 0; i < shown.size(); ++i) {
        EXPECT_EQ(decodedWhenShown[i], shown[i]) << "the latest frame decoded is the one shown";
    }
    EXPECT_EQ(1, shown[0]);
    for (size_t i = 2; i + 1 < shown.size(); ++i) {
        EXPECT_EQ(5, shown[i] - shown[i - 1]) << i;
    }
    EXPECT_EQ(99, decodedCount);
}

// The window procedure's part, as the program's: deactivation pauses the
// movie (and time passes, and the activation waits in the queue), activation
// resumes it.
int decodedAtDeactivation = -1;
int decodedAtActivation = -1;
intptr_t activationProc(PlatWindow*, uint32_t message, uintptr_t wParam, intptr_t)
{
    if (message != WM_ACTIVATEAPP) {
        return 0;
    }
    if (wParam == 0) {
        decodedAtDeactivation = decodedCount;
        mainAppActive = 0;
        binkPause(1);
        now += 1000 * period();
        platMessagePost(WM_ACTIVATEAPP, 1, 0);
    } else {
        decodedAtActivation = decodedCount;
        mainAppActive = 1;
        binkPause(0);
    }
    return 0;
}

TEST_F(Bink, WhileInactiveNoFrameStepsAndTimeAwaySkipsNoFrames)
{
    platWindowProcSet(activationProc);
    onDisplay = [](size_t count) {
        if (count == 10) {
            platMessagePost(WM_ACTIVATEAPP, 0, 0);
        }
    };
    EXPECT_EQ(1, play());
    platWindowProcSet(nullptr);
    EXPECT_EQ(decodedAtDeactivation, decodedAtActivation);
    EXPECT_EQ(99, decodedCount);
    for (size_t i = 1; i < shown.size(); ++i) {
        EXPECT_LE(shown[i] - shown[i - 1], 2) << i;
    }
}

TEST_F(Bink, EscAndQuitEndPlayback)
{
    onDisplay = [](size_t count) {
        if (count == 3) {
            binkStop();
        }
    };
    EXPECT_EQ(1, play());
    EXPECT_EQ(3u, shown.size());
    EXPECT_LT(decodedCount, 10);

    shown.clear();
    onDisplay = nullptr;
    platMessagePostQuit(3);
    EXPECT_EQ(1, play());
    EXPECT_TRUE(shown.empty());
    PlatMessage message;
    ASSERT_TRUE(platMessagePeek(&message, true)) << "the program's loop still sees the quit";
    EXPECT_EQ(WM_QUIT, message.message);
    EXPECT_EQ(3u, message.wParam);
}

TEST_F(Bink, NothingPlaysWhileInactiveOrWithoutTheFile)
{
    EXPECT_EQ(0, binkPlay("Movies\\missing.bik", recordDisplay, recordFrames, 0, 0, -1));
    data.write("Movies/NotAMovie.bik", "not a movie at all");
    EXPECT_EQ(0, binkPlay("Movies\\NotAMovie.bik", recordDisplay, recordFrames, 0, 0, -1));
    mainAppActive = 0;
    EXPECT_EQ(0, play());
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(0, binkPlaying);
}

// The frame buffer's 16-bit pixels of a white frame: before a renderer by
// the format argument, on the in-house software renderer its own 4-4-4-4.
std::vector<uint16_t> words16;
void copyWords(BinkCopyFn copy)
{
    copy(nullptr, 1280, 0, 0);
    const uint8_t* pixel = binkBufferGet() + (100 * 640 + 100) * 2;
    words16.push_back(uint16_t(pixel[0] | pixel[1] << 8));
    binkStop();
}

TEST_F(Bink, SixteenBitFramesFollowTheFormatArgumentOrTheSoftwareRenderer)
{
    std::string white = "YUV4MPEG2 W16 H12 F25:1 Ip A1:1 C420jpeg\n";
    for (int frame = 0; frame < 3; ++frame) {
        white += "FRAME\n" + std::string(192, char(235)) + std::string(96, char(128));
    }
    data.write("Movies/White.bik", white);
    const struct {
        int32_t kind;
        int32_t format;
        uint16_t white;
    } cases[] = {{-1, 0, 0x7FFF}, {-1, BINK_FORMAT_565, 0xFFFF}, {0, 0, 0xFFFF}, {0, BINK_FORMAT_565, 0xFFFF}};
    for (const auto& c : cases) {
        binkClose();
        binkInit(c.kind);
        words16.clear();
        EXPECT_EQ(1, binkPlay("Movies\\White.bik", copyWords, nullptr, c.format, 0, -1));
        ASSERT_EQ(1u, words16.size());
        EXPECT_EQ(c.white, words16[0]) << c.kind << " " << c.format;
    }
}

TEST(BinkDeathTest, AnUnknownRendererKindIsFatal)
{
    EXPECT_EXIT(binkInit(1), testFatalExit(), "what's this type: 1 \\[binkInit\\]");
}

} // namespace
