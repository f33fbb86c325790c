// The launch manager screen.
#include "ingame/lm.h"

#include <algorithm>
#include <cstdio>

#include "audio/soundevent.h"
#include "audio/speech.h"
#include "core/calllog.h"
#include "core/debug.h"
#include "core/lang.h"
#include "core/maingame.h"
#include "core/mem.h"
#include "core/tweakfiles.h"
#include "ingame/cm.h"
#include "ingame/io.h"
#include "ingame/mr.h"
#include "ingame/sv.h"
#include "ingame/tb.h"
#include "net/net.h"
#include "net/netcmd.h"
#include "orders/sellist.h"
#include "render/fontreg.h"
#include "render/glfont.h"
#include "render/prim.h"
#include "render/rnd.h"
#include "script/tut.h"
#include "ui/fe.h"
#include "ui/fefib.h"
#include "ui/ferdeco.h"
#include "ui/mouse.h"
#include "ui/region.h"
#include "ui/uic.h"
#include "ui/uiclist.h"
#include "universe/shipstatics.h"
#include "universe/type.h"
#include "universe/univ.h"
#include "universe/univnew.h"
#include "universe/univtick.h"

// Runs the screen that launches docked fighters and corvettes from the player's mothership or one
// of four carriers. lmScreenOpen chooses the host, counts the ships inside it and opens the
// screen, whose callbacks then fill the list, draw the bays and handle the buttons. These
// callbacks share the host, its index, the counts and the chosen type through file-level
// variables. After a change of host or cargo the counts must be renewed before the list, and the
// list before its highlight. Launches and auto-launch settings leave as net commands. Closing
// deletes the screen first and then resets the shared state.
int32_t lmActive = 0;
Ship* lmHost = nullptr;
int32_t lmHostIndex = 0;
Ship* lmCarrierSlots[4] = {};
// 59 is LM_NO_TYPE: no type is chosen.
int32_t lmCurrentType = 59;
int32_t lmShipCounts[62] = {};
// lmListItems relies on a heading standing directly before its ships. Apart from the headings, the
// entries are used as indexes into lmShipCounts.
const int32_t lmShipOrder[LM_ORDER_LENGTH] = {
    LM_FIGHTER_HEADING, LightDefender,    HeavyDefender,     LightInterceptor,  HeavyInterceptor,
    CloakedFighter,     DefenseFighter,   AttackBomber,      P1Fighter,         P2Swarmer,
    P2AdvanceSwarmer,   LM_CORVETTE_HEADING, LightCorvette,  HeavyCorvette,     RepairCorvette,
    SalCapCorvette,     MinelayerCorvette, MultiGunCorvette, P1StandardCorvette, P1MissileCorvette,
};

