// Computer-player utilities: intruders, safe and staging points, rescues and
// the distribution of attacks.
#include "ai/aiutiltarget.h"

#include "ai/aihandlers.h"
#include "ai/aimoveatk.h"
#include "ai/aiplayer.h"
#include "ai/aiteam.h"
#include "ai/aiutil.h"
#include "ai/aiutilfleet.h"
#include "ai/stat.h"
#include "core/mem.h"
#include "core/rng.h"
#include "net/alliance.h"
#include "orders/dock.h"
#include "orders/sel.h"
#include "orders/sellist.h"
#include "universe/bob.h"
#include "universe/shipstatics.h"
#include "universe/univ.h"
#include "universe/univnew.h"

// Team size from which a rescue against few attackers uses the team formation instead of the plain
// one.
int32_t aiuRescueMultipleMinShips = 4;
// From this many attackers the formation no longer depends on the team's size.
int32_t aiuRescueEnemyMultipleMinShips = 2;
int32_t aiuRescueNoMultipleFormation = 1;
int32_t aiuRescueTeamMultipleFormation = 5;
int32_t aiuRescueBothMultipleFormation = 4;
// Multiplies the squared distance, so the reach grows only by its root, about 1.48 times.
float aiuSafestStandoffDistMult = 2.2f;
int32_t aiuCorvetteKamikazeHealth = 25;
// Limit on the fraction computed for a target's protectors against the team; 0 or less turns the
// search for unprotected targets off.
float aiuFindUnarmedProtectionStrength = 2.0f;
float aiuHarassProtectionRadius = 1500.0f;
// The three harass weights multiply squared distances, and the lowest product wins, so a smaller
// weight makes its kind of target more attractive.
float aiuUnarmedUndefendedModifier = 1.0f;
float aiuUnarmedModifier = 1.2f;
float aiuFighterVulnerableModifier = 0.8f;
// These five factors multiply a blob's resource value: one of the first three by the ships
// present, one of the last two by its place between the motherships.
float aiuControllerFactorFriendliesPresent = 1.1f;
float aiuControllerFactorEnemiesOutnumbered = 0.6f;
float aiuControllerFactorEnemiesPresent = 0.3f;
float aiuControllerFactorInBetween = 1.0f;
float aiuControllerFactorNotInBetween = 0.1f;

