// Mesh rendering on the recording renderer: the path chosen per object, the
// material callback at every change of material, smoothing off drawing
// flat, children drawn first under their parent's matrix, the override
// path, glows that bind nothing, and bound draws with node callbacks.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/mainoptions.h"
#include "geowrite/geowrite.h"
#include "mrx/mrx.h"
#include "render/glcap.h"
#include "render/mesh.h"
#include "render/meshdraw.h"
#include "render/rndstate.h"
#include "render/shade.h"
#include "render/tr.h"
#include "tests/support/fake_gl.h"

namespace {

// Root with two triangles of alternating materials and a child "Kid" with
// one; hull is smooth and textured, trim flat.
const char* const MESH = R"(
material hull ambient 255 255 255 diffuse 255 255 255 flags smooth texture hull
material trim ambient 255 255 255 diffuse 128 128 128
object Root
translate 0 0 5
normal 0 0 1
normal 1 0 0
vertex 0 0 0 1
vertex 1 0 0 1
vertex 0 1 0 1
triangle 0 0 1 2 hull 0 0 1 0 0 1
triangle 0 0 2 1 trim 0 0 0 0 0 0
triangle 0 0 1 2 hull 0 0 1 0 0 1
triangle 0 0 2 1 trim 0 0 0 0 0 0
object Kid parent Root
translate 1 0 0
normal 0 1 0
vertex 5 5 5 0
vertex 6 5 5 0
vertex 5 6 5 0
triangle 0 0 1 2 trim 0 0 0 0 0 0
)";

std::vector<const MeshMaterial*> applied;
void recordMaterial(const MeshMaterial* material, int32_t)
{
    applied.push_back(material);
    meshDrawMode = MESH_DRAW_FLAT;
}

class MeshDraw : public ::testing::Test {
protected:
    void SetUp() override
    {
        geowrite::Mesh source;
        std::string error;
        ASSERT_TRUE(geowrite::parse(MESH, &source, &error)) << error;
        bytes = geowrite::write(source);
        char why[160];
        mesh = meshParse(bytes.data(), bytes.size(), "x", why, sizeof why);
        ASSERT_TRUE(mesh) << why;
        glCapMrx.inHouse = 0;
        rndStateReset();
        shadeInit();
        applied.clear();
        enableSmoothing = 1;
        gl.values[GL_MODELVIEW_MATRIX] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        gl.values[GL_PROJECTION_MATRIX] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, -1, 0, 0, -2, 0};
        gl.clear();
    }
    void TearDown() override
    {
        meshFree(mesh);
        meshMaterialCallback = meshMaterialApply;
        meshOverrideColorSet(-1, 0, 0, 0, 0);
        meshGlowFlag = meshWireframe = false;
        glCapMrx.inHouse = 0;
        enableSmoothing = 1;
        rndStateReset();
    }
    std::vector<std::string> only(std::initializer_list<const char*> names) { return gl.only(names); }
    size_t count(const char* name)
    {
        return size_t(std::count_if(gl.calls.begin(), gl.calls.end(),
                                    [&](const std::string& c) { return c.rfind(std::string(name) + "(", 0) == 0; }));
    }
    FakeGL gl;
    std::vector<uint8_t> bytes;
    MeshData* mesh = nullptr;
};

