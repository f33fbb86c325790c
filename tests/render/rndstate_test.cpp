// The cached render state on the recording renderer.
#include <gtest/gtest.h>

#include "core/maincmdline.h"
#include "core/mainoptions.h"
#include "render/glcap.h"
#include "render/rndstate.h"
#include "tests/support/fake_gl.h"

namespace {

// Checks the cached render state by calling its setters and comparing both their return values and
// the GL calls that reach the recorder. Most setters return the previous setting, whereas the
// material setter returns whether it sent anything. The cache and the capability words are globals
// shared by all tests, so the fixture resets them before and after each one. A test that needs a
// capability bit or the no-hint option sets it after SetUp, then clears the recorder where it
// compares the whole call list.
class State : public ::testing::Test {
protected:
    void SetUp() override
    {
        rndStateReset();
        mainRendererCaps = mainRendererCaps2 = 0;
        gl.strings = {{GL_EXTENSIONS, ""}};
        glCapDetect();
        // Drops whatever the setup sent, because several tests compare the complete call list.
        gl.clear();
    }
    void TearDown() override
    {
        // SetUp does not touch this option, so leaving it set would carry it into the next test.
        mainNoGLHint = 0;
        mainRendererCaps = mainRendererCaps2 = 0;
        rndStateReset();
    }
    FakeGL gl;
};

TEST_F(State, RepeatedSettingsSendOnce)
{
    EXPECT_EQ(1, rndSetLighting(0));
    EXPECT_EQ(0, rndSetLighting(0));
    EXPECT_EQ(0, rndSetTexturing(1));
    EXPECT_EQ(1, rndSetTexturing(1));
    EXPECT_EQ(0, rndSetTexEnv(RND_TEXENV_REPLACE));
    EXPECT_EQ(RND_TEXENV_REPLACE, rndSetTexEnv(RND_TEXENV_REPLACE));
    EXPECT_EQ(0, rndSetPerspectiveHint(1));
    EXPECT_EQ(1, rndSetPerspectiveHint(1));
    EXPECT_EQ(0, rndSetAdditiveBlend(1));
    EXPECT_EQ(1, rndSetAdditiveBlend(1));
    EXPECT_EQ(1, rndSetAdditiveBlend(0));
    // Eleven setter calls leave only six GL calls, in the order in which the values changed.
    EXPECT_EQ((std::vector<std::string>{
                  fakeGLCall("glDisable", GL_LIGHTING), fakeGLCall("glEnable", GL_TEXTURE_2D),
                  fakeGLCall("glTexEnvi", GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GLint(GL_REPLACE)),
                  fakeGLCall("glHint", GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST),
                  fakeGLCall("glBlendFunc", GL_SRC_ALPHA, GL_ONE),
                  fakeGLCall("glBlendFunc", GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA)}),
              gl.calls);
    // Culling and normalisation send on every call.
    gl.clear();
    rndSetCulling(1);
    rndSetCulling(1);
    // The previous value is still tracked here, 0 and then 1, although both calls are sent.
    EXPECT_EQ(0, rndSetNormalize(1));
    EXPECT_EQ(1, rndSetNormalize(1));
    EXPECT_EQ(4u, gl.calls.size());
}

TEST_F(State, MaterialSlots)
{
    const GLfloat red[4] = {1, 0, 0, 1};
    const GLfloat blue[4] = {0, 0, 1, 1};
    EXPECT_EQ(1, rndSetMaterial(GL_FRONT, GL_DIFFUSE, red));
    EXPECT_EQ(1, rndSetMaterial(GL_FRONT, GL_SPECULAR, blue)); // the slot GL_DIFFUSE used
    // Emission shares the slot that specular just filled with blue, so the equal colour is dropped
    // even though the parameter name differs.
    EXPECT_EQ(0, rndSetMaterial(GL_FRONT, GL_EMISSION, blue));
    EXPECT_EQ(1, rndSetMaterial(GL_FRONT, GL_AMBIENT, blue)); // a slot of its own
    EXPECT_EQ(0, rndSetMaterial(GL_FRONT, GL_AMBIENT, blue));
    // The slot holds blue and this is red, yet nothing goes out for the back face; the count of
    // three below confirms it.
    EXPECT_EQ(0, rndSetMaterial(GL_BACK, GL_DIFFUSE, red));
    EXPECT_EQ(3u, gl.only({"glMaterialfv"}).size());
    EXPECT_EQ("glMaterialfv(1028, 4610, [0 0 1 1])", gl.only({"glMaterialfv"})[1]);
    // Forgets the remembered colours, so the same ambient blue that was dropped above is sent
    // again.
    EXPECT_EQ(1, rndSetMaterial(RND_MATERIAL_RESET, 0, nullptr));
    EXPECT_EQ(1, rndSetMaterial(GL_FRONT, GL_AMBIENT, blue));
    // After the state is sent again, the first material always goes out.
    rndStateReapply();
    gl.clear();
    EXPECT_EQ(1, rndSetMaterial(GL_FRONT, GL_SPECULAR, blue));
    EXPECT_EQ(1u, gl.calls.size());
}

TEST_F(State, ClearColourDividesBy256)
{
    gl.clear();
    rndSetClearColor(0xFF00FF40);
    // Red is the low byte: 0x40 is 64, and 64 / 256 = 0.25. Green 0xFF gives 255 / 256, just short
    // of one, while alpha is exactly 1.
    EXPECT_EQ(fakeGLCall("glClearColor", 0.25f, 255 / 256.0f, 0.0f, 1.0f), gl.calls.back());
    mainRendererCaps = 0x8000; // the clear colour cannot be asked for
    rndSetClearColor(0xFF00FF40);
    // The same colour now comes out as opaque black, which also differs from the earlier call, so
    // a stale entry could not pass.
    EXPECT_EQ(fakeGLCall("glClearColor", 0.0f, 0.0f, 0.0f, 1.0f), gl.calls.back());
}

// Bit 0x2 of the second flag word turns additive blending into normal
// blending; that bit of the first word is about the fast front end.
TEST_F(State, DeviceWithoutAdditiveBlending)
{
    const struct {
        uint32_t first, second;
        GLenum additive;
    } cases[] = {
        {0, 0, GL_ONE},
        {0, 0x2, GL_ONE_MINUS_SRC_ALPHA},
        {0x2, 0, GL_ONE},
        {~0x2u, ~0x2u, GL_ONE},
    };
    for (const auto& c : cases) {
        mainRendererCaps = c.first;
        mainRendererCaps2 = c.second;
        gl.clear();
        // Returns 0 in each case because the previous case ended by switching blending off.
        EXPECT_EQ(0, rndSetAdditiveBlend(1));
        EXPECT_EQ(1, rndSetAdditiveBlend(0)) << "on is recorded either way";
        // With the bit set in the second word, the same glBlendFunc call is expected twice: the
        // cache compares the on/off setting, not the blend factors.
        EXPECT_EQ((std::vector<std::string>{fakeGLCall("glBlendFunc", GL_SRC_ALPHA, c.additive),
                                            fakeGLCall("glBlendFunc", GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA)}),
                  gl.calls)
            << std::hex << c.first << " " << c.second;
    }
}

TEST_F(State, NoHintOption)
{
    mainNoGLHint = 1;
    EXPECT_EQ(0, rndSetPerspectiveHint(1));
    EXPECT_TRUE(gl.calls.empty());
    gl.inHouseServe();
    gl.clear();
    EXPECT_EQ(0, rndSetPerspectiveHint(1));
    // Returns 0 although 1 was just requested, and the hint is sent again: under this option a
    // request for 1 is not remembered.
    EXPECT_EQ(0, rndSetPerspectiveHint(0));
    EXPECT_EQ((std::vector<std::string>(2, fakeGLCall("glHint", GL_PERSPECTIVE_CORRECTION_HINT, GL_FASTEST))),
              gl.calls);
}

TEST_F(State, ReapplySendsEveryState)
{
    rndSetAdditiveBlend(1);
    rndSetTexturing(1);
    rndSetTexEnv(RND_TEXENV_DECAL);
    rndSetLighting(0);
    gl.clear();
    rndStateReapply();
    // Blending, texturing and lighting return as they were set, but the decal environment is
    // replaced by modulate. The order of the calls is part of the check; calls with other names
    // are filtered out.
    EXPECT_EQ((std::vector<std::string>{
                  fakeGLCall("glBlendFunc", GL_SRC_ALPHA, GL_ONE), fakeGLCall("glDisable", GL_NORMALIZE),
                  fakeGLCall("glDisable", GL_NORMALIZE), fakeGLCall("glHint", GL_PERSPECTIVE_CORRECTION_HINT, GL_FASTEST),
                  fakeGLCall("glTexEnvi", GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GLint(GL_MODULATE)),
                  fakeGLCall("glEnable", GL_TEXTURE_2D), fakeGLCall("glEnable", GL_CULL_FACE),
                  fakeGLCall("glDisable", GL_LIGHTING), fakeGLCall("glClearColor", 0.0f, 0.0f, 0.0f, 1.0f)}),
              gl.only({"glBlendFunc", "glEnable", "glDisable", "glHint", "glTexEnvi", "glClearColor"}));
    // The texture environment is back at modulate.
    EXPECT_EQ(RND_TEXENV_MODULATE, rndSetTexEnv(RND_TEXENV_DECAL));
}

} // namespace
