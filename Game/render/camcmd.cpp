// Camera commands: the focus stack, the fit around the focused ships, the
// collapse test and the glide of the drawn camera.
#include "render/camcmd.h"

#include <cmath>
#include <cstring>

#include "core/calllog.h"
#include "core/main.h"
#include "core/maincmdline.h"
#include "core/mem.h"
#include "core/tweakfiles.h"
#include "ingame/sm.h"
#include "net/alliance.h"
#include "orders/dock.h"
#include "orders/sellist.h"
#include "script/tut.h"
#include "universe/otherstatics.h"
#include "universe/shipstatics.h"
#include "universe/univ.h"

// Keeps a stack of focus entries, each a ship list with a target camera, and moves the single
// drawn camera toward the target of the current entry. A focus command builds an entry, fits its
// camera to the ships and pushes it after the current one; stepping back or forward makes an
// existing entry current again. An update refits the current entry, applies the user's input,
// tests whether the focus has lost its friendly ships, and then glides the drawn camera. The
// glide's velocities and the collapse timer are file statics, so they are shared by whatever
// contexts are used. camCmdInit has to run before the focus commands, as it creates the first
// entry.
static constexpr float CC_PI = 3.14159265f;
static constexpr float CC_TWO_PI = 6.283185307f;
static constexpr float CC_DEGREE = 0.017453292f;
// A friendly ship nearer than this to the focus keeps it (squared).
static constexpr float CC_COLLAPSE_DISTANCE_SQR = 15000.0f * 15000.0f;
static constexpr uint32_t CC_COLLAPSE_FRAMES = 8;
// Cap on the glide steps of one update. Ticks above it are dropped, not carried over to the next
// update.
static constexpr uint32_t CC_TRACK_STEPS_MAX = 64;

// Defaults for the tweak table below, which writes through to these variables; that is why they
// are not const.
float CAMERA_DEFAULT_DISTANCE = 4000.0f;
float CAMERA_FAR_DISTANCE = 6000.0f;
float CAMERA_FOCUSFAR_DISTANCE = 6000.0f;
float CAMERA_MOTHERSHIPFOCUS_DISTANCE = 6000.0f;
// Held in radians, but the table reads it with tweakReadDegToRad, so a tweak file gives it in
// degrees.
float CAMERA_MOTHERSHIPFOCUS_ANGLE = 180.0f * CC_DEGREE;
float CAMERA_MOTHERSHIPFOCUS_DECLINATION = -0.5f;
float GO_CAMERA_DELAY_TIME = 5.0f;
float CAMERA_MAX_ZOOM_OUT_RATE = 40.0f;
float CAMERA_SCREEN_BORDER = 25.0f;
float CAMERA_NEAR_BORDER = 50.0f;
float CAMERA_NEAR_BIGBORDER = 150.0f;
float CLOSE_ON_ANGLE_SPEED = 10.0f;
float CAMERA_ELASTIC_DISTANCE = 10000.0f;
float CAMERA_ELASTIC_PULL_FACTOR = 1000.0f;
float CAMERA_OUTBY_SCALE_ZOOM = 25.0f;
float CAMERA_MIN_CLOSEFAST_RATE = 1.0f;
// A push that brings the stack to this count frees the oldest entry, so 20 leaves at most 19 after
// a push. It needs to be at least 3: the focus commands still read the former current entry after
// the push, and a smaller limit would have freed it.
int32_t MAX_CAMERA_STACKS = 20;
// Step lengths handed to the cubic step as t, once per idle tick; a larger value turns the view
// faster.
float CAM_TRACK_ANG_AUTO = 0.05f;
float CAM_TRACK_ANG_USER = 0.1f;
float CAM_TRACK_DIST_AUTO = 0.015f;
float CAM_TRACK_DIST_USER = 0.0714286f;
float CAM_TRACK_DIST_THRESHOLD = 0.02f;
float CAM_EXP_DIST_AUTO = 10.0f;
float CAM_EXP_DIST_USER = 10.0f;
float CAM_TRACK_POS = 0.02f;
// The glide takes the logarithm of this threshold, so it must stay above zero.
float CAM_TRACK_THRESHOLD = 0.02f;
// Base of the glide's logarithms; it must be positive and not 1, since the log of the base is a
// divisor.
float CAM_EXP_POS = 3.0f;
float CAM_CUBIC_EVAL_TWEAK = 1.6f;
float CAM_CUBIC_EVAL_ANGLE_TWEAK = 2.0f;
// In units of universe.time, counted from the last test that found a friendly ship near the focus.
float CollapseTimeDelay = 7.0f;

