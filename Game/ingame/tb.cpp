// The task bar: a trigger strip under the game view's region and the regions
// of the screen "Task_Bar", hung under the strip while the bar is up.
#include "ingame/tb.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/calllog.h"
#include "audio/subtitle.h"
#include "core/debug.h"
#include "core/lang.h"
#include "core/main.h"
#include "core/mem.h"
#include "core/task.h"
#include "ingame/mr.h"
#include "ingame/mv.h"
#include "ingame/sm.h"
#include "net/netcmd.h"
#include "orders/cmd.h"
#include "orders/sel.h"
#include "orders/sellist.h"
#include "render/fontreg.h"
#include "render/glfont.h"
#include "render/prim.h"
#include "script/po.h"
#include "script/sp.h"
#include "script/tut.h"
#include "ui/fe.h"
#include "ui/fib.h"
#include "ui/region.h"
#include "ui/uiclist.h"
#include "universe/shipstatics.h"
#include "universe/univ.h"

// Slides the bar in and out and keeps its contents current. The enter and exit events of the
// trigger strip reach tbRegionProcess, which raises or lowers the bar unless a lock, the tutorial
// or another test refuses. Raising links the screen's regions under the strip, moves both up and
// starts a numbered timer that recounts the selection's orders and tactics into tbCounts and marks
// the regions for redraw; the draw callbacks then read those counts. The objectives list is filled
// from outside through tbObjectiveAdd, and each item owns an allocated line record that has to be
// released with it. tbInit has to run first, and without the screen it leaves the pointers null,
// which the entry points test for.
uint32_t tbLockFlags = 0;
uint32_t tbSelectedColor = 0xFFFFFFFFu;
uint32_t tbHyperspaceColor = 0xFF20DC20u;
uint32_t tbCompleteColor = 0xFFC8A000u;
uint32_t tbIncompleteColor = 0xFF5A5A19u;
Region* tbTriggerRegion = nullptr;
int32_t tbBarHeight = 0;
int32_t tbShown = 0;
int32_t tbForced = 0;
int32_t tbTimerRunning = 0;
TbCounts tbCounts = {};
UicListWindow* tbObjectivesList = nullptr;
float tbHighlightEnd = 1e21f;
int32_t tbMarkerIndent = 0;
int32_t tbSwapState = 0;

