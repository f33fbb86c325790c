// Drone frigates.
#include "shiptypes/dddfrigate.h"

#include "audio/soundevent.h"
#include "audio/speech.h"
#include "core/mem.h"
#include "core/rng.h"
#include "core/tweak.h"
#include "orders/cmd.h"
#include "orders/cmdentry.h"
#include "orders/dock.h"
#include "orders/dockproc.h"
#include "orders/formation.h"
#include "orders/sellist.h"
#include "shiptypes/drone.h"
#include "universe/aiship.h"
#include "universe/aitrack.h"
#include "universe/coll.h"
#include "universe/sgtable.h"
#include "universe/shipstatics.h"
#include "universe/univ.h"
#include "universe/univdeath.h"
#include "universe/univnew.h"
#include "universe/univstats.h"
#include "universe/univtick.h"

namespace {

constexpr uint32_t SPEECH_DRONES_LAUNCH = 0x04000413;
constexpr uint32_t SPEECH_DRONES_RECALL = 0x04000414;
constexpr uint32_t SOUND_DRONES_LAUNCH = 2052;
constexpr uint32_t SOUND_DRONE_DOCKED = 2053;
constexpr uint32_t ATTACK_NAV_FLAGS = 15;
// Drones blow up this long after a capture, plus up to the spread.
constexpr float SCUTTLE_DELAY = 2.0f;
constexpr float SCUTTLE_SPREAD = 3.0f;

// One record per race group (R1, the others), per program run.
DDDFrigateStatics dddStaticsRecords[2];

// Const, so it never holds loaded values: the key table refers to its fields, while
// tweakFileLoadStruct is given the race group's record to fill.
const DDDFrigateStatics dddTemplate = {};
const TweakStructEntry dddKeys[] = {
    TWEAK_FIELD(dddTemplate, attackRange, tweakReadReal),
    TWEAK_FIELD(dddTemplate, tooCloseRange, tweakReadReal),
    TWEAK_FIELD(dddTemplate, internalRegenerateRate, tweakReadReal),
    TWEAK_FIELD(dddTemplate, externalRegenerateRate, tweakReadReal),
    TWEAK_FIELD(dddTemplate, droneDeploymentRange, tweakReadReal),
    {nullptr, nullptr, 0, 0},
};

// Null for a ship of another type, one without type data, or one whose block is shorter than the
// record and would be read past its end. Callers must test the result before using it.
DDDFrigateData* dataOf(const Ship* ship)
{
    if (ship->shipType != DDDFrigate || ship->typeData == nullptr ||
        ship->typeDataSize < int32_t(sizeof(DDDFrigateData))) {
        return nullptr;
    }
    return reinterpret_cast<DDDFrigateData*>(ship->typeData);
}

// Recognises the statics by their loader function rather than by the ship type, so the cast is
// made only on a record that dddFrigateStaticLoad stored. Null until that loader has run.
const DDDFrigateStatics* staticsOf(const Ship* ship)
{
    const ShipStatics* statics = univShipStaticsOf(ship);
    if (statics->custshipheader.staticLoad != dddFrigateStaticLoad || statics->typeStaticData == nullptr) {
        return nullptr;
    }
    return static_cast<const DDDFrigateStatics*>(statics->typeStaticData);
}

// A drone without a drone record counts as inside, so the launch and recall steps pass it over and
// dddFrigateDied leaves it alone.
int32_t droneStateOf(Ship* drone)
{
    const DroneData* d = droneDataOf(drone);
    return d != nullptr ? d->droneDockState : DRONE_INSIDE;
}

void droneStateSet(Ship* drone, int32_t state)
{
    if (DroneData* d = droneDataOf(drone)) {
        d->droneDockState = state;
    }
}

// The existing drones as a new list (the caller releases it).
SelectionList* dronesList(const DDDFrigateData* data)
{
    // Room for all 24 slots, so the fill below can't overrun the list even when no slot is empty.
    SelectionList* list = selListAlloc(DDDF_DRONE_SLOTS);
    list->numShips = 0;
    for (Ship* drone : data->drones) {
        if (drone != nullptr) {
            list->ship[list->numShips++] = drone;
        }
    }
    return list;
}

// Shared by the group launch and by a drone built while that launch is running. It only starts the
// movement; launching() then steps the drone each tick for as long as its state is
// DRONE_LAUNCHING.
void launchBegin(Ship* frigate, Ship* drone)
{
    dockShipLaunchBegin(drone, frigate);
    drone->launchState = 0;
    droneStateSet(drone, DRONE_LAUNCHING);
    cmdShipMoveStateReset(drone, 1);
}

// Builds at most one drone per interval, into the lowest empty slot. With an interval of 10 and a
// last drone at time 100, time 110 is still too early because the test is strict; the first tick
// after it builds. The clock restarts even when no slot is empty, so a drone lost later waits for
// what is left of the running interval.
void regenerate(Ship* frigate, DDDFrigateData* data, const DDDFrigateStatics* s)
{
    const float interval =
        data->droneState == DDDF_DRONES_INSIDE ? s->internalRegenerateRate : s->externalRegenerateRate;
    if (!(universe.time - data->lastDroneTime > interval)) {
        return;
    }
    data->lastDroneTime = universe.time;
    for (int32_t slot = 0; slot < DDDF_DRONE_SLOTS; slot++) {
        if (data->drones[slot] != nullptr) {
            continue;
        }
        Ship* drone = dddFrigateDroneCreate(frigate, slot);
        if (drone != nullptr && data->droneState == DDDF_LAUNCHING) {
            launchBegin(frigate, drone);
        } else if (drone != nullptr && data->droneState == DDDF_DRONES_OUT) {
            // With the others already out, going back to the request state launches just this one:
            // launchRequested takes only the ships inside, and dddFrigateFrameUpdate runs it later
            // in the same tick. If the state is DDDF_DRONES_INSIDE, the new drone simply waits
            // inside.
            data->droneState = DDDF_LAUNCH_REQUESTED;
        }
        // One try per interval: when the creation returned null, the slot stays empty until the
        // next interval.
        return;
    }
}

void launchRequested(Ship* frigate, DDDFrigateData* data)
{
    auto* inside = static_cast<ShipsInside*>(frigate->shipsInside);
    if (inside == nullptr || inside->ships.head == nullptr) {
        // With nothing inside to launch, the machine returns to rest, where a new launch can be
        // requested once drones have been built.
        data->droneState = DDDF_DRONES_INSIDE;
        return;
    }
    soundEventPlaySound(frigate, SOUND_DRONES_LAUNCH, nullptr);
    for (ListNode* node = inside->ships.head; node != nullptr;) {
        auto* drone = static_cast<Ship*>(node->object);
        node = node->next; // the launch takes the drone out of the list
        launchBegin(frigate, drone);
    }
    data->droneState = DDDF_LAUNCHING;
}

// Polls each launching drone once per tick and gives the group its orders only when none is
// launching any more. A drone that finishes early waits as DRONE_OUT for the rest. One lost on the
// way clears its slot through dddFrigateForgetShip, so it can't hold up the launch.
void launching(Ship* frigate, DDDFrigateData* data)
{
    bool stillLaunching = false;
    bool any = false;
    for (Ship* drone : data->drones) {
        if (drone == nullptr) {
            continue;
        }
        // Set before the state test, so drones already out from an earlier launch also count as
        // present.
        any = true;
        if (droneStateOf(drone) != DRONE_LAUNCHING) {
            continue;
        }
        if (dockDroneLaunchStep(drone, frigate) != 0) {
            dockShipLaunchEnd(drone);
            droneStateSet(drone, DRONE_OUT);
        } else {
            stillLaunching = true;
        }
    }
    if (stillLaunching) {
        return;
    }
    // The slots emptied during the launch. Without this exit the order calls below would get an
    // empty group and the state would claim that drones are out.
    if (!any) {
        data->droneState = DDDF_DRONES_INSIDE;
        return;
    }
    // The group is taken from the slots, not from this launch, so one replacement drone makes the
    // whole sphere form up again around the frigate. Both lists are temporary and are released
    // here once the orders are given.
    SelectionList* drones = dronesList(data);
    SelectionList* charge = selListOfOne(frigate);
    formationShips(&universe.orders, drones, SPHERE_FORMATION);
    cmdProtectShips(&universe.orders, drones, charge);
    memRelease(charge);
    memRelease(drones);
    data->droneState = DDDF_DRONES_OUT;
}

void recallRequested(Ship* frigate, DDDFrigateData* data)
{
    SelectionList* drones = dronesList(data);
    if (drones->numShips == 0) {
        memRelease(drones);
        data->droneState = DDDF_DRONES_INSIDE;
        return;
    }
    // The drones leave their orders before docking begins, so the formation and guard orders given
    // by launching() no longer apply to them while recalling() steps them home.
    cmdRemoveShipsFromOrders(&universe.orders, drones);
    for (int32_t i = 0; i < drones->numShips; i++) {
        dockShipLaunchReset(drones->ship[i], frigate);
        droneStateSet(drones->ship[i], DRONE_DOCKING);
    }
    memRelease(drones);
    data->droneState = DDDF_RECALLING;
}

// The mirror of launching(): each docking drone is stepped once per tick, and the state returns to
// rest when none is still docking. Empty slots don't count, so the recall also ends if the last
// docking drones are lost.
void recalling(Ship* frigate, DDDFrigateData* data)
{
    bool stillDocking = false;
    for (Ship* drone : data->drones) {
        if (drone == nullptr || droneStateOf(drone) != DRONE_DOCKING) {
            continue;
        }
        if (dockDroneDockStep(drone, frigate) != 0) {
            soundEventPlaySound(frigate, SOUND_DRONE_DOCKED, nullptr);
            dockShipStop(drone);
            droneStateSet(drone, DRONE_INSIDE);
        } else {
            stillDocking = true;
        }
    }
    if (!stillDocking) {
        data->droneState = DDDF_DRONES_INSIDE;
    }
}

void speechFor(Ship* frigate, uint32_t event)
{
    speechEventRequest(frigate, event, 0, 0, frigate->owner != nullptr ? frigate->owner->index : 0, 0, 0.0f, 0);
}

} // namespace

