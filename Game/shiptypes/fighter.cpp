// Strike craft: the fighter module and the kamikaze run.
#include "shiptypes/fighter.h"

#include <cstdio>
#include <cstring>

#include "core/debug.h"
#include "core/rng.h"
#include "core/tweak.h"
#include "orders/cmd.h"
#include "orders/tactics.h"
#include "render/shipanim.h"
#include "audio/chatter.h"
#include "shiptypes/minelayer.h"
#include "universe/aiship.h"
#include "universe/aitrack.h"
#include "universe/coll.h"
#include "universe/gun.h"
#include "universe/shipstatics.h"
#include "universe/type.h"
#include "universe/univ.h"

namespace {

constexpr float PI = 3.14159265358979323846f;
constexpr float DEGREES = PI / 180.0f;
// Length of a break-off vector, and the leg out from a capital target.
constexpr float BREAK_LENGTH = 15000.0f;
constexpr float CAPITAL_BREAK_DISTANCE = 20000.0f;
// The bombing run: arrival at an orbit point, its chance of a bombing pass
// (one in 16), the pass's height and delay, the orbit's step.
constexpr float BOMB_ARRIVED = 75.0f;
constexpr float BOMB_PASS_HEIGHT = -200.0f;
constexpr int32_t BOMB_DELAY_TICKS = 15;
constexpr float ORBIT_STEP = 10.0f * DEGREES;
constexpr float ORBIT_RADIUS = 700.0f;
constexpr float ORBIT_HEIGHT = 1000.0f;
constexpr float BOMB_MIN_SPEED = -400.0f;
// Whip strafe: the aim's look-ahead, the share of the bullet range inside
// which it fires, the turning accuracy.
constexpr float WHIP_LOOK_AHEAD = 0.25f;
constexpr float WHIP_FIRE_SHARE = 0.7f;
constexpr float WHIP_ACCURACY = 0.99999f;
// The threshold of a ship a cinematic drives.
constexpr float CINEMATIC_THRESHOLD = 0.7071f;
// The kamikaze run.
constexpr float KAMIKAZE_TOO_CLOSE = 500.0f;
constexpr float KAMIKAZE_RUN_OUT = 1200.0f;
constexpr float KAMIKAZE_OVERSHOOT = 500.0f;
constexpr float KAMIKAZE_DIVE = 400.0f;
constexpr float KAMIKAZE_BURN = 1500.0f;
constexpr float KAMIKAZE_RUN_OUT_ARRIVED = 300.0f;
constexpr float KAMIKAZE_TURN_ACCURACY = 0.9f;
constexpr int32_t CHATTER_KAMIKAZE = 17;
// START goes to OUT when the target is too near and to CLOSE otherwise. OUT leads through TURN
// back to CLOSE, and CLOSE leads through SAY to DIVE_IN, which kamikazeAttack does not leave by
// itself.
enum : uint8_t { KAMIKAZE_START, KAMIKAZE_CLOSE, KAMIKAZE_DIVE_IN, KAMIKAZE_OUT, KAMIKAZE_TURN, KAMIKAZE_SAY };

// Navigation flags of the passes, as combinations of the flight's flags.
constexpr uint32_t NAV_APPROACH = NAV_TRACK_HEADING | NAV_CAR_TURN;
constexpr uint32_t NAV_PASS = NAV_RAW_VELOCITY;
constexpr uint32_t NAV_FAST = NAV_TRACK_HEADING | NAV_RAW_VELOCITY;
constexpr uint32_t NAV_BREAK = NAV_TRACK_HEADING | NAV_RAW_VELOCITY | NAV_CHECK_OBSCURED | NAV_RETURN_AT_ONCE;
constexpr uint32_t NAV_BOMB = NAV_TRACK_HEADING | NAV_RAW_VELOCITY | NAV_CHECK_OBSCURED;
constexpr uint32_t NAV_KAMIKAZE = NAV_TURN_FIRST | NAV_TRACK_HEADING | NAV_RAW_VELOCITY;

// One record per fighter type and race group (R1, the others), per program run.
FighterStatics fighterStaticsRecords[UNIV_SHIP_TYPE_COUNT][2];

const FighterStatics fighterTemplate = {};
// The five flightman keys all fill parts of the one manoeuvreProbs field. The squared fly-away
// distance has no key, because fighterStaticLoad derives it.
const TweakStructEntry fighterKeys[] = {
    TWEAK_FIELD(fighterTemplate, gunsFireTime, tweakReadReal),
    TWEAK_FIELD(fighterTemplate, maxFlyAwayDist, fighterTacticsClassReal),
    TWEAK_FIELD(fighterTemplate, breakRange, fighterTacticsClassReal),
    TWEAK_FIELD(fighterTemplate, flyPastDist, fighterTacticsClassReal),
    TWEAK_FIELD(fighterTemplate, triggerHappy, fighterTacticsClassCosDeg),
    TWEAK_FIELD(fighterTemplate, faceTargetAccuracy, fighterTacticsClassCosDeg),
    TWEAK_FIELD(fighterTemplate, maxAttackTime, fighterTacticsClassReal),
    TWEAK_FIELD_AS("flightmanTurnaround", fighterTemplate, manoeuvreProbs, flightmanTurnaround),
    TWEAK_FIELD_AS("flightmanAIP", fighterTemplate, manoeuvreProbs, flightmanAIP),
    TWEAK_FIELD_AS("flightmanEvasiveBehind", fighterTemplate, manoeuvreProbs, flightmanEvasiveBehind),
    TWEAK_FIELD_AS("flightmanEvasiveFront", fighterTemplate, manoeuvreProbs, flightmanEvasiveFront),
    TWEAK_FIELD_AS("flightmanEvasivePure", fighterTemplate, manoeuvreProbs, flightmanEvasivePure),
    {nullptr, nullptr, 0, 0},
};

// "<tactics> <class or Default> <value>": the cell it names, or null.
float* tableCell(char* value, void* destination, size_t size, char** number)
{
    char tacticsName[32];
    char className[64];
    int consumed = 0;
    // The position that %n stores is not counted in the result of sscanf, so two matched names are
    // enough. For "Neutral Default 500" consumed becomes 16, and the number starts at "500". The
    // size test makes sure that the destination is a whole table before it is cast to one.
    if (size != sizeof(FighterTable) || std::sscanf(value, "%31s %63s %n", tacticsName, className, &consumed) < 2) {
        return nullptr;
    }
    const int tactics = typeTacticsFromName(tacticsName);
    const int column = std::strcmp(className, "Default") == 0 ? FIGHTER_DEFAULT_CLASS : typeClassFromName(className);
    // A name that is not known, or that falls outside the table, gives null, and the readers then
    // leave the table as it was.
    if (tactics < 0 || tactics >= FIGHTER_TACTICS || column < 0 || column >= FIGHTER_CLASSES) {
        return nullptr;
    }
    *number = value + consumed;
    return &(*static_cast<FighterTable*>(destination))[tactics][column];
}

const ShipStatics* staticsOf(const Ship* ship)
{
    return univShipStaticsOf(ship);
}

FighterData* dataOf(Ship* ship)
{
    if (ship->typeData == nullptr || ship->typeDataSize < int32_t(sizeof(FighterData))) {
        return nullptr;
    }
    return reinterpret_cast<FighterData*>(ship->typeData);
}

// This casts the same typeData that dataOf casts, and a bombing run uses both views at once. The
// bomber's record must therefore keep the common fighter fields at its start.
AttackBomberData* bomberDataOf(Ship* ship)
{
    if (ship->shipType != AttackBomber || ship->typeData == nullptr ||
        ship->typeDataSize < int32_t(sizeof(AttackBomberData))) {
        return nullptr;
    }
    return reinterpret_cast<AttackBomberData*>(ship->typeData);
}

// An empty set counts as no guns. Callers that get a set may therefore read guns[0] and take a
// remainder by numGuns without a further test.
ShipGunSet* gunsOf(Ship* ship)
{
    auto* set = static_cast<ShipGunSet*>(ship->guns);
    return set != nullptr && set->numGuns > 0 ? set : nullptr;
}

float bulletRangeOf(const Ship* ship)
{
    return staticsOf(ship)->bulletRange[fighterTacticsOf(ship)];
}

bool isShip(const UnivObject* object)
{
    return object != nullptr && object->objtype == OBJ_ShipType;
}

// The cast holds only for ships, so callers test isShip first.
int32_t shipClassOf(const UnivObject* object)
{
    return static_cast<const ShipStatics*>(object->statics)->shipclass;
}

bool isR1Mothership(const UnivObject* object)
{
    return isShip(object) && static_cast<const Ship*>(object)->shipType == Mothership &&
           static_cast<const Ship*>(object)->race == R1;
}

// The heading is the third column of the rotation matrix.
Vector3 headingOf(const UnivObject* object)
{
    return {object->rotation.m13, object->rotation.m23, object->rotation.m33};
}

// The unit vector from the ship to the target's centre and the surface distance.
float towards(const Ship* ship, const UnivObject* target, Vector3* unit)
{
    aitrackVecToTargetCentre(ship, target, unit);
    const float length = vecLength(unit);
    // When both centres coincide there is no direction to normalise. The ship's own heading stands
    // in, so callers still get a unit vector.
    if (length > 0.0f) {
        vecUnitize(unit);
    } else {
        *unit = headingOf(ship);
    }
    // The length is the distance between centres and has to be measured before the vector is made
    // a unit vector; the surface distance is worked out from it.
    return collSurfaceDist(ship, target, length);
}

// The aim led for the first gun's bullet (the centre vector without guns).
void ledAim(Ship* ship, const UnivObject* target, Vector3* unit)
{
    // The lead is computed from the bullet speed of gun 0 alone, whichever gun fires next.
    const ShipGunSet* set = gunsOf(ship);
    if (set != nullptr) {
        aishipLeadTargetVector(ship, target, set->guns[0].gunstatic->BulletSpeed, unit);
    } else {
        aitrackVecToTargetCentre(ship, target, unit);
    }
    if (vecLengthSquared(*unit) > 0.0f) {
        vecUnitize(unit);
    } else {
        *unit = headingOf(ship);
    }
}

Vector3 rotatedAboutX(const Vector3& v, float angle)
{
    float s;
    float c;
    mathSinCosOf(angle, &s, &c);
    return {v.x, v.y * c - v.z * s, v.y * s + v.z * c};
}

Vector3 rotatedAboutY(const Vector3& v, float angle)
{
    float s;
    float c;
    mathSinCosOf(angle, &s, &c);
    return {v.x * c + v.z * s, v.y, -v.x * s + v.z * c};
}

Vector3 rotatedAboutZ(const Vector3& v, float angle)
{
    float s;
    float c;
    mathSinCosOf(angle, &s, &c);
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}

// A whole number of degrees between min and max from one stream-10 draw.
int32_t randomDegrees(int32_t low, int32_t high)
{
    // Both ends are included: low -5 and high 5 give a span of 11 and results from -5 to 5. The
    // draw is made even when the range is empty, so the random stream advances by one in either
    // case.
    const int32_t span = high - low + 1;
    const uint32_t draw = rngNext(RNG_UNIVERSE_STREAM);
    return span > 0 ? low + int32_t(draw % uint32_t(span)) : low;
}

// Firing goes through the type's own function, so a type can use these attack passes with its own
// way of shooting. A type without one does not shoot.
void fire(Ship* ship, UnivObject* target)
{
    if (staticsOf(ship)->custshipheader.fire != nullptr) {
        staticsOf(ship)->custshipheader.fire(ship, target);
    }
}

void turnTo(Ship* ship, Vector3* heading, float accuracy)
{
    aitrackTurnToHeading(ship, heading, accuracy, accuracy, staticsOf(ship)->sinbank, 0);
}

// The formation the break-off leg follows.
int32_t breakFormation(const Ship* ship, const UnivObject* target)
{
    // NO_FORMATION makes breakOff turn the leg sideways as for a lone ship. Evasive ships and
    // attacks on an R1 mothership get this even while they fly in a formation.
    if (ship->formationOrder == nullptr || ship->tactics == Evasive || isR1Mothership(target)) {
        return NO_FORMATION;
    }
    return ship->formationOrder->formationType;
}

// Ends a pass, either with a half roll up or by choosing the point that breakLeg then flies to.
// The vector u points from the ship to the target and the leg starts at the target, so an unturned
// leg would carry the ship straight on past it.
void breakOff(Ship* ship, FighterData* data, UnivObject* target, const Vector3& u, int32_t c,
              const FlightmanProbs* probs)
{
    int32_t degrees = randomDegrees(FIGHTER_BREAK_ANGLE_MIN, FIGHTER_BREAK_ANGLE_MAX);
    if (flightmanProbTest(probs, FLIGHTMAN_AIP, FLIGHTMAN_HALFROLLUP) != 0) {
        ship->attackPhase = FIGHTER_HALF_ROLL_UP;
        flightmanBegin(ship, FLIGHTMAN_HALFROLLUP, -1);
        return;
    }
    ship->attackPhase = FIGHTER_BREAK;
    ship->flightmanFlags = 0;
    // The side comes from the same draw as the angle: 40 becomes -40 while 41 stays 41. Against
    // fighters the angle keeps its sign.
    if (c != CLASS_Fighter && degrees % 2 == 0) {
        degrees = -degrees;
    }
    const float a = float(degrees) * DEGREES;
    const int32_t formation = breakFormation(ship, target);
    Vector3 leg;
    // From 0.75 on, u is more than about 48 degrees out of the horizontal plane. Turning it about
    // the z axis would change its direction little, so it is turned about y instead.
    if ((u.z < 0.0f ? -u.z : u.z) >= 0.75f) {
        leg = rotatedAboutY(vecScaled(u, BREAK_LENGTH), a);
    } else if (formation == DELTA_FORMATION || formation == BROAD_FORMATION) {
        const float b =
            float(randomDegrees(FIGHTER_BREAK_VERTICAL_ANGLE_MIN, FIGHTER_BREAK_VERTICAL_ANGLE_MAX)) * DEGREES;
        Vector3 flat = {u.x, u.y, 0.0f};
        if (vecLengthSquared(flat) > 0.0f) {
            vecUnitize(&flat);
        }
        flat = vecScaled(flat, BREAK_LENGTH);
        const float ax = u.x < 0.0f ? -u.x : u.x;
        const float ay = u.y < 0.0f ? -u.y : u.y;
        // The flat vector is turned about whichever of x and y it lies further from, so that the
        // turn lifts it out of the plane. With u = (1, 0, 0) and b = 30 degrees the leg is about
        // 12990 along x and 7500 in height.
        leg = ax > ay ? rotatedAboutY(flat, b) : rotatedAboutX(flat, b);
        const float z = leg.z < 0.0f ? -leg.z : leg.z;
        // The sign of the height is set against u.z: a ship that came up at its target leaves
        // downwards, any other leaves upwards.
        leg.z = u.z > 0.0f ? -z : z;
    } else {
        leg = rotatedAboutZ(vecScaled(u, BREAK_LENGTH), a);
    }
    // The point is fixed in space here and does not follow the target afterwards.
    data->breakPoint = vecAdd(target->position, leg);
}

void turnBack(Ship* ship, const Vector3& u, const FlightmanProbs* probs)
{
    const Vector3 heading = headingOf(ship);
    // A positive product means that the target is already in the front half, so no turnaround
    // manoeuvre is picked. Both branches enter FIGHTER_TURN, which lasts until turning sees the
    // manoeuvre finish.
    if (vecDot(&u, &heading) > 0.0f) {
        flightmanBegin(ship, FLIGHTMAN_NOTHING, -1);
    } else {
        flightmanBegin(ship, flightmanPick(probs, FLIGHTMAN_TURNAROUND), -1);
        ship->flightmanFlags |= FIGHTER_FLAG_TURNAROUND;
    }
    ship->attackPhase = FIGHTER_TURN;
}

// The attack-in-progress manoeuvres a pass may fly, in the order they are tried.
constexpr int32_t AIP_TRIED[] = {FLIGHTMAN_BARRELROLL, FLIGHTMAN_LOOP, FLIGHTMAN_DOUBLEROLL, FLIGHTMAN_HALFROLL};

// One tick of the run at the target: steer, advance the manoeuvre, turn the nose, fire, then break
// off. The order matters, because a loop or half roll up leaves after its own step and skips the
// rest.
void pass(Ship* ship, FighterData* data, UnivObject* target, const FighterStatics* s, int32_t t, int32_t c,
          const FlightmanProbs* probs)
{
    Vector3 u;
    ledAim(ship, target, &u);
    Vector3 centre;
    // Only the distance is wanted from this call. Aiming and firing keep using the led vector u,
    // not the vector to the centre.
    const float d = towards(ship, target, &centre);
    // The target's velocity is handed to the navigation only when the target does not move towards
    // the ship, that is when the product is zero or more.
    const Vector3* extra = vecDot(&u, &target->velocity) < 0.0f ? nullptr : &target->velocity;
    aishipNavigateToPoint(ship, &target->position, NAV_PASS, -staticsOf(ship)->maxvelocity, extra);
    const int32_t running = ship->flightmanNumber;
    // These three rolls go on to the aiming and firing below in the same tick, unlike the loop and
    // the half roll up.
    if (running == FLIGHTMAN_BARRELROLL || running == FLIGHTMAN_DOUBLEROLL || running == FLIGHTMAN_HALFROLL) {
        if (flightmanExecute(ship) != 0) {
            ship->flightmanFlags = 0;
        }
    } else if (running == FLIGHTMAN_LOOP || running == FLIGHTMAN_HALFROLLUP) {
        if (flightmanExecute(ship) != 0) {
            ship->flightmanFlags = 0;
        }
        return;
    }
    turnTo(ship, &u, s->faceTargetAccuracy[t][c]);
    // Out of bullet range the ship neither fires nor breaks off, so a break range larger than the
    // bullet range has no effect beyond the latter.
    if (d >= bulletRangeOf(ship)) {
        return;
    }
    if (fighterMayFire(ship, target, &u, s->triggerHappy[t][c]) != 0) {
        fire(ship, target);
        if (ship->flightmanNumber == 0 && data->aipChosen == 0) {
            // Set before the tests, so a run gets one chance at a manoeuvre even if none is
            // picked. FIGHTER_START and the end of a turn clear it again.
            data->aipChosen = 1;
            for (int32_t number : AIP_TRIED) {
                // The first success ends the loop, so the later manoeuvres in the list get a
                // chance only when the earlier ones have failed.
                if (flightmanProbTest(probs, FLIGHTMAN_AIP, number) != 0) {
                    if (number == FLIGHTMAN_BARRELROLL) {
                        ship->flightmanFlags |= FIGHTER_FLAG_BARREL_ROLL;
                    }
                    flightmanBegin(ship, number, -1);
                    break;
                }
            }
        }
    }
    if (d < s->breakRange[t][c]) {
        breakOff(ship, data, target, u, c, probs);
    }
}

void breakLeg(Ship* ship, FighterData* data, UnivObject* target, const FighterStatics* s, int32_t t, int32_t c,
              const FlightmanProbs* probs)
{
    Vector3 u;
    towards(ship, target, &u);
    // The test relies on the ship classes from mothership to frigate being consecutive numbers.
    const bool capital = isShip(target) && shipClassOf(target) >= CLASS_Mothership && shipClassOf(target) <= CLASS_Frigate;
    // The limit on flying away goes first. Once the ship is beyond it, no further step outwards is
    // flown and it turns back in this tick.
    bool back = vecDistanceSquared(ship->position, target->worldCollCentre) > s->maxFlyAwayDistSquared[t][c];
    if (!back && capital) {
        // For a capital target the break point gives only a direction. The goal lies 20000 from
        // the target's present position on that line, so a break point 15000 out is extended by
        // 5000, and the goal is worked out anew each tick as the target moves.
        Vector3 out = vecSub(data->breakPoint, target->position);
        if (vecLengthSquared(out) > 0.0f) {
            vecUnitize(&out);
        }
        const Vector3 point = vecAdd(target->position, vecScaled(out, CAPITAL_BREAK_DISTANCE));
        back = (aishipNavigateToPoint(ship, &point, NAV_BREAK, INTERCEPTORBREAK_MINVELOCITY, nullptr) &
                AISHIP_ARRIVED) != 0;
    } else if (!back) {
        // Two tests end the leg, since the ship may come inside the tolerance cube before the
        // navigation reports that it has arrived.
        back = aitrackWithinCubeOfPoint(ship, &data->breakPoint, INTERCEPTORBREAK_TOLERANCE) != 0 ||
               (aishipNavigateToPoint(ship, &data->breakPoint, NAV_BREAK, INTERCEPTORBREAK_MINVELOCITY, nullptr) &
                AISHIP_ARRIVED) != 0;
    }
    if (back) {
        turnBack(ship, u, probs);
    }
}

void turning(Ship* ship, FighterData* data, UnivObject* target, const FlightmanProbs* probs)
{
    if (flightmanExecute(ship) == 0) {
        return;
    }
    ship->flyState = 0;
    // Lets the next pass choose a manoeuvre again.
    data->aipChosen = 0;
    ship->flightmanFlags = 0;
    // The phase is set before the whip strafe is tried. If fighterWhipStrafeBegin declines because
    // the climb is too steep, the ship simply returns for an ordinary pass.
    ship->attackPhase = FIGHTER_RETURN;
    if (ship->flightmanNumber == 0 && isShip(target) &&
        static_cast<const ShipStatics*>(target->statics)->isCapitalShip != 0 &&
        shipClassOf(target) != CLASS_Mothership &&
        flightmanProbTest(probs, FLIGHTMAN_AIP, FLIGHTMAN_WHIPSTRAFE) != 0) {
        fighterWhipStrafeBegin(ship, data, target);
    }
}

// Serves the first approach and the return after a break, which differ only in their navigation
// flags. Entering bullet range starts the pass on the next tick.
void approach(Ship* ship, FighterData* data, UnivObject* target, uint32_t flags)
{
    Vector3 u;
    aishipNavigateToPoint(ship, &target->position, flags, 0.0f, nullptr);
    if (towards(ship, target, &u) < bulletRangeOf(ship)) {
        ship->attackPhase = FIGHTER_PASS;
        data->attackStartTime = universe.time;
    }
}

// Both strafe phases depend on the whip strafe manoeuvre still being the current one. If another
// has replaced it, the attack begins anew from FIGHTER_START.
bool whipStillRuns(Ship* ship)
{
    if (ship->flightmanNumber == FLIGHTMAN_WHIPSTRAFE) {
        return true;
    }
    debugPrint("\nWarning: Whip strafe cancelled");
    ship->attackPhase = FIGHTER_START;
    return false;
}

void whipStrafe(Ship* ship, FighterData* data, UnivObject* target, const FighterStatics* s, int32_t t, int32_t c)
{
    if (!whipStillRuns(ship)) {
        return;
    }
    // The aim is taken from where the ship will be after a quarter of its velocity: moving at 400
    // along x, it aims from a point 100 further along x. The distance below is measured from that
    // point too.
    const Vector3 from = vecAdd(ship->position, vecScaled(ship->velocity, WHIP_LOOK_AHEAD));
    Vector3 aim = vecSub(target->worldCollCentre, from);
    const float length = vecLength(&aim);
    if (length > 0.0f) {
        vecUnitize(&aim);
    } else {
        aim = headingOf(ship);
    }
    // Firing starts at 70 percent of the bullet range, for example at 1400 for a range of 2000.
    // Both branches steer for the same break point, but only inside this distance is the nose
    // turned to the target.
    if (collSurfaceDist(ship, target, length) < WHIP_FIRE_SHARE * bulletRangeOf(ship)) {
        aishipNavigateToPoint(ship, &data->breakPoint, NAV_PASS, WHIPSTRAFE_MINVELOCITY, nullptr);
        turnTo(ship, &aim, WHIP_ACCURACY);
        if (fighterMayFire(ship, target, &aim, 0.0f) != 0) {
            fire(ship, target);
        }
    } else {
        aishipNavigateToPoint(ship, &data->breakPoint, NAV_FAST, 0.0f, nullptr);
    }
    // The time limit ends the strafe even if the ship does not reach its point.
    if (aitrackWithinCubeOfPoint(ship, &data->breakPoint, WHIPSTRAFE_REACHDESTINATIONRANGE) != 0 ||
        universe.time - data->attackStartTime > s->maxAttackTime[t][c]) {
        ship->attackPhase = FIGHTER_WHIP_OUT;
    }
}

void whipOut(Ship* ship, FighterData* data, UnivObject* target, const FighterStatics* s, int32_t t, int32_t c)
{
    // The order of the tests matters: a manoeuvre that is not the whip strafe must not be advanced
    // here. The ship stays in this phase until the manoeuvre reports its end.
    if (!whipStillRuns(ship) || flightmanExecute(ship) == 0) {
        return;
    }
    ship->attackPhase = FIGHTER_BREAK;
    // This points from the target to the ship, the reverse of u in breakOff, so the new break
    // point lies on the side the ship is already on.
    Vector3 away = {ship->position.x - target->position.x, ship->position.y - target->position.y, 0.0f};
    if (vecLengthSquared(away) > 0.0f) {
        vecUnitize(&away);
    }
    float a = float(randomDegrees(FIGHTER_BREAK_ANGLE_MIN, FIGHTER_BREAK_ANGLE_MAX)) * DEGREES;
    if ((rngNext(RNG_UNIVERSE_STREAM) & 1u) != 0) {
        a = -a;
    }
    data->breakPoint = vecAdd(target->position, rotatedAboutZ(vecScaled(away, s->flyPastDist[t][c]), a));
}

// The offset is turned from the stored base by the whole angle, not from the last offset by one
// step, so rounding errors do not build up. The height stays that of the base.
void orbitRotate(AttackBomberData* bomber)
{
    bomber->orbitOffset = rotatedAboutZ(bomber->orbitBase, bomber->orbitAngle);
}

void bombOrbit(Ship* ship, AttackBomberData* bomber, UnivObject* target)
{
    // An angle of -1 marks an orbit that fighterBombingRunInit has just set up. The comparison can
    // be exact because angles in use stay at zero or above. The first point flown to lies 45
    // degrees round from the ship's side.
    if (bomber->orbitAngle == -1.0f) {
        bomber->orbitBase = bomber->orbitOffset;
        bomber->orbitAngle = PI / 4.0f;
        orbitRotate(bomber);
    }
    // The goal is rebuilt from the target's present position each tick, so the orbit moves along
    // with the target.
    const Vector3 goal = vecAdd(target->position, bomber->orbitOffset);
    if (aitrackWithinCubeOfPoint(ship, &goal, BOMB_ARRIVED) == 0) {
        aishipNavigateToPoint(ship, &goal, NAV_BOMB, BOMB_MIN_SPEED, &target->velocity);
        return;
    }
    if ((rngNext(RNG_UNIVERSE_STREAM) & 15u) == 0) {
        // Mirroring the offset sends the ship across the target to the far side: (495, 495, 1000)
        // becomes (-495, -495, -200).
        bomber->orbitOffset.x = -bomber->orbitOffset.x;
        bomber->orbitOffset.y = -bomber->orbitOffset.y;
        bomber->orbitOffset.z = BOMB_PASS_HEIGHT;
        bomber->bombDelay = BOMB_DELAY_TICKS;
        ship->attackPhase = FIGHTER_BOMB_PASS;
        return;
    }
    bomber->orbitAngle += ORBIT_STEP;
    // The wrap keeps the angle from 0 up to a full turn, so it cannot be mistaken for the -1 mark.
    // Steps of 10 degrees give 36 points to a circle.
    if (bomber->orbitAngle >= 2.0f * PI) {
        bomber->orbitAngle -= 2.0f * PI;
    }
    orbitRotate(bomber);
}

void bombPass(Ship* ship, AttackBomberData* bomber, UnivObject* target, const FighterStatics* s, int32_t t, int32_t c)
{
    const Vector3 goal = vecAdd(target->position, bomber->orbitOffset);
    if (aitrackWithinCubeOfPoint(ship, &goal, BOMB_ARRIVED) != 0) {
        // FIGHTER_START sets up a new orbit from the ship's position at that time, so the mirrored
        // offset is not used for circling. The rest of this tick, with its delay and its shot,
        // still runs.
        ship->attackPhase = FIGHTER_START;
    } else {
        aishipNavigateToPoint(ship, &goal, NAV_BOMB, BOMB_MIN_SPEED, &target->velocity);
    }
    // The first 15 calls of a pass only count down; the sixteenth is the first that may fire.
    if (bomber->bombDelay > 0) {
        bomber->bombDelay -= 1;
        return;
    }
    Vector3 u;
    towards(ship, target, &u);
    if (fighterMayFire(ship, target, &u, s->triggerHappy[t][c]) != 0) {
        fire(ship, target);
    }
}

// Any other case, including an R1 mothership as the target, is attacked with ordinary passes.
bool bombingRunWanted(const Ship* ship, const UnivObject* target)
{
    return ship->shipType == AttackBomber && BombersUseBombingRun != 0 && isShip(target) &&
           shipClassOf(target) >= CLASS_Mothership && shipClassOf(target) <= CLASS_Frigate && !isR1Mothership(target);
}

} // namespace

