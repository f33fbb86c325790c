// Flying to a point, right of way and moving aside.
#include "universe/aiship.h"

#include <cmath>
#include <cstdio>

#include "core/debug.h"
#include "core/tweak.h"
#include "net/alliance.h"
#include "orders/cmd.h"
#include "orders/dock.h"
#include "orders/sellist.h"
#include "orders/tactics.h"
#include "shiptypes/attack.h"
#include "shiptypes/proximitysensor.h"
#include "shiptypes/salcap.h"
#include "universe/aitrack.h"
#include "universe/attach.h"
#include "universe/bob.h"
#include "universe/coll.h"
#include "universe/otherstatics.h"
#include "universe/phys.h"
#include "universe/shipstatics.h"
#include "universe/type.h"
#include "universe/univ.h"

// Steers ships towards points while keeping them clear of obstacles, and lets ships of higher
// right-of-way rank push others out of their path. A navigation call turns the destination into a
// desired velocity, walks the obstacle lists of the ship's blob, adds a push for each obstacle
// that counts, and hands the sum to the tracking code. During that walk a ranked ship may start a
// lower-ranked one moving aside; the stepping function then flies that ship out, holds it there
// and brings it back through the same navigation call. The tunable values come from script rows,
// and the derived reciprocals must be refreshed after the distances they depend on.
float VELOCITY_SCALE_FACTOR = 0.1f;
// Holds a squared distance: 62500 is 250 squared, and the script row goes through the squaring
// reader.
float MISSILE_USE_VELOCITYPRED_DISTANCE = 62500.0f;
float AVOID_OBJ_SCALE_FACTOR = 0.0001f;
float COMBAT_AVOID_OBJ_SCALE_FACTOR = 0.00001f;
float PROBE_AVOID_OBJ_SCALE_FACTOR = 0.00001f;
float AVOID_OBJ_FORMATION_PADDING_SCALE = 2.55f;
float AVOID_OBJ_MSHIP_MILPARADE_PADDING_SCALE = 1.55f;
float AVOID_OBJ_R2MSHIP_MILPARADE_PADDING_SCALE = 0.75f;
float AVOID_OBJ_OBSCUREDPOINT_SCALE = 1.55f;
float AVOID_OBJ_ROW_PADDING_SCALE = 3.0f;
float AVOID_SPREAD_OUT_DIST = 100.0f;
float CAR_TURN_POWER = 0.1f;
// A cosine, not an angle; the script gives degrees. A value nearer 1 demands a closer match
// between nose and wanted heading.
float FLYSHIP_HEADINGACCURACY = 0.999f;
float FLYSHIP_ATTACKACCURACY = 0.999f;
// Bank limits are sines (0.707 is 45 degrees) and are copied into each type's statics by
// aishipStaticFlightSet, so a later change here reaches no ship until that runs again.
float CORVETTE_BANK = 0.707f;
float FRIGATE_BANK = 0.5f;
float DESTROYER_BANK = 0.35f;
float MASSIVESHIP_BANK = 0.17f;
float NOSHIP_BANK = 0.01f;
// Turn and descend pitches are radians: 0.5236 is 30 degrees. The script rows give degrees.
float FRIGATE_TURNPITCH = 0.5236f;
float DESTROYER_TURNPITCH = 0.4363f;
float MASSIVESHIP_TURNPITCH = 0.3491f;
float NOSHIP_TURNPITCH = 0.0001745f;
float FRIGATE_DESCENDPITCH = 0.3491f;
float DESTROYER_DESCENDPITCH = 0.2618f;
float MASSIVESHIP_DESCENDPITCH = 0.1745f;
float NOSHIP_DESCENDPITCH = 0.0001745f;
// The three distances are fractions of the height difference at the start of the flight, not
// lengths. They must rise strictly from PITCH4 to PITCH2, because the derived reciprocals divide
// by their differences.
float DESCEND_PITCH4_DIST = 0.25f;
float DESCEND_PITCH3_DIST = 0.5f;
float DESCEND_PITCH2_DIST = 0.75f;
float MIN_DIST_FOR_FANCY_DESCEND = 100.0f;
// A tangent, height over horizontal distance: 0.577 is 30 degrees. Shallower flights get no
// descend profile.
float MIN_ANGLE_FOR_FANCY_DESCEND = 0.577f;
float MIN_DIST_TO_TRACK_HEADING = 20.0f;
// Also a tangent, despite its name: 2.747 is about 70 degrees. Steeper flights keep the ship's
// present heading while they climb or sink.
float MAX_ANGLE_FOR_TRACK_HEADING = 2.747f;
float INTERCEPTORBREAK_TOLERANCE = 110.0f;
float INTERCEPTORBREAK_MINVELOCITY = -200.0f;
float ROW_GOING_MOSTLY_UPDOWN_ANGLE = 0.707f;
float AVOID_ROW_SHIP_BY_SCALE = 4.0f;
float AVOID_ROW_SHIP_BY_ADD = 200.0f;
float AVOID_ROW_R1MOTHERSHIP_BY = 1000.0f;
float ROW_GO_DOWN_INSTEAD_OF_UP_RATIO = 0.3f;
float PASS_RIGHT_FACTOR = 1.0f;
// A squared cosine, so that the head-on test can compare squares and needs no root; 0.97 is a cone
// of about 10 degrees.
float USE_PASS_RIGHT_ANGLE = 0.97f;
// Bound on each velocity component in the arrival test. Its negative is kept in
// aishipDerived.arriveLow, so both have to change together.
float AVOID_MIN_VEL = 1.0f;
float DONTUSEVELOCITYPRED_IFBELOW = 1000.0f;

// Any value other than 0 switches obstacle avoidance off for every ship that navigates.
int32_t aishipDroneSphereSwitch = 0;

// Values derived by the AISHIP_OTHER_CALCULATIONS row (until it is read: -1 and 0).
struct AishipDerived {
    // Lower bound of the arrival test. A velocity component has to lie strictly between this and
    // AVOID_MIN_VEL.
    float arriveLow;
    // The reciprocals are one over the width of each descend band. While they are 0, the pitch
    // inside the bands comes out as 0 and only the outermost band pitches the ship.
    float pitch4Reciprocal;
    float pitch3Reciprocal;
    float pitch2Reciprocal;
};
// Per program; rewritten whenever the script row is read.
static AishipDerived aishipDerived = {-1.0f, 0.0f, 0.0f, 0.0f};

// Right-of-way ranks by ship type (rowDetails rows replace them).
uint8_t aishipRightOfWay[UNIV_SHIP_TYPE_COUNT] = {
    1, 0, 3, 0, 1, 1, 0, 1, 1, 0, // AdvanceSupportFrigate .. HeavyCorvette
    2, 0, 0, 1, 0, 0, 0, 0, 2, 4, // HeavyCruiser .. Mothership
    0, 0, 0, 0, 2, 1, 2, 0, 1, 2, // MultiGunCorvette .. StandardDestroyer
    1, 0, 0, 4, 4,                // StandardFrigate, Drone, TargetDrone, HeadShotAsteroid, CryoTray
    0, 1, 0, 4, 0,                // P1Fighter .. P1StandardCorvette
    0, 1, 4, 1, 0,                // P2AdvanceSwarmer .. P2Swarmer
    2, 3, 4,                      // P3Destroyer, P3Frigate, P3Megaship
    4, 1, 4, 4, 1, 2,             // FloatingCity .. JunkYardHQ
    1, 0, 4, 4, 0,                // Ghostship .. ResearchStationTower
};

