// Ship damage effects.
#include "effects/dmg.h"

#include <cstdio>

#include "core/calllog.h"
#include "core/debug.h"
#include "core/maincmdline.h"
#include "core/rng.h"
#include "effects/etg.h"
#include "effects/etgfunc.h"
#include "effects/etgrun.h"
#include "render/glcap.h"
#include "render/trail.h"
#include "script/sp.h"
#include "universe/mex.h"
#include "universe/shipstatics.h"
#include "universe/univ.h"
#include "universe/univdraw.h"

// Turns a ship's health fraction into sputtering trails and running damage effects.
// dmgUpdateForHealth compares the fraction with the limits, and each level is then either started
// through dmgPlayEffect or removed through levelClear. The running effects are kept in the ship's
// damageEffects[level][slot], where null means free and this table gives the usable slots per
// level. An effect that ends by itself must be reported to dmgForgetEffect, or its slot would keep
// a stale pointer that levelClear later deletes.
const int32_t dmgLevelSlots[DMG_LEVELS] = {1, 2, 1};

float DMG_StrikeTrailLimit = 0.6f;
float DMG_StrikeLightLimit = 0.4f;
float DMG_TrailLimit = 0.6f;
float DMG_LightLimit = 0.4f;
float DMG_HeavyLimit = 0.2f;
float DMG_DyingLimit = 0.075f;

const TweakEntry dmgTweakTable[] = {
    TWEAK_ROW(DMG_StrikeTrailLimit, tweakReadReal),
    TWEAK_ROW(DMG_StrikeLightLimit, tweakReadReal),
    TWEAK_ROW(DMG_TrailLimit, tweakReadReal),
    TWEAK_ROW(DMG_LightLimit, tweakReadReal),
    TWEAK_ROW(DMG_HeavyLimit, tweakReadReal),
    TWEAK_ROW(DMG_DyingLimit, tweakReadReal),
    {nullptr, nullptr, nullptr, 0},
};

namespace {

// The damage points are drawn from this stream, for visible ships only.
constexpr int DAMAGE_STREAM = 7;
constexpr int32_t FIGHTER_CLASS = 6;
constexpr int32_t CORVETTE_CLASS = 5;

// A placement in model coordinates.
struct Placement {
    // Already multiplied by the ship's draw scale, but not yet rotated into the world.
    Vector3 position;
    Matrix3 orientation;
};

const Matrix3 IDENTITY = {1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f};

// Reads six reals, position first and then direction. On failure the point is left unwritten.
bool pointRead(const MexData* mex, const char* type, const char* name, DmgPoint* point)
{
    float values[6];
    const MexChunk* chunk = mexChunkFind(mex, type, name);
    if (chunk == nullptr || !mexChunkReals(chunk, 0, values, 6)) {
        return false;
    }
    point->position = {values[0], values[1], values[2]};
    point->direction = {values[3], values[4], values[5]};
    return true;
}

Placement placed(const Ship* ship, const DmgPoint& point)
{
    Placement p;
    p.position = vecScaled(point.position, ship->drawScale);
    dmgBasisFromDirection(&p.orientation, &point.direction);
    return p;
}

// The light level uses the first engine point and the heavy level a random damage point. The dying
// level, or a mesh lacking the needed points, falls back to the ship's centre unrotated.
Placement placementOf(const Ship* ship, int32_t level)
{
    const MexData* mex = ship->statics->pMexData;
    DmgPoint point;
    switch (level) {
    case ETG_DAMAGE_LIGHT:
        if (pointRead(mex, "Eng", "Eng0", &point)) {
            return placed(ship, point);
        }
        break;
    case ETG_DAMAGE_HEAVY: {
        DmgPoint points[DMG_POINTS_MAX];
        const int32_t count = dmgPointsRead(mex, points);
        if (count > 0) {
            // The count test above keeps the modulo from dividing by zero. A ship without damage
            // points takes no random number.
            return placed(ship, points[rngNext(DAMAGE_STREAM) % static_cast<uint32_t>(count)]);
        }
        break;
    }
    case ETG_DAMAGE_DYING:
        break;
    default:
        debugFatalExitf(__FILE__, __LINE__, "\ndmgPlayEffect level %d unrecognized", level);
    }
    return {{0.0f, 0.0f, 0.0f}, IDENTITY};
}

int32_t levelCount(const Ship* ship, int32_t level)
{
    int32_t count = 0;
    for (int32_t slot = 0; slot < dmgLevelSlots[level]; ++slot) {
        count += ship->damageEffects[level][slot] != nullptr ? 1 : 0;
    }
    return count;
}

// dmgPlayEffect has already checked for a free slot, so the fatal exit means the slots filled up
// while the effect was being started.
void dmgSlotAdd(Ship* ship, int32_t level, Effect* effect)
{
    for (int32_t slot = 0; slot < dmgLevelSlots[level]; ++slot) {
        if (ship->damageEffects[level][slot] == nullptr) {
            ship->damageEffects[level][slot] = effect;
            return;
        }
    }
    debugFatalExitf(__FILE__, __LINE__, "too many damage effects at level %d, ship %u", level, ship->shipId);
}

void dmgEffectDelete(Effect* effect)
{
    etgEffectFreeParts(effect);
    univUnlinkEffectObject(effect);
}

void levelClear(Ship* ship, int32_t level)
{
    for (int32_t slot = 0; slot < dmgLevelSlots[level]; ++slot) {
        // The reference lets the slot itself be nulled, so a deleted effect is not found again on
        // the next update.
        if (void*& effect = ship->damageEffects[level][slot]; effect != nullptr) {
            dmgEffectDelete(static_cast<Effect*>(effect));
            effect = nullptr;
        }
    }
}

// A level at or below its limit plays; above it its effects go.
void levelByLimit(Ship* ship, float fraction, float limit, int32_t level, int32_t shipClass)
{
    // A fraction equal to the limit still plays. Each update starts at most one effect per level,
    // so the heavy level needs two updates to fill its two slots.
    if (fraction > limit) {
        levelClear(ship, level);
    } else {
        dmgPlayEffect(ship, etgDamageEvents[shipClass][level], level);
    }
}

} // namespace

