// Cloaked fighters.
#include "shiptypes/cloakfighter.h"

#include <cstring>

#include "audio/chatter.h"
#include "audio/soundevent.h"
#include "core/tweak.h"
#include "effects/etg.h"
#include "orders/cmd.h"
#include "universe/shipstatics.h"
#include "universe/univ.h"

namespace {

// Battle chatter of the cloak: cloaking, no fuel to cloak, fuel running out
// while cloaked, decloaked.
constexpr int32_t CHATTER_CLOAKING = 75;
// These events share their numbers with the ones cloakgenerator.cpp defines for its field, so both
// kinds of ship speak the same chatter.
constexpr int32_t CHATTER_CLOAK_NO_FUEL = 77;
constexpr int32_t CHATTER_CLOAK_FUEL_LOW = 78;
constexpr int32_t CHATTER_DECLOAKED = 79;
// Fuel warnings come within ten seconds of burning.
constexpr float FUEL_WARNING_SECONDS = 10.0f;

// Index 0 serves R1 and index 1 any other race. The records are static because typeStaticData
// keeps pointing at them after the load.
CloakedFighterStatics cloakedStaticsRecords[2];

const CloakedFighterStatics cloakTemplate = {};
const TweakStructEntry cloakKeys[] = {
    TWEAK_FIELD(cloakTemplate, CloakFuelBurnRate, tweakReadReal),
    TWEAK_FIELD(cloakTemplate, ForceDeCloakAtFuelPercent, tweakReadReal),
    TWEAK_FIELD(cloakTemplate, CloakingTime, tweakReadReal),
    TWEAK_FIELD(cloakTemplate, DeCloakingTime, tweakReadReal),
    TWEAK_FIELD(cloakTemplate, VisibleState, tweakReadReal),
    TWEAK_FIELD(cloakTemplate, battleReCloakTime, tweakReadReal),
    {nullptr, nullptr, 0, 0},
};

// The type and size tests come before the cast, so a ship of another type or with a smaller record
// yields null. Callers treat null as nothing to do for the cloak.
CloakedFighterData* dataOf(Ship* ship)
{
    if (ship->shipType != CloakedFighter || ship->typeData == nullptr ||
        ship->typeDataSize < int32_t(sizeof(CloakedFighterData))) {
        return nullptr;
    }
    return reinterpret_cast<CloakedFighterData*>(ship->typeData);
}

// The loader's address acts as the type tag: only cloakedFighterStaticLoad stores a
// CloakedFighterStatics in typeStaticData, so the cast holds for no other loader.
const CloakedFighterStatics* staticsOf(const Ship* ship)
{
    const ShipStatics* statics = univShipStaticsOf(ship);
    if (statics->custshipheader.staticLoad != cloakedFighterStaticLoad || statics->typeStaticData == nullptr) {
        return nullptr;
    }
    return static_cast<const CloakedFighterStatics*>(statics->typeStaticData);
}

void trySay(Ship* ship, int32_t event, int32_t variation)
{
    if (chatterCanSay(event, ship) != 0) {
        chatterSay(-1, event, ship, variation);
    }
}

// SOF_Cloaked stays set here. The frame update drops it once visibility has climbed back to
// VisibleState, so the ship still counts as cloaked for the first part of the fade.
void decloakStart(Ship* ship)
{
    ship->flags = (ship->flags & ~uint32_t(SOF_Cloaking)) | SOF_Decloaking;
    fighterCloakEffectStart(ship, etgSpecialPurposeEffects[EGT_CLOAK_OFF]);
    soundEventPlaySound(ship, CLOAK_SOUND_OFF, nullptr);
}

// Cloaking and Decloaking exclude each other, so each start clears the opposite flag. Visibility
// is not reset, so a fade reversed halfway continues from its present value.
void cloakStart(Ship* ship)
{
    ship->flags = (ship->flags & ~uint32_t(SOF_Decloaking)) | SOF_Cloaking;
    fighterCloakEffectStart(ship, etgSpecialPurposeEffects[EGT_CLOAK_ON]);
    soundEventPlaySound(ship, CLOAK_SOUND_ON, nullptr);
}

} // namespace

