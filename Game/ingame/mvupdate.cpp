// The move interface's frame: the destination follows the mouse over the
// move plane or in height, is held within the reach of the game view and the
// world, and the pie, the lines, the ships' feet and the readout are drawn.
#include <GL/gl.h>

#include <cmath>
#include <cstdio>

#include "audio/soundevent.h"
#include "core/main.h"
#include "core/tweakfiles.h"
#include "ingame/mr.h"
#include "ingame/mv.h"
#include "ingame/sm.h"
#include "orders/cmd.h"
#include "orders/cmdentry.h"
#include "orders/sel.h"
#include "orders/sellist.h"
#include "render/camera.h"
#include "render/clip.h"
#include "render/fontreg.h"
#include "render/glcap.h"
#include "render/gldll.h"
#include "render/glfont.h"
#include "render/prim.h"
#include "render/rndstate.h"
#include "shiptypes/proximitysensor.h"
#include "ui/mouse.h"
#include "universe/shipstatics.h"
#include "universe/univ.h"

namespace {

// The scene's matrices of the frame.
Matrix4 mvModelView;
Matrix4 mvProjection;
// The destination lines' colour chosen by the pie for the frame.
uint32_t mvLineColour = 0;

// The pie's radius as a share of the eye's distance from the selection centre, so the pie looks
// about equally large at any zoom: at distance 4000 it is 3000 units.
constexpr float MV_PIE_RADIUS = 0.75f;
constexpr int32_t MV_PIE_SEGMENTS = 32;
// A smaller height offset than this, up or down, is drawn as if the destination lay on the move
// plane.
constexpr float MV_HEIGHT_LINE_MIN = 2.0f;
// The tilt as a share of the distance handed to mvRayTilt: at distance 10000 the ray's coordinate
// ends up 0.1 past the eye's.
constexpr float MV_RAY_TILT = 0.00001f;
constexpr float MV_CLOSEST_FACTOR = 0.03f;
constexpr float MV_CLOSEST_FLOOR = 200.0f;
// Bounds the foot circles of one frame; ships past the limit still get their line.
constexpr int32_t MV_FOOT_CIRCLES_MAX = 256;
constexpr uint32_t MV_SOUND_CLOSEST = 267;
constexpr int32_t MV_READOUT_OFFSET = 10;
constexpr int32_t MV_COST_GAP = 12;

// The ray from the eye through the mouse pixel.
void mvMouseRayGet(Vector3* eye, Vector3* rayPoint, float* eyeDistance)
{
    *eye = camCurrent->eyeposition;
    *eyeDistance = vecLength(eye);
    // The second ray point lies along the pick direction, scaled by the eye's distance from the
    // world origin. The same distance goes back to the caller as the scale of mvRayTilt.
    Vector3 direction;
    camPickRay(&direction, camCurrent, static_cast<float>(mouseCursorX), static_cast<float>(mouseCursorY),
               static_cast<float>(mainScreenWidth), static_cast<float>(mainScreenHeight));
    *rayPoint = vecAdd(*eye, vecScaled(direction, *eyeDistance));
}

// Keeps the ray from running parallel to (or away from) the plane where the
// coordinate equals the plane's: tilts the ray's coordinate just towards it.
float mvRayTilt(float eye, float ray, float plane, float distance)
{
    // From on or above the plane the ray has to lead down. With eye 500, plane 0, distance 1000
    // and ray 510 the result is 499.99, so the line meets the plane far ahead instead of behind
    // the eye.
    if (eye >= plane) {
        return ray >= eye ? eye - MV_RAY_TILT * distance : ray;
    }
    // The last test is a strict "less than", so a level ray is first pushed below the eye for it
    // to catch. With eye 0 and distance 1000 the ray goes 0, -0.01, then 0.01; otherwise it would
    // stay parallel to the plane.
    if (ray == eye) {
        ray = eye - MV_RAY_TILT * distance;
    }
    return ray < eye ? eye + MV_RAY_TILT * distance : ray;
}

// Copies the matrices GL holds at the moment of the call, so the scene's camera must already be
// loaded. The projections of the frame (cursor, height line, circles, readout) use these copies.
void mvMatricesRead()
{
    glDll.glGetFloatv(GL_MODELVIEW_MATRIX, &mvModelView.m11);
    glDll.glGetFloatv(GL_PROJECTION_MATRIX, &mvProjection.m11);
}

// Holds the cursor on the vertical line of the previous frame (height editing).
void mvCursorOnHeightLine()
{
    if (!mvHeightScreenLine.visible) {
        return;
    }
    // The stored line counts y upwards from the bottom of the screen, the mouse downwards from the
    // top. On a screen 600 high, y2 = 500 gives top 99 and y1 = 100 gives bottom 499; top stays
    // above bottom because mvHeightLineProject sorts the ends.
    const int32_t h1 = mainScreenHeight - 1;
    const float x1 = mvHeightScreenLine.a.x;
    const float y1 = mvHeightScreenLine.a.y;
    const float x2 = mvHeightScreenLine.b.x;
    const float y2 = mvHeightScreenLine.b.y;
    int32_t y = mouseCursorY;
    const auto top = static_cast<int32_t>(static_cast<float>(h1) - y2);
    const auto bottom = static_cast<int32_t>(static_cast<float>(h1) - y1);
    y = y < top ? top : (y > bottom ? bottom : y);
    float x = static_cast<float>(mouseCursorX);
    // Interpolates x along the line for the clamped y. With ends (300, 100) and (320, 500) and top
    // 99, a cursor at y 199 gets 320 + 100 * -20 / 400 = 315. A line without screen height would
    // divide by zero, so the mouse's own x is kept.
    if (y2 != y1) {
        x = x2 + static_cast<float>(y - top) * (x1 - x2) / (y2 - y1);
    }
    // Converting an infinite or NaN value to an integer is undefined, so the cursor stays put in
    // that case.
    if (std::isfinite(x)) {
        mouseCursorMoveTo(static_cast<int32_t>(x), y);
    }
}

// Crosses the mouse ray with the horizontal plane through the selection centre and takes the
// destination's x and y from there. The tilt comes before the crossing, as a level ray would have
// none.
void mvPlaneEdit(const Vector3& centre, const Vector3& delta)
{
    Vector3 eye;
    Vector3 ray;
    float distance = 0.0f;
    mvMouseRayGet(&eye, &ray, &distance);
    ray.z = mvRayTilt(eye.z, ray.z, centre.z, distance);
    vecLineAtZ(&mvPlanePoint, &eye, &ray, centre.z);
    // The height is not edited here; it only travels with the selection, which keeps the
    // destination's offset from the plane.
    mvDestination.z += delta.z;
    mvDestination.x = mvPlanePoint.x;
    mvDestination.y = mvPlanePoint.y;
}

// Crosses the mouse ray with an upright plane through the destination's foot and reads the height
// off the crossing. The cursor is put on the height line first, because the ray is built from the
// mouse position.
void mvHeightEdit(const Vector3& delta)
{
    mvCursorOnHeightLine();
    Vector3 eye;
    Vector3 ray;
    float distance = 0.0f;
    mvMouseRayGet(&eye, &ray, &distance);
    // The plane point still belongs to the previous frame, so its x and y are moved along with the
    // selection before the ray is crossed.
    const Vector3 foot = {mvPlanePoint.x + delta.x, mvPlanePoint.y + delta.y, mvPlanePoint.z};
    Vector3 point;
    // The plane is chosen by the signed differences, as the game always did.
    if (eye.x - foot.x > eye.y - foot.y) {
        ray.x = mvRayTilt(eye.x, ray.x, foot.x, distance);
        vecLineAtX(&point, &eye, &ray, foot.x);
    } else {
        ray.y = mvRayTilt(eye.y, ray.y, foot.y, distance);
        vecLineAtY(&point, &eye, &ray, foot.y);
    }
    // A crossing that yields no number leaves the previous height offset in force instead of
    // spreading NaN into the destination.
    if (!std::isnan(point.z)) {
        mvHeightOffset = point.z - mvPlanePoint.z;
    }
    mvDestination = {mvPlanePoint.x, mvPlanePoint.y, mvPlanePoint.z + mvHeightOffset};
    // Moved only after the destination is built from the old point; mvUpdate then copies the moved
    // x and y onto the destination.
    mvPlanePoint = vecAdd(mvPlanePoint, delta);
}

// The game view's reach: horizontally and in height from the selection centre.
void mvReachLimit(const Vector3& centre)
{
    // Shortens the horizontal offset without turning it. With a reach of 1000, an offset of (1200,
    // 1600) is 2000 long, so the scale 0.5 makes it (600, 800).
    const float dx = mvDestination.x - centre.x;
    const float dy = mvDestination.y - centre.y;
    const float horizontal = std::sqrt(dx * dx + dy * dy);
    if (horizontal > pieMaxMoveHorizontal) {
        const float scale = pieMaxMoveHorizontal / horizontal;
        mvDestination.x = centre.x + dx * scale;
        mvDestination.y = centre.y + dy * scale;
        // The plane point follows the shortened destination, and its z is set before the height
        // below is measured from it.
        mvPlanePoint = {mvDestination.x, mvDestination.y, centre.z};
    }
    // Dividing by the absolute value keeps the sign: with a limit of 2000, a height of -3000
    // becomes -2000.
    const float v = mvDestination.z - mvPlanePoint.z;
    if (std::fabs(v) > pieMaxMoveVertical) {
        mvDestination.z = mvPlanePoint.z + v * pieMaxMoveVertical / std::fabs(v);
    }
}

// Projects the upright line through the plane point over the world's whole height.
// mvCursorOnHeightLine uses the result in the next frame, since mvUpdate calls this after the
// height edit.
void mvHeightLineProject()
{
    const Vector3 low = {mvPlanePoint.x, mvPlanePoint.y, -smUniverseSizeZ};
    const Vector3 high = {mvPlanePoint.x, mvPlanePoint.y, smUniverseSizeZ};
    Vector3 a;
    Vector3 b;
    mvHeightScreenLine.visible = clipLineDraw(low, high, &mvModelView.m11, &mvProjection.m11, &a, &b);
    // Which world end appears lower depends on the view. Sorting makes a the lower end on the
    // screen, the order mvCursorOnHeightLine needs for its clamp.
    if (b.y < a.y) {
        const Vector3 t = a;
        a = b;
        b = t;
    }
    mvHeightScreenLine.a = a;
    mvHeightScreenLine.b = b;
}

// Runs once per request: puts the mouse cursor over the point being edited, so that the following
// edit starts from there and the destination does not jump to wherever the mouse was.
void mvCursorResyncStep(const Vector3& delta)
{
    if (mvMode == MV_PLANE) {
        const Vector3 plane = vecAdd(mvPlanePoint, delta);
        const Vector3 destination = vecAdd(mvDestination, delta);
        mvCursorToPoint(&mvModelView, &mvProjection, &plane);
        // When both points fall together on the screen the height is dropped. The plane point is
        // taken without delta because mvPlaneEdit adds delta.z later in the same frame.
        if (mvPointsCoincide(&mvModelView, &mvProjection, &plane, &destination)) {
            mvDestination = mvPlanePoint;
            mvHeightOffset = 0.0f;
        }
    } else {
        const Vector3 destination = vecAdd(mvDestination, delta);
        mvCursorToPoint(&mvModelView, &mvProjection, &destination);
    }
    mvCursorResync = 0;
}

// The font selection is shared state, so the previous font is put back after printing.
void mvTextAt(int32_t x, int32_t y, uint32_t colour, const char* text)
{
    const int32_t previous = glfontSelect(mvReadoutFont);
    glfontPrint(x, y, colour, text);
    glfontSelect(previous);
}

} // namespace

