// Animatics over the movie player.
//
// "Movies\animatics.lst": text lines of at most 127 characters; a line longer
// than 4 characters that begins with neither ";" nor "/" reads "%d %s", the
// movie's number (0 to 18) and its name without extension.
#include "render/animatic.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "audio/music.h"
#include "audio/sound.h"
#include "audio/soundevent.h"
#include "audio/speech.h"
#include "audio/subtitle.h"
#include "core/calllog.h"
#include "core/debug.h"
#include "core/file.h"
#include "core/lang.h"
#include "core/main.h"
#include "core/mem.h"
#include "render/glcap.h"
#include "render/glc.h"
#include "render/gldll.h"
#include "render/glide.h"
#include "render/prim.h"
#include "render/rnd.h"
#include "render/rndstate.h"
#include "render/shot.h"
#include "render/tr.h"
#include "render/view.h"
#include "script/nis.h"
#include "script/nislocal.h"
#include "script/tut.h"
#include "ui/mouse.h"

// Turns numbers into movie names from a text list and plays those movies with timed subtitles.
// animaticPlay resets the shared record, loads the subtitle script, points the subtitle clock at
// the record and hands the player a frame callback and a display procedure. The callback stores
// the frame number, fires the script events that are due and moves the clock; the display
// procedure draws a frame only when that number has grown. animaticEnd must follow the set-up,
// because it restores the clock and volumes saved there and frees the script.
char animaticNames[ANIMATIC_COUNT][ANIMATIC_NAME_CAPACITY] = {};

namespace {

constexpr const char* ANIMATIC_LIST = "Movies\\animatics.lst";
constexpr size_t ANIMATIC_LINE_CAPACITY = 128;
constexpr int32_t ANIMATIC_POST_MOVIE_SKIP = 8;
constexpr int32_t ANIMATIC_BAND_LEAST = 128;
constexpr uint32_t ANIMATIC_BLACK = 0xFF000000u;
constexpr GLenum ANIMATIC_SOFTWARE_FRAME_FORMAT = 0x805B; // the in-house renderer's 4-4-4-4 pixels
constexpr int32_t ANIMATIC_LIT_PALETTE_555 = 15;
constexpr size_t ANIMATIC_FRAME_PITCH = 640 * 4;    // 32-bit frames of the other renderers
constexpr size_t ANIMATIC_FRAME_PITCH_16 = 640 * 2; // 16-bit frames of the software renderer

// Per movie: set by animaticPlay, put back by animaticEnd.
struct {
    // Written by animaticFrameCallback and compared with lastShown by the display procedures. Both
    // start at 0, so nothing is drawn until a frame number of at least 1 has been reported.
    int32_t currentFrame = 0;
    int32_t lastShown = 0;
    // Owned here: allocated by animaticSubtitlesLoad, freed by animaticEnd. It stays null for a
    // movie played by file name, and the callback then fires no events.
    NisHeader* script = nullptr;
    // Index of the first event not yet fired. It only rises during a movie, so an event fires
    // once.
    int32_t nextEvent = 0;
    // Seconds into the movie. subtitleTime points here while the movie plays, so this field must
    // outlive the playback.
    float movieTime = 0.0f;
    float* savedClock = nullptr;
    float volumes[3] = {0, 0, 0}; // effects, speech, music
    // Largest region bottom drawn so far in this movie. It never shrinks until animaticPlay resets
    // it, so the band still covers text from a region that has since closed.
    int32_t subtitleHeight = 0;
} animatic;

void animaticListLine(const char* line)
{
    if (std::strlen(line) <= 4 || line[0] == ';' || line[0] == '/') {
        return;
    }
    int number = -1;
    char name[ANIMATIC_LINE_CAPACITY] = {};
    // The width 127 leaves room for the terminator in name. A name may have at most 31 characters,
    // since the table entry must hold its terminator too. When two lines give the same number, the
    // later one wins.
    if (std::sscanf(line, "%d %127s", &number, name) != 2 || number < 0 || number >= ANIMATIC_COUNT ||
        std::strlen(name) >= size_t(ANIMATIC_NAME_CAPACITY)) {
        return;
    }
    std::memcpy(animaticNames[number], name, std::strlen(name) + 1);
}

// The cards of every shown region against the movie's clock, with identity
// matrices; the lowest region bottom becomes the band's height.
void animaticSubtitlesDraw()
{
    glDll.glMatrixMode(GL_PROJECTION);
    glDll.glPushMatrix();
    glDll.glLoadIdentity();
    glDll.glMatrixMode(GL_MODELVIEW);
    glDll.glPushMatrix();
    glDll.glLoadIdentity();
    for (SubtitleRegion& region : subtitleRegions) {
        if (region.enabled && region.lineCount > 0) {
            subtitleCardsRender(&region);
            animatic.subtitleHeight = std::max(animatic.subtitleHeight, region.screenY1);
        }
    }
    glDll.glMatrixMode(GL_PROJECTION);
    glDll.glPopMatrix();
    glDll.glMatrixMode(GL_MODELVIEW);
    glDll.glPopMatrix();
}

// Black behind the subtitles when they sit in the upper half.
void animaticSubtitleBand()
{
    const int32_t height = animatic.subtitleHeight;
    if (height > 0 && height < mainScreenHeight / 2) {
        // A height of 40 gives a band 128 high and a height of 200 keeps 200, provided each is
        // less than half the screen height.
        const PrimRect band = {-1, 0, mainScreenWidth, std::max(height, ANIMATIC_BAND_LEAST)};
        primRectFill2D(&band, ANIMATIC_BLACK);
    }
}

// True when the frame is newer than the last one shown, which it becomes.
bool animaticFrameIsNew()
{
    if (animatic.currentFrame <= animatic.lastShown) {
        return false;
    }
    animatic.lastShown = animatic.currentFrame;
    return true;
}

// GL and the tiles take pictures bottom row first; the frame buffer holds
// its top row first, so each renderer gets it turned over.
void animaticFrameDraw(uint8_t* frame)
{
    const bool software = glCapRenderer.type == GLCAP_RENDERER_SOFTWARE;
    // The rows are turned over in the buffer itself, so a frame may pass through here only once
    // per copy; a second pass would turn it upside down again. The pitch must match the pixel
    // size: 1280 bytes a row for 16-bit frames, 2560 for 32-bit ones.
    shotRowsFlip(frame, software ? ANIMATIC_FRAME_PITCH_16 : ANIMATIC_FRAME_PITCH, 480);
    switch (glCapRenderer.type) {
    case GLCAP_RENDERER_OPENGL: glcImageScreenDraw(reinterpret_cast<const uint32_t*>(frame)); break;
    case GLCAP_RENDERER_SOFTWARE:
        glDll.glDrawPixels(640, 480, ANIMATIC_SOFTWARE_FRAME_FORMAT, GL_UNSIGNED_BYTE, frame);
        break;
    case GLCAP_RENDERER_D3D: glDll.glDrawPixels(640, 480, GL_RGBA, GL_UNSIGNED_BYTE, frame); break;
    default:
        debugFatalExitf(__FILE__, __LINE__, "what's this MRXtype: %d [binkSimpleDisplayProc]", int(glCapRenderer.type));
    }
}

} // namespace

