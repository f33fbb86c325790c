// Texture registry: the one place where the game's named textures live.  A
// module registers an image name with a team colour pair and an owner and
// gets a handle; the images are read and their GL textures built later, all
// together, by the pending load (render/trload.h).  Handles are counted
// references; entries whose count reaches 0 are removed before the next load.
// One name registered with several pairs is one entry with several colour
// schemes (at most eight): an RGB image gets a GL texture per scheme, a
// paletted one a palette per scheme.
//
// Besides the registry: the raw GL textures of pictures that are not
// registered (create, update, bind and delete from RGBA texels or from
// palette indices with a palette) and the current texture palette.
//
// TextureHandle: registry index in bits 0-15, scheme in bits 16-31;
// TR_INVALID_HANDLE binds no texture.  Main thread only.
#pragma once
#include <cstdint>

#include "render/color.h"

using TextureHandle = uint32_t;
constexpr TextureHandle TR_INVALID_HANDLE = 0xFFFFFFFF;
constexpr int32_t TR_REGISTRY_SIZE = 6000;
constexpr int32_t TR_SCHEMES = 8;
constexpr int32_t TR_PALETTE_SIZE = 256;
constexpr uint32_t TR_PALETTE_ID_NONE = 0xFFFFFFFF;

inline int32_t trHandleIndex(TextureHandle handle)
{
    return int32_t(handle & 0xFFFF);
}
inline int32_t trHandleScheme(TextureHandle handle)
{
    return int32_t(handle >> 16);
}
inline TextureHandle trHandleMake(int32_t index, int32_t scheme)
{
    return uint32_t(index) | uint32_t(scheme) << 16;
}

// A team colour pair.  Both words 0 marks a free scheme slot.
struct TextureColorInfo {
    ColorRGBA base;
    ColorRGBA stripe;
};

// Flags of an entry.
enum : uint8_t {
    TF_PENDING = 0x01, // GL data not built
    TF_PALETTED = 0x02,
    TF_INUSE = 0x04,
    TF_ALPHA = 0x08,
    TF_TEAM1 = 0x10,     // the image has a base-colour mask
    TF_TEAM2 = 0x20,     // ... a stripe-colour mask
    TF_POOLSTALE = 0x40, // its no-palette pool texture must be rebuilt
    TF_ALIAS = 0x80,     // the name is followed by the name of the image to load
};

// The scheme/texture block of an entry has three forms:
//  - pending or shared: TR_SCHEMES pairs;
//  - loaded paletted: a TexturePaletteBlock: schemeCount palettes, then the pairs;
//  - loaded RGB: a TextureNameBlock: schemeCount GL names (-1 for a free
//    pair), then the pairs; with one scheme the name is in glName instead.
struct TexturePaletteBlock {
    int32_t shareCount; // the entry that built it and every entry drawing with it
    int32_t schemeCount;
    ColorRGBA* palette(int32_t scheme) { return reinterpret_cast<ColorRGBA*>(this + 1) + scheme * TR_PALETTE_SIZE; }
    TextureColorInfo* pairs() { return reinterpret_cast<TextureColorInfo*>(palette(schemeCount)); }
};
struct TextureNameBlock {
    int32_t schemeCount;
    int32_t reserved;
    int32_t* names() { return reinterpret_cast<int32_t*>(this + 1); }
    TextureColorInfo* pairs() { return reinterpret_cast<TextureColorInfo*>(names() + schemeCount); }
};

struct TextureEntry {
    int16_t width, height;         // of the image in its file
    int16_t loadWidth, loadHeight; // at which its GL texture is built
    int32_t referenceCount;
    uint8_t flags;
    int8_t schemeCount;                // scheme slots in use, free ones included
    int8_t currentScheme;              // last bound; -1 none
    int8_t sharerCount;                // entries drawing with this one
    uint32_t paletteId;                // of the loaded paletted image
    void* schemes;                     // the scheme/texture block
    void* owner;                       // entries load in groups by owner
    char* name;                        // upper-cased heap copy
    int32_t glName;                    // -1 none; in no-palette mode a paletted entry's pool record
    uint16_t baseScalar, stripeScalar; // 8.8 colourising scalars current at registration
    int32_t sharedWith;                // the entry whose textures this one draws with; -1 none
};

