// Ship mesh animations on the sample files: the missile destroyer's gun port
// (open and close, a second each) and the mothership's door (two seconds
// each), stepped by the universe tick.
#include <gtest/gtest.h>

#include "../support/fatal_exit.h"
#include "../support/test_universe.h"
#include "render/mad.h"
#include "render/shipanim.h"
#include "universe/gun.h"
#include "universe/shipstatics.h"
#include "universe/univ.h"
#include "universe/univnew.h"
#include "universe/univtick.h"

namespace {

// Adds a missile destroyer to the universe of the base fixture. The tests request an animation,
// step the universe, then read the result from the ship's animState words and from its animation
// binding.
class ShipAnim : public TestUniverseFixture {
protected:
    Ship* destroyer = nullptr;
    void SetUp() override
    {
        // The base goes first: the new ship is linked into the universe it prepares.
        TestUniverseFixture::SetUp();
        const Vector3 at = {0.0f, -8000.0f, 0.0f};
        destroyer = univNewShipLinked(MissileDestroyer, R1, &at, 0, 2);
    }
    static void ticks(int count)
    {
        // In these tests 18 ticks are enough to finish a one-second animation and 34 to finish a
        // two-second one.
        for (int i = 0; i < count; ++i) {
            univTickUpdate(UNIV_TICK_SECONDS);
        }
    }
    // The animation pointer must not be null here; the tests that use this helper assert that
    // beforehand.
    static const MadBinding* binding(const Ship* ship) { return static_cast<const MadBinding*>(ship->animation); }
    static uint32_t word(const Ship* ship, int32_t index) { return ship->animState[index]; }
};

TEST_F(ShipAnim, GunsOpenQueueACloseAndRestClosedOnTheFirstOpenFrame)
{
    ASSERT_NE(nullptr, destroyer->animation);
    EXPECT_TRUE(shipAnimHasGunOpening(univShipStaticsOf(destroyer)));
    EXPECT_EQ(0, shipAnimGunState(destroyer)) << "guns without a start-up animation start unset";

    shipAnimGunsOpen(destroyer);
    EXPECT_EQ(SHIPANIM_GUNS_OPENING, shipAnimGunState(destroyer));
    EXPECT_EQ(uint32_t(SHIPANIM_T_GUNS_OPEN), word(destroyer, SHIPANIM_TRANSITION));
    EXPECT_EQ(SHIPANIM_SOUND_OPEN, word(destroyer, SHIPANIM_SOUND));
    // Opening is already under way, so the repeated request must not be queued, or the guns would
    // open a second time afterwards.
    shipAnimGunsOpen(destroyer); // a second open while opening
    EXPECT_EQ(0u, word(destroyer, SHIPANIM_QUEUED));
    // One tick is enough to set animation 0 running and leave no start pending.
    ticks(1);
    EXPECT_EQ(0, binding(destroyer)->currentAnimation) << "GunsOpen runs";
    EXPECT_EQ(0u, word(destroyer, SHIPANIM_FLAGS) & SHIPANIM_START_PENDING);
    ticks(17);
    EXPECT_EQ(SHIPANIM_GUNS_OPEN, shipAnimGunState(destroyer));
    EXPECT_EQ(0u, word(destroyer, SHIPANIM_FLAGS));

    shipAnimGunsClose(destroyer);
    EXPECT_EQ(SHIPANIM_GUNS_CLOSING, shipAnimGunState(destroyer));
    shipAnimGunsOpen(destroyer); // during the closing: queued
    EXPECT_EQ(uint32_t(SHIPANIM_T_GUNS_OPEN), word(destroyer, SHIPANIM_QUEUED));
    int tick = 0;
    // Stepping one tick at a time stops at the moment the closing gives way to the queued opening.
    // The limit of 40 ends the loop if that never happens.
    while (shipAnimGunState(destroyer) == SHIPANIM_GUNS_CLOSING && tick < 40) {
        ticks(1);
        ++tick;
    }
    EXPECT_EQ(SHIPANIM_GUNS_OPENING, shipAnimGunState(destroyer)) << "the queued opening follows the closing";
    // The queue is emptied when its transition starts; otherwise the opening would follow itself.
    EXPECT_EQ(0u, word(destroyer, SHIPANIM_QUEUED));
    ticks(18);
    EXPECT_EQ(SHIPANIM_GUNS_OPEN, shipAnimGunState(destroyer));

    shipAnimGunsClose(destroyer);
    ticks(18);
    EXPECT_EQ(SHIPANIM_GUNS_CLOSED, shipAnimGunState(destroyer));
    EXPECT_EQ(0, binding(destroyer)->currentAnimation) << "closed guns rest on the opening's first frame";
    // Paused at the start time of animation 0, the guns are already posed where the next opening
    // begins.
    EXPECT_EQ(1, binding(destroyer)->paused);
    EXPECT_EQ(binding(destroyer)->header->animations[0].startTime, binding(destroyer)->currentTime);
}

TEST_F(ShipAnim, ADamagedShipWithoutDamagedListsTakesTheNormalOnes)
{
    // The statics belong to the ship type and not to this one ship, so the threshold has to be put
    // back at the end. The checks in between are EXPECTs, which do not leave the function early.
    auto* statics = const_cast<ShipStatics*>(univShipStaticsOf(destroyer));
    const float kept = statics->madGunOpenDamagedHealthThreshold;
    statics->madGunOpenDamagedHealthThreshold = 0.5f;
    // A tenth of full health lies below the threshold of 0.5, so the ship counts as damaged.
    destroyer->health = statics->maxhealth * 0.1f;
    shipAnimGunsOpen(destroyer);
    EXPECT_EQ(0u, word(destroyer, SHIPANIM_TO_START));
    EXPECT_EQ(SHIPANIM_SOUND_OPEN, word(destroyer, SHIPANIM_SOUND));
    statics->madGunOpenDamagedHealthThreshold = kept;
}

TEST_F(ShipAnim, ClosedGunsHoldTheirFireAndOpenFirst)
{
    Ship* target = contents.ships[3];
    Vector3 direction = {0.0f, 1.0f, 0.0f};
    // Zero means that no shot was fired; the same call has the side effect of requesting the
    // opening.
    EXPECT_EQ(0, gunFireAllAtTarget(destroyer, target, 100.0f, &direction));
    EXPECT_EQ(SHIPANIM_GUNS_OPENING, shipAnimGunState(destroyer)) << "the refused shot opens the guns";
    ticks(18);
    EXPECT_EQ(SHIPANIM_GUNS_OPEN, shipAnimGunState(destroyer));
}

TEST_F(ShipAnim, MothershipDoorsStartClosedOpenAndClose)
{
    Ship* mothership = contents.motherships[1];
    ASSERT_NE(nullptr, mothership->animation);
    // Unlike the destroyer's guns, whose state starts at 0, the door has a definite state before
    // any request.
    EXPECT_EQ(SHIPANIM_DOOR_CLOSED, word(mothership, SHIPANIM_DOOR_STATE));
    shipAnimMothershipOpen(mothership);
    EXPECT_EQ(SHIPANIM_DOOR_OPENING, word(mothership, SHIPANIM_DOOR_STATE));
    ticks(34);
    EXPECT_EQ(SHIPANIM_DOOR_OPEN, word(mothership, SHIPANIM_DOOR_STATE));
    // The mirror image of closed guns: animation 1 is the closing, and its first frame shows the
    // door open.
    EXPECT_EQ(1, binding(mothership)->currentAnimation) << "the open door rests on the closing's first frame";
    EXPECT_EQ(1, binding(mothership)->paused);
    shipAnimMothershipClose(mothership);
    EXPECT_EQ(SHIPANIM_DOOR_CLOSING, word(mothership, SHIPANIM_DOOR_STATE));
    ticks(34);
    EXPECT_EQ(SHIPANIM_DOOR_CLOSED, word(mothership, SHIPANIM_DOOR_STATE));
}

TEST_F(ShipAnim, RequestsOfShipsWithoutAnimationsDoNothing)
{
    Ship* frigate = contents.ships[8];
    ASSERT_EQ(nullptr, frigate->animation);
    shipAnimGunsOpen(frigate);
    shipAnimDockOpen(frigate);
    shipAnimSpecialOpen(frigate);
    EXPECT_EQ(0u, word(frigate, SHIPANIM_FLAGS));
    EXPECT_EQ(0u, word(frigate, SHIPANIM_GUN_STATE));
    Matrix3 rotation{};
    Vector3 position{};
    // Zero comes back for two different reasons: this ship has no animation at all, while the
    // destroyer below is animated but lacks the node.
    EXPECT_EQ(0, shipAnimHangarDoorSet(frigate, &rotation, &position));
    EXPECT_EQ(0, shipAnimHangarDoorSet(destroyer, &rotation, &position)) << "no Hangardoor node";
}

TEST_F(ShipAnim, AQueuedTransitionOutOfRangeEndsTheProgram)
{
    shipAnimGunsOpen(destroyer);
    // The bad value is planted while the opening runs. It is looked at when that transition ends,
    // so the 20 ticks must outlast the opening's 18.
    destroyer->animState[SHIPANIM_QUEUED] = 99;
    // EXPECT_EXIT runs the ticks in a child process, so the exit does not end the test program.
    EXPECT_EXIT(ticks(20), testFatalExit(), "Unknown animation in nextAnim variable");
}

} // namespace
