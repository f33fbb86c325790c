// The tactical overlay: flat class outlines over ships that are small on
// screen, coloured by allegiance and faded as they grow, own mines marked
// alike, and a legend of the classes marked this frame beside the player
// list.  The outlines come from "Tactical.script"; a malformed script never
// writes past an outline: bad lines are warned about and dropped.
#include "ingame/to.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/calllog.h"
#include "core/debug.h"
#include "core/main.h"
#include "core/mem.h"
#include "core/tweak.h"
#include "core/tweakfiles.h"
#include "ingame/mr.h"
#include "ingame/sm.h"
#include "net/alliance.h"
#include "orders/dock.h"
#include "orders/sel.h"
#include "render/color.h"
#include "render/glfont.h"
#include "render/gldll.h"
#include "render/prim.h"
#include "render/teamcolor.h"
#include "script/sp.h"
#include "shiptypes/cloakgenerator.h"
#include "shiptypes/dfgfrigate.h"
#include "shiptypes/gravwell.h"
#include "shiptypes/proximitysensor.h"
#include "universe/shipstatics.h"
#include "universe/type.h"
#include "universe/univ.h"

// Marks small ships and own mines with flat outlines and lists the marked ship classes in a
// legend. The script fills toIcons line by line: toIconClassParse picks a slot, toNumPointsParse
// allocates its outline and toVertexParse fills the points, with toParseSlot and toParseIndex
// carrying the position between them. toIconsDraw clears toClassPresence, walks the draw list and
// records the ship outlines it draws; toLegendDraw reads that table, so it belongs after it.
// toInit comes before both, because it gives each slot an icon and derives the minimum sizes from
// the screen width.
TacticalIcon* toIcons[TO_ICON_SLOTS];
float toShipIconMinSize = 0.0f;
float toMineIconMinSize = 0.0f;
uint8_t toClassPresence[TO_ICON_SLOTS][TO_PLAYERS];
ColorRGBA toPlayerColor[TO_PLAYERS];

// Points are scaled by s and then moved: a stored x of 1.0 with s 0.02 around x 0.5 lands at 0.52.
// An outline without points returns early, as the shared empty one has a null point array.
void toOutlineDraw(const TacticalIcon* icon, float x, float y, float s, ColorRGBA colour)
{
    if (icon->numPoints == 0) {
        return;
    }
    primLoopBegin2D(1, colour);
    for (int32_t i = 0; i < icon->numPoints; i++) {
        primLoopVertex2D(icon->points[i].x * s + x, icon->points[i].y * s + y);
    }
    primLoopEnd2D();
}

