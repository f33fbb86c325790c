// Engine trails: the descriptions of the statics files and their colour
// ramps, the trail rings, and their drawing as ribbons and lines.
#include "render/trail.h"

#include <cstdio>
#include <cstring>

#include <GL/gl.h>

#include <cmath>

#include "core/debug.h"
#include "core/mainoptions.h"
#include "core/mem.h"
#include "core/rng.h"
#include "core/tweak.h"
#include "orders/cmd.h"
#include "render/glcap.h"
#include "render/gldll.h"
#include "render/meshdraw.h"
#include "render/rndscene.h"
#include "render/rndstate.h"
#include "render/teamcolor.h"
#include "render/trailglow.h"
#include "universe/otherstatics.h"
#include "universe/shipstatics.h"
#include "universe/univ.h"

namespace {

// The description being read; cleared by every trailStaticsLoad.
struct TrailReading {
    // Stays 0 until a trailSegments line is accepted, then lies between 1 and TRAIL_SEGMENTS_MAX.
    int32_t segments;
    // Update calls skipped between two stored points: with 2, a point is stored on every third
    // call.
    int32_t granularity;
    // The ramps are allocated and freed together, so a null ramps[0] also means that no segment
    // count has been read.
    ColorRGBA* ramps[TRAIL_PLAYERS]; // working ramps, or null
    const char* fileName;
};
TrailReading trailReading;

// Nulling the pointers lets a repeated trailSegments line or the end of a load call this again
// without releasing a ramp twice.
void trailReadingFree()
{
    for (ColorRGBA*& ramp : trailReading.ramps) {
        memRelease(ramp);
        ramp = nullptr;
    }
}

// Sets the ramp length, so it has to come before the trailColor lines, which are refused while
// there are no ramps. A second valid line discards the colours read so far; an invalid one leaves
// the earlier ramps as they are.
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
        // The marks let trailRampBuild tell the entries named by the file from those it has to
        // interpolate.
        for (int32_t i = 0; i < n; ++i) {
            ramp[i] = TRAIL_ENTRY_UNSET;
        }
    }
}

// Text that is not a number leaves the value as it was, which is 0 at the start of a load.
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
    // Testing ramps[0] is enough for the whole set. The entry is checked against the count read
    // from this file, not against TRAIL_SEGMENTS_MAX, because the ramps are only that long.
    if (trailReading.ramps[0] == nullptr || player < 0 || player >= TRAIL_PLAYERS || entry < 0 ||
        entry >= trailReading.segments) {
        debugPrintf("\nWarning: %s: trailColor \"%s\" names no entry of the %d-segment ramps", trailReading.fileName,
                    value, trailReading.segments);
        return;
    }
    // Red goes into the low byte, as trailVertex expects it, and alpha is 255. Red 255, green 128,
    // blue 0 gives 0xFF0080FF.
    trailReading.ramps[player][entry] = 0xFF000000u + uint32_t(blue & 0xFF) * 65536u + uint32_t(green & 0xFF) * 256u +
                                        uint32_t(red & 0xFF);
}

// The readers run in the order of the lines in the file and share trailReading. The null row ends
// the table, since tweakFileLoad is given no count.
const TweakEntry trailKeys[] = {
    {"trailSegments", trailSegmentsRead, nullptr, 0},
    {"trailGranularity", trailGranularityRead, nullptr, 0},
    {"trailColor", trailColorRead, nullptr, 0},
    {nullptr, nullptr, nullptr, 0},
};

// Entry k between given entries i < j, channel by channel.
ColorRGBA trailBlend(ColorRGBA a, ColorRGBA b, int32_t i, int32_t j, int32_t k)
{
    // Alpha 255 marks the result as interpolated; in a finished ramp the entries with alpha 0 are
    // the given ones.
    ColorRGBA out = 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8) {
        const int32_t ca = int32_t(a >> shift & 0xFF), cb = int32_t(b >> shift & 0xFF);
        // Weights by distance with integer division, so i and j must differ. Between 0 at entry 2
        // and 100 at entry 6, entry 3 gets (3 * 0 + 1 * 100) / 4 = 25.
        out |= uint32_t(((j - k) * ca + (k - i) * cb) / (j - i)) << shift;
    }
    return out;
}

// Interpolates every run of entries for which given() is false between two
// entries for which it is true.
template <typename Given>
void trailRampInterpolate(ColorRGBA* ramp, int32_t n, Given given)
{
    // The value -1 means that no given entry has been met yet. Entries before the first given one
    // and after the last are left alone, which is why trailRampBuild fills the ends first.
    int32_t last = -1;
    for (int32_t k = 0; k < n; ++k) {
        if (!given(ramp[k])) {
            continue;
        }
        // Writes only behind k, so a blended entry is not tested later in the same pass. Two
        // neighbouring given entries leave nothing to fill.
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
    // Works on a copy, so the unset marks of the working ramp survive while the output changes.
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
        // Alpha 0 becomes the lasting mark of a given entry, and trailColorsRecolor relies on it.
        // With entries 2 and 5 given out of 8, entries 0, 2, 5 and 7 end with alpha 0 and the
        // other four are blended with alpha 255.
        if (out[k] != TRAIL_ENTRY_UNSET) {
            out[k] &= 0x00FFFFFFu;
        }
    }
    trailRampInterpolate(out, n, [](ColorRGBA c) { return c != TRAIL_ENTRY_UNSET; });
}

} // namespace

