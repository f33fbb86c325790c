// Computer-player utilities: fleets, home and threat tests, order wrappers.
#include "ai/aiutilfleet.h"

#include <cmath>

#include "ai/aiplayer.h"
#include "ai/aiutil.h"
#include "ai/stat.h"
#include "core/mem.h"
#include "net/alliance.h"
#include "net/netcmd.h"
#include "orders/sel.h"
#include "orders/sellist.h"
#include "script/sp.h"
#include "shiptypes/proximitysensor.h"
#include "universe/bob.h"
#include "universe/univ.h"

// Groups the ships of the universe's blobs into fleets for one computer player, answers threat and
// home questions from them, and issues the fleet orders. aiuFleetsBegin sorts the blobs, copies
// their ships into the two lists below and adds up their worth; the questions then read those
// shared lists until aiuFleetsEnd frees them. A blob holding both sides appears in both lists, as
// two fleets with separate ship copies. The order wrappers at the end do not use the fleets: they
// copy and filter the caller's ships on the stack and pass the copy to the command layer,
// answering 1 when the order went out and 0 when it was refused.
AIFleetList aiuEnemyFleets = {0, nullptr};
AIFleetList aiuOwnFleets = {0, nullptr};
// The ships of this fleet are borrowed from the blob, unlike those of the fleets in the two lists,
// so only the fleet block itself is freed. It is null while no blob holds the mothership.
AIFleet* aiuMothershipFleet = nullptr;

// aiuBlobShips reinterprets a BlobList as a SelectionList. That works only while the ship pointers
// start directly behind the blob list's header, at the offset where SelectionList expects its own
// array.
static_assert(offsetof(SelectionList, ship) == sizeof(BlobList), "a blob's list reads as a selection list");

