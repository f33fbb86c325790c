// Dust-cloud lightning: the bolt pool, cloud bolts, the discharge and its
// ship arcs, and the drawing of a bolt.
#include "effects/cloudbolt.h"

#include <GL/gl.h>

#include "core/rng.h"
#include "effects/cloud.h"
#include "render/gldll.h"
#include "render/rndstate.h"
#include "universe/shipstatics.h"
#include "universe/univ.h"
#include "universe/univdamage.h"

// Moves, forks and retires the bolts inside dust clouds, deals the damage of a discharge and draws
// the result. cloudLightningStep is the simulation side: it ages a cloud's bolts, starts new ones
// by chance and calls cloudZapShips when a discharge is due. Its random numbers come from the
// clouds' stream, so the number and order of draws must be the same on every machine. Drawing uses
// another stream and cuts a bolt into jittered pieces that share one side vector. Cloud bolts age
// by simulation step and ship arcs by drawn frame, which is why they live in separate pools.
float CLOUD_LDT0 = 800.0f;
float CLOUD_LDT1 = 200.0f;
float CLOUD_LIGHTNING_MAXDIST = 500.0f;
float CLOUD_RADIAL_DAMAGE_SCALAR = 1.0f;
float CLOUD_ZAP_SCALAR = 0.7f;
float CLOUD_LIGHTNING_WIDTH_UPCLOSE = 10.0f;
float CLOUD_LIGHTNING_WIDTH_FARAWAY = 13.0f;
float CLOUD_LIGHTNING_LINE_RED = 0.47f, CLOUD_LIGHTNING_LINE_GREEN = 0.47f, CLOUD_LIGHTNING_LINE_BLUE = 0.675f;
float CLOUD_LIGHTNING_FRINGE_SCALAR = 1.5f;
float CLOUD_LIGHTNING_MIDPOINT_SCALAR = 0.8f;
float CLOUD_LIGHTNING_FRINGE_RED = 0.0f, CLOUD_LIGHTNING_FRINGE_GREEN = 0.0f, CLOUD_LIGHTNING_FRINGE_BLUE = 0.824f,
      CLOUD_LIGHTNING_FRINGE_ALPHA = 0.294f;
float CLOUD_LIGHTNING_MAIN_RED = 0.47f, CLOUD_LIGHTNING_MAIN_GREEN = 0.47f, CLOUD_LIGHTNING_MAIN_BLUE = 0.51f,
      CLOUD_LIGHTNING_MAIN_ALPHA = 0.55f;

