// The other races' plain attackers and the floating city.
#include "shiptypes/raceships.h"

#include "core/tweak.h"
#include "orders/tactics.h"
#include "shiptypes/genericship.h"
#include "universe/shipstatics.h"
#include "universe/univ.h"

namespace {

// Binds each ship type to one of two shared manoeuvres and keeps the numbers it needs. The static
// loaders either derive ranges from the guns' bullet ranges or read the circling keys, then leave
// the record's address in typeStaticData. The attack functions fetch that record back, checking
// which loader set it, and pass it to attackFlyAndFire or attackCircleAndFire. Circling ships also
// carry their own state, which their create function clears before the first attack.
constexpr float BIG_SHIP_APPROACH_FRACTION = 0.9f;
constexpr float P3_ATTACK_FRACTION = 0.9f;
constexpr float P3_APPROACH_FRACTION = 0.8f;

// One range record per ship type, per program run.
RaceShipRanges rangeRecords[UNIV_SHIP_TYPE_COUNT];

// One circling record for P1StandardCorvette, one per race group for each swarmer.
enum {
    CIRCLE_P1_STANDARD,
    // The entry for the other races must directly follow the R1 entry of each swarmer, because
    // raceGroupOffset is added to the R1 index.
    CIRCLE_P2_ADVANCE_R1,
    CIRCLE_P2_ADVANCE,
    CIRCLE_P2_SWARMER_R1,
    CIRCLE_P2_SWARMER,
    CIRCLE_RECORDS
};
AttackCircleStatics circleRecords[CIRCLE_RECORDS];

void rangesLoad(ShipStatics* statics, float attack, float approach)
{
    // Indexed by ship type, so types that share a loader still get separate records; shiptype must
    // be below UNIV_SHIP_TYPE_COUNT.
    RaceShipRanges* record = &rangeRecords[statics->shiptype];
    // One entry per tactic. With a bullet range of 1000 and a least one of 800, factors 0.9 and
    // 0.8 give an attack range of 900 and an approach range of 640; factors 1.0 and 0.9 give 1000
    // and 720.
    for (int32_t t = 0; t < 3; t++) {
        record->attackRange[t] = attack * statics->bulletRange[t];
        record->approachRange[t] = approach * statics->minBulletRange[t];
    }
    statics->typeStaticData = record;
}

// A value outside Evasive to Aggressive counts as Neutral, since the result indexes the range
// tables.
int32_t tacticsOf(const Ship* ship)
{
    return ship->tactics >= Evasive && ship->tactics <= Aggressive ? ship->tactics : Neutral;
}

// Fly and fire; extraApproach widens the range the ship holds in.
void rangesAttack(Ship* ship, UnivObject* target, float extraApproach)
{
    // A ship whose statics were not set by a range loader gets no attack step at all.
    if (const RaceShipRanges* r = raceShipRangesOf(ship)) {
        const int32_t t = tacticsOf(ship);
        attackFlyAndFire(ship, target, r->attackRange[t], r->approachRange[t] + extraApproach);
    }
}

void circleLoad(int32_t record, const char* directory, const char* fileName, ShipStatics* statics)
{
    tweakFileLoadStruct(directory, fileName, attackCircleKeys, &circleRecords[record]);
    // All ships using these statics share this one record, so it holds settings only; what changes
    // in flight belongs in the ship's RaceCircleData.
    statics->typeStaticData = &circleRecords[record];
}

int32_t raceGroupOffset(const ShipStatics* statics)
{
    return statics->shiprace == R1 ? 0 : 1;
}

AttackCircleState* circleStateOf(Ship* ship, int32_t type)
{
    // The caller names the type it expects, because three types share the same block layout and a
    // size check alone would not tell them apart.
    if (ship->shipType != type || ship->typeData == nullptr || ship->typeDataSize < int32_t(sizeof(RaceCircleData))) {
        return nullptr;
    }
    // The pointer leads into the ship's own data block, so it is good only as long as that block
    // is.
    return &reinterpret_cast<RaceCircleData*>(ship->typeData)->circle;
}

const AttackCircleStatics* circleStaticsOf(const Ship* ship)
{
    const ShipStatics* statics = univShipStaticsOf(ship);
    const auto load = statics->custshipheader.staticLoad;
    // rangesLoad stores a different struct through the same pointer, so the cast below is right
    // only for these three loaders. A new circling type must add its loader here, or its ships
    // will not attack.
    if ((load != p1StandardCorvetteStaticLoad && load != p2AdvanceSwarmerStaticLoad && load != p2SwarmerStaticLoad) ||
        statics->typeStaticData == nullptr) {
        return nullptr;
    }
    return static_cast<const AttackCircleStatics*>(statics->typeStaticData);
}

void circleCreate(Ship* ship, int32_t type)
{
    if (AttackCircleState* state = circleStateOf(ship, type)) {
        attackCircleStateClear(state);
    }
}

void circleAttack(Ship* ship, UnivObject* target, int32_t type)
{
    AttackCircleState* state = circleStateOf(ship, type);
    const AttackCircleStatics* s = circleStaticsOf(ship);
    // Both the ship's state and the shared settings are needed; if either is missing the ship does
    // nothing this step.
    if (state != nullptr && s != nullptr) {
        attackCircleAndFire(ship, target, state, s);
    }
}

bool isMothership(const UnivObject* target)
{
    // The type is tested first because the cast to Ship holds only for ship objects.
    return target->objtype == OBJ_ShipType &&
           univShipStaticsOf(static_cast<const Ship*>(target))->shipclass == CLASS_Mothership;
}

} // namespace

