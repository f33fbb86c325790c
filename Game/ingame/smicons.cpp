// The sensors map's tactical overlay: the class outlines of the player's
// capital ships and big support ships queued while a covered blob's members
// are drawn and outlined after them, and the names of the mothership and
// carrier under the discs that hold them.
#include <algorithm>

#include "ingame/sm.h"
#include "ingame/smlocal.h"
#include "ingame/to.h"
#include "orders/sel.h"
#include "render/glfont.h"
#include "render/prim.h"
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
    if ((smDisplayFlags[size_t(ship->shipType)] & SM_DISPLAY_ICON) != 0 && smIconCount < SM_ICONS_MAX) {
        smIcons[smIconCount++] = {ship->screenX, ship->screenY, ship->screenRadius, smHalved(dotColour),
                                  univShipStaticsOf(ship)->shipclass};
    }
}

void smIconsDraw(float least)
{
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

void smBlobNameDraw(const Blob* blob, int32_t x, int32_t y)
{
    if (smNames.mothership == nullptr) {
        return;
    }
    const bool mothership = (blob->flags & BLOB_MOTHERSHIP) != 0;
    if (!mothership && (blob->flags & BLOB_CARRIER) == 0) {
        return;
    }
    const char* name = mothership ? smNames.mothership : smNames.carrier;
    const int32_t width = mothership ? smNames.mothershipWidth : smNames.carrierWidth;
    primEnter2D();
    glfontPrint(x - width / 2, y, smTweaks.toColor, name);
    primLeave2D();
}

void smBlobNamesEnd()
{
    if (smNames.mothership != nullptr) {
        glfontSelect(smNames.kept);
    }
    smNames.mothership = nullptr;
}
