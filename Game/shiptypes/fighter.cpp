// Strike craft: stand-in until the module is built.
#include "shiptypes/fighter.h"

#include <cstring>

#include "core/calllog.h"
#include "core/tweak.h"
#include "orders/tactics.h"
#include "shiptypes/attack.h"
#include "universe/aiship.h"
#include "universe/aitrack.h"
#include "universe/coll.h"
#include "universe/shipstatics.h"
#include "universe/univ.h"

// One record per fighter type and race group: R1 and the rest (per program run).
static FighterStatics fighterStaticsRecords[UNIV_SHIP_TYPE_COUNT][2];

static const FighterStatics fighterTemplate = {};
static const TweakStructEntry fighterKeys[] = {
    TWEAK_FIELD(fighterTemplate, gunsFireTime, tweakReadReal),
    TWEAK_FIELD_AS("flightmanTurnaround", fighterTemplate, manoeuvreProbs, flightmanTurnaround),
    TWEAK_FIELD_AS("flightmanAIP", fighterTemplate, manoeuvreProbs, flightmanAIP),
    TWEAK_FIELD_AS("flightmanEvasiveBehind", fighterTemplate, manoeuvreProbs, flightmanEvasiveBehind),
    TWEAK_FIELD_AS("flightmanEvasiveFront", fighterTemplate, manoeuvreProbs, flightmanEvasiveFront),
    TWEAK_FIELD_AS("flightmanEvasivePure", fighterTemplate, manoeuvreProbs, flightmanEvasivePure),
    {nullptr, nullptr, 0, 0},
};

static bool probsUnset(const FlightmanProbs& probs)
{
    static const FlightmanProbs none = {};
    return std::memcmp(&probs, &none, sizeof none) == 0;
}

void fighterStaticLoad(const char* directory, const char* fileName, ShipStatics* statics)
{
    STANDIN(CALL_LOG_QUIET);
    FighterStatics* record = &fighterStaticsRecords[statics->shiptype][statics->shiprace == R1 ? 0 : 1];
    *record = FighterStatics{};
    tweakFileLoadStruct(directory, fileName, fighterKeys, record);
    for (auto& row : record->manoeuvreProbs) {
        for (int32_t column = 0; column < FLIGHTMAN_DEFAULT_COLUMN; column++) {
            if (probsUnset(row[column])) {
                row[column] = row[FLIGHTMAN_DEFAULT_COLUMN];
            }
        }
    }
    statics->custstatinfo = record;
}

const FlightmanProbs* fighterFlightmanProbsGet(const Ship* ship, const UnivObject* target)
{
    STANDIN(CALL_LOG_QUIET);
    const auto* statics = univShipStaticsOf(ship);
    if (statics->custshipheader.staticLoad != fighterStaticLoad || statics->custstatinfo == nullptr) {
        return nullptr;
    }
    const auto* record = static_cast<const FighterStatics*>(statics->custstatinfo);
    int32_t column = FLIGHTMAN_DEFAULT_COLUMN;
    if (target != nullptr && target->objtype == OBJ_ShipType) {
        column = static_cast<const ShipStatics*>(target->statics)->shipclass;
        column = column >= 0 && column < FLIGHTMAN_DEFAULT_COLUMN ? column : FLIGHTMAN_DEFAULT_COLUMN;
    }
    const int32_t tactics = ship->tactics >= Evasive && ship->tactics <= Aggressive ? ship->tactics : Neutral;
    return &record->manoeuvreProbs[tactics][column];
}

// The least speed at which a fighter closes on its target.
constexpr float FIGHTER_CLOSING_SPEED = -200.0f;

// The unit vector and distance from the ship to the target's collision centre.
static float towards(const Ship* ship, const UnivObject* target, Vector3* unit)
{
    aitrackVecToTargetCentre(ship, target, unit);
    const float distance = vecLength(unit);
    if (distance > 0.0f) {
        vecUnitize(unit);
    } else {
        *unit = {ship->rotation.m13, ship->rotation.m23, ship->rotation.m33};
    }
    return distance;
}

static void face(Ship* ship, Vector3* unit)
{
    const auto* statics = univShipStaticsOf(ship);
    aitrackTurnToHeading(ship, unit, 0.999f, -1.0f, statics->sinbank, AITRACK_NO_UPRIGHT);
}

void fighterAttack(Ship* ship, UnivObject* target, float maxRange)
{
    STANDIN(CALL_LOG_QUIET);
    Vector3 unit;
    const float distance = towards(ship, target, &unit);
    const float surface = collSurfaceDist(ship, target, distance);
    const float standOff = maxRange * 0.5f;
    if (surface > standOff) {
        const float beforeTarget = distance - surface + standOff;
        Vector3 point = {target->worldCollCentre.x - unit.x * beforeTarget,
                         target->worldCollCentre.y - unit.y * beforeTarget,
                         target->worldCollCentre.z - unit.z * beforeTarget};
        aishipNavigateToPoint(ship, &point, NAV_TRACK_HEADING, FIGHTER_CLOSING_SPEED, nullptr);
    } else {
        aitrackHaltMotion(ship);
        face(ship, &unit);
    }
    attackAimAndFire(ship, target);
}

int32_t fighterAttackInPlace(Ship* ship, UnivObject* target, int32_t mayTurn)
{
    STANDIN(CALL_LOG_QUIET);
    if (mayTurn != 0) {
        Vector3 unit;
        towards(ship, target, &unit);
        face(ship, &unit);
    }
    return attackAimAndFire(ship, target);
}

void kamikazeAttack(Ship* ship, UnivObject* target)
{
    STANDIN(CALL_LOG_QUIET);
    aishipNavigateToPoint(ship, &target->position, NAV_TRACK_HEADING | NAV_RAW_VELOCITY, -tacticsMaxVelocityGet(ship),
                          nullptr);
    attackAimAndFire(ship, target);
}
