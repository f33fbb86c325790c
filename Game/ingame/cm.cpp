// The construction manager screen: "Construction_manager" of
// "Construction_Manager.fib", opened over the game view.  It shows the ships
// the current factory can build under class headings, and edits the
// factory's rows through the row operations of cmfactory.
#include "ingame/cm.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "audio/soundevent.h"
#include "audio/speech.h"
#include "core/calllog.h"
#include "core/debug.h"
#include "core/kbd.h"
#include "core/lang.h"
#include "core/maingame.h"
#include "core/rng.h"
#include "core/tweakfiles.h"
#include "ingame/io.h"
#include "ingame/mr.h"
#include "ingame/mv.h"
#include "ingame/rm.h"
#include "ingame/sm.h"
#include "ingame/sv.h"
#include "ingame/tb.h"
#include "net/net.h"
#include "net/netcmd.h"
#include "orders/cmdentry.h"
#include "platform/keys.h"
#include "render/fontreg.h"
#include "render/glfont.h"
#include "render/lif.h"
#include "render/prim.h"
#include "render/rnd.h"
#include "script/sp.h"
#include "script/tut.h"
#include "ui/fe.h"
#include "ui/fefib.h"
#include "ui/ferdeco.h"
#include "ui/mouse.h"
#include "ui/region.h"
#include "ui/uic.h"
#include "ui/uicscroll.h"
#include "universe/shipstatics.h"
#include "universe/type.h"
#include "universe/univ.h"
#include "universe/univtick.h"

// Runs the screen on which a player chooses ships, orders, pauses and cancels them, and switches
// between the mothership and the carriers as factories. cmFactoryTake picks the factory and the
// ship list fitting its race and size; the draw callbacks and the input functions then work on
// that shared pair. Clicks change amounts not yet ordered, which CM_BuildShips turns into rows in
// production. cmScreen keeps the scroll position, the chosen factory and the click marks. A change
// ends in cmScreenDirty, which has the regions drawn anew, and opening and closing must undo each
// other's locks and flags.
CmScreenState cmScreen = {};

namespace {

constexpr const char* CM_SCREEN_FILE = "FEMan\\Construction_Manager.fib";
constexpr const char* CM_SCREEN_NAME = "Construction_manager";
constexpr uint32_t CM_BACKGROUND = 0xFF4F2300u;
constexpr uint32_t CM_COLUMN_EDGE = 0xFFA06400u;
constexpr uint32_t CM_ARROW_OUTLINE = 0xFF00C8C8u;
constexpr uint32_t CM_ARROW_FILL = 0xFF0000C8u;
constexpr uint32_t CM_CONNECTOR = 0xFF0000FFu;
constexpr uint32_t CM_PAUSED_TEXT = 0xFF507850u;
// In seconds of universe time: a held arrow acts at most four times a second.
constexpr float CM_ARROW_REPEAT = 0.25f;
// Interface sound events of opening and closing.
constexpr uint32_t CM_SOUND_OPEN_A = 282, CM_SOUND_OPEN_B = 257, CM_SOUND_CLOSE_A = 283, CM_SOUND_CLOSE_B = 256;
// Speech events of the buttons.
constexpr uint32_t CM_SPEECH_ORDERED = 0x0400089Eu;
constexpr uint32_t CM_SPEECH_CAPITAL_ORDERED = 0x0400045Fu;
constexpr uint32_t CM_SPEECH_CANCELLED = 0x040008A4u;
constexpr uint32_t CM_SPEECH_PAUSED = 0x0400089Fu;
constexpr uint32_t CM_SPEECH_RESUMED = 0x040008A5u;
constexpr uint32_t CM_SPEECH_FACTORY = 0x040008C5u;
constexpr int32_t CM_SPEECH_STREAM = 11;

// The fields are the amount not yet ordered, the kind (0 a heading, 1 a ship), the display state,
// two spare values, the ship class or ship type, and the loaded statics. The kind decides whether
// the value is read as a class or as a type, so cmIsShip has to be asked first.
#define CM_HEADING(shipClass) {0, 0, 2, {0, 0}, shipClass, nullptr}
#define CM_SHIP(shipType) {0, 1, 0, {0, 0}, shipType, nullptr}
// The end is known by an amount of -1. Real amounts must therefore not become negative, or the
// walks over the list would stop there.
#define CM_END {-1, 0, 0, {0, 0}, 0, nullptr}

// Per program: the six lists; pending counts, states and statics per game.
ShipListEntry cmListR1Short[] = {
    CM_HEADING(CLASS_Fighter),       CM_SHIP(HeavyDefender),     CM_SHIP(LightInterceptor),
    CM_SHIP(HeavyInterceptor),       CM_SHIP(CloakedFighter),    CM_SHIP(AttackBomber),
    CM_HEADING(CLASS_Corvette),      CM_SHIP(LightCorvette),     CM_SHIP(HeavyCorvette),
    CM_SHIP(RepairCorvette),         CM_SHIP(SalCapCorvette),    CM_SHIP(MinelayerCorvette),
    CM_SHIP(MultiGunCorvette),       CM_HEADING(CLASS_Resource), CM_SHIP(ResourceCollector),
    CM_HEADING(CLASS_Frigate),       CM_SHIP(StandardFrigate),   CM_SHIP(AdvanceSupportFrigate),
    CM_SHIP(DDDFrigate),             CM_SHIP(IonCannonFrigate),  CM_HEADING(CLASS_NonCombat),
    CM_SHIP(GravWellGenerator),      CM_SHIP(CloakGenerator),    CM_SHIP(Probe),
    CM_SHIP(ProximitySensor),        CM_SHIP(SensorArray),       CM_SHIP(ResearchShip),
    CM_END,
};
// For a factory that builds big ships. Compared with the short list it adds ResourceController and
// the whole Destroyer heading with its destroyers, HeavyCruiser and Carrier, and it orders the
// non-combat ships differently.
ShipListEntry cmListR1Long[] = {
    CM_HEADING(CLASS_Fighter),        CM_SHIP(HeavyDefender),      CM_SHIP(LightInterceptor),
    CM_SHIP(HeavyInterceptor),        CM_SHIP(CloakedFighter),     CM_SHIP(AttackBomber),
    CM_HEADING(CLASS_Corvette),       CM_SHIP(LightCorvette),      CM_SHIP(HeavyCorvette),
    CM_SHIP(RepairCorvette),          CM_SHIP(SalCapCorvette),     CM_SHIP(MinelayerCorvette),
    CM_SHIP(MultiGunCorvette),        CM_HEADING(CLASS_Resource),  CM_SHIP(ResourceCollector),
    CM_SHIP(ResourceController),      CM_HEADING(CLASS_Frigate),   CM_SHIP(StandardFrigate),
    CM_SHIP(AdvanceSupportFrigate),   CM_SHIP(DDDFrigate),         CM_SHIP(IonCannonFrigate),
    CM_HEADING(CLASS_Destroyer),      CM_SHIP(StandardDestroyer),  CM_SHIP(MissileDestroyer),
    CM_SHIP(HeavyCruiser),            CM_SHIP(Carrier),            CM_HEADING(CLASS_NonCombat),
    CM_SHIP(Probe),                   CM_SHIP(ProximitySensor),    CM_SHIP(SensorArray),
    CM_SHIP(ResearchShip),            CM_SHIP(GravWellGenerator),  CM_SHIP(CloakGenerator),
    CM_END,
};
ShipListEntry cmListR2Short[] = {
    CM_HEADING(CLASS_Fighter),       CM_SHIP(HeavyDefender),     CM_SHIP(LightInterceptor),
    CM_SHIP(HeavyInterceptor),       CM_SHIP(DefenseFighter),    CM_SHIP(AttackBomber),
    CM_HEADING(CLASS_Corvette),      CM_SHIP(LightCorvette),     CM_SHIP(HeavyCorvette),
    CM_SHIP(RepairCorvette),         CM_SHIP(SalCapCorvette),    CM_SHIP(MinelayerCorvette),
    CM_SHIP(MultiGunCorvette),       CM_HEADING(CLASS_Resource), CM_SHIP(ResourceCollector),
    CM_HEADING(CLASS_Frigate),       CM_SHIP(StandardFrigate),   CM_SHIP(AdvanceSupportFrigate),
    CM_SHIP(DFGFrigate),             CM_SHIP(IonCannonFrigate),  CM_HEADING(CLASS_NonCombat),
    CM_SHIP(GravWellGenerator),      CM_SHIP(CloakGenerator),    CM_SHIP(Probe),
    CM_SHIP(ProximitySensor),        CM_SHIP(SensorArray),       CM_SHIP(ResearchShip),
    CM_END,
};
// Differs from the R1 list of the same size in two places: DefenseFighter stands for
// CloakedFighter, and DFGFrigate for DDDFrigate.
ShipListEntry cmListR2Long[] = {
    CM_HEADING(CLASS_Fighter),        CM_SHIP(HeavyDefender),      CM_SHIP(LightInterceptor),
    CM_SHIP(HeavyInterceptor),        CM_SHIP(DefenseFighter),     CM_SHIP(AttackBomber),
    CM_HEADING(CLASS_Corvette),       CM_SHIP(LightCorvette),      CM_SHIP(HeavyCorvette),
    CM_SHIP(RepairCorvette),          CM_SHIP(SalCapCorvette),     CM_SHIP(MinelayerCorvette),
    CM_SHIP(MultiGunCorvette),        CM_HEADING(CLASS_Resource),  CM_SHIP(ResourceCollector),
    CM_SHIP(ResourceController),      CM_HEADING(CLASS_Frigate),   CM_SHIP(StandardFrigate),
    CM_SHIP(AdvanceSupportFrigate),   CM_SHIP(DFGFrigate),         CM_SHIP(IonCannonFrigate),
    CM_HEADING(CLASS_Destroyer),      CM_SHIP(StandardDestroyer),  CM_SHIP(MissileDestroyer),
    CM_SHIP(HeavyCruiser),            CM_SHIP(Carrier),            CM_HEADING(CLASS_NonCombat),
    CM_SHIP(Probe),                   CM_SHIP(ProximitySensor),    CM_SHIP(SensorArray),
    CM_SHIP(ResearchShip),            CM_SHIP(GravWellGenerator),  CM_SHIP(CloakGenerator),
    CM_END,
};
// This race and the next have one list each, whatever the size of the factory.
ShipListEntry cmListP1[] = {
    CM_HEADING(CLASS_Fighter), CM_SHIP(P1Fighter),         CM_HEADING(CLASS_Corvette), CM_SHIP(P1StandardCorvette),
    CM_SHIP(P1MissileCorvette), CM_HEADING(CLASS_Frigate), CM_SHIP(P1IonArrayFrigate),  CM_END,
};
ShipListEntry cmListP2[] = {
    CM_HEADING(CLASS_Fighter), CM_SHIP(P2Swarmer),  CM_SHIP(P2AdvanceSwarmer), CM_HEADING(CLASS_Frigate),
    CM_SHIP(P2FuelPod),        CM_SHIP(P2MultiBeamFrigate), CM_END,
};

#undef CM_HEADING
#undef CM_SHIP
#undef CM_END

// Per program: the screen file (loaded on first use), the fonts, the
// regions of the draw callbacks.
FibFile* cmScreenFile = nullptr;
// Set once the callback names are registered, and cleared by cmExit so that the next opening after
// it registers them again.
bool cmTablesRegistered = false;
CmRacePictures cmPictures = {};
FontHandle cmFonts[2] = {};
// Indexed by the CM_REGION_ values, with the factory buttons in a run from CM_REGION_MOTHERSHIP. A
// slot stays null until its callback has drawn, and cmScreenClose empties them all.
Region* cmDrawRegions[CM_DRAW_REGIONS] = {};

bool cmNetworkGame()
{
    return netMultiplayerGame != 0;
}

bool cmKeyHeld(int key)
{
    return (kbdLatchedState[key] & KBD_DOWN) != 0;
}

bool cmIsShip(const ShipListEntry& entry)
{
    return entry.kind == 1;
}

// The two kinds use separate state numbers: a ship is 0 when shown and 1 when hidden, a heading 2
// when shown and 3 when hidden. cmShipListVisibilityUpdate sets them.
bool cmShown(const ShipListEntry& entry)
{
    return cmIsShip(entry) ? entry.state == 0 : entry.state == 2;
}

void cmSpeech(uint32_t event, int32_t variation, int32_t actor)
{
    speechEventRequest(nullptr, event, variation, actor, universe.curPlayerIndex, 0, 0.0f, 0);
}

} // namespace

