// Sound streams: speech and music too long to keep in memory, streamed from
// their data files into stream channels of the mixer.
//
// A stream is a queue of up to ten items that play one after another without
// a gap on one stream channel (a SoundChannel kept apart from the library's
// 32).  A reader thread keeps each stream's ring buffer of 8192 bytes filled,
// half by half; the mixer's output thread decodes the ring block by block,
// applies the item's equaliser, voice effect and echo and adds it to the
// output (soundstreammix).  When the reader reaches an item, the subtitle
// text stored with it goes to the subtitle queue.
//
// Stream file layout (little-endian): a 4-byte tag ("DATA": the new layout,
// anything else the old one) and a u32 generation id; then items at offsets
// that the speech and music tables give, each made of chunks of a 4-byte tag,
// a u32 payload length and the payload: "DATA" the item's coded blocks (a
// whole number of blocks; stereo items hold the left and the right coded
// half of every block in turn), "INFO" its subtitle text (no terminator).
// The old layout puts INFO before DATA, the new one DATA before INFO; INFO is
// optional in both.  Every length is checked against the file before use.
//
// Threads: the main thread assigns streams, queues items and starts fades;
// the reader thread fills halves and moves through the queue; the mixer
// thread plays halves and ends items and streams.  Each holds the stream lock
// (soundStreamLock) while it reads or changes a stream, the mixer taking it
// before the sound library's channel lock; the reader reads its files while
// holding it (a half is at most 4096 bytes).  The reader has the stream files
// to itself: they are opened outside the file module's table.
#pragma once
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <mutex>

#include "audio/dsp.h"
#include "audio/sound.h"

constexpr int SOUND_STREAMS_MAX = 7;
constexpr int SOUND_STREAM_ITEMS = 10;
constexpr uint32_t SOUND_STREAM_RING = 8192;        // ring bytes in use
constexpr uint32_t SOUND_STREAM_RING_BYTES = 8196;  // ring bytes a caller gives each stream
constexpr uint32_t SOUND_STREAM_WORK_BYTES = 37724; // work bytes per stream (its echo lines)
constexpr uint32_t SOUND_STREAM_ECHO_LINE = 4608;   // floats of one echo line
constexpr uint32_t SOUND_STREAM_INFO_MAX = 2048;    // most INFO bytes read

// Item flags.
enum : uint32_t {
    SOUND_STREAM_REPEAT = 0x1, // plays again and again until the stream is stopped
    SOUND_STREAM_FILE = 0x4,   // an item of a stream file
    SOUND_STREAM_BANK = 0x10,  // a bank entry
};

// Stream states and reader states.
enum : int32_t {
    SOUND_STREAM_UNASSIGNED = 0,
    SOUND_STREAM_IDLE = 1,
    SOUND_STREAM_STARTING = 2,
    SOUND_STREAM_STREAMING = 3,
};
enum : int32_t {
    STREAM_READER_ENDED = 0,
    STREAM_READER_STOPPED = 1,
    STREAM_READER_RUNNING = 4,
    STREAM_READER_STOPPING = 7,
    STREAM_READER_HELD = 11, // while the application is inactive
};

// An open stream file: the reader's own stdio stream and the file's size.
struct SoundStreamFile {
    FILE* stream = nullptr;
    uint64_t size = 0;
};

// An echo record: bit 0 of flags a level echo, bit 1 an echo shaped by the
// band gains; the delay in milliseconds.
struct SoundStreamEcho {
    uint32_t flags = 0;
    float level = 0.0f;
    uint32_t durationMs = 0;
    float bands[DSP_BANDS] = {};
};

// An equaliser record: on while flags is nonzero.
struct SoundStreamEq {
    int32_t flags = 0;
    float bands[DSP_BANDS] = {};
};