void fighterTacticsClassReal(const char* directory, char* value, void* destination, size_t size)
{
    char* number = nullptr;
    if (float* cell = tableCell(value, destination, size, &number)) {
        // The reader gets the size of one cell, not the size of the table, because a line sets a
        // single value.
        tweakReadReal(directory, number, cell, sizeof *cell);
    }
}

void fighterTacticsClassCosDeg(const char* directory, char* value, void* destination, size_t size)
{
    char* number = nullptr;
    if (float* cell = tableCell(value, destination, size, &number)) {
        tweakReadCosDeg(directory, number, cell, sizeof *cell);
    }
}

// The result is used as a table row, so a value outside the known tactics is treated as Neutral.
int32_t fighterTacticsOf(const Ship* ship)
{
    return ship->tactics >= Evasive && ship->tactics <= Aggressive ? ship->tactics : Neutral;
}

// Gives a column that is valid in each fighter table. Targets that are not ships and classes
// without a column share the default one.
int32_t fighterTargetClass(const UnivObject* target)
{
    if (!isShip(target)) {
        return FIGHTER_DEFAULT_CLASS;
    }
    const int32_t c = shipClassOf(target);
    return c >= 0 && c < FIGHTER_DEFAULT_CLASS ? c : FIGHTER_DEFAULT_CLASS;
}

