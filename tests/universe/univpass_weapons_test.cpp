// The bullet, missile and effect passes: what a bullet does at the end of its
// life, missile and mine steps with their queued deaths, and effects freed
// when they finish.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/calllog.h"
#include "core/list.h"
#include "core/mem.h"
#include "effects/etg.h"
#include "shiptypes/defensefighter.h"
#include "tests/support/test_universe.h"
#include "core/tweakfiles.h"
#include "universe/gun.h"
#include "universe/otherstatics.h"
#include "universe/shipstatics.h"
#include "universe/univ.h"
#include "universe/univdeath.h"
#include "universe/univpass.h"

namespace {

// Bullets, missiles and effects are built by hand and hooked into the global lists, because the
// passes find their work there and free what has ended. The effect definitions, statics records
// and burst table entry are members, so they outlive every object made in a test.
class WeaponPasses : public TestUniverseFixture {
protected:
    // The flag decides what happens when a bullet ends: an effect with this definition lives on,
    // while one defined without the flag is freed along with the bullet.
    EtgEffectDef keeps{ETG_DEF_DELETES_ITSELF};
    EtgEffectDef ends{0};
    EtgEffectDef burst{0};
    MissileStatics missileRecord{};
    MineStatics mineRecord{};
    // The list header is followed in memory by its effect pointers, so the block adds room for
    // one. A plain byte array has no alignment of its own to rely on, hence the alignas.
    alignas(EtgEventList) unsigned char burstListBlock[sizeof(EtgEventList) + sizeof(EtgEffectDef*)] = {};

    void SetUp() override
    {
        TestUniverseFixture::SetUp();
        // The zeroed records would give a top speed of 0. A limit of 100 is well above the speed
        // of 16 that the missiles fly at.
        missileRecord.maxvelocity = 100.0f;
        mineRecord.maxvelocity = 100.0f;
        auto* list = reinterpret_cast<EtgEventList*>(burstListBlock);
        list->count = 1;
        list->effects[0] = &burst;
        etgSpecialPurposeEffects[EGT_BURST_EXPLOSION_EFFECT] = list;
    }
    void TearDown() override
    {
        // The global table points into this fixture, which is destroyed after the test, so the
        // entry is cleared here.
        etgSpecialPurposeEffects[EGT_BURST_EXPLOSION_EFFECT] = nullptr;
        TestUniverseFixture::TearDown();
    }
    // Only addresses are compared and the object is never read, so a test may ask about one that
    // the pass has already freed.
    static bool inList(const LinkedList& list, const void* object)
    {
        for (const ListNode* node = list.head; node != nullptr; node = node->next) {
            if (node->object == object) {
                return true;
            }
        }
        return false;
    }
    Effect* addEffect(EtgEffectDef* definition, UnivObject* owner)
    {
        // Taken from the heap, since the effect pass frees finished effects. Clearing the block
        // leaves every field not set below at zero.
        auto* effect = static_cast<Effect*>(memAlloc(sizeof(Effect), 0));
        std::memset(static_cast<void*>(effect), 0, sizeof(Effect));
        effect->objtype = OBJ_EffectType;
        // The follow flags are set from the start so that a test can notice when they are taken
        // away.
        effect->flags = 1 | EFFECT_FollowPosition | EFFECT_FollowOrientation | EFFECT_FollowVelocity;
        effect->statics = reinterpret_cast<ObjStatics*>(definition);
        effect->owner = owner;
        listAppend(&universe.allObjects, &effect->allNode, effect);
        listAppend(&universe.effects, &effect->effectNode, effect);
        return effect;
    }
    Bullet* addBullet(int32_t type, float timeToLive)
    {
        auto* bullet = static_cast<Bullet*>(memAlloc(sizeof(Bullet), 0));
        std::memset(static_cast<void*>(bullet), 0, sizeof(Bullet));
        bullet->objtype = OBJ_BulletType;
        bullet->bulletType = type;
        bullet->timeToLive = timeToLive;
        // One tick moves the bullet 10 units.
        bullet->velocity = {160.0f, 0.0f, 0.0f};
        bullet->owner = contents.ships[3];
        bullet->player = &universe.players[0];
        listAppend(&universe.allObjects, &bullet->allNode, bullet);
        listAppend(&universe.bullets, &bullet->bulletNode, bullet);
        return bullet;
    }
    Missile* addMissile(int32_t type, float age, float timeToLive)
    {
        auto* missile = static_cast<Missile*>(memAlloc(sizeof(Missile), 0));
        std::memset(static_cast<void*>(missile), 0, sizeof(Missile));
        missile->objtype = OBJ_MissileType;
        // Mines and missiles have different record types, and the cast gives both branches the
        // common base pointer the conditional needs.
        missile->statics = type == MISSILE_Mine ? static_cast<ObjStatics*>(&mineRecord) : &missileRecord;
        missile->missileType = type;
        missile->age = age;
        missile->timeToLive = timeToLive;
        missile->velocity = {16.0f, 0.0f, 0.0f};
        listAppend(&universe.allObjects, &missile->allNode, missile);
        listAppend(&universe.missiles, &missile->missileNode, missile);
        return missile;
    }
};

} // namespace

