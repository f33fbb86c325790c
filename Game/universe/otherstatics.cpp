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
#include "universe/phys.h"
#include "universe/shipsections.h"
#include "universe/type.h"
#include "universe/univ.h"

// Fills the fixed records from .shp keyword files. The kind's load function sets defaults,
// staticsKindRead reads the head and the kind's keys and derives collision volume and health, and
// the load function then overrides or derives what its kind needs. The outcome of a read travels
// through the shared univStaticsLoading state, so loads must run one after another. The hyperspace
// gate alone is built from tunables without a file. Failed reads release what the record holds,
// and the same release functions serve for later unloading.
AsteroidStatics asteroidStatics[UNIV_ASTEROID_TYPES];
DustCloudStatics dustcloudStatics[UNIV_DUSTCLOUD_TYPES];
GasCloudStatics gascloudStatics[UNIV_GASCLOUD_TYPES];
NebulaStatics nebulaStatics[UNIV_NEBULA_TYPES];
DerelictStatics derelictStatics[UNIV_DERELICT_TYPES];
MissileStatics missileStatics[UNIV_MISSILE_RACES];
MineStatics mineStatics[UNIV_MINE_RACES];

// Base radii by dust cloud type, multiplied by DUSTCLOUD_RADIAL_SCALE at load: type 0 gives 350 *
// 9 = 3150, type 3 gives 1300 * 9 = 11700. A change to these tunables reaches only records loaded
// afterwards.
float DUSTCLOUD_RADII[UNIV_DUSTCLOUD_TYPES] = {350.0f, 500.0f, 800.0f, 1300.0f};
float DUSTCLOUD_RADIAL_SCALE = 9.0f;
float NEB_RADIUS = 100.0f;
float HYPERSPACEGATE_HEALTH = 20000.0f;
float HYPERSPACEGATE_WIDTH = 1000.0f;
float HYPERSPACEGATE_HEIGHT = 1000.0f;

// ---- keyword tables ----------------------------------------------------------

static AsteroidStatics asteroidTemplate;
// The templates only name fields for the keyword tables; staticsKindRead hands the real record to
// the reader. A table may therefore mix templates of a base and its derived struct, as long as the
// record being filled is of the derived kind.
static ResourceStatics resourceTemplate;
static DerelictStatics derelictTemplate;
static MineStatics mineTemplate;
static MovingStatics movingTemplate;

// Keys common to the resource kinds. The kind literal is joined to the suffix by the preprocessor,
// so "asteroid" yields the keys "asteroidCanShrink" and "asteroidMinShrink"; kind must be a string
// literal, not a variable.
#define RESOURCE_KEYS(kind)                                                                                  \
    TWEAK_FIELD(resourceTemplate, immobile, tweakReadBoolByte),                                              \
        TWEAK_FIELD_AS("approxcollmodifier", resourceTemplate, collision.approxcollmodifier, tweakReadReal), \
        TWEAK_FIELD_AS("avoidcollmodifier", resourceTemplate, collision.avoidcollmodifier, tweakReadReal),   \
        TWEAK_FIELD(resourceTemplate, resourcevalue, tweakReadInt),                                          \
        TWEAK_FIELD(resourceTemplate, harvestableByMultipleShips, tweakReadBool),                            \
        TWEAK_FIELD_AS(kind "CanShrink", resourceTemplate, canShrink, tweakReadBoolByte),                    \
        TWEAK_FIELD_AS(kind "MinShrink", resourceTemplate, minShrink, tweakReadReal)

// Only for AsteroidStatics records: the breakinto entries lie beyond the end of a plain
// ResourceStatics. They are written out one by one, so raising UNIV_ASTEROID_TYPES needs a further
// entry here. The null entry closes the table.
static const TweakStructEntry asteroidKeys[] = {
    RESOURCE_KEYS("asteroid"),
    TWEAK_FIELD(resourceTemplate, rightOfWay, tweakReadUbyte),
    TWEAK_FIELD(resourceTemplate, asteroidCanBreak, tweakReadBoolByte),
    TWEAK_FIELD_AS("breakinto[Asteroid0]", asteroidTemplate, breakinto[0], tweakReadUint),
    TWEAK_FIELD_AS("breakinto[Asteroid1]", asteroidTemplate, breakinto[1], tweakReadUint),
    TWEAK_FIELD_AS("breakinto[Asteroid2]", asteroidTemplate, breakinto[2], tweakReadUint),
    TWEAK_FIELD_AS("breakinto[Asteroid3]", asteroidTemplate, breakinto[3], tweakReadUint),
    TWEAK_FIELD_AS("breakinto[Asteroid4]", asteroidTemplate, breakinto[4], tweakReadUint),
    {nullptr, nullptr, 0, 0},
};
static const TweakStructEntry dustcloudKeys[] = {RESOURCE_KEYS("dustcloud"), {nullptr, nullptr, 0, 0}};
static const TweakStructEntry gascloudKeys[] = {RESOURCE_KEYS("gascloud"), {nullptr, nullptr, 0, 0}};
static const TweakStructEntry nebulaKeys[] = {RESOURCE_KEYS("nebula"), {nullptr, nullptr, 0, 0}};

