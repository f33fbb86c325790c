// Computer-player utilities: geometry, paths, list tests and unit-cap room.
#include "ai/aiutil.h"

#include <cmath>
#include <cstring>

#include "ai/aiplayer.h"
#include "ai/aiutilfleet.h"
#include "ai/stat.h"
#include "core/debug.h"
#include "core/mem.h"
#include "core/rng.h"
#include "net/alliance.h"
#include "net/netglue.h"
#include "orders/cmd.h"
#include "orders/sel.h"
#include "orders/sellist.h"
#include "orders/tactics.h"
#include "script/sp.h"
#include "script/tut.h"
#include "shiptypes/proximitysensor.h"
#include "universe/aishipmissile.h"
#include "universe/bob.h"
#include "universe/coll.h"
#include "universe/shipstatics.h"
#include "universe/univcaps.h"
#include "universe/univ.h"

// Helpers that computer-player code calls to pick points in space, build paths, filter ship lists
// and work out how many ships the unit caps still allow. Tests for own, hostile and primary enemy
// ships take their viewpoint from aiCurrentPlayer, so it must be set to the right player before
// they are called. Random choices draw from one computer-player stream, which makes the number and
// order of draws part of the behaviour. The list builders stack on each other: nearby enemies are
// narrowed to threats, and threats are joined by the recent attacker. Lists and paths returned as
// new allocations belong to the caller, while the filters change the list they are given.
float aiuStandoffNegErrorAngle = -10.0f;
float aiuStandoffPosErrorAngle = 10.0f;
// The two distance values are factors on the length a stand-off point is given: 0.95 to 1.05 is up
// to five percent either way.
float aiuStandoffDistErrorLow = 0.95f;
float aiuStandoffDistErrorHigh = 1.05f;
float aiuFindAttackingEnemyFleetRadius = 1000.0f;

namespace {

// One over 2 to the power 32: it takes a 32-bit draw to a fraction from 0 up to just below 1.
constexpr double AIU_DRAW_SCALE = 1.0 / 4294967296.0;
// Game option of a multiplayer or skirmish game that applies the unit caps.
constexpr uint32_t AIU_CAPS_OPTION = 0x200;
// Stand-off distance of the support guard path's points.
constexpr float AIU_SUPPORT_GUARD_STANDOFF = 2500.0f;
// Flags of ships that cannot take orders.
constexpr uint32_t AIU_NO_ORDERS = SOF_Disabled | SOF_Salvaged;

uint32_t aiuDraw()
{
    return rngNext(RNG_COMPUTER_PLAYER_STREAM);
}

int32_t aiuClassOf(const Ship* ship)
{
    return univShipStaticsOf(ship)->shipclass;
}

PlayerRecord* aiuOwnPlayer()
{
    return aiCurrentPlayer == nullptr ? nullptr : aiCurrentPlayer->player;
}

// The null test on the owner matters: without a current player aiuOwnPlayer gives null, and a ship
// without an owner would otherwise compare as own.
bool aiuIsOwn(const Ship* ship)
{
    return ship->owner != nullptr && ship->owner == aiuOwnPlayer();
}

bool aiuIsPlayersMothership(const Ship* ship)
{
    return ship->owner != nullptr && ship->owner->mothership == ship;
}

// A missing player on either side counts as not allied, so the index reads are never reached with
// null.
bool aiuAllied(const PlayerRecord* a, const PlayerRecord* b)
{
    return a != nullptr && b != nullptr && allianceArePlayersAllied(a->index, b->index);
}

// Room for every ship in the universe plus one entry, so callers can append without a capacity
// test and the size is not zero in an empty universe.
SelectionList* aiuUniverseSizedList()
{
    return selListAlloc(int32_t(universe.ships.count) + 1);
}

} // namespace

// ---- geometry ---------------------------------------------------------------

void aiuRandomVector(Vector3* out)
{
    // Each component lies between -10 and 10 and takes one draw, in the order x, y, z. A draw of
    // 2147483648 is half the scale: 10 - 10 gives 0.
    out->x = float(double(aiuDraw()) * 20.0 * AIU_DRAW_SCALE) - 10.0f;
    out->y = float(double(aiuDraw()) * 20.0 * AIU_DRAW_SCALE) - 10.0f;
    out->z = float(double(aiuDraw()) * 20.0 * AIU_DRAW_SCALE) - 10.0f;
}

