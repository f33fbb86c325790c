// Missile destroyers.
#include "shiptypes/missiledestroyer.h"

#include "audio/chatter.h"
#include "core/tweak.h"
#include "orders/sellist.h"
#include "shiptypes/attack.h"
#include "shiptypes/genericship.h"
#include "universe/aiship.h"
#include "universe/aitrack.h"
#include "universe/coll.h"
#include "universe/gun.h"
#include "universe/shipstatics.h"
#include "universe/type.h"
#include "universe/univ.h"

namespace {

// Runs missile destroyers: an ordinary attack at ranges set by tactics, a special volley spread
// over a list of targets, and the slow regain of missiles. The volley keeps its state and next
// target in the per-ship record between calls. Each special call also stamps lastVolleyTime, which
// the frame update reads to hold back new missiles until the volley has been over for a while.
constexpr float APPROACH_FRACTION = 0.9f;
// A launcher fires only at a target inside this share of its range.
constexpr float VOLLEY_RANGE_FRACTION = 0.9f;
// Far enough in the past that the lag after a volley does not delay the first regained missile of
// a new ship.
constexpr float LAST_VOLLEY_AT_CREATION = -100000.0f;
constexpr uint32_t VOLLEY_NAV_FLAGS = 6;
constexpr int32_t CHATTER_VOLLEY = 45;

// One record per race group (R1, the others), per program run.
MissileDestroyerStatics destroyerStaticsRecords[2];

const MissileDestroyerStatics destroyerTemplate = {};
const TweakStructEntry destroyerKeys[] = {
    TWEAK_FIELD(destroyerTemplate, MissileRegenerateTime, tweakReadReal),
    TWEAK_FIELD(destroyerTemplate, MissileVolleyTime, tweakReadReal),
    TWEAK_FIELD(destroyerTemplate, MissileLagVolleyTime, tweakReadReal),
    {nullptr, nullptr, 0, 0},
};

// Both type and record size are checked before the cast, so callers need only test for null.
MissileDestroyerData* dataOf(const Ship* ship)
{
    if (ship->shipType != MissileDestroyer || ship->typeData == nullptr ||
        ship->typeDataSize < int32_t(sizeof(MissileDestroyerData))) {
        return nullptr;
    }
    return reinterpret_cast<MissileDestroyerData*>(ship->typeData);
}

const MissileDestroyerStatics* staticsOf(const Ship* ship)
{
    const ShipStatics* statics = univShipStaticsOf(ship);
    if (statics->custshipheader.staticLoad != missileDestroyerStaticLoad || statics->typeStaticData == nullptr) {
        return nullptr;
    }
    return static_cast<const MissileDestroyerStatics*>(statics->typeStaticData);
}

ShipGunSet* gunsOf(const Ship* ship)
{
    return static_cast<ShipGunSet*>(ship->guns);
}

bool isLauncher(const ShipGun* gun)
{
    return gun->gunstatic->Type == GUN_MissileLauncher;
}

float surfaceDistance(const Ship* ship, const UnivObject* target)
{
    Vector3 toTarget;
    aitrackVecToTargetCentre(ship, target, &toTarget);
    return collSurfaceDist(ship, target, vecLength(&toTarget));
}

// Resets the volley so the next one starts at the first target, and returns 1, the special
// action's value for finished.
int32_t volleyEnd(MissileDestroyerData* data)
{
    data->volleyIndex = 0;
    data->volleyState = MISSILE_VOLLEY_IDLE;
    return 1;
}

} // namespace

void missileDestroyerStaticLoad(const char* directory, const char* fileName, ShipStatics* statics)
{
    MissileDestroyerStatics* record = &destroyerStaticsRecords[statics->shiprace == R1 ? 0 : 1];
    tweakFileLoadStruct(directory, fileName, destroyerKeys, record);
    for (int32_t t = 0; t < 3; t++) {
        // The loop fills one entry per tactic from the bullet ranges in statics, so those must be
        // set before this load runs.
        record->attackRange[t] = statics->bulletRange[t];
        record->approachRange[t] = APPROACH_FRACTION * statics->minBulletRange[t];
    }
    statics->typeStaticData = record;
}

void missileDestroyerCreate(Ship* ship)
{
    if (MissileDestroyerData* data = dataOf(ship)) {
        data->lastRegenTime = 0.0f;
        data->lastVolleyShot = 0.0f;
        data->lastVolleyTime = LAST_VOLLEY_AT_CREATION;
        data->volleyIndex = 0;
        data->volleyState = MISSILE_VOLLEY_IDLE;
    }
}