namespace {

constexpr uint32_t AIU_KAMIKAZE_FEATURE = 0x80000;
constexpr float AIU_BEYOND_MOTHERSHIP_SPREAD = 15000.0f;
// A squared distance, about 67 units.
constexpr float AIU_COLLECTOR_AT_MOTHERSHIP_DISTSQ = 4500.0f;
// Size of the fixed arrays in aiuDockSpread; hosts past this many are not considered.
constexpr int32_t AIU_DOCK_SPREAD_HOSTS = 20;
// A fleet of at most this many enemy ships is not reported by its fighters.
constexpr int32_t AIU_FEW_FIGHTERS = 3;

// Each call advances the stream, so adding, dropping or reordering draws changes the values that
// later draws get.
uint32_t draw()
{
    return rngNext(RNG_COMPUTER_PLAYER_STREAM);
}

int32_t classOf(const Ship* ship)
{
    return univShipStaticsOf(ship)->shipclass;
}

// A staging candidate: a blob or a fleet, by its centre and radius.
struct Candidate {
    Vector3 centre;
    float radius;
    // Set only for fleets; blob candidates carry false.
    bool mothership;
};

// The staging rule over the candidates: the nearest beyond the home blob,
// or the farthest on its near side.
bool stagingChoose(const Candidate* candidates, int32_t count, const Blob* homeBlob, const Blob* shipBlob,
                   bool beyond, Candidate* chosen)
{
    bool found = false;
    // The far side looks for a minimum and the near side for a maximum. Starting the latter at 0
    // with a strict test keeps the home blob itself, at distance 0, from being chosen.
    float best = beyond ? AIU_FAR : 0.0f;
    for (int32_t i = 0; i < count; i++) {
        const Candidate& c = candidates[i];
        // The ship's own blob is no staging point. The exact float comparison works because a
        // candidate's centre is a copy of the blob's own.
        if (c.centre.x == shipBlob->centre.x && c.centre.y == shipBlob->centre.y && c.centre.z == shipBlob->centre.z) {
            continue;
        }
        const bool isBeyond = aiuPointBeyond(&c.centre, &shipBlob->centre, &homeBlob->centre);
        const float q = vecDistanceSquared(homeBlob->centre, c.centre);
        if (beyond ? (isBeyond && q < best) : (!isBeyond && q > best)) {
            best = q;
            *chosen = c;
            found = true;
        }
    }
    return found;
}

void staging(Vector3* out, const Ship* home, const Ship* ship, bool fleets, bool beyond)
{
    *out = {0.0f, 0.0f, 0.0f};
    // The origin written above stays as the answer for every case in which no point is found.
    if (home == nullptr || ship == nullptr || home->blob == nullptr || ship->blob == nullptr) {
        return;
    }
    const int32_t count = fleets ? aiuEnemyFleets.count : int32_t(universe.blobs.count);
    if (count == 0) {
        return;
    }
    auto* candidates = static_cast<Candidate*>(memAlloc(sizeof(Candidate) * size_t(count), 0));
    int32_t n = 0;
    if (fleets) {
        for (int32_t f = 0; f < aiuEnemyFleets.count; f++) {
            const AIFleet* fleet = aiuEnemyFleets.fleets[f];
            candidates[n++] = {fleet->centre, fleet->radius, fleet->hasMothership != 0};
        }
    } else {
        // The bound on n keeps the walk within the array, which was sized from the blob count.
        for (const ListNode* node = universe.blobs.head; node != nullptr && n < count; node = node->next) {
            const auto* blob = static_cast<const Blob*>(node->object);
            candidates[n++] = {blob->centre, blob->radius, false};
        }
    }
    Candidate chosen{};
    if (stagingChoose(candidates, n, home->blob, ship->blob, beyond, &chosen)) {
        // Beyond home, a fleet with a mothership is given a wide spread of its own; otherwise the
        // point is drawn within half the candidate's radius.
        if (fleets && beyond && chosen.mothership) {
            aiuRandomPointAround(out, &chosen.centre, AIU_BEYOND_MOTHERSHIP_SPREAD, &ship->position, 1);
        } else {
            aiuRandomPointAround(out, &chosen.centre, chosen.radius / 2.0f, &ship->position, 0);
        }
    }
    memRelease(candidates);
}

void keepType(SelectionList* targets, int32_t shipType)
{
    // Source and destination are the same list, so the targets are narrowed in place.
    selFilterByType(targets, targets, shipType);
}

int32_t countType(const SelectionList* targets, int32_t shipType)
{
    return selListCountType(targets, shipType);
}

bool testB1(SelectionList* targets)
{
    // The draw comes first and is used up even when there are too few corvettes. Nine times in
    // ten, three or more narrow the list; true tells the caller to stop testing.
    if (draw() % 10 != 0 && countType(targets, SalCapCorvette) >= 3) {
        keepType(targets, SalCapCorvette);
        return true;
    }
    return false;
}

bool testC1(SelectionList* targets)
{
    // Works as testB1 does, but asks for six ships before it narrows the list.
    if (draw() % 10 != 0 && countType(targets, HeavyDefender) >= 6) {
        keepType(targets, HeavyDefender);
        return true;
    }
    return false;
}

void testD(SelectionList* targets)
{
    // One time in four the list is reduced to motherships, if it holds one. It is the last test of
    // its chains, so it answers nothing.
    if ((draw() & 3) == 0 && countType(targets, Mothership) > 0) {
        keepType(targets, Mothership);
    }
}

PlayerRecord* ownPlayer()
{
    return aiCurrentPlayer->player;
}

bool allied(const Ship* ship)
{
    // A ship without an owner is not allied, so the target filters treat it as foreign.
    return ship->owner == ownPlayer() ||
           (ship->owner != nullptr && allianceArePlayersAllied(ownPlayer()->index, ship->owner->index));
}

// A new list of the ships of the seen enemy fleets that pass the test; null
// when none does.
template <typename Keep> SelectionList* seenFleetShips(Keep keep)
{
    // The first pass counts the ships of all seen fleets, an upper bound that holds however many
    // pass the test.
    int32_t room = 0;
    for (int32_t f = 0; f < aiuEnemyFleets.count; f++) {
        room += aiuEnemyFleets.fleets[f]->seen != 0 ? aiuEnemyFleets.fleets[f]->ships->numShips : 0;
    }
    if (room == 0) {
        return nullptr;
    }
    SelectionList* list = selListAlloc(room);
    for (int32_t f = 0; f < aiuEnemyFleets.count; f++) {
        const AIFleet* fleet = aiuEnemyFleets.fleets[f];
        // The seen test sits in the loop condition, so an unseen fleet adds nothing, just as it
        // added no room.
        for (int32_t i = 0; fleet->seen != 0 && i < fleet->ships->numShips; i++) {
            Ship* ship = fleet->ships->ship[i];
            if (keep(ship)) {
                list->ship[list->numShips++] = ship;
            }
        }
    }
    if (list->numShips == 0) {
        memRelease(list);
        return nullptr;
    }
    return list;
}

// Takes over the candidates list: ships are struck off it during the search and it is released on
// every path, so callers hand in a fresh list and do not free it.
Ship* unprotectedTarget(SelectionList* candidates, const SelectionList* teamShips, float radius)
{
    Ship* answer = nullptr;
    if (aiuFindUnarmedProtectionStrength > 0.0f && candidates != nullptr && teamShips->numShips > 0) {
        while (candidates->numShips > 0) {
            // Candidates are tried from the nearest outwards, measured from the team's first ship,
            // so the first unprotected one found is also the nearest.
            Ship* t = aiuNearestShip(candidates, teamShips->ship[0]);
            SelectionList* protectors = aiuThreatsNearShip(t, radius);
            // A target without protectors is taken at once. With protectors and a limit of 2.0, a
            // fraction of 1.5 passes the target over and 2.0 accepts it.
            const bool protectedShip = protectors->numShips > 0 &&
                                       statFractionNeeded(protectors, teamShips) < aiuFindUnarmedProtectionStrength;
            memRelease(protectors);
            if (!protectedShip) {
                answer = t;
                break;
            }
            selShipRemove(candidates, t);
        }
    }
    memRelease(candidates);
    return answer;
}

// The heavy list of the costliest first ship among the buffers.
const SelectionList* costliestHeavy(const SelectionBuffer* buffers)
{
    const SelectionList* best = nullptr;
    float bestCost = 0.0f;
    for (int32_t type = 0; type < UNIV_SHIP_TYPE_COUNT; type++) {
        const SelectionList* list = buffers[type].list;
        // The buffers are indexed by ship type, so the first ship stands for its whole list in
        // class and cost.
        if (type == Mothership || list == nullptr || list->numShips == 0 || list->ship[0] == nullptr) {
            continue;
        }
        const int32_t shipClass = classOf(list->ship[0]);
        const auto cost = float(univShipStaticsOf(list->ship[0])->buildCost);
        if (shipClass != CLASS_Fighter && shipClass != CLASS_Corvette && (best == nullptr || cost > bestCost)) {
            best = list;
            bestCost = cost;
        }
    }
    return best;
}

Ship* nearestTargetable(const SelectionList* list, const Vector3& point)
{
    Ship* nearest = nullptr;
    float best = 0.0f;
    // A null list ends the loop at once, so costliestHeavy's answer can be passed in unchecked.
    for (int32_t i = 0; list != nullptr && i < list->numShips; i++) {
        Ship* ship = list->ship[i];
        if (ship == nullptr || !aiuShipTargetable(ship)) {
            continue;
        }
        const float d = vecDistanceSquared(ship->position, point);
        if (nearest == nullptr || d < best) {
            nearest = ship;
            best = d;
        }
    }
    return nearest;
}

// The groups pick the chain of tests in aiuRefineTargets, by the type of the attacking ships.
enum RefineGroup { REFINE_A, REFINE_B, REFINE_C, REFINE_OTHER };

RefineGroup refineGroupOf(int32_t shipType)
{
    switch (shipType) {
    case AttackBomber: case HeavyCruiser: case IonCannonFrigate: case MinelayerCorvette: case SalCapCorvette:
    case StandardDestroyer:
        return REFINE_A;
    case MissileDestroyer: case StandardFrigate:
        return REFINE_B;
    case CloakedFighter: case DDDFrigate: case DefenseFighter: case HeavyCorvette: case HeavyDefender:
    case HeavyInterceptor: case LightCorvette: case LightInterceptor: case MultiGunCorvette:
        return REFINE_C;
    // Types not listed above go through the mothership test alone.
    default:
        return REFINE_OTHER;
    }
}

} // namespace

