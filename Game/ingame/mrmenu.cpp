// The game view's right-click menus: the command menu of the selected ships,
// edited for each opening (items the selected types cannot use taken out and
// the menu closed up, the current formation and tactics checked), and the
// player menu of a row of the player legend; and the command workers behind
// their items, which the keys of the game view call too.
#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "audio/chatter.h"
#include "audio/soundevent.h"
#include "core/calllog.h"
#include "core/debug.h"
#include "core/main.h"
#include "core/maingame.h"
#include "core/mem.h"
#include "core/tweakfiles.h"
#include "ingame/chat.h"
#include "ingame/cm.h"
#include "ingame/io.h"
#include "ingame/lm.h"
#include "ingame/mr.h"
#include "ingame/mrlocal.h"
#include "ingame/mv.h"
#include "ingame/rm.h"
#include "ingame/sm.h"
#include "ingame/tm.h"
#include "net/alliance.h"
#include "net/net.h"
#include "net/netcmd.h"
#include "net/netglue.h"
#include "orders/dock.h"
#include "orders/formation.h"
#include "orders/sel.h"
#include "orders/sellist.h"
#include "render/camera.h"
#include "script/sp.h"
#include "script/tut.h"
#include "ui/fe.h"
#include "ui/femenu.h"
#include "ui/mouse.h"
#include "ui/region.h"
#include "ui/uic.h"
#include "universe/shipstatics.h"
#include "universe/univ.h"
#include "universe/univpass.h"

// Player index of the legend row last right-clicked, rewritten by mrPlayerMenuOpen. The PLM_
// callbacks act on this player, and -1 makes them do nothing.
int32_t mrPlayerMenuTarget = -1;
// Universe time of the scuttle press that still waits for its confirmation; CSM_Scuttle compares
// the next press with it.
float mrScuttleRequestTime = -7.0f;

