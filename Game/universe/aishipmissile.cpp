// Missile and mine flight: homing, target loss, the mine state machine and
// the nearby-ship iterator over the collision blobs.
#include "universe/aishipmissile.h"

#include "core/list.h"
#include "core/rng.h"
#include "core/tweakfiles.h"
#include "core/vecmath.h"
#include "net/alliance.h"
#include "shiptypes/minelayer.h"
#include "shiptypes/proximitysensor.h"
#include "universe/aiship.h"
#include "universe/aitrack.h"
#include "universe/bob.h"
#include "universe/otherstatics.h"
#include "universe/shipstatics.h"
#include "universe/univ.h"

// Below this speed a missile aims at where its target is, not where it will be.
constexpr float MISSILE_LEAD_MIN_SPEED = 200.0f;
// Half size of the cube within which a nebula or dust cloud target is lost.
constexpr float MISSILE_CLOUD_LOSS_DISTANCE = 200.0f;
// Half size of the cube around its placement point in which a mine stops.
constexpr float MINE_PLACE_ARRIVED = 10.0f;
// Velocity components within +-this count as at rest for a mine.
constexpr float MINE_REST_SPEED = 1.0f;
// Object kind of the placement-point record a holding mine chases.
constexpr uint32_t AISHIP_POINT_TARGET = 0xFFFFFFFFu;

static bool isCloakedOrSalvaged(const UnivObject* object)
{
    return (object->flags & (SOF_Cloaked | SOF_Salvaged)) != 0;
}

// True when a and b differ by at most size on every axis.
static bool withinClosedCube(const Vector3& a, const Vector3& b, float size)
{
    return mathAbsMax3(a.x - b.x, a.y - b.y, a.z - b.z) <= size;
}

// True when a and b differ by less than size on every axis.
static bool withinOpenCube(const Vector3& a, const Vector3& b, float size)
{
    return mathAbsMax3(a.x - b.x, a.y - b.y, a.z - b.z) < size;
}

static bool isZero(const Vector3& v)
{
    return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f;
}

// Marks the object moved and ages it by one tick; 1 once it outlived its time.
static int32_t aishipWeaponAge(Missile* missile)
{
    missile->motionBits = 1;
    missile->age += universe.step;
    return missile->timeToLive < missile->age ? 1 : 0;
}

// ---- missiles ---------------------------------------------------------------

void aishipMissileHomeOn(Missile* missile, const UnivObject* target)
{
    Vector3 d = vecSub(target->worldCollCentre, missile->position);
    const float distanceSquared = vecDot(&d, &d);
    if (distanceSquared <= MISSILE_USE_VELOCITYPRED_DISTANCE) {
        const float speed = vecLength(&missile->velocity);
        if (speed >= MISSILE_LEAD_MIN_SPEED) {
            const float lead = float(mathFastSqrt(double(distanceSquared))) / speed;
            d.x += target->velocity.x * lead;
            d.y += target->velocity.y * lead;
            d.z += target->velocity.z * lead;
        }
    }
    if (isZero(d)) {
        // On the aim point itself there is no direction to fly in: hold course.
        return;
    }
    const float top = missile->statics->maxvelocity;
    vecLengthClamp(&d, top, top);
    aitrackVelocity(missile, &d);
}

// The loss chance against a ship by its tactics and what it is doing.
static float missileLossChance(const Ship* ship)
{
    float chance = ship->tactics >= 0 && ship->tactics < 3 ? tweakRandomNess[ship->tactics] : 0.0f;
    if (ship->dodging != 0) {
        chance += tweakBoostIfDodging;
    }
    if (ship->flightmanNumber != 0) {
        chance += tweakBoostIfFlightMan;
    }
    return chance;
}

