// Texture loading (list layout at the top of render/trload.h).
#include "render/trload.h"

#include <GL/gl.h>

#include <algorithm>
#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "core/crc32.h"
#include "core/debug.h"
#include "core/file.h"
#include "core/mem.h"
#include "render/glcap.h"
#include "render/gldll.h"
#include "render/lif.h"
#include "render/nopal.h"
#include "render/tr.h"
#include "ui/cp.h"
#include "ui/hr.h"
#include "universe/type.h"

namespace {

// A group of entries loaded together: one owner, the same scheme pairs.
struct TextureLoadGroup {
    // A group is keyed by its owner and its scheme pairs. The checksum of the pairs tells most
    // unlike groups apart before their bytes are compared.
    void* owner;
    uint32_t crc;
    int32_t capacity;
    int32_t count;
    // Indices into trTextureRegistry, in memory the group owns until trPassRelease. A group is
    // made with its first member, so indices[0] can always be read.
    int32_t* indices;
};

// The texture memory banks: one, of trBudgetBytes.
struct TextureBank {
    int32_t capacity;
    int32_t used;
};
TextureBank trBanks[1];

void trBanksSet()
{
    // Copied afresh for each measurement, so a changed trBudgetBytes takes effect at the next
    // pass.
    trBanks[0].capacity = trBudgetBytes;
}

constexpr int32_t TR_GROUP_GROWTH = 16;
constexpr int32_t TR_LOG_SIZES = 10; // 1 to 512 texels
// The scale search ends after this many steps whatever it found.
constexpr int32_t TR_SCALE_STEPS_MAX = 32;
// Fills the palette of a scheme whose base and stripe colours are both 0.
constexpr ColorRGBA TR_FREE_SCHEME_COLOR = 0xFF40FF40;

// Per pass.
struct TrPass {
    TextureLoadGroup* groups = nullptr;
    int32_t groupCount = 0;
    int32_t groupCapacity = 0;
};
// One pass runs at a time: trPendingLoad starts it empty, trLoadGroupAdd fills it and
// trPassRelease empties it.
TrPass pass;

uint32_t trU32(const uint8_t* at)
{
    // Put together byte by byte, lowest first, so the position needs no alignment: the bytes 10 02
    // 00 00 in hexadecimal give 0x210, or 528.
    return uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24;
}

bool trListFail(char* why, size_t whySize, const char* format, ...) __attribute__((format(printf, 3, 4)));
// Returns false in every case, so that a check can write its reason and fail in one statement. A
// reason longer than the buffer is cut.
bool trListFail(char* why, size_t whySize, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::vsnprintf(why, whySize, format, args);
    va_end(args);
    return false;
}

// The NUL-terminated string at offset of an area, when it ends inside it.
const char* trListString(const uint8_t* area, size_t areaSize, uint32_t offset)
{
    // Tested first because the subtraction below is unsigned and would wrap for an offset past the
    // end.
    if (offset >= areaSize) {
        return nullptr;
    }
    const void* end = std::memchr(area + offset, '\0', areaSize - offset);
    return end ? reinterpret_cast<const char*>(area + offset) : nullptr;
}

// Compares without regard to case. The binary search in trListFind depends on this order, so a
// change here has to agree with the order of the list file.
int trNameCompare(const char* a, const char* b)
{
    for (;; a++, b++) {
        // The cast matters for characters above 127: tolower is undefined for negative values
        // other than EOF.
        const int ca = std::tolower(static_cast<unsigned char>(*a));
        const int cb = std::tolower(static_cast<unsigned char>(*b));
        // The test for 0 ends the loop when both names end together. If one is the start of the
        // other, its terminator compares lower and it sorts first.
        if (ca != cb || ca == 0) {
            return ca - cb;
        }
    }
}

// The index of the lowest set bit, held to the reduction table.
int32_t trLog2(int32_t size)
{
    int32_t n = 0;
    // A size of 64 gives 6. The bound stops the search at 9, which is also the result for a size
    // of 0, where no bit is set.
    while (n < TR_LOG_SIZES - 1 && !((uint32_t(size) >> n) & 1)) {
        n++;
    }
    return n;
}

void trTableSize(const uint32_t table[10][10], int32_t width, int32_t height, int32_t* w, int32_t* h)
{
    // Sizes above 512 take the last row and column.
    const int32_t i = width > 512 ? TR_LOG_SIZES - 1 : trLog2(width);
    const int32_t j = height > 512 ? TR_LOG_SIZES - 1 : trLog2(height);
    *w = int32_t(table[i][j] >> 16);
    *h = int32_t(table[i][j] & 0xFFFF);
}

bool trNoPaletteMode()
{
    return glCapRenderer.noPalette != 0;
}

void trLoadGroupAdd(int32_t index)
{
    TextureEntry& e = trTextureRegistry[index];
    const TextureColorInfo* pairs = trEntryPairs(&e);
    const size_t pairBytes = sizeof(TextureColorInfo) * size_t(e.schemeCount);
    const uint32_t crc = crc32Calc(pairs, pairBytes);
    for (int32_t g = 0; g < pass.groupCount; g++) {
        TextureLoadGroup& group = pass.groups[g];
        const TextureEntry& first = trTextureRegistry[group.indices[0]];
        // Equal checksums are not proof, so the bytes decide. The scheme counts are compared
        // before that, because pairBytes is the length of the new entry's pairs and must fit the
        // first member's too.
        if (group.owner == e.owner && group.crc == crc && first.schemeCount == e.schemeCount &&
            std::memcmp(trEntryPairs(&first), pairs, pairBytes) == 0) {
            if (group.count == group.capacity) {
                group.capacity += TR_GROUP_GROWTH;
                // Resizing the indices leaves pass.groups where it is, so the group reference
                // stays valid.
                group.indices =
                    static_cast<int32_t*>(memResize(group.indices, sizeof(int32_t) * size_t(group.capacity), 0));
            }
            group.indices[group.count++] = index;
            return;
        }
    }
    if (pass.groupCount == pass.groupCapacity) {
        pass.groupCapacity += TR_GROUP_GROWTH;
        pass.groups = static_cast<TextureLoadGroup*>(
            pass.groups ? memResize(pass.groups, sizeof(TextureLoadGroup) * size_t(pass.groupCapacity), 0)
                        : memAlloc(sizeof(TextureLoadGroup) * size_t(pass.groupCapacity), 0));
    }
    TextureLoadGroup& group = pass.groups[pass.groupCount++];
    // The new group starts with room for TR_GROUP_GROWTH indices and a count of 1, its first index
    // being stored just below.
    group = {e.owner, crc, TR_GROUP_GROWTH, 1, static_cast<int32_t*>(memAlloc(sizeof(int32_t) * TR_GROUP_GROWTH, 0))};
    group.indices[0] = index;
}

// Paletted members first, the order kept otherwise.
void trGroupSortPaletted(TextureLoadGroup* group)
{
    // The comparison works on the flag bit itself: a set bit is greater than 0, so paletted
    // entries come first.
    std::stable_sort(group->indices, group->indices + group->count, [](int32_t a, int32_t b) {
        return (trTextureRegistry[a].flags & TF_PALETTED) > (trTextureRegistry[b].flags & TF_PALETTED);
    });
}

// The base and stripe factors of a scheme.
void trSchemeFactors(const TextureEntry& e, const TextureColorInfo& pair, float* baseFactor, float* stripeFactor)
{
    *baseFactor = 1.0f;
    *stripeFactor = 1.0f;
    // The part of the name before the first backslash is read as the race. A name without one, or
    // with both scalars 0, keeps factors of 1.0.
    const char* slash = std::strchr(e.name, '\\');
    if (!slash || (e.baseScalar == 0 && e.stripeScalar == 0)) {
        return;
    }
    char race[64];
    // A longer first part is cut to 63 characters, leaving room for the terminator.
    const size_t length = std::min(size_t(slash - e.name), sizeof race - 1);
    std::memcpy(race, e.name, length);
    race[length] = '\0';
    const int raceIndex = typeRaceFromName(race);
    if (raceIndex < 0) {
        return;
    }
    float base;
    float stripe;
    // The scalars below are in 256ths and say how far each factor moves away from 1.0: a base of
    // 1.5 with a baseScalar of 128 gives 0.5 * 0.5 + 1 = 1.25.
    cpColourizeScalars(&base, &stripe, pair.base, pair.stripe, raceIndex);
    *baseFactor = (base - 1.0f) * (float(e.baseScalar) / 256.0f) + 1.0f;
    *stripeFactor = (stripe - 1.0f) * (float(e.stripeScalar) / 256.0f) + 1.0f;
}

// The image file of an entry: its name, or with TF_ALIAS its second name, and ".LiF".
void trImagePath(const TextureEntry& e, char* path, size_t size)
{
    // The two names lie in one allocation, the second just after the terminator of the first, as
    // trEntryAliasSet builds them.
    const char* name = (e.flags & TF_ALIAS) ? e.name + std::strlen(e.name) + 1 : e.name;
    std::snprintf(path, size, "%s.LiF", name);
}

// Loads one index image and gives the entry a palette per scheme, taken from an earlier member of
// the group where possible. The pairs must be the caller's copy, since the entry's own block is
// released on the way.
void trEntryLoadPaletted(const TextureLoadGroup& group, int32_t member, int32_t index, const LifHeader* image,
                         const TextureColorInfo* pairs)
{
    TextureEntry& e = trTextureRegistry[index];
    TexturePaletteBlock* block = nullptr;
    for (int32_t m = 0; m < member; m++) {
        TextureEntry& other = trTextureRegistry[group.indices[m]];
        // A block can be shared when the earlier member is paletted, already loaded, holds data of
        // its own and came from an image with the same palette id. The group has already settled
        // that the scheme pairs are equal.
        if ((other.flags & TF_PALETTED) && !(other.flags & TF_PENDING) && other.sharedWith < 0 &&
            other.paletteId == image->paletteId) {
            block = static_cast<TexturePaletteBlock*>(other.schemes);
            // The count records how many entries point at this block, which starts at 1 for its
            // maker.
            block->shareCount++;
            break;
        }
    }
    if (!block) {
        // One allocation holds the header, a full palette for each scheme and the pairs.
        const size_t bytes = sizeof(TexturePaletteBlock) +
                             size_t(e.schemeCount) * (sizeof(ColorRGBA) * TR_PALETTE_SIZE + sizeof(TextureColorInfo));
        block = static_cast<TexturePaletteBlock*>(memAlloc(bytes, 0));
        block->shareCount = 1;
        block->schemeCount = e.schemeCount;
        std::copy(pairs, pairs + e.schemeCount, block->pairs());
        const auto* palette = reinterpret_cast<const ColorRGBA*>(image->palette);
        for (int32_t s = 0; s < e.schemeCount; s++) {
            ColorRGBA* out = block->palette(s);
            // Both colours being 0 marks a scheme without colours, so its palette is filled with
            // one flat colour.
            if (pairs[s].base == 0 && pairs[s].stripe == 0) {
                std::fill(out, out + TR_PALETTE_SIZE, TR_FREE_SCHEME_COLOR);
            } else if (e.flags & (TF_TEAM1 | TF_TEAM2)) {
                float baseFactor;
                float stripeFactor;
                trSchemeFactors(e, pairs[s], &baseFactor, &stripeFactor);
                // Colouring the palette rather than the texels lets one index image serve all
                // schemes.
                trImageTeamColorize(out, palette, image->baseMask, image->stripeMask, pairs[s].base, pairs[s].stripe,
                                    TR_PALETTE_SIZE, e.flags, baseFactor, stripeFactor);
            } else {
                std::copy(palette, palette + TR_PALETTE_SIZE, out);
            }
        }
    }
    uint8_t* indices =
        trImagePalettedRescale(image->data, image->width, image->height, e.loadWidth, e.loadHeight, false);
    // Released after the new block is complete.
    memRelease(e.schemes);
    e.schemes = block;
    if (trNoPaletteMode()) {
        e.glName = trNoPalCreate(indices, block->palette(0), e.loadWidth, e.loadHeight, index);
    } else {
        // The texture starts out with the palette of scheme 0; the other palettes stay in the
        // block.
        e.glName = trPalettedTextureCreate(indices, block->palette(0), e.loadWidth, e.loadHeight);
    }
    e.paletteId = image->paletteId;
    memRelease(indices);
}

// Builds a separate texture for each scheme, because without a palette the team colours have to be
// worked into the texels themselves.
void trEntryLoadRGB(int32_t index, const LifHeader* image, const TextureColorInfo* pairs)
{
    TextureEntry& e = trTextureRegistry[index];
    const int32_t w = e.loadWidth;
    const int32_t h = e.loadHeight;
    const auto* source = reinterpret_cast<const ColorRGBA*>(image->data);
    ColorRGBA* texels = trImageRescale(source, image->width, image->height, w, h, false);
    // The masks are brought to the same size as the texels, so that a position means the same
    // texel in all three.
    uint8_t* baseMask =
        image->baseMask ? trImagePalettedRescale(image->baseMask, image->width, image->height, w, h, false) : nullptr;
    uint8_t* stripeMask = image->stripeMask
                              ? trImagePalettedRescale(image->stripeMask, image->width, image->height, w, h, false)
                              : nullptr;
    const size_t bytes =
        sizeof(TextureNameBlock) + size_t(e.schemeCount) * (sizeof(int32_t) + sizeof(TextureColorInfo));
    auto* block = static_cast<TextureNameBlock*>(memAlloc(bytes, 0));
    block->schemeCount = e.schemeCount;
    block->reserved = 0;
    std::copy(pairs, pairs + e.schemeCount, block->pairs());
    ColorRGBA* scratch = nullptr;
    const bool alpha = (e.flags & TF_ALPHA) != 0;
    for (int32_t s = 0; s < e.schemeCount; s++) {
        // A scheme whose colours are both 0 gets no texture and keeps the name -1, which
        // trEntryResize skips.
        int32_t name = -1;
        if (pairs[s].base != 0 || pairs[s].stripe != 0) {
            if (e.flags & (TF_TEAM1 | TF_TEAM2)) {
                // Allocated at the first scheme that needs it and reused for the rest; the texels
                // stay uncoloured as the source for each scheme.
                if (!scratch) {
                    scratch = static_cast<ColorRGBA*>(memAlloc(size_t(w) * size_t(h) * sizeof(ColorRGBA), 0));
                }
                float baseFactor;
                float stripeFactor;
                trSchemeFactors(e, pairs[s], &baseFactor, &stripeFactor);
                trImageTeamColorize(scratch, texels, baseMask, stripeMask, pairs[s].base, pairs[s].stripe, w * h,
                                    e.flags, baseFactor, stripeFactor);
                name = trRGBTextureCreate(scratch, w, h, alpha);
            } else {
                name = trRGBTextureCreate(texels, w, h, alpha);
            }
        }
        block->names()[s] = name;
    }
    // With several schemes there is no single texture, so glName is -1 and the names are found in
    // the block.
    e.glName = e.schemeCount > 1 ? -1 : block->names()[0];
    memRelease(e.schemes);
    e.schemes = block;
    for (void* p : {static_cast<void*>(scratch), static_cast<void*>(texels), static_cast<void*>(baseMask),
                    static_cast<void*>(stripeMask)}) {
        // The scratch buffer and the masks may be null here, as not every image needs them.
        if (p) {
            memRelease(p);
        }
    }
}

void trEntryLoad(const TextureLoadGroup& group)
{
    for (int32_t member = 0; member < group.count; member++) {
        const int32_t index = group.indices[member];
        TextureEntry& e = trTextureRegistry[index];
        // Groups hold loaded entries too, so that a new member can share their palettes. Those
        // need no work here.
        if (!(e.flags & TF_PENDING)) {
            continue;
        }
        // A sharing entry has no texture of its own, so clearing its pending flag completes it.
        if (e.sharedWith >= 0) {
            e.flags &= uint8_t(~TF_PENDING);
            continue;
        }
        char path[FILE_NAME_CAPACITY];
        trImagePath(e, path, sizeof path);
        if (!fileNameIsSafe(path)) {
            debugFatalExitf(__FILE__, __LINE__, "trPendingLoad: texture name '%s' leaves the data folder", path);
        }
        LifHeader* image = trLifLoad(path, 0);
        // The image has the last word: its own flags replace what trPendingLoad took from the list
        // or assumed, including whether the entry is paletted.
        e.flags = uint8_t((e.flags & ~(TF_PALETTED | TF_ALPHA | TF_TEAM1 | TF_TEAM2)) |
                          (image->flags & (TF_PALETTED | TF_ALPHA | TF_TEAM1 | TF_TEAM2)));
        // Without a size from the budget the image loads at its full size.
        if (e.loadWidth < 1 || e.loadHeight < 1) {
            e.loadWidth = int16_t(image->width);
            e.loadHeight = int16_t(image->height);
        }
        // The pairs, copied: the pending block is released once the data is built.
        TextureColorInfo pairs[TR_SCHEMES];
        std::copy(trEntryPairs(&e), trEntryPairs(&e) + e.schemeCount, pairs);
        if (e.flags & TF_PALETTED) {
            trEntryLoadPaletted(group, member, index, image, pairs);
        } else {
            trEntryLoadRGB(index, image, pairs);
        }
        memRelease(image);
        // Cleared last, because later members read a cleared flag as proof that this entry's data
        // is in place.
        e.flags &= uint8_t(~TF_PENDING);
    }
}

void trPassRelease()
{
    for (int32_t g = 0; g < pass.groupCount; g++) {
        memRelease(pass.groups[g].indices);
    }
    if (pass.groups) {
        memRelease(pass.groups);
    }
    // The reset leaves an empty pass, with no pointers to the memory just released.
    pass = TrPass{};
}

} // namespace