// An unknown race gives null, which is why the walks over a list test the pointer before they look
// for the end entry.
ShipListEntry* cmShipListFor(int32_t race, int32_t bigShips)
{
    switch (race) {
    case R1: return bigShips != 0 ? cmListR1Long : cmListR1Short;
    case R2: return bigShips != 0 ? cmListR2Long : cmListR2Short;
    case 2: return cmListP1;
    case 3: return cmListP2;
    default: return nullptr;
    }
}

// Works from the ship's own statics and race, independent of the factory on the screen. Without
// checkResearch it is enough that the type is listed; with it, the ship's owner must have
// researched the type as well.
bool cmShipTypeBuildable(const Ship* ship, int32_t shipType, bool checkResearch)
{
    const auto* statics = static_cast<const ShipStatics*>(ship->statics);
    const ShipListEntry* list = cmShipListFor(ship->race, statics->canBuildBigShips);
    for (const ShipListEntry* entry = list; entry != nullptr && entry->pending != -1; ++entry) {
        if (cmIsShip(*entry) && entry->value == shipType) {
            return !checkResearch || rmShipTypeResearched(ship->owner, shipType);
        }
    }
    return false;
}

// Must run after the list or its statics change, since drawing, scrolling and hit testing rely on
// the states and on shownCount set here.
void cmShipListVisibilityUpdate()
{
    cmScreen.shownCount = 0;
    if (cmShipList == nullptr) {
        return;
    }
    int32_t end = 0;
    while (cmShipList[end].pending != -1) {
        ++end;
    }
    const PlayerRecord* local = universe.curPlayer;
    bool shipBelow = false;
    // Walking upwards means the ships of a class are known before its heading is reached. A
    // heading is shown when at least one ship below it is, and then clears the mark for the class
    // above. A Corvette heading whose ships are all unresearched thus gets state 3 and takes up no
    // line.
    for (int32_t i = end - 1; i >= 0; --i) {
        ShipListEntry& entry = cmShipList[i];
        if (cmIsShip(entry)) {
            const bool loaded = entry.statics != nullptr && (entry.statics->loadFlags & STATICS_LOADED) != 0;
            const bool shown = loaded && local != nullptr && rmShipTypeResearched(local, entry.value);
            entry.state = shown ? 0 : 1;
            shipBelow = shipBelow || shown;
        } else {
            entry.state = shipBelow ? 2 : 3;
            shipBelow = false;
        }
        cmScreen.shownCount += cmShown(entry) ? 1 : 0;
    }
    // Fewer shown entries may leave the old scroll position past the end. With 30 entries and a
    // page of 20 the top may be 10 at most; a list shorter than a page gives 0.
    cmScreen.scrollTop = int16_t(std::clamp<int32_t>(cmScreen.scrollTop, 0, std::max(0, cmScreen.shownCount - CM_PAGE)));
}