namespace {

// Defence-manager alerts that the cloak watch raises.
constexpr uint32_t AIU_ALERT_CLOAKED_SEEN = 0x1;
// aiuCloakWatch sets this bit together with the one above, giving 0x3, so the home alert includes
// the sighting alert.
constexpr uint32_t AIU_ALERT_CLOAKED_HOME = 0x2;
// Scales a mothership's value but not its strength: a value of 100 counts as 150.
constexpr float AIU_MOTHERSHIP_VALUE_FACTOR = 1.5f;
constexpr int32_t AIU_CRYOTRAY_VALUE = 1000;

// Answers a shared empty list for a blob without one, so callers can loop without a null test. The
// result belongs to the blob or is static; it must not be freed or changed, and whoever wants to
// filter it has to duplicate it first.
const SelectionList* aiuBlobShips(const Blob* blob)
{
    static const SelectionList empty = {0, 0};
    const BlobList* ships = blob->lists[BOB_ALL_SHIPS];
    return ships == nullptr ? &empty : reinterpret_cast<const SelectionList*>(ships);
}

PlayerRecord* aiuOwnPlayer()
{
    return aiCurrentPlayer == nullptr ? nullptr : aiCurrentPlayer->player;
}

// An uncloaked ship counts as seen whatever its distance; only a cloaked one needs the proximity
// test.
bool aiuSeenBy(const PlayerRecord* player, const Ship* ship)
{
    return (ship->flags & SOF_Cloaked) == 0 || proximityShipSeenByPlayer(player, ship);
}

// A ship without an owner is allied with nobody, so the callers that keep the ships not allied
// treat it as hostile.
bool aiuAlliedWith(const Ship* ship, const PlayerRecord* player)
{
    return ship->owner != nullptr && player != nullptr && allianceArePlayersAllied(player->index, ship->owner->index);
}

// Takes over the ships list, which aiuFleetListFree later releases with the fleet. The block is
// zeroed first because aiuFleetStatistics only adds to the sums and only ever sets the flags.
AIFleet* aiuFleetNew(const Blob* blob, SelectionList* ships)
{
    auto* fleet = static_cast<AIFleet*>(memAlloc(sizeof(AIFleet), MEM_POOLED));
    *fleet = {};
    fleet->centre = blob->centre;
    fleet->radius = blob->radius;
    fleet->ships = ships;
    return fleet;
}

void aiuFleetListFree(AIFleetList* list)
{
    // The ship list goes first, since its pointer is read out of the fleet block released on the
    // next line.
    for (int32_t i = 0; i < list->count; i++) {
        memRelease(list->fleets[i]->ships);
        memRelease(list->fleets[i]);
    }
    memRelease(list->fleets);
    *list = {0, nullptr};
}

// Adds each ship's worth to the own, enemy or other sums. enemy may be null; every ship not owned
// by player then counts as other, as allied and ownerless ships do in any case.
void aiuFleetStatistics(AIFleet* fleet, const PlayerRecord* player, const PlayerRecord* enemy, bool enemyFleet)
{
    for (int32_t i = 0; i < fleet->ships->numShips; i++) {
        const Ship* ship = fleet->ships->ship[i];
        int32_t strength = 0, value = 0;
        aiuShipWorth(&strength, &value, ship);
        // This holds for the mothership of whichever player owns the ship, so hasMothership does
        // not say whose it is. Rounding is to the nearest whole number: a value of 101 gives 151.5
        // and is stored as 152.
        if (ship->owner != nullptr && ship->owner->mothership == ship) {
            value = int32_t(std::lround(double(value) * AIU_MOTHERSHIP_VALUE_FACTOR));
            fleet->hasMothership = 1;
        }
        // Replaces the computed value outright, and only in the enemy list; the same ship in an
        // own fleet keeps its ordinary value. The strength is untouched.
        if (enemyFleet && ship->shipType == CryoTray) {
            value = AIU_CRYOTRAY_VALUE;
        }
        if (ship->owner == player) {
            fleet->ownStrength += strength;
            fleet->ownValue += value;
            if (ship->shipType == ResourceCollector) {
                fleet->ownCollectors++;
            }
            // In the enemy list, seen means that a ship of the player shares the blob. An enemy
            // fleet with none stays unseen, and aiuSortKnownEnemies, aiuShipTargetable and
            // aiuCloakedNearHome pass over it.
            if (enemyFleet) {
                fleet->seen = 1;
            }
        } else if (enemy != nullptr && ship->owner == enemy) {
            fleet->enemyStrength += strength;
            fleet->enemyValue += value;
        } else {
            fleet->otherStrength += strength;
            fleet->otherValue += value;
        }
    }
    if (!enemyFleet) {
        fleet->seen = 1;
    }
}

} // namespace