int32_t trBudgetBytes = TR_BUDGET_BYTES;

int32_t trListCount(const uint8_t* bytes, size_t size)
{
    if (size < TR_LIST_HEADER_SIZE) {
        return -1;
    }
    // The count as the file declares it, not yet compared with the size. A value above 0x7FFFFFFF
    // turns negative, and trListParse refuses it.
    return int32_t(trU32(bytes + 12));
}

// Checks a list while turning it into records. The strings are not copied but point into the
// bytes, which must therefore outlive the records. On failure the reason is in why, and some
// records may already be written.
bool trListParse(const uint8_t* bytes, size_t size, TextureListRecord* records, int32_t count, char* why,
                 size_t whySize)
{
    if (size < TR_LIST_HEADER_SIZE) {
        return trListFail(why, whySize, "%zu bytes, shorter than the %zu-byte header", size, TR_LIST_HEADER_SIZE);
    }
    // The product is taken in 64 bits so that a large count cannot wrap, and the header check
    // above keeps the subtraction from going below 0.
    if (count < 0 || uint64_t(count) * TR_LIST_RECORD_SIZE > size - TR_LIST_HEADER_SIZE) {
        return trListFail(why, whySize, "%d records do not fit in %zu bytes", count, size);
    }
    const uint8_t* area = bytes + TR_LIST_HEADER_SIZE + size_t(count) * TR_LIST_RECORD_SIZE;
    const size_t areaSize = size_t(bytes + size - area);
    const uint32_t secondOffset = trU32(bytes + 16);
    const bool seconds = trU32(bytes + 20) != 0;
    // An offset equal to the area's size passes, but it leaves an empty area in which no string
    // can be found.
    if (seconds && secondOffset > areaSize) {
        return trListFail(why, whySize, "second strings at %u outside the %zu-byte string area", secondOffset,
                          areaSize);
    }
    for (int32_t i = 0; i < count; i++) {
        const uint8_t* r = bytes + TR_LIST_HEADER_SIZE + size_t(i) * TR_LIST_RECORD_SIZE;
        TextureListRecord& out = records[i];
        out.name = trListString(area, areaSize, trU32(r));
        if (!out.name) {
            return trListFail(why, whySize, "record %d: name at %u outside the string area", i, trU32(r));
        }
        out.width = int32_t(trU32(r + 4));
        out.height = int32_t(trU32(r + 8));
        out.flags = trU32(r + 12);
        // The registry keeps sizes in 16-bit signed fields, hence the upper limit of 0x7FFF.
        if (out.width < 1 || out.height < 1 || out.width > 0x7FFF || out.height > 0x7FFF) {
            return trListFail(why, whySize, "record %d: a size of %d x %d", i, out.width, out.height);
        }
        out.second = nullptr;
        if (seconds && trU32(r + 20) != 0) {
            // Offsets of second strings count from the start of the second area, not from that of
            // the names.
            out.second = trListString(area + secondOffset, areaSize - secondOffset, trU32(r + 24));
            if (!out.second) {
                return trListFail(why, whySize, "record %d: second string at %u outside its area", i, trU32(r + 24));
            }
        }
        out.sharedIndex = int32_t(trU32(r + 28));
        // A value of -1 means the record draws with its own image. Others may name a later record,
        // as the range is checked against the whole count.
        if (out.sharedIndex < -1 || out.sharedIndex >= count) {
            return trListFail(why, whySize, "record %d: draws with record %d of %d", i, out.sharedIndex, count);
        }
    }
    return true;
}