int32_t aishipMissileTargetLost(Missile* missile)
{
    const UnivObject* target = missile->target;
    switch (target->objtype) {
    case OBJ_NebulaType:
    case OBJ_DustType:
        return withinClosedCube(target->position, missile->position, MISSILE_CLOUD_LOSS_DISTANCE) ? 1 : 0;
    case OBJ_ShipType: {
        const auto* ship = static_cast<const Ship*>(target);
        if (univShipStaticsOf(ship)->isCapitalShip != 0) {
            return 0;
        }
        if (!withinClosedCube(ship->position, missile->position, tweakMinDistBeforeTargetLoss)) {
            return 0;
        }
        missile->lossChecks += 1;
        const double draw = double(rngNext(RNG_UNIVERSE_STREAM)) * (1.0 / 4294967296.0);
        return draw < double(missileLossChance(ship)) ? 1 : 0;
    }
    default:
        return 0;
    }
}

// True on the ticks this missile may draw for a target loss.
static bool missileLossTick(const Missile* missile)
{
    const uint32_t frame = universe.frame;
    return (frame & uint32_t(tweakCheckMissileTargetLossRate)) == (frame & missile->missileId);
}

int32_t aishipMissileFly(Missile* missile)
{
    if ((missile->flags & SOF_Dead) != 0) {
        return 0;
    }
    if (UnivObject* target = missile->target; target != nullptr) {
        aishipMissileHomeOn(missile, target);
        if ((target->flags & SOF_Cloaked) != 0) {
            missile->target = nullptr;
        } else if (missile->lossChecks < tweakNumTimesCheck && missileLossTick(missile) &&
                   aishipMissileTargetLost(missile) != 0) {
            missile->target = nullptr;
        }
    }
    if (!isZero(missile->velocity)) {
        Vector3 heading = missile->velocity;
        vecUnitize(&heading);
        mat3FromHeading(&missile->rotation, &heading);
        missile->rotationSpeed = {0.0f, 0.0f, 0.0f};
        missile->torque = {0.0f, 0.0f, 0.0f};
    }
    return aishipWeaponAge(missile);
}

// ---- mines ------------------------------------------------------------------

static const MineStatics* mineStaticsOf(const Missile* mine)
{
    return static_cast<const MineStatics*>(mine->statics);
}

int32_t aishipMineSlowDown(Missile* mine, float factor)
{
    const Vector3& v = mine->velocity;
    if (mathAbsMax3(v.x, v.y, v.z) <= MINE_REST_SPEED) {
        mine->velocity = {0.0f, 0.0f, 0.0f};
        mine->rotationSpeed = {0.0f, 0.0f, 0.0f};
        return 1;
    }
    mine->velocity = {v.x * factor, v.y * factor, v.z * factor};
    const Vector3& w = mine->rotationSpeed;
    mine->rotationSpeed = {w.x * factor, w.y * factor, w.z * factor};
    return 0;
}

// The mine gives up its chase.
static int32_t mineChaseGivenUp(Missile* mine)
{
    mine->target = nullptr;
    return 0;
}

int32_t aishipMineChase(Missile* mine, const UnivObject* target)
{
    const MineStatics* statics = mineStaticsOf(mine);
    const bool forced = mine->forced != 0;
    const float speed = forced ? statics->maxvelocity_FORCED : statics->maxvelocity;
    Vector3 d = vecSub(target->worldCollCentre, mine->position);
    // A real target is given up once it leaves the mine's range; the way back
    // to the placement point has no limit.
    const bool point = target->objtype == AISHIP_POINT_TARGET;
    const float range = forced ? statics->forcedMineRange : statics->mineRange;
    if (!point && !withinOpenCube(mine->position, target->worldCollCentre, range)) {
        return mineChaseGivenUp(mine);
    }
    if (mine->target != nullptr && isCloakedOrSalvaged(mine->target)) {
        return mineChaseGivenUp(mine);
    }
    if (vecDot(&target->velocity, &d) > 0.0f && vecDot(&target->velocity, &target->velocity) > speed * speed) {
        return mineChaseGivenUp(mine);
    }
    if (!point && target->blob != nullptr && target->blob != mine->blob) {
        if (mine->blob != nullptr) {
            bobRemoveForMove(mine->blob, mine);
        }
        bobAddObjectTo(target->blob, mine);
    }
    if (isZero(d)) {
        return 1;
    }
    vecLengthSet(&d, speed);
    aitrackVelocity(mine, &d);
    return 1;
}

