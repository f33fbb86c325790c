// Order execution tests: orders made directly on the test universe, the
// stand-ins' results and the tunables the executor reads put back after each
// test.
#pragma once
#include <initializer_list>

#include "core/calllog.h"
#include "core/tweakfiles.h"
#include "orders/cmdexec.h"
#include "orders/dock.h"
#include "orders/harvest.h"
#include "orders/tactics.h"
#include "orders_fixture.h"
#include "universe/univnew.h"

class OrderExecution : public OrdersTest {
protected:
    GroupOrder* order(std::initializer_list<Ship*> ships, uint16_t type, uint16_t flags)
    {
        ShipList list(ships);
        GroupOrder* made = cmdOrderNew(&universe.orders, list, type, flags);
        cmdShipsOrderSet(made, 1);
        return made;
    }
    static SelectionList* listOf(std::initializer_list<Ship*> ships)
    {
        ShipList list(ships);
        return selListDuplicate(list, "testList", 0);
    }
    static bool inList(const GroupOrder* wanted)
    {
        for (GroupOrder* order : ordersInList()) {
            if (order == wanted) {
                return true;
            }
        }
        return false;
    }
    // One tick of the order list with a fresh call log.
    static void tick()
    {
        callLogClear();
        cmdOrdersExecute(&universe.orders);
    }
    Ship* newShip(int32_t type, Vector3 position, uint16_t player = 0)
    {
        return univNewShipLinked(type, universe.players[player].race, &position, player, 2);
    }
    void TearDown() override
    {
        OrdersTest::TearDown();
    }

private:
    // Puts a tunable back to the value it had when the test began.
    template <typename T> class Kept {
    public:
        explicit Kept(T& variable) : variable(variable), value(variable) {}
        ~Kept() { variable = value; }
        Kept(const Kept&) = delete;
        Kept& operator=(const Kept&) = delete;

    private:
        T& variable;
        T value;
    };
    Kept<int32_t> keptHoldEvasive{holdFormationDuringBattle[Evasive]};
    Kept<int32_t> keptHoldNeutral{holdFormationDuringBattle[Neutral]};
    Kept<int32_t> keptHoldAggressive{holdFormationDuringBattle[Aggressive]};
    Kept<float> keptMoveDistance{movingAttackTurnsIntoMoveCommandDistance};
    Kept<int32_t> keptRate{CHECK_ATTACKMOVE_TO_MOVE_RATE};
    Kept<int32_t> keptFrame{CHECK_ATTACKMOVE_TO_MOVE_FRAME};
    Kept<float> keptPathTime{TW_HOLDING_PATTERN_PATHTIME};
    Kept<float> keptTurns{TW_HOLDING_PATTERN_NUM_TURNS};
    Kept<float> keptDistance{TW_HOLDING_PATTERN_PATH_DISTANCE};
    Kept<float> keptHeading{TW_HOLDING_PATTERN_HEADING_COEFFICIENT};
    Kept<float> keptRight{TW_HOLDING_PATTERN_RIGHT_COEFFICIENT};
    Kept<float> keptSpeed{TW_HOLDING_PATTERN_PATH_MAX_SPEED};
};
