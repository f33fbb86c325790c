// The head shared by every kind of static information record (ships,
// asteroids, clouds, nebulae, derelicts, missiles and mines) and the
// derivation steps that every kind's loader runs after reading its file.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/vecmath.h"

struct LodTable;
struct MexData;

// Load flags of a statics record.
enum : uint8_t {
    STATICS_NEEDED = 0x1,  // needed by the current game
    STATICS_LOADED = 0x2,  // read and finished
    STATICS_LOADING = 0x8, // read by the current load pass, not yet finished (ships only)
};

// Collision volume of a kind, filled from its mesh extension (72 bytes).
struct StaticsCollision {
    float approxRadius;
    float avoidRadius;
    float avoidRadiusPadded;
    float approxcollmodifier;
    float avoidcollmodifier;
    float sphereRadius; // copy of collspheresize
    float collspheresize;
    float radiusSquared;
    Vector3 sphereCentre;
    Vector3 boxCorner;
    Vector3 boxExtent;
    float boxDiagonal;
};
static_assert(sizeof(StaticsCollision) == 72);

struct ObjStatics {
    LodTable* LODFile;  // level-of-detail table, or the shared default
    MexData* pMexData;  // mesh extension data, or the shared default, or null
    float mass;
    float momentOfInertiaX;
    float momentOfInertiaY;
    float momentOfInertiaZ;
    float inverseMass;
    float inverseMomentOfInertiaX;
    float inverseMomentOfInertiaY;
    float inverseMomentOfInertiaZ;
    float maxvelocity;
    float maxrot;
    uint8_t loadFlags;
    uint8_t immobile;
    uint8_t rightOfWay;
    StaticsCollision collision;
    uint32_t preciseSelection; // 255: none
    float collBoxScaleForward;
    float collBoxScaleUp;
    float collBoxScaleRight;
    float collBoxOffsetX;
    float collBoxOffsetY;
    float collBoxOffsetZ;
    float maxhealth;
    float inverseHealth;
    float minCollDamage;
    float maxCollDamage;
};

// Tunables of the derivation steps, with their defaults.
extern float AVOID_OBJ_PADDING_SCALE;         // 1.6
extern float AVOID_OBJ_PADDING_SCALE_BIG;     // 2.0, for avoidance radii above 1000
extern float GLOBAL_SHIP_SPEED_MODIFIER;      // 1.0

// The shared default level-of-detail table and mesh extension; a record that
// points at them never releases them.
extern LodTable* univStaticsDefaultLod;
extern MexData* univStaticsDefaultMex;

// Reads the head keys that every kind's file may set (LODFile, pMexData,
// mass, the moments, box scales and offsets, speed and rotation limits,
// health, collision damage, preciseSelection) into the record.  A LOD or
// mesh extension name "DefaultShip" selects the shared default; a missing
// mesh extension file is reported and the default used; a name that leaves
// the data folder or a mesh extension that is not one refuses the file.
void univStaticsHeadRead(const char* directory, const char* fileName, ObjStatics* record);

// Collision set-up: the collision volume from the mesh extension (box scales
// and offsets applied), the approximate and avoidance modifiers, the padded
// avoidance radius, and the inverse mass and moments of inertia.  False, with
// the reason in why, when the mass or a moment is not positive: such a record
// cannot be simulated and is refused by its loader.
bool univStaticsCollisionSetup(ObjStatics* statics, char* why, size_t whyCapacity);
// Sets the approximate, avoidance, padded avoidance and sphere radii (and
// collspheresize) to radius and the squared radius to its square.
void univStaticsRadiiSet(StaticsCollision* coll, float radius);
// Collision damage defaults from maxhealth, and the inverse health.
void univStaticsHealthDefaults(ObjStatics* statics);
// Thrusts and rotation strengths from accelerations to forces and torques
// (the arrays of six that follow the head in ships, derelicts, missiles and
// mines), and maxvelocity, scaled by the global speed modifier.
void univStaticsScaleStrengths(ObjStatics* statics, float thrust[6], float rotation[6]);
// Releases the head's LOD table and mesh extension unless they are the shared
// defaults, clears the load flags and zeroes the head up to the box offsets.
void univStaticsFreeHead(ObjStatics* statics);

// The statics file being read: section readers reopen it, and a reader that
// must refuse the file records why.  Cleared when a loader starts a file.
struct StaticsLoading {
    ObjStatics* record;
    const char* directory;
    const char* fileName;
    bool refused;
    char why[192];
};
extern StaticsLoading univStaticsLoading;

// Starts reading a statics file into record.
void univStaticsLoadingBegin(ObjStatics* record, const char* directory, const char* fileName);
// Refuses the file being read; the first reason is kept.
void univStaticsRefuse(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Reports a refused file ("<what> <directory><file> refused: <why>") as a
// non-fatal error.
void univStaticsRefusalReport(const char* what);

// Reads every line of directory + fileName and hands each key and value to
// line (the value may be changed in place); stops early when line returns
// false or the file has been refused.
void univStaticsScan(const char* directory, const char* fileName, bool (*line)(char* key, char* value, void* state),
                     void* state);

// Splits a value (commas count as blanks) into at most capacity words in
// place; the number of words, or capacity + 1 when there are more.
int univStaticsWords(char* value, char* words[], int capacity);
// A whole word as a number; false when the word is not one.
bool univStaticsReal(const char* word, float* out);
bool univStaticsInt(const char* word, int32_t* out);
// Copies a point name into its 20-byte field; refuses the file when it is too long.
bool univStaticsNameCopy(char* destination, size_t capacity, const char* name, const char* what);

// Packs eight team colour flags into one byte (slot 0 in bit 7) and back.
uint8_t univTeamColorPack(const uint8_t flags[8]);
void univTeamColorUnpack(uint8_t flags[8], uint8_t packed);
