// The ship view panel: the turning ship in its inset and the stat lines.
#include "ingame/sv.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "audio/soundevent.h"
#include "core/calllog.h"
#include "core/debug.h"
#include "core/lang.h"
#include "core/main.h"
#include "core/tweakfiles.h"
#include "render/fontreg.h"
#include "render/glc.h"
#include "render/glcap.h"
#include "render/gldll.h"
#include "render/glfont.h"
#include "render/lod.h"
#include "render/meshdraw.h"
#include "render/prim.h"
#include "render/rndstate.h"
#include "render/view.h"
#include "shiptypes/probe.h"
#include "ui/fe.h"
#include "ui/ferdeco.h"
#include "ui/fib.h"
#include "ui/mouse.h"
#include "ui/region.h"
#include "ui/uic.h"
#include "universe/gun.h"
#include "universe/shipstatics.h"
#include "universe/type.h"
#include "universe/univ.h"

// Shows one ship type as a model in an inset and as a set of stat lines, each drawn by a callback
// that svInit registers by name. svShipTypeSet picks the type, and the callbacks look up its data
// through svStaticsOf. Mouse events reach svRegionProcess, which records flags, requests and
// cursor positions; the next picture pass turns them into camera movement. That pass ends by
// marking the remembered regions dirty, the stat lines included. svInit has to run before the
// first draw, since it sets up the camera and the fonts.
int32_t svShipType = SV_NO_SHIP;
Camera svCamera = {};
int32_t svMouseInside = 0;
int32_t svDragging = 0;
// In degrees. svInit converts both angles once, so a later change does not move the camera until
// svInit runs again.
float svAngle = -150.0f;
float svDeclination = -20.0f;
// Read on each picture pass with a ship, so a change takes effect at the next draw.
float svZoomInScalar = 1.05f;
float svZoomOutScalar = 1.1f;

const TweakEntry svTweakTable[] = {
    TWEAK_ROW(svAngle, tweakReadReal),        TWEAK_ROW(svDeclination, tweakReadReal),
    TWEAK_ROW(svZoomInScalar, tweakReadReal), TWEAK_ROW(svZoomOutScalar, tweakReadReal),
    {nullptr, nullptr, nullptr, 0},
};

