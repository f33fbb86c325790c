// Font writer: turns glyph pictures into the bytes of ".kff" bitmap fonts
// (the layout is at the top of Game/render/glfont.h and glfont.cpp), and
// reads the readable text-art fonts that tools/kffmake turns into them.
// Tests build their font fixtures with it.
//
// Text-art font, one statement a line, "#" starts a comment:
//   cell W H            the size of every following glyph picture
//   char CODE           a glyph for the character code (decimal), followed by
//                       H rows of W characters: "#" covered, "+" half, "." not
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace kffwrite {

struct Glyph {
    int code = 0;
    int width = 0;
    int height = 0;
    int xOffset = 0;
    int yOffset = 0;
    std::vector<uint8_t> coverage; // width x height, rows from the top, 0-15
};

struct Font {
    int spacing = 1;
    int lineHeight = 8;
    int cellHeight = 8;
    std::vector<Glyph> glyphs;
};

// The file: header, glyph records, then one glyph image with the glyphs side by side.
std::vector<uint8_t> write(const Font& font);
// A text-art font; false with the fault (and its line) in *why.
bool readText(const std::string& text, std::vector<Glyph>* glyphs, std::string* why);
// Every pixel of every glyph grown to a square of scale x scale.
Glyph scaled(const Glyph& glyph, int scale);

} // namespace kffwrite