// The declination of the mothership focus is a plain number of radians.
const TweakEntry camCmdTweakTable[] = {
    TWEAK_ROW(CAMERA_DEFAULT_DISTANCE, tweakReadReal),
    TWEAK_ROW(CAMERA_FAR_DISTANCE, tweakReadReal),
    TWEAK_ROW(CAMERA_FOCUSFAR_DISTANCE, tweakReadReal),
    TWEAK_ROW(CAMERA_MOTHERSHIPFOCUS_DISTANCE, tweakReadReal),
    TWEAK_ROW(CAMERA_MOTHERSHIPFOCUS_ANGLE, tweakReadDegToRad),
    TWEAK_ROW(CAMERA_MOTHERSHIPFOCUS_DECLINATION, tweakReadReal),
    TWEAK_ROW(GO_CAMERA_DELAY_TIME, tweakReadReal),
    TWEAK_ROW(CAMERA_MAX_ZOOM_OUT_RATE, tweakReadReal),
    TWEAK_ROW(CAMERA_SCREEN_BORDER, tweakReadReal),
    TWEAK_ROW(CAMERA_NEAR_BORDER, tweakReadReal),
    TWEAK_ROW(CAMERA_NEAR_BIGBORDER, tweakReadReal),
    TWEAK_ROW(CLOSE_ON_ANGLE_SPEED, tweakReadReal),
    TWEAK_ROW(CAMERA_ELASTIC_DISTANCE, tweakReadReal),
    TWEAK_ROW(CAMERA_ELASTIC_PULL_FACTOR, tweakReadReal),
    TWEAK_ROW(CAMERA_OUTBY_SCALE_ZOOM, tweakReadReal),
    TWEAK_ROW(CAMERA_MIN_CLOSEFAST_RATE, tweakReadReal),
    TWEAK_ROW(MAX_CAMERA_STACKS, tweakReadInt),
    TWEAK_ROW(CAM_TRACK_ANG_AUTO, tweakReadReal),
    TWEAK_ROW(CAM_TRACK_ANG_USER, tweakReadReal),
    TWEAK_ROW(CAM_TRACK_DIST_AUTO, tweakReadReal),
    TWEAK_ROW(CAM_TRACK_DIST_USER, tweakReadReal),
    TWEAK_ROW(CAM_TRACK_DIST_THRESHOLD, tweakReadReal),
    TWEAK_ROW(CAM_EXP_DIST_AUTO, tweakReadReal),
    TWEAK_ROW(CAM_EXP_DIST_USER, tweakReadReal),
    TWEAK_ROW(CAM_TRACK_POS, tweakReadReal),
    TWEAK_ROW(CAM_TRACK_THRESHOLD, tweakReadReal),
    TWEAK_ROW(CAM_EXP_POS, tweakReadReal),
    TWEAK_ROW(CAM_CUBIC_EVAL_TWEAK, tweakReadReal),
    TWEAK_ROW(CAM_CUBIC_EVAL_ANGLE_TWEAK, tweakReadReal),
    TWEAK_ROW(CollapseTimeDelay, tweakReadReal),
    {nullptr, nullptr, nullptr, 0},
};

CameraCommand camCmdMain = {};
// Non-zero switches the collapse test off, so a scripted focus stays even with no friendly ship
// near it.
int32_t camCmdScriptFocus = 0;

// Per program: the collapse test's frame counter and the last time a
// friendly ship was near the focus; the glide's velocities.
static uint32_t camCmdFrames = 0;
// Stamp of universe.time, compared with CollapseTimeDelay in camCmdCollapseTest.
static float camCmdNearTime = 0.0f;
// Slots of the velocity array; V_COUNT must stay last because it sizes the array.
enum { V_ANGLE, V_DECLINATION, V_LOOK_X, V_LOOK_Y, V_LOOK_Z, V_EYE_X, V_EYE_Y, V_EYE_Z, V_COUNT };
// Carried from one update to the next and across focus changes, so a new target bends the motion
// instead of restarting it. The look-at and eye slots are speeds of a logarithm (see
// camCmdExpStep), not world units.
static float camCmdVelocity[V_COUNT] = {};

// ---------------------------------------------------------------- entries

CameraFocusEntry* camCmdEntryNew(const Camera* camera, const SelectionList* ships)
{
    // A null list makes an entry without ships, as camCmdInit needs for its first one.
    const int32_t count = ships != nullptr ? ships->numShips : 0;
    // Entry and ship list share one block, so one memRelease frees both. The room is fixed at
    // count: the list may shrink later but must not grow.
    auto* entry = static_cast<CameraFocusEntry*>(memAlloc(sizeof(CameraFocusEntry) + SEL_LIST_BYTES(count), 0));
    std::memset(&entry->node, 0, sizeof entry->node);
    entry->camera = *camera;
    // Points into the entry's own block, just past the struct; a bytewise copy of an entry would
    // still point at the old block.
    entry->focus = reinterpret_cast<SelectionList*>(entry + 1);
    entry->focus->numShips = count;
    entry->focus->reserved = ships != nullptr ? ships->reserved : 0;
    for (int32_t i = 0; i < count; ++i) {
        entry->focus->ship[i] = ships->ship[i];
    }
    return entry;
}

// A null node gives null, so callers can pass a list's head, next or prev without testing it
// first.
static CameraFocusEntry* camCmdEntryOf(ListNode* node)
{
    return node != nullptr ? static_cast<CameraFocusEntry*>(node->object) : nullptr;
}

// Unlinks and frees an entry; the first entry passes to the new oldest.
static void camCmdEntryFree(CameraCommand* context, CameraFocusEntry* entry)
{
    // Leaves no current entry behind, so a caller that frees it has to set another before the next
    // focus or update.
    if (context->currentEntry == entry) {
        context->currentEntry = nullptr;
    }
    listNodeUnlink(&entry->node);
    // Read after the unlink, when the head is already the next oldest entry, or null for an
    // emptied stack.
    if (context->firstEntry == entry) {
        context->firstEntry = camCmdEntryOf(context->stack.head);
    }
    memRelease(entry);
}

// Links the entry in behind the current one and makes it current. Entries that lay ahead are
// freed, as in a browser's history: with A, B, C and A current, pushing D leaves A, D.
static void camCmdEntryPush(CameraCommand* context, CameraFocusEntry* entry)
{
    if (context->currentEntry != nullptr) {
        listInsertAfter(&context->currentEntry->node, &entry->node, entry);
    } else {
        listAppend(&context->stack, &entry->node, entry);
    }
    while (entry->node.next != nullptr) {
        camCmdEntryFree(context, camCmdEntryOf(entry->node.next));
    }
    context->currentEntry = entry;
    if (context->firstEntry == nullptr) {
        context->firstEntry = entry;
    }
    // The oldest entry goes first; camCmdEntryFree then moves firstEntry on to the next one.
    if (int32_t(context->stack.count) >= MAX_CAMERA_STACKS) {
        camCmdEntryFree(context, camCmdEntryOf(context->stack.head));
    }
}

// Frees a former current entry that had no ships (not the one now current).
static void camCmdEntryDropEmpty(CameraCommand* context, CameraFocusEntry* entry)
{
    // Must run after currentEntry has moved on, or the entry would be kept. The shipless entry
    // made by camCmdInit disappears this way at the first successful focus.
    if (entry != nullptr && entry != context->currentEntry && entry->focus->numShips == 0) {
        camCmdEntryFree(context, entry);
    }
}