// Move-aside distances by ship type (rowDetails rows replace them).
float aishipMoveAsideDistance[UNIV_SHIP_TYPE_COUNT] = {
    1000, 0, 1600, 0, 1000, 1000, 0, 1000, 1000, 0, // AdvanceSupportFrigate .. HeavyCorvette
    1500, 0, 0, 1000, 0, 0, 0, 0, 1500, 2000,       // HeavyCruiser .. Mothership
    0, 0, 0, 0, 1000, 1000, 1000, 0, 1000, 1500,    // MultiGunCorvette .. StandardDestroyer
    1000, 0, 0, 2000, 2000,                         // StandardFrigate .. CryoTray
    0, 1000, 0, 1700, 0,                            // P1Fighter .. P1StandardCorvette
    0, 1000, 1700, 1000, 0,                         // P2AdvanceSwarmer .. P2Swarmer
    1500, 1700, 2000,                               // P3Destroyer, P3Frigate, P3Megaship
    2000, 1000, 1700, 1700, 1000, 1000,             // FloatingCity .. JunkYardHQ
    2000, 1000, 2000, 2000, 0,                      // Ghostship .. ResearchStationTower
};

// "<ship type>,<rank>,<distance>": the type's right-of-way rank and move-aside distance.
static void aishipReadRowDetails(const char*, char* value, void*, size_t)
{
    // Keeps the row as it was written, because the next call changes value in place and the error
    // message should show the original text.
    char line[256];
    std::snprintf(line, sizeof line, "%s", value);
    // The %s below stops only at white space, so with the commas left in, it would swallow the
    // rank and distance into the name.
    tweakCommasToSpaces(value);
    char name[64];
    int rank = 0;
    float distance = 0.0f;
    // Rank and distance start at 0, so a row that gives only a name sets both to 0. A distance of
    // 0 later means one worked out from the passer's radius.
    const int read = std::sscanf(value, "%63s %d %f", name, &rank, &distance);
    const int type = read >= 1 ? typeShipTypeFromName(name) : -1;
    // The type indexes both tables below, so an unknown name has to end here.
    if (type < 0 || type >= UNIV_SHIP_TYPE_COUNT) {
        debugFatalExitf(__FILE__, __LINE__, "Invalid shiptype read at line %d in aiship.script: %s",
                        int(tweakCurrentLineNumber), line);
    }
    aishipRightOfWay[type] = uint8_t(rank);
    aishipMoveAsideDistance[type] = distance;
}

// Ignores the row's value; the row is only a signal to recompute. It has to stand in the script
// after the rows of AVOID_MIN_VEL and the descend distances, or the results keep the earlier
// values. With 0.25, 0.5 and 0.75 each reciprocal is 4.
static void aishipReadOtherCalculations(const char*, char*, void*, size_t)
{
    aishipDerived.arriveLow = -AVOID_MIN_VEL;
    aishipDerived.pitch4Reciprocal = 1.0f / DESCEND_PITCH4_DIST;
    aishipDerived.pitch3Reciprocal = 1.0f / (DESCEND_PITCH3_DIST - DESCEND_PITCH4_DIST);
    aishipDerived.pitch2Reciprocal = 1.0f / (DESCEND_PITCH2_DIST - DESCEND_PITCH3_DIST);
}

// Fills the variable slot of the rows whose readers ignore their target pointer.
static int32_t aishipNoVariable;

// Maps script names to variables and readers. The reader must match the unit the code uses:
// cosine, sine, tangent, radians, square or plain value. The defaults above are already in
// converted form. The null row ends the table.
const TweakEntry aishipTweakTable[] = {
    TWEAK_ROW(VELOCITY_SCALE_FACTOR, tweakReadReal),
    TWEAK_ROW(MISSILE_USE_VELOCITYPRED_DISTANCE, tweakReadRealSquared),
    TWEAK_ROW(AVOID_OBJ_SCALE_FACTOR, tweakReadReal),
    TWEAK_ROW(COMBAT_AVOID_OBJ_SCALE_FACTOR, tweakReadReal),
    TWEAK_ROW(PROBE_AVOID_OBJ_SCALE_FACTOR, tweakReadReal),
    TWEAK_ROW(AVOID_OBJ_PADDING_SCALE, tweakReadReal),
    TWEAK_ROW(AVOID_OBJ_PADDING_SCALE_BIG, tweakReadReal),
    TWEAK_ROW(AVOID_OBJ_FORMATION_PADDING_SCALE, tweakReadReal),
    TWEAK_ROW(AVOID_OBJ_MSHIP_MILPARADE_PADDING_SCALE, tweakReadReal),
    TWEAK_ROW(AVOID_OBJ_R2MSHIP_MILPARADE_PADDING_SCALE, tweakReadReal),
    TWEAK_ROW(AVOID_OBJ_OBSCUREDPOINT_SCALE, tweakReadReal),
    TWEAK_ROW(AVOID_OBJ_ROW_PADDING_SCALE, tweakReadReal),
    TWEAK_ROW(AVOID_SPREAD_OUT_DIST, tweakReadReal),
    TWEAK_ROW(CAR_TURN_POWER, tweakReadReal),
    TWEAK_ROW(FLYSHIP_HEADINGACCURACY, tweakReadCosDeg),
    TWEAK_ROW(FLYSHIP_ATTACKACCURACY, tweakReadCosDeg),
    TWEAK_ROW(CORVETTE_BANK, tweakReadSinDeg),
    TWEAK_ROW(FRIGATE_BANK, tweakReadSinDeg),
    TWEAK_ROW(DESTROYER_BANK, tweakReadSinDeg),
    TWEAK_ROW(MASSIVESHIP_BANK, tweakReadSinDeg),
    TWEAK_ROW(NOSHIP_BANK, tweakReadSinDeg),
    TWEAK_ROW(FRIGATE_TURNPITCH, tweakReadDegToRad),
    TWEAK_ROW(DESTROYER_TURNPITCH, tweakReadDegToRad),
    TWEAK_ROW(MASSIVESHIP_TURNPITCH, tweakReadDegToRad),
    TWEAK_ROW(NOSHIP_TURNPITCH, tweakReadDegToRad),
    TWEAK_ROW(FRIGATE_DESCENDPITCH, tweakReadDegToRad),
    TWEAK_ROW(DESTROYER_DESCENDPITCH, tweakReadDegToRad),
    TWEAK_ROW(MASSIVESHIP_DESCENDPITCH, tweakReadDegToRad),
    TWEAK_ROW(NOSHIP_DESCENDPITCH, tweakReadDegToRad),
    TWEAK_ROW(DESCEND_PITCH4_DIST, tweakReadReal),
    TWEAK_ROW(DESCEND_PITCH3_DIST, tweakReadReal),
    TWEAK_ROW(DESCEND_PITCH2_DIST, tweakReadReal),
    TWEAK_ROW(MIN_DIST_FOR_FANCY_DESCEND, tweakReadReal),
    TWEAK_ROW(MIN_ANGLE_FOR_FANCY_DESCEND, tweakReadTanDeg),
    TWEAK_ROW(MIN_DIST_TO_TRACK_HEADING, tweakReadReal),
    TWEAK_ROW(MAX_ANGLE_FOR_TRACK_HEADING, tweakReadTanDeg),
    TWEAK_ROW(INTERCEPTORBREAK_TOLERANCE, tweakReadReal),
    TWEAK_ROW(INTERCEPTORBREAK_MINVELOCITY, tweakReadReal),
    TWEAK_ROW(ROW_GOING_MOSTLY_UPDOWN_ANGLE, tweakReadCosDeg),
    TWEAK_ROW(AVOID_ROW_SHIP_BY_SCALE, tweakReadReal),
    TWEAK_ROW(AVOID_ROW_SHIP_BY_ADD, tweakReadReal),
    TWEAK_ROW(AVOID_ROW_R1MOTHERSHIP_BY, tweakReadReal),
    TWEAK_ROW(ROW_GO_DOWN_INSTEAD_OF_UP_RATIO, tweakReadReal),
    TWEAK_ROW(PASS_RIGHT_FACTOR, tweakReadReal),
    TWEAK_ROW(USE_PASS_RIGHT_ANGLE, tweakReadCosSqDeg),
    TWEAK_ROW(AVOID_MIN_VEL, tweakReadReal),
    TWEAK_ROW(DONTUSEVELOCITYPRED_IFBELOW, tweakReadReal),
    tweakEntry("rowDetails", aishipReadRowDetails, aishipNoVariable),
    tweakEntry("AISHIP_OTHER_CALCULATIONS", aishipReadOtherCalculations, aishipNoVariable),
    {nullptr, nullptr, nullptr, 0},
};

