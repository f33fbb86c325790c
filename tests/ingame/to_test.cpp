// The tactical overlay on the test universe through a recording renderer:
// the fade (brightness 85 of 256 at radius 0.1, nothing from 0.12), the
// 4-pixel minimum, no drone and no enemy mine, an own mine almost black past
// the fade, the legend without class lines when no icon was drawn; the
// script reader's bounds (vertices before the count or past it dropped);
// the effect spheres of own special ships while their fields are on; and the
// icons on screen under Xvfb on both libraries.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "../orders/orders_fixture.h"
#include "../support/fake_gl.h"
#include "../support/font_record.h"
#include "../support/gl_screen.h"
#include "../support/sample_fonts.h"
#include "core/calllog.h"
#include "core/main.h"
#include "core/tweakfiles.h"
#include "ingame/to.h"
#include "render/rndstate.h"
#include "render/teamcolor.h"
#include "script/sp.h"
#include "shiptypes/cloakgenerator.h"
#include "shiptypes/dfgfrigate.h"
#include "shiptypes/gravwell.h"
#include "shiptypes/proximitysensor.h"
#include "universe/staticsload.h"
#include "universe/type.h"
#include "universe/univnew.h"

namespace {

// A square outline of half-size 0.5 (as the file gives it: y downwards).
const char* const SQUARE = "IconClass CLASS_Frigate\nnPoints 4\nvertex -0.5,-0.5\nvertex 0.5,-0.5\n"
                           "vertex 0.5,0.5\nvertex -0.5,0.5\n"
                           "IconClass CLASS_Mine\nnPoints 4\nvertex 0,-0.5\nvertex 0.5,0\nvertex 0,0.5\nvertex -0.5,0\n"
                           "IconClass CLASS_Fighter\nnPoints 3\nvertex 0,-0.5\nvertex 0.5,0.5\nvertex -0.5,0.5\n";

// Feeds script text to the real reader through an in-memory stream. The cast is needed because
// fmemopen takes a writable buffer, but mode "r" means the text is only read. A failed ASSERT here
// leaves this helper only, not the test that called it.
void scriptLoad(const std::string& text)
{
    // Outlines left by an earlier load must go first, or slots that this text does not name would
    // still hold icons.
    toIconsReset();
    FILE* stream = fmemopen(const_cast<char*>(text.data()), text.size(), "r");
    ASSERT_NE(nullptr, stream);
    toScriptStreamLoad(stream);
    std::fclose(stream);
}

// Runs the overlay on the orders fixture's universe with everything that shapes an icon pinned:
// screen size, minimum sizes, outlines, team colours and the size scalars of the ship types drawn.
// Expected GL calls can then be written as plain numbers. The colours and scalars are
// process-wide, so SetUp keeps the old values and TearDown puts them back.
class TacticalOverlay : public OrdersTest {
protected:
    void SetUp() override
    {
        OrdersTest::SetUp();
        mainScreenWidth = 1000;
        mainScreenHeight = 800;
        // Sizes are fractions of half the screen width, hence the factor 2: 0.5 pixel of 1000
        // gives 0.001, and the 4 pixels of the next line give 0.008.
        toMineIconMinSize = 0.5f / 1000 * 2;
        toShipIconMinSize = 4.0f / 1000 * 2;
        scriptLoad(SQUARE);
        // Only what a test passes to show() may be drawn, otherwise the counts of glBegin and of
        // vertices would include other objects.
        listSetEmpty(&universe.drawList);
        for (int g = 0; g < TEAM_COLOR_GLOBALS; g++) {
            keptColours[g] = teamColorGlobals[g];
        }
        teamColorGlobals[TEAM_COLOR_FRIENDLY] = colorRGBA(0, 255, 0);
        teamColorGlobals[TEAM_COLOR_ALLIED] = colorRGBA(0, 0, 255);
        teamColorGlobals[TEAM_COLOR_HOSTILE] = colorRGBA(255, 0, 0);
        teamColorGlobals[TEAM_COLOR_NEUTRAL] = colorRGBA(200, 200, 200);
        for (Ship* s : {frigate(), enemy(0), interceptor(0)}) {
            ShipStatics* statics = univShipStatics(s->shipType, s->race);
            // The scalar belongs to the type's statics, not to one ship. At 1.0 it drops out of
            // the expected vertex positions.
            scalars.emplace_back(statics, statics->Overlay_Selection_Scalar);
            statics->Overlay_Selection_Scalar = 1.0f;
        }
    }
    void TearDown() override
    {
        for (UnivObject* object : listed) {
            listNodeUnlink(&object->drawNode);
        }
        listSetEmpty(&universe.drawList);
        for (auto& [statics, scalar] : scalars) {
            statics->Overlay_Selection_Scalar = scalar;
        }
        for (int g = 0; g < TEAM_COLOR_GLOBALS; g++) {
            teamColorGlobals[g] = keptColours[g];
        }
        toIconsReset();
        OrdersTest::TearDown();
    }
    // Stands in for the projection step: gives the object its screen place directly, with (0, 0)
    // the centre and the radius in halves of the screen width, then links it into the draw list.
    // The list refers to the object itself, so a test may change the screen fields afterwards
    // without calling show() again.
    void show(UnivObject* object, float x, float y, float radius)
    {
        object->screenX = x;
        object->screenY = y;
        object->screenRadius = radius;
        listAppend(&universe.drawList, &object->drawNode, object);
        listed.push_back(object);
    }
    std::vector<std::pair<ShipStatics*, float>> scalars;
    std::vector<UnivObject*> listed;
    ColorRGBA keptColours[TEAM_COLOR_GLOBALS] = {};
};

// Walks one enemy fighter through both ends of the fade. The radius 0.07 still has full colour and
// 0.12 already draws nothing, so the upper bound is exclusive.
TEST_F(TacticalOverlay, IconsFadeFromAboveSevenHundredthsAndVanishAtTwelve)
{
    struct Row {
        float radius;
        int loops;
        std::string colour;
    };
    // The faded reds are scaled by a whole number out of 256 and cut off: at 0.1, 255 * 85 =
    // 21675, which shifted right by 8 gives 84; at 0.119, 255 * 4 = 1020 gives 3.
    const Row rows[] = {
        {0.05f, 1, fakeGLCall("glColor3ub", 255, 0, 0)},
        {0.07f, 1, fakeGLCall("glColor3ub", 255, 0, 0)},
        {0.1f, 1, fakeGLCall("glColor3ub", (255 * 85) >> 8, 0, 0)},
        {0.119f, 1, fakeGLCall("glColor3ub", (255 * 4) >> 8, 0, 0)},
        {0.12f, 0, ""},
        {0.3f, 0, ""},
    };
    FakeGL gl;
    // Linked once with a dummy radius; each row overwrites it before drawing.
    show(enemy(0), 0.0f, 0.0f, 0.0f);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.radius);
        enemy(0)->screenRadius = row.radius;
        gl.clear();
        toIconsDraw();
        // An outline is one glBegin, so the number of glBegin calls is the number of icons.
        EXPECT_EQ(size_t(row.loops), gl.only({"glBegin"}).size());
        if (row.loops > 0) {
            EXPECT_EQ(row.colour, gl.only({"glColor3ub"}).at(0));
            EXPECT_EQ(1, toClassPresence[CLASS_Fighter][enemy(0)->owner->index]);
        } else {
            // The row before this one left the mark at 1, so a 0 here also proves that toIconsDraw
            // clears the marks of the previous frame.
            EXPECT_EQ(0, toClassPresence[CLASS_Fighter][enemy(0)->owner->index]);
        }
    }
}

