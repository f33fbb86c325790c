// Archive layout (little-endian):
//   0   7      magic "DPK1.23", no terminator
//   7   4      u32 entry count n
//   11  4      u32 flags: bit 0 set when the table is sorted by key
//   15  32n    table of contents, n BigTocEntry rows:
//                0 u32 CRC1, 4 u32 CRC2, 8 u16 name length L, 10 u16 0,
//                12 u32 stored size, 16 u32 size, 20 u32 offset,
//                24 u32 time stamp, 28 u8 compressed, 29 three zero bytes
//   ...        members at their offsets: the stored name (L bytes,
//              scrambled), a zero byte, then stored-size bytes of data
// A stored name is scrambled by XORing each byte with the plain byte before
// it, the first with a fixed seed. Names are stored normalised except for
// their case. Every table is checked against the file's size when it is
// read, so a damaged archive cannot send a read outside the file.
#include "core/bigfile.h"

#include <algorithm>
#include <span>
#include <cstring>
#include <strings.h>

#include "bitio/bitio.h"
#include "bitio/lzss.h"
#include "core/crc32.h"
#include "core/debug.h"
#include "core/file.h"
#include "core/mem.h"
#include "platform/fileopen.h"
#include "platform/filesave.h"
#include "platform/paths.h"

static const char BIG_MAGIC[BIG_MAGIC_SIZE + 1] = "DPK1.23";
static const uint8_t BIG_NAME_SEED = 0xD5;
// An LZSS stream yields at most one byte per bit.
static const uint64_t BIG_MAX_EXPANSION = 8;

struct BigOpenArchive {
    bool open;
    BigArchive archive;
    uint32_t tocCrc;
};

// The main and the update archive; opened at start-up, kept until the program ends.
static BigOpenArchive bigMain;
static BigOpenArchive bigUpdate;

static uint32_t bigRead32(const uint8_t* bytes)
{
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}

static void bigWrite32(uint8_t* bytes, uint32_t value)
{
    for (int i = 0; i < 4; ++i) {
        bytes[i] = uint8_t(value >> (8 * i));
    }
}

void bigTocEntryRead(const uint8_t* bytes, BigTocEntry* entry)
{
    entry->nameCrc1 = bigRead32(bytes);
    entry->nameCrc2 = bigRead32(bytes + 4);
    entry->nameLength = uint16_t(bytes[8] | bytes[9] << 8);
    entry->storedSize = bigRead32(bytes + 12);
    entry->realSize = bigRead32(bytes + 16);
    entry->offset = bigRead32(bytes + 20);
    entry->timeStamp = bigRead32(bytes + 24);
    entry->compressed = bytes[28];
}

void bigTocEntryWrite(const BigTocEntry& entry, uint8_t* bytes)
{
    std::memset(bytes, 0, BIG_TOC_ENTRY_SIZE);
    bigWrite32(bytes, entry.nameCrc1);
    bigWrite32(bytes + 4, entry.nameCrc2);
    bytes[8] = uint8_t(entry.nameLength);
    bytes[9] = uint8_t(entry.nameLength >> 8);
    bigWrite32(bytes + 12, entry.storedSize);
    bigWrite32(bytes + 16, entry.realSize);
    bigWrite32(bytes + 20, entry.offset);
    bigWrite32(bytes + 24, entry.timeStamp);
    bytes[28] = entry.compressed;
}

