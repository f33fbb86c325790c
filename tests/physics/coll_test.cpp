// Collision detection: the ray and box tests, the ship pass against a
// brute-force reference over every pair of a randomized scene, the rules by
// which related ships pass through each other, kamikaze hits and cinematics.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>
#include <vector>

#include "orders/cmd.h"
#include "orders/dock.h"
#include "orders/tactics.h"
#include "script/nis.h"
#include "script/sp.h"
#include "shiptypes/salcap.h"
#include "tests/support/flying_scene.h"
#include "tests/support/test_universe.h"
#include "universe/attach.h"
#include "universe/bob.h"
#include "universe/coll.h"
#include "universe/statics.h"
#include "universe/univ.h"
#include "universe/univdamage.h"
#include "universe/univnew.h"
#include "universe/univtick.h"

namespace {

// Base fixture for the tests below: it builds the shared test universe, keeps one frigate at hand
// as the box that the ray and point tests probe, and starts each test with an empty contact log.
class Collision : public TestUniverseFixture {
protected:
    Ship* ship = nullptr;
    void SetUp() override
    {
        TestUniverseFixture::SetUp();
        ship = contents.ships[8]; // a standard frigate of player 0
        // The contact log is reached through free functions and does not belong to the fixture, so
        // it is emptied here. Tests that count contacts or read them by index rely on that.
        univContactsClear();
    }
    // A world point at the given local box coordinates (fractions of each extent).
    Vector3 boxPoint(float up, float right, float forward) const
    {
        // Fractions from 0 to 1 span the box from its corner to the opposite side. 0.5 is the
        // middle of an axis, 1.5 lies half an extent beyond the far face and -1 a full extent
        // before the near one.
        const StaticsCollision& c = ship->statics->collision;
        const Vector3 local = {c.boxCorner.x + c.boxExtent.x * up, c.boxCorner.y + c.boxExtent.y * right,
                               c.boxCorner.z + c.boxExtent.z * forward};
        Vector3 world;
        // The rotation acts on the local offset alone, and the ship's position is added
        // afterwards. Adding it first would turn the position about the world origin as well.
        mat3TransformVec(&world, &ship->rotation, &local);
        return {world.x + ship->position.x, world.y + ship->position.y, world.z + ship->position.z};
    }
};

using Pair = std::pair<const UnivObject*, const UnivObject*>;

// Puts the object at the anchor's position moved by the offset, with its
// collision data brought up to date: two such objects overlap.
void placeBeside(UnivObject* object, const UnivObject* anchor, const Vector3& offset = {5.0f, 0.0f, 0.0f})
{
    object->position = {anchor->position.x + offset.x, anchor->position.y + offset.y, anchor->position.z + offset.z};
    // Writing the position leaves the stored world bounds, such as worldCollCentre, at the old
    // place. Every direct move in these tests is therefore followed by this call.
    collUpdateWorldBounds(object);
}

// The responders handed the pair (in either order) and the damage taken by
// either of the two, in the order they were called.
std::vector<UnivResponder> respondersOf(const UnivObject* a, const UnivObject* b)
{
    std::vector<UnivResponder> handed;
    for (size_t index = 0; index < univContactCount(); ++index) {
        const UnivContact* c = univContactAt(index);
        const bool pair = (c->first == a && c->second == b) || (c->first == b && c->second == a);
        // A contact without a second object counts when its first is either of the two, whoever
        // dealt the damage. A scene must therefore keep other colliding ships away from the pair,
        // or their damage would show up in the list.
        const bool taken = c->second == nullptr && (c->first == a || c->first == b);
        if (pair || taken) {
            handed.push_back(c->responder);
        }
    }
    return handed;
}

// Puts the lower address first, so that (a, b) and (b, a) become the same key in a set. Both the
// reference and the recorded contacts go through it, which makes them comparable.
Pair ordered(const UnivObject* a, const UnivObject* b)
{
    return a < b ? Pair{a, b} : Pair{b, a};
}

// Accepts a pair only with the ship as its first object. An asteroid followed by a ship gives
// false, but the full double loop of the caller also meets the two the other way round, so nothing
// is lost.
bool kindPair(const UnivObject* a, const UnivObject* b)
{
    if (a->objtype != OBJ_ShipType) {
        return false;
    }
    return b->objtype == OBJ_ShipType || b->objtype == OBJ_DerelictType || b->objtype == OBJ_AsteroidType ||
           b->objtype == OBJ_DustType || b->objtype == OBJ_NebulaType || b->objtype == OBJ_GasType;
}

// Every pair that touches, by the definition of a contact, over all pairs.
// The box test casts a's diagonal against b, so it is not symmetric: a pair
// whose boxes meet in both orders must be found, one that meets in only one
// order may be.
struct Reference {
    // The lower bound for the pass: each of these pairs must be recorded. Whatever is in here is
    // also in the other set.
    std::set<Pair> sure;
    // The upper bound: a recorded pair that is not in here is an error.
    std::set<Pair> possible;
};

Reference bruteForceContacts()
{
    std::vector<UnivObject*> objects;
    for (ListNode* node = universe.allObjects.head; node != nullptr; node = node->next) {
        auto* object = static_cast<UnivObject*>(node->object);
        // An object in no blob stays out of the reference, so a contact recorded for one would
        // fail the upper bound check.
        if (object->blob != nullptr) {
            objects.push_back(object);
        }
    }
    Reference found;
    for (size_t i = 0; i < objects.size(); ++i) {
        for (size_t j = 0; j < objects.size(); ++j) {
            UnivObject* a = objects[i];
            UnivObject* b = objects[j];
            // Two ships are taken once, with i below j, since both orders of the box test are
            // tried further down. Other kinds are kept whatever their indices, because kindPair
            // already lets them through in one order only.
            if (i == j || !kindPair(a, b) || (b->objtype == OBJ_ShipType && j < i)) {
                continue;
            }
            // One moving or turning object is enough to keep a pair. Only two that are both still
            // are left out, even when they overlap.
            if (a->motionBits == 0 && b->motionBits == 0) {
                continue;
            }
            // The flags of both are joined first, so either flag on either object removes the
            // pair.
            if (((a->flags | b->flags) & (SOF_Hidden | SOF_NotBumpable)) != 0) {
                continue;
            }
            const float reach = a->statics->collision.collspheresize + b->statics->collision.collspheresize;
            const Vector3 d = {b->worldCollCentre.x - a->worldCollCentre.x, b->worldCollCentre.y - a->worldCollCentre.y,
                               b->worldCollCentre.z - a->worldCollCentre.z};
            // A gap along one axis that exceeds the reach means that the full distance does too,
            // so this drops far pairs before the square root.
            if (std::fabs(d.x) > reach || std::fabs(d.y) > reach || std::fabs(d.z) > reach) {
                continue;
            }
            // Spheres that just touch, with a distance equal to the reach, do not count. The
            // negated comparison also drops a distance that is not a number.
            if (!(float(mathFastSqrt(double(vecDot(&d, &d)))) < reach)) {
                continue;
            }
            const int32_t forward = collBoxesIntersect(a, b);
            const int32_t backward = collBoxesIntersect(b, a);
            if (forward != 0 && backward != 0) {
                found.sure.insert(ordered(a, b));
            }
            if (forward != 0 || backward != 0) {
                found.possible.insert(ordered(a, b));
            }
        }
    }
    return found;
}

// Reads only the Push entries, because a colliding pair may also leave damage entries and would
// then be counted more than once. The insert doubles as a check that no pair is handed on twice,
// in whichever order its objects stand.
std::set<Pair> recordedContacts()
{
    std::set<Pair> found;
    for (size_t index = 0; index < univContactCount(); ++index) {
        const UnivContact* contact = univContactAt(index);
        if (contact->responder == UnivResponder::Push) {
            EXPECT_TRUE(found.insert(ordered(contact->first, contact->second)).second) << "a pair handed on twice";
        }
    }
    return found;
}

} // namespace

