/*
 * Mixes the playing channels and streams into 256-frame stereo blocks and feeds them to the output
 * device from a separate thread. mixerThreadRun calls mixerblockmix whenever the device queue has
 * room; that runs the quality check, adds the streams and each channel's spectra to four shared
 * accumulators, and synthesises the two sides. Other threads steer it through atomics (state, stop
 * block, frame counter) and through settings guarded by soundChannelLock. mixerstart opens the
 * device before it starts the thread, and the thread reports its end by storing MIXER_NONE, which
 * mixerstop looks for before joining.
 */
#include "audio/mixer.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

#include "audio/sound.h"
#include "audio/soundstream.h"
#include "audio/synth.h"
#include "core/rng.h"
#include "core/vecmath.h"
#include "platform/audio_out.h"

// Random stream of the spectral effects: the one the output thread may draw from.
static constexpr int MIXER_RANDOM_STREAM = RNG_SHARED_STREAM;

std::atomic<int32_t> mixerState{MIXER_NONE};
std::atomic<int32_t> mixerStopBlock{0};
std::atomic<int32_t> mixerBlockCount{0};
int32_t mixerQuality = 2;
int32_t mixerBins = 128;
int32_t mixerAutoQuality = 0;

// Automatic check state, per program (under the channel lock).
static int32_t mixerLowered = 0;
static int32_t mixerGoodChecks = 0;
static int32_t mixerLastFrame = 0;
// Channel count to return to, refreshed only while not lowered so that the reduced count does not
// replace it. 0 means none recorded yet.
static int32_t mixerSavedChannels = 0;
// What the main thread last reported of the game, per program.
static std::atomic<int32_t> mixerFrameCounter{0};
static std::atomic<int32_t> mixerGameRunning{0};

// Per-block buffers, per program (used by the output thread only, or by a
// test that mixes by hand while no thread runs).
static float mixerAccumulator[4][DSP_SPECTRUM];   // left 1, left 2, right 1, right 2
// The master equaliser, per program (under the channel lock).
static float mixerMasterEq[DSP_BANDS] = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
static float mixerOutput[2][SYNTH_OVERLAP];
static float mixerOverlap[2][SYNTH_OVERLAP];
static std::thread mixerThread;

// The caller holds the channel lock, so no block is mixed while the quality, the bin count and the
// transform's own setting disagree.
static void mixerQualityApply(int32_t quality)
{
    mixerQuality = quality;
    mixerBins = quality == 4 ? 64 : 128;
    dspBinCountSet(mixerBins);
}

void mixerqualityset(int32_t type)
{
    std::lock_guard lock(soundChannelLock);
    mixerQualityApply(type == 2 ? 4 : 2);
    mixerAutoQuality = type == 1 ? 1 : 0;
}

int32_t mixerqualityget()
{
    std::lock_guard lock(soundChannelLock);
    // Automatic is tested first, so it is reported as 1 even while the check has lowered the
    // quality to 4.
    return mixerAutoQuality ? 1 : mixerQuality == 4 ? 2 : 0;
}

void mixerautoqualityreset()
{
    std::lock_guard lock(soundChannelLock);
    // With 0 there is no frame to compare, so the next check cannot count as a stall. Being marked
    // as lowered then lets the restore branch run once enough checks have passed.
    mixerLastFrame = 0;
    mixerLowered = 1;
}

void mixerframeset(int32_t frameCounter, int32_t gameRunning)
{
    mixerFrameCounter.store(frameCounter);
    mixerGameRunning.store(gameRunning);
}

void mixermastereqset(const float* bands)
{
    std::lock_guard lock(soundChannelLock);
    std::copy_n(bands, DSP_BANDS, mixerMasterEq);
}

// Lowers quality and voices after a quarter second without a drawn frame and
// restores them after MIXER_GOOD_CHECKS checks without one.  Channel lock held.
static void mixerAutoCheck()
{
    // Time is counted in mixed blocks: 22 blocks of 256 frames at 22050 Hz last about 0.26 s.
    if (!mixerGameRunning.load() || soundInactive.load() || mixerBlockCount.load() % MIXER_CHECK_BLOCKS != 0) {
        return;
    }
    int32_t frame = mixerFrameCounter.load();
    if (mixerLastFrame != 0 && mixerLastFrame == frame) {
        if (!mixerLowered) {
            if (mixerAutoQuality) {
                mixerQualityApply(4);
            }
            if (soundAutoChannels) {
                soundChannelCount = SOUND_MIN_CHANNELS;
                soundvoicesteal();
            }
            mixerLowered = 1;
        }
        // Execution goes on into the increment below, so a stall leaves the count at 1. Fifteen
        // good checks bring it to 16 and the sixteenth takes the restore branch.
        mixerGoodChecks = 0;
    }
    if (mixerGoodChecks < MIXER_GOOD_CHECKS) {
        ++mixerGoodChecks;
    } else {
        if (mixerLowered) {
            if (mixerAutoQuality) {
                mixerQualityApply(2);
            }
            if (soundAutoChannels && mixerSavedChannels > 0) {
                soundChannelCount = mixerSavedChannels;
            }
        }
        mixerLowered = 0;
        mixerGoodChecks = 0;
    }
    if (!mixerLowered) {
        mixerSavedChannels = soundChannelCount;
    }
    mixerLastFrame = frame;
}

