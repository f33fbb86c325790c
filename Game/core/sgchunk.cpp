// The saved-game chunk stream (layout in sgchunk.h).
//
// Writing streams each chunk straight to the temporary file; reading walks a
// buffer that holds the whole file, so that every size and count is checked
// against the bytes that are really there before anything is taken.
#include "core/sgchunk.h"

#include <cstdio>
#include <cstring>

#include "core/lebytes.h"
#include "core/mem.h"
#include "platform/filesave.h"

// The save being written; cleared by sgWriteFile.
static FILE* sgOut = nullptr;
static bool sgOutFailed = false;

// The file being read; set by sgReadBegin, cleared by sgReadEnd.
static const uint8_t* sgIn = nullptr;
static size_t sgInSize = 0;
static size_t sgInAt = 0;
static bool sgInRefused = false;

static void sgBytesWrite(const void* data, size_t size)
{
    if (sgOut == nullptr) {
        sgOutFailed = true;
        return;
    }
    if (size != 0 && std::fwrite(data, 1, size, sgOut) != size) {
        sgOutFailed = true;
    }
}

static void sgWordWrite(uint32_t value)
{
    const uint8_t bytes[4] = {uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16), uint8_t(value >> 24)};
    sgBytesWrite(bytes, sizeof bytes);
}

namespace {
struct SgWriteJob {
    void (*body)();
};

// The version word that opens every saved game.
void sgVersionWrite()
{
    sgWordWrite(SG_VERSION);
}
} // namespace

bool sgWriteFile(const char* diskPath, void (*body)())
{
    SgWriteJob job = {body};
    const bool saved = platFileSave(
        diskPath,
        [](FILE* stream, void* context) {
            sgOut = stream;
            sgOutFailed = false;
            // Records are written field by field; a large buffer keeps the
            // system calls few.
            std::setvbuf(stream, nullptr, _IOFBF, 1 << 16);
            sgVersionWrite();
            static_cast<SgWriteJob*>(context)->body();
            const bool ok = !sgOutFailed && std::fflush(stream) == 0;
            sgOut = nullptr;
            return ok;
        },
        &job);
    sgOutFailed = false;
    return saved;
}

bool sgWriting()
{
    return sgOut != nullptr;
}

bool sgWriteFailed()
{
    return sgOutFailed;
}

void sgChunkWrite(int32_t type, const void* data, int32_t size)
{
    if (size < 0) {
        sgOutFailed = true;
        return;
    }
    sgWordWrite(uint32_t(type));
    sgWordWrite(uint32_t(size));
    sgBytesWrite(data, size_t(size));
}

void sgIntWrite(int32_t value)
{
    uint8_t bytes[4];
    for (int i = 0; i < 4; ++i) {
        bytes[i] = uint8_t(uint32_t(value) >> (8 * i));
    }
    sgChunkWrite(SG_INTEGER, bytes, 4);
}

void sgStringWrite(const char* text)
{
    if (text == nullptr) {
        sgChunkWrite(SG_STRING, nullptr, 0);
        return;
    }
    const size_t length = std::strlen(text);
    if (length >= size_t(SG_CHUNK_MAX)) {
        sgOutFailed = true;
        return;
    }
    sgChunkWrite(SG_STRING, text, int32_t(length + 1));
}

void sgBlockWrite(const void* data, int32_t size)
{
    sgChunkWrite(SG_BLOCK, data, size);
}

void sgIndexArrayWrite(int32_t type, const int32_t* values, int32_t count)
{
    if (count < 0 || count > (SG_CHUNK_MAX - 4) / 4) {
        sgOutFailed = true;
        return;
    }
    sgWordWrite(uint32_t(type));
    sgWordWrite(uint32_t(4 + 4 * count));
    sgWordWrite(uint32_t(count));
    for (int32_t i = 0; i < count; ++i) {
        sgWordWrite(uint32_t(values[i]));
    }
}

// Takes the version word: 0 this program's version, -2 another, -1 when the
// file is shorter than the word (and the read is refused).
static int32_t sgVersionCheck()
{
    if (sgInSize < 4) {
        sgInRefused = true;
        return -1;
    }
    sgInAt = 4;
    return lebytesU32(sgIn) == SG_VERSION ? 0 : -2;
}

int32_t sgReadBegin(const uint8_t* bytes, size_t size)
{
    sgIn = bytes;
    sgInSize = size;
    sgInAt = 0;
    sgInRefused = false;
    return sgVersionCheck();
}

void sgReadEnd()
{
    sgIn = nullptr;
    sgInSize = 0;
    sgInAt = 0;
    sgInRefused = false;
}

void sgReadRefuse()
{
    sgInRefused = true;
}

bool sgReadFailed()
{
    return sgInRefused;
}

