// Target finders and attack distribution on the test universe with the real
// order layer: split attacks, refinement by attacker type against the drawn
// numbers, rescues of one type, the safest point without threats.
#include <gtest/gtest.h>

#include <vector>

#include "../support/stream_draws.h"
#include "../support/computer_player.h"
#include "ai/aimove.h"
#include "ai/aimoveatk.h"
#include "ai/aimovectl.h"
#include "ai/aiplayer.h"
#include "ai/aiteam.h"
#include "ai/aiutil.h"
#include "ai/aiutiltarget.h"
#include "ai/aivar.h"
#include "core/mem.h"
#include "core/rng.h"
#include "orders/cmd.h"
#include "orders/sellist.h"
#include "universe/univ.h"
#include "universe/univnew.h"

namespace {

class AiTargets : public ComputerPlayerFixture {
protected:
    SelectionList* listOf(std::initializer_list<int> indices)
    {
        SelectionList* list = selListAlloc(int32_t(indices.size()));
        for (int i : indices) {
            list->ship[list->numShips++] = ship(i);
        }
        return list;
    }
    static const Ship* attackedBy(const Ship* attacker)
    {
        const GroupOrder* order = cmdShipOrderGet(&universe.orders, attacker);
        if (order == nullptr || order->type != ORDER_ATTACK || order->targets == nullptr ||
            order->targets->numShips != 1) {
            return nullptr;
        }
        return order->targets->ship[0];
    }
};

TEST_F(AiTargets, SevenShipsOverThreeTargetsSplitTwoTwoThree)
{
    const Vector3 at = ship(12)->position;
    for (int i = 0; i < 2; i++) {
        contents.ships.push_back(univNewShipLinked(LightInterceptor, universe.players[1].race, &at, 1, 2));
    }
    SelectionList* ships = listOf({12, 13, 14, 15, 16, 18, 19});
    SelectionList* targets = listOf({3, 4, 5});
    aiuSplitAttack(ships, targets);
    const int expected[] = {3, 3, 4, 4, 5, 5, 5};
    for (int i = 0; i < 7; i++) {
        EXPECT_EQ(ship(expected[i]), attackedBy(ships->ship[i])) << "ship " << i;
    }
    memRelease(ships);
    memRelease(targets);
}

TEST_F(AiTargets, RefinementKeepsTheDefendersNineTimesInTenByTheDrawnNumbers)
{
    // Six heavy defenders among the targets of light interceptors: the first
    // draw keeps them unless it is a multiple of 10; the mothership test that
    // follows then draws once more.
    std::vector<int32_t> saved;
    for (int i = 3; i <= 8; i++) {
        saved.push_back(ship(i)->shipType);
        ship(i)->shipType = HeavyDefender;
    }
    SelectionList* attackers = listOf({12});
    int kept = 0;
    for (int trial = 0; trial < 200; trial++) {
        SelectionList* targets = listOf({0, 1, 3, 4, 5, 6, 7, 8});
        StreamDraws draws(RNG_COMPUTER_PLAYER_STREAM);
        aiuRefineTargets(attackers, targets);
        const bool keepsDefenders = draws.peek(0) % 10 != 0;
        if (keepsDefenders) {
            EXPECT_EQ(1, draws.count());
            EXPECT_EQ(6, targets->numShips);
            EXPECT_EQ(6, selListCountType(targets, HeavyDefender));
            kept++;
        } else {
            EXPECT_EQ(2, draws.count());
            const bool keepsMothership = (draws.peek(1) & 3) == 0;
            EXPECT_EQ(keepsMothership ? 1 : 8, targets->numShips);
        }
        memRelease(targets);
    }
    EXPECT_GT(kept, 160);
    EXPECT_LT(kept, 200);
    for (int i = 3; i <= 8; i++) {
        ship(i)->shipType = saved[size_t(i - 3)];
    }
    memRelease(attackers);
}

TEST_F(AiTargets, ARescueOfTypeTakesTheNearestAndStripsTheType)
{
    AITeam* team = aitNewTeam(DEFENSE_TEAM);
    aitInsertShip(team, ship(12));
    aimAddIdleMove(team, 1, 0);
    team->curMove = static_cast<AITeamMove*>(team->moves.head->object);
    // Three collectors of player 1 in the list; the nearest to the team is
    // attacked by ship 3.
    ship(10)->position = vecAdd(ship(12)->position, {9000.0f, 0.0f, 0.0f});
    ship(11)->position = vecAdd(ship(12)->position, {200.0f, 0.0f, 0.0f});
    ship(11)->recentAttacker = ship(3);
    SelectionList* list = listOf({10, 16, 11, 15});
    EXPECT_EQ(ship(11), aiuRescueOfType(list, team, ResourceCollector));
    EXPECT_EQ(2, list->numShips);
    EXPECT_EQ(0, selListCountType(list, ResourceCollector));
    const int32_t attack = (team->teamFlags & AIM_FLAG_MANAGED_ATTACK) != 0 ? MOVE_ATTACK : MOVE_SIMPLEATTACK;
    ASSERT_EQ(attack, team->curMove->moveType) << "an attack in front";
    EXPECT_TRUE(selListHasShip(team->curMove->targets, ship(3)));
    ship(11)->recentAttacker = nullptr;
    memRelease(list);

    SelectionList* none = listOf({15, 16});
    EXPECT_EQ(nullptr, aiuRescueOfType(none, team, ResourceCollector));
    memRelease(none);
}

TEST_F(AiTargets, TheSafestPointWithoutEnemyFleetsIsZero)
{
    SelectionList* ships = listOf({12, 13});
    Vector3 point = {1.0f, 1.0f, 1.0f};
    aiuSafestPoint(&point, ships, 16000.0f);
    EXPECT_EQ(0.0f, point.x);
    EXPECT_EQ(0.0f, point.y);
    EXPECT_EQ(0.0f, point.z);
    memRelease(ships);
}

} // namespace