TextureListRecord* trListLoad(const char* path, int32_t* count)
{
    void* file = nullptr;
    const int32_t size = fileLoadAlloc(path, &file, 0);
    const int32_t declared = trListCount(static_cast<const uint8_t*>(file), size_t(size));
    // Room for the records the list declares when they fit in it (the parse
    // refuses the others before writing any), then a copy of the file that
    // their strings point into.
    const size_t records =
        declared > 0 && uint64_t(declared) * TR_LIST_RECORD_SIZE <= uint64_t(size) ? size_t(declared) : 0;
    // Records and file copy share one allocation, so one memRelease of the list frees the names as
    // well.
    auto* block = static_cast<TextureListRecord*>(memAlloc(records * sizeof(TextureListRecord) + size_t(size), 0));
    auto* copy = reinterpret_cast<uint8_t*>(block + records);
    std::memcpy(copy, file, size_t(size));
    memRelease(file);
    char why[160];
    // Parsing the copy rather than the loaded file makes the strings point into the block that is
    // returned.
    if (!trListParse(copy, size_t(size), block, declared, why, sizeof why)) {
        debugFatalExitf(__FILE__, __LINE__, "trListLoad: bad texture list %s: %s", path, why);
    }
    *count = declared;
    return block;
}

bool trListFind(const char* name, const TextureListRecord* list, int32_t count, int32_t* width, int32_t* height,
                uint32_t* flags, const char** sharedName)
{
    int32_t low = 0;
    int32_t high = count - 1;
    // A binary search, which needs the list sorted in the order of trNameCompare; the parse does
    // not check that. The outputs are written just when the name is found.
    while (low <= high) {
        const int32_t mid = low + (high - low) / 2;
        const int order = trNameCompare(name, list[mid].name);
        if (order == 0) {
            *width = list[mid].width;
            *height = list[mid].height;
            *flags = list[mid].flags;
            *sharedName = list[mid].sharedIndex >= 0 ? list[list[mid].sharedIndex].name : nullptr;
            return true;
        }
        if (order < 0) {
            high = mid - 1;
        } else {
            low = mid + 1;
        }
    }
    return false;
}

