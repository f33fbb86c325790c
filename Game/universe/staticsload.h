// Statics loading for a game: the level readers and the game start mark the
// records a game needs; the load pass loads every needed record that is not
// loaded, keeps loaded ones (re-colouring their team colours) and releases
// the loaded ones no longer needed.  Also the marking helpers, the team
// colour flags and the release of everything at program end.
#pragma once
#include <cstdint>

struct SelectionList;

struct ObjStatics;

// Kind numbers passed to the marking functions (the object kinds' numbers).
enum : int32_t {
    STATICS_KIND_SHIP = 0, STATICS_KIND_ASTEROID = 2, STATICS_KIND_NEBULA = 3, STATICS_KIND_GASCLOUD = 4,
    STATICS_KIND_DUSTCLOUD = 5, STATICS_KIND_DERELICT = 6, STATICS_KIND_WEAPON = 8,
};
using UnivStaticsFn = void (*)(ObjStatics* record, int32_t kind);

// Twice the largest collision sphere of the loaded mine records: how far
// collision detection looks for mines.  Set by every load pass.
extern float univMineCollisionReach;

// The load pass.  In a single-player game the motherships of R1 and R2 are
// immobile, otherwise they move.  When the player aborts the load
// (hrLoadAborted) the pass stops before the next record, finishes the ship
// records read so far and leaves the motherships' immobility as it was.
void univStaticsLoadMarked(bool singlePlayer);

// The ship function on every ship record of every race (with the weapon
// function as univStaticsForRace calls it), the resource function on the
// asteroid, dust cloud, gas cloud and nebula records, the derelict function
// on every derelict record and the weapon function on every missile record.
void univStaticsForEach(UnivStaticsFn ship, UnivStaticsFn resource, UnivStaticsFn derelict, UnivStaticsFn weapon);
// The ship function on each ship record of the race; the weapon function on
// the race's missile record for MissileDestroyer, the P1 missile record for
// P1MissileCorvette and the race's mine record for MinelayerCorvette.
void univStaticsForRace(int32_t race, UnivStaticsFn ship, UnivStaticsFn weapon);
void univStaticsNeedAll();
void univStaticsNeedNone();
void univStaticsNeedRace(int32_t race, bool needed);

// Rebuilds the team colour flags of the records from the universe's players.
void univStaticsTeamColorsSet();

// The statics part of a saved game's header: one integer per record between
// two markers 0xF1A5DEED.  Ship, derelict, missile and mine records give their
// loaded bit (0 or 2) in the low byte and their packed team colour flags in
// the second; asteroid, dust cloud, gas cloud and nebula records their loaded
// bit.  Order: ships race by race and type by type, asteroids, dust clouds,
// gas clouds, the nebula, derelicts, missiles, mines.
constexpr uint32_t STATICS_FLAGS_MARKER = 0xF1A5DEEDu;
constexpr int STATICS_FLAG_WORDS = 1 + 94 + 5 + 4 + 2 + 1 + 55 + 6 + 2 + 1;
void univStaticsSaveFlags(int32_t words[STATICS_FLAG_WORDS]);
// Marks the records of a saved game as needed exactly when their word is not
// 0 (ship, derelict, missile and mine records: its low byte), unpacks their
// team colours, and allows building exactly the ship types whose record was
// loaded.  The markers are not checked.
void univStaticsLoadFlags(const int32_t words[STATICS_FLAG_WORDS]);

// Reads the statics of the ships' types again from their files (a debug key
// of the main view): each type once, with the race of its first ship in the
// list.  Every ship of that type and race, and every ship docked with one,
// then points into the new tables (guns, dock, salvage and nav-light points).
// A file that cannot be read again is fatal (its ships would be left
// without statics).
void univStaticsLoadForShips(const SelectionList* ships);

// Zeroes every statics record (program start).
void univStaticsTablesClear();
// Releases every loaded record and the shared defaults (program end).
void univStaticsFreeAll();
