// The sensors map's mouse and keys: picking ships by a click or a band box
// (which zooms back into the game view onto them), the camera drag and the
// wheel, the hot-key groups, and dispatching the selection by a move order
// or, in hyperspace mode, by a jump paid in resource units.
#include <cmath>
#include <cstring>

#include "audio/chatter.h"
#include "audio/soundevent.h"
#include "audio/speech.h"
#include "core/kbd.h"
#include "core/main.h"
#include "core/mem.h"
#include "core/tweakfiles.h"
#include "ingame/io.h"
#include "ingame/mr.h"
#include "ingame/mv.h"
#include "ingame/sm.h"
#include "ingame/smlocal.h"
#include "net/netcmd.h"
#include "orders/cmdentry.h"
#include "orders/sel.h"
#include "orders/sellist.h"
#include "render/camcmd.h"
#include "render/camera.h"
#include "script/tut.h"
#include "ui/fe.h"
#include "ui/mouse.h"
#include "ui/region.h"
#include "universe/univ.h"
#include "universe/univdraw.h"

namespace {

// Turns the map viewport's events into picks, orders and camera drags. smViewportProcess receives
// the events, swaps smMoveHandler and smDragHandler to suit the button held down, and on a left
// release either dispatches the selection or picks ships. Picks and group focus gather their ships
// in one shared buffer, which smFocusZoomIn copies to smFocusList before it starts the zoom.
// smDragHandler being smIdleHold is the sign, tested throughout, that no camera drag is running.
constexpr int32_t SM_CLICK_PIXELS = 6;
constexpr uint32_t SM_SOUND_ZOOM_IN = 281, SM_SOUND_GROUP = 264;
constexpr uint32_t SM_SPEECH_MOVE = 0x0400044F, SM_SPEECH_MOTHERSHIP_MOVE = 0x04000898,
                   SM_SPEECH_PROBE_SENT = 0x0400088D;
constexpr uint32_t SM_SPEECH_GROUP_SELECTED = 0x0480044D;
constexpr int32_t SM_CHATTER_NO_RESOURCES = 38;
constexpr uint16_t SM_ORDER_HYPERSPACE = 10;
constexpr uint32_t SOF_UNSELECTABLE = 0x4000000;
constexpr int32_t SM_KEY_MIDDLE = 4, SM_KEY_SHIFT = 16, SM_KEY_ALT = 18, SM_KEY_F = 70;

// Per opening: a left press waits for its release; the band box (zero when
// none); the ships picked before they become the focus list.
int32_t smLeftPressed = 0;
SelRect smBandBox = {0, 0, 0, 0};
SelectionList* smSelectionBuffer = nullptr;

// The first call allocates the list and empties it; later calls return it with whatever ships it
// still holds, until smPickStateReset frees it.
SelectionList* smBuffer()
{
    if (smSelectionBuffer == nullptr) {
        smSelectionBuffer = static_cast<SelectionList*>(memAlloc(SEL_LIST_BYTES(SEL_FIXED_CAPACITY), 0));
        smSelectionBuffer->numShips = 0;
        smSelectionBuffer->reserved = 0;
    }
    return smSelectionBuffer;
}

// Commands are restricted in a tutorial alone; in other games this is false without asking.
bool smTutorialForbids(const char* command)
{
    return tutorialGame != 0 && tutCommandEnabled(command) == 0;
}

// Tells a click from a band box. With a limit of 6, a pointer 5 pixels off on both axes is still a
// click, while 6 on either axis makes a box.
bool smNearPress()
{
    return std::abs(mouseCursorX - mrPressX) < SM_CLICK_PIXELS && std::abs(mouseCursorY - mrPressY) < SM_CLICK_PIXELS;
}

bool smKeyHeld(int32_t key)
{
    return (kbdLatchedState[key] & KBD_DOWN) != 0;
}

// The cursor stays inside the map while a button is held; both button releases in
// smViewportProcess lift the limit again.
void smMouseConfine()
{
    const PrimRect& v = smViewRect;
    mouseClipRectSet(&v);
}

void smSpeakPlayer(Ship* ship, uint32_t event)
{
    speechEventRequest(ship, event, 0, 0, universe.curPlayerIndex, 0, 5.0f, 0);
}

// A release while the destination is being placed gives the order.
void smDispatch()
{
    // Comes first so that the count, the cost and the speaking ship are taken from ships that can
    // go. It edits selCurrent itself, so the dropped ships stay out of the selection.
    selListDropImmobile(selCurrent);
    if (selCurrent->numShips > 0) {
        const Vector3 to = mvHeightOffset == 0.0f ? mvPlanePoint : mvDestination;
        // A destination with a NaN in it gives no order, yet placing still ends below.
        if (!std::isnan(to.x) && !std::isnan(to.y) && !std::isnan(to.z)) {
            Ship* first = selCurrent->ship[0];
            // Tested before hyperspace mode, so a probe goes out by a plain move order even when
            // that mode is on.
            if (mrProbeMoveCheck()) {
                netcmdMoveShips(&universe.orders, selCurrent, selCentre, to);
                smSpeakPlayer(first, SM_SPEECH_PROBE_SENT);
            } else if (smHyperspaceMode != 0) {
                // The cost depends on the straight distance from the selection's centre: an offset
                // of (3000, 4000, 0) counts as 5000.
                const float distance = std::sqrt(vecLengthSquared(vecSub(selCentre, to)));
                const int32_t cost = cmdHyperspaceCostGet(distance, selCurrent);
                const PlayerRecord* player = universe.curPlayer;
                // Resource units equal to the cost are enough. The balance is compared here, not
                // reduced.
                if (player != nullptr && player->resourceUnits >= cost) {
                    netcmdHyperspaceShips(&universe.orders, selCurrent, selCentre, to);
                } else if (chatterCanSay(SM_CHATTER_NO_RESOURCES, first) != 0) {
                    chatterSay(-1, SM_CHATTER_NO_RESOURCES, first, 0);
                }
            } else {
                netcmdMoveShips(&universe.orders, selCurrent, selCentre, to);
                if (first->shipType == Mothership) {
                    smSpeakPlayer(first, SM_SPEECH_MOTHERSHIP_MOVE);
                } else {
                    speechEventRequest(first, SM_SPEECH_MOVE, 0, -1, -1, 0, 0.0f, 0);
                }
            }
            // Has to run before smHyperspaceMode is cleared, because the mode tells which of the
            // two buttons to release.
            feToggleStateSet(smHyperspaceMode != 0 ? "SM_Hyperspace" : "SM_Dispatch", 0);
        }
    }
    // Reached with or without an order, so a release ends the placing either way.
    mvModeToggle();
    smHyperspaceMode = 0;
}

// A release without a move being placed picks ships and zooms onto them.
void smPick()
{
    SelRect box;
    UnivObject* under = nullptr;
    if (smNearPress()) {
        // A click is widened to a small box. The halves are whole numbers, so a width of 9 reaches
        // 4 pixels to either side.
        const int32_t hw = smTweaks.selectionWidth / 2, hh = smTweaks.selectionHeight / 2;
        box = {mouseCursorX - hw, mouseCursorY - hh, mouseCursorX + hw, mouseCursorY + hh};
        under = selObjectUnderMouse(universe.allObjects.head, &smCamera, mouseCursorX, mouseCursorY, 0, 0);
        // Another player's ship under the cursor does not count while camPlayerOut is 0; objects
        // other than ships are kept here and sorted out further down.
        if (under != nullptr && camPlayerOut == 0 && under->objtype == OBJ_ShipType &&
            static_cast<Ship*>(under)->owner != universe.curPlayer) {
            under = nullptr;
        }
    } else {
        mrBandRectSet(&box, mrPressX, mrPressY);
    }
    smBandBox = box;
    // A camera drag in progress rules out a pick, though the box has been stored by now.
    if (smDragHandler != smIdleHold) {
        return;
    }
    SelectionList* buffer = smBuffer();
    selBandBoxPick(universe.allObjects.head, &smCamera, &box, buffer->ship, &buffer->numShips, 0, 0, 0);
    if (camPlayerOut == 0) {
        selListKeepFriendly(buffer, universe.curPlayer);
        smSelectionDropUnselectable(buffer);
    }
    // Added after the list was filtered, so the unselectable test is repeated for this ship; its
    // owner was settled above.
    if (under != nullptr && under->objtype == OBJ_ShipType && (under->flags & SOF_UNSELECTABLE) == 0) {
        selShipAdd(buffer, static_cast<Ship*>(under));
    }
    smFocusZoomIn();
}

// Placing a move goes before picking. smLeftPressed is set by a press that began on the map with
// no drag running, so a stray release picks nothing.
void smLeftRelease()
{
    if (mvMode == MV_PLANE || mvMode == MV_HEIGHT) {
        smDispatch();
        return;
    }
    if (smLeftPressed != 0 && smFleetIntel == 0) {
        smPick();
    }
}

void smGroupFocus(SelectionList* group)
{
    if (group->numShips == 0) {
        return;
    }
    selListCopy(selCurrent, group);
    // The buffer is filled before the hyperspace filter runs: the camera focuses on the whole
    // group, while selCurrent loses the ships that cannot jump.
    selListCopy(smBuffer(), selCurrent);
    if (smHyperspaceMode != 0) {
        selListDropNoHyperspace(selCurrent);
    }
    smFocusZoomIn();
}

void smHotkeyGroup(int32_t key, int32_t group)
{
    SelectionList* list = selHotkeyGroups[group];
    if (smKeyHeld(SM_KEY_ALT)) {
        // Three cases in order: Alt with the digit focuses at once, the same digit again within
        // mrNumberDoublePressTime focuses too, and a first press selects the group if it has
        // ships.
        smGroupFocus(list);
    } else if (key == mrLastKey && universe.time <= mrLastKeyTime + mrNumberDoublePressTime) {
        tutGameMessage("KB_GroupSelectFocus");
        smGroupFocus(list);
    } else if (list->numShips > 0) {
        tutGameMessage("KB_GroupSelect");
        // Taken from the group rather than from selCurrent, so the speaker is known even if the
        // hyperspace filter then drops that ship.
        Ship* first = list->ship[0];
        selHotkeyGroupSelect(list);
        selHotkeyGroupMark(group);
        if (smHyperspaceMode != 0) {
            selListDropNoHyperspace(selCurrent);
        }
        ioSelectionUpdate();
        // The filter can leave nothing selected, and then there is neither sound nor speech.
        if (selCurrent->numShips > 0) {
            soundEventPlaySound(nullptr, SM_SOUND_GROUP, nullptr);
            speechEventRequest(first, SM_SPEECH_GROUP_SELECTED, group, -1, -1, 0, 0.0f, 0);
        }
    }
}

void smKeyDown(int32_t key)
{
    if (key == SM_KEY_MIDDLE || key == SM_KEY_F) {
        if (smFleetIntel == 0) {
            selListCopy(smBuffer(), selCurrent);
            smFocusZoomIn();
        }
    } else if (key == SM_KEY_SHIFT) {
        if (smDragHandler == smIdleHold) {
            mvHeightKey(1);
        }
    } else if (key >= '0' && key <= '9') {
        // The digit's character code gives the group: '3' is 51, less 48 is group 3.
        if (smFleetIntel == 0) {
            smHotkeyGroup(key, key - '0');
        }
    }
    // Stored after the key is handled, since smHotkeyGroup compares against the key before it. Any
    // key counts, so 1, F, 1 is not a double press.
    mrLastKey = key;
    mrLastKeyTime = universe.time;
}

} // namespace

