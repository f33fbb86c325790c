// No-palette texture pool.
#include "render/nopal.h"

#include <GL/gl.h>

#include <cstring>

#include "core/debug.h"
#include "core/mem.h"
#include "core/task.h"
#include "render/glcap.h"
#include "render/gldll.h"
#include "render/tr.h"

NoPalRecord* trNoPalRecords = nullptr;
// Bytes of all live variants: trNoPalUpload adds to it and trNoPalVariantFree subtracts.
int32_t trNoPalGLBytes = 0;
int32_t trNoPalImageBytes = 0;
// In bytes. It is compared with the pool's size only when a texture is queued, so variants added
// by trNoPalBind can exceed it until the next push.
int32_t trNoPalLimit = NOPAL_DEFAULT_LIMIT;

namespace {

// The packed format of the in-house library: four bits a channel, alpha in
// bits 12-15, red 8-11, green 4-7, blue 0-3.
constexpr GLenum NOPAL_FORMAT_4444 = 0x805B;
// Positions of the eviction ring run modulo this.
constexpr int32_t NOPAL_RING_MODULUS = NOPAL_RECORDS - 1;

// Per program: what is not a record.
struct NoPalState {
    // A high-water mark: freeing a record leaves a hole below it for trNoPalCreate to reuse, and
    // the count drops only when the pool closes.
    int32_t used = 0; // records ever used; searches stay below
    bool format16 = false;
    bool initialised = false;
    // Record numbers in the order they were queued. head is the next position to write, tail the
    // oldest entry, and equal values mean an empty ring.
    int32_t* ring = nullptr;
    int32_t head = 0;
    int32_t tail = 0;
};
NoPalState nopal;

// Must give the same figure that trNoPalUpload added, or the byte count drifts: 64 by 64 texels
// are 8192 bytes in the packed format and 16384 otherwise.
int32_t trNoPalVariantBytes(const NoPalRecord& r)
{
    return r.width * r.height * (nopal.format16 ? 2 : 4);
}

// Sets the parameters of whichever texture is bound, so callers bind first.
void trNoPalFilters(bool bilinear)
{
    const GLint filter = bilinear ? GL_LINEAR : GL_NEAREST;
    glDll.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glDll.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
}

// A new GL name in the slot, bound, with the record's image uploaded.
void trNoPalVariantBuild(int32_t record, int32_t slot, const ColorRGBA* palette)
{
    // The slot must be empty, since its old name would be overwritten without being deleted. The
    // time stored is that of the build; later binds do not refresh it.
    NoPalRecord& r = trNoPalRecords[record];
    GLuint name = 0;
    glDll.glGenTextures(1, &name);
    r.names[slot] = int32_t(name);
    r.palettes[slot] = palette;
    r.times[slot] = taskGameTime;
    glDll.glBindTexture(GL_TEXTURE_2D, name);
    trNoPalUpload(r.image, palette, r.width, r.height);
}

void trNoPalRingPop()
{
    const int32_t record = nopal.ring[nopal.tail];
    // A queued number can outlast its texture, as freeing a record does not take it out of the
    // ring; without an image there is nothing to flush.
    if (trNoPalRecords[record].image) {
        trNoPalRecordFlush(record);
    }
    nopal.tail = (nopal.tail + 1) % NOPAL_RING_MODULUS;
}

// Queues a new texture; past the limit the textures queued before it lose
// their variants until two thirds of what the pool held remain.
void trNoPalRingPush(int32_t record)
{
    // One position stays unused so that a full ring differs from an empty one. With five
    // positions, head 4 and tail 0 count as full, and the oldest entry is dropped first.
    if ((nopal.head + 1) % NOPAL_RING_MODULUS == nopal.tail) {
        trNoPalRingPop();
    }
    const int32_t position = nopal.head;
    nopal.ring[position] = record;
    nopal.head = (nopal.head + 1) % NOPAL_RING_MODULUS;
    if (trNoPalGLBytes <= trNoPalLimit) {
        return;
    }
    const int32_t before = trNoPalGLBytes;
    // The goal depends on what the pool held, not on the limit: 90 MB shrinks to 60 MB or less.
    // Dividing first keeps the product within 32 bits. Stopping at the saved position spares the
    // entry just queued.
    while (trNoPalGLBytes > before / 3 * 2 && nopal.tail != position) {
        trNoPalRingPop();
    }
    debugPrintf("\n** nopal freed %dMB of textures **", (before - trNoPalGLBytes) >> 20);
}

void trNoPalRingReset()
{
    nopal.head = 0;
    nopal.tail = 0;
}

void trNoPalRingInit()
{
    nopal.ring = static_cast<int32_t*>(memAlloc(sizeof(int32_t) * NOPAL_RECORDS, MEM_FROM_TOP));
    trNoPalRingReset();
}

void trNoPalRingFree()
{
    memRelease(nopal.ring);
    nopal.ring = nullptr;
}

// With mark set, the registry entries are flagged stale as well. The images stay, so variants can
// be built again; the ring can be emptied because no queued record has a variant left.
void trNoPalFlushEvery(bool mark)
{
    for (int32_t i = 0; i < nopal.used; i++) {
        if (trNoPalRecords[i].image) {
            if (mark) {
                trNoPalRecordFlush(i);
            } else {
                trNoPalRecordFlushQuiet(i);
            }
        }
    }
    trNoPalRingReset();
}

} // namespace

