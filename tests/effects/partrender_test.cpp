// Particle drawing on the recording renderer: what each type sends, and the
// GL state every type leaves as it found it.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "core/mem.h"
#include "core/rng.h"
#include "effects/part.h"
#include "effects/partrender.h"
#include "render/mesh.h"
#include "render/rndstate.h"
#include "tests/support/fake_gl.h"
#include "tests/support/triangle_mesh.h"

namespace {

// The states a scene pass has on when effects are drawn.
const GLenum SCENE_STATES[] = {GL_CULL_FACE, GL_DEPTH_TEST, GL_LIGHTING,  GL_BLEND,         GL_TEXTURE_2D,
                               GL_FOG,       GL_NORMALIZE,  GL_ALPHA_TEST, GL_RESCALE_NORMAL};

// Every test draws through partRender and then reads the calls the recorder kept. The usual order
// is to fill partTemplate, build a system with create(), and call gl.clear() before a second
// drawing so that its calls are counted alone.
class PartRender : public ::testing::Test {
protected:
    void SetUp() override
    {
        partReset();
        rngStreamReset(0);
        rndStateReset();
        // Each cached state sent once, so that the recorder knows it.
        rndSetLighting(0);
        // Setting both values in turn makes at least one of the two calls a change, whatever the
        // cache held before. Lighting ends on and texturing off.
        rndSetLighting(1);
        rndSetTexturing(1);
        rndSetTexturing(0);
        rndSetCulling(1);
        glDll.glEnable(GL_DEPTH_TEST);
        glDll.glEnable(GL_CULL_FACE);
        // This differs from GL's default ambient of 0.2, so a renderer that put back the default
        // instead of the value it found would fail the state test below.
        gl.values[GL_LIGHT_MODEL_AMBIENT] = {0.25, 0.25, 0.25, 1.0};
        PartEffectFrame frame{};
        // An identity matrix and rotation with scale 1 leave particle coordinates unchanged, so
        // the tests can expect plain numbers such as 5 or 7 in the vertices.
        frame.matrix[0] = frame.matrix[5] = frame.matrix[10] = frame.matrix[15] = 1.0f;
        frame.rotation = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        frame.scale = 1.0f;
        partEffectFrameSet(frame);
        gl.clear();
    }
    void TearDown() override
    {
        // create() put every system in this list, and TearDown runs even after a failed ASSERT, so
        // a test that stops early still releases what it made.
        for (PartSystem* system : systems) {
            memRelease(system);
        }
        partReset();
    }
    PartSystem* create(uint32_t type, int32_t count)
    {
        systems.push_back(partCreate(type, count, PART_PLACE_RING));
        return systems.back();
    }
    std::map<GLenum, bool> states() const
    {
        std::map<GLenum, bool> on;
        for (GLenum state : SCENE_STATES) {
            const auto found = gl.enabled.find(state);
            // A state the recorder has never seen counts as off, GL's initial value for these
            // nine. The map therefore has an entry for each state, and two maps can be compared
            // whole.
            on[state] = found != gl.enabled.end() && found->second;
        }
        return on;
    }
    size_t count(const std::string& call) const { return size_t(std::count(gl.calls.begin(), gl.calls.end(), call)); }
    // The vertices sent between each glBegin of the mode and its glEnd.
    std::vector<std::string> vertices(GLenum mode) const
    {
        std::vector<std::string> sent;
        bool inside = false;
        for (const std::string& call : gl.calls) {
            if (call.rfind("glBegin", 0) == 0) {
                // A glBegin of another mode ends the collecting too, and the prefix test below
                // takes in every form of glVertex.
                inside = call == fakeGLCall("glBegin", mode);
            } else if (call == "glEnd()") {
                inside = false;
            } else if (inside && call.rfind("glVertex", 0) == 0) {
                sent.push_back(call);
            }
        }
        return sent;
    }