TEST_F(Collision, RayAgainstBoxFacesInsideAndBehind)
{
    int32_t face = 99;
    const Vector3 inside = boxPoint(0.5f, 0.5f, 0.5f);
    // The third column of the rotation is the ship's local z axis in world space, the direction in
    // which boxPoint measures its forward fraction. The first column, used further down, is the
    // local x axis, up.
    const Vector3 forward = {ship->rotation.m13, ship->rotation.m23, ship->rotation.m33};
    const Vector3 back = {-forward.x, -forward.y, -forward.z};
    // A ray that starts inside the box reports a hit at distance 0, which differs from the -1 of a
    // miss.
    EXPECT_EQ(0.0f, collRayBoxHit(ship, &inside, &forward, 10.0f, &face));
    const float length = ship->statics->collision.boxExtent.z;
    const Vector3 ahead = boxPoint(0.5f, 0.5f, 1.5f);
    // The start lies at 1.5 lengths and the front face at 1.0, so the ray back meets the box after
    // half a length. The tolerance scales with the length, as the rounding error does.
    EXPECT_NEAR(length * 0.5f, collRayBoxHit(ship, &ahead, &back, length, &face), length * 1e-4f);
    EXPECT_EQ(4, face) << "the front";
    // The same ray with a reach of 0.4 lengths ends before the face at 0.5 lengths, and that
    // counts as a miss.
    EXPECT_EQ(-1.0f, collRayBoxHit(ship, &ahead, &back, length * 0.4f, &face)) << "too short";
    EXPECT_EQ(-1.0f, collRayBoxHit(ship, &ahead, &forward, 1e6f, &face)) << "pointing away";
    const Vector3 below = boxPoint(-1.0f, 0.5f, 0.5f);
    const Vector3 up = {ship->rotation.m11, ship->rotation.m21, ship->rotation.m31};
    EXPECT_LT(0.0f, collRayBoxHit(ship, &below, &up, 1e6f, &face));
    EXPECT_EQ(1, face) << "the down side";
    // The right fraction of 1.5 lies outside the range from 0 to 1, and a ray along the up axis
    // never changes it, so even a huge reach finds nothing.
    const Vector3 beside = boxPoint(-1.0f, 1.5f, 0.5f);
    EXPECT_EQ(-1.0f, collRayBoxHit(ship, &beside, &up, 1e6f, &face)) << "passes beside the box";
}

TEST_F(Collision, PointInBoxAndBoxesThatOverlap)
{
    const Vector3 inside = boxPoint(0.25f, 0.75f, 0.5f);
    // One percent of the extent beyond the right face while the other two fractions stay inside: a
    // single axis out of range is enough to be outside.
    const Vector3 outside = boxPoint(0.25f, 1.01f, 0.5f);
    EXPECT_EQ(1, collPointInBox(ship, &inside));
    EXPECT_EQ(0, collPointInBox(ship, &outside));
    Ship* other = contents.ships[17]; // the other player's frigate
    other->position = ship->position;
    collUpdateWorldBounds(other);
    EXPECT_EQ(1, collBoxesIntersect(ship, other));
    // The shift is built from the extents of both boxes, not from a fixed distance, so it grows
    // with the size of the frigates.
    other->position.z += ship->statics->collision.boxExtent.x * 3.0f + other->statics->collision.boxExtent.x * 3.0f;
    collUpdateWorldBounds(other);
    EXPECT_EQ(0, collBoxesIntersect(ship, other));
}

