// Mouse: stand-in until the module is built, for what the window procedure calls.
#pragma once
#include <cstdint>

// Nonzero while the mouse module ignores the buttons (movies, credits); the
// window procedure then passes mouse messages on unhandled.
extern int32_t mouseInputDisabled;

// The cached cursor position in client coordinates.
extern int32_t mouseCursorX;
extern int32_t mouseCursorY;
// A word kept for input demos: recorded with each input pass and restored by
// playback.
extern uint16_t mouseDemoWord;

void mouseInputDisable();
void mouseInputEnable();
// Left-button-down hook of the window procedure.
void mouseLeftDownRecord();
// Moves the cursor and the cached position (input-demo playback).
void mouseCursorMoveTo(int32_t x, int32_t y);
// Reads the system cursor into client coordinates.
void mousePositionPoll();

// 0 on success.
int mouseInit();
void mouseExit();
// Shows the game cursor.
void mouseCursorOn();
// Shows the game cursor again after n + 1 drawn frames.
void mouseCursorOnDelay(int16_t n);

struct Ship;
struct UnivObject;

// Mode flags: 0x1 move mode, 0x10 a docking click is pending, 0x40 an object
// was hovered this frame.
extern uint32_t mouseModeFlags;
constexpr uint32_t MOUSE_HOVERED = 0x40;
// Hover information, offered each frame by the game view's objects under the
// pointer (selHoverTrack) and reset by the mouse after drawing.
// Kind: the ship type of a ship the player commands, 48 for a trader city,
// -1 enemy ship, -2 resource or other object, -3 nothing, -4 allied ship,
// -5 hyperspace gate or salvageable derelict.
extern int32_t mouseHoverKind;
extern int32_t mouseHoverShipType;      // type of any hovered ship
extern UnivObject* mouseHoverObject;    // the object that can be acted on; null for enemies
extern float mouseHoverDistance;        // nearest squared camera distance this frame; reset to 1e21
extern uint8_t mouseHoverSeenBits;      // the hovered ship's per-player seen bits
extern float mouseHoverTextTime;        // universe time from which the hint may show
extern int32_t mouseHoverPlayerIndex;   // the hovered ship's owner
// Back to nothing hovered (kind -3, distance 1e21, flag 0x40 clear).
void mouseHoverReset();

// The mouse forgets a departing ship (pending click target, hovered ships).
// Until the mouse picks ships the call is only logged.
void mouseShipRemoved(Ship* ship);
// The per-frame cursor steps of the render task.
void mouseContextAnalyse();
void mouseCursorModeChoose();
void mouseCursorUnderSave();
void mouseCursorUnderRestore();
void mouseCursorDraw();
