// Object creation, placement and resizing.
#include "universe/univnew.h"

#include <cstring>

#include "audio/soundevent.h"
#include "core/debug.h"
#include "core/mem.h"
#include "core/rng.h"
#include "core/tweakfiles.h"
#include "effects/cloud.h"
#include "effects/dmg.h"
#include "effects/neb.h"
#include "ingame/cm.h"
#include "net/crates.h"
#include "net/net.h"
#include "render/mad.h"
#include "render/shipanim.h"
#include "render/trail.h"
#include "script/sp.h"
#include "universe/bob.h"
#include "universe/coll.h"
#include "universe/gun.h"
#include "universe/mex.h"
#include "universe/otherstatics.h"
#include "universe/phys.h"
#include "universe/shipstatics.h"
#include "universe/univ.h"
#include "universe/univdraw.h"

// A full 32-bit draw times this is an angle in [0, 2 pi).
static constexpr float UNIV_ANGLE_PER_DRAW = 6.28318530718f / 4294967296.0f;
// Starting value of cameraDistSq, which holds until a draw list function measures the real
// distance.
static constexpr float UNIV_FAR_AWAY = 1e21f;
// Bytes added behind a ship's type data when its statics ask for precise selection.
static constexpr size_t UNIV_PRECISE_SELECTION_SIZE = 124;
// Used when a ship type declares no data of its own; after rounding to 8 it still takes 8 bytes,
// so typeData points at real memory.
static constexpr size_t UNIV_EMPTY_TYPE_DATA_SIZE = 4;
static constexpr int32_t UNIV_ENGINE_TRAILS = 4;
// Length of the teamColor tables, and so the bound for a player number used as an index into them.
static constexpr int32_t UNIV_COLOUR_SCHEMES = 8;
// A derelict type number; outside single player a new derelict of this type is registered with the
// crates.
static constexpr int32_t Crate = 2;

// SOF_Rotatable matters at creation: univObjPlace sets up the rotation matrix just for objects
// that carry it, and a cleared record would otherwise keep an all-zero matrix.
static constexpr uint32_t UNIV_ASTEROID_FLAGS = SOF_TakesDamage | SOF_Resource | SOF_Impactable | SOF_Rotatable;
static constexpr uint32_t UNIV_CLOUD_FLAGS = UNIV_ASTEROID_FLAGS | SOF_NotBumpable;
static constexpr uint32_t UNIV_DERELICT_FLAGS = SOF_TakesDamage | SOF_Impactable | SOF_Rotatable;
static constexpr uint32_t UNIV_SHIP_FLAGS = SOF_TakesDamage | SOF_Selectable | SOF_Impactable | SOF_Rotatable;

// Object records are cleared whole, so every field starts defined.
template <typename T>
static T* univObjectAlloc(size_t size)
{
    // The size may exceed the record itself, since a ship carries its type data in the same block.
    // Fields that must not start at zero, such as channels that begin at -1, are left to the
    // caller.
    void* block = memAlloc(size, MEM_FROM_TOP);
    std::memset(block, 0, size);
    return static_cast<T*>(block);
}

// A cleared record of the kind with its flags and statics, far from the camera.
template <typename T>
static T* univObjectNew(uint32_t objtype, uint32_t flags, ObjStatics* statics)
{
    auto* object = univObjectAlloc<T>(sizeof(T));
    object->objtype = objtype;
    object->flags = flags;
    object->statics = statics;
    object->cameraDistSq = UNIV_FAR_AWAY;
    return object;
}

// The steering block of a moving object, from its statics.
template <typename O, typename S>
static void univSteeringBlockCopy(O* object, const S* statics)
{
    // The byte counts come from the object's arrays, so the arrays in the statics must be at least
    // as long.
    std::memcpy(object->thrustStrength, statics->thruststrength, sizeof object->thrustStrength);
    std::memcpy(object->rotStrength, statics->rotstrength, sizeof object->rotStrength);
    std::memcpy(object->turnSpeed, statics->turnspeed, sizeof object->turnSpeed);
}

// Rounds up to a multiple of 8: 4 gives 8, 8 stays 8 and 13 gives 16.
static size_t univAlign8(size_t size)
{
    return (size + 7u) & ~size_t(7);
}

