// Campaign: the game-input lock is built; the rest stands in until the module
// is built.
#include "script/sp.h"

#include <cstring>

#include "core/calllog.h"
#include "core/mem.h"
#include "ingame/io.h"
#include "ingame/mr.h"
#include "ingame/tb.h"
#include "missions/missions.h"
#include "orders/sel.h"
#include "orders/sellist.h"
#include "script/hyperspacegate.h"
#include "script/hyperspacewindow.h"
#include "script/po.h"
#include "script/qiv.h"
#include "ui/mouse.h"
#include "universe/bob.h"
#include "universe/otherstatics.h"
#include "universe/univ.h"

int32_t singlePlayerGame = 0;
int32_t spNextMissionPending = 0;
int32_t singlePlayerMission = 0;
int32_t spHyperspaceState = 0;
int32_t spBetweenMissions = 0;
int32_t spCollectedResources = 0;
int32_t spRollCallCursorsAllowed = 0;

float SINGLEPLAYER_BOBBIGGESTRADIUS_LEVEL6 = 40000.0f;
float SINGLEPLAYER_MISSION14_SPHERE_OVERRIDE = 50000.0f;
int32_t SINGLEPLAYER_STARTINGRUS = 200;
float SUBMESSAGE_SAFETY_TIMEOUT = 15.0f;

float HYPERSPACE_SLICE_RATE = 0.075f;
float HYPERSPACE_BASE_WAITTIME = 3.0f;
float HYPERSPACE_RANDOM_WAITTIME = 0.2f;
float HYPERSPACE_ACCELERATE_TIME = 3.0f;
float HYPERSPACE_HEADINGACCURACY = 0.98f;
float HYPERSPACE_WHITEOUTTIME = 0.2f;
float HYPERSPACE_DECELERATE_TIME = 3.0f;
float HYPERSPACE_RANGE = 3000.0f * 3000.0f;

const TweakEntry spTweakTable[] = {
    TWEAK_ROW(HS_CLIPT_NEG_THRESH, tweakReadReal),
    TWEAK_ROW(HS_CLIPT_NEG_SCALAR, tweakReadReal),
    TWEAK_ROW(HS_CLIPT_NEG_FINISH, tweakReadReal),
    TWEAK_ROW(HS_CLIPT_POS_THRESH, tweakReadReal),
    TWEAK_ROW(HS_CLIPT_POS_SCALAR, tweakReadReal),
    TWEAK_ROW(HS_CLIPT_POS_START, tweakReadReal),
    TWEAK_ROW(HYPERSPACEGATE_HEALTH, tweakReadReal),
    TWEAK_ROW(HYPERSPACEGATE_WIDTH, tweakReadReal),
    TWEAK_ROW(HYPERSPACEGATE_HEIGHT, tweakReadReal),
    TWEAK_ROW(HYPERSPACEGATE_WAYPOINTDIST, tweakReadReal),
    TWEAK_ROW(HYPERSPACE_SLICE_RATE, tweakReadReal),
    TWEAK_ROW(HYPERSPACE_BASE_WAITTIME, tweakReadReal),
    TWEAK_ROW(HYPERSPACE_RANDOM_WAITTIME, tweakReadReal),
    TWEAK_ROW(HYPERSPACE_ACCELERATE_TIME, tweakReadReal),
    TWEAK_ROW(HYPERSPACE_HEADINGACCURACY, tweakReadCosDeg),
    TWEAK_ROW(HYPERSPACE_WHITEOUTTIME, tweakReadReal),
    TWEAK_ROW(HYPERSPACE_DECELERATE_TIME, tweakReadReal),
    TWEAK_ROW(HYPERSPACE_RANGE, tweakReadRealSquared),
    TWEAK_ROW(SINGLEPLAYER_BOBBIGGESTRADIUS_LEVEL6, tweakReadReal),
    TWEAK_ROW(SINGLEPLAYER_MISSION14_SPHERE_OVERRIDE, tweakReadReal),
    TWEAK_ROW(SINGLEPLAYER_STARTINGRUS, tweakReadInt),
    TWEAK_ROW(SUBMESSAGE_SAFETY_TIMEOUT, tweakReadReal),
    {nullptr, nullptr, nullptr, 0},
};

