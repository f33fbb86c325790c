// Research ship linking: the partner search, the two races' research dock
// procedures and the master and slave link records.
#include "orders/dockresearch.h"

#include <cstring>

#include "audio/soundevent.h"
#include "audio/speech.h"
#include "core/debug.h"
#include "core/mem.h"
#include "orders/cmd.h"
#include "orders/dock.h"
#include "orders/dockproc.h"
#include "shiptypes/researchship.h"
#include "universe/aiship.h"
#include "universe/aitrack.h"
#include "universe/coll.h"
#include "universe/phys.h"
#include "universe/shipstatics.h"
#include "universe/univ.h"
#include "universe/univnew.h"

// Sound of a ship joining a station.
constexpr uint32_t RESEARCH_SOUND_LINKED = 0x80A;
// sin 60 and cos 60 degrees.
constexpr float RESEARCH_SIN60 = 0.866025403f;
// The rotation helpers used below take the cosine first and then the sine, so this pair makes a 60
// degree turn and negating the sine alone reverses it.
constexpr float RESEARCH_COS60 = 0.5f;

static ResearchLink* linkOf(const Ship* ship)
{
    return static_cast<ResearchLink*>(ship->researchLink);
}

// Both tests are needed: the flag marks membership and the record holds the data, and code that
// passes this check goes on to read the record.
static bool linked(const Ship* ship)
{
    return (ship->flags & SOF_Grouped) != 0 && ship->researchLink != nullptr;
}

// The master of a linked ship; the ship itself otherwise.
static Ship* masterOf(Ship* ship)
{
    return linked(ship) && linkOf(ship)->master != nullptr ? linkOf(ship)->master : ship;
}

// The result can be null, so callers test it first, except where researchPeer has already ruled
// null out.
static ResearchShipData* pairingOf(const Ship* ship)
{
    return researchShipData(ship);
}

// ---- partner search -------------------------------------------------------------

static bool researchPeer(const Ship* ship, const Ship* other)
{
    // The pairing data is tested here so that the partner search can read it for an accepted ship
    // without checking again.
    return other != ship && other->shipType == ResearchShip && (other->flags & SOF_Dead) == 0 &&
           other->owner == ship->owner && other->race == ship->race && pairingOf(other) != nullptr;
}

// Picks the ship to dock to and updates the pairing state of both ships, so a call is not a mere
// query. A ship with redock 1 is the open end of a station and is taken at once; failing that, the
// peer with the lowest birthTime becomes the founder of a new station. A ship that is itself an
// open end or an anchor gets null, which keeps a station from docking to its own members.
Ship* dockResearchPartnerFind(Ship* ship)
{
    ResearchShipData* own = pairingOf(ship);
    if (own == nullptr || own->redock == 1 || own->stationAnchor == 1) {
        return nullptr;
    }
    Ship* candidate = nullptr;
    for (ListNode* node = universe.ships.head; node != nullptr; node = node->next) {
        Ship* q = static_cast<Ship*>(node->object);
        if (!researchPeer(ship, q)) {
            continue;
        }
        ResearchShipData* other = pairingOf(q);
        if (other->redockPhase == 1) {
            // A ship with redockPhase 1 has handed the open end to a later ship, so it is neither
            // joined nor considered as a founder.
            continue;
        }
        if (other->redock == 1) {
            if (ship->race == R1) {
                other->redockPhase = 1;
                other->redock = 0;
                // The first race forms a chain in which each newcomer becomes the next open end.
                // lowerRow counts the places 0 to 5 and wraps: after a founder at 0, the next five
                // ships get 1 to 5 and the seventh gets 0 again.
                own->lowerRow = other->lowerRow == 5 ? 0 : other->lowerRow + 1;
                own->redock = 1;
            } else {
                // In the second race an open end serves several ships, with lowerRow as its
                // counter. A founder starts at 1 for its first partner, two more ships raise it to
                // 3, and the next one takes over as open end with its own counter at 0.
                if (other->lowerRow == 3) {
                    other->redock = 0;
                    other->redockPhase = 1;
                    own->redock = 1;
                    own->lowerRow = 0;
                } else {
                    other->lowerRow++;
                }
                if (linked(q)) {
                    if (ResearchShipData* master = pairingOf(masterOf(q))) {
                        // The count is kept on the station's master, whichever member is being
                        // docked to; linkUp sets it back to 0.
                        master->dockingUnderway++;
                    }
                }
            }
            own->pairMoving = 1;
            // dockTarget is copied along from the founder, so later ships share one station anchor
            // even when their direct partner is a different ship.
            own->dockTarget = other->dockTarget;
            own->partner = q;
            own->linkOrder = other->linkOrder + 1;
            return q;
        }
        // The strict comparison keeps the earlier ship in the list when two birth times are equal.
        if (candidate == nullptr || q->birthTime < candidate->birthTime) {
            candidate = q;
        }
    }
    // With nobody to pair with, the ship is made selectable and stays on its own.
    if (candidate == nullptr || pairingOf(candidate)->redockPhase != 0) {
        ship->flags |= SOF_Selectable;
        return nullptr;
    }
    ResearchShipData* founder = pairingOf(candidate);
    // The founder is its own dockTarget, and stationAnchor makes its own later searches return
    // null at the top of this function.
    founder->dockTarget = candidate;
    founder->stationAnchor = 1;
    candidate->flags |= SOF_Selectable;
    founder->linkOrder = 0;
    founder->lowerRow = ship->race == R1 ? 0 : 1;
    own->dockTarget = candidate;
    own->linkOrder = 1;
    own->pairMoving = 1;
    own->lowerRow = 1;
    own->partner = candidate;
    // The open end differs by race: the first race continues from the newcomer, the second keeps
    // filling the founder's points.
    if (ship->race == R1) {
        own->redock = 1;
    } else {
        founder->redock = 1;
        own->redock = 0;
    }
    return candidate;
}