// Gives a box just while the left button is tracking one; it is all zeros as long as the pointer
// is near the press.
const SelRect* smBandBoxGet()
{
    return smMoveHandler == smBandBoxTrack ? &smBandBox : nullptr;
}

// Does nothing, but its address has a meaning: comparing smDragHandler with it tells whether a
// drag is running, so another empty function could not stand in for it.
void smIdleHold()
{
}

void smHoldHandlersIdle()
{
    smMoveHandler = smIdleHold;
    smDragHandler = smIdleHold;
}

// Runs while the left button is held. Moving back near the press clears the box, so the release
// there is a click again.
void smBandBoxTrack()
{
    smBuffer()->numShips = 0;
    if (smNearPress()) {
        smBandBox = {0, 0, 0, 0};
    } else {
        mrBandRectSet(&smBandBox, mrPressX, mrPressY);
    }
}

void smSelectionDropUnselectable(SelectionList* list)
{
    for (int32_t i = 0; i < list->numShips;) {
        if ((list->ship[i]->flags & SOF_UNSELECTABLE) != 0) {
            // The last ship fills the gap and i stays put, so that the moved ship is tested too.
            // Dropping B from A, B, C, D leaves A, D, C; the order is not kept.
            list->ship[i] = list->ship[--list->numShips];
        } else {
            ++i;
        }
    }
}

