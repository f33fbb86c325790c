// Font writer: the ".kff" bytes and the text-art reader.
#include "kffwrite/kffwrite.h"

#include <algorithm>
#include <sstream>

#include "binwrite/binwrite.h"

namespace kffwrite {

// The 68 fixed bytes are followed by a table of 256 record offsets, one for each character code.
static constexpr size_t HEADER = 68 + 4 * 256;
static constexpr size_t RECORD = 12;

// Lays all glyphs side by side in one image as wide as their widths together and as high as the
// tallest. Glyphs 5 and 7 wide and 9 high give a pitch of 12, an image at 1092 + 24 = 1116 and 108
// image bytes. Each glyph needs width x height coverage values and a code from 0 to 255.
std::vector<uint8_t> write(const Font& font)
{
    int pitch = 0;
    int rows = 0;
    for (const Glyph& glyph : font.glyphs) {
        pitch += glyph.width;
        rows = std::max(rows, glyph.height);
    }
    // Keeps the stored pitch from being 0 in a font without glyphs.
    pitch = std::max(pitch, 1);
    const size_t image = HEADER + RECORD * font.glyphs.size();
    std::vector<uint8_t> out(image + size_t(pitch) * size_t(rows), 0);
    binwritePut32(out, 12, uint32_t(font.glyphs.size()));
    binwritePut32(out, 16, uint32_t(font.spacing));
    binwritePut32(out, 20, uint32_t(font.lineHeight));
    binwritePut32(out, 32, uint32_t(pitch));
    binwritePut32(out, 36, uint32_t(font.cellHeight));
    binwritePut32(out, 48, uint32_t(image));
    int x = 0;
    for (size_t i = 0; i < font.glyphs.size(); ++i) {
        const Glyph& glyph = font.glyphs[i];
        const size_t record = HEADER + RECORD * i;
        // Codes without a glyph keep offset 0; when a code occurs twice, the later record takes
        // the slot.
        binwritePut32(out, 68 + 4 * size_t(glyph.code), uint32_t(record));
        const int fields[6] = {x, 0, glyph.width, glyph.height, glyph.xOffset, glyph.yOffset};
        for (int k = 0; k < 6; ++k) {
            binwritePut16(out, record + 2 * size_t(k), uint16_t(fields[k]));
        }
        for (int row = 0; row < glyph.height; ++row) {
            for (int column = 0; column < glyph.width; ++column) {
                out[image + size_t(row) * size_t(pitch) + size_t(x + column)] =
                    glyph.coverage[size_t(row) * size_t(glyph.width) + size_t(column)];
            }
        }
        x += glyph.width;
    }
    return out;
}

// Glyphs are appended to the caller's list as they are completed, so those before a fault remain
// in it. A cell line holds for the glyphs after it until the next one.
bool readText(const std::string& text, std::vector<Glyph>* glyphs, std::string* why)
{
    std::istringstream in(text);
    std::string line;
    int number = 0;
    int width = 0;
    int height = 0;
    auto fault = [&](const char* what) {
        *why = "line " + std::to_string(number) + ": " + what;
        return false;
    };
    while (std::getline(in, line)) {
        ++number;
        std::istringstream words(line.substr(0, line.find('#')));
        std::string kind;
        if (!(words >> kind)) {
            continue;
        }
        if (kind == "cell") {
            if (!(words >> width >> height) || width < 1 || height < 1 || width > 200 || height > 200) {
                return fault("expected cell W H (1-200)");
            }
            continue;
        }
        Glyph glyph;
        if (kind != "char" || !(words >> glyph.code) || glyph.code < 0 || glyph.code > 255) {
            return fault("expected cell W H or char CODE (0-255)");
        }
        if (width == 0) {
            return fault("a glyph before its cell size");
        }
        glyph.width = width;
        glyph.height = height;
        for (int row = 0; row < height; ++row) {
            ++number;
            // Glyph rows are not cut at '#', which is a pixel here. Anything beyond the cell width
            // is ignored.
            if (!std::getline(in, line) || line.size() < size_t(width)) {
                return fault("glyph row shorter than the cell");
            }
            for (int column = 0; column < width; ++column) {
                const char c = line[size_t(column)];
                if (c != '#' && c != '+' && c != '.') {
                    return fault("glyph rows take only '#', '+' and '.'");
                }
                // Coverage runs from 0 for blank to 15 for full, with '+' about half.
                glyph.coverage.push_back(c == '#' ? 15 : c == '+' ? 8 : 0);
            }
        }
        glyphs->push_back(glyph);
    }
    return true;
}

// Repeats each pixel scale times both ways: at scale 2, output columns 0 and 1 read column 0, and
// 2 and 3 read column 1. The code and offsets are carried over unchanged.
Glyph scaled(const Glyph& glyph, int scale)
{
    Glyph out = glyph;
    out.width = glyph.width * scale;
    out.height = glyph.height * scale;
    out.coverage.assign(size_t(out.width) * size_t(out.height), 0);
    for (int row = 0; row < out.height; ++row) {
        for (int column = 0; column < out.width; ++column) {
            out.coverage[size_t(row) * size_t(out.width) + size_t(column)] =
                glyph.coverage[size_t(row / scale) * size_t(glyph.width) + size_t(column / scale)];
        }
    }
    return out;
}

} // namespace kffwrite
