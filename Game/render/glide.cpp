// Glide frame-buffer access through the board library's exported calls.
#include "render/glide.h"

#include <array>

#include "platform/dynlib.h"

namespace {

constexpr const char* GLIDE_LIBRARY = "glide2x.dll";

// The library's arguments for a write-only lock of the back buffer.
constexpr int32_t GLIDE_LFB_WRITE_ONLY = 1;
constexpr int32_t GLIDE_BUFFER_BACKBUFFER = 1;
constexpr int32_t GLIDE_LFB_WRITE_565 = 0;
constexpr int32_t GLIDE_ORIGIN_UPPER_LEFT = 0;
constexpr int32_t GLIDE_NO_PIXEL_PIPELINE = 0;
constexpr int32_t GLIDE_LFB_INFO_SIZE = 20; // the record's size in the library's 32-bit layout

// What a lock reports: the record's size first, as the library checks it.
struct GlideLfbInfo {
    int32_t size;
    void* address;
    uint32_t stride;
    int32_t writeMode;
    int32_t origin;
};

// The hardware description the board query fills; the board count leads it.
struct GlideHwConfig {
    int32_t boards;
    std::array<uint8_t, 1020> boardData;
};

using GlideQueryBoardsFn = int32_t (*)(GlideHwConfig*);
using GlideLfbLockFn = int32_t (*)(int32_t, int32_t, int32_t, int32_t, int32_t, GlideLfbInfo*);
using GlideLfbUnlockFn = int32_t (*)(int32_t, int32_t);
using GlideBufferSwapFn = void (*)(int32_t);

// Per program: the bound calls, cleared with the renderer.
struct {
    int32_t bound = 0;
    GlideQueryBoardsFn queryBoards = nullptr;
    GlideLfbLockFn lfbLock = nullptr;
    GlideLfbUnlockFn lfbUnlock = nullptr;
    GlideBufferSwapFn bufferSwap = nullptr;
} glide;

PlatLibrary* glideLibraryOpen()
{
    return platLibraryOpen(GLIDE_LIBRARY);
}

// Frees every hold on the library, as often as it was loaded.
void glideLibraryRelease()
{
    platLibraryCloseNamed(GLIDE_LIBRARY);
}

template <typename Fn>
Fn glideSymbol(PlatLibrary* library, const char* name)
{
    return reinterpret_cast<Fn>(platLibrarySymbol(library, name));
}

} // namespace

int glideBoardsQuery(int* found)
{
    PlatLibrary* library = glideLibraryOpen();
    if (library == nullptr) {
        return 0;
    }
    int result = 0;
    const auto query = glideSymbol<GlideQueryBoardsFn>(library, "_grSstQueryBoards@4");
    if (query != nullptr) {
        GlideHwConfig config = {};
        query(&config);
        if (config.boards > 0) {
            if (found != nullptr) {
                *found = 1;
            }
            result = 1;
        }
    }
    glideLibraryRelease();
    return result;
}

void glideBind()
{
    glide = {};
    PlatLibrary* library = glideLibraryOpen();
    if (library == nullptr) {
        return;
    }
    glide.lfbLock = glideSymbol<GlideLfbLockFn>(library, "_grLfbLock@24");
    glide.lfbUnlock = glideSymbol<GlideLfbUnlockFn>(library, "_grLfbUnlock@8");
    glide.bufferSwap = glideSymbol<GlideBufferSwapFn>(library, "_grBufferSwap@4");
    glide.queryBoards = glideSymbol<GlideQueryBoardsFn>(library, "_grSstQueryBoards@4");
    // The idle call "_grSstIdle@0" is not needed: libraries without it still bind.
    if (glide.lfbLock && glide.lfbUnlock && glide.bufferSwap && glide.queryBoards) {
        glide.bound = 1;
        return;
    }
    glideLibraryRelease();
    glide = {};
}

void glideUnload()
{
    glideLibraryRelease();
    glide = {};
}

int glideIsPresent()
{
    return glide.bound;
}

void* glideLfbLock(int32_t* stride)
{
    if (stride == nullptr) {
        if (glide.bound) {
            glide.lfbUnlock(GLIDE_LFB_WRITE_ONLY, GLIDE_BUFFER_BACKBUFFER);
        }
        return nullptr;
    }
    *stride = 0;
    if (!glide.bound) {
        return nullptr;
    }
    GlideLfbInfo info = {GLIDE_LFB_INFO_SIZE, nullptr, 0, 0, 0};
    if (!glide.lfbLock(GLIDE_LFB_WRITE_ONLY, GLIDE_BUFFER_BACKBUFFER, GLIDE_LFB_WRITE_565, GLIDE_ORIGIN_UPPER_LEFT,
                       GLIDE_NO_PIXEL_PIPELINE, &info)) {
        return nullptr;
    }
    *stride = int32_t(info.stride);
    return info.address;
}

void glideBufferSwap()
{
    if (glide.bound) {
        glide.bufferSwap(1);
    }
}
