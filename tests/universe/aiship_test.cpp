// Flying to a point and moving aside, as scenarios on the test universe:
// every tick the ships navigate, then the universe ticks (blobs, collision
// passes and the object passes with physics).
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

#include "core/file.h"
#include "core/tweak.h"
#include "core/vecmath.h"
#include "core/calllog.h"
#include "core/mem.h"
#include "orders/cmd.h"
#include "orders/dock.h"
#include "orders/sellist.h"
#include "orders/tactics.h"
#include "shiptypes/salcap.h"
#include "tests/support/fatal_exit.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_universe.h"
#include "universe/aiship.h"
#include "universe/aitrack.h"
#include "universe/attach.h"
#include "universe/bob.h"
#include "universe/coll.h"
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
        // The sample blob settings must be in place before the first tick, because that tick
        // builds the blobs from them.
        testUniverseSampleBlobsSet();
        univTickUpdate(UNIV_TICK_SECONDS); // frame 1 builds the blobs
    }
    // The indices name fixed places in the test universe. ships[3] is also the flyer of the
    // AvoidingNeighbours tests, and ships[4] serves as the rider, the neighbour and the passing
    // fighter.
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
    // A formation's travel speed.  At its full 900 the fighter would cross an
    // asteroid's avoidance reach (both padded radii, about 150) in three
    // ticks, too little to dodge: avoidance looks at where obstacles are, not
    // where the ship will be.
    const float cruise = 150.0f;
    // One small and one large ship fly the same course in turn. Both start on the asteroids' own
    // line at x = -3000, so the straight way to x = 4600 would lead through all three rocks.
    for (Ship* ship : {interceptor(), frigate()}) {
        ship->position = {-3000.0f, 4000.0f, 0.0f};
        ship->velocity = {0.0f, 0.0f, 0.0f};
        // State 0 makes the next navigate call begin a new flight. The contacts are cleared as
        // well, so that the check after the loop sees only those of this ship's flight.
        ship->flyState = 0;
        univContactsClear();
        float closest = 1e20f;
        bool arrived = false;
        // The limit of 1600 ticks ends the loop for a ship that gets stuck; arrived then stays
        // false and the expectation below fails.
        for (int tick = 0; tick < 1600 && !arrived; ++tick) {
            // As a move order flies each ship.
            ship->stabiliseAllowed = 0;
            // The cube test comes first and cuts the expression short, so a ship already within 50
            // of the point is not flown any further. Either test is enough to end the flight.
            arrived = aitrackWithinCubeOfPoint(ship, &destination, 50.0f) ||
                      (aishipNavigateToPoint(ship, &destination, moveFlags, cruise, nullptr) & AISHIP_ARRIVED) != 0;
            univTickUpdate(UNIV_TICK_SECONDS);
            for (ResourceObject* asteroid : contents.asteroids) {
                // The gap is measured between centres and only printed; whether the ship touched a
                // rock is decided by the contact list below.
                const float gap = distanceBetween(ship->position, asteroid->position);
                closest = gap < closest ? gap : closest;
            }
        }
        std::printf("%s ended at (%.1f, %.1f, %.1f); it passed an asteroid's centre at %.1f\n",
                    typeShipTypeName(ship->shipType), ship->position.x, ship->position.y, ship->position.z, closest);
        EXPECT_TRUE(arrived);
        EXPECT_LT(distanceBetween(ship->position, destination), 300.0f);
        // A contact may hold its two objects in either order, so both sides are compared. Contacts
        // that do not involve this ship, or involve no asteroid, do not fail the test.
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

TEST_F(FlyingToAPoint, AShipCarriesItsRiderStraightToItsDestination)
{
    // A host without right of way, which avoids friendly ships instead of
    // sending them aside.
    Ship* host = interceptor();
    Ship* rider = contents.ships[4];
    host->position = {-2000.0f, -1500.0f, 0.0f};
    rider->position = {-2000.0f, -1470.0f, 0.0f}; // well inside the host's avoidance reach
    // One tick lets the universe take in the new positions before the rider is attached.
    univTickUpdate(UNIV_TICK_SECONDS);
    attachShipTo(rider, host);
    // The course runs along x at the host's own y, while the rider sits 30 to the side in y. Being
    // pushed away by the rider would therefore show as a change of y, which is what drift
    // measures.
    const Vector3 destination = {0.0f, -1500.0f, 0.0f};
    const uint32_t moveFlags = NAV_TURN_FIRST | NAV_TRACK_HEADING | NAV_CAR_TURN | NAV_CHECK_OBSCURED |
                               NAV_RETURN_AT_ONCE;
    host->flyState = 0;
    float drift = 0.0f;
    float gapLow = 1e20f;
    float gapHigh = 0.0f;
    bool arrived = false;
    for (int tick = 0; tick < 1600 && !arrived; ++tick) {
        host->stabiliseAllowed = 0;
        arrived = aitrackWithinCubeOfPoint(host, &destination, 50.0f) ||
                  (aishipNavigateToPoint(host, &destination, moveFlags, 150.0f, nullptr) & AISHIP_ARRIVED) != 0;
        univTickUpdate(UNIV_TICK_SECONDS);
        const float off = host->position.y - destination.y;
        // Keeps the largest distance from the line on either side, so a swerve that is corrected
        // before arrival still counts.
        drift = (off < 0.0f ? -off : off) > drift ? (off < 0.0f ? -off : off) : drift;
        const float gap = distanceBetween(host->position, rider->position);
        gapLow = gap < gapLow ? gap : gapLow;
        gapHigh = gap > gapHigh ? gap : gapHigh;
    }
    std::printf("host ended at (%.1f, %.1f, %.1f), drifted %.1f off its line; rider %.1f-%.1f away\n",
                host->position.x, host->position.y, host->position.z, drift, gapLow, gapHigh);
    EXPECT_TRUE(arrived);
    EXPECT_LT(drift, 25.0f) << "its own rider does not push the host off its line";
    // The rider starts at y -1470 and the host at -1500, a gap of 30. Checking both the smallest
    // and the largest gap shows that the rider neither fell behind nor closed in during the
    // flight.
    EXPECT_NEAR(30.0f, gapLow, 0.5f) << "the rider keeps its place on the host";
    EXPECT_NEAR(30.0f, gapHigh, 0.5f);
    attachShipRelease(rider);
}

TEST_F(FlyingToAPoint, AFrigateMovesAsideForTheMothershipsRightOfWay)
{
    Ship* big = mothership();
    Ship* small = frigate();
    big->position = {0.0f, 0.0f, 0.0f};
    small->position = {3000.0f, 0.0f, 0.0f};
    // The other player's mothership would stop the passer on its way.
    contents.motherships[1]->position = {0.0f, 20000.0f, 0.0f};
    // The start is remembered because the frigate moves during the loop, and the aside point is
    // expected relative to where it was when asked.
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
        // The velocity is written after the navigate call and replaces whatever that call led to,
        // so the mothership moves straight along x at 40 in each tick.
        big->velocity = {40.0f, 0.0f, 0.0f}; // the passer is driven at its top speed
        univTickUpdate(UNIV_TICK_SECONDS);
        // The flag is followed through one rise and one fall: askedAt is the first tick that shows
        // it, endedAt the first tick after that without it, which also ends the loop.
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
        // The frigate is sent towards negative y, so the sign is turned to make the widest
        // sideways move a positive number.
        widest = -small->position.y > widest ? -small->position.y : widest;
    }
    std::printf("frigate asked aside on tick %d, moved %.1f aside, done on tick %d with the mothership at x %.1f\n",
                askedAt, widest, endedAt, big->position.x);
    // The tick is 1 and not 0 because the velocity is set only after the navigate call of tick 0;
    // the call of tick 1 is the first to find the mothership moving.
    EXPECT_EQ(1, askedAt) << "asked on the first tick the mothership moves towards it";
    // The frigate need not reach the full 1000 before it is released, but it must get most of the
    // way.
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
    // The profile is odd, with opposite inputs giving opposite pitches, and it passes zero at 0.5
    // and at 0. With a reciprocal of 4, an input of 0.625 lies 0.125 past the breakpoint at 0.5,
    // and 0.125 times 4 gives half the pitch.
    const float p = 0.4f;
    struct Case {
        float a, pitch;
    };
    // With the derived reciprocals of the defaults (4, 4, 4).
    const Case cases[] = {
        {0.9f, p}, {0.75f, p}, {0.625f, p * 0.5f}, {0.5f, 0.0f}, {0.375f, -p * 0.5f}, {0.125f, -p * 0.5f},
        {0.0f, 0.0f}, {-0.125f, p * 0.5f}, {-0.375f, p * 0.5f}, {-0.625f, -p * 0.5f}, {-0.9f, -p},
    };
    // Running this row's parser derives the reciprocals that aishipDescendPitch works with, so it
    // has to come before the loop. The value is an array and not a literal because the parser is
    // handed writable text.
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
    // A parade order points to an array of ships; these hold just the one host that is paraded
    // round.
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
    // The three answers are 1 for a ship that may be asked, 0 for one that may not and -1 for a
    // ship that shares the passer's order. The two halted rows differ only in the passer's protect
    // flag, which turns 1 into 0.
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
        // A shared order wins over the other settings. Otherwise the passer gets an order of its
        // own, or none at all, so that orders are compared by identity and not by content.
        passer->order = c.sameOrder ? &own : (c.passerHasOrder ? &theirs : nullptr);
        EXPECT_EQ(c.expected, aishipMayAskToMoveAside(ship, passer)) << c.name;
    }
    // The orders are locals of the loop body, so the ships must not keep pointing at them.
    // Clearing both also sets up the next check, a ship without an order.
    ship->order = nullptr;
    passer->order = nullptr;
    EXPECT_EQ(1, aishipMayAskToMoveAside(ship, passer)) << "a ship without an order";
    Ship* drone = ship;
    const int32_t type = drone->shipType;
    // The frigate stands in for a drone by its type alone; in the check just before, the same ship
    // could be asked, so the type makes the whole difference.
    drone->shipType = Drone;
    EXPECT_EQ(0, aishipMayAskToMoveAside(drone, passer)) << "a drone is never disturbed";
    drone->shipType = type;
}

