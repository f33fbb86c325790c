// GL window-system calls over SDL2.  A window's visual is fixed when SDL
// creates it, so a pixel format set here describes that visual (and the
// attributes of the next window) rather than changing it.
#include "platform/gl/glwindow.h"

#include <SDL.h>
#include <dlfcn.h>
#include <link.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/windowsdl.h"

// Handed out by platGLSurfaceGet and freed by platGLSurfaceRelease. It only borrows the window,
// and a formatIndex of 0 means that no pixel format has been set.
struct PlatGLSurface {
    PlatWindow* window = nullptr;
    int formatIndex = 0;
    PlatPixelFormat format;
};

struct PlatGLContext {
    SDL_GLContext sdl = nullptr;
};

// The one pixel format a window here offers.
static constexpr int PLAT_GL_FORMAT_INDEX = 1;

// Per program: the attributes the next window's visual is chosen by.
static struct {
    // Only compared with 16: anything above asks for 8 bits a channel, anything else for 5-6-5.
    int colorBits = 16;
    int depthBits = 16;
    bool doubleBuffer = true;
} attributes;

// Success does not clear this text, so it tells something only right after a call that failed and
// set it. Some failures, such as a swap without a GL window, leave the earlier text in place.
static std::string lastError;

// Folds a null surface and a surface without a window into one null result, so callers need a
// single test.
static SDL_Window* surfaceWindow(PlatGLSurface* surface)
{
    return surface && surface->window ? surface->window->sdl : nullptr;
}

static bool windowTakesGL(SDL_Window* window)
{
    return window && (SDL_GetWindowFlags(window) & SDL_WINDOW_OPENGL) != 0;
}

// Has to run before the window is created, because SDL reads these attributes when it picks the
// visual. A colorBits of 24 or 32 gives 8-8-8, while 16 gives 5-6-5.
void platGLWindowAttributesApply()
{
    const bool deep = attributes.colorBits > 16;
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, deep ? 8 : 5);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, deep ? 8 : 6);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, deep ? 8 : 5);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, attributes.depthBits);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, attributes.doubleBuffer ? 1 : 0);
}

PlatGLSurface* platGLSurfaceGet(PlatWindow* window)
{
    if (!window) {
        return nullptr;
    }
    auto* surface = new PlatGLSurface;
    surface->window = window;
    return surface;
}

void platGLSurfaceRelease(PlatWindow*, PlatGLSurface* surface)
{
    delete surface;
}

// The colour and depth sizes of the request are not compared with anything; only the window, the
// flags and the pixel type decide.
int platGLPixelFormatChoose(PlatGLSurface* surface, const PlatPixelFormat* request)
{
    if (!request || !windowTakesGL(surfaceWindow(surface))) {
        lastError = "the window takes no rendering context";
        return 0;
    }
    const uint32_t needed = PLAT_PFD_DRAW_TO_WINDOW | PLAT_PFD_SUPPORT_OPENGL;
    // Both bits must be present, which makes needed 0x24: flags of 0x25 pass, flags of 0x04 do
    // not. Extra bits are ignored.
    if ((request->flags & needed) != needed || request->pixelType != PLAT_PFD_TYPE_RGBA) {
        lastError = "only RGBA formats that draw to a window with OpenGL are offered";
        return 0;
    }
    return PLAT_GL_FORMAT_INDEX;
}

int platGLPixelFormatSet(PlatGLSurface* surface, int index, const PlatPixelFormat* request)
{
    // Running the choice again also proves that surface and request are non-null, which the writes
    // below depend on.
    if (index != PLAT_GL_FORMAT_INDEX || platGLPixelFormatChoose(surface, request) != index) {
        return 0;
    }
    surface->formatIndex = index;
    surface->format = *request;
    attributes.colorBits = request->colorBits;
    attributes.depthBits = request->depthBits;
    attributes.doubleBuffer = (request->flags & PLAT_PFD_DOUBLEBUFFER) != 0;
    return 1;
}

int platGLPixelFormatGet(PlatGLSurface* surface)
{
    return surface ? surface->formatIndex : 0;
}