// Puts the point at the given distance from centre in a random direction. Mode 1 keeps to the half
// of space facing the reference, mode 2 to the half facing away, and other modes take the first
// direction drawn. A rejected direction costs three more draws, so the number of draws varies in
// modes 1 and 2.
void aiuRandomPointAround(Vector3* out, const Vector3* centre, float distance, const Vector3* reference,
                          int32_t mode)
{
    const Vector3 toReference = vecSub(*reference, *centre);
    Vector3 r;
    for (;;) {
        aiuRandomVector(&r);
        // The sign tells the side: positive towards the reference, negative away from it. When the
        // reference equals the centre this is 0, which both modes accept, so the loop still ends.
        const float side = vecDot(&r, &toReference);
        if ((mode == 1 && side < 0.0f) || (mode == 2 && side > 0.0f)) {
            continue;
        }
        break;
    }
    Vector3 unit;
    vecUnitizeTo(&r, &unit);
    *out = vecAdd(*centre, vecScaled(unit, distance));
}

// Finds a point beside a, at right angles to both the line from a to b and the up vector. The
// cross product's length depends on its inputs, so it is brought to unit length before being
// scaled to the distance.
void aiuSidePoint(Vector3* out, const Vector3* a, const Vector3* b, const Vector3* up, float distance)
{
    Vector3 upVector = *up;
    // A zero up vector would make the cross product zero for any line, so a random one stands in
    // and the side becomes random.
    if (upVector.x == 0.0f && upVector.y == 0.0f && upVector.z == 0.0f) {
        aiuRandomVector(&upVector);
    }
    const Vector3 along = vecSub(*b, *a);
    Vector3 side;
    vecCross(&side, &along, &upVector);
    vecUnitize(&side);
    *out = vecAdd(*a, vecScaled(side, distance));
}

float aiuSquaredDistance(const Vector3* a, const Vector3* b)
{
    return vecDistanceSquared(*a, *b);
}

// Picks a point about distance short of a on the way to b, with random errors in length and angle.
// With a 10000 from b and a distance of 2500, the remaining 7500 is multiplied by 0.95 to 1.05, so
// the point lies 7125 to 7875 from b at the initial settings.
void aiuStandoffPoint(Vector3* out, const Vector3* a, const Vector3* b, float distance)
{
    constexpr double toRadians = 3.14159265358979323846 / 180.0;
    const double negative = double(aiuStandoffNegErrorAngle) * toRadians;
    const double positive = double(aiuStandoffPosErrorAngle) * toRadians;
    // Both draws are made before the early return below, so each call uses two draws whatever the
    // outcome.
    const float angle = float(negative + (positive - negative) * double(aiuDraw()) * AIU_DRAW_SCALE);
    const float factor = aiuStandoffDistErrorLow +
                         float(double(aiuStandoffDistErrorHigh - aiuStandoffDistErrorLow) * double(aiuDraw()) *
                               AIU_DRAW_SCALE);
    Vector3 v = vecSub(*a, *b);
    const float excess = float(mathFastSqrt(double(vecLengthSquared(v)))) - distance;
    // When a is already within distance of b, there is nothing left to shorten and a itself is the
    // answer.
    if (excess <= 0.0f) {
        *out = *a;
        return;
    }
    vecLengthSet(&v, factor * excess);
    float sine, cosine;
    mathSinCosOf(angle, &sine, &cosine);
    Matrix3 rotation;
    // The angle error turns the vector about the z axis only, so its z part comes from the line
    // between the points and the length factor.
    mat3RotZ(&rotation, cosine, sine);
    Vector3 rotated;
    mat3TransformVec(&rotated, &rotation, &v);
    *out = vecAdd(*b, rotated);
}

// True when p and r lie on opposite sides of q, that is, when the angle at q is more than 90
// degrees. On one axis with p at 0, q at 5 and r at 8, the product is -5 times 3, so the result is
// true. A point equal to q gives 0 and false.
bool aiuPointBeyond(const Vector3* p, const Vector3* q, const Vector3* r)
{
    const Vector3 qp = vecSub(*p, *q);
    const Vector3 qr = vecSub(*r, *q);
    return vecDot(&qp, &qr) < 0.0f;
}

// ---- paths ------------------------------------------------------------------