void trEntryAliasSet(int32_t index, const TextureListRecord* list, int32_t count)
{
    TextureEntry& e = trTextureRegistry[index];
    int32_t width;
    int32_t height;
    uint32_t flags;
    const char* shared = nullptr;
    // An entry that already has a second name keeps it, and one the list does not know, or that
    // draws with its own image, needs none.
    if ((e.flags & TF_ALIAS) || !trListFind(e.name, list, count, &width, &height, &flags, &shared) || !shared) {
        return;
    }
    // Both lengths include the terminator. The result reads as the plain old name to anything that
    // stops at the first terminator, so lookups by name still work.
    const size_t first = std::strlen(e.name) + 1;
    const size_t second = std::strlen(shared) + 1;
    auto* name = static_cast<char*>(memAlloc(first + second, 0));
    std::memcpy(name, e.name, first);
    std::memcpy(name + first, shared, second);
    memRelease(e.name);
    e.name = name;
    e.flags |= TF_ALIAS;
}

void trReductionTableMake(uint32_t table[10][10], int32_t scale)
{
    for (int32_t i = 0; i < TR_LOG_SIZES; i++) {
        for (int32_t j = 0; j < TR_LOG_SIZES; j++) {
            // The scale is a fraction of 0x10000, so 0x8000 turns 256 into 128. The 64-bit product
            // holds even 512 times the largest scale.
            const int64_t tw = (int64_t(1) << i) * scale >> 16;
            const int64_t th = (int64_t(1) << j) * scale >> 16;
            int64_t bestError = -1;
            uint32_t best = 0;
            // Candidates go from the strongest reduction to none, halving both sides n times; the
            // second candidate halves the longer side once more. No candidate is larger than the
            // original.
            for (int32_t n = std::max(i, j); n >= 0; n--) {
                const int32_t wa = std::max(i - n, 0);
                const int32_t ha = std::max(j - n, 0);
                const int32_t candidates[2][2] = {
                    {wa, ha}, {i > j ? std::max(i - n - 1, 0) : wa, i > j ? ha : std::max(j - n - 1, 0)}};
                bool exact = false;
                for (const auto& c : candidates) {
                    const int64_t w = int64_t(1) << c[0];
                    const int64_t h = int64_t(1) << c[1];
                    const int64_t error = (w > tw ? w - tw : tw - w) + (h > th ? h - th : th - h);
                    // On equal errors the later candidate wins. For 64 x 64 at scale 0x6000 the
                    // target is 24 x 24: 16 x 16, 32 x 32 and 32 x 16 all miss by 16 in sum, and
                    // 32 x 16, tried last, is kept.
                    if (bestError < 0 || error <= bestError) {
                        bestError = error;
                        best = uint32_t(w) << 16 | uint32_t(h);
                    }
                    if (error == 0) {
                        exact = true;
                        break;
                    }
                }
                if (exact) {
                    break;
                }
            }
            table[i][j] = best;
        }
    }
}

