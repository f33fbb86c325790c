/*
 * Keeps one rendering context for the game window through either of two paths, the in-house
 * library or system OpenGL, and draws one frame per scheduler step. rndInit has to succeed before
 * the first frame, because it creates the context that the default GL state needs;
 * rndContextReinit later rebuilds only the context, the array entry points and the sizes.
 * rndFrameTask loops over rndFrame, which draws the regions first, then the overlays and the
 * cursor, and ends in rndPresent. The static rnd record holds the context and the screenshot
 * request, while the counters and flags that hold back a present are globals shared with other
 * modules.
 */
#include "render/rnd.h"

#include "audio/soundevent.h"
#include "audio/speech.h"
#include "audio/subtitle.h"
#include "core/calllog.h"
#include "core/debug.h"
#include "core/kbd.h"
#include "core/main.h"
#include "core/maincmdline.h"
#include "core/maingame.h"
#include "core/mainrender.h"
#include "core/task.h"
#include "ingame/mr.h"
#include "platform/gl/glwindow.h"
#include "platform/keys.h"
#include "platform/time.h"
#include "platform/vmem.h"
#include "render/glc.h"
#include "render/glcap.h"
#include "render/gldll.h"
#include "render/rndscene.h"
#include "render/rndstate.h"
#include "render/shot.h"
#include "script/nis.h"
#include "script/tutpointer.h"
#include "ui/fe.h"
#include "ui/mouse.h"
#include "ui/region.h"
#include "universe/demo.h"
#include "universe/univ.h"

// Also compared by address in rndPresent: while a demo plays in a running game, any value other
// than rndSceneRender stops the frame from being presented.
RndRenderFn rndRenderFunction = rndSceneRender;
int32_t rndManagerScreenOn = 0;
int32_t rndFrameCounter = 0;
float rndAspectRatio = 4.0f / 3.0f;
int32_t rndPostMovieSkip = 0;
int32_t rndCollisionStatsOn = 0;

// Per program: the context and what the frame task keeps between frames.
static struct {
    PlatWindow* window = nullptr;
    PlatGLSurface* surface = nullptr; // the window's surface (system OpenGL path)
    PlatGLContext* context = nullptr; // system OpenGL path
    int32_t width = 640;
    int32_t height = 480;
    uint8_t scissorWasOn = 0;  // the scissor state of the frame being drawn
    int32_t screenshotRequested = 0;
} rnd;

// The feature codes the frame task sends the in-house renderer.
static constexpr uint32_t MRX_FRAME_FULL = 0x4601;
static constexpr uint32_t MRX_FRAME_DIRTY_ONLY = 0x4600;
static constexpr uint32_t MRX_RASTER_SKIP_ON = 0x4640;
static constexpr uint32_t MRX_RASTER_SKIP_OFF = 0x4641;
static constexpr uint32_t MRX_PAUSE_KEY = 0x2002;

static constexpr int RND_COLLISION_STATS_KEY = 111;

// Works on a surface that has no context yet. The context takes its format from the surface, so
// rndSystemContextCreate calls this before wglCreateContext.
int rndPixelFormatSetup(PlatGLSurface* surface)
{
    PlatPixelFormat format;
    format.flags = PLAT_PFD_DRAW_TO_WINDOW | PLAT_PFD_SUPPORT_OPENGL | PLAT_PFD_DOUBLEBUFFER;
    format.pixelType = PLAT_PFD_TYPE_RGBA;
    format.colorBits = uint8_t(mainScreenDepth);
    format.depthBits = 16;
    // This system counts as an NT one: the system's calls choose and set.
    const int index = platGLPixelFormatChoose(surface, &format);
    if (index == 0) {
        debugPrintf("\nChoosePixelFormat failed (%s).", platGLError());
        return 0;
    }
    if (platGLPixelFormatSet(surface, index, &format) != 1) {
        debugPrintf("\nSetPixelFormat failed (%s).", platGLError());
        return 0;
    }
    return 1;
}

int rndPaletteCheck(PlatGLSurface* surface)
{
    PlatPixelFormat format;
    platGLPixelFormatDescribe(surface, platGLPixelFormatGet(surface), sizeof format, &format);
    if (format.flags & PLAT_PFD_NEED_PALETTE) {
        debugPrint("rndInit: needs paletted display");
        return 0;
    }
    return 1;
}

