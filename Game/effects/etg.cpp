// Effect events: stand-in until the module is built, for the calls the universe makes.
#include "effects/etg.h"

#include "core/calllog.h"
#include "universe/univ.h"

EtgEventList* etgSpecialPurposeEffects[ETG_SPECIAL_EFFECT_COUNT] = {};
float etgSoftwareScalarHit = 1.0f;
EtgEventList* etgGunEvents[ETG_RACES][ETG_GUN_SOUND_TYPES][ETG_GUN_SLOTS] = {};
uint32_t etgBulletColors[ETG_RACES][ETG_GUN_SOUND_TYPES] = {};
float etgSoftwareScalarFire = 0.866f;
int32_t etgNumberEffects = -1;

void etgEventTablesFree()
{
    STANDIN();
}

EtgEventTables etgEventTables = {};

EtgEventList* etgHarvestBeamEffects[ETG_RACES][2] = {};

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
