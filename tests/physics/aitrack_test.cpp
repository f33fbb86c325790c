// Steering primitives: the one-tick decisions of the turning, levelling and
// braking controllers.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/support/test_universe.h"
#include "universe/aitrack.h"
#include "universe/phys.h"
#include "universe/univ.h"

namespace {

// Puts one ship into a known velocity, spin and orientation, calls a steering controller, and
// checks its return value and the torque, spin or velocity it leaves on the ship. A return of 1
// means the controller has nothing left to do, 0 that it is still working. The halt-all test alone
// feeds the torque back through physIntegrateShip; elsewhere no time passes between calls.
class Steering : public TestUniverseFixture {
protected:
    Ship* ship = nullptr;
    void SetUp() override
    {
        TestUniverseFixture::SetUp();
        ship = contents.ships[3];
    }
    // The vectors come in by value, so scaling them leaves the caller's untouched. They are made
    // unit length but not square to each other, so callers pass perpendicular pairs, such as (1,
    // 0, -0.5) with (0.5, 0, 1), whose dot product is 0.
    void orient(Vector3 heading, Vector3 up)
    {
        vecUnitize(&heading);
        vecUnitize(&up);
        aitrackSetOrientation(ship, &heading, &up);
    }
};

} // namespace

TEST_F(Steering, AGoalExactlyBehindGivesOnlyAFullYawRightKick)
{
    Vector3 goal = {-1.0f, 0.0f, 0.0f};
    EXPECT_EQ(0, aitrackTurnToHeading(ship, &goal, 0.99f, 0.9f, 0.5f, 0));
    EXPECT_FLOAT_EQ(-ship->rotStrength[ROT_YAWRIGHT], ship->torque.x);
    EXPECT_EQ(0.0f, ship->torque.y);
    EXPECT_EQ(0.0f, ship->torque.z);
}

TEST_F(Steering, ReachingTheHeadingClearsTheSpinUnlessAskedToKeepIt)
{
    Vector3 goal = {1.0f, 0.0f, 0.0f};
    ship->rotationSpeed = {0.1f, 0.2f, 0.0f};
    // The call that keeps the spin must go first, since the second one wipes the values checked
    // here.
    EXPECT_EQ(1, aitrackTurnToHeading(ship, &goal, 0.99f, 0.9f, 0.0f, AITRACK_KEEP_SPIN));
    EXPECT_FLOAT_EQ(0.2f, ship->rotationSpeed.y);
    EXPECT_EQ(1, aitrackTurnToHeading(ship, &goal, 0.99f, 0.9f, 0.0f, 0));
    EXPECT_EQ(0.0f, ship->rotationSpeed.x);
    EXPECT_EQ(0.0f, ship->rotationSpeed.y);
    ship->turnHoldFlags = 1;
    Vector3 behind = {-1.0f, 0.0f, 0.0f};
    EXPECT_EQ(1, aitrackTurnToHeading(ship, &behind, 0.99f, 0.9f, 0.0f, 0)) << "a held ship reports aligned";
    EXPECT_EQ(0.0f, ship->torque.x);
}

TEST_F(Steering, AShipThatCannotPitchTurnsOnlyAboutTheVerticalAndFlattensTheGoal)
{
    ship->rotStrength[ROT_PITCHUP] = 0.0f;
    // The controller writes to the caller's goal: z is dropped and the remaining (0, 0.6) is
    // scaled back to unit length, hence y near 1.
    Vector3 goal = {0.0f, 0.6f, 0.8f};
    aitrackTurnToHeading(ship, &goal, 0.99f, 0.9f, 0.0f, AITRACK_NO_ROLL);
    EXPECT_EQ(0.0f, goal.z);
    EXPECT_NEAR(1.0f, goal.y, 1e-4f);
    EXPECT_NE(0.0f, ship->torque.x);
    EXPECT_EQ(0.0f, ship->torque.y);
}

