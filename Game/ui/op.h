// Options screens: stand-in until the module is built, for what the program
// shell and the keyboard call.  Until the screens exist the key map is the
// default and no countdown is ever shown.
#pragma once
#include <cstdint>

// The video-mode confirmation countdown: active flag and its start in game seconds.
extern int32_t opCountdownActive;
extern float opCountdownStart;
// Length of the countdown in game seconds.
constexpr float OP_COUNTDOWN_SECONDS = 22.0f;

// The key bindings' start-up (the table, the key names and the saved keys).
void opKeyBindingsInit();
// Parses the stored key map.
void opKeymapParse();
// The key pressed on the key-binding capture screen.
void opKeyCaptured(int key);
// Closes every screen, reopens the main screen and returns to the previous
// video mode (the countdown ran out); ends the countdown.
void opMainScreenReopen();

// The custom-effects mark: set by the effects screen's switches; accepting
// that screen with it set makes the effects level custom.
extern int32_t opEffectsCustomised;
// Keeps the effects level and the effect switches, for a cancel to restore.
void opVideoSettingsBackup();

// Registers the key-binding capture with the keyboard.
void opInit();

// The computer difficulty in percent as one of three levels.
int32_t opLevelFromPercent(int32_t percent);
