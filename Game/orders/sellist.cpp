// Selection lists: insertion, removal, tests, filters, builders and set
// operations on SelectionList and SelectionBuffer.
#include "orders/sellist.h"

#include <cstring>

#include "audio/chatter.h"
#include "audio/speech.h"
#include "core/mem.h"
#include "core/tweakfiles.h"
#include "net/alliance.h"
#include "net/net.h"
#include "orders/cmd.h"
#include "orders/dock.h"
#include "script/sp.h"
#include "shiptypes/proximitysensor.h"
#include "shiptypes/shiptypeops.h"
#include "universe/otherstatics.h"
#include "universe/shipstatics.h"
#include "universe/univ.h"
#include "universe/univnew.h"

// Speech event words requested here.
constexpr int32_t DERELICT_HyperspaceGate = 54;

// Selection lists can also carry derelicts, missiles and other objects behind Ship pointers. The
// filters below therefore ask this first and read ship-only fields after it, relying on the short
// circuit of &&.
static bool isShip(const Ship* object)
{
    return object->objtype == OBJ_ShipType;
}

// The ops table belongs to the ship type, not to the single ship. A null handler in it means the
// type lacks that ability, and the ability tests below are built on that.
static const ShipTypeOps* shipOps(const Ship* ship)
{
    return &univShipStaticsOf(ship)->custshipheader;
}

// Swap removal of every entry failing keep; the moved entry is examined next.
template <typename Keep> static int32_t listKeepIf(SelectionList* list, Keep keep)
{
    // Each entry is passed to keep exactly once, which matters because some callers speak or send
    // chatter from inside keep. The order of the survivors can change: dropping B from {A, B, C,
    // D} moves D into its place and gives {A, D, C}, and D is tested next because i has not
    // advanced.
    int32_t i = 0;
    while (i < list->numShips) {
        if (keep(list->ship[i])) {
            i++;
        } else {
            list->numShips--;
            // When the dropped entry is the last one, this copies the slot onto itself and the
            // loop ends.
            list->ship[i] = list->ship[list->numShips];
        }
    }
    return list->numShips;
}

// The list must have room for one more ship, since no capacity is stored in it to check against.
// The index must lie in 0 to numShips; at numShips nothing is moved and the ship is appended.
int32_t selListInsertAt(Ship* ship, SelectionList* list, int32_t index)
{
    // The source and target ranges overlap by all but one slot, so this has to be memmove and not
    // memcpy.
    std::memmove(&list->ship[index + 1], &list->ship[index],
                 sizeof(Ship*) * static_cast<size_t>(list->numShips - index));
    list->ship[index] = ship;
    return ++list->numShips;
}

// An index of -1 puts the ship at the front, and numShips - 1 appends it.
int32_t selListInsertAfter(Ship* ship, SelectionList* list, int32_t index)
{
    return selListInsertAt(ship, list, index + 1);
}

// Closes the gap by shifting the tail down, so the others keep their places relative to each
// other. It stops at the first match, whereas selListRemove takes out every match but may reorder
// the rest.
int32_t selListRemoveOrdered(SelectionList* list, Ship* ship)
{
    for (int32_t i = 0; i < list->numShips; i++) {
        if (list->ship[i] == ship) {
            std::memmove(&list->ship[i], &list->ship[i + 1],
                         sizeof(Ship*) * static_cast<size_t>(list->numShips - i - 1));
            list->numShips--;
            return 1;
        }
    }
    return 0;
}

// The return value tells whether the count changed, so it is 1 however many copies of the ship
// were removed.
int32_t selListRemove(SelectionList* list, Ship* ship)
{
    const int32_t before = list->numShips;
    listKeepIf(list, [ship](Ship* entry) { return entry != ship; });
    return list->numShips != before ? 1 : 0;
}

// Costs one full pass over list for each ship of other, and may reorder what remains because it
// uses the swap removal.
void selListSubtract(SelectionList* list, const SelectionList* other)
{
    for (int32_t i = 0; i < other->numShips; i++) {
        selListRemove(list, other->ship[i]);
    }
}

// Compares pointers only and never looks into the ship, so it works for entries of any object
// kind.
int32_t selListHasShip(const SelectionList* list, const Ship* ship)
{
    for (int32_t i = 0; i < list->numShips; i++) {
        if (list->ship[i] == ship) {
            return 1;
        }
    }
    return 0;
}

