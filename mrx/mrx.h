// The in-house renderer library's own interface: the entries it offers
// beside the GL ones, the words of its extension string and its feature
// codes.  The game reaches every entry through the library's
// wglGetProcAddress; nothing here is linked.
#pragma once
#include <cstddef>
#include <cstdint>

struct PlatWindow;

// Words of the extension string.
#define MRX_EXTENSION_FEATURE "GL_MRX_mrx_feature"
#define MRX_EXTENSION_LIT_PALETTE "GL_MRX_lit_texture_palette"
#define MRX_EXTENSION_DIRECT3D "direct3d"

// Feature codes of mrxFeature (the game's callers name the others).
constexpr uint32_t MRX_FULLSCREEN = 0x1001;
constexpr uint32_t MRX_WINDOWED = 0x1002;
constexpr uint32_t MRX_NO_DIRECTDRAW = 0x1003;
constexpr uint32_t MRX_ACTIVATED = 0x1007;
constexpr uint32_t MRX_DEACTIVATED = 0x1008;
constexpr uint32_t MRX_SETUP_DONE = 0x100B;
constexpr uint32_t MRX_DIRECTDRAW = 0x100C;
constexpr uint32_t MRX_REINIT = 0x100D;
constexpr uint32_t MRX_BUFFERS_CLEARED = 0x100E;
constexpr uint32_t MRX_SHARED_PALETTE_QUERY = 0x81FB;
constexpr uint32_t MRX_COLOR_BIAS_QUERY = 0x9004;
constexpr uint32_t MRX_D3D_QUERY = 0x4631;
// Speed question of mrxIsFast: is blending fast?
constexpr uint32_t MRX_BLEND_SPEED = 0x3001;
// Switch of mrxEnable and mrxDisable: vertices come already transformed.
constexpr uint32_t MRX_PRETRANSFORMED = 0x9002;

// Pixel formats of glDrawPixels and glTexImage2D beside GL's own.
constexpr unsigned MRX_FORMAT_GLYPH = 0x8051; // 1 byte a pixel: coverage 0-15, tinted by the current colour
constexpr unsigned MRX_FORMAT_4444 = 0x805B;  // 2 bytes a pixel: alpha 12-15, red 8-11, green 4-7, blue 0-3

// A screen rectangle in window pixels from the top-left corner.
struct MrxRect {
    int32_t x;
    int32_t y;
    int32_t width;
    int32_t height;
};

using MrxAllocFn = void* (*)(size_t bytes);
using MrxFreeFn = void (*)(void* block);

// The 29 extension entries, in the order the game fetches them, as rows of
// X(result, name, parameters, arguments, guard result).
#define MRX_EXTENSION_ENTRIES(X)                                                                                 \
    X(uint32_t, mrxFeature, (uint32_t code), (code), 0)                                                         \
    X(void, mrxSpecExp, (int32_t mode, float exponent), (mode, exponent), )                                      \
    X(void, mrxLightingAdjust, (float factor), (factor), )                                                       \
    X(void, mrxSaveCursorUnder, (void* buffer, const MrxRect* rect), (buffer, rect), )                           \
    X(void, mrxRestoreCursorUnder, (const void* buffer, const MrxRect* rect), (buffer, rect), )                  \
    X(uint8_t, mrxIsFast, (uint32_t code), (code), 0)                                                           \
    X(uint8_t, mrxCreateWindow, (PlatWindow * window, int32_t width, int32_t depth), (window, width, depth), 0)  \
    X(void, mrxDeleteWindow, (PlatWindow * window), (window), )                                                  \
    X(uint8_t, mrxIsClipped, (const float* origin, float sizeX, float sizeY, float sizeZ),                       \
      (origin, sizeX, sizeY, sizeZ), 0)                                                                          \
    X(int32_t, mrxNumPolys, (void), (), 0)                                                                       \
    X(int32_t, mrxCulledPolys, (void), (), 0)                                                                    \
    X(void, mrxBackground, (void), (), )                                                                         \
    X(void, mrxSetAllocs, (MrxAllocFn alloc, MrxFreeFn release), (alloc, release), )                             \
    X(void, mrxSuperClear, (void), (), )                                                                         \
    X(void, mrxEnable, (uint32_t code), (code), )                                                                \
    X(void, mrxDisable, (uint32_t code), (code), )                                                               \
    X(void, mrxListSpec, (void), (), )                                                                           \
    X(void, mrxList, (void), (), )                                                                               \
    X(void, mrxNormal, (void), (), )                                                                             \
    X(void, mrxTriangle, (void), (), )                                                                           \
    X(void, mrxTexturedTriangle, (void), (), )                                                                   \
    X(void, mrxSmoothTriangle, (void), (), )                                                                     \
    X(void, mrxSmoothTexturedTriangle, (void), (), )                                                             \
    X(void, mrxMeshRender, (void), (), )                                                                         \
    X(void, mrxSelectDevice, (const char* device, const char* driver), (device, driver), )                       \
    X(void, mrxD3DSetDevice, (const char* name), (name), )                                                       \
    X(int32_t, mrxD3DGetDevice, (void), (), 0)                                                                   \
    X(void*, mrxGetFramebuffer, (void), (), nullptr)                                                             \
    X(void, mrxDrawPitchedPixels,                                                                                \
      (int32_t x, int32_t y, int32_t width, int32_t height, int32_t pitch, const void* pixels),                  \
      (x, y, width, height, pitch, pixels), )

// Entries fetched by name beside the 29: the context start of the window
// given to mrxCreateWindow (non-zero on success), and the lit-palette upload,
// which with a zero target writes whether lit palettes are offered (an
// int32_t) through its last argument.
using MrxAuxInitPositionFn = int32_t (*)(int32_t x, int32_t y, int32_t width, int32_t height, int32_t depth);
using MrxLitColorTableFn = void (*)(unsigned target, unsigned internalFormat, int width, unsigned format,
                                    unsigned type, const void* table);

// The library's record of the feature codes it was given, in order (for
// tests and diagnostics): copies up to capacity codes, returns the count.
using MrxFeatureLogFn = int32_t (*)(uint32_t* codes, int32_t capacity);
