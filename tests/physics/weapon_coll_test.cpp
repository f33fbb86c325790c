// The weapon pass against a brute-force reference: randomized scenes of
// bullets, missiles and mines aimed near ships, resources and derelicts,
// where every weapon must end on a member that its path really hits (the
// first in walk order, not necessarily the nearest) or on none when its path
// hits nothing; every beam ends on the nearest obstacle along it, whatever
// blob that lies in.  One scene keeps every object in one blob; the others
// spread the ships over many blobs, so that beams cross several of them and
// weapons sit near blob edges.  Then what bullets do near DFG frigates and
// defense fighters, a beam's effect length and the weapon counters.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "core/calllog.h"
#include "core/mem.h"
#include "effects/etgdef.h"
#include "shiptypes/defensefighter.h"
#include "shiptypes/dfgfrigate.h"
#include "tests/support/flying_scene.h"
#include "tests/support/test_universe.h"
#include "universe/bob.h"
#include "universe/coll.h"
#include "universe/otherstatics.h"
#include "universe/shipstatics.h"
#include "universe/statics.h"
#include "universe/univ.h"
#include "universe/univdamage.h"

namespace {

// Places weapons around objects, rebuilds and sorts the blobs, works out from the geometry what
// each weapon may hit, runs collWeaponPass once and compares the contacts it recorded with that
// reference. The reference has to come first, because the pass takes bullets that hit out of the
// universe and marks missiles dead; afterwards a bullet that hit serves only as a map key. Weapons
// are placed by a seeded generator in the fixture, so the order of its calls is part of each
// scene. The smaller tests place single weapons by hand and read the call log and the pass's
// counters instead.
constexpr float MINE_SIZE = 12.0f;

class WeaponPass : public TestUniverseFixture {
protected:
    // Shared by all bullets and regular missiles of a test. It is a copy of the changed mine
    // record, so SetUp must fill it after setting the mine sizes.
    MissileStatics missileRecord{};
    // The mine records are global and outlive a test, so their collision data is kept here and
    // written back in TearDown.
    StaticsCollision savedMine[UNIV_MINE_RACES];
    uint32_t seed = 1;
    void SetUp() override
    {
        TestUniverseFixture::SetUp();
        for (int race = 0; race < UNIV_MINE_RACES; ++race) {
            savedMine[race] = mineStatics[race].collision;
        }
        // Mines are hit as spheres without a box; the reach of the missiles'
        // mine search comes from the mine records.
        mineStatics[0].collision.collspheresize = MINE_SIZE;
        mineStatics[0].collision.radiusSquared = MINE_SIZE * MINE_SIZE;
        mineStatics[0].collision.boxExtent = {0.0f, 0.0f, 0.0f};
        missileRecord.collision = mineStatics[0].collision;
        univContactsClear();
    }
    void TearDown() override
    {
        for (int race = 0; race < UNIV_MINE_RACES; ++race) {
            mineStatics[race].collision = savedMine[race];
        }
        TestUniverseFixture::TearDown();
    }
    float next(float half)
    {
        // Unsigned arithmetic wraps at 32 bits, which is the generator's modulus. The upper 24
        // bits fit a float exactly and are mapped to the range from -half up to just below half: 0
        // gives -half and 2^23 gives 0.
        seed = seed * 1664525u + 1013904223u;
        return (float(seed >> 8) / float(1u << 24) * 2.0f - 1.0f) * half;
    }
    // A unit direction from the point toward the object's centre, bent a little.
    Vector3 aimAt(const Vector3& from, const UnivObject* object)
    {
        // The three draws happen from left to right, as a braced list guarantees, so a scene is
        // the same with every compiler. Bending by up to 60 per axis makes some paths miss. The
        // point must not coincide with the bent goal, or the division below is by zero.
        Vector3 d = {object->worldCollCentre.x - from.x + next(60.0f), object->worldCollCentre.y - from.y + next(60.0f),
                     object->worldCollCentre.z - from.z + next(60.0f)};
        const float length = std::sqrt(vecDot(&d, &d));
        return {d.x / length, d.y / length, d.z / length};
    }
    Vector3 near(const UnivObject* object, float half)
    {
        return {object->worldCollCentre.x + next(half), object->worldCollCentre.y + next(half),
                object->worldCollCentre.z + next(half)};
    }
    Bullet* addBullet(const UnivObject* aim, Ship* owner, UnivObject* target)
    {
        // Taken from the game's heap because the pass itself releases bullets that hit. No
        // constructor runs, so the memory is zeroed by hand, which also leaves the blob pointer
        // null until the blobs are rebuilt.
        auto* bullet = static_cast<Bullet*>(memAlloc(sizeof(Bullet), 0));
        std::memset(static_cast<void*>(bullet), 0, sizeof(Bullet));
        bullet->objtype = OBJ_BulletType;
        bullet->statics = &missileRecord;
        // The position is drawn before the direction, which depends on it. Changing the order or
        // number of draws changes every weapon placed afterwards.
        bullet->position = near(aim, 250.0f);
        bullet->direction = aimAt(bullet->position, aim);
        // Between 50 and 250, while the start may be up to 250 away on each axis, so many weapons
        // fall short of what they aim at.
        bullet->travel = 150.0f + next(100.0f);
        bullet->owner = owner;
        bullet->target = target;
        listAppend(&universe.allObjects, &bullet->allNode, bullet);
        listAppend(&universe.bullets, &bullet->bulletNode, bullet);
        return bullet;
    }
    Missile* addMissile(const UnivObject* aim, Ship* owner, int32_t type)
    {
        auto* missile = static_cast<Missile*>(memAlloc(sizeof(Missile), 0));
        std::memset(static_cast<void*>(missile), 0, sizeof(Missile));
        missile->objtype = OBJ_MissileType;
        missile->flags = SOF_Rotatable | SOF_Impactable | SOF_NotBumpable | SOF_TakesDamage;
        // Mines use the global record, from which the missiles' search for mines takes its reach;
        // the others use the fixture's own copy.
        missile->statics = type == MISSILE_Mine ? static_cast<ObjStatics*>(&mineStatics[0]) : &missileRecord;
        missile->missileType = type;
        missile->owner = owner;
        missile->position = near(aim, 250.0f);
        const Vector3 heading = aimAt(missile->position, aim);
        mat3FromHeading(&missile->rotation, &heading);
        missile->maxTravel = 150.0f + next(100.0f);
        // No integration step runs in these tests, so the collision centre is set by hand. A
        // caller that moves the missile later has to set it again where it matters.
        missile->worldCollCentre = missile->position;
        listAppend(&universe.allObjects, &missile->allNode, missile);
        listAppend(&universe.missiles, &missile->missileNode, missile);
        return missile;
    }
};

// The definition of a hit: a member of the weapon's blob, within reach of the
// weapon by distance to the blob centre, whose sphere the path enters within
// its length and whose box the path reaches.
bool pathHits(const UnivObject* weapon, const Vector3& origin, const Vector3& direction, float length,
              const UnivObject* member)
{
    // The difference of two distances from one centre never exceeds the distance between the
    // objects, so this drops only members the path cannot reach. With the weapon at 1000, the
    // member at 1400, a size of 100 and a length of 250, 400 is more than 350 and the member is
    // out.
    if (member->blob != weapon->blob ||
        std::fabs(member->blobDistance - weapon->blobDistance) > member->statics->collision.collspheresize + length) {
        return false;
    }
    const Vector3 v = {member->worldCollCentre.x - origin.x, member->worldCollCentre.y - origin.y,
                       member->worldCollCentre.z - origin.z};
    const float along = vecDot(&v, &direction);
    // The squared radius minus the squared distance of the centre from the path. For v = (100, 30,
    // 0), a direction along x and radius 50, along is 100, h2 is 2500 - 900 = 1600 and the path
    // enters at 100 - 40 = 60.
    const float h2 = member->statics->collision.radiusSquared - (vecDot(&v, &v) - along * along);
    // Written as negated comparisons so that a NaN counts as a miss, and ordered so that the root
    // is taken only of a positive h2. A sphere behind the origin has a negative entry and passes
    // here; the box test settles it.
    if (!(h2 > 0.0f) || !(along - float(mathFastSqrt(double(h2))) < length)) {
        return false;
    }
    int32_t face;
    // A negative result means that the path misses the box. The face is required by the call but
    // not used.
    return collRayBoxHit(member, &origin, &direction, length, &face) >= 0.0f;
}

bool isShip(const UnivObject* o)
{
    return o->objtype == OBJ_ShipType;
}

bool isResource(const UnivObject* o)
{
    return o->objtype == OBJ_AsteroidType || o->objtype == OBJ_DustType || o->objtype == OBJ_NebulaType ||
           o->objtype == OBJ_GasType;
}

bool isMine(const UnivObject* o)
{
    // The type test must come first, as the cast is valid only for missiles.
    return o->objtype == OBJ_MissileType && static_cast<const Missile*>(o)->missileType == MISSILE_Mine;
}

struct WeaponScene {
    const char* name;
    float halfSize;    // of the cube the ships are spread over
    float beamStart;   // half size of the cube around its aim a beam starts in
    float beamTravel;  // beam length
    // Also decides whether beams must hit across blobs: with a minimum of 1 that demand is dropped
    // at the end of the test.
    size_t fewestBlobs;
};

const WeaponScene WEAPON_SCENES[] = {
    {"one blob", 900.0f, 900.0f, 1600.0f, 1},
    {"many blobs", 24000.0f, 5000.0f, 9000.0f, 40},
    {"crowded blobs", 9000.0f, 3000.0f, 6000.0f, 8},
};

// GoogleTest finds this by argument-dependent lookup and prints the scene's name instead of the
// raw bytes of the struct.
void PrintTo(const WeaponScene& scene, std::ostream* out)
{
    *out << scene.name;
}

std::string weaponSceneName(const ::testing::TestParamInfo<WeaponScene>& param)
{
    // Spaces are not allowed in a parameterized test's name, so "one blob" becomes "one_blob".
    std::string name = param.param.name;
    std::replace(name.begin(), name.end(), ' ', '_');
    return name;
}

class WeaponPassScenes : public WeaponPass, public ::testing::WithParamInterface<WeaponScene> {};

} // namespace

