// Computer players: stand-in until the module is built.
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
    STANDIN();
}

void aiplayerStepAll()
{
    STANDIN();
}

void aiplayerDelete(void*)
{
    STANDIN();
}

void aiplayerShipLaunched(Ship*)
{
    STANDIN();
}

void aiplayerForgetDeadShip(Ship*)
{
    STANDIN();
}

void aiplayerForgetResource(ResourceObject*)
{
    STANDIN();
}

AivarVariable* aivarNew(const char*)
{
    STANDIN();
    return nullptr;
}

void aivarWrite(AivarVariable*, int32_t)
{
    STANDIN();
}

void aiplayerPlayerEliminated(PlayerRecord*)
{
    STANDIN();
}

void aiplayerBeginGame(int32_t, int32_t, int32_t)
{
    STANDIN();
}

void aiplayerSetBigotryAll(int32_t)
{
    STANDIN();
}

void* aiplayerNew(PlayerRecord*, int32_t)
{
    STANDIN();
    return nullptr;
}

void aiplayerLevelStart(void*)
{
    STANDIN();
}
