/*
 * Exercises demo recording and playback, both through files in a temporary folder and through byte
 * blocks built in memory. A demo is a 516-byte header, an optional extra block and a first input
 * record, followed by tick counts and further input records. Nothing in the stream marks which
 * kind of record comes next, so playback has to ask for ticks and input in the order in which they
 * were recorded. Recorder, player, keyboard, mouse and random streams are program-wide state,
 * which the fixture resets around each test.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/calllog.h"
#include "core/debug.h"
#include "core/file.h"
#include "core/kbd.h"
#include "core/main.h"
#include "core/maingame.h"
#include "core/mem.h"
#include "core/rng.h"
#include "core/task.h"
#include "platform/keys.h"
#include "render/rnd.h"
#include "tests/support/temp_folder.h"
#include "ui/mouse.h"
#include "universe/demo.h"

namespace {

using Bytes = std::vector<uint8_t>;

void put16(Bytes& out, uint32_t value)
{
    // Low byte first, whatever the machine's own byte order: 700 is 0x02BC and becomes BC 02.
    out.push_back(uint8_t(value));
    out.push_back(uint8_t(value >> 8));
}

void put32(Bytes& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i) {
        out.push_back(uint8_t(value >> (8 * i)));
    }
}

uint32_t get32(const std::string& bytes, size_t at)
{
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i) {
        // Goes from the highest byte down. The cast to uint8_t matters because char may be signed,
        // and a byte such as 0xA1 would otherwise spread its sign bit over the whole value.
        value = value << 8 | uint8_t(bytes[at + size_t(i)]);
    }
    return value;
}

uint32_t floatBits(float value)
{
    uint32_t bits;
    // Copying the bytes is the well-defined way to see a float's bits; 1.5f gives 0x3FC00000.
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// A demo header with the given extra-size field and every random word equal
// to 0x100 * stream + word.
Bytes demoHeader(int32_t extraSize)
{
    Bytes out = {'B', 'a', 'N', 'n', 'g', 0};
    put16(out, 7);
    put32(out, floatBits(2.5f));
    put32(out, uint32_t(extraSize));
    // The 16 bytes so far and 25 streams of 5 words of 4 bytes make 16 + 500 = 516. Each word has
    // its own value, so a misplaced one would show.
    for (uint32_t stream = 0; stream < 25; ++stream) {
        for (uint32_t word = 0; word < 5; ++word) {
            put32(out, 0x100 * stream + word);
        }
    }
    return out;
}

// An input record: time bits 0, the mouse, idle ticks, the two bytes and keys.
void inputRecord(Bytes& out, int16_t x, int16_t y, uint32_t idle, uint8_t word, uint8_t runs,
                 const std::vector<std::pair<uint8_t, uint8_t>>& keys)
{
    put32(out, 0);
    // The cast keeps the two's complement bits, so a position of -3 is stored as FD FF.
    put16(out, uint16_t(x));
    put16(out, uint16_t(y));
    put32(out, idle);
    out.push_back(word);
    out.push_back(runs);
    out.push_back(0);
    // The count is a single byte, so a record can hold at most 255 keys. Its size is 16 bytes plus
    // 2 for each key.
    out.push_back(uint8_t(keys.size()));
    for (const auto& [code, state] : keys) {
        out.push_back(code);
        out.push_back(state);
    }
}

// The callbacks are plain function pointers without a context argument, so what they see has to be
// kept in globals. SetUp clears these before each test.
int endCalls = 0;
void countEnd()
{
    ++endCalls;
}

Bytes extraSeen;
void keepExtra(const uint8_t* block, int32_t size)
{
    // Copies the bytes, so the tests can compare them without relying on how long the player keeps
    // its block.
    extraSeen.assign(block, block + size);
}

void buildFiveByteExtra(uint8_t** block, int32_t* size)
{
    *block = static_cast<uint8_t*>(memAlloc(5, 0));
    std::memcpy(*block, "\x01\x02\x03\x04\x05", 5);
    *size = 5;
}

class Demo : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Comes first because the demos are opened by bare names, which are looked up under this
        // folder.
        ASSERT_TRUE(fileBasePathSet(data.path().c_str()));
        kbdStateClearAll();
        rngAllReset();
        taskGameTime = 1.5f;
        taskRunsLeft = 0;
        mainProgramReset();
        mainGameReset();
        mainScreenWidth = 640;
        mainScreenHeight = 480;
        mouseCursorMoveTo(0, 0);
        mouseDemoWord = 0;
        endCalls = 0;
        extraSeen.clear();
        // Last, so that calls logged during the resets above cannot be found by a test that
        // searches the log.
        callLogClear();
    }
    void TearDown() override
    {
        demoCaptureEnd();
        // Recording and playback can be on together, so each is ended on its own. Tests that
        // already ended playback must not end it a second time.
        if (demoPlayback) {
            demoReplayEnd();
        }
        kbdStateClearAll();
        mainGameReset();
        taskGameTime = 0.0f;
        fileBasePathSet("");
    }
    std::string demoFile(const char* name) const { return readWholeFile(data.path() + "/" + name); }
    // Plays bytes from memory, as a loaded file.
    bool play(const Bytes& bytes, DemoExtraApplyFn extra = nullptr)
    {
        // The extra byte keeps the request above zero for an empty demo. The copy is skipped in
        // that case because an empty vector's data pointer may be null. The block is handed to the
        // player and not freed here.
        auto* block = static_cast<uint8_t*>(memAlloc(bytes.size() + 1, 0));
        if (!bytes.empty()) {
            std::memcpy(block, bytes.data(), bytes.size());
        }
        return demoReplayBlockBegin(block, int32_t(bytes.size()), extra, countEnd);
    }
    TempFolder data;
};

TEST_F(Demo, RecordingWritesTheHeaderAndAFirstInputRecordAtOffset516)
{
    rngStateSet(0, 11, 12, 13, 14, 15);
    // Streams 0 and 24 are the first and the last. Their words start at offsets 16 and 16 + 24 *
    // 20 = 496, and the last one ends at 516, where the input record begins.
    rngStateSet(24, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5);
    // The record keeps the position as it stands, even off the client area.
    mouseCursorX = -3;
    mouseCursorY = 700;
    mainIdleStepTicks = 0x01020304;
    // Only the low byte, 0x34, has a place in the record.
    mouseDemoWord = 0x1234;
    taskRunsLeft = 2;
    ASSERT_TRUE(demoCaptureBegin("a.dem", nullptr));
    EXPECT_EQ(1, demoRecording);

    const std::string file = demoFile("a.dem");
    ASSERT_EQ(516u + 16u, file.size());
    EXPECT_EQ(0, std::memcmp(file.data(), "BaNng\0\x07\x00", 8));
    EXPECT_EQ(floatBits(1.5f), get32(file, 8));
    EXPECT_EQ(0u, get32(file, 12));
    for (uint32_t w = 0; w < 5; ++w) {
        EXPECT_EQ(11 + w, get32(file, 16 + 4 * w));
        EXPECT_EQ(0xA1 + w, get32(file, 16 + 24 * 20 + 4 * w));
    }
    const std::string record = file.substr(516);
    // The length is passed explicitly because the text holds zero bytes, at which a plain string
    // constructor would stop.
    const std::string expected("\x00\x00\xC0\x3F"  // taskGameTime 1.5
                               "\xFD\xFF\xBC\x02"  // mouse -3, 700
                               "\x04\x03\x02\x01"  // idle step ticks
                               "\x34\x02\x00\x00", // low byte of the word, runs left, unused, n = 0
                               16);
    EXPECT_EQ(expected, record);
}

TEST_F(Demo, InputRecordsListNonZeroKeysInAscendingCode)
{
    ASSERT_TRUE(demoCaptureBegin("keys.dem", nullptr));
    // Set in falling order of code, so the ascending pairs in the file must come from the
    // recorder's own scan.
    kbdLatchedState[0x41] = KBD_DOWN | KBD_PRESSED_ONE;
    kbdLatchedState[0x10] = KBD_PRESSED_ONE;
    demoCaptureFrame();
    const std::string file = demoFile("keys.dem");
    // The record written at the start has no keys and takes 16 bytes; the second takes 16 + 2 * 2
    // = 20 and begins at 532.
    ASSERT_EQ(516u + 16u + 20u, file.size());
    const std::string record = file.substr(532);
    EXPECT_EQ(2, record[15]);
    EXPECT_EQ(std::string("\x10\x02\x41\x03", 4), record.substr(16));
}

TEST_F(Demo, AllKeysDownStillFitTheOneByteCount)
{
    ASSERT_TRUE(demoCaptureBegin("all.dem", nullptr));
    std::memset(kbdLatchedState, KBD_PRESSED_ONE, sizeof kbdLatchedState);
    demoCaptureFrame();
    const std::string file = demoFile("all.dem");
    // 255 pairs are the most the count byte can express. They run from code 0 to code 254, so the
    // second last byte of the file is 254.
    ASSERT_EQ(532u + 16u + 2u * 255u, file.size());
    EXPECT_EQ(char(255), file[532 + 15]);
    EXPECT_EQ(char(254), file[file.size() - 2]);
}

TEST_F(Demo, ExtraBlockFollowsTheHeaderAndIsHandedBackOnPlayback)
{
    ASSERT_TRUE(demoCaptureBegin("extra.dem", buildFiveByteExtra));
    demoCaptureEnd();
    const std::string file = demoFile("extra.dem");
    // The five bytes lie between the header and the first input record, which moves that record
    // from 516 to 521.
    ASSERT_EQ(516u + 5u + 16u, file.size());
    EXPECT_EQ(5u, get32(file, 12));
    EXPECT_EQ(std::string("\x01\x02\x03\x04\x05"), file.substr(516, 5));

    ASSERT_TRUE(demoReplayBegin("extra.dem", keepExtra, countEnd));
    EXPECT_EQ((Bytes{1, 2, 3, 4, 5}), extraSeen);
    EXPECT_EQ(1, demoPlayback);
}

// A short session recorded, played back and recorded again during the
// playback gives the same file byte for byte, and the playback hands the
// game the recorded ticks and input.
TEST_F(Demo, PlaybackReproducesTheRecordingByteForByte)
{
    for (int i = 0; i < 7; ++i) {
        rngNext(i * 3);
    }
    uint32_t start[5];
    rngStateGet(10, &start[0], &start[1], &start[2], &start[3], &start[4]);

    struct Step {
        int32_t ticks;
        int16_t x, y;
        uint8_t runs;
        std::vector<int> keys;
    };
    const std::vector<Step> script = {
        {16, 10, 20, 1, {}},
        {15, 11, 22, 2, {'A'}},
        {17, 5, 30, 1, {'A', 16}},
        {0, 5, 30, 0, {1}},
        {48, 400, 2, 3, {}},
    };
    ASSERT_TRUE(demoCaptureBegin("first.dem", nullptr));
    for (const Step& step : script) {
        // The order within a step is part of the format: ticks first, then the input. The playback
        // loop below reads in the same order.
        demoCaptureInt(step.ticks);
        kbdStateClearAll();
        for (int key : step.keys) {
            kbdLatchedState[key] = KBD_DOWN | KBD_PRESSED_ONE | KBD_REPEAT_ONE;
        }
        mouseCursorMoveTo(step.x, step.y);
        taskRunsLeft = step.runs;
        // Whole-number division: 15 ticks give 0, 17 give 1 and 48 give 3.
        mainIdleStepTicks = uint32_t(step.ticks) / 16;
        demoCaptureFrame();
    }
    demoCaptureEnd();

    // Disturb everything the playback is to restore.
    kbdStateClearAll();
    // Moves every stream on by one, including stream 10, so the comparison below can only match if
    // playback restores the state from the header.
    for (int i = 0; i < 25; ++i) {
        rngNext(i);
    }
    mouseCursorMoveTo(999, 999);

    ASSERT_TRUE(demoReplayBegin("first.dem", nullptr, countEnd));
    uint32_t restored[5];
    rngStateGet(10, &restored[0], &restored[1], &restored[2], &restored[3], &restored[4]);
    EXPECT_EQ(0, std::memcmp(start, restored, sizeof start));
    // Must start after playback has begun. The header and first input record are then taken from
    // the restored state; with the mouse still at 999, 999 the two files would differ.
    ASSERT_TRUE(demoCaptureBegin("second.dem", nullptr));
    for (const Step& step : script) {
        // No step of the script lasts 1 tick, so a real value passed through by mistake would be
        // noticed.
        const int32_t ticks = demoReplayTiming(1);
        EXPECT_EQ(step.ticks, ticks);
        demoCaptureInt(ticks);
        demoReplayFrame();
        EXPECT_EQ(step.x, mouseCursorX);
        EXPECT_EQ(step.y, mouseCursorY);
        EXPECT_EQ(step.runs, taskRunsLeft);
        demoCaptureFrame();
    }
    demoCaptureEnd();
    EXPECT_EQ(demoFile("first.dem"), demoFile("second.dem"));

    // The data is used up: the real ticks pass through and playback ends once.
    EXPECT_EQ(1, demoPlayback);
    // The end is noticed only when a read finds nothing left, not after the last record. That is
    // why playback still counts as on just before this call.
    EXPECT_EQ(33, demoReplayTiming(33));
    EXPECT_EQ(0, demoPlayback);
    EXPECT_EQ(1, endCalls);
    EXPECT_EQ(33, demoReplayTiming(33));
}

TEST_F(Demo, LeftButtonPressDuringPlaybackCallsTheMouseHook)
{
    Bytes bytes = demoHeader(0);
    inputRecord(bytes, 0, 0, 0, 0, 0, {});
    inputRecord(bytes, 0, 0, 0, 0, 0, {{1, KBD_DOWN}});
    inputRecord(bytes, 0, 0, 0, 0, 0, {{1, KBD_DOWN}});
    ASSERT_TRUE(play(bytes));
    // The log's count serves as the answer for "not found". The record with no keys was already
    // used up when playback began.
    EXPECT_EQ(callLogCount(), callLogFind("mouseLeftDownRecord"));
    demoReplayFrame();
    EXPECT_EQ(0u, callLogFind("mouseLeftDownRecord"));
    demoReplayFrame();
    // The button is still down in this record, so it is no new press. The search starts at entry
    // 1, after the call that was found at 0.
    EXPECT_EQ(callLogCount(), callLogFind("mouseLeftDownRecord", 1));
}

TEST_F(Demo, PlaybackSkipsDrawingWhileItCatchesUp)
{
    struct Case {
        const char* what;
        int32_t recorded;
        int32_t real;
        std::vector<int> drawn; // 1 where the step draws the view
    };
    // 20 / 4 = 5 means one drawn step in five: steps 0, 5 and 10. 40 / 4 = 10 is cut to 6, which
    // leaves steps 0 and 6. A recorded length of 0 has no ratio to work out and draws every step.
    const std::vector<Case> cases = {
        {"five times slower: skip 5", 4, 20, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}},
        {"ten times slower: capped at 6", 4, 40, {1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0}},
        {"same pace decides every step", 4, 4, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
        {"faster than recorded", 8, 4, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
        {"recorded steps of no length", 0, 4, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
    };
    // Steps are skipped only while a game is running; the next test leaves this unset and sees
    // every step drawn.
    mainGameRunning = 1;
    for (const Case& c : cases) {
        Bytes bytes = demoHeader(0);
        inputRecord(bytes, 0, 0, 0, 0, 0, {});
        // Only tick counts follow the first record, because the loop below never asks for input.
        for (size_t i = 0; i < c.drawn.size(); ++i) {
            put32(bytes, uint32_t(c.recorded));
        }
        ASSERT_TRUE(play(bytes)) << c.what;
        std::vector<int> drawn;
        for (size_t i = 0; i < c.drawn.size(); ++i) {
            EXPECT_EQ(c.recorded, demoReplayTiming(c.real)) << c.what;
            // Whether a step is drawn shows in the function pointer: it equals rndSceneRender
            // exactly when the view is drawn.
            drawn.push_back(rndRenderFunction == rndSceneRender ? 1 : 0);
        }
        EXPECT_EQ(c.drawn, drawn) << c.what;
        demoReplayEnd();
        // The capped case stops in the middle of a skip, with drawing off at step 10, so ending
        // playback has to put the scene renderer back.
        EXPECT_TRUE(rndRenderFunction == rndSceneRender) << c.what;
    }
}

TEST_F(Demo, PlaybackOutsideAGameAlwaysDrawsTheView)
{
    Bytes bytes = demoHeader(0);
    inputRecord(bytes, 0, 0, 0, 0, 0, {});
    for (int i = 0; i < 4; ++i) {
        put32(bytes, 1);
    }
    ASSERT_TRUE(play(bytes));
    for (int i = 0; i < 4; ++i) {
        // 50 real ticks against 1 recorded would lead to skipped steps in a running game.
        demoReplayTiming(50);
        EXPECT_TRUE(rndRenderFunction == rndSceneRender);
    }
}

// The scheduler and the keyboard reach the demo through the hooks it
// registered at start-up.
TEST_F(Demo, SchedulerStepsAndEscapeReachTheDemo)
{
    taskSystemOpen(240.0f);
    ASSERT_TRUE(demoCaptureBegin("steps.dem", nullptr));
    taskRunPending(7);
    demoCaptureEnd();
    const std::string recorded = demoFile("steps.dem");
    ASSERT_EQ(DEMO_HEADER_BYTES + DEMO_INPUT_HEAD_BYTES + DEMO_TICK_BYTES, recorded.size());
    EXPECT_EQ(7u, get32(recorded, DEMO_HEADER_BYTES + DEMO_INPUT_HEAD_BYTES));

    Bytes bytes = demoHeader(0);
    inputRecord(bytes, 0, 0, 0, 0, 0, {});
    put32(bytes, 12);
    // Leaves data behind the tick count, so it is Escape and not the end of the data that stops
    // playback.
    inputRecord(bytes, 0, 0, 0, 0, 0, {});
    ASSERT_TRUE(play(bytes));
    const uint64_t before = taskGameTicks;
    taskRunPending(1);
    EXPECT_EQ(12u, taskGameTicks - before) << "the recorded ticks ran, not the real one";
    kbdKeyDown(VK_ESCAPE);
    EXPECT_EQ(0, demoPlayback);
    EXPECT_EQ(1, endCalls);
    EXPECT_EQ(0, kbdLiveState[VK_ESCAPE]) << "the Escape that ended the playback is forgotten";
    taskSystemClose();
}

TEST_F(Demo, CtrlDEStopsRecording)
{
    ASSERT_TRUE(demoCaptureBegin("stop.dem", nullptr));
    // Codes 17, 68 and 69 are Ctrl, D and E. The frame that holds the combination is still
    // written, with 16 + 3 * 2 = 22 bytes, before recording stops.
    kbdLatchedState[17] = kbdLatchedState[68] = kbdLatchedState[69] = KBD_DOWN;
    demoCaptureFrame();
    EXPECT_EQ(0, demoRecording);
    const size_t size = demoFile("stop.dem").size();
    EXPECT_EQ(516u + 16u + 22u, size);
    // With recording off, these calls must leave the file as it is, and demoAppend reports 0.
    demoCaptureInt(5);
    demoCaptureFrame();
    EXPECT_EQ(0, demoAppend("x", 1));
    EXPECT_EQ(size, demoFile("stop.dem").size());
}

TEST_F(Demo, CtrlDISetsThePlaybackStopFlagAndStopsRecording)
{
    Bytes bytes = demoHeader(0);
    inputRecord(bytes, 0, 0, 0, 0, 0, {});
    // Key 73, the I, has only its pressed bit here and not KBD_DOWN, so the combination is not
    // complete until the next record.
    inputRecord(bytes, 0, 0, 0, 0, 0, {{17, KBD_DOWN}, {68, KBD_DOWN}, {73, KBD_PRESSED_ONE}});
    inputRecord(bytes, 0, 0, 0, 0, 0, {{17, KBD_DOWN}, {68, KBD_DOWN}, {73, KBD_DOWN}});
    ASSERT_TRUE(play(bytes));
    ASSERT_TRUE(demoCaptureBegin("rec.dem", nullptr));
    demoReplayFrame();
    EXPECT_EQ(0, demoPlaybackStopped);
    EXPECT_EQ(1, demoRecording);
    demoReplayFrame();
    EXPECT_EQ(1, demoPlaybackStopped);
    EXPECT_EQ(0, demoRecording);
    // The combination sets the flag but does not end playback itself.
    EXPECT_EQ(1, demoPlayback);
}

TEST_F(Demo, DamagedFilesAreRefusedWithoutReadingPastTheirEnd)
{
    const Bytes header = demoHeader(0);
    struct Case {
        const char* what;
        Bytes bytes;
    };
    std::vector<Case> cases = {
        {"empty", {}},
        {"shorter than the header", Bytes(header.begin(), header.end() - 1)},
        {"negative extra size", demoHeader(-1)},
        {"extra block past the end", demoHeader(17)},
    };
    // The header announces 17 extra bytes and 16 follow, so the block is one byte short.
    cases[3].bytes.insert(cases[3].bytes.end(), 16, 0);
    for (const Case& c : cases) {
        // Marks stream 4 with known values. The header would put 0x400 in its first word, so
        // finding 1 afterwards shows that the file was refused before any random state was
        // restored.
        rngStateSet(4, 1, 2, 3, 4, 5);
        EXPECT_FALSE(play(c.bytes)) << c.what;
        EXPECT_EQ(0, demoPlayback) << c.what;
        EXPECT_NE(nullptr, std::strstr(debugLastError(), "Input demo is damaged")) << c.what;
        uint32_t x, y, z, borrow, lcg;
        rngStateGet(4, &x, &y, &z, &borrow, &lcg);
        EXPECT_EQ(1u, x) << c.what;
        EXPECT_EQ(0, endCalls) << c.what;
    }
}

TEST_F(Demo, TruncatedRecordsEndPlaybackCleanly)
{
    Bytes bytes = demoHeader(0);
    inputRecord(bytes, 0, 0, 0, 0, 0, {});
    put32(bytes, 9);
    inputRecord(bytes, 0, 0, 0, 0, 0, {{'A', KBD_DOWN}, {'B', KBD_DOWN}});
    // Drops the state byte of the last key: the record announces two keys but holds only three of
    // their four bytes.
    bytes.pop_back();
    ASSERT_TRUE(play(bytes));
    EXPECT_EQ(9, demoReplayTiming(1));
    // The cut record does not list Z. If it were applied even in part, this key would be cleared.
    kbdLatchedState['Z'] = KBD_DOWN;
    demoReplayFrame();
    EXPECT_EQ(0, demoPlayback);
    EXPECT_EQ(1, endCalls);
    EXPECT_EQ(KBD_DOWN, kbdLatchedState['Z']);

    // A header alone is a demo with nothing to play.
    EXPECT_FALSE(play(demoHeader(0)));
    // Unlike a damaged file, a header without records does reach the end callback, although the
    // start reports false.
    EXPECT_EQ(2, endCalls);
}

TEST_F(Demo, MissingFileIsNotPlayed)
{
    EXPECT_FALSE(demoReplayBegin("none.dem", nullptr, countEnd));
    EXPECT_EQ(0, demoPlayback);
    EXPECT_NE(nullptr, std::strstr(debugLastError(), "\"none.dem\" not found"));
    data.write("empty.dem", "");
    // An empty file exists, so it is reported as damaged and not as missing.
    EXPECT_FALSE(demoReplayBegin("empty.dem", nullptr, countEnd));
    EXPECT_NE(nullptr, std::strstr(debugLastError(), "Input demo is damaged: 0 bytes"));
    EXPECT_EQ(0, endCalls);
}

TEST_F(Demo, UnwritableRecordingStopsWithAnError)
{
    EXPECT_FALSE(demoCaptureBegin("no/such/folder/a.dem", nullptr));
    EXPECT_EQ(0, demoRecording);
    EXPECT_NE(nullptr, std::strstr(debugLastError(), "cannot be written"));
    EXPECT_FALSE(demoCaptureBegin("", nullptr));
    // A name of DEMO_NAME_CAPACITY characters is already too long.
    EXPECT_FALSE(demoCaptureBegin(std::string(DEMO_NAME_CAPACITY, 'n').c_str(), nullptr));

    // A file that stops being writable part way: the recording stops rather
    // than leave a gap that would shift every later record.
    ASSERT_TRUE(demoCaptureBegin("gone.dem", nullptr));
    std::filesystem::remove(data.path() + "/gone.dem");
    // A folder of the same name makes the next attempt to open the file for writing fail.
    std::filesystem::create_directory(data.path() + "/gone.dem");
    demoCaptureInt(4);
    EXPECT_EQ(0, demoRecording);
    EXPECT_NE(nullptr, std::strstr(debugLastError(), "\"gone.dem\" cannot be written"));
}

} // namespace
