// Flying to a point and moving aside, as scenarios on the test universe:
// every tick the ships navigate, then the universe ticks (blobs, collision
// passes and the object passes with physics).
#include <gtest/gtest.h>

#include <cstdio>

#include "core/tweak.h"
#include "core/vecmath.h"
#include "orders/cmd.h"
#include "tests/support/test_universe.h"
#include "universe/aiship.h"
#include "universe/aitrack.h"
#include "universe/bob.h"
#include "universe/shipstatics.h"
#include "universe/type.h"
#include "universe/univ.h"
#include "universe/univdamage.h"
#include "universe/univtick.h"

namespace {

float distanceBetween(const Vector3& a, const Vector3& b)
{
    const Vector3 d = {a.x - b.x, a.y - b.y, a.z - b.z};
    return float(mathFastSqrt(double(vecDot(&d, &d))));
}

class FlyingToAPoint : public TestUniverseFixture {
protected:
    void SetUp() override
    {
        TestUniverseFixture::SetUp();
        // The sample data's universe clustering settings.
        univBobProperties = {0.00000001f, 0.0000001f, 2000.0f, 1000.0f, 12000.0f, 12000.0f, 1.0f, 1.0f, 100.0f};
        univTickUpdate(UNIV_TICK_SECONDS); // frame 1 builds the blobs
    }
    Ship* interceptor() { return contents.ships[3]; }
    Ship* frigate() { return contents.ships[8]; }
    Ship* mothership() { return contents.motherships[0]; }
};

} // namespace

TEST_F(FlyingToAPoint, AShipFliesAroundAnAsteroidFieldWithoutTouchingIt)
{
    // The three asteroids lie on the line y = 4000 from x = 0 to 1600.
    const Vector3 destination = {4600.0f, 4000.0f, 0.0f};
    const uint32_t moveFlags = NAV_TURN_FIRST | NAV_TRACK_HEADING | NAV_CAR_TURN | NAV_CHECK_OBSCURED |
                               NAV_RETURN_AT_ONCE;
    const float cruise = 150.0f; // a formation's travel speed
    for (Ship* ship : {interceptor(), frigate()}) {
        ship->position = {-3000.0f, 4000.0f, 0.0f};
        ship->velocity = {0.0f, 0.0f, 0.0f};
        ship->flyState = 0;
        univContactsClear();
        float closest = 1e20f;
        bool arrived = false;
        for (int tick = 0; tick < 1600 && !arrived; ++tick) {
            // As a move order flies each ship.
            ship->stabiliseAllowed = 0;
            arrived = aitrackWithinCubeOfPoint(ship, &destination, 50.0f) ||
                      (aishipNavigateToPoint(ship, &destination, moveFlags, cruise, nullptr) & AISHIP_ARRIVED) != 0;
            univTickUpdate(UNIV_TICK_SECONDS);
            for (ResourceObject* asteroid : contents.asteroids) {
                const float gap = distanceBetween(ship->position, asteroid->position);
                closest = gap < closest ? gap : closest;
            }
        }
        std::printf("%s ended at (%.1f, %.1f, %.1f); it passed an asteroid's centre at %.1f\n",
                    typeShipTypeName(ship->shipType), ship->position.x, ship->position.y, ship->position.z, closest);
        EXPECT_TRUE(arrived);
        EXPECT_LT(distanceBetween(ship->position, destination), 300.0f);
        for (size_t index = 0; index < univContactCount(); ++index) {
            const UnivContact* contact = univContactAt(index);
            const bool withShip = contact->first == ship || contact->second == ship;
            const bool withAsteroid = contact->first->objtype == OBJ_AsteroidType ||
                                      contact->second->objtype == OBJ_AsteroidType;
            EXPECT_FALSE(withShip && withAsteroid) << typeShipTypeName(ship->shipType) << " touched an asteroid";
        }
        ship->position = {-3000.0f, -3000.0f, 0.0f}; // out of the next ship's way
    }
}