// Keys of the MovingStatics part, shared by derelicts, missiles and mines. A record read with
// these must derive from MovingStatics.
#define MOVING_KEYS                                                                \
    TWEAK_FIELD(movingTemplate, thruststrength[TRANS_UP], tweakReadReal),          \
        TWEAK_FIELD(movingTemplate, thruststrength[TRANS_DOWN], tweakReadReal),    \
        TWEAK_FIELD(movingTemplate, thruststrength[TRANS_RIGHT], tweakReadReal),   \
        TWEAK_FIELD(movingTemplate, thruststrength[TRANS_LEFT], tweakReadReal),    \
        TWEAK_FIELD(movingTemplate, thruststrength[TRANS_FORWARD], tweakReadReal), \
        TWEAK_FIELD(movingTemplate, thruststrength[TRANS_BACK], tweakReadReal),    \
        TWEAK_FIELD(movingTemplate, rotstrength[ROT_YAWLEFT], tweakReadReal),      \
        TWEAK_FIELD(movingTemplate, rotstrength[ROT_YAWRIGHT], tweakReadReal),     \
        TWEAK_FIELD(movingTemplate, rotstrength[ROT_PITCHUP], tweakReadReal),      \
        TWEAK_FIELD(movingTemplate, rotstrength[ROT_PITCHDOWN], tweakReadReal),    \
        TWEAK_FIELD(movingTemplate, rotstrength[ROT_ROLLRIGHT], tweakReadReal),    \
        TWEAK_FIELD(movingTemplate, rotstrength[ROT_ROLLLEFT], tweakReadReal),     \
        TWEAK_FIELD(movingTemplate, turnspeed[TURN_YAW], tweakReadReal),           \
        TWEAK_FIELD(movingTemplate, turnspeed[TURN_PITCH], tweakReadReal),         \
        TWEAK_FIELD(movingTemplate, turnspeed[TURN_ROLL], tweakReadReal)

// NUMBER_OF_SALVAGE_POINTS is bound to the table pointer, not to a number: its reader leaves a
// table in salvageStaticInfo, which the record then owns. renderlistLimit is squared while being
// read, so 1000 in a file is held as 1000000.
static const TweakStructEntry derelictKeys[] = {
    MOVING_KEYS,
    TWEAK_FIELD(derelictTemplate, rightOfWay, tweakReadUbyte),
    TWEAK_FIELD(derelictTemplate, immobile, tweakReadBoolByte),
    TWEAK_FIELD_AS("approxcollmodifier", derelictTemplate, collision.approxcollmodifier, tweakReadReal),
    TWEAK_FIELD_AS("avoidcollmodifier", derelictTemplate, collision.avoidcollmodifier, tweakReadReal),
    TWEAK_FIELD_AS("NUMBER_OF_SALVAGE_POINTS", derelictTemplate, salvageStaticInfo, tweakStaticsSalvagePointCount),
    TWEAK_FIELD(derelictTemplate, sinbank, tweakReadReal),
    TWEAK_FIELD(derelictTemplate, pitchturn, tweakReadReal),
    TWEAK_FIELD(derelictTemplate, pitchdescend, tweakReadReal),
    TWEAK_FIELD(derelictTemplate, salvageable, tweakReadBool),
    TWEAK_FIELD(derelictTemplate, scaleFactor, tweakReadReal),
    TWEAK_FIELD(derelictTemplate, worldRender, tweakReadBool),
    TWEAK_FIELD(derelictTemplate, minimumZoomDistance, tweakReadReal),
    TWEAK_FIELD(derelictTemplate, renderlistFade, tweakReadReal),
    TWEAK_FIELD(derelictTemplate, renderlistLimit, tweakReadRealSquared),
    {nullptr, nullptr, 0, 0},
};

static const TweakStructEntry missileKeys[] = {MOVING_KEYS, {nullptr, nullptr, 0, 0}};

// The two ranges are given as plain distances and squared on reading: 300 becomes 90000.
// univMineStaticsLoad takes the roots afterwards to get the distances back.
static const TweakStructEntry mineKeys[] = {
    MOVING_KEYS,
    TWEAK_FIELD(mineTemplate, maxvelocity_FORCED, tweakReadReal),
    TWEAK_FIELD(mineTemplate, MINE_STOP_FRICTION, tweakReadReal),
    TWEAK_FIELD(mineTemplate, MINE_RANGESQR, tweakReadRealSquared),
    TWEAK_FIELD(mineTemplate, MINE_RANGESQR_FORCED, tweakReadRealSquared),
    {nullptr, nullptr, 0, 0},
};

