// Hyperspace transit of single ships: departures through a window (or at
// once) into the pending list outside the universe, and arrivals back into
// it at a point, keeping each ship's place relative to the first ship of its
// group.  Ships sent by scripts and orders run here every tick; the
// campaign's roll call steps its own ships through the same steps.
#include <cstring>
#include <numbers>

#include "audio/soundevent.h"
#include "core/calllog.h"
#include "core/tweakfiles.h"
#include "core/list.h"
#include "core/mem.h"
#include "core/rng.h"
#include "core/vecmath.h"
#include "net/alliance.h"
#include "net/net.h"
#include "orders/cmd.h"
#include "orders/sel.h"
#include "orders/sellist.h"
#include "render/camcmd.h"
#include "render/trail.h"
#include "script/hyperspacewindow.h"
#include "script/sp.h"
#include "shiptypes/gravwell.h"
#include "universe/attach.h"
#include "universe/bob.h"
#include "universe/shipstatics.h"
#include "universe/univ.h"
#include "universe/univdeath.h"
#include "universe/univdraw.h"
#include "universe/univnew.h"

// Runs jumps as a small state machine kept in the ship's hyperspace record: transitStep says how
// far the ship is on its way, windowState how far its window has got, and stepTime when the next
// stage may begin. The send functions schedule ships into spOutList, while the bring-in functions
// only mark ships with a point to arrive at. spHyperspaceListsStep then moves both groups on, the
// out list first, until the step functions return 1. Between departure and arrival a ship waits in
// spPendingList with SOF_Hyperspace set. Scheduling has to come before stepping, since it resets
// the window state that the departure step switches on.
float spHyperspaceInDelay = 0.0f;

// The mothership's jump sound while a failing jump's window is open (-1
// none).
static SoundHandle spMothershipJumpSound = -1;