namespace {

constexpr const char* LM_SCREEN_FILE = "FEMan\\Launch_Manager2.fib";
constexpr const char* LM_SCREEN_NAME = "Launch_Manager";
constexpr uint32_t LM_SOUND_OPEN_A = 282, LM_SOUND_OPEN_B = 260, LM_SOUND_CLOSE_A = 283, LM_SOUND_CLOSE_B = 256;
constexpr uint32_t LM_SPEECH_LAUNCHED = 0x040008A8u;
constexpr uint32_t LM_HEADING_COLOUR = 0xFF00C8FFu;
constexpr int32_t LM_NO_TYPE = 59;
// The position is the host index, 0 for the mothership and 1 to 4 for the carriers. It is also the
// host's bit number in the player's autoLaunch word.
constexpr const char* LM_TOGGLES[5] = {"LM_AutoLaunchM", "LM_AutoLaunchC1", "LM_AutoLaunchC2", "LM_AutoLaunchC3",
                                       "LM_AutoLaunchC4"};

// Per program: the screen file, its tables, the list font; per opening the
// list window and the state to restore.
FibFile* lmScreenFile = nullptr;
bool lmTablesRegistered = false;
CmRacePictures lmPictures = {};
FontHandle lmFont = 0;
UicListWindow* lmList = nullptr;
Region* lmBase = nullptr;
int32_t lmOverlayWasShown = 0;
// Draws of the fighter bar that still have to request a full redraw; LM_FighterUsed counts it
// down.
int32_t lmForcedRedraws = 0;
// The region last seen drawing each host's button, by host index. lmHostButtonProcess searches it
// to learn which host was clicked.
Region* lmHostRegions[5] = {};

PlayerRecord* lmLocal()
{
    return universe.curPlayer;
}

// Slots past cmCarrierSlotCount become null, so the other functions need to test only the pointer
// and not the count.
void lmCarrierSlotsRefresh()
{
    cmCarrierSlotsRefresh();
    for (int32_t k = 0; k < 4; ++k) {
        lmCarrierSlots[k] = k < cmCarrierSlotCount ? cmCarrierSlots[k] : nullptr;
    }
}

// Null means the host does not exist, which covers an empty carrier slot, a missing player and an
// index outside 0 to 4.
Ship* lmHostOf(int32_t index)
{
    if (index == 0) {
        return lmLocal() != nullptr ? lmLocal()->mothership : nullptr;
    }
    return index >= 1 && index <= 4 ? lmCarrierSlots[index - 1] : nullptr;
}

// Chooses the host as on opening; false when there is none.
bool lmHostChoose(Ship* ship)
{
    // Without a mothership or carrier to go by, the host of the last opening is kept if it still
    // exists. A carrier that stands in no slot also leaves the index unchanged.
    int32_t index = lmHostIndex;
    if (ship != nullptr && ship->shipType == Mothership) {
        index = 0;
    } else if (ship != nullptr && ship->shipType == Carrier) {
        for (int32_t k = 0; k < 4; ++k) {
            index = lmCarrierSlots[k] == ship ? k + 1 : index;
        }
    } else if (index == 0 || lmHostOf(index) == nullptr) {
        // The player's mothership field can hold a ship of type Carrier. The mothership button is
        // not drawn then, so the choice goes to the first carrier slot.
        const Ship* mothership = lmLocal() != nullptr ? lmLocal()->mothership : nullptr;
        index = mothership != nullptr && mothership->shipType == Carrier ? 1 : 0;
    }
    // The first carrier is the last resort. If that slot is empty too, lmHost becomes null and the
    // result is false.
    if (lmHostOf(index) == nullptr) {
        index = 1;
    }
    lmHost = lmHostOf(index);
    lmHostIndex = index;
    return lmHost != nullptr;
}

void lmShipsCount()
{
    // The counts are cleared before the host is looked at, so a null host or one without a ship
    // list leaves them at zero.
    std::fill(std::begin(lmShipCounts), std::end(lmShipCounts), 0);
    const auto* inside = lmHost != nullptr ? static_cast<const ShipsInside*>(lmHost->shipsInside) : nullptr;
    for (const ListNode* node = inside != nullptr ? inside->ships.head : nullptr; node != nullptr; node = node->next) {
        const Ship* ship = static_cast<const Ship*>(node->object);
        if (ship->shipType >= 0 && ship->shipType < LM_NO_TYPE) {
            ++lmShipCounts[ship->shipType];
        }
    }
}

bool lmIsHeading(int32_t code)
{
    return code == LM_FIGHTER_HEADING || code == LM_CORVETTE_HEADING;
}

void lmListFill()
{
    if (lmList == nullptr) {
        return;
    }
    uicListRemoveAll(lmList);
    int32_t items[LM_ORDER_LENGTH];
    const int32_t count = lmListItems(items, LM_ORDER_LENGTH);
    // Items go in at the head, so they are inserted from last to first. For a heading followed by
    // LightDefender, LightDefender goes in first and the heading then lands above it.
    for (int32_t i = count - 1; i >= 0; --i) {
        const bool heading = lmIsHeading(items[i]);
        // Headings get no selectable flag. The item's user data is the ship type itself, which the
        // draw, launch and highlight code read back.
        const uint32_t flags = heading ? 0 : UIC_ITEM_SELECTABLE | (items[i] == lmCurrentType ? UIC_ITEM_HIGHLIGHTED : 0);
        uicListItemInsert(lmList, uintptr_t(items[i]), flags, UIC_LIST_AT_HEAD);
    }
}

void lmShipViewTypeChoose()
{
    // The current type is kept while at least one such ship is inside. Otherwise the first type
    // present in list order is taken, or LM_NO_TYPE if there is none. The range tests must come
    // before the lookup in lmShipCounts.
    if (lmCurrentType == LM_NO_TYPE || lmCurrentType < 0 || lmCurrentType >= LM_NO_TYPE ||
        lmShipCounts[lmCurrentType] == 0) {
        lmCurrentType = LM_NO_TYPE;
        for (int32_t code : lmShipOrder) {
            if (!lmIsHeading(code) && lmShipCounts[code] >= 1) {
                lmCurrentType = code;
                break;
            }
        }
    }
    svShipTypeSet(lmCurrentType);
    if (lmList != nullptr) {
        if (UicListItem* item = uicListItemFind(lmList, uintptr_t(lmCurrentType)); item != nullptr) {
            uicListItemSelect(lmList, item);
        }
    }
}

void lmToggleEnable(int32_t index)
{
    FibAtom* atom = feAtomFind(feScreenLookup(LM_SCREEN_NAME), LM_TOGGLES[index]);
    if (atom == nullptr) {
        return;
    }
    const bool exists = lmHostOf(index) != nullptr;
    // The flag is changed on the atom and, if it has a region, on that too, which is also marked
    // dirty so the new state gets drawn.
    atom->flags = exists ? atom->flags & ~FAF_DISABLED : atom->flags | FAF_DISABLED;
    if (atom->region != nullptr) {
        atom->region->status = uint16_t(exists ? atom->region->status & ~RS_DISABLED : atom->region->status | RS_DISABLED);
        atom->region->status |= RS_DIRTY;
    }
}

void lmScreenShutDown()
{
    // Takes back what lmScreenOpen set. lmHostIndex is kept, so the next opening can return to the
    // same host.
    lmActive = 0;
    mrSceneShown = 1;
    rndManagerScreenOn = 0;
    tbLockClear(TB_LOCK_LAUNCH);
    lmForcedRedraws = 0;
    lmList = nullptr;
    // These regions belong to the closed screen. A stale pointer equal to a new region's address
    // would stop lmHostButtonDraw from installing the click function.
    std::fill(std::begin(lmHostRegions), std::end(lmHostRegions), nullptr);
}

void lmScreenDelete()
{
    if (lmBase != nullptr) {
        feScreenDelete(lmBase, 0);
        lmBase = nullptr;
    }
    // The overlay comes back only if ioHide reported it as shown on opening.
    if (lmOverlayWasShown != 0) {
        ioShow();
    }
}

void LM_Close(const char*, FibAtom*)
{
    // Neither argument is used, so lmCloseIfOpen and lmShipRemoved can pass a null atom.
    if (tutorialGame != 0 && !tutCommandEnabled("LaunchClose")) {
        return;
    }
    lmScreenDelete();
    soundEventPlaySound(nullptr, LM_SOUND_CLOSE_A, nullptr);
    soundEventPlaySound(nullptr, LM_SOUND_CLOSE_B, nullptr);
    lmScreenShutDown();
    svReset();
}

// Launches the host's ships that pass the test; none: nothing.
template <typename Test> void lmLaunch(Test test)
{
    const auto* inside = lmHost != nullptr ? static_cast<const ShipsInside*>(lmHost->shipsInside) : nullptr;
    if (inside == nullptr || inside->ships.count == 0) {
        return;
    }
    // Sized for all ships inside, so the ones that pass the test fit whatever it selects.
    SelectionList* ships = selListAlloc(int32_t(inside->ships.count));
    ships->numShips = 0;
    for (const ListNode* node = inside->ships.head; node != nullptr; node = node->next) {
        Ship* ship = static_cast<Ship*>(node->object);
        if (test(ship)) {
            ships->ship[ships->numShips++] = ship;
        }
    }
    if (ships->numShips > 0) {
        // The ships are not taken out of the host here; the order only asks for the launch. An
        // empty selection sends no order and plays no speech.
        netcmdLaunchShips(&universe.orders, ships, lmHost);
        speechEventRequest(nullptr, LM_SPEECH_LAUNCHED, 0, -1, universe.curPlayerIndex, 0, 0.0f, 0);
    }
    memRelease(ships);
}

void LM_Launch(const char*, FibAtom*)
{
    if (tutorialGame != 0 && !tutCommandEnabled("LaunchLaunch")) {
        return;
    }
    // -1 stands for no highlighted item, and the launch is then skipped.
    const int32_t type = lmList != nullptr && lmList->highlighted != nullptr ? int32_t(lmList->highlighted->userData) : -1;
    if (type >= 0) {
        lmLaunch([type](const Ship* ship) { return ship->shipType == type; });
    }
}

void LM_LaunchAll(const char*, FibAtom*)
{
    if (tutorialGame != 0 && !tutCommandEnabled("LaunchLaunchAll")) {
        return;
    }
    // The screen goes first, but lmHost is left set, so lmLaunch can still read the ships inside.
    lmScreenDelete();
    lmLaunch([](const Ship*) { return true; });
    soundEventPlaySound(nullptr, LM_SOUND_CLOSE_A, nullptr);
    soundEventPlaySound(nullptr, LM_SOUND_CLOSE_B, nullptr);
    lmScreenShutDown();
}

void lmAutoLaunch(FibAtom* atom, int32_t index)
{
    lmToggleEnable(index);
    PlayerRecord* local = lmLocal();
    if (atom == nullptr || local == nullptr) {
        return;
    }
    const uint32_t bit = 1u << index;
    // While the atom is being created, the box is set from the player's record and no command is
    // sent. The sense is inverted: a set bit means an unchecked box.
    if ((atom->status & FAS_CREATING) != 0) {
        atom->status = (local->autoLaunch & bit) != 0 ? atom->status & ~FAS_CHECKED : atom->status | FAS_CHECKED;
        return;
    }
    // Keeps the five host bits and changes one. For index 2 the bit is 4: from a word of 1, an
    // unchecked box gives 5 and a checked one gives 1. The record itself is not written here; the
    // new word travels in the command.
    uint32_t word = local->autoLaunch & 0x1Fu;
    word = (atom->status & FAS_CHECKED) != 0 ? word & ~bit : word | bit;
    netcmdAutoLaunchSet(universe.curPlayerIndex, word);
    debugPrintf("\nAutolaunch sent = %d", int(word));
}

// The callback receives no host index, so the template argument supplies it, one instance per
// toggle.
template <int K> void LM_AutoLaunch(const char*, FibAtom* atom)
{
    lmAutoLaunch(atom, K);
}

} // namespace