// Scales a world radius so that its projected size stays within the pie's circle limits, and picks
// the segments from the corrected size. A radius of 100 projected at half the minimum comes back
// as 200. It needs the matrices read by mvMatricesRead.
void mvCircleSizeClamp(const Vector3* centre, float worldRadius, float* outRadius, int32_t* outSegments)
{
    float x = 0.0f;
    float y = 0.0f;
    float r = 0.0f;
    selPointScreenProject(&mvModelView, &mvProjection, centre, worldRadius, &x, &y, &r);
    mvCircleSegments(0.0f); // the limits follow the screen width
    if (r > pieCircleSizeMax) {
        worldRadius *= pieCircleSizeMax / r;
        r = pieCircleSizeMax;
    }
    // A circle behind the camera (no projected size) keeps its radius.
    if (r > 0.0f && r < pieCircleSizeMin) {
        worldRadius *= pieCircleSizeMin / r;
        r = pieCircleSizeMin;
    }
    *outRadius = worldRadius;
    *outSegments = mvCircleSegments(r);
}

// Yields 1 only when each selected ship has an attack order and at least one of them can fire
// while moving. Three attacking fighters give 0, two fighters with a ship able to do both give 1,
// and an empty selection gives 0.
int32_t mvSelectionIsAttacking()
{
    int32_t cannotMoveAndAttack = 0;
    for (int32_t i = 0; i < selCurrent->numShips; i++) {
        const Ship* ship = selCurrent->ship[i];
        const GroupOrder* order = cmdShipOrderGet(&universe.orders, ship);
        if (order == nullptr || order->type != ORDER_ATTACK) {
            return 0;
        }
        const ShipStatics* statics = univShipStaticsOf(ship);
        if (statics->shipclass == CLASS_Corvette || statics->shipclass == CLASS_Fighter ||
            statics->cantMoveAndAttack) {
            cannotMoveAndAttack++;
        }
    }
    return cannotMoveAndAttack == selCurrent->numShips ? 0 : 1;
}

