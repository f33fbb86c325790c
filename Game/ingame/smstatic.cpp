// The sensor static a mission script turns on (levels above 10): random
// dots over a box 1.25 times the universe's half-sizes, a fresh few every
// frame, and now and then an anomaly ping "Weirdness0".."Weirdness2" moved
// to a new place.  Its numbers come from a random stream of its own: the
// static is drawn once per frame, so a stream the simulation or the computer
// players share would advance with the frame rate.
#include <algorithm>
#include <cstdio>

#include "core/main.h"
#include "core/rng.h"
#include "ingame/ping.h"
#include "ingame/sm.h"
#include "ingame/smlocal.h"
#include "orders/sel.h"
#include "render/prim.h"
#include "render/teamcolor.h"

namespace {

constexpr int SM_STATIC_STREAM = 18;
constexpr uint32_t SM_STATIC_SLOTS = 600;

struct SmStaticDot {
    Vector3 position;
    ColorRGBA colour;
};
// Per program: the slots, the number shown this period and the frames left.
SmStaticDot smStaticDots[SM_STATIC_SLOTS];
uint32_t smStaticShown = 0;
uint32_t smStaticFramesLeft = 0;

float smStaticCoordinate(float size)
{
    return -1.25f * size + float(rngNext(SM_STATIC_STREAM)) * 2.5f * size / 4294967296.0f;
}

} // namespace

void smStaticDraw(const Matrix4* modelView, const Matrix4* projection)
{
    const uint32_t level = std::min(smStaticLevel, SM_STATIC_SLOTS);
    if (level <= 10) {
        return;
    }
    if (smStaticFramesLeft == 0) {
        smStaticShown = rngNext(SM_STATIC_STREAM) % (level / 3) + level * 2 / 3;
        smStaticFramesLeft = rngNext(SM_STATIC_STREAM) % 11 + 20;
    } else {
        --smStaticFramesLeft;
    }
    for (uint32_t n = rngNext(SM_STATIC_STREAM) % 5; n > 0; --n) {
        SmStaticDot& dot = smStaticDots[rngNext(SM_STATIC_STREAM) % level];
        dot.position.x = smStaticCoordinate(smUniverseSizeX);
        dot.position.y = smStaticCoordinate(smUniverseSizeY);
        dot.position.z = smStaticCoordinate(smUniverseSizeZ);
        dot.colour = rngNext(SM_STATIC_STREAM) % 7 < 4 ? teamColorGlobals[TEAM_COLOR_HOSTILE]
                                                       : teamColorGlobals[TEAM_COLOR_RESOURCE];
        if (rngNext(SM_STATIC_STREAM) % 200 <= 1) {
            char label[16];
            std::snprintf(label, sizeof label, "Weirdness%u", rngNext(SM_STATIC_STREAM) % 3);
            pingRemoveByLabel(label);
            pingPointAdd(label, &dot.position);
        }
    }
    const uint32_t shown = std::min(smStaticShown, level);
    primEnter2D();
    for (uint32_t k = 0; k < shown; ++k) {
        float sx, sy, sr;
        selPointScreenProject(modelView, projection, &smStaticDots[k].position, 1.0f, &sx, &sy, &sr);
        if (int32_t x, y; sr > 0.0f && smScreenPixel(sx, sy, &x, &y)) {
            const PrimRect rect = {x, y, x + 2, y + 2};
            primRectFill2D(&rect, smStaticDots[k].colour);
        }
    }
    primLeave2D();
}