void lmListItemDraw(PrimRect* rect, UicListItem* item)
{
    const FontHandle kept = glfontSelect(lmFont);
    const int32_t code = int32_t(item->userData);
    char text[96];
    if (lmIsHeading(code)) {
        const char* shipClass = langStrings[code == LM_FIGHTER_HEADING ? strCLASS_Fighter : strCLASS_Corvette];
        const char* word = langStrings[strCLASS_Class];
        // Language 4 puts the word for "class" before the class name; the others put it after.
        std::snprintf(text, sizeof text, "%s %s", langLanguage == 4 ? word : shipClass, langLanguage == 4 ? shipClass : word);
        glfontPrint(rect->x0, rect->y0, LM_HEADING_COLOUR, text);
    } else {
        const uint32_t colour = (item->flags & UIC_ITEM_HIGHLIGHTED) != 0 ? feColourListSelected : feColourListStandard;
        std::snprintf(text, sizeof text, " %i", int(lmShipCounts[code]));
        // The count ends at this x and the name begins there, which keeps the names in one column
        // whatever the number of digits.
        const int32_t right = rect->x0 + glfontWidth(" 55 ");
        glfontPrint(right - glfontWidth(text), rect->y0, colour, text);
        std::snprintf(text, sizeof text, " x %s", typeShipTypeNiceName(code));
        glfontPrint(right, rect->y0, colour, text);
    }
    glfontSelect(kept);
}

