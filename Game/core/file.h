// File access: every data file is read through this module by a relative
// name written with backslashes ("FEMan\\Front_End.fib"). A name is looked up
// in the update archive, then the main archive, then on the disk under the
// data path; on the disk it is found whatever the case of its letters. Main
// thread only.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>

// Flags of the open, load, size and existence calls.
enum : uint32_t {
    FILE_TEXT = 0x01,          // text: a carriage return before a line feed is dropped when reading
    FILE_POOLED = 0x04,        // whole-file loads: MEM_POOLED for the block
    FILE_FROM_TOP = 0x08,      // whole-file loads: MEM_FROM_TOP for the block
    FILE_WRITE = 0x10,         // disk file opened for writing (never an archive member)
    FILE_APPEND = 0x20,        // disk file opened for appending; wins over FILE_WRITE
    FILE_QUIET = 0x40,         // fileOpen returns 0 instead of ending the program
    FILE_CD_PATH = 0x80,       // disk only, under the CD path
    FILE_NO_ARCHIVE = 0x100,   // disk only, under the data path
    FILE_LITERAL_PATH = 0x200, // the name as it stands, without a prefix
};

// A row of the open-file table, 1..FILE_OPEN_MAX; 0 means no file.
using FileHandle = int;

constexpr int FILE_OPEN_MAX = 32;
constexpr int FILE_END_OF_FILE = -12;    // fileTextLineGet at the end of a file
constexpr size_t FILE_PATH_CAPACITY = 288; // longest prefix + name, with terminator
constexpr size_t FILE_NAME_CAPACITY = 264; // longest name given to fileOpen, with terminator

// Sets the data or CD path prefix, adding a final backslash unless the text
// ends with a separator; an empty text clears it. False (and the prefix kept)
// when the text is too long.
bool fileBasePathSet(const char* path);
bool fileDiscPathSet(const char* path);

// True when a name that comes from a data file or from another machine stays
// inside the data folder: not empty, not absolute ("/x", "\\x", "C:x") and
// with no ".." component. Callers check such names before they open them.
bool fileNameIsSafe(const char* name);

// The full path of a name: the name alone with FILE_LITERAL_PATH, the CD
// prefix + name with FILE_CD_PATH, otherwise the data prefix + name. The text
// lives in a module buffer that the next call overwrites; null when the
// result would not fit in FILE_PATH_CAPACITY.
const char* fileFullPathBuild(const char* name, uint32_t flags);

// The disk path of a name (prefix chosen by the flags, "/" separators, the
// folders and an existing file found whatever their case) for writers that
// replace a file whole; false when it does not fit in capacity.
bool fileDiskPathGet(const char* name, uint32_t flags, char* out, size_t capacity);

// Opens the disk file of a name (prefix chosen by the flags, found whatever
// its case) with a C stdio mode, outside the open-file table; null when it
// cannot be opened. For readers that keep their own stream.
FILE* fileDiskStreamOpen(const char* name, uint32_t flags, const char* mode);

// Opens a file for reading, or (FILE_WRITE, FILE_APPEND) a disk file for
// writing. A file that cannot be opened, a name too long or a full table end
// the program, or give 0 with FILE_QUIET.
FileHandle fileOpen(const char* name, uint32_t flags);
void fileHandleClose(FileHandle handle);
// Closes every open file (for harnesses that go on after a fatal error).
void fileCloseAll();
// Moves the read position (origin 0 start, 1 current, 2 end); returns it.
int32_t filePositionSet(FileHandle handle, int32_t offset, int origin);
// Reads up to length bytes; returns the bytes read, never more than remain.
size_t fileDataRead(FileHandle handle, void* destination, size_t length);
// The same; kept for callers that rely on the short read at the end.
size_t fileDataReadClamped(FileHandle handle, void* destination, size_t length);
// Reads one line without its line end into destination (NUL-terminated, at
// most capacity - 1 characters; the rest of a longer line comes next). Lines
// end at a line feed, or in archive members also at a carriage return (with
// the line feed after it).
// Returns its length, FILE_END_OF_FILE at the end, 0 for a capacity below 2.
int fileTextLineGet(FileHandle handle, char* destination, size_t capacity);
// The C stream of a disk file; null for an archive member.
FILE* fileHandleStream(FileHandle handle);

// Loads a whole file into a new heap block (released with memRelease);
// returns its size. Failures, a damaged archive member included, end the
// program.
int32_t fileLoadAlloc(const char* name, void** out, uint32_t flags);
// Loads a whole file into buffer; a file larger than capacity ends the program.
int32_t fileLoadInto(const char* name, void* buffer, size_t capacity, uint32_t flags);
// Size in bytes; a missing file ends the program.
int32_t fileSizeGet(const char* name, uint32_t flags);
// 0 when the file exists nowhere, otherwise its time stamp (seconds since
// 1970) with bit 0 set.
int64_t fileCheckExists(const char* name, uint32_t flags);
// True when the name is a member of the update or the main archive.
bool fileInArchive(const char* name);

// Writes the buffer to data prefix + name, replacing the file; returns the
// bytes written.
size_t fileSave(const char* name, const void* buffer, size_t size);
// Deletes data prefix + name; 0 on success.
int fileRemove(const char* name);

// Log files: a relative log name lives in the user's writable folder. Each
// write opens, appends and closes, so that the log survives a crash.
void fileLogReset(const char* logName);
// Returns 0 when the log cannot be opened.
int fileLogAppend(const char* logName, const char* text);
// Appends a formatted text (cut at 199 characters).
void fileLogPrintf(const char* logName, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Turns the file-load log "FileLoads.log" on or off (off at start): each load
// and open then appends a line naming where the file came from.
void fileLoadLogEnable(bool on);

// Releases the shared decompression buffer (kept from the first LZSS member
// on), before the heap it lives in closes; the next LZSS member creates it
// anew. No member may be open.
void fileDecompBufferRelease();