TEST_P(WeaponPassScenes, EveryWeaponEndsOnAMemberItsPathHitsOrOnNoneWhenItHitsNothing)
{
    const WeaponScene& sceneCase = GetParam();
    size_t hits = 0;
    size_t misses = 0;
    size_t beamHitsElsewhere = 0;
    for (uint32_t run : {1u, 2u, 3u}) {
        SCOPED_TRACE(run);
        // SetUp has already started a universe, so it is stopped before each run starts its own.
        // The contents are reset as well, because their pointers belong to the universe that was
        // just stopped.
        testUniverseStop();
        testUniverseStart();
        contents = {};
        testUniverseBuild(&contents);
        FlyingScene scene;
        scene.seed = run;
        sceneCreate(&scene, 120, sceneCase.halfSize);
        // The ships come from the scene's generator and the weapons from the fixture's, so both
        // need a seed that depends on the run.
        seed = run * 7919u;
        std::vector<UnivObject*> aims;
        std::vector<UnivObject*> objects;
        for (ListNode* node = universe.allObjects.head; node != nullptr; node = node->next) {
            auto* o = static_cast<UnivObject*>(node->object);
            // Collected before any weapon exists, so a picked aim is never a mine or missile; the
            // loops below choose those explicitly.
            if ((o->flags & SOF_TakesDamage) != 0) {
                aims.push_back(o);
            }
        }
        // next(0.5f) + 0.5f lies between 0 and just below 1 and is scaled to an index; the modulo
        // would bring an index equal to the size back to 0.
        const auto pick = [&]() { return aims[size_t(float(aims.size()) * (next(0.5f) + 0.5f)) % aims.size()]; };
        // Every third weapon gets a ship as its owner, so that the rule that weapons spare their
        // owner is exercised; the others have none.
        const auto ownerNear = [&](size_t i) { return i % 3 == 0 ? scene.ships[i % scene.ships.size()] : nullptr; };
        std::vector<Missile*> mines;
        for (size_t i = 0; i < 60; ++i) {
            // Mines are made before the missiles because every fourth missile is aimed at one of
            // them.
            mines.push_back(addMissile(pick(), ownerNear(i), MISSILE_Mine));
        }
        std::vector<Missile*> missiles;
        for (size_t i = 0; i < 120; ++i) {
            missiles.push_back(addMissile(i % 4 == 0 ? mines[i % mines.size()] : pick(), ownerNear(i),
                                          MISSILE_Regular));
        }
        std::vector<Bullet*> bullets;
        for (size_t i = 0; i < 200; ++i) {
            // Every fifth bullet, 40 of the 200, gets a missile as its target and is aimed at it.
            // Such a bullet may hit nothing else.
            UnivObject* target = i % 5 == 0 ? missiles[i % missiles.size()] : nullptr;
            bullets.push_back(addBullet(target != nullptr ? target : pick(), ownerNear(i), target));
        }
        std::vector<Bullet*> beams;
        for (size_t i = 0; i < 60; ++i) {
            // Beams start far from what they aim at, often in another blob.
            UnivObject* aim = pick();
            Bullet* beam = addBullet(aim, ownerNear(i), nullptr);
            beam->bulletType = BULLET_Beam;
            // Replaces the place and direction that addBullet drew. The direction must be computed
            // anew after the move, or the beam would no longer point at its aim.
            beam->position = near(aim, sceneCase.beamStart);
            beam->direction = aimAt(beam->position, aim);
            beam->travel = sceneCase.beamTravel + next(200.0f);
            // Set equal to the travel so that a beam that hits nothing can be recognized below by
            // its full length.
            beam->length = beam->travel;
            beams.push_back(beam);
        }
        // Both calls must follow the last change to a weapon's position: the first assigns objects
        // to blobs and the second orders the members by distance, on which pathHits relies as
        // well.
        collBlobsRebuild();
        collBlobsSortMembers();
        EXPECT_LE(sceneCase.fewestBlobs, size_t(universe.blobs.count));
        for (ListNode* node = universe.allObjects.head; node != nullptr; node = node->next) {
            objects.push_back(static_cast<UnivObject*>(node->object));
        }

        // The reference, taken before the pass frees bullets and marks missiles.
        std::map<const UnivObject*, std::set<const UnivObject*>> expected;
        for (Bullet* b : bullets) {
            ASSERT_NE(nullptr, b->blob);
            // The lookup creates the entry even if nothing is added to it, so a weapon that should
            // miss is still compared with the recorded contacts.
            std::set<const UnivObject*>& set = expected[b];
            if (b->target != nullptr) {
                if (pathHits(b, b->position, b->direction, b->travel, b->target)) {
                    set.insert(b->target);
                }
                // For a bullet with a target nothing else in its way counts, so the search through
                // the obstacles is skipped.
                continue;
            }
            for (const UnivObject* o : objects) {
                const bool obstacle = (o->flags & SOF_TakesDamage) != 0 && o->objtype != OBJ_MissileType;
                // Dust and nebulae are passed through by bullets here, but the beams' reference
                // below leaves them in as obstacles.
                if (obstacle && o != b->owner && o->objtype != OBJ_DustType && o->objtype != OBJ_NebulaType &&
                    pathHits(b, b->position, b->direction, b->travel, o)) {
                    set.insert(o);
                }
            }
        }
        for (Missile* m : missiles) {
            ASSERT_NE(nullptr, m->blob);
        }
        std::vector<Missile*> weapons = mines;
        weapons.insert(weapons.end(), missiles.begin(), missiles.end());
        for (Missile* m : weapons) {
            std::set<const UnivObject*>& set = expected[m];
            const Vector3 heading = {m->rotation.m13, m->rotation.m23, m->rotation.m33};
            const bool mine = m->missileType == MISSILE_Mine;
            for (const UnivObject* o : objects) {
                // Mines strike ships and derelicts only. Regular missiles also strike resources,
                // unless those are marked as not bumpable.
                const bool kind = isShip(o) || o->objtype == OBJ_DerelictType ||
                                  (!mine && isResource(o) && (o->flags & SOF_NotBumpable) == 0);
                if (kind && o != m->owner && pathHits(m, m->position, heading, m->maxTravel, o)) {
                    set.insert(o);
                }
            }
            // A regular missile is tried against mines only when its path reaches nothing else, so
            // a mine in front of a ship must not appear among the expected hits.
            if (set.empty() && !mine) {
                for (const UnivObject* o : objects) {
                    if (isMine(o) && o != m->owner && pathHits(m, m->position, heading, m->maxTravel, o)) {
                        set.insert(o);
                    }
                }
            }
        }

        // Beams: the nearest of every obstacle in the universe along them.
        std::map<const UnivObject*, float> nearest;
        std::map<const UnivObject*, const UnivObject*> nearestObject;
        for (Bullet* b : beams) {
            for (const UnivObject* o : objects) {
                // There is no blob condition here, unlike in pathHits: a beam has to find
                // obstacles in every blob it crosses.
                const bool obstacle = (o->flags & SOF_TakesDamage) != 0 && o->objtype != OBJ_MissileType;
                if (!obstacle || o == b->owner) {
                    continue;
                }
                const Vector3 v = {o->worldCollCentre.x - b->position.x, o->worldCollCentre.y - b->position.y,
                                   o->worldCollCentre.z - b->position.z};
                const float along = vecDot(&v, &b->direction);
                const float h2 = o->statics->collision.radiusSquared - (vecDot(&v, &v) - along * along);
                const float entry = along - float(mathFastSqrt(double(h2)));
                int32_t face;
                float distance = collRayBoxHit(o, &b->position, &b->direction, b->travel, &face);
                // If h2 is not positive the entry computed above means nothing, so h2 is tested
                // before the entry is used.
                if (!(h2 > 0.0f) || !(entry < b->travel) || distance < 0.0f) {
                    continue;
                }
                // A box distance of exactly 0 is replaced by the point where the beam enters the
                // sphere, or by 0 if it starts inside it: an entry of 60 gives 60, an entry of -40
                // gives 0.
                distance = distance == 0.0f ? std::max(entry, 0.0f) : distance;
                const auto found = nearest.find(b);
                if (found == nearest.end() || distance < found->second) {
                    nearest[b] = distance;
                    nearestObject[b] = o;
                }
            }
        }

        univContactsClear();
        collWeaponPass();
        std::map<const UnivObject*, const UnivObject*> recorded;
        for (size_t index = 0; index < univContactCount(); ++index) {
            const UnivContact* c = univContactAt(index);
            ASSERT_TRUE(c->responder == UnivResponder::BulletHit || c->responder == UnivResponder::MissileHit);
            // A contact holds the object hit first and the weapon second. emplace refuses a key
            // that is already present, so a weapon recorded twice fails here.
            ASSERT_TRUE(recorded.emplace(c->second, c->first).second) << "a weapon hit twice";
        }
        for (Bullet* b : beams) {
            SCOPED_TRACE("beam");
            const auto found = nearest.find(b);
            if (found == nearest.end()) {
                EXPECT_EQ(0u, recorded.count(b));
                EXPECT_EQ(b->length, b->beamLength);
                ++misses;
                continue;
            }
            ASSERT_EQ(1u, recorded.count(b)) << "a beam across an obstacle hit nothing";
            // Compared exactly, without a tolerance, so the reference has to compute the distance
            // with the same float operations as the pass.
            EXPECT_EQ(found->second, b->beamLength) << "a beam did not end on the nearest obstacle";
            beamHitsElsewhere += nearestObject[b]->blob != b->blob ? 1 : 0;
            ++hits;
        }
        for (const auto& [weapon, set] : expected) {
            const auto found = recorded.find(weapon);
            // Any member of the set is accepted, but an empty set allows no contact at all.
            if (set.empty()) {
                EXPECT_TRUE(found == recorded.end()) << "a weapon whose path hits nothing hit something";
                ++misses;
                continue;
            }
            ASSERT_TRUE(found != recorded.end()) << "a weapon whose path hits something was not handed on";
            EXPECT_EQ(1u, set.count(found->second)) << "a weapon hit something its path does not reach";
            ++hits;
        }
        for (Missile* m : weapons) {
            // A missile or mine that hits is only flagged dead and not freed by the pass, so its
            // flags can still be read.
            EXPECT_EQ(recorded.count(m) != 0, (m->flags & SOF_Dead) != 0);
        }
        // Bullets that hit are gone from the bullets list; the others stay.
        size_t bulletHits = 0;
        for (Bullet* b : bullets) {
            // b may already be freed here; it is used only as a key.
            bulletHits += recorded.count(b);
        }
        // Beams stay in the list whether they hit or not, so of the 260 bullets and beams only the
        // bullets with a contact are missing.
        EXPECT_EQ(bullets.size() + beams.size() - bulletHits, size_t(universe.bullets.count));
    }
    // These totals over the three runs keep the test from passing on scenes in which hardly
    // anything is hit or missed.
    EXPECT_LT(100u, hits) << "the scenes must actually hit";
    EXPECT_LT(100u, misses) << "the scenes must also miss";
    if (sceneCase.fewestBlobs > 1) {
        EXPECT_LT(10u, beamHitsElsewhere) << "beams must end in blobs other than their own";
    }
}

