// The statics load pass, marking and release.
#include "universe/staticsload.h"

#include <cstring>

#include "core/debug.h"
#include "core/file.h"
#include "core/mem.h"
#include "ingame/rm.h"
#include "orders/formation.h"
#include "render/lod.h"
#include "render/trail.h"
#include "ui/hr.h"
#include "universe/mex.h"
#include "orders/sellist.h"
#include "universe/otherstatics.h"
#include "universe/shipstatics.h"
#include "universe/gun.h"
#include "universe/univnew.h"
#include "universe/univ.h"

// Loads, keeps and releases the static records according to their load flags: marking functions
// set or clear STATICS_NEEDED, and the load pass compares that bit with STATICS_LOADED to decide
// what to do with a record. Marking therefore reads no file; univStaticsLoadMarked has to follow
// it. Ships take two steps, read with STATICS_LOADING and finished after the other kinds, while
// the other kinds count as loaded at once. A saved game carries the loaded bits and team colours
// as a row of words, which come back as marks for the next pass. A reload for chosen ships
// replaces a record's tables and then mends the pointers that live ships hold into them.
float univMineCollisionReach = 0.0f;

static const char DEFAULT_DIRECTORY[] = "DefaultShip\\";
static const char DEFAULT_MEX[] = "DefaultShip\\DefaultShip.mex";

// The shared defaults, loaded once on first use and kept until program end;
// the default mesh first, for every level whose mesh file is missing.
static void staticsDefaultsLoad()
{
    lodDefaultMeshLoad();
    if (!univStaticsDefaultLod) {
        univStaticsDefaultLod = lodFileRead(DEFAULT_DIRECTORY, "DefaultShip.lod");
    }
    // Without the file the default stays null, and the next load pass looks for it again.
    if (!univStaticsDefaultMex && fileCheckExists(DEFAULT_MEX, 0)) {
        univStaticsDefaultMex = mexLoad(DEFAULT_MEX);
    }
}

// Progress of the load pass: records handled over a fixed denominator (the
// sum over the races of last type minus first type, plus 73), so the
// fraction passes 1 near the end.
static constexpr float STATICS_PROGRESS_DENOMINATOR = 161.0f;
// Shared by the ship, resource, derelict and weapon passes and set to 0 at the start of a load. It
// goes up for each record looked at, whether or not anything is read, so after the 94 ship records
// the next report is 94 / 161, about 0.58.
static int staticsHandled;

// Reports the progress before a record; false once the player has aborted
// the load, when the pass goes on to its finish.
static bool staticsProgress()
{
    hrProgressReport(float(staticsHandled++) / STATICS_PROGRESS_DENOMINATOR);
    // Read after the report, so an abort raised during it already stops the record about to be
    // handled.
    return hrLoadAborted == 0;
}

static bool staticsNeeded(const ObjStatics* record)
{
    return record->loadFlags & STATICS_NEEDED;
}

// A ship that has been read but not finished carries STATICS_LOADING only and still answers false
// here.
static bool staticsLoaded(const ObjStatics* record)
{
    return record->loadFlags & STATICS_LOADED;
}

// Reads needed ships, recolours those already loaded and frees loaded ones that lost their mark. A
// record neither needed nor loaded is only counted for the progress. False means the player
// aborted, not that a file failed.
static bool staticsShipsPass()
{
    for (int32_t race = 0; race < UNIV_RACE_COUNT; ++race) {
        for (int32_t type = univRaceFirstType(race); type <= univRaceLastType(race); ++type) {
            if (!staticsProgress()) {
                return false;
            }
            ShipStatics* statics = univShipStatics(type, race);
            if (staticsNeeded(statics) && staticsLoaded(statics)) {
                lodTableRecolor(statics->LODFile);
            } else if (staticsNeeded(statics)) {
                // A successful read gets STATICS_LOADING instead of STATICS_LOADED;
                // staticsShipsFinish looks for that bit later. When the loader returns false the
                // bit is not added and the pass goes on with the next type.
                if (univShipStaticsLoad(statics, type, race)) {
                    statics->loadFlags |= STATICS_LOADING;
                }
            } else if (staticsLoaded(statics)) {
                univShipStaticsFree(statics);
            }
        }
    }
    return true;
}

