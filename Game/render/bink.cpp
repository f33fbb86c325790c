// The movie player over the platform's movie decoder.
//
// Frames are numbered from 1.  A frame step targets base frame + the frames
// the clock says have passed since it was last started, at most the frame
// count; frames behind the target are decoded one after another and only the
// last is shown.  Decoding the second-to-last frame ends the movie.
#include "render/bink.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <algorithm>
#include <vector>

#include "audio/music.h"
#include "audio/soundevent.h"
#include "audio/speech.h"
#include "core/calllog.h"
#include "core/debug.h"
#include "core/file.h"
#include "core/kbd.h"
#include "core/main.h"
#include "platform/message.h"
#include "platform/movie.h"
#include "platform/time.h"
#include "platform/window.h"
#include "render/dispmode.h"
#include "render/shot.h"

// Plays one movie at a time in a blocking call: binkPlay opens the file, runs binkMessageLoop
// until the movie is finished, then closes it. Each pass of the loop takes a pending message
// first; with none waiting it shows the frame decoded earlier, then has binkFrameStep decode up to
// where the clock stands. Display procedures receive binkUserPaintCallback, which copies the
// decoded frame to their destination or into the player's buffer. The player struct is set up by
// binkInit, which must come before any use of that buffer; the movie struct starts afresh with
// each binkPlay.
int32_t binkPlaying = 0;