namespace {

constexpr float SV_CAMERA_DISTANCE = 900.0f;
constexpr float SV_DEGREES_TO_RADIANS = 0.017453292f;
constexpr float SV_FULL_CIRCLE = 6.283185482f;
// Radians credited to a fixed gun: one gives 0.1 * 100 / 6.283 = 1.59, shown as 1 percent, and two
// give 3.
constexpr float SV_FIXED_GUN_COVER = 0.1f;
// A full circle in radians, which comes out as exactly 100 percent.
constexpr float SV_LAUNCHER_COVER = 6.2831855f;
// The picture's inset from its region, and the texts' from the picture.
constexpr int32_t SV_PICTURE_INSET = 8;
constexpr int32_t SV_TEXT_INSET = 10;
// The mouse's deltas per pixel of a drag.
constexpr int32_t SV_DRAG_SCALE = 4;
constexpr uint32_t SV_PICTURE_FILTER =
    RPE_ENTER | RPE_EXIT | RPE_WHEEL_UP | RPE_WHEEL_DOWN | RPE_LEFT_DOWN | RPE_RIGHT_DOWN | RPE_LEFT_UP | RPE_RIGHT_UP;
// A filter of only this bit counts as none set yet.
constexpr uint32_t SV_FILTER_UNSET = 0x10000000u;
constexpr int32_t SV_SCHEMES = 8;

// Indexes into svRegions. SV_REGIONS is the array's size, so a new slot goes before it.
enum : int32_t { SV_PICTURE, SV_FIREPOWER, SV_COVERAGE, SV_MANEUVER, SV_ARMOR, SV_TOPSPEED, SV_MASS, SV_REGIONS };

// Per program: the regions last drawn (forgotten by svReset and by their
// screen's closing), the type-changed flag, the drag's return point and the
// picture's centre, the software 2-D layer's pending second pass, the fonts.
Region* svRegions[SV_REGIONS] = {};
// Raised by svShipTypeSet and lowered by the next picture pass that has the type's data.
bool svTypeChanged = false;
int32_t svReturnX = 0, svReturnY = 0;
int32_t svCentreX = 0, svCentreY = 0;
bool svPassPending = false;
Region* svPendingRegion = nullptr;
FontHandle svTitleFont = 0;
FontHandle svStatFont = 0;

const char* svText(int32_t key)
{
    // A missing string becomes an empty one, so the formatting code never gets a null pointer.
    return langStrings[key] != nullptr ? langStrings[key] : "";
}

// When true, the stat lines fill their region with the background colour before printing.
bool svSoftware()
{
    return glCapRenderer.type == GLCAP_RENDERER_SOFTWARE || glcIsOn();
}

// Remembers the region; false (forgotten) when its screen is closing.
bool svRemember(int32_t slot, const FibAtom* atom, Region* region)
{
    // A null atom counts as still open.
    if (atom != nullptr && (atom->status & FAS_DELETING)) {
        svRegions[slot] = nullptr;
        return false;
    }
    svRegions[slot] = region;
    return true;
}

// The label with its first "%s" replaced by the value.  The labels come from
// the language file, so they are never used as a format.
void svLabelFormat(const char* label, const char* value, char* out, size_t capacity)
{
    // "Mass: %s t" with the value "40" gives "Mass: 40 t". A label without "%s" is copied and the
    // value dropped; a second "%s" stays as plain text. Output too long for the buffer is cut off.
    const char* slot = std::strstr(label, "%s");
    if (slot == nullptr) {
        std::snprintf(out, capacity, "%s", label);
        return;
    }
    std::snprintf(out, capacity, "%.*s%s%s", int(slot - label), label, value, slot + 2);
}

// One stat line: the label's format with the value at the region's corner.
void svStatDraw(int32_t slot, FibAtom* atom, Region* region, int32_t label,
                void (*value)(const ShipStatics* statics, char* out, size_t capacity))
{
    // The region is remembered before the ship is tested, so a line drawn while no ship is set is
    // still marked dirty by later refreshes.
    if (!svRemember(slot, atom, region) || svShipType == SV_NO_SHIP) {
        return;
    }
    const ShipStatics* statics = svStaticsOf(svShipType);
    if (statics == nullptr) {
        return;
    }
    // Selected only after the early returns, so that each path which changes the font also puts
    // the old one back.
    const FontHandle kept = glfontSelect(svStatFont);
    if (svSoftware()) {
        const PrimRect rect = {region->x0, region->y0, region->x1, region->y1};
        primRectFill2D(&rect, feColourBackground);
    }
    char text[64];
    value(statics, text, sizeof text);
    char line[160];
    svLabelFormat(svText(label), text, line, sizeof line);
    glfontPrint(region->x0, region->y0, feColourListStandard, line);
    glfontSelect(kept);
}

// A statistic truncated for its line; one beyond the integers (bad data)
// reads 0.
int32_t svTruncated(float value)
{
    // Converting a float outside the integer range is undefined in C++, hence the test first. NaN
    // fails both comparisons and gives 0 as well; 12.9 gives 12 and -3.7 gives -3.
    return value > -2147483648.0f && value < 2147483648.0f ? int32_t(value) : 0;
}

void svNumberOrDash(int32_t v, char* out, size_t capacity)
{
    if (v == 0) {
        std::snprintf(out, capacity, "-");
    } else {
        std::snprintf(out, capacity, "%d", int(v));
    }
}

void svFirepowerValue(const ShipStatics* statics, char* out, size_t capacity)
{
    // A nonzero svFirePower in the ship data wins; otherwise the figure is worked out from the
    // guns. A result of 0 shows as a dash.
    const int32_t v = statics->svFirePower != 0 ? int16_t(statics->svFirePower)
                                                : int16_t(svTruncated(gunShipTypeFirepower(statics, 1)));
    svNumberOrDash(v, out, capacity);
}

void svCoverageValue(const ShipStatics* statics, char* out, size_t capacity)
{
    // Coverage under one percent has already been truncated to 0, so it shows as a dash like a
    // ship with no guns.
    const uint16_t p = svCoverageCompute(statics);
    if (p == 0) {
        std::snprintf(out, capacity, "-");
    } else {
        std::snprintf(out, capacity, "%d %s", int(p), svText(strCoverageUnits));
    }
}

void svArmorValue(const ShipStatics* statics, char* out, size_t capacity)
{
    // The armour line shows the type's maximum health.
    std::snprintf(out, capacity, "%d", int(svTruncated(statics->maxhealth)));
}

void svTopSpeedValue(const ShipStatics* statics, char* out, size_t capacity)
{
    float speed = statics->maxvelocity;
    // A probe shows its dispatch speed instead of maxvelocity. The cast relies on the shiptype
    // test before it, since typeStaticData is untyped; without that data the ordinary speed is
    // used.
    if (statics->shiptype == Probe && statics->typeStaticData != nullptr) {
        speed = static_cast<const ProbeStatics*>(statics->typeStaticData)->ProbeDispatchMaxVelocity;
    }
    std::snprintf(out, capacity, "%d", int(svTruncated(speed)));
}

void svMassValue(const ShipStatics* statics, char* out, size_t capacity)
{
    std::snprintf(out, capacity, "%d", int(svTruncated(statics->mass)));
}

// The colour scheme the type is drawn in for the current player.
int32_t svSchemeOf(const ShipStatics* statics)
{
    // The player's own scheme if the type has it, else the lowest-numbered one it has, else the
    // player's index anyway. The bound is tested before the array is read.
    const int32_t player = universe.curPlayerIndex;
    if (player < SV_SCHEMES && statics->teamColor[player]) {
        return player;
    }
    for (int32_t scheme = 0; scheme < SV_SCHEMES; ++scheme) {
        if (statics->teamColor[scheme]) {
            return scheme;
        }
    }
    return player;
}

// Uses the first level of detail. Null when the type has no table or an empty one, and svShipDraw
// then leaves the inset without a model.
MeshData* svMeshOf(const ShipStatics* statics)
{
    const LodTable* lod = statics->LODFile;
    return lod != nullptr && lod->nLevels > 0 ? lod->level[0].pData : nullptr;
}

// The camera takes the wheel or the drag while the mouse is inside.
void svCameraInput()
{
    // The wheel goes before a drag. In such a pass the cursor is not put back to the centre, so
    // its movement is still there to be measured by the next one.
    if (svMouseInside && (camWheelForwardRequest || camWheelBackRequest)) {
        camUserControl(&svCamera, false);
    } else if (svMouseInside && svDragging) {
        // The offset is measured from the centre: with the centre at 400 and the cursor at 410 the
        // delta is -40. Moving the cursor back afterwards makes the next pass count new movement
        // only and keeps a long drag from running into the clip edge.
        camMouseDeltaX = (svCentreX - mouseCursorX) * SV_DRAG_SCALE;
        camMouseDeltaY = (svCentreY - mouseCursorY) * SV_DRAG_SCALE;
        camUserControl(&svCamera, false);
        mouseCursorOff();
        mouseCursorMoveTo(svCentreX, svCentreY);
    } else if (svMouseInside) {
        mouseCursorOn();
    }
}

// The ship in the picture rectangle, with its own viewport, depth and
// projection; the 2-D mode and the other state are restored after.
void svShipDraw(const ShipStatics* statics, const PrimRect& picture, bool firstPass)
{
    // Filled with the whole screen beforehand, so the restore at the end has usable values even if
    // a query writes nothing.
    GLint viewport[4] = {0, 0, mainScreenWidth, mainScreenHeight};
    GLint scissor[4] = {0, 0, mainScreenWidth, mainScreenHeight};
    glDll.glGetIntegerv(GL_VIEWPORT, viewport);
    glDll.glGetIntegerv(GL_SCISSOR_BOX, scissor);
    // At least 1, because height divides width for the aspect ratio below.
    const int32_t width = std::max(picture.x1 - picture.x0, 1);
    const int32_t height = std::max(picture.y1 - picture.y0, 1);
    // GL counts rows from the bottom of the window: on a screen 600 high, a picture ending at row
    // 200 starts at 400.
    const int32_t glY = mainScreenHeight - picture.y1;
    if (firstPass && primIn2DMode) {
        primRectFill2D(&picture, feColourBackground);
    }
    if (primIn2DMode) {
        primLeave2D();
    }
    glDll.glViewport(picture.x0, glY, width, height);
    glDll.glScissor(picture.x0, glY, width, height);
    // glClear ignores the viewport but obeys the scissor box. Without the test switched on it
    // would wipe the depth of the whole screen, not just the inset.
    glDll.glEnable(GL_SCISSOR_TEST);
    glDll.glClear(GL_DEPTH_BUFFER_BIT);
    glDll.glDisable(GL_SCISSOR_TEST);
    rndSetPerspectiveHint(1);

    const Vector3 centre = statics != nullptr ? statics->collision.sphereCentre : Vector3{0.0f, 0.0f, 0.0f};
    svCamera.lookatpoint = {-centre.z, -centre.x, -centre.y};
    // The eye is worked out again after the look-at point changes and before viewLookAt reads it.
    camEyeUpdate(&svCamera);
    rndSetLighting(1);
    glDll.glMatrixMode(GL_PROJECTION);
    // Both matrices are pushed here and popped after the mesh, so the code drawn next finds its
    // own again. A return added in between would leave the stacks unbalanced.
    glDll.glPushMatrix();
    glDll.glLoadIdentity();
    viewPerspective(svCamera.fieldofview, double(width) / double(height), svCamera.clipPlaneNear,
                    svCamera.clipPlaneFar);
    glDll.glMatrixMode(GL_MODELVIEW);
    glDll.glPushMatrix();
    glDll.glLoadIdentity();
    const Camera& c = svCamera;
    viewLookAt(c.eyeposition.x, c.eyeposition.y, c.eyeposition.z, c.lookatpoint.x, c.lookatpoint.y, c.lookatpoint.z,
               c.upvector.x, c.upvector.y, c.upvector.z);
    glDll.glRotatef(-90.0f, 0.0f, 1.0f, 0.0f);
    rndSetNormalize(1);
    const GLfloat light[4] = {10000.0f, 1.0f, 1.0f, 0.1f};
    // GL transforms a light's position by the modelview matrix in force at the call. Set after the
    // view and the rotation, the light stays fixed to the ship's frame while the camera moves
    // round it. The last component, 0.1, makes it a positional light at x = 10000 / 0.1 = 100000.
    glDll.glLightfv(GL_LIGHT0, GL_POSITION, light);

    if (statics != nullptr) {
        if (MeshData* mesh = svMeshOf(statics)) {
            meshDraw(mesh, svSchemeOf(statics));
        }
    }

    rndSetNormalize(0);
    glDll.glMatrixMode(GL_PROJECTION);
    glDll.glPopMatrix();
    glDll.glMatrixMode(GL_MODELVIEW);
    glDll.glPopMatrix();
    // Entered whatever the mode was at the start; the texts in svPictureDraw are printed after
    // this.
    primEnter2D();
    glDll.glScissor(scissor[0], scissor[1], scissor[2], scissor[3]);
    glDll.glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    rndSetLighting(0);
    rndSetPerspectiveHint(0);
}

// One pass of the picture: the frame and texts unless only the ship is due.
void svPictureDraw(Region* region, bool firstPass)
{
    const ShipStatics* statics = svShipType != SV_NO_SHIP ? svStaticsOf(svShipType) : nullptr;
    // No ship still draws the empty frame, while a type whose data cannot be found draws nothing
    // and does not get its region remembered.
    if (svShipType != SV_NO_SHIP && statics == nullptr) {
        return;
    }
    svRegions[SV_PICTURE] = region;
    const PrimRect rect = {region->x0, region->y0, region->x1, region->y1};
    if (firstPass) {
        ferInfoBoxDraw(&rect, svMouseInside ? 1 : 0);
    }
    soundEventWorldTick();
    const FontHandle kept = glfontSelect(svTitleFont);
    // Installs the event filter and handler on a region that has none yet; later passes find the
    // filter set and leave it alone.
    if ((region->filter & ~SV_FILTER_UNSET) == 0) {
        regionFilterSet(region, SV_PICTURE_FILTER);
        regionProcessFnSet(region, svRegionProcess);
    }
    if (statics != nullptr) {
        // With a minimum zoom distance of 100 and a collision size of 50, the default scalars give
        // a closest zoom of 105 and a farthest of (105 + 50) * 1.1 = 170.5.
        svCamera.closestZoom = svZoomInScalar * statics->minimumZoomDistance;
        svCamera.farthestZoom = (svCamera.closestZoom + statics->collision.collspheresize) * svZoomOutScalar;
        // Done after the new limits are stored, and once for each type change, so the user's zoom
        // is left alone on other passes.
        if (svTypeChanged) {
            svTypeChanged = false;
            camZoomScale(&svCamera, 1.0f, false);
        }
        svCameraInput();
    }
    const PrimRect picture = {rect.x0 + SV_PICTURE_INSET, rect.y0 + SV_PICTURE_INSET, rect.x1 - SV_PICTURE_INSET,
                              rect.y1 - SV_PICTURE_INSET};
    svShipDraw(statics, picture, firstPass);
    // Printed after the ship, because svShipDraw fills the inset with the background in this pass
    // and would cover them.
    if (firstPass && statics != nullptr) {
        const int32_t x = rect.x0 + SV_TEXT_INSET;
        const int32_t y = rect.y0 + SV_TEXT_INSET;
        glfontPrintF(x, y, feColourListStandard, "%s", typeShipTypeNiceName(svShipType));
        glfontPrintF(x, y + glfontHeight(), feColourListStandard, "%s %d %s", svText(strSVCost),
                     int(statics->buildCost), svText(strSVRUs));
    }
    glfontSelect(kept);
    // This region is in the list too, so the picture asks for its own next draw, which keeps drags
    // and zooming live.
    svRegionsRefresh();
}

} // namespace

