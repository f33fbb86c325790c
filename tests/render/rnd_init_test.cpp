// The renderer's start-up, re-creation and release on the recording renderer.
#include <gtest/gtest.h>

#include "core/mainoptions.h"
#include "core/mainrender.h"
#include "render/glcap.h"
#include "render/rnd.h"
#include "render/rndstate.h"
#include "tests/support/fake_gl.h"
#include "ui/region.h"

namespace {

// Starts each test with the renderer's state reset, the in-house library served and the regions
// up; the teardown undoes this in reverse.
class StartUp : public ::testing::Test {
protected:
    void SetUp() override
    {
        mainRendererCaps = mainRendererCaps2 = 0;
        rndStateReset();
        gl.inHouseServe();
        gl.clear();
        // If this fails, gtest skips the test's body but still runs TearDown.
        ASSERT_EQ(0, regionInit());
    }
    void TearDown() override
    {
        regionExit();
        rndStateReset();
    }
    FakeGL gl;
};

TEST_F(StartUp, InHouseContextAndTheDefaultState)
{
    const RndInitParams params = {800, 600, nullptr};
    // The two entry points report in opposite ways: rndInit() returns 0 for success,
    // rndContextReinit() returns 1.
    ASSERT_EQ(0, rndInit(&params));
    // The window is created with 640 whatever size is asked for; the requested 800 x 600 goes to
    // the position call.
    EXPECT_EQ((std::vector<std::string>{
                  fakeGLCall("mrxCreateWindow", static_cast<PlatWindow*>(nullptr), 640, 16), fakeGLCall("mrxauxInitPosition", 0, 0, 800, 600, 16)}),
              gl.only({"mrxCreateWindow", "mrxauxInitPosition"}));
    // Compared whole and in order over the eight call names listed at the end, so an extra
    // glEnable fails it as well.
    EXPECT_EQ((std::vector<std::string>{
                  fakeGLCall("glClearColor", 0.0f, 0.0f, 0.0f, 1.0f), fakeGLCall("glClearDepth", 1.0),
                  fakeGLCall("glBlendFunc", GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA), fakeGLCall("glEnable", GL_DEPTH_TEST),
                  fakeGLCall("glEnable", GL_LIGHTING), "glLightfv(16384, 4608, [0.9 0.5 0.5 1])",
                  "glLightfv(16384, 4609, [0.8 0.8 0.8 1])", "glLightfv(16384, 4610, [1 1 1 1])",
                  fakeGLCall("glLightModelf", GL_LIGHT_MODEL_TWO_SIDE, 1.0f), fakeGLCall("glEnable", GL_LIGHT0),
                  fakeGLCall("glCullFace", GL_BACK), fakeGLCall("glEnable", GL_CULL_FACE),
                  fakeGLCall("glDepthFunc", GL_LESS)}),
              gl.only({"glClearColor", "glClearDepth", "glBlendFunc", "glEnable", "glLightfv", "glLightModelf",
                       "glCullFace", "glDepthFunc"}));
    EXPECT_FLOAT_EQ(800.0f / 600.0f, rndAspectRatio);
    EXPECT_FLOAT_EQ(0.49f, mainPickScale);
    // The in-house library has no shared palette: paletted textures go to the pool.
    EXPECT_EQ(1, glCapRenderer.noPalette);
    // The collision statistics switch answers key 111.
    const int32_t before = rndCollisionStatsOn;
    rndCollisionStatsToggle(nullptr, 0, 0, 0);
    EXPECT_NE(before, rndCollisionStatsOn);
    // The second call flips the switch back, so the global leaves the test as it came.
    rndCollisionStatsToggle(nullptr, 0, 0, 0);
    // The size of the screen the other tests draw on.
    const RndInitParams standard = {640, 480, nullptr};
    EXPECT_EQ(1, rndContextReinit(&standard, 0));
}

TEST_F(StartUp, AFailedInHouseContextFailsTheStart)
{
    // Without entry points the in-house context cannot be set up, and both calls have to report
    // that, each in its own way.
    glDll.wglGetProcAddress = [](const char*) -> void* { return nullptr; };
    const RndInitParams params = {640, 480, nullptr};
    EXPECT_EQ(1, rndInit(&params));
    EXPECT_EQ(0, rndContextReinit(&params, 0));
}

TEST_F(StartUp, SystemPathWithoutAWindowFails)
{
    gl.strings[GL_EXTENSIONS] = "";
    // Has to follow the change of the extension string, because the detection goes by it.
    glCapDetect();
    const RndInitParams params = {640, 480, nullptr};
    EXPECT_EQ(1, rndInit(&params));
    EXPECT_EQ(0, rndContextReinit(&params, 1));
    // Release is also called after a failed start, so it must cope with having no context.
    rndContextRelease();
}

TEST_F(StartUp, ClearAllBuffersSwapsThreeTimes)
{
    gl.clear();
    // A clear reaches just the buffer being drawn to, so each of the three needs its own clear and
    // swap. The feature call comes after the last swap.
    rndClearAllBuffers();
    EXPECT_EQ((std::vector<std::string>{"glClear(16384)", "glFlush()", "glClear(16384)", "glFlush()",
                                         "glClear(16384)", "glFlush()", fakeGLCall("mrxFeature", 0x100Eu)}),
              gl.only({"glClear", "glFlush", "mrxFeature"}));
}

} // namespace