void dmgModuleInit()
{
    CALL_TRACE();
}

void dmgModuleClose()
{
    CALL_TRACE();
}

int32_t dmgPointsRead(const MexData* mex, DmgPoint* points)
{
    // Eleven suffixes allow at most eleven points, well within DMG_POINTS_MAX. A gap ends the
    // list: with Dmg0 and Dmg2 present but no Dmg1, the count is 1.
    static const char names[] = "0123456789a";
    int32_t count = 0;
    for (const char* c = names; *c != '\0' && count < DMG_POINTS_MAX; ++c) {
        const char name[8] = {'D', 'm', 'g', *c, '\0'};
        if (!pointRead(mex, "Dmg", name, &points[count])) {
            break;
        }
        ++count;
    }
    return count;
}

void dmgBasisFromDirection(Matrix3* basis, const Vector3* direction)
{
    const Vector3 z = {0.0f, 0.0f, 1.0f};
    Vector3 third = *direction;
    Vector3 second;
    Vector3 first;
    vecCross(&second, &third, &z);
    vecCross(&first, &third, &second);
    // Normalising comes after the cross products, so the direction need not have unit length.
    vecUnitize(&third);
    vecUnitize(&second);
    vecUnitize(&first);
    mat3FromColumns(basis, &first, &second, &third);
}

