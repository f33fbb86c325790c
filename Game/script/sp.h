// Campaign: the game-input lock, the ships' hyperspace records and the
// hyperspace transit of single ships (sptransit) are built; the rest stands in
// until the module is built (each call only logged).
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/list.h"
#include "core/tweak.h"
#include "core/vecmath.h"

struct Ship;
struct SelectionList;

// Nonzero while a single-player campaign (or tutorial) game runs.
extern int32_t singlePlayerGame;
// The current campaign mission number.
extern int32_t singlePlayerMission;
// The universe blobs' biggest radius in mission 6.
extern float SINGLEPLAYER_BOBBIGGESTRADIUS_LEVEL6;
// The sphere radius of enemy ion cannon frigates in mission 14 (exempt from
// the sphere formation's radius cap).
extern float SINGLEPLAYER_MISSION14_SPHERE_OVERRIDE;
// Resource units the player starts a campaign mission with (200).
extern int32_t SINGLEPLAYER_STARTINGRUS;
// Seconds after which a fleet-intelligence wait ends once no subtitle shows.
extern float SUBMESSAGE_SAFETY_TIMEOUT;
// The hyperspace transit: the window's speed (a step) and the white-out's
// fade; the departure and arrival waits (a base and a random share); the
// step time after a window opens and after an arrival starts; the roll
// call's heading accuracy (a cosine), white-out hold and gathering range
// (squared).
extern float HYPERSPACE_SLICE_RATE;      // 0.075
extern float HYPERSPACE_BASE_WAITTIME;   // 3.0
extern float HYPERSPACE_RANDOM_WAITTIME; // 0.2
extern float HYPERSPACE_ACCELERATE_TIME; // 3.0
extern float HYPERSPACE_HEADINGACCURACY; // 0.98
extern float HYPERSPACE_WHITEOUTTIME;    // 0.2
extern float HYPERSPACE_DECELERATE_TIME; // 3.0
extern float HYPERSPACE_RANGE;           // 3000 squared
// The keys of "SinglePlayer.script" (the hyperspace window's and the gates'
// among them).
extern const TweakEntry spTweakTable[];

// Nonzero while the hyperspace roll-call screen lets the game's cursor modes
// show although a screen is open.
extern int32_t spRollCallCursorsAllowed;

// The campaign ends and the game returns to the main menu.
void spCampaignEnd();
// The local player has lost the mission.
void spMissionFailed();
// Raised when the mission's "hyperspace" objective is added.
extern int32_t spHyperspaceObjective;
// Seconds added to the next hyperspace departure times; every departure or
// arrival started by a script or a computer-player team resets it to 0.
extern float spHyperspaceInDelay;
// Nonzero while the campaign's hyperspace jump runs.
extern int32_t spHyperspaceState;
// Set while the campaign carries the fleet into the next mission (from the
// request of the next mission until the fleet has arrived): the fleet's
// construction factories stay.
extern int32_t spBetweenMissions;
// Resource units the player's collectors delivered in the campaign.
extern int32_t spCollectedResources;
// Set for a jump to the next mission; the universe tick moves the campaign on.
extern int32_t spNextMissionPending;