static const StaticsCollision& aishipCollision(const UnivObject* object)
{
    return object->statics->collision;
}

static float aishipAbs(float value)
{
    return value < 0.0f ? -value : value;
}

// Whether d leaves the cube of half size size (the cube tests of the walk).
static bool aishipOutside(const Vector3& d, float size)
{
    // This is a cube test, cheaper than a distance. A corner can pass at up to about 1.73 times
    // size, so a true distance test follows where it matters.
    return std::fabs(d.x) > size || std::fabs(d.y) > size || std::fabs(d.z) > size;
}

// Copies the bank and pitch limits for a ship's class into its statics, so it has to run after the
// script values are read. A pitchdescend of 0 has a second meaning: navigation takes it as the
// sign to steer straight at the velocity, with no descend profile and no pitched turns.
void aishipStaticFlightSet(ShipStatics* statics)
{
    float bank = 0.0f;
    float turn = 0.0f;
    float descend = 0.0f;
    auto set = [&](float b, float t, float d) {
        bank = b;
        turn = t;
        descend = d;
    };
    switch (statics->shipclass) {
    // The fighter's bank is fixed here and has no script row. Fighters and corvettes get zero
    // pitches and so fly without the descend profile.
    case CLASS_Fighter: set(0.99f, 0.0f, 0.0f); break;
    case CLASS_Corvette: set(CORVETTE_BANK, 0.0f, 0.0f); break;
    case CLASS_Frigate: set(FRIGATE_BANK, FRIGATE_TURNPITCH, FRIGATE_DESCENDPITCH); break;
    case CLASS_Destroyer: set(DESTROYER_BANK, DESTROYER_TURNPITCH, DESTROYER_DESCENDPITCH); break;
    case CLASS_HeavyCruiser:
    case CLASS_Carrier: set(MASSIVESHIP_BANK, MASSIVESHIP_TURNPITCH, MASSIVESHIP_DESCENDPITCH); break;
    // Classes without values of their own are decided by ship type. A type not listed keeps all
    // three limits at 0.
    default:
        switch (statics->shiptype) {
        case ResourceController: set(FRIGATE_BANK, FRIGATE_TURNPITCH, FRIGATE_DESCENDPITCH); break;
        case SensorArray: set(NOSHIP_BANK, NOSHIP_TURNPITCH, NOSHIP_DESCENDPITCH); break;
        case CryoTray: case P1Mothership: case P2Mothership: case P3Megaship: case FloatingCity:
        case ResearchStation: case Ghostship:
            set(MASSIVESHIP_BANK, MASSIVESHIP_TURNPITCH, MASSIVESHIP_DESCENDPITCH);
            break;
        default: break;
        }
        break;
    }
    statics->sinbank = bank;
    statics->pitchturn = turn;
    statics->pitchdescend = descend;
}

// Gives the pitch for a, the height still to go as a signed fraction of the height at the start,
// with p as the limit. For a positive a falling from 1 to 0 the pitch holds at p, drops to 0 at
// 0.5, reaches -p at 0.25 and eases back to 0 on arrival. With a = 0.625 it is p / 2, with a =
// 0.125 it is -p / 2.
float aishipDescendPitch(float a, float p)
{
    const float p4 = DESCEND_PITCH4_DIST;
    const float p3 = DESCEND_PITCH3_DIST;
    const float p2 = DESCEND_PITCH2_DIST;
    if (a >= 0.0f) {
        if (a < p4) {
            return -p * a * aishipDerived.pitch4Reciprocal;
        }
        if (a < p3) {
            return -p * (p3 - a) * aishipDerived.pitch3Reciprocal;
        }
        if (a < p2) {
            return p * (a - p3) * aishipDerived.pitch2Reciprocal;
        }
        return p;
    }
    // The negative side mirrors the positive one with the sign turned, so climbing and sinking
    // follow the same curve.
    const float c = -a;
    if (c < p4) {
        return p * c * aishipDerived.pitch4Reciprocal;
    }
    if (c < p3) {
        return p * (p3 - c) * aishipDerived.pitch3Reciprocal;
    }
    if (c >= p2) {
        return -p;
    }
    return -p * (c - p3) * aishipDerived.pitch2Reciprocal;
}

// Projects the object's oriented box onto the unit direction n: each box axis adds its full length
// times the size of its cosine with n, and the sum is halved. For a box 200 long lying along n
// with no share of the other axes the result is 100.
float aishipBoxHalfExtent(const UnivObject* object, const Vector3* n)
{
    // The box axes are the columns of the rotation, which pair with extent x, y and z in this
    // order.
    const Matrix3& r = object->rotation;
    const Vector3 up = {r.m11, r.m21, r.m31};
    const Vector3 right = {r.m12, r.m22, r.m32};
    const Vector3 heading = {r.m13, r.m23, r.m33};
    const Vector3& extent = aishipCollision(object).boxExtent;
    return 0.5f * (aishipAbs(vecDot(&up, n)) * extent.x + aishipAbs(vecDot(&right, n)) * extent.y +
                   aishipAbs(vecDot(&heading, n)) * extent.z);
}

// Gives a direction of unspecified length: from the start of the move to the ship's own
// destination, or the velocity when there is none. Callers use only its sign against another
// vector or normalise it first.
void aishipTravelDirection(const Ship* ship, Vector3* out)
{
    const Vector3& own = ship->ownDestination;
    // An own destination of exactly (0, 0, 0) stands for no destination.
    if (own.x == 0.0f && own.y == 0.0f && own.z == 0.0f) {
        *out = ship->velocity;
        return;
    }
    *out = vecSub(own, ship->moveStart);
}

// The host ship of a parade order (the first word of its parade record).
static const Ship* aishipParadeHost(const GroupOrder* order)
{
    return order->parade != nullptr ? *static_cast<Ship* const*>(order->parade) : nullptr;
}

// The heading column of the rotation.
static Vector3 aishipHeading(const UnivObject* object)
{
    return {object->rotation.m13, object->rotation.m23, object->rotation.m33};
}

// A capital ship with guns that may blast an asteroid in its path: not a
// carrier or mothership, and not busy attacking.
static bool aishipMayShootAsteroids(const Ship* ship)
{
    const ShipStatics* statics = univShipStaticsOf(ship);
    const GroupOrder* order = ship->order;
    // The order may be null; a ship without one counts as not attacking.
    if (order != nullptr &&
        (order->type == ORDER_ATTACK || (order->flags & (ORDERFLAG_PASSIVEATTACK | ORDERFLAG_MOVEATTACK)) != 0)) {
        return false;
    }
    return statics->isCapitalShip && ship->shipType != Carrier && ship->shipType != Mothership &&
           statics->gunStaticInfo != nullptr && statics->gunStaticInfo->numGuns > 0;
}

// The master of the research station the ship is linked into, or null.
static const Ship* aishipResearchMaster(const Ship* ship)
{
    if ((ship->flags & SOF_Grouped) == 0 || ship->researchLink == nullptr) {
        return nullptr;
    }
    return static_cast<const ResearchLink*>(ship->researchLink)->master;
}

// The repulsion scale k of the ship's avoidance, smaller for strike craft
// on an attack and for a launched probe.  Worked out only for an obstacle
// that pushes the ship, which few calls meet.
static float aishipRepulsionScale(const Ship* ship)
{
    // The push is 1 / (k * gap), so a smaller k pushes harder. At a gap of 100, k = 0.0001 gives
    // 100 and k = 0.00001 gives 1000.
    if (ship->order != nullptr && ship->order->type == ORDER_ATTACK && univShipTypeIsStrikeCraft(ship->shipType)) {
        return COMBAT_AVOID_OBJ_SCALE_FACTOR;
    }
    // The probe's launched state is the first 32-bit word of its type data. The size test has to
    // come before that read.
    if (ship->shipType == Probe && ship->typeData != nullptr && ship->typeDataSize >= 4 &&
        *reinterpret_cast<const int32_t*>(ship->typeData) != 0) {
        return PROBE_AVOID_OBJ_SCALE_FACTOR;
    }
    return AVOID_OBJ_SCALE_FACTOR;
}