namespace {

// The trigger strip's height on screen while the bar is down.
constexpr int32_t TB_STRIP = 2;
constexpr float TB_REFRESH_PERIOD = 0.5f;
// The screens are laid out for 480 rows and centred on taller displays.
constexpr int32_t TB_LAYOUT_HEIGHT = 480;

constexpr uint32_t TB_INDICATOR_ON = 0xFF00B400u;
constexpr uint32_t TB_INDICATOR_OFF = 0xFF005000u;
constexpr uint32_t TB_HEALTH_BACK = 0xFF1E1E1Eu;
constexpr uint32_t TB_HEALTH_GOOD = 0xFF00FF00u;
constexpr uint32_t TB_HEALTH_HURT = 0xFF00FFFFu;
constexpr uint32_t TB_HEALTH_LOW = 0xFF0000FFu;
// The number's distance from the right edge of its box.
constexpr int32_t TB_NUMBER_INSET = 4;

constexpr const char* TB_TOGGLES[3] = {"TB_Tactics_E", "TB_Tactics_N", "TB_Tactics_A"};
constexpr const char* TB_FIRST_CALL[3] = {"\nFirst Evasive call!", "\nFirst Neutral call!",
                                          "\nFirst Aggressive call!"};
constexpr const char* TB_SET_DEBUG[3] = {"\nE", "\nN", "\nA"};
constexpr const char* TB_OBJECTIVES_ATOM = "TB_ObjectivesWindowInit";
constexpr const char* TB_HYPERSPACE_ATOM = "CSM_Hyperspace";
// How far the one of the hyperspace button and the objectives list not shown
// is moved out of sight.
constexpr int32_t TB_SWAP_DISTANCE = 800;
constexpr float TB_HIGHLIGHT_TIME = 0.5f;
constexpr float TB_HIGHLIGHT_NONE = 1e21f;
// The wrapped lines' distance from the list's right edge, past the marker.
constexpr int32_t TB_OBJECTIVE_MARGIN = 12;
// The buttons that never take the keyboard focus.
constexpr const char* TB_NO_FOCUS[] = {"TB_SensorsManager", "CSM_Build", "CSM_Research", "CSM_Launch",
                                       "CSM_Hyperspace"};

// The screen's base region while it is detached from the strip.
Region* tbScreenBase = nullptr;
// Null while there is no bar. The atom lookups test it first, so toggles and swaps do nothing
// then.
FibScreen* tbScreen = nullptr;
// The first font draws the objectives and the resource units, the second the ship count. The first
// also sets the list's row height, the marker indent and the line wrapping, so all of these have
// to use the same one.
FontHandle tbFonts[2] = {0, 0};
// Each raise starts a refresh timer of its own number; an older one ends
// itself at its next call.
int32_t tbTimerNumber = 0;

// Anything other than 0 or 1 reads the aggressive count, so callers pass only 0 to 2.
uint16_t tbTacticsCount(int32_t tactics)
{
    return tactics == 0 ? tbCounts.evasive : tactics == 1 ? tbCounts.neutral : tbCounts.aggressive;
}

// A gesture is recognised by either button's hold handler being something other than the idle one.
bool tbGestureUnderWay()
{
    return mrLeftHoldHandler != mrIdleHold || mrRightHoldHandler != mrIdleHold;
}

// The strip moves before the base is unlinked, so the base travels down with it and both keep
// their relative position for the next raise. Callers test tbShown first, since a second call
// would move the strip down by another bar height. No tutorial message is sent here; only the exit
// event sends one, so hiding by key or by lock is silent.
void tbLower()
{
    regionMove(tbTriggerRegion, 0, tbBarHeight);
    regionUnlink(tbScreenBase);
    tbShown = 0;
    tbTimerRunning = 0;
}

// The counts come first because the toggles are set from them. The raised timer number also
// retires any timer still pending from an earlier raise.
void tbShowRefresh()
{
    tbOrderCountsUpdate();
    tbTacticsTogglesRefresh();
    taskTimedCallAdd(tbTimerTick, ++tbTimerNumber, 0, TB_REFRESH_PERIOD);
    tbTimerRunning = 1;
    tbHyperspaceSwap();
}

// The mirror of tbLower: the base is linked before the strip moves, so that it is carried up too.
// With a display of 768 rows and a bar of 60, the strip's top goes from 766 to 706 and its bottom
// lands on 768.
void tbRaise()
{
    regionLinkLast(tbScreenBase, tbTriggerRegion);
    regionMove(tbTriggerRegion, 0, -tbBarHeight);
    tbShown = 1;
    tbShowRefresh();
    tutGameMessage("Game_TaskbarOn");
}

const char* tbText(int32_t key)
{
    return langStrings[key] != nullptr ? langStrings[key] : "";
}

Region* tbAtomRegion(const char* name)
{
    FibAtom* atom = tbScreen != nullptr ? feAtomFind(tbScreen, name) : nullptr;
    return atom != nullptr ? atom->region : nullptr;
}

// An item's user data holds the pointer to its line record, stored there by tbLineInsert. Items
// put into this list in any other way would break the functions that walk it.
ObjectiveLine* tbLineOf(const UicListItem* item)
{
    return reinterpret_cast<ObjectiveLine*>(item->userData);
}

UicListItem* tbNextItem(const UicListItem* item)
{
    return item->node.next != nullptr ? static_cast<UicListItem*>(item->node.next->object) : nullptr;
}

bool tbObjectiveDone(const MissionObjective* objective)
{
    return objective != nullptr && objective->state != 0;
}

// The record is a copy cut to 99 characters plus the terminator, so the wrapped text's buffer may
// be freed afterwards. The caller hands the record to the list, and tbObjectiveRemove or
// tbObjectivesClear releases it.
ObjectiveLine* tbLineNew(MissionObjective* objective, int32_t kind, const char* text)
{
    auto* line = static_cast<ObjectiveLine*>(memAlloc(sizeof(ObjectiveLine), 0));
    line->objective = objective;
    line->kind = kind;
    const size_t length = strnlen(text, TB_OBJECTIVE_TEXT - 1);
    std::memcpy(line->text, text, length);
    line->text[length] = '\0';
    return line;
}

void tbLineInsert(ObjectiveLine* line, uint32_t flags, int32_t where)
{
    uicListItemInsert(tbObjectivesList, reinterpret_cast<uintptr_t>(line), flags, where);
}

// Every item of the objective highlighted (of none, for null), the others not.
void tbObjectiveHighlight(const MissionObjective* objective)
{
    for (UicListItem* item = uicListFirstItem(tbObjectivesList); item != nullptr; item = tbNextItem(item)) {
        if (objective != nullptr && tbLineOf(item)->objective == objective) {
            item->flags |= UIC_ITEM_HIGHLIGHTED;
        } else {
            item->flags &= ~UIC_ITEM_HIGHLIGHTED;
        }
    }
    // The list keeps its own pointer to the highlighted item, so it is dropped along with the
    // flags to keep the two in step.
    if (objective == nullptr) {
        tbObjectivesList->highlighted = nullptr;
    }
}

// ---- callbacks ----------------------------------------------------------------

void TB_Fleet(const char*, FibAtom*)
{
    feScreenOpen(mrGameRegion, "Fleet_manager");
}

void TB_Sensors(const char*, FibAtom* atom)
{
    if (atom != nullptr && atom->region != nullptr) {
        atom->region->status &= ~uint32_t(RS_FOCUS);
    }
    SensorsManager(nullptr, nullptr);
}

// One callback serves creation, deletion and the click, told apart by the atom's status. Creation
// only shows the present counts; without the early return it would give the selected ships an
// order nobody asked for.
void tbTacticsCallback(FibAtom* atom, int32_t tactics)
{
    if (atom != nullptr && (atom->status & FAS_CREATING)) {
        tbToggleSet(TB_TOGGLES[tactics], tbTacticsCount(tactics) > 0);
        debugPrint(TB_FIRST_CALL[tactics]);
        return;
    }
    if (atom != nullptr && (atom->status & FAS_DELETING)) {
        return;
    }
    tbTacticsSet(tactics);
}

void TB_Tactics_E(const char*, FibAtom* atom)
{
    tbTacticsCallback(atom, 0);
}

void TB_Tactics_N(const char*, FibAtom* atom)
{
    tbTacticsCallback(atom, 1);
}

void TB_Tactics_A(const char*, FibAtom* atom)
{
    tbTacticsCallback(atom, 2);
}

// On creation this adopts the list, on deletion it releases the line records while the list can
// still be walked, and otherwise it handles a click on an objective.
void TB_ObjectivesWindowInit(const char*, FibAtom* atom)
{
    auto* list = static_cast<UicListWindow*>(atom->control);
    if (atom->status & FAS_CREATING) {
        const FontHandle kept = glfontSelect(tbFonts[0]);
        const int32_t h = glfontHeight();
        glfontSelect(kept);
        // The row height is the font's height plus a quarter, less 2, and at least 1: a font 12
        // high gives 12 + 3 - 2 = 13.
        uicListConfigure(list, nullptr, nullptr, 0, tbObjectiveItemDraw, std::max(h + h / 4 - 2, 1),
                         UIC_LIST_SELECTABLE);
        tbObjectivesList = list;
        return;
    }
    if (atom->status & FAS_DELETING) {
        tbObjectivesClear();
        tbObjectivesList = nullptr;
        return;
    }
    if (list != tbObjectivesList || list->lastEvent != UIC_LIST_EVENT_HIGHLIGHT || list->highlighted == nullptr) {
        return;
    }
    // The heading's record has no objective, so a click on it ends here.
    MissionObjective* objective = tbLineOf(list->highlighted)->objective;
    if (objective == nullptr) {
        return;
    }
    // An objective may span several rows; all of them light up together for half a second of game
    // time. A finished objective sends no click message.
    tbHighlightEnd = universe.time + TB_HIGHLIGHT_TIME;
    tbObjectiveHighlight(objective);
    if (!tbObjectiveDone(objective)) {
        poClickMessage(objective->name);
    }
    regionTreeDirty(&list->region);
}

// ---- draw callbacks -----------------------------------------------------------

void tbIndicatorDraw(const Region* region, uint16_t count)
{
    const PrimRect rect = {region->x0, region->y0, region->x1, region->y1};
    if (count > 0) {
        primRectFill2D(&rect, TB_INDICATOR_ON);
    } else {
        primRectFrame2D(&rect, 1, TB_INDICATOR_OFF);
    }
}

void TB_Moving(FibAtom*, Region* region)
{
    tbIndicatorDraw(region, tbCounts.moving);
}

void TB_Guarding(FibAtom*, Region* region)
{
    tbIndicatorDraw(region, tbCounts.guarding);
}

void TB_Attacking(FibAtom*, Region* region)
{
    tbIndicatorDraw(region, tbCounts.attacking);
}

void TB_Docking(FibAtom*, Region* region)
{
    tbIndicatorDraw(region, tbCounts.docking);
}

void TB_Other(FibAtom*, Region* region)
{
    tbIndicatorDraw(region, tbCounts.other);
}

void TB_Mothership(FibAtom*, Region* region)
{
    tbHealthBarDraw(region, tbMothershipHealth());
}

// A number right-aligned in the atom's frame, centred vertically.
void tbNumberDraw(FibAtom* atom, Region* region, int32_t value, FontHandle font)
{
    feAtomFrameDraw(region);
    const FontHandle kept = glfontSelect(font);
    char text[16];
    std::snprintf(text, sizeof text, "%d", int(value));
    const int32_t x = region->x1 - TB_NUMBER_INSET - glfontWidth(text);
    const int32_t y = region->y0 + (region->y1 - region->y0 - glfontHeight()) / 2;
    glfontPrint(x, y, atom->colorB, text);
    glfontSelect(kept);
}

void TB_RUs(FibAtom* atom, Region* region)
{
    tbNumberDraw(atom, region, universe.curPlayer != nullptr ? universe.curPlayer->resourceUnits : 0, tbFonts[0]);
}

void TB_Ships(FibAtom* atom, Region* region)
{
    tbNumberDraw(atom, region, universe.curPlayer != nullptr ? universe.curPlayer->capTotal : 0, tbFonts[1]);
}

// The closing null row marks the end of the table, since registration is given no length; new rows
// go before it. The same holds for the draw table below.
const FeCallbackRow tbCallbacks[] = {
    {TB_Fleet, "TB_Fleet"},         {TB_Sensors, "TB_Sensors"},     {TB_Tactics_E, "TB_Tactics_E"},
    {TB_Tactics_N, "TB_Tactics_N"}, {TB_Tactics_A, "TB_Tactics_A"}, {TB_ObjectivesWindowInit, TB_OBJECTIVES_ATOM},
    {nullptr, nullptr},
};
const FeDrawCallbackRow tbDrawCallbacks[] = {
    {TB_Moving, "TB_Moving"},       {TB_Guarding, "TB_Guarding"}, {TB_Attacking, "TB_Attacking"},
    {TB_Docking, "TB_Docking"},     {TB_Other, "TB_Other"},       {TB_Mothership, "TB_Mothership"},
    {TB_RUs, "TB_RUs"},             {TB_Ships, "TB_Ships"},       {nullptr, nullptr},
};

} // namespace