float aiuResourceSideFactor(const Blob* blob)
{
    const Ship* own = ownPlayer()->mothership;
    const Ship* facing = aiuPlayerMothership(ownPlayer());
    // Without both motherships there is no line to measure against, so the side does not change
    // the score.
    if (own == nullptr || facing == nullptr) {
        return 1.0f;
    }
    const Vector3 d = vecSub(facing->position, own->position);
    const Vector3 fromOwn = vecSub(blob->centre, own->position);
    const Vector3 fromFacing = vecSub(blob->centre, facing->position);
    // The blob must lie ahead of the own mothership and short of the facing one along their line.
    // With these at x = 0 and 100, a blob at 50 gives 5000 and -5000 and is between; at 120 the
    // second product is 2000 and it is not. Sideways distance does not count.
    const bool between = vecDot(&d, &fromOwn) > 0.0f && vecDot(&d, &fromFacing) < 0.0f;
    return between ? aiuControllerFactorInBetween : aiuControllerFactorNotInBetween;
}

float aiuResourceBlobScore(const Blob* blob)
{
    float value = 0.0f;
    BlobList* resources = blob->lists[BOB_RESOURCES];
    for (int32_t i = 0; resources != nullptr && i < resources->count; i++) {
        value += float(reinterpret_cast<const ResourceObject*>(bobListEntries(resources)[i])->resourceValue);
    }
    // Only the player's own ships count as own; allied ships fall among the others.
    int32_t own = 0, others = 0;
    BlobList* ships = blob->lists[BOB_ALL_SHIPS];
    for (int32_t i = 0; ships != nullptr && i < ships->count; i++) {
        const auto* ship = reinterpret_cast<const Ship*>(bobListEntries(ships)[i]);
        (ship->owner == ownPlayer() ? own : others)++;
    }
    float presence = 1.0f;
    // Three own ships against three others give 0.6, two against three give 0.3, own ships alone
    // 1.1, and an empty blob stays at 1. A value of 1000 at 0.6 outside the line scores 1000 * 0.6
    // * 0.1 = 60.
    if (others > 0) {
        presence = own < others ? aiuControllerFactorEnemiesPresent : aiuControllerFactorEnemiesOutnumbered;
    } else if (own > 0) {
        presence = aiuControllerFactorFriendliesPresent;
    }
    return value * presence * aiuResourceSideFactor(blob);
}

