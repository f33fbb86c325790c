// btgmake: turns a background written as text into its ".btg" file.
//
//   btgmake <source.txt> <out.btg>
//
// The text's lines are those of tools/btgwrite/btgwrite.h.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "btgwrite/btgwrite.h"

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: btgmake <source.txt> <out.btg>\n");
        return 2;
    }
    std::ifstream in(argv[1]);
    std::stringstream text;
    text << in.rdbuf();
    btgwrite::Background background;
    std::string error;
    if (!in || !btgwrite::parse(text.str(), &background, &error)) {
        std::fprintf(stderr, "%s: %s\n", argv[1], error.empty() ? "cannot read" : error.c_str());
        return 1;
    }
    const std::vector<uint8_t> bytes = btgwrite::write(background);
    std::ofstream out(argv[2], std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return out ? 0 : 1;
}