// Reads the file through trailKeys into trailReading, then builds the finished ramps in one new
// block that the caller releases with trailFree. Returns null if the file gave no valid
// trailSegments line. As the reading state is shared, two loads must not overlap.
TrailStatic* trailStaticsLoad(const char* directory, const char* fileName)
{
    // Overwrites the old pointers without releasing them. This loses nothing because a load that
    // allocated ramps frees them before it returns.
    trailReading = TrailReading{};
    trailReading.fileName = fileName;
    tweakFileLoad(directory, fileName, trailKeys);
    if (trailReading.ramps[0] == nullptr) {
        return nullptr;
    }
    const int32_t n = trailReading.segments;
    // The header and the ramps of all players share one allocation, so a single release frees
    // everything and the ramp pointers must not be freed singly.
    auto* trail = static_cast<TrailStatic*>(
        memAlloc(sizeof(TrailStatic) + sizeof(ColorRGBA) * size_t(n) * TRAIL_PLAYERS, 0));
    trail->segments = n;
    trail->granularity = trailReading.granularity;
    auto* entries = reinterpret_cast<ColorRGBA*>(trail + 1);
    for (int32_t p = 0; p < TRAIL_PLAYERS; ++p) {
        // The ramps lie one after another: with 10 segments, player 2 starts at entry 20.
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

// Replaces the given entries, known by alpha 0, with the player's trail colours in order and
// blends the rest anew. If there are more given entries than colours, the last colour repeats:
// with three colours, five entries take colours 0, 1, 2, 2, 2.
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
                // Keeping alpha at 0 preserves the mark, so the ramp can be recoloured again after
                // another change of team colours.
                ramp[k] = teamColorSchemes[p].trail[next] & 0x00FFFFFFu;
                next = next + 1 < TEAM_COLOR_TRAILS ? next + 1 : next;
            }
        }
        trailRampInterpolate(ramp, trail->segments, [](ColorRGBA c) { return (c >> 24) == 0; });
    }
}

// Half width of a trail whose statics give no width (-1).
float HALFWIDTH = 4.2f;
// Taken off the half width before the first segment ends, and again per segment while the taper
// lasts.
float HALFWIDTH_FALLOFF = 0.3f;
// The taper stops once the half width is no longer above this.
float HALFWIDTH_MIN = 4.0f;
// Three tenths of this is taken off the drawn nozzle's local z: 2.4 for 8.
float XADJ = 8.0f;
// Chance of a colour jitter in percent, less one: 40 lets the draws 0 to 40 through, 41 in 100.
// The value 0 turns jitter off.
int16_t COLORADJUST_FREQ = 40;
// Upper bound of the jitter, itself not reached: 12 gives changes of 0 to 11. The value 0 turns
// jitter off.
int16_t COLOR_ADJUST = 12;

// The reader in a row must fit the type of its variable: tweakReadReal for a float, tweakReadShort
// for an int16_t. A wrong one would write the wrong number of bytes.
const TweakEntry trailTweakTable[] = {
    TWEAK_ROW(HALFWIDTH, tweakReadReal),        TWEAK_ROW(HALFWIDTH_FALLOFF, tweakReadReal),
    TWEAK_ROW(HALFWIDTH_MIN, tweakReadReal),    TWEAK_ROW(XADJ, tweakReadReal),
    TWEAK_ROW(COLORADJUST_FREQ, tweakReadShort), TWEAK_ROW(COLOR_ADJUST, tweakReadShort),
    TWEAK_ROW(RAN_MAX, tweakReadReal),          TWEAK_ROW(RAN_JITTER, tweakReadReal),
    TWEAK_ROW(VELRATIO_THRESH, tweakReadReal),  TWEAK_ROW(VELRATIO_ACCELTHRESH, tweakReadReal),
    TWEAK_ROW(ACCELTHRESH, tweakReadReal),      TWEAK_ROW(GLOW_RADIALADJUST, tweakReadReal),
    TWEAK_ROW(GLOW_BASERADIALSCALE, tweakReadReal), TWEAK_ROW(BURN_SIZESCALE, tweakReadReal),
    TWEAK_ROW(BURN_COLORADJUST, tweakReadShort), TWEAK_ROW(TRAIL_EXPONENT_BASE, tweakReadReal),
    TWEAK_ROW(TRAIL_EXPONENT_RANGE, tweakReadReal), TWEAK_ROW(TRAIL_GLOW_1_RED, tweakReadShort),
    TWEAK_ROW(TRAIL_GLOW_1_GREEN, tweakReadShort), TWEAK_ROW(TRAIL_GLOW_1_BLUE, tweakReadShort),
    TWEAK_ROW(TRAIL_GLOW_2_RED, tweakReadShort), TWEAK_ROW(TRAIL_GLOW_2_GREEN, tweakReadShort),
    TWEAK_ROW(TRAIL_GLOW_2_BLUE, tweakReadShort), TWEAK_ROW(TRAIL_EXPANSION_TICKS, tweakReadShort),
    {nullptr, nullptr, nullptr, 0},
};