uint32_t mixerblockdecode(const uint8_t* source, uint32_t available, float* spectrum1, float* spectrum2,
                          uint8_t* state, int bins, uint32_t blockBits, VoiceEffect* effect)
{
    uint32_t bytes = blockBits / 8;
    uint8_t block[DSP_BLOCK_MAX_BYTES] = {};
    // Works on a zero-filled copy: a block cut short by the end of the data decodes as if followed
    // by zeros, the unpacker has the full buffer to read, and the effect does not alter the
    // sound's own bytes.
    std::memcpy(block, source, std::min({bytes, available, uint32_t(DSP_BLOCK_MAX_BYTES)}));
    if (effect) {
        dspBreakupApply(block, blockBits, effect);
    }
    dspBlockUnpack(block, spectrum1, spectrum2, state, DSP_BLOCK_MAX_BYTES, blockBits, std::min(bins, mixerBins));
    return bytes;
}

void mixervolumestep(SoundChannel* channel)
{
    SoundChannel& c = *channel;
    if (c.volumeSteps != 0) {
        c.volume += c.volumeStep;
        // The last step sets the target exactly, removing rounding left by the float additions.
        // From 100 to 130 with step 10 and 3 steps, the blocks get 110, 120 and 130.
        if (--c.volumeSteps == 0) {
            c.volume = c.volumeTarget;
            c.volumeTarget = -1;
            c.volumeStep = 0.0f;
        }
    }
    if (int32_t(c.volume) > 255) {
        c.volume = 255.0f;
    } else if (int32_t(c.volume) < 0) {
        c.volume = 0.0f;
    }
}

// One channel's block: decode, ramps, spectral treatment, then its share of
// the accumulators.  Channel lock held.
static void mixerChannelStep(int32_t i)
{
    SoundChannel& c = soundChannels[i];
    const SoundBankEntry* e = c.entry;
    // Tested before decoding, so the block that reaches the end is still mixed and the channel is
    // freed one block later.
    if (!c.looping && c.position >= e->end) {
        soundchannelfree(i);
        return;
    }
    if (c.status == SOUND_LEAVE_LOOP) {
        c.status = SOUND_PLAYING;
        // Jumps straight to the part after the loop; clearing looping keeps the wrap below from
        // sending it back.
        c.position = e->loopEnd;
        c.looping = 0;
    } else if (c.status == SOUND_RESTART) {
        c.status = SOUND_PLAYING;
        c.position = e->data;
    }
    uint32_t available = c.position < e->end ? uint32_t(e->end - c.position) : 0;
    uint32_t used = mixerblockdecode(c.position, available, c.spectrum[0], c.spectrum[1], c.decoderState[0], c.bins,
                                     e->blockBits, nullptr);
    // The decoder returns a full block's size even if less was available, so a short last block is
    // pinned to the end instead of moving past it.
    c.position = used < available ? c.position + used : e->end;
    if (c.looping && c.position >= e->loopEnd) {
        c.position = e->loopStart;
    }
    mixervolumestep(&c);
    // A finished fade frees the channel before its block reaches the accumulators. The status is
    // part of the test, so a playing channel at volume 0 keeps running.
    if (c.status == SOUND_FADING && int32_t(c.volume) == 0) {
        soundchannelfree(i);
        return;
    }
    soundchannelpanvolumes(i);
    if (c.panSteps != 0) {
        c.pan = int16_t(c.pan + c.panStep);
        if (--c.panSteps == 0) {
            c.pan = c.panTarget;
            c.panStep = 0;
        }
    }
    // Pan wraps round a circle of 358 steps: 185 becomes -173 and -185 becomes 173. This follows
    // the ramp, so a ramp may cross the seam.
    if (c.pan > 179) {
        c.pan = int16_t(c.pan - 358);
    } else if (c.pan < -179) {
        c.pan = int16_t(c.pan + 358);
    }
    soundchannelpanvolumes(i);
    if (c.pitchSteps != 0) {
        c.pitch += c.pitchStep;
        if (--c.pitchSteps == 0) {
            c.pitch = c.pitchTarget;
            c.pitchStep = 0.0f;
        }
    }
    for (int half = 0; half < 2; ++half) {
        // Pitch goes first so that the band gains act on the shifted spectrum.
        dspPitchShift(c.spectrum[half], c.pitch);
        if (c.shapeOn) {
            dspBandGains(c.spectrum[half], c.shape);
        }
        dspBandGains(c.spectrum[half], c.eq);
    }
    // A stream feed still advances, ramps and filters above, but adds nothing to the accumulators
    // here.
    if (!c.streamFeed) {
        dspAddScaled(mixerAccumulator[0], c.spectrum[0], c.gainLeft);
        dspAddScaled(mixerAccumulator[1], c.spectrum[1], c.gainLeft);
        dspAddScaled(mixerAccumulator[2], c.spectrum[0], c.gainRight);
        dspAddScaled(mixerAccumulator[3], c.spectrum[1], c.gainRight);
    }
}

