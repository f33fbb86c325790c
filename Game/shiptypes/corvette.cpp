// Corvettes.
#include "shiptypes/corvette.h"

#include "audio/chatter.h"
#include "core/debug.h"
#include "core/tweak.h"
#include "orders/sellist.h"
#include "orders/tactics.h"
#include "shiptypes/genericship.h"
#include "universe/aiship.h"
#include "universe/aitrack.h"
#include "universe/gun.h"
#include "universe/shipstatics.h"
#include "universe/univ.h"

namespace {

// CORVETTE_KINDS must stay last: it is the number of kinds and sizes the statics table.
enum { CORVETTE_LIGHT, CORVETTE_HEAVY, CORVETTE_MULTIGUN, CORVETTE_KINDS };
// One record per corvette type and race group (R1, the others), per program run.
AttackCircleStatics corvetteStaticsRecords[CORVETTE_KINDS][2];

// Battle chatter of the burst's start.
constexpr int32_t CHATTER_BURST = 43;
// The looser accuracy decides when charging gives way to firing; the tighter one only steers the
// ship while it fires, where the result of the turn is not tested.
constexpr float BURST_AIM_ACCURACY = 0.99f;
constexpr float BURST_FIRE_ACCURACY = 0.9999f;

void circleLoad(int32_t kind, const char* directory, const char* fileName, ShipStatics* statics)
{
    AttackCircleStatics* record = &corvetteStaticsRecords[kind][statics->shiprace == R1 ? 0 : 1];
    tweakFileLoadStruct(directory, fileName, attackCircleKeys, record);
    statics->typeStaticData = record;
}

// The caller names both the record type and the ship type, and the two must belong together. The
// size test catches a record too small for Data, but not one of a different layout.
template <typename Data>
Data* dataOf(Ship* ship, int32_t type)
{
    if (ship->shipType != type || ship->typeData == nullptr || ship->typeDataSize < int32_t(sizeof(Data))) {
        return nullptr;
    }
    return reinterpret_cast<Data*>(ship->typeData);
}

void circleAttack(Ship* ship, UnivObject* target, int32_t type)
{
    // The heavy corvette comes through here too, with its record read as a bare AttackCircleState.
    // That works only while the circle member stands at the very start of HeavyCorvetteData.
    auto* data = dataOf<AttackCircleState>(ship, type);
    const AttackCircleStatics* s = corvetteCircleStaticsOf(ship);
    if (data != nullptr && s != nullptr) {
        attackCircleAndFire(ship, target, data, s);
    }
}

void circleCreate(Ship* ship, int32_t type)
{
    if (auto* data = dataOf<AttackCircleState>(ship, type)) {
        attackCircleStateClear(data);
    }
}

} // namespace

void lightCorvetteStaticLoad(const char* directory, const char* fileName, ShipStatics* statics)
{
    circleLoad(CORVETTE_LIGHT, directory, fileName, statics);
}

void heavyCorvetteStaticLoad(const char* directory, const char* fileName, ShipStatics* statics)
{
    circleLoad(CORVETTE_HEAVY, directory, fileName, statics);
}

void multiGunCorvetteStaticLoad(const char* directory, const char* fileName, ShipStatics* statics)
{
    circleLoad(CORVETTE_MULTIGUN, directory, fileName, statics);
}

// The three loaders store the same struct, so matching any one of them is enough for the cast.
// Other ships get null, and circleAttack then does nothing.
const AttackCircleStatics* corvetteCircleStaticsOf(const Ship* ship)
{
    const ShipStatics* statics = univShipStaticsOf(ship);
    const auto load = statics->custshipheader.staticLoad;
    if ((load != lightCorvetteStaticLoad && load != heavyCorvetteStaticLoad && load != multiGunCorvetteStaticLoad) ||
        statics->typeStaticData == nullptr) {
        return nullptr;
    }
    return static_cast<const AttackCircleStatics*>(statics->typeStaticData);
}

void lightCorvetteCreate(Ship* ship)
{
    circleCreate(ship, LightCorvette);
}

