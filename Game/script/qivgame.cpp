// The mission library's game control: camera questions and focus, build
// rows, sensors manager, technologies, research and harvest, the current
// team's hyperspace moves, the universe pause, the task bar and the autosave.
#include "script/qivgame.h"

#include <cstdio>

#include "ai/aiteam.h"
#include "ai/aiutil.h"
#include "core/calllog.h"
#include "core/lang.h"
#include "core/mem.h"
#include "ingame/cm.h"
#include "ingame/mv.h"
#include "ingame/rm.h"
#include "ingame/sm.h"
#include "ingame/tb.h"
#include "ingame/tm.h"
#include "net/netcmd.h"
#include "orders/cmd.h"
#include "orders/sel.h"
#include "orders/sellist.h"
#include "render/camcmd.h"
#include "render/camera.h"
#include "script/qiv.h"
#include "script/sp.h"
#include "script/tut.h"
#include "universe/coll.h"
#include "universe/type.h"
#include "universe/univ.h"
#include "universe/univtick.h"

int32_t qivSensorsKeptDistance = 0;

namespace {

QivGameWriter qivGameWriter = nullptr;

PlayerRecord* qivHumanPlayer()
{
    return &universe.players[0];
}

} // namespace

// --- camera and build rows --------------------------------------------------

constexpr float QIV_DEGREES_PER_RADIAN = 57.29578f;

int32_t qivCameraAzimuth()
{
    return camCurrent != nullptr ? int32_t(camCurrent->angle * QIV_DEGREES_PER_RADIAN) : 0;
}

int32_t qivCameraElevation()
{
    return camCurrent != nullptr ? int32_t(camCurrent->declination * QIV_DEGREES_PER_RADIAN) : 0;
}

int32_t qivCameraDistance()
{
    return camCurrent != nullptr ? int32_t(camCurrent->distance) : 0;
}

void qivCameraFocus(const SelectionBuffer* selection)
{
    if (selection == nullptr || selection->list == nullptr || selection->list->numShips == 0) {
        tutGameMessage("KB_Focus");
        SelectionList* ships = selListAlloc(SEL_FIXED_CAPACITY);
        ships->numShips = 0;
        for (int32_t i = 0; i < selCurrent->numShips && i < SEL_FIXED_CAPACITY; i++) {
            ships->ship[ships->numShips++] = selCurrent->ship[i];
        }
        selListAddDockedShips(ships);
        camCmdFocusNear(&camCmdMain, ships);
        memRelease(ships);
        return;
    }
    if (mvMode != MV_OFF) {
        mvModeToggle();
    }
    spCloseGameScreens();
    camCmdFocusNear(&camCmdMain, selection->list);
}

void qivBuildQueueClearType(const char* shipType)
{
    cmMothershipRowClear(typeShipTypeFromName(shipType));
}

// --- sensors manager ---------------------------------------------------------

void qivSensorsOpen(int32_t mode)
{
    univFastForward = 0;
    if (mode < 2) {
        smFleetIntel = mode;
    } else {
        smFleetIntel = 1;
        qivSensorsKeptDistance = int32_t(smInitialDistance);
        smInitialDistance = float(mode);
    }
    spCloseGameScreens();
    SensorsManager(nullptr, nullptr);
}

void qivSensorsClose()
{
    if (smOpen == 0 || smZoomingIn != 0 || smZoomingOut != 0) {
        return;
    }
    if (qivSensorsKeptDistance != 0) {
        smInitialDistance = float(qivSensorsKeptDistance);
        qivSensorsKeptDistance = 0;
    }
    SM_Close(nullptr, nullptr);
    smFleetIntel = 0;
}

int32_t qivSensorsIsOpen(int32_t flag)
{
    if (flag != 0) {
        return smFleetIntel;
    }
    const bool open = smOpen != 0 || smZoomingIn != 0 || smZoomingOut != 0;
    return open && smFleetIntel == 0 ? 1 : 0;
}

// --- technologies, research, resources ---------------------------------------

void qivTechAllowResearch(const char* name)
{
    tmTechMakeAvailable(name);
}