int32_t selListCountType(const SelectionList* list, int32_t shipType)
{
    int32_t count = 0;
    for (int32_t i = 0; i < list->numShips; i++) {
        count += list->ship[i]->shipType == shipType ? 1 : 0;
    }
    return count;
}

Ship* selListFindType(const SelectionList* list, int32_t shipType)
{
    for (int32_t i = 0; i < list->numShips; i++) {
        if (list->ship[i]->shipType == shipType) {
            return list->ship[i];
        }
    }
    return nullptr;
}

int32_t selListsOverlap(const SelectionList* a, const SelectionList* b)
{
    for (int32_t i = 0; i < a->numShips; i++) {
        if (selListHasShip(b, a->ship[i])) {
            return 1;
        }
    }
    return 0;
}

// An empty a is not counted as a subset and gives 0, unlike the usual set rule. Callers can thus
// read 1 as "there are ships and all of them are in b".
int32_t selListIsSubset(const SelectionList* a, const SelectionList* b)
{
    if (a->numShips == 0) {
        return 0;
    }
    for (int32_t i = 0; i < a->numShips; i++) {
        if (!selListHasShip(b, a->ship[i])) {
            return 0;
        }
    }
    return 1;
}

// Ignores order. Only the ships of a are looked up in b; with equal counts and no ship listed
// twice, that is enough to prove the sets equal. Two empty lists give 1, in contrast to
// selListIsSubset.
int32_t selListsSameShips(const SelectionList* a, const SelectionList* b)
{
    if (a->numShips != b->numShips) {
        return 0;
    }
    for (int32_t i = 0; i < a->numShips; i++) {
        if (!selListHasShip(b, a->ship[i])) {
            return 0;
        }
    }
    return 1;
}

// Stricter than selListsSameShips: {A, B} and {B, A} hold the same ships but are not identical,
// because each place is compared.
int32_t selListsIdentical(const SelectionList* a, const SelectionList* b)
{
    if (a->numShips != b->numShips) {
        return 0;
    }
    for (int32_t i = 0; i < a->numShips; i++) {
        if (a->ship[i] != b->ship[i]) {
            return 0;
        }
    }
    return 1;
}

int32_t selShipCanAttack(const Ship* ship)
{
    return shipOps(ship)->attack != nullptr ? 1 : 0;
}

int32_t selShipCanAttackInPlace(const Ship* ship)
{
    return shipOps(ship)->attackInPlace != nullptr ? 1 : 0;
}

// An empty list passes every test and gives 1, so the "all" queries built on this need a separate
// count check where at least one ship is required.
template <typename Test> static int32_t listAll(const SelectionList* list, Test test)
{
    for (int32_t i = 0; i < list->numShips; i++) {
        if (!test(list->ship[i])) {
            return 0;
        }
    }
    return 1;
}

int32_t selListAllCanAttack(const SelectionList* list)
{
    return listAll(list, selShipCanAttack);
}

int32_t selListAnyCanAttack(const SelectionList* list)
{
    return selListAnyIf(list, selShipCanAttack);
}

int32_t selListAllCanAttackInPlace(const SelectionList* list)
{
    return listAll(list, selShipCanAttackInPlace);
}

int32_t selListAnyCanAttackInPlace(const SelectionList* list)
{
    return selListAnyIf(list, selShipCanAttackInPlace);
}

// The lambda returns bool where selShipCanAttack returns int32_t; the template accepts either
// because it only asks whether the result is true.
int32_t selListAllMobile(const SelectionList* list)
{
    return listAll(list, [](const Ship* ship) { return !univShipStaticsOf(ship)->immobile; });
}

int32_t selArrayAll(const SelectionList* list, SelShipTest test)
{
    return listAll(list, test);
}

int32_t selListAny(const SelectionList* list, SelShipTest test)
{
    return selListAnyIf(list, test);
}

int32_t selStaticIsCollector(const ShipStatics* statics)
{
    return statics->shiptype == ResourceCollector ? 1 : 0;
}

int32_t selStaticNotMothershipOrProbe(const ShipStatics* statics)
{
    return statics->shiptype != Mothership && statics->shiptype != Probe ? 1 : 0;
}

