// Cloak generators: the field, its charge and the ships it cloaks.
#include "shiptypes/cloakgenerator.h"

#include <cstring>

#include "audio/chatter.h"
#include "core/lebytes.h"
#include "core/mem.h"
#include "core/sgchunk.h"
#include "core/tweak.h"
#include "core/tweakfiles.h"
#include "effects/etg.h"
#include "orders/cmd.h"
#include "shiptypes/attack.h"
#include "shiptypes/cloakfighter.h"
#include "shiptypes/salcap.h"
#include "universe/sgtable.h"
#include "universe/shipstatics.h"
#include "universe/univ.h"

namespace {

// The same event numbers as the cloaked fighter's, here for the field instead of the ship's own
// cloak.
constexpr int32_t CHATTER_FIELD_ON = 75;
constexpr int32_t CHATTER_CHARGE_TOO_LOW = 77;
constexpr int32_t CHATTER_CHARGE_RUNNING_OUT = 78;
constexpr int32_t CHATTER_FIELD_OFF = 79;
// Compared with the charge, which drops by one per second while the field is on, so this is ten
// seconds of field time.
constexpr float LOW_CHARGE_WARNING = 10.0f;
constexpr float ATTACK_FAR = 4000.0f;
constexpr float ATTACK_NEAR = 3000.0f;
// Listed ships a saved generator may hold: no more than a game holds ships.
constexpr int32_t CLOAKED_SHIPS_MAX = 1 << 16;
// A ship cloaked by a generator (the object flag shared with cloak-capable ships).
constexpr uint32_t SOF_CloakedByGenerator = SOF_CloakCapable;
// A ship with one of these flags is already somewhere in a cloak cycle. add() refuses it, and
// cloakGeneratorForgetShip acts on no other objects.
constexpr uint32_t CLOAK_STATES = SOF_Cloaked | SOF_Cloaking | SOF_Decloaking;

// Index 0 serves R1 and index 1 any other race, so loading one of those races sets the values for
// all of them.
CloakGeneratorStatics cloakStaticsRecords[2];

const CloakGeneratorStatics cloakTemplate = {};
const TweakStructEntry cloakKeys[] = {
    TWEAK_FIELD(cloakTemplate, CloakingRadius, tweakReadReal),
    TWEAK_FIELD(cloakTemplate, CloakingTime, tweakReadReal),
    TWEAK_FIELD(cloakTemplate, DeCloakingTime, tweakReadReal),
    TWEAK_FIELD(cloakTemplate, MaxCloakingTime, tweakReadReal),
    TWEAK_FIELD(cloakTemplate, ReChargeRate, tweakReadReal),
    TWEAK_FIELD(cloakTemplate, MinCharge, tweakReadReal),
    {nullptr, nullptr, 0, 0},
};

// Matching the loader proves what typeStaticData points at; any other loader may have stored a
// different struct there.
const CloakGeneratorStatics* staticsOf(const Ship* ship)
{
    const ShipStatics* statics = univShipStaticsOf(ship);
    if (statics->custshipheader.staticLoad != cloakGeneratorStaticLoad || statics->typeStaticData == nullptr) {
        return nullptr;
    }
    return static_cast<const CloakGeneratorStatics*>(statics->typeStaticData);
}

void say(Ship* ship, int32_t event, int32_t variation)
{
    if (chatterCanSay(event, ship) != 0) {
        chatterSay(-1, event, ship, variation);
    }
}

// Listed objects are held as UnivObject, so chatter, effects and salvage data go through this
// check before the object is used as a ship.
Ship* shipOf(UnivObject* object)
{
    return object != nullptr && object->objtype == OBJ_ShipType ? static_cast<Ship*>(object) : nullptr;
}

// A cloaked object shows again: the decloak effect and time for a ship.
void uncloak(UnivObject* object)
{
    object->flags &= ~uint32_t(SOF_Cloaked);
    if (Ship* ship = shipOf(object)) {
        fighterCloakEffectStart(ship, etgSpecialPurposeEffects[EGT_CLOAK_OFF]);
        ship->decloakTime = universe.time;
    }
}

// The cloaked state ends at once, while the record's fade then runs down over the decloaking time.
// Cloaking works the other way round: SOF_Cloaked is set only when the fade is complete.
void decloakStart(UnivObject* object)
{
    if ((object->flags & SOF_Cloaked) != 0) {
        uncloak(object);
    }
    object->flags = (object->flags & ~uint32_t(SOF_Cloaking)) | SOF_Decloaking;
}

// Records stay in the list; the frame update lowers their fades and removes each at 0, which is
// why it walks the list even with the field off.
void decloakAll(CloakGeneratorData* data)
{
    for (ListNode* node = data->cloakedShips.head; node != nullptr; node = node->next) {
        UnivObject* object = static_cast<CloakedShip*>(node->object)->ship;
        if (object != nullptr) {
            object->flags |= SOF_Decloaking;
            decloakStart(object);
        }
    }
}

// The node lies inside the record, so it must be detached before the memory is released, or the
// list would keep a dangling link.
void recordFree(CloakedShip* record)
{
    listNodeDetach(&record->node);
    memRelease(record);
}

CloakedShip* recordOf(const CloakGeneratorData* data, const UnivObject* object)
{
    for (ListNode* node = data->cloakedShips.head; node != nullptr; node = node->next) {
        auto* record = static_cast<CloakedShip*>(node->object);
        if (record->ship == object) {
            return record;
        }
    }
    return nullptr;
}

// The caller links the record into a list. While a saved game loads, the object argument is a save
// index in pointer form, so it must not be dereferenced here.
CloakedShip* recordNew(UnivObject* object, float fade)
{
    auto* record = static_cast<CloakedShip*>(memAlloc(sizeof(CloakedShip), 0));
    std::memset(static_cast<void*>(record), 0, sizeof *record);
    record->ship = object;
    record->fade = fade;
    return record;
}

// Refusing a ship in any cloak state keeps a listed ship from being added again on the next scan.
// A ship still fading out must finish before it can be taken in anew.
void add(CloakGeneratorData* data, Ship* ship)
{
    if ((ship->flags & CLOAK_STATES) != 0) {
        return;
    }
    CloakedShip* record = recordNew(ship, 0.0f);
    listAppend(&data->cloakedShips, &record->node, record);
    ship->flags = (ship->flags & ~uint32_t(SOF_Cloaked | SOF_Decloaking)) | SOF_Cloaking | SOF_CloakedByGenerator;
}

// The type is tested first, so salvage data is asked only of salvage corvettes; any other ship
// counts as having no beam.
bool beamRuns(const Ship* ship)
{
    const SalCapData* salvage = ship->shipType == SalCapCorvette ? salCapDataGet(ship) : nullptr;
    return salvage != nullptr && salvage->beamOn != 0;
}

void scan(const Ship* generator, CloakGeneratorData* data, const CloakGeneratorStatics* s)
{
    for (ListNode* node = universe.ships.head; node != nullptr; node = node->next) {
        auto* ship = static_cast<Ship*>(node->object);
        // The generator passes these tests itself at distance 0, so its own field covers it.
        // Motherships and carriers are left out, as are ships already cloaked. Distances are
        // compared squared: a radius of 2000 is tested as 4000000.
        if (ship->owner == generator->owner && !beamRuns(ship) && (ship->flags & (SOF_Cloaked | SOF_Dead)) == 0 &&
            ship->shipType != Mothership && ship->shipType != Carrier &&
            vecDistanceSquared(ship->position, generator->position) <= s->CloakingRadiusSqr) {
            add(data, ship);
        }
    }
}

// The rate is used as a bit mask, and matching it against the ship id spreads the scans of several
// generators over different frames. With a mask of 15, for example, ship id 19 would scan on
// frames whose low four bits are 3.
bool scanTick(const Ship* generator)
{
    const auto rate = uint32_t(CLOAKGENERATOR_CLOAKCHECK_RATE);
    return (universe.frame & rate) == (uint32_t(generator->shipId) & rate);
}

} // namespace

