// DFG frigates.
#include "shiptypes/dfgfrigate.h"

#include <bit>

#include "core/calllog.h"
#include "core/mainoptions.h"
#include "core/rng.h"
#include "core/tweak.h"
#include "effects/etg.h"
#include "render/glcap.h"
#include "shiptypes/attack.h"
#include "universe/shipstatics.h"
#include "universe/univ.h"

namespace {

// One record per race group (R1, the others), per program run.
DFGStatics dfgStaticsRecords[2];

const DFGStatics dfgTemplate = {};
const TweakStructEntry dfgKeys[] = {
    TWEAK_FIELD(dfgTemplate, fieldRadius, tweakReadReal),
    TWEAK_FIELD(dfgTemplate, BulletDamageMultiplier, tweakReadReal),
    TWEAK_FIELD(dfgTemplate, BulletLifeExtension, tweakReadReal),
    TWEAK_FIELD(dfgTemplate, percentageThatGetThrough, tweakReadUint),
    TWEAK_FIELD(dfgTemplate, angleVariance, tweakReadUint),
    {nullptr, nullptr, 0, 0},
};

constexpr float DFG_APPROACH_RANGE = 1000.0f;
constexpr float DEGREES_TO_RADIANS = 3.14159265358979323846f / 180.0f;
constexpr float DAMAGE_LIMIT = 65535.0f;

// The load function stored in the statics tells which type typeStaticData belongs to, so the cast
// is made only for ships this module loaded. Any other ship, or one without a record, gives null,
// and each caller then does nothing.
const DFGStatics* staticsOf(const Ship* ship)
{
    const ShipStatics* statics = univShipStaticsOf(ship);
    if (statics->custshipheader.staticLoad != dfgFrigateStaticLoad || statics->typeStaticData == nullptr) {
        return nullptr;
    }
    return static_cast<const DFGStatics*>(statics->typeStaticData);
}

// The deflection's effect at the bullet; it only shows the deflection.
void deflectEffect(const Ship* ship, const Bullet* bullet, const Matrix3* frame)
{
    const EtgEventList* list = etgSpecialPurposeEffects[EGT_BULLET_DEFLECT];
    // The detail level indexes the effect list directly, so it is compared with the list's count
    // before the read below.
    if (ship->drawNode.list == nullptr || etgHitEffectsEnabled == 0 || list == nullptr || ship->lod >= list->count) {
        return;
    }
    EtgEffectDef* definition = list->effects[ship->lod];
    if (definition == nullptr || etgRateLimitHit(definition) != 0) {
        return;
    }
    float strength = bullet->damage * ship->drawScale;
    if (glCapRenderer.type == GLCAP_RENDERER_SOFTWARE) {
        strength *= etgSoftwareScalarHit;
    }
    const uint32_t parameter = std::bit_cast<uint32_t>(strength);
    etgStartEffect(definition, nullptr, &bullet->position, &bullet->velocity, frame, ship->drawScale, 0, 1,
                   &parameter);
}

} // namespace

void dfgFrigateStaticLoad(const char* directory, const char* fileName, ShipStatics* statics)
{
    DFGStatics* record = &dfgStaticsRecords[statics->shiprace == R1 ? 0 : 1];
    tweakFileLoadStruct(directory, fileName, dfgKeys, record);
    if (record->percentageThatGetThrough > 100) {
        record->percentageThatGetThrough = 100;
    }
    // No key fills the square; it has to be worked out again here after each load.
    record->fieldRadiusSq = record->fieldRadius * record->fieldRadius;
    statics->typeStaticData = record;
}

void dfgFrigateAttack(Ship* ship, UnivObject* target, float)
{
    if (const DFGStatics* s = staticsOf(ship)) {
        attackFlyAndFire(ship, target, s->fieldRadius, DFG_APPROACH_RANGE);
    }
}

void dfgFrigateBulletDeflect(Ship* ship, Bullet* bullet, float)
{
    CALL_TRACE();
    const DFGStatics* s = staticsOf(ship);
    // A bullet of the frigate's own player leaves before the flag is set and before a random draw
    // is spent on it.
    if (s == nullptr || bullet->player == ship->owner || (bullet->flags & BULLET_DeflectTested) != 0) {
        return;
    }
    // Set ahead of the roll, so a bullet that gets through is not rolled for again on a later
    // call.
    bullet->flags |= BULLET_DeflectTested;
    // A roll of 0 to 99: 100 lets every bullet through, 0 none.
    if (rngNext(RNG_UNIVERSE_STREAM) % 100u < s->percentageThatGetThrough) {
        return;
    }
    // The speed is taken before the velocity is replaced, since the new velocity is the new
    // direction times this value.
    const float speed = vecLength(&bullet->velocity);
    Vector3 n = vecSub(bullet->position, ship->position);
    vecUnitize(&n);
    Matrix3 frame;
    mat3FromHeading(&frame, &n);
    deflectEffect(ship, bullet, &frame);

    // With a variance of 30 the remainder is a whole number from 0 to 30. The added 1 makes the
    // limit itself reachable and keeps a variance of 0 from dividing by zero.
    float angle = float(rngNext(RNG_UNIVERSE_STREAM) % (s->angleVariance + 1u)) * DEGREES_TO_RADIANS;
    if ((rngNext(RNG_UNIVERSE_STREAM) & 1u) != 0) {
        angle = -angle;
    }
    float sine;
    float cosine;
    mathSinCosOf(angle, &sine, &cosine);
    Matrix3 turn;
    mat3RotZ(&turn, cosine, sine);
    Matrix3 turned;
    mat3Multiply(&turned, &turn, &frame);
    // This is the first column of the frame, not the heading column. At an angle of 0 the bullet
    // therefore leaves across the line from the frigate to the bullet, not along it, and the next
    // draw picks one of the two opposite ways.
    Vector3 d = {turned.m11, turned.m21, turned.m31};
    if ((rngNext(RNG_UNIVERSE_STREAM) & 1u) != 0) {
        d = vecScaled(d, -1.0f);
    }
    vecUnitize(&d);

    // Rotation, velocity, direction and length vector all express the same heading, so they change
    // together.
    mat3FromHeading(&bullet->rotation, &d);
    bullet->velocity = vecScaled(d, speed);
    bullet->direction = d;
    bullet->lengthVec = vecScaled(d, bullet->length);
    float damage = bullet->damage * s->BulletDamageMultiplier;
    // The limits come before the cast because converting a float outside the 16-bit range is
    // undefined. The cast drops the fraction: 45.5 damage at a multiplier of 0.5 gives 22.75 and
    // is stored as 22.
    damage = damage > DAMAGE_LIMIT ? DAMAGE_LIMIT : (damage < 0.0f ? 0.0f : damage);
    bullet->damage = float(uint16_t(damage));
    bullet->timeToLive += s->BulletLifeExtension;
}
