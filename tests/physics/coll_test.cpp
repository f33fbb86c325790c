// Collision detection: the ray and box tests, and the ship pass against a
// brute-force reference over every pair of a randomized scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

#include "flying_scene.h"
#include "tests/support/test_universe.h"
#include "universe/bob.h"
#include "universe/coll.h"
#include "universe/statics.h"
#include "universe/univ.h"
#include "universe/univdamage.h"
#include "universe/univtick.h"

namespace {

class Collision : public TestUniverseFixture {
protected:
    Ship* ship = nullptr;
    void SetUp() override
    {
        TestUniverseFixture::SetUp();
        ship = contents.ships[8]; // a standard frigate of player 0
        univContactsClear();
    }
    // A world point at the given local box coordinates (fractions of each extent).
    Vector3 boxPoint(float up, float right, float forward) const
    {
        const StaticsCollision& c = ship->statics->collision;
        const Vector3 local = {c.boxCorner.x + c.boxExtent.x * up, c.boxCorner.y + c.boxExtent.y * right,
                               c.boxCorner.z + c.boxExtent.z * forward};
        Vector3 world;
        mat3TransformVec(&world, &ship->rotation, &local);
        return {world.x + ship->position.x, world.y + ship->position.y, world.z + ship->position.z};
    }
};

using Pair = std::pair<const UnivObject*, const UnivObject*>;

Pair ordered(const UnivObject* a, const UnivObject* b)
{
    return a < b ? Pair{a, b} : Pair{b, a};
}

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
    std::set<Pair> sure;
    std::set<Pair> possible;
};

