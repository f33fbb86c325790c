// Parades: the station tables and their scripts, the slots of the ships,
// joining and leaving, and the flight that keeps the ships on station.
#include "orders/parade.h"

#include <cstdio>
#include <cstring>

#include "core/calllog.h"
#include "core/mem.h"
#include "core/tweak.h"
#include "orders/cmd.h"
#include "orders/cmdentry.h"
#include "orders/sellist.h"
#include "universe/aiship.h"
#include "universe/aitrack.h"
#include "universe/coll.h"
#include "universe/shipstatics.h"
#include "universe/univ.h"

// Keeps ships on station around a host that may itself be moving. Scripts fill one table of
// stations per host kind, and a parade order carries a ParadeData whose slot lists say who stands
// where. A ship's index in its slot list is its place: flight and snap turn the slot's record and
// that index into a world position in the host's frame, so leaving makes a hole and moves nobody
// else. The tables have to be loaded before ships are added, because a slot without a station
// sends its ships to SLOT_Misc.
SlotPositionInfo paradeStations[PARADE_KIND_COUNT][PARADE_SLOT_COUNT];

// A host at least this fast (squared) moves: its paraders never halt.
constexpr float PARADE_HOST_MOVING_SQ = 2500.0f;
// A slot list starts with this many places and grows by as many: the eleventh ship in a slot takes
// the list from 10 to 20.
constexpr int32_t PARADE_LIST_STEP = 10;
// Where a ship turns to its facing: strike craft within 100, capital-like
// ships within 500; within 10 a ship is on its place.
constexpr float PARADE_TURN_NEAR = 100.0f;
constexpr float PARADE_TURN_NEAR_CAPITAL = 500.0f;
constexpr float PARADE_ON_PLACE = 10.0f;
// A linked research ship halts within 50 and flies again from 300 on.
constexpr float PARADE_LINKED_HALT = 50.0f;
constexpr float PARADE_LINKED_GO = 300.0f;

// ---- the scripts ----------------------------------------------------------------------

void paradeSlotParse(const char*, char* value, void* destination, size_t size)
{
    // The copy at the end writes a whole record, so a smaller destination is left untouched.
    if (size < sizeof(SlotPositionInfo)) {
        return;
    }
    // The scan format skips white space only; a comma left in the text would end the scan after
    // the first number.
    tweakCommasToSpaces(value);
    SlotPositionInfo read{};
    const int fields = std::sscanf(value, "%f %f %f %f %f %f %d", &read.start[0], &read.start[1], &read.start[2],
                                   &read.step[0], &read.step[1], &read.step[2], &read.facing);
    // Start and step are required. With fewer than six numbers, or an empty value, the destination
    // keeps what it had.
    if (fields < 6) {
        return;
    }
    // The facing is optional and limited to 0..3. Six numbers give facing 0, and so does a seventh
    // of 7.
    if (fields < 7 || read.facing < 0 || read.facing > 3) {
        read.facing = 0;
    }
    std::memcpy(destination, &read, sizeof read);
}

// One row per slot, keyed "SlotPositionInfo[<slot name>]".
#define PARADE_ROW(slot)                                                                                             \
    TweakStructEntry                                                                                                 \
    {                                                                                                                \
        "SlotPositionInfo[" #slot "]", paradeSlotParse, ptrdiff_t(sizeof(SlotPositionInfo) * size_t(slot)),          \
            sizeof(SlotPositionInfo)                                                                                 \
    }
