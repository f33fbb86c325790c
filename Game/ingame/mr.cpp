// The game view's region and input: the region and its key catchers, the
// routing of events, the band box and camera drag gestures, the left release
// deciding between a click, a band box and a move confirmation, double
// clicks, the suspension of key input, cinematics and the tactical display.
#include "ingame/mr.h"

#include <cmath>
#include <cstdlib>

#include "audio/soundevent.h"
#include "core/calllog.h"
#include "audio/speech.h"
#include "core/main.h"
#include "ingame/io.h"
#include "ingame/mrlocal.h"
#include "ingame/mv.h"
#include "ingame/sm.h"
#include "net/net.h"
#include "net/netcmd.h"
#include "orders/sel.h"
#include "orders/sellist.h"
#include "render/camera.h"
#include "render/fontreg.h"
#include "render/glcap.h"
#include "render/prim.h"
#include "script/tut.h"
#include "ui/femenu.h"
#include "ui/kb.h"
#include "ui/mouse.h"
#include "ui/region.h"
#include "universe/shipstatics.h"
#include "universe/univ.h"

// Per program: from mrInit to mrExit.
Region* mrGameRegion = nullptr;
int32_t mrSceneShown = 1;
int32_t mrKeyInputSuspended = 0;
int32_t igScreenCovering = 0;
// Starts at an empty function and not at null, because mrGameRegionProcess calls through it
// without a test. The pointer is also the gesture's state: other code compares it with mrIdleHold.
MrHoldHandler mrLeftHoldHandler = mrIdleHold;
MrHoldHandler mrRightHoldHandler = mrIdleHold;
int32_t mrPressX = 0;
int32_t mrPressY = 0;
SelRect mrBandRect = {0, 0, 0, 0};
int32_t mrCameraDragDistance = 0;
int32_t mrTacticalDisplay = 0;
int32_t mrLastKey = 0;
float mrLastKeyTime = 0.0f;
int32_t mrSpecialKeyUsed = 0;

int32_t mrBannerFont = 0;
int32_t mrSmallFont = 0;

