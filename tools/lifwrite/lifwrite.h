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
// pixel red in the low byte, then green, blue and alpha.  The team-colour
// masks, when not empty, hold one weight (0-255) per pixel.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
    std::vector<uint8_t> baseMask;
    std::vector<uint8_t> stripeMask;

    uint32_t& at(int x, int y) { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};

// A paletted picture: one palette index per pixel and 256 colours; its
// masks, when not empty, hold one weight per palette entry (256).
struct PalettedImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> indices;
    std::vector<uint32_t> palette = std::vector<uint32_t>(256, 0);
    uint32_t paletteId = 0;
    std::vector<uint8_t> baseMask;
    std::vector<uint8_t> stripeMask;
};

// The paletted form of a picture of at most 256 colours (palette in the
// order the colours first appear, the pixel masks' weight of a colour's first
// pixel as its entry's); false when it has more.
bool toPaletted(const Image& image, uint32_t paletteId, PalettedImage* out);

// Packs red, green, blue and alpha as a pixel.
constexpr uint32_t rgba(int r, int g, int b, int a = 255)
{
    return uint32_t(r & 255) | uint32_t(g & 255) << 8 | uint32_t(b & 255) << 16 | uint32_t(a & 255) << 24;
}

// A picture of one colour.
Image solid(int width, int height, uint32_t pixel);

// The bytes of the image file: the 48-byte header, then the pixels (or the
// indices and the palette) and the masks.  The alpha flag is set when a
// pixel (a palette colour a pixel uses) is not opaque, the mask flags with
// their masks.
std::vector<uint8_t> write(const Image& image);
std::vector<uint8_t> write(const PalettedImage& image);

// One texture of a texture list: its name (no extension), size, image flags
// and the index of the entry it draws with (-1 none).
struct ListEntry {
    std::string name;
    int width = 0;
    int height = 0;
    uint32_t flags = 0;
    int shared = -1;
};
// The bytes of a "textures.ll" list of the entries in the order given (the
// game looks names up by halving: give them sorted by lower-cased name).
std::vector<uint8_t> writeList(const std::vector<ListEntry>& entries);
// Sorts entries as the game looks them up (letters compared in lower case).
void listSort(std::vector<ListEntry>* entries);

// One picture of a recipe and the files it is written to (relative paths).
struct Recipe {
    std::vector<std::string> files;
    Image image;
    bool paletted = false;
    uint32_t paletteId = 0;
};
// The file bytes of a recipe's picture.
std::vector<uint8_t> write(const Recipe& recipe);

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
//   mask base|stripe X Y W H WEIGHT
//                                sets the team-colour mask's weights in a
//                                rectangle (the mask starts at 0)
//   paletted ID                  writes the picture paletted, with that
//                                palette identity
// False, with the line and the fault in error.
bool parseRecipes(const std::string& text, std::vector<Recipe>* recipes, std::string* error);

} // namespace lifwrite
