// Collision responses, weapon hits, blasts and damage on the test universe:
// the damage formulas against hand-worked values, the momentum exchange and
// its glancing deflection, continuing contacts, the hit modifiers, blast
// reach and falloff, the spins' draws and the death decision.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/calllog.h"
#include "core/list.h"
#include "core/mainoptions.h"
#include "core/mem.h"
#include "core/rng.h"
#include "core/tweakfiles.h"
#include "effects/etg.h"
#include "orders/cmd.h"
#include "orders/dock.h"
#include "script/nis.h"
#include "tests/support/test_universe.h"
#include "universe/coll.h"
#include "universe/otherstatics.h"
#include "universe/phys.h"
#include "universe/shipstatics.h"
#include "universe/univ.h"
#include "universe/univdamage.h"
#include "universe/univdraw.h"
#include "universe/univtick.h"

namespace {

// Puts two interceptors of one player 100 apart along x, at rest and far from all other objects,
// so that hand-worked values hold. The helpers hand the responders the same line of centres,
// distance and squared distance that they would otherwise get from a collision pass.
class Damage : public TestUniverseFixture {
protected:
    Ship* a = nullptr; // an interceptor of player 0
    Ship* b = nullptr; // another of player 0
    Ship* enemy = nullptr; // an interceptor of player 1
    // The record is shared: a limit or modifier written here applies to a and b alike, so a test
    // that needs different limits has to bring in another ship type.
    ShipStatics* interceptor = nullptr;
    const Vector3 away = {60000.0f, 60000.0f, 60000.0f}; // far from the rest of the universe

    void SetUp() override
    {
        TestUniverseFixture::SetUp();
        a = contents.ships[3];
        b = contents.ships[4];
        enemy = contents.ships[12];
        interceptor = static_cast<ShipStatics*>(a->statics);
        ASSERT_EQ(interceptor, b->statics) << "both use the same statics";
        universe.time = 100.0f; // no collision yet lies within the clear time
        for (Ship* ship : {a, b}) {
            ship->velocity = {0.0f, 0.0f, 0.0f};
            ship->force = {0.0f, 0.0f, 0.0f};
            ship->torque = {0.0f, 0.0f, 0.0f};
        }
        place(a, {0.0f, 0.0f, 0.0f});
        place(b, {100.0f, 0.0f, 0.0f});
        callLogClear();
    }
    void TearDown() override
    {
        // One test leaves the cinematic running and relies on this line. It has to be off before
        // the next test, as no damage is dealt while it plays.
        nisIsPlaying = 0;
        TestUniverseFixture::TearDown();
    }
    // Puts the object at an offset from the far point, collision data updated.
    void place(UnivObject* object, const Vector3& offset)
    {
        object->position = {away.x + offset.x, away.y + offset.y, away.z + offset.z};
        // The responders are given distances between collision centres, not positions, so moving
        // an object without this step would leave its old centre in use.
        collUpdateWorldBounds(object);
    }
    // The vector runs from the first object to the second. Swapping them turns it round, and with
    // it the direction of every push worked out from it.
    static Vector3 centreDifference(const UnivObject* first, const UnivObject* second)
    {
        return {second->worldCollCentre.x - first->worldCollCentre.x,
                second->worldCollCentre.y - first->worldCollCentre.y,
                second->worldCollCentre.z - first->worldCollCentre.z};
    }
    void collide(UnivObject* first, UnivObject* second)
    {
        const Vector3 d = centreDifference(first, second);
        univCollisionDamage(first, second, &d, vecLength(&d));
    }
    // The radius sum is given by the test instead of being read from the ships. With centres 100
    // apart, a sum of 120 means an overlap of 20, whatever size the ships have.
    void push(UnivObject* first, UnivObject* second, float radiusSum)
    {
        const Vector3 d = centreDifference(first, second);
        univCollisionPush(first, second, radiusSum, &d, vecLength(&d), vecDot(&d, &d));
    }
};

void expectVector(const Vector3& expected, const Vector3& actual, float tolerance, const char* what)
{
    EXPECT_NEAR(expected.x, actual.x, tolerance) << what;
    EXPECT_NEAR(expected.y, actual.y, tolerance) << what;
    EXPECT_NEAR(expected.z, actual.z, tolerance) << what;
}

} // namespace