void trNoPalInit()
{
    // The format is looked up on every call, but the records and ring are set up once until
    // trNoPalClose.
    nopal.format16 = glCapTexFormatLookup(NOPAL_FORMAT_4444) != 0;
    if (nopal.initialised) {
        return;
    }
    trNoPalRecords = static_cast<NoPalRecord*>(memAlloc(sizeof(NoPalRecord) * NOPAL_RECORDS, MEM_FROM_TOP));
    // Zeroed records have a null image, which is what marks a record as free.
    std::memset(trNoPalRecords, 0, sizeof(NoPalRecord) * NOPAL_RECORDS);
    trNoPalRingInit();
    nopal.used = 0;
    trNoPalGLBytes = 0;
    trNoPalImageBytes = 0;
    nopal.initialised = true;
}

void trNoPalClose()
{
    if (!nopal.initialised) {
        return;
    }
    // Records are freed while the array and the used count still stand, because trNoPalRecordFree
    // checks its argument against both.
    for (int32_t i = 0; i < nopal.used; i++) {
        if (trNoPalRecords[i].image) {
            trNoPalRecordFree(i);
        }
    }
    memRelease(trNoPalRecords);
    trNoPalRecords = nullptr;
    trNoPalRingFree();
    nopal.used = 0;
    trNoPalGLBytes = 0;
    trNoPalImageBytes = 0;
    nopal.initialised = false;
}

int32_t trNoPalCreate(const uint8_t* indices, const ColorRGBA* palette, int32_t width, int32_t height,
                      int32_t registryIndex)
{
    int32_t record = 0;
    // Takes the first hole below the mark; the mark rises only if there is none.
    while (record < nopal.used && trNoPalRecords[record].image) {
        record++;
    }
    if (record == nopal.used) {
        if (nopal.used == NOPAL_RECORDS) {
            debugFatalExit(__FILE__, __LINE__, "trNoPalCreate: every pool record is taken");
        }
        nopal.used++;
    }
    NoPalRecord& r = trNoPalRecords[record];
    r = NoPalRecord{};
    r.registryIndex = registryIndex;
    const size_t bytes = size_t(width) * size_t(height);
    r.image = static_cast<uint8_t*>(memAlloc(bytes, 0));
    // The pool keeps its own copy of the indices, since later variants are built from it long
    // after the caller's buffer may be gone.
    std::memcpy(r.image, indices, bytes);
    trNoPalImageBytes += int32_t(bytes);
    r.width = width;
    r.height = height;
    // Built before it is queued, so the limit check in the push already counts the new texture.
    trNoPalVariantBuild(record, 0, palette);
    trNoPalRingPush(record);
    return record;
}

void trNoPalBind(const ColorRGBA* palette, int32_t record)
{
    NoPalRecord& r = trNoPalRecords[record];
    for (int32_t slot = 0; slot < NOPAL_VARIANTS; slot++) {
        // Palettes are matched by address, not content: changed colours at the same address still
        // find the old variant.
        if (r.names[slot] != 0 && r.palettes[slot] == palette) {
            glDll.glBindTexture(GL_TEXTURE_2D, GLuint(r.names[slot]));
            return;
        }
    }
    int32_t slot = 0;
    while (slot < NOPAL_VARIANTS && r.names[slot] != 0) {
        slot++;
    }
    if (slot == NOPAL_VARIANTS) {
        slot = 0;
        // All slots are taken, so the one built longest ago gives way; on a tie the lowest slot
        // goes. Times 5, 3 and 3 pick slot 1.
        for (int32_t s = 1; s < NOPAL_VARIANTS; s++) {
            if (r.times[s] < r.times[slot]) {
                slot = s;
            }
        }
        trNoPalVariantFree(record, slot);
    }
    trNoPalVariantBuild(record, slot, palette);
}

void trNoPalRebuild(const ColorRGBA* palette, int32_t record)
{
    NoPalRecord& r = trNoPalRecords[record];
    // A negative index means the texture has no registry entry.
    if (r.registryIndex >= 0) {
        trTextureRegistry[r.registryIndex].flags &= uint8_t(~TF_POOLSTALE);
    }
    if (r.names[0] != 0) {
        trNoPalVariantFree(record, 0);
    }
    trNoPalVariantBuild(record, 0, palette);
    // Queued again because eviction removed its earlier entry, and the rebuilt variant has to be
    // evictable too.
    trNoPalRingPush(record);
}