namespace {

void LM_ShipsToLaunch(const char*, FibAtom* atom)
{
    if (atom == nullptr) {
        return;
    }
    auto* list = static_cast<UicListWindow*>(atom->control);
    // Forgetting the list here makes lmListFill and lmShipViewTypeChoose skip it once the control
    // is gone.
    if ((atom->status & FAS_DELETING) != 0) {
        lmList = nullptr;
        return;
    }
    if ((atom->status & FAS_CREATING) != 0) {
        const FontHandle kept = glfontSelect(lmFont);
        const int32_t height = glfontHeight();
        glfontSelect(kept);
        lmList = list;
        // A row is one and a half font heights, so 11 gives 11 + 5 = 16, and at least 1.
        uicListConfigure(list, nullptr, nullptr, 0, lmListItemDraw, std::max(1, height + height / 2),
                         UIC_LIST_SELECTABLE);
        // Needs lmShipCounts to be current, which is why lmScreenOpen counts the ships before it
        // opens the screen.
        lmListFill();
        return;
    }
    if (list != nullptr && list->lastEvent == UIC_LIST_EVENT_HIGHLIGHT && list->highlighted != nullptr) {
        // Remembering the type lets a later refill highlight the same row again.
        lmCurrentType = int32_t(list->highlighted->userData);
        svShipTypeSet(lmCurrentType);
    }
}

// The bay bar of the host's docked fighters or corvettes.
} // namespace

