// Research ships: the station's spin, the slot poses of linked ships, the
// combined selection sphere and re-linking after a death.
#include "shiptypes/researchship.h"

#include <climits>
#include <cmath>
#include <cstring>

#include "audio/speech.h"
#include "core/debug.h"
#include "core/mem.h"
#include "core/tweak.h"
#include "orders/cmd.h"
#include "orders/dock.h"
#include "orders/dockresearch.h"
#include "orders/parade.h"
#include "orders/sellist.h"
#include "universe/aitrack.h"
#include "universe/coll.h"
#include "universe/sgtable.h"
#include "universe/shipstatics.h"
#include "universe/univ.h"
#include "universe/univnew.h"

namespace {

constexpr uint32_t SPEECH_ResearchShipReady = 0x2000486;
// The dock flags of a ship that retires, and of one that docks permanently:
// such a ship is not sent back to re-link.
constexpr uint32_t RESEARCH_RETIRING = DOCK_TO_RETIRE;
constexpr uint32_t RESEARCH_DOCKED_FOR_GOOD = DOCK_PERMANENTLY;
// Velocity and rotation speed kept per tick while the docking moves the ship.
constexpr float RESEARCH_HOLD_DAMPING = 0.94f;
// Slowing multiplies the spin by a factor, which approaches zero without landing on it; at or
// below this step the spin counts as stopped.
constexpr float RESEARCH_SPIN_STOP = 0.00001f;
constexpr float RESEARCH_TURN_ACCURACY = 0.96f;
constexpr int32_t RESEARCH_R1_STATION = 5;    // linked ships a first-race station needs to spin
constexpr int32_t RESEARCH_OTHER_STATION = 3; // and one of the other races
// Bounds both the allocation of the re-link list and the loop that fills it, so the two must stay
// the same.
constexpr int32_t RESEARCH_RELINK_MAX = 1000;
// The linking place of a ship whose death was handled: the universe runs the
// died operation again when it frees the ship, and then no ship comes later.
constexpr int32_t RESEARCH_LINK_ORDER_GONE = INT32_MAX;
// Sine and cosine of 60 degrees, the fixed turn used in the slot poses.
constexpr float RESEARCH_SIN60 = 0.866025403f;
constexpr float RESEARCH_COS60 = 0.5f;
constexpr float DEG_TO_RAD = 0.017453292f;

// One record for the first race, one for every other.
ResearchShipStatics researchStaticsRecords[2];

const ResearchShipStatics researchTemplate = {};
// The keys in the order the statics files list them.
const TweakStructEntry researchKeys[] = {
    TWEAK_FIELD(researchTemplate, R1final_dock_distance, tweakReadReal),
    TWEAK_FIELD(researchTemplate, R1parallel_dock_distance, tweakReadReal),
    TWEAK_FIELD(researchTemplate, R1VerticalDockDistance, tweakReadReal),
    TWEAK_FIELD(researchTemplate, max_rotate, tweakReadReal),
    TWEAK_FIELD(researchTemplate, rotate_acelleration, tweakReadReal),
    TWEAK_FIELD(researchTemplate, rotate_slow, tweakReadReal),
    TWEAK_FIELD(researchTemplate, R2DockFinalDistance, tweakReadReal),
    TWEAK_FIELD(researchTemplate, RotationAngle, tweakReadReal),
    {nullptr, nullptr, 0, 0},
};

// Null when the statics were not loaded by this type's loader. The tick and the slot poses then do
// nothing for the ship.
const ResearchShipStatics* keysOf(const Ship* ship)
{
    const auto* statics = univShipStaticsOf(ship);
    if (statics->custshipheader.staticLoad != researchShipStaticLoad || statics->typeStaticData == nullptr) {
        return nullptr;
    }
    return static_cast<const ResearchShipStatics*>(statics->typeStaticData);
}

// The link pointer is read only while SOF_Grouped is set, so a ship without the flag counts as
// unlinked whatever the pointer holds.
const ResearchLink* linkOf(const Ship* ship)
{
    return (ship->flags & SOF_Grouped) != 0 ? static_cast<const ResearchLink*>(ship->researchLink) : nullptr;
}

bool isMaster(const Ship* ship)
{
    const ResearchLink* link = linkOf(ship);
    return link != nullptr && (link->linkFlags & RESEARCH_LINK_MASTER) != 0;
}

// Counts the slaves without the master, so a full first-race station of six ships gives 5. The
// ship must be linked, because the link is not tested for null.
int32_t linkedCount(const Ship* master)
{
    return int32_t(linkOf(master)->slaves.count);
}

// The columns of a rotation are the ship's axes in world space; an index other than 0 or 1 gives
// the third.
Vector3 column(const Matrix3& r, int32_t index)
{
    return index == 0 ? Vector3{r.m11, r.m21, r.m31}
                      : (index == 1 ? Vector3{r.m12, r.m22, r.m32} : Vector3{r.m13, r.m23, r.m33});
}

bool hasOrder(const Ship* ship, uint16_t type)
{
    return ship->order != nullptr && ship->order->type == type;
}

// One matching bit is enough, so several flags can be tested in one call.
bool inDockOrder(const Ship* ship, uint32_t flags)
{
    return hasOrder(ship, ORDER_DOCK) && (ship->order->dockFlags & flags) != 0;
}

void speech(Ship* ship, uint32_t event)
{
    speechEventRequest(ship, event, 0, 0, ship->owner != nullptr ? ship->owner->index : 0, 0, 0.0f, 0);
}

// Turns the master's heading to the unit z vector turned about x by the
// statics' angle; 1 once aligned.
int32_t turnToStationHeading(Ship* master, const ResearchShipStatics& keys)
{
    // The key is in degrees and the trigonometry needs radians: 90 becomes about 1.5708.
    const float angle = keys.RotationAngle * DEG_TO_RAD;
    Matrix3 turn;
    mat3RotX(&turn, std::cos(angle), std::sin(angle));
    const Vector3 z = {0.0f, 0.0f, 1.0f};
    Vector3 heading;
    mat3TransformVec(&heading, &turn, &z);
    return aitrackTurnToHeading(master, &heading, RESEARCH_TURN_ACCURACY, RESEARCH_TURN_ACCURACY, 0.0f, 1);
}

// Needs a linked master. The same two bits are set on the master and on each slave, since the spin
// moves them all together.
void markMoved(Ship* master)
{
    master->motionBits |= 3;
    for (const ListNode* node = linkOf(master)->slaves.head; node != nullptr; node = node->next) {
        static_cast<Ship*>(node->object)->motionBits |= 3;
    }
}

// The spin arithmetic of one tick in states 1 to 3; false when the state
// value is none of them.
bool spinStep(ResearchShipData* data, const ResearchShipStatics& keys)
{
    switch (data->rotateState) {
    case RESEARCH_SPIN_UP:
        // The limit is tested before the step is added. With max_rotate 0.02 and
        // rotate_acelleration 0.015 the spin runs 0.015, 0.03, then 0.02, so it can exceed the
        // limit for one tick.
        data->spin = data->spin >= keys.max_rotate ? keys.max_rotate : data->spin + keys.rotate_acelleration;
        return true;
    // Two extra factors come before the shared slowing step. With rotate_slow 0.9 a fast tick
    // leaves 0.729 of the spin, a normal one 0.9.
    case RESEARCH_SLOWING_FAST:
        data->spin *= keys.rotate_slow;
        data->spin *= keys.rotate_slow;
        [[fallthrough]];
    case RESEARCH_SLOWING:
        // Coming to rest returns the station to forming, where it must meet all the conditions for
        // a start again, including the turn to its heading.
        if (data->spin <= RESEARCH_SPIN_STOP) {
            data->spin = 0.0f;
            data->rotateState = RESEARCH_FORMING;
        } else {
            data->spin *= keys.rotate_slow;
        }
        return true;
    default:
        debugPrint("\nShouldn't Get Here...unknown Research Ship Rotate State");
        return false;
    }
}

// States 1 to 3 before the spin: false when the step ends here (a state the
// machine does not know, or too few linked ships: the station slows).
bool spinGoesOn(Ship* master, ResearchShipData* data, const ResearchShipStatics& keys, int32_t needed)
{
    // The callers deal with RESEARCH_FORMING first, so only a value outside 0 to 3 gets here;
    // spinStep is called just for its debug message.
    if (data->rotateState < RESEARCH_SPIN_UP || data->rotateState > RESEARCH_SLOWING_FAST) {
        spinStep(data, keys);
        return false;
    }
    markMoved(master);
    if (linkedCount(master) < needed) {
        data->rotateState = RESEARCH_SLOWING;
        return false;
    }
    return true;
}

// Multiplying by the turn on the right applies it about the master's own axis and not the world's.
// The product goes through a temporary because the old rotation is still an input.
void turnBy(Ship* master, const Matrix3& turn)
{
    Matrix3 rotated;
    mat3Multiply(&rotated, &master->rotation, &turn);
    master->rotation = rotated;
}

// A first-race station turns as a ring: the master circles a centre fixed at the start of the
// spin, and the slaves are placed from its new pose. While forming, nothing moves until five ships
// are linked, no move or docking is under way and the heading is reached.
void r1MasterStep(Ship* master, ResearchShipData* data, const ResearchShipStatics& keys)
{
    const int32_t linked = linkedCount(master);
    const bool moving = hasOrder(master, ORDER_MOVE);
    if (data->rotateState == RESEARCH_FORMING) {
        if (linked < RESEARCH_R1_STATION) {
            return;
        }
        if (!moving && data->dockingUnderway == 0 && turnToStationHeading(master, keys)) {
            data->rotateState = RESEARCH_SPIN_UP;
            Vector3 sum = master->position;
            int32_t taken = 0;
            // The walk stops after five slaves so that the sum matches the fixed divisor below:
            // the master plus five positions, divided by 6.
            for (const ListNode* node = linkOf(master)->slaves.head; node != nullptr && taken < RESEARCH_R1_STATION;
                 node = node->next, ++taken) {
                sum = vecAdd(sum, static_cast<const Ship*>(node->object)->position);
            }
            data->centre = vecScaled(sum, 1.0f / float(RESEARCH_R1_STATION + 1));
            // Centre and radius are taken once, at the start of the spin. Recomputing them each
            // tick would let small errors shift the ring.
            data->radius = std::sqrt(vecDistanceSquared(master->position, data->centre));
        }
        if (data->started == 0) {
            data->started = 1;
        }
        return;
    }
    if (!spinGoesOn(master, data, keys, RESEARCH_R1_STATION)) {
        return;
    }
    // The state is chosen anew each tick, docking before moving. When both end before the spin has
    // died out, the station speeds up again from its current spin without going back to forming.
    data->rotateState = data->dockingUnderway != 0 ? RESEARCH_SLOWING : (moving ? RESEARCH_SLOWING_FAST : RESEARCH_SPIN_UP);
    spinStep(data, keys);
    Matrix3 turn;
    mat3RotX(&turn, std::cos(data->spin), std::sin(data->spin));
    turnBy(master, turn);
    // Must follow the turn: the master sits at the given radius along its own, already turned, z
    // axis, which is what carries it round the ring.
    master->position = vecAdd(data->centre, vecScaled(column(master->rotation, 2), data->radius));
    collUpdateWorldBounds(master);
    // Comes last, as the slaves take their places from the master's finished pose.
    dockSlavesPlace(master);
}

// The other races' station spins in place about the master's z axis, so no centre or radius is
// needed and the master's position stays as it is.
void otherMasterStep(Ship* master, ResearchShipData* data, const ResearchShipStatics& keys)
{
    const int32_t linked = linkedCount(master);
    const bool moving = hasOrder(master, ORDER_MOVE);
    if (data->rotateState == RESEARCH_FORMING) {
        if (linked >= RESEARCH_OTHER_STATION) {
            if (data->dockingUnderway == 0 && !moving) {
                if (turnToStationHeading(master, keys)) {
                    data->rotateState = RESEARCH_SPIN_UP;
                }
            } else {
                // A complete station that is docking or moving loses its leftover rotation,
                // including what an unfinished turn to the heading built up.
                master->rotationSpeed = {0.0f, 0.0f, 0.0f};
                master->torque = {0.0f, 0.0f, 0.0f};
            }
        }
        if (linked > 0 && data->started == 0) {
            data->started = 1;
        }
        return;
    }
    if (!spinGoesOn(master, data, keys, RESEARCH_OTHER_STATION)) {
        return;
    }
    // Unlike the first-race step, this never goes back to spin-up by itself: once slowing, the
    // station runs down to forming and has to align again. The move test comes second, so with
    // both conditions true the fast slowing wins.
    if (data->dockingUnderway != 0) {
        data->rotateState = RESEARCH_SLOWING;
    }
    if (moving) {
        data->rotateState = RESEARCH_SLOWING_FAST;
    }
    spinStep(data, keys);
    Matrix3 turn;
    mat3RotZ(&turn, std::cos(data->spin), std::sin(data->spin));
    turnBy(master, turn);
    collUpdateWorldBounds(master);
    dockSlavesPlace(master);
}

// A parade master keeps still while the parade's head moves, fights, runs a
// special order or jumps, or while the parade marks it as moving.
bool paradeHolds(const Ship* master)
{
    if (!hasOrder(master, ORDER_PARADE) || master->order->parade == nullptr) {
        return false;
    }
    const Ship* head = static_cast<const ParadeData*>(master->order->parade)->host;
    // A parade without a host, or a host without an order, counts as idle.
    const uint16_t type = head != nullptr && head->order != nullptr ? head->order->type : uint16_t(ORDER_NONE);
    const bool headBusy =
        type == ORDER_MOVE || type == ORDER_ATTACK || type == ORDER_SPECIAL || type == ORDER_HYPERSPACE;
    return headBusy || (master->flags2 & SHIP2_ParadeMoving) != 0;
}

// The dock point can be released only through the partner that owns it. The index is cleared in
// every case, so a second call has nothing to release.
void reservationDrop(Ship* ship)
{
    ResearchShipData* data = researchShipData(ship);
    if (ship->dockPointIndex != -1 && data != nullptr && data->partner != nullptr) {
        dockPointRelease(ship, data->partner);
    }
    ship->dockPointIndex = -1;
}

} // namespace