namespace {

constexpr float TRAIL_PI = 3.14159265358979f;
// The most points a trail draws.
constexpr int32_t TRAIL_DRAWN_MAX = 38;
// The colour jitter's streams: whether, by how much, which way.
constexpr int TRAIL_JITTER_STREAM = 15;
constexpr int TRAIL_JITTER_AMOUNT_STREAM = 16;
constexpr int TRAIL_JITTER_SIGN_STREAM = 17;
// The rendering device's second flag word: near ribbons are drawn as the
// camera-facing and the flat ribbon, never the cross ribbon.
constexpr uint32_t DEVICE_FLAT_RIBBONS = 0x4;

// The ribbon's directions of a record, turned into the world by the ship's
// rotation it holds.
void trailDirectionsRecord(const EngineTrail* trail, TrailSegment* record)
{
    // Uses the rotation kept in the record, not the ship's present one. A point whose directions
    // are worked out long after it was stored therefore still gets those of its own moment.
    mat3TransformVec(&record->up, &record->rotation, &trail->localUp);
    mat3TransformVec(&record->right, &record->rotation, &trail->localRight);
    record->directionsPending = 0;
}

// The engine's nozzle now in the world, with the ship's frame; the ribbon's
// directions too unless they may wait for the record's first drawing.  The
// record's flare mark is the caller's.  Inlined: the tick's update records
// one for about every other trail.
[[gnu::always_inline]] inline void trailNozzleRecord(const EngineTrail* trail, TrailSegment* out, bool directions)
{
    const Ship* ship = trail->ship;
    const auto* statics = static_cast<const ShipStatics*>(ship->statics);
    const Vector3& nozzle = statics->engineNozzleOffset[trail->engine];
    Vector3 world;
    // Turns the nozzle offset by the ship's rotation and adds the ship's position. The draw scale
    // is not applied here; trailShipDraw applies it to the point it puts at the ribbon's head.
    mat3TransformVec(&world, &ship->rotation, &nozzle);
    out->position = vecAdd(world, ship->position);
    out->rotation = ship->rotation;
    out->shipPosition = ship->position;
    // Set before the optional call, because trailDirectionsRecord clears it again. Without the
    // call the mark stays and trailPointsGather does the work.
    out->directionsPending = 1;
    if (directions) {
        trailDirectionsRecord(trail, out);
    }
}

// A ramp colour, at random a little brighter or darker on all channels.
ColorRGBA trailColourJitter(ColorRGBA colour, int32_t segment, int32_t points)
{
    // The cheap tests come first, so a segment ruled out by them takes no number from the random
    // streams. The tail keeps its ramp colours: with 38 points, segments from 34 on are not
    // jittered.
    if (COLOR_ADJUST == 0 || COLORADJUST_FREQ == 0 || segment > points - 5 ||
        int32_t(rngNext(TRAIL_JITTER_STREAM) % 100) >= COLORADJUST_FREQ + 1) {
        return colour;
    }
    const bool raise = (rngNext(TRAIL_JITTER_SIGN_STREAM) & 1) != 0;
    // The conditional keeps the divisor at 1 or more, so a negative COLOR_ADJUST gives a change of
    // 0.
    const int32_t e = int32_t(rngNext(TRAIL_JITTER_AMOUNT_STREAM) % uint32_t(COLOR_ADJUST > 0 ? COLOR_ADJUST : 1));
    ColorRGBA out = 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8) {
        // One amount serves the three channels, which are then clamped separately: 250 raised by
        // 11 stays at 255 instead of spilling into the next byte.
        int32_t c = int32_t(colour >> shift & 0xFF) + (raise ? e : -e);
        c = c < 0 ? 0 : c > 255 ? 255 : c;
        out |= uint32_t(c) << shift;
    }
    return out;
}

// The colour raised (x > 0) or lowered in value by x / 255, alpha 255.
ColorRGBA trailValueAdjust(ColorRGBA colour, int32_t x)
{
    // Goes through HSV so that hue and saturation are kept and only the value moves; x = 51 adds
    // 0.2. The clamp keeps the channels within a byte on the way back.
    float r = float(colorRed(colour)) / 255.0f, g = float(colorGreen(colour)) / 255.0f;
    float b = float(colorBlue(colour)) / 255.0f;
    float h = 0.0f, s = 0.0f, v = 0.0f;
    colorToHSV(&h, &s, &v, r, g, b);
    v += float(x) / 255.0f;
    v = v > 1.0f ? 1.0f : v < 0.0f ? 0.0f : v;
    colorFromHSV(&r, &g, &b, h, s, v);
    return colorRGBA(uint32_t(r * 255.0f), uint32_t(g * 255.0f), uint32_t(b * 255.0f), 255);
}