// Widens the isCapitalShip flag with five support types, which count here whatever their flag
// says. selListDropCapital and selListKeepCapital go by the flag alone, so the two notions can
// differ for those types.
int32_t selStaticIsCapitalLike(const ShipStatics* statics)
{
    const int32_t type = statics->shiptype;
    return statics->isCapitalShip || type == CloakGenerator || type == GravWellGenerator || type == ResearchShip ||
                   type == ResourceController || type == SensorArray
               ? 1
               : 0;
}

// Returns an index into the list, or -1 when there is no host. The first mothership of any of the
// three types wins at once, even behind a carrier: {Carrier, Mothership} gives 1.
int32_t selListFindParadeHost(const SelectionList* list)
{
    int32_t carrier = -1;
    for (int32_t i = 0; i < list->numShips; i++) {
        const int32_t type = list->ship[i]->shipType;
        if (type == Mothership || type == P1Mothership || type == P2Mothership) {
            return i;
        }
        if (type == Carrier) {
            // No early exit here, since a mothership may still follow. Without one the last
            // carrier is returned: {Carrier, Probe, Carrier} gives 2.
            carrier = i;
        }
    }
    return carrier;
}

int32_t selListFilterCanAttack(SelectionList* dst, const SelectionList* src)
{
    return selListCopyIf(dst, src, selShipCanAttack);
}

int32_t selListFilterCollectors(SelectionList* dst, const SelectionList* src)
{
    return selListCopyIf(dst, src, [](const Ship* ship) { return ship->shipType == ResourceCollector; });
}

int32_t selListFilterSingleClickSpecial(SelectionList* dst, const SelectionList* src)
{
    return selListCopyIf(dst, src, [](const Ship* ship) { return univShipStaticsOf(ship)->canSingleClickSpecialActivate != 0; });
}

int32_t selListCopySelectable(SelectionList* dst, const SelectionList* src)
{
    return selListCopyIf(dst, src, [](const Ship* object) { return (object->flags & SOF_Hidden) == 0; });
}

// Swap-removes the entries of the given ship types.
template <size_t N> static int32_t listDropTypes(SelectionList* list, const int32_t (&types)[N])
{
    // N is deduced from the braced list at each call, so adding a type there is all that a change
    // needs. Types are matched exactly, with no grouping of related ones.
    return listKeepIf(list, [&types](const Ship* ship) {
        for (int32_t type : types) {
            if (ship->shipType == type) {
                return false;
            }
        }
        return true;
    });
}

void selListDropMothershipsProbes(SelectionList* list)
{
    listDropTypes(list, {Mothership, Probe});
}

void selListDropSensorShips(SelectionList* list)
{
    // During playback the list is left untouched, so callers cannot count on these types being
    // gone.
    if (netPlayback) {
        return;
    }
    listDropTypes(list, {Probe, SensorArray, TargetDrone});
}

// Changes the list in place and returns the same pointer for use inside an expression; no new list
// is made.
SelectionList* selListDropProbesDrones(SelectionList* list)
{
    listDropTypes(list, {Probe, TargetDrone});
    return list;
}

int32_t selListDropProbes(SelectionList* list)
{
    return listDropTypes(list, {Probe});
}

void selListDropResearchShips(SelectionList* list)
{
    listDropTypes(list, {ResearchShip});
}

int32_t selListDropCapital(SelectionList* list)
{
    return listKeepIf(list, [](const Ship* ship) { return !univShipStaticsOf(ship)->isCapitalShip; });
}

int32_t selListKeepCapital(SelectionList* list)
{
    return listKeepIf(list, [](const Ship* ship) { return univShipStaticsOf(ship)->isCapitalShip != 0; });
}

void selListDropFieldShips(SelectionList* list)
{
    listDropTypes(list, {CloakGenerator, DFGFrigate, GravWellGenerator});
}

int32_t selListDropMissiles(SelectionList* list)
{
    return listKeepIf(list, [](const Ship* object) { return object->objtype != OBJ_MissileType; });
}

void selListDropNoHyperspace(SelectionList* list)
{
    // The cost table is indexed by ship type, and a type stays only when its entry is marked as
    // set.
    listKeepIf(list, [](const Ship* ship) { return tweakHyperspaceCosts[ship->shipType].set != 0; });
}

int32_t selListFilterCanSpecial(SelectionList* list)
{
    return listKeepIf(list, [](const Ship* ship) { return shipOps(ship)->specialActivate != nullptr; });
}

