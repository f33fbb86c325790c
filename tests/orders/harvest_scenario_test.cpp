// The road of resources on the real tick: both races' collectors harvest a
// field of asteroids, fill their holds, latch on to their motherships to
// unload, go back to collecting, exhaust the field and end by parading round
// their mothership; and the same run twice with different heap layouts
// giving the same per-tick digests.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "../support/test_universe.h"
#include "../support/tweak_kept.h"
#include "../support/universe_digest.h"
#include "core/mem.h"
#include "core/rng.h"
#include "orders/cmd.h"
#include "orders/dock.h"
#include "orders/harvest.h"
#include "orders/parade.h"
#include "orders/sellist.h"
#include "script/tut.h"
#include "universe/otherstatics.h"
#include "universe/shipstatics.h"
#include "universe/univ.h"
#include "universe/univnew.h"
#include "universe/univtick.h"

namespace {

constexpr int ROAD_TICKS = 16 * 900;
// The sample hold holds 1000 units; a smaller one makes the collectors go
// home several times.
constexpr int32_t ROAD_HOLD = 300;

// What one collector did, by ship ID.
struct CollectorRoad {
    uint16_t id = 0;
    int32_t race = 0;
    uint16_t player = 0;
    int32_t loads = 0;
    int32_t units = 0;
    bool circled = false;
    int32_t smallTicks = 0;   // ticks harvesting the small asteroid
    int32_t smallBraking = 0; // of them, ticks the collector braked: its speed fell
    std::vector<std::string> latchPoints;
    int lostTick = -1; // the tick the collector left the game, -1 while it is in it
};

struct ResourceRoad {
    TestUniverse contents;
    std::vector<Ship*> collectors;
    std::vector<CollectorRoad> roads;
    std::vector<std::string> course;
    int32_t kept[2] = {0, 0};
    ResourceObject* small = nullptr;