// The system OpenGL path: surface, pixel format and a current context.
// Returns the debug message of the failure, or null.
static const char* rndSystemContextCreate(PlatWindow* window)
{
    // Window and surface are stored before the steps that can fail, so that rndContextRelease can
    // still give the surface back after a failed creation.
    rnd.window = window;
    rnd.surface = platGLSurfaceGet(window);
    if (!rndPixelFormatSetup(rnd.surface)) {
        return "\nrndInit: GL couldn't setupPixelFormat";
    }
    if (!rndPaletteCheck(rnd.surface)) {
        return "\nrndInit: GL couldn't setupPalette";
    }
    rnd.context = glDll.wglCreateContext(rnd.surface);
    if (!rnd.context || !glDll.wglMakeCurrent(rnd.surface, rnd.context)) {
        return "\nrndInit: GL couldn't create a rendering context";
    }
    return nullptr;
}

// The in-house path: the library binds its context to the window itself.
static bool rndInHouseContextCreate(const RndInitParams* params)
{
    auto initPosition = reinterpret_cast<MrxAuxInitPositionFn>(glDll.wglGetProcAddress("mrxauxInitPosition"));
    rnd.window = params->window;
    glCapMrx.mrxCreateWindow(params->window, mainScreenWidth, mainScreenDepth);
    // Fails both when the entry point is missing and when it returns 0; the && keeps a null
    // pointer from being called.
    return initPosition && initPosition(0, 0, params->width, params->height, mainScreenDepth) != 0;
}

// On Windows wglGetProcAddress needs a current context, and its addresses may hold for that
// context only. Both rndInit and rndContextReinit therefore call this after creating theirs.
// Without the extension the pointers become null.
static void rndArraysEntriesFetch()
{
    glDll.glLockArraysEXT = reinterpret_cast<decltype(glDll.glLockArraysEXT)>(glDll.wglGetProcAddress("glLockArraysEXT"));
    glDll.glUnlockArraysEXT =
        reinterpret_cast<decltype(glDll.glUnlockArraysEXT)>(glDll.wglGetProcAddress("glUnlockArraysEXT"));
}

static void rndSizeSet(const RndInitParams* params)
{
    rnd.width = params->width;
    rnd.height = params->height;
    // The casts matter: 640 by 480 gives 1.333, where an integer division would give 1. The height
    // must not be zero.
    rndAspectRatio = float(params->width) / float(params->height);
    mainAspectScaleCompute();
}

