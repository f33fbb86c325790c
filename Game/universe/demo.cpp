// Input demos: recording and playback of everything the player fed into the
// game. The file layout is described in demo.h.
#include "universe/demo.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "core/debug.h"
#include "core/file.h"
#include "core/kbd.h"
#include "core/main.h"
#include "core/maingame.h"
#include "core/mem.h"
#include "core/rng.h"
#include "core/task.h"
#include "render/rnd.h"
#include "ui/mouse.h"

// Set to 1 once the header, extra block and first input record are written. The file name in
// capture, not this flag, decides whether demoAppend writes.
int32_t demoRecording = 0;
int32_t demoPlayback = 0;
int32_t demoPlaybackStopped = 0;
// Per program: set by demoRequestsReset, then by the command line.
int32_t demoRecordRequested;
int32_t demoReplayRequested;
char demoRequestName[DEMO_NAME_CAPACITY];

void demoRequestsReset()
{
    demoRecordRequested = 0;
    demoReplayRequested = 0;
    std::fill(std::begin(demoRequestName), std::end(demoRequestName), '\0');
}

constexpr int KEY_CTRL = 17;
constexpr int KEY_D = 68;
constexpr int KEY_E = 69;
constexpr int KEY_I = 73;
constexpr int KEY_MOUSE_LEFT = 1;

// The recording; cleared when it stops.
static struct {
    char fileName[DEMO_NAME_CAPACITY]; // a recording is active while not empty
    uint32_t passes;
} capture;

// The playback; cleared when it ends.
static struct {
    uint8_t* block;    // the whole file, a heap block
    size_t size;
    size_t readAt;     // offset of the next unread byte
    DemoEndFn end;
    uint32_t skipCount;   // steps still to run before the next timing decision
    uint32_t realSum;     // real ticks not yet matched by recorded ones
    uint32_t recordedSum; // recorded ticks since the last decision
    uint32_t passes;
} replay;

// Values go out low byte first whatever the byte order of the machine, so demoGet16 can read them
// back anywhere: 0x1234 is stored as 34 12.
static void demoPut16(uint8_t* p, uint16_t value)
{
    p[0] = uint8_t(value);
    p[1] = uint8_t(value >> 8);
}

static void demoPut32(uint8_t* p, uint32_t value)
{
    for (int i = 0; i < 4; ++i) {
        p[i] = uint8_t(value >> (8 * i));
    }
}

static uint16_t demoGet16(const uint8_t* p)
{
    return uint16_t(p[0] | (p[1] << 8));
}

static uint32_t demoGet32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// Copies the bit pattern instead of converting the value, so the time is stored exactly.
static uint32_t demoFloatBits(float value)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// ANDing the three state bytes leaves KBD_DOWN set only when all three keys have it.
static bool demoKeysDown(int a, int b, int c)
{
    return (kbdLatchedState[a] & kbdLatchedState[b] & kbdLatchedState[c] & KBD_DOWN) != 0;
}

static void demoViewRenderEmpty(Camera*)
{
}

// Opens and closes the file on each call, so everything up to the last record is on disk between
// calls. Returns 0 without writing when no recording is active, so callers need no check of their
// own; -1 means the write failed and the recording has been stopped.
int demoAppend(const void* bytes, size_t count)
{
    if (capture.fileName[0] == '\0') {
        return 0;
    }
    const FileHandle handle = fileOpen(capture.fileName, FILE_APPEND | FILE_QUIET);
    FILE* stream = handle != 0 ? fileHandleStream(handle) : nullptr;
    const bool written = stream != nullptr && std::fwrite(bytes, 1, count, stream) == count;
    const int closed = stream != nullptr ? std::fflush(stream) : -1;
    if (handle != 0) {
        fileHandleClose(handle);
    }
    if (!written || closed != 0) {
        // The message comes before demoCaptureEnd, which empties the file name it prints.
        debugNonFatalPrintf(__FILE__, __LINE__, "Input demo \"%s\" cannot be written; recording stopped",
                            capture.fileName);
        demoCaptureEnd();
        return -1;
    }
    return 0;
}

