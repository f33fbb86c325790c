// Unit caps.
#include "universe/univcaps.h"

#include <cstdio>
#include <cstring>

#include "audio/speech.h"
#include "core/debug.h"
#include "core/tweak.h"
#include "ingame/cm.h"
#include "net/net.h"
#include "net/netglue.h"
#include "script/sp.h"
#include "universe/shipstatics.h"
#include "universe/type.h"
#include "universe/univ.h"

// Game option of a multiplayer or skirmish game that applies the caps.
static constexpr uint16_t UNIV_CAPS_OPTION = 0x200;
// Bit in a ship's flags3 saying the ship is in its player's counts. Adding sets it and removing
// clears it, so a repeated call of either kind changes nothing.
static constexpr uint32_t UNIV_CAPS_COUNTED = 0x4;
static constexpr size_t UNIV_CAPS_KEY_SIZE = 48;
// One key for the total, one per ship type and one per class: 1 + 59 + 9 = 69. The table has one
// more row for its end mark.
static constexpr int32_t UNIV_CAPS_KEYS = 1 + UNIV_SHIP_TYPE_COUNT + UNIV_CAPS_CLASSES;

int32_t ShipTotalCaps = 0;
int32_t univCapsByType[UNIV_SHIP_TYPE_COUNT] = {};
int32_t univCapsByClass[UNIV_CAPS_CLASSES] = {};

// Per program: the counting switch and the script's key table (built once).
static bool univCapsCounting = true;
static char univCapsKeys[UNIV_CAPS_KEYS][UNIV_CAPS_KEY_SIZE];
static TweakEntry univCapsTable[UNIV_CAPS_KEYS + 1];

// Fills the rows in the order total, types, classes. The key texts are kept in univCapsKeys
// because the table rows refer to them after this function returns, so a local buffer would not
// do.
static void univCapsTableBuild()
{
    int32_t row = 0;
    univCapsTable[row++] = TWEAK_ROW(ShipTotalCaps, tweakReadInt);
    for (int32_t type = 0; type < UNIV_SHIP_TYPE_COUNT; ++type) {
        // This type's script key is spelled "CapGhostShip" here; the other types take the name
        // typeShipTypeName gives.
        const char* name = type == Ghostship ? "GhostShip" : typeShipTypeName(type);
        std::snprintf(univCapsKeys[row], UNIV_CAPS_KEY_SIZE, "Cap%s", name);
        univCapsTable[row] = tweakEntry(univCapsKeys[row], tweakReadInt, univCapsByType[type]);
        ++row;
    }
    for (int32_t shipClass = 0; shipClass < UNIV_CAPS_CLASSES; ++shipClass) {
        std::snprintf(univCapsKeys[row], UNIV_CAPS_KEY_SIZE, "Cap%s", typeClassName(shipClass));
        univCapsTable[row] = tweakEntry(univCapsKeys[row], tweakReadInt, univCapsByClass[shipClass]);
        ++row;
    }
    // The null key ends the table.
    univCapsTable[row] = {nullptr, nullptr, nullptr, 0};
}

void univCapsLoadScript(int32_t numPlayers)
{
    // Row 0 has a null key until the first build, so the table is built on the first load and
    // reused for later player counts.
    if (univCapsTable[0].key == nullptr) {
        univCapsTableBuild();
    }
    char fileName[TWEAK_FILE_NAME_CAPACITY];
    std::snprintf(fileName, sizeof fileName, "UnitLimitCaps%i.script", int(numPlayers));
    tweakFileLoad(nullptr, fileName, univCapsTable);
}

// Only the counts are cleared. The counted bits of the player's ships stay as they are, so a ship
// that still carries the bit is not counted again by univCapsShipAdded.
void univCapsClearPlayer(PlayerRecord* player)
{
    player->capTotal = 0;
    std::memset(player->capByType, 0, sizeof player->capByType);
    std::memset(player->capByClass, 0, sizeof player->capByClass);
}

void univCapsEnable()
{
    univCapsCounting = true;
}

void univCapsDisable()
{
    // While counting is off, adding and removing leave both the counts and the ships' bits alone.
    // A ship added in that time therefore stays uncounted, and its removal after counting is back
    // on is skipped too.
    univCapsCounting = false;
}

static bool univCapsExcluded(int32_t shipType)
{
    // A range test, so it depends on the excluded types standing together in the enumeration from
    // Drone to CryoTray.
    return shipType >= Drone && shipType <= CryoTray;
}

static int32_t univCapsClassOf(const Ship* ship)
{
    const int32_t shipClass = univShipStaticsOf(ship)->shipclass;
    // The result indexes capByClass, so a class outside 0 to 8 is booked under CLASS_NonCombat.
    return (shipClass >= 0 && shipClass < UNIV_CAPS_CLASSES) ? shipClass : CLASS_NonCombat;
}

void univCapsShipAdded(Ship* ship, PlayerRecord* player)
{
    if (!univCapsCounting || univCapsExcluded(ship->shipType) || (ship->flags3 & UNIV_CAPS_COUNTED)) {
        return;
    }
    ++player->capTotal;
    ++player->capByType[ship->shipType];
    ++player->capByClass[univCapsClassOf(ship)];
    ship->flags3 |= UNIV_CAPS_COUNTED;
}

