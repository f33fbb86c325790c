// The renderer: binds a rendering context to the game window, sets the
// default GL state once and runs the render task, which draws one whole frame
// on every idle step of the scheduler (the region render list, the cinematic
// letterbox, subtitles, the sync overlay, the cursor and the plug image),
// takes screenshots and presents.  It also re-creates the context after a
// renderer change and releases it at shutdown.  Main thread only.
#pragma once
#include <cstddef>
#include <cstdint>

#include <GL/gl.h>

#include "render/rndscene.h"

struct Camera;
struct PlatWindow;
struct PlatGLSurface;

// Size and window of the rendering context.
struct RndInitParams {
    int32_t width;
    int32_t height;
    PlatWindow* window;
};

// What draws the game view for a camera: rndSceneRender (of render/rndscene.h),
// or an empty function while an input demo only catches up.
using RndRenderFn = void (*)(Camera* camera);
extern RndRenderFn rndRenderFunction;

// Set while a full-screen manager screen is open: the frame is cleared to
// black behind it.
extern int32_t rndManagerScreenOn;
// Frames drawn since start-up.
extern int32_t rndFrameCounter;
// Render width divided by height, set with every context.
extern float rndAspectRatio;
// Frames drawn but not presented after a movie (the movie player sets it to 8).
extern int32_t rndPostMovieSkip;
// The collision statistics debug switch (key 111).
extern int32_t rndCollisionStatsOn;

// Creates the context and sets the default state: 0 on success, 1 on failure
// (after a debug message).
int rndInit(const RndInitParams* params);
// Re-creates the context after a renderer change: for an OpenGL driver
// library (useSystemGL 1) or the in-house library (0); 1 on success.
int rndContextReinit(const RndInitParams* params, int useSystemGL);
// Releases the context (and the window's surface).
void rndContextRelease();
// The pixel format of the game window's surface; 1 on success.
int rndPixelFormatSetup(PlatGLSurface* surface);
// 1 unless the surface's format needs a palette.
int rndPaletteCheck(PlatGLSurface* surface);

// The render task's body: one frame per scheduler step, forever.
void rndFrameTask();
// One frame of the render task, from the speech tick to the present.
void rndFrame();

// Presents the frame (and sleeps a millisecond).
void rndFlushAndSwap();
// Clears the colour buffer to black, leaving the clear colour as it was.
void rndClearToBlack();
// Clears every buffer of the swap chain.
void rndClearAllBuffers();

// The 1.85:1 cinematic bars; with the scissor already on, only while they fade.
void rndLetterboxDraw(int scissorWasOn);
// The sync-error texts and lag icons of a network or played-back game.
void rndSyncErrorsDraw();
// 1 loads "plug.tga" as a texture, 0 frees it.
void rndPlugImageSet(int load);
// Draws the plug image at the bottom right of the screen (loading it first).
void rndPlugImageDraw();
// Loads an uncompressed 32-bit TGA file into a new texture: its name, and the
// size in *width and *height; 0 (nothing made) when the file does not fit.
GLuint rndPlugImageLoad(const char* path, int* width, int* height);
// Turns the bytes of an uncompressed 32-bit TGA file into RGBA pixels in
// place; where they start, with the size in *width and *height, or null when
// the header or the size does not fit the bytes.
uint8_t* rndPlugImageDecode(uint8_t* bytes, size_t size, int* width, int* height);

// Key-catcher callback of key 111: toggles the collision statistics.
uint32_t rndCollisionStatsToggle(struct Region* region, uintptr_t id, uint32_t event, uint32_t data);