// Sends one vertex, so it must be called between glBegin and glEnd. The alpha byte of the colour
// is ignored in favour of the argument, which keeps the ramps' alpha marks out of the picture.
void trailVertex(const Vector3& p, ColorRGBA colour, int32_t alpha)
{
    glDll.glColor4ub(GLubyte(colour), GLubyte(colour >> 8), GLubyte(colour >> 16), GLubyte(alpha));
    glDll.glVertex3f(p.x, p.y, p.z);
}

// The points of a ribbon being drawn, newest first.
struct TrailPoints {
    // One element more than the drawing limit, as trailPointsGather repeats the oldest point after
    // the last one.
    Vector3 at[TRAIL_DRAWN_MAX + 1];
    Vector3 up[TRAIL_DRAWN_MAX + 1];
    Vector3 right[TRAIL_DRAWN_MAX + 1];
    uint8_t flare[TRAIL_DRAWN_MAX + 1];
    // Usable points, which can be fewer than were gathered when a position is not a number.
    int32_t count;
};

// The edges of one segment: its start and end half sizes and colours.
struct TrailEdge {
    float start, end;
    ColorRGBA from, to;
    // Read by trailRibbonFacing alone; the cross and flat ribbons use fixed alphas.
    float fade;
};

// A quad facing the camera, from start ± side x (falloff + b) to end ± side x b.
void trailRibbonFacing(const TrailPoints& p, int32_t i, const TrailEdge& e, const Vector3& eye, float factor,
                       Vector3 edge[2], bool first)
{
    const Vector3 direction = vecSub(p.at[i + 1], p.at[i]);
    const Vector3 toEye = vecSub(p.at[i], eye);
    Vector3 side;
    // The product is perpendicular both to the segment and to the line of sight, which turns the
    // quad's broad side to the camera.
    vecCross(&side, &direction, &toEye);
    vecUnitize(&side);
    // A factor of -1 means that the statics set none, so the sizes are used as they are.
    const float f = factor == -1.0f ? 1.0f : factor;
    // Later segments start from the corners left in edge by the one before, so that quads with
    // different side vectors join without a gap. The start size therefore counts for the first
    // segment only, and segments must be drawn in order with the same edge array.
    if (first) {
        edge[0] = vecAdd(p.at[i], vecScaled(side, e.start * f));
        edge[1] = vecSub(p.at[i], vecScaled(side, e.start * f));
    }
    const Vector3 endA = vecAdd(p.at[i + 1], vecScaled(side, e.end * f));
    const Vector3 endB = vecSub(p.at[i + 1], vecScaled(side, e.end * f));
    const int32_t alpha = int32_t(127.0f * e.fade);
    glDll.glBegin(GL_QUADS);
    trailVertex(edge[0], e.from, alpha);
    trailVertex(edge[1], e.from, alpha);
    trailVertex(endB, e.to, alpha);
    trailVertex(endA, e.to, alpha);
    glDll.glEnd();
    edge[0] = endA;
    edge[1] = endB;
}

// Two quads from the centre line out along a direction and back, bright at
// the centre and faint at the edges.
void trailRibbonPair(const Vector3& a, const Vector3& b, const Vector3& dirA, const Vector3& dirB, float hA, float hB,
                     const TrailEdge& e)
{
    // Both passes keep the same vertex order, so the mirrored quad winds the other way round; face
    // culling has to be off or one half would vanish.
    for (float sign : {1.0f, -1.0f}) {
        glDll.glBegin(GL_QUADS);
        trailVertex(a, e.from, 143);
        trailVertex(vecAdd(a, vecScaled(dirA, sign * hA)), e.from, 15);
        trailVertex(vecAdd(b, vecScaled(dirB, sign * hB)), e.to, 15);
        trailVertex(b, e.to, 143);
        glDll.glEnd();
    }
}

// The cross ribbon; on a flare segment larger and changed in value.
void trailRibbonCross(const TrailPoints& p, int32_t i, TrailEdge e, float ratio)
{
    // The edge is passed by value, so the larger size and changed colours end with this segment.
    // The flare mark is that of the segment's newer point.
    if (p.flare[i] != 0) {
        e.start *= BURN_SIZESCALE;
        e.end *= BURN_SIZESCALE;
        e.from = trailValueAdjust(e.from, BURN_COLORADJUST);
        e.to = trailValueAdjust(e.to, BURN_COLORADJUST);
    }
    trailRibbonPair(p.at[i], p.at[i + 1], p.up[i], p.up[i + 1], e.start, e.end, e);
    // The second pair lies along the right direction and is scaled by height over width, giving
    // the cross its flatter arm when the ratio is below 1.
    trailRibbonPair(p.at[i], p.at[i + 1], p.right[i], p.right[i + 1], ratio * e.start, ratio * e.end, e);
}