namespace {

// The region's filter saved while key input is suspended.
uint32_t mrSavedFilter = MR_GAME_REGION_FILTER;
// The tactical display's state saved across a cinematic.
int32_t mrSavedTacticalDisplay = 0;

// Summed pixels of a right drag up to which its release is a right click.
constexpr int32_t MR_RIGHT_CLICK_PIXELS = 12;
// The double-click dock order's flags: dock with the ship given.
constexpr uint32_t MR_DOCK_WITH_SHIP = 0x40;

// The caught keys, as virtual-key codes (4 the middle button, 248 its
// double click); 88 stands twice.  Those with releases of their own also
// take RPE_KEY_UP.
constexpr uint8_t mrCaughtKeys[MR_KEY_CATCHERS] = {
    27,  9,   37,  39,  66,  65,  67,  68,  69,  70,  82,  4,   248, 72,  73,  74,  75,  76,  77,  219, 221, 83, 86,
    90,  20,  112, 113, 114, 115, 192, 48,  49,  50,  51,  52,  53,  88,  54,  55,  56,  57,  32,  13,  116, 117, 118,
    119, 120, 121, 122, 36,  34,  33,  220, 80,  84,  16,  107, 187, 109, 189, 188, 190, 19,  42,  38,  40,  35,  45,
    46,  78,  123, 81,  85,  87,  88,  89,  96,  97,  98,  99,  100, 101, 102, 103, 104, 105, 106, 111, 110};

// mrInit asks this for each caught key. A key that needs handling in mrKeyRelease must be listed
// here, or its catcher is created without RPE_KEY_UP.
bool mrKeyHasRelease(uint8_t key)
{
    return key == 90 || key == 16 || key == 107 || key == 187 || key == 109 || key == 189;
}

// Tests each axis by itself, so the click zone is a square round the press. mrBandBoxUpdate makes
// the same test; if the two differed, a release could count as a click while a band was showing.
bool mrCursorNearPress()
{
    return std::abs(mouseCursorX - mrPressX) < MR_CLICK_PIXELS && std::abs(mouseCursorY - mrPressY) < MR_CLICK_PIXELS;
}

void mrCameraDragEnd()
{
    mrRightHoldHandler = mrIdleHold;
}

void mrLeftPress()
{
    // A left press during a camera drag is ignored: both gestures keep their start in mrPressX and
    // mrPressY, and the drag needs it to put the cursor back.
    if (mrRightHoldHandler != mrIdleHold) {
        return;
    }
    if (mvMode != MV_OFF) {
        if (!mrKeyHeld(MR_KEY_ALT)) {
            return; // the release confirms the move
        }
        // With Alt held the press starts a band box in the middle of a move, so the move mode is
        // suspended until mrLeftRelease calls mvModeSuspend(0).
        mvModeSuspend(1);
    }
    mrPressX = mouseCursorX;
    mrPressY = mouseCursorY;
    mrLeftHoldHandler = mrBandBoxUpdate;
}

void mrLeftRelease()
{
    // Nothing is left to finish here: mrRightPress has already cancelled a band box that was under
    // way.
    if (mrKeyHeld(MR_MOUSE_RIGHT)) {
        return;
    }
    // MV_SUSPENDED is not among the modes tested, so a band box drawn during a suspended move goes
    // on to the gesture code below and confirms nothing.
    if (mvMode == MV_PLANE || mvMode == MV_HEIGHT) {
        mrMoveConfirm();
        return;
    }
    if (mrLeftHoldHandler == mrIdleHold) {
        return;
    }
    if (mrCursorNearPress()) {
        mrClick();
    } else {
        // Set again because the cursor may have moved since the last hold event.
        mrBandRectSet(&mrBandRect, mrPressX, mrPressY);
        mrBandBoxRelease();
    }
    // Cleared only after mrBandBoxRelease has run, since that picks over mrBandRect.
    mrBandRect = {0, 0, 0, 0};
    mrLeftHoldHandler = mrIdleHold;
    mvModeSuspend(0);
}

void mrRightPress()
{
    if (mrLeftHoldHandler != mrIdleHold) {
        mrBandBoxCancel();
    }
    mvModeSuspend(1);
    // The press point is saved before the cursor is moved to the centre; mrRightRelease puts the
    // cursor back there.
    mrPressX = mouseCursorX;
    mrPressY = mouseCursorY;
    mrRightHoldHandler = mrCameraDrag;
    mouseCursorOff();
    mouseCursorMoveTo(mainScreenWidth / 2, mainScreenHeight / 2);
    mrCameraDragDistance = 0;
}

void mrRightRelease()
{
    // After mrModesReset the handler is idle and the cursor already shown, so a late release must
    // neither move the cursor nor open a menu.
    if (mrRightHoldHandler != mrCameraDrag) {
        return;
    }
    mvModeSuspend(0);
    // The cursor returns to the press point before the menu opens, because mrRightClickMenuOpen
    // works on what lies under it.
    mouseCursorMoveTo(mrPressX, mrPressY);
    mouseCursorOn();
    mrRightHoldHandler = mrIdleHold;
    mouseClipRectSet(nullptr);
    // The distance is a sum of steps, not the net offset: 7 pixels right and 7 back make 14 and
    // open no menu, while a total of exactly 12 still does.
    if (!mrKeyInputSuspended && mrCameraDragDistance <= MR_RIGHT_CLICK_PIXELS) {
        mrRightClickMenuOpen();
    }
}

void mrDoubleClick()
{
    if (mouseHoverObject != nullptr) {
        if (mouseDoubleClickHandle()) {
            return;
        }
        // Reached only when mouseDoubleClickHandle returned 0. The pending selection becomes the
        // current one and is then emptied, so it serves for one dock order.
        if (mousePendingSelection->numShips > 0) {
            selListCopy(selCurrent, mousePendingSelection);
            ioSelectionUpdate();
            mousePendingSelection->numShips = 0;
            tutGameMessage("Game_DoubleClickDock");
            selListDropSensorShips(selCurrent);
            netcmdDockShips(&universe.orders, selCurrent, MR_DOCK_WITH_SHIP, reinterpret_cast<Ship*>(mouseHoverObject));
            mouseCursorModeSet(MOUSE_SMALL_DOCKING);
            return;
        }
    }
    // With no object hovered, or none of the above taking the event, the double click acts as an
    // ordinary click and is not lost.
    mrClick();
}

} // namespace

void mrIdleHold() {}