void fighterStaticLoad(const char* directory, const char* fileName, ShipStatics* statics)
{
    // A type number out of range uses the record of type 0, so the index stays inside the array.
    const int32_t type = statics->shiptype >= 0 && statics->shiptype < UNIV_SHIP_TYPE_COUNT ? statics->shiptype : 0;
    FighterStatics* record = &fighterStaticsRecords[type][statics->shiprace == R1 ? 0 : 1];
    *record = FighterStatics{};
    // The record has just been cleared, so what the file does not mention is zero afterwards. The
    // test on flyPastDist below depends on that, also when the statics are loaded again.
    tweakFileLoadStruct(directory, fileName, fighterKeys, record);
    for (int32_t t = 0; t < FIGHTER_TACTICS; t++) {
        for (int32_t c = 0; c < FIGHTER_CLASSES; c++) {
            record->maxFlyAwayDistSquared[t][c] = record->maxFlyAwayDist[t][c] * record->maxFlyAwayDist[t][c];
        }
        const int32_t d = FIGHTER_DEFAULT_CLASS;
        for (int32_t c = 0; c < FIGHTER_DEFAULT_CLASS; c++) {
            // A flyPastDist of zero marks a class that the file leaves to the defaults. Its whole
            // column is then replaced, including any other value the file gave for it, so a class
            // with its own tuning must set flyPastDist too.
            if (record->flyPastDist[t][c] != 0.0f) {
                continue;
            }
            record->maxFlyAwayDist[t][c] = record->maxFlyAwayDist[t][d];
            record->maxFlyAwayDistSquared[t][c] = record->maxFlyAwayDist[t][d] * record->maxFlyAwayDist[t][d];
            record->breakRange[t][c] = record->breakRange[t][d];
            record->flyPastDist[t][c] = record->flyPastDist[t][d];
            record->triggerHappy[t][c] = record->triggerHappy[t][d];
            record->faceTargetAccuracy[t][c] = record->faceTargetAccuracy[t][d];
            record->maxAttackTime[t][c] = record->maxAttackTime[t][d];
            record->manoeuvreProbs[t][c] = record->manoeuvreProbs[t][d];
        }
    }
    // The range is fixed here instead of coming from guns. It decides when the drone's approach
    // turns into a pass, but fighterMayFire refuses this type, so it does not lead to a shot
    // there.
    if (statics->shiptype == TargetDrone) {
        for (int32_t t = 0; t < FIGHTER_TACTICS; t++) {
            statics->bulletRange[t] = 2500.0f;
            statics->minBulletRange[t] = 2500.0f;
            statics->bulletRangeSquared[t] = 2500.0f * 2500.0f;
        }
    }
    statics->typeStaticData = record;
}

