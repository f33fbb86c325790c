// The first other race's missile corvette.
#include "shiptypes/p1missilecorvette.h"

#include "core/tweak.h"
#include "orders/sellist.h"
#include "orders/tactics.h"
#include "shiptypes/genericship.h"
#include "universe/gun.h"
#include "universe/shipstatics.h"
#include "universe/univ.h"

namespace {

constexpr float APPROACH_FRACTION = 0.9f;
// Lies so far back that the lag after a volley counts as over for a new ship. With 0 instead, a
// ship built at time 5 under a lag of 10 would regain nothing until time 10 had passed.
constexpr float LAST_SPECIAL_AT_CREATION = -100000.0f;

// The one record of every race, per program run.
P1MissileCorvetteStatics corvetteStatics;

const P1MissileCorvetteStatics corvetteTemplate = {};
const TweakStructEntry corvetteKeys[] = {
    TWEAK_FIELD(corvetteTemplate, MissileRegenerateTime, tweakReadReal),
    TWEAK_FIELD(corvetteTemplate, MissileVolleyTime, tweakReadReal),
    TWEAK_FIELD(corvetteTemplate, MissileLagVolleyTime, tweakReadReal),
    {nullptr, nullptr, 0, 0},
};

P1MissileCorvetteData* dataOf(const Ship* ship)
{
    if (ship->shipType != P1MissileCorvette || ship->typeData == nullptr ||
        ship->typeDataSize < int32_t(sizeof(P1MissileCorvetteData))) {
        return nullptr;
    }
    return reinterpret_cast<P1MissileCorvetteData*>(ship->typeData);
}

// The record is cast only when p1MissileCorvetteStaticLoad is the loader named in the ship's
// statics; otherwise attack, regain and volley all do without it and stop early.
const P1MissileCorvetteStatics* staticsOf(const Ship* ship)
{
    const ShipStatics* statics = univShipStaticsOf(ship);
    if (statics->custshipheader.staticLoad != p1MissileCorvetteStaticLoad || statics->typeStaticData == nullptr) {
        return nullptr;
    }
    return static_cast<const P1MissileCorvetteStatics*>(statics->typeStaticData);
}

bool isLauncher(const ShipGun* gun)
{
    return gun->gunstatic->Type == GUN_MissileLauncher;
}

} // namespace

void p1MissileCorvetteStaticLoad(const char* directory, const char* fileName, ShipStatics* statics)
{
    P1MissileCorvetteStatics* record = &corvetteStatics;
    tweakFileLoadStruct(directory, fileName, corvetteKeys, record);
    // The same file is read a second time with the shared circling keys, which fill the nested
    // circle record.
    tweakFileLoadStruct(directory, fileName, attackCircleKeys, &record->circle);
    for (int32_t t = 0; t < 3; t++) {
        record->attackRange[t] = statics->bulletRange[t];
        // A least bullet range of 1000 gives an approach range of 900. Both range tables in
        // statics must be filled before this loader runs.
        record->approachRange[t] = APPROACH_FRACTION * statics->minBulletRange[t];
    }
    statics->typeStaticData = record;
}

void p1MissileCorvetteCreate(Ship* ship)
{
    if (P1MissileCorvetteData* data = dataOf(ship)) {
        attackCircleStateClear(&data->circle);
        data->lastRegenTime = 0.0f;
        data->lastVolleyTime = 0.0f;
        data->lastSpecialTime = LAST_SPECIAL_AT_CREATION;
        data->volleyIndex = 0;
    }
}

void p1MissileCorvetteAttack(Ship* ship, UnivObject* target, float)
{
    P1MissileCorvetteData* data = dataOf(ship);
    const P1MissileCorvetteStatics* s = staticsOf(ship);
    if (data != nullptr && s != nullptr) {
        attackCircleAndFire(ship, target, &data->circle, &s->circle);
    }
}

int32_t p1MissileCorvetteAttackInPlace(Ship* ship, UnivObject* target, int32_t mayRotate)
{
    return genericShipAttackInPlace(ship, target, mayRotate);
}

void p1MissileCorvetteFrameUpdate(Ship* ship)
{
    P1MissileCorvetteData* data = dataOf(ship);
    const P1MissileCorvetteStatics* s = staticsOf(ship);
    if (data == nullptr || s == nullptr || ship->guns == nullptr) {
        return;
    }
    // Both waits must be strictly exceeded. The first counts from the last volley call, so an
    // ordered volley holds back the regaining of missiles.
    if (!(universe.time - data->lastSpecialTime > s->MissileLagVolleyTime) ||
        !(universe.time - data->lastRegenTime > s->MissileRegenerateTime)) {
        return;
    }
    // The wait restarts whatever genericShipMissileRegain achieves, as its outcome isn't looked
    // at.
    data->lastRegenTime = universe.time;
    genericShipMissileRegain(ship);
}

int32_t p1MissileCorvetteSpecialTargets(Ship* ship, SelectionList* targets)
{
    P1MissileCorvetteData* data = dataOf(ship);
    const P1MissileCorvetteStatics* s = staticsOf(ship);
    if (data == nullptr || s == nullptr) {
        return 1;
    }
    // Set before the wait below is tested, so even calls that launch nothing keep pushing the
    // regain lag forward.
    data->lastSpecialTime = universe.time;
    // Returning 0 here keeps the order alive between steps. An empty list is therefore reported as
    // finished only once this wait is over.
    if (universe.time - data->lastVolleyTime <= s->MissileVolleyTime) {
        return 0;
    }
    data->lastVolleyTime = universe.time;
    if (targets == nullptr || targets->numShips <= 0) {
        data->volleyIndex = 0;
        return 1;
    }
    // The index lives on between calls while the list may shrink, so it is checked again before it
    // is used.
    if (data->volleyIndex < 0 || data->volleyIndex >= targets->numShips) {
        data->volleyIndex = 0;
    }
    bool launched = false;
    auto* set = static_cast<ShipGunSet*>(ship->guns);
    for (int32_t i = 0; set != nullptr && i < set->numGuns; i++) {
        ShipGun* gun = &set->guns[i];
        if (!isLauncher(gun) || gun->numMissiles <= 0) {
            continue;
        }
        gunLaunchMissileOrMine(ship, gun, targets->ship[data->volleyIndex]);
        launched = true;
        // The index moves on per launcher, not per step. With two loaded launchers, three targets
        // and index 2, the first fires at target 2, the second at target 0, and the next step
        // starts at target 1.
        data->volleyIndex = data->volleyIndex + 1 >= targets->numShips ? 0 : data->volleyIndex + 1;
    }
    if (launched) {
        return 0;
    }
    // No launcher had a missile left: the next volley starts again from the head of the list.
    data->volleyIndex = 0;
    return 1;
}
