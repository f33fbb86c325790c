// The GL names the library exports: each calls through mrxServed.
#include <cstring>

#include "mrx/mrxlocal.h"
#include "platform/gl/glwindow.h"

#define MRX_EXPORT extern "C" __attribute__((visibility("default")))

// Holds the system GL's own entries, filled by mrxRealResolve. The replacements in
// mrxServeWithContext call through this table, so they reach the system GL instead of themselves.
MrxGLTable mrxReal;
MrxGLExtras mrxRealExtras;
// What the exported names call at this moment: stubs without a context, otherwise a copy of
// mrxReal with some slots replaced.
MrxGLTable mrxServed;

namespace {

// T() is valid for void too, so one stub macro fits every entry: 0 for numbers, null for pointers,
// nothing for void.
template <typename T>
T mrxZero()
{
    return T();
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
#define MRX_NO_CONTEXT(result, name, parameters, arguments)                                                     \
    result name##NoContext parameters { return mrxZero<result>(); }
GL_CORE_ENTRIES(MRX_NO_CONTEXT, MRX_NO_CONTEXT)
GL_OPTIONAL_ENTRIES(MRX_NO_CONTEXT)
#pragma GCC diagnostic pop

} // namespace

// The slot is read at each call, so an address the game fetched before a context existed still
// works after the tables are switched.
#define MRX_FORWARD(result, name, parameters, arguments)                                                        \
    MRX_EXPORT result name parameters { return mrxServed.name arguments; }
GL_CORE_ENTRIES(MRX_FORWARD, MRX_FORWARD)
GL_OPTIONAL_ENTRIES(MRX_FORWARD)

void mrxServeWithoutContext()
{
#define MRX_SERVE_NO_CONTEXT(result, name, parameters, arguments) mrxServed.name = name##NoContext;
    GL_CORE_ENTRIES(MRX_SERVE_NO_CONTEXT, MRX_SERVE_NO_CONTEXT)
    GL_OPTIONAL_ENTRIES(MRX_SERVE_NO_CONTEXT)
    mrxServed.glGetString = mrxGetString;
}

// Before any context, from the moment the library is loaded.
[[maybe_unused]] static const bool mrxServedAtLoad = (mrxServeWithoutContext(), true);

void mrxServeWithContext()
{
    // The copy has to come first, since it overwrites every slot, and mrxRealResolve must already
    // have filled mrxReal. A glFlush from the game then runs mrxFlush, which calls mrxReal.glFlush
    // and swaps the buffers.
    mrxServed = mrxReal;
    mrxServed.glGetString = mrxGetString;
    mrxServed.glFlush = mrxFlush;
    mrxServed.glDrawPixels = mrxDrawPixels;
    mrxServed.glTexImage2D = mrxTexImage2D;
    mrxServed.glTexCoord2f = mrxTexCoord2f;
    mrxServed.glPixelTransferf = mrxPixelTransferf;
    // The three fog setters are replaced together, so that the recorded mode, density and range
    // follow whichever one the game uses.
    mrxServed.glFogf = mrxFogf;
    mrxServed.glFogi = mrxFogi;
    mrxServed.glFogfv = mrxFogfv;
    mrxServed.glEnable = mrxEnableServed;
}

// The slot is overwritten even when the lookup fails, so no pointer from an earlier context stays
// behind.
template <typename Slot>
static bool mrxResolve(Slot& slot, const char* name)
{
    slot = reinterpret_cast<Slot>(platGLProcAddress(name));
    return slot != nullptr;
}

// mrxauxInitPosition calls this once the new context is current and gives up the context when it
// returns false.
bool mrxRealResolve()
{
    bool complete = true;
// A missing core entry fails the whole start, except glColorTableEXT; the lookups still run to the
// end.
#define MRX_RESOLVE_CORE(result, name, parameters, arguments)                                                   \
    if (!mrxResolve(mrxReal.name, #name) && std::strcmp(#name, "glColorTableEXT") != 0) {                       \
        complete = false;                                                                                       \
    }
#define MRX_RESOLVE_OPTIONAL(result, name, parameters, arguments) mrxResolve(mrxReal.name, #name);
    GL_CORE_ENTRIES(MRX_RESOLVE_CORE, MRX_RESOLVE_CORE)
    GL_OPTIONAL_ENTRIES(MRX_RESOLVE_OPTIONAL)
    complete = mrxResolve(mrxRealExtras.glActiveTexture, "glActiveTexture") && complete;
    // The lookup stands left of &&, so it runs even when complete is already false.
    complete = mrxResolve(mrxRealExtras.glTexEnvfv, "glTexEnvfv") && complete;
    complete = mrxResolve(mrxRealExtras.glWindowPos2i, "glWindowPos2i") && complete;
    return complete;
}

// The names wglGetProcAddress answers: the exported GL names, the extension
// entries and the library's auxiliary entries.
struct MrxNamedEntry {
    const char* name;
    void* address;
};

extern "C" {
int32_t mrxauxInitPosition(int32_t x, int32_t y, int32_t width, int32_t height, int32_t depth);
int32_t mrxauxFeatureLog(uint32_t* codes, int32_t capacity);
void glLitColorTableEXT(unsigned target, unsigned internalFormat, int width, unsigned format, unsigned type,
                        const void* table);
#define MRX_DECLARE_EXTENSION(result, name, parameters, arguments, guard) result name parameters;
MRX_EXTENSION_ENTRIES(MRX_DECLARE_EXTENSION)
}

#define MRX_NAMED_GL(result, name, parameters, arguments) {#name, reinterpret_cast<void*>(&::name)},
#define MRX_NAMED_EXTENSION(result, name, parameters, arguments, guard) {#name, reinterpret_cast<void*>(&::name)},
static const MrxNamedEntry mrxNamedEntries[] = {
    GL_CORE_ENTRIES(MRX_NAMED_GL, MRX_NAMED_GL) GL_OPTIONAL_ENTRIES(MRX_NAMED_GL)
        MRX_EXTENSION_ENTRIES(MRX_NAMED_EXTENSION){"mrxauxInitPosition", reinterpret_cast<void*>(&mrxauxInitPosition)},
    {"mrxauxFeatureLog", reinterpret_cast<void*>(&mrxauxFeatureLog)},
    {"glLitColorTableEXT", reinterpret_cast<void*>(&glLitColorTableEXT)},
};

// Matches the exact, case-sensitive name and needs no context. GL names yield the forwarders
// above, not the system's addresses, so calls still pass through mrxServed; unknown names yield
// null.
MRX_EXPORT void* wglGetProcAddress(const char* name)
{
    if (!name) {
        return nullptr;
    }
    for (const MrxNamedEntry& entry : mrxNamedEntries) {
        if (std::strcmp(entry.name, name) == 0) {
            return entry.address;
        }
    }
    return nullptr;
}
