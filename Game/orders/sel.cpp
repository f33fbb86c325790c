// Selections: the game view's lists, screen-space picking, hover tracking and
// hot-key groups.
#include "orders/sel.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "core/calllog.h"
#include "core/debug.h"
#include "core/list.h"
#include "core/main.h"
#include "core/tweakfiles.h"
#include "ingame/mr.h"
#include "net/alliance.h"
#include "orders/cmd.h"
#include "orders/dock.h"
#include "orders/sellist.h"
#include "render/camera.h"
#include "render/fontreg.h"
#include "render/prim.h"
#include "script/tut.h"
#include "shiptypes/proximitysensor.h"
#include "ui/mouse.h"
#include "universe/otherstatics.h"
#include "universe/shipstatics.h"
#include "universe/univ.h"

// Current selection, band-box pick list, then the hot-key groups (per game).
static constexpr int32_t SEL_LIST_COUNT = 2 + SEL_HOTKEY_GROUPS;
// Each row is raw storage for one list record with room for SEL_FIXED_CAPACITY ship pointers
// behind it. The alignment is needed because the bytes are used as a SelectionList. The storage is
// static, so these lists are not to be released or grown.
alignas(SelectionList) static unsigned char selBlocks[SEL_LIST_COUNT][SEL_LIST_BYTES(SEL_FIXED_CAPACITY)];

static SelectionList* selBlock(int32_t index)
{
    return reinterpret_cast<SelectionList*>(selBlocks[index]);
}

// Block 0 is the selection and block 1 the band-box list; the groups start at block 2. selReset
// goes by block index and so clears all of them alike.
SelectionList* const selCurrent = selBlock(0);
SelectionList* const selBandBoxList = selBlock(1);
// The blocks are written out by hand. Raising SEL_HOTKEY_GROUPS without adding entries would leave
// null pointers at the end.
SelectionList* const selHotkeyGroups[SEL_HOTKEY_GROUPS] = {
    selBlock(2), selBlock(3), selBlock(4), selBlock(5),  selBlock(6),
    selBlock(7), selBlock(8), selBlock(9), selBlock(10), selBlock(11),
};
float selHotkeyGroupEmptiedTime[SEL_HOTKEY_GROUPS] = {};
Vector3 selCentre = {};
float selRadius = 0.0f;
int32_t selFonts[4] = {};

// The share of an object's screen box that must lie inside a band.
static constexpr float SEL_BAND_COVERAGE = 0.2f;
// Widening of an object's pixel box for the mouse, in pixels.
static constexpr int32_t SEL_MOUSE_SLACK = 4;
// Least radius of the selection overlays and pick rectangles, in pixels.
static constexpr float SEL_MIN_RADIUS_PIXELS = 6.0f;

void selStartup()
{
    CALL_TRACE();
    // The screen is 2 units wide in normalised coordinates, so 6 pixels on a 640 pixel screen give
    // 6 * 2 / 640 = 0.01875. A width of zero would otherwise divide by zero.
    selMinSelectionRadius = mainScreenWidth > 0 ? SEL_MIN_RADIUS_PIXELS * 2.0f / float(mainScreenWidth) : 0.0f;
    selReset();
    const char* const names[4] = {selFontName0, selFontName1, selFontName2, selFontName3};
    for (int32_t i = 0; i < 4; ++i) {
        selFonts[i] = fontRegAcquire(names[i]);
    }
}

void selShutdown()
{
    CALL_TRACE();
}

void selReset()
{
    // Only the counts are cleared; old pointers stay in the blocks, so entries at or beyond
    // numShips must not be read.
    for (int32_t index = 0; index < SEL_LIST_COUNT; ++index) {
        selBlock(index)->numShips = 0;
    }
    for (float& time : selHotkeyGroupEmptiedTime) {
        time = 0.0f;
    }
}

// ---- pixels ------------------------------------------------------------------

float selPixelToNormX(int32_t x)
{
    return primScreenToGLX(float(x));
}

float selPixelToNormY(int32_t y)
{
    return primScreenToGLY(float(y));
}

// Cuts toward zero; far off-screen projections (and the NaN of a point on the
// eye plane) end at the edge of the integer range instead of overflowing.
static int32_t selTrunc(float value)
{
    // The negated test lets NaN in as well, since it fails every ordered comparison. NaN becomes
    // 0; values at or below -1e9 become -1000000000.
    if (!(value > -1e9f)) {
        return value != value ? 0 : -1000000000;
    }
    // Stopping at a billion instead of the largest integer leaves the callers room to add half a
    // screen, the slack and a mouse position without overflow.
    if (value > 1e9f) {
        return 1000000000;
    }
    return int32_t(value);
}

