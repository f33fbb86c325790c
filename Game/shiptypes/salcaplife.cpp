// Salvage: the salvager's life outside the special order's steps: new
// orders, dropping and halting, the frame update, departing objects and
// death.
#include <algorithm>
#include <iterator>

#include "core/mem.h"
#include "orders/cmd.h"
#include "orders/cmdentry.h"
#include "orders/dock.h"
#include "orders/sellist.h"
#include "render/shipanim.h"
#include "shiptypes/carrier.h"
#include "shiptypes/salcap.h"
#include "shiptypes/salcapsteer.h"
#include "universe/attach.h"
#include "universe/sgtable.h"
#include "universe/shipstatics.h"
#include "universe/univ.h"
#include "universe/univnew.h"

namespace {

// How long a dropped prize stays remembered in releasedPrize before salCapFrameUpdate forgets it.
constexpr float RELEASED_PRIZE_SECONDS = 5.0f;

// A ship prize that the salvager's work no longer holds may be selected
// again, unless it is a cryo tray, held by a tug or its owner is out.
void prizeSelectableAgain(Ship* prize)
{
    if (prize->shipType != CryoTray && (prize->flags3 & SHIP3_HeldByTug) == 0 && salCapOwnerPlaying(prize)) {
        prize->flags |= SOF_Selectable;
    }
}

// Frees the host dock point the prize holds.
void hostDockPointFree(const SalCapData* data, UnivObject* prize)
{
    Ship* prizeShip = salCapShipPrize(prize);
    // The flag sits on the prize, not on the salvager. When several salvagers tow one prize, the
    // first to get here frees the point and the others return, so the user count is lowered once.
    if (prizeShip == nullptr || (prizeShip->flags3 & SHIP3_HoldsHostDockPoint) == 0) {
        return;
    }
    // Cleared even when no host is recorded, so the prize does not go on claiming a point that
    // nobody can give back.
    prizeShip->flags3 &= ~SHIP3_HoldsHostDockPoint;
    if (data->host == nullptr) {
        return;
    }
    auto* status = static_cast<DockStatus*>(data->host->dockStatus);
    if (status != nullptr && data->hostDockPoint >= 0 && data->hostDockPoint < status->numDockPoints &&
        status->points[data->hostDockPoint].users != 0) {
        status->points[data->hostDockPoint].users--;
    }
}

// Whether the derelict waits in the received-prize list of the host it was
// handed to.
bool derelictReceived(const Derelict* prize)
{
    // A derelict carries no receiving flag as ships do, so the host's slots have to be searched
    // for it.
    const HostPrizes* prizes = prize->dockHostRef != nullptr ? hostPrizesOf(prize->dockHostRef) : nullptr;
    return prizes != nullptr && std::find(std::begin(prizes->prizes), std::end(prizes->prizes), prize) !=
                                    std::end(prizes->prizes);
}

// A prize that has not reached a host's received-prize list docks with no
// host any more.
void receivingHostClear(UnivObject* prize)
{
    if (Ship* ship = salCapShipPrize(prize)) {
        // Once the host has the ship in its list, the reference belongs to that process and must
        // survive the salvager's letting go.
        if ((ship->flags2 & SHIP2_PrizeReceiving) == 0) {
            ship->dockHostRef = nullptr;
        }
    } else if (prize != nullptr && prize->objtype == OBJ_DerelictType) {
        auto* derelict = static_cast<Derelict*>(prize);
        if (!derelictReceived(derelict)) {
            derelict->dockHostRef = nullptr;
        }
    }
}

// Decides whether a new order lets a towing corvette hold on to its prize. Moving, jumping and
// docking with a carrier or mothership go together with a tow; order types not named here cost it
// the prize.
bool keepsPrize(uint16_t orderType, const Ship* dockHost, const SelectionList* targets, const UnivObject* prize)
{
    switch (orderType) {
    case ORDER_NONE:
    case ORDER_MOVE:
    case ORDER_HYPERSPACE: return true;
    case ORDER_DOCK:
        return dockHost != nullptr && (dockHost->shipType == Mothership || dockHost->shipType == Carrier);
    case ORDER_SPECIAL:
        // A new special order keeps the prize only if it is among the new targets. A null or empty
        // list falls through to false.
        for (int32_t i = 0; targets != nullptr && i < targets->numShips; ++i) {
            if (targets->ship[i] == prize) {
                return true;
            }
        }
        return false;
    default: return false;
    }
}

// Undoes the salvager's hold on a prize that is leaving. The steps read the state, salvage point,
// host and dock point from the record, so salCapClear has to come last.
void forgetPrize(Ship* ship, SalCapData* data, UnivObject* prize)
{
    ship->flags2 &= ~SHIP2_Towing;
    // Must run before the attachment is released below: salCapPointRelease looks at SOF_Attached
    // to decide whether the prize needs one more salvager again.
    salCapPointRelease(ship, prize);
    if (ship->shipType == JunkYardDawg) {
        shipAnimSpecialOpen(ship);
    }
    // A salvager in state 0 is not in the prize's salvager count, so taking it out would remove
    // someone else's share.
    if (data->salCapState > 0) {
        salCapCountDown(ship, prize);
    }
    hostDockPointFree(data, prize);
    data->beamOn = 0;
    salCapBeamStop(ship);
    // The link can run either way: the salvager rides on the prize, or the prize rides on the
    // salvager during the tow. Whichever is the rider gets released.
    if (ship->attach != nullptr) {
        attachShipRelease(ship);
    } else if (salCapAttachedTo(prize, ship) != 0) {
        attachShipRelease(prize);
    }
    // With its prize gone, a salvager on a dock order is halted here if the prize had no salvage
    // points.
    if (salCapPointStatus(prize) == nullptr && ship->order != nullptr && ship->order->type == ORDER_DOCK) {
        salCapOrderHalt(ship);
    }
    salCapClear(ship);
}

void forgetHost(Ship* ship, SalCapData* data)
{
    // In the hand-over state the prize was meant for this very host, so it is dropped instead of
    // being taken to another one.
    if (data->salCapState == SALCAP_HAND_OVER) {
        salCapTargetDrop(ship);
        return;
    }
    if (salCapPointStatus(data->prize) != nullptr) {
        Ship* host = salCapHostChoose(ship, data->prize);
        if (host == nullptr) {
            ship->flags2 &= ~SHIP2_Towing;
            if (data->salCapState > 0) {
                salCapCountDown(ship, data->prize);
            }
            salCapOrderHalt(ship);
            return;
        }
        salCapOrderDock(ship, DOCK_FOR_FUEL_AND_REPAIR, host);
    }
    data->host = nullptr;
    data->salCapState = SALCAP_CAPTURE;
}

} // namespace