namespace {

// The menu entries: an item whose bit is not in the menu mask is taken out.
struct MrMenuEntry {
    uint32_t bit;
    const char* name;
};
// Names must match the atom names of the RightClickMenu screen exactly, since mrMenuItemOut
// compares them with strcmp. An item with no row here, such as CSM_Cancel, is never taken out.
constexpr MrMenuEntry mrMenuEntries[] = {
    {0x1, "CSM_Info"},
    {0x2, "Group_menu-TO-Group_Formations_submenu"},
    {0x4, "Group_menu-TO-Group_Tactics_submenu"},
    {0x8, "CSM_Move"},
    {0x10, "CSM_Scuttle"},
    {0x20, "CSM_Retire"},
    {0x80, "CSM_Dock"},
    {0x2000, "CSM_Hyperspace"},
    {0x100, "CSM_Launch"},
    {0x200, "CSM_Harvest"},
    {0x400, "CSM_Build"},
    {0x800, "CSM_Research"},
    {0x1000, "CSM_Trade"},
};
// The bit that keeps the dividers.
constexpr uint32_t MR_MENU_DIVIDERS = 0x40;

// The menu mask of each ship type.
constexpr std::array<uint32_t, UNIV_SHIP_TYPE_COUNT> mrMenuMasks = [] {
    // Types without a line of their own get 0x3F: info, both submenus, move, scuttle and retire,
    // but no dividers. 0xFF adds the dividers (0x40) and docking (0x80); the Mothership's 0x55F is
    // 0x1F plus dividers, launch and build, so it offers neither retiring nor docking. No mask
    // sets 0x1000 or 0x2000, so a menu built from this table never shows trade or hyperspace.
    std::array<uint32_t, UNIV_SHIP_TYPE_COUNT> m{};
    m.fill(0x3F);
    for (int32_t type : {JunkYardHQ, Ghostship, Junk_LGun, Junk_SGun, ResearchStationBridge, ResearchStationTower}) {
        m[size_t(type)] = 0x0;
    }
    for (int32_t type : {AttackBomber, CloakedFighter, DefenseFighter, HeavyCorvette, HeavyDefender, HeavyInterceptor,
                         LightCorvette, LightDefender, LightInterceptor, MinelayerCorvette, MultiGunCorvette,
                         ProximitySensor, RepairCorvette, SalCapCorvette, TargetDrone, P1Fighter, P1MissileCorvette,
                         P1StandardCorvette, P2AdvanceSwarmer, P2Swarmer}) {
        m[size_t(type)] = 0xFF;
    }
    m[Probe] = 0xDF;
    m[ResourceCollector] = 0x2FF;
    m[Mothership] = 0x55F;
    m[Carrier] = 0x57F;
    m[ResearchShip] = 0x87F;
    return m;
}();

// Formation items by formation type, tactics items by tactics.
constexpr const char* mrFormationItems[] = {"CSM_DeltaFormation", "CSM_BroadFormation", "CSM_XFormation",
                                            "CSM_ClawFormation",  "CSM_WallFormation",  "CSM_SphereFormation",
                                            "CSM_PicketFormation"};
// The index is the ship's tactics value, the same one the command workers send: 0 evasive, 1
// neutral, 2 aggressive. MR_SPEECH_TACTICS and MR_TACTICS_DEBUG follow this order too.
constexpr const char* mrTacticsItems[] = {"CSM_Evasive", "CSM_Neutral", "CSM_Agressive"};
// One past the last index of mrFormationItems; mrContextMenuShow then checks no formation item.
constexpr int32_t MR_NO_FORMATION = 7;
constexpr int32_t MR_TACTICS = 3;

// Game options: the capture-capital-ship victory and hyperspace.
constexpr uint16_t MR_OPTION_CAPTURE_CAPITAL = 0x0004;
constexpr uint16_t MR_OPTION_HYPERSPACE = 0x4000;
// Dock flags of a retirement.
constexpr uint32_t MR_DOCK_RETIRE = 512;
// Order types the docking filters test.
constexpr uint16_t MR_ORDER_HYPERSPACE = 10;

// Chatter and speech of the commands.
constexpr int32_t MR_CHATTER_SCUTTLE_REAFFIRM = 85;
constexpr uint32_t MR_SPEECH_NO_RESOURCE = 0x0400046A;
constexpr uint32_t MR_SPEECH_TACTICS[MR_TACTICS] = {0x0400046F, 0x04000470, 0x04000471};
constexpr const char* MR_TACTICS_DEBUG[MR_TACTICS] = {"\nEvasive Tactics - stubbed out.",
                                                      "\nNeutral Tactics - stubbed out.",
                                                      "\nAgressive Tactics - stubbed out."};

// The edited copy of the command menu: the context record owns the links
// and atoms and holds the copy's screen record behind it, so the popup-menu
// code frees all three when the last level closes.
struct MrMenuCopy {
    // Must stay the first member: feMenuContext receives this member's address, and only at offset
    // 0 is that also the address of the allocated block, which freeing needs.
    FeMenuContext context;
    FibScreen screen;
};

// A type outside the table yields 0, which adds nothing when mrMenuMask ORs the masks together.
uint32_t mrMenuMaskOf(const Ship* ship)
{
    const int32_t type = ship->shipType;
    return type >= 0 && type < UNIV_SHIP_TYPE_COUNT ? mrMenuMasks[size_t(type)] : 0;
}

// The tutorial's refusal: the menu stays open and nothing happens.
bool mrTutorialRefuses(const char* command)
{
    if (!tutorialGame || tutCommandEnabled(command)) {
        return false;
    }
    // The workers also run from keys with no menu on screen, so the request to stay open is made
    // only while a menu level exists.
    if (feMenuLevels > 0) {
        feMenuKeepOpen = 1;
    }
    return true;
}

// The menu's own screen of a screen's atoms: every atom's checked bit
// cleared, then set on the named items.
void mrSubmenuCheck(const char* screenName, const char* const* items, int32_t count)
{
    FibScreen* screen = feScreenFind(screenName);
    for (int32_t i = 0; i < screen->nAtoms; i++) {
        screen->atoms[i].status &= ~uint32_t(FAS_CHECKED);
    }
    for (int32_t i = 0; i < count; i++) {
        if (items[i] != nullptr) {
            if (FibAtom* atom = feAtomFind(screen, items[i])) {
                atom->status |= FAS_CHECKED;
            }
        }
    }
}

// Decides whether an atom leaves the menu. Dividers depend on their own bit alone; an atom without
// a callback or a name, such as a frame, always stays, and a named item goes only when its row's
// bit is absent from the mask.
bool mrMenuItemOut(const FibAtom* atom, uint32_t mask)
{
    if (atom->type == FA_DIVIDER) {
        return (mask & MR_MENU_DIVIDERS) == 0;
    }
    if ((atom->flags & FAF_CALLBACK) == 0 || atom->name == nullptr) {
        return false;
    }
    for (const MrMenuEntry& entry : mrMenuEntries) {
        if ((entry.bit & mask) == 0 && std::strcmp(entry.name, atom->name) == 0) {
            return true;
        }
    }
    return false;
}

void mrAtomMoveUp(FibAtom* atom, int32_t height)
{
    atom->y -= height;
    atom->layoutY -= height;
}

// The capture-capital-ship rule of scuttling and retiring: capital ships
// are dropped from the selection; when others remain, the first says it
// cannot comply and the command is refused.  True when the command stops.
bool mrCaptureCapitalRefuses()
{
    if (singlePlayerGame || (gameDescription.flag & MR_OPTION_CAPTURE_CAPITAL) == 0) {
        return false;
    }
    selListDropCapital(selCurrent);
    if (selCurrent->numShips > 0) {
        Ship* first = selCurrent->ship[0];
        if (chatterCanSay(COMM_CannotComply, first)) {
            chatterSay(-1, COMM_CannotComply, first, -1);
        }
    }
    return true;
}

// The region of a menu item loses the keyboard focus.
void mrItemFocusClear(FibAtom* atom)
{
    // Accepts null so that a caller with no menu item behind it can use the same callbacks.
    if (atom != nullptr && atom->region != nullptr) {
        atom->region->status &= ~uint32_t(RS_FOCUS);
    }
}

// The build and launch screens get a ship only when the choice is unambiguous; with none or
// several selected they get null.
Ship* mrSelectedAlone()
{
    return selCurrent->numShips == 1 ? selCurrent->ship[0] : nullptr;
}

void mrTacticsCommand(const char* command, int32_t tactics)
{
    // The blocked test comes first, so a blocked command never reaches the tutorial test and does
    // not ask for the menu to stay open.
    if (mrCommandsBlocked() || mrTutorialRefuses(command)) {
        return;
    }
    if (selCurrent->numShips > 0) {
        mrSpeakShip(selCurrent->ship[0], MR_SPEECH_TACTICS[tactics], 0);
    }
    netcmdTacticsSet(&universe.orders, selCurrent, tactics);
    debugPrint(MR_TACTICS_DEBUG[tactics]);
}

void mrFormationCommand(const char* command, int32_t formation)
{
    if (mrCommandsBlocked() || mrTutorialRefuses(command)) {
        return;
    }
    mrFormationSet(formation);
}

// The player menu of a legend row, when one may open.
void mrPlayerMenuOpen()
{
    const SelRect legend = {TO_PLAYERLIST_X, 0, mainScreenWidth, mainScreenHeight - TO_PLAYERLIST_Y};
    // Stored before the checks below, so a click that opens no menu still replaces the previous
    // target.
    mrPlayerMenuTarget = smPlayerListHit(&legend);
    const int32_t target = mrPlayerMenuTarget;
    // The range test has to come before players[target] is read and before the shift below, as a
    // miss gives an index that is not valid for either.
    if (target < 0 || target >= universe.numPlayers || !mrTacticalDisplay || !netGameStarted ||
        universe.curPlayer->state == 1 || universe.players[target].state == 1) {
        return;
    }
    // The allies field holds one bit per player: target 3 tests 0x8.
    const bool ally = (universe.curPlayer->allies & (1u << target)) != 0;
    feMenuOpen(mrGameRegion, feScreenFind(ally ? "PlayerListRightClickAlly" : "PlayerListRightClick"),
               mouseCursorX, mouseCursorY);
}

} // namespace