enum : int32_t {
    SLOT_P2Swarmer1 = 25, SLOT_P2Swarmer2, SLOT_P2Swarmer3, SLOT_P2AdvanceSwarmer1 = 29, SLOT_P2AdvanceSwarmer2,
    SLOT_P2AdvanceSwarmer3, SLOT_P2FuelPod1 = 33, SLOT_P2FuelPod2, SLOT_P2FuelPod3, SLOT_P2MultiBeamFrigate1 = 37,
    SLOT_P2MultiBeamFrigate2, SLOT_P2MultiBeamFrigate3,
};
// Each row's offset comes from its slot number, not from its position in this list, and counts
// from the base given at loading. One key list therefore serves the tables of all host kinds. The
// null row ends it.
static const TweakStructEntry paradeStationKeys[] = {
    PARADE_ROW(SLOT_Fighter0), PARADE_ROW(SLOT_Fighter1), PARADE_ROW(SLOT_Fighter2), PARADE_ROW(SLOT_Fighter3),
    PARADE_ROW(SLOT_Fighter4), PARADE_ROW(SLOT_Fighter5), PARADE_ROW(SLOT_Corvette0), PARADE_ROW(SLOT_Corvette1),
    PARADE_ROW(SLOT_Corvette2), PARADE_ROW(SLOT_Corvette3), PARADE_ROW(SLOT_Frigate), PARADE_ROW(SLOT_ResCollector),
    PARADE_ROW(SLOT_ResourceController), PARADE_ROW(SLOT_Destroyer), PARADE_ROW(SLOT_HeavyCruiser),
    PARADE_ROW(SLOT_NonCombat), PARADE_ROW(SLOT_Carrier), PARADE_ROW(SLOT_SensorArray),
    PARADE_ROW(SLOT_ResearchShip), PARADE_ROW(SLOT_SupportCorvette), PARADE_ROW(SLOT_P1Fighter),
    PARADE_ROW(SLOT_P1IonArrayFrigate), PARADE_ROW(SLOT_P1MissileCorvette), PARADE_ROW(SLOT_P1StandardCorvette),
    PARADE_ROW(SLOT_P2Swarmer0), PARADE_ROW(SLOT_P2Swarmer1), PARADE_ROW(SLOT_P2Swarmer2),
    PARADE_ROW(SLOT_P2Swarmer3), PARADE_ROW(SLOT_P2AdvanceSwarmer0), PARADE_ROW(SLOT_P2AdvanceSwarmer1),
    PARADE_ROW(SLOT_P2AdvanceSwarmer2), PARADE_ROW(SLOT_P2AdvanceSwarmer3), PARADE_ROW(SLOT_P2FuelPod0),
    PARADE_ROW(SLOT_P2FuelPod1), PARADE_ROW(SLOT_P2FuelPod2), PARADE_ROW(SLOT_P2FuelPod3),
    PARADE_ROW(SLOT_P2MultiBeamFrigate0), PARADE_ROW(SLOT_P2MultiBeamFrigate1), PARADE_ROW(SLOT_P2MultiBeamFrigate2),
    PARADE_ROW(SLOT_P2MultiBeamFrigate3), PARADE_ROW(SLOT_Misc), {nullptr, nullptr, 0, 0},
};
#undef PARADE_ROW

// Indexed by the numbers paradeKindOfHost returns, so the order of the names must match them: 2 is
// the R1 carrier, 3 the R2 carrier.
static const char* const paradeScripts[PARADE_KIND_COUNT] = {
    "Parade_R1Mothership.script", "Parade_R2Mothership.script", "Parade_Carrier.script",
    "Parade_R2Carrier.script",    "Parade_P1Mothership.script", "Parade_P2Mothership.script",
};

void paradeScriptsLoad()
{
    CALL_TRACE();
    // Clearing comes first because a slot no script sets must keep a start of (0, 0, 0), which
    // paradeShipAdd reads as "no station".
    std::memset(static_cast<void*>(paradeStations), 0, sizeof paradeStations);
    for (int32_t kind = 0; kind < PARADE_KIND_COUNT; kind++) {
        tweakFileLoadStruct(nullptr, paradeScripts[kind], paradeStationKeys, paradeStations[kind]);
    }
}

// ---- slots ---------------------------------------------------------------------------

int32_t paradeKindOfHost(const Ship* host)
{
    // For R1 and R2 only a Mothership or a Carrier has a kind; for P1 and P2 the race alone
    // decides. With -1 the parade uses the single line that paradeStationOf makes up.
    switch (host->race) {
    case R1:
        return host->shipType == Mothership ? 0 : (host->shipType == Carrier ? 2 : -1);
    case R2:
        return host->shipType == Mothership ? 1 : (host->shipType == Carrier ? 3 : -1);
    case P1:
        return 4;
    case P2:
        return 5;
    default:
        return -1;
    }
}