namespace {

// The death cause of a ship that left the universe for good.
constexpr int32_t SP_LEFT_BY_HYPERSPACE = 1003;
// Special flags that scripts set: vanish while in hyperspace, leave at once.
constexpr uint16_t SP_VANISH_IN_HYPERSPACE = 0x40;
constexpr uint16_t SP_LEAVE_AT_ONCE = 0x80;
// The divisor is two to the 32nd, so an unsigned 32-bit draw scales to a fraction from 0 to 1.
constexpr float SP_RANDOM_SCALE = 1.0f / 4294967296.0f;
constexpr int32_t SP_RANDOM_STREAM = 10;

float spRadians(float degrees)
{
    return degrees * (std::numbers::pi_v<float> / 180.0f);
}

// The out list holds its first ship on the first departure.
void spOutListAdd(Ship* ship)
{
    if (spOutList.list == nullptr) {
        selBufferInit(&spOutList);
    }
    selBufferAppend(&spOutList, ship);
}

// Tests the flag and not the list. spPendingAdd sets it and spShipArrivalStep clears it on
// re-entry, so a ship still arriving gives false here although its node stays in the list until
// the arrival ends.
bool spInPendingList(const Ship* ship)
{
    return (ship->flags & SOF_Hyperspace) != 0;
}

// The wait a departure or arrival draws: base + its random share.
float spRandomWait(float base)
{
    // The result is whatever the base is: spShipDepartureSchedule passes a duration and gets a
    // duration, while spShipArrivalStep passes a base that includes universe.time and gets a point
    // in time.
    return base + float(rngNext(SP_RANDOM_STREAM)) * HYPERSPACE_RANDOM_WAITTIME * SP_RANDOM_SCALE;
}

void spPlayUnlessOwnInCampaign(Ship* ship, uint32_t event)
{
    // Only the local player's ships in a campaign stay silent; in other games everyone's ships are
    // heard.
    if (singlePlayerGame == 0 || ship->owner != universe.curPlayer) {
        soundEventPlaySound(ship, event, nullptr);
    }
}

void spOwnSoundStop(Ship* ship)
{
    soundEventChannelStop(&ship->soundRecord.hyperspaceChannel, 0.0f);
}

// Searches by ship and not by flag, so it also finds a ship that has re-entered the universe but
// has not finished arriving.
ListNode* spPendingNodeOf(const Ship* ship)
{
    for (ListNode* node = spPendingList.head; node != nullptr; node = node->next) {
        if (node->object == ship) {
            return node;
        }
    }
    return nullptr;
}

// Frees the node that spPendingAdd allocated, not the ship, and leaves SOF_Hyperspace as it is. A
// loop over the list must read node->next before calling this.
void spPendingNodeFree(ListNode* node)
{
    listNodeUnlink(node);
    memRelease(node);
}

void spRefit(Ship* ship)
{
    const ShipStatics* statics = univShipStaticsOf(ship);
    ship->health = statics->maxhealth;
    ship->fuel = statics->maxfuel;
}

bool spInOutList(const Ship* ship)
{
    // The list is null until the first departure, which counts as holding no ship.
    const SelectionList* list = spOutList.list;
    for (int32_t i = 0; list != nullptr && i < list->numShips; ++i) {
        if (list->ship[i] == ship) {
            return true;
        }
    }
    return false;
}

bool spAttachedTo(const Ship* rider, const Ship* host)
{
    const ShipAttachment* attached = attachRecord(rider);
    return attached != nullptr && attached->host == host;
}

// A ship out of the universe that leaves with the others: its departure
// scheduled with no window.
void spShipLeaveInstantly(Ship* ship, const Ship* reference)
{
    // Scheduling sets transitStep to SP_TRANSIT_SCHEDULED, so the step to SP_TRANSIT_OUT has to
    // follow it. The call is still needed for the offset, which places the ship on arrival.
    spShipDepartureSchedule(ship, reference);
    spShipHyperspaceRecord(ship)->transitStep = SP_TRANSIT_OUT;
    if (!spInPendingList(ship)) {
        univDetachDeadShip(ship);
        spPendingAdd(ship);
    }
}

// One ship of a script's or an order's departure through a window, then
// the ships attached to it, which leave with it.
void spSendOut(Ship* ship, const Ship* reference)
{
    // A ship already on its way out keeps its first schedule. This also lets a ship stand in the
    // caller's list and be attached to another ship of it: whichever call comes second does
    // nothing.
    if (spShipLeavingByHyperspace(ship) || spShipHyperspaceRecord(ship) == nullptr) {
        return;
    }
    if ((ship->special & SP_LEAVE_AT_ONCE) != 0) {
        spShipLeaveInstantly(ship, reference);
        // The flag serves one departure and is cleared once used.
        ship->special = uint16_t(ship->special & ~SP_LEAVE_AT_ONCE);
    } else {
        spShipDepartureSchedule(ship, reference);
        ShipHyperspaceRecord* record = spShipHyperspaceRecord(ship);
        // Added after scheduling, which overwrites stepTime.
        record->stepTime += spHyperspaceInDelay;
        const ShipAttachment* attached = attachRecord(ship);
        if (attached != nullptr && attached->host != nullptr && (attached->host->flags2 & SHIP2_Hyperspacing) != 0) {
            // A rider takes over its host's time so that both windows open together. With the time
            // at 100, a host that drew 2 and a delay of 1 opens at 103; a rider that drew 3 would
            // open at 104 but is set to 103 as well.
            record->stepTime = spShipHyperspaceRecord(attached->host)->stepTime;
        }
        spOutListAdd(ship);
    }
    for (ListNode* node = universe.ships.head; node != nullptr;) {
        auto* rider = static_cast<Ship*>(node->object);
        // The next node is read before the rider is sent, because an instant departure detaches
        // the rider from the universe.
        node = node->next;
        if (spAttachedTo(rider, ship) && !spInOutList(rider)) {
            spSendOut(rider, reference);
        }
    }
}

// A gate departure: the attached ships first; an instant departure keeps
// its flag; no in-delay and no host's time.
void spSendThroughGate(Ship* ship, const Ship* reference)
{
    for (ListNode* node = universe.ships.head; node != nullptr;) {
        auto* rider = static_cast<Ship*>(node->object);
        node = node->next;
        if (spAttachedTo(rider, ship) && !spInOutList(rider)) {
            spSendThroughGate(rider, reference);
        }
    }
    ShipHyperspaceRecord* record = spShipHyperspaceRecord(ship);
    // Checked after the loop, so the riders of a ship that is itself already leaving, or has no
    // record, are still sent.
    if (spShipLeavingByHyperspace(ship) || record == nullptr) {
        return;
    }
    if ((ship->special & SP_LEAVE_AT_ONCE) != 0) {
        spShipLeaveInstantly(ship, reference);
        return;
    }
    // Scheduling does not touch this mark; it stays until spArrivalAsk writes the gate value of
    // the arrival.
    record->throughGate = 1;
    spShipDepartureSchedule(ship, reference);
    spOutListAdd(ship);
}

// Only records the request. The movement happens in spHyperspaceListsStep, which looks for the
// arriving mark on ships of the pending list. The four floats are x, y, z and a heading in
// degrees.
void spArrivalAsk(Ship* ship, const float point[4], int32_t gate)
{
    ShipHyperspaceRecord* record = spShipHyperspaceRecord(ship);
    if (record == nullptr) {
        return;
    }
    record->throughGate = gate;
    record->arriving = 1;
    std::memcpy(record->arrivalPoint, point, sizeof record->arrivalPoint);
}

// A ship in the pending list arrives at the point, after the ships of the
// list docked inside it.
void spBringIn(Ship* ship, const float point[4])
{
    const auto* inside = static_cast<const ShipsInside*>(ship->shipsInside);
    for (ListNode* node = spPendingList.head; inside != nullptr && node != nullptr; node = node->next) {
        auto* docked = static_cast<Ship*>(node->object);
        const ShipHyperspaceRecord* record = spShipHyperspaceRecord(docked);
        // A docked ship is known by its shipsNode, which is linked into the carrier's own list.
        // Ships already marked as arriving are passed over, so one that was asked for earlier
        // keeps its point.
        if (docked != ship && record != nullptr && record->arriving != 1 && docked->shipsNode.list == &inside->ships) {
            spBringIn(docked, point);
        }
    }
    spArrivalAsk(ship, point, 0);
    if (ShipHyperspaceRecord* record = spShipHyperspaceRecord(ship)) {
        record->stepTime += spHyperspaceInDelay;
    }
}

// True for the local player's mothership.
bool spIsLocalMothership(const Ship* ship)
{
    return ship->owner == universe.curPlayer && ship->shipType == Mothership;
}

// Some going capital ship of the list (the universe's ships or the pending
// list) has its window in state a or b.
bool spAnyGoingWindowIn(const LinkedList& ships, int32_t a, int32_t b)
{
    for (const ListNode* node = ships.head; node != nullptr; node = node->next) {
        const auto* other = static_cast<const Ship*>(node->object);
        const ShipHyperspaceRecord* record = spShipHyperspaceRecord(other);
        // Ships without a record or outside the roll call hold nobody up, and an empty list gives
        // false.
        if (record != nullptr && spShipGoesWithRollCall(other) &&
            (record->windowState == a || record->windowState == b)) {
            return true;
        }
    }
    return false;
}

// Every going capital ship of the universe but the ship has its window in
// the state.
bool spOtherGoingWindowsAll(const Ship* ship, int32_t state)
{
    for (const ListNode* node = universe.ships.head; node != nullptr; node = node->next) {
        const auto* other = static_cast<const Ship*>(node->object);
        const ShipHyperspaceRecord* record = spShipHyperspaceRecord(other);
        // With no other going ship the answer is true, so a lone mothership does not wait.
        if (other != ship && record != nullptr && spShipGoesWithRollCall(other) && record->windowState != state) {
            return false;
        }
    }
    return true;
}

// The ship's window opens in front of it: out of the selections, leaving.
void spWindowOpenToLeave(Ship* ship, ShipHyperspaceRecord* record)
{
    record->transitStep = SP_TRANSIT_LEAVING;
    record->stepTime = universe.time + HYPERSPACE_ACCELERATE_TIME;
    selListRemove(selCurrent, ship);
    selListRemove(selBandBoxList, ship);
    hyperspaceWindowStart(ship, HYPERSPACE_SLICE_RATE, 1, hyperspaceShipUnattached(ship));
}

// A roll call whose jump fails: the windows open, cross straight to their
// closing and close, and every ship stays.
int32_t spFailingDepartureStep(Ship* ship, ShipHyperspaceRecord* record)
{
    switch (record->windowState) {
    case HS_WINDOW_NONE:
        if (universe.time >= record->stepTime) {
            spWindowOpenToLeave(ship, record);
            if (spIsLocalMothership(ship)) {
                spMothershipJumpSound = soundEventPlaySound(ship, SOUND_MOTHERSHIP_HYPERSPACE, nullptr);
            }
        }
        return 0;
    case HS_WINDOW_CROSS_LEAVE:
        if (!spAnyGoingWindowIn(universe.ships, HS_WINDOW_NONE, HS_WINDOW_OPEN_LEAVE)) {
            // The state is set by hand instead of through hyperspaceWindowAdvance, which skips the
            // crossing. The ship waits here until no going ship's window is unopened or still
            // opening.
            record->windowState = HS_WINDOW_CLOSE_LEAVE;
        }
        return 0;
    case HS_WINDOW_CLOSE_LEAVE:
        if (spIsLocalMothership(ship)) {
            soundEventChannelStop(&spMothershipJumpSound, 0.0f);
            // The closing state lasts several ticks and comes through here on each one, so the
            // handle is reset once its sound has been stopped.
            spMothershipJumpSound = -1;
        }
        hyperspaceWindowAdvance(ship);
        return 0;
    // Reports the end without detaching the ship or adding it to the pending list, which is what
    // keeps it in the universe.
    case HS_WINDOW_GONE: return 1;
    default: hyperspaceWindowAdvance(ship); return 0;
    }
}

} // namespace

