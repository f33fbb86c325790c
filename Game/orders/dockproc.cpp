// Dock procedures: the host types' dock and launch procedures, the flight
// steps they are built from, the named point lists and their binding.
#include "orders/dockproc.h"

#include <cmath>
#include <cstring>
#include <strings.h>

#include "ai/aivar.h"
#include "audio/chatter.h"
#include "core/mem.h"
#include "core/rng.h"
#include "core/tweakfiles.h"
#include "orders/cmd.h"
#include "orders/dock.h"
#include "orders/dockresearch.h"
#include "orders/protect.h"
#include "render/shipanim.h"
#include "script/sp.h"
#include "script/tut.h"
#include "shiptypes/mothership.h"
#include "shiptypes/salcap.h"
#include "universe/aiship.h"
#include "universe/aitrack.h"
#include "universe/attach.h"
#include "universe/coll.h"
#include "universe/shipstatics.h"
#include "universe/univ.h"
#include "universe/univdeath.h"
#include "universe/univnew.h"

// ---- named point lists --------------------------------------------------------

// A list of point names and, once resolved against its host's statics,
// their indices (ending with -1; empty until resolved).
constexpr int DOCK_NAMES_MAX = 13;
// Pairs the point names with the table indices they resolve to. The array must also hold the null
// that ends the names, so a list takes at most 12 names; the second private mothership lists use
// all 12. Once resolved, indices ends with -1 one slot after the last name, so both arrays need
// the same length.
struct DockNames {
    const char* names[DOCK_NAMES_MAX];
    int8_t indices[DOCK_NAMES_MAX];
};

// Ends the names with a null and sets the first index to -1. The remaining indices start as 0,
// which is a valid table index, so a reader must stop at the first negative entry; that is what
// makes an unresolved list read as empty.
#define DOCK_NAMES(...) DockNames{{__VA_ARGS__, nullptr}, {-1}}

static DockNames r1AsfCorvettes = DOCK_NAMES("Corv0", "Corv1", "Corv2", "Corv3");
static DockNames r1AsfFighters = DOCK_NAMES("FightL0", "FightL1", "FightL2", "FightL3", "FightL4", "FightR0",
                                            "FightR1", "FightR2", "FightR3", "FightR4");
static DockNames r2AsfCorvettes = DOCK_NAMES("Corv0", "Corv1", "Corv2", "Corv3");
static DockNames r2AsfFighters = DOCK_NAMES("Fight0", "Fight1", "Fight2", "Fight3", "Fight4", "Fight5", "Fight6",
                                            "Fight7", "Fight8", "Fight9");
static DockNames r1CarrierIn = DOCK_NAMES("In0", "In1");
static DockNames r1CarrierRes = DOCK_NAMES("Res0", "Res1");
static DockNames r1CarrierOut = DOCK_NAMES("Out0", "Out1");
static DockNames r1CarrierFrigate = DOCK_NAMES("Frigate");
static DockNames r2CarrierIn = DOCK_NAMES("In1", "In2");
static DockNames r2CarrierOut = DOCK_NAMES("Out1", "Out2");
static DockNames r2CarrierFrigate = DOCK_NAMES("Frigate");
static DockNames r2CarrierRes = DOCK_NAMES("Res0", "Res1");
static DockNames r1MothershipIn = DOCK_NAMES("In", "In1");
static DockNames r1MothershipOut = DOCK_NAMES("Out", "Out1");
static DockNames r1MothershipFrigate = DOCK_NAMES("Frigate");
static DockNames r1MothershipBig = DOCK_NAMES("Big");
static DockNames r1MothershipRes = DOCK_NAMES("ResU", "ResD");
static DockNames r2MothershipIn = DOCK_NAMES("In0", "In1");
static DockNames r2MothershipOut = DOCK_NAMES("Out0", "Out1");
static DockNames r2MothershipBig = DOCK_NAMES("Big");
static DockNames r2MothershipRes = DOCK_NAMES("Res0", "Res1");
static DockNames p1MothershipIn = DOCK_NAMES("In");
static DockNames p1MothershipOut = DOCK_NAMES("Out", "Out1");
static DockNames p2MothershipIn =
    DOCK_NAMES("In", "In1", "In2", "In3", "In4", "In5", "In6", "In7", "In8", "In9", "In10", "In11");
static DockNames p2MothershipOut =
    DOCK_NAMES("Out", "Out1", "Out2", "Out3", "Out4", "Out5", "Out6", "Out7", "Out8", "Out9", "Out10", "Out11");
static DockNames r1RepairLatch = DOCK_NAMES("Latch");
static DockNames r2RepairLatch = DOCK_NAMES("Latch");
static DockNames r1CollectorCorvettes = DOCK_NAMES("Fight0");
static DockNames r1CollectorOthers = DOCK_NAMES("Corv0");
static DockNames r2CollectorCorvettes = DOCK_NAMES("Fight0");
static DockNames r2CollectorOthers = DOCK_NAMES("Corv0");
static DockNames r1ControllerCollectors = DOCK_NAMES("Res");
static DockNames r1ControllerCorvettes = DOCK_NAMES("CorvL", "CorvR");
static DockNames r1ControllerFighters = DOCK_NAMES("FightL0", "FightL1", "FightL2", "FightR0", "FightR1", "FightR2");
static DockNames r2ControllerCollectors = DOCK_NAMES("Res");
static DockNames r2ControllerCorvettes = DOCK_NAMES("Corv0", "Corv1");
static DockNames r2ControllerFighters = DOCK_NAMES("Fight0", "Fight1", "Fight2", "Fight3", "Fight4", "Fight5");
static DockNames fuelPodLatches = DOCK_NAMES("FightL0", "FightL1", "FightL2", "FightR0", "FightR1", "FightR2");
static DockNames junkYardLatches = DOCK_NAMES("dawg");

// The position in this array is the set number that dockBigHostStart stores in the ship's block: 0
// to 5 are the normal bays, 6 to 11 the "Frigate" and "Big" ones. Reordering the array changes
// what a stored number means. Sets 9 and 11 lead to the same list, so an R2 mothership has one bay
// for both cases.
static DockNames* const dockEntrySets[12] = {
    &r1CarrierIn,      &r2CarrierIn,      &r1MothershipIn,  &r2MothershipIn,  &p1MothershipIn,      &p2MothershipIn,
    &r1CarrierFrigate, &r2CarrierFrigate, &r1MothershipBig, &r2MothershipBig, &r1MothershipFrigate, &r2MothershipBig,
};
// Indexed by the latchSet of dockBigHostStart: 0 and 1 for carriers, 2 and 3 for motherships, R1
// before R2. Here resource collectors latch on outside instead of flying in.
static DockNames* const dockLatchSets[4] = {&r1CarrierRes, &r2CarrierRes, &r1MothershipRes, &r2MothershipRes};
static DockNames* const dockRepairLists[2] = {&r1RepairLatch, &r2RepairLatch};
// Two lists for each race, indexed by 2 * race plus 0 for a corvette or 1 for another ship, so an
// R2 fighter gets entry 3. The pairing follows this index and not the point names: a corvette goes
// to the point called "Fight0".
static DockNames* const dockCollectorLists[4] = {&r1CollectorCorvettes, &r1CollectorOthers, &r2CollectorCorvettes,
                                                 &r2CollectorOthers};
static DockNames* const dockSupportLists[4] = {&r1AsfCorvettes, &r1AsfFighters, &r2AsfCorvettes, &r2AsfFighters};
// Three lists for each race in the order collectors, corvettes, fighters, indexed by 3 * race plus
// that place. An R2 fighter gets 3 + 2 = 5. dockProcResourceController and dockStaticInit both
// rely on this order.
static DockNames* const dockControllerLists[6] = {&r1ControllerCollectors, &r1ControllerCorvettes,
                                                  &r1ControllerFighters,   &r2ControllerCollectors,
                                                  &r2ControllerCorvettes,  &r2ControllerFighters};

// A shared empty list for set numbers out of range. Callers can walk it like a resolved list and
// find no point, which spares them a null check.
static const int8_t dockNoPoints[1] = {-1};

// Looks each name up in the host's table and stores the index in the same slot. A name the table
// lacks is fatal in dockPointIndexFind, so a resolved list has no gaps. Indices are narrowed to
// int8_t, which limits usable table positions to 127.
static void dockNamesResolve(DockNames* list, const DockStaticTable* table)
{
    int i = 0;
    for (; list->names[i] != nullptr; i++) {
        list->indices[i] = int8_t(dockPointIndexFind(list->names[i], table));
    }
    // Overwrites the slot after the last name, which otherwise still holds 0 and would be read as
    // a further point.
    list->indices[i] = -1;
}

static void dockNamesResolveAll(std::initializer_list<DockNames*> lists, const DockStaticTable* table)
{
    for (DockNames* list : lists) {
        dockNamesResolve(list, table);
    }
}

// Turns a stored set number into its index list. A number outside 0 to 11 gives the empty list, so
// the search for a bay finds none.
const int8_t* dockEntrySetGet(int32_t set)
{
    return set >= 0 && set < 12 ? dockEntrySets[set]->indices : dockNoPoints;
}

const int8_t* dockLatchSetGet(int32_t set)
{
    return set >= 0 && set < 4 ? dockLatchSets[set]->indices : dockNoPoints;
}

// ---- binding ----------------------------------------------------------------

