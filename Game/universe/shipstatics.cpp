// Ship statics: the keyword table of a ship type's statics file, the loader
// with its derived values and defaults, the finish step and the release.
// The counted sections (guns, nav lights, dock points and overrides, salvage
// points) are read by the section readers of shipsections.cpp.
#include "universe/shipstatics.h"

#include <cstdio>
#include <cstring>

#include "core/debug.h"
#include "core/file.h"
#include "core/mem.h"
#include "core/tweak.h"
#include "core/tweakfiles.h"
#include "ingame/rm.h"
#include "render/navlight.h"
#include "render/trail.h"
#include "universe/aiship.h"
#include "universe/mex.h"
#include "universe/shipsections.h"
#include "universe/type.h"
#include "universe/univ.h"

float STRIKECRAFT_PADDING_MODIFIER = 1.2f;
float GLOBAL_SHIP_HEALTH_MODIFIER = 1.0f;
float ASTEROID_HARVEST_RANGE = 400.0f;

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
    if (shipClass < 0) {
        univStaticsRefuse("unknown ship class \"%.40s\"", value);
        return;
    }
    *static_cast<int32_t*>(destination) = shipClass;
}

static void tweakStaticsBuildTime(const char*, char* value, void* destination, size_t)
{
    int32_t seconds;
    if (std::sscanf(value, "%d", &seconds) == 1) {
        *static_cast<int32_t*>(destination) = seconds * 16;
    }
}

// ---- the keyword table -----------------------------------------------------

static ShipStatics shipTemplate;

#define SHIP_KEY(key, parser, field) tweakStructEntry(key, parser, shipTemplate, shipTemplate.field)

