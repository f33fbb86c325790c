// Linked lists.
#include "core/list.h"

#include "core/debug.h"
#include "core/mem.h"

// The space objects' distance reader, registered by the universe.
static ListDistanceReader listDistanceReader;

// Only the header is written, so listSortNodes can empty a list while it still walks the old nodes
// through pointers of its own.
void listSetEmpty(LinkedList* list)
{
    list->head = nullptr;
    list->tail = nullptr;
    list->count = 0;
}

// The node's old links are overwritten without being read. The sort relies on this when it appends
// nodes that still carry links from another header.
void listAppend(LinkedList* list, ListNode* node, void* object)
{
    node->next = nullptr;
    node->prev = list->tail;
    node->list = list;
    node->object = object;
    // A null tail means the list was empty, so the node becomes head as well as tail.
    if (list->tail) {
        list->tail->next = node;
    } else {
        list->head = node;
    }
    list->tail = node;
    list->count++;
}

void listPrepend(LinkedList* list, ListNode* node, void* object)
{
    node->next = list->head;
    node->prev = nullptr;
    node->list = list;
    node->object = object;
    if (list->head) {
        list->head->prev = node;
    } else {
        list->tail = node;
    }
    list->head = node;
    list->count++;
}

void listInsertAfter(ListNode* existing, ListNode* node, void* object)
{
    LinkedList* list = existing->list;
    node->prev = existing;
    node->next = existing->next;
    node->list = list;
    node->object = object;
    if (existing->next) {
        existing->next->prev = node;
    } else {
        list->tail = node;
    }
    existing->next = node;
    list->count++;
}

void listInsertBefore(ListNode* existing, ListNode* node, void* object)
{
    LinkedList* list = existing->list;
    node->next = existing;
    node->prev = existing->prev;
    node->list = list;
    node->object = object;
    if (existing->prev) {
        existing->prev->next = node;
    } else {
        list->head = node;
    }
    existing->prev = node;
    list->count++;
}

void listNodeUnlink(ListNode* node)
{
    LinkedList* list = node->list;
    // A missing neighbour means the node is at that end, so the header moves instead. A sole node
    // takes both else branches and leaves head and tail null.
    if (node->prev) {
        node->prev->next = node->next;
    } else {
        list->head = node->next;
    }
    if (node->next) {
        node->next->prev = node->prev;
    } else {
        list->tail = node->prev;
    }
    list->count--;
}

void listNodeDetach(ListNode* node)
{
    listNodeUnlink(node);
    *node = ListNode{};
}

void listNodeFree(ListNode* node)
{
    // The node lives inside its object, so it must be unlinked before the release; afterwards the
    // node pointer is dead too.
    listNodeUnlink(node);
    memRelease(node->object);
}

void listMoveToHead(ListNode* node)
{
    LinkedList* list = node->list;
    if (list->head == node) {
        return;
    }
    listNodeUnlink(node);
    listPrepend(list, node, node->object);
}

// Destination's old head, tail and count are overwritten, not merged, so it should be empty
// beforehand. The two must be different lists, because emptying source comes last.
void listTransfer(LinkedList* destination, LinkedList* source)
{
    destination->head = source->head;
    destination->tail = source->tail;
    destination->count = source->count;
    // Unlinking finds the header through node->list, so each node must be pointed at its new one;
    // this makes the transfer linear in the count.
    for (ListNode* node = destination->head; node; node = node->next) {
        node->list = destination;
    }
    listSetEmpty(source);
}

void listDetachAll(LinkedList* list)
{
    ListNode* node = list->head;
    while (node) {
        ListNode* next = node->next;
        *node = ListNode{};
        node = next;
    }
    listSetEmpty(list);
}

void listFreeAllObjects(LinkedList* list)
{
    ListNode* node = list->head;
    while (node) {
        // Read before the release, because the node's memory goes with its object.
        ListNode* next = node->next;
        memRelease(node->object);
        node = next;
    }
    listSetEmpty(list);
}

// Merge sort on the list itself: halves get headers of their own on the
// stack, and merging re-appends every node, which also rebuilds the count.
// mustFollow(a, b) is true when the node a must come after the node b; ties
// keep the earlier node first.
template <typename MustFollow>
static void listSortNodes(LinkedList* list, MustFollow mustFollow)
{
    uint32_t count = list->count;
    if (count < 2) {
        return;
    }
    if (count == 2) {
        ListNode* head = list->head;
        ListNode* tail = list->tail;
        if (mustFollow(head, tail)) {
            listSetEmpty(list);
            listAppend(list, tail, tail->object);
            listAppend(list, head, head->object);
        }
        return;
    }
    // The first half gets the rounded-down share: with 5 nodes it takes 2 and the second half 3.
    LinkedList first{list->head, list->head, count / 2};
    for (uint32_t i = 1; i < first.count; ++i) {
        first.tail = first.tail->next;
    }
    LinkedList second{first.tail->next, list->tail, count - first.count};
    // Both sides of the cut need a null, since the merge and the recursive calls find the end of a
    // half by it.
    first.tail->next = nullptr;
    second.head->prev = nullptr;
    listSortNodes(&first, mustFollow);
    listSortNodes(&second, mustFollow);
    listSetEmpty(list);
    // The heads are read after the recursion, because sorting a half can change its first node.
    ListNode* a = first.head;
    ListNode* b = second.head;
    while (a && b) {
        if (mustFollow(a, b)) {
            // Saved first, because listAppend sets the node's next to null.
            ListNode* next = b->next;
            listAppend(list, b, b->object);
            b = next;
        } else {
            ListNode* next = a->next;
            listAppend(list, a, a->object);
            a = next;
        }
    }
    // At most one half has nodes left, already in order. They are still appended one by one,
    // because their list fields point at a header on this stack frame.
    for (ListNode* rest = a ? a : b; rest;) {
        ListNode* next = rest->next;
        listAppend(list, rest, rest->object);
        rest = next;
    }
}

void listSortMerge(LinkedList* list, ListCompareFn compare)
{
    listSortNodes(list, [compare](ListNode* a, ListNode* b) { return compare(a->object, b->object) != 0; });
}

void listDistanceReaderSet(ListDistanceReader reader)
{
    listDistanceReader = reader;
}

void listSortFarToNear(LinkedList* list)
{
    const ListDistanceReader distance = listDistanceReader;
    // Tested before the count is looked at, so even an empty list needs a registered reader.
    if (distance == nullptr) {
        debugFatalExit(__FILE__, __LINE__, "listSortFarToNear: no distance reader is registered");
    }
    // Written as a negated >= because a plain < would be false for a not-a-number and leave the
    // pair as it stands.
    listSortNodes(list, [distance](ListNode* a, ListNode* b) { return !(distance(a->object) >= distance(b->object)); });
}
