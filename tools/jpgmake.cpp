// Writes the JPEG pictures of a recipe into a folder.
//
//   jpgmake <recipe.txt> <output folder> [<stamp file>]
//
// Each recipe line names the files of one picture and its look: a width and
// a height in pixels and two colours (RRGGBB), the left half and the right
// half.  "FILE[,FILE...] WIDTH HEIGHT LEFT RIGHT"; '#' starts a comment line.
// File names are relative to the output folder and may name sub-folders,
// which are made.  The stamp file, when given, is written last.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "jpegwrite/jpegwrite.h"

namespace {

// A colour written RRGGBB; false for anything else.
bool colourRead(const std::string& text, uint32_t* colour)
{
    char* end = nullptr;
    const unsigned long value = std::strtoul(text.c_str(), &end, 16);
    *colour = uint32_t(value);
    return text.size() == 6 && end == text.c_str() + text.size();
}

bool writeFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes)
{
    std::error_code ignored;
    std::filesystem::create_directories(path.parent_path(), ignored);
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(out);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: jpgmake <recipe.txt> <output folder> [<stamp file>]\n");
        return 2;
    }
    std::ifstream in(argv[1]);
    if (!in) {
        std::fprintf(stderr, "jpgmake: cannot read %s\n", argv[1]);
        return 1;
    }
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (line.empty() || line[0] == '#') {
            continue;
        }
        std::istringstream fields(line);
        std::string files;
        int width = 0, height = 0;
        std::string left, right;
        uint32_t leftColour = 0, rightColour = 0;
        if (!(fields >> files >> width >> height >> left >> right) || width <= 0 || height <= 0 || width > 4096 ||
            height > 4096 || !colourRead(left, &leftColour) || !colourRead(right, &rightColour)) {
            std::fprintf(stderr, "jpgmake: %s:%d: want FILES WIDTH HEIGHT LEFT RIGHT\n", argv[1], number);
            return 1;
        }
        const std::vector<uint8_t> bytes = jpegwriteTwoColours(width, height, leftColour, rightColour);
        std::istringstream names(files);
        std::string file;
        while (std::getline(names, file, ',')) {
            if (!writeFile(std::filesystem::path(argv[2]) / file, bytes)) {
                std::fprintf(stderr, "jpgmake: cannot write %s/%s\n", argv[2], file.c_str());
                return 1;
            }
        }
    }
    if (argc == 4 && !std::ofstream(argv[3])) {
        std::fprintf(stderr, "jpgmake: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