static const TweakStructEntry shipKeys[] = {
    SHIP_KEY("immobile", tweakReadBoolByte, immobile),
    SHIP_KEY("rightOfWay", tweakReadUbyte, rightOfWay),
    SHIP_KEY("approxcollmodifier", tweakReadReal, collision.approxcollmodifier),
    SHIP_KEY("avoidcollmodifier", tweakReadReal, collision.avoidcollmodifier),
    SHIP_KEY("thruststrength[TRANS_UP]", tweakReadReal, thruststrength[0]),
    SHIP_KEY("thruststrength[TRANS_DOWN]", tweakReadReal, thruststrength[1]),
    SHIP_KEY("thruststrength[TRANS_RIGHT]", tweakReadReal, thruststrength[2]),
    SHIP_KEY("thruststrength[TRANS_LEFT]", tweakReadReal, thruststrength[3]),
    SHIP_KEY("thruststrength[TRANS_FORWARD]", tweakReadReal, thruststrength[4]),
    SHIP_KEY("thruststrength[TRANS_BACK]", tweakReadReal, thruststrength[5]),
    SHIP_KEY("rotstrength[ROT_YAWLEFT]", tweakReadReal, rotstrength[0]),
    SHIP_KEY("rotstrength[ROT_YAWRIGHT]", tweakReadReal, rotstrength[1]),
    SHIP_KEY("rotstrength[ROT_PITCHUP]", tweakReadReal, rotstrength[2]),
    SHIP_KEY("rotstrength[ROT_PITCHDOWN]", tweakReadReal, rotstrength[3]),
    SHIP_KEY("rotstrength[ROT_ROLLRIGHT]", tweakReadReal, rotstrength[4]),
    SHIP_KEY("rotstrength[ROT_ROLLLEFT]", tweakReadReal, rotstrength[5]),
    SHIP_KEY("turnspeed[TURN_YAW]", tweakReadReal, turnspeed[0]),
    SHIP_KEY("turnspeed[TURN_PITCH]", tweakReadReal, turnspeed[1]),
    SHIP_KEY("turnspeed[TURN_ROLL]", tweakReadReal, turnspeed[2]),
    SHIP_KEY("NUMBER_OF_SALVAGE_POINTS", tweakStaticsSalvagePointCount, salvageStaticInfo),
    SHIP_KEY("bulletRange[0]", tweakReadReal, bulletRange[0]),
    SHIP_KEY("bulletRange[1]", tweakReadReal, bulletRange[1]),
    SHIP_KEY("bulletRange[2]", tweakReadReal, bulletRange[2]),
    SHIP_KEY("minBulletRange[0]", tweakReadReal, minBulletRange[0]),
    SHIP_KEY("minBulletRange[1]", tweakReadReal, minBulletRange[1]),
    SHIP_KEY("minBulletRange[2]", tweakReadReal, minBulletRange[2]),
    SHIP_KEY("blastRadiusShockWave", tweakReadReal, blastRadiusShockWave),
    SHIP_KEY("blastRadiusDamage", tweakReadReal, blastRadiusDamage),
    SHIP_KEY("passiveRetaliateZone", tweakReadReal, passiveRetaliateZone),
    SHIP_KEY("collSideModifiers[TRANS_UP]", tweakReadReal, collSideModifiers[0]),
    SHIP_KEY("collSideModifiers[TRANS_DOWN]", tweakReadReal, collSideModifiers[1]),
    SHIP_KEY("collSideModifiers[TRANS_RIGHT]", tweakReadReal, collSideModifiers[2]),
    SHIP_KEY("collSideModifiers[TRANS_LEFT]", tweakReadReal, collSideModifiers[3]),
    SHIP_KEY("collSideModifiers[TRANS_FORWARD]", tweakReadReal, collSideModifiers[4]),
    SHIP_KEY("collSideModifiers[TRANS_BACK]", tweakReadReal, collSideModifiers[5]),
    SHIP_KEY("shipclass", tweakStaticsShipClass, shipclass),
    SHIP_KEY("canBuildShips", tweakReadBoolByte, canBuildShips),
    SHIP_KEY("canReceiveShips", tweakReadBoolByte, canReceiveShips),
    SHIP_KEY("canReceiveResources", tweakReadBoolByte, canReceiveResources),
    SHIP_KEY("canReceiveShipsPermanently", tweakReadBoolByte, canReceiveShipsPermanently),
    SHIP_KEY("canReceiveShipsForRetire", tweakReadBoolByte, canReceiveShipsForRetire),
    SHIP_KEY("canBuildBigShips", tweakReadBoolByte, canBuildBigShips),
    SHIP_KEY("canTargetMultipleTargets", tweakReadBoolByte, canTargetMultipleTargets),
    SHIP_KEY("rotateToRetaliate", tweakReadBoolByte, rotateToRetaliate),
    SHIP_KEY("canReceiveFighters", tweakReadBoolByte, canReceiveFighters),
    SHIP_KEY("canReceiveCorvettes", tweakReadBoolByte, canReceiveCorvettes),
    SHIP_KEY("canReceiveResourceCollectors", tweakReadBoolByte, canReceiveResourceCollectors),
    SHIP_KEY("canReceiveOtherNonCapitalShips", tweakReadBoolByte, canReceiveOtherNonCapitalShips),
    SHIP_KEY("passiveAttackPenaltyExempt", tweakReadBool, passiveAttackPenaltyExempt),
    SHIP_KEY("specialActivateIsContinuous", tweakReadBoolByte, specialActivateIsContinuous),
    SHIP_KEY("canSpecialBandBoxFriendlies", tweakReadBoolByte, canSpecialBandBoxFriendlies),
    SHIP_KEY("canSingleClickSpecialActivate", tweakReadBoolByte, canSingleClickSpecialActivate),
    SHIP_KEY("maxDockableFighters", tweakReadShort, maxDockableFighters),
    SHIP_KEY("maxDockableCorvettes", tweakReadShort, maxDockableCorvettes),
    SHIP_KEY("canHandleNumShipsDocking", tweakReadInt, canHandleNumShipsDocking),
    SHIP_KEY("canHandleNumShipsDepositingRU", tweakReadInt, canHandleNumShipsDepositingRU),
    SHIP_KEY("repairBeamCapable", tweakReadBool, repairBeamCapable),
    SHIP_KEY("healthPerSecond", tweakReadReal, healthPerSecond),
    SHIP_KEY("CapitalDistanceRepairStart2", tweakReadReal, CapitalDistanceRepairStart2),
    SHIP_KEY("CapitalDistanceRepairStart", tweakReadReal, CapitalDistanceRepairStart),
    SHIP_KEY("AngleDotProdThreshold", tweakReadReal, AngleDotProdThreshold),
    SHIP_KEY("buildCost", tweakReadInt, buildCost),
    SHIP_KEY("buildTime", tweakStaticsBuildTime, buildTime),
    SHIP_KEY("svManeuverability", tweakReadInt, svManeuverability),
    SHIP_KEY("svCoverage", tweakReadInt, svCoverage),
    SHIP_KEY("svFirePower", tweakReadInt, svFirePower),
    SHIP_KEY("resourcesAtOneTime", tweakReadInt, resourcesAtOneTime),
    SHIP_KEY("maxresources", tweakReadInt, maxresources),
    SHIP_KEY("harvestRate", tweakReadInt, harvestRate),
    SHIP_KEY("harvestAmount", tweakReadInt, harvestAmount),
    SHIP_KEY("groupSize", tweakReadInt, groupSize),
    SHIP_KEY("maxfuel", tweakReadReal, maxfuel),
    SHIP_KEY("lowfuelpoint", tweakReadReal, lowfuelpoint),
    SHIP_KEY("fuelburnrate", tweakReadReal, fuelburnrate),
    SHIP_KEY("attackfuelburnrate", tweakReadReal, attackfuelburnrate),
    SHIP_KEY("repairTime", tweakReadReal, repairTime),
    SHIP_KEY("repairDamage", tweakReadReal, repairDamage),
    SHIP_KEY("repairCombatTime", tweakReadReal, repairCombatTime),
    SHIP_KEY("repairCombatDamage", tweakReadReal, repairCombatDamage),
    SHIP_KEY("pumpFuelRate", tweakReadReal, pumpFuelRate),
    SHIP_KEY("repairOtherShipRate", tweakReadReal, repairOtherShipRate),
    SHIP_KEY("repairResourceCollectorRate", tweakReadReal, repairResourceCollectorRate),
    SHIP_KEY("clearanceDistance", tweakReadReal, clearanceDistance),
    SHIP_KEY("clearanceDirection", tweakReadUint, clearanceDirection),
    SHIP_KEY("dockShipRange", tweakReadReal, dockShipRange),
    SHIP_KEY("formationPaddingModifier", tweakReadReal, formationPaddingModifier),
    SHIP_KEY("cannotForceAttackIfOwnShip", tweakReadBool, cannotForceAttackIfOwnShip),
    SHIP_KEY("isCapitalShip", tweakReadBool, isCapitalShip),
    SHIP_KEY("cantMoveAndAttack", tweakReadBool, cantMoveAndAttack),
    SHIP_KEY("N-LIPS", tweakReadReal, NLips),
    SHIP_KEY("madGunOpenDamagedHealthThreshold", tweakReadReal, madGunOpenDamagedHealthThreshold),
    SHIP_KEY("madWingOpenDamagedHealthThreshold", tweakReadReal, madWingOpenDamagedHealthThreshold),
    SHIP_KEY("trailStyle", tweakReadUint, trailStyle[0]),
    SHIP_KEY("trailStyle2", tweakReadUint, trailStyle[1]),
    SHIP_KEY("trailStyle3", tweakReadUint, trailStyle[2]),
    SHIP_KEY("trailStyle4", tweakReadUint, trailStyle[3]),
    SHIP_KEY("trailWidth", tweakReadReal, trailWidth[0]),
    SHIP_KEY("trailWidth2", tweakReadReal, trailWidth[1]),
    SHIP_KEY("trailWidth3", tweakReadReal, trailWidth[2]),
    SHIP_KEY("trailWidth4", tweakReadReal, trailWidth[3]),
    SHIP_KEY("trailHeight", tweakReadReal, trailHeight[0]),
    SHIP_KEY("trailHeight2", tweakReadReal, trailHeight[1]),
    SHIP_KEY("trailHeight3", tweakReadReal, trailHeight[2]),
    SHIP_KEY("trailHeight4", tweakReadReal, trailHeight[3]),
    SHIP_KEY("trailAngle", tweakReadReal, trailAngle[0]),
    SHIP_KEY("trailAngle2", tweakReadReal, trailAngle[1]),
    SHIP_KEY("trailAngle3", tweakReadReal, trailAngle[2]),
    SHIP_KEY("trailAngle4", tweakReadReal, trailAngle[3]),
    SHIP_KEY("trailRibbonAdjust", tweakReadReal, trailRibbonAdjust[0]),
    SHIP_KEY("trailRibbonAdjust2", tweakReadReal, trailRibbonAdjust[1]),
    SHIP_KEY("trailRibbonAdjust3", tweakReadReal, trailRibbonAdjust[2]),
    SHIP_KEY("trailRibbonAdjust4", tweakReadReal, trailRibbonAdjust[3]),
    SHIP_KEY("trailLength", tweakReadReal, trailLength[0]),
    SHIP_KEY("trailLength2", tweakReadReal, trailLength[1]),
    SHIP_KEY("trailLength3", tweakReadReal, trailLength[2]),
    SHIP_KEY("trailLength4", tweakReadReal, trailLength[3]),
    SHIP_KEY("trailScaleCap", tweakReadReal, trailScaleCap[0]),
    SHIP_KEY("trailScaleCap2", tweakReadReal, trailScaleCap[1]),
    SHIP_KEY("trailScaleCap3", tweakReadReal, trailScaleCap[2]),
    SHIP_KEY("trailScaleCap4", tweakReadReal, trailScaleCap[3]),
    SHIP_KEY("trailSpriteRadius", tweakReadReal, trailSpriteRadius[0]),
    SHIP_KEY("trailSpriteRadius2", tweakReadReal, trailSpriteRadius[1]),
    SHIP_KEY("trailSpriteRadius3", tweakReadReal, trailSpriteRadius[2]),
    SHIP_KEY("trailSpriteRadius4", tweakReadReal, trailSpriteRadius[3]),
    SHIP_KEY("trailSpriteOffset", tweakReadReal, trailSpriteOffset[0]),
    SHIP_KEY("trailSpriteOffset2", tweakReadReal, trailSpriteOffset[1]),
    SHIP_KEY("trailSpriteOffset3", tweakReadReal, trailSpriteOffset[2]),
    SHIP_KEY("trailSpriteOffset4", tweakReadReal, trailSpriteOffset[3]),
    SHIP_KEY("minimumZoomDistance", tweakReadReal, minimumZoomDistance),
    SHIP_KEY("renderlistFade", tweakReadReal, renderlistFade),
    SHIP_KEY("renderlistLimit", tweakReadRealSquared, renderlistLimit),
    SHIP_KEY("dockLightNear", tweakReadReal, dockLightNear),
    SHIP_KEY("dockLightFar", tweakReadReal, dockLightFar),
    SHIP_KEY("dockLightColor", tweakReadColor, dockLightColor),
    SHIP_KEY("hyperspaceColor", tweakReadColor, hyperspaceColor),
    SHIP_KEY("Overlay_Selection_Scalar", tweakReadReal, Overlay_Selection_Scalar),
    {nullptr, nullptr, 0, 0},
};