// Each entry point below starts here and does nothing for the cloak when it gets null, so they may
// be called for a ship of another type or with too small a record.
CloakGeneratorData* cloakGeneratorData(const Ship* ship)
{
    if (ship->shipType != CloakGenerator || ship->typeData == nullptr ||
        ship->typeDataSize < int32_t(sizeof(CloakGeneratorData))) {
        return nullptr;
    }
    return reinterpret_cast<CloakGeneratorData*>(ship->typeData);
}

void cloakGeneratorStaticLoad(const char* directory, const char* fileName, ShipStatics* statics)
{
    CloakGeneratorStatics* record = &cloakStaticsRecords[statics->shiprace == R1 ? 0 : 1];
    *record = CloakGeneratorStatics{};
    // The two times arrive in seconds and are replaced in place by rates: a key of 4 becomes 0.25
    // per second. Code that runs after this function must multiply by them, not divide.
    tweakFileLoadStruct(directory, fileName, cloakKeys, record);
    // A time of 0 fades within one tick.
    record->CloakingTime = record->CloakingTime > 0.0f ? 1.0f / record->CloakingTime : 1.0f / universe.step;
    record->DeCloakingTime = record->DeCloakingTime > 0.0f ? 1.0f / record->DeCloakingTime : 1.0f / universe.step;
    // Must follow the load, since it derives from the radius just read; both the scan and the
    // leaving test use only the squared value.
    record->CloakingRadiusSqr = record->CloakingRadius * record->CloakingRadius;
    statics->typeStaticData = record;
}