// The state of one avoidance walk.
struct AishipAvoid {
    Ship* ship;
    // May be null, for a ship that only holds its place.
    const Vector3* dest;
    uint32_t flags;
    // Stays unchanged during the walk, so the head-on test judges each obstacle against the
    // original course and not against earlier pushes.
    Vector3 desired;  // the desired velocity before repulsion
    Vector3 velocity; // the result
    Vector3 travel; // set for a ship with right of way
    // The ship's own radius without padding.
    float ownRadius;     // Ra
    // The ship's share of the first, wide test; for a ship with right of way it is widened so that
    // it can ask others to move early.
    float baseSearch;    // S0
    // The ship's share of the tighter test that follows the right-of-way decisions.
    float combinedOwn;   // Sc
    // Extra radius for the covered test, growing with each member checked, so that a crowd around
    // the destination covers it sooner.
    float spread;
    // The first asteroid ahead that the ship may shoot instead of avoiding; one per call.
    UnivObject* shotTarget;
    uint32_t result;
    // Tells the two early ends of the walk apart: set, the whole navigation call returns as
    // arrived; clear, the flight goes on with the pushes gathered so far.
    bool returnNow;
    bool pushed; // velocity differs from desired
};

// Skip passes the member over, Combined goes on to the ordinary avoidance. No right-of-way
// decision returns Test.
enum class AishipVerdict { Skip, Combined, Test };

// The right-of-way decisions about member m; S is the size of the first test.
static AishipVerdict aishipRightOfWayTest(AishipAvoid* avoid, UnivObject* m, const Vector3& d, float size)
{
    Ship* ship = avoid->ship;
    if (aishipOutside(d, size)) {
        return AishipVerdict::Skip;
    }
    const uint8_t own = ship->statics->rightOfWay;
    // An obstacle of equal or higher rank is avoided as usual. Everything below this point
    // concerns members the ship outranks.
    if (own <= m->statics->rightOfWay) {
        return AishipVerdict::Combined;
    }
    if ((m->flags & SOF_Hidden) != 0) {
        return AishipVerdict::Skip;
    }
    const Vector3 ahead = vecSub(m->worldCollCentre, ship->worldCollCentre);
    if (m->objtype == OBJ_ShipType) {
        auto* other = static_cast<Ship*>(m);
        // A ship already moving aside is neither asked again nor avoided.
        if ((other->flags2 & SHIP2_MovingAside) != 0) {
            return AishipVerdict::Skip;
        }
        // A ship that is not friendly is never asked to move. It is flown at as if absent, unless
        // the passer carries the flag to avoid enemies.
        if (!allianceShipIsFriendly(other, ship->owner)) {
            return (ship->flags3 & SHIP3_AvoidEnemies) != 0 ? AishipVerdict::Combined : AishipVerdict::Skip;
        }
        const int32_t ask = aishipMayAskToMoveAside(other, ship);
        if (ask == 1) {
            // Only a ship in front of the passer is asked. One that is beside or behind is
            // skipped, as it no longer blocks the way.
            if (vecDot(&avoid->travel, &ahead) > 0.0f) {
                if (other->formationOrder == nullptr) {
                    aishipMoveAsideStart(other, ship, &ahead, &avoid->travel);
                } else {
                    aishipFormationMoveAside(other, ship, &ahead, &avoid->travel);
                }
            }
            return AishipVerdict::Skip;
        }
        // With -1 both follow the same order and avoid each other normally; with 0 the member is
        // ignored and stays where it is.
        return ask == -1 ? AishipVerdict::Combined : AishipVerdict::Skip;
    }
    if (m->objtype == OBJ_AsteroidType) {
        // The asteroid becomes a target instead of an obstacle. Once a target is chosen, further
        // asteroids fall through to the rank rule below.
        if (aishipMayShootAsteroids(ship) && (m->flags & SOF_TakesDamage) != 0 && avoid->shotTarget == nullptr &&
            vecDot(&avoid->travel, &ahead) > 0.0f) {
            avoid->shotTarget = m;
            return AishipVerdict::Skip;
        }
        int32_t rank = m->statics->rightOfWay;
        // This resource type counts one rank higher. With a stored rank of 1, a ship of rank 2
        // avoids it, while it would skip another asteroid of rank 1.
        if (static_cast<ResourceObject*>(m)->resourceType == 3) {
            ++rank;
        }
        return own <= rank ? AishipVerdict::Combined : AishipVerdict::Skip;
    }
    return AishipVerdict::Skip;
}

// Ships that never avoid each other: m docks with the ship, or both belong
// to one research station.
static bool aishipPartners(const Ship* ship, const Ship* m)
{
    // Covers the host's side only. The docking ship itself, whose dockHostRef is set, does no
    // avoidance at all in aishipNavigateToPoint.
    if (m->dockHostRef == ship) {
        return true;
    }
    const Ship* master = aishipResearchMaster(ship);
    return master != nullptr && master == aishipResearchMaster(m);
}

// The salvage rules of a salvager: Stop ends the avoidance of this call.
enum class AishipSalvage { Avoid, Skip, Stop };

// Ships without salvage data are not affected and get Avoid for everything.
static AishipSalvage aishipSalvageRule(const Ship* ship, const UnivObject* m)
{
    const SalCapData* own = salCapDataGet(ship);
    if (own == nullptr) {
        return AishipSalvage::Avoid;
    }
    // Closing on its point, the salvager must touch what others steer clear of, so no further
    // member may push it.
    if (own->salCapState == SALCAP_CLOSE_ON_POINT) {
        return AishipSalvage::Stop;
    }
    if (m == own->prize) {
        return own->noPrizeCollision != 0 ? AishipSalvage::Skip : AishipSalvage::Avoid;
    }
    // Two salvagers with the same prize have to come close together, so meeting one ends the walk
    // rather than just skipping that member.
    if (m->objtype == OBJ_ShipType && own->prize != nullptr) {
        const SalCapData* theirs = salCapDataGet(static_cast<const Ship*>(m));
        if (theirs != nullptr && theirs->prize == own->prize) {
            return AishipSalvage::Stop;
        }
    }
    return AishipSalvage::Avoid;
}

// 1 when m may be skipped by the attachment, cloak and collect-target rules.
static bool aishipIgnores(const Ship* ship, const UnivObject* m)
{
    // Something attached to this ship moves with it and would otherwise push it without end.
    const ShipAttachment* attachment = attachRecord(m);
    if (attachment != nullptr && attachment->host == ship) {
        return true;
    }
    // A cloaked ship is avoided only when the owner's sensors can see it, so a swerve does not
    // give it away. A cloaked object of another kind is always ignored.
    if ((m->flags & SOF_Cloaked) != 0 &&
        (m->objtype != OBJ_ShipType || proximityShipSeenByPlayer(ship->owner, static_cast<const Ship*>(m)) == 0)) {
        return true;
    }
    // A collector has to reach the resource it was sent to.
    const GroupOrder* order = ship->order;
    return order != nullptr && order->type == ORDER_COLLECT && order->resourceTarget == m;
}

// Whether m never counts as covering the destination under the flags.
static bool aishipObscureIgnores(const Ship* ship, const UnivObject* m, uint32_t flags)
{
    if ((flags & NAV_OBSCURE_IGNORE_FORMATION) != 0 && m->objtype == OBJ_ShipType && ship->formationOrder != nullptr &&
        static_cast<const Ship*>(m)->formationOrder == ship->formationOrder) {
        return true;
    }
    return (flags & NAV_OBSCURE_IGNORE_DOCKHOST) != 0 && ship->dockHost != nullptr && m == ship->dockHost;
}

// What a ship of the same move order that has already arrived at its own
// destination is to a ship still flying to its own.
enum class AishipRestingAlly { None, Beside, OnDestination };