static const SelectionList* camCmdMainFocus()
{
    return camCmdFocusShips(&camCmdMain);
}

void camCmdInit(CameraCommand* context)
{
    // Empties the list without freeing what it held; a context already in use goes through
    // camCmdReset, which closes it first.
    listSetEmpty(&context->stack);
    context->justSwitched = 0;
    context->fleetViewOn = 0;
    camSetup(&context->actualCamera, CAMERA_FAR_DISTANCE);
    context->currentEntry = nullptr;
    context->firstEntry = nullptr;
    // An entry without ships, so that currentEntry is set from the start and later commands have a
    // camera to copy.
    CameraFocusEntry* entry = camCmdEntryNew(&context->actualCamera, nullptr);
    listAppend(&context->stack, &entry->node, entry);
    context->currentEntry = entry;
    context->firstEntry = entry;
    context->mode = CAMCMD_TRACK;
    context->fitPending = 1;
    context->focusKind = CAMCMD_FOCUS_SHIPS;
    context->userBits = 0;
    context->pauseStart = 0.0f;
    context->flags = 0;
    context->focusTime = 0.0f;
    // The hook answers for camCmdMain, whichever context is being initialised here.
    camFocusShips = camCmdMainFocus;
    // These statics are not part of the context, so initialising one context resets them for the
    // others too.
    camCmdFrames = 0;
    camCmdNearTime = 0.0f;
    std::memset(camCmdVelocity, 0, sizeof camCmdVelocity);
}

void camCmdClose(CameraCommand* context)
{
    // Freeing the head moves the next entry up, so the loop ends with an empty stack.
    while (context->stack.head != nullptr) {
        camCmdEntryFree(context, camCmdEntryOf(context->stack.head));
    }
    context->currentEntry = nullptr;
    context->firstEntry = nullptr;
}

void camCmdReset(CameraCommand* context)
{
    camCmdClose(context);
    camCmdInit(context);
}

void camCmdFlagsClear(CameraCommand* context, uint32_t bits)
{
    context->flags &= ~bits;
}

// ---------------------------------------------------------------- the fit

// A ship's focus point and radius: its collision centre and sphere; a ship
// of a research group stands for the group's mean centre.
static void camCmdShipCentre(const Ship* ship, Vector3* centre, float* radius)
{
    *centre = ship->worldCollCentre;
    *radius = ship->statics->collision.collspheresize;
    // A ship outside a research group keeps its own centre and sphere.
    if (ship->objtype != OBJ_ShipType || (ship->flags & SOF_Grouped) == 0 || ship->researchLink == nullptr) {
        return;
    }
    const auto* link = static_cast<const ResearchLink*>(ship->researchLink);
    // A slave reaches the group through its master; a ship without a master link is taken as the
    // master itself.
    const Ship* master = link->master != nullptr ? link->master : ship;
    const auto* masterLink = static_cast<const ResearchLink*>(master->researchLink);
    Vector3 sum = master->worldCollCentre;
    float count = 1.0f;
    if (masterLink != nullptr) {
        for (const ListNode* node = masterLink->slaves.head; node != nullptr; node = node->next) {
            sum = vecAdd(sum, static_cast<const Ship*>(node->object)->worldCollCentre);
            count += 1.0f;
        }
    }
    // The radius grows by the distance from the ship's own centre to the mean, so the sphere
    // around the mean still encloses the ship: a sphere of 100 whose centre lies 300 from the mean
    // becomes 400.
    const Vector3 mean = vecScaled(sum, 1.0f / count);
    *radius += std::sqrt(vecDistanceSquared(*centre, mean));
    *centre = mean;
}

static float camCmdMinimumZoom(const UnivObject* object)
{
    if (object->objtype == OBJ_ShipType) {
        return static_cast<const ShipStatics*>(object->statics)->minimumZoomDistance;
    }
    if (object->objtype == OBJ_DerelictType) {
        return static_cast<const DerelictStatics*>(object->statics)->minimumZoomDistance;
    }
    // Zero for other object types makes camCmdEntryCompute fall back to the collision radius.
    return 0.0f;
}

// Puts the entry's look-at point in the middle of its ships and reports the eye distance at which
// they fit. The camera's own distance is left alone: the caller decides whether to take the fit or
// use it as a lower limit. Returns 0, or 8 for an entry without ships.
int32_t camCmdEntryCompute(CameraFocusEntry* entry, float* outDistance)
{
    Camera& camera = entry->camera;
    // Kept so that camCmdTrackStep can tell how far the focus moved since the previous call.
    camera.oldlookatpoint = camera.lookatpoint;
    const SelectionList* ships = entry->focus;
    // With no ships the look-at point stays where it is and the closest zoom stands in for the
    // fit.
    if (ships->numShips == 0) {
        *outDistance = camera.closestZoom;
        return 8;
    }
    Vector3 low{}, high{};
    for (int32_t i = 0; i < ships->numShips; ++i) {
        Vector3 c;
        float r;
        camCmdShipCentre(ships->ship[i], &c, &r);
        // The first ship sets both corners; starting from zero would pull the world's origin into
        // the box.
        if (i == 0) {
            low = high = c;
        }
        low = {std::fmin(low.x, c.x), std::fmin(low.y, c.y), std::fmin(low.z, c.z)};
        high = {std::fmax(high.x, c.x), std::fmax(high.y, c.y), std::fmax(high.z, c.z)};
    }
    // The middle of the bounding box, not the mean, so a crowd at one end does not push a lone
    // ship at the other out of view.
    camera.lookatpoint = vecScaled(vecAdd(low, high), 0.5f);
    Vector3 d = vecSub(camera.lookatpoint, camera.eyeposition);
    const float dLength = std::sqrt(vecLengthSquared(d));
    // If the eye sits on the look-at point, d stays zero; each ship's offset then counts fully as
    // sideways.
    if (dLength > 0.0f) {
        d = vecScaled(d, 1.0f / dLength);
    }
    float best = 0.0f;
    for (int32_t i = 0; i < ships->numShips; ++i) {
        Vector3 c;
        float r;
        camCmdShipCentre(ships->ship[i], &c, &r);
        const Vector3 v = vecSub(camera.lookatpoint, c);
        const float length = std::sqrt(vecLengthSquared(v));
        float along = 0.0f;
        float across = 0.0f;
        if (length > 0.0f) {
            const Vector3 unit = vecScaled(v, 1.0f / length);
            // The cosine between the view direction and the line from the ship to the look-at
            // point. It is positive for a ship nearer the eye than that point, so such a ship adds
            // to the distance and one behind takes some off.
            const float a = vecDot(&d, &unit);
            along = a * length;
            // Rounding can lift a * a just above 1, hence the floor at zero under the root.
            across = length * std::sqrt(std::fmax(0.0f, 1.0f - a * a));
        }
        const float minimum = camCmdMinimumZoom(ships->ship[i]);
        // This factor cancels the 1.303225 below: a lone ship with a minimum zoom of 500 counts as
        // 383.66 and fits at 500 again. Minimums under 0.1 count as unset.
        const float size = minimum >= 0.1f ? 0.767327207f * minimum : r;
        // A ship 300 to the side with radius 100 needs 400 * 1.303225 = 521.29; if it is also 200
        // nearer the eye than the look-at point, 721.29. The closest zoom bounds the first part
        // only, before the depth is added.
        const float fit = std::fmax((across + size) * 1.303225f, camera.closestZoom) + along;
        best = std::fmax(best, fit);
    }
    *outDistance = best;
    camWheelFine = 0;
    return 0;
}