void p1IonArrayFrigateStaticLoad(const char*, const char*, ShipStatics* statics)
{
    rangesLoad(statics, 1.0f, BIG_SHIP_APPROACH_FRACTION);
}

void p1MothershipStaticLoad(const char*, const char*, ShipStatics* statics)
{
    rangesLoad(statics, 1.0f, BIG_SHIP_APPROACH_FRACTION);
}

void p2FuelPodStaticLoad(const char*, const char*, ShipStatics* statics)
{
    rangesLoad(statics, 1.0f, BIG_SHIP_APPROACH_FRACTION);
}

void p2MothershipStaticLoad(const char*, const char*, ShipStatics* statics)
{
    rangesLoad(statics, 1.0f, BIG_SHIP_APPROACH_FRACTION);
}

void floatingCityStaticLoad(const char*, const char*, ShipStatics* statics)
{
    rangesLoad(statics, 1.0f, BIG_SHIP_APPROACH_FRACTION);
}

void p3ShipStaticLoad(const char*, const char*, ShipStatics* statics)
{
    // This one loader serves several ship types; rangesLoad keeps them apart by shiptype.
    rangesLoad(statics, P3_ATTACK_FRACTION, P3_APPROACH_FRACTION);
}

const RaceShipRanges* raceShipRangesOf(const Ship* ship)
{
    const ShipStatics* statics = univShipStaticsOf(ship);
    const auto load = statics->custshipheader.staticLoad;
    // Each loader that calls rangesLoad has to be listed here. One left out would make this return
    // null, and rangesAttack would then silently do nothing.
    if ((load != p1IonArrayFrigateStaticLoad && load != p1MothershipStaticLoad && load != p2FuelPodStaticLoad &&
         load != p2MothershipStaticLoad && load != floatingCityStaticLoad && load != p3ShipStaticLoad) ||
        statics->typeStaticData == nullptr) {
        return nullptr;
    }
    return static_cast<const RaceShipRanges*>(statics->typeStaticData);
}

// The distance argument is ignored here and in the other attack functions below; the ranges come
// from the ship's record.
void p1IonArrayFrigateAttack(Ship* ship, UnivObject* target, float)
{
    rangesAttack(ship, target, 0.0f);
}

void p1MothershipAttack(Ship* ship, UnivObject* target, float)
{
    rangesAttack(ship, target, 0.0f);
}

void p2FuelPodAttack(Ship* ship, UnivObject* target, float)
{
    rangesAttack(ship, target, 0.0f);
}