TEST_F(WeaponPasses, ABulletMovesWhileItLivesAndOnlyThenEnds)
{
    Bullet* living = addBullet(BULLET_Projectile, 10.0f);
    // Its time has already run out, so only the physics flag keeps it in the list.
    Bullet* held = addBullet(BULLET_Projectile, -1.0f);
    held->flags |= SOF_DontApplyPhysics;
    univPassBullets();
    EXPECT_EQ(10.0f, living->position.x);
    EXPECT_TRUE(inList(universe.bullets, living));
    EXPECT_TRUE(inList(universe.bullets, held)) << "a bullet flagged so is left alone even past its time";
    EXPECT_EQ(0.0f, held->position.x);
}

TEST_F(WeaponPasses, TheEndOfABulletsLife)
{
    struct Case {
        const char* name;
        int32_t type;
        EtgEffectDef* effect; // null: none
        bool withGun;
        uint32_t flags;
        size_t beamSoundStops, effectsFreed, burstExplosions, burstBlasts, forgotten;
    };
    // A burst bullet pushes ships in all three of its rows, but starts an explosion only when its
    // own effect was freed. The beam sound is stopped only while the gun is still known, and the
    // defense fighters are told only about bullets carrying their flag.
    const Case cases[] = {
        {"plain bullet", BULLET_Projectile, nullptr, false, 0, 0, 0, 0, 0, 0},
        {"beam with its gun", BULLET_Beam, nullptr, true, 0, 1, 0, 0, 0, 0},
        {"beam whose gun is gone", BULLET_Beam, nullptr, false, 0, 0, 0, 0, 0, 0},
        {"effect that ends with the bullet", BULLET_Projectile, &ends, false, 0, 0, 1, 0, 0, 0},
        {"effect that outlives the bullet", BULLET_Projectile, &keeps, false, 0, 0, 0, 0, 0, 0},
        {"burst bullet whose effect is freed", 4, &ends, false, 0, 0, 1, 1, 1, 0},
        {"burst bullet whose effect lives on", 4, &keeps, false, 0, 0, 0, 0, 1, 0},
        {"burst bullet without an effect", 4, nullptr, false, 0, 0, 0, 0, 1, 0},
        {"tracked by defense fighters", BULLET_Projectile, nullptr, false, DEFENSE_FIGHTER_TARGETED, 0, 0, 0, 0, 1},
    };
    GunStatics gunStatics{};
    ShipGun gun{};
    gun.gunstatic = &gunStatics;
    // A burst blast reaches every ship: one of them shows whether it went off.
    const float savedRadius = burstRadius;
    const float savedModifier = TW_BURST_ATTACK_FORCE_MODIFIER;
    // The radius is far larger than the test world, so the bystander is reached wherever the
    // bullet ends, and the modifier of 1 leaves the force unscaled.
    burstRadius = 1e7f;
    TW_BURST_ATTACK_FORCE_MODIFIER = 1.0f;
    Ship* bystander = contents.ships[12];
    for (const Case& c : cases) {
        // Force left from an earlier burst would look like a new blast, so it is cleared for every
        // row.
        bystander->force = {0.0f, 0.0f, 0.0f};
        // A life of 0.01 is shorter than the step of 1/16, so this pass is the bullet's last.
        Bullet* bullet = addBullet(c.type, 0.01f);
        bullet->flags = c.flags;
        bullet->gun = c.withGun ? &gun : nullptr;
        Effect* effect = c.effect != nullptr ? addEffect(c.effect, bullet) : nullptr;
        bullet->bulletEffect = effect;
        // Taken with the bullet and its effect already listed, and anew for each row, as effects
        // left from earlier rows stay in the list. A burst bullet whose effect is freed loses two
        // objects and gains an explosion, ending at objects - 1.
        const size_t objects = universe.allObjects.count;
        callLogClear();
        univPassBullets();
        EXPECT_FALSE(inList(universe.bullets, bullet)) << c.name;
        EXPECT_EQ(c.beamSoundStops, callLogCountOf("soundEventShipLoopStop")) << c.name;
        EXPECT_EQ(c.effectsFreed, callLogCountOf("etgEffectFreeParts")) << c.name;
        EXPECT_EQ(c.burstExplosions, callLogCountOf("etgStartEffect")) << c.name;
        const Vector3 push = bystander->force;
        // The direction of the push depends on where the two stand, so movement on any axis
        // counts.
        EXPECT_EQ(c.burstBlasts != 0, push.x != 0.0f || push.y != 0.0f || push.z != 0.0f) << c.name;
        EXPECT_EQ(c.forgotten, callLogCountOf("defenseFighterBulletForget")) << c.name;
        // A burst explosion is an effect of its own.
        EXPECT_EQ(objects - 1 - c.effectsFreed + c.burstExplosions, universe.allObjects.count) << c.name;
        // An effect that outlives its bullet has to drop the owner pointer and stop following, or
        // the next step would read a bullet that is gone.
        if (effect != nullptr && c.effectsFreed == 0) {
            EXPECT_TRUE(inList(universe.effects, effect)) << c.name;
            EXPECT_EQ(nullptr, effect->owner) << c.name;
            EXPECT_EQ(0u, effect->flags & (EFFECT_FollowPosition | EFFECT_FollowOrientation | EFFECT_FollowVelocity))
                << c.name;
        }
    }
    burstRadius = savedRadius;
    TW_BURST_ATTACK_FORCE_MODIFIER = savedModifier;
}

