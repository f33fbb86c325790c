// Determinism: the same scene of many ships flying and colliding, run twice
// with the game heap laid out differently, gives the same universe after
// every tick.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/list.h"
#include "core/mem.h"
#include "core/rng.h"
#include "flying_scene.h"
#include "tests/support/test_universe.h"
#include "tests/support/universe_digest.h"
#include "universe/statics.h"
#include "universe/univ.h"
#include "universe/univdamage.h"
#include "universe/univdeath.h"

namespace {

// The digests of every tick; contacts handed on and ships that lost health.
std::vector<std::string> runScene(int ticks, const std::vector<size_t>& heapPattern, size_t* contacts,
                                  size_t* damaged)
{
    std::vector<void*> held;
    for (size_t size : heapPattern) {
        held.push_back(memAlloc(size, size % 3 == 0 ? uint32_t(MEM_POOLED) : 0u));
    }
    std::vector<std::string> digests;
    testUniverseStart();
    rngAllReset();
    TestUniverse contents;
    testUniverseBuild(&contents);
    FlyingScene scene;
    sceneCreate(&scene, 300, 1500.0f);
    univContactsClear();
    for (int tick = 0; tick < ticks; ++tick) {
        if (tick == ticks / 4) {
            // Deaths in the middle of the run: every seventh ship that still lives.
            for (size_t index = 0; index < scene.ships.size(); index += 7) {
                if (Ship* ship = sceneShip(&scene, index)) {
                    univMarkObjectDying(ship, int32_t(index % 18));
                }
            }
        }
        sceneTick(&scene);
        digests.push_back(universeDigest());
    }
    *contacts = univContactCount();
    *damaged = 0;
    for (ListNode* node = universe.ships.head; node != nullptr; node = node->next) {
        const auto* ship = static_cast<const Ship*>(node->object);
        *damaged += ship->health < ship->statics->maxhealth ? 1u : 0u;
    }
    testUniverseStop();
    for (void* block : held) {
        memRelease(block);
    }
    return digests;
}

} // namespace

TEST(Determinism, TwoRunsWithDifferentHeapLayoutsAgreeOnEveryTick)
{
    size_t firstContacts = 0;
    size_t secondContacts = 0;
    size_t firstDamaged = 0;
    size_t secondDamaged = 0;
    const std::vector<std::string> first = runScene(80, {}, &firstContacts, &firstDamaged);
    const std::vector<std::string> second =
        runScene(80, {40, 3000, 96, 17, 250000, 600, 33, 4096, 72, 12, 1500}, &secondContacts, &secondDamaged);
    ASSERT_EQ(first.size(), second.size());
    for (size_t tick = 0; tick < first.size(); ++tick) {
        ASSERT_EQ(first[tick], second[tick]) << "the runs part at tick " << tick + 1;
    }
    EXPECT_NE(first.front(), first.back()) << "the digest follows the motion";
    const auto objects = [](const std::string& digest) {
        size_t count = 0;
        for (size_t at = digest.find("\nobject "); at != std::string::npos; at = digest.find("\nobject ", at + 1)) {
            ++count;
        }
        return count;
    };
    EXPECT_GT(objects(first[19]), objects(first[20])) << "the killed ships are gone";
    EXPECT_EQ(firstContacts, secondContacts);
    EXPECT_LT(0u, firstContacts) << "the ships must collide";
    EXPECT_LT(0u, firstDamaged) << "and damage each other";
    EXPECT_EQ(firstDamaged, secondDamaged);
}