// Loads a needed record or releases one no longer needed; false when the
// load was aborted before it.
template <typename Record, typename Index>
static bool staticsRecordPass(Record* record, Index index, bool (*load)(Record*, Index), void (*release)(Record*))
{
    if (!staticsProgress()) {
        return false;
    }
    // Only the two mismatches lead to work: needed but not loaded reads, loaded but not needed
    // releases. A failed read leaves STATICS_LOADED unset, so a later pass tries again while the
    // record is needed. The loader must leave STATICS_NEEDED in place, because only STATICS_LOADED
    // is added afterwards.
    if (staticsNeeded(record) && !staticsLoaded(record)) {
        if (load(record, index)) {
            record->loadFlags |= STATICS_LOADED;
        }
    } else if (!staticsNeeded(record) && staticsLoaded(record)) {
        release(record);
    }
    return true;
}

// Release step that does nothing: the nebula record keeps its data and its loaded bit once read,
// so a later pass that needs it finds it loaded.
static void staticsNebulaKeep(NebulaStatics*)
{
}

// staticsRecordPass deduces one Record type from both the record and the release function, so the
// shared resource release needs a wrapper with the exact parameter type. The dust cloud wrapper
// exists for the same reason.
static void staticsAsteroidFree(AsteroidStatics* statics)
{
    univResourceStaticsFree(statics);
}

static void staticsDustCloudFree(DustCloudStatics* statics)
{
    univResourceStaticsFree(statics);
}

// Derelicts have their own loop instead of staticsRecordPass because a kept record is recoloured
// and because the flags must be written whole after a read.
static bool staticsDerelictsPass()
{
    for (int32_t type = 0; type < UNIV_DERELICT_TYPES; ++type) {
        if (!staticsProgress()) {
            return false;
        }
        DerelictStatics* statics = &derelictStatics[type];
        if (staticsNeeded(statics) && staticsLoaded(statics)) {
            lodTableRecolor(statics->LODFile);
        } else if (staticsNeeded(statics)) {
            // Reading zeroes the record, load flags included; the record
            // stays needed, or the next pass would free it under its derelicts.
            if (univDerelictStaticsRead(statics, type)) {
                statics->loadFlags = STATICS_NEEDED | STATICS_LOADED;
            }
        } else if (staticsLoaded(statics)) {
            univDerelictStaticsFree(statics);
        }
    }
    return true;
}

static bool staticsResourcesPass()
{
    for (int32_t type = 0; type < UNIV_ASTEROID_TYPES; ++type) {
        if (!staticsRecordPass(&asteroidStatics[type], type, univAsteroidStaticsLoad, staticsAsteroidFree)) {
            return false;
        }
    }
    for (int32_t type = 0; type < UNIV_DUSTCLOUD_TYPES; ++type) {
        if (!staticsRecordPass(&dustcloudStatics[type], type, univDustCloudStaticsLoad, staticsDustCloudFree)) {
            return false;
        }
    }
    return staticsRecordPass(&nebulaStatics[0], 0, univNebulaStaticsLoad, staticsNebulaKeep);
}

// Handles missiles, then mines, and works out the mine reach on the way. An abort among the
// missiles returns before the reach is reset and keeps the former value; one among the mines
// leaves the maximum found so far.
static bool staticsWeaponsPass()
{
    for (int32_t race = 0; race < UNIV_MISSILE_RACES; ++race) {
        if (!staticsRecordPass(&missileStatics[race], race, univMissileStaticsLoad, univMissileStaticsFree)) {
            return false;
        }
    }
    // The reach covers every loaded mine record, not only those read by this
    // pass, so that it never depends on what earlier games loaded.
    univMineCollisionReach = 0.0f;
    for (int32_t race = 0; race < UNIV_MINE_RACES; ++race) {
        if (!staticsRecordPass(&mineStatics[race], race, univMineStaticsLoad, univMineStaticsFree)) {
            return false;
        }
        if (staticsLoaded(&mineStatics[race])) {
            // Collision spheres of 50 and 80 give reaches of 100 and 160, and the larger, 160, is
            // kept. With no mine record loaded the reach is 0.
            float reach = 2.0f * mineStatics[race].collision.collspheresize;
            univMineCollisionReach = reach > univMineCollisionReach ? reach : univMineCollisionReach;
        }
    }
    return true;
}