namespace {

// Two ships side by side in open space, their blobs rebuilt: a probe flight
// aimed at the neighbour's centre, with the obscured test and an at-once
// return, reports 1 exactly when the avoidance walk got to test the neighbour.
class AvoidingNeighbours : public FlyingToAPoint {
protected:
    Ship* flyer() { return contents.ships[3]; }
    Ship* neighbour() { return contents.ships[4]; }
    void SetUp() override
    {
        FlyingToAPoint::SetUp();
        // The two ships stand 40 apart in x. Both are placed before the rebuild, because the blobs
        // are made from the ships' positions at that moment.
        place(flyer(), {-2000.0f, -1500.0f, 0.0f});
        place(neighbour(), {-1960.0f, -1500.0f, 0.0f});
        collBlobsRebuild();
    }
    static void place(UnivObject* object, const Vector3& position)
    {
        object->position = position;
        // The collision bounds do not follow a position written by hand. Without this update the
        // worldCollCentre that probe() aims at would still be the old one.
        collUpdateWorldBounds(object);
    }
    uint32_t probe(Ship* ship, const UnivObject* target, uint32_t flags = 0)
    {
        // State 2 is that of a flight under way, so the call skips the start of a flight. Together
        // with the zero velocity this gives each probe the same beginning, whatever the last one
        // left behind.
        ship->flyState = 2;
        ship->velocity = {0.0f, 0.0f, 0.0f};
        const Vector3 at = target->worldCollCentre;
        return aishipNavigateToPoint(ship, &at, NAV_CHECK_OBSCURED | NAV_RETURN_AT_ONCE | flags, 0.0f, nullptr);
    }
};

} // namespace

