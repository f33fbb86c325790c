// Research: the dependency tables of "ResearchDepend.script", every player's
// researched technologies, topics and six labs, the research step with its
// lab-speed rule, grants, build permissions and the queries which ship types
// a player may build and what they still need.  The research fields live in
// the player record (PlayerResearch); in a network game they change only
// inside universe ticks and through executed research commands.  The
// research manager screen ("Research_Manager" of "Research_Manager.fib")
// shows the local player's technologies and six labs and starts and stops
// research (rmscreen: opening, the list, the buttons, the lab clicks;
// rmdraw: the labs, connectors, picture and description).  Main thread only.
#pragma once
#include <cstddef>
#include <cstdint>

struct LifHeader;
struct PrimRect;
struct PlayerRecord;
struct ResearchLab;
struct ResearchTopic;
struct UicListWindow;
struct Region;
struct Ship;

// Technologies 0-29; bit t of a mask stands for technology t.
constexpr int32_t RM_TECHNOLOGIES = 30;
constexpr uint32_t RM_ALL_TECHNOLOGIES = 0x7FFFFFFFu;
// Bit 31 of a ship-type entry: the type may not be built; of a prerequisite
// entry: the technology can never be started.
constexpr uint32_t RM_FORBIDDEN = 0x80000000u;

// A dependency table: 0-33 the technologies each ship type needs, 34 unused,
// 35 + t the direct prerequisites of technology t, 65 + t its research time
// (research steps at one lab), 95 unused.
constexpr int32_t RM_TABLE_ENTRIES = 96;
constexpr int32_t RM_SHIP_ENTRIES = 34;
constexpr int32_t RM_PREREQ_AT = 35;
constexpr int32_t RM_TIME_AT = 65;
// The six tables, in the order of their key prefixes.
enum : int32_t { RM_SPR1, RM_SPR2, RM_MPR1, RM_MPR2, RM_MPCR1, RM_MPCR2, RM_TABLES };
extern int32_t rmDepTables[RM_TABLES][RM_TABLE_ENTRIES];

// Speech events of research.
constexpr uint32_t RM_SPEECH_DONE_R1 = 0x820008AFu;       // variation: the technology
constexpr uint32_t RM_SPEECH_DONE_R2 = 0x820008B0u;
constexpr uint32_t RM_SPEECH_SHIP_AVAILABLE = 0x820008B1u; // variation: the ship type

// Identifier of technology t ("NewAlloys"...), null outside 0-29; the index
// of an identifier (any case), -1 when unknown.
const char* rmTechName(int32_t technology);
int32_t rmTechFromName(const char* name);

// Start-up: loads the tables; shutdown.
void rmInit();
void rmExit();
// Clears the ship and prerequisite entries of every table and loads the
// script again: every permission changed during a game is undone.
void rmDependenciesReset();
// Loads "ResearchDepend.script" into the tables (without clearing them).
void rmDependenciesLoad();
// The two value parsers of the script (tweak parsers; destination is a
// table): a first word naming a ship type 0-33 (a technology), then
// technology identifiers separated by blanks or commas; their mask replaces
// that entry, an unknown identifier setting bit 31.
void rmShipDependRead(const char* directory, char* value, void* destination, size_t size);
void rmTechDependRead(const char* directory, char* value, void* destination, size_t size);

// A player for a new game: flag, nothing or everything researched, its table,
// no topics, no labs.
void rmPlayerInit(PlayerRecord* player, int32_t flag, int32_t allResearched);
// Points the player at the table of the game kind and its race (races other
// than the first two keep their pointer).
void rmDepTableSelect(PlayerRecord* player);
// Allows (clears bit 31) or forbids (sets it) ship type 0-34 for race 0 or 1
// in its three tables; other types and races are ignored.
void rmShipTypeAllowSet(int32_t race, int32_t shipType, bool allow);

void rmTechGrant(PlayerRecord* player, uint32_t mask);
// Grants every missing direct prerequisite of the technology, then it.
void rmTechGrantAll(PlayerRecord* player, int32_t technology);
bool rmResearchActive(const PlayerRecord* player);
// True when the type is not forbidden and every technology it needs is researched.
bool rmShipTypeResearched(const PlayerRecord* player, int32_t shipType);
// The technologies a ship type still needs, with their prerequisites; their number.
uint32_t rmShipTechsMissing(const PlayerRecord* player, int32_t shipType);
int32_t rmMissingTechCount(const PlayerRecord* player, int32_t shipType);
// The technology's direct prerequisites (with technology 0's when it is one).
uint32_t rmTechPrereqMask(const PlayerRecord* player, int32_t technology);
// The highest missing direct prerequisite of the technology, -1 when none.
int32_t rmTechNextMissing(const PlayerRecord* player, int32_t technology);

// Labs.  An index outside 0-5 is ignored.
int32_t rmIdleLabFind(const PlayerRecord* player);
void rmLabAdd(PlayerRecord* player);
void rmLabLose(PlayerRecord* player);
// Puts an existing lab on a technology 0-29 (a researching lab leaves its
// old topic first); a lab slot without a lab is ignored.
void rmLabAssign(PlayerRecord* player, int32_t lab, int32_t technology);
// Takes a researching lab off its topic; the lab becomes idle.
void rmLabClear(PlayerRecord* player, int32_t lab);
ResearchTopic* rmTopicFind(PlayerRecord* player, int32_t technology);
// Computer player: puts idle labs on what the ship type still needs; true
// when any lab was assigned.
bool rmLabsAssignForShip(PlayerRecord* player, int32_t shipType);