AIPath* aiuPathNew(int32_t count, int32_t closed)
{
    if (count < 0) {
        count = 0;
    }
    auto* path = static_cast<AIPath*>(memAlloc(AIPATH_BYTES(count), 0));
    path->count = count;
    path->closed = closed;
    for (int32_t i = 0; i < count; i++) {
        // Each point starts with the unset marker, so points not filled in later can be told from
        // real positions.
        path->points[i] = {AIPATH_UNSET, AIPATH_UNSET, AIPATH_UNSET};
    }
    return path;
}

AIPath* aiuPathCopy(const AIPath* path)
{
    // The points lie in the same block as the header, so one copy of AIPATH_BYTES takes the whole
    // path. The caller owns the copy.
    auto* copy = static_cast<AIPath*>(memAlloc(AIPATH_BYTES(path->count), 0));
    std::memcpy(copy, path, AIPATH_BYTES(path->count));
    return copy;
}

bool aiuPathSetPoint(float x, float y, float z, int32_t index, AIPath* path)
{
    // An index outside the path is reported and leaves the path as it was; the caller can tell
    // from the false result.
    if (index < 0 || index >= path->count) {
        debugNonFatalPrintf(__FILE__, __LINE__, "Path point %d outside the path of %d points", index, path->count);
        return false;
    }
    path->points[index] = {x, y, z};
    return true;
}

AIPath* aiuPathCircle(int32_t count, const Vector3* centre, float radius, int32_t closed)
{
    AIPath* path = aiuPathNew(count, closed);
    // The loop runs on the path's own count, which aiuPathNew raises to 0 for a negative request,
    // so the division by count below is not reached for an empty circle.
    for (int32_t i = 0; i < path->count; i++) {
        const float angle = float(i) * (2.0f * 3.14159265358979f) / float(count);
        float sine, cosine;
        mathSinCosOf(angle, &sine, &cosine);
        // Sine goes to x and cosine to y, so the circle starts at +y and lies level in z. Four
        // points have the directions (0, 1), (1, 0), (0, -1) and (-1, 0).
        Vector3 direction = {sine, cosine, 0.0f};
        vecUnitize(&direction);
        path->points[i] = vecAdd(*centre, vecScaled(direction, radius));
    }
    return path;
}

// Builds an open path with one point for each chosen support ship, ordered from the ship nearest
// the enemy mothership outwards. Mode 1 takes refuellers only. The result is never null: without
// either mothership or any support ship it is a path of no points, which the caller still has to
// release.
AIPath* aiuSupportGuardPath(int32_t mode)
{
    PlayerRecord* player = aiuOwnPlayer();
    const Ship* own = player == nullptr ? nullptr : player->mothership;
    const Ship* enemy = player == nullptr ? nullptr : aiuPlayerMothership(player);
    if (own == nullptr || enemy == nullptr) {
        return aiuPathNew(0, 0);
    }
    SelectionList* ships = aiuOwnSupportShipsByDistance(enemy, mode == 1 ? 1 : 0);
    // Drops ships farther from the enemy mothership than the own mothership is. A null list passes
    // through unchanged, so one test afterwards covers it.
    ships = aiuKeepShipsWithin(ships, &enemy->position, &own->position);
    if (ships == nullptr) {
        return aiuPathNew(0, 0);
    }
    AIPath* path = aiuPathNew(ships->numShips, 0);
    for (int32_t i = 0; i < ships->numShips; i++) {
        // The point lies about 2500 from the ship towards the enemy. A ship already within 2500 of
        // the enemy gets its own position.
        aiuStandoffPoint(&path->points[i], &ships->ship[i]->position, &enemy->position, AIU_SUPPORT_GUARD_STANDOFF);
    }
    memRelease(ships);
    return path;
}

// ---- lists and ship tests ---------------------------------------------------

void aiuMoveShipEntry(SelectionList* destination, SelectionList* source, int32_t index)
{
    if (index < 0 || index >= source->numShips || source->ship[index] == nullptr) {
        return;
    }
    // The pointer is taken before the removal, because the entry at this index may hold another
    // ship or none afterwards.
    Ship* ship = source->ship[index];
    selShipAdd(destination, ship);
    selListRemove(source, ship);
}

