// Nebulae: chains of glowing tubes ("tendrils") strung between invisible
// anchor points ("chunks").  A level's "Nebula" layout scatters candidate
// chunks in a box and links them into chains under distance and angle rules;
// every chunk that got a tendril becomes a harvestable universe object.  The
// chunks drift slowly; harvesting fades their tendrils; a chunk whose object
// goes splits its chains.  The tunables of "Nebulae.script".
//
// Random draws: nebulae's stream 5 (placement, tendril colours, drift
// speeds) and the clouds' stream 4 (drift directions).  Creation and drift
// are simulation: the same on every machine.
#pragma once
#include <cstdint>

#include "core/tweak.h"
#include "core/vecmath.h"

struct UnivObject;
struct ResourceObject;

constexpr int32_t NEB_MAX_NEBULAE = 8;
constexpr int32_t NEB_CHUNK_TENDRILS = 3;

// Chunk flags.
constexpr uint32_t NEB_CHUNK_DROPPED = 0x1; // got no tendril (creation only)
constexpr uint32_t NEB_CHUNK_TAKEN = 0x2;   // in the chain being linked (creation only)
constexpr uint32_t NEB_CHUNK_DEAD = 0x4;    // its object went away, or weapons harvested it out
// Tendril flags.
constexpr uint32_t NEB_TENDRIL_HIDDEN = 0x1;
constexpr uint32_t NEB_TENDRIL_CHAIN_START = 0x2;
constexpr uint32_t NEB_TENDRIL_CHAIN_END = 0x4;
constexpr uint32_t NEB_TENDRIL_BUILT = 0x8; // tube geometry made (drawing)
// Which end of a tendril a chunk is.
constexpr uint32_t NEB_END_FIRST = 1;
constexpr uint32_t NEB_END_SECOND = 2;

constexpr int32_t NEB_TUBE_SIDES = 6;
constexpr int32_t NEB_FINE_STEPS = 5;
constexpr int32_t NEB_COARSE_STEPS = 1;
constexpr int32_t NEB_LEVEL_FINE = 0;
constexpr int32_t NEB_LEVEL_COARSE = 1;

struct NebTendril;
struct NebulaHeader;

// One level of detail of a tendril's tube: rings of vertices along its axis,
// ring-major (index = ring x segments + segment); positions and normals are
// vertexCount x 3 floats, null until the tube is built.
struct NebTubeLevel {
    int32_t vertexCount;
    float* positions;
    float* normals;
    float frame[16]; // the tube's frame, column by column
    int32_t segments; // around
    int32_t steps;    // rings along, less one
};

struct NebChunk {
    uint32_t flags;
    uint32_t drawStamp; // the draw stamp when its joint was last drawn
    uint32_t tendrilCount; // 0 to 3
    float innerLimit; // drift limits: the offset stays within outer - inner
    float outerLimit;
    Vector3 home;
    Vector3 velocity; // per universe tick
    Vector3 offset;   // the drift, added to home when drawn
    NebTendril* tendrils[NEB_CHUNK_TENDRILS];
    uint32_t ends[NEB_CHUNK_TENDRILS]; // NEB_END_FIRST or NEB_END_SECOND per slot
    ResourceObject* object; // null once the object went away
    NebulaHeader* header;
    // Weapons thin a chunk out: the units it held when its object was made,
    // and the share of them harvested (0 to 1).
    float fullValue;
    float harvested;
};

struct NebTendril {
    uint32_t flags;
    uint32_t drawStamp;
    NebChunk* first;
    NebChunk* second;
    Vector3 direction; // unit, first to second
    float radius;      // bounding sphere of the coarse tube
    Vector3 centre;
    NebTendril* previous; // in its chain
    NebTendril* next;
    NebTubeLevel levels[2]; // fine, coarse
    uint32_t drawnColour; // red in the low byte
    uint32_t baseColour;
    float fade; // 1 at creation; the harvested chunk's remaining share
    uint8_t baseAlpha;
};

struct NebulaHeader {
    uint32_t chunkCount;
    uint32_t tendrilCount;
    NebChunk* chunks;
    NebTendril* tendrils;
};