namespace {

// The blobs with a seen ship of another player (no drones) and those with
// one of the player's own, each once in blob order; the blob of the player's
// mothership becomes aiuMothershipFleet (freed when no blob holds it).
void aiuClassifyBlobs(PlayerRecord* player, const Blob** enemyBlobs, int32_t* enemyCount, const Blob** ownBlobs,
                      int32_t* ownCount)
{
    // The cloak test in this function is made for the player of aiCurrentPlayer, so that has to be
    // set before the fleets are built.
    const PlayerRecord* viewer = aiuOwnPlayer();
    bool mothershipFound = false;
    for (const ListNode* node = universe.blobs.head; node != nullptr; node = node->next) {
        const auto* blob = static_cast<const Blob*>(node->object);
        const SelectionList* ships = aiuBlobShips(blob);
        // The latches let a blob enter each array at most once, however many ships match. This
        // bounds both counts by the number of blobs, which is what aiuFleetsBegin sizes the arrays
        // for.
        bool enemyLatch = false, ownLatch = false;
        for (int32_t i = 0; i < ships->numShips; i++) {
            const Ship* ship = ships->ship[i];
            if (ship->owner != player && ship->shipType != Drone && aiuSeenBy(viewer, ship)) {
                if (!enemyLatch) {
                    enemyBlobs[(*enemyCount)++] = blob;
                    enemyLatch = true;
                }
            } else if (ship->owner == player && ship->shipType != Drone) {
                if (!ownLatch) {
                    ownBlobs[(*ownCount)++] = blob;
                    ownLatch = true;
                }
            }
            // Tested for every ship, outside the owner branches, so it does not depend on the
            // latches or on which branch the ship took.
            if (!mothershipFound && player->mothership == ship) {
                if (aiuMothershipFleet == nullptr) {
                    aiuMothershipFleet = static_cast<AIFleet*>(memAlloc(sizeof(AIFleet), MEM_POOLED));
                }
                *aiuMothershipFleet = {};
                aiuMothershipFleet->centre = blob->centre;
                aiuMothershipFleet->radius = blob->radius;
                // Points into the blob's own list without copying. The const is cast away only to
                // fit the field; nothing may write through it or free it, and it is good only as
                // long as the blob keeps that list.
                aiuMothershipFleet->ships = const_cast<SelectionList*>(ships);
                mothershipFound = true;
            }
        }
    }
    if (!mothershipFound && aiuMothershipFleet != nullptr) {
        memRelease(aiuMothershipFleet);
        aiuMothershipFleet = nullptr;
    }
}

// A fleet per enemy blob (its ships without the cloaked ones the player
// cannot see; a blob left empty is skipped) and per own blob.
void aiuBuildFleetLists(PlayerRecord* player, const Blob* const* enemyBlobs, int32_t enemyCount,
                        const Blob* const* ownBlobs, int32_t ownCount)
{
    // Sized for the case that no blob is dropped. The extra slot keeps the request above zero
    // bytes when there are no blobs of that kind.
    aiuEnemyFleets.fleets = static_cast<AIFleet**>(memAlloc(sizeof(AIFleet*) * size_t(enemyCount + 1), 0));
    aiuOwnFleets.fleets = static_cast<AIFleet**>(memAlloc(sizeof(AIFleet*) * size_t(ownCount + 1), 0));
    aiuEnemyFleets.count = 0;
    aiuOwnFleets.count = 0;
    for (int32_t b = 0; b < enemyCount; b++) {
        SelectionList* copy = selListDuplicate(aiuBlobShips(enemyBlobs[b]), "fibe", 0);
        // Classification needed just one seen ship in the blob, so the copy may still hold cloaked
        // ships the player cannot see. They go before the statistics, which would otherwise give
        // away their worth.
        selListDropUnseenCloaked(copy, player);
        if (copy->numShips == 0) {
            memRelease(copy);
            continue;
        }
        aiuEnemyFleets.fleets[aiuEnemyFleets.count++] = aiuFleetNew(enemyBlobs[b], copy);
    }
    // Unlike the enemy loop, this one keeps a fleet whose copy came out empty, so there is one own
    // fleet for each own blob.
    for (int32_t b = 0; b < ownCount; b++) {
        SelectionList* copy = selListDuplicate(aiuBlobShips(ownBlobs[b]), "fibg", 0);
        selListDropUnseenCloaked(copy, player);
        aiuOwnFleets.fleets[aiuOwnFleets.count++] = aiuFleetNew(ownBlobs[b], copy);
    }
}

} // namespace