// Prepares the record for spShipDepartureStep; the ship must have one, as it is used unchecked. A
// null reference, or the ship as its own reference, gives a zero offset and no wait, so the first
// ship of a group leads.
void spShipDepartureSchedule(Ship* ship, const Ship* reference)
{
    ShipHyperspaceRecord* record = spShipHyperspaceRecord(ship);
    const bool relative = reference != nullptr && reference != ship;
    record->offset = {0.0f, 0.0f, 0.0f};
    if (relative) {
        const Vector3 d = vecSub(ship->position, reference->position);
        const Matrix3& r = reference->rotation;
        // Projects the distance onto the reference's axes: x is ahead, y is right and z is up, the
        // third, second and first columns of its rotation. For a reference facing +x and a ship 50
        // units toward +y, the offset is (0, -50, 0), which is 50 to the left.
        record->offset = {d.x * r.m13 + d.y * r.m23 + d.z * r.m33, d.x * r.m12 + d.y * r.m22 + d.z * r.m32,
                          d.x * r.m11 + d.y * r.m21 + d.z * r.m31};
    }
    record->transitStep = SP_TRANSIT_SCHEDULED;
    record->windowFlags = 0;
    record->windowState = HS_WINDOW_NONE;
    record->departWait = relative ? spRandomWait(HYPERSPACE_BASE_WAITTIME) : 0.0f;
    record->stepTime = universe.time + record->departWait;
    ship->flags2 |= SHIP2_Hyperspacing;
    cmdShipDetachedRemove(ship);
}