TEST_F(MeshDraw, EachObjectTakesItsPath)
{
    struct Case {
        const char* what;
        bool override_;
        int lighting;
        bool wireframe;
        bool inHouse;
        bool clipPlane;
        const char* marker; // a call only that path makes
        const char* absent; // and one it never makes
    } cases[] = {
        {"lighting off: GL lighting", false, 0, false, false, false, "glNormal3f", "glColor4ub"},
        {"wireframe: GL lighting", false, 1, true, true, false, "glPolygonMode", "glColor4ub"},
        {"other renderers: arrays", false, 1, false, false, false, "glArrayElement", "glVertex3fv"},
        {"in-house with a clip plane: immediate", false, 1, false, true, true, "glVertex3fv", "glArrayElement"},
        {"in-house: transformed", false, 1, false, true, false, "mrxEnable", "glVertex3fv"},
        {"override: shaded, whatever the renderer", true, 1, false, true, false, "glColor4ub", "mrxEnable"},
    };
    for (const Case& c : cases) {
        if (c.inHouse) {
            gl.inHouseServe();
        }
        glCapMrx.inHouse = c.inHouse;
        rndStateReset();
        rndSetLighting(c.lighting);
        meshWireframe = c.wireframe;
        gl.enabled[GL_CLIP_PLANE0] = c.clipPlane;
        meshOverrideColorSet(c.override_ ? 0 : -1, 255, 255, 255, 255);
        gl.clear();
        meshDraw(mesh, 0);
        EXPECT_GT(count(c.marker), 0u) << c.what;
        EXPECT_EQ(count(c.absent), 0u) << c.what;
        // Every path draws the three corners of every polygon.
        EXPECT_EQ(count("glVertex3fv") + count("glArrayElement"), 15u) << c.what;
        meshWireframe = false;
    }
}

TEST_F(MeshDraw, TheMaterialCallbackRunsAtEveryChange)
{
    rndSetLighting(0);
    meshMaterialCallback = recordMaterial;
    meshHierarchyDraw(&mesh->objects[0], mesh->materials, 0);
    // Kid (one trim polygon) first, then Root's hull, trim, hull, trim.
    const MeshMaterial* hull = &mesh->materials[0];
    const MeshMaterial* trim = &mesh->materials[1];
    EXPECT_EQ(applied, (std::vector<const MeshMaterial*>{trim, hull, trim, hull, trim}));
    // glEnd and glBegin around every change.
    EXPECT_EQ(count("glBegin"), 2u + 5u);
    EXPECT_EQ(count("glEnd"), 2u + 5u);
}

TEST_F(MeshDraw, ChildrenFirstUnderTheParentsMatrix)
{
    rndSetLighting(0);
    meshDraw(mesh, 0);
    const std::vector<std::string> order = only({"glPushMatrix", "glMultMatrixf", "glPopMatrix", "glVertex3fv"});
    const std::string root = "glMultMatrixf([1 0 0 0 0 1 0 0 0 0 1 0 0 0 5 1])";
    const std::string kid = "glMultMatrixf([1 0 0 0 0 1 0 0 0 0 1 0 1 0 0 1])";
    ASSERT_GE(order.size(), 6u);
    EXPECT_EQ(order[0], "glPushMatrix()");
    EXPECT_EQ(order[1], root);
    EXPECT_EQ(order[2], "glPushMatrix()");
    EXPECT_EQ(order[3], kid);
    // The child's corners (at 5..6) come before the parent's, and the child's
    // matrix is popped before them.
    const auto kidCorner = std::find(order.begin(), order.end(), fakeGLCall("glVertex3fv", "p"));
    EXPECT_EQ(kidCorner - order.begin(), 4);
    EXPECT_EQ(order[7], "glPopMatrix()");
    EXPECT_EQ(order.back(), "glPopMatrix()");

    // The light-transform stack is pushed and popped in the same pairs.
    EXPECT_EQ(shadeMatrixDepth(), 0);
}