TEST_F(Collision, ShipsWithTheSameCentreArePushedAlongXAtDistanceTen)
{
    sceneBlobSettings();
    Ship* other = contents.ships[17];
    other->position = ship->position;
    collUpdateWorldBounds(other);
    // Only one of the two is marked as moving, which is enough for the pass to test the pair.
    ship->motionBits = 1;
    collBlobsRebuild();
    univContactsClear();
    collShipPass();
    ASSERT_EQ(2u, univContactCount()) << "damage (different players) and push";
    EXPECT_EQ(UnivResponder::Damage, univContactAt(0)->responder);
    // With equal centres there is no direction and the true distance is 0. The push is handed 10
    // instead, and it comes after the damage entry.
    EXPECT_EQ(10.0f, univContactAt(1)->distance);
    univContactsClear();
    // The ships still overlap exactly as before. The empty log that follows is due to the motion
    // bits alone.
    ship->motionBits = 0;
    other->motionBits = 0;
    collShipPass();
    EXPECT_EQ(0u, univContactCount()) << "neither moved nor turned";
}

TEST_F(Collision, TheShipPassFindsExactlyThePairsThatTouch)
{
    size_t total = 0;
    for (uint32_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        FlyingScene scene;
        scene.seed = seed;
        sceneCreate(&scene, 160, 700.0f);
        for (Ship* ship : scene.ships) {
            // A ship dying halfway through the pass could drop out of later pairs that the
            // reference, taken beforehand, still lists.
            ship->health = 1e9f; // the reference knows nothing of ships that die in the pass
        }
        for (int tick = 0; tick < 24; ++tick) {
            sceneSteer(&scene);
            // Emptied before each tick, so that the log read afterwards holds the contacts of this
            // tick and no older ones.
            univContactsClear();
            // The contact pass sees the poses the ships have before the tick's object passes move them.
            const Reference reference = bruteForceContacts();
            // The reference has to be taken before this call. Afterwards the ships have moved on,
            // and the two sets would describe different poses.
            univTickUpdate(UNIV_TICK_SECONDS);
            const std::set<Pair> recorded = recordedContacts();
            // std::includes needs sorted ranges, which std::set provides. This check and the next
            // hold the recorded pairs between the two bounds: sure within recorded, and recorded
            // within possible.
            ASSERT_TRUE(std::includes(recorded.begin(), recorded.end(), reference.sure.begin(), reference.sure.end()))
                << "a touching pair was missed at tick " << tick;
            ASSERT_TRUE(std::includes(reference.possible.begin(), reference.possible.end(), recorded.begin(),
                                      recorded.end()))
                << "a pair that does not touch was reported at tick " << tick;
            total += recorded.size();
        }
    }
    // Without any contact both subset checks would pass on empty sets and prove nothing. The total
    // adds up pairs per tick, so two ships that touch for five ticks count five times.
    EXPECT_LT(50u, total) << "the scenes must actually collide";
}

TEST_F(Collision, AFriendlyShipInTheWayBlocksTheLineOfFireAnEnemyDoesNot)
{
    sceneBlobSettings();
    Ship* shooter = contents.ships[3];
    Ship* friendShip = contents.ships[4];
    Ship* enemy = contents.ships[12];
    const Vector3 forward = {1.0f, 0.0f, 0.0f};
    // The friend stands at 400 on the line and the enemy at 800 behind it, so a shot at the enemy
    // has to pass the friend first.
    friendShip->position = {shooter->position.x + 400.0f, shooter->position.y, shooter->position.z};
    enemy->position = {shooter->position.x + 800.0f, shooter->position.y, shooter->position.z};
    for (Ship* moved : {friendShip, enemy}) {
        collUpdateWorldBounds(moved);
    }
    collBlobsRebuild();
    // All three must share one blob here. The case in which each has a blob of its own is left to
    // the LineOfFire tests.
    ASSERT_EQ(shooter->blob, enemy->blob);
    const Vector3 muzzle = shooter->position;
    // Without a target the friend blocks as well. A line in the opposite direction, where neither
    // ship stands, is clear.
    EXPECT_EQ(0, collLineOfFireClear(shooter, nullptr, &muzzle, &forward));
    EXPECT_EQ(0, collLineOfFireClear(shooter, enemy, &muzzle, &forward));
    const Vector3 backward = {-1.0f, 0.0f, 0.0f};
    EXPECT_EQ(1, collLineOfFireClear(shooter, nullptr, &muzzle, &backward));
    // Takes the friend off the line without a new blob build, so the enemy is the only ship left
    // ahead.
    friendShip->position.z += 5000.0f;
    collUpdateWorldBounds(friendShip);
    EXPECT_EQ(1, collLineOfFireClear(shooter, enemy, &muzzle, &forward)) << "only the enemy is ahead";
    EXPECT_EQ(1, collLineOfFireClear(shooter, friendShip, &muzzle, &forward)) << "the target itself never blocks";
}

