// The information overlay: the selected ships counted by type, one row per
// type present, packed from the top slot down in a fixed display order.
// Clicking a row narrows the selection to that type; Shift+clicks mark rows
// and the narrowing waits for the release of Shift.
#include "ingame/io.h"

#include <cstdio>

#include "core/calllog.h"
#include "core/lang.h"
#include "core/task.h"
#include "core/tweakfiles.h"
#include "ingame/mr.h"
#include "ingame/mrlocal.h"
#include "orders/sel.h"
#include "orders/sellist.h"
#include "render/fontreg.h"
#include "render/glfont.h"
#include "script/tut.h"
#include "ui/region.h"
#include "universe/univ.h"

// Counts the selected ships into ioTypeRows by type, then points the first slots of ioRowSlots at
// the rows that have ships. Drawing and clicking go the other way: a region's id gives the slot,
// and the slot gives the row. A click sets a row's mark, and ioSelectMarked turns the marks into a
// new selection, which a timed recount then shows. ioInit has to run first, since it creates the
// slot regions and fills ioTypeToRow. Loops over ioTypeRows stop at the row whose count is -1, so
// a count must not take that value elsewhere.
IoTypeRow ioTypeRows[IO_TYPE_ROWS + 1] = {
    {0, 0, LightDefender},     {0, 0, HeavyDefender},        {0, 0, LightInterceptor},   {0, 0, HeavyInterceptor},
    {0, 0, CloakedFighter},    {0, 0, DefenseFighter},       {0, 0, AttackBomber},       {0, 0, LightCorvette},
    {0, 0, HeavyCorvette},     {0, 0, RepairCorvette},       {0, 0, SalCapCorvette},     {0, 0, MinelayerCorvette},
    {0, 0, MultiGunCorvette},  {0, 0, ResourceCollector},    {0, 0, ResourceController}, {0, 0, StandardFrigate},
    {0, 0, AdvanceSupportFrigate}, {0, 0, DDDFrigate},       {0, 0, DFGFrigate},         {0, 0, IonCannonFrigate},
    {0, 0, StandardDestroyer}, {0, 0, MissileDestroyer},     {0, 0, HeavyCruiser},       {0, 0, Carrier},
    {0, 0, Probe},             {0, 0, ProximitySensor},      {0, 0, SensorArray},        {0, 0, ResearchShip},
    {0, 0, GravWellGenerator}, {0, 0, CloakGenerator},       {0, 0, Mothership},         {0, 0, IO_NO_TYPE},
    {0, 0, IO_NO_TYPE},        {0, 0, IO_NO_TYPE},           {0, 0, CryoTray},           {0, 0, P1Fighter},
    {0, 0, P1IonArrayFrigate}, {0, 0, P1MissileCorvette},    {0, 0, P1Mothership},       {0, 0, P1StandardCorvette},
    {0, 0, P2AdvanceSwarmer},  {0, 0, P2FuelPod},            {0, 0, P2Mothership},       {0, 0, P2MultiBeamFrigate},
    {0, 0, P2Swarmer},         {0, 0, P3Destroyer},          {0, 0, P3Frigate},          {0, 0, P3Megaship},
    {0, 0, FloatingCity},      {0, 0, CargoBarge},           {0, 0, MiningBase},         {0, 0, ResearchStation},
    {0, 0, JunkYardDawg},      {0, 0, JunkYardHQ},           {0, 0, Ghostship},          {0, 0, Junk_LGun},
    {0, 0, Junk_SGun},         {0, 0, ResearchStationBridge}, {-1, 0, ResearchStationTower},
};
int32_t ioTypeToRow[UNIV_SHIP_TYPE_COUNT];
IoRowSlot ioRowSlots[IO_SLOTS];
int32_t ioShown = 1;
int32_t ioFont = 0;