// Falls back to the local mothership when the ship is missing or cannot build. If no factory is
// found, the current factory and list stay as they were. A fresh choice drops the amounts not yet
// ordered and the selection; a refresh keeps both.
static void cmFactoryTake(Ship* ship, bool fresh)
{
    const PlayerRecord* local = universe.curPlayer;
    if (ship == nullptr || !static_cast<const ShipStatics*>(ship->statics)->canBuildShips) {
        ship = local != nullptr ? local->mothership : nullptr;
    }
    BuildFactory* factory = ship != nullptr ? cmFactoryFind(ship) : nullptr;
    if (factory == nullptr) {
        return;
    }
    cmCurrentFactory = factory;
    cmShipList = cmShipListFor(ship->race, factory->bigShips);
    if (fresh) {
        for (ShipListEntry* entry = cmShipList; entry != nullptr && entry->pending != -1; ++entry) {
            entry->pending = 0;
            // The lists are shared by all factories of a race and size, so the amounts and statics
            // of the last one must be replaced. This has to come before the visibility update,
            // which reads the statics and hides a ship that has none.
            entry->statics = cmIsShip(*entry) ? univShipStaticsIfLoaded(entry->value, ship->race) : nullptr;
        }
        for (BuildRow& row : factory->rows) {
            row.selected = 0;
        }
    }
    cmScreenDirty();
    cmShipListVisibilityUpdate();
}

void cmFactorySelect(Ship* ship)
{
    cmFactoryTake(ship, true);
}

// The factory ship of a selected index: the mothership (0) or a carrier slot.
static Ship* cmFactoryShipOf(int32_t index)
{
    if (index == 0) {
        return universe.curPlayer != nullptr ? universe.curPlayer->mothership : nullptr;
    }
    return index <= CM_CARRIER_SLOTS ? cmCarrierSlots[index - 1] : nullptr;
}

// For changes while the screen is open: looks the factory up again by its index and recomputes the
// list without losing what the player has entered.
void cmFactoryCurrentRefresh()
{
    if (cmScreen.open == 0) {
        return;
    }
    cmFactoryTake(cmFactoryShipOf(cmScreen.factoryIndex), false);
}

void cmShipViewTypeChoose()
{
    // Keeps the type in the ship view when it is still among the shown ships, and otherwise takes
    // the first one shown. With no ship shown, the view is left alone.
    int32_t first = -1;
    bool current = false;
    for (const ShipListEntry* entry = cmShipList; entry != nullptr && entry->pending != -1; ++entry) {
        if (cmIsShip(*entry) && cmShown(*entry)) {
            first = first < 0 ? entry->value : first;
            current = current || entry->value == svShipType;
        }
    }
    if (svShipType != CM_SHIP_TYPES && current) {
        svShipTypeSet(svShipType);
    } else if (first >= 0) {
        svShipTypeSet(first);
    }
}

// ---- opening and closing ------------------------------------------------------

static void CM_Close(const char* name, FibAtom* atom);
static void CM_BuildShips(const char* name, FibAtom* atom);
static void CM_CancelJobs(const char* name, FibAtom* atom);
static void CM_PauseJobs(const char* name, FibAtom* atom);
static void CM_Scroller(const char* name, FibAtom* atom);
static void cmDrawCallbacksRegister();

// Returns 1 when the screen was opened and 0 when it was refused: during playback, a pause or a
// sensors zoom, when the tutorial forbids it, without a mothership, or when it is already open.
int32_t cmScreenOpen(Region* parent, Ship* ship)
{
    const PlayerRecord* local = universe.curPlayer;
    if (netPlayback != 0 || univPaused != 0 || (tutorialGame != 0 && !tutCommandEnabled("BuildManager")) ||
        smZoomingIn != 0 || smZoomingOut != 0 || local == nullptr || local->mothership == nullptr ||
        cmScreen.open != 0) {
        return 0;
    }
    cmCarrierSlotsRefresh();
    // Starts from the factory used last, which cmScreenClose keeps. The mothership is index 0 and
    // a carrier is its slot plus one, so the carrier in cmCarrierSlots[1] gets index 2. A ship of
    // another type counts as none given.
    int32_t index = cmScreen.factoryIndex;
    if (ship != nullptr && ship->shipType == Mothership) {
        index = 0;
    } else if (ship != nullptr && ship->shipType == Carrier) {
        for (int32_t k = 0; k < cmCarrierSlotCount; ++k) {
            index = cmCarrierSlots[k] == ship ? k + 1 : index;
        }
    } else {
        ship = nullptr;
    }
    // Without a ship the last index is kept while it still names a carrier slot in use. Otherwise
    // the mothership is taken, but as index 1 if it is itself a Carrier, because CM_MotherShipDraw
    // draws no button for such a ship.
    if (ship == nullptr && (index == 0 || index > cmCarrierSlotCount)) {
        index = local->mothership->shipType == Carrier ? 1 : 0;
    }
    cmScreen.factoryIndex = index;
    tutGameMessage("Start_BuildManager");
    mrSceneShown = 0;
    rndManagerScreenOn = 1;
    tbLockSet(TB_LOCK_CONSTRUCTION);
    spGameInputLock(SP_LOCK_INTERFACE);
    rndClearAllBuffers();
    // In the tutorial the first four draws of the ship list each ask for a full redraw; CM_Ships
    // counts them down.
    cmScreen.forcedRedraws = tutorialGame != 0 ? 4 : 0;
    // Comes before the screen is opened, because CM_Scroller sizes its thumb from scrollTop and
    // shownCount when it is created.
    cmFactorySelect(ship != nullptr ? ship : cmFactoryShipOf(index));
    if (mvMode != 0) {
        mvModeToggle();
    }
    // The screen refers to its callbacks by name, so the names are registered before the file is
    // loaded and the screen opened.
    if (!cmTablesRegistered) {
        static const FeCallbackRow callbacks[] = {
            {CM_Close, "CM_Close"},         {CM_BuildShips, "CM_BuildShips"}, {CM_CancelJobs, "CM_CancelJobs"},
            {CM_PauseJobs, "CM_PauseJobs"}, {CM_Scroller, "CM_Scroller"},     {nullptr, nullptr},
        };
        feCallbackTableRegister(callbacks);
        cmDrawCallbacksRegister();
        cmTablesRegistered = true;
    }
    if (cmScreenFile == nullptr) {
        cmScreenFile = feFibLoad(CM_SCREEN_FILE);
    }
    soundEventSilenceWorld(0.5f);
    soundEventPlaySound(nullptr, CM_SOUND_OPEN_A, nullptr);
    soundEventPlaySound(nullptr, CM_SOUND_OPEN_B, nullptr);
    // The result is remembered so that closing brings the overlay back only if it was there
    // before.
    cmScreen.overlayWasShown = ioHide();
    cmScreen.base = feScreenOpen(parent, CM_SCREEN_NAME);
    mouseCursorOn();
    cmScreen.arrowRow = -1;
    cmScreen.addClicked = cmScreen.removeClicked = 0;
    cmShipViewTypeChoose();
    cmScreen.open = 1;
    return 1;
}