// The friendlies argument selects one of two separate groups: non-zero keeps the types whose
// special band box takes friendlies, zero keeps those whose does not. In both cases the type must
// also have a specialTargets handler.
void selListFilterSpecialTarget(SelectionList* list, int32_t friendlies)
{
    listKeepIf(list, [friendlies](const Ship* ship) {
        const bool bandBoxFriendlies = univShipStaticsOf(ship)->canSpecialBandBoxFriendlies != 0;
        // Comparing with friendlies != 0 turns any non-zero argument into true before it meets the
        // bool.
        return shipOps(ship)->specialTargets != nullptr && bandBoxFriendlies == (friendlies != 0);
    });
}

// Returns 1 or 0 for "something is left", not the remaining count that most of the filters
// returning a value give.
int32_t selListKeepStrikeAndCollectors(SelectionList* list)
{
    listKeepIf(list, [](const Ship* ship) {
        const int32_t shipClass = univShipStaticsOf(ship)->shipclass;
        return shipClass == CLASS_Fighter || shipClass == CLASS_Corvette || ship->shipType == ResourceCollector;
    });
    return list->numShips > 0 ? 1 : 0;
}

void selListFilter(SelectionList* list, SelShipTest test)
{
    listKeepIf(list, [test](Ship* ship) { return test(ship) != 0; });
}

// Besides filtering, this can request speech: dropping the current player's own Mothership
// triggers the line that it cannot move. Use selListAllMobile for a silent question.
void selListDropImmobile(SelectionList* list)
{
    listKeepIf(list, [](Ship* ship) {
        if (!univShipStaticsOf(ship)->immobile) {
            return true;
        }
        if (ship->shipType == Mothership && ship->owner == universe.curPlayer) {
            speechEventRequest(nullptr, SPEECH_MothershipCantMove, 0, 0, universe.curPlayerIndex, 0, 0.0f, 0);
        }
        return false;
    });
}

void selListMakeMovable(SelectionList* list)
{
    selListDropImmobile(list);
}

// Takes out ships busy docking or launching with a known host, so that a new order does not reach
// them. A halt order is let through to all ships, and playback skips the filter altogether.
void selListDropDocking(SelectionList* list, uint16_t orderType)
{
    if (orderType == ORDER_HALT || netPlayback) {
        return;
    }
    listKeepIf(list, [](Ship* ship) {
        const GroupOrder* order = ship->order;
        // A ship stays when any one of these holds: it has no order, its order is neither dock nor
        // launch, or it has no host. The null test must come first because the type is read
        // through order.
        if (order == nullptr || (order->type != ORDER_DOCK && order->type != ORDER_LAUNCH) ||
            ship->dockHostRef == nullptr) {
            return true;
        }
        Ship* host = ship->dockHostRef;
        // The refusal is spoken by the host, not by the ship. It is requested before the research
        // ship exception below, so a docking research ship causes it too although it stays in the
        // list.
        if (chatterCanSay(COMM_CannotComply, host)) {
            chatterSay(-1, COMM_CannotComply, host, -1);
        }
        return ship->shipType == ResearchShip;
    });
}

// Not the player's and not friendly to it.
static bool shipIsEnemy(Ship* ship, PlayerRecord* player)
{
    return ship->owner != player && !allianceShipIsFriendly(ship, player);
}

void selListKeepEnemyShips(SelectionList* list, PlayerRecord* player)
{
    listKeepIf(list, [player](Ship* object) {
        return isShip(object) && object->shipType != Drone && shipIsEnemy(object, player);
    });
}

void selListKeepEnemyTargets(SelectionList* list, PlayerRecord* player)
{
    listKeepIf(list, [player](Ship* object) {
        // Derelicts carry no type number that is compared here; the gate is recognised by its
        // statics pointer being that entry of the derelict table.
        if (object->objtype == OBJ_DerelictType && object->statics == &derelictStatics[DERELICT_HyperspaceGate]) {
            return true;
        }
        // Either of these bits admits the object before its kind, owner or alliance is looked at.
        if ((object->special & (0x10 | 0x400)) != 0) {
            return true;
        }
        return isShip(object) && object->shipType != Drone && object->shipType != JunkYardHQ &&
               shipIsEnemy(object, player);
    });
}

