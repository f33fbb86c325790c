// Engine trails: the descriptions of the statics files and their colour
// ramps; the trails themselves stand in until that part is built.
#include "render/trail.h"

#include <cstdio>
#include <cstring>

#include "core/calllog.h"
#include "core/debug.h"
#include "core/mem.h"
#include "core/tweak.h"
#include "render/teamcolor.h"
#include "universe/otherstatics.h"
#include "universe/shipstatics.h"
#include "universe/univ.h"

namespace {

// The description being read; cleared by every trailStaticsLoad.
struct TrailReading {
    int32_t segments;
    int32_t granularity;
    ColorRGBA* ramps[TRAIL_PLAYERS]; // working ramps, or null
    const char* fileName;
};
TrailReading trailReading;

void trailReadingFree()
{
    for (ColorRGBA*& ramp : trailReading.ramps) {
        memRelease(ramp);
        ramp = nullptr;
    }
}

void trailSegmentsRead(const char*, char* value, void*, size_t)
{
    int32_t n = 0;
    if (std::sscanf(value, "%d", &n) != 1 || n <= 0 || n > TRAIL_SEGMENTS_MAX) {
        debugPrintf("\nWarning: %s: trailSegments \"%s\" is not a count from 1 to %d", trailReading.fileName, value,
                    TRAIL_SEGMENTS_MAX);
        return;
    }
    trailReadingFree();
    trailReading.segments = n;
    for (ColorRGBA*& ramp : trailReading.ramps) {
        ramp = static_cast<ColorRGBA*>(memAlloc(sizeof(ColorRGBA) * size_t(n), 0));
        for (int32_t i = 0; i < n; ++i) {
            ramp[i] = TRAIL_ENTRY_UNSET;
        }
    }
}

void trailGranularityRead(const char*, char* value, void*, size_t)
{
    std::sscanf(value, "%d", &trailReading.granularity);
}

void trailColorRead(const char*, char* value, void*, size_t)
{
    int32_t player = 0, entry = 0, red = 0, green = 0, blue = 0;
    if (std::sscanf(value, "%d,%d,%d,%d,%d", &player, &entry, &red, &green, &blue) != 5) {
        debugPrintf("\nWarning: %s: trailColor \"%s\" is not player,entry,red,green,blue", trailReading.fileName, value);
        return;
    }
    if (trailReading.ramps[0] == nullptr || player < 0 || player >= TRAIL_PLAYERS || entry < 0 ||
        entry >= trailReading.segments) {
        debugPrintf("\nWarning: %s: trailColor \"%s\" names no entry of the %d-segment ramps", trailReading.fileName,
                    value, trailReading.segments);
        return;
    }
    trailReading.ramps[player][entry] = 0xFF000000u + uint32_t(blue & 0xFF) * 65536u + uint32_t(green & 0xFF) * 256u +
                                        uint32_t(red & 0xFF);
}

const TweakEntry trailKeys[] = {
    {"trailSegments", trailSegmentsRead, nullptr, 0},
    {"trailGranularity", trailGranularityRead, nullptr, 0},
    {"trailColor", trailColorRead, nullptr, 0},
    {nullptr, nullptr, nullptr, 0},
};

// Entry k between given entries i < j, channel by channel.
ColorRGBA trailBlend(ColorRGBA a, ColorRGBA b, int32_t i, int32_t j, int32_t k)
{
    ColorRGBA out = 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8) {
        const int32_t ca = int32_t(a >> shift & 0xFF), cb = int32_t(b >> shift & 0xFF);
        out |= uint32_t(((j - k) * ca + (k - i) * cb) / (j - i)) << shift;
    }
    return out;
}

// Interpolates every run of entries for which given() is false between two
// entries for which it is true.
template <typename Given>
void trailRampInterpolate(ColorRGBA* ramp, int32_t n, Given given)
{
    int32_t last = -1;
    for (int32_t k = 0; k < n; ++k) {
        if (!given(ramp[k])) {
            continue;
        }
        for (int32_t m = last + 1; last >= 0 && m < k; ++m) {
            ramp[m] = trailBlend(ramp[last], ramp[k], last, k, m);
        }
        last = k;
    }
}

// A working ramp into its output: the ends take the first and last given
// entries, given entries lose their alpha, runs between are interpolated.
void trailRampBuild(const ColorRGBA* working, ColorRGBA* out, int32_t n)
{
    std::memcpy(out, working, sizeof(ColorRGBA) * size_t(n));
    if (out[0] == TRAIL_ENTRY_UNSET) {
        for (int32_t k = 1; k < n; ++k) {
            if (out[k] != TRAIL_ENTRY_UNSET) {
                out[0] = out[k];
                break;
            }
        }
    }
    if (out[n - 1] == TRAIL_ENTRY_UNSET) {
        for (int32_t k = n - 2; k >= 1; --k) {
            if (out[k] != TRAIL_ENTRY_UNSET) {
                out[n - 1] = out[k];
                break;
            }
        }
    }
    // A ramp without a given entry keeps its unset marks.
    for (int32_t k = 0; k < n; ++k) {
        if (out[k] != TRAIL_ENTRY_UNSET) {
            out[k] &= 0x00FFFFFFu;
        }
    }
    trailRampInterpolate(out, n, [](ColorRGBA c) { return c != TRAIL_ENTRY_UNSET; });
}

} // namespace