namespace {

// Width of a slot, and the delay of the recount after a narrowing.
constexpr int32_t IO_SLOT_WIDTH = 200;
constexpr float IO_RECOUNT_DELAY = 0.25f;

// The range test stands before the lookup, so an out-of-range type does not index the array. Row
// indexes must stay below UNIV_SHIP_TYPE_COUNT, because that value doubles as "no row".
bool ioTypeHasRow(int32_t type)
{
    return type >= 0 && type < UNIV_SHIP_TYPE_COUNT && ioTypeToRow[type] < IO_NO_TYPE;
}

} // namespace

void ioInit()
{
    CALL_TRACE();
    ioFont = fontRegAcquire(ioShipListFontName);
    const FontHandle kept = glfontSelect(ioFont);
    const int32_t h = glfontHeight();
    glfontSelect(kept);
    for (int32_t i = 0; i < IO_SLOTS; i++) {
        // The slot number becomes the region's id, which ioRowDraw and ioRowClick use as an index.
        // Slots step by h - 2: with h = 12 they start 6, 16 and 26 below the top edge and overlap
        // by 2.
        Region* r = regionChildCreate(mrGameRegion, uintptr_t(i), mrGameRegion->x1 - IO_SLOT_WIDTH,
                                      mrGameRegion->y0 + h / 2 + i * (h - 2), IO_SLOT_WIDTH, h, 0, RPE_LEFT_DOWN);
        regionDrawFnSet(r, ioRowDraw);
        regionProcessFnSet(r, ioRowClick);
        // Slots start outside the region tree, matching linked = 0; ioSelectionUpdate links those
        // it fills.
        regionUnlink(r);
        ioRowSlots[i] = {r, 0, nullptr};
    }
    for (int32_t& row : ioTypeToRow) {
        row = IO_NO_TYPE;
    }
    for (int32_t i = 0; ioTypeRows[i].count != -1; i++) {
        // The empty rows hold IO_NO_TYPE, one past the end of ioTypeToRow, and must be skipped
        // here.
        if (ioTypeRows[i].shipType < UNIV_SHIP_TYPE_COUNT) {
            ioTypeToRow[ioTypeRows[i].shipType] = i;
        }
    }
}

void ioExit()
{
    CALL_TRACE();
    for (IoRowSlot& slot : ioRowSlots) {
        if (slot.region == nullptr) {
            continue;
        }
        // A hidden slot is put back under its parent first, so regionDelete gets a linked region
        // in either case.
        if (!slot.linked) {
            regionLinkLast(slot.region, mrGameRegion);
        }
        regionDelete(slot.region);
        // The null region makes ioSelectionUpdate and ioReposition return early after shutdown.
        slot = {nullptr, 0, nullptr};
    }
}

void ioSelectionUpdate()
{
    CALL_TRACE();
    if ((!ioShown && !tutorialGame) || ioRowSlots[0].region == nullptr) {
        return;
    }
    // Marks are cleared along with the counts, so a recount also drops Shift+clicks that have not
    // been applied yet.
    for (int32_t i = 0; ioTypeRows[i].count != -1; i++) {
        ioTypeRows[i].count = 0;
        ioTypeRows[i].marked = 0;
    }
    for (int32_t i = 0; i < selCurrent->numShips; i++) {
        const int32_t type = selCurrent->ship[i]->shipType;
        if (ioTypeHasRow(type)) {
            ioTypeRows[ioTypeToRow[type]].count++;
        }
    }
    // b is the next free slot. With 5 LightDefender and 1 Carrier selected, slots 0 and 1 are
    // filled and 2 to 58 unlinked. The 58 rows before the terminator cannot overrun the 59 slots.
    int32_t b = 0;
    for (int32_t i = 0; ioTypeRows[i].count != -1; i++) {
        if (ioTypeRows[i].count <= 0) {
            continue;
        }
        IoRowSlot& slot = ioRowSlots[b++];
        slot.row = &ioTypeRows[i];
        if (!slot.linked) {
            regionLinkLast(slot.region, mrGameRegion);
            slot.linked = 1;
        }
    }
    for (; b < IO_SLOTS; b++) {
        if (ioRowSlots[b].linked) {
            regionUnlink(ioRowSlots[b].region);
            ioRowSlots[b].linked = 0;
        }
    }
}