void dmgUpdateForHealth(Ship* ship)
{
    if (mainShowDamage == 0 || !univIsDrawListMember(ship)) {
        return;
    }
    const ShipHyperspaceRecord* hyperspace = spShipHyperspaceRecord(ship);
    if (hyperspace != nullptr && hyperspace->arriving != 0) {
        return;
    }
    const ShipStatics* statics = univShipStaticsOf(ship);
    const int32_t shipClass = statics->shipclass;
    // Guards the index into etgDamageEvents and the division by maxhealth below.
    if (shipClass < 0 || shipClass >= ETG_SHIP_CLASSES || statics->maxhealth <= 0.0f) {
        return;
    }
    const float fraction = ship->health / statics->maxhealth;
    // These two classes use only the light level and have their own limits; heavy and dying are
    // neither played nor cleared for them.
    if (shipClass == FIGHTER_CLASS || shipClass == CORVETTE_CLASS) {
        trailShipDamageSet(ship, fraction <= DMG_StrikeTrailLimit ? 1 : 0);
        levelByLimit(ship, fraction, DMG_StrikeLightLimit, ETG_DAMAGE_LIGHT, shipClass);
        return;
    }
    // The levels add up as health falls. With the default limits a fraction of 0.15 sputters the
    // trails and runs light and heavy, while dying waits for 0.075.
    trailShipDamageSet(ship, fraction <= DMG_TrailLimit ? 1 : 0);
    levelByLimit(ship, fraction, DMG_LightLimit, ETG_DAMAGE_LIGHT, shipClass);
    levelByLimit(ship, fraction, DMG_HeavyLimit, ETG_DAMAGE_HEAVY, shipClass);
    levelByLimit(ship, fraction, DMG_DyingLimit, ETG_DAMAGE_DYING, shipClass);
}

void dmgPlayEffect(Ship* ship, const EtgEventList* list, int32_t level)
{
    // The full-slot test lets this be called on every update without stacking effects. The lod
    // picks one definition from the list, so the list's order matters.
    if (list == nullptr || level < 0 || level >= DMG_LEVELS || levelCount(ship, level) >= dmgLevelSlots[level] ||
        ship->lod >= list->count) {
        return;
    }
    EtgEffectDef* definition = list->effects[ship->lod];
    // Kept after the early return, because a heavy placement may take a random number and a
    // refused call must not.
    const Placement local = placementOf(ship, level);
    const ShipStatics* statics = univShipStaticsOf(ship);
    float size = statics->collision.collspheresize;
    if (glCapRenderer.type == GLCAP_RENDERER_SOFTWARE) {
        size *= etgSoftwareScalarDamage;
    }
    const float fraction = ship->health * statics->inverseHealth;
    // The effect receives two floats as raw words, in this order: health fraction, then size.
    const uint32_t parameters[2] = {etgFloatWord(fraction), etgFloatWord(size)};
    Vector3 offset;
    // Model to world: the local offset is rotated by the ship and added to its position, and the
    // orientation is turned the same way.
    mat3TransformVec(&offset, &ship->rotation, &local.position);
    const Vector3 position = vecAdd(ship->position, offset);
    Matrix3 orientation;
    mat3Multiply(&orientation, &ship->rotation, &local.orientation);
    Effect* effect = etgStartEffect(definition, ship, &position, &ship->velocity, &orientation, ship->drawScale,
                                    EFFECT_FollowVelocity | EFFECT_FollowScale, 2, parameters);
    // When nothing was started the slot stays free, and the next update tries again.
    if (effect != nullptr) {
        dmgSlotAdd(ship, level, effect);
    }
}

void dmgClearLevelEffects(Ship* ship, int32_t level)
{
    // DMG_ALL_LEVELS equals DMG_LEVELS, so it has to be handled before the range test, which would
    // reject it.
    if (level == DMG_ALL_LEVELS) {
        for (int32_t each = 0; each < DMG_LEVELS; ++each) {
            levelClear(ship, each);
        }
        trailShipDamageSet(ship, 0);
        return;
    }
    if (level >= 0 && level < DMG_LEVELS) {
        levelClear(ship, level);
    }
}

void dmgClearPointers(Ship* ship)
{
    for (auto& level : ship->damageEffects) {
        for (void*& effect : level) {
            effect = nullptr;
        }
    }
}

void dmgForgetEffect(Effect* effect)
{
    UnivObject* owner = effect->owner;
    // Only ships have damage slots, so the cast below depends on this test.
    if (owner == nullptr || owner->objtype != OBJ_ShipType) {
        return;
    }
    for (auto& level : static_cast<Ship*>(owner)->damageEffects) {
        for (void*& slot : level) {
            // Matches by pointer; an effect that is in no damage slot changes nothing.
            if (slot == effect) {
                slot = nullptr;
            }
        }
    }
}
