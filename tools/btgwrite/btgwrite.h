// Writes background files: the canvas, the clear colour, coloured vertices,
// named bitmaps and triangles, from records or from a text description.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace btgwrite {

struct Vertex {
    double x, y;
    int32_t red, green, blue, alpha, brightness;
};

struct Bitmap {
    double x, y;
    int32_t red, green, blue, alpha;
    std::string name;
};

struct Background {
    int32_t width = 0, height = 0;
    int32_t red = 0, green = 0, blue = 0;
    std::vector<Vertex> vertices;
    std::vector<Bitmap> bitmaps;
    std::vector<std::array<int32_t, 3>> triangles;
};

// Text lines, "#" starting a comment:
//   canvas W H
//   background R G B
//   vertex X Y R G B A BRIGHTNESS
//   bitmap X Y R G B A NAME
//   triangle I J K
bool parse(const std::string& text, Background* out, std::string* error);
std::vector<uint8_t> write(const Background& background);

} // namespace btgwrite
