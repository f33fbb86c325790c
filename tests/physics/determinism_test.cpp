// Determinism: the digest scenario of many ships flying and colliding does
// what its name says (the ships touch, damage each other and the killed ones
// leave), so that the scenario runs that must agree tick by tick compare a
// universe where all of that happens.
#include <gtest/gtest.h>

#include <cstddef>

#include "core/list.h"
#include "tests/support/digest_scenarios.h"
#include "universe/statics.h"
#include "universe/univ.h"
#include "universe/univdamage.h"

TEST(Determinism, TheCollisionSceneCollidesDamagesAndKills)
{
    const DigestScenario* scenario = digestScenarioFind("collision-scene");
    ASSERT_NE(nullptr, scenario);
    uint32_t shipsAtFirst = 0;
    uint32_t shipsAtEnd = 0;
    size_t contacts = 0;
    size_t damaged = 0;
    digestScenarioRun(*scenario, {}, [&](int tick) {
        if (tick == 1) {
            shipsAtFirst = universe.ships.count;
        }
        shipsAtEnd = universe.ships.count;
        contacts = univContactCount();
        damaged = 0;
        for (ListNode* node = universe.ships.head; node != nullptr; node = node->next) {
            const auto* ship = static_cast<const Ship*>(node->object);
            damaged += ship->health < ship->statics->maxhealth ? 1u : 0u;
        }
        return true;
    });
    EXPECT_LT(0u, contacts) << "the ships must collide";
    EXPECT_LT(0u, damaged) << "and damage each other";
    EXPECT_GT(shipsAtFirst, shipsAtEnd) << "the killed ships are gone";
}