INSTANTIATE_TEST_SUITE_P(Scenes, WeaponPassScenes, ::testing::ValuesIn(WEAPON_SCENES), weaponSceneName);

namespace {

// A ship standing for a DFG frigate or defense fighter with its own statics
// copy, and a bullet of the other player leaving it radially from the blob
// centre.
class BulletNearShip : public WeaponPass {
protected:
    // The ship points to this private copy during the test, so changing its size and ranges does
    // not affect other ships of its type.
    ShipStatics statics{};
    DFGStatics field{};
    Ship* ship = nullptr;
    ObjStatics* shared = nullptr;
    void SetUp() override
    {
        WeaponPass::SetUp();
        sceneBlobSettings();
        ship = contents.ships[8];
        shared = ship->statics;
        statics = *static_cast<const ShipStatics*>(shared);
        ship->statics = &statics;
    }
    void TearDown() override
    {
        // The original statics are put back before the universe is torn down, so that the ship no
        // longer points into the fixture.
        ship->statics = shared;
        ship->shipType = StandardFrigate;
        WeaponPass::TearDown();
    }
    // The bullet starts this far beyond the largest radius of the ship's
    // obstacle list: within the list's walk, so that the ship is reached.
    Bullet* bulletLeaving(float beyondLargest)
    {
        Bullet* bullet = addBullet(ship, contents.ships[12], ship);
        // The bullet needs a blob first, since the position chosen below depends on that blob's
        // centre and on its largest obstacle radius.
        collBlobsRebuild();
        EXPECT_EQ(ship->blob, bullet->blob);
        const Blob* blob = ship->blob;
        const bool big = statics.collision.sphereRadius >= BOB_BIG_RADIUS;
        // Big and small obstacles are kept apart, each kind with its own largest radius. With a
        // largest radius of 300 and 100 beyond it, the bullet starts 400 from the ship's collision
        // centre.
        const float distance = (big ? blob->maxBigObstacleRadius : blob->maxSmallObstacleRadius) + beyondLargest;
        // Points from the blob's centre through the ship, so the ship must not lie exactly at the
        // centre, where no direction is defined.
        Vector3 out = {ship->position.x - blob->centre.x, ship->position.y - blob->centre.y,
                       ship->position.z - blob->centre.z};
        vecUnitize(&out);
        bullet->position = {ship->worldCollCentre.x + out.x * distance, ship->worldCollCentre.y + out.y * distance,
                            ship->worldCollCentre.z + out.z * distance};
        bullet->direction = out;
        bullet->travel = 150.0f;
        // The bullet was moved after the rebuild, so its distance to the blob centre and its place
        // in the order have to be renewed before the pass.
        collBlobsSortMembers();
        return bullet;
    }
};

} // namespace

