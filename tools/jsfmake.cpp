// Writes a ".jsf" shading table from its text (the layout is at the top of
// Game/render/light.cpp).
//
//   jsfmake <table.txt> <output.jsf>
//
// One record a line, "#" starts a comment:
//   ambient R G B INTENSITY          the global ambient colour
//   light X Y Z R G B INTENSITY      a directional light (at most two are read)
// Colours are bytes 0-255; the 20-byte header is written as zeros.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "binwrite/binwrite.h"
#include "binwrite/toolfiles.h"

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: jsfmake <table.txt> <output.jsf>\n");
        return 2;
    }
    std::string text;
    if (!toolInputRead("jsfmake", argv[1], &text)) {
        return 1;
    }
    std::istringstream in(text);
    std::vector<uint8_t> out(20, 0);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        std::istringstream words(line.substr(0, line.find('#')));
        std::string kind;
        if (!(words >> kind)) {
            continue;
        }
        float x = 0, y = 0, z = 0, intensity = 0;
        int r = 0, g = 0, b = 0;
        const bool light = kind == "light";
        if ((!light && kind != "ambient") || (light && !(words >> x >> y >> z)) || !(words >> r >> g >> b >> intensity) ||
            r < 0 || r > 255 || g < 0 || g > 255 || b < 0 || b > 255) {
            std::fprintf(stderr, "jsfmake: %s: line %d: expected ambient R G B I or light X Y Z R G B I\n", argv[1],
                         number);
            return 1;
        }
        const size_t at = out.size();
        out.resize(at + 44, 0);
        binwritePut32(out, at, light ? 1 : 5);
        binwritePutFloat(out, at + 4, x);
        binwritePutFloat(out, at + 8, y);
        binwritePutFloat(out, at + 12, z);
        out[at + 36] = uint8_t(r);
        out[at + 37] = uint8_t(g);
        out[at + 38] = uint8_t(b);
        binwritePutFloat(out, at + 40, intensity);
    }
    return toolOutputWrite("jsfmake", argv[2], out) ? 0 : 1;
}