// Undoes what cmScreenOpen set: the scene flag, the overlay, the toolbar lock and the input lock.
// The scroll position goes back to the top, while factoryIndex is kept for the next opening.
static void cmScreenClose()
{
    cmScreen.scrollTop = 0;
    // With no current factory, the buttons and input functions return at once and cmRowOf gives
    // null, so nothing works on rows after the close.
    cmCurrentFactory = nullptr;
    cmScreen.forcedRedraws = 0;
    if (cmScreen.base != nullptr) {
        feScreenDelete(cmScreen.base, 0);
    }
    cmScreen.base = nullptr;
    if (cmScreen.overlayWasShown != 0) {
        ioShow();
    }
    mrSceneShown = 1;
    rndManagerScreenOn = 0;
    soundEventPlaySound(nullptr, CM_SOUND_CLOSE_A, nullptr);
    soundEventPlaySound(nullptr, CM_SOUND_CLOSE_B, nullptr);
    tbLockClear(TB_LOCK_CONSTRUCTION);
    spGameInputUnlock();
    // The regions belonged to the deleted screen. A stale pointer would be marked dirty by
    // cmScreenDirty, and cmRegionTake would not install the input function on a new region that
    // happened to get the same address.
    for (Region*& region : cmDrawRegions) {
        region = nullptr;
    }
    cmScreen.scroller = nullptr;
    svReset();
    cmScreen.open = 0;
}

static void CM_Close(const char*, FibAtom*)
{
    if (tutorialGame != 0 && !tutCommandEnabled("BuildClose")) {
        return;
    }
    cmScreenClose();
}

// Goes through CM_Close, so the tutorial can refuse this close as well; a caller cannot count on
// the screen being shut afterwards.
void cmCloseIfOpen()
{
    if (cmScreen.open != 0) {
        CM_Close("CM_Close", nullptr);
    }
}

// ---- the buttons ----------------------------------------------------------------

static void CM_BuildShips(const char*, FibAtom*)
{
    if ((tutorialGame != 0 && !tutCommandEnabled("BuildBuildShips")) || cmCurrentFactory == nullptr) {
        return;
    }
    bool ordered = false;
    bool capital = false;
    for (ShipListEntry* entry = cmShipList; entry != nullptr && entry->pending != -1; ++entry) {
        // An entry without loaded statics cannot be ordered, but its amount is cleared below all
        // the same. After this walk no entry of the list holds an amount.
        if (entry->pending > 0 && entry->statics != nullptr) {
            cmFactoryRowOrder(cmCurrentFactory, entry->statics, entry->pending);
            ordered = true;
            // True for a class from CLASS_Mothership to CLASS_Frigate in the order of the class
            // enumeration; one such ship in the order is enough for the second message.
            capital = capital || (entry->statics->shipclass >= CLASS_Mothership && entry->statics->shipclass <= CLASS_Frigate);
        }
        entry->pending = 0;
    }
    if (ordered) {
        cmSpeech(CM_SPEECH_ORDERED, 0, -1);
        if (capital) {
            // Unlike the first message, this one is tied to the factory's ship, and its variation
            // is drawn from 0 to 25.
            speechEventRequest(cmCurrentFactory->ship, CM_SPEECH_CAPITAL_ORDERED,
                               int32_t(rngNext(CM_SPEECH_STREAM) % 26), -1, -1, 0, 0.0f, 0);
        }
    }
    cmScreenDirty();
}

// Does nothing in a single-player game, so callers may use it without asking which kind of game is
// running.
static void cmJobCommandSend(int32_t operation, int32_t shipType)
{
    if (cmNetworkGame() && cmCurrentFactory != nullptr) {
        netcmdConstructionJob(operation, &universe.orders, 0, shipType, universe.curPlayer->race,
                              universe.curPlayerIndex, cmCurrentFactory->ship);
    }
}

static void CM_CancelJobs(const char*, FibAtom*)
{
    if ((tutorialGame != 0 && !tutCommandEnabled("BuildCancelJobs")) || cmCurrentFactory == nullptr) {
        return;
    }
    bool cancelled = false;
    // The first pass takes back the amounts entered for selected rows but not yet ordered. Nothing
    // has been paid for them here, so nothing is refunded. The second pass deals with the rows
    // already in production.
    for (ShipListEntry* entry = cmShipList; entry != nullptr && entry->pending != -1; ++entry) {
        if (cmIsShip(*entry) && entry->value < CM_BUILDABLE_TYPES && cmCurrentFactory->rows[entry->value].selected) {
            cancelled = cancelled || entry->pending > 0;
            entry->pending = 0;
            cmJobCommandSend(CM_JOB_CANCEL, entry->value);
        }
    }
    for (int32_t type = 0; type < CM_BUILDABLE_TYPES; ++type) {
        BuildRow& row = cmCurrentFactory->rows[type];
        if (row.selected == 0 || row.count <= 0) {
            continue;
        }
        if (!cmNetworkGame()) {
            // The refund is a share of what has been spent so far, rounded towards zero: 333 units
            // at a ratio of 0.5 give back 166. In a network game the units are not touched here;
            // the command is sent instead.
            universe.curPlayer->resourceUnits += int32_t(std::trunc(float(row.spent) * cmFloatRefundRatio));
        } else {
            cmJobCommandSend(CM_JOB_CANCEL, type);
        }
        // The row's own counters are cleared in both kinds of game, so the screen shows the
        // cancelled state at once. Its selection and pause mark stay.
        row.count = row.total = row.buildTicks = row.ticksLeft = row.fraction = row.spent = 0;
        cancelled = true;
    }
    if (cancelled) {
        cmSpeech(CM_SPEECH_CANCELLED, 0, -1);
    }
    cmScreenDirty();
}

static void CM_PauseJobs(const char*, FibAtom*)
{
    if ((tutorialGame != 0 && !tutCommandEnabled("BuildPauseJobs")) || cmCurrentFactory == nullptr) {
        return;
    }
    // One button serves both ways. The selected rows are resumed only if all of them are paused; a
    // mix is paused as a whole, so two paused rows out of three lead to three paused ones. With
    // nothing selected no row is changed.
    bool allPaused = true;
    bool producing = false;
    for (const BuildRow& row : cmCurrentFactory->rows) {
        if (row.selected != 0) {
            allPaused = allPaused && row.paused != 0;
            producing = producing || row.count > 0;
        }
    }
    const int32_t paused = allPaused ? 0 : 1;
    for (int32_t type = 0; type < CM_BUILDABLE_TYPES; ++type) {
        BuildRow& row = cmCurrentFactory->rows[type];
        if (row.selected == 0) {
            continue;
        }
        row.paused = paused;
        if (row.statics != nullptr) {
            cmJobCommandSend(paused != 0 ? CM_JOB_PAUSE : CM_JOB_RESUME, type);
        }
    }
    // Rows that are selected but build nothing take the new mark without a spoken message.
    if (producing) {
        cmSpeech(paused != 0 ? CM_SPEECH_PAUSED : CM_SPEECH_RESUMED, 0, -1);
    }
    cmScreenDirty();
}

// ---- scrolling ------------------------------------------------------------------

