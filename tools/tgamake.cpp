// tgamake: turns a picture written as text into the uncompressed 32-bit TGA
// file the game reads (the plug image).
//
//   tgamake <source.txt> <out.tga>
//
// Source: "size W H", then "colour <char> r g b opacity" lines, then
// "pixels" and H rows of W characters, top row first; "#" starts a comment
// line.  The file keeps the rows bottom first, each pixel as blue, green,
// red and 255 minus the opacity, as the game reads it.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Colour {
    int r, g, b, opacity;
};

bool fail(const std::string& source, int line, const std::string& what)
{
    std::fprintf(stderr, "%s:%d: %s\n", source.c_str(), line, what.c_str());
    return false;
}

bool pictureRead(const std::string& source, int* width, int* height, std::vector<std::string>* rows,
                 std::map<char, Colour>* colours)
{
    std::ifstream in(source);
    if (!in) {
        return fail(source, 0, "cannot be read");
    }
    std::string text;
    int line = 0;
    bool inPixels = false;
    while (std::getline(in, text)) {
        ++line;
        if (inPixels) {
            if (int(text.size()) != *width) {
                return fail(source, line, "a row must be as wide as the size");
            }
            for (char c : text) {
                if (!colours->count(c)) {
                    return fail(source, line, std::string("no colour named '") + c + "'");
                }
            }
            rows->push_back(text);
            continue;
        }
        if (text.empty() || text[0] == '#') {
            continue;
        }
        std::istringstream words(text);
        std::string key;
        words >> key;
        if (key == "size") {
            if (!(words >> *width >> *height) || *width <= 0 || *height <= 0 || *width > 65535 || *height > 65535) {
                return fail(source, line, "size needs a width and a height of 1 to 65535");
            }
        } else if (key == "colour") {
            std::string name;
            Colour colour{};
            if (!(words >> name >> colour.r >> colour.g >> colour.b >> colour.opacity) || name.size() != 1) {
                return fail(source, line, "colour needs a character and four values");
            }
            for (int value : {colour.r, colour.g, colour.b, colour.opacity}) {
                if (value < 0 || value > 255) {
                    return fail(source, line, "colour values run from 0 to 255");
                }
            }
            (*colours)[name[0]] = colour;
        } else if (key == "pixels") {
            if (*width <= 0) {
                return fail(source, line, "size must come before the pixels");
            }
            inPixels = true;
        } else {
            return fail(source, line, "unknown line '" + key + "'");
        }
    }
    if (int(rows->size()) != *height) {
        return fail(source, line, "the pixels need as many rows as the size");
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: tgamake <source.txt> <out.tga>\n");
        return 2;
    }
    int width = 0;
    int height = 0;
    std::vector<std::string> rows;
    std::map<char, Colour> colours;
    if (!pictureRead(argv[1], &width, &height, &rows, &colours)) {
        return 1;
    }
    std::vector<uint8_t> bytes(18, 0);
    bytes[2] = 2; // uncompressed true colour
    bytes[12] = uint8_t(width);
    bytes[13] = uint8_t(width >> 8);
    bytes[14] = uint8_t(height);
    bytes[15] = uint8_t(height >> 8);
    bytes[16] = 32;
    bytes[17] = 8; // eight alpha bits, the bottom row first
    for (int row = height - 1; row >= 0; --row) {
        for (char c : rows[size_t(row)]) {
            const Colour& colour = colours[c];
            bytes.insert(bytes.end(), {uint8_t(colour.b), uint8_t(colour.g), uint8_t(colour.r),
                                       uint8_t(255 - colour.opacity)});
        }
    }
    std::ofstream out(argv[2], std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!out) {
        std::fprintf(stderr, "%s: cannot be written\n", argv[2]);
        return 1;
    }
    return 0;
}