// ---- link records -----------------------------------------------------------------

static ResearchLink* linkNew(uint32_t flags, Ship* master)
{
    // The block is zeroed before the list is initialised, so the order matters. The caller owns
    // the record and has to store it in researchLink; it is released when the ship leaves its
    // station or the station is dissolved.
    auto* link = static_cast<ResearchLink*>(memAlloc(sizeof(ResearchLink), 0));
    std::memset(static_cast<void*>(link), 0, sizeof *link);
    link->linkFlags = flags;
    link->master = master;
    listSetEmpty(&link->slaves);
    return link;
}

// Gives the ship a private copy of its statics, because joining ships raise the master's maxhealth
// and a write to the shared table would change other ships of the same type and race.
// SOF_OwnStatics records the ownership and makes a second call harmless.
void dockSlaveStaticCopy(Ship* ship)
{
    if ((ship->flags & SOF_OwnStatics) != 0) {
        return;
    }
    auto* copy = static_cast<ShipStatics*>(memAlloc(sizeof(ShipStatics), 0));
    std::memcpy(static_cast<void*>(copy), ship->statics, sizeof(ShipStatics));
    ship->statics = copy;
    ship->flags |= SOF_OwnStatics;
}

void dockSlaveStaticRestore(Ship* ship)
{
    if ((ship->flags & SOF_OwnStatics) == 0) {
        return;
    }
    ShipStatics* copy = static_cast<ShipStatics*>(ship->statics);
    // The shared table is put back before the copy is released, so the ship never points at freed
    // memory. Pointers into the copy held elsewhere become invalid here.
    ship->statics = univShipStatics(ship->shipType, ship->race);
    ship->flags &= ~uint32_t(SOF_OwnStatics);
    memRelease(copy);
}

// Expects a ship without a link record, since the field is overwritten. The record names the ship
// as its own master, so masterOf gives the same answer for a master and its slaves.
void dockMasterMake(Ship* ship)
{
    ship->researchLink = linkNew(RESEARCH_LINK_MASTER, ship);
    ship->flags |= SOF_Grouped;
    debugPrintf("\nSLAVE_TRADE: Just made master: %x", unsigned(ship->shipId));
    dockSlaveStaticCopy(ship);
}

// The ship joins the master's slaves with its pose relative to the master.
static void slaveLink(Ship* master, Ship* ship, ResearchLink* link)
{
    link->linkFlags = RESEARCH_LINK_SLAVE;
    link->master = master;
    // A slave loses its selectable flag, while the master's is left as it was.
    ship->flags = (ship->flags & ~uint32_t(SOF_Selectable)) | SOF_Grouped;
    listAppend(&linkOf(master)->slaves, &link->slaveNode, ship);
    // The pose is stored in the master's frame: the transposed rotation undoes the master's
    // orientation. With an unrotated master at (100, 0, 0) and a ship at (100, 0, 550),
    // relativePosition is (0, 0, 550). The ship must already be in its final pose, because
    // slavePlace reproduces exactly what is recorded here.
    const Vector3 offset = vecSub(ship->position, master->position);
    mat3TransposeTransformVec(&link->relativePosition, &offset, &master->rotation);
    Matrix3 transposed;
    mat3TransposeCopy(&master->rotation, &transposed);
    mat3Multiply(&link->relativeRotation, &transposed, &ship->rotation);
}