bool sgReadAtEnd()
{
    return !sgInRefused && sgInAt == sgInSize;
}

// Type, size and data of the chunk at the position at; false when its
// framing does not fit in the file.
static bool sgChunkAt(size_t at, int32_t* type, int32_t* size)
{
    if (sgIn == nullptr || at > sgInSize || sgInSize - at < 8) {
        return false;
    }
    *type = int32_t(lebytesU32(sgIn + at));
    *size = int32_t(lebytesU32(sgIn + at + 4));
    return *size >= 0 && *size <= SG_CHUNK_MAX && size_t(*size) <= sgInSize - at - 8;
}

bool sgReadFramingCheck()
{
    if (sgInRefused) {
        return false;
    }
    size_t at = sgInAt;
    while (at != sgInSize) {
        int32_t type;
        int32_t size;
        if (!sgChunkAt(at, &type, &size)) {
            sgInRefused = true;
            return false;
        }
        at += 8 + size_t(size);
    }
    return true;
}

bool sgChunkPeek(int32_t* type, int32_t* size)
{
    return !sgInRefused && sgChunkAt(sgInAt, type, size);
}

const uint8_t* sgChunkRead(int32_t type, int32_t minSize, int32_t maxSize, int32_t* size)
{
    int32_t foundType;
    int32_t foundSize;
    if (sgInRefused || !sgChunkAt(sgInAt, &foundType, &foundSize) || foundType != type || foundSize < minSize ||
        foundSize > maxSize) {
        sgInRefused = true;
        if (size != nullptr) {
            *size = 0;
        }
        return nullptr;
    }
    const uint8_t* data = sgIn + sgInAt + 8;
    sgInAt += 8 + size_t(foundSize);
    if (size != nullptr) {
        *size = foundSize;
    }
    return data;
}

int32_t sgIntRead()
{
    const uint8_t* data = sgChunkRead(SG_INTEGER, 4, 4, nullptr);
    return data != nullptr ? int32_t(lebytesU32(data)) : 0;
}

bool sgIntReadChecked(int32_t* value)
{
    *value = 0;
    if (!sgInRefused && sgInAt == sgInSize) {
        return false;
    }
    *value = sgIntRead();
    return !sgInRefused;
}

// The characters of a string chunk (null for a null string) and their
// length; false when refused.
static bool sgStringChunk(const char** text, size_t* length)
{
    int32_t size;
    const uint8_t* data = sgChunkRead(SG_STRING, 0, SG_CHUNK_MAX, &size);
    *text = nullptr;
    *length = 0;
    if (data == nullptr) {
        return false;
    }
    if (size == 0) {
        return true;
    }
    // The zero must be the last byte and the only one.
    if (data[size - 1] != 0 || std::memchr(data, 0, size_t(size - 1)) != nullptr) {
        sgInRefused = true;
        return false;
    }
    *text = reinterpret_cast<const char*>(data);
    *length = size_t(size - 1);
    return true;
}

bool sgStringReadInto(char* buffer, size_t capacity)
{
    const char* text;
    size_t length;
    if (capacity != 0) {
        buffer[0] = '\0';
    }
    if (!sgStringChunk(&text, &length)) {
        return false;
    }
    if (length >= capacity) {
        sgInRefused = true;
        return false;
    }
    if (text != nullptr) {
        std::memcpy(buffer, text, length + 1);
    }
    return true;
}

char* sgStringReadAlloc()
{
    const char* text;
    size_t length;
    if (!sgStringChunk(&text, &length) || text == nullptr) {
        return nullptr;
    }
    auto* copy = static_cast<char*>(memAlloc(length + 1, 0));
    std::memcpy(copy, text, length + 1);
    return copy;
}

bool sgBlockReadInto(void* buffer, int32_t size)
{
    const uint8_t* data = sgChunkRead(SG_BLOCK, size, size, nullptr);
    if (data == nullptr) {
        std::memset(buffer, 0, size_t(size));
        return false;
    }
    std::memcpy(buffer, data, size_t(size));
    return true;
}

const uint8_t* sgIndexArrayRead(int32_t type, int32_t maxCount, int32_t* count)
{
    *count = 0;
    int32_t size;
    const uint8_t* data = sgChunkRead(type, 4, SG_CHUNK_MAX, &size);
    if (data == nullptr) {
        return nullptr;
    }
    const int32_t n = int32_t(lebytesU32(data));
    if (n < 0 || n > maxCount || int64_t(size) != 4 + 4 * int64_t(n)) {
        sgInRefused = true;
        return nullptr;
    }
    *count = n;
    return data + 4;
}

int32_t sgIndexAt(const uint8_t* values, int32_t i)
{
    return int32_t(lebytesU32(values + 4 * size_t(i)));
}

void sgPutF32(uint8_t* at, float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    sgPutU32(at, bits);
}
