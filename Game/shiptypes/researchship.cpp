// Research ships: stand-in until the ship type is built.
#include "shiptypes/researchship.h"

#include "core/calllog.h"
#include "core/tweak.h"
#include "universe/shipstatics.h"
#include "universe/univ.h"

ResearchShipData* researchShipData(const Ship* ship)
{
    if (ship->shipType != ResearchShip || ship->typeData == nullptr ||
        ship->typeDataSize < int32_t(sizeof(ResearchShipData))) {
        return nullptr;
    }
    return reinterpret_cast<ResearchShipData*>(ship->typeData);
}

void researchShipRotateStep(Ship*, Ship*, int32_t)
{
    STANDIN();
}

// One record per race (per program run).
static ResearchShipStatics researchStaticsRecords[UNIV_RACE_COUNT];

static const ResearchShipStatics researchTemplate = {};
static const TweakStructEntry researchKeys[] = {
    TWEAK_FIELD(researchTemplate, R1final_dock_distance, tweakReadReal),
    TWEAK_FIELD(researchTemplate, R1parallel_dock_distance, tweakReadReal),
    TWEAK_FIELD(researchTemplate, R1VerticalDockDistance, tweakReadReal),
    TWEAK_FIELD(researchTemplate, R2DockFinalDistance, tweakReadReal),
    {nullptr, nullptr, 0, 0},
};

void researchShipStaticLoad(const char* directory, const char* fileName, ShipStatics* statics)
{
    STANDIN(CALL_LOG_QUIET);
    const int32_t race = statics->shiprace >= 0 && statics->shiprace < UNIV_RACE_COUNT ? statics->shiprace : 0;
    ResearchShipStatics* record = &researchStaticsRecords[race];
    *record = ResearchShipStatics{};
    tweakFileLoadStruct(directory, fileName, researchKeys, record);
    statics->custstatinfo = record;
}

ResearchShipStatics researchShipStaticsGet(const Ship* ship)
{
    const auto* statics = univShipStaticsOf(ship);
    if (statics->custshipheader.staticLoad != researchShipStaticLoad || statics->custstatinfo == nullptr) {
        return {};
    }
    return *static_cast<const ResearchShipStatics*>(statics->custstatinfo);
}