// Setting a bit does not lower the bar by itself; the strip's next event does. A holder that needs
// it gone at once also has to call tbHideNow.
void tbLockSet(uint32_t holder)
{
    tbLockFlags |= holder;
}

void tbLockClear(uint32_t holder)
{
    tbLockFlags &= ~holder;
}

void tbInit()
{
    CALL_TRACE();
    // A game without the game view or the front end's screens (a headless
    // node) has no bar.
    tbScreen = mrGameRegion != nullptr ? feScreenLookup("Task_Bar") : nullptr;
    if (tbScreen == nullptr) {
        return;
    }
    // The first atom is the bar's own frame of reference: its height is the bar's height, and the
    // creation loop below skips it.
    tbBarHeight = tbScreen->atoms[0].height;
    tbShown = 0;
    tbForced = 0;
    tbTimerRunning = 0;
    tbCounts = {};
    tbSwapState = 0;
    tbHighlightEnd = TB_HIGHLIGHT_NONE;
    // The strip is as tall as the whole bar plus the two rows left showing, so the raised bar
    // stays inside it and the mouse can move over the bar without leaving the strip.
    tbTriggerRegion = regionChildCreate(mrGameRegion, 0, 0, 0, mainScreenWidth, tbBarHeight + TB_STRIP, 0,
                                        RPE_ENTER | RPE_EXIT);
    regionProcessFnSet(tbTriggerRegion, tbRegionProcess);
    feCallbackTableRegister(tbCallbacks);
    feDrawCallbackTableRegister(tbDrawCallbacks);

    tbScreenBase = feScreenRegionsBuild(tbTriggerRegion, tbScreen, 0);
    // The regions were built with the strip at the top, so the strip is moved to the bottom edge
    // while they are still linked and they follow it. Only then is the base detached, which is the
    // lowered state.
    regionMove(tbTriggerRegion, 0, mainScreenHeight - TB_STRIP);
    regionUnlink(tbScreenBase);
    // Takes back the centring offset of taller displays, which would otherwise push the bar's
    // contents down: 768 rows give (768 - 480) / 2 = 144 rows up, 480 rows give none.
    regionMove(tbScreenBase, 0, -(mainScreenHeight - TB_LAYOUT_HEIGHT) / 2);

    tbFonts[1] = fontRegAcquire("Arial_b12.kff");
    tbFonts[0] = fontRegAcquire("OV_Eurosecond_11.kff");
    const FontHandle kept = glfontSelect(tbFonts[0]);
    // The indent fits the wider of the two markers, so the text starts in the same column whether
    // an objective is done or not.
    tbMarkerIndent = std::max(glfontWidthF("[%s] ", tbText(strObjComplete)),
                              glfontWidthF("[%s] ", tbText(strObjIncomplete)));
    glfontSelect(kept);
    // The fonts and the indent are ready by now, as the creation callbacks need them: the
    // objectives list measures its row height with the first font.
    for (int32_t i = tbScreen->nAtoms - 1; i >= 1; --i) {
        FibAtom& atom = tbScreen->atoms[i];
        atom.status = 0;
        if (atom.flags & FAF_CALL_ON_CREATE) {
            feCallbackRun(atom.name, &atom, 1);
        }
    }
    for (const char* name : TB_NO_FOCUS) {
        if (FibAtom* atom = feAtomFind(tbScreen, name); atom != nullptr && atom->region != nullptr) {
            atom->region->status |= RS_NO_FOCUS;
        }
    }
}

