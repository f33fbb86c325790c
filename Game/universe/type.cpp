// Type names: constant name tables and their lookups.
#include "universe/type.h"

#include "core/lang.h"
#include "core/tweak.h"

// Turns the values of the game's enumerations into the names the data files use, and back again,
// over constant tables that each end with a null name. Two linear searches do the work,
// typeTableName by value and typeTableValue by name, and the small per-table functions just choose
// the table. On the way to a name an int is first tested against the 16-bit range; on the way to a
// value, letters are compared without regard to ASCII case. A failed search gives null or -1.
// Display texts bypass the tables and are read from langStrings at an offset from a first key.
const TypeNameRow typeTacticsTable[] = {
    {0, "Evasive"}, {1, "Neutral"}, {2, "Aggressive"},
    {0, nullptr},
};

// Values match the CLASS_ constants of univ.h, and typeClassNiceName uses the same numbers as
// string offsets, so a new class has to keep all three in step.
const TypeNameRow typeClassTable[] = {
    {0, "CLASS_Mothership"}, {1, "CLASS_HeavyCruiser"}, {2, "CLASS_Carrier"},
    {3, "CLASS_Destroyer"}, {4, "CLASS_Frigate"}, {5, "CLASS_Corvette"}, {6, "CLASS_Fighter"},
    {7, "CLASS_Resource"}, {8, "CLASS_NonCombat"},
    {0, nullptr},
};

// Same numbering as the race constants of univ.h, which also index the statics arrays there: P2 is
// 3 in both.
const TypeNameRow typeRaceTable[] = {
    {0, "R1"}, {1, "R2"}, {2, "P1"}, {3, "P2"}, {4, "P3"}, {5, "Traders"},
    {0, nullptr},
};

// Row values equal the ship type constants of univ.h. The 59 named rows, 0 to 58, make up
// TYPE_SHIP_TYPE_COUNT; the closing null row is not counted.
const TypeNameRow typeShipTypeTable[] = {
    {0, "AdvanceSupportFrigate"}, {1, "AttackBomber"}, {2, "Carrier"}, {3, "CloakedFighter"},
    {4, "CloakGenerator"}, {5, "DDDFrigate"}, {6, "DefenseFighter"}, {7, "DFGFrigate"},
    {8, "GravWellGenerator"}, {9, "HeavyCorvette"}, {10, "HeavyCruiser"}, {11, "HeavyDefender"},
    {12, "HeavyInterceptor"}, {13, "IonCannonFrigate"}, {14, "LightCorvette"},
    {15, "LightDefender"}, {16, "LightInterceptor"}, {17, "MinelayerCorvette"},
    {18, "MissileDestroyer"}, {19, "Mothership"}, {20, "MultiGunCorvette"}, {21, "Probe"},
    {22, "ProximitySensor"}, {23, "RepairCorvette"}, {24, "ResearchShip"},
    {25, "ResourceCollector"}, {26, "ResourceController"}, {27, "SalCapCorvette"},
    {28, "SensorArray"}, {29, "StandardDestroyer"}, {30, "StandardFrigate"}, {31, "Drone"},
    {32, "TargetDrone"}, {33, "HeadShotAsteroid"}, {34, "CryoTray"}, {35, "P1Fighter"},
    {36, "P1IonArrayFrigate"}, {37, "P1MissileCorvette"}, {38, "P1Mothership"},
    {39, "P1StandardCorvette"}, {40, "P2AdvanceSwarmer"}, {41, "P2FuelPod"}, {42, "P2Mothership"},
    {43, "P2MultiBeamFrigate"}, {44, "P2Swarmer"}, {45, "P3Destroyer"}, {46, "P3Frigate"},
    {47, "P3Megaship"}, {48, "FloatingCity"}, {49, "CargoBarge"}, {50, "MiningBase"},
    {51, "ResearchStation"}, {52, "JunkYardDawg"}, {53, "JunkYardHQ"}, {54, "Ghostship"},
    {55, "Junk_LGun"}, {56, "Junk_SGun"}, {57, "ResearchStationBridge"},
    {58, "ResearchStationTower"},
    {0, nullptr},
};

