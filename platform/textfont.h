// Inside the platform layer: the text window's built-in font.
#pragma once
#include <cstdint>

constexpr int PLAT_TEXT_FONT_FIRST = 32;
constexpr int PLAT_TEXT_FONT_GLYPHS = 95;
constexpr int PLAT_TEXT_FONT_COLUMNS = 5;
constexpr int PLAT_TEXT_FONT_ROWS = 8;
extern const uint8_t platTextFontGlyphs[PLAT_TEXT_FONT_GLYPHS][PLAT_TEXT_FONT_ROWS];