namespace {

constexpr int32_t BINK_WIDTH = PLAT_MOVIE_WIDTH;
constexpr int32_t BINK_HEIGHT = PLAT_MOVIE_HEIGHT;
constexpr int32_t BINK_NO_TRACK = -1;
constexpr int32_t BINK_PITCH_16 = BINK_WIDTH * 2;
constexpr int32_t BINK_PITCH_32 = BINK_WIDTH * 4;
constexpr int BINK_MUSIC_SETTLE_MS = 150;

// Per binkInit: the renderer kind and the frame buffer, with the lock that
// keeps decoding and copying apart.
struct {
    int32_t kind = 0;
    std::vector<uint8_t> frameBuffer;
    std::mutex lock;
} player;

// Per movie, cleared by binkPlay.
struct {
    PlatMovie* movie = nullptr;
    float frameRate = 0.0f;
    int64_t frequency = 1;
    int64_t clockStart = 0;
    // The frame number that elapsed time is added to: 0 from the start of a movie, the current
    // frame after a resume.
    uint32_t baseFrame = 0;
    bool frameReady = false;
    bool finished = false;
    bool paused = false;
    bool inFrameStep = false;
    int32_t decoded = 0;
    int32_t displayed = 0;
    int32_t format16 = 0;
    BinkDisplayFn display = nullptr;
    BinkFrameFn frameCallback = nullptr;
    int32_t musicTrack = BINK_NO_TRACK;
} movie;

void binkClockStart()
{
    movie.frequency = platCounterFrequency();
    movie.clockStart = platCounterRead();
}

void binkSoundTick()
{
    soundEventWorldTick();
    speechFrameTick();
}

void binkFrameCallbackCall()
{
    if (movie.frameCallback != nullptr) {
        movie.frameCallback(movie.decoded);
    }
}

// Opens the first path that names a movie: below "OV_Data", as given, below
// the data path.
PlatMovie* binkFileOpen(const char* fileName)
{
    // Zeroed, so a candidate that is not filled in stays empty and is skipped below.
    char candidates[3][FILE_PATH_CAPACITY] = {};
    const char* data = std::getenv("OV_Data");
    if (data != nullptr && data[0] != '\0') {
        std::snprintf(candidates[0], FILE_PATH_CAPACITY, "%s\\%s", data, fileName);
    }
    std::snprintf(candidates[1], FILE_PATH_CAPACITY, "%s", fileName);
    const char* full = fileFullPathBuild(fileName, 0);
    std::snprintf(candidates[2], FILE_PATH_CAPACITY, "%s", full != nullptr ? full : "");
    for (const char* candidate : candidates) {
        char path[FILE_PATH_CAPACITY * 2];
        if (candidate[0] == '\0' || !fileDiskPathGet(candidate, FILE_LITERAL_PATH, path, sizeof path)) {
            continue;
        }
        if (PlatMovie* opened = platMovieOpen(path)) {
            return opened;
        }
    }
    return nullptr;
}

void binkFrameDecode()
{
    const bool held = player.lock.try_lock();
    if (!platMovieFrameDecode(movie.movie)) {
        movie.finished = true;
    } else {
        movie.frameReady = true;
        // With 100 frames, decoding frame 99 marks the movie finished and leaves the decoder
        // there.
        if (platMovieFrameNumber(movie.movie) + 1 == platMovieFrameCount(movie.movie)) {
            movie.finished = true;
        } else {
            platMovieFrameNext(movie.movie);
        }
    }
    if (held) {
        player.lock.unlock();
    }
}

void binkFrameAdvance()
{
    if (!mainAppActive) {
        return;
    }
    ++movie.decoded;
    binkFrameDecode();
    binkFrameCallbackCall();
}

void binkFrameStep()
{
    if (!mainAppActive) {
        movie.finished = true;
        movie.frameReady = false;
        return;
    }
    if (movie.inFrameStep || movie.finished) {
        return;
    }
    movie.inFrameStep = true;
    binkSoundTick();
    // Until the decoder has moved past the first frame, each step restarts the clock, so time
    // spent before playback does not count as lateness.
    if (platMovieFrameNumber(movie.movie) < 2) {
        binkClockStart();
        binkFrameAdvance();
    } else {
        // The ticks are subtracted as integers before the conversion, which keeps precision
        // however large the counter is. With base frame 0 and 10 frames per second, 500 ms gives
        // target 5; at frame 3 that means two frames are decoded.
        const double elapsedMs = double(platCounterRead() - movie.clockStart) / double(movie.frequency) * 1000.0;
        const uint32_t count = platMovieFrameCount(movie.movie);
        const uint32_t current = platMovieFrameNumber(movie.movie);
        // A target past the end still decodes the frames up to the one that ends the movie.
        const uint32_t target =
            std::min(count, uint32_t(movie.baseFrame + uint32_t(elapsedMs / (1000.0 / double(movie.frameRate)))));
        if (current >= count) {
            movie.finished = true;
        } else {
            // The numbers are unsigned: target 5 at frame 7 would wrap to a huge count without
            // this test. Zero means the decoder is early and nothing is decoded.
            const uint32_t behind = target > current ? target - current : 0;
            for (uint32_t i = 0; i < behind && !movie.finished; ++i) {
                binkFrameAdvance();
            }
            // Called once more per step even when nothing was decoded, so the callback can get the
            // same number repeatedly.
            binkFrameCallbackCall();
        }
    }
    movie.inFrameStep = false;
}

// The next message: waits for one while the game is inactive.
bool binkMessageTake(PlatMessage* message)
{
    if (mainAppActive) {
        return platMessagePeek(message, true);
    }
    // While the game is inactive this does not return until a message arrives, so the loop neither
    // decodes nor shows frames meanwhile.
    while (!platMessagePeek(message, true)) {
        platMessageWait(100);
    }
    return true;
}

void binkMessageLoop()
{
    PlatMessage message;
    platMessagePeek(&message, false);
    if (movie.musicTrack != BINK_NO_TRACK) {
        soundEventTrackBegin(movie.musicTrack);
    }
    while (!movie.finished) {
        platSleepMs(0);
        if (binkMessageTake(&message)) {
            if (message.message == WM_QUIT) {
                // The program's own loop must still see that it is to end.
                platMessagePostQuit(int(message.wParam));
                break;
            }
            platWindowDispatch(mainWindowGet(), message);
            // One message is handled per pass, and no frame is shown or decoded until the queue is
            // empty. Going back to the loop condition also notices a binkStop made while the
            // message was dispatched.
            continue;
        }
        if (!mainAppActive || movie.paused) {
            continue;
        }
        if (movie.frameReady) {
            movie.frameReady = false;
            // This frame was decoded in an earlier pass, so it must be shown before the next step
            // decodes further.
            movie.display(binkUserPaintCallback);
            ++movie.displayed;
        }
        platSleepMs(0);
        binkFrameStep();
    }
    if (movie.musicTrack != BINK_NO_TRACK) {
        soundEventTrackFadeOut(0.0f);
    }
}

void binkCopy(void* destination, int32_t pitch, int32_t x, int32_t y, PlatMoviePixels pixels)
{
    platMovieCopy(movie.movie, destination, pitch, BINK_HEIGHT, x, y, pixels);
}

// The 16-bit pixels the format argument asks for.
PlatMoviePixels binkPixels16()
{
    return movie.format16 == BINK_FORMAT_565 ? PlatMoviePixels::Rgb565 : PlatMoviePixels::Rgb555;
}

void binkGdiDisplay(BinkCopyFn copy, int bits)
{
    // 1280 bytes for 16 bits, 2560 for 32. For renderer kind -1, binkUserPaintCallback picks the
    // pixel format by this pitch.
    const int32_t pitch = BINK_WIDTH * bits / 8;
    copy(nullptr, pitch, 0, 0);
    int32_t x = 0;
    int32_t y = 0;
    if (!mainFullscreen) {
        // On a 1024 x 768 screen the picture goes to (192, 144); in full screen it stays at (0,
        // 0).
        x = (mainScreenWidth - BINK_WIDTH) / 2;
        y = (mainScreenHeight - BINK_HEIGHT) / 2;
    }
    // The window takes a bitmap's rows bottom first.
    shotRowsFlip(player.frameBuffer.data(), size_t(pitch), BINK_HEIGHT);
    platWindowPicturePut(mainWindowGet(), player.frameBuffer.data(), BINK_WIDTH, BINK_HEIGHT, pitch, bits, x, y);
}

} // namespace

