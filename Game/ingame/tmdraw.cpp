// The trader screen's drawing: the list of technologies for sale and their
// costs (the list region also takes the clicks), the player's resource
// units, the trader's dialogue, the shown technology's name, description
// and picture (from the research manager's picture cache).
#include <cstdio>
#include <cstring>

#include "core/tweakfiles.h"
#include "ingame/rm.h"
#include "ingame/tm.h"
#include "ingame/tmlocal.h"
#include "render/glfont.h"
#include "render/prim.h"
#include "ui/fe.h"
#include "ui/fib.h"
#include "ui/region.h"
#include "universe/univ.h"

namespace {

constexpr uint32_t TM_BLACK = 0xFF000000u;
// The filters a user region has before anything sets its own.
constexpr uint32_t TM_DEFAULT_FILTER = 0, TM_DEFAULT_FILTER_REDRAW = 0x10000000u;
constexpr uint32_t TM_LIST_FILTER = RPE_LEFT_DOWN | RPE_RIGHT_DOWN | RPE_WHEEL_UP | RPE_WHEEL_DOWN;
// Texts are cut to this many characters; a line holds at most this many.
constexpr size_t TM_TEXT_CHARACTERS = 655;
constexpr size_t TM_LINE_CAPACITY = 672;

int32_t tmLocalRace()
{
    return universe.curPlayer != nullptr && universe.curPlayer->race == 1 ? 1 : 0;
}

void tmRegionTake(int32_t which, Region* region)
{
    tmScreen.regions[which] = region;
}

// Calls entry(technology, top) for each technology for sale that fits the
// list region, in index order, with the list font selected.
template <typename Entry>
void tmListWalk(const Region* region, Entry entry)
{
    const FontHandle kept = glfontSelect(tmScreen.listFont);
    const int32_t height = glfontHeight();
    int32_t y = region->y0 + 2;
    for (int32_t t = 0; t < TM_TECH_FLAGS && y + height < region->y1; ++t) {
        if (tmTechTradeState[t] != TM_TECH_FOR_SALE) {
            continue;
        }
        entry(t, y);
        y += height + 2;
    }
    glfontSelect(kept);
}

// The text (cut to its limit) from x, y on in lines no wider than width, one
// line height apart, until the line after one that ends more than a line
// below bottom.  A line feed ends its line even when the word before it
// made the line too wide.
void tmTextLinesDraw(const char* source, int32_t x, int32_t y, int32_t width, int32_t bottom, uint32_t colour)
{
    char text[TM_TEXT_CHARACTERS + 1];
    std::snprintf(text, sizeof text, "%s", source);
    const int32_t height = glfontHeight();
    const char* at = text;
    while (*at != '\0') {
        while (*at == ' ') {
            ++at;
        }
        char line[TM_LINE_CAPACITY] = "";
        while (*at != '\0' && *at != '\n') {
            char trial[TM_LINE_CAPACITY];
            std::memcpy(trial, line, sizeof line);
            const char* next = rmNextWordCopy(trial, sizeof trial, at);
            if (line[0] != '\0' && *next != '\n' && glfontWidth(trial) > width) {
                break;
            }
            std::memcpy(line, trial, sizeof line);
            at = next;
        }
        if (*at == '\n') {
            ++at;
        }
        glfontPrint(x, y, colour, line);
        y += height;
        if (y > bottom + height) {
            return;
        }
    }
}

// A text box's lines: from 1.5 lines below the top margin, 15 pixels in.
void tmTextBoxDraw(const Region* region, const char* text)
{
    const int32_t height = glfontHeight();
    tmTextLinesDraw(text, region->x0 + 15, region->y0 + 5 + height + height / 2, region->x1 - region->x0 - 15,
                    region->y1, TM_StandardTextColor);
}

void TM_TechList(FibAtom*, Region* region)
{
    tmRegionTake(TM_REGION_LIST, region);
    if (tmScreen.purchase < 0) {
        if (const int32_t t = tmFirstForSale(true); t >= 0) {
            tmScreen.purchase = int16_t(t);
            tmScreen.shown = t;
        }
    }
    if (region->filter == TM_DEFAULT_FILTER || region->filter == TM_DEFAULT_FILTER_REDRAW) {
        regionFilterSet(region, TM_LIST_FILTER);
        regionProcessFnSet(region, tmListProcess);
    }
    feAtomFrameDraw(region);
    uint16_t affordable = 0;
    tmListWalk(region, [&](int32_t t, int32_t y) {
        uint32_t colour = TM_CantAffordTextColor;
        if (tmTechAffordable(t)) {
            colour = TM_StandardTextColor;
            ++affordable;
        }
        if (t == tmScreen.purchase) {
            colour = TM_SelectionTextColor;
        }
        glfontPrint(region->x0 + 9, y, colour, rmTechDisplayName(t, tmLocalRace()));
    });
    tmScreen.affordable = affordable;
}

void TM_CostList(FibAtom*, Region* region)
{
    tmRegionTake(TM_REGION_COSTS, region);
    tmListWalk(region, [&](int32_t t, int32_t y) {
        char cost[16];
        std::snprintf(cost, sizeof cost, "%d", int(tmTechCost(t)));
        const uint32_t colour = tmTechAffordable(t) ? TM_StandardTextColor : TM_CantAffordTextColor;
        glfontPrint(region->x1 - 9 - glfontWidth(cost), y, colour, cost);
    });
}

void TM_XRUs(FibAtom* atom, Region* region)
{
    tmRegionTake(TM_REGION_RUS, region);
    const PrimRect rect = {region->x0, region->y0, region->x1, region->y1};
    primRectFill2D(&rect, TM_BLACK);
    feAtomFrameDraw(region);
    const FontHandle kept = glfontSelect(tmScreen.listFont);
    char units[16];
    std::snprintf(units, sizeof units, "%d",
                  universe.curPlayer != nullptr ? int(universe.curPlayer->resourceUnits) : 0);
    const int32_t y = region->y0 + (region->y1 - region->y0 - glfontHeight()) / 2;
    glfontPrint(region->x1 - 2 - glfontWidth(units), y, atom != nullptr ? atom->colorA : TM_StandardTextColor, units);
    glfontSelect(kept);
}

// A framed box of the screen, remembered for redraws.
void tmBoxTake(int32_t which, Region* region)
{
    tmRegionTake(which, region);
    feAtomFrameDraw(region);
}

// The technology the information and picture boxes show, -1 none.
int32_t tmShownTechnology()
{
    const int32_t t = tmScreen.shown;
    return t >= 0 && t < RM_TECHNOLOGIES ? t : -1;
}

void TM_Dialog(FibAtom*, Region* region)
{
    tmBoxTake(TM_REGION_DIALOG, region);
    const FontHandle kept = glfontSelect(tmScreen.dialogFont);
    tmTextBoxDraw(region, tmDialogTextShown());
    glfontSelect(kept);
}

void TM_TechInfo(FibAtom*, Region* region)
{
    tmBoxTake(TM_REGION_INFO, region);
    const int32_t t = tmShownTechnology();
    if (t < 0) {
        return;
    }
    const FontHandle kept = glfontSelect(tmScreen.listFont);
    const int32_t race = tmLocalRace();
    glfontPrint(region->x0 + 15, region->y0 + 5, TM_SelectionTextColor, rmTechDisplayName(t, race));
    tmTextBoxDraw(region, rmTechDescription(t, race));
    glfontSelect(kept);
}

void TM_TechImage(FibAtom*, Region* region)
{
    tmBoxTake(TM_REGION_IMAGE, region);
    if (const int32_t t = tmShownTechnology(); t >= 0) {
        rmTechImageBind(t);
        const PrimRect inside = {region->x0 + 3, region->y0 + 3, region->x1 - 3, region->y1 - 3};
        primRectTextured2D(&inside);
    }
}

} // namespace

int32_t tmListEntryAt(const Region* list, int32_t y)
{
    int32_t found = -1;
    tmListWalk(list, [&](int32_t t, int32_t top) {
        if (y >= top && y < top + glfontHeight() + 2) {
            found = t;
        }
    });
    return found;
}

void tmDrawCallbacksRegister()
{
    static const FeDrawCallbackRow draws[] = {
        {TM_TechList, "TM_TechList"}, {TM_CostList, "TM_CostList"},   {TM_XRUs, "TM_XRUs"}, {TM_Dialog, "TM_Dialog"},
        {TM_TechInfo, "TM_TechInfo"}, {TM_TechImage, "TM_TechImage"}, {nullptr, nullptr},
    };
    feDrawCallbackTableRegister(draws);
}