void cmScrollBy(int32_t lines)
{
    // The last top position still fills a page where it can. From a top of 2, a step of -3 ends at
    // 0, and a list that fits on one page does not move.
    const int32_t last = std::max(0, cmScreen.shownCount - CM_PAGE);
    cmScreen.scrollTop = int16_t(std::clamp<int32_t>(cmScreen.scrollTop + lines, 0, last));
    // The bar is missing before it is created and after the screen is closed. While it exists, the
    // thumb has to follow scrolling by wheel as well.
    if (cmScreen.scroller != nullptr) {
        scThumbUpdate(cmScreen.scroller, uint16_t(cmScreen.scrollTop), CM_PAGE, uint16_t(cmScreen.shownCount));
    }
    cmScreenDirty();
}

static void CM_Scroller(const char*, FibAtom* atom)
{
    if (atom == nullptr) {
        return;
    }
    // On creation the thumb is set to the present position and the bar is kept for cmScrollBy;
    // events are read on later calls.
    if ((atom->status & FAS_CREATING) != 0) {
        cmScreen.scroller = scAtomThumbUpdate(uint16_t(cmScreen.scrollTop), CM_PAGE, uint16_t(cmScreen.shownCount), atom);
        return;
    }
    UicScrollBar* bar = static_cast<UicScrollBar*>(atom->control);
    if (bar == nullptr) {
        return;
    }
    cmScreen.scroller = bar;
    // Turns dragged pixels into whole lines: 25 pixels at 10 per line scroll by 2. The check on
    // pixelsPerLine prevents a division by zero, and the distance is cleared before scrolling so
    // that it is not applied twice.
    if (bar->thumbMoved != 0 && bar->pixelsPerLine > 0.0f) {
        const int32_t lines = int32_t(float(bar->thumbMoved) / bar->pixelsPerLine);
        bar->thumbMoved = 0;
        cmScrollBy(lines);
        return;
    }
    switch (bar->eventData) {
    case UIC_SCROLL_PAGE: {
        // A click above the thumb goes a page back, one elsewhere a page on.
        const bool above = mouseCursorY < bar->thumb.y0;
        cmScrollBy(above ? -CM_PAGE : CM_PAGE);
        break;
    }
    case UIC_SCROLL_DRAG_END: break;
    case UIC_SCROLL_LINE_UP: cmScrollBy(-3); break;
    case UIC_SCROLL_LINE_DOWN: cmScrollBy(3); break;
    default: debugPrintf("\nunhandled consMgr scroll event %d", int(bar->eventData)); break;
    }
}

// ---- the ship list's lines ---------------------------------------------------------

// The index of the n-th shown entry from the scroll top, -1 past the end.
static int32_t cmShownEntryAt(int32_t line)
{
    int32_t shown = 0;
    for (int32_t i = 0; cmShipList != nullptr && cmShipList[i].pending != -1; ++i) {
        if (!cmShown(cmShipList[i])) {
            continue;
        }
        if (shown == cmScreen.scrollTop + line) {
            return i;
        }
        ++shown;
    }
    return -1;
}

// Measured with the number font and used for every column, including the ship names drawn in the
// other font, so that the rows line up and match the mouse. The minimum of 1 keeps cmListRowAt
// from dividing by zero.
static int32_t cmLinePitch()
{
    const FontHandle kept = glfontSelect(cmFonts[1]);
    const int32_t pitch = glfontHeight() + 2;
    glfontSelect(kept);
    return pitch > 0 ? pitch : 1;
}

int32_t cmListRowAt(const Region* region, int32_t y)
{
    const int32_t line = (y - region->y0 - 2) / cmLinePitch();
    if (y < region->y0 + 2 || line >= CM_PAGE) {
        return -1;
    }
    const int32_t index = cmShownEntryAt(line);
    if (index < 0 || !cmIsShip(cmShipList[index])) {
        return -1;
    }
    return index;
}

// Adds up to n ships to the entry's row, stopping at the first refusal;
// true when one was added.
static bool cmAddShips(ShipListEntry* entry, int32_t n)
{
    bool added = false;
    for (int32_t k = 0; k < n && cmCurrentFactory != nullptr; ++k) {
        if (!cmFactoryRowIncrement(cmCurrentFactory, entry)) {
            break;
        }
        added = true;
    }
    return added;
}

// Makes all n calls whatever their result; unlike cmAddShips it has no refusal to stop at.
static void cmRemoveShips(ShipListEntry* entry, int32_t n)
{
    for (int32_t k = 0; k < n && cmCurrentFactory != nullptr; ++k) {
        cmFactoryRowDecrement(cmCurrentFactory, entry);
    }
}

// Null means there is no factory or the value lies outside the rows, so callers check it. A
// heading's value is a class number and would pick an unrelated row; ask cmIsShip first.
static BuildRow* cmRowOf(const ShipListEntry& entry)
{
    return cmCurrentFactory != nullptr && entry.value >= 0 && entry.value < CM_BUILDABLE_TYPES
               ? &cmCurrentFactory->rows[entry.value]
               : nullptr;
}

// Needs a current factory, and a row that belongs to it.
static void cmSelectOnly(BuildRow* row)
{
    for (BuildRow& other : cmCurrentFactory->rows) {
        other.selected = 0;
    }
    row->selected = 1;
}

// In a network game the screen takes no input until the game runs.
static bool cmInputIgnored()
{
    return cmNetworkGame() && netGameStarted == 0;
}

// A left click selects an unselected row alone and adds ships to one already selected; with Shift
// it toggles the selection and leaves the others as they are. A right click removes ships. Control
// makes it five ships instead of one. Headings and empty space are ignored except by the wheel.
uint32_t cmShipListProcess(Region* region, uintptr_t, uint32_t event, uint32_t)
{
    if (cmInputIgnored() || cmCurrentFactory == nullptr) {
        return 0;
    }
    if (event == RPE_WHEEL_UP || event == RPE_WHEEL_DOWN) {
        cmScrollBy(event == RPE_WHEEL_UP ? -3 : 3);
        return 0;
    }
    const int32_t index = cmListRowAt(region, mouseCursorY);
    if (index < 0) {
        return 0;
    }
    ShipListEntry* entry = &cmShipList[index];
    BuildRow* row = cmRowOf(*entry);
    const bool shift = cmKeyHeld(VK_SHIFT);
    const int32_t times = cmKeyHeld(VK_CONTROL) ? 5 : 1;
    // Double clicks are handled like single ones, so quick clicking adds or removes a ship for the
    // second click too.
    if (event == RPE_LEFT_DOWN || event == RPE_LEFT_DOUBLE) {
        if (row != nullptr && row->selected != 0 && !shift) {
            cmScreen.addClicked = cmAddShips(entry, times) ? 1 : 0;
        } else if (row != nullptr && row->selected != 0) {
            row->selected = 0;
        } else if (row != nullptr && shift) {
            row->selected = 1;
        } else if (row != nullptr) {
            cmSelectOnly(row);
        }
    } else if (event == RPE_RIGHT_DOWN || event == RPE_RIGHT_DOUBLE) {
        cmRemoveShips(entry, times);
        // Removing five at a time leaves the selection untouched. A plain right click selects the
        // row alone, or toggles it with Shift.
        if (times == 1 && row != nullptr) {
            if (shift) {
                row->selected = row->selected != 0 ? 0 : 1;
            } else {
                cmSelectOnly(row);
            }
        }
    } else {
        return 0;
    }
    // Reached after a handled click, so the ship view follows the row clicked; other events have
    // returned before this.
    svShipTypeSet(entry->value);
    cmScreenDirty();
    return 0;
}