// Asks whether the ships could fire from the destination: each one needs at least one target of
// its order in range of mvDestination, not of its present position. The three types skipped at the
// top don't count against the answer.
int32_t mvTargetsInRange()
{
    for (int32_t i = 0; i < selCurrent->numShips; i++) {
        const Ship* ship = selCurrent->ship[i];
        if (ship->shipType == CloakGenerator || ship->shipType == DFGFrigate || ship->shipType == GravWellGenerator) {
            continue;
        }
        const GroupOrder* order = cmdShipOrderGet(&universe.orders, ship);
        if (order == nullptr || order->targets == nullptr || order->targets->numShips == 0) {
            return 0;
        }
        // The range depends on the ship's current tactics and is already squared, so it is
        // compared with a squared distance: a range of 300 is held as 90000.
        const float range = univShipStaticsOf(ship)->bulletRangeSquared[ship->tactics];
        bool near = false;
        for (int32_t t = 0; t < order->targets->numShips && !near; t++) {
            near = vecDistanceSquared(mvDestination, order->targets->ship[t]->position) <= range;
        }
        if (!near) {
            return 0;
        }
    }
    return 1;
}

// Besides drawing, this sets mvLineColour, which mvHeightLineDraw reads, so the pie has to be
// drawn first in a frame. The attack colours take precedence over the hyperspace ones.
void mvPieDraw(float cameraDistance)
{
    uint32_t pie = TW_MOVE_PIZZA_COLOR;
    uint32_t spokes = TW_MOVE_SPOKE_COLOR;
    mvLineColour = TW_MOVE_POINT_LINE_COLOR;
    if (mvSelectionIsAttacking()) {
        pie = TW_MOVE_ATTACK_PIE_COLOR;
        spokes = TW_MOVE_ATTACK_SPOKE_COLOR;
        mvLineColour = mvTargetsInRange() ? TW_MOVE_ATTACK_POINT_LINE_COLOR_IN_RANGE
                                          : TW_MOVE_ATTACK_POINT_LINE_COLOR_NOT_IN_RANGE;
    } else if (smHyperspaceMode) {
        pie = TW_MOVE_HYPERSPACE_COLOUR;
        spokes = TW_MOVE_SPOKE_HYPERSPACE_COLOR;
        mvLineColour = TW_MOVE_POINT_HYPERSPACE_LINE_COLOR;
    }
    const Vector3 c = selCentre;
    const float r = MV_PIE_RADIUS * cameraDistance;
    primCircleFrameZ3D(&c, r, MV_PIE_SEGMENTS, pie);
    const Vector3 north = {c.x, c.y + r, c.z};
    const Vector3 south = {c.x, c.y - r, c.z};
    const Vector3 west = {c.x - r, c.y, c.z};
    const Vector3 east = {c.x + r, c.y, c.z};
    primLine3D(&c, &north, spokes);
    primLine3D(&c, &south, spokes);
    primLine3D(&west, &east, spokes);
    float radius = 0.0f;
    int32_t segments = 0;
    // The ring on the move plane shows the selection's radius at the destination, resized where it
    // would look too small or too large.
    mvCircleSizeClamp(&mvPlanePoint, selRadius, &radius, &segments);
    primCircleFrameZ3D(&mvPlanePoint, radius, segments, mvLineColour);
}