// Puts the object at rest at the position. It resets the orientation of a rotatable object, so any
// turning has to come afterwards, and the flags have to be set before the call.
void univObjPlace(UnivObject* object, const Vector3* position, bool randomOrientation)
{
    object->position = *position;
    object->velocity = {0.0f, 0.0f, 0.0f};
    object->force = {0.0f, 0.0f, 0.0f};
    object->motionBits = 0;
    object->placed = 1;
    if (object->flags & SOF_Rotatable) {
        object->rotationSpeed = {0.0f, 0.0f, 0.0f};
        object->torque = {0.0f, 0.0f, 0.0f};
        const Vector3 up = {0.0f, 0.0f, 1.0f};
        // With these three columns the object starts out heading along +x with +z up, and right is
        // -y.
        const Vector3 right = {0.0f, -1.0f, 0.0f};
        const Vector3 heading = {1.0f, 0.0f, 0.0f};
        mat3FromColumns(&object->rotation, &up, &right, &heading);
        if (randomOrientation) {
            // The three draws sit in separate statements, which fixes their order: yaw, pitch,
            // roll. A placement without random orientation takes no draws from the stream.
            const float a = float(rngNext(RNG_UNIVERSE_STREAM)) * UNIV_ANGLE_PER_DRAW;
            const float b = float(rngNext(RNG_UNIVERSE_STREAM)) * UNIV_ANGLE_PER_DRAW;
            const float c = float(rngNext(RNG_UNIVERSE_STREAM)) * UNIV_ANGLE_PER_DRAW;
            physTurnBy(object, TURN_YAW, a);
            physTurnBy(object, TURN_PITCH, b);
            physTurnBy(object, TURN_ROLL, c);
        }
    }
    // Comes last because the world bounds must match the final position and rotation.
    collUpdateWorldBounds(object);
}

// Like its two siblings below, it pairs the turn with a refresh of the world bounds, which would
// otherwise still belong to the old orientation.
void univTurnObjAboutUp(UnivObject* object, float angle)
{
    physTurnBy(object, TURN_YAW, angle);
    collUpdateWorldBounds(object);
}

void univTurnObjAboutRight(UnivObject* object, float angle)
{
    physTurnBy(object, TURN_PITCH, angle);
    collUpdateWorldBounds(object);
}

void univTurnObjAboutHeading(UnivObject* object, float angle)
{
    physTurnBy(object, TURN_ROLL, angle);
    collUpdateWorldBounds(object);
}

// ---- resources --------------------------------------------------------------

static void univTypeCheck(const char* what, int32_t type, int32_t count)
{
    // Checked before the caller uses the type as an index into its statics table.
    if (type < 0 || type >= count) {
        debugFatalExitf(__FILE__, __LINE__, "%s: no type %d", what, int(type));
    }
}

static ResourceObject* univResourceNew(uint32_t objtype, uint32_t flags, ResourceStatics* statics, int32_t type)
{
    auto* object = univObjectAlloc<ResourceObject>(sizeof(ResourceObject));
    // The id is the counter's present value, entered in the id table before the counter moves on,
    // so the next resource gets a different one.
    object->resourceId = universe.nextResourceId;
    univIdTableSet(&univResourceIds, object->resourceId, object);
    ++universe.nextResourceId;
    object->objtype = objtype;
    object->flags = flags;
    object->statics = statics;
    object->cameraDistSq = UNIV_FAR_AWAY;
    // The resource amount and the health start at the type's full values, matching the scale of 1.
    object->resourceValue = statics->resourcevalue;
    object->resourceType = type;
    object->scale = 1.0f;
    object->health = statics->maxhealth;
    return object;
}

static void univResourceLink(ResourceObject* object)
{
    // The object must be placed before this call, because its blob is chosen by nearness. Each
    // list uses a node of its own inside the object, so it can be in all three at once.
    bobAddObjectToNearest(&universe.blobs, object);
    listAppend(&universe.allObjects, &object->allNode, object);
    listAppend(&universe.resources, &object->resourceNode, object);
    listAppend(&universe.impactable, &object->impactNode, object);
}

ResourceObject* univNewAsteroid(int32_t type, const Vector3* position)
{
    univTypeCheck("univNewAsteroid", type, UNIV_ASTEROID_TYPES);
    // Type 0 asteroids are the minor ones and take no part in physics.
    const uint32_t flags = UNIV_ASTEROID_FLAGS | (type == 0 ? SOF_DontApplyPhysics : 0u);
    ResourceObject* object = univResourceNew(OBJ_AsteroidType, flags, &asteroidStatics[type], type);
    univObjPlace(object, position, true);
    if (type == 0) {
        // A minor asteroid is linked through allNode, the node other objects use for the
        // all-objects list. It is therefore in neither that list nor the resource and impact
        // lists, and it joins no blob, although it does have a resource id.
        listAppend(&universe.minorObjects, &object->allNode, object);
    } else {
        univResourceLink(object);
    }
    return object;
}

ResourceObject* univNewDustCloud(int32_t type, const Vector3* position)
{
    univTypeCheck("univNewDustCloud", type, UNIV_DUSTCLOUD_TYPES);
    DustCloudStatics* statics = &dustcloudStatics[type];
    ResourceObject* object = univResourceNew(OBJ_DustType, UNIV_CLOUD_FLAGS, statics, type);
    // The look keeps pointers to the cloud's position and rotation, so it can be made before the
    // cloud is placed and still sees the values set next.
    univDustCloudLookForLoad(object);
    univObjPlace(object, position, true);
    univResourceLink(object);
    return object;
}