// Shared by both arrow columns. The press itself changes no amount; it makes the next step due
// now, so the first held event acts without delay. A press at time 10.0 can act at 10.0, then from
// 10.25 on.
static uint32_t cmArrowProcess(Region* region, uint32_t event, bool add)
{
    if (cmInputIgnored() || cmCurrentFactory == nullptr) {
        return 0;
    }
    if (event == RPE_LEFT_DOWN) {
        cmScreen.arrowDue = universe.time;
        return 0;
    }
    if (event == RPE_LEFT_UP) {
        cmScreen.arrowRow = -1;
        return 0;
    }
    const int32_t index = cmListRowAt(region, mouseCursorY);
    // Remembers the row under the mouse so that cmArrowColumnDraw knows which arrow to fill.
    // Releasing the button sets it back to -1, no row.
    cmScreen.arrowRow = index;
    if (event == RPE_WHEEL_UP || event == RPE_WHEEL_DOWN) {
        cmScrollBy(event == RPE_WHEEL_UP ? -3 : 3);
        return 0;
    }
    if (event != RPE_LEFT_HELD || index < 0 || universe.time < cmScreen.arrowDue ||
        (tutorialGame != 0 && !tutCommandEnabled("BuildArrows"))) {
        return 0;
    }
    cmScreen.arrowDue = universe.time + CM_ARROW_REPEAT;
    const int32_t times = cmKeyHeld(VK_CONTROL) ? 5 : 1;
    ShipListEntry* entry = &cmShipList[index];
    if (add) {
        // The add arrow lights up only when a ship was really added; the remove arrow lights up on
        // each step.
        cmScreen.addClicked = cmAddShips(entry, times) ? 1 : 0;
    } else {
        cmScreen.removeClicked = 1;
        cmRemoveShips(entry, times);
    }
    cmScreenDirty();
    return 0;
}

uint32_t cmAddArrowProcess(Region* region, uintptr_t, uint32_t event, uint32_t)
{
    return cmArrowProcess(region, event, true);
}

uint32_t cmRemoveArrowProcess(Region* region, uintptr_t, uint32_t event, uint32_t)
{
    return cmArrowProcess(region, event, false);
}

// ---- drawing ------------------------------------------------------------------------