// Starts the zoom from the map onto the ships in the shared buffer and leaves that buffer empty.
// With no ships, or with closing forbidden by the tutorial, no zoom starts.
void smFocusZoomIn()
{
    if (smTutorialForbids("SensorsClose")) {
        return;
    }
    SelectionList* buffer = smBuffer();
    camCmdShipsCluster(buffer, smTweaks.focusRadius * smTweaks.focusRadius);
    if (buffer->numShips == 0) {
        return;
    }
    Vector3 centre;
    float radius = 0.0f;
    selCentreCompute(&centre, buffer, &radius);
    smFocusListFree();
    smFocusPending = 1;
    // The focus list is a copy cut to the exact count, because the buffer is emptied below and
    // reused by the next pick.
    smFocusList = static_cast<SelectionList*>(memAlloc(SEL_LIST_BYTES(buffer->numShips), 0));
    std::memcpy(static_cast<void*>(smFocusList), buffer, SEL_LIST_BYTES(buffer->numShips));
    smZoomingIn = 1;
    soundEventPlaySound(nullptr, SM_SOUND_ZOOM_IN, nullptr);
    // Slot 1 takes the map camera as it stands and slot 0 the view to arrive at, the order in
    // which smTransitionStep blends them.
    smTransitionEye[1] = smCamera.eyeposition;
    smTransitionLook[1] = smCamera.lookatpoint;
    smTransitionLook[0] = centre;
    Vector3 ahead = vecSub(smCamera.lookatpoint, smCamera.eyeposition);
    const float length = std::sqrt(vecLengthSquared(ahead));
    // An eye lying on its look point has no direction; the zero vector avoids a division by zero
    // and puts the final eye on the centre itself.
    ahead = length > 0.0f ? vecScaled(ahead, 1.0f / length) : Vector3{0.0f, 0.0f, 0.0f};
    smTransitionEye[0] = vecSub(centre, vecScaled(ahead, CAMERA_FOCUSFAR_DISTANCE));
    smHandOverDone = 0;
    smScratchCameraMake();
    buffer->numShips = 0;
    // SensorsManager uses this distance for the next opening, so the map returns at the zoom it
    // was left with.
    smInitialDistance = smCamera.distance;
    // Otherwise smScreenClose would turn the camera to the mothership instead of the picked ships.
    smFocusMothershipOnClose = 0;
}