// Every ship record read by the pass is finished, also after an abort.
static void staticsShipsFinish()
{
    for (int32_t race = 0; race < UNIV_RACE_COUNT; ++race) {
        for (int32_t type = univRaceFirstType(race); type <= univRaceLastType(race); ++type) {
            ShipStatics* statics = univShipStatics(type, race);
            // Flags 0x9 (needed and loading) become 0x3 (needed and loaded). The bit picks out the
            // ships read by this pass, so ships kept from an earlier one are not finished twice.
            if (staticsNeeded(statics) && (statics->loadFlags & STATICS_LOADING)) {
                univShipStaticsFinish(statics);
                statics->loadFlags = uint8_t((statics->loadFlags & ~STATICS_LOADING) | STATICS_LOADED);
            }
        }
    }
}

void univStaticsLoadMarked(bool singlePlayer)
{
    if (formationSphereTables == nullptr) {
        formationSphereTables = formationSphereTablesBuild();
    }
    // Must come before the passes, since a record being read may be pointed at the shared
    // defaults.
    staticsDefaultsLoad();
    hrPhaseBegin();
    staticsHandled = 0;
    // The && chain stops at the first pass that returns false, so an abort among the ships also
    // skips resources, derelicts and weapons.
    const bool complete =
        staticsShipsPass() && staticsResourcesPass() && staticsDerelictsPass() && staticsWeaponsPass();
    // Runs before the abort test on purpose. A ship left with STATICS_LOADING alone would be read
    // again over its tables by the next pass if still needed, and would not be released if no
    // longer needed, as that pass tests only STATICS_LOADED.
    staticsShipsFinish();
    if (!complete) {
        return;
    }
    // Written whether or not the two mothership records are marked as needed.
    univShipStatics(Mothership, R1)->immobile = singlePlayer ? 1 : 0;
    univShipStatics(Mothership, R2)->immobile = singlePlayer ? 1 : 0;
}

void univStaticsForRace(int32_t race, UnivStaticsFn ship, UnivStaticsFn weapon)
{
    // Weapon records are reached through the ship type they belong to, so a race whose range has
    // none of these types gets no weapon call. The test against UNIV_MINE_RACES keeps the index
    // inside the mine table, which has fewer entries than there are races.
    for (int32_t type = univRaceFirstType(race); type <= univRaceLastType(race); ++type) {
        ship(univShipStatics(type, race), STATICS_KIND_SHIP);
        if (type == MissileDestroyer) {
            weapon(&missileStatics[race], STATICS_KIND_WEAPON);
        } else if (type == P1MissileCorvette && race == P1) {
            weapon(&missileStatics[P1], STATICS_KIND_WEAPON);
        } else if (type == MinelayerCorvette && race < UNIV_MINE_RACES) {
            weapon(&mineStatics[race], STATICS_KIND_WEAPON);
        }
    }
}

void univStaticsForEach(UnivStaticsFn ship, UnivStaticsFn resource, UnivStaticsFn derelict, UnivStaticsFn weapon)
{
    for (int32_t race = 0; race < UNIV_RACE_COUNT; ++race) {
        univStaticsForRace(race, ship, weapon);
    }
    for (AsteroidStatics& statics : asteroidStatics) {
        resource(&statics, STATICS_KIND_ASTEROID);
    }
    for (DustCloudStatics& statics : dustcloudStatics) {
        resource(&statics, STATICS_KIND_DUSTCLOUD);
    }
    for (GasCloudStatics& statics : gascloudStatics) {
        resource(&statics, STATICS_KIND_GASCLOUD);
    }
    resource(&nebulaStatics[0], STATICS_KIND_NEBULA);
    for (DerelictStatics& statics : derelictStatics) {
        derelict(&statics, STATICS_KIND_DERELICT);
    }
    // Missile records already visited through their ships are visited a second time here, so the
    // weapon function must bear repeats, as setting or clearing a bit does. Mine records are
    // reached only through MinelayerCorvette in univStaticsForRace.
    for (MissileStatics& statics : missileStatics) {
        weapon(&statics, STATICS_KIND_WEAPON);
    }
}

