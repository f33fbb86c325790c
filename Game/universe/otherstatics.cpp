// Statics of asteroids, clouds, the nebula, derelicts, missiles and mines.
#include "universe/otherstatics.h"

#include <cstdio>
#include <cstring>

#include "core/debug.h"
#include "core/file.h"
#include "core/mem.h"
#include "core/tweak.h"
#include "core/vecmath.h"
#include "render/navlight.h"
#include "render/trail.h"
#include "universe/mex.h"
#include "universe/shipsections.h"
#include "universe/type.h"
#include "universe/univ.h"

AsteroidStatics asteroidStatics[UNIV_ASTEROID_TYPES];
DustCloudStatics dustcloudStatics[UNIV_DUSTCLOUD_TYPES];
GasCloudStatics gascloudStatics[UNIV_GASCLOUD_TYPES];
NebulaStatics nebulaStatics[UNIV_NEBULA_TYPES];
DerelictStatics derelictStatics[UNIV_DERELICT_TYPES];
MissileStatics missileStatics[UNIV_MISSILE_RACES];
MineStatics mineStatics[UNIV_MINE_RACES];

float DUSTCLOUD_RADII[UNIV_DUSTCLOUD_TYPES] = {350.0f, 500.0f, 800.0f, 1300.0f};
float DUSTCLOUD_RADIAL_SCALE = 9.0f;
float NEB_RADIUS = 100.0f;
float HYPERSPACEGATE_HEALTH = 20000.0f;
float HYPERSPACEGATE_WIDTH = 1000.0f;
float HYPERSPACEGATE_HEIGHT = 1000.0f;

// ---- keyword tables ----------------------------------------------------------

static AsteroidStatics asteroidTemplate;
static ResourceStatics resourceTemplate;
static DerelictStatics derelictTemplate;
static MineStatics mineTemplate;
static MovingStatics movingTemplate;

#define KEY(name, parser, record, field) tweakStructEntry(name, parser, record, record.field)

#define RESOURCE_KEYS(kind)                                                                                 \
    KEY("immobile", tweakReadBoolByte, resourceTemplate, immobile),                                       \
        KEY("approxcollmodifier", tweakReadReal, resourceTemplate, collision.approxcollmodifier),         \
        KEY("avoidcollmodifier", tweakReadReal, resourceTemplate, collision.avoidcollmodifier),           \
        KEY("resourcevalue", tweakReadInt, resourceTemplate, resourcevalue),                              \
        KEY("harvestableByMultipleShips", tweakReadBool, resourceTemplate, harvestableByMultipleShips),   \
        KEY(kind "CanShrink", tweakReadBoolByte, resourceTemplate, canShrink),                            \
        KEY(kind "MinShrink", tweakReadReal, resourceTemplate, minShrink)

static const TweakStructEntry asteroidKeys[] = {
    RESOURCE_KEYS("asteroid"),
    KEY("rightOfWay", tweakReadUbyte, resourceTemplate, rightOfWay),
    KEY("asteroidCanBreak", tweakReadBoolByte, resourceTemplate, asteroidCanBreak),
    KEY("breakinto[Asteroid0]", tweakReadUint, asteroidTemplate, breakinto[0]),
    KEY("breakinto[Asteroid1]", tweakReadUint, asteroidTemplate, breakinto[1]),
    KEY("breakinto[Asteroid2]", tweakReadUint, asteroidTemplate, breakinto[2]),
    KEY("breakinto[Asteroid3]", tweakReadUint, asteroidTemplate, breakinto[3]),
    KEY("breakinto[Asteroid4]", tweakReadUint, asteroidTemplate, breakinto[4]),
    {nullptr, nullptr, 0, 0},
};
static const TweakStructEntry dustcloudKeys[] = {RESOURCE_KEYS("dustcloud"), {nullptr, nullptr, 0, 0}};
static const TweakStructEntry gascloudKeys[] = {RESOURCE_KEYS("gascloud"), {nullptr, nullptr, 0, 0}};
static const TweakStructEntry nebulaKeys[] = {RESOURCE_KEYS("nebula"), {nullptr, nullptr, 0, 0}};