void multiGunCorvetteCreate(Ship* ship)
{
    circleCreate(ship, MultiGunCorvette);
}

// The burst fields are set one by one here, so a field added to HeavyCorvetteData needs its own
// line or it keeps whatever the record held.
void heavyCorvetteCreate(Ship* ship)
{
    if (auto* data = dataOf<HeavyCorvetteData>(ship, HeavyCorvette)) {
        attackCircleStateClear(&data->circle);
        data->burstState = BURST_IDLE;
        data->burstCooling = 0;
        data->chargeElapsed = 0.0f;
        data->burstCoolDownLeft = 0.0f;
        data->burstSpare = 0;
    }
}

void lightCorvetteAttack(Ship* ship, UnivObject* target, float)
{
    circleAttack(ship, target, LightCorvette);
}

void heavyCorvetteAttack(Ship* ship, UnivObject* target, float)
{
    circleAttack(ship, target, HeavyCorvette);
}

void multiGunCorvetteAttack(Ship* ship, UnivObject* target, float)
{
    circleAttack(ship, target, MultiGunCorvette);
}

int32_t lightCorvetteAttackInPlace(Ship* ship, UnivObject* target, int32_t mayRotate)
{
    return genericShipAttackInPlace(ship, target, mayRotate);
}

int32_t heavyCorvetteAttackInPlace(Ship* ship, UnivObject* target, int32_t mayRotate)
{
    return genericShipAttackInPlace(ship, target, mayRotate);
}

int32_t multiGunCorvetteAttackInPlace(Ship* ship, UnivObject* target, int32_t mayRotate)
{
    return genericShipAttackInPlace(ship, target, mayRotate);
}