namespace {

// Remembers a draw callback's region; the first time gives it its input.
void cmRegionTake(int32_t which, Region* region, RegionProcessFn process, uint32_t filter)
{
    // Input is installed once per region rather than on each draw. A callback without an input
    // function still registers its region, because cmScreenDirty reaches the regions through this
    // table.
    if (cmDrawRegions[which] != region) {
        cmDrawRegions[which] = region;
        if (process != nullptr) {
            regionProcessFnSet(region, process);
            regionFilterSet(region, filter);
        }
    }
}

// The inset leaves a strip at the right edge unpainted; CM_Ships uses 90 pixels.
void cmFill(const Region* region, int32_t rightInset)
{
    const PrimRect rect = {region->x0, region->y0, region->x1 - rightInset, region->y1};
    primRectFill2D(&rect, CM_BACKGROUND);
}

// Calls line(entry, top) for each shown entry that fits the region.
template <typename Line> void cmLinesDraw(const Region* region, Line line)
{
    const int32_t pitch = cmLinePitch();
    for (int32_t n = 0; n < CM_PAGE; ++n) {
        const int32_t top = region->y0 + 2 + n * pitch;
        const int32_t index = cmShownEntryAt(n);
        // Ends at the first line without an entry or not fitting in full, so no row is drawn cut
        // off at the bottom.
        if (index < 0 || top + pitch > region->y1) {
            return;
        }
        line(cmShipList[index], index, top);
    }
}

// Ships in production take precedence over amounts not yet ordered when a row has both.
uint32_t cmNumberColour(const ShipListEntry& entry)
{
    const BuildRow* row = cmRowOf(entry);
    if (row != nullptr && row->count > 0) {
        return cmBuildingTextColor;
    }
    return entry.pending > 0 ? cmSelectionTextColor : cmStandardTextColor;
}

// Draws either the build costs or the amounts, right-aligned. An amount is what is entered plus
// what is in production: 2 entered with 3 being built show as 5.
void cmNumberColumnDraw(FibAtom*, Region* region, bool cost)
{
    feAtomFrameDraw(region);
    cmFill(region, 0);
    primLine2D(region->x0, region->y0, region->x0, region->y1 - 1, CM_COLUMN_EDGE);
    const FontHandle kept = glfontSelect(cmFonts[1]);
    cmLinesDraw(region, [&](const ShipListEntry& entry, int32_t, int32_t top) {
        if (!cmIsShip(entry) || entry.statics == nullptr) {
            return;
        }
        const BuildRow* row = cmRowOf(entry);
        const int32_t value = cost ? entry.statics->buildCost : entry.pending + (row != nullptr ? row->count : 0);
        char text[16];
        std::snprintf(text, sizeof text, "%d", int(value));
        glfontPrint(region->x1 - (cost ? 9 : 14) - glfontWidth(text), top, cmNumberColour(entry), text);
    });
    glfontSelect(kept);
}

// The full bar is the region's width less 92 pixels. In a region 292 wide, 25 percent gives 50
// pixels, ending at x + cmSelectRightAdjust + 49.
int32_t cmBarEnd(const Region* region, int32_t x, int32_t percent)
{
    return x + cmSelectRightAdjust + (region->x1 - region->x0 - 92) * percent / 100 - 1;
}

void CM_Ships(FibAtom*, Region* region)
{
    cmRegionTake(CM_REGION_SHIPS, region, cmShipListProcess,
                 RPE_WHEEL_UP | RPE_WHEEL_DOWN | RPE_LEFT_DOWN | RPE_RIGHT_DOWN | RPE_LEFT_DOUBLE | RPE_RIGHT_DOUBLE);
    if (cmScreen.forcedRedraws > 0) {
        feFullRedrawRequest = 1;
        --cmScreen.forcedRedraws;
    }
    cmFill(region, 90);
    const FontHandle kept = glfontSelect(cmFonts[0]);
    const int32_t half = glfontHeight() / 2;
    cmLinesDraw(region, [&](const ShipListEntry& entry, int32_t index, int32_t top) {
        if (!cmIsShip(entry)) {
            // The Destroyer heading takes a different string; HeavyCruiser and Carrier are listed
            // under it too.
            const char* name = entry.value == CLASS_Destroyer ? langStrings[strCLASS_SuperCapital]
                                                              : typeClassNiceName(entry.value);
            char text[96];
            std::snprintf(text, sizeof text, "%s %s", name, langStrings[strCLASS_Class]);
            glfontPrint(region->x0 + 3, top, cmClassHeadingTextColor, text);
            return;
        }
        const BuildRow* row = cmRowOf(entry);
        // The colour is decided in steps, later ones overriding earlier: entered amount,
        // selection, production or pause, and last the flash set by cmEntryFlash. The name is
        // printed at the end so that it lies over the box and the bars.
        uint32_t colour = entry.pending > 0                         ? cmSelectionTextColor
                          : row != nullptr && row->selected != 0 ? feColourListSelected
                                                                 : cmStandardTextColor;
        if (row != nullptr && row->selected != 0) {
            const PrimRect box = {region->x0 + cmSelectLeftAdjust, top + cmSelectTopAdjust,
                                  region->x0 + 190 + cmSelectRightAdjust, top + 12 + cmSelectBottomAdjust};
            primRectFillTranslucent2D(&box, feColourListHighlight);
            primRectFrame2D(&box, 1, feColourListHighlightBorder);
        }
        // buildTicks and total are divisors below, so a row without them gets no bars.
        if (row != nullptr && row->count > 0 && row->buildTicks > 0 && row->total > 0) {
            colour = row->paused != 0 ? CM_PAUSED_TEXT : cmBuildingTextColor;
            const int32_t x = region->x0 + 2 + cmSelectLeftAdjust;
            // The upper bar is the ship being built, the lower one the whole batch. With 30 of 120
            // ticks left the ship stands at 75 percent. If 2 of 4 ships remain, 150 of 480 ticks
            // are open and the batch stands at 69 percent.
            const int32_t ship = 100 - row->ticksLeft * 100 / row->buildTicks;
            const int32_t batch =
                100 - ((row->count - 1) * row->buildTicks + row->ticksLeft) * 100 / (row->buildTicks * row->total);
            const PrimRect shipBar = {x, top + cmSelectTopAdjust, cmBarEnd(region, x, ship), top + cmSelectTopAdjust + half};
            const PrimRect batchBar = {x, shipBar.y1, cmBarEnd(region, x, batch), top + 11 + cmSelectBottomAdjust};
            primRectFill2D(&shipBar, cmProgressShipColor);
            primRectFill2D(&batchBar, cmProgressTotalColor);
        }
        if (cmScreen.flashEntry == index && universe.time - cmScreen.flashTime < FLASH_TIMER) {
            colour = feColourListInvalid;
        }
        glfontPrint(region->x0 + 9, top, colour, typeShipTypeNiceName(entry.value));
    });
    glfontSelect(kept);
}

void CM_ShipNumbers(FibAtom* atom, Region* region)
{
    cmRegionTake(CM_REGION_NUMBERS, region, nullptr, 0);
    cmNumberColumnDraw(atom, region, false);
}

void CM_ShipCost(FibAtom* atom, Region* region)
{
    cmRegionTake(CM_REGION_COSTS, region, nullptr, 0);
    cmNumberColumnDraw(atom, region, true);
}

void cmArrowColumnDraw(Region* region, bool add)
{
    const int32_t w = region->x1 - region->x0;
    int32_t& clicked = add ? cmScreen.addClicked : cmScreen.removeClicked;
    cmLinesDraw(region, [&](const ShipListEntry& entry, int32_t index, int32_t top) {
        if (!cmIsShip(entry)) {
            return;
        }
        // The tip points right for adding and left for removing. The arrow is as tall as its
        // width, which is the column's less 4 pixels.
        const int32_t tipX = add ? region->x1 - 2 : region->x0 + 2;
        const int32_t baseX = add ? region->x0 + 2 : region->x1 - 2;
        const PrimTriangle arrow = {baseX, top, tipX, top + (w - 4) / 2, baseX, top + w - 4};
        // The click mark is used up by the draw that shows it, so the fill lasts for one drawing
        // of the column. Both flags are cleared, whichever arrow was drawn.
        if (clicked != 0 && index == cmScreen.arrowRow) {
            primTriangleFill2D(&arrow, CM_ARROW_FILL);
            cmScreen.arrowRow = -1;
            cmScreen.addClicked = cmScreen.removeClicked = 0;
        }
        primTriangleFrame2D(&arrow, 1, CM_ARROW_OUTLINE);
    });
}

constexpr uint32_t CM_ARROW_FILTER = RPE_LEFT_UP | RPE_LEFT_DOWN | RPE_LEFT_HELD | RPE_WHEEL_UP | RPE_WHEEL_DOWN;

void CM_LeftArrowDraw(FibAtom*, Region* region)
{
    cmRegionTake(CM_REGION_REMOVE, region, cmRemoveArrowProcess, CM_ARROW_FILTER);
    cmArrowColumnDraw(region, false);
}

void CM_RightArrowDraw(FibAtom*, Region* region)
{
    cmRegionTake(CM_REGION_ADD, region, cmAddArrowProcess, CM_ARROW_FILTER);
    cmArrowColumnDraw(region, true);
}

// Right-aligned and centred in height, in the colour the screen file gives the atom.
void cmValueDraw(FibAtom* atom, Region* region, int32_t value)
{
    cmFill(region, 0);
    const FontHandle kept = glfontSelect(cmFonts[0]);
    char text[16];
    std::snprintf(text, sizeof text, "%d", int(value));
    const int32_t y = region->y0 + (region->y1 - region->y0 - glfontHeight()) / 2;
    glfontPrint(region->x1 - 2 - glfontWidth(text), y, atom->colorB, text);
    glfontSelect(kept);
}

void CM_RUs(FibAtom* atom, Region* region)
{
    cmRegionTake(CM_REGION_RUS, region, nullptr, 0);
    cmValueDraw(atom, region, universe.curPlayer != nullptr ? universe.curPlayer->resourceUnits : 0);
}

void CM_TotalCost(FibAtom* atom, Region* region)
{
    cmRegionTake(CM_REGION_TOTAL_COST, region, nullptr, 0);
    cmValueDraw(atom, region, cmTotalCost());
}

void CM_TotalShips(FibAtom* atom, Region* region)
{
    cmRegionTake(CM_REGION_TOTAL_SHIPS, region, nullptr, 0);
    cmValueDraw(atom, region, cmTotalShips());
}

void CM_ConnectorDraw(FibAtom*, Region* region)
{
    const int32_t x = (region->x0 + region->x1) / 2;
    primLine2D(x, region->y0, x, region->y1 - 1, CM_CONNECTOR);
    primCircleFill2D(x, region->y1 - 1, 3, 16, CM_CONNECTOR);
}

uint32_t cmFactoryButtonProcess(Region* region, uintptr_t, uint32_t event, uint32_t)
{
    if (event != RPE_LEFT_DOWN) {
        return 0;
    }
    // All factory buttons share this function, so the button is identified by its region in the
    // table. A click on the factory already chosen is passed over and keeps the amounts entered,
    // which cmFactorySelect would clear.
    for (int32_t index = 0; index <= CM_CARRIER_SLOTS; ++index) {
        if (cmDrawRegions[CM_REGION_MOTHERSHIP + index] != region || index == cmScreen.factoryIndex) {
            continue;
        }
        Ship* ship = cmFactoryShipOf(index);
        if (ship == nullptr) {
            return 0;
        }
        // The index is set together with the factory: cmFactoryCurrentRefresh looks the ship up by
        // it, and the buttons draw their chosen state from it.
        cmScreen.factoryIndex = index;
        cmFactorySelect(ship);
        cmSpeech(CM_SPEECH_FACTORY, 0, index == 0 ? 0 : 1);
        cmShipViewTypeChoose();
    }
    return 0;
}

void cmFactoryButtonDraw(Region* region, int32_t index)
{
    cmRegionTake(CM_REGION_MOTHERSHIP + index, region, cmFactoryButtonProcess, RPF_ALWAYS_REDRAW | RPE_LEFT_DOWN);
    const PrimRect rect = {region->x0, region->y0, region->x1, region->y1};
    ferInfoBoxDraw(&rect, index == cmScreen.factoryIndex ? 1 : 0);
    const PrimRect inside = {rect.x0 + 4, rect.y0 + 4, rect.x1 - 4, rect.y1 - 4};
    cmRacePictureDraw(&cmPictures, index != 0, &inside);
}

void CM_MotherShipDraw(FibAtom*, Region* region)
{
    const PlayerRecord* local = universe.curPlayer;
    // A Carrier serving as the mothership gets no button here; cmScreenOpen allows for this when
    // it picks the index.
    if (local != nullptr && local->mothership != nullptr && local->mothership->shipType == Mothership) {
        cmFactoryButtonDraw(region, 0);
    }
}

// K is the factory index, 1 for the first slot, so the ship is in slot K - 1. A slot not in use
// draws nothing and registers no region.
template <int K> void CM_CarrierDraw(FibAtom*, Region* region)
{
    if (K <= cmCarrierSlotCount && cmCarrierSlots[K - 1] != nullptr) {
        cmFactoryButtonDraw(region, K);
    }
}

} // namespace

