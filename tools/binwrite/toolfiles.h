// The files of the tools that build the sample data from text: the input
// read whole, the output written with its folders made.  Each reports its
// failure on the standard error, the tool's name first.
#pragma once
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// The whole input file; false when it cannot be read.
inline bool toolInputRead(const char* tool, const char* path, std::string* text)
{
    std::ifstream in(path);
    if (!in) {
        std::fprintf(stderr, "%s: cannot read %s\n", tool, path);
        return false;
    }
    std::stringstream whole;
    whole << in.rdbuf();
    *text = whole.str();
    return true;
}

// Writes the bytes, making the output's folders; false when it cannot.
inline bool toolOutputWrite(const char* tool, const char* path, const std::vector<uint8_t>& bytes)
{
    const std::filesystem::path output(path);
    std::error_code ignored;
    std::filesystem::create_directories(output.parent_path(), ignored);
    std::ofstream file(output, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!file) {
        std::fprintf(stderr, "%s: cannot write %s\n", tool, path);
        return false;
    }
    return true;
}
