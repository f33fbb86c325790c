// The sensors map's texts: the name of what lies under the mouse in the
// lower left of the map, and the hot-key group numbers over their ships.
#include <cstdio>

#include "core/lang.h"
#include "core/main.h"
#include "core/mem.h"
#include "core/tweakfiles.h"
#include "ingame/sm.h"
#include "ingame/smlocal.h"
#include "net/alliance.h"
#include "orders/sel.h"
#include "orders/sellist.h"
#include "render/fontreg.h"
#include "render/glfont.h"
#include "ui/mouse.h"
#include "universe/bob.h"
#include "universe/type.h"
#include "universe/univ.h"

namespace {

// Either bit of BLOB_COVERED is enough, as the test is for a nonzero result. BLOB_ENEMY_SEEN
// counts only at sensor level 2.
constexpr uint32_t BLOB_COVERED = 0x30, BLOB_ENEMY_SEEN = 0x2000;
// The selection marks' group-number colour.
constexpr ColorRGBA SM_GROUP_COLOUR = colorRGBA(250, 250, 250);
// Derelict types named "derelict ship" on the map: 14 to 33 but the scaffolds 16 to 19.
bool smDerelictShip(int32_t type)
{
    // Type 15 passes, 17 falls in the scaffold gap and fails, 20 passes again.
    return type >= 14 && type <= 33 && !(type >= 16 && type <= 19);
}

// Null means that nothing is to be printed. The objtype is switched on first because each downcast
// is valid only for its own kind.
const char* smCoveredName(UnivObject* object)
{
    switch (object->objtype) {
    case OBJ_ShipType: {
        const auto* ship = static_cast<const Ship*>(object);
        // Own ships are sorted out first, so the alliance test only ever decides between other
        // players' ships.
        if (ship->owner == universe.curPlayer) {
            return typeShipTypeNiceName(ship->shipType);
        }
        return langStrings[allianceShipIsFriendly(ship, universe.curPlayer) != 0 ? strAlliedUnits : strEnemyUnits];
    }
    case OBJ_AsteroidType:
    case OBJ_NebulaType:
    case OBJ_GasType:
    case OBJ_DustType:
        return langStrings[strResources];
    case OBJ_DerelictType:
        return smDerelictShip(static_cast<const Derelict*>(object)->derelictType) ? langStrings[strDerelictShip]
                                                                                 : nullptr;
    default:
        return nullptr;
    }
}

// Unlike smCoveredName this goes by objtype alone: asteroids, nebulae, gas and dust each get their
// own word, and a derelict of any type gets the same one.
const char* smUncoveredName(const UnivObject* object)
{
    switch (object->objtype) {
    case OBJ_ShipType: return langStrings[strEnemyUnits];
    case OBJ_AsteroidType: return langStrings[strAsteroids];
    case OBJ_NebulaType: return langStrings[strNebula];
    case OBJ_GasType: return langStrings[strGasClouds];
    case OBJ_DustType: return langStrings[strDustClouds];
    case OBJ_DerelictType: return langStrings[strDerelictShip];
    default: return nullptr;
    }
}

} // namespace

const char* smHoverText(const Blob* blob, int32_t sensorLevel)
{
    if (blob == nullptr) {
        return nullptr;
    }
    // Flags of 0x10 are covered at every level; flags of 0x2000 alone are covered at level 2 but
    // not at level 0.
    const bool covered = (blob->flags & BLOB_COVERED) != 0 || (sensorLevel == 2 && (blob->flags & BLOB_ENEMY_SEEN) != 0);
    // Decided before the members are looked at, so an uncovered blob reads as unexplored even
    // where no object is under the mouse.
    if (!covered && sensorLevel == 0) {
        return langStrings[strUnexplored];
    }
    BlobList* members = blob->members;
    if (members == nullptr) {
        return nullptr;
    }
    // The entries can be of any kind despite the cast to Ship pointers, so the result is held as a
    // UnivObject until its objtype has been read.
    UnivObject* under = selObjectUnderMouseInArray(reinterpret_cast<Ship* const*>(bobListEntries(members)),
                                                   members->count, mouseCursorX, mouseCursorY);
    if (under == nullptr) {
        return nullptr;
    }
    return covered ? smCoveredName(under) : smUncoveredName(under);
}

void smHoverTextDraw(const PrimRect* rect, const Blob* blob, int32_t sensorLevel)
{
    const char* text = smHoverText(blob, sensorLevel);
    if (text == nullptr || text[0] == '\0') {
        return;
    }
    // Selected before the position is worked out, since glfontHeight takes no font and measures
    // the current one. With y1 at 480, a height of 12 and a margin of 3 the text goes to y 465.
    const FontHandle kept = glfontSelect(fontRegAcquire(TW_CURSORTEXT_FONT));
    glfontPrint(rect->x0 + smTweaks.playerListMarginX, rect->y1 - glfontHeight() - smTweaks.playerListMarginY,
                TW_CURSORTEXT_COLOR, text);
    glfontSelect(kept);
}

void smHotkeyGroupLabelsDraw(const Matrix4* modelView, const Matrix4* projection)
{
    const FontHandle kept = glfontSelect(selFonts[3]);
    // One scratch list serves every group, its count cleared before each copy. The loop skips
    // groups with continue, never return, so the release and the font's return below are always
    // reached.
    auto* ships = static_cast<SelectionList*>(memAlloc(SEL_LIST_BYTES(SEL_FIXED_CAPACITY), 0));
    for (int32_t group = 0; group < SEL_HOTKEY_GROUPS; ++group) {
        ships->numShips = 0;
        selListCopySelectable(ships, selHotkeyGroups[group]);
        if (ships->numShips == 0) {
            continue;
        }
        Vector3 centre;
        float radius = 0.0f;
        selCentreCompute(&centre, ships, &radius);
        float sx, sy, sr;
        selPointScreenProject(modelView, projection, &centre, 1.0f, &sx, &sy, &sr);
        int32_t x, y;
        // Written as a negated comparison so that a radius that is not a number is skipped too. x
        // and y are read only once smScreenPixel has returned true.
        if (!(sr > 0.0f) || !smScreenPixel(sx, sy, &x, &y)) {
            continue;
        }
        x += smTweaks.hotKeyOffsetX;
        y += smTweaks.hotKeyOffsetY;
        char label[4];
        // Group 0 is labelled 10, the others by their index.
        std::snprintf(label, sizeof label, "%d", group == 0 ? 10 : group);
        glfontPrint(x, y, SM_GROUP_COLOUR, label);
    }
    memRelease(ships);
    glfontSelect(kept);
}
