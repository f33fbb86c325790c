// Target finders and attack distribution on the test universe with the real
// order layer: split attacks, refinement by attacker type against the drawn
// numbers, rescues of one type, the safest point without threats.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "../support/computer_player.h"
#include "../support/stream_draws.h"
#include "ai/aimove.h"
#include "ai/aimoveatk.h"
#include "ai/aimovectl.h"
#include "ai/aiplayer.h"
#include "ai/aiteam.h"
#include "ai/aiutil.h"
#include "ai/aiutilfleet.h"
#include "ai/aiutiltarget.h"
#include "ai/aivar.h"
#include "ai/stat.h"
#include "core/mem.h"
#include "core/rng.h"
#include "orders/cmd.h"
#include "orders/sellist.h"
#include "universe/coll.h"
#include "universe/shipstatics.h"
#include "universe/univ.h"
#include "universe/univnew.h"

namespace {

// Ships are named by their index in the fixture's scene. The index is resolved at each call of
// ship(), so a ship that a test pushes onto contents.ships can be used in the helpers right away.
// The enemy fleets and the weights are globals that the tests overwrite, and each such test has to
// put them back itself.
class AiTargets : public ComputerPlayerFixture {
protected:
    // Keeps the given order and any repeats. The list is allocated for exactly these ships, so it
    // has no room for another one. The caller owns it and frees it with memRelease.
    SelectionList* listOf(std::initializer_list<int> indices)
    {
        SelectionList* list = selListAlloc(int32_t(indices.size()));
        for (int i : indices) {
            list->ship[list->numShips++] = ship(i);
        }
        return list;
    }
    // Answers the target only for an attack order with exactly one target. No order, another kind
    // of order, no target list and a list of two all come back as null, so one comparison with a
    // ship rules out all of these cases.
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
    // The two new ships take indices 18 and 19 and bring the attackers to seven, a number that
    // three targets cannot share evenly.
    for (int i = 0; i < 2; i++) {
        contents.ships.push_back(univNewShipLinked(LightInterceptor, universe.players[1].race, &at, 1, 2));
    }
    SelectionList* ships = listOf({12, 13, 14, 15, 16, 18, 19});
    SelectionList* targets = listOf({3, 4, 5});
    aiuSplitAttack(ships, targets);
    // Seven over three gives two each with one left over, and the last target gets the extra ship.
    // The attackers are dealt out in list order: 12 and 13 to ship 3, 14 and 15 to ship 4, and 16,
    // 18 and 19 to ship 5.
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
    // Only the type field changes. The old values are kept in index order, so ship i is restored
    // from entry i - 3 at the end.
    for (int i = 3; i <= 8; i++) {
        saved.push_back(ship(i)->shipType);
        ship(i)->shipType = HeavyDefender;
    }
    SelectionList* attackers = listOf({12});
    int kept = 0;
    for (int trial = 0; trial < 200; trial++) {
        // The refinement cuts the list down in place, so each trial needs a fresh one.
        SelectionList* targets = listOf({0, 1, 3, 4, 5, 6, 7, 8});
        // Has to exist before the call: peek(0) is then the first number the refinement draws, and
        // count() tells how many it took.
        StreamDraws draws(RNG_COMPUTER_PLAYER_STREAM);
        aiuRefineTargets(attackers, targets);
        // A draw of 21 keeps the defenders, while a draw of 20 passes them over and leads to the
        // second draw.
        const bool keepsDefenders = draws.peek(0) % 10 != 0;
        if (keepsDefenders) {
            EXPECT_EQ(1, draws.count());
            EXPECT_EQ(6, targets->numShips);
            EXPECT_EQ(6, selListCountType(targets, HeavyDefender));
            kept++;
        } else {
            EXPECT_EQ(2, draws.count());
            // The mothership is kept when the two low bits of the second draw are zero, one time
            // in four: a draw of 8 leaves one target, a draw of 9 leaves the list at its full
            // eight.
            const bool keepsMothership = (draws.peek(1) & 3) == 0;
            EXPECT_EQ(keepsMothership ? 1 : 8, targets->numShips);
        }
        memRelease(targets);
    }
    // Nine in ten of 200 trials is about 180. The upper bound also proves that the branch with the
    // second draw ran at least once.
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
    // The rescue puts its attack in front of the team's current move, so the team gets an idle
    // move first, and curMove is pointed at it by hand.
    aimAddIdleMove(team, 1, 0);
    team->curMove = static_cast<AITeamMove*>(team->moves.head->object);
    // Three collectors of player 1 in the list; the nearest to the team is
    // attacked by ship 3.
    ship(10)->position = vecAdd(ship(12)->position, {9000.0f, 0.0f, 0.0f});
    // At 200 units this collector beats the one at 9000, although it comes later in the list.
    ship(11)->position = vecAdd(ship(12)->position, {200.0f, 0.0f, 0.0f});
    ship(11)->recentAttacker = ship(3);
    SelectionList* list = listOf({10, 16, 11, 15});
    EXPECT_EQ(ship(11), aiuRescueOfType(list, team, ResourceCollector));
    // Both collectors, 10 and 11, leave the list, not just the rescued one. Ships 15 and 16 stay.
    EXPECT_EQ(2, list->numShips);
    EXPECT_EQ(0, selListCountType(list, ResourceCollector));
    // Which attack move is expected depends on the team's flag, so it is read from the team and
    // not fixed here.
    const int32_t attack = (team->teamFlags & AIM_FLAG_MANAGED_ATTACK) != 0 ? MOVE_ATTACK : MOVE_SIMPLEATTACK;
    ASSERT_EQ(attack, team->curMove->moveType) << "an attack in front";
    EXPECT_TRUE(selListHasShip(team->curMove->targets, ship(3)));
    ship(11)->recentAttacker = nullptr;
    memRelease(list);

