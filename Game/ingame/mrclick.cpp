// The game view's mouse grammar: what a click on an object or on empty
// space does and what a band box does, by the modifiers held and what lies
// under the cursor.  Every order goes out through the network command
// wrappers; selection changes stay possible while commands are blocked.
#include <cstdlib>

#include "audio/soundevent.h"
#include "audio/speech.h"
#include "core/maingame.h"
#include "core/mem.h"
#include "core/tweakfiles.h"
#include "ingame/cm.h"
#include "ingame/io.h"
#include "ingame/mr.h"
#include "ingame/mrlocal.h"
#include "ingame/mv.h"
#include "ingame/rm.h"
#include "ingame/sm.h"
#include "ingame/tm.h"
#include "net/alliance.h"
#include "net/net.h"
#include "net/netcmd.h"
#include "orders/cmd.h"
#include "orders/sel.h"
#include "orders/sellist.h"
#include "render/camcmd.h"
#include "render/camera.h"
#include "script/tut.h"
#include "shiptypes/shiptypeops.h"
#include "ui/kb.h"
#include "ui/mouse.h"
#include "universe/otherstatics.h"
#include "universe/shipstatics.h"
#include "universe/univ.h"
#include "universe/univtick.h"

namespace {

constexpr uint32_t MR_DOCK_WITH_SHIP = 0x40;
// Object flags of ships out of play for a click's group selection.
constexpr uint32_t MR_INACTIVE_FLAGS = 0x5020000;

// The modifiers of a gesture.
struct MrKeys {
    // The keys are sampled when the object is constructed, so one gesture sees the same modifiers
    // to its end even if a key is let go meanwhile.
    bool shift = mrKeyHeld(MR_KEY_SHIFT);
    bool ctrl = mrKeyHeld(MR_KEY_CTRL);
    bool alt = mrKeyHeld(MR_KEY_ALT);
    bool g = mrKeyHeld(MR_KEY_G);
    bool special = kbBoundKeyDown(MR_ACTION_SPECIAL) != 0;
    // Ctrl and Alt together mean guard, so callers must test this before Alt or Ctrl alone.
    bool guard() const { return (ctrl && alt) || g; }
};

// Leaves out suspended key input, which mrCommandsBlocked adds. Callers here have ruled that out
// beforehand with a test of mrKeyInputSuspended.
bool mrPlaybackOrPaused()
{
    return netPlayback != 0 || univPaused != 0;
}

ListNode* mrDrawnFirst()
{
    return universe.drawList.head;
}

const ShipTypeOps* mrOps(const Ship* ship)
{
    return &univShipStaticsOf(ship)->custshipheader;
}

bool mrIsShip(const UnivObject* object)
{
    return object->objtype == OBJ_ShipType;
}

bool mrOwn(const UnivObject* object)
{
    // The object type is tested first because the cast to Ship is valid only for ships.
    return mrIsShip(object) && static_cast<const Ship*>(object)->owner == universe.curPlayer;
}

bool mrFriendly(const UnivObject* object)
{
    return mrIsShip(object) && allianceShipIsFriendly(static_cast<const Ship*>(object), universe.curPlayer) != 0;
}

bool mrListHasSalCap(const SelectionList* list)
{
    return selListFindType(list, SalCapCorvette) != nullptr;
}

// Goes by a flag where mrListHasSalCap goes by ship type, so the two can give different answers
// for the same list.
bool mrListHasSalvager(const SelectionList* list)
{
    return selListAnyIf(list, [](const Ship* ship) { return (ship->flags2 & SHIP2_Salvager) != 0; }) != 0;
}

// Keeps the targets a special or attack may take: valid targets when a salvage
// corvette is among the ships, else enemy targets.
void mrKeepTargetsFor(SelectionList* targets, const SelectionList* ships)
{
    if (mrListHasSalCap(ships)) {
        selListKeepValidTargets(targets, universe.curPlayer);
    } else {
        selListKeepEnemyTargets(targets, universe.curPlayer);
    }
}

// Whether a selected ship has a special-target operation, and whether the
// first such ship's type takes friendlies.
int32_t mrSpecialTargetKind(int32_t* friendly, int32_t* notFriendly)
{
    // The first ship with a special-target operation decides for the whole selection. Only one of
    // the two outputs is written, so the caller must zero both beforehand.
    for (int32_t i = 0; i < selCurrent->numShips; i++) {
        const Ship* ship = selCurrent->ship[i];
        if (mrOps(ship)->specialTargets != nullptr) {
            if (univShipStaticsOf(ship)->canSpecialBandBoxFriendlies) {
                *friendly = 1;
            } else {
                *notFriendly = 1;
            }
            return 1;
        }
    }
    return 0;
}

// Leaves in the band-box list only what a special operation may target.
void mrSpecialTargetsFilter()
{
    const bool salvager = mrListHasSalvager(selCurrent);
    // Source and destination are the same list, so it is filtered in place. Ships stay when they
    // are neither own, friendly nor drones.
    selListCopyIf(selBandBoxList, selBandBoxList, [salvager](const Ship* object) {
        if (object->objtype == OBJ_ShipType) {
            return !mrOwn(object) && !mrFriendly(object) && object->shipType != Drone;
        }
        if (object->objtype == OBJ_DerelictType) {
            // The list is typed as ships but can hold other objects, so the cast goes back through
            // UnivObject, and only after the object type has been checked.
            const auto* derelict = static_cast<const Derelict*>(static_cast<const UnivObject*>(object));
            // Hyperspace gates always stay; other derelicts stay only when the selection has a
            // salvager.
            return derelict->derelictType == HyperspaceGate || salvager;
        }
        return true;
    });
}

// Keeps the local player's selectable ships that are in play.
void mrGroupKeepOwnSelectable(SelectionList* list)
{
    // May leave the list empty, which mrClickSelectSet treats like a group of one.
    selListCopyIf(list, list, [](const Ship* ship) {
        return ship->owner == universe.curPlayer && (ship->flags & SOF_Selectable) != 0 &&
               (ship->flags & MR_INACTIVE_FLAGS) == 0;
    });
}

void mrAttackStep(UnivObject* target, bool forced)
{
    // A click on a ship that is itself selected gives no attack order, as the target would be
    // among the attackers.
    if (selCurrent->numShips == 0 || selListHasShip(selCurrent, reinterpret_cast<Ship*>(target))) {
        return;
    }
    MrList attackers;
    // The attackers go into a list of their own, so ships that cannot attack stay in the player's
    // selection.
    if (selListFilterCanAttack(attackers.list, selCurrent) == 0) {
        return;
    }
    MrList targets(target);
    selListAddDockedShips(targets.list);
    if (!forced) {
        mrSpeakShip(attackers.list->ship[0], MR_SPEECH_ATTACK, 0);
        netcmdAttackShips(&universe.orders, attackers.list, targets.list);
        tutGameMessage("Game_ClickAttack");
        return;
    }
    // The pick list holds the target while speechSelectionAck runs, and a zero answer from it
    // holds the order back. The list is emptied afterwards so that the target does not linger
    // there for later band-box code.
    selBandBoxList->numShips = 0;
    selBandBoxList->ship[selBandBoxList->numShips++] = reinterpret_cast<Ship*>(target);
    if (speechSelectionAck()) {
        netcmdAttackShips(&universe.orders, attackers.list, targets.list);
    }
    selBandBoxList->numShips = 0;
}

// The selection a plain click on an own selectable ship makes: its order's
// group the first time, the ship alone when the group is selected already.
void mrClickSelectSet(SelectionList* out, Ship* ship)
{
    out->numShips = 0;
    // A probe is always chosen alone, and this return comes before the group copy is made, so
    // there is nothing to release.
    if (ship->shipType == Probe) {
        out->ship[out->numShips++] = ship;
        return;
    }
    int32_t parade = 0;
    SelectionList* group = cmdShipOrderShipsCopy(&universe.orders, ship, &parade);
    mrGroupKeepOwnSelectable(group);
    // With fewer than two usable ships there is no group to offer, and the clicked ship is chosen
    // even when the filter has emptied the list.
    if (group->numShips < 2) {
        out->ship[out->numShips++] = ship;
    } else {
        MrList selected;
        // For a parade only ships of the clicked type count, in the group and in the current
        // selection alike; other selected types do not affect the comparison.
        if (parade) {
            selFilterByType(out, group, ship->shipType);
            selFilterByType(selected.list, selCurrent, ship->shipType);
        } else {
            selListCopy(out, group);
            selListCopy(selected.list, selCurrent);
        }
        MrList compared;
        selListCopy(compared.list, out);
        // Say A, B and C share an order. The first click on A chooses all three. With those three
        // selected the lists match, so the second click chooses A alone. The third finds A against
        // A, B, C and chooses the group again.
        if (!selListsDiffer(compared.list, selected.list)) {
            out->numShips = 0;
            out->ship[out->numShips++] = ship;
        }
        tutGameMessage("Game_ClickSelectGroup");
    }
    // The group is this function's own copy, released once here for both branches above.
    memRelease(group);
}

void mrShipManagerOpen(Ship* ship)
{
    switch (ship->shipType) {
    case Carrier:
    case Mothership:
        cmScreenOpen(mrGameRegion, ship);
        break;
    case ResearchShip:
        rmScreenOpen(mrGameRegion);
        break;
    case SensorArray:
        SensorsManager(nullptr, nullptr);
        break;
    default:
        break;
    }
}

void mrOwnShipClick(Ship* ship, const MrKeys& keys)
{
    // Tested before Shift alone, or a forced attack would only toggle the ship in the selection. A
    // CryoTray is exempt and goes on to the Shift branch, where the same keys add or remove it.
    if (keys.ctrl && keys.shift && ship->shipType != CryoTray) {
        if (!mrCommandsBlocked()) {
            mrAttackStep(ship, true);
        }
        return;
    }
    if ((ship->flags & SOF_Selectable) == 0) {
        return;
    }
    // Adding and removing ships sends no order, so no test for blocked commands is made.
    if (keys.shift) {
        if (selListHasShip(selCurrent, ship)) {
            selShipRemove(selCurrent, ship);
        } else {
            selShipAdd(selCurrent, ship);
        }
        ioSelectionUpdate();
        return;
    }
    MrList chosen;
    mrClickSelectSet(chosen.list, ship);
    // Must be worked out before selCurrent is overwritten below; afterwards it would hold for
    // every ship chosen alone. With only this ship selected, a click on it opens its manager; with
    // another selected, the click just selects.
    const bool again = selCurrent->numShips == 1 && chosen.count() == 1 && selCurrent->ship[0] == ship &&
                       chosen.list->ship[0] == ship;
    selListCopy(selCurrent, chosen.list);
    ioSelectionUpdate();
    // The selection has already changed at this point; blocked commands silence only the spoken
    // answer.
    if (!mrCommandsBlocked()) {
        mrSelectionSpeech(ship);
    }
    if (again) {
        mrShipManagerOpen(ship);
    }
}

void mrSpecialClick(UnivObject* object)
{
    // Both start at 0 because mrSpecialTargetKind sets only one of them.
    int32_t friendly = 0;
    int32_t notFriendly = 0;
    if (mrCommandsBlocked() || !mrSpecialTargetKind(&friendly, &notFriendly)) {
        return;
    }
    selBandBoxList->numShips = 0;
    selBandBoxList->ship[selBandBoxList->numShips++] = reinterpret_cast<Ship*>(object);
    if (notFriendly) {
        mrKeepTargetsFor(selBandBoxList, selCurrent);
    } else {
        selListKeepPlayerShips(selBandBoxList, universe.curPlayer);
    }
    // This narrows the player's selection itself, not a copy, so ships without the operation are
    // deselected even if no order follows.
    selListFilterSpecialTarget(selCurrent, friendly);
    if (selCurrent->numShips > 0) {
        // Removes a target that is also ordered to act. Because the selection was filtered first,
        // a clicked ship that the filter dropped can still be a target.
        selListSubtract(selBandBoxList, selCurrent);
        selListAddDockedShips(selBandBoxList);
        if (selBandBoxList->numShips > 0) {
            netcmdSpecialShips(&universe.orders, selCurrent, selBandBoxList);
            tutGameMessage("Game_ClickSpecial");
        }
    }
    selBandBoxList->numShips = 0;
}

void mrGuardClick(Ship* ship)
{
    if (mrCommandsBlocked() || selCurrent->numShips == 0) {
        return;
    }
    // Tested before the selection is changed, so a refused click leaves it whole.
    if (!mrFriendly(ship) || selListHasShip(selCurrent, ship)) {
        return;
    }
    // Motherships and probes leave the selection for good, which may empty it; hence the second
    // count test before ship[0] is read.
    selListDropMothershipsProbes(selCurrent);
    if (selCurrent->numShips == 0) {
        return;
    }
    MrList targets(ship);
    selListAddDockedShips(targets.list);
    mrSpeakShip(selCurrent->ship[0], MR_SPEECH_GUARD, 0);
    netcmdProtectShips(&universe.orders, selCurrent, targets.list);
    tutGameMessage("Game_ClickGuard");
}

// Whether an asteroid may be attacked.
bool mrAttackableAsteroid(const UnivObject* object)
{
    return object->objtype == OBJ_AsteroidType && (object->special & MOUSE_RESOURCE_TARGET_BITS) != 0;
}

// The rules after the special ones: resources, gates, own and other ships.
void mrPlainObjectClick(UnivObject* object, const MrKeys& keys)
{
    if (object->objtype == OBJ_AsteroidType || object->objtype == OBJ_DustType) {
        // Ctrl+Shift asks for an attack, so it must come before the harvest rule, which would
        // otherwise take the click whenever a collector is selected.
        if (keys.ctrl && keys.shift) {
            if (!mrCommandsBlocked()) {
                mrAttackStep(object, false);
            }
            return;
        }
        MrList collectors;
        // Without a collector in the selection the click falls through, and an asteroid may then
        // be attacked by the next rule.
        if (selListFilterCollectors(collectors.list, selCurrent) > 0) {
            if (mrCommandsBlocked()) {
                return;
            }
            Ship* first = collectors.list->ship[0];
            mrSpeakShip(first, MR_SPEECH_HARVEST, static_cast<int32_t>(object->objtype) - 2);
            netcmdCollectResources(&universe.orders, collectors.list, static_cast<ResourceObject*>(object));
            soundEventPlaySound(first, MR_SOUND_HARVEST, nullptr);
            tutGameMessage("Game_ClickHarvest");
            return;
        }
    }
    if (mrAttackableAsteroid(object) ||
        (object->objtype == OBJ_DerelictType && static_cast<Derelict*>(object)->derelictType == HyperspaceGate)) {
        if (!mrCommandsBlocked()) {
            mrAttackStep(object, false);
        }
        return;
    }
    // Suspended key input stops clicks on ships here, even plain selection. Playback and pause do
    // not, so own ships can still be selected during them.
    if (mrKeyInputSuspended || !mrIsShip(object)) {
        return;
    }
    auto* ship = static_cast<Ship*>(object);
    if (mrOwn(ship)) {
        mrOwnShipClick(ship, keys);
        return;
    }
    // Key input is known not to be suspended by now, so this amounts to the full test of
    // mrCommandsBlocked.
    if (mrPlaybackOrPaused()) {
        return;
    }
    if (ship->shipType == FloatingCity) {
        tmScreenOpen(mrGameRegion);
    } else if (ship->shipType == JunkYardHQ) {
        // The sensor ships leave the current selection itself before the rest are sent to dock.
        selListDropSensorShips(selCurrent);
        netcmdDockShips(&universe.orders, selCurrent, MR_DOCK_WITH_SHIP, ship);
    } else if (!mrFriendly(ship)) {
        // A friendly ship of another player gets no order from a plain click.
        mrAttackStep(ship, false);
    }
}

bool mrShipOrDerelict(const UnivObject* object)
{
    return object->objtype == OBJ_ShipType || object->objtype == OBJ_DerelictType;
}

// Picks into the band-box list over the band rectangle.
int32_t mrBandPick(int32_t ownOnly, int32_t anyObject, int32_t forceAttack)
{
    selBandBoxPick(mrDrawnFirst(), camCurrent, &mrBandRect, selBandBoxList->ship, &selBandBoxList->numShips, ownOnly,
                   anyObject, forceAttack);
    return selBandBoxList->numShips;
}

void mrGuardBox()
{
    if (mrKeyInputSuspended) {
        return;
    }
    mrBandPick(0, 0, 0);
    if (selBandBoxList->numShips > 0 && selCurrent->numShips > 0) {
        selListKeepFriendly(selBandBoxList, universe.curPlayer);
        // Subtracted while the selection still holds its motherships and probes, so one that is
        // both selected and boxed does not become a target to guard.
        selListSubtract(selBandBoxList, selCurrent);
        selListAddDockedShips(selBandBoxList);
        selListDropMothershipsProbes(selCurrent);
        // Tested only after both lists have been reduced, since either may be empty by now and
        // ship[0] is read next.
        if (selBandBoxList->numShips > 0 && selCurrent->numShips > 0 && !mrCommandsBlocked()) {
            mrSpeakShip(selCurrent->ship[0], MR_SPEECH_GUARD, 0);
            netcmdProtectShips(&universe.orders, selCurrent, selBandBoxList);
            tutGameMessage("Game_BandBoxGuard");
        }
    }
    selBandBoxList->numShips = 0;
}

void mrFocusBox()
{
    mrBandPick(0, 0, 0);
    if (selBandBoxList->numShips > 0) {
        selListAddDockedShips(selBandBoxList);
        // Only the camera is told to move, so neither blocked commands nor suspended key input is
        // tested here.
        camCmdFocusFar(camCmdUniverse(), selBandBoxList);
        selBandBoxList->numShips = 0;
        tutGameMessage("Game_BandBoxFocus");
    }
}

void mrAttackBox(const MrKeys& keys)
{
    if (mrKeyInputSuspended) {
        return;
    }
    MrList specials;
    // First of two passes: ships with a single-click special get a special order for the suitable
    // targets in the box, and the attack pass below then runs in any case.
    if (selListFilterSingleClickSpecial(specials.list, selCurrent) > 0) {
        mrBandPick(0, 0, 0);
        selListAddDockedShips(selBandBoxList);
        mrKeepTargetsFor(selBandBoxList, specials.list);
        if (selBandBoxList->numShips > 0 && !mrCommandsBlocked()) {
            netcmdSpecialShips(&universe.orders, specials.list, selBandBoxList);
        }
    }
    // Picks afresh, because the first pass filtered the list for its own ships and asked for ships
    // only under other flags.
    if (mrBandPick(0, 1, 1) > 0 && selCurrent->numShips > 0) {
        selListSubtract(selBandBoxList, selCurrent);
        // With Shift held whatever was boxed may be attacked except the selected ships; without it
        // only enemy targets remain.
        if (!keys.shift) {
            selListKeepEnemyTargets(selBandBoxList, universe.curPlayer);
        }
        MrList attackers;
        selListFilterCanAttack(attackers.list, selCurrent);
        selListAddDockedShips(selBandBoxList);
        // speechSelectionAck stands last, so it is called only when there are targets and
        // attackers and commands are allowed.
        if (selBandBoxList->numShips > 0 && attackers.count() > 0 && !mrCommandsBlocked() && speechSelectionAck()) {
            netcmdAttackShips(&universe.orders, attackers.list, selBandBoxList);
            // A forced attack sends both tutorial messages, this one and the ordinary one.
            if (keys.shift) {
                tutGameMessage("Game_BandBoxForceAttack");
            }
            tutGameMessage("Game_BandBoxAttack");
        }
    }
    selBandBoxList->numShips = 0;
}

// The special box's targets into the band-box list; 0 when no selected ship
// takes targets.  *friendly tells the kind.
int32_t mrSpecialBoxPick(int32_t* friendly)
{
    int32_t notFriendly = 0;
    *friendly = 0;
    // Shared by the release in mrSpecialBox and the hold in mrBandBoxUpdate, so it changes only
    // the pick list, never the selection, and sends no order.
    if (!mrSpecialTargetKind(friendly, &notFriendly)) {
        selBandBoxList->numShips = 0;
        return 0;
    }
    if (*friendly) {
        // The first flag limits the pick to own ships, so the friendly case needs no further
        // filter.
        mrBandPick(1, 0, 0);
        return selBandBoxList->numShips;
    }
    mrBandPick(0, 0, 0);
    if (mrListHasSalCap(selCurrent)) {
        selListKeepValidTargets(selBandBoxList, universe.curPlayer);
    } else {
        mrSpecialTargetsFilter();
    }
    return selBandBoxList->numShips;
}

void mrSpecialBox()
{
    if (mrKeyInputSuspended) {
        return;
    }
    int32_t friendly = 0;
    if (mrSpecialBoxPick(&friendly) > 0) {
        selListFilterSpecialTarget(selCurrent, friendly);
        if (selCurrent->numShips > 0) {
            // Set before the order is tested, so the key counts as used even if commands are
            // blocked or no target remains after the filters below.
            mrSpecialKeyUsed = 1;
            selListSubtract(selBandBoxList, selCurrent);
            selListDropMissiles(selBandBoxList);
            selListAddDockedShips(selBandBoxList);
            if (selBandBoxList->numShips > 0 && !mrCommandsBlocked()) {
                netcmdSpecialShips(&universe.orders, selCurrent, selBandBoxList);
                tutGameMessage("Game_BandBoxSpecial");
            }
        }
    }
    selBandBoxList->numShips = 0;
}

void mrSelectionBox(const MrKeys& keys)
{
    // A suspended move mode means the box was drawn in the middle of a move, and the ships being
    // moved must stay selected.
    if (mrKeyInputSuspended || mvMode == MV_SUSPENDED || !tutCommandEnabled("BandSelect")) {
        return;
    }
    if (keys.shift) {
        // In the tutorial an empty box would clear the selection, so it is skipped while
        // "CancelSelect" is disabled. Whether the box is empty is read from the pick that
        // mrBandBoxUpdate left in the pick list.
        selBandBoxToggle(mrDrawnFirst(), camCurrent, &mrBandRect);
    } else if (!(tutorialGame && selBandBoxList->numShips == 0 && !tutCommandEnabled("CancelSelect"))) {
        // Picks straight into the current selection, so an empty box deselects everything.
        selBandBoxPick(mrDrawnFirst(), camCurrent, &mrBandRect, selCurrent->ship, &selCurrent->numShips, 1, 0, 0);
        if (selCurrent->numShips > 0 && !mrPlaybackOrPaused()) {
            mrSelectionSpeech(selCurrent->ship[0]);
        }
    }
    ioSelectionUpdate();
    selBandBoxList->numShips = 0;
}

} // namespace