// Per-tick hyperspace step of the campaign (its jump stands in; it steps the
// transit lists).
void spHyperspaceStep();
// Moves the campaign to the next mission (and sets the blobs' biggest radius
// for it); mainLoadAborted tells whether it failed.
void spNextMission();
// Closes the in-game manager screens.
void spCloseGameScreens();
// End of a single-player level, run when the universe is cleared.
void spLevelEnd();
// A ship's hyperspace record: its transit and its window.  The first 72
// bytes are the saved form (little-endian words at these offsets; the effect
// word always 0); the effect object itself follows them and is not saved.
struct ShipHyperspaceRecord {
    int32_t arriving;        // 1 while an arrival asked by a script, a gate or an order is pending
    int32_t forced;          // the last departure step's: 1 for scripts and orders, 0 for the roll call
    int32_t throughGate;     // 1 when the ship leaves or arrives through a gate
    float arrivalPoint[4];   // x, y, z and the heading in degrees
    uint32_t savedEffect;    // the saved form's effect word: 0
    int32_t transitStep;     // SP_TRANSIT_*
    float stepTime;          // universe time the transit step waits for
    float departWait;        // the wait drawn for the departure
    Vector3 offset;          // from the reference ship at departure: along its heading, right and up
    float windowProgress;    // of the hyperspace window
    float windowSliceRate;
    int32_t windowState;     // HS_WINDOW_* of the window
    int32_t windowFlags;     // HS_WINDOW_HOLD
    struct Effect* windowEffect; // the window's effect; null when none
};
constexpr int32_t SP_HYPERSPACE_RECORD_SAVED_BYTES = 72;
static_assert(offsetof(ShipHyperspaceRecord, arrivalPoint) == 12 && offsetof(ShipHyperspaceRecord, savedEffect) == 28 &&
                  offsetof(ShipHyperspaceRecord, transitStep) == 32 && offsetof(ShipHyperspaceRecord, offset) == 44 &&
                  offsetof(ShipHyperspaceRecord, windowProgress) == 56 &&
                  offsetof(ShipHyperspaceRecord, windowState) == 64 &&
                  offsetof(ShipHyperspaceRecord, windowEffect) >= SP_HYPERSPACE_RECORD_SAVED_BYTES,
              "the saved words of the hyperspace record keep their offsets");
// Transit steps.
enum : int32_t {
    SP_TRANSIT_IDLE = 0,
    SP_TRANSIT_SCHEDULED = 1, // the departure waits for its time
    SP_TRANSIT_LEAVING = 2,   // the window is open, the ship leaving
    SP_TRANSIT_OUT = 4,       // in hyperspace, out of the universe
    SP_TRANSIT_PLACED = 6,    // back in the universe, waiting to arrive
    SP_TRANSIT_ARRIVING = 7,
};
// A zeroed hyperspace record for a new ship (a heap block).
void* spShipHyperspaceRecordNew();
// The ship's record; null for a ship without one.
ShipHyperspaceRecord* spShipHyperspaceRecord(const Ship* ship);
// Set by the scripts: the next end-of-mission jump fails (its windows open
// and close, no ship leaves).
extern int32_t spHyperspaceFails;
// Set by the scripts: in single player arriving windows stay open.
extern int32_t spArrivalHold;