// Thins the list in place to ships close enough together for one view. A list that is not empty
// keeps at least one ship.
void camCmdShipsCluster(SelectionList* ships, float limitSquared)
{
    const int32_t count = ships->numShips;
    if (count == 0) {
        return;
    }
    Vector3 sum{};
    for (int32_t i = 0; i < count; ++i) {
        sum = vecAdd(sum, ships->ship[i]->position);
    }
    Vector3 centre = vecScaled(sum, 1.0f / float(count));
    // Captures centre by reference, so the new centre chosen below also governs the final copy.
    auto within = [&](const Ship* ship) { return vecDistanceSquared(ship->position, centre) <= limitSquared; };
    // Two distant groups can have their mean in the empty space between them, where a plain
    // distance test would drop all the ships.
    if (!selListAnyIf(ships, within)) {
        // None near the mean: the neighbourhood of the first ship with the most neighbours.
        int32_t best = 0;
        // Starts below any real count. A ship counts itself as a neighbour, and on a tie the
        // earlier ship stays, because the comparison is strict.
        int32_t bestCount = -1;
        for (int32_t i = 0; i < count; ++i) {
            int32_t neighbours = 0;
            for (int32_t j = 0; j < count; ++j) {
                neighbours += vecDistanceSquared(ships->ship[i]->position, ships->ship[j]->position) <= limitSquared;
            }
            if (neighbours > bestCount) {
                best = i;
                bestCount = neighbours;
            }
        }
        centre = ships->ship[best]->position;
    }
    // Source and destination are the same list, so the survivors are packed within the room it
    // already has.
    selListCopyIf(ships, ships, within);
}

// ---------------------------------------------------------------- focusing

static bool camCmdTutorialAllows(const char* permission)
{
    // Outside the tutorial nothing is restricted.
    return !tutorialGame || tutCommandEnabled(permission);
}

static float camCmdNow()
{
    return universe.time;
}

// Angles and distance of a camera from its eye's offset to the look-at point.
static void camCmdAnglesFromOffset(Camera* camera, Vector3 offset)
{
    // The offset runs from the look-at point to the eye. An eye above gives a negative
    // declination: the offset (3, 0, 4) has distance 5, angle 0 and declination asin(-0.8), about
    // -0.927.
    const float length = std::sqrt(vecLengthSquared(offset));
    camera->distance = length;
    camera->angle = std::atan2(offset.y, offset.x);
    float ratio = length > 0.0f ? -offset.z / length : 0.0f;
    // Rounding may push the ratio slightly past 1, where asin has no result.
    ratio = std::fmax(-1.0f, std::fmin(1.0f, ratio));
    camera->declination = std::asin(ratio);
}

// The focus changes to an entry: the bookkeeping every focus command shares.
static void camCmdFocused(CameraCommand* context, int32_t kind, int32_t fitPending)
{
    context->mode = CAMCMD_TRACK;
    context->focusKind = kind;
    context->pauseStart = 0.0f;
    context->focusTime = camCmdNow();
    // While this is set, camCmdUpdate overwrites the entry's distance, until the user zooms or
    // another command clears it.
    context->fitPending = fitPending;
    context->userBits = 0;
}