#undef SHIP_KEY

// ---- loading ---------------------------------------------------------------

static void shipDefaultsSet(ShipStatics* statics, int32_t shipType)
{
    statics->Overlay_Selection_Scalar = 1.0f;
    for (float& speed : statics->turnspeed) {
        speed = 1.0f;
    }
    statics->hyperspaceColor = 0xFF000000u;
    statics->dockLightColor = 120u | (194u << 8) | (255u << 16) | (255u << 24);
    statics->dockLightFar = 0.1f;
    statics->formationPaddingModifier = univShipTypeIsStrikeCraft(shipType) ? STRIKECRAFT_PADDING_MODIFIER : 1.0f;
    for (int i = 0; i < 4; ++i) {
        statics->trailStyle[i] = 1;
        statics->trailWidth[i] = -1.0f;
        statics->trailHeight[i] = -1.0f;
        statics->trailAngle[i] = -1.0f;
        statics->trailRibbonAdjust[i] = -1.0f;
        statics->trailLength[i] = -1.0f;
        statics->trailScaleCap[i] = -1.0f;
        statics->trailSpriteRadius[i] = -1.0f;
    }
    statics->preciseSelection = 255;
    statics->rightOfWay = aishipRightOfWay[shipType];
}

// The values derived after the file's keys are read.
static void shipDerivedValues(ShipStatics* statics)
{
    if (statics->repairTime != 0.0f && statics->repairCombatTime == 0.0f) {
        statics->repairCombatTime = statics->repairTime;
    }
    if (statics->repairDamage != 0.0f && statics->repairCombatDamage == 0.0f) {
        statics->repairCombatDamage = statics->repairDamage;
    }
    if (statics->collSideModifiers[0] == 0.0f) {
        for (int i = 0; i < 6; ++i) {
            statics->collSideModifiers[i] = statics->isCapitalShip ? capitalSideModifiers[i] : 1.0f;
        }
    }
    if (statics->blastRadiusShockWave == 0.0f) {
        statics->blastRadiusShockWave = BLAST_RADIUS_MULTIPLE_DEFAULT;
    }
    if (statics->passiveRetaliateZone == 0.0f) {
        statics->passiveRetaliateZone = RETALIATE_ZONE;
    } else if (statics->passiveRetaliateZone < 0.0f) {
        statics->passiveRetaliateZone = 0.0f;
    }
    if (statics->attackfuelburnrate == 0.0f) {
        statics->attackfuelburnrate = statics->fuelburnrate;
    }
    statics->canReceiveSomething = uint8_t(statics->canReceiveShips | statics->canReceiveResources |
                                           statics->canReceiveShipsPermanently | statics->canReceiveShipsForRetire);
    statics->lowfuelpoint = statics->maxfuel * statics->lowfuelpoint;
    aishipStaticFlightSet(statics);
}

