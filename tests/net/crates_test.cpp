// Crates: the class and type choice, when crates appear and expire, which
// ship opens one and what its owner receives.
#include <gtest/gtest.h>

#include "../support/test_universe.h"
#include "core/rng.h"
#include "ingame/rm.h"
#include "net/crates.h"
#include "net/netglue.h"
#include "universe/bob.h"
#include "universe/otherstatics.h"
#include "universe/statics.h"
#include "universe/staticsload.h"
#include "universe/univ.h"
#include "universe/univnew.h"

namespace {

// Prepares a universe in which crates can exist: the crate derelict's statics are loaded, the
// blobs are built and the game option is on. The tests then set tunables to force a certain
// outcome and advance with tick, or open a crate directly with cratesOpen. Draws come from the
// universe's random stream, so a test that needs an exact amount reads the stream ahead and
// rewinds it.
class Crates : public TestUniverseFixture {
protected:
    const uint16_t savedFlags = gameDescription.flag;
    void SetUp() override
    {
        TestUniverseFixture::SetUp();
        // The tests write to the crate tunables and probabilities freely, so this call runs both
        // before and after each of them.
        cratesStartup();
        // The loader takes only marked types, so the mark has to be set before the load; the
        // assertion then stops the test if the crate's statics did not arrive.
        derelictStatics[CRATE_DERELICT_TYPE].loadFlags |= STATICS_NEEDED;
        univStaticsLoadMarked(false);
        ASSERT_TRUE(derelictStatics[CRATE_DERELICT_TYPE].loadFlags & STATICS_LOADED);
        testUniverseSampleBlobsSet();
        bobBuild(&univBobProperties, &universe.blobs);
        gameDescription.flag = uint16_t(gameDescription.flag | CRATES_ENABLED);
    }
    void TearDown() override
    {
        gameDescription.flag = savedFlags;
        cratesStartup();
        TestUniverseFixture::TearDown();
    }
    Ship* ship(int i) { return contents.ships[size_t(i)]; }
    // Counts by walking the derelict list, as a check on universe.crateCount that does not depend
    // on it. Dead crates can still be in the list and are left out.
    static int32_t crates()
    {
        int32_t count = 0;
        for (ListNode* node = universe.derelicts.head; node != nullptr; node = node->next) {
            const auto* derelict = static_cast<const Derelict*>(node->object);
            count += derelict->derelictType == CRATE_DERELICT_TYPE && (derelict->flags & SOF_Dead) == 0;
        }
        return count;
    }
    // One universe tick as far as crates see it.
    static void tick()
    {
        // Frame and time move before the update, so cratesUpdate already sees the new tick.
        universe.frame++;
        universe.time += universe.step;
        cratesUpdate();
    }
    // A crate beside the ship.
    static Derelict* crateBeside(const Ship* near)
    {
        const Vector3 at = vecAdd(near->position, Vector3{0.0f, 0.0f, 1500.0f});
        return univNewDerelictOfType(CRATE_DERELICT_TYPE, &at);
    }
    // The next frame on which crates are examined.
    static void toExaminedFrame()
    {
        // Stops one frame short of the examined one, because tick adds one to the frame before it
        // updates the crates.
        while ((int32_t(universe.frame + 1) & CRATES_ArePlayersNearUpdateMask) != CRATES_ArePlayersNearUpdateFrame) {
            universe.frame++;
        }
    }
    // Player 0's ships of a type.
    static int32_t shipsOf(int32_t type)
    {
        int32_t count = 0;
        for (ListNode* node = universe.ships.head; node != nullptr; node = node->next) {
            const auto* s = static_cast<const Ship*>(node->object);
            count += s->owner == &universe.players[0] && s->shipType == type;
        }
        return count;
    }
};

TEST_F(Crates, TheDefaultThresholdsGiveAlmostAlwaysTheFirstClass)
{
    struct Case {
        double draw;
        int32_t defaults, ascending;
    };
    // By default nearly all draws fall in class 1, and only 0.995 reaches class 8. With the
    // ascending thresholds set below, 0.15 is above 0.1 but not above 0.2 and gives class 2, while
    // 0.99 lies above the last threshold of 0.8 and gives class 8.
    const Case cases[] = {{0.0, 1, 1}, {0.05, 1, 1}, {0.15, 1, 2}, {0.55, 1, 6},
                          {0.7, 1, 7}, {0.99, 1, 8}, {0.995, 8, 8}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.defaults, cratesClassOf(c.draw)) << c.draw;
    }
    // The order of these pointers is the order of the classes 1 to 6, which get 0.1 to 0.6; the
    // resource class comes seventh with 0.8.
    float* thresholds[] = {&CrateClassProbCLASS_HeavyCruiser, &CrateClassProbCLASS_Carrier,
                           &CrateClassProbCLASS_Destroyer,    &CrateClassProbCLASS_Frigate,
                           &CrateClassProbCLASS_Corvette,     &CrateClassProbCLASS_Fighter};
    for (int i = 0; i < 6; i++) {
        *thresholds[i] = 0.1f * float(i + 1);
    }
    CrateClassProbCLASS_Resource = 0.8f;
    for (const Case& c : cases) {
        EXPECT_EQ(c.ascending, cratesClassOf(c.draw)) << c.draw;
    }
}