#define MOVING_KEYS                                                                                          \
    KEY("thruststrength[TRANS_UP]", tweakReadReal, movingTemplate, thruststrength[0]),                      \
        KEY("thruststrength[TRANS_DOWN]", tweakReadReal, movingTemplate, thruststrength[1]),                \
        KEY("thruststrength[TRANS_RIGHT]", tweakReadReal, movingTemplate, thruststrength[2]),               \
        KEY("thruststrength[TRANS_LEFT]", tweakReadReal, movingTemplate, thruststrength[3]),                \
        KEY("thruststrength[TRANS_FORWARD]", tweakReadReal, movingTemplate, thruststrength[4]),             \
        KEY("thruststrength[TRANS_BACK]", tweakReadReal, movingTemplate, thruststrength[5]),                \
        KEY("rotstrength[ROT_YAWLEFT]", tweakReadReal, movingTemplate, rotstrength[0]),                     \
        KEY("rotstrength[ROT_YAWRIGHT]", tweakReadReal, movingTemplate, rotstrength[1]),                    \
        KEY("rotstrength[ROT_PITCHUP]", tweakReadReal, movingTemplate, rotstrength[2]),                     \
        KEY("rotstrength[ROT_PITCHDOWN]", tweakReadReal, movingTemplate, rotstrength[3]),                   \
        KEY("rotstrength[ROT_ROLLRIGHT]", tweakReadReal, movingTemplate, rotstrength[4]),                   \
        KEY("rotstrength[ROT_ROLLLEFT]", tweakReadReal, movingTemplate, rotstrength[5]),                    \
        KEY("turnspeed[TURN_YAW]", tweakReadReal, movingTemplate, turnspeed[0]),                            \
        KEY("turnspeed[TURN_PITCH]", tweakReadReal, movingTemplate, turnspeed[1]),                          \
        KEY("turnspeed[TURN_ROLL]", tweakReadReal, movingTemplate, turnspeed[2])

static const TweakStructEntry derelictKeys[] = {
    MOVING_KEYS,
    KEY("rightOfWay", tweakReadUbyte, derelictTemplate, rightOfWay),
    KEY("immobile", tweakReadBoolByte, derelictTemplate, immobile),
    KEY("approxcollmodifier", tweakReadReal, derelictTemplate, collision.approxcollmodifier),
    KEY("avoidcollmodifier", tweakReadReal, derelictTemplate, collision.avoidcollmodifier),
    KEY("NUMBER_OF_SALVAGE_POINTS", tweakStaticsSalvagePointCount, derelictTemplate, salvageStaticInfo),
    KEY("sinbank", tweakReadReal, derelictTemplate, sinbank),
    KEY("pitchturn", tweakReadReal, derelictTemplate, pitchturn),
    KEY("pitchdescend", tweakReadReal, derelictTemplate, pitchdescend),
    KEY("salvageable", tweakReadBool, derelictTemplate, salvageable),
    KEY("scaleFactor", tweakReadReal, derelictTemplate, scaleFactor),
    KEY("worldRender", tweakReadBool, derelictTemplate, worldRender),
    KEY("minimumZoomDistance", tweakReadReal, derelictTemplate, minimumZoomDistance),
    KEY("renderlistFade", tweakReadReal, derelictTemplate, renderlistFade),
    KEY("renderlistLimit", tweakReadRealSquared, derelictTemplate, renderlistLimit),
    {nullptr, nullptr, 0, 0},
};

static const TweakStructEntry missileKeys[] = {MOVING_KEYS, {nullptr, nullptr, 0, 0}};

static const TweakStructEntry mineKeys[] = {
    MOVING_KEYS,
    KEY("maxvelocity_FORCED", tweakReadReal, mineTemplate, maxvelocity_FORCED),
    KEY("MINE_STOP_FRICTION", tweakReadReal, mineTemplate, MINE_STOP_FRICTION),
    KEY("MINE_RANGESQR", tweakReadRealSquared, mineTemplate, MINE_RANGESQR),
    KEY("MINE_RANGESQR_FORCED", tweakReadRealSquared, mineTemplate, MINE_RANGESQR_FORCED),
    {nullptr, nullptr, 0, 0},
};

#undef MOVING_KEYS
#undef RESOURCE_KEYS
#undef KEY

// ---- shared steps ------------------------------------------------------------

// Reads a file with the head keys and the kind's keys, then sets up the
// collision volume and health; false (reported) when the file is refused.
static bool staticsKindRead(ObjStatics* record, const char* directory, const char* fileName,
                            const TweakStructEntry* keys, const char* what)
{
    univStaticsLoadingBegin(record, directory, fileName);
    univStaticsHeadRead(directory, fileName, record);
    tweakFileLoadStruct(directory, fileName, keys, record);
    if (univStaticsLoading.refused ||
        !univStaticsCollisionSetup(record, univStaticsLoading.why, sizeof univStaticsLoading.why)) {
        univStaticsLoading.refused = true;
        univStaticsRefusalReport(what);
        return false;
    }
    univStaticsHealthDefaults(record);
    return true;
}