// Joins a ship to a master, and if the ship brings slaves of its own they are moved over first, so
// the result is one flat list and never a master below a master.
void dockSlaveAdd(Ship* master, Ship* ship)
{
    debugPrint("\nSLAVE_TRADE: Adding Slave to Master.");
    ResearchLink* link = linkOf(ship);
    if (link != nullptr) {
        // The head is read afresh on each pass, since detaching it moves the next slave up. Each
        // slave keeps its own record and has its pose taken again relative to the new master.
        while (link->slaves.head != nullptr) {
            Ship* slave = static_cast<Ship*>(link->slaves.head->object);
            listNodeDetach(link->slaves.head);
            slaveLink(master, slave, linkOf(slave));
        }
        if (ship != master && (link->linkFlags & RESEARCH_LINK_MASTER) != 0) {
            // A former master gives up its private statics before its maxhealth is read below, so
            // the value added there is the type's own.
            dockSlaveStaticRestore(ship);
        }
    } else {
        link = linkNew(RESEARCH_LINK_SLAVE, master);
        ship->researchLink = link;
    }
    slaveLink(master, ship, link);
    // The master must hold private statics by now, which dockMasterMake arranges. inverseHealth
    // has to follow maxhealth: two ships of 1000 give 2000 and an inverse of 0.0005.
    auto* statics = static_cast<ShipStatics*>(master->statics);
    statics->maxhealth += univShipStaticsOf(ship)->maxhealth;
    statics->inverseHealth = 1.0f / statics->maxhealth;
    master->health += ship->health;
}

void dockSlaveRemove(Ship* master, Ship* slave)
{
    ResearchLink* link = linkOf(slave);
    // The list node is part of the slave's record, so it has to leave the master's list before
    // that record is released. The loop stops right after the detach and does not read on from a
    // detached node.
    if (ResearchLink* masterLink = linkOf(master)) {
        for (ListNode* node = masterLink->slaves.head; node != nullptr; node = node->next) {
            if (node->object == slave) {
                listNodeDetach(node);
                break;
            }
        }
    }
    memRelease(link);
    slave->researchLink = nullptr;
    slave->flags &= ~uint32_t(SOF_Grouped);
    debugPrint("\nSLAVE_TRADE: Removing Slave");
    // Takes back the slave's current health, the counterpart of the addition made when it joined.
    master->health -= slave->health;
}

void dockMasterDelete(Ship* master)
{
    debugPrint("\nSLAVE_TRADE: Deleteing Master");
    ResearchLink* link = linkOf(master);
    if (link == nullptr) {
        return;
    }
    // Each removal detaches the head, which is what ends this loop. The slaves go first because
    // the list lives in the master's record, released just below.
    while (link->slaves.head != nullptr) {
        dockSlaveRemove(master, static_cast<Ship*>(link->slaves.head->object));
    }
    master->flags &= ~uint32_t(SOF_Grouped);
    memRelease(link);
    master->researchLink = nullptr;
    dockSlaveStaticRestore(master);
}

// Cleans up the links of a dead ship. A dead master dissolves the whole station and leaves the
// other ships unlinked, with no successor chosen; a dead slave leaves alone. Without a link
// nothing happens.
void dockSlaveDied(Ship* ship)
{
    ResearchLink* link = linkOf(ship);
    if (link == nullptr) {
        return;
    }
    debugPrint("\nSLAVE_TRADE: cleaning up dead slave/master");
    if ((link->linkFlags & RESEARCH_LINK_SLAVE) == 0) {
        dockMasterDelete(ship);
        return;
    }
    debugPrint("\nSlave Died.");
    Ship* master = link->master;
    // If the master has already lost its record there is no list or pooled health to correct, and
    // the slave just drops its own record.
    if (master != nullptr && master->researchLink != nullptr) {
        dockSlaveRemove(master, ship);
    } else {
        memRelease(link);
        ship->researchLink = nullptr;
        ship->flags &= ~uint32_t(SOF_Grouped);
    }
}

