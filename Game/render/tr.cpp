// Texture registry and raw GL textures.
#include "render/tr.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cctype>
#include <cstring>

#include "core/calllog.h"
#include "core/crc32.h"
#include "core/debug.h"
#include "core/mainoptions.h"
#include "core/mem.h"
#include "render/glcap.h"
#include "render/gldll.h"
#include "render/lif.h"
#include "render/nopal.h"
#include "render/rndstate.h"

// The arrays are static: registering needs no renderer (the statics readers
// of tools and fuzz targets register before any start-up).
static TextureEntry trEntries[TR_REGISTRY_SIZE];
// Runs parallel to the registry: slot i holds the CRC of entry i's upper-cased name, and 0 once
// the entry is removed.
static uint32_t trNameCrcs[TR_REGISTRY_SIZE];
TextureEntry* trTextureRegistry = trEntries;
// Upper bound of the registry scans. Slots below it may be free, so each scan still tests
// TF_INUSE.
int32_t trHighestIndex = -1;
// No slot below this one is free. trRegisterName moves it up past used slots and trEntryRemove
// moves it down.
int32_t trLowestFree = 0;
// The handle trBind bound last; binding it again is skipped. Code that binds a GL texture by
// another way must set this to invalid, or the next trBind would leave the wrong texture bound.
TextureHandle trCurrentHandle = TR_INVALID_HANDLE;
TextureColorInfo trDefaultColors = {0xFFFFFFFF, 0xFFFFFFFF};
float trBaseScalar = 0.0f;
float trStripeScalar = 0.0f;
bool trBilinear = true;