bool aiuBestResourceBlob(Vector3* out)
{
    const Blob* best = nullptr;
    // Below zero, so that a blob scoring 0 can still be chosen; a true answer does not promise
    // that the blob holds resources.
    float bestScore = -1.0f;
    for (const ListNode* node = universe.blobs.head; node != nullptr; node = node->next) {
        const auto* blob = static_cast<const Blob*>(node->object);
        const float score = aiuResourceBlobScore(blob);
        if (score > bestScore) {
            best = blob;
            bestScore = score;
        }
    }
    if (best == nullptr) {
        return false;
    }
    *out = best->centre;
    return true;
}

SelectionList* aiuUndefendedTargets()
{
    SelectionList* merged = nullptr;
    for (int32_t f = 0; f < aiuEnemyFleets.count; f++) {
        const AIFleet* fleet = aiuEnemyFleets.fleets[f];
        // One foreign ship outside the resource and non-combat classes, salvage corvettes
        // excepted, rules the whole fleet out. Allied ships do not count as its defence.
        const bool defenceless = fleet->seen != 0 && !selListAnyIf(fleet->ships, [](const Ship* ship) {
            const int32_t shipClass = classOf(ship);
            return !(allied(ship) || shipClass == CLASS_Resource || shipClass == CLASS_NonCombat ||
                     ship->shipType == SalCapCorvette);
        });
        if (defenceless) {
            // The merge may give back another list, so its result must replace the old pointer.
            merged = selListsMerge(merged, fleet->ships, 1);
        }
    }
    if (merged != nullptr) {
        // The fleets were merged whole, so allied and own ships have to be stripped here, which
        // can leave nothing.
        selListKeepEnemyShips(merged, ownPlayer());
        if (merged->numShips == 0) {
            memRelease(merged);
            merged = nullptr;
        }
    }
    return merged;
}

SelectionList* aiuUnarmedTargets()
{
    return seenFleetShips([](const Ship* ship) {
        const int32_t shipClass = classOf(ship);
        const int32_t type = ship->shipType;
        // Gravity well generators are refused whatever their class; the types named singly are
        // accepted whatever theirs.
        return !allied(ship) && type != GravWellGenerator &&
               (shipClass == CLASS_Resource || shipClass == CLASS_NonCombat || type == ResourceController ||
                type == AdvanceSupportFrigate || type == RepairCorvette || type == SalCapCorvette);
    });
}

SelectionList* aiuCapitalTargets()
{
    return seenFleetShips([](const Ship* ship) {
        const int32_t type = ship->shipType;
        return !allied(ship) && univShipStaticsOf(ship)->isCapitalShip != 0 && type != DDDFrigate &&
               type != DFGFrigate && type != GravWellGenerator && type != Mothership;
    });
}

Ship* aiuNearestUndefendedTarget(const Ship* ship)
{
    SelectionList* candidates = aiuUndefendedTargets();
    // The answer points to the ship, not into the list, so it stays good after the list is
    // released.
    Ship* nearest = aiuNearestShip(candidates, ship);
    memRelease(candidates);
    return nearest;
}

Ship* aiuUnprotectedUnarmedTarget(const SelectionList* teamShips, float radius)
{
    // The new list is handed over to unprotectedTarget, which also copes with null and frees it.
    return unprotectedTarget(aiuUnarmedTargets(), teamShips, radius);
}

Ship* aiuUnprotectedCapitalTarget(const SelectionList* teamShips, float radius)
{
    return unprotectedTarget(aiuCapitalTargets(), teamShips, radius);
}