// Zero is the middle of the screen: x = 0.5 at a width of 1280 gives 640 + 320 = 960.
int32_t selNormToPixelX(float x)
{
    return mainScreenWidth / 2 + selTrunc(x * float(mainScreenWidth) / 2.0f);
}

// Normalised y grows upwards and pixel y downwards, hence the subtraction: y = 0.5 at a height of
// 720 gives 360 - 180 = 180.
int32_t selNormToPixelY(float y)
{
    return mainScreenHeight / 2 - selTrunc(y * float(mainScreenHeight) / 2.0f);
}

// ---- object tests ------------------------------------------------------------

static const ShipStatics* selShipStatics(const Ship* ship)
{
    return static_cast<const ShipStatics*>(ship->statics);
}

static bool selIsShip(const UnivObject* object)
{
    return object->objtype == OBJ_ShipType;
}

// A ship of another player that is cloaked counts only when the current
// player detects it.
static bool selCloakedHidden(const UnivObject* object)
{
    if (!selIsShip(object) || (object->flags & SOF_Cloaked) == 0) {
        return false;
    }
    const auto* ship = static_cast<const Ship*>(object);
    // The player's own cloaked ships are never hidden from picking; for others the proximity test
    // decides.
    return ship->owner != universe.curPlayer && proximityShipSeenByPlayer(universe.curPlayer, ship) == 0;
}

static const ResearchLink* selResearchLink(const UnivObject* object)
{
    // The link is read only while SOF_Grouped is set. Callers take null to mean that the object
    // stands for itself.
    if (!selIsShip(object) || (object->flags & SOF_Grouped) == 0) {
        return nullptr;
    }
    return static_cast<const ResearchLink*>(static_cast<const Ship*>(object)->researchLink);
}

// A research ship linked into a station stands for the station only when it
// is the station's master.
static bool selLinkedSlave(const UnivObject* object)
{
    const ResearchLink* link = selResearchLink(object);
    return link != nullptr && (link->linkFlags & RESEARCH_LINK_MASTER) == 0;
}

static bool selLinkedMaster(const UnivObject* object)
{
    const ResearchLink* link = selResearchLink(object);
    return link != nullptr && (link->linkFlags & RESEARCH_LINK_MASTER) != 0;
}

// The precise block when it describes what is drawn: the object is drawn at a
// level of detail its statics allow and at least one face is visible (a block
// without faces has no area).
const PreciseSelection* selUsablePrecise(const UnivObject* object)
{
    const auto* precise = static_cast<const PreciseSelection*>(object->preciseSelection);
    if (precise == nullptr || object->lod > object->statics->preciseSelection || precise->faceCount <= 0) {
        return nullptr;
    }
    return precise;
}

// The point must lie strictly on the positive side of all four edges, so a point on an edge is
// outside, as is a NaN. This needs faces of one winding, which is why selPreciseProject stores no
// others. The & 3 joins the last corner back to the first.
static bool selInsideFace(const PreciseSelection* precise, int32_t face, float x, float y)
{
    const uint8_t* corners = precise->face[face];
    for (int32_t edge = 0; edge < 4; ++edge) {
        const auto& a = precise->corner[corners[edge]];
        const auto& b = precise->corner[corners[(edge + 1) & 3]];
        if (!(primPointLineSide(x, y, a.x, a.y, b.x, b.y) > 0.0f)) {
            return false;
        }
    }
    return true;
}

static bool selInsideAnyFace(const PreciseSelection* precise, float x, float y)
{
    for (int32_t face = 0; face < precise->faceCount; ++face) {
        if (selInsideFace(precise, face, x, y)) {
            return true;
        }
    }
    return false;
}

// The object's pixel box widened for the mouse.
static bool selInsidePixelBox(const UnivObject* object, int32_t mouseX, int32_t mouseY)
{
    // screenRadius is in normalised units and is used for both axes, so the pixel box has the
    // shape of the screen: at 1280 by 720 a radius of 0.125 is 80 pixels across but 45 up. The
    // slack keeps very small objects within reach of the mouse.
    const int32_t left = selNormToPixelX(object->screenX - object->screenRadius) - SEL_MOUSE_SLACK;
    const int32_t right = selNormToPixelX(object->screenX + object->screenRadius) + SEL_MOUSE_SLACK;
    // The upper edge is screenY plus the radius, because the conversion turns the y axis over.
    const int32_t top = selNormToPixelY(object->screenY + object->screenRadius) - SEL_MOUSE_SLACK;
    const int32_t bottom = selNormToPixelY(object->screenY - object->screenRadius) + SEL_MOUSE_SLACK;
    return mouseX >= left && mouseX <= right && mouseY >= top && mouseY <= bottom;
}