void smPickStateReset()
{
    smLeftPressed = 0;
    smBandBox = {0, 0, 0, 0};
    if (smSelectionBuffer != nullptr) {
        memRelease(smSelectionBuffer);
        smSelectionBuffer = nullptr;
    }
}

uint32_t smViewportProcess(Region* region, uintptr_t id, uint32_t event, uint32_t)
{
    // Events are dropped while the map is sliding in or out, so no pick or drag can start halfway.
    if (smZoomingOut != 0 || smZoomingIn != 0) {
        return 0;
    }
    switch (event) {
    case RPE_LEFT_HELD: smMoveHandler(); break;
    case RPE_RIGHT_HELD: smDragHandler(); break;
    case RPE_WHEEL_UP:
        camWheelForwardRequest = 1;
        break;
    case RPE_WHEEL_DOWN:
        camWheelBackRequest = 1;
        break;
    case RPE_LEFT_DOWN:
        smMouseConfine();
        // A press during a drag or a briefing leaves smLeftPressed at 0, so its release will not
        // pick.
        if (smDragHandler == smIdleHold && smFleetIntel == 0) {
            smLeftPressed = 1;
            mrPressX = mouseCursorX;
            mrPressY = mouseCursorY;
            smBandBox = {0, 0, 0, 0};
            smMoveHandler = smBandBoxTrack;
        }
        break;
    case RPE_LEFT_UP:
        // Handled before the resets below, as it reads smLeftPressed.
        smLeftRelease();
        mouseClipRectSet(nullptr);
        smMoveHandler = smIdleHold;
        smLeftPressed = 0;
        break;
    case RPE_RIGHT_DOWN:
        smMouseConfine();
        // The press position is kept before the cursor is hidden and centred, so that the right
        // release can put the cursor back there.
        mrPressX = mouseCursorX;
        mrPressY = mouseCursorY;
        smMoveHandler = smIdleHold;
        smDragHandler = mrCameraDrag;
        mouseCursorOff();
        mouseCursorMoveTo(mainScreenWidth / 2, mainScreenHeight / 2);
        mrCameraDragDistance = 0;
        // The region covers the full screen for the drag. smViewRect keeps the map's real bounds,
        // from which smViewRectApply can set the region again.
        if (region != nullptr && smViewportRegion != nullptr) {
            Region* viewport = smViewportRegion;
            viewport->x0 = 0;
            viewport->y0 = 0;
            viewport->x1 = mainScreenWidth;
            viewport->y1 = mainScreenHeight;
        }
        // Starting a drag gives up a band box in progress; the left release that follows picks
        // nothing.
        smLeftPressed = 0;
        mvModeSuspend(1);
        break;
    case RPE_RIGHT_UP:
        // The cursor is put back when a drag was really running; a lone release must not make it
        // jump.
        if (smDragHandler == mrCameraDrag) {
            mouseCursorMoveTo(mrPressX, mrPressY);
            mouseCursorOn();
            smDragHandler = smIdleHold;
        }
        mvModeSuspend(0);
        mouseClipRectSet(nullptr);
        break;
    case RPE_KEY_DOWN:
        smKeyDown(int32_t(id));
        break;
    case RPE_KEY_UP:
        if (id == SM_KEY_SHIFT && smDragHandler == smIdleHold) {
            mvHeightKey(0);
        }
        break;
    default:
        break;
    }
    return 0;
}