void selListKeepValidTargets(SelectionList* list, PlayerRecord* player)
{
    // The order of the tests matters: derelicts are settled first by their own statics, and what
    // is neither derelict nor ship is rejected before any ship type is compared.
    listKeepIf(list, [player](Ship* object) {
        if (object->objtype == OBJ_DerelictType) {
            // The cast is valid only because objtype has just shown that the statics are those of
            // a derelict.
            return static_cast<const DerelictStatics*>(object->statics)->salvageable != 0;
        }
        if (!isShip(object) || object->shipType == Drone) {
            return false;
        }
        // A CryoTray is a target whoever owns it, except in single-player mission 1. There it
        // falls through to the ordinary test below and needs to be an enemy or be marked as
        // salvaged.
        if (object->shipType == CryoTray && !(singlePlayerGame && singlePlayerMission == 1)) {
            return true;
        }
        // The salvage flag admits a ship regardless of owner, so even the player's own ship passes
        // while it is set.
        return shipIsEnemy(object, player) || (object->flags & SOF_Salvaged) != 0;
    });
}

// The test is on ownership and does not ask about alliances, so cloaked ships of an ally are
// dropped as well. The player's own cloaked ships stay.
void selListDropCloakedEnemies(SelectionList* list, PlayerRecord* player)
{
    listKeepIf(list, [player](const Ship* ship) {
        return !(ship->owner != player && (ship->flags & SOF_Cloaked) != 0);
    });
}

void selListDropUnseenCloaked(SelectionList* list, PlayerRecord* player)
{
    listKeepIf(list, [player](Ship* ship) {
        // The sensor query comes last, so it runs only for cloaked ships of other owners.
        return !(ship->owner != player && (ship->flags & SOF_Cloaked) != 0 &&
                 !proximityShipSeenByPlayer(player, ship));
    });
}

// Keeps the entries inside an axis-aligned cube around the ship, not a sphere, and leaves out the
// ship itself. The bounds are strict: with halfSize 100 and a centre x of 50, x must lie between
// -50 and 150 with both ends excluded, and a halfSize of 0 keeps nothing.
void selListKeepNear(SelectionList* list, const Ship* ship, float halfSize)
{
    const Vector3 centre = ship->position;
    listKeepIf(list, [ship, centre, halfSize](const Ship* entry) {
        if (entry == ship) {
            return false;
        }
        const Vector3& p = entry->position;
        return p.x - centre.x < halfSize && centre.x - p.x < halfSize && p.y - centre.y < halfSize &&
               centre.y - p.y < halfSize && p.z - centre.z < halfSize && centre.z - p.z < halfSize;
    });
}

void selListKeepPlayerShips(SelectionList* list, const PlayerRecord* player)
{
    listKeepIf(list, [player](const Ship* object) { return isShip(object) && object->owner == player; });
}

void selListKeepFriendly(SelectionList* list, PlayerRecord* player)
{
    listKeepIf(list, [player](Ship* object) {
        return isShip(object) && (object->owner == player || allianceShipIsFriendly(object, player));
    });
}

// A new list with room for every ship of the universe, holding those that pass.
template <typename Keep> static SelectionList* shipsCollect(Keep keep)
{
    // Sizing the list by the ship count of the universe is what lets the loop append without a
    // bounds check. The caller owns the result and gets an empty list, not null, when nothing
    // passes.
    SelectionList* list = selListAlloc(static_cast<int32_t>(universe.ships.count));
    for (ListNode* node = universe.ships.head; node != nullptr; node = node->next) {
        auto* ship = static_cast<Ship*>(node->object);
        if (keep(ship)) {
            list->ship[list->numShips++] = ship;
        }
    }
    return list;
}

// Own or allied to the current player and not being taken over.
static bool friendlyAvailable(Ship* ship)
{
    return (ship->owner == universe.curPlayer || allianceShipIsFriendly(ship, universe.curPlayer)) &&
           (ship->flags & SOF_Salvaged) == 0;
}

// Shares friendlyAvailable with selFriendlyCapitalGet and splits on isCapitalShip, so no ship can
// appear in both results. Each call allocates a new list that the caller has to release.
SelectionList* selFriendlyStrikeCraftGet()
{
    return shipsCollect([](Ship* ship) {
        return friendlyAvailable(ship) && !univShipStaticsOf(ship)->isCapitalShip && ship->shipType != Probe &&
               ship->shipType != Drone && ship->shipType != CryoTray;
    });
}

SelectionList* selFriendlyCapitalGet()
{
    return shipsCollect([](Ship* ship) {
        return friendlyAvailable(ship) && univShipStaticsOf(ship)->isCapitalShip && ship->shipType != CryoTray &&
               ship->shipType != Probe;
    });
}