bool demoCaptureBegin(const char* name, DemoExtraBuildFn extra)
{
    // A name must be shorter than the capacity to leave room for its terminator; the strcpy below
    // relies on this.
    if (name == nullptr || name[0] == '\0' || std::strlen(name) >= DEMO_NAME_CAPACITY) {
        debugNonFatalPrint(__FILE__, __LINE__, "Input demo name is empty or too long; not recording");
        return false;
    }
    uint8_t header[DEMO_HEADER_BYTES] = {};
    std::memcpy(header, DEMO_MAGIC, sizeof DEMO_MAGIC);
    demoPut16(header + 6, DEMO_VERSION);
    demoPut32(header + 8, demoFloatBits(taskGameTime));
    // Each stream takes five words of four bytes from offset 16 on: word 2 of stream 1 lands at 16
    // + (5 + 2) * 4 = 44. demoReplayBlockBegin reads the same layout.
    for (int stream = 0; stream < DEMO_RANDOM_STREAMS; ++stream) {
        uint32_t words[5];
        rngStateGet(stream, &words[0], &words[1], &words[2], &words[3], &words[4]);
        for (int w = 0; w < 5; ++w) {
            demoPut32(header + 16 + (stream * 5 + w) * 4, words[w]);
        }
    }
    uint8_t* block = nullptr;
    int32_t blockSize = 0;
    if (extra != nullptr) {
        extra(&block, &blockSize);
    }
    if (block == nullptr || blockSize < 0) {
        blockSize = 0;
    }
    demoPut32(header + 12, uint32_t(blockSize));

    // The name must be in place before the first demoAppend, which otherwise does nothing and
    // reports success. An old file has to go first because demoAppend only adds to the end.
    std::strcpy(capture.fileName, name);
    fileRemove(name);
    bool ok = demoAppend(header, sizeof header) == 0;
    if (ok && blockSize > 0) {
        ok = demoAppend(block, size_t(blockSize)) == 0;
    }
    // The block that the extra callback handed over is released here whether or not the writes
    // succeeded.
    if (block != nullptr) {
        memRelease(block);
    }
    if (!ok) {
        return false;
    }
    capture.passes = 0;
    // The first input record follows the extra block directly, matching the demoReplayFrame call
    // that starts playback. It returns no result, so an emptied file name is the sign that the
    // recording ended during it.
    demoCaptureFrame();
    if (capture.fileName[0] == '\0') {
        return false;
    }
    demoRecording = 1;
    return true;
}

void demoCaptureFrame()
{
    uint8_t record[DEMO_INPUT_HEAD_BYTES + 2 * DEMO_KEYS_MAX] = {};
    demoPut32(record + 0, demoFloatBits(taskGameTime));
    // Negative positions survive the trip through 16 bits: -3 is stored as 0xFFFD and cast back to
    // -3 by demoReplayFrame.
    demoPut16(record + 4, uint16_t(int16_t(mouseCursorX)));
    demoPut16(record + 6, uint16_t(int16_t(mouseCursorY)));
    demoPut32(record + 8, mainIdleStepTicks);
    record[12] = uint8_t(mouseDemoWord);
    record[13] = uint8_t(taskRunsLeft);
    int keys = 0;
    // Only keys with a nonzero state are stored, as pairs of code and state in rising code order;
    // once DEMO_KEYS_MAX pairs are filled, higher codes are dropped.
    for (int code = 0; code < 256 && keys < DEMO_KEYS_MAX; ++code) {
        if (kbdLatchedState[code] != 0) {
            record[DEMO_INPUT_HEAD_BYTES + 2 * keys] = uint8_t(code);
            record[DEMO_INPUT_HEAD_BYTES + 2 * keys + 1] = kbdLatchedState[code];
            ++keys;
        }
    }
    record[15] = uint8_t(keys);
    demoAppend(record, DEMO_INPUT_HEAD_BYTES + 2 * size_t(keys));
    // Tested after the append, so the stop keys themselves are part of the last record.
    if (demoKeysDown(KEY_CTRL, KEY_D, KEY_E)) {
        demoCaptureEnd();
    }
    ++capture.passes;
}

