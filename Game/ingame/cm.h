// Construction: the build jobs that every machine runs alike (cmjobs), the
// factories with their build rows and the carrier list (cmfactory), their
// saved-game chunks (cmsave) and the construction manager screen (cm).
//
// Two models of building advance once per universe tick, jobs first:
//   - build jobs, one per (ship type, race, player, creator), made and
//     changed only by executed build commands, charging their owners in
//     32-bit float and creating finished ships through the command layer;
//   - factory rows, one per ship type of every ship that can build, edited by
//     the screen for the local player.  Outside a network game the rows build
//     themselves, charging the local player in 16.16 fixed point; in a
//     network game they only show progress and every edit is also sent as a
//     build command.
// Main thread only.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/list.h"

struct PlayerRecord;
struct Region;
struct Ship;
struct ShipStatics;

// Ship types a factory has rows for.
constexpr int32_t CM_BUILDABLE_TYPES = 35;
constexpr int32_t CM_SHIP_TYPES = 59;

// Build command operations and the flags of an add's count word.
enum : int32_t { CM_JOB_ADD = 1, CM_JOB_PAUSE = 2, CM_JOB_RESUME = 3, CM_JOB_CANCEL = 4 };
constexpr uint32_t CM_COUNT_SET = 0x8000;
constexpr uint32_t CM_COUNT_LOWER = 0x4000;

// Speech events of building (for the local player).
constexpr uint32_t CM_SPEECH_RESOURCES_OUT = 0x020008A0u;
constexpr uint32_t CM_SPEECH_RESOURCES_OUT_FINISHING = 0x02000894u;
constexpr uint32_t CM_SPEECH_SHIP_BUILT = 0x020008A7u; // variation: the ship type

struct BuildJob {
    ListNode node;
    int32_t count;     // ships still to build; 0 or less: removed on the next tick
    int32_t shipType;
    int32_t race;
    int32_t cost;      // the statics' buildCost
    float costPerTick; // cost / buildTime
    float spent;       // charged for the ship in progress
    int32_t buildTime; // ticks per ship
    int32_t ticksLeft;
    int32_t player;    // owner's player index
    Ship* creator;
    int32_t paused;
};

struct BuildRow {
    int32_t count;      // ships of the batch still to finish
    int32_t total;      // ships ordered in the batch; 0 once it ends
    int32_t buildTicks; // build time of the ship in progress
    int32_t ticksLeft;
    int32_t fraction;   // low 16 bits of the 16.16 charge
    int32_t selected;   // selected on the screen
    int32_t paused;
    int32_t spent;      // whole units charged for the batch, less buildCost per finished ship
    ShipStatics* statics; // null until first ordered
};

struct BuildFactory {
    ListNode node;
    Ship* ship;
    int32_t bigShips; // the statics' canBuildBigShips
    BuildRow rows[CM_BUILDABLE_TYPES];
};

// A row of a construction ship list: a ship type or a class heading.
struct ShipListEntry {
    int32_t pending; // chosen on the screen, not ordered yet; -1 ends a list
    uint8_t kind;    // 1 ship, 0 class heading
    uint8_t state;   // ship: 0 shown, 1 hidden; heading: 2 shown, 3 hidden
    uint8_t spare[2];
    int32_t value;   // the ship type, or the class of a heading
    ShipStatics* statics;
};

struct CarrierEntry {
    Ship* carrier;
    PlayerRecord* owner;
};

// Per game: jobs, factories, carriers (in order of creation).
extern LinkedList cmJobs;
extern LinkedList cmFactories;
extern CarrierEntry* cmCarriers;
extern int32_t cmCarrierCount;
// The local player's first four carriers, rebuilt by cmCarrierSlotsRefresh.
constexpr int32_t CM_CARRIER_SLOTS = 4;
extern Ship* cmCarrierSlots[CM_CARRIER_SLOTS];
extern int32_t cmCarrierSlotCount;
// The factory the screen shows (null while closed); the list in use.
extern BuildFactory* cmCurrentFactory;
extern ShipListEntry* cmShipList;
// Per ship type: ships the local rows of a network game finished that no
// job has created yet (counted against the unit caps).
extern int32_t cmPendingBuilt[CM_SHIP_TYPES];
extern int32_t cmBuildFrozen;
extern int32_t cmResourcesWarnArmed;

// ---- jobs -------------------------------------------------------------------

void cmJobsFree();
// Frees every job (game start).
void cmJobsClear();
// One build command as every machine executes it (the command layer checked
// the creator and the player): 1 add with the count word's flags, 2 pause,
// 3 resume, 4 cancel with refund.  Only the low 16 bits of the count word and
// of the player index count.  An unknown operation is dropped with a debug
// message.
void cmBuildCommandRun(int32_t operation, int32_t countWord, int32_t shipType, int32_t race, int32_t playerIndex,
                       Ship* creator);
// One tick of every job.
void cmJobsUpdate();
// A signed change of the job owner's resource units, clamped at 0.
void cmPlayerResourcesCharge(const BuildJob* job, int32_t amount);

// ---- factories --------------------------------------------------------------

// A new ship that can build ships; a carrier also joins the carrier list.
BuildFactory* cmFactoryAdd(Ship* ship, int32_t bigShips);
// Frees every factory and the carrier list (game end), and empties the slots;
// nothing while the campaign carries the fleet into the next mission.
void cmFactoriesClear();
// The same without the slots (what a refused load read).
void cmFactoriesFree();
// A ship leaves the game: its factory, its jobs and its carrier entry go.
void cmShipDied(Ship* ship);
BuildFactory* cmFactoryFind(const Ship* ship);
BuildRow* cmFactoryRowGet(int32_t shipType);
// The screen's row edits on a factory's rows.
void cmFactoryRowOrder(BuildFactory* factory, ShipStatics* statics, int32_t n);
bool cmFactoryRowIncrement(BuildFactory* factory, ShipListEntry* entry);
void cmFactoryRowDecrement(BuildFactory* factory, ShipListEntry* entry);
// One tick of the local player's rows.
void cmFactoriesUpdate();
void cmBuildFreeze();
void cmBuildUnfreeze();
// Makes the local mothership's factory current and finishes the type's ship
// in progress on the next tick that may charge.
void cmMothershipRowClear(int32_t shipType);
void cmCarrierSlotsRefresh();

