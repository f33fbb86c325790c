// The game view's key commands: a pressed key is mapped through the key
// bindings, so that an action moved to another key arrives under its default
// key, and dispatched; the releases of Shift, the special key and the zoom
// keys.
#include <cstdio>

#include "audio/speech.h"
#include "core/calllog.h"
#include "core/debug.h"
#include "core/main.h"
#include "core/maingame.h"
#include "core/mem.h"
#include "core/tweakfiles.h"
#include "ingame/chat.h"
#include "ingame/cm.h"
#include "ingame/io.h"
#include "ingame/mr.h"
#include "ingame/mrlocal.h"
#include "ingame/mv.h"
#include "ingame/rm.h"
#include "ingame/sm.h"
#include "ingame/tb.h"
#include "net/net.h"
#include "net/netcmd.h"
#include "orders/cmd.h"
#include "orders/formation.h"
#include "orders/sel.h"
#include "orders/sellist.h"
#include "orders/tactics.h"
#include "render/bink.h"
#include "render/camcmd.h"
#include "render/camera.h"
#include "render/shade.h"
#include "script/nis.h"
#include "script/qivpresent.h"
#include "script/sp.h"
#include "script/tut.h"
#include "shiptypes/probe.h"
#include "shiptypes/shiptypeops.h"
#include "ui/gp.h"
#include "ui/kb.h"
#include "universe/shipstatics.h"
#include "universe/univ.h"
#include "universe/univtick.h"

// Per program: the formation index continues from selection to selection.
int32_t mrFormationIndex = 0;
// Not null means that a Tab choice waits for mrPendingFormationApply. Only the null test matters
// there; the formation itself is taken from mrFormationIndex.
const char* mrFormationPending = nullptr;
// Universe time of the last Tab press, from which the wait before the order is counted.
float mrFormationTabTime = 0.0f;
// Separate from the pending choice, because mrFormationSet shows a name for an order it has
// already given.
int32_t mrFormationShown = 0;
float mrFormationShownTime = 0.0f;
// The ship last focused by the focus cycle, or null.
Ship* mrFocusCycleShip = nullptr;

