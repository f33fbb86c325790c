// Hyperspace windows: the per-step state machine, the clip plane that cuts
// the ship, the particle effect and the rectangle drawn across the ship.
#include "script/hyperspacewindow.h"

#include <bit>

#include "core/debug.h"
#include "effects/dmg.h"
#include "effects/etg.h"
#include "effects/etgrun.h"
#include "effects/part.h"
#include "render/color.h"
#include "render/glcap.h"
#include "render/gldll.h"
#include "render/rndscene.h"
#include "render/rndstate.h"
#include "script/hyperspacegate.h"
#include "script/sp.h"
#include "shiptypes/gravwell.h"
#include "universe/attach.h"
#include "universe/shipstatics.h"
#include "universe/univ.h"
#include "universe/univdraw.h"

// Runs each ship's window through opening, crossing and closing, with the state, progress and
// effect kept in the ship's hyperspace record. Starting sets progress to 1, and each advance
// lowers it until the phase ends and the next begins again at 1. Around the drawing of a ship, the
// effect update comes first and sets the clip plane from state and progress; the window draw comes
// afterwards, turns the plane off and adds the rectangle. Attached ships take their plane from the
// host's record instead. The thresholds and factors here shape the crossing speed, which is
// slowest around the middle of the ship.
float HS_CLIPT_NEG_THRESH = -0.4f;
float HS_CLIPT_NEG_SCALAR = 0.33f;
float HS_CLIPT_NEG_FINISH = 0.9f;
float HS_CLIPT_POS_THRESH = 0.5f;
float HS_CLIPT_POS_SCALAR = 0.5f;
// Factor for progress from HS_CLIPT_POS_THRESH upward. With the values here, the crossing from 1
// to -1 takes about 3.4 divided by the rate in steps, against 2 divided by the rate at an even
// speed.
float HS_CLIPT_POS_START = 1.0f;