ResourceObject* univNewGasCloud(int32_t type, const Vector3* position)
{
    univTypeCheck("univNewGasCloud", type, UNIV_GASCLOUD_TYPES);
    ResourceObject* object = univResourceNew(OBJ_GasType, UNIV_CLOUD_FLAGS, &gascloudStatics[type], type);
    univObjPlace(object, position, true);
    univResourceLink(object);
    return object;
}

ResourceObject* univNewNebula(int32_t type, const Vector3* position, void* chunkRecord)
{
    univTypeCheck("univNewNebula", type, UNIV_NEBULA_TYPES);
    ResourceObject* object = univResourceNew(OBJ_NebulaType, UNIV_CLOUD_FLAGS, &nebulaStatics[type], type);
    // Stored before the link call, which receives nothing but the object and so has to find the
    // record through it.
    object->kindData = chunkRecord;
    nebChunkLinkObject(object);
    univObjPlace(object, position, true);
    univResourceLink(object);
    return object;
}

// ---- status records of ships and derelicts ----------------------------------

// A status record with count entries behind it in the same block.
template <typename Status, typename Entry>
static Status* univStatusNew(int32_t count, Entry** entries)
{
    // The entries start right behind the header, so releasing the status releases them too. The
    // block is not cleared here; the callers assign the header and every entry.
    auto* status = static_cast<Status*>(memAlloc(sizeof(Status) + size_t(count) * sizeof(Entry), 0));
    *entries = reinterpret_cast<Entry*>(status + 1);
    return status;
}

static SalvageStatus* univSalvageStatusNew(SalvageStaticTable* table)
{
    // A type without salvage points gets no record, so readers must expect a null salvageStatus.
    if (table == nullptr || table->numSalvagePoints <= 0) {
        return nullptr;
    }
    SalvagePointStatus* points;
    auto* status = univStatusNew<SalvageStatus>(table->numSalvagePoints, &points);
    *status = {table->numSalvagePoints, table->numSalvagePoints, table->numNeededForSalvage, points};
    for (int32_t index = 0; index < table->numSalvagePoints; ++index) {
        // The entry points into the type's own table instead of copying it, so that table must
        // outlive the object.
        points[index] = {0, &table->salvageStaticPoints[index]};
    }
    return status;
}

static NavLightStatus* univNavLightStatusNew(NavLightStaticTable* table)
{
    if (table == nullptr || table->numNAVLights <= 0) {
        return nullptr;
    }
    NavLightPointStatus* lights;
    auto* status = univStatusNew<NavLightStatus>(table->numNAVLights, &lights);
    *status = {table->numNAVLights, lights};
    for (int32_t index = 0; index < table->numNAVLights; ++index) {
        NavLightStatic* light = &table->navlightstatics[index];
        // The light's start delay is copied into the entry, so each object counts from its own
        // value while the table stays shared.
        lights[index] = {0, light->startDelay, light};
    }
    return status;
}

static DockStatus* univDockStatusNew(DockStaticTable* table)
{
    if (table == nullptr || table->numDockPoints <= 0) {
        return nullptr;
    }
    DockPointStatus* points;
    auto* status = univStatusNew<DockStatus>(table->numDockPoints, &points);
    *status = {0, table->numDockPoints, points};
    for (int32_t index = 0; index < table->numDockPoints; ++index) {
        points[index] = {&table->dockstaticpoints[index], 0};
    }
    return status;
}

static uint8_t univFirstColourScheme(const uint8_t allowed[UNIV_COLOUR_SCHEMES])
{
    // The lowest allowed scheme wins: a table with just entries 2 and 5 set gives 2, and one with
    // none set gives 0.
    for (int32_t scheme = 0; scheme < UNIV_COLOUR_SCHEMES; ++scheme) {
        if (allowed[scheme]) {
            return uint8_t(scheme);
        }
    }
    return 0;
}

// ---- derelicts --------------------------------------------------------------

Derelict* univNewDerelictOfType(int32_t type, const Vector3* position)
{
    // The check belongs here because univNewDerelictStatics takes the statics as given and does
    // not test the type.
    univTypeCheck("univNewDerelictOfType", type, UNIV_DERELICT_TYPES);
    return univNewDerelictStatics(type, &derelictStatics[type], position);
}

