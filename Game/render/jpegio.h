// JPEG pictures read through libjpeg: the loading screen's and the credits'
// pictures.  The reader takes the whole file in memory; a file that libjpeg
// cannot decode sets the error flag and is left alone.  Main thread.
#pragma once
#include <cstddef>
#include <cstdint>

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