TEST_F(Crates, ATypeIsTheClosestProbabilityAtOrAboveTheDrawAndTheLastOnATie)
{
    // In class 4 a draw of 0.2 finds 0.3 as the closest value that reaches it. A draw of 0.5 finds
    // 0.6 twice and takes the later type, and 0.7 finds nothing. Types left at 0 cannot be chosen
    // by these draws.
    cratesShipProbability[DFGFrigate] = 0.3f;
    cratesShipProbability[IonCannonFrigate] = 0.6f;
    cratesShipProbability[StandardFrigate] = 0.6f;
    cratesShipProbability[HeavyCruiser] = 0.9f;
    EXPECT_EQ(DFGFrigate, cratesShipTypeOf(4, 0.2));
    EXPECT_EQ(StandardFrigate, cratesShipTypeOf(4, 0.5));
    EXPECT_EQ(-1, cratesShipTypeOf(4, 0.7)) << "nothing in the class reaches the draw";
    EXPECT_EQ(HeavyCruiser, cratesShipTypeOf(1, 0.7));
    EXPECT_EQ(-1, cratesShipTypeOf(2, 0.1)) << "every probability 0";
}

TEST_F(Crates, CratesComeEvery380SecondsUpToTheLimitAndExpire)
{
    CRATES_AddACrateProb = -1.0f; // every attempt adds one
    // Long enough that no crate expires while the test fills the universe up to the limit.
    CRATE_EXPIRY_TIME = 100000.0f;
    // The number of ticks that gather one full waiting time; the first loop stops one tick short
    // of it.
    const int32_t perAttempt = int32_t(CRATES_DoWeNeedToAddCratesCheckTime / universe.step);
    for (int32_t i = 0; i < perAttempt - 1; i++) {
        tick();
    }
    EXPECT_EQ(0, universe.crateCount) << "not before 380 s";
    tick();
    EXPECT_EQ(1, universe.crateCount);
    EXPECT_EQ(1, crates());
    for (int32_t i = 0; i < perAttempt; i++) {
        tick();
    }
    EXPECT_EQ(2, universe.crateCount) << "one per player";
    // Two more waiting times pass with the limit reached. The gathered time is not used up, so the
    // next crate could come as soon as there is room.
    for (int32_t i = 0; i < 2 * perAttempt; i++) {
        tick();
    }
    EXPECT_EQ(2, universe.crateCount) << "the limit holds";
    EXPECT_GE(universe.crateCheckTime, CRATES_DoWeNeedToAddCratesCheckTime) << "the time waits for room";

    // Crates older than 300 s go on the next examined frame.
    CRATE_EXPIRY_TIME = 300.0f;
    // About 1520 seconds have passed and the crates appeared at 380 and 760, so they are some 1140
    // and 760 seconds old and both go at once.
    toExaminedFrame();
    tick();
    EXPECT_EQ(0, universe.crateCount);
    EXPECT_EQ(0, crates());

    // Without the option nothing happens.
    gameDescription.flag = uint16_t(gameDescription.flag & ~CRATES_ENABLED);
    // With the option off even the gathered time must stand still.
    const float gathered = universe.crateCheckTime;
    tick();
    EXPECT_EQ(gathered, universe.crateCheckTime);
}

TEST_F(Crates, ThePlacementIsTheSameFromTheSameStream)
{
    uint8_t state[RNG_STATE_BYTES];
    // Saves the stream and rewinds it after the first placement, so both calls draw the same
    // numbers.
    rngStateEncode(RNG_UNIVERSE_STREAM, state);
    const Vector3 first = cratesPlacement();
    ASSERT_TRUE(rngStateDecode(RNG_UNIVERSE_STREAM, state, RNG_STATE_BYTES));
    const Vector3 again = cratesPlacement();
    EXPECT_EQ(first.x, again.x);
    EXPECT_EQ(first.y, again.y);
    EXPECT_EQ(first.z, again.z);
    // Compares squares to avoid a root, with a small allowance for float rounding. Only x and y
    // are held to the radius here.
    EXPECT_LE(first.x * first.x + first.y * first.y, 100000.0f * 100000.0f * 1.0001f) << "inside the universe";
}

