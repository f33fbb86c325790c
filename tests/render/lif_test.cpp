// The image-file reader: parts checked against the file before pointers are
// made, the header reader's identifier and version, and the loader's fatal
// error for a damaged file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/file.h"
#include "core/mem.h"
#include "lifwrite/lifwrite.h"
#include "render/lif.h"
#include "tests/support/fatal_exit.h"
#include "tests/support/temp_folder.h"

namespace {

// Stores the value at the given offset with its lowest byte first, so 0x103 at 8 becomes the bytes
// 03 01 00 00. The vector is not grown: at + 3 has to lie inside it already.
void put32(std::vector<uint8_t>* bytes, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i) {
        (*bytes)[at + size_t(i)] = uint8_t(value >> (8 * i));
    }
}

// A 48-byte header and 2 x 3 x 4 = 24 texel bytes make 72 in all. The one odd texel, at column 1
// of row 2, shows up a wrong stride or row order, which a solid image would hide.
std::vector<uint8_t> twoByThree()
{
    lifwrite::Image image = lifwrite::solid(2, 3, lifwrite::rgba(10, 20, 30));
    image.at(1, 2) = lifwrite::rgba(40, 50, 60, 70);
    return lifwrite::write(image);
}

TEST(LifReader, AWrittenImageReadsBack)
{
    std::vector<uint8_t> bytes = twoByThree();
    LifHeader image;
    char why[160] = "";
    ASSERT_TRUE(trLifParse(&image, bytes.data(), bytes.size(), why, sizeof why)) << why;
    EXPECT_STREQ("Vormo 7", image.identifier);
    EXPECT_EQ(LIF_VERSION, image.version);
    EXPECT_EQ(LIF_FLAG_ALPHA, image.flags);
    EXPECT_EQ(2, image.width);
    EXPECT_EQ(3, image.height);
    // The texels are used in place, so the header is good for as long as the vector is neither
    // freed nor resized.
    EXPECT_EQ(bytes.data() + 48, image.data);
    // Column 1 of row 2 is texel 2 * 2 + 1 = 5, at four bytes per texel with red first and alpha
    // last.
    EXPECT_EQ(40, image.data[5 * 4]);
    EXPECT_EQ(70, image.data[5 * 4 + 3]);
    EXPECT_EQ(nullptr, image.palette);
    EXPECT_EQ(nullptr, image.baseMask);
}

TEST(LifReader, PalettedImagesAndMasksPointIntoTheFile)
{
    // 4 x 1 indices at 48, the palette at 52, masks of 256 bytes at 1076 and 1332.
    std::vector<uint8_t> bytes(48 + 4 + 1024 + 512, 0);
    std::copy_n("Vormo 7", 8, bytes.begin());
    put32(&bytes, 8, LIF_VERSION);
    put32(&bytes, 12, LIF_FLAG_PALETTED | LIF_FLAG_TEAM_BASE | LIF_FLAG_TEAM_STRIPE);
    put32(&bytes, 16, 4);
    put32(&bytes, 20, 1);
    put32(&bytes, 32, 48);
    put32(&bytes, 36, 52);
    // The parts lie end to end, and 1332 + 256 = 1588 is exactly the file's size, so a bounds
    // check one byte too strict fails here. With a palette a mask takes 256 bytes, however few the
    // texels.
    put32(&bytes, 40, 1076);
    put32(&bytes, 44, 1332);
    LifHeader image;
    char why[160] = "";
    ASSERT_TRUE(trLifParse(&image, bytes.data(), bytes.size(), why, sizeof why)) << why;
    EXPECT_EQ(1u, trLifTexelBytes(&image));
    EXPECT_EQ(bytes.data() + 52, image.palette);
    EXPECT_EQ(bytes.data() + 1076, image.baseMask);
    EXPECT_EQ(bytes.data() + 1332, image.stripeMask);
}

