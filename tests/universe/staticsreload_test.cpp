// Reading a ship type's statics again while its ships fly: every ship of the
// type points into the new tables (its trails into the new descriptions), and
// the game plays on (the sanitizer build
// finds any pointer left in the freed ones).
#include <gtest/gtest.h>

#include "core/mem.h"
#include "orders/cmdentry.h"
#include "orders/sellist.h"
#include "render/trail.h"
#include "universe/gun.h"
#include "universe/shipstatics.h"
#include "universe/staticsload.h"
#include "universe/univ.h"
#include "universe/univnew.h"
#include "universe/univtick.h"
#include "tests/support/test_universe.h"

class StaticsReload : public TestUniverseFixture {};

TEST_F(StaticsReload, ShipsOfTheTypePointIntoTheNewTablesAndPlayOn)
{
    testUniverseSampleBlobsSet();
    // Player 0's interceptors attack player 1's, so that guns fire while the
    // statics are read again.
    SelectionList* attackers = selListAlloc(5);
    SelectionList* targets = selListAlloc(5);
    for (int i = 0; i < 5; ++i) {
        attackers->ship[attackers->numShips++] = contents.ships[size_t(3 + i)];
        targets->ship[targets->numShips++] = contents.ships[size_t(TEST_SHIPS_PER_PLAYER + 3 + i)];
    }
    cmdAttackShips(&universe.orders, attackers, targets);
    for (int tick = 0; tick < 40; ++tick) {
        univTickUpdate(UNIV_TICK_SECONDS);
    }
    SelectionList* chosen = selListAlloc(2);
    chosen->ship[chosen->numShips++] = contents.ships[3];        // R1 light interceptor
    chosen->ship[chosen->numShips++] = contents.motherships[0]; // R1 mothership
    const ShipStatics* interceptor = univShipStatics(LightInterceptor, R1);
    univStaticsLoadForShips(chosen);
    ASSERT_TRUE(interceptor->loadFlags & STATICS_LOADED);
    for (ListNode* node = universe.ships.head; node != nullptr; node = node->next) {
        const auto* ship = static_cast<const Ship*>(node->object);
        const auto* statics = static_cast<const ShipStatics*>(ship->statics);
        const auto* set = static_cast<const ShipGunSet*>(ship->guns);
        for (int32_t g = 0; set != nullptr && g < set->numGuns; ++g) {
            EXPECT_EQ(&statics->gunStaticInfo->gunStatics[g], set->guns[g].gunstatic);
        }
        const auto* dock = static_cast<const DockStatus*>(ship->dockStatus);
        for (int32_t i = 0; dock != nullptr && i < dock->numDockPoints; ++i) {
            EXPECT_EQ(&statics->dockStaticInfo->dockstaticpoints[i], dock->points[i].point);
        }
        for (int32_t e = 0; e < 4; ++e) {
            if (const auto* trail = static_cast<const EngineTrail*>(ship->engineTrails[e])) {
                EXPECT_EQ(statics->trailStats[e], trail->description);
            }
        }
    }
    for (int tick = 0; tick < 80; ++tick) {
        univTickUpdate(UNIV_TICK_SECONDS);
    }
    for (SelectionList* list : {attackers, targets, chosen}) {
        memRelease(list);
    }
}