ResearchShipData* researchShipData(const Ship* ship)
{
    // The size test keeps the cast from reaching beyond a type record that is too small.
    if (ship->shipType != ResearchShip || ship->typeData == nullptr ||
        ship->typeDataSize < int32_t(sizeof(ResearchShipData))) {
        return nullptr;
    }
    return reinterpret_cast<ResearchShipData*>(ship->typeData);
}

void researchShipStaticLoad(const char* directory, const char* fileName, ShipStatics* statics)
{
    // The record is zeroed before loading, so no values from an earlier load carry over. All races
    // but R1 share the second one.
    ResearchShipStatics* record = &researchStaticsRecords[statics->shiprace == R1 ? 0 : 1];
    *record = ResearchShipStatics{};
    tweakFileLoadStruct(directory, fileName, researchKeys, record);
    statics->typeStaticData = record;
}

ResearchShipStatics researchShipStaticsGet(const Ship* ship)
{
    const ResearchShipStatics* keys = keysOf(ship);
    return keys != nullptr ? *keys : ResearchShipStatics{};
}

void researchShipCreate(Ship* ship)
{
    // The mark for no reserved dock point is -1, because 0 is a valid slot.
    ship->dockPointIndex = -1;
    if (ResearchShipData* data = researchShipData(ship)) {
        *data = ResearchShipData{};
    }
    speech(ship, SPEECH_ResearchShipReady);
}

