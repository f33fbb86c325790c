// Computer players: stand-in that logs its calls.
#include "ai/aiplayer.h"

#include "core/calllog.h"
#include "core/tweak.h"

int32_t aiplayerFixedSeedUse = 0;

const TweakEntry aiplayerTweakTable[] = {
    {nullptr, nullptr, nullptr, 0},
};

const TweakEntry aiplayerResourceManTweakTable[] = {
    {nullptr, nullptr, nullptr, 0},
};

void aiplayerEndGame()
{
    callLogAdd("aiplayerEndGame");
}

void aiplayerStepAll()
{
    callLogAdd("aiplayerStepAll");
}

void aiplayerDelete(void*)
{
    callLogAdd("aiplayerDelete");
}

void aiplayerShipLaunched(Ship*)
{
    callLogAdd("aiplayerShipLaunched");
}

void aiplayerForgetDeadShip(Ship*)
{
    callLogAdd("aiplayerForgetDeadShip");
}

void aiplayerForgetResource(ResourceObject*)
{
    callLogAdd("aiplayerForgetResource");
}