TEST(LifReader, PartsOutsideTheFileAreRefused)
{
    struct Case {
        const char* what;
        void (*damage)(std::vector<uint8_t>*);
        const char* fault;
    };
    // Each case starts from the 72-byte file. The offset 0xFFFFFFF0 plus 24 would wrap to 8 in 32
    // bits and pass for a good range, and 0x7FFFFFFF squared overflows likewise. The base mask of
    // 2 x 3 = 6 bytes at 70 would end at 76, and a palette of 1024 bytes fits nowhere in 72.
    const Case cases[] = {
        {"short header", [](std::vector<uint8_t>* b) { b->resize(47); }, "shorter than the 48-byte header"},
        {"identifier", [](std::vector<uint8_t>* b) { (*b)[6] = '8'; }, "no image identifier"},
        {"version", [](std::vector<uint8_t>* b) { put32(b, 8, 0x103); }, "version 0x103, not 0x104"},
        {"zero width", [](std::vector<uint8_t>* b) { put32(b, 16, 0); }, "a size of 0 x 3"},
        {"negative height", [](std::vector<uint8_t>* b) { put32(b, 20, 0xFFFFFFFF); }, "a size of 2 x -1"},
        {"huge size", [](std::vector<uint8_t>* b) { put32(b, 16, 0x7FFFFFFF), put32(b, 20, 0x7FFFFFFF); },
         "do not fit"},
        {"texels cut short", [](std::vector<uint8_t>* b) { b->pop_back(); }, "texel data of 24 bytes at 48"},
        {"texel offset past the end", [](std::vector<uint8_t>* b) { put32(b, 32, 0xFFFFFFF0); }, "texel data"},
        {"palette missing", [](std::vector<uint8_t>* b) { (*b)[12] |= LIF_FLAG_PALETTED; }, "palette of 1024"},
        {"base mask outside", [](std::vector<uint8_t>* b) { (*b)[12] |= LIF_FLAG_TEAM_BASE, put32(b, 40, 70); },
         "base-colour mask of 6"},
        {"stripe mask outside",
         [](std::vector<uint8_t>* b) { (*b)[12] |= LIF_FLAG_TEAM_STRIPE, put32(b, 44, 0x80000000); },
         "stripe-colour mask"},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = twoByThree();
        c.damage(&bytes);
        LifHeader image;
        char why[160] = "";
        EXPECT_FALSE(trLifParse(&image, bytes.data(), bytes.size(), why, sizeof why)) << c.what;
        // The reason is compared too, because a refusal by some other check would leave the
        // intended one untested.
        EXPECT_NE(std::string::npos, std::string(why).find(c.fault)) << c.what << ": " << why;
    }
}

// The base path is global to the file layer, so SetUp points it at this test's own folder and
// TearDown replaces it before the folder member is destroyed.
class LifFiles : public ::testing::Test {
protected:
    void SetUp() override { fileBasePathSet(folder.path().c_str()); }
    void TearDown() override { fileBasePathSet(""); }
    void file(const std::string& name, const std::vector<uint8_t>& bytes)
    {
        folder.write(name, std::string(bytes.begin(), bytes.end()));
    }
    TempFolder folder;
};

TEST_F(LifFiles, TheHeaderReaderWantsTheIdentifierAndTheVersion)
{
    std::vector<uint8_t> bytes = twoByThree();
    file("good.lif", bytes);
    bytes[6] = 'X';
    file("name.lif", bytes);
    bytes = twoByThree();
    put32(&bytes, 8, 0x103);
    file("version.lif", bytes);
    bytes.resize(40);
    file("short.lif", bytes);
    int32_t width = 0, height = 0;
    uint32_t flags = 0;
    // The file was written as good.lif, so finding it shows that the lookup ignores case.
    EXPECT_TRUE(trLifHeaderRead("Good.LiF", &width, &height, &flags));
    EXPECT_EQ(2, width);
    EXPECT_EQ(3, height);
    EXPECT_EQ(LIF_FLAG_ALPHA, flags);
    for (const char* name : {"name.lif", "version.lif", "short.lif", "missing.lif"}) {
        EXPECT_FALSE(trLifHeaderRead(name, &width, &height, &flags)) << name;
    }
}

TEST_F(LifFiles, LoadingKeepsTheImageInOneBlock)
{
    file("pics/good.lif", twoByThree());
    LifHeader* image = trLifLoad("pics\\good.lif", MEM_FROM_TOP);
    EXPECT_EQ(2, image->width);
    EXPECT_EQ(10, image->data[0]);
    // One release gives back the header and the texels together.
    memRelease(image);
    EXPECT_EQ(nullptr, memHeapCheck());
}

TEST_F(LifFiles, ADamagedFileIsAFatalErrorNamingIt)
{
    std::vector<uint8_t> bytes = twoByThree();
    // The whole header stays, with 12 of the 24 texel bytes. EXPECT_EXIT runs the load in a child
    // process, so the test outlives the fatal error.
    bytes.resize(60);
    file("cut.lif", bytes);
    EXPECT_EXIT(trLifLoad("cut.lif", 0), testFatalExit(), "bad image file cut.lif: texel data of 24 bytes");
}

} // namespace