static void staticsBoxClear(StaticsCollision* coll)
{
    coll->boxCorner = Vector3{0.0f, 0.0f, 0.0f};
    coll->boxExtent = Vector3{0.0f, 0.0f, 0.0f};
}

// The common reading of the resource kinds; false when the file is missing
// or refused (the record is then released).
static bool resourceRead(ResourceStatics* statics, int32_t type, const char* directory, const char* typeName,
                         const TweakStructEntry* keys)
{
    statics->type = type;
    char fileName[40];
    char path[80];
    std::snprintf(fileName, sizeof fileName, "%s.shp", typeName ? typeName : "");
    std::snprintf(path, sizeof path, "%s%s", directory, fileName);
    if (!typeName || !fileCheckExists(path, 0)) {
        return false;
    }
    if (!staticsKindRead(statics, directory, fileName, keys, "Resource statics")) {
        univResourceStaticsFree(statics);
        return false;
    }
    return true;
}

bool univAsteroidStaticsLoad(AsteroidStatics* statics, int32_t type)
{
    if (!resourceRead(statics, type, "Resources\\Asteroids\\", typeAsteroidName(type), asteroidKeys)) {
        return false;
    }
    if (type == 0) {
        staticsBoxClear(&statics->collision);
    }
    return true;
}

bool univDustCloudStaticsLoad(DustCloudStatics* statics, int32_t type)
{
    if (type < 0 || type >= UNIV_DUSTCLOUD_TYPES) {
        return false;
    }
    float radius = DUSTCLOUD_RADII[type] * DUSTCLOUD_RADIAL_SCALE;
    if (!resourceRead(statics, type, "Resources\\DustClouds\\", typeDustCloudName(type), dustcloudKeys)) {
        return false;
    }
    staticsBoxClear(&statics->collision);
    univStaticsRadiiSet(&statics->collision, radius);
    return true;
}

bool univGasCloudStaticsLoad(GasCloudStatics* statics, int32_t type)
{
    return resourceRead(statics, type, "Resources\\GasClouds\\", typeGasCloudName(type), gascloudKeys);
}

bool univNebulaStaticsLoad(NebulaStatics* statics, int32_t type)
{
    if (!resourceRead(statics, type, "Resources\\Nebulae\\", typeNebulaName(type), nebulaKeys)) {
        return false;
    }
    staticsBoxClear(&statics->collision);
    univStaticsRadiiSet(&statics->collision, NEB_RADIUS);
    return true;
}

// Missiles and mines: "<race>\Missile.shp" or "<race>\Mine.shp"; directory
// receives the race's directory.
static bool weaponRead(MovingStatics* statics, int32_t race, char (&directory)[16], const char* fileName,
                       const TweakStructEntry* keys, const char* warning)
{
    const char* raceName = typeRaceName(race);
    char path[48];
    std::snprintf(directory, sizeof directory, "%s\\", raceName ? raceName : "");
    std::snprintf(path, sizeof path, "%s%s", directory, fileName);
    if (!raceName || !fileCheckExists(path, 0)) {
        debugPrintf(warning, raceName ? raceName : "?");
        return false;
    }
    statics->rightOfWay = 255;
    for (float& speed : statics->turnspeed) {
        speed = 1.0f;
    }
    if (!staticsKindRead(statics, directory, fileName, keys, "Weapon statics")) {
        return false;
    }
    univStaticsScaleStrengths(statics, statics->thruststrength, statics->rotstrength);
    return true;
}

bool univMissileStaticsLoad(MissileStatics* statics, int32_t race)
{
    char directory[16];
    if (!weaponRead(statics, race, directory, "Missile.shp", missileKeys,
                    "\nWarning: Could not find Missile for %s")) {
        univMissileStaticsFree(statics);
        return false;
    }
    statics->trailParameters[0] = -1.0f;
    statics->trailParameters[1] = -1.0f;
    statics->trailStatic = trailStaticsLoad(directory, "Missile.shp");
    return true;
}