namespace {

// The clouds' stream: the lightning decides damage, so it is simulation.
constexpr int CLOUD_STREAM = 4;
// The drawing's jitter comes from the effects' stream, which only this
// machine's drawing reads: drawn frames differ between machines.
constexpr int CLOUD_DRAW_STREAM = 1;
constexpr float DEGREES_TO_RADIANS = 3.14159265358979f / 180.0f;
// Ship arcs: the discharge damage kind, attacker code and player that credit
// no player's statistics.
constexpr int32_t ZAP_WEAPON_KIND = 11;
constexpr int32_t ZAP_ATTACKER = 888;
constexpr int32_t ZAP_PLAYER = 99;

// The clouds' bolts.  Ship arcs come from a pool of their own: they age as
// they are drawn, so their pool's use differs between machines and must not
// decide whether a cloud gets a bolt.
CloudBolt pool[CLOUD_BOLT_POOL];
CloudBolt arcPool[CLOUD_BOLT_POOL];

// Entry 0 is skipped because 0 means an empty slot in a look and a full pool in this result.
int32_t findFree(const CloudBolt* entries)
{
    for (int32_t i = 1; i < CLOUD_BOLT_POOL; ++i) {
        if ((entries[i].flags & CLOUD_BOLT_IN_USE) == 0) {
            return i;
        }
    }
    return 0;
}

// Gives 1 or 2 steps. Zero must not occur: the step decrements before it tests, and an unsigned 0
// would wrap to 255.
uint8_t lifeDraw()
{
    return static_cast<uint8_t>((rngNext(CLOUD_STREAM) & 1u) + 1u);
}

// Takes eight numbers from the clouds' stream: two for the direction and six for the scaling.
Vector3 randomPoint(float reach)
{
    Vector3 v;
    cloudRandomDirection(&v);
    cloudRandomScale(&v, reach);
    return v;
}

float cloudBoltJitter()
{
    // The remainder runs from 0 to 99, so the offset lies between -27 and 26.46 model units.
    return (static_cast<float>(rngNext(CLOUD_DRAW_STREAM) % 100u) - 50.0f) * 0.54f;
}

// Cuts a bolt to the longest a cloud's lightning may reach.
void cloudBoltClampMax(CloudBolt* bolt)
{
    cloudBoltClamp(bolt, CLOUD_LIGHTNING_MAXDIST);
}

float reachOf(const CloudLook* look)
{
    // The 0.9 offsets part of the spread in cloudRandomScale, whose factors come close to 1.15: a
    // point can lie up to about 1.035 scaled radii from the centre.
    return 0.9f * look->radius * look->scale;
}

// A new bolt of the look from the pool, or null (and nothing drawn) when the
// pool is full: the slot stays empty.
CloudBolt* newCloudBolt(CloudLook* look, int32_t slot)
{
    const int32_t index = cloudBoltFindFree();
    if (index == 0) {
        return nullptr;
    }
    CloudBolt* bolt = cloudBoltFromIndex(index);
    // Clearing comes before the owner and life are set, since it resets both.
    cloudBoltInit(bolt);
    cloudBoltMarkUsed(bolt);
    bolt->owner = look;
    bolt->life = lifeDraw();
    // The highest index is 255, which just fits the byte; a larger pool would need a wider slot
    // type.
    look->bolts[slot] = static_cast<uint8_t>(index);
    return bolt;
}

void cloudDischargeBoltCreate(CloudLook* look, int32_t slot)
{
    CloudBolt* bolt = newCloudBolt(look, slot);
    if (bolt == nullptr) {
        return;
    }
    const float reach = reachOf(look);
    bolt->start = randomPoint(reach);
    bolt->end = randomPoint(reach);
    // Travel is taken from the uncut length: ends 700 apart give 7000, and only then is the bolt
    // cut to 500.
    bolt->travel = cloudBoltLength(bolt) * 10.0f;
    cloudBoltClampMax(bolt);
}

void spontaneousBoltCreate(CloudLook* look, int32_t slot)
{
    CloudBolt* bolt = newCloudBolt(look, slot);
    if (bolt == nullptr) {
        return;
    }
    const float reach = reachOf(look);
    const CloudBolt* other = nullptr;
    for (int32_t i = 0; i < CLOUD_LOOK_BOLTS && other == nullptr; ++i) {
        // newCloudBolt has already entered the new bolt in its slot, so without this test the
        // search could find that bolt itself, with its end still at zero.
        if (i != slot) {
            other = cloudBoltFromIndex(look->bolts[i]);
        }
    }
    bolt->start = other != nullptr ? other->end : randomPoint(reach);
    bolt->end = randomPoint(reach);
    bolt->travel = cloudBoltLength(bolt) * 3.0f;
    cloudBoltClampMax(bolt);
}

// Hands the parent's remaining travel to a new bolt that starts at the parent's end. Here the cut
// comes first, so a parent with travel 2100 and a fork of length 400 leave the fork 1700. The
// parent drops to 0, so it cannot fork again and is released when its life runs out. With a full
// pool the parent keeps its travel.
void forkCreate(CloudLook* look, int32_t slot, CloudBolt* parent)
{
    CloudBolt* fork = newCloudBolt(look, slot);
    if (fork == nullptr) {
        return;
    }
    fork->start = parent->end;
    fork->end = randomPoint(reachOf(look));
    cloudBoltClampMax(fork);
    fork->travel = parent->travel - cloudBoltLength(fork);
    parent->travel = 0.0f;
}

int32_t firstEmptySlot(const CloudLook* look)
{
    for (int32_t i = 0; i < CLOUD_LOOK_BOLTS; ++i) {
        if (look->bolts[i] == 0) {
            return i;
        }
    }
    return -1;
}

// A full arc pool leaves the arc out, but its numbers are drawn all the same
// so that the clouds' stream stays in step on every machine.
void cloudShipBoltCreate(Ship* ship, int32_t arc, float reach)
{
    const int32_t index = findFree(arcPool);
    CloudBolt unused{};
    CloudBolt* bolt = index != 0 ? &arcPool[index] : &unused;
    cloudBoltInit(bolt);
    cloudBoltMarkUsed(bolt);
    bolt->owner = ship;
    // Gives 14 to 31 drawn frames.
    bolt->life = static_cast<uint8_t>(14u + rngNext(CLOUD_STREAM) % 18u);
    bolt->start = randomPoint(reach);
    bolt->end = randomPoint(reach);
    bolt->travel = cloudBoltLength(bolt) * 5.0f;
    // An arc is at most half the ship's collision size: 50 for a size of 100.
    cloudBoltClamp(bolt, 0.5f * reach);
    ship->cloudLightning[arc] = index != 0 ? bolt : nullptr;
}

// The type test also guards the cast to Ship in cloudZapShips. A ship exactly at the reach counts.
bool withinReach(const UnivObject* object, const Vector3& centre, float reachSquared)
{
    return object->objtype == OBJ_ShipType && vecDistanceSquared(object->position, centre) <= reachSquared;
}

void vertex(const Vector3& v)
{
    glDll.glVertex3f(v.x, v.y, v.z);
}

Vector3 along(const Vector3& p, const Vector3& side, float amount)
{
    return vecAdd(p, vecScaled(side, amount));
}

} // namespace