// Module state: the nebulae in use (cleared per game and at shutdown) and
// the bytes they hold.
extern NebulaHeader nebNebulae[NEB_MAX_NEBULAE];
extern int32_t nebNebulaCount;
extern uint32_t nebBytesAllocated;

// The tunables of "Nebulae.script" (NEB_RADIUS is the statics loader's).
extern const TweakEntry nebTweakTable[];
extern float NEB_FOG_RED, NEB_FOG_GREEN, NEB_FOG_BLUE, NEB_BG_SCALAR;
extern float NEB_TENDRIL_RED_DEV, NEB_TENDRIL_GREEN_DEV, NEB_TENDRIL_BLUE_DEV, NEB_DISTANCE_DESATURATION;
extern float NEB_MAX_TENDRIL_ANGULAR_DEVIATION, NEB_MAX_TENDRIL_DISTANCE, NEB_PICK_DISTANCE_THRESHOLD;
extern float NEB_PICK_DISTANCE_MINTHRESH, NEB_SHUFFLE_DISTANCE, NEB_VEL_RAN_MULTIPLIER, NEB_RAN_RANGE;
extern float NEB_VEL_BASE, NEB_TENDRIL_RADIUS_BASE, NEB_TENDRIL_RADIUS_RANGE;

// Start-up: no nebula, stream 5 reset, the fog colour set.
void nebModuleInit();
// Frees every nebula with its chunks, tendrils and tubes.
void nebModuleClose();
// At game end and before a single-player level script loads: stream 5
// reset, every nebula freed, the background and fog back to plain space.
void nebClearForGame();

// Per universe tick: every chunk that still has its object drifts.
void nebFrameUpdate();

// A nebula of chunks candidate chunks in the box of that size around centre,
// with up to tendrils tendril records; every kept chunk gets a Nebula object.
// Returns the number of tendrils linked.  A ninth nebula is refused with a
// warning (0).
int32_t nebCreateFromLayout(const Vector3* centre, const Vector3* size, int32_t chunks, int32_t tendrils);
// The level reader's attribute flags of the "Nebula" line being made.
extern int32_t nebAttributeFlags;

// A new Nebula object whose kindData is its chunk: the chunk takes the object
// and its units.  Returns the chunk.
void* nebChunkLinkObject(UnivObject* object);
// The chunk's object went away: the chunk is dead and its tendrils hidden,
// leaving open chain ends on both sides.
void nebChunkRemoved(UnivObject* object);
// Every tendril of the chunk takes the fade (its remaining resource share);
// a chunk of a nebula without chunks is a fatal error.
void nebFadeAttachedTendrils(UnivObject* object, float fade);

// The chunk's number within its nebula (-1 when absent), and back (null for
// a number outside the nebula).
int32_t nebChunkToIndex(const NebulaHeader* header, const NebChunk* chunk);
NebChunk* nebChunkFromIndex(NebulaHeader* header, int32_t index);
// The nebula's number (0 to 7), -1 when it is none of the table.
int32_t nebHeaderIndex(const NebulaHeader* header);

// One drift step of a chunk: a step past the limit is undone and the chunk
// gets a new velocity.
void nebChunkDrift(NebChunk* chunk);
// Chunk picking of the linking; exposed for tests.  Mode 0: a chain start;
// mode 1: a partner of from, or the next link after current.
NebChunk* nebChunkPick(NebulaHeader* header, int32_t mode, const NebChunk* from, const NebChunk* current);

// 0 for x = 0, else (r mod trunc(x x 10000)) / 10000 from stream 5, or
// from the stream given.
float nebRandomUpTo(float x);
float nebRandomUpToFrom(int stream, float x);

// Frees the tube arrays of a tendril level (the byte count shrinks).
void nebTubeLevelFree(NebTubeLevel* level);
// Tube arrays of a level for vertexCount vertices (the byte count grows).
void nebTubeLevelAlloc(NebTubeLevel* level, int32_t vertexCount);

// The nebulae's section of a saved game (effects/nebsave.cpp): written after
// the universe's ID tables, read back at the same place.  The reader checks
// every count and number; a refused section leaves no nebula (false).
void nebWriteSave();
bool nebReadSave();
