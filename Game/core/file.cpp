// File access over the archives and the disk. A name is looked up in the
// update archive, then the main archive (unless a newer loose copy exists),
// then on the disk. Disk names use backslashes and a case-blind file system:
// backslashes become "/" and every component is matched without regard to
// case (platPathResolve). Text files are read with their carriage returns
// before line feeds dropped, whatever system wrote them.
//
// A stored member is read straight from its archive's shared stream, which
// is positioned before every read; an LZSS member is expanded once at open
// into the shared decompression buffer (64 KB of slack so that opening
// member after member does not allocate each time), or into a private block
// while that buffer is taken.
#include "core/file.h"

#include <algorithm>
#include <cstdarg>
#include <cstring>
#include <string>

#include "core/bigfile.h"
#include "core/debug.h"
#include "core/mem.h"
#include "platform/fileopen.h"
#include "platform/paths.h"

struct OpenFileRecord {
    bool inUse;
    bool text;
    char name[FILE_NAME_CAPACITY];
    FILE* diskStream;
    bool inArchive;
    BigArchive* archive;
    int32_t dataStart; // of the member's data in the archive
    uint8_t* data;     // an expanded LZSS member, or null for a stored one
    int32_t position;
    int32_t size;
};

// Where a name is read from.
struct FileSource {
    BigArchive* archive; // null: the disk
    uint32_t index;
};

// The shared buffer of expanded members; kept until the heap closes.
struct FileDecompBuffer {
    uint8_t* data;
    size_t size;
    bool inUse;
};

// Open files, data and CD prefixes and the load-log switch; cleared at program start.
static OpenFileRecord fileTable[FILE_OPEN_MAX + 1];
static FileDecompBuffer decompBuffer;
static char filePathBuffer[FILE_PATH_CAPACITY];
static char dataPathPrefix[FILE_PATH_CAPACITY];
static char cdPathPrefix[FILE_PATH_CAPACITY];
static bool fileLoadLogOn;

static const char FILE_LOAD_LOG[] = "FileLoads.log";

static bool filePrefixSet(char* prefix, const char* path)
{
    size_t length = std::strlen(path);
    bool separated = length == 0 || path[length - 1] == '\\' || path[length - 1] == '/';
    if (length + (separated ? 0 : 1) >= FILE_PATH_CAPACITY) {
        return false;
    }
    std::memcpy(prefix, path, length);
    if (!separated) {
        prefix[length++] = '\\';
    }
    prefix[length] = '\0';
    return true;
}

bool fileBasePathSet(const char* path)
{
    return filePrefixSet(dataPathPrefix, path);
}

bool fileDiscPathSet(const char* path)
{
    return filePrefixSet(cdPathPrefix, path);
}

bool fileNameIsSafe(const char* name)
{
    if (!name || !name[0] || name[0] == '/' || name[0] == '\\' || (name[0] && name[1] == ':')) {
        return false;
    }
    for (const char* part = name; *part;) {
        size_t length = std::strcspn(part, "/\\");
        if (length == 2 && part[0] == '.' && part[1] == '.') {
            return false;
        }
        part += length;
        if (*part) {
            ++part;
        }
    }
    return true;
}

const char* fileFullPathBuild(const char* name, uint32_t flags)
{
    const char* prefix = "";
    if (!(flags & FILE_LITERAL_PATH)) {
        prefix = (flags & FILE_CD_PATH) ? cdPathPrefix : dataPathPrefix;
    }
    size_t prefixLength = std::strlen(prefix);
    size_t nameLength = std::strlen(name);
    if (prefixLength + nameLength >= FILE_PATH_CAPACITY) {
        return nullptr;
    }
    std::memcpy(filePathBuffer, prefix, prefixLength);
    std::memcpy(filePathBuffer + prefixLength, name, nameLength + 1);
    return filePathBuffer;
}

