// The universe record, the ID tables and the ship statics arrays.
#include "universe/univ.h"

#include <cstring>

#include "core/debug.h"
#include "core/mem.h"
#include "core/sgchunk.h"
#include "universe/sgtable.h"
#include "universe/shipstatics.h"
#include "universe/type.h"
#include "universe/univnew.h"

// The universe; reset at every game start, mission change and load.
UnivState universe;

// The ID tables; emptied with the universe, IDs never reused within a game.
UnivIdTable univShipIds, univResourceIds, univDerelictIds, univMissileIds;

// Slots added each time an ID table grows.
static constexpr uint32_t UNIV_ID_TABLE_GROWTH = 250;

// Ship statics, one array per race over the race's range of ship types;
// kept for the whole program, loaded per game.
static constexpr struct {
    // Both ends are inclusive, and the rows follow the race constants. R1 and R2 cover the same
    // types 0 to 34, so a type alone does not identify a statics record.
    int32_t first;
    int32_t last;
} univRaceTypes[UNIV_RACE_COUNT] = {{0, 34}, {0, 34}, {35, 39}, {40, 44}, {45, 47}, {48, 58}};

// Each array's length must be last - first + 1 of its race in univRaceTypes, as Traders' 58 - 48 +
// 1 = 11; widening a range without its array would index past the end.
static ShipStatics univStaticsR1[35];
static ShipStatics univStaticsR2[35];
static ShipStatics univStaticsP1[5];
static ShipStatics univStaticsP2[5];
static ShipStatics univStaticsP3[3];
static ShipStatics univStaticsTraders[11];
static ShipStatics* const univRaceStatics[UNIV_RACE_COUNT] = {
    univStaticsR1, univStaticsR2, univStaticsP1, univStaticsP2, univStaticsP3, univStaticsTraders,
};

// Races that have each ship type: bit 0 R1 to bit 5 Traders.
static constexpr uint16_t univRaceMasks[UNIV_SHIP_TYPE_COUNT] = {
    3, 3, 3, 1, 3, 1, 2, 2, 3, 3,          // AdvanceSupportFrigate .. HeavyCorvette
    3, 3, 3, 3, 3, 3, 3, 3, 3, 3,          // HeavyCruiser .. Mothership
    3, 3, 3, 3, 3, 3, 3, 3, 3, 3,          // MultiGunCorvette .. StandardDestroyer
    3, 1, 3, 3, 3,                         // StandardFrigate, Drone, TargetDrone, HeadShotAsteroid, CryoTray
    4, 4, 4, 4, 4,                         // P1 types
    8, 8, 8, 8, 8,                         // P2 types
    0x10, 0x10, 0x10,                      // P3 types
    0x20, 0x20, 0x20, 0x20, 0x20, 0x20,    // FloatingCity .. JunkYardHQ
    0, 0, 0, 0, 0,                         // Ghostship, Junk_LGun, Junk_SGun, ResearchStation parts
};

// Overwrites the fields without releasing anything, so a table that still owns a slot array must
// go through univIdTableFree first.
void univIdTableInit(UnivIdTable* table)
{
    table->count = 0;
    table->slots = nullptr;
}

// Releases the slot array but not the objects it points to; the table does not own them.
void univIdTableFree(UnivIdTable* table)
{
    memRelease(table->slots);
    table->slots = nullptr;
    table->count = 0;
}

void univIdTableReset(UnivIdTable* table)
{
    univIdTableFree(table);
    univIdTableInit(table);
}

void univIdTableSet(UnivIdTable* table, uint16_t id, void* object)
{
    if (id >= table->count) {
        uint32_t count = table->count;
        while (id >= count) {
            // Grows in whole steps until the ID fits: with 250 slots, ID 250 gives 500 and ID 600
            // gives 750.
            count += UNIV_ID_TABLE_GROWTH;
        }
        table->slots = static_cast<void**>(memResize(table->slots, count * sizeof(void*), 0));
        // The new slots must be null, since the test below and univIdTableGet take anything else
        // for an object. This relies on table->count still holding the old size, so the count is
        // updated afterwards.
        std::memset(table->slots + table->count, 0, (count - table->count) * sizeof(void*));
        table->count = count;
    }
    if (table->slots[id]) {
        debugFatalExitf(__FILE__, __LINE__, "Obj with this ID %d already exists", int(id));
    }
    table->slots[id] = object;
}