// A resting ally beside the ship's destination (room for both: the two avoid
// radii) must not push the ship off it, or the ship would hover at the edge of
// the ally's box for good; one that leaves no room covers the destination.
static AishipRestingAlly aishipRestingAlly(const AishipAvoid* avoid, const UnivObject* m)
{
    const Ship* ship = avoid->ship;
    const GroupOrder* order = ship->order;
    // The rule is for plain move orders outside formations, and only while the ship itself is
    // still on its way.
    if (m->objtype != OBJ_ShipType || avoid->dest == nullptr || order == nullptr || order->type != ORDER_MOVE ||
        ship->formationOrder != nullptr || ship->moveArrived != 0) {
        return AishipRestingAlly::None;
    }
    const auto* other = static_cast<const Ship*>(m);
    if (other->order != order || other->moveArrived != 1) {
        return AishipRestingAlly::None;
    }
    // Compares squares to spare a root. With radii of 100 and 150 the room is 250: an ally 300
    // from the destination is Beside, one 200 away is OnDestination.
    const Vector3 e = vecSub(m->worldCollCentre, *avoid->dest);
    const float room = avoid->ownRadius + aishipCollision(m).avoidRadius;
    return vecDot(&e, &e) >= room * room ? AishipRestingAlly::Beside : AishipRestingAlly::OnDestination;
}

// Member m, another object than the ship, of the walk that passed the walk's
// first tests (d from m's collision centre to the ship's, size the first
// test's); returns false when avoidance ends for this call.
static bool aishipAvoidMember(AishipAvoid* avoid, UnivObject* m, const StaticsCollision& mc, Vector3 d, float size)
{
    Ship* ship = avoid->ship;
    // Ships of rank 0 never ask anyone to move and go straight to the ordinary tests with the size
    // of the walk.
    if (ship->statics->rightOfWay > 0) {
        const AishipVerdict verdict = aishipRightOfWayTest(avoid, m, d, size);
        if (verdict == AishipVerdict::Skip) {
            return true;
        }
        // The first test used the wide right-of-way search; from here the ordinary padded size
        // counts, so the distance along the blob has to be tested again.
        size = avoid->combinedOwn + mc.avoidRadiusPadded;
        if (std::fabs(m->blobDistance - ship->blobDistance) > size) {
            return true;
        }
    }
    // Only visible objects that can be hit and bumped are obstacles.
    if (aishipOutside(d, size) || (m->flags & SOF_Impactable) == 0 || (m->flags & (SOF_Hidden | SOF_NotBumpable)) != 0) {
        return true;
    }
    if (m->objtype == OBJ_ShipType && ship->order != nullptr) {
        const auto* other = static_cast<const Ship*>(m);
        const GroupOrder* order = ship->order;
        // Negative means that no special box applies.
        float box = -1.0f;
        // Ships under one order fly close together, so their box is built from plain radii times
        // the formation padding instead of the ordinary padded ones.
        if (other->order == order) {
            box = AVOID_OBJ_FORMATION_PADDING_SCALE * (avoid->ownRadius + mc.avoidRadius);
        } else if (order->type == ORDER_PARADE && aishipParadeHost(order) == other) {
            // A parade ship gets a box of its own around its host, with a separate padding for a
            // mothership of each race.
            float f = AVOID_OBJ_FORMATION_PADDING_SCALE;
            if (other->shipType == Mothership) {
                f = other->race == R2 ? AVOID_OBJ_R2MSHIP_MILPARADE_PADDING_SCALE
                                      : AVOID_OBJ_MSHIP_MILPARADE_PADDING_SCALE;
            }
            box = AVOID_OBJ_FORMATION_PADDING_SCALE * avoid->ownRadius + f * mc.avoidRadius;
        }
        if (box >= 0.0f) {
            if (aishipOutside(d, box)) {
                return true;
            }
            size = box;
            avoid->combinedOwn = AVOID_OBJ_FORMATION_PADDING_SCALE * avoid->ownRadius;
        }
    }
    if (m->objtype == OBJ_ShipType && aishipPartners(ship, static_cast<const Ship*>(m))) {
        return true;
    }
    switch (aishipSalvageRule(ship, m)) {
    case AishipSalvage::Stop: return false;
    case AishipSalvage::Skip: return true;
    case AishipSalvage::Avoid: break;
    }
    if (aishipIgnores(ship, m)) {
        return true;
    }
    // Turns the cube test into a sphere test, paid for only by the few members that passed every
    // cheaper rule.
    float dist = float(mathFastSqrt(double(vecDot(&d, &d))));
    if (dist > size) {
        return true;
    }
    // Coinciding centres give no direction. With d = (0, 0, 0) the direction becomes (1, 0, 0),
    // which also keeps the division below away from zero.
    if (dist < 0.1f) {
        d.x = 0.1f;
        dist = 0.1f;
    }
    const Vector3 n = {d.x / dist, d.y / dist, d.z / dist};
    // The free space between the two boxes along the line of centres. It can be negative when they
    // overlap, so the floor of 20 keeps the push positive and finite: with k = 0.0001 it is at
    // most 500.
    float gap = dist - (aishipBoxHalfExtent(ship, &n) + aishipBoxHalfExtent(m, &n));
    if (gap < 20.0f) {
        gap = 20.0f;
    }
    // The push follows the line of centres, except near this mothership, where it is flattened so
    // that ships go round it and not over or under it.
    Vector3 direction = n;
    if (m->objtype == OBJ_ShipType && static_cast<Ship*>(m)->shipType == Mothership &&
        static_cast<Ship*>(m)->race == R1) {
        direction.z = 0.0f;
        vecUnitize(&direction);
    }
    // Worked out before the covered test but applied only at the end, after the rules that can
    // still drop the member.
    const float scale = 1.0f / (aishipRepulsionScale(ship) * gap);
    Vector3 push = {direction.x * scale, direction.y * scale, direction.z * scale};

    const AishipRestingAlly resting = aishipRestingAlly(avoid, m);
    if ((avoid->flags & NAV_CHECK_OBSCURED) != 0 && !aishipObscureIgnores(ship, m, avoid->flags)) {
        // Each member checked adds AVOID_SPREAD_OUT_DIST for the next: with a radius of 100 the
        // first covers 155, a second of the same radius 255.
        const float r = mc.avoidRadius * AVOID_OBJ_OBSCUREDPOINT_SCALE + avoid->spread;
        avoid->spread += AVOID_SPREAD_OUT_DIST;
        // Without a destination the ship's own position is the point that may be covered.
        const Vector3 e = avoid->dest != nullptr ? vecSub(m->worldCollCentre, *avoid->dest)
                                                 : vecSub(m->worldCollCentre, ship->position);
        const float eSquared = vecDot(&e, &e);
        bool covered = resting == AishipRestingAlly::OnDestination;
        if (!covered && eSquared < r * r) {
            covered = true;
            // For types with this modifier the sphere is too coarse, so the point counts as
            // covered only when it lies inside the box's extent towards it.
            if (mc.avoidcollmodifier != 0.0f) {
                const float eLength = float(mathFastSqrt(double(eSquared)));
                Vector3 unitE = e;
                if (eLength > 0.0f) {
                    unitE = {e.x / eLength, e.y / eLength, e.z / eLength};
                }
                covered = aishipBoxHalfExtent(m, &unitE) > eLength;
            }
        }
        if (covered) {
            // The caller wants only the answer, so the call ends here and the ship gets no new
            // velocity. Otherwise the arrival is noted and the ship keeps flying.
            if ((avoid->flags & NAV_RETURN_AT_ONCE) != 0) {
                avoid->returnNow = true;
                return false;
            }
            avoid->result |= AISHIP_ARRIVED;
        }
    }
    // Has to follow the covered test: the ally no longer pushes, but it may still cover the
    // destination.
    if (resting == AishipRestingAlly::Beside) {
        return true;
    }

    const Vector3& desired = avoid->desired;
    // n points from the obstacle to the ship, so c is negative when the ship flies towards it.
    const float c = vecDot(&n, &desired);
    const float desiredSquared = vecDot(&desired, &desired);
    // Nearly head-on the push would only brake the ship, so a sideways part is added. It needs a
    // desired speed of at least 20 and a course within the cone of USE_PASS_RIGHT_ANGLE.
    if (c < 0.0f && desiredSquared >= 400.0f && c * c >= desiredSquared * USE_PASS_RIGHT_ANGLE) {
        // Right of the course in the horizontal plane: a desired (100, 0, 0) gives (0, -1, 0). Two
        // ships meeting head-on both turn right and so pass each other.
        Vector3 right = {desired.y, -desired.x, 0.0f};
        vecUnitize(&right);
        const float amount = dist * PASS_RIGHT_FACTOR;
        push.x += right.x * amount;
        push.y += right.y * amount;
        push.z += right.z * amount;
    }
    avoid->velocity.x += push.x;
    avoid->velocity.y += push.y;
    avoid->velocity.z += push.z;
    avoid->pushed = true;
    return true;
}