// Sum of the horizontal and vertical pixel offsets from the object's centre, which needs no square
// root.
static int32_t selMouseDistance(const UnivObject* object, int32_t mouseX, int32_t mouseY)
{
    return std::abs(selNormToPixelX(object->screenX) - mouseX) + std::abs(selNormToPixelY(object->screenY) - mouseY);
}

// ---- band box ----------------------------------------------------------------

static float selArea(const PrimRealRect& r)
{
    return (r.x1 - r.x0) * (r.y1 - r.y0);
}

// Whether the object passes the kind rules of a band box.
static bool selBandBoxTakes(const UnivObject* object, int32_t ownOnly, int32_t anyObject, int32_t forceAttack)
{
    switch (object->objtype) {
    case OBJ_ShipType: {
        const auto* ship = static_cast<const Ship*>(object);
        const bool own = ship->owner == universe.curPlayer;
        // anyObject overrides ownOnly for ships: with both set, foreign and unselectable ships
        // pass this test.
        if (!anyObject && ownOnly && !(own && (object->flags & SOF_Selectable) != 0)) {
            return false;
        }
        // These two rules hold whatever the flags say, so even a band for any object leaves out
        // undetected cloaked ships and linked slaves.
        if (selCloakedHidden(object) || selLinkedSlave(object)) {
            return false;
        }
        return !(forceAttack && own && selShipStatics(ship)->cannotForceAttackIfOwnShip);
    }
    case OBJ_DerelictType:
        return anyObject || !ownOnly;
    case OBJ_AsteroidType:
        // Here ownOnly wins over anyObject, unlike for ships and derelicts. With forceAttack
        // alone, one of the two special bits has to be set.
        return !ownOnly && (anyObject || (forceAttack && (object->special & (0x10 | 0x400)) != 0));
    default:
        return anyObject != 0;
    }
}

void selBandBoxPick(ListNode* first, const Camera*, const SelRect* rect, Ship** out, int32_t* count,
                    int32_t ownOnly, int32_t anyObject, int32_t forceAttack)
{
    // The shared pick list is emptied even when the caller collects into its own array, as
    // selBandBoxToggle does.
    selBandBoxList->numShips = 0;
    *count = 0;
    // The band may have been dragged in any direction, so its corners are sorted first. The
    // smaller pixel y becomes the top, which is the larger normalised y.
    const float left = selPixelToNormX(std::min(rect->x0, rect->x1));
    const float right = selPixelToNormX(std::max(rect->x0, rect->x1));
    const float top = selPixelToNormY(std::min(rect->y0, rect->y1));
    const float bottom = selPixelToNormY(std::max(rect->y0, rect->y1));
    const PrimRealRect band = {left, bottom, right, top};
    // One pixel of screen width in normalised units. It widens the box of a distant object so that
    // the box has an area to compare.
    const float margin = 2.0f / float(mainScreenWidth);

    for (ListNode* node = first; node != nullptr; node = node->next) {
        auto* object = static_cast<UnivObject*>(node->object);
        // Being selectable or taking damage is enough to enter; the kind rules narrow it down. The
        // negated radius test also drops a NaN.
        if ((object->flags & (SOF_Selectable | SOF_TakesDamage)) == 0 || !(object->screenRadius > 0.0f) ||
            (object->flags & SOF_Dead) != 0) {
            continue;
        }
        if (!selBandBoxTakes(object, ownOnly, anyObject, forceAttack)) {
            continue;
        }
        float total = 0.0f;
        float inside = 0.0f;
        PrimRealRect clip;
        if (const PreciseSelection* precise = selUsablePrecise(object)) {
            // Sums the bounding boxes of the visible faces, not their exact areas. Where boxes
            // overlap, the shared part counts more than once, in total and inside alike.
            for (int32_t face = 0; face < precise->faceCount; ++face) {
                // Starts inside out, so the first corner sets all four sides.
                PrimRealRect box = {1e21f, 1e21f, -1e21f, -1e21f};
                for (uint8_t index : precise->face[face]) {
                    box.x0 = std::min(box.x0, precise->corner[index].x);
                    box.y0 = std::min(box.y0, precise->corner[index].y);
                    box.x1 = std::max(box.x1, precise->corner[index].x);
                    box.y1 = std::max(box.y1, precise->corner[index].y);
                }
                primRectClipReal(&clip, &box, &band);
                total += selArea(box);
                inside += selArea(clip);
            }
        } else {
            const float half = object->screenRadius + margin;
            const PrimRealRect box = {object->screenX - half, object->screenY - half, object->screenX + half,
                                      object->screenY + half};
            primRectClipReal(&clip, &box, &band);
            total = selArea(box);
            inside = selArea(clip);
        }
        // Testing the total first avoids a division by zero. An object with area 0.010 and 0.0015
        // of it in the band covers 0.15 and is left out; with 0.003 it covers 0.3 and is taken.
        if (!(total > 0.0f) || inside / total < SEL_BAND_COVERAGE) {
            continue;
        }
        // out needs room for SEL_FIXED_CAPACITY entries. Once it is full the walk goes on, and
        // each further hit just prints the warning.
        if (*count < SEL_FIXED_CAPACITY) {
            // With anyObject or forceAttack the entry may not be a ship, so check objtype before
            // reading ship fields through these pointers.
            out[(*count)++] = reinterpret_cast<Ship*>(object); // any kind, as lists hold them
        } else {
            debugPrint("\nWarning: Tried to select too many ships");
        }
    }
}

