// Space fog of dust clouds and nebulae, and the background tint.
#include "effects/spacefog.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "effects/neb.h"
#include "effects/nebdraw.h"
#include "ingame/sm.h"
#include "render/gldll.h"
#include "render/rndstate.h"
#include "universe/statics.h"
#include "universe/univ.h"

uint8_t spaceFogActive = 0;
uint8_t cloudInView = 0;
float cloudFogColor[4] = {0.67f, 0.57f, 0.38f, 0.5f};
float cloudFogDensity = 0.0f;
float nebDensity = 0.0f;

float DUSTCLOUD_BG_SCALAR = 0.3f;
float DUSTCLOUD_MAX_DENSITY = 0.9f;
float DUSTCLOUD_DENSITY_THRESHOLD = 0.2f;
float DUSTCLOUD_FOG_RED = 0.67f, DUSTCLOUD_FOG_GREEN = 0.57f, DUSTCLOUD_FOG_BLUE = 0.38f;

namespace {

constexpr float CLOUD_DENSITY_NONE = 0.01f;
constexpr float CLOUD_DENSITY_FACTOR = 0.1f;
constexpr float NEB_DENSITY_CONSTANT = 1600.0f;
constexpr float NEB_DENSITY_FACTOR = 0.15f;
constexpr float NEB_FOG_LOW = 0.1f;
constexpr float NEB_FOG_HIGH = 0.86f;
constexpr float NEB_BG_FACTOR = 1.5f;
constexpr float NEB_BG_LOW = 0.1f;
constexpr float NEB_BG_HIGH = 0.57f;
constexpr float NEB_BG_SLOW_BLEND = 1.4f;

// The universe's background with share x 255 of each fog channel added.
void backgroundTint(const float fog[3], float share)
{
    const uint32_t background = universe.backgroundColor;
    uint32_t colour = 0xFF000000u;
    for (int c = 0; c < 3; ++c) {
        const uint32_t add = uint32_t(int32_t(fog[c] * share * 255.0f));
        colour |= std::min((background >> (8 * c) & 0xFFu) + add, 255u) << (8 * c);
    }
    rndSetClearColor(colour);
}

void backgroundRestore()
{
    // Without a renderer (tools and tests start the modules bare) there is
    // no clear colour to set.
    if (!smOpen && glDll.glClearColor != nullptr) {
        rndSetClearColor(universe.backgroundColor | 0xFF000000u);
    }
}

// The sum over the draw list's objects of that kind of size / distance.
template <typename Size>
float densitySum(uint32_t objtype, Size size, bool* any)
{
    float sum = 0.0f;
    for (ListNode* node = universe.drawList.head; node != nullptr; node = node->next) {
        const auto* object = static_cast<const UnivObject*>(node->object);
        if (object->objtype != objtype || object->statics == nullptr) {
            continue;
        }
        *any = true;
        const float d = std::sqrt(object->cameraDistSq);
        if (d != 0.0f) {
            sum += size(object) / d;
        }
    }
    return sum;
}

} // namespace

void cloudFogInit()
{
    cloudFogColor[0] = DUSTCLOUD_FOG_RED;
    cloudFogColor[1] = DUSTCLOUD_FOG_GREEN;
    cloudFogColor[2] = DUSTCLOUD_FOG_BLUE;
    cloudFogColor[3] = 0.5f;
    cloudInView = 0;
    // Without a renderer (tools and tests start the modules bare) there is
    // no fog to set up.
    if (glDll.glFogi != nullptr) {
        glDll.glFogi(GL_FOG_MODE, GL_LINEAR);
    }
}

void cloudFogReset()
{
    cloudBackgroundRestore();
    cloudInView = 0;
    spaceFogActive = 0;
}

void cloudBackgroundRestore()
{
    backgroundRestore();
}

void nebBackgroundRestore()
{
    backgroundRestore();
}

void cloudFogUpdate()
{
    bool any = false;
    const float sum = densitySum(
        OBJ_DustType, [](const UnivObject* o) { return o->statics->collision.collspheresize; },
        &any);
    // The flag says whether a cloud is in view now, not whether one ever was.
    cloudInView = any ? 1 : 0;
    cloudFogDensity = sum * CLOUD_DENSITY_FACTOR;
    if (cloudFogDensity <= CLOUD_DENSITY_NONE) {
        spaceFogActive = 0;
        cloudBackgroundRestore();
        return;
    }
    if (cloudFogDensity > DUSTCLOUD_DENSITY_THRESHOLD) {
        spaceFogActive = 1;
        glDll.glFogfv(GL_FOG_COLOR, cloudFogColor);
        glDll.glFogf(GL_FOG_DENSITY, std::min(cloudFogDensity - DUSTCLOUD_DENSITY_THRESHOLD, DUSTCLOUD_MAX_DENSITY));
    } else {
        spaceFogActive = 0;
    }
    if (!smOpen) {
        backgroundTint(cloudFogColor, std::min(cloudFogDensity, 1.0f) * DUSTCLOUD_BG_SCALAR);
    }
}

void nebFogUpdate()
{
    if (cloudInView || nebNebulaCount == 0) {
        return;
    }
    bool any = false;
    nebDensity = densitySum(OBJ_NebulaType, [](const UnivObject*) { return NEB_DENSITY_CONSTANT; }, &any) *
                 NEB_DENSITY_FACTOR;
    const float f = nebDensity > NEB_FOG_HIGH ? NEB_FOG_HIGH : nebDensity;
    if (f > NEB_FOG_LOW) {
        spaceFogActive = 1;
        glDll.glFogfv(GL_FOG_COLOR, nebFogColor);
        glDll.glFogf(GL_FOG_DENSITY, f);
    } else {
        spaceFogActive = 0;
    }
    if (smOpen || !(f > 0.0f)) {
        return;
    }
    float g = std::clamp(NEB_BG_FACTOR * f, NEB_BG_LOW, NEB_BG_HIGH);
    if (!nebBlendFast) {
        g *= NEB_BG_SLOW_BLEND;
    }
    backgroundTint(nebFogColor, g * NEB_BG_SCALAR);
}

void spaceFogFrameUpdate()
{
    cloudFogUpdate();
    nebFogUpdate();
}