namespace {

// A shot from a shooter to an enemy far from the rest of the test universe,
// with a friendly ship that forms a blob of its own at start and is then
// flown near the line while its blob is kept: its blob's own sphere stays
// behind at start, so only a sphere that really holds the blob's ships finds
// the friend on the line.
struct LineOfFireCase {
    const char* name;
    // This place and the next are offsets from LINE_OF_FIRE_SCENE, not world positions. The friend
    // is built at the first and then flown to the second.
    Vector3 start;
    Vector3 onLine;
};

// The shot goes from the scene's origin along +x to an enemy 30000 ahead.
const LineOfFireCase LINE_OF_FIRE_CASES[] = {
    {"blob beside the line", {15000.0f, 6000.0f, 0.0f}, {15000.0f, 0.0f, 0.0f}},
    // The blob's centre lies behind the muzzle, but its sphere holds the muzzle.
    {"blob behind the muzzle", {-8000.0f, 0.0f, 0.0f}, {5000.0f, 0.0f, 0.0f}},
};

constexpr Vector3 LINE_OF_FIRE_SCENE = {0.0f, 0.0f, 40000.0f};
constexpr Vector3 LINE_OF_FIRE_AHEAD = {1.0f, 0.0f, 0.0f};

// Adds b times the scale to a. With a scale of -1 it gives the difference a - b, which is how the
// distance helpers below use it.
Vector3 plus(const Vector3& a, const Vector3& b, float scale = 1.0f)
{
    return {a.x + b.x * scale, a.y + b.y * scale, a.z + b.z * scale};
}

// Measures from the blob's stored centre, which does not follow a ship that moves between two blob
// builds. The object must be in a blob.
float distanceToCentre(const UnivObject* object)
{
    const Vector3 d = plus(object->position, object->blob->centre, -1.0f);
    return std::sqrt(vecDot(&d, &d));
}

// A test calls build first and then, to move the friend while keeping its blob, fly. Both use
// fatal asserts, which only leave the helper itself, so callers wrap them in
// ASSERT_NO_FATAL_FAILURE to stop the test too.
class LineOfFire : public Collision {
protected:
    Ship* shooter = nullptr;
    Ship* friendShip = nullptr;
    Ship* enemy = nullptr;
    void SetUp() override
    {
        Collision::SetUp();
        sceneBlobSettings();
        shooter = contents.ships[3];
        friendShip = contents.ships[4];
        enemy = contents.ships[12];
    }
    static void place(UnivObject* object, const Vector3& at)
    {
        object->position = plus(LINE_OF_FIRE_SCENE, at);
        collUpdateWorldBounds(object);
    }
    // Shooter, enemy and friend at their places in the scene, each in a blob of its own.
    void build(const Vector3& friendAt)
    {
        // Requested before every build, because a second case starts with the friend far away from
        // the blob it was given in the first.
        universe.blobResetRequest = 1;
        place(shooter, {0.0f, 0.0f, 0.0f});
        place(enemy, {30000.0f, 0.0f, 0.0f});
        place(friendShip, friendAt);
        collBlobsRebuild();
        // These three asserts are the precondition of the scene. If the friend shared a blob with
        // the shooter or the enemy, the shot would no longer depend on the friend's own blob being
        // found.
        ASSERT_NE(shooter->blob, enemy->blob);
        ASSERT_NE(friendShip->blob, shooter->blob);
        ASSERT_NE(friendShip->blob, enemy->blob);
    }
    // The friend moves on while its blob is kept, as between two blob builds.
    void fly(const Vector3& to)
    {
        const Blob* kept = friendShip->blob;
        place(friendShip, to);
        // Sorts the members but builds no blobs, so the friend stays in its old blob although it
        // has flown thousands of units away.
        collBlobsSortMembers();
        ASSERT_EQ(kept, friendShip->blob);
        ASSERT_LT(kept->radius, distanceToCentre(friendShip)) << "the friend must lie outside its blob's sphere";
        // Together with the assert above, this makes sure that a check against the blob's stored
        // sphere alone would miss the friend. Otherwise a blocked shot would prove nothing.
        ASSERT_FALSE(crossesOwnSphere(kept));
    }
    // The line crosses the blob's own sphere ahead of the muzzle.
    bool crossesOwnSphere(const Blob* blob) const
    {
        // The vector from muzzle to centre is split along the line, and its squared length minus
        // the squared part along the line is the squared distance from the line. This needs a
        // direction of length 1. For a centre at (15000, 6000, 0) that distance is 6000, so only a
        // larger radius crosses. For one at (-8000, 0, 0) the part along the line is negative and
        // the answer is false whatever the radius.
        const Vector3 v = plus(blob->centre, shooter->position, -1.0f);
        const float along = vecDot(&v, &LINE_OF_FIRE_AHEAD);
        return along > 0.0f && blob->radius * blob->radius - (vecDot(&v, &v) - along * along) > 0.0f;
    }
    int32_t clear() const
    {
        return collLineOfFireClear(shooter, enemy, &shooter->position, &LINE_OF_FIRE_AHEAD);
    }
};

} // namespace

TEST_F(LineOfFire, AFriendOnTheLineBlocksTheShotThoughItLiesOutsideItsBlobsSphere)
{
    for (const LineOfFireCase& c : LINE_OF_FIRE_CASES) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(build(c.start));
        // The baseline: the line is clear with the friend at its start, so the blocked shot after
        // fly comes from the move alone.
        EXPECT_EQ(1, clear()) << "the friend is off the line";
        ASSERT_NO_FATAL_FAILURE(fly(c.onLine));
        EXPECT_EQ(0, clear());
    }
}