// Sorts from top to bottom and, at equal y, the wider atom first, so a frame precedes the items
// that start at its top edge. mrContextMenuShow relies on this to find the menu's frame at index
// 0.
bool mrMenuAtomCompare(const FibAtom& a, const FibAtom& b)
{
    if (a.y != b.y) {
        return a.y < b.y;
    }
    return a.width > b.width;
}

// Takes out an atom together with every atom lying wholly inside its rectangle, shared edges
// included, and closes up the array in place. Returns the lowest index removed: everything before
// it kept its place, so a scan can resume there. Removing atom 4 that contains atom 5 moves atom 6
// to slot 4, lowers nAtoms by 2 and returns 4.
int32_t mrMenuAtomRemove(FibScreen* screen, int32_t index)
{
    // A copy, not a reference, because the loop may overwrite this slot before the later atoms are
    // tested against it.
    const FibAtom outer = screen->atoms[index];
    int32_t kept = 0;
    int32_t smallest = index;
    for (int32_t i = 0; i < screen->nAtoms; i++) {
        const FibAtom& atom = screen->atoms[i];
        const bool inside = atom.x >= outer.x && atom.y >= outer.y && atom.x + atom.width <= outer.x + outer.width &&
                            atom.y + atom.height <= outer.y + outer.height;
        if (i == index || inside) {
            smallest = std::min(smallest, i);
        } else {
            // kept never exceeds i, so no atom is overwritten before it has been examined.
            screen->atoms[kept++] = atom;
        }
    }
    screen->nAtoms = static_cast<uint16_t>(kept);
    return smallest;
}

