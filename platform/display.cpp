#include "platform/display.h"

#include <SDL.h>

#include "platform/windowsdl.h"

#include "platform/window.h"

namespace {

// The game's own sizes: the display keeps its mode and the game draws its
// size into its window, so every one of them that the display can hold is
// offered with the display's own sizes.
constexpr int platGameSizes[][2] = {{640, 480}, {800, 600}, {1024, 768}, {1280, 1024}, {1600, 1200}};
constexpr int PLAT_SIZES_MAX = 64;

struct PlatSize {
    int width, height;
};

// The sizes the display offers, by width then height, each once.
int platDisplaySizes(PlatSize* sizes)
{
    int count = 0;
    int widest = 0, tallest = 0;
    const auto add = [&](int width, int height) {
        for (int i = 0; i < count; ++i) {
            if (sizes[i].width == width && sizes[i].height == height) {
                return;
            }
        }
        if (count < PLAT_SIZES_MAX) {
            int at = count++;
            while (at > 0 && (sizes[at - 1].width > width ||
                              (sizes[at - 1].width == width && sizes[at - 1].height > height))) {
                sizes[at] = sizes[at - 1];
                --at;
            }
            sizes[at] = PlatSize{width, height};
        }
    };
    const int modes = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < modes; ++i) {
        SDL_DisplayMode sdl;
        if (SDL_GetDisplayMode(0, i, &sdl) == 0) {
            add(sdl.w, sdl.h);
            widest = sdl.w > widest ? sdl.w : widest;
            tallest = sdl.h > tallest ? sdl.h : tallest;
        }
    }
    for (const auto& size : platGameSizes) {
        if (size[0] <= widest && size[1] <= tallest) {
            add(size[0], size[1]);
        }
    }
    return count;
}

} // namespace

// The colour depth of a GL window does not follow the X display's, so every
// size comes at 16 and at 32 bits: index 2k is size k at 16 bits, 2k + 1 the
// same size at 32.
bool platDisplayModeGet(int index, PlatDisplayMode* mode)
{
    if (!platDisplayIsOpen() || index < 0) {
        return false;
    }
    PlatSize sizes[PLAT_SIZES_MAX];
    if (index / 2 >= platDisplaySizes(sizes)) {
        return false;
    }
    mode->width = sizes[index / 2].width;
    mode->height = sizes[index / 2].height;
    mode->bitsPerPixel = index % 2 == 0 ? 16 : 32;
    return true;
}

bool platDisplayModeChange(const PlatDisplayMode*)
{
    // The X display keeps its mode: the game's full-screen window (made so)
    // covers the desktop and the game draws its own size into it, at any
    // depth; a window on the desktop needs nothing either.
    return !platDisplayIsOpen() || platFrontWindow() != nullptr;
}