void animaticListClear()
{
    CALL_TRACE();
    std::memset(animaticNames, 0, sizeof animaticNames);
}

void animaticListLoad()
{
    CALL_TRACE();
    // Emptied before the file is looked for, so without a list animaticPlay returns 0 for every
    // number from 0 up.
    std::memset(animaticNames, 0, sizeof animaticNames);
    if (fileCheckExists(ANIMATIC_LIST, 0) <= 0) {
        return;
    }
    const FileHandle file = fileOpen(ANIMATIC_LIST, FILE_TEXT | FILE_QUIET);
    if (file == 0) {
        return;
    }
    char line[ANIMATIC_LINE_CAPACITY];
    while (fileTextLineGet(file, line, sizeof line) != FILE_END_OF_FILE) {
        animaticListLine(line);
    }
    fileHandleClose(file);
}

NisHeader* animaticSubtitlesLoad(const char* path)
{
    animatic.nextEvent = 0;
    auto* header = static_cast<NisHeader*>(memAlloc(sizeof(NisHeader), 0));
    *header = NisHeader{};
    // The one field set here to something other than its default.
    header->focusObject = -1;
    if (path == nullptr) {
        return header;
    }
    char localised[FILE_PATH_CAPACITY];
    const char* folder = langLanguage == 1 ? "French\\" : langLanguage == 2 ? "German\\" : "";
    const char* slash = std::strrchr(path, '\\');
    // Length of the folder part with its backslash, 0 without one. The language folder goes in at
    // this point: "Movies\x.script" has a head of 7 and becomes "Movies\French\x.script" for
    // language 1.
    const size_t head = slash != nullptr ? size_t(slash + 1 - path) : 0;
    // A path that would be cut short is not opened; the caller gets the record without events.
    if (std::snprintf(localised, sizeof localised, "%.*s%s%s", int(head), path, folder, path + head) >=
        int(sizeof localised)) {
        return header;
    }
    if (fileCheckExists(localised, 0) > 0) {
        nisScriptRead(header, localised);
    }
    return header;
}

void animaticFrameCallback(int32_t frames)
{
    // Stored before the early return, because movies without a script still need it to get their
    // frames shown.
    animatic.currentFrame = frames;
    NisHeader* script = animatic.script;
    const float rate = binkFrameRateGet();
    if (script == nullptr || rate <= 0.0f) {
        return;
    }
    const float t = float(frames) / rate;
    NisPlaying playing = {};
    playing.header = script;
    playing.time = t;
    // Events must be sorted by time, as the loop stops at the first later one. At 15 frames a
    // second, frame 45 gives t = 3.0 and fires every pending event up to and including 3.0
    // seconds, so skipped frames lose no events.
    while (animatic.nextEvent < script->eventCount && script->events[animatic.nextEvent].time <= t) {
        nisEventFire(&playing, &script->events[animatic.nextEvent++]);
    }
    // The clock moves after the events and before the cards are built, so the cards are built
    // against this frame's time.
    animatic.movieTime = t;
    subtitleCardsBuild();
}