TEST_F(Steering, StillBandsAreStrict)
{
    const struct {
        float component;
        int32_t still;
    } cases[] = {{2.999f, 1}, {3.0f, 0}, {-3.0f, 0}, {-2.999f, 1}, {0.0f, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.component);
        // Velocity is set afresh for each case, and the query runs before the halt, which may
        // change it.
        ship->velocity = {0.0f, c.component, 0.0f};
        EXPECT_EQ(c.still, aitrackVelocityIsStill(ship));
        EXPECT_EQ(c.still, aitrackHaltMotion(ship));
    }
}

TEST_F(Steering, LevellingANoseDownShipPitchesUpBySineOfTheDipWithoutRoll)
{
    const float dip = 0.5f;
    // A dip of 0.5 radians puts the heading's z at -0.479, so the torque expected is 0.479 of the
    // pitch-up strength. Zero spin keeps damping out of that figure.
    orient({mathCos(dip), 0.0f, -mathSin(dip)}, {mathSin(dip), 0.0f, mathCos(dip)});
    ship->rotationSpeed = {0, 0, 0};
    EXPECT_EQ(0, aitrackDampAndLevel(ship));
    EXPECT_FLOAT_EQ(mathSin(dip) * ship->rotStrength[ROT_PITCHUP], ship->torque.y);
    EXPECT_EQ(0.0f, ship->torque.z);
}

TEST_F(Steering, HaltAllReportsDoneOnlyWhenBrakingAndLevellingAreBothDone)
{
    // Both components lie inside the 3-unit still band and the ship starts level, so a single call
    // finishes and zeroes what is left.
    ship->velocity = {2.0f, 1.0f, 0.0f};
    ship->rotationSpeed = {0.1f, 0.0f, 0.1f};
    EXPECT_EQ(1, aitrackHaltAll(ship));
    EXPECT_EQ(0.0f, vecDot(&ship->velocity, &ship->velocity));
    EXPECT_EQ(0.0f, vecDot(&ship->rotationSpeed, &ship->rotationSpeed));
    orient({1.0f, 0.0f, -0.5f}, {0.5f, 0.0f, 1.0f});
    ship->velocity = {2.0f, 0.0f, 0.0f};
    EXPECT_EQ(0, aitrackHaltAll(ship)) << "braked but not level";
    EXPECT_FLOAT_EQ(2.0f, ship->velocity.x);
    int ticks = 0;
    // Each unfinished call sets torque that the integration then applies. The cap makes a
    // controller that never settles fail the checks below instead of hanging the test.
    while (aitrackHaltAll(ship) == 0 && ticks < 2000) {
        physIntegrateShip(ship, universe.step);
        ++ticks;
    }
    EXPECT_EQ(1, aitrackIsStillAndLevel(ship));
    EXPECT_EQ(0.0f, vecDot(&ship->rotationSpeed, &ship->rotationSpeed));
}

TEST_F(Steering, LockedObjectsAreNeverClearedOrReoriented)
{
    ship->flags |= SOF_Disabled;
    ship->velocity = {5, 0, 0};
    ship->rotationSpeed = {1, 0, 0};
    aitrackClearVelAndSpin(ship);
    const Vector3 heading = {0, 1, 0};
    const Vector3 up = {0, 0, 1};
    aitrackSetOrientation(ship, &heading, &up);
    EXPECT_FLOAT_EQ(5.0f, ship->velocity.x);
    EXPECT_FLOAT_EQ(1.0f, ship->rotationSpeed.x);
    EXPECT_FLOAT_EQ(1.0f, ship->rotation.m13);
}

TEST_F(Steering, CubeTests)
{
    // The offsets are 49, -10 and 50. The cube distance is the largest of their absolute values,
    // 50, and the containment test is strict, so a half side of exactly 50 leaves the point
    // outside.
    const Vector3 point = {ship->position.x + 49.0f, ship->position.y - 10.0f, ship->position.z + 50.0f};
    EXPECT_FLOAT_EQ(50.0f, aitrackCubeDistanceTo(ship, &point));
    EXPECT_EQ(0, aitrackWithinCubeOfPoint(ship, &point, 50.0f));
    EXPECT_EQ(1, aitrackWithinCubeOfPoint(ship, &point, 50.5f));
}