void mrContextMenuShow(uint32_t mask, int32_t formation, uint32_t tacticsBits)
{
    // One copy at a time: a level still open goes first, with its copy.
    feMenusCloseAll();
    // Any value outside 0 to 6 gives a null name, which clears the old check mark and sets none.
    const char* formationItem[1] = {formation >= 0 && formation < MR_NO_FORMATION ? mrFormationItems[formation]
                                                                                  : nullptr};
    mrSubmenuCheck("Group_Formations_submenu", formationItem, 1);
    const char* tacticsItem[MR_TACTICS];
    for (int32_t t = 0; t < MR_TACTICS; t++) {
        tacticsItem[t] = (tacticsBits & (1u << t)) ? mrTacticsItems[t] : nullptr;
    }
    mrSubmenuCheck("Group_Tactics_submenu", tacticsItem, MR_TACTICS);

    const FibScreen* menu = feScreenFind("RightClickMenu");
    auto* copy = static_cast<MrMenuCopy*>(memAlloc(sizeof(MrMenuCopy), 0));
    // This assignment leaves links and atoms pointing at the shared screen's arrays. Both must be
    // replaced by own copies before anything is sorted or removed, or the edits would damage the
    // menu for later openings.
    copy->screen = *menu;
    FibScreen* screen = &copy->screen;
    // Room for at least one link is requested, so a screen without links does not lead to a
    // zero-size allocation.
    screen->links = static_cast<FibLink*>(memAlloc(sizeof(FibLink) * std::max<size_t>(menu->nLinks, 1), 0));
    std::copy(menu->links, menu->links + menu->nLinks, screen->links);
    screen->atoms = static_cast<FibAtom*>(memAlloc(sizeof(FibAtom) * menu->nAtoms, 0));
    std::copy(menu->atoms, menu->atoms + menu->nAtoms, screen->atoms);
    copy->context.blocks[0] = screen->links;
    copy->context.blocks[1] = screen->atoms;
    std::stable_sort(screen->atoms, screen->atoms + screen->nAtoms, mrMenuAtomCompare);

    struct Gap {
        int32_t top, height;
    };
    std::vector<Gap> gaps;
    for (int32_t i = 0; i < screen->nAtoms;) {
        const FibAtom& atom = screen->atoms[i];
        if (!mrMenuItemOut(&atom, mask)) {
            i++;
            continue;
        }
        // Recorded before the removal, because atom refers to an array slot that mrMenuAtomRemove
        // may fill with another atom.
        gaps.push_back({atom.y, atom.height});
        // The scan stays at the returned index, since the next atom to examine has moved into it.
        i = mrMenuAtomRemove(screen, i);
    }
    // The tops are positions from before any move, so the gaps close from the bottom up. With
    // items of height 10 removed at 20, 30 and 40, an item at 50 moves to 40, 30 and then 20. From
    // the top down it would reach 30 after two steps, fail the test against 40 and stop one row
    // too low.
    for (auto gap = gaps.rbegin(); gap != gaps.rend(); ++gap) {
        // Starts at 1 because atom 0 is the frame: it keeps its position and loses the height of
        // each gap instead.
        for (int32_t i = 1; i < screen->nAtoms; i++) {
            if (screen->atoms[i].y >= gap->top) {
                mrAtomMoveUp(&screen->atoms[i], gap->height);
            }
        }
        screen->atoms[0].height -= gap->height;
        screen->atoms[0].layoutHeight -= gap->height;
    }
    feMenuOpen(mrGameRegion, screen, mouseCursorX, mouseCursorY);
    feMenuContext = &copy->context;
}

