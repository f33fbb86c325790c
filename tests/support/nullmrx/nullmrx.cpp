// A renderer library that draws nothing, for tests of the program shell
// without a display: it answers as the in-house library (device "sw"), takes
// every call and binds a "context" to any window.  It is built as libmrx.so
// in a folder of its own (see tests/support/null_renderer.h).
#include <cstring>

#include "mrx/glentries.h"
#include "mrx/mrx.h"

#define NULLMRX_EXPORT extern "C" __attribute__((visibility("default")))

template <typename T>
T nullmrxZero()
{
    return T();
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
#define NULLMRX_GL(result, name, parameters, arguments)                                                         \
    NULLMRX_EXPORT result name parameters { return nullmrxZero<result>(); }
#define NULLMRX_GL_OWN(result, name, parameters, arguments)
// glGetString answers below.
#define NULLMRX_CORE(result, name, parameters, arguments) NULLMRX_GL(result, name, parameters, arguments)
#define glGetString glGetStringNoAnswer
GL_CORE_ENTRIES(NULLMRX_CORE, NULLMRX_CORE)
#undef glGetString
GL_OPTIONAL_ENTRIES(NULLMRX_GL)
#define NULLMRX_EXTENSION(result, name, parameters, arguments, guard)                                           \
    NULLMRX_EXPORT result name parameters { return nullmrxZero<result>(); }
#define mrxCreateWindow mrxCreateWindowNoAnswer
MRX_EXTENSION_ENTRIES(NULLMRX_EXTENSION)
#undef mrxCreateWindow
#pragma GCC diagnostic pop

NULLMRX_EXPORT const GLubyte* glGetString(GLenum name)
{
    const char* text = nullptr;
    switch (name) {
    case GL_VENDOR: text = "Tovrin"; break;
    case GL_RENDERER: text = "mRX null"; break;
    case GL_VERSION: text = "1.1 mRX"; break;
    case GL_EXTENSIONS: text = MRX_EXTENSION_FEATURE; break;
    default: break;
    }
    return reinterpret_cast<const GLubyte*>(text);
}

NULLMRX_EXPORT uint8_t mrxCreateWindow(PlatWindow*, int32_t, int32_t)
{
    return 1;
}

NULLMRX_EXPORT int32_t mrxauxInitPosition(int32_t, int32_t, int32_t, int32_t, int32_t)
{
    return 1;
}

struct NullmrxEntry {
    const char* name;
    void* address;
};
#define NULLMRX_NAMED(result, name, parameters, arguments, guard) {#name, reinterpret_cast<void*>(&::name)},
static const NullmrxEntry nullmrxEntries[] = {
    MRX_EXTENSION_ENTRIES(NULLMRX_NAMED){"mrxauxInitPosition", reinterpret_cast<void*>(&mrxauxInitPosition)},
    {"glLockArraysEXT", reinterpret_cast<void*>(&glLockArraysEXT)},
    {"glUnlockArraysEXT", reinterpret_cast<void*>(&glUnlockArraysEXT)},
};

NULLMRX_EXPORT void* wglGetProcAddress(const char* name)
{
    for (const NullmrxEntry& entry : nullmrxEntries) {
        if (name && std::strcmp(entry.name, name) == 0) {
            return entry.address;
        }
    }
    return nullptr;
}
