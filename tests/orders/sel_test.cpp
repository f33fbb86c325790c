// The game view's selections: the pixel mapping, band boxes and the mouse pick
// over objects projected with given camera matrices, hover tracking, the list
// tests and the hot-key groups.
#include <gtest/gtest.h>

#include <vector>

#include "core/main.h"
#include "core/tweakfiles.h"
#include "ingame/mr.h"
#include "orders/dock.h"
#include "orders/sel.h"
#include "orders_fixture.h"
#include "render/camera.h"
#include "ui/mouse.h"
#include "universe/univ.h"

namespace {

// The screen is 1000 by 800, so one pixel is 2 / W = 0.002 normalised units wide and 2 / H =
// 0.0025 high. The literal numbers in the pixel table below hold for this size alone.
constexpr int32_t W = 1000;
constexpr int32_t H = 800;

// A camera at the origin looking down -z with y up: the model-view matrix is
// the identity and the projection a 90-degree frustum from 1 to 100000.
struct CameraMatrices {
    Matrix4 modelView = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    Matrix4 projection = {};
    CameraMatrices()
    {
        const float n = 1.0f;
        const float f = 100000.0f;
        projection.m11 = 1.0f;
        projection.m22 = 1.0f;
        projection.m33 = -(f + n) / (f - n);
        // This entry makes the perspective divisor -z, so a point straight ahead is divided by its
        // distance: {100, 0, -2000} lands at x 100 / 2000 = 0.05. Expected screen positions below
        // are worked out this way.
        projection.m43 = -1.0f;
        projection.m34 = -2.0f * f * n / (f - n);
    }
};

// Objects chained as a draw list is (the list is the test's own).
struct Chain {
    std::vector<ListNode> nodes;
    // Linking waits for a second pass because push_back may move the nodes to new storage, which
    // would leave earlier next pointers dangling. The last node keeps its null next and ends the
    // list. Since the nodes point into this object's own vector, pass a Chain by reference: a
    // copy's links would still lead into the source.
    explicit Chain(std::initializer_list<UnivObject*> objects)
    {
        for (UnivObject* object : objects) {
            nodes.push_back({nullptr, nullptr, nullptr, object});
        }
        for (size_t i = 0; i + 1 < nodes.size(); ++i) {
            nodes[i].next = &nodes[i + 1];
        }
    }
    ListNode* first() { return nodes.empty() ? nullptr : &nodes[0]; }
};

// The screen size, mouse position and selection lists are globals, so each test borrows them. The
// kept values are member initialisers, which run at construction and so read the globals before
// SetUp overwrites them.
class Selection : public OrdersTest {
protected:
    CameraMatrices camera;
    int32_t keptWidth = mainScreenWidth;
    int32_t keptHeight = mainScreenHeight;
    int32_t keptMouseX = mouseCursorX;
    int32_t keptMouseY = mouseCursorY;
    void SetUp() override
    {
        OrdersTest::SetUp();
        mainScreenWidth = W;
        mainScreenHeight = H;
        mouseCursorX = W / 2; // the mouse rests on the screen's middle
        mouseCursorY = H / 2;
        // Start-up comes after the screen size is set, so whatever it derives from the size sees W
        // and H.
        selStartup();
        mouseHoverReset();
        for (Ship* s : contents.ships) {
            // A radius of zero marks an object as not drawn, and picks skip it. A test has to
            // place an object with onScreen or drawnAt before it can be picked.
            s->screenRadius = 0.0f; // nothing drawn yet
        }
    }
    void TearDown() override
    {
        mainScreenWidth = keptWidth;
        mainScreenHeight = keptHeight;
        mouseCursorX = keptMouseX;
        mouseCursorY = keptMouseY;
        mouseHoverReset();
        selReset();
        OrdersTest::TearDown();
    }
    // Screen data as the renderer would leave them.
    static void onScreen(UnivObject* object, float x, float y, float radius, float depth = 0.1f)
    {
        object->screenX = x;
        object->screenY = y;
        object->screenRadius = radius;
        object->screenDepth = depth;
    }
    // An object drawn at a point in front of the camera.
    void drawnAt(UnivObject* object, Vector3 position)
    {
        object->position = position;
        object->worldCollCentre = position;
        object->cameraDistSq = vecLengthSquared(position);
        selShipsScreenProject(&camera.modelView, &camera.projection, object);
    }
    std::vector<Ship*> bandPick(Chain& chain, SelRect rect, int32_t ownOnly = 0, int32_t anyObject = 0,
                                int32_t forceAttack = 0)
    {
        static Ship* out[SEL_FIXED_CAPACITY];
        int32_t count = -1;
        selBandBoxPick(chain.first(), nullptr, &rect, out, &count, ownOnly, anyObject, forceAttack);
        // The braces pick the vector's range constructor, since a Ship** can't be an element. The
        // entries are copied out, so the next call may reuse the static array.
        return {out, out + count};
    }
};

TEST_F(Selection, PixelsMapToNormalisedUnitsAndBack)
{
    struct Row {
        int32_t pixel;
        float x, y;           // the pixel's centre in normalised units
        int32_t backX, backY; // the pixel that holds that point
    };
    // Cutting toward zero returns the pixel on the right and lower halves and
    // the next one on the left and upper halves.
    const Row rows[] = {
        {0, -0.99935f, 0.9991875f, 1, 1},        {100, -0.79935f, 0.7491875f, 101, 101},
        {499, -0.00135f, -0.2483125f, 500, 499}, {500, 0.00065f, -0.2508125f, 500, 500},
        {799, 0.59865f, -0.9983125f, 799, 799},  {999, 0.99865f, -1.4983125f, 999, 999},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.pixel);
        EXPECT_NEAR(row.x, selPixelToNormX(row.pixel), 1e-6f);
        EXPECT_NEAR(row.y, selPixelToNormY(row.pixel), 1e-6f);
        // Pixel 0 traced: -0.99935 times 500 is -499.675, cut to -499, and adding 500 gives pixel
        // 1. Pixel 500 gives 0.325, cut to 0, and comes back as 500. A round trip can therefore
        // shift a pixel by one.
        EXPECT_EQ(row.backX, selNormToPixelX(selPixelToNormX(row.pixel)));
        EXPECT_EQ(row.backY, selNormToPixelY(selPixelToNormY(row.pixel)));
    }
    // The right edge maps to W, one past the last pixel 999. Vertically the sign flips: normalised
    // y grows upward and pixel rows grow downward, so 1.0 is row 0.
    EXPECT_EQ(W, selNormToPixelX(1.0f));
    EXPECT_EQ(0, selNormToPixelY(1.0f));
    // A projection through the eye plane gives no number: the pixel is the centre, not undefined.
    EXPECT_EQ(W / 2, selNormToPixelX(0.0f / 0.0f));
    // A huge value is held at one billion before the half width is added, so the sum still fits in
    // 32 bits.
    EXPECT_EQ(1000000000 + W / 2, selNormToPixelX(1e30f));
}