namespace {

// The dispatch button for ships other than a probe still to be sent: a
// hyperspace dispatch becomes a move, a move ends, or one starts.
void smDispatchToggle()
{
    selListDropProbes(selCurrent);
    if (smHyperspaceMode != 0) {
        smHyperspaceMode = 0;
    } else if (mvMode != MV_OFF) {
        mvModeToggle();
    } else {
        selListDropDocking(selCurrent, SM_ORDER_HYPERSPACE);
        selListMakeMovable(selCurrent);
        // With no movable ship left in the selection, the move mode stays off.
        if (selCurrent->numShips > 0) {
            mvModeToggle();
        }
    }
}

} // namespace

void SM_Dispatch(const char*, FibAtom*)
{
    if (smDragHandler == smIdleHold && smFleetIntel == 0 && !smTutorialForbids("Move")) {
        if (mrProbeMoveCheck()) {
            mrProbeMoveStart();
        } else {
            smDispatchToggle();
        }
    }
    // Runs after a refused press too, so the button shows the real mode and not the press.
    feToggleStateSet("SM_Dispatch", mvMode != MV_OFF ? 1 : 0);
}

// Sets the mode directly instead of toggling it, so calling this with no move in progress changes
// nothing but the button.
void SM_CancelDispatch(const char*, FibAtom*)
{
    feToggleStateSet("SM_Dispatch", 0);
    mvMode = MV_OFF;
}
