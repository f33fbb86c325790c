// A renderer library for the loader's tests: every entry does nothing.
// Which names it exports is chosen when it is built:
//   TESTGL_WGL      0 none of the window-system names, 1 all of them,
//                   2 all but wglDescribePixelFormat, 3 only wglGetProcAddress
//                   (which answers the in-house extension names)
//   TESTGL_OPTIONAL 1 exports glLockArraysEXT and glUnlockArraysEXT
//   a core name defined to another name on the command line is left out.
#include <cstdlib>
#include <cstring>

#include "mrx/mrx.h"
#include "mrx/glentries.h"

#define TESTGL_EXPORT extern "C" __attribute__((visibility("default")))

template <typename T>
T testglZero()
{
    return T();
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
#define TESTGL_ENTRY(result, name, parameters, arguments)                                                       \
    TESTGL_EXPORT result name parameters { return testglZero<result>(); }
GL_CORE_ENTRIES(TESTGL_ENTRY, TESTGL_ENTRY)
#if TESTGL_OPTIONAL
GL_OPTIONAL_ENTRIES(TESTGL_ENTRY)
#endif
#if TESTGL_WGL == 1
GL_WGL_ENTRIES(TESTGL_ENTRY)
#elif TESTGL_WGL == 2
#define wglDescribePixelFormat wglDescribePixelFormatLeftOut
GL_WGL_ENTRIES(TESTGL_ENTRY)
#elif TESTGL_WGL == 3
static uint32_t testglFeature(uint32_t code)
{
    return code + 1;
}

TESTGL_EXPORT void* wglGetProcAddress(const char* name)
{
    return std::strcmp(name, "mrxFeature") == 0 ? reinterpret_cast<void*>(testglFeature) : nullptr;
}
#endif
#pragma GCC diagnostic pop

// What the environment held when the library was loaded.
extern "C" {
__attribute__((visibility("default"))) int testglSplashSeen = 0;
}

__attribute__((constructor)) static void testglLoaded()
{
    const char* splash = std::getenv("FX_GLIDE_NO_SPLASH");
    testglSplashSeen = splash && std::strcmp(splash, "1") == 0;
}