void missileDestroyerAttack(Ship* ship, UnivObject* target, float)
{
    if (const MissileDestroyerStatics* s = staticsOf(ship)) {
        // A tactics value outside 0 to 2 falls back to 1, which keeps the index inside the range
        // arrays.
        const int32_t t = ship->tactics >= 0 && ship->tactics < 3 ? ship->tactics : 1;
        attackFlyAndFire(ship, target, s->attackRange[t], s->approachRange[t]);
    }
}

int32_t missileDestroyerAttackInPlace(Ship* ship, UnivObject* target, int32_t mayRotate)
{
    return genericShipAttackInPlace(ship, target, mayRotate);
}

void missileDestroyerFrameUpdate(Ship* ship)
{
    MissileDestroyerData* data = dataOf(ship);
    const MissileDestroyerStatics* s = staticsOf(ship);
    ShipGunSet* set = gunsOf(ship);
    if (data == nullptr || s == nullptr || set == nullptr) {
        return;
    }
    // Both waits must have passed: the lag since the last special call and the time since the last
    // regain.
    if (!(universe.time - data->lastVolleyTime > s->MissileLagVolleyTime) ||
        !(universe.time - data->lastRegenTime > s->MissileRegenerateTime)) {
        return;
    }
    data->lastRegenTime = universe.time;
    genericShipMissileRegain(ship);
}

// Returns 0 while the volley goes on or waits and 1 once it ends; when no launcher has its target
// in range, the result is the low bit of the navigation call.
int32_t missileDestroyerSpecialTargets(Ship* ship, SelectionList* targets)
{
    MissileDestroyerData* data = dataOf(ship);
    const MissileDestroyerStatics* s = staticsOf(ship);
    if (data == nullptr || s == nullptr) {
        return 1;
    }
    // Stamped before the interval test, so calls that only wait for the next shot also hold back
    // the regain.
    data->lastVolleyTime = universe.time;
    if (universe.time - data->lastVolleyShot <= s->MissileVolleyTime) {
        return 0;
    }
    data->lastVolleyShot = universe.time;
    if (targets == nullptr || targets->numShips <= 0) {
        return volleyEnd(data);
    }
    if (data->volleyState == MISSILE_VOLLEY_IDLE) {
        data->volleyState = MISSILE_VOLLEY_FIRING;
        if (ship->owner == universe.curPlayer && chatterCanSay(CHATTER_VOLLEY, ship) != 0) {
            chatterSay(-1, CHATTER_VOLLEY, ship, -1);
        }
    }
    // The target list may have become shorter since the last call, so a stale index starts over at
    // the first target.
    if (data->volleyIndex < 0 || data->volleyIndex >= targets->numShips) {
        data->volleyIndex = 0;
    }
    bool inRange = false;
    bool launched = false;
    ShipGunSet* set = gunsOf(ship);
    for (int32_t i = 0; set != nullptr && i < set->numGuns; i++) {
        ShipGun* gun = &set->guns[i];
        if (!isLauncher(gun)) {
            continue;
        }
        // Read anew for each launcher because a launch moves the index on. With 3 targets and 4
        // loaded launchers in range, the missiles go to targets 0, 1, 2 and 0, and the next volley
        // starts at 1.
        Ship* target = targets->ship[data->volleyIndex];
        if (surfaceDistance(ship, target) >= VOLLEY_RANGE_FRACTION * gun->gunstatic->BulletRange) {
            continue;
        }
        // Set before the missile count is looked at, to tell a target in reach of empty launchers,
        // which ends the volley, from one out of reach, which the ship flies towards.
        inRange = true;
        if (gun->numMissiles > 0) {
            gunLaunchMissileOrMine(ship, gun, target);
            launched = true;
            data->volleyIndex = data->volleyIndex + 1 >= targets->numShips ? 0 : data->volleyIndex + 1;
        }
    }
    if (launched) {
        // Having launched, the ship brakes, since a target was in range from here.
        aitrackHaltMotion(ship);
        return 0;
    }
    if (inRange) {
        return volleyEnd(data);
    }
    return int32_t(aishipNavigateToPoint(ship, &targets->ship[0]->position, VOLLEY_NAV_FLAGS, 0.0f, nullptr) & 1u);
}
