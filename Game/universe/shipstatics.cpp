// Ship statics: the keyword table of a ship type's statics file, the loader
// with its derived values and defaults, the finish step and the release.
// The counted sections (guns, nav lights, dock points and overrides, salvage
// points) are read by the section readers of shipsections.cpp.
#include "universe/shipstatics.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <strings.h>

#include "core/debug.h"
#include "core/file.h"
#include "core/mem.h"
#include "core/tweak.h"
#include "core/tweakfiles.h"
#include "ingame/rm.h"
#include "orders/dockproc.h"
#include "render/lod.h"
#include "render/mad.h"
#include "render/mesh.h"
#include "render/navlight.h"
#include "render/trail.h"
#include "universe/aiship.h"
#include "universe/gun.h"
#include "universe/mex.h"
#include "universe/phys.h"
#include "universe/shipsections.h"
#include "universe/type.h"
#include "universe/univ.h"

// The default formation padding for strike craft; other ships get 1. It is applied before the
// file's keys are read, so a formationPaddingModifier key still wins.
float STRIKECRAFT_PADDING_MODIFIER = 1.2f;
// Multiplies maximum health in univShipStaticsFinish; at exactly 1 that step is skipped.
float GLOBAL_SHIP_HEALTH_MODIFIER = 1.0f;
// The range given to resource collectors without guns by the gun section reader, which also stores
// its square: 400 becomes 160000.
float ASTEROID_HARVEST_RANGE = 400.0f;

// Decides by ship type, not by the class read from the file, so shipDefaultsSet can call it before
// any key is known. A new strike craft type has to be added to this list or it gets the ordinary
// padding.
bool univShipTypeIsStrikeCraft(int32_t shipType)
{
    switch (shipType) {
    case AttackBomber: case CloakedFighter: case DefenseFighter: case HeavyCorvette: case HeavyDefender:
    case HeavyInterceptor: case LightCorvette: case LightInterceptor: case MinelayerCorvette:
    case MultiGunCorvette: case RepairCorvette: case SalCapCorvette: case P1Fighter: case P1MissileCorvette:
    case P1StandardCorvette: case P2AdvanceSwarmer: case P2Swarmer:
        return true;
    default:
        return false;
    }
}

// ---- value parsers of the keyword table ------------------------------------

static void tweakStaticsShipClass(const char*, char* value, void* destination, size_t)
{
    int shipClass = typeClassFromName(value);
    // An unknown class refuses the whole file instead of leaving a class of zero behind, since the
    // gun readers choose their bonus row by it.
    if (shipClass < 0) {
        univStaticsRefuse("unknown ship class \"%.40s\"", value);
        return;
    }
    *static_cast<int32_t*>(destination) = shipClass;
}

static void tweakStaticsBuildTime(const char*, char* value, void* destination, size_t)
{
    // Held in ticks, sixteen to the second: a time whose ticks do not fit is refused.
    constexpr long long maxSeconds = INT32_MAX / 16;
    // Read at 64 bits so that the range test below sees the number as written, before it is
    // multiplied.
    long long seconds;
    if (std::sscanf(value, "%lld", &seconds) != 1) {
        return;
    }
    // The limit is 2147483647 / 16 = 134217727 seconds, the largest whole number of seconds whose
    // ticks fit in 32 bits. An ordinary value such as 30 seconds is stored as 480.
    if (seconds < 0 || seconds > maxSeconds) {
        univStaticsRefuse("buildTime %lld is not from 0 to %lld seconds", seconds, maxSeconds);
        return;
    }
    *static_cast<int32_t*>(destination) = static_cast<int32_t>(seconds * 16);
}

// ---- the keyword table -----------------------------------------------------

static ShipStatics shipTemplate;


