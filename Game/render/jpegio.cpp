// JPEG pictures through libjpeg, with its error exit turned into a long jump
// back to the call (the jump crosses only plain C records).
#include "render/jpegio.h"

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace {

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

// Reads the header, and with rows also the picture into rows; false on any
// error of libjpeg.
bool jpegioDecode(JpegioInfo* info, bool rows)
{
    jpeg_decompress_struct decoder;
    JpegioError error;
    decoder.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = jpegioErrorExit;
    error.manager.output_message = jpegioNoMessage;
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
    if (int32_t(decoder.image_width) != info->width || int32_t(decoder.image_height) != info->height) {
        jpeg_destroy_decompress(&decoder);
        return false;
    }
    decoder.out_color_space = JCS_RGB;
    jpeg_start_decompress(&decoder);
    const size_t stride = size_t(info->width) * 3;
    while (decoder.output_scanline < decoder.output_height) {
        JSAMPROW row = info->buffer + size_t(decoder.output_scanline) * stride;
        jpeg_read_scanlines(&decoder, &row, 1);
    }
    jpeg_finish_decompress(&decoder);
    jpeg_destroy_decompress(&decoder);
    return true;
}

} // namespace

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