// ---- saved games --------------------------------------------------------------

void cmFactoriesSave();
// False (and the file refused) for a bad chunk: a wrong size or count, an
// object index naming no ship that can build, a player index outside the game.
bool cmFactoriesLoad();
void cmJobsSave();
bool cmJobsLoad();

// ---- the screen ----------------------------------------------------------------

// Rows a page of the ship list holds.
constexpr int32_t CM_PAGE = 18;
// The regions of the draw callbacks (marked dirty together).
enum : int32_t {
    CM_REGION_SHIPS, CM_REGION_NUMBERS, CM_REGION_COSTS, CM_REGION_REMOVE, CM_REGION_ADD, CM_REGION_RUS,
    CM_REGION_TOTAL_COST, CM_REGION_TOTAL_SHIPS, CM_REGION_MOTHERSHIP, CM_DRAW_REGIONS = CM_REGION_MOTHERSHIP + 5,
};
struct UicScrollBar;
// The screen's state; the factory index and the rows outlive a closing.
struct CmScreenState {
    int32_t open;
    Region* base;            // the open screen's base region
    int32_t factoryIndex;    // 0 the mothership, 1-4 the carrier slots
    int16_t scrollTop;       // the first shown entry drawn
    int32_t shownCount;      // shown ships and headings
    int32_t arrowRow;        // list index of the arrow row, -1 none
    int32_t addClicked;      // the next arrow draw fills the arrow row's triangle
    int32_t removeClicked;
    float arrowDue;          // game time of the next held-arrow step
    int32_t flashEntry;      // list index of the entry refused at the caps
    float flashTime;
    int32_t forcedRedraws;
    int32_t overlayWasShown; // the information overlay was shown before opening
    UicScrollBar* scroller;
};
extern CmScreenState cmScreen;

// The list of a race (0-3) and bigShips flag; null for other races.
ShipListEntry* cmShipListFor(int32_t race, int32_t bigShips);
// Whether the factory ship's list has the type (and, with checkResearch,
// its owner has researched it); the computer player asks.
bool cmShipTypeBuildable(const Ship* ship, int32_t shipType, bool checkResearch);
// Makes the ship's factory (the local mothership's for none or a ship that
// cannot build) current: its list, pending counts 0, rows deselected.
void cmFactorySelect(Ship* ship);
// Ships shown when researched and loaded; headings when a ship of theirs is.
void cmShipListVisibilityUpdate();
// The ship view shows its type if it is a shown ship of the list, else the first.
void cmShipViewTypeChoose();
// Moves the scroll top by lines, kept in 0..shown count - page.
void cmScrollBy(int32_t lines);
// The list index of the shown ship on the line at screen row y of the
// region, -1 for a heading, a line past the list or outside the page.
int32_t cmListRowAt(const Region* region, int32_t y);
// The input of the ship list and the two arrow columns.
uint32_t cmShipListProcess(Region* region, uintptr_t id, uint32_t event, uint32_t data);
uint32_t cmAddArrowProcess(Region* region, uintptr_t id, uint32_t event, uint32_t data);
uint32_t cmRemoveArrowProcess(Region* region, uintptr_t id, uint32_t event, uint32_t data);
// Ships pending and in production; their cost still to pay.
int32_t cmTotalShips();
int32_t cmTotalCost();

// The factory pictures of the two races, a mothership ("icon1") and a
// carrier ("icon2"), with their textures (-1 until first drawn).  The
// construction and the launch managers load a set each.
struct LifHeader;
struct PrimRect;
struct CmRacePictures {
    LifHeader* image[2][2]; // [race][0 mothership, 1 carrier]
    int32_t texture[2][2];
};
void cmRacePicturesLoad(CmRacePictures* pictures);
void cmRacePicturesFree(CmRacePictures* pictures);
// Deletes the textures (before a renderer change); the next draw makes them.
void cmRacePicturesDiscard(CmRacePictures* pictures);
// The local player's picture of a mothership or carrier, scaled into the
// rectangle; nothing for a race without pictures.
void cmRacePictureDraw(CmRacePictures* pictures, bool carrier, const PrimRect* rect);
// The construction manager's set: loaded at start-up, freed at shutdown,
// its textures discarded before a renderer change.
void cmTexturesLoad();
void cmTexturesFree();
void cmTexturesDiscard();

// A key in the construction manager's capture mode; nonzero when it used the key.
int cmKeyPressed(int key, int shift);
void cmInit();
void cmExit();
// Opens "Construction_manager" over the parent for the ship's factory (none:
// the one chosen last); 0 when refused (playback, pause, the tutorial, the
// sensors manager zooming, no mothership, already open).
int32_t cmScreenOpen(Region* parent, Ship* ship);
// Closes the screen when it is open.
void cmCloseIfOpen();
// The current factory's lists are shown again (research or statics changed).
void cmFactoryCurrentRefresh();
// The screen is to be drawn again.
void cmScreenDirty();
// A ship list entry flashes (its order was refused).
void cmEntryFlash(ShipListEntry* entry);
// Clears the per-type counts of queued builds.
void cmQueuedBuildsClear();
