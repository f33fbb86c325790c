// Construction manager screen: stand-in until the screen is built; the
// factories and jobs it edits are real (cmfactory, cmjobs).
#include "ingame/cm.h"

#include "core/calllog.h"
#include "core/kbd.h"
#include "orders/cmdentry.h"

int cmKeyPressed(int, int)
{
    STANDIN(CALL_LOG_QUIET);
    return 0;
}

void cmInit()
{
    CALL_TRACE();
    cmJobsInit();
    listSetEmpty(&cmFactories);
    for (int32_t& pending : cmPendingBuilt) {
        pending = 0;
    }
    kbdCaptureHandlerSet(KBD_CAPTURE_CONSTRUCTION, cmKeyPressed);
    cmdConstructionHookSet(cmBuildCommandRun);
}

void cmExit()
{
    CALL_TRACE();
    cmJobsFree();
    cmFactoriesClear();
    kbdCaptureHandlerSet(KBD_CAPTURE_CONSTRUCTION, nullptr);
    cmdConstructionHookSet(nullptr);
}

void cmQueuedBuildsClear()
{
    for (int32_t& pending : cmPendingBuilt) {
        pending = 0;
    }
}

void cmScreenOpen(Region*, Ship*)
{
    STANDIN();
}

void cmCloseIfOpen()
{
    STANDIN(CALL_LOG_QUIET);
}

void cmFactoryCurrentRefresh()
{
    STANDIN(CALL_LOG_QUIET);
}

void cmScreenDirty()
{
    STANDIN(CALL_LOG_QUIET);
}

void cmEntryFlash(ShipListEntry*)
{
    STANDIN();
}
