// Computer players: the functions marked STANDIN stand in until the module is built.
#include "ai/aiplayer.h"

#include "ai/aiutil.h"

#include "core/calllog.h"
#include "core/tweak.h"

int32_t aiplayerFixedSeedUse = 0;
AIPlayer* aiCurrentPlayer = nullptr;

const TweakEntry aiplayerTweakTable[] = {
    tweakEntry("AIU_STANDOFF_NEG_ERROR_ANGLE", tweakReadReal, aiuStandoffNegErrorAngle),
    tweakEntry("AIU_STANDOFF_POS_ERROR_ANGLE", tweakReadReal, aiuStandoffPosErrorAngle),
    tweakEntry("AIU_STANDOFF_DIST_ERROR_LOW", tweakReadReal, aiuStandoffDistErrorLow),
    tweakEntry("AIU_STANDOFF_DIST_ERROR_HIGH", tweakReadReal, aiuStandoffDistErrorHigh),
    tweakEntry("AIU_FINDATTACKING_ENEMYFLEET_RADIUS", tweakReadReal, aiuFindAttackingEnemyFleetRadius),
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
