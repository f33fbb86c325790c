// The move-to marks: a line from a moving ship to its destination with a
// pulse running along it, the destination's circle, the ship's circle, and
// the effect spheres of special ships with their sweeping circle.  They are
// drawn in the world over the scene; one pulse phase serves every line of a
// frame and one sweep every sphere.
#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "core/tweakfiles.h"
#include "core/vecmath.h"
#include "ingame/mr.h"
#include "orders/cmd.h"
#include "orders/sellist.h"
#include "render/color.h"
#include "render/gldll.h"
#include "render/prim.h"
#include "render/rndstate.h"
#include "universe/shipstatics.h"
#include "universe/univ.h"

// Carried from call to call: the first line drawn at a new universe.time advances the phase, and
// further lines at that same time reuse it. The restarted field describes only the latest
// mrPulseLineDraw call.
MrPulseState mrPulse = {};
MrSweepState mrSweep = {};

namespace {

constexpr int32_t MR_MARK_SEGMENTS = 32;
constexpr int32_t MR_SPHERE_SPOKES = 4;
constexpr float MR_PULSE_SHRINK = 0.8f;
constexpr float MR_SWEEP_SPEED = 7500.0f; // world units per second
constexpr float MR_SWEEP_PAUSE = 0.5f;
enum : uint16_t { MR_AXIS_X = 0, MR_AXIS_Y = 1, MR_AXIS_Z = 2 };

// Leaves the 2-D mode for world drawing without light or texture; true when
// it was on (mrWorldEnd returns to it).
bool mrWorldBegin()
{
    const bool was2D = primIn2DMode != 0;
    if (was2D) {
        primLeave2D();
    }
    rndSetLighting(0);
    rndSetTexturing(0);
    return was2D;
}

// Takes the result of the matching mrWorldBegin. Just the 2-D mode is put back; lighting and
// texturing stay off.
void mrWorldEnd(bool was2D)
{
    if (was2D) {
        primEnter2D();
    }
}

void mrVertex(const Vector3& p, uint32_t colour)
{
    glDll.glColor4ub(uint8_t(colorRed(colour)), uint8_t(colorGreen(colour)), uint8_t(colorBlue(colour)),
                     uint8_t(colorAlpha(colour)));
    glDll.glVertex3f(p.x, p.y, p.z);
}

// The unit vector of v, or null's stand-in (0, 0, 0) when v is zero.
Vector3 mrUnit(const Vector3& v)
{
    const float length = vecLength(&v);
    return length > 0.0f ? vecScaled(v, 1.0f / length) : Vector3{0.0f, 0.0f, 0.0f};
}

float mrShipRadius(const Ship* ship)
{
    return univShipStaticsOf(ship)->collision.collspheresize * ship->drawScale;
}

// Reads what the formation's first ship stored in mrMoveToMarksDraw, so followers' circles flash
// with the leader's pulse. A ship without a formation order never flashes.
bool mrFormationFlash(const Ship* ship)
{
    return ship->formationOrder != nullptr && ship->formationOrder->moveMarkFlash != 0;
}

} // namespace

void mrMoveToMarksDraw(Ship* ship)
{
    const ShipStatics* statics = univShipStaticsOf(ship);
    // Leaves before mrWorldBegin, so no mode change is left unpaired.
    if (statics->shipclass == CLASS_Corvette || statics->shipclass == CLASS_Fighter) {
        return;
    }
    const bool was2D = mrWorldBegin();
    const bool attack = ship->order != nullptr && ship->order->type == ORDER_ATTACK;
    const uint32_t line = attack ? TW_ATTMOVETO_LINE_COLOR : TW_MOVETO_LINE_COLOR;
    const uint32_t pulse = attack ? TW_ATTMOVETO_PULSE_COLOR : TW_MOVETO_PULSE_COLOR;
    GroupOrder* formation = ship->formationOrder;
    // The first ship in the list leads and draws the one line for the formation; the others get
    // only their circles.
    const bool follower = formation != nullptr && formation->ships != nullptr && formation->ships->numShips > 0 &&
                          formation->ships->ship[0] != ship;
    if (!follower) {
        mrMoveLineDraw(ship, line, pulse);
        if (formation != nullptr && ship->shipType != ResearchShip) {
            // Must come after mrMoveLineDraw, since the next pulse line drawn overwrites the
            // field.
            formation->moveMarkFlash = mrPulse.restarted;
        }
    }
    mrShipCircleDraw(ship, line, pulse);
    mrWorldEnd(was2D);
}

