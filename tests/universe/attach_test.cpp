// Ship attachment: riders keep their pose on a turning host, fly on by
// themselves once released, and ride after every other ship has moved.
#include <gtest/gtest.h>

#include "tests/support/test_universe.h"
#include "universe/attach.h"
#include "universe/univ.h"
#include "universe/univpass.h"

namespace {

// The accessors look the ships up in contents at each call and hold no pointers of their own. The
// tests depend on the list positions: the rider sits at index 3 and the second host at index 8.
class ShipAttachmentTest : public TestUniverseFixture {
protected:
    Ship* host() { return contents.motherships[0]; }
    Ship* otherHost() { return contents.ships[8]; } // the standard frigate of player 0
    Ship* rider() { return contents.ships[3]; }     // a light interceptor of player 0

    // The offset is added along the world axes and ignores the host's rotation. Call it before
    // attachShipTo, because the pose at the moment of attaching is the one the rider keeps.
    void placeRider(const Vector3& offset)
    {
        rider()->position = {host()->position.x + offset.x, host()->position.y + offset.y,
                             host()->position.z + offset.z};
    }
};

void expectNear(const Vector3& expected, const Vector3& actual)
{
    EXPECT_NEAR(expected.x, actual.x, 1e-3f);
    EXPECT_NEAR(expected.y, actual.y, 1e-3f);
    EXPECT_NEAR(expected.z, actual.z, 1e-3f);
}

void expectNear(const Matrix3& expected, const Matrix3& actual)
{
    // Walks nine floats from m11, so Matrix3 must hold its elements as one unbroken run that
    // starts there.
    const float* e = &expected.m11;
    const float* a = &actual.m11;
    for (int index = 0; index < 9; ++index) {
        EXPECT_NEAR(e[index], a[index], 1e-5f) << "element " << index;
    }
}

// A quarter turn about the world z axis, the up axis of a new object.
const Matrix3& quarterTurn()
{
    static Matrix3 turn;
    // The two numbers are the cosine and sine of 90 degrees. The matrix is static so that the
    // returned reference stays valid; each call writes the same values again.
    mat3RotZ(&turn, 0.0f, 1.0f);
    return turn;
}

void turnQuarter(Ship* ship)
{
    // The product goes to a separate matrix because the ship's rotation is still being read as an
    // input. The turn stands on the left, which makes it a turn about the world axis and not the
    // ship's own.
    Matrix3 turned;
    mat3Multiply(&turned, &quarterTurn(), &ship->rotation);
    ship->rotation = turned;
}

} // namespace

TEST_F(ShipAttachmentTest, ARiderStaysAtItsPlaceOnAHostThatTurns)
{
    placeRider({10.0f, 0.0f, 0.0f});
    attachShipTo(rider(), host());
    EXPECT_NE(0u, rider()->flags & SOF_Attached);
    ASSERT_NE(nullptr, attachRecord(rider()));
    EXPECT_EQ(host(), attachRecord(rider())->host);

    const Matrix3 riderBefore = rider()->rotation;
    turnQuarter(host());
    // Called directly, without a ship pass, so nothing but the host's turn can move the rider.
    attachShipFollow(rider());
    Vector3 offset;
    const Vector3 start = {10.0f, 0.0f, 0.0f};
    // The expected offset goes through the same matrix that turned the host: 10 units along x
    // become 10 units along y.
    mat3TransformVec(&offset, &quarterTurn(), &start);
    expectNear({host()->position.x + offset.x, host()->position.y + offset.y, host()->position.z + offset.z},
               rider()->position);
    Matrix3 riderTurned;
    mat3Multiply(&riderTurned, &quarterTurn(), &riderBefore);
    expectNear(riderTurned, rider()->rotation);
}

TEST_F(ShipAttachmentTest, AReleasedRiderKeepsItsPoseAndFliesOnByItself)
{
    placeRider({0.0f, 50.0f, 0.0f});
    attachShipTo(rider(), host());
    host()->velocity = {40.0f, 0.0f, 0.0f};
    univPassShips();
    EXPECT_EQ(host()->velocity.x, rider()->velocity.x);

    attachShipRelease(rider());
    EXPECT_EQ(nullptr, rider()->attach);
    EXPECT_EQ(0u, rider()->flags & SOF_Attached);
    const Vector3 released = rider()->position;
    // With the host at rest, a rider that still followed it would stop too. Any further gain in x
    // must come from the velocity the rider took over before its release.
    host()->velocity = {0.0f, 0.0f, 0.0f};
    univPassShips();
    EXPECT_GT(rider()->position.x, released.x) << "the rider keeps the host's last velocity";
    EXPECT_EQ(40.0f, rider()->velocity.x);
}

TEST_F(ShipAttachmentTest, ReleasingAShipThatRidesNothingChangesNothing)
{
    const uint32_t flags = rider()->flags;
    attachShipRelease(rider());
    EXPECT_EQ(flags, rider()->flags);
    EXPECT_EQ(nullptr, rider()->attach);
}

TEST_F(ShipAttachmentTest, AttachingAgainMovesTheRiderToItsNewHost)
{
    placeRider({10.0f, 0.0f, 0.0f});
    attachShipTo(rider(), host());
    // There is no release in between: attaching a rider that already has a host must replace the
    // old record.
    attachShipTo(rider(), otherHost());
    ASSERT_NE(nullptr, attachRecord(rider()));
    EXPECT_EQ(otherHost(), attachRecord(rider())->host);
    // Taken after the second attach. Only the second host moves from here on, so a shift of
    // exactly 500 in z shows which host the offset belongs to.
    const Vector3 before = rider()->position;
    otherHost()->position.z += 500.0f;
    attachShipFollow(rider());
    expectNear({before.x, before.y, before.z + 500.0f}, rider()->position);
}

TEST_F(ShipAttachmentTest, ADerelictRidesItsSalvager)
{
    Derelict* wreck = contents.shipwreck;
    attachShipTo(wreck, host());
    EXPECT_NE(0u, wreck->flags & SOF_Attached);
    // The wreck stays where the fixture put it, so the offset to keep is worked out from the two
    // positions.
    const Vector3 offset = {wreck->position.x - host()->position.x, wreck->position.y - host()->position.y,
                            wreck->position.z - host()->position.z};
    host()->position.x += 100.0f;
    attachShipFollow(wreck);
    expectNear({host()->position.x + offset.x, host()->position.y + offset.y, host()->position.z + offset.z},
               wreck->position);
    attachShipRelease(wreck);
    EXPECT_EQ(nullptr, wreck->attach);
}

TEST_F(ShipAttachmentTest, TheShipPassMovesARiderAfterItsHost)
{
    // The rider comes before its host in the ships list, so it must wait for
    // the host's move to keep its offset exactly.
    Ship* lateHost = otherHost();
    // Index 1 comes before the host's index 8, so a pass in plain list order would move the rider
    // first and leave it behind by the host's step of that tick.
    Ship* earlyRider = contents.ships[1];
    earlyRider->position = {lateHost->position.x + 25.0f, lateHost->position.y, lateHost->position.z};
    attachShipTo(earlyRider, lateHost);
    lateHost->velocity = {0.0f, 160.0f, 0.0f};
    for (int tick = 0; tick < 4; ++tick) {
        univPassShips();
        expectNear({lateHost->position.x + 25.0f, lateHost->position.y, lateHost->position.z},
                   earlyRider->position);
    }
}
