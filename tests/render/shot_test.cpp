// Screenshots (names, rows turned over, JPEG writing with error recovery) and
// the 24-bit BMP reader.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/file.h"
#include "render/jpegio.h"
#include "render/shot.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_folder.h"

namespace {

// Reads a JPEG file back as RGB rows, top first.
std::vector<uint8_t> jpegRowsRead(const std::string& path, int32_t* width, int32_t* height)
{
    const std::string file = readWholeFile(path);
    // info points into the string's bytes, so file has to stay alive until jpegioRead is done.
    JpegioInfo info = {reinterpret_cast<const uint8_t*>(file.data()), file.size()};
    if (!jpegioReadInfo(&info)) {
        return {};
    }
    // Reading the header first supplies the size for the buffer that the second call fills. On
    // either failure the result is empty and the caller's width and height stay as they were.
    std::vector<uint8_t> rows(size_t(info.width) * 3 * size_t(info.height));
    info.buffer = rows.data();
    if (!jpegioRead(&info)) {
        return {};
    }
    *width = info.width;
    *height = info.height;
    return rows;
}

TEST(Shot, TheNextFreeNumberIsTaken)
{
    TempFolder folder;
    folder.write("shot0000.jpg", "x");
    folder.write("shot0001.jpg", "x");
    // Number 3 is taken but 2 is not: the search must fill the gap and not continue after the
    // highest number.
    folder.write("shot0003.jpg", "x");
    char path[FILE_PATH_CAPACITY];
    // The buffer goes in holding the folder with its slash and comes back holding the full path.
    std::snprintf(path, sizeof path, "%s/", folder.path().c_str());
    ASSERT_TRUE(shotNameFind(path, sizeof path));
    EXPECT_EQ(folder.path() + "/shot0002.jpg", path);

    // "ab/shot0000.jpg" needs 16 bytes with its terminator. In 8 the call must refuse and leave
    // the text as it was.
    char small[8] = "ab/";
    EXPECT_FALSE(shotNameFind(small, sizeof small));
    EXPECT_STREQ("ab/", small);
}

TEST(Shot, SavedUnderTheDataFolderTopRowFirst)
{
    TempFolder data;
    // Writing a file into it makes the screenshots folder exist, which shotSave needs in order to
    // write anything.
    data.write("screenshots/kept", "");
    const ScopedEnv dataPath("OV_Data", data.path());
    // GL's order: rows 0 to 7 (the bottom of the screen) red, the rest blue.
    constexpr int32_t W = 24, H = 16;
    std::vector<uint8_t> pixels(W * 3 * H);
    for (int32_t y = 0; y < H; ++y) {
        for (int32_t x = 0; x < W; ++x) {
            uint8_t* p = &pixels[size_t(y * W + x) * 3];
            p[0] = y < H / 2 ? 255 : 0;
            p[2] = y < H / 2 ? 0 : 255;
        }
    }
    shotSave(pixels.data(), W, H);
    // The second save must take number 0001 and leave the first picture alone.
    shotSave(pixels.data(), W, H);
    int32_t width = 0, height = 0;
    const std::vector<uint8_t> rows = jpegRowsRead(data.path() + "/screenshots/shot0000.jpg", &width, &height);
    ASSERT_EQ(size_t(W * 3 * H), rows.size());
    EXPECT_EQ(W, width);
    EXPECT_EQ(H, height);
    // Rows 2 and 13 lie well away from the colour edge in the middle, where JPEG loss could mix
    // red and blue. The limits of 16 and 240 leave room for that loss elsewhere.
    const uint8_t* top = &rows[size_t(2 * W + 5) * 3];
    const uint8_t* bottom = &rows[size_t(13 * W + 5) * 3];
    EXPECT_LT(top[0], 16);
    EXPECT_GT(top[2], 240);
    EXPECT_GT(bottom[0], 240);
    EXPECT_LT(bottom[2], 16);
    EXPECT_FALSE(readWholeFile(data.path() + "/screenshots/shot0001.jpg").empty());
}

TEST(Shot, AMissingFolderWritesNothing)
{
    TempFolder data;
    const ScopedEnv dataPath("OV_Data", data.path());
    std::vector<uint8_t> pixels(4 * 3 * 4, 128);
    shotSave(pixels.data(), 4, 4);
    // readWholeFile gives an empty string for a file that is not there.
    EXPECT_TRUE(readWholeFile(data.path() + "/screenshots/shot0000.jpg").empty());
}

TEST(Jpegio, AWriterErrorSetsTheFlagAndReturns)
{
    TempFolder folder;
    const std::string path = folder.write("out.jpg", "");
    std::vector<uint8_t> pixels(8 * 3 * 8, 200);
    struct Case {
        const char* what;
        int32_t width;
        int32_t ccir601;
        bool written;
    };
    for (const Case& c : {Case{"plain", 8, 0, true}, Case{"sampling libjpeg lacks", 8, 1, false},
                          Case{"empty picture", 0, 0, false}}) {
        FILE* file = std::fopen(path.c_str(), "wb");
        ASSERT_NE(nullptr, file);
        std::vector<int32_t> progress;
        // The callback is a lambda without captures, so it reaches the vector through a static
        // pointer. It is set again on each round because progress is a new object each time.
        static std::vector<int32_t>* rows;
        rows = &progress;
        JpegImage image = {};
        image.pixels = pixels.data();
        image.width = c.width;
        image.height = 8;
        image.output = file;
        image.ccir601Sampling = c.ccir601;
        image.quality = 90;
        // Packs both arguments into one number: row 1 of 8 gives 108, row 8 of 8 gives 808.
        image.progress = [](int32_t done, int32_t height) { rows->push_back(done * 100 + height); };
        EXPECT_EQ(c.written, jpegioWrite(&image)) << c.what;
        EXPECT_EQ(c.written ? 0 : 1, image.error) << c.what;
        // A refused picture must not report a single row.
        EXPECT_EQ(c.written ? 8u : 0u, progress.size()) << c.what;
        if (c.written) {
            EXPECT_EQ(108, progress.front());
            EXPECT_EQ(808, progress.back());
        }
        // The writer leaves the file open whether it succeeds or not; closing it is the caller's
        // task.
        std::fclose(file);
    }
}

// A BMP's bytes: 24-bit rows of the given pixels (0xRRGGBB, top row first),
// bottom row first in the file and padded to 4 bytes.
std::string bmpBytes(int32_t width, int32_t height, const std::vector<uint32_t>& top, uint16_t bits = 24,
                     uint32_t compression = 0)
{
    // Header fields not set below stay zero.
    std::string bytes(BMP_HEADER_SIZE, '\0');
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            bytes[at + size_t(i)] = char(v >> (8 * i));
        }
    };
    bytes[0] = 'B';
    bytes[1] = 'M';
    put32(18, uint32_t(width));
    put32(22, uint32_t(height));
    bytes[28] = char(bits);
    bytes[29] = char(bits >> 8);
    put32(30, compression);
    // Rounds the row up to a multiple of 4: five pixels are 15 bytes, stored as 16.
    const size_t stride = (size_t(width) * 3 + 3) & ~size_t(3);
    for (int32_t row = height - 1; row >= 0; --row) {
        std::string line(stride, '\0');
        for (int32_t x = 0; x < width; ++x) {
            const uint32_t c = top[size_t(row * width + x)];
            // The file keeps blue first, then green, then red.
            line[size_t(x) * 3] = char(c);
            line[size_t(x) * 3 + 1] = char(c >> 8);
            line[size_t(x) * 3 + 2] = char(c >> 16);
        }
        bytes += line;
    }
    return bytes;
}