// Tick and input records carry no tag to tell them apart, so playback must ask for them in the
// order in which they were recorded.
void demoCaptureInt(int32_t ticks)
{
    uint8_t record[DEMO_TICK_BYTES];
    demoPut32(record, uint32_t(ticks));
    demoAppend(record, sizeof record);
}

void demoCaptureEnd()
{
    capture.fileName[0] = '\0';
    demoRecording = 0;
}

// Copies all count bytes or none. readAt never passes size, so the subtraction cannot wrap,
// whereas adding count to readAt could.
int demoReadBytes(void* buffer, size_t count)
{
    if (replay.block == nullptr || count > replay.size - replay.readAt) {
        return 0;
    }
    std::memcpy(buffer, replay.block + replay.readAt, count);
    replay.readAt += count;
    return 1;
}

// Takes ownership of block, also when it refuses it. A refused block returns false without calling
// end; if the first input record cannot be read, end is called and the result is false as well.
bool demoReplayBlockBegin(uint8_t* block, int32_t size, DemoExtraApplyFn extra, DemoEndFn end)
{
    const size_t total = block != nullptr && size > 0 ? size_t(size) : 0;
    const int32_t extraSize = total >= DEMO_HEADER_BYTES ? int32_t(demoGet32(block + 12)) : 0;
    if (total < DEMO_HEADER_BYTES || extraSize < 0 || size_t(extraSize) > total - DEMO_HEADER_BYTES) {
        debugNonFatalPrintf(__FILE__, __LINE__,
                            "Input demo is damaged: %zu bytes with an extra block of %d; not played", total,
                            int(extraSize));
        if (block != nullptr) {
            memRelease(block);
        }
        return false;
    }
    // A playback still running is replaced, and its end callback is dropped without being called.
    if (replay.block != nullptr) {
        memRelease(replay.block);
    }
    demoPlaybackStopped = 0;
    replay = {};
    replay.block = block;
    replay.size = total;
    replay.readAt = DEMO_HEADER_BYTES;
    for (int stream = 0; stream < DEMO_RANDOM_STREAMS; ++stream) {
        const uint8_t* w = block + 16 + stream * 5 * 4;
        rngStateSet(stream, demoGet32(w), demoGet32(w + 4), demoGet32(w + 8), demoGet32(w + 12),
                    demoGet32(w + 16));
    }
    // The callback gets a pointer into the file block, valid only until the playback ends.
    if (extra != nullptr && extraSize > 0) {
        extra(block + replay.readAt, extraSize);
    }
    replay.readAt += size_t(extraSize);
    replay.end = end;
    // Set before the first frame is read, because a failed read clears it again through
    // demoReplayEnd.
    demoPlayback = 1;
    demoReplayFrame();
    return demoPlayback != 0;
}

bool demoReplayBegin(const char* name, DemoExtraApplyFn extra, DemoEndFn end)
{
    if (name == nullptr || fileCheckExists(name, 0) == 0) {
        debugNonFatalPrintf(__FILE__, __LINE__, "Input demo \"%s\" not found; not played",
                           name != nullptr ? name : "");
        return false;
    }
    void* block = nullptr;
    const int32_t size = fileLoadAlloc(name, &block, FILE_FROM_TOP);
    return demoReplayBlockBegin(static_cast<uint8_t*>(block), size, extra, end);
}

