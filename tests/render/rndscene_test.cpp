// The scene renderer's object pass on the recording renderer: an unseen
// cloaked enemy draws nothing, the camera inside a ship's box draws it as a
// wireframe, the fade band's start and end, minor asteroids in batches of
// 80, neither the float nor the inside test during a cinematic, and the
// lighting switches around a run of far points, a recently damaged ship
// drawn unfaded, and a ship cut by its hyperspace window.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/main.h"
#include "core/maingame.h"
#include "core/mainoptions.h"
#include "core/tweakfiles.h"
#include "ingame/to.h"
#include "render/camera.h"
#include "render/lod.h"
#include "render/mesh.h"
#include "render/meshdraw.h"
#include "render/rndscene.h"
#include "render/rndstate.h"
#include "render/starshell.h"
#include "script/hyperspacegate.h"
#include "script/hyperspacewindow.h"
#include "script/nis.h"
#include "script/sp.h"
#include "tests/support/fake_gl.h"
#include "tests/support/triangle_mesh.h"
#include "universe/coll.h"
#include "universe/shipstatics.h"
#include "universe/univ.h"

namespace {

// Draws through rndSceneRender() with a universe cut down to two players, two empty lists and one
// shared mesh. The tests add objects to the lists, render once or more and read the order and
// number of the recorded GL calls.
class Scene : public ::testing::Test {
protected:
    void SetUp() override
    {
        mainScreenWidth = 640;
        mainScreenHeight = 480;
        ASSERT_NE(nullptr, triangle.mesh) << triangle.error;
        table.nLevels = 1;
        table.pointColor = 0xFF00FF00u;
        table.level[0].flags = LOD_MESH;
        // A limit beyond the distances used here, so the mesh level is chosen wherever a ship
        // stands.
        table.level[0].bOff = 1e30f;
        table.level[0].pData = triangle.mesh;
        statics.LODFile = &table;
        statics.collision.collspheresize = 100.0f;
        // The box runs from -50 to 50 on each axis around the ship, so an eye at (10, 0, 0) is
        // inside a ship at the origin.
        statics.collision.boxCorner = {-50, -50, -50};
        statics.collision.boxExtent = {100, 100, 100};
        statics.shipclass = CLASS_Frigate;
        listSetEmpty(&universe.drawList);
        listSetEmpty(&universe.nearMinorList);
        // The universe is a global, so slots filled elsewhere would add objects to the recorded
        // frames.
        for (UnivObject*& slot : universe.worldRender) {
            slot = nullptr;
        }
        universe.players[0] = PlayerRecord{};
        // The view is that of player 0, which makes a ship of player 1 an enemy's.
        universe.players[1] = PlayerRecord{};
        universe.players[1].index = 1;
        universe.curPlayer = &universe.players[0];
        camSetup(&camera, 1000.0f);
        // The matrices the box test reads back: identity, so that a box around
        // the origin lies in the view volume.
        const std::vector<double> identity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        gl.values[GL_MODELVIEW_MATRIX] = identity;
        gl.values[GL_PROJECTION_MATRIX] = identity;
        gl.clear();
    }
    void TearDown() override
    {
        // The list nodes lie inside the ships and rocks, which are destroyed with the fixture
        // after this, so the lists must let go of them first.
        listSetEmpty(&universe.drawList);
        listSetEmpty(&universe.nearMinorList);
        universe.curPlayer = nullptr;
        nisIsPlaying = 0;
    }
    // Adds a ship to the end of the draw list, unturned and with the shared statics; a test may
    // change both afterwards. The fixture owns it, and the pointer stays good when the vector
    // grows, because the vector holds pointers and not ships.
    Ship* ship(Vector3 at, PlayerRecord* owner)
    {
        ships.push_back(std::make_unique<Ship>());
        Ship* s = ships.back().get();
        s->objtype = OBJ_ShipType;
        s->statics = &statics;
        s->position = at;
        s->worldCollCentre = at;
        s->rotation = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        s->owner = owner;
        listAppend(&universe.drawList, &s->drawNode, s);
        return s;
    }
    // Counts the triangle lists begun, not the triangles. One mesh may take several passes, so the
    // tests compare this with 0 and not with an exact number.
    size_t triangles() const
    {
        const std::vector<std::string> begins = gl.only({"glBegin"});
        return size_t(std::count(begins.begin(), begins.end(), fakeGLCall("glBegin", GLenum(GL_TRIANGLES))));
    }
    // Declared before the mesh, so the recording library is in place while the mesh is made and
    // until it is gone.
    FakeGL gl;
    TriangleMesh triangle;
    LodTable table{};
    ShipStatics statics{};
    std::vector<std::unique_ptr<Ship>> ships;
    std::vector<std::unique_ptr<ResourceObject>> rocks;
    Camera camera{};
};

TEST_F(Scene, AnUnseenCloakedEnemyDrawsNothing)
{
    Ship* enemy = ship({0, 0, 0}, &universe.players[1]);
    enemy->flags |= SOF_Cloaked;
    rndSceneRender(&camera);
    EXPECT_EQ(0u, triangles());
    EXPECT_EQ(0u, gl.only({"glPolygonMode"}).size());
    // One bit for each player: bit 0 is player 0, whose view is drawn.
    enemy->seenByPlayers = 1u << 0;
    gl.clear();
    rndSceneRender(&camera);
    EXPECT_GT(triangles(), 0u) << "seen, it draws";
    ASSERT_FALSE(gl.only({"glPolygonMode"}).empty());
    EXPECT_EQ(fakeGLCall("glPolygonMode", GLenum(GL_FRONT_AND_BACK), GLenum(GL_LINE)), gl.only({"glPolygonMode"})[0])
        << "as a wireframe";
}

TEST_F(Scene, TheCameraInsideAShipsBoxDrawsItAsAWireframe)
{
    Ship* own = ship({0, 0, 0}, &universe.players[0]);
    own->flags |= SOF_Rotatable | SOF_Impactable;
    // The inside test uses the box's corners in the world, so they are worked out after the ship
    // is placed and before the render.
    collBoxCornersUpdate(own);
    camera.eyeposition = {10, 0, 0};
    camera.lookatpoint = {-100, 0, 0};
    rndSceneRender(&camera);
    ASSERT_FALSE(gl.only({"glPolygonMode"}).empty());
    EXPECT_EQ(fakeGLCall("glPolygonMode", GLenum(GL_FRONT_AND_BACK), GLenum(GL_LINE)), gl.only({"glPolygonMode"})[0]);
    // Seen from inside, a hull shows its back faces, which culling would remove.
    const std::vector<std::string> disabled = gl.only({"glDisable"});
    EXPECT_NE(disabled.end(), std::find(disabled.begin(), disabled.end(), fakeGLCall("glDisable", GLenum(GL_CULL_FACE))))
        << "with its back faces";
    gl.clear();
    // The eye has not moved and is still in the box, so the cinematic alone makes the difference.
    nisIsPlaying = 1;
    rndSceneRender(&camera);
    EXPECT_EQ(0u, gl.only({"glPolygonMode"}).size()) << "no inside test during a cinematic";
    EXPECT_FALSE(rndCameraInsideCheck(own, &camera));
}

TEST_F(Scene, TheFadeBandStartsAndEndsAtItsSquaredDistances)
{
    // The limits are globals shared with other tests, so they are put back at the end.
    const float savedFade = RENDER_FADE_FRIGATE, savedLimit = RENDER_LIMIT_FRIGATE;
    RENDER_FADE_FRIGATE = 3500.0f;
    RENDER_LIMIT_FRIGATE = 1e8f;
    // With 10000 as the root of the limit, the band is 4550 and the reach 13000. The fade starts
    // at 8450 squared, 71402500, and ends 4550 squared later at 92105000, a distance of about
    // 9597.
    const double band = 3500.0 * 1.3, reach = 10000.0 * 1.3;
    const double start = (reach - band) * (reach - band), end = start + band * band;
    camera.eyeposition = {0, 0, 0};
    camera.lookatpoint = {-1, 0, 0};
    Ship* s = ship({0, 0, 0}, &universe.players[0]);
    struct Case {
        double distanceSquared;
        int32_t beyond;
        // The fade is linear in the squared distance, so halfway between the two squares gives
        // 0.5. The last case would come to about 1.004 and has to be held at 1.
        float fade;
    } cases[] = {{start * 0.999, 0, 0.0f}, {(start + end) / 2, 0, 0.5f}, {end * 1.001, 1, 1.0f}};
    for (const Case& c : cases) {
        s->position = {float(std::sqrt(c.distanceSquared)), 0, 0};
        EXPECT_EQ(c.beyond, rndObjectFade(s, &camera)) << c.distanceSquared;
        EXPECT_NEAR(c.fade, rndFadeValue, 2e-3f) << c.distanceSquared;
    }
    // The fade value is a global and still 1 after the last case.
    rndObjectFadeReset();
    EXPECT_EQ(0.0f, rndFadeValue);
    RENDER_FADE_FRIGATE = savedFade;
    RENDER_LIMIT_FRIGATE = savedLimit;
}

TEST_F(Scene, MinorAsteroidsDrawInBatchesOf80)
{
    ObjStatics rockStatics{};
    rockStatics.LODFile = &table;
    // One rock more than a batch holds, so the last one must open a second batch.
    for (int i = 0; i < 81; ++i) {
        rocks.push_back(std::make_unique<ResourceObject>());
        ResourceObject* rock = rocks.back().get();
        rock->objtype = OBJ_AsteroidType;
        rock->statics = &rockStatics;
        rock->position = {float(i), 0, 0};
        listAppend(&universe.nearMinorList, &rock->drawNode, rock);
    }
    rndSceneRender(&camera);
    std::vector<size_t> batches;
    bool inPoints = false;
    // Counts vertices just between a glBegin of points and its glEnd; vertices of other shapes are
    // passed over.
    for (const std::string& call : gl.calls) {
        if (call == fakeGLCall("glBegin", GLenum(GL_POINTS))) {
            inPoints = true;
            batches.push_back(0);
        } else if (call.rfind("glEnd", 0) == 0) {
            inPoints = false;
        } else if (inPoints && call.rfind("glVertex3fv", 0) == 0) {
            ++batches.back();
        }
    }
    EXPECT_EQ((std::vector<size_t>{80, 1}), batches);
    // The colour is the table's point colour, 0xFF00FF00, without its top byte.
    EXPECT_EQ(fakeGLCall("glColor3ub", GLubyte(0), GLubyte(255), GLubyte(0)), gl.only({"glColor3ub"})[0]);
}

TEST_F(Scene, TheEyeDoesNotFloatDuringACinematic)
{
    mainGameRunning = 1;
    nisIsPlaying = 1;
    camera.eyeposition = {100, 200, 300};
    rndSceneRender(&camera);
    nisIsPlaying = 0;
    // Put back before the first ASSERT, which would leave the test at once; TearDown does not
    // reset this one.
    mainGameRunning = 0;
    const std::vector<std::string> moves = gl.only({"glTranslated"});
    ASSERT_FALSE(moves.empty());
    // Exact, because the float is off. The view moves by the eye's position negated.
    EXPECT_EQ(fakeGLCall("glTranslated", -100.0, -200.0, -300.0), moves[0]) << "the eye as it stands";
}

// Far ships drawn as points of their owner's colour one after another keep
// lighting off between their points; it goes back on once, before the next
// mesh.
TEST_F(Scene, ARunOfFarShipsSwitchesLightingOnceAroundItsPoints)
{
    LodTable farTable{};
    farTable.nLevels = 1;
    // Red on purpose: the points below must come out in the player's colour and not in this one.
    farTable.pointColor = 0xFF0000FFu;
    farTable.level[0].flags = LOD_SUBPIXEL;
    farTable.level[0].bOff = 1e30f;
    ShipStatics farStatics{};
    farStatics.LODFile = &farTable;
    farStatics.shipclass = CLASS_Fighter;
    for (int i = 0; i < 3; ++i) {
        // Replaces the shared statics that ship() has just set.
        ship({float(i), 0, 0}, &universe.players[0])->statics = &farStatics;
    }
    // Comes last in the draw list, so the run of points ends at a mesh.
    ship({0, 0, 0}, &universe.players[0]);
    const ColorRGBA before = toPlayerColor[0];
    toPlayerColor[0] = colorRGBA(10, 20, 30);
    rndSceneRender(&camera);
    toPlayerColor[0] = before;
    EXPECT_EQ(fakeGLCall("glColor4ub", GLubyte(10), GLubyte(20), GLubyte(30), GLubyte(255)),
              gl.only({"glColor4ub"}).at(0))
        << "a far ship is a point of its owner's player colour";
    const std::string point = fakeGLCall("glBegin", GLenum(GL_POINTS));
    const std::string off = fakeGLCall("glDisable", GLenum(GL_LIGHTING));
    const std::string on = fakeGLCall("glEnable", GLenum(GL_LIGHTING));
    const std::string mesh = fakeGLCall("glBegin", GLenum(GL_TRIANGLES));
    // Keeps the four kinds of call that matter, so that others in between do not disturb the
    // comparison.
    std::vector<std::string> seen;
    for (const std::string& call : gl.calls) {
        if (call == point || call == off || call == on || call == mesh) {
            seen.push_back(call);
        }
    }
    const auto first = std::find(seen.begin(), seen.end(), point);
    // Guards the step to first + 4 below, which would otherwise run past the end.
    ASSERT_LE(4, seen.end() - first);
    // No switching off or on between the points; a switch around each ship would show up here.
    EXPECT_EQ((std::vector<std::string>{point, point, point, on}), std::vector<std::string>(first, first + 4));
    EXPECT_NE(seen.end(), std::find(first + 4, seen.end(), mesh)) << "the near ship's mesh follows";
}

// While a game runs the sky is drawn first, around the eye, with the depth
// test off: the stars of the shell, small and big, as points.
TEST_F(Scene, TheStarsAreDrawnAroundTheEyeWhileAGameRuns)
{
    StarShell* const before = static_cast<StarShell*>(universe.starShell);
    const uint32_t bigBefore = NumBigStars;
    NumBigStars = 5;
    universe.starShell = starShellCreate(20, 100.0f, 101.0f);
    camera.eyeposition = {10, 20, 30};
    mainGameRunning = 1;
    // Leaves the backgrounds out, so that the draws counted below are the stars alone.
    showBackgrounds = 0;
    rndSceneRender(&camera);
    showBackgrounds = 1;
    mainGameRunning = 0;
    const std::vector<std::string> sky = gl.only({"glTranslatef", "glDisable", "glEnable", "glDrawArrays", "glBegin"});
    // The eye floats while a game runs: the move is the eye's, give or take.
    const auto at = std::find_if(sky.begin(), sky.end(), [](const std::string& call) {
        float x = 0, y = 0, z = 0;
        return std::sscanf(call.c_str(), "glTranslatef(%f, %f, %f)", &x, &y, &z) == 3 && std::fabs(x - 10) < 5 &&
               std::fabs(y - 20) < 5 && std::fabs(z - 30) < 5;
    });
    ASSERT_NE(sky.end(), at);
    // Each search starts where the one before ended, which checks the order: the move, depth test
    // off, depth test on. If the first is not found, the second fails too, so one ASSERT covers
    // both.
    const auto depthOff = std::find(at, sky.end(), fakeGLCall("glDisable", GLenum(GL_DEPTH_TEST)));
    const auto depthBack = std::find(depthOff, sky.end(), fakeGLCall("glEnable", GLenum(GL_DEPTH_TEST)));
    ASSERT_NE(sky.end(), depthBack);
    // A set of stars may be drawn from arrays or point by point, so either call counts as one
    // draw.
    const long points = std::count_if(depthOff, depthBack, [](const std::string& call) {
        return call.rfind("glDrawArrays(", 0) == 0 || call == fakeGLCall("glBegin", GLenum(GL_POINTS));
    });
    EXPECT_EQ(2, points) << "small and big stars";
    // The shell made here is freed before the old pointer goes back; the other way round it would
    // be lost.
    starShellFree(static_cast<StarShell*>(universe.starShell));
    universe.starShell = before;
    NumBigStars = bigBefore;
}

// A ship at a dock point of its host is shaded towards the host's dock
// light; the next ship is shaded as before.
TEST_F(Scene, ADockingShipIsLitByItsHostsDockLight)
{
    // The low byte of the colour is red. The host stands 50 away, inside the near distance of 100,
    // so its light falls at full strength.
    ShipStatics hostStatics{};
    hostStatics.dockLightColor = 0xFF0000FFu;
    hostStatics.dockLightNear = 100.0f;
    hostStatics.dockLightFar = 200.0f;
    // Not in the draw list: it lends its light and adds no triangles of its own.
    Ship host{};
    host.statics = &hostStatics;
    host.position = {0, 0, 50};
    Ship* docking = ship({0, 0, 0}, &universe.players[0]);
    docking->dockHostRef = &host;
    docking->dockPointIndex = 0;
    // The same ship at the same place without a host; it shows whether the dock light leaks into
    // the next ship.
    ship({0, 0, 0}, &universe.players[0]);
    rndSetLighting(1);
    rndSceneRender(&camera);
    // The colours of each triangle list, in order.
    std::vector<std::vector<std::string>> lists;
    // A colour belongs to the latest triangle list begun before it.
    for (const std::string& call : gl.calls) {
        if (call == fakeGLCall("glBegin", GLenum(GL_TRIANGLES))) {
            lists.emplace_back();
        } else if (!lists.empty() && call.rfind("glColor4ub", 0) == 0) {
            lists.back().push_back(call);
        }
    }
    // Lists without colours are dropped, which leaves one for each ship.
    std::vector<std::vector<std::string>> drawn;
    for (const auto& list : lists) {
        if (!list.empty()) {
            drawn.push_back(list);
        }
    }
    ASSERT_EQ(2u, drawn.size());
    EXPECT_NE(drawn[0], drawn[1]);
    int red = 0, green = 0, blue = 0, alpha = 0;
    ASSERT_EQ(4, std::sscanf(drawn[0][0].c_str(), "glColor4ub(%d, %d, %d, %d)", &red, &green, &blue, &alpha))
        << drawn[0][0];
    EXPECT_GE(red, 250) << "the host's red light, at full strength within its near distance";
}

// A ship with its hyperspace window open is cut by the window's plane while
// its mesh is drawn, and its window is drawn after it; through a gate it
// shows no window of its own, and windows are drawn again afterwards.
TEST_F(Scene, AShipInItsWindowIsCutAndShowsTheWindowUnlessItGoesThroughAGate)
{
    // Lives on the stack while the ship belongs to the fixture, so the ship's pointer to it is
    // cleared at the end.
    ShipHyperspaceRecord record{};
    record.windowState = HS_WINDOW_CROSS_LEAVE;
    record.windowProgress = 0.5f;
    Ship* leaving = ship({0, 0, 0}, &universe.players[0]);
    leaving->hyperspaceRecord = &record;
    // The same ship and window are drawn twice, and the gate flag is all that changes.
    for (int32_t gate : {0, 1}) {
        record.throughGate = gate;
        gl.clear();
        rndSceneRender(&camera);
        std::vector<std::string> steps;
        for (const std::string& call : gl.calls) {
            if (call.rfind("glClipPlane", 0) == 0) {
                steps.push_back("clip");
            } else if (call == fakeGLCall("glBegin", GLenum(GL_TRIANGLES))) {
                if (steps.empty() || steps.back() != "mesh") {
                    steps.push_back("mesh"); // its passes as one
                }
            } else if (call == fakeGLCall("glDisable", GLenum(GL_CLIP_PLANE0))) {
                // The plane has to be off before the window and the next objects are drawn, or it
                // would cut them too.
                steps.push_back("no clip");
            } else if (call == fakeGLCall("glBegin", GLenum(GL_QUADS))) {
                steps.push_back("window");
            }
        }
        const std::vector<std::string> expected =
            gate ? std::vector<std::string>{"clip", "mesh", "no clip"}
                 : std::vector<std::string>{"clip", "mesh", "no clip", "window"};
        EXPECT_EQ(expected, steps) << "through a gate " << gate;
        // The gate pass must leave this switch on; left off, it would hide the windows of other
        // ships.
        EXPECT_EQ(1, hyperspaceWindowsDrawn);
    }
    leaving->hyperspaceRecord = nullptr;
}

} // namespace