void svInit()
{
    CALL_TRACE();
    camSetup(&svCamera, SV_CAMERA_DISTANCE);
    // Written after camSetup so that the setup cannot replace them.
    svCamera.angle = svAngle * SV_DEGREES_TO_RADIANS;
    svCamera.declination = svDeclination * SV_DEGREES_TO_RADIANS;
    // Static, so the rows outlive this call; the null row marks the end.
    static const FeDrawCallbackRow rows[] = {
        {SV_ShipView, "SV_ShipView"}, {SV_Firepower, "SV_Firepower"},
        {SV_Coverage, "SV_Coverage"}, {SV_Maneuver, "SV_Maneuver"},
        {SV_Armor, "SV_Armor"},       {SV_TopSpeed, "SV_TopSpeed"},
        {SV_Mass, "SV_Mass"},         {nullptr, nullptr},
    };
    feDrawCallbackTableRegister(rows);
    svMouseInside = 0;
    svDragging = 0;
    svReturnX = svReturnY = 0;
    svCentreX = svCentreY = 0;
    svPassPending = false;
    svTitleFont = fontRegAcquire("default.kff");
    svStatFont = fontRegAcquire(svShipStatFontName);
}

void svExit()
{
    CALL_TRACE();
}

void svShipTypeSet(int32_t shipType)
{
    // No range check here: svStaticsOf turns an out-of-range type into null, and the drawing code
    // then skips it. Setting the same type again raises the flag too.
    svShipType = shipType;
    svTypeChanged = true;
}