namespace {

// Per program: the name CRCs beside the registry, the colour-table entries
// and the palette state.
struct TrState {
    uint32_t* crcs = trNameCrcs;
    PFNGLCOLORTABLEEXTPROC colorTable = nullptr;
    MrxLitColorTableFn litColorTable = nullptr;
    int32_t litPaletteWord = 0;
    bool sharedPalette = false;
    // Compared by address only, so new colours written into the same palette go unnoticed unless
    // forceUpload is set.
    const ColorRGBA* lastPalette = nullptr;
    // Good for one upload: trPaletteMakeCurrent clears it when it loads a palette.
    bool forceUpload = false;
};
TrState tr;

constexpr int32_t TR_ASPECT_LIMIT = 8;

bool trNoPalette()
{
    return glCapRenderer.noPalette != 0;
}

bool trInHouse()
{
    return glCapMrx.inHouse != 0;
}

bool trIndexValid(int32_t index)
{
    return index >= 0 && index < TR_REGISTRY_SIZE && index <= trHighestIndex &&
           (trTextureRegistry[index].flags & TF_INUSE);
}

// Scheme pairs are stored in the block itself while pending or shared.
bool trPairsInPlace(const TextureEntry& e)
{
    // An entry's schemes pointer has three layouts: a plain array of pairs in these two cases,
    // else a palette block or a name block. Test this before casting the pointer.
    return (e.flags & TF_PENDING) || e.sharedWith >= 0;
}

// An upper-cased copy of a name, cut to the buffer.
void trNameUpper(char* out, size_t size, const char* name)
{
    size_t n = 0;
    for (; name[n] != '\0' && n + 1 < size; n++) {
        out[n] = char(std::toupper(static_cast<unsigned char>(name[n])));
    }
    out[n] = '\0';
}

constexpr size_t TR_NAME_CAPACITY = 512;

// Expects a name already upper-cased and cut by trNameUpper, with the CRC of that form. The CRC
// only spares string compares; strcmp decides, as two names can share a CRC.
int32_t trFindUpper(const char* upper, uint32_t crc)
{
    for (int32_t i = trHighestIndex; i >= 0; i--) {
        const TextureEntry& e = trTextureRegistry[i];
        if ((e.flags & TF_INUSE) && tr.crcs[i] == crc && std::strcmp(e.name, upper) == 0) {
            return i;
        }
    }
    return -1;
}

// A pair of two zeros marks a scheme slot as free for reuse, so trColorSchemeFind never matches
// one in its search.
bool trPairFree(const TextureColorInfo& pair)
{
    return pair.base == 0 && pair.stripe == 0;
}

// Always allocates room for TR_SCHEMES pairs, whatever the count, so trColorSchemeAdd can write
// further pairs without a new block. The zeroed rest reads as free slots.
TextureColorInfo* trPendingBlockNew(const TextureColorInfo* pairs, int32_t count)
{
    auto* block = static_cast<TextureColorInfo*>(memAlloc(sizeof(TextureColorInfo) * TR_SCHEMES, 0));
    std::memset(block, 0, sizeof(TextureColorInfo) * TR_SCHEMES);
    std::copy(pairs, pairs + count, block);
    return block;
}

// Unloads a loaded, unshared entry so that the next pending load rebuilds it
// with its schemes as they are then.
void trEntryUnload(int32_t index)
{
    // The flag is set after the delete. trEntryGLDelete takes a pending entry to have nothing
    // built, so with the order reversed it would read the block in the wrong layout and leave the
    // GL textures behind.
    trEntryGLDelete(index);
    trTextureRegistry[index].flags |= TF_PENDING;
}

// Afterwards the entry's schemes are a plain array of pairs in every case, which lets the callers
// cast and write them directly.
void trEntryLoadedUnload(int32_t index)
{
    if (!trPairsInPlace(trTextureRegistry[index])) {
        trEntryUnload(index);
    }
}

void trFilterApply(bool bilinear)
{
    const GLint filter = bilinear ? GL_LINEAR : GL_NEAREST;
    glDll.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glDll.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
}

// Leaves trCurrentHandle alone, so each caller outside trBind has to invalidate it.
void trBindName(int32_t glName)
{
    glDll.glBindTexture(GL_TEXTURE_2D, GLuint(glName));
}

// A new GL name bound with wrap repeat and the current filters.
int32_t trTextureNew()
{
    GLuint name = 0;
    glDll.glGenTextures(1, &name);
    trCurrentHandle = TR_INVALID_HANDLE;
    trBindName(int32_t(name));
    glDll.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glDll.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    // Also needed for the texture to work at all: GL's default minifying filter expects mipmaps,
    // and only level 0 is uploaded here.
    trFilterApply(trBilinear);
    return int32_t(name);
}

// The size within the aspect limit (only halvings), reported when it changes.
bool trAspectFit(const char* who, int32_t* width, int32_t* height)
{
    // Sizes below 1 are left alone, which also keeps the divisions from dividing by zero. The
    // division drops the remainder, so 71 x 8 still counts as 8 to 1 and passes.
    if (trInHouse() || *width < 1 || *height < 1 ||
        (*width / *height <= TR_ASPECT_LIMIT && *height / *width <= TR_ASPECT_LIMIT)) {
        return false;
    }
    debugWarningPrintf(__FILE__, __LINE__, "%s: aspect overflow in texture of size %d x %d", who, *width, *height);
    // Only the longer side shrinks: 512 x 16 is 32 to 1 and becomes 256 x 16, then 128 x 16, which
    // is 8 to 1 and stops.
    while (*width / *height > TR_ASPECT_LIMIT) {
        *width /= 2;
    }
    while (*height / *width > TR_ASPECT_LIMIT) {
        *height /= 2;
    }
    return true;
}

// The image rescaled to the aspect limit (a new block), or null when it is within it.
template <typename T>
T* trAspectScaled(const char* who, const T* image, int32_t* width, int32_t* height,
                  T* (*rescale)(const T*, int32_t, int32_t, int32_t, int32_t, bool))
{
    // The old size is kept because trAspectFit overwrites width and height, and the rescaler needs
    // both. The caller releases the returned block.
    const int32_t fromWidth = *width;
    const int32_t fromHeight = *height;
    return trAspectFit(who, width, height) ? rescale(image, fromWidth, fromHeight, *width, *height, false) : nullptr;
}

void trColorTableLoad(const ColorRGBA* palette)
{
    if (!tr.colorTable) {
        return;
    }
    if (trInHouse()) {
        tr.colorTable(GL_TEXTURE_2D, GL_RGBA, TR_PALETTE_SIZE, GL_RGBA, GL_UNSIGNED_BYTE, palette);
        return;
    }
    // Other renderers get the palette packed to three bytes a colour, without alpha.
    uint8_t rgb[TR_PALETTE_SIZE * 3];
    for (int32_t i = 0; i < TR_PALETTE_SIZE; i++) {
        rgb[i * 3 + 0] = uint8_t(colorRed(palette[i]));
        rgb[i * 3 + 1] = uint8_t(colorGreen(palette[i]));
        rgb[i * 3 + 2] = uint8_t(colorBlue(palette[i]));
    }
    tr.colorTable(GL_TEXTURE_2D, GL_RGB, TR_PALETTE_SIZE, GL_RGB, GL_UNSIGNED_BYTE, rgb);
}

} // namespace