// Each tick applies or lifts the docking hold, then settles the parade hold, and only then runs
// the station. Unlinked ships stop after the hold, slaves only have their velocity cleared, and
// the master drives the spin for the whole station.
void researchShipFrameUpdate(Ship* ship)
{
    ResearchShipData* data = researchShipData(ship);
    const ResearchShipStatics* keys = keysOf(ship);
    if (data == nullptr || keys == nullptr) {
        return;
    }
    // While held, the ship coasts down instead of stopping dead: at 0.94 per tick about 54 percent
    // of its speed is left after ten ticks. Bit 0 of both hold bytes is rewritten every tick, so a
    // value set elsewhere lasts only until this step.
    if ((ship->flags2 & SHIP2_ResearchHold) != 0) {
        ship->velocity = vecScaled(ship->velocity, RESEARCH_HOLD_DAMPING);
        ship->rotationSpeed = vecScaled(ship->rotationSpeed, RESEARCH_HOLD_DAMPING);
        ship->turnHoldFlags |= 1u;
        ship->enginesOff |= 1u;
    } else {
        ship->turnHoldFlags &= uint8_t(~1u);
        ship->enginesOff &= uint8_t(~1u);
    }
    const bool held = isMaster(ship) && paradeHolds(ship);
    if (held) {
        // Back to forming, so that after the parade hold the station must align again before it
        // spins.
        data->rotateState = RESEARCH_FORMING;
    }
    if (linkOf(ship) == nullptr) {
        return;
    }
    ship->passiveCheck = 0;
    ship->flags |= SOF_Crazy;
    // A slave has no motion of its own; leftover velocity would carry it away from the slot it is
    // given.
    if (!isMaster(ship)) {
        ship->velocity = {0.0f, 0.0f, 0.0f};
        return;
    }
    if (held) {
        return;
    }
    if (ship->race == R1) {
        r1MasterStep(ship, data, *keys);
    } else {
        otherMasterStep(ship, data, *keys);
    }
}