void tbExit()
{
    CALL_TRACE();
    if (tbTriggerRegion == nullptr) {
        return;
    }
    // Hiding detaches the base from the strip, so the two are separate trees and each is deleted
    // once.
    tbHideNow();
    // The bar's screen is never closed, so its list's records go here.
    tbObjectivesClear();
    tbObjectivesList = nullptr;
    regionDelete(tbScreenBase);
    regionDelete(tbTriggerRegion);
    tbScreenBase = nullptr;
    tbTriggerRegion = nullptr;
    tbScreen = nullptr;
    tbTimerRunning = 0;
}

// A lock overrides everything, including a forced show. The forced mark is cleared on both ways
// out, so it counts for a single event and cannot leak into the next mouse movement.
uint32_t tbRegionProcess(Region*, uintptr_t, uint32_t event, uint32_t)
{
    if (tbLockFlags != 0) {
        if (tbShown) {
            tbLower();
        }
        tbForced = 0;
        return 0;
    }
    if (event == RPE_ENTER) {
        // Done before the tests, so the button and the list are in the right places even when the
        // raise is refused. A repeat from the raise itself changes nothing, because tbSwapState
        // already matches.
        tbHyperspaceSwap();
        const bool refused = (tutorialGame && !tutCommandEnabled("TaskbarOpen")) || mvMode != MV_OFF ||
                             (tbGestureUnderWay() && !tbForced);
        if (!refused && !tbShown) {
            tbRaise();
        }
    } else if (event == RPE_EXIT) {
        const bool refused = tutorialGame && !tutCommandEnabled("TaskbarClose") && !tbForced;
        // The test of tbShown keeps an exit without a raised bar from moving the strip off its
        // place.
        if (!refused && tbShown) {
            tbLower();
            tutGameMessage("Game_TaskbarOff");
        }
    }
    tbForced = 0;
    return 0;
}

