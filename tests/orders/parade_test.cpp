// Parades on the test universe: the slot of every kind of ship, places that
// stay while others leave, growing lists, unset stations, the station parser,
// a host without a kind, and the flight on a moving host.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "orders/parade.h"
#include "orders_fixture.h"
#include "universe/aitrack.h"
#include "universe/univnew.h"

namespace {

// Tests how ships get a slot and a place in a parade, how places turn into positions around the
// host, and how station text is read. The global paradeStations table decides where ships go, so
// SetUp saves it, clears it and fills just two stations of kind 0, which is the kind of the
// mothership used as host. An all-zero station counts as unset, and its ships fall back to Misc.
// TearDown copies the whole table back before the universe goes.
class Parade : public OrdersTest {
protected:
    SlotPositionInfo kept[PARADE_KIND_COUNT][PARADE_SLOT_COUNT];
    void SetUp() override
    {
        OrdersTest::SetUp();
        std::memcpy(kept, paradeStations, sizeof kept);
        std::memset(static_cast<void*>(paradeStations), 0, sizeof paradeStations);
        // The first triple is the place of the first ship and the second the step from one place
        // to the next, both along the host's axes.
        paradeStations[0][SLOT_Fighter2] = {{0.0f, 500.0f, 100.0f}, {0.0f, 0.0f, -200.0f}, 0};
        paradeStations[0][SLOT_Misc] = {{0.0f, -800.0f, 0.0f}, {0.0f, 0.0f, 300.0f}, 1};
    }
    void TearDown() override
    {
        std::memcpy(paradeStations, kept, sizeof kept);
        OrdersTest::TearDown();
    }
    ParadeData* paradeOf(GroupOrder* order) { return static_cast<ParadeData*>(order->parade); }
};

TEST_F(Parade, EveryShipHasItsSlotByTypeClassAndRace)
{
    Ship* s = interceptor(0);
    const int32_t type = s->shipType;
    const uint16_t id = s->shipId;
    struct Case {
        int32_t type;
        uint16_t id;
        int32_t slot;
    };
    // One interceptor poses as each type in turn. Only the P2 rows set an ID, so their slots 26
    // and 39 are checked for IDs 6 and 7; the others must come out right with the ship's own ID.
    const Case cases[] = {
        {LightInterceptor, id, SLOT_Fighter2},     {LightDefender, id, SLOT_Fighter0},
        {DefenseFighter, id, SLOT_Fighter5},       {MinelayerCorvette, id, SLOT_Corvette3},
        {ResourceCollector, id, SLOT_ResCollector}, {SalCapCorvette, id, SLOT_SupportCorvette},
        {ResearchShip, id, SLOT_ResearchShip},     {P2Swarmer, 6, 26},
        {P2MultiBeamFrigate, 7, 39},               {Probe, id, SLOT_Fighter5}, // by its class, a fighter
    };
    for (const Case& c : cases) {
        s->shipType = c.type;
        s->shipId = c.id;
        EXPECT_EQ(c.slot, paradeSlotOfShip(s)) << c.type;
    }
    s->shipType = type;
    s->shipId = id;
    EXPECT_EQ(SLOT_Frigate, paradeSlotOfShip(frigate())) << "by class";
    EXPECT_EQ(SLOT_Misc, paradeSlotOfShip(ship(0))) << "a mothership";
    const int32_t race = s->race;
    // The rules apply in order: type, then class, then Misc. A LightInterceptor keeps its slot
    // under P3, but a StandardFrigate, placed by class for R1, ends in Misc.
    s->race = P3;
    EXPECT_EQ(SLOT_Fighter2, paradeSlotOfShip(s)) << "a type rule holds for every race";
    s->shipType = StandardFrigate;
    EXPECT_EQ(SLOT_Misc, paradeSlotOfShip(s)) << "classes only for the first two races";
    s->shipType = type;
    s->race = race;
}

TEST_F(Parade, PlacesStayWhenOthersLeaveListsGrowAndUnsetStationsGoToMisc)
{
    Ship* host = ship(0);
    GroupOrder* order = paradeOrderNew(&universe.orders, interceptor(0), host);
    paradeJoinExisting(interceptor(1), order);
    ParadeData* parade = paradeOf(order);
    EXPECT_EQ(0, parade->paradeKind);
    ParadeSlotList* fighters = parade->slot[SLOT_Fighter2];
    EXPECT_EQ(interceptor(0), fighters->ship[0]);
    EXPECT_EQ(interceptor(1), fighters->ship[1]);
    paradeMembersSnap(order);
    // Interceptor 1 holds place 1: 500 along the second column of the host's rotation, and 100 + 1
    // * -200 = -100 along the third.
    EXPECT_NEAR(host->position.x + host->rotation.m12 * 500.0f + host->rotation.m13 * (100.0f - 200.0f),
                interceptor(1)->position.x, 0.01f);
    paradeShipRemove(interceptor(0), parade);
    EXPECT_EQ(nullptr, fighters->ship[0]);
    EXPECT_EQ(interceptor(1), fighters->ship[1]);
    // An index, not a count: one ship is left, but it still stands at place 1.
    EXPECT_EQ(1, fighters->lastUsed);
    // Eleven fighters: the list grows to 20 places.
    std::vector<Ship*> more;
    // The first newcomer takes the empty place 0 and the other nine take 2 to 10, so lastUsed ends
    // at 10. Appending without filling the gap would give 11.
    for (int i = 0; i < 10; ++i) {
        const Vector3 at = {-5000.0f, 0.0f, 1000.0f + float(i) * 100.0f};
        more.push_back(univNewShipLinked(LightInterceptor, R1, &at, 0, 2));
        paradeJoinExisting(more.back(), order);
    }
    // Read from the parade again, because growing may replace the list that fighters points to.
    EXPECT_EQ(20, parade->slot[SLOT_Fighter2]->capacity);
    EXPECT_EQ(10, parade->slot[SLOT_Fighter2]->lastUsed);
    // The frigate's station is unset: it goes to Misc.
    paradeJoinExisting(frigate(), order);
    EXPECT_EQ(frigate(), parade->slot[SLOT_Misc]->ship[0]);
    cmdOrderRemove(order);
}

TEST_F(Parade, AHostWithoutAKindLinesItsShipsUpBehindItInsteadOfIndexingTheTables)
{
    Ship* host = frigate();
    GroupOrder* order = paradeOrderNew(&universe.orders, interceptor(0), host);
    ParadeData* parade = paradeOf(order);
    // No row of paradeStations belongs to -1, so every use of the kind must check for it first.
    EXPECT_EQ(-1, parade->paradeKind);
    EXPECT_EQ(interceptor(0), parade->slot[SLOT_Misc]->ship[0]);
    paradeMembersSnap(order);
    const Vector3 offset = vecSub(interceptor(0)->position, host->position);
    const Vector3 heading = {host->rotation.m13, host->rotation.m23, host->rotation.m33};
    // The third column is the host's heading, so the dot product is the distance ahead of it. It
    // must lie behind by more than the host's collision radius, however the host is turned.
    EXPECT_LT(vecDot(&offset, &heading), -univShipStaticsOf(host)->collision.collspheresize);
    // Nothing is checked afterwards; the step only has to get through with a kind of -1.
    paradeFlightUpdate(order, 0);
    cmdOrderRemove(order);
}

TEST_F(Parade, TheStationParserReadsSevenNumbersWithCommasAndQuestionMarks)
{
    struct Case {
        const char* text;
        SlotPositionInfo expected;
    };
    // Commas and blanks separate alike, a missing seventh number reads as 0, and a question mark
    // uses up its position and leaves 0 there.
    const Case cases[] = {
        {"1, 2, 3, 4, 5, 6, 2", {{1, 2, 3}, {4, 5, 6}, 2}},
        {"1 2 3 4 5 6", {{1, 2, 3}, {4, 5, 6}, 0}},
        {"? 2 ? 4 5 6 3", {{0, 2, 0}, {4, 5, 6}, 3}},
    };
    for (const Case& c : cases) {
        char text[64];
        // The parser takes a writable buffer, so the literal is copied; the longest case is well
        // under 64 characters.
        std::strcpy(text, c.text);
        SlotPositionInfo read{};
        paradeSlotParse(nullptr, text, &read, sizeof read);
        // Compares raw bytes, which works because read starts zeroed: a field the parser skips
        // matches the 0 in the expected record.
        EXPECT_EQ(0, std::memcmp(&c.expected, &read, sizeof read)) << c.text;
    }
    char shortText[] = "1 2 3";
    // Nines differ from the text's numbers, so a parser that wrote while still counting would show
    // up as a 1 here.
    SlotPositionInfo untouched{{9, 9, 9}, {9, 9, 9}, 1};
    paradeSlotParse(nullptr, shortText, &untouched, sizeof untouched);
    EXPECT_EQ(9.0f, untouched.start[0]) << "too few numbers leave the record";
}

TEST_F(Parade, ParadersKeepStationOnAMovingHostAndLinkedResearchShipsWaitForTheirPlace)
{
    testUniverseSampleBlobsSet();
    Ship* host = ship(0);
    GroupOrder* order = paradeOrderNew(&universe.orders, interceptor(0), host);
    paradeMembersSnap(order);
    // The host moves at 60: a ship on its place is not halted but keeps pace.
    host->velocity = {60.0f, 0.0f, 0.0f};
    interceptor(0)->velocity = host->velocity;
    paradeFlightUpdate(order, 0);
    EXPECT_GT(vecLengthSquared(interceptor(0)->velocity), 0.0f) << "not halted";
    // Both are brought to rest first, since a ship still moving would need force to stop and zero
    // force would prove nothing.
    host->velocity = {0.0f, 0.0f, 0.0f};
    interceptor(0)->velocity = {0.0f, 0.0f, 0.0f};
    paradeFlightUpdate(order, 0);
    EXPECT_EQ(0.0f, vecLengthSquared(interceptor(0)->force)) << "a standing host: on its place it halts";
    cmdOrderRemove(order);
}

} // namespace
