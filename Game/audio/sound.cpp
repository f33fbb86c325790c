/*
 * Plays bank samples on a fixed set of channels shared with the mixer thread, and opens, pauses
 * and closes the output. soundbankregister resolves a bank's entries into pointers, soundbankplay
 * takes a channel for one of them and returns a handle, and later calls find the channel again
 * through that handle. Volume, pan and pitch changes are stored as a target, a step and a number
 * of blocks, and stopping a sound is such a ramp too. Channel records are guarded by
 * soundChannelLock, while flags and counters that cross threads are atomics. soundsysstart must
 * succeed before anything can play.
 */
#include "audio/sound.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

#include "audio/mixer.h"
#include "audio/soundstream.h"
#include "core/debug.h"
#include "core/mem.h"

// Library state, per program; the channels are cleared at start-up and
// whenever a sound starts on them.
SoundChannel soundChannels[SOUND_CHANNELS];
int32_t soundChannelCount = 16;
int32_t soundAutoChannels = 0;
std::atomic<int32_t> soundStarted{0};
std::atomic<int32_t> soundActiveChannels{0};
std::atomic<int32_t> soundInactive{0};
std::atomic<int32_t> soundPaused{0};
int32_t soundBankCount = 0;
std::atomic<int32_t> soundReverseStereo{0};
std::mutex soundChannelLock;

static int32_t soundHandleSerial = 1;

// Blocks between a stop request and the output's stop: long enough for the
// one-second fades of every channel and stream to finish.
static constexpr int32_t SOUND_STOP_BLOCKS = 103;

// ---- configuration ------------------------------------------------------------

void soundchannellimits(int32_t* minimum, int32_t* maximum)
{
    *minimum = SOUND_MIN_CHANNELS;
    *maximum = SOUND_CHANNELS;
}

void soundchannelconfigget(int32_t* count, int32_t* automatic)
{
    std::lock_guard lock(soundChannelLock);
    *count = soundChannelCount;
    *automatic = soundAutoChannels;
}

void soundchannelconfigset(int32_t count, int32_t automatic)
{
    std::lock_guard lock(soundChannelLock);
    // Lowering the count does not touch sounds already on channels beyond it; soundvoicesteal can
    // fade those.
    soundChannelCount = std::clamp(count, SOUND_MIN_CHANNELS, SOUND_CHANNELS);
    soundAutoChannels = automatic;
}

float soundchannelload()
{
    // Measured against all the channels there are, not against the configured soundChannelCount.
    return float(soundActiveChannels.load()) / float(SOUND_CHANNELS);
}

void soundinactiveset(int32_t flag)
{
    if (soundStarted.load()) {
        soundInactive.store(flag);
    }
    mixerautoqualityreset();
}

void soundframeupdate(int32_t frameCounter, int32_t gameRunning)
{
    mixerframeset(frameCounter, gameRunning);
}

// ---- handles --------------------------------------------------------------------

SoundHandle soundhandlemake(int32_t channel)
{
    if (channel < 0 || channel >= SOUND_CHANNELS) {
        return -1;
    }
    // The low byte is the channel and the rest a serial, so a reused channel gets a different
    // handle: channel 3 with serial 1 gives 259, with serial 2 gives 515. The serial is a plain
    // integer, so calls must not overlap; soundbankplay makes its call under the channel lock.
    SoundHandle handle = SoundHandle(uint32_t(channel) + 256u * uint32_t(soundHandleSerial));
    // Wrapping at 0x7FFFFF keeps the handle within a positive int32_t, since negative values mean
    // no handle.
    soundHandleSerial = soundHandleSerial >= 0x7FFFFF ? 1 : soundHandleSerial + 1;
    return handle;
}

int32_t soundhandlechannel(SoundHandle handle)
{
    if (handle < 0 || (handle & 0xFF) >= SOUND_CHANNELS) {
        return -1;
    }
    return handle & 0xFF;
}

// The channel that holds the handle, or null when the library is not started
// or the handle is invalid or stale.  Channel lock held.
static SoundChannel* soundHandleResolve(SoundHandle handle)
{
    int32_t channel = soundhandlechannel(handle);
    // The whole handle is compared, not just the channel, so a handle kept after its channel was
    // given to another sound resolves to null.
    if (!soundStarted.load() || channel < 0 || soundChannels[channel].handle != handle) {
        return nullptr;
    }
    return &soundChannels[channel];
}

