/*
 * Gives the ships of a group order their places in a shape and steers them there. A shape is
 * computed from list positions alone: the ship at index 0 leads, and each index has its place, so
 * deciding who stands where means sorting and permuting order->ships. The result is stored in the
 * ships as offsets, in the leader's frame or, for a sphere, in world axes round a centre. The
 * flight update turns these offsets into world points, sends the members to them and lets the
 * measured error set the group's speed. After a change of list, type or mirroring, the offsets are
 * stale until the positions are computed again.
 */
#include "orders/formation.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/debug.h"
#include "core/lang.h"
#include "core/mem.h"
#include "core/tweak.h"
#include "core/tweakfiles.h"
#include "orders/cmd.h"
#include "orders/cmdentry.h"
#include "orders/sellist.h"
#include "orders/tactics.h"
#include "script/sp.h"
#include "shiptypes/dddfrigate.h"
#include "shiptypes/proximitysensor.h"
#include "shiptypes/salcap.h"
#include "universe/aiship.h"
#include "universe/aitrack.h"
#include "universe/coll.h"
#include "universe/shipstatics.h"
#include "universe/type.h"
#include "universe/univ.h"

// Indexed by formation type. All entries are 1, so a list sorted once stays as it is when its
// order changes from one shape to another.
const int32_t formationSortBySize[FORMATION_TYPE_COUNT] = {1, 1, 1, 1, 1, 1, 1};

uint8_t FORMATION_TRAVEL_SLOWEST_SHIP = 1;
float DELTA_FORMATION_PADDING_SCALE = 1.5f;
float BROAD_FORMATION_PADDING_SCALE = 1.5f;
float DELTA3D_FORMATION_PADDING_SCALE = 1.5f;
float CLAW_FORMATION_PADDING_SCALE = 1.5f;
float CLAW_FORMATION_CURVATURE = 1.1f;
float WALL_FORMATION_PADDING_SCALE = 2.0f;
float WALL_FORMATION_PADDING = 20.0f;
float SPHERE_FORMATION_PADDING_SCALE = 4.0f;
float SPHERE_MINIMUM_RADIUS = 500.0f;
float SPHERE_MAXIMUM_RADIUS = 3500.0f;
float SPHERESIZE_IGNORE_NUMDECLINATIONS = 600.0f;
float FORMATION_TRAVELVEL_MAXSCALE = 1.0f;
float FORMATION_TRAVELVEL_MINSCALE = 0.7f;
// Compared with a mean of squared distances: 10000 stands for members about 100 units off their
// places, and the 100 below it for about 10 units.
float FORMATION_ERROR_BIG = 10000.0f;
float FORMATION_ERROR_NEGLIGIBLE = 100.0f;
float TARGETDRONE_FORMATION_SIZE = 1000.0f;

// The row of nulls ends the table, so a new tunable goes above it.
const TweakEntry formationTweakTable[] = {
    TWEAK_ROW(FORMATION_TRAVEL_SLOWEST_SHIP, tweakReadBoolByte),
    TWEAK_ROW(DELTA_FORMATION_PADDING_SCALE, tweakReadReal),
    TWEAK_ROW(BROAD_FORMATION_PADDING_SCALE, tweakReadReal),
    TWEAK_ROW(DELTA3D_FORMATION_PADDING_SCALE, tweakReadReal),
    TWEAK_ROW(CLAW_FORMATION_PADDING_SCALE, tweakReadReal),
    TWEAK_ROW(CLAW_FORMATION_CURVATURE, tweakReadReal),
    TWEAK_ROW(WALL_FORMATION_PADDING_SCALE, tweakReadReal),
    TWEAK_ROW(WALL_FORMATION_PADDING, tweakReadReal),
    TWEAK_ROW(SPHERE_FORMATION_PADDING_SCALE, tweakReadReal),
    TWEAK_ROW(SPHERE_MINIMUM_RADIUS, tweakReadReal),
    TWEAK_ROW(SPHERE_MAXIMUM_RADIUS, tweakReadReal),
    TWEAK_ROW(SPHERESIZE_IGNORE_NUMDECLINATIONS, tweakReadReal),
    TWEAK_ROW(STRIKECRAFT_PADDING_MODIFIER, tweakReadReal),
    TWEAK_ROW(FORMATION_ERROR_CALCULATE_RATE, tweakReadInt),
    TWEAK_ROW(FORMATION_TRAVELVEL_MAXSCALE, tweakReadReal),
    TWEAK_ROW(FORMATION_TRAVELVEL_MINSCALE, tweakReadReal),
    TWEAK_ROW(FORMATION_ERROR_BIG, tweakReadReal),
    TWEAK_ROW(FORMATION_ERROR_NEGLIGIBLE, tweakReadReal),
    TWEAK_ROW(TARGETDRONE_FORMATION_SIZE, tweakReadReal),
    {nullptr, nullptr, nullptr, 0},
};

// The row with the null name is the end mark and no second name for type 0.
static const TypeNameRow formationTypeTable[] = {
    {0, "DELTA_FORMATION"}, {1, "BROAD_FORMATION"},  {2, "DELTA3D_FORMATION"}, {3, "CLAW_FORMATION"},
    {4, "WALL_FORMATION"},  {5, "SPHERE_FORMATION"}, {6, "CUSTOM_FORMATION"},  {7, "NO_FORMATION"},
    {8, "SAME_FORMATION"},  {0, nullptr},
};

static const int32_t formationNiceNames[FORMATION_TYPE_COUNT] = {
    strDELTA_FORMATION, strBROAD_FORMATION,  strDELTA3D_FORMATION, strCLAW_FORMATION,
    strWALL_FORMATION,  strSPHERE_FORMATION, strPICKET_FORMATION,
};

// Built when the first sphere needs it, then shared by all orders. The contents follow from
// constants alone, so they never need a rebuild while the pointer is set.
FormationSphereTable* formationSphereTables = nullptr;

// The largest of the numbers the Part's searches start from.
static constexpr float FORMATION_FAR = 1e21f;
static constexpr float FORMATION_TWO_PI = 6.28318530717958647692f;
static constexpr float FORMATION_HALF_PI = 1.57079632679489661923f;

// ---- names ----------------------------------------------------------------

const char* formationTypeName(int32_t type)
{
    // Checked before the cast below: a type of -1 would otherwise be looked up as 65535.
    if (type < 0 || type > SAME_FORMATION) {
        return nullptr;
    }
    return typeTableName(formationTypeTable, uint16_t(type));
}

int formationTypeFromName(const char* name)
{
    return typeTableValue(formationTypeTable, name);
}

void formationNamesRegister()
{
    tweakNameReaderSet(TweakNames::Formation, formationTypeFromName);
}

const char* formationNiceName(int32_t type)
{
    // The parade formation has a display name but no number among the regular types, so -1 stands
    // for it here. Other values outside the seven shapes, NO_FORMATION among them, give null.
    if (type == -1) {
        return langStrings[strPARADE_FORMATION];
    }
    if (type < 0 || type >= FORMATION_TYPE_COUNT) {
        return nullptr;
    }
    return langStrings[formationNiceNames[type]];
}

// ---- ship sizes -------------------------------------------------------------

static float collSize(const UnivObject* object)
{
    return object->statics->collision.collspheresize;
}

static bool isShipOfType(const UnivObject* object, int32_t shipType)
{
    return object->objtype == OBJ_ShipType && static_cast<const Ship*>(object)->shipType == shipType;
}

// A proximity sensor's search radius; its collision size when its statics
// carry no record of the type's own.
static float searchRadius(const Ship* ship)
{
    // The cast holds only for a proximity sensor's statics; callers test the ship type before they
    // ask.
    const auto* sensor = static_cast<const ProximitySensorStatics*>(univShipStaticsOf(ship)->typeStaticData);
    return sensor != nullptr ? sensor->SearchRadius : collSize(ship);
}