// shipTemplate only supplies offsets and sizes; the values are written to the record passed with
// the table. Rows with an explicit key serve names that differ from the field: "trailStyle" is
// entry 0 and "trailStyle2" entry 1, so the file counts from one and the array from zero. The
// "NUMBER_OF_SALVAGE_POINTS" row is special, as its parser scans the file again to read a whole
// section.
static const TweakStructEntry shipKeys[] = {
    TWEAK_FIELD(shipTemplate, immobile, tweakReadBoolByte),
    TWEAK_FIELD(shipTemplate, rightOfWay, tweakReadUbyte),
    TWEAK_FIELD_AS("approxcollmodifier", shipTemplate, collision.approxcollmodifier, tweakReadReal),
    TWEAK_FIELD_AS("avoidcollmodifier", shipTemplate, collision.avoidcollmodifier, tweakReadReal),
    TWEAK_FIELD(shipTemplate, thruststrength[TRANS_UP], tweakReadReal),
    TWEAK_FIELD(shipTemplate, thruststrength[TRANS_DOWN], tweakReadReal),
    TWEAK_FIELD(shipTemplate, thruststrength[TRANS_RIGHT], tweakReadReal),
    TWEAK_FIELD(shipTemplate, thruststrength[TRANS_LEFT], tweakReadReal),
    TWEAK_FIELD(shipTemplate, thruststrength[TRANS_FORWARD], tweakReadReal),
    TWEAK_FIELD(shipTemplate, thruststrength[TRANS_BACK], tweakReadReal),
    TWEAK_FIELD(shipTemplate, rotstrength[ROT_YAWLEFT], tweakReadReal),
    TWEAK_FIELD(shipTemplate, rotstrength[ROT_YAWRIGHT], tweakReadReal),
    TWEAK_FIELD(shipTemplate, rotstrength[ROT_PITCHUP], tweakReadReal),
    TWEAK_FIELD(shipTemplate, rotstrength[ROT_PITCHDOWN], tweakReadReal),
    TWEAK_FIELD(shipTemplate, rotstrength[ROT_ROLLRIGHT], tweakReadReal),
    TWEAK_FIELD(shipTemplate, rotstrength[ROT_ROLLLEFT], tweakReadReal),
    TWEAK_FIELD(shipTemplate, turnspeed[TURN_YAW], tweakReadReal),
    TWEAK_FIELD(shipTemplate, turnspeed[TURN_PITCH], tweakReadReal),
    TWEAK_FIELD(shipTemplate, turnspeed[TURN_ROLL], tweakReadReal),
    TWEAK_FIELD_AS("NUMBER_OF_SALVAGE_POINTS", shipTemplate, salvageStaticInfo, tweakStaticsSalvagePointCount),
    TWEAK_FIELD(shipTemplate, bulletRange[0], tweakReadReal),
    TWEAK_FIELD(shipTemplate, bulletRange[1], tweakReadReal),
    TWEAK_FIELD(shipTemplate, bulletRange[2], tweakReadReal),
    TWEAK_FIELD(shipTemplate, minBulletRange[0], tweakReadReal),
    TWEAK_FIELD(shipTemplate, minBulletRange[1], tweakReadReal),
    TWEAK_FIELD(shipTemplate, minBulletRange[2], tweakReadReal),
    TWEAK_FIELD(shipTemplate, blastRadiusShockWave, tweakReadReal),
    TWEAK_FIELD(shipTemplate, blastRadiusDamage, tweakReadReal),
    TWEAK_FIELD(shipTemplate, passiveRetaliateZone, tweakReadReal),
    TWEAK_FIELD(shipTemplate, collSideModifiers[TRANS_UP], tweakReadReal),
    TWEAK_FIELD(shipTemplate, collSideModifiers[TRANS_DOWN], tweakReadReal),
    TWEAK_FIELD(shipTemplate, collSideModifiers[TRANS_RIGHT], tweakReadReal),
    TWEAK_FIELD(shipTemplate, collSideModifiers[TRANS_LEFT], tweakReadReal),
    TWEAK_FIELD(shipTemplate, collSideModifiers[TRANS_FORWARD], tweakReadReal),
    TWEAK_FIELD(shipTemplate, collSideModifiers[TRANS_BACK], tweakReadReal),
    TWEAK_FIELD(shipTemplate, shipclass, tweakStaticsShipClass),
    TWEAK_FIELD(shipTemplate, canBuildShips, tweakReadBoolByte),
    TWEAK_FIELD(shipTemplate, canReceiveShips, tweakReadBoolByte),
    TWEAK_FIELD(shipTemplate, canReceiveResources, tweakReadBoolByte),
    TWEAK_FIELD(shipTemplate, canReceiveShipsPermanently, tweakReadBoolByte),
    TWEAK_FIELD(shipTemplate, canReceiveShipsForRetire, tweakReadBoolByte),
    TWEAK_FIELD(shipTemplate, canBuildBigShips, tweakReadBoolByte),
    TWEAK_FIELD(shipTemplate, canTargetMultipleTargets, tweakReadBoolByte),
    TWEAK_FIELD(shipTemplate, rotateToRetaliate, tweakReadBoolByte),
    TWEAK_FIELD(shipTemplate, canReceiveFighters, tweakReadBoolByte),
    TWEAK_FIELD(shipTemplate, canReceiveCorvettes, tweakReadBoolByte),
    TWEAK_FIELD(shipTemplate, canReceiveResourceCollectors, tweakReadBoolByte),
    TWEAK_FIELD(shipTemplate, canReceiveOtherNonCapitalShips, tweakReadBoolByte),
    TWEAK_FIELD(shipTemplate, passiveAttackPenaltyExempt, tweakReadBool),
    TWEAK_FIELD(shipTemplate, specialActivateIsContinuous, tweakReadBoolByte),
    TWEAK_FIELD(shipTemplate, canSpecialBandBoxFriendlies, tweakReadBoolByte),
    TWEAK_FIELD(shipTemplate, canSingleClickSpecialActivate, tweakReadBoolByte),
    TWEAK_FIELD(shipTemplate, maxDockableFighters, tweakReadShort),
    TWEAK_FIELD(shipTemplate, maxDockableCorvettes, tweakReadShort),
    TWEAK_FIELD(shipTemplate, canHandleNumShipsDocking, tweakReadInt),
    TWEAK_FIELD(shipTemplate, canHandleNumShipsDepositingRU, tweakReadInt),
    TWEAK_FIELD(shipTemplate, repairBeamCapable, tweakReadBool),
    TWEAK_FIELD(shipTemplate, healthPerSecond, tweakReadReal),
    TWEAK_FIELD(shipTemplate, CapitalDistanceRepairStart2, tweakReadReal),
    TWEAK_FIELD(shipTemplate, CapitalDistanceRepairStart, tweakReadReal),
    TWEAK_FIELD(shipTemplate, AngleDotProdThreshold, tweakReadReal),
    TWEAK_FIELD(shipTemplate, buildCost, tweakReadInt),
    TWEAK_FIELD(shipTemplate, buildTime, tweakStaticsBuildTime),
    TWEAK_FIELD(shipTemplate, svManeuverability, tweakReadInt),
    TWEAK_FIELD(shipTemplate, svCoverage, tweakReadInt),
    TWEAK_FIELD(shipTemplate, svFirePower, tweakReadInt),
    TWEAK_FIELD(shipTemplate, resourcesAtOneTime, tweakReadInt),
    TWEAK_FIELD(shipTemplate, maxresources, tweakReadInt),
    TWEAK_FIELD(shipTemplate, harvestRate, tweakReadInt),
    TWEAK_FIELD(shipTemplate, harvestAmount, tweakReadInt),
    TWEAK_FIELD(shipTemplate, groupSize, tweakReadInt),
    TWEAK_FIELD(shipTemplate, maxfuel, tweakReadReal),
    TWEAK_FIELD(shipTemplate, lowfuelpoint, tweakReadReal),
    TWEAK_FIELD(shipTemplate, fuelburnrate, tweakReadReal),
    TWEAK_FIELD(shipTemplate, attackfuelburnrate, tweakReadReal),
    TWEAK_FIELD(shipTemplate, repairTime, tweakReadReal),
    TWEAK_FIELD(shipTemplate, repairDamage, tweakReadReal),
    TWEAK_FIELD(shipTemplate, repairCombatTime, tweakReadReal),
    TWEAK_FIELD(shipTemplate, repairCombatDamage, tweakReadReal),
    TWEAK_FIELD(shipTemplate, pumpFuelRate, tweakReadReal),
    TWEAK_FIELD(shipTemplate, repairOtherShipRate, tweakReadReal),
    TWEAK_FIELD(shipTemplate, repairResourceCollectorRate, tweakReadReal),
    TWEAK_FIELD(shipTemplate, clearanceDistance, tweakReadReal),
    TWEAK_FIELD(shipTemplate, clearanceDirection, tweakReadUint),
    TWEAK_FIELD(shipTemplate, dockShipRange, tweakReadReal),
    TWEAK_FIELD(shipTemplate, formationPaddingModifier, tweakReadReal),
    TWEAK_FIELD(shipTemplate, cannotForceAttackIfOwnShip, tweakReadBool),
    TWEAK_FIELD(shipTemplate, isCapitalShip, tweakReadBool),
    TWEAK_FIELD(shipTemplate, cantMoveAndAttack, tweakReadBool),
    TWEAK_FIELD_AS("N-LIPS", shipTemplate, NLips, tweakReadReal),
    TWEAK_FIELD(shipTemplate, madGunOpenDamagedHealthThreshold, tweakReadReal),
    TWEAK_FIELD(shipTemplate, madWingOpenDamagedHealthThreshold, tweakReadReal),
    TWEAK_FIELD_AS("trailStyle", shipTemplate, trailStyle[0], tweakReadUint),
    TWEAK_FIELD_AS("trailStyle2", shipTemplate, trailStyle[1], tweakReadUint),
    TWEAK_FIELD_AS("trailStyle3", shipTemplate, trailStyle[2], tweakReadUint),
    TWEAK_FIELD_AS("trailStyle4", shipTemplate, trailStyle[3], tweakReadUint),
    TWEAK_FIELD_AS("trailWidth", shipTemplate, trailWidth[0], tweakReadReal),
    TWEAK_FIELD_AS("trailWidth2", shipTemplate, trailWidth[1], tweakReadReal),
    TWEAK_FIELD_AS("trailWidth3", shipTemplate, trailWidth[2], tweakReadReal),
    TWEAK_FIELD_AS("trailWidth4", shipTemplate, trailWidth[3], tweakReadReal),
    TWEAK_FIELD_AS("trailHeight", shipTemplate, trailHeight[0], tweakReadReal),
    TWEAK_FIELD_AS("trailHeight2", shipTemplate, trailHeight[1], tweakReadReal),
    TWEAK_FIELD_AS("trailHeight3", shipTemplate, trailHeight[2], tweakReadReal),
    TWEAK_FIELD_AS("trailHeight4", shipTemplate, trailHeight[3], tweakReadReal),
    TWEAK_FIELD_AS("trailAngle", shipTemplate, trailAngle[0], tweakReadReal),
    TWEAK_FIELD_AS("trailAngle2", shipTemplate, trailAngle[1], tweakReadReal),
    TWEAK_FIELD_AS("trailAngle3", shipTemplate, trailAngle[2], tweakReadReal),
    TWEAK_FIELD_AS("trailAngle4", shipTemplate, trailAngle[3], tweakReadReal),
    TWEAK_FIELD_AS("trailRibbonAdjust", shipTemplate, trailRibbonAdjust[0], tweakReadReal),
    TWEAK_FIELD_AS("trailRibbonAdjust2", shipTemplate, trailRibbonAdjust[1], tweakReadReal),
    TWEAK_FIELD_AS("trailRibbonAdjust3", shipTemplate, trailRibbonAdjust[2], tweakReadReal),
    TWEAK_FIELD_AS("trailRibbonAdjust4", shipTemplate, trailRibbonAdjust[3], tweakReadReal),
    TWEAK_FIELD_AS("trailLength", shipTemplate, trailLength[0], tweakReadReal),
    TWEAK_FIELD_AS("trailLength2", shipTemplate, trailLength[1], tweakReadReal),
    TWEAK_FIELD_AS("trailLength3", shipTemplate, trailLength[2], tweakReadReal),
    TWEAK_FIELD_AS("trailLength4", shipTemplate, trailLength[3], tweakReadReal),
    TWEAK_FIELD_AS("trailScaleCap", shipTemplate, trailScaleCap[0], tweakReadReal),
    TWEAK_FIELD_AS("trailScaleCap2", shipTemplate, trailScaleCap[1], tweakReadReal),
    TWEAK_FIELD_AS("trailScaleCap3", shipTemplate, trailScaleCap[2], tweakReadReal),
    TWEAK_FIELD_AS("trailScaleCap4", shipTemplate, trailScaleCap[3], tweakReadReal),
    TWEAK_FIELD_AS("trailSpriteRadius", shipTemplate, trailSpriteRadius[0], tweakReadReal),
    TWEAK_FIELD_AS("trailSpriteRadius2", shipTemplate, trailSpriteRadius[1], tweakReadReal),
    TWEAK_FIELD_AS("trailSpriteRadius3", shipTemplate, trailSpriteRadius[2], tweakReadReal),
    TWEAK_FIELD_AS("trailSpriteRadius4", shipTemplate, trailSpriteRadius[3], tweakReadReal),
    TWEAK_FIELD_AS("trailSpriteOffset", shipTemplate, trailSpriteOffset[0], tweakReadReal),
    TWEAK_FIELD_AS("trailSpriteOffset2", shipTemplate, trailSpriteOffset[1], tweakReadReal),
    TWEAK_FIELD_AS("trailSpriteOffset3", shipTemplate, trailSpriteOffset[2], tweakReadReal),
    TWEAK_FIELD_AS("trailSpriteOffset4", shipTemplate, trailSpriteOffset[3], tweakReadReal),
    TWEAK_FIELD(shipTemplate, minimumZoomDistance, tweakReadReal),
    TWEAK_FIELD(shipTemplate, renderlistFade, tweakReadReal),
    TWEAK_FIELD(shipTemplate, renderlistLimit, tweakReadRealSquared),
    TWEAK_FIELD(shipTemplate, dockLightNear, tweakReadReal),
    TWEAK_FIELD(shipTemplate, dockLightFar, tweakReadReal),
    TWEAK_FIELD(shipTemplate, dockLightColor, tweakReadColor),
    TWEAK_FIELD(shipTemplate, hyperspaceColor, tweakReadColor),
    TWEAK_FIELD(shipTemplate, Overlay_Selection_Scalar, tweakReadReal),
    {nullptr, nullptr, 0, 0},
};