TEST_F(TacticalOverlay, OwnShipsAreFriendlyAndADistantShipIsDrawnAtFourPixels)
{
    FakeGL gl;
    // The radius 0.001 lies below the minimum 0.008, so the minimum decides the size.
    show(frigate(), 0.2f, -0.4f, 0.001f);
    toIconsDraw();
    EXPECT_EQ(fakeGLCall("glColor3ub", 0, 255, 0), gl.only({"glColor3ub"}).at(0));
    const std::vector<std::string> vertices = gl.only({"glVertex2f"});
    // Has to be an ASSERT, since vertices[0] is read below.
    ASSERT_EQ(4u, vertices.size());
    // The corner (-0.5, -0.5) of the file is (-1, 1.3333) scaled by 4 pixels
    // of a 1000-pixel screen (0.008 of half its width).
    EXPECT_EQ(fakeGLCall("glVertex2f", -1.0f * 0.008f + 0.2f, 2.6666667f * 0.5f * 0.008f - 0.4f), vertices[0]);
}

// Two frames over one draw list: the first must stay empty, the second must show exactly the own
// mine, although the drone and the enemy mine are still linked.
TEST_F(TacticalOverlay, DronesAndEnemyMinesGetNoIconAndAnOwnMineIsAlmostBlackPastTheFade)
{
    FakeGL gl;
    const int32_t kept = interceptor(0)->shipType;
    // An interceptor is relabelled instead of building a drone. The type is changed only round the
    // draw calls and put back after each.
    interceptor(0)->shipType = Drone;
    show(interceptor(0), 0.0f, 0.0f, 0.01f);
    // Value-initialised, so every field not set below is zero; the object type, missile type and
    // owning player are what the test gives the mine.
    Missile enemyMine{};
    enemyMine.objtype = OBJ_MissileType;
    enemyMine.missileType = MISSILE_Mine;
    enemyMine.player = enemy(0)->owner;
    show(&enemyMine, 0.1f, 0.1f, 0.01f);
    toIconsDraw();
    EXPECT_TRUE(gl.only({"glBegin"}).empty());
    interceptor(0)->shipType = kept;

    Missile ownMine{};
    ownMine.objtype = OBJ_MissileType;
    ownMine.missileType = MISSILE_Mine;
    ownMine.player = universe.curPlayer;
    // At radius 0.1 a ship would still show 85 of 256.
    show(&ownMine, 0.0f, 0.0f, 0.1f);
    // The interceptor is still in the draw list and would get a fighter icon of its own if it were
    // not a drone again.
    interceptor(0)->shipType = Drone;
    gl.clear();
    toIconsDraw();
    interceptor(0)->shipType = kept;
    ASSERT_EQ(1u, gl.only({"glBegin"}).size());
    // The friendly green is divided by k here, not scaled by the rest: 255 / 170 in whole numbers
    // is 1, nearly black but still drawn.
    EXPECT_EQ(fakeGLCall("glColor3ub", 0, 255 / 170, 0), gl.only({"glColor3ub"}).at(0)) << "k = 170";
    for (const auto& row : toClassPresence) {
        for (uint8_t p : row) {
            EXPECT_EQ(0, p) << "mines have no legend line";
        }
    }
}