#undef MOVING_KEYS
#undef RESOURCE_KEYS

// ---- shared steps ------------------------------------------------------------

// Reads a file with the head keys and the kind's keys, then sets up the
// collision volume and health; false (reported) when the file is refused.
static bool staticsKindRead(ObjStatics* record, const char* directory, const char* fileName,
                            const TweakStructEntry* keys, const char* what)
{
    // Must come first, as the refusal state tested below is shared between loads. The head keys
    // are read before the kind's own keys.
    univStaticsLoadingBegin(record, directory, fileName);
    univStaticsHeadRead(directory, fileName, record);
    tweakFileLoadStruct(directory, fileName, keys, record);
    // The collision setup is skipped once the reading has been refused, so the reason already in
    // why is not overwritten. A failure of the setup itself is entered in the same state before
    // the report. Nothing is released here; that is left to the caller, which knows the full kind
    // of the record.
    if (univStaticsLoading.refused ||
        !univStaticsCollisionSetup(record, univStaticsLoading.why, sizeof univStaticsLoading.why)) {
        univStaticsLoading.refused = true;
        univStaticsRefusalReport(what);
        return false;
    }
    // Comes after the keys, so that it works on the values the file gave.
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
    // Stored before the file is looked for, so a record whose file is missing still carries its
    // type.
    statics->type = type;
    char fileName[40];
    char path[80];
    // The largest result fits: 39 characters of file name after the 21 of "Resources\DustClouds\"
    // need 61 bytes of path's 80. An overlong type name is cut, and the shortened path is then the
    // one looked for.
    std::snprintf(fileName, sizeof fileName, "%s.shp", typeName ? typeName : "");
    std::snprintf(path, sizeof path, "%s%s", directory, fileName);
    // A null type name was formatted as an empty string above and is turned away here before the
    // file module is asked. This path returns without a release, since nothing has been read yet.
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
    // Type 0 loses only its box; its radii stay as the shared reading set them, unlike those of
    // dust clouds and the nebula.
    if (type == 0) {
        staticsBoxClear(&statics->collision);
    }
    return true;
}

bool univDustCloudStaticsLoad(DustCloudStatics* statics, int32_t type)
{
    // Checked here because type indexes DUSTCLOUD_RADII before resourceRead gets to look up the
    // name.
    if (type < 0 || type >= UNIV_DUSTCLOUD_TYPES) {
        return false;
    }
    float radius = DUSTCLOUD_RADII[type] * DUSTCLOUD_RADIAL_SCALE;
    if (!resourceRead(statics, type, "Resources\\DustClouds\\", typeDustCloudName(type), dustcloudKeys)) {
        return false;
    }
    // Has to follow resourceRead, whose collision setup would otherwise replace these values. The
    // box is zeroed and the radii come from the tunables instead of the file.
    staticsBoxClear(&statics->collision);
    univStaticsRadiiSet(&statics->collision, radius);
    return true;
}

bool univGasCloudStaticsLoad(GasCloudStatics* statics, int32_t type)
{
    // Keeps the collision volume of the shared reading. The type indexes nothing here, so a type
    // without a name is simply refused by resourceRead.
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
    // The array reference keeps sizeof directory at 16, enough for a race name of 14 characters
    // with the backslash and terminator. The warning text serves as a format and must hold exactly
    // one %s.
    const char* raceName = typeRaceName(race);
    char path[48];
    std::snprintf(directory, sizeof directory, "%s\\", raceName ? raceName : "");
    std::snprintf(path, sizeof path, "%s%s", directory, fileName);
    if (!raceName || !fileCheckExists(path, 0)) {
        debugPrintf(warning, raceName ? raceName : "?");
        return false;
    }
    // Defaults go in before the reading so that keys can replace them: a file that names only the
    // TURN_YAW speed keeps 1.0 for pitch and roll.
    statics->rightOfWay = 255;
    for (float& speed : statics->turnspeed) {
        speed = 1.0f;
    }
    if (!staticsKindRead(statics, directory, fileName, keys, "Weapon statics")) {
        return false;
    }
    // Needs the thrust and rotation strengths from the file, hence after the reading.
    univStaticsScaleStrengths(statics, statics->thruststrength, statics->rotstrength);
    return true;
}

bool univMissileStaticsLoad(MissileStatics* statics, int32_t race)
{
    char directory[16];
    if (!weaponRead(statics, race, directory, "Missile.shp", missileKeys,
                    "\nWarning: Could not find Missile for %s")) {
        // Runs for a missing file as well as a refused one, so the record's pointers must be null
        // or owned by it before the load. The global arrays meet this by starting zeroed.
        univMissileStaticsFree(statics);
        return false;
    }
    statics->trailParameters[0] = -1.0f;
    statics->trailParameters[1] = -1.0f;
    // Uses the race directory that weaponRead filled in and reads the same file again for the
    // trail. The record owns the result until univMissileStaticsFree.
    statics->trailStatic = trailStaticsLoad(directory, "Missile.shp");
    return true;
}