Derelict* univNewDerelictStatics(int32_t type, DerelictStatics* statics, const Vector3* position)
{
    auto* derelict = univObjectNew<Derelict>(OBJ_DerelictType, UNIV_DERELICT_FLAGS, statics);
    derelict->derelictId = universe.nextDerelictId;
    univIdTableSet(&univDerelictIds, derelict->derelictId, derelict);
    ++universe.nextDerelictId;
    derelict->derelictType = type;
    derelict->health = statics->maxhealth;
    derelict->birthTime = universe.time;
    derelict->randomNextTime = universe.time;
    // The cleared record would leave 0 in both channel fields, so -1 has to be written explicitly.
    derelict->ambientChannel = -1;
    derelict->randomChannel = -1;
    univSteeringBlockCopy(derelict, statics);
    // Placed before the blob search below, which goes by position.
    univObjPlace(derelict, position, false);
    derelict->salvageStatus = univSalvageStatusNew(statics->salvageStaticInfo);
    derelict->navLightStatus = univNavLightStatusNew(statics->navlightStaticInfo);
    bobAddObjectToNearest(&universe.blobs, derelict);
    listAppend(&universe.allObjects, &derelict->allNode, derelict);
    listAppend(&universe.derelicts, &derelict->derelictNode, derelict);
    listAppend(&universe.impactable, &derelict->impactNode, derelict);
    if (statics->worldRender) {
        univWorldRenderAdd(derelict);
    }
    // A derelict is created without a player number, so the first allowed scheme is taken.
    derelict->colourScheme = univFirstColourScheme(statics->teamColor);
    if (!singlePlayerGame && type == Crate) {
        cratesRegister(derelict);
    }
    return derelict;
}

Derelict* univNewHyperspaceGate(const HyperspaceGatePlace* place)
{
    Derelict* gate = univNewDerelictOfType(HyperspaceGate, &place->position);
    // The turn follows creation because placement resets the orientation; the angle counts from
    // the default heading.
    univTurnObjAboutUp(gate, place->angle);
    gate->flags |= SOF_NotBumpable | SOF_DontApplyPhysics;
    return gate;
}

// ---- missiles ---------------------------------------------------------------

static constexpr uint32_t UNIV_MISSILE_FLAGS = SOF_Rotatable | SOF_Impactable | SOF_NotBumpable | SOF_TakesDamage;

Missile* univNewMissile(int32_t race, const Vector3* position)
{
    // A race out of range or without loaded statics gives null, not a fatal exit as with the other
    // object kinds, so callers must handle a null missile.
    if (race < 0 || race >= UNIV_MISSILE_RACES || (missileStatics[race].loadFlags & STATICS_LOADED) == 0) {
        return nullptr;
    }
    MissileStatics* statics = &missileStatics[race];
    auto* missile = univObjectNew<Missile>(OBJ_MissileType, UNIV_MISSILE_FLAGS, statics);
    missile->missileType = MISSILE_Regular;
    missile->race = race;
    missile->health = statics->maxhealth;
    // The distance covered in one universe step at full speed: a step of 0.0625 and a maxvelocity
    // of 800 give 50.
    missile->maxTravel = universe.step * statics->maxvelocity;
    univSteeringBlockCopy(missile, statics);
    missile->missileId = universe.nextMissileId;
    // The id table is filled in network games only; elsewhere the missile has an id, but it cannot
    // be found through the table.
    if (netMultiplayerGame != 0) {
        univIdTableSet(&univMissileIds, missile->missileId, missile);
    }
    // The counter is 16 bits wide and wraps from 65535 to 0, so ids come round again in a long
    // game.
    universe.nextMissileId = uint16_t(universe.nextMissileId + 1);
    univObjPlace(missile, position, false);
    missile->trail = trailMissileCreate(statics->trailStatic, missile, statics->trailParameters);
    bobAddObjectToNearest(&universe.blobs, missile);
    listAppend(&universe.allObjects, &missile->allNode, missile);
    listAppend(&universe.impactable, &missile->impactNode, missile);
    listAppend(&universe.missiles, &missile->missileNode, missile);
    // Inserted at once, so the missile is in the draw list before the next rebuild. It needs the
    // position set above.
    univDrawListInsertByDistance(missile);
    return missile;
}

// ---- ships ------------------------------------------------------------------

static ShipStatics* univNewShipStatics(int32_t shipType, int32_t race)
{
    // Each race has its own span of ship types, and the race is checked first because the span is
    // looked up with it.
    if (race < 0 || race >= UNIV_RACE_COUNT || shipType < univRaceFirstType(race) ||
        shipType > univRaceLastType(race)) {
        debugFatalExitf(__FILE__, __LINE__, "univNewShip: race %d has no ship type %d", int(race), int(shipType));
    }
    return univShipStaticsChecked(shipType, race);
}