// Builds all fleet data from the current blobs: classify, copy, then add up. The list pointers are
// overwritten without freeing what they held, so aiuFleetsEnd must run before the next call. The
// two blob arrays are scratch and are released here, while the fleets stay.
void aiuFleetsBegin(PlayerRecord* player)
{
    const int32_t blobs = int32_t(universe.blobs.count);
    const Blob** enemyBlobs = static_cast<const Blob**>(memAlloc(sizeof(Blob*) * size_t(blobs + 1), 0));
    const Blob** ownBlobs = static_cast<const Blob**>(memAlloc(sizeof(Blob*) * size_t(blobs + 1), 0));
    int32_t enemyCount = 0, ownCount = 0;
    aiuClassifyBlobs(player, enemyBlobs, &enemyCount, ownBlobs, &ownCount);
    aiuBuildFleetLists(player, enemyBlobs, enemyCount, ownBlobs, ownCount);

    // A player without a computer player has no chosen enemy, and the statistics then get null.
    const auto* computer = static_cast<const AIPlayer*>(player->aiPlayer);
    const PlayerRecord* enemy = computer == nullptr ? nullptr : computer->enemy;
    for (int32_t f = 0; f < aiuOwnFleets.count; f++) {
        aiuFleetStatistics(aiuOwnFleets.fleets[f], player, enemy, false);
    }
    for (int32_t f = 0; f < aiuEnemyFleets.count; f++) {
        aiuFleetStatistics(aiuEnemyFleets.fleets[f], player, enemy, true);
    }
    memRelease(enemyBlobs);
    memRelease(ownBlobs);
}

// Frees the fleets and their ship copies, after which every fleet pointer handed out by the
// lookups is dead. The mothership fleet's ship list is left alone because it belongs to a blob.
void aiuFleetsEnd()
{
    aiuFleetListFree(&aiuEnemyFleets);
    aiuFleetListFree(&aiuOwnFleets);
    memRelease(aiuMothershipFleet);
    aiuMothershipFleet = nullptr;
}

int32_t aiuEnemyFleetCount()
{
    return aiuEnemyFleets.count;
}

// Records the ships of the seen enemy fleets by ship type, the chosen enemy's in primaryEnemyShips
// and other players' in enemyShips. It only adds, and appends uniquely, so repeated calls do not
// list a ship twice. The player's own and allied ships are left out.
void aiuSortKnownEnemies(AIPlayer* aiPlayer)
{
    for (int32_t f = 0; f < aiuEnemyFleets.count; f++) {
        const AIFleet* fleet = aiuEnemyFleets.fleets[f];
        if (!fleet->seen) {
            continue;
        }
        for (int32_t i = 0; i < fleet->ships->numShips; i++) {
            Ship* ship = fleet->ships->ship[i];
            if (ship->owner == aiPlayer->player) {
                continue;
            }
            // The owner test comes first because enemy may be null: an ownerless ship would
            // otherwise compare equal to it and be filed as a primary enemy.
            if (ship->owner != nullptr && ship->owner == aiPlayer->enemy) {
                selBufferAppendUnique(&aiPlayer->primaryEnemyShips[ship->shipType], ship);
            } else if (!aiuAlliedWith(ship, aiPlayer->player)) {
                selBufferAppendUnique(&aiPlayer->enemyShips[ship->shipType], ship);
            }
        }
    }
}

// Refills the primary buffers for the current enemy by moving its ships over from enemyShips, type
// by type. What the primary buffers held before is dropped, not handed back to enemyShips.
void aiuMovePrimaryEnemyShips(AIPlayer* aiPlayer)
{
    for (int32_t type = 0; type < UNIV_SHIP_TYPE_COUNT; type++) {
        SelectionBuffer* primary = &aiPlayer->primaryEnemyShips[type];
        SelectionBuffer* others = &aiPlayer->enemyShips[type];
        selBufferClear(primary);
        for (int32_t i = 0; i < others->list->numShips;) {
            Ship* ship = others->list->ship[i];
            if (ship != nullptr && aiPlayer->enemy != nullptr && ship->owner == aiPlayer->enemy) {
                // The index stays where it is after a removal, because another entry now occupies
                // this slot and has yet to be tested. Advancing here would skip it.
                selBufferRemoveAt(others, i);
                selBufferAppend(primary, ship);
            } else {
                i++;
            }
        }
    }
}