TEST_F(Crates, TheFirstShipOfTheBlobOpensTheCrateAndItsOwnerGetsResources)
{
    // No draw can fall at or below -1, so ships and research are ruled out and the crate must give
    // resources.
    CRATES_GetAShip = -1.0f;
    CRATES_GetResearch = -1.0f;
    // A ship of each player beside a crate far from the rest; the first of
    // the two in the blob's order opens it.
    Ship* mine = ship(4);
    Ship* theirs = ship(TEST_SHIPS_PER_PLAYER + 4);
    const Vector3 away = {0.0f, 0.0f, 40000.0f};
    univObjPlace(mine, &away, false);
    const Vector3 beside = {600.0f, 0.0f, 40000.0f};
    univObjPlace(theirs, &beside, false);
    // The blobs still describe the old positions, so they are built again before a crate is put
    // beside the moved ships.
    bobBuild(&univBobProperties, &universe.blobs);
    Derelict* crate = crateBeside(mine);
    ASSERT_EQ(1, universe.crateCount);
    ASSERT_NE(nullptr, crate->blob);
    UnivObject** members = bobListEntries(crate->blob->members);
    Ship* first = nullptr;
    // Finds which of the two ships comes first in the blob's own list, so the test does not assume
    // which player wins.
    for (int32_t i = 0; i < crate->blob->members->count && first == nullptr; i++) {
        if (members[i] == mine || members[i] == theirs) {
            first = static_cast<Ship*>(members[i]);
        }
    }
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(first, cratesToucher(crate));

    // The resource units it gives, from a copy of the stream: two draws that
    // give nothing, then the raw number.
    PlayerRecord* owner = first->owner;
    uint8_t state[RNG_STATE_BYTES];
    rngStateEncode(RNG_UNIVERSE_STREAM, state);
    rngNext(RNG_UNIVERSE_STREAM);
    rngNext(RNG_UNIVERSE_STREAM);
    // The remainder runs from 0 to 9500, so the amount lies between 500 and 10000, both included.
    const int32_t amount = 500 + int32_t(rngNext(RNG_UNIVERSE_STREAM) % 9501u);
    // Rewinds the stream; otherwise the crate would draw later numbers than the ones just read.
    ASSERT_TRUE(rngStateDecode(RNG_UNIVERSE_STREAM, state, RNG_STATE_BYTES));
    const int32_t before = owner->resourceUnits;
    // Crates are examined only on certain frames, and a single tick now lands on one.
    toExaminedFrame();
    tick();
    EXPECT_EQ(before + amount, owner->resourceUnits);
    EXPECT_EQ(0, universe.crateCount);
    EXPECT_NE(0u, crate->flags & SOF_Dead) << "the crate goes";
}

TEST_F(Crates, TheRewardsInTheirOrder)
{
    PlayerRecord* player = &universe.players[0];
    struct Case {
        const char* what;
        bool hasMothership;
        float carrier, aShip, research, probability;
        int32_t carriers, cruisers;
        bool technology;
    };
    // The chances are 1 for a reward that must come and -1 for one that cannot. The second case
    // shows that a player with a mothership gets no carrier even at a chance of 1, and the third
    // that a class without a usable type passes on to the technology.
    const Case cases[] = {
        {"a carrier for a player without a mothership", false, 1.0f, -1.0f, -1.0f, 0.0f, 1, 0, false},
        {"a group of ships of the chosen type", true, 1.0f, 1.0f, -1.0f, 1.0f, 0, 2, false},
        {"a class with no type falls to the technology", true, 1.0f, 1.0f, 1.0f, 0.0f, 0, 0, true},
    };
    Ship* mothership = player->mothership;
    for (const Case& c : cases) {
        player->mothership = c.hasMothership ? mothership : nullptr;
        CRATES_GetMotherShipCarrierIfDontHaveOne = c.carrier;
        CRATES_GetAShip = c.aShip;
        CRATES_GetResearch = c.research;
        cratesShipProbability[HeavyCruiser] = c.probability;
        cratesShipGroupSize[HeavyCruiser] = 2;
        // Counted anew for each case, since the ships given by earlier cases stay in the universe.
        const int32_t carriers = shipsOf(Carrier), cruisers = shipsOf(HeavyCruiser);
        const uint32_t researched = player->research.researched;
        const int32_t resources = player->resourceUnits;
        Derelict* crate = crateBeside(ship(5));
        cratesOpen(crate, ship(5));
        EXPECT_EQ(carriers + c.carriers, shipsOf(Carrier)) << c.what;
        EXPECT_EQ(cruisers + c.cruisers, shipsOf(HeavyCruiser)) << c.what;
        const bool granted = player->research.researched != researched;
        EXPECT_EQ(c.technology, granted) << c.what;
        if (c.technology) {
            const uint32_t added = player->research.researched & ~researched;
            // This expression keeps only the lowest zero bit: for 1011 the next number is 1100,
            // and the bit missing from the first is 0100. That bit must be among the ones added.
            EXPECT_NE(0u, added & (~researched & (researched + 1))) << "the lowest missing one";
        }
        // None of these three rewards also pays resource units.
        EXPECT_EQ(resources, player->resourceUnits) << c.what;
    }
    // The player record gets its own mothership back whatever the last case left there.
    player->mothership = mothership;
}

} // namespace