    FakeGL gl;
    std::vector<PartSystem*> systems;
    TriangleMesh triangle{1, 128};
};

TEST_F(PartRender, PointsAreAtMostThreePixels)
{
    partTemplate.scale = 10.0f;
    PartSystem* big = create(PART_POINTS, 1);
    EXPECT_EQ(partRender(big), 1);
    EXPECT_EQ(count(fakeGLCall("glPointSize", 3.0f)), 1u);
    partTemplate.scale = 2.0f;
    gl.clear();
    partRender(create(PART_POINTS, 1));
    EXPECT_EQ(count(fakeGLCall("glPointSize", 2.0f)), 1u);
}

TEST_F(PartRender, ABillboardWithoutTextureIsADiscOfTheSystemsSlices)
{
    PartSystem* system = create(PART_BILLBOARD, 1);
    // Checked first, as the ten vertices expected below come from these 8 slices: 1 centre + 8 rim
    // points + 1 repeat of the first.
    ASSERT_EQ(static_cast<PartBillboardSystem*>(system)->slices, 8);
    partRender(system);
    // The centre and nine rim points: the last closes the fan.
    const std::vector<std::string> fan = vertices(GL_TRIANGLE_FAN);
    ASSERT_EQ(fan.size(), 10u);
    EXPECT_EQ(fan[0], fakeGLCall("glVertex3f", 0.0f, 0.0f, 0.0f));
    EXPECT_EQ(fan[1], fakeGLCall("glVertex3f", 5.0f, 0.0f, 0.0f)) << "radius = scale";
    EXPECT_EQ(fan[1], fan[9]);
    EXPECT_EQ(count(fakeGLCall("glColor4ub", GLubyte(255), GLubyte(255), GLubyte(255), GLubyte(255))), 1u);
}

TEST_F(PartRender, ALineAtRestIsDrawnAlongZWithItsLength)
{
    partTemplate.length = 7.0f;
    partTemplate.deltaR[1] = 0.0f;
    partTemplate.deltaRSpread[1] = 0.0f;
    partRender(create(PART_LINES, 1));
    const std::vector<std::string> line = vertices(GL_LINES);
    ASSERT_EQ(line.size(), 2u);
    EXPECT_EQ(line[0], fakeGLCall("glVertex3f", 0.0f, 0.0f, 0.0f));
    EXPECT_EQ(line[1], fakeGLCall("glVertex3f", 0.0f, 0.0f, 7.0f));
    // A moving one is drawn along its travel.
    partTemplate.speedLOF = 0.0f;
    // Only the direction comes from the speed: the end lies 7 away, the length kept from above,
    // and not 3.
    partTemplate.speedR = 3.0f;
    gl.clear();
    partRender(create(PART_LINES, 1));
    const std::vector<std::string> moving = vertices(GL_LINES);
    ASSERT_EQ(moving.size(), 2u);
    EXPECT_EQ(moving[1], fakeGLCall("glVertex3f", 0.0f, 7.0f, 0.0f)) << "the radial direction at angle 0 is +y";
}

TEST_F(PartRender, AMeshParticleOfScaleOneIsNotScaled)
{
    ASSERT_NE(triangle.mesh, nullptr) << triangle.error;
    partTemplate.mesh = triangle.mesh;
    partTemplate.scale = 1.0f;
    // At scale 1 the length of 9 has no effect either, as no glScalef is sent at all; at scale 2
    // it becomes the z factor.
    partTemplate.length = 9.0f;
    partRender(create(PART_MESH, 1));
    EXPECT_TRUE(gl.only({"glScalef"}).empty());
    EXPECT_FALSE(vertices(GL_TRIANGLES).empty()) << "the mesh is drawn";
    partTemplate.scale = 2.0f;
    gl.clear();
    partRender(create(PART_MESH, 1));
    EXPECT_EQ(gl.only({"glScalef"}), std::vector<std::string>{fakeGLCall("glScalef", 2.0f, 2.0f, 9.0f)})
        << "the z scale is the length";
}

TEST_F(PartRender, AllDeadIsDrawnOnceMoreAndMarkedInactive)
{
    partTemplate.lifespan = 0.1f;
    PartSystem* system = create(PART_POINTS, 3);
    // One step of 0.2 outlasts the lifespan of 0.1. The update reports the deaths but leaves
    // active at 1; it is the drawing after it that finds no living particle, returns 0 and clears
    // the flag.
    EXPECT_TRUE(partUpdate(system, 0.2f)) << "every particle died";
    EXPECT_EQ(system->active, 1);
    EXPECT_EQ(partRender(system), 0);
    EXPECT_EQ(system->active, 0);
    EXPECT_TRUE(vertices(GL_POINTS).empty());
}

TEST_F(PartRender, AWaitingParticleIsAliveButNotDrawn)
{
    partTemplate.wait = 0.3f;
    PartSystem* system = create(PART_POINTS, 2);
    // No update has run, so the wait of 0.3 is still to pass. The result counts living particles
    // and not drawn ones, and the system stays active, unlike the all-dead case above.
    EXPECT_EQ(partRender(system), 2);
    EXPECT_EQ(count(fakeGLCall("glBegin", GLenum(GL_POINTS))), 0u);
    EXPECT_EQ(system->active, 1);
}

TEST_F(PartRender, EveryTypeLeavesTheStateAsItFoundIt)
{
    ASSERT_NE(triangle.mesh, nullptr) << triangle.error;
    struct Case {
        const char* name;
        uint32_t type;
        bool alpha;
        bool lit;
    };
    for (const Case c : {Case{"points", PART_POINTS, false, false}, Case{"points with alpha", PART_POINTS, true, false},
                         Case{"cubes", PART_CUBES, true, true}, Case{"lines", PART_LINES, true, false},
                         Case{"meshes", PART_MESH, true, true}, Case{"discs", PART_BILLBOARD, true, false},
                         Case{"meshes of two scales", PART_MESH, false, false}}) {
        // The template is reset for each case, since the flags are only added to: PART_USES_ALPHA
        // from one case would otherwise reach the next.
        partReset();
        partTemplate.mesh = triangle.mesh;
        partTemplate.lighting = c.lit ? 1 : 0;
        partTemplate.illumination = 0.5f;
        partTemplate.addColour[0] = 0.5f;
        partTemplate.scale = 2.0f;
        partTemplate.scaleSpread = 1.0f;
        partTemplate.colour[3] = c.alpha ? 0.5f : 1.0f;
        if (c.alpha) {
            partTemplate.flags |= PART_USES_ALPHA;
        }
        PartSystem* system = create(c.type, 3);
        const std::map<GLenum, bool> before = states();
        const int lighting = rndLightingGet();
        gl.clear();
        partRender(system);
        EXPECT_EQ(states(), before) << c.name;
        // The cached lighting is compared as well as GL's own. If the two parted, a later
        // rndSetLighting could take its value as already set and send nothing.
        EXPECT_EQ(rndLightingGet(), lighting) << c.name;
        EXPECT_EQ(count("glPushMatrix()"), count("glPopMatrix()")) << c.name;
        EXPECT_EQ(gl.only({"glPushAttrib"}).size(), gl.only({"glPopAttrib"}).size()) << c.name;
        const std::vector<std::string> ambient = gl.only({"glLightModelfv"});
        ASSERT_FALSE(ambient.empty()) << c.name;
        EXPECT_EQ(ambient.back(), "glLightModelfv(2899, [0.25 0.25 0.25 1])") << c.name << ": the ambient colour";
        const std::vector<std::string> depth = gl.only({"glDepthMask"});
        // A type that never touches the depth mask has nothing to put back, so the last call is
        // checked only if there is one. The same goes for the blend function.
        if (!depth.empty()) {
            EXPECT_EQ(depth.back(), fakeGLCall("glDepthMask", GLboolean(GL_TRUE))) << c.name;
        }
        const std::vector<std::string> blend = gl.only({"glBlendFunc"});
        if (!blend.empty()) {
            EXPECT_EQ(blend.back(), fakeGLCall("glBlendFunc", GLenum(GL_SRC_ALPHA), GLenum(GL_ONE_MINUS_SRC_ALPHA)))
                << c.name << ": additive blending off";
        }
    }
}

} // namespace
