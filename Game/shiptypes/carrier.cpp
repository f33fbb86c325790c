// Carriers and the received-prize list and retrofit queue of big hosts.
#include "shiptypes/carrier.h"

#include <cstdint>

#include "core/tweak.h"
#include "orders/cmdentry.h"
#include "shiptypes/attack.h"
#include "shiptypes/mothership.h"
#include "shiptypes/repair.h"
#include "shiptypes/salcap.h"
#include "universe/sgtable.h"
#include "universe/shipstatics.h"
#include "universe/univ.h"
#include "universe/univnew.h"

namespace {

// Receives captured ships into a host and turns queued retrofits into new ships, and supplies the
// carrier's own operations. The prize and retrofit routines work on a HostPrizes record, which
// hostPrizesOf finds for carriers and for other hosts alike. The carrier operations mostly fetch
// their record through dataOf and hand it on, doing nothing when there is none. Statics must be
// loaded before a carrier can fly an attack, as its ranges come from there.
constexpr float TICK_SECONDS = 1.0f / 16.0f;
// Places the approach range inside the shortest bullet range: 1000 gives 900.
constexpr float APPROACH_FRACTION = 0.9f;

// One record per race group (R1, the others), per program run.
CarrierStatics carrierStaticsRecords[2];

const CarrierStatics carrierTemplate = {};
const TweakStructEntry carrierKeys[] = {
    TWEAK_FIELD(carrierTemplate, repairApproachDistance, tweakReadReal),
    {nullptr, nullptr, 0, 0},
};

// Null unless the type, the pointer and the record's size all fit, because typeData is untyped
// memory that other ship types fill differently.
CarrierData* dataOf(const Ship* ship)
{
    if (ship->shipType != Carrier || ship->typeData == nullptr || ship->typeDataSize < int32_t(sizeof(CarrierData))) {
        return nullptr;
    }
    return reinterpret_cast<CarrierData*>(ship->typeData);
}

const CarrierStatics* staticsOf(const Ship* ship)
{
    const ShipStatics* statics = univShipStaticsOf(ship);
    // The load function identifies the record: typeStaticData is untyped, so it is cast only when
    // carrierStaticLoad is the function that fills it.
    if (statics->custshipheader.staticLoad != carrierStaticLoad || statics->typeStaticData == nullptr) {
        return nullptr;
    }
    return static_cast<const CarrierStatics*>(statics->typeStaticData);
}

// The retrofit entry has run out: the ship comes out inside the host.
void retrofitBuild(Ship* host, const HostPrizes* prizes, int32_t entry)
{
    // Without loaded statics or an owner no ship appears, yet the caller still removes the entry,
    // so it is not tried again.
    if (univShipStaticsIfLoaded(prizes->retrofitType[entry], prizes->retrofitRace[entry]) == nullptr ||
        host->owner == nullptr) {
        return;
    }
    Ship* built = cmdBuiltShipCreate(&universe.orders, prizes->retrofitType[entry], prizes->retrofitRace[entry],
                                     host->owner->index, host);
    if (built != nullptr) {
        built->colourScheme = prizes->retrofitColour[entry];
    }
}

void retrofitRemove(HostPrizes* prizes, int32_t entry)
{
    // The last entry fills the gap, so the order is not kept. With three entries, removing entry 0
    // copies entry 2 into it and leaves two; removing the last copies it onto itself. The count
    // must be at least 1.
    const int32_t last = --prizes->retrofitCount;
    prizes->retrofitType[entry] = prizes->retrofitType[last];
    prizes->retrofitRace[entry] = prizes->retrofitRace[last];
    prizes->retrofitTime[entry] = prizes->retrofitTime[last];
    prizes->retrofitColour[entry] = prizes->retrofitColour[last];
}

} // namespace

HostPrizes* hostPrizesOf(Ship* host)
{
    if (CarrierData* data = dataOf(host)) {
        return &data->host;
    }
    return mothershipPrizesOf(host);
}

void hostPrizesFrameUpdate(Ship* host, HostPrizes* prizes)
{
    for (int32_t slot = 0; slot < HOST_PRIZE_SLOTS; slot++) {
        // A nonzero answer from the receive step ends the reception and frees the slot for another
        // prize.
        if (prizes->prizes[slot] != nullptr &&
            salCapHostReceiveStep(host, &prizes->receiveState[slot], prizes->prizes[slot],
                                  &prizes->prizeDockPoint[slot]) != 0) {
            prizes->prizes[slot] = nullptr;
        }
    }
    // The index advances only when an entry stays. After a removal the former last entry stands at
    // the same index and has not been counted down yet, so each entry loses exactly one tick.
    for (int32_t entry = 0; entry < prizes->retrofitCount;) {
        prizes->retrofitTime[entry] -= TICK_SECONDS;
        // Zero is not yet past: an entry of 1.0 second reaches 0 after 16 ticks and is built on
        // the 17th.
        if (prizes->retrofitTime[entry] < 0.0f) {
            retrofitBuild(host, prizes, entry);
            retrofitRemove(prizes, entry);
        } else {
            ++entry;
        }
    }
}