// The slot indexes the master's dock table, while the distances come from the linked ship's own
// keys. A slot outside the table, or missing keys, leaves the ship where it is.
void researchShipRotateStep(Ship* master, Ship* ship, int32_t slot)
{
    const DockStaticTable* table = univShipStaticsOf(master)->dockStaticInfo;
    const ResearchShipStatics* keys = keysOf(ship);
    if (table == nullptr || slot < 0 || slot >= table->numDockPoints || keys == nullptr) {
        return;
    }
    const DockStaticPoint& point = table->dockstaticpoints[slot];
    // The point's direction is stored relative to the master and is turned into world space before
    // use.
    Vector3 direction;
    mat3TransformVec(&direction, &master->rotation, &point.conenormal);
    if (ship->race == R1) {
        const ResearchShipData* data = researchShipData(ship);
        ship->position = vecAdd(master->position, vecScaled(direction, keys->R1final_dock_distance));
        // Place 0 of the chain is raised along the host's x axis by the vertical distance; the
        // other places stay level with their host.
        if (data != nullptr && data->lowerRow == 0) {
            ship->position = vecAdd(ship->position, vecScaled(column(master->rotation, 0), keys->R1VerticalDockDistance));
        }
        Matrix3 turn;
        // Each ship is turned 60 degrees from its host. Along a chain this adds up: place 5 stands
        // at 300 degrees, and one more step would close the circle, so six ships form a ring.
        mat3RotX(&turn, RESEARCH_COS60, RESEARCH_SIN60);
        mat3Multiply(&ship->rotation, &master->rotation, &turn);
    } else {
        Vector3 at;
        mat3TransformVec(&at, &master->rotation, &point.position);
        at = vecAdd(at, master->position);
        Vector3 heading = direction;
        Vector3 up = column(master->rotation, 2);
        // Measured from the dock point itself, whereas the first-race pose starts at the master's
        // centre.
        ship->position = vecAdd(at, vecScaled(direction, keys->R2DockFinalDistance));
        // This slot takes its up vector from the master's x axis after a 60 degree turn about z,
        // not from the master's z axis.
        if (slot == 3) {
            Matrix3 turn;
            mat3RotZ(&turn, RESEARCH_COS60, RESEARCH_SIN60);
            Matrix3 pose;
            mat3Multiply(&pose, &master->rotation, &turn);
            up = column(pose, 0);
        } else if (slot == 4) {
            // This slot uses a fixed distance instead of the key, and the ship faces back toward
            // the dock point.
            ship->position = vecAdd(at, vecScaled(direction, 100.0f));
            heading = vecScaled(direction, -1.0f);
            up = column(master->rotation, 0);
        }
        Vector3 right;
        // Computed after the slot cases, since it depends on the final up and heading. The three
        // vectors become the columns of the rotation.
        vecCross(&right, &up, &heading);
        mat3FromColumns(&ship->rotation, &up, &right, &heading);
        ship->velocity = {0.0f, 0.0f, 0.0f};
    }
    collUpdateWorldBounds(ship);
}

