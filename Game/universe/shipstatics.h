// Ship statics: one record per ship type and race with everything about the
// type that does not change in a game (mass, thrust, health, guns, dock
// points, nav lights, build cost, the type's operation header), read from the
// type's statics file "<race>\<type>.shp" and completed from its mesh
// extension.  Also the point tables that derelicts share.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/vecmath.h"
#include "shiptypes/shiptypeops.h"
#include "universe/statics.h"
#include "universe/univ.h"

struct TrailStatic;

// Longest point name (nav lights, dock points, salvage points) with its terminator.
constexpr size_t STATICS_POINT_NAME_SIZE = 20;
// Largest count a statics file may give for one section (guns, lights, points).
constexpr int32_t STATICS_SECTION_MAX = 256;

enum : int32_t { GUN_Fixed, GUN_Gimble, GUN_NewGimble, GUN_MissileLauncher, GUN_MineLauncher };
enum : int32_t { BULLET_Projectile, BULLET_PlasmaBomb, BULLET_Beam };
enum : int32_t { DockingCone, LatchPoint, LaunchPoint };
enum : int32_t { Heading, Up, AttachPoint };
enum : int32_t { NAVLIGHT_Default };

struct GunStatics {
    int32_t Type;
    int32_t SoundType;
    int32_t BulletType;
    uint32_t flags; // bit 0: the gun's mesh node sits under a rotated parent
    int32_t index;  // position of the gun in its set
    Vector3 position;
    Vector3 direction;
    float MinAngle; // cosines
    float MaxAngle;
    Matrix3 nodeWorldRotation;
    Matrix3 nodeLocalRotation;
    float minturnangle; // radians
    float maxturnangle;
    float mindeclination;
    float maxdeclination;
    float maxanglespeed;
    float maxdeclinationspeed;
    float angletracking;
    float declinationtracking;
    int32_t MaxMissiles;
    float TriggerHappy; // cosine
    float damageLo[3];  // per tactics
    float damageHi[3];
    float DamageLo;
    float DamageHi;
    float BulletLength;
    float BulletLifeTime;
    float BulletSpeed;
    float BulletRange;
    float BulletMass;
    float FireTime;
    float BurstFireTime;
    float BurstWaitTime;
    float BarrelLength;
    float RecoilLength;
    float OffsetX;
    float OffsetY;
    float OffsetZ;
    int32_t SlaveDriver; // -1: none
};

struct GunStaticsSet {
    int32_t numGuns;
    GunStatics* gunStatics;
};

struct NavLightStatic {
    int32_t lightType;
    Vector3 position;
    uint32_t color; // packed colour, red in the low byte
    float lightOnTime;
    float lightOffTime;
    float startDelay;
    float size;
    int32_t minLOD;
    char name[STATICS_POINT_NAME_SIZE];
    int32_t texture; // -1: none
};

struct NavLightStaticTable {
    int32_t numNAVLights;
    NavLightStatic* navlightstatics;
};

struct DockStaticPoint {
    int32_t type;
    int32_t dockindex;
    Vector3 position;
    Vector3 conenormal;
    float coneangle; // cosine
    float parameters[3];
    int32_t headingdirection;
    int32_t updirection;
    char name[STATICS_POINT_NAME_SIZE];
};

struct DockStaticTable {
    int32_t numDockPoints;
    DockStaticPoint* dockstaticpoints;
};

struct DockOverride {
    int32_t shipType;
    int32_t race;
    int16_t useNewOrientation; // applies when docking
    int16_t heading;
    int16_t up;
    int16_t useNewOffsetOnLaunch; // applies when launching
    Vector3 offset;
    int32_t hasDockPointName;
    char dockPointName[STATICS_POINT_NAME_SIZE];
};

struct DockOverrideTable {
    int32_t numDockOverrides;
    DockOverride* dockOverrides;
};

struct SalvageStaticPoint {
    int32_t number;
    int32_t type;
    Vector3 position;
    Vector3 conenormal;
    float coneangle; // cosine
    char name[STATICS_POINT_NAME_SIZE];
};

struct SalvageStaticTable {
    int32_t numSalvagePoints;
    int32_t numNeededForSalvage;
    int32_t needBigR1;
    int32_t needBigR2;
    int32_t willFitCarrier;
    SalvageStaticPoint reserved;
    SalvageStaticPoint* salvageStaticPoints;
};

struct NozzleStatic {
    Vector3 position;
    Vector3 direction; // unit
};

struct RepairNozzleStatic {
    Vector3 position;
};

struct GroupOrder;

