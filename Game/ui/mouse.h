// Mouse: what the window procedure calls.
#pragma once
#include <cstdint>

// Nonzero while the mouse module ignores the buttons (movies, credits); the
// window procedure then passes mouse messages on unhandled.
extern int32_t mouseInputDisabled;

void mouseInputDisable();
void mouseInputEnable();
// Left-button-down hook of the window procedure.
void mouseLeftDownRecord();
// Reads the system cursor into client coordinates.
void mousePositionPoll();

// 0 on success.
int mouseInit();
void mouseExit();
// Shows the game cursor.
void mouseCursorOn();