// ---- loading ---------------------------------------------------------------

static void shipDefaultsSet(ShipStatics* statics, int32_t shipType)
{
    // These values are set on the cleared record before the file is read, so a key in the file
    // replaces its default and a missing key keeps it. Fields whose default depends on other keys
    // are handled later in shipDerivedValues.
    statics->Overlay_Selection_Scalar = 1.0f;
    for (float& speed : statics->turnspeed) {
        speed = 1.0f;
    }
    statics->hyperspaceColor = 0xFF000000u;
    // Four bytes packed from the lowest up: 120, 194, 255 and 255, which together make 0xFFFFC278.
    statics->dockLightColor = 120u | (194u << 8) | (255u << 16) | (255u << 24);
    statics->dockLightFar = 0.1f;
    statics->formationPaddingModifier = univShipTypeIsStrikeCraft(shipType) ? STRIKECRAFT_PADDING_MODIFIER : 1.0f;
    for (int i = 0; i < 4; ++i) {
        statics->trailStyle[i] = 1;
        // Using -1 for the trail measures keeps a key that is missing distinguishable from one
        // that the file sets to 0, which the cleared record alone could not show.
        statics->trailWidth[i] = -1.0f;
        statics->trailHeight[i] = -1.0f;
        statics->trailAngle[i] = -1.0f;
        statics->trailRibbonAdjust[i] = -1.0f;
        statics->trailLength[i] = -1.0f;
        statics->trailScaleCap[i] = -1.0f;
        statics->trailSpriteRadius[i] = -1.0f;
    }
    statics->preciseSelection = 255;
    // The index is within the range of ship types because univShipStaticsLoad checks it against
    // the race before calling. A rightOfWay key in the file can still replace the value.
    statics->rightOfWay = aishipRightOfWay[shipType];
}