TEST_F(AvoidingNeighbours, PartnersSalvagersAndUnseenCloakedShipsAreNotAvoided)
{
    Ship* ship = flyer();
    Ship* other = neighbour();
    Ship* stranger = contents.ships[5];
    // The links differ by address and by master; the grouped cases pass one link twice for a
    // shared station, or both for separate stations.
    ResearchLink stationA{};
    ResearchLink stationB{};
    stationA.master = contents.ships[6];
    stationB.master = contents.ships[7];
    SalCapData own{};
    SalCapData theirs{};
    GroupOrder formation{};
    struct Case {
        const char* name;
        std::function<void()> arrange;
        uint32_t flags;
        uint32_t expected;
    };
    // Makes a ship a salvager by its flag and by pointing its type data at a local record. The
    // loop below copies the saved ship back, so the pointer does not outlive the record.
    auto salvager = [](Ship* s, SalCapData* data) {
        s->flags2 |= SHIP2_Salvager;
        s->typeData = reinterpret_cast<uint8_t*>(data);
        s->typeDataSize = int32_t(sizeof *data);
    };
    auto grouped = [&](ResearchLink* shipLink, ResearchLink* otherLink) {
        ship->flags |= SOF_Grouped;
        other->flags |= SOF_Grouped;
        ship->researchLink = shipLink;
        other->researchLink = otherLink;
    };
    // Makes both ships salvagers, each with the prize it is given, so a case needs to say only
    // whether the prizes are the same.
    auto rivals = [&](UnivObject* shipPrize, UnivObject* otherPrize) {
        salvager(ship, &own);
        salvager(other, &theirs);
        own.prize = shipPrize;
        theirs.prize = otherPrize;
    };
    // The first case is the yardstick: with nothing arranged the neighbour is tested and the probe
    // returns 1. A case that expects 0 therefore shows that its own arrangement takes the
    // neighbour out.
    const Case cases[] = {
        {"a plain neighbour", [] {}, 0, 1},
        {"it docks with the flyer", [&] { other->dockHostRef = ship; }, 0, 0},
        {"it rides on the flyer", [&] { attachShipTo(other, ship); }, 0, 0},
        {"the flyer docks with anyone", [&] { ship->dockHostRef = stranger; }, 0, 0},
        {"a kamikaze flyer", [&] { ship->flags2 |= SHIP2_Kamikaze; }, 0, 0},
        {"a drone-led sphere is stepped", [&] { aishipDroneSphereSwitch = 1; }, 0, 0},
        {"one research station", [&] { grouped(&stationA, &stationA); }, 0, 0},
        {"two research stations", [&] { grouped(&stationA, &stationB); }, 0, 1},
        {"cloaked and unseen", [&] { other->flags |= SOF_Cloaked; }, 0, 0},
        {"cloaked and seen by the flyer's player",
         [&] {
             other->flags |= SOF_Cloaked;
             // The mask has one bit for each player index: for an owner with index 1 the value is
             // 2. Apart from this bit the case equals the one before it, so being seen is what
             // brings avoidance back.
             other->seenByPlayers = 1u << ship->owner->index;
         },
         0, 1},
        {"the salvager's latched prize",
         [&] {
             salvager(ship, &own);
             own.prize = other;
             // This field alone separates the case from the next one: a prize is avoided like
             // other ships until it is set.
             own.noPrizeCollision = 1;
         },
         0, 0},
        {"the salvager's prize before it latches",
         [&] {
             salvager(ship, &own);
             own.prize = other;
         },
         0, 1},
        {"a salvager closing on its point",
         [&] {
             salvager(ship, &own);
             own.salCapState = SALCAP_CLOSE_ON_POINT;
         },
         0, 0},
        {"a salvager after the same prize", [&] { rivals(stranger, stranger); }, 0, 0},
        {"salvagers after different prizes", [&] { rivals(stranger, contents.ships[6]); }, 0, 1},
        {"its own formation, ignored as a cover",
         [&] {
             // The same pair is set up again in the next case without the navigation flag, and
             // there it counts as a cover. Sharing a formation is thus not enough; the caller has
             // to ask for it to be ignored.
             ship->formationOrder = &formation;
             other->formationOrder = &formation;
         },
         NAV_OBSCURE_IGNORE_FORMATION, 0},
        {"its own formation as a cover", [&] {
             ship->formationOrder = &formation;
             other->formationOrder = &formation;
         },
         0, 1},
        {"the dock host, ignored as a cover", [&] { ship->dockHost = other; }, NAV_OBSCURE_IGNORE_DOCKHOST, 0},
    };
    for (const Case& c : cases) {
        // Both ships are saved whole, since the cases change flags, links, type data and orders,
        // and the probe itself changes the flight state. Copying them back undoes all of it
        // without a list of fields.
        const Ship saved[2] = {*ship, *other};
        own = {};
        theirs = {};
        c.arrange();
        EXPECT_EQ(c.expected, probe(ship, other, c.flags)) << c.name;
        // Only the riding case leaves an attachment. It is released before the saved copies
        // overwrite the ships, while both still hold the state that belongs to it.
        if (attachRecord(other) != nullptr) {
            attachShipRelease(other);
        }
        *ship = saved[0];
        *other = saved[1];
        // The switch is a global and not part of either ship, so the copies above do not reset it.
        aishipDroneSphereSwitch = 0;
    }
}

