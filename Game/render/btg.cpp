// Backgrounds: the ".btg" reader, the bitmap texture cache, the canvas
// wrapped onto the sky sphere with its seam welded, the colours under the
// fade, and the per-frame drawing of triangles and bitmaps.
//
// A ".btg" file, little-endian:
//   header, 84 bytes: 4 vertex count (u32), 8 bitmap count (u32), 12 polygon
//     count (u32), 28 canvas width, 32 canvas height, 48/52/56 the clear
//     colour's red, green, blue (s32); the other bytes are not read;
//   vertices, 40 bytes each: 4 x, 12 y (f64, canvas units), 20 red, 24 green,
//     28 blue, 32 alpha, 36 brightness (s32, 0..255);
//   bitmaps: 4 x, 12 y (f64), 20 red, 24 green, 28 blue, 32 alpha, 36 name
//     length n (s32), 40 the name, n bytes without a terminator (n <= 47);
//   polygons, 16 bytes each: 4, 8, 12 the vertex indices of a triangle (s32).
// A bitmap file ("btg\bitmaps\" and the name): an 18-byte header whose byte
// 0 is the length of an identification after it, width and height at 12 and
// 14 (u16); then the pixels, 4 bytes each: blue, green, red, 255 - alpha.
#include "render/btg.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/calllog.h"
#include "core/debug.h"
#include "core/file.h"
#include "core/lebytes.h"
#include "core/mem.h"
#include "core/vecmath.h"
#include "render/camera.h"
#include "render/clip.h"
#include "render/glcap.h"
#include "render/gldll.h"
#include "render/rndstate.h"
#include "render/tr.h"
#include "render/view.h"
#include "core/main.h"
#include "universe/univ.h"

