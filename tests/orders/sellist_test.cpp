// Selection lists: removal disciplines, empty-list rules, set operations,
// buffers and the filters with special rules.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "core/mem.h"
#include "orders_fixture.h"
#include "orders/cmd.h"
#include "orders/sellist.h"
#include "universe/univ.h"

namespace {

// Ships that only carry a type and a position, and lists built from them.
struct Ships {
    // The records start zeroed, with no order, host or statics, so these tests suit list functions
    // that need nothing more than the fields a test fills in. Lists hold addresses into this
    // array, so it must outlive them.
    std::array<Ship, 8> records{};
    Ship* operator[](int i) { return &records[static_cast<size_t>(i)]; }
};

// Meant for comparing before and after: equal counts mean that each block taken in between was
// given back.
int usedBlocks()
{
    MemHeapReport report{};
    memHeapReportGet(0, &report);
    return report.usedBlocks;
}

TEST(SelList, RemovalDisciplines)
{
    Ships s;
    ShipList swap{s[0], s[1], s[2], s[3], s[4]};
    // The last entry fills the hole, so s[4] lands in slot 2 ahead of s[3]. This removal suits
    // lists whose order doesn't matter.
    EXPECT_EQ(1, selListRemove(swap.list, s[2]));
    EXPECT_EQ((std::vector<Ship*>{s[0], s[1], s[4], s[3]}), entriesOf(swap));

    ShipList ordered{s[0], s[1], s[2], s[3], s[4]};
    EXPECT_EQ(1, selListRemoveOrdered(ordered.list, s[2]));
    EXPECT_EQ((std::vector<Ship*>{s[0], s[1], s[3], s[4]}), entriesOf(ordered));
    EXPECT_EQ(0, selListRemoveOrdered(ordered.list, s[2]));

    // The entry moved into a hole is examined next, so every occurrence goes.
    ShipList triple{s[5], s[0], s[5], s[1], s[5]};
    // Traced: slot 0 takes the last s[5] and is examined again, then takes s[1]; slot 2 is then
    // the last entry and drops off, leaving s[1], s[0]. The result says that something was
    // removed, not how many. The ordered removal below stops after the first match.
    EXPECT_EQ(1, selListRemove(triple.list, s[5]));
    EXPECT_EQ((std::vector<Ship*>{s[1], s[0]}), entriesOf(triple));
    ShipList tripleOrdered{s[5], s[0], s[5], s[1], s[5]};
    selListRemoveOrdered(tripleOrdered.list, s[5]);
    EXPECT_EQ((std::vector<Ship*>{s[0], s[5], s[1], s[5]}), entriesOf(tripleOrdered));
}

TEST(SelList, InsertionsShiftLaterEntries)
{
    Ships s;
    ShipList list{s[0], s[1], s[2]};
    // Both insertions return the new count. The first puts the ship at index 1, the second behind
    // index 3, which here is the end.
    EXPECT_EQ(4, selListInsertAt(s[3], list.list, 1));
    EXPECT_EQ(5, selListInsertAfter(s[4], list.list, 3));
    EXPECT_EQ((std::vector<Ship*>{s[0], s[3], s[1], s[2], s[4]}), entriesOf(list));
}

TEST(SelList, EmptyListRules)
{
    Ships s;
    ShipList empty(4);
    ShipList other(4);
    ShipList ab{s[0], s[1]};
    ShipList ba{s[1], s[0]};
    // An empty list is not a subset, unlike in set theory, while "all can attack" holds for it and
    // "any can attack" doesn't. Code that asks the "all" question has to check for an empty list
    // itself.
    EXPECT_EQ(0, selListIsSubset(empty.list, ab.list));
    EXPECT_EQ(1, selListsSameShips(empty.list, other.list));
    EXPECT_EQ(0, selListsOverlap(empty.list, ab.list));
    EXPECT_EQ(1, selListAllCanAttack(empty.list));
    EXPECT_EQ(0, selListAnyCanAttack(empty.list));
    EXPECT_EQ(1, selListAllCanAttackInPlace(empty.list));
    EXPECT_EQ(0, selListAnyCanAttackInPlace(empty.list));
    EXPECT_EQ(1, selListsSameShips(ab.list, ba.list));
    EXPECT_EQ(0, selListsIdentical(ab.list, ba.list));
    EXPECT_EQ(1, selListIsSubset(ab.list, ba.list));
}

TEST(SelList, MergeChangesTheFirstListAndKeepsBothOrders)
{
    Ships s;
    ShipList a{s[0], s[1], s[2]};
    ShipList b{s[1], s[3]};
    a.list->reserved = 77;
    // With mode 0 both lists stay the caller's, but a loses the ships it shares with b. They keep
    // b's place in the result: s[0], s[2] from a, then s[1], s[3]. The result also takes a's
    // reserved value and is the caller's to release.
    SelectionList* merged = selListsMerge(a.list, b.list, 0);
    ASSERT_NE(nullptr, merged);
    EXPECT_EQ((std::vector<Ship*>{s[0], s[2], s[1], s[3]}),
              (std::vector<Ship*>{merged->ship, merged->ship + merged->numShips}));
    EXPECT_EQ((std::vector<Ship*>{s[0], s[2]}), entriesOf(a));
    EXPECT_EQ(77, merged->reserved);
    memRelease(merged);
    EXPECT_EQ(nullptr, selListsMerge(nullptr, nullptr, 3));
}

TEST(SelList, MergeModesFreeTheGivenLists)
{
    Ships s;
    const int before = usedBlocks();
    SelectionList* a = selListOfOne(s[0]);
    SelectionList* b = selListOfOne(s[1]);
    // Mode 3 consumes both lists, so only the result is released here; using a or b afterwards
    // would touch freed memory.
    SelectionList* merged = selListsMerge(a, b, 3);
    EXPECT_EQ(2, merged->numShips);
    memRelease(merged);
    SelectionList* only = selListOfOne(s[2]);
    merged = selListsMerge(nullptr, only, 2);
    EXPECT_EQ(s[2], merged->ship[0]);
    memRelease(merged);
    EXPECT_EQ(before, usedBlocks());
}

TEST(SelList, IntersectionWithNothingInCommonLeavesNoBlock)
{
    Ships s;
    ShipList a{s[0], s[1]};
    ShipList b{s[2], s[3], s[4]};
    // Counted after the two lists are built, so their own blocks don't show as a difference. No
    // common ship gives null, not an empty list, and callers must test for it.
    const int before = usedBlocks();
    EXPECT_EQ(nullptr, selListsIntersection(a.list, b.list));
    EXPECT_EQ(before, usedBlocks());

    ShipList c{s[4], s[0], s[2], s[1]};
    SelectionList* both = selListsIntersection(a.list, c.list);
    ASSERT_NE(nullptr, both);
    EXPECT_EQ(2, both->numShips);
    EXPECT_EQ(1, selListsSameShips(both, a.list));
    memRelease(both);
}

TEST(SelList, BufferGrowsByEightAndKeepsOrder)
{
    std::array<Ship, 17> ships{};
    SelectionBuffer buffer;
    selBufferInit(&buffer);
    EXPECT_EQ(16, buffer.capacity);
    for (Ship& ship : ships) {
        selBufferAppend(&buffer, &ship);
    }
    // The first sixteen ships fill the initial capacity, and the seventeenth adds eight: 16 + 8 =
    // 24.
    EXPECT_EQ(24, buffer.capacity);
    ASSERT_EQ(17, buffer.list->numShips);
    for (int i = 0; i < 17; i++) {
        EXPECT_EQ(&ships[static_cast<size_t>(i)], buffer.list->ship[i]);
    }
    selBufferAppendUnique(&buffer, &ships[3]);
    EXPECT_EQ(17, buffer.list->numShips);
    // Nulling out leaves a hole and the count as it was, so other entries keep their indexes and
    // readers must expect null entries. Removing by index instead moves the last ship into the
    // gap.
    EXPECT_EQ(1, selBufferNullOut(&buffer, &ships[5]));
    EXPECT_EQ(nullptr, buffer.list->ship[5]);
    EXPECT_EQ(17, buffer.list->numShips);
    selBufferRemoveAt(&buffer, 0);
    EXPECT_EQ(&ships[16], buffer.list->ship[0]);
    selBufferFree(&buffer);
    EXPECT_EQ(nullptr, buffer.list);
    EXPECT_EQ(0, selBufferNullOut(&buffer, &ships[1]));
}

TEST(SelList, FindParadeHost)
{
    struct Case {
        std::vector<int32_t> types;
        int32_t host;
    };
    // The result is an index, or -1 without a host. A mothership wins over a carrier whichever
    // comes first, and of two carriers the later one is taken.
    const Case cases[] = {
        {{Carrier, Carrier, ResourceCollector}, 1},
        {{Carrier, P2Mothership}, 1},
        {{LightInterceptor, Mothership, Carrier}, 1},
        {{LightInterceptor, ResourceCollector}, -1},
    };
    for (const Case& c : cases) {
        std::vector<Ship> ships(c.types.size());
        ShipList list(static_cast<int32_t>(ships.size()));
        for (size_t i = 0; i < ships.size(); i++) {
            ships[i].shipType = c.types[i];
            list.list->ship[list.list->numShips++] = &ships[i];
        }
        EXPECT_EQ(c.host, selListFindParadeHost(list.list));
    }
}

TEST(SelList, TypeFiltersHandleLongLists)
{
    std::vector<Ship> ships(300);
    ShipList list(300);
    for (size_t i = 0; i < ships.size(); i++) {
        // Indexes 0, 3, up to 297 make 100 research ships, which leaves 200 after the drop.
        ships[i].shipType = i % 3 == 0 ? ResearchShip : LightInterceptor;
        list.list->ship[list.list->numShips++] = &ships[i];
    }
    selListDropResearchShips(list.list);
    EXPECT_EQ(200, list.list->numShips);
    EXPECT_EQ(0, selListCountType(list.list, ResearchShip));
    EXPECT_EQ(nullptr, selListFindType(list.list, ResearchShip));
}

TEST(SelList, KeepNearRemovesTheReferenceShip)
{
    Ships s;
    s[0]->position = {0.0f, 0.0f, 0.0f};
    // This ship is about 140 away in a straight line but within 100 on each axis, so it stays: the
    // range is a cube, not a sphere.
    s[1]->position = {99.0f, -99.0f, 0.0f};
    s[2]->position = {100.0f, 0.0f, 0.0f}; // on the cube's face: outside
    s[3]->position = {0.0f, 0.0f, -150.0f};
    ShipList list{s[0], s[1], s[2], s[3]};
    selListKeepNear(list.list, s[0], 100.0f);
    EXPECT_EQ((std::vector<Ship*>{s[1]}), entriesOf(list));
}

TEST(SelList, DropDockingSparesHaltsAndResearchShips)
{
    Ships s;
    Ship* host = s[7];
    GroupOrder dock{};
    dock.type = ORDER_DOCK;
    for (int i = 0; i < 3; i++) {
        s[i]->order = &dock;
        s[i]->dockHostRef = host;
    }
    // Each ship but s[0] has its own reason to stay: s[1] is a research ship, s[2] has no host and
    // s[3] has no order at all. Dropping s[0] moves the last entry, s[3], into its place, hence
    // the expected order.
    s[1]->shipType = ResearchShip;
    s[2]->dockHostRef = nullptr; // has not reached its host yet
    ShipList halt{s[0], s[1], s[2], s[3]};
    selListDropDocking(halt.list, ORDER_HALT);
    EXPECT_EQ(4, halt.list->numShips);
    ShipList move{s[0], s[1], s[2], s[3]};
    selListDropDocking(move.list, ORDER_MOVE);
    EXPECT_EQ((std::vector<Ship*>{s[3], s[1], s[2]}), entriesOf(move));
}

} // namespace