// The legend reads the class marks that toIconsDraw leaves behind, so each part of the test draws
// the icons first and the legend second.
TEST_F(TacticalOverlay, TheLegendNamesOnlyTheClassesMarkedThisFrame)
{
    SampleFonts fonts;
    FakeGL gl;
    FontPrintRecord printed;
    singlePlayerGame = 0;
    const uint16_t players = universe.numPlayers;
    universe.numPlayers = 0; // the player list has its own tests
    // A frame with an empty draw list, which leaves no class marked.
    toIconsDraw();
    // Cleared after the icons, so the count below covers the legend's calls alone.
    callLogClear();
    toLegendDraw();
    EXPECT_TRUE(printed.texts.empty()) << "no class lines without icons";
    EXPECT_TRUE(gl.only({"glBegin"}).empty());
    EXPECT_EQ(1u, callLogCountOf("smPlayerListDraw")) << "the player list still";

    show(frigate(), 0.0f, 0.0f, 0.01f);
    show(interceptor(0), 0.1f, 0.0f, 0.01f);
    show(ship(0), 0.2f, 0.0f, 0.01f);
    toIconsDraw();
    // Drops the record of the first legend, so that the indices below start at this one's first
    // line.
    printed.clear();
    toLegendDraw();
    // Three ships are marked or skipped by class: the frigate and the interceptor give a line
    // each, ship(0) is a mothership and gives none. The frigate line comes first, and the greater
    // y of the second line shows that the two do not overlap.
    ASSERT_EQ(2u, printed.texts.size()) << "fighters and frigates; motherships have no line";
    EXPECT_EQ(typeClassNiceName(CLASS_Frigate), printed.texts[0].text);
    EXPECT_EQ(typeClassNiceName(CLASS_Fighter), printed.texts[1].text);
    EXPECT_EQ(0xFFFF4040u, printed.texts[0].colour);
    EXPECT_GT(printed.texts[1].y, printed.texts[0].y);
    universe.numPlayers = players;
}