void tbShowForce(int32_t up)
{
    if (tbTriggerRegion == nullptr) {
        return;
    }
    tbForced = 1;
    tbRegionProcess(tbTriggerRegion, 0, up ? RPE_ENTER : RPE_EXIT, 0);
}

void tbHide()
{
    if (tbTriggerRegion != nullptr && tbShown && tbTimerRunning) {
        tbLower();
    }
}

void tbHideNow()
{
    if (tbTriggerRegion != nullptr && tbShown) {
        tbLower();
    }
}

// The counts are rebuilt from zero. A ship adds to at most one order count but also to its tactics
// count: one neutral ship moving, one evasive ship on parade with the protect flag and one
// aggressive ship without an order give moving 1, guarding 1 and each tactics 1.
void tbOrderCountsUpdate()
{
    tbCounts = {};
    for (int32_t i = 0; i < selCurrent->numShips; i++) {
        const Ship* ship = selCurrent->ship[i];
        if (const GroupOrder* order = ship->order) {
            switch (order->type) {
            case ORDER_MOVE:
                tbCounts.moving++;
                break;
            case ORDER_ATTACK:
                tbCounts.attacking++;
                break;
            case ORDER_DOCK:
                tbCounts.docking++;
                break;
            case ORDER_NONE:
            case ORDER_LAUNCH:
            case ORDER_HALT:
            case ORDER_PARADE:
                // Guarding is a flag on an otherwise idle order, so a protecting ship that attacks
                // or moves counts as attacking or moving. An idle order without the flag counts
                // nowhere, not even as other.
                if (order->flags & ORDERFLAG_PROTECT) {
                    tbCounts.guarding++;
                }
                break;
            default:
                tbCounts.other++;
                break;
            }
        }
        switch (ship->tactics) {
        case 0:
            tbCounts.evasive++;
            break;
        case 1:
            tbCounts.neutral++;
            break;
        case 2:
            tbCounts.aggressive++;
            break;
        default:
            break;
        }
    }
}

