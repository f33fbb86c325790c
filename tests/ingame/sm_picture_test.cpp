// The sensors map's blobs under the test's X server: a covered blob at the
// plane's height gets a disc of the blob colour faded by the depth cue, a
// blob in the fog of war gets none, and a blob around the camera gets no
// disc but is still the one under the mouse; a device that cannot draw faded
// rings gets the filled disc instead of one.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <string>

#include "core/main.h"
#include "core/mainoptions.h"
#include "ingame/sm.h"
#include "ingame/smlocal.h"
#include "orders/sel.h"
#include "render/gldll.h"
#include "render/prim.h"
#include "render/view.h"
#include "tests/support/gl_screen.h"
#include "ui/mouse.h"
#include "universe/bob.h"
#include "universe/univ.h"

namespace {

constexpr int32_t W = 640, H = 480;

class SensorsMapPicture : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string why;
        ASSERT_TRUE(screen.open("opengl32.dll", W, H, &why)) << why;
        keptWidth = mainScreenWidth;
        keptHeight = mainScreenHeight;
        keptFuzzy = fuzzyBlobs;
        keptCaps2 = mainRendererCaps2;
        mainScreenWidth = W;
        mainScreenHeight = H;
        fuzzyBlobs = 0;
        glTestFlat2D();
        glDll.glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glDll.glClear(GL_COLOR_BUFFER_BIT);
        listSetEmpty(&blobs);
        smCurBlobColor = colorRGBA(32, 5, 182);
        smCurBlobColorHigh = colorRGBA(5, 182, 32);
        smCurBlobColorLow = colorRGBA(182, 5, 32);
        smCurClearColor = colorRGBA(0, 0, 0);
        smCurWorldPlaneColor = colorRGBA(0, 0, 0);
        camSetup(&smCamera, 100000.0f);
        smCamera.lookatpoint = {0.0f, 0.0f, 0.0f};
        smCamera.eyeposition = {0.0f, -100000.0f, 1.0f};
        smCamera.upvector = {0.0f, 0.0f, 1.0f};
        smCamera.fieldofview = 45.0f;
        mouseCursorX = W / 2;
        mouseCursorY = H / 2;
    }
    void TearDown() override
    {
        smDrawStateFree();
        listSetEmpty(&blobs);
        fuzzyBlobs = keptFuzzy;
        mainRendererCaps2 = keptCaps2;
        mainScreenWidth = keptWidth;
        mainScreenHeight = keptHeight;
        screen.close();
    }
    void add(Blob& blob, Vector3 centre, float radius, uint32_t flags)
    {
        blob.centre = centre;
        blob.radius = radius;
        blob.flags = flags;
        listAppend(&blobs, &blob.node, &blob);
    }
    Blob* draw()
    {
        glDll.glMatrixMode(GL_PROJECTION);
        glDll.glLoadIdentity();
        viewPerspective(smCamera.fieldofview, double(W) / double(H), 1000.0, 1000000.0);
        glDll.glMatrixMode(GL_MODELVIEW);
        glDll.glLoadIdentity();
        const Camera& c = smCamera;
        viewLookAt(c.eyeposition.x, c.eyeposition.y, c.eyeposition.z, 0.0, 0.0, 0.0, 0.0, 0.0, 1.0);
        glDll.glGetFloatv(GL_MODELVIEW_MATRIX, &modelView.m11);
        glDll.glGetFloatv(GL_PROJECTION_MATRIX, &projection.m11);
        return smBlobsDraw(&smCamera, &blobs, &modelView, &projection, 0);
    }
    // Where a point lies on screen in the drawing's matrices.
    void pixelOf(const Vector3& point, int32_t* x, int32_t* y) const
    {
        float sx, sy, sr;
        selPointScreenProject(&modelView, &projection, &point, 1.0f, &sx, &sy, &sr);
        *x = W / 2 + int32_t(float(W) * sx / 2.0f);
        *y = H / 2 - int32_t(float(H) * sy / 2.0f);
    }
    GLTestScreen screen;
    LinkedList blobs{};
    Matrix4 modelView{}, projection{};
    int32_t keptWidth = 0, keptHeight = 0, keptFuzzy = 0;
    uint32_t keptCaps2 = 0;
};

TEST_F(SensorsMapPicture, ACoveredBlobAtThePlaneGetsADiscOfTheBlobColourFadedByDistance)
{
    Blob covered{}, fog{};
    add(covered, {0.0f, 0.0f, 0.0f}, 2000.0f, 0x10);
    add(fog, {30000.0f, 0.0f, 0.0f}, 2000.0f, 0);
    EXPECT_EQ(&covered, draw()) << "the blob under the mouse";
    // The blobs lie at the ends of the depth cue's range, the covered one 750
    // of its 5903 units from its start: 223/256 of its own colour.
    // (Off the centre's row and column, where the plane's spokes and ticks run.)
    const GLTestPixel inside = screen.pixel(W / 2 + 5, H / 2 - 5);
    EXPECT_TRUE(glTestNear(inside, 27, 4, 158, 3)) << inside;
    int32_t x, y;
    pixelOf(fog.centre, &x, &y);
    EXPECT_TRUE(glTestNear(screen.pixel(x, y), 0, 0, 0)) << "no disc in the fog of war";
    EXPECT_TRUE(glTestNear(screen.pixel(W / 2 + 40, H / 2 - 5), 0, 0, 0)) << "the disc ends at its ring";
}

TEST_F(SensorsMapPicture, FadedRingsGiveWayToDiscsOnADeviceThatCannotDrawThem)
{
    Blob covered{}, fog{};
    add(covered, {0.0f, 0.0f, 0.0f}, 2000.0f, 0x10);
    add(fog, {30000.0f, 0.0f, 0.0f}, 2000.0f, 0);
    glDll.glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    fuzzyBlobs = 1;
    // Near the disc's rim (13 pixels out): a faded ring is dimmer there than
    // at the blob's centre, a filled disc is not.
    const int32_t rimX = W / 2 + 12, rimY = H / 2 - 5;
    mainRendererCaps2 = 0;
    draw();
    const GLTestPixel faded = screen.pixel(rimX, rimY);
    EXPECT_LT(faded.b, 150) << "the ring fades towards its rim: " << faded;
    glDll.glClear(GL_COLOR_BUFFER_BIT);
    mainRendererCaps2 = 0x4;
    draw();
    const GLTestPixel full = screen.pixel(rimX, rimY);
    EXPECT_TRUE(glTestNear(full, 27, 4, 158, 3)) << "the device's flag asks for the filled disc: " << full;
}

TEST_F(SensorsMapPicture, ABlobAroundTheCameraGetsNoDiscButIsStillUnderTheMouse)
{
    Blob around{};
    add(around, {0.0f, 0.0f, 0.0f}, 400000.0f, 0x10);
    EXPECT_EQ(&around, draw());
    EXPECT_TRUE(glTestNear(screen.pixel(W / 2 + 5, H / 2 - 5), 0, 0, 0)) << screen.pixel(W / 2 + 5, H / 2 - 5);
}

} // namespace