void selBandBoxToggle(ListNode* first, const Camera* camera, const SelRect* rect)
{
    // Static, so the array takes no stack; its contents are valid only during the call.
    static Ship* picked[SEL_FIXED_CAPACITY];
    int32_t count = 0;
    selBandBoxPick(first, camera, rect, picked, &count, 1, 0, 0);
    bool allSelected = true;
    // The band adds unless all its ships are already selected. With A selected, a band round A and
    // B selects both, and the same band again removes both. An empty band changes nothing.
    for (int32_t i = 0; i < count && allSelected; ++i) {
        allSelected = selListHasShip(selCurrent, picked[i]) != 0;
    }
    for (int32_t i = 0; i < count; ++i) {
        if (allSelected) {
            selShipRemove(selCurrent, picked[i]);
        } else {
            selShipAdd(selCurrent, picked[i]);
        }
    }
}

void selSelectOne(Ship* ship)
{
    selCurrent->numShips = 1;
    selCurrent->ship[0] = ship;
    // Only the centre is set; selRadius keeps its value until selCurrentCentreCompute runs.
    selCentre = ship->position;
}

void selShipAdd(SelectionList* list, Ship* ship)
{
    if (list->numShips >= SEL_FIXED_CAPACITY) {
        debugPrint("\nWarning: Tried to add to many ships to selection");
        return;
    }
    // A ship already in the list is left where it is, so adding twice makes no duplicate.
    if (selListHasShip(list, ship) == 0) {
        list->ship[list->numShips++] = ship;
    }
}

void selShipRemove(SelectionList* list, Ship* ship)
{
    selListRemoveOrdered(list, ship);
}

int32_t selArrayHasShip(Ship* const* array, int32_t count, const Ship* ship)
{
    return std::find(array, array + count, ship) != array + count ? 1 : 0;
}

// ---- mouse pick --------------------------------------------------------------

static bool selMouseCandidate(const UnivObject* object, int32_t derelicts, int32_t resources)
{
    // Unlike the band box, this asks for no selectable or damage flag: the kind of object and the
    // two arguments decide. Drones are left out whatever the arguments are.
    switch (object->objtype) {
    case OBJ_ShipType:
        if (static_cast<const Ship*>(object)->shipType == Drone) {
            return false;
        }
        break;
    case OBJ_AsteroidType:
    case OBJ_DustType:
        if (!resources) {
            return false;
        }
        break;
    case OBJ_DerelictType:
        if (!derelicts) {
            return false;
        }
        break;
    default:
        return false;
    }
    return !selCloakedHidden(object) && !selLinkedSlave(object) && object->screenRadius > 0.0f &&
           (object->flags & SOF_Dead) == 0;
}

UnivObject* selObjectUnderMouse(ListNode* first, const Camera*, int32_t mouseX, int32_t mouseY, int32_t derelicts,
                                int32_t resources)
{
    const float x = selPixelToNormX(mouseX);
    const float y = selPixelToNormY(mouseY);
    UnivObject* best = nullptr;
    int64_t bestScore = 0;
    for (ListNode* node = first; node != nullptr; node = node->next) {
        auto* object = static_cast<UnivObject*>(node->object);
        if (!selMouseCandidate(object, derelicts, resources)) {
            continue;
        }
        // A usable precise block decides alone: a miss on its faces is not retried with the wider
        // pixel box.
        if (const PreciseSelection* precise = selUsablePrecise(object)) {
            if (!selInsideAnyFace(precise, x, y)) {
                continue;
            }
        } else if (!selInsidePixelBox(object, mouseX, mouseY)) {
            continue;
        }
        // Nearness to the mouse is traded against depth. At a width of 1024, an object 15 pixels
        // away at depth 0.015625 scores 15 + 8 = 23 and beats one 5 pixels away at depth 0.0625
        // with 5 + 32 = 37. Three terms near a billion can add up to about 3e9, hence 64 bits.
        const int64_t score = int64_t(selMouseDistance(object, mouseX, mouseY)) +
                              selTrunc(float(mainScreenWidth) * object->screenDepth / 2.0f);
        // The null test makes the starting score irrelevant. On a tie the object earlier in the
        // list stays.
        if (best == nullptr || score < bestScore) {
            best = object;
            bestScore = score;
        }
    }
    return best;
}