// The kind number is ignored; the parameter is there to fit UnivStaticsFn.
static void staticsNeed(ObjStatics* record, int32_t)
{
    record->loadFlags |= STATICS_NEEDED;
}

static void staticsNeedClear(ObjStatics* record, int32_t)
{
    // Clears one bit only: a loaded record goes from 0x3 to 0x2 and keeps its data until the next
    // load pass releases it.
    record->loadFlags &= uint8_t(~STATICS_NEEDED);
}

void univStaticsNeedAll()
{
    univStaticsForEach(staticsNeed, staticsNeed, staticsNeed, staticsNeed);
}

void univStaticsNeedNone()
{
    univStaticsForEach(staticsNeedClear, staticsNeedClear, staticsNeedClear, staticsNeedClear);
}

// Touches the ships of one race and the weapons tied to them. Marks of other races' ships, of
// resources and of derelicts stay as they are.
void univStaticsNeedRace(int32_t race, bool needed)
{
    UnivStaticsFn fn = needed ? staticsNeed : staticsNeedClear;
    univStaticsForRace(race, fn, fn);
}

void univStaticsTeamColorsSet()
{
    // One row per race, one slot per player. If players 0 and 2 both play R1, its row is
    // 1,0,1,0,0,0,0,0, which univTeamColorPack turns into 0xA0. Players past the eighth or with a
    // race out of range are left out.
    uint8_t flags[UNIV_RACE_COUNT][8] = {};
    for (int i = 0; i < universe.numPlayers && i < 8; ++i) {
        int32_t race = universe.players[i].race;
        if (race >= 0 && race < UNIV_RACE_COUNT) {
            flags[race][i] = 1;
        }
    }
    // These four races own slots 4 to 7 whether or not a player has them; the flags are added to
    // whatever the players set in the same row.
    flags[P1][4] = 1;
    flags[P2][5] = 1;
    flags[P3][6] = 1;
    flags[Traders][7] = 1;
    for (int32_t race = 0; race < UNIV_RACE_COUNT; ++race) {
        for (int32_t type = univRaceFirstType(race); type <= univRaceLastType(race); ++type) {
            std::memcpy(univShipStatics(type, race)->teamColor, flags[race], 8);
        }
        std::memcpy(missileStatics[race].teamColor, flags[race], 8);
        if (race < UNIV_MINE_RACES) {
            std::memcpy(mineStatics[race].teamColor, flags[race], 8);
        }
    }
    // Derelicts have no race of their own here and take the Traders row.
    for (DerelictStatics& statics : derelictStatics) {
        std::memcpy(statics.teamColor, flags[Traders], 8);
    }
}

// Walks the records in the order of the saved flags; visit gets each record,
// whether it carries team colours, and its ship type and race (-1 for the
// other kinds).
template <typename Visit>
static void staticsFlagOrder(Visit visit)
{
    // This order is the layout of the saved words, and the saving and loading functions both
    // depend on it. Moving a loop or resizing a table shifts every later word and makes older
    // saved rows read wrongly.
    for (int32_t race = 0; race < UNIV_RACE_COUNT; ++race) {
        for (int32_t type = univRaceFirstType(race); type <= univRaceLastType(race); ++type) {
            ShipStatics* statics = univShipStatics(type, race);
            visit(statics, statics->teamColor, type, race);
        }
    }
    for (AsteroidStatics& statics : asteroidStatics) {
        visit(&statics, nullptr, -1, -1);
    }
    for (DustCloudStatics& statics : dustcloudStatics) {
        visit(&statics, nullptr, -1, -1);
    }
    for (GasCloudStatics& statics : gascloudStatics) {
        visit(&statics, nullptr, -1, -1);
    }
    visit(&nebulaStatics[0], nullptr, -1, -1);
    for (DerelictStatics& statics : derelictStatics) {
        visit(&statics, statics.teamColor, -1, -1);
    }
    for (MissileStatics& statics : missileStatics) {
        visit(&statics, statics.teamColor, -1, -1);
    }
    for (MineStatics& statics : mineStatics) {
        visit(&statics, statics.teamColor, -1, -1);
    }
}

