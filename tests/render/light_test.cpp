// Lighting on the recording renderer: shading tables (ambient and light
// records, directions, short and missing files), the default set, what
// lightApply and lightPositionsApply hand to GL, and "Light.script".
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/file.h"
#include "render/light.h"
#include "render/shade.h"
#include "tests/support/fake_gl.h"
#include "tests/support/temp_folder.h"

namespace {

// Input for table(). Type 5 is an ambient record, and the tests use 0 to 3 for lights, whose x, y,
// z is a direction in the file's axes.
struct Record {
    int32_t type;
    float x, y, z;
    uint8_t r, g, b;
    float intensity;
};

// A record takes 44 bytes: the type at 0, the direction at 4, the colour bytes at 36 to 38 and the
// intensity at 40; the rest stays zero. With the 20-byte header, two records make 108 bytes. The
// header is zero as well, so it gives the parser no record count.
std::string table(const std::vector<Record>& records, size_t header = 20)
{
    std::string bytes(header, '\0');
    for (const Record& rec : records) {
        std::string r(44, '\0');
        std::memcpy(&r[0], &rec.type, 4);
        std::memcpy(&r[4], &rec.x, 4);
        std::memcpy(&r[8], &rec.y, 4);
        std::memcpy(&r[12], &rec.z, 4);
        r[36] = char(rec.r);
        r[37] = char(rec.g);
        r[38] = char(rec.b);
        std::memcpy(&r[40], &rec.intensity, 4);
        bytes += r;
    }
    return bytes;
}

int32_t parse(const std::string& bytes)
{
    return lightJsfParse(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

// Light state lives in globals that outlast a test, so SetUp resets them. The ambient of 0.2 is a
// value to recognise: tests that expect an ambient record to be skipped check that it is still
// there.
class Lights : public ::testing::Test {
protected:
    void SetUp() override
    {
        lightCurrent = nullptr;
        const float ambient[4] = {0.2f, 0.2f, 0.2f, 1.0f};
        std::memcpy(lightGlobalAmbient, ambient, sizeof ambient);
        std::memset(lightSets, 0, sizeof lightSets);
        ASSERT_TRUE(fileBasePathSet((data.path() + "/").c_str()));
    }
    void TearDown() override
    {
        fileBasePathSet("");
        lightCurrent = nullptr;
        lightCountSet(1);
    }
    TempFolder data;
    FakeGL gl;
};

TEST_F(Lights, AmbientRecordsDoubleAndCap)
{
    // Doubling gives 2 * 255 / 255 = 2 and 2 * 128 / 255 = 1.004, both capped at 1. The result
    // counts light records, so the ambient one adds nothing.
    EXPECT_EQ(parse(table({{5, 0, 0, 0, 255, 128, 0, 1.0f}, {1, 1, 0, 0, 0, 0, 0, 1.0f}})), 1);
    EXPECT_FLOAT_EQ(lightGlobalAmbient[0], 1.0f);
    EXPECT_FLOAT_EQ(lightGlobalAmbient[1], 1.0f);
    EXPECT_FLOAT_EQ(lightGlobalAmbient[2], 0.0f);
    EXPECT_FLOAT_EQ(lightGlobalAmbient[3], 1.0f);
}

TEST_F(Lights, DirectionsTurnIntoPositions)
{
    struct Case {
        float x, y, z;
        float position[4];
    } cases[] = {
        {1, 0, 0, {0, 0, 1, 0}},
        {0, 1, 0, {-1, 0, 0, 0}},
        {0, 0, 1, {0, -1, 0, 0}},
    };
    for (const Case& c : cases) {
        // The file's (x, y, z) becomes (-y, -z, x) for GL. The fourth component 0 makes it a
        // direction instead of a point.
        ASSERT_EQ(parse(table({{0, c.x, c.y, c.z, 200, 100, 50, 0.5f}})), 1);
        const LightInfo& light = lightSets[0];
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(light.position[i] + 0.0f, c.position[i]) << c.x << c.y << c.z << " " << i;
        }
        EXPECT_FLOAT_EQ(light.diffuse[0], 200 * 0.5f / 255);
        // The ambient part is 0.3 of the diffuse one: 100 * 0.5 / 255 = 0.196, then 0.059.
        // Specular is 1 whatever the record's colour.
        EXPECT_FLOAT_EQ(light.ambient[1], 100 * 0.3f * 0.5f / 255);
        EXPECT_EQ(light.specular[2], 1.0f);
        EXPECT_EQ(light.diffuse[3], 1.0f);
    }
    // The second light record fills light 1; a third is ignored.
    EXPECT_EQ(parse(table({{0, 1, 0, 0, 1, 1, 1, 1}, {2, 0, 1, 0, 9, 9, 9, 1}, {3, 0, 0, 1, 7, 7, 7, 1}})), 2);
    EXPECT_EQ(lightSecond.position[0], -1.0f);
    EXPECT_FLOAT_EQ(lightSecond.diffuse[0], 9.0f / 255);
}

TEST_F(Lights, ShortFilesHoldNoRecords)
{
    // 63 bytes hold one whole record after the header but are under 64.
    std::string bytes = table({{5, 0, 0, 0, 255, 255, 255, 1}});
    bytes.resize(63);
    EXPECT_EQ(parse(bytes), 0);
    EXPECT_FLOAT_EQ(lightGlobalAmbient[0], 0.2f);
    // A record cut short at the end is not read.
    bytes = table({{1, 1, 0, 0, 1, 1, 1, 1}, {5, 0, 0, 0, 255, 255, 255, 1}});
    // This leaves 107 of 108 bytes: the ambient record lacks its last byte, so the light still
    // counts and the global ambient keeps 0.2.
    bytes.resize(bytes.size() - 1);
    EXPECT_EQ(parse(bytes), 1);
    EXPECT_FLOAT_EQ(lightGlobalAmbient[0], 0.2f);
}

TEST_F(Lights, LoadingATableAndApplyingIt)
{
    data.write("jsf/one.jsf", table({{1, 0, 0, 1, 255, 255, 255, 1}}));
    lightJsfLoad("jsf\\one.jsf");
    EXPECT_EQ(lightCountGet(), 1);
    EXPECT_STREQ(lightCurrentName, "jsf\\one.jsf");
    EXPECT_EQ(lightCurrent, &lightSets[0]);
    // Drops what loading recorded, so that the calls checked below are lightApply's own.
    gl.clear();
    lightApply();
    // One light record: GL_LIGHT1 stays off.
    EXPECT_EQ(gl.only({"glEnable", "glDisable"}),
              (std::vector<std::string>{fakeGLCall("glEnable", GL_LIGHT0), fakeGLCall("glDisable", GL_LIGHT1)}));

    data.write("jsf/two.jsf", table({{1, 0, 0, 1, 255, 255, 255, 1}, {1, 1, 0, 0, 10, 10, 10, 1}}));
    lightJsfLoad("jsf\\two.jsf");
    EXPECT_EQ(lightCountGet(), 2);
    gl.clear();
    lightApply();
    EXPECT_EQ(gl.only({"glEnable", "glDisable"}),
              (std::vector<std::string>{fakeGLCall("glEnable", GL_LIGHT0), fakeGLCall("glEnable", GL_LIGHT1)}));
    gl.values[GL_MODELVIEW_MATRIX] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    gl.clear();
    lightPositionsApply();
    EXPECT_EQ(gl.only({"glLightfv", "glLightModelfv"}).size(), 3u);

    // Without a name the last requested one loads again; a missing table
    // leaves the default set (already current, so its name stays) with one
    // light.
    lightJsfLoad(nullptr);
    EXPECT_EQ(lightCountGet(), 2);
    // A failed load still replaces the requested name but not the current one, so a later call
    // without a name would ask for the missing table again.
    lightJsfLoad("jsf\\none.jsf");
    EXPECT_EQ(lightCountGet(), 1);
    EXPECT_STREQ(lightCurrentName, "jsf\\two.jsf");
    EXPECT_STREQ(lightRequestedName, "jsf\\none.jsf");
}

TEST_F(Lights, TheDefaultSetIsSentOnce)
{
    lightDefaultSet();
    EXPECT_EQ(gl.only({"glLightfv"}).size(), 3u);
    EXPECT_EQ(gl.only({"glLightModelfv"}).size(), 1u);
    // A count of 2 shows that the second call puts the count back to 1 even though it sends
    // nothing to GL.
    lightCountSet(2);
    gl.clear();
    lightDefaultSet();
    EXPECT_TRUE(gl.calls.empty());
    EXPECT_EQ(lightCountGet(), 1);
}

TEST_F(Lights, TheScriptFillsTheSelectedSet)
{
    data.write("Light.script",
               "ambient 9,9,9\n"             // no set selected yet: ignored
               "lightType default\n"
               "diffuse 0.5,0.25,1\n"
               "lightType player2\n"
               "ambient 0.1,0.2,0.3\n"
               "position 1,2,3,0\n"          // always the default set's
               "lightType nobody\n"          // unknown: player2 stays selected
               "specular 0.7,0.7,0.7\n");
    lightInit();
    EXPECT_EQ(lightCurrent, nullptr);
    // Still the zero from SetUp, because the first ambient line came before any lightType.
    EXPECT_EQ(lightSets[0].ambient[0], 0.0f);
    EXPECT_EQ(lightSets[0].diffuse[1], 0.25f);
    // The script gave three values; the fourth is filled in as 1.
    EXPECT_EQ(lightSets[0].diffuse[3], 1.0f);
    // Set 3 is player2. The specular line after the unknown name lands here too, while the
    // position line went to set 0.
    EXPECT_EQ(lightSets[3].ambient[2], 0.3f);
    EXPECT_EQ(lightSets[3].specular[0], 0.7f);
    EXPECT_EQ(lightSets[0].position[1], 2.0f);
    EXPECT_EQ(lightSets[3].position[1], 0.0f);
}

} // namespace