// With a nonzero mode the whole list must lie within one fleet; with mode 0 only its first ship is
// looked up. An empty or null list, or one that fits no fleet, gives null.
AIFleet* aiuFleetOfList(const SelectionList* list, int32_t mode)
{
    if (list == nullptr || list->numShips == 0) {
        return nullptr;
    }
    // Own fleets are searched first, so for a blob present in both lists the own fleet is the
    // answer.
    const AIFleetList* lists[2] = {&aiuOwnFleets, &aiuEnemyFleets};
    for (const AIFleetList* fleets : lists) {
        for (int32_t f = 0; f < fleets->count; f++) {
            AIFleet* fleet = fleets->fleets[f];
            if (mode != 0 ? selListIsSubset(list, fleet->ships) != 0 : selListHasShip(fleet->ships, list->ship[0]) != 0) {
                return fleet;
            }
        }
    }
    return nullptr;
}

// The owner picks the list: a ship of the current player is sought among the own fleets only, any
// other among the enemy fleets only. Null means that the ship is in no recorded fleet, for example
// because its cloak hid it when the lists were built.
AIFleet* aiuFleetOfShip(const Ship* ship)
{
    const AIFleetList* fleets = ship->owner == aiuOwnPlayer() ? &aiuOwnFleets : &aiuEnemyFleets;
    for (int32_t f = 0; f < fleets->count; f++) {
        if (selListHasShip(fleets->fleets[f]->ships, ship)) {
            return fleets->fleets[f];
        }
    }
    return nullptr;
}

bool aiuShipTargetable(const Ship* ship)
{
    if ((ship->flags & (SOF_Hyperspace | SOF_Hidden)) != 0 || !aiuSeenBy(aiuOwnPlayer(), ship)) {
        return false;
    }
    // Being visible is not enough: the ship must also be in a fleet marked seen, which for another
    // player's ship means sharing a blob with one of the player's own.
    const AIFleet* fleet = aiuFleetOfShip(ship);
    return fleet != nullptr && fleet->seen != 0;
}

// Answers a new list for the caller to free, or null when there is no mothership fleet or nobody
// hostile in it. The source is the blob's unfiltered list, so unseen cloaked ships can be among
// the result.
SelectionList* aiuEnemiesAtMothership()
{
    if (aiuMothershipFleet == nullptr) {
        return nullptr;
    }
    const PlayerRecord* player = aiuOwnPlayer();
    SelectionList* list = selListDuplicate(aiuMothershipFleet->ships, "esimb", 0);
    // Filters the copy in place, which is why the blob's list was duplicated first. Ownerless
    // ships pass the test and stay.
    selListCopyIf(list, list, [player](const Ship* ship) { return !aiuAlliedWith(ship, player); });
    if (list->numShips == 0) {
        memRelease(list);
        return nullptr;
    }
    return list;
}

// Averages the centres of the own fleets away from a mothership, weighted by their collectors. Two
// collectors at x = 100 and one at x = 400 give (200 + 400) / 3 = 200.
void aiuCollectorCentre(Vector3* out)
{
    Vector3 sum = {0.0f, 0.0f, 0.0f};
    int32_t weight = 0;
    for (int32_t f = 0; f < aiuOwnFleets.count; f++) {
        const AIFleet* fleet = aiuOwnFleets.fleets[f];
        if (fleet->ownCollectors > 0 && !fleet->hasMothership) {
            sum = vecAdd(sum, vecScaled(fleet->centre, float(fleet->ownCollectors)));
            weight += fleet->ownCollectors;
        }
    }
    // With no such collectors the division below would be by zero, so the mothership's position is
    // used instead, or the origin when there is none.
    if (weight == 0) {
        const PlayerRecord* player = aiuOwnPlayer();
        *out = player == nullptr || player->mothership == nullptr ? Vector3{0.0f, 0.0f, 0.0f}
                                                                   : player->mothership->position;
        return;
    }
    *out = vecScaled(sum, 1.0f / float(weight));
}

bool aiuNearHome(const Vector3* point)
{
    const PlayerRecord* player = aiuOwnPlayer();
    const Vector3 home = player == nullptr || player->mothership == nullptr ? Vector3{0.0f, 0.0f, 0.0f}
                                                                           : player->mothership->position;
    // Both sides are squared, which saves the root; a point exactly on the sphere is not near.
    return vecDistanceSquared(*point, home) < aiCurrentPlayer->sphereRadiusSq;
}