TrailStatic* trailStaticsLoad(const char* directory, const char* fileName)
{
    trailReading = TrailReading{};
    trailReading.fileName = fileName;
    tweakFileLoad(directory, fileName, trailKeys);
    if (trailReading.ramps[0] == nullptr) {
        return nullptr;
    }
    const int32_t n = trailReading.segments;
    auto* trail = static_cast<TrailStatic*>(
        memAlloc(sizeof(TrailStatic) + sizeof(ColorRGBA) * size_t(n) * TRAIL_PLAYERS, 0));
    trail->segments = n;
    trail->granularity = trailReading.granularity;
    auto* entries = reinterpret_cast<ColorRGBA*>(trail + 1);
    for (int32_t p = 0; p < TRAIL_PLAYERS; ++p) {
        trail->ramps[p] = entries + size_t(p) * size_t(n);
        trailRampBuild(trailReading.ramps[p], trail->ramps[p], n);
    }
    trailReadingFree();
    return trail;
}

void trailFree(TrailStatic* trail)
{
    memRelease(trail);
}

void trailColorsRecolor(TrailStatic* trail)
{
    if (trail == nullptr) {
        return;
    }
    for (int32_t p = 0; p < TRAIL_PLAYERS; ++p) {
        ColorRGBA* ramp = trail->ramps[p];
        int32_t next = 0;
        for (int32_t k = 0; k < trail->segments; ++k) {
            if ((ramp[k] >> 24) == 0) {
                ramp[k] = teamColorSchemes[p].trail[next] & 0x00FFFFFFu;
                next = next + 1 < TEAM_COLOR_TRAILS ? next + 1 : next;
            }
        }
        trailRampInterpolate(ramp, trail->segments, [](ColorRGBA c) { return (c >> 24) == 0; });
    }
}

void trailInit()
{
    STANDIN();
}

void trailClose()
{
    STANDIN();
}

// Until trails are drawn a ship trail holds only what it was made with.
struct ShipTrail {
    uint32_t style;
    Ship* ship;
    int32_t trailType;
    int32_t engine;
};

ShipTrail* trailShipCreate(uint32_t style, Ship* ship, int32_t trailType, int32_t engine)
{
    STANDIN(CALL_LOG_QUIET);
    auto* trail = static_cast<ShipTrail*>(memAlloc(sizeof(ShipTrail), 0));
    *trail = {style, ship, trailType, engine};
    return trail;
}

void trailShipDamageSet(Ship*, int32_t)
{
    STANDIN(CALL_LOG_QUIET);
}

void trailShipFree(ShipTrail* trail)
{
    STANDIN(CALL_LOG_QUIET);
    memRelease(trail);
}

// Until trails are drawn a missile trail holds only what it was made with.
struct MissileTrail {
    TrailStatic* description;
    Missile* missile;
    float parameters[2];
};

MissileTrail* trailMissileCreate(TrailStatic* description, Missile* missile, const float parameters[2])
{
    STANDIN(CALL_LOG_QUIET);
    auto* trail = static_cast<MissileTrail*>(memAlloc(sizeof(MissileTrail), 0));
    *trail = {description, missile, {parameters[0], parameters[1]}};
    return trail;
}

void trailMissileFree(MissileTrail* trail)
{
    STANDIN(CALL_LOG_QUIET);
    memRelease(trail);
}

void trailMissileUpdate(MissileTrail*, const Vector3*)
{
    STANDIN();
}

void trailShipUpdate(ShipTrail*)
{
    STANDIN(CALL_LOG_QUIET);
}

void trailEmpty(ShipTrail*)
{
    STANDIN();
}

void trailColorsRecolorShips()
{
    for (int32_t race = 0; race < UNIV_RACE_COUNT; ++race) {
        for (int32_t type = 0; type < UNIV_SHIP_TYPE_COUNT; ++type) {
            if (ShipStatics* statics = univShipStaticsIfLoaded(type, race)) {
                for (TrailStatic* trail : statics->trailStats) {
                    trailColorsRecolor(trail);
                }
            }
        }
    }
}

void trailColorsRecolorMissiles()
{
    for (MissileStatics& statics : missileStatics) {
        trailColorsRecolor(statics.trailStatic);
    }
}
