// The rings of the sensor pings over the sensors map: farther pings first,
// each ring growing from its minimum to its full size during a pulse and
// held at its smallest size on screen; a kind's pulse sound plays when one
// of its rings is drawn at or below the smallest radius that sounded before;
// with the map's tactical overlay on, the legend of the kinds drawn.
#include <algorithm>
#include <cmath>

#include "audio/soundevent.h"
#include "core/main.h"
#include "ingame/mv.h"
#include "ingame/ping.h"
#include "ingame/pinglocal.h"
#include "ingame/sm.h"
#include "orders/sel.h"
#include "render/camera.h"
#include "render/prim.h"
#include "universe/univ.h"

namespace {

constexpr float PING_PI = 3.14159265358979f;

// The pulse sound of each kind and the smallest radius that sounded (per
// program: never reset).
struct PingSound {
    uint32_t kind;
    uint32_t event;
    float radius;
};
PingSound pingSounds[] = {
    {PING_ANOMALY, 279, 1e21f}, {PING_BATTLE, 286, 1e21f},   {PING_HYPERSPACE, 287, 1e21f},
    {PING_PROXIMITY, 284, 1e21f}, {PING_NEW_SHIP, 285, 1e21f},
};

int pingFartherFirst(void* a, void* b)
{
    return static_cast<const Ping*>(a)->cameraDistanceSq < static_cast<const Ping*>(b)->cameraDistanceSq ? 1 : 0;
}

} // namespace

void pingsDraw(const Camera* camera, const Matrix4* modelView, const Matrix4* projection, const PrimRect* rect)
{
    uint32_t kindsPresent = 0;
    for (Ping* ping = pingFirst(); ping != nullptr; ping = pingNext(ping)) {
        if (ping->owner != nullptr) {
            ping->position = ping->owner->position;
        }
        ping->cameraDistanceSq = vecLengthSquared(vecSub(ping->position, camera->eyeposition));
        kindsPresent |= ping->kind;
    }
    listSortMerge(&pingList, pingFartherFirst);
    const int32_t width = mainScreenWidth, height = mainScreenHeight;
    bool sounded = smZoomingOut != 0 || smZoomingIn != 0;
    for (Ping* ping = pingFirst(); ping != nullptr; ping = pingNext(ping)) {
        const float cycle = ping->pulseDuration + ping->pulsePause;
        if (!(cycle > 0.0f) || !(ping->pulseDuration > 0.0f)) {
            continue;
        }
        const float t = std::fmod(universe.time - ping->creationTime, cycle);
        if (!(t <= ping->pulseDuration)) {
            continue;
        }
        const float r = ping->minSize + (ping->size - ping->minSize) * t / ping->pulseDuration;
        const float full = std::max(ping->size, ping->minSize);
        float sx, sy, projected;
        selPointScreenProject(modelView, projection, &ping->position, full, &sx, &sy, &projected);
        if (!(projected > 0.0f) || !(full > 0.0f) || !std::isfinite(sx) || !std::isfinite(sy) ||
            !std::isfinite(projected)) {
            continue;
        }
        // Held within a margin around the screen (a point at the eye projects far off).
        constexpr float PIXELS_MAX = 100000.0f;
        const float drawn = std::min(r / full * std::max(projected, ping->minScreenSize), 1000.0f);
        const int32_t radius = int32_t(drawn * float(width) / 2.0f);
        const PrimOval oval = {width / 2 + int32_t(std::clamp(sx * float(width) / 2.0f, -PIXELS_MAX, PIXELS_MAX)),
                               height / 2 - int32_t(std::clamp(sy * float(height) / 2.0f, -PIXELS_MAX, PIXELS_MAX)),
                               radius, radius};
        primArcFrame2D(&oval, 0.0f, 2.0f * PING_PI, 1, mvCircleSegments(drawn), ping->colour);
        for (PingSound& sound : pingSounds) {
            if (!sounded && sound.kind == ping->kind && r <= sound.radius) {
                soundEventPlaySound(nullptr, sound.event, nullptr);
                sound.radius = r;
                sounded = true;
            }
        }
    }
    if (smTacticalOverlayShown != 0) {
        pingLegendDraw(rect, kindsPresent);
    }
}
