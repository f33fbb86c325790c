/*
 * Makes small JPEG files in memory and decodes them in two steps: jpegioReadInfo fills in the
 * size, then jpegioRead writes the pixels to a buffer the caller sized from it. One JpegioInfo
 * carries the input, buffer and error flag through both calls.
 */
#include <gtest/gtest.h>

#include <vector>

#include "render/jpegio.h"
#include "jpegwrite/jpegwrite.h"

namespace {

TEST(Jpegio, ReadsTheSizeThenRowsOfRgbTopFirst)
{
    const std::vector<uint8_t> file = jpegwriteTwoColours(32, 16, 0xFF0000, 0x0000FF);
    JpegioInfo info = {file.data(), file.size()};
    ASSERT_TRUE(jpegioReadInfo(&info));
    EXPECT_EQ(32, info.width);
    EXPECT_EQ(16, info.height);
    EXPECT_EQ(3, info.components);
    std::vector<uint8_t> rows(32 * 3 * 16, 0);
    info.buffer = rows.data();
    ASSERT_TRUE(jpegioRead(&info));
    EXPECT_EQ(0, info.error);
    // Row 3 and row 12 lie well inside the two colour areas, and since JPEG is lossy the channels
    // are compared with limits, not exact values.
    const uint8_t* red = &rows[(3 * 32 + 4) * 3];
    const uint8_t* blue = &rows[(12 * 32 + 28) * 3];
    EXPECT_GT(red[0], 240);
    EXPECT_LT(red[2], 16);
    EXPECT_LT(blue[0], 16);
    EXPECT_GT(blue[2], 240);
}

TEST(Jpegio, DamagedFilesSetTheErrorFlag)
{
    const std::vector<uint8_t> file = jpegwriteTwoColours(16, 16, 0x00FF00, 0x00FF00);
    const std::vector<uint8_t> garbage(64, 0x5A);
    struct Case {
        const char* what;
        const uint8_t* bytes;
        size_t size;
    };
    for (const Case& c : {Case{"nothing", nullptr, 0}, Case{"not a JPEG", garbage.data(), garbage.size()},
                          Case{"cut in its header", file.data(), 20}}) {
        JpegioInfo info = {c.bytes, c.size};
        EXPECT_FALSE(jpegioReadInfo(&info)) << c.what;
        EXPECT_EQ(1, info.error) << c.what;
    }
    // The header read, the picture cut short: libjpeg fills the rest, a
    // buffer without its picture size refuses.
    JpegioInfo info = {file.data(), file.size()};
    ASSERT_TRUE(jpegioReadInfo(&info));
    // The buffer was left null, so the second step refuses although the header was read.
    EXPECT_FALSE(jpegioRead(&info)) << "no buffer";
    EXPECT_EQ(1, info.error);
}

} // namespace