void p2MothershipAttack(Ship* ship, UnivObject* target, float)
{
    // Only the holding range grows. With an approach range of 720 and a sphere size of 200 the
    // ship holds at 920, while its attack range stays as loaded.
    rangesAttack(ship, target, isMothership(target) ? univShipStaticsOf(ship)->collision.collspheresize : 0.0f);
}

void floatingCityAttack(Ship* ship, UnivObject* target, float)
{
    rangesAttack(ship, target, 0.0f);
}

void p3ShipAttack(Ship* ship, UnivObject* target, float)
{
    rangesAttack(ship, target, 0.0f);
}

void p1StandardCorvetteStaticLoad(const char* directory, const char* fileName, ShipStatics* statics)
{
    // One record whatever the race, so loading these statics for a second race replaces the first
    // values.
    circleLoad(CIRCLE_P1_STANDARD, directory, fileName, statics);
}

void p2AdvanceSwarmerStaticLoad(const char* directory, const char* fileName, ShipStatics* statics)
{
    // Record 1 for R1 and record 2 for the others.
    circleLoad(CIRCLE_P2_ADVANCE_R1 + raceGroupOffset(statics), directory, fileName, statics);
}

void p2SwarmerStaticLoad(const char* directory, const char* fileName, ShipStatics* statics)
{
    // Record 3 for R1 and record 4 for the others.
    circleLoad(CIRCLE_P2_SWARMER_R1 + raceGroupOffset(statics), directory, fileName, statics);
}

void p1StandardCorvetteCreate(Ship* ship)
{
    circleCreate(ship, P1StandardCorvette);
}

void p2AdvanceSwarmerCreate(Ship* ship)
{
    circleCreate(ship, P2AdvanceSwarmer);
}

void p2SwarmerCreate(Ship* ship)
{
    circleCreate(ship, P2Swarmer);
}

void p1StandardCorvetteAttack(Ship* ship, UnivObject* target, float)
{
    // The type given here must match the one in the create function, or the attack would use a
    // state that was never cleared.
    circleAttack(ship, target, P1StandardCorvette);
}

void p2AdvanceSwarmerAttack(Ship* ship, UnivObject* target, float)
{
    circleAttack(ship, target, P2AdvanceSwarmer);
}

void p2SwarmerAttack(Ship* ship, UnivObject* target, float)
{
    circleAttack(ship, target, P2Swarmer);
}

int32_t p1IonArrayFrigateAttackInPlace(Ship* ship, UnivObject* target, int32_t mayRotate)
{
    // Attacks in place use neither the range record nor the extra approach distance.
    return genericShipAttackInPlace(ship, target, mayRotate);
}

int32_t p1MothershipAttackInPlace(Ship* ship, UnivObject* target, int32_t mayRotate)
{
    return genericShipAttackInPlace(ship, target, mayRotate);
}

int32_t p2FuelPodAttackInPlace(Ship* ship, UnivObject* target, int32_t mayRotate)
{
    return genericShipAttackInPlace(ship, target, mayRotate);
}

int32_t p2MothershipAttackInPlace(Ship* ship, UnivObject* target, int32_t mayRotate)
{
    return genericShipAttackInPlace(ship, target, mayRotate);
}

int32_t floatingCityAttackInPlace(Ship* ship, UnivObject* target, int32_t mayRotate)
{
    return genericShipAttackInPlace(ship, target, mayRotate);
}

int32_t p3ShipAttackInPlace(Ship* ship, UnivObject* target, int32_t mayRotate)
{
    return genericShipAttackInPlace(ship, target, mayRotate);
}

int32_t p1StandardCorvetteAttackInPlace(Ship* ship, UnivObject* target, int32_t mayRotate)
{
    // The circling state is left untouched, so a ship that later circles again goes on from its
    // old state.
    return genericShipAttackInPlace(ship, target, mayRotate);
}

int32_t p2AdvanceSwarmerAttackInPlace(Ship* ship, UnivObject* target, int32_t mayRotate)
{
    return genericShipAttackInPlace(ship, target, mayRotate);
}

int32_t p2SwarmerAttackInPlace(Ship* ship, UnivObject* target, int32_t mayRotate)
{
    return genericShipAttackInPlace(ship, target, mayRotate);
}