void dockStaticInit(ShipStatics* statics, int32_t shipType, int32_t race)
{
    // Sets the defaults first, so a host type without a case below still gets a working dock and
    // launch procedure. Latch hosts then set launchFunction to null, because their ships never go
    // inside and have no launch to run.
    statics->dockFunction = dockProcDefault;
    statics->launchFunction = dockProcDefaultLaunch;
    // The lists are module statics, shared by the hosts of one type and race, and hold indices
    // into this table. They are empty until this binding has run for that type and race, and a
    // ship that docks before then finds no point.
    const DockStaticTable* table = statics->dockStaticInfo;
    switch (shipType) {
    case AdvanceSupportFrigate:
        statics->dockFunction = dockProcSupportFrigate;
        statics->launchFunction = nullptr;
        if (race == R1) {
            dockNamesResolveAll({&r1AsfFighters, &r1AsfCorvettes}, table);
        } else if (race == R2) {
            dockNamesResolveAll({&r2AsfFighters, &r2AsfCorvettes}, table);
        }
        break;
    case Carrier:
        statics->dockFunction = dockBigHostDockStep;
        statics->launchFunction = dockBigHostLaunchStep;
        if (race == R1) {
            dockNamesResolveAll({&r1CarrierIn, &r1CarrierRes, &r1CarrierOut, &r1CarrierFrigate}, table);
        } else if (race == R2) {
            dockNamesResolveAll({&r2CarrierIn, &r2CarrierOut, &r2CarrierFrigate, &r2CarrierRes}, table);
        }
        break;
    case Mothership:
        statics->dockFunction = dockBigHostDockStep;
        statics->launchFunction = dockBigHostLaunchStep;
        if (race == R1) {
            dockNamesResolveAll({&r1MothershipIn, &r1MothershipOut, &r1MothershipFrigate, &r1MothershipBig,
                                 &r1MothershipRes},
                                table);
        } else if (race == R2) {
            dockNamesResolveAll({&r2MothershipIn, &r2MothershipOut, &r2MothershipBig, &r2MothershipRes}, table);
        }
        break;
    case P1Mothership:
        statics->dockFunction = dockBigHostDockStep;
        statics->launchFunction = dockBigHostLaunchStep;
        dockNamesResolveAll({&p1MothershipIn, &p1MothershipOut}, table);
        break;
    case P2Mothership:
        statics->dockFunction = dockBigHostDockStep;
        statics->launchFunction = dockBigHostLaunchStep;
        dockNamesResolveAll({&p2MothershipIn, &p2MothershipOut}, table);
        break;
    case RepairCorvette:
        statics->dockFunction = dockProcRepairCorvette;
        statics->launchFunction = nullptr;
        // The race is used as an array index here, which needs R1 and R2 to be 0 and 1. The check
        // keeps other races from reading past the array; they get the procedure but no resolved
        // list.
        if (race == R1 || race == R2) {
            dockNamesResolve(dockRepairLists[race], table);
        }
        break;
    case ResearchShip:
        statics->dockFunction = race == R1 ? dockProcResearchR1 : dockProcResearchR2;
        statics->launchFunction = nullptr;
        break;
    case ResourceCollector:
        statics->dockFunction = dockProcResourceCollector;
        statics->launchFunction = nullptr;
        if (race == R1 || race == R2) {
            dockNamesResolveAll({dockCollectorLists[2 * race], dockCollectorLists[2 * race + 1]}, table);
        }
        break;
    case ResourceController:
        statics->dockFunction = dockProcResourceController;
        statics->launchFunction = nullptr;
        if (race == R1 || race == R2) {
            dockNamesResolveAll({dockControllerLists[3 * race], dockControllerLists[3 * race + 1],
                                 dockControllerLists[3 * race + 2]},
                                table);
        }
        break;
    case P2FuelPod:
        statics->dockFunction = dockProcFuelPod;
        statics->launchFunction = nullptr;
        dockNamesResolve(&fuelPodLatches, table);
        break;
    case JunkYardHQ:
        statics->dockFunction = dockProcJunkYardHQ;
        statics->launchFunction = nullptr;
        dockNamesResolve(&junkYardLatches, table);
        break;
    default:
        break;
    }
}

int32_t dockProcedureRun(GroupOrder* order, Ship* ship, Ship* host)
{
    const auto procedure = univShipStaticsOf(host)->dockFunction;
    // A host type whose statics bind no dock procedure falls back to the plain flight to the
    // host's centre.
    return procedure != nullptr ? procedure(order, ship, host) : dockProcDefault(order, ship, host);
}

// ---- geometry -----------------------------------------------------------------

static const ShipStatics* staticsOf(const Ship* ship)
{
    return univShipStaticsOf(ship);
}

// Gives null for a host without a table or an index outside it, -1 included. Point searches skip
// such an entry, and a drone without a point takes the null as its sign to do without one.
static const DockStaticPoint* dockTablePoint(const Ship* host, int32_t index)
{
    const DockStaticTable* table = staticsOf(host)->dockStaticInfo;
    return table != nullptr && index >= 0 && index < table->numDockPoints ? &table->dockstaticpoints[index] : nullptr;
}

static int32_t dockPointUsers(const Ship* host, int32_t index)
{
    const auto* status = static_cast<const DockStatus*>(host->dockStatus);
    // A host without a dock status, or an index outside it, counts as one user. The searches
    // accept a point at 0 users, so an unknown point reads as taken and is never handed out.
    return status != nullptr && index >= 0 && index < status->numDockPoints ? status->points[index].users : 1;
}

// The override offset is in the host's own axes, so it has to be added before the rotation; added
// afterwards it would stay fixed in space while the host turns. A null ship skips the override and
// gives the plain point.
void dockPointWorldPosition(Vector3* out, const Ship* host, const Ship* ship, const DockStaticPoint* point)
{
    Vector3 local = point->position;
    const int32_t offset = ship != nullptr ? dockOverrideOffset(host, ship, point) : -1;
    if (offset >= 0) {
        local = vecAdd(local, staticsOf(host)->dockOverideInfo->dockOverrides[offset].offset);
    }
    Vector3 turned;
    mat3TransformVec(&turned, &host->rotation, &local);
    *out = vecAdd(host->position, turned);
}

void dockPointWorldDirection(Vector3* out, const Ship* host, const DockStaticPoint* point)
{
    mat3TransformVec(out, &host->rotation, &point->conenormal);
}

static float dockLength(const Vector3& v)
{
    return float(mathFastSqrt(double(vecLengthSquared(v))));
}

int32_t dockShipInCone(const Ship* ship, const Ship* host, const DockStaticPoint* point)
{
    Vector3 at;
    Vector3 direction;
    dockPointWorldPosition(&at, host, ship, point);
    dockPointWorldDirection(&direction, host, point);
    const Vector3 d = vecSub(ship->position, at);
    return vecDot(&direction, &d) >= dockLength(d) * point->coneangle ? 1 : 0;
}

// Walks a list that ends with a negative index and keeps the nearest point without users. On equal
// distances the earlier entry stays. The three outputs are written together with a new best and
// remain untouched when the result is -1, so callers must test the result before using them. delta
// runs from the ship to the point.
int32_t dockFreePointFind(const int8_t* list, const Ship* ship, const Ship* host, Vector3* position, Vector3* delta,
                          float* distanceSquared)
{
    int32_t best = -1;
    float bestDistance = 1e21f;
    for (const int8_t* index = list; *index >= 0; ++index) {
        const DockStaticPoint* point = dockTablePoint(host, *index);
        if (point == nullptr || dockPointUsers(host, *index) != 0) {
            continue;
        }
        Vector3 at;
        dockPointWorldPosition(&at, host, ship, point);
        const Vector3 d = vecSub(at, ship->position);
        const float distance = vecLengthSquared(d);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = *index;
            *position = at;
            *delta = d;
            *distanceSquared = distance;
        }
    }
    return best;
}

// Collects the free points of the list and picks one at random, or returns -1 when none is free so
// that the launch tries again next tick. Nothing is reserved here; the caller reserves the result
// before another ship can ask.
int32_t dockLaunchPointChoose(const int8_t* list, const Ship* host, Ship* ship)
{
    int8_t candidates[DOCK_NAMES_MAX];
    int32_t count = 0;
    const bool r1Mothership = host->shipType == Mothership && host->race == R1;
    for (const int8_t* index = list; *index >= 0 && count < DOCK_NAMES_MAX; ++index) {
        const DockStaticPoint* point = dockTablePoint(host, *index);
        if (point == nullptr || dockPointUsers(host, *index) != 0) {
            continue;
        }
        if (r1Mothership && strcasecmp(point->name, "Big") == 0) {
            // On the R1 mothership the "Big" point is the animated door. It can be offered while
            // the door is fully closed, which means no other ship is being moved through an open
            // or moving door.
            if (host->animState[3] != SHIPANIM_DOOR_CLOSED) {
                continue;
            }
            // Tells dockBigHostLaunchStep to take the door route. The mark is made while
            // collecting and not on the final pick; this agrees because the list that holds "Big"
            // holds no other point.
            ship->flags2 |= SHIP2_MayUseDoor;
        }
        candidates[count++] = *index;
    }
    if (count == 0) {
        return -1;
    }
    // A single candidate draws no random number. Drawing one anyway would shift the later results
    // of the universe's random stream.
    return count == 1 ? candidates[0] : candidates[rngNext(RNG_UNIVERSE_STREAM) % uint32_t(count)];
}

// The heading and up of the axis codes, with the orientation override's
// codes in place of the point's.
static void dockPointPose(const Ship* host, const Ship* ship, const DockStaticPoint* point, Vector3* heading,
                          Vector3* up)
{
    int32_t headingCode = point->headingdirection;
    int32_t upCode = point->updirection;
    const int32_t entry = dockOverrideOrientation(host, ship, point);
    // An override entry replaces both codes together, so a point's own heading is never combined
    // with an override's up.
    if (entry >= 0) {
        headingCode = staticsOf(host)->dockOverideInfo->dockOverrides[entry].heading;
        upCode = staticsOf(host)->dockOverideInfo->dockOverrides[entry].up;
    }
    dockAxisGet(heading, headingCode, host);
    dockAxisGet(up, upCode, host);
}