namespace {

// The entry of the hyperspace event list that is the window's effect.
constexpr int32_t HS_WINDOW_EFFECT_ENTRY = 2;
constexpr float HS_OPEN_CLOSE_SPEED = 2.5f; // times the rate
constexpr float HS_SIZE_MARGIN = 1.08f;     // of the window over the box
constexpr float HS_LENGTH_SHARE = 0.25f;    // of the box length: the effect's depth
constexpr float HS_EXTENT = 0.54f;          // half of the margin
constexpr float HS_LINE_REACH = 0.8f;       // of the height, each way
constexpr float HS_LINE_WIDTH = 1.5f;
constexpr float HS_OUTLINE_WIDTH = 2.0f;
constexpr float HS_LINE_SATURATION = 0.7f;
constexpr uint8_t HS_WINDOW_ALPHA = 90;
constexpr uint32_t HS_OUTLINE_LIGHTER = 40;

// The window's sizes from the ship's collision box: the width along its up
// axis (x of its frame), the height along its right axis (y), the half
// length along its heading (z), and the offset of the collision centre in
// front of the box's centre along the heading.
struct HsBox {
    float w, h, l, o;
};

// The box centre is the corner plus half the length. With a corner at -40, an extent of 100 and
// the collision centre at 12, l is 50, the box centre is 10 and o is 2. Positions measured from
// the collision centre therefore subtract o.
HsBox hsBox(const Ship* ship)
{
    const StaticsCollision& c = ship->statics->collision;
    const float l = 0.5f * c.boxExtent.z;
    return {c.boxExtent.x, c.boxExtent.y, l, c.sphereCentre.z - (c.boxCorner.z + l)};
}

bool hsMoving(int32_t state)
{
    // Relies on the six moving states being numbered without gaps, 1 to 6, between none and gone.
    return state >= HS_WINDOW_OPEN_LEAVE && state <= HS_WINDOW_CLOSE_ARRIVE;
}

// The window's plane (0, 0, c, d) for the state, with L the half length and
// p the progress; false for state 1, which cuts nothing.
bool hsPlane(int32_t state, float l, float p, float* c, float* d)
{
    // Points with c z + d >= 0 stay. With l = 100 and p = 0.5, a leaving ship keeps z <= 50 and an
    // arriving one z >= 50. Opening for arrival keeps only z >= l, which hides the ship, and
    // closing after arrival keeps z >= -l, which shows it all. The default covers no window and
    // gone as well as opening to leave.
    switch (state) {
    case HS_WINDOW_OPEN_ARRIVE: *c = 1.0f, *d = -l; return true;
    case HS_WINDOW_CROSS_LEAVE: *c = -1.0f, *d = l * p; return true;
    case HS_WINDOW_CROSS_ARRIVE: *c = 1.0f, *d = -l * p; return true;
    case HS_WINDOW_CLOSE_LEAVE: *c = -1.0f, *d = -l; return true;
    case HS_WINDOW_CLOSE_ARRIVE: *c = 1.0f, *d = l; return true;
    default: return false;
    }
}

// The point at z along the ship's heading from its collision centre.
Vector3 hsAlongHeading(const Ship* ship, float z)
{
    const Vector3 local = {0.0f, 0.0f, z};
    Vector3 world;
    mat3TransformVec(&world, &ship->rotation, &local);
    return vecAdd(ship->worldCollCentre, world);
}

void hsClipSet(float c, float d)
{
    // OpenGL transforms the equation by the model-view matrix current at this call, so the ship's
    // frame must already be loaded.
    const GLdouble equation[4] = {0.0, 0.0, double(c), double(d)};
    glDll.glClipPlane(GL_CLIP_PLANE0, equation);
    glDll.glEnable(GL_CLIP_PLANE0);
}

uint32_t hsColourOf(const Ship* ship)
{
    const uint32_t colour = univShipStaticsOf(ship)->hyperspaceColor;
    // The unset value is a marker, so statics holding exactly that colour get the default.
    return colour == HS_WINDOW_COLOUR_UNSET ? HS_WINDOW_COLOUR_DEFAULT : colour;
}

// An alpha from a share 0..1 (held within it), truncated.
uint8_t hsAlpha(float share)
{
    const float alpha = 255.0f * share;
    // Both ends are tested before the cast, since converting a float outside the byte's range is
    // undefined. A share of 0.5 gives 127.
    return alpha >= 255.0f ? 255 : alpha > 0.0f ? uint8_t(alpha) : 0;
}

void hsCorners(GLenum mode, const Vector3& centre, float hx, float hy)
{
    glDll.glBegin(mode);
    glDll.glVertex3f(centre.x - hx, centre.y - hy, centre.z);
    glDll.glVertex3f(centre.x + hx, centre.y - hy, centre.z);
    glDll.glVertex3f(centre.x + hx, centre.y + hy, centre.z);
    glDll.glVertex3f(centre.x - hx, centre.y + hy, centre.z);
    glDll.glEnd();
}

} // namespace

void hyperspaceWindowStart(Ship* ship, float rate, int32_t leaving, int32_t effect)
{
    ShipHyperspaceRecord* record = spShipHyperspaceRecord(ship);
    if (record == nullptr) {
        return;
    }
    record->windowSliceRate = rate;
    record->windowProgress = 1.0f;
    record->windowState = leaving != 0 ? HS_WINDOW_OPEN_LEAVE : HS_WINDOW_OPEN_ARRIVE;
    record->windowEffect = nullptr;
    // Runs before the effect checks below, so the ship's damage effects stop even when the window
    // gets no particle effect.
    dmgClearLevelEffects(ship, DMG_LEVELS);
    const EtgEventList* list = etgHyperspaceEvent;
    // The window itself is already started; failing any of these tests only leaves it without
    // particles.
    if (effect == 0 || glCapIsFast(GL_BLEND) == 0 || list == nullptr || list->count <= HS_WINDOW_EFFECT_ENTRY ||
        list->effects[HS_WINDOW_EFFECT_ENTRY] == nullptr) {
        return;
    }
    const HsBox box = hsBox(ship);
    // Half the scaled length ahead of the box centre, which is the ship's bow.
    const Vector3 at = hsAlongHeading(ship, box.l * ship->drawScale - box.o);
    // The parameters are passed as the raw bits of floats. The width starts at 0 because progress
    // is 1 and the window has not opened yet.
    const uint32_t parameters[3] = {std::bit_cast<uint32_t>(0.0f), std::bit_cast<uint32_t>(HS_SIZE_MARGIN * box.h),
                                    std::bit_cast<uint32_t>(HS_LENGTH_SHARE * box.l)};
    record->windowEffect = etgStartEffect(list->effects[HS_WINDOW_EFFECT_ENTRY], ship, &at, &ship->velocity,
                                          &ship->rotation, 1.0f, EFFECT_FollowScale, 3, parameters);
    // The particles created by the start need their size now, before the first draw updates it.
    hyperspaceWindowEffectSize(ship);
}

