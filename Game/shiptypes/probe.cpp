// Probes.
#include "shiptypes/probe.h"

#include "core/tweak.h"
#include "orders/cmd.h"
#include "render/shipanim.h"
#include "universe/aitrack.h"
#include "universe/shipstatics.h"
#include "universe/univ.h"

namespace {

// Keeps a sent-out probe behaving as one: it opens and folds the antenna, turns the probe along
// its flight and gives it its higher top speed. probeStaticLoad fills a record per race group and
// hangs it on the statics, where probeMaxVelocityGet finds it. The per-ship dispatched flag gates
// everything else; probeCreate clears it, and until it is set probeFrameUpdate returns at once.
constexpr float ANTENNA_DELAY = 3.0f;
// The square of 5000, compared with a squared distance so that no root is needed.
constexpr float ANTENNA_FOLD_DISTANCE_SQ = 25000000.0f;
constexpr float FACE_FLIGHT_SPEED_SQ = 100.0f * 100.0f;
constexpr float FACE_FLIGHT_ACCURACY = 0.99f;

// One record per race group (R1, the others), per program run.
ProbeStatics probeStaticsRecords[2];

const ProbeStatics probeTemplate = {};
const TweakStructEntry probeKeys[] = {
    TWEAK_FIELD(probeTemplate, ProbeDispatchMaxVelocity, tweakReadReal),
    {nullptr, nullptr, 0, 0},
};

ProbeData* dataOf(const Ship* ship)
{
    if (ship->shipType != Probe || ship->typeData == nullptr || ship->typeDataSize < int32_t(sizeof(ProbeData))) {
        return nullptr;
    }
    return reinterpret_cast<ProbeData*>(ship->typeData);
}

// typeStaticData carries no type, so the loader's address tells whether it points to a
// ProbeStatics before the cast.
const ProbeStatics* staticsOf(const Ship* ship)
{
    const ShipStatics* statics = univShipStaticsOf(ship);
    if (statics->custshipheader.staticLoad != probeStaticLoad || statics->typeStaticData == nullptr) {
        return nullptr;
    }
    return static_cast<const ProbeStatics*>(statics->typeStaticData);
}

bool docking(const Ship* probe)
{
    return probe->order != nullptr && probe->order->type == ORDER_DOCK;
}

} // namespace

void probeStaticLoad(const char* directory, const char* fileName, ShipStatics* statics)
{
    ProbeStatics* record = &probeStaticsRecords[statics->shiprace == R1 ? 0 : 1];
    tweakFileLoadStruct(directory, fileName, probeKeys, record);
    statics->typeStaticData = record;
}

void probeCreate(Ship* probe)
{
    if (ProbeData* data = dataOf(probe)) {
        // dispatchTime may stay unset here because it is read only once dispatched is nonzero;
        // whoever sets the flag must set the time too.
        data->dispatched = 0;
    }
}

void probeFrameUpdate(Ship* probe)
{
    const ProbeData* data = dataOf(probe);
    if (data == nullptr || data->dispatched == 0) {
        return;
    }
    const uint32_t special = probe->animState[SHIPANIM_SPECIAL_STATE];
    // The docking test keeps this branch from reopening an antenna that the next one has just
    // folded.
    if (special != SHIPANIM_SPECIAL_OPEN && special != SHIPANIM_SPECIAL_OPENING && !docking(probe) &&
        universe.time - data->dispatchTime > ANTENNA_DELAY) {
        shipAnimSpecialOpen(probe);
    }
    // Only a fully open antenna folds; one still opening is left until a later tick finds it open.
    if (docking(probe) && probe->dockHostRef != nullptr &&
        vecDistanceSquared(probe->position, probe->dockHostRef->position) < ANTENNA_FOLD_DISTANCE_SQ &&
        probe->animState[SHIPANIM_SPECIAL_STATE] == SHIPANIM_SPECIAL_OPEN) {
        shipAnimSpecialClose(probe);
    }
    // The bit is dropped on each tick and set again only above the face-flight speed, so a slowing
    // probe loses it; the other bits stay.
    probe->turnHoldFlags &= uint8_t(~1u);
    if (vecLengthSquared(probe->velocity) > FACE_FLIGHT_SPEED_SQ) {
        Vector3 heading = probe->velocity;
        vecUnitize(&heading);
        // The current right axis serves as the up reference.
        const Vector3 up = {probe->rotation.m12, probe->rotation.m22, probe->rotation.m32};
        aitrackTurnToHeadingAndUp(probe, &heading, &up, FACE_FLIGHT_ACCURACY);
        probe->turnHoldFlags |= 1u;
    }
}

bool probeDispatched(const Ship* probe)
{
    const ProbeData* data = dataOf(probe);
    return data != nullptr && data->dispatched != 0;
}

float probeMaxVelocityGet(const Ship* probe)
{
    const ProbeData* data = dataOf(probe);
    const ProbeStatics* s = staticsOf(probe);
    if (data != nullptr && s != nullptr && data->dispatched != 0) {
        return s->ProbeDispatchMaxVelocity;
    }
    return probe->statics->maxvelocity;
}