// The union over the selection: an item stays when at least one selected ship can use it. A
// ResourceCollector (0x2FF) with a Mothership (0x55F) gives 0x7FF. Tactics collect the same way,
// so ships on 0 and 2 give 5 and both items appear checked. An empty list gives 0 for both.
uint32_t mrMenuMask(const SelectionList* ships, uint32_t* tacticsBits)
{
    uint32_t mask = 0;
    *tacticsBits = 0;
    for (int32_t i = 0; i < ships->numShips; i++) {
        mask |= mrMenuMaskOf(ships->ship[i]);
        const int32_t tactics = ships->ship[i]->tactics;
        if (tactics >= 0 && tactics < MR_TACTICS) {
            *tacticsBits |= 1u << tactics;
        }
    }
    return mask;
}

void mrRightClickMenuOpen()
{
    CALL_TRACE();
    if (tutorialGame && !tutCommandEnabled("ContextMenus")) {
        return;
    }
    UnivObject* object = selObjectUnderMouse(universe.drawList.head, camCurrent, mouseCursorX, mouseCursorY, 0, 0);
    // Only a click on empty space can mean a legend row; any object other than a ship ends the
    // call without a menu.
    if (object == nullptr || object->objtype != OBJ_ShipType) {
        if (object == nullptr) {
            mrPlayerMenuOpen();
        }
        return;
    }
    Ship* ship = static_cast<Ship*>(object);
    if (ship->owner != universe.curPlayer || (ship->flags & SOF_Selectable) == 0) {
        return;
    }
    // With nothing selected, the click selects the ship first, so the menu's commands, which act
    // on selCurrent, have a target. A lone ship has no formation to check.
    if (selCurrent->numShips == 0) {
        selSelectOne(ship);
        if (tutorialGame) {
            tutContextMenuShipType = ship->shipType;
        }
        uint32_t tacticsBits = 0;
        const uint32_t mask = mrMenuMask(selCurrent, &tacticsBits);
        mrContextMenuShow(mask, MR_NO_FORMATION, tacticsBits);
    } else {
        uint32_t tacticsBits = 0;
        const uint32_t mask = mrMenuMask(selCurrent, &tacticsBits);
        // The menu opens only over a ship that belongs to the selection; a click on another own
        // ship leaves the selection as it is.
        if (std::find(selCurrent->ship, selCurrent->ship + selCurrent->numShips, ship) !=
            selCurrent->ship + selCurrent->numShips) {
            if (tutorialGame) {
                tutContextMenuShipType = ship->shipType;
            }
            mrContextMenuShow(mask, formationTypeOfShips(&universe.orders, selCurrent), tacticsBits);
        }
    }
    mrSound(MR_SOUND_PRESS);
}