void hyperspaceWindowAdvance(Ship* ship)
{
    ShipHyperspaceRecord* record = spShipHyperspaceRecord(ship);
    if (record == nullptr || !hsMoving(record->windowState)) {
        return;
    }
    const int32_t state = record->windowState;
    const float r = record->windowSliceRate;
    float p = record->windowProgress;
    float limit = 0.0f;
    if (state == HS_WINDOW_CROSS_LEAVE || state == HS_WINDOW_CROSS_ARRIVE) {
        float factor;
        if (p < 0.0f) {
            // At a rate of 0.1, progress falls by 0.1 a step from 1 to 0.5, by 0.05 down to 0, by
            // 0.033 down to -0.4 and by 0.09 to the end. A value exactly on a threshold takes the
            // outer, faster factor.
            factor = p <= HS_CLIPT_NEG_THRESH ? HS_CLIPT_NEG_FINISH : HS_CLIPT_NEG_SCALAR;
        } else {
            factor = p < HS_CLIPT_POS_THRESH ? HS_CLIPT_POS_SCALAR : HS_CLIPT_POS_START;
        }
        p -= factor * r;
        limit = -1.0f;
    } else {
        // At a rate of 0.1 this is 0.25 a step: 0.75, 0.5, 0.25, 0 and then -0.25, which ends the
        // phase on the fifth step.
        p -= HS_OPEN_CLOSE_SPEED * r;
    }
    record->windowProgress = p;
    if (!(p < limit)) {
        return;
    }
    if ((record->windowFlags & HS_WINDOW_HOLD) != 0) {
        // Progress is pinned at the limit, so the next step with a positive rate falls below it
        // again and repeats this test. Once the flag is cleared, the window moves on.
        record->windowProgress = limit;
        return;
    }
    // Set before the switch as the start value of the next phase; the held cases and the finish
    // overwrite it.
    record->windowProgress = 1.0f;
    switch (state) {
    case HS_WINDOW_OPEN_LEAVE:
        if (singlePlayerGame == 0 && gravWellInField(ship) != 0) {
            // Zero keeps the window fully open in front of the ship, and the field is tested again
            // on the following step.
            record->windowProgress = 0.0f;
        } else {
            record->windowState = HS_WINDOW_CROSS_LEAVE;
        }
        break;
    case HS_WINDOW_OPEN_ARRIVE:
        if (singlePlayerGame != 0 && spArrivalHold != 0) {
            // Held in the same way, the arriving ship stays hidden behind its open window until
            // spArrivalHold is cleared.
            record->windowProgress = 0.0f;
        } else {
            record->windowState = HS_WINDOW_CROSS_ARRIVE;
        }
        break;
    case HS_WINDOW_CROSS_LEAVE: record->windowState = HS_WINDOW_CLOSE_LEAVE; break;
    case HS_WINDOW_CROSS_ARRIVE: record->windowState = HS_WINDOW_CLOSE_ARRIVE; break;
    // Reached by the two closing states. The state is still unchanged here, and the finish needs
    // it to tell leaving from arriving.
    default: hyperspaceWindowFinish(ship); break;
    }
}