static void univShipTrailsCreate(Ship* ship, const ShipStatics* statics)
{
    int32_t count = 0;
    for (int32_t engine = 0; engine < UNIV_ENGINE_TRAILS; ++engine) {
        const char name[8] = {'E', 'n', 'g', char('0' + engine), '\0'};
        // Counts the chunks Eng0 to Eng3 in the type's mesh data. The loop below makes trails 0 up
        // to the count, so it relies on the chunks being numbered from 0 without gaps.
        if (mexChunkFind(statics->pMexData, "Eng", name) != nullptr) {
            ++count;
        }
    }
    for (int32_t engine = 0; engine < count; ++engine) {
        // Ribbons for a type with trail colours, glowing engines otherwise.
        int32_t trailType;
        if (statics->trailStats[0] != nullptr) {
            // The first engine of a type with trail colours gets type 0 and the others type 1.
            trailType = engine == 0 ? 0 : 1;
        } else {
            // Gives 2 for race R2 and 3 for the other races; race must therefore be set on the
            // ship before its trails are made.
            trailType = 2 + (ship->race != R2 ? 1 : 0);
        }
        ship->engineTrails[engine] = trailShipCreate(statics->trailStats[engine], ship, trailType, engine);
    }
}

static Vector3 univHeadingOf(const Matrix3* m)
{
    // The heading is the third column, the same place univObjPlace gives it when it builds a
    // rotation.
    return {m->m13, m->m23, m->m33};
}

static ShipGunSet* univShipGunsCreate(const ShipStatics* statics)
{
    const GunStaticsSet* set = statics->gunStaticInfo;
    // An unarmed type gets no block at all, so ship->guns can be null.
    if (set == nullptr || set->numGuns <= 0) {
        return nullptr;
    }
    const size_t count = size_t(set->numGuns);
    const size_t size = sizeof(ShipGunSet) + count * sizeof(ShipGun);
    auto* guns = static_cast<ShipGunSet*>(memAlloc(size, 0));
    // Clearing covers the guns behind the header as well, so the loop writes only what differs
    // from zero.
    std::memset(guns, 0, size);
    guns->numGuns = set->numGuns;
    guns->guns = reinterpret_cast<ShipGun*>(guns + 1);
    for (size_t index = 0; index < count; ++index) {
        ShipGun* gun = &guns->guns[index];
        GunStatics* gunStatics = &set->gunStatics[index];
        gun->gunstatic = gunStatics;
        // The cleared value 0 is replaced by -1, which here means no turning sound yet.
        gun->turnSoundHandle = -1;
        switch (gunStatics->Type) {
        case GUN_NewGimble:
            gun->curGunOrientation = gunStatics->nodeLocalRotation;
            // The second orientation is filled just for guns whose statics have the lowest flag
            // bit set; for others it stays zero.
            if (gunStatics->flags & 1u) {
                gun->curGunOrientationNonConcat = gunStatics->nodeWorldRotation;
            }
            // Taken from the orientation set above, so the two agree from the start; the other gun
            // types use the direction in their statics.
            gun->gunheading = univHeadingOf(&gun->curGunOrientation);
            break;
        case GUN_MissileLauncher:
        case GUN_MineLauncher:
            // Launchers start fully loaded.
            gun->numMissiles = gunStatics->MaxMissiles;
            gun->gunheading = gunStatics->direction;
            break;
        case GUN_Fixed:
        case GUN_Gimble:
            gun->gunheading = gunStatics->direction;
            break;
        default:
            break;
        }
    }
    return guns;
}

static ShipsInside* univShipsInsideNew()
{
    // The block is not cleared here, so the list and both counters are set one by one.
    auto* inside = static_cast<ShipsInside*>(memAlloc(sizeof(ShipsInside), 0));
    listSetEmpty(&inside->ships);
    inside->fighters = 0;
    inside->corvettes = 0;
    return inside;
}

// The ship's heap block for its statics: the record, the type data and the
// precise-selection block, cleared, with the type data and precise-selection
// pointers placed.
static Ship* univShipBlockAlloc(const ShipStatics* statics)
{
    const int32_t typeDataSize = statics->custshipheader.sizeofShipData;
    // The type data is rounded up so that the precise-selection block behind it starts on a
    // multiple of 8: 13 bytes of type data take 16, and the selection block begins 16 bytes after
    // the record.
    const size_t typeDataBytes = univAlign8(typeDataSize > 0 ? size_t(typeDataSize) : UNIV_EMPTY_TYPE_DATA_SIZE);
    // The value 255 marks a type without precise selection; such a ship gets a null pointer and no
    // extra bytes.
    const bool precise = statics->preciseSelection != 255;
    const size_t size = sizeof(Ship) + typeDataBytes + (precise ? UNIV_PRECISE_SELECTION_SIZE : 0);
    auto* ship = univObjectAlloc<Ship>(size);
    ship->typeData = reinterpret_cast<uint8_t*>(ship + 1);
    // Keeps the declared size, not the rounded one, so it can be 0 although typeData points at 8
    // bytes.
    ship->typeDataSize = typeDataSize;
    ship->preciseSelection = precise ? ship->typeData + typeDataBytes : nullptr;
    return ship;
}