static bool allOfType(const SelectionList* ships, int32_t first, int32_t shipType)
{
    // A range without ships counts as uniform. Starting at 1 in a list of one ship therefore gives
    // true, and a caller that goes on to read a ship must know that it exists.
    for (int32_t i = first; i < ships->numShips; i++) {
        if (ships->ship[i]->shipType != shipType) {
            return false;
        }
    }
    return true;
}

// How the members' sizes are taken: one fixed size for all (no padding scale
// applies then), or each ship's padded collision size.
struct FormationSizes {
    bool fixed;
    float fixedSize;
    float padding;
};

static FormationSizes sizesOf(const GroupOrder* order)
{
    const SelectionList* ships = order->ships;
    FormationSizes sizes = {false, 0.0f, formationPadding[order->paddingMode == 1 ? 1 : 0]};
    if (allOfType(ships, 0, ProximitySensor)) {
        sizes.fixed = true;
        // Reads the first ship, so the list must not be empty; formationPositionsCompute returns
        // early for an empty one.
        sizes.fixedSize = searchRadius(ships->ship[0]);
    } else if (order->formationType == WALL_FORMATION && allOfType(ships, 0, TargetDrone)) {
        sizes.fixed = true;
        sizes.fixedSize = TARGETDRONE_FORMATION_SIZE;
    }
    return sizes;
}

static float sizeOf(const FormationSizes& sizes, const Ship* ship)
{
    if (sizes.fixed) {
        return sizes.fixedSize;
    }
    return sizes.padding * collSize(ship) * univShipStaticsOf(ship)->formationPaddingModifier;
}

static Vector3 meanPosition(const SelectionList* ships)
{
    // Summed in double, so that adding up many large coordinates costs little precision before the
    // result goes back to float.
    double sum[3] = {0.0, 0.0, 0.0};
    for (int32_t i = 0; i < ships->numShips; i++) {
        sum[0] += ships->ship[i]->position.x;
        sum[1] += ships->ship[i]->position.y;
        sum[2] += ships->ship[i]->position.z;
    }
    const double count = ships->numShips;
    return {float(sum[0] / count), float(sum[1] / count), float(sum[2] / count)};
}

// ---- geometry ---------------------------------------------------------------

static void offsetSet(Ship* ship, float up, float right, float forward)
{
    ship->formationOffset = {up, right, forward};
}

// Delta (forward = true) and broad: odd indices on one arm, even on the other.
static void pairPositions(SelectionList* ships, const FormationSizes& sizes, float scale, bool forward, bool mirrored)
{
    const float sign = mirrored ? -1.0f : 1.0f;
    // Each arm remembers the size of its outermost ship so far; both begin at the leader, who is
    // the inner neighbour of the first ship on either side.
    float last[2] = {sizeOf(sizes, ships->ship[0]), sizeOf(sizes, ships->ship[0])};
    float lateral[2] = {0.0f, 0.0f};
    float ahead[2] = {0.0f, 0.0f};
    for (int32_t i = 1; i < ships->numShips; i++) {
        const int arm = (i & 1) ? 0 : 1;
        const float size = sizeOf(sizes, ships->ship[i]);
        // Neighbours on an arm are spaced by the sum of their sizes. With all sizes 10 and a scale
        // of 1.5 each gap is 30: ship 1 stands at +30, ship 2 at -30, ship 3 at +60, and in a
        // delta they also fall back by 30, 30 and 60. Fixed sizes skip the scale.
        const float gap = (last[arm] + size) * (sizes.fixed ? 1.0f : scale);
        lateral[arm] += arm == 0 ? sign * gap : -sign * gap;
        if (forward) {
            ahead[arm] -= gap;
        }
        offsetSet(ships->ship[i], 0.0f, lateral[arm], ahead[arm]);
        last[arm] = size;
    }
}

// Formation X and claw (curved = true): four arms chosen by index mod 4.
static void crossPositions(SelectionList* ships, const FormationSizes& sizes, float scale, bool curved, bool mirrored)
{
    // The signs are indexed by index mod 4: ship 1 goes up and right, ship 2 up and left, ship 3
    // down and right, ship 4 down and left. Mirroring swaps left and right only.
    static const float upSign[4] = {-1.0f, 1.0f, 1.0f, -1.0f};
    static const float rightSign[4] = {-1.0f, 1.0f, -1.0f, 1.0f};
    const float sign = mirrored ? -1.0f : 1.0f;
    const float leaderSize = sizeOf(sizes, ships->ship[0]);
    float last[4] = {leaderSize, leaderSize, leaderSize, leaderSize};
    float up[4] = {};
    float lateral[4] = {};
    float ahead[4] = {};
    float curve = 1.0f;
    for (int32_t i = 1; i < ships->numShips; i++) {
        const int arm = i & 3;
        const float size = sizeOf(sizes, ships->ship[i]);
        const float gap = (last[arm] + size) * (sizes.fixed ? 1.0f : scale);
        up[arm] += upSign[arm] * gap;
        lateral[arm] += sign * rightSign[arm] * gap;
        if (curved) {
            // The claw's arms reach ahead of the leader, where the delta's fall behind.
            ahead[arm] += gap * curve;
        }
        offsetSet(ships->ship[i], up[arm], lateral[arm], ahead[arm]);
        last[arm] = size;
        // Arm 0 is the last of each round of four, so the forward step grows once per round: ships
        // 1 to 4 use a factor of 1, ships 5 to 8 use 1.1 and ships 9 to 12 use 1.21, which bends
        // the arms forward.
        if (curved && arm == 0) {
            curve *= CLAW_FORMATION_CURVATURE;
        }
    }
}

static void wallPositions(SelectionList* ships, const FormationSizes& sizes, bool mirrored)
{
    const int32_t count = ships->numShips;
    // Finds the smallest square that holds all ships: 5 to 9 ships give a side of 3, and the last
    // row may stay partly empty.
    int32_t side = 0;
    while (side * side < count) {
        side++;
    }
    const Ship* leader = ships->ship[0];
    // Apart from fixed sizes, the whole grid is spaced by the leader's size alone. With a padding
    // and modifier of 1 and a size of 10 the spacing is 10 * 2 + 20 = 40.
    const float spacing = sizes.fixed ? 2.0f * sizes.fixedSize
                                      : sizes.padding * collSize(leader) * univShipStaticsOf(leader)->formationPaddingModifier *
                                                WALL_FORMATION_PADDING_SCALE +
                                            WALL_FORMATION_PADDING;
    const float step = mirrored ? -spacing : spacing;
    // The leader already fills the first column of the top row, so counting starts at 1 and the
    // first lateral step is taken before the loop. For nine ships, indices 1 and 2 finish the top
    // row and index 3 opens the next one below the leader.
    int32_t column = 1;
    float up = 0.0f;
    float lateral = step;
    for (int32_t i = 1; i < count; i++) {
        column++;
        offsetSet(ships->ship[i], up, lateral, 0.0f);
        if (column < side) {
            lateral += step;
        } else {
            up -= spacing;
            lateral = 0.0f;
            column = 0;
        }
    }
}