// Leaves the array at its size; an ID beyond the table is ignored.
void univIdTableRemove(UnivIdTable* table, uint16_t id)
{
    if (id < table->count) {
        table->slots[id] = nullptr;
    }
}

void* univIdTableGet(const UnivIdTable* table, uint16_t id)
{
    return id < table->count ? table->slots[id] : nullptr;
}

void univIdTableWrite(const UnivIdTable* table)
{
    const int32_t count = int32_t(table->count);
    // The extra 4 bytes keep the request above zero for an empty table, which is still written,
    // with a count of 0.
    auto* values = static_cast<int32_t*>(memAlloc(size_t(count) * 4 + 4, 0));
    for (int32_t i = 0; i < count; ++i) {
        values[i] = sgObjToIndex(table->slots[i]);
    }
    sgIndexArrayWrite(SG_ID_TABLE, values, count);
    memRelease(values);
}

// True when the object may stand in the table's slot id.
static bool univIdTableFits(const UnivIdTable* table, const UnivObject* object, uint16_t id)
{
    const uint32_t kind = object->objtype;
    // The table is recognised by its address, so any table other than the three named here is
    // judged by the resource rule at the end.
    if (table == &univShipIds) {
        // The kind is tested first, so the cast and the read of shipId happen only on a record
        // that really is a ship.
        return kind == OBJ_ShipType && static_cast<const Ship*>(object)->shipId == id;
    }
    if (table == &univDerelictIds) {
        return kind == OBJ_DerelictType && static_cast<const Derelict*>(object)->derelictId == id;
    }
    if (table == &univMissileIds) {
        return kind == OBJ_MissileType && static_cast<const Missile*>(object)->missileId == id;
    }
    return (kind == OBJ_AsteroidType || kind == OBJ_NebulaType || kind == OBJ_GasType || kind == OBJ_DustType) &&
           static_cast<const ResourceObject*>(object)->resourceId == id;
}

void univIdTableRead(UnivIdTable* table)
{
    univIdTableReset(table);
    int32_t count;
    // The limit of 65536 slots means i never exceeds 65535, so the cast to uint16_t below loses
    // nothing.
    const uint8_t* values = sgIndexArrayRead(SG_ID_TABLE, 65536, &count);
    if (values == nullptr || count == 0) {
        return;
    }
    table->slots = static_cast<void**>(memAlloc(size_t(count) * sizeof(void*), 0));
    table->count = uint32_t(count);
    for (int32_t i = 0; i < count; ++i) {
        UnivObject* object = sgIndexToPtr(sgIndexAt(values, i));
        // Reads the object's kind and ID, so the objects must be loaded before their ID tables. An
        // empty slot is accepted.
        if (object != nullptr && !univIdTableFits(table, object, uint16_t(i))) {
            sgReadRefuse();
        }
        table->slots[i] = object;
    }
    // A refusal does not leave the loop, so a wrong object may already be stored; emptying the
    // table here keeps it from being found later.
    if (sgReadFailed()) {
        univIdTableReset(table);
    }
}

void univIdTablesInit()
{
    for (UnivIdTable* table : {&univShipIds, &univResourceIds, &univDerelictIds, &univMissileIds}) {
        univIdTableInit(table);
    }
}

void univIdTablesFree()
{
    for (UnivIdTable* table : {&univShipIds, &univResourceIds, &univDerelictIds, &univMissileIds}) {
        univIdTableFree(table);
    }
}

void univIdTablesReset()
{
    univIdTablesFree();
    univIdTablesInit();
}

int32_t univShipHoldsShip(const Ship* ship, const Ship* host)
{
    const auto* inside = static_cast<const ShipsInside*>(host->shipsInside);
    if (inside == nullptr) {
        return 0;
    }
    for (const ListNode* node = inside->ships.head; node != nullptr; node = node->next) {
        // Compares addresses, so only this very record counts, not another ship with equal fields.
        if (node->object == ship) {
            return 1;
        }
    }
    return 0;
}

// Searches the inside list of every ship in universe.ships, so the cost grows with the whole
// fleet, and a host that has left that list is not found.
Ship* univShipHoldingShip(const Ship* ship)
{
    for (const ListNode* node = universe.ships.head; node != nullptr; node = node->next) {
        Ship* host = static_cast<Ship*>(node->object);
        if (univShipHoldsShip(ship, host)) {
            return host;
        }
    }
    return nullptr;
}