Vector3 cloudModelEye()
{
    GLfloat m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    glDll.glGetFloatv(GL_MODELVIEW_MATRIX, m);
    // The eye is minus the transposed rotation times the translation, with the matrix stored by
    // columns. The transpose equals the inverse only without scaling. An unrotated view with
    // translation (0, 0, -10) puts the eye at (0, 0, 10).
    return {-(m[0] * m[12] + m[1] * m[13] + m[2] * m[14]), -(m[4] * m[12] + m[5] * m[13] + m[6] * m[14]),
            -(m[8] * m[12] + m[9] * m[13] + m[10] * m[14])};
}

int32_t cloudBoltFindFree()
{
    return findFree(pool);
}

CloudBolt* cloudBoltFromIndex(int32_t index)
{
    return index > 0 && index < CLOUD_BOLT_POOL ? &pool[index] : nullptr;
}

int32_t cloudBoltToIndex(const CloudBolt* bolt)
{
    // The subtraction is valid only for entries of the clouds' pool, not for ship arcs.
    return bolt != nullptr ? static_cast<int32_t>(bolt - pool) : 0;
}

void cloudBoltInit(CloudBolt* bolt)
{
    bolt->start = {0.0f, 0.0f, 0.0f};
    bolt->end = {0.0f, 0.0f, 0.0f};
    bolt->travel = 0.0f;
    bolt->owner = nullptr;
    bolt->life = 0;
}

void cloudBoltMarkUsed(CloudBolt* bolt)
{
    bolt->flags |= CLOUD_BOLT_IN_USE;
}

// Only the flags are cleared. The caller must also clear its own index or pointer, because the
// entry can be handed out again at once.
void cloudBoltsDetach(void* bolt)
{
    if (bolt != nullptr) {
        static_cast<CloudBolt*>(bolt)->flags = 0;
    }
}

// Slots in looks and ships are not touched, so a surviving one would refer to an entry that may
// get a new owner.
void cloudBoltPoolReset()
{
    for (CloudBolt& bolt : pool) {
        bolt = {};
    }
    for (CloudBolt& bolt : arcPool) {
        bolt = {};
    }
}