// True as soon as the nth ship of the type is found in the current player's pool. Asking for 0 or
// fewer gives false, as does a missing pool; null entries are skipped.
bool aiuPoolHasShipsOfType(int32_t shipType, int32_t n)
{
    if (n <= 0 || aiCurrentPlayer == nullptr || aiCurrentPlayer->pool.list == nullptr) {
        return false;
    }
    const SelectionList* pool = aiCurrentPlayer->pool.list;
    int32_t counted = 0;
    for (int32_t i = 0; i < pool->numShips; i++) {
        if (pool->ship[i] != nullptr && pool->ship[i]->shipType == shipType && ++counted >= n) {
            return true;
        }
    }
    return false;
}

// Ships with no order count as not attacking, and an empty list gives true.
bool aiuNoneAttacking(const SelectionList* list)
{
    for (int32_t i = 0; i < list->numShips; i++) {
        const GroupOrder* order = cmdShipOrderGet(&universe.orders, list->ship[i]);
        if (order != nullptr && order->type == ORDER_ATTACK) {
            return false;
        }
    }
    return true;
}

// Without a current player the alliance test is false, so every player's mothership then counts as
// hostile.
bool aiuIsHostileMothership(const Ship* ship)
{
    return aiuIsPlayersMothership(ship) && !aiuAllied(ship->owner, aiuOwnPlayer());
}

// Also true for ships that are no mothership at all, since it is the plain opposite of the test
// above.
bool aiuIsNotHostileMothership(const Ship* ship)
{
    return !aiuIsHostileMothership(ship);
}

bool aiuAnyCapitalShip(const SelectionList* list)
{
    return selListAnyIf(list, [](const Ship* ship) { return univShipStaticsOf(ship)->isCapitalShip != 0; });
}

bool aiuIsFighterClass(const Ship* ship)
{
    return aiuClassOf(ship) == CLASS_Fighter;
}

bool aiuIsHeavyGunType(const Ship* ship)
{
    return ship->shipType == HeavyCruiser || ship->shipType == IonCannonFrigate ||
           ship->shipType == StandardDestroyer;
}

bool aiuAnyShipHidden(const SelectionList* list)
{
    return selListAnyIf(list, [](const Ship* ship) { return (ship->flags & SOF_Hidden) != 0; });
}

// Returns the size of the destination, which includes ships it held before the call, so start with
// an empty list to get the number copied.
int32_t aiuCopyActiveShips(const SelectionList* source, SelectionList* destination)
{
    for (int32_t i = 0; i < source->numShips; i++) {
        if ((source->ship[i]->flags & AIU_NO_ORDERS) == 0) {
            selShipAdd(destination, source->ship[i]);
        }
    }
    return destination->numShips;
}

// Stricter than aiuCopyActiveShips: hidden ships and ships leaving by hyperspace are left out too.
// The result is again the whole size of the destination.
int32_t aiuCopyUsableShips(const SelectionList* source, SelectionList* destination)
{
    for (int32_t i = 0; i < source->numShips; i++) {
        Ship* ship = source->ship[i];
        if ((ship->flags & (AIU_NO_ORDERS | SOF_Hidden)) == 0 && !spShipLeavingByHyperspace(ship)) {
            selShipAdd(destination, ship);
        }
    }
    return destination->numShips;
}

// One unusable ship is enough for true. A cloaked ship counts as unusable only while the own
// player's proximity sensors do not see it.
bool aiuTargetsUnusable(const SelectionList* list)
{
    const PlayerRecord* player = aiuOwnPlayer();
    return selListAnyIf(list, [player](const Ship* ship) {
        return (ship->flags & (SOF_Hyperspace | SOF_Hidden)) != 0 ||
               ((ship->flags & SOF_Cloaked) != 0 && !proximityShipSeenByPlayer(player, ship));
    });
}

// Decides by class first and then takes out single types, so a new ship type in one of these
// classes counts as a threat until it is excluded here. Classes not listed give false.
bool aiuIsThreat(const Ship* ship)
{
    switch (aiuClassOf(ship)) {
    case CLASS_HeavyCruiser:
    case CLASS_Carrier:
    case CLASS_Destroyer:
        return true;
    case CLASS_Frigate:
        return ship->shipType != ResourceController && ship->shipType != DFGFrigate;
    case CLASS_Corvette:
        return ship->shipType != RepairCorvette;
    case CLASS_Fighter:
        return ship->shipType != DefenseFighter;
    default:
        return false;
    }
}