const FighterStatics* fighterStaticsOf(const Ship* ship)
{
    const ShipStatics* statics = staticsOf(ship);
    // The attack function identifies the layout of the record. A type with an attack function of
    // its own gets null here, even if it calls other routines of this module.
    if (statics->custshipheader.attack != fighterAttack || statics->typeStaticData == nullptr) {
        return nullptr;
    }
    return static_cast<const FighterStatics*>(statics->typeStaticData);
}

// The result points into the static record, so nobody frees it. It is null for a ship whose type
// does not attack with fighterAttack.
const FlightmanProbs* fighterFlightmanProbsGet(const Ship* ship, const UnivObject* target)
{
    const FighterStatics* record = fighterStaticsOf(ship);
    if (record == nullptr) {
        return nullptr;
    }
    return &record->manoeuvreProbs[fighterTacticsOf(ship)][fighterTargetClass(target)];
}

void fighterCreate(Ship* ship)
{
    if (FighterData* data = dataOf(ship)) {
        data->gunIndex = 0;
    }
}

// Besides answering, this prepares the shot: it opens closed guns, turns gimbal guns and stores
// the chosen gun in gunIndex. fighterFire shoots that gun, so it belongs right after an answer of
// 1.
int32_t fighterMayFire(Ship* ship, UnivObject* target, const Vector3* u, float threshold)
{
    if (ship->shipType == TargetDrone) {
        return 0;
    }
    // The two special cases override the caller's threshold, and the whip strafe wins over the
    // other. Since the value is a cosine, 0 allows fixed guns to fire up to 90 degrees off the
    // nose, and 0.7071 up to about 45.
    if (ship->attackPhase == FIGHTER_WHIP_STRAFE) {
        threshold = 0.0f;
    } else if ((ship->flags & SOF_Hide) != 0) {
        threshold = CINEMATIC_THRESHOLD;
    }
    FighterData* data = dataOf(ship);
    const FighterStatics* s = static_cast<const FighterStatics*>(staticsOf(ship)->typeStaticData);
    ShipGunSet* set = gunsOf(ship);
    if (data == nullptr || s == nullptr || set == nullptr) {
        return 0;
    }
    // Ships whose guns have an opening animation hold fire until it has finished. Opening is
    // requested only while it is not already under way.
    if (shipAnimHasGunOpening(staticsOf(ship))) {
        const int32_t state = shipAnimGunState(ship);
        if (state != SHIPANIM_GUNS_OPEN) {
            if (state != SHIPANIM_GUNS_OPENING) {
                shipAnimGunsOpen(ship);
            }
            return 0;
        }
    }
    // This interval is counted from the ship's last shot by any gun and applies on top of the
    // readiness of the single gun.
    if (universe.time - data->lastFireTime < s->gunsFireTime) {
        return 0;
    }
    int32_t chosen = -1;
    for (int32_t k = 0; k < set->numGuns; k++) {
        // The search goes once round the set from the stored gun: with 4 guns and index 2 it tries
        // 2, 3, 0, 1.
        const int32_t i = (int32_t(data->gunIndex) + k) % set->numGuns;
        if (gunReadyToFire(ship, &set->guns[i])) {
            chosen = i;
            break;
        }
    }
    if (chosen < 0) {
        return 0;
    }
    // Stored before it is known whether the gun bears, so the next attempt starts with the same
    // gun.
    data->gunIndex = uint16_t(chosen);
    ShipGun* gun = &set->guns[chosen];
    switch (gun->gunstatic->Type) {
    case GUN_Gimble:
        // A gimbal gun is judged by its own turning; the aim vector and the threshold play no
        // part.
        return target != nullptr && gunTurnTowardTarget(ship, gun, target) != 0 ? 1 : 0;
    case GUN_NewGimble: {
        if (target == nullptr) {
            return 0;
        }
        int32_t result = 0;
        // All guns of the set turn to the target on each attempt, so those that wait follow it as
        // well. Only the chosen gun decides the answer.
        for (int32_t i = 0; i < set->numGuns; i++) {
            const int32_t on = gunTurnTowardTarget(ship, &set->guns[i], target);
            if (i == chosen) {
                result = on;
            }
        }
        return result != 0 ? 1 : 0;
    }
    case GUN_Fixed: {
        const Vector3 heading = headingOf(ship);
        // With u a unit vector the product is the cosine of the angle off the nose, so a higher
        // threshold is stricter.
        return vecDot(&heading, u) >= threshold ? 1 : 0;
    }
    default:
        return 0;
    }
}