// ---- registry ---------------------------------------------------------------

void trInit()
{
    CALL_TRACE();
    trBilinear = texLinearFiltering != 0;
    trReset();
    glDll.glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    // Looks up the entry points and sets the palette state for the renderer now in use; without it
    // no palette would be loaded.
    trRendererChanged();
}

void trReset()
{
    trNoPalInit();
    trNoPalFlush();
    // Entries are removed before the table is wiped, since wiping first would lose the pointers to
    // their names and blocks and the GL names to delete.
    for (int32_t i = 0; i <= trHighestIndex; i++) {
        if (trTextureRegistry[i].flags & TF_INUSE) {
            trEntryRemove(i);
        }
    }
    for (int32_t i = 0; i < TR_REGISTRY_SIZE; i++) {
        trTextureRegistry[i] = TextureEntry{};
        // Zero is not enough for these three fields: sharedWith 0 would mean that the entry shares
        // entry 0, so -1 stands for none.
        trTextureRegistry[i].glName = -1;
        trTextureRegistry[i].sharedWith = -1;
        trTextureRegistry[i].currentScheme = -1;
    }
    std::memset(tr.crcs, 0, sizeof(uint32_t) * TR_REGISTRY_SIZE);
    trCurrentHandle = TR_INVALID_HANDLE;
    trHighestIndex = -1;
    trLowestFree = 0;
}

void trClose()
{
    CALL_TRACE();
    trReset();
    trNoPalClose();
    if (tr.sharedPalette) {
        glDll.glDisable(GL_SHARED_TEXTURE_PALETTE_EXT);
        tr.sharedPalette = false;
    }
}

// Loads nothing: a new name only gets a pending entry with its colour pair. A name already known
// gets one more reference, and its owner stays the first one given.
TextureHandle trRegisterName(const char* name, const TextureColorInfo* colors, void* owner)
{
    char upper[TR_NAME_CAPACITY];
    trNameUpper(upper, sizeof upper, name);
    if (!colors) {
        colors = &trDefaultColors;
    }
    const uint32_t crc = crc32Calc(upper, std::strlen(upper));
    const int32_t found = trFindUpper(upper, crc);
    if (found >= 0) {
        trTextureRegistry[found].referenceCount++;
        // A pair that is new to the entry is added, which unloads the entry if it was loaded. When
        // all schemes are taken the handle falls back to scheme 0.
        int32_t scheme = trColorSchemeFind(colors, found);
        if (scheme < 0) {
            scheme = std::max(0, trColorSchemeAdd(colors, found));
        }
        return trHandleMake(found, scheme);
    }
    int32_t index = trLowestFree;
    while (index < TR_REGISTRY_SIZE && (trTextureRegistry[index].flags & TF_INUSE)) {
        index++;
    }
    if (index >= TR_REGISTRY_SIZE) {
        debugWarningPrintf(__FILE__, __LINE__, "trRegisterName: the registry is full; '%s' gets no texture", upper);
        return TR_INVALID_HANDLE;
    }
    TextureEntry& e = trTextureRegistry[index];
    e = TextureEntry{};
    e.owner = owner;
    e.referenceCount = 1;
    tr.crcs[index] = crc;
    e.name = memStrClone(upper);
    e.schemeCount = 1;
    e.currentScheme = -1;
    e.paletteId = TR_PALETTE_ID_NONE;
    e.schemes = trPendingBlockNew(colors, 1);
    // Stored as 8.8 fixed point, so 0.5 becomes 128. The globals are read at this moment; changing
    // them later affects only names registered afterwards.
    e.baseScalar = uint16_t(int32_t(trBaseScalar * 256.0f));
    e.stripeScalar = uint16_t(int32_t(trStripeScalar * 256.0f));
    e.glName = -1;
    e.sharedWith = -1;
    e.flags = TF_INUSE | TF_PENDING;
    trHighestIndex = std::max(trHighestIndex, index);
    if (index == trLowestFree) {
        while (trLowestFree < TR_REGISTRY_SIZE && (trTextureRegistry[trLowestFree].flags & TF_INUSE)) {
            trLowestFree++;
        }
    }
    return trHandleMake(index, 0);
}