void hyperspaceWindowFinish(Ship* ship)
{
    ShipHyperspaceRecord* record = spShipHyperspaceRecord(ship);
    if (record == nullptr) {
        return;
    }
    record->windowProgress = -2.0f;
    record->windowSliceRate = 0.0f;
    // Only a window in its closing phase for leaving ends as gone; finishing from any other state,
    // even while still crossing, gives none.
    record->windowState = record->windowState == HS_WINDOW_CLOSE_LEAVE ? HS_WINDOW_GONE : HS_WINDOW_NONE;
    if (Effect* effect = record->windowEffect) {
        // The record lets go of the effect before it is torn down, so later sizing and placing
        // find null.
        record->windowEffect = nullptr;
        etgEffectFreeParts(effect);
        univUnlinkEffectObject(effect);
    }
}

void hyperspaceWindowEffectSize(Ship* ship)
{
    const ShipHyperspaceRecord* record = spShipHyperspaceRecord(ship);
    Effect* effect = record != nullptr ? record->windowEffect : nullptr;
    if (effect == nullptr) {
        return;
    }
    const HsBox box = hsBox(ship);
    const float p = record->windowProgress;
    float width = HS_SIZE_MARGIN * box.w;
    if (record->windowState == HS_WINDOW_OPEN_LEAVE || record->windowState == HS_WINDOW_OPEN_ARRIVE) {
        // Opening widens from 0 to full and closing narrows back. For a box 100 wide at progress
        // 0.25, the opening width is 1.08 * 100 * 0.75 = 81 and the closing width 27. The crossing
        // keeps the full 108.
        width *= 1.0f - p;
    } else if (record->windowState == HS_WINDOW_CLOSE_LEAVE || record->windowState == HS_WINDOW_CLOSE_ARRIVE) {
        width *= p;
    }
    const float size[3] = {width, HS_SIZE_MARGIN * box.h, HS_LENGTH_SHARE * box.l};
    for (int32_t i = 0; i < effect->partSystemCount; ++i) {
        auto* system = static_cast<PartSystem*>(effect->partSystems[i]);
        if (system == nullptr) {
            continue;
        }
        system->flags |= PART_XYZ_SCALE;
        Particle* particles = partParticles(system);
        for (int32_t k = 0; k < system->count; ++k) {
            // The size goes into the tumble values, with the scale flag set on both the system and
            // each particle. The effect update repeats this, so particles added since then are
            // sized too.
            particles[k].flags |= PART_P_XYZ_SCALE;
            for (int32_t axis = 0; axis < 3; ++axis) {
                particles[k].tumble[axis] = size[axis];
            }
        }
    }
}

int32_t hyperspaceShipUnattached(const Ship* ship)
{
    const ShipAttachment* attached = attachRecord(ship);
    return attached == nullptr || attached->host == nullptr ? 1 : 0;
}

void hyperspaceHostClipEquation(const Ship* host, double out[4])
{
    out[0] = out[1] = out[3] = 0.0;
    out[2] = 1.0;
    const ShipHyperspaceRecord* record = spShipHyperspaceRecord(host);
    float c = 0.0f;
    float d = 0.0f;
    // The half length is left unscaled because the caller applies the host's draw scale through
    // the matrix.
    if (record != nullptr && hsPlane(record->windowState, hsBox(host).l, record->windowProgress, &c, &d)) {
        out[2] = double(c);
        out[3] = double(d);
    }
}