TEST_F(BulletNearShip, DFGFrigatesAndDefenseFightersAreOfferedEveryBulletInTheirFieldOrRange)
{
    struct Case {
        const char* name;
        int32_t type;
        float reach; // field radius or bullet range
        const char* call;
        // Frigates and fighters are tested even when the bullet turns out to lie beyond their
        // field or range; another ship of this size is dropped before any test.
        uint32_t tests;
    };
    const Case cases[] = {
        {"a frigate inside its field", DFGFrigate, 1000.0f, "dfgFrigateBulletDeflect", 1},
        {"a frigate outside its field", DFGFrigate, 100.0f, nullptr, 1},
        {"a fighter inside its range", DefenseFighter, 1000.0f, "defenseFighterBulletCheck", 1},
        {"a fighter outside its range", DefenseFighter, 100.0f, nullptr, 1},
        {"any other ship too far by its size", StandardFrigate, 1000.0f, nullptr, 0},
    };
    // By size alone the ship is out of the bullet's reach.
    statics.collision.collspheresize = 1.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ship->shipType = c.type;
        // The field holds its radius and the squared radius, which must agree.
        field = {c.reach, c.reach * c.reach};
        statics.typeStaticData = c.type == DFGFrigate ? &field : nullptr;
        for (float& range : statics.bulletRangeSquared) {
            range = c.type == DefenseFighter ? c.reach * c.reach : 0.0f;
        }
        // More than 100 from the ship, which puts the bullet outside a reach of 100, while a reach
        // of 1000 is meant to include it.
        Bullet* bullet = bulletLeaving(100.0f);
        callLogClear();
        univContactsClear();
        collWeaponPass();
        EXPECT_EQ(0u, univContactCount()) << "the bullet flies away";
        EXPECT_EQ(c.tests, collStats.bulletTests);
        for (const char* name : {"dfgFrigateBulletDeflect", "defenseFighterBulletCheck"}) {
            const bool expected = c.call != nullptr && std::strcmp(c.call, name) == 0;
            // callLogFind gives an index below the count only for a call that was logged.
            EXPECT_EQ(expected, callLogFind(name) < callLogCount()) << name;
        }
        // The bullet flew away and is still listed. It is taken out of both lists before its
        // memory is released, so that the next case meets a single bullet.
        listNodeDetach(&bullet->bulletNode);
        listNodeDetach(&bullet->allNode);
        memRelease(bullet);
    }
}

