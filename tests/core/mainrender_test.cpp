// Renderer library selection: the device statistics file and its look-ups,
// and the picking scale from the aspect ratio.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "core/calllog.h"
#include "core/file.h"
#include "core/mainrender.h"
#include "render/nopal.h"
#include "render/rdev.h"
#include "render/rnd.h"
#include "tests/support/fake_gl.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_heap.h"

namespace {

// Each test gets an empty folder as the file base path, so the look-ups see only the statistics
// file that the test itself writes. The device table is global, so TearDown frees it before the
// next test.
class DevStats : public ::testing::Test {
protected:
    void SetUp() override
    {
        testHeapInstall();
        ASSERT_TRUE(fileBasePathSet((folder.path() + "/").c_str()));
    }
    void TearDown() override { mainDevStatsFree(); }
    void read(const std::string& text)
    {
        folder.write(DEVSTATS_FILE_NAME, text);
        mainDevStatsInit();
    }
    TempFolder folder;
};

TEST_F(DevStats, RowsWithANonzeroFirstNumberAreKeptInFileOrder)
{
    // Three of the six lines are kept: the comment, the short "AB" and the row whose first number
    // is 0 are dropped. The kept ones also cover leading blanks, a tab, lower-case digits and a CR
    // before the newline. Numbers are hexadecimal without a prefix, so "10" reads as 0x10.
    read("; known devices\n"
         "AB\n"
         "1A2B 10 0 20\n"
         "0 FFFF 77 FFFF\n"
         "  3c4d\t1 77 2\n"
         "FFFFFFFF 5 6 7\r\n");
    ASSERT_EQ(3, devTableCount);
    // Fields stand in the order of the line: primary key, flags, secondary key, flags2.
    const DevStatsRow first = {0x1A2B, 0x10, 0, 0x20};
    const DevStatsRow last = {0xFFFFFFFF, 5, 6, 7};
    EXPECT_EQ(0, std::memcmp(&first, &devTable[0], sizeof first));
    EXPECT_EQ(0x3C4Du, devTable[1].primaryKey);
    EXPECT_EQ(0x77u, devTable[1].secondaryKey);
    EXPECT_EQ(0, std::memcmp(&last, &devTable[2], sizeof last));
}

TEST_F(DevStats, OnlyCommentsAndShortLinesGiveNoTableAndLookUpsGiveZero)
{
    read("; nothing here\n;1 2 3 4\nAB\n\n");
    EXPECT_EQ(nullptr, devTable);
    EXPECT_EQ(0, devTableCount);
    // Starting at 9 shows that the look-up writes zeros even without a table, rather than leaving
    // its outputs alone.
    uint32_t flags = 9, flags2 = 9;
    rdevStatsLookup(0x1A2B, 0, &flags, &flags2);
    EXPECT_EQ(0u, flags);
    EXPECT_EQ(0u, flags2);
}

TEST_F(DevStats, AMissingFileGivesNoTable)
{
    mainDevStatsInit();
    EXPECT_EQ(0, devTableCount);
}

TEST_F(DevStats, TheSecondaryKeyWinsOverThePrimary)
{
    // The third number is the secondary key. 0x10 with 0x99 takes 3 and 4 from the row of primary
    // 0x20, while 0x10 with the unknown 0x55 falls back to the primary and gives 1 and 2. A
    // secondary of 0 is not matched as a key: 0x20 with 0 gives 3 and 4, not the first row's
    // values.
    read("10 1 0 2\n20 3 99 4\n10 5 98 6\n");
    struct Case {
        uint32_t primary, secondary, flags, flags2;
    };
    for (const Case& c : {Case{0x10, 0, 1, 2}, Case{0x10, 0x98, 5, 6}, Case{0x10, 0x99, 3, 4},
                          Case{0x10, 0x55, 1, 2}, Case{0x30, 0x55, 0, 0}, Case{0x20, 0, 3, 4}}) {
        uint32_t flags = 0, flags2 = 0;
        rdevStatsLookup(c.primary, c.secondary, &flags, &flags2);
        EXPECT_EQ(c.flags, flags) << c.primary << "/" << c.secondary;
        EXPECT_EQ(c.flags2, flags2) << c.primary << "/" << c.secondary;
    }
}

TEST(DevStatsLines, LinesThatAreNotFourHexadecimalNumbersAreNoRows)
{
    struct Case {
        const char* line;
        bool row;
    };
    // 100000000 needs 33 bits and is refused, not cut down to 0. A sign is refused too, but a 0x
    // prefix and text after the fourth number are accepted.
    for (const Case& c : {Case{"1 2 3 4", true}, Case{"1 2 3", false}, Case{"1 2 3 x", false},
                          Case{"G 2 3 4", false}, Case{"100000000 2 3 4", false}, Case{"-1 2 3 4", false},
                          Case{"1 2 3 4 extra", true}, Case{"0x1f 2 3 4", true}, Case{";1 2 3 4", false}}) {
        DevStatsRow row{};
        EXPECT_EQ(c.row, mainDevStatsLineParse(c.line, &row)) << c.line;
    }
}

// The picking scale at the table's points and between them.
TEST(AspectScale, PointsAndLines)
{
    struct Case {
        float aspect, scale;
    };
    // Outside the table the nearest line is extended, not clamped: 0.5625 continues the slope of
    // -1.4 between 0.75 and 0.8 to about 1.1425, and 3.0 continues -0.225 to 0.115.
    for (const Case& c : {Case{4.0f / 3.0f, 0.49f}, Case{1.25f, 0.525f}, Case{0.75f, 0.88f}, Case{0.8f, 0.81f},
                          Case{32.0f / 15.0f, 0.31f}, Case{0.5625f, 0.88f + (0.5625f - 0.75f) * (-0.07f / 0.05f)},
                          Case{16.0f / 9.0f, 0.49f + (16.0f / 9.0f - 4.0f / 3.0f) * (-0.18f / (32.0f / 15.0f - 4.0f / 3.0f))},
                          Case{3.0f, 0.31f + (3.0f - 32.0f / 15.0f) * (-0.18f / (32.0f / 15.0f - 4.0f / 3.0f))}}) {
        rndAspectRatio = c.aspect;
        ASSERT_EQ(1, mainAspectScaleCompute());
        EXPECT_NEAR(c.scale, mainPickScale, 1e-4) << c.aspect;
    }
    // The scale is derived from the global ratio, so both are put back to their 4:3 values.
    rndAspectRatio = 4.0f / 3.0f;
    mainAspectScaleCompute();
}

// The steps of a list as the call log shows them (a stand-in that logs its
// own name after the list's entry counts once).
std::vector<std::string> stepsLogged(const std::set<std::string>& names)
{
    std::vector<std::string> steps;
    for (size_t i = 0; i < callLogCount(); ++i) {
        const std::string name = callLogEntry(i);
        // Only neighbouring repeats among the listed names merge; a step that returns after
        // another listed one counts again, as ferTexturesDiscard does on the way down.
        if (names.count(name) != 0 && (steps.empty() || steps.back() != name)) {
            steps.push_back(name);
        }
    }
    return steps;
}

// Around a renderer change the modules that own renderer objects are told,
// taken down before it and brought up after it, in this order.
TEST(RendererModules, TheDownAndUpListsRunInOrder)
{
    testHeapInstall();
    FakeGL gl;
    const std::vector<std::string> notify = {"glDllRendererChanged", "rndStateReapply", "glcRedrawAllTwice",
                                             "rndClearOnce",         "fontRegPagesFree", "ferTexturesDiscard",
                                             "mouseCursorTexturesFree", "feRenderCapsRefresh", "trRendererChanged"};
    std::vector<std::string> down = {"partReset",         "glcTilesDelete",  "ferTexturesDiscard", "cpTexturesFree",
                                     "lmTexturesDiscard", "cpPreviewFree",   "rndPlugImageSet",    "btgTexturesDelete",
                                     "cmTexturesDiscard", "rmTexturesDiscard"};
    down.insert(down.end(), notify.begin(), notify.end());
    down.insert(down.end(), {"trAllGLFree", "trNoPalClose"});
    std::vector<std::string> up = {"trNoPalInit"};
    up.insert(up.end(), notify.begin(), notify.end());
    up.insert(up.end(), {"glcTilesCreate", "btgReload", "fontRegPagesCreate"});
    // Both lists share one filter, so a step of the up list that ran on the way down would show as
    // a mismatch, and the reverse.
    std::set<std::string> names(down.begin(), down.end());
    names.insert(up.begin(), up.end());

    callLogClear();
    mainRendererModulesDown();
    EXPECT_EQ(down, stepsLogged(names));
    callLogClear();
    mainRendererModulesUp();
    EXPECT_EQ(up, stepsLogged(names));
    EXPECT_EQ(1, rndClearOnce) << "the next scene clears the colour buffer";
    rndClearOnce = 0;
    trNoPalClose(); // brought up on the test's heap above
}

} // namespace
