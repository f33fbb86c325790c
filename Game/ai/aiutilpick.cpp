// Computer-player utilities: swarm targets, targets near a team and the
// armada's fleet.
#include "ai/aiutilpick.h"

#include "ai/aimove.h"
#include "ai/aiplayer.h"
#include "ai/aiteam.h"
#include "ai/aiutil.h"
#include "ai/aiutilfleet.h"
#include "ai/aiutiltarget.h"
#include "ai/stat.h"
#include "core/mem.h"
#include "core/rng.h"
#include "orders/sel.h"
#include "orders/sellist.h"
#include "universe/bob.h"
#include "universe/shipstatics.h"
#include "universe/univ.h"

namespace {

// A squared distance, so the radius is the root of 4500, about 67 units.
constexpr float AIU_COLLECTOR_AT_MOTHERSHIP_DISTSQ = 4500.0f;
// The test against this is strict, so a fleet worth exactly 5500 still competes as an ordinary
// one.
constexpr double AIU_MOTHERSHIP_FLEET_VALUE = 5500.0;
constexpr double AIU_FLEET_SCORE_SCALE = 500.0;
constexpr double AIU_MOTHERSHIP_FLEET_MARGIN = 1.5;
constexpr float AIU_MOTHERSHIP_NEIGHBOURHOOD = 9000.0f;

int32_t classOf(const Ship* ship)
{
    return univShipStaticsOf(ship)->shipclass;
}

// A null list counts as empty, so callers need no null check of their own.
bool emptyList(const SelectionList* list)
{
    return list == nullptr || list->numShips == 0;
}

// The other-targets list of the team's swarm attack move.
const SelectionList* otherTargetsOf(const AITeam* team)
{
    const AITeamMove* move = team->curMove;
    // The move's data is read as swarmAttack only after the type test; for other move types the
    // answer is null, which emptyList accepts.
    return move != nullptr && move->moveType == MOVE_SWARMATTACK ? move->data.swarmAttack.others : nullptr;
}

// The extra picks of the swarm targets: the nearest ships of the class,
// one for each k = first, first + step, ... below the team's ship count.
void swarmExtras(SelectionList* result, SelectionList* pool, const Ship* first, int32_t shipClass, int32_t start,
                 int32_t step, int32_t teamShips)
{
    // Sized for the whole pool, so the filter cannot overrun it even when every ship is of the
    // class.
    SelectionList* ofClass = selListAlloc(pool->numShips);
    selFilterByClass(ofClass, pool, shipClass);
    // With start 4, step 6 and 11 team ships, k runs 4 and 10 and gives two extras; with 4 team
    // ships there are none.
    for (int32_t k = start; k < teamShips && ofClass->numShips > 0; k += step) {
        Ship* pick = aiuNearestShip(ofClass, first);
        result->ship[result->numShips++] = pick;
        // The pick leaves both lists: the pool so that a later search does not choose it again,
        // the class list so that this loop moves on.
        selShipRemove(pool, pick);
        selShipRemove(ofClass, pick);
    }
    memRelease(ofClass);
}

// The fleet score of value per strength (the value alone without strength).
double fleetScore(const AIFleet* fleet)
{
    // Avoids a division by zero. A value of 1000 against strength 250 scores 2000, while without
    // strength it scores 1000, as if the strength were 500.
    if (fleet->enemyStrength == 0) {
        return double(fleet->enemyValue);
    }
    return double(fleet->enemyValue) * AIU_FLEET_SCORE_SCALE / double(fleet->enemyStrength);
}

} // namespace

SelectionList* aiuSwarmTargets(AITeam* team)
{
    SelectionList* swarm = aiCurrentPlayer->swarmTargets;
    // Either list keeps the search going, but targets are drawn only from the swarm list.
    if (emptyList(otherTargetsOf(team)) && emptyList(swarm)) {
        return nullptr;
    }
    const Ship* first = aimFirstShip(team);
    Ship* t = aiuNearestShip(swarm, first);
    const Ship* facing = aiuPlayerMothership(aiCurrentPlayer->player);
    if (t != nullptr && facing != nullptr) {
        // Each collector passed over is removed before the next search, so the loop ends at the
        // first acceptable ship or when nothing is left.
        while (t != nullptr && t->shipType == ResourceCollector &&
               vecDistanceSquared(t->position, facing->position) < AIU_COLLECTOR_AT_MOTHERSHIP_DISTSQ) {
            selShipRemove(swarm, t);
            t = aiuNearestShip(swarm, first);
        }
    }
    if (t == nullptr) {
        return nullptr;
    }
    // Allocated before t is removed, so there is room for t and every ship still in the swarm
    // list, which covers all the extras.
    SelectionList* result = selListAlloc(swarm->numShips);
    result->ship[result->numShips++] = t;
    selShipRemove(swarm, t);
    const int32_t teamShips = aimShipCount(team);
    if (classOf(t) == CLASS_Corvette) {
        swarmExtras(result, swarm, first, CLASS_Corvette, 4, 6, teamShips);
    } else if (classOf(t) == CLASS_Fighter) {
        swarmExtras(result, swarm, first, CLASS_Fighter, 2, 3, teamShips);
    }
    return result;
}

