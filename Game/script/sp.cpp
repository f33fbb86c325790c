// The campaign's state record, its tunables, the ships' hyperspace records,
// the game screens it closes and the game-input lock of its modal moments.
#include "script/sp.h"

#include <cstring>

#include "ai/aiplayer.h"
#include "core/calllog.h"
#include "core/mem.h"
#include "ingame/cm.h"
#include "ingame/io.h"
#include "ingame/lm.h"
#include "ingame/mr.h"
#include "ingame/rm.h"
#include "ingame/sm.h"
#include "ingame/tb.h"
#include "missions/missions.h"
#include "orders/sel.h"
#include "orders/sellist.h"
#include "render/animatic.h"
#include "script/hyperspacegate.h"
#include "script/hyperspacewindow.h"
#include "script/po.h"
#include "script/qiv.h"
#include "ui/femenu.h"
#include "ui/mouse.h"
#include "universe/bob.h"
#include "universe/otherstatics.h"
#include "universe/univ.h"

// Holds the campaign's state record and tunables, makes the ships' hyperspace records, and locks
// the player's input for cinematics and other modal moments. Other modules reach the record
// through references bound to its fields, so a write through either name changes the same value
// and is saved with the record. The tunables start with defaults that the rows of spTweakTable let
// a script replace. A cinematic lock closes the open screens first and then sets the lock, which a
// single unlock lifts.
int32_t singlePlayerGame = 0;
int32_t spNextMissionPending = 0;
int32_t spBetweenMissions = 0;

// The plain numbers not named here start at 0, so missionNumber is 0 until a campaign sets it.
SpCampaignState spCampaignState = {.completeHyperspace = 1, .computerManagersOn = 1};
int32_t& singlePlayerMission = spCampaignState.missionNumber;
int32_t& spHyperspaceState = spCampaignState.hyperspaceState;
int32_t& spCollectedResources = spCampaignState.rusHarvested;
// This and spHyperspaceAvailable are one field under two names: granting the jump through one
// makes it available through the other.
int32_t& spHyperspaceObjective = spCampaignState.hyperspaceAllowed;
int32_t& spHyperspaceAvailable = spCampaignState.hyperspaceAllowed;
int32_t& spHyperspaceFails = spCampaignState.hyperspaceFails;
int32_t& qivComputerManagersOn = spCampaignState.computerManagersOn;
LinkedList& spPendingList = spCampaignState.pendingList;
SelectionBuffer& spOutList = spCampaignState.outList;
int32_t spRollCallCursorsAllowed = 0;

float SINGLEPLAYER_BOBBIGGESTRADIUS_LEVEL6 = 40000.0f;
float SINGLEPLAYER_MISSION14_SPHERE_OVERRIDE = 50000.0f;
int32_t SINGLEPLAYER_STARTINGRUS = 200;
float SUBMESSAGE_SAFETY_TIMEOUT = 15.0f;

float HYPERSPACE_SLICE_RATE = 0.075f;
float HYPERSPACE_BASE_WAITTIME = 3.0f;
float HYPERSPACE_RANDOM_WAITTIME = 0.2f;
float HYPERSPACE_ACCELERATE_TIME = 3.0f;
// Kept as a cosine, where 0.98 is about 11.5 degrees; the script's row gives degrees and
// tweakReadCosDeg converts them. A larger value demands closer alignment.
float HYPERSPACE_HEADINGACCURACY = 0.98f;
float HYPERSPACE_WHITEOUTTIME = 0.2f;
float HYPERSPACE_DECELERATE_TIME = 3.0f;
// Kept squared, so it must be compared with a squared distance. The script's row gives the plain
// range: 3000 is stored as 9,000,000.
float HYPERSPACE_RANGE = 3000.0f * 3000.0f;

// Each row's reader has to match the type and stored form of its variable, such as tweakReadInt
// for the starting units. The row of nulls ends the table and must stay last.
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
    tweakEntry("BaseFleetStrengthForLevel", spReadBaseFleetStrength, spBaseFleetStrengthLow),
    {nullptr, nullptr, nullptr, 0},
};

void spCloseGameScreens()
{
    CALL_TRACE();
    // The sensors manager is closed only when its open flag is set, whereas the next three calls
    // make that test themselves.
    if (smOpen != 0) {
        smScreenClose();
    }
    cmCloseIfOpen();
    rmCloseIfOpen();
    lmCloseIfOpen();
    feMenusCloseAll();
    tbShowForce(0);
}

void spCinematicInputLock(int32_t flags)
{
    // Closing comes before the lock, so when the selection is dropped the manager screens are
    // already gone.
    spCloseGameScreens();
    spGameInputLock(flags);
}

void spOutListClear()
{
    // The list is null when no departure has made one, and then there is nothing to free.
    if (spOutList.list != nullptr) {
        selBufferFree(&spOutList);
    }
}

int32_t spArrivalHold = 0;

void* spShipHyperspaceRecordNew()
{
    void* record = memAlloc(sizeof(ShipHyperspaceRecord), 0);
    // All zeros is the valid starting state: the transit step is SP_TRANSIT_IDLE, no arrival is
    // pending and there is no window effect.
    std::memset(record, 0, sizeof(ShipHyperspaceRecord));
    return record;
}

ShipHyperspaceRecord* spShipHyperspaceRecord(const Ship* ship)
{
    // The cast passes a null record through, so callers must test the result; the ship itself must
    // not be null.
    return static_cast<ShipHyperspaceRecord*>(ship->hyperspaceRecord);
}

int32_t spOpeningMovie(int32_t flag)
{
    // With flag 0, mission 1 plays the movie and returns 1, while mission 5 returns 5 without it.
    // A flag of 2 plays nothing and returns 2.
    if (flag == 0 && spCampaignState.missionNumber == 1) {
        animaticPlay(0, nullptr);
    }
    return flag != 0 ? flag : spCampaignState.missionNumber;
}

void spComputerPlayerHandOver(void* aiPlayer, int32_t enemy)
{
    auto* computer = static_cast<AIPlayer*>(aiPlayer);
    if (computer == nullptr) {
        // Without a computer player the current one stays as it was, and the enemy index is not
        // used.
        return;
    }
    aiCurrentPlayer = computer;
    computer->enemy = &universe.players[enemy];
}

int32_t spWhiteoutOn = 0;
float spWhiteoutLevel = 0.0f;

int32_t spGameInputLocked = 0;
int32_t spInputLockFlags = 0;

void spGameInputLock(int32_t flags)
{
    CALL_TRACE();
    // Flags gather over nested locks: a lock with 1 and then one with 2 leaves 3, so one unlock
    // gives back both cursor and keys.
    spInputLockFlags |= flags;
    // The tests below look at this call's flags, not the gathered ones. The selection is emptied
    // in place and the interface told; the unlock does not bring it back.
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
    // A plain flag and not a count, so the first unlock ends the lock however many calls set it.
    spGameInputLocked = 0;
    tbLockClear(TB_LOCK_SCRIPT_INPUT);
    if (spInputLockFlags & SP_LOCK_INTERFACE) {
        mrKeyInputResume();
    }
    if (spInputLockFlags & SP_LOCK_CURSOR) {
        mouseInputEnable();
    }
    // Cleared last, because the tests above read it to know what to undo. A second unlock then
    // finds no flags and resumes nothing.
    spInputLockFlags = 0;
}