// The far argument ends up as fitPending: 1 lets the updates pull the distance to the fit, 0 keeps
// the distance chosen here. A refused command, an empty list or a missing current entry changes
// nothing.
void camCmdFocus(CameraCommand* context, const SelectionList* ships, int32_t far)
{
    if (!camCmdTutorialAllows("CameraFocus") || ships == nullptr || ships->numShips == 0 ||
        context->currentEntry == nullptr) {
        return;
    }
    CameraFocusEntry* current = context->currentEntry;
    CameraFocusEntry* entry = camCmdEntryNew(&current->camera, ships);
    // Works on the entry's own copy, so the caller's list stays whole.
    camCmdShipsCluster(entry->focus, RENDER_VIEWABLE_DISTANCE_SQR);
    // Focusing the same ships again adds no history step; it only asks for a new fit. The fresh
    // entry was not linked yet, so releasing its block is enough.
    if (selListsSameShips(entry->focus, current->focus)) {
        memRelease(entry);
        context->focusKind = CAMCMD_FOCUS_SHIPS;
        context->userBits = 0;
        context->fitPending = 1;
        if (context->pauseStart != 0.0f) {
            context->pauseStart = 0.0f;
            context->mode = CAMCMD_TRACK;
            context->justSwitched = 1;
        }
        return;
    }
    float fit = 0.0f;
    camCmdEntryCompute(entry, &fit);
    // A new focus does not bring the target closer than the current one: from 4000, a fit of 2500
    // keeps 4000, while a fit of 9000 takes 9000.
    entry->camera.distance = std::fmax(current->camera.distance, fit);
    if (vecDistanceSquared(entry->camera.lookatpoint, current->camera.lookatpoint) >= RENDER_VIEWABLE_DISTANCE_SQR) {
        // A far jump: the view keeps its direction from where the drawn camera is.
        const Vector3 o = vecSub(context->actualCamera.eyeposition, entry->camera.lookatpoint);
        const float length = std::sqrt(vecLengthSquared(o));
        float angle = std::atan2(o.y, o.x);
        // atan2 gives -pi to pi; the camera angle is kept from 0 to two pi, as
        // camCmdCubicAngleStep does.
        if (angle < 0.0f) {
            angle += CC_TWO_PI;
        }
        entry->camera.angle = angle;
        // Same sign as in camCmdAnglesFromOffset, since acos(s) - pi/2 equals -asin(s).
        entry->camera.declination =
            length > 0.0f ? std::acos(std::fmax(-1.0f, std::fmin(1.0f, o.z / length))) - CC_PI / 2 : 0.0f;
    }
    camEyeUpdate(&entry->camera);
    context->fleetViewOn = 0;
    camCmdEntryPush(context, entry);
    camCmdFocused(context, CAMCMD_FOCUS_SHIPS, far);
    // Comes last because the new entry was linked in behind this one and its camera was read
    // above.
    camCmdEntryDropEmpty(context, current);
}

void camCmdFocusNear(CameraCommand* context, const SelectionList* ships)
{
    CALL_TRACE();
    camCmdFocus(context, ships, 0);
}

void camCmdFocusFar(CameraCommand* context, const SelectionList* ships)
{
    CALL_TRACE();
    camCmdFocus(context, ships, 1);
}

void camCmdFocusCamera(CameraCommand* context, const SelectionList* ships, const Camera* camera)
{
    if (ships == nullptr || ships->numShips == 0) {
        return;
    }
    CameraFocusEntry* current = context->currentEntry;
    CameraFocusEntry* entry = camCmdEntryNew(camera, ships);
    float fit = 0.0f;
    // Called for the look-at point; the fit itself is replaced by the fixed far distance on the
    // next line.
    camCmdEntryCompute(entry, &fit);
    entry->camera.distance = CAMERA_FAR_DISTANCE;
    camEyeUpdate(&entry->camera);
    context->fleetViewOn = 0;
    camCmdEntryPush(context, entry);
    camCmdFocused(context, CAMCMD_FOCUS_CAMERA, 0);
    camCmdEntryDropEmpty(context, current);
}

// Focus on one ship.
static void camCmdFocusShip(CameraCommand* context, Ship* ship)
{
    // A one-ship list on the stack is enough, because camCmdEntryNew copies the ships into the
    // entry.
    uint8_t block[SEL_LIST_BYTES(1)];
    auto* list = reinterpret_cast<SelectionList*>(block);
    list->numShips = 1;
    list->reserved = 0;
    list->ship[0] = ship;
    camCmdFocusNear(context, list);
    // Refocusing the same ship sets fitPending; clearing it here keeps the next update from
    // overwriting the distance the callers set.
    context->fitPending = 0;
}

void camCmdFocusMothership(CameraCommand* context)
{
    Ship* mothership = universe.curPlayer != nullptr ? universe.curPlayer->mothership : nullptr;
    if (mothership == nullptr) {
        return;
    }
    camCmdFocusShip(context, mothership);
    // Replaces the distance camCmdFocus chose, so the eye has to be worked out again.
    context->currentEntry->camera.distance = CAMERA_FAR_DISTANCE;
    camEyeUpdate(&context->currentEntry->camera);
}

void camCmdFocusPlayer(CameraCommand* context, int32_t player)
{
    if (player < 0 || player >= UNIV_PLAYER_RECORDS || universe.players[player].mothership == nullptr) {
        return;
    }
    Ship* mothership = universe.players[player].mothership;
    camCmdFocusShip(context, mothership);
    Camera& camera = context->currentEntry->camera;
    const float heading = std::atan2(mothership->rotation.m23, mothership->rotation.m13);
    // The angle points from the ship to the eye, so the default of 180 degrees puts the eye
    // opposite the heading.
    camera.angle = heading + CAMERA_MOTHERSHIPFOCUS_ANGLE;
    camera.distance = CAMERA_MOTHERSHIPFOCUS_DISTANCE;
    camera.declination = CAMERA_MOTHERSHIPFOCUS_DECLINATION;
    // fmod keeps the sign, so a negative angle still needs one turn added: -120 - 90 = -210
    // degrees becomes 150.
    camera.angle = std::fmod(camera.angle, CC_TWO_PI);
    if (camera.angle < 0.0f) {
        camera.angle += CC_TWO_PI;
    }
    camEyeUpdate(&camera);
    // Copying the target into the drawn camera cuts straight to the view, with no glide.
    context->actualCamera = camera;
}

// Whether a friendly ship is near the entry's look-at point: one of its own
// ships, or else any ship of the universe.
static bool camCmdEntryHasNearbyShip(const CameraFocusEntry* entry)
{
    const PlayerRecord* player = universe.curPlayer;
    const Vector3& at = entry->camera.lookatpoint;
    auto near = [&](const Ship* ship) {
        return ship->objtype == OBJ_ShipType && allianceShipIsFriendly(ship, player) &&
               vecDistanceSquared(ship->position, at) <= CC_COLLAPSE_DISTANCE_SQR;
    };
    if (player == nullptr) {
        return false;
    }
    // The entry's own ships are tried first, as a hit there saves walking the whole universe.
    if (selListAnyIf(entry->focus, near)) {
        return true;
    }
    for (const ListNode* node = universe.ships.head; node != nullptr; node = node->next) {
        if (near(static_cast<const Ship*>(node->object))) {
            return true;
        }
    }
    return false;
}