// Walks one category list of the blob from entry index first.  A member
// farther than the first test's size along the blob distance or along any
// axis is passed over here, before the member's own rules: with or without
// right of way nothing else is done for it.
static bool aishipWalk(AishipAvoid* avoid, BlobList* list, int32_t first, float radius)
{
    UnivObject** entries = bobListEntries(list);
    const Ship* ship = avoid->ship;
    const float own = ship->blobDistance;
    const Vector3 centre = ship->worldCollCentre;
    for (int32_t index = first < 0 ? 0 : first; index < list->count; ++index) {
        UnivObject* m = entries[index];
        // The list is in ascending order of blob distance and radius allows for the largest
        // member, so nothing further on can matter.
        if (m->blobDistance - own > radius) {
            break;
        }
        ++collNavCandidates;
        const StaticsCollision& mc = aishipCollision(m);
        const float size = avoid->baseSearch + mc.avoidRadiusPadded;
        // Uses the member's own size, which is often smaller than radius, and also drops members
        // too far on the near side, which the break does not catch.
        if (std::fabs(m->blobDistance - own) > size) {
            continue;
        }
        ++collNavTests;
        // The ship is a member of its own blob and never avoids itself.
        if (m == ship) {
            continue;
        }
        const Vector3 d = vecSub(centre, m->worldCollCentre);
        if (aishipOutside(d, size)) {
            continue;
        }
        if (!aishipAvoidMember(avoid, m, mc, d, size)) {
            // Passes the early end upwards; the caller reads returnNow to learn which kind it was.
            return false;
        }
    }
    return true;
}

// The obstacle avoidance of one call; false when the call must return at once.
static bool aishipAvoid(AishipAvoid* avoid)
{
    Ship* ship = avoid->ship;
    ++collNavigations;
    const StaticsCollision& own = aishipCollision(ship);
    avoid->ownRadius = own.avoidRadius;
    avoid->baseSearch = own.avoidRadiusPadded;
    if (ship->statics->rightOfWay > 0) {
        // A wider search, so that ships in the way are asked to move before the passer is upon
        // them.
        avoid->baseSearch = own.avoidRadius * AVOID_OBJ_ROW_PADDING_SCALE;
        // Only the right-of-way decisions look at where the ship is going.
        aishipTravelDirection(ship, &avoid->travel);
    }
    avoid->combinedOwn = own.avoidRadiusPadded;
    Blob* blob = ship->blob;
    // Without a blob there are no obstacle lists; the ship flies on with its desired velocity.
    if (blob == nullptr) {
        debugPrintf("\nWarning: flags %x ship %s %s flying with no blob", ship->flags, typeRaceName(ship->race),
                    typeShipTypeName(ship->shipType));
        return true;
    }
    BlobList* small = blob->lists[BOB_SMALL_OBSTACLES];
    // The big obstacle list is read after the small one: its first line is
    // asked for now, so that the two waits on memory overlap.
    __builtin_prefetch(blob->lists[BOB_BIG_OBSTACLES]);
    if (small != nullptr && small->count > 0) {
        const float radius = avoid->baseSearch + AVOID_OBJ_PADDING_SCALE * blob->maxSmallObstacleRadius;
        UnivObject** entries = bobListEntries(small);
        int32_t lo = 0;
        int32_t hi = small->count - 1;
        int32_t mid = 0;
        // Searches for the first entry that is not more than radius behind the ship. The last
        // probe is that entry or the one before it, and aishipWalk tests each entry again, so
        // starting one early costs only one test.
        while (lo <= hi) {
            mid = (lo + hi) / 2;
            if (ship->blobDistance - entries[mid]->blobDistance > radius) {
                lo = mid + 1;
            } else {
                hi = mid - 1;
            }
        }
        if (!aishipWalk(avoid, small, mid, radius)) {
            // Either kind of early end also leaves out the big obstacles.
            return !avoid->returnNow;
        }
    }
    BlobList* big = blob->lists[BOB_BIG_OBSTACLES];
    if (big != nullptr && big->count > 0) {
        const float largest = blob->maxBigObstacleRadius;
        const float radius =
            avoid->baseSearch + largest * (largest > 1000.0f ? AVOID_OBJ_PADDING_SCALE_BIG : AVOID_OBJ_PADDING_SCALE);
        // Walked from its first entry, without a search for the start.
        if (!aishipWalk(avoid, big, 0, radius)) {
            return !avoid->returnNow;
        }
    }
    return true;
}

// The start of a flight: the descend profile of an aircraft-like ship.
static void aishipFlightStart(Ship* ship, const Vector3* dest)
{
    const ShipStatics* statics = univShipStaticsOf(ship);
    // Types without a descend pitch never read descendFactor.
    if (statics->pitchdescend == 0.0f) {
        return;
    }
    ship->descendFactor = 0.0f;
    if (dest == nullptr) {
        return;
    }
    const float dz = aishipAbs(dest->z - ship->position.z);
    const float dx = dest->x - ship->position.x;
    const float dy = dest->y - ship->position.y;
    const float h = float(mathFastSqrt(double(dx * dx + dy * dy)));
    // Small or shallow height differences leave the factor at 0, which means level flight without
    // a profile.
    if (dz < MIN_DIST_FOR_FANCY_DESCEND || dz < h * MIN_ANGLE_FOR_FANCY_DESCEND) {
        return;
    }
    // One over the starting height difference, so that a later difference times this gives the
    // fraction still to go: after 1000 at the start, 250 left gives 0.25.
    ship->descendFactor = 1.0f / dz;
    // The sign carries a second fact: negative marks a steep flight that keeps its heading. For dz
    // = 1000 and h = 300, 300 * 2.747 = 824 is less than 1000, so the factor is -0.001. Readers of
    // the size must take the absolute value.
    if (h < MIN_DIST_TO_TRACK_HEADING || h * MAX_ANGLE_FOR_TRACK_HEADING < dz) {
        ship->descendFactor = -ship->descendFactor;
    }
}

// Turning to face the destination before flying; true when the flight goes on this tick.
static bool aishipTurnFirst(Ship* ship, const Vector3* dest, uint32_t flags)
{
    // Nothing to turn to, or no turn asked for: flying starts within this same call.
    if ((flags & (NAV_TURN_FIRST | NAV_CAR_TURN)) == 0 || dest == nullptr) {
        ship->flyState = 2;
        return true;
    }
    const ShipStatics* statics = univShipStaticsOf(ship);
    Vector3 dir = vecSub(*dest, ship->position);
    vecUnitize(&dir);
    if (statics->pitchdescend == 0.0f) {
        // On the tick the turn is finished the state changes, but the flight itself starts with
        // the next call.
        if (aitrackTurnToHeading(ship, &dir, 0.96f, 0.96f, statics->sinbank, AITRACK_NO_UPRIGHT)) {
            ship->flyState = 2;
            return false;
        }
    } else {
        // A steep flight keeps its heading, so there is nothing to turn for.
        if (ship->descendFactor < 0.0f) {
            ship->flyState = 2;
            return false;
        }
        if (aitrackTurnToHeadingWithPitch(ship, &dir, 0.96f, statics->sinbank, 0.0f, statics->pitchturn, 1)) {
            ship->flyState = 2;
            return false;
        }
    }
    // Turning on the spot means standing still. A car turn keeps a little forward thrust instead,
    // but capital-like ships halt even then.
    if ((flags & NAV_CAR_TURN) == 0 || selStaticIsCapitalLike(statics) != 0) {
        aitrackHaltMotionAndZero(ship);
    } else {
        physAddAxisForce(ship, CAR_TURN_POWER * ship->thrustStrength[TRANS_FORWARD], TRANS_FORWARD);
    }
    return false;
}