Ship* aiuBestHarassTarget(const SelectionList* teamShips)
{
    if (teamShips == nullptr || teamShips->numShips == 0) {
        return nullptr;
    }
    const Ship* first = teamShips->ship[0];
    const Ship* facing = aiuPlayerMothership(ownPlayer());
    // The order must match the weights below: undefended, unarmed, capital.
    Ship* const candidates[3] = {aiuNearestUndefendedTarget(first),
                                 aiuUnprotectedUnarmedTarget(teamShips, aiuHarassProtectionRadius),
                                 aiuUnprotectedCapitalTarget(teamShips, aiuHarassProtectionRadius)};
    const float weights[3] = {aiuUnarmedUndefendedModifier, aiuUnarmedModifier, aiuFighterVulnerableModifier};
    // A missing candidate keeps this score and so loses to any real one.
    float scores[3] = {AIU_FAR, AIU_FAR, AIU_FAR};
    for (int32_t i = 0; i < 3; i++) {
        const Ship* x = candidates[i];
        // A collector close to the facing mothership keeps the far score; the root of the limit is
        // about 67 units.
        if (x != nullptr && (facing == nullptr || x->shipType != ResourceCollector ||
                             vecDistanceSquared(x->position, facing->position) >= AIU_COLLECTOR_AT_MOTHERSHIP_DISTSQ)) {
            scores[i] = vecDistanceSquared(x->position, first->position) * weights[i];
        }
    }
    // At equal distances the weights 1.0, 1.2 and 0.8 favour the capital target. With no candidate
    // at all the scores are equal, both comparisons fail, and the null in the last place is
    // answered.
    if (scores[0] < scores[1] && scores[0] < scores[2]) {
        return candidates[0];
    }
    return scores[1] < scores[2] ? candidates[1] : candidates[2];
}

Ship* aiuNearestHeavyEnemy(const Vector3* point)
{
    Ship* best = nullptr;
    float bestDistance = AIU_FAR;
    float nearestFleet = AIU_FAR;
    for (int32_t f = 0; f < aiuEnemyFleets.count; f++) {
        const AIFleet* fleet = aiuEnemyFleets.fleets[f];
        const float fleetDistance = vecDistanceSquared(fleet->centre, *point);
        // Ships are examined only in a fleet nearer than every fleet before it. The best ship so
        // far carries over, so a nearer fleet without heavy ships does not erase it.
        if (!(fleetDistance < nearestFleet)) {
            continue;
        }
        nearestFleet = fleetDistance;
        for (int32_t i = 0; i < fleet->ships->numShips; i++) {
            Ship* ship = fleet->ships->ship[i];
            const int32_t shipClass = classOf(ship);
            const float d = vecDistanceSquared(ship->position, *point);
            if (!allied(ship) && shipClass != CLASS_Fighter && shipClass != CLASS_Corvette && d < bestDistance) {
                best = ship;
                bestDistance = d;
            }
        }
    }
    return best;
}

SelectionList* aiuFleetsNearPoint(const Vector3* point, float rangeSq)
{
    SelectionList* found = nullptr;
    for (int32_t f = 0; f < aiuEnemyFleets.count; f++) {
        const AIFleet* fleet = aiuEnemyFleets.fleets[f];
        if (fleet->seen == 0 || !(vecDistanceSquared(fleet->centre, *point) < rangeSq)) {
            continue;
        }
        // Counts every enemy ship of the fleet, not just fighters or those in range, since the
        // few-fighters rule goes by the fleet's whole size.
        int32_t enemies = 0;
        for (int32_t i = 0; i < fleet->ships->numShips; i++) {
            enemies += allied(fleet->ships->ship[i]) ? 0 : 1;
        }
        for (int32_t i = 0; i < fleet->ships->numShips; i++) {
            Ship* ship = fleet->ships->ship[i];
            // Three lone fighters are not reported, four are. A small fleet with one heavier ship
            // in range is still reported, through that ship.
            if (allied(ship) || !(vecDistanceSquared(ship->position, *point) < rangeSq) ||
                (classOf(ship) == CLASS_Fighter && enemies <= AIU_FEW_FIGHTERS)) {
                continue;
            }
            if (found == nullptr) {
                // Each fleet adds at most one ship, because of the break below, so one slot per
                // fleet is enough.
                found = selListAlloc(aiuEnemyFleets.count);
            }
            found->ship[found->numShips++] = ship;
            break;
        }
    }
    return found;
}

AiuHeavyTargets aiuHeavyTargets(const SelectionList* teamShips)
{
    AiuHeavyTargets targets = {{nullptr, nullptr, nullptr}};
    // Mode 0 goes by the team's first ship alone, so a scattered team still finds a fleet.
    const AIFleet* fleet = aiuFleetOfList(teamShips, 0);
    if (fleet == nullptr) {
        return targets;
    }
    const AIPlayer* aiPlayer = aiCurrentPlayer;
    targets.ships[0] = nearestTargetable(costliestHeavy(aiPlayer->primaryEnemyShips), fleet->centre);
    // With a single enemy the second slot stays null. The three picks are made independently, so
    // one ship can fill several slots and callers must expect nulls.
    if (aiPlayer->numEnemies > 1) {
        targets.ships[1] = nearestTargetable(costliestHeavy(aiPlayer->enemyShips), fleet->centre);
    }
    targets.ships[2] = aiuNearestHeavyEnemy(&fleet->centre);
    return targets;
}

