// Images: reading ".lif" files (layout at the top of render/lif.h), and the
// image operations.  Every part an image has is checked to lie inside the
// file before a pointer to it is made.
#include "render/lif.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "core/debug.h"
#include "core/file.h"
#include "core/mem.h"
#include "render/gldll.h"
#include "render/tr.h"
#include "render/tr.h"

namespace {

// Builds the word byte by byte, so neither the alignment of the address nor the byte order of the
// machine matters: 04 01 00 00 gives 0x104.
uint32_t lifU32(const uint8_t* at)
{
    return uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24;
}

// Returns false in every case, so a check can report its fault and fail in one return statement.
// The format attribute has the compiler check the arguments against the format string.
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
    // The sum is taken in 64 bits. In 32 bits an offset of 0xFFFFFFF0 plus 32 bytes would wrap to
    // 16 and pass as inside the file.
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
    // Must come before anything else, as the header words up to byte 47 are read below without
    // further checks.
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
    // Compares all 8 bytes, so the NUL after the seven characters must match too.
    if (std::memcmp(image->identifier, "Vormo 7", sizeof image->identifier) != 0) {
        return lifFail(why, whySize, "no image identifier");
    }
    if (image->version != LIF_VERSION) {
        return lifFail(why, whySize, "version 0x%x, not 0x%x", unsigned(image->version), unsigned(LIF_VERSION));
    }
    if (image->width <= 0 || image->height <= 0) {
        return lifFail(why, whySize, "a size of %d x %d", image->width, image->height);
    }
    const uint64_t texels = uint64_t(image->width) * uint64_t(image->height);
    // A texel takes at least one byte, so more texels than file bytes can never fit. This also
    // keeps the byte count passed to lifPart small enough not to overflow.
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
    // A paletted image is colourised through its palette, so its masks hold 256 weights whatever
    // its size; otherwise there is one weight per texel. A 64 x 64 true-colour image needs 4096
    // bytes for each mask.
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
    // The record and the file share one block, with the file bytes starting right after the
    // record. The part pointers set by trLifParse point into that block, so they live exactly as
    // long as the image.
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
    // A short read is rejected before the header bytes are looked at, and the outputs are written
    // only after all checks pass, so on false they keep their old values. The sizes are passed on
    // unchecked, unlike in trLifParse.
    if (got != sizeof header || std::memcmp(header, "Vormo 7", 8) != 0 || int32_t(lifU32(header + 8)) != LIF_VERSION) {
        return false;
    }
    *flags = lifU32(header + 12);
    *width = int32_t(lifU32(header + 16));
    *height = int32_t(lifU32(header + 20));
    return true;
}

// ---- image operations ---------------------------------------------------------

namespace {

bool lifPowerOfTwo(int32_t n)
{
    // Only the low 16 bits count: 64 & 63 is 0 and passes, 96 & 95 is 64 and fails, and 65536
    // leaves 0 and fails, which sends trImageRescale to its 16.16 path.
    const uint32_t low = uint32_t(n) & 0xFFFF;
    return low != 0 && (low & (low - 1)) == 0;
}

// Neither side grows: integer steps reach every destination texel.
bool lifShrinks(int32_t sourceWidth, int32_t sourceHeight, int32_t width, int32_t height)
{
    return width <= sourceWidth && height <= sourceHeight;
}

} // namespace

void trPixelsStepCopy(ColorRGBA* destination, const ColorRGBA* source, int32_t count, int32_t step)
{
    for (int32_t i = 0; i < count; i++) {
        destination[i] = source[size_t(i) * size_t(step)];
    }
}

void trPixelsStepCopyFixed(ColorRGBA* destination, const ColorRGBA* source, int32_t count, int32_t step16)
{
    // The upper 16 bits of the sum are the source index and the lower 16 the fraction. A step of
    // 0x8000, half a texel, reads the source texels 0, 0, 1, 1 and so on.
    uint32_t sum = 0;
    for (int32_t i = 0; i < count; i++) {
        destination[i] = source[sum >> 16];
        sum += uint32_t(step16);
    }
}

void trBytesStepCopy(uint8_t* destination, const uint8_t* source, int32_t count, int32_t step)
{
    for (int32_t i = 0; i < count; i++) {
        destination[i] = source[size_t(i) * size_t(step)];
    }
}