void univStaticsSaveFlags(int32_t words[STATICS_FLAG_WORDS])
{
    int n = 0;
    words[n++] = int32_t(STATICS_FLAGS_MARKER);
    staticsFlagOrder([&](ObjStatics* record, const uint8_t* teamColor, int32_t, int32_t) {
        // A loaded record with colour slots 0 and 2 gives 0x02 | 0xA0 << 8 = 0xA002. The needed
        // bit is not saved.
        int32_t word = record->loadFlags & STATICS_LOADED;
        if (teamColor) {
            word |= int32_t(univTeamColorPack(teamColor)) << 8;
        }
        words[n++] = word;
    });
    // The walk visits 169 records, so n is 170 here, the last of the 171 words. A change in the
    // number of records must be matched in STATICS_FLAG_WORDS, or this write misses the end.
    words[n] = int32_t(STATICS_FLAGS_MARKER);
}

void univStaticsLoadFlags(const int32_t words[STATICS_FLAG_WORDS])
{
    // Starts at 1 to step over the opening marker.
    int n = 1;
    staticsFlagOrder([&](ObjStatics* record, uint8_t* teamColor, int32_t type, int32_t race) {
        int32_t word = words[n++];
        // Colours may be set on a record that was not loaded: 0xA000 is not 0, yet its low byte
        // is, so the record is not needed. Records without colours have nothing above the low byte
        // and are tested whole.
        bool needed = teamColor ? (word & 0xFF) != 0 : word != 0;
        // Only the needed bit changes. STATICS_LOADED keeps telling what is in memory now, and the
        // next load pass settles the difference.
        record->loadFlags = uint8_t(needed ? record->loadFlags | STATICS_NEEDED : record->loadFlags & ~STATICS_NEEDED);
        if (teamColor) {
            univTeamColorUnpack(teamColor, uint8_t(word >> 8));
        }
        if (type >= 0) {
            rmShipTypeAllowSet(race, type, needed);
        }
    });
}

template <typename Record, size_t N>
static void staticsZero(Record (&records)[N])
{
    // The array comes in by reference, so sizeof covers all N records; through a pointer parameter
    // it would be the size of a pointer.
    std::memset(static_cast<void*>(records), 0, sizeof records);
}

// Nothing is released first, so pointers held by loaded records would be lost; univStaticsFreeAll
// has to come before it if anything has been loaded.
void univStaticsTablesClear()
{
    for (int32_t race = 0; race < UNIV_RACE_COUNT; ++race) {
        for (int32_t type = univRaceFirstType(race); type <= univRaceLastType(race); ++type) {
            std::memset(static_cast<void*>(univShipStatics(type, race)), 0, sizeof(ShipStatics));
        }
    }
    staticsZero(asteroidStatics);
    staticsZero(dustcloudStatics);
    staticsZero(gascloudStatics);
    staticsZero(nebulaStatics);
    staticsZero(derelictStatics);
    staticsZero(missileStatics);
    staticsZero(mineStatics);
}

// Releases every loaded record of an array.
template <typename Record, size_t N, typename Base>
static void staticsFreeLoaded(Record (&records)[N], void (*release)(Base*))
{
    // Base is deduced apart from Record, so one release function taking a base type serves several
    // kinds without wrappers.
    for (Record& record : records) {
        if (staticsLoaded(&record)) {
            release(&record);
        }
    }
}