// Returns -1 for a type without a slot of its own, which sends paradeSlotOfShip on to the class.
static int32_t paradeSlotOfType(int32_t type, uint16_t shipId)
{
    switch (type) {
    case LightDefender: return SLOT_Fighter0;
    case HeavyDefender: return SLOT_Fighter1;
    case LightInterceptor: return SLOT_Fighter2;
    case HeavyInterceptor: return SLOT_Fighter3;
    case AttackBomber: return SLOT_Fighter4;
    case CloakedFighter:
    case DefenseFighter: return SLOT_Fighter5;
    case LightCorvette: return SLOT_Corvette0;
    case HeavyCorvette: return SLOT_Corvette1;
    case MultiGunCorvette: return SLOT_Corvette2;
    case MinelayerCorvette: return SLOT_Corvette3;
    case ResourceCollector: return SLOT_ResCollector;
    case ResourceController: return SLOT_ResourceController;
    case StandardDestroyer: return SLOT_Destroyer;
    case HeavyCruiser: return SLOT_HeavyCruiser;
    case CloakGenerator:
    case GravWellGenerator: return SLOT_NonCombat;
    case RepairCorvette:
    case SalCapCorvette: return SLOT_SupportCorvette;
    case SensorArray: return SLOT_SensorArray;
    case ResearchShip: return SLOT_ResearchShip;
    case P1Fighter: return SLOT_P1Fighter;
    case P1IonArrayFrigate: return SLOT_P1IonArrayFrigate;
    case P1MissileCorvette: return SLOT_P1MissileCorvette;
    case P1StandardCorvette: return SLOT_P1StandardCorvette;
    // The id spreads ships of one type over four neighbouring slots: id 10 gives 10 % 4 = 2, the
    // third of them. The same ship gets the same slot each time it joins.
    case P2Swarmer: return SLOT_P2Swarmer0 + shipId % 4;
    case P2AdvanceSwarmer: return SLOT_P2AdvanceSwarmer0 + shipId % 4;
    case P2FuelPod: return SLOT_P2FuelPod0 + shipId % 4;
    case P2MultiBeamFrigate: return SLOT_P2MultiBeamFrigate0 + shipId % 4;
    default: return -1;
    }
}

static int32_t paradeSlotOfClass(int32_t shipClass)
{
    switch (shipClass) {
    case CLASS_Fighter: return SLOT_Fighter5;
    case CLASS_Corvette: return SLOT_Corvette3;
    case CLASS_Frigate: return SLOT_Frigate;
    case CLASS_Resource: return SLOT_ResCollector;
    case CLASS_Destroyer: return SLOT_Destroyer;
    case CLASS_HeavyCruiser: return SLOT_HeavyCruiser;
    case CLASS_NonCombat: return SLOT_NonCombat;
    case CLASS_Carrier: return SLOT_Carrier;
    default: return SLOT_Misc;
    }
}

int32_t paradeSlotOfShip(const Ship* ship)
{
    const int32_t byType = paradeSlotOfType(ship->shipType, ship->shipId);
    if (byType >= 0) {
        return byType;
    }
    // The class counts only for R1 and R2; a ship of another race whose type has no slot goes to
    // SLOT_Misc.
    return ship->race == R1 || ship->race == R2 ? paradeSlotOfClass(univShipStaticsOf(ship)->shipclass) : SLOT_Misc;
}

// The station of a slot: the kind's record; a host without a kind has one
// line of its own behind it, where every ship goes (the kind tables stay
// untouched).
static SlotPositionInfo paradeStationOf(const ParadeData* parade, int32_t slot)
{
    if (parade->paradeKind >= 0 && parade->paradeKind < PARADE_KIND_COUNT) {
        return paradeStations[parade->paradeKind][slot];
    }
    const float behind = 2.0f * univShipStaticsOf(parade->host)->collision.collspheresize + 500.0f;
    return {{0.0f, 0.0f, -behind}, {0.0f, 300.0f, 0.0f}, 0};
}

// Header and pointer array share one block, so a single memRelease frees both. The ship pointer
// aims into that same block, so growing a list means making a new one and copying the entries, not
// the header.
static ParadeSlotList* paradeListNew(int32_t capacity)
{
    const size_t bytes = sizeof(ParadeSlotList) + sizeof(Ship*) * size_t(capacity);
    auto* list = static_cast<ParadeSlotList*>(memAlloc(bytes, 0));
    list->lastUsed = -1;
    list->capacity = capacity;
    list->ship = reinterpret_cast<Ship**>(list + 1);
    for (int32_t i = 0; i < capacity; i++) {
        list->ship[i] = nullptr;
    }
    return list;
}

