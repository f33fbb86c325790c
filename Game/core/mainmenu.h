// Main-menu screens: the program's main screen files and its main callback
// tables, registered at start-up.  The callbacks of the main menu's branches
// and the input-demo hooks are stand-ins until the module is built.
#pragma once
#include <cstdint>

struct FibAtom;

// Registers and selects the front-end font, loads the main screen files in
// order and registers the main callback and draw-callback tables.
void mainScreensLoad();
// Unloads the main screen files.
void mainScreensUnload();

// Main-menu callbacks, bound to buttons by name.  Those that start something
// ignore the call made while their screen is being built.
// "TA_StartTutorial", "TA_StartSinglePlayer", "TA_StartSkirmish": the start
// buttons of the tutorial alert (the tutorial, the campaign, a skirmish).
void TA_StartTutorial(const char* name, FibAtom* atom);
void TA_StartSinglePlayer(const char* name, FibAtom* atom);
void TA_StartSkirmish(const char* name, FibAtom* atom);
// "VideoPlay": the opening movie, then the front end drawn again.
void VideoPlay(const char* name, FibAtom* atom);
// "TutorialAlertCancel" and "TutorialSkirmishAlertCancel": every screen
// closes and the main menu opens again.
void TutorialAlertCancel(const char* name, FibAtom* atom);
// "NewGameSelectColour": the colour picker over the player's colours.
void NewGameSelectColour(const char* name, FibAtom* atom);
// "SinglePlayerOptions", "SinglePlayerGame": on to "Create_new_game".
void SinglePlayerOptions(const char* name, FibAtom* atom);
void SinglePlayerGame(const char* name, FibAtom* atom);
// "SelectSinglePlayerGame", "SelectMultiPlayerGame": the load screen over
// single-player or other saves; "LoadMultiSinglePlayerGameFromMain" starts
// the selected save once it checks out, else names the fault in a message.
void SelectSinglePlayerGame(const char* name, FibAtom* atom);
void SelectMultiPlayerGame(const char* name, FibAtom* atom);
void LoadMultiSinglePlayerGameFromMain(const char* name, FibAtom* atom);
// "BackFromSinglePlayer", "BackFromSinglePlayerOptions": back a screen.
void BackFromSinglePlayer(const char* name, FibAtom* atom);
void BackFromSinglePlayerOptions(const char* name, FibAtom* atom);
// "FE_Multiplayer_Game": the internet lobby.
void FE_Multiplayer_Game(const char* name, FibAtom* atom);
// "FE_SHOWCREDITS": the credits with their music track, from the menu's button.
void FE_SHOWCREDITS(const char* name, FibAtom* atom);
// Draw callback "FE_DrawVersionNum": on black, the version, the renderer's
// name, and the renderer library's and GL version's first words.
struct Region;
void FE_DrawVersionNum(FibAtom* atom, Region* region);
// "QuitGame": the program shuts down.
void QuitGame(const char* name, FibAtom* atom);
// "IG_Cancel": the in-game menu closes (a paused game runs on).
void IG_Cancel(const char* name, FibAtom* atom);
// "FE_HideMenuOrGotoQuitGame": opens "Quit_game" over the top screen.
void FE_HideMenuOrGotoQuitGame(const char* name, FibAtom* atom);

// The player-drop dialog of network games: opened for the player whose
// connection dropped; "UTY_DropPlayer" drops the player, "UTY_DontDropPlayer"
// and closing the dialog any other way keep the player.
extern int32_t mainDropPlayer; // -1 while the dialog is closed
void mainPlayerDropScreen(int32_t player);
void UTY_DropPlayer(const char* name, FibAtom* atom);
void UTY_DontDropPlayer(const char* name, FibAtom* atom);
struct Region;
// Draw callback of the dialog's player atom.
void UTY_PlayerDropped(FibAtom* atom, Region* region);

// Input-demo hooks. Recording stores the block of demo settings that
// mainDemoSettingsBuild returns (a heap block the caller releases); playback
// applies a demo's block at its beginning and restores the settings at its
// end.
//
// The block holds, for each recorded setting in table order, a u32 type word
// (0 signed integer, 1 integer flag, 2 f32) and the value's four bytes.
void mainDemoSettingsBuild(uint8_t** block, int32_t* size);
// Copies the values of a block back into their settings while whole rows
// remain; a row whose type word is not the setting's ends the walk.  The
// bytes taken.
int32_t mainDemoSettingsApply(const uint8_t* block, int32_t size);
void mainDemoReplayBegin(const uint8_t* block, int32_t size);
void mainDemoReplayEnd();
