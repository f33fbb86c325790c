// A private temporary folder for one test, removed with everything in it
// (by the process that made it: a death test's child leaves it alone).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return path_; }
    // Writes a file (folders created as needed) at a "/"-separated relative name.
    std::string write(const std::string& name, const std::string& bytes) const;
    // Sets a file's last-write time (seconds since 1970).
    void touch(const std::string& name, int64_t seconds) const;

private:
    std::string path_;
    int owner_; // the process that made it, the only one that removes it
};

// Reads a whole file; empty when it cannot be read.
std::string readWholeFile(const std::string& path);