// Moves one departing ship on by a tick and returns 1 once it has left. With forced nonzero, as
// spHyperspaceListsStep passes, the ship ignores the rest of the fleet; with 0 it keeps pace with
// the roll call and obeys spHyperspaceFails.
int32_t spShipDepartureStep(Ship* ship, int32_t forced)
{
    ShipHyperspaceRecord* record = spShipHyperspaceRecord(ship);
    ship->motionBits = 0;
    record->forced = forced;
    const bool rollCallMothership = forced == 0 && spIsLocalMothership(ship);
    if (spHyperspaceFails != 0 && forced == 0) {
        return spFailingDepartureStep(ship, record);
    }
    switch (record->windowState) {
    case HS_WINDOW_NONE:
        if (universe.time >= record->stepTime) {
            spWindowOpenToLeave(ship, record);
            spPlayUnlessOwnInCampaign(ship, SOUND_HYPERSPACE_LEAVING);
        }
        return 0;
    case HS_WINDOW_CROSS_LEAVE:
        // The roll call crosses together, once every window has opened.
        if (forced != 0 || !spAnyGoingWindowIn(universe.ships, HS_WINDOW_NONE, HS_WINDOW_OPEN_LEAVE)) {
            hyperspaceWindowAdvance(ship);
        }
        return 0;
    case HS_WINDOW_CLOSE_LEAVE:
        spOwnSoundStop(ship);
        // The mothership closes last, and the screen whites out with it.
        if (rollCallMothership) {
            // Once the whiteout is on, the wait for the other windows is no longer checked and the
            // closing runs through.
            if (spWhiteoutOn == 0 && !spOtherGoingWindowsAll(ship, HS_WINDOW_GONE)) {
                return 0;
            }
            hyperspaceWindowAdvance(ship);
            spWhiteoutOn = 1;
            // The screen whitens as the window's progress falls: at 0.25 the level is 0.75.
            spWhiteoutLevel = 1.0f - record->windowProgress;
            return 0;
        }
        hyperspaceWindowAdvance(ship);
        return 0;
    case HS_WINDOW_GONE:
        record->transitStep = SP_TRANSIT_OUT;
        if (!spInPendingList(ship)) {
            univDetachDeadShip(ship);
            // Another owner's ship that leaves with the roll call is destroyed here. The current
            // player's ships, and ships sent by scripts or orders, are kept in the pending list so
            // that they can arrive again.
            if (forced == 0 && ship->owner != universe.curPlayer) {
                ship->deathCause = SP_LEFT_BY_HYPERSPACE;
                univFreeShip(ship);
            } else {
                spPendingAdd(ship);
            }
        }
        return 1;
    default: hyperspaceWindowAdvance(ship); return 0;
    }
}