void researchShipReset(Ship* ship)
{
    if (ResearchShipData* data = researchShipData(ship)) {
        // The record is rebuilt from zeros with four fields carried over, so a field added to
        // ResearchShipData is cleared here unless it is copied too. linkOrder has to survive
        // because researchShipDied compares it to find the later ships.
        ResearchShipData kept{};
        kept.lowerRow = data->lowerRow;
        kept.linkOrder = data->linkOrder;
        kept.centre = data->centre;
        kept.radius = data->radius;
        *data = kept;
    }
    // These are the ship's own dock points, used by ships docking to it; the index below is its
    // reservation at another ship.
    if (auto* status = static_cast<DockStatus*>(ship->dockStatus)) {
        for (int32_t i = 0; i < status->numDockPoints; ++i) {
            status->points[i].users = 0;
        }
    }
    ship->dockPointIndex = -1;
}

void researchShipUnlink(Ship* ship)
{
    if (ship->shipType != ResearchShip) {
        return;
    }
    if (const ResearchLink* link = linkOf(ship)) {
        // A link without a master pointer is taken to mean that the ship is the master itself.
        Ship* master = link->master != nullptr ? link->master : ship;
        // Without this the master would go on being damped, with engines and turning held, after
        // its station is gone.
        master->flags2 &= ~SHIP2_ResearchHold;
        dockMasterDelete(master);
    }
    researchShipReset(ship);
}