// Hands the host's velocity along with the target, since dock points move with the host, and
// reduces the result to the arrival bit. The value is zero or that bit, not 0 or 1.
static uint32_t navigate(Ship* ship, const Ship* host, const Vector3* target, uint32_t flags, float speed)
{
    return aishipNavigateToPoint(ship, target, flags, speed, &host->velocity) & AISHIP_ARRIVED;
}

// Turns the ship to the pose of its reserved point, overrides included. ship->dockPoint must be
// set, as it is from the moment a point has been chosen.
static int32_t turnToPoint(Ship* ship, const Ship* host, float accuracy)
{
    Vector3 heading;
    Vector3 up;
    dockPointPose(host, ship, ship->dockPoint, &heading, &up);
    return aitrackTurnToHeadingAndUp(ship, &heading, &up, accuracy);
}

// The ship's dock point plus distance along its direction.
static Vector3 dockPointOut(const Ship* ship, const Ship* host, float distance)
{
    Vector3 at;
    Vector3 direction;
    dockPointWorldPosition(&at, host, ship, ship->dockPoint);
    dockPointWorldDirection(&direction, host, ship->dockPoint);
    return vecAdd(at, vecScaled(direction, distance));
}

// ---- flight steps ---------------------------------------------------------------

int32_t dockFlyToConeOrigin(Ship* ship, Ship* host, float distance)
{
    // The goal lies on the cone's axis, distance out from the point, and is computed again every
    // tick because the host moves. Being anywhere in the cone already counts as there, so a ship
    // that drifts into it early skips the rest of the way. Otherwise the tolerance cube or the
    // arrival bit ends the flight.
    const Vector3 target = dockPointOut(ship, host, distance);
    if (dockShipInCone(ship, host, ship->dockPoint) || aitrackWithinCubeOfPoint(ship, &target, CONEINSIDE_TOLERANCE)) {
        return 1;
    }
    return navigate(ship, host, &target, 179, CONEINSIDE_MINFLYSPEED) != 0 ? 1 : 0;
}

static int32_t dockAtPoint(Ship* ship, const Ship* host, const Vector3* target)
{
    if (!aitrackWithinCubeOfPoint(ship, target, LATCH_TOLERANCE)) {
        return 0;
    }
    // Matches the host at the moment of contact. A ship that kept its closing speed would slide
    // off the point before the next step takes hold.
    ship->velocity = host->velocity;
    return 1;
}

// Closes in from the cone in two parts: beyond the latch distance the ship flies without being
// turned to the docking pose, and within it the pose is commanded as well. The distance is
// squared, so 22500 means 150. Zero leaves out the first part, and the ship takes its pose from
// the start.
int32_t dockFlyToPoint(Ship* ship, Ship* host, float latchDistSq)
{
    const Vector3 target = dockPointOut(ship, host, 0.0f);
    if (dockAtPoint(ship, host, &target)) {
        return 1;
    }
    if (latchDistSq != 0.0f && vecDistanceSquared(ship->position, target) > latchDistSq) {
        navigate(ship, host, &target, 2, -50.0f);
    } else {
        turnToPoint(ship, host, FLYSHIP_HEADINGACCURACY);
        navigate(ship, host, &target, 0, -50.0f);
    }
    return 0;
}

// The flight in without a far part: the docking pose is commanded from the first tick. Collectors
// use it on the latch points of carriers and motherships, where no latch distance is kept.
int32_t dockLatchToPoint(Ship* ship, Ship* host)
{
    const Vector3 target = dockPointOut(ship, host, 0.0f);
    if (dockAtPoint(ship, host, &target)) {
        return 1;
    }
    turnToPoint(ship, host, FLYSHIP_HEADINGACCURACY);
    navigate(ship, host, &target, 0, -50.0f);
    return 0;
}

// parameters[0] of the point is how far out along its direction the ship must get before the point
// may be released. dockLaunchFlyOut uses the same value as the exit distance of a launch.
int32_t dockBackOut(Ship* ship, Ship* host)
{
    const Vector3 target = dockPointOut(ship, host, ship->dockPoint->parameters[0]);
    if (aitrackWithinCubeOfPoint(ship, &target, BACKOUT_TOLERANCE)) {
        return 1;
    }
    navigate(ship, host, &target, 2, BACKOUT_MINFLYSPEED);
    return 0;
}

// Backs out while keeping the docking pose near the host, and flies without the pose once beyond
// the range. It ends only while still within the range, so parameters[0] has to lie inside it:
// with a range of 300 (rangeSq 90000) an exit at 200 can finish, as 40000 is below that.
int32_t dockBackOutWithinRange(Ship* ship, Ship* host, float rangeSq)
{
    const Vector3 point = dockPointOut(ship, host, 0.0f);
    const Vector3 target = dockPointOut(ship, host, ship->dockPoint->parameters[0]);
    const bool far = vecDistanceSquared(ship->position, point) > rangeSq;
    if (!far && aitrackWithinCubeOfPoint(ship, &target, BACKOUT_TOLERANCE)) {
        return 1;
    }
    if (far) {
        navigate(ship, host, &target, 2, BACKOUT_MINFLYSPEED);
    } else {
        turnToPoint(ship, host, FLYSHIP_HEADINGACCURACY);
        navigate(ship, host, &target, 0, BACKOUT_MINFLYSPEED);
    }
    return 0;
}

// The third column of the rotation matrix is the heading. dockLatchInstantly builds its matrix in
// the same order, up, right, heading, and the two must agree.
static Vector3 hostHeading(const Ship* host)
{
    return {host->rotation.m13, host->rotation.m23, host->rotation.m33};
}

// Flies onto the point itself and reports when the ship is within tolerance. One way of turning is
// picked, in this order: the override's pose, the direction of the target, the host's heading, or
// the flight flags when nothing else applies. The override wins even if the caller asks for
// another.
int32_t dockFlyIntoPoint(Ship* ship, Ship* host, float tolerance, float speed, int32_t turnToTarget,
                         int32_t turnToHostHeading)
{
    const Vector3 target = dockPointOut(ship, host, 0.0f);
    if (aitrackWithinCubeOfPoint(ship, &target, tolerance)) {
        return 1;
    }
    uint32_t flags = 0;
    if (dockOverrideOrientation(host, ship, ship->dockPoint) >= 0) {
        turnToPoint(ship, host, FLYSHIP_HEADINGACCURACY);
    } else if (turnToTarget) {
        Vector3 to = vecSub(target, ship->position);
        const float length = dockLength(to);
        // A ship exactly on the target has no direction to turn to, and dividing by the length
        // would fail, so the turn is left out for this tick.
        if (length > 0.0f) {
            to = vecScaled(to, 1.0f / length);
            aitrackTurnToHeading(ship, &to, FLYSHIP_HEADINGACCURACY, FLYSHIP_HEADINGACCURACY, 0.0f, 0);
        }
    } else if (turnToHostHeading) {
        Vector3 heading = hostHeading(host);
        aitrackTurnToHeading(ship, &heading, 0.999f, 0.999f, 0.0f, 0);
    } else {
        flags = 3;
    }
    navigate(ship, host, &target, flags, speed);
    return 0;
}

// Holds the ship in front of its bay until it also faces the right way, so that a large ship does
// not turn while already entering. Both conditions must hold in the same tick: within 100 of the
// spot and turned to the accuracy asked for.
int32_t dockLineUpAtPoint(Ship* ship, Ship* host, float accuracy, float distance, int32_t raceOfHost)
{
    const Vector3 target = dockPointOut(ship, host, distance);
    navigate(ship, host, &target, 176, CONEINSIDE_MINFLYSPEED);
    Vector3 heading;
    // On the R2 mothership the ship lines up with the host's own heading. Elsewhere the point's
    // direction is negated, because that direction leads out of the bay and the ship has to face
    // in.
    if (raceOfHost == R2 && host->shipType == Mothership) {
        heading = hostHeading(host);
    } else {
        dockPointWorldDirection(&heading, host, ship->dockPoint);
        heading = vecScaled(heading, -1.0f);
    }
    const int32_t turned = aitrackTurnToHeading(ship, &heading, accuracy, accuracy, 0.0f, 0);
    return aitrackWithinCubeOfPoint(ship, &target, 100.0f) && turned ? 1 : 0;
}

// Flies a launched ship away from its point until the exit distance is reached, measured in any
// direction from the point. With both axis codes given the ship holds that pose on the way; a
// caller passes -1 for both to leave the turning to the flight.
int32_t dockLaunchFlyOut(Ship* ship, Ship* host, int32_t headingCode, int32_t upCode)
{
    const Vector3 point = dockPointOut(ship, host, 0.0f);
    const float exit = ship->dockPoint->parameters[0];
    // Both sides are squared, which saves a root: an exit of 600 is passed at a squared distance
    // of 360000.
    if (vecDistanceSquared(ship->position, point) >= exit * exit) {
        return 1;
    }
    // The target is merely a far spot on the way out. The launch ends at the exit distance checked
    // above, not on arrival here.
    const Vector3 target = dockPointOut(ship, host, 10000.0f);
    uint32_t flags = 2;
    if (headingCode >= 0 && upCode >= 0) {
        Vector3 heading;
        Vector3 up;
        dockAxisGet(&heading, headingCode, host);
        dockAxisGet(&up, upCode, host);
        aitrackTurnToHeadingAndUp(ship, &heading, &up, FLYSHIP_HEADINGACCURACY);
        flags = 0;
    }
    navigate(ship, host, &target, flags, 0.0f);
    return 0;
}