void fighterFire(Ship* ship, UnivObject* target)
{
    FighterData* data = dataOf(ship);
    ShipGunSet* set = gunsOf(ship);
    if (data == nullptr || set == nullptr) {
        return;
    }
    data->lastFireTime = universe.time;
    // The remainder keeps the index inside the set when the stored number is too large for it.
    const int32_t index = int32_t(data->gunIndex) % set->numGuns;
    gunFireBullet(ship, &set->guns[index], target);
    // Moving on by one makes the guns take turns: after gun 3 of 4 comes gun 0.
    data->gunIndex = uint16_t((index + 1) % set->numGuns);
}

// Runs one step of the attack per call, and attackPhase carries the state between calls. The usual
// round is approach, pass, break, turn and return, then pass again; whip strafes leave it after a
// turn and rejoin it at the break, while bombing runs go from orbit to pass and back to the start.
void fighterAttack(Ship* ship, UnivObject* target, float)
{
    FighterData* data = dataOf(ship);
    const FighterStatics* s = static_cast<const FighterStatics*>(staticsOf(ship)->typeStaticData);
    if (data == nullptr || s == nullptr) {
        return;
    }
    // Row and column are looked up on each call, so a change of tactics takes effect in the middle
    // of a run.
    const int32_t t = fighterTacticsOf(ship);
    const int32_t c = fighterTargetClass(target);
    const FlightmanProbs* probs = &s->manoeuvreProbs[t][c];
    switch (ship->attackPhase) {
    case FIGHTER_START:
        data->aipChosen = 0;
        // A bombing run only sets up its orbit in this call and flies from the next one on,
        // whereas an ordinary approach moves the ship at once. Without a usable bomber record the
        // ship falls back to the approach.
        if (AttackBomberData* bomber = bombingRunWanted(ship, target) ? bomberDataOf(ship) : nullptr) {
            fighterBombingRunInit(&ship->position, &target->position, bomber);
            ship->attackPhase = FIGHTER_BOMB_ORBIT;
            break;
        }
        ship->attackPhase = FIGHTER_APPROACH;
        approach(ship, data, target, NAV_APPROACH);
        break;
    case FIGHTER_APPROACH:
        approach(ship, data, target, NAV_APPROACH);
        break;
    case FIGHTER_PASS:
        pass(ship, data, target, s, t, c, probs);
        break;
    case FIGHTER_BREAK:
        breakLeg(ship, data, target, s, t, c, probs);
        break;
    case FIGHTER_TURN:
        turning(ship, data, target, probs);
        break;
    case FIGHTER_RETURN:
        approach(ship, data, target, NAV_TRACK_HEADING);
        break;
    case FIGHTER_WHIP_STRAFE:
        whipStrafe(ship, data, target, s, t, c);
        break;
    case FIGHTER_WHIP_OUT:
        whipOut(ship, data, target, s, t, c);
        break;
    case FIGHTER_HALF_ROLL_UP:
        if (flightmanExecute(ship) != 0) {
            ship->attackPhase = FIGHTER_BREAK;
        }
        break;
    case FIGHTER_BOMB_ORBIT:
        if (AttackBomberData* bomber = bomberDataOf(ship)) {
            bombOrbit(ship, bomber, target);
        }
        break;
    case FIGHTER_BOMB_PASS:
        if (AttackBomberData* bomber = bomberDataOf(ship)) {
            bombPass(ship, bomber, target, s, t, c);
        }
        break;
    default:
        break;
    }
}

