// Construction manager: stand-in until the module is built; factories are
// registered with empty build queues.
#include "ingame/cm.h"

#include <cstring>

#include "core/calllog.h"
#include "core/kbd.h"
#include "core/mem.h"
#include "orders/cmdentry.h"

static constexpr int32_t CM_FACTORIES_MAX = 64;

// Per game: emptied by cmFactoriesClear.
static CmFactory* cmFactories[CM_FACTORIES_MAX];
static int32_t cmFactoriesUsed = 0;

int cmKeyPressed(int, int)
{
    STANDIN(CALL_LOG_QUIET);
    return 0;
}

void cmInit()
{
    STANDIN();
    kbdCaptureHandlerSet(KBD_CAPTURE_CONSTRUCTION, cmKeyPressed);
    cmdConstructionHookSet(cmBuildCommandRun);
}

void cmExit()
{
    STANDIN();
    kbdCaptureHandlerSet(KBD_CAPTURE_CONSTRUCTION, nullptr);
    cmdConstructionHookSet(nullptr);
}

CmFactory* cmFactoryAdd(Ship* ship)
{
    STANDIN();
    if (cmFactoriesUsed == CM_FACTORIES_MAX) {
        return nullptr;
    }
    auto* factory = static_cast<CmFactory*>(memAlloc(sizeof(CmFactory), 0));
    std::memset(factory, 0, sizeof *factory);
    factory->ship = ship;
    cmFactories[cmFactoriesUsed++] = factory;
    return factory;
}

void cmFactoriesClear()
{
    for (int32_t index = 0; index < cmFactoriesUsed; ++index) {
        memRelease(cmFactories[index]);
    }
    cmFactoriesUsed = 0;
}

int32_t cmFactoryCount()
{
    return cmFactoriesUsed;
}

CmFactory* cmFactoryGet(int32_t index)
{
    return (index >= 0 && index < cmFactoriesUsed) ? cmFactories[index] : nullptr;
}

void cmJobsUpdate()
{
    STANDIN();
}

void cmFactoriesUpdate()
{
    STANDIN();
}

CarrierEntry carrierTable[CM_CARRIERS_MAX] = {};
int32_t carrierTableCount = 0;

void cmShipDied(Ship* ship)
{
    int32_t kept = 0;
    for (int32_t index = 0; index < cmFactoriesUsed; ++index) {
        if (cmFactories[index]->ship == ship) {
            memRelease(cmFactories[index]);
        } else {
            cmFactories[kept++] = cmFactories[index];
        }
    }
    cmFactoriesUsed = kept;
}

void cmJobsClear()
{
    STANDIN();
}

void cmBuildCommandRun(int32_t, int32_t, int32_t, int32_t, int32_t, Ship*)
{
    STANDIN();
}

void cmQueuedBuildsClear()
{
    STANDIN();
}

void cmScreenOpen(Region*, Ship*)
{
    STANDIN();
}