TEST_F(FlyingToAPoint, AFrigateMovesAsideForTheMothershipsRightOfWay)
{
    Ship* big = mothership();
    Ship* small = frigate();
    big->position = {0.0f, 0.0f, 0.0f};
    small->position = {3000.0f, 0.0f, 0.0f};
    const Vector3 home = small->position;
    const Vector3 destination = {9000.0f, 0.0f, 0.0f};
    univTickUpdate(UNIV_TICK_SECONDS);
    univContactsClear();
    int askedAt = -1;
    int endedAt = -1;
    float widest = 0.0f;
    for (int tick = 0; tick < 4000 && endedAt < 0; ++tick) {
        big->stabiliseAllowed = 0;
        aishipNavigateToPoint(big, &destination, 0, 0.0f, nullptr);
        big->velocity = {40.0f, 0.0f, 0.0f}; // the passer is driven at its top speed
        univTickUpdate(UNIV_TICK_SECONDS);
        const bool aside = (small->flags2 & SHIP2_MovingAside) != 0;
        if (aside && askedAt < 0) {
            askedAt = tick;
            // The race-R1 mothership sends ships in its path to its right (-y) by 1000.
            EXPECT_NEAR(home.x, small->moveAsideDestination.x, 1e-3f);
            EXPECT_NEAR(home.y - 1000.0f, small->moveAsideDestination.y, 1e-3f);
            EXPECT_NEAR(home.z, small->moveAsideDestination.z, 1e-3f);
            EXPECT_EQ(big, small->movingAsideFor);
        }
        if (!aside && askedAt >= 0) {
            endedAt = tick;
        }
        widest = -small->position.y > widest ? -small->position.y : widest;
    }
    std::printf("frigate asked aside on tick %d, moved %.1f aside, done on tick %d with the mothership at x %.1f\n",
                askedAt, widest, endedAt, big->position.x);
    EXPECT_EQ(1, askedAt) << "asked on the first tick the mothership moves towards it";
    EXPECT_GT(widest, 900.0f);
    ASSERT_GT(endedAt, 0) << "the move-aside ends once the mothership has gone by";
    EXPECT_GT(big->position.x, home.x);
    EXPECT_EQ(0, small->enginesOff) << "the hold is released";
    for (size_t index = 0; index < univContactCount(); ++index) {
        const UnivContact* contact = univContactAt(index);
        EXPECT_FALSE((contact->first == big && contact->second == small) ||
                     (contact->first == small && contact->second == big))
            << "the frigate touched the mothership";
    }
}

TEST(AishipFlightValues, DescendProfile)
{
    const float p = 0.4f;
    struct Case {
        float a, pitch;
    };
    // With the derived reciprocals of the defaults (4, 4, 4).
    const Case cases[] = {
        {0.9f, p}, {0.75f, p}, {0.625f, p * 0.5f}, {0.5f, 0.0f}, {0.375f, -p * 0.5f}, {0.125f, -p * 0.5f},
        {0.0f, 0.0f}, {-0.125f, p * 0.5f}, {-0.375f, p * 0.5f}, {-0.625f, -p * 0.5f}, {-0.9f, -p},
    };
    const TweakEntry* row = tweakTableFind(aishipTweakTable, "AISHIP_OTHER_CALCULATIONS");
    ASSERT_NE(nullptr, row);
    char value[] = "0";
    row->parser("", value, row->variable, row->size);
    for (const Case& c : cases) {
        EXPECT_NEAR(c.pitch, aishipDescendPitch(c.a, p), 1e-6f) << c.a;
    }
}

TEST_F(FlyingToAPoint, WhoIsAskedToMoveAside)
{
    Ship* ship = frigate();
    Ship* passer = mothership();
    Ship* otherHost = contents.motherships[1];
    Ship* paradeOfPasser[1] = {passer};
    Ship* paradeOfOther[1] = {otherHost};
    struct Case {
        const char* name;
        uint16_t type, flags;
        Ship** parade;
        bool sameOrder;
        uint16_t passerFlags; // of the passer's own order, when it has one and it is another
        bool passerHasOrder;
        int32_t expected;
    };
    const Case cases[] = {
        {"the passer's own order", ORDER_MOVE, 0, nullptr, true, 0, true, -1},
        {"guarding", ORDER_NONE, ORDERFLAG_PROTECT, nullptr, false, 0, false, 0},
        {"the passer guards", ORDER_HALT, 0, nullptr, false, ORDERFLAG_PROTECT, true, 0},
        {"halted", ORDER_HALT, 0, nullptr, false, 0, true, 1},
        {"resting", ORDER_NONE, ORDERFLAG_FORMATION, nullptr, false, 0, false, 1},
        {"moving", ORDER_MOVE, 0, nullptr, false, 0, false, 0},
        {"parading round the passer", ORDER_PARADE, 0, paradeOfPasser, false, 0, false, 0},
        {"parading round another host", ORDER_PARADE, 0, paradeOfOther, false, 0, false, 1},
    };
    for (const Case& c : cases) {
        GroupOrder own{};
        GroupOrder theirs{};
        own.type = c.type;
        own.flags = c.flags;
        own.parade = c.parade;
        theirs.flags = c.passerFlags;
        ship->order = &own;
        passer->order = c.sameOrder ? &own : (c.passerHasOrder ? &theirs : nullptr);
        EXPECT_EQ(c.expected, aishipMayAskToMoveAside(ship, passer)) << c.name;
    }
    ship->order = nullptr;
    passer->order = nullptr;
    EXPECT_EQ(1, aishipMayAskToMoveAside(ship, passer)) << "a ship without an order";
    Ship* drone = ship;
    const int32_t type = drone->shipType;
    drone->shipType = Drone;
    EXPECT_EQ(0, aishipMayAskToMoveAside(drone, passer)) << "a drone is never disturbed";
    drone->shipType = type;
}
