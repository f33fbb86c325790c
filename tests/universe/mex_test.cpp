#include <gtest/gtest.h>

#include <string>

#include "core/file.h"
#include "tests/universe/mex_image.h"
#include "tests/support/temp_folder.h"
#include "universe/mex.h"

namespace {

struct MexHolder {
    MexData* mex;
    explicit MexHolder(const MexImage& image) : mex(mexFromBytes(image.bytes.data(), image.bytes.size(), "test.mex")) {}
    ~MexHolder() { mexFree(mex); }
};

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
    EXPECT_EQ(nullptr, mexChunkFind(data.mex, "Gun", "Gun10"));
}

TEST(Mex, PointChunksAreFoundByTheNameInTheirData)
{
    MexImage image;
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
    EXPECT_FALSE(mexChunkReals(engine, 0, values, 4));
    EXPECT_EQ(-1.0f, values[0]);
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
    huge.bytes[12 + 12] = 0xFF;
    huge.bytes[12 + 15] = 0xFF;
    cases.push_back({"chunk size past the end", huge.bytes});
    MexImage unterminated = good;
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
    fileBasePathSet("");
    float z = 0;
    ASSERT_TRUE(mexChunkReal(mexChunkFind(mex, "Eng", "Eng1"), 8, &z));
    EXPECT_EQ(6.0f, z);
    mexFree(mex);
}
