// The campaign: its state record and saved chunks, the game-input lock, the
// ships' hyperspace records and the hyperspace transit of single ships
// (sptransit).  The mission flow (spmission), the developer warp start
// (spwarp), the end-of-mission jump (sphyperspace) and the cinematics
// between missions (spnis) are built in the other sp files.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/list.h"
#include "core/tweak.h"
#include "core/vecmath.h"
#include "orders/sellist.h"

struct Ship;
struct SelectionList;

// Nonzero while a single-player campaign (or tutorial) game runs.
extern int32_t singlePlayerGame;

// The campaign's state record, one per game (reset by spLevelReset, kept
// across missions, saved whole by spSaveState).  Its saved form is a block
// of 21 little-endian 32-bit words at these offsets:
//
//    0 missionNumber       1 to 16
//    4 completeNis         cinematic of the mission file's "onMissionComplete"
//    8 completeHyperspace  0 when that line says "NOHYPERSPACE", else 1
//   12 loadNis             cinematic of "onMissionLoad", played after a jump
//   16 hyperspaceState     the end-of-mission jump's state, 0 idle
//   20 savedAutoLaunch     the local player's auto-launch bits during the jump
//   24 reserved
//   28 shipsDocked         roll-call counts: ships ready
//   32 shipsRemaining      and ships still outside
//   36 departStep          sub-step of the departure state
//   40 stateTime    (f32)  universe time the jump's state waits for
//   44 pendingList         3 words: written 0, 0, count; rebuilt from its own chunk
//   56 rusHarvested        resource units player 0's collectors delivered this mission
//   60 outList             2 words: written capacity, 0; rebuilt from its own chunk
//   68 computerManagersOn  player 1's managers may run
//   72 asteroidsCanMove    the smallest asteroids move in single player
//   76 hyperspaceAllowed   the mission has granted the end-of-mission jump
//   80 hyperspaceFails     the next end-of-mission jump fails
struct SpCampaignState {
    int32_t missionNumber;
    int32_t completeNis;
    int32_t completeHyperspace;
    int32_t loadNis;
    int32_t hyperspaceState;
    int32_t savedAutoLaunch;
    int32_t reserved;
    int32_t shipsDocked;
    int32_t shipsRemaining;
    int32_t departStep;
    float stateTime;
    LinkedList pendingList;
    int32_t rusHarvested;
    SelectionBuffer outList;
    int32_t computerManagersOn;
    int32_t asteroidsCanMove;
    int32_t hyperspaceAllowed;
    int32_t hyperspaceFails;
};
constexpr int32_t SP_CAMPAIGN_STATE_BYTES = 84;
extern SpCampaignState spCampaignState;
// Other modules' names for fields of the record.
extern int32_t& singlePlayerMission; // missionNumber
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
// Raised when the mission's "hyperspace" objective is added
// (hyperspaceAllowed).
extern int32_t& spHyperspaceObjective;
// Seconds added to the next hyperspace departure times; every departure or
// arrival started by a script or a computer-player team resets it to 0.
extern float spHyperspaceInDelay;
// Nonzero while the campaign's hyperspace jump runs (hyperspaceState).
extern int32_t& spHyperspaceState;
// Set while the campaign carries the fleet into the next mission (from the
// request of the next mission until the fleet has arrived): the fleet's
// construction factories stay.
extern int32_t spBetweenMissions;
// Resource units the player's collectors delivered in the mission
// (rusHarvested).
extern int32_t& spCollectedResources;
// Set for a jump to the next mission; the universe tick moves the campaign on.
extern int32_t spNextMissionPending;

// Per-tick step of the campaign in single player: the scripts' cinematic
// requests, the transit lists, the trader screen's request and the
// end-of-mission jump's state.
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
// and close, no ship leaves; hyperspaceFails).
extern int32_t& spHyperspaceFails;
// Set by the scripts: in single player arriving windows stay open.
extern int32_t spArrivalHold;

// The transit of single ships.  Ships outside the universe wait in the
// pending list (object flag SOF_Hyperspace), each in a list node of its own;
// ships that scripts or orders send out are stepped in the out list until
// they have left.
extern LinkedList& spPendingList;  // pendingList
extern SelectionBuffer& spOutList; // outList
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