// Counts hidden ship types too, both the amounts entered and the ships in production.
int32_t cmTotalShips()
{
    int32_t total = 0;
    for (const ShipListEntry* entry = cmShipList; entry != nullptr && entry->pending != -1; ++entry) {
        const BuildRow* row = cmIsShip(*entry) ? cmRowOf(*entry) : nullptr;
        total += cmIsShip(*entry) ? entry->pending + (row != nullptr ? row->count : 0) : 0;
    }
    return total;
}

int32_t cmTotalCost()
{
    int32_t total = 0;
    for (const ShipListEntry* entry = cmShipList; entry != nullptr && entry->pending != -1; ++entry) {
        if (!cmIsShip(*entry) || entry->statics == nullptr) {
            continue;
        }
        const int32_t cost = entry->statics->buildCost;
        total += entry->pending * cost;
        const BuildRow* row = cmRowOf(*entry);
        // Ships in production count in full, less a part of one ship's cost that grows as
        // ticksLeft falls. A build time of 0 is replaced by 1 to keep the division defined.
        if (row != nullptr && row->count > 0) {
            const float built = float(cost) * float(row->buildTicks - row->ticksLeft) /
                                float(entry->statics->buildTime > 0 ? entry->statics->buildTime : 1);
            total += row->count * cost - int32_t(built);
        }
    }
    return total;
}

// Ties the names used in the screen file to the draw functions. The row of null pointers ends the
// table, and the four carrier buttons are instances of one template.
static void cmDrawCallbacksRegister()
{
    static const FeDrawCallbackRow draws[] = {
        {CM_Ships, "CM_Ships"},
        {CM_ShipNumbers, "CM_ShipNumbers"},
        {CM_ShipCost, "CM_ShipCost"},
        {CM_LeftArrowDraw, "CM_LeftArrowDraw"},
        {CM_RightArrowDraw, "CM_RightArrowDraw"},
        {CM_RUs, "CM_RUs"},
        {CM_TotalCost, "CM_TotalCost"},
        {CM_TotalShips, "CM_TotalShips"},
        {CM_ConnectorDraw, "CM_ConnectorDraw"},
        {CM_MotherShipDraw, "CM_MotherShipDraw"},
        {CM_CarrierDraw<1>, "CM_Carrier1Draw"},
        {CM_CarrierDraw<2>, "CM_Carrier2Draw"},
        {CM_CarrierDraw<3>, "CM_Carrier3Draw"},
        {CM_CarrierDraw<4>, "CM_Carrier4Draw"},
        {nullptr, nullptr},
    };
    feDrawCallbackTableRegister(draws);
}

// Reaches the regions that have drawn since the screen was opened; with the screen closed the
// table is empty and nothing happens.
void cmScreenDirty()
{
    for (Region* region : cmDrawRegions) {
        if (region != nullptr) {
            region->status |= RS_DIRTY;
        }
    }
}

int cmKeyPressed(int, int)
{
    return 0;
}

// Starts from empty jobs, factories and finished-build counts, then loads fonts and pictures and
// installs the key and command hooks. cmExit removes the hooks and frees the pictures.
void cmInit()
{
    CALL_TRACE();
    cmJobsClear();
    cmFactoriesFree();
    cmQueuedBuildsClear();
    cmFonts[1] = fontRegAcquire("default.kff");
    // A font name from the settings takes precedence; the fixed one serves when none is given.
    cmFonts[0] = fontRegAcquire(cmShipListFontName[0] != '\0' ? cmShipListFontName : "OV_EuroseCond_11.kff");
    cmStandardTextColor = feColourListStandard;
    cmTexturesLoad();
    kbdCaptureHandlerSet(KBD_CAPTURE_CONSTRUCTION, cmKeyPressed);
    cmdConstructionHookSet(cmBuildCommandRun);
}

void cmExit()
{
    CALL_TRACE();
    cmJobsFree();
    // The screen file is kept between openings and given back here. Clearing the pointer makes the
    // next opening load it again.
    if (cmScreenFile != nullptr) {
        feFibUnload(cmScreenFile);
        cmScreenFile = nullptr;
    }
    cmTablesRegistered = false;
    cmTexturesFree();
    cmFactoriesClear();
    kbdCaptureHandlerSet(KBD_CAPTURE_CONSTRUCTION, nullptr);
    cmdConstructionHookSet(nullptr);
}

void cmRacePicturesLoad(CmRacePictures* pictures)
{
    for (int32_t race = 0; race < 2; ++race) {
        for (int32_t kind = 0; kind < 2; ++kind) {
            char path[80];
            // Files are numbered from 1 and the arrays from 0: race 0 with kind 1, the carrier
            // picture, is "Build_race1_icon2.lif".
            std::snprintf(path, sizeof path, "FEMan\\Construction_Manager\\Build_race%d_icon%d.lif", int(race + 1),
                          int(kind + 1));
            pictures->image[race][kind] = trLifLoad(path, 0);
            pictures->texture[race][kind] = -1;
        }
    }
}

void cmRacePicturesFree(CmRacePictures* pictures)
{
    for (int32_t race = 0; race < 2; ++race) {
        for (int32_t kind = 0; kind < 2; ++kind) {
            rmPictureFree(&pictures->image[race][kind], &pictures->texture[race][kind]);
        }
    }
}

// Drops the textures but leaves the loaded images, so the pictures can be drawn again without
// reading the files.
void cmRacePicturesDiscard(CmRacePictures* pictures)
{
    for (auto& textures : pictures->texture) {
        for (int32_t& texture : textures) {
            rmPictureTextureDrop(&texture);
        }
    }
}

void cmRacePictureDraw(CmRacePictures* pictures, bool carrier, const PrimRect* rect)
{
    const PlayerRecord* local = universe.curPlayer;
    // The pictures exist for two races only; this test also keeps the race within the arrays
    // indexed below.
    if (local == nullptr || (local->race != R1 && local->race != R2)) {
        return;
    }
    const int32_t kind = carrier ? 1 : 0;
    rmPictureDraw(pictures->image[local->race][kind], &pictures->texture[local->race][kind], rect);
}

void cmTexturesLoad()
{
    cmRacePicturesLoad(&cmPictures);
}

void cmTexturesFree()
{
    cmRacePicturesFree(&cmPictures);
}

void cmTexturesDiscard()
{
    cmRacePicturesDiscard(&cmPictures);
}

void cmQueuedBuildsClear()
{
    for (int32_t& pending : cmPendingBuilt) {
        pending = 0;
    }
}

// The entry must be part of the current list, since its position there is what CM_Ships compares.
// The flash ends by itself once FLASH_TIMER has passed, and a newer one replaces it.
void cmEntryFlash(ShipListEntry* entry)
{
    if (cmShipList != nullptr && entry >= cmShipList) {
        cmScreen.flashEntry = int32_t(entry - cmShipList);
        cmScreen.flashTime = universe.time;
    }
}