// The inverse of the pose taken in slaveLink: the stored offset and rotation are turned by the
// master's present rotation. The bounds are refreshed because the position is written directly.
static void slavePlace(const Ship* master, Ship* slave)
{
    const ResearchLink* slaveLink = linkOf(slave);
    Vector3 offset;
    mat3TransformVec(&offset, &master->rotation, &slaveLink->relativePosition);
    slave->position = vecAdd(master->position, offset);
    mat3Multiply(&slave->rotation, &master->rotation, &slaveLink->relativeRotation);
    collUpdateWorldBounds(slave);
}

// Reads the master's current pose, so the master must have moved first in the tick or its slaves
// trail one step behind.
void dockSlavesFollow(Ship* master)
{
    ResearchLink* link = linkOf(master);
    if (link == nullptr) {
        return;
    }
    for (ListNode* node = link->slaves.head; node != nullptr; node = node->next) {
        Ship* slave = static_cast<Ship*>(node->object);
        slave->motionBits = master->motionBits;
        // The pose the integration produces is overwritten by slavePlace on the next line, which
        // keeps the station rigid.
        physIntegrateShip(slave, universe.step);
        slavePlace(master, slave);
    }
}

// Sets the poses without integrating the slaves, so no time passes for them.
void dockSlavesPlace(Ship* master)
{
    if (ResearchLink* link = linkOf(master)) {
        for (ListNode* node = link->slaves.head; node != nullptr; node = node->next) {
            slavePlace(master, static_cast<Ship*>(node->object));
        }
    }
}

// The flag goes on the master even when the ship docks to a slave, because the slaves take their
// pose from the master. An unlinked host is left unmarked.
void researchDockHoldSet(Ship* host)
{
    if (linked(host)) {
        masterOf(host)->flags2 |= SHIP2_ResearchHold;
    }
}

void researchDockHoldClear(Ship* host)
{
    if (linked(host)) {
        masterOf(host)->flags2 &= ~SHIP2_ResearchHold;
    }
}

// Any linked research ship of the same owner counts, slaves as well as masters. The search ends
// with 0 once six unlinked ones have been met.
int32_t researchLinkedMasterExists(const Ship* ship)
{
    int32_t unlinked = 0;
    for (const ListNode* node = universe.ships.head; node != nullptr && unlinked < 6; node = node->next) {
        const Ship* other = static_cast<const Ship*>(node->object);
        if (other->shipType != ResearchShip || other->owner != ship->owner) {
            continue;
        }
        if (linked(other)) {
            return 1;
        }
        unlinked++;
    }
    return 0;
}

// Counts the owner's research ships, the given ship included.
static int32_t researchShipCount(const Ship* ship)
{
    int32_t count = 0;
    for (const ListNode* node = universe.ships.head; node != nullptr; node = node->next) {
        const Ship* other = static_cast<const Ship*>(node->object);
        count += other->shipType == ResearchShip && other->owner == ship->owner ? 1 : 0;
    }
    return count;
}

// ---- the procedures -----------------------------------------------------------------

static bool instantly(const GroupOrder* order)
{
    return (order->dockFlags & DOCK_INSTANTLY) != 0;
}

// Valid from state 0 of the dock procedure onward, when blockNew has run.
static DockResearchBlock* blockOf(Ship* ship)
{
    return static_cast<DockResearchBlock*>(ship->dockData);
}

static void blockNew(Ship* ship)
{
    // The ship owns its dockData, so the block left by an earlier docking is released before the
    // new one takes its place.
    memRelease(ship->dockData);
    auto* block = static_cast<DockResearchBlock*>(memAlloc(sizeof(DockResearchBlock), 0));
    *block = {int32_t(sizeof(DockResearchBlock)), 0, 0, 0};
    ship->dockData = block;
}

static void underwaySet(Ship* host, int32_t value)
{
    if (ResearchShipData* master = pairingOf(masterOf(host))) {
        master->dockingUnderway = value;
    }
}

static void speech(Ship* ship, uint32_t event, int32_t variation)
{
    speechEventRequest(ship, event, variation, 0, ship->owner != nullptr ? ship->owner->index : 0, 0, 0.0f, 0);
}

// Returns null for a missing table or an index out of range, so callers also use it to test
// whether a point exists.
static const DockStaticPoint* pointOf(const Ship* ship, int32_t index)
{
    const DockStaticTable* table = univShipStaticsOf(ship)->dockStaticInfo;
    return table != nullptr && index >= 0 && index < table->numDockPoints ? &table->dockstaticpoints[index] : nullptr;
}

