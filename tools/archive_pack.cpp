// Builds an archive from a folder: every file under it becomes a member
// named by its path relative to the folder, with backslashes.
//   archive_pack [--store] [--verbose] <folder> <archive>
// Members are LZSS-packed where that saves at least 5%, unless --store.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/bigfile.h"

static int archivePackUsage()
{
    std::fprintf(stderr, "usage: archive_pack [--store] [--verbose] <folder> <archive>\n");
    return 2;
}

int main(int argc, char** argv)
{
    bool compress = true;
    bool verbose = false;
    std::vector<std::string> paths;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--store")) {
            compress = false;
        } else if (!std::strcmp(argv[i], "--verbose")) {
            verbose = true;
        } else if (argv[i][0] == '-') {
            return archivePackUsage();
        } else {
            paths.push_back(argv[i]);
        }
    }
    if (paths.size() != 2) {
        return archivePackUsage();
    }
    std::filesystem::path folder = paths[0];
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) {
        std::fprintf(stderr, "archive_pack: %s is not a folder\n", paths[0].c_str());
        return 1;
    }
    std::vector<BigFileSource> sources;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, error)) {
        if (entry.is_regular_file()) {
            std::string name = entry.path().lexically_relative(folder).generic_string();
            std::replace(name.begin(), name.end(), '/', '\\');
            sources.push_back({entry.path().string(), name});
        }
    }
    if (error) {
        std::fprintf(stderr, "archive_pack: cannot list %s\n", paths[0].c_str());
        return 1;
    }
    std::sort(sources.begin(), sources.end(),
              [](const BigFileSource& a, const BigFileSource& b) { return a.name < b.name; });
    if (!bigFileFastCreate(paths[1].c_str(), sources, compress, verbose)) {
        std::fprintf(stderr, "archive_pack: cannot write %s\n", paths[1].c_str());
        return 1;
    }
    return 0;
}
