// Text windows: kept pixels, the built-in font, SDL's 2-D renderer.
#include "platform/textwindow.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/textfont.h"
#include "platform/window.h"

// One window and its link in the list of open ones. The three SDL pointers stay null without a
// display; drawing, scrolling and reading pixels work on the kept pixels alone, and only
// platTextWindowPresent carries them to the screen.
struct PlatTextWindow {
    SDL_Window* sdl = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    int columns = 0;
    int lines = 0;
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels; // 0xAARRGGBB, rows from the top
    PlatTextWindow* next = nullptr;
};

// Per program: the open text windows.
static PlatTextWindow* textWindows = nullptr;

// Frees in the reverse order of creation, since the texture belongs to the renderer and the
// renderer to the window. It copes with a half-built window but does not unlink it from the list;
// that is the caller's part.
static void textWindowRelease(PlatTextWindow* window)
{
    if (window->texture != nullptr) {
        SDL_DestroyTexture(window->texture);
    }
    if (window->renderer != nullptr) {
        SDL_DestroyRenderer(window->renderer);
    }
    if (window->sdl != nullptr) {
        SDL_DestroyWindow(window->sdl);
    }
    delete window;
}

PlatTextWindow* platTextWindowCreate(const char* title, int x, int y, int columns, int lines)
{
    // The limits also bound the memory: 1000 x 1000 cells are 6000 x 9000 pixels of four bytes
    // each.
    if (columns < 1 || lines < 1 || columns > 1000 || lines > 1000) {
        return nullptr;
    }
    auto* window = new PlatTextWindow;
    window->columns = columns;
    window->lines = lines;
    window->width = columns * PLAT_TEXT_CELL_WIDTH;
    window->height = lines * PLAT_TEXT_CELL_HEIGHT;
    window->pixels.assign(size_t(window->width) * size_t(window->height), 0xFF000000u | PLAT_TEXT_BACKGROUND);
    if (platDisplayOpen()) {
        window->sdl = SDL_CreateWindow(title, x, y, window->width, window->height, SDL_WINDOW_SHOWN);
        if (window->sdl != nullptr) {
            window->renderer = SDL_CreateRenderer(window->sdl, -1, SDL_RENDERER_SOFTWARE);
        }
        if (window->renderer != nullptr) {
            window->texture = SDL_CreateTexture(window->renderer, SDL_PIXELFORMAT_ARGB8888,
                                                SDL_TEXTUREACCESS_STREAMING, window->width, window->height);
        }
        // One check covers all three steps, because a failed step leaves the later pointers null.
        // The window is not in the list yet, so releasing it is enough.
        if (window->texture == nullptr) {
            textWindowRelease(window);
            return nullptr;
        }
    }
    window->next = textWindows;
    textWindows = window;
    // A new texture has no defined contents, so the blank pixels are put up at once.
    platTextWindowPresent(window);
    return window;
}

void platTextWindowDestroy(PlatTextWindow* window)
{
    if (window == nullptr) {
        return;
    }
    // Walking over the links instead of the windows lets the first window be taken out like any
    // other. It must leave the list before it is freed, as platTextWindowEventTake walks that
    // list.
    for (PlatTextWindow** link = &textWindows; *link != nullptr; link = &(*link)->next) {
        if (*link == window) {
            *link = window->next;
            break;
        }
    }
    textWindowRelease(window);
}

// Changes only the kept pixels; the screen follows at the next platTextWindowPresent.
void platTextWindowText(PlatTextWindow* window, int column, int row, const char* text, int count)
{
    if (window == nullptr || row < 0 || row >= window->lines) {
        return;
    }
    for (int i = 0; i < count; ++i) {
        const int cell = column + i;
        // Skips instead of stopping, since a negative column may still reach the window: from
        // column -2, text[2] lands in cell 0.
        if (cell < 0 || cell >= window->columns) {
            continue;
        }
        const int code = static_cast<unsigned char>(text[i]);
        const bool printable = code >= PLAT_TEXT_FONT_FIRST && code < PLAT_TEXT_FONT_FIRST + PLAT_TEXT_FONT_GLYPHS;
        // Glyph 0 is character 32, the blank; 'A' (65) takes glyph 33.
        const uint8_t* glyph = platTextFontGlyphs[printable ? code - PLAT_TEXT_FONT_FIRST : 0];
        for (int py = 0; py < PLAT_TEXT_CELL_HEIGHT; ++py) {
            uint32_t* out = &window->pixels[size_t(row * PLAT_TEXT_CELL_HEIGHT + py) * size_t(window->width) +
                                            size_t(cell * PLAT_TEXT_CELL_WIDTH)];
            // The glyph's rows from the cell's second row on; a blank column on its right.
            const uint8_t bits = py >= 1 && py <= PLAT_TEXT_FONT_ROWS ? glyph[py - 1] : 0;
            for (int px = 0; px < PLAT_TEXT_CELL_WIDTH; ++px) {
                // The leftmost pixel is the highest of five bits: px 0 tests bit 4, px 4 tests bit
                // 0, and px 5 is the gap to the next cell.
                const bool ink = px < PLAT_TEXT_FONT_COLUMNS && (bits >> (PLAT_TEXT_FONT_COLUMNS - 1 - px) & 1) != 0;
                out[px] = 0xFF000000u | (ink ? PLAT_TEXT_INK : PLAT_TEXT_BACKGROUND);
            }
        }
    }
}