// What soundstreamenqueue queues.
struct SoundStreamItemSpec {
    uint32_t flags = 0;                 // SOUND_STREAM_FILE or SOUND_STREAM_BANK, maybe SOUND_STREAM_REPEAT
    SoundStreamFile* file = nullptr;    // file items: the stream file and the item's offset
    uint32_t offset = 0;
    const SoundBank* bank = nullptr;    // bank items: the bank and the entry
    int32_t entryIndex = 0;
    int16_t volume = 255;               // 0..255
    int16_t pan = 0;
    int16_t channels = 1;               // 1 mono, 2 stereo
    int16_t blockBits = 0;              // file items (bank items take the entry's)
    VoiceEffect* effect = nullptr;      // voice treatment, or none
    const SoundStreamEq* eq = nullptr;
    const SoundStreamEcho* delay = nullptr;
    const SoundBankEntry* feedEntry = nullptr; // file items: a bank entry played alongside, its spectra added
    int16_t feedVolume = 0;
    float fadeIn = 0.0f;                // file items: seconds of the rise from silence
    int32_t subtitleActor = -1;         // 0: from the speech event word; negative: no subtitle
    uint32_t subtitleFlags = 0;         // the speech event word
};

// The stream lock (see above) and the reader thread's state words.
extern std::mutex soundStreamLock;
extern std::atomic<int32_t> streamReaderState;
// The mixer block at which a stopping reader clears its buffers.
extern std::atomic<int32_t> streamStopBlock;
// Set by whichever stream file was opened with the tag "DATA".
extern std::atomic<int32_t> streamNewLayout;
extern int32_t soundStreamCount;
// Tests drive the reader by hand: while set, soundstreamlayout starts no
// thread and soundstreamreaderpass runs one pass of it.
extern bool soundStreamReaderManual;

// For n below 8: n streams, each needing a ring of *ringBytes and a share of
// the work area of *workBytes in all; otherwise 0 and 0, nothing changed.
void soundstreamcountset(int32_t n, uint32_t* ringBytes, uint32_t* workBytes);
// Clears the work area and every stream, and starts the reader.  0, or -1
// when the work area is smaller than soundstreamcountset asked.
int32_t soundstreamlayout(void* work, uint32_t workBytes);
// Opens a stream file (from the data path, else the CD path; missing from
// both ends the program), reads its tag and returns its generation id; -1
// when the file is shorter than its head.  The file is the reader's.
int64_t soundstreamsourceopen(const char* name, SoundStreamFile* file);
void soundstreamsourceclose(SoundStreamFile* file);
// Takes an unassigned stream for a ring (ringBytes, at least 8192) of items
// of blockBits bits per block; its handle, or -1.
SoundHandle soundstreamslotassign(uint8_t* ring, uint32_t ringBytes, int32_t blockBits);
// Forgets every stream and its rings and work area (the count goes back to
// 0), once the reader has ended: the owner frees them after this, and a later
// start lays out the streams afresh.
void soundstreamslotsforget();
// Queues an item; unless hold, an idle stream starts.  -1 while the reader
// stops, for a handle that is not a stream's, or when the item ring is full;
// 0 otherwise, also when nothing was queued (nine items wait already, no
// item kind, no such bank entry, a block size or channel count that cannot
// be, or a bank entry that is not a whole number of blocks).
int32_t soundstreamenqueue(SoundHandle handle, const SoundStreamItemSpec& item, int32_t hold);
// Ramps the stream's volume over the time; volume -1 fades it out and stops
// it, dropping the queue.  0, or -1 when the library or the reader does not
// run or the handle is not a stream's.
int32_t soundstreamlevelramp(SoundHandle handle, int32_t volume, float time);
// Fades out every stream over the time.
void soundstreamfadeall(float time);
// True when the library or reader does not run or the stream plays nothing.
bool soundstreamidle(SoundHandle handle);
bool soundstreambusy(SoundHandle handle);
// True while the stream's volume ramps.
bool soundstreamramping(SoundHandle handle);
// The stream's volume, -1 when the library or reader does not run or the
// handle is not a stream's.
int32_t soundstreamvolumeget(SoundHandle handle);

// One pass of the reader over every stream (the reader thread's loop body).
void soundstreamreaderpass();
// Waits for the reader thread to end (it ends once the library stops); a
// reader driven by hand ends at once.
void soundstreamreaderjoin();
// Mixer thread, under both locks: the stream block step of every stream,
// adding into the four accumulators (left 1, left 2, right 1, right 2).
void soundstreammix(float (*accumulators)[DSP_SPECTRUM]);
// Main thread, once a frame (from the world's sound update): writes the
// reader's reports (a chunk that is not "DATA", a short read, a chunk longer
// than its file) to the debug output.
void soundstreamreportsflush();
