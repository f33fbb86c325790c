// Dust clouds: looks, charge and the per-tick lightning.
#include "effects/cloud.h"

#include "core/calllog.h"
#include "core/mem.h"
#include "core/tweak.h"
#include "effects/cloudbolt.h"
#include "effects/clouddraw.h"
#include "effects/spacefog.h"
#include "universe/otherstatics.h"
#include "universe/univ.h"

// Keeps the look record of each dust cloud and drives its lightning. A look starts with a random
// colour, gathers charge from damage, and on even universe ticks goes to cloudLightningStep, which
// acts on the discharge flag that cloudLookCharge raises. Looks hold only indices into a shared
// bolt pool, so freeing a look also has to release its entries. cloudModuleInit and
// cloudModuleClose bracket the module's use, and cloudResetForGame empties the pools between
// games.
float DUSTCLOUD_RED = 0.67f, DUSTCLOUD_GREEN = 0.57f, DUSTCLOUD_BLUE = 0.38f;
float DUSTCLOUD_RED_DIST = 0.05f, DUSTCLOUD_GREEN_DIST = 0.05f, DUSTCLOUD_BLUE_DIST = 0.05f;
float DUSTCLOUD_RAN_MULTIPLIER = 0.007f;
uint32_t CLOUD_LIGHTNING_BRIGHTEN = 40;

// The extern declaration carries no length, so the row of nulls marks the end and stays last. A
// row's reader has to fit the variable's type: CLOUD_LIGHTNING_BRIGHTEN is a uint32_t and takes
// tweakReadUint.
const TweakEntry cloudTweakTable[] = {
    TWEAK_ROW(DUSTCLOUD_RADIAL_SCALE, tweakReadReal),
    tweakEntry("DUSTCLOUD_RADII[DustCloud0]", tweakReadReal, DUSTCLOUD_RADII[0]),
    tweakEntry("DUSTCLOUD_RADII[DustCloud1]", tweakReadReal, DUSTCLOUD_RADII[1]),
    tweakEntry("DUSTCLOUD_RADII[DustCloud2]", tweakReadReal, DUSTCLOUD_RADII[2]),
    tweakEntry("DUSTCLOUD_RADII[DustCloud3]", tweakReadReal, DUSTCLOUD_RADII[3]),
    TWEAK_ROW(DUSTCLOUD_BG_SCALAR, tweakReadReal),
    TWEAK_ROW(DUSTCLOUD_MAX_DENSITY, tweakReadReal),
    TWEAK_ROW(DUSTCLOUD_DENSITY_THRESHOLD, tweakReadReal),
    TWEAK_ROW(DUSTCLOUD_RED, tweakReadReal),
    TWEAK_ROW(DUSTCLOUD_GREEN, tweakReadReal),
    TWEAK_ROW(DUSTCLOUD_BLUE, tweakReadReal),
    TWEAK_ROW(DUSTCLOUD_RED_DIST, tweakReadReal),
    TWEAK_ROW(DUSTCLOUD_GREEN_DIST, tweakReadReal),
    TWEAK_ROW(DUSTCLOUD_BLUE_DIST, tweakReadReal),
    TWEAK_ROW(DUSTCLOUD_FOG_RED, tweakReadReal),
    TWEAK_ROW(DUSTCLOUD_FOG_GREEN, tweakReadReal),
    TWEAK_ROW(DUSTCLOUD_FOG_BLUE, tweakReadReal),
    TWEAK_ROW(DUSTCLOUD_RAN_MULTIPLIER, tweakReadReal),
    TWEAK_ROW(CLOUD_LDT0, tweakReadReal),
    TWEAK_ROW(CLOUD_LDT1, tweakReadReal),
    TWEAK_ROW(CLOUD_LIGHTNING_MAXDIST, tweakReadReal),
    TWEAK_ROW(CLOUD_LIGHTNING_BRIGHTEN, tweakReadUint),
    TWEAK_ROW(CLOUD_RADIAL_DAMAGE_SCALAR, tweakReadReal),
    TWEAK_ROW(CLOUD_ZAP_SCALAR, tweakReadReal),
    TWEAK_ROW(CLOUD_LIGHTNING_WIDTH_UPCLOSE, tweakReadReal),
    TWEAK_ROW(CLOUD_LIGHTNING_WIDTH_FARAWAY, tweakReadReal),
    TWEAK_ROW(CLOUD_LIGHTNING_LINE_RED, tweakReadReal),
    TWEAK_ROW(CLOUD_LIGHTNING_LINE_GREEN, tweakReadReal),
    TWEAK_ROW(CLOUD_LIGHTNING_LINE_BLUE, tweakReadReal),
    TWEAK_ROW(CLOUD_LIGHTNING_FRINGE_SCALAR, tweakReadReal),
    TWEAK_ROW(CLOUD_LIGHTNING_MIDPOINT_SCALAR, tweakReadReal),
    TWEAK_ROW(CLOUD_LIGHTNING_FRINGE_RED, tweakReadReal),
    TWEAK_ROW(CLOUD_LIGHTNING_FRINGE_GREEN, tweakReadReal),
    TWEAK_ROW(CLOUD_LIGHTNING_FRINGE_BLUE, tweakReadReal),
    TWEAK_ROW(CLOUD_LIGHTNING_FRINGE_ALPHA, tweakReadReal),
    TWEAK_ROW(CLOUD_LIGHTNING_MAIN_RED, tweakReadReal),
    TWEAK_ROW(CLOUD_LIGHTNING_MAIN_GREEN, tweakReadReal),
    TWEAK_ROW(CLOUD_LIGHTNING_MAIN_BLUE, tweakReadReal),
    TWEAK_ROW(CLOUD_LIGHTNING_MAIN_ALPHA, tweakReadReal),
    {nullptr, nullptr, nullptr, 0},
};