void trNoPalVariantFree(int32_t record, int32_t slot)
{
    NoPalRecord& r = trNoPalRecords[record];
    if (r.names[slot] == 0) {
        return;
    }
    const GLuint name = GLuint(r.names[slot]);
    glDll.glDeleteTextures(1, &name);
    // Computed from the record's width and height, so these must stay unchanged while a variant
    // lives.
    trNoPalGLBytes -= trNoPalVariantBytes(r);
    r.names[slot] = 0;
    r.palettes[slot] = nullptr;
    r.times[slot] = 0.0f;
}

void trNoPalRecordFlushQuiet(int32_t record)
{
    for (int32_t slot = 0; slot < NOPAL_VARIANTS; slot++) {
        trNoPalVariantFree(record, slot);
    }
}

void trNoPalRecordFlush(int32_t record)
{
    trNoPalRecordFlushQuiet(record);
    const int32_t index = trNoPalRecords[record].registryIndex;
    // Marks the texture as having lost its variants; trNoPalRebuild clears the flag.
    if (index >= 0 && trTextureRegistry) {
        trTextureRegistry[index].flags |= TF_POOLSTALE;
    }
}

void trNoPalRecordFree(int32_t record)
{
    if (record < 0 || record >= nopal.used) {
        return;
    }
    NoPalRecord& r = trNoPalRecords[record];
    // Variants go first, while the record still holds the size their byte count needs.
    trNoPalRecordFlushQuiet(record);
    if (r.image) {
        memRelease(r.image);
        trNoPalImageBytes -= r.width * r.height;
        // The null image is what lets trNoPalCreate hand this record out again.
        r.image = nullptr;
    }
    r.registryIndex = -1;
}

void trNoPalFlush()
{
    if (nopal.initialised) {
        trNoPalFlushEvery(true);
    }
}

void trNoPalFreeAll()
{
    if (!nopal.initialised || !glCapRenderer.noPalette) {
        return;
    }
    debugPrintf("\n** nopal freed %dMB of textures **", trNoPalGLBytes >> 20);
    trNoPalFlushEvery(true);
}

void trNoPalFreeAllQuiet()
{
    if (!nopal.initialised || !glCapRenderer.noPalette) {
        return;
    }
    debugPrintf("\n** nopalw/o freed %dMB of textures **", trNoPalGLBytes >> 20);
    trNoPalFlushEvery(false);
}

void trNoPalResizePool(int32_t megabytes)
{
    debugPrintf("\ntrNoPalResizePool: %dMB", megabytes);
    // Megabytes to bytes: 8 becomes 8388608. The pool is then emptied, so textures come back under
    // the new limit.
    trNoPalLimit = megabytes << 20;
    trNoPalFreeAll();
}

void trNoPalFilterSet(bool bilinear, int32_t record)
{
    const NoPalRecord& r = trNoPalRecords[record];
    if (!r.image) {
        return;
    }
    for (int32_t slot = 0; slot < NOPAL_VARIANTS; slot++) {
        if (r.names[slot] != 0) {
            // Leaves the last variant bound, so a caller that draws next must bind its own
            // texture.
            glDll.glBindTexture(GL_TEXTURE_2D, GLuint(r.names[slot]));
            trNoPalFilters(bilinear);
        }
    }
}

void trNoPalUpload(const uint8_t* indices, const ColorRGBA* palette, int32_t width, int32_t height)
{
    glDll.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glDll.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    trNoPalFilters(trBilinear);
    const size_t count = size_t(width) * size_t(height);
    if (nopal.format16) {
        auto* texels = static_cast<uint16_t*>(memAlloc(count * sizeof(uint16_t), 0));
        for (size_t i = 0; i < count; i++) {
            const ColorRGBA c = palette[indices[i]];
            // Keeps the top four bits of each channel: alpha 255, red 255, green 128 and blue 16
            // give 0xFF81.
            texels[i] = uint16_t((colorAlpha(c) >> 4) << 12 | (colorRed(c) >> 4) << 8 | (colorGreen(c) >> 4) << 4 |
                                 colorBlue(c) >> 4);
        }
        glDll.glTexImage2D(GL_TEXTURE_2D, 0, GLint(NOPAL_FORMAT_4444), width, height, 0, NOPAL_FORMAT_4444,
                           GL_UNSIGNED_BYTE, texels);
        memRelease(texels);
        trNoPalGLBytes += int32_t(count * 2);
    } else {
        auto* texels = static_cast<ColorRGBA*>(memAlloc(count * sizeof(ColorRGBA), 0));
        for (size_t i = 0; i < count; i++) {
            texels[i] = palette[indices[i]];
        }
        glDll.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
        // glTexImage2D has read the texels by the time it returns, so the buffer can go at once.
        memRelease(texels);
        trNoPalGLBytes += int32_t(count * 4);
    }
}