bool univMineStaticsLoad(MineStatics* statics, int32_t race)
{
    if (race < R1 || race > R2) {
        return false;
    }
    char directory[16];
    if (!weaponRead(statics, race, directory, "Mine.shp", mineKeys, "\nWarning: Could not find Mine for %s")) {
        univMineStaticsFree(statics);
        return false;
    }
    statics->mineRange = float(mathFastSqrt(double(statics->MINE_RANGESQR)));
    statics->forcedMineRange = float(mathFastSqrt(double(statics->MINE_RANGESQR_FORCED)));
    return true;
}

// ---- derelicts -----------------------------------------------------------------

void univHyperspaceGateStaticsBuild(DerelictStatics* statics)
{
    std::memset(static_cast<void*>(statics), 0, sizeof *statics);
    statics->maxhealth = HYPERSPACEGATE_HEALTH;
    statics->inverseHealth = 1.0f / HYPERSPACEGATE_HEALTH;
    statics->renderlistLimit = 500000000.0f;
    StaticsCollision* coll = &statics->collision;
    coll->boxExtent = Vector3{HYPERSPACEGATE_HEIGHT, HYPERSPACEGATE_WIDTH, 50.0f};
    coll->boxCorner = Vector3{-HYPERSPACEGATE_HEIGHT / 2.0f, -HYPERSPACEGATE_WIDTH / 2.0f, -25.0f};
    float larger = HYPERSPACEGATE_WIDTH > HYPERSPACEGATE_HEIGHT ? HYPERSPACEGATE_WIDTH : HYPERSPACEGATE_HEIGHT;
    univStaticsRadiiSet(coll, larger);
    coll->approxcollmodifier = 1.0f;
    coll->avoidcollmodifier = 1.0f;
}

bool univDerelictStaticsLoad(DerelictStatics* statics, int32_t, const char* directory, const char* fileName)
{
    uint8_t teamColor[8];
    std::memcpy(teamColor, statics->teamColor, sizeof teamColor);
    std::memset(static_cast<void*>(statics), 0, sizeof *statics);
    std::memcpy(statics->teamColor, teamColor, sizeof teamColor);
    statics->salvageable = 0;
    statics->rightOfWay = 1;
    if (!staticsKindRead(statics, directory, fileName, derelictKeys, "Derelict statics")) {
        univDerelictStaticsFree(statics);
        return false;
    }
    univStaticsScaleStrengths(statics, statics->thruststrength, statics->rotstrength);
    statics->navlightStaticInfo = tweakStaticsNavLightCount(directory, fileName);
    if (univStaticsLoading.refused) {
        univStaticsRefusalReport("Derelict statics");
        univDerelictStaticsFree(statics);
        return false;
    }
    if (statics->navlightStaticInfo) {
        mexNavLightsFill(statics->navlightStaticInfo, statics->pMexData);
    }
    return true;
}

bool univDerelictStaticsRead(DerelictStatics* statics, int32_t type)
{
    if (type == HyperspaceGate) {
        univHyperspaceGateStaticsBuild(statics);
        return true;
    }
    const char* typeName = typeDerelictName(type);
    if (!typeName) {
        return false;
    }
    statics->minimumZoomDistance = 0.0f;
    statics->renderlistFade = 0.0f;
    statics->renderlistLimit = 0.0f;
    char fileName[48];
    char path[64];
    std::snprintf(fileName, sizeof fileName, "%s.shp", typeName);
    std::snprintf(path, sizeof path, "Derelicts\\%s", fileName);
    if (!fileCheckExists(path, 0)) {
        debugPrintf("\nWarning: Could not find Derelict %s", typeName);
        return false;
    }
    return univDerelictStaticsLoad(statics, type, "Derelicts\\", fileName);
}

// ---- releases ------------------------------------------------------------------

void univResourceStaticsFree(ResourceStatics* statics)
{
    univStaticsFreeHead(statics);
}

void univMissileStaticsFree(MissileStatics* statics)
{
    univStaticsFreeHead(statics);
    trailFree(statics->trailStatic);
    statics->trailStatic = nullptr;
}

void univMineStaticsFree(MineStatics* statics)
{
    univStaticsFreeHead(statics);
}

void univDerelictStaticsFree(DerelictStatics* statics)
{
    memRelease(statics->salvageStaticInfo);
    statics->salvageStaticInfo = nullptr;
    navLightStaticsFree(statics->navlightStaticInfo);
    statics->navlightStaticInfo = nullptr;
    univStaticsFreeHead(statics);
}