// R1 has record 0 and all other races share record 1, so for those races a later load writes over
// the values read by an earlier one.
void dddFrigateStaticLoad(const char* directory, const char* fileName, ShipStatics* statics)
{
    DDDFrigateStatics* record = &dddStaticsRecords[statics->shiprace == R1 ? 0 : 1];
    tweakFileLoadStruct(directory, fileName, dddKeys, record);
    statics->typeStaticData = record;
}

void dddFrigateCreate(Ship* frigate)
{
    DDDFrigateData* data = dataOf(frigate);
    if (data == nullptr) {
        return;
    }
    data->droneState = DDDF_DRONES_INSIDE;
    // Zero makes the first regeneration check pass as soon as the universe time exceeds the
    // interval. For a frigate created at time 500 with an interval of 10, the first update finds
    // the slots full, builds nothing and sets the clock to the current time.
    data->lastDroneTime = 0.0f;
    // Cleared before any drone is built, because dddFrigateDroneCreate leaves its slot untouched
    // when it fails, and a null slot is what regenerate() looks for.
    for (Ship*& drone : data->drones) {
        drone = nullptr;
    }
    for (int32_t slot = 0; slot < DDDF_DRONE_SLOTS; slot++) {
        dddFrigateDroneCreate(frigate, slot);
    }
}