namespace {

// A colour channel byte: the value x 255 as a 64-bit integer, its low 8 bits.
uint32_t channelByte(float value)
{
    // Nothing is clamped: 0.67 gives 170, but 1.01 gives 257, which wraps to 1. The default
    // colours and spreads stay between 0.33 and 0.72.
    return static_cast<uint32_t>(static_cast<int64_t>(value * 255.0f)) & 0xFFu;
}

} // namespace

void cloudModuleInit()
{
    CALL_TRACE();
    cloudBoltPoolReset();
    cloudFogInit();
    cloudMeshesBuild();
}

void cloudModuleClose()
{
    CALL_TRACE();
    // As at game end, but the window is going: no background to restore.
    cloudInView = 0;
    spaceFogActive = 0;
    cloudBoltPoolReset();
    cloudMeshesFree();
}

void cloudFrameUpdate()
{
    CALL_TRACE();
    // Every second tick by the universe's own tick number, which every
    // machine shares and the saved game keeps.
    if ((universe.frame & 1u) != 0) {
        return;
    }
    // List order decides which cloud draws first from the clouds' stream, so it has to match on
    // every machine.
    for (ListNode* node = universe.resources.head; node != nullptr; node = node->next) {
        auto* object = static_cast<ResourceObject*>(node->object);
        if (object->statics != nullptr && object->objtype == OBJ_DustType && object->kindData != nullptr) {
            cloudLightningStep(static_cast<CloudLook*>(object->kindData));
        }
    }
}

CloudLook* cloudLookCreate(float radius)
{
    auto* look = static_cast<CloudLook*>(memAlloc(sizeof(CloudLook), 0));
    *look = {};
    look->radius = radius;
    look->scale = 1.0f;
    // Each channel takes two numbers from the clouds' stream, so the order blue, green, red is
    // part of the result. With no random offset the defaults give 96, 145 and 170, packed as
    // 0xFF6091AA.
    const uint32_t blue = channelByte(cloudRandomAround(DUSTCLOUD_BLUE, DUSTCLOUD_BLUE_DIST));
    const uint32_t green = channelByte(cloudRandomAround(DUSTCLOUD_GREEN, DUSTCLOUD_GREEN_DIST));
    const uint32_t red = channelByte(cloudRandomAround(DUSTCLOUD_RED, DUSTCLOUD_RED_DIST));
    look->colour = 0xFF000000u | blue << 16 | green << 8 | red;
    return look;
}

void cloudLookFree(void* record)
{
    if (record == nullptr) {
        return;
    }
    auto* look = static_cast<CloudLook*>(record);
    // An empty slot's 0 maps to a null bolt, which the detach ignores. The entries go before the
    // record, or they would stay in use with an owner pointer to freed memory.
    for (uint8_t& index : look->bolts) {
        cloudBoltsDetach(cloudBoltFromIndex(index));
        index = 0;
    }
    memRelease(look);
}

// The next reach calculation uses the new scale; bolts already placed keep their ends.
void cloudLookScaleSet(void* look, float scale)
{
    CALL_TRACE();
    static_cast<CloudLook*>(look)->scale = scale;
}

void cloudLookCharge(CloudLook* look, float damage)
{
    // A new look has health 0 until the universe fills it in, and dividing by it must be avoided.
    if (look->initialHealth == 0) {
        return;
    }
    look->charge += 0.5f * damage / static_cast<float>(look->initialHealth);
    // The test is strict: at health 1000 a hit of 500 adds 0.25, so four hits from zero reach
    // exactly 1 without a discharge and the fifth triggers it.
    if (look->charge > 1.0f) {
        look->charge = 1.0f;
        look->flags |= CLOUD_LOOK_DISCHARGE;
    }
}

void cloudResetForGame()
{
    CALL_TRACE();
    cloudFogReset();
    cloudBoltPoolReset();
}
