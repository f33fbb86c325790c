// nismake: turns a cinematic scene written as text into its ".nis" file.
//
//   nismake <source.txt> <out.nis>
//
// The text's lines are those of tools/niswrite/niswrite.h.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "niswrite/niswrite.h"

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: nismake <source.txt> <out.nis>\n");
        return 2;
    }
    std::ifstream in(argv[1]);
    std::stringstream text;
    text << in.rdbuf();
    niswrite::Scene scene;
    std::string error;
    if (!in || !niswrite::parse(text.str(), &scene, &error)) {
        std::fprintf(stderr, "%s: %s\n", argv[1], error.empty() ? "cannot read" : error.c_str());
        return 1;
    }
    const std::vector<uint8_t> bytes = niswrite::write(scene);
    std::ofstream out(argv[2], std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return out ? 0 : 1;
}
