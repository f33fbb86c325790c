// Selection overlays: status bars and marks of the selected ships, pick
// rectangles of the band box.
#include "orders/selring.h"

#include <algorithm>
#include <cstdio>

#include "core/lang.h"
#include "core/main.h"
#include "core/tweakfiles.h"
#include "orders/cmd.h"
#include "orders/sel.h"
#include "orders/sellist.h"
#include "render/glfont.h"
#include "render/gldll.h"
#include "render/prim.h"
#include "render/rndstate.h"
#include "script/tut.h"
#include "shiptypes/cloakgenerator.h"
#include "shiptypes/gravwell.h"
#include "shiptypes/salcap.h"
#include "universe/gun.h"
#include "universe/shipstatics.h"
#include "universe/univ.h"
#include "universe/univdraw.h"
#include "universe/univnew.h"
#include "universe/univstats.h"

#include <GL/gl.h>

// Draws flat 2D overlays from the screen position and radius stored in drawn objects. selRingsDraw
// walks the current selection, turns a ship's level of detail into an index into selRingStyles,
// and the chosen function draws bars (styles 0 to 2) or plain lines (3 and 4) in the pixel frame
// that selRingFrame works out. Text is measured with the font selected last, so a style selects
// its font before the marks are drawn, and selRingsDraw puts the earlier font back at the end.
// selPickRectsDraw stands apart: it outlines the entries of selBandBoxList, which need not be
// ships.
static constexpr uint32_t SEL_TEXT_COLOUR = 0xFFFAFAFA;
static constexpr float SEL_BAR_HALF_WIDTH = 0.7f;
static constexpr float SEL_FUEL_LOW = 0.2f;
// Indexed by the shown value less 1, so the first entry belongs to group 0, written as 10; a shown
// value of 4 reads "3".
static const char* const SEL_GROUP_TEXTS[SEL_HOTKEY_GROUPS] = {"10", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
// Group membership bits of hotkeyBits (groups 0 to 9).
static constexpr uint16_t SEL_GROUP_BITS = 0x7FE0;

// Works in whole numbers: 7.9 out of 10.5 over 50 pixels gives 7 * 50 / 10 = 35. The product is
// taken in 64 bits so that a large value times the width does not overflow.
int32_t selBarFill(float value, float maximum, int32_t width)
{
    // A maximum between 0 and 1 truncates to 0 and gives an empty bar, which also keeps the
    // division below from dividing by zero.
    const auto m = static_cast<int64_t>(maximum);
    if (m <= 0 || width <= 0 || !(value > 0.0f)) {
        return 0;
    }
    if (value >= maximum) {
        return width;
    }
    const int64_t fill = static_cast<int64_t>(value) * width / m;
    return static_cast<int32_t>(std::clamp<int64_t>(fill, 0, width));
}

namespace {

// The pixel frame of one ship's overlay.
struct RingFrame {
    // Pixels with y growing downwards; top is the upper edge of the first bar, and the later rows
    // are counted down from it.
    int32_t left, right, top;
    float health; // fraction of the maximum
};

// Maps the screen range -1 to 1 to pixels and turns y over. The radius is scaled by the screen
// width on both axes. On a screen 640 wide, a screenX of 0.5 gives 320 + 160 = 480, and a radius
// of 0.1 gives a half width of 22 and a top 32 pixels above the centre.
RingFrame selRingFrame(const Ship* ship)
{
    const int32_t W = mainScreenWidth;
    const int32_t H = mainScreenHeight;
    const int32_t cx = W / 2 + static_cast<int32_t>(ship->screenX * float(W) / 2.0f);
    const int32_t cy = H / 2 - static_cast<int32_t>(ship->screenY * float(H) / 2.0f);
    // The lower limit keeps the bar of a small or distant ship from shrinking to nothing.
    const float r = std::max(ship->screenRadius, selMinSelectionRadius);
    const auto w = static_cast<int32_t>(SEL_BAR_HALF_WIDTH * r * float(W) / 2.0f);
    const float maximum = ship->statics->maxhealth;
    return {cx - w, cx + w, cy - static_cast<int32_t>(r * float(W) / 2.0f),
            maximum > 0.0f ? ship->health / maximum : 0.0f};
}

// A tutorial pointer on the ship's health bar or group number takes the
// rectangle drawn for it.
void selTutorialRectWrite(const Ship* ship, int32_t* rect, int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    // Callers pass the tutorial's rectangle for every ship they draw; it is written only for the
    // ship pointed at, so the others do not overwrite it.
    if (rect != nullptr && ship == tutPointedShip) {
        rect[0] = x0;
        rect[1] = y0;
        rect[2] = x1;
        rect[3] = y1;
    }
}

// The health colours: bright, dark and solid.
struct HealthColours {
    // bright and dark colour the filled and the empty part of a bar; solid is the one colour of
    // the line styles.
    uint32_t bright, dark, solid;
};

HealthColours selHealthColours(float health)
{
    // The limits are tested from the top down and are strict: a health exactly at the green limit
    // goes on to the yellow test.
    if (health > selShipHealthGreenFactor) {
        return {selShipHealthGreen, selShipHealthDarkGreen, selShipHealthSolidGreen};
    }
    if (health > selShipHealthYellowFactor) {
        return {selShipHealthYellow, selShipHealthDarkYellow, selShipHealthSolidYellow};
    }
    return {selShipHealthRed, selShipHealthDarkRed, selShipHealthSolidRed};
}

void selBarDraw(const RingFrame& frame, int32_t y, int32_t height, int32_t fill, uint32_t bright, uint32_t dark)
{
    // The two parts share the edge at left + fill, so they cover the bar without a gap or an
    // overlap; a fill of 0 or of the full width leaves one of them with no width.
    const PrimRect filled = {frame.left, y, frame.left + fill, y + height};
    const PrimRect empty = {frame.left + fill, y, frame.right, y + height};
    primRectFill2D(&filled, bright);
    primRectFill2D(&empty, dark);
}

// The group number right of the bar and the cloak mark left of it, on the
// line whose bottom is at lineBottom.
void selMarksDraw(const Ship* ship, const RingFrame& frame, int32_t lineBottom)
{
    const int32_t top = lineBottom - glfontHeight();
    const int32_t shown = ship->hotkeyBits & SEL_HOTKEY_SHOWN_MASK;
    // Both the membership bits and the shown value must be set; a shown value of 0 means no
    // number, and the upper limit keeps the index inside SEL_GROUP_TEXTS.
    if ((ship->hotkeyBits & SEL_GROUP_BITS) != 0 && shown >= 1 && shown <= SEL_HOTKEY_GROUPS) {
        glfontPrint(frame.right, top, SEL_TEXT_COLOUR, SEL_GROUP_TEXTS[shown - 1]);
        selTutorialRectWrite(ship, tutHotkeyRect, frame.right, top,
                             frame.right + glfontWidth(SEL_GROUP_TEXTS[shown - 1]), lineBottom);
    }
    if ((ship->flags & SOF_Cloaked) != 0) {
        glfontPrint(frame.left - glfontWidth("C") - 1, top, SEL_TEXT_COLOUR, "C");
    }
}

bool selHasFuel(const Ship* ship)
{
    // Must hold before selFuelLow is called, which divides by maxfuel.
    return univShipStaticsOf(ship)->maxfuel > 0.0f;
}

bool selFuelLow(const Ship* ship)
{
    return ship->fuel / univShipStaticsOf(ship)->maxfuel < SEL_FUEL_LOW;
}

// The missiles and mines left in the ship's launchers.
int32_t selLauncherAmmunition(const Ship* ship)
{
    const auto* guns = static_cast<const ShipGunSet*>(ship->guns);
    int32_t total = 0;
    for (int32_t i = 0; guns != nullptr && i < guns->numGuns; ++i) {
        const int32_t type = guns->guns[i].gunstatic->Type;
        if (type == GUN_MissileLauncher || type == GUN_MineLauncher) {
            total += guns->guns[i].numMissiles;
        }
    }
    return total;
}

// A salvager's row, a blank narrower than the others: the time spent
// taking its prize's technology against the time that takes; or, in the
// nearest style, a full bar while it has no prize and carries technology.
void selSalvageBarDraw(const Ship* ship, const SalCapData* salvage, RingFrame frame, int32_t y, int32_t height,
                       int32_t style)
{
    // frame is a copy, so the narrowing does not reach the caller. The maximum keeps the width
    // from going negative when the bar is narrower than the blank.
    frame.right = std::max(frame.left, frame.right - glfontWidth(" "));
    const int32_t width = frame.right - frame.left;
    if (salvage->prize != nullptr) {
        if ((salvage->techFlags & SALCAP_TECH_REMOVING) != 0) {
            const auto* s = static_cast<const SalCapStatics*>(univShipStaticsOf(ship)->typeStaticData);
            selBarDraw(frame, y, height, selBarFill(salvage->techTime, s != nullptr ? s->getTechTime : 0.0f, width),
                       selShipResourceColor, selShipDarkResourceColor);
        }
    } else if (style == 0 && (ship->flags2 & SHIP2_CarriesTechnology) != 0) {
        selBarDraw(frame, y, height, width, selShipResourceColor, selShipDarkResourceColor);
    }
}

// The bar styles 0 to 2: heights 4, 3, 2 and row steps 5, 4, 3.
void selRingBarsDraw(Ship* ship, int32_t style)
{
    // With style 0 and a top of 100, the health bar fills 100 to 104, the second row 105 to 109
    // and the third 110 to 114: the step is one more than the height and leaves a one-pixel gap.
    const int32_t height = 4 - style;
    const int32_t step = 5 - style;
    const RingFrame frame = selRingFrame(ship);
    const int32_t width = frame.right - frame.left;
    // Selected before selMarksDraw, which places its texts by the height and width of the current
    // font.
    glfontSelect(selFonts[style]);
    const HealthColours colours = selHealthColours(frame.health);
    int32_t row = frame.top;
    selBarDraw(frame, row, height, static_cast<int32_t>(float(width) * frame.health), colours.bright, colours.dark);
    const int32_t bottom = row + height;
    selTutorialRectWrite(ship, tutHealthBarRect, frame.left, row, frame.right, bottom);
    selMarksDraw(ship, frame, bottom + step);
    if (ship->shipType == MissileDestroyer || ship->shipType == MinelayerCorvette) {
        glfontPrintF(frame.left, style == 2 ? bottom + 1 : bottom + step, SEL_TEXT_COLOUR, "%d",
                     selLauncherAmmunition(ship));
    }
    const ShipStatics* statics = univShipStaticsOf(ship);
    // Fuel comes first, so the load is shown only for ships without a fuel tank. With neither, row
    // stays where it is and the extra row below moves up into this place.
    if (selHasFuel(ship)) {
        row += step;
        const bool low = selFuelLow(ship);
        selBarDraw(frame, row, height, selBarFill(ship->fuel, statics->maxfuel, width),
                   low ? selFuelColorRed : selFuelColorGreen, low ? selFuelColorDarkRed : selFuelColorDarkGreen);
    } else if (statics->maxresources > 0) {
        row += step;
        selBarDraw(frame, row, height, selBarFill(float(ship->carriedResources), float(statics->maxresources), width),
                   selShipResourceColor, selShipDarkResourceColor);
    }
    // One more row: the field time a cloak or gravity well generator has
    // left, the docked count, or a salvager's technology work.
    const auto* inside = static_cast<const ShipsInside*>(ship->shipsInside);
    // At most one extra row is drawn, as the tests form one chain; the generator data is fetched
    // only for the matching ship type.
    const CloakGeneratorData* cloak = ship->shipType == CloakGenerator ? cloakGeneratorData(ship) : nullptr;
    const GravWellGeneratorData* well = ship->shipType == GravWellGenerator ? gravWellGeneratorData(ship) : nullptr;
    const SalCapData* salvage = salCapDataGet(ship);
    if (cloak != nullptr && statics->typeStaticData != nullptr) {
        const auto* s = static_cast<const CloakGeneratorStatics*>(statics->typeStaticData);
        selBarDraw(frame, row + step, height, selBarFill(cloak->charge, s->MaxCloakingTime, width),
                   selShipResourceColor, selShipDarkResourceColor);
    } else if (well != nullptr && statics->typeStaticData != nullptr) {
        const auto* s = static_cast<const GravWellGeneratorStatics*>(statics->typeStaticData);
        // The bar runs down: with an operation time of 30 and 10 used, it shows 20 of 30.
        selBarDraw(frame, row + step, height, selBarFill(s->OperationTime - well->timeOn, s->OperationTime, width),
                   selShipResourceColor, selShipDarkResourceColor);
    } else if (style <= 1 && (ship->flags2 & SHIP2_Salvager) == 0 && inside != nullptr &&
               ship->shipType != DDDFrigate) {
        char text[128];
        const char* format = langStrings[strFightersCorvettesDocked];
        // The format comes from the language texts, so it is checked to take two integers before
        // it is used; otherwise it is printed as plain text.
        if (univStatsFormatFits(format, "dd")) {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
            std::snprintf(text, sizeof text, format, int(inside->fighters), int(inside->corvettes));
#pragma GCC diagnostic pop
        } else {
            std::snprintf(text, sizeof text, "%s", format);
        }
        glfontSelect(selFonts[3]);
        glfontPrint(frame.left - 1, row + step, SEL_TEXT_COLOUR, text);
    } else if (salvage != nullptr) {
        selSalvageBarDraw(ship, salvage, frame, row + step, height, style);
    }
}

// The line styles 3 and 4: a health line, marks, and for style 3 a fuel line.
void selRingLinesDraw(Ship* ship, bool fuelLine)
{
    const RingFrame frame = selRingFrame(ship);
    glfontSelect(selFonts[3]);
    // The line always has the full width; health shows only in its colour.
    primLineNoSmooth2D(frame.left, frame.top, frame.right, frame.top, selHealthColours(frame.health).solid);
    selTutorialRectWrite(ship, tutHealthBarRect, frame.left, frame.top, frame.right, frame.top + 1);
    selMarksDraw(ship, frame, frame.top + 1);
    if (fuelLine && selHasFuel(ship)) {
        primLineNoSmooth2D(frame.left, frame.top + 2, frame.right, frame.top + 2,
                           selFuelLow(ship) ? selFuelColorRed : selFuelColorGreen);
    }
}

using SelRingStyle = void (*)(Ship*);
// Indexed by the clamped level of detail, so the order matters; the last entry takes every level
// from 5 up.
const SelRingStyle selRingStyles[6] = {selRingDrawLod0, selRingDrawLod1, selRingDrawLod2,
                                       selRingDrawLod3, selRingDrawLod4, selRingDrawNone};

} // namespace

void selRingDrawLod0(Ship* ship)
{
    selRingBarsDraw(ship, 0);
}

void selRingDrawLod1(Ship* ship)
{
    selRingBarsDraw(ship, 1);
}

void selRingDrawLod2(Ship* ship)
{
    selRingBarsDraw(ship, 2);
}

void selRingDrawLod3(Ship* ship)
{
    selRingLinesDraw(ship, true);
}

void selRingDrawLod4(Ship* ship)
{
    selRingLinesDraw(ship, false);
}

void selRingDrawNone(Ship*) {}

void selRingsDraw()
{
    if (selCurrent->numShips == 0) {
        return;
    }
    // Saved because the styles select their own fonts.
    const FontHandle font = glfontCurrentGet();
    rndSetLighting(0);
    rndSetTexturing(0);
    for (int32_t i = 0; i < selCurrent->numShips; ++i) {
        Ship* ship = selCurrent->ship[i];
        // Objects off the draw list or without a positive radius are passed over, since the frame
        // is built from their screen data.
        if (!univIsDrawListMember(ship) || !(ship->screenRadius > 0.0f)) {
            continue;
        }
        glDll.glShadeModel(GL_FLAT);
        int32_t style = std::min<int32_t>(ship->lod, 5);
        // A Mothership is drawn one style richer than its level: level 3 gets style 2, and level 5
        // or more gets style 4, so it never falls to the empty style.
        if (ship->shipType == Mothership && style > 0) {
            --style;
        }
        selRingStyles[style](ship);
    }
    glfontSelect(font);
}

void selPickRectsDraw()
{
    for (int32_t i = 0; i < selBandBoxList->numShips; ++i) {
        // Read through the common object head, because an entry may be something other than a
        // ship; the cast to Ship follows only after the kind is tested.
        const UnivObject* object = selBandBoxList->ship[i];
        if (!univIsDrawListMember(object) || !(object->screenRadius > 0.0f)) {
            continue;
        }
        PrimRect rect;
        if (const PreciseSelection* precise = selUsablePrecise(object)) {
            // The box round the precise corners. Screen y grows upwards and pixel y downwards, so
            // the largest y becomes the top edge.
            float x0 = precise->corner[0].x, x1 = x0, y0 = precise->corner[0].y, y1 = y0;
            for (const auto& corner : precise->corner) {
                x0 = std::min(x0, corner.x);
                x1 = std::max(x1, corner.x);
                y0 = std::min(y0, corner.y);
                y1 = std::max(y1, corner.y);
            }
            rect = {selNormToPixelX(x0), selNormToPixelY(y1), selNormToPixelX(x1), selNormToPixelY(y0)};
        } else {
            float half = object->screenRadius;
            if (object->objtype == OBJ_ShipType) {
                half *= univShipStaticsOf(static_cast<const Ship*>(object))->Overlay_Selection_Scalar;
            }
            // Applied after the ship's own scale, so a small scale cannot take the square below
            // the minimum.
            half = std::max(half, selMinSelectionRadius);
            rect = {selNormToPixelX(object->screenX - half), selNormToPixelY(object->screenY + half),
                    selNormToPixelX(object->screenX + half), selNormToPixelY(object->screenY - half)};
        }
        primRectFrame2D(&rect, 1, selSelectingColor);
        if (tutorialGame) {
            tutGameMessage("Game_SelectingRect");
        }
    }
}