TEST_F(BulletNearShip, AFrigateDeflectsBeforeItIsHitAndTargetedBulletsAreForgottenWhenTheyHit)
{
    ship->shipType = DFGFrigate;
    field = {1000.0f, 1000000.0f};
    statics.typeStaticData = &field;
    for (const bool targeted : {false, true}) {
        SCOPED_TRACE(targeted);
        Bullet* bullet = bulletLeaving(-statics.collision.sphereRadius + 50.0f);
        // The bullet starts close to the ship and is turned round, so it now flies inward through
        // the ship instead of away from it.
        bullet->direction = {-bullet->direction.x, -bullet->direction.y, -bullet->direction.z};
        bullet->flags = targeted ? DEFENSE_FIGHTER_TARGETED : 0;
        callLogClear();
        univContactsClear();
        collWeaponPass();
        ASSERT_EQ(1u, univContactCount());
        EXPECT_EQ(ship, univContactAt(0)->first);
        const size_t deflect = callLogFind("dfgFrigateBulletDeflect");
        // Indices in the log follow the order of the calls. A missing deflect call would have an
        // index no smaller than the count and fail here too.
        EXPECT_LT(deflect, callLogFind("univBulletHit"));
        EXPECT_EQ(targeted, callLogFind("defenseFighterBulletForget") < callLogCount());
    }
}