int32_t tbTimerTick(int32_t number, int32_t, TimedCallback*)
{
    // Returning nonzero ends the timer. If the bar drops and rises again before timer 4 is called,
    // timer 5 is started and the running mark is set again; only the number tells timer 4 to stop,
    // or two refreshes would run side by side.
    if (!tbTimerRunning || number != tbTimerNumber) {
        return 1;
    }
    tbOrderCountsUpdate();
    if (tbScreenBase != nullptr) {
        regionTreeDirty(tbScreenBase);
    }
    return 0;
}

void tbToggleSet(const char* name, int32_t on)
{
    if (FibAtom* atom = tbScreen != nullptr ? feAtomFind(tbScreen, name) : nullptr) {
        feAtomCheckedSet(atom, on);
    }
}

// More than one toggle may be checked, as a mixed selection has ships with different tactics.
void tbTacticsTogglesRefresh()
{
    for (int32_t t = 0; t < 3; t++) {
        tbToggleSet(TB_TOGGLES[t], tbTacticsCount(t) > 0);
    }
}

// The value indexes a table of three, so it has to be 0 to 2. The toggles change at once, while
// tbCounts follows the ships' own tactics at the next recount.
void tbTacticsSet(int32_t tactics)
{
    netcmdTacticsSet(&universe.orders, selCurrent, tactics);
    for (int32_t t = 0; t < 3; t++) {
        tbToggleSet(TB_TOGGLES[t], t == tactics);
    }
    debugPrint(TB_SET_DEBUG[tactics]);
}

// The limits fall on the middle colour: exactly 0.5 and exactly 0.25 are both TB_HEALTH_HURT.
uint32_t tbHealthColour(float fraction)
{
    if (fraction > 0.5f) {
        return TB_HEALTH_GOOD;
    }
    return fraction >= 0.25f ? TB_HEALTH_HURT : TB_HEALTH_LOW;
}