static int32_t pointUsers(const Ship* ship, int32_t index)
{
    const auto* status = static_cast<const DockStatus*>(ship->dockStatus);
    // An unknown point counts as having one user, so it looks taken and is not chosen as free.
    return status != nullptr && index >= 0 && index < status->numDockPoints ? status->points[index].users : 1;
}

static void pointMarkUsed(Ship* ship, int32_t index)
{
    auto* status = static_cast<DockStatus*>(ship->dockStatus);
    if (status != nullptr && index >= 0 && index < status->numDockPoints) {
        status->points[index].users++;
    }
}

// Reserves the host's point and marks the ship's own one.
static void pointsTake(GroupOrder* order, Ship* ship, Ship* host, int32_t hostIndex, int32_t ownIndex)
{
    // Both ends of the joint are marked. The ship's own point must count as used too, because the
    // ship may become a host later and pointUsers is then asked about it. dockPoint is needed by
    // pointDirection in the later states.
    DockResearchBlock* block = blockOf(ship);
    block->hostPointIndex = hostIndex;
    block->ownPointIndex = ownIndex;
    ship->dockPoint = const_cast<DockStaticPoint*>(pointOf(host, hostIndex));
    if (!instantly(order)) {
        speech(ship, SPEECH_ResearchDocking, 0);
    }
    dockPointReserve(ship, host, hostIndex);
    pointMarkUsed(ship, ownIndex);
}

// Columns of the rotation: 0 is up, 1 is right and 2 is heading, the same order poseTake writes
// them in.
static Vector3 axis(const Ship* ship, int32_t column)
{
    const Matrix3& r = ship->rotation;
    return column == 0 ? Vector3{r.m11, r.m21, r.m31}
                       : (column == 1 ? Vector3{r.m12, r.m22, r.m32} : Vector3{r.m13, r.m23, r.m33});
}

// The host point's world direction.
static Vector3 pointDirection(const Ship* host, const Ship* ship)
{
    // Uses the ship's dockPoint, so pointsTake has to come first. The direction turns with the
    // host and is worked out again on each use.
    Vector3 direction;
    mat3TransformVec(&direction, &host->rotation, &ship->dockPoint->conenormal);
    return direction;
}

// State 2 of both races: wait near the station until the host has arrived.
static void waitForHost(GroupOrder* order, Ship* ship, Ship* host)
{
    // A host still flying to its own place would drag the docking targets along, so the ship waits
    // until the host's pairMoving is cleared on parking. Meanwhile it gathers around the station's
    // anchor, halting once within 1500 of it.
    const ResearchShipData* hostPairing = pairingOf(host);
    if (hostPairing == nullptr || hostPairing->pairMoving == 0 || instantly(order)) {
        ship->dockState = 1;
        return;
    }
    const Ship* near = hostPairing->dockTarget != nullptr ? hostPairing->dockTarget : host;
    if (aitrackWithinCubeOfPoint(ship, &near->position, 1500.0f)) {
        aitrackHaltMotion(ship);
    } else {
        aishipNavigateToPoint(ship, &near->position, 3, 0.0f, nullptr);
    }
}

// States 0 and 2 of both races: the block, then the wait near the station;
// false while the procedure waits this tick.
static bool researchDockStart(GroupOrder* order, Ship* ship, Ship* host)
{
    // An instant docking runs through states 0, 2 and 1 in a single call and returns true at once.
    // Otherwise state 1 is first handled on the next tick, even if the host was ready straight
    // away.
    if (ship->dockState == 0) {
        blockNew(ship);
        ship->dockState = 2;
    }
    if (ship->dockState == 2) {
        waitForHost(order, ship, host);
        return ship->dockState == 1 && instantly(order);
    }
    return true;
}

// Flies to target; 1 once within the cube (and turned, when a pose is given).
static int32_t flyTo(Ship* ship, const Ship* host, const Vector3& target, uint32_t flags, float speed, float cube,
                     const Vector3* heading, const Vector3* up, float accuracy)
{
    // Starts at 1 so that without a heading the position alone decides. Turning and flying are
    // ordered in the same tick, and both have to be satisfied together.
    int32_t turned = 1;
    if (heading != nullptr) {
        turned = aitrackTurnToHeadingAndUp(ship, heading, up, accuracy);
    }
    aishipNavigateToPoint(ship, &target, flags, speed, &host->velocity);
    return aitrackWithinCubeOfPoint(ship, &target, cube) && turned ? 1 : 0;
}