bool mrCommandsBlocked()
{
    return mrPlaybackOrPaused() || mrKeyInputSuspended != 0;
}

void mrSelectionSpeech(Ship* clicked)
{
    Ship* mothership = universe.curPlayer != nullptr ? universe.curPlayer->mothership : nullptr;
    // The player's mothership may be a ship of another type, which then answers like an ordinary
    // ship. A real Mothership in the selection takes the answer even when another ship was
    // clicked.
    if (mothership != nullptr && mothership->shipType == Mothership && selListHasShip(selCurrent, mothership)) {
        mrSpeakPlayer(nullptr, MR_SPEECH_MOTHERSHIP_SELECTED, 0);
    } else {
        mrSpeakShip(clicked, MR_SPEECH_SELECTED, 0);
    }
}

void mrObjectClick(UnivObject* object)
{
    const MrKeys keys;
    // Comes first because Ctrl+Alt also satisfies the Alt test. Over something that is no ship,
    // the guard keys fall through to the later rules.
    if (keys.guard() && mrIsShip(object)) {
        mrGuardClick(static_cast<Ship*>(object));
        return;
    }
    if (keys.alt && !keys.guard()) {
        if (mrShipOrDerelict(object)) {
            selBandBoxList->numShips = 0;
            selBandBoxList->ship[selBandBoxList->numShips++] = reinterpret_cast<Ship*>(object);
            selListAddDockedShips(selBandBoxList);
            tutGameMessage("Game_ClickFocus");
            camCmdFocusFar(camCmdUniverse(), selBandBoxList);
            selBandBoxList->numShips = 0;
        }
        return;
    }
    if (keys.special) {
        mrSpecialClick(object);
        return;
    }
    const bool enemyShip = mrIsShip(object) && !mrFriendly(object);
    // Own ships are left out here; their forced attack goes through mrOwnShipClick, which calls
    // mrAttackStep with forced set.
    if (keys.ctrl && keys.shift && (enemyShip || object->objtype == OBJ_DerelictType)) {
        if (!mrCommandsBlocked()) {
            mrAttackStep(object, false);
        }
        return;
    }
    MrList specials;
    if (mrShipOrDerelict(object) && selListFilterSingleClickSpecial(specials.list, selCurrent) > 0) {
        if (mrCommandsBlocked()) {
            return;
        }
        MrList targets(object);
        mrKeepTargetsFor(targets.list, specials.list);
        if (targets.count() > 0) {
            // Two orders go out for one click: the special ships take the target, then
            // mrAttackStep sends the ships of the selection that can attack it.
            netcmdSpecialShips(&universe.orders, specials.list, targets.list);
            mrAttackStep(object, false);
        } else if (mrOwn(object)) {
            mrOwnShipClick(static_cast<Ship*>(object), keys);
        } else if (enemyShip) {
            mrAttackStep(object, false);
        }
        return;
    }
    mrPlainObjectClick(object, keys);
}

