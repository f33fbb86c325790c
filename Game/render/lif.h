// Images: the ".lif" image file, read whole into a native record or only for
// its header, and the operations the textures need: nearest-neighbour
// rescaling of RGBA and 8-bit images, and team colourising, which blends a
// team's base and stripe colours into an image or a palette under two
// weight masks.
//
// Image file, little-endian, a 48-byte header at 0:
//   0 (8) identifier "Vormo 7" and a NUL; 8 s32 version 0x104;
//   12 u32 flags (LIF_FLAG_*); 16 s32 width; 20 s32 height (texels);
//   24 u32 palette identity (images with identical palettes share it); 28 not read;
//   32 u32 texel data offset; 36 u32 palette offset;
//   40 u32 base-colour mask offset; 44 u32 stripe-colour mask offset.
// Texels: width x height 32-bit RGBA words (red in the low byte) row after
// row, or width x height palette indices for a paletted image.  Palette: 256
// RGBA words.  Masks: one weight byte per texel (per palette entry, 256, for a
// paletted image).  The offsets of absent parts are not read.
#pragma once
#include <cstddef>
#include <cstdint>

#include "render/color.h"

constexpr size_t LIF_FILE_HEADER_SIZE = 48;
constexpr int32_t LIF_VERSION = 0x104;

enum : uint32_t {
    LIF_FLAG_PALETTED = 0x02,
    LIF_FLAG_ALPHA = 0x08,
    LIF_FLAG_TEAM_BASE = 0x10,
    LIF_FLAG_TEAM_STRIPE = 0x20,
};

// A loaded image: this record and the file's parts in one game-heap block
// (released with memRelease).  Absent parts are null.  Texels and the
// palette are bytes: 4 a pixel (red first) or 1 a palette index.
struct LifHeader {
    char identifier[8];
    int32_t version;
    uint32_t flags;
    int32_t width;
    int32_t height;
    uint32_t paletteId;
    uint8_t* data;
    uint8_t* palette;
    uint8_t* baseMask;
    uint8_t* stripeMask;
};

// Loads an image file (memory flags as for memAlloc).  Its identifier,
// version, sizes and parts are checked against the file first.  A missing file ends
// the program as the file module does; a file whose sizes, offsets or parts
// do not fit inside it ends it with an error naming the file and the fault.
LifHeader* trLifLoad(const char* path, uint32_t loadFlags);
// True when the file exists and its first 48 bytes carry the identifier and
// the version; the width, height and flags are then stored.  Nothing is reported.
bool trLifHeaderRead(const char* path, int32_t* width, int32_t* height, uint32_t* flags);
// Checks the bytes of an image file against their size and fills the record
// with pointers into them; false, with the fault in why, when they do not fit.
bool trLifParse(LifHeader* image, uint8_t* bytes, size_t size, char* why, size_t whySize);
// The bytes of one texel of an image.
inline size_t trLifTexelBytes(const LifHeader* image)
{
    return (image->flags & LIF_FLAG_PALETTED) ? 1 : 4;
}

// Binds the picture's texture (-1 until its first use), made first when
// missing: paletted or true-colour as the picture is.
void trLifPictureBind(const LifHeader* image, int32_t* texture);

// Rescales an image (rows from the top) by nearest neighbours into a new heap
// block; the same size gives a copy, or the source itself with freeSource.
// Power-of-two RGBA images that shrink step by whole texels, others in
// 16.16 steps; 8-bit images that shrink step by whole texels.  freeSource
// releases the source.
ColorRGBA* trImageRescale(const ColorRGBA* source, int32_t sourceWidth, int32_t sourceHeight, int32_t width,
                          int32_t height, bool freeSource);
uint8_t* trImagePalettedRescale(const uint8_t* source, int32_t sourceWidth, int32_t sourceHeight, int32_t width,
                                int32_t height, bool freeSource);
// The row copiers of the rescalers: count texels, every step-th (step16: in
// 16.16 steps) of the source.
void trPixelsStepCopy(ColorRGBA* destination, const ColorRGBA* source, int32_t count, int32_t step);
void trPixelsStepCopyFixed(ColorRGBA* destination, const ColorRGBA* source, int32_t count, int32_t step16);
void trBytesStepCopy(uint8_t* destination, const uint8_t* source, int32_t count, int32_t step);
// Colourises count texels (or palette entries): each channel becomes the
// stripe colour over the base colour over the source, by the weights
// min(1, factor x mask / 255) of the masks the flags name (LIF_FLAG_TEAM_*);
// alpha is the source's.  destination may be source.
void trImageTeamColorize(ColorRGBA* destination, const ColorRGBA* source, const uint8_t* baseMask,
                         const uint8_t* stripeMask, ColorRGBA base, ColorRGBA stripe, int32_t count, uint32_t flags,
                         float baseFactor, float stripeFactor);
// A new texture of the bound RGB texture's image rescaled from w x h to
// newWidth x newHeight; the caller deletes the old one.
int32_t trRGBTextureResize(int32_t glName, int32_t width, int32_t height, int32_t newWidth, int32_t newHeight,
                           bool alpha);
