// Level-of-detail tables: scripts read into tables (levels counted up to the
// first level without a type, carry-over between scripts, the default mesh
// for a missing file, refusals), and the level choice with its hysteresis
// and scale.
#include <gtest/gtest.h>

#include <string>

#include "core/debug.h"
#include "core/file.h"
#include "geowrite/geowrite.h"
#include "render/lod.h"
#include "render/mesh.h"
#include "render/tr.h"
#include "tests/support/fake_gl.h"
#include "tests/support/fatal_exit.h"
#include "tests/support/temp_folder.h"
#include "universe/statics.h"
#include "universe/univ.h"

namespace {

std::string meshBytes(const char* object)
{
    geowrite::Mesh mesh;
    std::string error;
    EXPECT_TRUE(geowrite::parse(std::string("material m ambient 1 1 1 diffuse 1 1 1\nobject ") + object +
                                    "\nnormal 0 0 1\nvertex 0 0 0 0\nvertex 1 0 0 0\nvertex 0 1 0 0\n"
                                    "triangle 0 0 1 2 m 0 0 0 0 0 0\ntriangle 0 0 2 1 m 0 0 0 0 0 0\n",
                                &mesh, &error))
        << error;
    const std::vector<uint8_t> bytes = geowrite::write(mesh);
    return std::string(bytes.begin(), bytes.end());
}

class Lod : public ::testing::Test {
protected:
    void SetUp() override
    {
        data.write("DefaultShip/DefaultShip.geo", meshBytes("Default"));
        data.write("T/Ship/Ship.geo", meshBytes("Ship"));
        ASSERT_TRUE(fileBasePathSet((data.path() + "/").c_str()));
        trInit();
        lodDefaultMeshLoad();
        ASSERT_TRUE(lodDefaultMesh);
        lodScale = 1.0f;
    }
    void TearDown() override
    {
        lodDefaultMeshFree();
        trClose();
        fileBasePathSet("");
        lodScale = 0.6f;
    }
    LodTable* read(const std::string& text)
    {
        data.write("T/x.lod", text);
        return lodFileRead("T\\", "x.lod");
    }
    FakeGL gl;
    TempFolder data;
};

const char* const THREE_LEVELS = R"(
type0 Mesh
pMeshFile0 Ship\Ship.geo
bOn0 90
bOff0 100
type1 sUbPiXeL
bOn1 900
bOff1 1000
type2 null
bOff2 1e9
pointColor 10,20,30
)";

TEST_F(Lod, ScriptsBecomeTables)
{
    LodTable* table = read(THREE_LEVELS);
    ASSERT_TRUE(table);
    EXPECT_EQ(table->nLevels, 3);
    EXPECT_EQ(table->level[0].flags & LOD_TYPE_MASK, LOD_MESH);
    EXPECT_EQ(table->level[1].flags & LOD_TYPE_MASK, LOD_SUBPIXEL);
    EXPECT_EQ(table->level[2].flags & LOD_TYPE_MASK, LOD_NULL);
    ASSERT_TRUE(table->level[0].pData);
    EXPECT_STREQ(table->level[0].pData->objects[0].name, "Ship");
    ASSERT_TRUE(table->level[0].hierarchy);
    EXPECT_EQ(table->level[0].hierarchy[0].object, &table->level[0].pData->objects[0]);
    EXPECT_EQ(table->level[1].hierarchy, nullptr);
    EXPECT_EQ(table->level[1].bOff, 1000.0f);
    EXPECT_EQ(colorRed(table->pointColor), 10);
    EXPECT_EQ(lodPolygonCount(table), 2);
    lodTableFree(table);
    EXPECT_EQ(lodPolygonCount(nullptr), 0);
}

TEST_F(Lod, LevelsStopAtTheFirstWithoutAType)
{
    // No type1: one level, whatever the later levels give.
    LodTable* table = read("type0 MESH\npMeshFile0 Ship\\Ship.geo\nbOff0 5\nbOff1 7\ntype2 SUBPIXEL\n");
    ASSERT_TRUE(table);
    EXPECT_EQ(table->nLevels, 1);
    lodTableFree(table);
    // No type0: no table at all.
    EXPECT_EQ(read("type1 MESH\nbOff0 5\n"), nullptr);
    // A missing script: no table either.
    EXPECT_EQ(lodFileRead("T\\", "none.lod"), nullptr);
}