// The developer warp start's fleet from "Warp.script" ("WarpFleet" type
// count, "WarpStartRU" units): its ship types (and a mothership of player
// 0's race) marked as needed while the statics pass reads a warp start's
// mission file; its strength added to spFleetStrength (the units with the
// ships' build costs); and the fleet itself, a mothership of player 0 at the
// start point (x, y, z, heading in degrees) with the ships in its parade,
// snapped into place.  A "WarpFleet" name that is no ship type is fatal.
void spWarpScriptLoad();
void spWarpFleetStrength();
void spWarpFleetCreate(const float point[4]);
// The technologies bought and offered by the time the campaign reaches the
// mission.
void spWarpTechGrant(int32_t mission);
// Starts the level's music track when the level names one.
void spLevelMusicStart();

// A dying or freed ship leaves the out and pending lists.
void spForgetDeadShip(Ship* ship);

// Single-player game end.
void spGameEndCleanup();

// Single-player per-level reset.
void spLevelReset();

// Index 0 to 16 (the tutorial) of the mission script whose level watch it
// is, 17 for none, -1 for a function of no script; and back (none for 17, -1
// and every index outside the table).
using SpLevelWatch = void (*)();
int32_t spMissionIndexOfWatch(SpLevelWatch watch);
SpLevelWatch spMissionWatchFromIndex(int32_t index);
// The table itself: the watch of index 0 to 16, none for any other.
SpLevelWatch spMissionWatchByIndex(int32_t index);

// --- mission flow -----------------------------------------------------------

// A mission's directory ("SinglePlayer\MissionNN\") and file name
// ("MissionNN.mission"), written by spMissionPaths; every reader of a
// campaign mission file takes these two.
constexpr size_t SP_MISSION_DIRECTORY_BYTES = 32;
constexpr size_t SP_MISSION_FILE_BYTES = 20;
extern char spMissionDirectory[SP_MISSION_DIRECTORY_BYTES];
extern char spMissionFile[SP_MISSION_FILE_BYTES];
void spMissionPaths(int32_t mission);
// 0, or the mission a developer warp start begins at (per game).
extern int32_t spWarpMission;
// The first line of "Warp.script": the mission of "WarpTo n" for n of 2 to
// 16; 0 when the file is absent, empty, malformed or names another mission.
int32_t spWarpTargetRead();
// The campaign keywords of a mission file (defaults first; player 1 the
// other player race unless the file names one).
void spLevelScriptLoad(const char* directory, const char* fileName);
// The fleet-strength rule: the base strengths of missions 0 to 23 (from
// "BaseFleetStrengthForLevel" lines, a mission number and a low and a high
// strength; other numbers are ignored), the accumulator a strength function
// adds to, and the ratio 0 to 1 that the level lines scale their counts by.
constexpr int32_t SP_FLEET_STRENGTH_LEVELS = 24;
extern float spBaseFleetStrengthLow[SP_FLEET_STRENGTH_LEVELS];
extern float spBaseFleetStrengthHigh[SP_FLEET_STRENGTH_LEVELS];
extern float spFleetStrength;
extern float spFleetStrengthRatio;
void spReadBaseFleetStrength(const char* directory, char* value, void* destination, size_t size);
// Sets spFleetStrengthRatio for the mission from the strength that the
// function leaves in spFleetStrength (not called when the mission has no
// base strengths).
void spFleetStrengthRatioCompute(int32_t mission, void (*strength)());
// The strength of player 0's ships in the pending list (with the ships
// docked in them, a DDDFrigate's drones excepted; motherships count 0) and
// player 0's resource units.
void spPendingFleetStrength();
// Mission 10: player 1's carriers get flag 0x20 of their third flags word.
void spMissionSpecialSetup();
// Starts mission 1 to 16's script; any other number is fatal.
void spMissionScriptStart(int32_t mission);
// A named level point {x, y, z, fourth value (a heading for start points)};
// zeros and 0 when missing.
int32_t spPointByName(float out[4], const char* name);
int32_t spStartPointGet(float out[4]);
int32_t spCameraStartPosition(Vector3* out);
// Starts a new campaign's first mission (or a warp start's mission).
void spGameStart();
// Before mission 1 the opening movie (flag 0); the flag when nonzero, else
// the mission number.
int32_t spOpeningMovie(int32_t flag);
// Raised when the campaign is over: the game-over step returns to the main
// menu instead of the single-player game-over screen.
extern int32_t spCampaignEnded;
// Lets go of the out list (its ships went with the universe); the next
// departure makes a new one.
void spOutListClear();

// --- cinematics between and inside missions -----------------------------------

