// Parades (ORDER_PARADE): a player's ships lined up round a host ship (a
// mothership or a carrier) in fixed stations by ship type, the host's race
// and its type.  The stations come from six tweak scripts, one per kind of
// host.  Every ship of a parade has a slot and, within it, a place that it
// keeps while it stays; the per-tick flight keeps the ships on their places
// while the host stands or moves.  Main thread only.
#pragma once
#include <cstdint>

#include "core/tweak.h"

struct Ship;
struct GroupOrder;
struct LinkedList;

// Slots (41) and kinds of host (6; -1 none).
constexpr int32_t PARADE_SLOT_COUNT = 41;
constexpr int32_t PARADE_KIND_COUNT = 6;
enum : int32_t {
    SLOT_Fighter0, SLOT_Fighter1, SLOT_Fighter2, SLOT_Fighter3, SLOT_Fighter4, SLOT_Fighter5,
    SLOT_Corvette0, SLOT_Corvette1, SLOT_Corvette2, SLOT_Corvette3, SLOT_Frigate, SLOT_ResCollector,
    SLOT_ResourceController, SLOT_Destroyer, SLOT_HeavyCruiser, SLOT_NonCombat, SLOT_Carrier,
    SLOT_SupportCorvette, SLOT_SensorArray, SLOT_ResearchShip, SLOT_P1Fighter, SLOT_P1IonArrayFrigate,
    SLOT_P1MissileCorvette, SLOT_P1StandardCorvette, SLOT_P2Swarmer0, SLOT_P2AdvanceSwarmer0 = 28,
    SLOT_P2FuelPod0 = 32, SLOT_P2MultiBeamFrigate0 = 36, SLOT_Misc = 40,
};

// A station: the first place of a slot and the step to the next, along the
// host's up, right and heading axes, and which way its ships face (0 the
// host's heading, 1 against it, 2 the host's right, 3 its left).
struct SlotPositionInfo {
    float start[3];
    float step[3];
    int32_t facing;
};

// The station tables by kind, all zero until the scripts are read.
extern SlotPositionInfo paradeStations[PARADE_KIND_COUNT][PARADE_SLOT_COUNT];

// The places of one slot: a ship keeps its index while it stays; gaps stay.
struct ParadeSlotList {
    int32_t lastUsed; // highest index holding a ship, -1 when empty
    int32_t capacity; // 10 at first, grows by 10
    Ship** ship;      // capacity places, behind the record in its block
};

// A linked research ship of a parade is on its way to its place (flags2).
constexpr uint32_t SHIP2_ParadeMoving = 0x80000000u;

// The parade block of a parade order; its first word is the host.
struct ParadeData {
    Ship* host;
    int32_t paradeKind;
    ParadeSlotList* slot[PARADE_SLOT_COUNT];
};

// Clears the station tables and reads the six station scripts.
void paradeScriptsLoad();
// The value parser of one station: "%f %f %f %f %f %f %d" (commas count as
// blanks, question marks as zeros; a missing facing is 0).
void paradeSlotParse(const char* directory, char* value, void* destination, size_t size);

// The kind of a host: 0-5, -1 when its race and type have none.
int32_t paradeKindOfHost(const Ship* host);
// A new parade order round host holding the ship, at the tail of the list.
GroupOrder* paradeOrderNew(LinkedList* orders, Ship* ship, Ship* host);
// Appends the ship to an existing parade order and gives it a place.
void paradeJoinExisting(Ship* ship, GroupOrder* order);
void paradeShipAdd(Ship* ship, ParadeData* parade);
// The ship's place becomes empty.
void paradeShipRemove(Ship* ship, ParadeData* parade);
void paradeSlotListTrim(ParadeSlotList* list);
int32_t paradeSlotOfShip(const Ship* ship);
// Frees the parade's slot lists (the caller frees the record).
void paradeDataFree(ParadeData* parade);
bool paradeShipInParade(const Ship* ship);
// One tick of parade flight; retaliating while the ships may turn on attackers.
void paradeFlightUpdate(GroupOrder* order, int32_t retaliating);
// Puts every member exactly on its place.
void paradeMembersSnap(GroupOrder* order);
