// Object creation: the creators of asteroids, dust clouds, gas clouds,
// nebula chunks, derelicts, the hyperspace gate, missiles and ships, which allocate the
// record, fill it from the kind's statics, take the next ID of the kind's ID
// table, place it and link it into the universe's lists; placing and turning
// objects; resizing harvested resources.  Main thread only.
//
// Random orientations draw three numbers from random stream 10, so every
// machine of a network game must create the same objects in the same order.
#pragma once
#include <cstdint>

#include "core/list.h"
#include "core/vecmath.h"

struct UnivObject;
struct ResourceObject;
struct Ship;
struct Derelict;
struct Missile;
struct SalvageStaticPoint;
struct DockStaticPoint;
struct NavLightStatic;

// Status of a ship's or derelict's salvage points (in one block).
struct SalvagePointStatus {
    int32_t busy;
    SalvageStaticPoint* point;
};
struct SalvageStatus {
    int32_t numSalvagePoints;
    int32_t numSalvagePointsFree;
    int32_t numNeededForSalvage;
    SalvagePointStatus* points;
};

// Status of a ship's dock points (in one block).
struct DockPointStatus {
    DockStaticPoint* point;
    int32_t users;
};
struct DockStatus {
    int32_t busyCount; // ships that chose the host and have not reached its procedure yet
    int32_t numDockPoints;
    DockPointStatus* points;
};

// Status of a ship's or derelict's navigation lights (in one block).
struct NavLightPointStatus {
    int32_t on;
    float nextToggle; // the light's start time until first drawn, then a universe time
    NavLightStatic* light;
};
struct NavLightStatus {
    int32_t numNavLights;
    NavLightPointStatus* lights;
};

// The ships inside a carrier or mothership (each linked through its shipsNode),
// with the number of fighters and corvettes among them.
struct ShipsInside {
    LinkedList ships;
    uint16_t fighters;
    uint16_t corvettes;
};

// A hyperspace gate's position and its turn about its up axis.
struct HyperspaceGatePlace {
    Vector3 position;
    float angle;
};

// Clears the motion, copies the position and, for rotating objects, resets
// the orientation (up +z, right -y, heading +x), optionally turned by three
// random angles; then the world collision data are recomputed.
void univObjPlace(UnivObject* object, const Vector3* position, bool randomOrientation);
// rotation = rotation x RotX, RotY or RotZ of the angle (radians).
void univTurnObjAboutUp(UnivObject* object, float angle);
void univTurnObjAboutRight(UnivObject* object, float angle);
void univTurnObjAboutHeading(UnivObject* object, float angle);

// Creators of resources: linked into the nearest blob, the all-objects,
// resources and impactable lists (an Asteroid0 only into the minor-objects list).
ResourceObject* univNewAsteroid(int32_t type, const Vector3* position);
ResourceObject* univNewDustCloud(int32_t type, const Vector3* position);
ResourceObject* univNewGasCloud(int32_t type, const Vector3* position);
ResourceObject* univNewNebula(int32_t type, const Vector3* position, void* chunkRecord);
// A derelict of that type, linked into the nearest blob, the all-objects,
// derelicts and impactable lists.
Derelict* univNewDerelictOfType(int32_t type, const Vector3* position);
// The same for a derelict-kind object of the type number that uses the given
// statics (a cinematic's props, whose statics the cinematic owns).
struct DerelictStatics;
Derelict* univNewDerelictStatics(int32_t type, DerelictStatics* statics, const Vector3* position);
Derelict* univNewHyperspaceGate(const HyperspaceGatePlace* place);

// A missile of the race's missile statics at the position, with no target,
// owner or time to live (the caller sets them), linked into the nearest blob,
// the all-objects, impactable and missiles lists and the draw list; null when
// the race has no loaded missile statics.
Missile* univNewMissile(int32_t race, const Vector3* position);

// A new ship of the type and race for the player, not linked into any list;
// createState 0 and 1 start the type's start-up animations, 2 none.
Ship* univNewShip(int32_t shipType, int32_t race, const Vector3* position, uint16_t player, int32_t createState);
// The records a saved game's reader fills: a ship of the type and race (fatal
// when its statics are not loaded, as for univNewShip) with the blocks every
// ship owns made from its statics (guns, salvage, dock and nav-light points,
// ships inside, trails, hyperspace and sound records), and a derelict of the
// type with its salvage and nav-light points; nothing else set, no ID taken,
// in no list.
Ship* univShipForLoad(int32_t shipType, int32_t race);
Derelict* univDerelictForLoad(int32_t type);
// A saved game's record of a ship's running animation: its number (-1 none),
// the paused flag and the start and current times as float bits; false when
// the ship has no animation block.
bool univShipAnimationGet(const Ship* ship, uint32_t words[4]);
// A loaded ship of an animated type gets its animation block made anew as a
// new ship does, then the saved record (null: none saved); false when the
// record does not fit the type (no animations, or a number beyond them).
bool univShipAnimationForLoad(Ship* ship, const uint32_t* words);
// A dust cloud's look record (a loaded cloud's made anew as for a new one),
// pointing at the cloud, with its kind's full health and its current scale.
void univDustCloudLookForLoad(ResourceObject* cloud);
// Releases a record a refused load made and the blocks it owns (it is in no list).
void univObjectForLoadRelease(UnivObject* object);
// The same, linked into the nearest blob, the all-objects, ships and impactable lists.
Ship* univNewShipLinked(int32_t shipType, int32_t race, const Vector3* position, uint16_t player,
                        int32_t createState);

// After harvesting changed an object's scale: a private copy of the type's
// statics (once) scaled by it.
void univAsteroidRescale(ResourceObject* object);
void univDustCloudRescale(ResourceObject* object);
void univGasCloudRescale(ResourceObject* object);