int32_t trBudgetMeasure(const TextureSizeRecord* sizes, int32_t count, int32_t scale)
{
    trBanksSet();
    for (TextureBank& bank : trBanks) {
        // The banks start empty for each measurement, because the scale search calls this
        // repeatedly.
        bank.used = 0;
    }
    uint32_t table[10][10];
    trReductionTableMake(table, scale);
    int64_t total = 0;
    for (int32_t r = 0; r < count; r++) {
        const TextureEntry& e = trTextureRegistry[sizes[r].index];
        // Sharing entries cost nothing, their texture being counted with the entry they draw with.
        if (e.sharedWith >= 0) {
            continue;
        }
        int32_t w;
        int32_t h;
        trTableSize(table, sizes[r].width, sizes[r].height, &w, &h);
        // Rounded up to a multiple of 16 bytes: 1 x 1 costs 16, and 32 x 16 costs exactly 512.
        const int32_t bytes = (w * h + 15) & ~15;
        // A paletted entry takes one byte per texel and is counted once whatever its number of
        // schemes. It is added to the total even when it does not fit, so the total can exceed the
        // budget.
        if (e.flags & TF_PALETTED) {
            for (TextureBank& bank : trBanks) {
                total += bytes;
                if (bank.used + bytes <= bank.capacity) {
                    bank.used += bytes;
                    break;
                }
            }
            continue;
        }
        for (int32_t s = 0; s < e.schemeCount; s++) {
            bool placed = false;
            for (TextureBank& bank : trBanks) {
                if (bank.used + bytes <= bank.capacity) {
                    bank.used += 2 * bytes;
                    total += 2 * bytes;
                    placed = true;
                    break;
                }
            }
            if (!placed) {
                total += bytes;
            }
        }
    }
    // Held to the range of the result, so that a huge total does not turn negative.
    return int32_t(std::min<int64_t>(total, 0x7FFFFFFF));
}