// The door point, its frame and the pose a ship takes there.
struct DockDoor {
    // World position of the door, the origin of the offsets in the door steps below.
    Vector3 point;
    // Axes of the door itself. The approach backs off along the first one and the launch leaves
    // along the third.
    Vector3 frame[3];
    // Heading, up and right describe the pose of the ship in the door, as opposed to the door's
    // own axes in frame.
    Vector3 heading;
    Vector3 up;
    Vector3 right;
};

// Computed anew in each door step, since the host can move and turn between ticks. A stored door
// would leave the ship aiming at an old place.
static DockDoor dockDoorOf(const Ship* host, const Ship* ship)
{
    DockDoor door;
    mothershipDockPointCompute(host, ship, &door.point, door.frame, &door.heading, &door.up, &door.right);
    return door;
}

// The first waypoint of the door route: 3700 back along the door's first axis and 1550 below it,
// measured along the ship's docking up. The wide tolerance of 400 is enough because dockDoorAlign
// does the exact placing.
int32_t dockDoorApproach(Ship* ship, Ship* host)
{
    const DockDoor door = dockDoorOf(host, ship);
    const Vector3 target =
        vecSub(vecSub(door.point, vecScaled(door.frame[0], 3700.0f)), vecScaled(door.up, 1550.0f));
    navigate(ship, host, &target, 2, 0.0f);
    return aitrackWithinCubeOfPoint(ship, &target, 400.0f);
}

// Brings the ship 2700 behind the door along its docking heading and turns it to the final pose.
// Leaving this step takes both the position, within 100, and the turn.
int32_t dockDoorAlign(Ship* ship, Ship* host)
{
    const DockDoor door = dockDoorOf(host, ship);
    const Vector3 target = vecSub(door.point, vecScaled(door.heading, 2700.0f));
    const int32_t turned = aitrackTurnToHeadingAndUp(ship, &door.heading, &door.up, 0.98f);
    navigate(ship, host, &target, 0, 0.0f);
    return aitrackWithinCubeOfPoint(ship, &target, 100.0f) && turned ? 1 : 0;
}

// Repeats the alignment as a state of its own, so the ship must also pass the test on a later
// tick. A ship that merely swings through the right pose is held here until it is aligned again.
int32_t dockDoorAlignConfirm(Ship* ship, Ship* host)
{
    return dockDoorAlign(ship, host);
}

// Moves the ship in while keeping the docking pose. The turn's result is not part of the answer;
// the position alone decides, as the alignment was settled in the steps before.
int32_t dockDoorEnter(Ship* ship, Ship* host)
{
    const DockDoor door = dockDoorOf(host, ship);
    aitrackTurnToHeadingAndUp(ship, &door.heading, &door.up, 1.0f);
    navigate(ship, host, &door.point, 0, 0.0f);
    return aitrackWithinCubeOfPoint(ship, &door.point, TW_R1_DOOR_DOCK_TOLERANCE);
}

// The launch counterpart: out along the door's third axis to a spot 1800 away, accepted within
// 250. The position is tested first, so no further flight command is given on the tick that ends
// the launch.
int32_t dockDoorLeave(Ship* ship, Ship* host)
{
    const DockDoor door = dockDoorOf(host, ship);
    const Vector3 target = vecAdd(door.point, vecScaled(door.frame[2], 1800.0f));
    if (aitrackWithinCubeOfPoint(ship, &target, 250.0f)) {
        return 1;
    }
    aitrackTurnToHeadingAndUp(ship, &door.heading, &door.up, 1.0f);
    navigate(ship, host, &target, 2, 0.0f);
    return 0;
}

// ---- latch procedures -----------------------------------------------------------

template <typename Block> static Block* dockBlockNew(Ship* ship)
{
    // The ship owns one dock block at a time. A former block is released before the pointer is
    // replaced, otherwise it would be lost when a ship docks again with another kind of host.
    memRelease(ship->dockData);
    auto* block = static_cast<Block*>(memAlloc(sizeof(Block), 0));
    *block = Block{};
    // The block's own byte size is stored in it, since dockData is untyped and does not tell which
    // block it holds.
    block->size = int32_t(sizeof(Block));
    ship->dockData = block;
    return block;
}

// An unchecked cast: it is valid when the same procedure created the block. The procedures
// guarantee this by creating their block in dockState 0 before they read it.
template <typename Block> static Block* dockBlock(Ship* ship)
{
    return static_cast<Block*>(ship->dockData);
}

// A kind outside the table gives the empty list. dockProcResourceController uses that on purpose
// with kind -1, and dockLatchRun then ends the docking at once.
static int8_t* dockResolved(DockNames* const* lists, int32_t kind, int32_t count)
{
    return kind >= 0 && kind < count ? lists[kind]->indices : const_cast<int8_t*>(dockNoPoints);
}

// The latch start: the nearest free point of the list; the state it leads
// to (inside the cone: dockHostRef set, inCone; else the clamped cone
// distance, outside); -1 when none is free (the ship keeps near the host).
static int32_t dockLatchStart(Ship* ship, Ship* host, const int8_t* list, float* coneFlyDistance, uint8_t inCone,
                              uint8_t outside)
{
    Vector3 at;
    Vector3 delta;
    float distanceSquared = 0.0f;
    const int32_t index = dockFreePointFind(list, ship, host, &at, &delta, &distanceSquared);
    if (index < 0) {
        cmdProtectFollowShip(ship, host, 0);
        return -1;
    }
    ship->dockPoint = const_cast<DockStaticPoint*>(dockTablePoint(host, index));
    // Reserved in the same tick in which it was found free. Ships are stepped one after another,
    // so the next ship of the order already sees the point as taken.
    dockPointReserve(ship, host, index);
    if (dockShipInCone(ship, host, ship->dockPoint)) {
        ship->dockHostRef = host;
        return inCone;
    }
    // The distance at which to enter the cone is the ship's present distance, held between
    // parameters[1] and parameters[2]. With limits of 200 and 800, a ship 1000 away aims at 800,
    // one 500 away at 500 and one 100 away at 200.
    const float d = float(mathFastSqrt(double(distanceSquared)));
    const float* p = ship->dockPoint->parameters;
    *coneFlyDistance = d < p[1] ? p[1] : (d > p[2] ? p[2] : d);
    return outside;
}

// What differs between the latch procedures.
struct DockLatchKind {
    // The lists for dockResolved with their number below. The fuel pod sets null and 0 here, since
    // it hands its list to dockLatchRun directly.
    DockNames* const* lists;
    int32_t listCount;
    // While latched, the ship also takes over the host's rotation speed and not just its velocity.
    bool copyRotation;
    // Chooses dockBackOutWithinRange, which uses the latch distance a second time on the way out,
    // in place of the plain dockBackOut.
    bool backOutWithinRange;
    int32_t latchChatter;   // -1 none
    int32_t releaseChatter; // -1 none
    // Turns on what this host alone has: the instant latch, staying docked on request and holding
    // on while the host has a hyperspace order.
    bool supportFrigate;
};

static void dockCopyHostMotion(Ship* ship, const Ship* host, bool rotation)
{
    ship->velocity = host->velocity;
    if (rotation) {
        ship->rotationSpeed = host->rotationSpeed;
    }
}

static void dockChatter(Ship* ship, int32_t event)
{
    if (event >= 0 && chatterCanSay(event, ship)) {
        chatterSay(-1, event, ship, 0);
    }
}

// The support frigate's instant latch: straight onto the point.
static void dockLatchInstantly(Ship* ship, Ship* host, DockLatchBlock* block)
{
    // Skips flight and service: the ship is put on its point and goes straight to the held state,
    // with its time counted from now. The point must already be reserved, as position and pose are
    // read from ship->dockPoint.
    Vector3 heading;
    Vector3 up;
    Vector3 right;
    dockPointWorldPosition(&ship->position, host, ship, ship->dockPoint);
    dockPointPose(host, ship, ship->dockPoint, &heading, &up);
    vecCross(&right, &heading, &up);
    mat3FromColumns(&ship->rotation, &up, &right, &heading);
    ship->velocity = host->velocity;
    // The ship was moved by hand, so its collision bounds are brought up to the new position and
    // rotation before anything else tests against them.
    collUpdateWorldBounds(ship);
    ship->dockHostRef = host;
    attachShipTo(ship, host);
    block->releaseTime = universe.time + block->latchMinTime;
    ship->dockState = DOCK_LATCH_HELD;
}