struct ShipStatics : ObjStatics {
    float thruststrength[6];
    float rotstrength[6];
    float turnspeed[3];
    uint8_t teamColor[8];
    SalvageStaticTable* salvageStaticInfo;
    float sinbank;
    float pitchturn;
    float pitchdescend;
    NavLightStaticTable* navlightStaticInfo;
    ShipTypeOps custshipheader;
    void* typeStaticData; // the type's own statics record
    float bulletRangeSquared[3];
    float bulletRange[3];
    float minBulletRange[3];
    float blastRadiusShockWave;
    float blastRadiusDamage;
    float passiveRetaliateZone;
    float collSideModifiers[6];
    int32_t shiptype;
    int32_t shiprace;
    int32_t shipclass;
    uint8_t canBuildShips;
    uint8_t canReceiveShips;
    uint8_t canReceiveResources;
    uint8_t canReceiveShipsPermanently;
    uint8_t canReceiveShipsForRetire;
    uint8_t canReceiveSomething;
    uint8_t canBuildBigShips;
    uint8_t canTargetMultipleTargets;
    uint8_t rotateToRetaliate;
    uint8_t canReceiveFighters;
    uint8_t canReceiveCorvettes;
    uint8_t canReceiveResourceCollectors;
    uint8_t canReceiveOtherNonCapitalShips;
    int32_t passiveAttackPenaltyExempt;
    uint8_t specialActivateIsContinuous;
    uint8_t canSpecialBandBoxFriendlies;
    uint8_t canSingleClickSpecialActivate;
    int16_t maxDockableFighters;
    int16_t maxDockableCorvettes;
    int32_t canHandleNumShipsDocking;
    int32_t canHandleNumShipsDepositingRU;
    int32_t repairBeamCapable;
    float healthPerSecond;
    float CapitalDistanceRepairStart2;
    float CapitalDistanceRepairStart;
    float AngleDotProdThreshold;
    int32_t buildCost;
    int32_t buildTime; // universe ticks
    int32_t svManeuverability;
    int32_t svCoverage;
    int32_t svFirePower;
    int32_t resourcesAtOneTime;
    int32_t maxresources;
    int32_t harvestRate;
    int32_t harvestAmount;
    int32_t groupSize;
    float maxfuel;
    float lowfuelpoint;
    float fuelburnrate;
    float attackfuelburnrate;
    float repairTime;
    float repairDamage;
    float repairCombatTime;
    float repairCombatDamage;
    float pumpFuelRate;
    float repairOtherShipRate;
    float repairResourceCollectorRate;
    float clearanceDistance;
    uint32_t clearanceDirection;
    float dockShipRange;
    float formationPaddingModifier;
    int32_t cannotForceAttackIfOwnShip;
    int32_t isCapitalShip;
    int32_t cantMoveAndAttack;
    Vector3 engineNozzleOffset[4];
    TrailStatic* trailStats[4];
    int32_t multipleEngines; // 1 when the mesh extension has "Eng1"
    float NLips;
    int32_t numMeshObjects;
    void* madStatic; // animation lists, or null
    float madGunOpenDamagedHealthThreshold;
    float madWingOpenDamagedHealthThreshold;
    uint32_t trailStyle[4];
    float trailWidth[4];
    float trailHeight[4];
    float trailAngle[4];
    float trailRibbonAdjust[4];
    float trailLength[4];
    float trailScaleCap[4];
    float trailSpriteRadius[4];
    float trailSpriteOffset[4];
    float minimumZoomDistance;
    float renderlistFade;
    float renderlistLimit; // squared
    float dockLightNear;
    float dockLightFar;
    uint32_t dockLightColor; // packed colour, red in the low byte
    uint32_t hyperspaceColor;
    float Overlay_Selection_Scalar;
    GunStaticsSet* gunStaticInfo;
    DockStaticTable* dockStaticInfo;
    DockOverrideTable* dockOverideInfo;
    NozzleStatic* resNozzleStatic;
    RepairNozzleStatic* repairNozzleStatic;
    NozzleStatic* salvageNozzleStatic;
    // The type's dock procedure, one tick of a ship docking with a host of
    // this type (a DOCK_PROC_ result, orders/dock.h).
    int32_t (*dockFunction)(GroupOrder* order, Ship* ship, Ship* host);
    // The type's launch procedure, one tick of a ship leaving a host of this
    // type: non-zero once the ship is out; null: the ship leaves at once.
    int32_t (*launchFunction)(Ship* ship, Ship* host);
};

// Tunables of the ship statics loader, with their defaults (the shared
// ones of "Tweak.script" are in core/tweakfiles.h).
extern float STRIKECRAFT_PADDING_MODIFIER;    // 1.2
extern float GLOBAL_SHIP_HEALTH_MODIFIER;     // 1.0
extern float ASTEROID_HARVEST_RANGE;          // 400

// Reads the type's statics file and mesh extension into the record (the
// record's team colour flags and load flags are kept).  A missing file leaves
// the record unloaded and takes the type out of the game for that race (not
// needed, not buildable); a
// file that the loader must refuse (see the section readers) is reported and
// leaves the record unloaded as well.  False in both cases.
bool univShipStaticsLoad(ShipStatics* statics, int32_t shipType, int32_t race);
// The finish step of a record loaded in the current pass: the global health
// modifier and the type's static finish operation.
void univShipStaticsFinish(ShipStatics* statics);
// Releases everything the record owns and clears its load flags.
void univShipStaticsFree(ShipStatics* statics);

// True for the fighter and corvette types (formation padding).
bool univShipTypeIsStrikeCraft(int32_t shipType);

// A ship's statics: the record its statics head begins.
inline const ShipStatics* univShipStaticsOf(const Ship* ship)
{
    return static_cast<const ShipStatics*>(ship->statics);
}
