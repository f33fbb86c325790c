// Repair corvettes.
#include "shiptypes/repaircorvette.h"

#include <cstdint>

#include "core/tweak.h"
#include "shiptypes/genericship.h"
#include "shiptypes/repair.h"
#include "universe/sgtable.h"
#include "universe/shipstatics.h"
#include "universe/univ.h"

namespace {

// One record per race group (R1, the others), per program run.
RepairCorvetteStatics repairCorvetteStaticsRecords[2];

// Nothing is loaded into this zeroed record. The key table below is declared against its fields,
// while the values go into the record handed to tweakFileLoadStruct.
const RepairCorvetteStatics repairTemplate = {};
// The three circling keys need their names spelled out because their fields sit inside the nested
// circle struct. The null entry ends the table, so new keys go above it.
const TweakStructEntry repairKeys[] = {
    TWEAK_FIELD_AS("repositionTime", repairTemplate, circle.repositionTime, tweakReadReal),
    TWEAK_FIELD_AS("circleRange", repairTemplate, circle.circleRange, tweakReadReal),
    TWEAK_FIELD_AS("fullMovementFreedom", repairTemplate, circle.fullMovementFreedom, tweakReadBool),
    TWEAK_FIELD(repairTemplate, repairApproachDistance, tweakReadReal),
    TWEAK_FIELD(repairTemplate, approachAndWaitDistance, tweakReadReal),
    TWEAK_FIELD(repairTemplate, rotationStopDistance, tweakReadReal),
    TWEAK_FIELD(repairTemplate, stopRotMultiplier, tweakReadReal),
    TWEAK_FIELD(repairTemplate, sloppyRotThreshold, tweakReadReal),
    TWEAK_FIELD(repairTemplate, dockWithRotationSpeed, tweakReadReal),
    TWEAK_FIELD(repairTemplate, targetStartDockDistance, tweakReadReal),
    TWEAK_FIELD(repairTemplate, startdockTolerance, tweakReadReal),
    TWEAK_FIELD(repairTemplate, finaldockDistance, tweakReadReal),
    TWEAK_FIELD(repairTemplate, CapitalDistanceRepairStart, tweakReadReal),
    TWEAK_FIELD(repairTemplate, capitalShipHealthPerSecond, tweakReadReal),
    TWEAK_FIELD(repairTemplate, AngleDotProdThreshold, tweakReadReal),
    {nullptr, nullptr, 0, 0},
};

// The loader's address serves as the type tag: typeStaticData is cast only when these statics name
// this file's loader. Otherwise the result is null, and callers must allow for it.
const RepairCorvetteStatics* staticsOf(const Ship* ship)
{
    const ShipStatics* statics = univShipStaticsOf(ship);
    if (statics->custshipheader.staticLoad != repairCorvetteStaticLoad || statics->typeStaticData == nullptr) {
        return nullptr;
    }
    return static_cast<const RepairCorvetteStatics*>(statics->typeStaticData);
}

// Besides the ship type, the allocated size is checked, so a ship with a smaller type record
// yields null instead of an access past its end.
RepairCorvetteData* dataOf(const Ship* ship)
{
    if (ship->shipType != RepairCorvette || ship->typeData == nullptr ||
        ship->typeDataSize < int32_t(sizeof(RepairCorvetteData))) {
        return nullptr;
    }
    return reinterpret_cast<RepairCorvetteData*>(ship->typeData);
}

// The target is no longer held for docking or repair.
void releaseHold(Ship* target)
{
    // Only bit 0 of each byte is cleared, so holds kept in the other bits stay in force. A null
    // target is accepted because a corvette may have none.
    if (target != nullptr) {
        target->enginesOff &= uint8_t(~1u);
        target->turnHoldFlags &= uint8_t(~1u);
    }
}

} // namespace

void repairCorvetteStaticLoad(const char* directory, const char* fileName, ShipStatics* statics)
{
    // Statics of every race other than R1 share the second record, so loading one of them writes
    // to the same place as the others.
    RepairCorvetteStatics* record = &repairCorvetteStaticsRecords[statics->shiprace == R1 ? 0 : 1];
    tweakFileLoadStruct(directory, fileName, repairKeys, record);
    statics->typeStaticData = record;
}

void repairCorvetteCreate(Ship* ship)
{
    // A ship without a valid record is left as it is.
    if (RepairCorvetteData* data = dataOf(ship)) {
        attackCircleStateClear(&data->circle);
        data->repairDockState = 0;
        data->repairTarget = nullptr;
        data->repairDockTimer = 0.0f;
    }
}

void repairCorvetteAttack(Ship* ship, UnivObject* target, float)
{
    RepairCorvetteData* data = dataOf(ship);
    const RepairCorvetteStatics* s = staticsOf(ship);
    // The circling needs both the ship's own state and the type's tunables; if either is missing,
    // the ship does nothing this tick.
    if (data != nullptr && s != nullptr) {
        attackCircleAndFire(ship, target, &data->circle, &s->circle);
    }
}

int32_t repairCorvetteAttackInPlace(Ship* ship, UnivObject* target, int32_t mayRotate)
{
    return genericShipAttackInPlace(ship, target, mayRotate);
}

int32_t repairCorvetteSpecialTargets(Ship* ship, SelectionList* targets)
{
    const RepairCorvetteStatics* s = staticsOf(ship);
    // Without statics the approach distance falls back to 0, and the service step still runs.
    return repairTargetsStep(ship, targets, s != nullptr ? s->repairApproachDistance : 0.0f);
}

void repairCorvetteStop(Ship* ship)
{
    RepairCorvetteData* data = dataOf(ship);
    if (data == nullptr) {
        return;
    }
    data->repairDockState = 0;
    // The hold must be released while the pointer is still set; clearing repairTarget first would
    // leave the target with its engines and turning held.
    releaseHold(data->repairTarget);
    data->repairTarget = nullptr;
    repairBeamStop(ship);
    data->repairDockTimer = 0.0f;
}

void repairCorvetteForgetShip(Ship* ship, UnivObject* leaving)
{
    RepairCorvetteData* data = dataOf(ship);
    // Only the pointer and the dock state are reset. The hold bits of the leaving ship are not
    // touched, unlike in repairCorvetteStop.
    if (data != nullptr && leaving != nullptr && data->repairTarget == leaving) {
        data->repairTarget = nullptr;
        data->repairDockState = 0;
    }
}

void repairCorvetteDied(Ship* ship)
{
    if (RepairCorvetteData* data = dataOf(ship)) {
        // A surviving target would otherwise stay held, since no later step of this corvette could
        // release it.
        releaseHold(data->repairTarget);
        data->repairTarget = nullptr;
    }
}

void repairCorvetteSaveFix(Ship* copy)
{
    if (RepairCorvetteData* data = dataOf(copy)) {
        // The index is stored in the pointer field itself, so after this call the field must not
        // be followed. That is why it works on a copy and not on the live ship.
        data->repairTarget = reinterpret_cast<Ship*>(intptr_t(sgObjToIndex(data->repairTarget)));
    }
}

int32_t repairCorvetteLoadFix(Ship* ship)
{
    if (RepairCorvetteData* data = dataOf(ship)) {
        // Reverses repairCorvetteSaveFix: the field holds an index until this line turns it back
        // into a ship pointer.
        data->repairTarget = sgIndexToShip(int32_t(reinterpret_cast<intptr_t>(data->repairTarget)));
    }
    return 0;
}

int32_t repairCorvetteDockState(const Ship* ship)
{
    const RepairCorvetteData* data = dataOf(ship);
    return data != nullptr ? data->repairDockState : 0;
}
