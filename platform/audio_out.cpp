/*
 * Keeps one SDL output device for the program and feeds it by queueing, with no callback. Opening
 * starts SDL's audio subsystem and leaves the device paused, so sound begins only after
 * platAudioPlay(true). Writing, polling and clearing act on the same device id, where 0 means
 * closed. Each public call takes the one non-recursive lock, so none may call another while
 * holding it.
 */
#include "platform/audio_out.h"

#include <SDL.h>

#include <mutex>
#include <string>

// The open device, per program; guarded because the mixer thread writes and
// polls while the main thread opens and closes.
static std::mutex platAudioLock;
static SDL_AudioDeviceID platAudioDevice = 0;
static std::string platAudioDriverName;
static std::string platAudioLastError;

bool platAudioOpen(int rate, int channels)
{
    std::lock_guard lock(platAudioLock);
    if (platAudioDevice) {
        return true;
    }
    // SDL counts subsystem starts: the quit after a failed open and the one in platAudioClose each
    // pair with this.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        platAudioLastError = SDL_GetError();
        return false;
    }
    SDL_AudioSpec want{};
    want.freq = rate;
    want.format = AUDIO_S16LSB;
    want.channels = Uint8(channels);
    want.samples = 256;
    SDL_AudioSpec have{};
    // With no changes allowed, SDL converts from the wanted format itself, so have needs no check.
    platAudioDevice = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!platAudioDevice) {
        platAudioLastError = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    platAudioDriverName = driver ? driver : "";
    return true;
}

void platAudioClose()
{
    std::lock_guard lock(platAudioLock);
    if (!platAudioDevice) {
        return;
    }
    SDL_CloseAudioDevice(platAudioDevice);
    platAudioDevice = 0;
    platAudioDriverName.clear();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void platAudioPlay(bool playing)
{
    std::lock_guard lock(platAudioLock);
    if (platAudioDevice) {
        // SDL's argument means "pause", the reverse of playing.
        SDL_PauseAudioDevice(platAudioDevice, playing ? 0 : 1);
    }
}

bool platAudioWrite(const void* bytes, uint32_t count)
{
    std::lock_guard lock(platAudioLock);
    return platAudioDevice && SDL_QueueAudio(platAudioDevice, bytes, count) == 0;
}

uint32_t platAudioQueued()
{
    std::lock_guard lock(platAudioLock);
    return platAudioDevice ? SDL_GetQueuedAudioSize(platAudioDevice) : 0;
}

void platAudioClear()
{
    std::lock_guard lock(platAudioLock);
    if (platAudioDevice) {
        SDL_ClearQueuedAudio(platAudioDevice);
    }
}

const char* platAudioDriver()
{
    std::lock_guard lock(platAudioLock);
    return platAudioDriverName.c_str();
}

const char* platAudioError()
{
    std::lock_guard lock(platAudioLock);
    return platAudioLastError.c_str();
}
