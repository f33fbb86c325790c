// Build commands as their six values come off the wire (operation, count
// word, ship type, race, player, creator: 16 bits each, the creator taken as
// none), each followed by a tick of the jobs: unknown operations are dropped,
// every job kept is of a buildable type of its owner's race, and no balance
// goes below zero.
#include <cstdint>

#include "core/lebytes.h"
#include "ingame/cm.h"
#include "universe/shipstatics.h"
#include "universe/univ.h"

namespace {

int setUp()
{
    for (int32_t race : {R1, R2}) {
        ShipStatics* statics = univShipStatics(LightInterceptor, race);
        statics->loadFlags |= STATICS_LOADED;
        statics->shiptype = LightInterceptor;
        statics->shiprace = race;
        statics->buildCost = 85;
        statics->buildTime = 3;
    }
    universe.numPlayers = 2;
    return 1;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const int ready = setUp();
    (void)ready;
    universe.players[0].race = R1;
    universe.players[1].race = R2;
    universe.players[0].resourceUnits = 500;
    universe.players[1].resourceUnits = 7;
    for (size_t at = 0; at + 12 <= size; at += 12) {
        uint16_t values[6];
        for (int k = 0; k < 6; ++k) {
            values[k] = lebytesU16(data + at + 2 * size_t(k));
        }
        cmBuildCommandRun(values[0], values[1], values[2], values[3], values[4], nullptr);
        cmJobsUpdate();
        for (ListNode* node = cmJobs.head; node != nullptr; node = node->next) {
            const auto* job = static_cast<const BuildJob*>(node->object);
            if (job->shipType < 0 || job->shipType >= CM_BUILDABLE_TYPES || job->player < 0 ||
                job->player >= UNIV_PLAYER_RECORDS || job->race != universe.players[job->player].race) {
                __builtin_trap();
            }
        }
        for (const PlayerRecord& player : universe.players) {
            if (player.resourceUnits < 0) {
                __builtin_trap();
            }
        }
    }
    cmJobsClear();
    return 0;
}