// The disk path of a full path: "/" separators, components matched without
// regard to case. False when it does not fit.
static bool fileDiskPath(const char* fullPath, char* out, size_t capacity)
{
    char slashed[FILE_PATH_CAPACITY];
    size_t length = std::strlen(fullPath);
    if (length >= sizeof slashed) {
        return false;
    }
    for (size_t i = 0; i <= length; ++i) {
        slashed[i] = fullPath[i] == '\\' ? '/' : fullPath[i];
    }
    return platPathResolve(slashed, out, capacity);
}

// A full path as messages show it: the disk's "/" throughout, not the
// prefix's separators followed by the name's backslashes.
static std::string fileShownPath(const char* full)
{
    std::string shown = full ? full : "";
    std::replace(shown.begin(), shown.end(), '\\', '/');
    return shown;
}

bool fileDiskPathGet(const char* name, uint32_t flags, char* out, size_t capacity)
{
    const char* full = fileFullPathBuild(name, flags);
    return full != nullptr && fileDiskPath(full, out, capacity);
}

FILE* fileDiskStreamOpen(const char* name, uint32_t flags, const char* mode)
{
    const char* full = fileFullPathBuild(name, flags);
    char disk[FILE_PATH_CAPACITY * 2];
    if (!full || !fileDiskPath(full, disk, sizeof disk)) {
        return nullptr;
    }
    // Only a regular file is opened (a FIFO would block the start for ever),
    // and what the game writes is never reached through a link.
    return platFileOpen(disk, mode, mode[0] == 'r' ? 0u : unsigned(PLAT_OPEN_NO_LINK));
}

static PlatFileInfo fileDiskInfo(const char* name, uint32_t flags)
{
    const char* full = fileFullPathBuild(name, flags);
    char disk[FILE_PATH_CAPACITY * 2];
    if (!full || !fileDiskPath(full, disk, sizeof disk)) {
        return {};
    }
    PlatFileInfo info = platFileInfo(disk);
    if (info.directory) {
        info.exists = false;
    }
    return info;
}

// The source choice: the update archive, then the main archive, unless the
// entry found has a newer loose copy; otherwise (and always for writing and
// the disk-only flags) the disk.
static FileSource fileSourceFind(const char* name, uint32_t flags)
{
    if (flags & (FILE_CD_PATH | FILE_NO_ARCHIVE | FILE_WRITE | FILE_APPEND)) {
        return {};
    }
    uint32_t index = 0;
    for (BigArchive* archive : {bigFileUpdateArchive(), bigFileMainArchive()}) {
        if (bigFileTocLookup(archive, name, &index)) {
            return archive->newerMarks[index] == BIG_MARK_NEWER ? FileSource{} : FileSource{archive, index};
        }
    }
    return {};
}

// letter when the archive holds the name, otherwise a blank.
static const char* fileMarkLetter(BigArchive* archive, const char* name, const char* letter)
{
    uint32_t index = 0;
    return bigFileTocLookup(archive, name, &index) ? letter : " ";
}

static const char* fileLoosePresent(const FileSource& source)
{
    return source.archive->newerMarks[source.index] == BIG_MARK_OLDER ? "f" : " ";
}

// The archive part of a load-log line.
static void fileLoadLogArchive(const char* name, const FileSource& source, const char* lineEnd)
{
    if (source.archive == bigFileUpdateArchive()) {
        fileLogPrintf(FILE_LOAD_LOG, "%-80s |  %s [U] %s  |%s", name, fileMarkLetter(bigFileMainArchive(), name, "m"),
                      fileLoosePresent(source), lineEnd);
    } else {
        fileLogPrintf(FILE_LOAD_LOG, "%-80s | [M]    %s  |%s", name, fileLoosePresent(source), lineEnd);
    }
}