Reference bruteForceContacts()
{
    std::vector<UnivObject*> objects;
    for (ListNode* node = universe.allObjects.head; node != nullptr; node = node->next) {
        auto* object = static_cast<UnivObject*>(node->object);
        if (object->blob != nullptr) {
            objects.push_back(object);
        }
    }
    Reference found;
    for (size_t i = 0; i < objects.size(); ++i) {
        for (size_t j = 0; j < objects.size(); ++j) {
            UnivObject* a = objects[i];
            UnivObject* b = objects[j];
            if (i == j || !kindPair(a, b) || (b->objtype == OBJ_ShipType && j < i)) {
                continue;
            }
            if (a->motionBits == 0 && b->motionBits == 0) {
                continue;
            }
            if (((a->flags | b->flags) & (SOF_Hidden | SOF_NotBumpable)) != 0) {
                continue;
            }
            const float reach = a->statics->collision.collspheresize + b->statics->collision.collspheresize;
            const Vector3 d = {b->worldCollCentre.x - a->worldCollCentre.x, b->worldCollCentre.y - a->worldCollCentre.y,
                               b->worldCollCentre.z - a->worldCollCentre.z};
            if (std::fabs(d.x) > reach || std::fabs(d.y) > reach || std::fabs(d.z) > reach) {
                continue;
            }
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
    const Vector3 forward = {ship->rotation.m13, ship->rotation.m23, ship->rotation.m33};
    const Vector3 back = {-forward.x, -forward.y, -forward.z};
    EXPECT_EQ(0.0f, collRayBoxHit(ship, &inside, &forward, 10.0f, &face));
    const float length = ship->statics->collision.boxExtent.z;
    const Vector3 ahead = boxPoint(0.5f, 0.5f, 1.5f);
    EXPECT_NEAR(length * 0.5f, collRayBoxHit(ship, &ahead, &back, length, &face), length * 1e-4f);
    EXPECT_EQ(4, face) << "the front";
    EXPECT_EQ(-1.0f, collRayBoxHit(ship, &ahead, &back, length * 0.4f, &face)) << "too short";
    EXPECT_EQ(-1.0f, collRayBoxHit(ship, &ahead, &forward, 1e6f, &face)) << "pointing away";
    const Vector3 below = boxPoint(-1.0f, 0.5f, 0.5f);
    const Vector3 up = {ship->rotation.m11, ship->rotation.m21, ship->rotation.m31};
    EXPECT_LT(0.0f, collRayBoxHit(ship, &below, &up, 1e6f, &face));
    EXPECT_EQ(1, face) << "the down side";
    const Vector3 beside = boxPoint(-1.0f, 1.5f, 0.5f);
    EXPECT_EQ(-1.0f, collRayBoxHit(ship, &beside, &up, 1e6f, &face)) << "passes beside the box";
}

TEST_F(Collision, PointInBoxAndBoxesThatOverlap)
{
    const Vector3 inside = boxPoint(0.25f, 0.75f, 0.5f);
    const Vector3 outside = boxPoint(0.25f, 1.01f, 0.5f);
    EXPECT_EQ(1, collPointInBox(ship, &inside));
    EXPECT_EQ(0, collPointInBox(ship, &outside));
    Ship* other = contents.ships[17]; // the other player's frigate
    other->position = ship->position;
    collUpdateWorldBounds(other);
    EXPECT_EQ(1, collBoxesIntersect(ship, other));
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
    ship->motionBits = 1;
    collBlobsRebuild();
    univContactsClear();
    collShipPass();
    ASSERT_EQ(2u, univContactCount()) << "damage (different players) and push";
    EXPECT_EQ(UnivResponder::Damage, univContactAt(0)->responder);
    EXPECT_EQ(10.0f, univContactAt(1)->distance);
    univContactsClear();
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
        for (int tick = 0; tick < 24; ++tick) {
            sceneSteer(&scene);
            univContactsClear();
            // The contact pass sees the poses the ships have before the tick's object passes move them.
            const Reference reference = bruteForceContacts();
            univTickUpdate(UNIV_TICK_SECONDS);
            const std::set<Pair> recorded = recordedContacts();
            ASSERT_TRUE(std::includes(recorded.begin(), recorded.end(), reference.sure.begin(), reference.sure.end()))
                << "a touching pair was missed at tick " << tick;
            ASSERT_TRUE(std::includes(reference.possible.begin(), reference.possible.end(), recorded.begin(),
                                      recorded.end()))
                << "a pair that does not touch was reported at tick " << tick;
            total += recorded.size();
        }
    }
    EXPECT_LT(50u, total) << "the scenes must actually collide";
}

TEST_F(Collision, AFriendlyShipInTheWayBlocksTheLineOfFireAnEnemyDoesNot)
{
    sceneBlobSettings();
    Ship* shooter = contents.ships[3];
    Ship* friendShip = contents.ships[4];
    Ship* enemy = contents.ships[12];
    const Vector3 forward = {1.0f, 0.0f, 0.0f};
    friendShip->position = {shooter->position.x + 400.0f, shooter->position.y, shooter->position.z};
    enemy->position = {shooter->position.x + 800.0f, shooter->position.y, shooter->position.z};
    for (Ship* moved : {friendShip, enemy}) {
        collUpdateWorldBounds(moved);
    }
    collBlobsRebuild();
    ASSERT_EQ(shooter->blob, enemy->blob);
    const Vector3 muzzle = shooter->position;
    EXPECT_EQ(0, collLineOfFireClear(shooter, nullptr, &muzzle, &forward));
    EXPECT_EQ(0, collLineOfFireClear(shooter, enemy, &muzzle, &forward));
    const Vector3 backward = {-1.0f, 0.0f, 0.0f};
    EXPECT_EQ(1, collLineOfFireClear(shooter, nullptr, &muzzle, &backward));
    friendShip->position.z += 5000.0f;
    collUpdateWorldBounds(friendShip);
    EXPECT_EQ(1, collLineOfFireClear(shooter, enemy, &muzzle, &forward)) << "only the enemy is ahead";
    EXPECT_EQ(1, collLineOfFireClear(shooter, friendShip, &muzzle, &forward)) << "the target itself never blocks";
}