void cloakedFighterStaticLoad(const char* directory, const char* fileName, ShipStatics* statics)
{
    CloakedFighterStatics* record = &cloakedStaticsRecords[statics->shiprace == R1 ? 0 : 1];
    // The fighter's loader leaves its own record in typeStaticData. That must be copied before the
    // pointer is replaced at the end, or the fighter tunables would be lost.
    fighterStaticLoad(directory, fileName, statics);
    std::memcpy(&record->fighter, statics->typeStaticData, sizeof record->fighter);
    // The record outlives a load, so the cloak fields are cleared first and a key absent from the
    // file gives 0 instead of an earlier value.
    record->CloakFuelBurnRate = 0.0f;
    record->ForceDeCloakAtFuelPercent = 0.0f;
    record->CloakingTime = 0.0f;
    record->DeCloakingTime = 0.0f;
    record->VisibleState = 0.0f;
    record->battleReCloakTime = 0.0f;
    tweakFileLoadStruct(directory, fileName, cloakKeys, record);
    // Needs maxfuel to be filled in already. With 10 percent and a maxfuel of 500 the forced level
    // is 50.
    record->forceDecloakFuel = record->ForceDeCloakAtFuelPercent / 100.0f * statics->maxfuel;
    // A cloaking time of 0 cloaks within one tick.
    record->cloakRate = record->CloakingTime > 0.0f ? 1.0f / record->CloakingTime : 1.0f / universe.step;
    statics->typeStaticData = record;
}

void cloakedFighterCreate(Ship* ship)
{
    fighterCreate(ship);
    if (CloakedFighterData* data = dataOf(ship)) {
        data->visibility = 1.0f;
    }
}

// Acts as a toggle on SOF_Cloaked, so a ship still fading in simply goes on cloaking. Fuel exactly
// at the forced level is refused, matching the frame update, which forces the ship out at that
// same value.
int32_t cloakedFighterSpecialActivate(Ship* ship)
{
    CloakedFighterData* data = dataOf(ship);
    const CloakedFighterStatics* s = staticsOf(ship);
    if (data == nullptr || s == nullptr) {
        return 1;
    }
    // An explicit order replaces the automatic recloak, even when the fuel is then found too low.
    data->recloakPending = 0;
    if (ship->fuel > s->forceDecloakFuel) {
        if ((ship->flags & SOF_Cloaked) != 0) {
            decloakStart(ship);
            return 1;
        }
        cloakStart(ship);
        trySay(ship, CHATTER_CLOAKING, -1);
    } else {
        trySay(ship, CHATTER_CLOAK_NO_FUEL, -1);
    }
    return 1;
}

void cloakedFighterFire(Ship* ship, UnivObject* target)
{
    CloakedFighterData* data = dataOf(ship);
    const CloakedFighterStatics* s = staticsOf(ship);
    // Only a shot fired while cloaked or cloaking sets the recloak time; shots fired once fully
    // visible do not push it back. With a recloak time of 8, a shot at time 100 brings the cloak
    // back on the first tick after 108.
    if (data != nullptr && s != nullptr && (ship->flags & (SOF_Cloaked | SOF_Cloaking)) != 0) {
        decloakStart(ship);
        data->recloakPending = 1;
        data->recloakTime = universe.time + s->battleReCloakTime;
    }
    fighterFire(ship, target);
}

