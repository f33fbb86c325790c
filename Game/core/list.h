// Linked lists: intrusive doubly linked lists whose nodes live inside the
// records they list.  A record can be in several lists at once (one node per
// list) and leaves a list in constant time.  The module allocates nothing.
//
// Inserting a node that is still in a list, or unlinking one that is in none,
// is a caller error and is not checked.
#pragma once
#include <cstdint>

struct LinkedList;

struct ListNode {
    ListNode* next;   // null at the tail
    ListNode* prev;   // null at the head
    LinkedList* list; // the list the node is in
    void* object;     // the record that holds the node
};

struct LinkedList {
    ListNode* head;
    ListNode* tail;
    uint32_t count;
};

// Nonzero when object a must come after object b.
using ListCompareFn = int (*)(void* a, void* b);

// Head and tail null, count 0; the nodes are not touched.
void listSetEmpty(LinkedList* list);
void listAppend(LinkedList* list, ListNode* node, void* object);
void listPrepend(LinkedList* list, ListNode* node, void* object);
// Links node directly after (before) existing, in existing's list.
void listInsertAfter(ListNode* existing, ListNode* node, void* object);
void listInsertBefore(ListNode* existing, ListNode* node, void* object);
// Removes the node from its list; its own fields keep their values.
void listNodeUnlink(ListNode* node);
// Unlinks the node, then clears its four fields.
void listNodeDetach(ListNode* node);
// Unlinks the node, then releases its object with memRelease.
void listNodeFree(ListNode* node);
// Makes the node the head of its list.
void listMoveToHead(ListNode* node);
// destination takes over every node of source; source becomes empty.
void listTransfer(LinkedList* destination, LinkedList* source);
// Clears every node's fields, then empties the list; the records stay.
void listDetachAll(LinkedList* list);
// Releases every node's object with memRelease, then empties the list.
void listFreeAllObjects(LinkedList* list);
// Stable merge sort of the list in place.
void listSortMerge(LinkedList* list, ListCompareFn compare);
// Sorts a list of space objects by their squared camera distance, farthest
// first; an unordered pair (a not-a-number) counts as nearer-before-farther
// and is swapped, as a stable sort. The distance of an object is read by the
// reader that the universe registers at start-up; sorting before that ends
// the program.
void listSortFarToNear(LinkedList* list);
using ListDistanceReader = float (*)(const void* object);
void listDistanceReaderSet(ListDistanceReader reader);
