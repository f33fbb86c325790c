// Frigates.
#include "shiptypes/frigate.h"

#include "core/tweak.h"
#include "orders/tactics.h"
#include "shiptypes/attack.h"
#include "shiptypes/genericship.h"
#include "shiptypes/repair.h"
#include "universe/shipstatics.h"
#include "universe/univ.h"

namespace {

// Works out, for each ship type and race group, how far a ship may fire and how close it should
// come, and hands those distances to the shared attack code. The static loaders run first: they
// fill a record from the guns' ranges and hang it on the ship statics. The attack functions later
// find that record again through staticsOf and pick the pair of distances that fits the ship's
// tactics. Until a loader has run for a type, its attack does nothing. The support frigate adds a
// distance read from its tweak file, which goes to the repair step.
enum { FRIGATE_STANDARD, FRIGATE_ION_CANNON, FRIGATE_HEAVY_CRUISER, FRIGATE_DESTROYER, FRIGATE_KINDS };
// One record per type and race group (R1, the others), per program run.
FrigateStatics frigateStaticsRecords[FRIGATE_KINDS][2];
// These lie apart from the frigate records because they are larger; the frigate part comes first,
// which staticsOf relies on.
SupportFrigateStatics supportFrigateStaticsRecords[2];

const SupportFrigateStatics supportTemplate = {};
// The attack and approach ranges are not listed here, since rangesFill derives them from the guns.
const TweakStructEntry supportKeys[] = {
    TWEAK_FIELD(supportTemplate, repairApproachDistance, tweakReadReal),
    {nullptr, nullptr, 0, 0},
};

constexpr float ION_CANNON_ATTACK_FRACTION = 0.725f;
constexpr float ION_CANNON_APPROACH_FRACTION = 0.5f;
constexpr float STANDARD_APPROACH_FRACTION = 0.9f;

// The bullet ranges must already stand in the statics when this runs. With bulletRange 4000 and
// minBulletRange 3000, the ion cannon fractions give an attack range of 2900 and an approach range
// of 1500.
void rangesFill(FrigateStatics* record, const ShipStatics* statics, float attack, float approach)
{
    for (int32_t t = 0; t < 3; t++) {
        record->attackRange[t] = attack * statics->bulletRange[t];
        record->approachRange[t] = approach * statics->minBulletRange[t];
    }
}

// Races other than R1 share slot 1, so a later load for the same type overwrites that slot.
int32_t raceGroup(const ShipStatics* statics)
{
    return statics->shiprace == R1 ? 0 : 1;
}

// typeStaticData carries no type of its own, so the load function serves as the tag that tells
// what it points at. A new loader with such a record must be added to this test, or frigateAttack
// returns without acting.
const FrigateStatics* staticsOf(const Ship* ship)
{
    const ShipStatics* statics = univShipStaticsOf(ship);
    const auto load = statics->custshipheader.staticLoad;
    if ((load != standardFrigateStaticLoad && load != ionCannonFrigateStaticLoad &&
         load != advanceSupportFrigateStaticLoad && load != heavyCruiserStaticLoad &&
         load != standardDestroyerStaticLoad) ||
        statics->typeStaticData == nullptr) {
        return nullptr;
    }
    // For the support frigate this points at a SupportFrigateStatics; the cast holds because its
    // FrigateStatics is the first member.
    return static_cast<const FrigateStatics*>(statics->typeStaticData);
}

void frigateAttack(Ship* ship, UnivObject* target)
{
    const FrigateStatics* s = staticsOf(ship);
    if (s == nullptr) {
        return;
    }
    // A tactics value outside Evasive to Aggressive counts as Neutral, so it cannot pick an
    // arbitrary index into the ranges.
    const int32_t t = ship->tactics >= Evasive && ship->tactics <= Aggressive ? ship->tactics : Neutral;
    attackFlyAndFire(ship, target, s->attackRange[t], s->approachRange[t]);
}

} // namespace