namespace {

// Apart from the double middle click at 248, the values are Windows virtual-key numbers. Letters
// and digits are compared as their upper-case characters instead.
enum : int32_t {
    MR_KEY_TAB = 9,
    MR_KEY_ENTER = 13,
    MR_KEY_CAPS = 20,
    MR_KEY_ESCAPE = 27,
    MR_KEY_SPACE = 32,
    MR_KEY_PAGE_UP = 33,
    MR_KEY_PAGE_DOWN = 34,
    MR_KEY_HOME = 36,
    MR_KEY_LEFT = 37,
    MR_KEY_RIGHT = 39,
    MR_KEY_MIDDLE = 4,
    MR_KEY_MIDDLE_DOUBLE = 248,
    MR_KEY_GRAVE = 192,
    MR_KEY_F1 = 112,
    MR_KEY_F2 = 113,
    MR_KEY_F5 = 116,
    MR_KEY_F6 = 117,
    MR_KEY_F7 = 118,
    MR_KEY_F11 = 122,
    MR_KEY_F12 = 123,
    MR_KEY_LEFT_BRACKET = 219,
    MR_KEY_BACKSLASH = 220,
    MR_KEY_RIGHT_BRACKET = 221,
};

// Formations the Tab key cycles through (Delta to Sphere) and the custom one.
constexpr int32_t MR_FORMATION_CYCLE = 6;
// The first index past the Tab cycle, which runs from 0 to 5; F11 reaches it directly.
constexpr int32_t MR_FORMATION_CUSTOM = 6;
// What formationTypeOfShips is compared with to tell that the selected ships fly in no formation.
constexpr int32_t MR_NO_FORMATION = 7;
// Evasive, Neutral and Aggressive.
constexpr int32_t MR_TACTICS_COUNT = 3;

bool mrCampaignGame()
{
    return mainGameMode == MAIN_MODE_CAMPAIGN;
}

// Moves the camera to one ship through a temporary list, so the selection stays untouched.
void mrFocusOne(Ship* ship)
{
    MrList one;
    one.list->ship[one.list->numShips++] = ship;
    camCmdFocusNear(camCmdUniverse(), one.list);
}

// The escape menu, which pauses a game outside multiplayer.
void mrEscapeMenuOpen()
{
    if (!netMultiplayerGame) {
        univPaused = 1;
    }
    mrSound(MR_SOUND_PRESS);
    tbHide();
    tutGameMessage("SP_EscMenu");
    gpEscapeMenuOpen();
}

// One press undoes one thing, the first that applies: popup, scrolled-back chat, cinematic, move
// mode, band box, selection. Only when none applies does the menu open. With move mode on and
// ships selected, the menu thus takes three presses. The order of the tests is the priority.
void mrEscape()
{
    if (mrCampaignGame() && qivPopupLineCount() > 0) {
        qivPopupClear();
        return;
    }
    if (netMultiplayerGame && chatScrolledBack()) {
        chatHistoryScrollReset();
        return;
    }
    if (nisIsPlaying) {
        // While a fade or letterbox transition runs the skip is refused, yet the key is still used
        // up, so nothing behind the cinematic reacts.
        if (!nisFadeTransition && !nisLetterboxTransition) {
            nisSkipToEnd();
        }
        return;
    }
    if (mvMode != MV_OFF) {
        mvModeToggle();
        mrSound(MR_SOUND_LEAVE_MOVE);
        return;
    }
    if (mrLeftHoldHandler != mrIdleHold) {
        mrBandBoxCancel();
        return;
    }
    // With the command disabled, the selection is kept and the press goes on to the menu.
    if (selCurrent->numShips > 0 && tutCommandEnabled("CancelSelect")) {
        mrSound(MR_SOUND_PRESS);
        tutGameMessage("KB_SelectCancel");
        selCurrent->numShips = 0;
        ioSelectionUpdate();
        return;
    }
    mrEscapeMenuOpen();
}

// Only chooses, shows the name and restarts the wait; the order is given later by
// mrPendingFormationApply. Tabbing quickly through several formations therefore orders just the
// last.
void mrFormationCycle()
{
    if (selListFindParadeHost(selCurrent) >= 0) {
        mrFormationPending = formationNiceName(-1);
        mrFormationIndex = -1;
    } else {
        const int32_t current = formationTypeOfShips(&universe.orders, selCurrent);
        // Starts over at 0 for ships without a formation, but not while a choice is pending, or
        // every quick Tab would return to 0. Three fast presses on such ships give 0, 1, 2. The
        // parade's -1 also restarts at 0.
        if ((current == MR_NO_FORMATION && mrFormationPending == nullptr) || mrFormationIndex == -1) {
            mrFormationIndex = 0;
        } else if (mrKeyHeld(MR_KEY_SHIFT)) {
            // Steps back with wrap-around, from 0 to 5.
            mrFormationIndex = mrFormationIndex == 0 ? MR_FORMATION_CYCLE - 1 : mrFormationIndex - 1;
            tutGameMessage("KB_FormationPrevious");
        } else {
            mrFormationIndex = mrFormationIndex == MR_FORMATION_CYCLE - 1 ? 0 : mrFormationIndex + 1;
            tutGameMessage("KB_FormationNext");
        }
        mrFormationPending = formationNiceName(mrFormationIndex);
    }
    // Both times are equal, so the name disappears about when the formation is ordered.
    mrFormationShown = 1;
    mrFormationShownTime = universe.time;
    mrFormationTabTime = universe.time;
    mrSound(MR_SOUND_PRESS);
}

// At least 215/256 of a group's ships (one of one) are in the selection.
bool mrMostlySelected(const SelectionList* group)
{
    if (group->numShips == 0) {
        return false;
    }
    // Ten ships need 10 * 215 / 256 = 8. For one ship the division would give 0 and always match,
    // hence the special case.
    const int32_t need = group->numShips == 1 ? 1 : group->numShips * 215 / 256;
    int32_t found = 0;
    for (int32_t i = 0; i < group->numShips; i++) {
        found += selListHasShip(selCurrent, group->ship[i]);
    }
    return found >= need;
}

// Replaces the selection with the group. An empty group leaves the selection alone, and if nothing
// of the group ends up selected, there is neither sound nor speech nor camera move.
void mrGroupSelect(int32_t group, bool focus)
{
    SelectionList* list = selHotkeyGroups[group];
    if (list->numShips == 0) {
        return;
    }
    tutGameMessage(focus ? "KB_GroupFocus" : "KB_GroupSelect");
    // Taken before the selection is made; this ship speaks for the group.
    Ship* first = list->ship[0];
    selHotkeyGroupSelect(list);
    selHotkeyGroupMark(group);
    ioSelectionUpdate();
    if (selCurrent->numShips > 0) {
        if (focus) {
            camCmdFocusNear(camCmdUniverse(), selCurrent);
        }
        mrSound(MR_SOUND_PRESS);
        mrSpeakShip(first, MR_SPEECH_GROUP_SELECTED, group);
    }
}

// The modifiers are tested in a fixed order: Ctrl assigns, Alt selects and focuses, Shift adds to
// the selection. Without them, a second press of the same digit focuses as well.
void mrHotkeyGroup(int32_t key, int32_t group)
{
    SelectionList* list = selHotkeyGroups[group];
    if (mrKeyHeld(MR_KEY_CTRL)) {
        if (selCurrent->numShips == 0) {
            return;
        }
        tutGameMessage("KB_GroupAssign");
        // The order matters here. The old members lose their mark while the list still names them,
        // and the comparison comes before the copy, after which group and selection would always
        // match.
        selHotkeyGroupUnmark(group);
        const bool same = mrMostlySelected(list);
        selListCopy(list, selCurrent);
        selHotkeyGroupMark(group);
        mrSound(MR_SOUND_NEXT);
        mrSpeakPlayer(nullptr, same ? MR_SPEECH_GROUP_ASSIGNED_AGAIN : MR_SPEECH_GROUP_ASSIGNED, group);
    } else if (mrKeyHeld(MR_KEY_ALT)) {
        mrGroupSelect(group, true);
    } else if (mrKeyHeld(MR_KEY_SHIFT)) {
        if (list->numShips > 0) {
            tutGameMessage("KB_GroupAddSelect");
        }
        for (int32_t i = list->numShips - 1; i >= 0; i--) {
            Ship* ship = list->ship[i];
            // Members without a blob or not selectable are passed over, but they stay in the
            // group.
            if (ship->blob != nullptr && (ship->flags & SOF_Selectable) != 0) {
                selShipAdd(selCurrent, ship);
            }
        }
        selHotkeyGroupMark(group);
        ioSelectionUpdate();
        if (list->numShips > 0) {
            mrSound(MR_SOUND_PRESS);
            mrSpeakShip(list->ship[0], MR_SPEECH_GROUP_SELECTED, group);
        }
    } else if (key == mrLastKey && universe.time <= mrLastKeyTime + mrNumberDoublePressTime) {
        // mrKeyCommand records the key only after dispatching it, so mrLastKey still holds the
        // press before this one.
        tutGameMessage("KB_GroupSelectFocus");
        mrGroupSelect(group, true);
    } else {
        mrGroupSelect(group, false);
    }
}

// Acts on the first selected ship that shows a group number, then returns. If the selection is
// exactly that group, the group is deleted; otherwise the selected ships are taken out of their
// groups.
void mrHotkeyGroupDelete()
{
    for (int32_t i = 0; i < selCurrent->numShips; i++) {
        Ship* ship = selCurrent->ship[i];
        // The field holds the group number plus one, so 0 means no number shown and 3 means group
        // 2.
        const int32_t shown = ship->hotkeyBits & SEL_HOTKEY_SHOWN_MASK;
        if (shown == 0) {
            continue;
        }
        const int32_t group = shown - 1;
        MrList a;
        MrList b;
        selListCopy(a.list, selCurrent);
        selListCopy(b.list, selHotkeyGroups[group]);
        // A full match counts only if the very first selected ship carries the number.
        if (i == 0 && !selListsDiffer(a.list, b.list)) {
            mrSound(MR_SOUND_PRESS);
            selHotkeyGroupUnmark(group);
            selHotkeyGroups[group]->numShips = 0;
            tutGameMessage("KB_GroupDelete");
        } else {
            selHotkeyGroupsRemoveSelected();
        }
        return;
    }
}

// Shows the popup and gives the order to the whole selection. Both callers make sure first that
// something is selected.
void mrTacticsSet(int32_t tactics)
{
    tacticsMenuPopup(tactics);
    netcmdTacticsSet(&universe.orders, selCurrent, tactics);
}

void mrTacticsStep(int32_t step, const char* event)
{
    if (mrKeyHeld(MR_KEY_SHIFT) || selCurrent->numShips == 0) {
        return;
    }
    // The first ship's tactics decide for all. Adding the count keeps the remainder from going
    // negative: stepping back from 0 gives (0 - 1 + 3) % 3 = 2.
    const int32_t tactics = (selCurrent->ship[0]->tactics + step + MR_TACTICS_COUNT) % MR_TACTICS_COUNT;
    mrSound(MR_SOUND_PRESS);
    tutGameMessage(event);
    mrTacticsSet(tactics);
}

// Selects through a band box as large as the screen. If that yields the same ships as before, the
// selection is cleared instead, so the key works as a toggle.
void mrSelectEveryone()
{
    MrList before;
    // The pick writes straight into selCurrent, so the old selection must be copied first to be
    // compared afterwards.
    selListCopy(before.list, selCurrent);
    const SelRect screen = {0, 0, mainScreenWidth, mainScreenHeight};
    selBandBoxPick(universe.drawList.head, camCurrent, &screen, selCurrent->ship, &selCurrent->numShips, 1, 0, 0);
    ioSelectionUpdate();
    MrList now;
    selListCopy(now.list, selCurrent);
    if (before.list->numShips > 0 && !selListsDiffer(before.list, now.list)) {
        selCurrent->numShips = 0;
    }
    selBandBoxList->numShips = 0;
    ioSelectionUpdate();
    mrSound(MR_SOUND_PRESS);
}

// One ship that is attacking or using its special ability is enough to send the whole selection.
// If none has such an order, the first ship speaks a refusal and nothing is ordered.
void mrKamikaze()
{
    if (!selListKeepStrikeAndCollectors(selCurrent) || !mrNoModifiersHeld()) {
        return;
    }
    tutGameMessage("KB_Kamikaze");
    for (int32_t i = 0; i < selCurrent->numShips; i++) {
        const GroupOrder* order = cmdShipOrderGet(&universe.orders, selCurrent->ship[i]);
        if (order != nullptr && (order->type == ORDER_ATTACK || order->type == ORDER_SPECIAL)) {
            mrSound(MR_SOUND_PRESS);
            netcmdKamikazeShips(&universe.orders, selCurrent);
            return;
        }
    }
    mrSpeakShip(selCurrent->ship[0], MR_SPEECH_KAMIKAZE_REFUSED, 0);
}

void mrPause()
{
    // The message goes out even when the command is disabled and no pause follows.
    tutGameMessage("KB_Pause");
    if (!tutCommandEnabled("PauseGame")) {
        return;
    }
    // Move mode is left before the game pauses; resuming does not touch it.
    if (!univPaused && mvMode != MV_OFF) {
        mvModeToggle();
    }
    univPaused = univPaused ? 0 : 1;
    debugPrint(univPaused ? "\nPause ON" : "\nPause OFF");
    mrSound(MR_SOUND_PRESS);
}

// The ship types that the focus cycle stops at; a type not listed is passed over by
// mrFocusCycleNext.
bool mrFocusCycleType(int32_t type)
{
    switch (type) {
    case Carrier:
    case Mothership:
    case P1Mothership:
    case P2Mothership:
    case P3Megaship:
    case FloatingCity:
    case ResearchStation:
    case JunkYardHQ:
        return true;
    default:
        return false;
    }
}

// Moves on only if the camera already stands on the remembered ship; otherwise it returns there
// first. After looking elsewhere, one press goes back to the last ship and the next press goes on
// to another.
void mrFocusCycle()
{
    if (!tutCommandEnabled("MothershipFocus")) {
        return;
    }
    if (mrFocusCycleShip == nullptr || mrFocusIsShip(mrFocusCycleShip)) {
        // The result is null when no other ship qualifies. This press then does nothing, and the
        // next one starts again from the mothership.
        mrFocusCycleShip = mrFocusCycleNext(mrFocusCycleShip);
    }
    if (mrFocusCycleShip != nullptr && (mrFocusCycleShip->flags & SOF_Dead) == 0) {
        mrFocusOne(mrFocusCycleShip);
        mrSound(MR_SOUND_PRESS);
        tutGameMessage("KB_FocusMothership");
    }
}

// True while the ship is one of the universe's (a speaker may have left
// play without the speech module hearing of it).
bool mrShipInPlay(const Ship* ship)
{
    // The pointers are compared before anything is read through them, so a speaker that has left
    // the list is never dereferenced.
    for (const ListNode* node = universe.ships.head; node != nullptr; node = node->next) {
        if (node->object == ship) {
            return (ship->flags & SOF_Dead) == 0;
        }
    }
    return false;
}

// Enter: the camera to whoever spoke last, a hot-key group (selected) or
// a ship (alone, the selection kept).
void mrFocusLastSpeaker()
{
    // A valid group number takes precedence over the ship. An empty group ends the matter without
    // falling back to the ship.
    const int32_t group = speechLastSpeakerGroup;
    if (group >= 0 && group < SEL_HOTKEY_GROUPS) {
        SelectionList* list = selHotkeyGroups[group];
        if (list->numShips == 0) {
            return;
        }
        tutGameMessage("KB_FocusLast");
        selHotkeyGroupSelect(list);
        selHotkeyGroupMark(group);
        ioSelectionUpdate();
        if (selCurrent->numShips > 0) {
            mrSound(MR_SOUND_PRESS);
            camCmdFocusNear(camCmdUniverse(), selCurrent);
        }
        return;
    }
    Ship* ship = speechLastSpeaker;
    if (ship == nullptr || !mrShipInPlay(ship)) {
        return;
    }
    debugPrintf("Focus on last ship: shipptr %d\n", int(ship->shipId));
    tutGameMessage("KB_FocusLast");
    mrSound(MR_SOUND_PRESS);
    mrFocusOne(ship);
}

// The dispatch table of the translated codes.
void mrKeyDispatch(int32_t key)
{
    const bool none = mrNoModifiersHeld();
    const bool alt = mrKeyHeld(MR_KEY_ALT);
    const bool ctrl = mrKeyHeld(MR_KEY_CTRL);
    const bool shift = mrKeyHeld(MR_KEY_SHIFT);
    // Digits are handled before the switch, as mrHotkeyGroup reads the modifiers itself.
    if (key >= '0' && key <= '9') {
        mrHotkeyGroup(key, key - '0');
        return;
    }
    switch (key) {
    case MR_KEY_TAB:
        if (selCurrent->numShips >= 2) {
            mrFormationCycle();
        }
        break;
    case MR_KEY_SHIFT:
        // While the right button is held, Shift does not start the height change; mrKeyRelease
        // applies the same test.
        if (mrRightHoldHandler == mrIdleHold) {
            mvHeightKey(1);
        }
        break;
    case MR_KEY_ESCAPE:
        mrEscape();
        break;
    case MR_KEY_SPACE:
        tutGameMessage("KB_Sensors");
        SensorsManager(nullptr, nullptr);
        break;
    case MR_KEY_PAGE_UP:
    case MR_KEY_PAGE_DOWN:
        if (netMultiplayerGame) {
            key == MR_KEY_PAGE_UP ? chatHistoryPageBack() : chatHistoryPageForward();
        }
        break;
    case MR_KEY_ENTER:
        mrFocusLastSpeaker();
        break;
    case MR_KEY_HOME:
        tutGameMessage("KB_FocusMothership");
        mrFocusCycle();
        break;
    case MR_KEY_LEFT:
        if (alt) {
            camCmdFocusPrevious(camCmdUniverse());
            mrSound(MR_SOUND_BACK);
            tutGameMessage("KB_CancelFocus");
        }
        break;
    case MR_KEY_RIGHT:
        if (alt) {
            camCmdFocusForward(camCmdUniverse());
            mrSound(MR_SOUND_NEXT);
            tutGameMessage("KB_ForwardFocus");
        }
        break;
    case 'B':
        // The build screen stays closed during the playback of a recorded game.
        if (none && !netPlayback) {
            tutGameMessage("KB_Build");
            CSM_Build(nullptr, nullptr);
        }
        break;
    case 'C':
        if (none) {
            camCmdFocusPrevious(camCmdUniverse());
            mrSound(MR_SOUND_BACK);
            tutGameMessage("KB_CancelFocus");
        }
        break;
    case 'D':
        if (none) {
            tutGameMessage("KB_Dock");
            CSM_Dock(nullptr, nullptr);
        }
        break;
    case 'E':
        if (none && tutCommandEnabled("BandSelect")) {
            tutGameMessage("KB_SelectEveryone");
            mrSelectEveryone();
        }
        break;
    case 'H':
        if (none) {
            tutGameMessage("KB_Harvest");
            CSM_Harvest(nullptr, nullptr);
        }
        break;
    case 'I':
        tutGameMessage("KB_Retire");
        CSM_Retire(nullptr, nullptr);
        break;
    case 'J':
        mrHyperspaceKey();
        break;
    case 'K':
        mrKamikaze();
        break;
    case 'M':
        if (alt) {
            mrFocusCycle();
        } else if (none) {
            tutGameMessage("KB_Move");
            CSM_Move(nullptr, nullptr);
        }
        break;
    case 'L':
        if (none) {
            tutGameMessage("KB_Launch");
            CSM_Launch(nullptr, nullptr);
        }
        break;
    case 'P':
        if (!netMultiplayerGame && none) {
            mrPause();
        }
        break;
    case 'R':
        if (none) {
            tutGameMessage("KB_Research");
            CSM_Research(nullptr, nullptr);
        }
        break;
    case 'S':
        if (none) {
            tutGameMessage("KB_Scuttle");
            CSM_Scuttle(nullptr, nullptr);
        }
        break;
    case 'T':
        if (netMultiplayerGame && !shift) {
            chatEntryOpen(ctrl ? 1 : 0);
        }
        break;
    case 'V':
        if (none) {
            camCmdFocusForward(camCmdUniverse());
            mrSound(MR_SOUND_NEXT);
            tutGameMessage("KB_ForwardFocus");
        }
        break;
    case MR_KEY_MIDDLE:
    case 'F':
    case MR_KEY_MIDDLE_DOUBLE:
        if (alt) {
            mrFocusCycle();
        } else if (none && selCurrent->numShips > 0) {
            mrSound(MR_SOUND_PRESS);
            MrList focus;
            // Docked ships are added to a copy, so the camera takes them in without their becoming
            // selected.
            selListCopy(focus.list, selCurrent);
            selListAddDockedShips(focus.list);
            camCmdFocusNear(camCmdUniverse(), focus.list);
            tutGameMessage("KB_Focus");
        }
        break;
    case 'Z':
        // The press only clears the mark. The order is given on release, in mrKeyRelease, unless
        // the mark was set in between.
        mrSpecialKeyUsed = 0;
        break;
    case 107:
    case 187:
        mrSound(MR_SOUND_PRESS);
        // Stays set until mrKeyRelease sees the same key go up.
        camKeyZoomInHeld = 1;
        break;
    case 109:
    case 189:
        mrSound(MR_SOUND_PRESS);
        camKeyZoomOutHeld = 1;
        break;
    case MR_KEY_F1:
        if (!ctrl) {
            camCmdFleetViewToggle(camCmdUniverse());
            tutGameMessage("KB_FleetView");
        } else if (!netMultiplayerGame && !alt) {
            tacticsShutdown();
            tacticsStartup();
        }
        break;
    case MR_KEY_F2:
    case MR_KEY_F2 + 1:
    case MR_KEY_F2 + 2: {
        static const char* const commands[] = {"Evasive", "Neutral", "Agressive"};
        static const char* const events[] = {"KB_TacticsEvasive", "KB_TacticsNeutral", "KB_TacticsAggressive"};
        // F2, F3 and F4 have consecutive codes, so the difference from 0 to 2 is both the index
        // into the two tables and the tactics value.
        const int32_t tactics = key - MR_KEY_F2;
        if (selCurrent->numShips > 0 && tutCommandEnabled(commands[tactics])) {
            tutGameMessage(events[tactics]);
            mrTacticsSet(tactics);
            mrSound(MR_SOUND_NEXT);
        }
        break;
    }
    case MR_KEY_F12:
        mrEscapeMenuOpen();
        break;
    case MR_KEY_GRAVE:
        if (shift) {
            mrSound(MR_SOUND_PRESS);
            selCurrent->numShips = 0;
            ioSelectionUpdate();
            tutGameMessage("KB_SelectNone");
        } else if (ctrl) {
            mrHotkeyGroupDelete();
        } else if (tutCommandEnabled("CancelCommand")) {
            netcmdPendingMoveRun();
            mrSound(MR_SOUND_PRESS);
            tutGameMessage("KB_Undo");
        }
        break;
    case MR_KEY_LEFT_BRACKET:
        if (shift) {
            shadeDarken();
        } else {
            mrTacticsStep(-1, "KB_TacticsPrevious");
        }
        break;
    case MR_KEY_BACKSLASH:
        // Turbo runs a recorded or played-back game faster; a live network
        // game keeps its pace unless it is paused.
        if (!netMultiplayerGame || netPlayback || univPaused) {
            netPlaybackTurbo = netPlaybackTurbo ? 0 : 1;
            debugPrintf(netPlaybackTurbo ? "\nTurbo ON" : "\nTurbo OFF");
        }
        break;
    case MR_KEY_RIGHT_BRACKET:
        if (shift) {
            shadeBrighten();
        } else {
            mrTacticsStep(1, "KB_TacticsNext");
        }
        break;
    default:
        if (key >= MR_KEY_F5 && key <= MR_KEY_F11) {
            if (shift && key == MR_KEY_F6) {
                gpQuickSave();
            } else if (shift && key == MR_KEY_F7) {
                gpQuickLoad();
            }
            if (selCurrent->numShips >= 2) {
                // F5 to F11 have consecutive codes and give formations 0 to 6 at once, without the
                // wait that Tab has: F7 gives 118 - 116 = 2. Fewer than two ships get no
                // formation.
                mrFormationSet(key - MR_KEY_F5);
            }
        }
        break;
    }
}

} // namespace