TEST_F(AvoidingNeighbours, TheResourceACollectOrderAimsAtIsNotAvoided)
{
    Ship* ship = flyer();
    ResourceObject* rock = contents.asteroids[0];
    // The ship is put 20 beyond the rock's own avoidance radius on the negative x side, close
    // enough for the first probe to find the rock.
    const float reach = rock->statics->collision.avoidRadius + 20.0f;
    place(ship, {rock->position.x - reach, rock->position.y, rock->position.z});
    collBlobsRebuild();
    GroupOrder collect{};
    collect.type = ORDER_COLLECT;
    ship->order = &collect;
    // The two probes differ only in the target of the collect order. The first aims the order at
    // another rock, which shows that having such an order does not switch avoidance off by itself.
    collect.resourceTarget = contents.asteroids[1];
    EXPECT_EQ(1u, probe(ship, rock)) << "another rock is avoided";
    collect.resourceTarget = rock;
    EXPECT_EQ(0u, probe(ship, rock)) << "the rock it harvests";
    ship->order = nullptr;
}

TEST_F(AvoidingNeighbours, ACapitalShipShootsTheAsteroidAheadOfIt)
{
    Ship* ship = frigate();
    ResourceObject* rock = contents.asteroids[0];
    // A capital ship that outranks the rock's right of way.
    auto* statics = static_cast<ShipStatics*>(ship->statics);
    // These fields belong to the statics the ship points to and not to the ship, so the changes
    // reach beyond it and are set again at the end of the test.
    statics->isCapitalShip = 1;
    const uint8_t rank = statics->rightOfWay;
    // One more than the rock's value is the smallest rank that outranks it.
    statics->rightOfWay = uint8_t(rock->statics->rightOfWay + 1);
    // The distance is both avoidance radii plus 50, so it fits the sizes of the ship and the rock
    // without a fixed number.
    const float reach = rock->statics->collision.avoidRadius + statics->collision.avoidRadius + 50.0f;
    struct Case {
        const char* name;
        uint16_t orderType, orderFlags;
        bool hasOrder;
        float heading; // x velocity: +1 towards the rock
        bool fires;
    };
    // The first two cases fire; each of the others changes one thing that holds the shot back: the
    // direction of flight, an attack order, or one of two attack flags on a move order.
    const Case cases[] = {
        {"no order", 0, 0, false, 1.0f, true},
        {"moving", ORDER_MOVE, 0, true, 1.0f, true},
        {"flying away from it", 0, 0, false, -1.0f, false},
        {"attacking", ORDER_ATTACK, 0, true, 1.0f, false},
        {"moving with passive attack", ORDER_MOVE, ORDERFLAG_PASSIVEATTACK, true, 1.0f, false},
        {"attack-moving", ORDER_MOVE, ORDERFLAG_MOVEATTACK, true, 1.0f, false},
    };
    for (const Case& c : cases) {
        place(ship, {rock->position.x - reach, rock->position.y, rock->position.z});
        collBlobsRebuild();
        GroupOrder order{};
        order.type = c.orderType;
        order.flags = c.orderFlags;
        ship->order = c.hasOrder ? &order : nullptr;
        ship->flyState = 2;
        // Only the velocity turns round for a heading of -1. The destination below stays the rock,
        // so the test tells flying towards it from merely being sent to it.
        ship->velocity = {100.0f * c.heading, 0.0f, 0.0f};
        // The shot at the rock clears the ship's firing marker.
        ship->firing = 1;
        const Vector3 at = rock->worldCollCentre;
        aishipNavigateToPoint(ship, &at, 0, 0.0f, nullptr);
        EXPECT_EQ(c.fires, ship->firing == 0) << c.name;
    }
    ship->order = nullptr;
    statics->isCapitalShip = 0;
    statics->rightOfWay = rank;
}

