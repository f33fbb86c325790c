// The player's settings: the options file "Ostravine.cfg" in the user's
// writable folder, and the settings store for the renderer's device choice,
// the screen mode and a few values that must survive a reinstall.
//
// Options file layout: one "key    value" line per table row, in table
// order, integers in decimal ("%d", so colours with the top bit set are
// negative) and texts as they stand. It is read with the tweak-script reader:
// unknown keys are ignored and a missing file leaves the defaults. The online
// account password is read from an older file that still holds it, but never
// written: it stays in memory for the session only.
// Main thread only.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include "core/tweak.h"

struct GameDescription;

constexpr size_t MAIN_PLAYER_TEXT_CAPACITY = 20; // player name and password, with terminator
constexpr size_t MAIN_DEVICE_TEXT_CAPACITY = 64;
constexpr size_t MAIN_REGISTRY_LANGUAGE_CAPACITY = 56;
constexpr int MAIN_RECENT_COLOURS = 5;
constexpr int MAIN_HOT_KEYS = 19;
constexpr int MAIN_EQUALIZER_BANDS = 8;
constexpr int MAIN_VOICES = 3;
constexpr char MAIN_OPTIONS_FILE_NAME[] = "Ostravine.cfg";

// Options file values (defaults in the comments).
extern int32_t noPalMB;             // 32
extern int32_t effectsLevel;        // 0; 2 is custom
extern int32_t speakerSetting;      // 1
extern int32_t brightnessVal;       // 30
extern int32_t detailThreshold;     // 100
extern int32_t noLOD;               // 0
extern int32_t enableSmoothing;     // 1
extern int32_t showBackgrounds;     // 1
extern int32_t texLinearFiltering;  // 1
extern int32_t enableStipple;       // 0
extern int32_t enableTrails;        // 1
extern int32_t fuzzyBlobs;          // 1
extern uint32_t PlayerBaseColor;    // 0
extern uint32_t PlayerStripeColor;  // 0
extern int32_t ColorsPicked;        // 0
extern int32_t PlayerRace;          // 0
extern int32_t InstantTransition;   // 0
extern uint32_t PrevColorBase[MAIN_RECENT_COLOURS];   // 0xFF000000
extern uint32_t PrevColorDetail[MAIN_RECENT_COLOURS]; // 0xFF000000
extern char PlayerName[MAIN_PLAYER_TEXT_CAPACITY];
extern char PlayerPwd[MAIN_PLAYER_TEXT_CAPACITY];
extern int32_t mainHotKeys[MAIN_HOT_KEYS];            // 0, in the file's key order
extern int32_t Equalizer[MAIN_EQUALIZER_BANDS];       // 0
extern int32_t MusicVolume, SFXVolume, SpeechVolume;  // 75, 75, 60
extern int32_t Voice[MAIN_VOICES];                    // 1
extern int32_t VoiceCommands, VoiceStatus, VoiceChatter; // 1
extern int32_t opMouseSens;         // 50
extern int32_t InfoOverlay;         // 1
extern int32_t opBattleChatter;     // 50
extern int32_t spCurrentSelected;   // 0
extern int32_t etgDamageEffectsEnabled, etgHitEffectsEnabled, etgFireEffectsEnabled, etgBulletEffectsEnabled; // 1
extern int32_t etgHistoryScalar;    // 256
extern int32_t FirewallDetect;      // 2
extern int32_t TutorialNeeded;      // 1
extern uint32_t MPGameFlags;        // 0x562A0000
extern uint32_t MultiPlayerGameSetting; // 0x01030100
extern int32_t ResInjInterval, ResInjAmmount, ResLumpSumTime, ResLumpSumAmmount; // 1440, 2000, 19200, 2000

// Settings store values besides the screen mode (mainScreenWidth and so on).
extern uint32_t mainDeviceCRC;
extern uint32_t mainDeviceCaps;     // -1
extern uint32_t mainDeviceCaps2;    // -1
extern uint32_t mainDeviceIndex;    // -1
extern char mainDeviceToSelect[MAIN_DEVICE_TEXT_CAPACITY];
extern char mainGLToSelect[MAIN_DEVICE_TEXT_CAPACITY];
extern char mainD3DToSelect[MAIN_DEVICE_TEXT_CAPACITY];
extern char mainRegistryLanguage[MAIN_REGISTRY_LANGUAGE_CAPACITY];
// The renderer's current capability words, copied into the store on save.
extern uint32_t mainRendererCaps;
extern uint32_t mainRendererCaps2;

// The options file's table, ended by a null key.
extern const TweakEntry mainOptionsTable[];

// The options and the settings-store values back to their defaults (part of
// mainProgramReset).
void mainOptionsReset();
// The game description's set-up fields from the game-flags, game-setting
// and resource-injection rows, and the rows back from the description.
void mainOptionsDescriptionSet(GameDescription* description);
void mainOptionsDescriptionTake(const GameDescription& description);
// Reads the options file (a missing one leaves the defaults), puts its game
// set-up rows into the game description, then reads the settings store.
void mainOptionsLoad();
// Takes the game set-up rows from the game description, writes the options
// file whole, then the settings store. An unwritable file
// is skipped.
void mainOptionsSave();
// The options file's text for the current values.
std::string mainOptionsText();
// The options file's full path; empty when there is no writable folder.
std::string mainOptionsPath();

// 1 when the settings store exists or could be created, else 0.
int mainRegistryKeyEnsure();
void mainRegistryLoad();
void mainRegistrySave();

// Opens an http or https address in the user's browser; 1 when the browser
// was started, 0 otherwise (another scheme, or no browser to start).
int mainWebPageOpen(const char* url);