// Makes an entry met by stepping back or forward the current one.
static void camCmdStepTo(CameraCommand* context, CameraFocusEntry* entry, int32_t kind, int32_t fitPending)
{
    CameraFocusEntry* old = context->currentEntry;
    context->fleetViewOn = 0;
    camCmdShipsCluster(entry->focus, RENDER_VIEWABLE_DISTANCE_SQR);
    // The direction comes from the drawn camera, so stepping through the history moves the view
    // without turning it.
    entry->camera.angle = context->actualCamera.angle;
    entry->camera.declination = context->actualCamera.declination;
    float fit = 0.0f;
    // Refreshes the look-at point; the entry keeps its stored distance unless fitPending asks for
    // the fit.
    camCmdEntryCompute(entry, &fit);
    camEyeUpdate(&entry->camera);
    context->currentEntry = entry;
    camCmdFocused(context, kind, fitPending);
    camCmdEntryDropEmpty(context, old);
}

void camCmdFocusPrevious(CameraCommand* context)
{
    if (!camCmdTutorialAllows("CameraBack") || context->currentEntry == nullptr) {
        return;
    }
    CameraFocusEntry* entry = camCmdEntryOf(context->currentEntry->node.prev);
    // Entries with no friendly ship near are freed on the way back. The first entry ends the walk
    // and is not stepped to: with A, B, C, D and D current, a deserted C is freed and B becomes
    // current, and a further step back does nothing.
    while (entry != nullptr && entry != context->firstEntry && !camCmdEntryHasNearbyShip(entry)) {
        // Read before the free, which takes the links with it.
        CameraFocusEntry* before = camCmdEntryOf(entry->node.prev);
        camCmdEntryFree(context, entry);
        entry = before;
    }
    if (entry != nullptr && entry != context->firstEntry) {
        camCmdStepTo(context, entry, CAMCMD_FOCUS_PREVIOUS, 0);
    }
}

void camCmdFocusForward(CameraCommand* context)
{
    if (context->currentEntry == nullptr) {
        return;
    }
    context->fleetViewOn = 0;
    CameraFocusEntry* entry = camCmdEntryOf(context->currentEntry->node.next);
    // Like the walk back, but it may run off the end; the current entry then stays.
    while (entry != nullptr && !camCmdEntryHasNearbyShip(entry)) {
        CameraFocusEntry* after = camCmdEntryOf(entry->node.next);
        camCmdEntryFree(context, entry);
        entry = after;
    }
    if (entry != nullptr) {
        // Unlike a step back, this asks the updates to fit the distance again.
        camCmdStepTo(context, entry, CAMCMD_FOCUS_FORWARD, 1);
    }
}

// Pushes an entry for the current player's living ships in the draw list. Returns 0, with the
// stack untouched, when there is no player or no such ship. It leaves mode, focus kind and
// fitPending to the caller.
int32_t camCmdFocusFleet(CameraCommand* context)
{
    const PlayerRecord* player = universe.curPlayer;
    if (player == nullptr) {
        return 0;
    }
    // First pass sizes the list and the second fills it; both must apply the same test, or the
    // fill would overrun the list.
    int32_t count = 0;
    for (const ListNode* node = universe.drawList.head; node != nullptr; node = node->next) {
        const auto* object = static_cast<const UnivObject*>(node->object);
        count += object->objtype == OBJ_ShipType && (object->flags & SOF_Dead) == 0 &&
                 static_cast<const Ship*>(object)->owner == player;
    }
    if (count == 0) {
        return 0;
    }
    SelectionList* fleet = selListAlloc(count);
    for (ListNode* node = universe.drawList.head; node != nullptr; node = node->next) {
        auto* object = static_cast<UnivObject*>(node->object);
        if (object->objtype == OBJ_ShipType && (object->flags & SOF_Dead) == 0 &&
            static_cast<Ship*>(object)->owner == player) {
            fleet->ship[fleet->numShips++] = static_cast<Ship*>(object);
        }
    }
    CameraFocusEntry* current = context->currentEntry;
    // Starts from the drawn camera, so the view direction carries over to the fleet.
    CameraFocusEntry* entry = camCmdEntryNew(&context->actualCamera, fleet);
    memRelease(fleet);
    camCmdShipsCluster(entry->focus, RENDER_VIEWABLE_DISTANCE_SQR);
    entry->camera.distance = CAMERA_FAR_DISTANCE;
    float fit = 0.0f;
    camCmdEntryCompute(entry, &fit);
    camEyeUpdate(&entry->camera);
    camCmdEntryPush(context, entry);
    camCmdEntryDropEmpty(context, current);
    return 1;
}

void camCmdFleetViewToggle(CameraCommand* context)
{
    if (!context->fleetViewOn) {
        if (camCmdFocusFleet(context)) {
            camCmdFocused(context, CAMCMD_FOCUS_FLEET, 0);
            // Set after the focus succeeded, so a player without ships does not enter the fleet
            // view.
            context->fleetViewOn = 1;
        }
    } else {
        // camCmdStepTo clears fleetViewOn once an earlier entry is taken.
        camCmdFocusPrevious(context);
    }
}

void camCmdCameraSet(CameraCommand* context, const Camera* camera)
{
    // Target and drawn camera get the same view, so there is no distance left to glide. Angles and
    // distance are derived from the two points, not copied from the given camera.
    for (Camera* target : {context->currentEntry != nullptr ? &context->currentEntry->camera : nullptr,
                           &context->actualCamera}) {
        if (target == nullptr) {
            continue;
        }
        target->eyeposition = camera->eyeposition;
        target->lookatpoint = camera->lookatpoint;
        camCmdAnglesFromOffset(target, vecSub(camera->eyeposition, camera->lookatpoint));
    }
}