TEST_F(WeaponPasses, MissilesAndMinesStepFlyAndDieWhenTheirTimeIsUp)
{
    struct Case {
        const char* name;
        int32_t type;
        float age, timeToLive;
        uint32_t flags;
        bool ages;  // the step ran and aged it
        bool moves; // physics ran
        bool queued;
    };
    // Age equal to the time to live is already the end. A missile queued this tick still moves, as
    // queueing does not remove it. One that is already dying keeps flying but neither ages nor
    // gets queued again, and the physics flag takes a missile out of the whole pass.
    const Case cases[] = {
        {"missile in flight", MISSILE_Regular, 0.0f, 5.0f, 0, true, true, false},
        {"missile out of time", MISSILE_Regular, 5.0f, 5.0f, 0, true, true, true},
        {"mine out of time", MISSILE_Mine, 9.0f, 9.0f, 0, true, true, true},
        {"already dying", MISSILE_Regular, 5.0f, 5.0f, SOF_Dead, false, true, false},
        {"left out of the pass", MISSILE_Regular, 5.0f, 5.0f, SOF_DontApplyPhysics, false, false, false},
    };
    for (const Case& c : cases) {
        Missile* missile = addMissile(c.type, c.age, c.timeToLive);
        missile->flags |= c.flags;
        callLogClear();
        univPassMissiles();
        EXPECT_EQ(c.ages ? c.age + universe.step : c.age, missile->age) << c.name;
        EXPECT_EQ(c.moves ? 1.0f : 0.0f, missile->position.x) << c.name << ": physics after the step";
        EXPECT_EQ(c.queued ? 1u : 0u, universe.dyingMissiles.count) << c.name;
        // The count above expects at most one entry, so the queue is emptied after every row,
        // while the missile its notice refers to still exists.
        univDyingListsFree();
        // Both list nodes lie inside the missile, so it leaves allObjects before the other node is
        // freed.
        listNodeUnlink(&missile->allNode);
        listNodeFree(&missile->missileNode);
    }
}

TEST_F(WeaponPasses, EffectsStepUntilTheyFinishAndAreThenFreed)
{
    Effect* running = addEffect(&ends, nullptr);
    // Deleted after it was drawn: finished on this step.
    Effect* finishing = addEffect(&ends, nullptr);
    // The count of objects falls by one in this test, and this effect accounts for it.
    finishing->state = 1 | EFFECT_STATE_DRAWN;
    Effect* unstepped = addEffect(&ends, nullptr);
    // Its state is 1 as well, but without a step it neither gains time nor finishes, so it stays
    // in the list.
    unstepped->flags |= EFFECT_NoTickStep;
    unstepped->state = 1;
    const size_t objects = universe.allObjects.count;
    univPassEffects();
    EXPECT_EQ(universe.step, running->elapsedTime);
    EXPECT_TRUE(inList(universe.effects, running));
    EXPECT_FALSE(inList(universe.effects, finishing));
    EXPECT_EQ(objects - 1, universe.allObjects.count) << "a finished effect leaves every list and is freed";
    EXPECT_TRUE(inList(universe.effects, unstepped));
    EXPECT_EQ(0.0f, unstepped->elapsedTime);
}
