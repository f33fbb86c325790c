// Team move types that harvest.
#include "ai/aimoveharvest.h"

#include <cstring>

#include "ai/aiteam.h"
#include "ai/aiutil.h"
#include "ai/aiutilfleet.h"
#include "ai/aiutilres.h"
#include "core/mem.h"
#include "orders/dock.h"
#include "orders/harvest.h"
#include "orders/sellist.h"
#include "script/volume.h"
#include "universe/bob.h"
#include "universe/shipstatics.h"
#include "universe/univ.h"

namespace {

// Share of a collector's maxresources above which it is sent to unload: with a maximum of 1000, a
// load of 950 counts as nearly full and one of 850 does not.
constexpr float AIM_HARVEST_FULL_SHARE = 0.9f;

static_assert(sizeof(AimVolume) == sizeof(LevelVolume), "a move's volume holds the seven words of a level volume");

// The two volume types are distinct, so the words are copied bytewise. The assert above compares
// sizes, not layout: the fields must also stay in the same order in both types.
LevelVolume levelVolumeOf(const AimVolume& volume)
{
    LevelVolume level;
    std::memcpy(&level, &volume, sizeof level);
    return level;
}

bool nearlyFull(const Ship* ship)
{
    return float(ship->carriedResources) > AIM_HARVEST_FULL_SHARE * float(univShipStaticsOf(ship)->maxresources);
}

// The order functions take lists, so the ship travels in a list of one. The searching flag is set
// after the order has been issued.
void collect(Ship* ship, ResourceObject* resource)
{
    AiuFixedList one;
    one.list()->ship[one.list()->numShips++] = ship;
    aiuIssueCollect(one.list(), resource);
    ship->flags2 |= SHIP2_HarvestSearching;
}

void unload(Ship* ship)
{
    AiuFixedList one;
    one.list()->ship[one.list()->numShips++] = ship;
    aiuIssueDock(one.list(), DOCK_TO_DELIVER, nullptr);
}

// Nulls the pointer as well, because the harvest functions read a null list as a state: a null
// remaining list means the move is done.
void freeList(SelectionList** list)
{
    memRelease(*list);
    *list = nullptr;
}

} // namespace

AITeamMove* aimCreateHarvestMove(const AimVolume* volume, int32_t halt, int32_t wait, int32_t remove)
{
    AITeamMove* move = aimCreate(MOVE_HARVEST, nullptr, wait, remove, AIM_NO_FORMATION, AIM_NEUTRAL_TACTICS);
    move->processFn = aimProcessHarvest;
    move->shipDiedFn = aimShipDiedHarvest;
    move->closeFn = aimCloseHarvest;
    move->objectRemovedFn = aimObjectRemovedHarvest;
    // The volume is copied into the move, so the caller's may be a local, as it is in
    // aimProcessHarvestNearest.
    move->data.harvest.volume = *volume;
    move->data.harvest.halt = uint8_t(halt != 0);
    return move;
}

AITeamMove* aimAddHarvestMove(AITeam* team, const AimVolume* volume, int32_t halt, int32_t wait, int32_t remove)
{
    return aimAppend(team, aimCreateHarvestMove(volume, halt, wait, remove));
}

AITeamMove* aimAddHarvestNearestMove(AITeam* team, int32_t wait, int32_t remove)
{
    // No close or death function is set here: this move holds no lists, and the harvest moves it
    // inserts bring their own.
    AITeamMove* move = aimCreate(MOVE_HARVESTNEAREST, nullptr, wait, remove, AIM_NO_FORMATION, AIM_NEUTRAL_TACTICS);
    move->processFn = aimProcessHarvestNearest;
    return aimAppend(team, move);
}

void aimHarvestCollectorsRefresh(AITeam* team, AITeamMove* move)
{
    // The move keeps its own copy of the team's list, against which aimShipDiedHarvest checks a
    // dead ship. An empty team leaves the copy null.
    AimHarvest& h = move->data.harvest;
    freeList(&h.collectors);
    if (aimShipCount(team) > 0) {
        h.collectors = selListDuplicate(team->shipList.list, "hrvcoll", 0);
    }
}