float cloudRandomAround(float base, float spread)
{
    const float u = static_cast<float>(rngNext(CLOUD_STREAM) % 1000000u) / 1000000.0f;
    // The draw stands before the spread test, so two numbers are used whatever the spread. A
    // negative spread takes the sign -1 and thus moves the value up from the base.
    const float sign = (rngNext(CLOUD_STREAM) & 1u) != 0 && spread >= 0.0f ? 1.0f : -1.0f;
    return base + spread * u * sign;
}

// Whole degrees from 0 to bound - 1, returned in radians. The bound must not be 0, as it is a
// divisor.
float cloudRandomAngle(uint32_t bound)
{
    return static_cast<float>(rngNext(CLOUD_STREAM) % bound) * DEGREES_TO_RADIANS;
}

void cloudRandomDirection(Vector3* out)
{
    const float a = cloudRandomAngle(360);
    const float b = cloudRandomAngle(360);
    float sine;
    float cosine;
    mathSinCosOf(a, &sine, &cosine);
    Vector3 v = {cosine, sine, 0.0f};
    mathSinCosOf(b, &sine, &cosine);
    // Two turns by b about the x axis add up to 2b. With a = 90 and b = 45 degrees, (0, 1, 0)
    // becomes (0, 0.707, 0.707) and then (0, 0, 1).
    for (int turn = 0; turn < 2; ++turn) {
        const Vector3 r = v;
        v = {r.x, r.y * cosine - r.z * sine, r.y * sine + r.z * cosine};
    }
    vecUnitize(&v);
    *out = v;
}

// Each axis gets its own factor between 0.35x and 1.15x, so the direction changes as well as the
// length. For x = 1000 the factors run from 350 to 1150.
void cloudRandomScale(Vector3* v, float x)
{
    v->x *= cloudRandomAround(0.75f * x, 0.4f * x);
    v->y *= cloudRandomAround(0.75f * x, 0.4f * x);
    v->z *= cloudRandomAround(0.75f * x, 0.4f * x);
}

float cloudBoltLength(const CloudBolt* bolt)
{
    const Vector3 d = vecSub(bolt->end, bolt->start);
    return vecLength(&d);
}

void cloudBoltClamp(CloudBolt* bolt, float limit)
{
    const float length = cloudBoltLength(bolt);
    // The start stays fixed. A bolt of length 0 does not pass this test for a limit of 0 or more,
    // so the division is not reached.
    if (length > limit) {
        bolt->end = vecAdd(bolt->start, vecScaled(vecSub(bolt->end, bolt->start), limit / length));
    }
}

int32_t cloudBoltDepth(float length)
{
    // Each level doubles the pieces: depth 3 makes 8 segments, each bent once more at its middle.
    // The limits are strict, so with the defaults 800 gives 2, and a cloud bolt cut to 500 gets no
    // more than that.
    return length > CLOUD_LDT0 ? 3 : length > CLOUD_LDT1 ? 2 : 1;
}

void cloudLightningStep(CloudLook* look)
{
    // Chance in thousandths that an empty slot starts a bolt: charge 1 gives 20, or 2 percent, and
    // anything below 0.05 gives 0. It is read before a discharge lowers the charge.
    const auto n = static_cast<uint32_t>(static_cast<int32_t>(20.0f * look->charge));
    if ((look->flags & CLOUD_LOOK_DISCHARGE) != 0) {
        look->flags &= ~CLOUD_LOOK_DISCHARGE;
        look->charge = 0.02f;
        cloudZapShips(look);
        for (int32_t slot = 0; slot < CLOUD_LOOK_BOLTS; ++slot) {
            if (look->bolts[slot] == 0) {
                cloudDischargeBoltCreate(look, slot);
            }
        }
    }
    // A fork placed in a later slot is reached in this same pass and ages at once; one placed in
    // an earlier slot waits for the next step.
    for (int32_t slot = 0; slot < CLOUD_LOOK_BOLTS; ++slot) {
        CloudBolt* bolt = cloudBoltFromIndex(look->bolts[slot]);
        if (bolt == nullptr) {
            // The number is drawn even when n is 0, so the stream's use does not depend on the
            // charge here.
            if (rngNext(CLOUD_STREAM) % 1000u < n) {
                spontaneousBoltCreate(look, slot);
            }
            continue;
        }
        --bolt->life;
        const float length = cloudBoltLength(bolt);
        if (bolt->life == 0) {
            // Without forks, a bolt with travel 1100 and legs of 500 walks on at 1100 and 600,
            // then is released with 100 left.
            if (bolt->travel <= length) {
                cloudBoltsDetach(bolt);
                look->bolts[slot] = 0;
            } else {
                bolt->travel -= length;
                bolt->life = lifeDraw();
                bolt->start = bolt->end;
                bolt->end = randomPoint(reachOf(look));
                cloudBoltClampMax(bolt);
            }
        } else if (length < bolt->travel) {
            const int32_t empty = firstEmptySlot(look);
            if (empty >= 0) {
                forkCreate(look, empty, bolt);
            }
        }
    }
}