// Sets lastUsed to the highest filled index, or -1 for an empty list. Holes below it stay: with
// ships at 0, 2 and 5, removing the one at 5 gives 2.
void paradeSlotListTrim(ParadeSlotList* list)
{
    list->lastUsed = -1;
    for (int32_t i = list->capacity - 1; i >= 0; i--) {
        if (list->ship[i] != nullptr) {
            list->lastUsed = i;
            return;
        }
    }
}

// Puts the ship into the first hole of its slot, or into a larger list when the slot is full. The
// ship must not be in the parade yet: nothing here looks for it, and a second entry would give it
// two places.
void paradeShipAdd(Ship* ship, ParadeData* parade)
{
    int32_t slot = parade->paradeKind < 0 ? SLOT_Misc : paradeSlotOfShip(ship);
    const SlotPositionInfo station = paradeStationOf(parade, slot);
    // An all-zero start means the station was not set, so the ship joins the SLOT_Misc line
    // instead of flying to the host's centre.
    if (station.start[0] == 0.0f && station.start[1] == 0.0f && station.start[2] == 0.0f) {
        slot = SLOT_Misc;
    }
    ParadeSlotList* list = parade->slot[slot];
    for (int32_t i = 0; i < list->capacity; i++) {
        if (list->ship[i] == nullptr) {
            list->ship[i] = ship;
            paradeSlotListTrim(list);
            return;
        }
    }
    ParadeSlotList* grown = paradeListNew(list->capacity + PARADE_LIST_STEP);
    for (int32_t i = 0; i < list->capacity; i++) {
        grown->ship[i] = list->ship[i];
    }
    // The old capacity is the first new index: a full list of 10 puts the newcomer at 10. The
    // entries before it keep their indices and so their places.
    grown->ship[list->capacity] = ship;
    grown->lastUsed = list->capacity;
    // The old block goes only after its entries are copied. Pointers to the old list are invalid
    // from here on, so read it again from parade->slot after adding a ship.
    memRelease(list);
    parade->slot[slot] = grown;
}

// Clears the ship's entry without closing the gap, so the others keep their places and the next
// ship to join the slot fills the hole. A null parade or a ship that is not in it changes nothing.
void paradeShipRemove(Ship* ship, ParadeData* parade)
{
    if (parade == nullptr) {
        return;
    }
    for (ParadeSlotList* list : parade->slot) {
        for (int32_t i = 0; list != nullptr && i <= list->lastUsed; i++) {
            if (list->ship[i] == ship) {
                list->ship[i] = nullptr;
                paradeSlotListTrim(list);
                return;
            }
        }
    }
}

void paradeDataFree(ParadeData* parade)
{
    // Frees the slot lists but not the ParadeData block itself. The null left in each slot makes
    // removal, flight and snap skip it.
    for (ParadeSlotList*& list : parade->slot) {
        memRelease(list);
        list = nullptr;
    }
}

GroupOrder* paradeOrderNew(LinkedList* orders, Ship* ship, Ship* host)
{
    CALL_TRACE();
    SelectionList* one = selListOfOne(ship);
    GroupOrder* order = cmdOrderNew(orders, one, ORDER_PARADE, 0);
    memRelease(one);
    auto* parade = static_cast<ParadeData*>(memAlloc(sizeof(ParadeData), 0));
    parade->host = host;
    parade->paradeKind = paradeKindOfHost(host);
    // Every slot needs a list before the first paradeShipAdd, which uses the list without a null
    // test.
    for (ParadeSlotList*& list : parade->slot) {
        list = paradeListNew(PARADE_LIST_STEP);
    }
    order->parade = parade;
    paradeShipAdd(ship, parade);
    cmdShipsOrderSet(order, 1);
    return order;
}

// The order must already carry a parade, as paradeOrderNew sets it up; paradeShipAdd reads through
// the pointer unchecked.
void paradeJoinExisting(Ship* ship, GroupOrder* order)
{
    cmdFormationShipAppend(ship, order);
    paradeShipAdd(ship, static_cast<ParadeData*>(order->parade));
}

bool paradeShipInParade(const Ship* ship)
{
    return ship->order != nullptr && ship->order->type == ORDER_PARADE;
}

// ---- flight -----------------------------------------------------------------------------

// The host's frame: columns up, right, heading.
struct ParadeFrame {
    Vector3 up, right, heading;
};