bool aiuCloakedNearHome()
{
    const PlayerRecord* player = aiuOwnPlayer();
    if (player == nullptr || player->mothership == nullptr) {
        return false;
    }
    const Vector3 home = player->mothership->position;
    const float radiusSq = aiCurrentPlayer->sphereRadiusSq;
    for (int32_t f = 0; f < aiuEnemyFleets.count; f++) {
        const AIFleet* fleet = aiuEnemyFleets.fleets[f];
        // Two distance tests apply: the fleet's centre must lie inside the home sphere, and then
        // the ship itself. The first spares the ship loop for distant fleets, and also passes over
        // a ship inside the sphere whose fleet is centred outside it.
        if (!fleet->seen || vecDistanceSquared(fleet->centre, home) >= radiusSq) {
            continue;
        }
        for (int32_t i = 0; i < fleet->ships->numShips; i++) {
            const Ship* ship = fleet->ships->ship[i];
            if (!aiuAlliedWith(ship, player) && vecDistanceSquared(ship->position, home) < radiusSq &&
                (ship->shipType == CloakedFighter || ship->shipType == CloakGenerator ||
                 (ship->flags & SOF_Decloaking) != 0)) {
                return true;
            }
        }
    }
    return false;
}

// Raises each alert once and answers 1 only on the call that raises something. A first sighting
// sets 0x1 and gives 1, later calls give 0, and a cloaked ship near home then sets 0x3 and gives 1
// again. From then on the early return answers 0 for as long as the home bit stays set.
int32_t aiuCloakWatch(bool checkHome)
{
    AIPlayer* computer = aiCurrentPlayer;
    if ((computer->managerFlags & AIU_ALERT_CLOAKED_HOME) != 0) {
        return 0;
    }
    int32_t raised = 0;
    // Goes by the known-enemy buffers that aiuSortKnownEnemies fills, so a type counts as known
    // even when no such ship is in sight now.
    if ((computer->managerFlags & AIU_ALERT_CLOAKED_SEEN) == 0) {
        const auto known = [computer](int32_t type) {
            const SelectionList* a = computer->enemyShips[type].list;
            const SelectionList* b = computer->primaryEnemyShips[type].list;
            return (a != nullptr && a->numShips > 0) || (b != nullptr && b->numShips > 0);
        };
        if (known(CloakedFighter) || known(CloakGenerator)) {
            computer->managerFlags |= AIU_ALERT_CLOAKED_SEEN;
            raised = 1;
        }
    }
    if (checkHome && aiuCloakedNearHome()) {
        computer->managerFlags |= AIU_ALERT_CLOAKED_HOME | AIU_ALERT_CLOAKED_SEEN;
        return 1;
    }
    return raised;
}

// Takes the squared distance, unlike aiuEnemyMothershipNear. It walks all ships of the universe,
// not the fleets, and counts motherships and carriers of every other owner, allies included.
bool aiuNoEnemyCarrierNear(const Vector3* point, float distanceSquared)
{
    const PlayerRecord* player = aiuOwnPlayer();
    for (const ListNode* node = universe.ships.head; node != nullptr; node = node->next) {
        const auto* ship = static_cast<const Ship*>(node->object);
        if ((ship->shipType != Mothership && ship->shipType != Carrier) || ship->owner == player) {
            continue;
        }
        const Vector3& destination = ship->ownDestination;
        // A destination of exactly zero stands for none, and the ship's position is used instead.
        // A ship under way is judged only by where it is going, even if it is close to the point
        // now.
        const bool going = destination.x != 0.0f || destination.y != 0.0f || destination.z != 0.0f;
        if (vecDistanceSquared(going ? destination : ship->position, *point) < distanceSquared) {
            return false;
        }
    }
    return true;
}