void hyperspaceEffectUpdate(Ship* ship, int32_t own)
{
    ShipHyperspaceRecord* record = spShipHyperspaceRecord(ship);
    if (record == nullptr) {
        return;
    }
    if (own == 0) {
        const ShipAttachment* attached = attachRecord(ship);
        const Ship* host = attached != nullptr ? attached->host : nullptr;
        if (host == nullptr) {
            return;
        }
        double equation[4];
        hyperspaceHostClipEquation(host, equation);
        // The plane is set in the host's frame within the scene's view.
        Matrix4 frame;
        mat4FromMat3Pos(&frame, &host->rotation, &host->worldCollCentre);
        glDll.glPushMatrix();
        // The current matrix belongs to the attached ship, so it is replaced by the scene's view
        // and the host's frame and scale. A host with l = 100 at progress 0.5 and draw scale 2
        // cuts at 100 along its heading.
        glDll.glLoadMatrixf(rndSceneModelView);
        glDll.glMultMatrixf(reinterpret_cast<const GLfloat*>(&frame));
        glDll.glScalef(host->drawScale, host->drawScale, host->drawScale);
        glDll.glClipPlane(GL_CLIP_PLANE0, equation);
        glDll.glEnable(GL_CLIP_PLANE0);
        // The plane was transformed when it was given, so restoring the attached ship's matrix
        // does not move it.
        glDll.glPopMatrix();
        return;
    }
    const int32_t state = record->windowState;
    if (state < HS_WINDOW_NONE || state > HS_WINDOW_GONE) {
        debugFatalExitf(__FILE__, __LINE__, "unknown hyperspace state %d", state);
    }
    hyperspaceWindowEffectSize(ship);
    const HsBox box = hsBox(ship);
    float c = 0.0f;
    float d = 0.0f;
    // Opening to leave also returns here; its effect is placed by the window draw instead.
    if (!hsPlane(state, box.l, record->windowProgress, &c, &d)) {
        return;
    }
    if (Effect* effect = record->windowEffect) {
        float ec = c;
        float ed = d;
        if (state == HS_WINDOW_CLOSE_LEAVE && spHyperspaceFails != 0) {
            ec = 1.0f, ed = 0.0f;
        }
        // The plane crosses the heading at z = -d / c, and as c is 1 or -1 this equals -c * d. For
        // a leaving ship with d = l * p that is l * p, the centre of the drawn rectangle before
        // scale and offset.
        effect->position = hsAlongHeading(ship, -ec * ed * ship->drawScale - box.o);
    }
    if (spHyperspaceFails == 0) {
        hsClipSet(c, d);
    }
}

void hyperspaceWindowDraw(Ship* ship, int32_t own)
{
    // Comes before the early returns, because attached ships and ships whose window is not drawn
    // may also have had the plane set.
    glDll.glDisable(GL_CLIP_PLANE0);
    const ShipHyperspaceRecord* record = spShipHyperspaceRecord(ship);
    if (hyperspaceWindowsDrawn == 0 || own == 0 || record == nullptr || !hsMoving(record->windowState)) {
        return;
    }
    Matrix4 frame;
    // The frame holds rotation and position but no scale, which is why the z values below are
    // multiplied by the draw scale.
    mat4FromMat3Pos(&frame, &ship->rotation, &ship->worldCollCentre);
    glDll.glPushMatrix();
    glDll.glMultMatrixf(reinterpret_cast<const GLfloat*>(&frame));
    rndSetAdditiveBlend(1);
    const int lighting = rndSetLighting(0);
    rndSetTexturing(0);
    rndSetCulling(0);
    glDll.glEnable(GL_BLEND);
    glDll.glDepthMask(GL_FALSE);
    const uint32_t colour = hsColourOf(ship);
    const HsBox box = hsBox(ship);
    const float s = ship->drawScale;
    const float p = record->windowProgress;
    switch (record->windowState) {
    case HS_WINDOW_OPEN_LEAVE:
    case HS_WINDOW_OPEN_ARRIVE: {
        const Vector3 centre = {0.0f, 0.0f, box.l * s - box.o};
        hyperspaceWindowQuadDraw(&centre, box.h, (1.0f - p) * box.w, HS_WINDOW_ALPHA, 1, colour);
        if (record->windowEffect != nullptr) {
            // Keeps the particles at the bow with the rectangle as the ship moves.
            record->windowEffect->position = hsAlongHeading(ship, centre.z);
        }
        // The line fades as the rectangle widens: at progress 0.75 the rectangle has a quarter of
        // its width and the line an alpha of 191. Closing reverses this, so the line brightens as
        // the window narrows.
        hyperspaceWindowLineDraw(&centre, box.h, HS_LINE_WIDTH, hsAlpha(p), colour);
        break;
    }
    case HS_WINDOW_CROSS_LEAVE:
    case HS_WINDOW_CROSS_ARRIVE: {
        // Progress from 1 to -1 carries the rectangle from the bow through the box centre to the
        // stern.
        const Vector3 centre = {0.0f, 0.0f, box.l * p * s - box.o};
        hyperspaceWindowQuadDraw(&centre, box.h, box.w, HS_WINDOW_ALPHA, 1, colour);
        break;
    }
    default: {
        // Closing normally happens at the stern, where the crossing ended; with spHyperspaceFails
        // set it happens at the bow.
        const float z = (spHyperspaceFails != 0 ? box.l : -box.l) * s - box.o;
        const Vector3 centre = {0.0f, 0.0f, z};
        hyperspaceWindowQuadDraw(&centre, box.h, p * box.w, HS_WINDOW_ALPHA, 1, colour);
        hyperspaceWindowLineDraw(&centre, box.h, HS_LINE_WIDTH, hsAlpha(1.0f - p), colour);
        break;
    }
    }
    glDll.glDepthMask(GL_TRUE);
    glDll.glDisable(GL_BLEND);
    rndSetLighting(lighting);
    rndSetCulling(1);
    rndSetAdditiveBlend(0);
    glDll.glPopMatrix();
}

