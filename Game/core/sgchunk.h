// The saved-game chunk stream: the container every module writes its state
// into and reads it back from.  Main thread only; one saved game at a time.
//
// File layout, all numbers 32-bit little-endian:
//
//   offset 0   u32 version SG_VERSION (a bare word, not a chunk)
//   offset 4   chunks, back to back, to the end of the file:
//                i32 type, i32 size (data bytes, 0 or more), size data bytes
//
// There is no directory: a reader takes the chunks in exactly the order in
// which the writer produced them.  Every read names the type and the size it
// expects (or the range of sizes a counted record may have); a chunk that is
// missing, of another type or of another size refuses the whole file.  A
// refusal is sticky: every later read fails at once and returns zeros, so a
// module's loader may read all its chunks and test sgReadFailed() once.
//
// Writing goes to a temporary file beside the target, which replaces the
// target only when every byte reached the disk: a failed save leaves the
// earlier save of that name as it was.
//
// A module that saves state of its own (the computer players, for example)
// writes a fixed sequence of chunks from its save function with the calls
// below and reads the same sequence back in its load function, keeping its
// own chunk types (any i32; the forms below are the shared ones).
#pragma once
#include <cstddef>
#include <cstdint>

constexpr uint32_t SG_VERSION = 0x10AD0027u;

// Chunk types of the shared forms.
enum : int32_t {
    SG_INTEGER = 0x20000000,   // one i32
    SG_STRING = 0x40000d00,    // the characters and their terminating zero; size 0 for a null string
    SG_BLOCK = int32_t(0x80000000u), // a block whose size the reader knows
    SG_SELF_SIZED = 0x40000000, // a block whose first i32 is its own total size
    SG_SELECTION = 0x900,      // i32 count, count i32 object indices
    SG_ID_TABLE = 0xF00,       // i32 count, count i32 object indices (-1 empty)
    SG_OBJECT_LIST = 0x10000000, // i32 count, count i32 object indices
    SG_POINTER_ARRAY = int32_t(0x80000030u), // i32 count, count i32 object indices
};

// Largest chunk the reader accepts (a guard against absurd sizes before any
// allocation; far above the largest record a game writes).
constexpr int32_t SG_CHUNK_MAX = 64 * 1024 * 1024;

// --- writing -------------------------------------------------------------

// Writes a saved game at diskPath (a path of the disk: fileDiskPathGet):
// the version word, then whatever body() writes with the calls below, into a
// temporary file beside it that takes diskPath's place only when every write
// succeeded.  True saved; false when the file could not be created or a
// write failed (diskPath is then as it was).
bool sgWriteFile(const char* diskPath, void (*body)());
// True while a save is being written.
bool sgWriting();
// True once a write of this save failed; writing goes on to the end.
bool sgWriteFailed();

// One chunk: header and size bytes of data (data may be null for size 0).
void sgChunkWrite(int32_t type, const void* data, int32_t size);
void sgIntWrite(int32_t value);
// A null text writes a size-0 chunk.
void sgStringWrite(const char* text);
void sgBlockWrite(const void* data, int32_t size);
// A counted chunk {i32 count, count i32 values}.
void sgIndexArrayWrite(int32_t type, const int32_t* values, int32_t count);

// --- reading -------------------------------------------------------------

// Reads from a buffer the caller keeps alive until sgReadEnd.  Returns 0
// when the version word is SG_VERSION, -2 for another version, -1 when the
// buffer is shorter than the word (and the reader is refused).
int32_t sgReadBegin(const uint8_t* bytes, size_t size);
void sgReadEnd();
// Refuses the file being read (a reader found a value it cannot accept).
void sgReadRefuse();
bool sgReadFailed();
// True when every byte has been read.
bool sgReadAtEnd();
// Walks the chunk framing from the current position to the end of the file
// without reading the data: false (and refused) when a chunk's header is
// cut, its size is negative or beyond SG_CHUNK_MAX, or its data runs past
// the end.  The position is restored.
bool sgReadFramingCheck();

// The next chunk, which must have the type and a size in [minSize, maxSize];
// its data (inside the caller's buffer), or null when refused.
const uint8_t* sgChunkRead(int32_t type, int32_t minSize, int32_t maxSize, int32_t* size);
// Type and size of the next chunk without taking it: false at the end of the
// file or when refused.
bool sgChunkPeek(int32_t* type, int32_t* size);

// An integer chunk; 0 when refused.
int32_t sgIntRead();
// An integer chunk when one follows: false (and nothing refused) at the end
// of the file.
bool sgIntReadChecked(int32_t* value);
// A string chunk into a buffer of capacity bytes: a string that does not
// fit, or whose last byte is not its only zero, refuses the file; a null
// string reads as "".  False when refused.
bool sgStringReadInto(char* buffer, size_t capacity);
// A string chunk into a new heap block (memRelease), null for a null string
// or when refused.
char* sgStringReadAlloc();
// A block chunk of exactly size bytes into a buffer; false when refused (the
// buffer is then zeroed).
bool sgBlockReadInto(void* buffer, int32_t size);
// A counted chunk of the type: the count (0..maxCount, and exactly the
// chunk's size) and its values; null when refused.  The values stay in the
// file's bytes: read each with sgIndexAt.
const uint8_t* sgIndexArrayRead(int32_t type, int32_t maxCount, int32_t* count);
int32_t sgIndexAt(const uint8_t* values, int32_t i);

// Little-endian fields of a record image being built (the readers take
// theirs with lebytes.h).
inline void sgPutU32(uint8_t* at, uint32_t value)
{
    at[0] = uint8_t(value);
    at[1] = uint8_t(value >> 8);
    at[2] = uint8_t(value >> 16);
    at[3] = uint8_t(value >> 24);
}
inline void sgPutU16(uint8_t* at, uint16_t value)
{
    at[0] = uint8_t(value);
    at[1] = uint8_t(value >> 8);
}
void sgPutF32(uint8_t* at, float value);
