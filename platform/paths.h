// File-system paths: the user's writable folder, file details, directory
// listings and a resolver that finds files whatever the case of their names.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Details of one file-system entry.
struct PlatFileInfo {
    bool exists = false;
    bool directory = false;
    int64_t modified = 0; // last-write time, seconds since 1970
    int64_t size = 0;
};

// One entry of a directory listing ("." and ".." are never listed).
struct PlatDirEntry {
    std::string name;
    bool directory = false;
    int64_t modified = 0;
};

// The user's writable folder for logs and other files the game writes
// ($XDG_STATE_HOME/ostravine, else ~/.local/state/ostravine, else a private
// folder /tmp/ostravine-<uid>), created when missing.  Empty when it cannot
// be used, which is said once per folder on standard error; callers then
// write nothing rather than write elsewhere.
std::string platUserStateDir();

// A folder that exists (made with mode 0700 when missing), is a folder and
// not a link to one, belongs to this user and is closed to everyone else.
bool platDirPrivate(const std::string& path);

// Details of the entry at path (symbolic links followed).
PlatFileInfo platFileInfo(const char* path);

// Lists a directory, sorted by name. False when it cannot be read.
bool platDirList(const char* path, std::vector<PlatDirEntry>& entries);

// Creates a directory and its missing parents; true when it exists afterwards.
bool platDirCreate(const char* path);

// Finds the entry that path names when any component may differ in the case
// of its letters ("/" separators): an exact spelling wins, otherwise the first
// entry by name that matches without regard to case. Components from the
// first one that matches nothing on are kept as written, so the result also
// serves to create a file in an existing folder. Writes the result into out;
// false when it does not fit in capacity.
bool platPathResolve(const char* path, char* out, size_t capacity);