// Links the ship back into the universe's lists, visible and at rest. It leaves SOF_Hyperspace and
// the pending node alone; the arrival step and its caller deal with those.
void spShipReenterUniverse(Ship* ship, const Vector3* position, float heading)
{
    bobAddObjectToNearest(&universe.blobs, ship);
    listAppend(&universe.allObjects, &ship->allNode, ship);
    listAppend(&universe.ships, &ship->shipsNode, ship);
    listAppend(&universe.impactable, &ship->impactNode, ship);
    ship->flags &= ~uint32_t(SOF_Hidden);
    ship->position = *position;
    ship->velocity = {0.0f, 0.0f, 0.0f};
    const Vector3 up = {0.0f, 0.0f, 1.0f};
    const Vector3 right = {0.0f, -1.0f, 0.0f};
    const Vector3 ahead = {1.0f, 0.0f, 0.0f};
    // The rotation is rebuilt facing +x before the turn, so the heading counts from +x and not
    // from the way the ship faced when it left.
    mat3FromColumns(&ship->rotation, &up, &right, &ahead);
    univDrawListInsertByDistance(ship);
    univTurnObjAboutUp(ship, spRadians(heading));
    for (void* trail : ship->engineTrails) {
        if (trail != nullptr) {
            // Drops trail points recorded before the jump, which lie where the ship used to be.
            trailEmpty(static_cast<EngineTrail*>(trail));
        }
    }
}

namespace {

// In a network game a ship that arrives on a hyperspace order waits at the
// window's crossing until the order is old enough for every player to have
// seen it announced.
bool spTelegraphWaits(const Ship* ship)
{
    const GroupOrder* order = ship->order;
    return netMultiplayerGame != 0 && order != nullptr && order->type == ORDER_HYPERSPACE &&
           universe.time - order->hyperspaceTime < TW_HYPERSPACE_TELEGRAPH_WAIT_TIME;
}

} // namespace