// The ship nearest the centroid (by the sum of absolute coordinate
// differences) leads; the others keep their present places around it.
static void customPositions(SelectionList* ships)
{
    const int32_t count = ships->numShips;
    const Vector3 centroid = meanPosition(ships);
    int32_t nearest = 0;
    float nearestDistance = FORMATION_FAR;
    for (int32_t i = 0; i < count; i++) {
        const Vector3& p = ships->ship[i]->position;
        const float distance = std::abs(p.x - centroid.x) + std::abs(p.y - centroid.y) + std::abs(p.z - centroid.z);
        if (distance < nearestDistance) {
            nearestDistance = distance;
            nearest = i;
        }
    }
    // The leader has to sit at index 0, because the other functions take ship[0] as the frame of
    // the offsets. This reorders the caller's list.
    std::swap(ships->ship[0], ships->ship[nearest]);
    const Ship* leader = ships->ship[0];
    for (int32_t i = 1; i < count; i++) {
        Ship* ship = ships->ship[i];
        const Vector3 relative = vecSub(ship->position, leader->position);
        // The transposed rotation takes the world difference into the leader's frame, the inverse
        // of what slotPointIn does. Right after this call each follower's slot is thus the point
        // where it already is.
        mat3TransposeTransformVec(&ship->formationOffset, &relative, &leader->rotation);
    }
}

void formationPositionsCompute(GroupOrder* order)
{
    SelectionList* ships = order->ships;
    if (ships == nullptr || ships->numShips == 0) {
        return;
    }
    // The sphere is handled apart, since its centre may lie outside the list and then ship[0]
    // needs a place on the surface as well.
    if (order->formationType == SPHERE_FORMATION) {
        formationSpherePositions(order);
        return;
    }
    offsetSet(ships->ship[0], 0.0f, 0.0f, 0.0f);
    const FormationSizes sizes = sizesOf(order);
    const bool mirrored = order->formationMirrored != 0;
    switch (order->formationType) {
    case DELTA_FORMATION:
        pairPositions(ships, sizes, DELTA_FORMATION_PADDING_SCALE, true, mirrored);
        break;
    case BROAD_FORMATION:
        pairPositions(ships, sizes, BROAD_FORMATION_PADDING_SCALE, false, mirrored);
        break;
    case DELTA3D_FORMATION:
        crossPositions(ships, sizes, DELTA3D_FORMATION_PADDING_SCALE, false, mirrored);
        break;
    case CLAW_FORMATION:
        crossPositions(ships, sizes, CLAW_FORMATION_PADDING_SCALE, true, mirrored);
        break;
    case WALL_FORMATION:
        wallPositions(ships, sizes, mirrored);
        break;
    case CUSTOM_FORMATION:
        customPositions(ships);
        break;
    // A type without a shape leaves the followers' offsets as they were.
    default:
        break;
    }
}

void formationPositionsUpdate(GroupOrder* order)
{
    formationPositionsCompute(order);
}

// ---- sphere -----------------------------------------------------------------

FormationSphereTable* formationSphereTablesBuild()
{
    int32_t ringTotal = 0;
    for (int32_t k = 0; k < FORMATION_SPHERE_TABLES; k++) {
        // Table k has k + 1 rings, so the rings of all tables add up to a triangular number.
        ringTotal += k + 1;
    }
    // Tables and rings share one block, the rings behind the last table; the single release in
    // formationSphereTablesFree covers both, and no ring pointer may be released alone.
    const size_t bytes = sizeof(FormationSphereTable) * FORMATION_SPHERE_TABLES +
                         sizeof(FormationSphereRing) * size_t(ringTotal);
    auto* tables = static_cast<FormationSphereTable*>(memAlloc(bytes, MEM_FROM_TOP));
    auto* ring = reinterpret_cast<FormationSphereRing*>(tables + FORMATION_SPHERE_TABLES);
    for (int32_t k = 0; k < FORMATION_SPHERE_TABLES; k++) {
        FormationSphereTable* table = &tables[k];
        // The full circle is cut into an even number of steps, and the rings lie at the steps
        // strictly between the poles. Table 1 has 6 steps of 60 degrees, which puts its two rings
        // at +30 and -30 degrees.
        const int32_t declinations = 2 * k + 4;
        const float step = FORMATION_TWO_PI / float(declinations);
        table->ringCount = k + 1;
        table->rings = ring;
        // Three places exist without any ring: the centre and the two poles.
        table->capacity = 3;
        float elevation = FORMATION_HALF_PI;
        for (int32_t r = 0; r < table->ringCount; r++, ring++) {
            elevation -= step;
            ring->cosElevation = mathCos(elevation);
            ring->sinElevation = mathSin(elevation);
            // A ring holds fewer ships the nearer it lies to a pole, rounded down. In table 1 each
            // ring takes 6 * cos 30 = 5.19, so 5 ships, and the capacity becomes 3 + 5 + 5 = 13.
            ring->shipsOnRing = int32_t(float(declinations) * ring->cosElevation);
            const float turn = FORMATION_TWO_PI / float(ring->shipsOnRing);
            ring->cosStep = mathCos(turn);
            ring->sinStep = mathSin(turn);
            table->capacity += ring->shipsOnRing;
        }
    }
    return tables;
}

void formationSphereTablesFree(FormationSphereTable* tables)
{
    memRelease(tables);
}

static const FormationSphereTable* sphereTableFor(int32_t slots)
{
    if (formationSphereTables == nullptr) {
        formationSphereTables = formationSphereTablesBuild();
    }
    // Capacity grows with the index, so the first table that fits is the smallest one. A group
    // larger than the last table ends the program.
    for (int32_t k = 0; k < FORMATION_SPHERE_TABLES; k++) {
        if (formationSphereTables[k].capacity >= slots) {
            return &formationSphereTables[k];
        }
    }
    debugFatalExit(__FILE__, __LINE__, "\nSphere formation too big");
}

// The sphere's centre: the charge of a guard, the target of an attack centred
// on it, else the leader (whose own slot is then the centre).
static UnivObject* sphereCentre(const GroupOrder* order, int32_t* firstMember)
{
    Ship* leader = order->ships->ship[0];
    *firstMember = 0;
    // The first member reported is 0 for a centre outside the formation, which gives the leader a
    // place on the surface too, and 1 when the leader is the centre. Guarding is tested before
    // attacking.
    if ((order->flags & ORDERFLAG_PROTECT) && order->protectList != nullptr && order->protectList->numShips > 0) {
        return order->protectList->ship[0];
    }
    if (order->type == ORDER_ATTACK && order->targets != nullptr && order->targets->numShips > 0 &&
        order->sphereAroundTarget == 1) {
        // The leader's own target comes first, and the first target of the order serves while it
        // has none.
        return leader->target != nullptr ? leader->target : order->targets->ship[0];
    }
    *firstMember = 1;
    return leader;
}

static float sphereRadius(const GroupOrder* order, const UnivObject* centre, const FormationSphereTable* table)
{
    const SelectionList* ships = order->ships;
    const Ship* first = ships->ship[0];
    // Sensors are spaced by search radius only if the centre is one of them or is itself a sensor;
    // round any other object the collision size counts.
    const bool sensors = allOfType(ships, 1, ProximitySensor) &&
                         (centre == first || isShipOfType(centre, ProximitySensor));
    const bool centreIsSensor = sensors && isShipOfType(centre, ProximitySensor);
    const float centreSize =
        centreIsSensor ? searchRadius(static_cast<const Ship*>(centre)) : collSize(centre);
    // Drones round their frigate take the radius from the frigate's own statics when it has that
    // record; otherwise the rules below apply.
    if (isShipOfType(centre, DDDFrigate) && first->shipType == Drone) {
        const auto* frigate = static_cast<const DDDFrigateStatics*>(
            static_cast<const ShipStatics*>(centre->statics)->typeStaticData);
        if (frigate != nullptr) {
            return frigate->droneDeploymentRange;
        }
    }
    if (sensors && ships->numShips > 1) {
        // Centre and member are set apart by the sum of their search radii, so that the two search
        // spheres just touch, unless the clamping in formationSpherePositions changes the radius.
        return centreSize + searchRadius(ships->ship[1]);
    }
    if (singlePlayerGame && singlePlayerMission == 14 && first->owner != nullptr &&
        first->owner != &universe.players[0] && first->shipType == IonCannonFrigate) {
        return SINGLEPLAYER_MISSION14_SPHERE_OVERRIDE;
    }
    // A sphere round a target is sized by weapons instead of by the centre: shortest ranges of
    // 1000 and 1400 give 0.9 * 1000 = 900. Tactics are clamped because they index the range table.
    if (order->sphereAroundTarget == 1) {
        float shortest = FORMATION_FAR;
        for (int32_t i = 1; i < ships->numShips; i++) {
            const Ship* ship = ships->ship[i];
            const int32_t tactics = std::clamp(ship->tactics, 0, 2);
            shortest = std::min(shortest, univShipStaticsOf(ship)->bulletRange[tactics]);
        }
        return 0.9f * shortest;
    }
    // A large centre takes a flat factor of 2 in place of the ring count: a size of 700 gives 700
    // * 4 * 2 = 5600, which the caller then cuts to 3500. A centre of size 100 with three rings
    // gives 100 * 4 * 3 = 1200, so more ships get a wider sphere.
    if (centreSize > SPHERESIZE_IGNORE_NUMDECLINATIONS) {
        return centreSize * SPHERE_FORMATION_PADDING_SCALE * 2.0f;
    }
    return centreSize * SPHERE_FORMATION_PADDING_SCALE * float(std::max(table->ringCount, 2));
}