// ---- the command menu's callbacks ---------------------------------------------------

void CSM_Dock(const char*, FibAtom*)
{
    if (mrTutorialRefuses("Dock") || mrCommandsBlocked()) {
        return;
    }
    // Edits the selection itself and may empty it, hence the count test afterwards. The dock
    // reason is then worked out from the ships that remain.
    selListDropSensorShips(selCurrent);
    if (selCurrent->numShips == 0) {
        mrSound(MR_SOUND_BACK);
        return;
    }
    mrSound(MR_SOUND_PRESS);
    netcmdDockShips(&universe.orders, selCurrent, dockReasonGet(selCurrent), nullptr);
}

void CSM_DeltaFormation(const char*, FibAtom*)
{
    if (!mrTutorialRefuses("ContextFormDelta")) {
        mrFormationSet(0);
    }
}

void CSM_BroadFormation(const char*, FibAtom*)
{
    mrFormationCommand("ContextFormBroad", 1);
}

void CSM_XFormation(const char*, FibAtom*)
{
    mrFormationCommand("ContextFormX", 2);
}

void CSM_ClawFormation(const char*, FibAtom*)
{
    mrFormationCommand("ContextFormClaw", 3);
}

void CSM_WallFormation(const char*, FibAtom*)
{
    mrFormationCommand("ContextFormWall", 4);
}

void CSM_SphereFormation(const char*, FibAtom*)
{
    mrFormationCommand("ContextFormSphere", 5);
}

void CSM_PicketFormation(const char*, FibAtom*)
{
    // The tutorial's name for this command differs from the item's name; the tutorial test uses
    // this string.
    mrFormationCommand("ContextFormCustom", 6);
}

void CSM_Harvest(const char*, FibAtom*)
{
    if (mrCommandsBlocked() || mrTutorialRefuses("Harvest")) {
        return;
    }
    // A separate list, so picking out the collectors leaves the player's selection untouched.
    MrList collectors;
    if (selListFilterCollectors(collectors.list, selCurrent) == 0) {
        return;
    }
    Ship* first = collectors.list->ship[0];
    // Looked up from the first collector only, to learn whether anything is left to harvest and
    // which line to speak. The order itself passes null and names no resource.
    const ResourceObject* resource = univNearestResource(first, 0.0f, nullptr);
    if (resource == nullptr) {
        mrSound(MR_SOUND_BACK);
        mrSpeakShip(first, MR_SPEECH_NO_RESOURCE, 0);
        return;
    }
    mrSound(MR_SOUND_NEXT);
    mrSpeakShip(first, MR_SPEECH_HARVEST, static_cast<int32_t>(resource->objtype) - 2);
    netcmdCollectResources(&universe.orders, collectors.list, nullptr);
    soundEventPlaySound(first, MR_SOUND_HARVEST, nullptr);
}

void CSM_Build(const char*, FibAtom* atom)
{
    if (mrCommandsBlocked() || mrTutorialRefuses("BuildManager")) {
        return;
    }
    mrItemFocusClear(atom);
    mrSound(MR_SOUND_PRESS);
    cmScreenOpen(mrGameRegion, mrSelectedAlone());
}

void CSM_Trade(const char*, FibAtom*)
{
    tmScreenOpen(mrGameRegion);
}

void CSM_Move(const char*, FibAtom*)
{
    if (netPlayback || mrKeyInputSuspended || mrTutorialRefuses("Move")) {
        return;
    }
    mrMoveKey();
}

void CSM_Info(const char*, FibAtom*)
{
    debugPrint("\nInfo - stubbed out.");
}