void univStaticsFreeAll()
{
    if (formationSphereTables != nullptr) {
        formationSphereTablesFree(formationSphereTables);
        formationSphereTables = nullptr;
    }
    staticsFreeLoaded(missileStatics, univMissileStaticsFree);
    staticsFreeLoaded(mineStatics, univMineStaticsFree);
    staticsFreeLoaded(derelictStatics, univDerelictStaticsFree);
    staticsFreeLoaded(asteroidStatics, univResourceStaticsFree);
    staticsFreeLoaded(dustcloudStatics, univResourceStaticsFree);
    staticsFreeLoaded(gascloudStatics, univResourceStaticsFree);
    for (int32_t race = 0; race < UNIV_RACE_COUNT; ++race) {
        for (int32_t type = univRaceFirstType(race); type <= univRaceLastType(race); ++type) {
            ShipStatics* statics = univShipStatics(type, race);
            // A ship that was read but not finished holds tables too, so either bit leads to a
            // release.
            if (statics->loadFlags & (STATICS_LOADED | STATICS_LOADING)) {
                univShipStaticsFree(statics);
            }
        }
    }
    // The defaults go last. Releasing a record spares its table and mesh extension when they are
    // the shared defaults, and that can only be told while these pointers still hold their values.
    lodTableFree(univStaticsDefaultLod);
    univStaticsDefaultLod = nullptr;
    lodDefaultMeshFree();
    mexFree(univStaticsDefaultMex);
    univStaticsDefaultMex = nullptr;
}

// Calls visit for every ship of the game: the ships list and the ships inside hosts.
template <typename Visit> static void staticsEveryShip(Visit visit)
{
    // A host is visited first, then the ships directly inside it; ships inside those are not
    // followed. The order stays the same while the lists do not change, which
    // univStaticsLoadForShips relies on to match numbers to ships.
    for (ListNode* node = universe.ships.head; node != nullptr; node = node->next) {
        auto* ship = static_cast<Ship*>(node->object);
        visit(ship);
        if (const auto* inside = static_cast<const ShipsInside*>(ship->shipsInside)) {
            for (ListNode* in = inside->ships.head; in != nullptr; in = in->next) {
                visit(static_cast<Ship*>(in->object));
            }
        }
    }
}

// A ship's blocks point into its statics' tables again (entry i of each
// status is entry i of the table, as made).
static void staticsShipRepoint(Ship* ship, const ShipStatics* statics)
{
    // The loops here are bounded by both the ship's count and the new table's count, as the file
    // may list a different number of entries after a reload.
    if (auto* set = static_cast<ShipGunSet*>(ship->guns); set != nullptr && statics->gunStaticInfo != nullptr) {
        for (int32_t g = 0; g < set->numGuns && g < statics->gunStaticInfo->numGuns; ++g) {
            set->guns[g].gunstatic = &statics->gunStaticInfo->gunStatics[g];
        }
    }
    if (auto* dock = static_cast<DockStatus*>(ship->dockStatus); dock != nullptr && statics->dockStaticInfo) {
        for (int32_t i = 0; i < dock->numDockPoints && i < statics->dockStaticInfo->numDockPoints; ++i) {
            dock->points[i].point = &statics->dockStaticInfo->dockstaticpoints[i];
        }
    }
    if (auto* salvage = static_cast<SalvageStatus*>(ship->salvageStatus);
        salvage != nullptr && statics->salvageStaticInfo != nullptr) {
        for (int32_t i = 0; i < salvage->numSalvagePoints && i < statics->salvageStaticInfo->numSalvagePoints; ++i) {
            salvage->points[i].point = &statics->salvageStaticInfo->salvageStaticPoints[i];
        }
    }
    if (auto* lights = static_cast<NavLightStatus*>(ship->navLightStatus);
        lights != nullptr && statics->navlightStaticInfo != nullptr) {
        for (int32_t i = 0; i < lights->numNavLights && i < statics->navlightStaticInfo->numNAVLights; ++i) {
            lights->lights[i].light = &statics->navlightStaticInfo->navlightstatics[i];
        }
    }
    // An engine trail's ring is sized by its description: the trail is made
    // again from the new one (its points go).
    for (int32_t engine = 0; engine < 4; ++engine) {
        if (auto* trail = static_cast<EngineTrail*>(ship->engineTrails[engine]); trail != nullptr) {
            // The type is taken out before the trail is freed, since the new trail needs it.
            // Engines without a trail stay without one.
            const int32_t type = trail->creationType;
            trailShipFree(trail);
            ship->engineTrails[engine] = trailShipCreate(statics->trailStats[engine], ship, type, engine);
        }
    }
}

