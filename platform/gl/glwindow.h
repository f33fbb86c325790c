// The window-system side of OpenGL: the drawing surface of a window, its
// pixel format, rendering contexts, buffer swaps and entry-point look-up
// (SDL2 underneath).  These are the calls that a renderer library without
// window-system entry points of its own (the system libGL.so.1) leaves to the
// system; the in-house renderer library links this code too.
//
// All of it runs on the thread that owns the window (the main thread).
#pragma once
#include <cstdint>

struct PlatWindow;
struct PlatGLSurface;  // the drawing surface of one window (its device context)
struct PlatGLContext;  // one rendering context

// Pixel-format flags.
constexpr uint32_t PLAT_PFD_DOUBLEBUFFER = 0x01;
constexpr uint32_t PLAT_PFD_DRAW_TO_WINDOW = 0x04;
constexpr uint32_t PLAT_PFD_SUPPORT_OPENGL = 0x20;
constexpr uint32_t PLAT_PFD_NEED_PALETTE = 0x80;
constexpr uint8_t PLAT_PFD_TYPE_RGBA = 0;

// What a rendering context draws into: buffer layout and sizes in bits.
struct PlatPixelFormat {
    uint16_t size = sizeof(PlatPixelFormat);
    uint16_t version = 1;
    uint32_t flags = 0;
    uint8_t pixelType = PLAT_PFD_TYPE_RGBA;
    uint8_t colorBits = 0;
    uint8_t alphaBits = 0;
    uint8_t accumBits = 0;
    uint8_t depthBits = 0;
    uint8_t stencilBits = 0;
    uint8_t auxBuffers = 0;
};

// The drawing surface of a window; null for a null window.  Every surface
// handed out is given back with platGLSurfaceRelease.
PlatGLSurface* platGLSurfaceGet(PlatWindow* window);
void platGLSurfaceRelease(PlatWindow* window, PlatGLSurface* surface);

// Index of the format that best fits the request (the one format a window
// here has, 1), or 0 when the request cannot be served (no window that takes
// GL, not RGBA, not for a window, not for OpenGL).
int platGLPixelFormatChoose(PlatGLSurface* surface, const PlatPixelFormat* request);
// Gives the surface that format; 1 on success, 0 on failure.  The sizes
// become the GL attributes of windows created afterwards.
int platGLPixelFormatSet(PlatGLSurface* surface, int index, const PlatPixelFormat* request);
// The surface's format index, 0 when none was set.
int platGLPixelFormatGet(PlatGLSurface* surface);
// Describes a format into *out (when out is non-null and bytes holds the
// record); returns the number of formats (1), 0 for a bad surface or index.
int platGLPixelFormatDescribe(PlatGLSurface* surface, int index, unsigned bytes, PlatPixelFormat* out);

// A compatibility-profile context for the surface's window (it is made
// current); null on failure, with the reason in platGLError().
PlatGLContext* platGLContextCreate(PlatGLSurface* surface);
// Makes the context current on the surface; a null context releases the
// current one.  1 on success, 0 on failure.
int platGLContextMakeCurrent(PlatGLSurface* surface, PlatGLContext* context);
// Deletes the context (released first when current); 1, or 0 for null.
int platGLContextDelete(PlatGLContext* context);
// Presents the back buffer of the surface's window; 1 on success.
int platGLSwapBuffers(PlatGLSurface* surface);
// Address of a GL entry point of the GL library the window system uses,
// null when it cannot be told.
void* platGLProcAddress(const char* name);
// Asks the GL library for its software rasteriser for contexts made from now
// on (honoured by Mesa before it first loads its driver).
void platGLSoftwareRequest();
// Text of the latest failure.
const char* platGLError();

// Inside the platform layer: sets the GL attributes that the next window's
// visual is chosen by (the last pixel format set, else 16-bit depth and
// double buffering).
void platGLWindowAttributesApply();
// Inside the platform layer: keeps the GL vendor libraries and drivers loaded
// now loaded for the rest of the run (called once a window or a context has
// loaded them).
void platGLDriversKeep();