// True only for a single selected probe that has not been dispatched yet.
bool mrProbeMoveCheck()
{
    return selCurrent->numShips == 1 && selCurrent->ship[0]->shipType == Probe &&
           !probeDispatched(selCurrent->ship[0]);
}

// A probe's move is given in the sensors manager, which is opened first if need be.
void mrProbeMoveStart()
{
    if (!smOpen) {
        SensorsManager(nullptr, nullptr);
    }
    // While the view is zooming or input is locked, the call ends without entering move mode.
    if (smZoomingIn || smZoomingOut || spGameInputLocked) {
        return;
    }
    // mvModeToggle would leave the mode if it were already on, so a repeated call must not reach
    // it.
    if (mvMode == MV_OFF) {
        mvModeToggle();
    }
}

// Narrows the selection to ships that can take a move order, sends a lone undispatched probe to
// its own path, and then toggles move mode. Used while the mode is on, it leaves it.
void mrMoveKey()
{
    selListMakeMovable(selCurrent);
    selListDropDocking(selCurrent, ORDER_MOVE);
    if (selCurrent->numShips == 1 && selCurrent->ship[0]->shipType == Probe) {
        if (mrProbeMoveCheck()) {
            mrProbeMoveStart();
            return;
        }
        mrSound(MR_SOUND_BACK);
    }
    // Move mode does not start in the middle of a mouse drag or with nothing left to move.
    if (mrLeftHoldHandler != mrIdleHold || mrRightHoldHandler != mrIdleHold || selCurrent->numShips == 0) {
        return;
    }
    selCurrentCentreCompute();
    // Without a camera the selection's own centre is used, which makes the distance 0 and keeps
    // the move in the normal view.
    const Vector3 lookAt = camCurrent != nullptr ? camCurrent->lookatpoint : selCentre;
    const Vector3 d = {selCentre.x - lookAt.x, selCentre.y - lookAt.y, selCentre.z - lookAt.z};
    // Ships far from the point the camera looks at are moved through the sensors manager. The sum
    // of squares is compared directly; no root is taken.
    if (mvMode == MV_OFF && d.x * d.x + d.y * d.y + d.z * d.z > static_cast<float>(MAX_MOVE_DISTANCE)) {
        SensorsManager(nullptr, nullptr);
        mvModeToggle();
        return;
    }
    if (mvMode != MV_OFF) {
        mrSound(MR_SOUND_LEAVE_MOVE);
    }
    // In a mixed selection the probes are left out and the other ships move without them.
    selListDropProbes(selCurrent);
    mvModeToggle();
}