static void sphereSlotSet(Ship* ship, const Vector3& direction, float radius)
{
    // The unit direction is kept beside the offset because the flight update uses it as the
    // outward facing of a member.
    ship->formationDirection = direction;
    ship->formationOffset = {direction.x * radius, direction.y * radius, direction.z * radius};
}

void formationSpherePositions(GroupOrder* order)
{
    SelectionList* ships = order->ships;
    int32_t member = 0;
    const UnivObject* centre = sphereCentre(order, &member);
    if (member == 1) {
        offsetSet(ships->ship[0], 0.0f, 0.0f, 0.0f);
    }
    // Table capacities include the centre, so a centre outside the list has to be counted as well:
    // four guards round one ship need 5 slots. One slot means a leader alone, which needs no
    // sphere.
    const int32_t slots = member == 0 ? ships->numShips + 1 : ships->numShips;
    if (slots <= 1) {
        return;
    }
    const FormationSphereTable* table = sphereTableFor(slots);
    float radius = sphereRadius(order, centre, table);
    // The mission's fixed radius may exceed the maximum, hence its exception; the minimum still
    // applies to it.
    if (radius < SPHERE_MINIMUM_RADIUS) {
        radius = SPHERE_MINIMUM_RADIUS;
    } else if (radius > SPHERE_MAXIMUM_RADIUS && radius != SINGLEPLAYER_MISSION14_SPHERE_OVERRIDE) {
        radius = SPHERE_MAXIMUM_RADIUS;
    }
    const int32_t count = ships->numShips;
    // The poles are filled first, so two members stand on opposite sides of the centre. The slots
    // check above guarantees that the first of them exists.
    sphereSlotSet(ships->ship[member++], {0.0f, 0.0f, 1.0f}, radius);
    if (member < count) {
        sphereSlotSet(ships->ship[member++], {0.0f, 0.0f, -1.0f}, radius);
    }
    for (int32_t r = 0; r < table->ringCount && member < count; r++) {
        const FormationSphereRing& ring = table->rings[r];
        Matrix3 turn;
        // One matrix turns by the ring's step about the polar axis. Turning the last direction
        // again for each place goes round the ring without any further sine or cosine.
        mat3RotZ(&turn, ring.cosStep, ring.sinStep);
        Vector3 direction = {ring.cosElevation, 0.0f, ring.sinElevation};
        for (int32_t place = 0; place < ring.shipsOnRing && member < count; place++) {
            sphereSlotSet(ships->ship[member++], direction, radius);
            Vector3 turned;
            mat3TransformVec(&turned, &turn, &direction);
            direction = turned;
        }
    }
}

// ---- sorting ----------------------------------------------------------------

// Larger first; equal sizes nearer the reference point first; then by ID.
static bool formationShipSizeCompare(const Ship* a, const Ship* b, const Vector3& reference)
{
    const float sizeA = collSize(a);
    const float sizeB = collSize(b);
    if (sizeA != sizeB) {
        return sizeA > sizeB;
    }
    const float distanceA = vecDistanceSquared(a->position, reference);
    const float distanceB = vecDistanceSquared(b->position, reference);
    if (distanceA != distanceB) {
        return distanceA < distanceB;
    }
    // The ID settles full ties, so the result does not depend on the order in which the ships were
    // listed.
    return a->shipId < b->shipId;
}

void formationShipsSortBySize(SelectionList* ships)
{
    const int32_t count = ships->numShips;
    if (count == 0) {
        return;
    }
    float largest = 0.0f;
    float smallest = 1000000.0f;
    const Ship* largestShip = nullptr;
    for (int32_t i = 0; i < count; i++) {
        const Ship* ship = ships->ship[i];
        const float size = collSize(ship);
        if (size > largest) {
            largest = size;
            largestShip = ship;
        }
        smallest = std::min(smallest, size);
    }
    // With mixed sizes, equal ships are ranked by their distance from the largest one, the likely
    // leader. If all have the same size there is no such ship, and the group's mean position takes
    // its place.
    const Vector3 reference =
        largest != smallest && largestShip != nullptr ? largestShip->position : meanPosition(ships);
    std::stable_sort(ships->ship, ships->ship + count,
                     [&reference](const Ship* a, const Ship* b) { return formationShipSizeCompare(a, b, reference); });
    // A cloak generator is moved to the front to lead whatever its size, and the ship that was
    // there takes its old index. From here on the list need not be strictly in order of size.
    for (int32_t i = count - 1; i > 0; i--) {
        if (ships->ship[i]->shipType == CloakGenerator) {
            std::swap(ships->ship[0], ships->ship[i]);
            break;
        }
    }
}

// The type's sort-by-size flag (0 for a value that is no formation).
static int32_t sortFlagOf(int32_t type)
{
    return type >= 0 && type < FORMATION_TYPE_COUNT ? formationSortBySize[type] : 0;
}

void formationShipsSort(GroupOrder* order)
{
    // A single ship is not sorted and leaves sortedBySize at 0, so a later formationRecompute
    // tries again once the list has grown.
    if (order->ships->numShips > 1 && sortFlagOf(order->formationType) != 0) {
        formationShipsSortBySize(order->ships);
        order->sortedBySize = 1;
    }
}

void formationRecompute(GroupOrder* order)
{
    // Sorts only when the order's state differs from what the type wants. Unlike formationSetup,
    // this chooses no new leader by error and assigns no slots; the ships take the places of their
    // list indices.
    if (order->sortedBySize != sortFlagOf(order->formationType)) {
        formationShipsSort(order);
    }
    formationPositionsCompute(order);
}

// ---- slot assignment --------------------------------------------------------

// The member's slot point in the leader's frame with the given orientation.
static Vector3 slotPointIn(const Ship* leader, const Matrix3& orientation, const Ship* member)
{
    Vector3 point;
    // Turns the offset (up, right, forward) into world axes; adding the leader's position then
    // gives the point to fly to.
    mat3TransformVec(&point, &orientation, &member->formationOffset);
    point.x += leader->position.x;
    point.y += leader->position.y;
    point.z += leader->position.z;
    return point;
}

static Vector3 slotPoint(const Ship* leader, const Ship* member)
{
    return slotPointIn(leader, leader->rotation, member);
}

