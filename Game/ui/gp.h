// Save and load screens: stand-in until the module is built; each call is only logged.
#pragma once
#include <cstdint>

void gpInit();
void gpExit();

// Opens the load screen over the saved games of a kind: "S" the single-player
// saves, "M" the others.
void gpLoadScreenOpen(const char* kind);
// Nonzero while the load screen shows single-player saves.
extern int32_t gpLoadScreenSinglePlayer;
// The path of the save selected in the load screen's list, into path of the
// given capacity; 0 when none is selected.  The stand-in answers with
// gpSelectedFileStandIn (empty: none).
int32_t gpSelectedFileGet(char* path, int32_t capacity);
extern char gpSelectedFileStandIn[256];
// Saved games in the training folder.
int32_t gpTrainingGamesCount();

// Resets the game picker.
void gpReset();

// Opens the escape menu over the game; the quick save and quick load keys.
void gpEscapeMenuOpen();
void gpQuickSave();
void gpQuickLoad();