// Returns a registry index, not a handle, or -1, and adds no reference.
int32_t trFindByName(const char* name)
{
    char upper[TR_NAME_CAPACITY];
    trNameUpper(upper, sizeof upper, name);
    return trFindUpper(upper, crc32Calc(upper, std::strlen(upper)));
}

// Only counts down. An entry that reaches 0 stays in the registry, with its texture, until
// trUnreferencedRemove takes it out.
int32_t trTextureRelease(TextureHandle handle)
{
    const int32_t index = trHandleIndex(handle);
    if (handle == TR_INVALID_HANDLE || !trIndexValid(index)) {
        return 0;
    }
    TextureEntry& e = trTextureRegistry[index];
    e.referenceCount--;
    const int32_t scheme = trHandleScheme(handle);
    // Only a pending entry has its pair cleared here, as a loaded entry's block can have another
    // layout.
    if ((e.flags & TF_PENDING) && scheme < e.schemeCount) {
        static_cast<TextureColorInfo*>(e.schemes)[scheme] = {0, 0};
    }
    return e.referenceCount;
}

void trUnreferencedRemove()
{
    for (int32_t i = 0; i <= trHighestIndex; i++) {
        if ((trTextureRegistry[i].flags & TF_INUSE) && trTextureRegistry[i].referenceCount < 1) {
            trEntryRemove(i);
        }
    }
}

// Removes the entry whatever its reference count and returns the count it had, or 0 for an invalid
// index.
int32_t trEntryRemove(int32_t index)
{
    if (!trIndexValid(index)) {
        return 0;
    }
    TextureEntry& e = trTextureRegistry[index];
    const int32_t references = e.referenceCount;
    // Runs while the flags and the block still describe what was built. It leaves a fresh pending
    // block behind, which is released below with the name.
    if (!(e.flags & TF_PENDING)) {
        trEntryGLDelete(index);
    }
    if (e.sharedWith >= 0) {
        trTextureRegistry[e.sharedWith].sharerCount--;
    }
    // The sharers have no GL texture of their own. They go back to pending, to be built by
    // themselves at the next load.
    if (e.sharerCount > 0) {
        trSharedUnlink(index, false);
    }
    memRelease(e.name);
    memRelease(e.schemes);
    e = TextureEntry{};
    e.glName = -1;
    e.sharedWith = -1;
    e.currentScheme = -1;
    tr.crcs[index] = 0;
    trLowestFree = std::min(trLowestFree, index);
    if (index == trHighestIndex) {
        // Stops at 0, so an emptied registry keeps a highest index of 0 rather than -1; the
        // TF_INUSE tests cover that slot.
        while (trHighestIndex > 0 && !(trTextureRegistry[trHighestIndex].flags & TF_INUSE)) {
            trHighestIndex--;
        }
    }
    return references;
}

TextureColorInfo* trEntryPairs(const TextureEntry* e)
{
    if (trPairsInPlace(*e)) {
        return static_cast<TextureColorInfo*>(e->schemes);
    }
    if (e->flags & TF_PALETTED) {
        return static_cast<TexturePaletteBlock*>(e->schemes)->pairs();
    }
    return static_cast<TextureNameBlock*>(e->schemes)->pairs();
}

TextureColorInfo* trColorInfoGet(int32_t index)
{
    return trEntryPairs(&trTextureRegistry[index]);
}