// Takes a ship from SP_TRANSIT_OUT through placed and arriving, and returns 1 when its window is
// gone and its time is up. The caller must then free the pending node and set the ship back to
// idle. Other transit steps do nothing and return 0.
int32_t spShipArrivalStep(Ship* ship, const float point[4], int32_t forced)
{
    ShipHyperspaceRecord* record = spShipHyperspaceRecord(ship);
    ship->motionBits = 0;
    if (record->transitStep == SP_TRANSIT_OUT) {
        float s = 0.0f;
        float c = 1.0f;
        mathSinCosOf(spRadians(point[3]), &s, &c);
        // The stored y points right, while a heading turns counterclockwise from +x toward +y, so
        // y changes sign first. An offset of (0, -50, 0) becomes (0, 50, 0); at heading 90 it
        // lands 50 units toward -x of the point, again on the left of a ship facing +y.
        const Vector3 local = {record->offset.x, -record->offset.y, record->offset.z};
        const Vector3 at = {point[0] + local.x * c - local.y * s, point[1] + local.x * s + local.y * c,
                            point[2] + local.z};
        spShipReenterUniverse(ship, &at, point[3]);
        ship->flags &= ~uint32_t(SOF_Hyperspace);
        record->transitStep = SP_TRANSIT_PLACED;
        // A time of zero lets a forced ship fall through to the next test and open its window in
        // this same tick.
        record->stepTime = 0.0f;
        if (forced == 0) {
            const bool mothership = spIsLocalMothership(ship);
            // The mothership's window opens first: it waits two base times, the others three and a
            // random share.
            record->stepTime = mothership ? universe.time + HYPERSPACE_BASE_WAITTIME * 2.0f
                                          : spRandomWait(universe.time + HYPERSPACE_BASE_WAITTIME * 3.0f);
            if (mothership) {
                camCmdFocusPlayer(&camCmdMain, 0);
            }
            return 0;
        }
    }
    if (record->transitStep == SP_TRANSIT_PLACED) {
        if (universe.time > record->stepTime) {
            ship->velocity = {0.0f, 0.0f, 0.0f};
            record->transitStep = SP_TRANSIT_ARRIVING;
            record->stepTime = universe.time + HYPERSPACE_DECELERATE_TIME;
            hyperspaceWindowStart(ship, HYPERSPACE_SLICE_RATE, 0, hyperspaceShipUnattached(ship));
            spPlayUnlessOwnInCampaign(ship, SOUND_HYPERSPACE_ARRIVING);
        }
        return 0;
    }
    if (record->transitStep != SP_TRANSIT_ARRIVING) {
        return 0;
    }
    // Runs for each arriving ship on each tick, so the fade is quicker the more ships arrive
    // together.
    spWhiteoutLevel -= 3.0f * HYPERSPACE_SLICE_RATE;
    if (spWhiteoutLevel < 0.0f) {
        spWhiteoutOn = 0;
    }
    switch (record->windowState) {
    // HS_WINDOW_GONE is waited on too, because it is the state a ship keeps from its departure
    // until its arrival window starts. Without it, the first ships to open would cross before the
    // later ones had begun.
    case HS_WINDOW_CROSS_ARRIVE:
        // The fleet crosses once every arrival window has opened.
        if ((forced != 0 || !spAnyGoingWindowIn(spPendingList, HS_WINDOW_OPEN_ARRIVE, HS_WINDOW_GONE)) &&
            !spTelegraphWaits(ship)) {
            hyperspaceWindowAdvance(ship);
        }
        return 0;
    case HS_WINDOW_CLOSE_ARRIVE:
        spOwnSoundStop(ship);
        if (forced == 0 && spIsLocalMothership(ship)) {
            // The mothership's window closes last.
            if (spOtherGoingWindowsAll(ship, HS_WINDOW_NONE)) {
                hyperspaceWindowAdvance(ship);
            }
        } else if (singlePlayerGame != 0 || gravWellInField(ship) == 0) {
            hyperspaceWindowAdvance(ship);
        }
        return 0;
    case HS_WINDOW_NONE:
        if (universe.time > record->stepTime) {
            ship->flags2 &= ~SHIP2_Hyperspacing;
            return 1;
        }
        return 0;
    default: hyperspaceWindowAdvance(ship); return 0;
    }
}

// Allocates a new node without looking for an existing one, so the ship must not be pending
// already; callers test spInPendingList first. The ship itself is refitted in single player only,
// the ships docked inside it in every mode.
void spPendingAdd(Ship* ship)
{
    auto* node = static_cast<ListNode*>(memAlloc(sizeof(ListNode), 0));
    listAppend(&spPendingList, node, ship);
    ship->flags |= SOF_Hyperspace;
    if (singlePlayerGame != 0) {
        spRefit(ship);
    }
    if (const auto* inside = static_cast<const ShipsInside*>(ship->shipsInside)) {
        for (ListNode* docked = inside->ships.head; docked != nullptr; docked = docked->next) {
            spRefit(static_cast<Ship*>(docked->object));
        }
    }
}

void spShipsHyperspaceOut(const SelectionList* ships)
{
    CALL_TRACE();
    for (int32_t i = 0; ships != nullptr && i < ships->numShips; ++i) {
        // The first ship of the selection is the reference for all, riders included. A null or
        // empty selection does nothing.
        spSendOut(ships->ship[i], ships->ship[0]);
    }
}

void spShipsGateOut(const SelectionList* ships)
{
    CALL_TRACE();
    for (int32_t i = 0; ships != nullptr && i < ships->numShips; ++i) {
        spSendThroughGate(ships->ship[i], ships->ship[0]);
    }
}

