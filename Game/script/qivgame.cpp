// The mission library's game control: camera questions and focus, the input
// lock, build rows, sensors manager, technologies, research, harvest and
// resource units, the current team's hyperspace moves, the hyperspace holds
// and gates, the universe pause, the task bar and the autosave.
#include "script/qivgame.h"

#include <algorithm>
#include <cstdio>

#include "ai/aiteam.h"
#include "ai/aiutil.h"
#include "core/calllog.h"
#include "core/lang.h"
#include "core/mem.h"
#include "ingame/cm.h"
#include "ingame/mr.h"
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
#include "script/hyperspacegate.h"
#include "script/qiv.h"
#include "script/sp.h"
#include "script/tut.h"
#include "ui/gp.h"
#include "universe/coll.h"
#include "universe/type.h"
#include "universe/univ.h"
#include "universe/univpass.h"
#include "universe/univtick.h"

// Carries out mission script requests by setting shared globals and calling the camera, sensors,
// technology, hyperspace and save modules. The only state it keeps itself is this kept sensors
// distance and the registered save writer. qivSensorsOpen and qivSensorsClose work as a pair
// through the kept distance and smFleetIntel. The hyperspace functions take either qivCurrentTeam
// or a passed selection, and each jump they start sets spHyperspaceInDelay back to zero, so a
// script must set the delay afresh before each jump it is meant for. qivGameControlReset clears
// what must not carry over into the next level.
int32_t qivSensorsKeptDistance = 0;

namespace {

// Null until qivAutosaveWriterSet is called; until then qivAutosave returns 0 before it touches
// anything.
QivGameWriter qivGameWriter = nullptr;

PlayerRecord* qivHumanPlayer()
{
    return &universe.players[0];
}

// Accepts 0 to UNIV_PLAYER_RECORDS - 1, which keeps an index from a script inside
// universe.players.
bool qivPlayerIndexValid(int32_t playerIndex)
{
    return playerIndex >= 0 && playerIndex < UNIV_PLAYER_RECORDS;
}

} // namespace

// --- camera and build rows --------------------------------------------------

constexpr float QIV_DEGREES_PER_RADIAN = 57.29578f;