TEST_F(AvoidingNeighbours, AFormationMovesAsideWithItsLeader)
{
    Ship* big = mothership();
    Ship* member = frigate();
    Ship* leader = contents.ships[5];
    // The member lies 1500 ahead, exactly on the mothership's line, and the leader 300 to the left
    // of that line. The two positions call for different sides, which shows whose position counts.
    place(big, {-2000.0f, 2000.0f, 0.0f});
    place(member, {-500.0f, 2000.0f, 0.0f});
    place(leader, {-500.0f, 2300.0f, 0.0f});
    collBlobsRebuild();
    GroupOrder formation{};
    // The list is made for two ships and gets exactly two. The leader goes in first, and that
    // place makes it the leader of the formation.
    formation.ships = selListAlloc(2);
    formation.ships->ship[formation.ships->numShips++] = leader;
    formation.ships->ship[formation.ships->numShips++] = member;
    member->formationOrder = &formation;
    leader->formationOrder = &formation;

    big->flyState = 2;
    big->velocity = {40.0f, 0.0f, 0.0f};
    const Vector3 destination = {6000.0f, 2000.0f, 0.0f};
    // A single call is enough, with no universe tick: the request is made while the mothership
    // navigates, so the flags can be read straight away.
    aishipNavigateToPoint(big, &destination, 0, 0.0f, nullptr);
    EXPECT_EQ(0u, member->flags2 & SHIP2_MovingAside) << "the member in the path follows its leader";
    ASSERT_NE(0u, leader->flags2 & SHIP2_MovingAside);
    EXPECT_EQ(big, leader->movingAsideFor);
    // The expected y is 2300 - 1000 = 1300. Judged by its own place, 300 to the left, the leader
    // would have been sent further left, as the second case of WhereAShipMovesAside shows.
    EXPECT_NEAR(leader->position.y - 1000.0f, leader->moveAsideDestination.y, 1e-3f)
        << "the member lies on the mothership's path, so the leader goes to the mothership's right";

    const Vector3 asideBefore = leader->moveAsideDestination;
    const Vector3 offset = {0.0f, -300.0f, 0.0f};
    const Vector3 travel = {1.0f, 0.0f, 0.0f};
    aishipFormationMoveAside(member, big, &offset, &travel);
    EXPECT_EQ(asideBefore.y, leader->moveAsideDestination.y) << "a leader already moving aside is left alone";

    // The move aside is cancelled and both links are cleared before the list is released, because
    // the ships would otherwise keep pointers to a formation that ends with this test.
    aishipCancelRowAside(leader);
    member->formationOrder = nullptr;
    leader->formationOrder = nullptr;
    memRelease(formation.ships);
}

TEST(AishipScript, RowDetailsSetRankAndDistanceAndRefuseUnknownTypes)
{
    const TweakEntry* row = tweakTableFind(aishipTweakTable, "rowDetails");
    ASSERT_NE(nullptr, row);
    // The tables are global, so the carrier's entries are saved here and put back below; other
    // tests would otherwise see the new numbers.
    const uint8_t rank = aishipRightOfWay[Carrier];
    const float distance = aishipMoveAsideDistance[Carrier];
    // The fields are type, rank and distance. The spaces before the last one check that padding is
    // accepted, and 900.5 that the distance keeps its fraction.
    char value[] = "Carrier,2,  900.5";
    row->parser("", value, row->variable, row->size);
    EXPECT_EQ(2, aishipRightOfWay[Carrier]);
    EXPECT_FLOAT_EQ(900.5f, aishipMoveAsideDistance[Carrier]);
    aishipRightOfWay[Carrier] = rank;
    aishipMoveAsideDistance[Carrier] = distance;

    char unknown[] = "Cruiser,1,1000";
    // The exit happens in the child process of the death test, so this test goes on. The line
    // number is matched by a pattern because the row is parsed directly here and not while a
    // script is being read.
    EXPECT_EXIT(row->parser("", unknown, row->variable, row->size), testFatalExit(),
                "Invalid shiptype read at line [0-9]+ in aiship.script: Cruiser,1,1000");
}