class Bmp : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(fileBasePathSet((folder.path() + "/").c_str())); }
    void TearDown() override
    {
        // The tests do not close their handles themselves, so this must happen before the folder
        // member is destroyed.
        fileCloseAll();
        fileBasePathSet("");
    }
    TempFolder folder;
};

TEST_F(Bmp, FivePixelsWideSkipsTheRowPadding)
{
    std::vector<uint32_t> picture(5 * 3);
    for (size_t i = 0; i < picture.size(); ++i) {
        // Gives each pixel its own value with three different channels, so swapped channels or a
        // shifted row show up. The largest, 0x0F1E2D, has no carry between bytes.
        picture[i] = uint32_t(0x010203 * (i + 1));
    }
    folder.write("Scenario.bmp", bmpBytes(5, 3, picture));
    std::array<uint8_t, BMP_HEADER_SIZE> header{};
    const FileHandle file = bmpHeaderRead(header.data(), "Scenario.bmp");
    ASSERT_NE(0, file);
    std::vector<uint32_t> out(5 * 3, 0);
    ASSERT_TRUE(bmpPixelsRead(out.data(), out.size(), file, header.data()));
    for (size_t i = 0; i < picture.size(); ++i) {
        const uint32_t c = picture[i];
        // Red moves to the lowest byte and alpha is full: 0x010203 becomes 0xFF030201.
        const uint32_t rgba = (c >> 16) | (c & 0xFF00) | (c & 0xFF) << 16 | 0xFF000000u;
        EXPECT_EQ(rgba, out[i]) << i;
    }
}