// Splits one amount of damage among the ships in reach, so a first pass has to count them. With
// initial health 1000, the scalar 0.7 and four ships, each takes 175.
void cloudZapShips(CloudLook* look)
{
    const float reach = look->radius * CLOUD_RADIAL_DAMAGE_SCALAR * look->scale;
    const float reachSquared = reach * reach;
    const Vector3 centre = look->position != nullptr ? *look->position : Vector3{0.0f, 0.0f, 0.0f};
    int32_t count = 0;
    for (ListNode* node = universe.allObjects.head; node != nullptr; node = node->next) {
        count += withinReach(static_cast<const UnivObject*>(node->object), centre, reachSquared) ? 1 : 0;
    }
    if (count == 0) {
        return;
    }
    const float damage = CLOUD_ZAP_SCALAR * static_cast<float>(look->initialHealth) / static_cast<float>(count);
    for (ListNode* node = universe.allObjects.head; node != nullptr;) {
        auto* object = static_cast<UnivObject*>(node->object);
        // The next node is fetched before the damage call, so the loop does not need the current
        // node afterwards.
        node = node->next;
        if (!withinReach(object, centre, reachSquared)) {
            continue;
        }
        auto* ship = static_cast<Ship*>(object);
        univInflictDamage(ship, damage, ZAP_WEAPON_KIND, ZAP_ATTACKER, ZAP_PLAYER);
        const float size = univShipStaticsOf(ship)->collision.collspheresize;
        for (int32_t arc = 0; arc < 2; ++arc) {
            // The old arc is released first, so its entry is not left in use without a slot and
            // can serve the new arc.
            cloudBoltsDetach(ship->cloudLightning[arc]);
            ship->cloudLightning[arc] = nullptr;
            cloudShipBoltCreate(ship, arc, size);
        }
    }
}

// The cross product is perpendicular to both the bolt and the line of sight, which turns the
// ribbon's width to the viewer. For a bolt along x from the origin and an eye at (0, 0, 10) it is
// (0, 1, 0).
Vector3 cloudBoltSideVector(const CloudBolt* bolt, const Vector3& eye)
{
    Vector3 e = vecSub(bolt->start, eye);
    Vector3 d = vecSub(bolt->end, bolt->start);
    vecUnitize(&e);
    vecUnitize(&d);
    Vector3 side;
    vecCross(&side, &d, &e);
    vecUnitize(&side);
    return side;
}