void mrMoveLineDraw(Ship* ship, uint32_t lineColour, uint32_t pulseColour)
{
    const float r = mrShipRadius(ship);
    const Vector3& centre = ship->worldCollCentre;
    const Vector3& destination = ship->ownDestination;
    const Vector3 d = vecSub(destination, centre);
    const float length = vecLength(&d);
    // The part of d in the plane of the ship's right and heading axes.
    const Vector3 up = {ship->rotation.m11, ship->rotation.m21, ship->rotation.m31};
    const Vector3 flat = vecSub(d, vecScaled(up, vecDot(&d, &up)));
    // The line starts on the rim of the ship's tilted circle and ends on the rim of the flat
    // destination circle, hence the two different projections. If a projection is zero, as for the
    // end of a purely vertical move, mrUnit gives zero and that end sits at the centre.
    const Vector3 start = vecAdd(centre, vecScaled(mrUnit(flat), r * TW_MOVETO_CIRCLE_RADIUS));
    const Vector3 end = vecAdd(destination, vecScaled(mrUnit({-d.x, -d.y, 0.0f}), TW_MOVETO_ENDCIRCLE_RADIUS));
    int32_t flash = 0;
    if (length > 2.0f * r) {
        flash = mrPulseLineDraw(&start, &end, 2.0f * r, lineColour, pulseColour);
    }
    // The end circle appears only while the distance exceeds both circles' radii together, so the
    // two don't crowd each other on arrival.
    if (length > TW_MOVETO_ENDCIRCLE_RADIUS + r * TW_MOVETO_CIRCLE_RADIUS) {
        mrMoveEndCircleDraw(ship, flash, lineColour, pulseColour);
    }
}

// Returns 1 while the pulse is close to b, or when the line is shorter than the end circle's
// radius; the caller then draws the end circle in the pulse colour.
int32_t mrPulseLineDraw(const Vector3* a, const Vector3* b, float size, uint32_t lineColour, uint32_t pulseColour)
{
    mrPulse.restarted = 0;
    if (universe.time != mrPulse.lastTime) {
        // The phase is a fraction of the line, so a run takes the same time at any length and the
        // pulse moves faster on longer lines.
        mrPulse.phase += (universe.time - mrPulse.lastTime) / TW_MOVETO_PULSE_SPEED_SCALE;
        mrPulse.lastTime = universe.time;
        // Written as a negated range so that a NaN phase also restarts, as does one made negative
        // by time going back.
        if (!(mrPulse.phase >= 0.0f && mrPulse.phase <= 1.0f)) {
            mrPulse.phase = 0.0f;
            mrPulse.restarted = 1;
        }
    }
    const Vector3 ab = vecSub(*b, *a);
    const float length = vecLength(&ab);
    const Vector3 u = mrUnit(ab);
    const float p = length * mrPulse.phase;
    float s = length > 0.0f ? size : 0.0f;
    // Keeps the pulse within half the line: size 100 on a length of 120 goes 80, 64, 51.2. A zero
    // length starts with s at 0, so the loop ends at once.
    while (s > length / 2.0f) {
        s *= MR_PULSE_SHRINK;
    }
    if (p > length + s) {
        mrPulse.phase = 0.0f;
        mrPulse.restarted = 1;
    }
    // With length 1000, s 50 and phase 0.5, p is 500 and g is 100: line colour to 400, fading to
    // pulse colour at 500, held to 525, then fading back by 650.
    const float g = 2.0f * s;
    const auto at = [&](float distance) { return vecAdd(*a, vecScaled(u, distance)); };
    const bool hasC = p > g;
    const bool hasD = p < length - g - s;
    if (p <= g) {
        mrPulse.restarted = 1;
    }
    const int32_t nearEnd = (p > length - g / 3.0f - s || length < TW_MOVETO_ENDCIRCLE_RADIUS) ? 1 : 0;

    glDll.glShadeModel(GL_SMOOTH);
    // GL_LINES takes vertices in pairs, so each inner point is sent twice, ending one segment and
    // starting the next. Smooth shading makes the fades between differing colours.
    glDll.glBegin(GL_LINES);
    uint32_t current = p < s ? pulseColour : lineColour;
    mrVertex(*a, current);
    if (hasC) {
        current = lineColour;
        mrVertex(at(p - g), current);
        mrVertex(at(p - g), current);
    }
    current = pulseColour;
    mrVertex(at(p), current);
    mrVertex(at(p), current);
    if (nearEnd == 0) {
        mrVertex(at(p + s * mrPulse.phase), current);
        mrVertex(at(p + s * mrPulse.phase), current);
        if (hasD) {
            current = lineColour;
            mrVertex(at(p + s + g), current);
            mrVertex(at(p + s + g), current);
        }
    }
    // Takes the last colour set: the pulse colour once there is no room left for the fade ahead,
    // otherwise the line colour.
    mrVertex(*b, current);
    glDll.glEnd();
    return nearEnd;
}