static int32_t soundRampBlocks(float seconds)
{
    double blocks = double(seconds) * SOUND_BLOCKS_PER_SECOND;
    // The upper limit exists because callers store the result in int16_t step counts. They also
    // divide by it, so SOUND_MIN_RAMP has to stay above zero.
    return blocks > SOUND_MIN_RAMP ? int32_t(std::min(blocks, 32767.0)) : SOUND_MIN_RAMP;
}

// ---- channel records (channel lock held) -------------------------------------------

void soundchannelclear(int32_t channel)
{
    // This does not change soundActiveChannels. soundsysstart resets the count itself, and
    // soundbankplay clears a channel that has already been counted.
    soundChannels[channel] = SoundChannel{};
}

void soundchannelfree(int32_t channel)
{
    SoundChannel& c = soundChannels[channel];
    c.priority = -1;
    c.handle = -1;
    c.entry = nullptr;
    c.status = SOUND_FREE;
    // Balances the increment in soundFreeChannelTake, so it must run once for each channel taken;
    // a second call would make the count too low.
    soundActiveChannels.fetch_sub(1);
}

void soundchannelpanvolumes(int32_t channel)
{
    soundchannelgains(&soundChannels[channel]);
}

void soundchannelgains(SoundChannel* channel)
{
    SoundChannel& c = *channel;
    float g = c.volume / 255.0f;
    // The side the sound is panned to keeps the full gain and the other is reduced: at volume 255
    // and pan -45, left stays 1.0 and right becomes 45 / 90 = 0.5.
    c.gainLeft = c.gainRight = g;
    if (c.pan < 0) {
        c.gainRight = g * float(c.pan + 90) / 90.0f;
    } else if (c.pan > 0) {
        c.gainLeft = g * float(90 - c.pan) / 90.0f;
    }
    c.gainLeft = std::clamp(c.gainLeft, -1.0f, 1.0f);
    c.gainRight = std::clamp(c.gainRight, -1.0f, 1.0f);
}

static int soundStopLocked(SoundChannel* c, float fadeTime)
{
    if (c->status == SOUND_FREE) {
        return -1;
    }
    const SoundBankEntry* e = c->entry;
    // A looping sound with data after its loop is marked to leave the loop, with no volume ramp
    // set up. A fade time of 0 skips this, which is how the voice-stealing callers force a real
    // fade.
    if (c->looping && e && e->end > e->loopEnd && fadeTime > 0.0f) {
        c->status = SOUND_LEAVE_LOOP;
        return 0;
    }
    int32_t steps = soundRampBlocks(fadeTime);
    c->volumeTarget = -1;
    c->volumeSteps = int16_t(steps);
    c->status = SOUND_FADING;
    // The target is -1 rather than 0, so a stopping sound cannot be confused with one set to any
    // real volume. From volume 99 over 50 blocks the step is -100 / 50 = -2. The channel is not
    // freed here.
    c->volumeStep = (-1.0f - c->volume) / float(steps);
    if (c->volumeStep == 0.0f) {
        c->volumeStep = -0.01f;
    }
    return 0;
}

int soundchannelstoplocked(int32_t channel, float fadeTime)
{
    return soundStopLocked(&soundChannels[channel], fadeTime);
}

// The victim scan: the playing channel of lowest priority below the
// threshold, preferring quieter channels and shorter ramps; -1 when none.
static int32_t soundVictimFind(int32_t channels, int32_t threshold)
{
    int32_t victim = -1;
    float bestVolume = 255.0f;
    int32_t bestRamp = 255;
    for (int32_t i = 0; i < channels; ++i) {
        const SoundChannel& c = soundChannels[i];
        // Each pick tightens all three limits, so a later channel replaces it only if it has a
        // strictly lower priority and is neither louder nor on a longer ramp. After priority 10 at
        // volume 200, a channel of priority 5 at volume 250 is passed over. Fading channels are
        // skipped, so a sound is not stolen twice.
        if (c.status == SOUND_PLAYING && c.priority < threshold && c.volume <= bestVolume &&
            c.volumeSteps <= bestRamp) {
            victim = i;
            threshold = c.priority;
            bestVolume = c.volume;
            bestRamp = c.volumeSteps;
        }
    }
    return victim;
}