// Entries hold plain ship pointers, so the ship has to leave each list in the stack, not just the
// current one.
void camCmdShipRemove(CameraCommand* context, UnivObject* object)
{
    CALL_TRACE();
    auto* ship = static_cast<Ship*>(object);
    CameraFocusEntry* current = context->currentEntry;
    const int32_t before = current != nullptr ? current->focus->numShips : 0;
    const bool playerOut = universe.curPlayer != nullptr && universe.curPlayer->state != 0;
    ListNode* node = context->stack.head;
    while (node != nullptr) {
        CameraFocusEntry* entry = camCmdEntryOf(node);
        // Advanced before the entry can be freed below.
        node = node->next;
        if (!selListRemove(entry->focus, ship) || entry->focus->numShips != 0) {
            continue;
        }
        // The current entry stays even when emptied, so the view keeps a target; once the player's
        // state is non-zero, emptied entries of the history stay too.
        if (entry != current && !playerOut) {
            camCmdEntryFree(context, entry);
        } else {
            // The fit of an empty entry is the closest zoom; a pending fit would pull the camera
            // right in.
            context->fitPending = 0;
        }
    }
    // Losing a ship shifts the middle of the box at once. The flag makes the next track step glide
    // there instead of jumping with it.
    if (current != nullptr && current->focus->numShips != before) {
        context->justSwitched = 1;
    }
}

// ---------------------------------------------------------------- the glide

void camCmdCubicStep(float* x, float* v, float target, float t)
{
    const float g = target - *x;
    const float a = *v - 2.0f * g;
    const float b = 2.0f * g - CAM_CUBIC_EVAL_TWEAK * *v;
    *x += ((a * t + b) * t + *v) * t;
    *v += t * (2.0f * b + 3.0f * a * t);
}

static float camCmdWrapPi(float angle)
{
    while (angle > CC_PI) {
        angle -= CC_TWO_PI;
    }
    while (angle < -CC_PI) {
        angle += CC_TWO_PI;
    }
    return angle;
}

void camCmdCubicAngleStep(float* x, float* v, float target, float t)
{
    // Takes the short way round: from 350 to 10 degrees the difference of -340 becomes 20.
    const float g = camCmdWrapPi(target - *x);
    const float a = *v - 2.0f * g;
    // With the tweak at 2, a full step of t = 1 would land exactly on the target with speed zero;
    // smaller steps ease toward it.
    const float b = 3.0f * g - CAM_CUBIC_EVAL_ANGLE_TWEAK * *v;
    *x += ((a * t + b) * t + *v) * t;
    // Whole turns are removed to keep the angle from 0 to two pi; the speed is unaffected.
    while (*x > CC_TWO_PI) {
        *x -= CC_TWO_PI;
    }
    while (*x < 0.0f) {
        *x += CC_TWO_PI;
    }
    *v += t * (2.0f * b + 3.0f * a * t);
}

// Runs the cubic step on the logarithm of the distance to the target, so equal steps cut the
// distance by equal factors and a long way takes few more steps than a short one. With base 3, a
// distance of 729 becomes 6. The logarithm heads for that of the threshold, not for zero, which
// has none.
void camCmdExpStep(float* x, float* v, float target, float threshold, float t, float base)
{
    float e;
    float side;
    // The distance is measured from a point one threshold off the target, on the side where x
    // lies.
    if (*x > target) {
        e = *x - target - threshold;
        side = 1.0f;
    } else {
        e = threshold + *x - target;
        side = -1.0f;
    }
    float sign = 1.0f;
    // Inside that band the distance turns negative; the sign is set aside for the logarithm and
    // put back at the end.
    if (e < 0.0f) {
        sign = -1.0f;
        e = -e;
    }
    // Zero has no logarithm, so a tiny distance takes its place.
    if (e == 0.0f) {
        e = 1e-19f;
    }
    const float logBase = std::log(base);
    float u = std::log(e) / logBase;
    camCmdCubicStep(&u, v, std::log(threshold) / logBase, t);
    *x = side * threshold + target + sign * std::pow(base, u);
}

