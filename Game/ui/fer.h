// Front-end images: every bitmap of the front end is a ".lif" image kept in a
// cache, loaded on its first look-up and kept until shutdown; its texture is
// made on its first textured draw and dropped when the renderer changes.
//
// 185 standard images ("FeMan\Textures\<stem>.lif") are found by index, any
// other image by its file name.  Standard images are turned upside down once
// after loading (rows bottom first, as pixel copies draw them), and their
// quarter-turn variants (corner and edge pieces of the bitmap borders) are
// made from them on request and cached beside them.  ferDraw draws an image
// one pixel per screen pixel with its bottom-left corner at a point.  Main
// thread only; look-ups and draws happen inside the render task.
#pragma once
#include <cstdint>

#include "core/list.h"

struct LifHeader;
struct Region;

constexpr int FER_STD_IMAGE_COUNT = 185;
// Buckets: one per standard image, then 128 for named images by hash.
constexpr int FER_BUCKET_COUNT = FER_STD_IMAGE_COUNT + 128;
// Longest name of an image looked up by name, with its terminator.
constexpr int FER_NAME_SIZE = 64;
// Largest texture side; wider or taller pictures are drawn as pixel copies.
constexpr int32_t FER_TEXTURE_MAX = 256;
// Rotated variants are made of square images of at most this many pixels.
constexpr int32_t FER_ROTATE_PIXELS_MAX = 1024;
// ferImageByName's load flag that turns the rows upside down after loading.
constexpr int32_t FER_LOAD_FLIP = 9;

// One cached image (a game-heap block).
struct FerImageEntry {
    ListNode node;            // in its bucket
    int32_t index;            // the bucket: the standard index, or 185 + hash
    char name[FER_NAME_SIZE]; // named images; empty for standard images
    LifHeader* image;
    int32_t variant;          // rotation variant; 0 for an image as loaded
    uint32_t texture;         // GL texture name, 0 until the first textured draw
    int32_t useCount;         // look-ups that returned this entry
};

// Per program: whether 16-bit texels are uploaded; set while some decorations
// draw to force pixel copies.
extern int32_t ferTexFormat16;
extern int32_t ferForcePixels;

// Empties the cache and reads the renderer's 16-bit texture support.
void ferInit();
// Deletes every texture and frees every image and entry.
void ferExit();
// Deletes every texture (images stay) and reads the 16-bit support again:
// after a renderer or display-mode change.
void ferTexturesDiscard();

// The standard image of that index in a rotation variant, loading it first
// (as baseVariant) when it is not cached; null when the load gives no image.
LifHeader* ferStdImage(int32_t index, int32_t variant, int32_t baseVariant);
// The image of that file name (at most 63 characters are compared); with
// loadFlags FER_LOAD_FLIP its rows are turned upside down after loading.
LifHeader* ferImageByName(const char* name, int32_t loadFlags, int32_t variant);
// The entry of the last successful look-up, or null.
const FerImageEntry* ferLastEntry();

// Draws the image with its bottom-left corner at (x, y): it covers columns
// x to x + width - 1 and rows y - height to y - 1.  The image must be the one
// the last look-up returned; anything else is a fatal error.
void ferDraw(int32_t x, int32_t y, const LifHeader* image);

// Swaps row k with row height - 1 - k of 32-bit pixels.
void ferImageFlipRows(uint8_t* pixels, int32_t width, int32_t height);
// A quarter turn of an n x n image of 32-bit pixels: row i, column j goes to
// row n - 1 - j, column i.  n x n above FER_ROTATE_PIXELS_MAX is a fatal error.
void ferImageRotate(uint8_t* pixels, int32_t n);
// The power-of-two texture side for an image side (2 to 256).
int32_t ferTexSize(int32_t size);

// Draw functions of picture and image atoms: the picture named by the
// region's id at the region's bottom-left corner.
void ferPictureDraw(Region* region);
void ferImageAtomDraw(Region* region);