namespace {

// The shared empty outline of slots the script gave none.
TacticalIcon toEmptyIcon = {0, nullptr};
// Parse state: the current slot and the index of its next point.
int32_t toParseSlot = 0;
int32_t toParseIndex = 0;

// The icon pass: draw limit, fade start and the fade's slope from 0.06.
constexpr float TO_DRAW_LIMIT = 0.12f;
constexpr float TO_FADE_START = 0.07f;
constexpr float TO_FADE_BASE = 0.06f;
// 255 / (0.12 - 0.06) = 4250, so a ship's brightness factor reaches 0 just at the draw limit. It
// starts at about 212 right above 0.07. The limit, the base and the slope therefore have to change
// together.
constexpr float TO_FADE_SLOPE = 4250.0f;
constexpr float TO_FADE_NOISE = 1e-4f;
// The legend's class name colour.
constexpr ColorRGBA TO_LEGEND_TEXT = 0xFFFF4040u;

void toWarn(const char* what, const char* value)
{
    debugPrintf("\nTactical.script line %d: %s (\"%s\"), dropped", int(tweakCurrentLineNumber), what, value);
}

void toIconFree(TacticalIcon* icon)
{
    // Slots are null before the first toIconsReset, and the empty outline is static and shared, so
    // neither may reach memRelease. An allocated outline has its points in the same block, so one
    // release frees both.
    if (icon != nullptr && icon != &toEmptyIcon) {
        memRelease(icon);
    }
}


ColorRGBA toMineColour(float r)
{
    ColorRGBA c = teamColorGlobals[TEAM_COLOR_FRIENDLY];
    if (r > TO_FADE_START) {
        const uint32_t k = uint32_t((r - TO_FADE_BASE) * TO_FADE_SLOPE);
        c = colorRGBA(colorRed(c) / k, colorGreen(c) / k, colorBlue(c) / k, 255);
    }
    return c;
}

// Needs v below TO_DRAW_LIMIT, which toShipMark checks: further out the factor would turn negative
// and become a huge unsigned number.
ColorRGBA toShipColour(const Ship* ship, float v)
{
    ColorRGBA c;
    if (ship->owner == universe.curPlayer) {
        c = teamColorGlobals[TEAM_COLOR_FRIENDLY];
    } else if (allianceShipIsFriendly(ship, universe.curPlayer)) {
        c = teamColorGlobals[TEAM_COLOR_ALLIED];
    } else {
        c = teamColorGlobals[TEAM_COLOR_HOSTILE];
    }
    if (v > TO_FADE_START) {
        // Float noise of the product is forgiven: a radius of 0.1 gives 85.
        const uint32_t f = uint32_t(int32_t(255.0f - (v - TO_FADE_BASE) * TO_FADE_SLOPE + TO_FADE_NOISE));
        // The factor counts in 256ths: a red of 200 with f 85 gives 17000 >> 8 = 66. Alpha stays
        // 255, so the outline darkens instead of turning transparent.
        c = colorRGBA((colorRed(c) * f) >> 8, (colorGreen(c) * f) >> 8, (colorBlue(c) * f) >> 8, 255);
    }
    return c;
}

// Only the master of a linked research group stands for the group.
bool toLinkedSlave(const Ship* ship)
{
    if ((ship->flags & SOF_Grouped) == 0 || ship->researchLink == nullptr) {
        return false;
    }
    return (static_cast<const ResearchLink*>(ship->researchLink)->linkFlags & RESEARCH_LINK_MASTER) == 0;
}

// The effect spheres of an own special ship: the cloak and gravity well
// generators' while their field is on, the DFG frigate's always, the
// proximity sensor's with a sweep once it has found something.
void toSpheresDraw(const Ship* ship, const ShipStatics* statics)
{
    // The data behind this pointer differs by ship type, so each cast below holds only under its
    // own shipType test.
    if (statics->typeStaticData == nullptr) {
        return;
    }
    if (ship->shipType == CloakGenerator) {
        const CloakGeneratorData* data = cloakGeneratorData(ship);
        if (data != nullptr && data->cloakOn != 0) {
            const float radius = static_cast<const CloakGeneratorStatics*>(statics->typeStaticData)->CloakingRadius;
            mrSphereDraw(ship, radius, TW_CLOAKGENERATOR_SPHERE_COLOUR);
        }
    } else if (ship->shipType == DFGFrigate) {
        const auto* dfg = static_cast<const DFGStatics*>(statics->typeStaticData);
        mrSphereDraw(ship, dfg->fieldRadius, TW_DFGF_SPHERE_COLOUR);
    } else if (ship->shipType == GravWellGenerator) {
        if (gravWellGeneratorState(ship) == GRAVWELL_ON) {
            const float radius = static_cast<const GravWellGeneratorStatics*>(statics->typeStaticData)->GravWellRadius;
            mrSphereDraw(ship, radius, TW_GRAVWELL_SPHERE_COLOUR);
        }
    } else if (ship->shipType == ProximitySensor && ship->typeData != nullptr) {
        const float radius = static_cast<const ProximitySensorStatics*>(statics->typeStaticData)->SearchRadius;
        const int32_t state = reinterpret_cast<const ProximitySensorData*>(ship->typeData)->sensorState;
        if (state == SENSOR_CONTACT_FOUND || state == SENSOR_CONTACT_HELD) {
            mrSphereSweepDraw(ship, radius, TW_PROXIMITY_RING_COLOUR);
            mrSphereDraw(ship, radius, TW_PROXIMITY_SPHERE_COLOUR_FOUND);
        } else {
            mrSphereDraw(ship, radius, TW_PROXIMITY_SPHERE_COLOUR);
        }
    }
}

void toShipMark(Ship* ship, float r)
{
    if (ship->shipType == Drone) {
        return;
    }
    // Leaving here, before anything is drawn or recorded, keeps an undetected foreign ship out of
    // the legend as well.
    if ((ship->flags & SOF_Cloaked) && ship->owner != universe.curPlayer &&
        !proximityShipSeenByPlayer(universe.curPlayer, ship)) {
        return;
    }
    const ShipStatics* statics = univShipStaticsOf(ship);
    const float v = r * statics->Overlay_Selection_Scalar;
    const int32_t shipClass = statics->shipclass;
    // A radius of 0.1 with a scalar of 1.5 gives 0.15 and no outline, yet the marks and spheres of
    // an own ship further down are still drawn. The minimum size affects only the outline's scale;
    // the colour uses the true v.
    if (v < TO_DRAW_LIMIT && shipClass >= 0 && shipClass < TO_SHIP_CLASSES) {
        toOutlineDraw(toIcons[shipClass], ship->screenX, ship->screenY, std::max(v, toShipIconMinSize),
                      toShipColour(ship, v));
        const int32_t player = ship->owner != nullptr ? ship->owner->index : -1;
        if (player >= 0 && player < TO_PLAYERS) {
            toClassPresence[shipClass][player] = 1;
        }
    }
    if (ship->owner != universe.curPlayer) {
        return;
    }
    const Vector3& target = ship->ownDestination;
    // A destination exactly at the origin counts as none.
    if (target.x != 0.0f || target.y != 0.0f || target.z != 0.0f) {
        mrMoveToMarksDraw(ship);
    }
    toSpheresDraw(ship, statics);
}

} // namespace