TEST_F(Selection, TheMinimumRadiusIsSixPixels)
{
    // Six pixels of 2 / W each make 12 / W, here 0.012.
    EXPECT_FLOAT_EQ(12.0f / W, selMinSelectionRadius);
}

TEST_F(Selection, ABandPicksWhatItCoversByOneFifth)
{
    // Box of the interceptor: its radius plus one pixel (2 / W) on each side,
    // 0.2 wide; the band's right edge is the centre of pixel 600.
    Ship* s = interceptor(0);
    const float half = 0.1f;
    const float edge = selPixelToNormX(600);
    struct Row {
        float coverage;
        bool picked;
    };
    // The rows sit 0.001 on either side of the one-fifth threshold, because rounding could tip an
    // exact 0.2 either way.
    const Row rows[] = {{0.2f + 0.001f, true}, {0.2f - 0.001f, false}, {1.0f, true}, {0.0f, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.coverage);
        // The box's left side is the centre minus half, which works out as edge - 0.2 * coverage,
        // so exactly that share lies inside the band. The pixel that the pick adds to the radius
        // is taken off here to keep the box 0.2 wide.
        onScreen(s, edge + half - 2.0f * half * row.coverage, 0.0f, half - 2.0f / W);
        Chain chain{s};
        EXPECT_EQ(row.picked ? std::vector<Ship*>{s} : std::vector<Ship*>{}, bandPick(chain, {0, 0, 600, H}));
    }
}