// The blocks every ship owns, made from its statics.
static void univShipOwnedBlocksMake(Ship* ship, ShipStatics* statics)
{
    soundEventObjInit(&ship->soundRecord);
    ship->hyperspaceRecord = spShipHyperspaceRecordNew();
    // Reads ship->race to choose the trail type, so both callers set the race before they come
    // here.
    univShipTrailsCreate(ship, statics);
    ship->guns = univShipGunsCreate(statics);
    ship->salvageStatus = univSalvageStatusNew(statics->salvageStaticInfo);
    ship->dockStatus = univDockStatusNew(statics->dockStaticInfo);
    ship->navLightStatus = univNavLightStatusNew(statics->navlightStaticInfo);
    // Ships that can neither build nor permanently take in other ships keep a null shipsInside.
    if (statics->canBuildShips || statics->canReceiveShipsPermanently) {
        ship->shipsInside = univShipsInsideNew();
    }
}

// Makes a ship with its owned blocks but takes no id, joins no list and runs no create hook.
// Flags, health, position and owner stay zero for the loader to fill in.
Ship* univShipForLoad(int32_t shipType, int32_t race)
{
    ShipStatics* statics = univNewShipStatics(shipType, race);
    Ship* ship = univShipBlockAlloc(statics);
    ship->objtype = OBJ_ShipType;
    ship->shipType = shipType;
    ship->race = race;
    ship->statics = statics;
    univShipOwnedBlocksMake(ship, statics);
    return ship;
}

Derelict* univDerelictForLoad(int32_t type)
{
    // As with ships for loading, the id, the lists, the health and the steering block are left to
    // the caller.
    univTypeCheck("univDerelictForLoad", type, UNIV_DERELICT_TYPES);
    DerelictStatics* statics = &derelictStatics[type];
    auto* derelict = univObjectAlloc<Derelict>(sizeof(Derelict));
    derelict->objtype = OBJ_DerelictType;
    derelict->statics = statics;
    derelict->derelictType = type;
    derelict->salvageStatus = univSalvageStatusNew(statics->salvageStaticInfo);
    derelict->navLightStatus = univNavLightStatusNew(statics->navlightStaticInfo);
    return derelict;
}

bool univShipAnimationGet(const Ship* ship, uint32_t words[4])
{
    const auto* animation = static_cast<const MadBinding*>(ship->animation);
    if (animation == nullptr) {
        return false;
    }
    words[0] = uint32_t(animation->currentAnimation);
    words[1] = uint32_t(animation->paused);
    // The two times are copied bit for bit, so univShipAnimationForLoad gets back exactly the same
    // values.
    std::memcpy(&words[2], &animation->startTime, 4);
    std::memcpy(&words[3], &animation->currentTime, 4);
    return true;
}

bool univShipAnimationForLoad(Ship* ship, const uint32_t* words)
{
    const auto* statics = static_cast<const ShipStatics*>(ship->statics);
    if (statics->madStatic == nullptr) {
        // A type without animation data accepts a missing record but refuses a present one, since
        // there is nothing to apply it to.
        return words == nullptr;
    }
    ship->animation = madBindingAlloc(statics);
    madBindingCreate(ship, statics, false);
    // Without saved words the fresh binding stays as it was created.
    if (words == nullptr) {
        return true;
    }
    auto* animation = static_cast<MadBinding*>(ship->animation);
    const int32_t number = int32_t(words[0]);
    const int32_t count = animation->header != nullptr ? animation->header->nAnimations : 0;
    // The number must lie between -1 and the last animation; without a header the count is 0 and
    // just -1 passes. After a refusal the binding stays on the ship, where
    // univObjectForLoadRelease finds it.
    if (number < -1 || number >= count) {
        return false;
    }
    animation->currentAnimation = number;
    animation->paused = int32_t(words[1]);
    std::memcpy(&animation->startTime, &words[2], 4);
    std::memcpy(&animation->currentTime, &words[3], 4);
    return true;
}

void univDustCloudLookForLoad(ResourceObject* cloud)
{
    const auto* statics = static_cast<const ObjStatics*>(cloud->statics);
    CloudLook* look = cloudLookCreate(statics->collision.collspheresize);
    // The look points into the cloud record, so it must not be used after the cloud has been
    // released.
    look->position = &cloud->position;
    look->rotation = &cloud->rotation;
    // The fraction of maxhealth is dropped: 250.75 becomes 250.
    look->initialHealth = static_cast<int32_t>(statics->maxhealth);
    if (cloud->scale > 0.0f) {
        look->scale = cloud->scale; // a loaded cloud may have shrunk
    }
    cloud->kindData = look;
}