static void fileLoadLogDisk(const char* name)
{
    if (!fileLoadLogOn) {
        return;
    }
    if (bigFileMainArchive()) {
        fileLogPrintf(FILE_LOAD_LOG, "%-80s |  %s  %s [F] |\n", name, fileMarkLetter(bigFileMainArchive(), name, "m"),
                      fileMarkLetter(bigFileUpdateArchive(), name, "u"));
    } else {
        fileLogPrintf(FILE_LOAD_LOG, "%-80s |       [F] |\n", name);
    }
}

// Expands an LZSS member for an open row into the shared buffer or a
// private block; false for a damaged member (nothing is kept then).
static bool fileMemberExpand(OpenFileRecord* row, const FileSource& source, const char** note, size_t* noteSize)
{
    size_t size = size_t(row->size);
    uint8_t* data = nullptr;
    bool shared = !decompBuffer.inUse;
    if (!shared) {
        data = static_cast<uint8_t*>(memAlloc(size ? size : 1, 0));
        *note = "(decomp buffer created %dk)\n";
        *noteSize = size;
    } else {
        *note = "(decomp buffer reused)\n";
        if (decompBuffer.size < size || !decompBuffer.data) {
            *note = decompBuffer.data ? "(decomp buffer increased to %dk)\n" : "(decomp buffer created %dk)\n";
            decompBuffer.size = size + 65536;
            decompBuffer.data = static_cast<uint8_t*>(memResize(decompBuffer.data, decompBuffer.size, 0));
            *noteSize = decompBuffer.size;
        }
        data = decompBuffer.data;
    }
    if (bigFileLoadInto(source.archive, source.index, data, size) != row->size) {
        if (!shared) {
            memRelease(data);
        }
        return false;
    }
    decompBuffer.inUse = decompBuffer.inUse || shared;
    row->data = data;
    return true;
}

// Opens an archive member into a row; false for a damaged member.
static bool fileMemberOpen(OpenFileRecord* row, const char* name, const FileSource& source)
{
    const BigTocEntry& entry = source.archive->table[source.index];
    row->inArchive = true;
    row->archive = source.archive;
    row->dataStart = int32_t(entry.offset + entry.nameLength + 1);
    row->size = int32_t(entry.realSize);
    const char* note = "(uncompressed file)\n";
    size_t noteSize = 0;
    if (entry.compressed && !fileMemberExpand(row, source, &note, &noteSize)) {
        return false;
    }
    if (fileLoadLogOn) {
        char end[64] = " ";
        std::snprintf(end + 1, sizeof end - 1, note, int(noteSize / 1024));
        fileLoadLogArchive(name, source, end);
    }
    return true;
}

static OpenFileRecord* fileRow(FileHandle handle)
{
    if (handle < 1 || handle > FILE_OPEN_MAX || !fileTable[handle].inUse) {
        debugFatalExitf(__FILE__, __LINE__, "file: handle %d is not open", handle);
    }
    return &fileTable[handle];
}

FileHandle fileOpen(const char* name, uint32_t flags)
{
    bool quiet = (flags & FILE_QUIET) != 0;
    FileHandle handle = 1;
    while (handle <= FILE_OPEN_MAX && fileTable[handle].inUse) {
        ++handle;
    }
    if (handle > FILE_OPEN_MAX) {
        if (quiet) {
            return 0;
        }
        debugFatalExitf(__FILE__, __LINE__, "fileOpen: too many files open - cannot open file %s", name);
    }
    OpenFileRecord* row = &fileTable[handle];
    size_t nameLength = std::strlen(name);
    const char* full = fileFullPathBuild(name, flags);
    if (nameLength >= FILE_NAME_CAPACITY || !full) {
        if (quiet) {
            return 0;
        }
        debugFatalExitf(__FILE__, __LINE__, "fileOpen: cannot open file %s", name);
    }
    char fullPath[FILE_PATH_CAPACITY];
    std::memcpy(fullPath, full, std::strlen(full) + 1);
    *row = {};
    row->text = (flags & FILE_TEXT) != 0;
    std::memcpy(row->name, name, nameLength + 1);
    FileSource source = fileSourceFind(name, flags);
    if (source.archive) {
        if (!fileMemberOpen(row, name, source)) {
            *row = {};
            if (quiet) {
                return 0;
            }
            debugFatalExitf(__FILE__, __LINE__, "fileOpen: archive member %s is damaged", name);
        }
        row->inUse = true;
        return handle;
    }
    const char* mode = (flags & FILE_APPEND) ? "ab" : (flags & FILE_WRITE) ? "wb" : "rb";
    FILE* stream = fileDiskStreamOpen(name, flags, mode);
    if (!stream) {
        if (quiet) {
            return 0;
        }
        debugFatalExitf(__FILE__, __LINE__, "fileOpen: cannot open file %s", fileShownPath(fullPath).c_str());
    }
    fileLoadLogDisk(name);
    row->inUse = true;
    row->diskStream = stream;
    return handle;
}