float formationError(const GroupOrder* order)
{
    const SelectionList* ships = order->ships;
    // A sphere is not measured here. In formationSetup this zero makes the first candidate win, as
    // no later one can be smaller.
    if (order->formationType == SPHERE_FORMATION || ships->numShips <= 1) {
        return 0.0f;
    }
    const Ship* leader = ships->ship[0];
    float error = 0.0f;
    for (int32_t i = 1; i < ships->numShips; i++) {
        error += vecDistanceSquared(ships->ship[i]->position, slotPoint(leader, ships->ship[i]));
    }
    return error;
}

// Scratch of one slot assignment: the slot points of the list as computed,
// each member's choice and each slot's taker.
struct FormationAssignment {
    Vector3* slots;
    int32_t* chosen;
    // Indexed by member: given[i] is the slot index that member i takes, -1 while it has none.
    // used is indexed by slot.
    int32_t* given;
    uint8_t* used;
};

static int32_t nearestSlot(const FormationAssignment& work, int32_t count, const Vector3& position, bool freeOnly)
{
    int32_t best = -1;
    float bestDistance = 0.0f;
    for (int32_t j = 1; j < count; j++) {
        if (freeOnly && work.used[j]) {
            continue;
        }
        const float distance = vecDistanceSquared(position, work.slots[j]);
        // The strict comparison gives equal distances to the lower slot index. The result is -1
        // only if freeOnly finds no free slot.
        if (best < 0 || distance < bestDistance) {
            best = j;
            bestDistance = distance;
        }
    }
    return best;
}

// Gives each member (index 1 up) the slot nearest to it, nearer members
// winning a shared choice, the rest the nearest slot still free; then puts
// every member at the index of its slot.
static void slotsAssign(SelectionList* ships, SelectionList* scratch, FormationAssignment& work)
{
    const int32_t count = ships->numShips;
    const Ship* leader = ships->ship[0];
    for (int32_t j = 0; j < count; j++) {
        // The slot points must be taken before the list is permuted, because the offsets behind
        // them are stored in the ships that held those indices.
        work.slots[j] = slotPoint(leader, ships->ship[j]);
        work.given[j] = -1;
        work.used[j] = 0;
    }
    for (int32_t i = 1; i < count; i++) {
        // Everyone chooses as if alone, so several members may want the same slot.
        work.chosen[i] = nearestSlot(work, count, ships->ship[i]->position, false);
    }
    for (int32_t i = 1; i < count; i++) {
        const int32_t slot = work.chosen[i];
        if (work.used[slot]) {
            continue;
        }
        int32_t winner = i;
        float winnerDistance = vecDistanceSquared(ships->ship[i]->position, work.slots[slot]);
        // Later members alone need a look: had an earlier one chosen this slot, it would have been
        // settled at that member's turn. If members 1 and 3 want slot 2 at squared distances 50
        // and 20, member 3 gets it and member 1 waits for the last pass.
        for (int32_t k = i + 1; k < count; k++) {
            if (work.chosen[k] == slot) {
                const float distance = vecDistanceSquared(ships->ship[k]->position, work.slots[slot]);
                if (distance < winnerDistance) {
                    winner = k;
                    winnerDistance = distance;
                }
            }
        }
        work.given[winner] = slot;
        work.used[slot] = 1;
    }
    for (int32_t i = 1; i < count; i++) {
        if (work.given[i] < 0) {
            // There are as many open slots as members without one, so the search finds a slot each
            // time. The losers choose in list order, which makes the outcome depend on that order.
            const int32_t slot = nearestSlot(work, count, ships->ship[i]->position, true);
            work.given[i] = slot;
            work.used[slot] = 1;
        }
    }
    scratch->numShips = count;
    scratch->ship[0] = ships->ship[0];
    for (int32_t i = 1; i < count; i++) {
        // The index in the list is the slot, so the permutation itself is the assignment. It goes
        // through scratch because writing in place would overwrite ships not yet moved.
        scratch->ship[work.given[i]] = ships->ship[i];
    }
    std::memcpy(ships->ship, scratch->ship, sizeof(Ship*) * size_t(count));
}

void formationSetup(GroupOrder* order)
{
    SelectionList* ships = order->ships;
    const int32_t count = ships->numShips;
    if (count == 0) {
        return;
    }
    formationShipsSort(order);
    if (count == 1) {
        formationPositionsCompute(order);
        return;
    }
    const float largest = collSize(ships->ship[0]);
    const float ratio = largest > 0.0f ? collSize(ships->ship[count - 1]) / largest : 1.0f;
    // With sizes close together any ship may lead: 80 against 100 gives 0.8 and tries them all. At
    // 50 against 100 only the ship sorted to the front is tried.
    const int32_t candidates = ratio > 0.7f ? count : 1;
    const size_t listBytes = SEL_LIST_BYTES(count);
    const size_t n = size_t(count);
    // One block holds three lists and the arrays of the assignment. The byte array comes last, as
    // it can start at any address while the float and integer arrays need alignment.
    auto* block = static_cast<uint8_t*>(memAlloc(
        3 * listBytes + n * (sizeof(Vector3) + 2 * sizeof(int32_t) + sizeof(uint8_t)), 0));
    auto* sorted = reinterpret_cast<SelectionList*>(block);
    auto* best = reinterpret_cast<SelectionList*>(block + listBytes);
    auto* scratch = reinterpret_cast<SelectionList*>(block + 2 * listBytes);
    FormationAssignment work;
    work.slots = reinterpret_cast<Vector3*>(block + 3 * listBytes);
    work.chosen = reinterpret_cast<int32_t*>(work.slots + n);
    work.given = work.chosen + n;
    work.used = reinterpret_cast<uint8_t*>(work.given + n);
    std::memcpy(sorted, ships, listBytes);
    // The sorted list is the fallback, so a valid list is restored below even if no candidate
    // beats the starting error.
    std::memcpy(best, ships, listBytes);
    float bestError = FORMATION_FAR;
    for (int32_t k = 0; k < candidates; k++) {
        // Every candidate starts from the same sorted list; without this copy each swap would
        // build on the permutation of the one before.
        std::memcpy(ships, sorted, listBytes);
        std::swap(ships->ship[0], ships->ship[k]);
        formationPositionsCompute(order);
        slotsAssign(ships, scratch, work);
        // Computed a second time because the assignment moved ships to other indices, and the gaps
        // follow the sizes of the ships at those indices. The error has to be measured on these
        // final places.
        formationPositionsCompute(order);
        const float error = formationError(order);
        if (error < bestError) {
            bestError = error;
            std::memcpy(best, ships, listBytes);
        }
    }
    std::memcpy(ships, best, listBytes);
    // The ships still carry the offsets of the last candidate tried, so they are computed once
    // more for the winning list.
    formationPositionsCompute(order);
    memRelease(block);
}

// ---- speed ------------------------------------------------------------------

float formationSlowestFactor(const SelectionList* ships, float scale)
{
    float slowest = FORMATION_FAR;
    for (int32_t i = 0; i < ships->numShips; i++) {
        // The group can only be as fast as its slowest ship: maxima of 100 and 80 with a scale of
        // 0.7 give 56. An empty list yields the huge starting value times the scale.
        slowest = std::min(slowest, tacticsMaxVelocityGet(ships->ship[i]));
    }
    return slowest * scale;
}

void formationSpeedUpdate(GroupOrder* order)
{
    order->travelSpeed = formationSlowestFactor(order->ships, order->speedScale);
}

// ---- orders -----------------------------------------------------------------