static int32_t soundFreeChannelTake(int32_t priority)
{
    for (int32_t i = 0; i < soundChannelCount; ++i) {
        if (soundChannels[i].status == SOUND_FREE) {
            soundChannels[i].priority = priority;
            // Reserving and counting happen together under the channel lock, so no other caller
            // can take the same channel before it is set up.
            soundChannels[i].status = SOUND_RESERVED;
            soundActiveChannels.fetch_add(1);
            return i;
        }
    }
    return -1;
}

// Takes a channel for a sound of the priority, stealing the voice of a less
// important sound when the channels run short; -1 when none can be had.
static int32_t soundchannelgrab(int32_t priority)
{
    int32_t n = soundChannelCount;
    // The last channels are held back for priorities above 100. With 16 channels, an ordinary
    // sound takes a free one directly while fewer than 14 are active; from then on it must first
    // find a victim.
    if (soundActiveChannels.load() < n - 2 || priority > 100) {
        int32_t channel = soundFreeChannelTake(priority);
        if (channel >= 0) {
            return channel;
        }
    }
    // The floor of 25 lets even a sound of very low priority displace others below 25.
    int32_t victim = soundVictimFind(n, std::max(priority, 25));
    if (victim < 0) {
        return -1;
    }
    // The stop merely begins the shortest fade and the victim keeps its channel meanwhile, so the
    // new sound goes to a channel that is already free. If there is none, the result is -1.
    soundStopLocked(&soundChannels[victim], 0.0f);
    return soundFreeChannelTake(priority);
}

void soundvoicesteal()
{
    while (soundChannelCount < soundActiveChannels.load()) {
        // All channels are scanned, because a lowered count can leave sounds beyond it. Sounds of
        // priority 25 and above are not touched, and the loop ends at the latest when no victim is
        // left, since a stopped one is no longer SOUND_PLAYING.
        int32_t victim = soundVictimFind(SOUND_CHANNELS, 25);
        if (victim < 0) {
            return;
        }
        soundStopLocked(&soundChannels[victim], 0.0f);
    }
}

static void soundVolumeLocked(SoundChannel* c, int16_t volume, float time)
{
    // Asking again for the level already being approached leaves the ramp running, so a caller may
    // repeat the same request every frame without stretching it.
    if (volume == c->volumeTarget) {
        return;
    }
    if (volume == int16_t(c->volume)) {
        c->volumeTarget = volume;
        c->volumeSteps = 0;
        c->volumeStep = 0.0f;
        return;
    }
    int32_t steps = soundRampBlocks(time);
    c->volumeTarget = volume;
    c->volumeSteps = int16_t(steps);
    c->volumeStep = (float(volume) - c->volume) / float(steps);
    if (c->volumeStep == 0.0f) {
        c->volumeStep = float(volume) > c->volume ? 0.01f : -0.01f;
    }
}

static void soundPanLocked(SoundChannel* c, int16_t pan, float time)
{
    if (pan == c->pan) {
        c->panTarget = pan;
        c->panStep = 0;
        c->panSteps = 0;
        return;
    }
    int32_t steps = soundRampBlocks(time);
    // The step is a whole number, so a short distance over many blocks truncates to 0 and is
    // raised to one unit below: 0 to 30 over 100 blocks gives 30 / 100 = 0, hence a step of 1.
    int32_t step = std::clamp((int32_t(pan) - c->pan) / steps, -180, 180);
    if (step == 0) {
        step = pan < c->pan ? -1 : 1;
    }
    c->panTarget = pan;
    c->panSteps = int16_t(steps);
    c->panStep = int16_t(step);
}

static void soundPitchLocked(SoundChannel* c, float factor)
{
    if (factor == c->pitchTarget) {
        return;
    }
    c->pitchTarget = factor;
    if (factor != c->pitch) {
        c->pitchSteps = SOUND_MIN_RAMP;
        c->pitchStep = (factor - c->pitch) / float(SOUND_MIN_RAMP);
    }
}

// ---- banks -------------------------------------------------------------------------