TEST_F(Lod, ValuesCarryOverBetweenScripts)
{
    LodTable* first = read(THREE_LEVELS);
    LodTable* second = read("type0 MESH\npMeshFile0 Missing\\Gone.geo\nbOff0 55\ntype1 SUBPIXEL\n");
    ASSERT_TRUE(second);
    EXPECT_EQ(second->nLevels, 2);  // the types are cleared: the old type2 is gone
    EXPECT_EQ(second->level[0].bOff, 55.0f);
    EXPECT_EQ(second->level[0].bOn, 90.0f);  // kept from the first script
    EXPECT_EQ(second->level[1].bOff, 1000.0f);
    EXPECT_EQ(colorGreen(second->pointColor), 20);
    // A missing mesh file is the default mesh, which the table does not own.
    EXPECT_EQ(second->level[0].pData, lodDefaultMesh);
    lodTableFree(second);
    lodTableFree(first);
    EXPECT_STREQ(lodDefaultMesh->objects[0].name, "Default");
}

TEST_F(Lod, ABadMeshFileRefusesTheStatics)
{
    data.write("T/Bad/Bad.geo", std::string(30, 'x'));
    ObjStatics record{};
    univStaticsLoadingBegin(&record, "T\\", "x.shp");
    LodTable* table = read("type0 MESH\npMeshFile0 Bad\\Bad.geo\n");
    ASSERT_TRUE(table);
    EXPECT_EQ(table->level[0].pData, lodDefaultMesh);
    EXPECT_TRUE(univStaticsLoading.refused);
    EXPECT_NE(std::string(univStaticsLoading.why).find("bad mesh file T\\Bad\\Bad.geo"), std::string::npos)
        << univStaticsLoading.why;
    lodTableFree(table);
    univStaticsLoadingBegin(&record, "T\\", "x.shp");
}

TEST_F(Lod, SpritesEndTheProgram)
{
    EXPECT_EXIT(read("type0 TINYSPRITE\npSpriteFile0 x\n"), testFatalExit(), "Can't load sprite images yet!");
}

TEST_F(Lod, TheLevelFollowsTheDistanceWithHysteresis)
{
    LodTable* table = read(THREE_LEVELS);
    ObjStatics statics{};
    statics.LODFile = table;
    UnivObject object{};
    object.statics = &statics;
    const Vector3 centre = {0, 0, 0};
    struct Step {
        float distance; // along x, so the squared distance is its square
        float scale;
        uint8_t from;
        uint8_t to;
    } steps[] = {
        {5, 1, 0, 0},      // 25: level 0
        {35, 1, 0, 2},     // 1225: past bOff0 and bOff1 in one call
        {40000, 1, 0, 2},  // past the last level's bOff: stays at the last
        {9.7f, 1, 1, 1},   // 94 in the band bOn0..bOff0 keeps level 1
        {9.7f, 1, 0, 0},   // ... and keeps level 0
        {9.4f, 1, 1, 0},   // 88 < bOn0: back to level 0
        {29.9f, 1, 2, 1},  // 894 < bOn1 but not bOn0: one level back
        {8, 0.5f, 0, 1},   // 64 > 0.5 * bOff0: the half scale halves every threshold
        {6.6f, 0.5f, 1, 0},
    };
    for (const Step& s : steps) {
        lodScale = s.scale;
        object.lod = s.from;
        const Vector3 eye = {s.distance, 0, 0};
        LodLevel* level = lodLevelSelect(&object, &eye, &centre);
        EXPECT_EQ(object.lod, s.to) << s.distance;
        EXPECT_EQ(level, &table->level[s.to]) << s.distance;
        EXPECT_FLOAT_EQ(object.cameraDistSq, s.distance * s.distance);
        EXPECT_EQ(object.toCamera.x, s.distance);
    }
    lodTableFree(table);
}

} // namespace
