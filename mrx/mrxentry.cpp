// The library's own entries: the one device "sw" (drawing through the
// system GL with Mesa's software rasteriser asked for), the context on the
// game's window, the feature codes, which are all taken and kept in order,
// and the cursor save-under.
//
// Entries that no part of the game calls on this device (the list, triangle
// and mesh entries, the Direct3D ones, the pitched 2-D blit) are taken and do
// nothing; so do the switches and adjustments whose drawing the system GL
// does by itself (pre-transformed vertices need only identity matrices).
#include <cstring>
#include <initializer_list>

#include "mrx/mrxlocal.h"
#include "platform/gl/glwindow.h"

#define MRX_EXPORT extern "C" __attribute__((visibility("default")))

MrxState mrx;

// Per program: the most recent feature codes, oldest first from featureNext.
static constexpr int32_t MRX_FEATURE_LOG_SIZE = 1024;
static uint32_t featureLog[MRX_FEATURE_LOG_SIZE];
static int64_t featureCount = 0;

MRX_EXPORT uint32_t mrxFeature(uint32_t code)
{
    featureLog[featureCount % MRX_FEATURE_LOG_SIZE] = code;
    ++featureCount;
    switch (code) {
    case MRX_COLOR_BIAS_QUERY: return 1;   // pixel-transfer biases add to drawn colour
    case MRX_SHARED_PALETTE_QUERY: return 0; // no paletted textures
    default: return 0;
    }
}

MRX_EXPORT int32_t mrxauxFeatureLog(uint32_t* codes, int32_t capacity)
{
    const int64_t kept = featureCount < MRX_FEATURE_LOG_SIZE ? featureCount : MRX_FEATURE_LOG_SIZE;
    const int64_t first = featureCount - kept;
    int32_t copied = 0;
    for (int64_t i = 0; i < kept && copied < capacity && codes; ++i) {
        codes[copied++] = featureLog[(first + i) % MRX_FEATURE_LOG_SIZE];
    }
    return int32_t(kept);
}

MRX_EXPORT void mrxSpecExp(int32_t, float)
{
}

MRX_EXPORT void mrxLightingAdjust(float)
{
}

// The rectangle in GL's window coordinates, null when it is empty or no
// context exists.
static bool mrxCursorRect(const MrxRect* rect, GLint* x, GLint* y)
{
    if (!mrx.context || !rect || rect->width <= 0 || rect->height <= 0) {
        return false;
    }
    GLint viewport[4] = {0, 0, 0, 0};
    mrxReal.glGetIntegerv(GL_VIEWPORT, viewport);
    *x = rect->x;
    *y = viewport[3] - rect->y - rect->height;
    return true;
}

MRX_EXPORT void mrxSaveCursorUnder(void* buffer, const MrxRect* rect)
{
    GLint x = 0;
    GLint y = 0;
    if (!buffer || !mrxCursorRect(rect, &x, &y)) {
        return;
    }
    mrxReal.glPixelStorei(GL_PACK_ALIGNMENT, 1);
    mrxReal.glReadPixels(x, y, rect->width, rect->height, GL_RGBA, GL_UNSIGNED_BYTE, buffer);
}

MRX_EXPORT void mrxRestoreCursorUnder(const void* buffer, const MrxRect* rect)
{
    GLint x = 0;
    GLint y = 0;
    if (!buffer || !mrxCursorRect(rect, &x, &y)) {
        return;
    }
    mrxReal.glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_CURRENT_BIT);
    for (GLenum off : {GL_TEXTURE_2D, GL_FOG, GL_BLEND, GL_ALPHA_TEST, GL_DEPTH_TEST}) {
        mrxReal.glDisable(off);
    }
    mrxRealExtras.glWindowPos2i(x, y);
    mrxReal.glDrawPixels(rect->width, rect->height, GL_RGBA, GL_UNSIGNED_BYTE, buffer);
    mrxReal.glPopAttrib();
}

MRX_EXPORT uint8_t mrxIsFast(uint32_t code)
{
    return code == MRX_BLEND_SPEED ? 1 : 0;
}

MRX_EXPORT uint8_t mrxCreateWindow(PlatWindow* window, int32_t width, int32_t depth)
{
    mrx.window = window;
    mrx.width = width;
    mrx.depth = depth;
    return window ? 1 : 0;
}