// Draws one line to the centre while the destination is on the plane, otherwise a triangle of
// destination, plane point and centre with a ring at the destination. The unnamed parameter only
// fits the hook's signature.
void mvHeightLineDraw(float)
{
    const Vector3 c = selCentre;
    // Only the line to the centre is dashed, and only where stippling is fast; the state is
    // switched off again before the other sides are drawn.
    const bool stipple = glCapIsFast(GL_LINE_STIPPLE) != 0;
    if (stipple) {
        glDll.glLineStipple(1, mvStipplePattern);
        glDll.glEnable(GL_LINE_STIPPLE);
    }
    const bool onPlane = std::fabs(mvHeightOffset) < MV_HEIGHT_LINE_MIN;
    primLine3D(onPlane ? &mvPlanePoint : &mvDestination, &c, mvLineColour);
    if (stipple) {
        glDll.glDisable(GL_LINE_STIPPLE);
    }
    if (onPlane) {
        return;
    }
    primLine3D(&mvDestination, &mvPlanePoint, mvLineColour);
    primLine3D(&mvPlanePoint, &c, mvLineColour);
    float radius = 0.0f;
    int32_t segments = 0;
    mvCircleSizeClamp(&mvDestination, selRadius, &radius, &segments);
    primCircleFrameZ3D(&mvDestination, radius, segments, mvLineColour);
}