// Chooses by pixel distance alone, without depth or precise faces. Linked slaves are not filtered
// out here, unlike in selObjectUnderMouse.
UnivObject* selObjectUnderMouseInArray(Ship* const* array, int32_t count, int32_t mouseX, int32_t mouseY)
{
    UnivObject* best = nullptr;
    int32_t bestScore = 0;
    for (int32_t i = 0; i < count; ++i) {
        UnivObject* object = array[i];
        if ((object->flags & (SOF_Selectable | SOF_TakesDamage)) == 0 || selCloakedHidden(object) ||
            !(object->screenRadius > 0.0f) || (object->flags & SOF_Dead) != 0 ||
            !selInsidePixelBox(object, mouseX, mouseY)) {
            continue;
        }
        const int32_t score = selMouseDistance(object, mouseX, mouseY);
        if (best == nullptr || score < bestScore) {
            best = object;
            bestScore = score;
        }
    }
    return best;
}

// ---- projection --------------------------------------------------------------

static Vector4 selTransform(const Matrix4* m, const Vector4& v)
{
    Vector4 out;
    mat4TransformVec4(&out, m, &v);
    return out;
}

// Centre, radius and (optionally) depth of a sphere on the screen.
static void selSphereProject(const Matrix4* modelView, const Matrix4* projection, const Vector3& centre, float radius,
                             float* x, float* y, float* screenRadius, float* depth)
{
    const Vector4 eye = selTransform(modelView, {centre.x, centre.y, centre.z, 1.0f});
    const Vector4 clip = selTransform(projection, eye);
    // A second point, shifted sideways by the radius in eye space and so at the same depth, gives
    // the radius on the screen. It is thus measured along x, in normalised units.
    const Vector4 side = selTransform(projection, {eye.x + radius, eye.y, eye.z, eye.w});
    *x = clip.x / clip.w;
    *y = clip.y / clip.w;
    *screenRadius = (side.x - clip.x) / clip.w;
    // A caller that passes null, as for linked stations, leaves the object's earlier depth value
    // in place.
    if (depth != nullptr) {
        *depth = -eye.z / CAMERA_MAX_ZOOMOUT_DISTANCE * selDepthSelectMultiplier;
    }
}

// The faces of a collision box by corner index, in the order they are tried.
static constexpr uint8_t SEL_BOX_FACES[6][4] = {{4, 5, 6, 7}, {0, 3, 2, 1}, {7, 6, 2, 3},
                                                 {4, 0, 1, 5}, {7, 3, 0, 4}, {6, 5, 1, 2}};

static void selPreciseProject(const Matrix4* modelView, const Matrix4* projection, UnivObject* object,
                              PreciseSelection* precise)
{
    float depth[8];
    for (int32_t i = 0; i < 8; ++i) {
        // worldBox holds offsets from the object's position, so the position is added before
        // projecting.
        const Vector3 corner = vecAdd(object->position, object->worldBox[i]);
        const Vector4 clip = selTransform(projection, selTransform(modelView, {corner.x, corner.y, corner.z, 1.0f}));
        precise->corner[i].x = clip.x / clip.w;
        precise->corner[i].y = clip.y / clip.w;
        depth[i] = clip.z / clip.w;
    }
    // If no face passes below, the count stays 0, selUsablePrecise rejects the block and picking
    // falls back to the pixel box.
    precise->faceCount = 0;
    for (const auto& face : SEL_BOX_FACES) {
        // No more than three sides of a box can face the viewer at once, so the search can stop
        // there.
        if (precise->faceCount == 3) {
            break;
        }
        // A single corner without positive depth drops the whole face, since its projected outline
        // could not be relied on.
        if (!(depth[face[0]] > 0.0f && depth[face[1]] > 0.0f && depth[face[2]] > 0.0f && depth[face[3]] > 0.0f)) {
            continue;
        }
        const auto& c0 = precise->corner[face[0]];
        const auto& c1 = precise->corner[face[1]];
        const auto& c3 = precise->corner[face[3]];
        // The sign gives the winding on the screen. Corners (0,0), (1,0) and (0,1) as c0, c1 and
        // c3 give 1 and the face is kept; with c1 and c3 swapped the result is -1 and it is
        // dropped as facing away.
        const float cross = (c1.x - c0.x) * (c3.y - c0.y) - (c1.y - c0.y) * (c3.x - c0.x);
        if (cross > 0.0f) {
            std::copy(face, face + 4, precise->face[precise->faceCount++]);
        }
    }
}