void platTextWindowScrollUp(PlatTextWindow* window, int left, int top, int right, int bottom)
{
    if (window == nullptr) {
        return;
    }
    // Each far edge is clamped against its near edge, so a reversed rectangle becomes empty and
    // the span cannot be negative.
    left = std::clamp(left, 0, window->columns);
    right = std::clamp(right, left, window->columns);
    top = std::clamp(top, 0, window->lines);
    bottom = std::clamp(bottom, top, window->lines);
    const size_t span = size_t(right - left) * PLAT_TEXT_CELL_WIDTH * sizeof(uint32_t);
    // Going downwards reads each pixel row before it is overwritten. For cell rows 0 to 3, pixel
    // rows 9 to 26 move to 0 to 17, and 18 to 26 stay as they were.
    for (int y = (top + 1) * PLAT_TEXT_CELL_HEIGHT; y < bottom * PLAT_TEXT_CELL_HEIGHT; ++y) {
        uint32_t* to = &window->pixels[size_t(y - PLAT_TEXT_CELL_HEIGHT) * size_t(window->width) +
                                       size_t(left * PLAT_TEXT_CELL_WIDTH)];
        const uint32_t* from = &window->pixels[size_t(y) * size_t(window->width) + size_t(left * PLAT_TEXT_CELL_WIDTH)];
        std::memmove(to, from, span);
    }
}

void platTextWindowPresent(PlatTextWindow* window)
{
    if (window == nullptr || window->texture == nullptr) {
        return;
    }
    // The pitch is in bytes, four for each pixel of a row.
    SDL_UpdateTexture(window->texture, nullptr, window->pixels.data(), window->width * int(sizeof(uint32_t)));
    SDL_RenderClear(window->renderer);
    SDL_RenderCopy(window->renderer, window->texture, nullptr, nullptr);
    SDL_RenderPresent(window->renderer);
}

bool platTextWindowPosition(PlatTextWindow* window, int* x, int* y)
{
    if (window == nullptr || window->sdl == nullptr) {
        return false;
    }
    int top = 0;
    int left = 0;
    // With the client area at (100, 130) and borders of 4 left and 30 above, the result is (96,
    // 100). When SDL cannot tell the borders, the client origin stands.
    SDL_GetWindowPosition(window->sdl, x, y);
    // The frame's corner: the client origin less the borders.
    if (SDL_GetWindowBordersSize(window->sdl, &top, &left, nullptr, nullptr) == 0) {
        *x -= left;
        *y -= top;
    }
    return true;
}

uint32_t platTextWindowPixel(const PlatTextWindow* window, int x, int y)
{
    if (window == nullptr || x < 0 || y < 0 || x >= window->width || y >= window->height) {
        return PLAT_TEXT_BACKGROUND;
    }
    // The alpha byte is masked off so that the result compares directly with the 0xRRGGBB colours.
    return window->pixels[size_t(y) * size_t(window->width) + size_t(x)] & 0xFFFFFF;
}

bool platTextWindowEventTake(uint32_t windowId, uint8_t event)
{
    for (PlatTextWindow* window = textWindows; window != nullptr; window = window->next) {
        if (window->sdl != nullptr && SDL_GetWindowID(window->sdl) == windowId) {
            if (event == SDL_WINDOWEVENT_EXPOSED) {
                platTextWindowPresent(window);
            }
            // Each window event of a text window is claimed, even those it does nothing with, so
            // that the caller does not take them for the main window's.
            return true;
        }
    }
    return false;
}