void spHyperspaceStep()
{
    STANDIN();
    spHyperspaceListsStep();
}

void spNextMission()
{
    STANDIN();
    spNextMissionPending = 0;
    bobBiggestRadiusForLevel();
}

void spCloseGameScreens()
{
    STANDIN();
}

void spCampaignEnd()
{
    STANDIN();
}

void spMissionFailed()
{
    STANDIN();
}

void spLevelEnd()
{
    STANDIN();
    qivMissionCleanup();
    poLevelEnd();
    // The universe's ships go with it: none stays in the out list, and the
    // ships between windows are freed unless the fleet goes on to the next
    // mission.
    if (spOutList.list != nullptr) {
        selBufferClear(&spOutList);
    }
    if (spBetweenMissions == 0) {
        spPendingRelease(1, 1);
    }
}

int32_t spHyperspaceObjective = 0;
int32_t spHyperspaceFails = 0;
int32_t spArrivalHold = 0;
float spCampaignFraction = 0.0f;

void spPointByName(Vector3* out, const char* name)
{
    STANDIN(CALL_LOG_QUIET);
    const float* point = qivPointLookup(name);
    *out = point != nullptr ? Vector3{point[0], point[1], point[2]} : Vector3{0.0f, 0.0f, 0.0f};
}

int32_t spMissionIndexOfWatch(void (*watch)())
{
    STANDIN(CALL_LOG_QUIET);
    if (watch == nullptr) {
        return MISSION_NO_WATCH;
    }
    for (int32_t i = 0; i < MISSION_SCRIPT_COUNT; ++i) {
        if (missionScriptAt(i)->watch == watch) {
            return i;
        }
    }
    return -1;
}

SpLevelWatch spMissionWatchFromIndex(int32_t index)
{
    STANDIN(CALL_LOG_QUIET);
    const MissionScript* script = missionScriptAt(index);
    return script != nullptr ? script->watch : nullptr;
}

void spLevelScriptLoad(const char*, const char*)
{
    STANDIN();
}

void spWarpScriptLoad()
{
    STANDIN();
}

void* spShipHyperspaceRecordNew()
{
    void* record = memAlloc(sizeof(ShipHyperspaceRecord), 0);
    std::memset(record, 0, sizeof(ShipHyperspaceRecord));
    return record;
}

ShipHyperspaceRecord* spShipHyperspaceRecord(const Ship* ship)
{
    return static_cast<ShipHyperspaceRecord*>(ship->hyperspaceRecord);
}

void spGameEndCleanup()
{
    STANDIN();
}

void spLevelReset()
{
    STANDIN();
}

void spMissionPaths(char*, char*)
{
    STANDIN();
}

void spGameStart()
{
    STANDIN();
}

int32_t spOpeningMovie(int32_t)
{
    STANDIN();
    return singlePlayerMission;
}

void spComputerPlayerHandOver(void*, int32_t)
{
    STANDIN();
}

int32_t spHyperspaceFlash = 0;
float spHyperspaceFlashProgress = 0.0f;

int32_t spGameInputLocked = 0;
int32_t spInputLockFlags = 0;

void spGameInputLock(int32_t flags)
{
    CALL_TRACE();
    spInputLockFlags |= flags;
    if (flags & SP_LOCK_SELECTION) {
        selCurrent->numShips = 0;
        ioSelectionUpdate();
    }
    spGameInputLocked = 1;
    tbLockSet(TB_LOCK_SCRIPT_INPUT);
    if (flags & SP_LOCK_INTERFACE) {
        mrKeyInputSuspend();
    }
    if (flags & SP_LOCK_CURSOR) {
        mouseInputDisable();
    }
}

void spGameInputUnlock()
{
    CALL_TRACE();
    spGameInputLocked = 0;
    tbLockClear(TB_LOCK_SCRIPT_INPUT);
    if (spInputLockFlags & SP_LOCK_INTERFACE) {
        mrKeyInputResume();
    }
    if (spInputLockFlags & SP_LOCK_CURSOR) {
        mouseInputEnable();
    }
    spInputLockFlags = 0;
}
int32_t spHyperspaceAvailable = 0;

void spHyperspaceStart()
{
    STANDIN();
}