void tbHealthBarDraw(const Region* region, float fraction)
{
    const PrimRect back = {region->x0, region->y0, region->x1, region->y1};
    primRectFill2D(&back, TB_HEALTH_BACK);
    fraction = std::min(fraction, 1.0f);
    // The width is rounded down: a region 80 wide at 0.375 fills 30 columns. A fraction of zero,
    // below zero or too small for one column leaves only the background.
    const int32_t filled = int32_t(fraction * float(region->x1 - region->x0));
    if (filled > 0) {
        const PrimRect part = {region->x0, region->y0, region->x0 + filled, region->y1};
        primRectFill2D(&part, tbHealthColour(fraction));
    }
}

float tbMothershipHealth()
{
    const Ship* mothership = universe.curPlayer != nullptr ? universe.curPlayer->mothership : nullptr;
    if (mothership == nullptr) {
        return 0.0f;
    }
    // Statics with no full health give 0 and avoid a division by zero.
    const float full = univShipStaticsOf(mothership)->maxhealth;
    return full > 0.0f ? mothership->health / full : 0.0f;
}

void tbObjectiveAdd(MissionObjective* objective)
{
    if (tbObjectivesList == nullptr || objective == nullptr) {
        return;
    }
    const Region& region = tbObjectivesList->region;
    // What is left for the text after the marker's column and the right margin; a continuation
    // line is indented the same, so one width serves all lines.
    const int32_t width = region.x1 - region.x0 - tbMarkerIndent - TB_OBJECTIVE_MARGIN;
    const char* text = objective->text != nullptr ? objective->text : "";
    const int32_t length = int32_t(std::strlen(text));
    // A cut without a blank adds a terminator; every other line end takes
    // the place of what ended it.
    std::vector<char> buffer(size_t(length) * 2 + 2);
    // A line for each character plus one, so even an empty text has room for one entry.
    std::vector<char*> lines(size_t(length) + 1);
    const int32_t count = subtitleLineBreak(width, tbFonts[0], length, text, buffer.data(), int32_t(buffer.size()),
                                            lines.data(), int32_t(lines.size()));
    if (objective->primary) {
        // Each line goes in at the head, so they are inserted last to first: for three lines the
        // order is 2, 1, 0, and the list reads 0, 1, 2. A later primary objective therefore stands
        // above the earlier ones.
        for (int32_t i = count - 1; i >= 0; --i) {
            const int32_t kind = i == 0 ? TB_OBJ_PRIMARY_FIRST : TB_OBJ_PRIMARY_MORE;
            tbLineInsert(tbLineNew(objective, kind, lines[size_t(i)]), UIC_ITEM_SELECTABLE, UIC_LIST_AT_HEAD);
        }
        return;
    }
    bool heading = false;
    // The heading is looked for in the list and not remembered in a flag, so after
    // tbObjectivesClear the next secondary objective adds it again.
    for (UicListItem* item = uicListFirstItem(tbObjectivesList); item != nullptr && !heading;
         item = tbNextItem(item)) {
        heading = tbLineOf(item)->kind == TB_OBJ_HEADING;
    }
    if (!heading) {
        // The heading has no objective and no selectable flag, so tbObjectiveRemove never matches
        // it and it stays when its last secondary objective goes.
        tbLineInsert(tbLineNew(nullptr, TB_OBJ_HEADING, tbText(strobjSecondary)), 0, 0);
    }
    for (int32_t i = 0; i < count; ++i) {
        const int32_t kind = i == 0 ? TB_OBJ_SECONDARY_FIRST : TB_OBJ_SECONDARY_MORE;
        tbLineInsert(tbLineNew(objective, kind, lines[size_t(i)]), UIC_ITEM_SELECTABLE, 0);
    }
}

void tbObjectiveRemove(MissionObjective* objective)
{
    if (tbObjectivesList == nullptr || objective == nullptr) {
        return;
    }
    UicListItem* item = uicListFirstItem(tbObjectivesList);
    while (item != nullptr) {
        // The next item is taken before the removal, since the current item's links cannot be
        // relied on afterwards.
        UicListItem* next = tbNextItem(item);
        if (ObjectiveLine* line = tbLineOf(item); line->objective == objective) {
            uicListItemRemove(tbObjectivesList, item);
            memRelease(line);
        }
        item = next;
    }
    regionTreeDirty(&tbObjectivesList->region);
}