int32_t trColorSchemeFind(const TextureColorInfo* pair, int32_t index)
{
    // The default pair is recognised by its address and means scheme 0, whatever colours that
    // scheme holds.
    if (pair == &trDefaultColors) {
        return 0;
    }
    const TextureEntry& e = trTextureRegistry[index];
    const TextureColorInfo* pairs = trEntryPairs(&e);
    for (int32_t s = 0; s < e.schemeCount; s++) {
        if (!trPairFree(pairs[s]) && pairs[s].base == pair->base && pairs[s].stripe == pair->stripe) {
            return s;
        }
    }
    return -1;
}

int32_t trColorSchemeAdd(const TextureColorInfo* pair, int32_t index)
{
    // A loaded entry is rebuilt by the next pending load with the new scheme.
    trEntryLoadedUnload(index);
    TextureEntry& e = trTextureRegistry[index];
    // Fetched after the unload, which replaces the block. A freed slot is filled before the list
    // grows, and no pair is moved, so the scheme numbers in existing handles stay right.
    TextureColorInfo* pairs = static_cast<TextureColorInfo*>(e.schemes);
    for (int32_t s = 0; s < e.schemeCount; s++) {
        if (trPairFree(pairs[s])) {
            pairs[s] = *pair;
            return s;
        }
    }
    if (e.schemeCount >= TR_SCHEMES) {
        debugWarningPrintf(__FILE__, __LINE__, "trColorSchemeAdd: '%s' has %d colour schemes already", e.name,
                           TR_SCHEMES);
        return -1;
    }
    pairs[e.schemeCount] = *pair;
    return e.schemeCount++;
}

bool trSchemesEqual(int32_t a, int32_t b)
{
    const TextureEntry& ea = trTextureRegistry[a];
    const TextureEntry& eb = trTextureRegistry[b];
    // The counts are compared first so that memcmp stays inside both blocks. The order of the
    // pairs matters.
    return ea.schemeCount == eb.schemeCount &&
           std::memcmp(trEntryPairs(&ea), trEntryPairs(&eb), sizeof(TextureColorInfo) * size_t(ea.schemeCount)) == 0;
}

TextureHandle trColorSchemeReplace(int32_t index, const TextureColorInfo* pair)
{
    if (!trIndexValid(index)) {
        return TR_INVALID_HANDLE;
    }
    int32_t scheme = trColorSchemeFind(pair, index);
    if (scheme < 0) {
        scheme = std::max(0, trColorSchemeAdd(pair, index));
    }
    // Adds a reference for the returned handle; the one behind any earlier handle is not released
    // here.
    trTextureRegistry[index].referenceCount++;
    return trHandleMake(index, scheme);
}

void trColorSchemeSet(TextureHandle handle)
{
    const int32_t index = trHandleIndex(handle);
    // An entry without references is refused, so the count cannot fall below zero here.
    if (handle == TR_INVALID_HANDLE || !trIndexValid(index) || trTextureRegistry[index].referenceCount == 0) {
        return;
    }
    // Unlike trTextureRelease this unloads a loaded entry first, so its scheme can be freed as
    // well.
    trEntryLoadedUnload(index);
    TextureEntry& e = trTextureRegistry[index];
    if (trHandleScheme(handle) < e.schemeCount) {
        static_cast<TextureColorInfo*>(e.schemes)[trHandleScheme(handle)] = {0, 0};
    }
    e.referenceCount--;
}

void trColorSchemeRecolor(TextureHandle handle, const TextureColorInfo* pair)
{
    const int32_t index = trHandleIndex(handle);
    const int32_t scheme = trHandleScheme(handle);
    if (handle == TR_INVALID_HANDLE || !trIndexValid(index) || scheme >= trTextureRegistry[index].schemeCount) {
        return;
    }
    const TextureColorInfo& now = trColorInfoGet(index)[scheme];
    // An unchanged colour returns early, which spares the entry an unload and a rebuild.
    if (now.base == pair->base && now.stripe == pair->stripe) {
        return;
    }
    // The reference taken above may point into a released block after this, so the pairs are
    // fetched again from the entry.
    trEntryLoadedUnload(index);
    static_cast<TextureColorInfo*>(trTextureRegistry[index].schemes)[scheme] = *pair;
}