TEST_F(Selection, TheKindsABandTakes)
{
    Ship* own = interceptor(0);
    Ship* foe = enemy(0);
    ResourceObject* rock = contents.asteroids[0];
    Derelict* wreck = contents.shipwreck;
    for (UnivObject* o : std::initializer_list<UnivObject*>{own, foe, rock, wreck}) {
        onScreen(o, 0.0f, 0.0f, 0.05f);
        // With the flag on all four objects, a missing flag can't be why force attack passes over
        // the rock. The special bit set further down is what lets it in.
        o->flags |= SOF_TakesDamage;
    }
    Chain chain{own, foe, rock, wreck};
    const SelRect band = {0, 0, W, H};
    struct Row {
        const char* what;
        int32_t ownOnly, anyObject, forceAttack;
        std::vector<UnivObject*> picked;
    };
    const Row rows[] = {
        {"own ships only", 1, 0, 0, {own}},
        {"ships and derelicts", 0, 0, 0, {own, foe, wreck}},
        {"anything", 0, 1, 0, {own, foe, rock, wreck}},
        {"force attack", 0, 0, 1, {own, foe, wreck}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // The pick hands back every kind of object as Ship*, rocks and wrecks included. The
        // entries are turned back into UnivObject* before comparing and must not be read as ships.
        const std::vector<Ship*> got = bandPick(chain, band, row.ownOnly, row.anyObject, row.forceAttack);
        EXPECT_EQ(row.picked, std::vector<UnivObject*>(got.begin(), got.end()));
    }
    rock->special |= 0x10; // a rock that may be shot at
    const std::vector<Ship*> forced = bandPick(chain, band, 0, 0, 1);
    EXPECT_EQ((std::vector<UnivObject*>{own, foe, rock, wreck}), std::vector<UnivObject*>(forced.begin(), forced.end()));

    own->flags |= SOF_Dead;
    foe->screenRadius = 0.0f;
    EXPECT_EQ(std::vector<Ship*>{reinterpret_cast<Ship*>(wreck)}, bandPick(chain, band)) << "dying and undrawn objects";
    // The picks wrote to the caller's array and left the shared band-box list empty.
    EXPECT_EQ(0, selBandBoxList->numShips);
}

TEST_F(Selection, PreciseFacesHalfInsideTheBandPickTheShipWhoseCentreIsOutside)
{
    Ship* s = frigate();
    PreciseSelection precise = {};
    // The ship points at this local record and at a statics entry that outlives the test, so both
    // the pointer and the level are put back at the end.
    s->preciseSelection = &precise;
    s->lod = 0;
    const uint32_t keptLevel = s->statics->preciseSelection;
    s->statics->preciseSelection = 1;
    // A box 200 wide, 100 high and 100 deep, 2000 in front of the camera:
    // only its near face shows, from x -0.05 to 0.05 on the screen.
    const Vector3 corners[8] = {{0, 0, 0}, {0, 100, 0}, {0, 100, 100}, {0, 0, 100},
                                {200, 0, 0}, {200, 100, 0}, {200, 100, 100}, {200, 0, 100}};
    for (int i = 0; i < 8; ++i) {
        s->worldBox[i] = corners[i];
    }
    drawnAt(s, {-100.0f, -50.0f, -2100.0f});
    ASSERT_EQ(1, precise.faceCount);
    // Corners 2, 3, 6 and 7 have z 100 in the box and so stand at -2000, nearest the camera. The
    // corner array is indexed by box corner: corner 3 is at x -100.
    EXPECT_EQ((std::vector<uint8_t>{7, 6, 2, 3}), std::vector<uint8_t>(precise.face[0], precise.face[0] + 4));
    EXPECT_NEAR(-100.0f / 2000.0f, precise.corner[3].x, 1e-6f);
    s->worldCollCentre = {0.0f, 0.0f, -2100.0f}; // the sphere centre in the middle of the face
    selShipsScreenProject(&camera.modelView, &camera.projection, s);
    EXPECT_NEAR(0.0f, s->screenX, 1e-6f);

    Chain chain{s};
    // The band's right edge is the centre of its last pixel. At pixel 499 that is x -0.00135, left
    // of the ship's centre, yet it covers 0.04865 of the face's 0.1 width, nearly half. At pixel
    // 480 the edge is -0.03935 and covers about 11 percent, too little.
    const int32_t middle = W / 2;
    EXPECT_EQ(std::vector<Ship*>{s}, bandPick(chain, {0, 0, middle - 1, H})) << "the left half of the face";
    EXPECT_TRUE(bandPick(chain, {0, 0, middle - 20, H}).empty()) << "less than a fifth";

    // Drawn coarser than its precise level, or with no face in view, the
    // sphere's box is used instead: here a sphere wider than the box.
    s->screenRadius = 0.2f;
    // This band ends at x -0.09935, short of the face's left side at -0.05, so the faces give no
    // overlap. The sphere's box runs from -0.202 to 0.202 with its extra pixel, and the band
    // covers about 0.103 of 0.404, a quarter, which is enough.
    const SelRect leftOfTheFace = {0, 0, 450, H};
    EXPECT_TRUE(bandPick(chain, leftOfTheFace).empty()) << "the faces decide";
    s->lod = 2;
    EXPECT_EQ(std::vector<Ship*>{s}, bandPick(chain, leftOfTheFace)) << "drawn coarser";
    s->lod = 0;
    precise.faceCount = 0;
    EXPECT_EQ(std::vector<Ship*>{s}, bandPick(chain, leftOfTheFace)) << "no face in view";

    s->statics->preciseSelection = keptLevel;
    s->preciseSelection = nullptr;
}

TEST_F(Selection, TheMousePicksTheNearestWithDepthDecidingTies)
{
    Ship* far = interceptor(0);
    Ship* near = interceptor(1);
    drawnAt(far, {0.0f, 0.0f, -3000.0f});
    drawnAt(near, {0.0f, 0.0f, -1000.0f});
    EXPECT_GT(far->screenDepth, near->screenDepth);
    // Depth grows in proportion to distance, so a nearer object has the smaller value.
    EXPECT_NEAR(1000.0f / CAMERA_MAX_ZOOMOUT_DISTANCE * selDepthSelectMultiplier, near->screenDepth, 1e-6f);
    // The far ship comes first in the chain, so the near one can't win by order. Both are centred
    // under the mouse, which leaves depth to decide.
    Chain chain{far, near};
    EXPECT_EQ(near, selObjectUnderMouse(chain.first(), nullptr, W / 2, H / 2, 0, 0));
    Ship* const array[2] = {far, near};
    EXPECT_EQ(far, selObjectUnderMouseInArray(array, 2, W / 2, H / 2)) << "without depth the first of equals";

    // Away from both boxes (4 pixels of slack) nothing is picked.
    const int32_t edge = selNormToPixelX(near->screenX + near->screenRadius) + 4;
    EXPECT_EQ(near, selObjectUnderMouse(chain.first(), nullptr, edge, H / 2, 0, 0));
    EXPECT_EQ(nullptr, selObjectUnderMouse(chain.first(), nullptr, edge + 1, H / 2, 0, 0));
}

TEST_F(Selection, DronesNeverAndCloakedEnemiesOnlyWhenSeen)
{
    Ship* drone = interceptor(0);
    Ship* cloaked = enemy(0);
    onScreen(drone, 0.0f, 0.0f, 0.1f);
    // The cloaked ship lies deeper than the drone (0.5 against 0.1). When it is picked later, that
    // shows the drone was passed over, not beaten on depth.
    onScreen(cloaked, 0.0f, 0.0f, 0.1f, 0.5f);
    drone->shipType = Drone;
    cloaked->flags |= SOF_Cloaked;
    cloaked->seenByPlayers = 0;
    Chain chain{drone, cloaked};
    EXPECT_EQ(nullptr, selObjectUnderMouse(chain.first(), nullptr, W / 2, H / 2, 0, 0));
    EXPECT_TRUE(bandPick(chain, {0, 0, W, H}).size() == 1) << "the band takes drones";
    // seenByPlayers holds one bit per player index, and the current player's bit is the one that
    // counts here.
    cloaked->seenByPlayers = 1u << universe.curPlayer->index;
    EXPECT_EQ(cloaked, selObjectUnderMouse(chain.first(), nullptr, W / 2, H / 2, 0, 0));
    EXPECT_EQ((std::vector<Ship*>{drone, cloaked}), bandPick(chain, {0, 0, W, H}));
    drone->shipType = LightInterceptor;
    cloaked->flags &= ~SOF_Cloaked;
}

TEST_F(Selection, AResearchStationIsPickedAsItsMaster)
{
    Ship* master = interceptor(0);
    Ship* slave = interceptor(1);
    // The links and the node live on this test's stack, so the ships' pointers and grouped flags
    // have to be cleared before it returns.
    ResearchLink masterLink = {};
    ResearchLink slaveLink = {};
    ListNode slaveNode = {};
    testResearchGroupLink(master, &masterLink, slave, &slaveLink, &slaveNode);
    master->worldCollCentre = {-100.0f, 0.0f, -2000.0f};
    slave->worldCollCentre = {100.0f, 0.0f, -2000.0f};
    // Both collision centres are set before either ship is projected, because the master's screen
    // circle is built from the whole station. The centres are 200 apart, so the circle is centred
    // at 0 and its radius is half that distance plus one ship's sphere size, over the depth of
    // 2000. The slave keeps its own place at 0.05.
    selShipsScreenProject(&camera.modelView, &camera.projection, master);
    selShipsScreenProject(&camera.modelView, &camera.projection, slave);
    EXPECT_NEAR(0.0f, master->screenX, 1e-6f) << "the station's centre";
    const float size = master->statics->collision.collspheresize;
    EXPECT_NEAR((size + 100.0f) / 2000.0f, master->screenRadius, 1e-5f);
    EXPECT_NEAR(0.05f, slave->screenX, 1e-6f);
    Chain chain{slave, master};
    EXPECT_EQ(master, selObjectUnderMouse(chain.first(), nullptr, selNormToPixelX(0.05f), H / 2, 0, 0));
    // Both ships are in the chain and in the band, yet the master is listed once.
    EXPECT_EQ(std::vector<Ship*>{master}, bandPick(chain, {0, 0, W, H}));
    master->flags &= ~SOF_Grouped;
    slave->flags &= ~SOF_Grouped;
    master->researchLink = nullptr;
    slave->researchLink = nullptr;
}

TEST_F(Selection, HoverTellsTheCursorWhatIsUnderIt)
{
    Ship* own = interceptor(0);
    Ship* foe = enemy(0);
    drawnAt(foe, {0.0f, 0.0f, -2000.0f});
    // An enemy yields no object and no hovered flag, but its owner's index and the time for the
    // cursor text are still recorded.
    EXPECT_EQ(-1, mouseHoverKind) << "an enemy";
    EXPECT_EQ(nullptr, mouseHoverObject);
    EXPECT_EQ(0u, mouseModeFlags & MOUSE_HOVERED);
    EXPECT_EQ(universe.time + TW_CURSORTEXT_DELAY_TIME, mouseHoverTextTime);
    EXPECT_EQ(1, mouseHoverPlayerIndex);

    drawnAt(own, {0.0f, 0.0f, -1000.0f});
    EXPECT_EQ(LightInterceptor, mouseHoverKind);
    EXPECT_EQ(own, mouseHoverObject);
    EXPECT_NE(0u, mouseModeFlags & MOUSE_HOVERED);
    // No reset comes before this draw: the hover remembers the nearest object so far, here at
    // 1000, and one at 1500 can't replace it. The later steps reset first, or that memory would
    // hide their result.
    drawnAt(foe, {0.0f, 0.0f, -1500.0f});
    EXPECT_EQ(own, mouseHoverObject) << "only a nearer object takes the hover";

    mouseHoverReset();
    universe.curPlayer->allies |= uint16_t(1u << foe->owner->index);
    drawnAt(foe, {0.0f, 0.0f, -1500.0f});
    EXPECT_EQ(-4, mouseHoverKind);
    universe.curPlayer->allies = 0;

    mouseHoverReset();
    // Any handler other than mrIdleHold stands for a drag in progress. The kind stays at -3, its
    // value when nothing is hovered, although the same ship was hovered from the same spot before.
    mrLeftHoldHandler = [] {};
    drawnAt(own, {0.0f, 0.0f, -1000.0f});
    EXPECT_EQ(-3, mouseHoverKind) << "no hover while a band box is dragged";
    mrLeftHoldHandler = mrIdleHold;

    mouseHoverReset();
    ResourceObject* dust = contents.dustCloud;
    drawnAt(dust, {0.0f, 0.0f, -1000.0f});
    EXPECT_EQ(-3, mouseHoverKind) << "dust only for a selected collector";
    selSelectOne(ship(1));
    mouseHoverReset();
    drawnAt(dust, {0.0f, 0.0f, -1000.0f});
    EXPECT_EQ(-2, mouseHoverKind);
    EXPECT_EQ(dust, mouseHoverObject);
}

TEST_F(Selection, ABandBoxTogglesOwnShips)
{
    Ship* a = interceptor(0);
    Ship* b = interceptor(1);
    onScreen(a, -0.5f, 0.0f, 0.05f);
    onScreen(b, 0.5f, 0.0f, 0.05f);
    // The enemy is inside the band as well, so the expected lists also show that a toggle passes
    // over ships of other players.
    Chain chain{a, b, enemy(0)};
    onScreen(enemy(0), 0.0f, 0.0f, 0.05f);
    const SelRect band = {0, 0, W, H};
    selSelectOne(a);
    selBandBoxToggle(chain.first(), nullptr, &band);
    EXPECT_EQ((std::vector<Ship*>{a, b}), entriesOf(selCurrent)) << "one was not selected: all become selected";
    selBandBoxToggle(chain.first(), nullptr, &band);
    EXPECT_EQ(0, selCurrent->numShips) << "all were selected: all are deselected";
}

TEST_F(Selection, ListTests)
{
    std::vector<Ship*> ten;
    for (int i = 0; i < 10; ++i) {
        ten.push_back(ship(i < 5 ? 3 + i : 7 + i));
    }
    ShipList eleven(12);
    for (Ship* s : ten) {
        eleven.list->ship[eleven.list->numShips++] = s;
    }
    eleven.list->ship[eleven.list->numShips++] = ship(0);
    struct Row {
        int inB; // how many of a's ten ships stand in b (b holds eleven)
        bool mostly;
    };
    for (const Row& row : {Row{10, true}, Row{8, true}, Row{7, false}}) {
        ShipList a(10);
        for (int i = 0; i < 10; ++i) {
            // The places left over are filled with a ship that b lacks, so a keeps ten entries and
            // only the share changes: 8 of 10 is enough and 7 of 10 is not.
            a.list->ship[a.list->numShips++] = i < row.inB ? ten[size_t(i)] : ship(2);
        }
        EXPECT_EQ(row.mostly, selListMostlyIn(a, eleven)) << row.inB;
    }
    EXPECT_FALSE(selListMostlyIn(eleven, eleven)) << "as many ships as b";
    EXPECT_TRUE(selListMostlyIn(ShipList{ship(0)}, eleven));
    EXPECT_FALSE(selListMostlyIn(ShipList(1), eleven)) << "empty";

    ShipList a{ship(8), ship(3), ship(5)};
    ShipList b{ship(5), ship(8), ship(3)};
    // The comparison sorts the caller's list in place, so a's order is not preserved. The
    // membership tests further down use a in this sorted state.
    EXPECT_FALSE(selListsDiffer(a, b));
    EXPECT_EQ((std::vector<Ship*>{ship(3), ship(5), ship(8)}), entriesOf(a)) << "sorted by ship ID";
    ShipList c{ship(5), ship(4), ship(3)};
    EXPECT_TRUE(selListsDiffer(a, c));
    EXPECT_TRUE(selListHasAllSorted(a, ShipList{ship(8), ship(3)}));
    EXPECT_FALSE(selListHasAllSorted(a, ShipList{ship(8), ship(4)}));
    EXPECT_FALSE(selListHasAllSorted(a, ShipList(1))) << "empty b";
    EXPECT_FALSE(selListHasAllSorted(ShipList{ship(3)}, a)) << "shorter a";

    ShipList out(20);
    EXPECT_EQ(10, selFilterByType(out, eleven, LightInterceptor));
    EXPECT_EQ(ship(3), out.list->ship[0]);
    EXPECT_EQ(1, selFilterByClass(out, eleven, CLASS_Mothership));

    ShipList pair{ship(3), ship(4)};
    Vector3 centre;
    float radius;
    ship(3)->position = {0.0f, 0.0f, 0.0f};
    ship(4)->position = {100.0f, -40.0f, 10.0f};
    ship(3)->drawScale = 1.0f;
    ship(4)->drawScale = 2.0f;
    selCentreCompute(&centre, pair, &radius);
    EXPECT_EQ(50.0f, centre.x);
    EXPECT_EQ(-20.0f, centre.y);
    // Both ships share one sphere size, drawn at scales 1 and 2, so the expected radius is their
    // mean, 1.5 times the size. The distance between the ships doesn't enter.
    EXPECT_FLOAT_EQ(ship(3)->statics->collision.collspheresize * 1.5f, radius);
    selCentreCompute(&centre, ShipList(1), &radius);
    EXPECT_EQ(0.0f, radius) << "an empty list has no size, not a division by zero";
}

TEST_F(Selection, AFullListTakesNoMore)
{
    for (int i = 0; i < SEL_FIXED_CAPACITY; ++i) {
        selCurrent->ship[i] = ship(0);
    }
    selCurrent->numShips = SEL_FIXED_CAPACITY;
    // The newcomer isn't in the list yet, so only the lack of room can refuse it. Below there is
    // room again, and the refusal comes from the duplicate.
    selShipAdd(selCurrent, ship(1));
    EXPECT_EQ(SEL_FIXED_CAPACITY, selCurrent->numShips);
    selCurrent->numShips = 1;
    selShipAdd(selCurrent, ship(0));
    EXPECT_EQ(1, selCurrent->numShips) << "no ship twice";
}

TEST_F(Selection, HotkeyGroups)
{
    Ship* a = interceptor(0);
    Ship* b = interceptor(1);
    Ship* c = interceptor(2);
    selListCopy(selHotkeyGroups[1], ShipList{a, b});
    selListCopy(selHotkeyGroups[4], ShipList{b, c});
    selHotkeyGroupMark(1);
    selHotkeyGroupMark(4);
    struct Row {
        Ship* ship;
        uint16_t bits;
    };
    auto expectBits = [](std::initializer_list<Row> rows, const char* step) {
        for (const Row& row : rows) {
            EXPECT_EQ(row.bits, row.ship->hotkeyBits) << step << " ship " << row.ship->shipId;
        }
    };
    // The value combines one bit per group with the number of the group to show, stored as group
    // plus one: 2 for group 1 and 5 for group 4. Ship b is in both and shows the group marked
    // last.
    expectBits({{a, uint16_t(selHotkeyBit(1) | 2)}, {b, uint16_t(selHotkeyBit(1) | selHotkeyBit(4) | 5)},
                {c, uint16_t(selHotkeyBit(4) | 5)}},
               "marked");
    selHotkeyGroupUnmark(1);
    // Ship b is left whole, group 1's bit included, because it shows group 4's number. That kept
    // bit is what it falls back on when group 4 is unmarked.
    expectBits({{a, 0}, {b, uint16_t(selHotkeyBit(1) | selHotkeyBit(4) | 5)}}, "group 1 unmarked");
    selHotkeyGroupUnmark(4);
    expectBits({{b, uint16_t(selHotkeyBit(1) | 2)}, {c, 0}}, "group 4 unmarked: b shows the group it keeps");

    c->flags |= SOF_Hyperspace;
    // Unmarking changed the ships' bits but not the group's list, which still holds b and c.
    selHotkeyGroupSelect(selHotkeyGroups[4]);
    EXPECT_EQ(std::vector<Ship*>{b}, entriesOf(selCurrent)) << "ships out of play stay out";
    c->flags &= ~SOF_Hyperspace;

    // Marking again gives b and c their group 4 bits back, so the removal below has bits to clear
    // as well as list entries.
    selHotkeyGroupMark(4);
    selListCopy(selCurrent, ShipList{b});
    selHotkeyGroupsRemoveSelected();
    EXPECT_EQ(std::vector<Ship*>{a}, entriesOf(selHotkeyGroups[1]));
    EXPECT_EQ(std::vector<Ship*>{c}, entriesOf(selHotkeyGroups[4]));
    EXPECT_EQ(0, b->hotkeyBits);
}

} // namespace