void mrMoveEndCircleDraw(Ship* ship, int32_t flash, uint32_t lineColour, uint32_t pulseColour)
{
    primCircleFrame3D(&ship->ownDestination, TW_MOVETO_ENDCIRCLE_RADIUS, MR_MARK_SEGMENTS, 0,
                      flash == 1 ? pulseColour : lineColour, MR_AXIS_Z);
}

void mrShipCircleDraw(Ship* ship, uint32_t lineColour, uint32_t pulseColour)
{
    const float radius = TW_MOVETO_CIRCLE_RADIUS * mrShipRadius(ship);
    Matrix4 frame;
    mat4FromMat3Pos(&frame, &ship->rotation, &ship->worldCollCentre);
    glDll.glPushMatrix();
    // Puts the circle in the ship's own frame, where X is the axis mrMoveLineDraw calls up, so it
    // tilts with the ship and meets the line's start. GL reads sixteen consecutive floats from
    // m11.
    glDll.glMultMatrixf(&frame.m11);
    const Vector3 origin = {0.0f, 0.0f, 0.0f};
    primCircleFrame3D(&origin, radius, MR_MARK_SEGMENTS, 0, mrFormationFlash(ship) ? pulseColour : lineColour,
                      MR_AXIS_X);
    glDll.glPopMatrix();
}

void mrSphereDraw(const UnivObject* object, float radius, uint32_t colour)
{
    const bool was2D = mrWorldBegin();
    for (uint16_t axis : {MR_AXIS_Z, MR_AXIS_X, MR_AXIS_Y}) {
        primCircleFrame3D(&object->position, radius, MR_MARK_SEGMENTS, MR_SPHERE_SPOKES, colour, axis);
    }
    mrWorldEnd(was2D);
}

// Spheres drawn at the same universe.time share one offset, because dt is zero after the first
// call. A long gap between calls overshoots the sphere and leads straight into the pause.
void mrSphereSweepDraw(const UnivObject* object, float radius, uint32_t colour)
{
    const float dt = universe.time - mrSweep.lastTime;
    mrSweep.lastTime = universe.time;
    if (mrSweep.pauseLeft > 0.0f) {
        mrSweep.pauseLeft -= dt;
        return;
    }
    mrSweep.offset += MR_SWEEP_SPEED * dt;
    // The circle drops from the top pole to the bottom one: radius 3000 takes 6000 / 7500 = 0.8
    // seconds, then nothing is drawn during the pause.
    if (mrSweep.offset > 2.0f * radius) {
        mrSweep.offset = 0.0f;
        mrSweep.pauseLeft = MR_SWEEP_PAUSE;
        return;
    }
    const float height = radius - mrSweep.offset;
    const Vector3 centre = vecAdd(object->position, {0.0f, 0.0f, height});
    const bool was2D = mrWorldBegin();
    // Radius of the sphere's slice at this height: for radius 3000 and offset 1200, height is 1800
    // and the circle 2400. The max keeps rounding at the poles from giving sqrt a negative.
    primCircleFrame3D(&centre, std::sqrt(std::max(radius * radius - height * height, 0.0f)), MR_MARK_SEGMENTS, 0,
                      colour, MR_AXIS_Z);
    mrWorldEnd(was2D);
}
