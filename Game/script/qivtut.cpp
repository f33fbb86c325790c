// The mission library's tutorial commands.
#include "script/qivtut.h"

#include "orders/sellist.h"
#include "script/qiv.h"
#include "script/tut.h"
#include "script/tutoverlay.h"
#include "script/tutpointer.h"
#include "script/tutquery.h"
#include "ui/fe.h"
#include "universe/univtick.h"

// Passes the mission scripts' tutorial commands on to the tutorial modules, mostly as a single
// call with the same arguments. Where a function does more, it first turns a script's name into an
// object: a selection's name into its first ship, or a volume's name into the volume. A pointer is
// known by the name it was given when made, and the same name removes it later. Nothing is stored
// here; qivTutForceUnpause and qivTutRedrawScreens act by writing globals that belong to other
// modules.
void qivTutPointScreen(const char* name, int32_t x, int32_t y)
{
    tutPointScreen(name, x, y);
}

void qivTutPointScreenRight(const char* name, int32_t x, int32_t y)
{
    tutPointScreenRight(name, x, y);
}

void qivTutPointScreenBottomRight(const char* name, int32_t x, int32_t y)
{
    tutPointScreenBottomRight(name, x, y);
}

void qivTutPointTaskbar(const char* name, int32_t x, int32_t y)
{
    tutPointTaskbar(name, x, y);
}

void qivTutPointFrontEnd(const char* name, int32_t x, int32_t y)
{
    tutPointFrontEnd(name, x, y);
}

// The selection's ships, null when it is unknown or empty.
static const SelectionBuffer* qivTutShipsOf(const char* selection)
{
    const SelectionBuffer* ships = qivSelectionLookup(selection);
    // The tests run from the buffer to its list to the count, since each one reads through the
    // pointer checked before it. A non-null result therefore has at least one ship, and callers
    // may read ship[0] without a further test.
    return ships != nullptr && ships->list != nullptr && ships->list->numShips > 0 ? ships : nullptr;
}

void qivTutPointShip(const char* name, const char* selection)
{
    if (const SelectionBuffer* ships = qivTutShipsOf(selection)) {
        // Only the first ship of the selection is pointed at, however many it holds;
        // qivTutPointShips is the form that takes them all.
        tutPointShip(name, ships->list->ship[0]);
    }
}

void qivTutPointShips(const char* name, const SelectionBuffer* selection)
{
    // The caller hands over the buffer itself, so there is no name to look up and the checks of
    // qivTutShipsOf are repeated on the pointer.
    if (selection != nullptr && selection->list != nullptr && selection->list->numShips > 0) {
        tutPointShips(name, selection);
    }
}

void qivTutPointHealthBar(const char* name, const char* selection)
{
    if (const SelectionBuffer* ships = qivTutShipsOf(selection)) {
        tutPointHealthBar(name, ships->list->ship[0]);
    }
}

void qivTutPointHotkeyNumber(const char* name, const char* selection)
{
    if (const SelectionBuffer* ships = qivTutShipsOf(selection)) {
        tutPointHotkeyNumber(name, ships->list->ship[0]);
    }
}

void qivTutPointRegion(const char* name, const char* regionName)
{
    tutPointRegion(name, regionName);
}

void qivTutPointRect(const char* name, int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    tutPointRect(name, left, top, right, bottom);
}

void qivTutPointVolume(const char* name, const char* volume)
{
    // The volume is resolved when the command runs, so tutPointVolume gets the lookup's result and
    // not the script's name.
    tutPointVolume(name, qivVolumeByName(volume));
}

void qivTutRemovePointer(const char* name)
{
    tutRemovePointerByName(name);
}

void qivTutRemoveAllPointers()
{
    tutRemoveAllPointers();
}

void qivTutTextBoxScaled(int32_t x, int32_t y, int32_t width, int32_t height)
{
    // The last argument picks the placement: 1 here for the scaled box, 0 in qivTutTextBoxCentred.
    tutTextBoxSet(x, y, width, height, 1);
}

void qivTutTextBoxCentred(int32_t x, int32_t y, int32_t width, int32_t height)
{
    tutTextBoxSet(x, y, width, height, 0);
}

int32_t qivTutTextBoxAtSubtitles()
{
    tutTextBoxAtSubtitles();
    // The result is a constant 0 and says nothing about whether the box was placed.
    return 0;
}

void qivTutShowText(const char* text)
{
    tutTextShow(text);
}

void qivTutHideText()
{
    tutTextHide();
}

void qivTutShowNextButton()
{
    tutNextButtonShow();
}

void qivTutHideNextButton()
{
    tutNextButtonHide();
}

int32_t qivTutNextPressed()
{
    return tutNextPressedTake();
}

void qivTutShowBackButton()
{
    // The command names and the forms of the button are crossed: this one shows the restart form,
    // while qivTutShowRestartButton shows the previous-lesson form.
    tutRestartButtonShow();
}

void qivTutShowRestartButton()
{
    tutPreviousButtonShow();
}

void qivTutHideBackButton()
{
    tutBackButtonHide();
}

void qivTutShowImages(const char* list)
{
    tutImageRowShow(list);
}

void qivTutHideImages()
{
    tutImageRowHide();
}

// The lesson number is accepted but unused; the name alone goes to tutLessonSave.
int32_t qivTutSaveLesson(int32_t, const char* lessonName)
{
    return tutLessonSave(lessonName);
}

void qivTutEnableAll()
{
    tutCommandsEnableAll();
}

void qivTutDisableAll()
{
    tutCommandsDisableAll();
}

int32_t qivTutEnableCommands(const char* list)
{
    return tutCommandsSetByNames(list, 1);
}

int32_t qivTutDisableCommands(const char* list)
{
    return tutCommandsSetByNames(list, 0);
}

void qivTutForceUnpause()
{
    // Two separate flags are cleared, the script's pause and the tutorial's freeze, so the command
    // works whichever of them was set.
    univPausedByScript = 0;
    tutGameFrozen = 0;
}

int32_t qivTutGameMessageSeen(const char* list)
{
    return tutGameMessageSeen(list);
}

void qivTutGameMessagesClear()
{
    tutGameMessagesClear();
}

int32_t qivTutContextMenuType(const char* shipType)
{
    return tutContextMenuTypeIs(shipType);
}

void qivTutContextMenuReset()
{
    tutContextMenuReset();
}

void qivTutRedrawScreens()
{
    // This only raises a request; nothing is drawn during the call.
    feFullRedrawRequest = 1;
}

int32_t qivTutShowBuildArrows(const char* list)
{
    return tutBuildArrowsSet(list, 1);
}

int32_t qivTutHideBuildArrows(const char* list)
{
    return tutBuildArrowsSet(list, 0);
}

int32_t qivTutAllBuildArrowsOn()
{
    return tutBuildArrowsAllOn();
}

int32_t qivTutAllBuildArrowsOff()
{
    return tutBuildArrowsAllOff();
}

int32_t qivTutBuildCountOfType(const char* shipType)
{
    return tutBuildCountOfType(shipType);
}

int32_t qivTutBuildingOfType(const char* shipType)
{
    return tutBuildingOfType(shipType);
}

int32_t qivTutCanBuildType(const char* shipType)
{
    return tutCanBuildType(shipType);
}

int32_t qivTutSelectedOfTypes(const char* list)
{
    return tutSelectedCountOfTypes(list);
}

int32_t qivTutShipsInViewOfTypes(const char* list)
{
    return tutShipsInViewOfTypes(list);
}