int32_t qivCameraAzimuth()
{
    // The cast cuts towards zero and does not round: 1.57 radians is 89.95 degrees and answers 89,
    // and -1.0 radian answers -57.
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

// A null buffer, a null list and a list of no ships all count as empty. After a false answer
// callers may use selection->list and its ship[0] without further checks.
static bool qivSelectionEmpty(const SelectionBuffer* selection)
{
    return selection == nullptr || selection->list == nullptr || selection->list->numShips == 0;
}

// An empty script selection focuses as the focus key does: on the player's
// selection with the ships docked in it.
static void qivFocusPlayerSelection()
{
    tutGameMessage("KB_Focus");
    // Works on a copy because the docked ships are appended to the list next; the player's own
    // selection must not grow by them. The copy is released below once the focus call has
    // returned.
    SelectionList* ships = selListAlloc(SEL_FIXED_CAPACITY);
    ships->numShips = 0;
    for (int32_t i = 0; i < selCurrent->numShips && i < SEL_FIXED_CAPACITY; i++) {
        ships->ship[ships->numShips++] = selCurrent->ship[i];
    }
    selListAddDockedShips(ships);
    camCmdFocusNear(&camCmdMain, ships);
    memRelease(ships);
}

// The script takes the focus: forced, out of the move mode, the in-game
// managers closed, a new focus entry on the objects.
static void qivFocusForcedNear(const SelectionList* objects)
{
    // Stays raised until qivCameraFocusCancel or qivGameControlReset lowers it. Focusing on the
    // player's selection does not raise it.
    camCmdScriptFocus = 1;
    // The call is a toggle, so it is made only while a move mode is on; without the test it would
    // switch the mode on instead.
    if (mvMode != MV_OFF) {
        mvModeToggle();
    }
    spCloseGameScreens();
    camCmdFocusNear(&camCmdMain, objects);
}

void qivCameraFocus(const SelectionBuffer* selection)
{
    if (qivSelectionEmpty(selection)) {
        qivFocusPlayerSelection();
        return;
    }
    qivFocusForcedNear(selection->list);
}

void qivCameraFocusFar(const SelectionBuffer* selection)
{
    CALL_TRACE();
    if (qivSelectionEmpty(selection)) {
        qivFocusPlayerSelection();
        return;
    }
    spCloseGameScreens();
    camCmdScriptFocus = 1;
    // Hands over the present camera as well as the ships, which is how the distance can stay as it
    // is.
    camCmdFocusCamera(&camCmdMain, selection->list, &camCmdMain.actualCamera);
}

void qivCameraFocusDerelict(const char* derelictType)
{
    CALL_TRACE();
    // A null name is never passed to the lookup; it searches for type -1 instead.
    const int32_t type = derelictType != nullptr ? typeDerelictFromName(derelictType) : -1;
    for (const ListNode* node = universe.derelicts.head; node != nullptr; node = node->next) {
        auto* derelict = static_cast<Derelict*>(node->object);
        if (derelict->derelictType != type) {
            continue;
        }
        // The focus call takes a ship list, so a list of one is built on the stack and the
        // derelict's pointer is put in its ship slot. The block lasts only until this function
        // returns. Only the first match is focused.
        uint8_t block[SEL_LIST_BYTES(1)];
        auto* one = reinterpret_cast<SelectionList*>(block);
        one->numShips = 1;
        one->reserved = 0;
        one->ship[0] = reinterpret_cast<Ship*>(derelict);
        qivFocusForcedNear(one);
        return;
    }
}

void qivCameraFocusCancel()
{
    CALL_TRACE();
    // Lowered before the step back, so that the earlier focus is not entered with the script's
    // hold still in force.
    camCmdScriptFocus = 0;
    camCmdFocusPrevious(&camCmdMain);
}

void qivGameInputLock(int32_t flag)
{
    CALL_TRACE();
    if (flag != 0) {
        mrKeyInputSuspend();
    } else {
        mrKeyInputResume();
    }
}

void qivBuildQueueClearType(const char* shipType)
{
    cmMothershipRowClear(typeShipTypeFromName(shipType));
}

void qivBuildingPause()
{
    cmBuildFreeze();
}

void qivBuildingResume()
{
    cmBuildUnfreeze();
}

void qivBuildManagerClose()
{
    cmCloseIfOpen();
}

// --- sensors manager ---------------------------------------------------------

void qivSensorsOpen(int32_t mode)
{
    univFastForward = 0;
    // Modes 0 and 1 are stored as they are. A larger number is a zoom distance: with
    // smInitialDistance at 12500.7, mode 30000 keeps 12500, sets the distance to 30000 and the
    // script mode to 1. All this is done before SensorsManager opens.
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
    // While the manager zooms either way nothing is changed, so the kept distance and the mode
    // survive and the script can ask again later.
    if (smOpen == 0 || smZoomingIn != 0 || smZoomingOut != 0) {
        return;
    }
    // Zero stands for no kept distance. It is cleared once used, so that a later close does not
    // overwrite a newer distance.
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
    // Zooming counts as open here, though qivSensorsClose refuses during it. For a manager opened
    // with script mode 1, flag 0 answers 0 and any other flag answers 1.
    const bool open = smOpen != 0 || smZoomingIn != 0 || smZoomingOut != 0;
    return open && smFleetIntel == 0 ? 1 : 0;
}

void qivSensorsMarkScriptOpen()
{
    CALL_TRACE();
    smFleetIntel = 1;
}

void qivSensorsStatic(int32_t level)
{
    CALL_TRACE();
    // A level computed below zero is no static, not the most.
    smStaticLevel = uint32_t(std::max(level, 0));
}

// --- technologies, research, resources ---------------------------------------

void qivTechAllowResearch(const char* name)
{
    tmTechMakeAvailable(name);
}

void qivTechGrant(const char* name)
{
    const int32_t technology = rmTechFromName(name);
    // An unknown name gives a negative index, which must not reach the shift below.
    if (technology < 0) {
        return;
    }
    tmTechTradeStateSet(technology, TM_TECH_OWNED);
    // One bit stands for each technology, so index 5 grants the mask 0x20; an index must stay
    // below 32. qivTechOwned tests the same bit in the player's researched mask.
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

// An index out of range answers 0, which a script cannot tell from a player without resources.
int32_t qivPlayerRUs(int32_t playerIndex)
{
    return qivPlayerIndexValid(playerIndex) ? universe.players[playerIndex].resourceUnits : 0;
}

void qivPlayerSetRUs(int32_t playerIndex, int32_t value)
{
    CALL_TRACE();
    if (qivPlayerIndexValid(playerIndex)) {
        universe.players[playerIndex].resourceUnits = value;
    }
}

int32_t qivUniverseRUsLeft()
{
    int32_t sum = 0;
    int32_t count = 0;
    int32_t minorCount = 0;
    // The call fills three totals; the two counts are there only because it needs somewhere to put
    // them.
    univResourceTotals(&sum, &count, &minorCount);
    return sum;
}

// --- hyperspace ----------------------------------------------------------------

// The current team's ships (and those docked in them) arrive at the point
// with the heading (degrees).
static int32_t qivTeamArriveAt(const Vector3& at, float heading)
{
    const AITeam* team = qivCurrentTeam;
    if (team->shipList.list != nullptr && team->shipList.list->numShips > 0) {
        spShipsHyperspaceInAt(team->shipList.list, &at, heading);
    }
    // Reset even when the team had no ships, so a delay set for an empty team is used up too. The
    // 1 returned below means that there was a team and a point, not that a ship arrived.
    spHyperspaceInDelay = 0.0f;
    return 1;
}

int32_t qivTeamHyperspaceIn(const float* point)
{
    if (qivCurrentTeam == nullptr || point == nullptr) {
        return 0;
    }
    return qivTeamArriveAt({point[0], point[1], point[2]}, 0.0f);
}

int32_t qivTeamHyperspaceInNear(const float* point, int32_t distance)
{
    CALL_TRACE();
    if (qivCurrentTeam == nullptr || point == nullptr) {
        return 0;
    }
    const Vector3 centre = {point[0], point[1], point[2]};
    const Vector3 reference = {0.0f, 0.0f, 0.0f};
    Vector3 at;
    aiuRandomPointAround(&at, &centre, float(distance), &reference, 0);
    return qivTeamArriveAt(at, 1.0f);
}

void qivTeamHyperspaceOut()
{
    const AITeam* team = qivCurrentTeam;
    if (team == nullptr) {
        return;
    }
    AiuFixedList active;
    // Only the active ships are copied, and both calls get that copy, so the team's other ships
    // keep their orders and stay. With none active just the delay is reset.
    if (team->shipList.list != nullptr && aiuCopyActiveShips(team->shipList.list, active.list()) > 0) {
        cmdRemoveShipsFromOrders(&universe.orders, active.list());
        spShipsHyperspaceOut(active.list());
    }
    spHyperspaceInDelay = 0.0f;
}

void qivHyperspaceInDelay(int32_t milliseconds)
{
    // 1500 becomes 1.5 seconds.
    spHyperspaceInDelay = float(milliseconds) / 1000.0f;
}

void qivHyperspaceEffectHold()
{
    CALL_TRACE();
    spHyperspaceFails = 1;
}

void qivHyperspaceArrivalHold(int32_t flag)
{
    CALL_TRACE();
    spArrivalHold = flag;
}

// --- hyperspace gates ----------------------------------------------------------

void qivShipsGateOut(const SelectionBuffer* selection, const float* point)
{
    CALL_TRACE();
    if (qivSelectionEmpty(selection) || point == nullptr) {
        return;
    }
    const Vector3 at = {point[0], point[1], point[2]};
    // The point must hold four floats here: the fourth is passed on beside the position. The other
    // functions that read a point's coordinates here use three.
    spShipsGateInAt(selection->list, &at, point[3]);
    spHyperspaceInDelay = 0.0f;
}

// The ships leave every order and leave through a gate.
static void qivShipsLeaveByGate(const SelectionList* ships)
{
    // Orders go first, so that none still holds a ship that is on its way out.
    cmdRemoveShipsFromOrders(&universe.orders, ships);
    spShipsGateOut(ships);
    spHyperspaceInDelay = 0.0f;
}

void qivShipsGateLeave(const SelectionBuffer* selection)
{
    if (!qivSelectionEmpty(selection)) {
        qivShipsLeaveByGate(selection->list);
    }
}

void qivGateDestroy(const float* point)
{
    hyperspaceGateDestroyAt(point);
}

// Within this of the nearest gate point (squared) the ships go through it.
constexpr float QIV_GATE_NEAR_SQUARED = 2000.0f * 2000.0f;

int32_t qivShipsGateOutIfNear(const SelectionBuffer* selection)
{
    CALL_TRACE();
    if (qivSelectionEmpty(selection)) {
        return 0;
    }
    float best = 0.0f;
    // Only the first ship is measured, yet the whole selection leaves. The distance is squared:
    // 1,500 away gives 2,250,000, below 4,000,000, and the ships go; at exactly 2,000 they stay.
    // The returned point is tested first because without one the distance says nothing.
    if (qivGatePointNearest(selection->list->ship[0]->position, nullptr, &best) == nullptr ||
        best >= QIV_GATE_NEAR_SQUARED) {
        return 0;
    }
    qivShipsLeaveByGate(selection->list);
    return 1;
}

// --- universe, task bar --------------------------------------------

void qivUniversePause()
{
    // A flag and not a count: one resume ends any number of pauses.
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
    // Both steps come before the writer, so that the game is saved with its collision blobs
    // freshly rebuilt and their members sorted.
    collBlobsRebuild();
    collBlobsSortMembers();
    char fileName[256];
    std::snprintf(fileName, sizeof fileName, "SavedGames\\SinglePlayer\\%s", title != nullptr ? title : "");
    // Only an answer of exactly 1 counts as saved. The autosave path changes only then, so after a
    // failed save the earlier autosave is still the one on offer.
    const int32_t saved = qivGameWriter(fileName) == 1 ? 1 : 0;
    if (saved != 0) {
        // The single-player restart offers the latest autosave.
        std::snprintf(gpMissionAutosavePath, sizeof gpMissionAutosavePath, "%s", fileName);
    }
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
    // A hold left by a level would keep the next level's arrivals (the
    // fleet's own among them) from ever coming through, and a forced focus
    // would never give the camera back.
    spArrivalHold = 0;
    camCmdScriptFocus = 0;
}