namespace {

// A ship damaged less than FLASH_TIMER ago flashes: it is drawn unfaded
// within its fade band.
TEST_F(Scene, ARecentlyDamagedShipIsDrawnUnfaded)
{
    const float savedFade = RENDER_FADE_FRIGATE, savedLimit = RENDER_LIMIT_FRIGATE, savedTime = universe.time;
    RENDER_FADE_FRIGATE = 3500.0f;
    RENDER_LIMIT_FRIGATE = 1e8f;
    // The same band as in the fade test. The ship stands at about 9042, halfway in squared
    // distance, where an undamaged ship is half faded.
    const double band = 3500.0 * 1.3, reach = 10000.0 * 1.3;
    const double start = (reach - band) * (reach - band), end = start + band * band;
    camera.eyeposition = {0, 0, 0};
    camera.lookatpoint = {1, 0, 0};
    Ship* s = ship({float(std::sqrt((start + end) / 2)), 0, 0}, &universe.players[0]);
    universe.time = 10.0f;
    // A faded ship is drawn with blending, so blending being switched on is taken as the sign of a
    // fade.
    const auto blends = [this] {
        const std::vector<std::string> enabled = gl.only({"glEnable"});
        return std::count(enabled.begin(), enabled.end(), fakeGLCall("glEnable", GLenum(GL_BLEND)));
    };
    struct Case {
        float damaged;
        // The clock stands at 10. Damage 10 or 0.4 seconds ago leaves the fade on, damage 0.1
        // seconds ago or right now takes it off, so the flash time lies between 0.1 and 0.4.
        bool faded;
    } cases[] = {{0.0f, true}, {10.0f - 0.4f, true}, {10.0f - 0.1f, false}, {10.0f, false}};
    for (const Case& c : cases) {
        s->damageFlashTime = c.damaged;
        gl.clear();
        rndSceneRender(&camera);
        // A ship that was not drawn at all would switch on no blending either and pass as unfaded.
        ASSERT_GT(triangles(), 0u);
        EXPECT_EQ(c.faded, blends() > 0) << c.damaged;
    }
    RENDER_FADE_FRIGATE = savedFade;
    RENDER_LIMIT_FRIGATE = savedLimit;
    universe.time = savedTime;
}

} // namespace