void demoReplayFrame()
{
    // Must be read before the key states are overwritten; the comparison further down needs the
    // old state to spot a fresh press.
    const bool leftWasDown = (kbdLatchedState[KEY_MOUSE_LEFT] & KBD_DOWN) != 0;
    uint8_t head[DEMO_INPUT_HEAD_BYTES];
    uint8_t keys[2 * DEMO_KEYS_MAX];
    if (!demoReadBytes(head, sizeof head) || !demoReadBytes(keys, 2 * size_t(head[15]))) {
        demoReplayEnd();
        return;
    }
    // Keys missing from a record were up when it was made, so everything is cleared first.
    std::memset(kbdLatchedState, 0, sizeof kbdLatchedState);
    for (int i = 0; i < head[15]; ++i) {
        kbdLatchedState[keys[2 * i]] = keys[2 * i + 1];
    }
    mouseCursorMoveTo(int16_t(demoGet16(head + 4)), int16_t(demoGet16(head + 6)));
    mouseDemoWord = head[12];
    taskRunsLeft = head[13];
    mainIdleStepTicks = demoGet32(head + 8);
    if (!leftWasDown && (kbdLatchedState[KEY_MOUSE_LEFT] & KBD_DOWN) != 0) {
        mouseLeftDownRecord();
    }
    if (demoKeysDown(KEY_CTRL, KEY_D, KEY_I)) {
        demoPlaybackStopped = 1;
        demoCaptureEnd();
    }
    ++replay.passes;
}

// Returns the recorded length of the step, so the game advances as it did then, while the real
// ticks only decide how many steps are drawn. With no playback, or when the file runs out, the
// real ticks pass through.
int32_t demoReplayTiming(int32_t realTicks)
{
    if (replay.block == nullptr) {
        return realTicks;
    }
    uint8_t bytes[DEMO_TICK_BYTES];
    if (!demoReadBytes(bytes, sizeof bytes)) {
        demoReplayEnd();
        return realTicks;
    }
    const int32_t recorded = int32_t(demoGet32(bytes));
    replay.recordedSum += uint32_t(recorded);
    replay.realSum += uint32_t(realTicks);
    if (replay.skipCount == 0) {
        rndRenderFunction = rndSceneRender;
        // A decision over recorded steps of no length has nothing to divide
        // by; it draws the next step as when playback keeps pace.
        if (replay.recordedSum != 0 && replay.recordedSum < replay.realSum) {
            // With 10 recorded and 25 real ticks, skipCount becomes 2 and 5 real ticks carry over:
            // this step is drawn, the next is not, and the one after decides again over both
            // steps' recorded ticks. Lag beyond DEMO_SKIP_MAX is dropped by the remainder, not
            // caught up later.
            replay.skipCount = replay.realSum / replay.recordedSum;
            if (replay.skipCount > DEMO_SKIP_MAX) {
                replay.skipCount = DEMO_SKIP_MAX;
            }
            replay.realSum %= replay.recordedSum;
        } else {
            replay.skipCount = 1;
            replay.realSum = 0;
        }
        replay.recordedSum = 0;
    } else if (mainGameRunning) {
        rndRenderFunction = demoViewRenderEmpty;
    }
    --replay.skipCount;
    return recorded;
}

// The scheduler's step: its ticks are recorded, or replaced by the recorded ones.
static int32_t demoSchedulerTicks(int32_t ticks)
{
    if (demoRecording) {
        demoCaptureInt(ticks);
    } else if (demoPlayback) {
        ticks = demoReplayTiming(ticks);
    }
    return ticks;
}

static int demoKeyboardState()
{
    return demoPlayback ? KBD_DEMO_PLAYBACK : demoRecording ? KBD_DEMO_RECORDING : KBD_DEMO_NONE;
}

void demoHooksRegister()
{
    taskTicksHookSet(demoSchedulerTicks);
    kbdDemoHooksSet({demoKeyboardState, demoReplayEnd});
}

void demoReplayEnd()
{
    // Playback may end on a step that was not to be drawn, so the scene renderer is put back.
    rndRenderFunction = rndSceneRender;
    if (replay.block != nullptr) {
        memRelease(replay.block);
    }
    // Copied out because the next line clears it. The callback runs last, so a playback it starts
    // is not wiped here.
    const DemoEndFn end = replay.end;
    replay = {};
    demoPlayback = 0;
    if (end != nullptr) {
        end();
    }
}