int32_t trBudgetScaleFind(const TextureSizeRecord* sizes, int32_t count)
{
    trBanksSet();
    int64_t capacity = 0;
    for (const TextureBank& bank : trBanks) {
        capacity += bank.capacity;
    }
    int32_t scale = TR_SCALE_ONE;
    int32_t best = TR_SCALE_ONE;
    bool bestFound = false;
    int64_t bestSlack = 0x7FFFFFFF;
    for (int32_t step = 0; step < TR_SCALE_STEPS_MAX; step++) {
        const int64_t slack = capacity - trBudgetMeasure(sizes, count, scale);
        // When everything fits at full size there is nothing to search for.
        if (scale == TR_SCALE_ONE && slack >= 0) {
            return TR_SCALE_ONE;
        }
        // Among the reduced scales that fit, the one leaving the least memory unused is
        // remembered.
        if (scale < TR_SCALE_ONE && slack >= 0 && slack < bestSlack) {
            best = scale;
            bestSlack = slack;
            bestFound = true;
        }
        // The scale moves in proportion to the memory left over or lacking: with 8 MB and a need
        // of 10 MB the slack is -2/8 of the capacity, so 0x10000 becomes 0xC000.
        int64_t next = scale + slack * 0x10000 / capacity;
        // A need of twice the capacity or more can push the step to 0 or below; halving keeps the
        // search going.
        if (next <= 0) {
            next = scale / 2;
        }
        const int32_t tried = scale;
        scale = int32_t(std::min<int64_t>(next, 0x7FFFFFFF));
        if (slack > 0x10000 || (step > 5 && slack >= 0)) {
            return best;
        }
        // A fit that leaves no more than a sixth of the capacity unused ends the search.
        if (slack >= 0 && slack <= capacity / 6) {
            return best;
        }
        if (scale < 1) {
            // Nothing fits even at the least scale: the least it tried.
            return bestFound ? best : std::max(tried, 1);
        }
    }
    return bestFound ? best : std::max(scale, 1);
}

