// Campaign: stand-in that logs its calls.
#include "script/sp.h"

#include <cstring>

#include "core/calllog.h"
#include "core/mem.h"
#include "orders/sellist.h"
#include "universe/bob.h"
#include "universe/univ.h"

int32_t singlePlayerGame = 0;
int32_t spNextMissionPending = 0;
int32_t singlePlayerMission = 0;
int32_t spHyperspaceState = 0;

float SINGLEPLAYER_BOBBIGGESTRADIUS_LEVEL6 = 40000.0f;
float SINGLEPLAYER_MISSION14_SPHERE_OVERRIDE = 50000.0f;

const TweakEntry spTweakTable[] = {
    tweakEntry("SINGLEPLAYER_BOBBIGGESTRADIUS_LEVEL6", tweakReadReal, SINGLEPLAYER_BOBBIGGESTRADIUS_LEVEL6),
    tweakEntry("SINGLEPLAYER_MISSION14_SPHERE_OVERRIDE", tweakReadReal, SINGLEPLAYER_MISSION14_SPHERE_OVERRIDE),
    {nullptr, nullptr, nullptr, 0},
};

void spHyperspaceStep()
{
    callLogAdd("spHyperspaceStep");
}

void spHyperspaceStepMulti()
{
    callLogAdd("spHyperspaceStepMulti");
}

void spNextMission()
{
    callLogAdd("spNextMission");
    spNextMissionPending = 0;
    bobBiggestRadiusForLevel();
}

void spCloseGameScreens()
{
    callLogAdd("spCloseGameScreens");
}

void spLevelEnd()
{
    callLogAdd("spLevelEnd");
}

void* spShipHyperspaceRecordNew()
{
    void* record = memAlloc(sizeof(SpHyperspaceRecord), 0);
    std::memset(record, 0, sizeof(SpHyperspaceRecord));
    return record;
}

void spShipsHyperspaceOut(const SelectionList*)
{
    callLogAdd("spShipsHyperspaceOut");
}

void spShipsHyperspaceInAt(const SelectionList* ships, const Vector3* position, float yaw)
{
    callLogAdd("spShipsHyperspaceInAt");
    for (int32_t i = 0; i < ships->numShips; i++) {
        auto* record = static_cast<SpHyperspaceRecord*>(ships->ship[i]->hyperspaceRecord);
        if (record != nullptr) {
            record->arrivalPosition = *position;
            record->arrivalYaw = yaw;
            record->inTransit = 1;
        }
    }
}

void spShipHyperspaceArrived(Ship* ship)
{
    if (auto* record = static_cast<SpHyperspaceRecord*>(ship->hyperspaceRecord)) {
        record->inTransit = 0;
    }
}

int32_t spShipHyperspaceInTransit(const Ship* ship)
{
    const auto* record = static_cast<const SpHyperspaceRecord*>(ship->hyperspaceRecord);
    return record != nullptr && record->inTransit != 0 ? 1 : 0;
}

void spForgetDeadShip(Ship*)
{
    callLogAdd("spForgetDeadShip");
}