// The speed limits of the desired velocity D: with speed < 0 a non-zero D is
// raised to at least -speed, the extra velocity is added, and D is capped at
// speed when speed > 0, else at the ship's maximum velocity.  Returns D's
// length when the cap left D as it was (the floor's length serves the cap
// when neither the floor nor the extra velocity changed D), else -1.
static float aishipSpeedLimit(const Ship* ship, Vector3* desired, float speed, const Vector3* extra)
{
    float length = -1.0f;
    if (speed < 0.0f && vecDot(desired, desired) > 0.0f) {
        length = vecLength(desired);
        // With speed = -50 a desired length of 10 is scaled up to 50. The length is then marked
        // unknown, so that the cap measures it afresh.
        if (length < -speed) {
            vecScale(desired, -speed / length);
            length = -1.0f;
        }
    }
    if (extra != nullptr) {
        desired->x += extra->x;
        desired->y += extra->y;
        desired->z += extra->z;
        length = -1.0f;
    }
    // Zero and negative speeds fall back to the ship's own maximum; a negative one is a floor,
    // never a cap.
    const float maximum = speed > 0.0f ? speed : tacticsMaxVelocityGet(ship);
    if (length < 0.0f) {
        length = vecLength(desired);
    }
    if (length > maximum) {
        vecScale(desired, maximum / length);
        return -1.0f;
    }
    return length;
}

// Flies the ship one tick towards dest and returns AISHIP_ARRIVED or 0. flyState carries the
// flight between calls: 0 works out the descend profile, 1 turns the ship if asked, 2 flies. A new
// flight needs flyState back at 0, or it keeps the old profile. A null dest gives a desired
// velocity of zero, so the ship holds its place but still gives way to obstacles.
uint32_t aishipNavigateToPoint(Ship* ship, const Vector3* dest, uint32_t flags, float speed, const Vector3* extra)
{
    const ShipStatics* statics = univShipStaticsOf(ship);
    // Any engine hold blocks navigation, including the one of a ship moving aside;
    // aishipMoveAsideStep lifts that one around its own calls.
    if (ship->enginesOff != 0 || statics->immobile) {
        return 0;
    }
    if (ship->flyState == 0) {
        aishipFlightStart(ship, dest);
        ship->flyState = 1;
    }
    if (ship->flyState == 1 && !aishipTurnFirst(ship, dest, flags)) {
        return 0;
    }
    if (ship->flyState != 2) {
        return 0;
    }

    Vector3 desired = {0.0f, 0.0f, 0.0f};
    if (dest != nullptr) {
        desired = vecSub(*dest, ship->position);
        if ((flags & NAV_RAW_VELOCITY) == 0) {
            // The speed falls off with distance, which slows the ship as it nears: 500 units away
            // asks for 50.
            vecScale(&desired, VELOCITY_SCALE_FACTOR);
        }
    }
    const GroupOrder* order = ship->order;
    // The formation's first ship takes the group's travel speed when the caller gave none, so that
    // the others can keep up. A sphere that protects or is engaged is left out.
    if (speed == 0.0f && ship->formationOrder != nullptr && order != nullptr && order->ships != nullptr &&
        order->ships->numShips > 0 && order->ships->ship[0] == ship &&
        (order->formationType != SPHERE_FORMATION ||
         ((order->flags & ORDERFLAG_PROTECT) == 0 && order->formationEngaged == 0))) {
        speed = order->travelSpeed;
    }
    const float length = aishipSpeedLimit(ship, &desired, speed, extra);

    AishipAvoid avoid{};
    avoid.ship = ship;
    avoid.dest = dest;
    avoid.flags = flags;
    avoid.desired = desired;
    avoid.velocity = desired;
    // Docking ships and kamikazes have to make contact, so they fly without avoidance.
    const bool avoids = aishipDroneSphereSwitch == 0 && ship->dockHostRef == nullptr &&
                        (ship->flags2 & SHIP2_Kamikaze) == 0;
    if (avoids && !aishipAvoid(&avoid)) {
        return AISHIP_ARRIVED;
    }
    Vector3 velocity = avoid.velocity;
    uint32_t result = avoid.result;

    bool arrived = false;
    // Tests the velocity after the pushes, so a ship held in balance by obstacles also counts as
    // arrived. Without pushes, and with the scale of 0.1, it means less than 10 units from dest on
    // every axis.
    if ((flags & (NAV_CHECK_OBSCURED | NAV_ARRIVE_TEST)) != 0 && velocity.x > aishipDerived.arriveLow &&
        velocity.x < AVOID_MIN_VEL && velocity.y > aishipDerived.arriveLow && velocity.y < AVOID_MIN_VEL &&
        velocity.z > aishipDerived.arriveLow && velocity.z < AVOID_MIN_VEL) {
        if ((flags & NAV_RETURN_AT_ONCE) != 0) {
            return AISHIP_ARRIVED;
        }
        result |= AISHIP_ARRIVED;
        velocity = {0.0f, 0.0f, 0.0f};
        arrived = true;
    }
    if (!arrived && (flags & NAV_TRACK_HEADING) != 0) {
        if (statics->pitchdescend == 0.0f) {
            Vector3 heading = velocity;
            // Normalises only when the length is unknown; a length of 0 leaves the heading zero,
            // as there is nothing to divide by.
            if (avoid.pushed || length < 0.0f) {
                vecUnitize(&heading);
            } else if (length != 0.0f) {
                // Unpushed and uncapped: the velocity is the desired one, whose length is known.
                vecScale(&heading, 1.0f / length);
            }
            aitrackTurnToHeading(ship, &heading, FLYSHIP_HEADINGACCURACY, FLYSHIP_HEADINGACCURACY, statics->sinbank,
                                 0);
        } else {
            float pitch = 0.0f;
            if (dest != nullptr && ship->descendFactor != 0.0f) {
                // Height still to go as a fraction of the starting height; the sign says whether
                // the ship climbs or sinks.
                pitch = aishipDescendPitch((dest->z - ship->position.z) * aishipAbs(ship->descendFactor),
                                           statics->pitchdescend);
            }
            // On a steep flight the velocity points almost straight up or down, so the nose keeps
            // its present direction.
            const Vector3 along = ship->descendFactor < 0.0f ? aishipHeading(ship) : velocity;
            aitrackTurnToHeadingWithPitch(ship, &along, FLYSHIP_HEADINGACCURACY, statics->sinbank, pitch,
                                          statics->pitchturn, 0);
        }
    }
    if (avoid.shotTarget != nullptr) {
        attackAimAndFire(ship, avoid.shotTarget);
    }
    aitrackVelocity(ship, &velocity);
    return result;
}

// Whether ship may be asked to let passer through: 1 yes, 0 no and passer ignores it, -1 no and
// passer avoids it normally. The test for no order comes first, so two ships without orders give 1
// and not -1.
int32_t aishipMayAskToMoveAside(const Ship* ship, const Ship* passer)
{
    if (ship->shipType == Drone) {
        return 0;
    }
    const GroupOrder* own = ship->order;
    if (own == nullptr) {
        return 1;
    }
    const GroupOrder* theirs = passer->order;
    if (own == theirs) {
        return -1;
    }
    if ((own->flags & ORDERFLAG_PROTECT) != 0 || (theirs != nullptr && (theirs->flags & ORDERFLAG_PROTECT) != 0)) {
        return 0;
    }
    switch (own->type) {
    case ORDER_NONE:
    case ORDER_HALT: return 1;
    // The host of a parade must not send its own parading ships away.
    case ORDER_PARADE: return aishipParadeHost(own) == passer ? 0 : 1;
    default: return 0;
    }
}