void spShipsHyperspaceInAt(const SelectionList* ships, const Vector3* position, float heading)
{
    CALL_TRACE();
    const float point[4] = {position->x, position->y, position->z, heading};
    for (int32_t i = 0; ships != nullptr && i < ships->numShips; ++i) {
        spBringIn(ships->ship[i], point);
    }
}

void spShipsGateInAt(const SelectionList* ships, const Vector3* position, float heading)
{
    CALL_TRACE();
    const float point[4] = {position->x, position->y, position->z, heading};
    for (int32_t i = 0; ships != nullptr && i < ships->numShips; ++i) {
        // Unlike spBringIn, this marks just the listed ships and does not look for ships docked
        // inside them.
        spArrivalAsk(ships->ship[i], point, 1);
    }
}

bool spShipLeavingByHyperspace(const Ship* ship)
{
    return spInPendingList(ship) || spInOutList(ship);
}

// True from the request to arrive until the arrival ends; a ship that is departing or merely
// waiting gives 0.
int32_t spShipHyperspaceInTransit(const Ship* ship)
{
    const ShipHyperspaceRecord* record = spShipHyperspaceRecord(ship);
    return record != nullptr && record->arriving != 0 ? 1 : 0;
}

// Clears the ship out of both lists so that neither step loop meets it again. The ship itself is
// not freed.
void spForgetDeadShip(Ship* ship)
{
    CALL_TRACE();
    if (spOutList.list != nullptr) {
        selBufferRemove(&spOutList, ship);
    }
    if (ListNode* node = spPendingNodeOf(ship)) {
        spPendingNodeFree(node);
    }
}

void spPendingRelease(int32_t destroy, int32_t all)
{
    for (ListNode* node = spPendingList.head; node != nullptr;) {
        auto* ship = static_cast<Ship*>(node->object);
        ListNode* next = node->next;
        // With all set to 0, only ships friendly to the current player are released and the rest
        // stay pending.
        if (all != 0 || allianceShipIsFriendly(ship, universe.curPlayer) != 0) {
            spPendingNodeFree(node);
            ShipHyperspaceRecord* record = spShipHyperspaceRecord(ship);
            // Destroys only ships still outside the universe; one that has already been placed
            // back in it is set to idle instead.
            if (destroy != 0 && record->transitStep == SP_TRANSIT_OUT) {
                univFreeShip(ship);
            } else {
                record->transitStep = SP_TRANSIT_IDLE;
            }
        }
        node = next;
    }
    // A failing jump's roll call never left: its ships go back to idle (their
    // flags stay).
    if (spHyperspaceFails != 0) {
        for (ListNode* node = universe.ships.head; node != nullptr; node = node->next) {
            auto* ship = static_cast<Ship*>(node->object);
            if (spShipHyperspaceRecord(ship) != nullptr && spShipGoesWithRollCall(ship)) {
                spShipHyperspaceRecord(ship)->transitStep = SP_TRANSIT_IDLE;
            }
        }
    }
}

void spHyperspaceListsStep()
{
    CALL_TRACE();
    SelectionList* out = spOutList.list;
    for (int32_t i = 0; out != nullptr && i < out->numShips;) {
        if (spShipDepartureStep(out->ship[i], 1) != 0) {
            // The index stays put after a removal, since another ship now stands at it.
            selBufferRemoveAt(&spOutList, i);
        } else {
            ++i;
        }
    }
    for (ListNode* node = spPendingList.head; node != nullptr;) {
        auto* ship = static_cast<Ship*>(node->object);
        ListNode* next = node->next;
        ShipHyperspaceRecord* record = spShipHyperspaceRecord(ship);
        // A ship can vanish only while it is outside; once placed in the universe it finishes its
        // arrival. The node goes before the ship, so the list never points to a freed one.
        if ((ship->special & SP_VANISH_IN_HYPERSPACE) != 0 && record->transitStep == SP_TRANSIT_OUT) {
            spPendingNodeFree(node);
            ship->deathCause = SP_LEFT_BY_HYPERSPACE;
            univFreeShip(ship);
        } else if (record->arriving != 0 && spShipArrivalStep(ship, record->arrivalPoint, 1) != 0) {
            record->arriving = 0;
            record->transitStep = SP_TRANSIT_IDLE;
            spPendingNodeFree(node);
        }
        node = next;
    }
}