// The first six rows carry the same names and values as typeRaceTable, so a ship's race number
// gives the same name through either table; 6 and up exist here alone.
const TypeNameRow typeObjRaceTable[] = {
    {0, "R1"}, {1, "R2"}, {2, "P1"}, {3, "P2"}, {4, "P3"}, {5, "Traders"}, {6, "Asteroids"},
    {7, "DustClouds"}, {8, "GasClouds"}, {9, "Nebulae"}, {10, "Derelicts"}, {11, "ETG"},
    {12, "Misc"}, {13, "Missile"},
    {0, nullptr},
};

const TypeNameRow typeGunKindTable[] = {
    {0, "GUN_Fixed"}, {1, "GUN_Gimble"}, {2, "GUN_NewGimble"}, {3, "GUN_MissileLauncher"},
    {4, "GUN_MineLauncher"},
    {0, nullptr},
};

// Names are matched letter for letter apart from case, so the spelling in a row is part of the
// data format: a file that says GS_MissleLauncher gets 9, and changing that row would turn its
// answer into -1.
const TypeNameRow typeGunSoundTable[] = {
    {0, "GS_LargeEnergyCannon"}, {1, "GS_LargeIonCannon"}, {2, "GS_LargePlasmaBomb"},
    {3, "GS_LargeProjectile"}, {4, "GS_MediumEnergyCannon"}, {5, "GS_MediumIonCannon"},
    {6, "GS_MediumPlasmaBomb"}, {7, "GS_MediumProjectile"}, {8, "GS_MineLauncher"},
    {9, "GS_MissleLauncher"}, {10, "GS_SmallEnergyCannon"}, {11, "GS_SmallIonCannon"},
    {12, "GS_SmallPlasmaBomb"}, {13, "GS_SmallProjectile"}, {14, "GS_VeryLargeEnergyCannon"},
    {15, "GS_VeryLargeIonCannon"}, {16, "GS_VeryLargePlasmaBomb"}, {17, "GS_Laser"},
    {0, nullptr},
};

const TypeNameRow typeDockPointTable[] = {
    {0, "DockingCone"}, {1, "LatchPoint"}, {2, "LaunchPoint"},
    {0, nullptr},
};

const TypeNameRow typeAttachPointTable[] = {
    {0, "Heading"}, {1, "Up"}, {2, "AttachPoint"},
    {0, nullptr},
};

const TypeNameRow typeExplosionTable[] = {
    {0, "ET_Explosion"}, {1, "ET_LightLaserHit"}, {2, "ET_MedLaserHit"}, {3, "ET_HeavyLaserHit"},
    {4, "ET_PlasmaBombHit"}, {5, "ET_InterceptorExplosion"}, {6, "ET_CorvetteExplosion"},
    {7, "ET_FrigateExplosion"}, {8, "ET_CarrierExplosion"}, {9, "ET_ResourcerExplosion"},
    {0, nullptr},
};

const TypeNameRow typeAsteroidTable[] = {
    {0, "Asteroid0"}, {1, "Asteroid1"}, {2, "Asteroid2"}, {3, "Asteroid3"}, {4, "Asteroid4"},
    {0, nullptr},
};

const TypeNameRow typeDustCloudTable[] = {
    {0, "DustCloud0"}, {1, "DustCloud1"}, {2, "DustCloud2"}, {3, "DustCloud3"},
    {0, nullptr},
};

const TypeNameRow typeGasCloudTable[] = {
    {0, "GasCloud0"}, {1, "GasCloud1"},
    {0, nullptr},
};

const TypeNameRow typeNebulaTable[] = {
    {0, "Nebula0"},
    {0, nullptr},
};

