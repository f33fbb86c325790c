// Effect events: stand-in until the module is built, for the calls the universe makes.
#include "effects/etg.h"

#include "core/calllog.h"
#include "core/list.h"
#include "universe/univ.h"
#include "universe/univdraw.h"

EtgEventList* etgSpecialPurposeEffects[ETG_SPECIAL_EFFECT_COUNT] = {};
Effect* etgStartEffectResult = nullptr;
float etgSoftwareScalarHit = 1.0f;
EtgEventList* etgGunEvents[ETG_RACES][ETG_GUN_SOUND_TYPES][ETG_GUN_SLOTS] = {};
uint32_t etgBulletColors[ETG_RACES][ETG_GUN_SOUND_TYPES] = {};
float etgSoftwareScalarFire = 0.866f;

void etgEventTablesFree()
{
    STANDIN();
}

Effect* etgStartEffect(EtgEffectDef*, UnivObject*, const Vector3*, const Vector3*, const Matrix3*, float, uint32_t,
                       int32_t, const uint32_t*)
{
    STANDIN();
    return etgStartEffectResult;
}

int32_t etgRateLimitHit(const EtgEffectDef*)
{
    STANDIN(CALL_LOG_QUIET);
    return 0;
}

int32_t etgStepEffect(Effect* effect, float step)
{
    STANDIN(CALL_LOG_QUIET);
    effect->elapsedTime += step;
    return (effect->state & 0xFu) != 0 ? 1 : 0;
}

void etgEffectFreeParts(Effect* effect)
{
    STANDIN();
    if ((effect->flags & EFFECT_WorldRender) != 0) {
        univWorldRenderRemove(effect);
    }
    if (effect->effectNode.list != nullptr) {
        listNodeDetach(&effect->effectNode);
    }
}

void etgEffectLengthSet(Effect*, float)
{
    STANDIN();
}

EtgEventTables etgEventTables = {};

void etgForgetOwner(UnivObject* object)
{
    STANDIN(CALL_LOG_QUIET);
    for (ListNode* node = universe.effects.head; node != nullptr; node = node->next) {
        auto* effect = static_cast<Effect*>(node->object);
        if (effect->owner == object) {
            effect->owner = nullptr;
        }
    }
}

EtgEventList* etgHarvestBeamEffects[ETG_RACES][2] = {};

void etgEffectEnd(Effect* effect)
{
    STANDIN();
    effect->state |= 0x1;
}

void etgEventTablesLoad()
{
    STANDIN();
}

void etgGameStartReset()
{
    STANDIN();
}

void etgMeshTexturesRelease()
{
    STANDIN();
}

EtgEffectDef* etgRegistryLookup(const char*, int32_t)
{
    STANDIN();
    return nullptr;
}