// The slot must be empty, since its pointer is overwritten without a look at the old one. Null,
// with nothing built, for a bad slot, a frigate without an owner, or a race whose Drone statics
// are not loaded.
Ship* dddFrigateDroneCreate(Ship* frigate, int32_t slot)
{
    DDDFrigateData* data = dataOf(frigate);
    if (data == nullptr || slot < 0 || slot >= DDDF_DRONE_SLOTS || frigate->owner == nullptr ||
        univShipStaticsIfLoaded(Drone, frigate->race) == nullptr) {
        return nullptr;
    }
    const auto playerIndex = uint16_t(frigate->owner->index);
    Ship* drone = univNewShip(Drone, frigate->race, &frigate->position, playerIndex, 1);
    // Replacements come through here too, so each regenerated drone counts as another ship built
    // by the player.
    univStatsShipBuilt(drone, playerIndex);
    if (DroneData* d = droneDataOf(drone)) {
        d->droneNumber = slot;
        d->droneDockState = DRONE_INSIDE;
    }
    drone->flags &= ~SOF_Selectable;
    dockShipPutInside(drone, frigate);
    data->drones[slot] = drone;
    return drone;
}

// Works as a toggle that only files a request; dddFrigateFrameUpdate carries it out. During a
// launch or recall the call is dropped, not queued, and still returns 1.
int32_t dddFrigateSpecialActivate(Ship* frigate)
{
    DDDFrigateData* data = dataOf(frigate);
    if (data == nullptr) {
        return 1;
    }
    if (data->droneState == DDDF_DRONES_INSIDE) {
        data->droneState = DDDF_LAUNCH_REQUESTED;
        speechFor(frigate, SPEECH_DRONES_LAUNCH);
    } else if (data->droneState == DDDF_DRONES_OUT) {
        data->droneState = DDDF_RECALL_REQUESTED;
        speechFor(frigate, SPEECH_DRONES_RECALL);
    }
    return 1;
}