// Rows 21 to 33 reuse ship type names under other numbers: Carrier is 22 here but 2 in
// typeShipTypeTable. A value is therefore meaningful only together with the table it came from.
const TypeNameRow typeDerelictTable[] = {
    {0, "AngelMoon"}, {1, "AngelMoon_clean"}, {2, "Crate"}, {3, "FragmentPanel0a"},
    {4, "FragmentPanel0b"}, {5, "FragmentPanel0c"}, {6, "FragmentPanel1"}, {7, "FragmentPanel2"},
    {8, "FragmentPanel3"}, {9, "FragmentStrut"}, {10, "Ostravine"}, {11, "LifeBoat"},
    {12, "PlanetOfOrigin"}, {13, "PlanetOfOrigin_scarred"}, {14, "PrisonShipOld"},
    {15, "PrisonShipNew"}, {16, "Scaffold"}, {17, "Scaffold_scarred"},
    {18, "ScaffoldFingerA_scarred"}, {19, "ScaffoldFingerB_scarred"}, {20, "Shipwreck"},
    {21, "AdvanceSupportFrigate"}, {22, "Carrier"}, {23, "DDDFrigate"}, {24, "HeavyCorvette"},
    {25, "HeavyCruiser"}, {26, "IonCannonFrigate"}, {27, "LightCorvette"},
    {28, "MinelayerCorvette"}, {29, "MultiGunCorvette"}, {30, "RepairCorvette"},
    {31, "ResourceController"}, {32, "SalCapCorvette"}, {33, "StandardFrigate"},
    {34, "Junk0_antenna"}, {35, "Junk0_fin1"}, {36, "Junk0_fin2"}, {37, "Junk0_GunAmmo"},
    {38, "Junk0_panel"}, {39, "Junk0_sensors"}, {40, "Junk1_partA"}, {41, "Junk1_partB"},
    {42, "Junk1_shell"}, {43, "Junk1_strut"}, {44, "Junk2_panelA"}, {45, "Junk2_panelB"},
    {46, "Junk2_panelC"}, {47, "Junk2_panelD"}, {48, "Junk2_shipwreck"}, {49, "Junk3_Boiler"},
    {50, "Junk3_BoilerCasing"}, {51, "M13PanelA"}, {52, "M13PanelB"}, {53, "M13PanelC"},
    {54, "HyperspaceGate"},
    {0, nullptr},
};

// A live Bullet can also hold bulletType 3 or 4 (see univ.h). Those have no row, so typeBulletName
// returns null for them.
const TypeNameRow typeBulletTable[] = {
    {0, "BULLET_Projectile"}, {1, "BULLET_PlasmaBomb"}, {2, "BULLET_Beam"},
    {0, nullptr},
};

const TypeNameRow typeMissileTable[] = {
    {0, "MISSILE_Regular"}, {1, "MISSILE_Mine"},
    {0, nullptr},
};

const TypeNameRow typeNavLightTable[] = {
    {0, "NAVLIGHT_Default"},
    {0, nullptr},
};

// Numbered as the OBJ_ constants, so an object's objtype word can be looked up here directly.
const TypeNameRow typeObjTypeTable[] = {
    {0, "Ship"}, {1, "Bullet"}, {2, "Asteroid"}, {3, "Nebula"}, {4, "GasCloud"}, {5, "DustCloud"},
    {6, "Derelict"}, {7, "Effect"}, {8, "Missile"},
    {0, nullptr},
};

// Because 11 is absent, row position and value part company from there on: value 12 sits at
// position 11. The searches compare the stored value, so the gap does no harm, but indexing this
// table by value would.
const TypeNameRow typeEffectEventTable[] = {
    {0, "EGT_MINE_WALL_EFFECT"}, {1, "EGT_BURST_CHARING_EFFECT"}, {2, "EGT_BURST_MUZZLE_EFFECT"},
    {3, "EGT_BURST_BULLET_EFFECT"}, {4, "EGT_BURST_HIT_EFFECT"}, {5, "EGT_BURST_EXPLOSION_EFFECT"},
    {6, "EGT_CLOAK_ON"}, {7, "EGT_CLOAK_OFF"}, {8, "EGT_GRAVWELL_ON"}, {9, "EGT_GRAVWELL_OFF"},
    {10, "EGT_LIGHTNING_GLOW"}, {12, "EGT_BULLET_DEFLECT"}, {13, "EGT_CRATE_GENERATED"},
    {14, "EGT_CRATE_IS_FOUND_SHIP"}, {15, "EGT_CRATE_IS_FOUND_MONEY"},
    {16, "EGT_CRATE_IS_FOUND_RESEARCH"}, {17, "EGT_CRATE_TIME_OUT"}, {18, "EGT_REPAIR_BEAM"},
    {19, "EGT_CAUGHT_GRAVWELL"},
    {0, nullptr},
};

