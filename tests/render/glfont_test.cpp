// Bitmap fonts and the font registry on the recording renderer: the "&"
// marker, shadows, the screen tests of the pixel printer, the page printer's
// quads, page packing, the reader's checks of damaged files, and the
// registry's names, languages and full table.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/debug.h"
#include "core/file.h"
#include "core/lang.h"
#include "core/main.h"
#include "core/mainoptions.h"
#include "kffwrite/kffwrite.h"
#include "render/fontreg.h"
#include "render/glcap.h"
#include "render/glfont.h"
#include "render/prim.h"
#include "tests/support/fake_gl.h"
#include "tests/support/font_record.h"
#include "tests/support/temp_folder.h"

namespace {

// Kept at file level because the message hook below is a plain function with no object to write
// to. Text is appended, so a test that looks for its own messages clears it first.
std::string messages;
void messagesKeep(int, const char* text)
{
    messages += text;
}

// A glyph of a code, w x h, every pixel at coverage c.
kffwrite::Glyph glyph(int code, int w, int h, uint8_t c = 15)
{
    // The offsets stay at their defaults, so the whole cell is kept. Coverage is one byte per
    // pixel, row by row, with 15 as the fullest value used here.
    kffwrite::Glyph g;
    g.code = code;
    g.width = w;
    g.height = h;
    g.coverage.assign(size_t(w) * size_t(h), c);
    return g;
}

// Letters A and B 4 wide, "&" 3 wide, W 10 wide, all 8 high; spacing 1.
std::vector<uint8_t> letters()
{
    kffwrite::Font font;
    // Spacing is added to each glyph's width, so A and B advance 5 pixels, "&" 4 and W 11; the
    // positions expected below are sums of these.
    font.spacing = 1;
    font.lineHeight = 8;
    font.cellHeight = 8;
    font.glyphs = {glyph('&', 3, 8), glyph('A', 4, 8), glyph('B', 4, 8), glyph('W', 10, 8)};
    return kffwrite::write(font);
}

// Returns null when the bytes are refused, with the reason in why if one is asked for. The caller
// owns the font and has to destroy it, unless the registry entry is cleaned up by the fixture.
GlFont* parse(const std::vector<uint8_t>& bytes, std::string* why = nullptr)
{
    char text[160] = "";
    GlFont* font = glfontParse(bytes.data(), bytes.size(), "test.kff", text, sizeof text);
    if (why != nullptr) {
        *why = text;
    }
    return font;
}

class Fonts : public ::testing::Test {
protected:
    void SetUp() override
    {
        mainScreenWidth = 640;
        mainScreenHeight = 480;
        // The software type selects the printer that draws with glDrawPixels; the tests of the
        // page printer switch to the OpenGL type themselves. The pages are built while parsing
        // under either type.
        glCapRenderer.type = GLCAP_RENDERER_SOFTWARE;
        mainRendererCaps = mainRendererCaps2 = 0;
        messages.clear();
        DebugOutputs outputs;
        outputs.messageOut = messagesKeep;
        debugOutputsSet(outputs);
        fontRegClear();
        font = parse(letters());
        ASSERT_NE(nullptr, font);
        // The font is put into slot 1 directly, with no file name, so that handle 1 works without
        // any file on disk.
        fontRegTable[1] = FontRegEntry{nullptr, 1, font, 1};
        glfontSelect(1);
        glfontModeSet(0, 0);
        // Drops the calls made while parsing and selecting, so a test sees only those of its own
        // printing.
        gl.clear();
    }
    void TearDown() override
    {
        // Deselected before it is destroyed, so that the current font never points at freed
        // memory. The fixture frees the font itself, having made the entry by hand, and then
        // empties the table.
        glfontSelect(0);
        glfontDestroy(font);
        fontRegClear();
        glCapRenderer.type = GLCAP_RENDERER_SOFTWARE;
        mainRendererCaps = mainRendererCaps2 = 0;
        debugOutputsSet(DebugOutputs{});
    }
    // The pixel x of each drawn glyph's raster position.
    std::vector<int> drawnAt() const
    {
        std::vector<int> xs;
        for (const std::string& call : gl.calls) {
            float x = 0, y = 0;
            if (std::sscanf(call.c_str(), "glRasterPos2f(%f, %f)", &x, &y) == 2) {
                // Undoes the printer's mapping from pixels to the -1 to 1 range: pixel 100 is sent
                // as 100.325 / 640 * 2 - 1, which comes back as 100.325, loses the 0.325 and is
                // rounded to 100. Other recorded calls do not match the pattern and are passed
                // over.
                xs.push_back(int((x + 1.0f) / 2.0f * 640.0f - 0.325f + 0.5f));
            }
        }
        return xs;
    }
    std::vector<int> drawnRows() const
    {
        std::vector<int> ys;
        for (const std::string& call : gl.calls) {
            float x = 0, y = 0;
            if (std::sscanf(call.c_str(), "glRasterPos2f(%f, %f)", &x, &y) == 2) {
                // The y axis points up in OpenGL, hence 1 - y, so larger results lie lower on the
                // screen. The tests compare these rows with one another, not with the y given to
                // the printer.
                ys.push_back(int((1.0f - y) / 2.0f * 480.0f - 0.325f + 0.5f));
            }
        }
        return ys;
    }
    FakeGL gl;
    GlFont* font = nullptr;
};

TEST_F(Fonts, AmpersandsHighlightTheNextCharacterAndDoubleOnesPrintThemselves)
{
    // The bytes are alpha, red, green and blue from the top down, while glColor3ub takes red
    // first.
    const uint32_t colour = 0xFF10C8FFu; // red 255, green 200, blue 16
    glfontPrint(100, 50, colour, "&A&&B");
    const uint32_t bright = glfontHighlight(colour);
    EXPECT_EQ(0xFF15FFFFu, bright) << "200 and 255 are limited to 255, 16 becomes 21";
    // The highlight covers one glyph, after which the plain colour is set again, and the doubled
    // "&" is drawn in that colour as a glyph 3 wide. The pointer argument is this object and not
    // the glyph's bitmap, so the comparison works only because the record does not tell one
    // address from another.
    const std::vector<std::string> expected = {
        fakeGLCall("glColor3ub", GLubyte(0xFF), GLubyte(0xC8), GLubyte(0x10)),
        fakeGLCall("glColor3ub", GLubyte(0xFF), GLubyte(0xFF), GLubyte(0x15)),
        fakeGLCall("glDrawPixels", 4, 8, GLenum(0x8051), GLenum(GL_UNSIGNED_BYTE), static_cast<const void*>(this)),
        fakeGLCall("glColor3ub", GLubyte(0xFF), GLubyte(0xC8), GLubyte(0x10)),
        fakeGLCall("glDrawPixels", 3, 8, GLenum(0x8051), GLenum(GL_UNSIGNED_BYTE), static_cast<const void*>(this)),
        fakeGLCall("glDrawPixels", 4, 8, GLenum(0x8051), GLenum(GL_UNSIGNED_BYTE), static_cast<const void*>(this)),
    };
    EXPECT_EQ(expected, gl.only({"glColor3ub", "glDrawPixels"}));
    // A starts at 100, "&" follows 5 pixels later at 105, and B 4 pixels after that at 109. The
    // marker itself takes no room.
    EXPECT_EQ((std::vector<int>{100, 105, 109}), drawnAt());
    EXPECT_EQ(5 + 4 + 5, glfontWidth("&A&&B")) << "three characters";
    // The count is of printed characters and not of bytes: one character covers the marker and the
    // A behind it.
    EXPECT_EQ(5, glfontWidthN("&A&&B", 1));
}

TEST_F(Fonts, ATrailingAmpersandEndsThePrint)
{
    glfontPrint(0, 0, 0xFFFFFFFFu, "AB&");
    EXPECT_EQ(2u, gl.only({"glDrawPixels"}).size());
    // The lone marker adds no width, so only the 5 pixels each of A and B count.
    EXPECT_EQ(10, glfontWidth("AB&"));
}

TEST_F(Fonts, ShadowsLieInTheirDirectionOrUnderTheText)
{
    glfontModeSet(2, 0xFF000000u);
    // The count of 3 stops before the last B, for the shadow as well as for the text.
    glfontPrintN(100, 50, 0xFFFFFFFFu, "ABAB", 3);
    EXPECT_EQ((std::vector<int>{100, 105, 110, 100, 105, 110}), drawnAt()) << "three shadow and three text glyphs";
    const std::vector<int> rows = drawnRows();
    ASSERT_EQ(6u, rows.size());
    // The first three entries belong to the shadow. It is drawn whole before the text, so that no
    // shadow lands on top of a letter already printed.
    EXPECT_EQ(rows[3] + 1, rows[0]) << "mode 2 puts the shadow one pixel lower";
    EXPECT_EQ(fakeGLCall("glColor3ub", GLubyte(0), GLubyte(0), GLubyte(0)), gl.only({"glColor3ub"})[0]);
    gl.clear();
    glfontModeSet(3, 0xFF000000u);
    glfontPrint(100, 50, 0xFFFFFFFFu, "A");
    EXPECT_EQ(drawnRows()[0], drawnRows()[1]) << "mode 3 puts it under the text";
    EXPECT_EQ(drawnAt()[0], drawnAt()[1]);
}

TEST_F(Fonts, GlyphsOutsideTheScreenAreSkippedButKeepTheirAdvance)
{
    // A at 628 ends at 632 and is drawn. W would start at 633 and end at 643, past the 640
    // columns, so it is left out entirely instead of being cut.
    glfontPrint(640 - 12, 0, 0xFFFFFFFFu, "AW");
    EXPECT_EQ((std::vector<int>{628}), drawnAt()) << "W would stick out at the right edge";
    gl.clear();
    // The first A would start at -3 and is skipped, but its advance of 5 still counts, which puts
    // the second A at 2 and B at 7.
    glfontPrint(-3, 0, 0xFFFFFFFFu, "AAB");
    EXPECT_EQ((std::vector<int>{2, 7}), drawnAt()) << "the first glyph is skipped, the others keep their places";
}

TEST_F(Fonts, LinesAboveOrBelowTheScreenDrawNothing)
{
    // A glyph is 8 rows high, so at 479 and at -7 one row is still on the screen and the glyph is
    // drawn, while 480 and -8 leave none. A glyph cut at the top or bottom is thus kept, unlike
    // one cut at the side.
    struct Case {
        int32_t y;
        size_t drawn;
    } cases[] = {{480, 0}, {479, 1}, {-8, 0}, {-7, 1}};
    for (const Case& c : cases) {
        gl.clear();
        glfontPrint(10, c.y, 0xFFFFFFFFu, "A");
        EXPECT_EQ(c.drawn, gl.only({"glDrawPixels"}).size()) << "y " << c.y;
    }
}

TEST_F(Fonts, ThePagePrinterDrawsQuadsFromThePage)
{
    // Changing the type after the font was parsed is enough, since the page was already made in
    // SetUp.
    glCapRenderer.type = GLCAP_RENDERER_OPENGL;
    ASSERT_EQ(1, font->pages->count);
    const GlfontPage& page = font->pages->pages[0];
    EXPECT_EQ(64, page.width) << "four glyphs fit a 64 x 64 page";
    EXPECT_EQ(8, page.height) << "whose height shrinks to the power of two over the used rows";
    EXPECT_EQ(1, glfontPrintN(20, 30, 0x80FFFFFFu, "B", 1));
    const GlfontPagePlace& place = font->pages->places['B'];
    ASSERT_EQ(&page, place.page);
    EXPECT_EQ(15, place.x) << "after & and A, 4 pixels apart, on the first row";
    // The corners run top-left, bottom-left, bottom-right, top-right. The glyph's top has v 1 and
    // its bottom v 0, because the rows are stored bottom first, and screen positions carry the
    // same 0.325 pixel shift as in the pixel printer.
    const std::vector<std::string> expected = {
        fakeGLCall("glTexCoord2f", 15.0f / 64, 1.0f),
        fakeGLCall("glVertex2f", 20.325f / 640 * 2 - 1, 1 - 30.325f / 480 * 2),
        fakeGLCall("glTexCoord2f", 15.0f / 64, 0.0f),
        fakeGLCall("glVertex2f", 20.325f / 640 * 2 - 1, 1 - 38.325f / 480 * 2),
        fakeGLCall("glTexCoord2f", 19.0f / 64, 0.0f),
        fakeGLCall("glVertex2f", 24.325f / 640 * 2 - 1, 1 - 38.325f / 480 * 2),
        fakeGLCall("glTexCoord2f", 19.0f / 64, 1.0f),
        fakeGLCall("glVertex2f", 24.325f / 640 * 2 - 1, 1 - 30.325f / 480 * 2),
    };
    EXPECT_EQ(expected, gl.only({"glTexCoord2f", "glVertex2f"}));
    // The alpha byte 0x80 reaches the page printer's colour call, where the pixel printer passes
    // only three components.
    EXPECT_EQ(fakeGLCall("glColor4ub", GLubyte(255), GLubyte(255), GLubyte(255), GLubyte(0x80)),
              gl.only({"glColor4ub"})[0]);
    EXPECT_EQ(0u, gl.only({"glDrawPixels"}).size());
}

// The device quirks of the first flag word: 0x800 and 0x1000 move the v and
// u edges of a glyph's texture coordinates 0.1 texel inwards, and 0x40000
// keeps the page square, filters it linearly and moves the right u edge
// half a texel outwards.  The second word's bits change nothing.
TEST_F(Fonts, DeviceQuirksMoveTheGlyphTextureEdgesAndShapeThePages)
{
    glCapRenderer.type = GLCAP_RENDERER_OPENGL;
    // The second case sets the whole second word and the last one every other bit of the first, to
    // show that nothing else has an effect. Shifts add up: with 0x1000 and 0x40000 the right edge
    // is 19 - 0.1 + 0.5 = 19.4.
    const struct {
        uint32_t first, second;
        int32_t height;
        GLint filter;
        float u0, u1, v0, v1; // in texels
    } cases[] = {
        {0, 0, 8, GL_NEAREST, 15, 19, 0, 8},
        {0, ~0u, 8, GL_NEAREST, 15, 19, 0, 8},
        {0x800, 0, 8, GL_NEAREST, 15, 19, 0.1f, 7.9f},
        {0x1000, 0, 8, GL_NEAREST, 15.1f, 18.9f, 0, 8},
        {0x40000, 0, 64, GL_LINEAR, 15, 19.5f, 0, 8},
        {0x800 | 0x1000 | 0x40000, 0, 64, GL_LINEAR, 15.1f, 19.4f, 0.1f, 7.9f},
        {~(0x800u | 0x1000u | 0x40000u), 0, 8, GL_NEAREST, 15, 19, 0, 8},
    };
    for (const auto& c : cases) {
        // Set before parsing, because the page height and the filter are fixed when the page is
        // made.
        mainRendererCaps = c.first;
        mainRendererCaps2 = c.second;
        gl.clear();
        GlFont* quirked = parse(letters());
        ASSERT_NE(nullptr, quirked);
        const GlfontPage& page = quirked->pages->pages[0];
        EXPECT_EQ(64, page.width);
        EXPECT_EQ(c.height, page.height) << std::hex << c.first;
        const std::string min =
            fakeGLCall("glTexParameteri", GLenum(GL_TEXTURE_2D), GLenum(GL_TEXTURE_MIN_FILTER), c.filter);
        const std::string mag =
            fakeGLCall("glTexParameteri", GLenum(GL_TEXTURE_2D), GLenum(GL_TEXTURE_MAG_FILTER), c.filter);
        const std::vector<std::string> parameters = gl.only({"glTexParameteri"});
        ASSERT_EQ(4u, parameters.size());
        EXPECT_EQ(min, parameters[0]) << std::hex << c.first;
        EXPECT_EQ(mag, parameters[1]);

        fontRegTable[2] = FontRegEntry{nullptr, 2, quirked, 1};
        glfontSelect(2);
        gl.clear();
        EXPECT_EQ(1, glfontPrintN(20, 30, 0xFFFFFFFFu, "B", 1));
        // In texels: the top-left, bottom-left, bottom-right and top-right corners.
        const float expected[4][2] = {{c.u0, c.v1}, {c.u0, c.v0}, {c.u1, c.v0}, {c.u1, c.v1}};
        const std::vector<std::string> coordinates = gl.only({"glTexCoord2f"});
        ASSERT_EQ(4u, coordinates.size());
        // Read back from the record and scaled to texels, so one table serves pages of height 8
        // and 64. The tolerance allows for the rounding of the printed numbers.
        for (size_t i = 0; i < 4; ++i) {
            float u = 0, v = 0;
            ASSERT_EQ(2, std::sscanf(coordinates[i].c_str(), "glTexCoord2f(%f, %f)", &u, &v));
            EXPECT_NEAR(expected[i][0], u * 64, 1e-3) << std::hex << c.first << " " << c.second << " corner " << i;
            EXPECT_NEAR(expected[i][1], v * float(c.height), 1e-3) << std::hex << c.first << " corner " << i;
        }
        // Another font has to be current and slot 2 empty before the font is destroyed, or the
        // registry would still lead to it.
        glfontSelect(1);
        fontRegTable[2] = FontRegEntry{nullptr, 2, nullptr, 0};
        glfontDestroy(quirked);
    }
}

// A renderer change frees the pages and recreates them for the new device:
// a device that wants square pages gets them even though the font was
// packed for one that did not, and the other way round; the glyphs keep
// their places and the texture coordinates follow the new page height.
TEST_F(Fonts, PagesRecreatedAfterADeviceChangeTakeTheNewDevicesShape)
{
    glCapRenderer.type = GLCAP_RENDERER_OPENGL;
    const struct {
        uint32_t before, after;
        int32_t height;
        GLint filter;
    } cases[] = {
        {0, 0x40000, 64, GL_LINEAR},
        {0x40000, 0, 8, GL_NEAREST},
    };
    for (const auto& c : cases) {
        mainRendererCaps = c.before;
        GlFont* changed = parse(letters());
        ASSERT_NE(nullptr, changed);
        fontRegTable[2] = FontRegEntry{nullptr, 2, changed, 1};
        // Frees the textures for the old device but keeps what is needed to build them again; the
        // flags change only afterwards, so the recreation is the first step to see the new ones.
        glfontPagesFree(changed);
        mainRendererCaps = c.after;
        gl.clear();
        glfontRecreate(changed);
        const GlfontPage& page = changed->pages->pages[0];
        EXPECT_EQ(1, changed->pages->count);
        EXPECT_EQ(64, page.width);
        EXPECT_EQ(c.height, page.height) << std::hex << c.after;
        // The stored reciprocal must follow the new height, since a page that grew from 8 to 64
        // rows with 1/8 left in place would give coordinates eight times too large.
        EXPECT_FLOAT_EQ(1.0f / float(c.height), page.invHeight);
        EXPECT_EQ((std::vector<std::string>{fakeGLCall("glTexImage2D", GLenum(GL_TEXTURE_2D), 0, GLint(GL_RGBA), 64,
                                                       c.height, 0, GLenum(GL_RGBA), GLenum(GL_UNSIGNED_BYTE),
                                                       static_cast<const void*>(this))}),
                  gl.only({"glTexImage2D"}));
        EXPECT_EQ(fakeGLCall("glTexParameteri", GLenum(GL_TEXTURE_2D), GLenum(GL_TEXTURE_MIN_FILTER), c.filter),
                  gl.only({"glTexParameteri"})[0]);
        const GlfontPagePlace& place = changed->pages->places['B'];
        // The places still point at the same page object, so recreation has to fill the pages
        // where they are and not move them.
        EXPECT_EQ(&page, place.page);
        EXPECT_EQ(15, place.x);
        EXPECT_EQ(0, place.y);

        glfontSelect(2);
        gl.clear();
        EXPECT_EQ(1, glfontPrintN(20, 30, 0xFFFFFFFFu, "B", 1));
        float u = 0, v = 0;
        ASSERT_EQ(2, std::sscanf(gl.only({"glTexCoord2f"})[0].c_str(), "glTexCoord2f(%f, %f)", &u, &v));
        // The top edge is 8 texels up: v is 8 / 64 = 0.125 on the square page and 1 on the low
        // one.
        EXPECT_NEAR(8.0f, v * float(c.height), 1e-3) << "the glyph's top edge, in texels";
        glfontSelect(1);
        fontRegTable[2] = FontRegEntry{nullptr, 2, nullptr, 0};
        glfontDestroy(changed);
    }
}

TEST_F(Fonts, GlyphsThatFillAPageSpreadOverSeveralAndAFifthIsRefused)
{
    // 40 x 40 glyphs: five to a row and five rows of a 256 page take 25.
    kffwrite::Font big;
    big.lineHeight = 40;
    big.cellHeight = 40;
    // With 4 pixels between them, five glyphs take 5 * 40 + 4 * 4 = 216 columns and a sixth would
    // end at 260. Sixty glyphs therefore fill two pages of 25 and leave ten for a third.
    for (int code = 0; code < 60; ++code) {
        big.glyphs.push_back(glyph(code + 32, 40, 40));
    }
    messages.clear();
    GlFont* three = parse(kffwrite::write(big));
    ASSERT_NE(nullptr, three);
    EXPECT_EQ(3, three->pages->count);
    EXPECT_NE(std::string::npos, messages.find("\nglfontCreate: page 1 [256.256]"));
    EXPECT_NE(std::string::npos, messages.find("\nglfontCreate: page 3 [256.128]"))
        << "two rows of ten glyphs: 84 rows used";
    // The last code, 91, must point into the third page, so places are tied to the page they were
    // packed on.
    EXPECT_EQ(&three->pages->pages[2], three->pages->places[32 + 59].page);
    glfontDestroy(three);
    // Now 101 glyphs, one more than the 4 * 25 = 100 that four pages hold.
    for (int code = 60; code < 101; ++code) {
        big.glyphs.push_back(glyph(code + 32, 40, 40));
    }
    std::string why;
    EXPECT_EQ(nullptr, parse(kffwrite::write(big), &why));
    EXPECT_EQ("test.kff: glyphs need more than four pages", why);
}

TEST_F(Fonts, GlyphOffsetsKeepTheRestOfTheCell)
{
    kffwrite::Font font2;
    kffwrite::Glyph g = glyph('A', 4, 6, 0);
    // One column and two rows are cut from the 4 x 6 cell, which leaves 3 x 4 pixels.
    g.xOffset = 1;
    g.yOffset = 2;
    for (int row = 0; row < 6; ++row) {
        for (int column = 0; column < 4; ++column) {
            // Each pixel holds its own index modulo 16, so a wrong row or column shows up at once:
            // row 5, column 1 is 21 and is stored as 5, the first kept value.
            g.coverage[size_t(row * 4 + column)] = uint8_t(row * 4 + column) & 15;
        }
    }
    font2.glyphs = {g};
    GlFont* offset = parse(kffwrite::write(font2));
    ASSERT_NE(nullptr, offset);
    const GlyphInfo* info = offset->glyphs['A'];
    // Rows 2..5, columns 1..3, bottom row first.
    const std::vector<uint8_t> kept(info->bitmap, info->bitmap + 12);
    EXPECT_EQ((std::vector<uint8_t>{5, 6, 7, 1, 2, 3, 13, 14, 15, 9, 10, 11}), kept);
    fontRegTable[2] = FontRegEntry{nullptr, 2, offset, 1};
    glfontSelect(2);
    glfontPrint(0, 0, 0xFFFFFFFFu, "A");
    EXPECT_EQ(
        fakeGLCall("glDrawPixels", 3, 4, GLenum(0x8051), GLenum(GL_UNSIGNED_BYTE), static_cast<const void*>(this)),
        gl.only({"glDrawPixels"})[0]);
    glfontSelect(1);
    glfontDestroy(offset);
    fontRegTable[2] = FontRegEntry{nullptr, 2, nullptr, 0};
}

TEST_F(Fonts, DamagedFilesAreRefusedWithTheirFault)
{
    const std::vector<uint8_t> good = letters();
    // Works on a copy, since the bytes are passed by value, so each case below has exactly one
    // fault. Values are written low byte first.
    auto put32 = [](std::vector<uint8_t> bytes, size_t at, uint32_t value) {
        for (int i = 0; i < 4; ++i) {
            bytes[at + size_t(i)] = uint8_t(value >> (8 * i));
        }
        return bytes;
    };
    // Each character code has a 4-byte offset in a table that starts at byte 68; that of A, code
    // 65, is at 68 + 260 = 328.
    const size_t recordA = 68 + 4 * 'A';
    // The low two bytes are enough because this small file keeps its records below 65536.
    const uint32_t glyphA = uint32_t(good[recordA]) | uint32_t(good[recordA + 1]) << 8;
    auto put16 = [](std::vector<uint8_t> bytes, size_t at, uint16_t value) {
        bytes[at] = uint8_t(value);
        bytes[at + 1] = uint8_t(value >> 8);
        return bytes;
    };
    // The values lie just past a limit where they can: 5 glyphs against the 4 present, an offset
    // of 5 in a glyph 4 wide. The record offset 0xFFFFFFF0 would wrap around in 32 bits once a
    // record's size is added, so it must be refused without relying on that sum.
    const struct {
        std::vector<uint8_t> bytes;
        const char* fault;
    } cases[] = {
        {std::vector<uint8_t>(good.begin(), good.begin() + 1000), "shorter than its header"},
        {put32(good, 12, 5), "glyph count differs from the glyph records"},
        {put32(good, 12, 300), "glyph count outside 0-256"},
        {put32(good, 32, 0), "glyph image outside the file"},
        {put32(good, 48, uint32_t(good.size() + 1)), "glyph image outside the file"},
        {put32(good, recordA, uint32_t(good.size() - 4)), "glyph record outside the file"},
        {put32(good, recordA, 0xFFFFFFF0u), "glyph record outside the file"},
        {put16(good, glyphA + 8, 5), "glyph with a negative size or an offset beyond it"},
        {put16(good, glyphA + 6, 9), "glyph outside the glyph image"},
        {put16(good, glyphA, 20), "glyph outside the glyph image"},
        {put32(good, 20, 0), "spacing or line height out of range"},
    };
    for (const auto& c : cases) {
        std::string why;
        EXPECT_EQ(nullptr, parse(c.bytes, &why)) << c.fault;
        EXPECT_EQ(std::string("test.kff: ") + c.fault, why);
    }
}

TEST_F(Fonts, FormattedTextsAreBoundedAndCentringHalvesDownwards)
{
    FontPrintRecord printed;
    const std::string wide(3000, 'A');
    glfontPrintF(0, 0, 0xFFFFFFFFu, "%s", wide.c_str());
    ASSERT_EQ(1u, printed.texts.size());
    // The text is cut to leave room for the terminating zero, and the width below is measured on
    // the same cut text at 5 pixels a letter.
    EXPECT_EQ(GLFONT_PRINTF_CAPACITY - 1, printed.texts[0].text.size());
    EXPECT_EQ(int32_t(5 * (GLFONT_PRINTF_CAPACITY - 1)), glfontWidthF("%s", wide.c_str()));
    printed.clear();
    // The rectangle is 21 wide and 11 high and the text 10 by 8, so both leftovers are odd: 11 / 2
    // gives 5 and 3 / 2 gives 1, for a start at 15, 21.
    const PrimRect rect{10, 20, 31, 31};
    glfontPrintCentredRect(&rect, 0xFFFFFFFFu, "AB");
    EXPECT_EQ(10 + (21 - 10) / 2, printed.texts[0].x);
    EXPECT_EQ(20 + (11 - 8) / 2, printed.texts[0].y);
    glfontPrintCentredX(5, 0xFFFFFFFFu, "AB");
    EXPECT_EQ((640 - 10) / 2, printed.texts[1].x);
}

// The registry over the sample data's fonts.
class FontRegistry : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fileBasePathSet(OV_BINARY_DIR "/data/"));
        // The table is shared by the whole program, so entries left by other tests would shift the
        // handles expected here.
        fontRegClear();
        messages.clear();
        DebugOutputs outputs;
        outputs.messageOut = messagesKeep;
        debugOutputsSet(outputs);
        langLanguage = 0;
    }
    void TearDown() override
    {
        // The registry loaded these fonts itself, so it also frees them, unlike the hand-made
        // entry of the other fixture.
        fontRegFreeAll();
        langLanguage = 0;
        fileBasePathSet("");
        debugOutputsSet(DebugOutputs{});
    }
};