// Filters in place. The count that corvettes and bombers are tested against starts at the full
// size and falls with each dropped ship, so list order matters. Two ordinary fighters followed by
// three ordinary corvettes leave nothing, as the count is 3 when the corvettes are tested; with
// the corvettes first, they are tested at 5 and stay.
void aiuKeepMajorThreats(SelectionList* list)
{
    int32_t kept = 0;
    int32_t current = list->numShips;
    const int32_t total = list->numShips;
    for (int32_t i = 0; i < total; i++) {
        Ship* ship = list->ship[i];
        bool keep = false;
        switch (aiuClassOf(ship)) {
        case CLASS_HeavyCruiser:
        case CLASS_Carrier:
        case CLASS_Destroyer:
            keep = true;
            break;
        case CLASS_Frigate:
            keep = ship->shipType != ResourceController && ship->shipType != AdvanceSupportFrigate;
            break;
        case CLASS_Corvette:
            keep = ship->shipType == MinelayerCorvette || current > 3;
            break;
        case CLASS_Fighter:
            keep = ship->shipType == AttackBomber && current > 5;
            break;
        default:
            break;
        }
        if (keep) {
            // The write position never passes the read position, so no entry is overwritten before
            // it has been looked at.
            list->ship[kept++] = ship;
        } else {
            --current;
        }
    }
    list->numShips = kept;
}

bool aiuIsPrimaryEnemyShip(const Ship* ship)
{
    return aiCurrentPlayer != nullptr && ship->owner != nullptr && ship->owner == aiCurrentPlayer->enemy;
}

// Strength is the rounded kill sum of the ship's statics, value its build cost. Two types are
// special: FloatingCity has strength 0, and both it and Mothership are valued at a fixed 5500.
void aiuShipWorth(int32_t* strength, int32_t* value, const Ship* ship)
{
    const ShipStatics* statics = univShipStaticsOf(ship);
    *strength = ship->shipType == FloatingCity ? 0 : int32_t(std::lround(statRowKillSum(statics)));
    *value = (ship->shipType == Mothership || ship->shipType == FloatingCity) ? 5500 : statics->buildCost;
}

void aiuMothershipPosition(Vector3* out, const PlayerRecord* player)
{
    *out = player->mothership == nullptr ? Vector3{0.0f, 0.0f, 0.0f} : player->mothership->position;
}

// Returns the mothership of the player's opponent, not its own. For a computer player that is its
// chosen enemy; for others it is the first other entry in the player table, whose mothership may
// be null even if later players have one.
Ship* aiuPlayerMothership(const PlayerRecord* player)
{
    const auto* computer = static_cast<const AIPlayer*>(player->aiPlayer);
    if (computer != nullptr) {
        return computer->enemy == nullptr ? nullptr : computer->enemy->mothership;
    }
    for (int32_t i = 0; i < universe.numPlayers; i++) {
        if (&universe.players[i] != player) {
            return universe.players[i].mothership;
        }
    }
    return nullptr;
}

void aiuPlayerMothershipPosition(Vector3* out, const PlayerRecord* player)
{
    const Ship* mothership = aiuPlayerMothership(player);
    *out = mothership == nullptr ? Vector3{0.0f, 0.0f, 0.0f} : mothership->position;
}

// An empty list gives AIU_FAR, so callers must be ready for that value.
float aiuSlowestSpeed(const SelectionList* list)
{
    float slowest = AIU_FAR;
    for (int32_t i = 0; i < list->numShips; i++) {
        const float speed = tacticsMaxVelocityGet(list->ship[i]);
        if (speed < slowest) {
            slowest = speed;
        }
    }
    return slowest;
}

Ship* aiuNearestShip(const SelectionList* list, const Ship* ship)
{
    if (list == nullptr || ship == nullptr) {
        return nullptr;
    }
    Ship* nearest = nullptr;
    float best = 0.0f;
    for (int32_t i = 0; i < list->numShips; i++) {
        const float d = vecDistanceSquared(list->ship[i]->position, ship->position);
        // The null test takes the first ship whatever its distance, so best needs no large
        // starting value. At equal distance the earlier ship stays.
        if (nearest == nullptr || d < best) {
            nearest = list->ship[i];
            best = d;
        }
    }
    return nearest;
}

bool aiuIsOwnSupportShip(const Ship* ship)
{
    return aiuIsOwn(ship) && (aiuClassOf(ship) == CLASS_Resource || ship->shipType == AdvanceSupportFrigate ||
                              ship->shipType == ResourceController || ship->shipType == RepairCorvette ||
                              ship->shipType == SalCapCorvette);
}

