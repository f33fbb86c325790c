// The ship-type operation table: one header of operations per ship type,
// through which the universe and the order layer reach each type's own
// behaviour.  A null operation means the type takes no part in that step:
// nothing is called (a ship without an attack operation cannot attack; a
// missing special operation counts as finished).
#pragma once
#include <array>
#include <cstdint>

struct Ship;
struct ShipStatics;
struct UnivObject;
struct SelectionList;

struct ShipTypeOps {
    int32_t shipType;       // the type the header was written for; -1 when several share it
    int32_t sizeofShipData; // bytes of per-ship data reserved behind the ship record
    // Reads the type's own keys from the statics file (directory, file name)
    // and stores its record in the statics' type statics field.
    void (*staticLoad)(const char* directory, const char* fileName, ShipStatics* statics);
    void (*staticFinish)(ShipStatics* statics);
    void (*create)(Ship* ship);
    void (*destroy)(Ship* ship);
    void (*attack)(Ship* ship, UnivObject* target, float maxRange);
    void (*fire)(Ship* ship, UnivObject* target);
    int32_t (*attackInPlace)(Ship* ship, UnivObject* target, int32_t mayRotate); // nonzero when a gun fired
    int32_t (*specialActivate)(Ship* ship);                         // 1 when finished
    int32_t (*specialTargets)(Ship* ship, SelectionList* targets);  // 1 when finished
    void (*frameUpdate)(Ship* ship);
    void (*forgetShip)(Ship* ship, UnivObject* departing);
    void (*died)(Ship* ship);
    void (*saveFix)(Ship* copy);
    void (*saveExtra)(Ship* ship);
    void (*loadExtra)(Ship* ship);
    int32_t (*loadFix)(Ship* ship); // the result is ignored
};

constexpr int SHIP_TYPE_OPS_COUNT = 59;

// Indexed by ship type; every entry points at a header (several may share one).
extern const std::array<const ShipTypeOps*, SHIP_TYPE_OPS_COUNT> shipTypeOpsTable;