// The state machine shared by the latch hosts: 1 finds a point, 2 flies to the cone, 3 closes in
// and latches, 4 is serviced, then the held state waits and 5 backs out. At most one state is
// handled per tick. releaseTime is passed apart from the block because the fuel pod keeps it in a
// block of its own.
static int32_t dockLatchRun(GroupOrder* order, Ship* ship, Ship* host, DockLatchBlock* block, float* releaseTime,
                            float latchMinTime, float latchDistSq, const int8_t* list, const DockLatchKind& kind)
{
    switch (ship->dockState) {
    case 1: {
        if (list[0] < 0) {
            // The host has no point for a ship of this kind: nothing to wait for.
            return DOCK_PROC_DONE;
        }
        const int32_t next = dockLatchStart(ship, host, list, &block->coneFlyDistance, 3, 2);
        if (next < 0) {
            return DOCK_PROC_DOCKING;
        }
        // Either 3, when the ship is already in the cone, or 2. Without a free point the state
        // stays 1 and the search runs again next tick, with the ship following the host meanwhile.
        ship->dockState = uint8_t(next);
        if (kind.supportFrigate && (order->dockFlags & DOCK_INSTANTLY) != 0) {
            dockLatchInstantly(ship, host, block);
        }
        return DOCK_PROC_DOCKING;
    }
    case 2:
        if (dockFlyToConeOrigin(ship, host, block->coneFlyDistance)) {
            shipAnimDockClose(ship);
            ship->dockHostRef = host;
            ship->dockState = 3;
        }
        return DOCK_PROC_DOCKING;
    case 3:
        if (dockFlyToPoint(ship, host, latchDistSq)) {
            dockChatter(host, kind.latchChatter);
            attachShipTo(ship, host);
            ship->dockState = 4;
        }
        return DOCK_PROC_DOCKING;
    case 4:
        dockCopyHostMotion(ship, host, kind.copyRotation);
        // The minimum time starts when service is complete, not at latching. Service that ends at
        // 100 with a minimum of 2 lets the ship go on the first tick after 102.
        if (dockServiceStep(ship, host)) {
            *releaseTime = universe.time + latchMinTime;
            ship->dockState = DOCK_LATCH_HELD;
        }
        return DOCK_PROC_DOCKING;
    case DOCK_LATCH_HELD: {
        dockCopyHostMotion(ship, host, kind.copyRotation);
        bool release = universe.time > *releaseTime;
        // A support frigate keeps its ships past their time while they are told to stay docked,
        // and while it has a hyperspace order itself, so that they are not let go just before the
        // jump.
        if (kind.supportFrigate) {
            release = release && (ship->flags2 & SHIP2_StayDocked) == 0 &&
                      (host->order == nullptr || host->order->type != ORDER_HYPERSPACE);
        }
        if (release) {
            dockChatter(host, kind.releaseChatter);
            attachShipRelease(ship);
            ship->dockState = 5;
        }
        return DOCK_PROC_DOCKING;
    }
    case 5: {
        const int32_t out = kind.backOutWithinRange ? dockBackOutWithinRange(ship, host, latchDistSq)
                                                    : dockBackOut(ship, host);
        if (out) {
            // The point is freed once the ship is clear of it. Freed at the release, it could be
            // given to a ship flying in while this one is still backing out.
            ship->dockHostRef = nullptr;
            dockPointRelease(ship, host);
            return DOCK_PROC_DONE;
        }
        return DOCK_PROC_DOCKING;
    }
    default:
        return DOCK_PROC_DOCKING;
    }
}

// A latched ship hangs on until its time is past (and while it stays docked),
// then lets go and goes on with the next state.
static void dockReleaseWhenDue(Ship* ship, float releaseTime, uint8_t next)
{
    if (universe.time > releaseTime && (ship->flags2 & SHIP2_StayDocked) == 0) {
        attachShipRelease(ship);
        ship->dockState = next;
    }
}

// Backs out of the point; done once out, with the point released.
static int32_t dockBackOutAndRelease(Ship* ship, Ship* host)
{
    if (!dockBackOut(ship, host)) {
        return DOCK_PROC_DOCKING;
    }
    ship->dockHostRef = nullptr;
    dockPointRelease(ship, host);
    return DOCK_PROC_DONE;
}

static bool dockIsCorvette(const Ship* ship)
{
    return staticsOf(ship)->shipclass == CLASS_Corvette;
}

static int32_t dockRaceIndex(const Ship* host)
{
    return host->race == R2 ? 1 : 0;
}

// Copies the tunables into the block, so a ship finishes its docking with the values it began
// with. Setting dockState to 1 keeps the next tick from building a new block over the running one.
static DockLatchBlock* dockLatchBlockStart(Ship* ship, int32_t kind, float latchDistSq, float latchMinTime)
{
    auto* block = dockBlockNew<DockLatchBlock>(ship);
    block->kind = kind;
    block->latchDistSq = latchDistSq;
    block->latchMinTime = latchMinTime;
    ship->dockState = 1;
    return block;
}

// A latch procedure's tick over its latch block.
static int32_t dockLatchBlockRun(GroupOrder* order, Ship* ship, Ship* host, const DockLatchKind& kind)
{
    auto* block = dockBlock<DockLatchBlock>(ship);
    return dockLatchRun(order, ship, host, block, &block->releaseTime, block->latchMinTime, block->latchDistSq,
                        dockResolved(kind.lists, block->kind, kind.listCount), kind);
}

int32_t dockProcRepairCorvette(GroupOrder* order, Ship* ship, Ship* host)
{
    // Both sizes of ship share the single "Latch" point, so the list depends on the race alone and
    // a second ship waits until the first is gone. The ship's class decides just the latch
    // distance.
    static const DockLatchKind kind = {dockRepairLists, 2, false, false, STAT_RepVette_StartedRepairs,
                                       STAT_RepVette_FinishedRepairs, false};
    if (ship->dockState == 0) {
        const bool r2 = host->race == R2;
        const float distance = dockIsCorvette(ship) ? (r2 ? R2REPCORV_CORVETTELATCHDIST : R1REPCORV_CORVETTELATCHDIST)
                                                    : (r2 ? R2REPCORV_FIGHTERLATCHDIST : R1REPCORV_FIGHTERLATCHDIST);
        dockLatchBlockStart(ship, dockRaceIndex(host), distance, r2 ? R2REPCORV_LATCHMINTIME : R1REPCORV_LATCHMINTIME);
    }
    return dockLatchBlockRun(order, ship, host, kind);
}

int32_t dockProcResourceCollector(GroupOrder* order, Ship* ship, Ship* host)
{
    static const DockLatchKind kind = {dockCollectorLists, 4, true, true, -1, -1, false};
    if (ship->dockState == 0) {
        const bool r2 = host->race == R2;
        // This host's distance is kept as a plain length, unlike those of the repair corvette and
        // the support frigate, which arrive squared. It is squared for the block below: 100
        // becomes 10000.
        const float distance = r2 ? R2RESCOL_LATCHDIST : R1RESCOL_LATCHDIST;
        dockLatchBlockStart(ship, 2 * dockRaceIndex(host) + (dockIsCorvette(ship) ? 0 : 1), distance * distance,
                            r2 ? R2RESCOL_LATCHMINTIME : R1RESCOL_LATCHMINTIME);
    }
    return dockLatchBlockRun(order, ship, host, kind);
}

int32_t dockProcSupportFrigate(GroupOrder* order, Ship* ship, Ship* host)
{
    static const DockLatchKind kind = {dockSupportLists, 4, false, false, STAT_Cap_ShipDocked, -1, true};
    if (ship->dockState == 0) {
        const bool r2 = host->race == R2;
        const float distance = dockIsCorvette(ship) ? (r2 ? R2ASF_CORVETTELATCHDIST : R1ASF_CORVETTELATCHDIST)
                                                    : (r2 ? R2ASF_FIGHTERLATCHDIST : R1ASF_FIGHTERLATCHDIST);
        // The list number is 2 * race plus 0 for corvettes or 1 for other ships, so an R2 corvette
        // gets 2, the R2 corvette points.
        dockLatchBlockStart(ship, 2 * dockRaceIndex(host) + (dockIsCorvette(ship) ? 0 : 1), distance,
                            r2 ? R2ASF_LATCHMINTIME : R1ASF_LATCHMINTIME);
    }
    return dockLatchBlockRun(order, ship, host, kind);
}

int32_t dockProcResourceController(GroupOrder* order, Ship* ship, Ship* host)
{
    static const DockLatchKind kind = {dockControllerLists, 6, false, false, -1, -1, false};
    if (ship->dockState == 0) {
        const bool r2 = host->race == R2;
        // dockShipKindIndex counts fighters as 0, corvettes as 1 and collectors as 2, while the
        // controller lists run the other way round. The mapping below swaps the ends and gives -1
        // for any other ship.
        const int32_t shipKind = dockShipKindIndex(staticsOf(ship));
        // Collectors, corvettes and fighters have lists; other ships get none.
        const int32_t listKind = shipKind == 2 ? 0 : (shipKind == 1 ? 1 : (shipKind == 0 ? 2 : -1));
        const float distances[2][3] = {
            {R1RESCONTROLLER_RESOURCERLATCHDIST, R1RESCONTROLLER_CORVETTELATCHDIST, R1RESCONTROLLER_FIGHTERLATCHDIST},
            {R2RESCONTROLLER_RESOURCERLATCHDIST, R2RESCONTROLLER_CORVETTELATCHDIST, R2RESCONTROLLER_FIGHTERLATCHDIST},
        };
        // For a ship without a list the kind stays -1; adding the race offset to it would point at
        // another race's or kind's list. The latch run then reports the ship as done on its first
        // tick.
        dockLatchBlockStart(ship, listKind < 0 ? -1 : listKind + 3 * dockRaceIndex(host),
                            listKind < 0 ? 0.0f : distances[r2 ? 1 : 0][listKind],
                            r2 ? R2RESCONTROLLER_LATCHMINTIME : R1RESCONTROLLER_LATCHMINTIME);
    }
    return dockLatchBlockRun(order, ship, host, kind);
}

int32_t dockProcFuelPod(GroupOrder* order, Ship* ship, Ship* host)
{
    static const DockLatchKind kind = {nullptr, 0, false, false, -1, -1, false};
    if (ship->dockState == 0) {
        auto* block = dockBlockNew<DockFuelPodBlock>(ship);
        block->latchMinTime = 1.0f;
        ship->dockState = 1;
    }
    auto* block = dockBlock<DockFuelPodBlock>(ship);
    // The pod keeps no kind and no latch distance: a latch block view over
    // its own fields.
    DockLatchBlock view = {0, block->coneFlyDistance, 0, 0.0f, block->latchMinTime, block->releaseTime};
    // Passes a latch distance of 0, so dockFlyToPoint commands the docking pose from the start.
    // The release time is written through the pointer into the pod's own block; the view is gone
    // after this call, which is why coneFlyDistance has to be copied back below.
    const int32_t result = dockLatchRun(order, ship, host, &view, &block->releaseTime, block->latchMinTime, 0.0f,
                                        fuelPodLatches.indices, kind);
    block->coneFlyDistance = view.coneFlyDistance;
    return result;
}