bool univShipStaticsLoad(ShipStatics* statics, int32_t shipType, int32_t race)
{
    if (race < 0 || race >= UNIV_RACE_COUNT || shipType < univRaceFirstType(race) ||
        shipType > univRaceLastType(race)) {
        debugNonFatalPrintf(__FILE__, __LINE__, "Ship statics: ship type %d is not one of race %d", int(shipType),
                            int(race));
        return false;
    }
    uint8_t teamColor[8];
    std::memcpy(teamColor, statics->teamColor, sizeof teamColor);
    uint8_t loadFlags = statics->loadFlags;
    std::memset(static_cast<void*>(statics), 0, sizeof *statics);
    std::memcpy(statics->teamColor, teamColor, sizeof teamColor);
    statics->loadFlags = loadFlags;
    statics->shiprace = race;
    statics->shiptype = shipType;
    statics->custshipheader = *shipTypeOpsTable[size_t(shipType)];

    char directory[16];
    char fileName[48];
    std::snprintf(directory, sizeof directory, "%s\\", typeRaceName(race));
    std::snprintf(fileName, sizeof fileName, "%s.shp", typeShipTypeName(shipType));
    char path[64];
    std::snprintf(path, sizeof path, "%s%s", directory, fileName);
    if (!fileCheckExists(path, 0)) {
        statics->loadFlags &= uint8_t(~STATICS_NEEDED);
        rmShipTypeAllowSet(race, shipType, false);
        return false;
    }

    shipDefaultsSet(statics, shipType);
    univStaticsLoadingBegin(statics, directory, fileName);
    univStaticsHeadRead(directory, fileName, statics);
    tweakFileLoadStruct(directory, fileName, shipKeys, statics);
    shipDerivedValues(statics);
    for (int i = 0; i < 4 && !univStaticsLoading.refused; ++i) {
        statics->trailStats[i] = trailStaticsLoad(directory, fileName);
    }
    statics->multipleEngines = mexChunkFind(statics->pMexData, "Eng", "Eng1") ? 1 : 0;

    if (!univStaticsLoading.refused &&
        univStaticsCollisionSetup(statics, univStaticsLoading.why, sizeof univStaticsLoading.why)) {
        if (shipType == MiningBase) {
            statics->collision.sphereCentre.x += MINING_BASE_VERTICAL_DIST_HACK;
            statics->collision.boxCorner.x += MINING_BASE_VERTICAL_DIST_HACK;
        }
        univStaticsHealthDefaults(statics);
        univStaticsScaleStrengths(statics, statics->thruststrength, statics->rotstrength);
        if (statics->dockShipRange != 0.0f) {
            float range = statics->dockShipRange + statics->collision.approxRadius;
            statics->dockShipRange = range * range;
        }
        for (int i = 0; i < 4; ++i) {
            mexEngineNozzleGet(&statics->engineNozzleOffset[i], statics->pMexData, i);
        }
        univShipSectionsRead(statics, directory, fileName);
    } else {
        univStaticsLoading.refused = true;
    }
    if (univStaticsLoading.refused) {
        univStaticsRefusalReport("Ship statics");
        univShipStaticsFree(statics);
        return false;
    }
    if (statics->custshipheader.staticLoad) {
        statics->custshipheader.staticLoad(directory, fileName, statics);
    }
    return true;
}

void univShipStaticsFinish(ShipStatics* statics)
{
    if (GLOBAL_SHIP_HEALTH_MODIFIER != 1.0f) {
        statics->maxhealth *= GLOBAL_SHIP_HEALTH_MODIFIER;
        if (statics->maxhealth == 0.0f) {
            statics->maxhealth = 1.0f;
        }
        statics->inverseHealth = 1.0f / statics->maxhealth;
    }
    if (statics->custshipheader.staticFinish) {
        statics->custshipheader.staticFinish(statics);
    }
}

void univShipStaticsFree(ShipStatics* statics)
{
    univStaticsFreeHead(statics);
    for (TrailStatic*& trail : statics->trailStats) {
        trailFree(trail);
        trail = nullptr;
    }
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
    navLightStaticsFree(statics->navlightStaticInfo);
    statics->navlightStaticInfo = nullptr;
    memRelease(statics->gunStaticInfo);
    statics->gunStaticInfo = nullptr;
}