// The transit of single ships.  Ships outside the universe wait in the
// pending list (object flag SOF_Hyperspace), each in a list node of its own;
// ships that scripts or orders send out are stepped in the out list until
// they have left.
extern LinkedList spPendingList;
extern struct SelectionBuffer spOutList;
// The ships leave through windows, the first one's place the reference of
// the others' (a ship with special flag 0x80 leaves at once, no window, and
// loses the flag); the ships attached to each go with it.  Ships already
// leaving are skipped.
void spShipsHyperspaceOut(const SelectionList* ships);
// The same through a gate: attached ships first, an instant departure keeps
// its flag, no in-delay and no host's time.
void spShipsGateOut(const SelectionList* ships);
// The ships of the pending list (and ships of the list docked in them) are
// asked to arrive at the position with the heading (degrees), each at its
// place relative to the first ship at the departure.
void spShipsHyperspaceInAt(const SelectionList* ships, const Vector3* position, float heading);
// The same through a gate, for the ships of the list only.
void spShipsGateInAt(const SelectionList* ships, const Vector3* position, float heading);
// 1 while the ship's arrival is pending (a ship without a record never is).
int32_t spShipHyperspaceInTransit(const Ship* ship);
// True while the ship is in the pending list or leaving in the out list.
bool spShipLeavingByHyperspace(const Ship* ship);
// Schedules the ship's departure: its place relative to the reference
// ship, a wait drawn from random stream 10 when the reference is another
// ship, the in-transit flag, and out of every order and target list.
void spShipDepartureSchedule(Ship* ship, const Ship* reference);
// One step of the ship's departure: its window opens when its time has
// come, then advances; once gone the ship leaves the universe (into the
// pending list, or freed when the roll call takes another player's ship).
// 1 when the ship is done.
int32_t spShipDepartureStep(Ship* ship, int32_t forced);
// One step of the ship's arrival at the point (x, y, z, heading in
// degrees): placed back in the universe at its place, then its window opens
// (at once when forced) and crosses; 1 once arrived.
int32_t spShipArrivalStep(Ship* ship, const float point[4], int32_t forced);
// The ship back in the universe's lists at the position, still, in the
// arrival frame turned about its up axis by the heading (degrees).
void spShipReenterUniverse(Ship* ship, const Vector3* position, float heading);
// Into the pending list; in single player the ship (and every game the
// ships docked in it) repaired and refuelled to its statics' maximums.
void spPendingAdd(Ship* ship);
// Empties the pending list of the local player's friends' ships (of all
// with all set): with destroy a ship out of the universe is freed, others
// go back to idle.
void spPendingRelease(int32_t destroy, int32_t all);
// Every tick: the out list's departures and the pending list's arrivals; a
// ship with special flag 0x40 is freed once out of the universe.  Also run
// by a multiplayer game whose options allow hyperspace.
void spHyperspaceListsStep();

// The campaign's share of a mission's optional forces (0 to 1); level lines
// scale their counts by it.
extern float spCampaignFraction;
// A named level point, or zero when there is none.
void spPointByName(Vector3* out, const char* name);
// The mission's level script; the warp script when the warp start flag is set.
void spLevelScriptLoad(const char* directory, const char* fileName);
void spWarpScriptLoad();

// A dying or freed ship leaves the out and pending lists.
void spForgetDeadShip(Ship* ship);

// Single-player game end.
void spGameEndCleanup();

// Single-player per-level reset.
void spLevelReset();

// Index 0 to 16 (the tutorial) of the mission script whose level watch it
// is, 17 for none, -1 for a function of no script; and back (none for 17, -1
// and every index outside the table).
int32_t spMissionIndexOfWatch(void (*watch)());
using SpLevelWatch = void (*)();
SpLevelWatch spMissionWatchFromIndex(int32_t index);

// The current mission's directory and file.
void spMissionPaths(char* directory, char* fileName);

// Starts a single-player game.
void spGameStart();

// Before mission 1 the opening movie; the mission number.
int32_t spOpeningMovie(int32_t flag);

// Player 1's computer player becomes the mission script's, with the enemy player.
void spComputerPlayerHandOver(void* aiPlayer, int32_t enemy);

// The hyperspace flash: on while it runs, and its progress 0 to 1.
extern int32_t spHyperspaceFlash;
extern float spHyperspaceFlashProgress;

// Nonzero while the campaign locks the player's game input.
extern int32_t spGameInputLocked;
// The game-input lock of the campaign's modal moments (cinematics, the roll
// call, the construction and research managers).  The flags add up until the
// unlock, which undoes every one of them; unlocking twice does nothing more.
// While locked the sensors manager stays shut and the task bar down (its own
// holder bit only: the managers' bits are theirs).
enum : int32_t {
    SP_LOCK_CURSOR = 1,    // the cursor hidden, mouse buttons ignored
    SP_LOCK_INTERFACE = 2, // the game view takes mouse input only
    SP_LOCK_SELECTION = 4, // the current selection is dropped
};
extern int32_t spInputLockFlags;
void spGameInputLock(int32_t flags);
void spGameInputUnlock();
// Nonzero when the end-of-mission hyperspace may be started; starts it when
// allowed.
extern int32_t spHyperspaceAvailable;
void spHyperspaceStart();