TEST(LifImages, RescalingTakesNearestTexels)
{
    // Each texel holds its own coordinates.
    const auto numbered = [](int w, int h) {
        std::vector<ColorRGBA> texels(size_t(w) * size_t(h));
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                texels[size_t(y) * size_t(w) + size_t(x)] = colorRGBA(uint32_t(x), uint32_t(y), 0);
            }
        }
        return texels;
    };
    struct Case {
        int fromW, fromH, toW, toH;
        std::vector<int> xs; // the source columns of the first destination texels
        std::vector<int> ys; // ... and rows
    };
    // Destination i takes source texel i * from / to, rounded down. From 96 to 64 the step is 1.5,
    // so 0, 1.5, 3, 4.5, 6 give 0, 1, 3, 4, 6; from 4 to 8 it is 0.5 and texels come twice.
    const Case cases[] = {
        {256, 256, 64, 64, {0, 4, 8, 12}, {0, 4, 8}},
        {96, 96, 64, 64, {0, 1, 3, 4, 6}, {0, 1, 3, 4, 6}},
        {64, 32, 16, 32, {0, 4, 8}, {0, 1, 2}},
        {4, 4, 8, 8, {0, 0, 1, 1, 2}, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        std::vector<ColorRGBA> source = numbered(c.fromW, c.fromH);
        // The last argument is false because the texels belong to the vector and must not be
        // released by the rescaler. The result is a block of its own, released below.
        ColorRGBA* out = trImageRescale(source.data(), c.fromW, c.fromH, c.toW, c.toH, false);
        for (size_t i = 0; i < c.xs.size(); ++i) {
            EXPECT_EQ(uint32_t(c.xs[i]), colorRed(out[i])) << c.fromW << " to " << c.toW << " column " << i;
        }
        for (size_t j = 0; j < c.ys.size(); ++j) {
            EXPECT_EQ(uint32_t(c.ys[j]), colorGreen(out[j * size_t(c.toW)])) << c.fromH << " to " << c.toH;
        }
        memRelease(out);
    }
    // 8-bit images step by whole texels; growing ones repeat texels.
    std::vector<uint8_t> bytes(16 * 4);
    for (size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = uint8_t(i);
    }
    // Columns step by 4 and rows by 2, so the second output row starts at byte 2 * 16 = 32.
    uint8_t* small = trImagePalettedRescale(bytes.data(), 16, 4, 4, 2, false);
    EXPECT_EQ((std::vector<uint8_t>{0, 4, 8, 12, 32, 36, 40, 44}), std::vector<uint8_t>(small, small + 8));
    memRelease(small);
    uint8_t* grown = trImagePalettedRescale(bytes.data(), 16, 4, 32, 4, false);
    EXPECT_EQ(0, grown[0]);
    EXPECT_EQ(0, grown[1]);
    EXPECT_EQ(15, grown[31]);
    memRelease(grown);
    // The same size: a copy, or the source itself when it may be freed.
    auto* own = static_cast<ColorRGBA*>(memAlloc(4 * sizeof(ColorRGBA), 0));
    // The source comes from memAlloc because a true last argument permits the rescaler to free it.
    // Its texels are never set; the pointers alone are compared.
    ColorRGBA* copy = trImageRescale(own, 2, 2, 2, 2, false);
    EXPECT_NE(own, copy);
    memRelease(copy);
    EXPECT_EQ(own, trImageRescale(own, 2, 2, 2, 2, true));
    memRelease(own);
}

TEST(LifImages, TeamColourisingLaysStripeOverBaseOverSource)
{
    const ColorRGBA source[4] = {colorRGBA(100, 100, 100, 7), colorRGBA(100, 100, 100, 8), colorRGBA(100, 100, 100, 9),
                                 colorRGBA(0, 50, 250, 10)};
    const uint8_t base[4] = {0, 255, 200, 255};
    const uint8_t stripe[4] = {0, 255, 0, 51};
    const ColorRGBA b = colorRGBA(200, 0, 0);
    const ColorRGBA t = colorRGBA(0, 0, 250);
    ColorRGBA out[4];
    // A weight is the mask byte / 255 times its factor. The base colour is mixed in first and the
    // stripe colour over that result, while alpha stays the source's.
    trImageTeamColorize(out, source, base, stripe, b, t, 4, LIF_FLAG_TEAM_BASE | LIF_FLAG_TEAM_STRIPE, 1.0f, 1.0f);
    EXPECT_EQ(colorRGBA(100, 100, 100, 7), out[0]) << "both weights 0";
    EXPECT_EQ(colorRGBA(0, 0, 250, 8), out[1]) << "a stripe weight of 1 whatever the base";
    // 200 / 255 of the base over the source; a stripe of 0.2 over the full base.
    const float w = 200.0f / 255.0f;
    // Texel 2 has red 200 * 0.784 + 100 * 0.216 = 178.4. Texel 3 is fully base, then 51 / 255 =
    // 0.2 stripe: red 160 and blue 50, with nothing left of the source's 250.
    const struct {
        int texel;
        float r, g, b;
        uint32_t alpha;
    } mixed[] = {
        {2, 200 * w + 100 * (1 - w), 100 * (1 - w), 100 * (1 - w), 9},
        {3, 0.8f * 200, 0, 0.2f * 250, 10},
    };
    for (const auto& m : mixed) {
        const ColorRGBA c = out[m.texel];
        EXPECT_NEAR(m.r, float(colorRed(c)), 1.0f) << m.texel;
        EXPECT_NEAR(m.g, float(colorGreen(c)), 1.0f) << m.texel;
        EXPECT_NEAR(m.b, float(colorBlue(c)), 1.0f) << m.texel;
        EXPECT_EQ(m.alpha, colorAlpha(c)) << m.texel;
    }
    // A factor of 2 with a mask byte of 200 clamps the weight to 1; an unnamed mask weighs 0.
    trImageTeamColorize(out, source, base, stripe, b, t, 3, LIF_FLAG_TEAM_BASE, 2.0f, 1.0f);
    // 2 * 200 / 255 is about 1.57; unclamped, the source would enter with a negative weight.
    EXPECT_EQ(colorRGBA(200, 0, 0, 9), out[2]);
    EXPECT_EQ(colorRGBA(200, 0, 0, 8), out[1]) << "no stripe without its flag";
}