// Writes the screen fields that the picking functions read, so it has to run for an object before
// they do. Unlinked objects use their own sphere, a station's master stands for the whole station,
// and slaves are projected without taking part in hovering.
void selShipsScreenProject(const Matrix4* modelView, const Matrix4* projection, UnivObject* object)
{
    const float collSize = object->statics->collision.collspheresize;
    if (selResearchLink(object) == nullptr) {
        selSphereProject(modelView, projection, object->worldCollCentre, collSize, &object->screenX,
                         &object->screenY, &object->screenRadius, &object->screenDepth);
        if (auto* precise = static_cast<PreciseSelection*>(object->preciseSelection)) {
            // The faces are not refreshed at this level of detail; selUsablePrecise refuses the
            // old ones by the same comparison.
            if (object->lod > object->statics->preciseSelection) {
                return;
            }
            selPreciseProject(modelView, projection, object, precise);
            // With a precise block, hovering needs the cursor inside a face; the pixel box further
            // down is not tried.
            if (object->screenRadius > 0.0f &&
                selInsideAnyFace(precise, selPixelToNormX(mouseCursorX), selPixelToNormY(mouseCursorY))) {
                selHoverTrack(object);
            }
            return;
        }
    } else if (!selLinkedMaster(object)) {
        selSphereProject(modelView, projection, object->worldCollCentre, collSize, &object->screenX,
                         &object->screenY, &object->screenRadius, nullptr);
        return;
    } else {
        const ResearchLink* link = selResearchLink(object);
        // The station's centre is the mean of the master's and the slaves' collision centres, with
        // the master counted as the first member.
        Vector3 sum = object->worldCollCentre;
        int32_t members = 1;
        for (const ListNode* node = link->slaves.head; node != nullptr; node = node->next) {
            sum = vecAdd(sum, static_cast<const Ship*>(node->object)->worldCollCentre);
            ++members;
        }
        const Vector3 centre = vecScaled(sum, 1.0f / float(members));
        const Vector3 offset = vecSub(centre, object->worldCollCentre);
        // The radius grows by the master's distance from that centre: with the master at 0 and one
        // slave at 100 the centre is 50 and the radius collSize + 50.
        const float radius = collSize + vecLength(&offset);
        selSphereProject(modelView, projection, centre, radius, &object->screenX, &object->screenY,
                         &object->screenRadius, nullptr);
    }
    // Reached by unlinked objects without a precise block and by station masters; the other cases
    // have returned by now.
    if (selInsidePixelBox(object, mouseCursorX, mouseCursorY)) {
        selHoverTrack(object);
    }
}

void selPointScreenProject(const Matrix4* modelView, const Matrix4* projection, const Vector3* point,
                           float radius, float* x, float* y, float* screenRadius)
{
    selSphereProject(modelView, projection, *point, radius, x, y, screenRadius, nullptr);
}

void selListScreenProject(const Matrix4* modelView, const Matrix4* projection, const SelectionList* ships,
                          float* x, float* y, float* screenRadius)
{
    Vector3 centre;
    float meanRadius;
    selCentreCompute(&centre, ships, &meanRadius);
    float largest = 0.0f;
    for (int32_t i = 0; i < ships->numShips; ++i) {
        const Ship* ship = ships->ship[i];
        const float size = ship->statics->collision.collspheresize;
        // Position and size are combined as squares, so a ship 300 from the centre with a size of
        // 400 asks for a radius of 500. The single root is taken after the loop.
        largest = std::max(largest, vecLengthSquared(vecSub(centre, ship->position)) + size * size);
    }
    selPointScreenProject(modelView, projection, &centre, std::sqrt(largest), x, y, screenRadius);
}

// ---- hover -------------------------------------------------------------------

static void selHoverTake(UnivObject* object, int32_t kind)
{
    // kind is a ship type for ships and a negative code for other objects, so code reading it must
    // handle both.
    mouseHoverKind = kind;
    mouseHoverObject = object;
    mouseModeFlags |= MOUSE_HOVERED;
}