// The message names the line of the script that holds the unknown type.
TEST(AishipScript, AnUnknownTypeIsReportedWithItsLineNumber)
{
    TempFolder data;
    // The comment and the empty line count too: the rowDetails line is the fourth of the file, and
    // the message has to say 4.
    data.write("AIShip.script", "; right of way\nVELOCITY_SCALE_FACTOR 1.0\n\nrowDetails Cruiser,1,1000\n");
    ASSERT_TRUE(fileBasePathSet(data.path().c_str()));
    EXPECT_EXIT(tweakFileLoad(nullptr, "AIShip.script", aishipTweakTable), testFatalExit(),
                "Invalid shiptype read at line 4 in aiship.script: Cruiser,1,1000");
    // The base path is global and still names the temporary folder, so it is set again before the
    // test ends.
    fileBasePathSet("");
}

TEST_F(FlyingToAPoint, TheSampleScriptDerivesTheDescendProfile)
{
    tweakFileLoad(nullptr, "AIShip.script", aishipTweakTable);
    // An input of 0.625 lies halfway between the breakpoints 0.5 and 0.75, so half of the pitch of
    // 0.4 comes out.
    EXPECT_NEAR(0.2f, aishipDescendPitch(0.625f, 0.4f), 1e-6f) << "eases between the breakpoints";
    EXPECT_EQ(4, aishipRightOfWay[Mothership]);
}

TEST_F(FlyingToAPoint, WhereAShipMovesAside)
{
    Ship* ship = interceptor();
    Ship* r1Mothership = mothership();
    Ship* passerFrigate = frigate();
    Ship* passerFighter = contents.ships[4];
    // A type without a distance of its own gets one worked out from its avoidance radius, scaled
    // and then enlarged by a fixed amount; the last case expects exactly this.
    const float fighterBy = AVOID_ROW_SHIP_BY_SCALE * passerFighter->statics->collision.avoidRadius +
                            AVOID_ROW_SHIP_BY_ADD;
    struct Case {
        const char* name;
        Ship* passer;
        Vector3 offset, travel, aside;
    };
    // The heights -301 and -299 lie on either side of the limit of 300 below a frigate, where the
    // choice changes from down to up. For a climb along (1, 0, 2) the side comes from the level
    // part of the travel; straight up has no level part, so no direction is left and the ship
    // stays.
    const Case cases[] = {
        {"dead ahead of the R1 mothership: to its right", r1Mothership, {500, 0, 0}, {1, 0, 0}, {0, -1000, 0}},
        {"left of the R1 mothership: further left", r1Mothership, {500, 200, 0}, {1, 0, 0}, {0, 1000, 0}},
        {"ahead of a frigate: up by its distance", passerFrigate, {500, 0, 0}, {1, 0, 0}, {0, 0, 1000}},
        {"well below a frigate: down", passerFrigate, {500, 0, -301}, {1, 0, 0}, {0, 0, -1000}},
        {"a little below a frigate: still up", passerFrigate, {500, 0, -299}, {1, 0, 0}, {0, 0, 1000}},
        {"a frigate climbing steeply: sideways", passerFrigate, {0, 0, 500}, {1, 0, 2}, {0, -1000, 0}},
        {"a frigate climbing straight up: nowhere", passerFrigate, {0, 0, 500}, {0, 0, 1}, {0, 0, 0}},
        {"a type without a distance: from its size", passerFighter, {500, 0, 0}, {1, 0, 0}, {0, 0, fighterBy}},
    };
    for (const Case& c : cases) {
        ship->position = {100.0f, 200.0f, 300.0f};
        // The offset and the travel direction are passed in, so the real positions of the passers
        // do not matter. The ship's own position does, as the aside point is added to it.
        aishipMoveAsideStart(ship, c.passer, &c.offset, &c.travel);
        EXPECT_NEAR(100.0f + c.aside.x, ship->moveAsideDestination.x, 1e-2f) << c.name;
        EXPECT_NEAR(200.0f + c.aside.y, ship->moveAsideDestination.y, 1e-2f) << c.name;
        EXPECT_NEAR(300.0f + c.aside.z, ship->moveAsideDestination.z, 1e-2f) << c.name;
        EXPECT_EQ(c.passer, ship->movingAsideFor) << c.name;
        EXPECT_NE(0, ship->enginesOff & AISHIP_HOLD_MOVE_ASIDE) << c.name;
        // The ship is sent to the very spot it is on, with the arrival test switched on. Getting 0
        // instead of an arrival shows that the hold is checked before the destination is looked
        // at.
        const Vector3 here = ship->position;
        EXPECT_EQ(0u, aishipNavigateToPoint(ship, &here, NAV_ARRIVE_TEST, 0.0f, nullptr))
            << c.name << ": while the hold is on nobody else flies the ship";
        // Cancelling has to take the hold off again, or the next case would start with a ship that
        // is already moving aside.
        aishipCancelRowAside(ship);
        EXPECT_EQ(0, ship->enginesOff) << c.name;
    }
}

