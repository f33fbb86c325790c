// Writes the ".lif" image files of a recipe into a folder.
//
//   lifmake <recipe.txt> <output folder> [<stamp file>]
//
// The recipe format is described in lifwrite/lifwrite.h; file names in it are
// relative to the output folder and may name sub-folders, which are made.
// The stamp file, when given, is written last (the build's record that the
// recipe was made).
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "lifwrite/lifwrite.h"

int main(int argc, char** argv)
{
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: lifmake <recipe.txt> <output folder> [<stamp file>]\n");
        return 2;
    }
    std::ifstream in(argv[1]);
    if (!in) {
        std::fprintf(stderr, "lifmake: cannot read %s\n", argv[1]);
        return 1;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::vector<lifwrite::Recipe> recipes;
    std::string error;
    if (!lifwrite::parseRecipes(text.str(), &recipes, &error)) {
        std::fprintf(stderr, "lifmake: %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    for (const lifwrite::Recipe& recipe : recipes) {
        lifwrite::PalettedImage paletted;
        if (recipe.paletted && !lifwrite::toPaletted(recipe.image, recipe.paletteId, &paletted)) {
            std::fprintf(stderr, "lifmake: %s: %s has more than 256 colours to be paletted\n", argv[1],
                         recipe.files[0].c_str());
            return 1;
        }
        const std::vector<uint8_t> bytes = lifwrite::write(recipe);
        for (const std::string& file : recipe.files) {
            const std::filesystem::path path = std::filesystem::path(argv[2]) / file;
            std::error_code ignored;
            std::filesystem::create_directories(path.parent_path(), ignored);
            std::ofstream out(path, std::ios::binary);
            out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
            if (!out) {
                std::fprintf(stderr, "lifmake: cannot write %s\n", path.c_str());
                return 1;
            }
        }
    }
    if (argc == 4 && !std::ofstream(argv[3])) {
        std::fprintf(stderr, "lifmake: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
