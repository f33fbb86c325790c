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
// The mouse forgets a departing ship (pending click target, hovered ships).
// Until the mouse picks ships the call is only logged.
void mouseShipRemoved(Ship* ship);
// The per-frame cursor steps of the render task.
void mouseContextAnalyse();
void mouseCursorModeChoose();
void mouseCursorUnderSave();
void mouseCursorUnderRestore();
void mouseCursorDraw();