// Writes the name with "/" turned into "\" and each pair of backslashes in a
// row made one ("\\\" keeps two), lower-cased when asked. Returns the
// length, or 0 when it does not fit in capacity.
static size_t bigNameForm(const char* name, bool lower, char* out, size_t capacity)
{
    auto form = [lower](char c) {
        return c == '/' ? '\\' : (lower && c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
    };
    size_t length = 0;
    for (size_t i = 0; name[i];) {
        char c = form(name[i]);
        i += (c == '\\' && name[i + 1] && form(name[i + 1]) == '\\') ? 2 : 1;
        if (length + 1 >= capacity) {
            return 0;
        }
        out[length++] = c;
    }
    if (capacity == 0) {
        return 0;
    }
    out[length] = '\0';
    return length;
}

size_t bigFileNameNormalize(const char* name, char* out, size_t capacity)
{
    return bigNameForm(name, true, out, capacity);
}

BigNameKey bigFileNameKey(const char* normalised, size_t length)
{
    size_t half = length / 2;
    BigNameKey key;
    key.crc1 = crc32Calc(normalised, half);
    key.crc2 = crc32Calc(normalised + half, half);
    key.length = uint16_t(length);
    return key;
}

// True when an open archive stream begins with the magic.
static bool bigFileHeaderCheck(FILE* stream)
{
    uint8_t magic[BIG_MAGIC_SIZE];
    std::rewind(stream);
    return std::fread(magic, 1, sizeof magic, stream) == sizeof magic &&
           std::memcmp(magic, BIG_MAGIC, BIG_MAGIC_SIZE) == 0;
}

// Reads and checks the count, flags and table of contents that follow the
// magic: -1 for a table that does not fit the file, 1 when sound.
static int bigFileTocRead(FILE* stream, BigArchive* archive, uint32_t* tocCrc)
{
    uint8_t header[BIG_HEADER_SIZE - BIG_MAGIC_SIZE];
    if (std::fseek(stream, 0, SEEK_END) != 0) {
        return -1;
    }
    uint64_t fileSize = uint64_t(std::ftell(stream));
    if (std::fseek(stream, long(BIG_MAGIC_SIZE), SEEK_SET) != 0 ||
        std::fread(header, 1, sizeof header, stream) != sizeof header) {
        return -1;
    }
    uint32_t count = bigRead32(header);
    if (BIG_HEADER_SIZE + uint64_t(count) * BIG_TOC_ENTRY_SIZE > fileSize) {
        return -1;
    }
    const size_t tableBytes = size_t(count) * BIG_TOC_ENTRY_SIZE;
    auto* bytes = static_cast<uint8_t*>(memAllocTry(tableBytes + 1, 0));
    auto* table = static_cast<BigTocEntry*>(memAllocTry(size_t(count) * sizeof(BigTocEntry) + 1, MEM_FROM_TOP));
    bool sound = bytes != nullptr && table != nullptr && std::fread(bytes, 1, tableBytes, stream) == tableBytes;
    if (bytes == nullptr || table == nullptr) {
        debugWarningPrintf(__FILE__, __LINE__, "An archive table of %u entries does not fit in the heap", count);
    }
    for (uint32_t i = 0; sound && i < count; ++i) {
        BigTocEntry& entry = table[i];
        bigTocEntryRead(&bytes[size_t(i) * BIG_TOC_ENTRY_SIZE], &entry);
        bool fits = uint64_t(entry.offset) + entry.nameLength + 1 + entry.storedSize <= fileSize;
        bool sized = entry.compressed ? entry.realSize <= uint64_t(entry.storedSize) * BIG_MAX_EXPANSION
                                      : entry.realSize == entry.storedSize;
        sound = fits && sized && entry.compressed <= 1;
    }
    if (sound) {
        *tocCrc = crc32Calc(bytes, tableBytes);
    }
    memRelease(bytes);
    if (!sound) {
        memRelease(table);
        return -1;
    }
    archive->count = count;
    archive->flags = bigRead32(header + 4);
    archive->table = table;
    archive->stream = stream;
    archive->scanCursor = 0;
    return 1;
}

// Releases what an archive holds on the heap and forgets it; the stream stays.
static void bigArchiveRelease(BigArchive* archive)
{
    memRelease(archive->table);
    memRelease(archive->newerMarks);
    *archive = BigArchive();
}

int bigFileArchiveValid(const char* fileName)
{
    FILE* stream = fileDiskStreamOpen(fileName, FILE_LITERAL_PATH, "rb");
    if (!stream) {
        return 0;
    }
    BigArchive archive;
    uint32_t crc = 0;
    int result = bigFileHeaderCheck(stream) ? bigFileTocRead(stream, &archive, &crc) : -1;
    bigArchiveRelease(&archive);
    std::fclose(stream);
    return result;
}

static void bigFileArchiveClose(BigOpenArchive* open)
{
    if (open->open) {
        std::fclose(open->archive.stream);
        bigArchiveRelease(&open->archive);
    }
    open->open = false;
    open->tocCrc = 0;
}

// Opens one archive over a stream, which it takes; -1 wrong or damaged, 0
// missing (no stream), 1 open.
static int bigFileArchiveOpenOn(FILE* stream, BigOpenArchive* open)
{
    if (!stream) {
        return 0;
    }
    int result = bigFileHeaderCheck(stream) ? bigFileTocRead(stream, &open->archive, &open->tocCrc) : -1;
    if (result != 1) {
        std::fclose(stream);
        return result;
    }
    open->archive.newerMarks = static_cast<uint8_t*>(memAlloc(open->archive.count + 1, 0));
    std::memset(open->archive.newerMarks, BIG_MARK_NONE, open->archive.count + 1);
    open->open = true;
    return 1;
}

int bigFileArchivesOpenStreams(FILE* mainStream, FILE* updateStream)
{
    bigFileArchivesClose();
    const bool mainOpen = bigFileArchiveOpenOn(mainStream, &bigMain) == 1;
    const int update = mainOpen ? bigFileArchiveOpenOn(updateStream, &bigUpdate) : 0;
    if (!mainOpen && updateStream) {
        std::fclose(updateStream);
    }
    if (!mainOpen || update < 0) {
        bigFileArchivesClose();
        return 0;
    }
    return 1;
}

int bigFileArchivesOpen(const char* mainName, const char* updateName)
{
    FILE* mainStream = fileDiskStreamOpen(mainName, 0, "rb");
    FILE* updateStream = mainStream && updateName ? fileDiskStreamOpen(updateName, 0, "rb") : nullptr;
    return bigFileArchivesOpenStreams(mainStream, updateStream);
}

BigArchive* bigFileMainArchive()
{
    return bigMain.open ? &bigMain.archive : nullptr;
}

BigArchive* bigFileUpdateArchive()
{
    return bigUpdate.open ? &bigUpdate.archive : nullptr;
}

void bigFileArchivesClose()
{
    bigFileArchiveClose(&bigMain);
    bigFileArchiveClose(&bigUpdate);
}

void bigFileNameScramble(const char* plain, size_t length, uint8_t* stored)
{
    uint8_t previous = BIG_NAME_SEED;
    for (size_t i = 0; i < length; ++i) {
        stored[i] = uint8_t(plain[i]) ^ previous;
        previous = uint8_t(plain[i]);
    }
}

void bigFileNameUnscramble(const uint8_t* stored, size_t length, char* plain)
{
    uint8_t previous = BIG_NAME_SEED;
    for (size_t i = 0; i < length; ++i) {
        plain[i] = char(stored[i] ^ previous);
        previous = uint8_t(plain[i]);
    }
}

static bool bigKeyEquals(const BigTocEntry& entry, const BigNameKey& key)
{
    return entry.nameCrc1 == key.crc1 && entry.nameCrc2 == key.crc2 && entry.nameLength == key.length;
}

// Orders a key before, at or after an entry: CRC1 first, then CRC2, then length.
static int bigKeyCompare(const BigNameKey& key, const BigTocEntry& entry)
{
    if (key.crc1 != entry.nameCrc1) {
        return key.crc1 < entry.nameCrc1 ? -1 : 1;
    }
    if (key.crc2 != entry.nameCrc2) {
        return key.crc2 < entry.nameCrc2 ? -1 : 1;
    }
    return key.length == entry.nameLength ? 0 : key.length < entry.nameLength ? -1 : 1;
}

bool bigFileTocFind(BigArchive* archive, const BigNameKey& key, uint32_t* index)
{
    if (archive->count == 0) {
        return false;
    }
    if (archive->flags & BIG_FLAG_SORTED) {
        int64_t low = 0;
        int64_t high = int64_t(archive->count) - 1;
        while (low <= high) {
            int64_t mid = (low + high) / 2;
            int order = bigKeyCompare(key, archive->table[size_t(mid)]);
            if (order == 0) {
                *index = uint32_t(mid);
                return true;
            }
            if (order > 0) {
                low = mid + 1;
            } else {
                high = mid - 1;
            }
        }
        return false;
    }
    uint32_t start = archive->scanCursor < archive->count ? archive->scanCursor : 0;
    uint32_t at = start;
    do {
        if (bigKeyEquals(archive->table[at], key)) {
            archive->scanCursor = at;
            *index = at;
            return true;
        }
        at = at + 1 == archive->count ? 0 : at + 1;
    } while (at != start);
    archive->scanCursor = start;
    return false;
}

// Whether entry index, whose key matched, is the normalised name.  Members
// are found by their key; the stored name only confirms it where it can be
// read: read back with this program's seed, it must give a name of the
// entry's own key (the archive was scrambled with that seed), and then it
// must be the name looked up, so that of two names with one key (odd
// lengths differing in the last character) only the stored one is found.
// An archive scrambled with another seed reads back as noise, and its
// members are found by their key alone.
static bool bigFileEntryIsName(BigArchive* archive, uint32_t index, const char* normalised)
{
    const BigTocEntry& entry = archive->table[index];
    uint8_t stored[BIG_NAME_CAPACITY];
    char plain[BIG_NAME_CAPACITY];
    if (entry.nameLength >= sizeof stored || std::fseek(archive->stream, long(entry.offset), SEEK_SET) != 0 ||
        std::fread(stored, 1, entry.nameLength, archive->stream) != entry.nameLength) {
        return false;
    }
    bigFileNameUnscramble(stored, entry.nameLength, plain);
    plain[entry.nameLength] = '\0';
    char normalisedStored[BIG_NAME_CAPACITY];
    const size_t length = bigFileNameNormalize(plain, normalisedStored, sizeof normalisedStored);
    const bool seedKnown = length == entry.nameLength && bigKeyEquals(entry, bigFileNameKey(normalisedStored, length));
    return !seedKnown || std::strcmp(normalisedStored, normalised) == 0;
}

bool bigFileTocLookup(BigArchive* archive, const char* name, uint32_t* index)
{
    if (!archive || archive->count == 0 || !name || !name[0]) {
        return false;
    }
    char normalised[BIG_NAME_CAPACITY];
    size_t length = bigFileNameNormalize(name, normalised, sizeof normalised);
    if (length == 0) {
        return false;
    }
    uint32_t found = 0;
    if (!bigFileTocFind(archive, bigFileNameKey(normalised, length), &found) ||
        !bigFileEntryIsName(archive, found, normalised)) {
        return false;
    }
    *index = found;
    return true;
}

int32_t bigFileLoadInto(BigArchive* archive, uint32_t index, void* buffer, size_t capacity)
{
    const BigTocEntry& entry = archive->table[index];
    if (entry.realSize > capacity || entry.realSize > uint32_t(INT32_MAX) ||
        std::fseek(archive->stream, long(entry.offset) + entry.nameLength + 1, SEEK_SET) != 0) {
        return -1;
    }
    if (!entry.compressed) {
        return std::fread(buffer, 1, entry.realSize, archive->stream) == entry.realSize ? int32_t(entry.realSize) : -1;
    }
    BitFile* reader = bitioReaderOnStream(archive->stream);
    int32_t produced = lzssExpandToBuffer(reader, buffer, int32_t(entry.realSize));
    int32_t consumed = bitioReaderFinish(reader);
    if (produced != int32_t(entry.realSize) || uint32_t(consumed) > entry.storedSize) {
        return -1;
    }
    return produced;
}

struct BigScanCounts {
    int files;
    int newerThanMain;
    int newerThanUpdate;
};

// Marks the entry of one archive for a loose file; true when the file is newer.
static bool bigFileMark(BigArchive* archive, const std::string& name, int64_t modified)
{
    uint32_t index = 0;
    if (!archive || !bigFileTocLookup(archive, name.c_str(), &index)) {
        return false;
    }
    bool newer = int64_t(archive->table[index].timeStamp) < modified;
    archive->newerMarks[index] = newer ? BIG_MARK_NEWER : BIG_MARK_OLDER;
    return newer;
}

static void bigFileNewerScanFolder(const std::string& root, const std::string& relative, BigScanCounts* counts)
{
    std::string folder = root;
    for (char c : relative) {
        folder += c == '\\' ? '/' : c;
    }
    std::vector<PlatDirEntry> entries;
    if (!platDirList(folder.c_str(), entries)) {
        return;
    }
    for (const PlatDirEntry& entry : entries) {
        std::string name = relative.empty() ? entry.name : relative + "\\" + entry.name;
        if (entry.directory) {
            bigFileNewerScanFolder(root, name, counts);
            continue;
        }
        counts->files++;
        counts->newerThanUpdate += bigFileMark(bigFileUpdateArchive(), name, entry.modified);
        counts->newerThanMain += bigFileMark(bigFileMainArchive(), name, entry.modified);
    }
}

void bigFileNewerScan(const char* root)
{
    if (!bigMain.open) {
        return;
    }
    debugPrintf("\nScanning for newer files in %s", root);
    BigScanCounts counts{};
    std::string top = root && root[0] ? root : ".";
    if (top.back() != '/') {
        top += '/';
    }
    bigFileNewerScanFolder(top, "", &counts);
    if (bigUpdate.open) {
        debugPrintf("\nCompared %d filesystem files to main & update bigfiles.", counts.files);
        debugPrintf("\n%d files found newer than main bigfile in filesystem.", counts.newerThanMain);
        debugPrintf("\n%d files found newer than update bigfile in filesystem.", counts.newerThanUpdate);
    } else {
        debugPrintf("\nCompared %d filesystem files to bigfile.", counts.files);
        debugPrintf("\n%d files found newer in filesystem.", counts.newerThanMain);
    }
}

void bigFileTocsCrc(uint32_t* mainCrc, uint32_t* updateCrc)
{
    *mainCrc = bigMain.open ? bigMain.tocCrc : 0;
    *updateCrc = bigUpdate.open ? bigUpdate.tocCrc : 0;
}

// Building ------------------------------------------------------------------
//
// The building operations hold the members they write in memory and write
// the new archive beside the old one before it takes the old one's place.

// A member as it is written: its entry and its bytes (stored name, zero, data).
struct BigMember {
    BigTocEntry entry;
    std::vector<uint8_t> bytes;
};

static bool bigSourceRead(const char* diskPath, std::vector<uint8_t>* bytes, int64_t* modified)
{
    PlatFileInfo info = platFileInfo(diskPath);
    FILE* stream = info.exists && info.size <= int64_t(UINT32_MAX) ? platFileOpen(diskPath, "rb") : nullptr;
    if (!stream) {
        return false;
    }
    bytes->resize(size_t(info.size));
    bool read = bytes->empty() || std::fread(bytes->data(), 1, bytes->size(), stream) == bytes->size();
    std::fclose(stream);
    *modified = info.modified;
    return read;
}

// The stored form of a member name: normalised but for its case; empty when
// it is empty or too long to be looked up.
static std::string bigStoredName(const std::string& name)
{
    char stored[BIG_NAME_CAPACITY];
    size_t length = bigNameForm(name.c_str(), false, stored, sizeof stored);
    return std::string(stored, length);
}

static std::string bigStoredNameRead(const BigMember& member)
{
    std::string plain(member.entry.nameLength, '\0');
    bigFileNameUnscramble(member.bytes.data(), plain.size(), plain.data());
    return plain;
}

// A member made from a source file's bytes. With compress, it is packed
// when the packed size is at most ratio times its size.
static BigMember bigMemberMake(const std::string& stored, std::vector<uint8_t> data, int64_t modified, bool compress,
                               double ratio)
{
    BigMember member;
    char normalised[BIG_NAME_CAPACITY];
    size_t length = bigFileNameNormalize(stored.c_str(), normalised, sizeof normalised);
    BigNameKey key = bigFileNameKey(normalised, length);
    member.entry.nameCrc1 = key.crc1;
    member.entry.nameCrc2 = key.crc2;
    member.entry.nameLength = key.length;
    member.entry.realSize = uint32_t(data.size());
    member.entry.timeStamp = uint32_t(modified);
    if (compress && !data.empty()) {
        std::vector<uint8_t> packed = lzssCompressBytes(data.data(), data.size());
        if (double(packed.size()) <= ratio * double(data.size())) {
            data = std::move(packed);
            member.entry.compressed = 1;
        }
    }
    member.entry.storedSize = uint32_t(data.size());
    member.bytes.resize(stored.size() + 1);
    bigFileNameScramble(stored.data(), stored.size(), member.bytes.data());
    member.bytes.insert(member.bytes.end(), data.begin(), data.end());
    return member;
}

// The member of a source file; false (reported) when it cannot be read or
// its name cannot be stored.
static bool bigSourceMember(const BigFileSource& source, bool compress, double ratio, BigMember* member)
{
    char shown[BIG_NAME_CAPACITY * 4];
    debugTextEscape(source.name.c_str(), shown, sizeof shown);
    // The game looks up no name that leaves the data folder.
    if (!fileNameIsSafe(source.name.c_str())) {
        std::fprintf(stderr, "\nERROR: Can't add %s (the name leaves its folder)\n", shown);
        return false;
    }
    std::string stored = bigStoredName(source.name);
    std::vector<uint8_t> data;
    int64_t modified = 0;
    if (stored.empty() || !bigSourceRead(source.diskPath.c_str(), &data, &modified)) {
        std::fprintf(stderr, "\nERROR: Can't add %s\n", shown);
        return false;
    }
    *member = bigMemberMake(stored, std::move(data), modified, compress, ratio);
    return true;
}

static bool bigKeysEqual(const BigTocEntry& a, const BigTocEntry& b)
{
    return a.nameCrc1 == b.nameCrc1 && a.nameCrc2 == b.nameCrc2;
}

static void bigTableSort(std::span<BigTocEntry> table)
{
    std::stable_sort(table.begin(), table.end(), [](const BigTocEntry& a, const BigTocEntry& b) {
        return a.nameCrc1 != b.nameCrc1 ? a.nameCrc1 < b.nameCrc1 : a.nameCrc2 < b.nameCrc2;
    });
}

static void bigTableWrite(FILE* stream, std::span<const BigTocEntry> table, uint32_t flags)
{
    uint8_t header[BIG_HEADER_SIZE];
    std::memcpy(header, BIG_MAGIC, BIG_MAGIC_SIZE);
    bigWrite32(header + 7, uint32_t(table.size()));
    bigWrite32(header + 11, flags);
    std::fseek(stream, 0, SEEK_SET);
    std::fwrite(header, 1, sizeof header, stream);
    for (const BigTocEntry& entry : table) {
        uint8_t bytes[BIG_TOC_ENTRY_SIZE];
        bigTocEntryWrite(entry, bytes);
        std::fwrite(bytes, 1, sizeof bytes, stream);
    }
}

// Writes an archive of the members, laid out in their order right after the
// table, through a temporary file that then takes the path's place. With
// BIG_FLAG_SORTED in flags the table is sorted by key.
static bool bigArchiveWrite(const char* path, std::vector<BigMember>* members, uint32_t flags)
{
    std::vector<BigTocEntry> table;
    uint64_t offset = BIG_HEADER_SIZE + uint64_t(members->size()) * BIG_TOC_ENTRY_SIZE;
    for (BigMember& member : *members) {
        if (offset + member.bytes.size() > UINT32_MAX) {
            std::fprintf(stderr, "ERROR: archive larger than 4 GB\n");
            return false;
        }
        member.entry.offset = uint32_t(offset);
        offset += member.bytes.size();
        table.push_back(member.entry);
    }
    if (flags & BIG_FLAG_SORTED) {
        bigTableSort(table);
    }
    struct Contents {
        const std::vector<BigTocEntry>* table;
        const std::vector<BigMember>* members;
        uint32_t flags;
    } contents = {&table, members, flags};
    return platFileSave(
        path,
        [](FILE* out, void* context) {
            const auto* whole = static_cast<const Contents*>(context);
            bigTableWrite(out, *whole->table, whole->flags);
            for (const BigMember& member : *whole->members) {
                std::fwrite(member.bytes.data(), 1, member.bytes.size(), out);
            }
            return true;
        },
        &contents);
}

// Opens an archive file with a stdio mode and reads its table; null (and
// nothing open) when it cannot be opened or its table is not sound.
static FILE* bigArchiveTableOpen(const char* path, const char* mode, BigArchive* archive)
{
    FILE* stream = platFileOpen(path, mode);
    uint32_t crc = 0;
    if (stream && (!bigFileHeaderCheck(stream) || bigFileTocRead(stream, archive, &crc) != 1)) {
        std::fclose(stream);
        stream = nullptr;
    }
    return stream;
}

// Reads a whole archive file: its flags and its members in file order.
static bool bigArchiveRead(const char* path, uint32_t* flags, std::vector<BigMember>* members)
{
    BigArchive archive;
    FILE* stream = bigArchiveTableOpen(path, "rb", &archive);
    if (!stream) {
        return false;
    }
    bool sound = true;
    std::vector<BigTocEntry> order(archive.table, archive.table + archive.count);
    bigArchiveRelease(&archive);
    std::stable_sort(order.begin(), order.end(),
                     [](const BigTocEntry& a, const BigTocEntry& b) { return a.offset < b.offset; });
    members->clear();
    for (size_t i = 0; sound && i < order.size(); ++i) {
        BigMember member{order[i], std::vector<uint8_t>(size_t(order[i].nameLength) + 1 + order[i].storedSize)};
        sound = std::fseek(stream, long(order[i].offset), SEEK_SET) == 0 &&
                std::fread(member.bytes.data(), 1, member.bytes.size(), stream) == member.bytes.size();
        members->push_back(std::move(member));
    }
    std::fclose(stream);
    *flags = archive.flags;
    return sound;
}

static const char* bigPlural(int count)
{
    return count == 1 ? "" : "s";
}

bool bigFileCreate(const char* archivePath)
{
    std::vector<BigMember> none;
    return bigArchiveWrite(archivePath, &none, 0);
}

bool bigFileFastCreate(const char* archivePath, const std::vector<BigFileSource>& sources, bool compress,
                       bool verbose)
{
    std::vector<BigMember> members;
    int duplicates = 0;
    for (const BigFileSource& source : sources) {
        BigMember member;
        if (!bigSourceMember(source, compress, 0.95, &member)) {
            return false;
        }
        bool repeated = std::any_of(members.begin(), members.end(),
                                    [&](const BigMember& other) { return bigKeysEqual(other.entry, member.entry); });
        if (repeated) {
            duplicates++;
            if (verbose) {
                std::printf("%s skipped (duplicate)\n", source.name.c_str());
            }
            continue;
        }
        members.push_back(std::move(member));
    }
    if (!bigArchiveWrite(archivePath, &members, BIG_FLAG_SORTED)) {
        return false;
    }
    if (verbose) {
        std::printf("%d file%s added to new bigfile\n", int(members.size()), bigPlural(int(members.size())));
        std::printf("%d duplicate%s skipped\n", duplicates, bigPlural(duplicates));
    }
    return true;
}

// Adds or replaces one member of a read archive; the result as reported.
static BigAddResult bigMemberAdd(std::vector<BigMember>* members, uint32_t* flags, const BigFileSource& source,
                                 bool compress, bool newerOnly)
{
    BigMember member;
    if (!bigSourceMember(source, compress, 1e30, &member)) {
        return BIG_ADD_FAILED;
    }
    std::string stored = bigStoredNameRead(member);
    for (BigMember& existing : *members) {
        if (!bigKeysEqual(existing.entry, member.entry)) {
            continue;
        }
        std::string existingName = bigStoredNameRead(existing);
        if (strcasecmp(existingName.c_str(), stored.c_str()) != 0) {
            // The stored name of an archive of another seed is noise: shown escaped.
            char shownSource[BIG_NAME_CAPACITY * 4];
            char shownExisting[BIG_NAME_CAPACITY * 4];
            debugTextEscape(source.name.c_str(), shownSource, sizeof shownSource);
            debugTextEscape(existingName.c_str(), shownExisting, sizeof shownExisting);
            std::fprintf(stderr, "\nERROR: Can't add %s (same CRC as %s)\n", shownSource, shownExisting);
            return BIG_ADD_REFUSED;
        }
        if (newerOnly && existing.entry.timeStamp >= member.entry.timeStamp) {
            return BIG_ADD_UNCHANGED;
        }
        existing = std::move(member);
        return BIG_ADD_UPDATED;
    }
    members->push_back(std::move(member));
    *flags &= ~BIG_FLAG_SORTED;
    return BIG_ADD_ADDED;
}

BigAddResult bigFileAddOne(const char* archivePath, const BigFileSource& source, bool compress, bool newerOnly)
{
    std::vector<BigMember> members;
    uint32_t flags = 0;
    if (!bigArchiveRead(archivePath, &flags, &members)) {
        return BIG_ADD_FAILED;
    }
    BigAddResult result = bigMemberAdd(&members, &flags, source, compress, newerOnly);
    if ((result == BIG_ADD_ADDED || result == BIG_ADD_UPDATED) && !bigArchiveWrite(archivePath, &members, flags)) {
        return BIG_ADD_FAILED;
    }
    return result;
}

bool bigFileAddList(const char* archivePath, const std::vector<BigFileSource>& sources, bool compress, bool newerOnly,
                    bool verbose)
{
    std::vector<BigMember> members;
    uint32_t flags = 0;
    if (!bigArchiveRead(archivePath, &flags, &members)) {
        return false;
    }
    int added = 0;
    int updated = 0;
    static const char* const said[] = {"added", "updated", "unchanged"};
    for (const BigFileSource& source : sources) {
        BigAddResult result = bigMemberAdd(&members, &flags, source, compress, newerOnly);
        if (result == BIG_ADD_FAILED) {
            return false;
        }
        added += result == BIG_ADD_ADDED;
        updated += result == BIG_ADD_UPDATED;
        if (verbose && result != BIG_ADD_REFUSED) {
            std::printf("%s %s\n", source.name.c_str(), said[result]);
        }
    }
    if ((added || updated) && !bigArchiveWrite(archivePath, &members, flags | BIG_FLAG_SORTED)) {
        return false;
    }
    if (verbose) {
        if (added) {
            std::printf("%d file%s added\n", added, bigPlural(added));
        }
        if (updated) {
            std::printf("%d file%s updated\n", updated, bigPlural(updated));
        }
        if (!added && !updated) {
            std::printf("Nothing to do.\n");
        }
    }
    return true;
}

bool bigFileUpdateDifference(const char* oldPath, const char* newPath, const char* outPath, bool verbose)
{
    std::vector<BigMember> before;
    std::vector<BigMember> after;
    uint32_t flags = 0;
    if (!bigArchiveRead(oldPath, &flags, &before) || !bigArchiveRead(newPath, &flags, &after)) {
        return false;
    }
    std::vector<BigMember> changed;
    int added = 0;
    int updated = 0;
    for (BigMember& member : after) {
        auto old = std::find_if(before.begin(), before.end(),
                                [&](const BigMember& other) { return bigKeysEqual(other.entry, member.entry); });
        if (old == before.end()) {
            added++;
        } else if (old->entry.storedSize != member.entry.storedSize || old->entry.realSize != member.entry.realSize ||
                   old->entry.compressed != member.entry.compressed ||
                   old->entry.nameLength != member.entry.nameLength || old->bytes != member.bytes) {
            updated++;
        } else {
            continue;
        }
        changed.push_back(std::move(member));
    }
    if (!bigArchiveWrite(outPath, &changed, BIG_FLAG_SORTED)) {
        return false;
    }
    if (verbose) {
        std::printf("%d new file%s\n", added, bigPlural(added));
        std::printf("%d updated file%s\n", updated, bigPlural(updated));
    }
    return true;
}

bool bigFileSort(const char* archivePath)
{
    BigArchive archive;
    FILE* stream = bigArchiveTableOpen(archivePath, "r+b", &archive);
    if (!stream) {
        return false;
    }
    const std::span<BigTocEntry> table(archive.table, archive.count);
    bigTableSort(table);
    bigTableWrite(stream, table, archive.flags | BIG_FLAG_SORTED);
    bigArchiveRelease(&archive);
    return std::fclose(stream) == 0;
}