TEST_F(LineOfFire, AShipMadeOnTheLineAfterTheShotWasCheckedBlocksTheNextShot)
{
    ASSERT_NO_FATAL_FAILURE(build(LINE_OF_FIRE_CASES[0].start));
    // This check has to come before the ship is made. Anything kept from it must not answer for
    // the second shot.
    ASSERT_EQ(1, clear());
    const Vector3 at = plus(LINE_OF_FIRE_SCENE, {15000.0f, 0.0f, 0.0f});
    // The new ship stands on the line, 6000 from where the friend was built and 15000 from both
    // shooter and enemy, so the friend's blob is the nearest. It belongs to player 0 and therefore
    // counts as a friend.
    Ship* made = univNewShipLinked(LightInterceptor, universe.players[0].race, &at, 0, 2);
    ASSERT_EQ(friendShip->blob, made->blob) << "a new ship joins the nearest blob";
    // The new ship lies outside the stored sphere of the blob it joined, as the flown friend does
    // in the test above.
    ASSERT_LT(made->blob->radius, distanceToCentre(made));
    EXPECT_EQ(0, clear());
}

namespace {

// Two overlapping interceptors of different players, the first moving, and
// a third ship away from them that a rule may need as host or master.
struct PairScene {
    Ship* a;
    Ship* b;
    Ship* third;
    SalCapData salvage;
    ResearchLink links[2];
};

void makeSalvager(PairScene* scene, Ship* ship)
{
    ship->shipType = SalCapCorvette;
    ship->flags2 |= SHIP2_Salvager;
    // Replaces the ship's own type data with the scene's. There is one such record per scene, so a
    // rule can make only one of its ships a salvager. The test puts the old pointer, size and type
    // back afterwards.
    ship->typeData = reinterpret_cast<uint8_t*>(&scene->salvage);
    ship->typeDataSize = int32_t(sizeof scene->salvage);
}

// Each ship gets a link of its own even when both name the same master, so two ships belong
// together by an equal master and not by a shared link.
void groupUnder(PairScene* scene, Ship* first, Ship* second, Ship* firstMaster, Ship* secondMaster)
{
    scene->links[0].master = firstMaster;
    scene->links[1].master = secondMaster;
    first->researchLink = &scene->links[0];
    second->researchLink = &scene->links[1];
    first->flags |= SOF_Grouped;
    second->flags |= SOF_Grouped;
}

struct PairRule {
    const char* name;
    // Changes the prepared scene before the blobs are built. A plain function pointer is enough,
    // since the lambdas in the table capture nothing.
    void (*arrange)(PairScene* scene);
    std::vector<UnivResponder> expected; // handed the pair (or one of the two), in order
};

using R = UnivResponder;
// The first row changes nothing and gives the default for two overlapping enemies, damage and then
// push. Each other row alters the scene from there, and an empty list means that the two pass
// through each other.
const PairRule PAIR_RULES[] = {
    {"enemies collide", [](PairScene*) {}, {R::Damage, R::Push}},
    {"ships of one player only push", [](PairScene* s) { s->b->owner = s->a->owner; }, {R::Push}},
    {"a ship being salvaged only pushes", [](PairScene* s) { s->b->flags |= SOF_Salvaged; }, {R::Push}},
    {"a ship docking with the other", [](PairScene* s) { s->a->dockHostRef = s->b; }, {}},
    {"the other docking with the ship", [](PairScene* s) { s->b->dockHostRef = s->a; }, {}},
    {"both docking elsewhere",
     [](PairScene* s) {
         // Neither ship names the other; sharing a dock host is enough to let them pass. The next
         // row shows that a dock reference on one side only changes nothing.
         s->a->dockHostRef = s->third;
         s->b->dockHostRef = s->third;
     },
     {}},
    {"one docking elsewhere", [](PairScene* s) { s->a->dockHostRef = s->third; }, {R::Damage, R::Push}},
    {"one research station", [](PairScene* s) { groupUnder(s, s->a, s->b, s->third, s->third); }, {}},
    {"two research stations", [](PairScene* s) { groupUnder(s, s->a, s->b, s->third, s->a); }, {R::Damage, R::Push}},
    {"one station but one ship not grouped",
     [](PairScene* s) {
         // groupUnder marks both ships as grouped, and the flag is then taken off one. The equal
         // masters remain, so this shows that the link does not count without the flag.
         groupUnder(s, s->a, s->b, s->third, s->third);
         s->b->flags &= ~SOF_Grouped;
     },
     {R::Damage, R::Push}},
    {"a salvage ship latched on the other",
     [](PairScene* s) {
         makeSalvager(s, s->a);
         s->salvage.prize = s->b;
         s->salvage.noPrizeCollision = 1;
     },
     {}},
    {"a salvage ship latched on the ship",
     [](PairScene* s) {
         // The mirror of the row above, with the second ship as the salvager: the rule must hold
         // whichever of the two the pass takes first.
         makeSalvager(s, s->b);
         s->salvage.prize = s->a;
         s->salvage.noPrizeCollision = 1;
     },
     {}},
    {"a salvage ship after the other, not latched",
     [](PairScene* s) {
         // noPrizeCollision keeps the 0 it has from the zeroed scene. Having the other ship as its
         // prize does not yet let the salvager pass through it.
         makeSalvager(s, s->a);
         s->salvage.prize = s->b;
     },
     {R::Damage, R::Push}},
    {"a salvage ship and the prize it let go only push",
     [](PairScene* s) {
         // releasedPrize takes away the damage but keeps the push, unlike the latched prize, which
         // is skipped altogether.
         makeSalvager(s, s->b);
         s->salvage.releasedPrize = s->a;
     },
     {R::Push}},
    {"one removed from view", [](PairScene* s) { s->b->flags |= SOF_Hidden; }, {}},
    {"riding a salvage ship that tows the other",
     [](PairScene* s) {
         // noPrizeCollision stays 0 here as well, yet the pair is skipped. For a ship riding the
         // salvager the prize alone decides, unlike for the salvager itself two rows of its kind
         // earlier.
         makeSalvager(s, s->third);
         s->salvage.prize = s->b;
         attachShipTo(s->a, s->third);
     },
     {}},
    {"both riding one host",
     [](PairScene* s) {
         attachShipTo(s->a, s->third);
         attachShipTo(s->b, s->third);
     },
     {}},
    {"riding a host that docks with the other",
     [](PairScene* s) {
         // The rider has no dock reference of its own; that of its host counts for it.
         attachShipTo(s->a, s->third);
         s->third->dockHostRef = s->b;
     },
     {}},
    {"riding a host that docks where the other docks",
     [](PairScene* s) {
         // Here the second ship is the rider. Its host and the first ship dock at the same
         // mothership, so the shared host rule is reached through the ride.
         attachShipTo(s->b, s->third);
         s->third->dockHostRef = s->a->owner->mothership;
         s->a->dockHostRef = s->a->owner->mothership;
     },
     {}},
    {"riding a host that has nothing to do with the other",
     [](PairScene* s) { attachShipTo(s->a, s->third); },
     {R::Damage, R::Push}},
    {"one not pushed", [](PairScene* s) { s->b->flags |= SOF_NotBumpable; }, {}},
    {"a kamikaze ship flying into the other",
     [](PairScene* s) {
         // Two InflictDamage entries, one for each side, take the place of the single Damage
         // entry, and the push still follows.
         s->a->flags2 |= SHIP2_Kamikaze;
         s->a->target = s->b;
     },
     {R::InflictDamage, R::InflictDamage, R::Push}},
    {"a kamikaze ship aimed elsewhere collides as usual",
     [](PairScene* s) {
         // The kamikaze flag alone is not enough. The target must be the very ship that is hit.
         s->a->flags2 |= SHIP2_Kamikaze;
         s->a->target = s->third;
     },
     {R::Damage, R::Push}},
};

} // namespace