void selHoverTrack(UnivObject* object)
{
    // While either button has a hold handler other than the idle one, the hover state stays
    // frozen.
    if (mrLeftHoldHandler != mrIdleHold || mrRightHoldHandler != mrIdleHold) {
        return;
    }
    // The nearest object of a round wins, whatever the order of calls. mouseHoverDistance only
    // falls here, so it must be set high again before a new round. At equal distance the earlier
    // object stays.
    if (!(object->cameraDistSq < mouseHoverDistance)) {
        return;
    }
    // Lowered before the kind is examined, so a near object that takes no hover still shuts out
    // those behind it.
    mouseHoverDistance = object->cameraDistSq;
    switch (object->objtype) {
    case OBJ_ShipType: {
        auto* ship = static_cast<Ship*>(object);
        // Own ships can be hovered as objects, and so can ships marked SHIP2_NoRetaliate outside
        // the tutorial.
        if (ship->owner == universe.curPlayer || ((ship->flags2 & SHIP2_NoRetaliate) != 0 && !tutorialGame)) {
            selHoverTake(object, ship->shipType);
        } else if (ship->shipType == FloatingCity) {
            selHoverTake(object, FloatingCity);
        } else {
            // Other foreign ships leave no hover object, only a code: -4 when friendly to the
            // current player, -1 otherwise.
            mouseHoverKind = allianceShipIsFriendly(ship, universe.curPlayer) ? -4 : -1;
            mouseHoverObject = nullptr;
            mouseModeFlags &= ~MOUSE_HOVERED;
        }
        // Filled in for ships of every owner, including those that left no hover object, so these
        // fields can describe a ship while mouseHoverObject is null.
        mouseHoverSeenBits = object->seenBits;
        mouseHoverTextTime = universe.time + TW_CURSORTEXT_DELAY_TIME;
        mouseHoverShipType = ship->shipType;
        // A ship without an owner gets index -1.
        mouseHoverPlayerIndex = ship->owner != nullptr ? ship->owner->index : -1;
        break;
    }
    case OBJ_DerelictType: {
        const auto* derelict = static_cast<const Derelict*>(object);
        if (derelict->derelictType == HyperspaceGate ||
            static_cast<const DerelictStatics*>(object->statics)->salvageable) {
            selHoverTake(object, -5);
        }
        break;
    }
    case OBJ_DustType:
        // Dust matters to the mouse only while a resource collector is in the selection.
        if (selListFindType(selCurrent, ResourceCollector) != nullptr) {
            selHoverTake(object, -2);
        }
        break;
    default:
        selHoverTake(object, -2);
        break;
    }
}

// ---- centres -----------------------------------------------------------------

void selCentreCompute(Vector3* centre, const SelectionList* ships, float* radius)
{
    // The extremes start inside out so that the first ship sets both. With an empty list they
    // cancel and the centre is (0, 0, 0), with a radius of 0.
    Vector3 low = {1e21f, 1e21f, 1e21f};
    Vector3 high = {-1e21f, -1e21f, -1e21f};
    float sizes = 0.0f;
    for (int32_t i = 0; i < ships->numShips; ++i) {
        const Ship* ship = ships->ship[i];
        low = {std::min(low.x, ship->position.x), std::min(low.y, ship->position.y),
               std::min(low.z, ship->position.z)};
        high = {std::max(high.x, ship->position.x), std::max(high.y, ship->position.y),
                std::max(high.z, ship->position.z)};
        // The result is the mean drawn size of the ships, not the extent of the group;
        // selListScreenProject works out the extent for itself.
        sizes += ship->statics->collision.collspheresize * ship->drawScale;
    }
    *centre = vecScaled(vecAdd(low, high), 0.5f);
    *radius = ships->numShips > 0 ? sizes / float(ships->numShips) : 0.0f;
}

void selCurrentCentreCompute()
{
    selCentreCompute(&selCentre, selCurrent, &selRadius);
}

// ---- list tests --------------------------------------------------------------

void selListCopy(SelectionList* to, const SelectionList* from)
{
    // The target must have room for all of the source's ships, as the count is copied unchecked.
    to->numShips = from->numShips;
    std::copy(from->ship, from->ship + from->numShips, to->ship);
}

bool selListMostlyIn(const SelectionList* a, const SelectionList* b)
{
    // a must be strictly the smaller list, so two identical lists give false.
    if (a->numShips == 0 || a->numShips >= b->numShips) {
        return false;
    }
    // The share is 215/256, about 84 percent, rounded down: 10 ships need 8 and 2 ships need 1. A
    // single ship would come to 0 and match with anything, hence its own case.
    const int32_t need = a->numShips == 1 ? 1 : a->numShips * 215 / 256;
    int32_t found = 0;
    for (int32_t i = 0; i < a->numShips; ++i) {
        found += selListHasShip(b, a->ship[i]);
    }
    return found >= need;
}

int32_t selFilterByClass(SelectionList* out, const SelectionList* in, int32_t shipClass)
{
    return selListCopyIf(out, in, [shipClass](Ship* ship) { return selShipStatics(ship)->shipclass == shipClass; });
}