void salCapOrderHalt(Ship* ship)
{
    // selListOfOne makes a list for this one call, and it has to be given back afterwards.
    SelectionList* one = selListOfOne(ship);
    cmdHaltShips(&universe.orders, one);
    memRelease(one);
}

void salCapOrderDock(Ship* ship, uint32_t dockFlags, Ship* host)
{
    SelectionList* one = selListOfOne(ship);
    dockShips(&universe.orders, one, dockFlags, host);
    memRelease(one);
}

const SalCapData* salCapDataGet(const Ship* ship)
{
    // typeData is raw memory, so the salvager flag, the pointer and the size are all checked
    // before it is read as this record. Callers that skip the null test must already know that the
    // ship is a salvager.
    if ((ship->flags2 & SHIP2_Salvager) == 0 || ship->typeData == nullptr ||
        ship->typeDataSize < int32_t(sizeof(SalCapData))) {
        return nullptr;
    }
    return reinterpret_cast<const SalCapData*>(ship->typeData);
}

UnivObject* salCapTargetGet(const Ship* ship)
{
    const SalCapData* data = salCapDataGet(ship);
    return data != nullptr ? data->prize : nullptr;
}

void salCapForgetShipEntry(Ship* ship, UnivObject* departing)
{
    // Through the type's header: the salvage types' forget operation.
    if (const auto forget = univShipStaticsOf(ship)->custshipheader.forgetShip) {
        forget(ship, departing);
    }
}

void salCapTechDelivered()
{
    salCapTechInTransit = 0;
}