// Drops an upright line from each visible ship to the height of the selection centre, and on the
// same walk looks for the ship whose foot is nearest the plane point.
void mvShipLinesDraw(float cameraDistance)
{
    const float h = selCentre.z;
    const Vector3 p = mvPlanePoint;
    Ship* best = nullptr;
    float bestDistance = 1e21f;
    bool bestCircled = false;
    int32_t circles = 0;
    // One line state for every ship's line and foot circle.
    primLinesBegin3D();
    for (ListNode* node = universe.drawList.head; node != nullptr; node = node->next) {
        auto* object = static_cast<UnivObject*>(node->object);
        if (object->objtype != OBJ_ShipType || (object->flags & SOF_Dead) != 0) {
            continue;
        }
        auto* ship = static_cast<Ship*>(object);
        if (ship->shipType == Drone) {
            continue;
        }
        // Another player's cloaked ship must not be given away by its line unless a proximity
        // sensor reveals it; the local player's own are shown.
        if ((ship->flags & SOF_Cloaked) != 0 && ship->owner != universe.curPlayer &&
            !proximityShipSeenByPlayer(universe.curPlayer, ship)) {
            continue;
        }
        const Vector3 s = ship->position;
        const Vector3 foot = {s.x, s.y, h};
        // The highlighted ship is the one found in the previous frame, as this frame's is known
        // only after the walk.
        const uint32_t colour = ship == mvClosestShip ? TW_SHIP_LINE_CLOSEST_COLOR : TW_SHIP_LINE_COLOR;
        primLine3D(&s, &foot, colour);
        bool circled = false;
        const float size = univShipStaticsOf(ship)->collision.collspheresize;
        // A ship whose collision sphere touches the plane needs no foot circle: with size 50 and a
        // height of 40 only the line is drawn.
        if (std::fabs(s.z - h) > size) {
            float x = 0.0f;
            float y = 0.0f;
            float r = 0.0f;
            selPointScreenProject(&mvModelView, &mvProjection, &foot, size, &x, &y, &r);
            if (r > 0.0f && circles < MV_FOOT_CIRCLES_MAX) {
                primCircleFrameZ3D(&foot, size, mvCircleSegments(r), colour);
                circles++;
                circled = true;
            }
        }
        // The sum of the two differences stands in for the true distance: 300 and 400 count as
        // 700, not 500. The reach below is measured the same way.
        const float m = std::fabs(p.x - foot.x) + std::fabs(p.y - foot.y);
        if (m < bestDistance) {
            bestDistance = m;
            best = ship;
            bestCircled = circled;
        }
    }
    primLinesEnd3D();
    // The reach grows with the zoom but has a floor: distance 5000 would give 150 and is raised to
    // 200, distance 10000 gives 300.
    const float reach = std::fmax(MV_CLOSEST_FACTOR * cameraDistance, MV_CLOSEST_FLOOR);
    Ship* closest = best != nullptr && bestDistance <= reach ? best : nullptr;
    // Sounds only when the nearest ship changes to an unselected one with a foot circle, so
    // resting on a ship does not repeat it.
    if (closest != nullptr && closest != mvClosestShip && !selListHasShip(selCurrent, closest) && bestCircled) {
        soundEventPlaySound(nullptr, MV_SOUND_CLOSEST, nullptr);
    }
    mvClosestShip = closest;
}