Ship* aiuNearestIntruder(const SelectionList* teamShips)
{
    const SelectionList* attackers = aiCurrentPlayer->mothershipAttackers;
    if (attackers == nullptr || attackers->numShips == 0 || teamShips == nullptr || teamShips->numShips == 0) {
        return nullptr;
    }
    // The threat filter strikes ships off, so it works on a copy and the manager's list stays
    // whole.
    SelectionList* copy = selListDuplicate(attackers, "fnma", 0);
    aiuKeepMajorThreats(copy);
    // When no major threat is among the attackers, the search falls back on all of them rather
    // than answering nothing.
    if (copy->numShips == 0) {
        memRelease(copy);
        copy = selListDuplicate(attackers, "fnm2", 0);
    }
    Ship* nearest = aiuNearestShip(copy, teamShips->ship[0]);
    memRelease(copy);
    return nearest;
}

void aiuSafestPoint(Vector3* out, const SelectionList* list, float distance)
{
    Vector3 centre;
    float radius = 0.0f;
    selCentreCompute(&centre, list, &radius);
    // For a distance of 1000 the limit is 2,200,000, so fleets within about 1483 units push the
    // point away.
    const float limit = distance * distance * aiuSafestStandoffDistMult;
    Vector3 sum = {0.0f, 0.0f, 0.0f};
    Vector3 inside = {0.0f, 0.0f, 0.0f};
    for (int32_t f = 0; f < aiuEnemyFleets.count; f++) {
        const AIFleet* fleet = aiuEnemyFleets.fleets[f];
        const float q = vecDistanceSquared(centre, fleet->centre);
        if (!(q < limit)) {
            continue;
        }
        // Dividing the offset by its squared length leaves a push of 1 / distance: 0.01 at 100
        // units, 0.005 at 200. The test also keeps q above 0 for the division.
        if (q > fleet->radius * fleet->radius) {
            sum = vecAdd(sum, vecScaled(vecSub(fleet->centre, centre), 1.0f / q));
        } else {
            // Within a fleet's radius only the direction is kept, and the last such fleet replaces
            // earlier ones.
            inside = vecSub(fleet->centre, centre);
        }
    }
    Vector3 direction = sum;
    // The fleet around the group decides only when the outer pushes are absent or cancel out
    // exactly.
    if (direction.x == 0.0f && direction.y == 0.0f && direction.z == 0.0f) {
        direction = inside;
    }
    // Without a direction there is nothing to scale to length 1, so the zero vector goes out
    // instead of a point.
    if (direction.x == 0.0f && direction.y == 0.0f && direction.z == 0.0f) {
        *out = direction;
        return;
    }
    // The direction points towards the threats; the point is then taken the given distance the
    // other way from the group's centre.
    vecLengthSet(&direction, 1.0f);
    *out = vecSub(centre, vecScaled(direction, distance));
}

void aiuBlobBeyond(Vector3* out, const Ship* home, const Ship* ship)
{
    // The two flags choose fleets or blobs as candidates, and the far or the near side of home.
    staging(out, home, ship, false, true);
}

void aiuBlobNearSide(Vector3* out, const Ship* home, const Ship* ship)
{
    staging(out, home, ship, false, false);
}

void aiuFleetBeyond(Vector3* out, const Ship* home, const Ship* ship)
{
    staging(out, home, ship, true, true);
}

void aiuFleetNearSide(Vector3* out, const Ship* home, const Ship* ship)
{
    staging(out, home, ship, true, false);
}