// Entry point for a pressed key. Cinematic skipping tests the raw code; everything after it works
// on the translated one.
void mrKeyCommand(int32_t rawKey)
{
    if (!mainGameRunning) {
        return;
    }
    if (nisIsPlaying && (rawKey == MR_KEY_ESCAPE || rawKey == MR_KEY_SPACE || rawKey == MR_KEY_ENTER) &&
        (!mrCampaignGame() || binkPlaying)) {
        mrEscape();
    }
    const int32_t key = kbKeyTranslate(rawKey);
    // Tested ahead of the suspension, so the tactical display can be switched even while other key
    // input is suspended.
    if (key == MR_KEY_CAPS) {
        mrTacticalDisplay = mrTacticalDisplay ? 0 : 1;
        mrSound(mrTacticalDisplay ? MR_SOUND_TACTICAL_ON : MR_SOUND_TACTICAL_OFF);
        tutGameMessage(mrTacticalDisplay ? "KB_TacticalDisplayOn" : "KB_TacticalDisplayOff");
    } else if (mrKeyInputSuspended) {
        // A key ignored here is not recorded either and cannot count as the first half of a double
        // press.
        return;
    } else {
        mrKeyDispatch(key);
    }
    // Recorded after the dispatch on purpose: mrHotkeyGroup compares the new digit with the
    // previous key and its time.
    mrLastKey = key;
    mrLastKeyTime = universe.time;
}