int32_t aimProcessHarvest(AITeam* team)
{
    AITeamMove* move = team->curMove;
    AimHarvest& h = move->data.harvest;
    if (aimShipCount(team) == 0) {
        return 1;
    }
    // The volume is surveyed once, on the first pass. Lists of an earlier start are freed first,
    // or a restarted move would lose them.
    if (move->started == 0) {
        const LevelVolume volume = levelVolumeOf(h.volume);
        freeList(&h.remaining);
        freeList(&h.assigned);
        h.remaining = aiuResourcesInVolume(&volume);
        // Every assignment moves one resource over, so the list has room for all.
        h.assigned = selListAlloc(h.remaining != nullptr ? h.remaining->numShips : 0);
        h.assigned->numShips = 0;
        move->started = 1;
    }
    // Null when the survey found nothing, when the last unassigned resource was removed from the
    // universe, or when a collector died.
    if (h.remaining == nullptr) {
        return 1;
    }
    // Taken again on each pass, so ships that joined the team since the last one count as
    // collectors too.
    aimHarvestCollectorsRefresh(team, move);
    const SelectionList* ships = team->shipList.list;
    for (int32_t i = 0; i < ships->numShips; i++) {
        Ship* ship = ships->ship[i];
        if (!aiuCollectorBusy(ship)) {
            ResourceObject* richest = nullptr;
            ResourceObject* nearest = aiuNearestResource(&richest, ship, h.remaining);
            // An idle collector takes the nearest remaining resource. Failing that it unloads if
            // nearly full, and otherwise shares the richest one.
            if (nearest != nullptr) {
                collect(ship, nearest);
                // Moved to the assigned list so that the next idle ship in this loop is not given
                // the same resource. The richest resource is not moved, so several ships may work
                // on it.
                selListRemoveOrdered(h.remaining, reinterpret_cast<Ship*>(nearest));
                h.assigned->ship[h.assigned->numShips++] = reinterpret_cast<Ship*>(nearest);
            } else if (nearlyFull(ship)) {
                unload(ship);
            } else if (richest != nullptr) {
                collect(ship, richest);
            }
        } else if ((ship->flags2 & SHIP2_HarvestedOut) != 0) {
            if (nearlyFull(ship)) {
                unload(ship);
            }
            // Cleared whether or not the ship unloads, so one exhausted resource is handled once.
            ship->flags2 &= ~uint32_t(SHIP2_HarvestedOut);
        }
    }
    return 0;
}

void aimShipDiedHarvest(AITeam*, AITeamMove* move, Ship* ship)
{
    AimHarvest& h = move->data.harvest;
    if (h.collectors != nullptr && selListRemove(h.collectors, ship) != 0) {
        // Freeing the remaining list makes the next pass of aimProcessHarvest answer done. The
        // started mark stays set, so no new survey replaces the list.
        freeList(&h.remaining);
    }
}

void aimObjectRemovedHarvest(AITeam* team, AITeamMove* move, UnivObject* object)
{
    AimHarvest& h = move->data.harvest;
    auto* entry = reinterpret_cast<Ship*>(object);
    bool held = h.assigned != nullptr && selListRemoveOrdered(h.assigned, entry) != 0;
    if (h.remaining != nullptr && selListRemoveOrdered(h.remaining, entry) != 0) {
        held = true;
        // An emptied list is freed, since aimProcessHarvest tests for null and not for a count of
        // zero.
        if (h.remaining->numShips == 0) {
            freeList(&h.remaining);
        }
    }
    // Goes on only for a resource this move was tracking, and only when the move was created with
    // halt.
    if (!held || h.halt == 0) {
        return;
    }
    AiuFixedList halted;
    for (int32_t i = 0; i < aimShipCount(team); i++) {
        Ship* ship = team->shipList.list->ship[i];
        if ((ship->flags2 & SHIP2_HarvestedOut) != 0) {
            // With the flag cleared, the next aimProcessHarvest pass does not also send the halted
            // ship to unload.
            ship->flags2 &= ~uint32_t(SHIP2_HarvestedOut);
            halted.list()->ship[halted.list()->numShips++] = ship;
        }
    }
    if (halted.list()->numShips > 0) {
        aiuIssueHalt(halted.list());
    }
}

void aimCloseHarvest(AITeam*, AITeamMove* move)
{
    AimHarvest& h = move->data.harvest;
    freeList(&h.remaining);
    freeList(&h.assigned);
    freeList(&h.collectors);
}

int32_t aimProcessHarvestNearest(AITeam* team)
{
    if (aimShipCount(team) == 0) {
        return 1;
    }
    const Blob* blob = aiuNearestResourceBlob(team->shipList.list);
    if (blob != nullptr) {
        // Zeroed first, so the words a sphere does not use have a defined value when the whole
        // volume is copied.
        AimVolume volume{};
        volume.kind = VOLUME_SPHERE;
        volume.centre = blob->centre;
        volume.radius = blob->radius;
        // The harvest waits in front of this move and is removed when done. This move then becomes
        // current again and looks for the nearest blob afresh.
        aimInsertWithHandlers(team, aimCreateHarvestMove(&volume, 0, 1, 1));
    }
    return 0;
}
