// An archive in memory for fuzz targets.
#include "memory_archive.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/bigfile.h"

// Writes the least significant byte first whatever the host's byte order: 300 becomes 2C 01 00 00.
static void fuzzPut32(uint8_t* at, uint32_t value)
{
    for (int i = 0; i < 4; ++i) {
        at[i] = uint8_t(value >> (8 * i));
    }
}

void fuzzArchiveOpen(std::initializer_list<FuzzMember> members)
{
    // The stream opened at the end reads this buffer in place, so it has to outlive the call.
    static std::vector<uint8_t> bytes;
    bytes.assign(BIG_HEADER_SIZE + members.size() * BIG_TOC_ENTRY_SIZE, 0);
    std::memcpy(bytes.data(), "DPK1.23", BIG_MAGIC_SIZE);
    fuzzPut32(&bytes[7], uint32_t(members.size()));
    // Kept as an index, not a pointer, because appending a member can move the vector's storage.
    size_t row = BIG_HEADER_SIZE;
    for (const FuzzMember& member : members) {
        char name[BIG_NAME_CAPACITY];
        const size_t length = bigFileNameNormalize(member.name, name, sizeof name);
        const BigNameKey key = bigFileNameKey(name, length);
        BigTocEntry entry;
        entry.nameCrc1 = key.crc1;
        entry.nameCrc2 = key.crc2;
        entry.nameLength = uint16_t(length);
        entry.storedSize = entry.realSize = uint32_t(member.size);
        // Taken before the name is appended, so it marks where the name starts; the member's data
        // follows length + 1 bytes later.
        entry.offset = uint32_t(bytes.size());
        bigTocEntryWrite(entry, &bytes[row]);
        row += BIG_TOC_ENTRY_SIZE;
        bytes.resize(bytes.size() + length + 1);
        bigFileNameScramble(name, length, &bytes[entry.offset]);
        bytes.insert(bytes.end(), member.data, member.data + member.size);
    }
    FILE* stream = fmemopen(bytes.data(), bytes.size(), "rb");
    if (!stream || bigFileArchivesOpenStreams(stream, nullptr) != 1) {
        std::abort();
    }
}