void lmCapacityBarDraw(Region* region, int32_t docked, int32_t most)
{
    const PrimRect rect = {region->x0, region->y0, region->x1, region->y1};
    primRectFill2D(&rect, lmAvailableColor);
    // 3 docked of 10 fill 60 pixels of a bar 200 wide. A capacity of zero counts as full, which
    // also avoids the division, and more ships than the capacity do not draw past the edge.
    const float fraction = std::min(1.0f, most > 0 ? float(docked) / float(most) : 1.0f);
    const PrimRect used = {region->x0, region->y0, region->x0 + int32_t(fraction * float(region->x1 - region->x0)),
                           region->y1};
    primRectFill2D(&used, lmUsedColor);
    char text[16];
    // The number is capped like the bar: 12 docked with room for 10 shows 10.
    std::snprintf(text, sizeof text, " %i", int(std::min(docked, most)));
    const FontHandle kept = glfontSelect(lmFont);
    glfontPrint(region->x1 - glfontWidth(text), region->y0, feColourListStandard, text);
    glfontSelect(kept);
}

namespace {

void lmBayDraw(Region* region, bool fighters)
{
    const auto* inside = lmHost != nullptr ? static_cast<const ShipsInside*>(lmHost->shipsInside) : nullptr;
    if (inside == nullptr) {
        return;
    }
    // lmHost cannot be null here, since inside was read through it.
    const auto* statics = static_cast<const ShipStatics*>(lmHost->statics);
    lmCapacityBarDraw(region, fighters ? inside->fighters : inside->corvettes,
                      fighters ? statics->maxDockableFighters : statics->maxDockableCorvettes);
}

void LM_FighterUsed(FibAtom*, Region* region)
{
    // On a tutorial opening the counter starts at 4, so the first four draws of this bar request a
    // full redraw.
    if (lmForcedRedraws > 0) {
        feFullRedrawRequest = 1;
        --lmForcedRedraws;
    }
    lmBayDraw(region, true);
}

void LM_CorvetteUsed(FibAtom*, Region* region)
{
    lmBayDraw(region, false);
}

void lmHostSelect(int32_t index)
{
    lmHost = lmHostOf(index);
    lmHostIndex = index;
    // The order matters: the counts are read from the new lmHost, the list is built from the
    // counts, and the highlight needs the list's items.
    lmShipsCount();
    lmListFill();
    lmShipViewTypeChoose();
}

uint32_t lmHostButtonProcess(Region* region, uintptr_t, uint32_t event, uint32_t)
{
    if (event != RPE_LEFT_DOWN) {
        return 0;
    }
    for (int32_t index = 0; index < 5; ++index) {
        // Clicks on the current host, or on one that no longer exists, change nothing.
        if (lmHostRegions[index] == region && index != lmHostIndex && lmHostOf(index) != nullptr) {
            lmHostSelect(index);
            region->status |= RS_DIRTY;
            return 0;
        }
    }
    return 0;
}

void lmHostButtonDraw(Region* region, int32_t index)
{
    // Runs on the first draw after opening, when the button's region first becomes known here.
    // Later draws find the same pointer and skip the setup.
    if (lmHostRegions[index] != region) {
        lmHostRegions[index] = region;
        regionProcessFnSet(region, lmHostButtonProcess);
        regionFilterSet(region, RPF_ALWAYS_REDRAW | RPE_LEFT_DOWN);
    }
    const PrimRect rect = {region->x0, region->y0, region->x1, region->y1};
    ferInfoBoxDraw(&rect, index == lmHostIndex ? 1 : 0);
    const PrimRect inside = {rect.x0 + 4, rect.y0 + 4, rect.x1 - 4, rect.y1 - 4};
    // One picture serves the mothership and the other all four carriers.
    cmRacePictureDraw(&lmPictures, index != 0, &inside);
}

void LM_MotherShipDraw(FibAtom*, Region* region)
{
    const PlayerRecord* local = lmLocal();
    // With a carrier in the mothership field there is no mothership button, in line with the
    // choice made in lmHostChoose.
    if (local != nullptr && local->mothership != nullptr && local->mothership->shipType == Mothership) {
        lmHostButtonDraw(region, 0);
    }
}

template <int K> void LM_CarrierDraw(FibAtom*, Region* region)
{
    // The toggle is brought up to date with every draw of the carrier's button, even when the slot
    // is empty and no button is drawn.
    lmToggleEnable(K);
    if (lmCarrierSlots[K - 1] != nullptr) {
        lmHostButtonDraw(region, K);
    }
}

void lmTablesRegister()
{
    // A null row ends each table. The arrays are static, so their addresses stay valid after this
    // function returns.
    static const FeCallbackRow callbacks[] = {
        {LM_ShipsToLaunch, "LM_ShipsToLaunch"}, {LM_Launch, "LM_Launch"},
        {LM_LaunchAll, "LM_LaunchAll"},         {LM_AutoLaunch<0>, "LM_AutoLaunchM"},
        {LM_AutoLaunch<1>, "LM_AutoLaunchC1"},  {LM_AutoLaunch<2>, "LM_AutoLaunchC2"},
        {LM_AutoLaunch<3>, "LM_AutoLaunchC3"},  {LM_AutoLaunch<4>, "LM_AutoLaunchC4"},
        {LM_Close, "LM_Close"},                 {nullptr, nullptr},
    };
    static const FeDrawCallbackRow draws[] = {
        {LM_FighterUsed, "LM_FighterUsed"},       {LM_CorvetteUsed, "LM_CorvetteUsed"},
        {LM_MotherShipDraw, "LM_MotherShipDraw"}, {LM_CarrierDraw<1>, "LM_Carrier1Draw"},
        {LM_CarrierDraw<2>, "LM_Carrier2Draw"},   {LM_CarrierDraw<3>, "LM_Carrier3Draw"},
        {LM_CarrierDraw<4>, "LM_Carrier4Draw"},   {nullptr, nullptr},
    };
    feCallbackTableRegister(callbacks);
    feDrawCallbackTableRegister(draws);
}

} // namespace

