// The mission library's tutorial commands: pointers, the text box and its
// buttons, input images, the game commands the player may use, the game
// messages the script waits on, the construction manager's arrows, lesson
// points and questions about the player's selection and view.  Each forwards
// to the tutorial (script/tut*.h); screen coordinates are written for a
// 640 x 480 screen and converted on the way where the tutorial says.
#pragma once
#include <cstdint>

struct SelectionBuffer;

// Pointers.  The selection forms point at nothing for an empty or unknown
// selection; qivTutPointShips takes the ships themselves (a team's or a
// named selection's), the others a selection's name.
void qivTutPointScreen(const char* name, int32_t x, int32_t y);
void qivTutPointScreenRight(const char* name, int32_t x, int32_t y);
void qivTutPointScreenBottomRight(const char* name, int32_t x, int32_t y);
void qivTutPointTaskbar(const char* name, int32_t x, int32_t y);
void qivTutPointFrontEnd(const char* name, int32_t x, int32_t y);
void qivTutPointShip(const char* name, const char* selection);
void qivTutPointShips(const char* name, const SelectionBuffer* selection);
void qivTutPointHealthBar(const char* name, const char* selection);
void qivTutPointHotkeyNumber(const char* name, const char* selection);
void qivTutPointRegion(const char* name, const char* regionName);
void qivTutPointRect(const char* name, int32_t left, int32_t top, int32_t right, int32_t bottom);
void qivTutPointVolume(const char* name, const char* volume);
void qivTutRemovePointer(const char* name);
void qivTutRemoveAllPointers();

// The text box and its buttons.
void qivTutTextBoxScaled(int32_t x, int32_t y, int32_t width, int32_t height);
void qivTutTextBoxCentred(int32_t x, int32_t y, int32_t width, int32_t height);
int32_t qivTutTextBoxAtSubtitles();
void qivTutShowText(const char* text);
void qivTutHideText();
void qivTutShowNextButton();
void qivTutHideNextButton();
int32_t qivTutNextPressed();
// The back button in its restart-lesson form, and in its previous-lesson form.
void qivTutShowBackButton();
void qivTutShowRestartButton();
void qivTutHideBackButton();
void qivTutShowImages(const char* list);
void qivTutHideImages();
int32_t qivTutSaveLesson(int32_t number, const char* lessonName);

// Commands and messages.
void qivTutEnableAll();
void qivTutDisableAll();
int32_t qivTutEnableCommands(const char* list);
int32_t qivTutDisableCommands(const char* list);
void qivTutForceUnpause();
int32_t qivTutGameMessageSeen(const char* list);
void qivTutGameMessagesClear();
int32_t qivTutContextMenuType(const char* shipType);
void qivTutContextMenuReset();
void qivTutRedrawScreens();

// The construction manager.
int32_t qivTutShowBuildArrows(const char* list);
int32_t qivTutHideBuildArrows(const char* list);
int32_t qivTutAllBuildArrowsOn();
int32_t qivTutAllBuildArrowsOff();
int32_t qivTutBuildCountOfType(const char* shipType);
int32_t qivTutBuildingOfType(const char* shipType);
int32_t qivTutCanBuildType(const char* shipType);

// The player's selection and view.
int32_t qivTutSelectedOfTypes(const char* list);
int32_t qivTutShipsInViewOfTypes(const char* list);