void salCapOrderChanged(SelectionList* ships, uint16_t orderType, Ship* dockHost, SelectionList* specialTargets)
{
    for (int32_t i = 0; ships != nullptr && i < ships->numShips; ++i) {
        Ship* ship = ships->ship[i];
        // Only salvage corvettes are looked at, and only those whose prize is attached to them,
        // that is, under tow. A junk-yard tug keeps its prize whatever the order.
        const SalCapData* data = ship->shipType == SalCapCorvette ? salCapDataGet(ship) : nullptr;
        if (data == nullptr || data->prize == nullptr || salCapAttachedTo(data->prize, ship) == 0 ||
            keepsPrize(orderType, dockHost, specialTargets, data->prize)) {
            continue;
        }
        // Has to be cleared first, because salCapTargetDrop holds on to the prize while this flag
        // is set.
        ship->flags2 &= ~SHIP2_Towing;
        salCapTargetDrop(ship);
    }
}

// The target, the kamikaze state and the underway flag are reset in any case, but the prize is let
// go only when SHIP2_Towing is clear. Callers that want to force the drop clear that flag
// beforehand.
void salCapTargetDrop(Ship* ship)
{
    SalCapData* data = salCapData(ship);
    if (data == nullptr) {
        return;
    }
    ship->target = nullptr;
    ship->kamikazeState = 0;
    ship->flags2 &= ~SHIP2_Kamikaze;
    if ((ship->flags2 & SHIP2_Towing) == 0) {
        UnivObject* prize = data->prize;
        if (prize != nullptr && data->salCapState > 0) {
            salCapCountDown(ship, prize);
        }
        Ship* prizeShip = salCapShipPrize(prize);
        receivingHostClear(prize);
        if (prize != nullptr && data->salvagePoint != SALCAP_NO_POINT) {
            // Comes before the attachment is released, since an attached salvager raises the
            // number still needed. For example, a prize that needed 0 more goes to 1, and the test
            // below then unlocks it.
            salCapPointRelease(ship, prize);
            const SalvageStatus* status = salCapPointStatus(prize);
            if (status != nullptr && status->numNeededForSalvage > 0) {
                if (prizeShip != nullptr) {
                    prizeSelectableAgain(prizeShip);
                }
                // The prize has too few salvagers to be held, so it gets its engines and turning
                // back.
                salCapPrizeLock(prize, false);
                if (prizeShip != nullptr && (prizeShip->flags3 & SHIP3_HeldByTug) == 0 &&
                    status->numSalvagePoints > status->numSalvagePointsFree) {
                    prize->flags &= ~SOF_Salvaged;
                }
            }
        }
        if (prize != nullptr) {
            if (ship->shipType == JunkYardDawg) {
                attachShipRelease(prize);
            } else if (salCapAttachedTo(ship, reinterpret_cast<const Ship*>(prize)) != 0) {
                attachShipRelease(ship);
            } else if (salCapAttachedTo(prize, ship) != 0) {
                attachShipRelease(prize);
                // A prize already in a host's list or held by a tug is still salvaged, even though
                // this salvager lets go of it.
                const bool held = prizeShip != nullptr && ((prizeShip->flags2 & SHIP2_PrizeReceiving) != 0 ||
                                                           (prizeShip->flags3 & SHIP3_HeldByTug) != 0);
                if (!held) {
                    prize->flags &= ~SOF_Salvaged;
                }
                if (prizeShip != nullptr) {
                    prizeSelectableAgain(prizeShip);
                }
            }
        }
        data->beamOn = 0;
        salCapBeamStop(ship);
        // The prize and the time are noted before the record is cleared; salCapFrameUpdate uses
        // the time to forget the prize later.
        data->releaseTime = universe.time;
        data->releasedPrize = prize;
        salCapClear(ship);
    }
    ship->flags2 &= ~SHIP2_SalvageUnderway;
}

void salCapTargetFlagClear(Ship* ship)
{
    const SalCapData* data = salCapDataGet(ship);
    if (data != nullptr && data->prize != nullptr) {
        hostDockPointFree(data, data->prize);
    }
}

void salCapHalt(Ship* ship)
{
    if (salCapDataGet(ship) == nullptr) {
        return;
    }
    // Without this the drop below would leave a towed prize in place.
    ship->flags2 &= ~SHIP2_Towing;
    salCapTargetDrop(ship);
    if (ship->shipType == JunkYardDawg) {
        shipAnimSpecialOpen(ship);
    }
    salCapOrderHalt(ship);
}

