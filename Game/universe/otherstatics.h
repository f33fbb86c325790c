// Statics of the other object kinds: asteroids, dust clouds, gas clouds and
// the nebula (resources), derelicts, missiles and mines.  Each kind has its
// own keyword table and fixed array; all share the statics head and its
// derivation steps.
#pragma once
#include <cstdint>

#include "universe/shipstatics.h"

constexpr int UNIV_ASTEROID_TYPES = 5;
constexpr int UNIV_DUSTCLOUD_TYPES = 4;
constexpr int UNIV_GASCLOUD_TYPES = 2;
constexpr int UNIV_NEBULA_TYPES = 1;
constexpr int UNIV_DERELICT_TYPES = 55;
constexpr int UNIV_MISSILE_RACES = 6;
constexpr int UNIV_MINE_RACES = 2;
constexpr int32_t HyperspaceGate = 54;

// Resource kinds continue the head with these.
struct ResourceStatics : ObjStatics {
    int32_t resourcevalue;
    uint32_t harvestableByMultipleShips;
    int32_t type;
    uint8_t canShrink;
    uint8_t asteroidCanBreak; // asteroids only
    float minShrink;
};

struct AsteroidStatics : ResourceStatics {
    uint32_t breakinto[UNIV_ASTEROID_TYPES];
};
struct DustCloudStatics : ResourceStatics {};
struct GasCloudStatics : ResourceStatics {};
struct NebulaStatics : ResourceStatics {};

// Derelicts, missiles and mines continue the head like ships.
struct MovingStatics : ObjStatics {
    float thruststrength[6];
    float rotstrength[6];
    float turnspeed[3];
    uint8_t teamColor[8];
};

struct DerelictStatics : MovingStatics {
    SalvageStaticTable* salvageStaticInfo;
    float sinbank;
    float pitchturn;
    float pitchdescend;
    NavLightStaticTable* navlightStaticInfo;
    int32_t unused;
    int32_t salvageable;
    float scaleFactor;
    int32_t worldRender;
    float minimumZoomDistance;
    float renderlistFade;
    float renderlistLimit; // squared
};

struct MissileStatics : MovingStatics {
    TrailStatic* trailStatic;
    float trailParameters[2];
};

struct MineStatics : MovingStatics {
    float mineRange;
    float forcedMineRange;
    float MINE_STOP_FRICTION;
    float MINE_RANGESQR; // stored squared
    float MINE_RANGESQR_FORCED;
    float maxvelocity_FORCED;
};

// The arrays, kept for the whole program: asteroids and clouds by type,
// derelicts by derelict type, missiles by race, mines for R1 and R2.
extern AsteroidStatics asteroidStatics[UNIV_ASTEROID_TYPES];
extern DustCloudStatics dustcloudStatics[UNIV_DUSTCLOUD_TYPES];
extern GasCloudStatics gascloudStatics[UNIV_GASCLOUD_TYPES];
extern NebulaStatics nebulaStatics[UNIV_NEBULA_TYPES];
extern DerelictStatics derelictStatics[UNIV_DERELICT_TYPES];
extern MissileStatics missileStatics[UNIV_MISSILE_RACES];
extern MineStatics mineStatics[UNIV_MINE_RACES];

// Tunables of these loaders, with their defaults.
extern float DUSTCLOUD_RADII[UNIV_DUSTCLOUD_TYPES]; // 350, 500, 800, 1300
extern float DUSTCLOUD_RADIAL_SCALE;                // 9.0
extern float NEB_RADIUS;                            // 100
extern float HYPERSPACEGATE_HEALTH;                 // 20000
extern float HYPERSPACEGATE_WIDTH;                  // 1000
extern float HYPERSPACEGATE_HEIGHT;                 // 1000

// Loaders: true when the record was read.  A missing file leaves the record
// unloaded (missiles and mines with a warning); a refused file is reported
// and leaves it unloaded too.
bool univAsteroidStaticsLoad(AsteroidStatics* statics, int32_t type);
bool univDustCloudStaticsLoad(DustCloudStatics* statics, int32_t type);
bool univGasCloudStaticsLoad(GasCloudStatics* statics, int32_t type);
bool univNebulaStaticsLoad(NebulaStatics* statics, int32_t type);
bool univMissileStaticsLoad(MissileStatics* statics, int32_t race);
bool univMineStaticsLoad(MineStatics* statics, int32_t race);
// A derelict type's statics ("Derelicts\<type>.shp"); HyperspaceGate is
// built in code.
bool univDerelictStaticsRead(DerelictStatics* statics, int32_t type);
// The derelict reading step from any directory (props of cinematics too).
bool univDerelictStaticsLoad(DerelictStatics* statics, int32_t type, const char* directory, const char* fileName);
void univHyperspaceGateStaticsBuild(DerelictStatics* statics);

// Releases: resource, missile and mine records release their head (and a
// missile its trail); the nebula keeps its record; derelicts release their
// tables, then the head.
void univResourceStaticsFree(ResourceStatics* statics);
void univMissileStaticsFree(MissileStatics* statics);
void univMineStaticsFree(MineStatics* statics);
void univDerelictStaticsFree(DerelictStatics* statics);