SelectionList* aiuFindTargets(const SelectionList* teamShips, int32_t n, bool harass)
{
    if (emptyList(teamShips)) {
        return nullptr;
    }
    if (harass) {
        if (Ship* target = aiuBestHarassTarget(teamShips); target != nullptr) {
            return selListOfOne(target);
        }
    }
    const Blob* blob = aiuBlobOfList(teamShips);
    if (blob == nullptr || blob->lists[BOB_ALL_SHIPS] == nullptr) {
        return nullptr;
    }
    // The filter below removes entries, so it works on a copy and the blob keeps its own list. The
    // cast relies on both list types sharing one layout.
    SelectionList* candidates =
        selListDuplicate(reinterpret_cast<const SelectionList*>(blob->lists[BOB_ALL_SHIPS]), "fstd", MEM_POOLED);
    selListKeepEnemyShips(candidates, aiCurrentPlayer->player);
    if (candidates->numShips == 0) {
        Ship* target = aiuBestHarassTarget(teamShips);
        memRelease(candidates);
        return target != nullptr ? selListOfOne(target) : nullptr;
    }
    // The copy itself is the answer here, unsorted, and passes to the caller, so it is not
    // released.
    if (candidates->numShips <= n) {
        return candidates;
    }
    // At least one slot is asked for, even when n is 0; the loop then does not run and the empty
    // list is turned into null below.
    SelectionList* result = selListAlloc(n > 0 ? n : 1);
    // Each round takes the strongest remaining candidate out, even when its type is then passed
    // over, so the loop ends even if n is never reached.
    while (result->numShips < n && candidates->numShips > 0) {
        Ship* strongest = nullptr;
        float best = 0.0f;
        for (int32_t i = 0; i < candidates->numShips; i++) {
            const float strength = statRowKillSum(univShipStaticsOf(candidates->ship[i]));
            if (strongest == nullptr || strength > best) {
                strongest = candidates->ship[i];
                best = strength;
            }
        }
        selShipRemove(candidates, strongest);
        if (strongest->shipType != DFGFrigate && strongest->shipType != GravWellGenerator) {
            result->ship[result->numShips++] = strongest;
        }
    }
    memRelease(candidates);
    if (result->numShips == 0) {
        memRelease(result);
        return nullptr;
    }
    return result;
}

int32_t aiuPickAttackFleet(Vector3* point, SelectionList** ships)
{
    *ships = nullptr;
    double best = 0.0;
    const AIFleet* bestFleet = nullptr;
    double mothershipScore = 0.0;
    const AIFleet* mothershipFleet = nullptr;
    for (int32_t f = 0; f < aiuEnemyFleets.count; f++) {
        const AIFleet* fleet = aiuEnemyFleets.fleets[f];
        // A rich mothership fleet is kept out of the ordinary contest and compared with its winner
        // afterwards. If several qualify, the last one counts.
        if (fleet->hasMothership != 0 && double(fleet->enemyValue) > AIU_MOTHERSHIP_FLEET_VALUE) {
            mothershipScore = fleetScore(fleet);
            mothershipFleet = fleet;
            continue;
        }
        double score = fleetScore(fleet);
        if (fleet->seen == 0) {
            const double draw = double(rngNext(RNG_COMPUTER_PLAYER_STREAM));
            // A draw of 0 gives 2/3 and the largest gives just under 4/3, so a score of 300 lands
            // between 200 and 400. Seen fleets use up no draw.
            score *= 2.0 / 3.0 + (2.0 / 3.0) * draw / 4294967296.0;
        }
        // Since best starts at 0, a fleet without enemy value is never chosen.
        if (score > best) {
            best = score;
            bestFleet = fleet;
        }
    }
    // With a best score of 100, a mothership score of 149 still loses to the ordinary fleet and
    // 150 wins.
    if (bestFleet != nullptr && mothershipScore < best * AIU_MOTHERSHIP_FLEET_MARGIN) {
        *point = bestFleet->centre;
        *ships = selListDuplicate(bestFleet->ships, "blbshps", 0);
        selListKeepEnemyShips(*ships, aiCurrentPlayer->player);
        return bestFleet->seen;
    }
    const PlayerRecord* enemy = aiCurrentPlayer->enemy;
    // The point is left unwritten here. An unseen fleet also answers 0, so only the list tells the
    // caller whether something was chosen.
    if (enemy == nullptr || enemy->mothership == nullptr || mothershipFleet == nullptr) {
        return 0;
    }
    Ship* mothership = enemy->mothership;
    *point = mothershipFleet->centre;
    SelectionList* near = aiuEnemiesNearShip(mothership, AIU_MOTHERSHIP_NEIGHBOURHOOD);
    if (!selListHasShip(near, mothership)) {
        near->ship[near->numShips++] = mothership; // the list has room for every ship
    }
    *ships = near;
    return mothershipFleet->seen;
}
