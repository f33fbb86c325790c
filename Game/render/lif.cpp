// Images: reading ".lif" files (layout at the top of render/lif.h).  Every
// part an image has is checked to lie inside the file before a pointer to it
// is made.
#include "render/lif.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "core/debug.h"
#include "core/file.h"
#include "core/mem.h"

namespace {

uint32_t lifU32(const uint8_t* at)
{
    return uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24;
}

bool lifFail(char* why, size_t whySize, const char* format, ...) __attribute__((format(printf, 3, 4)));
bool lifFail(char* why, size_t whySize, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::vsnprintf(why, whySize, format, args);
    va_end(args);
    return false;
}

// The part of count bytes at the header word's offset, when it lies inside.
bool lifPart(uint8_t* bytes, size_t size, size_t word, uint64_t count, const char* what, uint8_t** out, char* why,
             size_t whySize)
{
    const uint32_t offset = lifU32(bytes + word);
    if (uint64_t(offset) + count > size) {
        return lifFail(why, whySize, "%s of %llu bytes at %u outside the file of %zu bytes", what,
                       static_cast<unsigned long long>(count), offset, size);
    }
    *out = bytes + offset;
    return true;
}

} // namespace

bool trLifParse(LifHeader* image, uint8_t* bytes, size_t size, char* why, size_t whySize)
{
    if (size < LIF_FILE_HEADER_SIZE) {
        return lifFail(why, whySize, "%zu bytes, shorter than the %zu-byte header", size, LIF_FILE_HEADER_SIZE);
    }
    *image = LifHeader{};
    std::memcpy(image->identifier, bytes, sizeof image->identifier);
    image->version = int32_t(lifU32(bytes + 8));
    image->flags = lifU32(bytes + 12);
    image->width = int32_t(lifU32(bytes + 16));
    image->height = int32_t(lifU32(bytes + 20));
    image->paletteId = lifU32(bytes + 24);
    if (image->width <= 0 || image->height <= 0) {
        return lifFail(why, whySize, "a size of %d x %d", image->width, image->height);
    }
    const uint64_t texels = uint64_t(image->width) * uint64_t(image->height);
    if (texels > size) {
        return lifFail(why, whySize, "%d x %d texels do not fit in %zu bytes", image->width, image->height, size);
    }
    const bool paletted = (image->flags & LIF_FLAG_PALETTED) != 0;
    if (!lifPart(bytes, size, 32, texels * trLifTexelBytes(image), "texel data", &image->data, why, whySize)) {
        return false;
    }
    if (paletted && !lifPart(bytes, size, 36, 256 * 4, "palette", &image->palette, why, whySize)) {
        return false;
    }
    const uint64_t maskBytes = paletted ? 256 : texels;
    if ((image->flags & LIF_FLAG_TEAM_BASE) &&
        !lifPart(bytes, size, 40, maskBytes, "base-colour mask", &image->baseMask, why, whySize)) {
        return false;
    }
    if ((image->flags & LIF_FLAG_TEAM_STRIPE) &&
        !lifPart(bytes, size, 44, maskBytes, "stripe-colour mask", &image->stripeMask, why, whySize)) {
        return false;
    }
    return true;
}

LifHeader* trLifLoad(const char* path, uint32_t loadFlags)
{
    const int32_t size = fileSizeGet(path, 0);
    auto* image = static_cast<LifHeader*>(memAlloc(sizeof(LifHeader) + size_t(size), loadFlags));
    uint8_t* bytes = reinterpret_cast<uint8_t*>(image + 1);
    fileLoadInto(path, bytes, size_t(size), 0);
    char why[160];
    if (!trLifParse(image, bytes, size_t(size), why, sizeof why)) {
        debugFatalExitf(__FILE__, __LINE__, "trLifLoad: bad image file %s: %s", path, why);
    }
    return image;
}

bool trLifHeaderRead(const char* path, int32_t* width, int32_t* height, uint32_t* flags)
{
    if (fileCheckExists(path, 0) == 0) {
        return false;
    }
    const FileHandle handle = fileOpen(path, FILE_QUIET);
    if (handle == 0) {
        return false;
    }
    uint8_t header[LIF_FILE_HEADER_SIZE];
    const size_t got = fileDataRead(handle, header, sizeof header);
    fileHandleClose(handle);
    if (got != sizeof header || std::memcmp(header, "Vormo 7", 8) != 0 || int32_t(lifU32(header + 8)) != LIF_VERSION) {
        return false;
    }
    *flags = lifU32(header + 12);
    *width = int32_t(lifU32(header + 16));
    *height = int32_t(lifU32(header + 20));
    return true;
}