TEST_F(Damage, CollisionDamageFollowsTheClosingSpeedTheSmallerHealthAndTheClamp)
{
    // For the first case, d . (vb - va) is -2000. Its size over 1000 x 100 is 0.02, and times the
    // smaller health of 400 that gives 8 for both ships. The graze works out at 0.4 and is raised
    // to 3; the crash works out at 360 and is cut to 50.
    struct Case {
        const char* name;
        float closing; // b's speed towards a along the line of centres
        float sideways; // b's speed across it, which does not count
        float healthA, healthB;
        float lo, hi;
        float expected;
    };
    // |d . (vb - va)| / (1000 x |d|) x smaller health, with |d| = 100.
    const Case cases[] = {
        {"inside the clamp", 20.0f, 0.0f, 500.0f, 400.0f, 1.0f, 1000.0f, 8.0f},
        {"only the speed along the centres counts", 20.0f, 300.0f, 500.0f, 400.0f, 1.0f, 1000.0f, 8.0f},
        {"moving apart counts the same", -20.0f, 0.0f, 400.0f, 500.0f, 1.0f, 1000.0f, 8.0f},
        {"a graze deals the least", 1.0f, 0.0f, 500.0f, 400.0f, 3.0f, 1000.0f, 3.0f},
        {"a crash deals the most", 900.0f, 0.0f, 500.0f, 400.0f, 1.0f, 50.0f, 50.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        interceptor->minCollDamage = c.lo;
        interceptor->maxCollDamage = c.hi;
        a->health = c.healthA;
        b->health = c.healthB;
        a->velocity = {0.0f, 0.0f, 0.0f};
        // Ship b lies on the +x side of a, so a closing speed is a negative x velocity.
        b->velocity = {-c.closing, c.sideways, 0.0f};
        collide(a, b);
        EXPECT_FLOAT_EQ(c.healthA - c.expected, a->health);
        EXPECT_FLOAT_EQ(c.healthB - c.expected, b->health);
    }
    // The clamp takes the smaller limit of the two statics.
    Ship* frigate = contents.ships[17];
    place(frigate, {100.0f, 0.0f, 0.0f});
    auto* frigateStatics = static_cast<ShipStatics*>(frigate->statics);
    // Both frigate limits are below the interceptor's, so the results can tell them apart: with
    // the interceptor's limits the crash would cost 60 and the graze 5.
    frigateStatics->minCollDamage = 2.0f;
    frigateStatics->maxCollDamage = 30.0f;
    interceptor->minCollDamage = 5.0f;
    interceptor->maxCollDamage = 60.0f;
    a->health = 500.0f;
    frigate->health = 500.0f;
    frigate->velocity = {-900.0f, 0.0f, 0.0f};
    // At speed 900 and health 500 the damage comes to about 450 and is cut to 30, which leaves
    // 470.
    collide(a, frigate);
    EXPECT_FLOAT_EQ(470.0f, a->health);
    frigate->velocity = {-0.1f, 0.0f, 0.0f};
    // The tiny speed gives far less than 1 and is raised to 2, so 470 becomes 468.
    collide(a, frigate);
    EXPECT_FLOAT_EQ(468.0f, a->health);
}

TEST_F(Damage, CollisionDamageByShipKind)
{
    // Equal limits pin the basic damage at 30 whatever the speed and health are, so only the
    // factor for the kind of ship can change a result.
    interceptor->minCollDamage = 30.0f;
    interceptor->maxCollDamage = 30.0f;
    const float savedHyperingIn = twHyperingInDamage;
    const float savedHyperedInto = twHyperedIntoDamage;
    // Two different factors show which ship gets which: the arriving ship takes 30 x 2 = 60 and
    // the one it arrives in takes 30 x 0.5 = 15.
    twHyperingInDamage = 2.0f;
    twHyperedIntoDamage = 0.5f;
    GroupOrder jump{};
    jump.type = ORDER_HYPERSPACE;
    struct Case {
        const char* name;
        int32_t typeA, typeB;
        int32_t jumpStateA; // -1: no order
        float takenA, takenB;
    };
    // Only hyperspace state 3 brings the jump factors in; state 2 leaves the plain 30 for both.
    // The third of 30 for the P2 mothership is 10, while the interceptor that hits it still takes
    // the full 30.
    const Case cases[] = {
        {"two fighters", LightInterceptor, LightInterceptor, -1, 30.0f, 30.0f},
        {"the second race's mothership takes a third", LightInterceptor, P2Mothership, -1, 30.0f, 10.0f},
        {"a floating city spares both", LightInterceptor, FloatingCity, -1, 0.0f, 0.0f},
        {"a floating city first spares both", FloatingCity, LightInterceptor, -1, 0.0f, 0.0f},
        {"arriving from hyperspace", LightInterceptor, LightInterceptor, 3, 60.0f, 15.0f},
        {"still in transit", LightInterceptor, LightInterceptor, 2, 30.0f, 30.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        a->shipType = c.typeA;
        b->shipType = c.typeB;
        jump.hyperspaceState = c.jumpStateA;
        a->order = c.jumpStateA >= 0 ? &jump : nullptr;
        a->health = 100.0f;
        b->health = 100.0f;
        collide(a, b);
        EXPECT_FLOAT_EQ(100.0f - c.takenA, a->health);
        EXPECT_FLOAT_EQ(100.0f - c.takenB, b->health);
    }
    // The order is a local of this test, so the ship must let go of it before the test ends and
    // the universe is taken down.
    a->order = nullptr;
    a->shipType = LightInterceptor;
    b->shipType = LightInterceptor;
    twHyperingInDamage = savedHyperingIn;
    twHyperedIntoDamage = savedHyperedInto;
}

// A killer is marked by bit 0x10 or bit 0x400 of special, and the two deal different damage, 5000
// and 10000. The killer itself loses only the smaller of the two healths. When both ships are
// killers, neither rule applies and the usual clamped damage is dealt.
TEST_F(Damage, AKillerObjectTakesTheSmallerHealthAndDealsItsKillerDamage)
{
    struct Case {
        const char* name;
        uint16_t specialA, specialB;
        float takenA, takenB;
    };
    const Case cases[] = {
        {"a killer", 0x10, 0, 300.0f, 5000.0f},
        {"a head-shot killer second", 0, 0x400, 10000.0f, 300.0f},
        {"two killers collide as usual", 0x10, 0x10, 30.0f, 30.0f},
    };
    interceptor->minCollDamage = 30.0f;
    interceptor->maxCollDamage = 30.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        a->special = c.specialA;
        b->special = c.specialB;
        a->health = 20000.0f;
        b->health = 300.0f;
        // The killer gets the larger health, so when b is the killer the two values change places.
        // The smaller health is then 300 in each case with one killer, well away from the usual
        // 30.
        if (c.specialA == 0) {
            a->health = 300.0f;
            b->health = 20000.0f;
        }
        const float beforeA = a->health;
        const float beforeB = b->health;
        collide(a, b);
        EXPECT_FLOAT_EQ(beforeA - c.takenA, a->health);
        EXPECT_FLOAT_EQ(beforeB - c.takenB, b->health);
    }
}

TEST_F(Damage, ANewCollisionExchangesMomentumAndTheFasterObjectAlwaysGainsIt)
{
    // Both travel along x; the slower at more than a quarter of the faster's
    // squared speed, the same way: not glancing.
    const float m = interceptor->mass;
    struct Case {
        const char* name;
        float speedA, speedB;
        float gainA; // x force of a; b's is the opposite
    };
    // With 16 ticks a second, the first case gives a force of m x (6 - 10) x 16 = -64 m on a and
    // +64 m on b. The slower ship's squared speed of 36 is above a quarter of 100, so the force
    // stays on the x axis.
    const Case cases[] = {
        {"the first is faster: it slows, the second speeds up", 10.0f, 6.0f, m * (6.0f - 10.0f) / UNIV_TICK_SECONDS},
        {"the second is faster: it slows, the first speeds up", 6.0f, 10.0f, m * (10.0f - 6.0f) / UNIV_TICK_SECONDS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        a->force = {0.0f, 0.0f, 0.0f};
        b->force = {0.0f, 0.0f, 0.0f};
        // Clearing both times makes the touch a new collision again. With the times of the case
        // before, it would be a continuing contact and only push the ships apart.
        a->lastCollisionTime = 0.0f;
        b->lastCollisionTime = 0.0f;
        a->velocity = {c.speedA, 0.0f, 0.0f};
        b->velocity = {c.speedB, 0.0f, 0.0f};
        push(a, b, 120.0f);
        expectVector({c.gainA, 0.0f, 0.0f}, a->force, 1e-3f, "first");
        expectVector({-c.gainA, 0.0f, 0.0f}, b->force, 1e-3f, "second");
        EXPECT_EQ(universe.time, a->lastCollisionTime);
        EXPECT_EQ(universe.time, b->lastCollisionTime);
    }
}

// When the slower object is much slower or the velocities point apart, the exchanged momentum is
// turned by a right angle, so that the ships slide past each other. Bit 0x2 of flags2 switches
// this off for a ship, which then takes the force straight back along its path.
TEST_F(Damage, AGlancingCollisionIsDeflectedSideways)
{
    const float m = interceptor->mass;
    const float size = m * 10.0f / UNIV_TICK_SECONDS; // the momentum of a at 10
    struct Case {
        const char* name;
        Vector3 velocityA, velocityB;
        Vector3 offsetB; // b's place relative to a
        uint32_t flags2A;
        Vector3 gainA; // the force a gets; b gets the opposite
    };
    // In the first case the impulse on a is (-10 m / dt, 0, 0), and its cross product with z is
    // (0, 10 m / dt, 0). With speeds of 10 and -9 the exchange is 19 m / dt, which is the 9 m / dt
    // plus size written below.
    const Case cases[] = {
        // I = -m va; D = I x z = (0, m 10 / dt, 0); the side of b decides the sign.
        {"the slower at rest, straight ahead", {10.0f, 0.0f, 0.0f}, {}, {100.0f, 0.0f, 0.0f}, 0, {0.0f, size, 0.0f}},
        {"the slower at rest, to the left", {10.0f, 0.0f, 0.0f}, {}, {100.0f, 10.0f, 0.0f}, 0, {0.0f, size, 0.0f}},
        {"the slower at rest, to the right", {10.0f, 0.0f, 0.0f}, {}, {100.0f, -10.0f, 0.0f}, 0, {0.0f, -size, 0.0f}},
        {"velocities pointing apart", {10.0f, 0.0f, 0.0f}, {-9.0f, 0.0f, 0.0f}, {100.0f, 0.0f, 0.0f}, 0,
         {0.0f, m * 9.0f / UNIV_TICK_SECONDS + size, 0.0f}},
        {"a ship that never glances", {10.0f, 0.0f, 0.0f}, {}, {100.0f, 0.0f, 0.0f}, 0x2, {-size, 0.0f, 0.0f}},
        // The second counts as the faster and gains D = (0.1, 0, 0) x z.
        {"both at rest: a nudge", {}, {}, {100.0f, 0.0f, 0.0f}, 0, {0.0f, 0.1f, 0.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the y offset differs between the first three cases. A target straight ahead is
        // treated like one on the left; one on the right turns the sign.
        place(b, c.offsetB);
        a->flags2 = c.flags2A;
        a->force = {0.0f, 0.0f, 0.0f};
        b->force = {0.0f, 0.0f, 0.0f};
        a->lastCollisionTime = 0.0f;
        b->lastCollisionTime = 0.0f;
        a->velocity = c.velocityA;
        b->velocity = c.velocityB;
        push(a, b, 120.0f);
        // The forces range from 0.1 to hundreds of times the mass, so the tolerance grows with the
        // expected length and keeps a small floor for the nudge.
        const float tolerance = 1e-3f * (1.0f + vecLength(&c.gainA));
        expectVector(c.gainA, a->force, tolerance, "first");
        expectVector({-c.gainA.x, -c.gainA.y, -c.gainA.z}, b->force, tolerance, "second");
    }
    a->flags2 = 0;
}

// The time of the last collision decides between two responses. Up to and including the clear time
// after it, a touch only pushes the ships apart along the line of centres and leaves that time as
// it was. Later than that, the touch exchanges momentum again and sets a new time.
TEST_F(Damage, TouchingWithinTheClearTimeOnlyPushesApartThenANewCollisionCounts)
{
    a->velocity = {10.0f, 0.0f, 0.0f};
    push(a, b, 120.0f); // a new collision at time 100
    const float newAt = universe.time;
    // Overlap 20 of distance 100: k = 20 x 500 / 100 = 100; push = d x k.
    for (float later : {1.0f, 3.0f, COLLISION_CLEAR_TIME}) {
        SCOPED_TRACE(later);
        // The loop moves the clock and not the ships, so the overlap and the expected push stay
        // the same for all three times.
        universe.time = newAt + later;
        a->force = {0.0f, 0.0f, 0.0f};
        b->force = {0.0f, 0.0f, 0.0f};
        push(a, b, 120.0f);
        // Ship a lies on the low side of x and is pushed back; b gets the opposite force, 100 x
        // 100 = 10000.
        expectVector({-10000.0f, 0.0f, 0.0f}, a->force, 1e-2f, "first");
        expectVector({10000.0f, 0.0f, 0.0f}, b->force, 1e-2f, "second");
        EXPECT_EQ(newAt, a->lastCollisionTime) << "a continuing contact is no new collision";
    }
    // Half a second beyond the limit is enough, as the limit itself still belongs to the old
    // contact.
    universe.time = newAt + COLLISION_CLEAR_TIME + 0.5f;
    a->force = {0.0f, 0.0f, 0.0f};
    push(a, b, 120.0f);
    EXPECT_EQ(universe.time, a->lastCollisionTime);
    EXPECT_NE(-10000.0f, a->force.x) << "after the clear time the touch is a new collision";
}

TEST_F(Damage, ImmobileAndKillerObjectsAreNeverPushed)
{
    Ship* mothership = contents.motherships[0];
    place(mothership, {100.0f, 0.0f, 0.0f});
    // Being immobile is a property of the shared statics and not of the one ship, so it holds for
    // every ship that uses this record.
    mothership->statics->immobile = 1;
    mothership->force = {0.0f, 0.0f, 0.0f};
    a->velocity = {10.0f, 0.0f, 0.0f};
    push(a, mothership, 120.0f);
    // The force on the other ship stays: only the immobile side of the pair is left out, and the
    // same holds for the killer below.
    EXPECT_EQ(0.0f, vecLength(&mothership->force));
    EXPECT_NE(0.0f, vecLength(&a->force));
    a->special = 0x10;
    a->force = {0.0f, 0.0f, 0.0f};
    push(a, b, 120.0f);
    EXPECT_EQ(0.0f, vecLength(&a->force));
    EXPECT_NE(0.0f, vecLength(&b->force));
}

namespace {

// A bullet of player 0's interceptor flying along +x into b.
struct Shot {
    Bullet bullet;
    explicit Shot(Ship* firer)
    {
        // Zeroing sets each pointer that is not filled in below to null, such as the effects, so
        // that a plain shot has none. The cast to void tells the compiler that overwriting the
        // whole object is intended.
        std::memset(static_cast<void*>(&bullet), 0, sizeof bullet);
        bullet.objtype = OBJ_BulletType;
        bullet.bulletType = BULLET_Projectile;
        bullet.soundType = 3;
        bullet.owner = firer;
        // A shot without a firing ship has no player either, which is the case of a hit from an
        // unknown source.
        bullet.player = firer != nullptr ? firer->owner : nullptr;
        bullet.velocity = {2000.0f, 0.0f, 0.0f};
        bullet.direction = {1.0f, 0.0f, 0.0f};
        bullet.mass = 2.0f;
        bullet.damage = 10.0f;
    }
};

} // namespace

TEST_F(Damage, BulletDamageBySideFiringShipAndFriendship)
{
    for (int side = 0; side < 6; ++side) {
        // Six different factors show which side was used; they run from 1 for side 0 to 3.5 for
        // side 5. Side -1 stands for an unknown side and leaves the damage unscaled.
        interceptor->collSideModifiers[side] = 1.0f + 0.5f * float(side);
    }
    enum class Firer { Enemy, Own, Ally, None };
    // The factors multiply. An armour-piercing enemy on side 1 deals 10 x 1.5 x 1.5 = 22.5, and an
    // armour-piercing friend with no known side deals 10 x 0.5 x 1.5 = 7.5. Fire from the same
    // player is halved, but an ally's is not.
    struct Case {
        const char* name;
        Firer firer;
        int32_t firerType; // -1: as built
        int32_t side;
        float taken;
        uint8_t hitBits;
        bool reported;
    };
    // The interceptor's sides scale by 1, 1.5, 2, 2.5, 3, 3.5; bullets deal 10.
    const Case cases[] = {
        {"an enemy, side unknown", Firer::Enemy, -1, -1, 10.0f, 0, true},
        {"an enemy on the top", Firer::Enemy, -1, 0, 10.0f, 0, true},
        {"an enemy on the back", Firer::Enemy, -1, 5, 35.0f, 0, true},
        {"an armour-piercing enemy on a fighter", Firer::Enemy, HeavyDefender, 1, 22.5f, 0, true},
        {"friendly fire", Firer::Own, -1, -1, 5.0f, 0x1, false},
        {"an armour-piercing friend", Firer::Own, HeavyDefender, -1, 7.5f, 0x1, false},
        {"an ally", Firer::Ally, -1, 2, 20.0f, 0x4, false},
        {"no firing ship", Firer::None, -1, 2, 20.0f, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ship* firer = c.firer == Firer::None ? nullptr : c.firer == Firer::Own ? a : enemy;
        // Alliances are a mask with one bit for each player index, and the target's owner is the
        // one asked. The mask is written in each case, so an ally does not stay one for the next.
        b->owner->allies = c.firer == Firer::Ally ? uint16_t(1u << enemy->owner->index) : uint16_t(0);
        const int32_t savedType = firer != nullptr ? firer->shipType : 0;
        if (firer != nullptr && c.firerType >= 0) {
            // The firing ship's type is what makes a shot pierce armour here, so the type is
            // changed for one hit and put back after it.
            firer->shipType = c.firerType;
        }
        Shot shot(firer);
        b->health = 100.0f;
        b->hitBits = 0;
        b->recentAttacker = nullptr;
        b->attackerThisTick = nullptr;
        b->recentAttackerTicks = 0;
        callLogClear();
        univBulletHit(b, b->statics, &shot.bullet, 0.0f, c.side);
        EXPECT_FLOAT_EQ(100.0f - c.taken, b->health);
        // Only the bits for friendly fire, 0x1, and for an ally, 0x4, are compared, because other
        // events set further bits in the same field.
        EXPECT_EQ(c.hitBits, b->hitBits & 0x5);
        // Hits by the player's own side or an ally are not reported; a hit without a firing ship
        // is treated like an enemy's.
        EXPECT_EQ(c.reported ? 1u : 0u, callLogCountOf("speechShipStatusReport"));
        EXPECT_EQ(firer, b->recentAttacker);
        EXPECT_EQ(firer, b->attackerThisTick);
        // The attacker is remembered for 80 ticks, which is 5 seconds at 16 ticks a second.
        // Without a firing ship the counter stays at 0.
        EXPECT_EQ(firer != nullptr ? 80 : 0, b->recentAttackerTicks);
        if (firer != nullptr) {
            firer->shipType = savedType;
        }
    }
    b->owner->allies = 0;
}

TEST_F(Damage, AHitPushesAndRocksUnlessTheTargetHoldsStill)
{
    MissileStatics missileStatics{};
    // A missile's mass comes from its statics, whereas a bullet carries its own. The expected push
    // is 400 x 3 x 16 = 19200.
    missileStatics.mass = 3.0f;
    Missile missile{};
    missile.objtype = OBJ_MissileType;
    missile.statics = &missileStatics;
    missile.velocity = {0.0f, 400.0f, 0.0f};
    missile.damage = 0.0f;
    struct Case {
        const char* name;
        uint8_t immobile;
        uint32_t flags;
        uint32_t flags3;
        bool bulletPushes, missilePushes;
    };
    // The last case separates the two weapons: bit 0x2 of flags3 stops the push of bullets but not
    // that of missiles.
    const Case cases[] = {
        {"a free ship", 0, 0, 0, true, true},
        {"an immobile ship", 1, 0, 0, false, false},
        {"a ship that is not bumped", 0, SOF_NotBumpable, 0, false, false},
        {"a ship that bullets do not push", 0, 0, 0x2, false, true},
    };
    const uint32_t flags = b->flags;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        interceptor->immobile = c.immobile;
        // The case's flag is added to those the ship already has, so that nothing else about it
        // changes.
        b->flags = flags | c.flags;
        b->flags3 = c.flags3;
        b->force = {0.0f, 0.0f, 0.0f};
        b->torque = {0.0f, 0.0f, 0.0f};
        Shot shot(a);
        // Without damage the ship stays alive through all cases, and the force is the only thing
        // that differs.
        shot.bullet.damage = 0.0f;
        univBulletHit(b, b->statics, &shot.bullet, 0.0f, -1);
        // Bullet velocity x mass / tick: 2000 x 2 x 16.
        expectVector(c.bulletPushes ? Vector3{64000.0f, 0.0f, 0.0f} : Vector3{}, b->force, 1e-2f, "bullet");
        // The rocking is random, so only its presence is checked: a ship that is not pushed must
        // not be rocked.
        EXPECT_EQ(c.bulletPushes, vecLength(&b->torque) > 0.0f) << "rocked with the push";
        // Forces add up, so the bullet's push is cleared before the missile is measured on its
        // own.
        b->force = {0.0f, 0.0f, 0.0f};
        univMissileHit(b, b->statics, &missile, 0.0f, -1);
        expectVector(c.missilePushes ? Vector3{0.0f, 19200.0f, 0.0f} : Vector3{}, b->force, 1e-2f, "missile");
    }
    interceptor->immobile = 0;
    b->flags = flags;
    b->flags3 = 0;
}

TEST_F(Damage, AMissileDealsItsDamageWithoutArmourPiercingAndCallsOutTheHit)
{
    MissileStatics missileStatics{};
    Missile missile{};
    missile.objtype = OBJ_MissileType;
    missile.statics = &missileStatics;
    missile.damage = 40.0f;
    missile.soundType = 9;
    missile.owner = enemy;
    missile.player = enemy->owner;
    missile.target = b;
    // As a bullet's firing ship this type would add half again to the damage. From a missile the
    // hit must stay at 40 x 0.5 = 20 and leave 80, not 70.
    enemy->shipType = HeavyDefender;
    interceptor->collSideModifiers[TRANS_FORWARD] = 0.5f;
    PlayerRecord* const local = universe.curPlayer;
    // Hits are called out for the local player's ships only, so the target's owner is made the
    // local player for the cases.
    universe.curPlayer = b->owner;
    struct Case {
        const char* name;
        // Group 3 is bit 5 + 3 = 8 of this field. A ship in no group is called out just the same;
        // a missile without a target is not.
        uint16_t hotkeyBits;
        UnivObject* target;
        size_t chatter;
    };
    const Case cases[] = {
        {"one of ours in group 3", uint16_t(1u << (5 + 3)), b, 1},
        {"one of ours in no group", 0, b, 1},
        {"a missile without a target", 0, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        missile.target = c.target;
        b->hotkeyBits = c.hotkeyBits;
        b->health = 100.0f;
        callLogClear();
        univMissileHit(b, b->statics, &missile, 0.0f, TRANS_FORWARD);
        EXPECT_FLOAT_EQ(80.0f, b->health) << "40 on the front, no armour piercing";
        EXPECT_EQ(c.chatter, callLogCountOf("chatterSay"));
        EXPECT_EQ(enemy, b->recentAttacker);
    }
    enemy->shipType = LightInterceptor;
    // The same hit is repeated with the other side as the local player, and now it must be silent.
    universe.curPlayer = enemy->owner;
    callLogClear();
    missile.target = b;
    univMissileHit(b, b->statics, &missile, 0.0f, -1);
    EXPECT_EQ(0u, callLogCountOf("chatterSay")) << "only the local player's ships call out";
    universe.curPlayer = local;
}

TEST_F(Damage, AHitShowsItsEffectOnlyWhereItCanBeSeen)
{
    EtgEffectDef definition{0};
    // The list keeps its effect pointers behind its own fields, so the block has room for the list
    // and one pointer. The alignment lets the raw bytes be used as that type.
    alignas(EtgEventList) unsigned char block[sizeof(EtgEventList) + sizeof(EtgEffectDef*)] = {};
    auto* list = reinterpret_cast<EtgEventList*>(block);
    list->count = 1;
    list->effects[0] = &definition;
    // A target counts as drawn when its node is in the draw list. The check avoids linking a node
    // that is already in one.
    if (b->drawNode.list == nullptr) {
        listAppend(&universe.drawList, &b->drawNode, b);
    }
    struct Case {
        const char* name;
        int32_t bulletType;
        float along;
        uint8_t lod;
        bool drawn;
        int32_t enabled;
        size_t shown;
    };
    // A bullet hit at distance 0 shows nothing, but a beam hit there does. The list has one entry,
    // for detail level 0, so a target at level 1 has no effect to show.
    const Case cases[] = {
        {"a bullet hit along its path", BULLET_Projectile, 30.0f, 0, true, 1, 1},
        {"a bullet hit at its start", BULLET_Projectile, 0.0f, 0, true, 1, 0},
        {"a beam hit at its start", BULLET_Beam, 0.0f, 0, true, 1, 1},
        {"a target beyond the list's detail", BULLET_Projectile, 30.0f, 1, true, 1, 0},
        {"a target not drawn", BULLET_Projectile, 30.0f, 0, false, 1, 0},
        {"hit effects off", BULLET_Projectile, 30.0f, 0, true, 0, 0},
    };
    const int32_t savedEnabled = etgHitEffectsEnabled;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Shot shot(a);
        shot.bullet.bulletType = c.bulletType;
        shot.bullet.hitEffect = list;
        b->lod = c.lod;
        if (!c.drawn) {
            listNodeDetach(&b->drawNode);
        }
        etgHitEffectsEnabled = c.enabled;
        callLogClear();
        univBulletHit(b, b->statics, &shot.bullet, c.along, -1);
        EXPECT_EQ(c.shown, callLogCountOf("etgStartEffect"));
        // The target is linked again at once, because the next case expects it to be drawn.
        if (!c.drawn) {
            listAppend(&universe.drawList, &b->drawNode, b);
        }
    }
    etgHitEffectsEnabled = savedEnabled;
    b->lod = 0;
}

TEST_F(Damage, ABulletLosesItsEffectOnAHitButABeamKeepsIt)
{
    for (int32_t type : {BULLET_Projectile, BULLET_Beam}) {
        SCOPED_TRACE(type);
        auto* effect = static_cast<Effect*>(memAlloc(sizeof(Effect), 0));
        std::memset(static_cast<void*>(effect), 0, sizeof(Effect));
        effect->objtype = OBJ_EffectType;
        // The effect is put into both lists by hand, as a live one would be, so that the object
        // count shows whether the hit took it out.
        listAppend(&universe.allObjects, &effect->allNode, effect);
        listAppend(&universe.effects, &effect->effectNode, effect);
        Shot shot(a);
        shot.bullet.bulletType = type;
        shot.bullet.bulletEffect = effect;
        // Counted after the effect is linked, so the effect is one of these objects.
        const size_t objects = universe.allObjects.count;
        callLogClear();
        univBulletHit(b, b->statics, &shot.bullet, 0.0f, -1);
        if (type == BULLET_Beam) {
            EXPECT_EQ(effect, shot.bullet.bulletEffect);
            EXPECT_EQ(objects, universe.allObjects.count);
            // The beam kept its effect, so the test has to drop it: first its parts, then the
            // object itself, which takes it out of the lists before the next use of the universe.
            etgEffectFreeParts(effect);
            univUnlinkEffectObject(effect);
        } else {
            EXPECT_EQ(nullptr, shot.bullet.bulletEffect);
            EXPECT_EQ(1u, callLogCountOf("etgEffectFreeParts"));
            EXPECT_EQ(objects - 1, universe.allObjects.count);
        }
    }
}

// The return value is 1 only for the hit that kills. Health goes from 30 to 10 to -5, and the
// third hit still lowers it to -20 but returns 0. Cause, killer and the place in the dying list
// are settled by the first kill and must not be changed or doubled by later hits.
TEST_F(Damage, AKillDecidesTheDeathOnceWithItsCauseAndKiller)
{
    b->health = 30.0f;
    callLogClear();
    EXPECT_EQ(0, univInflictDamage(b, 20.0f, 3, DEATH_WeaponHit, 0));
    EXPECT_FLOAT_EQ(10.0f, b->health);
    EXPECT_EQ(0u, b->flags & SOF_Dead);
    EXPECT_EQ(1, univInflictDamage(b, 15.0f, 3, DEATH_WeaponHit, 0));
    EXPECT_EQ(DEATH_WeaponHit, b->deathCause);
    EXPECT_EQ(0, b->killerPlayer);
    EXPECT_NE(0u, b->flags & SOF_Dead);
    EXPECT_EQ(1u, callLogCountOf("bountyShipKilled"));
    EXPECT_EQ(1u, universe.dyingShips.count);
    EXPECT_EQ(0, univInflictDamage(b, 15.0f, 3, DEATH_Blast, 1)) << "a second hit finds it dying";
    EXPECT_EQ(DEATH_WeaponHit, b->deathCause) << "the first kill stands";
    EXPECT_EQ(1u, universe.dyingShips.count);
    EXPECT_FLOAT_EQ(-20.0f, b->health);
}

// Damage by weapon, blast or kamikaze is added to the attacker's statistics; collisions and
// unknown causes are not. Player 99 is no player, so nothing may be counted under that number even
// for a weapon hit.
TEST_F(Damage, DamageByCauseCountsForTheAttackerAndMarksAQuarterLeft)
{
    struct Case {
        const char* name;
        float before, damage;
        int32_t cause, player;
        size_t counted;
        bool quarterMark;
    };
    // The interceptor's maxhealth is 100: the mark is set crossing 25.
    const Case cases[] = {
        {"a weapon hit", 90.0f, 10.0f, DEATH_WeaponHit, 0, 1, false},
        {"a blast", 90.0f, 10.0f, DEATH_Blast, 0, 1, false},
        {"a kamikaze hit", 90.0f, 10.0f, DEATH_Kamikaze, 0, 1, false},
        {"a collision", 90.0f, 10.0f, DEATH_Collision, 99, 0, false},
        {"no known attacker", 90.0f, 10.0f, DEATH_Unknown, 99, 0, false},
        {"a weapon of no player", 90.0f, 10.0f, DEATH_WeaponHit, 99, 0, false},
        {"falling below a quarter", 30.0f, 10.0f, DEATH_Collision, 99, 0, true},
        {"from a quarter exactly", 25.0f, 1.0f, DEATH_Collision, 99, 0, true},
        {"already below", 24.0f, 1.0f, DEATH_Collision, 99, 0, false},
    };
    // The cases are worked out for a full health of 100, so other sample data must stop the test
    // here instead of giving misleading results.
    ASSERT_EQ(100.0f, interceptor->maxhealth);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        b->health = c.before;
        b->hitBits = 0;
        // The statistics add up over the cases, so each case compares the change and not the sum.
        const float before = universe.stats[0].damageAgainst[b->owner->index];
        univInflictDamage(b, c.damage, 0, c.cause, c.player);
        EXPECT_EQ(c.counted ? c.damage : 0.0f, universe.stats[0].damageAgainst[b->owner->index] - before);
        EXPECT_EQ(c.quarterMark, (b->hitBits & 0x8) != 0);
    }
}

// The flash needs a time stamp from the last real damage. A hit of 0 and a hit during a cinematic
// both leave the old stamp in place.
TEST_F(Damage, AShipTakingDamageKeepsTheTimeForItsFlash)
{
    universe.time = 12.5f;
    b->health = 90.0f;
    b->damageFlashTime = 0.0f;
    univInflictDamage(b, 0.0f, 0, DEATH_Collision, 99);
    EXPECT_EQ(0.0f, b->damageFlashTime) << "no damage, no flash";
    univInflictDamage(b, 10.0f, 0, DEATH_Collision, 99);
    EXPECT_EQ(12.5f, b->damageFlashTime);
    nisIsPlaying = 1;
    universe.time = 13.0f;
    univInflictDamage(b, 10.0f, 0, DEATH_Collision, 99);
    EXPECT_EQ(12.5f, b->damageFlashTime) << "nor during a cinematic";
    nisIsPlaying = 0;
}

TEST_F(Damage, NoObjectLosesHealthDuringACinematic)
{
    // Both hits of 50 would kill targets with 10 health, so unchanged health and a return value of
    // 0 show that the whole call is skipped. TearDown switches the cinematic off again.
    nisIsPlaying = 1;
    b->health = 10.0f;
    contents.asteroids[0]->health = 10.0f;
    EXPECT_EQ(0, univInflictDamage(b, 50.0f, 3, DEATH_WeaponHit, 0));
    EXPECT_EQ(0, univInflictDamage(contents.asteroids[0], 50.0f, 3, DEATH_WeaponHit, 0));
    EXPECT_EQ(10.0f, b->health);
    EXPECT_EQ(10.0f, contents.asteroids[0]->health);
    EXPECT_EQ(0u, b->flags & SOF_Dead);
}

TEST_F(Damage, ResourcesAndDerelictsByKind)
{
    ResourceObject* dust = contents.dustCloud;
    struct Case {
        const char* name;
        // Kinds 1, 5, 11 and 15 harvest the cloud. Others, such as 3 and 9, do nothing to it.
        int32_t weaponKind;
        size_t harvested;
    };
    // A dust cloud is harvested only by ion cannons and never dies of damage.
    const Case dustCases[] = {
        {"a plain gun", 3, 0}, {"a large ion cannon", 1, 1}, {"a medium ion cannon", 5, 1},
        {"ion kind 11", 11, 1}, {"ion kind 15", 15, 1},      {"a missile", 9, 0},
    };
    for (const Case& c : dustCases) {
        SCOPED_TRACE(c.name);
        dust->health = 10.0f;
        callLogClear();
        // The damage is far above the cloud's health of 10, and still the call returns 0 and the
        // cloud is not marked dead.
        EXPECT_EQ(0, univInflictDamage(dust, 1e6f, c.weaponKind, DEATH_WeaponHit, 0));
        EXPECT_EQ(c.harvested, callLogCountOf("harvestNebulaDamage"));
        EXPECT_EQ(0u, dust->flags & SOF_Dead);
    }
    ResourceObject* asteroid = contents.asteroids[0];
    asteroid->health = 100.0f;
    callLogClear();
    EXPECT_EQ(0, univInflictDamage(asteroid, 10.0f, 3, DEATH_WeaponHit, 0));
    EXPECT_EQ(1u, callLogCountOf("harvestAsteroidDamage"));
    // The asteroid has at most 90 left after the first hit, so 100 uses it up. The hit after that
    // returns 0 and does not queue it again.
    EXPECT_EQ(1, univInflictDamage(asteroid, 100.0f, 3, DEATH_WeaponHit, 0)) << "used up";
    EXPECT_NE(0u, asteroid->flags & SOF_Dead);
    EXPECT_EQ(0, univInflictDamage(asteroid, 100.0f, 3, DEATH_WeaponHit, 0)) << "queued once";
    Derelict* wreck = contents.shipwreck;
    const int32_t wreckType = wreck->derelictType;
    // The gate comes last on purpose: the wreck keeps that type and 90 health for the kill below.
    // The cast gives both list entries one type, which the loop needs.
    for (int32_t type : {wreckType, int32_t(HyperspaceGate)}) {
        SCOPED_TRACE(type);
        wreck->derelictType = type;
        wreck->health = 100.0f;
        callLogClear();
        EXPECT_EQ(0, univInflictDamage(wreck, 10.0f, 3, DEATH_WeaponHit, 0));
        EXPECT_EQ(type == HyperspaceGate ? 1u : 0u, callLogCountOf("hyperspaceGateDamaged"));
    }
    EXPECT_EQ(1, univInflictDamage(wreck, 100.0f, 3, DEATH_WeaponHit, 0));
    EXPECT_NE(0u, wreck->flags & SOF_Dead);
    wreck->derelictType = wreckType;
}

// Linked ships share one health, the master's. A hit on the slave takes 40 from the master's 150
// and leaves the slave's 60 alone. The hit of 200 then kills the master, and with it every ship of
// the group, although only the slave was hit.
TEST_F(Damage, ASlavesDamageGoesToItsMasterAndKillingTheMasterEndsTheGroup)
{
    Ship* master = contents.ships[6];
    Ship* slave = contents.ships[7];
    ResearchLink masterLink{};
    ResearchLink slaveLink{};
    ListNode slaveNode{};
    testResearchGroupLink(master, &masterLink, slave, &slaveLink, &slaveNode);
    master->health = 150.0f;
    slave->health = 60.0f;
    EXPECT_EQ(0, univInflictDamage(slave, 40.0f, 3, DEATH_WeaponHit, 1));
    EXPECT_FLOAT_EQ(110.0f, master->health);
    EXPECT_FLOAT_EQ(60.0f, slave->health);
    EXPECT_EQ(1, univInflictDamage(slave, 200.0f, 3, DEATH_WeaponHit, 1));
    EXPECT_EQ(DEATH_WeaponHit, master->deathCause);
    EXPECT_EQ(1, master->killerPlayer);
    for (Ship* ship : {master, slave}) {
        EXPECT_NE(0u, ship->flags & SOF_Dead) << "the whole group dies";
    }
    // Both links carry the mark that the group is dying, and the next hit on the slave returns 0
    // instead of killing the group again.
    EXPECT_NE(0u, masterLink.linkFlags & RESEARCH_LINK_GROUP_DYING);
    EXPECT_NE(0u, slaveLink.linkFlags & RESEARCH_LINK_GROUP_DYING);
    EXPECT_EQ(0, univInflictDamage(slave, 10.0f, 3, DEATH_WeaponHit, 1)) << "the group dies once";
    // The links and the node are locals of this test, so the ships must let go of them before it
    // ends. The node leaves its list first, while the master's link still exists.
    listNodeDetach(&slaveNode);
    for (Ship* ship : {master, slave}) {
        ship->researchLink = nullptr;
        ship->flags &= ~uint32_t(SOF_Grouped);
    }
}

namespace {

Vector3 forceOf(const UnivObject* object)
{
    return object->force;
}

} // namespace

TEST_F(Damage, AShipBlastFallsOffWithDistanceAndSparesItsSourceAndWhatLiesBeyond)
{
    Ship* source = contents.ships[8]; // player 0's frigate
    auto* statics = static_cast<ShipStatics*>(source->statics);
    // The shock wave reaches this many times the radius of the collision sphere. With a blast
    // damage of 0 the ship's full health is used as the basis for the damage.
    statics->blastRadiusShockWave = 2.0f;
    statics->blastRadiusDamage = 0.0f;
    place(source, {0.0f, 0.0f, 0.0f});
    const float radius = statics->collision.collspheresize * 2.0f;
    const float health = source->statics->maxhealth;
    for (Ship* other : contents.ships) {
        other->health = 1e9f; // no neighbour dies and blasts back
    }
    struct Case {
        const char* name;
        int32_t scuttle;
        Vector3 offset; // of b from the blast's centre, in radii
        float f;        // falloff; 0: untouched
        float constant, percent;
    };
    // Half way out the falloff is 0.5, so the push is 50000 and the damage a quarter of the
    // source's full health. On the diagonal, 0.15 and 0.2 make a distance of 0.25 and a falloff of
    // 0.75. At 0.8 on two axes the distance is 1.13, outside the sphere. A scuttle has 1.33 times
    // the reach and 1.5 times the push and damage, so 1.2 is still inside.
    const Case cases[] = {
        {"half way out", 0, {0.5f, 0.0f, 0.0f}, 0.5f, 100000.0f, 0.5f},
        {"a quarter out, on a diagonal", 0, {0.0f, 0.15f, 0.2f}, 0.75f, 100000.0f, 0.5f},
        {"beyond on one axis", 0, {1.01f, 0.0f, 0.0f}, 0.0f, 0.0f, 0.0f},
        {"inside the box, outside the sphere", 0, {0.8f, 0.8f, 0.0f}, 0.0f, 0.0f, 0.0f},
        {"a scuttle reaches further and harder", 1, {1.2f, 0.0f, 0.0f}, 1.0f - 1.2f / 1.33f, 150000.0f, 0.75f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The distance counts between collision centres, so the ship's position is set back by the
        // gap between its centre and its position.
        b->position = {source->worldCollCentre.x + c.offset.x * radius - (b->worldCollCentre.x - b->position.x),
                       source->worldCollCentre.y + c.offset.y * radius - (b->worldCollCentre.y - b->position.y),
                       source->worldCollCentre.z + c.offset.z * radius - (b->worldCollCentre.z - b->position.z)};
        collUpdateWorldBounds(b);
        b->force = {0.0f, 0.0f, 0.0f};
        b->torque = {0.0f, 0.0f, 0.0f};
        b->health = 1e6f;
        source->force = {0.0f, 0.0f, 0.0f};
        source->health = 500.0f;
        univShipBlast(source, c.scuttle);
        const Vector3 unit = {c.offset.x / vecLength(&c.offset), c.offset.y / vecLength(&c.offset),
                              c.offset.z / vecLength(&c.offset)};
        const float length = c.constant * c.f;
        expectVector({unit.x * length, unit.y * length, unit.z * length}, forceOf(b), 1e-3f * (1.0f + length),
                     "pushed away");
        // The tolerance is large next to the damage, because a float near one million cannot hold
        // small steps exactly.
        EXPECT_NEAR(1e6f - health * c.percent * c.f, b->health, 1e-3f * health);
        EXPECT_EQ(c.f > 0.0f, vecLength(&b->torque) > 0.0f) << "rocked";
        EXPECT_EQ(0.0f, vecLength(&source->force)) << "never the source";
        EXPECT_EQ(500.0f, source->health);
    }
    // Its own statics' blast damage, when set, replaces its health; the
    // damage counts as a blast by the ship's owner.
    statics->blastRadiusDamage = 400.0f;
    place(b, {radius * 0.5f, 0.0f, 0.0f});
    b->health = 10.0f;
    univShipBlast(source, 0);
    EXPECT_EQ(DEATH_Blast, b->deathCause);
    EXPECT_EQ(int32_t(source->owner->index), b->killerPlayer);
    // At about half the radius the damage is near 400 x 0.5 x 0.5 = 100. The bound uses 0.4
    // because the ship is placed by its position here and not by its centre.
    EXPECT_LT(b->health, 10.0f - 400.0f * 0.5f * 0.4f);
}

// Only the push falls off with the distance. The damage of 30 is dealt whole to whatever lies
// within the radius, and the last argument names the player who is credited with a kill.
TEST_F(Damage, ABurstBlastPushesByItsModifierAndDealsItsWholeDamage)
{
    const float savedModifier = TW_BURST_ATTACK_FORCE_MODIFIER;
    TW_BURST_ATTACK_FORCE_MODIFIER = 0.25f;
    // The point is set 100 to the left of the ship's collision centre, so the push runs along +x
    // alone.
    const Vector3 point = {b->worldCollCentre.x - 100.0f, b->worldCollCentre.y, b->worldCollCentre.z};
    b->health = 500.0f;
    b->force = {0.0f, 0.0f, 0.0f};
    a->force = {0.0f, 0.0f, 0.0f};
    place(a, {-5000.0f, 0.0f, 0.0f});
    univBurstBlast(&point, 400.0f, 30.0f, 1);
    // f = 1 - 100 / 400; push 100000 x f x 0.25 along +x.
    expectVector({18750.0f, 0.0f, 0.0f}, b->force, 1e-2f, "pushed");
    EXPECT_FLOAT_EQ(470.0f, b->health) << "no falloff";
    EXPECT_EQ(0.0f, vecLength(&a->force)) << "out of reach";
    b->health = 20.0f;
    univBurstBlast(&point, 400.0f, 30.0f, 0);
    EXPECT_EQ(DEATH_Blast, b->deathCause);
    EXPECT_EQ(0, b->killerPlayer);
    TW_BURST_ATTACK_FORCE_MODIFIER = savedModifier;
}

TEST_F(Damage, SpinsDrawThreeNumbersOfTheUniverseStreamYawFirst)
{
    // Maps a 32-bit draw onto the range from lo up to hi: 0 gives lo, and the middle draw
    // 2147483648 gives 0 for a range of -100 to 100. Each call takes three numbers from stream 10.
    const auto expected = [](float lo, float hi) {
        std::vector<float> values;
        for (int axis = 0; axis < 3; ++axis) {
            values.push_back(lo + float(rngNext(10)) * (hi - lo) / 4294967296.0f);
        }
        return values;
    };
    rngStreamReset(10);
    const std::vector<float> careen = expected(-100.0f, 100.0f);
    const std::vector<float> crazy = expected(-10.0f, 10.0f);
    const std::vector<float> rock = expected(-100.0f, 100.0f);
    // Both passes start from the same stream state, so the spins below must be asked for in the
    // order in which the expected values were drawn. One extra draw in any of them shifts all that
    // follow.
    rngStreamReset(10);
    b->rotationSpeed = {1.0f, 2.0f, 3.0f};
    univAddCareenSpin(b);
    expectVector({1.0f + careen[0], 2.0f + careen[1], 3.0f + careen[2]}, b->rotationSpeed, 1e-4f, "careen");
    b->rotationSpeed = {0.0f, 0.0f, 0.0f};
    univAddRandomSpin(b);
    // This spin is scaled by the tick length, so a draw of 10 adds 0.625 to a component. The
    // careen spin above is added unscaled, and the rock below goes to the torque, times its
    // factor.
    expectVector({crazy[0] * UNIV_TICK_SECONDS, crazy[1] * UNIV_TICK_SECONDS, crazy[2] * UNIV_TICK_SECONDS},
                 b->rotationSpeed, 1e-5f, "crazy");
    b->torque = {0.0f, 0.0f, 0.0f};
    univAddHitRock(b, 2.0f);
    expectVector({rock[0] * 2.0f, rock[1] * 2.0f, rock[2] * 2.0f}, b->torque, 1e-3f, "rock");
    // A crazy spin keeps every component within maxrot.
    const float limit = b->statics->maxrot;
    // Each component starts right at its limit, so about half of the draws would push it over if
    // it were not held back.
    b->rotationSpeed = {limit, -limit, limit};
    for (int spin = 0; spin < 40; ++spin) {
        univAddRandomSpin(b);
    }
    for (float component : {b->rotationSpeed.x, b->rotationSpeed.y, b->rotationSpeed.z}) {
        EXPECT_LE(component, limit);
        EXPECT_GE(component, -limit);
    }
}

TEST_F(Damage, TheRecordKeepsOnlyWhatThePassesHandOver)
{
    univContactsClear();
    interceptor->minCollDamage = 1.0f;
    interceptor->maxCollDamage = 1.0f;
    collide(a, b);
    Shot shot(a);
    univBulletHit(b, b->statics, &shot.bullet, 5.0f, 2);
    univInflictDamage(b, 1.0f, 0, DEATH_Collision, 99);
    // Both the collision and the bullet hit deal damage inside, which would make more than three
    // entries if those inner calls were recorded. The check also stops the test before entries are
    // read that do not exist.
    ASSERT_EQ(3u, univContactCount()) << "the damage the responders deal themselves is not recorded";
    EXPECT_EQ(UnivResponder::Damage, univContactAt(0)->responder);
    EXPECT_EQ(UnivResponder::BulletHit, univContactAt(1)->responder);
    // The side handed to the bullet hit comes back as the contact's face.
    EXPECT_EQ(2, univContactAt(1)->face);
    EXPECT_EQ(UnivResponder::InflictDamage, univContactAt(2)->responder);
    EXPECT_EQ(nullptr, univContactAt(3));
}