void trBudgetApply(const TextureSizeRecord* sizes, int32_t count, int32_t scale)
{
    uint32_t table[10][10];
    // The table is built from the chosen scale just as in the measurement, so the sizes applied
    // are the ones that were measured.
    trReductionTableMake(table, scale);
    for (int32_t r = 0; r < count; r++) {
        TextureEntry& e = trTextureRegistry[sizes[r].index];
        int32_t w;
        int32_t h;
        trTableSize(table, sizes[r].width, sizes[r].height, &w, &h);
        // A pending entry just notes its size for the coming load. A loaded one is changed if its
        // size differs, which may mark it pending again; trEntryLoad then reloads it in the same
        // pass, since the groups hold loaded entries too.
        if (e.flags & TF_PENDING) {
            e.loadWidth = int16_t(w);
            e.loadHeight = int16_t(h);
        } else if (e.loadWidth != w || e.loadHeight != h) {
            trEntryResize(sizes[r].index, w, h);
        }
    }
}

void trEntryResize(int32_t index, int32_t width, int32_t height)
{
    TextureEntry& e = trTextureRegistry[index];
    if (e.sharedWith >= 0) {
        return;
    }
    // Resizing in place is kept for the software renderer with palettes, and for shrinking. In the
    // other cases the texture is deleted and marked pending, to be built again from its file;
    // growing needs that, as the dropped texels are gone.
    if (glCapRenderer.type != GLCAP_RENDERER_SOFTWARE || width > e.loadWidth || height > e.loadHeight ||
        trNoPaletteMode()) {
        trEntryGLDelete(index);
        e.flags |= TF_PENDING;
    } else if (e.flags & TF_PALETTED) {
        auto* indices = static_cast<uint8_t*>(memAlloc(size_t(e.loadWidth) * size_t(e.loadHeight), 0));
        glDll.glBindTexture(GL_TEXTURE_2D, GLuint(e.glName));
        // Reads the indices back from the bound texture, at its old size, into a buffer of one
        // byte per texel.
        glDll.glGetTexImage(GL_TEXTURE_2D, 0, GL_COLOR_INDEX, GL_UNSIGNED_BYTE, indices);
        trRGBTextureDelete(e.glName);
        uint8_t* scaled = trImagePalettedRescale(indices, e.loadWidth, e.loadHeight, width, height, true);
        // The palettes do not depend on the size, so the existing block serves the new texture.
        e.glName =
            trPalettedTextureCreate(scaled, static_cast<TexturePaletteBlock*>(e.schemes)->palette(0), width, height);
        memRelease(scaled);
    } else {
        const bool alpha = (e.flags & TF_ALPHA) != 0;
        if (e.schemeCount == 1) {
            const int32_t old = e.glName;
            // The new texture is made from the old one, which can be deleted just after that.
            e.glName = trRGBTextureResize(old, e.loadWidth, e.loadHeight, width, height, alpha);
            trRGBTextureDelete(old);
        } else {
            int32_t* names = static_cast<TextureNameBlock*>(e.schemes)->names();
            for (int32_t s = 0; s < e.schemeCount; s++) {
                if (names[s] != -1) {
                    const int32_t old = names[s];
                    names[s] = trRGBTextureResize(old, e.loadWidth, e.loadHeight, width, height, alpha);
                    trRGBTextureDelete(old);
                }
            }
        }
    }
    // Set last, because the branches above need the old size to read the texture. For a pending
    // entry this is the size it will be reloaded at.
    e.loadWidth = int16_t(width);
    e.loadHeight = int16_t(height);
    // The old texture may have been the current one, and a bind above may have bypassed the record
    // of it.
    trCurrentInvalidate();
}