// Works for a drag in any direction: a press at (100, 80) with the cursor at (60, 120) gives x0
// 60, y0 80, x1 101, y1 121.
void mrBandRectSet(SelRect* rect, int32_t x, int32_t y)
{
    rect->x0 = x < mouseCursorX ? x : mouseCursorX;
    rect->y0 = y < mouseCursorY ? y : mouseCursorY;
    rect->x1 = (x > mouseCursorX ? x : mouseCursorX) + 1;
    rect->y1 = (y > mouseCursorY ? y : mouseCursorY) + 1;
}

void mrBandBoxCancel()
{
    mrLeftHoldHandler = mrIdleHold;
    selBandBoxList->numShips = 0;
    mrBandRect = {0, 0, 0, 0};
}

void mrCameraDrag()
{
    const int32_t cx = mainScreenWidth / 2;
    const int32_t cy = mainScreenHeight / 2;
    // At the exact centre there is no step to apply, which is also the state that the recentring
    // below leaves behind.
    if (mouseCursorX == cx && mouseCursorY == cy) {
        return;
    }
    const int32_t dx = mouseCursorX - cx;
    const int32_t dy = mouseCursorY - cy;
    // With the centre at (320, 240) and the cursor at (330, 236), dx is 10 and dy is -4: the
    // distance grows by 14 and the camera deltas become -10 and 4.
    mrCameraDragDistance += std::abs(dx) + std::abs(dy);
    camMouseDeltaX = -dx;
    camMouseDeltaY = -dy;
    // Recentring makes the next offset a fresh step and keeps the hidden cursor from stopping at
    // the screen's edge.
    mouseCursorMoveTo(cx, cy);
}

void mrInit()
{
    CALL_TRACE();
    mrGameRegion = regionChildCreate(nullptr, 0, 0, 0, mainScreenWidth, mainScreenHeight, 0, MR_GAME_REGION_FILTER);
    regionDrawFnSet(mrGameRegion, mrGameRegionDraw);
    regionProcessFnSet(mrGameRegion, mrGameRegionProcess);
    for (uint8_t key : mrCaughtKeys) {
        const uint32_t filter = mrKeyHasRelease(key) ? RPE_KEY_DOWN | RPE_KEY_UP : RPE_KEY_DOWN;
        // The catchers share the region's process function, which tells keys apart by the id it is
        // given.
        regionKeyCatcherCreate(mrGameRegion, key, filter, mrGameRegionProcess, 1, &key);
    }
    mrBannerFont = fontRegAcquire("Arial_b17.kff");
    mrSmallFont = fontRegAcquire("default.kff");
    mrSavedFilter = MR_GAME_REGION_FILTER;
    mrKeyInputSuspended = 0;
    mrLeftHoldHandler = mrIdleHold;
    mrRightHoldHandler = mrIdleHold;
}

void mrExit()
{
    CALL_TRACE();
    if (mrGameRegion != nullptr) {
        regionDelete(mrGameRegion);
        // The null makes a second mrExit do nothing, and mrKeyInputSuspend tests for it.
        mrGameRegion = nullptr;
    }
}

uint32_t mrGameRegionProcess(Region*, uintptr_t id, uint32_t event, uint32_t)
{
    // Any event reaching the view first closes the open menu levels, even one dropped just below.
    // The loop ends only because Disappear lowers feMenuLevels.
    while (feMenuLevels > 0) {
        Disappear(nullptr, nullptr);
    }
    if (smZoomingIn || smZoomingOut) {
        return 0;
    }
    switch (event) {
    case RPE_WHEEL_UP:
        camWheelForwardRequest = 1;
        break;
    case RPE_WHEEL_DOWN:
        camWheelBackRequest = 1;
        break;
    case RPE_LEFT_HELD:
        mrLeftHoldHandler();
        break;
    case RPE_RIGHT_HELD:
        mrRightHoldHandler();
        break;
    case RPE_LEFT_DOWN:
        mrLeftPress();
        break;
    case RPE_RIGHT_DOWN:
        mrRightPress();
        break;
    case RPE_RIGHT_UP:
        mrRightRelease();
        break;
    case RPE_LEFT_UP:
        mrLeftRelease();
        break;
    case RPE_LEFT_DOUBLE:
        mrDoubleClick();
        break;
    case RPE_KEY_DOWN:
        mrKeyCommand(static_cast<int32_t>(id));
        break;
    case RPE_KEY_UP:
        mrKeyRelease(static_cast<int32_t>(id));
        break;
    default:
        break;
    }
    return 0;
}

