// Arbitrary bytes as the construction sections of a saved game (factories
// with their rows and carriers, then the build jobs) over a table of three
// saved ships: a section is refused with nothing kept, or loads records whose
// ships, statics, players and counts are in range.
#include <cstdint>
#include <cstring>

#include "core/mem.h"
#include "core/sgchunk.h"
#include "ingame/cm.h"
#include "universe/sgtable.h"
#include "universe/shipstatics.h"
#include "universe/univ.h"

namespace {

Ship* fakeShip(int32_t shipType)
{
    auto* ship = static_cast<Ship*>(memAlloc(sizeof(Ship), 0));
    std::memset(static_cast<void*>(ship), 0, sizeof(Ship));
    ship->objtype = OBJ_ShipType;
    ship->shipType = shipType;
    ship->race = R1;
    return ship;
}

// Per program: the saved ships and the one loaded statics record.
Ship* ships[3];

int setUp()
{
    ships[0] = fakeShip(Mothership);
    ships[1] = fakeShip(Carrier);
    ships[2] = fakeShip(LightInterceptor);
    ShipStatics* statics = univShipStatics(LightInterceptor, R1);
    statics->loadFlags |= STATICS_LOADED;
    statics->shiptype = LightInterceptor;
    statics->shiprace = R1;
    return 1;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const int ready = setUp();
    (void)ready;
    sgObjTableBegin();
    for (Ship* ship : ships) {
        sgObjTableAdd(ship);
    }
    if (sgReadBegin(data, size) == 0) {
        if (!cmFactoriesLoad() && (cmFactories.count != 0 || cmCarrierCount != 0)) {
            __builtin_trap();
        }
        for (int32_t i = 0; i < cmCarrierCount; ++i) {
            if (cmCarriers[i].carrier != ships[1]) {
                __builtin_trap();
            }
        }
        const bool jobs = cmJobsLoad();
        if (!jobs && cmJobs.count != 0) {
            __builtin_trap();
        }
        for (ListNode* node = cmJobs.head; node != nullptr; node = node->next) {
            const auto* job = static_cast<const BuildJob*>(node->object);
            if (job->shipType < 0 || job->shipType >= CM_BUILDABLE_TYPES || job->player < 0 ||
                job->player >= UNIV_PLAYER_RECORDS || job->buildTime < 1) {
                __builtin_trap();
            }
        }
    }
    sgReadEnd();
    cmFactoriesFree();
    cmJobsClear();
    return 0;
}