void trailRibbonFlat(const TrailPoints& p, int32_t i, const TrailEdge& e)
{
    glDll.glBegin(GL_QUADS);
    trailVertex(vecAdd(p.at[i], vecScaled(p.up[i], e.start)), e.from, 79);
    trailVertex(vecSub(p.at[i], vecScaled(p.up[i], e.start)), e.from, 79);
    trailVertex(vecSub(p.at[i + 1], vecScaled(p.up[i + 1], e.end)), e.to, 79);
    trailVertex(vecAdd(p.at[i + 1], vecScaled(p.up[i + 1], e.end)), e.to, 79);
    glDll.glEnd();
}

// The ribbon's points from the ring, newest first: the current nozzle point
// in place of the newest, and the oldest once more at the end.
void trailPointsGather(EngineTrail* trail, const Vector3& current, int32_t m, TrailPoints* out)
{
    // The ring wraps at the segment count, not at the number of records allocated.
    const int32_t n = trail->description->segments;
    int32_t slot = trail->writeIndex;
    for (int32_t k = 0; k < m; ++k) {
        // writeIndex is the slot to be written next, so the step back comes before the read. With
        // 10 segments and writeIndex 0, the newest point is in slot 9.
        slot = slot == 0 ? n - 1 : slot - 1;
        TrailSegment& s = trail->segments[slot];
        // The result is kept in the ring, so a record stored without directions is turned once, at
        // its first drawing, and not at all if it is not drawn.
        if (s.directionsPending != 0) {
            trailDirectionsRecord(trail, &s);
        }
        // The newest stored point may be several updates old; putting the present nozzle in its
        // place keeps the ribbon attached to the ship.
        out->at[k] = k == 0 ? current : s.position;
        out->up[k] = s.up;
        out->right[k] = s.right;
        out->flare[k] = s.flare;
    }
    // Needs m of at least 1; trailShipDraw passes 4 or more.
    out->at[m] = out->at[m - 1];
    out->up[m] = out->up[m - 1];
    out->right[m] = out->right[m - 1];
    out->flare[m] = out->flare[m - 1];
    out->count = m;
    // Points are used up to the first one that is not a number.
    for (int32_t k = 0; k <= m; ++k) {
        if (std::isnan(out->at[k].x) || std::isnan(out->at[k].y) || std::isnan(out->at[k].z)) {
            out->count = k;
            break;
        }
    }
}

} // namespace

// A dodging ship without a real order counts as having its engines off, unless it is hidden. A
// halted ship that also has the protect flag is not idle, so it keeps its trail while dodging.
bool trailEnginesOn(const Ship* ship)
{
    if ((ship->motionBits & 1) == 0 || (ship->flags & (SOF_Crazy | SOF_Salvaged | SOF_Attached)) != 0) {
        return false;
    }
    const bool dodging = ship->dodging != 0 || universe.time < ship->dodgeTime;
    if ((ship->flags & SOF_Hide) == 0 && dodging) {
        const GroupOrder* order = ship->order;
        const bool idle = order == nullptr || ((order->type == ORDER_NONE || order->type == ORDER_HALT) &&
                                               (order->flags & (ORDERFLAG_PROTECT | ORDERFLAG_FLYON |
                                                                ORDERFLAG_MOVEATTACK)) == 0);
        if (idle) {
            return false;
        }
    }
    return true;
}