void binkSimpleDisplayProc(BinkCopyFn copy)
{
    if (!animaticFrameIsNew()) {
        return;
    }
    copy(nullptr, 0, 0, 0);
    GLint mode = GL_MODELVIEW;
    GLfloat projection[16];
    glDll.glGetIntegerv(GL_MATRIX_MODE, &mode);
    glDll.glMatrixMode(GL_PROJECTION);
    glDll.glGetFloatv(GL_PROJECTION_MATRIX, projection);
    glDll.glLoadIdentity();
    viewOrtho2D(0.0, double(mainScreenWidth), 0.0, double(mainScreenHeight));
    // Centres the 640 by 480 picture in pixel units: a 1024 by 768 screen gives 192 and 144.
    glDll.glRasterPos2f(float((mainScreenWidth - 640) / 2), float((mainScreenHeight - 480) / 2));
    animaticFrameDraw(binkBufferGet());
    glDll.glMatrixMode(GL_PROJECTION);
    // The caller's projection and matrix mode must be back before the subtitles are drawn, since
    // that step pushes and pops whatever is current.
    glDll.glLoadMatrixf(projection);
    glDll.glMatrixMode(GLenum(mode));
    animaticSubtitlesDraw();
    rndFlushAndSwap();
    // Painted after the swap, so it lies beneath the next frame's picture and cards rather than
    // over the text just shown.
    animaticSubtitleBand();
}

void animaticGlideDisplay(BinkCopyFn copy)
{
    if (!animaticFrameIsNew()) {
        return;
    }
    int32_t stride = 0;
    // Without a frame pointer only the picture is left out; subtitles and swap still happen. The
    // frame already counts as shown and is not tried again.
    if (void* frame = glideLfbLock(&stride); frame != nullptr) {
        copy(frame, stride, (mainScreenWidth - 640) / 2, (mainScreenHeight - 480) / 2);
    }
    glideLfbLock(nullptr);
    animaticSubtitlesDraw();
    glideBufferSwap();
    animaticSubtitleBand();
}

int animaticPlay(int32_t number, const char* fileName)
{
    CALL_TRACE();
    if (tutorialGame != 0) {
        return 0;
    }
    animatic.currentFrame = 0;
    animatic.lastShown = 0;
    animatic.subtitleHeight = 0;
    rndPostMovieSkip = 0;
    subtitleRegionsReset();
    char moviePath[FILE_PATH_CAPACITY];
    if (number < 0) {
        if (fileName == nullptr) {
            return 0;
        }
        std::snprintf(moviePath, sizeof moviePath, "%s", fileName);
    } else {
        if (number >= ANIMATIC_COUNT || animaticNames[number][0] == '\0') {
            return 0;
        }
        char scriptPath[FILE_PATH_CAPACITY];
        std::snprintf(moviePath, sizeof moviePath, "Movies\\%s.bik", animaticNames[number]);
        std::snprintf(scriptPath, sizeof scriptPath, "Movies\\%s.script", animaticNames[number]);
        // Every refusal returns before this allocation and before the sound, cursor and clock are
        // touched, so those returns need no animaticEnd.
        animatic.script = animaticSubtitlesLoad(scriptPath);
    }
    soundEventTrackFadeOut(0.0f);
    soundchannelsstopall(0.0f, 1);
    binkInit(glCapRenderer.type);
    rndSetClearColor(ANIMATIC_BLACK);
    rndClearAllBuffers();
    mouseCursorOff();
    // The old pointer must be saved before subtitleTime is redirected, or animaticEnd could not
    // give it back.
    animatic.savedClock = subtitleTime;
    animatic.movieTime = 0.0f;
    subtitleTime = &animatic.movieTime;
    soundEventVolumesGet(&animatic.volumes[0], &animatic.volumes[1], &animatic.volumes[2]);
    const BinkDisplayFn display =
        glCapRenderer.glideFrameBuffer && glideIsPresent() ? animaticGlideDisplay : binkSimpleDisplayProc;
    const int32_t format = trLitPaletteQuery() == ANIMATIC_LIT_PALETTE_555 ? 0 : BINK_FORMAT_565;
    const int result = binkPlay(moviePath, display, animaticFrameCallback, format, 0, -1);
    animaticEnd();
    return result;
}

void animaticEnd()
{
    subtitleTime = animatic.savedClock;
    soundEventTrackFadeOut(0.0f);
    mouseCursorOn();
    rndClearAllBuffers();
    binkClose();
    soundchannelsstopall(0.0f, 1);
    speechQueuesReset();
    subtitleRegionsReset();
    soundEventMusicVolumeScaled(animatic.volumes[2]);
    soundEventSpeechVolumeScaled(animatic.volumes[1]);
    soundEventSFXVolumeScaled(animatic.volumes[0]);
    rndPostMovieSkip = ANIMATIC_POST_MOVIE_SKIP;
    nisDelete(animatic.script);
    // Must be cleared: a movie played by file name does not set the script, and the callback would
    // otherwise read the freed one.
    animatic.script = nullptr;
}
