// The layer check.
#include "layer_check.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

// Include roots, as the build sets them: the game folder, then the top.
static const char* const INCLUDE_ROOTS[] = {"Game/", ""};

// Reads line by line and stops at the first bad one. The table is emptied at the start, so after a
// failure it holds only the lines before the bad one. The error text is written on failure alone.
bool layerTableParse(const std::string& text, LayerTable* table, std::string* error)
{
    *table = {};
    std::istringstream lines(text);
    std::string line;
    // Counts blank and comment lines too, so the number in a message matches the file.
    for (int number = 1; std::getline(lines, line); ++number) {
        // Without a '#', find gives npos and substr keeps the whole line.
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        std::string kind;
        if (!(words >> kind)) {
            continue;
        }
        std::vector<std::string> rest;
        for (std::string word; words >> word;) {
            rest.push_back(word);
        }
        if (kind == "layer" && rest.size() >= 2) {
            // A name seen before adds its paths to that layer.
            auto seen = std::find(table->names.begin(), table->names.end(), rest[0]);
            // For a new name, seen is the end, so the distance equals the current size, which is
            // the index the name gets when it is appended. It is taken before push_back, which may
            // invalidate seen.
            const int index = int(seen - table->names.begin());
            if (seen == table->names.end()) {
                table->names.push_back(rest[0]);
            }
            for (size_t i = 1; i < rest.size(); ++i) {
                table->places.emplace_back(rest[i], index);
            }
        } else if (kind == "known" && rest.size() == 2) {
            table->known.emplace(rest[0], rest[1]);
        } else {
            *error = "line " + std::to_string(number) + ": expected \"layer NAME PATH...\" or \"known FROM TO\"";
            // Reached by an unknown first word, a layer without a path, and a known line without
            // exactly two paths.
            return false;
        }
    }
    if (table->names.empty()) {
        *error = "no layer";
        return false;
    }
    return true;
}

// The closing slash is part of the comparison, so "Game/low/" does not hold "Game/lower/a.cpp".
static bool layerHolds(const std::string& place, const std::string& path)
{
    if (!place.empty() && place.back() == '/') {
        return path.compare(0, place.size(), place) == 0;
    }
    return path == place;
}

// The longest match wins: for Game/low/shell.cpp an entry for the file itself beats "Game/low/",
// wherever they stand in the table. When one path is listed twice, the strict comparison keeps the
// earlier entry.
int layerOf(const LayerTable& table, const std::string& path)
{
    int layer = -1;
    size_t longest = 0;
    for (const auto& [place, index] : table.places) {
        if (place.size() > longest && layerHolds(place, path)) {
            layer = index;
            longest = place.size();
        }
    }
    return layer;
}

// The quoted includes of a file, as written.
static std::vector<std::string> layerIncludes(const fs::path& file)
{
    std::vector<std::string> includes;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        // Spaces and tabs are allowed before the '#' and after it. Conditionals are not evaluated,
        // so an include in any #if branch counts.
        const size_t hash = line.find_first_not_of(" \t");
        if (hash == std::string::npos || line.compare(hash, 1, "#") != 0) {
            continue;
        }
        const size_t word = line.find_first_not_of(" \t", hash + 1);
        if (word == std::string::npos || line.compare(word, 7, "include") != 0) {
            continue;
        }
        const size_t open = line.find('"', word + 7);
        // An include in angle brackets has no quote; npos then passes through to close and the
        // line is skipped.
        const size_t close = open == std::string::npos ? open : line.find('"', open + 1);
        if (close != std::string::npos) {
            includes.push_back(line.substr(open + 1, close - open - 1));
        }
    }
    return includes;
}

// The file an include names, as a path from the top; empty when none exists.
static std::string layerResolve(const fs::path& root, const std::string& from, const std::string& include)
{
    const std::string folder = fs::path(from).parent_path().generic_string();
    // The including file's own folder comes before the include roots, as with a compiler's quoted
    // includes.
    std::vector<std::string> candidates = {(folder.empty() ? "" : folder + "/") + include};
    for (const char* base : INCLUDE_ROOTS) {
        candidates.push_back(base + include);
    }
    for (const std::string& candidate : candidates) {
        if (fs::is_regular_file(root / candidate)) {
            // Removes ".." steps: Game/low/../high/a.h becomes Game/high/a.h. Without this the
            // folder prefixes of the table would put it in the wrong layer.
            return fs::path(candidate).lexically_normal().generic_string();
        }
    }
    return {};
}

// Collects all upward includes first and then compares them with the known list in both
// directions: a crossing not listed is upward, a listed one not found is stale.
LayerReport layerCheck(const std::string& rootName, const LayerTable& table)
{
    const fs::path root(rootName);
    std::set<std::string> tops;
    for (const auto& place : table.places) {
        // The first part of each path, "Game" for "Game/low/". The set makes sure that a tree
        // shared by several layers is walked once.
        tops.insert(place.first.substr(0, place.first.find('/')));
    }
    LayerReport report;
    std::set<std::pair<std::string, std::string>> crossings;
    for (const std::string& top : tops) {
        if (!fs::is_directory(root / top)) {
            continue;
        }
        std::vector<std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(root / top)) {
            const std::string extension = entry.path().extension().string();
            if (entry.is_regular_file() && (extension == ".cpp" || extension == ".h")) {
                files.push_back(fs::relative(entry.path(), root).generic_string());
            }
        }
        // The directory walk has no fixed order; sorting keeps the report the same from run to
        // run.
        std::sort(files.begin(), files.end());
        for (const std::string& from : files) {
            const int fromLayer = layerOf(table, from);
            if (fromLayer < 0) {
                report.unplaced.push_back(from);
                // Without a layer there is nothing to compare with, so the includes of this file
                // are not looked at.
                continue;
            }
            for (const std::string& include : layerIncludes(root / from)) {
                const std::string to = layerResolve(root, from, include);
                // A target that no layer holds has layer -1, which is never above fromLayer, so it
                // does not count as a crossing.
                if (!to.empty() && layerOf(table, to) > fromLayer) {
                    crossings.emplace(from, to);
                }
            }
        }
    }
    for (const auto& [from, to] : crossings) {
        if (!table.known.count({from, to})) {
            report.upward.push_back(from + " " + to);
        }
    }
    for (const auto& [from, to] : table.known) {
        // Also true when the file is gone or when a changed table no longer makes the include
        // point upward.
        if (!crossings.count({from, to})) {
            report.stale.push_back(from + " " + to);
        }
    }
    return report;
}