static uint32_t soundRead32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// Checks and resolves one entry; false when its offsets leave the file.
static bool soundEntryResolve(const uint8_t* bytes, size_t size, size_t tableEnd, const uint8_t* raw,
                              SoundBankEntry* entry)
{
    // The offsets are widened to 64 bits so that data + end cannot wrap around and slip past the
    // size check. The end and loop offsets count from the start of the sample data, not of the
    // bank.
    uint64_t data = soundRead32(raw + 12);
    uint64_t end = soundRead32(raw + 16);
    uint64_t loopStart = soundRead32(raw + 20);
    uint64_t loopEnd = soundRead32(raw + 24);
    uint16_t blockBits = uint16_t(raw[28] | raw[29] << 8);
    int16_t looping = int16_t(raw[30] | raw[31] << 8);
    if (data < tableEnd || data + end > size || blockBits < 8 || blockBits > DSP_BLOCK_MAX_BITS) {
        return false;
    }
    if (looping && (loopStart > loopEnd || loopEnd > end)) {
        return false;
    }
    entry->data = bytes + data;
    entry->end = entry->data + end;
    // Loop offsets are checked above for looping entries alone, so the minimum keeps the pointers
    // of the others inside the sample too.
    entry->loopStart = entry->data + std::min(loopStart, end);
    entry->loopEnd = entry->data + std::min(loopEnd, end);
    entry->blockBits = blockBits;
    entry->looping = looping;
    entry->sampleRate = int32_t(soundRead32(raw + 40));
    return true;
}

int64_t soundbankregister(SoundBank* bank, const void* bytes, size_t size)
{
    *bank = SoundBank{};
    const uint8_t* b = static_cast<const uint8_t*>(bytes);
    if (soundBankCount >= SOUND_MAX_BANKS) {
        debugPrintf("soundbankregister: no room for more than %d banks.\n", SOUND_MAX_BANKS);
        return -1;
    }
    if (!b || size < 12) {
        debugPrintf("soundbankregister: a bank of %zu bytes has no header.\n", size);
        return -1;
    }
    uint32_t count = soundRead32(b + 8);
    // Computed in 64 bits, so a huge count cannot wrap to a small table. Two entries end at 12 +
    // 56 * 2 = 124.
    uint64_t tableEnd = 12 + 56ull * count;
    if (tableEnd > size) {
        debugPrintf("soundbankregister: %u entries do not fit a bank of %zu bytes.\n", count, size);
        return -1;
    }
    SoundBankEntry* entries = count ? static_cast<SoundBankEntry*>(memAlloc(sizeof(SoundBankEntry) * count, 0))
                                    : nullptr;
    for (uint32_t i = 0; i < count; ++i) {
        entries[i] = SoundBankEntry{};
        if (!soundEntryResolve(b, size, size_t(tableEnd), b + 12 + 56 * size_t(i), &entries[i])) {
            debugPrintf("soundbankregister: entry %u lies outside its bank of %zu bytes.\n", i, size);
            // The bank was emptied on entry and is filled in only after every entry has passed, so
            // a failure leaves nothing for soundbankrelease to undo.
            memRelease(entries);
            return -1;
        }
    }
    // The bytes are not copied: the bank and its entries point into the caller's memory, which
    // must outlive the bank and any sound playing from it.
    bank->bytes = b;
    bank->size = size;
    bank->id = soundRead32(b + 4);
    bank->count = count;
    bank->entries = entries;
    ++soundBankCount;
    return bank->id;
}

void soundbankrelease(SoundBank* bank)
{
    // The bytes pointer tells a registered bank from an empty one, so a repeated release does
    // nothing. No channel may still be playing from the bank, as its entry pointer leads into the
    // table released here.
    if (bank->bytes) {
        memRelease(bank->entries);
        --soundBankCount;
    }
    *bank = SoundBank{};
}

const SoundBankEntry* soundbanksample(const SoundBank* bank, int32_t index)
{
    if (!soundStarted.load() || !bank || index < 0 || uint32_t(index) >= bank->count) {
        return nullptr;
    }
    return &bank->entries[index];
}

// ---- playing ----------------------------------------------------------------------