void CSM_Cancel(const char*, FibAtom*)
{
    if (mrCommandsBlocked() || mrTutorialRefuses("CancelCommand")) {
        return;
    }
    // An empty selection issues no halt order.
    if (selCurrent->numShips > 0) {
        netcmdHaltShips(&universe.orders, selCurrent);
    }
}

void CSM_Scuttle(const char*, FibAtom*)
{
    // The order matters: the empty test protects ship[0] below, and mrCaptureCapitalRefuses comes
    // last because it drops ships from the selection, which a command refused for another reason
    // must not do.
    if (mrCommandsBlocked() || mrTutorialRefuses("Scuttle") || selCurrent->numShips == 0 ||
        mrCaptureCapitalRefuses()) {
        return;
    }
    Ship* first = selCurrent->ship[0];
    // Scuttling takes two presses. The first, or one that comes too late, only asks for
    // confirmation and notes the time. If TW_ScuttleReconfirmTime were 5, a request at 100 would
    // be confirmed by a press at 103, while a press at 106 would ask again.
    if (universe.time - mrScuttleRequestTime >= TW_ScuttleReconfirmTime) {
        if (chatterCanSay(MR_CHATTER_SCUTTLE_REAFFIRM, first)) {
            chatterSayStatus(-1, MR_CHATTER_SCUTTLE_REAFFIRM, -1, nullptr);
        }
        tutGameMessage("Game_ScuttleRequest");
        mrScuttleRequestTime = universe.time;
        return;
    }
    tutGameMessage("Game_ScuttleConfirm");
    mrSound(MR_SOUND_PRESS);
    // Forgets the request, so that once universe.time has reached TW_ScuttleReconfirmTime the next
    // press asks again rather than confirming.
    mrScuttleRequestTime = 0.0f;
    // Done only after the confirmation, so the first press does not enlarge the selection.
    selListAddDockedShips(selCurrent);
    netcmdScuttleShips(&universe.orders, selCurrent);
}

void CSM_Retire(const char*, FibAtom*)
{
    if (mrCommandsBlocked() || mrTutorialRefuses("Retire") || selCurrent->numShips == 0 ||
        mrCaptureCapitalRefuses()) {
        return;
    }
    // Can leave nothing selected, so the count is tested a second time before any sound or order.
    selListDropProbesDrones(selCurrent);
    if (selCurrent->numShips == 0) {
        return;
    }
    mrSound(MR_SOUND_PRESS);
    selListAddDockedShips(selCurrent);
    // Retiring is a dock order with the retire flag; unlike scuttling, it needs no second press.
    netcmdDockShips(&universe.orders, selCurrent, MR_DOCK_RETIRE, nullptr);
}

void CSM_Hyperspace(const char*, FibAtom* atom)
{
    // The callback can arrive while its atom is being created or deleted, which is no choice by
    // the player. Creation is always ignored, deletion unless a button is being activated. A null
    // atom passes both tests.
    if (atom != nullptr && (atom->status & FAS_CREATING)) {
        return;
    }
    if (atom != nullptr && (atom->status & FAS_DELETING) && !uicButtonActivating) {
        return;
    }
    if (singlePlayerGame) {
        spHyperspaceStart();
    }
}

void CSM_Launch(const char*, FibAtom* atom)
{
    mrItemFocusClear(atom);
    mrSound(MR_SOUND_PRESS);
    lmScreenOpen(mrGameRegion, mrSelectedAlone());
    debugPrint("\nLaunch Ships.");
}

void CSM_Research(const char*, FibAtom* atom)
{
    mrItemFocusClear(atom);
    mrSound(MR_SOUND_PRESS);
    rmScreenOpen(mrGameRegion);
}

void CSM_Evasive(const char*, FibAtom*)
{
    mrTacticsCommand("Evasive", 0);
}

void CSM_Neutral(const char*, FibAtom*)
{
    mrTacticsCommand("Neutral", 1);
}

void CSM_Agressive(const char*, FibAtom*)
{
    mrTacticsCommand("Agressive", 2);
}