TEST_F(WeaponPass, ABeamTellsItsEffectItsLength)
{
    sceneBlobSettings();
    // An effect whose first variable is its length.
    EtgEffectDef definition{};
    definition.variableSize = 4;
    // Four bytes, room for the one float that serves as the effect's length.
    uint8_t variables[4] = {};
    Effect effect{};
    effect.statics = reinterpret_cast<ObjStatics*>(&definition);
    effect.variables = variables;
    // The beam without an effect comes first and has to pass without a call. It stays in the
    // universe during the second round, but only the second beam has an effect then.
    for (Effect* shown : {static_cast<Effect*>(nullptr), &effect}) {
        Bullet* beam = addBullet(contents.ships[8], contents.ships[12], nullptr);
        beam->bulletType = BULLET_Beam;
        beam->length = 5000.0f;
        beam->travel = 5000.0f;
        beam->bulletEffect = shown;
        collBlobsRebuild();
        callLogClear();
        collWeaponPass();
        EXPECT_EQ(shown != nullptr, callLogFind("etgEffectLengthSet") < callLogCount());
        // The effect lives on this function's stack while the beam stays in the universe, so the
        // link is cut before the function ends.
        beam->bulletEffect = nullptr;
    }
    float length = 0.0f;
    std::memcpy(&length, variables, sizeof length);
    EXPECT_GT(length, 0.0f) << "the length parameter is set";
}