// Draws by level: below 3 as ribbons, from 3 on as a line strip. Kinds above
// TRAIL_KIND_LAST_RIBBON go to trailGlowDraw, which is called even with the engines off and is
// told so.
void trailShipDraw(EngineTrail* trail, int32_t level, int32_t scheme)
{
    if (!enableTrails) {
        return;
    }
    Ship* ship = trail->ship;
    if (trail->kind > TRAIL_KIND_LAST_RIBBON) {
        trailGlowDraw(trail, level, trailEnginesOn(ship));
        return;
    }
    const TrailStatic* d = trail->description;
    if (d == nullptr) {
        return;
    }
    // A scale that is not a number would spread to every vertex, so 1 takes its place.
    const float scale = std::isnan(ship->drawScale) ? 1.0f : ship->drawScale;
    if (!trailEnginesOn(ship)) {
        // Forgetting the points keeps a later start from being joined by a ribbon to the place
        // where the engines stopped.
        trailEmpty(trail);
        return;
    }
    const bool fast = glCapIsFast(GL_BLEND) != 0;
    TrailSegment& now = trail->segments[trail->writeIndex];
    trailNozzleRecord(trail, &now, true);
    // Cleared before the burn is drawn, so that a mark set by this drawing stays in the slot for
    // trailShipUpdate to keep.
    now.flare = 0;
    const auto* statics = static_cast<const ShipStatics*>(ship->statics);
    // With a power-of-two player count the mask works as a modulo: for 8 players, scheme 9 uses
    // ramp 1.
    const ColorRGBA* ramp = d->ramps[scheme & (TRAIL_PLAYERS - 1)];
    if (level < 3) {
        // Comes before the tests of speed and point count, so a ship too slow or too new for a
        // ribbon still gets this part. The index is limited for ramps of fewer than three entries.
        trailGlowBurnDraw(trail, &now, statics->collision.collspheresize, ship, ramp[d->segments > 2 ? 2 : d->segments - 1]);
    }
    // The offset is scaled before the shift along z, so the shift keeps its size at any draw
    // scale.
    Vector3 nozzle = vecScaled(statics->engineNozzleOffset[trail->engine], scale);
    nozzle.z -= XADJ * 0.3f;
    Vector3 current;
    mat3TransformVec(&current, &ship->rotation, &nozzle);
    current = vecAdd(current, ship->position);
    // Below a speed of 0.001 nothing more is drawn, but the stored points are kept, unlike with
    // the engines off.
    if (vecDot(&ship->velocity, &ship->velocity) < 0.001f * 0.001f) {
        return;
    }
    int32_t m = trail->stored;
    // At least four stored points also mean at least four ramp entries, as stored does not exceed
    // the segment count; reading ramp[1] below depends on this.
    if (m <= 3) {
        return;
    }
    m = m < TRAIL_DRAWN_MAX ? m : TRAIL_DRAWN_MAX;
    TrailPoints points;
    trailPointsGather(trail, current, m, &points);
    m = points.count;
    if (m < 2) {
        return;
    }
    const float fade = meshFading ? meshFadeAlpha : 1.0f;
    // The returns above come before this function's first change of render state, so the restoring
    // calls at the end are enough. A new return below this line would have to restore it too.
    rndSetLighting(0);
    rndSetTexturing(0);
    rndSetAdditiveBlend(1);
    // Width and height of -1 mean not given. Width 10 and height 4 give ratio 0.4, a = 5 - 0.3 =
    // 4.7 and b = 2 - 0.3 = 1.7.
    const float ratio = trail->height == -1.0f || trail->width == -1.0f ? 0.25f : trail->height / trail->width;
    const float untrimmed = trail->width == -1.0f ? HALFWIDTH : trail->width * 0.5f;
    float a = untrimmed - HALFWIDTH_FALLOFF;
    float b = (trail->height == -1.0f ? HALFWIDTH * ratio : trail->height * 0.5f) - HALFWIDTH_FALLOFF;
    if (level < 3) {
        if (fast) {
            glDll.glEnable(GL_BLEND);
        }
        // Ribbons can be seen from either side, and trailRibbonPair winds its halves in opposite
        // directions.
        glDll.glDisable(GL_CULL_FACE);
        // The translucent quads overlap; if they wrote depth, those drawn first would hide parts
        // of later ones.
        glDll.glDepthMask(GL_FALSE);
        const bool quirk = (mainRendererCaps2 & DEVICE_FLAT_RIBBONS) != 0;
        const Vector3 eye = rndSceneEye();
        Vector3 facing[2];
        // Entry 0 of the ramp is passed over: the first segment has the colour of entry 1 at both
        // ends, jittered once so that they match.
        ColorRGBA previous = trailColourJitter(ramp[1], 0, m);
        float crossStart = untrimmed * scale, flatStart = 0.9f * untrimmed * scale;
        for (int32_t i = 0; i + 1 < m; ++i) {
            const ColorRGBA colour = i == 0 ? previous : trailColourJitter(ramp[i], i, m);
            trailRibbonFacing(points, i, TrailEdge{HALFWIDTH_FALLOFF + b, b, previous, colour, fade}, eye,
                              trail->ribbonFactor, facing, i == 0);
            // Without fast blending only the facing ribbon is drawn. With it, level 2 adds the
            // flat ribbon, and levels 0 and 1 add the cross for kind 1; a flat-ribbon device gets
            // the flat one at all three levels.
            const bool flat = fast && (quirk || level == 2);
            if (fast && !quirk && level < 2 && trail->kind == 1) {
                trailRibbonCross(points, i, TrailEdge{crossStart, a * scale, previous, colour, fade}, ratio);
                glDll.glEnable(GL_BLEND);
            }
            if (flat) {
                trailRibbonFlat(points, i, TrailEdge{flatStart, 0.9f * a * scale, previous, colour, fade});
            }
            // The end size of this segment starts the next, so the pieces meet without a step.
            crossStart = a * scale;
            flatStart = 0.9f * a * scale;
            previous = colour;
            // Width 10 tapers from 4.7 through 4.4 and 4.1 to 3.8 and then stays there. At the
            // default half width of 4.2, a starts at 3.9, already below the limit of 4.0, so the
            // size is constant after the first segment.
            if (a > HALFWIDTH_MIN) {
                a -= HALFWIDTH_FALLOFF;
                b -= ratio * HALFWIDTH_FALLOFF;
            }
        }
        glDll.glDepthMask(GL_TRUE);
    } else {
        // Half faded with fast blending gives 163 * 0.5, cut to 81.
        const int32_t alpha = int32_t(float(fast ? 163 : 255) * (meshFading ? meshFadeAlpha : 1.0f));
        if (fast) {
            glDll.glEnable(GL_BLEND);
        }
        glDll.glLineWidth(level == 3 ? 2.0f : 1.0f);
        glDll.glBegin(GL_LINE_STRIP);
        for (int32_t i = 0; i < m; ++i) {
            trailVertex(points.at[i], trailColourJitter(ramp[i == 0 ? 1 : i], i, m), alpha);
        }
        glDll.glEnd();
        glDll.glLineWidth(1.0f);
    }
    rndSetLighting(1);
    glDll.glEnable(GL_CULL_FACE);
    glDll.glDisable(GL_BLEND);
    rndSetAdditiveBlend(0);
    // Taken once per completed drawing, not per update, and held while burnCountdown is not 0. The
    // early returns above skip it as well.
    if (trail->burnCountdown == 0) {
        trail->previousSpeedSq = trail->speedSq;
        trail->speedSq = vecDot(&ship->velocity, &ship->velocity);
    }
}