// Draws one special ship at a time and looks for its sphere by colour. Every tunable colour gets a
// value of its own, so a sphere drawn with another type's colour, or a sensor ring, cannot pass
// for the right one.
TEST_F(TacticalOverlay, OwnSpecialShipsShowTheirFieldSpheresWhileTheFieldIsOn)
{
    constexpr uint32_t CLOAK = 0xFF0000A1u, DFG = 0xFF0000A2u, GRAV = 0xFF0000A3u, SENSOR = 0xFF0000A4u,
                       FOUND = 0xFF0000A5u, RING = 0xFF0000A6u;
    // Pointers to the globals, in the same order as the values in set, so that one index serves
    // for keeping, setting and restoring.
    uint32_t* const colours[] = {&TW_CLOAKGENERATOR_SPHERE_COLOUR, &TW_DFGF_SPHERE_COLOUR,
                                 &TW_GRAVWELL_SPHERE_COLOUR,       &TW_PROXIMITY_SPHERE_COLOUR,
                                 &TW_PROXIMITY_SPHERE_COLOUR_FOUND, &TW_PROXIMITY_RING_COLOUR};
    const uint32_t set[] = {CLOAK, DFG, GRAV, SENSOR, FOUND, RING};
    uint32_t kept[6];
    for (size_t i = 0; i < 6; i++) {
        kept[i] = *colours[i];
        *colours[i] = set[i];
    }
    // The field radii live in each type's own static data, so these types are marked and loaded
    // before radiusOf may read them.
    for (int32_t type : {CloakGenerator, DFGFrigate, GravWellGenerator, ProximitySensor}) {
        univShipStatics(type, R1)->loadFlags |= STATICS_NEEDED;
    }
    univStaticsLoadMarked(false);
    // typeStaticData is an untyped pointer to a different struct for each ship type, so the cast
    // has to follow the type. A new row type needs its own case, or it would be read as sensor
    // data.
    const auto radiusOf = [](int32_t type) {
        const void* info = univShipStatics(type, R1)->typeStaticData;
        switch (type) {
        case CloakGenerator:
            return static_cast<const CloakGeneratorStatics*>(info)->CloakingRadius;
        case DFGFrigate:
            return static_cast<const DFGStatics*>(info)->fieldRadius;
        case GravWellGenerator:
            return static_cast<const GravWellGeneratorStatics*>(info)->GravWellRadius;
        default:
            return static_cast<const ProximitySensorStatics*>(info)->SearchRadius;
        }
    };
    struct Row {
        const char* what;
        int32_t type;
        uint16_t player;
        int32_t state; // the first word of the type data
        uint32_t colour; // 0: no sphere
    };
    // Player 0 is the own side. The third row has the field on but belongs to player 1 and so
    // expects nothing. The DFG row expects a sphere with state 0, because that field has no off
    // state. The sensor rows differ in colour only.
    const Row rows[] = {
        {"cloak field off", CloakGenerator, 0, 0, 0},
        {"cloak field on", CloakGenerator, 0, 1, CLOAK},
        {"an enemy's cloak field", CloakGenerator, 1, 1, 0},
        {"gravity well off", GravWellGenerator, 0, 0, 0},
        {"gravity well on", GravWellGenerator, 0, 1, GRAV},
        {"DFG field, always", DFGFrigate, 0, 0, DFG},
        {"sensor searching", ProximitySensor, 0, SENSOR_SEARCHING, SENSOR},
        {"sensor found something", ProximitySensor, 0, SENSOR_CONTACT_FOUND, FOUND},
    };
    FakeGL gl;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ASSERT_NE(nullptr, univShipStatics(row.type, R1)->typeStaticData);
        // Away from the origin and different on each axis, so that a sphere drawn round the origin
        // or with swapped axes fails the distance check.
        const Vector3 at = {1000.0f, -2000.0f, 500.0f};
        Ship* ship = univNewShipLinked(row.type, R1, &at, row.player, 2);
        ASSERT_NE(nullptr, ship->typeData);
        ship->position = at;
        *reinterpret_cast<int32_t*>(ship->typeData) = row.state;
        show(ship, 0.0f, 0.0f, 0.5f); // too big for an icon
        gl.clear();
        toIconsDraw();
        // Takes the ship out again so that the next row draws its own ship alone. The entry in
        // listed goes with it, or TearDown would unlink the same node twice.
        listNodeUnlink(&ship->drawNode);
        listed.pop_back();

        // The filtered calls keep their order, so the entry after a colour is the first vertex
        // drawn in it.
        const std::vector<std::string> calls = gl.only({"glColor4ub", "glVertex3f"});
        const auto first = std::find(calls.begin(), calls.end(),
                                     fakeGLCall("glColor4ub", colorRed(row.colour), colorGreen(row.colour),
                                                colorBlue(row.colour), colorAlpha(row.colour)));
        if (row.colour == 0) {
            EXPECT_TRUE(calls.empty()) << "nothing drawn";
            continue;
        }
        // Both checks must come before first[1] is read: first + 1 is valid only when the colour
        // was found, and the colour could be the last call.
        ASSERT_NE(calls.end(), first) << "a sphere in its colour";
        ASSERT_NE(calls.end(), first + 1);
        float x = 0, y = 0, z = 0;
        ASSERT_EQ(3, std::sscanf(first[1].c_str(), "glVertex3f(%g, %g, %g)", &x, &y, &z)) << first[1];
        // One vertex is enough: any point of the sphere lies one field radius from the ship. The
        // margin is 1% of that radius.
        EXPECT_NEAR(radiusOf(row.type), std::hypot(x - at.x, y - at.y, z - at.z), 0.01f * radiusOf(row.type))
            << "round the ship with its type's field radius";
    }
    for (size_t i = 0; i < 6; i++) {
        *colours[i] = kept[i];
    }
}