// One step of the burst per call: idle fixes the aim point, charging waits and then turns and
// closes in, firing shoots. Returns 1 when there is nothing to do and 0 while the burst or its
// cool-down is under way, so it has to be called repeatedly to get through the states.
int32_t heavyCorvetteSpecialTargets(Ship* ship, SelectionList* targets)
{
    auto* data = dataOf<HeavyCorvetteData>(ship, HeavyCorvette);
    if (data == nullptr) {
        return 1;
    }
    // Checked before the targets, so a cooling ship brakes and reports 0 even with an empty list.
    // heavyCorvetteFrameUpdate ends the cool-down.
    if (data->burstCooling != 0) {
        aitrackHaltAll(ship);
        return 0;
    }
    if (targets == nullptr || targets->numShips == 0) {
        return 1;
    }
    switch (data->burstState) {
    case BURST_IDLE: {
        // The aim point is the mean of the targets' collision centres: x values of 0, 100 and 500
        // give 200. It is taken once, so targets that move later do not shift it. The empty list
        // was turned away above, so the division never meets 0.
        Vector3 sum = {0.0f, 0.0f, 0.0f};
        for (int32_t i = 0; i < targets->numShips; i++) {
            sum = vecAdd(sum, targets->ship[i]->worldCollCentre);
        }
        data->burstPoint = vecScaled(sum, 1.0f / float(targets->numShips));
        // Only the current player's own ships announce the burst.
        if (ship->owner == universe.curPlayer && chatterCanSay(CHATTER_BURST, ship) != 0) {
            chatterSay(-1, CHATTER_BURST, ship, -1);
        }
        data->burstState = BURST_CHARGING;
        break;
    }
    case BURST_CHARGING: {
        // Until the charge is complete this returns early, giving no turn or move order. The
        // elapsed time is not cleared on entering the state; that happens when the cool-down ends.
        if (data->chargeElapsed < burstChargeTime) {
            data->chargeElapsed += universe.step;
            return 0;
        }
        Vector3 u = vecSub(data->burstPoint, ship->position);
        // A ship exactly on the aim point has no direction to it, and a zero vector cannot be
        // normalised.
        if (vecLengthSquared(u) > 0.0f) {
            vecUnitize(&u);
        }
        int32_t aimed = aitrackTurnToHeading(ship, &u, BURST_AIM_ACCURACY, BURST_AIM_ACCURACY, 0.0f,
                                             AITRACK_NO_UPRIGHT);
        // Range and aim must both hold on the same call. A ship too far away flies closer, and its
        // aim result is dropped so that it cannot start firing from out of range.
        if (aitrackWithinCubeOfPoint(ship, &data->burstPoint, burstRange) != 0) {
            aitrackHaltMotion(ship);
        } else {
            aishipNavigateToPoint(ship, &data->burstPoint, NAV_RAW_VELOCITY, 0.0f, nullptr);
            aimed = 0;
        }
        if (aimed != 0) {
            data->burstState = BURST_FIRING;
        }
        break;
    }
    case BURST_FIRING: {
        Vector3 toPoint = vecSub(data->burstPoint, ship->position);
        const float distance = vecLength(&toPoint);
        Vector3 u = toPoint;
        if (distance > 0.0f) {
            vecUnitize(&u);
        }
        aitrackTurnToHeading(ship, &u, BURST_FIRE_ACCURACY, BURST_FIRE_ACCURACY, 0.0f, 0);
        // Multiplying by the inverse speed gives seconds: a distance of 3000 at an inverse of
        // 1/1500 gives 2. It is stored before the guns are called.
        data->burstFlightTime = distance * burstSpeedInverse;
        // The guns take an object as target, but the burst aims at a bare point, so a temporary
        // object is placed there. It borrows the ship's statics so that the pointer is not null,
        // and it ceases to exist when this case ends.
        UnivObject point = {};
        point.objtype = OBJ_EffectType;
        point.position = data->burstPoint;
        point.worldCollCentre = data->burstPoint;
        point.statics = ship->statics;
        // Marks the ship as bursting for this one call only. Left set, the flag would also mark
        // its later ordinary shots.
        ship->flags2 |= GUN_SHIP2_BURST_ATTACK;
        const int32_t fired = gunFireAllAtTarget(ship, &point, distance, &u);
        ship->flags2 &= ~GUN_SHIP2_BURST_ATTACK;
        // When no gun fired the state stays at firing, so the next call turns and tries again. A
        // shot starts the cool-down and returns to idle together, and the cooling test at the top
        // then holds back the next burst.
        if (fired != 0) {
            data->burstCooling = 1;
            data->burstCoolDownLeft = burstCoolDownTime;
            data->burstState = BURST_IDLE;
            debugPrint("\nFiring Burst Fire.");
        }
        break;
    }
    default:
        debugFatalExitf(__FILE__, __LINE__, "\nUnknown BurstState %d for shiptype %d.", data->burstState,
                        ship->shipType);
    }
    return 0;
}

// Runs the cool-down apart from the special attack, so it goes on even when the ship has been
// given other orders.
void heavyCorvetteFrameUpdate(Ship* ship)
{
    auto* data = dataOf<HeavyCorvetteData>(ship, HeavyCorvette);
    if (data == nullptr || data->burstCooling != 1) {
        return;
    }
    data->burstCoolDownLeft -= universe.step;
    if (data->burstCoolDownLeft <= 0.0f) {
        // The charge is cleared along with the cooling flag, so each burst that follows a
        // cool-down has to charge from 0 again.
        data->chargeElapsed = 0.0f;
        data->burstCooling = 0;
    }
}

// Works on the copy that is being saved, so the live ship's record is not changed.
void heavyCorvetteSaveFix(Ship* copy)
{
    if (auto* data = dataOf<HeavyCorvetteData>(copy, HeavyCorvette)) {
        data->burstSpare = 0;
    }
}

// Drops the aim point in use: the next special attack starts at idle and works out a new one. The
// charge gathered so far and a running cool-down are kept, so a reset does not shorten the wait
// between bursts.
void heavyCorvetteBurstReset(Ship* ship)
{
    if (auto* data = dataOf<HeavyCorvetteData>(ship, HeavyCorvette)) {
        data->burstState = BURST_IDLE;
    }
}