void fighterBombingRunInit(const Vector3* shipPosition, const Vector3* targetPosition, AttackBomberData* data)
{
    Vector3 out = {shipPosition->x - targetPosition->x, shipPosition->y - targetPosition->y, 0.0f};
    if (vecLengthSquared(out) > 0.0f) {
        vecUnitize(&out);
    }
    data->orbitOffset = vecScaled(out, ORBIT_RADIUS);
    // The orbit is put on the side of the target that lies towards the plane z = 0: for a target
    // at z = 500 the ship circles at -500.
    data->orbitOffset.z = targetPosition->z >= 0.0f ? -ORBIT_HEIGHT : ORBIT_HEIGHT;
    // Tells bombOrbit that the base still has to be taken from this offset.
    data->orbitAngle = -1.0f;
}

void fighterWhipStrafeBegin(Ship* ship, FighterData* data, UnivObject* target)
{
    // The flyby height is a share of the bullet range plus the target's collision size, so it
    // grows with the target.
    const float r = bulletRangeOf(ship) * WHIPSTRAFE_BULLETRANGEOPTIMUM + target->statics->collision.collspheresize;
    const bool above = ship->position.z > target->position.z;
    // This is the height the ship must gain or lose to pass at distance r on its present side of
    // the target. With the target at 0 and r = 2000, a ship at 3000 gets -1000 and a ship at 1000
    // gets 1000.
    const float h = (target->position.z + (above ? r : -r)) - ship->position.z;
    const Vector3 flat = {target->position.x - ship->position.x, target->position.y - ship->position.y, 0.0f};
    // Declines a path that is too steep for its horizontal length and changes nothing, so the
    // caller's phase stays in force. Comparing squares avoids a root and the sign of h.
    if (vecLengthSquared(flat) * WHIPSTRAFE_MAXANGCOMPAREFACTOR < h * h) {
        return;
    }
    // The scale applies to the whole path from the ship, height included; at a factor of 1 the
    // path would end at distance r straight above or below the target.
    data->breakPoint = vecAdd(ship->position, vecScaled({flat.x, flat.y, h}, WHIPSTRAFE_FLYBYOVERSHOOT));
    data->aipChosen = 1;
    flightmanBegin(ship, FLIGHTMAN_WHIPSTRAFE, -1);
    ship->whipAbove = above ? 1 : 0;
    ship->attackPhase = FIGHTER_WHIP_STRAFE;
    data->attackStartTime = universe.time;
}