// Follows one sharing link, to the entry that holds the GL data. The handle is not checked, so the
// caller must pass a valid one.
TextureEntry* trEntryGet(TextureHandle handle)
{
    TextureEntry* e = &trTextureRegistry[trHandleIndex(handle)];
    return e->sharedWith >= 0 ? &trTextureRegistry[e->sharedWith] : e;
}

void trBind(TextureHandle handle)
{
    if (handle == TR_INVALID_HANDLE) {
        rndSetTexturing(0);
        return;
    }
    if (handle == trCurrentHandle) {
        return;
    }
    trCurrentHandle = handle;
    TextureEntry* e = trEntryGet(handle);
    const int32_t scheme = trHandleScheme(handle);
    if ((e->flags & TF_PENDING) || scheme >= e->schemeCount) {
        // Not built (yet): no texture rather than a name read from the pairs.
        trBindName(0);
        return;
    }
    // A paletted entry has one texture for all its schemes, and the scheme picks the palette.
    // Without palette support, glName is passed to the no-palette module instead of to GL.
    if (e->flags & TF_PALETTED) {
        ColorRGBA* palette = static_cast<TexturePaletteBlock*>(e->schemes)->palette(scheme);
        if (trNoPalette()) {
            if (e->flags & TF_POOLSTALE) {
                trNoPalRebuild(palette, e->glName);
            } else {
                trNoPalBind(palette, e->glName);
            }
        } else {
            // The texture is bound before its palette is loaded, because without a shared palette
            // the colour table goes to the texture bound at that time.
            trBindName(e->glName);
            trPaletteMakeCurrent(palette);
        }
        e->currentScheme = int8_t(scheme);
        glDll.glDisable(GL_ALPHA_TEST);
        return;
    }
    if (e->flags & TF_ALPHA) {
        glDll.glEnable(GL_ALPHA_TEST);
        glDll.glAlphaFunc(GL_GREATER, 0.0f);
    } else {
        glDll.glDisable(GL_ALPHA_TEST);
    }
    // With several schemes each has its own GL texture, listed in the name block; with one, glName
    // holds it. A name of -1 was not built and binds texture 0.
    const int32_t name = e->schemeCount > 1 ? static_cast<TextureNameBlock*>(e->schemes)->names()[scheme] : e->glName;
    trBindName(name == -1 ? 0 : name);
}

void trCurrentInvalidate()
{
    trCurrentHandle = TR_INVALID_HANDLE;
}

void trFilterSet(bool bilinear)
{
    if (trInHouse()) {
        glCapMrx.mrxFeature(0x8000);
    }
    for (int32_t i = 0; i <= trHighestIndex; i++) {
        const TextureEntry& e = trTextureRegistry[i];
        // Pending entries get the filter when trTextureNew builds them, and sharers have no
        // texture of their own.
        if (!(e.flags & TF_INUSE) || (e.flags & TF_PENDING) || e.sharedWith >= 0) {
            continue;
        }
        if ((e.flags & TF_PALETTED) && trNoPalette()) {
            trNoPalFilterSet(bilinear, e.glName);
        } else if ((e.flags & TF_PALETTED) || e.schemeCount == 1) {
            trBindName(e.glName);
            trFilterApply(bilinear);
        } else {
            const int32_t* names = static_cast<TextureNameBlock*>(e.schemes)->names();
            for (int32_t s = 0; s < e.schemeCount; s++) {
                if (names[s] != -1) {
                    trBindName(names[s]);
                    trFilterApply(bilinear);
                }
            }
        }
    }
    if (trInHouse()) {
        glCapMrx.mrxFeature(0x8001);
    }
    trBilinear = bilinear;
    trCurrentHandle = TR_INVALID_HANDLE;
}

// Drops all GL data but keeps entries, names, references and colour pairs, so that a later pending
// load can build everything again under the same handles.
void trAllGLFree(bool markPool)
{
    for (int32_t i = 0; i <= trHighestIndex; i++) {
        TextureEntry& e = trTextureRegistry[i];
        if (!(e.flags & TF_INUSE)) {
            continue;
        }
        if (e.sharerCount > 0) {
            trSharedUnlink(i, true);
        }
        if (!(e.flags & TF_PENDING)) {
            trEntryGLDelete(i);
            e.flags |= TF_PENDING;
            if (!markPool) {
                e.flags &= uint8_t(~TF_POOLSTALE);
            }
            // Reached by a sharer that lies before its owner in the table. The link is cut only
            // after trEntryGLDelete, which needs it to see that the block holds plain pairs.
            if (e.sharedWith >= 0) {
                trTextureRegistry[e.sharedWith].sharerCount--;
                e.sharedWith = -1;
            }
        }
    }
    if (markPool) {
        trNoPalFreeAll();
    } else {
        trNoPalFreeAllQuiet();
    }
}