// One research step for every player (once per second of game time).
void rmResearchUpdate();

// The table index (RM_SPR1...) of the game kind for race 0 or 1.
int32_t rmGameTable(int32_t race);

// ---- the research manager screen -------------------------------------------

// A row of the technology list: a heading (kind 0, value 0-3), a technology
// (kind 1, value the technology) or the end (kind -1).
enum : int16_t { RM_ROW_HEADING = 0, RM_ROW_TECH = 1, RM_ROW_END = -1 };
// Row states: a technology that can be started, is not available (not
// listed), is being researched or is researched; a heading shown or hidden.
enum : uint16_t {
    RM_TECH_STARTABLE = 0,
    RM_TECH_UNAVAILABLE = 1,
    RM_TECH_RESEARCHING = 2,
    RM_TECH_RESEARCHED = 4,
    RM_HEADING_SHOWN = 5,
    RM_HEADING_HIDDEN = 6,
};
struct ResearchListRow {
    int16_t kind;
    uint16_t state;
    int32_t value;
};
// The list of each table: the fixed order of headings and technologies,
// without the technologies no ship type of that table needs.
constexpr int32_t RM_ROW_ROOM = 36;
extern ResearchListRow rmTechLists[RM_TABLES][RM_ROW_ROOM];
// Fills the list of table number 1-6 (SPR1...MPCR2) from the table.
void rmTechListBuild(int32_t number, const int32_t* table);
// Whether a ship type entry 0-33 of the table needs the technology.
bool rmTechUsedByShips(int32_t technology, const int32_t* table);

// One of the screen's six lab slots (one per lab of the player record).
constexpr int32_t RM_LAB_SLOTS = 6;
struct RmLabSlot {
    uint16_t number;   // 1-6
    uint16_t selected;
    int32_t scan;      // the scan line's place, in 1/65536 of the bar
    ResearchLab* lab;  // the local player's lab
};

// The technology pictures last shown (shared with the trader).
struct RmImageEntry {
    LifHeader* image;
    int32_t texture; // -1 none
    int32_t technology;
    int32_t race;
    float lastUse;   // universe time
};
constexpr int32_t RM_IMAGE_CACHE = 6;
extern RmImageEntry rmImageCache[RM_IMAGE_CACHE];
// Binds the picture of the technology for the local race, loading it into
// the least recently used entry when no entry holds it.
void rmTechImageBind(int32_t technology);

// The screen's regions remembered for redraw requests.
enum : int32_t {
    RM_REGION_LAB = 0,        // six
    RM_REGION_CONNECTOR = 6,  // six
    RM_REGION_BRIEF = 12,
    RM_REGION_IMAGE,
    RM_REGION_LINK,
    RM_REGIONS,
};

struct RmScreenState {
    Region* base;
    UicListWindow* list;
    ResearchListRow* rows; // the list chosen at opening
    int32_t selectedTech;  // -1 none
    int32_t extendedInfo;  // the description over the picture
    int32_t severalLabs;   // the selected labs share a topic
    int32_t countdown;     // frames lab 1 still asks for a full redraw
    float phase;           // the connectors' animation, 0 to 2
    float phaseTime;       // universe time of its last step
    int32_t overlayWasShown;
    RmLabSlot labs[RM_LAB_SLOTS];
    Region* regions[RM_REGIONS];
};
// Per opening (the lab slots and the list chosen again at each opening).
extern RmScreenState rmScreen;
// Set while the screen is open.
extern int32_t rmScreenActive;

// Opens the screen under the parent: 0 (nothing changes) in playback, while
// paused, without a lab or when the tutorial forbids it, else 1.
int32_t rmScreenOpen(Region* parent);
void rmCloseIfOpen();
// The rows' states from the local player's research, the list's items when
// the rows shown changed, redraw requests.
void rmScreenRefresh();
// Deselects the slot of lab 0-5.
void rmLabSelectClear(int32_t lab);
// The lab icons and fonts; the cached pictures, icons and the screen file
// freed; every texture of the pictures deleted before a renderer change (the
// pictures stay and make their textures again when next drawn).
void rmTexturesLoad();
void rmTexturesFree();
void rmTexturesDiscard();

// A loaded picture and its texture (-1 until its first use): drawn scaled
// into the rectangle (nothing without an image); its texture deleted (made
// again on the next use); freed, both set to none.
void rmPictureDraw(const LifHeader* image, int32_t* texture, const PrimRect* rect);
void rmPictureTextureDrop(int32_t* texture);
void rmPictureFree(LifHeader** image, int32_t* texture);

// Localised texts of a technology: its name for race 0 or 1, its first
// race's name, its description for the race ("" when unknown).
const char* rmTechDisplayName(int32_t technology, int32_t race);
const char* rmTechBaseDisplayName(int32_t technology);
const char* rmTechDescription(int32_t technology, int32_t race);
// Appends to the text in destination (capacity bytes with its terminator)
// the blanks and hyphens at source, then the characters up to the next blank,
// hyphen, line feed or end; characters beyond the room are passed over.
// Returns the place reached in source.
const char* rmNextWordCopy(char* destination, size_t capacity, const char* source);
// The description with the list of ship types the technology completes
// for the player (the other race's types left out), at most capacity - 1
// characters.
void rmDescriptionCompose(char* out, size_t capacity, const PlayerRecord* player, int32_t technology);