// The caller owns the result and releases it with memRelease. With freeSource the source pointer
// must not be used afterwards: it has either been released or is the result itself.
ColorRGBA* trImageRescale(const ColorRGBA* source, int32_t sourceWidth, int32_t sourceHeight, int32_t width,
                          int32_t height, bool freeSource)
{
    const size_t bytes = size_t(width) * size_t(height) * sizeof(ColorRGBA);
    if (sourceWidth == width && sourceHeight == height) {
        if (freeSource) {
            return const_cast<ColorRGBA*>(source);
        }
        auto* copy = static_cast<ColorRGBA*>(memAlloc(bytes, 0));
        std::memcpy(copy, source, bytes);
        return copy;
    }
    auto* out = static_cast<ColorRGBA*>(memAlloc(bytes, 0));
    // The shrink test keeps both integer steps at 1 or more. Going from 256 to 64 gives a step of
    // 4, reading columns 0, 4, 8 up to 252.
    if (lifPowerOfTwo(sourceWidth) && lifPowerOfTwo(sourceHeight) &&
        lifShrinks(sourceWidth, sourceHeight, width, height)) {
        const int32_t xStep = sourceWidth / width;
        const int32_t yStep = sourceHeight / height;
        for (int32_t y = 0; y < height; y++) {
            trPixelsStepCopy(out + size_t(y) * size_t(width), source + size_t(y) * size_t(yStep) * size_t(sourceWidth),
                             width, xStep);
        }
    } else {
        // The shift is done in 64 bits because a side of 32768 or more would overflow 32. The
        // division rounds down, which keeps the last index inside the source: 100 to 64 gives a
        // step of 102400, and column 63 reads texel 98.
        const int32_t xStep = int32_t((int64_t(sourceWidth) << 16) / width);
        const int32_t yStep = int32_t((int64_t(sourceHeight) << 16) / height);
        uint32_t sum = 0;
        for (int32_t y = 0; y < height; y++) {
            trPixelsStepCopyFixed(out + size_t(y) * size_t(width), source + size_t(sum >> 16) * size_t(sourceWidth),
                                  width, xStep);
            sum += uint32_t(yStep);
        }
    }
    if (freeSource) {
        memRelease(const_cast<ColorRGBA*>(source));
    }
    return out;
}

// Follows the ownership rules of trImageRescale, but copies palette indices, which can be picked
// but not blended. Whole-texel steps are used here for any shrinking size, not just powers of two.
uint8_t* trImagePalettedRescale(const uint8_t* source, int32_t sourceWidth, int32_t sourceHeight, int32_t width,
                                int32_t height, bool freeSource)
{
    const size_t bytes = size_t(width) * size_t(height);
    if (sourceWidth == width && sourceHeight == height) {
        if (freeSource) {
            return const_cast<uint8_t*>(source);
        }
        auto* copy = static_cast<uint8_t*>(memAlloc(bytes, 0));
        std::memcpy(copy, source, bytes);
        return copy;
    }
    auto* out = static_cast<uint8_t*>(memAlloc(bytes, 0));
    if (lifShrinks(sourceWidth, sourceHeight, width, height)) {
        const int32_t xStep = sourceWidth / width;
        const int32_t yStep = sourceHeight / height;
        for (int32_t y = 0; y < height; y++) {
            trBytesStepCopy(out + size_t(y) * size_t(width), source + size_t(y) * size_t(yStep) * size_t(sourceWidth),
                            width, xStep);
        }
    } else {
        // Growing: integer steps of 0 would repeat the first texel.
        const uint32_t xStep = uint32_t((int64_t(sourceWidth) << 16) / width);
        const uint32_t yStep = uint32_t((int64_t(sourceHeight) << 16) / height);
        // Rows and columns each keep their own 16.16 sum, the column sum restarting on every row.
        // Doubling a height of 2 to 4 gives a step of 0x8000 and reads rows 0, 0, 1, 1.
        uint32_t rowSum = 0;
        for (int32_t y = 0; y < height; y++) {
            const uint8_t* row = source + size_t(rowSum >> 16) * size_t(sourceWidth);
            uint32_t sum = 0;
            for (int32_t x = 0; x < width; x++) {
                out[size_t(y) * size_t(width) + size_t(x)] = row[sum >> 16];
                sum += xStep;
            }
            rowSum += yStep;
        }
    }
    if (freeSource) {
        memRelease(const_cast<uint8_t*>(source));
    }
    return out;
}