int32_t aiuRescueShip(Ship* ship, AITeam* team)
{
    SelectionList* attackers = aiuAttackersOfShip(ship);
    // The attackers list is this method's to free on every path, this early one included. Without
    // a current move there is nothing to insert before.
    if (attackers->numShips == 0 || !aitTargetNeedsHelp(team, attackers) || team->curMove == nullptr) {
        memRelease(attackers);
        return 0;
    }
    const int32_t count = aimShipCount(team);
    // One attacker against a team of three gives formation 1, against a team of four formation 5;
    // two attackers give formation 4 for any team.
    const bool manyAttackers = attackers->numShips >= aiuRescueEnemyMultipleMinShips;
    int32_t formation = aiuRescueBothMultipleFormation;
    if (!manyAttackers) {
        formation = count < aiuRescueMultipleMinShips ? aiuRescueNoMultipleFormation : aiuRescueTeamMultipleFormation;
    }
    AITeamMove* current = team->curMove;
    // The move gets its own copy of the attackers, because the list here is released at the end.
    AITeamMove* attack = aimCreateAttackMove(team, selListDuplicate(attackers, "dupresc", 0), formation,
                                             AIM_AGGRESSIVE_TACTICS, 1, 1);
    // The rescue starts from the interrupted move's handlers. This must come before the changes
    // below, or the copy would overwrite them.
    attack->handlers = current->handlers;
    const int32_t firstClass = classOf(aimFirstShip(team));
    // Only teams led by a fighter or corvette get the kamikaze reaction to low health, and only
    // with the feature bit set.
    if ((aiCurrentPlayer->features[1] & AIU_KAMIKAZE_FEATURE) != 0 &&
        (firstClass == CLASS_Corvette || firstClass == CLASS_Fighter)) {
        aihSetHealthLow(attack, aiuCorvetteKamikazeHealth, true, false, AIH_KAMIKAZE);
    }
    // Two of the copied handlers are switched off for the rescue; the interrupted move still has
    // its own.
    attack->handlers.watch.handler = AIH_NONE;
    attack->handlers.numbersLow.slot.handler = AIH_NONE;
    // The interrupted move is marked as not started, so that it begins afresh when its turn comes
    // again.
    current->started = 0;
    aitInsertCurrentMove(team, attack, current);
    memRelease(attackers);
    return 1;
}

Ship* aiuRescueOfType(SelectionList* list, AITeam* team, int32_t shipType)
{
    Ship* nearest = nullptr;
    const Ship* first = aimFirstShip(team);
    // Each find is removed before the next search, which would otherwise return the same ship for
    // ever. The list thus loses all ships of the type, even when no rescue follows.
    for (Ship* found = selListFindType(list, shipType); found != nullptr; found = selListFindType(list, shipType)) {
        selShipRemove(list, found);
        if (first != nullptr &&
            (nearest == nullptr || vecDistanceSquared(found->position, first->position) <
                                       vecDistanceSquared(nearest->position, first->position))) {
            nearest = found;
        }
    }
    // Only the nearest ship is tried; if its rescue is refused, the others are not considered.
    if (nearest == nullptr || aiuRescueShip(nearest, team) == 0) {
        return nullptr;
    }
    return nearest;
}

void aiuRefineTargets(const SelectionList* attackers, SelectionList* targets)
{
    if (attackers->numShips == 0) {
        return;
    }
    // The first attacker's type decides for the whole group, so mixed groups should be split by
    // type first, as aiuAttackByType does.
    switch (refineGroupOf(attackers->ship[0]->shipType)) {
    case REFINE_A:
        // Nine times in ten support ships come first: one support frigate is enough, but repair
        // corvettes need two. If neither applies, the salvage corvette test follows with a draw of
        // its own.
        if (draw() % 10 != 0) {
            if (countType(targets, AdvanceSupportFrigate) > 0) {
                keepType(targets, AdvanceSupportFrigate);
                return;
            }
            if (countType(targets, RepairCorvette) > 1) {
                keepType(targets, RepairCorvette);
                return;
            }
        }
        testB1(targets);
        return;
    case REFINE_B:
        // The chain stops at the first test that narrows the list, so the number of draws varies
        // from one to three.
        if (!testB1(targets) && !testC1(targets)) {
            testD(targets);
        }
        return;
    case REFINE_C:
        if (!testC1(targets)) {
            testD(targets);
        }
        return;
    case REFINE_OTHER:
        testD(targets);
        return;
    }
}

void aiuAttackRefined(const SelectionList* ships, SelectionList* targets)
{
    // A single target leaves nothing to refine, so no draw is used up.
    if (targets->numShips == 1) {
        aiuAttackDirect(ships, targets);
        return;
    }
    // Narrows the caller's list in place; pass a copy if the full list is still needed.
    aiuRefineTargets(ships, targets);
    aiuIssueAttack(ships, targets);
}

void aiuAttackByType(SelectionList* ships, SelectionList* targets)
{
    // Each round takes the type of the first ship left, so at least that ship moves out and the
    // loop ends. The caller's ships list is empty afterwards.
    while (ships->numShips > 0) {
        const int32_t shipType = ships->ship[0]->shipType;
        AiuFixedList group;
        for (int32_t i = 0; i < ships->numShips;) {
            if (ships->ship[i]->shipType == shipType) {
                // The index stays put after a move, because another ship now occupies the entry
                // and has to be checked too.
                aiuMoveShipEntry(group.list(), ships, i);
            } else {
                i++;
            }
        }
        aiuAttackRefined(group.list(), targets);
    }
}

