// Defense fighters on the real tick: a bullet of the weapon pass worn down
// by a beam until harmless, then the beam cooling; the target limit that
// counts cooling records; bullets too young or behind the fighter; the
// damage mask 0 that wears down every frame; bullets offered within the
// whole bullet range; and the roll.
#include <gtest/gtest.h>

#include <cmath>

#include "core/mem.h"
#include "shiptypes/defensefighter.h"
#include "shiptypes_fixture.h"
#include "universe/bob.h"
#include "universe/gun.h"
#include "universe/univtick.h"

namespace {

// The fighter looks along +x with an enemy interceptor 800 units ahead. Bullets come from that
// interceptor's gun but are placed by hand, and then meet the fighter either through a whole tick
// or through a direct defenseFighterBulletCheck.
class DefenseBeams : public ShipTypesFixture {
protected:
    void SetUp() override
    {
        ShipTypesFixture::SetUp();
        // The mark has to be set before univStaticsLoadMarked runs, as that call loads what is
        // marked.
        univShipStatics(DefenseFighter, R1)->loadFlags |= STATICS_NEEDED;
        univStaticsLoadMarked(false);
        ASSERT_TRUE(univShipStatics(DefenseFighter, R1)->loadFlags & STATICS_LOADED);
        fighter = make(DefenseFighter, R1, spot, 0);
        face(fighter, {spot.x + 1000.0f, spot.y, spot.z});
        s = static_cast<DefenseFighterStatics*>(univShipStaticsOf(fighter)->typeStaticData);
        ASSERT_NE(nullptr, s);
        // Some tests change the rates in the statics, which belong to the ship type and not to
        // this fighter, so the whole struct is copied here and written back in TearDown.
        kept = *s;
        data = defenseFighterData(fighter);
        ASSERT_NE(nullptr, data);
        shooter = make(LightInterceptor, R2, {spot.x + 800.0f, spot.y, spot.z}, 1);
        face(shooter, spot);
        // A tick is spent here so that the tests, some of which count single frames, do not start
        // on the universe's very first one.
        tick();
    }
    void TearDown() override
    {
        *s = kept;
        ShipTypesFixture::TearDown();
    }
    static void tick() { univTickUpdate(UNIV_TICK_SECONDS); }
    // A bullet of the shooter's first gun, slowed so that it lives long, and
    // put the given distance ahead of the fighter, in the fighter's blob.
    Bullet* shot(float ahead)
    {
        auto* set = static_cast<ShipGunSet*>(shooter->guns);
        gunFireBullet(shooter, &set->guns[0], fighter);
        auto* bullet = static_cast<Bullet*>(universe.bullets.tail->object);
        if (ahead != 0.0f) {
            bullet->position = {spot.x + ahead, spot.y + 40.0f, spot.z};
            // The bullet leaves the blob it was fired into before it joins the fighter's, so that
            // it is a member of one blob only.
            bobRemoveObject(bullet, &universe.blobs);
            bobAddObjectTo(fighter->blob, bullet);
        }
        // Sideways, past the fighter: its ray never meets the fighter.
        bullet->direction = {0.0f, 1.0f, 0.0f};
        bullet->velocity = {0.0f, 10.0f, 0.0f};
        bullet->timeToLive = 60.0f;
        // An age of one second is well past the tick of firing, so the bullet is not refused as
        // too young; the test of young bullets sets the age back to one tick.
        bullet->age = 1.0f;
        return bullet;
    }
    // Gives null when the list has no record at the index, so callers assert the count before they
    // use the result.
    const DefenseTarget* record(int index) const
    {
        const ListNode* node = data->targets.head;
        for (int i = 0; i < index && node != nullptr; ++i) {
            node = node->next;
        }
        return node != nullptr ? static_cast<const DefenseTarget*>(node->object) : nullptr;
    }
    // Only addresses are compared and the bullet is not read, so the question can be asked after
    // the bullet has been destroyed.
    static bool alive(const Bullet* bullet)
    {
        for (const ListNode* node = universe.bullets.head; node != nullptr; node = node->next) {
            if (node->object == bullet) {
                return true;
            }
        }
        return false;
    }

