// Archives ("bigfiles"): the main archive and an optional update archive
// under the data path, each a table of contents keyed by two CRC-32 values
// of the normalised member name, then the members, stored or LZSS-packed.
// Also the operations that build archives (used by the archive tool).
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

constexpr size_t BIG_MAGIC_SIZE = 7; // "DPK1.23", no terminator
constexpr size_t BIG_HEADER_SIZE = 15;
constexpr size_t BIG_TOC_ENTRY_SIZE = 32;
constexpr uint32_t BIG_FLAG_SORTED = 0x1;
constexpr size_t BIG_NAME_CAPACITY = 132; // names of up to 131 characters are looked up

// Newer-file marks, one per entry.
enum : uint8_t {
    BIG_MARK_NONE = 0,  // no loose copy found
    BIG_MARK_OLDER = 1, // a loose copy exists that is not newer
    BIG_MARK_NEWER = 2, // a newer loose copy exists: the disk copy is used
};

// One table-of-contents row; 32 bytes on disk, little-endian, in this order,
// with two zero bytes after nameLength and three after compressed.
struct BigTocEntry {
    uint32_t nameCrc1 = 0;   // CRC-32 of the first half of the normalised name
    uint32_t nameCrc2 = 0;   // CRC-32 of the second half
    uint16_t nameLength = 0; // characters of the normalised name
    uint32_t storedSize = 0; // bytes of member data in the file
    uint32_t realSize = 0;   // the member's uncompressed size
    uint32_t offset = 0;     // of the member (stored name, a zero byte, data) from the file start
    uint32_t timeStamp = 0;  // last-write time of the source file, seconds since 1970
    uint8_t compressed = 0;  // 1 LZSS stream, 0 stored
};

void bigTocEntryRead(const uint8_t* bytes, BigTocEntry* entry);
void bigTocEntryWrite(const BigTocEntry& entry, uint8_t* bytes);

// The look-up key of a name.
struct BigNameKey {
    uint32_t crc1 = 0;
    uint32_t crc2 = 0;
    uint16_t length = 0;
};

// An open archive; the table is held until the program ends.
struct BigArchive {
    uint32_t count = 0;
    uint32_t flags = 0;
    BigTocEntry* table = nullptr;    // count rows, from the game heap
    FILE* stream = nullptr;          // shared by every read of its members
    uint8_t* newerMarks = nullptr;   // one per entry, from the game heap
    uint32_t scanCursor = 0;         // where the last linear scan stopped
};

// Normalises a name for look-ups: ASCII A-Z lower-cased, "/" turned into "\",
// and where two backslashes follow each other one is removed. Returns the
// length, or 0 when the name does not fit in capacity.
size_t bigFileNameNormalize(const char* name, char* out, size_t capacity);
// The key of a normalised name: the first CRC covers characters
// 0 .. L/2 - 1, the second L/2 .. 2(L/2) - 1.
BigNameKey bigFileNameKey(const char* normalised, size_t length);
// A member's name as the archive stores it, length bytes each way: each byte
// XORed with the plain byte before it, the first with a fixed seed.
void bigFileNameScramble(const char* plain, size_t length, uint8_t* stored);
void bigFileNameUnscramble(const uint8_t* stored, size_t length, char* plain);

// Opens the main and the update archive (names under the data path); the
// update archive may be missing. Reads both tables and zeroes their marks.
// Returns 0 when the main archive is missing, either magic is wrong or a
// table does not fit its file.
int bigFileArchivesOpen(const char* mainName, const char* updateName);
// The same over streams already open (an archive in memory, for one), which
// the archives take and close; the update stream may be null.
int bigFileArchivesOpenStreams(FILE* mainStream, FILE* updateStream);
// 1 when the file exists and is a sound archive, 0 when it cannot be opened,
// -1 when it is not an archive or its table is damaged.
int bigFileArchiveValid(const char* fileName);
// The open archives; null when not open.
BigArchive* bigFileMainArchive();
BigArchive* bigFileUpdateArchive();
// Closes both archives.
void bigFileArchivesClose();

// Finds a name by its key; true with its entry index.  Where the stored name
// can be read (the archive was scrambled with this program's seed) it must
// be the name too: a member whose key matches but whose name differs is not
// it.  Members of an archive scrambled with another seed are found by their
// key alone.
bool bigFileTocLookup(BigArchive* archive, const char* name, uint32_t* index);
// Finds a key: binary search of a sorted table, otherwise a linear scan from
// the archive's scan cursor.
bool bigFileTocFind(BigArchive* archive, const BigNameKey& key, uint32_t* index);
// Reads (stored) or expands (LZSS) member index into buffer; returns its
// size, or -1 when it does not fit in capacity or its stream is damaged.
int32_t bigFileLoadInto(BigArchive* archive, uint32_t index, void* buffer, size_t capacity);
// Marks every entry that has a loose copy under root (newer or not) and
// prints the comparison summary.
void bigFileNewerScan(const char* root);
// CRC-32 of each table as stored; 0 for an archive that is not open.
void bigFileTocsCrc(uint32_t* mainCrc, uint32_t* updateCrc);

// Building. A source is a file on the disk and the member name it gets;
// member names are stored normalised but for their case.
struct BigFileSource {
    std::string diskPath;
    std::string name;
};
// Writes an empty archive.
bool bigFileCreate(const char* archivePath);
// Writes a new archive holding the sources in order; a source whose key
// repeats an earlier one is skipped. With compress, a member stays packed
// only when that saves at least 5%. The table is sorted. False on an I/O
// error or an unreadable source.
bool bigFileFastCreate(const char* archivePath, const std::vector<BigFileSource>& sources, bool compress,
                       bool verbose);

// What adding a file to an archive did.
enum BigAddResult {
    BIG_ADD_ADDED,     // a new member, after the others; the table is no longer sorted
    BIG_ADD_UPDATED,   // the member of the same name was replaced in its place
    BIG_ADD_UNCHANGED, // newer-only, and the member is not older than the file
    BIG_ADD_REFUSED,   // another name has the same key
    BIG_ADD_FAILED,    // the archive or the file could not be read or written
};
// Adds one file to an archive, rewriting it. With compress the member is
// LZSS-packed.
BigAddResult bigFileAddOne(const char* archivePath, const BigFileSource& source, bool compress, bool newerOnly);
// Adds each source as bigFileAddOne does, then sorts the table. False when
// an archive or a source could not be read or written.
bool bigFileAddList(const char* archivePath, const std::vector<BigFileSource>& sources, bool compress, bool newerOnly,
                    bool verbose);
// Writes to outPath an archive of every member of the new archive that is
// missing from the old one or differs from it, copied unchanged; sorted.
bool bigFileUpdateDifference(const char* oldPath, const char* newPath, const char* outPath, bool verbose);
// Sorts the table of an archive file in place by key and marks it sorted.
bool bigFileSort(const char* archivePath);