// The values derived after the file's keys are read.
static void shipDerivedValues(ShipStatics* statics)
{
    // Throughout this function zero is taken to mean that the file did not give the key. Here the
    // combat repair values fall back to the ordinary ones, so a repairTime of 5 without a
    // repairCombatTime sets both to 5.
    if (statics->repairTime != 0.0f && statics->repairCombatTime == 0.0f) {
        statics->repairCombatTime = statics->repairTime;
    }
    if (statics->repairDamage != 0.0f && statics->repairCombatDamage == 0.0f) {
        statics->repairCombatDamage = statics->repairDamage;
    }
    // Only the first modifier is tested, and it decides for the whole set: if it is zero, all six
    // are replaced, including any the file did give.
    if (statics->collSideModifiers[0] == 0.0f) {
        for (int i = 0; i < 6; ++i) {
            statics->collSideModifiers[i] = statics->isCapitalShip ? capitalSideModifiers[i] : 1.0f;
        }
    }
    if (statics->blastRadiusShockWave == 0.0f) {
        statics->blastRadiusShockWave = BLAST_RADIUS_MULTIPLE_DEFAULT;
    }
    // Zero already means "not given" and brings in the default zone, so a file asks for no zone at
    // all with a negative number. The else matters: -1 becomes 0 and stays 0 without being turned
    // into RETALIATE_ZONE.
    if (statics->passiveRetaliateZone == 0.0f) {
        statics->passiveRetaliateZone = RETALIATE_ZONE;
    } else if (statics->passiveRetaliateZone < 0.0f) {
        statics->passiveRetaliateZone = 0.0f;
    }
    if (statics->attackfuelburnrate == 0.0f) {
        statics->attackfuelburnrate = statics->fuelburnrate;
    }
    // A combined flag that is nonzero if any of the four receiving abilities is set, so later code
    // can test one byte. It has to be worked out after the keys are read.
    statics->canReceiveSomething = uint8_t(statics->canReceiveShips | statics->canReceiveResources |
                                           statics->canReceiveShipsPermanently | statics->canReceiveShipsForRetire);
    // The file gives the low fuel point as a fraction of the tank, and from here on it is an
    // amount: 0.2 with a maxfuel of 500 becomes 100. Running this function twice on one record
    // would scale it again.
    statics->lowfuelpoint = statics->maxfuel * statics->lowfuelpoint;
    aishipStaticFlightSet(statics);
}