int32_t fighterBeyondBreakRange(const Ship* ship, const UnivObject* target)
{
    const FighterStatics* s = fighterStaticsOf(ship);
    // A ship without a fighter record counts as beyond the range.
    if (s == nullptr) {
        return 1;
    }
    Vector3 u;
    return towards(ship, target, &u) >= s->breakRange[fighterTacticsOf(ship)][fighterTargetClass(target)] ? 1 : 0;
}

int32_t fighterAttackInPlace(Ship* ship, UnivObject* target, int32_t mayRotate)
{
    const FighterStatics* s = static_cast<const FighterStatics*>(staticsOf(ship)->typeStaticData);
    if (s == nullptr) {
        return 0;
    }
    Vector3 u;
    ledAim(ship, target, &u);
    Vector3 centre;
    const float d = towards(ship, target, &centre);
    // Turning needs both the caller's leave and the type's own setting. A ship that may not turn
    // can still fire if a gun bears.
    if (mayRotate != 0 && staticsOf(ship)->rotateToRetaliate != 0) {
        turnTo(ship, &u, FLYSHIP_ATTACKACCURACY);
    }
    const int32_t t = fighterTacticsOf(ship);
    if (d < bulletRangeOf(ship) && fighterMayFire(ship, target, &u, s->triggerHappy[t][fighterTargetClass(target)])) {
        fire(ship, target);
        return 1;
    }
    return 0;
}