// The exact pose at the end of the final approach.
static void poseTake(Ship* ship, const Vector3& position, const Vector3& heading, const Vector3& up)
{
    // The cross product completes the frame, so heading and up must be perpendicular unit vectors.
    // Taking the exact pose removes the small error the flight tolerances allow, which slaveLink
    // would otherwise record for good.
    Vector3 right;
    vecCross(&right, &heading, &up);
    mat3FromColumns(&ship->rotation, &up, &right, &heading);
    ship->position = position;
    ship->velocity = {0.0f, 0.0f, 0.0f};
    collUpdateWorldBounds(ship);
}

// The host's dockHostRef for the ship once it parks: the host's master, else
// the host's own dock host, else the host.
static Ship* parkedHostRef(Ship* host)
{
    if (linked(host)) {
        return masterOf(host);
    }
    return host->dockHostRef != nullptr ? host->dockHostRef : host;
}

// Linking: the ship joins the station; false while it must wait for a
// station to form elsewhere.
static bool linkUp(GroupOrder* order, Ship* ship, Ship* host)
{
    // Decides whether the ship may join now. An unlinked host would have to become a new master,
    // which is held back while the owner has more than two research ships and one of them is
    // already linked; with two ships the host becomes master directly. On false the caller keeps
    // its state and tries again next tick.
    ship->velocity = {0.0f, 0.0f, 0.0f};
    if (!linked(host) && researchShipCount(host) > 2 && researchLinkedMasterExists(host) && !instantly(order)) {
        return false;
    }
    Ship* master = host;
    if (!linked(host)) {
        dockMasterMake(host);
    } else {
        master = masterOf(host);
    }
    researchDockHoldClear(master);
    // Linking at once, the ship takes the pose its flight would end in: at
    // its host's point, not at a point of the master.
    if (instantly(order)) {
        // This has to come before dockSlaveAdd, which records the pose relative to the master.
        researchShipRotateStep(host, ship, blockOf(ship)->hostPointIndex);
    }
    dockSlaveAdd(master, ship);
    underwaySet(master, 0);
    if (!instantly(order)) {
        speech(ship, SPEECH_ResearchLinked, 0);
        soundEventPlaySound(ship, RESEARCH_SOUND_LINKED, nullptr);
    }
    return true;
}

// The first race's orientation at the parallel park and final approach.
static void r1Pose(const Ship* host, const DockResearchBlock* block, Vector3* heading, Vector3* up)
{
    // Turns the host's frame 60 degrees about its own up axis, so up stays the same and the
    // heading swings round. Six ships at 60 degrees each close a full circle of 360, matching the
    // wrap of lowerRow after 5.
    Matrix3 turn;
    mat3RotX(&turn, RESEARCH_COS60, block->hostPointIndex == 0 ? RESEARCH_SIN60 : -RESEARCH_SIN60);
    Matrix3 pose;
    mat3Multiply(&pose, &host->rotation, &turn);
    *heading = {pose.m13, pose.m23, pose.m33};
    *up = {pose.m11, pose.m21, pose.m31};
}

// Only a ship with lowerRow 0 is shifted along its host's up axis. As the founder does not dock,
// the first such ship is the seventh, which thereby starts a new level instead of overlapping the
// closed ring.
static Vector3 r1Vertical(const Ship* ship, const Ship* host, float vertical)
{
    const ResearchShipData* own = pairingOf(ship);
    return own != nullptr && own->lowerRow == 0 ? vecScaled(axis(host, 0), vertical) : Vector3{0.0f, 0.0f, 0.0f};
}

static void r1Park(GroupOrder* order, Ship* ship, Ship* host)
{
    if (ResearchShipData* own = pairingOf(ship)) {
        // Clearing pairMoving releases a ship that waits for this one in waitForHost.
        own->pairMoving = 0;
    }
    ship->dockHostRef = parkedHostRef(host);
    if (!instantly(order)) {
        speech(ship, SPEECH_ResearchDocking, 1);
    }
    ship->dockState = 5;
}

