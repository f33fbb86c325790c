// Mixer and sound output: turns the playing channels into 16-bit stereo PCM
// at 22050 Hz, one block of 256 frames (1024 bytes) at a time, on an output
// thread of its own that keeps the sound device's queue at most
// MIXER_AHEAD_BYTES ahead of what it plays.
//
// Sounds stay spectra until the very end: each channel's coded block is
// unpacked, volume, pan, pitch and the equalisers act on the spectra, all
// channels are summed into four accumulators (two sub-blocks per side), and
// only the two sides are synthesised into samples.
//
// The output thread's state (mixerState): 0 not running, 1 stopped, 4
// running, 7 stopping (it stops once mixerBlockCount reaches mixerStopBlock).
// The main thread polls it; the quality settings and the master equaliser are
// kept under the sound library's channel lock, which the output thread holds
// (after the stream lock) while it mixes.
#pragma once
#include <atomic>
#include <cstdint>

#include "audio/dsp.h"

constexpr int MIXER_BLOCK_FRAMES = 256;
constexpr int MIXER_BLOCK_SAMPLES = 2 * MIXER_BLOCK_FRAMES;   // 16-bit samples of one block
constexpr int MIXER_BLOCK_BYTES = 2 * MIXER_BLOCK_SAMPLES;
constexpr uint32_t MIXER_AHEAD_BYTES = 16384;                 // 16 blocks queued at most
constexpr int MIXER_CHECK_BLOCKS = 22;                        // blocks between quality checks
constexpr int MIXER_GOOD_CHECKS = 16;                         // checks without a stall that restore quality

enum : int32_t {
    MIXER_NONE = 0,
    MIXER_STOPPED = 1,
    MIXER_RUNNING = 4,
    MIXER_STOPPING = 7,
};

extern std::atomic<int32_t> mixerState;
extern std::atomic<int32_t> mixerStopBlock;
extern std::atomic<int32_t> mixerBlockCount;   // blocks mixed since start-up
// Quality (under the channel lock): 2 high (128 bins), 4 low (64 bins).
extern int32_t mixerQuality;
extern int32_t mixerBins;
extern int32_t mixerAutoQuality;

// Type 2: fixed low quality; 1: high with automatic lowering; other: fixed high.
void mixerqualityset(int32_t type);
// 2 fixed low, 1 automatic, 0 fixed high.
int32_t mixerqualityget();
// Restarts the automatic check: the next 16 good checks restore full quality.
void mixerautoqualityreset();
// The latest drawn-frame counter and game-running flag, for the automatic check.
void mixerframeset(int32_t frameCounter, int32_t gameRunning);
// The master equaliser: nine band gains applied to the whole output (the
// options equaliser, 1.0 each until set).
void mixermastereqset(const float* bands);

// Opens the output and starts the output thread; 0 or -1 (no thread started).
int mixerstart();
// Closes the output device; once the thread has ended, also waits for it.
void mixerstop();
// Opens and starts the output device; 0 or -1.
int mixeroutputopen();
// Mixes one block into firstCount samples at first and the rest at second
// (firstCount + secondCount = MIXER_BLOCK_SAMPLES): the streams, then the
// channels, then the master equaliser.  Always 0.
int mixerblockmix(int16_t* first, int firstCount, int16_t* second, int secondCount);
struct SoundChannel;
// A block's step of a channel's volume ramp (at its end the volume is the
// target, and the target -1), then the volume kept within 0..255.
void mixervolumestep(SoundChannel* channel);
// Decodes one coded block of blockBits bits at source (available bytes
// readable) into two sub-block spectra, at most bins (and mixerBins) bins,
// applying the effect's coded-data noise when an effect is given.  Returns
// the bytes consumed, blockBits / 8.
uint32_t mixerblockdecode(const uint8_t* source, uint32_t available, float* spectrum1, float* spectrum2,
                          uint8_t* state, int bins, uint32_t blockBits, VoiceEffect* effect);