void formationOrderInit(GroupOrder* order, int32_t type, int32_t resetMirror)
{
    order->headingLocked = 0;
    order->paddingMode = 0;
    order->paddingCheckTime = 0.0f;
    order->sphereAroundTarget = 0;
    order->formationFollows = 0;
    order->formationMirrorPending = 0;
    order->formationEngaged = 0;
    order->formationSpare = 0;
    order->formationType = type;
    // Starts at the low speed scale, which leaves the members speed in hand to reach their places;
    // the flight update raises it as the error shrinks. It must be set before the speed is
    // computed.
    order->speedScale = FORMATION_TRAVELVEL_MINSCALE;
    formationSpeedUpdate(order);
    order->travelAtSlowest = FORMATION_TRAVEL_SLOWEST_SHIP;
    // Cleared ahead of formationSetup, which sets it again when it sorts. The mirror flag below
    // must be settled by then too, since the positions depend on it.
    order->sortedBySize = 0;
    if (resetMirror) {
        order->formationMirrored = 0;
    }
    for (int32_t i = 0; i < order->ships->numShips; i++) {
        order->ships->ship[i]->formationOrder = order;
    }
    formationSetup(order);
}

void formationShipOrderSet(Ship* ship, GroupOrder* order)
{
    ship->formationOrder = order;
}

int32_t formationTypeOfShips(LinkedList* orders, const SelectionList* ships)
{
    // Ships that share no order found here, or whose order has no formation flag, count as having
    // no formation.
    const GroupOrder* order = cmdOrderFindByShips(orders, ships);
    if (order != nullptr && (order->flags & ORDERFLAG_FORMATION)) {
        return order->formationType;
    }
    return NO_FORMATION;
}

void formationVoteInit(FormationVoteTable* table, int32_t capacity)
{
    table->entries = capacity > 0 ? static_cast<FormationVote*>(memAlloc(sizeof(FormationVote) * size_t(capacity), 0))
                                  : nullptr;
    table->capacity = capacity;
    table->count = 0;
}

void formationVoteAdd(FormationVoteTable* table, GroupOrder* order)
{
    for (int32_t e = 0; e < table->count; e++) {
        if (table->entries[e].order == order) {
            table->entries[e].count++;
            return;
        }
    }
    // A new order is dropped once the table is full, so the capacity has to cover the number of
    // different orders; moveVoteWinner passes the count of moving ships, which is enough.
    if (table->count < table->capacity) {
        table->entries[table->count++] = {order, 1};
    }
}

GroupOrder* formationVoteWinner(const FormationVoteTable* table)
{
    GroupOrder* winner = nullptr;
    int32_t most = 0;
    for (int32_t e = 0; e < table->count; e++) {
        // The strict comparison leaves a tie with the order that was added first.
        if (table->entries[e].count > most) {
            most = table->entries[e].count;
            winner = table->entries[e].order;
        }
    }
    return winner;
}

void formationVoteFree(FormationVoteTable* table)
{
    memRelease(table->entries);
    table->entries = nullptr;
    table->capacity = 0;
    table->count = 0;
}

// The move order most of the ships with a move order follow.
static GroupOrder* moveVoteWinner(const SelectionList* ships, int32_t moving)
{
    FormationVoteTable table;
    formationVoteInit(&table, moving);
    for (int32_t i = 0; i < ships->numShips; i++) {
        GroupOrder* order = ships->ship[i]->order;
        if (order != nullptr && order->type == ORDER_MOVE) {
            formationVoteAdd(&table, order);
        }
    }
    GroupOrder* winner = formationVoteWinner(&table);
    formationVoteFree(&table);
    return winner;
}

int32_t formationContinueOrder(const SelectionList* ships, Vector3* destination, SelectionBuffer* targets)
{
    const int32_t count = ships->numShips;
    int32_t attacking = 0;
    int32_t moving = 0;
    for (int32_t i = 0; i < count; i++) {
        const GroupOrder* order = ships->ship[i]->order;
        if (order != nullptr && order->type == ORDER_ATTACK) {
            attacking++;
        } else if (order != nullptr && order->type == ORDER_MOVE) {
            moving++;
        }
    }
    // Orders of both kinds contradict each other, so neither is carried on, whatever the majority.
    if (attacking != 0 && moving != 0) {
        return 0;
    }
    // Needs more than half of all ships, idle ones included: 3 of 5 are enough, 2 of 4 are not.
    // The same test serves moving below.
    if (attacking > count - attacking) {
        if (!selListAllCanAttack(ships)) {
            return 0;
        }
        selBufferInit(targets);
        for (int32_t i = 0; i < count; i++) {
            const GroupOrder* order = ships->ship[i]->order;
            if (order == nullptr || order->type != ORDER_ATTACK || order->targets == nullptr) {
                continue;
            }
            for (int32_t t = 0; t < order->targets->numShips; t++) {
                Ship* target = order->targets->ship[t];
                // A ship of the group itself can be another member's target; it is left out so
                // that the new formation does not attack its own member.
                if (!selListHasShip(ships, target)) {
                    selBufferAppendUnique(targets, target);
                }
            }
        }
        if (targets->list->numShips == 0) {
            selBufferFree(targets);
            return 0;
        }
        // Only this result leaves the target buffer allocated, and the caller has to free it.
        return 2;
    }
    if (moving > count - moving) {
        if (!selListAllMobile(ships)) {
            return 0;
        }
        // More than half of the ships move, so the vote has at least one entry and the winner is
        // not null. Its destination is copied out, as the caller removes the ships from their
        // orders afterwards.
        const GroupOrder* winner = moveVoteWinner(ships, moving);
        *destination = winner->destination;
        return 1;
    }
    return 0;
}

// Salvage corvettes towing a prize let it go before they change orders.
static void towingSalvagersRelease(const SelectionList* ships)
{
    SelectionBuffer towing;
    // The null list marks a buffer that was never begun, so a group without a towing corvette
    // allocates and frees nothing.
    towing.list = nullptr;
    for (int32_t i = 0; i < ships->numShips; i++) {
        Ship* ship = ships->ship[i];
        if (ship->shipType == SalCapCorvette && salCapTargetGet(ship) != nullptr) {
            if (towing.list == nullptr) {
                selBufferInit(&towing);
            }
            selBufferAppend(&towing, ship);
        }
    }
    if (towing.list != nullptr) {
        salCapOrderChanged(towing.list, ORDER_HALT, nullptr, nullptr);
        selBufferFree(&towing);
    }
}

void formationShips(LinkedList* orders, SelectionList* ships, int32_t type)
{
    // The type comes from commands, level files and scripts: a bad one is
    // refused here instead of ending the game on every machine.
    if (type < DELTA_FORMATION || type > CUSTOM_FORMATION) {
        debugPrintf("\nInvalid formation %d", type);
        return;
    }
    if (ships->numShips == 0) {
        return;
    }
    towingSalvagersRelease(ships);
    GroupOrder* order = cmdOrderFindByShips(orders, ships);
    if (order != nullptr && (order->flags & ORDERFLAG_FORMATION)) {
        // The same type again changes nothing beyond the release of towed prizes. A different one
        // keeps the order, its flags and its mirroring and only lays out the new shape.
        if (order->formationType != type) {
            if (order->customFormation != nullptr) {
                memRelease(order->customFormation);
                order->customFormation = nullptr;
            }
            order->formationType = type;
            formationRecompute(order);
            cmdShipsOrderSet(order, 1);
        }
        return;
    }
    // The ships already share an order that can carry a formation, so it goes on with its
    // destination, charge or targets and gains the flag.
    if (order != nullptr &&
        (order->type == ORDER_MOVE || (order->flags & ORDERFLAG_PROTECT) || order->type == ORDER_ATTACK)) {
        order->flags |= ORDERFLAG_FORMATION;
        formationOrderInit(order, type, 1);
        cmdShipsOrderSet(order, 1);
        return;
    }
    Vector3 destination = {0.0f, 0.0f, 0.0f};
    SelectionBuffer targets;
    targets.list = nullptr;
    // Has to run before the ships leave their orders, since the decision, the destination and the
    // targets are all read from those.
    const int32_t decision = formationContinueOrder(ships, &destination, &targets);
    cmdRemoveShipsFromOrders(orders, ships);
    order = cmdOrderNew(orders, ships, ORDER_NONE, ORDERFLAG_FORMATION);
    formationOrderInit(order, type, 1);
    cmdShipsMoveStateReset(order->ships, 1);
    cmdShipsOrderSet(order, 1);
    // The old movement or attack is put back on the new order only after the shape is set up,
    // because the leader whose position starts the move may have changed during the setup.
    if (decision == 1) {
        cmdMoveOrderChange(orders, order, order->ships->ship[0]->position, destination);
    } else if (decision == 2) {
        cmdAttackOrderChange(order, targets.list);
        selBufferFree(&targets);
    }
}

