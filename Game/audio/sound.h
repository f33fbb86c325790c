// Sound library: the 32 mixing channels, sound handles, sound banks and the
// sound output's start and stop.
//
// Times are given in seconds and turned into mix blocks of 256 frames at
// 22050 Hz (SOUND_BLOCKS_PER_SECOND); every ramp lasts a whole number of
// blocks, at least SOUND_MIN_RAMP.  Volumes are 0..255, pan angles degrees
// (0 centre, negative left), pitch a frequency factor.
//
// Threads: every function here runs on the main thread except those marked
// "mixer thread".  The mixer's output thread works on the same channel
// records; both sides hold the channel lock (soundChannelLock) while they
// read or change a channel or the channel configuration, and the state words
// that the threads poll are atomics.
#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>

#include "audio/dsp.h"

constexpr int SOUND_CHANNELS = 32;
constexpr int SOUND_MIN_CHANNELS = 8;
constexpr double SOUND_BLOCKS_PER_SECOND = 22050.0 / 256.0;
constexpr int SOUND_MIN_RAMP = 20;
constexpr int SOUND_MAX_BANKS = 4;

// Channel status values.
enum : int32_t {
    SOUND_FREE = 0,
    SOUND_RESERVED = 1,  // taken, not yet started
    SOUND_PLAYING = 4,
    SOUND_FADING = 7,    // freed when the volume reaches 0
    SOUND_LEAVE_LOOP = 9, // the next block jumps to the loop end and plays the tail once
    SOUND_RESTART = 10,  // the next block jumps back to the start of the sample
};

// A playing sound: channel + 256 x serial; -1 means no sound.  The serial
// starts at 1 and skips 0 when it wraps, so no handle is ever 0.
using SoundHandle = int32_t;

// One entry of a registered bank, with its offsets resolved against the bank.
struct SoundBankEntry {
    const uint8_t* data = nullptr;      // first coded block
    const uint8_t* end = nullptr;       // first byte after the last block
    const uint8_t* loopStart = nullptr;
    const uint8_t* loopEnd = nullptr;
    uint16_t blockBits = 0;             // bits per coded block (blockBits / 8 bytes, 8..2080)
    int16_t looping = 0;                // nonzero: loops between loop start and loop end
    int32_t sampleRate = 0;             // 22050 or more decodes 128 bins, less 64
};

// A ".bnk" file registered with the library.  The file's bytes stay the
// caller's and must outlive the bank; the entry table is the library's.
// File layout (little-endian):
//   0   4  reserved            4  4  bank id          8  4  entry count n
//   12  56 x n entries:  +12 data offset from the file start; +16 end,
//          +20 loop start, +24 loop end, each relative to the data offset;
//          +28 u16 bits per block; +30 i16 loop flag; +40 i32 sample rate;
//          the other bytes are not read
//   then the coded blocks of every entry
struct SoundBank {
    const uint8_t* bytes = nullptr;
    size_t size = 0;
    uint32_t id = 0;
    uint32_t count = 0;
    SoundBankEntry* entries = nullptr;
};

// The per-channel mixing record.
struct SoundChannel {
    int32_t priority = 50;        // larger is more important; -1 once freed
    int32_t status = SOUND_FREE;
    SoundHandle handle = -1;
    int32_t streamFeed = 0;       // decoded and processed but not added to the output
    const SoundBankEntry* entry = nullptr;
    float volume = 0.0f;          // 0..255
    float volumeStep = 0.0f;      // change per block while ramping
    int16_t volumeTarget = 0;     // -1 while fading out to silence
    int16_t volumeSteps = 0;      // blocks left in the volume ramp
    int16_t pan = 0;              // -179..179
    int16_t panTarget = 0;
    int16_t panStep = 0;
    int16_t panSteps = 0;
    float pitch = 1.0f;
    float pitchTarget = 1.0f;
    float pitchStep = 0.0f;
    int32_t pitchSteps = 0;
    uint16_t blockBits = 0;       // bits per coded block (stream channels; bank sounds take the entry's)
    int32_t bins = 128;           // coefficients decoded per sub-block
    int32_t looping = 0;
    int32_t channels = 1;         // 1 for every bank sound, 2 for stereo stream items
    const uint8_t* ringStart = nullptr; // stream channels: the stream's ring buffer
    const uint8_t* position = nullptr;  // next coded block
    const uint8_t* ringEnd = nullptr;
    uint32_t itemBytesUsed = 0;   // stream channels: coded bytes used of the current item
    float gainLeft = 1.0f;        // per-side gains from volume and pan, -1..1
    float gainRight = 1.0f;
    uint8_t decoderState[2][DSP_SPECTRUM] = {};
    float spectrum[4][DSP_SPECTRUM] = {};
    float eq[DSP_BANDS] = {};
    float shape[DSP_BANDS] = {};  // direction-dependent band gains
    int32_t shapeOn = 0;
};