void fileHandleClose(FileHandle handle)
{
    OpenFileRecord* row = fileRow(handle);
    if (!row->inArchive) {
        std::fclose(row->diskStream);
    } else if (row->data == decompBuffer.data && row->data) {
        decompBuffer.inUse = false;
    } else {
        memRelease(row->data);
    }
    *row = {};
}

void fileCloseAll()
{
    for (FileHandle handle = 1; handle <= FILE_OPEN_MAX; ++handle) {
        if (fileTable[handle].inUse) {
            fileHandleClose(handle);
        }
    }
}

int32_t filePositionSet(FileHandle handle, int32_t offset, int origin)
{
    OpenFileRecord* row = fileRow(handle);
    if (row->inArchive) {
        static const int32_t* const bases[] = {nullptr, &row->position, &row->size};
        if (origin >= 0 && origin <= 2) {
            int64_t target = int64_t(origin ? *bases[origin] : 0) + offset;
            row->position = int32_t(target < 0 ? 0 : target > row->size ? row->size : target);
        }
        return row->position;
    }
    static const int whence[] = {SEEK_SET, SEEK_CUR, SEEK_END};
    if (origin >= 0 && origin <= 2) {
        std::fseek(row->diskStream, offset, whence[origin]);
    }
    return int32_t(std::ftell(row->diskStream));
}

// Reads one character of a text file: a carriage return followed by a line
// feed reads as the line feed.
static int fileTextCharGet(FILE* stream)
{
    int c = getc_unlocked(stream);
    if (c == '\r') {
        int next = getc_unlocked(stream);
        if (next == '\n') {
            return next;
        }
        if (next != EOF) {
            ungetc(next, stream);
        }
    }
    return c;
}

size_t fileDataRead(FileHandle handle, void* destination, size_t length)
{
    OpenFileRecord* row = fileRow(handle);
    if (row->inArchive) {
        size_t count = std::min(length, size_t(row->size - row->position));
        if (row->data) {
            std::memcpy(destination, row->data + row->position, count);
        } else {
            FILE* stream = row->archive->stream;
            count = std::fseek(stream, row->dataStart + row->position, SEEK_SET) == 0
                        ? std::fread(destination, 1, count, stream)
                        : 0;
        }
        row->position += int32_t(count);
        return count;
    }
    if (!row->text) {
        return std::fread(destination, 1, length, row->diskStream);
    }
    auto* out = static_cast<char*>(destination);
    size_t count = 0;
    for (int c; count < length && (c = fileTextCharGet(row->diskStream)) != EOF;) {
        out[count++] = char(c);
    }
    return count;
}

size_t fileDataReadClamped(FileHandle handle, void* destination, size_t length)
{
    return fileDataRead(handle, destination, length);
}

