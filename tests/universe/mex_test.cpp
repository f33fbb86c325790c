/*
 * Checks that mesh extension images are parsed, searched and copied into ship statics, and that
 * broken ones are refused. Most images are built in memory with MexImage and handed to a
 * MexHolder, which parses them and frees the result at the end of the test; one test goes through
 * a file on disk instead. The lookup tests read raw values from the chunks found, and the fill
 * tests start from zeroed or preset statics to show which fields are written and which are left
 * alone.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "core/file.h"
#include "core/mem.h"
#include "tests/universe/mex_image.h"
#include "tests/support/temp_folder.h"
#include "universe/mex.h"
#include "universe/shipstatics.h"

namespace {

// Owns the parsed data for the length of a scope. A copy would free the same pointer twice, so
// holders are used as plain locals.
struct MexHolder {
    MexData* mex;
    explicit MexHolder(const MexImage& image) : mex(mexFromBytes(image.bytes.data(), image.bytes.size(), "test.mex")) {}
    ~MexHolder() { mexFree(mex); }
};

// The added zero counts as part of the string, so it reaches the chunk's data and its size;
// passing the literal alone would drop it.
std::string withTerminator(const char* text)
{
    return std::string(text) + '\0';
}

} // namespace

TEST(Mex, NoChunksFindsNothing)
{
    MexImage image;
    MexHolder data(image);
    EXPECT_EQ(nullptr, mexChunkFind(data.mex, "Gun", "Gun0"));
    EXPECT_EQ(nullptr, mexDockChunkFind(data.mex, "Dock0"));
    EXPECT_EQ(nullptr, mexNavChunkFind(data.mex, "Nav0"));
    EXPECT_EQ(nullptr, mexChunkFind(nullptr, "Gun", "Gun0"));
}

TEST(Mex, LookupIgnoresCaseOfMagicTypeAndName)
{
    MexImage image("MaNnNgO");
    image.chunk("Col", "Col0", {0, 1, 2, 3, 50}).chunk("Gun", "Gun1", {7, 8, 9}).chunk("gun", "GUN1", {4, 5, 6});
    MexHolder data(image);
    const MexChunk* gun = mexChunkFind(data.mex, "gun", "gun1");
    ASSERT_NE(nullptr, gun);
    float position[3];
    ASSERT_TRUE(mexChunkReals(gun, 0, position, 3));
    EXPECT_EQ(7.0f, position[0]); // the first match wins
    float radius = 0;
    ASSERT_TRUE(mexChunkReal(mexChunkFind(data.mex, "COL", "col0"), 16, &radius));
    EXPECT_EQ(50.0f, radius);
    // Names are compared whole, so Gun1 does not answer for Gun10.
    EXPECT_EQ(nullptr, mexChunkFind(data.mex, "Gun", "Gun10"));
}

TEST(Mex, PointChunksAreFoundByTheNameInTheirData)
{
    MexImage image;
    // The names in the chunk heads do not tell the docks apart; the name searched for stands after
    // the fixed data, 32 bytes of reals for Dok and Sal, 12 bytes of reals and 4 colour bytes for
    // Nav.
    image.chunk("Dok", "Dock", {1, 0, 0, 0, 0, 1, 10, 20}, withTerminator("Launch"))
        .chunk("Dok", "Dock", {2, 0, 0, 0, 0, 1, 10, 20}, withTerminator("Latch"))
        .chunk("Sal", "SALVAGE", {3, 0, 0, 0, 0, 1, 10, 20}, withTerminator("Sal0"))
        .chunk("Nav", "Nav", {4, 0, 0}, std::string("\xff\x10\x20\0", 4) + withTerminator("Tip"))
        // A name that runs to the end of its data without a terminator never matches.
        .chunk("Dok", "Dock", {5, 0, 0, 0, 0, 1, 10, 20}, "Open");
    MexHolder data(image);
    float x = 0;
    ASSERT_TRUE(mexChunkReal(mexDockChunkFind(data.mex, "latch"), 0, &x));
    EXPECT_EQ(2.0f, x);
    ASSERT_TRUE(mexChunkReal(mexSalvageChunkFind(data.mex, "SAL0"), 0, &x));
    EXPECT_EQ(3.0f, x);
    const MexChunk* nav = mexNavChunkFind(data.mex, "Tip");
    ASSERT_NE(nullptr, nav);
    uint8_t blue = 0;
    ASSERT_TRUE(mexChunkByte(nav, 13, &blue));
    EXPECT_EQ(0x10, blue);
    EXPECT_EQ(nullptr, mexDockChunkFind(data.mex, "Open"));
    EXPECT_EQ(nullptr, mexDockChunkFind(data.mex, "Sal0"));
}

TEST(Mex, ReadsStayInsideTheChunkData)
{
    MexImage image;
    image.chunk("Eng", "Eng0", {1, 2, 3});
    MexHolder data(image);
    const MexChunk* engine = mexChunkFind(data.mex, "Eng", "Eng0");
    ASSERT_NE(nullptr, engine);
    float values[4] = {-1, -1, -1, -1};
    // Four reals need 16 bytes and the chunk has 12. The refused read copies nothing, not even the
    // three that would fit.
    EXPECT_FALSE(mexChunkReals(engine, 0, values, 4));
    EXPECT_EQ(-1.0f, values[0]);
    // 8 + 4 = 12 ends exactly at the last byte and is allowed, while offset 9 would end at 13.
    EXPECT_TRUE(mexChunkReals(engine, 8, values, 1));
    EXPECT_EQ(3.0f, values[0]);
    EXPECT_FALSE(mexChunkReal(engine, 9, values));
    EXPECT_FALSE(mexChunkReal(engine, 0xFFFFFFF0u, values));
    uint8_t byte;
    EXPECT_FALSE(mexChunkByte(engine, 12, &byte));
}

TEST(Mex, BrokenImagesAreRefused)
{
    MexImage good;
    // 48 bytes in all: 12 of header, 16 of chunk head, 20 of reals. The broken cases up to the
    // wrong magic are altered copies of this image.
    good.chunk("Col", "Col0", {0, 0, 0, 0, 10});

    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<Case> cases;
    cases.push_back({"header cut short", std::vector<uint8_t>(good.bytes.begin(), good.bytes.begin() + 11)});
    cases.push_back({"chunk data cut short", std::vector<uint8_t>(good.bytes.begin(), good.bytes.end() - 1)});
    cases.push_back({"chunk header cut short", std::vector<uint8_t>(good.bytes.begin(), good.bytes.begin() + 20)});
    MexImage more = good;
    more.setCount(2);
    cases.push_back({"count larger than the chunks present", more.bytes});
    MexImage huge = good;
    // The size field sits 12 bytes into the chunk head. Setting its lowest and highest bytes turns
    // 20 into 0xFF0000FF.
    huge.bytes[12 + 12] = 0xFF;
    huge.bytes[12 + 15] = 0xFF;
    cases.push_back({"chunk size past the end", huge.bytes});
    MexImage unterminated = good;
    // Fills the 8 name bytes, which start at 12 + 4 = 16, leaving no room for a zero.
    std::memset(unterminated.bytes.data() + 16, 'x', 8);
    cases.push_back({"unterminated chunk name", unterminated.bytes});
    MexImage magic("mangoes");
    cases.push_back({"wrong magic", magic.bytes});

    char why[96];
    EXPECT_TRUE(mexCheck(good.bytes.data(), good.bytes.size(), why, sizeof why));
    for (const Case& c : cases) {
        EXPECT_FALSE(mexCheck(c.bytes.data(), c.bytes.size(), why, sizeof why)) << c.what;
        EXPECT_NE('\0', why[0]) << c.what;
    }
}

TEST(MexDeathTest, BadImagesEndTheProgramWithAClearMessage)
{
    MexImage magic("mongo");
    EXPECT_DEATH(mexFromBytes(magic.bytes.data(), magic.bytes.size(), "R1/Bad.mex"), "Invalid MEX file");
    MexImage cut;
    cut.chunk("Col", "Col0", {0, 0, 0, 0, 10});
    cut.bytes.pop_back();
    EXPECT_DEATH(mexFromBytes(cut.bytes.data(), cut.bytes.size(), "R1/Cut.mex"),
                 "Invalid MEX file R1/Cut.mex: chunk 0 runs past the end of the file");
}

TEST(Mex, LoadsAFileFromTheDataPath)
{
    TempFolder folder;
    MexImage image;
    image.chunk("Eng", "Eng1", {4, 5, 6});
    folder.write("R1/Probe.mex", std::string(image.bytes.begin(), image.bytes.end()));
    ASSERT_TRUE(fileBasePathSet(folder.path().c_str()));
    MexData* mex = mexLoad("R1\\Probe.mex");
    // Reset before the next assertion can leave the test, so later tests do not inherit the
    // temporary folder.
    fileBasePathSet("");
    float z = 0;
    ASSERT_TRUE(mexChunkReal(mexChunkFind(mex, "Eng", "Eng1"), 8, &z));
    EXPECT_EQ(6.0f, z);
    mexFree(mex);
}

TEST(MexFill, GunsTakeTheirMountAndAnglesUnlessTheStaticsSetThem)
{
    MexImage image;
    // The reals are position, direction, then two angles in degrees. Gun1's direction 0, 3, 4 has
    // length 5 and becomes 0, 0.6, 0.8.
    image.chunk("Gun", "Gun0", {1, 2, 3, 0, 0, 0, 30, 60}).chunk("Gun", "Gun1", {4, 5, 6, 0, 3, 4, 30, 60});
    MexHolder data(image);
    GunStatics guns[3] = {};
    guns[1].MinAngle = 0.5f;
    GunStaticsSet set{3, guns};
    mexGunsFill(&set, data.mex);
    EXPECT_EQ(1.0f, guns[0].position.x);
    EXPECT_EQ(1.0f, guns[0].direction.x); // a zero direction becomes +x
    EXPECT_NEAR(0.5f, guns[0].MinAngle, 1e-5f);   // cos 60
    EXPECT_NEAR(0.0f, guns[0].MaxAngle, 1e-5f);   // cos(30 + 60)
    EXPECT_NEAR(0.6f, guns[1].direction.y, 1e-5f);
    EXPECT_NEAR(0.8f, guns[1].direction.z, 1e-5f);
    EXPECT_EQ(0.5f, guns[1].MinAngle);
    EXPECT_EQ(0.0f, guns[1].MaxAngle);
    EXPECT_EQ(0.0f, guns[2].position.x); // no chunk: only a warning
}

TEST(MexFill, PointsAndLightsAreMatchedByName)
{
    MexImage image;
    image.chunk("Dok", "Dock", {0, 0, 100, 0, 0, 2, 20, 40}, withTerminator("RUDock"))
        .chunk("Sal", "SALVAGE", {5, 0, 0, 0, 1, 0, 30, 30}, withTerminator("Sal1"))
        .chunk("Nav", "Nav", {0, 0, 9}, std::string("\x11\x33\x22\0", 4) + withTerminator("Beacon"));
    MexHolder data(image);

    DockStaticPoint docks[2] = {};
    // No chunk has this name, so entry 0 must keep its zeros, and the dock chunk must land in
    // entry 1 by name, ignoring case, not by position.
    std::strcpy(docks[0].name, "Missing");
    std::strcpy(docks[1].name, "rudock");
    DockStaticTable dockTable{2, docks};
    mexDockPointsFill(&dockTable, data.mex);
    EXPECT_EQ(1, docks[1].dockindex);
    EXPECT_EQ(100.0f, docks[1].position.z);
    EXPECT_EQ(1.0f, docks[1].conenormal.z);
    EXPECT_NEAR(0.5f, docks[1].coneangle, 1e-5f); // cos(20 + 40)
    EXPECT_EQ(0, docks[0].dockindex);
    EXPECT_EQ(0.0f, docks[0].coneangle);

    SalvageStaticPoint salvage[1] = {};
    std::strcpy(salvage[0].name, "Sal1");
    SalvageStaticTable salvageTable{};
    salvageTable.numSalvagePoints = 1;
    salvageTable.salvageStaticPoints = salvage;
    mexSalvagePointsFill(&salvageTable, data.mex);
    EXPECT_EQ(5.0f, salvage[0].position.x);
    EXPECT_NEAR(0.5f, salvage[0].coneangle, 1e-5f);

    NavLightStatic lights[1] = {};
    std::strcpy(lights[0].name, "Beacon");
    NavLightStaticTable lightTable{1, lights};
    mexNavLightsFill(&lightTable, data.mex);
    EXPECT_EQ(9.0f, lights[0].position.z);
    // The stored fourth byte is 0, yet the top byte of the colour is FF, so it is not taken from
    // the file.
    EXPECT_EQ(0xFF332211u, lights[0].color); // red, then the file's green and blue bytes swapped back
}

TEST(MexFill, NozzlesAndEngines)
{
    MexImage image;
    image.chunk("Gun", "Gun0", {1, 2, 3, 0, 0, 5}).chunk("Gun", "Rep0", {7, 8, 9}).chunk("Eng", "Eng2", {4, 4, 4});
    MexHolder data(image);
    NozzleStatic* collector = mexResNozzleGet(data.mex);
    ASSERT_NE(nullptr, collector);
    EXPECT_EQ(3.0f, collector->position.z);
    EXPECT_EQ(1.0f, collector->direction.z);
    RepairNozzleStatic* repair = mexRepairNozzleGet(data.mex);
    ASSERT_NE(nullptr, repair);
    EXPECT_EQ(8.0f, repair->position.y);
    EXPECT_EQ(nullptr, mexBeamNozzleGet(data.mex));
    EXPECT_EQ(nullptr, mexResNozzleGet(nullptr));
    // The nozzle getters return memory that the caller has to release.
    memRelease(collector);
    memRelease(repair);

    // -1 marks the vector as unwritten: there is no Eng1 chunk, so the first call leaves it alone.
    Vector3 engine{-1, -1, -1};
    mexEngineNozzleGet(&engine, data.mex, 1);
    EXPECT_EQ(-1.0f, engine.x);
    mexEngineNozzleGet(&engine, data.mex, 2);
    EXPECT_EQ(4.0f, engine.x);
}

TEST(MexFill, CollisionSphereAndScaledBox)
{
    MexImage image;
    image.chunk("Col", "Col0", {0, 1, 2, 3, 10}).chunk("Rct", "Rct0", {0, -50, -20, -20, 100, 40, 40});
    MexHolder data(image);
    StaticsCollision coll = {};
    // The second factor scales x, and a factor of 0 leaves an axis as it is; the last three values
    // are an offset. So x grows from 100 to 200, and the corner moves from -50 down by half the
    // growth of 100 and up by the offset 5, to -95.
    mexCollisionFill(&coll, data.mex, 0, 2.0f, 0, 5, 0, 0);
    EXPECT_EQ(200.0f, coll.boxExtent.x);
    EXPECT_EQ(40.0f, coll.boxExtent.y);
    EXPECT_EQ(40.0f, coll.boxExtent.z);
    EXPECT_EQ(5.0f - 50.0f - 50.0f, coll.boxCorner.x);
    EXPECT_EQ(-20.0f, coll.boxCorner.y);
    EXPECT_EQ(6.0f, coll.sphereCentre.x);
    // The sphere grows to reach the corners: 1.1 times the half extents' length.
    float reach = 1.1f * std::sqrt(100.0f * 100.0f + 20.0f * 20.0f + 20.0f * 20.0f);
    EXPECT_NEAR(reach, coll.collspheresize, reach * 1e-3f);
    EXPECT_EQ(coll.collspheresize, coll.approxRadius);
    EXPECT_EQ(coll.collspheresize, coll.avoidRadiusPadded);
    EXPECT_NEAR(reach * reach, coll.radiusSquared, reach * reach * 2e-3f);
    EXPECT_NEAR(std::sqrt(200.0f * 200.0f + 2 * 40.0f * 40.0f), coll.boxDiagonal, 0.5f);
}

TEST(MexFill, CollisionWithoutABoxSpansTheSphere)
{
    MexImage image;
    image.chunk("Col", "Col0", {0, 10, 0, 0, 40});
    MexHolder data(image);
    StaticsCollision coll = {};
    // The first factor scales z: 40 * 1.5 = 60. The box spans the sphere's 40 along x and is
    // centred on it, so the corner is 10 - 20 = -10. Without a box chunk the sphere keeps its 40
    // and is not grown to the corners.
    mexCollisionFill(&coll, data.mex, 1.5f, 0, 0, 0, 0, 0);
    EXPECT_EQ(40.0f, coll.collspheresize);
    EXPECT_EQ(1600.0f, coll.radiusSquared);
    EXPECT_EQ(-10.0f, coll.boxCorner.x);
    EXPECT_EQ(40.0f, coll.boxExtent.x);
    EXPECT_EQ(60.0f, coll.boxExtent.z);

    StaticsCollision untouched = {};
    // A preset value shows that null data leaves the statics as they were.
    untouched.collspheresize = 7;
    mexCollisionFill(&untouched, nullptr, 1, 1, 1, 0, 0, 0);
    EXPECT_EQ(7.0f, untouched.collspheresize);
    EXPECT_EQ(0.0f, untouched.boxDiagonal);
}