void salCapFrameUpdate(Ship* ship)
{
    SalCapData* data = salCapData(ship);
    if (data == nullptr) {
        return;
    }
    // A prize released at time 100 is forgotten in the first update after 105. With nothing
    // released the reset only writes the same empty values again.
    if (universe.time - data->releaseTime > RELEASED_PRIZE_SECONDS) {
        data->releaseTime = 0.0f;
        data->releasedPrize = nullptr;
    }
    // salCapBeamStart can end without an effect, for instance at a rate limit, so a latched
    // salvager without a beam tries again on each update. The casts to Ship serve a pointer
    // comparison only and are not read through.
    if (ship->beamEffect == nullptr && data->prize != nullptr &&
        (salCapAttachedTo(data->prize, ship) != 0 ||
         salCapAttachedTo(ship, reinterpret_cast<const Ship*>(data->prize)) != 0)) {
        salCapBeamStart(ship);
    }
    // Done once: host and flag are taken out of the record first, then the old orders are removed,
    // and only after that does the ship join the parade.
    if (data->joinHostParade != 0) {
        Ship* host = data->host;
        data->host = nullptr;
        data->joinHostParade = 0;
        SelectionList* one = selListOfOne(ship);
        cmdRemoveShipsFromOrders(&universe.orders, one);
        memRelease(one);
        if (host != nullptr) {
            cmdParadeJoin(&universe.orders, ship, host);
        }
    }
}

void salCapForgetShip(Ship* ship, UnivObject* leaving)
{
    SalCapData* data = salCapData(ship);
    if (data == nullptr || leaving == nullptr) {
        return;
    }
    if (leaving == data->prize) {
        forgetPrize(ship, data, leaving);
    } else if (leaving == data->host) {
        if (data->prize != nullptr) {
            forgetHost(ship, data);
        } else {
            data->host = nullptr;
        }
    }
    // Tested apart from the branches above, because the remembered prize is held independently of
    // the current prize and host.
    if (leaving == data->releasedPrize) {
        data->releaseTime = 0.0f;
        data->releasedPrize = nullptr;
    }
}

void salCapDied(Ship* ship)
{
    SalCapData* data = salCapData(ship);
    if (data == nullptr) {
        return;
    }
    data->beamOn = 0;
    // The technology is lost with the ship that carried it, so the campaign's in-transit mark is
    // taken back.
    if ((ship->flags2 & SHIP2_CarriesTechnology) != 0) {
        salCapTechInTransit = 0;
    }
    salCapBeamStop(ship);
    UnivObject* prize = data->prize;
    if (prize == nullptr) {
        return;
    }
    if (data->salCapState > 0) {
        salCapCountDown(ship, prize);
    }
    attachShipRelease(prize);
    receivingHostClear(prize);
    Ship* prizeShip = salCapShipPrize(prize);
    // Locks, the tug mark and the dock point flag exist on ships only, so a derelict is finished
    // here.
    if (prizeShip == nullptr) {
        return;
    }
    salCapPrizeLock(prize, false);
    if ((prizeShip->flags3 & SHIP3_HeldByTug) == 0) {
        prize->flags &= ~SOF_Salvaged;
        if (prizeShip->shipType != CryoTray && salCapOwnerPlaying(prizeShip)) {
            prize->flags |= SOF_Selectable;
        }
    }
    hostDockPointFree(data, prize);
}

// Works on the copy being saved, never on the live ship, since the three pointers are overwritten
// with object indices held in the pointer fields. salCapLoadFix turns them back, and until then
// they must not be followed.
void salCapSaveFix(Ship* copy)
{
    if (SalCapData* data = salCapData(copy)) {
        data->prize = reinterpret_cast<UnivObject*>(intptr_t(sgObjToIndex(data->prize)));
        data->host = reinterpret_cast<Ship*>(intptr_t(sgObjToIndex(data->host)));
        data->releasedPrize = reinterpret_cast<UnivObject*>(intptr_t(sgObjToIndex(data->releasedPrize)));
    }
}

int32_t salCapLoadFix(Ship* ship)
{
    if (SalCapData* data = salCapData(ship)) {
        data->prize = sgIndexToPtr(int32_t(reinterpret_cast<intptr_t>(data->prize)), SG_KIND_IMPACTABLE);
        data->host = sgIndexToShip(int32_t(reinterpret_cast<intptr_t>(data->host)));
        data->releasedPrize =
            sgIndexToPtr(int32_t(reinterpret_cast<intptr_t>(data->releasedPrize)), SG_KIND_IMPACTABLE);
    }
    return 0;
}