void cloakedFighterFrameUpdate(Ship* ship)
{
    CloakedFighterData* data = dataOf(ship);
    const CloakedFighterStatics* s = staticsOf(ship);
    if (data == nullptr || s == nullptr) {
        return;
    }
    const float dt = universe.step;
    if ((ship->flags & SOF_Cloaking) != 0) {
        // With a CloakingTime of 2 the rate is 0.5 per second, so a full fade takes two seconds.
        // The same rate serves both directions.
        data->visibility -= dt * s->cloakRate;
        // SOF_Cloaked comes before the fade ends: with a VisibleState of 0.3 the ship counts as
        // cloaked from 0.3 down, while SOF_Cloaking lasts until 0.
        if (data->visibility <= s->VisibleState) {
            ship->flags |= SOF_Cloaked;
        }
        if (data->visibility <= 0.0f) {
            data->visibility = 0.0f;
            ship->flags &= ~uint32_t(SOF_Cloaking);
            cmdShipCloakedRemove(ship);
        }
    } else if ((ship->flags & SOF_Decloaking) != 0) {
        data->visibility += dt * s->cloakRate;
        // The Cloaked test makes decloakTime record the one tick on which the ship becomes
        // visible, not each later tick of the fade.
        if (data->visibility >= s->VisibleState && (ship->flags & SOF_Cloaked) != 0) {
            ship->flags &= ~uint32_t(SOF_Cloaked);
            ship->decloakTime = universe.time;
        }
        if (data->visibility >= 1.0f) {
            data->visibility = 1.0f;
            ship->flags &= ~uint32_t(SOF_Decloaking);
            data->lowFuelWarned = 0;
            // A ship that will cloak again by itself does not announce that it has decloaked.
            if (data->recloakPending == 0) {
                trySay(ship, CHATTER_DECLOAKED, -1);
            }
        }
    }
    if ((ship->flags & (SOF_Cloaked | SOF_Cloaking)) != 0) {
        // Fuel burns from the start of the fade-in, not only once the ship is cloaked.
        ship->fuel -= dt * s->CloakFuelBurnRate;
        if (ship->fuel <= s->forceDecloakFuel) {
            // Forced out: no battle recloak either until the fuel is back.
            data->recloakPending = 0;
            decloakStart(ship);
        } else if (data->lowFuelWarned == 0 && ship->fuel <= FUEL_WARNING_SECONDS * s->CloakFuelBurnRate) {
            data->lowFuelWarned = 1;
            // The seconds run to an empty tank, not to the forced level: fuel 19 at a rate of 2
            // gives 9. A rate of 0 gives 0 instead of a division by zero.
            const int32_t seconds = s->CloakFuelBurnRate > 0.0f ? int32_t(ship->fuel / s->CloakFuelBurnRate) : 0;
            trySay(ship, CHATTER_CLOAK_FUEL_LOW, seconds);
        }
    }
    if (data->recloakPending != 0 && universe.time > data->recloakTime) {
        data->recloakPending = 0;
        cloakStart(ship);
    }
}

void fighterCloakEffectStart(Ship* ship, EtgEventList* effects)
{
    if (effects == nullptr || effects->count <= 0) {
        return;
    }
    // A level of detail beyond the list uses its last entry: lod 4 with 3 effects picks index 2.
    const int32_t lod = ship->lod < effects->count ? ship->lod : effects->count - 1;
    EtgEffectDef* definition = effects->effects[lod];
    if (definition == nullptr || etgRateLimitHit(definition) != 0) {
        return;
    }
    const float size = univShipStaticsOf(ship)->collision.collspheresize;
    uint32_t sizeBits;
    // The parameters are 32-bit words, so the float's bits are copied unchanged; a plain
    // conversion would round the size to an integer.
    std::memcpy(&sizeBits, &size, sizeof sizeBits);
    const uint32_t parameters[3] = {uint32_t(ship->race), uint32_t(ship->shipType), sizeBits};
    etgStartEffect(definition, ship, nullptr, nullptr, nullptr, ship->drawScale,
                   EFFECT_FollowPosition | EFFECT_FollowOrientation | EFFECT_FollowVelocity, 3, parameters);
}