TEST_F(Collision, TheShipPassSkipsOrHandsOnAPairByTheRelationOfTheTwo)
{
    for (const PairRule& rule : PAIR_RULES) {
        SCOPED_TRACE(rule.name);
        // Each rule gets a new universe, so owners, flags and dock references changed by one row
        // cannot leak into the next.
        testUniverseStop();
        testUniverseStart();
        contents = {};
        testUniverseBuild(&contents);
        sceneBlobSettings();
        PairScene scene{};
        scene.a = contents.ships[3];
        scene.b = contents.ships[12];
        scene.third = contents.ships[8];
        placeBeside(scene.b, scene.a);
        scene.a->motionBits = 1;
        Ship* const involved[] = {scene.a, scene.b, scene.third};
        // Saved before arrange runs, because makeSalvager overwrites all three values.
        const int32_t savedTypes[] = {scene.a->shipType, scene.b->shipType, scene.third->shipType};
        const int32_t savedSizes[] = {scene.a->typeDataSize, scene.b->typeDataSize, scene.third->typeDataSize};
        uint8_t* const savedData[] = {scene.a->typeData, scene.b->typeData, scene.third->typeData};
        rule.arrange(&scene);
        collBlobsRebuild();
        univContactsClear();
        collShipPass();
        EXPECT_EQ(rule.expected, respondersOf(scene.a, scene.b));
        // The type data and research links may point into the scene, which ends with this round of
        // the loop. They are put back now, before the universe is stopped and while the ships
        // still exist.
        for (int index = 0; index < 3; ++index) {
            attachShipRelease(involved[index]);
            involved[index]->shipType = savedTypes[index];
            involved[index]->typeDataSize = savedSizes[index];
            involved[index]->typeData = savedData[index];
            involved[index]->researchLink = nullptr;
        }
    }
}