// Joins the missile's present position to the newest stored point and goes on back through the
// ring as separate lines. The level is not used.
void trailMissileDraw(const Vector3* start, MissileTrail* trail, int32_t, int32_t scheme)
{
    const TrailStatic* d = trail->description;
    if (!enableTrails || d == nullptr || trail->stored < 2) {
        return;
    }
    const ColorRGBA* ramp = d->ramps[scheme & (TRAIL_PLAYERS - 1)];
    const bool fast = glCapIsFast(GL_BLEND) != 0;
    rndSetLighting(0);
    rndSetTexturing(0);
    glDll.glShadeModel(GL_SMOOTH);
    if (fast) {
        rndSetAdditiveBlend(1);
        glDll.glEnable(GL_BLEND);
    }
    const int32_t n = d->segments;
    Vector3 from = *start;
    int32_t slot = trail->writeIndex;
    glDll.glBegin(GL_LINES);
    for (int32_t i = 1; i < trail->stored; ++i) {
        slot = slot == 0 ? n - 1 : slot - 1;
        // The alpha falls with age: with four stored points the three lines get 191, 127 and 63.
        // Without fast blending the lines are opaque.
        const int32_t alpha = fast ? int32_t((1.0f - float(i) / float(trail->stored)) * 255.0f) : 255;
        // As with the ships, ramp entry 0 is passed over, so the first line has entry 1 at both
        // ends.
        trailVertex(from, ramp[i - 1 > 1 ? i - 1 : 1], alpha);
        trailVertex(trail->points[slot], ramp[i], alpha);
        from = trail->points[slot];
    }
    glDll.glEnd();
    rndSetLighting(1);
    glDll.glDisable(GL_BLEND);
    rndSetAdditiveBlend(0);
}

// Allocates the trail and its records as one block, which trailShipFree releases. A null
// description is allowed and gets two records; ribbon drawing and updating then do nothing.
EngineTrail* trailShipCreate(TrailStatic* description, Ship* ship, int32_t trailType, int32_t engine)
{
    const auto* statics = static_cast<const ShipStatics*>(ship->statics);
    const int32_t records = description != nullptr ? description->segments + 1 : 2;
    auto* trail = static_cast<EngineTrail*>(
        memAlloc(sizeof(EngineTrail) + sizeof(TrailSegment) * size_t(records), 0));
    *trail = EngineTrail{};
    trail->description = description;
    trail->ship = ship;
    trail->creationType = uint8_t(trailType);
    trail->engine = uint8_t(engine);
    trail->records = records;
    trail->width = statics->trailWidth[engine];
    trail->height = statics->trailHeight[engine];
    const float angle = statics->trailAngle[engine];
    if (trailType == 2 || trailType == 3) {
        // Types 2 and 3 become kinds 3 and 4, or 5 when the style is 3.
        trail->kind = uint8_t(statics->trailStyle[engine] == 3 ? 5 : trailType + 1);
        trail->angle = angle;
        trail->ribbonFactor = statics->trailRibbonAdjust[engine] == -1.0f ? 1.28f : statics->trailRibbonAdjust[engine];
        if (statics->trailLength[engine] != -1.0f) {
            // A given length overrides the adjustment: length 20 over width 8 gives 2.5.
            trail->ribbonFactor = statics->trailLength[engine] / trail->width;
        }
        trail->glowExponent = 4.0f;
        trail->glowScaleCap = statics->trailScaleCap[engine];
    } else {
        trail->kind = uint8_t(statics->trailStyle[engine] & 0xFF);
        // Degrees become radians here, 90 turning into about 1.571, while -1 stays as the mark for
        // no angle. The other branch keeps the angle as the statics give it.
        trail->angle = angle != -1.0f ? angle * TRAIL_PI / 180.0f : -1.0f;
        trail->ribbonFactor = statics->trailRibbonAdjust[engine];
    }
    const Vector3 up = {0.0f, 1.0f, 0.0f}, right = {1.0f, 0.0f, 0.0f};
    trail->localUp = up;
    trail->localRight = right;
    // Turns the ribbon's axes about the ship's local z. Without an angle they stay the plain y and
    // x axes.
    if (trail->kind <= TRAIL_KIND_LAST_RIBBON && trail->angle != -1.0f) {
        Matrix3 turn;
        mat3RotZ(&turn, mathCos(trail->angle), mathSin(trail->angle));
        mat3TransformVec(&trail->localUp, &turn, &up);
        mat3TransformVec(&trail->localRight, &turn, &right);
        // The drawing multiplies these directions by half sizes, so their length has to be 1.
        vecUnitize(&trail->localUp);
        vecUnitize(&trail->localRight);
    }
    trail->glowState = TRAIL_GLOW_OFF;
    // The block is filled by hand because the records lie behind the header and the assignment
    // above does not cover them.
    for (int32_t i = 0; i < records; ++i) {
        trail->segments[i] = TrailSegment{};
    }
    return trail;
}