// ---- binding keys: mesh nodes of guns, the animation file and its lists --------

// The mesh objects of every mesh level of the table.
static int32_t shipMeshObjectCount(const ShipStatics* statics)
{
    int32_t count = 0;
    const LodTable* table = statics->LODFile;
    for (int32_t i = 0; table && i < table->nLevels; ++i) {
        // The type is only part of the flags word, hence the mask. Levels that are not meshes, or
        // that have no mesh data, add nothing, and a ship without a level table counts 0.
        if ((table->level[i].flags & LOD_TYPE_MASK) == LOD_MESH && table->level[i].pData) {
            count += table->level[i].pData->nObjects;
        }
    }
    return count;
}

// "NODE Gun<n> [Azimuth] [Declination] [Recoil] [Frequency <k>]": every node
// of that name in every mesh level is bound to gun n.
static void tweakStaticsBindGun(const char*, char* value, void* destination, size_t)
{
    auto* statics = static_cast<ShipStatics*>(destination);
    // The count is refreshed whenever a binding key is met. A ship whose file has neither
    // "BindGun" nor "BindAnimations" keeps numMeshObjects at 0 from the cleared record.
    statics->numMeshObjects = shipMeshObjectCount(statics);
    char* save = nullptr;
    // strtok_r cuts the value in place at blanks, tabs and commas. For "Turret Gun2 Azimuth
    // Frequency 4" the node is "Turret" and the gun index is 2.
    const char* node = strtok_r(value, " \t,", &save);
    const char* gunWord = strtok_r(nullptr, " \t,", &save);
    int gun = -1;
    // A wrong gun number only logs a warning and skips the line; it does not refuse the file. The
    // test needs the gun table, which is why bindings are read after univShipSectionsRead.
    if (!node || !gunWord || std::sscanf(gunWord, "Gun%d", &gun) != 1 || !statics->gunStaticInfo || gun < 0 ||
        gun >= statics->gunStaticInfo->numGuns) {
        debugWarningPrintf(__FILE__, __LINE__, "BindGun: no gun of this type in \"%.60s\"", gunWord ? gunWord : "");
        return;
    }
    uint32_t flags = 0;
    // The remaining words may come in any order and in any letter case, and unknown ones are
    // skipped. "Frequency" also consumes the word after it, so its number is not looked at as a
    // part name.
    for (const char* word; (word = strtok_r(nullptr, " \t,", &save)) != nullptr;) {
        if (strcasecmp(word, "Azimuth") == 0) {
            flags |= GUN_PART_ANGLE;
        } else if (strcasecmp(word, "Declination") == 0) {
            flags |= GUN_PART_DECLINATION;
        } else if (strcasecmp(word, "Recoil") == 0) {
            flags |= GUN_PART_RECOIL;
        } else if (strcasecmp(word, "Frequency") == 0) {
            const char* number = strtok_r(nullptr, " \t,", &save);
            int frequency = 0;
            if (number && std::sscanf(number, "%d", &frequency) == 1) {
                // The frequency shares one word with the part flags: "Azimuth Frequency 4" gives
                // GUN_PART_ANGLE | 4.
                flags |= uint32_t(frequency);
            }
        }
    }
    LodTable* table = statics->LODFile;
    for (int32_t i = 0; table && i < table->nLevels; ++i) {
        LodLevel& level = table->level[i];
        // Nodes are looked up in the hierarchy, so a mesh level without one is skipped just like a
        // level of another type.
        if ((level.flags & LOD_TYPE_MASK) != LOD_MESH || !level.hierarchy) {
            continue;
        }
        // Passing null starts the search and passing the last match continues behind it, so
        // several nodes of the same name in one level are all bound.
        for (MeshHierarchyEntry* entry = meshNodeFind(nullptr, level.hierarchy, level.pData, node); entry;
             entry = meshNodeFind(entry, level.hierarchy, level.pData, node)) {
            entry->nodeCallback = reinterpret_cast<void*>(&gunMeshBinding);
            // The key is a pointer into the gun table's block, so that table must stay where it is
            // for as long as the mesh nodes may use it. shipBindingsRead later finds the node of a
            // gun by this same address.
            entry->bindingKey = &statics->gunStaticInfo->gunStatics[gun];
            entry->gunNumber = gun;
            entry->bindingFlags = flags;
        }
    }
}