int32_t lmListItems(int32_t* items, int32_t capacity)
{
    // Walked from the end: a heading stands above its ships when at least
    // one of them is inside.
    int32_t reversed[LM_ORDER_LENGTH];
    int32_t n = 0;
    bool below = false;
    // With one P2Swarmer and two LightCorvette inside, the walk collects LightCorvette, the
    // corvette heading, P2Swarmer and the fighter heading. The second loop turns that round for
    // display.
    for (int32_t i = LM_ORDER_LENGTH - 1; i >= 0; --i) {
        const int32_t code = lmShipOrder[i];
        if (lmIsHeading(code)) {
            if (below) {
                reversed[n++] = code;
            }
            // Reset at each heading, so corvettes do not bring up the fighter heading.
            below = false;
        } else if (lmShipCounts[code] > 0) {
            reversed[n++] = code;
            below = true;
        }
    }
    int32_t count = 0;
    // When capacity is too small, the entries at the bottom of the list are the ones dropped.
    for (int32_t i = n - 1; i >= 0 && count < capacity; --i) {
        items[count++] = reversed[i];
    }
    return count;
}

void lmInit()
{
    CALL_TRACE();
    lmForcedRedraws = 0;
    lmFont = fontRegAcquire(lmShipListFontName[0] != '\0' ? lmShipListFontName : "OV_EuroseCond_11.kff");
    lmTexturesLoad();
}