// Frees the records with the trail but leaves the description, which the trail merely points to.
void trailShipFree(EngineTrail* trail)
{
    memRelease(trail);
}

// The two parameters are copied, so the caller's array need not outlive the call; the description
// and the missile are kept as pointers and must.
MissileTrail* trailMissileCreate(TrailStatic* description, Missile* missile, const float parameters[2])
{
    const int32_t records = description != nullptr ? description->segments + 1 : 2;
    auto* trail = static_cast<MissileTrail*>(memAlloc(sizeof(MissileTrail) + sizeof(Vector3) * size_t(records), 0));
    *trail = MissileTrail{};
    trail->description = description;
    trail->missile = missile;
    trail->parameters[0] = parameters[0];
    trail->parameters[1] = parameters[1];
    trail->records = records;
    for (int32_t i = 0; i < records; ++i) {
        trail->points[i] = Vector3{};
    }
    return trail;
}

void trailMissileFree(MissileTrail* trail)
{
    memRelease(trail);
}

void trailMissileUpdate(MissileTrail* trail, const Vector3* head)
{
    const TrailStatic* d = trail->description;
    // The countdown stands still while trails are switched off, since the test order stops before
    // the decrement.
    if (d == nullptr || !enableTrails || --trail->countdown >= 0) {
        return;
    }
    trail->countdown = d->granularity;
    trail->points[trail->writeIndex] = *head;
    // Grows to the segment count and stays there; from then on the slot to be written holds the
    // oldest point, which the next one replaces.
    if (trail->stored < d->segments) {
        ++trail->stored;
    }
    trail->writeIndex = trail->writeIndex + 1 >= d->segments ? 0 : trail->writeIndex + 1;
}

void trailShipUpdate(EngineTrail* trail)
{
    if (!enableTrails) {
        return;
    }
    if (trail->kind > TRAIL_KIND_LAST_RIBBON) {
        trailGlowUpdate(trail);
        return;
    }
    const TrailStatic* d = trail->description;
    // Glow kinds have left by now, so this countdown belongs to ribbons here. With granularity 0 a
    // point is stored on every call.
    if (d == nullptr || --trail->countdown >= 0) {
        return;
    }
    trail->countdown = d->granularity;
    // The record keeps the flare mark the drawing gave it since the last
    // point (it is not read here, so that a record not in the cache holds
    // nothing up); the next record starts unmarked.
    trailNozzleRecord(trail, &trail->segments[trail->writeIndex], false);
    if (trail->stored < d->segments) {
        ++trail->stored;
    }
    trail->writeIndex = trail->writeIndex + 1 >= d->segments ? 0 : trail->writeIndex + 1;
    trail->segments[trail->writeIndex].flare = 0;
}

// The records keep their contents, but with stored at 0 they are not drawn. The zero countdown
// makes the next update store a point at once.
void trailEmpty(EngineTrail* trail)
{
    trail->countdown = 0;
    trail->writeIndex = 0;
    trail->stored = 0;
}

// Goes through the records allocated, not just the stored ones, so the ring's position does not
// matter.
void trailTranslate(EngineTrail* trail, const Vector3* by)
{
    for (int32_t i = 0; i < trail->records; ++i) {
        trail->segments[i].position = vecAdd(trail->segments[i].position, *by);
    }
}

void trailShipDamageSet(Ship* ship, int32_t value)
{
    for (void* engine : ship->engineTrails) {
        // Engines without a trail have a null slot.
        if (engine != nullptr) {
            static_cast<EngineTrail*>(engine)->damage = value;
        }
    }
}

void trailColorsRecolorShips()
{
    for (int32_t race = 0; race < UNIV_RACE_COUNT; ++race) {
        for (int32_t type = 0; type < UNIV_SHIP_TYPE_COUNT; ++type) {
            // Ship types whose statics are not loaded are passed over. Null entries in trailStats
            // are caught by trailColorsRecolor.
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