// Runs a whole pass: drops unreferenced entries, parts sharers whose schemes no longer agree,
// looks up sizes and flags, finds one scale that fits the budget, and loads the groups. An abort
// leaves the entries it did not reach pending.
void trPendingLoad()
{
    trUnreferencedRemove();
    // Room for one record per registry slot, and for at least one when the registry is empty.
    auto* sizes = static_cast<TextureSizeRecord*>(
        memAlloc(sizeof(TextureSizeRecord) * size_t(std::max(1, trHighestIndex + 1)), 0));
    int32_t sizeCount = 0;
    pass = TrPass{};
    int32_t listCount = 0;
    TextureListRecord* list = trListLoad("textures.ll", &listCount);

    for (int32_t i = 0; i <= trHighestIndex; i++) {
        TextureEntry& e = trTextureRegistry[i];
        // Two entries can share a texture just while their scheme pairs are equal. A parted entry
        // becomes pending and takes the other's name as its second, so that it loads the same
        // image in its own colours.
        if ((e.flags & TF_INUSE) && e.sharedWith >= 0 && !trSchemesEqual(i, e.sharedWith)) {
            trTextureRegistry[e.sharedWith].sharerCount--;
            e.sharedWith = -1;
            e.flags |= TF_PENDING;
            trEntryAliasSet(i, list, listCount);
        }
    }
    hrPhaseBegin();
    for (int32_t j = 0; j <= trHighestIndex; j++) {
        TextureEntry& e = trTextureRegistry[j];
        if (!(e.flags & TF_INUSE)) {
            continue;
        }
        if (e.flags & TF_PENDING) {
            int32_t width = 0;
            int32_t height = 0;
            uint32_t flags = 0;
            const char* shared = nullptr;
            // The list supplies size and flags without opening the image file.
            if (trListFind(e.name, list, listCount, &width, &height, &flags, &shared)) {
                e.width = int16_t(width);
                e.height = int16_t(height);
                e.flags |= uint8_t(flags & (TF_ALPHA | TF_TEAM1 | TF_TEAM2));
                e.sharedWith = -1;
                if (shared) {
                    const int32_t other = trFindByName(shared);
                    // Sharing needs the other entry to be registered, to be a different one and to
                    // have equal schemes. Otherwise this entry loads that image for itself through
                    // its second name.
                    if (other < 0 || other == j || !trSchemesEqual(j, other)) {
                        trEntryAliasSet(j, list, listCount);
                    } else {
                        e.sharedWith = other;
                        trTextureRegistry[other].sharerCount++;
                    }
                }
            } else {
                char path[FILE_NAME_CAPACITY];
                trImagePath(e, path, sizeof path);
                // An entry that is not in the list gets its size from the image's own header,
                // under the same limits as a list record.
                if (!fileNameIsSafe(path) || !trLifHeaderRead(path, &width, &height, &flags) || width < 1 ||
                    height < 1 || width > 0x7FFF || height > 0x7FFF) {
                    debugFatalExitf(__FILE__, __LINE__, "Cannot open '%s'.", path);
                }
                e.width = int16_t(width);
                e.height = int16_t(height);
                e.flags |= uint8_t(flags & (TF_ALPHA | TF_TEAM1 | TF_TEAM2));
            }
            // Without alpha the entry is taken as paletted for the measurement, which counts such
            // entries differently. The image's flags settle it at the load.
            if (!(e.flags & TF_ALPHA)) {
                e.flags |= TF_PALETTED;
            }
        }
        // Loaded entries are recorded as well as pending ones, because the budget covers them all
        // and the new scale may resize them.
        sizes[sizeCount++] = {j, e.width, e.height};
        trLoadGroupAdd(j);
        if (j % 32 == 0) {
            // Reported at every 32nd slot in use. With 0 as the highest index the division is
            // avoided and the phase counts as complete.
            hrProgressReport(trHighestIndex > 0 ? float(j) / float(trHighestIndex) : 1.0f);
            if (hrLoadAborted) {
                break;
            }
        }
    }
    // The list can go now, since second names were copied into the entries.
    memRelease(list);
    if (!hrLoadAborted) {
        // Largest area first, with entries of equal area kept in registry order.
        std::stable_sort(sizes, sizes + sizeCount, [](const TextureSizeRecord& a, const TextureSizeRecord& b) {
            return int64_t(a.width) * a.height > int64_t(b.width) * b.height;
        });
        const int32_t scale = trBudgetScaleFind(sizes, sizeCount);
        trBudgetApply(sizes, sizeCount, scale);
        hrPhaseBegin();
        for (int32_t g = 0; g < pass.groupCount; g++) {
            hrProgressReport(float(g) / float(pass.groupCount));
            // Asked before each group, so a group once begun is loaded completely.
            if (hrLoadAborted) {
                break;
            }
            trGroupSortPaletted(&pass.groups[g]);
            trEntryLoad(pass.groups[g]);
        }
    }
    // Reached after an abort too, so the pass and the size records are freed either way.
    trPassRelease();
    memRelease(sizes);
    trCurrentInvalidate();
}