void tbObjectivesClear()
{
    if (tbObjectivesList == nullptr) {
        return;
    }
    // The records are released first, while the items still lead to them; the list's own clearing
    // knows nothing of them. The walk uses only the items' links, not the released records.
    for (UicListItem* item = uicListFirstItem(tbObjectivesList); item != nullptr; item = tbNextItem(item)) {
        memRelease(tbLineOf(item));
    }
    uicListClear(tbObjectivesList);
    regionTreeDirty(&tbObjectivesList->region);
}

void tbObjectivesRefresh()
{
    tbHyperspaceSwap();
    tbObjectivesClear();
}

// The swap moves regions by relative distances, so tbSwapState has to tell where they stand;
// acting twice on the same state would drift them by another 800 rows. tbInit sets it to 0
// whenever the regions are built anew.
void tbHyperspaceSwap()
{
    if (tbScreen == nullptr) {
        return;
    }
    Region* button = tbAtomRegion(TB_HYPERSPACE_ATOM);
    Region* list = tbAtomRegion(TB_OBJECTIVES_ATOM);
    const auto move = [](Region* region, int32_t dy) {
        if (region != nullptr) {
            regionMove(region, 0, dy);
        }
    };
    // As built, both stand in the shared place, so the button is moved away once. With the jump on
    // offer the same call goes on to state 2, and the button ends where it began with the list 800
    // rows below.
    if (tbSwapState == 0) {
        move(button, TB_SWAP_DISTANCE);
        tbSwapState = 1;
    }
    const bool jump = singlePlayerGame != 0 && spHyperspaceObjective != 0;
    if (jump && tbSwapState == 1) {
        move(button, -TB_SWAP_DISTANCE);
        move(list, TB_SWAP_DISTANCE);
        tbSwapState = 2;
    } else if (!jump && tbSwapState == 2) {
        move(button, TB_SWAP_DISTANCE);
        move(list, -TB_SWAP_DISTANCE);
        tbSwapState = 1;
    }
}

void tbObjectiveItemDraw(PrimRect* rect, UicListItem* item)
{
    const ObjectiveLine* line = tbLineOf(item);
    const bool done = tbObjectiveDone(line->objective);
    // Completion is noticed here, at drawing: the item stops being selectable, and the list's
    // pointer to it is dropped so that no highlight is left on it.
    if (done) {
        item->flags &= ~(UIC_ITEM_SELECTABLE | UIC_ITEM_HIGHLIGHTED);
        if (tbObjectivesList != nullptr && tbObjectivesList->highlighted == item) {
            tbObjectivesList->highlighted = nullptr;
        }
    }
    // The highlight ends at the first draw after its time, so it may last somewhat longer than
    // half a second. The far-off end time set afterwards keeps this from running at every draw. It
    // comes before the colour is chosen, so this item is already drawn plain.
    if (universe.time > tbHighlightEnd && tbObjectivesList != nullptr) {
        tbObjectiveHighlight(nullptr);
        tbHighlightEnd = TB_HIGHLIGHT_NONE;
    }
    const FontHandle kept = glfontSelect(tbFonts[0]);
    const int32_t y = rect->y0 - 2;
    if (line->kind == TB_OBJ_HEADING) {
        glfontPrint(rect->x0, y, tbSelectedColor, line->text);
    } else {
        // The highlight wins over the done and open colours, but a done item has just lost its
        // flag above and so shows the complete colour.
        const uint32_t colour = (item->flags & UIC_ITEM_HIGHLIGHTED) ? tbSelectedColor
                                : done                               ? tbCompleteColor
                                                                     : tbIncompleteColor;
        if (line->kind == TB_OBJ_PRIMARY_FIRST || line->kind == TB_OBJ_SECONDARY_FIRST) {
            glfontPrintF(rect->x0, y, colour, "[%s]", tbText(done ? strObjComplete : strObjIncomplete));
        }
        glfontPrint(rect->x0 + tbMarkerIndent, y, colour, line->text);
    }
    glfontSelect(kept);
}
