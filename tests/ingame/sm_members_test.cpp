// The members of a covered blob on the sensors map, drawn call by call: the
// tactical outlines of the player's own big ships and the names of its
// mothership and carrier under their discs while the overlay is on, the
// meshes of the big ships near enough for one (a dot when farther, nothing
// for another player's cloaked ship), and the nebulae's tendrils as lines.
#include <algorithm>
#include <cstdio>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "../support/fake_gl.h"
#include "../support/font_record.h"
#include "../support/sample_fonts.h"
#include "../support/triangle_mesh.h"
#include "core/lang.h"
#include "core/tweakfiles.h"
#include "effects/neb.h"
#include "gameview_fixture.h"
#include "ingame/sm.h"
#include "ingame/smlocal.h"
#include "ingame/to.h"
#include "render/fontreg.h"
#include "render/glfont.h"
#include "render/lod.h"
#include "render/glcap.h"
#include "render/teamcolor.h"
#include "script/sp.h"
#include "universe/bob.h"
#include "universe/type.h"

namespace {

// A covered blob's member list with room for a few objects.
struct MemberList {
    // The drawing gets a pointer to this header alone and finds the members in the memory right
    // behind it, so entries must stay the next field. It holds 8, and neither member() nor
    // object() checks for more.
    BlobList list = {0, 0};
    UnivObject* entries[8] = {};
};

// Puts one blob straight ahead of the sensors map's camera, lets tests fill it with objects, and
// draws it with a recorder in place of GL. The checks then look for calls by their exact text, so
// expected values must be computed to print just as the drawing's do.
class SensorsMapMembers : public GameViewTest {
protected:
    void SetUp() override
    {
        GameViewTest::SetUp();
        ASSERT_NE(nullptr, triangle.mesh) << triangle.error;
        MeshData* mesh = triangle.mesh;
        // Near: the mesh level; far (beyond 100 units): nothing but a dot.
        table.nLevels = 2;
        table.level[0] = {LOD_MESH, 0.0f, 0.0f, 0.0f, 1e30f, mesh, nullptr};
        table.level[1] = {LOD_NULL, 0.0f, 0.0f, 0.0f, 1e30f, nullptr, nullptr};
        statics.LODFile = &table;
        statics.collision.collspheresize = 100.0f;
        statics.shipclass = CLASS_Frigate;
        // The icon table, overlay switch, point capability and team colours are globals shared
        // with other tests; each is kept here and put back in TearDown.
        keptIcon = toIcons[CLASS_Frigate];
        toIcons[CLASS_Frigate] = &icon.head;
        keptOverlay = smTacticalOverlayShown;
        keptLargePoints = glCapRenderer.largePoints;
        // With large points a dot is one vertex at the object's position, which vertexAt looks
        // for. The tests for squares switch this off themselves.
        glCapRenderer.largePoints = 1;
        std::copy(std::begin(teamColorGlobals), std::end(teamColorGlobals), keptColours);
        // Each team colour gets a value of its own, so a recorded colour call tells which one was
        // chosen. The odd 101 also shows how halving rounds.
        teamColorGlobals[TEAM_COLOR_FRIENDLY] = colorRGBA(200, 101, 50);
        teamColorGlobals[TEAM_COLOR_NEUTRAL] = colorRGBA(90, 90, 90);
        teamColorGlobals[TEAM_COLOR_CRATE] = colorRGBA(250, 250, 0);
        teamColorGlobals[TEAM_COLOR_RESOURCE] = colorRGBA(0, 180, 240);
        // All marks start set, so a test can tell that the drawing clears them and does not merely
        // leave them alone.
        std::fill(&toClassPresence[0][0], &toClassPresence[0][0] + sizeof toClassPresence, uint8_t(1));
        camSetup(&smCamera, 1000.0f);
        // The eye at the origin looking down -z makes the blob at -DEPTH fall on the middle of the
        // screen, where the name test expects its text.
        smCamera.eyeposition = {0.0f, 0.0f, 0.0f};
        smCamera.lookatpoint = {0.0f, 0.0f, -1.0f};
        universe.time = 0.0f; // no flash
        listSetEmpty(&blobs);
        blob.centre = {0.0f, 0.0f, -DEPTH};
        blob.radius = 300.0f;
        blob.flags = BLOB_FRIENDLY;
        blob.members = &members.list;
        // The drawing walks a list of blobs; this is its one entry.
        listAppend(&blobs, &blob.node, &blob);
        recorder = std::make_unique<FakeGL>();
    }
    void TearDown() override
    {
        // Taken down in the reverse order of SetUp: the recorder goes before the base fixture
        // whose renderer entries it took over.
        recorder.reset();
        smDrawStateFree();
        toIcons[CLASS_Frigate] = keptIcon;
        smTacticalOverlayShown = keptOverlay;
        glCapRenderer.largePoints = keptLargePoints;
        std::copy(std::begin(keptColours), std::end(keptColours), teamColorGlobals);
        singlePlayerGame = 0;
        singlePlayerMission = 0;
        // The tendril test points nebula 0 at arrays on its own stack, which are gone by now, so
        // neither the count nor the pointers may remain.
        nebNebulaCount = 0;
        nebNebulae[0] = {};
        GameViewTest::TearDown();
    }
    // A ship of the test's statics in the blob, its centre at a pixel.
    Ship* member(int32_t type, PlayerRecord* owner, int32_t x = W / 2, int32_t y = H / 2)
    {
        // Ships are held by pointer so that the addresses in the member list stay valid when the
        // vector grows.
        ships.push_back(std::make_unique<Ship>());
        Ship* s = ships.back().get();
        s->objtype = OBJ_ShipType;
        s->shipType = type;
        s->statics = &statics;
        // The identity rotation is what meshesAt expects in the matrix text.
        s->rotation = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        s->owner = owner;
        // With this flag the drawing works out the object's screen position itself; the fog
        // cluster test clears it to rule that out.
        s->flags = SOF_TakesDamage;
        drawAt(s, x, y);
        members.entries[members.list.count++] = s;
        return s;
    }
    // Another object of the test's statics in the blob, at a pixel.
    template <typename T>
    T* object(uint32_t objtype, int32_t x, int32_t y)
    {
        // A shared_ptr remembers how to delete the T it was made for even when kept as a
        // UnivObject pointer, so the vector can hold mixed types.
        const std::shared_ptr<T> made = std::make_shared<T>(); // deleted as what it is
        others.push_back(made);
        T* o = made.get();
        o->objtype = objtype;
        o->statics = &statics;
        o->flags = SOF_TakesDamage;
        drawAt(o, x, y);
        members.entries[members.list.count++] = o;
        return o;
    }
    Derelict* derelict(int32_t type, int32_t x, int32_t y)
    {
        Derelict* d = object<Derelict>(OBJ_DerelictType, x, y);
        d->derelictType = type;
        return d;
    }
    // A filled 2 x 2 square in the colour.
    size_t squares(ColorRGBA c) const
    {
        // A square shows as its colour call followed directly by the start of quads; a colour set
        // earlier for something else is not counted.
        const std::string colour = fakeGLCall("glColor4ub", GLubyte(colorRed(c)), GLubyte(colorGreen(c)),
                                              GLubyte(colorBlue(c)), GLubyte(colorAlpha(c)));
        const std::string quads = fakeGLCall("glBegin", GLenum(GL_QUADS));
        size_t n = 0;
        // Written as i + 1 < size because size() - 1 would wrap round on an empty record.
        for (size_t i = 0; i + 1 < recorder->calls.size(); ++i) {
            n += recorder->calls[i] == colour && recorder->calls[i + 1] == quads ? 1 : 0;
        }
        return n;
    }
    void draw()
    {
        // Each draw starts an empty record, so counts concern one frame even when a test draws
        // several times.
        recorder->clear();
        smBlobsDraw(&smCamera, &blobs, &modelView, &projection, 0);
    }
    size_t count(const std::string& call) const
    {
        return size_t(std::count(recorder->calls.begin(), recorder->calls.end(), call));
    }
    bool drew(const std::string& call) const { return count(call) > 0; }
    // The outline's top point over a ship: half the scale above it.
    size_t outlinesAt(const Ship* ship) const
    {
        // Screen coordinates run from -1 to 1, so a pixel is 2 / W wide and the smallest scale is
        // toRadius such pixels. If toRadius were 16 and W 640, that would be 0.05. The icon's top
        // point is (0, 0.5), hence half the scale above the ship. Call it after draw(), which sets
        // the screen position and radius.
        const float s = std::max(ship->screenRadius, smTweaks.toRadius * 2.0f / float(W));
        return count(fakeGLCall("glVertex2f", ship->screenX, 0.5f * s + ship->screenY));
    }
    // The ship's placement for its mesh.
    size_t meshesAt(const Ship* ship) const
    {
        // GL matrices are listed column by column, so the position stands in the last four
        // numbers, after the identity rotation that member() gives.
        char m[160];
        std::snprintf(m, sizeof m, "glMultMatrixf([1 0 0 0 0 1 0 0 0 0 1 0 %g %g %g 1])", double(ship->position.x),
                      double(ship->position.y), double(ship->position.z));
        return count(m);
    }
    // A point or a line end at the object's position.
    bool vertexAt(const UnivObject* object) const
    {
        // This matches any vertex at that spot, whether from a dot or from a line, so the object
        // should stand apart from others.
        const Vector3& p = object->position;
        return drew(fakeGLCall("glVertex3f", p.x, p.y, p.z));
    }
    PlayerRecord* own() const { return universe.curPlayer; }
    PlayerRecord* other() const { return &universe.players[1]; }