void cloakGeneratorCreate(Ship* ship)
{
    CloakGeneratorData* data = cloakGeneratorData(ship);
    const CloakGeneratorStatics* s = staticsOf(ship);
    if (data != nullptr) {
        *data = CloakGeneratorData{};
        // A new generator starts fully charged, or empty when its statics are not of this type.
        data->charge = s != nullptr ? s->MaxCloakingTime : 0.0f;
        listSetEmpty(&data->cloakedShips);
    }
}

// Only frees the records. The ships' flags are left as they are; cloakGeneratorDied is the one
// that makes the ships visible again.
void cloakGeneratorDestroy(Ship* ship)
{
    if (CloakGeneratorData* data = cloakGeneratorData(ship)) {
        while (data->cloakedShips.head != nullptr) {
            recordFree(static_cast<CloakedShip*>(data->cloakedShips.head->object));
        }
    }
}

void cloakGeneratorAttack(Ship* ship, UnivObject* target, float)
{
    // The distances are fixed constants; the maxDist argument is ignored.
    attackFlyAndFire(ship, target, ATTACK_FAR, ATTACK_NEAR);
}

// Switching off works at any charge, but switching on needs at least MinCharge. No ship is listed
// here: that waits for the generator's next scan tick.
int32_t cloakGeneratorSpecialActivate(Ship* ship)
{
    CloakGeneratorData* data = cloakGeneratorData(ship);
    const CloakGeneratorStatics* s = staticsOf(ship);
    if (data == nullptr || s == nullptr) {
        return 1;
    }
    if (data->cloakOn != 0) {
        decloakAll(data);
        data->lowChargeWarned = 0;
        data->cloakOn = 0;
        say(ship, CHATTER_FIELD_OFF, -1);
    } else if (data->charge >= s->MinCharge) {
        data->cloakOn = 1;
        say(ship, CHATTER_FIELD_ON, -1);
    } else {
        say(ship, CHATTER_CHARGE_TOO_LOW, -1);
    }
    return 1;
}

void cloakGeneratorDecloak(Ship* ship)
{
    const CloakGeneratorData* data = cloakGeneratorData(ship);
    // The activation is a toggle, so without this test a captured generator with its field off
    // would switch it on.
    if (data != nullptr && data->cloakOn != 0) {
        cloakGeneratorSpecialActivate(ship);
    }
}

