// Writes a front-end screen file (".fib") from its readable source.
//
//   fibbuild <source.fib.txt> <output.fib>
//
// The source format is described in fibwrite/fibwrite.h.
#include <cstdio>
#include <fstream>
#include <sstream>

#include "fibwrite/fibwrite.h"

// Reads the whole source, parses it into screens and writes their bytes, returning 2 for wrong
// usage and 1 when reading, parsing or writing fails.
int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: fibbuild <source.fib.txt> <output.fib>\n");
        return 2;
    }
    std::ifstream in(argv[1]);
    if (!in) {
        std::fprintf(stderr, "fibbuild: cannot read %s\n", argv[1]);
        return 1;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::vector<fibwrite::Screen> screens;
    std::string error;
    if (!fibwrite::parseSource(text.str(), &screens, &error)) {
        std::fprintf(stderr, "fibbuild: %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    const std::vector<uint8_t> bytes = fibwrite::write(screens);
    // Opened only once the source has parsed, because opening empties an existing file; a bad
    // source leaves the old output as it was.
    std::ofstream out(argv[2], std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!out) {
        std::fprintf(stderr, "fibbuild: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