// Looks only inside the blob that aiuBlobOfList gives for the list, and measures from the list's
// first ship. distance is a plain length, squared in the comparison.
bool aiuEnemyMothershipNear(const PlayerRecord* player, const SelectionList* list, float distance)
{
    const Blob* blob = aiuBlobOfList(list);
    if (blob == nullptr) {
        return false;
    }
    const SelectionList* ships = aiuBlobShips(blob);
    for (int32_t i = 0; i < ships->numShips; i++) {
        const Ship* ship = ships->ship[i];
        if (ship->shipType == Mothership && !aiuAlliedWith(ship, player) &&
            vecDistanceSquared(ship->position, list->ship[0]->position) < distance * distance) {
            return true;
        }
    }
    return false;
}

// Heavy guns facing nothing but fighters count as outmatched whatever the strengths are; one ship
// of another kind on either side sends the decision to the strength comparison. The enemies are
// the first argument there, so the two lists must not be swapped.
bool aiuShipsOutmatched(const SelectionList* ships, const SelectionList* enemies, float factor)
{
    const bool enemiesFighters = !selListAnyIf(enemies, [](const Ship* ship) { return !aiuIsFighterClass(ship); });
    const bool shipsHeavyGuns = !selListAnyIf(ships, [](const Ship* ship) { return !aiuIsHeavyGunType(ship); });
    if (enemiesFighters && shipsHeavyGuns) {
        return true;
    }
    return statFractionNeeded(enemies, ships) < factor;
}

// ---- order wrappers ---------------------------------------------------------

namespace {

// A host in any of these states makes aiuIssueDock refuse the order for all the ships.
bool aiuHostCannotTakeShips(const Ship* host)
{
    return (host->flags & (SOF_Disabled | SOF_Salvaged | SOF_Hidden)) != 0 || spShipLeavingByHyperspace(host);
}

// The usable copy of the ships, or null when none is usable.
SelectionList* aiuUsableCopy(AiuFixedList* room, const SelectionList* ships)
{
    SelectionList* copy = room->list();
    return aiuCopyUsableShips(ships, copy) == 0 ? nullptr : copy;
}

// A copy of a target list that the command layer may filter.
SelectionList* aiuTargetsCopy(AiuFixedList* room, const SelectionList* targets)
{
    SelectionList* copy = room->list();
    // Targets beyond the room's capacity are dropped without notice. The count starts at 0 because
    // the AiuFixedList constructor clears it.
    for (int32_t i = 0; i < targets->numShips && copy->numShips < SEL_FIXED_CAPACITY; i++) {
        copy->ship[copy->numShips++] = targets->ship[i];
    }
    return copy;
}

// Gives the order to the usable copy of the ships; 0 when none is usable.
template <typename Issue> int32_t aiuIssueToUsable(const SelectionList* ships, Issue issue)
{
    AiuFixedList room;
    SelectionList* copy = aiuUsableCopy(&room, ships);
    if (copy == nullptr) {
        return 0;
    }
    issue(copy);
    return 1;
}

} // namespace

int32_t aiuIssueAttack(const SelectionList* ships, const SelectionList* targets)
{
    AiuFixedList room, targetRoom;
    SelectionList* copy = aiuUsableCopy(&room, ships);
    // Targets are tested as a group: an unusable one refuses the whole attack and is not just
    // taken out of the list. The ships, by contrast, are filtered one by one.
    if (copy == nullptr || aiuTargetsUnusable(targets)) {
        return 0;
    }
    netcmdAttackShips(&universe.orders, copy, aiuTargetsCopy(&targetRoom, targets));
    return 1;
}

int32_t aiuAttackDirect(const SelectionList* ships, const SelectionList* targets)
{
    return aiuIssueAttack(ships, targets);
}

