// Research: the dependency tables of "ResearchDepend.script", every player's
// researched technologies, topics and six labs, the research step with its
// lab-speed rule, grants, build permissions and the queries which ship types
// a player may build and what they still need.  The research fields live in
// the player record (PlayerResearch); in a network game they change only
// inside universe ticks and through executed research commands.  The
// research manager screen is a stand-in until it is built.  Main thread only.
#pragma once
#include <cstddef>
#include <cstdint>

struct PlayerRecord;
struct ResearchTopic;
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

// The research manager screen: stand-in until it is built (never open).
extern int32_t rmScreenActive;
void rmScreenOpen(Region* parent, Ship* ship);
void rmScreenRefresh();