// The number of a ship's dock point in the table of its host of these
// statics, -1 when it has none there.
static int32_t staticsDockPointNumber(const Ship* ship, const ShipStatics* statics)
{
    // The host must use these statics, otherwise the dock point lies in another table and the
    // subtraction below would mean nothing.
    if (ship->dockHost == nullptr || ship->dockHost->statics != statics || ship->dockPoint == nullptr ||
        statics->dockStaticInfo == nullptr) {
        return -1;
    }
    // Pointer subtraction counts entries, not bytes: a ship at the third point gives 2. It works
    // only against the table the pointer was taken from, so it must run before that table is
    // freed.
    return int32_t(ship->dockPoint - statics->dockStaticInfo->dockstaticpoints);
}

void univStaticsLoadForShips(const SelectionList* ships)
{
    bool done[UNIV_SHIP_TYPE_COUNT] = {};
    for (int32_t s = 0; s < ships->numShips; ++s) {
        const Ship* first = ships->ship[s];
        const int32_t type = first->shipType;
        if (type < 0 || type >= UNIV_SHIP_TYPE_COUNT || done[type]) {
            continue;
        }
        // Set before the record is looked up, so a type whose first ship has no loaded statics is
        // not tried again for a later ship of another race.
        done[type] = true;
        ShipStatics* statics = univShipStaticsIfLoaded(type, first->race);
        if (statics == nullptr) {
            continue;
        }
        // The docked ships' points by number, kept across the reload.
        int32_t count = 0;
        staticsEveryShip([&](Ship*) { ++count; });
        // One number per visited ship, plus one entry so that the size is never 0.
        auto* points = static_cast<int32_t*>(memAlloc(sizeof(int32_t) * size_t(count + 1), 0));
        int32_t at = 0;
        staticsEveryShip([&](Ship* ship) { points[at++] = staticsDockPointNumber(ship, statics); });
        // Kept aside because releasing the record clears its load flags.
        const uint8_t flags = statics->loadFlags;
        univShipStaticsFree(statics);
        // The record must look unloaded while it is read: 0x3 goes in as 0x1 and ends as 0x3 again
        // after the finish.
        statics->loadFlags = uint8_t(flags & ~(STATICS_LOADED | STATICS_LOADING));
        if (!univShipStaticsLoad(statics, type, first->race)) {
            debugFatalExitf(__FILE__, __LINE__, "Ship %d of race %d could not be read again", int(type),
                            int(first->race));
        }
        // Finished at once, without staticsShipsFinish, because the ships are pointed into the
        // finished tables just below.
        univShipStaticsFinish(statics);
        statics->loadFlags = uint8_t((flags & ~STATICS_LOADING) | STATICS_LOADED);
        // The second walk must meet the ships in the same order as the first, so the index goes up
        // for each ship, including those that do not use these statics.
        at = 0;
        staticsEveryShip([&](Ship* ship) {
            if (ship->statics == statics) {
                staticsShipRepoint(ship, statics);
            }
            const int32_t point = points[at++];
            // A number of -1 leaves the ship's dock point alone, as it belongs to another table or
            // is null. A number past the end of the new table clears it: point 4 in a table that
            // now has 4 points (0 to 3) becomes null.
            if (point >= 0) {
                const DockStaticTable* table = statics->dockStaticInfo;
                ship->dockPoint = table != nullptr && point < table->numDockPoints ? &table->dockstaticpoints[point]
                                                                                  : nullptr;
            }
        });
        memRelease(points);
    }
}