// Frees an object together with the blocks it owns. It unlinks nothing, so the object must not be
// in any list when it comes here.
void univObjectForLoadRelease(UnivObject* object)
{
    switch (object->objtype) {
    case OBJ_ShipType: {
        auto* ship = static_cast<Ship*>(object);
        // typeData and preciseSelection are missing from this list on purpose: they lie inside the
        // ship's own block and go with it.
        for (void** block : {&ship->attach, &ship->salvageStatus, &ship->flightmanData, &ship->gunTargets,
                             &ship->dockData, &ship->researchLink, &ship->guns, &ship->dockStatus, &ship->shipsInside,
                             &ship->hyperspaceRecord, &ship->navLightStatus, &ship->animation}) {
            memRelease(*block);
            *block = nullptr;
        }
        for (void*& trail : ship->engineTrails) {
            if (trail != nullptr) {
                // Trails go back through their own release function, not through memRelease.
                trailShipFree(static_cast<EngineTrail*>(trail));
                trail = nullptr;
            }
        }
        break;
    }
    case OBJ_DustType: cloudLookFree(static_cast<ResourceObject*>(object)->kindData); break;
    case OBJ_AsteroidType:
        // Without this flag the statics pointer leads into the shared asteroid table, which must
        // not be released.
        if (object->flags & SOF_OwnStatics) {
            memRelease(object->statics);
        }
        break;
    case OBJ_DerelictType: {
        auto* derelict = static_cast<Derelict*>(object);
        memRelease(derelict->attach);
        memRelease(derelict->salvageStatus);
        memRelease(derelict->navLightStatus);
        break;
    }
    case OBJ_MissileType: memRelease(static_cast<Missile*>(object)->attach); break;
    default: break;
    }
    // The record goes last, since the pointers to its blocks are read from it above.
    memRelease(object);
}

// Makes a complete ship at the given place but links it into no list and no blob;
// univNewShipLinked adds that.
Ship* univNewShip(int32_t shipType, int32_t race, const Vector3* position, uint16_t player, int32_t createState)
{
    ShipStatics* statics = univNewShipStatics(shipType, race);
    if (player >= UNIV_PLAYER_RECORDS) {
        debugFatalExitf(__FILE__, __LINE__, "univNewShip: no player %d", int(player));
    }
    // The state matters just for types with animation data, so other types accept any value.
    // States 0 and 1 start a creation animation and state 2 starts none.
    if (statics->madStatic != nullptr && (createState < 0 || createState > 2)) {
        debugFatalExit(__FILE__, __LINE__, "\nUnknown create ship state.");
    }
    Ship* ship = univShipBlockAlloc(statics);
    // These fields would be wrong at the cleared 0: a last shot at time zero would look recent
    // early in the game, and 0 is a valid index.
    ship->lastFiredTime = -20.0f;
    ship->dockPointIndex = -1;
    ship->harvestProc = -1;
    ship->beamSound = -1;
    ship->objtype = OBJ_ShipType;
    ship->flags = UNIV_SHIP_FLAGS;
    if (shipType == Drone) {
        ship->flags |= SOF_NotBumpable;
    }
    // Strictly greater, so a ship of exactly this size is not a big one.
    if (statics->collision.collspheresize > VERYBIGSHIP_SIZE) {
        ship->flags |= SOF_BigShip;
    }
    ship->statics = statics;
    ship->flags2 &= ~0x80000000u;
    univSteeringBlockCopy(ship, statics);
    ship->shipId = universe.nextShipId;
    univIdTableSet(&univShipIds, ship->shipId, ship);
    ++universe.nextShipId;
    ship->shipType = shipType;
    ship->race = race;
    ship->tactics = 1;
    ship->birthTime = universe.time;
    ship->cameraDistSq = UNIV_FAR_AWAY;
    ship->owner = &universe.players[player];
    ship->drawScale = 1.0f;
    // Comes after the flags and statics, because placement tests SOF_Rotatable and the bounds
    // depend on the type.
    univObjPlace(ship, position, false);
    ship->health = statics->maxhealth;
    ship->fuel = statics->maxfuel;
    // Needs the race set above to choose the engine trails.
    univShipOwnedBlocksMake(ship, statics);
    if (statics->canBuildShips) {
        cmFactoryAdd(ship, statics->canBuildBigShips);
    }
    shipAnimStateInit(ship);
    if (statics->madStatic != nullptr) {
        ship->animation = madBindingAlloc(statics);
        madBindingCreate(ship, statics, false);
        if (createState == 0) {
            shipAnimStartCreate0(ship);
        } else if (createState == 1) {
            shipAnimStartCreate1(ship);
        }
    }
    if (statics->custshipheader.create) {
        // The type's create hook runs once health, fuel, guns and animation are in place. The
        // colour scheme is set only after it, and so are the links made by univNewShipLinked.
        statics->custshipheader.create(ship);
    }
    // A player below 8 whose scheme the type allows keeps its own number, and others get the first
    // allowed one. Player 3 with entry 3 clear and entry 1 the first set gets 1. The range test
    // comes first so that the table is not read past its end.
    ship->colourScheme = (player < UNIV_COLOUR_SCHEMES && statics->teamColor[player]) ? uint8_t(player)
                                                                                     : univFirstColourScheme(statics->teamColor);
    return ship;
}