bool hostPrizesForget(Ship* host, HostPrizes* prizes, UnivObject* leaving)
{
    for (int32_t slot = 0; slot < HOST_PRIZE_SLOTS; slot++) {
        // The null test keeps a null leaving object from matching an empty slot.
        if (prizes->prizes[slot] == nullptr || prizes->prizes[slot] != leaving) {
            continue;
        }
        prizes->prizes[slot] = nullptr;
        auto* status = static_cast<DockStatus*>(host->dockStatus);
        const int32_t point = prizes->prizeDockPoint[slot];
        // Gives back the leaving prize's place at its dock point; the range and user tests keep
        // the index inside the array and the count from going below zero.
        if (status != nullptr && point >= 0 && point < status->numDockPoints && status->points[point].users > 0) {
            status->points[point].users--;
        }
        return true;
    }
    return false;
}

void hostPrizesRelease(HostPrizes* prizes)
{
    for (UnivObject* prize : prizes->prizes) {
        if (prize == nullptr || prize->objtype != OBJ_ShipType) {
            continue;
        }
        auto* ship = static_cast<Ship*>(prize);
        // A prize still held by a tug keeps its flags and its host reference.
        if ((ship->flags3 & SHIP3_HeldByTug) != 0) {
            continue;
        }
        ship->flags &= ~SOF_Salvaged;
        ship->flags2 &= ~SHIP2_PrizeReceiving;
        ship->flags |= SOF_Selectable;
        ship->dockHostRef = nullptr;
    }
}

void hostPrizesSaveFix(HostPrizes* prizes)
{
    for (UnivObject*& prize : prizes->prizes) {
        // The pointer field now holds a table index and must not be followed until
        // hostPrizesLoadFix has turned it back.
        prize = reinterpret_cast<UnivObject*>(intptr_t(sgObjToIndex(prize)));
    }
}

void hostPrizesLoadFix(HostPrizes* prizes)
{
    for (UnivObject*& prize : prizes->prizes) {
        prize = sgIndexToPtr(int32_t(reinterpret_cast<intptr_t>(prize)));
    }
}

// Checks the stored values against their ranges; the count is tested before the loop because it
// bounds the reads from the race array.
bool hostPrizesValid(const HostPrizes* prizes)
{
    for (int32_t slot = 0; slot < HOST_PRIZE_SLOTS; slot++) {
        if (prizes->receiveState[slot] < 0 || prizes->receiveState[slot] > HOST_RECEIVE_STATE_LAST) {
            return false;
        }
    }
    if (prizes->retrofitCount < 0 || prizes->retrofitCount > HOST_RETROFIT_PLACES) {
        return false;
    }
    for (int32_t entry = 0; entry < prizes->retrofitCount; entry++) {
        if (prizes->retrofitRace[entry] < 0 || prizes->retrofitRace[entry] >= UNIV_RACE_COUNT) {
            return false;
        }
    }
    return true;
}

void carrierStaticLoad(const char* directory, const char* fileName, ShipStatics* statics)
{
    // R1 has its own record and all other races share the second, where the latest load stands.
    CarrierStatics* record = &carrierStaticsRecords[statics->shiprace == R1 ? 0 : 1];
    for (int32_t t = 0; t < 3; t++) {
        // The bullet ranges must already be in the statics when this runs. The file read
        // afterwards sets only the repair distance.
        record->attackRange[t] = statics->bulletRange[t];
        record->approachRange[t] = APPROACH_FRACTION * statics->minBulletRange[t];
    }
    tweakFileLoadStruct(directory, fileName, carrierKeys, record);
    statics->typeStaticData = record;
}

void carrierCreate(Ship* ship)
{
    if (CarrierData* data = dataOf(ship)) {
        *data = CarrierData{};
    }
}

void carrierAttack(Ship* ship, UnivObject* target, float)
{
    if (const CarrierStatics* s = staticsOf(ship)) {
        // Tactics outside 0 to 2 use the middle entry.
        const int32_t t = ship->tactics >= 0 && ship->tactics < 3 ? ship->tactics : 1;
        attackFlyAndFire(ship, target, s->attackRange[t], s->approachRange[t]);
    }
}

int32_t carrierAttackInPlace(Ship* ship, UnivObject* target, int32_t)
{
    return attackFireNoTurn(ship, target);
}

int32_t carrierSpecialTargets(Ship* ship, SelectionList* targets)
{
    const CarrierStatics* s = staticsOf(ship);
    // Repairs still run without carrier statics, with an approach distance of 0.
    return repairTargetsStep(ship, targets, s != nullptr ? s->repairApproachDistance : 0.0f);
}

void carrierFrameUpdate(Ship* ship)
{
    if (CarrierData* data = dataOf(ship)) {
        hostPrizesFrameUpdate(ship, &data->host);
    }
}

void carrierForgetShip(Ship* ship, UnivObject* leaving)
{
    if (CarrierData* data = dataOf(ship); data != nullptr && leaving != nullptr) {
        hostPrizesForget(ship, &data->host, leaving);
    }
}

void carrierDied(Ship* ship)
{
    if (CarrierData* data = dataOf(ship)) {
        hostPrizesRelease(&data->host);
    }
}

void carrierSaveFix(Ship* copy)
{
    // Works on the copy being saved, as the fix overwrites pointers that the live ship still
    // needs.
    if (CarrierData* data = dataOf(copy)) {
        hostPrizesSaveFix(&data->host);
    }
}

int32_t carrierLoadFix(Ship* ship)
{
    if (CarrierData* data = dataOf(ship)) {
        hostPrizesLoadFix(&data->host);
    }
    return 0;
}