    const Vector3 spot = {0.0f, 14000.0f, 0.0f};
    Ship* fighter = nullptr;
    Ship* shooter = nullptr;
    DefenseFighterStatics* s = nullptr;
    DefenseFighterStatics kept{};
    DefenseFighterData* data = nullptr;
};

TEST_F(DefenseBeams, ABulletOfTheWeaponPassIsWornDownUntilHarmlessThenTheBeamCools)
{
    // Near the fighter: the collision pass walks the members within the
    // bullet's reach of it.
    Bullet* bullet = shot(120.0f);
    // Copied now because the bullet is gone by the end of the test.
    const float damage = bullet->damage;
    int ticks = 0;
    while (data->targets.count == 0 && ticks++ < 64) {
        tick();
    }
    ASSERT_EQ(1u, data->targets.count) << "the collision pass offered the bullet";
    ASSERT_NE(nullptr, record(0)->beam);
    EXPECT_EQ(bullet, record(0)->targetBullet);
    EXPECT_NE(0u, bullet->flags & DEFENSE_FIGHTER_TARGETED);
    const Bullet* beam = record(0)->beam;
    EXPECT_EQ(BULLET_DefenseLaser, beam->bulletType);
    EXPECT_EQ(fighter, beam->owner);
    // A beam's far end is its position plus its length vector; the squared distance below 1 puts
    // that end within one unit of the bullet.
    const Vector3 reach = vecAdd(beam->position, beam->lengthVec);
    EXPECT_LT(vecDistanceSquared(reach, bullet->position), 1.0f) << "aimed at the bullet";

    // Damage steps every other frame (mask 1), 2 to 4 each.
    const int most = 2 * int(damage / s->DamageReductionLow) + 4;
    // The bound takes the smallest step on every second frame, plus four ticks of slack: a damage
    // of 40 at 2 a step gives 2 * 20 + 4 = 44 ticks.
    for (ticks = 0; alive(bullet) && ticks < most; ++ticks) {
        tick();
    }
    EXPECT_FALSE(alive(bullet)) << "harmless and gone within " << most << " ticks";
    ASSERT_EQ(1u, data->targets.count) << "the record cools down";
    EXPECT_EQ(1, record(0)->coolingDown);
    EXPECT_EQ(nullptr, record(0)->targetBullet);
    EXPECT_EQ(nullptr, record(0)->beam);
    for (ticks = 0; data->targets.count != 0 && ticks < 16 * 3; ++ticks) {
        tick();
    }
    EXPECT_EQ(0u, data->targets.count);
    // The cooling began during the last tick of the loop before, so the count may be slightly off;
    // two ticks of slack cover that.
    EXPECT_NEAR(s->CoolDownTimePerLaser, float(ticks) * UNIV_TICK_SECONDS, 2.0f * UNIV_TICK_SECONDS);
}

TEST_F(DefenseBeams, ABulletFarAlongTheBlobButInsideTheRangeIsOfferedToo)
{
    // The shooter behind the fighter puts the blob's centre behind it: a
    // bullet well ahead lies far outside the band of blob distances that
    // the obstacle walk looks at, but inside the fighter's bullet range.
    place(shooter, {spot.x - 700.0f, spot.y, spot.z});
    // The tick lets the blobs take in the shooter's new place before the bullet joins one.
    tick();
    const float range = std::sqrt(univShipStaticsOf(fighter)->bulletRangeSquared[fighter->tactics]);
    Bullet* bullet = shot(0.75f * range);
    ASSERT_EQ(fighter->blob, bullet->blob);
    const Blob* blob = fighter->blob;
    // Guards the setup: were the bullet inside the obstacle band, the test would pass without
    // showing that the wider range is searched.
    ASSERT_GT(std::fabs(bullet->blobDistance - fighter->blobDistance), blob->maxSmallObstacleRadius + bullet->travel);
    tick();
    ASSERT_EQ(1u, data->targets.count) << "offered on the first tick";
    EXPECT_EQ(bullet, record(0)->targetBullet);
    // Beyond the range: never.
    Bullet* far = shot(1.2f * range);
    tick();
    // The fighter may hold two targets and has one, so it is the range and not the limit that
    // keeps this bullet out.
    EXPECT_EQ(1u, data->targets.count);
    EXPECT_EQ(0u, far->flags & DEFENSE_FIGHTER_TARGETED);
}

TEST_F(DefenseBeams, CoolingRecordsCountAgainstTheLimitAndYoungOrRearBulletsAreNeverTargeted)
{
    // The counts below are written for a limit of two.
    ASSERT_EQ(2u, s->NumTargetsCanAttack);
    Bullet* young = shot(300.0f);
    young->age = UNIV_TICK_SECONDS;
    defenseFighterBulletCheck(fighter, young);
    EXPECT_EQ(0u, data->targets.count) << "fired this very tick";
    Bullet* behind = shot(-300.0f);
    defenseFighterBulletCheck(fighter, behind);
    EXPECT_EQ(0u, data->targets.count) << "behind the fighter";

    Bullet* first = shot(300.0f);
    Bullet* second = shot(350.0f);
    defenseFighterBulletCheck(fighter, first);
    defenseFighterBulletCheck(fighter, second);
    ASSERT_EQ(2u, data->targets.count);
    // With no damage left, both targets count as harmless on the next tick, and their records
    // start to cool together.
    first->damage = 0.0f;
    second->damage = 0.0f;
    tick();
    ASSERT_EQ(1, record(0)->coolingDown);
    ASSERT_EQ(1, record(1)->coolingDown);
    Bullet* third = shot(400.0f);
    defenseFighterBulletCheck(fighter, third);
    EXPECT_EQ(2u, data->targets.count) << "two cooling records fill the limit";
    EXPECT_EQ(0u, third->flags & DEFENSE_FIGHTER_TARGETED);
    while (data->targets.count != 0) {
        tick();
    }
    defenseFighterBulletCheck(fighter, third);
    EXPECT_EQ(1u, data->targets.count) << "taken once a record is freed";
}

TEST_F(DefenseBeams, ATargetThatPassesBehindIsReleasedAtTheNextRangeFrame)
{
    // With no wear the beam cannot destroy the bullet, so only its move behind the fighter can end
    // the targeting.
    s->DamageReductionLow = 0.0f;
    s->DamageReductionHigh = 0.0f;
    Bullet* bullet = shot(300.0f);
    defenseFighterBulletCheck(fighter, bullet);
    ASSERT_EQ(1u, data->targets.count);
    bullet->position = {spot.x - 300.0f, spot.y + 40.0f, spot.z};
    bullet->velocity = {0.0f, 0.0f, 0.0f};
    int ticks = 0;
    // The counter goes up once for each tick run, and a record already cooling stops the loop
    // before another is counted.
    while (record(0)->coolingDown == 0 && ticks++ < 8) {
        tick();
    }
    EXPECT_EQ(1, record(0)->coolingDown);
    // The range is not checked on every frame: with a rate of 3, for example, up to 4 ticks may
    // pass before the release.
    EXPECT_LE(ticks, int(s->RangeCheckRate) + 1) << "within one range period";
    EXPECT_TRUE(alive(bullet)) << "released, not destroyed";
    EXPECT_NE(0u, bullet->flags & DEFENSE_FIGHTER_TARGETED)
        << "a single-targeting fighter keeps the mark: no other fighter takes it";
}

TEST_F(DefenseBeams, DamageRateZeroWearsTheTargetDownEveryFrame)
{
    s->DamageRate = 0;
    // Equal low and high bounds leave nothing to the random draw, so each step takes exactly 1.
    s->DamageReductionLow = 1.0f;
    s->DamageReductionHigh = 1.0f;
    Bullet* bullet = shot(300.0f);
    bullet->damage = 100.0f;
    defenseFighterBulletCheck(fighter, bullet);
    ASSERT_EQ(1u, data->targets.count);
    for (int i = 0; i < 5; ++i) {
        tick();
    }
    // Five ticks at 1 each take 100 down to 95; wear on every other frame would leave 97 or 98.
    EXPECT_FLOAT_EQ(95.0f, bullet->damage);
}

TEST_F(DefenseBeams, TheRollRunsItsTimeAndRecoversBeforeTheNext)
{
    ASSERT_EQ(1, data->rollReady);
    ASSERT_EQ(1, defenseFighterSpecialActivate(fighter));
    ASSERT_NE(0, fighter->turnHoldFlags & 1);
    // Sets the full roll time, so that the number of ticks worked out below fits this roll.
    data->rollTimer = s->rotate_time;
    const int rollTicks = int(s->rotate_time / UNIV_TICK_SECONDS);
    // The division drops any part of a tick, so one more is allowed; the loop ends early once the
    // hold bit clears.
    for (int i = 0; i < rollTicks + 1 && (fighter->turnHoldFlags & 1) != 0; ++i) {
        tick();
        EXPECT_LE(std::fabs(fighter->rotationSpeed.x), s->max_rot_speed + 1e-3f);
    }
    EXPECT_EQ(0, fighter->turnHoldFlags & 1) << "the roll ends";
    EXPECT_EQ(0, data->rollReady);
    // The result is not looked at: the hold bit staying clear is what shows that no new roll
    // began.
    defenseFighterSpecialActivate(fighter);
    EXPECT_EQ(0, fighter->turnHoldFlags & 1) << "not ready while recovering";
    for (int i = 0; i < int(s->rotate_recover_time / UNIV_TICK_SECONDS) + 2; ++i) {
        tick();
    }
    EXPECT_EQ(1, data->rollReady);
    // Recovery also refills the timer, so the next roll has its full time.
    EXPECT_FLOAT_EQ(s->rotate_time, data->rollTimer);
}

} // namespace