SoundHandle soundbankplay(const SoundBank* bank, int32_t index, const SoundBankEntry* entry, const float* eq,
                          float pitch, int16_t pan, int32_t priority, int32_t volume, int32_t fromLoopStart,
                          int32_t fadeInLoop, int32_t streamFeed)
{
    // Index -2 plays the entry passed in and ignores the bank. Any other negative index yields
    // null and so fails.
    const SoundBankEntry* e = index >= 0 ? soundbanksample(bank, index) : index == -2 ? entry : nullptr;
    if (!e || !soundStarted.load()) {
        return -1;
    }
    if (volume == -1) {
        volume = 255;
    }
    if (volume < 1 || volume > 255) {
        return -1;
    }
    if (pitch == -1.0f) {
        pitch = 1.0f;
    }
    std::lock_guard lock(soundChannelLock);
    int32_t channel = soundchannelgrab(priority);
    if (channel < 0) {
        return -1;
    }
    SoundHandle handle = soundhandlemake(channel);
    // Clearing also wipes the priority and reserved status that soundchannelgrab has just set, so
    // both are written again below.
    soundchannelclear(channel);
    SoundChannel& c = soundChannels[channel];
    c.priority = priority;
    c.status = SOUND_RESERVED;
    c.entry = e;
    c.handle = handle;
    c.pitch = pitch;
    c.looping = e->looping;
    c.streamFeed = streamFeed;
    for (int b = 0; b < DSP_BANDS; ++b) {
        c.eq[b] = eq ? eq[b] : 1.0f;
        c.shape[b] = 1.0f;
    }
    // Setting the volume up front means the call below finds it already reached and makes no ramp.
    // A looping sound with fadeInLoop keeps the cleared channel's volume and ramps from there.
    if (!(fadeInLoop && e->looping)) {
        c.volume = float(volume);
    }
    soundVolumeLocked(&c, int16_t(volume), 0.0f);
    soundPanLocked(&c, pan, 0.0f);
    soundchannelpanvolumes(channel);
    soundPitchLocked(&c, pitch);
    c.position = fromLoopStart ? e->loopStart : e->data;
    c.bins = e->sampleRate >= 22050 ? 128 : 64;
    c.status = SOUND_PLAYING;
    return handle;
}

int soundchannelstop(SoundHandle handle, float fadeTime)
{
    std::lock_guard lock(soundChannelLock);
    SoundChannel* c = soundHandleResolve(handle);
    return c ? soundStopLocked(c, fadeTime) : -1;
}

int soundchannelloopend(SoundHandle handle)
{
    std::lock_guard lock(soundChannelLock);
    SoundChannel* c = soundHandleResolve(handle);
    if (!c || c->looping != 1 || c->status != SOUND_PLAYING) {
        return -1;
    }
    c->status = SOUND_RESTART;
    return 0;
}

int soundchannelvolume(SoundHandle handle, int16_t volume, float time)
{
    if (volume > 255) {
        volume = 255;
    }
    if (volume < 1) {
        // A level below 1 is a stop with a one-second fade, whatever time was given. It has to
        // come before the lock, because soundchannelstop locks the same non-recursive mutex.
        return soundchannelstop(handle, 1.0f) < 0 ? -1 : 0;
    }
    std::lock_guard lock(soundChannelLock);
    SoundChannel* c = soundHandleResolve(handle);
    if (!c) {
        return -1;
    }
    soundVolumeLocked(c, volume, time);
    return 0;
}

int soundchannelpan(SoundHandle handle, int16_t pan, float time)
{
    std::lock_guard lock(soundChannelLock);
    SoundChannel* c = soundHandleResolve(handle);
    if (!c) {
        return -1;
    }
    soundPanLocked(c, pan, time);
    return 0;
}

int soundchannelpitch(SoundHandle handle, float factor)
{
    std::lock_guard lock(soundChannelLock);
    SoundChannel* c = soundHandleResolve(handle);
    if (!c) {
        return -1;
    }
    soundPitchLocked(c, factor);
    return 0;
}

int soundchanneleqset(SoundHandle handle, const float* eq)
{
    std::lock_guard lock(soundChannelLock);
    SoundChannel* c = soundHandleResolve(handle);
    if (!c || !eq) {
        return -1;
    }
    std::copy_n(eq, DSP_BANDS, c->eq);
    return 0;
}

int soundchannelshape(SoundHandle handle, const float* directionTable, int32_t direction, int32_t end,
                      int32_t start, float depth, float scale)
{
    std::lock_guard lock(soundChannelLock);
    SoundChannel* c = soundHandleResolve(handle);
    if (!c || !directionTable || direction < 0 || direction > 180) {
        return -1;
    }
    float low = 1.0f + depth * scale * (directionTable[direction] - 1.0f);
    float high = 1.0f + depth * scale * (directionTable[180 - direction] - 1.0f);
    for (int32_t band = 0; band < DSP_BANDS; ++band) {
        if (band < start) {
            c->shape[band] = low;
        } else if (band < end) {
            // Bands from start up to end blend linearly between the two gains. With low 0.5, high
            // 1.0, start 4 and end 8, band 6 gets 0.5 + 0.5 / 4 * 2 = 0.75. If end is not above
            // start this branch is never reached, so the division is by a positive number.
            c->shape[band] = low + (high - low) / float(end - start) * float(band - start);
        } else {
            c->shape[band] = high;
        }
    }
    c->shapeOn = 1;
    return 0;
}

