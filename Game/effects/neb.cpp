// Nebulae: stand-in until the module is built.
#include "effects/neb.h"

#include "core/calllog.h"
#include "core/tweak.h"

const TweakEntry nebTweakTable[] = {
    {nullptr, nullptr, nullptr, 0},
};

void nebModuleInit()
{
    STANDIN();
}

void nebModuleClose()
{
    STANDIN();
}

void nebFrameUpdate()
{
    STANDIN();
}

void* nebChunkLinkObject(UnivObject*)
{
    STANDIN();
    return nullptr;
}

void nebChunkRemoved(UnivObject*)
{
    STANDIN();
}

void nebFadeAttachedTendrils(UnivObject*, float)
{
    STANDIN();
}

int32_t nebAttributeFlags = 0;

void nebCreateFromLayout(const Vector3*, float, float, float, float, int32_t)
{
    STANDIN();
}

void nebClearForGame()
{
    STANDIN();
}