// A normal docking passes through states 0, 2, 1, 3, 5, 6 and 7; an instant one goes from 1 to 5
// to 7 within a single call. State 7 is the resting state and keeps returning DOCK_PROC_DOCKING,
// so DOCK_PROC_DONE means the ship could not join.
int32_t dockProcResearchR1(GroupOrder* order, Ship* ship, Ship* host)
{
    const ResearchShipStatics keys = researchShipStaticsGet(ship);
    if (!researchDockStart(order, ship, host)) {
        return DOCK_PROC_DOCKING;
    }
    DockResearchBlock* block = blockOf(ship);
    const Vector3 vertical = r1Vertical(ship, host, keys.R1VerticalDockDistance);
    switch (ship->dockState) {
    case 1:
        if (linked(host)) {
            underwaySet(host, 1);
        }
        // Point 0 of the host taken: the ship cannot join here and gives up.
        if (pointOf(host, 0) == nullptr || pointOf(ship, 1) == nullptr || pointUsers(host, 0) != 0) {
            return DOCK_PROC_DONE;
        }
        // The ship takes the host's point 0 with its own point 1, which leaves its own point 0
        // free for the next ship in the chain.
        pointsTake(order, ship, host, 0, 1);
        if (!instantly(order)) {
            ship->dockState = 3;
            return DOCK_PROC_DOCKING;
        }
        r1Park(order, ship, host);
        break;
    case 3: {
        underwaySet(host, 1);
        // The first target lies well ahead of the host and out to its side. For an unrotated host
        // at the origin with a point direction of (0, 1, 0) it is (0, 550, 900); state 5 moves it
        // back to (0, 550, 500), and state 6 closes in along the point's direction alone.
        const Vector3 target = vecAdd(vecAdd(vecAdd(host->position, vecScaled(axis(host, 2), 900.0f)),
                                             vecScaled(pointDirection(host, ship), 550.0f)),
                                      vertical);
        const bool hostMoved = vecLengthSquared(host->velocity) > 0.0f;
        if (flyTo(ship, host, target, 7, hostMoved ? univShipStaticsOf(ship)->maxvelocity * 0.5f : 0.0f, 75.0f,
                  nullptr, nullptr, 0.0f)) {
            r1Park(order, ship, host);
        }
        return DOCK_PROC_DOCKING;
    }
    case 5: {
        underwaySet(host, 1);
        Vector3 heading;
        Vector3 up;
        r1Pose(host, block, &heading, &up);
        const Vector3 target = vecAdd(vecAdd(vecAdd(host->position, vecScaled(axis(host, 2), 500.0f)),
                                             vecScaled(pointDirection(host, ship), 550.0f)),
                                      vertical);
        // The ship has to be turned nearly into its final pose before the close approach starts;
        // state 6 then asks for 2 instead of 100 and 0.999 instead of 0.99.
        if (flyTo(ship, host, target, 4, 0.0f, 100.0f, &heading, &up, 0.99f)) {
            speech(ship, SPEECH_ResearchDocking, 2);
            ship->dockState = 6;
        }
        return DOCK_PROC_DOCKING;
    }
    case 6: {
        underwaySet(host, 1);
        researchDockHoldSet(host);
        Vector3 heading;
        Vector3 up;
        r1Pose(host, block, &heading, &up);
        const Vector3 target =
            vecAdd(vecAdd(host->position, vecScaled(pointDirection(host, ship), keys.R1final_dock_distance)), vertical);
        if (!flyTo(ship, host, target, 0, 0.0f, 2.0f, &heading, &up, 0.999f)) {
            return DOCK_PROC_DOCKING;
        }
        poseTake(ship, target, heading, up);
        break;
    }
    default:
        return DOCK_PROC_DOCKING;
    }
    if (ship->dockState == 5 && !instantly(order)) {
        return DOCK_PROC_DOCKING;
    }
    // An instant docking skips both approach flights and takes the pose state 6 would have ended
    // in.
    if (instantly(order) && ship->dockState == 5) {
        Vector3 heading;
        Vector3 up;
        r1Pose(host, block, &heading, &up);
        const Vector3 target =
            vecAdd(vecAdd(host->position, vecScaled(pointDirection(host, ship), keys.R1final_dock_distance)), vertical);
        poseTake(ship, target, heading, up);
    }
    // If linking has to wait, the state stays at 6 and the next tick flies to the pose and tries
    // again.
    if (linkUp(order, ship, host)) {
        ship->dockState = 7;
    }
    return DOCK_PROC_DOCKING;
}

