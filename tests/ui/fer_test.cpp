// The front-end image cache and its drawing calls, on a recording renderer.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/main.h"
#include "core/mem.h"
#include "fer_fixture.h"
#include "render/glcap.h"
#include "render/lif.h"
#include "render/rndstate.h"
#include "tests/support/fake_gl.h"
#include "tests/support/fatal_exit.h"
#include "ui/fer.h"

namespace {

using lifwrite::rgba;

// Runs the cache with the renderer type set to OpenGL while FakeGL records each call as text, so
// tests compare calls and arguments instead of pixels. Look-ups and drawing are tied together:
// ferDraw accepts only the image that the latest look-up returned, and ferLastEntry gives that
// look-up's cache entry.
class FerCache : public ::testing::Test {
protected:
    void SetUp() override
    {
        mainScreenWidth = 640;
        mainScreenHeight = 480;
        glCapRenderer.type = GLCAP_RENDERER_OPENGL;
        glCapMrx.inHouse = 0;
        rndStateReset();
        ferInit();
        // Tests start from 32-bit texels; those that want 16-bit ones set the flag themselves.
        ferTexFormat16 = 0;
    }
    void TearDown() override
    {
        ferExit();
        glCapRenderer.type = GLCAP_RENDERER_SOFTWARE;
        EXPECT_EQ(nullptr, memHeapCheck());
    }
    // Counts recorded calls whose text begins with the name, whatever their arguments.
    size_t count(const char* name) const
    {
        return size_t(std::count_if(gl.calls.begin(), gl.calls.end(),
                                    [&](const std::string& call) { return call.rfind(name, 0) == 0; }));
    }
    FakeGL gl;
    FerImageFolder images;
};

TEST_F(FerCache, TheSameStandardImageIsLoadedOnceAndCounted)
{
    images.standard("button_off_mid", 8, 30, rgba(1, 2, 3));
    LifHeader* first = ferStdImage(17, 0, 0);
    LifHeader* second = ferStdImage(17, 0, 0);
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(first, second);
    // One entry serves both look-ups; the second only raises its use count from 1 to 2.
    EXPECT_EQ(2, ferLastEntry()->useCount);
    EXPECT_EQ(17, ferLastEntry()->index);
    EXPECT_STREQ("", ferLastEntry()->name);
}

TEST_F(FerCache, NamesShareBucketsByTheSumOfTheirFirstTwentyCharacters)
{
    // "ab" and "ba" have the same character sum; the two long names differ
    // only after their 20th character.
    const char* names[] = {"pics/ab.lif", "pics/ba.lif", "pics/abcdefghijklmnopq_1.lif", "pics/abcdefghijklmnopq_2.lif"};
    // Each image gets its own number as its red value, so data[0] tells which file was really
    // loaded.
    for (int i = 0; i < 4; ++i) {
        images.file(names[i], lifwrite::solid(2, 2, rgba(i, 0, 0)));
    }
    int32_t buckets[4];
    LifHeader* loaded[4];
    for (int i = 0; i < 4; ++i) {
        loaded[i] = ferImageByName(names[i], 0, 0);
        // Read straight after the look-up, since the next one replaces the last entry.
        buckets[i] = ferLastEntry()->index;
        EXPECT_EQ(i, loaded[i]->data[0]) << names[i];
    }
    EXPECT_EQ(buckets[0], buckets[1]);
    EXPECT_EQ(buckets[2], buckets[3]);
    // Sharing a bucket must not mean sharing an image: within a bucket the whole name decides.
    EXPECT_NE(loaded[0], loaded[1]);
    EXPECT_NE(loaded[2], loaded[3]);
    // Named images use buckets above the standard images' indices, so the two kinds cannot meet.
    EXPECT_GE(buckets[0], FER_STD_IMAGE_COUNT);
    EXPECT_EQ(loaded[1], ferImageByName("pics/ba.lif", 0, 0));
    EXPECT_EQ(2, ferLastEntry()->useCount);
}

TEST_F(FerCache, NamedImagesAreTurnedUpsideDownOnlyWithTheFlipFlag)
{
    lifwrite::Image picture = lifwrite::solid(1, 2, rgba(10, 0, 0));
    picture.at(0, 1) = rgba(20, 0, 0);
    // Two names for the same picture, so that the second look-up loads a file instead of finding
    // the first image in the cache.
    images.file("top.lif", picture);
    images.file("flipped.lif", picture);
    EXPECT_EQ(10, ferImageByName("top.lif", 0, 0)->data[0]);
    EXPECT_EQ(20, ferImageByName("flipped.lif", FER_LOAD_FLIP, 0)->data[0]);
}

TEST_F(FerCache, TextureSidesArePowersOfTwoUpTo256)
{
    // Sides round up to the next power of two, with 2 as the least and 256 as the most: 1 gives 2,
    // 129 gives 256, and 300 is held at 256.
    const int32_t cases[][2] = {{1, 2},  {2, 2},   {3, 4},    {5, 8},     {9, 16},    {17, 32},
                                {33, 64}, {65, 128}, {128, 128}, {129, 256}, {300, 256}};
    for (const auto& c : cases) {
        EXPECT_EQ(c[1], ferTexSize(c[0])) << c[0];
    }
}

TEST_F(FerCache, A100By30ImageGetsA128By32TextureWithItsShareOfIt)
{
    images.standard("button_off_left_endcap", 100, 30, rgba(50, 60, 70));
    ferDraw(10, 40, ferStdImage(16, 0, 0));
    const std::vector<std::string> uploads = gl.only({"glTexImage2D"});
    ASSERT_EQ(1u, uploads.size());
    // The address of gl matches the recorded pixel pointer although the pixels lie elsewhere, so
    // the recorded text does not depend on the address.
    EXPECT_EQ(fakeGLCall("glTexImage2D", GLenum(GL_TEXTURE_2D), 0, GLint(GL_RGBA), 128, 32, 0, GLenum(GL_RGBA),
                         GLenum(GL_UNSIGNED_BYTE), static_cast<const void*>(&gl)),
              uploads[0]);
    // The image fills only part of its texture: 100 / 128 = 0.78125 across and 30 / 32 = 0.9375
    // down.
    const std::vector<std::string> expected = {
        fakeGLCall("glTexCoord2f", 0.0f, 0.0f), fakeGLCall("glTexCoord2f", 0.0f, 0.9375f),
        fakeGLCall("glTexCoord2f", 0.78125f, 0.9375f), fakeGLCall("glTexCoord2f", 0.78125f, 0.0f)};
    EXPECT_EQ(expected, gl.only({"glTexCoord2f"}));
    // The quad's corners: (10, 10) to (110, 40) with the 0.325-pixel offset.
    EXPECT_EQ(fakeGLCall("glVertex2f", (10.325f / 640 * 2 - 1), 1 - 10.325f / 480 * 2), gl.only({"glVertex2f"})[0]);
    // ferDraw is given the bottom-left corner (10, 40), so the 30 rows reach up to y = 10 and the
    // 100 columns to x = 110. Vertex 0 is the top left and vertex 2 the bottom right, both
    // converted from pixels to the range -1 to 1.
    EXPECT_EQ(fakeGLCall("glVertex2f", (110.325f / 640 * 2 - 1), 1 - 40.325f / 480 * 2), gl.only({"glVertex2f"})[2]);
}

TEST_F(FerCache, TexturesAreMadeOnceAndAgainAfterARendererChange)
{
    images.standard("menu_arrow", 6, 10, rgba(1, 1, 1));
    for (int i = 0; i < 3; ++i) {
        // The look-up is repeated for each draw, but the texture stays with the cached entry and
        // is uploaded once.
        ferDraw(0, 20, ferStdImage(142, 0, 0));
    }
    EXPECT_EQ(1u, count("glTexImage2D"));
    EXPECT_EQ(1u, count("glGenTextures"));
    ferTexturesDiscard();
    EXPECT_EQ(1u, count("glDeleteTextures"));
    ferDraw(0, 20, ferStdImage(142, 0, 0));
    EXPECT_EQ(2u, count("glTexImage2D"));
}

TEST_F(FerCache, SixteenBitTexelsTakeEachLibrarysFormat)
{
    images.standard("menu_selected", 2, 1, rgba(0xF0, 0x80, 0x40, 0x20));
    ferTexFormat16 = 1;
    ferDraw(0, 20, ferStdImage(141, 0, 0));
    EXPECT_EQ(fakeGLCall("glTexImage2D", GLenum(GL_TEXTURE_2D), 0, GLint(GL_RGBA4), 2, 2, 0, GLenum(GL_RGBA),
                         GLenum(GL_UNSIGNED_SHORT_4_4_4_4), static_cast<const void*>(&gl)),
              gl.only({"glTexImage2D"}).at(0));
    ferTexturesDiscard();
    // Set again after the discard, so the second upload uses 16-bit texels whatever the discard
    // leaves in the flag.
    ferTexFormat16 = 1;
    glCapMrx.inHouse = 1;
    ferDraw(0, 20, ferStdImage(141, 0, 0));
    // Put back before the check, so that TearDown runs with the usual library setting.
    glCapMrx.inHouse = 0;
    EXPECT_EQ(fakeGLCall("glTexImage2D", GLenum(GL_TEXTURE_2D), 0, GLint(0x805B), 2, 2, 0, GLenum(0x805B),
                         GLenum(GL_UNSIGNED_BYTE), static_cast<const void*>(&gl)),
              gl.only({"glTexImage2D"}).at(1));
}

TEST_F(FerCache, PixelCopiesWhenForcedOnTheSoftwareRendererOrForLargeImages)
{
    images.standard("info_mid", 4, 4, rgba(1, 1, 1));
    // 300 is wider than the largest texture side, 256, so this image is copied as pixels even on
    // the OpenGL renderer with nothing forced.
    images.file("large.lif", lifwrite::solid(300, 2, rgba(1, 1, 1)));
    ferForcePixels = 1;
    ferDraw(0, 20, ferStdImage(128, 0, 0));
    ferForcePixels = 0;
    glCapRenderer.type = GLCAP_RENDERER_SOFTWARE;
    ferDraw(0, 20, ferStdImage(128, 0, 0));
    glCapRenderer.type = GLCAP_RENDERER_OPENGL;
    ferDraw(0, 20, ferImageByName("large.lif", 0, 0));
    EXPECT_EQ(0u, count("glTexImage2D"));
    const std::vector<std::string> expected = {
        fakeGLCall("glDrawPixels", 4, 4, GLenum(GL_RGBA), GLenum(GL_UNSIGNED_BYTE), static_cast<const void*>(&gl)),
        fakeGLCall("glDrawPixels", 4, 4, GLenum(GL_RGBA), GLenum(GL_UNSIGNED_BYTE), static_cast<const void*>(&gl)),
        fakeGLCall("glDrawPixels", 300, 2, GLenum(GL_RGBA), GLenum(GL_UNSIGNED_BYTE),
                   static_cast<const void*>(&gl))};
    EXPECT_EQ(expected, gl.only({"glDrawPixels"}));
    // A pixel copy starts from the bottom-left corner (0, 20) itself, with the same 0.325 offset
    // as a textured quad; the image height plays no part.
    EXPECT_EQ(fakeGLCall("glRasterPos2f", 0.325f / 640 * 2 - 1, 1 - 20.325f / 480 * 2),
              gl.only({"glRasterPos2f"}).at(0));
}

TEST_F(FerCache, CornerVariantsAreTurnedCopiesKeptBesideTheLoadedImage)
{
    // A 2 x 2 corner authored top row first: a b / c d.
    lifwrite::Image corner = lifwrite::solid(2, 2, 0);
    corner.at(0, 0) = rgba(1, 0, 0);
    corner.at(1, 0) = rgba(2, 0, 0);
    corner.at(0, 1) = rgba(3, 0, 0);
    corner.at(1, 1) = rgba(4, 0, 0);
    images.standard("medium_convex", corner);
    LifHeader* loaded = ferStdImage(0, 5, 5);
    // Rows are kept bottom first: c d / a b.
    EXPECT_EQ((std::vector<int>{3, 4, 1, 2}),
              (std::vector<int>{loaded->data[0], loaded->data[4], loaded->data[8], loaded->data[12]}));
    // The half turn reverses the pixel order: 3 4 / 1 2 becomes 2 1 / 4 3. It is a separate image
    // with its own entry, told apart by the variant number.
    LifHeader* halfTurn = ferStdImage(0, 8, 5);
    EXPECT_NE(loaded, halfTurn);
    EXPECT_EQ(8, ferLastEntry()->variant);
    EXPECT_EQ((std::vector<int>{2, 1, 4, 3}),
              (std::vector<int>{halfTurn->data[0], halfTurn->data[4], halfTurn->data[8], halfTurn->data[12]}));
    // Of the rows 3 4 / 1 2, the 4 at row 0, column 1 moves to row 0, column 0, and the 3 at row
    // 0, column 0 moves to row 1, column 0, giving 4 2 / 3 1.
    LifHeader* quarter = ferStdImage(0, 6, 5);
    // One quarter turn moves row i, column j to row 1 - j, column i.
    EXPECT_EQ((std::vector<int>{4, 2, 3, 1}),
              (std::vector<int>{quarter->data[0], quarter->data[4], quarter->data[8], quarter->data[12]}));
    // Both the turned copy and the loaded image are found again, so making one variant does not
    // displace another.
    EXPECT_EQ(halfTurn, ferStdImage(0, 8, 5));
    EXPECT_EQ(2, ferLastEntry()->useCount);
    EXPECT_EQ(loaded, ferStdImage(0, 5, 5));
}

TEST_F(FerCache, AnUnturnedVariantIsAPlainCopy)
{
    images.standard("thin_straight", 3, 1, rgba(9, 0, 0));
    LifHeader* loaded = ferStdImage(15, 3, 3);
    // Variant 9 differs from the authored 3, so it gets an entry of its own, but the pixels keep
    // their order: data[8], the third pixel's red, is still 9.
    LifHeader* copy = ferStdImage(15, 9, 3);
    EXPECT_NE(loaded, copy);
    EXPECT_EQ(3, copy->width);
    EXPECT_EQ(9, copy->data[8]);
}

TEST_F(FerCache, TurningAnImageLargerThanTheRotationBufferIsRefused)
{
    // 33 x 33 is 1089 pixels, just over the limit of 1024.
    images.standard("large_corner", 33, 33, rgba(1, 1, 1));
    EXPECT_EXIT(ferStdImage(14, 6, 5), testFatalExit(), "at most 1024 pixels");
    // With only 128 pixels this one is far below the limit, so something other than the pixel
    // count refuses it; the message gives its sides.
    images.standard("large_convex", 16, 8, rgba(1, 1, 1));
    EXPECT_EXIT(ferStdImage(8, 7, 5), testFatalExit(), "16 x 8");
}

TEST_F(FerCache, DrawingWithoutTheLastLookedUpImageIsFatal)
{
    images.standard("menu_arrow", 6, 10, rgba(1, 1, 1));
    images.standard("menu_selected", 6, 10, rgba(1, 1, 1));
    LifHeader* arrow = ferStdImage(142, 0, 0);
    ferStdImage(141, 0, 0);
    // The look-up of image 141 replaced arrow as the last entry, so drawing arrow now would use
    // the wrong entry.
    EXPECT_EXIT(ferDraw(0, 0, arrow), testFatalExit(), "not the one the last look-up returned");
    // Leaves no last entry at all, which the same call reports with a different message.
    ferInit();
    EXPECT_EXIT(ferDraw(0, 0, arrow), testFatalExit(), "g_Entry is NULL in ferDraw");
}

TEST_F(FerCache, PalettedImagesAreRefused)
{
    // Starts from a valid file and alters it by hand, then expects the message to say paletted, so
    // a refusal for some other reason would fail the test.
    std::vector<uint8_t> bytes = lifwrite::write(lifwrite::solid(2, 2, 0));
    bytes[12] |= LIF_FLAG_PALETTED;
    bytes[36] = 48;
    bytes.resize(48 + 1024);
    images.raw("FeMan/Textures/checkbox_on.lif", bytes);
    EXPECT_EXIT(ferStdImage(82, 0, 0), testFatalExit(), "paletted");
}

} // namespace