void mrClick()
{
    UnivObject* object = selObjectUnderMouse(mrDrawnFirst(), camCurrent, mouseCursorX, mouseCursorY, 1, 1);
    // Helps with fast ships that have slipped from under the cursor: the ship hovered last still
    // takes the click if the hover is recent enough and the cursor has stayed near that spot on
    // both axes.
    if (object == nullptr && mouseLastHoverObject != nullptr && mrIsShip(mouseLastHoverObject) &&
        universe.time <= mouseLastHoverTime + mrFastMoveShipClickTime &&
        std::abs(mouseCursorX - mouseLastHoverX) < mrFastMoveShipClickX &&
        std::abs(mouseCursorY - mouseLastHoverY) < mrFastMoveShipClickY) {
        object = mouseLastHoverObject;
    }
    if (object != nullptr) {
        if (tutCommandEnabled("ClickSelect")) {
            mrObjectClick(object);
        }
        // When an object is hit the function ends here even if the tutorial disables the click, so
        // the selection is not cleared by mistake.
        return;
    }
    // Shift over empty space keeps the selection, so a missed Shift-click does not throw away a
    // group being gathered.
    if (!mrKeyHeld(MR_KEY_SHIFT)) {
        if (tutCommandEnabled("CancelSelect")) {
            selCurrent->numShips = 0;
        }
        ioSelectionUpdate();
    }
}