bool aiuIsOwnRefueller(const Ship* ship)
{
    return aiuIsOwn(ship) && (ship->shipType == AdvanceSupportFrigate || ship->shipType == ResourceController);
}

// Returns a new list of own support ships, nearest to the given ship first, or null when there are
// none. Mode 1 accepts refuellers only.
SelectionList* aiuOwnSupportShipsByDistance(const Ship* ship, int32_t mode)
{
    // The number of own fleets also limits the result: with 3 fleets and 10 support ships, only
    // the nearest 3 are returned.
    const int32_t fleets = aiuOwnFleets.count;
    SelectionList* result = selListAlloc(fleets);
    AiuFixedList local;
    SelectionList* candidates = local.list();
    for (int32_t f = 0; f < fleets; f++) {
        const SelectionList* ships = aiuOwnFleets.fleets[f]->ships;
        // Candidates go into a fixed list, so the walk stops adding at its capacity and later
        // ships are not considered.
        for (int32_t i = 0; i < ships->numShips && candidates->numShips < SEL_FIXED_CAPACITY; i++) {
            Ship* candidate = ships->ship[i];
            if (mode == 1 ? aiuIsOwnRefueller(candidate) : aiuIsOwnSupportShip(candidate)) {
                candidates->ship[candidates->numShips++] = candidate;
            }
        }
    }
    while (result->numShips < fleets && candidates->numShips > 0) {
        Ship* best = candidates->ship[0];
        // The candidate leaves the list before the scan, and a nearer ship found later swaps
        // places with it, so no ship is lost or returned twice. From squared distances 9, 4 and 1,
        // the first pass takes 1 and leaves 9 and 4.
        selListRemove(candidates, best);
        float bestDistance = vecDistanceSquared(best->position, ship->position);
        for (int32_t i = 0; i < candidates->numShips; i++) {
            const float d = vecDistanceSquared(candidates->ship[i]->position, ship->position);
            if (d < bestDistance) {
                Ship* swapped = candidates->ship[i];
                candidates->ship[i] = best;
                best = swapped;
                bestDistance = d;
            }
        }
        result->ship[result->numShips++] = best;
    }
    if (result->numShips == 0) {
        memRelease(result);
        return nullptr;
    }
    return result;
}

// Keeps the ships inside the sphere around a that reaches to b, its edge included. The same list
// is filtered and returned, so the caller holds no second allocation.
SelectionList* aiuKeepShipsWithin(SelectionList* list, const Vector3* a, const Vector3* b)
{
    if (list == nullptr) {
        return nullptr;
    }
    const float limit = vecDistanceSquared(*a, *b);
    selListCopyIf(list, list, [a, limit](const Ship* ship) { return vecDistanceSquared(*a, ship->position) <= limit; });
    return list;
}

SelectionList* aiuEnemiesNearShip(const Ship* ship, float size)
{
    SelectionList* list = aiuUniverseSizedList();
    // The first call names the ship and starts the walk; calls with null carry it on, so the loop
    // body must not start another walk.
    for (Ship* near = aishipNextNearbyShip(ship, size); near != nullptr; near = aishipNextNearbyShip(nullptr, size)) {
        list->ship[list->numShips++] = near;
    }
    // The walk collects ships of any owner, and these two passes narrow them to enemies and then
    // to the given size.
    selListKeepEnemyShips(list, aiuOwnPlayer());
    selListKeepNear(list, ship, size);
    return list;
}

SelectionList* aiuThreatsNearShip(const Ship* ship, float size)
{
    SelectionList* list = aiuEnemiesNearShip(ship, size);
    selListCopyIf(list, list, [](const Ship* entry) { return aiuIsThreat(entry); });
    return list;
}

SelectionList* aiuAttackersOfShip(const Ship* ship)
{
    SelectionList* list = aiuThreatsNearShip(ship, aiuFindAttackingEnemyFleetRadius);
    if (ship->recentAttacker != nullptr) {
        // The recent attacker is added without the threat and radius tests, so a ship firing from
        // outside the radius, or of a class not counted as a threat, can still appear.
        selShipAdd(list, ship->recentAttacker);
    }
    return list;
}

