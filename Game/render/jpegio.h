// JPEG pictures through libjpeg: the loading screen's and the credits'
// pictures are read, screenshots written.  The reader takes the whole file in
// memory; the writer compresses into a stdio file the caller opened and
// closes.  A libjpeg error never ends the program: the call returns with the
// error flag set and libjpeg's state freed.  Main thread.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>

struct JpegioInfo {
    const uint8_t* bytes; // the whole file
    size_t size;
    int32_t width; // filled by jpegioReadInfo
    int32_t height;
    int32_t components; // of the file: 1 grey, 3 colour
    uint8_t* buffer;    // jpegioRead's output: width * 3 * height bytes, the caller's
    int32_t error;      // set when the file cannot be read
};

// Reads the header: the size and the components.  False (and the error flag)
// for a file that is no JPEG libjpeg can read, or whose size is 0.
bool jpegioReadInfo(JpegioInfo* info);
// Decodes the picture as RGB rows of width * 3 bytes, top row first, into the
// buffer (whose size the header fixes).  False (and the error flag) on a
// decode failure; rows not reached are left as they were.
bool jpegioRead(JpegioInfo* info);

// Told after each row written: rows done so far and the picture's height.
using JpegioProgressFn = void (*)(int32_t rows, int32_t height);

// A picture to write, the caller's.
struct JpegImage {
    const uint8_t* pixels; // packed rows of width * 3 bytes (R, G, B), top row first
    int32_t width;
    int32_t height;
    FILE* output;
    // Compressor settings applied after the defaults (all 0 for screenshots).
    int32_t arithmeticCoding;
    int32_t ccir601Sampling;
    int32_t smoothingFactor; // 0 to 100
    int32_t quality;         // 0 to 100
    JpegioProgressFn progress; // may be null
    int32_t error;             // 1 after a libjpeg error, 0 after success
};

// Compresses the picture into the output file: optimised Huffman tables,
// baseline quantisation at the quality given.  False (and the error flag) on
// any libjpeg error, an empty picture or a missing file or pixel buffer.
bool jpegioWrite(JpegImage* image);