TEST_F(Collision, AKamikazeHitDamagesBothSides)
{
    Ship* a = contents.ships[3];
    Ship* b = contents.ships[12];
    const float savedDamage = kamikazeDamage[LightInterceptor];
    // The table is global, so the old entry is written back at the end of the test. The round
    // value of 40 makes the ramming damage easy to tell from the health amounts.
    kamikazeDamage[LightInterceptor] = 40.0f;
    const float healthA = a->statics->maxhealth;
    const float healthB = b->statics->maxhealth;
    struct Taken {
        float damage;
        int32_t cause;
        int32_t player;
    };
    struct Case {
        const char* name;
        bool aKamikaze, bKamikaze;
        Taken a, b;
    };
    // A ship that flies in takes the other's full health. A ship that is flown into takes the 40
    // from the table, with cause 668 and the player number of the ship that hit it. When both fly
    // in, the amounts add up, and the cause and player are those of being hit: the first ship
    // takes healthB + 40 from player 1.
    const Case cases[] = {
        {"the ship flies into the other", true, false, {healthB, 777, 99}, {40.0f, 668, 0}},
        {"the other flies into the ship", false, true, {40.0f, 668, 1}, {healthA, 777, 99}},
        {"both fly into each other", true, true, {healthB + 40.0f, 668, 1}, {healthA + 40.0f, 668, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        a->flags2 = c.aKamikaze ? uint32_t(SHIP2_Kamikaze) : 0u;
        b->flags2 = c.bKamikaze ? uint32_t(SHIP2_Kamikaze) : 0u;
        // Both ships target each other in every case, so the flag alone decides who is the
        // kamikaze.
        a->target = b;
        b->target = a;
        univContactsClear();
        ASSERT_EQ(1, collKamikazeImpact(a, b));
        ASSERT_EQ(2u, univContactCount());
        const UnivContact* first = univContactAt(0);
        const UnivContact* second = univContactAt(1);
        // The order follows the arguments, not the roles: the first ship's entry comes first even
        // when only the second flies in.
        EXPECT_EQ(a, first->first) << "the first of the pair takes its damage first";
        EXPECT_EQ(b, second->first);
        for (const auto& [contact, taken] : {std::pair{first, c.a}, std::pair{second, c.b}}) {
            EXPECT_EQ(UnivResponder::InflictDamage, contact->responder);
            // For an InflictDamage entry the distance field carries the amount of damage.
            EXPECT_EQ(taken.damage, contact->distance);
            EXPECT_EQ(0, contact->weaponKind);
            EXPECT_EQ(taken.cause, contact->cause);
            EXPECT_EQ(taken.player, contact->player);
        }
    }
    a->flags2 = SHIP2_Kamikaze;
    ResourceObject* asteroid = contents.asteroids[0];
    a->target = asteroid;
    univContactsClear();
    ASSERT_EQ(1, collKamikazeImpact(a, asteroid));
    // One more than the ship's own full health, so the hit is fatal even to an undamaged ship.
    // Against another ship the amount came from the other's health instead.
    EXPECT_EQ(healthA + 1.0f, univContactAt(0)->distance) << "flying into a resource ends the ship";
    a->target = b;
    b->flags2 = 0;
    a->flags2 = 0;
    univContactsClear();
    // The first ship still targets the second, but neither carries the flag. The call then returns
    // 0 and records nothing, which leaves the pair to the ordinary rules.
    EXPECT_EQ(0, collKamikazeImpact(a, b));
    EXPECT_EQ(0u, univContactCount());
    kamikazeDamage[LightInterceptor] = savedDamage;
}

TEST_F(Collision, DuringACinematicOnlyTheFourthMissionKeepsBigShipsColliding)
{
    sceneBlobSettings();
    Ship* small = contents.ships[3];
    Ship* smallOther = contents.ships[12];
    Ship* big = contents.motherships[0];
    Ship* bigOther = contents.motherships[1];
    // The test rests on the motherships counting as big, so the limit is checked first. A smaller
    // radius would make the last case fail for the wrong reason.
    ASSERT_LE(BOB_BIG_RADIUS, big->statics->collision.sphereRadius);
    // The small pair and the asteroid lie far from the big ships.
    small->position = {0.0f, -2000.0f, -6000.0f};
    collUpdateWorldBounds(small);
    placeBeside(smallOther, small);
    placeBeside(bigOther, big);
    ResourceObject* asteroid = contents.asteroids[0];
    // Moved along y, while the other small ship is moved along x, so that the two do not end up at
    // the same point beside the small ship.
    placeBeside(asteroid, small, {0.0f, 5.0f, 0.0f});
    small->motionBits = 1;
    big->motionBits = 1;
    collBlobsRebuild();
    // True when the object took part in a push with whatever partner. That is why the small group
    // and the big ships are kept far apart.
    const auto pushed = [](const UnivObject* one) {
        for (size_t index = 0; index < univContactCount(); ++index) {
            const UnivContact* c = univContactAt(index);
            if (c->responder == UnivResponder::Push && (c->first == one || c->second == one)) {
                return true;
            }
        }
        return false;
    };
    struct Case {
        const char* name;
        int32_t playing, campaign, mission;
        bool smallPushed, bigPushed;
    };
    // The second case has mission 4 but no campaign, and the third has the campaign but mission 3.
    // Both must silence every push, so the exception needs campaign and mission together. Even
    // then only the big pair collides.
    const Case cases[] = {
        {"no cinematic", 0, 0, 0, true, true},
        {"a cinematic", 1, 0, 4, false, false},
        {"a cinematic of another mission", 1, 1, 3, false, false},
        {"a cinematic of the fourth mission", 1, 1, 4, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        nisIsPlaying = c.playing;
        singlePlayerGame = c.campaign;
        singlePlayerMission = c.mission;
        univContactsClear();
        collShipPass();
        EXPECT_EQ(c.smallPushed, pushed(small));
        EXPECT_EQ(c.bigPushed, pushed(bigOther));
        EXPECT_EQ(c.smallPushed, pushed(asteroid)) << "ships against resources";
    }
    // These are globals that outlive the test, so they go back to the state without a cinematic.
    nisIsPlaying = 0;
    singlePlayerGame = 0;
    singlePlayerMission = 0;
}

TEST_F(Collision, TheShipPassCountersCountPairsAndThoseThatMovedAndStartAfreshEachPass)
{
    sceneBlobSettings();
    Ship* a = contents.ships[3];
    Ship* miner = contents.ships[4];
    Ship* salvager = contents.ships[5];
    // One overlapping pair for each kind of counter: ship against ship, against resource and
    // against derelict.
    placeBeside(contents.ships[12], a);
    placeBeside(contents.asteroids[0], miner);
    placeBeside(contents.shipwreck, salvager);
    collBlobsRebuild();
    collShipPass();
    // A copy, not a reference, since later passes write the global counters anew.
    const CollStats still = collStats;
    EXPECT_LT(0u, still.shipShipCandidates);
    EXPECT_LT(0u, still.shipResourceCandidates);
    EXPECT_LT(0u, still.shipDerelictCandidates);
    // The counters are unsigned, so a sum of 0 means that each of them is 0. Pairs are counted as
    // candidates before their motion is looked at, and as tests only after it.
    EXPECT_EQ(0u, still.shipShipTests + still.shipResourceTests + still.shipDerelictTests) << "nothing moved";
    for (Ship* moving : {a, miner, salvager}) {
        moving->motionBits = 1;
    }
    // Two passes over an unchanged scene: counters that kept adding up would show twice the
    // candidates in the second one.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        collShipPass();
        EXPECT_EQ(still.shipShipCandidates, collStats.shipShipCandidates);
        EXPECT_EQ(still.shipResourceCandidates, collStats.shipResourceCandidates);
        EXPECT_EQ(still.shipDerelictCandidates, collStats.shipDerelictCandidates);
        EXPECT_LT(0u, collStats.shipShipTests);
        EXPECT_LT(0u, collStats.shipResourceTests);
        EXPECT_LT(0u, collStats.shipDerelictTests);
    }
    const uint32_t tests = collStats.shipShipTests;
    // Overlap and motion stay as they were, so the one test fewer comes from the dock reference
    // alone.
    a->dockHostRef = contents.ships[12];
    collShipPass();
    EXPECT_EQ(tests - 1u, collStats.shipShipTests) << "a docking pair is dropped before its test";
    a->dockHostRef = nullptr;
}

TEST_F(Collision, AWreckPassesThroughTheHostItIsHandedToButNoOtherShip)
{
    sceneBlobSettings();
    Ship* interceptor = contents.ships[3];
    Derelict* wreck = contents.shipwreck;
    const struct {
        const char* name;
        Ship* host;
        std::vector<UnivResponder> expected;
    } cases[] = {
        {"handed to no host", nullptr, {UnivResponder::Push}},
        {"handed to this ship", interceptor, {}},
        {"handed to another ship", contents.motherships[0], {UnivResponder::Push}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Set anew in each round, at a place away from the other ships, so that the wreck is
        // tested against this ship alone and the exact count below holds.
        interceptor->position = {0.0f, -2000.0f, -6000.0f};
        collUpdateWorldBounds(interceptor);
        placeBeside(wreck, interceptor);
        interceptor->motionBits = 1;
        wreck->dockHostRef = c.host;
        collBlobsRebuild();
        univContactsClear();
        collShipPass();
        EXPECT_EQ(c.expected, respondersOf(interceptor, wreck));
        // The pair counts as a candidate even when the wreck is handed to this very ship. The
        // relation is looked at after this counter and before the one for tests.
        EXPECT_LT(0u, collStats.shipDerelictCandidates);
        EXPECT_EQ(c.expected.empty() ? 0u : 1u, collStats.shipDerelictTests) << "the host is left before the test";
    }
    wreck->dockHostRef = nullptr;
}

TEST_F(Collision, ResourcesDamageEveryShipButCollectorsAndDerelictsOnlyPush)
{
    sceneBlobSettings();
    using R = UnivResponder;
    // Each case names the ship by its index in the test universe and picks the wreck or the
    // asteroid as the other object. With the kamikaze flag set, the ship also takes that object as
    // its target.
    struct Case {
        const char* name;
        int shipIndex;
        bool wreck;
        bool kamikaze;
        std::vector<UnivResponder> expected;
    };
    // The collector shows that the damage depends on the ship, and the wreck that it depends on
    // the other object. A kamikaze hit inflicts damage on both sides in either case, even against
    // a wreck that otherwise only pushes.
    const Case cases[] = {
        {"an interceptor against an asteroid", 3, false, false, {R::Damage, R::Push}},
        {"a collector against an asteroid", 1, false, false, {R::Push}},
        {"an interceptor against a wreck", 3, true, false, {R::Push}},
        {"a kamikaze interceptor flying into a wreck", 3, true, true, {R::InflictDamage, R::InflictDamage, R::Push}},
        {"a kamikaze interceptor flying into an asteroid", 3, false, true,
         {R::InflictDamage, R::InflictDamage, R::Push}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ship* ship = contents.ships[size_t(c.shipIndex)];
        UnivObject* other = c.wreck ? static_cast<UnivObject*>(contents.shipwreck)
                                    : static_cast<UnivObject*>(contents.asteroids[0]);
        ship->position = {0.0f, -2000.0f, -6000.0f};
        collUpdateWorldBounds(ship);
        placeBeside(other, ship);
        ship->motionBits = 1;
        ship->flags2 = c.kamikaze ? uint32_t(SHIP2_Kamikaze) : 0u;
        ship->target = c.kamikaze ? other : nullptr;
        // Both objects were just moved, perhaps back from the far place where the last case left
        // them, so the blobs must be built again before the pass.
        collBlobsRebuild();
        univContactsClear();
        collShipPass();
        EXPECT_EQ(c.expected, respondersOf(ship, other));
        ship->motionBits = 0;
        ship->flags2 = 0;
        ship->target = nullptr;
        // The damage is real: a kamikaze hit ends the ship, so both leave each case whole again.
        for (UnivObject* done : {static_cast<UnivObject*>(ship), other}) {
            static_cast<ImpactObject*>(done)->health = done->statics->maxhealth;
            done->flags &= ~uint32_t(SOF_Dead);
            // Moves both away from the meeting place, from z = -6000 to about 14000, so that a
            // ship or asteroid of this case cannot touch the pair of the next one.
            done->position.z += 20000.0f;
            collUpdateWorldBounds(done);
        }
    }
}