SelectionList* selPlayerShipsGet(const PlayerRecord* player)
{
    return shipsCollect([player](const Ship* ship) { return ship->owner == player; });
}

// Sets only the head of the list. The capacity is not recorded, so whoever appends must remember
// it; SelectionBuffer exists for lists that have to grow.
SelectionList* selListAlloc(int32_t capacity)
{
    auto* list = static_cast<SelectionList*>(memAlloc(SEL_LIST_BYTES(capacity), 0));
    list->numShips = 0;
    list->reserved = 0;
    return list;
}

SelectionList* selListOfOne(Ship* ship)
{
    SelectionList* list = selListAlloc(1);
    list->ship[list->numShips++] = ship;
    return list;
}

// The copy is sized for the ships present and has no spare room, so nothing may be appended to it.
// The reserved field is copied along with the count; the unnamed text argument is not used.
SelectionList* selListDuplicate(const SelectionList* list, const char*, uint32_t flags)
{
    const size_t bytes = SEL_LIST_BYTES(list->numShips);
    auto* copy = static_cast<SelectionList*>(memAlloc(bytes, flags));
    std::memcpy(copy, list, bytes);
    return copy;
}

// Returns a new list for the caller to release, or null when no ship is shared, so the result must
// be tested before use. Starting from the shorter list keeps the copy small; at equal length b is
// copied.
SelectionList* selListsIntersection(const SelectionList* a, const SelectionList* b)
{
    const SelectionList* shorter = a->numShips < b->numShips ? a : b;
    const SelectionList* other = shorter == a ? b : a;
    SelectionList* result = selListDuplicate(shorter, "selDup", 0);
    // Walking backwards suits the swap removal: the entry moved into the gap comes from a higher
    // index and has been checked already. If A is not shared in {A, B, C}, C and B are checked
    // first, then A is replaced by C and the result is {C, B}.
    for (int32_t i = result->numShips - 1; i >= 0; i--) {
        if (!selListHasShip(other, result->ship[i])) {
            selListRemove(result, result->ship[i]);
        }
    }
    if (result->numShips == 0) {
        memRelease(result);
        return nullptr;
    }
    return result;
}

// Builds the union in a new list. Mode 1 releases a, 2 releases b, 3 both, and any other value
// neither. The result is a separate copy even when one input is null, so releasing an input never
// affects it; only two null inputs give null.
SelectionList* selListsMerge(SelectionList* a, SelectionList* b, int32_t mode)
{
    const bool freeA = mode == 1 || mode == 3;
    const bool freeB = mode == 2 || mode == 3;
    SelectionList* result = nullptr;
    if (a == nullptr && b == nullptr) {
        return nullptr;
    }
    if (a == nullptr) {
        result = selListDuplicate(b, "selMerge", 0);
    } else if (b == nullptr) {
        result = selListDuplicate(a, "selMerge", 0);
    } else {
        // Removing the shared ships from a makes the two counts add up without duplicates, but it
        // changes the caller's a even when a is not released. With a = {X, Y, Z} and b = {X, W}, a
        // becomes {Z, Y} and the result is {Z, Y, X, W}.
        selListSubtract(a, b);
        const int32_t count = a->numShips + b->numShips;
        result = static_cast<SelectionList*>(memAlloc(SEL_LIST_BYTES(count), 0));
        result->numShips = count;
        result->reserved = a->reserved;
        std::memcpy(&result->ship[0], &a->ship[0], sizeof(Ship*) * static_cast<size_t>(a->numShips));
        std::memcpy(&result->ship[a->numShips], &b->ship[0], sizeof(Ship*) * static_cast<size_t>(b->numShips));
    }
    // The inputs may be released only now, after their ships have been copied.
    if (freeA && a != nullptr) {
        memRelease(a);
    }
    if (freeB && b != nullptr) {
        memRelease(b);
    }
    return result;
}