    void start()
    {
        testUniverseBuild(&contents);
        testUniverseSampleBlobsSet();
        for (int32_t race : {R1, R2}) {
            auto* statics = univShipStatics(ResourceCollector, race);
            kept[race] = statics->maxresources;
            statics->maxresources = ROAD_HOLD;
        }
        const Vector3 smallAt = {-800.0f, 4000.0f, 0.0f};
        small = univNewAsteroid(1, &smallAt);
        for (uint16_t player = 0; player < 2; ++player) {
            universe.players[player].resourceUnits = 0;
            for (int i = 1; i <= 2; ++i) {
                Ship* collector = contents.ships[size_t(player * TEST_SHIPS_PER_PLAYER + i)];
                collectors.push_back(collector);
                CollectorRoad road;
                road.id = collector->shipId;
                road.race = collector->race;
                road.player = player;
                roads.push_back(road);
            }
        }
        SelectionList* all = selListAlloc(int32_t(collectors.size()));
        for (Ship* collector : collectors) {
            all->ship[all->numShips++] = collector;
        }
        harvestShips(&universe.orders, all, nullptr);
        memRelease(all);
    }
    void stop()
    {
        for (int32_t race : {R1, R2}) {
            univShipStatics(ResourceCollector, race)->maxresources = kept[race];
        }
    }
    // Whether the collector is still one of the universe's ships: a ship
    // that dies leaves the list and is freed, and its address may be taken
    // by a newer ship.
    static bool inGame(const Ship* collector, uint16_t id)
    {
        for (ListNode* node = universe.ships.head; node != nullptr; node = node->next) {
            if (node->object == collector) {
                return collector->shipId == id;
            }
        }
        return false;
    }
    // One tick; records loads delivered and how the collectors harvest. A
    // collector that leaves the game is forgotten (its pointer cleared).
    void step(int tick)
    {
        int32_t carried[4] = {};
        float speeds[4] = {};
        for (size_t i = 0; i < collectors.size(); ++i) {
            if (collectors[i] != nullptr) {
                carried[i] = collectors[i]->carriedResources;
                speeds[i] = vecLengthSquared(collectors[i]->velocity);
            }
        }
        univTickUpdate(UNIV_TICK_SECONDS);
        countsCheck();
        for (size_t i = 0; i < collectors.size(); ++i) {
            Ship* c = collectors[i];
            CollectorRoad& road = roads[i];
            if (c == nullptr) {
                continue;
            }
            if (!inGame(c, road.id)) {
                road.lostTick = tick;
                collectors[i] = nullptr;
                continue;
            }
            if (c->harvestState == 3 && c->order != nullptr && c->order->type == ORDER_COLLECT) {
                const auto* target = static_cast<const ResourceObject*>(c->order->resourceTarget);
                if (target != nullptr && target->resourceType == 1) {
                    road.smallTicks++;
                    road.smallBraking += vecLengthSquared(c->velocity) < speeds[i] || speeds[i] == 0.0f ? 1 : 0;
                } else if (target != nullptr) {
                    const Vector3 right = {c->rotation.m12, c->rotation.m22, c->rotation.m32};
                    road.circled = road.circled || vecDot(&c->velocity, &right) > 5.0f;
                }
            }
            if (c->dockPoint != nullptr && c->dockState != 0 &&
                (road.latchPoints.empty() || road.latchPoints.back() != c->dockPoint->name)) {
                road.latchPoints.emplace_back(c->dockPoint->name);
            }
            if (carried[i] > 0 && c->carriedResources == 0) {
                road.loads++;
                road.units += carried[i];
                char line[128];
                std::snprintf(line, sizeof line, "tick %5d: collector %u of player %u delivers %d units, now %d",
                              tick, unsigned(c->shipId), unsigned(c->owner->index), carried[i],
                              c->owner->resourceUnits);
                course.emplace_back(line);
            }
        }
    }
    // Each resource's count of collect orders aiming at it against the orders.
    int countsWrong = 0;
    void countsCheck()
    {
        for (ListNode* node = universe.resources.head; node != nullptr; node = node->next) {
            const auto* resource = static_cast<const ResourceObject*>(node->object);
            uint32_t aiming = 0;
            for (const GroupOrder* o = cmdOrderFirst(&universe.orders); o != nullptr; o = cmdOrderNext(o)) {
                aiming += o->type == ORDER_COLLECT && o->resourceTarget == resource ? 1 : 0;
            }
            countsWrong += aiming != resource->collectOrders ? 1 : 0;
        }
    }
    // Every collector still in the game parades.
    bool done() const
    {
        for (Ship* c : collectors) {
            if (c != nullptr && (c->order == nullptr || c->order->type != ORDER_PARADE)) {
                return false;
            }
        }
        return true;
    }
};

class ResourceRoadTest : public ::testing::Test {
protected:
    TweakTableKept harvestKept{harvestTweakTable};
    // As a game start does: the random streams start afresh, not where the
    // tests before left them.
    void SetUp() override
    {
        testUniverseStart();
        rngAllReset();
    }
    void TearDown() override { testUniverseStop(); }
};

// Runs the road to its end and checks every collector's course. The
// collectors named in `lostIds` are to leave the game on the way, all in one
// tick; every other one ends parading round its mothership.
void roadRunAndCheck(const std::vector<uint16_t>& lostIds)
{
    const int32_t done[2] = {tutGameMessageCount("Game_PlayerHarvesterDone"),
                             tutGameMessageCount("Game_NonPlayerHarvesterDone")};
    ResourceRoad road;
    road.start();
    int32_t fieldUnits = 0;
    for (ListNode* node = universe.resources.head; node != nullptr; node = node->next) {
        fieldUnits += static_cast<ResourceObject*>(node->object)->resourceValue;
    }
    int tick = 0;
    for (; tick < ROAD_TICKS && !road.done(); ++tick) {
        road.step(tick);
    }
    for (const std::string& line : road.course) {
        std::printf("%s\n", line.c_str());
    }
    std::printf("the road ends after %d ticks\n", tick);
    EXPECT_TRUE(road.done()) << "every collector still in the game parades round its mothership";
    EXPECT_EQ(0, road.countsWrong) << "every resource counts the collect orders aiming at it";
    int32_t finished[2] = {0, 0};
    int lostTick = -1;
    for (const CollectorRoad& r : road.roads) {
        const bool toLose = std::find(lostIds.begin(), lostIds.end(), r.id) != lostIds.end();
        EXPECT_EQ(toLose, r.lostTick >= 0) << r.id;
        if (toLose) {
            lostTick = lostTick < 0 ? r.lostTick : lostTick;
            EXPECT_EQ(lostTick, r.lostTick) << r.id << " is lost in the same tick as the others";
        } else {
            finished[r.player]++;
        }
    }
    EXPECT_EQ(finished[0] + done[0], tutGameMessageCount("Game_PlayerHarvesterDone"))
        << "one for each of the first player's collectors that finished";
    EXPECT_EQ(finished[1] + done[1], tutGameMessageCount("Game_NonPlayerHarvesterDone"));
    int32_t delivered = 0;
    for (const CollectorRoad& r : road.roads) {
        delivered += r.units;
    }
    EXPECT_EQ(fieldUnits, delivered) << "every unit of the field reaches a mothership";
    EXPECT_GE(universe.players[0].resourceUnits + universe.players[1].resourceUnits, delivered);
    const char* latches[2][2] = {{"ResU", "ResD"}, {"Res0", "Res1"}};
    for (size_t i = 0; i < road.roads.size(); ++i) {
        const CollectorRoad& r = road.roads[i];
        for (const std::string& point : r.latchPoints) {
            EXPECT_TRUE(point == latches[r.race][0] || point == latches[r.race][1]) << r.id << " at " << point;
        }
        const Ship* collector = road.collectors[i];
        if (collector == nullptr) {
            continue;
        }
        EXPECT_GE(r.loads, 1) << r.id;
        EXPECT_EQ(0, collector->carriedResources);
        // A collector still on the road has failed the parade check above;
        // the host is read only from a parade.
        const GroupOrder* order = collector->order;
        if (order != nullptr && order->type == ORDER_PARADE) {
            EXPECT_EQ(road.contents.motherships[collector->owner->index],
                      static_cast<const ParadeData*>(order->parade)->host);
        }
    }
    bool circled = false;
    bool heldStill = false;
    for (const CollectorRoad& r : road.roads) {
        circled = circled || r.circled;
        heldStill = heldStill || (r.smallTicks > 0 && r.smallBraking * 10 >= r.smallTicks * 9);
    }
    EXPECT_TRUE(circled) << "a big asteroid is circled";
    EXPECT_TRUE(heldStill) << "a small one is harvested standing still";
    EXPECT_EQ(nullptr, universe.resources.head) << "the field is exhausted";
    road.stop();
}

TEST_F(ResourceRoadTest, CollectorsHarvestTheFieldUnloadAtTheirMothershipsAndParadeWhenItIsGone)
{
    roadRunAndCheck({});
}

// Collectors of two players share the field, and ships of different players
// that touch take collision damage on every tick of contact. Under these
// streams the first player's collector 1, docking with a full hold, and the
// second's collector 11 touch for four ticks and both die: they leave the
// road, their loads stay behind as dust, and the other two harvest that dust
// with the rest of the field and parade.
TEST_F(ResourceRoadTest, CollectorsOfTwoPlayersThatRamEachOtherDieAndTheOthersFinishTheRoad)
{
    rngStateSet(4, 0xff488e7d, 0x0001997e, 0x00019ba0, 1, 0x90ed15f1);
    rngStateSet(10, 0xed04f380, 0x011c3c1f, 0x011dd2e1, 1, 0x1c1a6c47);
    roadRunAndCheck({1, 11});
}

std::vector<std::string> runRoad(const std::vector<size_t>& heapPattern, int ticks)
{
    std::vector<void*> held;
    for (size_t size : heapPattern) {
        held.push_back(memAlloc(size, size % 3 == 0 ? uint32_t(MEM_POOLED) : 0u));
    }
    testUniverseStart();
    rngAllReset();
    ResourceRoad road;
    road.start();
    std::vector<std::string> digests;
    for (int tick = 0; tick < ticks; ++tick) {
        road.step(tick);
        digests.push_back(universeDigest());
    }
    road.stop();
    testUniverseStop();
    for (void* block : held) {
        memRelease(block);
    }
    return digests;
}

TEST(ResourceRoadDeterminism, TheRoadGivesTheSameDigestEveryTickWhateverTheHeapLayout)
{
    const std::vector<std::string> plain = runRoad({}, 16 * 90);
    const std::vector<std::string> shuffled = runRoad({24, 4096, 96, 33, 1000, 12, 720}, 16 * 90);
    ASSERT_EQ(plain.size(), shuffled.size());
    for (size_t tick = 0; tick < plain.size(); ++tick) {
        ASSERT_EQ(plain[tick], shuffled[tick]) << "tick " << tick;
    }
}

} // namespace