int32_t aiuIssueMove(const SelectionList* ships, const Vector3* destination)
{
    return aiuIssueToUsable(ships, [ships, destination](SelectionList* copy) {
        // The starting position comes from the caller's list, not the filtered copy, so the first
        // ship may be one that gets no order. Index 0 exists because this runs only after at least
        // one ship was copied.
        netcmdMoveShips(&universe.orders, copy, ships->ship[0]->position, *destination);
    });
}

int32_t aiuIssueDock(const SelectionList* ships, uint32_t dockFlags, Ship* host)
{
    AiuFixedList room;
    SelectionList* copy = aiuUsableCopy(&room, ships);
    // A null host is allowed and passed on as it is; the state test applies only to a named host.
    if (copy == nullptr || (host != nullptr && aiuHostCannotTakeShips(host))) {
        return 0;
    }
    netcmdDockShips(&universe.orders, copy, dockFlags, host);
    return 1;
}

int32_t aiuIssueFormation(const SelectionList* ships, int32_t formation)
{
    AiuFixedList room;
    SelectionList* copy = room.list();
    // Asks only for ships that can take orders, so ships outside open space or leaving by
    // hyperspace are included too. aiuIssueTeamFormation uses the stricter filter and leaves them
    // out.
    if (aiuCopyActiveShips(ships, copy) == 0) {
        return 0;
    }
    netcmdFormationSet(&universe.orders, copy, formation);
    return 1;
}

int32_t aiuIssueTeamFormation(const SelectionList* ships, int32_t formation)
{
    return aiuIssueToUsable(ships, [formation](SelectionList* copy) {
        netcmdFormationSet(&universe.orders, copy, formation);
    });
}

int32_t aiuIssueGuard(const SelectionList* ships, const SelectionList* guarded)
{
    // Both filtered copies are in use at the same time, so each needs its own room. Guarded ships
    // that are not usable are left out, and the order is refused only when none remains on either
    // side.
    AiuFixedList room, guardedRoom;
    SelectionList* copy = aiuUsableCopy(&room, ships);
    SelectionList* guardedCopy = aiuUsableCopy(&guardedRoom, guarded);
    if (copy == nullptr || guardedCopy == nullptr) {
        return 0;
    }
    netcmdProtectShips(&universe.orders, copy, guardedCopy);
    return 1;
}

int32_t aiuIssueSpecial(const SelectionList* ships, const SelectionList* targets)
{
    AiuFixedList room, targetRoom;
    SelectionList* copy = aiuUsableCopy(&room, ships);
    // Null targets mean a special order without a target and skip the target test. A list that is
    // given must pass it, as for an attack.
    if (copy == nullptr || (targets != nullptr && aiuTargetsUnusable(targets))) {
        return 0;
    }
    netcmdSpecialShips(&universe.orders, copy, targets == nullptr ? nullptr : aiuTargetsCopy(&targetRoom, targets));
    return 1;
}

int32_t aiuIssueCollect(const SelectionList* ships, ResourceObject* resource)
{
    // Only the ships are checked; the resource goes to the command layer as given.
    return aiuIssueToUsable(ships, [resource](SelectionList* copy) {
        netcmdCollectResources(&universe.orders, copy, resource);
    });
}

int32_t aiuIssueTactics(const SelectionList* ships, int32_t tactics)
{
    return aiuIssueToUsable(ships, [tactics](SelectionList* copy) { netcmdTacticsSet(&universe.orders, copy, tactics); });
}

int32_t aiuIssueKamikaze(const SelectionList* ships)
{
    return aiuIssueToUsable(ships, [](SelectionList* copy) { netcmdKamikazeShips(&universe.orders, copy); });
}

int32_t aiuIssueHalt(const SelectionList* ships)
{
    return aiuIssueToUsable(ships, [](SelectionList* copy) { netcmdHaltShips(&universe.orders, copy); });
}

int32_t aiuIssueScuttle(const SelectionList* ships)
{
    return aiuIssueToUsable(ships, [](SelectionList* copy) { netcmdScuttleShips(&universe.orders, copy); });
}