// Settles the field and its charge first, then walks the listed ships, so a field that runs dry
// starts their fade-out in the same tick.
void cloakGeneratorFrameUpdate(Ship* ship)
{
    CloakGeneratorData* data = cloakGeneratorData(ship);
    const CloakGeneratorStatics* s = staticsOf(ship);
    if (data == nullptr || s == nullptr) {
        return;
    }
    // Taken once and used twice, so entering and leaving the radius are checked on the same ticks.
    const bool scanning = scanTick(ship);
    if (data->cloakOn != 0) {
        if (scanning) {
            scan(ship, data, s);
        }
        data->charge -= universe.step;
        // The flag limits the warning to one per run of the field; each way of switching off
        // clears it. The spoken number is truncated, so a charge of 9.9 passes 9.
        if (data->charge <= LOW_CHARGE_WARNING && data->lowChargeWarned == 0) {
            data->lowChargeWarned = 1;
            say(ship, CHATTER_CHARGE_RUNNING_OUT, int32_t(data->charge));
        }
        if (data->charge <= 0.0f) {
            decloakAll(data);
            data->charge = 0.0f;
            data->lowChargeWarned = 0;
            data->cloakOn = 0;
            say(ship, CHATTER_FIELD_OFF, -1);
        }
    } else {
        data->charge += universe.step * s->ReChargeRate;
        // MaxCloakingTime caps the recharge, so it is also the longest time the field can run
        // without a break.
        if (data->charge > s->MaxCloakingTime) {
            data->charge = s->MaxCloakingTime;
        }
    }
    for (ListNode* node = data->cloakedShips.head; node != nullptr;) {
        auto* record = static_cast<CloakedShip*>(node->object);
        // The next node is read before the record is handled, because the branches below may free
        // the record that holds the current one.
        node = node->next;
        UnivObject* object = record->ship;
        // Comes from a saved record that named no object; cloakGeneratorLoadFix leaves it null and
        // it is dropped here.
        if (object == nullptr) {
            recordFree(record);
            continue;
        }
        if ((object->flags & SOF_Dead) != 0) {
            cloakGeneratorForgetShip(ship, object);
            continue;
        }
        const Ship* listed = shipOf(object);
        // The distance is checked only on scan ticks, but a running salvage beam breaks the cloak
        // on any tick. Once the beam stops and the fade-out is over, a later scan can take the
        // corvette in again.
        if ((scanning && vecDistanceSquared(object->position, ship->position) > s->CloakingRadiusSqr) ||
            (listed != nullptr && beamRuns(listed))) {
            decloakStart(object);
        }
        if ((object->flags & SOF_Cloaking) != 0) {
            // A fade turned round midway continues from its value: left at 0.4 with a fade-out
            // rate of 0.5 per second, the ship is released 0.8 seconds later.
            record->fade += universe.step * s->CloakingTime;
            if (record->fade >= 1.0f) {
                record->fade = 1.0f;
                object->flags = (object->flags & ~uint32_t(SOF_Cloaking)) | SOF_Cloaked;
                // Runs once per cloaking, on the tick the fade completes, since SOF_Cloaking has
                // just been cleared.
                if (Ship* cloaked = shipOf(object)) {
                    cmdShipCloakedRemove(cloaked);
                    fighterCloakEffectStart(cloaked, etgSpecialPurposeEffects[EGT_CLOAK_ON]);
                }
            }
        } else if ((object->flags & SOF_Decloaking) != 0) {
            record->fade -= universe.step * s->DeCloakingTime;
            if (record->fade <= 0.0f) {
                // Frees the record and clears the remaining cloak flags, after which a scan may
                // list the ship again.
                cloakGeneratorForgetShip(ship, object);
            }
        }
    }
}

void cloakGeneratorForgetShip(Ship* ship, UnivObject* leaving)
{
    CloakGeneratorData* data = cloakGeneratorData(ship);
    if (data == nullptr || leaving == nullptr || (leaving->flags & CLOAK_STATES) == 0) {
        return;
    }
    if (CloakedShip* record = recordOf(data, leaving)) {
        recordFree(record);
    }
    // Tested before the other flags are cleared, so a ship dropped while fully cloaked still gets
    // its effect and decloak time.
    if ((leaving->flags & SOF_Cloaked) != 0) {
        uncloak(leaving);
    }
    leaving->flags &= ~uint32_t(SOF_CloakedByGenerator | SOF_Cloaking | SOF_Decloaking);
}