void svReset()
{
    svShipType = SV_NO_SHIP;
    // The regions are not owned here. Dropping the pointers keeps svRegionsRefresh from writing to
    // one that has since gone.
    std::fill(std::begin(svRegions), std::end(svRegions), nullptr);
    svPassPending = false;
    svPendingRegion = nullptr;
}

void svRegionsRefresh()
{
    for (Region* region : svRegions) {
        if (region != nullptr) {
            region->status |= RS_DIRTY;
        }
    }
}

ShipStatics* svStaticsOf(int32_t shipType)
{
    // SV_NO_SHIP also serves as the upper bound of the valid types, so "no ship" itself gives
    // null.
    if (shipType < 0 || shipType >= SV_NO_SHIP) {
        return nullptr;
    }
    // The current player's race comes first. If its data for the type is not loaded, or there is
    // no current player, the first race that has the type is tried; the result can still be null.
    if (universe.curPlayer != nullptr) {
        if (ShipStatics* own = univShipStaticsIfLoaded(shipType, universe.curPlayer->race)) {
            return own;
        }
    }
    const int32_t race = univFirstRaceOfShipType(shipType);
    return race >= 0 ? univShipStaticsIfLoaded(shipType, race) : nullptr;
}

uint16_t svCoverageCompute(const ShipStatics* statics)
{
    const GunStaticsSet* set = statics->gunStaticInfo;
    if (set == nullptr || set->gunStatics == nullptr) {
        return 0;
    }
    float total = 0.0f;
    for (int32_t i = 0; i < set->numGuns; ++i) {
        const GunStatics& gun = set->gunStatics[i];
        if (gun.Type == GUN_Fixed) {
            total += SV_FIXED_GUN_COVER;
        } else if (gun.Type == GUN_Gimble) {
            // MaxAngle holds a cosine. The clamp keeps rounding from pushing it outside -1 to 1,
            // where acos gives NaN.
            const float theta = std::acos(std::clamp(gun.MaxAngle, -1.0f, 1.0f));
            float cover = 2.0f * theta;
            // Only later guns are compared, so the overlap of a pair is taken off once. Two
            // gimbals of 45 degrees either side, aimed 60 degrees apart, have a gap of 60 - 45 -
            // 45 = -30: the first counts 90 - 30 = 60, the second 90, and 150 of 360 degrees shows
            // as 41 percent.
            for (int32_t j = i + 1; j < set->numGuns && cover > 0.0f; ++j) {
                const GunStatics& other = set->gunStatics[j];
                const float dot = std::clamp(vecDot(&gun.direction, &other.direction), -1.0f, 1.0f);
                const float gap = std::acos(dot) - theta - std::acos(std::clamp(other.MaxAngle, -1.0f, 1.0f));
                if (gap < 0.0f) {
                    cover += gap;
                }
            }
            // A gun wholly overlapped by later ones adds nothing, rather than lowering the total.
            if (cover > 0.0f) {
                total += cover;
            }
        } else if (gun.Type == GUN_NewGimble) {
            // The narrower of the two arcs counts.
            total += std::min(2.0f * gun.maxturnangle, 2.0f * gun.maxdeclination);
        } else if (gun.Type == GUN_MissileLauncher || gun.Type == GUN_MineLauncher) {
            // One launcher means full coverage whatever the other guns add, so the total is
            // replaced and the loop ends.
            total = SV_LAUNCHER_COVER;
            break;
        }
    }
    const auto percent = uint16_t(svTruncated(total * 100.0f / SV_FULL_CIRCLE));
    // The sum over many guns can pass a full circle, so it is capped.
    return std::min<uint16_t>(percent, 100);
}