void toIconsReset()
{
    for (TacticalIcon*& icon : toIcons) {
        toIconFree(icon);
        icon = &toEmptyIcon;
    }
    toParseSlot = 0;
    toParseIndex = 0;
}

void toIconClassParse(const char*, char* value, void*, size_t)
{
    if (std::strcmp(value, "CLASS_Mine") == 0) {
        toParseSlot = TO_MINE_SLOT;
        toParseIndex = 0;
        return;
    }
    const int shipClass = typeClassFromName(value);
    if (shipClass < 0 || shipClass >= TO_SHIP_CLASSES) {
        toWarn("not a ship class", value);
        // With -1 the point count and vertices that follow are dropped too; otherwise they would
        // overwrite the class parsed before.
        toParseSlot = -1;
        return;
    }
    toParseSlot = shipClass;
    toParseIndex = 0;
}

void toNumPointsParse(const char*, char* value, void*, size_t)
{
    int count = 0;
    if (toParseSlot < 0) {
        toWarn("an outline without its class", value);
        return;
    }
    // A rejected count keeps the slot's present outline, because that is released only after this
    // test.
    if (std::sscanf(value, "%d", &count) != 1 || count < 0 || count > TO_MAX_POINTS) {
        toWarn("not a point count", value);
        return;
    }
    toIconFree(toIcons[toParseSlot]);
    auto* icon = static_cast<TacticalIcon*>(memAlloc(sizeof(TacticalIcon) + sizeof(TacticalPoint) * size_t(count), 0));
    icon->numPoints = count;
    icon->points = reinterpret_cast<TacticalPoint*>(icon + 1);
    toIcons[toParseSlot] = icon;
    toParseIndex = 0;
}

void toVertexParse(const char*, char* value, void*, size_t)
{
    float x = 0.0f, y = 0.0f;
    // The empty outline is shared between slots, so no vertex may be written through it.
    if (toParseSlot < 0 || toIcons[toParseSlot] == &toEmptyIcon) {
        toWarn("a vertex before the point count of its class", value);
        return;
    }
    TacticalIcon* icon = toIcons[toParseSlot];
    if (toParseIndex >= icon->numPoints) {
        toWarn("a vertex past the point count", value);
        return;
    }
    // The finite test is needed because sscanf accepts "nan" and "inf" as floats.
    if (std::sscanf(value, "%f,%f", &x, &y) != 2 || !std::isfinite(x) || !std::isfinite(y)) {
        toWarn("not a vertex", value);
        return;
    }
    // The drawing coordinates run from -1 to 1 with y upwards, so y is negated. The factor 8/3 is
    // 2 times 4/3, which keeps the shape's proportions on a 4:3 screen: "0.5,0.25" is stored as
    // 1.0, -0.667.
    icon->points[toParseIndex++] = {2.0f * x, -2.6666667f * y};
}

namespace {

// The first three rows name no target, since their handlers write through the parse state. A
// script has to give IconClass, nPoints and vertex in that order for each outline.
const TweakEntry toTweakTable[] = {
    {"IconClass", toIconClassParse, nullptr, 0},
    {"nPoints", toNumPointsParse, nullptr, 0},
    {"vertex", toVertexParse, nullptr, 0},
    tweakEntry("playerColor0", tweakReadColor, toPlayerColor[0]),
    tweakEntry("playerColor1", tweakReadColor, toPlayerColor[1]),
    tweakEntry("playerColor2", tweakReadColor, toPlayerColor[2]),
    tweakEntry("playerColor3", tweakReadColor, toPlayerColor[3]),
    tweakEntry("playerColor4", tweakReadColor, toPlayerColor[4]),
    tweakEntry("playerColor5", tweakReadColor, toPlayerColor[5]),
    tweakEntry("playerColor6", tweakReadColor, toPlayerColor[6]),
    tweakEntry("playerColor7", tweakReadColor, toPlayerColor[7]),
    {nullptr, nullptr, nullptr, 0},
};

} // namespace