// ---- the player menu's callbacks ----------------------------------------------------

void PLM_FormAlliance(const char*, FibAtom*)
{
    // Testing for -1 is enough here, as mrPlayerMenuOpen checks the index against numPlayers
    // before it opens the menu.
    if (mrPlayerMenuTarget != -1) {
        allianceRequest(mrPlayerMenuTarget);
    }
}

void PLM_BreakAlliance(const char*, FibAtom*)
{
    if (mrPlayerMenuTarget != -1) {
        allianceBreak(mrPlayerMenuTarget);
    }
}

void PLM_TransferRUS(const char*, FibAtom*)
{
    if (mrPlayerMenuTarget != -1) {
        chatTransferEntryOpen(mrPlayerMenuTarget);
    }
}

// ---- the hyperspace key -------------------------------------------------------------

void mrHyperspaceKey()
{
    if (singlePlayerGame) {
        if (spHyperspaceAvailable) {
            spHyperspaceStart();
        }
        return;
    }
    if ((gameDescription.flag & MR_OPTION_HYPERSPACE) == 0) {
        return;
    }
    // All three filters edit the selection itself, so ships that cannot take part stay deselected
    // even if the key press goes no further.
    selListMakeMovable(selCurrent);
    selListDropDocking(selCurrent, MR_ORDER_HYPERSPACE);
    selListDropNoHyperspace(selCurrent);
    if (selCurrent->numShips == 0) {
        // Move mode needs a selection, so it ends along with the last ship. The mode test is
        // required because mvModeToggle switches either way.
        if (mvMode != MV_OFF) {
            mrSound(MR_SOUND_LEAVE_MOVE);
            mvModeToggle();
        }
        return;
    }
    if (!smOpen) {
        SensorsManager(nullptr, nullptr);
    }
    // The sensors manager may still be zooming after the call above; hyperspace mode is not set
    // during a zoom, and the key has to be pressed again afterwards.
    if (smZoomingIn || smZoomingOut || spGameInputLocked) {
        return;
    }
    smHyperspaceMode = 1;
    // Toggling while already in move mode would leave it, so a running mode is kept together with
    // the destination being edited.
    if (mvMode == MV_OFF) {
        mrSound(MR_SOUND_ENTER_MOVE);
        mvModeToggle();
    }
}

// Ties the callback names used by the menu screens to their functions. The null row marks the end
// and must stay last.
const FeCallbackRow mrMenuCallbacks[] = {
    {CSM_Dock, "CSM_Dock"},
    {CSM_DeltaFormation, "CSM_DeltaFormation"},
    {CSM_BroadFormation, "CSM_BroadFormation"},
    {CSM_XFormation, "CSM_XFormation"},
    {CSM_ClawFormation, "CSM_ClawFormation"},
    {CSM_WallFormation, "CSM_WallFormation"},
    {CSM_SphereFormation, "CSM_SphereFormation"},
    {CSM_PicketFormation, "CSM_PicketFormation"},
    {CSM_Harvest, "CSM_Harvest"},
    {CSM_Build, "CSM_Build"},
    {CSM_Trade, "CSM_Trade"},
    {CSM_Move, "CSM_Move"},
    {CSM_Info, "CSM_Info"},
    {CSM_Cancel, "CSM_Cancel"},
    {CSM_Scuttle, "CSM_Scuttle"},
    {CSM_Retire, "CSM_Retire"},
    {CSM_Hyperspace, "CSM_Hyperspace"},
    {CSM_Launch, "CSM_Launch"},
    {CSM_Research, "CSM_Research"},
    {CSM_Evasive, "CSM_Evasive"},
    {CSM_Neutral, "CSM_Neutral"},
    {CSM_Agressive, "CSM_Agressive"},
    {PLM_FormAlliance, "PLM_FormAlliance"},
    {PLM_BreakAlliance, "PLM_BreakAlliance"},
    {PLM_TransferRUS, "PLM_TransferRUS"},
    {nullptr, nullptr},
};