// The columns of the rotation are the host's axes in world space, so stations turn along with the
// host.
static ParadeFrame paradeFrameOf(const Ship* host)
{
    const Matrix3& r = host->rotation;
    return {{r.m11, r.m21, r.m31}, {r.m12, r.m22, r.m32}, {r.m13, r.m23, r.m33}};
}

// Components are in the order up, right, heading: (0, 300, 0) is 300 to the host's right.
static Vector3 paradeAlong(const ParadeFrame& f, const float v[3])
{
    return vecAdd(vecAdd(vecScaled(f.up, v[0]), vecScaled(f.right, v[1])), vecScaled(f.heading, v[2]));
}

// 0 faces as the host does, 1 backwards, 2 to the host's right, 3 to its left.
static Vector3 paradeFacing(const ParadeFrame& f, int32_t facing)
{
    switch (facing) {
    case 1: return vecScaled(f.heading, -1.0f);
    case 2: return f.right;
    case 3: return vecScaled(f.right, -1.0f);
    default: return f.heading;
    }
}

static bool paradeLinkedResearch(const Ship* ship)
{
    return ship->shipType == ResearchShip && (ship->flags & SOF_Grouped) != 0;
}

// A linked research ship's hysteresis on its cube distance to the place.
static void paradeLinkedFly(Ship* ship, const Ship* host, const Vector3* place, float d, uint32_t flags)
{
    if (d < PARADE_LINKED_HALT) {
        aitrackHaltMotionAndZero(ship);
        ship->flags2 &= ~SHIP2_ParadeMoving;
        return;
    }
    if (d >= PARADE_LINKED_GO) {
        ship->flags2 |= SHIP2_ParadeMoving;
    }
    // Between 50 and 300 the flag decides. A ship halted at 40 that drifts to 200 stays halted; at
    // 300 it sets off and keeps flying through 200 until it is under 50. A single limit would make
    // it start and stop around that distance.
    if (ship->flags2 & SHIP2_ParadeMoving) {
        aishipNavigateToPoint(ship, place, flags, 0.0f, &host->velocity);
    } else {
        aitrackHaltMotionAndZero(ship);
    }
}

// Steers one ship for one update. A holding ship keeps its place without being turned; any other
// may also be turned to its station's facing. In both cases a linked research ship goes through
// paradeLinkedFly instead of the plain test for being on its place.
static void paradeShipFly(Ship* ship, const Ship* host, const Vector3* place, Vector3 facing, int32_t facingCode,
                          int32_t retaliating, bool hostMoving)
{
    const ShipStatics* statics = univShipStaticsOf(ship);
    bool hold = retaliating != 0 && statics->rotateToRetaliate != 0;
    if (ship->shipType == ResearchShip) {
        // Replaces the retaliation result for research ships: they hold unless their host has a
        // move order.
        hold = host->order == nullptr || host->order->type != ORDER_MOVE;
    }
    const bool linked = paradeLinkedResearch(ship);
    const float d = aitrackCubeDistanceTo(ship, place);
    if (hold) {
        if (linked) {
            // While the host moves, even a ship within 10 of its place keeps flying with the
            // host's velocity; halting there would let it drop behind.
            paradeLinkedFly(ship, host, place, d, 4);
        } else if (d >= PARADE_ON_PLACE || hostMoving) {
            aishipNavigateToPoint(ship, place, 4, 0.0f, &host->velocity);
        } else {
            aitrackHaltMotionAndZero(ship);
        }
        return;
    }
    // 6 goes to the flight only when no turn is ordered below; a turn changes it to 4, the value
    // the holding branch uses too.
    uint32_t flags = 6;
    const bool turnToFacing = facingCode != 0;
    bool turn;
    if (!selStaticIsCapitalLike(statics)) {
        // Within 100 a ship turns, except a linked research ship whose host is still and whose
        // facing code is 0. Farther out only a non-zero code turns it: at 400, facing 2 already
        // turns the ship and facing 0 does not.
        turn = d <= PARADE_TURN_NEAR ? (!(linked && !hostMoving) || turnToFacing) : turnToFacing;
    } else {
        turn = d <= PARADE_TURN_NEAR_CAPITAL || turnToFacing;
    }
    if (turn) {
        aitrackTurnToHeading(ship, &facing, FLYSHIP_HEADINGACCURACY, FLYSHIP_HEADINGACCURACY, statics->sinbank, 0);
        flags = 4;
    }
    if (linked) {
        paradeLinkedFly(ship, host, place, d, flags);
    } else if (d >= PARADE_ON_PLACE || hostMoving) {
        aishipNavigateToPoint(ship, place, flags, 0.0f, &host->velocity);
    } else {
        aitrackHaltMotionAndZero(ship);
    }
}

