// A captioned text window beside the main window (the developer's console):
// a grid of character cells drawn with a built-in fixed-pitch font, black on
// white, through SDL's 2-D renderer.  Its pixels are kept in memory, so that
// it draws itself again whenever it is uncovered; its own window events never
// reach the game's input.
//
// Without a display a text window is made only when headless windows are
// allowed (tests): it keeps its pixels but shows nothing.  Main thread only.
#pragma once
#include <cstdint>

struct PlatTextWindow;

// The pixel size of one character cell of the built-in font.
constexpr int PLAT_TEXT_CELL_WIDTH = 6;
constexpr int PLAT_TEXT_CELL_HEIGHT = 9;
// The window's background and text colours (0xRRGGBB).
constexpr uint32_t PLAT_TEXT_BACKGROUND = 0xFFFFFF;
constexpr uint32_t PLAT_TEXT_INK = 0x000000;

// Creates and shows a window of columns x lines cells at the screen point;
// null on failure.
PlatTextWindow* platTextWindowCreate(const char* title, int x, int y, int columns, int lines);
void platTextWindowDestroy(PlatTextWindow* window);
// Draws count characters at a cell (their background too); characters
// outside 32-126 draw as blanks, cells outside the window are cut off.
void platTextWindowText(PlatTextWindow* window, int column, int row, const char* text, int count);
// Moves the cells of the rectangle [left, right) x [top, bottom) up by one
// row (the rectangle's top row is lost; its bottom row keeps its cells).
void platTextWindowScrollUp(PlatTextWindow* window, int left, int top, int right, int bottom);
// Puts the kept pixels on the screen.
void platTextWindowPresent(PlatTextWindow* window);
// The window's position on the screen (its frame's top-left corner); false
// without one on the screen.
bool platTextWindowPosition(PlatTextWindow* window, int* x, int* y);
// A kept pixel (0xRRGGBB); the background colour outside the window.
uint32_t platTextWindowPixel(const PlatTextWindow* window, int x, int y);

// Inside the platform layer: the event pump offers every window event to
// the text windows first; true when it was one of theirs.
bool platTextWindowEventTake(uint32_t windowId, uint8_t event);