static void tweakStaticsBindAnimations(const char* directory, char*, void* destination, size_t)
{
    auto* statics = static_cast<ShipStatics*>(destination);
    // An animation set from an earlier "BindAnimations" line is released before the new one is
    // loaded. The file is chosen by the ship type's name, so the value written after the key is
    // not used.
    madAnimInfoFree(static_cast<MadAnimInfo*>(statics->madStatic));
    statics->madStatic = madAnimInfoLoad(directory, typeShipTypeName(statics->shiptype));
    statics->numMeshObjects = shipMeshObjectCount(statics);
}

// Null when no animation set has been loaded. The parsers below test for that and then ignore
// their key, so animation keys in the file of a ship without animations do no harm to the load.
static MadAnimInfo* shipAnimInfo(void* destination)
{
    return static_cast<MadAnimInfo*>(static_cast<ShipStatics*>(destination)->madStatic);
}

// Gives the animation readers the name of the ship being loaded, taken from the type stored in the
// record at the start of the load.
static const char* shipTypeNameOf(void* destination)
{
    return typeShipTypeName(static_cast<ShipStatics*>(destination)->shiptype);
}

static void tweakStaticsMadStartInfo(const char*, char* value, void* destination, size_t)
{
    if (MadAnimInfo* info = shipAnimInfo(destination)) {
        madStartInfoRead(info, value, shipTypeNameOf(destination));
    }
}

// This parser and the three after it differ only in the array they fill and its number of lists.
// The number passed must match the array in MadAnimInfo: four lists here.
static void tweakStaticsMadGunAnims(const char*, char* value, void* destination, size_t)
{
    if (MadAnimInfo* info = shipAnimInfo(destination)) {
        madAnimListsRead(info->header, info->gunAnims, 4, value, shipTypeNameOf(destination));
    }
}

static void tweakStaticsMadDockAnims(const char*, char* value, void* destination, size_t)
{
    if (MadAnimInfo* info = shipAnimInfo(destination)) {
        madAnimListsRead(info->header, info->dockAnims, 4, value, shipTypeNameOf(destination));
    }
}

// The mothership array has two lists where the other three have four; shipBindingsRead makes the
// same distinction when it clears them.
static void tweakStaticsMadMothershipDockingAnims(const char*, char* value, void* destination, size_t)
{
    if (MadAnimInfo* info = shipAnimInfo(destination)) {
        madAnimListsRead(info->header, info->mothershipAnims, 2, value, shipTypeNameOf(destination));
    }
}

static void tweakStaticsMadSpecialCaseAnims(const char*, char* value, void* destination, size_t)
{
    if (MadAnimInfo* info = shipAnimInfo(destination)) {
        madAnimListsRead(info->header, info->specialAnims, 4, value, shipTypeNameOf(destination));
    }
}

// Offset 0 hands the parsers the whole record as their destination, because they work on several
// of its fields and not on a single value.
static const TweakStructEntry shipBindingKeys[] = {
    {"BindGun", tweakStaticsBindGun, 0, sizeof(ShipStatics)},
    {"BindAnimations", tweakStaticsBindAnimations, 0, sizeof(ShipStatics)},
    {nullptr, nullptr, 0, 0},
};

// Kept apart from the binding keys so that it can be read in a second pass. These parsers need the
// set that "BindAnimations" creates, and with two passes the order of the lines in the file does
// not matter.
static const TweakStructEntry shipAnimationKeys[] = {
    {"MadStartInfo", tweakStaticsMadStartInfo, 0, sizeof(ShipStatics)},
    {"MadGunAnims", tweakStaticsMadGunAnims, 0, sizeof(ShipStatics)},
    {"MadDockAnims", tweakStaticsMadDockAnims, 0, sizeof(ShipStatics)},
    {"MadMothershipDockingAnims", tweakStaticsMadMothershipDockingAnims, 0, sizeof(ShipStatics)},
    {"MadSpecialCaseAnims", tweakStaticsMadSpecialCaseAnims, 0, sizeof(ShipStatics)},
    {nullptr, nullptr, 0, 0},
};