// Translates like the press does, so a rebound key releases what it started. Suspended input is
// not tested here, so a zoom key that goes up meanwhile does not stay held.
void mrKeyRelease(int32_t rawKey)
{
    const int32_t key = kbKeyTranslate(rawKey);
    switch (key) {
    case MR_KEY_SHIFT:
        if (mrRightHoldHandler == mrIdleHold) {
            mvHeightKey(0);
            ioSelectMarked(1);
        }
        break;
    case 'Z':
        // The order needs a selection, no left-button hold, and a special key that was not used
        // for something else since its press.
        if (selCurrent->numShips > 0 && mrLeftHoldHandler == mrIdleHold && !mrSpecialKeyUsed) {
            MrList ships;
            selListCopy(ships.list, selCurrent);
            // The filter works on a copy; ships without a special ability drop out of the order
            // but stay selected.
            if (selListFilterCanSpecial(ships.list) > 0) {
                tutGameMessage("KB_Special");
                netcmdSpecialShips(&universe.orders, ships.list, nullptr);
            }
        }
        break;
    case 107:
    case 187:
        camKeyZoomInHeld = 0;
        break;
    case 109:
    case 189:
        camKeyZoomOutHeld = 0;
        break;
    default:
        break;
    }
}

// Orders a formation at once, with 0 to 5 as in the Tab cycle and 6 for the custom one. A parade
// host in the selection turns the order into a parade, whatever was asked for.
void mrFormationSet(int32_t formation)
{
    if (!tutCommandEnabled("Formation")) {
        return;
    }
    selListDropProbes(selCurrent);
    // This bare prefix is what is sent when no ship is left after the probes are dropped.
    char event[64] = "Game_Formation_";
    if (selCurrent->numShips > 0) {
        Ship* first = selCurrent->ship[0];
        mrSound(MR_SOUND_PRESS);
        if (selListFindParadeHost(selCurrent) < 0) {
            mrFormationIndex = formation;
            // The custom formation's 6 is spoken as 7, because 6 is the parade's line.
            mrSpeakShip(first, MR_SPEECH_FORMATION, formation == MR_FORMATION_CUSTOM ? 7 : formation);
            netcmdFormationSet(&universe.orders, selCurrent, formation);
            const char* name = formationTypeName(formation);
            std::snprintf(event, sizeof event, "Game_Formation_%s", name != nullptr ? name : "");
        } else {
            mrFormationIndex = -1;
            mrSpeakShip(first, MR_SPEECH_FORMATION, 6);
            netcmdParadeShips(&universe.orders, selCurrent);
            std::snprintf(event, sizeof event, "Game_Formation_%s", formationNiceName(-1));
        }
    }
    mrFormationShown = 1;
    mrFormationShownTime = universe.time;
    tutGameMessage(event);
    // Drops an earlier Tab choice, which would otherwise replace this formation when its second
    // was up.
    mrFormationPending = nullptr;
}

