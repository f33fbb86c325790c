// Writes ".kff" bitmap fonts from a text-art font (see tools/kffwrite).
//
//   kffmake <font.txt> <scale> <line height> <output.kff>...
//
// Every glyph is grown by the whole-number scale and given blank rows below
// up to the line height (which is also the cell height); the spacing is the
// scale.  Every output gets the same bytes.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "kffwrite/kffwrite.h"

int main(int argc, char** argv)
{
    if (argc < 5) {
        std::fprintf(stderr, "usage: kffmake <font.txt> <scale> <line height> <output.kff>...\n");
        return 2;
    }
    std::ifstream in(argv[1]);
    if (!in) {
        std::fprintf(stderr, "kffmake: cannot read %s\n", argv[1]);
        return 1;
    }
    std::stringstream text;
    text << in.rdbuf();
    const int scale = std::atoi(argv[2]);
    const int lineHeight = std::atoi(argv[3]);
    if (scale < 1 || scale > 8 || lineHeight < 1 || lineHeight > 200) {
        std::fprintf(stderr, "kffmake: scale %s outside 1-8 or line height %s outside 1-200\n", argv[2], argv[3]);
        return 1;
    }
    std::vector<kffwrite::Glyph> glyphs;
    std::string why;
    if (!kffwrite::readText(text.str(), &glyphs, &why) || glyphs.empty()) {
        std::fprintf(stderr, "kffmake: %s: %s\n", argv[1], glyphs.empty() && why.empty() ? "no glyphs" : why.c_str());
        return 1;
    }
    kffwrite::Font font;
    font.spacing = scale;
    font.lineHeight = lineHeight;
    font.cellHeight = lineHeight;
    for (const kffwrite::Glyph& glyph : glyphs) {
        kffwrite::Glyph grown = kffwrite::scaled(glyph, scale);
        if (grown.height > lineHeight) {
            std::fprintf(stderr, "kffmake: glyphs of %d rows do not fit a line of %d\n", grown.height, lineHeight);
            return 1;
        }
        grown.coverage.resize(size_t(grown.width) * size_t(lineHeight), 0);
        grown.height = lineHeight;
        font.glyphs.push_back(grown);
    }
    const std::vector<uint8_t> bytes = kffwrite::write(font);
    for (int i = 4; i < argc; ++i) {
        const std::filesystem::path path(argv[i]);
        std::filesystem::create_directories(path.parent_path());
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        if (!out) {
            std::fprintf(stderr, "kffmake: cannot write %s\n", argv[i]);
            return 1;
        }
    }
    return 0;
}
