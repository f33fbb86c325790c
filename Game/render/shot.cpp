// Screenshots through the JPEG layer, and the BMP picture reader.
//
// BMP layout (little-endian): file header of 14 bytes ("BM" at 0, ...), then
// the information header: width (int32) at 18, height (int32) at 22, bit count
// (uint16) at 28, compression (uint32) at 30; 24-bit rows follow the 54 bytes,
// bottom row first, 3 bytes B, G, R a pixel, each row padded to 4 bytes.
#include "render/shot.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "render/jpegio.h"

namespace {

// The search runs through shot0000.jpg to shot9927.jpg. Once all of these exist, each further
// screenshot overwrites the one fixed name below.
constexpr int32_t SHOT_NUMBER_LAST = 9927; // numbers tried; beyond them one name is reused
constexpr const char* SHOT_NAME_FULL = "shot9929.jpg";
constexpr int32_t SHOT_QUALITY = 99;
constexpr size_t SHOT_PATH_CAPACITY = FILE_PATH_CAPACITY;

constexpr uint16_t BMP_TYPE = 0x4D42; // "BM"
// Bounds each side so that width times height is at most 2^28, which cannot overflow before it is
// compared with the buffer's capacity.
constexpr int32_t BMP_SIDE_MAX = 16384;

uint32_t bmpWord(const uint8_t* bytes)
{
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}

uint16_t bmpHalf(const uint8_t* bytes)
{
    return uint16_t(bytes[0] | bytes[1] << 8);
}

// The folder screenshots go into, with its final separator.
void shotFolderGet(char* path, size_t capacity)
{
    const char* data = std::getenv("OV_Data");
    // An empty variable counts as unset. A folder too long for the buffer is cut by snprintf to
    // capacity - 1 characters, and shotNameFind then finds no room for a name, so no file is
    // opened at a cut path.
    if (data != nullptr && data[0] != '\0') {
        std::snprintf(path, capacity, "%s\\screenshots\\", data);
    } else {
        std::snprintf(path, capacity, "screenshots\\");
    }
}

// Tests by opening for reading and closes at once, so no stream stays open while the search goes
// through thousands of names.
bool shotFileExists(const char* path)
{
    FILE* file = fileDiskStreamOpen(path, FILE_LITERAL_PATH, "rb");
    if (file == nullptr) {
        return false;
    }
    std::fclose(file);
    return true;
}

} // namespace

// Swaps the outer rows inward through one spare row. With 5 rows it swaps 0 with 4 and 1 with 3,
// and the middle row stays; a height of 0 or 1 changes nothing.
void shotRowsFlip(uint8_t* rows, size_t pitch, int32_t height)
{
    std::vector<uint8_t> row(pitch);
    for (int32_t i = 0; i < height / 2; ++i) {
        uint8_t* top = rows + size_t(i) * pitch;
        uint8_t* bottom = rows + size_t(height - 1 - i) * pitch;
        std::memcpy(row.data(), top, pitch);
        std::memcpy(top, bottom, pitch);
        std::memcpy(bottom, row.data(), pitch);
    }
}

bool shotNameFind(char* path, size_t capacity)
{
    const size_t length = std::strlen(path);
    char name[16];
    // The one pass beyond the last number takes the fixed name, which is accepted without a look
    // at the disk.
    for (int32_t n = 0; n <= SHOT_NUMBER_LAST + 1; ++n) {
        if (n > SHOT_NUMBER_LAST) {
            std::snprintf(name, sizeof name, "%s", SHOT_NAME_FULL);
        } else {
            std::snprintf(name, sizeof name, "shot%04d.jpg", int(n));
        }
        // Every name is 12 characters long, so this test fails on the first pass or not at all;
        // that is why a refused path is still unchanged.
        if (length + std::strlen(name) >= capacity) {
            return false;
        }
        std::memcpy(path + length, name, std::strlen(name) + 1);
        if (n > SHOT_NUMBER_LAST || !shotFileExists(path)) {
            return true;
        }
    }
    return true;
}

void shotSave(uint8_t* pixels, int32_t width, int32_t height)
{
    if (pixels == nullptr || width <= 0 || height <= 0) {
        return;
    }
    char path[SHOT_PATH_CAPACITY];
    shotFolderGet(path, sizeof path);
    if (!shotNameFind(path, sizeof path)) {
        return;
    }
    FILE* file = fileDiskStreamOpen(path, FILE_LITERAL_PATH, "wb");
    if (file == nullptr) {
        return;
    }
    // Turned over only after the file is open, so the caller's pixels stay as they were when
    // nothing can be written. After a save they are top row first.
    shotRowsFlip(pixels, size_t(width) * 3, height);
    JpegImage image = {};
    image.pixels = pixels;
    image.width = width;
    image.height = height;
    image.output = file;
    image.quality = SHOT_QUALITY;
    jpegioWrite(&image);
    std::fclose(file);
}

FileHandle bmpHeaderRead(uint8_t header[BMP_HEADER_SIZE], const char* path)
{
    const FileHandle file = fileOpen(path, FILE_QUIET);
    if (file == 0) {
        return 0;
    }
    // Tests the length first, as the other tests read header bytes that a short file would not
    // have filled.
    if (fileDataRead(file, header, BMP_HEADER_SIZE) != BMP_HEADER_SIZE || bmpHalf(header) != BMP_TYPE ||
        bmpHalf(header + 28) != 24 || bmpWord(header + 30) != 0) {
        fileHandleClose(file);
        return 0;
    }
    return file;
}

// Takes over the handle from bmpHeaderRead and closes it on every path, so the caller must not
// close it again.
bool bmpPixelsRead(uint32_t* pixels, size_t capacity, FileHandle file, const uint8_t header[BMP_HEADER_SIZE])
{
    const auto width = int32_t(bmpWord(header + 18));
    const auto height = int32_t(bmpWord(header + 22));
    if (width <= 0 || height <= 0 || width > BMP_SIDE_MAX || height > BMP_SIDE_MAX ||
        size_t(width) * size_t(height) > capacity) {
        fileHandleClose(file);
        return false;
    }
    // Rounds the row up to a multiple of 4 bytes: a width of 5 gives 15 bytes of pixels and a
    // stride of 16.
    const size_t stride = (size_t(width) * 3 + 3) & ~size_t(3);
    std::vector<uint8_t> row(stride);
    bool whole = true;
    for (int32_t fileRow = 0; fileRow < height && whole; ++fileRow) {
        whole = fileDataRead(file, row.data(), stride) == stride;
        // File row 0 is the bottom of the picture and goes to the last row of the buffer. A short
        // read clears the flag, which keeps the partial row from being converted and ends both
        // loops.
        uint32_t* out = pixels + size_t(height - 1 - fileRow) * size_t(width);
        for (int32_t x = 0; x < width && whole; ++x) {
            const uint8_t* bgr = &row[size_t(x) * 3];
            out[x] = uint32_t(bgr[2]) | uint32_t(bgr[1]) << 8 | uint32_t(bgr[0]) << 16 | 0xFF000000u;
        }
    }
    fileHandleClose(file);
    return whole;
}