void lmTexturesLoad()
{
    cmRacePicturesLoad(&lmPictures);
}

void lmTexturesFree()
{
    cmRacePicturesFree(&lmPictures);
}

void lmTexturesDiscard()
{
    cmRacePicturesDiscard(&lmPictures);
}

void lmExit()
{
    CALL_TRACE();
    if (lmScreenFile != nullptr) {
        feFibUnload(lmScreenFile);
        lmScreenFile = nullptr;
    }
    // A later opening registers the tables and loads the screen file again.
    lmTablesRegistered = false;
    lmTexturesFree();
}

int32_t lmScreenOpen(Region* parent, Ship* ship)
{
    const PlayerRecord* local = lmLocal();
    // All refusals come before any screen state is set, so a failed opening needs no undoing. This
    // includes a second call while the screen is open.
    if (netPlayback != 0 || univPaused != 0 || (tutorialGame != 0 && !tutCommandEnabled("Launch")) ||
        local == nullptr || local->mothership == nullptr || lmActive != 0) {
        return 0;
    }
    // The slots must be current before lmHostChoose looks for the ship among them.
    lmCarrierSlotsRefresh();
    if (!lmHostChoose(ship)) {
        return 0;
    }
    mrSceneShown = 0;
    rndManagerScreenOn = 1;
    lmActive = 1;
    lmForcedRedraws = tutorialGame != 0 ? 4 : 0;
    tbLockSet(TB_LOCK_LAUNCH);
    rndClearAllBuffers();
    lmShipsCount();
    soundEventSilenceWorld(0.5f);
    soundEventPlaySound(nullptr, LM_SOUND_OPEN_A, nullptr);
    soundEventPlaySound(nullptr, LM_SOUND_OPEN_B, nullptr);
    if (!lmTablesRegistered) {
        lmTablesRegister();
        lmTablesRegistered = true;
    }
    if (lmScreenFile == nullptr) {
        lmScreenFile = feFibLoad(LM_SCREEN_FILE);
    }
    // Hides the selection overlay and keeps its former switch for lmScreenDelete.
    lmOverlayWasShown = ioHide();
    lmBase = feScreenOpen(parent, LM_SCREEN_NAME);
    mouseCursorOn();
    tutGameMessage("Start_LaunchManager");
    // Comes after the opening, because the list exists only once its creation callback has run.
    lmShipViewTypeChoose();
    return 1;
}

void lmCloseIfOpen()
{
    if (lmActive != 0) {
        LM_Close("LM_Close", nullptr);
    }
}

void lmShipListRefresh()
{
    // Nothing is lost by skipping a closed screen, as lmScreenOpen counts afresh.
    if (lmActive == 0) {
        return;
    }
    lmShipsCount();
    lmListFill();
    lmShipViewTypeChoose();
}

void lmShipRemoved(Ship* ship)
{
    lmCarrierSlotsRefresh();
    if (ship == lmHost) {
        lmHost = nullptr;
        // Moves to the host before the lost one: if carrier 2 goes, index 1 is tried next. The
        // mothership's index stays 0.
        lmHostIndex = std::max(0, lmHostIndex - 1);
    }
    // The dying ship may still stand in a slot while it leaves.
    for (Ship*& slot : lmCarrierSlots) {
        slot = slot == ship ? nullptr : slot;
    }
    // The player's record may still name the dying mothership, so a successful choice is also
    // compared with the ship being removed.
    if (!lmHostChoose(nullptr) || lmHost == ship) {
        lmHost = nullptr;
        // With no first carrier left there is no host to fall back on, and the screen closes.
        if (lmCarrierSlots[0] == nullptr) {
            LM_Close("LM_Close", nullptr);
            return;
        }
        lmHostSelect(1);
    }
    lmShipsCount();
    lmListFill();
    // Clears the ship view, which could still show a type from the host that was lost.
    svShipTypeSet(LM_NO_TYPE);
    // The carriers may have moved up a slot, so their four toggles are checked again.
    for (int32_t k = 1; k <= 4; ++k) {
        lmToggleEnable(k);
    }
    if (lmBase != nullptr) {
        regionTreeDirty(lmBase);
    }
}
