// JPEG pictures through libjpeg, with its error exit turned into a long jump
// back to the call (the jump crosses only plain C records).
#include "render/jpegio.h"

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace {

// Ties libjpeg's error manager to the jump point of the call in progress. The manager must stay
// the first member: libjpeg hands back only a pointer to it, and jpegioErrorExit casts that
// pointer to the whole record to reach the jump buffer.
struct JpegioError {
    jpeg_error_mgr manager;
    std::jmp_buf back;
};

void jpegioErrorExit(j_common_ptr decoder)
{
    std::longjmp(reinterpret_cast<JpegioError*>(decoder->err)->back, 1);
}

void jpegioNoMessage(j_common_ptr)
{
}

// libjpeg's standard error manager, silent, with its exit jumping back.
jpeg_error_mgr* jpegioErrorsQuiet(JpegioError* error)
{
    jpeg_std_error(&error->manager);
    // These two overrides come after jpeg_std_error, which fills in every handler and would put
    // back the default exit that ends the process.
    error->manager.error_exit = jpegioErrorExit;
    error->manager.output_message = jpegioNoMessage;
    return &error->manager;
}

// Reads the header, and with rows also the picture into rows; false on any
// error of libjpeg.
bool jpegioDecode(JpegioInfo* info, bool rows)
{
    jpeg_decompress_struct decoder;
    JpegioError error;
    decoder.err = jpegioErrorsQuiet(&error);
    // setjmp returns 0 when first called and 1 when jpegioErrorExit jumps here, so an error in any
    // later libjpeg call lands in this branch. It must be armed before the first call that can
    // fail.
    if (setjmp(error.back)) {
        jpeg_destroy_decompress(&decoder);
        return false;
    }
    jpeg_create_decompress(&decoder);
    jpeg_mem_src(&decoder, info->bytes, static_cast<unsigned long>(info->size));
    jpeg_read_header(&decoder, TRUE);
    if (!rows) {
        info->width = int32_t(decoder.image_width);
        info->height = int32_t(decoder.image_height);
        info->components = decoder.num_components;
        jpeg_destroy_decompress(&decoder);
        return info->width > 0 && info->height > 0;
    }
    // The caller sized the buffer from the width and height in info, so a picture of another size
    // is refused before a row is written.
    if (int32_t(decoder.image_width) != info->width || int32_t(decoder.image_height) != info->height) {
        jpeg_destroy_decompress(&decoder);
        return false;
    }
    // Set between the header read, which picks a default output space, and the start of
    // decompression, which fixes it. Grey files thus also come out as three bytes a pixel,
    // matching the stride.
    decoder.out_color_space = JCS_RGB;
    jpeg_start_decompress(&decoder);
    const size_t stride = size_t(info->width) * 3;
    // jpeg_read_scanlines advances output_scanline itself, which both ends the loop and places the
    // next row: for a width of 100, row 2 starts at byte 600.
    while (decoder.output_scanline < decoder.output_height) {
        JSAMPROW row = info->buffer + size_t(decoder.output_scanline) * stride;
        jpeg_read_scanlines(&decoder, &row, 1);
    }
    jpeg_finish_decompress(&decoder);
    jpeg_destroy_decompress(&decoder);
    return true;
}

// Compresses the picture; false on any error of libjpeg.
bool jpegioEncode(JpegImage* image)
{
    jpeg_compress_struct encoder;
    JpegioError error;
    encoder.err = jpegioErrorsQuiet(&error);
    if (setjmp(error.back)) {
        jpeg_destroy_compress(&encoder);
        return false;
    }
    jpeg_create_compress(&encoder);
    jpeg_stdio_dest(&encoder, image->output);
    encoder.image_width = JDIMENSION(image->width);
    encoder.image_height = JDIMENSION(image->height);
    encoder.input_components = 3;
    // The input colour space has to be known before jpeg_set_defaults, which derives its settings
    // from it and would overwrite anything set earlier.
    encoder.in_color_space = JCS_RGB;
    jpeg_set_defaults(&encoder);
    encoder.data_precision = 8;
    encoder.arith_code = image->arithmeticCoding ? TRUE : FALSE;
    encoder.CCIR601_sampling = image->ccir601Sampling ? TRUE : FALSE;
    encoder.smoothing_factor = image->smoothingFactor;
    encoder.optimize_coding = TRUE;
    jpeg_set_quality(&encoder, image->quality, TRUE);
    jpeg_default_colorspace(&encoder);
    jpeg_start_compress(&encoder, TRUE);
    const size_t stride = size_t(image->width) * 3;
    while (encoder.next_scanline < encoder.image_height) {
        // libjpeg only reads the rows it is given.
        auto* row = const_cast<JSAMPLE*>(image->pixels + size_t(encoder.next_scanline) * stride);
        jpeg_write_scanlines(&encoder, &row, 1);
        if (image->progress != nullptr) {
            image->progress(int32_t(encoder.next_scanline), image->height);
        }
    }
    // With optimised Huffman tables the picture is coded in a further pass here, so the output is
    // incomplete until this returns, even after progress has reported the last row.
    jpeg_finish_compress(&encoder);
    jpeg_destroy_compress(&encoder);
    return true;
}

} // namespace

bool jpegioWrite(JpegImage* image)
{
    // The flag is raised first, so every early way out reports failure and only a finished encode
    // clears it.
    image->error = 1;
    if (image->pixels == nullptr || image->output == nullptr || image->width <= 0 || image->height <= 0 ||
        !jpegioEncode(image)) {
        return false;
    }
    image->error = 0;
    return true;
}

bool jpegioReadInfo(JpegioInfo* info)
{
    info->error = 0;
    if (info->bytes == nullptr || info->size == 0 || !jpegioDecode(info, false)) {
        info->error = 1;
        return false;
    }
    return true;
}

bool jpegioRead(JpegioInfo* info)
{
    if (info->buffer == nullptr || info->width <= 0 || info->height <= 0 || !jpegioDecode(info, true)) {
        info->error = 1;
        return false;
    }
    return true;
}
