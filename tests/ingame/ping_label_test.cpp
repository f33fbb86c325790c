// Labelled pings on the test universe: a ship list's ping following its
// ships and ending with the last, an anomaly ping staying where its object
// left, removal by label and by object, and the saved section (only the
// labelled pings, with their labels, ships and positions; damaged records
// refused).
#include <string>

#include "../orders/orders_fixture.h"
#include "../support/temp_folder.h"
#include "core/lebytes.h"
#include "core/sgchunk.h"
#include "ingame/ping.h"
#include "universe/sgtable.h"

namespace {

// Adds to the orders fixture a way to save the pings to bytes and load them back, so that a test
// can compare or damage a section in memory.
class LabelledPings : public OrdersTest {
protected:
    void SetUp() override
    {
        OrdersTest::SetUp();
        universe.time = 10.0f;
    }
    void TearDown() override
    {
        // Pings hold pointers to the fixture's ships, so they go before the base fixture takes the
        // ships down.
        pingAllRemove();
        sgTablesFree();
        OrdersTest::TearDown();
    }
    // The ships of the fixture in the saved-object table.
    void tableFill()
    {
        // Saved records name objects by their place in this table, so a test fills it before
        // saving pings that refer to ships and keeps it unchanged until they are loaded.
        sgObjTableBegin();
        for (Ship* s : contents.ships) {
            sgObjTableAdd(s);
        }
    }
    std::string saveBytes()
    {
        TempFolder folder;
        const std::string path = folder.path() + "/pings.sav";
        // EXPECT is used because the ASSERT macros return without a value and do not compile in a
        // function that returns a string.
        EXPECT_TRUE(sgWriteFile(path.c_str(), pingSave));
        return readWholeFile(path);
    }
    // True needs three things: an accepted beginning, accepted pings and a section read to its
    // end. Left-over bytes therefore count as a failure.
    static bool loadBytes(const std::string& bytes)
    {
        if (sgReadBegin(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()) != 0) {
            return false;
        }
        // The result is kept in a variable so that sgReadEnd also runs after a refused load and
        // the next case can begin a new read.
        const bool loaded = pingLoad() && sgReadAtEnd();
        sgReadEnd();
        return loaded;
    }
    static int32_t pingCount()
    {
        int32_t n = 0;
        for (Ping* p = pingFirst(); p != nullptr; p = pingNext(p)) {
            ++n;
        }
        return n;
    }
    // Moves the clock and evaluates once. With a step of at least a ping's period, that ping is
    // due.
    static void evaluateAfter(float seconds)
    {
        universe.time += seconds;
        pingsEvaluate();
    }
};

TEST_F(LabelledPings, AShipListPingFollowsTheCentreAndEndsWithItsLastShip)
{
    interceptor(0)->position = {0.0f, 0.0f, 0.0f};
    interceptor(1)->position = {1000.0f, 0.0f, 0.0f};
    interceptor(2)->position = {0.0f, 3000.0f, 0.0f};
    ShipList ships{interceptor(0), interceptor(1), interceptor(2)};
    Ping* ping = pingShipsAdd("Convoy", ships);
    ASSERT_NE(nullptr, ping);
    EXPECT_EQ(PING_ANOMALY, ping->kind);
    EXPECT_EQ(2.0f, ping->evaluatePeriod) << "the anomaly settings";
    EXPECT_EQ(1000.0f, ping->size);
    EXPECT_EQ(nullptr, ping->owner);
    // The centre is the middle of the extents and not the average of the ships: (0 + 1000) / 2 =
    // 500, where the average would be about 333. For y it is (0 + 3000) / 2 = 1500.
    EXPECT_EQ(500.0f, ping->position.x);
    EXPECT_EQ(1500.0f, ping->position.y);
    EXPECT_STREQ("Convoy", pingLabel(ping));
    // The emptied list serves twice: the ping must go on without it, and the last check passes it
    // again as a list of no ships.
    ships.list->numShips = 0; // the ping keeps its own copy

    interceptor(2)->position = {0.0f, 5000.0f, 0.0f};
    // The step equals the two-second period, so the ping is evaluated. The new extents give (0 +
    // 5000) / 2 = 2500.
    evaluateAfter(2.0f);
    EXPECT_EQ(2500.0f, ping->position.y) << "moved to the ships' centre";
    // The first and the last ship leave, so the one that remains was in the middle and the list
    // has to close up around it.
    pingOwnerDied(interceptor(0));
    pingOwnerDied(interceptor(2));
    ASSERT_EQ(ping, pingFirst());
    ASSERT_EQ(1, pingShips(ping)->numShips);
    EXPECT_EQ(interceptor(1), pingShips(ping)->ship[0]);
    pingOwnerDied(interceptor(1));
    EXPECT_EQ(nullptr, pingFirst()) << "ended with its last ship";
    EXPECT_EQ(nullptr, pingShipsAdd("Nobody", ships)) << "no ships, no ping";
}

TEST_F(LabelledPings, AnAnomalyPingStaysWhereItsObjectLeft)
{
    interceptor(0)->position = {7.0f, 8.0f, 9.0f};
    Ping* ping = pingAnomalyAdd("Anomaly", interceptor(0));
    ASSERT_NE(nullptr, ping);
    EXPECT_EQ(interceptor(0), ping->owner);
    EXPECT_EQ(interceptor(0), ping->other);
    EXPECT_EQ(0, pingShips(ping)->numShips);
    // The object moves without an evaluation in between, so the 90 checked below can only come
    // from the departure itself.
    interceptor(0)->position = {70.0f, 80.0f, 90.0f};
    pingOwnerDied(interceptor(0));
    ASSERT_EQ(ping, pingFirst()) << "the ping stays";
    EXPECT_EQ(nullptr, ping->owner);
    EXPECT_EQ(90.0f, ping->position.z);
    EXPECT_EQ(nullptr, pingAnomalyAdd("Anomaly", nullptr));
}

TEST_F(LabelledPings, RemovalByLabelIsExactAndByObjectTakesTheFirstAttached)
{
    const Vector3 point = {1.0f, 2.0f, 3.0f};
    // Six pings are added. The exact label takes two, which leaves four: the lower-case one, the
    // two wrecks and the new ship. Case matters, and a mere beginning of the label matches
    // nothing.
    pingPointAdd("Weirdness1", &point);
    pingPointAdd("weirdness1", &point);
    pingPointAdd("Weirdness1", &point);
    pingAnomalyAdd("Wreck", interceptor(0));
    pingAnomalyAdd("Wreck", interceptor(0));
    pingNewShipAdd(&point);
    EXPECT_EQ(2, pingRemoveByLabel("Weirdness1"));
    EXPECT_EQ(0, pingRemoveByLabel("Weirdness"));
    EXPECT_EQ(4, pingCount());
    EXPECT_TRUE(pingRemoveByObject(interceptor(0)));
    EXPECT_EQ(3, pingCount()) << "only the first ping on the object";
    EXPECT_TRUE(pingRemoveByObject(interceptor(0)));
    EXPECT_FALSE(pingRemoveByObject(interceptor(0)));
    // Null finds nothing, though the list still holds pings that were made from a bare point.
    EXPECT_FALSE(pingRemoveByObject(nullptr));
    for (Ping* p = pingFirst(); p != nullptr; p = pingNext(p)) {
        // Both sides are truth values: the label is null exactly when the kind is PING_NEW_SHIP.
        EXPECT_EQ(p->kind == PING_NEW_SHIP, pingLabel(p) == nullptr) << "only labelled pings have a label";
    }
}

TEST_F(LabelledPings, OnlyLabelledPingsAreSavedAndComeBackWithTheirLabelsShipsAndPositions)
{
    tableFill();
    const Vector3 point = {100.0f, 200.0f, 300.0f};
    pingNewShipAdd(&point);
    ShipList ships{interceptor(1), interceptor(2)};
    Ping* group = pingShipsAdd("Escort", ships);
    group->colour = 0x11223344u;
    Ping* anomaly = pingAnomalyAdd("Anomaly", interceptor(3));
    // Copied by value, because the pings themselves are removed before the comparison.
    const Vector3 groupAt = group->position, anomalyAt = anomaly->position;
    // The count is read at byte 12: 4 bytes of version and 8 of the count chunk's header come
    // before it.
    const std::string bytes = saveBytes();
    // The count, then a record and a selection chunk for each.
    EXPECT_EQ(2u, lebytesU32(reinterpret_cast<const uint8_t*>(bytes.data()) + 12));
    // With the originals gone, whatever the checks below find was built from the bytes.
    pingAllRemove();

    ASSERT_TRUE(loadBytes(bytes));
    ASSERT_EQ(2, pingCount());
    Ping* first = pingFirst();
    Ping* second = pingNext(first);
    EXPECT_STREQ("Escort", pingLabel(first));
    EXPECT_EQ(0x11223344u, first->colour);
    EXPECT_EQ(groupAt.x, first->position.x);
    ASSERT_EQ(2, pingShips(first)->numShips);
    EXPECT_EQ(interceptor(1), pingShips(first)->ship[0]);
    EXPECT_EQ(interceptor(2), pingShips(first)->ship[1]);
    EXPECT_EQ(nullptr, first->owner);
    EXPECT_STREQ("Anomaly", pingLabel(second));
    EXPECT_EQ(interceptor(3), second->owner);
    EXPECT_EQ(interceptor(3), second->other);
    EXPECT_EQ(anomalyAt.z, second->position.z);
    EXPECT_EQ(PING_ANOMALY, second->kind);
    EXPECT_EQ(bytes, saveBytes()) << "saves again the same";
}

TEST_F(LabelledPings, DamagedRecordsAreRefusedAndNothingIsKept)
{
    tableFill();
    const Vector3 point = {1.0f, 2.0f, 3.0f};
    pingPointAdd("Here", &point);
    const std::string bytes = saveBytes();
    // version 4, the count chunk 12, then the record chunk's header 8.
    constexpr size_t RECORD = 4 + 12 + 8;
    // RECORD is 24, so the user data starts at 24 + 88 = 112 with the ship count, and the label
    // follows at 120.
    const size_t user = RECORD + 88, label = user + 8;
    struct Case {
        const char* what;
        size_t at;
        uint32_t value;
    };
    // Each case overwrites one 32-bit value in a fresh copy of a section that holds a single ping
    // without ships. A count of 2 or 3 therefore claims more than is there.
    const Case cases[] = {
        {"a negative count", 12, 0xFFFFFFFFu},
        {"more pings than the section has", 12, 2},
        {"a user length that is not the record's", RECORD + 72, 40},
        {"a ship count beyond the list", user, 3},
        {"an owner outside the table", RECORD + 44, 5000},
    };
    for (const Case& c : cases) {
        std::string damaged = bytes;
        lebytesPutU32(reinterpret_cast<uint8_t*>(damaged.data()) + c.at, c.value);
        // Cleared before the load, so an empty list afterwards shows that the refused load left
        // nothing behind.
        pingAllRemove();
        EXPECT_FALSE(loadBytes(damaged)) << c.what;
        EXPECT_EQ(nullptr, pingFirst()) << c.what;
    }
    std::string unended = bytes;
    // The four letters fill bytes 120 to 123, and byte 124 held the zero that ends the label.
    unended[label + 4] = 'X'; // "Here" and its zero: the zero goes
    EXPECT_FALSE(loadBytes(unended)) << "a label without its end";
    EXPECT_FALSE(loadBytes(bytes.substr(0, bytes.size() - 4))) << "cut short";
    EXPECT_EQ(nullptr, pingFirst());
}

} // namespace