// The binding and animation keys, then the gun bindings of every new-gimbal
// gun: the rotation parts of its node's world and local matrices in the
// first level's mesh (flag bit 0 when they differ).
static void shipBindingsRead(ShipStatics* statics, const char* directory, const char* fileName)
{
    tweakFileLoadStruct(directory, fileName, shipBindingKeys, statics);
    if (auto* info = static_cast<MadAnimInfo*>(statics->madStatic)) {
        // The animation set has just been loaded from its own file. Its start entries are switched
        // off and its list counts cleared, so that what the second pass finds in the statics file
        // decides what is in use.
        info->start[0].enabled = info->start[1].enabled = 0;
        for (MadAnimList* lists : {info->gunAnims, info->dockAnims, info->mothershipAnims, info->specialAnims}) {
            // The lists are told apart by address: the mothership array is cleared for two entries
            // and the others for four, which keeps the loop inside each array.
            for (int i = 0; i < (lists == info->mothershipAnims ? 2 : 4); ++i) {
                lists[i].count = 0;
            }
        }
    }
    tweakFileLoadStruct(directory, fileName, shipAnimationKeys, statics);
    const GunStaticsSet* guns = statics->gunStaticInfo;
    const LodTable* table = statics->LODFile;
    for (int32_t g = 0; guns && g < guns->numGuns; ++g) {
        GunStatics& gun = guns->gunStatics[g];
        if (gun.Type != GUN_NewGimble) {
            continue;
        }
        Matrix4 world, local;
        // The matrices are looked up with the gun's address, the binding key that
        // tweakStaticsBindGun stored, so a gun that no "BindGun" line tied to a node is not
        // expected to have any. Only the first level is searched.
        if (table && table->nLevels > 0 && table->level[0].hierarchy &&
            meshNodeMatrix(&world, &local, table->level[0].hierarchy, table->level[0].pData, &gun)) {
            mat3FromMat4(&gun.nodeWorldRotation, &world);
            mat3FromMat4(&gun.nodeLocalRotation, &local);
            // The comparison is byte for byte, so even a tiny rounding difference between the two
            // rotations sets the flag.
            if (std::memcmp(&gun.nodeWorldRotation, &gun.nodeLocalRotation, sizeof(Matrix3)) != 0) {
                gun.flags |= 1;
            }
        } else {
            // A missing node is only reported; the load goes on with the gun's rotations left
            // zeroed.
            debugPrintf("\nWARNING: could not set gunbindings for ship %d", int(statics->shiptype));
        }
    }
}

// Fills a record from the ship's file and returns false if the type does not belong to the race,
// the file does not exist or its content is refused. The order is fixed by what later steps read:
// defaults, then keys, derived values, collision, sections and finally bindings. After a refusal
// the partly filled record is released here, so the caller has nothing to clean up.
bool univShipStaticsLoad(ShipStatics* statics, int32_t shipType, int32_t race)
{
    // The race is checked first, since the first and last type are looked up by it. The ship type
    // check in turn protects the tables indexed by type further down.
    if (race < 0 || race >= UNIV_RACE_COUNT || shipType < univRaceFirstType(race) ||
        shipType > univRaceLastType(race)) {
        debugNonFatalPrintf(__FILE__, __LINE__, "Ship statics: ship type %d is not one of race %d", int(shipType),
                            int(race));
        return false;
    }
    uint8_t teamColor[8];
    // Team colours and load flags belong to the record and not to the file, so they are carried
    // across the clear. The memset drops any pointers the record holds without releasing them; a
    // record that is already loaded must go through univShipStaticsFree first.
    std::memcpy(teamColor, statics->teamColor, sizeof teamColor);
    uint8_t loadFlags = statics->loadFlags;
    std::memset(static_cast<void*>(statics), 0, sizeof *statics);
    std::memcpy(statics->teamColor, teamColor, sizeof teamColor);
    statics->loadFlags = loadFlags;
    statics->shiprace = race;
    statics->shiptype = shipType;
    // Copies the type's operations into the record, including the optional staticLoad and
    // staticFinish hooks called at the end of the load and in univShipStaticsFinish.
    statics->custshipheader = *shipTypeOpsTable[size_t(shipType)];

    char directory[16];
    char fileName[48];
    std::snprintf(directory, sizeof directory, "%s\\", typeRaceName(race));
    std::snprintf(fileName, sizeof fileName, "%s.shp", typeShipTypeName(shipType));
    char path[64];
    std::snprintf(path, sizeof path, "%s%s", directory, fileName);
    // A missing file is not treated as a refusal. The type is marked as not needed and not allowed
    // for this race, and since nothing has been allocated yet the function can simply return.
    if (!fileCheckExists(path, 0)) {
        statics->loadFlags &= uint8_t(~STATICS_NEEDED);
        rmShipTypeAllowSet(race, shipType, false);
        return false;
    }

    shipDefaultsSet(statics, shipType);
    // Must come before any reader, because the parsers report refusals through univStaticsLoading
    // and the salvage parser takes its file names and record from it.
    univStaticsLoadingBegin(statics, directory, fileName);
    univStaticsHeadRead(directory, fileName, statics);
    tweakFileLoadStruct(directory, fileName, shipKeys, statics);
    // Works on the finished set of keys, so it cannot move ahead of the table read above. It does
    // not look at the refusal flag, which is tested from the next step on.
    shipDerivedValues(statics);
    // One trail record is loaded per slot from the same file, giving four separate pointers that
    // univShipStaticsFree releases one by one. The loop stops as soon as the file is refused.
    for (int i = 0; i < 4 && !univStaticsLoading.refused; ++i) {
        statics->trailStats[i] = trailStaticsLoad(directory, fileName);
    }
    statics->multipleEngines = mexChunkFind(statics->pMexData, "Eng", "Eng1") ? 1 : 0;

    // The short circuit keeps a reason that was already recorded: the collision setup, which
    // writes its own text into the same buffer, runs only if nothing has been refused.
    if (!univStaticsLoading.refused &&
        univStaticsCollisionSetup(statics, univStaticsLoading.why, sizeof univStaticsLoading.why)) {
        if (shipType == MiningBase) {
            // Sphere and box are moved by the same amount along x, so the two collision shapes of
            // this type keep their position relative to each other.
            statics->collision.sphereCentre.x += MINING_BASE_VERTICAL_DIST_HACK;
            statics->collision.boxCorner.x += MINING_BASE_VERTICAL_DIST_HACK;
        }
        univStaticsHealthDefaults(statics);
        univStaticsScaleStrengths(statics, statics->thruststrength, statics->rotstrength);
        // Needs the radius from the collision setup. The file's range is measured from the hull,
        // so the radius is added and the sum squared: 300 with a radius of 200 gives 500 and is
        // stored as 250000. Zero means no range and stays zero.
        if (statics->dockShipRange != 0.0f) {
            float range = statics->dockShipRange + statics->collision.approxRadius;
            statics->dockShipRange = range * range;
        }
        for (int i = 0; i < 4; ++i) {
            mexEngineNozzleGet(&statics->engineNozzleOffset[i], statics->pMexData, i);
        }
        // Sections come before bindings because "BindGun" lines are checked against the gun table
        // that this call creates.
        univShipSectionsRead(statics, directory, fileName);
        shipBindingsRead(statics, directory, fileName);
    } else {
        // A failed collision setup is turned into a refusal here, so that it takes the same way
        // out as a file refused by a parser.
        univStaticsLoading.refused = true;
    }
    // Tested again after the sections, since they can refuse the file too. The report must come
    // before the release so that it still describes the load in progress.
    if (univStaticsLoading.refused) {
        univStaticsRefusalReport("Ship statics");
        univShipStaticsFree(statics);
        return false;
    }
    // Reached only with an accepted file, so neither the docking setup nor the type's own hook
    // sees a refused record.
    dockStaticInit(statics, shipType, race);
    if (statics->custshipheader.staticLoad) {
        statics->custshipheader.staticLoad(directory, fileName, statics);
    }
    return true;
}