int soundhandleidle(SoundHandle handle)
{
    std::lock_guard lock(soundChannelLock);
    int32_t channel = soundhandlechannel(handle);
    // A stale or invalid handle counts as idle, so a caller waiting for a sound to finish is
    // released even if the channel has since been reused.
    if (channel < 0 || soundChannels[channel].handle != handle) {
        return 1;
    }
    return soundChannels[channel].status <= SOUND_RESERVED ? 1 : 0;
}

void soundchannelsstopall(float fadeTime, int32_t withStreams)
{
    {
        // The inner block drops the lock before soundstreamfadeall is called, so the streams are
        // not faded with the channel lock held.
        std::lock_guard lock(soundChannelLock);
        if (soundStarted.load()) {
            for (int32_t i = 0; i < soundChannelCount; ++i) {
                if (soundChannels[i].handle != -1) {
                    soundStopLocked(&soundChannels[i], fadeTime);
                }
            }
        }
    }
    if (withStreams) {
        soundstreamfadeall(fadeTime);
    }
}

// ---- output ------------------------------------------------------------------------

// Waits, yielding the processor, until the mixer thread reaches the state.
static void soundMixerWait(int32_t state)
{
    // There is no timeout, so the mixer thread must be running and on its way to this state.
    // soundoutputclose and soundmixerpause check for state 0 first for that reason.
    while (mixerState.load() != state) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

static void soundStopAt()
{
    int32_t at = mixerBlockCount.load() + SOUND_STOP_BLOCKS;
    // Both threads get the same block number, so mixer and stream output end at one point, after
    // the fades have had time to run.
    mixerStopBlock.store(at);
    streamStopBlock.store(at);
}

int soundsysstart()
{
    {
        std::lock_guard lock(soundChannelLock);
        for (int32_t i = 0; i < SOUND_CHANNELS; ++i) {
            soundchannelclear(i);
        }
        soundActiveChannels.store(0);
    }
    mixerState.store(0);
    mixerStopBlock.store(0);
    streamReaderState.store(0);
    streamStopBlock.store(0);
    soundPaused.store(0);
    soundInactive.store(0);
    // Set after the counters and states are reset and before the mixer starts; a failed start
    // takes it back, so calls that test it keep refusing.
    soundStarted.store(1);
    if (mixerstart() != 0) {
        soundStarted.store(0);
        debugPrint("Sound output could not be opened: sound is off.\n");
        return -1;
    }
    return 0;
}

void soundoutputclose()
{
    if (!soundStarted.load() || mixerState.load() == 0) {
        return;
    }
    // The fades start before the stop block is chosen, and the wait lets the mixer reach it before
    // mixerstop. soundStarted stays set, which is what allows soundoutputreopen to work
    // afterwards.
    soundchannelsstopall(1.0f, 1);
    soundStopAt();
    soundPaused.store(1);
    soundMixerWait(1);
    mixerstop();
}

int soundoutputreopen()
{
    if (!soundStarted.load() || mixeroutputopen() != 0) {
        return -1;
    }
    soundPaused.store(0);
    soundMixerWait(4);
    return 0;
}

void soundmixerpause(int32_t flag)
{
    if (!soundStarted.load()) {
        return;
    }
    if (!flag) {
        // Unpausing just clears the flag. Pausing stops the sounds rather than holding them, so
        // they do not come back by themselves.
        soundPaused.store(0);
        return;
    }
    soundStopAt();
    soundPaused.store(1);
    soundchannelsstopall(1.0f, 1);
    if (mixerState.load() != 0) {
        soundMixerWait(1);
    }
}

void soundsysstop()
{
    if (!soundStarted.load()) {
        return;
    }
    // The pause must come while soundStarted is still set, because soundmixerpause and
    // soundchannelsstopall do nothing without it. After the flag is cleared, the stream reader is
    // joined and the mixer must reach state 0 before mixerstop.
    soundmixerpause(1);
    soundStarted.store(0);
    soundstreamreaderjoin();
    while (mixerState.load() != 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    mixerstop();
    soundPaused.store(0);
}