// Returns a squared distance, scaled down at random from the guns of capital ships; a list without
// them gives AIU_FAR. Compare the result with squared distances only.
float aiuGunRangeSample(const SelectionList* list)
{
    float best = AIU_FAR;
    for (int32_t i = 0; i < list->numShips; i++) {
        const Ship* ship = list->ship[i];
        const ShipStatics* statics = univShipStaticsOf(ship);
        if (statics->isCapitalShip == 0) {
            continue;
        }
        const float range = statics->bulletRangeSquared[ship->tactics];
        // Each full range is compared with the best value after scaling. If 1000000 was scaled by
        // 0.42 to 420000, a later ship with 500000 does not replace it and makes no draw.
        if (range < best) {
            const double draw = double(aiuDraw()) * AIU_DRAW_SCALE;
            // The factors apply to the square: 0.2 to 0.64 means about 45 to 80 percent of the
            // range, and 0.1 to 0.25 for MissileDestroyer about 32 to 50 percent.
            const float factor = ship->shipType == MissileDestroyer ? float(0.1 + 0.15 * draw) : float(0.2 + 0.44 * draw);
            best = range * factor;
        }
    }
    return best;
}

// True unless some ship with an attack order has none of its targets in range. Ships without such
// an order and the three types skipped below do not count, so an empty or idle list gives true.
bool aiuAllInGunRange(const SelectionList* list)
{
    for (int32_t i = 0; i < list->numShips; i++) {
        const Ship* ship = list->ship[i];
        if (ship->shipType == CloakGenerator || ship->shipType == DFGFrigate || ship->shipType == GravWellGenerator) {
            continue;
        }
        const GroupOrder* order = cmdShipOrderGet(&universe.orders, ship);
        if (order == nullptr || order->type != ORDER_ATTACK) {
            continue;
        }
        const float range = univShipStaticsOf(ship)->bulletRangeSquared[ship->tactics];
        bool inRange = false;
        const SelectionList* targets = order->targets;
        // One target in range is enough for a ship. With a missing or empty target list the flag
        // stays false, and the whole result is false.
        for (int32_t t = 0; targets != nullptr && t < targets->numShips && !inRange; t++) {
            const Vector3 toTarget = vecSub(targets->ship[t]->position, ship->position);
            const float d = collSurfaceDistVec(ship, targets->ship[t], &toTarget);
            // The surface distance is squared to match the squared range: at distance 50, a value
            // above 2500 is needed.
            inRange = d * d < range;
        }
        if (!inRange) {
            return false;
        }
    }
    return true;
}

namespace {

// The class of a ship type for the race; -1 when its statics are not loaded.
int32_t aiuTypeClass(int32_t shipType, int32_t race)
{
    const ShipStatics* statics = univShipStaticsIfLoaded(shipType, race);
    return statics == nullptr ? -1 : statics->shipclass;
}

// Ships planned or on the way, counted against three limits. A ship in typeCount is also in
// classCount, and one in classCount is also in total.
struct AiuCapCounts {
    int32_t total;
    int32_t classCount;
    int32_t typeCount;
};

void aiuCountOne(AiuCapCounts* counts, int32_t shipType, int32_t k, int32_t wantedType, int32_t wantedClass,
                 int32_t race)
{
    // The total grows even when the type's statics are not loaded; such a type has class -1 and so
    // never matches the wanted class.
    counts->total += k;
    if (k != 0 && aiuTypeClass(shipType, race) == wantedClass) {
        counts->classCount += k;
        if (shipType == wantedType) {
            counts->typeCount += k;
        }
    }
}

void aiuCountQueued(AiuCapCounts* counts, const LinkedList* queue, int32_t wantedType, int32_t wantedClass,
                    int32_t race)
{
    for (const ListNode* node = queue->head; node != nullptr; node = node->next) {
        const auto* request = static_cast<const BuildRequest*>(node->object);
        aiuCountOne(counts, request->shipType, request->count, wantedType, wantedClass, race);
    }
}

// The room left under a limit: n when it holds n more, else what is left
// (never below 0).
int32_t aiuRoom(int32_t free, int32_t n)
{
    // With 8 free and 5 wanted the answer is 5, with 3 free it is 3, and with -2 free it is 0.
    return free >= n ? n : (free > 0 ? free : 0);
}

} // namespace