void paradeFlightUpdate(GroupOrder* order, int32_t retaliating)
{
    CALL_TRACE();
    auto* parade = static_cast<ParadeData*>(order->parade);
    if (parade == nullptr || parade->host == nullptr) {
        return;
    }
    const Ship* host = parade->host;
    // The limit is 50 squared, which saves a square root: a velocity of (30, 40, 0) gives 2500 and
    // just counts as moving.
    const bool hostMoving = vecLengthSquared(host->velocity) >= PARADE_HOST_MOVING_SQ;
    const ParadeFrame frame = paradeFrameOf(host);
    for (int32_t slot = 0; slot < PARADE_SLOT_COUNT; slot++) {
        const ParadeSlotList* list = parade->slot[slot];
        if (list == nullptr || list->lastUsed < 0) {
            continue;
        }
        const SlotPositionInfo station = paradeStationOf(parade, slot);
        // The station is worked out afresh from the host's current position and axes, once per
        // slot; the ships of the slot differ only by multiples of the step.
        const Vector3 first = vecAdd(host->position, paradeAlong(frame, station.start));
        const Vector3 step = paradeAlong(frame, station.step);
        const Vector3 facing = paradeFacing(frame, station.facing);
        bool firstMet = false;
        for (int32_t j = 0; j <= list->lastUsed; j++) {
            Ship* ship = list->ship[j];
            if (ship == nullptr) {
                continue;
            }
            // Of each slot only the first ship met keeps its passiveCheck; the others have it set
            // to 0 on every update. When the first one leaves, the next in the list takes over
            // that part.
            if (firstMet) {
                ship->passiveCheck = 0;
            }
            firstMet = true;
            // Uses the list index, not a count of ships met, so holes stay open: with a step of
            // 300, ships at indices 0 and 2 stand 600 apart.
            const Vector3 place = vecAdd(first, vecScaled(step, float(j)));
            paradeShipFly(ship, host, &place, facing, station.facing, retaliating, hostMoving);
        }
    }
}

// Sets the members straight onto their places, with the same station arithmetic as
// paradeFlightUpdate but no steering. Position and rotation are written; velocity is left as it
// is.
void paradeMembersSnap(GroupOrder* order)
{
    auto* parade = static_cast<ParadeData*>(order->parade);
    if (parade == nullptr || parade->host == nullptr) {
        return;
    }
    const ParadeFrame f = paradeFrameOf(parade->host);
    for (int32_t slot = 0; slot < PARADE_SLOT_COUNT; slot++) {
        const ParadeSlotList* list = parade->slot[slot];
        if (list == nullptr) {
            continue;
        }
        const SlotPositionInfo station = paradeStationOf(parade, slot);
        const Vector3 first = vecAdd(parade->host->position, paradeAlong(f, station.start));
        const Vector3 step = paradeAlong(f, station.step);
        // Right and heading are turned together about the up axis, so the matrix stays a proper
        // rotation. For facing 2 the ship's heading is the host's right, which makes its own right
        // the host's backward direction.
        Vector3 right = f.right;
        Vector3 heading = f.heading;
        switch (station.facing) {
        case 1: right = vecScaled(f.right, -1.0f); heading = vecScaled(f.heading, -1.0f); break;
        case 2: right = vecScaled(f.heading, -1.0f); heading = f.right; break;
        case 3: right = f.heading; heading = vecScaled(f.right, -1.0f); break;
        default: break;
        }
        for (int32_t j = 0; j <= list->lastUsed; j++) {
            Ship* ship = list->ship[j];
            if (ship == nullptr) {
                continue;
            }
            ship->position = vecAdd(first, vecScaled(step, float(j)));
            mat3FromColumns(&ship->rotation, &f.up, &right, &heading);
            // Has to follow the new position and rotation, or the collision bounds would still
            // describe the old place.
            collUpdateWorldBounds(ship);
        }
    }
}