// True for the enemy ships a mine may attack.
static bool mineMayAttack(const Missile* mine, const Ship* ship)
{
    if (ship->owner == mine->player || allianceShipIsFriendly(ship, mine->player) != 0) {
        return false;
    }
    if ((ship->flags & SOF_Cloaked) != 0 && proximityShipSeenByPlayer(mine->player, ship) == 0) {
        return false;
    }
    return (ship->flags & SOF_Salvaged) == 0;
}

Ship* aishipMineFindTarget(Missile* mine)
{
    const MineStatics* statics = mineStaticsOf(mine);
    const float range = mine->forced != 0 ? statics->forcedMineRange : statics->mineRange;
    Ship* best = nullptr;
    for (Ship* ship = aishipNextNearbyShip(mine, range); ship != nullptr; ship = aishipNextNearbyShip(nullptr, range)) {
        if (!mineMayAttack(mine, ship)) {
            continue;
        }
        if (best == nullptr || ship->statics->mass > best->statics->mass) {
            best = ship;
        } else if (ship->statics->mass == best->statics->mass && (rngNext(RNG_UNIVERSE_STREAM) & 1u) == 0) {
            best = ship;
        }
    }
    return best;
}

int32_t aishipMineSearch(Missile* mine)
{
    const uint32_t mask = uint32_t(MINE_DO_SEARCH_MASK);
    if ((mine->missileId & mask) != (universe.frame & mask)) {
        return 0;
    }
    if (mine->target == nullptr) {
        mine->target = aishipMineFindTarget(mine);
    }
    return mine->target != nullptr ? 1 : 0;
}

// True while a forced mine is still within its minelayer's clear distance.
static bool mineNearMinelayer(const Missile* mine)
{
    const Ship* layer = mine->owner;
    if (layer == nullptr) {
        return false;
    }
    const auto* statics = univShipStaticsOf(layer);
    const auto* own = layer->shipType == MinelayerCorvette
                          ? static_cast<const MinelayerStatics*>(statics->typeStaticData)
                          : nullptr;
    const float clearSquared = own != nullptr ? own->MineClearDistanceSquared : 0.0f;
    const Vector3 d = vecSub(mine->position, layer->position);
    return vecDot(&d, &d) <= clearSquared;
}

// Holding: search, then make for the placement point and stop there.  Only a
// forced mine has a placement point; any other mine stops where it is.
static void mineHold(Missile* mine)
{
    if (aishipMineSearch(mine) != 0) {
        mine->mineState = MINE_Chasing;
    }
    const float friction = mineStaticsOf(mine)->MINE_STOP_FRICTION;
    if (mine->forced == 0 || aitrackWithinCubeOfPoint(mine, &mine->placePoint, MINE_PLACE_ARRIVED) != 0) {
        aishipMineSlowDown(mine, friction);
        return;
    }
    UnivObject point{};
    point.objtype = AISHIP_POINT_TARGET;
    point.worldCollCentre = mine->placePoint;
    aishipMineChase(mine, &point);
}

// Targets a mine never chases.
static bool mineIgnores(const UnivObject* target)
{
    switch (target->objtype) {
    case OBJ_AsteroidType:
    case OBJ_NebulaType:
    case OBJ_DustType:
    case OBJ_MissileType:
        return true;
    default:
        return false;
    }
}

int32_t aishipMineFly(Missile* mine)
{
    if ((mine->flags & SOF_Dead) != 0) {
        return 0;
    }
    if (mine->target != nullptr && mineIgnores(mine->target)) {
        mine->target = nullptr;
    }
    switch (mine->mineState) {
    case MINE_Launched:
        mine->mineState = MINE_Chasing;
        break;
    case MINE_Leaving:
        if (!mineNearMinelayer(mine)) {
            mine->mineState = MINE_Holding;
        }
        break;
    case MINE_Drifting:
        aishipMineSlowDown(mine, mineStaticsOf(mine)->MINE_STOP_FRICTION);
        if (aishipMineSearch(mine) != 0) {
            mine->mineState = MINE_Chasing;
        }
        break;
    case MINE_Chasing:
        if (mine->target != nullptr) {
            if (aishipMineChase(mine, mine->target) == 0) {
                mine->mineState = MINE_Holding;
            }
        } else {
            mine->mineState = mine->group != nullptr ? MINE_Holding : MINE_Drifting;
        }
        break;
    case MINE_Holding:
        mineHold(mine);
        break;
    default:
        break;
    }
    return aishipWeaponAge(mine);
}