// Answers how many of n ships of the type may still be asked for. Ships pending, queued, waiting
// in the pool and under construction are added up first and then held against the limits together
// with the player's own cap counts.
int32_t aiuBuildableCount(const AIPlayer* aiPlayer, int32_t shipType, int32_t n)
{
    // The caps apply only when the game option is set, and not in single-player or tutorial games;
    // otherwise the full request is granted.
    if ((gameDescription.flag & AIU_CAPS_OPTION) == 0 || singlePlayerGame || tutorialGame) {
        return n;
    }
    const PlayerRecord* player = aiPlayer->player;
    const int32_t race = player->race;
    const int32_t wantedClass = aiuTypeClass(shipType, race);
    // Without loaded statics the class is unknown and could not index the class tables below, so
    // nothing is allowed.
    if (wantedClass < 0) {
        return 0;
    }
    AiuCapCounts counts = {0, 0, 0};
    constexpr int32_t pendingTypes = 34;
    for (int32_t t = 0; t < pendingTypes; t++) {
        const int32_t d = aiPlayer->attackPending[t] + aiPlayer->defensePending[t] + aiPlayer->scriptPending[t];
        aiuCountOne(&counts, t, d, shipType, wantedClass, race);
    }
    aiuCountQueued(&counts, &aiPlayer->attackQueue, shipType, wantedClass, race);
    aiuCountQueued(&counts, &aiPlayer->defenseQueue, shipType, wantedClass, race);
    aiuCountQueued(&counts, &aiPlayer->scriptQueue, shipType, wantedClass, race);
    if (aiPlayer->pool.list != nullptr) {
        for (int32_t i = 0; i < aiPlayer->pool.list->numShips; i++) {
            const Ship* ship = aiPlayer->pool.list->ship[i];
            if (ship != nullptr) {
                aiuCountOne(&counts, ship->shipType, 1, shipType, wantedClass, race);
            }
        }
    }
    const int32_t collectors = aiPlayer->buildingCollectors;
    const int32_t controllers = aiPlayer->buildingControllers;
    const int32_t supports = aiPlayer->buildingSupportFrigates;
    const int32_t research = aiPlayer->buildingResearchShips;
    counts.total += player->capTotal + collectors + controllers + supports + research;
    // Collectors and controllers share a class, so both count towards the class when either is
    // wanted. With 2 collectors and 1 controller being built, a request for collectors adds 2 to
    // the type and 3 to the class.
    switch (shipType) {
    case ResourceCollector:
        counts.typeCount += collectors;
        counts.classCount += collectors + controllers;
        break;
    case ResourceController:
        counts.typeCount += controllers;
        counts.classCount += collectors + controllers;
        break;
    case AdvanceSupportFrigate:
        counts.typeCount += supports;
        counts.classCount += supports;
        break;
    case ResearchShip:
        counts.typeCount += research;
        counts.classCount += research;
        break;
    default:
        // Another type of the same class is wanted: the ships being built use up class room but do
        // not count towards the type.
        if (wantedClass == CLASS_Resource) {
            counts.classCount += collectors + controllers;
        } else if (wantedClass == CLASS_Frigate) {
            counts.classCount += supports;
        } else if (wantedClass == CLASS_NonCombat) {
            counts.classCount += research;
        }
        break;
    }
    int32_t free = ShipTotalCaps - counts.total;
    if (free < n) {
        return aiuRoom(free, n);
    }
    // A type without a limit goes straight on to the class limit.
    if (univCapsByType[shipType] != UNIV_CAPS_NO_LIMIT) {
        free = univCapsByType[shipType] - counts.typeCount - player->capByType[shipType];
        if (free < n) {
            return aiuRoom(free, n);
        }
    }
    if (univCapsByClass[wantedClass] == UNIV_CAPS_NO_LIMIT) {
        return n;
    }
    // With a class limit of 20, 6 ships counted above and 11 in the player's record, 3 are free,
    // so a request for 5 returns 3.
    free = univCapsByClass[wantedClass] - counts.classCount - player->capByClass[wantedClass];
    return aiuRoom(free, n);
}

// The first ship in list order that has a blob decides, even if others are in different ones. Null
// means that no ship has one or the list is empty.
Blob* aiuBlobOfList(const SelectionList* list)
{
    for (int32_t i = 0; i < list->numShips; i++) {
        if (list->ship[i]->blob != nullptr) {
            return list->ship[i]->blob;
        }
    }
    return nullptr;
}