TEST_F(WeaponPass, TheCountersCountWeaponsAndTheirTestsAndStartAfreshEachPass)
{
    sceneBlobSettings();
    Ship* frigate = contents.ships[8];
    const auto away = [frigate](const Vector3& from) {
        Vector3 out = {from.x - frigate->worldCollCentre.x, from.y - frigate->worldCollCentre.y,
                       from.z - frigate->worldCollCentre.z};
        vecUnitize(&out);
        return out;
    };
    const auto outside = [frigate](const Vector3& direction) {
        // Three sphere radii from the frigate's centre and heading outward, so no path can come
        // back to it.
        const float distance = 3.0f * frigate->statics->collision.sphereRadius;
        return Vector3{frigate->worldCollCentre.x + direction.x * distance,
                       frigate->worldCollCentre.y + direction.y * distance,
                       frigate->worldCollCentre.z + direction.z * distance};
    };
    // Weapons around the frigate that all fly away from it: none hits, so
    // every pass sees the same weapons.
    for (const int32_t kind : {0, 0, 0, 0, 0, int32_t(BULLET_Beam), 3}) {
        Bullet* bullet = addBullet(frigate, contents.ships[12], nullptr);
        bullet->bulletType = kind;
        // The direction is taken from the random position before that position is replaced;
        // swapping the two lines would use the wrong starting point.
        bullet->direction = away(bullet->position);
        bullet->position = outside(bullet->direction);
    }
    std::vector<Missile*> missiles;
    for (int i = 0; i < 4; ++i) {
        Missile* missile = addMissile(frigate, contents.ships[12], MISSILE_Regular);
        const Vector3 heading = away(missile->position);
        // Both points are set, because addMissile had filled the collision centre with the earlier
        // random position.
        missile->position = missile->worldCollCentre = outside(heading);
        mat3FromHeading(&missile->rotation, &heading);
        missiles.push_back(missile);
    }
    // A dead missile must not be counted: three of these four remain, and the passer below makes
    // the expected four.
    missiles[0]->flags |= SOF_Dead;
    // Far out in space a missile passes beside a mine, its only neighbour.
    Missile* mine = addMissile(frigate, nullptr, MISSILE_Mine);
    mine->position = mine->worldCollCentre = {0.0f, -20000.0f, 20000.0f};
    Missile* passer = addMissile(mine, nullptr, MISSILE_Regular);
    // The passer starts 100 before the mine and flies 200 along x, so it goes right past it. It
    // stays 36 to the side of a sphere of radius 12: near enough to be tested, too far to hit.
    passer->position = {mine->position.x - 100.0f, mine->position.y + 3.0f * MINE_SIZE, mine->position.z};
    const Vector3 heading = {1.0f, 0.0f, 0.0f};
    mat3FromHeading(&passer->rotation, &heading);
    passer->maxTravel = 200.0f;
    passer->target = mine;
    collBlobsRebuild();
    ASSERT_EQ(mine->blob, passer->blob);
    const BlobList* ships = mine->blob->lists[BOB_ALL_SHIPS];
    // A missile looks for mines only if it hits no ship, so an empty ship list leaves the mine as
    // the one thing to test against.
    ASSERT_TRUE(ships == nullptr || ships->count == 0);
    // Nothing is hit, so both passes see the same weapons. Counters that were not reset would show
    // doubled numbers in the second.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        univContactsClear();
        collWeaponPass();
        ASSERT_EQ(0u, univContactCount());
        // Five ordinary bullets and one beam; the seventh, of type 3, does not move and is left
        // out.
        EXPECT_EQ(6u, collStats.bulletCandidates) << "bullets and the beam; a bullet that stays put is not one";
        EXPECT_EQ(4u, collStats.missileCandidates) << "each live missile once";
        EXPECT_EQ(1u, collStats.mineCandidates);
        EXPECT_EQ(1u, collStats.mineTests) << "the far missile's test against the mine";
        EXPECT_LT(0u, collStats.bulletTests);
        EXPECT_LT(0u, collStats.missileTests);
    }
}