TEST_F(FlyingToAPoint, AFlightStartSetsTheDescendProfileFromTheClimb)
{
    Ship* ship = frigate();
    const float from = ship->position.z;
    struct Case {
        const char* name;
        Vector3 offset;
        float factor;
    };
    // The size of the factor is one over the height difference, 1/2000 here, for climbing and
    // descending alike. It is negative only when the level distance is small against the drop, as
    // 100 is against 2000. A height of 99, or a level distance of 1000 for 500 of height, gives no
    // profile at all.
    const Case cases[] = {
        {"steeply down: descends keeping its bearing", {100, 0, -2000}, -1.0f / 2000.0f},
        {"down at a slant: the full profile", {1500, 0, -2000}, 1.0f / 2000.0f},
        {"up at a slant", {0, 1500, 2000}, 1.0f / 2000.0f},
        {"too little height", {0, 0, -99}, 0.0f},
        {"too flat", {1000, 0, -500}, 0.0f},
    };
    for (const Case& c : cases) {
        ship->flyState = 0;
        // The 7 is a marker that no flight start would produce: the frigate's value must be
        // overwritten, even by 0, while the fighter's further down must still be there after the
        // call.
        ship->descendFactor = 7.0f;
        const Vector3 destination = {ship->position.x + c.offset.x, ship->position.y + c.offset.y,
                                     from + c.offset.z};
        aishipNavigateToPoint(ship, &destination, 0, 0.0f, nullptr);
        EXPECT_FLOAT_EQ(c.factor, ship->descendFactor) << c.name;
        EXPECT_EQ(2, ship->flyState) << c.name;
    }
    Ship* fighter = interceptor();
    fighter->flyState = 0;
    fighter->descendFactor = 7.0f;
    const Vector3 below = {fighter->position.x, fighter->position.y, fighter->position.z - 2000.0f};
    aishipNavigateToPoint(fighter, &below, 0, 0.0f, nullptr);
    EXPECT_EQ(7.0f, fighter->descendFactor) << "a ship without a descend pitch keeps no profile";
}

TEST_F(AvoidingNeighbours, AHeldShipOrACoveredPointGivesNoThrust)
{
    Ship* ship = flyer();
    ship->force = {0.0f, 0.0f, 0.0f};
    ship->enginesOff = 1;
    ship->flyState = 0;
    // The point lies in negative x, directly away from the neighbour, so nothing but the hold can
    // keep the ship from flying there.
    const Vector3 away = {ship->position.x - 1000.0f, ship->position.y, ship->position.z};
    EXPECT_EQ(0u, aishipNavigateToPoint(ship, &away, NAV_CHECK_OBSCURED, 0.0f, nullptr));
    // The state still being 0 shows that the call returned before it even began a flight.
    EXPECT_EQ(0, ship->flyState) << "a held ship is not flown at all";
    ship->enginesOff = 0;
    EXPECT_EQ(1u, probe(ship, neighbour())) << "the neighbour covers the point";
    // The force was zeroed at the start and no tick has run since, so a zero here means that
    // neither of the two calls added any thrust.
    EXPECT_EQ(0.0f, vecDot(&ship->force, &ship->force)) << "and the ship is not thrust that tick";
    EXPECT_EQ(0u, aishipNavigateToPoint(ship, &away, 0, 0.0f, nullptr));
    EXPECT_NE(0.0f, vecDot(&ship->force, &ship->force)) << "a free flight thrusts";
}