namespace {

// Turns a background file into a sky drawn behind the scene. btgLoad releases the old background,
// has btgParse check and unpack the file, finds a texture for each bitmap, and then builds sphere
// points and an index list from the canvas. btgDraw loads a default file if none was loaded,
// recolours the vertices when the fade or the clear colour has changed, and draws the triangles
// and then the bitmaps over them. All of it shares the one btg state, whose arrays belong to it
// until btgRelease. The two angles are worked into the points when they are built, so they must be
// set before the load that is to use them.
constexpr char BTG_DEFAULT[] = "BTG\\default.btg";
constexpr char BTG_BITMAP_FOLDER[] = "btg\\bitmaps\\";
constexpr size_t BTG_PATH_MAX = 127;
constexpr size_t BTG_TGA_HEADER = 18;

// A vertex as the library draws it (GL_C4UB_V3F).
struct BtgRenderVertex {
    uint8_t red, green, blue, alpha;
    float x, y, z;
};
// glInterleavedArrays is given stride 0 and steps by the packed size of its format, so any padding
// or added field here would shift every vertex after the first.
static_assert(sizeof(BtgRenderVertex) == 16, "interleaved colour and position");

// A bitmap's texture, shared by name between loads.
struct BtgCacheEntry {
    char name[BTG_NAME_MAX + 1];
    // 0 when the bitmap gave no texture. The entry is kept all the same, so the file is not read
    // again for the next bitmap of that name.
    GLuint texture;
    int32_t width, height;
    BtgCacheEntry* next;
};

struct BtgState {
    bool loaded = false;
    BtgFile file{};
    BtgRenderVertex* render = nullptr;
    Vector3* bitmapPoints = nullptr; // five per bitmap: four corners, the centre
    uint32_t* indices = nullptr;
    char path[BTG_PATH_MAX + 1] = "";
    float azimuth = 0.0f; // stored negated
    float elevation = 0.0f;
    // 0 to 255 in normal use; btgReload sets -1, which the next btgDraw turns into 255.
    int32_t fade = 255;
    int32_t lastFade = -1000;
    uint32_t lastClear = 0;
    // False after a release, which makes the next btgDraw compute the colours whatever the fade
    // and clear colour were before.
    bool coloured = false;
    // The clear colour as bytes, read from the renderer at each draw; dimmed vertices do not get
    // darker than this.
    uint8_t floor[3] = {};
    BtgCacheEntry* cache = nullptr;
};

// Per program.
BtgState btg;

double f64At(const uint8_t* at)
{
    // The low word comes first. Building the value from bytes works at any alignment, which
    // matters because names of any length precede later records.
    uint64_t bits = uint64_t(lebytesU32(at)) | uint64_t(lebytesU32(at + 4)) << 32;
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

int32_t s32At(const uint8_t* at)
{
    return int32_t(lebytesU32(at));
}

// Returns false in every case, so a caller can store the reason and fail in one statement.
bool refuse(char* why, size_t capacity, const char* text)
{
    std::snprintf(why, capacity, "%s", text);
    return false;
}

// A bitmap name becomes part of a file path: only plain names.
bool plainName(const char* name)
{
    // Single dots are allowed below, so a double dot needs its own test. "stars.tga" passes;
    // "a..b", "a b" and any name with a slash, backslash or colon fail.
    if (name[0] == '\0' || std::strstr(name, "..") != nullptr) {
        return false;
    }
    for (const char* c = name; *c != '\0'; ++c) {
        const bool ok = (*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z') || (*c >= '0' && *c <= '9') ||
                        *c == '_' || *c == '-' || *c == '.';
        if (!ok) {
            return false;
        }
    }
    return true;
}

// Loads a bitmap file: an 18-byte header (byte 0 the length of the
// identification that follows it, width and height at 12 and 14), then the
// pixels as blue, green, red, 255 - alpha.  A missing or short file gives no
// texture.
void btgBitmapLoad(BtgBitmap* bitmap)
{
    // Cleared first, so every early return leaves a bitmap without a texture; it stays in the list
    // and keeps its place.
    bitmap->texture = 0;
    bitmap->width = bitmap->height = 0;
    char path[sizeof BTG_BITMAP_FOLDER + BTG_NAME_MAX + 1];
    std::snprintf(path, sizeof path, "%s%s", BTG_BITMAP_FOLDER, bitmap->name);
    if (fileCheckExists(path, 0) == 0) {
        return;
    }
    void* data = nullptr;
    const int32_t size = fileLoadAlloc(path, &data, 0);
    const auto* bytes = static_cast<const uint8_t*>(data);
    // The comparison is signed, so a negative size ends here too, before any header byte is read.
    if (size < int32_t(BTG_TGA_HEADER)) {
        debugPrintf("\nWarning: background bitmap %s is too short", path);
        memRelease(data);
        return;
    }
    const int32_t width = lebytesU16(bytes + 12);
    const int32_t height = lebytesU16(bytes + 14);
    // An identification of 5 bytes puts the first pixel at byte 23. A 64 x 64 bitmap then needs 23
    // + 16384 = 16407 bytes.
    const size_t start = BTG_TGA_HEADER + bytes[0];
    const size_t pixels = size_t(width) * size_t(height);
    if (width == 0 || height == 0 || start + pixels * 4 > size_t(size)) {
        debugPrintf("\nWarning: background bitmap %s does not hold its pixels", path);
        memRelease(data);
        return;
    }
    // Set before the renderer test, so the bitmap's corners can be placed on the sphere even when
    // no texture can be made yet.
    bitmap->width = width;
    bitmap->height = height;
    if (glDll.glGenTextures == nullptr) {
        // No renderer yet (a level read without one): the reload after the
        // renderer starts makes the texture.
        memRelease(data);
        return;
    }
    auto* rgba = static_cast<uint8_t*>(memAlloc(pixels * 4, 0));
    for (size_t i = 0; i < pixels; ++i) {
        const uint8_t* p = bytes + start + 4 * i;
        // Swaps blue and red into the order GL_RGBA expects. Alpha is stored inverted: a file byte
        // of 0 becomes 255, fully opaque.
        rgba[4 * i] = p[2];
        rgba[4 * i + 1] = p[1];
        rgba[4 * i + 2] = p[0];
        rgba[4 * i + 3] = uint8_t(255 - p[3]);
    }
    GLuint texture = 0;
    glDll.glGenTextures(1, &texture);
    glDll.glBindTexture(GL_TEXTURE_2D, texture);
    glDll.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glDll.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glDll.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // The default minifying filter reads mipmaps. One level is uploaded here, so with that default
    // the texture would be incomplete and not applied.
    glDll.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glDll.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    // glTexImage2D has taken its own copy of the pixels by now, so both buffers can go.
    memRelease(rgba);
    memRelease(data);
    bitmap->texture = texture;
}

// The bitmap's texture from the cache, or loaded and added to it.
void btgBitmapTexture(BtgBitmap* bitmap)
{
    // Names are compared with case. btgLoad empties the cache before it parses, so a match comes
    // from an earlier bitmap of the same file, and the two share one texture.
    for (const BtgCacheEntry* entry = btg.cache; entry != nullptr; entry = entry->next) {
        if (std::strcmp(entry->name, bitmap->name) == 0) {
            bitmap->texture = entry->texture;
            bitmap->width = entry->width;
            bitmap->height = entry->height;
            return;
        }
    }
    btgBitmapLoad(bitmap);
    auto* entry = static_cast<BtgCacheEntry*>(memAlloc(sizeof(BtgCacheEntry), 0));
    std::memcpy(entry->name, bitmap->name, sizeof entry->name);
    entry->texture = bitmap->texture;
    entry->width = bitmap->width;
    entry->height = bitmap->height;
    entry->next = btg.cache;
    btg.cache = entry;
}

// A canvas point on the sky sphere, turned by the stored angles.
Vector3 btgCanvasToSphere(double x, double y)
{
    const double pi = 3.14159265358979323846;
    const double w = double(btg.file.width);
    const double h = double(btg.file.height);
    // Canvas x runs once around the sphere against the growing angle. With azimuth 0, x = width -
    // 1 lies at 90 degrees, and x = 0 and x = width fall on the same direction, which is the seam
    // btgSeamWeld joins.
    const double phi = double(btg.azimuth) * pi / 180.0 + pi / 2.0 + 2.0 * pi * (w - 1.0 - x) / w;
    // With elevation 0, y = 0 points straight up, y = height / 2 at the horizon and y = height
    // straight down.
    const double theta = double(btg.elevation) * pi / 180.0 + pi * y / h;
    // Stays 500 units inside the far clip distance, so the sphere is not cut away by it.
    const double r = double(CAMERA_CLIP_FAR) - 500.0;
    return {float(r * mathSinDouble(theta) * mathCosDouble(phi)), float(r * mathSinDouble(theta) * mathSinDouble(phi)),
            float(r * mathCosDouble(theta))};
}

void btgGeometryBuild()
{
    BtgFile& f = btg.file;
    // Must come before the indices are copied below: the weld changes the polygon corners, and
    // drawing uses the copy.
    btgSeamWeld(&f);
    // The extra element keeps the size above zero for a background without vertices; the other
    // arrays do the same.
    btg.render = static_cast<BtgRenderVertex*>(memAlloc(sizeof(BtgRenderVertex) * (f.numVertices + 1), 0));
    for (uint32_t i = 0; i < f.numVertices; ++i) {
        const BtgVertex& v = f.vertices[i];
        const Vector3 p = btgCanvasToSphere(v.x, v.y);
        // First colours without fade or brightness: red 200 with alpha 128 gives 100. The next
        // btgDraw replaces them through btgColorsUpdate.
        btg.render[i] = BtgRenderVertex{uint8_t(v.red * v.alpha >> 8), uint8_t(v.green * v.alpha >> 8),
                                        uint8_t(v.blue * v.alpha >> 8), 255, p.x, p.y, p.z};
    }
    btg.bitmapPoints = static_cast<Vector3*>(memAlloc(sizeof(Vector3) * 5 * (f.numBitmaps + 1), 0));
    for (uint32_t i = 0; i < f.numBitmaps; ++i) {
        const BtgBitmap& b = f.bitmaps[i];
        // The bitmap's pixels count as canvas units here. The corners serve to test whether the
        // bitmap is in view; its drawn size comes from the pixels directly.
        const double hw = b.width / 2.0;
        const double hh = b.height / 2.0;
        Vector3* p = btg.bitmapPoints + 5 * i;
        p[0] = btgCanvasToSphere(b.x - hw, b.y - hh);
        p[1] = btgCanvasToSphere(b.x - hw, b.y + hh);
        p[2] = btgCanvasToSphere(b.x + hw, b.y + hh);
        p[3] = btgCanvasToSphere(b.x + hw, b.y - hh);
        p[4] = btgCanvasToSphere(b.x, b.y);
    }
    btg.indices = static_cast<uint32_t*>(memAlloc(sizeof(uint32_t) * 3 * (f.numPolygons + 1), 0));
    for (uint32_t i = 0; i < f.numPolygons; ++i) {
        for (int c = 0; c < 3; ++c) {
            btg.indices[3 * i + c] = uint32_t(f.polygons[i].vertex[c]);
        }
    }
}

void btgColorsUpdate()
{
    // Rewrites the colours in place and leaves the positions alone, so a fade needs no new
    // geometry.
    for (uint32_t i = 0; i < btg.file.numVertices; ++i) {
        uint8_t c[4];
        btgVertexColour(&btg.file.vertices[i], btg.fade, btg.floor, c);
        btg.render[i].red = c[0];
        btg.render[i].green = c[1];
        btg.render[i].blue = c[2];
        btg.render[i].alpha = c[3];
    }
}

void btgTrianglesDraw()
{
    const uint32_t corners = 3 * btg.file.numPolygons;
    if (corners == 0) {
        return;
    }
    // Sends the vertices one at a time where vertex arrays are missing or the renderer is of this
    // type; the array path below draws the same corners in the same order.
    if (!glCapSupported(GL_VERTEX_ARRAY) || glCapRenderer.type == GLCAP_RENDERER_OPENGL) {
        glDll.glBegin(GL_TRIANGLES);
        for (uint32_t i = 0; i < corners; ++i) {
            const BtgRenderVertex& v = btg.render[btg.indices[i]];
            glDll.glColor4ub(v.red, v.green, v.blue, v.alpha);
            glDll.glVertex3fv(&v.x);
        }
        glDll.glEnd();
        return;
    }
    glDll.glInterleavedArrays(GL_C4UB_V3F, 0, btg.render);
    const bool locked = glCapSupported(GLCAP_COMPILED_ARRAYS) && glDll.glLockArraysEXT != nullptr;
    if (locked) {
        // The lock promises that the vertices do not change until the unlock, so nothing may write
        // to btg.render in between.
        glDll.glLockArraysEXT(0, GLsizei(btg.file.numVertices));
    }
    glDll.glDrawElements(GL_TRIANGLES, GLsizei(corners), GL_UNSIGNED_INT, btg.indices);
    if (locked) {
        glDll.glUnlockArraysEXT();
    }
    // glInterleavedArrays switched these arrays on. Left on, a later array draw could still take
    // its colours or positions from btg.render.
    glDll.glDisableClientState(GL_COLOR_ARRAY);
    glDll.glDisableClientState(GL_VERTEX_ARRAY);
}

void btgBitmapsDraw()
{
    if (btg.file.numBitmaps == 0) {
        return;
    }
    const bool software = glCapMrx.inHouse && glCapRenderer.type == GLCAP_RENDERER_SOFTWARE;
    rndSetPerspectiveHint(0);
    float modelview[16], projection[16];
    // Read before the projection is replaced: the sky points are projected with these matrices,
    // and they are put back at the end.
    glDll.glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
    glDll.glGetFloatv(GL_PROJECTION_MATRIX, projection);
    if (!software) {
        glDll.glMatrixMode(GL_PROJECTION);
        glDll.glLoadIdentity();
        // One unit is one pixel here, so a bitmap keeps its pixel size whatever the view.
        viewOrtho2D(0.0, double(mainScreenWidth), 0.0, double(mainScreenHeight));
        glDll.glMatrixMode(GL_MODELVIEW);
        glDll.glLoadIdentity();
    }
    rndSetAdditiveBlend(1);
    glDll.glEnable(GL_BLEND);
    trCurrentInvalidate();
    for (uint32_t i = 0; i < btg.file.numBitmaps; ++i) {
        const BtgBitmap& b = btg.file.bitmaps[i];
        glDll.glColor4ub(GLubyte(b.red), GLubyte(b.green), GLubyte(b.blue), GLubyte(b.alpha));
        if (b.texture != 0) {
            rndSetTexturing(1);
            glDll.glBindTexture(GL_TEXTURE_2D, b.texture);
            rndSetTexEnv(RND_TEXENV_MODULATE);
        }
        const Vector3* p = btg.bitmapPoints + 5 * i;
        Vector3 window{};
        bool seen = false;
        // One visible corner is enough, and the search stops there. A bitmap with no corner in
        // view is skipped.
        for (int k = 0; k < 4 && !seen; ++k) {
            seen = clipLineDrawStrip(p[k], &window, modelview, projection, 0) != 0;
        }
        if (!seen) {
            continue;
        }
        // Overwrites the window position left by the corner test; the picture is placed around its
        // projected centre.
        clipLineDrawStrip(p[4], &window, modelview, projection, 1);
        const float sx = window.x, sy = window.y;
        // Whole-number halves: a bitmap 65 pixels wide is drawn 64 wide, 32 to each side of the
        // centre.
        const float halfW = float(b.width >> 1), halfH = float(b.height >> 1);
        if (software) {
            // The in-house software renderer gets the picture's corner through the texture
            // coordinate and a null pixel pointer, and the matrices were not replaced for it.
            glDll.glTexCoord2f(sx - halfW, sy - halfH);
            glDll.glDrawPixels(b.width, b.height, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
            continue;
        }
        // Replaces the colour set above, with alpha now full, since glColor3ub sets it so. The
        // fade therefore works through the colour: red 200 at fade 128 becomes 100.
        glDll.glColor3ub(GLubyte(b.red * btg.fade >> 8), GLubyte(b.green * btg.fade >> 8),
                         GLubyte(b.blue * btg.fade >> 8));
        glDll.glBegin(GL_QUADS);
        glDll.glTexCoord2f(0.0f, 0.0f);
        glDll.glVertex2f(sx - halfW, sy - halfH);
        glDll.glTexCoord2f(0.0f, 1.0f);
        glDll.glVertex2f(sx - halfW, sy + halfH);
        glDll.glTexCoord2f(1.0f, 1.0f);
        glDll.glVertex2f(sx + halfW, sy + halfH);
        glDll.glTexCoord2f(1.0f, 0.0f);
        glDll.glVertex2f(sx + halfW, sy - halfH);
        glDll.glEnd();
    }
    if (!software) {
        glDll.glMatrixMode(GL_PROJECTION);
        glDll.glLoadMatrixf(projection);
        glDll.glMatrixMode(GL_MODELVIEW);
        glDll.glLoadMatrixf(modelview);
    }
}

} // namespace

// Checks the counts against the size, unpacks into a local BtgFile and hands it over when all of
// it has passed. On refusal out is empty and why holds the reason. On success the arrays belong to
// the caller, who frees them with btgFileFree.
bool btgParse(const uint8_t* bytes, size_t size, BtgFile* out, char* why, size_t whyCapacity)
{
    *out = BtgFile{};
    if (size < BTG_HEADER_BYTES) {
        return refuse(why, whyCapacity, "shorter than its header");
    }
    BtgFile f{};
    f.numVertices = lebytesU32(bytes + 4);
    f.numBitmaps = lebytesU32(bytes + 8);
    f.numPolygons = lebytesU32(bytes + 12);
    f.width = s32At(bytes + 28);
    f.height = s32At(bytes + 32);
    f.red = s32At(bytes + 48);
    f.green = s32At(bytes + 52);
    f.blue = s32At(bytes + 56);
    if (f.width < 1 || f.height < 1) {
        return refuse(why, whyCapacity, "the canvas is empty");
    }
    size_t at = BTG_HEADER_BYTES;
    // Dividing the bytes left, rather than multiplying the count, cannot overflow on a huge count.
    // With 100 bytes after the header at most two vertices of 40 bytes are accepted.
    if (f.numVertices > (size - at) / BTG_VERTEX_BYTES) {
        return refuse(why, whyCapacity, "more vertices than the file holds");
    }
    // Every bitmap takes at least its fixed part, every polygon its record.
    const size_t afterVertices = size - at - size_t(f.numVertices) * BTG_VERTEX_BYTES;
    // Checked before any allocation, so the counts cannot ask for arrays far larger than the file
    // could fill.
    if (f.numBitmaps > afterVertices / BTG_BITMAP_BYTES ||
        f.numPolygons > (afterVertices - size_t(f.numBitmaps) * BTG_BITMAP_BYTES) / BTG_POLYGON_BYTES) {
        return refuse(why, whyCapacity, "more bitmaps or polygons than the file holds");
    }
    f.vertices = static_cast<BtgVertex*>(memAlloc(sizeof(BtgVertex) * (f.numVertices + 1), 0));
    f.bitmaps = static_cast<BtgBitmap*>(memAlloc(sizeof(BtgBitmap) * (f.numBitmaps + 1), 0));
    f.polygons = static_cast<BtgPolygon*>(memAlloc(sizeof(BtgPolygon) * (f.numPolygons + 1), 0));
    for (uint32_t i = 0; i < f.numVertices; ++i, at += BTG_VERTEX_BYTES) {
        const uint8_t* v = bytes + at;
        f.vertices[i] = BtgVertex{f64At(v + 4),  f64At(v + 12), s32At(v + 20), s32At(v + 24),
                                  s32At(v + 28), s32At(v + 32), s32At(v + 36)};
    }
    const char* problem = nullptr;
    for (uint32_t i = 0; i < f.numBitmaps && problem == nullptr; ++i) {
        // The position never passes the size, so this subtraction cannot wrap.
        if (size - at < BTG_BITMAP_BYTES) {
            problem = "a bitmap runs past the end";
            break;
        }
        const uint8_t* b = bytes + at;
        BtgBitmap& bitmap = f.bitmaps[i];
        bitmap = BtgBitmap{};
        bitmap.x = f64At(b + 4);
        bitmap.y = f64At(b + 12);
        bitmap.red = s32At(b + 20);
        bitmap.green = s32At(b + 24);
        bitmap.blue = s32At(b + 28);
        bitmap.alpha = s32At(b + 32);
        const int32_t length = s32At(b + 36);
        at += BTG_BITMAP_BYTES;
        // Tested after stepping over the fixed part, so the bytes left are those the name can use;
        // the limit also leaves room for the terminator.
        if (length < 0 || length > BTG_NAME_MAX || size_t(length) > size - at) {
            problem = "a bitmap name is too long or runs past the end";
            break;
        }
        std::memcpy(bitmap.name, bytes + at, size_t(length));
        bitmap.name[length] = '\0';
        at += size_t(length);
        if (!plainName(bitmap.name)) {
            problem = "a bitmap name is not a plain file name";
        }
    }
    // Tested again because the names, whose lengths were unknown at the first test, have used up
    // bytes since.
    if (problem == nullptr && f.numPolygons > (size - at) / BTG_POLYGON_BYTES) {
        problem = "more polygons than the file holds";
    }
    for (uint32_t i = 0; i < f.numPolygons && problem == nullptr; ++i, at += BTG_POLYGON_BYTES) {
        for (int c = 0; c < 3; ++c) {
            const int32_t index = s32At(bytes + at + 4 + 4 * c);
            // Negative and too large indices are both refused, since drawing looks up btg.render
            // with them unchecked.
            if (index < 0 || uint32_t(index) >= f.numVertices) {
                problem = "a polygon names a vertex the file does not have";
            }
            f.polygons[i].vertex[c] = index;
        }
    }
    if (problem != nullptr) {
        // The one way out for every problem found after the allocations, so the three arrays are
        // freed whichever check failed.
        btgFileFree(&f);
        return refuse(why, whyCapacity, problem);
    }
    *out = f;
    return true;
}

void btgFileFree(BtgFile* file)
{
    memRelease(file->vertices);
    memRelease(file->bitmaps);
    memRelease(file->polygons);
    *file = BtgFile{};
}

// Joins the two edges of the canvas where they meet on the sphere. Vertices within half a unit of
// each edge are collected and sorted by height, and polygon corners on the right edge are pointed
// at the left vertex of the same rank. For a canvas 640 wide that is x below 0.5 and x above
// 639.5. The vertices themselves stay as they are.
void btgSeamWeld(BtgFile* file)
{
    int32_t left[BTG_SEAM_MAX], right[BTG_SEAM_MAX];
    int32_t nLeft = 0, nRight = 0;
    for (uint32_t i = 0; i < file->numVertices; ++i) {
        const double x = file->vertices[i].x;
        if (x < 0.5 && nLeft < BTG_SEAM_MAX) {
            left[nLeft++] = int32_t(i);
        } else if (x > double(file->width) - 0.5 && nRight < BTG_SEAM_MAX) {
            right[nRight++] = int32_t(i);
        }
    }
    // Pairing by rank makes sense for nearly equal columns alone: 5 against 6 gives five pairs, 5
    // against 7 leaves the seam as it is.
    if (std::abs(nLeft - nRight) > 1) {
        return;
    }
    const auto byY = [file](int32_t a, int32_t b) { return file->vertices[a].y < file->vertices[b].y; };
    std::stable_sort(left, left + nLeft, byY);
    std::stable_sort(right, right + nRight, byY);
    const int32_t pairs = std::min(nLeft, nRight);
    for (uint32_t p = 0; p < file->numPolygons; ++p) {
        for (int32_t& corner : file->polygons[p].vertex) {
            for (int32_t k = 0; k < pairs; ++k) {
                if (corner == right[k]) {
                    corner = left[k];
                    break;
                }
            }
        }
    }
}

void btgVertexColour(const BtgVertex* vertex, int32_t fade, const uint8_t floor[3], uint8_t out[4])
{
    // The product is taken in 64 bits because three full 32-bit values may be multiplied. All
    // three at 255 give 253; a fade of 128 gives 127, and a channel of 200 then becomes 99.
    const int32_t k = int32_t((int64_t(vertex->alpha) * vertex->brightness * fade) >> 16) & 0xFF;
    const int32_t channels[3] = {vertex->red, vertex->green, vertex->blue};
    for (int c = 0; c < 3; ++c) {
        int32_t value = (channels[c] * k >> 8) & 0xFF;
        // Near full strength, k above 251, the colour is kept even if darker than the clear
        // colour. Below that a value of 99 over a floor of 110 becomes 110, so a fade ends in the
        // clear colour, not in black.
        if (k <= 251 && value < floor[c]) {
            value = floor[c];
        }
        out[c] = uint8_t(value);
    }
    out[3] = 255;
}

void btgInit()
{
    CALL_TRACE();
    btgRelease();
}

void btgClose()
{
    CALL_TRACE();
    btgRelease();
}

void btgLoad(const char* path)
{
    char kept[BTG_PATH_MAX + 1];
    // Copied before the release because the caller may pass btgFileName, which points at the very
    // buffer btgRelease empties.
    memStrCopyBounded(kept, path, sizeof kept);
    // btgRelease zeroes the angles; they are carried across it so that the new geometry is turned
    // the same way.
    const float azimuth = btg.azimuth, elevation = btg.elevation;
    btgRelease();
    btg.azimuth = azimuth;
    btg.elevation = elevation;
    memStrCopyBounded(btg.path, kept, sizeof btg.path);
    // Set even if the load fails below, so btgDraw does not fall back to the default file in place
    // of the empty sky.
    btg.loaded = true;
    // A missing or damaged file leaves an empty sky for this load.
    void* data = nullptr;
    const int32_t size = fileCheckExists(kept, 0) != 0 ? fileLoadAlloc(kept, &data, 0) : -1;
    char why[128] = "the file does not exist";
    if (size < 0 || !btgParse(static_cast<const uint8_t*>(data), size_t(size), &btg.file, why, sizeof why)) {
        debugPrintf("\nWarning: background %s not loaded: %s", kept, why);
        memRelease(data);
        btg.file = BtgFile{};
        btg.file.width = btg.file.height = 1;
        // With zero counts this still allocates the arrays, and the drawing code then finds
        // nothing to draw.
        btgGeometryBuild();
        return;
    }
    memRelease(data);
    // Red takes the lowest byte: red 16, green 32, blue 48 give 0xFF302010. After a failed load
    // the value stays at the 0 set by btgRelease.
    universe.backgroundColor = uint32_t(btg.file.red & 0xFF) | uint32_t(btg.file.green & 0xFF) << 8 |
                               uint32_t(btg.file.blue & 0xFF) << 16 | 0xFF000000u;
    // The textures come before the geometry because the bitmap corners depend on the width and
    // height found here.
    for (uint32_t i = 0; i < btg.file.numBitmaps; ++i) {
        btgBitmapTexture(&btg.file.bitmaps[i]);
    }
    trCurrentInvalidate();
    btgGeometryBuild();
}

void btgAzimuthSet(float degrees)
{
    // Does not move a background already built; the new angle shows after the next btgLoad or
    // btgReload. btgElevationSet works the same way.
    btg.azimuth = -degrees;
}

void btgElevationSet(float degrees)
{
    btg.elevation = -degrees;
}

float btgAzimuthGet()
{
    return -btg.azimuth;
}

float btgElevationGet()
{
    return -btg.elevation;
}

const char* btgFileName()
{
    return btg.path;
}

void btgReload()
{
    if (!btg.loaded || btg.path[0] == '\0') {
        return;
    }
    char path[BTG_PATH_MAX + 1];
    memStrCopyBounded(path, btg.path, sizeof path);
    btgLoad(path);
    // Must follow btgLoad, whose release sets the fade to 255.
    btg.fade = -1;
}

void btgTexturesDelete()
{
    // Each texture is deleted once, through its cache entry, since several bitmaps may share it.
    // The entries stay with texture 0, so new textures need the cache emptied first, as btgReload
    // does through btgRelease.
    for (BtgCacheEntry* entry = btg.cache; entry != nullptr; entry = entry->next) {
        if (entry->texture != 0) {
            glDll.glDeleteTextures(1, &entry->texture);
            entry->texture = 0;
        }
    }
    for (uint32_t i = 0; i < btg.file.numBitmaps; ++i) {
        btg.file.bitmaps[i].texture = 0;
    }
}

void btgRelease()
{
    // The GL calls are guarded, so this also runs before a renderer exists. The textures go first
    // because their numbers are kept in the cache entries freed next.
    if (glDll.glDeleteTextures != nullptr) {
        btgTexturesDelete();
    }
    while (btg.cache != nullptr) {
        BtgCacheEntry* next = btg.cache->next;
        memRelease(btg.cache);
        btg.cache = next;
    }
    btgFileFree(&btg.file);
    memRelease(btg.render);
    memRelease(btg.bitmapPoints);
    memRelease(btg.indices);
    btg.render = nullptr;
    btg.bitmapPoints = nullptr;
    btg.indices = nullptr;
    btg.loaded = false;
    btg.path[0] = '\0';
    btg.fade = 255;
    btg.coloured = false;
    btg.azimuth = btg.elevation = 0.0f;
    universe.backgroundColor = 0;
    if (glDll.glClearColor != nullptr) {
        rndSetClearColor(0);
    }
}

void btgFadeSet(float factor)
{
    // Expects 0 to 1; 0.5 gives 127. The vertices change at the next btgDraw, which notices the
    // new value.
    btg.fade = int32_t(255.0f * factor);
}

void btgDraw()
{
    if (!btg.loaded) {
        btgLoad(BTG_DEFAULT);
    }
    glDll.glShadeModel(GL_SMOOTH);
    float clear[4] = {};
    glDll.glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    for (int c = 0; c < 3; ++c) {
        // Clamped before the conversion, as a float outside the range of a byte has no defined
        // result. A component of 0.5 becomes 127.
        btg.floor[c] = uint8_t(std::clamp(clear[c], 0.0f, 1.0f) * 255.0f);
    }
    const uint32_t clearColour = uint32_t(btg.floor[0]) | uint32_t(btg.floor[1]) << 8 | uint32_t(btg.floor[2]) << 16;
    const bool depthWas = glDll.glIsEnabled(GL_DEPTH_TEST) != 0;
    const bool texturingWas = glDll.glIsEnabled(GL_TEXTURE_2D) != 0;
    const bool blendWas = glDll.glIsEnabled(GL_BLEND) != 0;
    const int lightingWas = rndSetLighting(0);
    const bool software = glCapMrx.inHouse && glCapRenderer.type == GLCAP_RENDERER_SOFTWARE;
    const bool depthWrites = glCapSupported(GLCAP_DEPTH_WRITES_WITH_TEST) != 0;
    glDll.glDisable(GL_DEPTH_TEST);
    if (!software && depthWrites) {
        glDll.glDepthMask(GL_FALSE);
    }
    glDll.glDisable(GL_CULL_FACE);
    rndSetTexturing(0);
    glDll.glDisable(GL_BLEND);
    // Recolouring touches every vertex, so it is done when an input has changed and not on each
    // frame.
    if (!btg.coloured || btg.fade != btg.lastFade || clearColour != btg.lastClear) {
        if (btg.fade < 0) {
            // Has to come before both the vertex colours and btgBitmapsDraw, which multiplies by
            // the fade directly.
            btg.fade = 255;
        }
        btgColorsUpdate();
        btg.lastFade = btg.fade;
        btg.lastClear = clearColour;
        btg.coloured = true;
    }
    btgTrianglesDraw();
    btgBitmapsDraw();
    glDll.glDisable(GL_BLEND);
    rndSetAdditiveBlend(0);
    rndSetLighting(lightingWas);
    if (texturingWas) {
        rndSetTexturing(1);
    }
    if (blendWas) {
        glDll.glEnable(GL_BLEND);
    }
    // Culling is switched on whatever it was before, and so are depth writes below where
    // supported; depth test, texturing, blending and lighting go back to their saved states.
    glDll.glEnable(GL_CULL_FACE);
    if (depthWas) {
        glDll.glEnable(GL_DEPTH_TEST);
    }
    if (depthWrites) {
        glDll.glDepthMask(GL_TRUE);
    }
}