// Applies the global health modifier and the type's finish hook to a loaded record. It scales the
// stored value in place, so it must run once per load: with a modifier of 0.5, a second call would
// take 1000 down to 250 instead of 500.
void univShipStaticsFinish(ShipStatics* statics)
{
    if (GLOBAL_SHIP_HEALTH_MODIFIER != 1.0f) {
        statics->maxhealth *= GLOBAL_SHIP_HEALTH_MODIFIER;
        // A modifier of 0 would leave no health and make the next division infinite, so the
        // maximum is held at 1 in that case.
        if (statics->maxhealth == 0.0f) {
            statics->maxhealth = 1.0f;
        }
        // The stored inverse has to follow every change of maxhealth: 500 gives 0.002.
        statics->inverseHealth = 1.0f / statics->maxhealth;
    }
    // Called after the scaling, so a type's hook sees the final health.
    if (statics->custshipheader.staticFinish) {
        statics->custshipheader.staticFinish(statics);
    }
}

// Releases what a load has put into the record, including one that was refused halfway, where some
// of these pointers are still null from the initial clear. Setting each pointer to null afterwards
// keeps a second call from releasing the same block twice.
void univShipStaticsFree(ShipStatics* statics)
{
    univStaticsFreeHead(statics);
    // The loop variable is a reference to the pointer, so the assignment clears the slot in the
    // record and not a copy.
    for (TrailStatic*& trail : statics->trailStats) {
        trailFree(trail);
        trail = nullptr;
    }
    // The section tables hold their entries in the same block as their header, so one release is
    // enough for each of them.
    memRelease(statics->dockOverideInfo);
    statics->dockOverideInfo = nullptr;
    memRelease(statics->resNozzleStatic);
    statics->resNozzleStatic = nullptr;
    memRelease(statics->repairNozzleStatic);
    statics->repairNozzleStatic = nullptr;
    memRelease(statics->salvageStaticInfo);
    statics->salvageStaticInfo = nullptr;
    memRelease(statics->salvageNozzleStatic);
    statics->salvageNozzleStatic = nullptr;
    memRelease(statics->dockStaticInfo);
    statics->dockStaticInfo = nullptr;
    // Nav lights go through their own release function, unlike the other section tables.
    navLightStaticsFree(statics->navlightStaticInfo);
    statics->navlightStaticInfo = nullptr;
    // Mesh nodes bound by "BindGun" hold the address of a gun in this block as their key, so they
    // must not be used with this record after this point.
    memRelease(statics->gunStaticInfo);
    statics->gunStaticInfo = nullptr;
    madAnimInfoFree(static_cast<MadAnimInfo*>(statics->madStatic));
    statics->madStatic = nullptr;
}