void mrMoveConfirm()
{
    // When the tutorial forbids the order, the move mode stays on, because the return comes before
    // the toggle.
    if (!tutCommandEnabled("MoveIssue")) {
        return;
    }
    selListDropImmobile(selCurrent);
    if (selCurrent->numShips > 0) {
        const Vector3 destination = mvHeightOffset == 0.0f ? mvPlanePoint : mvDestination;
        // A destination with a NaN in it sends no order, yet the move mode still ends below.
        if (!std::isnan(destination.x) && !std::isnan(destination.y) && !std::isnan(destination.z)) {
            netcmdMoveShips(&universe.orders, selCurrent, selCentre, destination);
            Ship* first = selCurrent->ship[0];
            if (first->shipType == Mothership) {
                mrSpeakPlayer(first, MR_SPEECH_MOTHERSHIP_MOVE, 0);
            } else {
                mrSpeakShip(first, MR_SPEECH_MOVE, 0);
            }
        }
    }
    mrSound(MR_SOUND_LEAVE_MOVE);
    // This is a toggle, so the mode must be on when the function is called; mrLeftRelease checks
    // for MV_PLANE or MV_HEIGHT first.
    mvModeToggle();
}

void mrKeyInputSuspend()
{
    CALL_TRACE();
    // Without a game view (its screen not loaded) there is nothing to restrict.
    if (mrKeyInputSuspended || mrGameRegion == nullptr) {
        return;
    }
    // Must not run twice in a row: the second call would save MR_SUSPENDED_FILTER as the filter to
    // restore, and the keys would stay off after mrKeyInputResume.
    mrSavedFilter = regionFilterSet(mrGameRegion, MR_SUSPENDED_FILTER);
    mrKeyInputSuspended = 1;
}

int32_t mrKeyInputResume()
{
    CALL_TRACE();
    if (mrKeyInputSuspended) {
        regionFilterSet(mrGameRegion, mrSavedFilter);
        mrKeyInputSuspended = 0;
    }
    return 0;
}

void mrModesReset()
{
    CALL_TRACE();
    mrLeftHoldHandler = mrIdleHold;
    mrRightHoldHandler = mrIdleHold;
    mouseCursorOn();
    mvMode = MV_OFF;
    if (glCapRenderer.type == GLCAP_RENDERER_SOFTWARE && glCapMrx.inHouse) {
        glCapMrx.mrxFeature(MRX_BUFFERS_CLEARED);
    }
}

void mrNisBegin()
{
    // Saved before the flag is cleared below, as mrNisEnd restores from this copy.
    mrSavedTacticalDisplay = mrTacticalDisplay;
    mrBandBoxCancel();
    mrCameraDragEnd();
    mrTacticalDisplay = 0;
}

void mrNisEnd()
{
    // Gestures are ended again here, since one may have begun during the cinematic.
    mrBandBoxCancel();
    mrCameraDragEnd();
    mrTacticalDisplay = mrSavedTacticalDisplay;
}

void mrTacticalDisplaySync(int capsLock)
{
    // 20 is the virtual-key code of Caps Lock. With another key bound, the flag is left as it is.
    if (kbBoundKeyGet(MR_ACTION_TACTICAL) == 20) {
        mrTacticalDisplay = capsLock != 0 ? 1 : 0;
    }
}

void (*mrSoundObserver)(uint32_t event) = nullptr;

void mrSound(uint32_t event)
{
    if (mrSoundObserver != nullptr) {
        mrSoundObserver(event);
    }
    soundEventPlaySound(nullptr, event, nullptr);
}

void mrSpeakShip(Ship* ship, uint32_t event, int32_t variation)
{
    speechEventRequest(ship, event, variation, -1, -1, 0, 0.0f, 0);
}

// The ship may be null: mrSelectionSpeech passes none for the mothership's line.
void mrSpeakPlayer(Ship* ship, uint32_t event, int32_t variation)
{
    speechEventRequest(ship, event, variation, 0, universe.curPlayerIndex, 0, 5.0f, 0);
}
