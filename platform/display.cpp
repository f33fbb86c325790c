#include "platform/display.h"

#include <SDL.h>

#include "platform/windowsdl.h"

#include "platform/window.h"

// The colour depth of a GL window does not follow the X display's, so every
// size the display has comes at 16 and at 32 bits: index 2k is size k at 16
// bits, 2k + 1 the same size at 32.
bool platDisplayModeGet(int index, PlatDisplayMode* mode)
{
    SDL_DisplayMode sdl;
    if (!platDisplayIsOpen() || index < 0 || index / 2 >= SDL_GetNumDisplayModes(0) ||
        SDL_GetDisplayMode(0, index / 2, &sdl) != 0) {
        return false;
    }
    mode->width = sdl.w;
    mode->height = sdl.h;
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