void selListAddLinkedSlaves(SelectionList* list)
{
    // The count is taken before anything is appended, so the added slaves are not themselves
    // searched for links. The list must have been allocated with room for SEL_FIXED_CAPACITY
    // ships.
    const int32_t count = list->numShips;
    for (int32_t i = 0; i < count; i++) {
        const Ship* ship = list->ship[i];
        const auto* link = static_cast<const ResearchLink*>(ship->researchLink);
        // Only a grouped ship whose link is flagged as master brings in slaves. The null test has
        // to precede the read of linkFlags.
        if ((ship->flags & SOF_Grouped) == 0 || link == nullptr || (link->linkFlags & RESEARCH_LINK_MASTER) == 0) {
            continue;
        }
        for (ListNode* node = link->slaves.head; node != nullptr; node = node->next) {
            if (list->numShips > SEL_FIXED_CAPACITY - 1) {
                break;
            }
            list->ship[list->numShips++] = static_cast<Ship*>(node->object);
        }
    }
}

// Goes one level deep: ships inside a ship added here are not followed, because the loop is
// bounded by the starting count. The list needs room for SEL_FIXED_CAPACITY ships.
void selListAddDockedShips(SelectionList* list)
{
    const int32_t count = list->numShips;
    for (int32_t i = 0; i < count; i++) {
        const Ship* host = list->ship[i];
        if (host->objtype != OBJ_ShipType || host->shipsInside == nullptr) {
            continue;
        }
        const auto* inside = static_cast<const ShipsInside*>(host->shipsInside);
        for (ListNode* node = inside->ships.head; node != nullptr; node = node->next) {
            auto* docked = static_cast<Ship*>(node->object);
            if (list->numShips >= SEL_FIXED_CAPACITY) {
                return;
            }
            // A docked ship may already be in the list, and this keeps it from being entered
            // twice.
            if (!selListHasShip(list, docked)) {
                list->ship[list->numShips++] = docked;
            }
        }
    }
}

// Must run before any append, which reads both the capacity and the list. A buffer already holding
// a list should go through selBufferFree first, since the pointer is overwritten.
void selBufferInit(SelectionBuffer* buffer)
{
    buffer->capacity = SEL_BUFFER_INITIAL;
    buffer->list = selListAlloc(SEL_BUFFER_INITIAL);
}

// May move the list to a new block, so a pointer taken from buffer->list must not be kept across a
// call.
void selBufferAppend(SelectionBuffer* buffer, Ship* ship)
{
    if (buffer->list->numShips >= buffer->capacity) {
        buffer->capacity += SEL_BUFFER_GROWTH;
        auto* grown = static_cast<SelectionList*>(memAlloc(SEL_LIST_BYTES(buffer->capacity), 0));
        // Only the used part is copied, and the old block is released after the copy. The capacity
        // has already been raised, so the append below always has room.
        std::memcpy(grown, buffer->list, SEL_LIST_BYTES(buffer->list->numShips));
        memRelease(buffer->list);
        buffer->list = grown;
    }
    buffer->list->ship[buffer->list->numShips++] = ship;
}

void selBufferAppendUnique(SelectionBuffer* buffer, Ship* ship)
{
    if (!selListHasShip(buffer->list, ship)) {
        selBufferAppend(buffer, ship);
    }
}

void selBufferRemove(SelectionBuffer* buffer, Ship* ship)
{
    selListRemove(buffer->list, ship);
}

// Leaves a null in the slot and the count as it is, so the indices of the other entries stay
// valid, for instance during a walk over the buffer. Later readers must expect null entries until
// they are removed. Returns 1 when the ship was found.
int32_t selBufferNullOut(SelectionBuffer* buffer, const Ship* ship)
{
    if (buffer->list == nullptr) {
        return 0;
    }
    for (int32_t i = 0; i < buffer->list->numShips; i++) {
        if (buffer->list->ship[i] == ship) {
            buffer->list->ship[i] = nullptr;
            return 1;
        }
    }
    return 0;
}

// Fills the gap with the last entry, so a forward loop has to look at the same index again. The
// index must be below numShips, which also rules out an empty buffer.
void selBufferRemoveAt(SelectionBuffer* buffer, int32_t index)
{
    SelectionList* list = buffer->list;
    list->numShips--;
    list->ship[index] = list->ship[list->numShips];
}

// Keeps the memory and the capacity, so refilling needs no allocation until the old size is
// passed.
void selBufferClear(SelectionBuffer* buffer)
{
    buffer->list->numShips = 0;
}

// After this the buffer needs selBufferInit before it is appended to again; selBufferNullOut alone
// checks for the null list left here.
void selBufferFree(SelectionBuffer* buffer)
{
    memRelease(buffer->list);
    buffer->list = nullptr;
    buffer->capacity = 0;
}