// No frame update will follow to run the fades down, so the ships become visible at once and lose
// the generator's flags before their records are freed.
void cloakGeneratorDied(Ship* ship)
{
    CloakGeneratorData* data = cloakGeneratorData(ship);
    if (data == nullptr) {
        return;
    }
    // Takes the head each time instead of stepping along, because recordFree removes the very node
    // the loop stands on.
    while (data->cloakedShips.head != nullptr) {
        auto* record = static_cast<CloakedShip*>(data->cloakedShips.head->object);
        if (UnivObject* object = record->ship) {
            if ((object->flags & SOF_Cloaked) != 0) {
                uncloak(object);
            }
            object->flags &= ~uint32_t(SOF_Cloaking | SOF_Decloaking | SOF_CloakedByGenerator);
        }
        recordFree(record);
    }
}

void cloakGeneratorSaveExtra(Ship* ship)
{
    const CloakGeneratorData* data = cloakGeneratorData(ship);
    if (data == nullptr) {
        return;
    }
    // The count goes first because the loader needs it to know how many chunks follow. Both
    // functions must keep the same order and offsets.
    sgIntWrite(int32_t(data->cloakedShips.count));
    for (const ListNode* node = data->cloakedShips.head; node != nullptr; node = node->next) {
        const auto* record = static_cast<const CloakedShip*>(node->object);
        // Zeroed, so the 16 node bytes are written as 0 instead of list pointers that mean nothing
        // in a later run.
        uint8_t image[CLOAKED_SHIP_CHUNK_BYTES] = {};
        sgPutU32(image + 16, uint32_t(sgObjToIndex(record->ship)));
        sgPutF32(image + 20, record->fade);
        sgChunkWrite(SG_BLOCK, image, CLOAKED_SHIP_CHUNK_BYTES);
    }
}

void cloakGeneratorLoadExtra(Ship* ship)
{
    CloakGeneratorData* data = cloakGeneratorData(ship);
    if (data == nullptr) {
        return;
    }
    // Links in the loaded record are not used; the list is emptied without freeing anything and
    // rebuilt from the chunks.
    listSetEmpty(&data->cloakedShips);
    const int32_t count = sgIntRead();
    // Checked before the loop, so a damaged count cannot drive the allocations below.
    if (count < 0 || count > CLOAKED_SHIPS_MAX) {
        sgReadRefuse();
        return;
    }
    for (int32_t i = 0; i < count && !sgReadFailed(); ++i) {
        const uint8_t* image = sgChunkRead(SG_BLOCK, CLOAKED_SHIP_CHUNK_BYTES, CLOAKED_SHIP_CHUNK_BYTES, nullptr);
        if (image == nullptr) {
            return;
        }
        // The ship stays a save index until the fix.
        CloakedShip* record = recordNew(reinterpret_cast<UnivObject*>(intptr_t(int32_t(lebytesU32(image + 16)))),
                                        lebytesF32(image + 20));
        listAppend(&data->cloakedShips, &record->node, record);
    }
}

// Must run before the first frame update, which dereferences the ship pointers that until now hold
// save indices.
int32_t cloakGeneratorLoadFix(Ship* ship)
{
    CloakGeneratorData* data = cloakGeneratorData(ship);
    if (data == nullptr) {
        return 0;
    }
    for (ListNode* node = data->cloakedShips.head; node != nullptr; node = node->next) {
        auto* record = static_cast<CloakedShip*>(node->object);
        // The index was widened through int32_t when stored, so -1 comes back as -1 on 64-bit
        // builds too.
        const auto index = int32_t(reinterpret_cast<intptr_t>(record->ship));
        // A record must name an object of the file (-1: none, freed next tick).
        record->ship = index < 0 ? nullptr : sgIndexToPtr(index);
        if (index >= 0 && record->ship == nullptr) {
            sgReadRefuse();
        }
    }
    return 0;
}
