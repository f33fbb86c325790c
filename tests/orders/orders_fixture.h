// A test universe with helpers to build ship lists and look at the order list.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <vector>

#include "../support/test_universe.h"
#include "core/mem.h"
#include "orders/cmd.h"
#include "orders/sellist.h"
#include "shiptypes/shiptypeops.h"
#include "universe/shipstatics.h"
#include "universe/univ.h"

// A heap list owned by the test, with room for four more entries.
struct ShipList {
    explicit ShipList(int32_t capacity) : list(selListAlloc(capacity)) {}
    ShipList(std::initializer_list<Ship*> ships) : list(selListAlloc(static_cast<int32_t>(ships.size()) + 4))
    {
        for (Ship* ship : ships) {
            list->ship[list->numShips++] = ship;
        }
    }
    ~ShipList() { memRelease(list); }
    ShipList(const ShipList&) = delete;
    ShipList& operator=(const ShipList&) = delete;
    operator SelectionList*() const { return list; }
    SelectionList* list;
};

inline std::vector<Ship*> entriesOf(const SelectionList* list)
{
    return {list->ship, list->ship + list->numShips};
}

// The ships in ID order: the members of a list whose order is not the point
// (a formation places its ships by their slots).
inline std::vector<Ship*> byId(std::vector<Ship*> ships)
{
    std::sort(ships.begin(), ships.end(), [](const Ship* a, const Ship* b) { return a->shipId < b->shipId; });
    return ships;
}

inline std::vector<GroupOrder*> ordersInList()
{
    std::vector<GroupOrder*> orders;
    for (ListNode* node = universe.orders.head; node != nullptr; node = node->next) {
        orders.push_back(static_cast<GroupOrder*>(node->object));
    }
    return orders;
}

inline void testAttack(Ship*, UnivObject*, float) {}

class OrdersTest : public TestUniverseFixture {
protected:
    Ship* ship(int index) { return contents.ships[static_cast<size_t>(index)]; }
    // Player 0: 0 mothership, 1-2 collectors, 3-7 interceptors, 8 frigate;
    // player 1 the same from 9.
    Ship* interceptor(int i) { return ship(3 + i); }
    Ship* frigate() { return ship(8); }
    Ship* enemy(int i) { return ship(12 + i); }
    void SetUp() override
    {
        TestUniverseFixture::SetUp();
        for (int32_t race : {R1, R2}) {
            for (int32_t type : {LightInterceptor, StandardFrigate}) {
                univShipStatics(type, race)->custshipheader.attack = testAttack;
            }
        }
    }
    void TearDown() override
    {
        for (int32_t race : {R1, R2}) {
            for (int32_t type : {LightInterceptor, StandardFrigate}) {
                univShipStatics(type, race)->custshipheader.attack = shipTypeOpsTable[size_t(type)]->attack;
            }
        }
        TestUniverseFixture::TearDown();
    }
};
