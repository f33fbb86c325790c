// Options screens: the sound, voice, equaliser, video, effects, detail,
// mouse, computer-player and interface settings, the renderer and screen-mode
// choice with its timed confirmation, and the key capture of the key-binding
// lists (ui/kblist.h).
//
// Every setting is a module variable the rest of the game reads; those with
// an options-file key live in core/mainoptions.h.  A control applies its
// change at once.  Opening the options takes a backup of the settings;
// Accept keeps them and saves the options file, Cancel restores the backup.
// The equaliser, advanced-voice and effects sub-screens move their own
// group's backup forward on their Accept and back on their Cancel.
// Main thread only.
#pragma once
#include <cstdint>

#include "ui/fe.h"

// ---- settings without an options-file key (per program) -------------------
extern int32_t opVoiceChoice;         // 2: the pilot voice, 0-2
extern int32_t opLighting;            // 1: the lighting radio, kept only
extern int32_t opAutodockHealth;      // 1: autodock when damaged
extern int32_t opAutodockFuel;        // 0: autodock when low on fuel
extern int32_t opAutodockHealthValue; // 20
extern int32_t opAutodockFuelValue;   // 5
// The effect-history slider's value: the effect history minus its minimum 64.
extern int32_t opNumEffects;
// Set when an equaliser band moves; accepting the equaliser then makes the
// speaker setting custom.
extern int32_t opEqualizerEdited;
// The custom-effects mark: set by the effects screen's switches; accepting
// that screen with it set makes the effects level custom.
extern int32_t opEffectsCustomised;

// The effect history's lower bound and its slider's range.
constexpr int32_t OP_EFFECT_HISTORY_MIN = 64;
constexpr int32_t OP_EFFECT_HISTORY_MAX = 256;
// Detail budget per point of the detail threshold.
constexpr int32_t OP_DETAIL_BUDGET_STEP = 22;
// The support page opened by OP_TroubleShoot.
extern const char* opSupportPage;

// ---- the video-mode confirmation -------------------------------------------
// The countdown: active flag and its start in game seconds.
extern int32_t opCountdownActive;
extern float opCountdownStart;
// Length of the countdown in game seconds.
constexpr float OP_COUNTDOWN_SECONDS = 22.0f;

// ---- start-up ---------------------------------------------------------------
// After the options file was read: the effects level, the detail budget, the
// brightness and the texture pool go to their modules; then the backups.
void opInit();
// Front-end start-up: the options font, the effect-history slider from the
// effect history, then the key bindings (kbBindingsSetup).
void opKeyBindingsInit();
// Registers the options screens' callbacks and draw callbacks with the front
// end (part of the main tables).
void opCallbacksRegister();

// ---- conversions ------------------------------------------------------------
// The computer difficulty in percent as one of three levels: 0 below 34, 2
// above 66, else 1.
int32_t opLevelFromPercent(int32_t percent);
// A volume slider (0-100) as a level: value x 1.025 / 100, clamped to 0..1.
float opVolumeFromPercent(int32_t percent);

// ---- backups ----------------------------------------------------------------
// Backs every setting up (the voice group, the equaliser, the effects and the
// key bindings too), rebuilds the renderer device list and saves the options
// file.
void opSettingsCommit();
// Restores the settings of the last commit and applies them (the voice group
// is left to its own screen).
void opSettingsRestore();
// The voice group, the speaker setting with the equaliser, and the effect
// switches with the effects level: backed up and restored by their screens.
void opVoiceSettingsBackup();
void opVoiceSettingsRestore();
void opEqualizerCommit();
void opEqualizerRestore();
void opVideoSettingsBackup();
void opEffectsRestore();
// The sound settings to the sound module: speaker preset, voice options,
// equaliser, volumes, channels, mixer quality.
void opSoundSettingsApply();
// A speaker setting 0-2 loads its preset bands, any other becomes custom (3)
// and keeps them; the bands are backed up and go to the mixer.
void opSpeakerApply();
// Levels 0 (high) and 1 (low) set the effect switches and the effect history;
// any other level becomes custom (2) and changes nothing; then filtering and
// stipple follow the switches.
void opEffectsLevelApply();
// The detail budget from the detail threshold.
void opDetailBudgetApply();
// Accept: the video change (front end only) and the commit; the screen named
// is opened in place of the current one.
void opOptionsAccept(const char* screenName);

// ---- the renderer and screen-mode choice ------------------------------------
// Rebuilds the rows of the rendering device list and picks the running one.
void opDeviceListBuild();
// Carries out the chosen device and mode (front end only); a change that
// loads opens the countdown, one that fails reverts and tells the player.
void opVideoModeApply();
// The countdown ran out: closes every screen, reopens "Main_game_screen"
// and returns to the previous renderer and mode.
void opMainScreenReopen();

// ---- key capture ------------------------------------------------------------
// The key pressed on the key-binding capture screen: bound unless it is Escape.
void opKeyCaptured(int key);
// The start-up's look at the stored key map: this program stores the bound
// keys as the options file's key rows (read into mainHotKeys and settled by
// kbBindingsSetup), so only the default map text exists, which changes
// nothing; a missing one is reported on the debug output.
void opKeymapParse();