// ---- leaving ----------------------------------------------------------------

int32_t formationShipRemove(GroupOrder* order, Ship* ship)
{
    SelectionList* ships = order->ships;
    const int32_t count = ships->numShips;
    int32_t index = -1;
    for (int32_t i = 0; i < count; i++) {
        if (ships->ship[i] == ship) {
            index = i;
            break;
        }
    }
    if (index < 0) {
        return -1;
    }
    int32_t step = 0;
    // Successive ships on an arm lie two indices apart in a delta or broad formation and four
    // apart in an X or claw. Walls, spheres and custom shapes have no arms and simply move the
    // last ship into the gap.
    if ((order->formationType == DELTA_FORMATION || order->formationType == BROAD_FORMATION) && count > 2) {
        step = 2;
    } else if (order->formationType == DELTA3D_FORMATION || order->formationType == CLAW_FORMATION) {
        step = 4;
    }
    // The arms start behind the leader; a leaving leader is replaced as in
    // the shapes without arms.
    if (step == 0 || index == 0) {
        ships->ship[index] = ships->ship[count - 1];
    } else {
        int32_t place = index;
        // Each ship further out on the arm moves one place inwards. Removing index 2 of six in a
        // delta moves ship 4 to 2.
        while (place + step < count) {
            ships->ship[place] = ships->ship[place + step];
            place += step;
        }
        // The arm's outer end is now empty; unless it was the last index, the last ship of the
        // list fills it, so that the indices stay without a gap. In the example above ship 5 goes
        // to 4.
        if (place < count - 1) {
            ships->ship[place] = ships->ship[count - 1];
        }
    }
    // Only the list changes here: the ships keep their old offsets until the positions are
    // computed again. The returned index tells the caller whether the leader left (0) or the ship
    // was not found (-1).
    ships->numShips = count - 1;
    return index;
}

// ---- heading ----------------------------------------------------------------

void formationHeadingLock(GroupOrder* order, int32_t reversed)
{
    // A copy, so the shape keeps this orientation while the leader itself turns.
    order->lockedOrientation = order->ships->ship[0]->rotation;
    if (reversed == 1) {
        // Reverses only the forward column: places ahead of the leader go behind it, and up and
        // right stay as they were.
        order->lockedOrientation.m13 = -order->lockedOrientation.m13;
        order->lockedOrientation.m23 = -order->lockedOrientation.m23;
        order->lockedOrientation.m33 = -order->lockedOrientation.m33;
    }
    order->headingLocked = 1;
}

void formationHeadingUnlock(GroupOrder* order)
{
    order->headingLocked = 0;
}

// ---- flight -----------------------------------------------------------------

// Cube distances of the member flight: arrived, and close enough to turn to
// the formation's heading (capital-like ships turn sooner).
static constexpr float FLIGHT_ARRIVED = 10.0f;
static constexpr float FLIGHT_CLOSE = 100.0f;
static constexpr float FLIGHT_CLOSE_CAPITAL = 500.0f;

// Navigation flags of the member flight: far from the slot the ship turns
// along its flight; close to it, it keeps the heading it was turned to; the
// resting forms stop when arrived or when a ship outside the formation
// covers the slot.
static constexpr uint32_t FLIGHT_KEEP_HEADING = NAV_RAW_VELOCITY;
static constexpr uint32_t FLIGHT_ALONG = NAV_TRACK_HEADING | NAV_RAW_VELOCITY;
static constexpr uint32_t FLIGHT_REST_ALONG =
    NAV_TRACK_HEADING | NAV_RAW_VELOCITY | NAV_CHECK_OBSCURED | NAV_RETURN_AT_ONCE | NAV_OBSCURE_IGNORE_FORMATION;
// Derived from the set above, so the two resting forms differ only in whether the ship tracks its
// heading.
static constexpr uint32_t FLIGHT_REST = FLIGHT_REST_ALONG & ~NAV_TRACK_HEADING;

static Vector3 headingOf(const Matrix3& m)
{
    return {m.m13, m.m23, m.m33};
}

static void turnTo(Ship* ship, const Vector3& facing)
{
    Vector3 heading = facing;
    aitrackTurnToHeading(ship, &heading, FLYSHIP_HEADINGACCURACY, FLYSHIP_HEADINGACCURACY, univShipStaticsOf(ship)->sinbank,
                         0);
}

static float closeDistanceOf(const Ship* ship)
{
    return selStaticIsCapitalLike(univShipStaticsOf(ship)) ? FLIGHT_CLOSE_CAPITAL : FLIGHT_CLOSE;
}

// Travelling: close to the slot the ship turns to the facing; once arrived
// nothing more happens.
static void flyAlong(Ship* ship, const Vector3& slot, const Vector3& facing, const Vector3* match, float close)
{
    const float distance = aitrackCubeDistanceTo(ship, &slot);
    uint32_t flags = FLIGHT_ALONG;
    if (distance <= close) {
        turnTo(ship, facing);
        flags = FLIGHT_KEEP_HEADING;
        // The turn comes before this return, so a ship that has arrived goes on aligning itself
        // with the facing.
        if (distance < FLIGHT_ARRIVED) {
            return;
        }
    }
    aishipNavigateToPoint(ship, &slot, flags, 0.0f, match);
}

// Coming to rest on the slot: close to it the ship turns to the facing; it
// halts once there (haltThere) or when the navigation reports arrival.
static void flyToRest(Ship* ship, const Vector3& slot, const Vector3& facing, const Vector3* match, bool haltThere)
{
    const float distance = aitrackCubeDistanceTo(ship, &slot);
    uint32_t flags = FLIGHT_REST_ALONG;
    if (distance <= closeDistanceOf(ship)) {
        turnTo(ship, facing);
        flags = FLIGHT_REST;
    }
    if (distance < FLIGHT_ARRIVED) {
        // Without haltThere an arrived ship is left with its motion, as for a centre outside the
        // formation that may itself be moving.
        if (haltThere) {
            aitrackHaltMotionAndZero(ship);
        }
        return;
    }
    if (aishipNavigateToPoint(ship, &slot, flags, 0.0f, match) & AISHIP_ARRIVED) {
        // Navigation can report arrival while the ship is still far from the slot, when another
        // ship covers it. The turn above has not been made in that case, so it is made here.
        if (flags == FLIGHT_REST_ALONG) {
            turnTo(ship, facing);
        }
        aitrackHaltMotionAndZero(ship);
    }
}

// How a member that may turn on attackers keeps its place: travelling with
// the formation, travelling around a centre outside the formation (halting
// where the navigation stops it), or at rest (halting on the slot too).
enum class FlightHold { Travel, TravelAround, Rest };

// A holding member keeps only its place and leaves its heading to the retaliation.
static void holdPlace(Ship* ship, const Vector3& slot, const Vector3* match, FlightHold hold)
{
    if (aitrackWithinCubeOfPoint(ship, &slot, FLIGHT_ARRIVED)) {
        if (hold == FlightHold::Rest) {
            aitrackHaltMotionAndZero(ship);
        }
        return;
    }
    if (hold == FlightHold::Travel) {
        // No halt follows in the travelling form; its flags lack the check for a covered slot, and
        // the ship keeps its motion with the group.
        aishipNavigateToPoint(ship, &slot, FLIGHT_KEEP_HEADING, 0.0f, match);
    } else if (aishipNavigateToPoint(ship, &slot, FLIGHT_REST, 0.0f, match) & AISHIP_ARRIVED) {
        aitrackHaltMotionAndZero(ship);
    }
}