void cloudBoltSegmentDraw(const Vector3& a, const Vector3& b, int32_t depth, int32_t detail, const Vector3& side)
{
    const float w = detail == 0 || detail == 1   ? CLOUD_LIGHTNING_WIDTH_UPCLOSE
                    : detail == 2 || detail == 3 ? CLOUD_LIGHTNING_WIDTH_FARAWAY
                                                 : 0.0f;
    // Both halves use the same shifted middle, so they meet there, while a and b stay exact and
    // join neighbouring pieces.
    Vector3 m = vecScaled(vecAdd(a, b), 0.5f);
    m.x += cloudBoltJitter();
    m.y += cloudBoltJitter();
    m.z += cloudBoltJitter();
    if (depth > 0) {
        cloudBoltSegmentDraw(a, m, depth - 1, detail, side);
        cloudBoltSegmentDraw(m, b, depth - 1, detail, side);
        return;
    }
    // Levels of detail outside 0 to 3 get plain lines, and so does a width tuned to 0.
    if (w == 0.0f) {
        glDll.glColor3f(CLOUD_LIGHTNING_LINE_RED, CLOUD_LIGHTNING_LINE_GREEN, CLOUD_LIGHTNING_LINE_BLUE);
        glDll.glBegin(GL_LINES);
        vertex(a);
        vertex(m);
        vertex(m);
        vertex(b);
        glDll.glEnd();
        return;
    }
    // With the defaults and width 10, the fringe runs from -5 to 15 at the ends and -5 to 12 at
    // the middle. The main ribbon runs from 0 to 10 and 0 to 8, so it lies inside.
    const float f = CLOUD_LIGHTNING_FRINGE_SCALAR;
    const float mid = CLOUD_LIGHTNING_MIDPOINT_SCALAR;
    glDll.glColor4f(CLOUD_LIGHTNING_FRINGE_RED, CLOUD_LIGHTNING_FRINGE_GREEN, CLOUD_LIGHTNING_FRINGE_BLUE,
                    CLOUD_LIGHTNING_FRINGE_ALPHA);
    glDll.glEnable(GL_BLEND);
    rndSetCulling(0);
    glDll.glBegin(GL_QUADS);
    vertex(along(a, side, -(f - 1.0f) * w));
    vertex(along(a, side, f * w));
    vertex(along(m, side, f * mid * w));
    vertex(along(m, side, -(f - 1.0f) * w));
    vertex(along(m, side, -(f - 1.0f) * w));
    vertex(along(m, side, f * mid * w));
    vertex(along(b, side, f * w));
    vertex(along(b, side, -(f - 1.0f) * w));
    glDll.glEnd();
    glDll.glColor4f(CLOUD_LIGHTNING_MAIN_RED, CLOUD_LIGHTNING_MAIN_GREEN, CLOUD_LIGHTNING_MAIN_BLUE,
                    CLOUD_LIGHTNING_MAIN_ALPHA);
    glDll.glBegin(GL_QUADS);
    vertex(a);
    vertex(along(a, side, w));
    vertex(along(m, side, mid * w));
    vertex(m);
    vertex(m);
    vertex(along(m, side, mid * w));
    vertex(along(b, side, w));
    vertex(b);
    glDll.glEnd();
    rndSetCulling(1);
    // Culling is left on and blending off, whatever they were on entry.
    glDll.glDisable(GL_BLEND);
}

// The owner's transform must already be the current modelview, since both the ends and the eye are
// in its coordinates. Lighting is switched back on afterwards, but texturing stays off.
void cloudBoltDraw(const CloudBolt* bolt, int32_t detail)
{
    const int32_t depth = cloudBoltDepth(cloudBoltLength(bolt));
    rndSetTexturing(0);
    rndSetLighting(0);
    glDll.glShadeModel(GL_SMOOTH);
    // Without depth writes the fringe cannot block the main ribbon, which lies in the same plane.
    glDll.glDepthMask(GL_FALSE);
    const Vector3 side = cloudBoltSideVector(bolt, cloudModelEye());
    cloudBoltSegmentDraw(bolt->start, bolt->end, depth, detail, side);
    glDll.glDepthMask(GL_TRUE);
    rndSetLighting(1);
}

void cloudShipArcsDraw(Ship* ship, int32_t detail)
{
    // The reference lets the loop clear the ship's own slot. An arc is drawn before it ages, so a
    // life of 14 gives 14 frames.
    for (void*& arc : ship->cloudLightning) {
        auto* bolt = static_cast<CloudBolt*>(arc);
        if (bolt == nullptr) {
            continue;
        }
        cloudBoltDraw(bolt, detail);
        --bolt->life;
        if (bolt->life == 0) {
            cloudBoltsDetach(bolt);
            arc = nullptr;
        }
    }
}