int platGLPixelFormatDescribe(PlatGLSurface* surface, int index, unsigned bytes, PlatPixelFormat* out)
{
    SDL_Window* window = surfaceWindow(surface);
    if (index != PLAT_GL_FORMAT_INDEX || !windowTakesGL(window)) {
        return 0;
    }
    // A null or too small record is left untouched, yet the call still returns the index, so a
    // caller can ask for the count alone.
    if (out && bytes >= sizeof(PlatPixelFormat)) {
        *out = PlatPixelFormat{};
        out->flags = PLAT_PFD_DRAW_TO_WINDOW | PLAT_PFD_SUPPORT_OPENGL |
                     (attributes.doubleBuffer ? PLAT_PFD_DOUBLEBUFFER : 0);
        out->colorBits = uint8_t(SDL_BITSPERPIXEL(SDL_GetWindowPixelFormat(window)));
        out->depthBits = uint8_t(attributes.depthBits);
    }
    return PLAT_GL_FORMAT_INDEX;
}

// Keeps the GL vendor libraries and drivers loaded now (Mesa's
// "libEGL_mesa.so", "libGLX_mesa.so", "*_dri.so") loaded for the rest of the
// run.  The window system unloads them when the display closes; the one-time
// caches they never free would then be left where no leak check can tell
// them from the program's own.
static int platGLDriverKeep(dl_phdr_info* info, size_t, void*)
{
    const char* path = info->dlpi_name ? info->dlpi_name : "";
    const char* slash = std::strrchr(path, '/');
    const char* name = slash ? slash + 1 : path;
    const size_t length = std::strlen(name);
    // The length test keeps the pointer arithmetic inside the name. "swrast_dri.so" has 13
    // characters, so the comparison starts at offset 6.
    const bool driver = length > 7 && std::strcmp(name + length - 7, "_dri.so") == 0;
    const bool vendor = std::strncmp(name, "libEGL_", 7) == 0 || std::strncmp(name, "libGLX_", 7) == 0;
    if (driver || vendor) {
        // RTLD_NOLOAD loads nothing new and only finds a library already in memory. RTLD_NODELETE
        // then sticks to that library, so the returned handle need not be kept.
        dlopen(path, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
    }
    // Any other value would end the walk before the remaining libraries are seen.
    return 0;
}

void platGLDriversKeep()
{
    dl_iterate_phdr(platGLDriverKeep, nullptr);
}

PlatGLContext* platGLContextCreate(PlatGLSurface* surface)
{
    SDL_Window* window = surfaceWindow(surface);
    if (!windowTakesGL(window)) {
        lastError = "the window takes no rendering context";
        return nullptr;
    }
    // The profile is read during context creation, so it must be set first.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GLContext sdl = SDL_GL_CreateContext(window);
    if (!sdl) {
        // Copied into the string because SDL reuses its error buffer for later messages.
        lastError = SDL_GetError();
        return nullptr;
    }
    // By now creating the context has brought the driver in, so the walk can find it.
    platGLDriversKeep();
    auto* context = new PlatGLContext;
    context->sdl = sdl;
    return context;
}

int platGLContextMakeCurrent(PlatGLSurface* surface, PlatGLContext* context)
{
    // The surface is not looked at on this path, so a null one is fine when releasing.
    if (!context) {
        SDL_GL_MakeCurrent(SDL_GL_GetCurrentWindow(), nullptr);
        return 1;
    }
    SDL_Window* window = surfaceWindow(surface);
    if (!window || SDL_GL_MakeCurrent(window, context->sdl) != 0) {
        lastError = window ? SDL_GetError() : "no window";
        return 0;
    }
    return 1;
}

int platGLContextDelete(PlatGLContext* context)
{
    if (!context) {
        return 0;
    }
    // SDL tracks the current context per thread, so this test sees only the calling thread's
    // context.
    if (SDL_GL_GetCurrentContext() == context->sdl) {
        SDL_GL_MakeCurrent(SDL_GL_GetCurrentWindow(), nullptr);
    }
    SDL_GL_DeleteContext(context->sdl);
    delete context;
    return 1;
}

int platGLSwapBuffers(PlatGLSurface* surface)
{
    SDL_Window* window = surfaceWindow(surface);
    if (!windowTakesGL(window)) {
        return 0;
    }
    SDL_GL_SwapWindow(window);
    return 1;
}

void* platGLProcAddress(const char* name)
{
    // Without the video subsystem SDL has no GL library loaded to ask.
    if (!name || SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        return nullptr;
    }
    return SDL_GL_GetProcAddress(name);
}

void platGLSoftwareRequest()
{
    // The final 0 keeps a value that the user has already put in the environment.
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
}

const char* platGLError()
{
    // The pointer belongs to lastError and may dangle once another failure replaces the text, so
    // copy it to keep it.
    return lastError.c_str();
}