int rndInit(const RndInitParams* params)
{
    CALL_TRACE();
    if (glCapMrx.inHouse) {
        if (!rndInHouseContextCreate(params)) {
            debugPrint("\nrndInit: MRX couldn't initPositionProc");
            return 1;
        }
    } else if (const char* failure = rndSystemContextCreate(params->window)) {
        debugPrint(failure);
        return 1;
    }

    // Needs the context made above, and has to precede the reads of glCapRenderer, such as
    // depthFunction near the end.
    glCapDetect();
    if (!glCapSupported(GL_SHARED_TEXTURE_PALETTE_EXT)) {
        glCapRenderer.noPalette = 1;
    }

    rndSetClearColor(0xff000000);
    glDll.glClearDepth(1.0);
    glDll.glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    rndStateAdditiveBlendMark(0);
    glDll.glEnable(GL_DEPTH_TEST);
    glDll.glEnable(GL_LIGHTING);

    static const GLfloat ambient[4] = {0.9f, 0.5f, 0.5f, 1.0f};
    static const GLfloat diffuse[4] = {0.8f, 0.8f, 0.8f, 1.0f};
    static const GLfloat specular[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    glDll.glLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
    glDll.glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
    glDll.glLightfv(GL_LIGHT0, GL_SPECULAR, specular);
    glDll.glLightModelf(GL_LIGHT_MODEL_TWO_SIDE, 1.0f);
    glDll.glEnable(GL_LIGHT0);

    glDll.glCullFace(GL_BACK);
    glDll.glEnable(GL_CULL_FACE);

    rndPostSceneCallback = nullptr;
    rndFrameCounter = 0;
    rndSizeSet(params);

    static const uint8_t statsKey[1] = {RND_COLLISION_STATS_KEY};
    regionKeyCatcherCreate(&regionRoot, 0, RPE_KEY_DOWN, rndCollisionStatsToggle, 1, statsKey);

    glDll.glDepthFunc(glCapRenderer.depthFunction);
    rndArraysEntriesFetch();
    return 0;
}

// Returns 1 for success, the reverse of rndInit. It sets none of the GL defaults of rndInit,
// detects no capabilities and leaves rndFrameCounter running.
int rndContextReinit(const RndInitParams* params, int useSystemGL)
{
    CALL_TRACE();
    if (useSystemGL) {
        if (const char* failure = rndSystemContextCreate(params->window)) {
            debugPrint(failure);
            return 0;
        }
    } else if (!rndInHouseContextCreate(params)) {
        return 0;
    }
    rndArraysEntriesFetch();
    rndSizeSet(params);
    return 1;
}

void rndContextRelease()
{
    CALL_TRACE();
    if (glCapMrx.inHouse) {
        glCapMrx.mrxDeleteWindow(rnd.window);
    } else if (rnd.context) {
        // The context is unbound before it is deleted, and the surface goes last because the
        // context was made on it.
        glDll.wglMakeCurrent(nullptr, nullptr);
        glDll.wglDeleteContext(rnd.context);
    }
    rnd.context = nullptr;
    if (rnd.surface) {
        platGLSurfaceRelease(rnd.window, rnd.surface);
        rnd.surface = nullptr;
    }
}

uint32_t rndCollisionStatsToggle(Region*, uintptr_t, uint32_t, uint32_t)
{
    rndCollisionStatsOn = !rndCollisionStatsOn;
    debugPrintf("\nCollision stats printing %s", rndCollisionStatsOn ? "ON" : "OFF");
    return 0;
}

void rndFlushAndSwap()
{
    glDll.glFlush();
    if (!glCapMrx.inHouse) {
        // This system counts as an NT one: the system's swap, always.
        platGLSwapBuffers(rnd.surface);
    }
    platSleepMs(1);
}

void rndClearToBlack()
{
    // Where the clear colour can't be queried it couldn't be put back either, so the buffer is
    // cleared with whatever colour is set.
    if (!glCapSupported(GL_COLOR_CLEAR_VALUE)) {
        glDll.glClear(GL_COLOR_BUFFER_BIT);
        return;
    }
    GLfloat colour[4] = {0, 0, 0, 1};
    glDll.glGetFloatv(GL_COLOR_CLEAR_VALUE, colour);
    glDll.glClearColor(0, 0, 0, 1);
    glDll.glClear(GL_COLOR_BUFFER_BIT);
    glDll.glClearColor(colour[0], colour[1], colour[2], colour[3]);
}

void rndClearAllBuffers()
{
    if (glDll.glClear == nullptr) {
        return; // no renderer loaded: nothing to clear
    }
    // Each round clears one buffer and swaps it away, so three rounds reach both buffers of a
    // double-buffered window and the third of a chain of three.
    for (int i = 0; i < 3; ++i) {
        glDll.glClear(GL_COLOR_BUFFER_BIT);
        rndFlushAndSwap();
    }
    if (glCapRenderer.type == GLCAP_RENDERER_SOFTWARE) {
        glCapMrx.mrxFeature(MRX_BUFFERS_CLEARED);
    }
}

// Steps 3 and 4: the start of the frame, clearing unless only dirty regions
// are redrawn.  Returns whether they are.
static bool rndFrameBegin()
{
    const bool dirtyOnly = feRedrawDirtyOnly() != 0;
    const bool inHouse = glCapMrx.inHouse != 0;
    if (dirtyOnly) {
        if (inHouse) {
            glCapMrx.mrxFeature(MRX_FRAME_DIRTY_ONLY);
            if (mainRasterSkip) {
                glCapMrx.mrxFeature(MRX_RASTER_SKIP_OFF);
            }
        }
        return true;
    }
    if (inHouse) {
        glCapMrx.mrxFeature(MRX_FRAME_FULL);
    }
    if (mainRenderEnabled) {
        if (inHouse) {
            glCapMrx.mrxFeature(mainRasterSkip && mainGameRunning ? MRX_RASTER_SKIP_ON : MRX_RASTER_SKIP_OFF);
        }
        // rndClearToBlack touches only the colour buffer, so the depth buffer needs its own clear
        // in that branch.
        if (rndManagerScreenOn) {
            rndClearToBlack();
            glDll.glClear(GL_DEPTH_BUFFER_BIT);
        } else {
            glDll.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        }
    }
    return false;
}

// Step 11: the subtitle regions, with the tutorial pointers before region 1.
static void rndSubtitlesDraw()
{
    for (int index = 0; index < SUBTITLE_REGION_COUNT; ++index) {
        SubtitleRegion& region = subtitleRegions[index];
        // Runs even when region 1 is disabled or empty, since only its rectangle is used. rndFrame
        // resets tutPointersDrawn, which limits this to once a frame.
        if (index == 1 && !tutPointersDrawn) {
            tutPointersDraw(region.screenX0, region.screenY0, region.screenX1, region.screenY1);
        }
        if (region.enabled && region.lineCount > 0) {
            subtitleTime = index == 0 ? &nisCurrentTime : &universe.time;
            subtitleCardsRender(&region);
        }
    }
}

// A pending press of a key, taken from both key-state tables.
static bool rndKeyPressTake(int key)
{
    // The masked bits hold a count of presses, and subtracting KBD_PRESSED_ONE takes one off. Each
    // table is tested before its subtraction, because a zero count would borrow from the other
    // bits of the byte.
    if ((kbdLatchedState[key] & KBD_PRESSED_MASK) == 0) {
        return false;
    }
    kbdLatchedState[key] = uint8_t(kbdLatchedState[key] - KBD_PRESSED_ONE);
    if (kbdLiveState[key] & KBD_PRESSED_MASK) {
        kbdLiveState[key] = uint8_t(kbdLiveState[key] - KBD_PRESSED_ONE);
    }
    return true;
}

// Steps 17 and 18: Scroll Lock asks for a screenshot; otherwise Pause.
static void rndKeysAndScreenshot()
{
    if (rndKeyPressTake(VK_SCROLL)) {
        // A Pause press made in the same frame stays pending, as the second take is not reached.
        // On the system OpenGL path a Pause press is taken but sends nothing.
        rnd.screenshotRequested = 1;
    } else if (rndKeyPressTake(VK_PAUSE) && glCapMrx.inHouse) {
        glCapMrx.mrxFeature(MRX_PAUSE_KEY);
    }
    if (!rnd.screenshotRequested) {
        return;
    }
    // Cleared before the buffer is reserved, so a failed reservation drops the screenshot instead
    // of trying again every frame.
    rnd.screenshotRequested = 0;
    // Three bytes a pixel: 640 by 480 needs 921600 bytes.
    const size_t bytes = size_t(rnd.width) * 3 * size_t(rnd.height);
    auto* pixels = static_cast<uint8_t*>(platMemoryReserve(bytes));
    if (!pixels) {
        return;
    }
    // Rows of any width are packed: the buffer has no room for padding.
    glDll.glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glDll.glReadPixels(0, 0, rnd.width, rnd.height, GL_RGB, GL_UNSIGNED_BYTE, pixels);
    shotSave(pixels, rnd.width, rnd.height);
    platMemoryRelease(pixels, bytes);
}

// Step 19: presents unless a renderer change, a movie's end or the front end
// asks to skip this frame.
static void rndPresent()
{
    // Leaves before the counters below, so frames of a demo that is catching up use up no skips.
    if (demoPlayback && mainGameRunning && rndRenderFunction != rndSceneRender) {
        return;
    }
    if (mainRenderSwapSkip >= 1) {
        // A count of 2 holds back two frames: the first leaves 1, the second reaches 0 and starts
        // the reinitialisation.
        if (--mainRenderSwapSkip == 0) {
            mainMrxReinit();
        }
    } else if (rndPostMovieSkip > 0) {
        --rndPostMovieSkip;
        feStackEmptied = 0;
    } else {
        if (!feStackEmptied) {
            if (glCapSupported(GLCAP_FAST_FRONT_END) && glcIsOn()) {
                if (glCapRenderer.type == GLCAP_RENDERER_SOFTWARE) {
                    // The frame went into the layer's buffer, which is never
                    // shown on this renderer: the interface draws again.
                    glcSwitch(0);
                    feFullRedrawRequest = 1;
                } else {
                    glcPresent();
                }
            }
            rndFlushAndSwap();
        }
        feStackEmptied = 0;
    }
}

void rndFrame()
{
    speechFrameTick();
    subtitleCardsBuild();
    glDll.glColor3ub(180, 180, 200);
    bool dirtyOnly = rndFrameBegin();
    if (dirtyOnly) {
        mouseCursorUnderRestore();
    } else {
        mouseCursorUnderForget();
    }
    // Read before the regions draw, and kept because the scissor test is switched off further down
    // while the letterbox still has to know.
    rnd.scissorWasOn = uint8_t(glDll.glIsEnabled(GL_SCISSOR_TEST) & 0xFF);
    regionRenderListDraw();
    ++rndFrameCounter;
    if (nisLetterboxLevel != 0.0f || (nisLetterboxOn && !rnd.scissorWasOn)) {
        rndLetterboxDraw(rnd.scissorWasOn);
    }
    glDll.glDisable(GL_SCISSOR_TEST);
    soundEventWorldTick();
    rndSubtitlesDraw();
    rndSyncErrorsDraw();
    mouseContextAnalyse();
    mouseCursorModeChoose();
    // Asked again, as drawing the regions may have changed the answer since rndFrameBegin. The
    // save comes before mouseCursorDraw, so that the saved pixels don't contain the cursor.
    dirtyOnly = feRedrawDirtyOnly() != 0;
    if (dirtyOnly) {
        mouseCursorUnderSave();
    }
    if (!glcIsOn()) {
        mouseCursorDraw();
    }
    if (igScreenCovering) {
        rndPlugImageDraw();
    }
    // Comes after all drawing and before the swap, so the screenshot reads the finished frame,
    // cursor and overlays included.
    rndKeysAndScreenshot();
    rndPresent();
    tutPointersDrawn = 0;
}

void rndFrameTask()
{
    taskYield();
    for (;;) {
        rndFrame();
        taskYield();
    }
}