static bool holds(const Ship* ship, int32_t retaliating)
{
    return retaliating != 0 && univShipStaticsOf(ship)->rotateToRetaliate != 0;
}

void formationFlightUpdate(GroupOrder* order, int32_t stationary, int32_t retaliating)
{
    SelectionList* ships = order->ships;
    const int32_t count = ships->numShips;
    // A ship on its own has no place to keep, so it travels at the full scale.
    if (count <= 1) {
        order->speedScale = FORMATION_TRAVELVEL_MAXSCALE;
        formationSpeedUpdate(order);
        return;
    }
    // The rate works as a bit mask and not as a count: with 15, and a frame constant from 0 to 15,
    // one frame in sixteen matches. A rate that is not a power of two less one gives uneven
    // intervals.
    const bool errorTick =
        int32_t(universe.frame & uint32_t(FORMATION_ERROR_CALCULATE_RATE)) == FORMATION_ERROR_CALCULATE_FRAME;
    float error = 0.0f;
    Ship* leader = ships->ship[0];
    const Matrix3& orientation = order->headingLocked ? order->lockedOrientation : leader->rotation;
    Vector3 heading = headingOf(orientation);
    if (order->formationType != SPHERE_FORMATION) {
        for (int32_t i = 1; i < count; i++) {
            Ship* ship = ships->ship[i];
            ship->passiveCheck = 0;
            const Vector3 slot = slotPointIn(leader, orientation, ship);
            // Measured before the ships that steer their own attack are skipped, so those still
            // count and can slow the group down.
            if (errorTick) {
                error += vecDistanceSquared(slot, ship->position);
            }
            if (ship->flags2 & SHIP2_OwnAttackSteers) {
                continue;
            }
            if (holds(ship, retaliating)) {
                holdPlace(ship, slot, &leader->velocity, stationary ? FlightHold::Rest : FlightHold::Travel);
            } else if (stationary) {
                flyToRest(ship, slot, heading, &leader->velocity, true);
            } else {
                flyAlong(ship, slot, heading, &leader->velocity, closeDistanceOf(ship));
            }
        }
    } else {
        int32_t first = 0;
        const UnivObject* centre = sphereCentre(order, &first);
        const bool outside = first == 0;
        // A guard takes its heading from its charge. In the other cases it remains that of the
        // leader or of the locked orientation.
        if ((order->flags & ORDERFLAG_PROTECT) && outside) {
            heading = headingOf(centre->rotation);
        }
        // This switch is global, so it has to be cleared again after the loop; leaving the loop by
        // a return would keep it set for flights outside this formation.
        aishipDroneSphereSwitch = leader->shipType == Drone ? 1 : 0;
        for (int32_t i = first; i < count; i++) {
            Ship* ship = ships->ship[i];
            // Members at indices 0, 8, 16 and so on keep their passiveCheck value; the other
            // shapes clear it for all followers.
            if (i % 8 != 0) {
                ship->passiveCheck = 0;
            }
            const Vector3& offset = ship->formationOffset;
            // Sphere offsets are added without a rotation, so the sphere keeps its orientation in
            // the world when the centre turns.
            const Vector3 slot = vecAdd(centre->position, offset);
            if (errorTick) {
                error += vecDistanceSquared(slot, ship->position);
            }
            if (ship->flags2 & SHIP2_OwnAttackSteers) {
                continue;
            }
            const Vector3* match = &centre->velocity;
            if (holds(ship, retaliating)) {
                const FlightHold hold =
                    stationary ? FlightHold::Rest : (outside ? FlightHold::TravelAround : FlightHold::Travel);
                holdPlace(ship, slot, match, hold);
            } else if (stationary) {
                flyToRest(ship, slot, ship->formationDirection, match, true);
            } else if (outside) {
                // With bit 0 of the centre's motionBits clear the members face outwards from it;
                // with the bit set they take the common heading.
                const Vector3 facing = (centre->motionBits & 1) == 0 ? ship->formationDirection : heading;
                flyToRest(ship, slot, facing, match, false);
            } else {
                flyAlong(ship, slot, heading, match, closeDistanceOf(ship));
            }
        }
        aishipDroneSphereSwitch = 0;
    }
    if (errorTick) {
        // The sum is divided by the whole count, in which a leader with no distance of its own is
        // included: three followers at a squared distance of 400 give 1200 / 4 = 300.
        const float mean = error / float(count);
        if (mean > FORMATION_ERROR_BIG) {
            order->speedScale = FORMATION_TRAVELVEL_MINSCALE;
        } else if (mean < FORMATION_ERROR_NEGLIGIBLE) {
            order->speedScale = FORMATION_TRAVELVEL_MAXSCALE;
        } else {
            // Falls linearly from the high scale to the low one: a mean of 5000 gives 1 - 0.3 *
            // 5000 / 10000 = 0.85. At the upper limit it meets the fixed low scale without a jump.
            order->speedScale = FORMATION_TRAVELVEL_MAXSCALE -
                                (FORMATION_TRAVELVEL_MAXSCALE - FORMATION_TRAVELVEL_MINSCALE) * mean / FORMATION_ERROR_BIG;
        }
        formationSpeedUpdate(order);
    }
}

void formationMembersSnap(GroupOrder* order)
{
    order->speedScale = FORMATION_TRAVELVEL_MAXSCALE;
    SelectionList* ships = order->ships;
    if (ships->numShips <= 1) {
        return;
    }
    Ship* leader = ships->ship[0];
    const Matrix3 orientation = order->headingLocked ? order->lockedOrientation : leader->rotation;
    int32_t first = 1;
    const UnivObject* centre = leader;
    if (order->formationType == SPHERE_FORMATION) {
        // With a centre outside the formation first becomes 0, so the leader is placed on the
        // sphere as well.
        centre = sphereCentre(order, &first);
    }
    for (int32_t i = first; i < ships->numShips; i++) {
        Ship* ship = ships->ship[i];
        if (order->formationType == SPHERE_FORMATION) {
            ship->position = vecAdd(centre->position, ship->formationOffset);
        } else {
            ship->position = slotPointIn(leader, orientation, ship);
        }
        ship->rotation = orientation;
        // The position was written directly, so the collision bounds must be brought up to date
        // with it.
        collUpdateWorldBounds(ship);
    }
}

void formationAttackFly(Ship* ship, Ship* leader, int32_t align)
{
    const float reach = DELTA_FORMATION_PADDING_SCALE * (collSize(ship) + collSize(leader));
    const Matrix3& m = leader->rotation;
    // Columns 2 and 3 of the rotation are the leader's right and forward axes, so the place lies
    // equally far to its right and behind it. Sizes of 50 and 40 give 1.5 * 90 = 135 units each
    // way.
    const Vector3 slot = {leader->position.x + reach * (m.m12 - m.m13), leader->position.y + reach * (m.m22 - m.m23),
                          leader->position.z + reach * (m.m32 - m.m33)};
    // Without align the ship is only flown to its place and its heading is left alone, in the same
    // way as for a member that holds while retaliating.
    if (align == 0) {
        if (!aitrackWithinCubeOfPoint(ship, &slot, FLIGHT_ARRIVED)) {
            aishipNavigateToPoint(ship, &slot, FLIGHT_KEEP_HEADING, 0.0f, &leader->velocity);
        }
        return;
    }
    flyAlong(ship, slot, headingOf(m), &leader->velocity, FLIGHT_CLOSE);
}