TEST_F(AvoidingNeighbours, TheDesiredSpeedIsFlooredThenTheExtraAddedThenCapped)
{
    // Alone in open space, unturned and at rest, with thrust enough for any
    // change in one tick: the thrust shows the velocity the ship wants.
    Ship* ship = flyer();
    place(ship, {-9000.0f, -9000.0f, 0.0f});
    place(neighbour(), {9000.0f, 9000.0f, 0.0f});
    collBlobsRebuild();
    ship->rotation = {1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f};
    // With practically unlimited strength the ship can reach its wanted velocity within one step,
    // so the force is not cut and can be turned back into that velocity.
    for (float& strength : ship->thrustStrength) {
        strength = 1e30f;
    }
    const float top = tacticsMaxVelocityGet(ship);
    // The cases near the ship want up to 200 from the distance alone, so the top speed must lie
    // above that or it would cap them and change the expected values.
    ASSERT_GT(top, 250.0f);
    const Vector3 sideways = {0.0f, top, 0.0f};
    const Vector3 slow = {10.0f, 0.0f, 0.0f};
    // The extra of full top speed sideways plus 200 forwards is faster than the ship may go. This
    // ratio shortens the sum to the top speed while keeping its direction.
    const float diagonal = top / float(mathFastSqrt(double(200.0f * 200.0f + top * top)));
    struct Case {
        const char* name;
        Vector3 offset; // of the destination from the ship
        bool noDestination;
        // The sign selects the meaning: a negative speed is the least speed to fly at, a positive
        // one is a cap, and 0 sets neither, leaving only the ship's top speed.
        float speed;
        const Vector3* extra;
        Vector3 expected;
    };
    // The order shows in the fifth case: a distance of 50 gives 5, the floor raises it to 20 and
    // the extra makes it 30. Adding the extra first would give 15 and then 20.
    const Case cases[] = {
        {"far: the top speed", {100000.0f, 0.0f, 0.0f}, false, 0.0f, nullptr, {top, 0.0f, 0.0f}},
        {"near: a tenth of the distance", {0.0f, 0.0f, 1000.0f}, false, 0.0f, nullptr, {0.0f, 0.0f, 100.0f}},
        {"slow: raised to the least speed", {0.0f, 50.0f, 0.0f}, false, -20.0f, nullptr, {0.0f, 20.0f, 0.0f}},
        {"a positive speed caps", {0.0f, 0.0f, -10000.0f}, false, 60.0f, nullptr, {0.0f, 0.0f, -60.0f}},
        {"the extra after the floor", {50.0f, 0.0f, 0.0f}, false, -20.0f, &slow, {30.0f, 0.0f, 0.0f}},
        {"the extra before the cap", {2000.0f, 0.0f, 0.0f}, false, -20.0f, &sideways,
         {200.0f * diagonal, top * diagonal, 0.0f}},
        {"no destination: the extra alone, no floor", {}, true, -20.0f, &slow, {10.0f, 0.0f, 0.0f}},
    };
    const float mass = ship->statics->mass;
    for (const Case& c : cases) {
        ship->flyState = 2;
        ship->velocity = {0.0f, 0.0f, 0.0f};
        ship->force = {0.0f, 0.0f, 0.0f};
        const Vector3 destination = vecAdd(ship->position, c.offset);
        aishipNavigateToPoint(ship, c.noDestination ? nullptr : &destination, 0, c.speed, c.extra);
        // The ship starts from rest, so force times step divided by mass is the change of
        // velocity, and that change is the whole velocity it wants.
        const Vector3 wanted = {ship->force.x * universe.step / mass, ship->force.y * universe.step / mass,
                                ship->force.z * universe.step / mass};
        EXPECT_NEAR(c.expected.x, wanted.x, 0.01f) << c.name;
        EXPECT_NEAR(c.expected.y, wanted.y, 0.01f) << c.name;
        EXPECT_NEAR(c.expected.z, wanted.z, 0.01f) << c.name;
    }
}

TEST_F(AvoidingNeighbours, AStrikeCraftOnAnAttackIsPushedHarderByWhatItAvoids)
{
    // Told to stay where it is, beside its neighbour, with thrust enough for
    // any change in one tick: the thrust shows the neighbour's push alone.
    Ship* ship = flyer();
    ASSERT_TRUE(univShipTypeIsStrikeCraft(ship->shipType));
    ship->rotation = {1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f};
    for (float& strength : ship->thrustStrength) {
        strength = 1e30f;
    }
    // Returns the strength of the push for a given order. The flight starts afresh from rest with
    // the ship's own position as the destination, so no part of the force comes from wanting to
    // get somewhere.
    auto pushWith = [&](GroupOrder* order) {
        ship->order = order;
        ship->flyState = 2;
        ship->velocity = {0.0f, 0.0f, 0.0f};
        ship->force = {0.0f, 0.0f, 0.0f};
        const Vector3 here = ship->position;
        aishipNavigateToPoint(ship, &here, 0, 0.0f, nullptr);
        return float(mathFastSqrt(double(vecDot(&ship->force, &ship->force))));
    };
    GroupOrder move{};
    move.type = ORDER_MOVE;
    GroupOrder attack{};
    attack.type = ORDER_ATTACK;
    const float idle = pushWith(nullptr);
    // Without this check a neighbour out of reach would give 0 each time, and the comparisons
    // below would hold without showing anything.
    ASSERT_GT(idle, 0.0f) << "the neighbour pushes";
    EXPECT_EQ(idle, pushWith(&move)) << "another order keeps the usual scale";
    // The push is divided by the scale factor, so replacing the usual factor by the combat one
    // multiplies the idle push by the first over the second.
    EXPECT_NEAR(idle * AVOID_OBJ_SCALE_FACTOR / COMBAT_AVOID_OBJ_SCALE_FACTOR, pushWith(&attack), idle * 1e-3f)
        << "an attack scales the push by the combat factor";
    // The orders are locals of this test, so the ship must not keep pointing at the last one.
    ship->order = nullptr;
}