TEST_F(Bmp, OnlyUncompressedTwentyFourBitPicturesOpen)
{
    const std::vector<uint32_t> picture(4, 0x123456);
    std::string notBm = bmpBytes(2, 2, picture);
    notBm[0] = 'X';
    struct Case {
        const char* what;
        std::string bytes;
    };
    // The first three files differ from a readable one in a single field, so each refusal has one
    // cause; the last ends after two bytes.
    for (const Case& c : {Case{"8 bits", bmpBytes(2, 2, picture, 8)}, Case{"run lengths", bmpBytes(2, 2, picture, 24, 1)},
                          Case{"no BM", notBm}, Case{"short header", std::string("BM", 2)}}) {
        folder.write("p.bmp", c.bytes);
        std::array<uint8_t, BMP_HEADER_SIZE> header{};
        EXPECT_EQ(0, bmpHeaderRead(header.data(), "p.bmp")) << c.what;
    }
    std::array<uint8_t, BMP_HEADER_SIZE> header{};
    EXPECT_EQ(0, bmpHeaderRead(header.data(), "none.bmp"));
}

TEST_F(Bmp, SizesThatDoNotFitTheBufferOrTheFileAreRefused)
{
    const std::vector<uint32_t> picture(16, 0xFFFFFF);
    std::string shortFile = bmpBytes(4, 4, picture);
    // Five bytes are missing from the 48 of pixel data, while the header stays whole.
    shortFile.resize(shortFile.size() - 5);
    std::string upsideDown = bmpBytes(4, 4, picture);
    // The four height bytes, lowest first, become 0xFFFFFFFC, which is -4 as a signed number.
    upsideDown[22] = char(0xFC);
    upsideDown[23] = upsideDown[24] = upsideDown[25] = char(0xFF);
    struct Case {
        const char* what;
        std::string bytes;
        size_t capacity;
    };
    for (const Case& c : {Case{"larger than the buffer", bmpBytes(4, 4, picture), 15},
                          Case{"file ends early", shortFile, 16}, Case{"negative height", upsideDown, 16}}) {
        folder.write("p.bmp", c.bytes);
        std::array<uint8_t, BMP_HEADER_SIZE> header{};
        const FileHandle file = bmpHeaderRead(header.data(), "p.bmp");
        // The header alone is acceptable in all three cases; the refusal has to come from
        // bmpPixelsRead.
        ASSERT_NE(0, file) << c.what;
        // One element more than the stated capacity holds a marker that shows whether anything was
        // written past the end.
        std::vector<uint32_t> out(c.capacity + 1, 0xABCDEF01);
        EXPECT_FALSE(bmpPixelsRead(out.data(), c.capacity, file, header.data())) << c.what;
        EXPECT_EQ(0xABCDEF01, out[c.capacity]) << c.what;
    }
}

} // namespace