void trEntryGLDelete(int32_t index)
{
    TextureEntry& e = trTextureRegistry[index];
    // The pairs are copied before anything is released, as they lie inside the old block. The
    // function does not set TF_PENDING; the caller sets it or clears the entry.
    TextureColorInfo* fresh = trPendingBlockNew(trEntryPairs(&e), e.schemeCount);
    if (trPairsInPlace(e)) {
        // Nothing built of its own.
        memRelease(e.schemes);
        e.schemes = fresh;
        return;
    }
    if (e.flags & TF_PALETTED) {
        if (trNoPalette()) {
            trNoPalRecordFree(e.glName);
        } else {
            trRGBTextureDelete(e.glName);
        }
        auto* block = static_cast<TexturePaletteBlock*>(e.schemes);
        // Several entries can hold the same palette block, and the last one to let go releases it.
        if (--block->shareCount <= 0) {
            memRelease(block);
        }
    } else {
        if (e.schemeCount == 1) {
            trRGBTextureDelete(e.glName);
        } else {
            int32_t* names = static_cast<TextureNameBlock*>(e.schemes)->names();
            for (int32_t s = 0; s < e.schemeCount; s++) {
                if (names[s] != -1) {
                    trRGBTextureDelete(names[s]);
                    names[s] = -1;
                }
            }
        }
        memRelease(e.schemes);
    }
    e.glName = -1;
    e.schemes = fresh;
    // Without this, a trBind of the same handle after a rebuild would be skipped as already bound.
    if (trCurrentHandle != TR_INVALID_HANDLE && trHandleIndex(trCurrentHandle) == index) {
        trCurrentHandle = TR_INVALID_HANDLE;
    }
}

void trSharedUnlink(int32_t index, bool unload)
{
    // Ends as soon as the last sharer is unlinked, without scanning the rest of the registry.
    for (int32_t i = 0; i <= trHighestIndex && trTextureRegistry[index].sharerCount > 0; i++) {
        TextureEntry& e = trTextureRegistry[i];
        if (i == index || !(e.flags & TF_INUSE) || e.sharedWith != index) {
            continue;
        }
        if (unload && !(e.flags & TF_PENDING)) {
            // It owns no GL data: only its pairs go back into a pending block.
            trEntryGLDelete(i);
        }
        e.flags |= TF_PENDING;
        e.sharedWith = -1;
        trTextureRegistry[index].sharerCount--;
    }
}

// ---- raw GL textures ----------------------------------------------------------

int32_t trRGBTextureCreate(const ColorRGBA* pixels, int32_t width, int32_t height, bool alpha)
{
    // The new texture is left bound, and the caller must delete the returned name. GL copies the
    // texels during the upload, so the scaled image can be released straight after it.
    const int32_t name = trTextureNew();
    ColorRGBA* scaled = trAspectScaled("trRGBTextureCreate", pixels, &width, &height, trImageRescale);
    glDll.glTexImage2D(GL_TEXTURE_2D, 0, alpha ? GL_RGBA : GL_RGB, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                       scaled ? scaled : pixels);
    if (scaled) {
        memRelease(scaled);
    }
    return name;
}

int32_t trPalettedTextureCreate(const uint8_t* indices, const ColorRGBA* palette, int32_t width, int32_t height)
{
    const int32_t name = trTextureNew();
    uint8_t* scaled = trAspectScaled("trPalettedTextureCreate", indices, &width, &height, trImagePalettedRescale);
    if (scaled) {
        indices = scaled;
    }
    if (trNoPalette()) {
        trPalettedSoftUpload(palette, indices, width, height);
    } else {
        // Forces the palette onto the new texture even when the same pointer was loaded last.
        tr.forceUpload = true;
        trPaletteMakeCurrent(palette);
        glDll.glTexImage2D(GL_TEXTURE_2D, 0, GL_COLOR_INDEX8_EXT, width, height, 0, GL_COLOR_INDEX, GL_UNSIGNED_BYTE,
                           indices);
    }
    if (scaled) {
        memRelease(scaled);
    }
    return name;
}