// Its own small state machine, as the ship gets no service here. The numbers differ from
// dockLatchRun: after latching comes 5, the hold, and then 4, the way out.
int32_t dockProcJunkYardHQ(GroupOrder*, Ship* ship, Ship* host)
{
    if (ship->dockState == 0) {
        auto* block = dockBlockNew<DockJunkYardBlock>(ship);
        block->latchDist = JUNKYARDHQ_LATCHDIST;
        block->latchMinTime = JUNKYARDHQ_LATCHMINTIME;
        ship->dockState = 1;
    }
    auto* block = dockBlock<DockJunkYardBlock>(ship);
    switch (ship->dockState) {
    case 1: {
        Vector3 at;
        Vector3 delta;
        float d2 = 0.0f;
        // The free point is tested here first because dockLatchStart would make a waiting ship
        // follow the host. At this host it stops instead, both when the latch is taken and when
        // the host's flag shows that a dock has already happened.
        if ((host->flags3 & 0x10) != 0 || dockFreePointFind(junkYardLatches.indices, ship, host, &at, &delta, &d2) < 0) {
            aitrackHaltMotion(ship);
            return DOCK_PROC_DOCKING;
        }
        const int32_t next = dockLatchStart(ship, host, junkYardLatches.indices, &block->coneFlyDistance, 3, 2);
        if (next >= 0) {
            ship->dockState = uint8_t(next);
        }
        return DOCK_PROC_DOCKING;
    }
    case 2:
        if (dockFlyToConeOrigin(ship, host, block->coneFlyDistance)) {
            shipAnimDockClose(ship);
            ship->dockHostRef = host;
            ship->dockState = 3;
        }
        return DOCK_PROC_DOCKING;
    case 3:
        if (dockFlyToPoint(ship, host, block->latchDist)) {
            attachShipTo(ship, host);
            block->releaseTime = universe.time + block->latchMinTime;
            if (singlePlayerGame) {
                // In single player the dock is recorded in this variable, and the host's flag then
                // stops later ships in state 1. The ship now latched is past that test and still
                // leaves normally.
                aivarWrite(aivarNew("DockedWJydHQ"), 1);
                host->flags3 |= 0x10;
            }
            ship->dockState = 5;
        }
        return DOCK_PROC_DOCKING;
    case 5:
        dockCopyHostMotion(ship, host, true);
        dockReleaseWhenDue(ship, block->releaseTime, 4);
        return DOCK_PROC_DOCKING;
    case 4:
        return dockBackOutAndRelease(ship, host);
    default:
        return DOCK_PROC_DOCKING;
    }
}

// ---- carriers and motherships ---------------------------------------------------

int32_t dockShipUsesBigEntry(const Ship* ship, const Ship* host)
{
    // Says whether the ship needs the large way in or out. At hosts other than the Mothership
    // type, and at the R2 mothership, everything but fighters, corvettes, proximity sensors and
    // probes is big. At the R1 mothership the answer also depends on the ship's current order, so
    // it can change when the order does.
    const ShipStatics* statics = staticsOf(ship);
    const int32_t c = statics->shipclass;
    const int32_t t = ship->shipType;
    if (host->shipType != Mothership || host->race == R2) {
        return c == CLASS_Fighter || c == CLASS_Corvette || t == ProximitySensor || t == Probe ? 0 : 1;
    }
    if (host->race != R1) {
        return 1;
    }
    // For a retiring ship the small ones are listed and the rest count as big; otherwise the big
    // ones are listed. A frigate is small in both cases and a destroyer big in both, but a
    // capital-like type named in neither list is big just when it retires.
    if (ship->order != nullptr && ship->order->type == ORDER_DOCK && (ship->order->dockFlags & DOCK_TO_RETIRE) != 0) {
        return c == CLASS_Fighter || c == CLASS_Corvette || c == CLASS_Frigate || t == ResourceCollector ||
                       t == ProximitySensor || t == Probe || t == ResearchShip
                   ? 0
                   : 1;
    }
    return c == CLASS_HeavyCruiser || c == CLASS_Carrier || c == CLASS_Destroyer || t == ResourceController ? 1 : 0;
}

// Capital-like ships of the launch tables (they leave by the "Frigate" bay).
static bool dockCapitalLike(const ShipStatics* s)
{
    const int32_t t = s->shiptype;
    return s->isCapitalShip || t == CloakGenerator || t == GravWellGenerator || t == ResearchShip ||
           t == ResourceController || t == SensorArray;
}

// Chooses the points a ship launches from, by statics alone, so no live ship is needed. Carriers
// have two groups and count collectors with the large ships. Every other host is sorted by its
// race, and a race not named ends at the second private mothership's points.
const int8_t* dockPointSetGet(const ShipStatics* ship, const ShipStatics* host)
{
    if (host->shiptype == Carrier) {
        const bool big = dockCapitalLike(ship) || ship->shiptype == ResourceCollector;
        if (host->shiprace == R1) {
            return big ? r1CarrierFrigate.indices : r1CarrierOut.indices;
        }
        if (host->shiprace == R2) {
            return big ? r2CarrierFrigate.indices : r2CarrierOut.indices;
        }
    }
    switch (host->shiprace) {
    case R1:
        // The order of the tests matters: large capital ships take "Big", then frigates and
        // research ships that count as capital fall to the next test and take "Frigate". Swapping
        // the two would send all of them to "Frigate".
        if (ship->isCapitalShip && ship->shipclass != CLASS_Frigate && ship->shiptype != ResearchShip) {
            return r1MothershipBig.indices;
        }
        if (ship->isCapitalShip || ship->shiptype == SensorArray) {
            return r1MothershipFrigate.indices;
        }
        return r1MothershipOut.indices;
    case R2:
        return dockCapitalLike(ship) ? r2MothershipBig.indices : r2MothershipOut.indices;
    case P1:
        return p1MothershipOut.indices;
    default:
        return p2MothershipOut.indices;
    }
}

// The bit of the host among its owner's launch hosts, 0 when it is none.
static uint32_t dockLaunchBit(const Ship* ship, const Ship* host)
{
    if (ship->owner == nullptr) {
        return 0;
    }
    Ship* mothership = nullptr;
    Ship* carriers[4] = {nullptr, nullptr, nullptr, nullptr};
    cmdLaunchHostsGet(ship->owner, &mothership, carriers);
    if (host == mothership) {
        return 1;
    }
    for (uint32_t i = 0; i < 4; i++) {
        if (host == carriers[i]) {
            // Bit 0 is the mothership and the carriers follow, so the third carrier, i = 2, has
            // the value 8. The bits are matched against the owner's autoLaunch mask. The result 0
            // matches nothing, and such a host never launches on its own.
            return 2u << i;
        }
    }
    return 0;
}

// The bay freed while the ship still flies in, once its time has come.
static void dockEarlyRelease(Ship* ship, Ship* host, DockBigHostBlock* block, bool markFreed)
{
    // A time above zero means the release is still to come. It is set to -1 as the point goes, so
    // the point is released once; a second release could take away the reservation of the ship
    // that followed.
    if (block->freePointTime > 0.0f && block->freePointTime <= universe.time) {
        dockPointRelease(ship, host);
        block->freePointTime = -1.0f;
        if (markFreed) {
            ship->dockPointIndex = DOCK_POINT_FREED_EARLY;
        }
    }
}

// Turns host type, race and ship into the set numbers of dockEntrySets and dockLatchSets. At the
// R1 mothership a retiring destroyer gets set 8, a frigate 10 and a fighter 2. The minimum times
// are copied along, so the later states need not look at the race again.
static void dockBigHostStart(GroupOrder* order, Ship* ship, Ship* host, bool retiringBig)
{
    auto* block = dockBlockNew<DockBigHostBlock>(ship);
    const bool frigateLike = staticsOf(ship)->shipclass == CLASS_Frigate || ship->shipType == ResearchShip;
    if (host->shipType == Carrier) {
        const bool r1 = host->race == R1;
        block->entrySet = retiringBig ? (r1 ? 6 : 7) : (r1 ? 0 : 1);
        block->latchSet = r1 ? 0 : 1;
        block->latchMinTime = r1 ? R1CARRIER_LATCHMINTIME : R2CARRIER_LATCHMINTIME;
        block->serviceMinTime = r1 ? R1CARRIER_REFUELREPAIRMINTIME : R2CARRIER_REFUELREPAIRMINTIME;
    } else if (host->race == R1) {
        block->entrySet = retiringBig ? 8 : (frigateLike ? 10 : 2);
        block->latchSet = 2;
        block->latchMinTime = R1MOTHERSHIP_LATCHMINTIME;
        block->serviceMinTime = R1MOTHERSHIP_REFUELREPAIRMINTIME;
    } else if (host->race == R2) {
        block->entrySet = ship->shipType == ResearchShip ? 11 : (retiringBig ? 9 : 3);
        block->latchSet = 3;
        block->latchMinTime = 0.0f;
        block->serviceMinTime = R2MOTHERSHIP_REFUELREPAIRMINTIME;
    } else {
        block->entrySet = host->race == P1 ? 4 : 5;
        block->latchSet = -1;
        block->latchMinTime = 0.0f;
        block->serviceMinTime = 1.0f;
    }
    const bool latchHost = host->shipType == Carrier || host->race == R1 || host->race == R2;
    const bool unloading = (order->dockFlags & (DOCK_PERMANENTLY | DOCK_TO_RETIRE)) == 0;
    // A collector that comes to unload starts at 8, the outside latch. One that stays for good or
    // retires must go inside like other ships and starts at 9, as does any ship at a host without
    // latch points.
    ship->dockState = latchHost && ship->shipType == ResourceCollector && unloading ? 8 : 9;
}

