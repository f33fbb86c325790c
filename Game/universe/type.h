// Type names: the fixed tables that turn the names of the game's enumerations,
// as the data files write them, into their values and back, and the localised
// display names of ship types and classes.
#pragma once
#include <cstdint>

// One row of a name table; a table ends with a row whose name is null.
struct TypeNameRow {
    uint16_t value;
    const char* name;
};

// The name tables. Values run from 0 without gaps in row order, except in the
// effect events, which have no row for 11.
extern const TypeNameRow typeTacticsTable[];
extern const TypeNameRow typeClassTable[];
extern const TypeNameRow typeRaceTable[];
extern const TypeNameRow typeShipTypeTable[];
extern const TypeNameRow typeObjRaceTable[];
extern const TypeNameRow typeGunKindTable[];
extern const TypeNameRow typeGunSoundTable[];
extern const TypeNameRow typeDockPointTable[];
extern const TypeNameRow typeAttachPointTable[];
extern const TypeNameRow typeExplosionTable[];
extern const TypeNameRow typeAsteroidTable[];
extern const TypeNameRow typeDustCloudTable[];
extern const TypeNameRow typeGasCloudTable[];
extern const TypeNameRow typeNebulaTable[];
extern const TypeNameRow typeDerelictTable[];
extern const TypeNameRow typeBulletTable[];
extern const TypeNameRow typeMissileTable[];
extern const TypeNameRow typeNavLightTable[];
extern const TypeNameRow typeObjTypeTable[];
extern const TypeNameRow typeEffectEventTable[];

// Number of ship types and of ship classes.
constexpr int TYPE_SHIP_TYPE_COUNT = 59;
constexpr int TYPE_CLASS_COUNT = 9;

// The name of the first row whose value equals value; null when none does.
const char* typeTableName(const TypeNameRow* table, uint16_t value);
// The value of the first row whose name equals name, ignoring the case of
// ASCII letters; -1 when none does (and for a null name).
int typeTableValue(const TypeNameRow* table, const char* name);

// Registers the lookups of ship types, races, classes, tactics, gun kinds,
// gun sounds and bullets with the tweak parsers; once, at start-up, before
// the first script is read.
void typeNamesRegister();

// Per-table lookups through the two above.
const char* typeTacticsName(int value);
int typeTacticsFromName(const char* name);
const char* typeClassName(int value);
int typeClassFromName(const char* name);
const char* typeRaceName(int value);
int typeRaceFromName(const char* name);
const char* typeShipTypeName(int value);
int typeShipTypeFromName(const char* name);
const char* typeObjRaceName(int value);
int typeObjRaceFromName(const char* name);
const char* typeGunKindName(int value);
int typeGunKindFromName(const char* name);
const char* typeGunSoundName(int value);
int typeGunSoundFromName(const char* name);
const char* typeDockPointName(int value);
int typeDockPointFromName(const char* name);
const char* typeAttachPointName(int value);
int typeAttachPointFromName(const char* name);
const char* typeExplosionName(int value);
int typeExplosionFromName(const char* name);
const char* typeAsteroidName(int value);
int typeAsteroidFromName(const char* name);
const char* typeDustCloudName(int value);
int typeDustCloudFromName(const char* name);
const char* typeGasCloudName(int value);
int typeGasCloudFromName(const char* name);
const char* typeNebulaName(int value);
int typeNebulaFromName(const char* name);
const char* typeDerelictName(int value);
int typeDerelictFromName(const char* name);
const char* typeBulletName(int value);
int typeBulletFromName(const char* name);
const char* typeMissileName(int value);
int typeMissileFromName(const char* name);
const char* typeNavLightName(int value);
int typeNavLightFromName(const char* name);
const char* typeObjTypeName(int value);
int typeObjTypeFromName(const char* name);
int typeEffectEventFromName(const char* name);

// Localised display names (the language's texts of the string keys named
// after the type). Callers pass valid values: ship types 0-58, classes 0-8,
// ship-view labels 0-11 (the six rating headings, the five rating words and
// the coverage unit).
const char* typeShipTypeNiceName(int type);
const char* typeClassNiceName(int shipClass);
const char* typeShipViewLabel(int index);