// The order needs a list, so a list of one is built and released again. DOCK_INSTANTLY sets this
// apart from the re-linking in researchShipDied, which orders the same docking without that flag.
void researchShipDockPartner(Ship* ship)
{
    SelectionList* list = selListAlloc(1);
    list->ship[list->numShips++] = ship;
    dockShips(&universe.orders, list, DOCK_WITH_RESEARCH_PARTNER | DOCK_INSTANTLY, nullptr);
    memRelease(list);
}

// Cleans up in three steps: the dead ship's reservation is dropped, its partner is opened for a
// new ship, and the ships that lost their connection are sent to dock again. A linked slave ends
// after the second step, so only a master or an unlinked ship triggers re-linking.
void researchShipDied(Ship* ship)
{
    ResearchShipData* data = researchShipData(ship);
    if (data == nullptr) {
        return;
    }
    if (ship->dockPointIndex != -1 && hasOrder(ship, ORDER_DOCK) && ship->order->dockFlags != RESEARCH_RETIRING) {
        reservationDrop(ship);
    }
    if (data->partner != nullptr) {
        if (ResearchShipData* partner = researchShipData(data->partner)) {
            // The partner becomes an open end again, not yet chosen by another ship.
            partner->redock = 1;
            partner->redockPhase = 0;
        }
    }
    const bool grouped = linkOf(ship) != nullptr;
    // The place is read before it is overwritten. On a repeated call it reads as gone, and the
    // function returns before sending ships out a second time.
    const int32_t place = data->linkOrder;
    data->linkOrder = RESEARCH_LINK_ORDER_GONE;
    if ((grouped && !isMaster(ship)) || place == RESEARCH_LINK_ORDER_GONE) {
        return;
    }
    SelectionList* collected = selListAlloc(RESEARCH_RELINK_MAX);
    for (ListNode* node = universe.ships.head; node != nullptr && collected->numShips < RESEARCH_RELINK_MAX;
         node = node->next) {
        Ship* other = static_cast<Ship*>(node->object);
        ResearchShipData* otherData = researchShipData(other);
        // Only living research ships of the same owner qualify, and those docking to retire or for
        // good keep their order.
        if (other == ship || otherData == nullptr || other->owner != ship->owner || (other->flags & SOF_Dead) != 0 ||
            inDockOrder(other, RESEARCH_RETIRING | RESEARCH_DOCKED_FOR_GOOD)) {
            continue;
        }
        // For an unlinked ship the order of linking decides: if place 2 dies, places 3 and 4 are
        // collected while 0 and 1 stay. For a dead master, the owner's research ships that are not
        // linked are collected instead.
        if (!grouped) {
            if (otherData->linkOrder <= place) {
                continue;
            }
            // Must come before the reset, which clears the partner pointer needed to release the
            // dock point.
            reservationDrop(other);
        } else if (linkOf(other) != nullptr) {
            continue;
        }
        researchShipReset(other);
        collected->ship[collected->numShips++] = other;
    }
    if (collected->numShips > 0) {
        dockShips(&universe.orders, collected, DOCK_WITH_RESEARCH_PARTNER, nullptr);
    }
    memRelease(collected);
}