// Walks the rows in order, so the table must be non-null and end with a null name. For the tables
// above the result points at constant text that the caller must not free.
const char* typeTableName(const TypeNameRow* table, uint16_t value)
{
    // The end is recognised by the name, not the value: the closing row holds 0, which is also the
    // value of a real first row.
    for (const TypeNameRow* row = table; row->name != nullptr; ++row) {
        if (row->value == value) {
            return row->name;
        }
    }
    return nullptr;
}

static char typeLowerAscii(char c)
{
    // Plain range arithmetic, independent of the locale: 'C' is 67, and 67 - 65 + 97 gives 99,
    // 'c'. Digits, underscores and bytes outside A to Z pass through unchanged.
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

static bool typeNamesEqual(const char* a, const char* b)
{
    // Stops at the end of the shorter string, so neither pointer runs past its terminator.
    for (; *a != '\0' && *b != '\0'; ++a, ++b) {
        if (typeLowerAscii(*a) != typeLowerAscii(*b)) {
            return false;
        }
    }
    // At least one string has ended here, so the two are equal only if both have. "Junk1_part"
    // against "Junk1_partA" leaves '\0' against 'A' and is rejected, which keeps a prefix from
    // matching a longer name.
    return *a == *b;
}

// Row values are 16-bit and unsigned, so the -1 for failure can never be mistaken for a row's
// value. Blanks are not trimmed; a name with a leading space finds nothing.
int typeTableValue(const TypeNameRow* table, const char* name)
{
    // Needed before the search, since typeNamesEqual reads through both pointers at once.
    if (name == nullptr) {
        return -1;
    }
    for (const TypeNameRow* row = table; row->name != nullptr; ++row) {
        if (typeNamesEqual(row->name, name)) {
            return row->value;
        }
    }
    return -1;
}

// A value outside 16 bits has no row (it must not wrap onto one).
static const char* typeNameOf(const TypeNameRow* table, int value)
{
    // Without this test 65537 would be cut to 1 and come back from typeTacticsTable as "Neutral".
    if (value < 0 || value > 0xFFFF) {
        return nullptr;
    }
    return typeTableName(table, static_cast<uint16_t>(value));
}

const char* typeTacticsName(int value)
{
    return typeNameOf(typeTacticsTable, value);
}

// Case is ignored, so "AGGRESSIVE" gives 2.
int typeTacticsFromName(const char* name)
{
    return typeTableValue(typeTacticsTable, name);
}

const char* typeClassName(int value)
{
    return typeNameOf(typeClassTable, value);
}

// The prefix belongs to the name: "class_frigate" gives 4, while "Frigate" alone gives -1.
int typeClassFromName(const char* name)
{
    return typeTableValue(typeClassTable, name);
}

// univShipStaticsChecked uses this for its fatal message. It returns null outside 0 to 5, so a
// caller that prints the result must pass a real race.
const char* typeRaceName(int value)
{
    return typeNameOf(typeRaceTable, value);
}

int typeRaceFromName(const char* name)
{
    return typeTableValue(typeRaceTable, name);
}

const char* typeShipTypeName(int value)
{
    return typeNameOf(typeShipTypeTable, value);
}

int typeShipTypeFromName(const char* name)
{
    return typeTableValue(typeShipTypeTable, name);
}

const char* typeObjRaceName(int value)
{
    return typeNameOf(typeObjRaceTable, value);
}

int typeObjRaceFromName(const char* name)
{
    return typeTableValue(typeObjRaceTable, name);
}

const char* typeGunKindName(int value)
{
    return typeNameOf(typeGunKindTable, value);
}

int typeGunKindFromName(const char* name)
{
    return typeTableValue(typeGunKindTable, name);
}

const char* typeGunSoundName(int value)
{
    return typeNameOf(typeGunSoundTable, value);
}

int typeGunSoundFromName(const char* name)
{
    return typeTableValue(typeGunSoundTable, name);
}

const char* typeDockPointName(int value)
{
    return typeNameOf(typeDockPointTable, value);
}

int typeDockPointFromName(const char* name)
{
    return typeTableValue(typeDockPointTable, name);
}

const char* typeAttachPointName(int value)
{
    return typeNameOf(typeAttachPointTable, value);
}

int typeAttachPointFromName(const char* name)
{
    return typeTableValue(typeAttachPointTable, name);
}

const char* typeExplosionName(int value)
{
    return typeNameOf(typeExplosionTable, value);
}

int typeExplosionFromName(const char* name)
{
    return typeTableValue(typeExplosionTable, name);
}

const char* typeAsteroidName(int value)
{
    return typeNameOf(typeAsteroidTable, value);
}

int typeAsteroidFromName(const char* name)
{
    return typeTableValue(typeAsteroidTable, name);
}

const char* typeDustCloudName(int value)
{
    return typeNameOf(typeDustCloudTable, value);
}

int typeDustCloudFromName(const char* name)
{
    return typeTableValue(typeDustCloudTable, name);
}

const char* typeGasCloudName(int value)
{
    return typeNameOf(typeGasCloudTable, value);
}

int typeGasCloudFromName(const char* name)
{
    return typeTableValue(typeGasCloudTable, name);
}

const char* typeNebulaName(int value)
{
    return typeNameOf(typeNebulaTable, value);
}

int typeNebulaFromName(const char* name)
{
    return typeTableValue(typeNebulaTable, name);
}

const char* typeDerelictName(int value)
{
    return typeNameOf(typeDerelictTable, value);
}

// Searches the derelict numbering, so "HeavyCruiser" gives 25 here and 10 from
// typeShipTypeFromName.
int typeDerelictFromName(const char* name)
{
    return typeTableValue(typeDerelictTable, name);
}

const char* typeBulletName(int value)
{
    return typeNameOf(typeBulletTable, value);
}

int typeBulletFromName(const char* name)
{
    return typeTableValue(typeBulletTable, name);
}

const char* typeMissileName(int value)
{
    return typeNameOf(typeMissileTable, value);
}

int typeMissileFromName(const char* name)
{
    return typeTableValue(typeMissileTable, name);
}

const char* typeNavLightName(int value)
{
    return typeNameOf(typeNavLightTable, value);
}

int typeNavLightFromName(const char* name)
{
    return typeTableValue(typeNavLightTable, name);
}

const char* typeObjTypeName(int value)
{
    return typeNameOf(typeObjTypeTable, value);
}

int typeObjTypeFromName(const char* name)
{
    return typeTableValue(typeObjTypeTable, name);
}
// Has no counterpart from value to name; code that needs one can pass typeEffectEventTable to
// typeTableName.
int typeEffectEventFromName(const char* name)
{
    return typeTableValue(typeEffectEventTable, name);
}

// The type is added to the first key without a range test, so the string keys must run in ship
// type order: type 19 reads the text 19 keys after strAdvanceSupportFrigate.
const char* typeShipTypeNiceName(int type)
{
    return langStrings[strAdvanceSupportFrigate + type];
}

// Works like typeShipTypeNiceName with the class keys: class 4 reads the text four keys after
// strCLASS_Mothership.
const char* typeClassNiceName(int shipClass)
{
    return langStrings[strCLASS_Mothership + shipClass];
}

const char* typeShipViewLabel(int index)
{
    return langStrings[strFirepower + index];
}

// Hands over the functions themselves, so a script's name later goes through typeTableValue and an
// unknown one yields -1. A table not listed here, such as the derelicts, can be searched only by
// calling its own function.
void typeNamesRegister()
{
    tweakNameReaderSet(TweakNames::ShipType, typeShipTypeFromName);
    tweakNameReaderSet(TweakNames::Race, typeRaceFromName);
    tweakNameReaderSet(TweakNames::ShipClass, typeClassFromName);
    tweakNameReaderSet(TweakNames::Tactics, typeTacticsFromName);
    tweakNameReaderSet(TweakNames::GunKind, typeGunKindFromName);
    tweakNameReaderSet(TweakNames::GunSound, typeGunSoundFromName);
    tweakNameReaderSet(TweakNames::Bullet, typeBulletFromName);
}