// State 9: the nearest free bay of the entry set.
static void dockBigHostEnter(GroupOrder* order, Ship* ship, Ship* host, DockBigHostBlock* block)
{
    Vector3 at;
    Vector3 delta;
    float distanceSquared = 0.0f;
    const int32_t index = dockFreePointFind(dockEntrySetGet(block->entrySet), ship, host, &at, &delta,
                                            &distanceSquared);
    if (index < 0) {
        cmdProtectFollowShip(ship, host, 0);
        ship->dockRetireWait = 0;
        return;
    }
    // A retiring ship takes a bay on the second tick in a row that finds one free. The first sets
    // the wait mark and returns; a tick without a free bay clears it, and the wait starts over.
    if ((order->dockFlags & DOCK_TO_RETIRE) != 0 && ship->dockRetireWait == 0) {
        ship->dockRetireWait = 1;
        return;
    }
    ship->dockRetireWait = 0;
    ship->dockPoint = const_cast<DockStaticPoint*>(dockTablePoint(host, index));
    dockPointReserve(ship, host, index);
    const ShipStatics* statics = staticsOf(ship);
    if (statics->shipclass == CLASS_Fighter) {
        // Small ships give their bay back after a fixed delay, though they may still be flying in,
        // so the next one can start sooner. With a delay of 3, a bay taken at 50 is free at 53.
        // Ships of other kinds are given no such time and hold the bay longer.
        block->freePointTime = universe.time + CARRIERMOTHERDOCK_DELAY_FLYINSIDE;
    } else if (statics->shipclass == CLASS_Corvette || ship->shipType == ProximitySensor) {
        block->freePointTime = universe.time + CARRIERMOTHERDOCK_DELAY_FLYINSIDE_CORVETTE;
    }
    if (dockShipInCone(ship, host, ship->dockPoint)) {
        ship->dockHostRef = host;
        ship->dockState = 2;
    } else {
        const float d = float(mathFastSqrt(double(distanceSquared)));
        const float* p = ship->dockPoint->parameters;
        block->coneFlyDistance = d < p[1] ? p[1] : (d > p[2] ? p[2] : d);
        ship->dockState = 1;
    }
    // Replaces the state chosen just above. State 13 decides between the door and the ordinary way
    // in, which a retiring ship needs even when it is already inside the cone.
    if (order->dockFlags & DOCK_TO_RETIRE) {
        ship->dockState = 13;
    }
}

// State 2 complete: the ship is in its bay.
static int32_t dockBigHostInBay(GroupOrder* order, Ship* ship, Ship* host, DockBigHostBlock* block)
{
    // A fighter that comes in cloaked, or while cloaking, is switched to decloaking so that it
    // does not stay hidden inside the host.
    if (ship->shipType == CloakedFighter && (ship->flags & (SOF_Cloaked | SOF_Cloaking)) != 0) {
        ship->flags = (ship->flags & ~uint32_t(SOF_Cloaking)) | SOF_Decloaking;
    }
    // The ship arrived before its early release was due, so the bay is freed now and the pending
    // time cancelled.
    if (block->freePointTime > 0.0f) {
        dockPointRelease(ship, host);
        ship->dockPointIndex = DOCK_POINT_FREED_EARLY;
        block->freePointTime = -1.0f;
    }
    // The ship leaves the universe first, as dockShipPutInside requires. A retiring ship stops
    // here: it is detached but never enters the host's inside list, and the caller gets the
    // finished result.
    univDetachDeadShip(ship);
    if (order->dockFlags & DOCK_TO_RETIRE) {
        return DOCK_PROC_DONE;
    }
    dockShipPutInside(ship, host);
    dockChatter(host, STAT_Cap_ShipDocked);
    if (singlePlayerGame && ship->shipType == SalCapCorvette && (ship->flags2 & 0x1000000) != 0) {
        tutGameMessage("Game_TechnologyReturned");
        // Cleared together with the message, so a later docking of the same corvette does not
        // deliver again.
        ship->flags2 &= ~0x1000000u;
        salCapTechDelivered();
    }
    ship->dockState = DOCK_BIG_SERVICED_INSIDE;
    return DOCK_PROC_DOCKING;
}

// Three routes share this switch. Collectors unloading outside go 8, 4, 3, 6, latch held, 7. Ships
// going in go 9, 1, 2, serviced inside, 11, with 19 in between for large retiring ones, and may
// leave through 10. Large ships retiring at the R1 mothership go 9, 13, 14 to 18 through the door.
int32_t dockBigHostDockStep(GroupOrder* order, Ship* ship, Ship* host)
{
    const bool retiring = (order->dockFlags & DOCK_TO_RETIRE) != 0;
    const bool retiringBig = retiring && dockShipUsesBigEntry(ship, host);
    if (ship->dockState == 0) {
        dockBigHostStart(order, ship, host, retiringBig);
    }
    auto* block = dockBlock<DockBigHostBlock>(ship);
    switch (ship->dockState) {
    case 8: {
        const int32_t next = dockLatchStart(ship, host, dockLatchSetGet(block->latchSet), &block->coneFlyDistance, 3, 4);
        if (next >= 0) {
            ship->dockState = uint8_t(next);
        }
        return DOCK_PROC_DOCKING;
    }
    case 4:
        if (dockFlyToConeOrigin(ship, host, block->coneFlyDistance)) {
            ship->dockHostRef = host;
            ship->dockState = 3;
        }
        return DOCK_PROC_DOCKING;
    case 3:
        if (dockLatchToPoint(ship, host)) {
            dockChatter(host, STAT_Cap_ShipDocked);
            attachShipTo(ship, host);
            ship->dockState = 6;
        }
        return DOCK_PROC_DOCKING;
    case 6:
        ship->velocity = host->velocity;
        if (dockServiceStep(ship, host)) {
            block->readyTime = universe.time + block->latchMinTime;
            ship->dockState = DOCK_BIG_LATCH_HELD;
        }
        return DOCK_PROC_DOCKING;
    case DOCK_BIG_LATCH_HELD:
        ship->velocity = host->velocity;
        dockReleaseWhenDue(ship, block->readyTime, 7);
        return DOCK_PROC_DOCKING;
    case 7:
        return dockBackOutAndRelease(ship, host);
    case 9:
        // An instant dock needs no bay: nothing is reserved, service is skipped, and the ship is
        // inside within this tick.
        if (order->dockFlags & DOCK_INSTANTLY) {
            univDetachDeadShip(ship);
            dockShipPutInside(ship, host);
            return DOCK_PROC_INSIDE;
        }
        dockBigHostEnter(order, ship, host, block);
        return DOCK_PROC_DOCKING;
    case 13:
        ship->dockState = retiringBig && host->shipType == Mothership && host->race == R1 ? 14 : 1;
        return DOCK_PROC_DOCKING;
    case 1:
        dockEarlyRelease(ship, host, block, true);
        if (dockFlyToConeOrigin(ship, host, block->coneFlyDistance)) {
            shipAnimDockClose(ship);
            ship->dockHostRef = host;
            // A large retiring ship lines up in front of the bay before entering; others fly
            // straight on.
            ship->dockState = retiringBig ? 19 : 2;
        }
        return DOCK_PROC_DOCKING;
    case 19:
        dockEarlyRelease(ship, host, block, false);
        if (dockLineUpAtPoint(ship, host, 0.99f, 1000.0f, host->race)) {
            ship->dockState = 2;
        }
        return DOCK_PROC_DOCKING;
    case 2:
        dockEarlyRelease(ship, host, block, false);
        if (dockFlyIntoPoint(ship, host, CONEORIGIN_TOLERANCE, CONEORIGIN_MINFLYSPEED, 0,
                             retiringBig && host->shipType == Mothership)) {
            return dockBigHostInBay(order, ship, host, block);
        }
        return DOCK_PROC_DOCKING;
    case DOCK_BIG_SERVICED_INSIDE:
        if (dockServiceStep(ship, host)) {
            block->readyTime = universe.time + block->serviceMinTime;
            ship->dockState = 11;
        }
        return DOCK_PROC_DOCKING;
    case 11:
        if (universe.time > block->readyTime) {
            const uint32_t bit = dockLaunchBit(ship, host);
            const bool autoLaunch = host->owner != nullptr && (host->owner->autoLaunch & bit) != 0;
            // The ship stays inside if told to, or if the host does not auto-launch, has room and
            // has the same owner. So a ship in another player's host is launched again, as is one
            // that puts the host over capacity.
            if ((ship->flags2 & SHIP2_StayDocked) != 0 ||
                (!autoLaunch && cmdHostOverCapacity(host, ship) == 0 && host->owner == ship->owner)) {
                return DOCK_PROC_INSIDE;
            }
            // The launch step sets itself up when it finds 0. A value left from an earlier launch
            // would make it skip choosing the launch points.
            ship->launchState = 0;
            ship->dockState = 10;
        }
        return DOCK_PROC_DOCKING;
    case 10:
        return dockBigHostLaunchStep(ship, host) != 0 ? DOCK_PROC_RELAUNCHED : DOCK_PROC_DOCKING;
    case 14:
        if (dockDoorApproach(ship, host)) {
            shipAnimMothershipOpen(host);
            ship->dockHostRef = host;
            ship->dockState = 15;
        }
        return DOCK_PROC_DOCKING;
    case 15:
        if (dockDoorAlign(ship, host)) {
            shipAnimMothershipOpen(host);
            ship->dockState = 16;
        }
        return DOCK_PROC_DOCKING;
    case 16:
        if (dockDoorAlignConfirm(ship, host)) {
            shipAnimMothershipOpen(host);
            ship->dockState = 17;
        }
        return DOCK_PROC_DOCKING;
    case 17:
        // The door test comes first, so the ship gets no flight command in this state until the
        // door is fully open. Once in, the ship is recorded as the door's user before the door is
        // told to close.
        if (host->animState[3] == SHIPANIM_DOOR_OPEN && dockDoorEnter(ship, host)) {
            mothershipDoorUserSet(host, ship);
            shipAnimMothershipClose(host);
            ship->dockState = 18;
        }
        return DOCK_PROC_DOCKING;
    case 18:
        // The ship stays in the universe, visible in the doorway, until the door has closed, and
        // is then detached without being put inside.
        if (host->animState[3] == SHIPANIM_DOOR_CLOSED) {
            univDetachDeadShip(ship);
            return DOCK_PROC_DONE;
        }
        return DOCK_PROC_DOCKING;
    default:
        return DOCK_PROC_DOCKING;
    }
}