// One line of an archive member: a carriage return (with a line feed after
// it) or a line feed ends it.
static int fileMemberLineGet(OpenFileRecord* row, char* destination, size_t capacity)
{
    if (row->position >= row->size) {
        return FILE_END_OF_FILE;
    }
    if (capacity < 2) {
        if (capacity == 1) {
            destination[0] = '\0';
        }
        return 0;
    }
    FILE* stream = row->data ? nullptr : row->archive->stream;
    if (stream && std::fseek(stream, row->dataStart + row->position, SEEK_SET) != 0) {
        return FILE_END_OF_FILE;
    }
    auto next = [row, stream]() { return stream ? getc_unlocked(stream) : int(row->data[row->position]); };
    size_t length = 0;
    while (length + 1 < capacity && row->position < row->size) {
        int c = next();
        if (c == EOF) {
            break;
        }
        row->position++;
        if (c == '\r') {
            if (row->position < row->size && next() == '\n') {
                row->position++;
            }
            break;
        }
        if (c == '\n') {
            break;
        }
        destination[length++] = char(c);
    }
    destination[length] = '\0';
    return int(length);
}

int fileTextLineGet(FileHandle handle, char* destination, size_t capacity)
{
    OpenFileRecord* row = fileRow(handle);
    if (row->inArchive) {
        return fileMemberLineGet(row, destination, capacity);
    }
    FILE* stream = row->diskStream;
    int first = getc_unlocked(stream);
    if (first == EOF) {
        return FILE_END_OF_FILE;
    }
    ungetc(first, stream);
    if (capacity < 2) {
        if (capacity == 1) {
            destination[0] = '\0';
        }
        return 0;
    }
    size_t length = 0;
    while (length + 1 < capacity) {
        int c = row->text ? fileTextCharGet(stream) : getc_unlocked(stream);
        if (c == EOF || c == '\n') {
            break;
        }
        destination[length++] = char(c);
    }
    destination[length] = '\0';
    return int(length);
}

FILE* fileHandleStream(FileHandle handle)
{
    return fileRow(handle)->diskStream;
}

int32_t fileSizeGet(const char* name, uint32_t flags)
{
    FileSource source = fileSourceFind(name, flags);
    if (source.archive) {
        const uint32_t size = source.archive->table[source.index].realSize;
        if (size > uint32_t(INT32_MAX)) {
            debugFatalExitf(__FILE__, __LINE__, "fileSizeGet: archive member '%s' is too large (%u bytes).", name,
                            size);
        }
        return int32_t(size);
    }
    PlatFileInfo info = fileDiskInfo(name, flags);
    const char* full = fileFullPathBuild(name, flags);
    if (!info.exists) {
        debugFatalExitf(__FILE__, __LINE__, "fileSizeGet: can't find file '%s'.",
                        full ? fileShownPath(full).c_str() : name);
    }
    if (info.size > INT32_MAX) {
        debugFatalExitf(__FILE__, __LINE__, "fileSizeGet: file '%s' is too large (%lld bytes).",
                        full ? fileShownPath(full).c_str() : name, static_cast<long long>(info.size));
    }
    return int32_t(info.size);
}

int32_t fileLoadInto(const char* name, void* buffer, size_t capacity, uint32_t flags)
{
    FileSource source = fileSourceFind(name, flags);
    if (source.archive) {
        const BigTocEntry& entry = source.archive->table[source.index];
        if (entry.realSize > capacity) {
            debugFatalExitf(__FILE__, __LINE__, "fileLoadInto: %s does not fit in %zu bytes", name, capacity);
        }
        if (bigFileLoadInto(source.archive, source.index, buffer, capacity) != int32_t(entry.realSize)) {
            debugFatalExitf(__FILE__, __LINE__, "fileLoadAlloc: archive member %s is damaged", name);
        }
        if (fileLoadLogOn) {
            fileLoadLogArchive(name, source, "\n");
        }
        return int32_t(entry.realSize);
    }
    int32_t size = fileSizeGet(name, flags);
    char full[FILE_PATH_CAPACITY];
    std::memcpy(full, fileFullPathBuild(name, flags), FILE_PATH_CAPACITY);
    if (size_t(size) > capacity) {
        debugFatalExitf(__FILE__, __LINE__, "fileLoadInto: %s does not fit in %zu bytes", fileShownPath(full).c_str(),
                        capacity);
    }
    FILE* stream = fileDiskStreamOpen(name, flags, "rb");
    if (!stream) {
        debugFatalExitf(__FILE__, __LINE__, "fileLoadAlloc: couldn't open file %s", fileShownPath(full).c_str());
    }
    size_t read = std::fread(buffer, 1, size_t(size), stream);
    std::fclose(stream);
    if (read != size_t(size)) {
        debugFatalExitf(__FILE__, __LINE__, "fileLoadAlloc: couldn't read file %s", fileShownPath(full).c_str());
    }
    fileLoadLogDisk(name);
    return size;
}