void mrBandBoxRelease()
{
    const MrKeys keys;
    // The order matters: Ctrl+Alt would also pass the Alt and Ctrl tests, and Shift is left to the
    // attack and selection boxes, which read it themselves.
    if (keys.guard()) {
        mrGuardBox();
    } else if (keys.alt) {
        mrFocusBox();
    } else if (keys.ctrl) {
        mrAttackBox(keys);
    } else if (keys.special) {
        mrSpecialBox();
    } else {
        mrSelectionBox(keys);
    }
}

void mrBandBoxUpdate()
{
    // Moving back near the press point clears the pick and the rectangle, so the release there
    // counts as a click.
    if (std::abs(mouseCursorX - mrPressX) < MR_CLICK_PIXELS && std::abs(mouseCursorY - mrPressY) < MR_CLICK_PIXELS) {
        selBandBoxList->numShips = 0;
        mrBandRect = {0, 0, 0, 0};
        return;
    }
    mrBandRectSet(&mrBandRect, mrPressX, mrPressY);
    const MrKeys keys;
    const bool blocked = mrCommandsBlocked();
    if (keys.guard()) {
        mrBandPick(1, 0, 0);
        // While commands are blocked the list is emptied, so no ship stands in it as a target for
        // an order that could not be sent.
        if (blocked) {
            selBandBoxList->numShips = 0;
        }
    } else if (keys.ctrl) {
        mrBandPick(0, 1, 1);
        if (blocked) {
            selBandBoxList->numShips = 0;
        } else if (!keys.shift) {
            // Without Shift the pick is cut down to likely targets: first by the special rules
            // when no selected ship has a single-click special, then by mrKeepTargetsFor.
            MrList specials;
            if (selListFilterSingleClickSpecial(specials.list, selCurrent) == 0) {
                mrSpecialTargetsFilter();
            }
            mrKeepTargetsFor(selBandBoxList, selCurrent);
        }
    } else if (keys.alt) {
        mrBandPick(0, 0, 0);
    } else if (keys.special) {
        int32_t friendly = 0;
        mrSpecialBoxPick(&friendly);
    } else {
        // mrSelectionBox relies on this pick when it asks whether the box is empty.
        mrBandPick(1, 0, 0);
    }
}