TEST_F(FontRegistry, OneEntryPerNameComparedWithItsCase)
{
    const FontHandle first = fontRegAcquire("default.kff");
    EXPECT_EQ(1, first);
    EXPECT_EQ(first, fontRegAcquire("default.kff"));
    // A repeated name returns the same handle and adds a user instead of loading the file again.
    EXPECT_EQ(2, fontRegTable[first].useCount);
    const FontHandle upper = fontRegAcquire("DEFAULT.kff");
    EXPECT_EQ(2, upper) << "names differing in case are two entries";
    EXPECT_NE(fontRegFontGet(first), fontRegFontGet(upper));
    EXPECT_EQ(nullptr, fontRegFontGet(0));
    // Handles run from 1 to 32. Zero means no font, and 33 lies past the table, so both must give
    // null and not read outside it.
    EXPECT_EQ(nullptr, fontRegFontGet(33));
}

TEST_F(FontRegistry, FontsComeFromTheLanguageFolder)
{
    char path[64];
    fontRegPath(path, sizeof path, 2, "default.kff");
    EXPECT_STREQ("fonts\\German\\default.kff", path);
    // Language 5 has no folder of its own, so the path falls back to the plain fonts folder.
    fontRegPath(path, sizeof path, 5, "default.kff");
    EXPECT_STREQ("fonts\\default.kff", path);
    // One name in three folders, told apart by their line heights.
    TempFolder folder;
    const struct {
        const char* name;
        int lineHeight;
    } files[] = {{"fonts/English/a.kff", 8}, {"fonts/German/a.kff", 20}, {"fonts/a.kff", 30},
                 {"fonts/English/b.kff", 9}, {"fonts/German/b.kff", 21}, {"fonts/b.kff", 31}};
    for (const auto& file : files) {
        kffwrite::Font font;
        font.lineHeight = file.lineHeight;
        font.glyphs = {glyph('A', 2, 2)};
        const std::vector<uint8_t> bytes = kffwrite::write(font);
        folder.write(file.name, std::string(bytes.begin(), bytes.end()));
    }
    ASSERT_TRUE(fileBasePathSet(folder.path().c_str()));
    const FontHandle a = fontRegAcquire("a.kff");
    const FontHandle b = fontRegAcquire("b.kff");
    EXPECT_EQ(8, fontRegFontGet(a)->lineHeight);
    glfontSelect(b);
    langLanguage = 2;
    // Each entry's font is replaced under its old handle. Font pointers taken before the reload
    // must not be kept, which is why the test asks for them again.
    fontRegReloadLanguage();
    EXPECT_EQ(20, fontRegFontGet(a)->lineHeight);
    EXPECT_EQ(b, glfontCurrentGet()) << "the current font is selected again";
    EXPECT_EQ(21, glfontHeight());
    EXPECT_EQ(a, fontRegAcquire("a.kff")) << "handles stay";
    langLanguage = 5;
    fontRegReloadLanguage();
    EXPECT_EQ(30, fontRegFontGet(a)->lineHeight);
    EXPECT_EQ(31, glfontHeight());
}

