// Resource collectors and controllers.
#include "shiptypes/resourcecollector.h"

#include "core/tweak.h"
#include "orders/harvest.h"
#include "orders/sellist.h"
#include "shiptypes/repair.h"
#include "universe/shipstatics.h"
#include "universe/univ.h"

namespace {

// Loads the repair approach distance for two ship types from tweak files and passes it to the
// shared repair step that carries out their special orders. A static loader fills the record for
// its kind and race group and hangs it on the type's statics; approachOf reads it back there when
// an order runs. The two loaders also serve as type tags, because approachOf compares the statics'
// load pointer with them.
enum { SUPPORT_COLLECTOR, SUPPORT_CONTROLLER, SUPPORT_KINDS };
// One record per type and race group (R1, the others), per program run.
SupportStatics supportStaticsRecords[SUPPORT_KINDS][2];

const SupportStatics supportTemplate = {};
const TweakStructEntry supportKeys[] = {
    TWEAK_FIELD(supportTemplate, repairApproachDistance, tweakReadReal),
    {nullptr, nullptr, 0, 0},
};

void supportLoad(int32_t kind, const char* directory, const char* fileName, ShipStatics* statics)
{
    // Races other than R1 share slot 1, so a later load for another of them writes into the same
    // record.
    SupportStatics* record = &supportStaticsRecords[kind][statics->shiprace == R1 ? 0 : 1];
    tweakFileLoadStruct(directory, fileName, supportKeys, record);
    statics->typeStaticData = record;
}

float approachOf(const Ship* ship)
{
    const ShipStatics* statics = univShipStaticsOf(ship);
    const auto load = statics->custshipheader.staticLoad;
    // typeStaticData is an untyped pointer, so the loader is checked before the cast below; any
    // other ship gets distance 0.
    if ((load != resourceCollectorStaticLoad && load != resourceControllerStaticLoad) ||
        statics->typeStaticData == nullptr) {
        return 0.0f;
    }
    return static_cast<const SupportStatics*>(statics->typeStaticData)->repairApproachDistance;
}

} // namespace

void resourceCollectorStaticLoad(const char* directory, const char* fileName, ShipStatics* statics)
{
    supportLoad(SUPPORT_COLLECTOR, directory, fileName, statics);
}

void resourceControllerStaticLoad(const char* directory, const char* fileName, ShipStatics* statics)
{
    supportLoad(SUPPORT_CONTROLLER, directory, fileName, statics);
}

void resourceCollectorCreate(Ship* ship)
{
    // The size test keeps the write inside the ship's type data.
    if (ship->typeData != nullptr && ship->typeDataSize >= int32_t(sizeof(ResourceCollectorData))) {
        reinterpret_cast<ResourceCollectorData*>(ship->typeData)->reserved = 0;
    }
}

void resourceCollectorAttack(Ship* ship, UnivObject* target, float maxDist)
{
    // The harvest beam breaks resources; any other target is left alone.
    if ((target->flags & SOF_Resource) != 0) {
        harvestAttackResource(ship, target, maxDist);
    }
}

int32_t resourceCollectorSpecialTargets(Ship* ship, SelectionList* targets)
{
    return repairTargetsStep(ship, targets, approachOf(ship));
}

int32_t resourceControllerSpecialTargets(Ship* ship, SelectionList* targets)
{
    if (targets->numShips == 0) {
        return 1;
    }
    return repairTargetsStep(ship, targets, approachOf(ship));
}
