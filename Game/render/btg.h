// Backgrounds: the painted sky of a level, a ".btg" file of coloured
// vertices and triangles on a canvas, wrapped onto a sphere around the eye,
// with bitmaps (suns, galaxies) drawn flat at points of that sphere.  The
// file also gives the scene's clear colour.  Main thread only.
#pragma once
#include <cstddef>
#include <cstdint>

#include <GL/gl.h>

constexpr size_t BTG_HEADER_BYTES = 84;
constexpr size_t BTG_VERTEX_BYTES = 40;
constexpr size_t BTG_BITMAP_BYTES = 40; // before the name
constexpr size_t BTG_POLYGON_BYTES = 16;
constexpr int32_t BTG_NAME_MAX = 47;
// Vertices on each canvas edge that the seam weld pairs.
constexpr int32_t BTG_SEAM_MAX = 64;

struct BtgVertex {
    double x, y;
    int32_t red, green, blue, alpha, brightness;
};

struct BtgBitmap {
    double x, y;
    int32_t red, green, blue, alpha;
    char name[BTG_NAME_MAX + 1];
    GLuint texture; // 0: none (the bitmap is not drawn)
    int32_t width, height;
};

struct BtgPolygon {
    int32_t vertex[3];
};

// A ".btg" file read into native records (game heap), every count and
// index checked against the bytes.
struct BtgFile {
    uint32_t numVertices, numBitmaps, numPolygons;
    int32_t width, height; // the canvas, both at least 1
    int32_t red, green, blue;
    BtgVertex* vertices;
    BtgBitmap* bitmaps; // textures not loaded yet
    BtgPolygon* polygons;
};

// Reads a background file; false with the reason when the bytes do not hold
// one (sizes, counts, indices outside the vertices, an empty canvas, a bitmap
// name that is too long or not a plain file name).
bool btgParse(const uint8_t* bytes, size_t size, BtgFile* out, char* why, size_t whyCapacity);
void btgFileFree(BtgFile* file);

void btgInit();
void btgClose();

// Loads a background file (a data file name); a damaged file leaves an empty
// sky with a warning.
void btgLoad(const char* path);
// The background's orientation, in degrees; it takes effect at the next load.
void btgAzimuthSet(float degrees);
void btgElevationSet(float degrees);

// The orientation last set, in degrees, and the file last loaded ("" none):
// what a saved game keeps.
float btgAzimuthGet();
float btgElevationGet();
const char* btgFileName();
// Loads the last file again (after a renderer change and a saved game's
// read); the next draw recolours at full strength.
void btgReload();
// Deletes the bitmaps' GL textures before the renderer changes.
void btgTexturesDelete();

// Frees the loaded background; the sky and the clear colour go black.
void btgRelease();
// Dims the background: 1 full, 0 the clear colour alone.
void btgFadeSet(float factor);

// Draws the background around the eye (the scene's sky step).
void btgDraw();

// The geometry's parts, for tests: the seam weld of a file's polygons, and
// a vertex's colour at a fade over a colour floor.
void btgSeamWeld(BtgFile* file);
void btgVertexColour(const BtgVertex* vertex, int32_t fade, const uint8_t floor[3], uint8_t out[4]);
