// Builds and updates archives.
//   archive_pack [--store] [--verbose] <folder> <archive>
//       a new archive of every file under the folder, each named by its path
//       relative to the folder; LZSS-packed where that saves at least 5%
//   archive_pack --add [--store] [--newer] [--verbose] <archive> <file|@list>...
//       adds files (named as given) to an archive, made empty when missing;
//       "@list" names a text file listing one file per line (its first word)
//   archive_pack --difference [--verbose] <old> <new> <update>
//       an update archive of what the new archive changes against the old one
//   archive_pack --sort <archive>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/bigfile.h"

static int archivePackUsage()
{
    std::fprintf(stderr, "usage: archive_pack [--store] [--verbose] <folder> <archive>\n"
                         "       archive_pack --add [--store] [--newer] [--verbose] <archive> <file|@list>...\n"
                         "       archive_pack --difference [--verbose] <old> <new> <update>\n"
                         "       archive_pack --sort <archive>\n");
    return 2;
}

static int archivePackFolder(const std::string& folderName, const std::string& archive, bool compress, bool verbose)
{
    std::filesystem::path folder = folderName;
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) {
        std::fprintf(stderr, "archive_pack: %s is not a folder\n", folderName.c_str());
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
        std::fprintf(stderr, "archive_pack: cannot list %s\n", folderName.c_str());
        return 1;
    }
    std::sort(sources.begin(), sources.end(),
              [](const BigFileSource& a, const BigFileSource& b) { return a.name < b.name; });
    if (!bigFileFastCreate(archive.c_str(), sources, compress, verbose)) {
        std::fprintf(stderr, "archive_pack: cannot write %s\n", archive.c_str());
        return 1;
    }
    return 0;
}

// The files that the arguments name: a file itself, or each line's first
// word of an "@list" file (lines of up to 127 characters).
static bool archivePackSources(const std::vector<std::string>& arguments, std::vector<BigFileSource>* sources)
{
    for (const std::string& argument : arguments) {
        if (argument[0] != '@') {
            sources->push_back({argument, argument});
            continue;
        }
        std::ifstream list(argument.substr(1));
        if (!list) {
            std::fprintf(stderr, "archive_pack: cannot read %s\n", argument.c_str() + 1);
            return false;
        }
        for (std::string line; std::getline(list, line);) {
            std::istringstream words(line.substr(0, 127));
            std::string file;
            if (words >> file) {
                sources->push_back({file, file});
            }
        }
    }
    return true;
}

int main(int argc, char** argv)
{
    bool compress = true;
    bool verbose = false;
    bool newerOnly = false;
    std::string mode;
    std::vector<std::string> paths;
    for (int i = 1; i < argc; ++i) {
        std::string argument = argv[i];
        if (argument == "--store") {
            compress = false;
        } else if (argument == "--verbose") {
            verbose = true;
        } else if (argument == "--newer") {
            newerOnly = true;
        } else if (argument == "--add" || argument == "--difference" || argument == "--sort") {
            mode = argument;
        } else if (argument.size() > 1 && argument[0] == '-') {
            return archivePackUsage();
        } else {
            paths.push_back(argument);
        }
    }
    if (mode.empty() && paths.size() == 2) {
        return archivePackFolder(paths[0], paths[1], compress, verbose);
    }
    if (mode == "--add" && paths.size() >= 2) {
        std::vector<BigFileSource> sources;
        std::error_code error;
        if (!archivePackSources({paths.begin() + 1, paths.end()}, &sources) ||
            (!std::filesystem::exists(paths[0], error) && !bigFileCreate(paths[0].c_str())) ||
            !bigFileAddList(paths[0].c_str(), sources, compress, newerOnly, verbose)) {
            std::fprintf(stderr, "archive_pack: cannot update %s\n", paths[0].c_str());
            return 1;
        }
        return 0;
    }
    if (mode == "--difference" && paths.size() == 3) {
        if (!bigFileUpdateDifference(paths[0].c_str(), paths[1].c_str(), paths[2].c_str(), verbose)) {
            std::fprintf(stderr, "archive_pack: cannot write %s\n", paths[2].c_str());
            return 1;
        }
        return 0;
    }
    if (mode == "--sort" && paths.size() == 1) {
        if (!bigFileSort(paths[0].c_str())) {
            std::fprintf(stderr, "archive_pack: cannot sort %s\n", paths[0].c_str());
            return 1;
        }
        return 0;
    }
    return archivePackUsage();
}
