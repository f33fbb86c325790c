// Backgrounds: the reader's refusals as a table, the seam weld (10 and 12
// edge vertices stay apart, 10 and 11 are paired), the colours under the
// fade over the clear colour's floor, the angles, and a load from the data
// folder with its bitmap textures shared by name.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <string>
#include <vector>

#include "btgwrite/btgwrite.h"
#include "core/file.h"
#include "render/btg.h"
#include "tests/support/fake_gl.h"
#include "tests/support/temp_folder.h"
#include "universe/univ.h"

namespace {

// A small valid background that the tests damage or extend one change at a time. Red, green and
// blue differ so that swapped channels show, and the triangle names vertices 0 to 2, the whole
// valid range.
btgwrite::Background sky()
{
    btgwrite::Background b;
    b.width = 64;
    b.height = 32;
    b.red = 1;
    b.green = 2;
    b.blue = 3;
    b.vertices = {{0, 0, 10, 20, 30, 255, 255}, {64, 0, 10, 20, 30, 255, 255}, {32, 16, 10, 20, 30, 255, 255}};
    b.bitmaps = {{40, 12, 255, 255, 255, 255, "sun.tga"}};
    b.triangles = {{0, 1, 2}};
    return b;
}

// Parses and frees in one go, handing out the reason if asked. The file starts zeroed and is freed
// after a refusal too, so btgFileFree must cope with a parse that stopped part way.
bool parses(const std::vector<uint8_t>& bytes, std::string* why = nullptr)
{
    BtgFile file{};
    char text[128] = "";
    const bool ok = btgParse(bytes.data(), bytes.size(), &file, text, sizeof text);
    if (why != nullptr) {
        *why = text;
    }
    btgFileFree(&file);
    return ok;
}

TEST(Background, AFileIsReadWhole)
{
    const std::vector<uint8_t> bytes = btgwrite::write(sky());
    BtgFile file{};
    char why[128];
    ASSERT_TRUE(btgParse(bytes.data(), bytes.size(), &file, why, sizeof why)) << why;
    EXPECT_EQ(3u, file.numVertices);
    EXPECT_EQ(1u, file.numBitmaps);
    EXPECT_EQ(1u, file.numPolygons);
    EXPECT_EQ(64, file.width);
    EXPECT_EQ(3, file.blue);
    EXPECT_EQ(32.0, file.vertices[2].x);
    EXPECT_STREQ("sun.tga", file.bitmaps[0].name);
    EXPECT_EQ(2, file.polygons[0].vertex[2]);
    btgFileFree(&file);
}

TEST(Background, DamagedFilesAreRefused)
{
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    // Writes a fresh sky with a single change, so that each refusal has one cause.
    auto with = [](auto change) {
        btgwrite::Background b = sky();
        change(b);
        return btgwrite::write(b);
    };
    std::vector<uint8_t> truncated = btgwrite::write(sky());
    // Polygons end the file, so one byte less cuts the last of them.
    truncated.resize(truncated.size() - 1);
    std::vector<uint8_t> manyVertices = btgwrite::write(sky());
    // With 200 here the file claims more vertices than its bytes can hold.
    manyVertices[4] = 200;
    const std::vector<Case> cases = {
        {"shorter than the header", std::vector<uint8_t>(83, 0)},
        {"an empty canvas", with([](btgwrite::Background& b) { b.width = 0; })},
        {"more vertices than bytes", manyVertices},
        {"the last polygon cut short", truncated},
        {"a corner past the vertices", with([](btgwrite::Background& b) { b.triangles[0][1] = 3; })},
        {"a negative corner", with([](btgwrite::Background& b) { b.triangles[0][0] = -1; })},
        {"a 48-character name", with([](btgwrite::Background& b) { b.bitmaps[0].name = std::string(48, 'a'); })},
        {"a name that climbs out", with([](btgwrite::Background& b) { b.bitmaps[0].name = "../../x.tga"; })},
        {"a name with a folder", with([](btgwrite::Background& b) { b.bitmaps[0].name = "a\\b.tga"; })},
    };
    for (const Case& c : cases) {
        std::string why;
        EXPECT_FALSE(parses(c.bytes, &why)) << c.what;
        EXPECT_FALSE(why.empty()) << c.what;
    }
    // The longest name that passes; the 48-character one above is one too many.
    EXPECT_TRUE(parses(with([](btgwrite::Background& b) { b.bitmaps[0].name = std::string(47, 'a'); })));
}

// Vertices on the left edge (x < 0.5) and the right edge (x > W - 0.5);
// the corners of one polygon name every right-edge vertex.
BtgFile seamFile(int left, int right, std::vector<BtgVertex>* vertices, std::vector<BtgPolygon>* polygons)
{
    vertices->clear();
    polygons->clear();
    for (int i = 0; i < left; ++i) {
        vertices->push_back({0.0, double(left - i), 0, 0, 0, 255, 255}); // y descending: the weld sorts
    }
    for (int i = 0; i < right; ++i) {
        vertices->push_back({64.0, double(i + 1), 0, 0, 0, 255, 255});
    }
    for (int i = 0; i < right; i += 3) {
        BtgPolygon p{};
        for (int c = 0; c < 3; ++c) {
            // The last polygon repeats a corner when the count is no multiple of three: with 10
            // left and 11 right vertices it names 19, 20 and 20.
            p.vertex[c] = left + std::min(i + c, right - 1);
        }
        polygons->push_back(p);
    }
    BtgFile file{};
    file.width = 64;
    file.height = 32;
    file.numVertices = uint32_t(vertices->size());
    file.numPolygons = uint32_t(polygons->size());
    // The file borrows the caller's vectors: they must outlive it and keep their size, and
    // btgFileFree must not be called on it.
    file.vertices = vertices->data();
    file.polygons = polygons->data();
    return file;
}

TEST(Background, TheSeamIsWeldedWhenItsEdgesNearlyMatch)
{
    std::vector<BtgVertex> vertices;
    std::vector<BtgPolygon> polygons;
    BtgFile apart = seamFile(10, 12, &vertices, &polygons);
    // The weld rewrites polygon corners in place, so the old ones are copied for comparison.
    const std::vector<BtgPolygon> before = polygons;
    btgSeamWeld(&apart);
    for (size_t p = 0; p < polygons.size(); ++p) {
        EXPECT_TRUE(std::equal(before[p].vertex, before[p].vertex + 3, polygons[p].vertex)) << "10 and 12 stay apart";
    }
    // Left vertices 0 to 9 have y 10 down to 1, right vertices 10 to 20 have y 1 up to 11. Corner
    // 10, at y 1, must therefore become 9, not 0: pairing goes by sorted y, not by index.
    BtgFile welded = seamFile(10, 11, &vertices, &polygons);
    const std::vector<BtgPolygon> right = polygons;
    btgSeamWeld(&welded);
    for (size_t p = 0; p < polygons.size(); ++p) {
        for (int c = 0; c < 3; ++c) {
            const int32_t was = right[p].vertex[c];
            const int32_t now = polygons[p].vertex[c];
            if (was == 20) {
                EXPECT_EQ(20, now) << "the eleventh right vertex has no partner";
            } else {
                EXPECT_LT(now, 10) << "a right vertex became a left one";
                EXPECT_EQ(vertices[size_t(was)].y, vertices[size_t(now)].y) << "paired by rank in y";
            }
        }
    }
}

TEST(Background, ColoursFollowTheFadeOverTheClearColour)
{
    const uint8_t floor[3] = {5, 6, 7};
    uint8_t out[4];
    const BtgVertex full{0, 0, 255, 100, 0, 255, 255};
    btgVertexColour(&full, 255, floor, out);
    // These fit value * 253 / 256 rounded down: 255 gives 252 and 100 gives 98.
    EXPECT_EQ(252, out[0]) << "k is 253";
    EXPECT_EQ(98, out[1]);
    EXPECT_EQ(0, out[2]) << "k above 251 keeps no floor";
    EXPECT_EQ(255, out[3]);
    btgVertexColour(&full, 0, floor, out);
    // With the fade at 0 nothing of the vertex colour is left, just the floor.
    EXPECT_EQ(5, out[0]);
    EXPECT_EQ(6, out[1]);
    EXPECT_EQ(7, out[2]);
}

TEST(Background, TheAnglesReadBackAsSet)
{
    btgAzimuthSet(30.0f);
    btgElevationSet(-12.5f);
    // Both angles are exact in binary, so plain equality holds.
    EXPECT_EQ(30.0f, btgAzimuthGet());
    EXPECT_EQ(-12.5f, btgElevationGet());
    btgRelease();
    EXPECT_EQ(0.0f, btgAzimuthGet());
}

// A 2 x 1 bitmap file: header, then blue, green, red, 255 - alpha per pixel.
std::string bitmapFile()
{
    std::string bytes(18, '\0');
    bytes[12] = 2;
    bytes[14] = 1;
    // The length is given because the data holds a zero byte, where a plain C string would end.
    // The fourth byte is inverted alpha: 0 makes the first pixel opaque, 255 the second fully
    // transparent.
    bytes += std::string("\x10\x20\x30\x00\x40\x50\x60\xFF", 8);
    return bytes;
}

TEST(Background, ALoadSetsTheSkyColourAndSharesBitmapsByName)
{
    TempFolder folder;
    btgwrite::Background b = sky();
    b.bitmaps.push_back({10, 10, 255, 255, 255, 255, "sun.tga"});
    b.bitmaps.push_back({20, 10, 255, 255, 255, 255, "missing.tga"});
    const std::vector<uint8_t> bytes = btgwrite::write(b);
    folder.write("BTG/sky.btg", std::string(bytes.begin(), bytes.end()));
    // The bitmap folder is spelt in lower case, unlike BTG above, and is still found.
    folder.write("btg/bitmaps/sun.tga", bitmapFile());
    ASSERT_TRUE(fileBasePathSet((folder.path() + "/").c_str()));
    // Must exist before the load, which uploads textures through it.
    FakeGL gl;
    btgAzimuthSet(15.0f);
    btgLoad("BTG\\sky.btg");
    // Red 1 is in the lowest byte, then green 2 and blue 3, with 255 on top.
    EXPECT_EQ(0xFF030201u, universe.backgroundColor);
    EXPECT_STREQ("BTG\\sky.btg", btgFileName());
    EXPECT_EQ(15.0f, btgAzimuthGet()) << "the angles survive the load";
    const std::vector<std::string> uploads = gl.only({"glTexImage2D"});
    EXPECT_EQ(1u, uploads.size()) << "one texture for the two suns, none for the missing file";
    btgTexturesDelete();
    EXPECT_EQ(1u, gl.only({"glDeleteTextures"}).size());
    btgLoad("BTG\\nothing.btg");
    EXPECT_EQ(0u, universe.backgroundColor) << "a missing file leaves an empty sky";
    // Later tests start without this background and without a base path into the deleted folder.
    btgRelease();
    fileBasePathSet("");
}

} // namespace