void hyperspaceWindowQuadDraw(const Vector3* centre, float h, float w, uint8_t alpha, int32_t outline, uint32_t colour)
{
    const GLubyte red = GLubyte(colour);
    const GLubyte green = GLubyte(colour >> 8);
    const GLubyte blue = GLubyte(colour >> 16);
    glDll.glColor4ub(red, green, blue, alpha);
    hsCorners(GL_QUADS, *centre, HS_EXTENT * w, HS_EXTENT * h);
    if (outline == 0) {
        return;
    }
    glDll.glLineWidth(HS_OUTLINE_WIDTH);
    // Only red and green are raised, so the default 70, 90, 255 gets an outline of 110, 130, 255,
    // the same as a gate's.
    glDll.glColor4ub(GLubyte(red + HS_OUTLINE_LIGHTER), GLubyte(green + HS_OUTLINE_LIGHTER), blue, alpha);
    hsCorners(GL_LINE_LOOP, *centre, HS_EXTENT * w, HS_EXTENT * h);
    glDll.glLineWidth(1.0f);
}

void hyperspaceWindowLineDraw(const Vector3* centre, float h, float lineWidth, uint8_t alpha, uint32_t colour)
{
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    hyperspaceColourDesaturate(colour, HS_LINE_SATURATION, &red, &green, &blue);
    glDll.glColor4ub(red, green, blue, alpha);
    glDll.glLineWidth(lineWidth);
    glDll.glBegin(GL_LINES);
    // Reaches 0.8 h each way against the rectangle's 0.54 h, so the line sticks out by 0.26 h at
    // both ends.
    glDll.glVertex3f(centre->x, centre->y - HS_LINE_REACH * h, centre->z);
    glDll.glVertex3f(centre->x, centre->y + HS_LINE_REACH * h, centre->z);
    glDll.glEnd();
    glDll.glLineWidth(1.0f);
}

void hyperspaceColourDesaturate(uint32_t colour, float factor, uint8_t* red, uint8_t* green, uint8_t* blue)
{
    float hue = 0.0f;
    float saturation = 0.0f;
    float value = 0.0f;
    colorToHSV(&hue, &saturation, &value, float(colour & 0xffu) / 255.0f, float((colour >> 8) & 0xffu) / 255.0f,
               float((colour >> 16) & 0xffu) / 255.0f);
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    // Hue and value stay, so the strongest channel is unchanged and the others move towards it.
    // The default 70, 90, 255 at a factor of 0.7 becomes about 125, 139, 255.
    colorFromHSV(&r, &g, &b, hue, saturation * factor, value);
    const auto byte = [](float share) {
        return share <= 0.0f ? uint8_t(0) : share >= 1.0f ? uint8_t(255) : uint8_t(share * 255.0f);
    };
    *red = byte(r);
    *green = byte(g);
    *blue = byte(b);
}

void hyperspaceGatesShow(int32_t flag)
{
    // The sense is inverted: a flag other than 0 hides the ships' windows. The gates' own
    // rectangles do not depend on it.
    hyperspaceWindowsDrawn = flag != 0 ? 0 : 1;
}