Ship* univShipFromId(uint16_t id, bool includeRemoved)
{
    auto* ship = static_cast<Ship*>(univIdTableGet(&univShipIds, id));
    // Tests SOF_Hidden (0x20000), not SOF_Hide (0x80). The caller gets null both for a hidden ship
    // and for an unused ID.
    if (ship && !includeRemoved && (ship->flags & SOF_Hidden)) {
        return nullptr;
    }
    return ship;
}

ResourceObject* univResourceFromId(uint16_t id)
{
    return static_cast<ResourceObject*>(univIdTableGet(&univResourceIds, id));
}

UnivObject* univDerelictFromId(uint16_t id)
{
    // The cast from void* is valid because each record begins with its UnivObject head, so both
    // share one address.
    return static_cast<UnivObject*>(univIdTableGet(&univDerelictIds, id));
}

UnivObject* univMissileFromId(uint16_t id)
{
    return static_cast<UnivObject*>(univIdTableGet(&univMissileIds, id));
}

int32_t univRaceFirstType(int32_t race)
{
    return univRaceTypes[race].first;
}

int32_t univRaceLastType(int32_t race)
{
    return univRaceTypes[race].last;
}

uint16_t univShipTypeRaceMask(int32_t type)
{
    return univRaceMasks[type];
}

ShipStatics* univShipStatics(int32_t type, int32_t race)
{
    // The index counts from the race's first type: P2Mothership is 42 and P2 starts at 40, so it
    // is record 2 of univStaticsP2.
    return &univRaceStatics[race][type - univRaceTypes[race].first];
}

ShipStatics* univShipStaticsIfLoaded(int32_t type, int32_t race)
{
    // The race is tested first because it indexes univRaceTypes in the same condition. Type 36
    // with R1 passes the general limits but lies above 34, so it gives null.
    if (race < 0 || race >= UNIV_RACE_COUNT || type < 0 || type >= UNIV_SHIP_TYPE_COUNT ||
        type < univRaceTypes[race].first || type > univRaceTypes[race].last) {
        return nullptr;
    }
    ShipStatics* statics = univShipStatics(type, race);
    return (statics->loadFlags & STATICS_LOADED) ? statics : nullptr;
}

// Checks the load flag only; the type must already lie in the race's range, because the record is
// read straight away.
ShipStatics* univShipStaticsChecked(int32_t type, int32_t race)
{
    ShipStatics* statics = univShipStatics(type, race);
    if (!(statics->loadFlags & STATICS_LOADED)) {
        debugFatalExitf(__FILE__, __LINE__, "Ship %s %s not loaded", typeRaceName(race), typeShipTypeName(type));
    }
    return statics;
}

int32_t univFirstRaceOfShipType(int32_t type)
{
    uint16_t mask = univRaceMasks[type];
    for (int32_t race = 0; race < UNIV_RACE_COUNT; ++race) {
        if (mask & (1u << race)) {
            return race;
        }
    }
    // Reached for types 54 to 58, whose mask is 0. Their records lie in the Traders array, so this
    // R1 must not be paired with such a type in univShipStatics.
    return R1;
}

// IDs are 16-bit and numbered per kind, so a ship and a missile can return the same number. A none
// above 65535 cannot collide with any ID.
uint32_t univObjectKindId(const UnivObject* object, uint32_t none)
{
    switch (object->objtype) {
    case OBJ_ShipType:
        return static_cast<const Ship*>(object)->shipId;
    case OBJ_AsteroidType:
    case OBJ_NebulaType:
    case OBJ_GasType:
    case OBJ_DustType:
        return static_cast<const ResourceObject*>(object)->resourceId;
    case OBJ_DerelictType:
        return static_cast<const Derelict*>(object)->derelictId;
    case OBJ_MissileType:
        return static_cast<const Missile*>(object)->missileId;
    default:
        return none;
    }
}

void univCurPlayerSet(uint16_t index)
{
    // The index is not checked and must be below UNIV_PLAYER_RECORDS. Index and pointer are set
    // together so that they always name the same record.
    universe.curPlayerIndex = index;
    universe.curPlayer = &universe.players[index];
    universe.blobResetRequest = 1; // kept blobs counted friends for the previous player
}