TEST_F(FontRegistry, AThirtyThirdNameGetsAWarningAndPrintsNothing)
{
    // Thirty-two spellings of one file, which the disk finds whatever the case.
    for (int i = 0; i < 32; ++i) {
        std::string name = "default.kff";
        // The five bits of i choose the case of the first five letters, giving 32 distinct names:
        // 0 leaves "default.kff" and 3 gives "DEfault.kff".
        for (int bit = 0; bit < 5; ++bit) {
            if (i & (1 << bit)) {
                name[size_t(bit)] = char(name[size_t(bit)] - 'a' + 'A');
            }
        }
        EXPECT_EQ(i + 1, fontRegAcquire(name.c_str()));
    }
    // A full table returns handle 0, which can be selected like any other: printing then draws
    // nothing and widths are 0, so callers need no check of their own.
    EXPECT_EQ(0, fontRegAcquire("Big_Font.kff"));
    EXPECT_NE(std::string::npos, messages.find("fontRegAcquire: no room for font Big_Font.kff")) << messages;
    FakeGL gl;
    glfontSelect(0);
    glfontPrint(10, 10, 0xFFFFFFFFu, "A");
    EXPECT_TRUE(gl.calls.empty());
    EXPECT_EQ(0, glfontWidth("A"));
}

} // namespace