void univCapsShipRemoved(Ship* ship, PlayerRecord* player)
{
    if (!univCapsCounting || univCapsExcluded(ship->shipType) || !(ship->flags3 & UNIV_CAPS_COUNTED)) {
        return;
    }
    // The class is looked up again rather than remembered from the adding, so the counts balance
    // only if the ship's type, class and player are the same in both calls.
    const int32_t shipClass = univCapsClassOf(ship);
    if (--player->capTotal < 0) {
        player->capTotal = 0;
        debugPrint("\nWarning: total shipcount in unit caps went below 0");
    }
    if (--player->capByType[ship->shipType] < 0) {
        player->capByType[ship->shipType] = 0;
        debugPrintf("\nWarning: shipcount of shiptype %d went below 0", int(ship->shipType));
    }
    if (--player->capByClass[shipClass] < 0) {
        player->capByClass[shipClass] = 0;
        debugPrintf("\nWarning: classtotals of class %d went below 0", int(shipClass));
    }
    ship->flags3 &= ~UNIV_CAPS_COUNTED;
}

// The class of a ship type for the race, or -1 when the race has no loaded record of it.
static int32_t univCapsTypeClass(int32_t shipType, int32_t race)
{
    // A type without a record still adds to the total in univCapsCount, but -1 is not a class
    // index and so matches none of the classes 0 to 8.
    const ShipStatics* statics = univShipStaticsIfLoaded(shipType, race);
    return statics ? statics->shipclass : -1;
}

// Ships already asked for, sorted by how they bear on the wanted type. The sums are 64-bit so that
// adding many 32-bit counts does not wrap.
struct UnivCapsCounters {
    int64_t total;
    int64_t sameClass;
    int64_t sameType;
};

static void univCapsCount(UnivCapsCounters* counters, int64_t count, int32_t type, int32_t wantedType,
                          int32_t wantedClass, int32_t race)
{
    counters->total += count;
    if (univCapsTypeClass(type, race) == wantedClass) {
        counters->sameClass += count;
    }
    if (type == wantedType) {
        counters->sameType += count;
    }
}

// Adds up the new ship, the requests, the queues and the ships owned, then tests that sum against
// the total, type and class limits; one failed test refuses the build.
int32_t univCapsCanBuild(int32_t shipType, const Ship* factory, const UnivCapsRequest* requests)
{
    // Single player games apply the caps whatever the option says. ResearchShip goes through the
    // checks even in a game where the caps are off.
    const bool capsApply = singlePlayerGame || (gameDescription.flag & UNIV_CAPS_OPTION);
    if (!capsApply && shipType != ResearchShip) {
        return 1;
    }
    PlayerRecord* player = factory->owner;
    const ShipStatics* statics = univShipStaticsIfLoaded(shipType, player->race);
    // Without a loaded record for the owner's race the type cannot be built; this refusal returns
    // before any speech is requested.
    if (statics == nullptr) {
        return 0;
    }
    const int32_t shipClass = statics->shipclass;
    // Each counter starts at 1 for the ship being asked about. With a total cap of 50, 45 ships
    // owned and 4 queued, 1 + 4 + 45 = 50 is allowed; a fifth queued ship makes 51 and is refused.
    UnivCapsCounters counters = {1, 1, 1};
    for (const UnivCapsRequest* entry = requests; entry != nullptr && entry->count != -1; ++entry) {
        univCapsCount(&counters, entry->count, entry->shipType, shipType, shipClass, player->race);
    }
    for (const ListNode* node = cmFactories.head; node != nullptr; node = node->next) {
        const auto* queue = static_cast<const BuildFactory*>(node->object);
        if (queue->ship == nullptr || queue->ship->owner != player) {
            continue;
        }
        for (int32_t type = 0; type < CM_BUILDABLE_TYPES; ++type) {
            const int64_t count = queue->rows[type].count;
            if (count != 0) {
                univCapsCount(&counters, count, type, shipType, shipClass, player->race);
            }
        }
    }
    // cmPendingBuilt is indexed by type only, not by player, so it is added just for the current
    // player.
    if (player == universe.curPlayer) {
        for (int32_t type = 0; type < CM_BUILDABLE_TYPES; ++type) {
            if (cmPendingBuilt[type] != 0) {
                univCapsCount(&counters, cmPendingBuilt[type], type, shipType, shipClass, player->race);
            }
        }
    }
    // Unlike the type and class limits, the total has no value for unlimited: -1 here is simply a
    // limit below any count.
    const bool totalOk = int64_t(ShipTotalCaps) >= counters.total + player->capTotal;
    const int32_t typeLimit = univCapsByType[shipType];
    const bool typeOk = typeLimit == UNIV_CAPS_NO_LIMIT || int64_t(typeLimit) >= counters.sameType + player->capByType[shipType];
    bool classOk = true;
    if (shipClass >= 0 && shipClass < UNIV_CAPS_CLASSES) {
        // Through uint32_t a limit of -1 becomes 4294967295, which in practice no count exceeds.
        // Widening to 64 bits afterwards keeps that value, while widening the signed -1 directly
        // would not.
        const uint64_t classLimit = uint32_t(univCapsByClass[shipClass]);
        classOk = classLimit >= uint64_t(counters.sameClass + player->capByClass[shipClass]);
    }
    if (totalOk && typeOk && classOk) {
        return 1;
    }
    // A total refusal takes precedence over the others. A class refusal is spoken with the same
    // event as a type refusal and names the ship type, not the class.
    if (!totalOk) {
        speechEventRequest(nullptr, SPEECH_UnitCapTotal, 0, -1, player->index, 0, 0.0f, 0);
    } else {
        speechEventRequest(nullptr, SPEECH_UnitCapType, shipType, -1, player->index, 0, 0.0f, 0);
    }
    return 0;
}
