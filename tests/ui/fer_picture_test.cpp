// Front-end images drawn for real on the system GL under the test's X
// server: placement by the bottom-left corner, as textures and as pixel copies.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include "core/main.h"
#include "fer_fixture.h"
#include "fer_screen.h"
#include "render/lif.h"
#include "ui/fer.h"

namespace {

using lifwrite::rgba;

// A 6 x 4 picture, red with a green top row and a blue left column.
lifwrite::Image marked()
{
    lifwrite::Image image = lifwrite::solid(6, 4, rgba(255, 0, 0));
    for (int x = 0; x < 6; ++x) {
        image.at(x, 0) = rgba(0, 255, 0);
    }
    for (int y = 1; y < 4; ++y) {
        image.at(0, y) = rgba(0, 0, 255);
    }
    return image;
}

void expectMarkedAt(const GLTestScreen& glScreen, int x, int y)
{
    EXPECT_TRUE(glTestNear(glScreen.pixel(x, y - 4), 0, 255, 0)) << glScreen.pixel(x, y - 4);
    EXPECT_TRUE(glTestNear(glScreen.pixel(x + 5, y - 4), 0, 255, 0)) << glScreen.pixel(x + 5, y - 4);
    EXPECT_TRUE(glTestNear(glScreen.pixel(x, y - 1), 0, 0, 255)) << glScreen.pixel(x, y - 1);
    EXPECT_TRUE(glTestNear(glScreen.pixel(x + 5, y - 1), 255, 0, 0)) << glScreen.pixel(x + 5, y - 1);
    // Nothing outside columns x .. x + 5 and rows y - 4 .. y - 1.
    for (const auto& [px, py] : {std::pair{x - 1, y - 2}, {x + 6, y - 2}, {x + 2, y - 5}, {x + 2, y}}) {
        EXPECT_TRUE(glTestNear(glScreen.pixel(px, py), 0, 0, 0)) << px << ", " << py << ": " << glScreen.pixel(px, py);
    }
}

TEST_F(FerScreen, ATextureCoversTheImageAboveItsBottomLeftCorner)
{
    images.standard("menu_arrow", marked());
    ferDraw(100, 50, ferStdImage(142, 0, 0));
    expectMarkedAt(screen, 100, 50);
}

TEST_F(FerScreen, APixelCopyCoversTheSamePixels)
{
    images.standard("menu_arrow", marked());
    ferForcePixels = 1;
    ferDraw(300, 200, ferStdImage(142, 0, 0));
    ferForcePixels = 0;
    expectMarkedAt(screen, 300, 200);
}

TEST_F(FerScreen, SixteenBitTexelsDrawOnTheSystemLibrary)
{
    images.standard("menu_arrow", marked());
    ferTexFormat16 = 1;
    ferDraw(20, 460, ferStdImage(142, 0, 0));
    expectMarkedAt(screen, 20, 460);
}

TEST_F(FerScreen, PicturesAreNamedByTheRegionAndDrawnAtItsBottomLeft)
{
    images.file("Pics/title.lif", marked());
    static char name[] = "Pics\\title.lif";
    Region region{};
    region.x0 = 40;
    region.y0 = 10;
    region.x1 = 200;
    region.y1 = 80;
    region.id = reinterpret_cast<uintptr_t>(name);
    ferPictureDraw(&region);
    // Pictures keep the rows as authored: the green row on top.
    expectMarkedAt(screen, 40, 80);
    EXPECT_EQ(0, int(glDll.glIsEnabled(GL_ALPHA_TEST)));
}

} // namespace