// ---- nearby ships -----------------------------------------------------------

// Where the nearby-ship iteration stands between calls; cleared by every
// first call and when an iteration ends.
struct NearbyWalk {
    const UnivObject* centre;
    Blob* home;    // the centre's blob
    Blob* current; // the blob being examined
    bool forward;
    int32_t index; // next entry of current's all-ships list
    float reach;   // the centre's distance to its blob centre + that blob's distance from the origin
};
static NearbyWalk nearbyWalk{};

// A blob's distance from the world origin, the key of the blob list order.
static float blobOriginDistance(const Blob* blob)
{
    return float(mathFastSqrt(double(blob->sortKey)));
}

static Blob* blobNeighbour(const Blob* blob, bool forward)
{
    const ListNode* node = forward ? blob->node.next : blob->node.prev;
    return node != nullptr ? static_cast<Blob*>(node->object) : nullptr;
}

// The next qualifying ship of the current blob, or null when it is exhausted.
static Ship* nearbyNextInBlob(float size)
{
    BlobList* list = nearbyWalk.current->lists[BOB_ALL_SHIPS];
    if (list == nullptr) {
        return nullptr;
    }
    UnivObject** entries = bobListEntries(list);
    while (nearbyWalk.index < list->count) {
        UnivObject* member = entries[nearbyWalk.index++];
        if (withinOpenCube(member->position, nearbyWalk.centre->worldCollCentre, size)) {
            return static_cast<Ship*>(member);
        }
    }
    return nullptr;
}

// Moves to the next blob worth examining; false when the iteration is over.
static bool nearbyNextBlob(float size)
{
    const float biggest = univBobProperties.biggestRadius;
    const Vector3& position = nearbyWalk.centre->position;
    if (nearbyWalk.forward) {
        for (Blob* blob = blobNeighbour(nearbyWalk.current, true);; blob = blobNeighbour(blob, true)) {
            if (blob == nullptr || (blobOriginDistance(blob) - biggest) - nearbyWalk.reach > size) {
                nearbyWalk.forward = false;
                nearbyWalk.current = nearbyWalk.home;
                break;
            }
            if (withinClosedCube(position, blob->centre, size + biggest)) {
                nearbyWalk.current = blob;
                nearbyWalk.index = 0;
                return true;
            }
        }
    }
    for (Blob* blob = blobNeighbour(nearbyWalk.current, false);; blob = blobNeighbour(blob, false)) {
        if (blob == nullptr || nearbyWalk.reach - (blobOriginDistance(blob) + biggest) > size) {
            return false;
        }
        if (withinClosedCube(position, blob->centre, blob->radius + size)) {
            nearbyWalk.current = blob;
            nearbyWalk.index = 0;
            return true;
        }
    }
}

Ship* aishipNextNearbyShip(const UnivObject* centre, float size)
{
    if (centre != nullptr) {
        nearbyWalk = NearbyWalk{};
        if (centre->blob == nullptr) {
            return nullptr;
        }
        nearbyWalk.centre = centre;
        nearbyWalk.home = centre->blob;
        nearbyWalk.current = centre->blob;
        nearbyWalk.forward = true;
        nearbyWalk.reach = centre->blobDistance + blobOriginDistance(centre->blob);
    } else if (nearbyWalk.current == nullptr) {
        return nullptr;
    }
    for (;;) {
        if (Ship* ship = nearbyNextInBlob(size); ship != nullptr) {
            return ship;
        }
        if (!nearbyNextBlob(size)) {
            nearbyWalk = NearbyWalk{};
            return nullptr;
        }
    }
}