TEST_F(MeshDraw, SmoothingOffDrawsFlat)
{
    mesh->materials[0].registered = 0;
    for (int smoothing : {1, 0}) {
        enableSmoothing = smoothing;
        gl.clear();
        meshMaterialApply(&mesh->materials[0], 0);
        EXPECT_EQ(meshDrawMode, smoothing ? MESH_DRAW_SMOOTH : MESH_DRAW_FLAT);
        EXPECT_EQ(only({"glShadeModel"}).back(), fakeGLCall("glShadeModel", smoothing ? GL_SMOOTH : GL_FLAT));
        meshMaterialModeOnly(&mesh->materials[0], 0);
        EXPECT_EQ(meshDrawMode, smoothing ? MESH_DRAW_SMOOTH : MESH_DRAW_FLAT);
    }
    // Flat modes send one normal a polygon, smooth ones one a corner.
    rndSetLighting(0);
    enableSmoothing = 0;
    gl.clear();
    meshDraw(mesh, 0);
    EXPECT_EQ(count("glNormal3f"), 5u);
    enableSmoothing = 1;
    gl.clear();
    meshDraw(mesh, 0);
    EXPECT_EQ(count("glNormal3f"), 3u + 2u * 3u);
}

TEST_F(MeshDraw, GlowsBindNothing)
{
    trInit();
    TextureHandle slots[TR_SCHEMES];
    std::fill(std::begin(slots), std::end(slots), TR_INVALID_HANDLE);
    slots[0] = trRegisterName("SKIN", nullptr, nullptr);
    mesh->materials[0].handles = slots;
    mesh->materials[0].registered = 1;
    rndSetLighting(1);
    meshGlowFlag = true;
    gl.clear();
    meshDraw(mesh, 0);
    EXPECT_EQ(count("glBindTexture"), 0u);
    EXPECT_EQ(count("glLightfv") + count("glMaterialfv") + count("glTexEnvi"), 0u);
    EXPECT_EQ(count("glShadeModel"), 2u); // only the loops' closing ones
    EXPECT_EQ(meshMaterialCallback, &meshMaterialApply);
    mesh->materials[0].handles = nullptr;
    mesh->materials[0].registered = 0;
    trClose();
}

TEST_F(MeshDraw, TheOverrideColourShadesEveryCorner)
{
    rndSetLighting(1);
    meshOverrideColorSet(0, 10, 20, 30, 200);
    gl.clear();
    meshDraw(mesh, 0);
    EXPECT_EQ(count("glColor4ub"), 15u);
    // The child's face normal lies across the view (alpha 0); the last
    // polygon's faces the eye (identity modelview): alpha stays.
    EXPECT_EQ(only({"glColor4ub"}).front(), fakeGLCall("glColor4ub", 10, 20, 30, 0));
    EXPECT_EQ(only({"glColor4ub"}).back(), fakeGLCall("glColor4ub", 10, 20, 30, 200));
    // Lighting is switched off for the draw and restored.
    EXPECT_EQ(rndLightingGet(), 1);
}

int nodeCalls = 0;
int moveNode(void*, const Matrix4* local, Matrix4* out, void*, void*)
{
    ++nodeCalls;
    *out = *local;
    out->m24 = 42.0f;
    return 1;
}
int postDraws = 0;
void countPostDraw(MeshData*, MeshBinding*, int32_t)
{
    ++postDraws;
}

TEST_F(MeshDraw, BoundDrawsTakeTheEntriesMatrices)
{
    MeshBindingEntry entries[2] = {};
    entries[0].object = &mesh->objects[0];
    entries[1].object = &mesh->objects[1];
    entries[1].nodeCallback = moveNode;
    MeshBinding binding = {};
    binding.postDraw = countPostDraw;
    binding.levels[0] = entries;
    rndSetLighting(0);
    gl.clear();
    nodeCalls = 0;
    postDraws = 0;
    meshDrawBound(&binding, 0, mesh, 0);
    EXPECT_EQ(nodeCalls, 1);
    EXPECT_EQ(postDraws, 1);
    const std::vector<std::string> matrices = only({"glMultMatrixf"});
    ASSERT_EQ(matrices.size(), 2u);
    EXPECT_EQ(matrices[0], "glMultMatrixf([1 0 0 0 0 1 0 0 0 0 1 0 0 0 5 1])");
    EXPECT_EQ(matrices[1], "glMultMatrixf([1 0 0 0 0 1 0 0 0 0 1 0 1 42 0 1])");
}

} // namespace