void svManeuverText(const ShipStatics* statics, char* out, size_t capacity)
{
    // A level from the ship data wins; 0 means work it out from the sum of the three turn speeds.
    // The comparisons are strict, so a sum equal to TW_SV_MAN_LOW already counts as level 3.
    int32_t level = statics->svManeuverability;
    if (level == 0) {
        const float s = statics->turnspeed[0] + statics->turnspeed[1] + statics->turnspeed[2];
        level = s < TW_SV_MAN_VERY_LOW ? 1
                : s < TW_SV_MAN_LOW    ? 2
                : s < TW_SV_MAN_MEDIUM ? 3
                : s >= TW_SV_MAN_HIGH  ? 5
                                       : 4;
    }
    static constexpr int32_t levels[5] = {strVeryLow, strLow, strMedium, strHigh, strVeryHigh};
    // A computed level lies between 1 and 5, so only one from the ship data can fail here. The
    // test guards the table index below.
    if (level < 1 || level > 5) {
        debugWarningPrintf(__FILE__, __LINE__, "Error Calculating Maneuverability: level %d of ship type %d",
                           int(level), int(statics->shiptype));
        std::snprintf(out, capacity, "-");
        return;
    }
    std::snprintf(out, capacity, "%s", svText(levels[level - 1]));
}