// Records where to return to and picks a point out of the passer's way. offset runs from passer to
// ship. It must not run for a ship already moving aside, since that would replace the return point
// with a place along the detour.
void aishipMoveAsideStart(Ship* ship, Ship* passer, const Vector3* offset, const Vector3* travel)
{
    // The hold keeps the ship's ordinary orders from steering it; only aishipMoveAsideStep lifts
    // it for its own moves.
    ship->enginesOff |= AISHIP_HOLD_MOVE_ASIDE;
    ship->flags2 |= SHIP2_MovingAside;
    ship->movingAsideFor = passer;
    ship->moveAsideReturnPoint = ship->position;
    ship->moveAsideState = AISHIP_ASIDE_GOING;

    Vector3 b = {travel->x, travel->y, 0.0f};
    vecUnitize(&b);
    // The right-hand side of the passer's course in the horizontal plane.
    const Vector3 side = {b.y, -b.x, 0.0f};
    Vector3 aside;
    if (passer->shipType == Mothership && passer->race == R1) {
        Vector3 a = {offset->x, offset->y, 0.0f};
        vecUnitize(&a);
        aside = side;
        // Positive when the ship is left of the course; it then goes left, so that it does not
        // cross in front. For a course of (1, 0) and an offset of (0, 1) the value is 1 and aside
        // becomes (0, 1).
        if (a.y * b.x - b.y * a.x > 0.0f) {
            aside = {-aside.x, -aside.y, 0.0f};
        }
        vecScale(&aside, AVOID_ROW_R1MOTHERSHIP_BY);
    } else {
        float distance = aishipMoveAsideDistance[passer->shipType];
        // A zero in the table means a distance from the passer's size: a radius of 100 gives 4 *
        // 100 + 200 = 600.
        if (distance == 0.0f) {
            distance = AVOID_ROW_SHIP_BY_SCALE * aishipCollision(passer).avoidRadius + AVOID_ROW_SHIP_BY_ADD;
        }
        Vector3 t = *travel;
        vecUnitize(&t);
        // A passer going mostly up or down would follow a ship that dodges vertically, so this one
        // goes sideways.
        if (aishipAbs(t.z) > ROW_GOING_MOSTLY_UPDOWN_ANGLE) {
            aside = side;
            vecScale(&aside, distance);
        } else if (distance * ROW_GO_DOWN_INSTEAD_OF_UP_RATIO < -offset->z) {
            aside = {0.0f, 0.0f, -distance};
        } else {
            aside = {0.0f, 0.0f, distance};
        }
    }
    ship->moveAsideDestination = vecAdd(ship->position, aside);
}

// Whether ship may return: the passer must no longer have it ahead and must be at least its own
// avoid radius from the return point. A passer that is null counts as gone, so a ship whose passer
// was cleared comes back.
int32_t aishipPasserHasGone(const Ship* ship)
{
    const Ship* passer = ship->movingAsideFor;
    if (passer == nullptr) {
        return 1;
    }
    Vector3 travel;
    aishipTravelDirection(passer, &travel);
    const Vector3 ahead = vecSub(ship->worldCollCentre, passer->worldCollCentre);
    // A passer with no direction of travel gives 0 here, and the distance alone decides.
    if (vecDot(&ahead, &travel) > 0.0f) {
        return 0;
    }
    const Vector3 away = vecSub(passer->worldCollCentre, ship->moveAsideReturnPoint);
    const float radius = aishipCollision(passer).avoidRadius;
    return vecDot(&away, &away) >= radius * radius;
}

// Only the leader, the first ship of the formation, is sent aside, whichever member was in the
// way. Several members may be asked in one walk; the flag test keeps the leader's first return
// point.
void aishipFormationMoveAside(Ship* ship, Ship* passer, const Vector3* offset, const Vector3* travel)
{
    const GroupOrder* formation = ship->formationOrder;
    if (formation == nullptr || formation->ships == nullptr || formation->ships->numShips == 0) {
        return;
    }
    Ship* leader = formation->ships->ship[0];
    if ((leader->flags2 & SHIP2_MovingAside) == 0) {
        aishipMoveAsideStart(leader, passer, offset, travel);
    }
}

// Ends moving aside wherever the ship is, without flying it back. The flag is tested first, so
// calling it for any other ship changes nothing.
void aishipCancelRowAside(Ship* ship)
{
    if ((ship->flags2 & SHIP2_MovingAside) != 0) {
        ship->flags2 &= ~SHIP2_MovingAside;
        ship->movingAsideFor = nullptr;
        ship->enginesOff &= uint8_t(~AISHIP_HOLD_MOVE_ASIDE);
    }
}

// One tick of moving aside. The states are tested one after another rather than as alternatives,
// so a change of state takes effect in the same tick. The hold is lifted at the start because
// aishipNavigateToPoint refuses to fly while any engine hold is set.
void aishipMoveAsideStep(Ship* ship)
{
    ship->enginesOff &= uint8_t(~AISHIP_HOLD_MOVE_ASIDE);
    if (ship->moveAsideState == AISHIP_ASIDE_GOING) {
        // Tested before the position, so a ship turns back halfway once the passer is gone.
        if (aishipPasserHasGone(ship)) {
            ship->moveAsideState = AISHIP_ASIDE_RETURNING;
        } else if (aitrackWithinCubeOfPoint(ship, &ship->moveAsideDestination, 50.0f)) {
            ship->moveAsideState = AISHIP_ASIDE_WAITING;
        } else {
            aishipNavigateToPoint(ship, &ship->moveAsideDestination, 0, 0.0f, nullptr);
        }
    }
    if (ship->moveAsideState == AISHIP_ASIDE_WAITING) {
        if (aishipPasserHasGone(ship)) {
            ship->moveAsideState = AISHIP_ASIDE_RETURNING;
        } else {
            // No destination: the ship brakes and holds its place, but still avoids others.
            aishipNavigateToPoint(ship, nullptr, 0, 0.0f, nullptr);
        }
    }
    if (ship->moveAsideState == AISHIP_ASIDE_RETURNING) {
        if (aitrackWithinCubeOfPoint(ship, &ship->moveAsideReturnPoint, 50.0f)) {
            aishipCancelRowAside(ship);
            return;
        }
        // If something now covers the return point, the ship gives up returning and stays near it
        // instead of circling.
        if (aishipNavigateToPoint(ship, &ship->moveAsideReturnPoint, NAV_CHECK_OBSCURED | NAV_RETURN_AT_ONCE, 0.0f,
                                  nullptr) &
            AISHIP_ARRIVED) {
            // Has to return without reaching the last line, which would set the hold again with no
            // flag left to have it lifted.
            aishipCancelRowAside(ship);
            return;
        }
    }
    // Puts the hold back until the next step, so that nothing else steers the ship in between.
    ship->enginesOff |= AISHIP_HOLD_MOVE_ASIDE;
}

// Vector from the shooter to where the target will be when the shot lands. The flight time comes
// from the present distance and is not refined: 3000 away at a shot speed of 1500 gives t = 2, so
// a target moving at 100 is led by 200. Shots at or below DONTUSEVELOCITYPRED_IFBELOW aim at the
// present position.
void aishipLeadTargetVector(const Ship* shooter, const UnivObject* target, float shotSpeed, Vector3* out)
{
    Vector3 v = vecSub(target->worldCollCentre, shooter->position);
    if (shotSpeed > DONTUSEVELOCITYPRED_IFBELOW) {
        const float t = vecLength(&v) / shotSpeed;
        v = {v.x + target->velocity.x * t, v.y + target->velocity.y * t, v.z + target->velocity.z * t};
    }
    *out = v;
}
