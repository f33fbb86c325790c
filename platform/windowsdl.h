// Inside the platform layer: what a window is underneath, shared by the
// window code and the GL window-system code (which the in-house renderer
// library links as well, so the record is all it may rely on).
#pragma once

struct SDL_Window;

struct PlatWindow {
    SDL_Window* sdl = nullptr; // null for a window without a display
    bool fullscreen = false;   // made with PLAT_WINDOW_FULLSCREEN
};

// The front window (the last one created and not destroyed), or null.
PlatWindow* platFrontWindow();