// The states run 0, 2, 1, 3, 4 and 5, with 5 as the resting state. An instant docking falls
// through 1, 3 and 4 in one call.
int32_t dockProcResearchR2(GroupOrder* order, Ship* ship, Ship* host)
{
    const ResearchShipStatics keys = researchShipStaticsGet(ship);
    if (!researchDockStart(order, ship, host)) {
        return DOCK_PROC_DOCKING;
    }
    DockResearchBlock* block = blockOf(ship);
    switch (ship->dockState) {
    case 1: {
        if (linked(host)) {
            underwaySet(host, 1);
        }
        int32_t hostIndex = -1;
        const ResearchShipData* own = pairingOf(ship);
        // A ship chosen as the next open end goes to point 3, from where the station continues.
        // The others take the first free point of 0 to 2 and turn to 3 when those are used.
        if (own != nullptr && own->redock == 1) {
            hostIndex = 3;
        } else {
            for (int32_t i = 0; i < 3 && hostIndex < 0; i++) {
                hostIndex = pointOf(host, i) != nullptr && pointUsers(host, i) == 0 ? i : -1;
            }
            if (hostIndex < 0 && pointOf(host, 3) != nullptr && pointUsers(host, 3) == 0) {
                hostIndex = 3;
            }
        }
        if (hostIndex < 0 || pointOf(host, hostIndex) == nullptr) {
            return DOCK_PROC_DONE;
        }
        // The ship's own point 4 is used for the joint, so its points 0 to 3 remain for ships that
        // dock to it later.
        pointsTake(order, ship, host, hostIndex, 4);
        ship->dockState = 3;
        if (!instantly(order)) {
            return DOCK_PROC_DOCKING;
        }
        [[fallthrough]];
    }
    case 3: {
        underwaySet(host, 1);
        researchDockHoldSet(host);
        Vector3 at;
        dockPointWorldPosition(&at, host, ship, ship->dockPoint);
        const Vector3 target = vecAdd(at, vecScaled(pointDirection(host, ship), 600.0f));
        // The instant test comes first so that no flight order is given at all in that case.
        if (!instantly(order) && !flyTo(ship, host, target, 3, 0.0f, 255.0f, nullptr, nullptr, 0.0f)) {
            return DOCK_PROC_DOCKING;
        }
        if (ResearchShipData* pairing = pairingOf(ship)) {
            // Ships waiting for this one as their host may choose their points from now on.
            pairing->pairMoving = 0;
        }
        ship->dockHostRef = parkedHostRef(host);
        if (!instantly(order)) {
            speech(ship, SPEECH_ResearchDocking, 2);
        }
        ship->dockState = 4;
        if (!instantly(order)) {
            return DOCK_PROC_DOCKING;
        }
        [[fallthrough]];
    }
    case 4: {
        underwaySet(host, 1);
        researchDockHoldSet(host);
        Vector3 at;
        dockPointWorldPosition(&at, host, ship, ship->dockPoint);
        const Vector3 direction = pointDirection(host, ship);
        Vector3 target;
        Vector3 heading;
        Vector3 up;
        if (block->hostPointIndex == 4) {
            target = vecAdd(at, vecScaled(direction, 100.0f));
            heading = vecScaled(direction, -1.0f);
            up = axis(host, 0);
        } else {
            target = vecAdd(at, vecScaled(direction, keys.R2DockFinalDistance));
            heading = direction;
            // The ship faces outward along the point's direction. At points 0 to 2 its up is the
            // host's heading; at point 3 it is the host's up turned 60 degrees about the host's
            // heading, so the part of the station built on from there is rotated against this one.
            if (block->hostPointIndex < 3) {
                up = axis(host, 2);
            } else {
                Matrix3 turn;
                mat3RotZ(&turn, RESEARCH_COS60, RESEARCH_SIN60);
                Matrix3 pose;
                mat3Multiply(&pose, &host->rotation, &turn);
                up = {pose.m11, pose.m21, pose.m31};
            }
        }
        if (!instantly(order) && !flyTo(ship, host, target, 0, 0.0f, 2.0f, &heading, &up, 0.999f)) {
            return DOCK_PROC_DOCKING;
        }
        poseTake(ship, target, heading, up);
        // On a refusal the state stays at 4, so the final pose is held and linking is tried again
        // next tick.
        if (linkUp(order, ship, host)) {
            ship->dockState = 5;
        }
        return DOCK_PROC_DOCKING;
    }
    default:
        return DOCK_PROC_DOCKING;
    }
}