// Per program: the registry (static arrays, so that names can be registered
// before start-up; trInit and trClose empty it) and its search bounds;
// trCurrentHandle is the handle last bound.
extern TextureEntry* trTextureRegistry;
extern int32_t trHighestIndex;
extern int32_t trLowestFree;
extern TextureHandle trCurrentHandle;
// Per program: the pair of a registration without colours (both words all ones).
extern TextureColorInfo trDefaultColors;
// Per program: the colour scalars of the level-of-detail file being read
// (0 when none is); registrations keep them for team colourising.
extern float trBaseScalar;
extern float trStripeScalar;
// Per program: bilinear filtering of new and refiltered textures.
extern bool trBilinear;

void trInit();
// Removes every entry and clears the registry.
void trReset();
void trClose();

// Registers a name (its letters upper-cased; the caller's text is not
// changed) for a pair (null: the default pair) and an owner.  A name already
// registered gets one reference more and the scheme of the pair.  A full
// registry warns and returns TR_INVALID_HANDLE; a ninth pair warns and gets
// scheme 0.
TextureHandle trRegisterName(const char* name, const TextureColorInfo* colors, void* owner);
// The index of the entry of that name (any case); -1 none.
int32_t trFindByName(const char* name);
// Drops one reference; a pending entry also frees the handle's scheme.  The
// references left.
int32_t trTextureRelease(TextureHandle handle);
// Removes every entry without references.
void trUnreferencedRemove();
// Removes an entry; the references it had.
int32_t trEntryRemove(int32_t index);
// The pairs of an entry's schemeCount schemes.
TextureColorInfo* trColorInfoGet(int32_t index);
// The scheme of a pair (0 for trDefaultColors itself); -1 none.
int32_t trColorSchemeFind(const TextureColorInfo* pair, int32_t index);
// Puts a pair into the first free scheme slot or a new one; -1 when all
// eight are taken.
int32_t trColorSchemeAdd(const TextureColorInfo* pair, int32_t index);
// Same scheme count and the same pairs in order.
bool trSchemesEqual(int32_t a, int32_t b);
// Another reference to the entry, for that pair.
TextureHandle trColorSchemeReplace(int32_t index, const TextureColorInfo* pair);
// Releases the handle's reference and frees its scheme.
void trColorSchemeSet(TextureHandle handle);
// Changes the pair of the handle's scheme.
void trColorSchemeRecolor(TextureHandle handle, const TextureColorInfo* pair);
// The entry that holds the handle's GL data (the one it draws with, if any).
TextureEntry* trEntryGet(TextureHandle handle);
// Binds the handle's texture (TR_INVALID_HANDLE: texturing off).
void trBind(TextureHandle handle);
// Forgets which texture is bound, so that the next bind binds.
void trCurrentInvalidate();
// Refilters every loaded texture, bilinear or nearest.
void trFilterSet(bool bilinear);
// Deletes every entry's GL data (all entries pending again); markPool marks
// the pool's entries for rebuilding.
void trAllGLFree(bool markPool);
// Deletes an entry's GL data and puts its pairs back into a pending block
// (the caller sets TF_PENDING).
void trEntryGLDelete(int32_t index);
// Makes every entry drawing with index an ordinary pending entry (unload:
// deleting what they built).
void trSharedUnlink(int32_t index, bool unload);
// The scheme pairs of an entry in any form of its block.
TextureColorInfo* trEntryPairs(const TextureEntry* entry);

// Raw GL textures; images are rows from the top, RGBA texels or palette
// indices.  Creating returns the GL name; over the renderer's aspect limit
// (8) the image is halved to it first, with a warning.
int32_t trRGBTextureCreate(const ColorRGBA* pixels, int32_t width, int32_t height, bool alpha);
int32_t trPalettedTextureCreate(const uint8_t* indices, const ColorRGBA* palette, int32_t width, int32_t height);
void trRGBTextureUpdate(int32_t glName, const ColorRGBA* pixels, int32_t width, int32_t height);
void trRGBTextureDelete(int32_t glName);
void trRGBTextureBind(int32_t glName);
void trPalettedTextureBind(int32_t glName, const ColorRGBA* palette);
// Uploads indices expanded through the palette into the bound texture.
void trPalettedSoftUpload(const ColorRGBA* palette, const uint8_t* indices, int32_t width, int32_t height);
// Makes a palette the current texture palette (nothing in no-palette mode).
void trPaletteMakeCurrent(const ColorRGBA* palette);
// After a renderer change: the colour-table entries, stippling on the
// in-house library, the shared texture palette.
void trRendererChanged();
// The in-house software renderer's lit-palette word (0 elsewhere).
int32_t trLitPaletteQuery();