void trImageTeamColorize(ColorRGBA* destination, const ColorRGBA* source, const uint8_t* baseMask,
                         const uint8_t* stripeMask, ColorRGBA base, ColorRGBA stripe, int32_t count, uint32_t flags,
                         float baseFactor, float stripeFactor)
{
    const float b[3] = {float(colorRed(base)) / 255.0f, float(colorGreen(base)) / 255.0f,
                        float(colorBlue(base)) / 255.0f};
    const float t[3] = {float(colorRed(stripe)) / 255.0f, float(colorGreen(stripe)) / 255.0f,
                        float(colorBlue(stripe)) / 255.0f};
    for (int32_t i = 0; i < count; i++) {
        // A mask is read only when its flag is set, so the pointer of an absent one may be null.
        // The cap at 1 matters for factors above 1: factor 2 with mask 200 gives about 1.57, and
        // without the cap the source would get a negative weight.
        const float wBase =
            (flags & LIF_FLAG_TEAM_BASE) ? std::min(1.0f, baseFactor * float(baseMask[i]) / 255.0f) : 0.0f;
        const float wStripe =
            (flags & LIF_FLAG_TEAM_STRIPE) ? std::min(1.0f, stripeFactor * float(stripeMask[i]) / 255.0f) : 0.0f;
        const ColorRGBA s = source[i];
        const float sc[3] = {float(colorRed(s)) / 255.0f, float(colorGreen(s)) / 255.0f, float(colorBlue(s)) / 255.0f};
        uint32_t out[3];
        for (int c = 0; c < 3; c++) {
            // The base is blended over the source first, then the stripe over that result, so a
            // stripe weight of 1 hides both. With no stripe, a source channel of 0 and a base
            // channel of 255 at weight 0.5 give 127.5, stored as 127 because the conversion
            // truncates.
            const float mixed = 255.0f * (t[c] * wStripe + (1.0f - wStripe) * (b[c] * wBase + sc[c] * (1.0f - wBase)));
            out[c] = uint32_t(int32_t(mixed)) & 0xFF;
        }
        destination[i] = colorRGBA(out[0], out[1], out[2], colorAlpha(s));
    }
}

int32_t trRGBTextureResize(int32_t glName, int32_t width, int32_t height, int32_t newWidth, int32_t newHeight,
                           bool alpha)
{
    // The read-back below takes its image from whichever texture is bound, so this one is bound
    // first; the previous binding is not restored here.
    glDll.glBindTexture(GL_TEXTURE_2D, GLuint(glName));
    auto* readBack = static_cast<ColorRGBA*>(memAlloc(size_t(width) * size_t(height) * sizeof(ColorRGBA), 0));
    // Writes the whole of level 0 as four bytes a texel, so width and height must be the texture's
    // real size or the block will not match what is written.
    glDll.glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, readBack);
    // Passing true hands readBack over to the rescaler. For an unchanged size it comes back as
    // scaled, so the single release below is right in both cases.
    ColorRGBA* scaled = trImageRescale(readBack, width, height, newWidth, newHeight, true);
    const int32_t name = trRGBTextureCreate(scaled, newWidth, newHeight, alpha);
    memRelease(scaled);
    return name;
}

void trLifPictureBind(const LifHeader* image, int32_t* texture)
{
    const int32_t w = image->width, h = image->height;
    const bool paletted = (image->flags & LIF_FLAG_PALETTED) != 0;
    const auto* palette = reinterpret_cast<const ColorRGBA*>(image->palette);
    // Any negative value means not made yet. The new name is stored through the pointer, so later
    // calls skip creation and only bind; the caller must keep that variable for as long as it uses
    // the picture.
    if (*texture < 0) {
        *texture = paletted ? trPalettedTextureCreate(image->data, palette, w, h)
                            : trRGBTextureCreate(reinterpret_cast<const ColorRGBA*>(image->data), w, h,
                                                 (image->flags & LIF_FLAG_ALPHA) != 0);
    }
    if (paletted) {
        // The palette is passed on every bind as well as at creation, so the image block has to
        // stay loaded while the picture is still being bound.
        trPalettedTextureBind(*texture, palette);
    } else {
        trRGBTextureBind(*texture);
    }
}