int32_t fighterSpecialActivate(Ship* ship)
{
    // Activating again while the burst flag is set does not extend the burst. The answer is 1 for
    // each ship, whether or not anything started.
    if (ship->shipType == LightInterceptor && (ship->flags2 & SHIP2_SpeedBurst) == 0) {
        ship->flags2 |= SHIP2_SpeedBurst;
        ship->speedBurstTime = universe.time + speedBurstDuration;
    }
    return 1;
}

// Runs one step of the ramming run per call and keeps its place in kamikazeState. The direction
// and distance are taken afresh each time, so the run follows a moving target.
void kamikazeAttack(Ship* ship, UnivObject* target)
{
    Vector3 toCentre;
    aitrackVecToTargetCentre(ship, target, &toCentre);
    const float length = vecLength(&toCentre);
    Vector3 u = toCentre;
    if (length > 0.0f) {
        vecUnitize(&u);
    } else {
        u = headingOf(ship);
    }
    const float d = collSurfaceDist(ship, target, length);
    switch (ship->kamikazeState) {
    case KAMIKAZE_START:
        ship->flags2 &= ~SHIP2_KamikazeBurst;
        if (d < KAMIKAZE_TOO_CLOSE) {
            // Too close for a run-up, the ship first flies out to a fixed point 1200 beyond the
            // target's centre along its present heading, then turns round.
            ship->kamikazeRunOut = vecAdd(target->worldCollCentre, vecScaled(headingOf(ship), KAMIKAZE_RUN_OUT));
            ship->kamikazeState = KAMIKAZE_OUT;
        } else {
            ship->kamikazeState = KAMIKAZE_CLOSE;
        }
        break;
    case KAMIKAZE_CLOSE:
    case KAMIKAZE_DIVE_IN: {
        // The new state counts from the next call, so this one still fires and flies. SAY then
        // leads to DIVE_IN, where this test no longer applies, so the call is tried once per dive.
        if (ship->kamikazeState == KAMIKAZE_CLOSE && d < KAMIKAZE_DIVE) {
            ship->kamikazeState = KAMIKAZE_SAY;
        }
        const ShipTypeOps& ops = staticsOf(ship)->custshipheader;
        if (ship->shipType == MinelayerCorvette) {
            minelayerLooseMineFire(ship, target);
        } else if (ship->shipType == DefenseFighter) {
            // fires nothing
        } else if (ops.attack == fighterAttack) {
            // The same conditions as in a normal pass apply, except that the aim is the vector to
            // the centre and not a led one.
            const FighterStatics* s = fighterStaticsOf(ship);
            if (d < bulletRangeOf(ship) && s != nullptr &&
                fighterMayFire(ship, target, &u, s->triggerHappy[fighterTacticsOf(ship)][fighterTargetClass(target)])) {
                fire(ship, target);
            }
        } else {
            gunFireAllAtTarget(ship, target, d, &u);
        }
        // The point lies behind the target by the ship's own distance plus 500: from 2000 away it
        // is 2500 beyond the centre. The target is thus on the way and not where the flight ends.
        const Vector3 point = vecAdd(target->worldCollCentre, vecScaled(u, length + KAMIKAZE_OVERSHOOT));
        aishipNavigateToPoint(ship, &point, NAV_KAMIKAZE, 0.0f, nullptr);
        // The burst is decided anew on each call, so it goes out again if the target gets away to
        // 1500 or more. START, OUT and TURN clear it as well.
        if (d < KAMIKAZE_BURN) {
            ship->flags2 |= SHIP2_KamikazeBurst;
        } else {
            ship->flags2 &= ~SHIP2_KamikazeBurst;
        }
        break;
    }
    case KAMIKAZE_OUT:
        ship->flags2 &= ~SHIP2_KamikazeBurst;
        aishipNavigateToPoint(ship, &ship->kamikazeRunOut, NAV_KAMIKAZE, 0.0f, nullptr);
        if (aitrackWithinCubeOfPoint(ship, &ship->kamikazeRunOut, KAMIKAZE_RUN_OUT_ARRIVED) != 0) {
            ship->kamikazeState = KAMIKAZE_TURN;
        }
        break;
    case KAMIKAZE_TURN:
        ship->flags2 &= ~SHIP2_KamikazeBurst;
        if (aitrackTurnToHeading(ship, &u, KAMIKAZE_TURN_ACCURACY, KAMIKAZE_TURN_ACCURACY, 0.0f, AITRACK_NO_UPRIGHT) !=
            0) {
            ship->kamikazeState = KAMIKAZE_CLOSE;
        }
        break;
    case KAMIKAZE_SAY:
        if (chatterCanSay(CHATTER_KAMIKAZE, ship) != 0) {
            chatterSay(-1, CHATTER_KAMIKAZE, ship, -1);
        }
        ship->kamikazeState = KAMIKAZE_DIVE_IN;
        break;
    default:
        // A state outside the list begins the run anew on the next call.
        ship->kamikazeState = KAMIKAZE_START;
        break;
    }
}