Ship* univNewShipLinked(int32_t shipType, int32_t race, const Vector3* position, uint16_t player,
                        int32_t createState)
{
    Ship* ship = univNewShip(shipType, race, position, player, createState);
    // The ship has its position by now, which the choice of the nearest blob needs.
    bobAddObjectToNearest(&universe.blobs, ship);
    listAppend(&universe.allObjects, &ship->allNode, ship);
    listAppend(&universe.ships, &ship->shipsNode, ship);
    listAppend(&universe.impactable, &ship->impactNode, ship);
    if (shipType == CryoTray) {
        // Removed after creation, since univNewShip gives every ship SOF_Selectable.
        ship->flags &= ~SOF_Selectable;
    }
    return ship;
}

// ---- resizing ---------------------------------------------------------------

static float univInverse(float value)
{
    // Zero, negative and not-a-number values give 0 instead of an infinity; 4 gives 0.25.
    return value > 0.0f ? 1.0f / value : 0.0f;
}

// The object's private copy of its type's statics B, scaled by its scale from B.
template <typename S>
static void univResourceRescale(ResourceObject* object, const S* base)
{
    // The first rescale gives the object its own copy, so changing it leaves other objects of the
    // type alone. Later calls reuse that copy.
    if ((object->flags & SOF_OwnStatics) == 0) {
        auto* copy = static_cast<S*>(memAlloc(sizeof(S), 0));
        std::memcpy(static_cast<void*>(copy), base, sizeof(S));
        object->statics = copy;
        object->flags |= SOF_OwnStatics;
    }
    auto* own = static_cast<S*>(object->statics);
    // Everything below is computed from the base values, not from the copy, so repeated calls do
    // not add up: scaling to 0.5 twice still gives half, not a quarter.
    const float s = object->scale;
    // At least one harvester; a scale that is negative or not a number gives one.
    const float harvesters = float(base->harvestableByMultipleShips) * s;
    // The product is cut to a whole number, so 4 ships at scale 0.8 give 3. Values too large for
    // 32 bits are capped first, because converting them would be undefined.
    own->harvestableByMultipleShips = !(harvesters >= 1.0f)        ? 1u
                                      : harvesters < 4294967296.0f ? uint32_t(harvesters)
                                                                   : 0xFFFFFFFFu;
    own->mass = base->mass * s;
    own->momentOfInertiaX = base->momentOfInertiaX * s;
    own->momentOfInertiaY = base->momentOfInertiaY * s;
    own->momentOfInertiaZ = base->momentOfInertiaZ * s;
    // The inverses are recomputed from the scaled values, because they grow as the mass and
    // moments shrink.
    own->inverseMass = univInverse(own->mass);
    own->inverseMomentOfInertiaX = univInverse(own->momentOfInertiaX);
    own->inverseMomentOfInertiaY = univInverse(own->momentOfInertiaY);
    own->inverseMomentOfInertiaZ = univInverse(own->momentOfInertiaZ);
    StaticsCollision* coll = &own->collision;
    const StaticsCollision* from = &base->collision;
    coll->collspheresize = from->collspheresize * s;
    coll->sphereRadius = from->sphereRadius * s;
    // Squared from the scaled radius, not scaled itself: a radius of 10 at scale 0.5 gives 25,
    // where halving 100 would give 50.
    coll->radiusSquared = coll->collspheresize * coll->collspheresize;
    coll->sphereCentre = vecScaled(from->sphereCentre, s);
    coll->boxCorner = vecScaled(from->boxCorner, s);
    coll->boxExtent = vecScaled(from->boxExtent, s);
    coll->boxDiagonal = from->boxDiagonal * s;
    // The world bounds still have the old size at this point, so they are refreshed last.
    collUpdateWorldBounds(object);
}

void univAsteroidRescale(ResourceObject* object)
{
    // The caller sets object->scale beforehand. The table entry gives the unscaled values, so
    // resourceType must be a valid asteroid type.
    univResourceRescale(object, &asteroidStatics[object->resourceType]);
}

void univDustCloudRescale(ResourceObject* object)
{
    univResourceRescale(object, &dustcloudStatics[object->resourceType]);
}

void univGasCloudRescale(ResourceObject* object)
{
    univResourceRescale(object, &gascloudStatics[object->resourceType]);
}