bool univMineStaticsLoad(MineStatics* statics, int32_t race)
{
    // Races outside this range return without a warning and leave the record untouched, whereas a
    // missing file warns and releases it.
    if (race < R1 || race > R2) {
        return false;
    }
    char directory[16];
    if (!weaponRead(statics, race, directory, "Mine.shp", mineKeys, "\nWarning: Could not find Mine for %s")) {
        univMineStaticsFree(statics);
        return false;
    }
    // Turns the squared ranges back into distances: 90000 gives about 300. Code that changes a
    // squared range later must update its distance too.
    statics->mineRange = float(mathFastSqrt(double(statics->MINE_RANGESQR)));
    statics->forcedMineRange = float(mathFastSqrt(double(statics->MINE_RANGESQR_FORCED)));
    return true;
}

// ---- derelicts -----------------------------------------------------------------

void univHyperspaceGateStaticsBuild(DerelictStatics* statics)
{
    // Clears teamColor as well, which univDerelictStaticsLoad preserves. What is not set below
    // stays 0, and any table pointers are dropped without a release.
    std::memset(static_cast<void*>(statics), 0, sizeof *statics);
    statics->maxhealth = HYPERSPACEGATE_HEALTH;
    statics->inverseHealth = 1.0f / HYPERSPACEGATE_HEALTH;
    // Already squared, as no key reader does it here: the distance is about 22361.
    statics->renderlistLimit = 500000000.0f;
    StaticsCollision* coll = &statics->collision;
    // The box is centred on the origin: with the defaults it runs from -500 to 500 on the first
    // two axes and from -25 to 25 on the third.
    coll->boxExtent = Vector3{HYPERSPACEGATE_HEIGHT, HYPERSPACEGATE_WIDTH, 50.0f};
    coll->boxCorner = Vector3{-HYPERSPACEGATE_HEIGHT / 2.0f, -HYPERSPACEGATE_WIDTH / 2.0f, -25.0f};
    // Passes the full longer side, 1000 by default, which exceeds the box's half diagonal of about
    // 708.
    float larger = HYPERSPACEGATE_WIDTH > HYPERSPACEGATE_HEIGHT ? HYPERSPACEGATE_WIDTH : HYPERSPACEGATE_HEIGHT;
    univStaticsRadiiSet(coll, larger);
    coll->approxcollmodifier = 1.0f;
    coll->avoidcollmodifier = 1.0f;
}

bool univDerelictStaticsLoad(DerelictStatics* statics, int32_t, const char* directory, const char* fileName)
{
    // The team colours do not come from the file, so they are carried across the clearing. The
    // clearing also nulls the table pointers, so a release after a refused read meets only what
    // this load created; a record still owning tables must be released beforehand.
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
    // The nav light reading can refuse the file too, after staticsKindRead has succeeded, so the
    // shared state is tested a second time. By now the record may own tables, hence the full
    // derelict release.
    if (univStaticsLoading.refused) {
        univStaticsRefusalReport("Derelict statics");
        univDerelictStaticsFree(statics);
        return false;
    }
    // The table stays null when there are no nav lights. Filling comes last because it needs both
    // the light names in the table and the mesh data.
    if (statics->navlightStaticInfo) {
        mexNavLightsFill(statics->navlightStaticInfo, statics->pMexData);
    }
    return true;
}

bool univDerelictStaticsRead(DerelictStatics* statics, int32_t type)
{
    // Handled before the name lookup, so the gate never needs a file.
    if (type == HyperspaceGate) {
        univHyperspaceGateStaticsBuild(statics);
        return true;
    }
    const char* typeName = typeDerelictName(type);
    if (!typeName) {
        return false;
    }
    // Matters when the file is missing, as these three are then 0 instead of values from an
    // earlier load. Otherwise univDerelictStaticsLoad clears the whole record again.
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
    // Nulled so that a repeated release, or a failed reload, does not hand over the same trail
    // twice.
    statics->trailStatic = nullptr;
}

void univMineStaticsFree(MineStatics* statics)
{
    univStaticsFreeHead(statics);
}

void univDerelictStaticsFree(DerelictStatics* statics)
{
    // Both tables belong to the record and go before the head. Each pointer is nulled because this
    // also runs on partly loaded records and may run again.
    memRelease(statics->salvageStaticInfo);
    statics->salvageStaticInfo = nullptr;
    navLightStaticsFree(statics->navlightStaticInfo);
    statics->navlightStaticInfo = nullptr;
    univStaticsFreeHead(statics);
}