// Gives 1 only if the camera is focused on this ship alone; no focus or a group gives 0.
int32_t mrFocusIsShip(const Ship* ship)
{
    const SelectionList* focus = camCmdFocusShips(camCmdUniverse());
    return focus != nullptr && focus->numShips == 1 && focus->ship[0] == ship ? 1 : 0;
}

// Walks the universe's ship list as a ring and returns the current player's next selectable ship
// of a cycle type. Starting from a ship, it begins behind it and gives null on coming back to it.
// From A, with an enemy B and an eligible C behind it, it passes B and returns C.
Ship* mrFocusCycleNext(Ship* from)
{
    LinkedList& ships = universe.ships;
    if (ships.head == nullptr) {
        return nullptr;
    }
    ListNode* start = nullptr;
    bool includeStart = false;
    if (from == nullptr) {
        Ship* mothership = universe.curPlayer != nullptr ? universe.curPlayer->mothership : nullptr;
        // Without a starting ship the player's mothership is the first candidate; if there is
        // none, the walk begins at the head of the list.
        start = mothership != nullptr ? &mothership->shipsNode : ships.head;
        includeStart = true;
    } else {
        start = from->shipsNode.next != nullptr ? from->shipsNode.next : ships.head;
    }
    ListNode* node = start;
    // Bounded by the number of ships, so the walk ends after one lap even if nothing qualifies.
    for (uint32_t step = 0; step < ships.count; step++) {
        auto* ship = static_cast<Ship*>(node->object);
        if (ship == from) {
            return nullptr;
        }
        if ((step > 0 || includeStart || from != nullptr) && ship->owner == universe.curPlayer &&
            (ship->flags & SOF_Selectable) != 0 && mrFocusCycleType(ship->shipType)) {
            return ship;
        }
        node = node->next != nullptr ? node->next : ships.head;
    }
    return nullptr;
}

// Must run before a ship's memory goes away, as mrFocusCycle reads the remembered ship's flags.
// The cycle then starts again from the mothership.
void mrFocusCycleForget(Ship* ship)
{
    CALL_TRACE();
    if (mrFocusCycleShip == ship) {
        mrFocusCycleShip = nullptr;
    }
}
