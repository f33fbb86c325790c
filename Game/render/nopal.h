// No-palette texture pool: on renderers without paletted textures each
// paletted registry texture keeps an 8-bit copy of its image here, from
// which true-colour GL textures are built per palette when first bound (at
// most four palette variants a texture).  The GL memory of the variants is
// held under a limit (the options' noPalMB): after a new texture passes it,
// the oldest textures lose their variants (down to two thirds of what the
// pool held) and are rebuilt when next bound.  Main thread only.
#pragma once
#include <cstdint>

#include "render/color.h"

constexpr int32_t NOPAL_RECORDS = 6000;
constexpr int32_t NOPAL_VARIANTS = 4;
constexpr int32_t NOPAL_DEFAULT_LIMIT = 20 << 20;

// One paletted registry texture.
struct NoPalRecord {
    int32_t names[NOPAL_VARIANTS];             // GL names; 0 an empty slot
    const ColorRGBA* palettes[NOPAL_VARIANTS]; // the registry's palette of each variant
    float times[NOPAL_VARIANTS];               // creation game times
    uint8_t* image;                            // the indices; null for a free record
    int32_t width, height;
    int32_t registryIndex; // the owning entry; -1 when freed
};

// Per program (from trNoPalInit to trNoPalClose): the records and the sums.
extern NoPalRecord* trNoPalRecords;
extern int32_t trNoPalGLBytes;
extern int32_t trNoPalImageBytes;
extern int32_t trNoPalLimit;

// Start-up and after a renderer switch: whether the packed 16-bit format
// serves; the records and the eviction ring the first time.
void trNoPalInit();
void trNoPalClose();
// A new record with variant 0 built for the palette; its number.
int32_t trNoPalCreate(const uint8_t* indices, const ColorRGBA* palette, int32_t width, int32_t height,
                      int32_t registryIndex);
// Binds the record's variant for that palette, building it (in an empty
// slot, or in place of the oldest variant) when there is none.
void trNoPalBind(const ColorRGBA* palette, int32_t record);
// Builds variant 0 again after the record was flushed.
void trNoPalRebuild(const ColorRGBA* palette, int32_t record);
// Frees the variants and the image copy (the record becomes free).
void trNoPalRecordFree(int32_t record);
// Frees the variants, marking the owning entry stale (Quiet: not marking).
void trNoPalRecordFlush(int32_t record);
void trNoPalRecordFlushQuiet(int32_t record);
void trNoPalVariantFree(int32_t record, int32_t slot);
// Flushes every record and empties the ring (registry reset).
void trNoPalFlush();
// In no-palette mode only: flushes every record, marking (FreeAll) or not.
void trNoPalFreeAll();
void trNoPalFreeAllQuiet();
// Sets the limit to megabytes and flushes the whole pool.
void trNoPalResizePool(int32_t megabytes);
// Refilters the record's variants.
void trNoPalFilterSet(bool bilinear, int32_t record);
// Uploads indices through a palette into the bound texture.
void trNoPalUpload(const uint8_t* indices, const ColorRGBA* palette, int32_t width, int32_t height);