// The state test matters because the activation is a toggle: called with the drones out, it would
// recall them.
void dddFrigateDronesLaunchIfIn(Ship* frigate)
{
    if (dddFrigateState(frigate) == DDDF_DRONES_INSIDE) {
        dddFrigateSpecialActivate(frigate);
    }
}

void dddFrigateDronesRecallIfOut(Ship* frigate)
{
    if (dddFrigateState(frigate) == DDDF_DRONES_OUT) {
        dddFrigateSpecialActivate(frigate);
    }
}

// Meant to be called repeatedly while attacking. With an attackRange of 3000 and a tooCloseRange
// of 1000, a surface distance of 3500 only approaches, 2000 keeps approaching and launches, and
// 800 halts and launches. The launch helper does nothing once the drones have left, so repeated
// calls are harmless.
void dddFrigateAttack(Ship* frigate, UnivObject* target, float)
{
    const DDDFrigateStatics* s = staticsOf(frigate);
    if (s == nullptr) {
        return;
    }
    Vector3 toTarget;
    aitrackVecToTargetCentre(frigate, target, &toTarget);
    const float d = collSurfaceDist(frigate, target, vecLength(&toTarget));
    if (d > s->attackRange) {
        aishipNavigateToPoint(frigate, &target->position, ATTACK_NAV_FLAGS, 0.0f, &target->velocity);
        return;
    }
    if (d > s->tooCloseRange) {
        aishipNavigateToPoint(frigate, &target->position, ATTACK_NAV_FLAGS, 0.0f, &target->velocity);
    } else {
        aitrackHaltMotion(frigate);
    }
    dddFrigateDronesLaunchIfIn(frigate);
}

// Neither moves nor turns the frigate; its whole part in the attack is to request the launch when
// the target is within attackRange.
int32_t dddFrigateAttackInPlace(Ship* frigate, UnivObject* target, int32_t)
{
    const DDDFrigateStatics* s = staticsOf(frigate);
    if (s == nullptr || dddFrigateState(frigate) != DDDF_DRONES_INSIDE) {
        return 0;
    }
    Vector3 toTarget;
    aitrackVecToTargetCentre(frigate, target, &toTarget);
    if (collSurfaceDist(frigate, target, vecLength(&toTarget)) <= s->attackRange) {
        dddFrigateSpecialActivate(frigate);
    }
    return 0;
}

void dddFrigateFrameUpdate(Ship* frigate)
{
    DDDFrigateData* data = dataOf(frigate);
    const DDDFrigateStatics* s = staticsOf(frigate);
    if (data == nullptr || s == nullptr) {
        return;
    }
    // Comes before the switch so that a launch request made for a new drone is served in this
    // tick. Each case runs one handler, so a launch requested now takes its first step on the next
    // tick.
    regenerate(frigate, data, s);
    switch (data->droneState) {
    case DDDF_LAUNCH_REQUESTED: launchRequested(frigate, data); break;
    case DDDF_LAUNCHING: launching(frigate, data); break;
    case DDDF_RECALL_REQUESTED: recallRequested(frigate, data); break;
    case DDDF_RECALLING: recalling(frigate, data); break;
    default: break;
    }
}

// The type checks come before the comparison because any object may be leaving. Nulling the slot
// keeps later ticks from following a dead pointer and lets regenerate() fill it again.
void dddFrigateForgetShip(Ship* frigate, UnivObject* leaving)
{
    DDDFrigateData* data = dataOf(frigate);
    if (data == nullptr || leaving == nullptr || leaving->objtype != OBJ_ShipType ||
        static_cast<const Ship*>(leaving)->shipType != Drone) {
        return;
    }
    for (Ship*& drone : data->drones) {
        if (drone == leaving) {
            drone = nullptr;
        }
    }
}