void toScriptStreamLoad(FILE* stream)
{
    // Nothing is reset first, so slots that the stream does not name keep their outlines.
    // toIconsReset must have run before, as toVertexParse expects an icon in the slot.
    tweakStreamLoad(nullptr, "Tactical.script", stream, toTweakTable);
}

void toInit()
{
    CALL_TRACE();
    const float w = float(mainScreenWidth);
    // Pixels become units of the -1 to 1 range, which is two units wide: at a width of 1024 the
    // ship minimum of 4 pixels is about 0.0078.
    toMineIconMinSize = 0.5f / w * 2.0f;
    toShipIconMinSize = 4.0f / w * 2.0f;
    toIconsReset();
    tweakFileLoad(nullptr, "Tactical.script", toTweakTable);
}

void toExit()
{
    CALL_TRACE();
    toIconsReset();
}

void toIconsDraw()
{
    std::memset(toClassPresence, 0, sizeof toClassPresence);
    glDll.glDisable(GL_TEXTURE_2D);
    glDll.glDisable(GL_LIGHTING);
    for (ListNode* node = universe.drawList.head; node != nullptr; node = node->next) {
        UnivObject* object = static_cast<UnivObject*>(node->object);
        const float r = object->screenRadius;
        // Written as a negated comparison, the test also skips a radius that is not a number.
        if ((object->flags & SOF_Dead) || !(r > 0.0f)) {
            continue;
        }
        if (object->objtype == OBJ_MissileType) {
            const auto* missile = static_cast<const Missile*>(object);
            // Other players' mines get no mark, and a mine's radius is used without a class
            // scalar.
            if (missile->missileType == MISSILE_Mine && missile->player == universe.curPlayer && r < TO_DRAW_LIMIT) {
                toOutlineDraw(toIcons[TO_MINE_SLOT], object->screenX, object->screenY,
                              std::max(r, toMineIconMinSize), toMineColour(r));
            }
        } else if (object->objtype == OBJ_ShipType) {
            Ship* ship = static_cast<Ship*>(object);
            if (!toLinkedSlave(ship)) {
                toShipMark(ship, r);
            }
        }
    }
}

void toClassOutlineDraw(int32_t shipClass, float x, float y, float h, ColorRGBA colour)
{
    const float w = float(mainScreenWidth);
    // Pixels counted from the top left become coordinates from -1 to 1 with y upwards: 512, 384 on
    // a 1024 by 768 screen is 0, 0. With the scale h / w, a script x of 0.5 lands h / 2 pixels
    // from the centre. The class is not checked, so it must be a valid slot.
    toOutlineDraw(toIcons[shipClass], x / w * 2.0f - 1.0f, 1.0f - y / float(mainScreenHeight) * 2.0f, h / w, colour);
}

void toLegendDraw()
{
    const FontHandle kept = glfontSelect(selFonts[2]);
    const float h = float(glfontHeight());
    const ColorRGBA neutral = teamColorGlobals[TEAM_COLOR_NEUTRAL];
    const ColorRGBA colour = colorRGBA(colorRed(neutral) / 2, colorGreen(neutral) / 2, colorBlue(neutral) / 2, 255);
    float y = h;
    for (int32_t shipClass = CLASS_HeavyCruiser; shipClass <= CLASS_NonCombat; shipClass++) {
        const uint8_t* players = toClassPresence[shipClass];
        // A class nobody has on screen is skipped before y moves on, so the legend has no gaps.
        if (std::none_of(players, players + TO_PLAYERS, [](uint8_t p) { return p != 0; })) {
            continue;
        }
        toClassOutlineDraw(shipClass, 1.5f * h + 0.325f, y + h / 2.0f + 0.325f, h, colour);
        // With a font height of 12 the first row's text starts at 30, 12, its outline is centred
        // near 18, 18, and the next row begins at y 25.
        glfontPrint(int32_t(2.5f * h), int32_t(y), TO_LEGEND_TEXT, typeClassNiceName(shipClass));
        y += h + 1.0f;
    }
    if (!singlePlayerGame) {
        const SelRect list = {TO_PLAYERLIST_X, 0, mainScreenWidth, mainScreenHeight - TO_PLAYERLIST_Y};
        smPlayerListDraw(&list);
    }
    glfontSelect(kept);
}
