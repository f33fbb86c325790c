/*
 * Checks what the creation functions leave behind: IDs, list membership, starting values, flags,
 * private statics and the random numbers they draw. The tests either inspect the sample objects
 * the fixture has already created or call a creation function and look at the object it returns.
 * Several expected numbers follow from the fixture's population, such as the next free ship or
 * resource ID, so a change to the sample universe changes them too. Tests that need a special ship
 * type edit the type's statics first, because creation reads them at that moment.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <set>

#include "core/rng.h"
#include "core/tweakfiles.h"
#include "tests/support/fatal_exit.h"
#include "tests/support/test_universe.h"
#include "universe/gun.h"
#include "universe/otherstatics.h"
#include "universe/shipstatics.h"
#include "universe/univ.h"
#include "universe/univnew.h"

namespace {

// A node records the list it is linked into, so membership is one pointer comparison and no walk.
// A node that is in no list has a null there.
bool inList(const LinkedList& list, const ListNode& node)
{
    return node.list == &list;
}

using UnivNew = TestUniverseFixture;

} // namespace

// Looks each object up by its own ID and expects the same pointer back. Ships, resources and
// derelicts have separate tables and number their objects independently.
TEST_F(UnivNew, TheIdTablesFindEveryObjectByItsOwnId)
{
    ASSERT_EQ(size_t(2 * TEST_SHIPS_PER_PLAYER), contents.ships.size());
    // Collects the ship IDs without duplicates; if two ships shared one, the set would end up
    // smaller than the list of ships.
    std::set<uint16_t> shipIds;
    for (Ship* ship : contents.ships) {
        shipIds.insert(ship->shipId);
        EXPECT_EQ(ship, univShipFromId(ship->shipId, false));
    }
    EXPECT_EQ(contents.ships.size(), shipIds.size());
    EXPECT_EQ(0, contents.ships.front()->shipId);
    // IDs start at 0, so with n ships the next free one is n.
    EXPECT_EQ(contents.ships.size(), universe.nextShipId);

    // Joined in the order of creation: asteroids, minor asteroids, dust cloud. That is why the
    // index in this vector must equal the resource ID.
    std::vector<ResourceObject*> resources = contents.asteroids;
    resources.insert(resources.end(), contents.minorAsteroids.begin(), contents.minorAsteroids.end());
    resources.push_back(contents.dustCloud);
    for (size_t index = 0; index < resources.size(); ++index) {
        EXPECT_EQ(index, resources[index]->resourceId) << "resources share one ID sequence";
        EXPECT_EQ(resources[index], univResourceFromId(resources[index]->resourceId));
    }
    EXPECT_EQ(contents.shipwreck, univDerelictFromId(contents.shipwreck->derelictId));
}

// Frees one ship ID and then creates another ship. The new ship must take the next unused number
// and leave the freed one empty.
TEST_F(UnivNew, IdsAreNeverReusedWithinAGame)
{
    Ship* gone = contents.ships[3];
    const uint16_t goneId = gone->shipId;
    // Clears the table entry only; the ship itself stays in the universe for the fixture to clean
    // up.
    univIdTableRemove(&univShipIds, goneId);
    const Vector3 at = {0.0f, 0.0f, 0.0f};
    Ship* next = univNewShipLinked(LightInterceptor, R1, &at, 0, 2);
    EXPECT_EQ(contents.ships.size(), next->shipId);
    EXPECT_EQ(nullptr, univShipFromId(goneId, true));
    ResourceObject* asteroid = univNewAsteroid(2, &at);
    // Three asteroids, two minor asteroids and the dust cloud hold 0 to 5, so this one gets 6.
    EXPECT_EQ(6, asteroid->resourceId);
}

// Checks the links from both sides: the order of the ships in the main list, and for each kind the
// lists its nodes must be in or stay out of.
TEST_F(UnivNew, ObjectsAreLinkedIntoTheirKindsLists)
{
    // Ships, in creation order, then the resources and the derelict.
    ListNode* node = universe.allObjects.head;
    for (Ship* ship : contents.ships) {
        // Stops before a null node is read, should the list be shorter than the number of ships.
        ASSERT_NE(nullptr, node);
        EXPECT_EQ(ship, node->object);
        EXPECT_TRUE(inList(universe.ships, ship->shipsNode));
        EXPECT_TRUE(inList(universe.impactable, ship->impactNode));
        node = node->next;
    }
    EXPECT_EQ(contents.ships.size(), universe.ships.count);
    for (ResourceObject* asteroid : contents.asteroids) {
        EXPECT_TRUE(inList(universe.allObjects, asteroid->allNode));
        EXPECT_TRUE(inList(universe.resources, asteroid->resourceNode));
        EXPECT_TRUE(inList(universe.impactable, asteroid->impactNode));
        EXPECT_EQ(0x410003u, asteroid->flags);
    }
    // Minor asteroids go into a list of their own and stay out of the resource and impact lists,
    // so those nodes have no list. Their flags differ from those of a normal asteroid by one bit:
    // 0x410007 against 0x410003.
    for (ResourceObject* small : contents.minorAsteroids) {
        EXPECT_TRUE(inList(universe.minorObjects, small->allNode));
        EXPECT_EQ(nullptr, small->resourceNode.list);
        EXPECT_EQ(nullptr, small->impactNode.list);
        EXPECT_EQ(nullptr, small->blob);
        EXPECT_EQ(0x410007u, small->flags);
    }
    EXPECT_EQ(2u, universe.minorObjects.count);
    EXPECT_EQ(0x610003u, contents.dustCloud->flags);
    EXPECT_NE(nullptr, contents.dustCloud->kindData);
    EXPECT_TRUE(inList(universe.derelicts, contents.shipwreck->derelictNode));
    EXPECT_TRUE(inList(universe.impactable, contents.shipwreck->impactNode));
    EXPECT_EQ(0x400003u, contents.shipwreck->flags);
    EXPECT_EQ(-1, contents.shipwreck->ambientChannel);
    EXPECT_EQ(-1, contents.shipwreck->randomChannel);
}

// Compares each sample ship with the statics of its type and race, so the expected values follow
// the tables and are not written out here.
TEST_F(UnivNew, AShipStartsFromItsStatics)
{
    for (Ship* ship : contents.ships) {
        const auto* statics = static_cast<const ShipStatics*>(ship->statics);
        SCOPED_TRACE(ship->shipId);
        EXPECT_EQ(statics, univShipStatics(ship->shipType, ship->race));
        EXPECT_EQ(&universe.players[ship->race == R1 ? 0 : 1], ship->owner);
        EXPECT_EQ(statics->maxhealth, ship->health);
        EXPECT_EQ(statics->maxfuel, ship->fuel);
        EXPECT_EQ(statics->thruststrength[4], ship->thrustStrength[4]);
        EXPECT_EQ(-20.0f, ship->lastFiredTime);
        EXPECT_EQ(1, ship->tactics);
        // The comparison is strict: a ship of exactly VERYBIGSHIP_SIZE does not get the extra bit.
        const uint32_t big = statics->collision.collspheresize > VERYBIGSHIP_SIZE ? 0x80000u : 0u;
        EXPECT_EQ(0x408003u | big, ship->flags);
        // The type's own data begins directly behind the Ship structure, in the same block of
        // memory.
        EXPECT_EQ(reinterpret_cast<uint8_t*>(ship + 1), ship->typeData);
        EXPECT_NE(nullptr, ship->hyperspaceRecord);
        const auto* guns = static_cast<const ShipGunSet*>(ship->guns);
        if (statics->gunStaticInfo != nullptr) {
            ASSERT_NE(nullptr, guns);
            ASSERT_EQ(statics->gunStaticInfo->numGuns, guns->numGuns);
            for (int32_t index = 0; index < guns->numGuns; ++index) {
                // Each gun points into the statics and holds no copy, so the statics must outlive
                // the ship.
                EXPECT_EQ(&statics->gunStaticInfo->gunStatics[index], guns->guns[index].gunstatic);
                EXPECT_EQ(-1, guns->guns[index].turnSoundHandle);
                EXPECT_EQ(nullptr, guns->guns[index].target);
            }
        } else {
            EXPECT_EQ(nullptr, guns);
        }
        EXPECT_EQ(statics->canBuildShips != 0, ship->shipsInside != nullptr);
        // A new object faces along +x with its up axis along +z.
        EXPECT_EQ(1.0f, ship->rotation.m13);
        EXPECT_EQ(1.0f, ship->rotation.m31);
        EXPECT_EQ(-1.0f, ship->rotation.m22);
    }
}

// Creates the same type twice with different statics. 255 means no block, while 0 already asks for
// one.
TEST_F(UnivNew, PreciseSelectionBlockOnlyWhenTheStaticsAskForIt)
{
    ShipStatics* statics = univShipStatics(LightInterceptor, R2);
    const Vector3 at = {0.0f, 0.0f, 0.0f};
    statics->preciseSelection = 255;
    Ship* without = univNewShipLinked(LightInterceptor, R2, &at, 1, 2);
    EXPECT_EQ(nullptr, without->preciseSelection);
    statics->preciseSelection = 0;
    Ship* with = univNewShipLinked(LightInterceptor, R2, &at, 1, 2);
    ASSERT_NE(nullptr, with->preciseSelection);
    // The block lies behind the type data, so it must begin at least four bytes after the start of
    // that data.
    EXPECT_GE(static_cast<uint8_t*>(with->preciseSelection), with->typeData + 4);
}

// Only schemes 2 and 3 are allowed here. Players 3 and 2 keep their own, player 0 is not allowed
// its own and gets 2, and player 8 lies beyond the eight entries and gets 2 as well.
TEST_F(UnivNew, ColourSchemeIsThePlayersWhenAllowedElseTheFirstAllowed)
{
    ShipStatics* statics = univShipStatics(StandardFrigate, R1);
    const uint8_t allowed[8] = {0, 0, 1, 1, 0, 0, 0, 0};
    std::copy(std::begin(allowed), std::end(allowed), statics->teamColor);
    struct Case {
        uint16_t player;
        uint8_t scheme;
    };
    const Case cases[] = {{3, 3}, {2, 2}, {0, 2}, {8, 2}};
    const Vector3 at = {0.0f, 0.0f, 0.0f};
    for (const Case& c : cases) {
        Ship* ship = univNewShipLinked(StandardFrigate, R1, &at, c.player, 2);
        EXPECT_EQ(c.scheme, ship->colourScheme) << "player " << c.player;
    }
}

// Counts draws by replaying the stream. The number of draws matters because later users of the
// stream would get other values if creation took one more or one less.
TEST_F(UnivNew, ARandomOrientationDrawsExactlyThreeNumbersFromStream10)
{
    const Vector3 at = {0.0f, 0.0f, 0.0f};
    rngStreamReset(10);
    univNewAsteroid(2, &at);
    univNewGasCloud(0, &at);
    const uint32_t afterTwo = rngNext(10);
    rngStreamReset(10);
    // Two objects with three draws each make six, so the seventh value must match the one read
    // after the creations.
    for (int draw = 0; draw < 6; ++draw) {
        rngNext(10);
    }
    EXPECT_EQ(rngNext(10), afterTwo);
    // A ship is placed without a random orientation.
    rngStreamReset(10);
    univNewShipLinked(LightInterceptor, R1, &at, 0, 2);
    // Read right after the ship was made; it must still be the first value of the stream.
    const uint32_t afterShip = rngNext(10);
    rngStreamReset(10);
    EXPECT_EQ(rngNext(10), afterShip);
}

// The first rescale gives the asteroid its own copy of the statics and marks that with flag
// 0x100000. Later ones must write into the same copy, or each would leave a block behind.
TEST_F(UnivNew, RescalingKeepsOnePrivateCopyAndScalesFromTheTypesStatics)
{
    ResourceObject* asteroid = contents.asteroids[0];
    const AsteroidStatics& base = asteroidStatics[2];
    asteroid->scale = 0.5f;
    univAsteroidRescale(asteroid);
    ASSERT_NE(0u, asteroid->flags & 0x100000u);
    ObjStatics* copy = asteroid->statics;
    EXPECT_NE(static_cast<const ObjStatics*>(&base), copy);
    EXPECT_FLOAT_EQ(base.mass * 0.5f, copy->mass);
    EXPECT_FLOAT_EQ(1.0f / (base.mass * 0.5f), copy->inverseMass);
    EXPECT_FLOAT_EQ(base.collision.collspheresize * 0.5f, copy->collision.collspheresize);
    asteroid->scale = 0.25f;
    univAsteroidRescale(asteroid);
    EXPECT_EQ(copy, asteroid->statics);
    // A quarter of the type's mass. Scaling the copy again would give 0.5 times 0.25, an eighth.
    EXPECT_FLOAT_EQ(base.mass * 0.25f, copy->mass);
    const float size = base.collision.collspheresize * 0.25f;
    EXPECT_FLOAT_EQ(size * size, copy->collision.radiusSquared);
    // Too small, negative or not a number: one harvester still.
    for (float scale : {1e-6f, -2.0f, std::nanf("")}) {
        // Not a number fails every ordered comparison, so it needs a case of its own beside the
        // small and the negative scale.
        asteroid->scale = scale;
        univAsteroidRescale(asteroid);
        EXPECT_EQ(1u, static_cast<AsteroidStatics*>(asteroid->statics)->harvestableByMultipleShips) << scale;
    }
}

TEST_F(UnivNew, TheHyperspaceGateIsATurnedDerelictThatIsNotPushed)
{
    // The gate's statics are built by a call of their own, which has to come before a gate is
    // created from them.
    univHyperspaceGateStaticsBuild(&derelictStatics[HyperspaceGate]);
    const HyperspaceGatePlace place = {{100.0f, 0.0f, 0.0f}, 3.14159265f};
    Derelict* gate = univNewHyperspaceGate(&place);
    EXPECT_EQ(HyperspaceGate, gate->derelictType);
    EXPECT_EQ(0x400003u | 0x200004u, gate->flags);
    // Half a turn about up: the heading points along -x.
    EXPECT_NEAR(-1.0f, gate->rotation.m13, 1e-5f);
    // The fixture's shipwreck was the first derelict, so the gate is the second and gets ID 1.
    EXPECT_EQ(1, gate->derelictId);
}

// Each call runs in a child process, which must end with the fatal exit and print the given
// message. The test process goes on unharmed.
TEST(UnivNewDeathTest, AnUnknownTypeIsFatal)
{
    const Vector3 at = {0.0f, 0.0f, 0.0f};
    EXPECT_EXIT(univNewAsteroid(5, &at), testFatalExit(), "univNewAsteroid: no type 5");
    EXPECT_EXIT(univNewShip(35, R1, &at, 0, 2), testFatalExit(), "race 0 has no ship type 35");
}