void dddFrigateDied(Ship* frigate)
{
    DDDFrigateData* data = dataOf(frigate);
    if (data == nullptr || univClearingUniverse) {
        return;
    }
    // Each death makes the frigate forget that drone, so take the list first.
    SelectionList* drones = dronesList(data);
    for (int32_t i = 0; i < drones->numShips; i++) {
        Ship* drone = drones->ship[i];
        // Drones inside are not in the world and are not killed here; one already flagged dead
        // must not die a second time.
        if (droneStateOf(drone) == DRONE_INSIDE || (drone->flags & SOF_Dead) != 0) {
            continue;
        }
        drone->deathCause = frigate->deathCause;
        drone->killerPlayer = frigate->killerPlayer;
        univShipDiesNow(drone);
    }
    memRelease(drones);
}

// Applies to drones inside and out alike. The owner is a pointer into universe.players, so an
// index outside that table changes nothing.
void dddFrigateDronesOwnerSet(Ship* frigate, int32_t playerIndex)
{
    DDDFrigateData* data = dataOf(frigate);
    if (data == nullptr || playerIndex < 0 || playerIndex >= UNIV_PLAYER_RECORDS) {
        return;
    }
    for (Ship* drone : data->drones) {
        if (drone != nullptr) {
            drone->owner = &universe.players[playerIndex];
        }
    }
}

void dddFrigateDronesStow(Ship* frigate)
{
    DDDFrigateData* data = dataOf(frigate);
    if (data == nullptr) {
        return;
    }
    const bool frigateInWorld = frigate->shipsNode.list == &universe.ships;
    for (Ship* drone : data->drones) {
        if (drone == nullptr) {
            continue;
        }
        // Read once, before the steps below change it: it decides both which docking operation has
        // to be closed and whether the drone must be moved.
        const int32_t state = droneStateOf(drone);
        if (state == DRONE_DOCKING) {
            dockShipStop(drone);
        } else if (state == DRONE_LAUNCHING) {
            dockShipLaunchEnd(drone);
        }
        if (state != DRONE_INSIDE && frigateInWorld) {
            // The drone leaves the universe before it goes inside, so it isn't held in both
            // places.
            univDetachDeadShip(drone);
            dockShipPutInside(drone, frigate);
        }
        droneStateSet(drone, DRONE_INSIDE);
    }
    data->droneState = DDDF_DRONES_INSIDE;
}

void dddFrigateDronesScuttle(Ship* frigate)
{
    DDDFrigateData* data = dataOf(frigate);
    if (data == nullptr) {
        return;
    }
    for (Ship* drone : data->drones) {
        if (drone != nullptr) {
            // The draw divided by 2^32 gives a share from 0 up to 1: a draw of 2147483648 gives
            // 0.5, so the drone dies 2 + 1.5 = 3.5 s from now. The sum uses double because a float
            // can't hold all 32 bits of the draw. Each occupied slot takes one number from the
            // universe stream.
            const uint32_t draw = rngNext(RNG_UNIVERSE_STREAM);
            drone->deathTime = universe.time + SCUTTLE_DELAY +
                               float(double(SCUTTLE_SPREAD) * double(draw) / 4294967296.0);
        }
    }
}

// Must be given the copy that is being saved: the drone pointers are overwritten in place with
// save indices, and a live frigate would lose its drones.
void dddFrigateSaveFix(Ship* copy)
{
    if (DDDFrigateData* data = dataOf(copy)) {
        for (Ship*& drone : data->drones) {
            drone = reinterpret_cast<Ship*>(intptr_t(sgObjToIndex(drone)));
        }
    }
}

// Undoes dddFrigateSaveFix after loading. Until it has run, the slots hold indices and must not be
// followed as pointers.
int32_t dddFrigateLoadFix(Ship* frigate)
{
    if (DDDFrigateData* data = dataOf(frigate)) {
        for (Ship*& drone : data->drones) {
            drone = sgIndexToShip(int32_t(reinterpret_cast<intptr_t>(drone)));
        }
    }
    return 0;
}

int32_t dddFrigateState(const Ship* frigate)
{
    const DDDFrigateData* data = dataOf(frigate);
    return data != nullptr ? data->droneState : DDDF_DRONES_INSIDE;
}