void standardFrigateStaticLoad(const char*, const char*, ShipStatics* statics)
{
    FrigateStatics* record = &frigateStaticsRecords[FRIGATE_STANDARD][raceGroup(statics)];
    rangesFill(record, statics, 1.0f, STANDARD_APPROACH_FRACTION);
    statics->typeStaticData = record;
}

void ionCannonFrigateStaticLoad(const char*, const char*, ShipStatics* statics)
{
    FrigateStatics* record = &frigateStaticsRecords[FRIGATE_ION_CANNON][raceGroup(statics)];
    rangesFill(record, statics, ION_CANNON_ATTACK_FRACTION, ION_CANNON_APPROACH_FRACTION);
    statics->typeStaticData = record;
}

void heavyCruiserStaticLoad(const char*, const char*, ShipStatics* statics)
{
    FrigateStatics* record = &frigateStaticsRecords[FRIGATE_HEAVY_CRUISER][raceGroup(statics)];
    rangesFill(record, statics, 1.0f, STANDARD_APPROACH_FRACTION);
    statics->typeStaticData = record;
}

void standardDestroyerStaticLoad(const char*, const char*, ShipStatics* statics)
{
    FrigateStatics* record = &frigateStaticsRecords[FRIGATE_DESTROYER][raceGroup(statics)];
    rangesFill(record, statics, 1.0f, STANDARD_APPROACH_FRACTION);
    statics->typeStaticData = record;
}

void advanceSupportFrigateStaticLoad(const char* directory, const char* fileName, ShipStatics* statics)
{
    SupportFrigateStatics* record = &supportFrigateStaticsRecords[raceGroup(statics)];
    rangesFill(&record->frigate, statics, 1.0f, STANDARD_APPROACH_FRACTION);
    tweakFileLoadStruct(directory, fileName, supportKeys, record);
    statics->typeStaticData = record;
}

// The distance argument is ignored here and in the sibling attacks; the record's ranges decide.
void standardFrigateAttack(Ship* ship, UnivObject* target, float)
{
    frigateAttack(ship, target);
}

void ionCannonFrigateAttack(Ship* ship, UnivObject* target, float)
{
    frigateAttack(ship, target);
}

void advanceSupportFrigateAttack(Ship* ship, UnivObject* target, float)
{
    frigateAttack(ship, target);
}

void heavyCruiserAttack(Ship* ship, UnivObject* target, float)
{
    frigateAttack(ship, target);
}

void standardDestroyerAttack(Ship* ship, UnivObject* target, float)
{
    frigateAttack(ship, target);
}

int32_t heavyCruiserAttackInPlace(Ship* ship, UnivObject* target, int32_t mayRotate)
{
    return genericShipAttackInPlace(ship, target, mayRotate);
}

int32_t standardDestroyerAttackInPlace(Ship* ship, UnivObject* target, int32_t mayRotate)
{
    return genericShipAttackInPlace(ship, target, mayRotate);
}

int32_t standardFrigateAttackInPlace(Ship* ship, UnivObject* target, int32_t mayRotate)
{
    return genericShipAttackInPlace(ship, target, mayRotate);
}

int32_t ionCannonFrigateAttackInPlace(Ship* ship, UnivObject* target, int32_t mayRotate)
{
    return genericShipAttackInPlace(ship, target, mayRotate);
}

int32_t advanceSupportFrigateAttackInPlace(Ship* ship, UnivObject* target, int32_t mayRotate)
{
    return genericShipAttackInPlace(ship, target, mayRotate);
}

int32_t advanceSupportFrigateSpecialTargets(Ship* ship, SelectionList* targets)
{
    const ShipStatics* statics = univShipStaticsOf(ship);
    // The check is narrower than in staticsOf: the other frigate records end before
    // repairApproachDistance, so reading it from them would run past the record.
    const auto* own = statics->custshipheader.staticLoad == advanceSupportFrigateStaticLoad
                          ? static_cast<const SupportFrigateStatics*>(statics->typeStaticData)
                          : nullptr;
    // Without a record the repair step still runs, with an approach distance of 0.
    const float approach = own != nullptr ? own->repairApproachDistance : 0.0f;
    return repairTargetsStep(ship, targets, approach);
}