// ---- state shared with the mixer thread (per program) ------------------------
extern SoundChannel soundChannels[SOUND_CHANNELS];
extern int32_t soundChannelCount;     // 8..32, default 16 (under the channel lock)
extern int32_t soundAutoChannels;     // the mixer may drop the count to 8 while the game stalls
extern std::atomic<int32_t> soundStarted;
extern std::atomic<int32_t> soundActiveChannels; // channels whose status is not 0
extern std::atomic<int32_t> soundInactive;
extern std::atomic<int32_t> soundPaused;
extern int32_t soundBankCount;
// The "/reverseStereo" option: left and right swapped in the output.
extern std::atomic<int32_t> soundReverseStereo;
// Held while a channel record or the channel configuration is read or changed.
extern std::mutex soundChannelLock;

// ---- configuration and queries --------------------------------------------
void soundchannellimits(int32_t* minimum, int32_t* maximum);
void soundchannelconfigget(int32_t* count, int32_t* automatic);
void soundchannelconfigset(int32_t count, int32_t automatic);
float soundchannelload();
// The application became active (0) or inactive (1).
void soundinactiveset(int32_t flag);
// Per drawn frame (from the speech frame tick): hands the render frame
// counter and the game-running flag to the mixer's automatic quality check,
// which runs on the output thread and so never reads them itself.
void soundframeupdate(int32_t frameCounter, int32_t gameRunning);

// ---- start-up, output and shut-down ----------------------------------------
// Opens the output and starts the mixer thread; 0, or -1 when no output could
// be opened (sound is then off and every channel operation fails).
int soundsysstart();
// Releases the output device while keeping every record, and opens it again.
void soundoutputclose();
int soundoutputreopen();
// Pauses (nonzero) or resumes (zero) the output.
void soundmixerpause(int32_t flag);
void soundsysstop();

// ---- banks and channels -----------------------------------------------------
// Registers a ".bnk" image of size bytes into bank and returns its id; a
// layout that does not fit its size, or a fifth bank, is refused with a
// message: -1, bank left empty.
int64_t soundbankregister(SoundBank* bank, const void* bytes, size_t size);
// Frees the bank's entry table (the bytes stay the caller's).
void soundbankrelease(SoundBank* bank);
// Entry index of the bank, or null when not started or out of range.
const SoundBankEntry* soundbanksample(const SoundBank* bank, int32_t index);
// Plays entry index of bank (index -2: entry is the entry itself); eq null is
// flat, pitch -1 is 1.0, volume 1..255 or -1 for 255.  The handle or -1.
SoundHandle soundbankplay(const SoundBank* bank, int32_t index, const SoundBankEntry* entry, const float* eq,
                          float pitch, int16_t pan, int32_t priority, int32_t volume, int32_t fromLoopStart,
                          int32_t fadeInLoop, int32_t streamFeed);
int soundchannelstop(SoundHandle handle, float fadeTime);
// A playing looping sound restarts from the start of its sample at the next block.
int soundchannelloopend(SoundHandle handle);
int soundchannelvolume(SoundHandle handle, int16_t volume, float time);
int soundchannelpan(SoundHandle handle, int16_t pan, float time);
int soundchannelpitch(SoundHandle handle, float factor);
int soundchanneleqset(SoundHandle handle, const float* eq);
// Band shape from a 181-entry direction table (direction 0..180).
int soundchannelshape(SoundHandle handle, const float* directionTable, int32_t direction, int32_t end,
                      int32_t start, float depth, float scale);
// 1 when the handle is negative or stale or its sound is not playing any more.
int soundhandleidle(SoundHandle handle);
// Stops every sound (and, once streams exist, every stream) with a fade.
void soundchannelsstopall(float fadeTime, int32_t withStreams);

// ---- channel internals --------------------------------------------------------
SoundHandle soundhandlemake(int32_t channel);
int32_t soundhandlechannel(SoundHandle handle);
// The rest need the channel lock held by the caller (mixer thread or main).
void soundchannelclear(int32_t channel);
// soundchannelstop of the sound on a channel.
int soundchannelstoplocked(int32_t channel, float fadeTime);
void soundchannelfree(int32_t channel);
void soundchannelpanvolumes(int32_t channel);
// The per-side gains of a channel record from its volume and pan.
void soundchannelgains(SoundChannel* channel);
// Fades out channels of priority below 25 while more channels are busy than configured.
void soundvoicesteal();
