// The mission library's presentation: objectives and their popups, the
// "FLEET INTELLIGENCE" message box, labelled sensor pings, sound, speech and
// music, the letterbox bars, subtitles and location cards, the static
// overlay, a blank screen, effects played on ships, and the wait for a
// fleet-intelligence line to end or be skipped.  Main thread only.
#pragma once
#include <cstdint>

#include "orders/sellist.h"

struct MissionObjective;

constexpr int32_t QIV_POPUP_LINES = 16;
constexpr int32_t QIV_POPUP_LINE_KEPT = 128;
constexpr int32_t QIV_POPUP_MIN_WIDTH = 200;
// Seconds the box stays up per line.
constexpr float QIV_POPUP_LINE_SECONDS = 4.0f;
// The actor (theme) of location cards and card texts.
constexpr int32_t QIV_CARD_ACTOR = 112;
// The static overlay's slot of the cinematics.
constexpr int32_t QIV_STATIC_SLOT = 3;

// Objectives.  An absent or empty popup text means the objective's text.
void qivObjectiveAddPrimary(const char* name, const char* text, const char* popupText);
MissionObjective* qivObjectiveAddSecondary(const char* name, const char* text, const char* popupText);
MissionObjective* qivObjectiveSetState(const char* name, int32_t state);
int32_t qivObjectiveState(const char* name);
int32_t qivObjectivesAllDone();
void qivObjectiveRemove(const char* name);
int32_t qivObjectivesRemoveAll();
// Opens the objectives window with the text.
void qivObjectivePopupText(const char* text);
// A text of at most 200 characters holding "%d" is shown with the number in
// place of its first "%d" (no other "%" is read); any other text shows
// nothing.
void qivObjectivePopupNumber(const char* text, int32_t number);

// The fleet-intelligence box: a line of up to 128 characters (a 17th line
// turns the 16th into the truncation notice); each line keeps the box up 4 s
// longer.  Drawn by the game view every frame.
void qivPopupAddLine(const char* text);
void qivPopupClear();
void qivPopupDraw();
int32_t qivPopupLineCount();
const char* qivPopupLine(int32_t index); // null outside the lines held
int32_t qivPopupWidth();
float qivPopupEndTime();
int32_t qivCinematicPlaying();

// Pings with a text label; nothing for a missing or empty selection.
void qivPingShip(const SelectionBuffer* selection, const char* label);
void qivPingShips(const SelectionBuffer* selection, const char* label);
void qivPingPoint(const float* point, const char* label);
int32_t qivPingRemove(const char* label);

// Sound, speech and music.  Speech of the mission is spoken by the fleet
// (the local player); a ship's speech in its own voice.
void qivSoundEvent(int32_t event);
void qivShipsSoundEvent(const SelectionBuffer* selection, int32_t event);
int32_t qivSpeechEvent(uint32_t event, int32_t variation);
void qivShipSpeechEvent(const SelectionBuffer* selection, uint32_t event, int32_t variation);
// Sets (flag nonzero) or clears bits of the speech category mask.
void qivSoundEventMask(uint32_t bits, int32_t flag);
void qivMusicPlay(int32_t track);
void qivMusicStop(float seconds);

// Screen presentation.  Letterbox times are in frames of 1/30 s.
void qivLetterboxIn(int32_t frames);
void qivLetterboxOut(int32_t frames);
// Queues a subtitle; the new value of the subtitle id counter.
int32_t qivSubtitle(int32_t theme, int32_t milliseconds, const char* text);
int32_t qivShowLocationCard(int32_t milliseconds, const char* text);
int32_t qivShowCardText(int32_t milliseconds, const char* text);
void qivStaticOverlayOn();
void qivStaticOverlayOff();
void qivBlankScreen();
// Starts the effect of that file on every ship of the selection with the
// ship's collision-sphere size and the value as its parameters.  The
// definition is looked up again only when the name pointer changes.
void qivShipsPlayEffect(const SelectionBuffer* selection, const char* fileName, int32_t value);
// Forgets the cached definition (the end of a level, before the registry
// may be freed).
void qivEffectCacheClear();

// The fleet-intelligence wait, called every tick while a line runs: the skip
// flag's value (1 the region emptied or a script skipped, 2 the player
// skipped) when it was set; 1 once the safety time-out has passed with no
// subtitle showing; else 0 (the first call starts the wait).
int32_t qivIntelEventEnded();
void qivIntelSkipClear();
void qivIntelSkip();
// Clears the wait (level and game boundaries).
void qivIntelClockReset();
// The wait's start (universe seconds, 0 none), kept in the saved game.
extern float qivIntelStart;