int binkInit(int32_t rendererKind)
{
    CALL_TRACE();
    if (rendererKind != 0 && rendererKind != 2 && rendererKind != 3 && rendererKind != -1) {
        debugFatalExitf(__FILE__, __LINE__, "what's this type: %d [binkInit]", int(rendererKind));
    }
    player.kind = rendererKind;
    // Kind -1 gets 4 bytes a pixel, 1228800 in all, so its buffer also holds the 16-bit frames it
    // may be asked for.
    const size_t bytes = rendererKind == 0 ? 2 : 4;
    player.frameBuffer.assign(size_t(BINK_WIDTH) * BINK_HEIGHT * bytes, 0);
    binkClockStart();
    return 1;
}

int binkClose()
{
    CALL_TRACE();
    kbdStateClearAll();
    // Swapping with an empty vector gives the memory back, where clear would keep it. From here
    // binkBufferGet returns null and a copy into the buffer does nothing.
    std::vector<uint8_t>().swap(player.frameBuffer);
    return 1;
}

uint8_t* binkBufferGet()
{
    return player.frameBuffer.empty() ? nullptr : player.frameBuffer.data();
}

float binkFrameRateGet()
{
    return movie.movie != nullptr ? movie.frameRate : 0.0f;
}

int binkPlay(const char* fileName, BinkDisplayFn display, BinkFrameFn frameCallback, int32_t format16, int32_t,
             int32_t musicTrack)
{
    CALL_TRACE();
    if (!mainAppActive) {
        return 0;
    }
    if (musicTrack != BINK_NO_TRACK) {
        binkSoundTick();
        platSleepMs(BINK_MUSIC_SETTLE_MS);
        binkSoundTick();
    }
    // Wipes the last movie's flags, clock and callbacks, so a stop or pause made between movies
    // has no effect on this one.
    movie = {};
    movie.movie = binkFileOpen(fileName);
    if (movie.movie == nullptr) {
        return 0;
    }
    movie.frameRate = float(platMovieFrameRate(movie.movie)) / float(platMovieFrameRateDivisor(movie.movie));
    binkPlaying = 1;
    movie.format16 = format16;
    movie.display = display;
    if (movie.display == nullptr) {
        movie.display = dispDepthGet() <= 16 ? binkGdiDisplay16 : binkGdiDisplay32;
    }
    movie.frameCallback = frameCallback;
    movie.musicTrack = musicTrack;
    // Returns when playback ends; the movie must stay open until then because the loop and the
    // copy procedure use it.
    binkMessageLoop();
    platMovieClose(movie.movie);
    movie.movie = nullptr;
    binkPlaying = 0;
    return 1;
}

int binkStop()
{
    // Sets the flag and no more. binkPlay closes the movie after its loop has seen it, so a
    // callback may stop the movie in the middle of a step.
    movie.finished = true;
    return 1;
}

int binkPause(int pause)
{
    if (pause) {
        movie.paused = true;
        return 1;
    }
    movie.paused = false;
    binkClockStart();
    // A movie paused at frame 40 resumes with target 40, whatever the length of the pause.
    movie.baseFrame = movie.movie != nullptr ? platMovieFrameNumber(movie.movie) : 0;
    return 1;
}

void binkUserPaintCallback(void* destination, int32_t pitch, int32_t x, int32_t y)
{
    const std::lock_guard<std::mutex> hold(player.lock);
    if (destination != nullptr) {
        binkCopy(destination, pitch, x, y, PlatMoviePixels::Rgb565);
        return;
    }
    uint8_t* buffer = binkBufferGet();
    if (buffer == nullptr) {
        return;
    }
    switch (player.kind) {
    case 0:
        // The in-house software renderer draws 16-bit frames as 4-4-4-4 pixels.
        binkCopy(buffer, BINK_PITCH_16, 0, 0, PlatMoviePixels::Argb4444);
        break;
    case 2:
    case 3:
        binkCopy(buffer, BINK_PITCH_32, 0, 0, PlatMoviePixels::Rgba32);
        break;
    case -1:
        binkCopy(buffer, pitch == BINK_PITCH_16 ? BINK_PITCH_16 : BINK_PITCH_32, 0, 0,
                 pitch == BINK_PITCH_16 ? binkPixels16() : PlatMoviePixels::Rgba32);
        break;
    default:
        debugFatalExitf(__FILE__, __LINE__, "what's this type: %d [binkUserPaintCallback]", int(player.kind));
    }
}

void binkGdiDisplay16(BinkCopyFn copy)
{
    binkGdiDisplay(copy, 16);
}

void binkGdiDisplay32(BinkCopyFn copy)
{
    binkGdiDisplay(copy, 32);
}