static void mrxContextRelease()
{
    if (mrx.context) {
        platGLContextDelete(mrx.context);
        mrx.context = nullptr;
        mrx.biasTexture = 0;
    }
    if (mrx.surface) {
        platGLSurfaceRelease(mrx.window, mrx.surface);
        mrx.surface = nullptr;
    }
    mrxServeWithoutContext();
}

MRX_EXPORT void mrxDeleteWindow(PlatWindow* window)
{
    if (window != mrx.window) {
        return;
    }
    mrxContextRelease();
    mrxScratchFree();
    mrx.window = nullptr;
}

// Nothing is reported outside the view: the caller's own box test decides.
MRX_EXPORT uint8_t mrxIsClipped(const float*, float, float, float)
{
    return 0;
}

MRX_EXPORT int32_t mrxNumPolys()
{
    return 0;
}

MRX_EXPORT int32_t mrxCulledPolys()
{
    return 0;
}

MRX_EXPORT void mrxBackground()
{
}

MRX_EXPORT void mrxSetAllocs(MrxAllocFn alloc, MrxFreeFn release)
{
    // A block from the earlier allocator goes back to it first.
    mrxScratchFree();
    mrx.alloc = alloc && release ? alloc : nullptr;
    mrx.release = alloc && release ? release : nullptr;
}

// Clears every buffer of the window.
MRX_EXPORT void mrxSuperClear()
{
    if (mrx.context) {
        mrxReal.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
}

MRX_EXPORT void mrxEnable(uint32_t)
{
}

MRX_EXPORT void mrxDisable(uint32_t)
{
}

MRX_EXPORT void mrxListSpec()
{
}

MRX_EXPORT void mrxList()
{
}

MRX_EXPORT void mrxNormal()
{
}

MRX_EXPORT void mrxTriangle()
{
}

MRX_EXPORT void mrxTexturedTriangle()
{
}

MRX_EXPORT void mrxSmoothTriangle()
{
}

MRX_EXPORT void mrxSmoothTexturedTriangle()
{
}

MRX_EXPORT void mrxMeshRender()
{
}

// "sw" is the one device; any other name leaves it selected.
MRX_EXPORT void mrxSelectDevice(const char* device, const char*)
{
    if (device && std::strcmp(device, "sw") == 0) {
        platGLSoftwareRequest();
    }
}

MRX_EXPORT void mrxD3DSetDevice(const char*)
{
}

MRX_EXPORT int32_t mrxD3DGetDevice()
{
    return 0;
}

MRX_EXPORT void* mrxGetFramebuffer()
{
    return nullptr;
}

MRX_EXPORT void mrxDrawPitchedPixels(int32_t, int32_t, int32_t, int32_t, int32_t, const void*)
{
}

MRX_EXPORT int32_t mrxauxInitPosition(int32_t x, int32_t y, int32_t width, int32_t height, int32_t depth)
{
    mrxContextRelease();
    mrx.surface = platGLSurfaceGet(mrx.window);
    PlatPixelFormat format;
    format.flags = PLAT_PFD_DRAW_TO_WINDOW | PLAT_PFD_SUPPORT_OPENGL | PLAT_PFD_DOUBLEBUFFER;
    format.colorBits = uint8_t(depth);
    format.depthBits = 16;
    const int index = platGLPixelFormatChoose(mrx.surface, &format);
    if (index == 0 || !platGLPixelFormatSet(mrx.surface, index, &format)) {
        mrxContextRelease();
        return 0;
    }
    mrx.context = platGLContextCreate(mrx.surface);
    if (!mrx.context || !platGLContextMakeCurrent(mrx.surface, mrx.context) || !mrxRealResolve()) {
        mrxContextRelease();
        return 0;
    }
    mrxServeWithContext();
    mrxExtensionsDecide();
    mrxBiasSetUp();
    mrx.fogDensity = 0;
    mrx.fogRangeGiven = false;
    mrx.fogLinear = true;
    mrxReal.glViewport(x, y, width, height);
    return 1;
}

// With a zero target: whether lit palettes are offered (they are not).
// Uploads are not taken, since the library offers no paletted textures.
MRX_EXPORT void glLitColorTableEXT(unsigned target, unsigned, int, unsigned, unsigned, const void* table)
{
    if (target == 0 && table) {
        const int32_t none = 0;
        std::memcpy(const_cast<void*>(table), &none, sizeof none);
    }
}