constexpr int32_t SP_NIS_COUNT = 12;
constexpr int32_t SP_NIS_OPENING = 1;
// The campaign cinematic and short cinematic playing, -1 when none.
extern int32_t spCurrentNis;
extern int32_t spCurrentNislet;
// The cinematic file being played ("" when none).
extern std::string spNisPlayingName;
// The campaign cinematic's file names by player 0's race and its centring
// flag; false (nothing chosen) for a number outside 1 to 12.
bool spNisSelect(std::string* nisName, std::string* scriptName, int32_t* centre, int32_t nis);
// A short cinematic's names (10 x row + slot, the race suffix of the current
// player where the slot has one); false for an empty slot.
bool spNisletSelect(std::string* nisName, std::string* scriptName, int32_t nislet);
// Locks the game input and starts the cinematic at the point (x, y, z,
// heading in degrees); its end calls spNisFinished.  A cinematic whose file
// is not in the data is reported and ends at once, so the mission goes on.
void spNisPlay(const std::string& nisName, const std::string& scriptName, int32_t centre, const float point[4]);
// spNisSelect and spNisPlay at "StartPointPlayer".
void spNisStartAtPlayer(int32_t nis);
// The scripts' requests "PlayNis" and "PlayNislet" (read after any team
// prefix and deleted; 0 plays nothing), then the cinematics task's requests.
void spNisRequestsStep();
// The end of a campaign cinematic: "Nis%dComplete" or "Nislet%dComplete"
// set to 1, the input unlocked; after the opening cinematic the local
// player's mothership is its first one in the universe.
void spNisFinished();
// Closes the game screens, then locks the input with the flags.
void spCinematicInputLock(int32_t flags);

// The computer player becomes the current one, the enemy player its enemy
// (none for a game without one).
void spComputerPlayerHandOver(void* aiPlayer, int32_t enemy);

// The hyperspace flash: on while it runs, and its progress 0 to 1.
extern int32_t spWhiteoutOn;
extern float spWhiteoutLevel;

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
// Nonzero when the end-of-mission hyperspace may be started
// (hyperspaceAllowed).
extern int32_t& spHyperspaceAvailable;

// --- the end-of-mission jump ----------------------------------------------------

// Bits of a ship's second flags word: the ship goes with the roll call; it
// joined the mothership's parade for it.
constexpr uint32_t SP_SHIP2_GOES = 0x80;
constexpr uint32_t SP_SHIP2_PARADE = 0x10000;
// Starts the jump when the mission allows it (the permission is used up
// even when the jump is called off): the strike craft are called in, the
// capital ships form a parade around the mothership, the input is locked
// and the roll call opens.  The jump's state, 0 when refused.
int32_t spHyperspaceStart();
// A friendly capital ship (neither cryo tray nor probe nor being salvaged)
// that goes with the roll call.
bool spShipGoesWithRollCall(const Ship* ship);
// The roll-call counts over the friendly ships (neither cryo trays nor
// probes nor ships being salvaged): docked ships and flagged capital ships
// are ready, strike craft outside and unflagged capital ships remain.
void spRollCallCount();
// One gathering pass: flagged capital ships turn to the mothership's
// heading (each not yet aligned remains), unflagged ones within the range
// are flagged (unless launching) and the others fly to the mothership.
// True when every flagged ship is aligned.
bool spRollCallGather();
struct FibAtom;
struct Region;
// The roll-call screen's buttons (only while the roll call runs) and
// counters.
void AbortHyperspace(const char* name, FibAtom* atom);
void GoNowHyperspace(const char* name, FibAtom* atom);
void ShipsRemainingDraw(FibAtom* atom, Region* region);
void ShipsDockedDraw(FibAtom* atom, Region* region);
// Closes the roll-call screen when it is open.
void spHyperspaceScreenClose();
// Closes it and unloads its screen file (the end of a game).
void spRollCallScreenUnload();

// Saved games: the campaign's chunks, right after the computer players'
// (every game, single player or not).  Before the objects are written the
// ships of the pending list (and the ships docked in them) join the saved
// object table, since they are in no list of the universe.
void spSaveTableAdd();
// Writes the state block, the pending list (an object list) and the out
// list (a selection).
void spSaveState();
// Reads them back, checked: a block field out of its range, a pending or
// out-list entry that is no ship with a hyperspace record, or a ship listed
// twice refuses the file (with a message that names the fault).  False when
// refused; the lists are empty then.
bool spLoadState();
// Lets go of the lists a refused load had built (the ships are the saved
// game's to free).
void spLoadAbandon();