void qivTechGrant(const char* name)
{
    const int32_t technology = rmTechFromName(name);
    if (technology < 0) {
        return;
    }
    tmTechTradeStateSet(technology, TM_TECH_OWNED);
    rmTechGrant(qivHumanPlayer(), 1u << technology);
}

int32_t qivTechResearchAllowed(const char* name)
{
    return tmTechAvailableGet(name) != 0 ? 1 : 0;
}

int32_t qivTechOwned(const char* name)
{
    const int32_t technology = rmTechFromName(name);
    return technology >= 0 && (qivHumanPlayer()->research.researched & (1u << technology)) != 0 ? 1 : 0;
}

int32_t qivPlayerResearching()
{
    return rmResearchActive(qivHumanPlayer()) ? 1 : 0;
}

int32_t qivPlayerRUsHarvested()
{
    return spCollectedResources;
}

int32_t qivPlayerRUs(int32_t playerIndex)
{
    return playerIndex >= 0 && playerIndex < UNIV_PLAYER_RECORDS ? universe.players[playerIndex].resourceUnits : 0;
}

// --- hyperspace ----------------------------------------------------------------

int32_t qivTeamHyperspaceIn(const float* point)
{
    const AITeam* team = qivCurrentTeam;
    if (team == nullptr || point == nullptr) {
        return 0;
    }
    const Vector3 at = {point[0], point[1], point[2]};
    if (team->shipList.list != nullptr && team->shipList.list->numShips > 0) {
        spShipsHyperspaceInAt(team->shipList.list, &at, 0.0f);
    }
    spHyperspaceInDelay = 0.0f;
    return 1;
}

void qivTeamHyperspaceOut()
{
    const AITeam* team = qivCurrentTeam;
    if (team == nullptr) {
        return;
    }
    AiuFixedList active;
    if (team->shipList.list != nullptr && aiuCopyActiveShips(team->shipList.list, active.list()) > 0) {
        cmdRemoveShipsFromOrders(&universe.orders, active.list());
        spShipsHyperspaceOut(active.list());
    }
    spHyperspaceInDelay = 0.0f;
}

// --- universe, task bar --------------------------------------------

void qivUniversePause()
{
    univPausedByScript = 1;
}

void qivUniverseResume()
{
    univPausedByScript = 0;
}

void qivTaskbarPop()
{
    tbShowForce(1);
}

int32_t qivAutosave(int32_t, const char* title)
{
    if (qivGameWriter == nullptr) {
        return 0;
    }
    collBlobsRebuild();
    collBlobsSortMembers();
    char fileName[256];
    std::snprintf(fileName, sizeof fileName, "SavedGames\\SinglePlayer\\%s", title != nullptr ? title : "");
    const int32_t saved = qivGameWriter(fileName) == 1 ? 1 : 0;
    netcmdShowMessage(langStrings[saved != 0 ? strSavedGame : strPatchUnableWriteFile]);
    return saved;
}

void qivAutosaveWriterSet(QivGameWriter writer)
{
    qivGameWriter = writer;
}

void qivGameControlReset()
{
    smFleetIntel = 0;
    qivSensorsKeptDistance = 0;
}

// Stand-ins until the camera's, sensors', resources' and hyperspace's
// script calls are built.
void qivCameraFocusFar(const SelectionBuffer*) { STANDIN(); }
void qivCameraFocusDerelict(const char*) { STANDIN(); }
void qivCameraFocusCancel() { STANDIN(); }
void qivGameInputLock(int32_t) { STANDIN(); }
void qivSensorsIntelModeOn() { STANDIN(); }
void qivSensorsStatic(int32_t) { STANDIN(); }
void qivPlayerSetRUs(int32_t, int32_t) { STANDIN(); }
int32_t qivUniverseRUsLeft()
{
    STANDIN(CALL_LOG_QUIET);
    return 0;
}
int32_t qivTeamHyperspaceInNear(const float* point, int32_t)
{
    STANDIN();
    return qivTeamHyperspaceIn(point);
}
void qivHyperspaceEffectHold() { STANDIN(); }
void qivHyperspaceArrivalHold(int32_t) { STANDIN(); }
void qivShipsGateOut(const SelectionBuffer*, const float*) { STANDIN(); }
int32_t qivShipsGateOutIfNear(const SelectionBuffer*)
{
    STANDIN();
    return 0;
}