static void camCmdTrackStep(CameraCommand* context)
{
    const int32_t switched = context->justSwitched;
    // Cleared before the early returns, so the flag affects one call even when that call does not
    // glide.
    context->justSwitched = 0;
    CameraFocusEntry* entry = context->currentEntry;
    Camera& main = context->actualCamera;
    if (mainPilotView) {
        // With a single ship in pilot view, camShipDistance sets the camera and the glide is
        // skipped.
        if ((context->flags & CAMCMD_PILOT_VIEW) && entry->focus->numShips == 1) {
            camShipDistance(&main, entry->focus->ship[0]);
            return;
        }
        main.upvector = {0.0f, 0.0f, 1.0f};
    }
    const Camera& target = entry->camera;
    // Any mode but tracking copies the target outright; camCmdViewRefresh relies on this.
    if (context->mode != CAMCMD_TRACK) {
        main.oldlookatpoint = main.lookatpoint;
        main.lookatpoint = target.lookatpoint;
        main.angle = target.angle;
        main.declination = target.declination;
        main.distance = target.distance;
        main.eyeposition = target.eyeposition;
        return;
    }
    // Stepping per idle tick ties the glide's speed to time, not to the frame rate.
    const uint32_t steps = mainIdleStepTicks < CC_TRACK_STEPS_MAX ? mainIdleStepTicks : CC_TRACK_STEPS_MAX;
    // Carries eye and look-at along with moving ships, so the glide covers just the remaining gap.
    // After a switch the shift would be the whole way to the new focus, and adding it would make
    // the view jump.
    if (!switched) {
        const Vector3 moved = vecSub(target.lookatpoint, target.oldlookatpoint);
        main.eyeposition = vecAdd(main.eyeposition, moved);
        main.lookatpoint = vecAdd(main.lookatpoint, moved);
    }
    const float angleRate = (context->userBits & CAM_USER_ROTATED) ? CAM_TRACK_ANG_USER : CAM_TRACK_ANG_AUTO;
    float* v = camCmdVelocity;
    for (uint32_t step = 0; step < steps; ++step) {
        camCmdCubicAngleStep(&main.angle, &v[V_ANGLE], target.angle, angleRate);
        camCmdCubicStep(&main.declination, &v[V_DECLINATION], target.declination, angleRate);
        camCmdExpStep(&main.lookatpoint.x, &v[V_LOOK_X], target.lookatpoint.x, CAM_TRACK_THRESHOLD, CAM_TRACK_POS,
                      CAM_EXP_POS);
        camCmdExpStep(&main.lookatpoint.y, &v[V_LOOK_Y], target.lookatpoint.y, CAM_TRACK_THRESHOLD, CAM_TRACK_POS,
                      CAM_EXP_POS);
        camCmdExpStep(&main.lookatpoint.z, &v[V_LOOK_Z], target.lookatpoint.z, CAM_TRACK_THRESHOLD, CAM_TRACK_POS,
                      CAM_EXP_POS);
        Vector3 away = vecSub(main.eyeposition, main.lookatpoint);
        const float awayLength = std::sqrt(vecLengthSquared(away));
        // An eye on the look-at point has no direction; the x axis stands in, which avoids a
        // division by zero.
        away = awayLength > 0.0f ? vecScaled(away, 1.0f / awayLength) : Vector3{1.0f, 0.0f, 0.0f};
        // The eye's goal lies on its present side of the look-at point at the target distance, so
        // this part settles the distance while the angles glide on their own.
        const Vector3 eye = vecAdd(target.lookatpoint, vecScaled(away, target.distance));
        camCmdExpStep(&main.eyeposition.x, &v[V_EYE_X], eye.x, CAM_TRACK_THRESHOLD, CAM_TRACK_POS, CAM_EXP_POS);
        camCmdExpStep(&main.eyeposition.y, &v[V_EYE_Y], eye.y, CAM_TRACK_THRESHOLD, CAM_TRACK_POS, CAM_EXP_POS);
        camCmdExpStep(&main.eyeposition.z, &v[V_EYE_Z], eye.z, CAM_TRACK_THRESHOLD, CAM_TRACK_POS, CAM_EXP_POS);
        main.distance = std::sqrt(vecDistanceSquared(main.eyeposition, main.lookatpoint));
    }
    // Rebuilds the eye from the glided angles and distance, unless a flag keeps the position
    // reached above.
    if (!(context->flags & (CAMCMD_KEEP_EYE | CAMCMD_KEEP_EYE2))) {
        camEyeUpdate(&main);
    }
}

// Every 8th frame: a friendly ship near the focus keeps it; without one for
// CollapseTimeDelay seconds the focus goes to the fleet or the sensors manager.
static void camCmdCollapseTest(CameraCommand* context)
{
    const PlayerRecord* player = universe.curPlayer;
    if (camCmdScriptFocus != 0 || player == nullptr || player->state != 0 || !camCmdTutorialAllows("CameraCollapse")) {
        return;
    }
    // Counted after the checks above, so frames in which the test is switched off do not advance
    // it.
    if (++camCmdFrames % CC_COLLAPSE_FRAMES != 0) {
        return;
    }
    const float now = camCmdNow();
    if (camCmdEntryHasNearbyShip(context->currentEntry)) {
        camCmdNearTime = now;
        return;
    }
    // With a friendly ship last seen at 100 and a delay of 7, the first test after 107 moves the
    // focus.
    if (now - camCmdNearTime <= CollapseTimeDelay) {
        return;
    }
    if (camCmdFocusFleet(context)) {
        // The fleet entry came up after this update's fit, and its look-at point has just left the
        // drawn camera's; without the flag, the track step would add that whole shift at once.
        context->justSwitched = 1;
    } else {
        // Opened for a lost focus: the closing comes back to the mothership.
        smFocusMothershipOnClose = 1;
        SensorsManager(nullptr, nullptr);
    }
}

void camCmdUpdate(CameraCommand* context)
{
    // With ignoreZoom set the whole update is skipped, so the collapse test and the glide stand
    // still as well.
    if (context->actualCamera.ignoreZoom || context->currentEntry == nullptr) {
        return;
    }
    CameraFocusEntry* entry = context->currentEntry;
    float fit = 0.0f;
    // Comes before the user's input, because the fit is the lower limit for the zoom.
    camCmdEntryCompute(entry, &fit);
    if (!(context->flags & CAMCMD_NO_USER_CONTROL)) {
        const uint32_t changed = camUserControl(&entry->camera, true);
        if (changed != 0) {
            context->userBits = changed;
            if (changed & CAM_USER_ZOOMED) {
                // A zoom by hand ends the automatic fit, which would otherwise overwrite it below.
                context->fitPending = 0;
            }
            entry->camera.distance = std::fmax(entry->camera.distance, fit);
        }
    }
    if (!(context->flags & (CAMCMD_KEEP_EYE | CAMCMD_KEEP_EYE2))) {
        camEyeUpdate(&entry->camera);
    }
    if (context->fitPending) {
        // This kind takes a fixed distance once; the others follow the fit in each update while it
        // is pending.
        if (context->focusKind == CAMCMD_FOCUS_CAMERA) {
            entry->camera.distance = CAMERA_FOCUSFAR_DISTANCE;
            context->fitPending = 0;
        } else {
            entry->camera.distance = fit;
        }
    }
    // May push another entry and free this one, so entry must not be used after it;
    // camCmdTrackStep reads the current entry afresh.
    camCmdCollapseTest(context);
    camCmdTrackStep(context);
}

void camCmdViewRefresh(CameraCommand* context)
{
    if (context->currentEntry == nullptr) {
        return;
    }
    const int32_t mode = context->mode;
    // Borrows the snap mode for one track step, so the drawn camera takes the target at once, and
    // then restores the mode.
    context->mode = CAMCMD_SNAP;
    camCmdTrackStep(context);
    context->mode = mode;
}

CameraCommand* camCmdUniverse()
{
    return &camCmdMain;
}

// The list belongs to the current entry and goes when that is freed, so callers should fetch it
// again after a focus command or an update. Null without a current entry.
const SelectionList* camCmdFocusShips(const CameraCommand* context)
{
    return context->currentEntry != nullptr ? context->currentEntry->focus : nullptr;
}