// Both pointer fields hold object indices afterwards, so this is meant for the saved copy; on a
// live ship the pointers would be lost.
void researchShipSaveFix(Ship* copy)
{
    if (ResearchShipData* data = researchShipData(copy)) {
        data->dockTarget = reinterpret_cast<Ship*>(intptr_t(sgObjToIndex(data->dockTarget)));
        data->partner = reinterpret_cast<Ship*>(intptr_t(sgObjToIndex(data->partner)));
    }
}

int32_t researchShipLoadFix(Ship* ship)
{
    if (ResearchShipData* data = researchShipData(ship)) {
        // Until these two lines have run, the fields hold indices and must not be followed as
        // pointers.
        data->dockTarget = static_cast<Ship*>(sgIndexToPtr(int32_t(reinterpret_cast<intptr_t>(data->dockTarget))));
        data->partner = static_cast<Ship*>(sgIndexToPtr(int32_t(reinterpret_cast<intptr_t>(data->partner))));
    }
    return 0;
}

void researchShipSpinUpdate(Ship* master, Vector3* savedCentre, float* savedRadius)
{
    // Only a master holds a private statics copy whose radius may change.
    const ResearchLink* link = linkOf(master);
    // For any other ship the two outputs are left unwritten. researchShipMasterPoseSet makes the
    // same test, so it skips exactly the ships skipped here.
    if (!isMaster(master) || (master->flags & SOF_OwnStatics) == 0) {
        return;
    }
    // The old values are saved before anything changes, since the new radius is worked out from
    // the saved one.
    auto* statics = static_cast<ShipStatics*>(master->statics);
    *savedCentre = master->worldCollCentre;
    *savedRadius = statics->collision.collspheresize;
    Vector3 sum = master->worldCollCentre;
    for (const ListNode* node = link->slaves.head; node != nullptr; node = node->next) {
        sum = vecAdd(sum, static_cast<const Ship*>(node->object)->worldCollCentre);
    }
    const auto count = float(link->slaves.count);
    // The count leaves out the master, hence the added one. With no slaves the centre stays where
    // it was.
    master->worldCollCentre = vecScaled(sum, 1.0f / (count + 1.0f));
    const float radius = *savedRadius;
    // With a ship radius of 100, a first-race station gets 250 whatever its count. Another race's
    // gets 125 with three slaves (4 / 4 * 100 * 1.25) and 62.5 with one.
    const float station = master->race == R1 ? 2.5f * radius : (1.0f + count) / 4.0f * radius * 1.25f;
    // Both radius fields are kept equal, here and when they are written back.
    statics->collision.collspheresize = station;
    statics->collision.sphereRadius = station;
}

// Must be given the values saved by researchShipSpinUpdate before that function runs again on the
// same master; otherwise the enlarged radius would be saved as the ship's own and grow with each
// call.
void researchShipMasterPoseSet(Ship* master, const Vector3& centre, float radius)
{
    if (!isMaster(master) || (master->flags & SOF_OwnStatics) == 0) {
        return;
    }
    auto* statics = static_cast<ShipStatics*>(master->statics);
    master->worldCollCentre = centre;
    statics->collision.collspheresize = radius;
    statics->collision.sphereRadius = radius;
}