uint32_t svRegionProcess(Region* region, uintptr_t, uint32_t event, uint32_t)
{
    switch (event) {
    case RPE_ENTER: svMouseInside = 1; break;
    // Leaving the region ends a drag as well, so the camera does not go on turning.
    case RPE_EXIT:
        svMouseInside = 0;
        svDragging = 0;
        break;
    // Wheel events only leave a request, which svCameraInput acts on in the next picture pass.
    case RPE_WHEEL_UP: camWheelForwardRequest = 1; break;
    case RPE_WHEEL_DOWN: camWheelBackRequest = 1; break;
    case RPE_RIGHT_DOWN: {
        svReturnX = mouseCursorX;
        svReturnY = mouseCursorY;
        svCentreX = (region->x0 + region->x1) / 2;
        svCentreY = (region->y0 + region->y1) / 2;
        // Starting from the centre makes the first measured offset 0, so the view does not jump.
        // The old position is kept for the release, and the clip rectangle holds the cursor in the
        // region meanwhile.
        mouseCursorMoveTo(svCentreX, svCentreY);
        const PrimRect clip = {region->x0, region->y0, region->x1, region->y1};
        mouseClipRectSet(&clip);
        svDragging = 1;
        break;
    }
    case RPE_RIGHT_UP: {
        mouseCursorMoveTo(svReturnX, svReturnY);
        const PrimRect screen = {0, 0, mainScreenWidth, mainScreenHeight};
        mouseClipRectSet(&screen);
        svDragging = 0;
        break;
    }
    default: break;
    }
    return 0;
}