int mixerblockmix(int16_t* first, int firstCount, int16_t* second, int secondCount)
{
    // Stream lock before channel lock: code taking both in the other order could deadlock with the
    // output thread.
    std::lock_guard streams(soundStreamLock);
    std::lock_guard lock(soundChannelLock);
    mixerAutoCheck();
    std::memset(mixerAccumulator, 0, sizeof mixerAccumulator);
    soundstreammix(mixerAccumulator);
    for (int32_t i = 0; i < soundChannelCount; ++i) {
        if (soundChannels[i].status >= SOUND_PLAYING) {
            mixerChannelStep(i);
        }
    }
    for (float* accumulator : mixerAccumulator) {
        dspBandGains(accumulator, mixerMasterEq);
    }
    for (int side = 0; side < 2; ++side) {
        synthBlockByType(mixerAccumulator[2 * side], mixerAccumulator[2 * side + 1], mixerOutput[side],
                         mixerOverlap[side], mixerQuality, 2);
    }
    int left = soundReverseStereo.load() ? 1 : 0;
    synthToPcm16(mixerOutput[left], mixerOutput[1 - left], 2, first, firstCount, second, secondCount);
    mixerBlockCount.fetch_add(1);
    return 0;
}

// Stops playback and drops what is queued.
static void mixerOutputHalt()
{
    platAudioPlay(false);
    platAudioClear();
}

// The output thread: keeps the device's queue filled while running, stops at
// the stop block or at once when the application goes inactive, and starts
// again when neither paused nor inactive.
static void mixerThreadRun()
{
    int16_t block[MIXER_BLOCK_SAMPLES];
    mixerState.store(MIXER_RUNNING);
    while (soundStarted.load() && mixerState.load() > MIXER_NONE) {
        int32_t state = mixerState.load();
        if (state == MIXER_RUNNING || state == MIXER_STOPPING) {
            // Room is needed for a whole block: at 1024 bytes a block and a limit of 16384, 15360
            // queued bytes still admit one and anything more waits.
            if (platAudioQueued() + MIXER_BLOCK_BYTES <= MIXER_AHEAD_BYTES) {
                mixerblockmix(block, MIXER_BLOCK_SAMPLES, nullptr, 0);
                platAudioWrite(block, MIXER_BLOCK_BYTES);
            } else {
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
            // With mixerStopBlock at 0 the test holds at once, so a pause that set no stop block
            // ends in the pass after it is noticed.
            if (state == MIXER_STOPPING && mixerBlockCount.load() >= mixerStopBlock.load()) {
                mixerOutputHalt();
                mixerStopBlock.store(0);
                mixerState.store(MIXER_STOPPED);
            } else if (state == MIXER_RUNNING && soundPaused.load()) {
                mixerState.store(MIXER_STOPPING);
            } else if (state == MIXER_RUNNING && soundInactive.load()) {
                mixerOutputHalt();
                mixerState.store(MIXER_STOPPED);
            }
        } else if (state == MIXER_STOPPED) {
            if (soundPaused.load() || soundInactive.load()) {
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            } else {
                platAudioClear();
                platAudioPlay(true);
                mixerState.store(MIXER_RUNNING);
            }
        }
    }
    mixerState.store(MIXER_NONE);
}

int mixeroutputopen()
{
    if (!platAudioOpen(22050, 2)) {
        return -1;
    }
    platAudioClear();
    platAudioPlay(true);
    return 0;
}

int mixerstart()
{
    dspRandomSourceSet(rngNext, MIXER_RANDOM_STREAM);
    dspSqrtSourceSet(mathFastSqrt);
    {
        std::lock_guard lock(soundChannelLock);
        dspBinCountSet(mixerBins);
        for (int side = 0; side < 2; ++side) {
            synthBlockByType(nullptr, nullptr, nullptr, mixerOverlap[side], 0, 2);
        }
    }
    if (mixeroutputopen() != 0) {
        return -1;
    }
    // Assigning to a std::thread that is still joinable terminates the program, so an earlier
    // thread is joined first.
    if (mixerThread.joinable()) {
        mixerThread.join();
    }
    mixerState.store(MIXER_RUNNING);
    mixerThread = std::thread(mixerThreadRun);
    return 0;
}

void mixerstop()
{
    mixerStopBlock.store(0);
    platAudioClose();
    // While the thread still runs, the join is left out and the call does not wait; a later
    // mixerstart or mixerstop can collect it.
    if (mixerThread.joinable() && mixerState.load() == MIXER_NONE) {
        mixerThread.join();
    }
}