    // Made after the fixture's renderer, whose entries it takes over.
    std::unique_ptr<FakeGL> recorder;
    TriangleMesh triangle;
    LodTable table{};
    ShipStatics statics{};
    std::vector<std::unique_ptr<Ship>> ships;
    std::vector<std::shared_ptr<UnivObject>> others;
    MemberList members;
    Blob blob{};
    LinkedList blobs{};
    // A three-point outline of the frigates.
    struct {
        // Taking the address of points before it is initialised is fine: the pointer is only
        // followed once the icon is complete. Copying the struct would leave head pointing into
        // the old one.
        TacticalIcon head = {3, points};
        TacticalPoint points[3] = {{0.0f, 0.5f}, {0.5f, -0.5f}, {-0.5f, -0.5f}};
    } icon;
    TacticalIcon* keptIcon = nullptr;
    int32_t keptOverlay = 0;
    decltype(glCapRenderer.largePoints) keptLargePoints{};
    ColorRGBA keptColours[TEAM_COLOR_GLOBALS] = {};
};

TEST_F(SensorsMapMembers, OutlinesMarkThePlayersOwnShipsOfTheTypesThatHaveOneWhileTheOverlayIsOn)
{
    // All four ships share statics of the frigate class, so it is the ship type, not the class,
    // that keeps the interceptor without an outline.
    const struct {
        const char* what;
        int32_t type;
        bool own;
        int32_t overlay;
        bool outlined;
    } cases[] = {
        {"an own frigate", StandardFrigate, true, 1, true},
        {"another player's frigate", StandardFrigate, false, 1, false},
        {"an own interceptor (no outline on the map)", LightInterceptor, true, 1, false},
        {"an own frigate with the overlay off", StandardFrigate, true, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Only the count is reset: the earlier ship stays alive in ships but is no longer in the
        // blob.
        members.list.count = 0;
        const Ship* ship = member(c.type, c.own ? own() : other());
        smTacticalOverlayShown = c.overlay;
        draw();
        EXPECT_EQ(c.outlined ? 1u : 0u, outlinesAt(ship));
        // SetUp or the previous case may have left the mark set, so a 0 shows it was cleared and
        // not set again, and a 1 that this frame's outline set it.
        EXPECT_EQ(c.outlined ? 1 : 0, toClassPresence[CLASS_Frigate][0]) << "the legend's class mark";
        EXPECT_EQ(0, toClassPresence[CLASS_Mothership][0]) << "cleared each frame";
    }
}

TEST_F(SensorsMapMembers, AnOutlineTakesTheDotsColourHalvedAndAtLeastTheSmallestScale)
{
    smTacticalOverlayShown = 1;
    // A size this small makes the projected radius fall below the smallest scale, so the lower
    // limit takes over.
    statics.collision.collspheresize = 0.01f; // far too small to see
    Ship* frigate = member(StandardFrigate, own(), 300, 200);
    draw();
    // Halving drops the remainder: 200, 101, 50 becomes 100, 50, 25.
    EXPECT_TRUE(drew(fakeGLCall("glColor3ub", GLubyte(100), GLubyte(50), GLubyte(25))));
    // The smallest scale is smTORadius pixels: the outline's top point lies
    // half of it above the ship.
    const float least = smTweaks.toRadius * 2.0f / float(W);
    // Without this the next check could pass on the ship's own radius and prove nothing about the
    // limit.
    ASSERT_LT(frigate->screenRadius, least);
    EXPECT_TRUE(drew(fakeGLCall("glVertex2f", frigate->screenX, 0.5f * least + frigate->screenY)));
}

TEST_F(SensorsMapMembers, TheMothershipsOrTheCarriersNameStandsUnderTheDiscWhileTheOverlayIsOn)
{
    SampleFonts fonts;
    const FontHandle keptFont = selFonts[3];
    selFonts[3] = fontRegAcquire("default.kff");
    // Ship names lie in one run of the language strings, starting at strAdvanceSupportFrigate and
    // indexed by ship type. These two are replaced by known texts and put back at the end.
    const char* keptNames[] = {langStrings[int(strAdvanceSupportFrigate) + Mothership],
                               langStrings[int(strAdvanceSupportFrigate) + Carrier]};
    langStrings[int(strAdvanceSupportFrigate) + Mothership] = "Mothership";
    langStrings[int(strAdvanceSupportFrigate) + Carrier] = "Carrier";
    const struct {
        const char* what;
        uint32_t flags;
        int32_t overlay;
        const char* name;
    } cases[] = {
        {"the mothership", BLOB_FRIENDLY | BLOB_MOTHERSHIP, 1, "Mothership"},
        {"the carrier", BLOB_FRIENDLY | BLOB_CARRIER, 1, "Carrier"},
        {"both: the mothership", BLOB_FRIENDLY | BLOB_MOTHERSHIP | BLOB_CARRIER, 1, "Mothership"},
        {"neither", BLOB_FRIENDLY, 1, nullptr},
        {"the overlay off", BLOB_FRIENDLY | BLOB_MOTHERSHIP, 0, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        blob.flags = c.flags;
        smTacticalOverlayShown = c.overlay;
        // Made anew for each case and before the drawing, so it holds the texts of this frame
        // alone.
        FontPrintRecord printed;
        draw();
        std::vector<PrintedText> names;
        for (const PrintedText& t : printed.texts) {
            // The map may print other texts too; only the two names matter here.
            if (t.text == "Mothership" || t.text == "Carrier") {
                names.push_back(t);
            }
        }
        if (c.name == nullptr) {
            EXPECT_TRUE(names.empty());
            continue;
        }
        ASSERT_EQ(1u, names.size());
        EXPECT_EQ(c.name, names[0].text);
        EXPECT_EQ(smTweaks.toColor, names[0].colour);
        // glfontWidth measures in the selected font, so the name's font has to be chosen before
        // the expected position is worked out.
        glfontSelect(selFonts[3]);
        // Both halves are whole-number divisions: a name 41 pixels wide starts 20 left of the
        // middle. The drawing has to round in the same way for the positions to agree.
        EXPECT_EQ(W / 2 - glfontWidth(c.name) / 2, names[0].x) << "centred on the disc";
        // Text positions are pixels counted downwards from the top, so a greater y is lower on the
        // screen.
        EXPECT_GT(names[0].y, H / 2) << "below its centre";
    }
    langStrings[int(strAdvanceSupportFrigate) + Mothership] = keptNames[0];
    langStrings[int(strAdvanceSupportFrigate) + Carrier] = keptNames[1];
    selFonts[3] = keptFont;
}

TEST_F(SensorsMapMembers, BigShipsNearEnoughAreMeshesFartherOnesDotsAndOthersCloakedOnesNothing)
{
    // Meshed and dotted are never both true. Both are false for another player's cloaked ship, and
    // for a selected mesh ship in the half of the flash when it is hidden.
    const struct {
        const char* what;
        int32_t type;
        bool own;
        bool cloaked;
        bool flashing; // selected, in the flash's second half
        float meshReach; // squared distance the mesh level reaches
        bool meshed, dotted;
    } cases[] = {
        {"a mothership near enough", Mothership, true, false, false, 1e30f, true, false},
        {"a mothership too far", Mothership, true, false, false, 100.0f, false, true},
        {"an interceptor near enough (never a mesh)", LightInterceptor, true, false, false, 1e30f, false, true},
        {"another player's cloaked mothership", Mothership, false, true, false, 1e30f, false, false},
        {"an own cloaked mothership", Mothership, true, true, false, 1e30f, true, false},
        {"a selected mothership while it flashes", Mothership, true, false, true, 1e30f, false, false},
        {"a selected interceptor while it flashes", LightInterceptor, true, false, true, 1e30f, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        members.list.count = 0;
        // The reach is compared with a squared distance: 1e30 takes in the blob wherever it lies,
        // while 100 stands for just 10 units and leaves the mothership beyond the mesh level.
        table.level[0].bOff = c.meshReach;
        Ship* ship = member(c.type, c.own ? own() : other());
        ship->lod = 0;
        if (c.cloaked) {
            ship->flags |= SOF_Cloaked;
        }
        // The ship is selected in every case; only the time decides whether it is in the hidden
        // half of its flash.
        select({ship});
        // With a period of 0.8 s the second half begins at 0.4 s, so 0.6 falls into it and 0.2
        // does not. The interceptor's dot is still drawn at 0.6.
        universe.time = c.flashing ? 0.6f : 0.2f; // the flash period is 0.8 s
        draw();
        EXPECT_EQ(c.meshed ? 1u : 0u, meshesAt(ship));
        EXPECT_EQ(c.dotted, vertexAt(ship));
    }
}

TEST_F(SensorsMapMembers, WithoutLargePointsBigDotsAreTwoPixelSquaresAndSmallOnesStayPoints)
{
    const ColorRGBA friendly = teamColorGlobals[TEAM_COLOR_FRIENDLY], resource = teamColorGlobals[TEAM_COLOR_RESOURCE];
    const struct {
        const char* what;
        int32_t largePoints;
        float size; // the statics' size
        bool asteroid;
        bool square;
    } cases[] = {
        {"a ship, large points", 1, 100.0f, false, false},
        {"a ship, no large points", 0, 100.0f, false, true},
        {"a big asteroid, no large points", 0, 46.0f, true, true},
        {"a small asteroid, no large points", 0, 45.0f, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        members.list.count = 0;
        statics.collision.collspheresize = c.size;
        glCapRenderer.largePoints = c.largePoints;
        // The cast gives both branches the common type that the conditional needs, as an
        // ImpactObject and a Ship pointer do not convert to each other.
        const UnivObject* dotted = c.asteroid ? static_cast<UnivObject*>(object<ImpactObject>(OBJ_AsteroidType, 300, 200))
                                              : member(LightInterceptor, own(), 300, 200);
        draw();
        // Asteroids take the resource colour and the player's ship the friendly one, so the square
        // must be looked for in the matching colour.
        EXPECT_EQ(c.square ? 1u : 0u, squares(c.asteroid ? resource : friendly));
        EXPECT_EQ(!c.square, vertexAt(dotted)) << "a point instead";
    }
}

TEST_F(SensorsMapMembers, DerelictsTakeTheColoursOfTheirKind)
{
    const ColorRGBA friendly = teamColorGlobals[TEAM_COLOR_FRIENDLY];
    // A dot is recorded as colour, glBegin, vertex, so the colour lies two calls before the
    // vertex. The distance check keeps at - 2 inside the record. Only the first vertex at that
    // position is looked at.
    const auto pointIn = [this](const UnivObject* o, ColorRGBA c) {
        const std::string colour = fakeGLCall("glColor4ub", GLubyte(colorRed(c)), GLubyte(colorGreen(c)),
                                              GLubyte(colorBlue(c)), GLubyte(colorAlpha(c)));
        const std::string vertex = fakeGLCall("glVertex3f", o->position.x, o->position.y, o->position.z);
        const auto at = std::find(recorder->calls.begin(), recorder->calls.end(), vertex);
        return at != recorder->calls.end() && at - recorder->calls.begin() >= 2 && *(at - 2) == colour;
    };
    // Derelict type 2 is drawn as a crate and type 14 as the prison ship; the number alone makes
    // the difference, as both share the fixture's statics.
    const Derelict* crate = derelict(2, 300, 200);
    const Derelict* prison = derelict(14, 500, 300);
    // With no flags the blob is neither covered nor friendly, and outside a campaign each derelict
    // shows its plain colour.
    blob.flags = 0; // in the fog
    draw();
    EXPECT_TRUE(pointIn(crate, teamColorGlobals[TEAM_COLOR_CRATE]));
    EXPECT_TRUE(pointIn(prison, teamColorGlobals[TEAM_COLOR_NEUTRAL]));

    // Mission 8 is a special case: the prison ship shows friendly even in the fog. It is looked
    // for as a square although large points are on.
    singlePlayerGame = 1;
    singlePlayerMission = 8;
    draw();
    EXPECT_EQ(1u, squares(friendly)) << "the old prison ship of the eighth mission";

    blob.flags = BLOB_FRIENDLY;
    // Any mission but the eighth will do here, so that the blob's cover is what makes the prison
    // ship friendly. The crate, shown in its own colour in the fog, turns neutral.
    singlePlayerMission = 3;
    draw();
    EXPECT_TRUE(pointIn(prison, friendly)) << "in a covered blob of any campaign mission";
    EXPECT_TRUE(pointIn(crate, teamColorGlobals[TEAM_COLOR_NEUTRAL]));
}

TEST_F(SensorsMapMembers, ASeenClusterInTheFogGivesItsShipsItsCentreToBePickedBy)
{
    // The properties are a global that steers how ships in the fog are grouped, so they are kept
    // and put back right after the drawing.
    const BobProperties kept = smFogBobProperties;
    smFogBobProperties = {1e-8f, 1e-7f, 2000.0f, 1000.0f, 6000.0f, 6000.0f, 1.0f, 1.0f, 100.0f};
    statics.mass = 100.0f;
    Ship* enemy = member(LightInterceptor, other(), 300, 200);
    // Placing the ship has already set its screen position. It is noted before being overwritten,
    // as the expected result.
    const float seenX = enemy->screenX, seenY = enemy->screenY;
    enemy->flags = 0; // not projected by the drawing itself
    // 5 lies well outside the screen's -1 to 1, so a value that was never written back cannot pass
    // for the right one.
    enemy->screenX = enemy->screenY = 5.0f;
    blob.flags = 0;
    draw();
    smFogBobProperties = kept;
    // A cluster of one ship has its centre at that ship, so the centre handed back must project to
    // the spot the ship was placed at, up to rounding.
    EXPECT_NEAR(seenX, enemy->screenX, 1e-4f);
    EXPECT_NEAR(seenY, enemy->screenY, 1e-4f);
}

TEST_F(SensorsMapMembers, TheInHouseRenderersStippleIsOffWhileTheDiscsAreDrawn)
{
    const auto kept = glCapMrx.inHouse;
    glCapMrx.inHouse = 1;
    // The recorder has to report the stipple as on; the test expects the drawing to switch it off
    // and back on from that state.
    recorder->enabled[GL_POLYGON_STIPPLE] = true;
    draw();
    glCapMrx.inHouse = kept;
    const auto& calls = recorder->calls;
    // Each search starts where the last one ended, so finding all three proves their order. If one
    // is not found, the later searches start at the end and fail as well.
    const auto off = std::find(calls.begin(), calls.end(), fakeGLCall("glDisable", GLenum(GL_POLYGON_STIPPLE)));
    const auto disc = std::find(off, calls.end(), fakeGLCall("glBegin", GLenum(GL_TRIANGLE_FAN)));
    const auto on = std::find(disc, calls.end(), fakeGLCall("glEnable", GLenum(GL_POLYGON_STIPPLE)));
    EXPECT_NE(calls.end(), off);
    EXPECT_NE(calls.end(), disc) << "the disc between";
    EXPECT_NE(calls.end(), on) << "and the stipple back after it";
}

TEST_F(SensorsMapMembers, TendrilsAreLinesBetweenTheirChunksOnceACoveredBlobIsDrawn)
{
    NebChunk chunks[2] = {};
    // A chunk stands at its home plus its offset, so this one is drawn at x = 100 + 1 = 101. The
    // second has no offset and stays at its home.
    chunks[0].home = {100.0f, 200.0f, 300.0f};
    chunks[0].offset = {1.0f, 0.0f, 0.0f};
    chunks[1].home = {400.0f, 500.0f, 600.0f};
    NebTendril tendril = {};
    tendril.first = &chunks[0];
    tendril.second = &chunks[1];
    tendril.baseColour = colorRGBA(10, 20, 30, 255);
    // Nebula 0 only borrows these local arrays; TearDown clears the entry after the test.
    nebNebulae[0].chunkCount = 2;
    nebNebulae[0].chunks = chunks;
    nebNebulae[0].tendrilCount = 1;
    nebNebulae[0].tendrils = &tendril;
    nebNebulaCount = 1;
    const std::string from = fakeGLCall("glVertex3f", 101.0f, 200.0f, 300.0f);
    const std::string to = fakeGLCall("glVertex3f", 400.0f, 500.0f, 600.0f);
    draw();
    EXPECT_EQ(1u, count(from));
    EXPECT_EQ(1u, count(to));
    // The base colour goes through unchanged, but the alpha is 192 and not the 255 given above.
    EXPECT_TRUE(drew(fakeGLCall("glColor4ub", GLubyte(10), GLubyte(20), GLubyte(30), GLubyte(192))));

    // The flag is changed on the same tendril the nebula points to, so the next drawing sees it
    // without further setup.
    tendril.flags = NEB_TENDRIL_HIDDEN;
    draw();
    EXPECT_FALSE(drew(from)) << "a harvested tendril";

    // The tendril is made visible again first, so that the missing cover is the only reason left
    // for it not to be drawn.
    tendril.flags = 0;
    blob.flags = 0;
    draw();
    EXPECT_FALSE(drew(from)) << "only covered blobs draw them";
}

} // namespace
