// The sensors map's tactical overlay: the class outlines of the player's
// capital ships and big support ships queued while a covered blob's members
// are drawn and outlined after them, the gravity wells of its generators,
// and the names of the mothership and carrier under the discs that hold
// them.
#include <algorithm>

#include "core/main.h"
#include "core/tweakfiles.h"
#include "ingame/mr.h"
#include "ingame/sm.h"
#include "ingame/smlocal.h"
#include "ingame/to.h"
#include "orders/sel.h"
#include "render/glfont.h"
#include "render/prim.h"
#include "shiptypes/gravwell.h"
#include "universe/bob.h"
#include "universe/shipstatics.h"
#include "universe/type.h"
#include "universe/univ.h"

namespace {

// An outline waiting for the end of its blob: where the ship lies on screen
// (GL units), its screen radius, the dot's colour halved and the class.
struct SmIconRecord {
    float x, y, radius;
    ColorRGBA colour;
    int32_t shipClass;
};
constexpr int32_t SM_ICONS_MAX = 64;
SmIconRecord smIcons[SM_ICONS_MAX];
int32_t smIconCount = 0;

// The names printed under the discs this frame, with their widths.
struct SmBlobNames {
    const char* mothership;
    const char* carrier;
    int32_t mothershipWidth, carrierWidth;
    FontHandle kept;
};
SmBlobNames smNames = {};

ColorRGBA smHalved(ColorRGBA c)
{
    return colorRGBA(colorRed(c) / 2, colorGreen(c) / 2, colorBlue(c) / 2, 255);
}

} // namespace

void smShipOverlayMark(const Ship* ship, ColorRGBA dotColour)
{
    if (smTacticalOverlayShown == 0 || ship->owner != universe.curPlayer) {
        return;
    }
    const ShipStatics* statics = univShipStaticsOf(ship);
    if ((smDisplayFlags[size_t(ship->shipType)] & SM_DISPLAY_ICON) != 0 && smIconCount < SM_ICONS_MAX) {
        smIcons[smIconCount++] = {ship->screenX, ship->screenY, ship->screenRadius, smHalved(dotColour),
                                  statics->shipclass};
    }
    if (ship->shipType == GravWellGenerator && statics->custstatinfo != nullptr &&
        gravWellGeneratorState(ship) == GRAVWELL_ON) {
        const float radius = static_cast<const GravWellGeneratorStatics*>(statics->custstatinfo)->GravWellRadius;
        mrSphereDraw(ship, radius, TW_GRAVWELL_SPHERE_COLOUR);
    }
}

void smIconsDraw()
{
    // The smallest scale is given in pixels.
    const float least = smTweaks.toRadius * 2.0f / float(std::max(mainScreenWidth, 1));
    for (int32_t i = 0; i < smIconCount; ++i) {
        const SmIconRecord& icon = smIcons[i];
        if (!(icon.radius > 0.0f) || icon.shipClass < 0 || icon.shipClass >= TO_SHIP_CLASSES) {
            continue;
        }
        toClassPresence[icon.shipClass][0] = 1;
        toOutlineDraw(toIcons[icon.shipClass], icon.x, icon.y, std::max(icon.radius, least), icon.colour);
    }
    smIconCount = 0;
}

void smBlobNamesBegin()
{
    smNames.mothership = nullptr;
    smNames.carrier = nullptr;
    if (smTacticalOverlayShown == 0) {
        return;
    }
    smNames.kept = glfontSelect(selFonts[3]);
    smNames.mothership = typeShipTypeNiceName(Mothership);
    smNames.carrier = typeShipTypeNiceName(Carrier);
    smNames.mothershipWidth = glfontWidth(smNames.mothership);
    smNames.carrierWidth = glfontWidth(smNames.carrier);
}

void smBlobNameDraw(const Blob* blob, float sx, float sy, float sr)
{
    if (smNames.mothership == nullptr || !(sr > 0.0f)) {
        return;
    }
    const bool mothership = (blob->flags & BLOB_MOTHERSHIP) != 0;
    if (!mothership && (blob->flags & BLOB_CARRIER) == 0) {
        return;
    }
    int32_t x, y;
    if (!smScreenPixel(sx, sy, &x, &y)) {
        return;
    }
    const char* name = mothership ? smNames.mothership : smNames.carrier;
    const int32_t width = mothership ? smNames.mothershipWidth : smNames.carrierWidth;
    const int32_t below = int32_t(std::min(float(mainScreenWidth) * sr / 2.0f, float(mainScreenHeight)));
    primEnter2D();
    glfontPrint(x - width / 2, y + below, smTweaks.toColor, name);
    primLeave2D();
}

void smBlobNamesEnd()
{
    if (smNames.mothership != nullptr) {
        glfontSelect(smNames.kept);
    }
    smNames.mothership = nullptr;
}
