// Navigation lights: blink clocks, near discs and sprites, far points.
#include "render/navlight.h"

#include <GL/gl.h>

#include "core/mem.h"
#include "render/glcap.h"
#include "render/gldll.h"
#include "render/meshdraw.h"
#include "render/prim.h"
#include "render/rndscene.h"
#include "render/rndstate.h"
#include "render/tr.h"
#include "universe/otherstatics.h"
#include "universe/shipstatics.h"
#include "universe/univ.h"
#include "universe/univnew.h"

namespace {

// The object's light table and light states; false for other kinds or when
// either is missing.
bool navLightsOf(UnivObject* object, const NavLightStaticTable** table, NavLightStatus** status)
{
    if (object->statics == nullptr) {
        return false;
    }
    if (object->objtype == OBJ_ShipType) {
        *table = static_cast<const ShipStatics*>(object->statics)->navlightStaticInfo;
        *status = static_cast<NavLightStatus*>(static_cast<Ship*>(object)->navLightStatus);
    } else if (object->objtype == OBJ_DerelictType) {
        *table = static_cast<const DerelictStatics*>(object->statics)->navlightStaticInfo;
        *status = static_cast<NavLightStatus*>(static_cast<Derelict*>(object)->navLightStatus);
    } else {
        return false;
    }
    return *table != nullptr && *status != nullptr;
}

// Steps the light's clock to the universe time; true while it is on.  An
// untouched entry holds the light's start time, which becomes the first
// toggle time counted from now.
bool navLightBlink(NavLightPointStatus* entry, const NavLightStatic* light, float now)
{
    // The start delay doubles as the mark of an entry that has not run yet: with a delay of 0.5
    // and a first call at time 10, the toggle time becomes 10.5 and the light keeps its state
    // until the clock passes that.
    if (entry->nextToggle == light->startDelay) {
        entry->nextToggle = now + light->startDelay;
    }
    if (now > entry->nextToggle) {
        // The duration is picked from the state being left, so it must be set before the flip: an
        // off light gets lightOnTime, then turns on. Counting from now rather than from the missed
        // toggle time gives one flip per call at most, however long the object went undrawn.
        entry->nextToggle = now + (entry->on ? light->lightOffTime : light->lightOnTime);
        entry->on = 1 - entry->on;
    }
    return entry->on != 0;
}

// A far light: a point of two thirds of its colour.
void navLightFarDraw(const NavLightStatic* light, float fade)
{
    // Each channel is masked out before scaling so nothing carries into its neighbour: 255 becomes
    // 170, 90 becomes 60. Alpha is forced to 255.
    const uint32_t c = light->color;
    const uint32_t colour = ((c & 0xFFu) * 2 / 3) | (((c >> 8 & 0xFFu) * 2 / 3) << 8) |
                            (((c >> 16 & 0xFFu) * 2 / 3) << 16) | 0xFF000000u;
    rndSetTexturing(0);
    // The light's position is passed unchanged because the object's transform is still current.
    // Only this first branch uses fade.
    if (!glCapMrx.inHouse) {
        rndSetAdditiveBlend(1);
        glDll.glEnable(GL_POINT_SMOOTH);
        primPointSizedAlpha3D(&light->position, 2.0f, colour, fade);
        glDll.glDisable(GL_POINT_SMOOTH);
    } else if (glCapIsFast(GL_BLEND)) {
        rndSetAdditiveBlend(1);
        primPointSized3D(&light->position, 2.0f, colour);
    } else {
        primPointSized3D(&light->position, 1.0f, colour);
    }
}

void navLightNearDraw(const UnivObject* object, const NavLightStatic* light, float fade)
{
    // The pushed frame has its origin at the light, so both shapes are drawn around zero.
    navLightMatrixPush(object, light);
    if (light->texture == int32_t(TR_INVALID_HANDLE)) {
        const Vector3 origin = {0.0f, 0.0f, 0.0f};
        primCircleFillFade3D(&origin, light->size, 10, light->color, fade);
    } else {
        const float origin[2] = {0.0f, 0.0f};
        primSpriteBiasedAlpha3D(origin, light->size, light->color, TextureHandle(light->texture), fade);
    }
    navLightMatrixPop();
}

} // namespace

void navLightsDraw(UnivObject* object)
{
    const NavLightStaticTable* table = nullptr;
    NavLightStatus* status = nullptr;
    if (!navLightsOf(object, &table, &status)) {
        return;
    }
    const float fade = meshFading ? meshFadeAlpha : 1.0f;
    glDll.glDepthMask(GL_FALSE);
    rndSetAdditiveBlend(1);
    const int lightingBefore = rndSetLighting(0);
    // The same index reads both arrays, so the shorter one sets the limit.
    const int32_t count = status->numNavLights < table->numNAVLights ? status->numNavLights : table->numNAVLights;
    for (int32_t i = 0; i < count; ++i) {
        const NavLightStatic* light = &table->navlightstatics[i];
        // The clock is stepped before the distance choice, so a light keeps its rhythm when the
        // object changes level of detail.
        if (!navLightBlink(&status->lights[i], light, universe.time)) {
            continue;
        }
        // With minLOD 1, levels 0 and 1 draw the near shape and level 2 upwards the point.
        if (int32_t(object->lod) > light->minLOD) {
            navLightFarDraw(light, fade);
        } else {
            navLightNearDraw(object, light, fade);
        }
    }
    // Lighting returns to the value found on entry, while blending and depth writes end in fixed
    // states: off and on.
    rndSetLighting(lightingBefore);
    rndSetAdditiveBlend(0);
    glDll.glDepthMask(GL_TRUE);
}

void navLightMatrixPush(const UnivObject* object, const NavLightStatic* light)
{
    // The billboard call is handed a world position, so the light's offset is first rotated and
    // moved by the object.
    Vector3 world;
    mat3TransformVec(&world, &object->rotation, &light->position);
    world = vecAdd(world, object->position);
    glDll.glPushMatrix();
    rndBillboardBegin(&world);
    glDll.glDisable(GL_CULL_FACE);
}

void navLightMatrixPop()
{
    rndBillboardEnd();
    glDll.glPopMatrix();
    glDll.glEnable(GL_CULL_FACE);
}

void navLightStaticsFree(NavLightStaticTable* table)
{
    if (table == nullptr) {
        return;
    }
    for (int32_t i = 0; i < table->numNAVLights; ++i) {
        if (table->navlightstatics[i].texture != int32_t(TR_INVALID_HANDLE)) {
            trTextureRelease(TextureHandle(table->navlightstatics[i].texture));
        }
    }
    // The texture handles live in the table, so it goes last.
    memRelease(table);
}
