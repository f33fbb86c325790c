// Display modes: the game's mode set, given back and taken again.
#include "render/dispmode.h"

#include "platform/display.h"
#include "platform/window.h"

// Switches the display between the game's mode and the desktop's through a replaceable backend.
// dispModeSet records whether a mode is held, and dispModeChange does the search and keeps the
// last successful request in lastMode. Deactivation and dispModeRestore go to the desktop without
// touching lastMode, which is what lets activation ask for the same mode again.
int32_t dispModeChanging = 0;

namespace {

const DispBackend platformBackend = {platDisplayModeGet, platDisplayModeChange};
const DispBackend* backend = &platformBackend;

// The last mode set (depth 0: the desktop's) and whether one is set.
PlatDisplayMode lastMode = {0, 0, 0};
bool modeSet = false;

bool dispTry(const PlatDisplayMode& mode)
{
    return backend->modeChange(&mode);
}

// The first matching mode that refused, given the request's depth and size
// at once, or its depth and then its size.
bool dispFallback(int remembered, const PlatDisplayMode& request)
{
    PlatDisplayMode mode = request;
    // When no mode can be read at the index, the request itself is the base, so the attempts below
    // still work on filled-in values.
    if (!backend->modeGet(remembered, &mode)) {
        mode = request;
    }
    PlatDisplayMode whole = mode;
    whole.width = request.width;
    whole.height = request.height;
    whole.bitsPerPixel = request.bitsPerPixel;
    if (dispTry(whole)) {
        return true;
    }
    // For a request of 640x480x16 and a base of 800x600x32 this tries 800x600x16, then 640x480x16
    // once more.
    PlatDisplayMode depthOnly = mode;
    depthOnly.bitsPerPixel = request.bitsPerPixel;
    if (dispTry(depthOnly) && dispTry(whole)) {
        return true;
    }
    // The depth-only step may have succeeded, so the desktop's mode is put back before reporting
    // failure.
    backend->modeChange(nullptr);
    return false;
}

} // namespace

void dispBackendSet(const DispBackend* replacement)
{
    // Only the pointer is kept, so a replacement must outlive its use.
    backend = replacement != nullptr ? replacement : &platformBackend;
}

bool dispModeAt(int index, PlatDisplayMode* mode)
{
    return backend->modeGet(index, mode);
}

int dispModeChange(int width, int height, int depth)
{
    // lastMode is left alone here, so dispDepthGet still reports the kept mode's depth after a
    // return to the desktop.
    if (width == 0) {
        return backend->modeChange(nullptr) ? 1 : 0;
    }
    const PlatDisplayMode request = width == -1 ? lastMode : PlatDisplayMode{width, height, depth};
    int remembered = -1;
    bool done = false;
    PlatDisplayMode mode;
    for (int index = 0; !done && backend->modeGet(index, &mode); ++index) {
        if (mode.bitsPerPixel == request.bitsPerPixel && mode.width == request.width &&
            mode.height == request.height) {
            done = dispTry(mode);
            // A refusal doesn't end the search, as a later entry may match too; only the first one
            // refused is remembered for the fallback.
            if (!done && remembered < 0) {
                remembered = index;
            }
        }
    }
    if (!done) {
        // With no match at all, the display's first mode serves as the base.
        done = dispFallback(remembered < 0 ? 0 : remembered, request);
    }
    if (!done) {
        lastMode.bitsPerPixel = 0;
        return 0;
    }
    lastMode = request;
    return 1;
}

int dispModeSet(PlatWindow* window, int width, int height, int depth)
{
    if (!platWindowIsFullscreen(window)) {
        // In a window the held flag is dropped as well, so a later dispModeRestore does nothing.
        modeSet = false;
        lastMode.bitsPerPixel = 0;
        return 1;
    }
    modeSet = dispModeChange(width, height, depth) != 0;
    return modeSet ? 1 : 0;
}

int dispModeRestore()
{
    if (!modeSet) {
        return 1;
    }
    modeSet = false;
    return dispModeChange(0, 0, 0);
}

void dispModeActivate(int active)
{
    if (dispModeChanging) {
        return;
    }
    if (active) {
        dispModeChange(-1, -1, -1);
    } else {
        dispModeChange(0, 0, 0);
    }
}

int dispDepthGet()
{
    return lastMode.bitsPerPixel;
}