void aiuTeamAttack(AITeam* team, const SelectionList* targets)
{
    // Refining strikes targets off, so the caller's list is protected by a copy.
    SelectionList* copy = selListDuplicate(targets, "aiuatt", 0);
    const SelectionList* ships = team->shipList.list;
    // Script teams attack exactly the targets they were given, without refining or guards.
    if (team->teamType == SCRIPT_TEAM) {
        aiuIssueAttack(ships, copy);
        memRelease(copy);
        return;
    }
    AiuFixedList able;
    selListFilterCanAttack(able.list(), ships);
    if (able.list()->numShips > 0) {
        // Ships that cannot attack are sent to guard those that can: in a team of five with three
        // able, the other two guard. If none can attack, no order is given.
        if (able.list()->numShips < ships->numShips) {
            SelectionList* guards = selListDuplicate(ships, "auap", 0);
            selListSubtract(guards, able.list());
            aiuIssueGuard(guards, able.list());
            memRelease(guards);
        }
        // A team of one type can be refined as a whole, sparing the split by type.
        if (aitTeamSingleType(team)) {
            aiuAttackRefined(able.list(), copy);
        } else {
            aiuAttackByType(able.list(), copy);
        }
    }
    memRelease(copy);
}

void aiuSplitAttack(const SelectionList* ships, const SelectionList* targets)
{
    if (targets == nullptr || targets->numShips == 0) {
        return;
    }
    // Integer division, with the remainder going to the last target: ten ships on three targets
    // split 3, 3 and 4.
    const int32_t share = ships->numShips / targets->numShips;
    for (int32_t j = 0; j < targets->numShips; j++) {
        const int32_t from = j * share;
        const int32_t to = j + 1 == targets->numShips ? ships->numShips : (j + 1) * share;
        // With fewer ships than targets the share is 0, so every target but the last is skipped
        // and the last gets all the ships.
        if (to <= from) {
            continue;
        }
        AiuFixedList group;
        for (int32_t i = from; i < to; i++) {
            group.list()->ship[group.list()->numShips++] = ships->ship[i];
        }
        AiuFixedList one;
        one.list()->ship[one.list()->numShips++] = targets->ship[j];
        aiuIssueAttack(group.list(), one.list());
    }
}

void aiuDockSpread(const SelectionList* ships, const SelectionList* hosts)
{
    if (hosts == nullptr || hosts->numShips == 0 || ships == nullptr || ships->numShips == 0) {
        return;
    }
    if (hosts->numShips == 1) {
        aiuIssueDock(ships, DOCK_WITH_GIVEN_HOST, hosts->ship[0]);
        return;
    }
    const int32_t hostCount = hosts->numShips < AIU_DOCK_SPREAD_HOSTS ? hosts->numShips : AIU_DOCK_SPREAD_HOSTS;
    float penalties[AIU_DOCK_SPREAD_HOSTS];
    for (int32_t h = 0; h < hostCount; h++) {
        const Ship* host = hosts->ship[h];
        const auto* status = static_cast<const DockStatus*>(host->dockStatus);
        // A host without a dock status counts as having no ship docking.
        const int32_t docking = status != nullptr ? status->busyCount : 0;
        const int32_t room = univShipStaticsOf(host)->canHandleNumShipsDocking;
        // With room for two, one ship docking costs nothing, two cost one BUSY_ADD_TO_DISTANCE and
        // four cost three.
        penalties[h] = docking >= room ? float(docking - room + 1) * BUSY_ADD_TO_DISTANCE : 0.0f;
    }
    SelectionList* groups[AIU_DOCK_SPREAD_HOSTS] = {};
    for (int32_t i = 0; i < ships->numShips; i++) {
        Ship* ship = ships->ship[i];
        int32_t chosen = 0;
        float best = 0.0f;
        for (int32_t h = 0; h < hostCount; h++) {
            // The true distance is needed, not its square, because the penalty is added to it in
            // units of length.
            const float distance =
                float(mathFastSqrt(double(vecDistanceSquared(ship->position, hosts->ship[h]->position))));
            const float score = distance + penalties[h];
            // The first host seeds the comparison and a tie keeps the earlier one. The penalties
            // are not raised as ships are assigned, so one host may receive them all.
            if (h == 0 || score < best) {
                chosen = h;
                best = score;
            }
        }
        if (groups[chosen] == nullptr) {
            // Made only for hosts that get a ship, with room for all of them in case every ship
            // picks the same one.
            groups[chosen] = selListAlloc(ships->numShips);
        }
        groups[chosen]->ship[groups[chosen]->numShips++] = ship;
    }
    for (int32_t h = 0; h < hostCount; h++) {
        if (groups[h] != nullptr) {
            // One order per host that was chosen; the group is released once its order has been
            // issued.
            aiuIssueDock(groups[h], DOCK_WITH_GIVEN_HOST, hosts->ship[h]);
            memRelease(groups[h]);
        }
    }
}
