// Texture loading: the pending load turns every registered, not yet built
// texture into GL textures in one pass (at game start and at a mission
// change).  It reads the texture list "textures.ll" for sizes, flags and
// sharing, lets entries draw with another entry's textures, fits all of them
// into the texture memory budget by one common scale, and loads the images
// owner by owner, one texture or palette per colour scheme.
//
// "textures.ll", little-endian:
//   header (28 bytes): 0 three words not read; 12 s32 record count N;
//     16 s32 offset of the second string area inside the string area;
//     20 s32 nonzero when records may carry a second string;
//     24 s32 bytes after the header (not read: the file's size counts).
//   N records of 32 bytes, sorted by name (letters compared in lower case):
//     0 u32 name offset in the string area; 4 s32 width; 8 s32 height;
//     12 u32 flags (the image flags); 16 not read; 20 s32 nonzero with a
//     second string; 24 u32 its offset in the second string area;
//     28 s32 index of the record whose texture this one draws with, -1 none.
//   the string area (right after the records): NUL-terminated names.
// Every offset, string and index is checked against the file before use.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr size_t TR_LIST_HEADER_SIZE = 28;
constexpr size_t TR_LIST_RECORD_SIZE = 32;

// One record of the list, native.
struct TextureListRecord {
    const char* name;
    int32_t width;
    int32_t height;
    uint32_t flags;
    const char* second;  // null without one
    int32_t sharedIndex; // -1 none
};

// The texture memory budget (bytes): the program's one bank.
constexpr int32_t TR_BUDGET_BYTES = 10485760;
extern int32_t trBudgetBytes;
// Scales are 16.16 fixed point.
constexpr int32_t TR_SCALE_ONE = 0x10000;

// Per pass: the size at which each texture of the size list is budgeted.
struct TextureSizeRecord {
    int32_t index;
    int32_t width;
    int32_t height;
};

// Builds every pending texture.
void trPendingLoad();

// Reads a texture list (records and their strings in one heap block,
// released with memRelease); a damaged file ends the program naming it.
TextureListRecord* trListLoad(const char* path, int32_t* count);
// Checks list bytes and parses them into records[count] whose strings point
// into bytes; false with the fault in why.
bool trListParse(const uint8_t* bytes, size_t size, TextureListRecord* records, int32_t count, char* why,
                 size_t whySize);
// The record count a list's bytes declare (-1 when there is no header).
int32_t trListCount(const uint8_t* bytes, size_t size);
// Finds a name (any case); the name of the record it draws with, or null.
bool trListFind(const char* name, const TextureListRecord* list, int32_t count, int32_t* width, int32_t* height,
                uint32_t* flags, const char** sharedName);
// Gives the entry the name of the image it would draw with, to load itself.
void trEntryAliasSet(int32_t index, const TextureListRecord* list, int32_t count);

// Fitting: packed sizes (width << 16 | height) by the base-2 logarithms of a
// width and a height (1 to 512 texels) at a scale.
void trReductionTableMake(uint32_t table[10][10], int32_t scale);
// The budget bytes of the size list at a scale.
int32_t trBudgetMeasure(const TextureSizeRecord* sizes, int32_t count, int32_t scale);
// The largest scale (at most 1.0) whose textures fit the budget.
int32_t trBudgetScaleFind(const TextureSizeRecord* sizes, int32_t count);
// Sets every entry's load size for the scale.
void trBudgetApply(const TextureSizeRecord* sizes, int32_t count, int32_t scale);
// Gives a loaded entry a new load size (in place where the renderer allows,
// else by loading it again).
void trEntryResize(int32_t index, int32_t width, int32_t height);
