// Image writer: turns pictures held as pixels, or described in the readable
// recipes that tools/lifmake reads, into the bytes of ".lif" image files (the
// layout is at the top of Game/render/lif.h).  Tests build their image
// fixtures with it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace lifwrite {

// A true-colour picture: width x height pixels, rows from the top, each
// pixel red in the low byte, then green, blue and alpha.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;

    uint32_t& at(int x, int y) { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};

// Packs red, green, blue and alpha as a pixel.
constexpr uint32_t rgba(int r, int g, int b, int a = 255)
{
    return uint32_t(r & 255) | uint32_t(g & 255) << 8 | uint32_t(b & 255) << 16 | uint32_t(a & 255) << 24;
}

// A picture of one colour.
Image solid(int width, int height, uint32_t pixel);

// The bytes of the image file: the 48-byte header, then the pixels.  The
// alpha flag is set when a pixel is not opaque.
std::vector<uint8_t> write(const Image& image);

// One picture of a recipe and the files it is written to (relative paths).
struct Recipe {
    std::vector<std::string> files;
    Image image;
};

// Reads a recipe text.  Lines ('#' starts a comment line):
//   colour NAME R G B [A]        a named colour (A 255 unless given)
//   shape NAME ... end           colour, image, rect, frame and draw lines kept for
//                                "draw"; $1 .. $9 in them stand for its arguments
//   image FILE[,FILE...] W H [COLOUR]
//                                a new picture of that size, filled with the colour
//                                (transparent without one), written to every file
//   rect X Y W H COLOUR          fills a rectangle (clipped to the picture)
//   frame X Y W H COLOUR         a one-pixel outline
//   draw SHAPE [ARG ...]         the lines of a shape with its arguments put in
//                                (a shape can make whole images)
//   pixels                       followed by H rows of W characters, each a
//                                one-letter colour name, top row first
// False, with the line and the fault in error.
bool parseRecipes(const std::string& text, std::vector<Recipe>* recipes, std::string* error);

} // namespace lifwrite