// The caller keeps the returned value to restore the overlay later, as the launch manager does.
// Counts and marks are left as they are.
int32_t ioHide()
{
    const int32_t was = ioShown;
    ioShown = 0;
    for (IoRowSlot& slot : ioRowSlots) {
        if (slot.linked) {
            regionUnlink(slot.region);
            slot.linked = 0;
        }
    }
    return was;
}

void ioShow()
{
    ioShown = 1;
    ioSelectionUpdate();
}

void ioReposition()
{
    if (ioRowSlots[0].region == nullptr) {
        return;
    }
    // With slots at x0 = 824 and a new right edge of 1280, d = 1280 - 824 - 200 = 256. Unlinked
    // slots move too, so they are in place when shown later.
    const int32_t d = mrGameRegion->x1 - ioRowSlots[0].region->x0 - IO_SLOT_WIDTH;
    for (IoRowSlot& slot : ioRowSlots) {
        slot.region->x0 += d;
        slot.region->x1 += d;
    }
}

int32_t ioUpdateTimed(int32_t, int32_t, TimedCallback*)
{
    ioSelectionUpdate();
    return 1;
}

void ioSelectMarked(int32_t shiftRelease)
{
    // The ships are gathered in a separate list, so selCurrent does not change while it is being
    // walked. Ships whose type has no row are left out of the result.
    MrList narrowed;
    for (int32_t i = 0; i < selCurrent->numShips; i++) {
        Ship* ship = selCurrent->ship[i];
        if (ioTypeHasRow(ship->shipType) && ioTypeRows[ioTypeToRow[ship->shipType]].marked) {
            selShipAdd(narrowed.list, ship);
        }
    }
    if (shiftRelease == 1 && narrowed.count() == 0) {
        return;
    }
    selListCopy(selCurrent, narrowed.list);
    // The marks survive until this recount runs, as ioSelectionUpdate is what resets them.
    taskTimedCallAdd(ioUpdateTimed, 0, 0, IO_RECOUNT_DELAY);
    tutGameMessage(shiftRelease == 1 ? "Game_InfoOverlayShiftSelect" : "Game_InfoOverlaySelect");
}

void ioRowDraw(Region* region)
{
    const IoRowSlot& slot = ioRowSlots[region->id];
    if (slot.row == nullptr) {
        return;
    }
    const FontHandle kept = glfontSelect(ioFont);
    const uint32_t colour = slot.row->marked ? ioSelectedTextColor : ioListTextColor;
    // Counts are right-aligned to the width of " 55 ", so " 7" and " 12" end at the same x and the
    // names start in one column.
    const int32_t column = region->x0 + glfontWidth(" 55 ");
    char count[16];
    std::snprintf(count, sizeof count, " %i", int(slot.row->count));
    glfontPrint(column - glfontWidth(count), region->y0, colour, count);
    // Indexing by ship type needs the short names to lie in langStrings in ship type order, from
    // strAbrevAdvanceSupportFrigate on.
    glfontPrintF(column, region->y0, colour, " x %s", langStrings[strAbrevAdvanceSupportFrigate + slot.row->shipType]);
    glfontSelect(kept);
}

uint32_t ioRowClick(Region*, uintptr_t id, uint32_t, uint32_t)
{
    IoTypeRow* row = ioRowSlots[id].row;
    if (row != nullptr) {
        if (mrKeyHeld(MR_KEY_SHIFT)) {
            row->marked = row->marked ? 0 : 1;
        } else {
            // Rows marked by earlier Shift+clicks still count here, so a plain click narrows to
            // those types as well as this one.
            row->marked = 1;
            ioSelectMarked(0);
        }
    }
    tutGameMessage("Game_InfoOverlayClick");
    return 0;
}