// Needs no universe, only the reader and the icon slots, so it runs without the fixture and clears
// the slots itself at the end.
TEST(TacticalScript, VerticesBeforeTheCountOrPastItAreDropped)
{
    struct Row {
        const char* what;
        const char* text;
        int32_t slot, points;
    };
    // In the first row the early vertex 1,1 is dropped, so point 0 is 0.5,0.25. A count past the
    // limit is refused as a whole: the slot stays at 0 points and the vertex after it has nowhere
    // to go. A second nPoints starts the outline afresh, here with room for 1 point instead of 3.
    const Row rows[] = {
        {"a vertex before the count", "IconClass CLASS_Carrier\nvertex 1,1\nnPoints 2\nvertex 0.5,0.25\nvertex 1,1\n",
         CLASS_Carrier, 2},
        {"more vertices than the count", "IconClass CLASS_Carrier\nnPoints 1\nvertex 0.5,0.25\nvertex 9,9\nvertex 9,9\n",
         CLASS_Carrier, 1},
        {"an unknown class", "IconClass CLASS_Nothing\nnPoints 3\nvertex 9,9\n", CLASS_Carrier, 0},
        {"a count past the limit", "IconClass CLASS_Carrier\nnPoints 100000000\nvertex 0.5,0.25\n", CLASS_Carrier, 0},
        {"a second outline replaces the first", "IconClass CLASS_Carrier\nnPoints 3\nnPoints 1\nvertex 0.5,0.25\n",
         CLASS_Carrier, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        scriptLoad(row.text);
        // An empty slot still has an icon with zero points, so it can be read without a null
        // check.
        const TacticalIcon* icon = toIcons[row.slot];
        ASSERT_EQ(row.points, icon->numPoints);
        if (row.points > 0) {
            // Point 0 is 0.5,0.25 in each row that keeps points: x becomes 0.5 * 2 = 1, y becomes
            // 0.25 * -2.6667 = -0.6667.
            EXPECT_EQ(1.0f, icon->points[0].x) << "x doubled";
            EXPECT_FLOAT_EQ(-2.6666667f * 0.25f, icon->points[0].y) << "y flipped and stretched";
        }
        // Catches an outline, or a vertex past the count, that lands in another class's slot.
        for (int32_t slot = 0; slot < TO_ICON_SLOTS; slot++) {
            if (slot != row.slot) {
                EXPECT_EQ(0, toIcons[slot]->numPoints) << "slot " << slot;
            }
        }
    }
    toIconsReset();
}

// The icons in pixels: a hostile frigate's square round its screen point.
class TacticalPixels : public ::testing::TestWithParam<const char*> {
protected:
    // The parameter is the name of the GL library to load. When it cannot be opened, the ASSERT
    // keeps the test body from running. The clear to black matters, since the test takes black as
    // "nothing drawn".
    void SetUp() override
    {
        ASSERT_TRUE(screen.open(GetParam(), 640, 480, &why)) << why;
        mainScreenWidth = 640;
        mainScreenHeight = 480;
        glTestFlat2D();
        glDll.glClearColor(0, 0, 0, 1);
        glDll.glClear(GL_COLOR_BUFFER_BIT);
    }
    void TearDown() override { rndStateReset(); }
    GLTestScreen screen;
    std::string why;
};

TEST_P(TacticalPixels, ADistantShipsSquareIsDrawnRoundItsPointInItsColour)
{
    testUniverseStart();
    TestUniverse contents;
    testUniverseBuild(&contents);
    scriptLoad(SQUARE);
    // 4 pixels of 640 give 0.0125, less than the radius 0.05 used below, so the minimum plays no
    // part in the size.
    toShipIconMinSize = 4.0f / 640 * 2;
    const ColorRGBA hostile = teamColorGlobals[TEAM_COLOR_HOSTILE];
    teamColorGlobals[TEAM_COLOR_HOSTILE] = colorRGBA(255, 0, 0);
    Ship* enemy = contents.ships[17]; // player 1's frigate
    ShipStatics* statics = univShipStatics(enemy->shipType, enemy->race);
    const float scalar = statics->Overlay_Selection_Scalar;
    statics->Overlay_Selection_Scalar = 1.0f;
    listSetEmpty(&universe.drawList);
    // A radius of 0.05 of half the width: the square's corners lie 16 pixels
    // left, right, up and down of the centre (320, 240) (the 4:3 stretch of
    // its height is the screen's).
    enemy->screenX = 0.0f;
    enemy->screenY = 0.0f;
    enemy->screenRadius = 0.05f;
    listAppend(&universe.drawList, &enemy->drawNode, enemy);
    toIconsDraw();
    // The icon is already in the frame, so the globals and the universe can be put back before the
    // pixels are read.
    listNodeUnlink(&enemy->drawNode);
    listSetEmpty(&universe.drawList);
    statics->Overlay_Selection_Scalar = scalar;
    teamColorGlobals[TEAM_COLOR_HOSTILE] = hostile;
    toIconsReset();
    testUniverseStop();
    // The top edge lies at y = 240 - 16 = 224 and runs from x = 304 to 336. The scan leaves out
    // the corners and takes one row more on either side, so rounding in a library does not matter.
    // 20 of the 29 columns must be red.
    int onEdge = 0;
    for (int x = 306; x <= 334; ++x) {
        bool red = false;
        for (int y = 223; y <= 225; ++y) {
            red = red || glTestNear(screen.pixel(x, y), 255, 0, 0, 90);
        }
        onEdge += red ? 1 : 0;
    }
    EXPECT_GE(onEdge, 20) << "the top edge is red";
    EXPECT_TRUE(glTestNear(screen.pixel(320, 240), 0, 0, 0, 8)) << "the inside stays clear";
    // 40 pixels right of the centre, which is 24 past the right edge at 336.
    EXPECT_TRUE(glTestNear(screen.pixel(360, 240), 0, 0, 0, 8)) << "nothing outside";
}

// Test names may hold only letters, digits and underscores, so the file names with their dots
// cannot serve. The names must also differ: a third library would need a case of its own here.
INSTANTIATE_TEST_SUITE_P(Libraries, TacticalPixels, ::testing::Values("opengl32.dll", "mrx.dll"),
                         [](const ::testing::TestParamInfo<const char*>& param) {
                             return std::string(param.param[0] == 'o' ? "System" : "InHouse");
                         });

} // namespace
