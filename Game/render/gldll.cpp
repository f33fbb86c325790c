/*
 * Fills the global table glDll, through which GL is called, with the entry points of a renderer
 * library chosen at run time. glDllLoad sets environment variables, opens the library and fetches
 * the required, window-system and optional entries in that order; missing required ones make it
 * fail, missing optional ones stay null. Some entries are fetched into glDll.own and then copied
 * to the slots that callers use, which lets glEnable and glDisable be replaced by wrappers.
 * glDllReloadDrawEntries repeats part of the fetching for a loaded library, and glDllUnloaded
 * resets the table.
 */
#include "render/gldll.h"

#include <cstring>

#include "core/maincmdline.h"
#include "core/mainoptions.h"
#include "platform/dynlib.h"
#include "platform/environment.h"

GLFunctionTable glDll;

// Device quirk of the second device-flag word: dithering must be off while
// blending is on.
static constexpr uint32_t QUIRK2_DITHER_WITH_BLEND = 0x20;

// Vendor drivers read these before they load.
static void glDllEnvironmentPrepare()
{
    platEnvironmentPut("FX_GLIDE_NO_SPLASH=1");
    // The variables are put only to turn a feature off; when it is enabled the environment is left
    // as it was.
    if (!main3DNowEnabled) {
        platEnvironmentPut("__GL_FORCE_K3D=0");
    }
    if (!mainSSEEnabled) {
        platEnvironmentPut("__GL_FORCE_KNI=0");
    }
}

// The slot is overwritten even when the symbol is missing, so it then holds null and not an
// earlier library's address.
template <typename Slot>
static bool glDllFetch(Slot& slot, const char* name)
{
    slot = reinterpret_cast<Slot>(platLibrarySymbol(glDll.module, name));
    return slot != nullptr;
}

static void glDllCalledEnableSet()
{
    // Copies from glDll.own, so it must run after those entries are fetched, and again whenever
    // they are fetched anew.
    if (mainRendererCaps2 & QUIRK2_DITHER_WITH_BLEND) {
        glDll.glEnable = glDllEnableWrap;
        glDll.glDisable = glDllDisableWrap;
    } else {
        glDll.glEnable = glDll.own.glEnable;
        glDll.glDisable = glDll.own.glDisable;
    }
}

// What the library leaves out of the window-system group, the platform serves.
static void glDllWindowSystemComplete()
{
    if (!glDll.wglCreateContext) glDll.wglCreateContext = platGLContextCreate;
    if (!glDll.wglDeleteContext) glDll.wglDeleteContext = platGLContextDelete;
    if (!glDll.wglGetProcAddress) glDll.wglGetProcAddress = platGLProcAddress;
    if (!glDll.wglMakeCurrent) glDll.wglMakeCurrent = platGLContextMakeCurrent;
    if (!glDll.wglChoosePixelFormat) glDll.wglChoosePixelFormat = platGLPixelFormatChoose;
    if (!glDll.wglSetPixelFormat) glDll.wglSetPixelFormat = platGLPixelFormatSet;
    if (!glDll.wglGetPixelFormat) glDll.wglGetPixelFormat = platGLPixelFormatGet;
    if (!glDll.wglDescribePixelFormat) glDll.wglDescribePixelFormat = platGLPixelFormatDescribe;
    if (!glDll.wglSwapBuffers) glDll.wglSwapBuffers = platGLSwapBuffers;
}

bool glDllLoad(const char* fileName)
{
    // The match depends on letter case: "3dfx" and "3Dfx" count, "3DFX" does not.
    glDll.vendorLibrary = std::strstr(fileName, "3dfx") || std::strstr(fileName, "3Dfx") ||
                          std::strstr(fileName, "dll\\");
    glDllEnvironmentPrepare();
    glDll.module = platLibraryOpen(fileName);
    if (!glDll.module) {
        return false;
    }

    // A missing entry only sets the flag, so the rest are still fetched. glColorTableEXT is the
    // one exception that may be missing, and its slot can stay null after a successful load.
    bool coreMissing = false;
#define GL_DLL_FETCH_CORE(result, name, parameters, arguments)                                                  \
    if (!glDllFetch(glDll.name, #name) && std::strcmp(#name, "glColorTableEXT") != 0) {                         \
        coreMissing = true;                                                                                     \
    }
#define GL_DLL_FETCH_CALLED(result, name, parameters, arguments)                                                \
    if (!glDllFetch(glDll.own.name, #name)) {                                                                   \
        coreMissing = true;                                                                                     \
    }
    GL_CORE_ENTRIES(GL_DLL_FETCH_CORE, GL_DLL_FETCH_CALLED)
    glDll.glBegin = glDll.own.glBegin;
    glDll.glBindTexture = glDll.own.glBindTexture;
    glDll.glDeleteTextures = glDll.own.glDeleteTextures;
    glDll.glGenTextures = glDll.own.glGenTextures;
    glDllCalledEnableSet();
    if (coreMissing) {
        return false;
    }

    // A library that exports wglSwapBuffers must export the whole group, or loading fails. One
    // without it may lack others too, and the platform fills the gaps; this test has to come
    // first, since filling them would hide what is missing.
    bool windowSystemMissing = false;
#define GL_DLL_FETCH_WGL(result, name, parameters, arguments)                                                   \
    if (!glDllFetch(glDll.name, #name)) {                                                                       \
        windowSystemMissing = true;                                                                             \
    }
    GL_WGL_ENTRIES(GL_DLL_FETCH_WGL)
    if (glDll.wglSwapBuffers && windowSystemMissing) {
        return false;
    }
    glDllWindowSystemComplete();

#define GL_DLL_FETCH_OPTIONAL(result, name, parameters, arguments) glDllFetch(glDll.name, #name);
    GL_OPTIONAL_ENTRIES(GL_DLL_FETCH_OPTIONAL)
    return true;
}

void glDllReloadDrawEntries()
{
    if (!glDll.module) {
        return;
    }
    glDllFetch(glDll.glDrawPixels, "glDrawPixels");
    glDllFetch(glDll.glRasterPos2f, "glRasterPos2f");
    glDllFetch(glDll.glClear, "glClear");
    glDllFetch(glDll.glColor3ub, "glColor3ub");
    glDllFetch(glDll.own.glEnable, "glEnable");
    glDllFetch(glDll.own.glDisable, "glDisable");
    // The fetches above renew only glDll.own for these two, so the public slots must be chosen
    // again.
    glDllCalledEnableSet();
}

void glDllEnableWrap(GLenum capability)
{
    // Dithering goes off before blending comes on, so the two are not on together at this point.
    // Other capabilities pass straight through.
    if (capability == GL_BLEND) {
        glDll.own.glDisable(GL_DITHER);
    }
    glDll.own.glEnable(capability);
}

void glDllDisableWrap(GLenum capability)
{
    if (capability == GL_BLEND) {
        // Dithering is turned on whenever blending is turned off, whatever its state was before.
        glDll.own.glEnable(GL_DITHER);
    }
    glDll.own.glDisable(capability);
}

void glDllRendererChanged()
{
}

void glDllUnloaded()
{
    // Only the table is reset; the library itself is not closed here.
    glDll = GLFunctionTable{};
}
