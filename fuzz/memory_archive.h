// An archive in memory for fuzz targets whose readers look their files up by
// name: the input becomes members of a main archive that the file module
// reads as it reads the game's own, and no file is written.
#pragma once
#include <cstddef>
#include <cstdint>
#include <initializer_list>

struct FuzzMember {
    const char* name; // as the game asks for it, "\" between folders
    const uint8_t* data;
    size_t size;
};

// Opens the members as the main archive (stored, not packed); the bytes stay
// until the next call. Close it with bigFileArchivesClose.
void fuzzArchiveOpen(std::initializer_list<FuzzMember> members);