void mvDistanceReadoutDraw(const Vector3* destination, const Vector3* centre)
{
    const Vector3 d = vecSub(*destination, *centre);
    const auto distance = static_cast<float>(mathFastSqrt(vecLengthSquared(d)));
    mvLastDistance = distance;
    mvLastHeight = destination->z - centre->z;
    char text[32];
    mvDistanceText(text, sizeof text, distance);
    int32_t x = mouseCursorX + MV_READOUT_OFFSET;
    int32_t y = mouseCursorY + MV_READOUT_OFFSET;
    // While a right-button hold is being handled the text stands by the projected destination
    // instead of the cursor.
    if (mrRightHoldHandler != mrIdleHold) {
        float sx = 0.0f;
        float sy = 0.0f;
        float r = 0.0f;
        selPointScreenProject(&mvModelView, &mvProjection, destination, 0.0f, &sx, &sy, &r);
        x = selNormToPixelX(sx) + MV_READOUT_OFFSET;
        y = selNormToPixelY(sy) + MV_READOUT_OFFSET;
    }
    // Leaves the 2-D mode only if it was entered here, so the caller gets back the mode it had.
    const bool was2D = primIn2DMode != 0;
    if (!was2D) {
        primEnter2D();
    }
    mvTextAt(x, y, TW_DISTANCE_READOUT_COLOR, text);
    if (smHyperspaceMode) {
        const auto cost = static_cast<uint32_t>(cmdHyperspaceCostGet(distance, selCurrent));
        char costText[32];
        std::snprintf(costText, sizeof costText, "%i RU's", static_cast<int>(cost));
        const bool poor = static_cast<uint32_t>(universe.curPlayer->resourceUnits) < cost;
        // The height has to be that of the readout font, so it is selected for the measurement and
        // the previous one restored.
        const int32_t previous = glfontSelect(mvReadoutFont);
        const int32_t below = MV_COST_GAP + glfontHeight();
        glfontSelect(previous);
        // Takes the text offset back out before adding gap and font height: with the cursor at y
        // 100 and a font 14 high, the distance is at 110 and the cost at 126.
        mvTextAt(x, y - MV_READOUT_OFFSET + below, poor ? TW_RU_READOUT_COLOR_BAD : TW_RU_READOUT_COLOR_GOOD,
                 costText);
    }
    if (!was2D) {
        primLeave2D();
    }
}

// Runs one frame in a fixed order: selection movement, matrices, cursor resync, edit by mode,
// limits, then drawing. The later steps rely on the earlier ones, so the drawing sees only the
// limited destination.
void mvUpdate()
{
    mousePositionPoll();
    if (mvReadoutFont == 0) {
        mvReadoutFont = fontRegAcquire(TW_DISTANCE_READOUT_FONT);
    }
    if (selCurrent->numShips == 0) {
        mvModeToggle();
        return;
    }
    if (camCurrent == nullptr) {
        return;
    }
    // Saved before the centre is computed anew; the difference is how far the selection moved
    // since, and the points are carried along by it.
    const Vector3 before = selCentre;
    selCurrentCentreCompute();
    const Vector3 centre = selCentre;
    const Vector3 delta = vecSub(centre, before);
    mvMatricesRead();
    if (mvCursorResync) {
        mvCursorResyncStep(delta);
    }
    const Vector3 toEye = vecSub(camCurrent->eyeposition, centre);
    const float cameraDistance = vecLength(&toEye);
    if (primIn2DMode) {
        primLeave2D();
    }
    rndSetLighting(0);
    rndSetTexturing(0);
    switch (mvMode) {
    case MV_SUSPENDED:
        mvPlanePoint = vecAdd(mvPlanePoint, delta);
        mvDestination = vecAdd(mvDestination, delta);
        break;
    case MV_PLANE:
        mvPlaneEdit(centre, delta);
        break;
    case MV_HEIGHT:
        mvHeightEdit(delta);
        break;
    default:
        break;
    }
    mvDestination.x = mvPlanePoint.x;
    mvDestination.y = mvPlanePoint.y;
    mvHeightLineProject();
    // The game view's reach does not apply while smOpen is set; the world's bounds below hold in
    // both cases.
    if (!smOpen) {
        mvReachLimit(centre);
    }
    mvDestinationClamp(smUniverseSizeX, smUniverseSizeY, smUniverseSizeZ, &centre, &mvDestination);
    // Restores the rule the next frame starts from: the plane point shares the destination's x and
    // y and lies at the selection centre's height.
    mvPlanePoint = {mvDestination.x, mvDestination.y, centre.z};
    mvDistanceReadoutDraw(&mvDestination, &centre);
    // The order matters: the pie hook comes before the height line hook because mvPieDraw chooses
    // the colour that mvHeightLineDraw uses.
    for (MvOverlayHook hook : {mvPieHook, mvHeightLineHook, mvShipLinesHook}) {
        if (hook != nullptr) {
            hook(cameraDistance);
        }
    }
    if (mrSceneShown) {
        smCompassGameViewDraw(camCurrent, &mvModelView, &mvProjection);
    }
    rndSetLighting(0);
    primEnter2D();
}