int32_t selFilterByType(SelectionList* out, const SelectionList* in, int32_t shipType)
{
    return selListCopyIf(out, in, [shipType](Ship* ship) { return ship->shipType == shipType; });
}

// Orders by ship id rather than by address, so the result does not depend on where ships lie in
// memory.
bool selShipPtrCompare(const Ship* a, const Ship* b)
{
    return a->shipId < b->shipId;
}

static void selListSort(SelectionList* list)
{
    std::stable_sort(list->ship, list->ship + list->numShips, selShipPtrCompare);
}

bool selListsDiffer(SelectionList* a, SelectionList* b)
{
    // Both lists are sorted in place, so the caller's lists are reordered. Ids 3, 1 and 1, 3 then
    // compare as equal. The count is compared first, which keeps std::equal within b.
    selListSort(a);
    selListSort(b);
    return a->numShips != b->numShips || !std::equal(a->ship, a->ship + a->numShips, b->ship);
}

bool selListHasAllSorted(SelectionList* a, SelectionList* b)
{
    // Returns before the sort, so a caller cannot count on sorted lists after a false result.
    if (a->numShips < b->numShips) {
        return false;
    }
    selListSort(a);
    selListSort(b);
    if (b->numShips == 0) {
        return false;
    }
    // One pass over both lists works because they share the same order. With a = 1, 2, 4, 7 and b
    // = 2, 7, i stops at 2 and then at 7: true. With b = 2, 5 it passes 4, stops at 7 and gives
    // false.
    int32_t i = 0;
    for (int32_t j = 0; j < b->numShips; ++j) {
        while (i < a->numShips && selShipPtrCompare(a->ship[i], b->ship[j])) {
            ++i;
        }
        if (i == a->numShips || a->ship[i] != b->ship[j]) {
            return false;
        }
    }
    return true;
}

// ---- hot-key groups ----------------------------------------------------------

void selHotkeyGroupSelect(const SelectionList* group)
{
    // Ships that are out of play are skipped but remain in the group, so they can be selected with
    // it again later. If none qualifies, the selection ends up empty.
    constexpr uint32_t outOfPlay = SOF_Hidden | SOF_Disabled | SOF_Salvaged | SOF_Hyperspace;
    selListCopyIf(selCurrent, group, [](Ship* ship) {
        return (ship->flags & SOF_Selectable) != 0 && (ship->flags & outOfPlay) == 0;
    });
}

void selHotkeyGroupMark(int32_t group)
{
    const SelectionList* list = selHotkeyGroups[group];
    for (int32_t i = 0; i < list->numShips; ++i) {
        Ship* ship = list->ship[i];
        // The field holds one bit per group and, under SEL_HOTKEY_SHOWN_MASK, the number shown,
        // which is group + 1 so that 0 means none. The latest mark wins: marking group 2 shows 3
        // and keeps the bits of earlier groups.
        ship->hotkeyBits = uint16_t((ship->hotkeyBits | selHotkeyBit(group)) & ~SEL_HOTKEY_SHOWN_MASK) |
                           uint16_t(group + 1);
    }
}

// Works from the group's list, so it must run while the list still holds the ships to unmark.
void selHotkeyGroupUnmark(int32_t group)
{
    const SelectionList* list = selHotkeyGroups[group];
    for (int32_t i = 0; i < list->numShips; ++i) {
        Ship* ship = list->ship[i];
        if ((ship->hotkeyBits & SEL_HOTKEY_SHOWN_MASK) != group + 1) {
            continue;
        }
        uint16_t bits = ship->hotkeyBits & uint16_t(~selHotkeyBit(group)) & uint16_t(~SEL_HOTKEY_SHOWN_MASK);
        // The lowest remaining group takes over the display: a ship in groups 1, 4 and 6 that
        // loses 4 shows 2. With no group left the shown part stays 0.
        for (int32_t other = 0; other < SEL_HOTKEY_GROUPS; ++other) {
            if ((bits & selHotkeyBit(other)) != 0) {
                bits |= uint16_t(other + 1);
                break;
            }
        }
        ship->hotkeyBits = bits;
    }
}

void selHotkeyGroupsRemoveSelected()
{
    for (int32_t i = 0; i < selCurrent->numShips; ++i) {
        Ship* ship = selCurrent->ship[i];
        for (int32_t group = 0; group < SEL_HOTKEY_GROUPS; ++group) {
            // The bits tell which groups to search, so they must agree with the lists; the
            // selection itself is left alone.
            if ((ship->hotkeyBits & selHotkeyBit(group)) != 0) {
                selListRemoveOrdered(selHotkeyGroups[group], ship);
            }
        }
        // Cleared after the loop, because the loop still reads the bits.
        ship->hotkeyBits = 0;
    }
}
