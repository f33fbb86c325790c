// Registered textures drawn for real on Mesa under the test's X server, on
// the system library and on the in-house one: one texture loaded for two
// players shows each player's base and stripe colours where its masks say,
// and a paletted texture drawn through the no-palette pool shows its palette.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/file.h"
#include "lifwrite/lifwrite.h"
#include "render/glcap.h"
#include "render/gldll.h"
#include "render/nopal.h"
#include "render/rndstate.h"
#include "render/tr.h"
#include "render/trload.h"
#include "tests/support/gl_screen.h"
#include "tests/support/temp_folder.h"

namespace {

// Runs each test once per GL library, named by the parameter. Pictures are written as files to a
// temporary folder, registered, loaded and drawn on a real 640 x 480 screen, and the pixels read
// back are compared with computed colours.
class TexturesDrawn : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(screen.open(GetParam(), 640, 480, &why)) << why;
        ASSERT_TRUE(fileBasePathSet((data.path() + "/").c_str()));
        const std::vector<uint8_t> list = lifwrite::writeList({});
        // An empty list file is put in place before trInit runs, and the base path is set before
        // that so the texture code looks in this folder.
        data.write("textures.ll", std::string(list.begin(), list.end()));
        glTestFlat2D();
        glDll.glDisable(GL_BLEND);
        glDll.glColor4f(1, 1, 1, 1);
        glDll.glClearColor(0, 0, 0, 1);
        glDll.glClear(GL_COLOR_BUFFER_BIT);
        trInit();
        // Without filtering, a texel keeps its flat colour across its whole column, so a pixel
        // from the middle can be compared directly.
        trBilinear = false;
    }
    void TearDown() override
    {
        // Textures are released here, while the screen member and its GL context still exist.
        trClose();
        trBilinear = true;
        fileBasePathSet("");
        rndStateReset();
    }
    void image(const std::string& name, const std::vector<uint8_t>& bytes)
    {
        // Tests register the bare name; the extension is added here for the file.
        data.write(name + ".LiF", std::string(bytes.begin(), bytes.end()));
    }
    // The texture over the screen's columns from x0 to x1 (-1 to 1), all rows.
    static void quad(TextureHandle handle, float x0, float x1)
    {
        trBind(handle);
        rndSetTexturing(1);
        glDll.glBegin(GL_QUADS);
        // The first texture row goes to the top of the screen.
        glDll.glTexCoord2f(0, 0);
        glDll.glVertex2f(x0, 1);
        glDll.glTexCoord2f(1, 0);
        glDll.glVertex2f(x1, 1);
        glDll.glTexCoord2f(1, 1);
        glDll.glVertex2f(x1, -1);
        glDll.glTexCoord2f(0, 1);
        glDll.glVertex2f(x0, -1);
        glDll.glEnd();
    }
    GLTestScreen screen;
    TempFolder data;
    std::string why;
};

// Colourising by the formula, in double precision.
int mixed(int source, int base, int stripe, double wBase, double wStripe)
{
    // The base is mixed into the source first and the stripe is laid over the result, so a stripe
    // weight of 1 hides both. Source 100 with base 200 at weight 128/255 gives 150.
    return int(255.0 *
               (stripe / 255.0 * wStripe + (1 - wStripe) * (base / 255.0 * wBase + source / 255.0 * (1 - wBase))));
}

} // namespace

TEST_P(TexturesDrawn, EachPlayersSchemeShowsItsColoursWhereTheMasksSay)
{
    // Four texels: all base, half base, all stripe, neither.
    lifwrite::Image picture = lifwrite::solid(4, 1, lifwrite::rgba(100, 100, 100));
    picture.baseMask = {255, 128, 0, 0};
    picture.stripeMask = {0, 0, 255, 0};
    image("hull", lifwrite::write(picture));
    const TextureColorInfo players[2] = {{colorRGBA(200, 30, 0), colorRGBA(0, 0, 250)},
                                         {colorRGBA(20, 220, 40), colorRGBA(250, 250, 0)}};
    const TextureHandle p0 = trRegisterName("hull", &players[0], nullptr);
    const TextureHandle p1 = trRegisterName("hull", &players[1], nullptr);
    // One name with two colour sets must give two schemes, or both halves of the screen would show
    // the same player's colours.
    ASSERT_NE(trHandleScheme(p0), trHandleScheme(p1));
    // Registration alone does not load the picture; this has to come before the first quad.
    trPendingLoad();
    quad(p0, -1, 0);
    quad(p1, 0, 1);
    const double weights[4][2] = {{1, 0}, {128 / 255.0, 0}, {0, 1}, {0, 0}};
    for (int player = 0; player < 2; player++) {
        const TextureColorInfo& c = players[player];
        for (int texel = 0; texel < 4; texel++) {
            const double wb = weights[texel][0];
            const double ws = weights[texel][1];
            // Each player has 320 columns and each texel 80 of them; the 40 moves to the middle.
            // Player 1, texel 2 is read at x = 520.
            const GLTestPixel pixel = screen.pixel(player * 320 + texel * 80 + 40, 240);
            EXPECT_TRUE(glTestNear(pixel, mixed(100, int(colorRed(c.base)), int(colorRed(c.stripe)), wb, ws),
                                   mixed(100, int(colorGreen(c.base)), int(colorGreen(c.stripe)), wb, ws),
                                   mixed(100, int(colorBlue(c.base)), int(colorBlue(c.stripe)), wb, ws), 2))
                << "player " << player << " texel " << texel << ": " << pixel;
        }
    }
}

TEST_P(TexturesDrawn, APalettedTextureThroughTheNoPalettePoolShowsItsPalette)
{
    ASSERT_TRUE(glCapRenderer.noPalette) << "neither library has shared texture palettes";
    lifwrite::PalettedImage picture;
    picture.width = 2;
    picture.height = 1;
    // Two scattered indices with very different colours: a palette read at the wrong place would
    // not match either.
    picture.indices = {3, 7};
    picture.palette[3] = lifwrite::rgba(240, 16, 32);
    picture.palette[7] = lifwrite::rgba(48, 96, 224);
    image("panel", lifwrite::write(picture));
    const TextureHandle handle = trRegisterName("panel", nullptr, nullptr);
    trPendingLoad();
    ASSERT_EQ(TF_PALETTED, trTextureRegistry[trHandleIndex(handle)].flags & TF_PALETTED);
    quad(handle, -1, 1);
    // The pool's 16-bit texels keep the high four bits of each channel.
    const bool packed = glCapTexFormatLookup(0x805B) != 0;
    // Dropping the low four bits and multiplying by 17 spreads 0 to 15 over 0 to 255: 240 becomes
    // 255, 16 becomes 17 and 96 becomes 102.
    const auto level = [packed](int c) { return packed ? (c >> 4) * 17 : c; };
    EXPECT_TRUE(glTestNear(screen.pixel(160, 240), level(240), level(16), level(32), 2)) << screen.pixel(160, 240);
    EXPECT_TRUE(glTestNear(screen.pixel(480, 240), level(48), level(96), level(224), 2)) << screen.pixel(480, 240);
    // Bytes counted in the pool confirm that the texture went through it and not by another path.
    EXPECT_GT(trNoPalGLBytes, 0);
}

// Test names may hold letters and digits but no dots, so the library's first letter picks a
// readable name instead.
INSTANTIATE_TEST_SUITE_P(BothLibraries, TexturesDrawn, ::testing::Values("opengl32.dll", "mrx.dll"),
                         [](const auto& name) { return std::string(name.param[0] == 'o' ? "System" : "InHouse"); });
