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

// Main-menu callbacks.
// "QuitGame": the program shuts down.
void QuitGame(const char* name, FibAtom* atom);
// "FE_HideMenuOrGotoQuitGame": opens "Quit_game" over the top screen.
void FE_HideMenuOrGotoQuitGame(const char* name, FibAtom* atom);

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
