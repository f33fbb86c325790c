// Input demos: a recording of everything the player fed into the game, so
// that a game can be replayed exactly.
//
// ".dem" file, little-endian:
//   0    6 bytes  "BaNng" and a terminating zero
//   6    u16      version, 7
//   8    u32      bit pattern of taskGameTime when recording began
//   12   i32      size of the extra block, 0 when none
//   16   25 x 5 u32  the five state words of random streams 0-24
//   516  extra block (size above), then records to the end of the file.
// Records follow one another without tags, in the order of the calls:
//   tick record (one per scheduler step): i32 ticks;
//   input record (one per region-processor pass), 16 + 2n bytes:
//     0 u32 taskGameTime bits, 4 i16 mouse x, 6 i16 mouse y,
//     8 u32 mainIdleStepTicks, 12 u8 low byte of mouseDemoWord,
//     13 u8 taskRunsLeft, 14 u8 unused (0), 15 u8 n,
//     16 n x {u8 key code, u8 latched state} for each non-zero latched
//     key in ascending key code.
//
// Recording opens, appends and closes the file for every record, so a
// recording is complete up to its last record whatever ends the program.
// Playback loads the whole file once and reads from memory. Main thread only.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr char DEMO_MAGIC[6] = {'B', 'a', 'N', 'n', 'g', '\0'};
constexpr uint16_t DEMO_VERSION = 7;
constexpr int DEMO_RANDOM_STREAMS = 25;
constexpr size_t DEMO_HEADER_BYTES = 516;
constexpr size_t DEMO_INPUT_HEAD_BYTES = 16;
constexpr size_t DEMO_TICK_BYTES = 4;
constexpr int DEMO_KEYS_MAX = 255; // n is one byte
constexpr size_t DEMO_NAME_CAPACITY = 256;
// Most scheduler steps run without drawing the view after one timing decision.
constexpr uint32_t DEMO_SKIP_MAX = 6;

static_assert(6 + 2 + 4 + 4 + DEMO_RANDOM_STREAMS * 5 * 4 == DEMO_HEADER_BYTES);

// Nonzero while an input demo is being recorded.
extern int32_t demoRecording;
// Nonzero while an input demo is being played back.
extern int32_t demoPlayback;
// Set when the user stopped the playback with Ctrl+D+I; cleared when a
// playback begins.
extern int32_t demoPlaybackStopped;

// Requests read at start-up: record into, or play back, the demo named by
// demoRequestName (the start-up code appends the resolution suffix).
extern int32_t demoRecordRequested;
extern int32_t demoReplayRequested;
extern char demoRequestName[DEMO_NAME_CAPACITY];
// The requests back to none, before the command line: at program start
// (mainProgramStart); tests run it between cases.
void demoRequestsReset();

// Supplies the extra block of a new recording: a heap block (released by the
// recorder) and its size, or size 0.
using DemoExtraBuildFn = void (*)(uint8_t** block, int32_t* size);
// Receives the extra block of a demo being played back.
using DemoExtraApplyFn = void (*)(const uint8_t* block, int32_t size);
// Called once when a playback ends.
using DemoEndFn = void (*)();

// Registers the demo's hooks with the scheduler (tick records) and the
// keyboard (the latched state, Escape ending a playback); once, at start-up,
// before a demo begins.
void demoHooksRegister();

// Begins recording into the file of a name (any old file of that name is
// deleted): header, extra block, then a first input record. False, with a
// non-fatal error, when the name is empty or too long or the header cannot be
// written.
bool demoCaptureBegin(const char* name, DemoExtraBuildFn extra);
// Appends one input record; Ctrl+D+E (latched) then stops the recording.
void demoCaptureFrame();
// Appends one tick record.
void demoCaptureInt(int32_t ticks);
// Stops recording.
void demoCaptureEnd();
// Appends bytes to the recording: 0 when no recording is active, else the
// result of closing the file (0 on success). A record that cannot be
// written stops the recording with a non-fatal error, since every later record
// would be read out of place.
int demoAppend(const void* bytes, size_t count);

// Loads a demo file and begins playing it back: restores the random
// streams, hands the extra block to extra, applies the first input record.
// False, with a non-fatal error and nothing changed, when the file is missing,
// shorter than the header or its extra block runs past its end.
bool demoReplayBegin(const char* name, DemoExtraApplyFn extra, DemoEndFn end);
// The same over a demo already in memory; takes the heap block in any case.
bool demoReplayBlockBegin(uint8_t* block, int32_t size, DemoExtraApplyFn extra, DemoEndFn end);
// Applies the next input record; the end of the data ends the playback.
void demoReplayFrame();
// The tick count the scheduler step is to use in place of the real one.
int32_t demoReplayTiming(int32_t realTicks);
// Ends playback and calls the end callback.
void demoReplayEnd();
// Copies the next count bytes of the playback and moves past them: 1, or 0
// (nothing read) when fewer than count bytes are left.
int demoReadBytes(void* buffer, size_t count);