static int32_t dockLaunchEnd(Ship* ship, Ship* host)
{
    // The points were the host's: a ship that has left it keeps none, which
    // is also what a saved game, finding no host, gives it back.
    ship->launchCandidates = nullptr;
    ship->dockHostRef = nullptr;
    dockPointRelease(ship, host);
    return 1;
}

// Runs as the host's launch procedure and also from state 10 of the dock step. State 1 chooses a
// point, takes the ship out and places it; 2 flies it out of an ordinary bay; 3 waits for the door
// and 4 leaves through it. The result is 0 until dockLaunchEnd has released the point.
int32_t dockBigHostLaunchStep(Ship* ship, Ship* host)
{
    if (ship->launchState == 0) {
        // The host is kept with the ship while it leaves, so that a saved game
        // finds the launch points again.
        ship->dockHostRef = host;
        ship->launchCandidates = dockPointSetGet(staticsOf(ship), staticsOf(host));
        ship->launchState = 1;
    }
    switch (ship->launchState) {
    case 1: {
        const int32_t index = dockLaunchPointChoose(ship->launchCandidates, host, ship);
        // Until a point is free the ship simply remains inside, as it is taken out of the host
        // only after the reservation below.
        if (index < 0) {
            return 0;
        }
        ship->dockPoint = const_cast<DockStaticPoint*>(dockTablePoint(host, index));
        dockPointReserve(ship, host, index);
        dockShipTakeOut(ship, host);
        const DockStaticPoint* point = ship->dockPoint;
        if (host->shipType == Mothership && host->race == R1 && (ship->flags2 & SHIP2_MayUseDoor) != 0) {
            shipAnimMothershipOpen(host);
            const DockDoor door = dockDoorOf(host, ship);
            dockShipPlaceOutside(ship, host, &door.point, point->headingdirection, point->updirection);
            // Ties the ship to the door while it opens. State 3 ends this once the door is open,
            // before the ship starts to move under its own flight.
            mothershipDoorUserSet(host, ship);
            ship->launchState = 3;
            return 0;
        }
        Vector3 at;
        dockPointWorldPosition(&at, host, ship, point);
        int32_t headingCode = point->headingdirection;
        int32_t upCode = point->updirection;
        const int32_t entry = dockOverrideOrientation(host, ship, point);
        if (entry >= 0) {
            headingCode = staticsOf(host)->dockOverideInfo->dockOverrides[entry].heading;
            upCode = staticsOf(host)->dockOverideInfo->dockOverrides[entry].up;
        }
        dockShipPlaceOutside(ship, host, &at, headingCode, upCode);
        ship->launchState = 2;
        return 0;
    }
    case 2: {
        int32_t headingCode = -1;
        int32_t upCode = -1;
        const int32_t entry = dockOverrideOrientation(host, ship, ship->dockPoint);
        if (entry >= 0) {
            headingCode = staticsOf(host)->dockOverideInfo->dockOverrides[entry].heading;
            upCode = staticsOf(host)->dockOverideInfo->dockOverrides[entry].up;
        } else if (dockShipUsesBigEntry(ship, host) && host->shipType == Mothership && host->race == R2) {
            headingCode = 2;
            upCode = 0;
        }
        return dockLaunchFlyOut(ship, host, headingCode, upCode) ? dockLaunchEnd(ship, host) : 0;
    }
    case 3:
        if (host->animState[3] == SHIPANIM_DOOR_OPEN) {
            mothershipDoorUserClear(host);
            ship->launchState = 4;
        }
        return 0;
    case 4:
        return dockDoorLeave(ship, host) ? dockLaunchEnd(ship, host) : 0;
    default:
        return ship->launchState;
    }
}

// ---- drones -----------------------------------------------------------------------

// The frigate's point of the drone's number, or null past its table.
static DockStaticPoint* dockDronePoint(const Ship* drone, const Ship* frigate)
{
    // The drone's number is the first integer of its type data, copied bytewise because that data
    // is untyped. Missing or too short data leaves -1, which dockTablePoint answers with null.
    int32_t number = -1;
    if (drone->typeData != nullptr && drone->typeDataSize >= int32_t(sizeof(int32_t))) {
        std::memcpy(&number, drone->typeData, sizeof number);
    }
    return const_cast<DockStaticPoint*>(dockTablePoint(frigate, number));
}

// Drones use the point of their own number and neither search nor reserve. On the first tick the
// drone is placed at its point and pushed off; the later ticks fly it out to the exit distance.
int32_t dockDroneLaunchStep(Ship* drone, Ship* frigate)
{
    if (drone->launchState == 0) {
        drone->dockPoint = dockDronePoint(drone, frigate);
        dockShipTakeOut(drone, frigate);
        // Without a point the drone appears at the frigate's centre with the frigate's heading and
        // up, and the launch is over in the same tick. The fly-out reads dockPoint and must not be
        // reached with a null.
        if (drone->dockPoint == nullptr) {
            dockShipPlaceOutside(drone, frigate, &frigate->position, 2, 0);
            drone->dockHostRef = nullptr;
            return 1;
        }
        Vector3 at;
        Vector3 direction;
        dockPointWorldPosition(&at, frigate, drone, drone->dockPoint);
        dockShipPlaceOutside(drone, frigate, &at, drone->dockPoint->headingdirection, drone->dockPoint->updirection);
        dockPointWorldDirection(&direction, frigate, drone->dockPoint);
        // Added after the placing and on top of the velocity the drone then has, so the push is
        // relative to that and not to space.
        drone->velocity = vecAdd(drone->velocity, vecScaled(direction, DRONE_LAUNCH_VELOCITY));
        drone->launchState = 1;
        return 0;
    }
    if (dockLaunchFlyOut(drone, frigate, -1, -1)) {
        drone->dockHostRef = nullptr;
        return 1;
    }
    return 0;
}

static int32_t dockDroneInside(Ship* drone, Ship* frigate)
{
    univDetachDeadShip(drone);
    dockShipPutInside(drone, frigate);
    return 1;
}

// The way back in: straight in from inside the cone, otherwise to the cone first. There is no
// waiting state, since the drone's point is fixed by its number. A drone without a point is put
// inside at once, from wherever it is.
int32_t dockDroneDockStep(Ship* drone, Ship* frigate)
{
    if (drone->dockState == 0) {
        dockBlockNew<DockDroneBlock>(drone);
        drone->dockState = 1;
    }
    auto* block = dockBlock<DockDroneBlock>(drone);
    switch (drone->dockState) {
    case 1: {
        drone->dockPoint = dockDronePoint(drone, frigate);
        if (drone->dockPoint == nullptr) {
            return dockDroneInside(drone, frigate);
        }
        if (dockShipInCone(drone, frigate, drone->dockPoint)) {
            drone->dockHostRef = frigate;
            drone->dockState = 3;
        } else {
            Vector3 at;
            dockPointWorldPosition(&at, frigate, drone, drone->dockPoint);
            const float d = float(mathFastSqrt(double(vecDistanceSquared(at, drone->position))));
            const float* p = drone->dockPoint->parameters;
            block->coneFlyDistance = d < p[1] ? p[1] : (d > p[2] ? p[2] : d);
            drone->dockState = 2;
        }
        return 0;
    }
    case 2:
        if (dockFlyToConeOrigin(drone, frigate, block->coneFlyDistance)) {
            drone->dockHostRef = frigate;
            drone->dockState = 3;
        }
        return 0;
    case 3:
        // The drone faces its target while flying in, unless the frigate has an orientation
        // override for it.
        if (dockFlyIntoPoint(drone, frigate, DRONE_CONEORIGIN_TOLERANCE, DRONE_CONEORIGIN_MINFLYSPEED, 1, 0)) {
            return dockDroneInside(drone, frigate);
        }
        return 0;
    default:
        return 0;
    }
}

// ---- default procedures -----------------------------------------------------------

int32_t dockProcDefault(GroupOrder*, Ship* ship, Ship* host)
{
    // Needs no dock points, block or states: the ship flies at the host's centre and is done
    // within 50 of it. Setting the host reference each tick takes the place of a start state.
    ship->dockHostRef = host;
    if (aitrackWithinCubeOfPoint(ship, &host->position, 50.0f)) {
        return DOCK_PROC_DONE;
    }
    navigate(ship, host, &host->position, 3, -40.0f);
    return DOCK_PROC_DOCKING;
}

int32_t dockProcDefaultLaunch(Ship* ship, Ship* host)
{
    // The ship is taken out and placed at the host's centre once; launchState then stays 1 while
    // it flies to a spot 1000 ahead of the host. That spot moves with the host, so it is worked
    // out anew each tick.
    if (ship->launchState == 0) {
        dockShipTakeOut(ship, host);
        dockShipPlaceOutside(ship, host, &host->position, 2, 0);
        ship->launchState = 1;
    }
    const Vector3 target = vecAdd(host->position, vecScaled(hostHeading(host), 1000.0f));
    if (aitrackWithinCubeOfPoint(ship, &target, 50.0f)) {
        ship->dockHostRef = nullptr;
        return 1;
    }
    navigate(ship, host, &target, 3, -40.0f);
    return 0;
}