int32_t fileLoadAlloc(const char* name, void** out, uint32_t flags)
{
    int32_t size = fileSizeGet(name, flags);
    void* block = memAllocTry(size_t(size), (flags & (FILE_POOLED | FILE_FROM_TOP)) | MEM_MARKED);
    if (!block) {
        debugFatalExitf(__FILE__, __LINE__, "fileLoadAlloc: couldn't allocate %d bytes for %s", int(size),
                        fileShownPath(fileFullPathBuild(name, flags)).c_str());
    }
    fileLoadInto(name, block, size_t(size), flags);
    *out = block;
    return size;
}

int64_t fileCheckExists(const char* name, uint32_t flags)
{
    FileSource source = fileSourceFind(name, flags);
    if (source.archive) {
        return int64_t(source.archive->table[source.index].timeStamp) | 1;
    }
    PlatFileInfo info = fileDiskInfo(name, flags);
    return info.exists ? (info.modified | 1) : 0;
}

bool fileInArchive(const char* name)
{
    uint32_t index = 0;
    return bigFileTocLookup(bigFileUpdateArchive(), name, &index) || bigFileTocLookup(bigFileMainArchive(), name, &index);
}

size_t fileSave(const char* name, const void* buffer, size_t size)
{
    FILE* stream = fileDiskStreamOpen(name, FILE_NO_ARCHIVE, "wb");
    if (!stream) {
        return 0;
    }
    size_t written = std::fwrite(buffer, 1, size, stream);
    if (std::fclose(stream) != 0) {
        written = 0;
    }
    return written;
}

int fileRemove(const char* name)
{
    const char* full = fileFullPathBuild(name, FILE_NO_ARCHIVE);
    char disk[FILE_PATH_CAPACITY * 2];
    if (!full || !fileDiskPath(full, disk, sizeof disk)) {
        return -1;
    }
    return std::remove(disk);
}

// The path of a log: relative names live in the user's writable folder;
// empty when that folder cannot be used (the log is then not written).
static std::string fileLogPath(const char* logName)
{
    if (logName[0] == '/') {
        return logName;
    }
    std::string folder = platUserStateDir();
    return folder.empty() ? folder : folder + "/" + logName;
}

// A log opened with mode, never through a link or onto anything but a file.
static FILE* fileLogOpen(const char* logName, const char* mode)
{
    const std::string path = fileLogPath(logName);
    return path.empty() ? nullptr : platFileOpen(path.c_str(), mode, PLAT_OPEN_NO_LINK);
}

void fileLogReset(const char* logName)
{
    if (FILE* stream = fileLogOpen(logName, "w")) {
        std::fclose(stream);
    }
}

int fileLogAppend(const char* logName, const char* text)
{
    FILE* stream = fileLogOpen(logName, "a");
    if (!stream) {
        return 0;
    }
    std::fputs(text, stream);
    std::fclose(stream);
    return 1;
}

void fileLogPrintf(const char* logName, const char* format, ...)
{
    char text[200];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    fileLogAppend(logName, text);
}

void fileLoadLogEnable(bool on)
{
    fileLoadLogOn = on;
}

void fileDecompBufferRelease()
{
    if (decompBuffer.data) {
        memRelease(decompBuffer.data);
    }
    decompBuffer = {};
}
