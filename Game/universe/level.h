// Level object placement: the lines of a sphere file, which create the
// objects of a level around its mission sphere (ship groups, derelicts,
// resource fields from a layout and a distribution file, and the named AI
// points, paths and volumes), their statics-pass forms that only mark the
// statics a level needs, and the resource layouts that the universe keeps
// for regrowth.  Every random number comes from random stream 10.  Main
// thread only.
#pragma once
#include <cstdint>

#include "core/list.h"
#include "core/tweak.h"
#include "core/vecmath.h"

struct UnivObject;

// Weights of up to ten subtypes in two columns (0 initial placement, 1
// regrowth), their running sums and the column totals.
struct LevelDistribution {
    uint16_t weights[10][2];
    uint16_t sums[10][2];
    uint16_t totals[2];
};
static_assert(sizeof(LevelDistribution) == 84);

// Asteroid types.
enum : int32_t { Asteroid0, Asteroid1, Asteroid2, Asteroid3, Asteroid4 };

// Layout kinds.
enum : int32_t { LEVEL_LAYOUT_SPHERE, LEVEL_LAYOUT_CYLINDER, LEVEL_LAYOUT_RECTANGLE };

// Attribute flags of resource and derelict lines (low 16 bits of the
// object's special word).
enum : int32_t {
    LEVEL_ATTR_SHELL = 0x2,            // sphere layout: on a shell, not in a cube
    LEVEL_ATTR_ALONG_VECTOR = 0x4,     // asteroids fly along "TowardsVector"
    LEVEL_ATTR_FRACTION = 0x10,        // with 0x4000: scale by the fraction, not one minus it
    LEVEL_ATTR_ANOMALY = 0x20,         // derelicts: a sensors anomaly
    LEVEL_ATTR_TOWARDS_POINT = 0x200,  // asteroids fly at "TowardsPoint"
    LEVEL_ATTR_REGROW = 0x800,         // the layout stays for regrowth
    LEVEL_ATTR_CAMPAIGN_SCALE = 0x4000 // single player: the count follows the campaign fraction
};

// One Resources line's layout; a layout kept for regrowth is owned by the
// universe's regrowth list (152 bytes in a saved game).
struct LevelResourceLayout {
    ListNode node;
    int32_t kind;
    Vector3 centre;
    float firstSize;
    int32_t totalCount;
    int32_t currentCount;
    int32_t attributeFlags;
    int16_t attributeValue; // regrowth rate index 0-7
    int32_t objectType;     // OBJ_AsteroidType, OBJ_GasType or OBJ_DustType
    LevelDistribution distribution;
    float secondSize;
    float thirdSize;
    float angle; // radians
};

// A mission sphere line of a main file, handed to the sphere file's lines.
struct LevelMissionSphere {
    int32_t player; // owner of what the sphere file creates (8: none)
    Vector3 centre;
    float angle; // radians, about the z axis
};

// The sphere being read: its record and whether the main file is a
// MissionMan file (absolute coordinates).  Set by the main-file reader.
extern LevelMissionSphere* levelSphere;
extern int32_t levelMissionMan;

// The spin range of placed asteroids by type, rows of "Resource.script";
// the share that spins at all is the harvest module's ASTEROID_ROTATE_PROB.
extern float ASTEROID_LO_ROTATE[5]; // -1 each
extern float ASTEROID_HI_ROTATE[5]; // 1 each

// Sphere file tables: the object pass and the statics pass.  Their parsers
// take the directory of the level.
extern const TweakEntry levelSphereObjectTable[];
extern const TweakEntry levelSphereStaticsTable[];

// Object-pass parsers of the sphere file lines.
void levelShipsRead(const char* directory, char* value, void* destination, size_t size);
void levelDerelictRead(const char* directory, char* value, void* destination, size_t size);
void levelResourcesRead(const char* directory, char* value, void* destination, size_t size);
void levelAIPointRead(const char* directory, char* value, void* destination, size_t size);
void levelAIPathRead(const char* directory, char* value, void* destination, size_t size);
void levelAIBoxRead(const char* directory, char* value, void* destination, size_t size);
void levelAISphereRead(const char* directory, char* value, void* destination, size_t size);
// Statics-pass parsers: they only mark the statics that the lines need.
void levelShipsMark(const char* directory, char* value, void* destination, size_t size);
void levelDerelictMark(const char* directory, char* value, void* destination, size_t size);

// Reads a distribution file (directory + name) of the object type into the
// record: per subtype "%d %d" (a missing second weight equals the first),
// then the running sums; a column total of 0 is fatal.
void levelDistributionRead(LevelDistribution* distribution, const char* directory, const char* fileName,
                           int32_t objectType);
// One draw: the first subtype whose running sum exceeds the draw modulo the
// column total.
int32_t levelDistributionPick(const LevelDistribution* distribution, int32_t column);

// Creates one resource of the layout at the position; 0 when a regrowth
// placement (column 1) is refused because a ship is in the way.
int32_t levelResourcePlace(LevelResourceLayout* layout, int32_t column, const Vector3* position);
// Choose a position in the layout (three draws) and place one resource there.
int32_t levelSpherePlace(LevelResourceLayout* layout, int32_t column);
int32_t levelCylinderPlace(LevelResourceLayout* layout, int32_t column);
int32_t levelRectanglePlace(LevelResourceLayout* layout, int32_t column);
// Place the layout's total count with column 0.
void levelSphereFill(LevelResourceLayout* layout);
void levelCylinderFill(LevelResourceLayout* layout);
void levelRectangleFill(LevelResourceLayout* layout);
// 1 when a ship (not a MiningBase, not dead or removed from view) lies within
// the asteroid type's sphere radius plus its own on every axis.
int32_t levelRegrowBlocked(const Vector3* position, int32_t asteroidType);
void levelAsteroidSpin(UnivObject* asteroid, int32_t asteroidType);
void levelVelocityTowardsPoint(UnivObject* asteroid);
void levelVelocityAlongVector(UnivObject* asteroid);