// Replaces the whole image under an existing name. The size goes to GL as given, without the
// aspect limit, and alpha is not kept.
void trRGBTextureUpdate(int32_t glName, const ColorRGBA* pixels, int32_t width, int32_t height)
{
    trCurrentHandle = TR_INVALID_HANDLE;
    trBindName(glName);
    glDll.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
}

void trRGBTextureDelete(int32_t glName)
{
    const GLuint name = GLuint(glName);
    glDll.glDeleteTextures(1, &name);
}

void trRGBTextureBind(int32_t glName)
{
    trCurrentHandle = TR_INVALID_HANDLE;
    trBindName(glName);
}

void trPalettedTextureBind(int32_t glName, const ColorRGBA* palette)
{
    trCurrentHandle = TR_INVALID_HANDLE;
    // The caller may have changed the colours behind the same pointer, which the comparison by
    // address would miss.
    tr.forceUpload = true;
    trBindName(glName);
    trPaletteMakeCurrent(palette);
}

// Expands the indices through the palette and uploads to the texture bound at that time, so the
// caller binds it first. The palette needs an entry for every index used.
void trPalettedSoftUpload(const ColorRGBA* palette, const uint8_t* indices, int32_t width, int32_t height)
{
    const size_t count = size_t(width) * size_t(height);
    auto* texels = static_cast<ColorRGBA*>(memAlloc(count * sizeof(ColorRGBA), 0));
    for (size_t i = 0; i < count; i++) {
        texels[i] = palette[indices[i]];
    }
    glDll.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
    memRelease(texels);
}

void trPaletteMakeCurrent(const ColorRGBA* palette)
{
    if (trNoPalette()) {
        return;
    }
    // The upload can be skipped only with a shared palette. Otherwise each texture keeps its own,
    // and the last one loaded may have gone to a different texture.
    if (tr.sharedPalette && !tr.forceUpload && palette == tr.lastPalette) {
        return;
    }
    tr.forceUpload = false;
    tr.lastPalette = palette;
    trColorTableLoad(palette);
}

void trRendererChanged()
{
    // Entry points from wglGetProcAddress belong to a GL context, so they are dropped and looked
    // up again, with the new context current.
    tr.colorTable = nullptr;
    tr.litColorTable = nullptr;
    tr.litPaletteWord = 0;
    if (!trNoPalette() && glDll.wglGetProcAddress) {
        tr.colorTable = reinterpret_cast<PFNGLCOLORTABLEEXTPROC>(glDll.wglGetProcAddress("glColorTableEXT"));
        if (glCapRenderer.type == GLCAP_RENDERER_SOFTWARE && trInHouse()) {
            tr.litColorTable = reinterpret_cast<MrxLitColorTableFn>(glDll.wglGetProcAddress("glLitColorTableEXT"));
            tr.litPaletteWord = trLitPaletteQuery();
        }
    }
    if (trInHouse()) {
        if (enableStipple) {
            glDll.glEnable(GL_POLYGON_STIPPLE);
        } else {
            glDll.glDisable(GL_POLYGON_STIPPLE);
        }
    }
    tr.sharedPalette = false;
    // Forgets the last palette, as the new renderer has not received it; a match by address would
    // otherwise skip its upload.
    tr.lastPalette = nullptr;
    if (glCapSupported(GL_SHARED_TEXTURE_PALETTE_EXT)) {
        tr.sharedPalette = true;
        glDll.glEnable(GL_SHARED_TEXTURE_PALETTE_EXT);
    }
}

// Returns 0 when the entry point is absent. It must therefore run after the lookup in
// trRendererChanged.
int32_t trLitPaletteQuery()
{
    int32_t word = 0;
    if (tr.litColorTable) {
        tr.litColorTable(0, 0, 0, 0, 0, &word);
    }
    return word;
}