    // A list without a ship of the wanted type answers null.
    SelectionList* none = listOf({15, 16});
    EXPECT_EQ(nullptr, aiuRescueOfType(none, team, ResourceCollector));
    memRelease(none);
}

TEST_F(AiTargets, TheSafestPointWithoutEnemyFleetsIsZero)
{
    SelectionList* ships = listOf({12, 13});
    // Starts at ones, so the zeros below show that the call wrote the point and did not merely
    // leave it alone.
    Vector3 point = {1.0f, 1.0f, 1.0f};
    aiuSafestPoint(&point, ships, 16000.0f);
    EXPECT_EQ(0.0f, point.x);
    EXPECT_EQ(0.0f, point.y);
    EXPECT_EQ(0.0f, point.z);
    memRelease(ships);
}

// The invaders near a point: one ship per seen fleet whose centre is in
// range, the first of its enemy ships in range, fighters passed over in a
// fleet of at most three enemy ships.
TEST_F(AiTargets, FleetsNearAPointGiveOneEnemyShipEach)
{
    const Vector3 point = {0.0f, 0.0f, 0.0f};
    // The range is passed squared: 10000 units.
    const float rangeSq = 10000.0f * 10000.0f;
    ship(3)->position = {500.0f, 0.0f, 0.0f};   // an interceptor
    ship(8)->position = {800.0f, 0.0f, 0.0f};   // a frigate
    ship(12)->position = {0.0f, 100.0f, 0.0f};  // the computer player's own
    ship(4)->position = {0.0f, 20000.0f, 0.0f}; // out of range
    // Ships 5 to 7 are all in range. Together with ship 4 they make four enemies, one more than
    // the limit up to which fighters are passed over.
    ship(5)->position = {0.0f, 2000.0f, 0.0f};
    ship(6)->position = {0.0f, 2100.0f, 0.0f};
    ship(7)->position = {0.0f, 2200.0f, 0.0f};
    ship(1)->position = point;
    ship(2)->position = point;
    struct Fleet {
        Vector3 centre;
        int32_t seen;
        std::initializer_list<int> ships;
    };
    const Fleet scene[] = {
        {{1000.0f, 0.0f, 0.0f}, 1, {3, 8}},           // two enemies: the fighter is passed over
        {{0.0f, 2000.0f, 0.0f}, 1, {12, 4, 5, 6, 7}}, // four enemies: the first in range
        {{0.0f, 0.0f, 0.0f}, 0, {1}},                 // not seen
        {{50000.0f, 0.0f, 0.0f}, 1, {2}},             // its centre out of range
    };
    std::vector<AIFleet> records;
    for (const Fleet& f : scene) {
        AIFleet record{};
        record.centre = f.centre;
        record.seen = f.seen;
        record.ships = listOf(f.ships);
        records.push_back(record);
    }
    // The addresses are taken in a second loop, after the last push_back, because a growing vector
    // moves its records and would leave earlier pointers dangling.
    std::vector<AIFleet*> fleets;
    for (AIFleet& record : records) {
        fleets.push_back(&record);
    }
    // The global only points at the local vectors, so it has to be emptied before they go out of
    // scope.
    aiuEnemyFleets = {int32_t(fleets.size()), fleets.data()};
    SelectionList* found = aiuFleetsNearPoint(&point, rangeSq);
    ASSERT_NE(nullptr, found);
    ASSERT_EQ(2, found->numShips);
    EXPECT_EQ(ship(8), found->ship[0]);
    // Ship 12 is the player's own and ship 4 is 20000 units away, which makes ship 5 the first
    // enemy in range.
    EXPECT_EQ(ship(5), found->ship[1]);
    memRelease(found);
    records[0].seen = 0;
    records[1].seen = 0;
    // With the first two fleets hidden, the third still unseen and the fourth too far off, the
    // answer is null and not an empty list.
    EXPECT_EQ(nullptr, aiuFleetsNearPoint(&point, rangeSq)) << "no seen fleet in range";
    aiuEnemyFleets = {0, nullptr};
    for (AIFleet& record : records) {
        memRelease(record.ships);
    }
}

// The harass target by a plain walk over the fleets: the nearest
// undefended, unprotected unarmed and unprotected capital ships, weighted.
Ship* referenceHarassTarget(const std::vector<AIFleet*>& fleets, const SelectionList* team)
{
    // Distances are measured from the team's first ship alone. The other members count only when
    // threats are weighed against the team.
    const Ship* first = team->ship[0];
    const PlayerRecord* own = aiCurrentPlayer->player;
    const auto classOf = [](const Ship* s) { return univShipStaticsOf(s)->shipclass; };
    // The strict comparison keeps the first of two equally near ships. An empty list gives null.
    const auto nearest = [&](const std::vector<Ship*>& list) {
        Ship* best = nullptr;
        for (Ship* s : list) {
            if (best == nullptr || vecDistanceSquared(s->position, first->position) <
                                       vecDistanceSquared(best->position, first->position)) {
                best = s;
            }
        }
        return best;
    };
    // Nearest first, passing over the protected ones.
    const auto unprotected = [&](std::vector<Ship*> list) -> Ship* {
        // Works on its own copy of the list and drops each guarded ship until an unguarded one is
        // nearest or none is left.
        while (!list.empty()) {
            Ship* t = nearest(list);
            SelectionList* threats = aiuThreatsNearShip(t, aiuHarassProtectionRadius);
            // The fraction is asked for only when there are threats. A ship with no threats around
            // it is unguarded whatever the limit is.
            const bool guarded =
                threats->numShips > 0 && statFractionNeeded(threats, team) < aiuFindUnarmedProtectionStrength;
            memRelease(threats);
            if (!guarded) {
                return t;
            }
            list.erase(std::find(list.begin(), list.end(), t));
        }
        return nullptr;
    };
    std::vector<Ship*> undefended, unarmed, capital;
    for (const AIFleet* fleet : fleets) {
        // A single armed enemy ship clears this for the whole fleet, so all ships have to be
        // looked at before the second loop can sort them. Own ships do not count, and an empty
        // fleet stays defenceless.
        bool defenceless = true;
        for (int32_t i = 0; i < fleet->ships->numShips; i++) {
            const Ship* s = fleet->ships->ship[i];
            defenceless = defenceless && (s->owner == own || classOf(s) == CLASS_Resource ||
                                          classOf(s) == CLASS_NonCombat || s->shipType == SalCapCorvette);
        }
        for (int32_t i = 0; i < fleet->ships->numShips; i++) {
            Ship* s = fleet->ships->ship[i];
            if (s->owner == own) {
                continue;
            }
            // The three lists overlap on purpose: a collector in a defenceless fleet is entered as
            // undefended and as unarmed, so it can be two candidates with different weights.
            if (defenceless) {
                undefended.push_back(s);
            }
            if (classOf(s) == CLASS_Resource || classOf(s) == CLASS_NonCombat) {
                unarmed.push_back(s);
            }
            if (univShipStaticsOf(s)->isCapitalShip != 0 && s->shipType != Mothership) {
                capital.push_back(s);
            }
        }
    }
    // The undefended candidate is simply the nearest. Only the other two are checked for
    // protection.
    Ship* const candidates[3] = {nearest(undefended), unprotected(unarmed), unprotected(capital)};
    const float weights[3] = {aiuUnarmedUndefendedModifier, aiuUnarmedModifier, aiuFighterVulnerableModifier};
    float scores[3] = {AIU_FAR, AIU_FAR, AIU_FAR};
    const Ship* facing = aiuPlayerMothership(aiCurrentPlayer->player);
    for (int i = 0; i < 3; i++) {
        const Ship* x = candidates[i];
        // A collector less than about 67 units (the root of 4500) from the mothership of the
        // player whose turn it is keeps the far score. A missing candidate keeps it too.
        if (x != nullptr && (facing == nullptr || x->shipType != ResourceCollector ||
                             vecDistanceSquared(x->position, facing->position) >= 4500.0f)) {
            // The weight multiplies the squared distance, so a weight of 0.25 makes a ship count
            // as if it were half as far away.
            scores[i] = vecDistanceSquared(x->position, first->position) * weights[i];
        }
    }
    // Both comparisons are strict, so a tie falls through to the later candidate. If all three
    // scores are far, the capital candidate is returned, which may be null.
    if (scores[0] < scores[1] && scores[0] < scores[2]) {
        return candidates[0];
    }
    return scores[1] < scores[2] ? candidates[1] : candidates[2];
}

TEST_F(AiTargets, TheHarassTargetMatchesAPlainWalkOnRandomScenes)
{
    // Player 0's collectors, interceptors, frigate and a destroyer are spread
    // at random over two or three seen fleets; player 1's ships 12 and 13
    // harass.
    uint32_t state = 3;
    // A generator local to the test with a fixed start, so the scenes repeat from run to run. The
    // fraction stops at 65535/65536, so high itself is not reached and int(uniform(0, 2)) is 0 or
    // 1.
    const auto uniform = [&state](float low, float high) {
        state = state * 1664525u + 1013904223u;
        return low + (high - low) * float((state >> 8) % 65536u) / 65536.0f;
    };
    const Vector3 origin = {0.0f, 0.0f, 0.0f};
    contents.ships.push_back(univNewShipLinked(MissileDestroyer, universe.players[0].race, &origin, 0, 2));
    const int last = int(contents.ships.size()) - 1;
    SelectionList* team = listOf({12, 13});
    int answered[3] = {0, 0, 0}; // none, a collector, another ship
    for (int scene = 0; scene < 80; scene++) {
        for (int i : {1, 2, 3, 4, 5, 6, 7, 8, last}) {
            // Values in braces are evaluated from left to right, which fixes the order of the
            // draws as x, y, z.
            ship(i)->position = {uniform(-9000, 9000), uniform(-9000, 9000), uniform(-2000, 2000)};
            collUpdateWorldBounds(ship(i));
        }
        ship(12)->position = {uniform(-9000, 9000), uniform(-9000, 9000), 0.0f};
        collUpdateWorldBounds(ship(12));
        // Comes after all moves and bounds of the scene, so that the blobs describe the new
        // positions.
        collBlobsRebuild();
        const int count = 2 + int(uniform(0, 2));
        std::vector<AIFleet> records(static_cast<size_t>(count));
        std::vector<SelectionList*> lists;
        std::vector<AIFleet*> fleets;
        for (int f = 0; f < count; f++) {
            // Nine slots each, because all nine ships can land in the same fleet.
            lists.push_back(selListAlloc(9));
        }
        // In even scenes collectors 1 and 2 have fleet 0 to themselves; in odd scenes it stays
        // empty. The other ships go to fleet 1, or to 1 or 2 when there are three fleets.
        for (int i : {1, 2, 3, 4, 5, 6, 7, 8, last}) {
            // Collectors keep a fleet of their own now and then: an undefended one.
            const int f = i <= 2 && scene % 2 == 0 ? 0 : 1 + int(uniform(0, float(count - 1)));
            lists[size_t(f)]->ship[lists[size_t(f)]->numShips++] = ship(i);
        }
        for (int f = 0; f < count; f++) {
            records[size_t(f)] = {};
            records[size_t(f)].seen = 1;
            records[size_t(f)].ships = lists[size_t(f)];
            fleets.push_back(&records[size_t(f)]);
        }
        aiuEnemyFleets = {count, fleets.data()};
        Ship* expected = referenceHarassTarget(fleets, team);
        EXPECT_EQ(expected, aiuBestHarassTarget(team)) << "scene " << scene;
        answered[expected == nullptr ? 0 : expected->shipType == ResourceCollector ? 1 : 2]++;
        // The global still points at this round's vectors and lists, so it is emptied before they
        // are freed.
        aiuEnemyFleets = {0, nullptr};
        for (SelectionList* list : lists) {
            memRelease(list);
        }
    }
    // Without these two counts the comparison could pass on scenes that exercise only one kind of
    // answer.
    EXPECT_GT(answered[1], 0) << "scenes that answer a collector";
    EXPECT_GT(answered[2], 0) << "scenes that answer a protected fleet's ship";
    memRelease(team);
}

TEST_F(AiTargets, EqualHarassScoresAnswerTheCapitalCandidate)
{
    // A lone collector (undefended and unarmed) and a lone destroyer
    // (capital), all three candidates at one distance with equal weights.
    const float saved[3] = {aiuUnarmedUndefendedModifier, aiuUnarmedModifier, aiuFighterVulnerableModifier};
    // The weights are shared by all tests, so the saved values are written back at the end.
    aiuUnarmedUndefendedModifier = aiuUnarmedModifier = aiuFighterVulnerableModifier = 1.0f;
    const Vector3 at = {30000.0f, 30000.0f, 0.0f};
    // The destroyer is 5000 units to one side of ship 12 and the collector 5000 to the other, so
    // each squared distance is 25,000,000.
    const Vector3 destroyerAt = vecAdd(at, {-5000.0f, 0.0f, 0.0f});
    contents.ships.push_back(univNewShipLinked(MissileDestroyer, universe.players[0].race, &destroyerAt, 0, 2));
    const int destroyer = int(contents.ships.size()) - 1;
    ASSERT_NE(0, univShipStaticsOf(ship(destroyer))->isCapitalShip);
    ship(12)->position = at;
    ship(1)->position = vecAdd(at, {5000.0f, 0.0f, 0.0f});
    for (int i : {1, destroyer, 12}) {
        collUpdateWorldBounds(ship(i));
    }
    collBlobsRebuild();
    SelectionList* collectorFleet = listOf({1});
    SelectionList* frigateFleet = listOf({destroyer});
    AIFleet records[2] = {};
    records[0].seen = records[1].seen = 1;
    records[0].ships = collectorFleet;
    records[1].ships = frigateFleet;
    AIFleet* fleets[2] = {&records[0], &records[1]};
    aiuEnemyFleets = {2, fleets};
    SelectionList* team = listOf({12});
    // All three scores are 25,000,000. No strict comparison holds, and the capital candidate is
    // what remains.
    EXPECT_EQ(ship(destroyer), aiuBestHarassTarget(team));
    // The unarmed score drops to 22,500,000. The collector now wins as the unarmed candidate, not
    // as the undefended one, whose score is still 25,000,000.
    aiuUnarmedModifier = 0.9f;
    EXPECT_EQ(ship(1), aiuBestHarassTarget(team)) << "a lower unarmed score wins";
    aiuEnemyFleets = {0, nullptr};
    aiuUnarmedUndefendedModifier = saved[0];
    aiuUnarmedModifier = saved[1];
    aiuFighterVulnerableModifier = saved[2];
    memRelease(team);
    memRelease(collectorFleet);
    memRelease(frigateFleet);
}

} // namespace
