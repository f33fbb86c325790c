/*
 * Tests the doubly linked list whose nodes sit inside the records they link, so linking allocates
 * nothing and a record can be in several lists through separate nodes. Tests build a list, change
 * it, and then walk it with a helper that checks the links as well as the order. The sort tests
 * cover a stable merge sort driven by a comparison function and a far-to-near sort that gets
 * distances from a registered reader.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/list.h"
#include "core/mainsystems.h"
#include "core/mem.h"

namespace {

struct Item {
    int key;
    int id;
    ListNode node;
    ListNode other; // a second list the same record can be in
};

// Checks the header against its nodes and returns the ids in order.
std::vector<int> ids(const LinkedList& list)
{
    // Walks forward while checking that every node points back to its predecessor and to this
    // list, so a broken link fails even where the order is right.
    std::vector<int> out;
    const ListNode* prev = nullptr;
    for (const ListNode* n = list.head; n; n = n->next) {
        EXPECT_EQ(prev, n->prev);
        EXPECT_EQ(&list, n->list);
        out.push_back(static_cast<Item*>(n->object)->id);
        prev = n;
    }
    // After the walk `prev` is the last node seen, or null for an empty list, and the tail must
    // agree in both cases.
    EXPECT_EQ(prev, list.tail);
    EXPECT_EQ(out.size(), list.count);
    return out;
}

class ListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        listSetEmpty(&list);
        for (int i = 0; i < 6; ++i) {
            // The id equals the array index, so the expected orders below can be read as indices
            // into `items`.
            items[i] = Item{0, i, {}, {}};
        }
    }
    LinkedList list;
    Item items[6];
};

TEST_F(ListTest, InsertionsKeepHeadTailAndCount)
{
    // The list grows as 1; 0 1; 0 1 3; 0 1 2 3; 4 0 1 2 3. Inserting after the tail and before the
    // head must also move those ends in the header.
    listAppend(&list, &items[1].node, &items[1]);
    EXPECT_EQ(list.head, list.tail);
    EXPECT_EQ(nullptr, items[1].node.next);
    EXPECT_EQ(nullptr, items[1].node.prev);
    listPrepend(&list, &items[0].node, &items[0]);
    listInsertAfter(&items[1].node, &items[3].node, &items[3]);
    EXPECT_EQ(&items[3].node, list.tail);
    listInsertBefore(&items[3].node, &items[2].node, &items[2]);
    listInsertBefore(&items[0].node, &items[4].node, &items[4]);
    EXPECT_EQ(&items[4].node, list.head);
    EXPECT_EQ((std::vector<int>{4, 0, 1, 2, 3}), ids(list));
}

TEST_F(ListTest, RemovalsMendTheNeighbours)
{
    for (int i = 0; i < 5; ++i) {
        listAppend(&list, &items[i].node, &items[i]);
    }
    // Takes out the head, the tail and a middle node in turn, since each mends different pointers.
    listNodeUnlink(&items[0].node);
    listNodeUnlink(&items[4].node);
    listNodeUnlink(&items[2].node);
    EXPECT_EQ((std::vector<int>{1, 3}), ids(list));
    EXPECT_EQ(&list, items[2].node.list) << "unlink keeps the node's fields";
    // Unlike unlinking, detaching also clears the node's list and object fields.
    listNodeDetach(&items[3].node);
    EXPECT_EQ(nullptr, items[3].node.list);
    EXPECT_EQ(nullptr, items[3].node.object);
    // Removes the only node left, so head and tail must both become null.
    listNodeUnlink(&items[1].node);
    EXPECT_EQ(nullptr, list.head);
    EXPECT_EQ(nullptr, list.tail);
    EXPECT_EQ(0u, list.count);
}

TEST_F(ListTest, MoveToHead)
{
    listAppend(&list, &items[0].node, &items[0]);
    // The only node is head and tail at once; moving it must change nothing.
    listMoveToHead(&items[0].node);
    EXPECT_EQ((std::vector<int>{0}), ids(list));
    listAppend(&list, &items[1].node, &items[1]);
    listAppend(&list, &items[2].node, &items[2]);
    listMoveToHead(&items[0].node);
    EXPECT_EQ((std::vector<int>{0, 1, 2}), ids(list));
    // Moves the tail, giving 2 0 1; the next call again moves the tail, now 1, giving 1 2 0.
    listMoveToHead(&items[2].node);
    listMoveToHead(&items[1].node);
    EXPECT_EQ((std::vector<int>{1, 2, 0}), ids(list));
}

TEST_F(ListTest, TransferAndDetachAll)
{
    LinkedList other;
    listSetEmpty(&other);
    for (int i = 0; i < 3; ++i) {
        listAppend(&list, &items[i].node, &items[i]);
        // Links the same records a second time through their other node.
        listAppend(&other, &items[i].other, &items[i]);
    }
    LinkedList moved;
    // `moved` has not been through listSetEmpty, as the transfer writes its header. The nodes'
    // list pointers must follow to the new header, which ids() checks.
    listTransfer(&moved, &list);
    EXPECT_EQ((std::vector<int>{0, 1, 2}), ids(moved));
    EXPECT_EQ(0u, list.count);
    EXPECT_EQ(nullptr, list.head);
    // A transfer replaces the destination and does not append to it; the three nodes it held are
    // no longer reachable from it.
    listTransfer(&moved, &list);
    EXPECT_EQ(nullptr, moved.head) << "transfer from an empty list empties the destination";
    EXPECT_EQ(0u, moved.count);

    EXPECT_EQ((std::vector<int>{0, 1, 2}), ids(other)) << "the second list is untouched";
    listDetachAll(&other);
    EXPECT_EQ(0u, other.count);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(nullptr, items[i].other.list);
        EXPECT_EQ(nullptr, items[i].other.next);
    }
}

TEST_F(ListTest, FreeingReleasesTheRecords)
{
    for (int i = 0; i < 4; ++i) {
        // Has to come from memAlloc, because the list functions below release the records
        // themselves.
        auto* item = static_cast<Item*>(memAlloc(sizeof(Item), MEM_POOLED));
        *item = Item{0, i, {}, {}};
        listAppend(&list, &item->node, item);
    }
    // Frees the record with id 1 along with its node, since the node is part of the record.
    listNodeFree(list.head->next);
    EXPECT_EQ((std::vector<int>{0, 2, 3}), ids(list));
    listFreeAllObjects(&list);
    EXPECT_EQ(0u, list.count);
    EXPECT_EQ(nullptr, list.head);
    MemPoolReport pool;
    memPoolReportGet(0, &pool);
    // Needs the first pool to be completely empty, so blocks left there by anything else would
    // fail this too.
    EXPECT_EQ(0, pool.used);
    EXPECT_EQ(nullptr, memHeapCheck());
}

int keyAfter(void* a, void* b)
{
    // Nonzero means that `a` belongs after `b`. Equal keys answer 0, which leaves them in the
    // order they were appended.
    return static_cast<Item*>(a)->key > static_cast<Item*>(b)->key;
}

TEST(ListSort, StableByKey)
{
    struct Case {
        std::vector<int> keys;
        std::vector<int> order; // ids after sorting
    };
    // In the last case the two 1s, at positions 2 and 6, the two 4s, at 0 and 4, and the two 9s,
    // at 1 and 3, all keep their relative order.
    const Case cases[] = {
        {{}, {}},
        {{5}, {0}},
        {{2, 1}, {1, 0}},
        {{1, 1}, {0, 1}},
        {{7, 7, 7}, {0, 1, 2}},
        {{3, 1, 2}, {1, 2, 0}},
        {{4, 9, 1, 9, 4, 0, 1}, {5, 2, 6, 0, 4, 1, 3}},
    };
    for (const Case& c : cases) {
        // Sized once before linking: the list points into the vector, and a reallocation would
        // leave it with dangling nodes.
        std::vector<Item> items(c.keys.size());
        LinkedList list;
        listSetEmpty(&list);
        for (size_t i = 0; i < items.size(); ++i) {
            items[i] = Item{c.keys[i], int(i), {}, {}};
            listAppend(&list, &items[i].node, &items[i]);
        }
        listSortMerge(&list, keyAfter);
        EXPECT_EQ(c.order, ids(list)) << c.keys.size() << " keys";
    }
}

TEST(ListSort, LongListMatchesAStableSort)
{
    std::vector<Item> items(1000);
    LinkedList list;
    listSetEmpty(&list);
    for (size_t i = 0; i < items.size(); ++i) {
        // Gives only 13 different keys for 1000 records, starting 0, 2, 4, 6, so there are many
        // ties to test stability on.
        items[i] = Item{int(i * 7919 % 13), int(i), {}, {}};
        listAppend(&list, &items[i].node, &items[i]);
    }
    // Sorting a copy leaves the linked records where they are; only keys and ids of the copy are
    // used, not its copied nodes.
    std::vector<Item> expected = items;
    std::stable_sort(expected.begin(), expected.end(), [](const Item& a, const Item& b) { return a.key < b.key; });
    listSortMerge(&list, keyAfter);
    std::vector<int> got = ids(list);
    // Stops here on a different length, as the loop indexes both vectors.
    ASSERT_EQ(expected.size(), got.size());
    for (size_t i = 0; i < got.size(); ++i) {
        ASSERT_EQ(expected[i].id, got[i]) << i;
    }
}

// An object with a camera distance; the universe registers its own reader at start-up.
struct Distant {
    ListNode node;
    float distance;
};

float distantDistance(const void* object)
{
    return static_cast<const Distant*>(object)->distance;
}

std::vector<float> distancesAfterSort(const std::vector<float>& distances)
{
    std::vector<Distant> objects(distances.size());
    LinkedList list;
    listSetEmpty(&list);
    for (size_t i = 0; i < objects.size(); ++i) {
        objects[i] = Distant{{}, distances[i]};
        listAppend(&list, &objects[i].node, &objects[i]);
    }
    // The sort knows nothing of the record type and gets distances through this reader, so it must
    // be registered before sorting.
    listDistanceReaderSet(distantDistance);
    listSortFarToNear(&list);
    mainProgramStart();
    std::vector<float> out;
    const ListNode* prev = nullptr;
    // Repeats the link checks of ids(), which can't be used here because it casts the objects to
    // Item.
    for (const ListNode* n = list.head; n; n = n->next) {
        EXPECT_EQ(prev, n->prev);
        out.push_back(static_cast<Distant*>(n->object)->distance);
        prev = n;
    }
    EXPECT_EQ(prev, list.tail);
    EXPECT_EQ(objects.size(), list.count);
    return out;
}

TEST(ListSort, FarToNear)
{
    EXPECT_EQ((std::vector<float>{9, 4, 1}), distancesAfterSort({4, 9, 1}));
    EXPECT_EQ((std::vector<float>{9, 9, 4, 2, 1, 0}), distancesAfterSort({1, 9, 0, 4, 9, 2}));
    EXPECT_EQ((std::vector<float>{3, 1}), distancesAfterSort({1, 3}));
    // A not-a-number distance keeps the list whole.
    std::vector<float> withNan = distancesAfterSort({2, std::nanf(""), 5, 1});
    // A NaN compares false with everything, so its place isn't fixed; only the number of records
    // is checked here, the links having been checked during the walk.
    EXPECT_EQ(4u, withNan.size());
}

} // namespace
