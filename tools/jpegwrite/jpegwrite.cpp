/*
 * Builds one row of RGB pixels and feeds it to libjpeg for every scanline, compressing into memory
 * and returning a copy of the result.
 */
#include "jpegwrite/jpegwrite.h"

#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

std::vector<uint8_t> jpegwriteTwoColours(int width, int height, uint32_t left, uint32_t right)
{
    jpeg_compress_struct encoder;
    jpeg_error_mgr errors;
    encoder.err = jpeg_std_error(&errors);
    jpeg_create_compress(&encoder);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    // libjpeg allocates this buffer and may replace it as it grows; out and size are final only
    // after jpeg_finish_compress, and the caller must free it.
    jpeg_mem_dest(&encoder, &out, &size);
    encoder.image_width = JDIMENSION(width);
    encoder.image_height = JDIMENSION(height);
    encoder.input_components = 3;
    encoder.in_color_space = JCS_RGB;
    // Needs in_color_space to be set already, and resets the quality, so it comes between the two.
    jpeg_set_defaults(&encoder);
    jpeg_set_quality(&encoder, 100, TRUE);
    jpeg_start_compress(&encoder, TRUE);
    std::vector<uint8_t> row(size_t(width) * 3);
    for (int x = 0; x < width; ++x) {
        // An odd width gives the extra column to the right: of 5 columns, 0 and 1 are left.
        const uint32_t colour = x < width / 2 ? left : right;
        row[size_t(x) * 3] = uint8_t(colour >> 16);
        row[size_t(x) * 3 + 1] = uint8_t(colour >> 8);
        row[size_t(x) * 3 + 2] = uint8_t(colour);
    }
    while (encoder.next_scanline < encoder.image_height) {
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&encoder, rows, 1);
    }
    jpeg_finish_compress(&encoder);
    jpeg_destroy_compress(&encoder);
    std::vector<uint8_t> bytes(out, out + size);
    std::free(out);
    return bytes;
}
