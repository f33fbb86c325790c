// Writes the texture list "textures.ll" of a data folder: one record for
// every ".lif" image under it (any case of the extension), named by its path
// without the extension and with backslashes, with the size and flags read
// back from its header; no record draws with another.
//
//   texlist <data folder> <list file>
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "lifwrite/lifwrite.h"

namespace {

uint32_t word(const unsigned char* at)
{
    return uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24;
}

bool isImage(const std::filesystem::path& path)
{
    std::string extension = path.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return extension == ".lif";
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: texlist <data folder> <list file>\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::vector<lifwrite::ListEntry> entries;
    std::error_code failed;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, failed);
         !failed && it != std::filesystem::recursive_directory_iterator(); it.increment(failed)) {
        if (!it->is_regular_file() || !isImage(it->path())) {
            continue;
        }
        std::ifstream in(it->path(), std::ios::binary);
        unsigned char header[48];
        if (!in.read(reinterpret_cast<char*>(header), sizeof header) ||
            std::string(reinterpret_cast<char*>(header), 8) != std::string("Vormo 7\0", 8) ||
            word(header + 8) != 0x104) {
            std::fprintf(stderr, "texlist: %s is not an image file\n", it->path().c_str());
            return 1;
        }
        std::string name = std::filesystem::relative(it->path(), folder).replace_extension().generic_string();
        std::replace(name.begin(), name.end(), '/', '\\');
        lifwrite::ListEntry entry;
        entry.name = name;
        entry.flags = word(header + 12);
        entry.width = int(word(header + 16));
        entry.height = int(word(header + 20));
        entries.push_back(entry);
    }
    if (failed) {
        std::fprintf(stderr, "texlist: cannot read %s: %s\n", argv[1], failed.message().c_str());
        return 1;
    }
    lifwrite::listSort(&entries);
    const std::vector<uint8_t> bytes = lifwrite::writeList(entries);
    std::ofstream out(argv[2], std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!out) {
        std::fprintf(stderr, "texlist: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