void SV_ShipView(FibAtom* atom, Region* region)
{
    // Checked here instead of through svRemember because a pending second pass has to be dropped
    // too; it would otherwise draw into the closed screen's region.
    if (atom != nullptr && (atom->status & FAS_DELETING)) {
        svRegions[SV_PICTURE] = nullptr;
        svPassPending = false;
        return;
    }
    if (!glcIsOn()) {
        svPictureDraw(region, true);
        return;
    }
    // The software 2-D layer draws the frame and texts in the first pass and
    // the ship over them in the second, on the region of the first.
    if (!svPassPending) {
        svPendingRegion = region;
        svPassPending = true;
        svPictureDraw(region, true);
        return;
    }
    svPictureDraw(svPendingRegion, false);
    svPassPending = false;
}

// This and the callbacks below differ only in slot, label and value function. A further line needs
// a slot in the enum and a row in svInit as well.
void SV_Firepower(FibAtom* atom, Region* region)
{
    svStatDraw(SV_FIREPOWER, atom, region, strFirepower, svFirepowerValue);
}

void SV_Coverage(FibAtom* atom, Region* region)
{
    svStatDraw(SV_COVERAGE, atom, region, strCoverage, svCoverageValue);
}

void SV_Maneuver(FibAtom* atom, Region* region)
{
    svStatDraw(SV_MANEUVER, atom, region, strManeuver, svManeuverText);
}

void SV_Armor(FibAtom* atom, Region* region)
{
    svStatDraw(SV_ARMOR, atom, region, strArmor, svArmorValue);
}

void SV_TopSpeed(FibAtom* atom, Region* region)
{
    svStatDraw(SV_TOPSPEED, atom, region, strTopSpeed, svTopSpeedValue);
}

void SV_Mass(FibAtom* atom, Region* region)
{
    svStatDraw(SV_MASS, atom, region, strMass, svMassValue);
}
